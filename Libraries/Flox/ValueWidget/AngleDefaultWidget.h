#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Zek/Atomic/Angle.h"

namespace flox
{

//==============================================================================
/**
    The default editor of an angle that may span several turns: two draggable fields side by side
    in a horizontal stack (margin 2), the degrees within the current turn (AngleDegreeWidget) on the
    left and the whole turns (AngleTurnWidget) on the right, both attached to the target, so that a
    change through one reaches the other through the target's notification.

    The fields are made anew at every initialization and target update. Without an angle target the
    stack shows "<bad target>". A widget 70 pixels wide or narrower shows only the degrees; a wider
    one gives the turns the 30 pixels at its right and the degrees all but the pixel before them.

    Angles with a range (PositiveAngle, SignedAngle, SingleTurnAngle) have editors of their own.
    Message thread only.
*/
class AngleDefaultWidget : public StackBasedValueWidget<zek::Angle>
{
public:
    AngleDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit AngleDefaultWidget (zek::Angle* target);
    ~AngleDefaultWidget() override;

    /** Widths at or below which the turns field is hidden, and the turns field's width. */
    static constexpr int narrowestWidthWithoutTurns = 70;
    static constexpr int turnsFieldWidth = 30;

    /** Adds the degrees field, then the turns field, both attached to target. */
    void fillStack (zek::Angle& target) override;

    /** The stack over the whole widget, then the two fields placed as the class comment says. */
    void resized() override;
    /** The template's passing on, then the fields placed again: the stack places them by its own
        rules whenever a child's default size changes. */
    void childDefaultSizeChangedCallback (Widget& child) override;

private:
    /** Shows or hides the turns field for the current width and gives both fields their cells. */
    void placeFields();
};

/** The meta-class "AngleDefaultWidget": base "ValueWidget(Angle)", concrete, no variables. */
class AngleDefaultWidgetClass : public zek::CppClassOf<AngleDefaultWidget, AngleDefaultWidgetClass>
{
public:
    AngleDefaultWidgetClass() : CppClassOf ({ "ValueWidget(Angle)", false }) {}
};

} // namespace flox
