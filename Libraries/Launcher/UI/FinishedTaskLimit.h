#pragma once

#include "Zek/Network/Task.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace launcher
{

//==============================================================================
/**
    Which finished tasks a console's task list lets go, by the launcher's own rule for its tasks
    (ProgramLauncher::maximumFinishedTasks, ProgramLauncher::finishedTaskLifetimeMilliseconds):
    every finished task beyond the newest maxFinished, and every one finished for lifetimeMs or
    longer. A task counts as finished (terminated) from the first pass that sees it so; among tasks
    seen finished in the same pass, the earlier in the list is the older.

    The limit remembers when each task of the last pass finished, and only those: a task not passed
    again is forgotten. It never touches a task. A pass costs time in proportion to the number of
    tasks, and allocates only for tasks it has not seen before: the console passes every task of
    every launcher at each of its updates. Message thread only.
*/
class FinishedTaskLimit
{
public:
    explicit FinishedTaskLimit (int maxFinished = defaultMaxFinished, juce::int64 lifetimeMs = defaultLifetimeMs);

    static constexpr int defaultMaxFinished = 100;
    static constexpr juce::int64 defaultLifetimeMs = 60 * 60 * 1000;

    using TaskSet = std::unordered_set<const zek::Task*>;

    /** Fills toLetGo (emptied first) with the finished tasks among tasks (in list order; nulls are
        skipped) that go at now (milliseconds). */
    void findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now, TaskSet& toLetGo);

    /** The same, as a new set. */
    TaskSet findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now);

    /** The tasks remembered as finished, after the last pass. */
    size_t getNumFinished() const noexcept     { return finishedSince.size(); }

private:
    struct Finished
    {
        juce::int64 since = 0;
        juce::uint64 pass = 0;
    };

    /** A finished task of the pass: since when, its place in the list. */
    struct Seen
    {
        juce::int64 since;
        size_t index;
        const zek::Task* task;

        bool operator< (const Seen& other) const noexcept
        {
            return since != other.since ? since < other.since : index < other.index;
        }
    };

    int maxFinished;
    juce::int64 lifetimeMs;
    juce::uint64 pass = 0;
    std::unordered_map<const zek::Task*, Finished> finishedSince;
    std::vector<Seen> seen;
};

} // namespace launcher
