// Entry points of the category tree: views, node queries and changes, child lists,
// the tree build.

#include "kalmir/kalmir.h"
#include "kalmir/last_error.h"
#include "kalmir/table_registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace kalmir;

namespace {

Table* findTable(int32_t hDB) {
    return TableRegistry::instance().find(hDB);
}

// The view named by a handle, or null with the error set. 0 gives the table view.
TreeView* resolveView(Table& table, int32_t hView, bool& ok) {
    ok = true;
    if (hView == 0)
        return &table.tableView();
    TreeView* view = table.view(hView);
    if (!view) {
        ok = false;
        setLastError(KALMIR_ERROR_INVALID_VIEW);
    }
    return view;
}

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool matchesSelection(Table& table, int32_t index, const std::string& selection) {
    if (selection.empty() || table.tree().isCategory(index))
        return true;
    if (containsIgnoringCase(table.tree().nameOf(index), selection))
        return true;
    for (const auto& [field, text] : table.file().fieldTexts(table.tree().idAt(index)))
        if (containsIgnoringCase(text, selection))
            return true;
    return false;
}

} // namespace

extern "C" {

int32_t KALMIR_CreateView(int32_t hDB, const char* name, int32_t mode) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    table->refreshIfChangedElsewhere();
    const int32_t handle = table->createView(name, mode);
    if (handle == 0)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    clearLastError();
    return handle;
}

