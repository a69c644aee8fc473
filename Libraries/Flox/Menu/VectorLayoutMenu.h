#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Flox/Menu/WidgetMenu.h"

namespace flox
{

//==============================================================================
/**
    The context menu of a vector layout: the entries of WidgetMenu for the layout, a separator, then
    what creates child widgets in its list: the sub-menus "Create Layout", "Create Static Widget" and
    "Create Value Widget" (over the look-and-feel's layout, static and target-free value widget
    classes), "Create Button" and "Create Hyperlink Button".

    Its reflected base "Menu(VectorLayout)" makes the look-and-feel give it to vector layouts. Message
    thread only.
*/
class VectorLayoutMenu : public WidgetMenu
{
public:
    VectorLayoutMenu() = default;
    explicit VectorLayoutMenu (VectorLayout* target) : WidgetMenu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "VectorLayoutMenu": base "Menu(VectorLayout)", concrete. */
class VectorLayoutMenuClass : public zek::CppClassOf<VectorLayoutMenu, VectorLayoutMenuClass>
{
public:
    VectorLayoutMenuClass();
};

} // namespace flox
