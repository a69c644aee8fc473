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
    A read-only display of one text taken from its target: a String's text, an enumeration's element
    name, else the target's name or its value text; without a target its caption, or "<unattached>"
    when the caption is empty. Subclasses choose another text with getLabelText(). It works without
    a target (class attribute "handlesNullTarget").

    Variables, with the values a widget made through its class starts from and, in brackets, those
    this constructor gives (static labels are made by code): fontSize (12), justification
    (bottomLeft [middleLeft: left, vertically centred]), textRotation (an angle about the widget's
    centre, 0), textColor (white at alpha 0.5 [0.7]), draggable (false: the component then lets
    mouse clicks through to what lies under it), wordWrap (several lines when true, one line
    otherwise) and usesTargetFriendlyName (true [false]: a target that is neither a text nor an
    enumeration shows its name rather than its value text).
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
    virtual juce::String getLabelText();
    /** The same as getLabelText(). */
    juce::String getText()      { return getLabelText(); }

    /** The text in the font, colour, justification and rotation of the variables, over the
        background. */
    void paint (juce::Graphics& g) override;
    /** The text's own size: its width in the widget's font + 5 by fontSize * 1.5 (truncated; 0 x 0
        for an empty text). Width and height are swapped when the text stands on its side: the
        rotation, taken to the nearest quarter turn, is a quarter either way (90, 270 and -90
        degrees swap; 0, 180 and -180 degrees do not). */
    void computeDefaultSize (int& width, int& height) override;
    /** The component takes mouse clicks for itself (never for its children) only when draggable;
        a later change of draggable takes effect at the next initialization. */
    void initializeContent() override;
    /** Repaints, asks the parent to lay out again, then the attachable's update. */
    void updateTarget() override;
    /** Repaints and asks the parent to lay out again. */
    void targetChanged() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** With draggable and without the right button, drags the widget out of the drag source above it. */
    void mouseDrag (const juce::MouseEvent& event) override;

    /** A plain font of height fontSize. */
    juce::Font getFont() const;

private:
    /** The parent widget's component lays its children out again (its resized()). */
    void askParentToLayOut();
};

/** The meta-class "LabelStringWidget": creatable, base "ObjectValueWidget", class attribute
    "handlesNullTarget" true. */
class LabelStringWidgetClass : public zek::CppClassOf<LabelStringWidget, LabelStringWidgetClass>
{
public:
    LabelStringWidgetClass();
};

} // namespace flox
