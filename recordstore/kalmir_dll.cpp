#include "recordstore/kalmir_dll.h"

#include "platform/diagnostics.h"
#include "recordstore/library_file.h"

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>

CKalmirDll g_kalmirDll;

bool ResolveEntryPoints(void* hModule, int nCount, ...) {
    if (!hModule)
        return false;
    va_list pairs;
    va_start(pairs, nCount);
    bool allFound = true;
    for (int i = 0; i < nCount; ++i) {
        void* field = va_arg(pairs, void*);
        const char* name = va_arg(pairs, const char*);
        void* address = dlsym(hModule, name);
        if (!address) {
            qCInfo(lcTables) << "the record-store library lacks" << name;
            allFound = false;
            break;
        }
        // The field is a function pointer; copy the address bytes into it.
        std::memcpy(field, &address, sizeof address);
    }
    va_end(pairs);
    return allFound;
}

CKalmirDll::CKalmirDll() : m_hModule(nullptr), m_bLoaded(0) {
#define KALMIR_DLL_CLEAR(name) KALMIR_##name = nullptr;
    KALMIR_FOR_EACH_ENTRY_POINT(KALMIR_DLL_CLEAR)
#undef KALMIR_DLL_CLEAR
}

CKalmirDll::~CKalmirDll() {
    if (m_hModule)
        dlclose(m_hModule);
}

void CKalmirDll::LoadDll() {
    if (m_hModule)
        return;
    // The file the dynamic loader would pick (RUNPATH $ORIGIN puts the program
    // directory first) is checked before it is mapped; a damaged one counts as
    // missing. A library found only through the loader's cache is loaded by name.
    const std::string file = FindLibraryFile("libkalmir.so");
    if (!file.empty() && !IsWholeElfFile(file)) {
        qCInfo(lcTables) << "the record-store library is damaged:" << file.c_str();
        return;
    }
    m_hModule = dlopen(file.empty() ? "libkalmir.so" : file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule) {
        qCInfo(lcTables) << "the record-store library is not loaded:" << dlerror();
        return;
    }
#define KALMIR_DLL_PAIR(name) , static_cast<void*>(&KALMIR_##name), "KALMIR_" #name
    const bool resolved = ResolveEntryPoints(
        m_hModule, KALMIR_ENTRY_POINT_COUNT KALMIR_FOR_EACH_ENTRY_POINT(KALMIR_DLL_PAIR));
#undef KALMIR_DLL_PAIR
    m_bLoaded = resolved && AllResolved() ? 1 : 0;
}

bool CKalmirDll::AllResolved() const {
    bool all = true;
#define KALMIR_DLL_CHECK(name) all = all && KALMIR_##name != nullptr;
    KALMIR_FOR_EACH_ENTRY_POINT(KALMIR_DLL_CHECK)
#undef KALMIR_DLL_CHECK
    return all;
}

int32_t CKalmirDll::AddRecord(int32_t hDB, int32_t parentId, int32_t r1, int32_t r2, int32_t r3,
                              int32_t afterId, int32_t r5, int32_t r6) {
    if (m_bLoaded != 1)
        return -1;
    return KALMIR_AddRecord(hDB, parentId, r1, r2, r3, afterId, r5, r6);
}

int32_t CKalmirDll::SetData(int32_t hDB, int32_t nField, const char* text, int32_t id, int32_t r1,
                            int32_t r2, int32_t r3) {
    if (m_bLoaded != 1)
        return 0;
    return KALMIR_SetData(hDB, nField, text, id, r1, r2, r3);
}

int32_t CKalmirDll::PrintTable(int32_t hDB, const char* title, int32_t parentWindow, int32_t r1,
                               int32_t r2, int32_t r3, int32_t categoryId) {
    if (m_bLoaded != 1)
        return 0;
    return KALMIR_PrintTable(hDB, title, parentWindow, r1, r2, r3, categoryId);
}
