#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/Attachable.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zek
{
class ExecutionContext;
}

namespace flox
{

class MenuCustomWidget;

//==============================================================================
/**
    A command of the user interface, aimed at one object, its target. It knows its caption, summary,
    category, icon and default key press, whether it can run now (enabled) and whether it shows as
    ticked, and brings both up to date in updateState. Menus, buttons, tables and the program's own
    code make a command when they need one, show it or run it once (run, executeInDefaultContext),
    and release it. The base opens no transaction: a command that changes objects does so in a named
    transaction of its own.

    The texts come from name (caption only), else from the string attributes "shortDescription",
    "summary" and "category", looked up in the declaration of the variable through which the command
    is held and then in the command's class.

    Variables: name (String, empty), target (the weak pointer to the target), enabled (Boolean,
    true), ticked (Boolean, false). Message thread only.
*/
class ObjectCommand : public zek::NameableObject, public zek::Attachable
{
public:
    ObjectCommand();
    explicit ObjectCommand (zek::Object* target, const juce::String& name = {});
    ~ObjectCommand() override;

    /** The caption (getCaption). */
    juce::String getName() const override;

    /** name when not empty, else the attribute "shortDescription", else the friendly name of the class. */
    virtual juce::String getCaption();
    /** The attribute "summary", else the caption; it names the section the command runs in. */
    virtual juce::String getSummary();
    /** The text of the command's menu item: the caption. */
    virtual juce::String getMenuItemText()      { return getCaption(); }
    /** The skin path of the command's icon: held by a menu (its parent or grandparent is an
        ObjectMenu), the first "MenuItems" image of its class or a base; else the class icon under
        "Class". "" when none. */
    virtual juce::String getIconPath();
    /** A live entry that a menu shows in place of a plain item, owned by the caller; none in the base. */
    virtual MenuCustomWidget* createMenuItemWidget()    { return nullptr; }
    /** Whether the command only reads its target (copy, select): it is offered although the target
        is not editable. False in the base. */
    virtual bool worksOnReadOnlyTarget()        { return false; }
    /** The attribute "category", else "General". */
    virtual juce::String getCategory();
    /** The key press published with the command as an application command; none in the base. */
    virtual juce::KeyPress getDefaultKeyPress() { return {}; }
    /** Brings enabled and ticked up to date with the target; nothing in the base. */
    virtual void updateState()                  {}
    /** Whether the command shows a ticked state (ticked is then meaningful, and its item no icon). */
    virtual bool isTickable()                   { return false; }

    /** Runs the command once in context: inside a section named by the summary, after reporting
        "Command class: " and the class, then updates its own state and the application commands'.
        enabled is not tested: the caller decides. An exception of execute leaves the section and
        reaches the caller. */
    void run (zek::ExecutionContext& context);
    /** run in the execution context of the calling thread. */
    void executeInDefaultContext();

    /** Whether the command can run now: enabled, and with an editable target unless it works on a
        read-only one. */
    bool canExecute();
    /** Runs the command in the default context when canExecute(); true when it ran. */
    bool executeIfPossible();

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void attachVariables() override;

    zek::Boolean enabled { true };
    zek::Boolean ticked;

protected:
    /** The work of the command, reporting into context. */
    virtual void execute (zek::ExecutionContext& context) = 0;

private:
    juce::String getTextAttribute (const juce::String& attribute, const juce::String& fallback);
};

//==============================================================================
/** The typed command base over the target's compiled class ("Command(T)" in the registry). */
template <class Target>
class Command : public ObjectCommand
{
public:
    Command() = default;
    explicit Command (Target* initialTarget, const juce::String& name = {}) : ObjectCommand (initialTarget, name) {}

    /** The target when it resolves to a Target, else null. */
    Target* getTypedTarget()    { return dynamic_cast<Target*> (getTarget()); }
};

/** The meta-class "ObjectCommand": abstract, base "NameableObject"; the command library registers it. */
class ObjectCommandClass : public zek::CppClassOf<ObjectCommand, ObjectCommandClass>
{
public:
    ObjectCommandClass();
};

/** Creates a command of the class named by the class expression className, aims it at target, names
    it when name is not empty, parents it to parent and runs it once in context, then releases it.
    False, and nothing runs, when no such class exists or it is abstract. */
bool runCommandByClassName (zek::ExecutionContext& context, const juce::String& className, zek::Object* target,
                            zek::Object* parent = nullptr, const juce::String& name = {});

/** True while Ctrl and Alt are both held in the toolkit's last known modifier keys (Shift and the
    mouse buttons do not matter): secret and deprecated entries are offered then. */
bool areSecretModifiersDown();

/** The skin paths of a class's icons, which the command library lends the core: the first "MenuItems"
    image of the class or a base ("Object" excluded), and the class icon under "Class" (size 0). */
inline zek::Hook<juce::String (zek::Class* cls)> menuItemIconPathOfClass;
inline zek::Hook<juce::String (zek::Class* cls)> classIconPathOfClass;

/** Refreshes the states of the current UI service's application commands after a command ran (true
    when there was a service to refresh); the application library installs it. */
inline zek::Hook<bool()> refreshApplicationCommandStates;

} // namespace flox
