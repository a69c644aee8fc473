/*
 * Turns mouse events into the frame to draw and the firing of the trigger. mouseDown and mouseDrag
 * keep pressed and pressedOver current, getFrameIndex reads both, and mouseUp clears them before
 * it decides whether to call trigTarget.
 */
#include "Flox/ValueWidget/PushButtonWidget.h"

namespace flox
{

PushButtonWidget::PushButtonWidget()
    : ImageDrivenWidget ("pushbuttonsmall2.png")
{
    paintRectangleWhenFocused.setValue (true);
}

PushButtonWidget::~PushButtonWidget() = default;

int PushButtonWidget::getFrameIndex (int numFrames)
{
    // The limit keeps a held button inside a short strip: two frames give index 1, a single frame
    // gives 0.
    return pressed && pressedOver ? juce::jmin (1, numFrames - 1) : 0;
}

bool PushButtonWidget::isOverButton (const juce::MouseEvent& event) const
{
    // The event may be relative to another component, so its position is converted before the
    // bounds test.
    const auto here = event.getEventRelativeTo (const_cast<PushButtonWidget*> (this)).getPosition();
    return getLocalBounds().contains (here);
}

void PushButtonWidget::mouseDown (const juce::MouseEvent& event)
{
    if (! isInitialized() || event.mods.isRightButtonDown())
        return;

    pressed = true;
    pressedOver = isOverButton (event);
    repaint();
}

void PushButtonWidget::mouseDrag (const juce::MouseEvent& event)
{
    if (! pressed)
        return;

    pressedOver = isOverButton (event);
    repaint();
}

void PushButtonWidget::mouseUp (const juce::MouseEvent& event)
{
    if (! isInitialized())
        return;

    // Cleared before the trigger fires, so code it sets off already finds isPressed false.
    pressed = false;
    pressedOver = false;
    repaint();

    if (event.mods.isRightButtonDown())
        return;

    if (isOverButton (event) || event.eventComponent != this)
        trigTarget();
}

//==============================================================================
PushButtonWidgetClass::PushButtonWidgetClass()
    : CppClassOf ({ "TriggerValueWidget", false, {},
                    { ZEK_VARIABLE (PushButtonWidget, skin, "SkinBitmap", false,
                                    { { "default", "\"pushbuttonsmall2.png\"" } }) } })
{
}

} // namespace flox
