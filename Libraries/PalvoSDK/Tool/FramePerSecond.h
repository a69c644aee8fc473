#pragma once

#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    A rate in frames per second: a positive real number (0 by default) that prints as its frame
    duration and its rate, "20.00 ms / 50". The engine's frame information and its server's
    announcement hold one. Used by one thread at a time, like every object.
*/
class FramePerSecond : public zek::PositiveReal
{
public:
    FramePerSecond() = default;
    explicit FramePerSecond (double initialValue) : zek::PositiveReal (initialValue) {}

    /** The frame duration 1000 / rate in milliseconds with two decimals (0.00 at 0 fps), " ms / ",
        then the rate to the nearest whole number. */
    juce::String toString() const override;
};

/** The meta-class "FramePerSecond" (base "PositiveReal", unit "fps"). */
class FramePerSecondClass : public zek::CppClassOf<FramePerSecond, FramePerSecondClass>
{
public:
    FramePerSecondClass();
};

} // namespace palvo
