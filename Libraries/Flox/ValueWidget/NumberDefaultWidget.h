#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Number.h"

namespace flox
{

//==============================================================================
/**
    The default editor of every numeric value: one editable and draggable label showing the value
    and its unit. Drags, typed arithmetic and resets follow EditableAndDraggableLabel; every value
    applied goes through the target's constrain().

    Shown text: with precision above 0 the value with that many decimals, else the target's own text;
    a text with a "." loses trailing zeros (never significant digits) while it does not fit the
    width (less 16 pixels for the triangles) in a plain 12-pixel font. The text is red (255, 154,
    124) while the value differs from its default and the declaration or class asks for it
    ("displayInRedIfDifferentFromDefaultValue"); the in-place editor never is. With
    displayCompletionInBackground and a bounded target, a faint bar behind the text shows the value's
    position in its range.

    Variables, after those of ObjectValueWidget: displayTriangles (true), displayCompletionInBackground
    (false), multiplicationFactor (1: multiplies the drag speed of targets with a range) and precision
    (0). Without a target of class Number it shows nothing and its value operations give 0 or do
    nothing. Message thread only.
*/
class NumberDefaultWidget : public EditableAndDraggableWidget<zek::Number, NumberDefaultWidget>
{
public:
    NumberDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit NumberDefaultWidget (zek::Number* target);
    ~NumberDefaultWidget() override;

    /** The label of a number widget: named "label", with the characters, length and unit of the
        target's class. */
    class NumberLabel : public EditableAndDraggableLabel<NumberDefaultWidget>
    {
    public:
        NumberLabel (zek::Number& target, NumberDefaultWidget& owner);
    };

    zek::Boolean displayTriangles;
    zek::Boolean displayCompletionInBackground;
    zek::StrictlyPositiveInteger multiplicationFactor;
    zek::PositiveInteger precision;

    //==============================================================================
    // The operations the label calls.

    /** The target's value; 0 without a target. */
    double getDisplayedValue();
    /** The target's drag increment (a thousandth of a bounded real's range, 1 for integers) times
        multiplicationFactor. */
    double getDragIncrement();
    /** The target's step (0 for reals, 1 for integers); 0 without a target. */
    double getStep();
    /** The shown text of value, without unit (see the class comment); empty without a target. */
    juce::String formatValue (double value);
    /** The value of a typed text: evaluated as arithmetic, a percentage divided by 100, else read by
        the target's class with the target's declaration; always constrained. 0 without a target. */
    double parseValue (const juce::String& text);
    /** Sets the target to constrain (value) without recording a step. */
    void applyValue (double value);
    /** Sets the target to constrain (value) as one undoable step "Set <name> to <text>", from
        startValue (the copy taken at the press) when given. */
    void commitValue (double value, zek::Object* startValue);
    /** displayTriangles. */
    bool showsTriangles();
    /** Null: the label's own editor. */
    juce::TextEditor* createTextEditor()    { return nullptr; }

    /** The text colour of a value that differs from its default. */
    static juce::Colour getNonDefaultColour()   { return juce::Colour (255, 154, 124); }
    /** The height of the font that width fitting measures in. */
    static constexpr float fittingFontHeight = 12.0f;

    //==============================================================================
    /** A NumberLabel with a Number target, else nothing. */
    Label* createComponent() override;
    /** The label's content, then the colours. */
    void initializeContent() override;
    /** The label's text and colours from the target. */
    void targetChanged() override;
    /** The label covers the widget and its text is fitted to the new width. */
    void resized() override;
    /** The completion bar, then the background. */
    void paint (juce::Graphics& g) override;
    /** The two display switches repaint. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A new look (a skin applied) gives the label its colours again. */
    void lookAndFeelChanged() override;

private:
    void updateColours();
    void updateLabelText();
};

/** The meta-class "NumberDefaultWidget": base "ValueWidget(Number)", concrete; displayTriangles,
    displayCompletionInBackground, multiplicationFactor, precision. */
class NumberDefaultWidgetClass : public zek::CppClassOf<NumberDefaultWidget, NumberDefaultWidgetClass>
{
public:
    NumberDefaultWidgetClass();
};

//==============================================================================
/** The number widget under the names the look-and-feel picks for the bounded angle classes, which
    are edited as plain numbers. */
class PositiveAngleDefaultWidget : public NumberDefaultWidget      { public: using NumberDefaultWidget::NumberDefaultWidget; };
class SignedAngleDefaultWidget : public NumberDefaultWidget        { public: using NumberDefaultWidget::NumberDefaultWidget; };
class SingleTurnAngleDefaultWidget : public NumberDefaultWidget    { public: using NumberDefaultWidget::NumberDefaultWidget; };

/** The meta-class "PositiveAngleDefaultWidget": base "NumberDefaultWidget", target "Angle". */
class PositiveAngleDefaultWidgetClass : public zek::CppClassOf<PositiveAngleDefaultWidget, PositiveAngleDefaultWidgetClass>
{
public:
    PositiveAngleDefaultWidgetClass();
};

/** The meta-class "SignedAngleDefaultWidget": base "NumberDefaultWidget", target "Angle". */
class SignedAngleDefaultWidgetClass : public zek::CppClassOf<SignedAngleDefaultWidget, SignedAngleDefaultWidgetClass>
{
public:
    SignedAngleDefaultWidgetClass();
};

/** The meta-class "SingleTurnAngleDefaultWidget": base "NumberDefaultWidget", target "Angle". */
class SingleTurnAngleDefaultWidgetClass : public zek::CppClassOf<SingleTurnAngleDefaultWidget, SingleTurnAngleDefaultWidgetClass>
{
public:
    SingleTurnAngleDefaultWidgetClass();
};

} // namespace flox
