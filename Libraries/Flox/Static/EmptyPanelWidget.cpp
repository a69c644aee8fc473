/*
 * A placeholder panel that paints an icon with a caption and passes right clicks on to the tabbed
 * layout around it. The caption area is computed from the icon's height at each paint, so it
 * follows the panel's size.
 */
#include "Flox/Static/EmptyPanelWidget.h"

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox
{

EmptyPanelWidget::EmptyPanelWidget()
    : icon (loadSkinImage ("cross.png"))
{
    caption.setValue ("Empty panel");
    background.set (new UniformWidgetBackground (juce::Colour (backgroundColour)), true);
}

bool EmptyPanelWidget::usesCaption()
{
    return true;
}

juce::Rectangle<int> EmptyPanelWidget::getCaptionArea() const
{
    // A missing icon counts as height 0. With a 48-pixel icon in a panel 200 high, the area starts
    // at 48 and is 202 high, so the text is centred at 149, below the panel's middle at 100.
    const int iconHeight = icon.isValid() ? icon.getHeight() : 0;
    const int height = juce::Component::getHeight();
    return { 0, iconHeight, juce::Component::getWidth(), juce::jmax (0, height + 50 - iconHeight) };
}

void EmptyPanelWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    if (icon.isValid())
        g.drawImageWithin (icon, 0, 0, getWidth(), getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);

    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawText (caption.getValue(), getCaptionArea(), juce::Justification::centred, true);
}

TabbedLayout* EmptyPanelWidget::findEnclosingTabbedLayout() const
{
    // The climb ends at the first owner that is itself a class object, so a layout above such an
    // owner is not found.
    for (auto* owner = getParent(); owner != nullptr && dynamic_cast<zek::Class*> (owner) == nullptr; owner = owner->getParent())
        if (auto* layout = dynamic_cast<TabbedLayout*> (owner))
            return layout;

    return nullptr;
}

void EmptyPanelWidget::mouseUp (const juce::MouseEvent& event)
{
    // JUCE still reports the released button in the modifiers of a mouse-up event, which is why
    // this test works here.
    if (! event.mods.isRightButtonDown())
        return;

    if (auto* layout = findEnclosingTabbedLayout())
        if (auto* menu = layout->createContextMenu())
        {
            // The event is relative to the panel, but the menu is shown with the layout as its
            // component, so the point is converted first.
            const auto position = event.getEventRelativeTo (layout).getPosition();
            showPopupMenu (menu, layout, position.x, position.y);
        }
}

} // namespace flox
