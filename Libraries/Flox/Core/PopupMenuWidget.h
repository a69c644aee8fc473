#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Core/ObjectMenu.h"

namespace flox
{

//==============================================================================
/**
    Shows a context menu, its target, as an always-open menu (AlwaysOpenMenu, named "menu") inside a
    widget, so that a menu can be placed in a layout or a popup like any other widget. Choosing an
    entry runs its command.

    The menu component is made at each initialization while the target is a menu with entries; a
    menu that offers nothing (or no target) gives no content component. The widget's default size is
    the size of the menu component as made, else 100 x 100. Both the widget and its menu want the
    keyboard focus, which the menu takes once shown, and take mouse clicks for themselves and their
    children.

    Registered by the window library under "PopupMenuWidget" with base "LegacyWidget" and no
    variables of its own. Message thread only.
*/
class PopupMenuWidget : public JuceBasedValueWidget<ObjectMenu, juce::Component>
{
public:
    PopupMenuWidget();
    explicit PopupMenuWidget (ObjectMenu* menu);

    /** The bounds of the menu component when it was made; empty until one was. */
    juce::Rectangle<int> getMenuBoundsAtCreation() const noexcept   { return menuBoundsAtCreation; }

    juce::Component* createComponent() override;
    /** Focus and clicks as the class says; no target or editability calls are made here. */
    void setupComponent (juce::Component& menuComponent) override;
    /** The menu component's size as made while there is one; else 100 x 100. */
    void computeDefaultSize (int& width, int& height) override;

private:
    juce::Rectangle<int> menuBoundsAtCreation;
};

/** The meta-class "PopupMenuWidget": base "LegacyWidget", no variables of its own. */
class PopupMenuWidgetClass : public zek::CppClassOf<PopupMenuWidget, PopupMenuWidgetClass>
{
public:
    PopupMenuWidgetClass();
};

} // namespace flox
