#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    Steps its integer target by getOffset(), with change notification and without a transaction.

    A BoundedPositiveInteger cycles: with a bound N above 0 the new value is wrapped into 0 .. N - 1
    (N counted at most 2^31, the values an integer holds), and the command is enabled while the bound
    is above 0. Any other integer is enabled while the stepped value stays inside its declared
    minimum and maximum and the 32-bit range; run anyway, the step stops at the 32-bit limits. No
    target: disabled. Message thread only.
*/
class OffsetIntegerCommand : public Command<zek::Integer>
{
public:
    OffsetIntegerCommand() = default;
    /** Aims at target and observes it at once (subclasses then compute enabled). */
    explicit OffsetIntegerCommand (zek::Integer* target);

    /** The step added on each run. */
    virtual juce::int32 getOffset() = 0;

    void updateState() override;
    void targetChanged() override   { updateState(); }

protected:
    void execute (zek::ExecutionContext& context) override;

    /** prefix + " " + the target's name with a target, else the default caption. */
    juce::String getCaptionStartingWith (const juce::String& prefix);
};

/** "Increment " + the target's name: steps up by 1. */
class IncrementIntegerCommand : public OffsetIntegerCommand
{
public:
    IncrementIntegerCommand() = default;
    /** Aims at target, observes it and computes enabled. */
    explicit IncrementIntegerCommand (zek::Integer* target) : OffsetIntegerCommand (target) { updateState(); }

    juce::int32 getOffset() override        { return 1; }
    juce::String getCaption() override      { return getCaptionStartingWith ("Increment"); }
};

/** "Decrement " + the target's name: steps down by 1. */
class DecrementIntegerCommand : public OffsetIntegerCommand
{
public:
    DecrementIntegerCommand() = default;
    /** Aims at target, observes it and computes enabled. */
    explicit DecrementIntegerCommand (zek::Integer* target) : OffsetIntegerCommand (target) { updateState(); }

    juce::int32 getOffset() override        { return -1; }
    juce::String getCaption() override      { return getCaptionStartingWith ("Decrement"); }
};

//==============================================================================
/** The meta-class "OffsetIntegerCommand": abstract, base "Command(Integer)". */
class OffsetIntegerCommandClass : public zek::CppClassOf<OffsetIntegerCommand, OffsetIntegerCommandClass>
{
public:
    OffsetIntegerCommandClass() : CppClassOf ({ "Command(Integer)", true }) {}
};

/** The meta-class "IncrementIntegerCommand": base "OffsetIntegerCommand". */
class IncrementIntegerCommandClass : public zek::CppClassOf<IncrementIntegerCommand, IncrementIntegerCommandClass>
{
public:
    IncrementIntegerCommandClass() : CppClassOf ({ "OffsetIntegerCommand" }) {}
};

/** The meta-class "DecrementIntegerCommand": base "OffsetIntegerCommand". */
class DecrementIntegerCommandClass : public zek::CppClassOf<DecrementIntegerCommand, DecrementIntegerCommandClass>
{
public:
    DecrementIntegerCommandClass() : CppClassOf ({ "OffsetIntegerCommand" }) {}
};

} // namespace flox
