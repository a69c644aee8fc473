#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zek
{
class Object;
}

namespace flox
{

class StackLayout;

//==============================================================================
/**
    A modal question box that edits objects: under its title and message, one labelled default
    value widget per object added, in a vertical stack; an OK button (Return key) and a Cancel
    button (Escape key). The objects are edited in place: the caller reads them after a confirmed
    run. Lives in one function: built, filled, run once. Message thread only.
*/
class ValueWidgetsAlertWindow
{
public:
    /** The width of the labels. */
    static constexpr int labelWidth = 100;

    ValueWidgetsAlertWindow (const juce::String& title, const juce::String& message);
    /** Tears the form down with its widgets; the edited objects are the caller's and stay. */
    ~ValueWidgetsAlertWindow();

    /** Appends the default value widget of object (the caller keeps it alive while the box runs) with
        labelText on its left. */
    void addLabeledValueWidget (zek::Object& object, const juce::String& labelText);

    /** Shows the box and waits: true when the user confirmed (OK button or Return). */
    bool runModal (const juce::String& okText, const juce::String& cancelText);

private:
    juce::String title, message;
    StackLayout* form = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ValueWidgetsAlertWindow)
};

} // namespace flox