int32_t KALMIR_GetCategoryInfo(int32_t hDB, int32_t id, CATEGORYINFO* info) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    if (!info)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    const int32_t index = table->indexOf(id);
    if (index < 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    bool viewOk = true;
    TreeView* view = resolveView(*table, info->hView, viewOk);
    if (!viewOk)
        return 0;
    const NodeTree& tree = table->tree();
    const bool wantsViewWords =
        info->pExpanded || info->pParent || info->pLevel || info->pPosition || info->pChildCount;
    if (wantsViewWords && !view->contains(index))
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    int32_t position = -1;
    if (info->pPosition && index != NodeTree::kRoot) {
        position = view->positionOf(index);
        if (position < 0)
            return fail(KALMIR_ERROR_INVALID_ID, 0); // hidden: no position
    }
    if (info->pIsCategory)
        *info->pIsCategory = tree.isCategory(index) ? 1 : 0;
    if (info->pszName && info->nNameSize > 0) {
        const std::string& name = tree.nameOf(index);
        size_t size = std::min(name.size(), static_cast<size_t>(info->nNameSize - 1));
        // A name cut to the buffer ends before a UTF-8 character, never inside one.
        while (size < name.size() && size > 0 &&
               (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
            --size;
        std::memcpy(info->pszName, name.data(), size);
        info->pszName[size] = '\0';
    }
    if (info->pExpanded)
        *info->pExpanded = info->hView != 0 && view->isOpen(index) ? 1 : 0;
    if (info->pParent) {
        const int32_t parent = view->parentOf(index);
        *info->pParent = parent <= NodeTree::kRoot ? -1 : tree.idAt(parent);
    }
    if (info->pLevel)
        *info->pLevel = view->levelOf(index);
    if (info->pPosition)
        *info->pPosition = position;
    if (info->pChildCount)
        *info->pChildCount = static_cast<int32_t>(view->childrenOf(index).size());
    clearLastError();
    return 1;
}

int32_t KALMIR_SetCategoryInfo(int32_t hDB, int32_t id, const char* name, const int32_t* pExpanded,
                               const int32_t* pRefId, int32_t /*reserved*/, int32_t mode,
                               const int32_t* pPosition, int32_t trial, int32_t hView) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    const bool moving = pRefId && (mode == 1 || mode == 2);
    // Open flags live in the views, not in the file: only a rename or a move writes.
    if (table->readOnly() && (name || moving))
        return fail(KALMIR_ERROR_READ_ONLY, 0);
    if (trial) {
        if (!moving)
            return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
        table->refreshIfChangedElsewhere();
        if (table->moveTarget(id, static_cast<MoveMode>(mode), *pRefId) < 0)
            return fail(KALMIR_ERROR_REFUSED, 0);
        clearLastError();
        return 1;
    }
    int32_t index = table->indexOf(id);
    if (index < 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    if (name && !table->rename(id, name))
        return fail(index == NodeTree::kRoot ? KALMIR_ERROR_REFUSED
                                             : table->writeError(KALMIR_ERROR_IO),
                    0);
    if (pExpanded) {
        index = table->indexOf(id);
        if (hView == 0) {
            table->setOpenWhereChildless(index, *pExpanded != 0);
        } else {
            TreeView* view = table->view(hView);
            if (!view)
                return fail(KALMIR_ERROR_INVALID_VIEW, 0);
            if (!view->contains(index))
                return fail(KALMIR_ERROR_INVALID_ID, 0);
            view->setOpen(index, *pExpanded != 0);
        }
    }
    if (moving) {
        const int32_t at = pPosition ? *pPosition : -1;
        if (table->moveTarget(id, static_cast<MoveMode>(mode), *pRefId) < 0)
            return fail(KALMIR_ERROR_REFUSED, 0);
        if (!table->move(id, static_cast<MoveMode>(mode), *pRefId, at))
            return fail(table->writeError(KALMIR_ERROR_REFUSED), 0);
    }
    clearLastError();
    return 1;
}

int32_t KALMIR_GetCategoryChildList(int32_t hDB, int32_t id, int32_t hView, int32_t lastFirst,
                                    int32_t allLevels, int32_t terminate, int32_t* pCount,
                                    int32_t** ppList, int32_t kind, const char* selection,
                                    int32_t /*reserved*/) {
    if (ppList)
        *ppList = nullptr;
    if (pCount)
        *pCount = 0;
    Table* table = findTable(hDB);
    if (!table)
        return -1;
    if (!pCount || !ppList || (kind != -1 && (kind < 1 || kind > 3)))
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    if (kind != -1)
        table->refreshIfChangedElsewhere();
    const int32_t index = table->indexOf(id);
    if (index < 0)
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    const NodeTree& tree = table->tree();
    std::vector<int32_t> nodes;
    if (kind == -1) {
        bool viewOk = true;
        TreeView* view = resolveView(*table, hView, viewOk);
        if (!viewOk)
            return -1;
        if (!view->contains(index))
            return fail(KALMIR_ERROR_INVALID_ID, -1);
        nodes = allLevels ? view->descendantsOf(index) : view->childrenOf(index);
    } else {
        nodes = allLevels ? tree.descendantsOf(index) : tree.childrenOf(index);
        std::erase_if(nodes,
                      [&](int32_t n) { return tree.isCategory(n) ? !(kind & 1) : !(kind & 2); });
    }
    const std::string filter = selection ? selection : "";
    if (!filter.empty())
        std::erase_if(nodes, [&](int32_t n) { return !matchesSelection(*table, n, filter); });
    if (lastFirst)
        std::reverse(nodes.begin(), nodes.end());
    auto* list = static_cast<int32_t*>(std::malloc((nodes.size() + 1) * sizeof(int32_t)));
    if (!list)
        return fail(KALMIR_ERROR_IO, -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        list[i] = tree.idAt(nodes[i]);
    if (terminate)
        list[nodes.size()] = -1;
    *ppList = list;
    *pCount = static_cast<int32_t>(nodes.size());
    clearLastError();
    return 1;
}

int32_t KALMIR_GetCategoryDeleteChildList(int32_t* list) {
    std::free(list);
    return 1;
}

int32_t KALMIR_BuildCategoryTree(int32_t hDB, int32_t startId, KALMIR_TREECALLBACK callback,
                                 void* context, int32_t hView, int32_t /*startId2*/) {
    Table* table = findTable(hDB);
    if (!table)
        return -1;
    if (!callback)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    bool viewOk = true;
    TreeView* view = resolveView(*table, hView, viewOk);
    if (!viewOk)
        return -1;
    const int32_t index = table->indexOf(startId == -1 ? NodeTree::kRootId : startId);
    if (index < 0 || !view->contains(index))
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    // Reports are gathered first: the callback calls back into the library.
    const std::vector<BuildReport> reports = view->build(index);
    for (const auto& r : reports)
        callback(r.parentId, r.id, r.level, r.position, context);
    clearLastError();
    return static_cast<int32_t>(reports.size());
}

int32_t KALMIR_IsChildOf(int32_t hDB, int32_t id, int32_t ancestorId) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    const int32_t node = table->indexOf(id);
    const int32_t ancestor = table->indexOf(ancestorId);
    if (node < 0 || ancestor < 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    clearLastError();
    return node != ancestor && table->tree().isWithin(node, ancestor) ? 1 : 0;
}

int32_t KALMIR_MoveChild(int32_t hDB, int32_t id, int32_t newParentId, int32_t afterId) {
    Table* table = TableRegistry::instance().findWritable(hDB);
    if (!table)
        return 0;
    table->refreshIfChangedElsewhere();
    const bool ok =
        afterId == -1
            ? table->move(id, MoveMode::Into, newParentId, -1)
            : (table->indexOf(afterId) >= 0 &&
               table->tree().parentOf(table->indexOf(afterId)) == table->indexOf(newParentId) &&
               table->move(id, MoveMode::Beside, afterId, -1));
    if (!ok)
        return fail(KALMIR_ERROR_REFUSED, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_HasCategories(int32_t hDB) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    table->refreshIfChangedElsewhere();
    clearLastError();
    return table->tree().categoryCount() > 0 ? 1 : 0;
}

} // extern "C"
