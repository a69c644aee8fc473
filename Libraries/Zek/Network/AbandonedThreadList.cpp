/*
 * Holds threads that outlived their stop until a later reap finds them ended; one mutex guards the
 * list for both calls.
 */
#include "Zek/Network/AbandonedThreadList.h"

namespace zek
{

void AbandonedThreadList::keep (std::unique_ptr<juce::Thread> thread)
{
    if (thread == nullptr)
        return;

    const std::lock_guard<std::mutex> guard (lock);
    threads.push_back (std::move (thread));
}

int AbandonedThreadList::reap()
{
    std::vector<std::unique_ptr<juce::Thread>> ended;
    int stillRunning = 0;

    {
        const std::lock_guard<std::mutex> guard (lock);

        // erase returns the next element, so only the running branch advances: with running,
        // ended, running, the list keeps two and the result is 2.
        for (auto it = threads.begin(); it != threads.end();)
        {
            if ((*it)->isThreadRunning())
            {
                ++stillRunning;
                ++it;
            }
            else
            {
                ended.push_back (std::move (*it));
                it = threads.erase (it);
            }
        }
    }

    return stillRunning;    // the ended ones are deleted here, outside the lock
}

} // namespace zek
