/*
 * A label that uses its own caption as the value it displays, which lets the inherited
 * label-string code do the drawing.
 */
#include "Flox/Static/LabelWidget.h"

namespace flox
{

LabelWidget::LabelWidget() = default;

LabelWidget::LabelWidget (const juce::String& text)
{
    caption.setValue (text);
}

LabelWidget::LabelWidget (const juce::String& text, juce::Colour colour)
{
    textColor.setColour (colour);
    caption.setValue (text);
}

LabelWidget::LabelWidget (const juce::String& text, int size, juce::int64 newJustification)
{
    fontSize.setValue (size);
    caption.setValue (text);
    justification.setValue (newJustification);
}

bool LabelWidget::usesCaption()
{
    return true;
}

void LabelWidget::initializeContent()
{
    // The target is set before the base builds its content, so that the base already finds the
    // caption attached.
    setTarget (&caption, true);
    LabelStringWidget::initializeContent();
}

juce::String LabelWidget::getLabelText()
{
    return caption.getValue();
}

void LabelWidget::paint (juce::Graphics& g)
{
    // The constructors do not attach the caption, so a paint that comes before initializeContent
    // also passes through here.
    if (getTarget() == nullptr)
        setTarget (&caption, true);

    LabelStringWidget::paint (g);
}

} // namespace flox
