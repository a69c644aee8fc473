#include "Launcher/TaskThread.h"

namespace launcher
{

void TaskThread::store (juce::int64 state, const juce::String& message, double progression)
{
    currentProgression.store (progression);
    const std::lock_guard<std::mutex> guard (lock);
    statusState = state;
    statusMessage = message;
}

void TaskThread::setProgress (const zek::SuccessStatus& status, double progression)
{
    store (status.getState(), status.getMessage(), progression);
}

void TaskThread::setError (const juce::String& message)
{
    store (zek::SuccessState::error, message, 0.0);
}

void TaskThread::setInformation (const juce::String& message, double progression)
{
    store (zek::SuccessState::success, message, progression);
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
