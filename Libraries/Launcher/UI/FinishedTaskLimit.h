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
    again is forgotten. It never touches a task. Message thread only.
*/
class FinishedTaskLimit
{
public:
    explicit FinishedTaskLimit (int maxFinished = defaultMaxFinished, juce::int64 lifetimeMs = defaultLifetimeMs);

    static constexpr int defaultMaxFinished = 100;
    static constexpr juce::int64 defaultLifetimeMs = 60 * 60 * 1000;

    /** The finished tasks among tasks (in list order; nulls are skipped) that go at now
        (milliseconds), as a set. */
    std::unordered_set<const zek::Task*> findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now);

    /** The tasks remembered as finished, after the last pass. */
    size_t getNumFinished() const noexcept     { return finishedSince.size(); }

private:
    int maxFinished;
    juce::int64 lifetimeMs;
    std::unordered_map<const zek::Task*, juce::int64> finishedSince;
};

} // namespace launcher
