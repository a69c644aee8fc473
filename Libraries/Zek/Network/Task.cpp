/*
 * Runs a long operation in small slices, one per update() call, driven by the state variable. The
 * first update initializes and later ones call step() until it returns false; failure, completion
 * and cancellation all end in terminated, where update() does nothing more. The thread of the
 * first update becomes the owner unless one was bound before, and later updates must come from it.
 * Around each step, update() also keeps the running time from which the remaining time is
 * estimated.
 */
#include "Zek/Network/Task.h"

#include <cmath>

namespace zek
{

Task::Task (const juce::String& taskName)
    : NameableObject (taskName),
      state (TaskState::uninitialized)
{
    paused.setParent (this);
    progression.setParent (this);
    progressionString.setParent (this);
    status.setParent (this);
    state.setParent (this);
    relatedFile.setParent (this);
}

bool Task::initialize (juce::String&)
{
    return true;
}

double Task::getMillisecondCounter() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool Task::isPersistent()
{
    auto* cls = getClass();
    return cls != nullptr && cls->getBooleanAttribute ("persistentTask", false);
}

bool Task::isOnOwnerThread() const noexcept
{
    // Read once, so the null test and the comparison see the same value.
    const auto owner = ownerThread.load();
    return owner != nullptr && owner == juce::Thread::getCurrentThreadId();
}

void Task::bindToCurrentThread() noexcept
{
    ownerThread = juce::Thread::getCurrentThreadId();
}

void Task::setProgression (double value, Notify notify)
{
    progression.setValue (juce::jlimit (0.0, 1.0, value), notify);
}

void Task::performCancel()
{
    cancel();
    progression.setValue (1.0, Notify::yes);
    progressionString.setValue ("Canceled", Notify::yes);
    canceledFlag = true;
}

// On the owner thread, setting the state already runs performCancel() through variableChanged(),
// cancel() follows here, and the next update performs the cancel step again before terminating. An
// override of cancel() must therefore tolerate repeated calls.
void Task::requestCancel()
{
    state.setValue (TaskState::canceled, Notify::yes);
    cancel();
}

void Task::variableChanged (Object& variable, Object& changedObject)
{
    NameableObject::variableChanged (variable, changedObject);

    // Canceled by the owner itself: the cancel step runs now; from another thread it waits for
    // the next update, which runs on the owner thread.
    if (&changedObject == &state && state.getValue() == TaskState::canceled && isOnOwnerThread())
        performCancel();
}

// Moves from the expected duration to the measured one as evidence grows. With 100 expected, blend
// is 1: after 0.5 seconds at p = 0.01, measured is 50 and the result 100 + 0.5 * (50 - 100) = 75.
// From 1 second on, only the measurement counts. The test for zero prevents a division by zero.
double Task::estimateTotalDuration (double p) const
{
    const auto prior = getExpectedDuration();

    if (p == 0.0)
        return prior;

    const auto measured = runningTime / p;
    const auto blend = juce::jmax (0.5, prior * 0.01);

    if (runningTime < blend)
        return prior + (runningTime / blend) * (measured - prior);

    return measured;
}

void Task::update()
{
    if (ownerThread.load() == nullptr)
        bindToCurrentThread();

    jassert (isOnOwnerThread());

    // Tested before the state, so a cancel requested from another thread also waits until the task
    // is resumed.
    if (paused.getValue())
        return;

    switch (state.getValue())
    {
        case TaskState::uninitialized:
        {
            progressionString.setValue ("Task initializing, please wait...", Notify::yes);
            juce::String errorText;

            if (initialize (errorText))
            {
                state.setValue (TaskState::running, Notify::yes);
            }
            else
            {
                // Set before the state, so code reacting to terminated can already read the error.
                status.setError (errorText);
                state.setValue (TaskState::terminated, Notify::yes);
                progressionString.setValue ("Error: " + errorText, Notify::yes);
            }

            break;
        }

        case TaskState::canceled:
            performCancel();
            state.setValue (TaskState::terminated, Notify::yes);
            break;

        case TaskState::running:
        {
            // -1.0 means the clock has not started; starting it here leaves initialization out of
            // the running time.
            if (lastStepTime == -1.0)
                lastStepTime = getMillisecondCounter();

            auto p = progression.getValue();
            auto text = progressionString.getValue();

            // The step gets back the text it gave, without the remaining time appended to it last
            // time: a step that leaves the text alone would otherwise see it grow at every step.
            if (appendedRemainingTime.isNotEmpty() && text.endsWith (appendedRemainingTime))
                text = text.dropLastCharacters (appendedRemainingTime.length());

            appendedRemainingTime.clear();
            const auto goesOn = step (p, text);

            // NaN is no progress.
            p = std::isnan (p) ? 0.0 : juce::jlimit (0.0, 1.0, p);

            const auto now = getMillisecondCounter();
            // Milliseconds become seconds, and one gap between steps adds at most 1: after a pause
            // of a minute the total grows by 1, not 60, which keeps the estimate usable.
            runningTime += juce::jlimit (0.0, 1.0, (now - lastStepTime) / 1000.0);
            lastStepTime = now;

            progression.setValue (p, Notify::yes);

            if (p > 0.0 && p < 1.0 && ! isPersistent())
            {
                const auto remaining = (1.0 - p) * estimateTotalDuration (p);
                appendedRemainingTime = "    (Remaining time: " + juce::RelativeTime (remaining).getDescription ("0") + ")";
                text << appendedRemainingTime;
            }

            progressionString.setValue (text, Notify::yes);

            // Comes last, so the final progression and text are in place when the end is
            // signalled.
            if (! goesOn)
                state.setValue (TaskState::terminated, Notify::yes);

            break;
        }

        case TaskState::terminated:
        default:
            break;
    }
}

TaskClass::TaskClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { ZEK_VARIABLE (Task, paused, "Boolean", false),
                      ZEK_VARIABLE (Task, progression, "Percentage", true),
                      ZEK_VARIABLE (Task, progressionString, "String", true),
                      ZEK_VARIABLE (Task, status, "SuccessStatus", true),
                      ZEK_VARIABLE (Task, state, "TaskState", true),
                      ZEK_VARIABLE (Task, relatedFile, "NativeFile", false) } })
{
}

} // namespace zek
