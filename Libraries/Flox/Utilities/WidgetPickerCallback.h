#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class Widget;

//==============================================================================
/**
    What a widget picker does: whether picking may start, which widget the pointer designates, how
    the overlay looks, and what happens when a widget is picked or the picking is cancelled. The
    callback usually switches its enablement off in widgetPicked and pickingCancelled.

    Message thread only.
*/
class WidgetPickerCallback
{
public:
    virtual ~WidgetPickerCallback() = default;

    /** Whether picking may start now. */
    virtual bool canStartPicking() = 0;
    /** Whether the overlay on the highlighted widget is filled. */
    virtual bool highlightsWidget() = 0;
    /** The widget that the pointer designates when it is over widgetUnderMouse (for instance one of
        its ancestors), or null for none. */
    virtual Widget* getPickedWidget (Widget* widgetUnderMouse) = 0;
    /** The cursor shown over the overlay. */
    virtual juce::MouseCursor getMouseCursor() = 0;
    /** The tooltip of the overlay on widget (null when the highlighted component has no widget). */
    virtual juce::String getTooltip (Widget* /*widget*/)   { return {}; }

    /** Picking started (the mouse listener was made). */
    virtual void pickingStarted() {}
    /** Escape was pressed or the middle button went down. */
    virtual void pickingCancelled() {}
    /** The highlighted widget changed to widget. */
    virtual void widgetHovered (Widget* /*widget*/) {}
    /** The mouse was dragged over the overlay on widget. */
    virtual void mouseDragged (Widget* /*widget*/, const juce::MouseEvent& /*event*/) {}
    /** The mouse was released over the highlighted widget. */
    virtual void widgetPicked (Widget* widget, const juce::MouseEvent& event) = 0;
    /** Picking ended (the overlay is gone). */
    virtual void pickingEnded() {}
};

} // namespace flox
