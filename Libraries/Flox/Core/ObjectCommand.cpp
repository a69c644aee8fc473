/*
 * Runs user-interface commands on a target object and works out the texts and icon they show.
 * executeIfPossible() tests canExecute() and then reaches run() through executeInDefaultContext(),
 * while run() itself tests nothing. A run opens a section, calls the subclass's execute(), then
 * updates the command's own state before the application commands are refreshed.
 * runCommandByClassName() serves callers that know only a class name: it creates a command, runs
 * it once and lets it go.
 */
#include "Flox/Core/ObjectCommand.h"

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

ObjectCommand::ObjectCommand()
{
    getTargetPointer().setParent (this);
    enabled.setParent (this);
    ticked.setParent (this);
}

ObjectCommand::ObjectCommand (zek::Object* initialTarget, const juce::String& initialName)
    : zek::NameableObject (initialName), zek::Attachable (initialTarget)
{
    getTargetPointer().setParent (this);
    enabled.setParent (this);
    ticked.setParent (this);
}

ObjectCommand::~ObjectCommand()
{
    detachFromAll();
}

juce::String ObjectCommand::getName() const
{
    // getCaption() is virtual and not const, hence the cast. An override of it must not call
    // getName(), or the two would call each other without end.
    return const_cast<ObjectCommand*> (this)->getCaption();
}

juce::String ObjectCommand::getTextAttribute (const juce::String& attribute, const juce::String& fallback)
{
    auto* cls = getClass();
    return cls != nullptr ? cls->getStringAttribute (getDeclaration(), attribute, fallback) : fallback;
}

juce::String ObjectCommand::getCaption()
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    return getTextAttribute ("shortDescription", getClassFriendlyName());
}

juce::String ObjectCommand::getSummary()
{
    // An attribute that is present but empty counts as missing, so the caption is used for it too.
    const auto summary = getTextAttribute ("summary", {});
    return summary.isNotEmpty() ? summary : getCaption();
}

juce::String ObjectCommand::getCategory()
{
    const auto category = getTextAttribute ("category", {});
    return category.isNotEmpty() ? category : juce::String ("General");
}

juce::String ObjectCommand::getIconPath()
{
    auto* parent = getParent();
    // A dynamic_cast of null gives null, so only the grandparent test needs its own null check.
    const bool heldByMenu = dynamic_cast<ObjectMenu*> (parent) != nullptr
                             || (parent != nullptr && dynamic_cast<ObjectMenu*> (parent->getParent()) != nullptr);

    return heldByMenu ? menuItemIconPathOfClass.callOr ({}, getClass())
                      : classIconPathOfClass.callOr ({}, getClass());
}

void ObjectCommand::run (zek::ExecutionContext& context)
{
    // Closes when run() is left, also by an exception from execute(); the state updates below are
    // then skipped.
    const zek::ScopedExecutionSection section (context, getSummary());
    auto* cls = getClass();
    context.information ("Command class: " + (cls != nullptr ? cls->getClassExpressionText() : juce::String()));
    execute (context);
    updateState();

    refreshApplicationCommandStates.callOr (false);
}

void ObjectCommand::executeInDefaultContext()
{
    run (zek::getCurrentExecutionContext());
}

bool ObjectCommand::canExecute()
{
    // For a command that works on a read-only target, enabled alone decides and isTargetEditable()
    // is not asked.
    return enabled.getValue() && (worksOnReadOnlyTarget() || isTargetEditable());
}

bool ObjectCommand::executeIfPossible()
{
    if (! canExecute())
        return false;

    executeInDefaultContext();
    return true;
}

void ObjectCommand::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &getTargetPointer())
    {
        // A change of the target pointer ends here; changes of other variables go on to the base.
        updateTarget();
        return;
    }

    zek::NameableObject::variableChanged (variable, changedObject);
}

void ObjectCommand::attachVariables()
{
    zek::NameableObject::attachVariables();
    synchronizeTarget();

    // A command whose target is already set when its variables are attached gets its
    // targetChanged() call here.
    if (hasTarget())
        targetChanged();
}

//==============================================================================
ObjectCommandClass::ObjectCommandClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { zek::VariableSpec { "ObjectWeakPointer", "target",
                                          [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectCommand&> (o).getTargetPointer(); },
                                          false },
                      ZEK_VARIABLE (ObjectCommand, enabled, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ObjectCommand, ticked, "Boolean", false) } })
{
}

//==============================================================================
bool runCommandByClassName (zek::ExecutionContext& context, const juce::String& className, zek::Object* target,
                            zek::Object* parent, const juce::String& name)
{
    auto* cls = zek::findClass (className);

    if (cls == nullptr || cls->isAbstract())
        return false;

    auto* created = cls->createObject();
    auto* command = dynamic_cast<ObjectCommand*> (created);

    if (command == nullptr)
    {
        // A class that makes no command: what it made is nobody's.
        if (created != nullptr)
            created->destroy();

        return false;
    }

    // The only reference: released however the run ends, a throwing command included.
    struct Held
    {
        explicit Held (ObjectCommand& c) : command (c)  { command.addReference(); }
        ~Held()                                         { command.releaseReference(); }
        ObjectCommand& command;
    } held (*command);

    // Target, name and parent are set before run(), whose section is named by getSummary().
    // Without a "summary" attribute that falls back to the caption, and so to the name given here.
    command->setTarget (target, true);

    if (name.isNotEmpty())
        command->name.setValue (name, zek::Notify::yes);

    command->setParent (parent);
    command->run (context);
    // True means that the command ran, not that it achieved anything. enabled is not tested on
    // this path, because run() is called directly.
    return true;
}

bool areSecretModifiersDown()
{
    // isCtrlDown() means the Control key on macOS as well, not Command.
    const auto modifiers = juce::ModifierKeys::currentModifiers;
    return modifiers.isCtrlDown() && modifiers.isAltDown();
}

} // namespace flox
