#pragma once

#include <juce_core/juce_core.h>
#include <deque>
#include <limits>
#include <vector>

namespace zek { class Float32Buffer; }

/*  Small value types that measure how regular repeated events are: windows of samples with a
    running sum, the mean and deviation of a window pair, interval statistics of timestamps, a
    stopwatch that reports unusually long measurements, and a window of timestamps that gives a
    rate. Times are doubles in the caller's unit (milliseconds of the high-resolution counter for
    the stopwatch and the engine's rates). Each object is used by one thread at a time (or under its
    owner's lock); the mean and the deviation cost a constant time whatever the capacity. */

namespace palvo
{

//==============================================================================
/**
    A first-in first-out window of doubles with a capacity and a running sum. Pushing a value first
    drops the oldest values while the window holds capacity values or more, then appends it; a
    capacity of 0 keeps the window empty and its sum 0. The values sit in a ring that grows with
    them up to the capacity, so a window holds no more memory than its values need.
*/
class BoundedSumWindow
{
public:
    explicit BoundedSumWindow (size_t capacity = 100);

    /** Appends value, dropping the oldest first so that at most capacity values are held. */
    void push (double value);
    /** Empties the window; the sum becomes 0. */
    void clear();
    /** A new capacity; the oldest values beyond it are dropped at once. */
    void setCapacity (size_t newCapacity);

    size_t getCapacity() const noexcept                     { return capacity; }
    size_t getNumValues() const noexcept                    { return ring.size(); }
    bool isEmpty() const noexcept                           { return ring.empty(); }
    double getSum() const noexcept                          { return sum; }
    /** sum / number of values; 0 when empty. */
    double getMean() const noexcept                         { return ring.empty() ? 0.0 : sum / (double) ring.size(); }
    /** The values held, oldest first. */
    std::vector<double> getValues() const;
    /** The latest value pushed; 0 when empty. */
    double getNewest() const noexcept;

private:
    size_t capacity;
    std::vector<double> ring;       // oldest at `oldest`, newest just before it once full
    size_t oldest = 0;
    double sum = 0.0;
    size_t dropsSinceResum = 0;

    void putInOrder();
    void resumIfDue();
};

//==============================================================================
/** The mean of a window of samples and their standard deviation. */
struct MeanAndDeviation
{
    double mean = 0.0;
    double deviation = 0.0;
};

/** The mean of values (0 when empty) and the deviation sqrt (mean of squares - mean²), where squares
    holds the squares of the same samples; a variance up to the double-precision epsilon (2^-52),
    rounding errors below 0 included, gives a deviation of exactly 0. */
MeanAndDeviation getMeanAndDeviation (const BoundedSumWindow& values, const BoundedSumWindow& squares) noexcept;

//==============================================================================
/**
    Statistics of the intervals between timestamps (events, frames, messages): a window of
    intervals and a window of their squares, the number of timestamps and the latest one. Adding a
    timestamp t stores t - last (never below 0) when a timestamp came before, else 0. A timestamp of
    0 counts as one: the next interval is measured from it. Copies carry everything, capacities
    included.
*/
class IntervalStatistics
{
public:
    /** The capacity of the windows of a default-constructed statistics. */
    static constexpr size_t defaultCapacity = 100;

    /** Whether reset also forgets the number of timestamps. */
    enum class ResetCount { no, yes };

    explicit IntervalStatistics (size_t capacity = defaultCapacity);

    /** Notes a timestamp: the interval to the latest one and its square go into the windows, the
        count grows by one and t becomes the latest timestamp. */
    void addTime (double t);
    /** Empties both windows and forgets the latest timestamp; the count goes back to 0 only with
        ResetCount::yes. */
    void reset (ResetCount resetCount = ResetCount::no);
    /** The capacity of both windows. */
    void setCapacity (size_t newCapacity);

    /** The interval the next timestamp t would add: t - last (never below 0), 0 without a last one. */
    double getIntervalTo (double t) const noexcept;
    /** The mean interval of the window and its standard deviation. */
    MeanAndDeviation getMeanAndDeviation() const noexcept     { return palvo::getMeanAndDeviation (intervals, squaredIntervals); }

