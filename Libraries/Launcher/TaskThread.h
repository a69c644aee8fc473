#pragma once

#include "Zek/Network/SuccessStatus.h"

#include <atomic>
#include <mutex>

namespace launcher
{

//==============================================================================
/**
    A worker thread that a launcher task polls from its steps: the thread reports a progression
    (0 to 1, exchanged atomically) and a status (copied under a lock), the task reads them back.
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

private:
    void store (juce::int64 state, const juce::String& message, double progression);

    mutable std::mutex lock;
    std::atomic<double> currentProgression { 0.0 };
    juce::int64 statusState = 0;
    juce::String statusMessage;
};

} // namespace launcher
