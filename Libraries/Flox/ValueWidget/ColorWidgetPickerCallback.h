#pragma once

#include "Flox/Utilities/WidgetPickerCallback.h"

namespace flox
{

class ColorDefaultWidget;

//==============================================================================
/**
    The eyedropper of a ColorDefaultWidget: picks a colour from image views and other colour widgets
    of the window (see ColorDefaultWidget). The overlay only frames the widget under the pointer, with
    the skin's colour-picker cursor. Owned by the eyedropper button's enablement.
*/
class ColorWidgetPickerCallback : public WidgetPickerCallback
{
public:
    explicit ColorWidgetPickerCallback (ColorDefaultWidget& ownerWidget) : owner (ownerWidget) {}

    bool canStartPicking() override;
    /** False: the overlay is a frame. */
    bool highlightsWidget() override        { return false; }
    Widget* getPickedWidget (Widget* widgetUnderMouse) override;
    /** "ColorPicker.png" with its hot spot at (1, 17). */
    juce::MouseCursor getMouseCursor() override;

    void pickingStarted() override;
    void pickingCancelled() override;
    void mouseDragged (Widget* widget, const juce::MouseEvent& event) override;
    void widgetPicked (Widget* widget, const juce::MouseEvent& event) override;
    void pickingEnded() override;

private:
    ColorDefaultWidget& owner;
};

} // namespace flox
