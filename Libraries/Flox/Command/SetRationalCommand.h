#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Standard/Rational.h"

namespace flox
{

//==============================================================================
/**
    Sets its rational target to a copy of value, in the transaction "Set <target, after its parent's
    name> to <p/q>". Its caption is its name, else value's text ("30000/1001"). It is ticked while the
    target's quotient equals value's, both computed in single precision (0 for a zero denominator),
    so that 2/4 ticks for 1/2.

    Variables, after those of ObjectCommand: value (Rational, editable). Message thread only.
*/
class SetRationalCommand : public Command<zek::Rational>
{
public:
    SetRationalCommand();
    /** value takes the class of target and numerator / denominator (not reduced). */
    SetRationalCommand (zek::Rational* target, juce::int32 numerator, juce::int32 denominator, const juce::String& name);

    juce::String getCaption() override;
    bool isTickable() override          { return true; }
    void updateState() override;
    void targetChanged() override       { updateState(); }

    zek::Rational value;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SetRationalCommand": base "Command(Rational)", variable value. */
class SetRationalCommandClass : public zek::CppClassOf<SetRationalCommand, SetRationalCommandClass>
{
public:
    SetRationalCommandClass();
};

} // namespace flox
