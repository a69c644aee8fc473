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
