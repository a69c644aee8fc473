/*
 * Offers "drop into this row" as a drop action; whether a drop is allowed and what it does are
 * decided by the row, which gets the arguments unchanged.
 */
#include "Flox/Table/InsideTableDropAction.h"

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

juce::String InsideTableDropAction::getIdentity() const
{
    return "inside" + getRowNumber (getRow());
}

juce::String InsideTableDropAction::getDescription() const
{
    return "Inside " + getRow().getTargetName (false);
}

ObjectTableRow* InsideTableDropAction::getMarkerRow (bool& above) const
{
    // Set although no row is returned, so the caller's variable has a defined value.
    above = false;
    return nullptr;
}

bool InsideTableDropAction::canDrop (zek::ObjectSelection& objects, int flags, Widget* widget) const
{
    return getRow().canDropInside (objects, flags, widget);
}

bool InsideTableDropAction::drop (zek::ObjectSelection& objects, int flags, Widget* widget) const
{
    return getRow().dropInside (objects, flags, widget);
}

int InsideTableDropAction::getMaximumDistance() const
{
    return getRow().getDefaultRowHeight() / 2;
}

} // namespace flox
