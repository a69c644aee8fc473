#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/StandardEnumerations.h"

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

    Boolean paused;
    Percentage progression;
    StringObject progressionString;
    SuccessStatus status;
    TaskState state;
    NativeFile relatedFile;
};

/** The meta-class "Task": abstract. */
class TaskClass : public CppClassOf<Task, TaskClass>
{
public:
    TaskClass();
};

} // namespace zek
