/*
 * Times a run, counts the change notifications of one observed object, and compares both with the
 * stored figures of the run before. startRun resets the run's state, estimateProgress weighs that
 * state against the stored variables, and endRun replaces those variables with the new figures.
 */
#include "Zek/Standard/ProgressionStatistics.h"

#include <cmath>
#include <limits>

namespace zek
{

ProgressionStatistics::ProgressionStatistics()
{
    numRuns.setParent (this);
    numStatusChanges.setParent (this);
    totalTime.setParent (this);
}

ProgressionStatistics::~ProgressionStatistics()
{
    // Detaching first keeps a late notification from being counted while the members are being
    // destroyed.
    run.detachAll();
}

void ProgressionStatistics::setClock (std::function<double()> newClock)
{
    clock = std::move (newClock);
}

double ProgressionStatistics::getMilliseconds() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounterHiRes();
}

double ProgressionStatistics::getElapsedSeconds() const
{
    // Before any run the start is unknown: counting from -1 ms would make the first end or estimate
    // see the whole uptime of the machine as the duration of a run.
    if (run.startTime < 0.0)
        return 0.0;

    return (getMilliseconds() - run.startTime) / 1000.0;
}

//==============================================================================
void ProgressionStatistics::startRun (Object& observed)
{
    // A run observes one object: a run started again forgets what the previous one observed.
    run.detachAll();
    run.attach (observed, false);
    run.startTime = getMilliseconds();
    run.numChanges = 0;
    run.bestProgress = 0.0;
}

bool ProgressionStatistics::endRun()
{
    // The count stays at the 32-bit maximum, because adding 1 there would overflow a signed
    // integer.
    numRuns.setValue (numRuns.getValue() == std::numeric_limits<juce::int32>::max() ? numRuns.getValue()
                                                                                       : numRuns.getValue() + 1,
                      Notify::yes);
    run.detachAll();

    const auto count = run.numChanges;
    const auto previousCount = numStatusChanges.getValue();
    const auto changesRatio = previousCount == 0 ? highestDouble : (double) count / (double) previousCount;
    // Capped while still 64 bits wide, so that the narrowing cast cannot wrap.
    numStatusChanges.setValue ((juce::int32) juce::jmin (count, (juce::uint64) std::numeric_limits<juce::int32>::max()),
                               Notify::yes);

    const auto seconds = getElapsedSeconds();
    const auto previousSeconds = totalTime.getValue();
    const auto timeRatio = previousSeconds == 0.0 ? highestDouble : seconds / previousSeconds;
    totalTime.setValue (seconds, Notify::yes);

    // A run without changes or duration is stored all the same, but reported as not worth saving.
    if (numStatusChanges.getValue() == 0 || totalTime.getValue() == 0.0)
        return false;

    // One ratio outside 0.8 to 1.2 is enough: 130 changes after 100 give 1.3, hence true, even if
    // the time ratio is 1.0.
    return juce::jmin (changesRatio, timeRatio) < 0.8 || juce::jmax (changesRatio, timeRatio) > 1.2;
}

double ProgressionStatistics::estimateProgress()
{
    const auto elapsed = getElapsedSeconds();

    if (elapsed < 0.000001)
        return 0.0;

    // A quotient by 0 is infinite (limited to 1) or, for 0 / 0, not a number: both count as done.
    const auto limited = [] (double x) { return std::isnan (x) ? 1.0 : juce::jmin (x, 1.0); };
    const auto a = limited ((double) run.numChanges / (double) numStatusChanges.getValue());
    const auto b = limited (elapsed / totalTime.getValue());

    // With 50 of 100 changes and 4 of 10 seconds this averages 0.5 and 0.4 to 0.45; a lower later
    // average leaves the best value standing.
    run.bestProgress = juce::jmax (run.bestProgress, (a + b) * 0.5);
    return run.bestProgress;
}

void ProgressionStatistics::setStatistics (juce::int32 statusChanges, double seconds)
{
    numStatusChanges.setValue (juce::jmax (0, statusChanges), Notify::yes);
    totalTime.setValue (seconds, Notify::yes);
}

//==============================================================================
ProgressionStatisticsClass::ProgressionStatisticsClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ProgressionStatistics, numRuns, "PositiveInteger", false),
                                          ZEK_VARIABLE (ProgressionStatistics, numStatusChanges, "PositiveInteger", false),
                                          ZEK_VARIABLE (ProgressionStatistics, totalTime, "Seconds", false) } })
{
}

} // namespace zek
