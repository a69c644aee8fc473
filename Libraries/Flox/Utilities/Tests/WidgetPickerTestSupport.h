#pragma once

// A widget picker callback that writes what it hears into a log the test keeps.

#include "Flox/Core/Widget.h"
#include "Flox/Utilities/WidgetPickerEnablement.h"

#include <functional>

namespace flox::test
{

/** Logs each call as a line ("started", "hovered <caption>", "picked <caption>", ...); stops the
    picking of its enablement, when given one, on a pick or a cancel. */
class RecordingPickerCallback : public WidgetPickerCallback
{
public:
    explicit RecordingPickerCallback (juce::StringArray& logToFill) : log (logToFill) {}

    bool canStartPicking() override                         { return allowed; }
    bool highlightsWidget() override                        { return highlights; }
    Widget* getPickedWidget (Widget* widget) override       { return designate != nullptr ? designate (widget) : widget; }
    juce::MouseCursor getMouseCursor() override             { return juce::MouseCursor::CrosshairCursor; }
    juce::String getTooltip (Widget* widget) override       { return "Pick " + nameOf (widget); }

    void pickingStarted() override                          { log.add ("started"); }
    void pickingCancelled() override                        { log.add ("cancelled"); stop(); }
    void widgetHovered (Widget* widget) override            { log.add ("hovered " + nameOf (widget)); }
    void mouseDragged (Widget* widget, const juce::MouseEvent&) override { log.add ("dragged " + nameOf (widget)); }
    void widgetPicked (Widget* widget, const juce::MouseEvent&) override { log.add ("picked " + nameOf (widget)); stop(); }
    void pickingEnded() override                            { log.add ("ended"); }

    static juce::String nameOf (Widget* widget)             { return widget != nullptr ? widget->caption.getValue() : "none"; }

    juce::StringArray& log;
    bool allowed = true;
    bool highlights = true;
    std::function<Widget* (Widget*)> designate;
    WidgetPickerEnablement* enablement = nullptr;

private:
    void stop()
    {
        if (enablement != nullptr)
            enablement->setValue (false);
    }
};

} // namespace flox::test
