/*
 * A JUCE code editor with its own token colours and its own handling of Tab and Ctrl+Return. The
 * constructor sets colours and tab size once; after that, keyPressed picks out the special keys
 * and sends Tab through handleTabKey, passing the Shift state along in tabWithShift.
 */
#include "Flox/Editor/FloxCodeEditorComponent.h"

namespace flox
{

FloxCodeEditorComponent::FloxCodeEditorComponent (juce::CodeDocument& document, juce::CodeTokeniser* tokeniser, int tabSize)
    : juce::CodeEditorComponent (document, tokeniser)
{
    // The label colour is read once, here; nothing in this class recolours the tokens when the
    // look-and-feel changes later.
    if (tokeniser != nullptr)
        setColourScheme (makeColourScheme (*tokeniser, getLookAndFeel().findColour (juce::Label::textColourId)));

    setTabSize (tabSize, true);
}

juce::CodeEditorComponent::ColourScheme FloxCodeEditorComponent::makeColourScheme (juce::CodeTokeniser& tokeniser,
                                                                                    juce::Colour labelText)
{
    auto scheme = tokeniser.getDefaultColourScheme();
    // Lays a translucent tint over the label colour, so the text stays close to it. Red at alpha
    // 0.25 over white gives about (255, 191, 191).
    const auto tinted = [labelText] (juce::uint32 argb, float alpha) { return labelText.overlaidWith (juce::Colour (argb).withAlpha (alpha)); };

    for (auto& type : scheme.types)
    {
        const auto& name = type.name;

        if (name == "Comment")
            type.colour = juce::Colour ((juce::uint8) 200, (juce::uint8) 100, (juce::uint8) 100).withAlpha (0.75f);
        else if (name == "C++ keyword" || name == "Keyword")
            type.colour = labelText;
        else if (name == "Identifier")
            type.colour = labelText.withAlpha (0.75f);
        else if (name == "Integer literal" || name == "Float literal" || name == "String literal" || name == "String")
            type.colour = tinted (0xffffa500, 0.55f);
        else if (name == "Operator")
            type.colour = tinted (0xffff0000, 0.25f);
        else if (name == "Bracket")
            type.colour = tinted (0xff0000ff, 0.15f);
        else if (name == "Punctuation")
            type.colour = tinted (0xffffff00, 0.35f);
    }

    return scheme;
}

void FloxCodeEditorComponent::handleTabKey()
{
    const auto selection = getHighlightedRegion();
    auto& document = getDocument();
    // Only line numbers count: a selection of one whole line including its line break ends at the
    // start of the next line, so it is indented as a block.
    const int firstLine = juce::CodeDocument::Position (document, selection.getStart()).getLineNumber();
    const int lastLine = juce::CodeDocument::Position (document, selection.getEnd()).getLineNumber();

    // The flag carries the modifiers of the key press itself; the live modifiers serve calls that
    // do not come through keyPressed.
    if (tabWithShift || juce::ModifierKeys::currentModifiers.isShiftDown())
        unindentSelection();
    else if (firstLine < lastLine)
        indentSelection();
    else
        juce::CodeEditorComponent::handleTabKey();
}

bool FloxCodeEditorComponent::keyPressed (const juce::KeyPress& key)
{
    // Ctrl+Return belongs to the editor around us; the base would not type it either, but it must
    // never become a new line.
    if (key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
        return false;

    // Tab and Shift+Tab, whatever character the platform gives them.
    const auto mods = key.getModifiers();

    if (key.getKeyCode() == juce::KeyPress::tabKey && ! mods.isCtrlDown() && ! mods.isAltDown() && ! isReadOnly())
    {
        // Set only for the duration of the call. Returning true marks the key as used, since JUCE
        // moves the keyboard focus on an unused Tab.
        tabWithShift = mods.isShiftDown();
        handleTabKey();
        tabWithShift = false;
        return true;
    }

    return juce::CodeEditorComponent::keyPressed (key);
}

} // namespace flox
