#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/View.h"

#include <functional>

namespace zek
{

//==============================================================================
/**
    What a repeated long operation learned about its previous run: how many status changes it went
    through and how long it took. The next run counts the changes of the object it observes and
    estimates its progress from both; at its end it tells whether the statistics changed enough to be
    worth storing again. Only the three variables are saved; the current run is not.
*/
class ProgressionStatistics : public Object
{
public:
    ProgressionStatistics();
    ~ProgressionStatistics() override;

    /** The number of finished runs. */
    PositiveInteger numRuns;
    /** The status changes of the last finished run. */
    PositiveInteger numStatusChanges;
    /** The duration of the last finished run. */
    Seconds totalTime;

    /** Starts a run observing observed (counting its changes from now on). */
    void startRun (Object& observed);
    /** Ends the run: counts it, stores its changes and duration, and answers whether they differ from
        the previous statistics by more than 20 %. */
    bool endRun();
    /** The progress of the current run, from 0 to 1, estimated from its changes and time against the
        stored statistics. It never goes back within a run. */
    double estimateProgress();

    /** True when no status change is known. */
    bool isEmpty() const noexcept   { return numStatusChanges.getValue() == 0; }
    /** Stores the statistics (a negative time becomes 0), each with notification. */
    void setStatistics (juce::int32 statusChanges, double seconds);

    /** The source of the high-resolution millisecond counter that times runs. By default it is
        juce::Time::getMillisecondCounterHiRes; tests give a clock they move themselves. An empty
        function restores the default. */
    void setClock (std::function<double()> newClock);

    //==============================================================================
    /** The run in progress: the objects it observes, its start, its count and its best estimate. */
    class Run : public View
    {
    public:
        /** The high-resolution milliseconds at the start; -1 before the first run. */
        double startTime = -1.0;
        /** The change notifications received from the observed object during the run. */
        juce::uint64 numChanges = 0;
        /** The best progress estimated so far in this run. */
        double bestProgress = 0.0;

        /** Counts one change. */
        void objectChanged (Object&, Object&) override     { ++numChanges; }
    };

    const Run& getCurrentRun() const noexcept   { return run; }

private:
    Run run;
    std::function<double()> clock;

    double getMilliseconds() const;
    /** Seconds since the start of the run; 0 when no run was started. */
    double getElapsedSeconds() const;
};

//==============================================================================
/** The meta-class "ProgressionStatistics": numRuns, numStatusChanges (PositiveInteger), totalTime
    (Seconds). */
class ProgressionStatisticsClass : public CppClassOf<ProgressionStatistics, ProgressionStatisticsClass>
{
public:
    ProgressionStatisticsClass();
};

} // namespace zek
