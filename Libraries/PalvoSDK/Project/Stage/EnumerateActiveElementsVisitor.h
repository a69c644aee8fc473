#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    Collects the elements of kind ElementType found in a tree, in visiting order: an element of that
    kind is appended and not descended into; every other element gets the default traversal, which
    descends only into active children. Built on the stack over the list it appends to; the thread
    that owns the tree.
*/
template <class ElementType>
class EnumerateActiveElementsVisitor : public DefaultElementVisitor
{
public:
    explicit EnumerateActiveElementsVisitor (std::vector<ElementType*>& listToFill) : found (listToFill) {}

   #define PALVO_ENUMERATE_ACTIVE_VISIT(number, className, visit) \
        void visit (Element& element) override  { collectOrTraverse (ElementKind::className, element); }
    PALVO_ELEMENT_KINDS (PALVO_ENUMERATE_ACTIVE_VISIT)
   #undef PALVO_ENUMERATE_ACTIVE_VISIT

private:
    std::vector<ElementType*>& found;

    void collectOrTraverse (ElementKind kind, Element& element)
    {
        if (auto* typed = dynamic_cast<ElementType*> (&element))
            found.push_back (typed);
        else
            traverse (kind, element);
    }
};

} // namespace palvo
