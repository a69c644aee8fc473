/*
 * Draws formatted text and derives the widget's height from its width. The layout used for drawing
 * is a cache: resized and targetChanged empty it, and the next paint builds it again for the
 * current width. The context menu is built and carried out by separate methods, which mouseUp
 * joins.
 */
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"

#include "Flox/Core/SizeDependency.h"

namespace flox
{

void AttributedStringDefaultWidget::computeDefaultSize (int& width, int& height)
{
    width = 200;
    height = getDependentSize (200);
}

int AttributedStringDefaultWidget::getSizeDependency()
{
    return SizeDependency::heightDependsOnWidth;
}

int AttributedStringDefaultWidget::getDependentSize (int width)
{
    auto* text = getTypedTarget();

    if (text == nullptr)
        return 0;

    // Measuring uses a layout of its own, because the width asked about may differ from the one
    // the kept layout was made for.
    juce::TextLayout measured;
    measured.createLayout (text->getAttributedString(), (float) width);
    return (int) measured.getHeight();
}

void AttributedStringDefaultWidget::paint (juce::Graphics& g)
{
    ValueWidget::paint (g);

    auto* text = getTypedTarget();

    if (text == nullptr)
        return;

    // No lines means dropped or not yet made; a text that yields no lines is laid out again at
    // each paint.
    if (layout.getNumLines() == 0)
        layout.createLayout (text->getAttributedString(), (float) getWidth());

    layout.draw (g, getLocalBounds().toFloat());
}

void AttributedStringDefaultWidget::resized()
{
    // The line breaks depend on the width, so the old layout no longer fits.
    layout = {};
    repaint();
}

void AttributedStringDefaultWidget::targetChanged()
{
    layout = {};
    repaint();
}

juce::PopupMenu AttributedStringDefaultWidget::createContextMenu()
{
    juce::PopupMenu menu;

    if (hasTarget())
        menu.addItem (copyItemId, "Copy");

    return menu;
}

void AttributedStringDefaultWidget::performContextMenuItem (int itemId)
{
    if (itemId != copyItemId)
        return;

    if (auto* text = getTypedTarget())
        juce::SystemClipboard::copyTextToClipboard (text->getText());
}

void AttributedStringDefaultWidget::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || ! hasTarget())
        return;

    // The menu returns at once and calls back later, when the widget may already be deleted; the
    // safe pointer is null by then.
    juce::Component::SafePointer<AttributedStringDefaultWidget> self (this);
    createContextMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                       [self] (int chosen)
                                       {
                                           if (self != nullptr)
                                               self->performContextMenuItem (chosen);
                                       });
}

} // namespace flox
