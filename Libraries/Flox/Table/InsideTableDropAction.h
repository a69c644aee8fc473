#pragma once

#include "Flox/Table/TableDropAction.h"

namespace flox
{

//==============================================================================
/** The inside of a row: the objects go into the row's target, after its last child. */
class InsideTableDropAction : public TableDropAction
{
public:
    explicit InsideTableDropAction (ObjectTableRow& rowToUse) noexcept : TableDropAction (rowToUse) {}

    /** "inside" + the row's number. */
    juce::String getIdentity() const override;
    /** "Inside " + the row's target name. */
    juce::String getDescription() const override;
    bool isBetween() const override                 { return false; }
    /** None: the row itself is highlighted. */
    ObjectTableRow* getMarkerRow (bool& above) const override;
    /** The row's canDropInside. */
    bool canDrop (zek::ObjectSelection& objects, int flags, Widget* widget) const override;
    /** The row's dropInside. */
    bool drop (zek::ObjectSelection& objects, int flags, Widget* widget) const override;
    /** Half the row's default height, rounded down: the mouse must be over the row. */
    int getMaximumDistance() const override;
};

} // namespace flox
