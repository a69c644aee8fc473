#pragma once

#include "Flox/Utilities/ButtonStyle.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Core/View.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A button style that shows a text: its margin, font size, justification and, when enabled, its
    own text colour (white otherwise). The text itself is the button's (getText), not a variable of
    the style. Once initialized, the style watches the button's caption and repaints it when the
    caption changes.
*/
class TextButtonStyle : public ButtonStyle,
                        public zek::View
{
public:
    /** A non-empty text is handed to setContent: a style made before its button keeps it until it
        finds the button, which then takes it as its caption (when it has none yet). */
    explicit TextButtonStyle (const juce::String& text = {}, juce::int64 justification = zek::Justification::middleCenter,
                              int fontSize = 12, int margin = 8);
    ~TextButtonStyle() override;

    zek::StrictlyPositiveInteger margin;
    zek::StrictlyPositiveInteger fontSize;
    zek::Justification justification;
    zek::ObjectOption textColor;

    /** The button's caption when set; else the text given before the button was found; else the
        display name of the target of a value-widget button; else the button's name; empty without a
        button. */
    juce::String getText();

    //==============================================================================
    /** As every style does, then the button's component wants the keyboard focus, takes the text
        given before it was found as its caption when it has none, and its caption is watched. */
    void initialize() override;
    /** The text when it is wider than the button minus twice the margin, else empty. */
    juce::String getDefaultTooltip() override;
    /** The text's width plus twice the margin by the font size; 22 x 22 without text. */
    void getPreferredSize (int& width, int& height) override;
    /** The style has a button whose caption is empty. */
    bool hasDefaultContent() override;
    /** A non-empty text becomes the button's caption; without a button yet, it waits for it. */
    void setContent (const juce::String& content) override;
    /** The text in the style's font and colour: darker unless in state 0, translucent when dimmed. A
        text with line breaks is laid out over several lines. */
    void paintContent (juce::Graphics& g, int state, bool dimmed) override;

    /** The font size, margin and justification change the button's size and look. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The watched caption changed: the button is repainted. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

private:
    /** Text given while the style had no button, for the button it finds. */
    juce::String pendingText;
};

/** The meta-class "TextButtonStyle": margin (default 8), fontSize (default 12), justification and
    textColor (Option(ColorWithAlpha)) after those of ButtonStyle. */
class TextButtonStyleClass : public zek::CppClassOf<TextButtonStyle, TextButtonStyleClass>
{
public:
    TextButtonStyleClass();
};

} // namespace flox
