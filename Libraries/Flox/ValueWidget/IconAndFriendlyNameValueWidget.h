#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include <memory>

namespace flox
{

//==============================================================================
/**
    Shows any object, its target, as the main column of a table shows it: its class icon and its
    name, in a main-column cell. The cell's target is a table row made for the target (of the row
    class the look-and-feel gives for the target's class), so the icon and the name follow the
    rules of tables; the row is made anew at every update of the target, and there is none without
    a target (the cell then shows nothing).

    The widget owns its row; the cell is its content (see WidgetBasedValueWidget), with no
    indentation and the expand button after the name. No variables of its own. Message thread only.
*/
class IconAndFriendlyNameValueWidget : public WidgetBasedValueWidget<zek::Object, MainColumnTableRowWidget>
{
public:
    IconAndFriendlyNameValueWidget();
    ~IconAndFriendlyNameValueWidget() override;

    /** The row made for the current target; null without one. */
    zek::Object* getRow() const noexcept        { return row.get(); }

    /** Both layout flags of the cell on, the target updated, then the content as the template
        builds it (which ends with targetChanged). */
    void initializeContent() override;
    /** The attachable's update, then a new row for the target (none without one) becomes the
        cell's target; the widget repaints. */
    void updateTarget() override;

private:
    struct RowRelease { void operator() (zek::Object* object) const; };
    std::unique_ptr<zek::Object, RowRelease> row;

    void replaceRow();
};

/** The meta-class "IconAndFriendlyNameValueWidget": base "ObjectValueWidget", concrete. */
class IconAndFriendlyNameValueWidgetClass : public zek::CppClassOf<IconAndFriendlyNameValueWidget, IconAndFriendlyNameValueWidgetClass>
{
public:
    IconAndFriendlyNameValueWidgetClass();
};

} // namespace flox
