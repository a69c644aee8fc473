#pragma once

#include "Flox/ValueWidget/LabelStringWidget.h"

namespace flox
{

//==============================================================================
/**
    The static text label: a label-string widget whose text is its own caption. Its value-widget part
    is attached to the caption, so a change of the caption repaints it; a label shows its caption
    itself, and an enclosing layout adds none of its own.
*/
class LabelWidget : public LabelStringWidget
{
public:
    /** An empty label. */
    LabelWidget();
    /** caption := text. */
    explicit LabelWidget (const juce::String& text);
    /** textColor := colour, then caption := text. */
    LabelWidget (const juce::String& text, juce::Colour colour);
    /** fontSize := size, caption := text, justification := value (a zek::Justification element). */
    LabelWidget (const juce::String& text, int fontSize, juce::int64 justification);

    /** True: the label shows its caption. */
    bool usesCaption() override;
    /** Attaches to the own caption, then the label-string content. */
    void initializeContent() override;
    /** A copy of the caption. */
    juce::String getLabelText() override;
    /** Re-attaches to the own caption when the target was lost, then paints the text. */
    void paint (juce::Graphics& g) override;
};

/** The meta-class "LabelWidget": creatable, base "LabelStringWidget", no variable of its own. */
class LabelWidgetClass : public zek::CppClassOf<LabelWidget, LabelWidgetClass>
{
public:
    LabelWidgetClass() : CppClassOf ({ "LabelStringWidget", false }) {}
};

} // namespace flox
