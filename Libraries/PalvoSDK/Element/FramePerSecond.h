#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

class IntervalStatistics;

//==============================================================================
/** The frames per second the engine that object belongs to is asked for: its configuration's
    requestedFrameRate, p / q in single precision (0 when q is 0); 50 for a null object or one that
    reaches no engine configuration. */
double getRequestedFrameRate (const zek::Object* object);

//==============================================================================
/**
    A rate in frames per second: a positive real number (0 by default) that prints as its frame
    duration and its rate, "20.00 ms / 50". The engine's frame information and its server's
    announcement hold one. Used by one thread at a time, like every object.

    Assigned to a value whose class is exactly Percentage, a rate becomes a load figure against the
    engine's requested rate: 1 at 0 fps, 0.5 at the requested rate, 0 from twice that rate upward.
    Any other target (a class derived from Percentage too) takes the plain number assignment.
*/
class FramePerSecond : public zek::PositiveReal
{
public:
    FramePerSecond() = default;
    explicit FramePerSecond (double initialValue) : zek::PositiveReal (initialValue) {}

    /** The frame duration 1000 / rate in milliseconds with two decimals (0.00 at 0 fps), " ms / ",
        then the rate to the nearest whole number. */
    juce::String toString() const override;

    /** True for a target of exactly the class Percentage; else as any number. */
    bool isConvertibleTo (zek::Object& target) override;
    /** Exactly a Percentage: clamp (1 - clamp (fps / (2 * requested rate))), notified, where the
        requested rate is getRequestedFrameRate (&target). Anything else: as any number. */
    bool assignTo (zek::Object& target) const override;
};

/** The meta-class "FramePerSecond" (base "PositiveReal", unit "fps"). */
class FramePerSecondClass : public zek::CppClassOf<FramePerSecond, FramePerSecondClass>
{
public:
    FramePerSecondClass();
};

//==============================================================================
/**
    The figures of a stream of events (a device's control messages, a video input's frames): how
    many arrived (count), at what rate (rate, 1 / the mean of the latest intervals) and how steadily
    (variance of those intervals, in the squared unit of the statistics' times). Used by one thread
    at a time.
*/
class CountAndRate : public zek::Object
{
public:
    CountAndRate();

    zek::PositiveInteger count;
    FramePerSecond rate;
    zek::Real variance;

    /** Takes the three figures from statistics, each set with a change notice: count the number of
        events (limited to 32 bits), rate 1 / |mean interval| (0 without intervals or when their mean
        is 0), variance the mean of the squared intervals less the squared mean. */
    void update (const IntervalStatistics& statistics);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CountAndRate" (base "Object"): count (PositiveInteger), rate (FramePerSecond),
    variance (Real). */
class CountAndRateClass : public zek::CppClassOf<CountAndRate, CountAndRateClass>
{
public:
    CountAndRateClass();
};

} // namespace palvo
