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

std::unordered_set<const zek::Task*> FinishedTaskLimit::findTasksToLetGo (const std::vector<zek::Task*>& tasks, juce::int64 now)
{
    std::unordered_map<const zek::Task*, juce::int64> stillHere;
    std::vector<std::pair<juce::int64, const zek::Task*>> finished;   // (finished since, task), in list order

    for (auto* task : tasks)
    {
        if (task == nullptr || task->state.getValue() != zek::TaskState::terminated)
            continue;

        const auto known = finishedSince.find (task);
        const auto since = known != finishedSince.end() ? known->second : now;

        if (stillHere.emplace (task, since).second)
            finished.emplace_back (since, task);
    }

    finishedSince = std::move (stillHere);

    // Oldest first; among tasks seen finished at once, the earlier in the list first.
    std::stable_sort (finished.begin(), finished.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    const auto beyondCount = (int) finished.size() - maxFinished;
    std::unordered_set<const zek::Task*> toLetGo;

    for (int i = 0; i < (int) finished.size(); ++i)
        if (i < beyondCount || now - finished[(size_t) i].first >= lifetimeMs)
            toLetGo.insert (finished[(size_t) i].second);

    return toLetGo;
}

} // namespace launcher
