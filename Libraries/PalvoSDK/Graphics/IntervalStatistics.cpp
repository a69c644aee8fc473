/*
 * Keeps bounded windows of sample intervals and of their squares, each with a running sum. Every
 * add, resize and reset reaches both windows alike, so entry i of one is the square of entry i of
 * the other.
 */
#include "PalvoSDK/Graphics/IntervalStatistics.h"

namespace palvo
{

SlidingSum::SlidingSum (int initialCapacity) : capacity (juce::jmax (0, initialCapacity)) {}

void SlidingSum::dropOldest()
{
    sum -= values.front();
    values.pop_front();

    // Once per turn the sum is taken afresh, so that rounding does not pile up over long runs.
    if (++dropsSinceResum >= juce::jmax (1, capacity))
    {
        dropsSinceResum = 0;
        sum = 0.0;

        for (auto value : values)
            sum += value;
    }
}

void SlidingSum::add (double value)
{
    // Room is made before the append: with capacity 3 and three values held, one goes first.
    while (! values.empty() && (int) values.size() >= capacity)
        dropOldest();

    if (capacity == 0)
        return;

    values.push_back (value);
    sum += value;
}

void SlidingSum::clear()
{
    values.clear();
    sum = 0.0;
    dropsSinceResum = 0;
}

void SlidingSum::setCapacity (int newCapacity)
{
    capacity = juce::jmax (0, newCapacity);

    while ((int) values.size() > capacity)
        dropOldest();

    if (values.empty())
        sum = 0.0;
}

//==============================================================================
IntervalStatistics::IntervalStatistics() : intervals (defaultCapacity), squaredIntervals (defaultCapacity) {}

double IntervalStatistics::getIntervalTo (double t) const noexcept
{
    // With a last time of 5.0, a t of 4.8 gives 0, not -0.2; addSample still stores 4.8 as the
    // last time.
    return hasLast ? juce::jmax (0.0, t - lastTime) : 0.0;
}

void IntervalStatistics::addSample (double t)
{
    // Must be read before lastTime is overwritten below. The first sample after a reset adds a 0
    // to both windows, which their means include.
    const auto interval = getIntervalTo (t);
    intervals.add (interval);
    squaredIntervals.add (interval * interval);
    ++count;
    lastTime = t;
    hasLast = true;
}

void IntervalStatistics::reset()
{
    intervals.clear();
    squaredIntervals.clear();
    lastTime = 0.0;
    hasLast = false;
}

void IntervalStatistics::fullReset()
{
    reset();
    count = 0;
}

void IntervalStatistics::setCapacity (int newCapacity)
{
    intervals.setCapacity (newCapacity);
    squaredIntervals.setCapacity (newCapacity);
}

} // namespace palvo
