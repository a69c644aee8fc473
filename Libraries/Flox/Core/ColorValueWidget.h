#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Standard/Color.h"

namespace flox
{

/**
    The base of the colour editors. Its targets are exactly Color and ColorWithAlpha; a target of any
    other class counts as no target.

    A colour edit runs beginLiveEdit() when the user starts choosing, setColour (c, false) for every
    intermediate colour (applied without history) and setColour (c, true) for the chosen one: the
    history then holds one change, from the colour before beginLiveEdit() to the chosen one.
*/
class ColorValueWidget : public ValueWidget<zek::Color>
{
public:
    ColorValueWidget() = default;
    /** Releases a start value still held. */
    ~ColorValueWidget() override;

    /** cls is Color or ColorWithAlpha (not a class derived from them). */
    bool hasTargetClass (zek::Class* cls) override;
    /** The target resolves and derives from Color. */
    bool hasTarget() override;

    /** Keeps a detached copy of the target's value as the start of an edit (releasing an earlier one).
        Nothing without a target. */
    void beginLiveEdit();
    /** final: assigns the colour (with its alpha) as one undoable change from the start value,
        described "Set <target> to <argb in lower-case hex>", then forgets the start value; not final:
        applied without history. Nothing without a target. */
    void setColour (juce::Colour colour, bool final);

    /** Whether an edit is in progress (a start value is held). */
    bool isEditing() const noexcept     { return startValue != nullptr; }

private:
    zek::Object* startValue = nullptr;
    // The target the start value was taken from: a start value never goes to another target.
    zek::Object* startValueTarget = nullptr;

    void releaseStartValue();
};

/** The meta-class "ColorValueWidget": abstract, base "ValueWidget(Color)". */
class ColorValueWidgetClass : public zek::CppClassOf<ColorValueWidget, ColorValueWidgetClass>
{
public:
    ColorValueWidgetClass() : CppClassOf ({ "ValueWidget(Color)", true }) {}
};

} // namespace flox
