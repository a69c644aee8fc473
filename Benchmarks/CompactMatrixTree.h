#pragma once

// The fastest form a tree of placed things could take, for benchmarks to show their figures beside:
// compact nodes holding their local matrices by value, with no object model in between.

#include <glm/mat4x4.hpp>

#include <vector>

namespace zek::benchmarks
{

/** A node with its local matrix, the world matrix it stores and its children. */
struct CompactMatrixNode
{
    glm::mat4 local { 1.0f }, world { 1.0f };
    std::vector<CompactMatrixNode> children;
};

/** Every world matrix of node's tree: its parent's times its local matrix, from node down. */
inline void computeWorldMatrices (CompactMatrixNode& node, const glm::mat4& parent)
{
    node.world = parent * node.local;

    for (auto& child : node.children)
        computeWorldMatrices (child, node.world);
}

} // namespace zek::benchmarks
