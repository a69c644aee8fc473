/*
 * Keeps a JUCE text editor and a multi-line text value in step, in both directions. Typing arrives
 * in textEditorTextChanged and goes to the target through assignToTarget; changes of the target
 * arrive in targetChanged and go to the editor. Both sides compare the texts before writing, which
 * ends the round trip after one pass. The listener is attached in createComponent and detached
 * before the editor is deleted.
 */
#include "Flox/ValueWidget/MultiLineStringDefaultWidget.h"

#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox
{

MultiLineStringDefaultWidget::MultiLineStringDefaultWidget()
{
    paintRectangleWhenFocused.setValue (true, zek::Notify::no);
    background.set (new UniformWidgetBackground (getLookAndFeel().findColour (juce::TextEditor::backgroundColourId)), false);
}

MultiLineStringDefaultWidget::MultiLineStringDefaultWidget (zek::MultiLineString* target)
    : MultiLineStringDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

MultiLineStringDefaultWidget::~MultiLineStringDefaultWidget()
{
    // Covers a widget destroyed while it still has its editor; otherwise destroyComponent has
    // already detached the listener.
    if (auto* editor = getEditor())
        editor->removeListener (this);
}

//==============================================================================
juce::TextEditor* MultiLineStringDefaultWidget::createComponent()
{
    auto* editor = new juce::TextEditor (juce::String());
    const bool editable = isTargetEditable();

    editor->setMultiLine (true, true);
    editor->setReturnKeyStartsNewLine (true);
    editor->setTabKeyUsedAsCharacter (true);
    editor->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), fontHeight, juce::Font::plain));

    if (auto* target = getTypedTarget())
        editor->setText (target->getValue(), false);

    // The editor's own background is made transparent so that the widget's uniform background, set
    // in the constructor, shows through.
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setReadOnly (! editable);
    editor->setScrollToShowCursor (editable);
    editor->addListener (this);
    return editor;
}

void MultiLineStringDefaultWidget::destroyComponent (juce::TextEditor* editor)
{
    editor->removeListener (this);
    delete editor;
}

void MultiLineStringDefaultWidget::resized()
{
    JuceBasedValueWidget::resized();

    if (auto* editor = getEditor())
    {
        // The bound is exclusive: a height of 36 shows no scroll bars, 37 does.
        const bool scrollBars = getHeight() > tallestWithoutScrollBars;
        editor->setScrollbarsShown (scrollBars);
    }
}

void MultiLineStringDefaultWidget::computeDefaultSize (int& width, int& height)
{
    auto* target = getTypedTarget();
    auto* editor = getEditor();

    if (target == nullptr || editor == nullptr)
    {
        width = 10;
        height = 0;
        return;
    }

    const auto font = editor->getFont();
    const auto f = font.getHeight();
    juce::StringArray lines;
    lines.addLines (target->getValue());

    int widest = 0;

    for (auto& line : lines)
        widest = juce::jmax (widest, font.getStringWidth (line));

    // Three lines at font height 12 give 3 * 12 + 12 = 48 pixels, and an empty text counts as one
    // line and gives 24. The width adds one font height on both sides, so a widest line of 100
    // pixels gives 124.
    height = (int) (f * (float) juce::jmax (1, lines.size())) + 12;
    width = widest + 2 * (int) f;
}

void MultiLineStringDefaultWidget::updateTarget()
{
    defaultSizeChanged();
    JuceBasedValueWidget::updateTarget();
}

void MultiLineStringDefaultWidget::targetChanged()
{
    if (auto* editor = getEditor())
    {
        const auto text = hasTarget() ? getTypedTarget()->getValue() : juce::String();

        // Setting an equal text again would disturb the caret and selection, for instance when a
        // change typed in this editor comes back from the target.
        if (editor->getText() != text)
            editor->setText (text, false);
    }

    defaultSizeChanged();
}

void MultiLineStringDefaultWidget::editabilityChanged (bool editable)
{
    if (auto* editor = getEditor())
    {
        editor->setReadOnly (! editable);
        editor->setScrollToShowCursor (editable);
    }

    JuceBasedValueWidget::editabilityChanged (editable);
}

void MultiLineStringDefaultWidget::textEditorTextChanged (juce::TextEditor& editor)
{
    auto* target = getTypedTarget();

    if (target == nullptr || ! isTargetEditable())
        return;

    const auto text = editor.getText();

    // An unchanged text stops here, so it creates no undoable step.
    if (text == target->getValue())
        return;

    zek::MultiLineString value (text);
    assignToTarget (value, getChangeDescription(), nullptr);
}

} // namespace flox
