#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    A sliding window over the last samples added: their sum and their number, at most its size.
    Adding to a full window drops its oldest sample. Used by one thread at a time.
*/
class TimingWindow
{
public:
    explicit TimingWindow (int size);

    void add (double sample);
    void clear();

    double getSum() const noexcept                  { return sum; }
    int getNumSamples() const noexcept              { return (int) samples.size() < size ? (int) samples.size() : size; }
    int getSize() const noexcept                    { return size; }

private:
    int size;
    std::vector<double> samples;
    size_t next = 0;
    double sum = 0.0;
};

//==============================================================================
/**
    Statistics of the intervals between events: each event stores the time since the previous one
    (0 for the first; an interval that runs backwards counts as 0) in the interval window, and its
    square in the square window, so that a reader gets the mean and spread of the last samples. It
    also counts every event. Used by one thread at a time.
*/
class TimingStatistics
{
public:
    /** The number of samples each window keeps. */
    static constexpr int windowSize = 100;

    TimingStatistics();

    /** Notes an event at time (any unit; the windows hold intervals in the same unit). */
    void addEvent (double time);
    /** Forgets every event. */
    void reset();

    juce::int64 getNumEvents() const noexcept                   { return numEvents; }
    const TimingWindow& getIntervals() const noexcept           { return intervals; }
    const TimingWindow& getSquaredIntervals() const noexcept    { return squaredIntervals; }

private:
    TimingWindow intervals, squaredIntervals;
    juce::int64 numEvents = 0;
    double lastEventTime = 0.0;
};

} // namespace palvo
