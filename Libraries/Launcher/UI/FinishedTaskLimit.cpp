#include "Launcher/UI/FinishedTaskLimit.h"

#include "Launcher/ProgramLauncher.h"

#include <algorithm>

namespace launcher
{

// The console keeps its lists as the launchers keep theirs.
static_assert (FinishedTaskLimit::defaultMaxFinished == ProgramLauncher::maximumFinishedTasks);
static_assert (FinishedTaskLimit::defaultLifetimeMs == ProgramLauncher::finishedTaskLifetimeMilliseconds);

FinishedTaskLimit::FinishedTaskLimit (int maximum, juce::int64 lifetime)
    : maxFinished (maximum), lifetimeMs (lifetime)
{
}

FinishedTaskLimit::TaskSet FinishedTaskLimit::findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now)
{
    TaskSet toLetGo;
    findTasksToLetGo (tasks, now, toLetGo);
    return toLetGo;
}

void FinishedTaskLimit::findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now, TaskSet& toLetGo)
{
    toLetGo.clear();
    seen.clear();
    ++pass;

    for (size_t i = 0; i < tasks.size(); ++i)
    {
        auto* task = tasks[i];

        if (task == nullptr || task->state.getValue() != zek::TaskState::terminated)
            continue;

        auto& entry = finishedSince.try_emplace (task, Finished { now, 0 }).first->second;

        // A task listed twice counts once.
        if (entry.pass == pass)
            continue;

        entry.pass = pass;
        seen.push_back ({ entry.since, i, task });
    }

    // What this pass did not see is no longer remembered.
    if (finishedSince.size() > seen.size())
        for (auto it = finishedSince.begin(); it != finishedSince.end();)
            it = it->second.pass == pass ? std::next (it) : finishedSince.erase (it);

    // The oldest beyond the newest maxFinished, then whatever is past its lifetime.
    const auto beyond = (int) seen.size() - maxFinished;

    if (beyond > 0)
    {
        std::nth_element (seen.begin(), seen.begin() + (beyond - 1), seen.end());

        for (int i = 0; i < beyond; ++i)
            toLetGo.insert (seen[(size_t) i].task);
    }

    for (auto& s : seen)
        if (now - s.since >= lifetimeMs)
            toLetGo.insert (s.task);
}

} // namespace launcher
