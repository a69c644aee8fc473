/*
 * Lets a keystroke on a label start an edit that already holds the typed character. keyPressed
 * filters through acceptsCharacter and opens the editor, to which createEditorComponent gives the
 * same character set and the length limit, so both steps apply one rule.
 */
#include "Flox/ValueWidget/EditableLabel.h"

#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

EditableLabel::EditableLabel (const juce::String& allowed, int maximumTextLength, bool notEditable, int justificationIndex)
    : juce::Label ("EditableLabel", {}),
      allowedCharacters (allowed),
      maximumLength (maximumTextLength)
{
    const bool editable = ! notEditable;
    setEnabled (editable);
    setInterceptsMouseClicks (editable, editable);
    // JUCE copies the label's explicit colours to the editor it makes, so the editor's colour is
    // set here, on the label.
    setColour (juce::TextEditor::textColourId, findColour (juce::Label::textColourId));
    setMinimumHorizontalScale (1.0f);
    setJustificationType (juce::Justification (zek::justificationToFlags (justificationIndex)));
    setEditable (false, false, false);
}

EditableLabel::~EditableLabel() = default;

bool EditableLabel::acceptsCharacter (juce::juce_wchar c) const
{
    // Keys without text, such as the arrows, give 0 and stop here; a code like 233 is refused even
    // when allowedCharacters is empty.
    if (c < 32 || c > 126)
        return false;

    return allowedCharacters.isEmpty() || allowedCharacters.containsChar (c);
}

bool EditableLabel::keyPressed (const juce::KeyPress& key)
{
    if (isBeingEdited() || key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown())
        return false;

    const auto c = key.getTextCharacter();

    if (! acceptsCharacter (c))
        return false;

    showEditor();

    if (auto* editor = getCurrentTextEditor())
    {
        editor->setText (juce::String::charToString (c), false);
        // With the character left selected, the next key would replace it; with the caret at 1,
        // typing 7 and then 5 gives 75.
        editor->setHighlightedRegion ({});
        editor->setCaretPosition (1);
    }

    return true;
}

juce::TextEditor* EditableLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.01f, juce::Font::plain));
    editor->setSelectAllWhenFocused (true);

    if (maximumLength != 0 || allowedCharacters.isNotEmpty())
        editor->setInputRestrictions (maximumLength, allowedCharacters);

    return editor;
}

} // namespace flox
