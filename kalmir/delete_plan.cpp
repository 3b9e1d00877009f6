#include "kalmir/delete_plan.h"

namespace kalmir {

namespace {

class DeletePlanner {
public:
    DeletePlanner(const NodeTree& tree, int32_t target, int32_t flags)
        : m_tree(tree), m_target(target), m_flags(flags), m_deleted(tree.size(), 0) {}

    DeletePlan run() {
        m_deleted[m_target] = isDeleted(m_target) ? 1 : 0;
        const std::vector<int32_t> replacement = replacementOf(m_target);
        if (m_deleted[m_target]) {
            const int32_t parent = m_tree.parentOf(m_target);
            std::vector<int32_t> siblings;
            for (int32_t c : m_tree.childrenOf(parent)) {
                if (c == m_target)
                    siblings.insert(siblings.end(), replacement.begin(), replacement.end());
                else
                    siblings.push_back(c);
            }
            addList(parent, siblings);
        }
        return std::move(m_plan);
    }

private:
    bool isDeleted(int32_t n) const {
        if (n == m_target)
            return (m_flags & kDeleteNode) && n != NodeTree::kRoot;
        if (m_tree.isCategory(n))
            return (m_flags & kDeleteSubFolders) != 0;
        const int32_t parent = m_tree.parentOf(n);
        return (m_flags & kDeleteEntries) && (parent == m_target || m_deleted[parent]);
    }

    // What stands in n's place after the deletion: n itself, or its kept children.
    // Walked with a stack of its own: a table may nest deeper than the call stack.
    std::vector<int32_t> replacementOf(int32_t n) {
        struct Frame {
            int32_t node;
            size_t nextChild;
            std::vector<int32_t> keptChildren;
        };
        std::vector<Frame> stack{Frame{n, 0, {}}};
        for (;;) {
            Frame& top = stack.back();
            const std::vector<int32_t>& children = m_tree.childrenOf(top.node);
            if (top.nextChild < children.size()) {
                const int32_t c = children[top.nextChild++];
                m_deleted[c] = isDeleted(c) ? 1 : 0;
                stack.push_back(Frame{c, 0, {}});
                continue;
            }
            std::vector<int32_t> replacement = finish(top.node, std::move(top.keptChildren));
            stack.pop_back();
            if (stack.empty())
                return replacement;
            auto& kept = stack.back().keptChildren;
            kept.insert(kept.end(), replacement.begin(), replacement.end());
        }
    }

    // Once n's children are decided: records n's deletion or its new child list.
    std::vector<int32_t> finish(int32_t n, std::vector<int32_t> keptChildren) {
        if (m_deleted[n]) {
            m_plan.deletedIds.push_back(m_tree.idAt(n));
            return keptChildren;
        }
        if (keptChildren != m_tree.childrenOf(n))
            addList(n, keptChildren);
        return {n};
    }

    void addList(int32_t parent, const std::vector<int32_t>& children) {
        std::vector<int32_t> ids;
        ids.reserve(children.size());
        for (int32_t c : children)
            ids.push_back(m_tree.idAt(c));
        m_plan.newChildLists.emplace_back(m_tree.idAt(parent), std::move(ids));
    }

    const NodeTree& m_tree;
    int32_t m_target;
    int32_t m_flags;
    std::vector<char> m_deleted;
    DeletePlan m_plan;
};

} // namespace

DeletePlan planDelete(const NodeTree& tree, int32_t index, int32_t flags) {
    return DeletePlanner(tree, index, flags).run();
}

} // namespace kalmir
