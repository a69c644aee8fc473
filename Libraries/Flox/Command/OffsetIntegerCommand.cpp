/*
 * Steps an integer by getOffset() and decides beforehand whether the step is possible.
 * updateState() sets enabled from the current value, and execute() works the sum out again when it
 * runs. Both treat a bounded integer apart: it wraps around, so only its bound matters, while any
 * other integer can be stopped by its range.
 */
#include "Flox/Command/OffsetIntegerCommand.h"

#include <limits>

namespace flox
{

namespace
{
    constexpr juce::int64 lowestStepInteger  = std::numeric_limits<juce::int32>::min();
    constexpr juce::int64 highestStepInteger = std::numeric_limits<juce::int32>::max();

    /** The number of values a bounded integer can take: its bound, at most what an int32 holds. */
    juce::int64 countOfBoundedValues (const zek::BoundedPositiveInteger& bounded)
    {
        // The bound is unsigned 64-bit, so it is cut to 2^31 before the cast; a wrapped result of
        // 0 .. count - 1 then fits an int32.
        return (juce::int64) juce::jmin (bounded.getBound(), (juce::uint64) highestStepInteger + 1);
    }
}

OffsetIntegerCommand::OffsetIntegerCommand (zek::Integer* initialTarget)
    : Command (initialTarget)
{
    // updateState() is left to the subclass constructors, as getOffset() is still pure virtual
    // while this one runs.
    synchronizeTarget();
}

juce::String OffsetIntegerCommand::getCaptionStartingWith (const juce::String& prefix)
{
    return hasTarget() ? prefix + " " + getTargetName (false) : ObjectCommand::getCaption();
}

void OffsetIntegerCommand::updateState()
{
    auto* integer = getTypedTarget();
    bool canStep = false;

    if (auto* bounded = dynamic_cast<zek::BoundedPositiveInteger*> (integer))
    {
        canStep = bounded->getBound() > 0;
    }
    else if (integer != nullptr)
    {
        // The sum is made in 64 bits, so 2147483647 + 1 gives 2147483648 and fails the range test
        // instead of overflowing.
        const auto stepped = (juce::int64) integer->getValue() + getOffset();
        canStep = stepped >= lowestStepInteger && stepped <= highestStepInteger
                   && integer->constrain ((double) stepped) == (double) stepped;
    }

    enabled.setValue (canStep, zek::Notify::yes);
}

void OffsetIntegerCommand::execute (zek::ExecutionContext&)
{
    auto* integer = getTypedTarget();

    if (integer == nullptr)
        return;

    const auto stepped = (juce::int64) integer->getValue() + getOffset();

    if (auto* bounded = dynamic_cast<zek::BoundedPositiveInteger*> (integer))
    {
        if (const auto count = countOfBoundedValues (*bounded); count > 0)
        {
            // The % operator keeps the sign of a negative sum, hence the added count: with count
            // 5, 0 - 1 gives -1, then 4, while 4 + 1 gives 0.
            bounded->setValue ((juce::int32) (((stepped % count) + count) % count), zek::Notify::yes);
            return;
        }
    }

    integer->setValue ((juce::int32) juce::jlimit (lowestStepInteger, highestStepInteger, stepped), zek::Notify::yes);
}

} // namespace flox
