/*
 * Turns mouse events into the base class's drag gesture and the value into a frame number. The
 * dragging flag, set by an accepted press, decides whether later moves and the release count.
 */
#include "Flox/ValueWidget/DraggableFrameStripWidget.h"

namespace flox
{

int DraggableFrameStripWidget::getFrameIndex (int numFrames)
{
    if (! isInitialized())
        return 0;

    // With 64 frames, 0.5 gives frame 32.
    return (int) (getValue() * numFrames);
}

void DraggableFrameStripWidget::targetChanged()
{
    repaint();
}

void DraggableFrameStripWidget::mouseDown (const juce::MouseEvent& event)
{
    if (! isInitialized() || event.mods.isRightButtonDown())
        return;

    dragging = true;
    beginDrag (getDragPosition (event));
}

void DraggableFrameStripWidget::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging)
        dragTo (getDragPosition (event), event.mods);
}

void DraggableFrameStripWidget::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! dragging)
        return;

    // Cleared first, so a further release cannot end the gesture twice.
    dragging = false;
    endDrag (event.mods.isAltDown());
}

} // namespace flox
