#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace flox
{

//==============================================================================
/**
    The code editor component of the source code editor: a JUCE code editor on a document it does
    not own, typing spaces for tabs. Tab over a selection of several lines indents those lines by the
    tab size, Shift+Tab unindents the selected lines; a Tab without a multi-line selection types
    spaces to the next tab stop. Ctrl+Return is left to the parents (the editor saves with it), plain
    Return starts a new line.

    Given a tokeniser, the colours of its token types follow the look-and-feel's label text colour
    (see makeColourScheme); without one, the component keeps JUCE's own colours.

    Message thread only.
*/
class FloxCodeEditorComponent : public juce::CodeEditorComponent
{
public:
    /** tokeniser (may be null) is neither owned nor deleted: it outlives the component. */
    FloxCodeEditorComponent (juce::CodeDocument& document, juce::CodeTokeniser* tokeniser, int tabSize);

    /** The tokeniser's default scheme, its token types recoloured by their exact names from
        labelText: comments a dimmed red, keywords labelText, identifiers labelText at alpha 0.75,
        literals tinted orange, operators red, brackets blue, punctuation yellow; other types keep
        the tokeniser's colours. */
    static juce::CodeEditorComponent::ColourScheme makeColourScheme (juce::CodeTokeniser& tokeniser,
                                                                      juce::Colour labelText);

    void handleTabKey() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    bool tabWithShift = false;   // the modifiers of the Tab key being handled
};

} // namespace flox
