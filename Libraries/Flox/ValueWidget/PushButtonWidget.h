#pragma once

#include "Flox/Core/TriggerValueWidget.h"
#include "Flox/Utilities/ImageDrivenWidget.h"

namespace flox
{

//==============================================================================
/**
    A push button drawn from a skin strip of two frames, up (0) and pressed (1), that fires its
    trigger on release (one undoable change, TriggerValueWidget::trigTarget).

    A press shows the pressed frame while the mouse stays over the button; dragging out shows the
    up frame again, dragging back the pressed one. Releasing over the button fires, releasing
    outside it does not. The right button presses nothing and fires nothing.

    Variables, after those of ObjectValueWidget: skin (SkinBitmap, "pushbuttonsmall2.png").
    Message thread only.
*/
class PushButtonWidget : public ImageDrivenWidget<TriggerValueWidget>
{
public:
    PushButtonWidget();
    ~PushButtonWidget() override;

    /** Whether the button is held down (from a press until its release, wherever the mouse is). */
    bool isPressed() const noexcept             { return pressed; }

    /** 1 while held with the mouse over the button, else 0. */
    int getFrameIndex (int numFrames) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    bool pressed = false;
    bool pressedOver = false;

    /** Whether the event's position lies on this button (its children not counted). */
    bool isOverButton (const juce::MouseEvent& event) const;
};

/** The meta-class "PushButtonWidget": base "TriggerValueWidget", concrete; skin. */
class PushButtonWidgetClass : public zek::CppClassOf<PushButtonWidget, PushButtonWidgetClass>
{
public:
    PushButtonWidgetClass();
};

} // namespace flox
