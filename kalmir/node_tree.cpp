#include "kalmir/node_tree.h"

#include <algorithm>

namespace kalmir {

void NodeTree::assign(std::vector<NodeRecord> rows) {
    m_nodes.clear();
    m_indexOfId.clear();
    m_nodes.reserve(rows.size() + 1);
    m_indexOfId.reserve(rows.size() + 1);
    m_nodes.push_back(Node{kRootId, -1, true, {}, {}});
    m_indexOfId.emplace(kRootId, kRoot);
    std::vector<int32_t> storedParent;
    storedParent.reserve(rows.size() + 1);
    storedParent.push_back(-1);
    for (auto& row : rows) {
        if (row.id < 0 || m_indexOfId.count(row.id))
            continue;
        m_indexOfId.emplace(row.id, static_cast<int32_t>(m_nodes.size()));
        m_nodes.push_back(Node{row.id, -1, row.isCategory, std::move(row.name), {}});
        storedParent.push_back(row.parentId);
    }
    for (int32_t i = 1; i < size(); ++i) {
        int32_t parent = storedParent[i] == -1 ? kRoot : indexOf(storedParent[i]);
        if (parent < 0 || parent == i || !isCategory(parent))
            parent = kRoot;
        m_nodes[i].parent = parent;
        m_nodes[parent].children.push_back(i);
    }
    // Hang what the root cannot reach (a cycle of parents) below the root.
    std::vector<char> reached(m_nodes.size(), 0);
    auto mark = [&](int32_t from) {
        std::vector<int32_t> stack{from};
        while (!stack.empty()) {
            const int32_t n = stack.back();
            stack.pop_back();
            reached[n] = 1;
            for (int32_t c : m_nodes[n].children)
                if (!reached[c])
                    stack.push_back(c);
        }
    };
    mark(kRoot);
    for (int32_t i = 1; i < size(); ++i) {
        if (reached[i])
            continue;
        auto& siblings = m_nodes[m_nodes[i].parent].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), i), siblings.end());
        m_nodes[i].parent = kRoot;
        m_nodes[kRoot].children.push_back(i);
        mark(i);
    }
    m_categoryCount = 0;
    for (int32_t i = 1; i < size(); ++i)
        m_categoryCount += m_nodes[i].isCategory ? 1 : 0;
    ++m_generation;
}

void NodeTree::appendChild(int32_t parentIndex, int32_t id, bool isCategory, std::string name) {
    const auto index = static_cast<int32_t>(m_nodes.size());
    m_nodes.push_back(Node{id, parentIndex, isCategory, std::move(name), {}});
    m_nodes[parentIndex].children.push_back(index);
    m_indexOfId.emplace(id, index);
    m_categoryCount += isCategory ? 1 : 0;
    ++m_generation;
}

int32_t NodeTree::indexOf(int32_t id) const {
    const auto it = m_indexOfId.find(id);
    return it == m_indexOfId.end() ? -1 : it->second;
}

bool NodeTree::isWithin(int32_t index, int32_t ancestor) const {
    for (int32_t n = index; n >= 0; n = m_nodes[n].parent)
        if (n == ancestor)
            return true;
    return false;
}

std::vector<int32_t> NodeTree::descendantsOf(int32_t index) const {
    std::vector<int32_t> result;
    std::vector<int32_t> stack(m_nodes[index].children.rbegin(), m_nodes[index].children.rend());
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        result.push_back(n);
        const auto& children = m_nodes[n].children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return result;
}

} // namespace kalmir
