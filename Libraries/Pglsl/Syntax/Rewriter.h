#pragma once

#include "Pglsl/Syntax/GLSLNodeVisitor.h"
#include "Pglsl/Syntax/GLSLSyntaxTree.h"

#include <memory>
#include <vector>

namespace pglsl
{

/** Copies a syntax tree: each visit builds a new node of the visited class from rewritten children,
    cloned tokens and copied flags and strings, and leaves it in result. A pass derives from it and
    overrides the node classes it changes (storing its replacement in result, or null to drop the
    node); everything else is copied unchanged. The tree being copied is never modified. Annotations
    of declarations are not copied. One thread at a time; any number of rewrites one after another. */
class Rewriter : public GLSLNodeVisitor
{
public:
    Rewriter() = default;

    /** The copy of the node (owned by the caller), or null for a null node or a dropped one. */
    std::unique_ptr<GLSLNode> rewrite (GLSLNode* node);

    /** rewrite, as the class the caller's field holds; a replacement of another class is dropped. */
    template <typename Node>
    std::unique_ptr<Node> rewriteAs (GLSLNode* node)
    {
        auto copy = rewrite (node);
        if (auto* cast = dynamic_cast<Node*> (copy.get()))
        {
            copy.release();
            return std::unique_ptr<Node> (cast);
        }
        return nullptr;
    }

    /** Rewrites every element of source, in index order, into a list of the same length (dropped
        elements leave null entries). */
    template <typename Node>
    void rewriteList (std::vector<std::unique_ptr<Node>>& destination, const std::vector<std::unique_ptr<Node>>& source)
    {
        destination.resize (source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            destination[i] = rewriteAs<Node> (source[i].get());
    }

    PGLSL_GLSL_NODE_CLASSES (PGLSL_OVERRIDE_VISIT)

protected:
    /** The node built by the last visit; null between rewrites. */
    std::unique_ptr<GLSLNode> result;
};

} // namespace pglsl
