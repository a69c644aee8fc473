#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A JUCE label for a value typed by hand: typing a printable character that it allows opens its
    in-place editor holding that character, with the caret after it. Clicks never open the editor by
    themselves (the JUCE label's own edit-on-click is off); subclasses open it with showEditor().

    Construction takes the characters that typing and the editor accept (empty accepts any), the
    maximum length of the edited text (0: no limit), whether the label is not editable (it is then
    disabled and lets mouse clicks through) and a justification index (zek::Justification). The
    component is named "EditableLabel", its text starts empty, its text is never squeezed, and the
    editor's text colour follows the label's.

    Message thread only.
*/
class EditableLabel : public juce::Label
{
public:
    EditableLabel (const juce::String& allowedCharacters, int maximumLength, bool notEditable, int justificationIndex);
    ~EditableLabel() override;

    /** The characters that typing and the editor accept; empty accepts any. */
    juce::String allowedCharacters;
    /** The longest text the editor takes; 0 means no limit. */
    int maximumLength = 0;

    /** Opens the editor on a printable, allowed character (code 32 to 126) and consumes the key; not
        consumed while the editor is open, with Ctrl or Alt held, or for any other key. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Whether c (a key's text character) opens the editor: printable and allowed. */
    bool acceptsCharacter (juce::juce_wchar c) const;

protected:
    /** The JUCE label's editor in a plain monospaced font of height 10.01, selecting all on focus,
        restricted to maximumLength and allowedCharacters when either is set. */
    juce::TextEditor* createEditorComponent() override;
};

} // namespace flox
