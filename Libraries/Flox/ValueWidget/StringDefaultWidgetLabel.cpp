#include "Flox/ValueWidget/StringDefaultWidgetLabel.h"

#include "Flox/ValueWidget/StringDefaultWidget.h"

namespace flox
{

StringDefaultWidgetLabel::StringDefaultWidgetLabel (StringDefaultWidget& owner)
    : juce::Label ("StringDefaultWidgetLabel", {}),
      widget (owner),
      defaultLabel (owner.defaultLabel)
{
}

StringDefaultWidgetLabel::~StringDefaultWidgetLabel() = default;

void StringDefaultWidgetLabel::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() && ! isBeingEdited())
    {
        if (auto* target = widget.getTypedTarget())
            showPopupMenu (createDefaultMenu (target, &widget), &widget, event.getScreenX(), event.getScreenY());

        return;
    }

    juce::Label::mouseUp (event);
}

void StringDefaultWidgetLabel::textWasChanged()
{
    showingDefaultLabel = false;
    widget.defaultSizeChanged();
}

void StringDefaultWidgetLabel::editorShown (juce::TextEditor* editor)
{
    juce::Label::editorShown (editor);

    if (editor != nullptr)
    {
        const juce::Font font ((float) widget.fontSize.getValue(), juce::Font::plain);
        editor->setFont (font);
        editor->applyFontToAllText (font);
        editor->setTextToShowWhenEmpty (defaultLabel.getValue(), findColour (juce::Label::textColourId).withAlpha (0.5f));

        if (showingDefaultLabel && editor->getText() != defaultLabel.getValue())
            editor->setText (defaultLabel.getValue(), false);
    }

    // The widget may take no clicks at all (a row's label that only a rename opens): the editor
    // inside it needs them while it is open.
    if (! interceptionSaved)
    {
        widget.getInterceptsMouseClicks (savedInterceptsClicks, savedChildrenInterceptClicks);
        interceptionSaved = true;
    }

    widget.setInterceptsMouseClicks (false, true);
}

void StringDefaultWidgetLabel::editorAboutToBeHidden (juce::TextEditor* editor)
{
    juce::Component::SafePointer<StringDefaultWidgetLabel> self (this);
    juce::Label::editorAboutToBeHidden (editor);

    if (self == nullptr)
        return;

    // The JUCE label takes a changed editor text into its own (clearing the default-label state)
    // before it hides the editor on Return and on a loss of focus; an editor that still holds the
    // shown default label was not edited, and its text is not a value.
    if (editor != nullptr)
    {
        const bool defaultLabelUnchanged = showingDefaultLabel && editor->getText() == getText();
        widget.commit (defaultLabelUnchanged ? juce::String() : editor->getText());

        if (self == nullptr)
            return;
    }

    if (interceptionSaved)
    {
        interceptionSaved = false;
        widget.setInterceptsMouseClicks (savedInterceptsClicks, savedChildrenInterceptClicks);
    }
}

} // namespace flox
