#pragma once
// The table's tree of categories and records in memory: structure only (ids,
// parents, order, names). Index 0 is the root (id -2).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalmir {

struct NodeRecord {
    int32_t id = 0;
    int32_t parentId = -1; // -1: directly below the root
    bool isCategory = false;
    std::string name;
};

class NodeTree {
public:
    static constexpr int32_t kRoot = 0;
    static constexpr int32_t kRootId = -2;

    NodeTree() { assign({}); }

    // Rows come in display order within each parent. A row whose parent is unknown or
    // a record, or that sits in a parent cycle, is hung below the root.
    void assign(std::vector<NodeRecord> rows);
    // Adds a node as the last child of the category at parentIndex, as assign
    // would place it after it was written so.
    void appendChild(int32_t parentIndex, int32_t id, bool isCategory, std::string name);

    int32_t size() const { return static_cast<int32_t>(m_nodes.size()); }
    // Index of id (-2 is the root), -1 when unknown.
    int32_t indexOf(int32_t id) const;
    int32_t idAt(int32_t index) const { return m_nodes[index].id; }
    int32_t parentOf(int32_t index) const { return m_nodes[index].parent; }
    bool isCategory(int32_t index) const { return index == kRoot || m_nodes[index].isCategory; }
    const std::string& nameOf(int32_t index) const { return m_nodes[index].name; }
    const std::vector<int32_t>& childrenOf(int32_t index) const { return m_nodes[index].children; }
    // True when ancestor lies above index or is index itself.
    bool isWithin(int32_t index, int32_t ancestor) const;
    // Descendants of index in display order (depth first), without index itself.
    std::vector<int32_t> descendantsOf(int32_t index) const;
    // Changes with every assign; views rebuild their layout when it moves on.
    uint64_t generation() const { return m_generation; }
    int32_t categoryCount() const { return m_categoryCount; }

private:
    struct Node {
        int32_t id = 0;
        int32_t parent = -1;
        bool isCategory = false;
        std::string name;
        std::vector<int32_t> children;
    };
    std::vector<Node> m_nodes;
    std::unordered_map<int32_t, int32_t> m_indexOfId;
    uint64_t m_generation = 0;
    int32_t m_categoryCount = 0;
};

} // namespace kalmir
