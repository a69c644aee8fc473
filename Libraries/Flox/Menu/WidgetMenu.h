#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    The context menu of a widget, for editing a running window's widget tree: "Change Caption" when
    the widget shows a caption, "Fit to default size", saving it to a State file, opening the
    designer, popping a copy of it, the program's own edit command when one is registered under
    editWidgetCommandClassName, reloading a designed widget's instances, a sub-menu "Backgrounds" of
    debugging backgrounds, a sub-menu "Call method on widget" and two direct calls, then, when its
    holder can let it go (an owned pointer or an owned vector), "Delete" after a separator.

    The look-and-feel gives it to every widget that has no closer menu class. Message thread only.
*/
class WidgetMenu : public Menu<Widget>
{
public:
    WidgetMenu() = default;
    explicit WidgetMenu (Widget* target) : Menu (target) {}

    void fill (ObjectMenuBuilder& builder) override;

    /** The class whose instance, when registered, the menu offers to edit the widget. */
    static constexpr const char* editWidgetCommandClassName = "EditWidgetCommand";
};

/** The meta-class "WidgetMenu": base "Menu(Widget)", concrete. */
class WidgetMenuClass : public zek::CppClassOf<WidgetMenu, WidgetMenuClass>
{
public:
    WidgetMenuClass();
};

} // namespace flox
