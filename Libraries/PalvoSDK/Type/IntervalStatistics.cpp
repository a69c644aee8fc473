/*
 * Gathers running statistics over the latest samples and uses them to judge timings.
 * BoundedSumWindow keeps a bounded ring of values with a running sum, so a mean needs no pass over
 * the samples. IntervalStatistics and PerformanceTimer each feed one window with values and a
 * second with their squares, from which mean and deviation follow; the two windows must receive
 * the same samples and capacity. PerformanceTimer expects start before stop or stopAndCheck, and
 * reports durations that stand out. A separate function copies a history into a float curve and
 * signals a change when the content differs.
 */
#include "PalvoSDK/Type/IntervalStatistics.h"

#include "Zek/Standard/VectorBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo
{

BoundedSumWindow::BoundedSumWindow (size_t initialCapacity) : capacity (initialCapacity) {}

void BoundedSumWindow::resumIfDue()
{
    // Once per turn the sum is taken afresh, so that rounding does not pile up over long runs.
    if (++dropsSinceResum >= juce::jmax ((size_t) 1, capacity))
    {
        // Counts overwritten samples, not appended ones: with capacity 4, the fourth overwrite
        // adds up the ring again.
        dropsSinceResum = 0;
        sum = 0.0;

        for (auto value : ring)
            sum += value;
    }
}

void BoundedSumWindow::push (double value)
{
    // A window without capacity stays empty, and the ring access below is never reached with no
    // elements.
    if (capacity == 0)
    {
        clear();
        return;
    }

    if (ring.size() < capacity)
    {
        // Below the capacity the ring is in order (oldest first), so the value goes at the end.
        ring.push_back (value);
        sum += value;
        return;
    }

    // The sum must drop the old value before its slot is overwritten. With capacity 3 and 1, 2, 3
    // held, pushing 4 turns the sum 6 into 9 and the ring into 4, 2, 3, with oldest at index 1.
    sum += value - ring[oldest];
    ring[oldest] = value;

    if (++oldest == ring.size())
        oldest = 0;

    resumIfDue();
}

void BoundedSumWindow::clear()
{
    ring.clear();
    oldest = 0;
    sum = 0.0;
    dropsSinceResum = 0;
}

void BoundedSumWindow::putInOrder()
{
    // Turns 4, 2, 3 with oldest at 1 into 2, 3, 4 with oldest at 0. The sum does not depend on the
    // order and stays as it is.
    std::rotate (ring.begin(), ring.begin() + (std::ptrdiff_t) oldest, ring.end());
    oldest = 0;
}

void BoundedSumWindow::setCapacity (size_t newCapacity)
{
    capacity = newCapacity;
    // Ordering comes first for two reasons: a larger capacity makes push append again, which needs
    // the oldest value in front, and a smaller one erases from the front. Shrinking 2, 3, 4 to
    // capacity 2 leaves 3, 4 with sum 7.
    putInOrder();

    if (ring.size() > capacity)
    {
        ring.erase (ring.begin(), ring.begin() + (std::ptrdiff_t) (ring.size() - capacity));
        ring.shrink_to_fit();
        sum = 0.0;
        dropsSinceResum = 0;

        for (auto value : ring)
            sum += value;
    }
}

std::vector<double> BoundedSumWindow::getValues() const
{
    std::vector<double> values (ring.begin() + (std::ptrdiff_t) oldest, ring.end());
    values.insert (values.end(), ring.begin(), ring.begin() + (std::ptrdiff_t) oldest);
    return values;
}

double BoundedSumWindow::getNewest() const noexcept
{
    if (ring.empty())
        return 0.0;

    // The newest value sits just before the oldest, wrapping to the last slot when oldest is 0.
    // This also holds while the ring is still filling.
    return ring[oldest == 0 ? ring.size() - 1 : oldest - 1];
}

//==============================================================================
MeanAndDeviation getMeanAndDeviation (const BoundedSumWindow& values, const BoundedSumWindow& squares) noexcept
{
    MeanAndDeviation result;
    // The variance is the mean of the squares minus the square of the mean: samples 2 and 4 give
    // 10 - 9 = 1, so a deviation of 1.
    result.mean = values.getMean();

    // Rounding can leave a tiny or even negative variance for samples that are all equal.
    const auto variance = squares.getMean() - result.mean * result.mean;

    if (variance > std::numeric_limits<double>::epsilon())
        result.deviation = std::sqrt (variance);

    return result;
}

//==============================================================================
IntervalStatistics::IntervalStatistics (size_t capacity) : intervals (capacity), squaredIntervals (capacity) {}

double IntervalStatistics::getIntervalTo (double t) const noexcept
{
    // The first time has no predecessor and a time that runs backwards gives no negative interval;
    // both count as 0.
    return hasLast ? juce::jmax (0.0, t - lastTime) : 0.0;
}

void IntervalStatistics::addTime (double t)
{
    // The interval is taken before lastTime moves on. Times 10, 12 and 15 push 0, 2 and 3.
    const auto interval = getIntervalTo (t);
    intervals.push (interval);
    squaredIntervals.push (interval * interval);
    ++count;
    lastTime = t;
    hasLast = true;
}

void IntervalStatistics::reset (ResetCount resetCount)
{
    // The capacity stays, and forgetting the last time makes the next interval 0 instead of
    // spanning the pause.
    intervals.clear();
    squaredIntervals.clear();
    lastTime = 0.0;
    hasLast = false;

    if (resetCount == ResetCount::yes)
        count = 0;
}

void IntervalStatistics::setCapacity (size_t newCapacity)
{
    intervals.setCapacity (newCapacity);
    squaredIntervals.setCapacity (newCapacity);
}

//==============================================================================
PerformanceTimer::PerformanceTimer (const juce::String& timerName, juce::int64 warmUp, double threshold,
                                    double factor, size_t capacity)
    : durations (capacity), squares (capacity), name (timerName), warmUpCount (warmUp),
      minimumThreshold (threshold), deviationFactor (factor)
{
}

double PerformanceTimer::getTimeNow() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void PerformanceTimer::writeReport (const juce::String& line)
{
    juce::Logger::outputDebugString (line);
}

void PerformanceTimer::start()
{
    startTime = getTimeNow();
    running = true;
}

bool PerformanceTimer::stop()
{
    if (! running)
        return false;

    const auto now = getTimeNow();

    // With the clock behind the start nothing is recorded and the timer keeps running, so a later
    // stop can still succeed.
    if (now < startTime)
        return false;

    lastDuration = now - startTime;
    durations.push (lastDuration);
    squares.push (lastDuration * lastDuration);
    startTime = 0.0;
    running = false;
    return true;
}

bool PerformanceTimer::stopAndCheck()
{
    if (! stop())
        return false;

    // The count rises before the test, so a warm-up of 3 lets two durations pass unchecked and
    // checks the third. The result true means that a duration was measured, not that it was within
    // the threshold.
    if (++count < warmUpCount)
        return true;

    // The windows already include the duration being judged, since stop pushed it. With mean 10,
    // deviation 2 and factor 3 the limit is 16, but a minimum threshold of 20 raises it to 20.
    const auto statistics = getMeanAndDeviation();
    const auto threshold = juce::jmax (statistics.mean + statistics.deviation * deviationFactor, minimumThreshold);

    // At the threshold a duration is still normal: one at the minimum threshold, or at the mean of
    // steady durations, is never reported.
    if (lastDuration <= threshold)
        return true;

    writeReport (name + "(" + juce::String (count) + ") " + juce::String (lastDuration, 6) + " "
                 + juce::String (statistics.mean, 6) + " " + juce::String (statistics.deviation, 6));
    return true;
}

//==============================================================================
RateWindow::RateWindow (size_t initialCapacity) : capacity (juce::jmax ((size_t) 1, initialCapacity)) {}

//==============================================================================
void copyHistoryToCurve (const std::deque<double>& history, zek::Float32Buffer& curve)
{
    const auto length = (juce::uint64) history.size();
    auto changed = false;

    if (curve.getNumElements() != length)
    {
        curve.setNumElements (length, false);

        if (curve.getNumElements() != length)
            return;     // the memory could not be had: the curve keeps its old values

        changed = true;
    }

    auto* values = curve.getElements();

    for (size_t i = 0; i < history.size(); ++i)
    {
        // Narrowed before comparing because the curve holds floats; a double such as 0.1 would
        // differ from its stored float each time.
        const auto value = (float) history[i];

        // A NaN never equals anything, itself included, so it always counts as a change.
        if (! (values[i] == value))
        {
            values[i] = value;
            changed = true;
        }
    }

    // One signal covers a new length and new values together, and an identical history sends none.
    if (changed)
        curve.changed();
}

} // namespace palvo
