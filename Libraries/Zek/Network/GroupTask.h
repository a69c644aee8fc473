#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Task.h"

namespace zek
{

//==============================================================================
/**
    A task made of sub-tasks, which it owns and advances one at a time, on its own owner thread.

    - A task list (sequential false) keeps running: each step advances the first sub-task that is
      not terminated and skips paused ones; finished sub-tasks stay until removeTerminatedTasks().
    - A sequence (sequential true) ends when all its sub-tasks are terminated, when it meets a paused
      one, or at the first sub-task that ended with an error: the group takes that status and the
      sub-tasks after it are canceled.

    Its progress is the running time of the (non-persistent) sub-tasks over their expected total,
    and its text "n / m tasks". Sub-tasks that were canceled are removed at the next step. Pausing
    the group pauses every sub-task; canceling it cancels every sub-task.

    Whether the group can be paused or canceled is fixed by whoever builds it. Its variables continue
    those of Task with: tasks (OwnedVector(Task)), pausable, cancelable and sequential (Boolean).
*/
class GroupTask : public Task
{
public:
    /** A task named "Tasks (group)" with no sub-tasks, not sequential. */
    GroupTask (bool isPausable, bool isCancelable);

    bool isPausable() const override    { return pausable.getValue(); }
    bool step (double& progression, juce::String& text) override;
    /** Every sub-task gets the state canceled. */
    void cancel() override;

    /** Removes the terminated sub-tasks; with notify, signals one change of tasks when any went. */
    void removeTerminatedTasks (bool notify);
    /** True when some sub-task is running and not paused. */
    bool hasRunningTask() const;

    void variableChanged (Object& variable, Object& changedObject) override;
    /** The name of a group is editable only inside another task. */
    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override;

    OwnedVector<Task> tasks;
    Boolean pausable;
    Boolean cancelable;
    Boolean sequential;
};

/** The meta-class "GroupTask": its new instances can be neither paused nor canceled. */
class GroupTaskClass : public CppClassOf<GroupTask, GroupTaskClass>
{
public:
    GroupTaskClass();

    Object* createInstance() override;
};

} // namespace zek
