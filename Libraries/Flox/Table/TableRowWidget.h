#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The widget of one table row: a value widget whose target is the row (an ObjectTableRow). A right
    click on a button inside it opens the row's context menu after the menu of the button's value.

    It is rowHeight pixels high (22 unless told) and as wide as the visible columns of the table's
    header, which the table widget points header at when it makes the row widget (400 without a
    header). It stretches across its parent. Message thread only.
*/
class TableRowWidget : public ValueWidget<ObjectTableRow>
{
public:
    TableRowWidget();
    explicit TableRowWidget (ObjectTableRow* row);

    /** The row's context menu (ObjectTableRow::createMenu), counted once for the caller; null without
        a row or when the row's object has no menu. */
    ObjectMenu* createRowMenu();

    /** The menu of the table row whose widget encloses component (findEnclosingWidgetOfType), as
        createRowMenu gives it; null when no row widget encloses it. */
    static ObjectMenu* createEnclosingRowMenu (juce::Component& component);

    /** The header's total width (400 without a header) by rowHeight. */
    void computeDefaultSize (int& width, int& height) override;
    /** A change of rowHeight changes the default size. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::PositiveInteger rowHeight { ObjectTableRow::defaultRowHeight };
    /** The table's header (a TableHeader), set by the table widget. */
    zek::ObjectWeakPointer header;

private:
    void setOwnedMembersParent();
};

} // namespace flox
