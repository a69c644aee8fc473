#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace flox
{

//==============================================================================
/**
    A widget that owns an in-place text editor, for typing a value over the widget. Base is the
    widget class it extends (a LegacyWidget, which is its own component); its constructor arguments
    are passed on.

    The editor, named "textEditor", is one plain line (14-pixel font, no border, indents or scroll
    bars) whose text is all selected when it gets the focus; it is a hidden child kept in front of
    the widget's other children. The concrete class places and shows it when editing starts. Return
    hands the text to textEntered() and hides the editor; Escape and the loss of the focus hide it
    without applying anything.

    Message thread only.
*/
template <class Base>
class TextEditorOwnerWidget : public Base,
                              public juce::TextEditor::Listener
{
public:
    template <class... BaseArguments>
    explicit TextEditorOwnerWidget (BaseArguments&&... arguments)
        : Base (std::forward<BaseArguments> (arguments)...)
    {
        textEditor.setMultiLine (false, false);
        textEditor.setReadOnly (false);
        textEditor.setCaretVisible (true);
        textEditor.setSelectAllWhenFocused (true);
        textEditor.setScrollbarsShown (false);
        textEditor.setFont (juce::Font (14.0f));
        textEditor.setIndents (0, 0);
        textEditor.setBorder (juce::BorderSize<int> (0));
        textEditor.addListener (this);
        textEditor.setAlwaysOnTop (true);
        this->addChildComponent (textEditor);
    }

    ~TextEditorOwnerWidget() override
    {
        textEditor.removeListener (this);
    }

    /** Applies the text the user typed and confirmed with Return. */
    virtual void textEntered (const juce::String& text) = 0;

    //==============================================================================
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override
    {
        textEntered (editor.getText());
        editor.setVisible (false);
    }

    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override     { editor.setVisible (false); }
    void textEditorFocusLost (juce::TextEditor& editor) override            { editor.setVisible (false); }
    void textEditorTextChanged (juce::TextEditor&) override {}

    juce::TextEditor textEditor { "textEditor" };
};

} // namespace flox
