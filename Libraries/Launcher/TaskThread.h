#pragma once

#include "Zek/Network/SuccessStatus.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace launcher
{

//==============================================================================
/**
    A worker thread that a launcher task polls from its steps: the thread reports a progression
    (0 to 1, exchanged atomically) and a status (copied under a lock), the task reads them back.

    A task ends its thread with finish(), as services end theirs: the thread is asked to exit and
    waited for, and one that outlives the wait is never killed (killing a thread unwinds it by force
    through code that may hold locks, and leaves the process in no known state). It is kept alive
    in a process-wide list instead, ends by itself once the block it is working on is done, and is
    deleted by a later finish(). A subclass therefore touches only its own members and the disk.
*/
class TaskThread : public juce::Thread
{
public:
    explicit TaskThread (const juce::String& threadName) : juce::Thread (threadName) {}

    /** Stores the progression and a copy of the status. */
    void setProgress (const zek::SuccessStatus& status, double progression);
    /** An error with message, progression 0. */
    void setError (const juce::String& message);
    /** A success with message, and that progression. */
    void setInformation (const juce::String& message, double progression);
    /** Copies the status out and reads the progression. */
    void getProgress (zek::SuccessStatus& status, double& progression) const;
    /** A task's step over the thread: copies the progress out (the status's message into text too)
        and tells whether the thread still runs. Whether it runs is read first, so that the progress
        copied after the thread has ended is its last. */
    bool pollProgress (zek::SuccessStatus& status, double& progression, juce::String& text) const;

    /** Hears every progress stored, on the worker thread: status state, message, progression.
        Set before the thread starts. */
    std::function<void (juce::int64, const juce::String&, double)> progressListener;

    /** Asks the thread to exit and waits for it up to timeOutMs. A thread still running then is
        kept in the process-wide list (see above) and false is returned. */
    static bool finish (std::unique_ptr<TaskThread> thread, int timeOutMs);
    /** Deletes the kept threads that have ended since; returns how many still run. */
    static int reapAbandonedThreads();

private:
    void store (juce::int64 state, const juce::String& message, double progression);
    void notify (juce::int64 state, const juce::String& message, double progression);

    mutable std::mutex lock;
    std::atomic<double> currentProgression { 0.0 };
    juce::int64 statusState = 0;
    juce::String statusMessage;
};

} // namespace launcher
