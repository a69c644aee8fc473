/*
 * Keeps running sums over ring buffers. Each event becomes an interval that goes, plain and
 * squared, into two windows filled in step, so both hold the same events.
 */
#include "PalvoSDK/Graphics/TimingStatistics.h"

namespace palvo
{

// A size of at least 1 keeps the modulo in add from dividing by zero.
TimingWindow::TimingWindow (int windowSize) : size (juce::jmax (1, windowSize))
{
    samples.reserve ((size_t) size);
}

void TimingWindow::add (double sample)
{
    if ((int) samples.size() < size)
    {
        samples.push_back (sample);
        sum += sample;
        return;
    }

    // With size 3 and samples 1, 2, 3, adding 4 turns the sum from 6 into 9 and overwrites index
    // 0, the oldest.
    sum += sample - samples[next];
    samples[next] = sample;
    next = (next + 1) % (size_t) size;

    // Once per turn the sum is taken afresh, so that rounding does not pile up over long runs.
    if (next == 0)
    {
        sum = 0.0;
        for (auto value : samples)
            sum += value;
    }
}

void TimingWindow::clear()
{
    samples.clear();
    next = 0;
    sum = 0.0;
}

TimingStatistics::TimingStatistics() : intervals (windowSize), squaredIntervals (windowSize) {}

void TimingStatistics::addEvent (double time)
{
    // Times 10, 12, 11 give 0, 2, 0; the next interval is then measured from 11.
    const auto interval = numEvents == 0 ? 0.0 : juce::jmax (0.0, time - lastEventTime);
    lastEventTime = time;
    intervals.add (interval);
    squaredIntervals.add (interval * interval);
    ++numEvents;
}

void TimingStatistics::reset()
{
    intervals.clear();
    squaredIntervals.clear();
    numEvents = 0;
    lastEventTime = 0.0;
}

} // namespace palvo
