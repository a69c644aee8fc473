#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zek
{
class Object;
}

namespace flox
{

class AlertWindowCallback;
class VectorLayout;
class Widget;

//==============================================================================
/**
    Builds a small form of widgets and shows it in a JUCE alert window with one or two buttons.
    Widgets go into nested vertical stacks (10 pixels apart), optionally inside titled groups; the
    window is then shown modally (the answer is returned) or with a callback (the answer goes to the
    callback, which keeps the form alive until the window is gone).

    A builder lives in one function: built, filled, shown once, destroyed. Message thread only.
*/
class AlertWindowBuilder
{
public:
    /** The width of the labels of labelled widgets. */
    static constexpr int labelWidth = 150;

    /** The kinds of addMessage: a plain text, a warning ("Warning: ") or an error ("Error: "). */
    enum MessageKind { plainMessage = 0, warningMessage = 1, errorMessage = 2 };

    /** The return values of the buttons. */
    static constexpr int confirmed = 1, cancelled = 0;

    /** A form under the window's title and message; parent (usually none) becomes the parent of the
        root layout. */
    AlertWindowBuilder (const juce::String& title, const juce::String& message, zek::Object* parent = nullptr);
    /** Deletes the form with its widgets unless a callback holds it. */
    ~AlertWindowBuilder();

    /** Appends widget (taken over; null does nothing) to the innermost open layout. */
    void addWidget (Widget* widget);
    /** Wraps content (taken over) in a label layout with text on its left, 150 pixels wide, appends
        it and returns it. */
    Widget* addLabeledContent (Widget* content, const juce::String& labelText);
    /** Appends the default value widget of object with a label on its left, 150 pixels wide. */
    void addLabeledValueWidget (zek::Object* object, const juce::String& labelText);
    /** addLabeledValueWidget with an empty label for each variable of object, in order. */
    void addVariablesOf (zek::Object& object);
    /** Appends the editor the look-and-feel chooses for object (else its variables editor), at least
        300 x 100 for a hierarchical selection, and at least minimumWidth x minimumHeight where those
        are not 0. Nothing when no editor class is known. */
    void addEditor (zek::Object& object, int minimumWidth, int minimumHeight);
    /** Appends the variables editor of object, fixedWidth wide and fixedHeight high where those are
        not 0. Nothing when no variables editor is registered. */
    void addVariablesEditor (zek::Object& object, int fixedWidth, int fixedHeight);
    /** Appends a label with text, prefixed with "Warning: " (kind 1) or "Error: " (kind 2), in light
        grey. */
    void addMessage (const juce::String& text, int kind);
    /** Opens a group captioned title: later widgets go into it, until endGroup. */
    void beginGroup (const juce::String& title);
    /** Closes the innermost group; a group left without widgets loses its content and shows nothing
        but its frame. Nothing when no group is open. */
    void endGroup();
    /** Removes and tears down every widget of the form. */
    void clearContent();

    /** Shows the form with one button (Return presses it). Without callback: waits and returns
        whether the button was pressed. With one: returns true at once; the callback hears the answer. */
    bool showOneButton (const juce::String& buttonText, AlertWindowCallback* callback);
    /** Shows the form with a confirm button (return value 1, Return key) and a cancel button (0, Escape
        key), the confirm button first when confirmFirst. Without callback: waits and returns whether
        the user confirmed. With one: returns true at once; the callback hears the answer. */
    bool showTwoButtons (const juce::String& confirmText, const juce::String& cancelText, bool confirmFirst,
                         AlertWindowCallback* callback);

    /** The root layout of the form. */
    VectorLayout& getRootLayout() const noexcept        { return *openLayouts.front(); }
    /** True once a callback holds the form. */
    bool isReleased() const noexcept                    { return released; }

private:
    struct Button
    {
        juce::String text;
        int returnValue;
        juce::KeyPress key;
    };

    bool released = false;
    juce::String title, message;
    std::vector<VectorLayout*> openLayouts;

    bool show (const std::vector<Button>& buttons, AlertWindowCallback* callback);

    JUCE_DECLARE_NON_COPYABLE (AlertWindowBuilder)
};

} // namespace flox
