#pragma once

#include <juce_core/juce_core.h>
#include <deque>

namespace palvo
{

//==============================================================================
/**
    A first-in first-out window of doubles with a capacity and a running sum. Adding a value first
    drops the oldest values while the window holds capacity values or more, then appends it; a
    capacity of 0 keeps the window empty. Used by one thread at a time.
*/
class SlidingSum
{
public:
    explicit SlidingSum (int capacity = 100);

    void add (double value);
    /** Empties the window; the sum becomes 0. */
    void clear();
    /** A new capacity (below 0 counts as 0); the oldest values beyond it are dropped at once. */
    void setCapacity (int newCapacity);

    int getCapacity() const noexcept                { return capacity; }
    int getNumValues() const noexcept               { return (int) values.size(); }
    bool isEmpty() const noexcept                   { return values.empty(); }
    double getSum() const noexcept                  { return sum; }
    /** sum / number of values; 0 when empty. */
    double getMean() const noexcept                 { return values.empty() ? 0.0 : sum / (double) values.size(); }
    const std::deque<double>& getValues() const noexcept    { return values; }

private:
    int capacity;
    std::deque<double> values;
    double sum = 0.0;
    int dropsSinceResum = 0;

    void dropOldest();
};

//==============================================================================
/**
    Statistics of the intervals between samples (events, frames, messages): a window of intervals
    and a window of their squares (capacity 100 each at construction), a count of samples and the
    time of the last sample, in seconds. Adding a sample at t stores t − last (never below 0) when a
    last sample exists, else 0. Copies carry everything, capacities included. Used by one thread at
    a time (or under its owner's lock).
*/
class IntervalStatistics
{
public:
    static constexpr int defaultCapacity = 100;

    IntervalStatistics();

    /** Notes a sample at time t (seconds): the interval to the last one and its square go into the
        windows, the count grows by one and t becomes the last sample. */
    void addSample (double t);
    /** Empties both windows and forgets the last sample; the count stays. */
    void reset();
    /** reset, and the count back to 0. */
    void fullReset();
    /** The capacity of both windows. */
    void setCapacity (int newCapacity);

    /** The interval the next sample at t would add: t − last (never below 0), 0 without a last one. */
    double getIntervalTo (double t) const noexcept;

    juce::uint64 getCount() const noexcept                  { return count; }
    bool hasLastSample() const noexcept                     { return hasLast; }
    /** The time of the last sample in seconds; 0 when none. */
    double getLastSampleTime() const noexcept               { return hasLast ? lastTime : 0.0; }
    const SlidingSum& getIntervals() const noexcept         { return intervals; }
    const SlidingSum& getSquaredIntervals() const noexcept  { return squaredIntervals; }

private:
    SlidingSum intervals, squaredIntervals;
    juce::uint64 count = 0;
    double lastTime = 0.0;
    bool hasLast = false;
};

} // namespace palvo
