#pragma once

#include "Flox/Utilities/ImageDrivenWidget.h"
#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"

namespace flox
{

//==============================================================================
/**
    A percentage shown as one frame of a strip (a fader cap at successive heights, a knob at
    successive angles) and edited by dragging over it: the common part of FaderWidget and KnobWidget,
    which differ in their image and in the drag position they read from the mouse.

    Frame: (int) (value x number of frames) while initialized (the strip clamps it to the last
    frame, so 1 shows the last one), else 0. A press (not with the right button) on an initialized
    widget starts a drag, the drag follows the position with the event's modifier keys, and the
    release ends it, cancelled when Alt is held. Message thread only.
*/
class DraggableFrameStripWidget : public ImageDrivenWidget<DraggablePercentageValueWidget>
{
public:
    explicit DraggableFrameStripWidget (const juce::String& imageName) : ImageDrivenWidget (imageName) {}

    /** The drag position of a mouse event, in the widget: smaller positions raise the value. */
    virtual double getDragPosition (const juce::MouseEvent& event) const = 0;

    int getFrameIndex (int numFrames) override;
    void targetChanged() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool isDragging() const noexcept    { return dragging; }

private:
    bool dragging = false;
};

} // namespace flox
