/*
 * Advances a set of owned sub-tasks from a single step function. Each step() over a non-empty set
 * makes two passes: the first sums times for the progress and drops canceled sub-tasks, the second
 * updates at most one sub-task and returns whether the group goes on. The sequential flag decides
 * what an empty, paused or finished set means: a list stays alive, a sequence ends. Pausing and
 * canceling only write to the sub-tasks; later steps act on it.
 */
#include "Zek/Network/GroupTask.h"

namespace zek
{

GroupTask::GroupTask (bool isPausable, bool isCancelable)
    : Task ("Tasks (group)"),
      pausable (isPausable),
      cancelable (isCancelable),
      sequential (false)
{
    tasks.setParent (this);
    pausable.setParent (this);
    cancelable.setParent (this);
    sequential.setParent (this);
}

bool GroupTask::step (double& progressionValue, juce::String& text)
{
    const bool isSequential = sequential.getValue();

    // With nothing to do a list returns true and waits for sub-tasks, while a sequence returns
    // false and is over.
    if (tasks.isEmpty())
    {
        progressionValue = 0.0;
        text.clear();
        return ! isSequential;
    }

    // A sub-task that ended after 4 s and one running for 2 s with an estimate of 6 s give (4 + 2)
    // / (4 + 6) = 0.6.
    double elapsedSum = 0.0, totalSum = 0.0;
    int numFinished = 0;

    for (int i = 0; i < tasks.getNumElements();)
    {
        auto* task = tasks.getTypedElement (i);

        if (task == nullptr)
        {
            ++i;
            continue;
        }

        if (! task->isPersistent())
        {
            task->bindToCurrentThread();
            elapsedSum += task->getRunningTime();

            if (task->state.getValue() == TaskState::terminated)
            {
                ++numFinished;
                totalSum += task->getRunningTime();
            }
            else
            {
                totalSum += task->estimateTotalDuration (task->progression.getValue());
            }
        }

        if (task->isCanceled())
        {
            // The task that takes its place is looked at next.
            tasks.removeAt (i, true);
            continue;
        }

        ++i;
    }

    // The total is zero when, for example, only persistent sub-tasks are left; 1.0 then avoids a
    // division by zero.
    progressionValue = totalSum != 0.0 ? elapsedSum / totalSum : 1.0;

    // Counted after the removals and over every element, so persistent sub-tasks raise the second
    // number though they never enter the first.
    const auto numTasks = tasks.getNumElements();
    text = juce::String (numFinished) + " / " + juce::String (numTasks) + (numTasks == 1 ? " task" : " tasks");

    for (int i = 0; i < tasks.getNumElements(); ++i)
    {
        auto* task = tasks.getTypedElement (i);

        if (task == nullptr)
            continue;

        if (task->paused.getValue())
        {
            if (isSequential)
                return false;

            continue;
        }

        if (task->state.getValue() != TaskState::terminated)
        {
            // The first pass binds only the non-persistent sub-tasks, so a persistent one relies
            // on this call before its update.
            task->bindToCurrentThread();
            task->update();
            return true;
        }

        // An error is noticed one step after the update that caused it, because that update
        // returned at once. In a list the failed sub-task is simply passed over.
        if (isSequential && task->status.isError())
        {
            task->status.copyTo (status);

            for (int j = i + 1; j < tasks.getNumElements(); ++j)
                if (auto* later = tasks.getTypedElement (j))
                    later->state.setValue (TaskState::canceled, Notify::yes);

            return false;
        }
    }

    // Reached when no sub-task is left to advance: all are terminated or, in a list, paused.
    return ! isSequential;
}

void GroupTask::cancel()
{
    // The sub-tasks stay in the vector here; step() removes those that report isCanceled().
    for (int i = 0; i < tasks.getNumElements(); ++i)
        if (auto* task = tasks.getTypedElement (i))
            task->state.setValue (TaskState::canceled, Notify::yes);
}

void GroupTask::removeTerminatedTasks (bool notify)
{
    const auto before = tasks.getNumElements();

    // Going backwards, a removal shifts only elements already visited.
    for (int i = tasks.getNumElements(); --i >= 0;)
        if (auto* task = tasks.getTypedElement (i))
            if (task->state.getValue() == TaskState::terminated)
                tasks.removeAt (i, false);

    if (notify && tasks.getNumElements() != before)
        tasks.changed();
}

bool GroupTask::hasRunningTask() const
{
    for (int i = 0; i < tasks.getNumElements(); ++i)
        if (auto* task = tasks.getTypedElement (i))
            if (task->state.getValue() == TaskState::running && ! task->paused.getValue())
                return true;

    return false;
}

// The group's value overwrites that of each sub-task, so resuming the group also resumes a
// sub-task that was paused on its own.
void GroupTask::variableChanged (Object& variable, Object& changedObject)
{
    // The sub-tasks follow the group's pause before the group reacts to it.
    if (&changedObject == &paused)
        for (int i = 0; i < tasks.getNumElements(); ++i)
            if (auto* task = tasks.getTypedElement (i))
                task->paused.setValue (paused.getValue(), Notify::yes);

    Task::variableChanged (variable, changedObject);
}

bool GroupTask::isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &name)
    {
        // The search starts at the parent, so the group itself does not count, and a task at any
        // height above it is enough.
        for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (dynamic_cast<const Task*> (ancestor) != nullptr)
                return true;

        return false;
    }

    return Task::isVariableEditable (variable, declarator);
}

GroupTaskClass::GroupTaskClass()
    : CppClassOf ({ "Task", false, {},
                    { ZEK_VARIABLE (GroupTask, tasks, "OwnedVector(Task)", false),
                      ZEK_VARIABLE (GroupTask, pausable, "Boolean", false),
                      ZEK_VARIABLE (GroupTask, cancelable, "Boolean", false),
                      ZEK_VARIABLE (GroupTask, sequential, "Boolean", false) } })
{
}

Object* GroupTaskClass::createInstance()
{
    return new GroupTask (false, false);
}

} // namespace zek
