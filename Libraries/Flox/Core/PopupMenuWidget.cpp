#include "Flox/Core/PopupMenuWidget.h"

#include "Flox/Core/AlwaysOpenMenu.h"

namespace flox
{

PopupMenuWidget::PopupMenuWidget() = default;

PopupMenuWidget::PopupMenuWidget (ObjectMenu* menu)
    : JuceBasedValueWidget (menu)
{
}

juce::Component* PopupMenuWidget::createComponent()
{
    auto* menu = getTypedTarget();

    if (menu == nullptr)
        return nullptr;

    auto window = AlwaysOpenMenu::createForMenu (*menu);

    if (window == nullptr)
        return nullptr;

    menuBoundsAtCreation = window->getBounds();
    return window.release();
}

void PopupMenuWidget::setupComponent (juce::Component& menuComponent)
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
    menuComponent.setWantsKeyboardFocus (true);
    menuComponent.setInterceptsMouseClicks (true, true);

    // Not on screen yet: the menu takes the focus once it shows.
    juce::MessageManager::callAsync ([menu = juce::Component::SafePointer<juce::Component> (&menuComponent)]
    {
        if (menu != nullptr && menu->isShowing())
            menu->grabKeyboardFocus();
    });
}

void PopupMenuWidget::computeDefaultSize (int& width, int& height)
{
    if (getContentComponent() != nullptr)
    {
        width = menuBoundsAtCreation.getWidth();
        height = menuBoundsAtCreation.getHeight();
        return;
    }

    Widget::computeDefaultSize (width, height);
}

PopupMenuWidgetClass::PopupMenuWidgetClass()
    : CppClassOf ({ "LegacyWidget", false })
{
}

} // namespace flox
