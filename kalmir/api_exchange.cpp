// KALMIR_Import and KALMIR_Export: a table as a tab-separated file with a category
// path per row.

#include "kalmir/exchange_format.h"
#include "kalmir/kalmir.h"
#include "kalmir/last_error.h"
#include "kalmir/table_registry.h"

#include <fstream>
#include <map>

using namespace kalmir;

namespace {

class Importer {
public:
    Importer(Table& table, int32_t baseId) : m_table(table), m_baseId(baseId) {}

    // Runs inside the caller's transaction; false rolls everything back.
    bool run(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            const auto columns = splitEscaped(line, '\t');
            if (columns.size() < 3 || (columns[1] != "K" && columns[1] != "E"))
                return false;
            const int32_t parent = resolvePath(columns[0]);
            if (parent == kFailed)
                return false;
            const std::string name = unescapeExchangeText(columns[2]);
            int32_t id = kFailed;
            if (columns[1] == "K")
                id = category(parent, name);
            else
                id = insert(parent, false, name);
            if (id == kFailed)
                return false;
            for (size_t f = 3; f < columns.size() && f - 3 < KALMIR_MAX_FIELDS; ++f)
                if (!columns[f].empty() &&
                    !m_table.file().writeFieldText(id, static_cast<int32_t>(f - 3),
                                                   unescapeExchangeText(columns[f])))
                    return false;
        }
        return true;
    }

    int32_t added() const { return m_added; }

private:
    static constexpr int32_t kFailed = -3;

    int32_t resolvePath(const std::string& path) {
        int32_t parent = m_baseId;
        if (path.empty())
            return parent;
        for (const auto& part : splitEscaped(path, '/')) {
            parent = category(parent, unescapeExchangeText(part));
            if (parent == kFailed)
                return kFailed;
        }
        return parent;
    }

    // The category named name below parent, created when missing.
    int32_t category(int32_t parent, const std::string& name) {
        const auto key = std::make_pair(parent, name);
        if (const auto it = m_categories.find(key); it != m_categories.end())
            return it->second;
        const NodeTree& tree = m_table.tree();
        const int32_t parentIndex = tree.indexOf(parent);
        if (parentIndex >= 0)
            for (int32_t c : tree.childrenOf(parentIndex))
                if (tree.isCategory(c) && tree.nameOf(c) == name)
                    return m_categories[key] = tree.idAt(c);
        const int32_t id = insert(parent, true, name);
        if (id != kFailed)
            m_categories[key] = id;
        return id;
    }

    int32_t insert(int32_t parent, bool isCategory, const std::string& name) {
        auto sortIt = m_nextSort.find(parent);
        if (sortIt == m_nextSort.end()) {
            db::SqliteStatement last(
                m_table.file().connection(),
                "SELECT COALESCE(MAX(sort), -1) + 1 FROM nodes WHERE parent = ?1");
            last.bind(1, parent == NodeTree::kRootId ? -1 : parent);
            sortIt = m_nextSort.emplace(parent, last.step() ? last.columnInt(0) : 0).first;
        }
        const int32_t id = m_table.file().insertNode(parent == NodeTree::kRootId ? -1 : parent,
                                                     isCategory, name, sortIt->second++);
        if (id < 0)
            return kFailed;
        ++m_added;
        return id;
    }

    Table& m_table;
    int32_t m_baseId;
    int32_t m_added = 0;
    std::map<std::pair<int32_t, std::string>, int32_t> m_categories;
    std::map<int32_t, int64_t> m_nextSort;
};

} // namespace

extern "C" {

int32_t KALMIR_Import(int32_t hDB, const char* path, int32_t parentId, int32_t /*reserved*/) {
    Table* table = TableRegistry::instance().findWritable(hDB);
    if (!table)
        return -1;
    if (!path)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(KALMIR_ERROR_IO, -1);
    int32_t added = -1;
    const bool done = table->writeStructure([&] {
        const int32_t base = table->indexOf(parentId);
        if (base < 0 || !table->tree().isCategory(base))
            return false;
        Importer importer(*table, parentId);
        if (!importer.run(in))
            return false;
        added = importer.added();
        return true;
    });
    if (!done)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    clearLastError();
    return added;
}

int32_t KALMIR_Export(int32_t hDB, const char* path, int32_t categoryId, int32_t /*reserved*/) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return -1;
    if (!path)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    table->refreshIfChangedElsewhere();
    const NodeTree& tree = table->tree();
    const int32_t base = tree.indexOf(categoryId);
    if (base < 0 || !tree.isCategory(base))
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return fail(KALMIR_ERROR_IO, -1);
    out << "# Pfad\tArt\tName\tFelder ...\n";
    int32_t written = 0;
    for (int32_t n : tree.descendantsOf(base)) {
        std::string pathText;
        for (int32_t a = tree.parentOf(n); a != base; a = tree.parentOf(a))
            pathText =
                escapeExchangeText(tree.nameOf(a), true) + (pathText.empty() ? "" : "/" + pathText);
        out << pathText << '\t' << (tree.isCategory(n) ? "K" : "E") << '\t'
            << escapeExchangeText(tree.nameOf(n), true);
        int32_t column = 0;
        for (const auto& [field, text] : table->file().fieldTexts(tree.idAt(n))) {
            for (; column <= field; ++column)
                out << '\t';
            out << escapeExchangeText(text, false);
        }
        out << '\n';
        ++written;
    }
    out.flush();
    if (!out)
        return fail(KALMIR_ERROR_IO, -1);
    clearLastError();
    return written;
}

} // extern "C"
