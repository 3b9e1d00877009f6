#pragma once
// One open table: its file, its tree in memory, its views and field definitions.
// Every structural write runs in one transaction on a tree that is first brought up
// to date with what other processes committed, and the tree is read again after it.

#include "kalmir/field_definition.h"
#include "kalmir/kalmir.h"
#include "kalmir/node_tree.h"
#include "kalmir/table_file.h"
#include "kalmir/tree_view.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalmir {

enum class MoveMode : int32_t { Into = 1, Beside = 2 };

class Table {
public:
    // Null when the file cannot be opened as a table; `*busy` (when given) then
    // tells whether another connection's lock was the reason.
    static std::unique_ptr<Table> open(const std::string& path, const OpenOptions& options,
                                       bool* busy = nullptr);

    const std::string& path() const { return m_file->path(); }
    const NodeTree& tree() const { return m_tree; }
    TableFile& file() { return *m_file; }
    bool readOnly() const { return m_file->readOnly(); }
    // Whether the last statement that failed did so because another connection
    // kept the table locked past the lock wait.
    bool lastFailureWasBusy() const { return m_file->connection().lastFailureWasBusy(); }
    // The error of a write that just failed: BUSY when another connection kept the
    // table locked past the lock wait, else `otherwise`.
    int32_t writeError(int32_t otherwise) const {
        return lastFailureWasBusy() ? KALMIR_ERROR_BUSY : otherwise;
    }
    // Index of a node id (-2 root), -1 when unknown.
    int32_t indexOf(int32_t id) const { return m_tree.indexOf(id); }

    // Reads the tree again when another process changed the file.
    void refreshIfChangedElsewhere();
    bool reload();

    // Field texts. They are read from the file once, at the first request, and
    // then kept like the tree: changes of other processes are seen after the
    // next reload (KALMIR_Load, or a change of the structure by this table).
    std::optional<std::string> fieldText(int32_t id, int32_t field);
    bool writeFieldText(int32_t id, int32_t field, const std::string& text);

    // Field definitions.
    const std::vector<FieldDefinition>& fieldDefinitions() const { return m_fields; }
    const FieldDefinition* fieldDefinition(int32_t index) const;
    bool defineField(const FieldDefinition& definition);

    // Structure. Ids of -1 mean failure.
    int32_t addNode(int32_t parentId, bool isCategory, const std::string& name, int32_t afterId);
    int32_t deleteNodes(int32_t id, int32_t flags);
    bool empty(bool categoriesToo);
    bool rename(int32_t id, const std::string& name);
    // Where a move would put the node: new parent index, or -1 when refused.
    int32_t moveTarget(int32_t id, MoveMode mode, int32_t refId) const;
    bool move(int32_t id, MoveMode mode, int32_t refId, int32_t index);
    // Runs change inside one write transaction and reads the tree again afterwards,
    // or, when given, brings the tree up to date with applyInMemory instead.
    bool writeStructure(const std::function<bool()>& change,
                        const std::function<void()>& applyInMemory = {});
    bool writeChildOrder(int32_t parentIndex, const std::vector<int32_t>& childIds);

    // Views.
    int32_t createView(const char* name, int32_t mode);
    TreeView* view(int32_t handle);
    TreeView& tableView() { return *m_tableView; }
    // The open flag of a folder in every view in which it has no children.
    void setOpenWhereChildless(int32_t index, bool open);

    // A batch: every write until endBatch goes into one transaction, which other
    // handles see only when it ends. Closing the table ends an open batch.
    bool beginBatch();
    bool endBatch();
    bool inBatch() const { return m_batch != nullptr; }

    // A buffer for texts handed out until the next call.
    const char* keepText(std::string text);

private:
    Table() = default;

public:
    ~Table();

private:
    std::unique_ptr<TableFile> m_file;
    NodeTree m_tree;
    std::unique_ptr<TreeView> m_tableView;
    std::map<int32_t, std::unique_ptr<TreeView>> m_views;
    std::vector<FieldDefinition> m_fields;
    int64_t m_knownVersion = -1;
    std::unordered_map<uint64_t, std::string> m_fieldTexts;
    bool m_fieldTextsLoaded = false;
    std::string m_textBuffer;
    std::unique_ptr<db::SqliteTransaction> m_batch;
};

} // namespace kalmir
