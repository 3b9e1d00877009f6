#include "kalmir/table.h"

#include "kalmir/delete_plan.h"

#include <algorithm>

namespace kalmir {

namespace {

uint64_t fieldKey(int32_t id, int32_t field) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | static_cast<uint32_t>(field);
}

// View handles are unique across all tables, so a handle of one table is refused by
// another.
int32_t g_nextViewHandle = 1;
} // namespace

std::unique_ptr<Table> Table::open(const std::string& path, const OpenOptions& options,
                                   bool* busy) {
    auto file = TableFile::open(path, options, busy);
    if (!file)
        return nullptr;
    std::unique_ptr<Table> table(new Table);
    table->m_file = std::move(file);
    table->m_tableView = std::make_unique<TreeView>(table->m_tree, ViewMode::Tree, "", true);
    if (!table->reload()) {
        if (busy)
            *busy = table->lastFailureWasBusy();
        return nullptr;
    }
    return table;
}

bool Table::reload() {
    // A file that another program keeps locked past the lock wait can't be read
    // now: what was read before stays, and a later refresh reads the file again.
    const int64_t version = m_file->dataVersion();
    if (version < 0)
        return false;
    m_fieldTexts.clear();
    m_fieldTextsLoaded = false;
    m_knownVersion = version;
    m_tree.assign(m_file->loadNodes());
    m_fields = m_file->loadFieldDefinitions();
    return true;
}

void Table::refreshIfChangedElsewhere() {
    const int64_t version = m_file->dataVersion();
    if (version >= 0 && version != m_knownVersion)
        reload();
}

std::optional<std::string> Table::fieldText(int32_t id, int32_t field) {
    if (!m_fieldTextsLoaded) {
        m_file->forEachFieldText([this](int32_t node, int32_t index, std::string text) {
            m_fieldTexts[fieldKey(node, index)] = std::move(text);
        });
        m_fieldTextsLoaded = true;
    }
    const auto found = m_fieldTexts.find(fieldKey(id, field));
    if (found == m_fieldTexts.end())
        return std::nullopt;
    return found->second;
}

bool Table::writeFieldText(int32_t id, int32_t field, const std::string& text) {
    if (m_file->readOnly() || !m_file->writeFieldText(id, field, text))
        return false;
    if (m_fieldTextsLoaded)
        m_fieldTexts[fieldKey(id, field)] = text;
    return true;
}

const FieldDefinition* Table::fieldDefinition(int32_t index) const {
    for (const auto& definition : m_fields)
        if (definition.index == index)
            return &definition;
    return nullptr;
}

bool Table::defineField(const FieldDefinition& definition) {
    if (m_file->readOnly() || !m_file->writeFieldDefinition(definition))
        return false;
    m_fields = m_file->loadFieldDefinitions();
    return true;
}

bool Table::writeStructure(const std::function<bool()>& change,
                           const std::function<void()>& applyInMemory) {
    if (m_file->readOnly())
        return false;
    bool committed = false;
    {
        db::SqliteTransaction transaction(m_file->connection());
        if (!transaction.begun())
            return false;
        refreshIfChangedElsewhere();
        committed = change() && transaction.commit();
    }
    // The tree was current when the change began and no other process can write
    // while this one holds the write lock, so a change it knows how to apply in
    // memory needs no second read of the whole tree.
    if (committed && applyInMemory)
        applyInMemory();
    else
        reload();
    return committed;
}

Table::~Table() {
    endBatch();
}

bool Table::beginBatch() {
    if (m_file->readOnly() || m_batch)
        return false;
    auto batch = std::make_unique<db::SqliteTransaction>(m_file->connection());
    if (!batch->begun())
        return false;
    m_batch = std::move(batch);
    refreshIfChangedElsewhere();
    return true;
}

bool Table::endBatch() {
    if (!m_batch)
        return false;
    const bool committed = m_batch->commit();
    m_batch.reset();
    if (!committed)
        reload(); // the batch was rolled back
    return committed;
}

bool Table::writeChildOrder(int32_t parentIndex, const std::vector<int32_t>& childIds) {
    const int32_t storedParent = parentIndex == NodeTree::kRoot ? -1 : m_tree.idAt(parentIndex);
    for (size_t i = 0; i < childIds.size(); ++i)
        if (!m_file->placeNode(childIds[i], storedParent, static_cast<int64_t>(i)))
            return false;
    return true;
}

