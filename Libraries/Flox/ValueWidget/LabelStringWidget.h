#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A widget that draws a text value: for a String target the target's text; without a target its
    caption, or "<unattached>" when the caption is empty. Subclasses choose another text with getText().

    Variables: fontSize (0: the look-and-feel's default height), justification (bottomLeft),
    textRotation (an angle about the widget's centre), textColor (white at alpha 0.5), draggable,
    wordWrap (several lines when true, one shrunk line otherwise) and usesTargetFriendlyName (true: a
    target that is not a text shows its name rather than its value text).
*/
class LabelStringWidget : public ObjectValueWidget
{
public:
    LabelStringWidget();

    zek::PositiveInteger fontSize;
    zek::Justification justification;
    zek::Angle textRotation;
    zek::ColorWithAlpha textColor;
    zek::Boolean draggable;
    zek::Boolean wordWrap;
    zek::Boolean usesTargetFriendlyName;

    /** The text to draw (see the class comment). */
    virtual juce::String getText();

    /** The text in the font, colour, justification and rotation of the variables, over the
        background. */
    void paint (juce::Graphics& g) override;
    /** The text's own size: its width in the widget's font + 5 by 1.5 times the font's height (0 x 0
        for an empty text), width and height swapped when the text is turned on its side. */
    void computeDefaultSize (int& width, int& height) override;
    /** Repaints. */
    void targetChanged() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** With draggable, drags the widget out of the drag source above it. */
    void mouseDrag (const juce::MouseEvent& event) override;

    /** The font of fontSize (the default height when 0). */
    juce::Font getFont() const;

    /** The height a fontSize of 0 stands for. */
    static constexpr float defaultFontHeight = 14.0f;
};

/** The meta-class "LabelStringWidget": creatable, base "ObjectValueWidget". */
class LabelStringWidgetClass : public zek::CppClassOf<LabelStringWidget, LabelStringWidgetClass>
{
public:
    LabelStringWidgetClass();
};

} // namespace flox
