#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Task.h"

namespace zek
{

//==============================================================================
/**
    A task made of sub-tasks, run one after the other when sequential, otherwise together. Whether
    the group can be paused or canceled is fixed by whoever builds it. Its variables continue those
    of Task with: tasks (OwnedVector(Task)), pausable, cancelable and sequential (Boolean).
*/
class GroupTask : public Task
{
public:
    /** A task named "Tasks (group)" with no sub-tasks, not sequential. */
    GroupTask (bool isPausable, bool isCancelable);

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
