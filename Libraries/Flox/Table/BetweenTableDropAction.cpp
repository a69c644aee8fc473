/*
 * Turns a gap between two child rows into a drop: the child in front of the gap becomes the row to
 * drop after, and null stands for the front. canDrop and drop try the same two places in the same
 * order, first the parent and then the front of a hidden child at the index. The neighbours are
 * looked up from the stored index on each call, so they follow the parent's current children.
 */
#include "Flox/Table/BetweenTableDropAction.h"

#include "Flox/Table/ObjectTableRow.h"

#include <limits>

namespace flox
{

juce::String BetweenTableDropAction::getIdentity() const
{
    // The separator keeps (row 12, index 34) apart from (row 123, index 4).
    return "between" + getRowNumber (getParentRow()) + ":" + juce::String (childIndex);
}

juce::String BetweenTableDropAction::getDescription() const
{
    return "Inside " + getParentRow().getTargetName (false) + " at position " + juce::String (childIndex);
}

ObjectTableRow* BetweenTableDropAction::getChildAtIndex() const
{
    auto& parent = getParentRow();
    const auto numChildren = (juce::int64) parent.getNumChildRows();
    // The test runs on the 64-bit index, so it is narrowed to int only when it is below the child
    // count. With 3 children, index 3 is the gap after the last one and gives null here.
    return childIndex >= 0 && childIndex < numChildren ? parent.getChildRow ((int) childIndex) : nullptr;
}

ObjectTableRow* BetweenTableDropAction::getPrecedingChild() const
{
    auto& parent = getParentRow();
    const auto numChildren = (juce::int64) parent.getNumChildRows();
    // The upper bound is included, unlike in getChildAtIndex: with 3 children, index 3 gives child
    // 2, and index 0 gives null.
    return childIndex > 0 && childIndex <= numChildren ? parent.getChildRow ((int) childIndex - 1) : nullptr;
}

ObjectTableRow* BetweenTableDropAction::getAcceptingHiddenChild (zek::ObjectSelection& objects, int flags, Widget* widget) const
{
    auto* child = getChildAtIndex();
    return child != nullptr && ! child->isRowVisible() && child->canDropAfter (objects, flags, nullptr, widget) ? child : nullptr;
}

ObjectTableRow* BetweenTableDropAction::getMarkerRow (bool& above) const
{
    if (auto* child = getChildAtIndex(); child != nullptr && child->isRowVisible())
    {
        above = true;
        return child;
    }

    above = false;
    auto* row = getParentRow().getLastVisibleDescendant();

    // Steps down through expanded rows, so the marker lands below the open subtree and not in the
    // middle of it.
    while (row != nullptr && row->isExpanded())
    {
        auto* deeper = row->getLastVisibleDescendant();

        if (deeper == nullptr)
            break;

        row = deeper;
    }

    return row;
}

bool BetweenTableDropAction::canDrop (zek::ObjectSelection& objects, int flags, Widget* widget) const
{
    return getParentRow().canDropAfter (objects, flags, getPrecedingChild(), widget)
        || getAcceptingHiddenChild (objects, flags, widget) != nullptr;
}

bool BetweenTableDropAction::drop (zek::ObjectSelection& objects, int flags, Widget* widget) const
{
    auto& parent = getParentRow();
    auto* preceding = getPrecedingChild();

    if (parent.canDropAfter (objects, flags, preceding, widget))
        return parent.dropAfter (objects, flags, preceding, widget);

    // Only the front of a hidden child was offered here: a shown child's front is a gap of its own.
    if (auto* hidden = getAcceptingHiddenChild (objects, flags, widget))
        return hidden->dropAfter (objects, flags, nullptr, widget);

    return false;
}

int BetweenTableDropAction::getMaximumDistance() const
{
    return std::numeric_limits<int>::max();
}

} // namespace flox