    /** The timestamps added since the last reset with ResetCount::yes. */
    juce::int64 getCount() const noexcept                       { return count; }
    bool hasLastSample() const noexcept                         { return hasLast; }
    /** The latest timestamp; 0 when none. */
    double getLastSampleTime() const noexcept                   { return hasLast ? lastTime : 0.0; }
    const BoundedSumWindow& getIntervals() const noexcept       { return intervals; }
    const BoundedSumWindow& getSquaredIntervals() const noexcept { return squaredIntervals; }

private:
    BoundedSumWindow intervals, squaredIntervals;
    juce::int64 count = 0;
    double lastTime = 0.0;
    bool hasLast = false;
};

//==============================================================================
/**
    A stopwatch that keeps the statistics of its measurements (milliseconds of the high-resolution
    counter) and reports, once it is warmed up, a measurement longer than both its minimum threshold
    and the mean plus deviationFactor deviations (the windows already holding it): one line to the debugger output (standard error on
    Linux), name + "(" + count + ") " + duration + " " + mean + " " + deviation, the numbers with six
    decimals. Used by one thread at a time.
*/
class PerformanceTimer
{
public:
    /** name is printed in reports; no report comes before warmUpCount measurements; durations up to
        minimumThreshold are never reported; the windows keep the latest capacity durations. */
    PerformanceTimer (const juce::String& name, juce::int64 warmUpCount, double minimumThreshold,
                      double deviationFactor, size_t capacity = 100);
    virtual ~PerformanceTimer() = default;

    /** Starts a measurement now (a running one starts again). */
    void start();
    /** Ends the running measurement: its duration goes into the windows and becomes the last
        duration. False, with nothing changed, when none runs or the clock went back before its start. */
    bool stop();
    /** stop, then counts the measurement and reports it when it is unusually long (see the class).
        False exactly when stop is. */
    bool stopAndCheck();

    bool isRunning() const noexcept                         { return running; }
    double getLastDuration() const noexcept                 { return lastDuration; }
    juce::int64 getCount() const noexcept                   { return count; }
    const juce::String& getName() const noexcept            { return name; }
    /** The mean duration of the windows and its standard deviation. */
    MeanAndDeviation getMeanAndDeviation() const noexcept   { return palvo::getMeanAndDeviation (durations, squares); }
    const BoundedSumWindow& getDurations() const noexcept   { return durations; }

protected:
    /** The clock: juce::Time::getMillisecondCounterHiRes(). */
    virtual double getTimeNow() const;
    /** Writes a report line to the debugger output. */
    virtual void writeReport (const juce::String& line);

private:
    BoundedSumWindow durations, squares;
    double startTime = 0.0;
    bool running = false;
    double lastDuration = 0.0;
    juce::int64 count = 0;
    juce::String name;
    juce::int64 warmUpCount;
    double minimumThreshold;
    double deviationFactor;
};

//==============================================================================
/**
    The latest timestamps of a stream of events (at most a capacity of them), which
    give the rate of the events: 1 / their mean spacing, per unit of the timestamps.
*/
class RateWindow
{
public:
    /** A capacity of 0 counts as 1. */
    explicit RateWindow (size_t capacity);

    /** Appends t; the oldest goes once the window holds more than its capacity. */
    void push (double t)
    {
        if (ring.size() < capacity)
        {
            ring.push_back (t);
            return;
        }

        ring[oldest] = t;

        if (++oldest == ring.size())
            oldest = 0;
    }

    /** Forgets every timestamp. */
    void clear() noexcept                                   { ring.clear(); oldest = 0; }
    /** 1 / the mean spacing max (newest - oldest, 0) / (number - 1); 0 with fewer than two
        timestamps or no spacing. */
    double getRate() const noexcept
    {
        // Asked after every timestamp (pointer events, frames): inline, with one division, the
        // intervals over their span. A span too small for the rate to be a number gives 0.
        const auto count = ring.size();

        if (count < 2)
            return 0.0;

        const auto span = ring[oldest == 0 ? count - 1 : oldest - 1] - ring[oldest];
        const auto rate = span > 0.0 ? (double) (count - 1) / span : 0.0;
        return rate < std::numeric_limits<double>::infinity() ? rate : 0.0;
    }

    size_t getCapacity() const noexcept                     { return capacity; }
    size_t getNumTimestamps() const noexcept                { return ring.size(); }

private:
    size_t capacity;
    std::vector<double> ring;       // grows up to the capacity, then the oldest is overwritten
    size_t oldest = 0;
};

//==============================================================================
/** Makes curve hold history as floats: resized when the lengths differ (new values 0), then each
    value that differs stored (a NaN on either side counts as differing). Signals one change of the
    curve when anything changed, none otherwise. When the curve cannot take that many values it is
    left as it was. */
void copyHistoryToCurve (const std::deque<double>& history, zek::Float32Buffer& curve);

} // namespace palvo
