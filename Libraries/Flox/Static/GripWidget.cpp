/*
 * Turns a drag on a small handle into a drag of the widget that holds it. The hover state is not
 * stored: entering and leaving only request a repaint, and the frame index is worked out from the
 * mouse when asked for.
 */
#include "Flox/Static/GripWidget.h"

namespace flox
{

GripWidget::GripWidget()
    : ImageDrivenWidget ("gripbutton2.png")
{
}

int GripWidget::getFrameIndex (int /*numFrames*/)
{
    return isMouseOver (false) ? 1 : 0;
}

Widget* GripWidget::getWidgetToDrag()
{
    if (auto* holder = findParentWidget())
        return holder;

    return this;
}

void GripWidget::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void GripWidget::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void GripWidget::mouseDrag (const juce::MouseEvent& event)
{
    // On macOS a control-click is a popup-menu click without the right button, so the second test
    // is needed as well.
    if (event.mods.isRightButtonDown() || event.mods.isPopupMenu())
        return;

    getWidgetToDrag()->startDragging (event);
}

// The empty override keeps the inherited release handling from running.
void GripWidget::mouseUp (const juce::MouseEvent&)
{
}

GripWidgetClass::GripWidgetClass()
    : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (GripWidget, skin, "SkinBitmap", false, { { "default", "\"gripbutton2.png\"" } }) } })
{
}

} // namespace flox
