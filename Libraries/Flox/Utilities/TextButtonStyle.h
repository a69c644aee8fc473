#pragma once

#include "Flox/Utilities/ButtonStyle.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Core/View.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/** A button style that shows a text: its margin, font size, justification and, when enabled, its
    own text colour. The text itself is the button's, not a variable of the style. */
class TextButtonStyle : public ButtonStyle,
                        public zek::View
{
public:
    explicit TextButtonStyle (const juce::String& text = {}, juce::int64 justification = zek::Justification::middleCenter,
                              int fontSize = 12, int margin = 8);

    zek::StrictlyPositiveInteger margin;
    zek::StrictlyPositiveInteger fontSize;
    zek::Justification justification;
    zek::ObjectOption textColor;

    /** The button's caption when set; else the display name of the target of a value-widget button;
        else the button's name; empty without a button. */
    juce::String getText();

    bool hasDefaultContent() override;
    void setContent (const juce::String& content) override;
    void paintContent (juce::Graphics& g, int state, bool dimmed) override;
};

/** The meta-class "TextButtonStyle": margin (default 8), fontSize (default 12), justification and
    textColor (Option(ColorWithAlpha)) after those of ButtonStyle. */
class TextButtonStyleClass : public zek::CppClassOf<TextButtonStyle, TextButtonStyleClass>
{
public:
    TextButtonStyleClass();
};

} // namespace flox
