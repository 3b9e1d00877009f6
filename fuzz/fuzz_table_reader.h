#pragma once
// Reads everything a table offers through the library's entry points, as the
// program's windows do: counts, field definitions, the tree in every view mode
// with every folder opened, each node's description and every field's text.

#include "fuzz_files.h"
#include "kalmir/kalmir.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

// Texts are borrowed from the library; touching every byte lets the sanitizer see
// a text that is not what it claims to be.
inline void touchText(const char* text) {
    if (!text)
        return;
    volatile size_t length = std::strlen(text);
    (void)length;
}

inline int32_t collectBuiltNode(int32_t /*parent*/, int32_t id, int32_t /*level*/,
                                int32_t /*position*/, void* context) {
    static_cast<std::vector<int32_t>*>(context)->push_back(id);
    return id;
}

inline void describeNode(int32_t db, int32_t id, int32_t view) {
    int32_t isCategory = 0, expanded = 0, parent = 0, level = 0, position = 0, children = 0;
    char name[64];
    CATEGORYINFO info{};
    info.hView = view;
    info.pIsCategory = &isCategory;
    info.pszName = name;
    info.nNameSize = sizeof name;
    info.pExpanded = &expanded;
    info.pParent = &parent;
    info.pLevel = &level;
    info.pPosition = &position;
    info.pChildCount = &children;
    if (KALMIR_GetCategoryInfo(db, id, &info) == 1) {
        check(std::memchr(name, '\0', sizeof name) != nullptr);
        check(children >= 0 && level >= -1);
    }
}

// At most this many nodes are read in full, so that one input stays quick.
constexpr size_t kNodesReadInFull = 64;

inline void readWholeTable(int32_t db) {
    int32_t records = -1, categories = -1;
    if (KALMIR_GetDBProperties(db, &records, &categories) == 1)
        check(records >= 0 && categories >= 0);
    KALMIR_HasCategories(db);

    const int32_t fieldCount = KALMIR_GetFieldSize(db);
    for (int32_t f = 0; f < fieldCount && f < KALMIR_MAX_FIELDS; ++f) {
        touchText(KALMIR_GetFieldName(db, f));
        PrintFieldDef definition{};
        if (KALMIR_GetFieldInfo(db, f, &definition) == 1) {
            touchText(definition.pszShortName);
            touchText(definition.pszHeading);
        }
    }

    // Every node, as the combo boxes list them.
    int32_t count = 0;
    int32_t* list = nullptr;
    std::vector<int32_t> ids;
    if (KALMIR_GetCategoryChildList(db, KALMIR_ROOT, 0, 0, 1, 1, &count, &list, 3, nullptr, 0) ==
        1) {
        check(count >= 0 && (count == 0 || list != nullptr));
        ids.assign(list, list + count);
        check(list[count] == -1);
    }
    KALMIR_GetCategoryDeleteChildList(list);

    // The tree as the tree list builds it, in each view mode, every folder opened.
    for (int32_t mode : {1, 2, 3}) {
        const int32_t view = KALMIR_CreateView(db, nullptr, mode);
        std::vector<int32_t> built;
        KALMIR_BuildCategoryTree(db, KALMIR_NONE, collectBuiltNode, &built, view, KALMIR_NONE);
        for (size_t i = 0; i < built.size() && i < kNodesReadInFull; ++i) {
            KALMIR_BuildCategoryTree(db, built[i], collectBuiltNode, &built, view, built[i]);
            describeNode(db, built[i], view);
        }
        int32_t* visible = nullptr;
        if (KALMIR_GetCategoryChildList(db, KALMIR_ROOT, view, 1, 1, 0, &count, &visible, -1, "a",
                                        0) == 1)
            check(count >= 0);
        KALMIR_GetCategoryDeleteChildList(visible);
    }

    for (size_t i = 0; i < ids.size() && i < kNodesReadInFull; ++i) {
        describeNode(db, ids[i], 0);
        for (int32_t f = 0; f < KALMIR_MAX_FIELDS; ++f)
            touchText(KALMIR_GetData(db, f, ids[i], 0, 0));
        KALMIR_HasDataMember(db, ids[i], 1);
        KALMIR_IsChildOf(db, ids[i], KALMIR_ROOT);
        if (i > 0)
            KALMIR_Compare(db, ids[i - 1], ids[i], 1);
    }
    if (!ids.empty()) {
        const char* name = KALMIR_GetData(db, 1, ids.back(), 0, 0);
        if (name)
            KALMIR_Seek(db, 1, std::string(name).c_str(), -1);
    }
}

} // namespace fuzz
