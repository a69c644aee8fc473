#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"
#include "Zek/Atomic/Angle.h"

namespace flox
{

//==============================================================================
/**
    The turns field of an angle editor: an editable and draggable label, without unit, that shows
    and edits the target's whole turns and keeps its degrees within the turn.

    Only digits and "-" can be typed; the text is evaluated as arithmetic and truncated toward zero
    to whole turns. Drags move by half a turn per pixel (times the modifier factor), rounded half
    away from zero to whole turns, so one pixel already moves one turn. A drag or a typed value
    becomes one undoable step named "Set <parent> <name> to <the new angle in turns and degrees>".

    Message thread only.
*/
class AngleTurnWidget : public EditableAndDraggableWidget<zek::Angle, AngleTurnWidget>
{
public:
    AngleTurnWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit AngleTurnWidget (zek::Angle* target);
    ~AngleTurnWidget() override;

    //==============================================================================
    // What the label asks of its widget.

    /** The target's whole turns; 0 without a target. */
    double getDisplayedValue();
    double getDragIncrement() const     { return 0.5; }
    double getStep() const              { return 1.0; }
    /** The turns truncated toward zero, as decimal text. */
    juce::String formatValue (double turns) const;
    /** The arithmetic value of text (see AngleDegreeWidget::evaluateTypedNumber). */
    double parseValue (const juce::String& text) const;
    /** The target with its turns set to turns truncated toward zero, without undo step. */
    void applyValue (double turns);
    /** As applyValue, as one undoable step from startValue (the target's copy from the press). */
    void commitValue (double turns, zek::Object* startValue);
    bool showsTriangles() const         { return true; }
    juce::TextEditor* createTextEditor() { return nullptr; }

    /** turns truncated toward zero and held to the range of int (NaN gives 0). */
    static int toWholeTurns (double turns) noexcept;

    //==============================================================================
    /** Always a label ("0123456789-", 10 characters, no unit, left and centred). */
    Label* createComponent() override;
    /** Enables the component and shows the turns again. */
    void targetChanged() override;

private:
    /** Sets angle to a copy of the target with its turns replaced. */
    void makeAngle (double turns, zek::Angle& angle);
};

/** The meta-class "AngleTurnWidget": base "ValueWidget(Angle)", concrete, no variables. */
class AngleTurnWidgetClass : public zek::CppClassOf<AngleTurnWidget, AngleTurnWidgetClass>
{
public:
    AngleTurnWidgetClass() : CppClassOf ({ "ValueWidget(Angle)", false }) {}
};

} // namespace flox
