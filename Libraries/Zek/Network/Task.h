#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <atomic>

namespace zek
{

//==============================================================================
/**
    A long piece of work that a service carries out and the user can follow, pause or cancel. Its
    variables, in order: name (from NameableObject), paused (Boolean), progression (Percentage,
    read-only), progressionString (String, read-only), status (SuccessStatus, read-only), state
    (TaskState, read-only) and relatedFile (NativeFile). The read-only ones are written by the task
    itself, never by an editor.
*/
class Task : public NameableObject
{
public:
    /** Not paused, no progression, success, uninitialized, no related file. */
    explicit Task (const juce::String& taskName = {});

    //==============================================================================
    /** Seconds the task expects to take before its progress tells more; one minute by default. */
    virtual double getExpectedDuration() const      { return 60.0; }
    /** Whether the user may pause it; true by default. */
    virtual bool isPausable() const                 { return true; }
    /** Prepares the work; false (with errorText) when the task cannot start. True by default. */
    virtual bool initialize (juce::String& errorText);
    /** Does one step of the work: may change the progression (0 to 1; it is clamped) and the text.
        Returns true while the task goes on. Called on the owner thread only. */
    virtual bool step (double& progression, juce::String& text) = 0;
    /** Hook run by the cancel step; nothing by default. */
    virtual void cancel() {}

    //==============================================================================
    /** Advances the task by one step (see the class comment). Owner thread only. */
    void update();
    /** The cancel step: cancel(), then progression 1, progressionString "Canceled" and the
        canceled flag, all notified. */
    void performCancel();
    /** state becomes canceled, then cancel() runs. */
    void requestCancel();
    /** Stores value clamped to [0, 1]. */
    void setProgression (double value, Notify notify = Notify::yes);
    /** True when the task has an owner thread and it is the calling thread. */
    bool isOnOwnerThread() const noexcept;
    /** Makes the calling thread the owner thread (a group binds its sub-tasks to its own). */
    void bindToCurrentThread() noexcept;
    /** The expected total duration in seconds at progression p: the prior (getExpectedDuration) at
        0, then blending into running time / p during the first max (0.5, prior * 0.01) seconds. */
    double estimateTotalDuration (double p) const;
    /** The time spent stepping, in seconds (at most one second counted per step). */
    double getRunningTime() const noexcept          { return runningTime; }
    /** Set by the cancel step; a group removes the sub-tasks that carry it. */
    bool isCanceled() const noexcept                { return canceledFlag; }
    /** The class attribute persistentTask (false without it). */
    bool isPersistent();

    void variableChanged (Object& variable, Object& changedObject) override;

    Boolean paused;
    Percentage progression;
    StringObject progressionString;
    SuccessStatus status;
    TaskState state;
    NativeFile relatedFile;

protected:
    /** The high-resolution millisecond counter that times the steps. */
    virtual double getMillisecondCounter() const;

private:
    bool canceledFlag = false;
    std::atomic<juce::Thread::ThreadID> ownerThread { nullptr };   // null until the first update
    double lastStepTime = -1.0;
    double runningTime = 0.0;
    juce::String appendedRemainingTime;     // what the last step appended to its text
};

/** The meta-class "Task": abstract. */
class TaskClass : public CppClassOf<Task, TaskClass>
{
public:
    TaskClass();
};

} // namespace zek
