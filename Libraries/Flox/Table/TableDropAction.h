#pragma once

#include <juce_core/juce_core.h>

namespace zek
{
class ObjectSelection;
}

namespace flox
{

class ObjectTableRow;
class Widget;

//==============================================================================
/**
    One place of a table where dragged objects may land: a gap between two child rows of a row
    (BetweenTableDropAction) or the inside of a row, after its last child (InsideTableDropAction).

    The table widget collects them while a drag hovers (collectBetweenDropActions,
    collectInsideDropActions), draws the marker of the one under the mouse and drops on it on release.
    An action refers to its row without owning it: whoever holds actions discards them before any of
    their rows can go. The selection, flags and widget passed in are the drag's: the dragged objects,
    the modifier flags recorded when the drag started and the widget under the mouse.

    Message thread only.
*/
class TableDropAction
{
public:
    explicit TableDropAction (ObjectTableRow& rowToUse) noexcept : row (rowToUse) {}
    virtual ~TableDropAction() = default;

    TableDropAction (const TableDropAction&) = delete;
    TableDropAction& operator= (const TableDropAction&) = delete;

    /** A text naming the place: two actions with equal identities are the same place. */
    virtual juce::String getIdentity() const = 0;
    /** What a user reads in the choice among several places ("Inside <target> ..."). */
    virtual juce::String getDescription() const = 0;
    virtual bool isBetween() const = 0;
    /** The row beside which the marker line is drawn, above it when above is set on return, below it
        otherwise; null when the action has no line (then above is false). */
    virtual ObjectTableRow* getMarkerRow (bool& above) const = 0;
    /** Whether some drag-and-drop command takes the objects at this place. */
    virtual bool canDrop (zek::ObjectSelection& objects, int flags, Widget* widget) const = 0;
    /** Drops the objects at this place; true when some command took them, false when nothing
        accepts them any more (then nothing changes). */
    virtual bool drop (zek::ObjectSelection& objects, int flags, Widget* widget) const = 0;
    /** How far (pixels) from its position the mouse may be for this action to be picked. */
    virtual int getMaximumDistance() const = 0;

    /** The row the action refers to (the parent row of a gap, the row itself for an inside drop). */
    ObjectTableRow& getRow() const noexcept     { return row; }

protected:
    /** A decimal number that tells rows apart for as long as they live. */
    static juce::String getRowNumber (const ObjectTableRow& r);

private:
    ObjectTableRow& row;
};

} // namespace flox
