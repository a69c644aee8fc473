#pragma once

#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"

namespace flox
{

//==============================================================================
/**
    The status button in front of each node of a hierarchical selection's table: it shows the
    status of its row (the icon of the status element) and a click toggles the selection rather than
    stepping the status. The click toggles the table's selected rows together when the button's row
    is one of them, else the button's node alone (the table's row selection is left as it is).

    Outside a hierarchical selection's table a click does nothing. Message thread only.
*/
class HierarchicalSelectionStatusDefaultWidget : public EnumerationRotaryButtonWidget
{
public:
    HierarchicalSelectionStatusDefaultWidget();
    ~HierarchicalSelectionStatusDefaultWidget() override;

    /** The toggle, through the table's activateSelection (see the class). */
    void clicked() override;
};

/** The meta-class "HierarchicalSelectionStatusDefaultWidget": base "EnumerationRotaryButtonWidget", concrete. */
class HierarchicalSelectionStatusDefaultWidgetClass
    : public zek::CppClassOf<HierarchicalSelectionStatusDefaultWidget, HierarchicalSelectionStatusDefaultWidgetClass>
{
public:
    HierarchicalSelectionStatusDefaultWidgetClass();
};

} // namespace flox
