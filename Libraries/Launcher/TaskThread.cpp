/*
 * Carries progress from a worker thread to the task that polls it, and ends such threads without
 * killing them. The setters run store, then notify, so a listener is called once the new values
 * can be read. finish hands a thread that outlives its wait to a process-wide list, which later
 * calls reap.
 */
#include "Launcher/TaskThread.h"

#include "Zek/Network/AbandonedThreadList.h"

namespace launcher
{

bool TaskThread::finish (std::unique_ptr<TaskThread> thread, int timeOutMs)
{
    // Done before the null test, so even a call without a thread clears out the ones that have
    // ended.
    reapAbandonedThreads();

    if (thread == nullptr)
        return true;

    thread->signalThreadShouldExit();

    if (thread->waitForThreadToExit (timeOutMs))
        return true;

    // Kept alive until it ends by itself: a subclass touches only its own members and the disk.
    zek::AbandonedThreadList::forKind<TaskThread>().keep (std::move (thread));
    return false;
}

int TaskThread::reapAbandonedThreads()
{
    return zek::AbandonedThreadList::forKind<TaskThread>().reap();
}

void TaskThread::store (juce::int64 state, const juce::String& message, double progression)
{
    currentProgression.store (progression);
    // The lock covers the status only. The progression is exchanged separately, so a reader may
    // briefly get the new progression with the previous message.
    const std::lock_guard<std::mutex> guard (lock);
    statusState = state;
    statusMessage = message;
}

void TaskThread::notify (juce::int64 state, const juce::String& message, double progression)
{
    // Called without the lock held, so a listener may call getProgress without blocking on itself.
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

bool TaskThread::pollProgress (zek::SuccessStatus& status, double& progression, juce::String& text) const
{
    const auto running = isThreadRunning();
    getProgress (status, progression);
    text = status.getMessage();
    return running;
}

void TaskThread::getProgress (zek::SuccessStatus& status, double& progression) const
{
    progression = currentProgression.load();
    juce::int64 state;
    juce::String message;

    {
        // Only the copying happens under the lock; the caller's status is filled after it is
        // released, which keeps the worker's wait short.
        const std::lock_guard<std::mutex> guard (lock);
        state = statusState;
        message = statusMessage;
    }

    status.set (state, message);
}

} // namespace launcher
