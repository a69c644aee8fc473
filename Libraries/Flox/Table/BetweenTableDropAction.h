#pragma once

#include "Flox/Table/TableDropAction.h"

namespace flox
{

//==============================================================================
/**
    The gap in front of child row `index` of a parent row: the objects go into the parent's target,
    after the target of child index - 1 (at the front for index 0). An index equal to the number of
    children means after the last one.

    When the parent does not take the objects there and the child at index is hidden (it has no line
    of its own), the gap also offers the front of that hidden row's own children.
*/
class BetweenTableDropAction : public TableDropAction
{
public:
    BetweenTableDropAction (ObjectTableRow& parentRow, juce::int64 index) noexcept
        : TableDropAction (parentRow), childIndex (index) {}

    ObjectTableRow& getParentRow() const noexcept   { return getRow(); }
    juce::int64 getIndex() const noexcept           { return childIndex; }

    /** "between" + the parent row's number + ":" + the index. */
    juce::String getIdentity() const override;
    /** "Inside " + the parent's target name + " at position " + the index. */
    juce::String getDescription() const override;
    bool isBetween() const override                 { return true; }
    /** The child at index when it is shown (above); else the deepest last shown row of the parent's
        subtree (below), or null when the parent shows nothing below itself. */
    ObjectTableRow* getMarkerRow (bool& above) const override;
    bool canDrop (zek::ObjectSelection& objects, int flags, Widget* widget) const override;
    bool drop (zek::ObjectSelection& objects, int flags, Widget* widget) const override;
    /** No limit: a gap is taken wherever the mouse is when it is the only place near. */
    int getMaximumDistance() const override;

private:
    juce::int64 childIndex;

    /** The parent's child at childIndex, or null when there is none (the parent's rows brought up to date first). */
    ObjectTableRow* getChildAtIndex() const;
    /** The parent's child in front of the gap, or null at the front. */
    ObjectTableRow* getPrecedingChild() const;
    /** The hidden child at childIndex when it takes the objects at its own front, else null. */
    ObjectTableRow* getAcceptingHiddenChild (zek::ObjectSelection& objects, int flags, Widget* widget) const;
};

} // namespace flox
