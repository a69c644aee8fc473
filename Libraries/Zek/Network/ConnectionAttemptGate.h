#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <mutex>

namespace zek
{

//==============================================================================
/**
    Lets at most a fixed number of threads try to connect (or look a host name up) at once: a
    console that has heard of hundreds of machines, most of them silent, keeps a few sockets and
    resolver queries in flight instead of one per machine, and each attempt still gets its full
    time-out. The threads that wait take their turns in the order they came.

    A thread waits on its own juce::Thread event, so that whatever ends its wait early (notify, a
    stop) ends this one too. Any thread.
*/
class ConnectionAttemptGate
{
public:
    explicit ConnectionAttemptGate (int maxInFlight);

    /** The gate of every NetworkClient of the process (maxAttemptsInFlight). */
    static ConnectionAttemptGate& getShared();

    static constexpr int maxAttemptsInFlight = 32;

    /** Waits until the calling thread may try; false, without a place, as soon as the thread is
        asked to exit. Each true must be followed by one leave(). */
    bool enter (juce::Thread& thread);
    /** Gives the place back and wakes the next thread that waits. */
    void leave();

    /** Takes a place while it lives, when enter succeeded. */
    class Place
    {
    public:
        Place (ConnectionAttemptGate& g, juce::Thread& thread) : gate (g), taken (g.enter (thread)) {}
        ~Place()                                        { if (taken) gate.leave(); }

        bool isTaken() const noexcept                   { return taken; }

        Place (const Place&) = delete;
        Place& operator= (const Place&) = delete;

    private:
        ConnectionAttemptGate& gate;
        const bool taken;
    };

    int getNumInFlight() const;
    /** The most places taken at once since construction (or since resetHighest). */
    int getHighestInFlight() const;
    void resetHighest();
    int getNumWaiting() const;

private:
    const int limit;
    mutable std::mutex lock;
    int inFlight = 0, highest = 0;
    std::deque<juce::Thread*> waiting;

    JUCE_DECLARE_NON_COPYABLE (ConnectionAttemptGate)
};

} // namespace zek
