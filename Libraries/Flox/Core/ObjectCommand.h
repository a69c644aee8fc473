#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/Class.h"
#include "Zek/Pointer/Attachable.h"

namespace flox
{

//==============================================================================
/**
    A command of the user interface, aimed at one object, its target: it knows whether it can run
    (enabled) and whether it shows as ticked, and brings both up to date in refresh, which the UI
    service calls after every command has run. The base refreshes nothing and runs nothing; the
    commands of the command module, and those of widgets and layouts, derive from it here in the core
    so that every module can hold and run them.

    Variables: enabled (Boolean, true), ticked (Boolean, false), target (the weak pointer to the
    target). Message thread only.
*/
class ObjectCommand : public zek::Object, public zek::Attachable
{
public:
    ObjectCommand();
    explicit ObjectCommand (zek::Object* target);
    ~ObjectCommand() override;

    /** Brings enabled and ticked up to date with the command's target; nothing in the base. */
    virtual void refresh() {}

    /** Whether the command runs on a target that is absent or not editable (a command that only
        shows or copies); false in the base. */
    virtual bool runsWithoutEditableTarget()    { return false; }
    /** Whether the command shows a ticked state (ticked is then meaningful); false in the base. */
    virtual bool hasTickedState()               { return false; }
    /** The skin path of the command's icon: commands with an icon of their own override it; the base
        gives the icon of the command's class (menuIconPathOfClass in ObjectMenu.h), "" when none. */
    virtual juce::String getIconPath();

    /** Whether the command can run now: enabled, and with an editable target unless it runs without one. */
    bool canExecute();
    /** Runs the command when canExecute(); true when it did something. */
    bool executeIfPossible();

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean enabled { true };
    zek::Boolean ticked;

protected:
    /** What the command does; called only when it can run. The base does nothing (false). */
    virtual bool execute()                      { return false; }
};

//==============================================================================
/** The typed command base over the target's compiled class. */
template <class Target>
class Command : public ObjectCommand
{
public:
    Command() = default;
    explicit Command (Target* initialTarget) : ObjectCommand (initialTarget) {}

    /** The target when it resolves to a Target, else null. */
    Target* getTypedTarget()    { return dynamic_cast<Target*> (getTarget()); }
};

/** The meta-class "ObjectCommand": abstract, base "Object"; the command library registers it. */
class ObjectCommandClass : public zek::CppClassOf<ObjectCommand, ObjectCommandClass>
{
public:
    ObjectCommandClass();
};

} // namespace flox
