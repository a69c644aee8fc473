#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zek { class StringObject; }

namespace flox
{

class StringDefaultWidget;

//==============================================================================
/**
    The JUCE label of a StringDefaultWidget: it shows the widget's text, or the widget's default
    label while the text is empty, and opens the JUCE label's in-place editor as the widget sets it
    up. What the editor holds when it closes goes back to the widget's commit().

    While it shows the default label (isShowingDefaultLabel()), closing the editor without a typed
    change commits an empty text, so that the default label is never stored as the value. Any change
    of the label's text clears that state (the widget sets it again after showing the default
    label). While the editor is open, the widget lets clicks through to its children only, so that
    clicks reach the editor even when the widget otherwise takes none; its previous setting comes
    back when the editor closes.

    The widget owns the label (through its JUCE-based template) and outlives it; the label keeps a
    reference to the widget and to its defaultLabel variable. Message thread only.
*/
class StringDefaultWidgetLabel : public juce::Label
{
public:
    explicit StringDefaultWidgetLabel (StringDefaultWidget& owner);
    ~StringDefaultWidgetLabel() override;

    /** Whether the label shows the default label in place of an empty text. */
    bool isShowingDefaultLabel() const noexcept         { return showingDefaultLabel; }
    /** Set by the widget after it shows the default label (the text change itself clears it). */
    void setShowingDefaultLabel (bool shown) noexcept   { showingDefaultLabel = shown; }

    /** The right button, while not editing and with a String target, shows the target's default
        menu; other releases are the JUCE label's (single-click editing among them). */
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** Clears the default-label state; the widget's default size follows the text. */
    void textWasChanged() override;
    /** The editor in a plain font of the widget's fontSize, the default label as its placeholder
        (dimmed), its text the default label while that is shown; the widget stops taking clicks on
        itself (its children still do). */
    void editorShown (juce::TextEditor* editor) override;
    /** Commits the editor's text (empty while the default label is shown unchanged), then gives the
        widget back its click setting. */
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    StringDefaultWidget& widget;
    zek::StringObject& defaultLabel;
    bool showingDefaultLabel = false;

    bool interceptionSaved = false;
    bool savedInterceptsClicks = true;
    bool savedChildrenInterceptClicks = true;

    JUCE_DECLARE_NON_COPYABLE (StringDefaultWidgetLabel)
};

} // namespace flox
