#pragma once

#include "Flox/Utilities/WidgetPickerCallback.h"

namespace flox
{

//==============================================================================
/**
    The translucent cover the widget picker puts on the highlighted component: filled with the
    selection colour at alpha 0.3 when the callback highlights widgets, framed 3 pixels wide in white
    at alpha 0.5. It takes the mouse clicks itself (none reach the children below it); its cursor and
    tooltip come from the callback.
*/
class WidgetPickerOverlay : public juce::Component,
                            public juce::TooltipClient,
                            private juce::ComponentListener
{
public:
    explicit WidgetPickerOverlay (WidgetPickerCallback& pickerCallback);
    ~WidgetPickerOverlay() override;

    /** Covers component (on top of its children); the overlay deletes itself with component. */
    void attachTo (juce::Component& component);

    void paint (juce::Graphics& g) override;
    juce::MouseCursor getMouseCursor() override;
    /** The callback's tooltip for the widget of the component under the overlay. */
    juce::String getTooltip() override;

private:
    WidgetPickerCallback& callback;
    juce::Component* covered = nullptr;

    void componentBeingDeleted (juce::Component& component) override;
};

} // namespace flox
