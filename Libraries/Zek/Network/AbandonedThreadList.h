#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zek
{

//==============================================================================
/**
    Where threads that did not end within their stop's time-out are kept, rather than killed:
    killing a thread unwinds it by force through code that may hold locks, which leaves the process
    in no known state. A kept thread object stays alive until reap() finds that it has ended.

    Each kind of thread has a list of its own (forKind), so that what reap counts is its own kind;
    a list is never destroyed, since a kept thread may still run while the process ends.
*/
class AbandonedThreadList
{
public:
    /** The process-wide list of one kind of thread. Any thread. */
    template <typename ThreadKind>
    static AbandonedThreadList& forKind()
    {
        static auto* list = new AbandonedThreadList();
        return *list;
    }

    /** Keeps the thread alive in the list (nothing for null). Any thread. */
    void keep (std::unique_ptr<juce::Thread> thread);

    /** Deletes the kept threads that have ended since (outside the list's lock); returns how many
        still run. Any thread. */
    int reap();

private:
    AbandonedThreadList() = default;

    std::mutex lock;
    std::vector<std::unique_ptr<juce::Thread>> threads;

    JUCE_DECLARE_NON_COPYABLE (AbandonedThreadList)
};

} // namespace zek
