#include "Zek/Network/Task.h"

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
