#pragma once

#include "Flox/Core/Widget.h"
#include "Flox/Utilities/WidgetPickerCallback.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The widget picker's mouse listener on the window (hearing the events of every nested component):
    it keeps an overlay on the component of the widget the callback designates under the pointer,
    tells the callback when that widget changes, is dragged over or released over, and cancels on a
    middle-button press. The release of a press under way when the picking started (the press
    on a picker button) picks nothing. Its construction tells the callback that picking started; its destruction
    removes the overlay.

    The callback may stop the picking (deleting this listener) from any of its calls: nothing of
    the listener is used after one.
*/
class WidgetPickerMouseListener : public juce::MouseListener
{
public:
    explicit WidgetPickerMouseListener (WidgetPickerCallback& pickerCallback);
    ~WidgetPickerMouseListener() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Takes the overlay off the highlighted component, when it still exists. */
    void removeOverlay();

    /** The component that holds the overlay, or null. */
    juce::Component* getHighlightedComponent() const noexcept  { return highlighted.getComponent(); }
    /** The widget the callback designated last, or null. */
    Widget* getPickedWidget()                                   { return picked.get(); }

private:
    WidgetPickerCallback& callback;
    juce::Component::SafePointer<juce::Component> highlighted;
    zek::WeakPointer<Widget> picked;
    // A button was down when the picking started: its release ends that press and picks nothing.
    bool pressBeforeStart = false;

    void placeOverlay (juce::Component& component);
};

} // namespace flox
