#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"
#include "Zek/Atomic/Angle.h"

namespace flox
{

//==============================================================================
/**
    The degrees field of an angle editor: an editable and draggable label, with the unit "deg", that
    shows and edits the target's degrees within its current turn and keeps its whole turns.

    Typed text is evaluated as arithmetic; values of a full turn or more are reduced to the degrees
    within it, keeping their sign ("450" gives 90). Drags move by 0.1 degree per pixel (times the
    modifier factor), rounded to 0.001. A drag or a typed value becomes one undoable step named
    "Set <parent> <name> to <the new angle's text>".

    Message thread only.
*/
class AngleDegreeWidget : public EditableAndDraggableWidget<zek::Angle, AngleDegreeWidget>
{
public:
    AngleDegreeWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit AngleDegreeWidget (zek::Angle* target);
    ~AngleDegreeWidget() override;

    //==============================================================================
    // What the label asks of its widget.

    /** The target's degrees within the turn; 0 without a target. */
    double getDisplayedValue();
    double getDragIncrement() const     { return 0.1; }
    double getStep() const              { return 0.001; }
    /** "0" within 1e-6 of 0 or beyond ±359.999 (a whole turn once rounded), else x with 3 decimals. */
    juce::String formatValue (double degrees) const;
    /** The arithmetic value of text, reduced below a full turn (keeping the sign); an unreadable text
        is reported as an error to the current execution context and reads as 0. */
    double parseValue (const juce::String& text) const;
    /** The target's turns with degrees (reduced below a full turn), without undo step. */
    void applyValue (double degrees);
    /** As applyValue, as one undoable step from startValue (the target's copy from the press). */
    void commitValue (double degrees, zek::Object* startValue);
    bool showsTriangles() const         { return true; }
    juce::TextEditor* createTextEditor() { return nullptr; }

    //==============================================================================
    /** The decimal value of typed text after arithmetic evaluation; an expression the evaluator
        refuses is reported as an error to the current execution context and reads as 0. */
    static double evaluateTypedNumber (const juce::String& text);

    //==============================================================================
    /** Always a label (digits, "-", ".", "+", "*" and "/"; 32 characters, unit "deg", left and centred). */
    Label* createComponent() override;
    /** Enables the component and shows the degrees again (the unit stays). */
    void targetChanged() override;

private:
    /** Sets angle to the target's whole turns and degrees (reduced below a full turn). */
    void makeAngle (double degrees, zek::Angle& angle);
};

/** The meta-class "AngleDegreeWidget": base "ValueWidget(Angle)", concrete, no variables. */
class AngleDegreeWidgetClass : public zek::CppClassOf<AngleDegreeWidget, AngleDegreeWidgetClass>
{
public:
    AngleDegreeWidgetClass() : CppClassOf ({ "ValueWidget(Angle)", false }) {}
};

} // namespace flox