int32_t Table::addNode(int32_t parentId, bool isCategory, const std::string& name,
                       int32_t afterId) {
    int32_t newId = -1;
    int32_t parent = -1;
    const auto appendInMemory = [&] {
        m_tree.appendChild(parent, newId, isCategory, name);
    };
    writeStructure(
        [&] {
            parent = m_tree.indexOf(parentId);
            if (parent < 0 || !m_tree.isCategory(parent))
                return false;
            const int32_t storedParent = parent == NodeTree::kRoot ? -1 : parentId;
            const auto& children = m_tree.childrenOf(parent);
            int64_t sort = static_cast<int64_t>(children.size());
            if (!children.empty() && afterId == -1) {
                db::SqliteStatement& last = m_file->connection().cached(
                    "SELECT COALESCE(MAX(sort), 0) + 1 FROM nodes WHERE parent = ?1");
                last.bind(1, storedParent);
                sort = last.step() ? last.columnInt(0) : sort;
                last.reset();
            }
            newId = m_file->insertNode(storedParent, isCategory, name, sort);
            if (newId < 0)
                return false;
            if (afterId == -1)
                return true;
            const int32_t after = m_tree.indexOf(afterId);
            if (after < 0 || m_tree.parentOf(after) != parent)
                return false;
            std::vector<int32_t> order;
            for (int32_t c : children) {
                order.push_back(m_tree.idAt(c));
                if (c == after)
                    order.push_back(newId);
            }
            return writeChildOrder(parent, order);
        },
        afterId == -1 ? std::function<void()>(appendInMemory) : std::function<void()>());
    return m_tree.indexOf(newId) >= 0 ? newId : -1;
}

int32_t Table::deleteNodes(int32_t id, int32_t flags) {
    int32_t count = -1;
    const bool done = writeStructure([&] {
        const int32_t index = m_tree.indexOf(id);
        if (index < 0 || (index == NodeTree::kRoot && (flags & kDeleteNode)))
            return false;
        const DeletePlan plan = planDelete(m_tree, index, flags);
        for (int32_t deleted : plan.deletedIds)
            if (!m_file->deleteNode(deleted))
                return false;
        for (const auto& [parentId, children] : plan.newChildLists)
            if (!writeChildOrder(m_tree.indexOf(parentId), children))
                return false;
        count = static_cast<int32_t>(plan.deletedIds.size());
        return true;
    });
    return done ? count : -1;
}

bool Table::empty(bool categoriesToo) {
    return writeStructure(
        [&] { return categoriesToo ? m_file->deleteAllNodes() : m_file->deleteRecordsOnly(); });
}

bool Table::rename(int32_t id, const std::string& name) {
    return writeStructure([&] {
        const int32_t index = m_tree.indexOf(id);
        return index > 0 && m_file->renameNode(id, name);
    });
}

int32_t Table::moveTarget(int32_t id, MoveMode mode, int32_t refId) const {
    const int32_t node = m_tree.indexOf(id);
    const int32_t ref = m_tree.indexOf(refId);
    if (node <= 0 || ref < 0 || node == ref)
        return -1;
    int32_t parent = -1;
    if (mode == MoveMode::Into)
        parent = m_tree.isCategory(ref) ? ref : -1;
    else if (mode == MoveMode::Beside)
        parent = ref == NodeTree::kRoot ? -1 : m_tree.parentOf(ref);
    if (parent < 0 || m_tree.isWithin(parent, node))
        return -1;
    return parent;
}

bool Table::move(int32_t id, MoveMode mode, int32_t refId, int32_t index) {
    return writeStructure([&] {
        const int32_t parent = moveTarget(id, mode, refId);
        if (parent < 0)
            return false;
        const int32_t node = m_tree.indexOf(id);
        std::vector<int32_t> order;
        for (int32_t c : m_tree.childrenOf(parent))
            if (c != node)
                order.push_back(m_tree.idAt(c));
        size_t at = order.size();
        if (mode == MoveMode::Beside) {
            at = static_cast<size_t>(std::find(order.begin(), order.end(), refId) - order.begin() +
                                     1);
        } else if (index >= 0) {
            at = std::min(order.size(), static_cast<size_t>(index));
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), id);
        return writeChildOrder(parent, order);
    });
}

int32_t Table::createView(const char* name, int32_t mode) {
    if (name && *name) {
        for (const auto& [handle, existing] : m_views)
            if (existing->name() == name)
                return handle;
    }
    ViewMode viewMode = ViewMode::Tree;
    if (mode == 1)
        viewMode = ViewMode::CategoriesOnly;
    else if (mode == 2)
        viewMode = ViewMode::Flat;
    else if (mode != 0 && mode != 3)
        return 0;
    const int32_t handle = g_nextViewHandle++;
    m_views.emplace(handle, std::make_unique<TreeView>(m_tree, viewMode, name ? name : ""));
    return handle;
}

TreeView* Table::view(int32_t handle) {
    const auto it = m_views.find(handle);
    return it == m_views.end() ? nullptr : it->second.get();
}

void Table::setOpenWhereChildless(int32_t index, bool open) {
    for (auto& [handle, view] : m_views)
        if (view->contains(index) && view->childrenOf(index).empty())
            view->setOpen(index, open);
}

const char* Table::keepText(std::string text) {
    m_textBuffer = std::move(text);
    return m_textBuffer.c_str();
}

} // namespace kalmir
