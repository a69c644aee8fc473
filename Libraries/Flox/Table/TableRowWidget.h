#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The widget of one table row: a value widget whose target is the row (an ObjectTableRow). A right
    click on a button inside it opens the row's context menu after the menu of the button's value.
    Message thread only.
*/
class TableRowWidget : public ValueWidget<ObjectTableRow>
{
public:
    TableRowWidget() = default;
    explicit TableRowWidget (ObjectTableRow* row) : ValueWidget<ObjectTableRow> (row) {}

    /** The row's context menu (ObjectTableRow::createMenu), counted once for the caller; null without
        a row or when the row's object has no menu. */
    ObjectMenu* createRowMenu();

    /** The menu of the table row whose widget encloses component (findEnclosingWidgetOfType), as
        createRowMenu gives it; null when no row widget encloses it. */
    static ObjectMenu* createEnclosingRowMenu (juce::Component& component);
};

} // namespace flox
