#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace palvo
{

//==============================================================================
/**
    A monotonic millisecond clock that reads as juce::Time::getMillisecondCounterHiRes() (the clock
    of the frame time) to within a few microseconds, at a fraction of its cost where the processor
    has a cheap, steady tick counter: the input threads of control devices stamp every event with it.

    The clock extends an anchor (a reading of the reference clock and the tick count at that moment)
    by the ticks counted since, at a rate measured against the reference over the first
    calibrationMilliseconds and again at each new anchor. An anchor lasts ten times the span its
    rate was measured over, at most anchorMilliseconds, so the periods grow tenfold from the
    calibration on. Until it is calibrated, when the counter goes back, and while another thread
    takes a new anchor, a reading is the reference's own. A new anchor moves the readings by the
    drift of one period (microseconds), which may be backwards.

    Any thread; readings take no lock (a new anchor takes one, with try-lock, once a period).
*/
class EventClock
{
public:
    /** The tick counter: any steady count that goes up at a fixed rate. */
    using Counter = juce::int64 (*)();
    /** The reference clock, in milliseconds. */
    using Reference = double (*)();

    /** A clock of counter against reference; without counter, every reading is the reference's. */
    EventClock (Counter counter, Reference reference, double calibrationMilliseconds = 50.0, double anchorMilliseconds = 1000.0);

    /** The time now, in milliseconds of the reference clock. */
    double getMilliseconds() noexcept;

    /** Whether readings are extended from an anchor (false before calibration and without counter). */
    bool isCalibrated() const noexcept              { return msPerTick.load (std::memory_order_relaxed) > 0.0; }

    /** The process's clock: the processor's time-stamp counter against JUCE's high-resolution
        counter where the counter is invariant and reading it costs less than the reference; else
        the reference alone. */
    static EventClock& getShared();

private:
    Counter counter;
    Reference reference;
    double calibrationMilliseconds, anchorMilliseconds;

    // The published anchor, written under a sequence count (odd while being written).
    std::atomic<juce::uint32> sequence { 0 };
    std::atomic<juce::int64> anchorTicks { 0 }, anchorSpan { 0 };
    std::atomic<double> anchorMs { 0.0 }, msPerTick { 0.0 };

    // The start of the current measurement of the rate; only under anchorLock.
    std::mutex anchorLock;
    bool measuring = false;
    juce::int64 measureTicks = 0, measureWindow = 0;   // the count at the start, within ± measureWindow / 2
    double measureMs = 0.0;

    double readAndReanchor() noexcept;
};

} // namespace palvo
