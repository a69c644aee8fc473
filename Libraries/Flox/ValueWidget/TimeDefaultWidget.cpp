#include "Flox/ValueWidget/TimeDefaultWidget.h"

namespace flox
{

TimeDefaultWidget::TimeDefaultWidget() = default;

TimeDefaultWidget::TimeDefaultWidget (zek::Time* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

TimeDefaultWidget::~TimeDefaultWidget()
{
    if (auto* editor = getEditor())
        editor->removeListener (this);
}

//==============================================================================
DateEditor* TimeDefaultWidget::createComponent()
{
    // setupComponent shows the target and its editability.
    auto* editor = new DateEditor();
    editor->addListener (this);
    return editor;
}

void TimeDefaultWidget::destroyComponent (DateEditor* editor)
{
    editor->removeListener (this);
    delete editor;
}

void TimeDefaultWidget::computeDefaultSize (int& width, int& height)
{
    // The widest text the field shows, in the font the editor types in.
    const auto font = getEditor() != nullptr ? getEditor()->getFont() : juce::Font (14.0f);
    width = font.getStringWidth ("00/00/0000 00:00:00") + 16;
    height = 20;
}

void TimeDefaultWidget::targetChanged()
{
    if (auto* editor = getEditor())
    {
        const auto time = hasTarget() ? getTypedTarget()->getValue() : juce::Time (0);
        editor->setTime (time, juce::dontSendNotification);
    }
}

void TimeDefaultWidget::editabilityChanged (bool editable)
{
    if (auto* editor = getEditor())
    {
        editor->setReadOnly (! editable);
        editor->setCaretVisible (editable);
    }

    JuceBasedValueWidget::editabilityChanged (editable);
}

void TimeDefaultWidget::commitEditor()
{
    auto* editor = getEditor();
    auto* target = getTypedTarget();

    if (editor == nullptr || target == nullptr || ! isTargetEditable())
        return;

    const auto typed = editor->getTime();
    const auto current = target->getValue();

    // The field shows whole seconds: a text that reads as the shown value is no change.
    const auto shown = current.toMilliseconds() == 0 ? current : DateEditor::parseDate (DateEditor::toCanonicalText (current));

    if (typed == shown || typed == current)
        return;

    // Straight to the target: a date typed here is no undoable step.
    target->setValue (typed, zek::Notify::yes);
}

} // namespace flox
