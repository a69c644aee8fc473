#include "Launcher/TaskThread.h"

#include <vector>

namespace launcher
{

namespace
{
    struct AbandonedThreads
    {
        std::mutex lock;
        std::vector<std::unique_ptr<TaskThread>> threads;
    };

    AbandonedThreads& getAbandonedThreads()
    {
        // Never destroyed: a kept thread may still run while the process ends.
        static auto* abandonedThreads = new AbandonedThreads();
        return *abandonedThreads;
    }
}

bool TaskThread::finish (std::unique_ptr<TaskThread> thread, int timeOutMs)
{
    reapAbandonedThreads();

    if (thread == nullptr)
        return true;

    thread->signalThreadShouldExit();

    if (thread->waitForThreadToExit (timeOutMs))
        return true;

    auto& abandoned = getAbandonedThreads();
    const std::lock_guard<std::mutex> guard (abandoned.lock);
    abandoned.threads.push_back (std::move (thread));
    return false;
}

int TaskThread::reapAbandonedThreads()
{
    auto& abandoned = getAbandonedThreads();
    std::vector<std::unique_ptr<TaskThread>> ended;
    int stillRunning = 0;

    {
        const std::lock_guard<std::mutex> guard (abandoned.lock);

        for (auto it = abandoned.threads.begin(); it != abandoned.threads.end();)
        {
            if ((*it)->isThreadRunning())
            {
                ++stillRunning;
                ++it;
            }
            else
            {
                ended.push_back (std::move (*it));
                it = abandoned.threads.erase (it);
            }
        }
    }

    return stillRunning;
}

void TaskThread::store (juce::int64 state, const juce::String& message, double progression)
{
    currentProgression.store (progression);
    const std::lock_guard<std::mutex> guard (lock);
    statusState = state;
    statusMessage = message;
}

void TaskThread::notify (juce::int64 state, const juce::String& message, double progression)
{
    if (progressListener)
        progressListener (state, message, progression);
}

void TaskThread::setProgress (const zek::SuccessStatus& status, double progression)
{
    store (status.getState(), status.getMessage(), progression);
    notify (status.getState(), status.getMessage(), progression);
}

void TaskThread::setError (const juce::String& message)
{
    store (zek::SuccessState::error, message, 0.0);
    notify (zek::SuccessState::error, message, 0.0);
}

void TaskThread::setInformation (const juce::String& message, double progression)
{
    store (zek::SuccessState::success, message, progression);
    notify (zek::SuccessState::success, message, progression);
}

void TaskThread::getProgress (zek::SuccessStatus& status, double& progression) const
{
    progression = currentProgression.load();
    juce::int64 state;
    juce::String message;

    {
        const std::lock_guard<std::mutex> guard (lock);
        state = statusState;
        message = statusMessage;
    }

    status.set (state, message);
}

} // namespace launcher
