#include "Zek/Network/ConnectionAttemptGate.h"

#include <algorithm>

namespace zek
{

namespace
{
    // A waiting thread looks again now and then, should a wake-up ever go to a thread that had
    // just left the queue.
    constexpr int recheckMs = 250;
}

ConnectionAttemptGate::ConnectionAttemptGate (int maxInFlight)
    : limit (std::max (1, maxInFlight))
{
}

ConnectionAttemptGate& ConnectionAttemptGate::getShared()
{
    // Never destroyed: a client's thread may still leave it while the process ends.
    static auto* gate = new ConnectionAttemptGate (maxAttemptsInFlight);
    return *gate;
}

bool ConnectionAttemptGate::enter (juce::Thread& thread)
{
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> sl (lock);
            auto queued = std::find (waiting.begin(), waiting.end(), &thread);

            if (thread.threadShouldExit())
            {
                if (queued != waiting.end())
                    waiting.erase (queued);

                // Its turn goes to the next one.
                if (inFlight < limit && ! waiting.empty())
                    waiting.front()->notify();

                return false;
            }

            const bool first = waiting.empty() || waiting.front() == &thread;

            if (inFlight < limit && first)
            {
                if (queued != waiting.end())
                    waiting.erase (queued);

                highest = std::max (highest, ++inFlight);

                // Room for more: the next in line need not wait for a leave.
                if (inFlight < limit && ! waiting.empty())
                    waiting.front()->notify();

                return true;
            }

            if (queued == waiting.end())
                waiting.push_back (&thread);
        }

        thread.wait (recheckMs);
    }
}

void ConnectionAttemptGate::leave()
{
    const std::lock_guard<std::mutex> sl (lock);
    jassert (inFlight > 0);
    inFlight = std::max (0, inFlight - 1);

    if (! waiting.empty())
        waiting.front()->notify();
}

int ConnectionAttemptGate::getNumInFlight() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return inFlight;
}

int ConnectionAttemptGate::getHighestInFlight() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return highest;
}

void ConnectionAttemptGate::resetHighest()
{
    const std::lock_guard<std::mutex> sl (lock);
    highest = inFlight;
}

int ConnectionAttemptGate::getNumWaiting() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return (int) waiting.size();
}

} // namespace zek
