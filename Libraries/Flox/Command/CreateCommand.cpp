/*
 * Makes objects and puts them into a target. CreateCommand::execute fixes the order of the steps:
 * createObject, the optional decorator, insertCreatedObject, then onObjectCreated. The subclasses
 * here supply the first step, making the object from a class, a held State, a typed text or a
 * picked folder; a null from it ends the run before anything is inserted. The free functions at
 * the end choose a command class for a class or a container and aim a new command at the target.
 */
#include "Flox/Command/CreateCommand.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/ObjectInsertion.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Utilities/IconPaths.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/NativeDirectory.h"
#include "Zek/Standard/PresetSelector.h"

namespace flox
{

ObjectCreationDecoratorClass::ObjectCreationDecoratorClass()
    : CppClassOf ({ "Object", true })
{
}

//==============================================================================
ApplyPresetObjectCreationDecorator::ApplyPresetObjectCreationDecorator()
{
    libraryName.setParent (this);
    presetName.setParent (this);
}

ApplyPresetObjectCreationDecorator::ApplyPresetObjectCreationDecorator (const juce::String& library, const juce::String& preset)
    : ApplyPresetObjectCreationDecorator()
{
    libraryName.setValue (library, zek::Notify::no);
    presetName.setValue (preset, zek::Notify::no);
}

void ApplyPresetObjectCreationDecorator::decorate (zek::Object& object)
{
    // The selector is looked up by its meta-class. A missing class, a missing variable and a
    // failed cast all end as null, and the object is then left as it is.
    auto* selectorClass = zek::PresetSelectorClass::getInstance();
    auto* selector = selectorClass != nullptr ? dynamic_cast<zek::PresetSelector*> (object.findVariableOfClass (selectorClass)) : nullptr;

    if (selector == nullptr)
        return;

    const auto& library = libraryName.getValue();
    // With library "Basic" and preset "Soft" the path is "Basic/Soft"; with an empty library it is
    // just "Soft", without a leading slash.
    selector->selectPreset (library.isNotEmpty() ? library + "/" + presetName.getValue() : presetName.getValue(), zek::Notify::yes);
}

ApplyPresetObjectCreationDecoratorClass::ApplyPresetObjectCreationDecoratorClass()
    : CppClassOf ({ "ObjectCreationDecorator", false, {},
                    { ZEK_VARIABLE (ApplyPresetObjectCreationDecorator, libraryName, "String", false),
                      ZEK_VARIABLE (ApplyPresetObjectCreationDecorator, presetName, "String", false) } })
{
}

//==============================================================================
CreateCommand::CreateCommand()
{
    creationDecorator.setParent (this);
}

CreateCommand::CreateCommand (zek::Object* target, const juce::String& name, zek::Object* initialInsertionPoint)
    : ObjectCommand (target, name)
{
    creationDecorator.setParent (this);
    // Held weakly: the command does not keep the insertion point alive, and once that object is
    // gone the new one goes to the end.
    insertionPoint.set (initialInsertionPoint, false);
}

juce::String CreateCommand::getCaption()
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    if (auto* decorator = creationDecorator.get())
        return decorator->getCaption();

    auto* target = getTarget();
    auto* created = target != nullptr ? getCreatedClass (*target) : nullptr;
    // Reads "Create Object" when there is no target or its class names no element class.
    return "Create " + (created != nullptr ? created->getName() : juce::String ("Object"));
}

zek::Class* CreateCommand::getIconClass()
{
    auto* target = getTarget();
    return target != nullptr ? getCreatedClass (*target) : nullptr;
}

juce::String CreateCommand::getIconPath()
{
    auto* cls = getIconClass();

    if (cls == nullptr)
        return {};

    if (auto menuItemIcon = getClassMenuItemIconPath (cls); menuItemIcon.isNotEmpty())
        return menuItemIcon;

    if (auto overlayIcon = getClassOverlayIconPath (cls); overlayIcon.isNotEmpty())
        return overlayIcon;

    return getClassIconPath (cls, 0);
}

zek::Class* CreateCommand::getCreatedClass (zek::Object& target)
{
    // Null when the target has no class or its class lacks the attribute, so a caller must test
    // the result before using it.
    auto* cls = target.getClass();
    return cls != nullptr ? cls->getClassAttribute ("target", nullptr) : nullptr;
}

zek::Object* CreateCommand::insertCreatedObject (zek::Object& target, zek::Object& object)
{
    // The insertion point is read only now, after createObject and the decorator have run, so one
    // that died during a dialogue counts as null.
    return insertObjectAfter (target, insertionPoint.get(), &object, nullptr, nullptr, nullptr, true);
}

void CreateCommand::onObjectCreated (zek::Object& object)
{
    // A widget made in a layout's list is brought into view (a tabbed layout selects its tab);
    // anything else is selected when it lives in a space.
    auto* target = getTarget();

    // Here the target is a list owned by a layout, so its parent is the layout itself. The return
    // below applies to non-widgets too: for a target inside a layout the selection hook is never
    // called.
    if (auto* layout = target != nullptr ? dynamic_cast<VectorLayout*> (target->getParent()) : nullptr)
    {
        if (auto* widget = dynamic_cast<Widget*> (&object))
            layout->showChild (*widget);

        return;
    }

    // A uid of 0 means the object lives in no object space, so there is nothing to select. Without
    // an installed hook the call yields false, which is ignored.
    if (object.getUid() != 0)
        selectObjectHook.callOr (false, this, &object);
}

void CreateCommand::execute (zek::ExecutionContext& context)
{
    auto* target = getTarget();

    if (target == nullptr)
        return;

    auto* object = createObject (context, *target);
    // Stored even when null, so that a cancelled or failed run does not leave the object of an
    // earlier run as the last created one.
    lastCreatedObject.set (object, false);

    if (object == nullptr)
        return;

    if (auto* decorator = creationDecorator.get())
    {
        // The decorator may look at the object's owners: it is held meanwhile.
        object->addReference();
        decorator->decorate (*object);
        // Passing false lowers the count without destroying the object, which insertCreatedObject
        // still needs.
        object->releaseReference (false);
    }

    // The inserted object is taken from the result, not assumed to be the one passed in. On null
    // nothing is shown or selected.
    if (auto* inserted = insertCreatedObject (*target, *object))
    {
        lastCreatedObject.set (inserted, false);
        onObjectCreated (*inserted);
    }
}

CreateCommandClass::CreateCommandClass()
    : CppClassOf ({ "ObjectCommand", true, {},
                    { ZEK_VARIABLE (CreateCommand, creationDecorator, "OwnedPointer(ObjectCreationDecorator)", false) } })
{
}

//==============================================================================
DefaultCreateCommand::DefaultCreateCommand (zek::Object* target, zek::Class* cls, const juce::String& name)
    : CreateCommand (target, name), classToCreate (cls)
{
}

// For a class named "Slider" the caption is "Slider", without the "Create " that the base version
// puts in front. The target's element class is not consulted here.
juce::String DefaultCreateCommand::getCaption()
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    if (auto* decorator = creationDecorator.get())
        return decorator->getCaption();

    return classToCreate != nullptr ? classToCreate->getName() : juce::String ("Create Object");
}

zek::Class* DefaultCreateCommand::getIconClass()
{
    return classToCreate != nullptr ? classToCreate : CreateCommand::getIconClass();
}

zek::Object* DefaultCreateCommand::createObject (zek::ExecutionContext&, zek::Object& target)
{
    // A class set explicitly wins. createDefaultCreateCommand leaves it unset, and the target's
    // element class then decides when the command runs.
    auto* cls = classToCreate != nullptr ? classToCreate : getCreatedClass (target);
    return cls != nullptr ? cls->createObject (&target) : nullptr;
}

DefaultCreateCommandClass::DefaultCreateCommandClass()
    : CppClassOf ({ "CreateCommand" })
{
}

//==============================================================================
StateCreateCommand::StateCreateCommand (zek::Object* target, const zek::StatePtr& initialState, const juce::String& name)
    : CreateCommand (target, name), state (initialState)
{
    state.setParent (this);
}

zek::Class* StateCreateCommand::getIconClass()
{
    // Resolves the class named by the State without creating an object. If the State, its class
    // expression, the registry or the class itself is missing, the icon falls back to the target's
    // element class.
    const auto& held = state.getState();
    auto* registry = zek::ClassRegistry::getInstance();

    if (held != nullptr && held->getClassExpression() != nullptr && registry != nullptr)
        if (auto* cls = registry->resolve (held->getClassExpression()))
            return cls;

    return CreateCommand::getIconClass();
}

zek::Object* StateCreateCommand::createObject (zek::ExecutionContext& context, zek::Object& target)
{
    const auto& held = state.getState();

    // A command made without a State ends here quietly, before the context is involved.
    if (held == nullptr)
        return nullptr;

    return zek::createObjectFromState (context, held, false, &target);
}

StateCreateCommandClass::StateCreateCommandClass()
    : CppClassOf ({ "CreateCommand", false, {}, { ZEK_VARIABLE (StateCreateCommand, state, "State", false) } })
{
}

//==============================================================================
zek::Object* StringCreateCommand::createObject (zek::ExecutionContext& context, zek::Object& target)
{
    juce::String text;

    // Asked before anything is created, so a cancelled question leaves no object to destroy.
    if (! context.askText ("Choose a value", text))
        return nullptr;

    auto* cls = zek::findClass ("String");
    auto* string = cls != nullptr ? dynamic_cast<zek::StringObject*> (cls->createObject (&target)) : nullptr;

    // Set without notification, as the string is not inserted until execute calls
    // insertCreatedObject.
    if (string != nullptr)
        string->setValue (text, zek::Notify::no);

    return string;
}

StringCreateCommandClass::StringCreateCommandClass()
    : CppClassOf ({ "CreateCommand" })
{
}

//==============================================================================
zek::Object* NativeDirectoryCreateCommand::createObject (zek::ExecutionContext&, zek::Object& target)
{
    auto* cls = getCreatedClass (target);
    // The directory has to exist before the user is asked, because browse is called on the object
    // itself.
    auto* made = cls != nullptr ? cls->createObject (&target) : nullptr;
    auto* directory = dynamic_cast<zek::NativeDirectory*> (made);

    // Covers both an object that is no native directory and a dialogue where no folder was picked.
    // It is made that gets destroyed, not directory, since the cast may have failed although an
    // object exists.
    if (directory == nullptr || ! directory->browse())
    {
        if (made != nullptr)
            made->destroy();

        return nullptr;
    }

    return directory;
}

NativeDirectoryCreateCommandClass::NativeDirectoryCreateCommandClass()
    : CppClassOf ({ "CreateCommand" })
{
}

//==============================================================================
zek::Class* getCreateCommandClass (zek::Class* cls)
{
    // createCreateCommand hands over the class to create through
    // DefaultCreateCommand::setClassToCreate. An associated class that does not derive from
    // DefaultCreateCommand could not receive it and is passed over. A null cls gives the default
    // class too.
    auto* defaultClass = DefaultCreateCommandClass::getInstance();

    if (cls != nullptr)
        if (auto* associated = cls->findAssociatedClass ("CreateCommand"))
            if (! associated->isAbstract() && defaultClass != nullptr && associated->inheritsFrom (defaultClass))
                return associated;

    return defaultClass;
}

/** A new command of commandClass (null when it makes no create command) aimed at target. */
static CreateCommand* newCreateCommandOnTarget (zek::Class* commandClass, zek::Object* target)
{
    auto* made = commandClass != nullptr ? commandClass->createObject() : nullptr;
    auto* command = dynamic_cast<CreateCommand*> (made);

    if (command == nullptr)
    {
        // An object of the wrong kind has no owner yet, so it is destroyed here rather than left
        // behind.
        if (made != nullptr)
            made->destroy();

        return nullptr;
    }

    command->setTarget (target, true);
    return command;
}

CreateCommand* createCreateCommand (zek::Class* cls, zek::Object* target, zek::Class* commandClass)
{
    if (cls == nullptr)
        return nullptr;

    if (commandClass == nullptr || commandClass == DefaultCreateCommandClass::getInstance())
        commandClass = getCreateCommandClass (cls);

    auto* command = newCreateCommandOnTarget (commandClass, target);

    if (command == nullptr)
        return nullptr;

    // Only a DefaultCreateCommand can carry cls. A command of another kind, asked for by the
    // caller, decides by itself what it makes, and cls merely gives it its name.
    if (auto* defaultCommand = dynamic_cast<DefaultCreateCommand*> (command))
        defaultCommand->setClassToCreate (cls);

    auto text = cls->getName();
    const bool deprecated = cls->getBooleanAttribute ("deprecated", false);

    // Deprecated takes precedence in the label: a class "Knob" marked both ways becomes "Knob
    // (deprecated)".
    if (deprecated || cls->getBooleanAttribute ("secret", false))
    {
        if (! areSecretModifiersDown())
        {
            // The command already exists at this point and nobody else owns it, so it must go
            // before null is returned.
            command->destroy();
            return nullptr;
        }

        text << (deprecated ? " (deprecated)" : " (secret)");
    }

    // The base and default captions prefer this name to everything else, which is how the suffix
    // becomes visible; it also hides the caption of a decorator added later.
    command->name.setValue (text, zek::Notify::yes);
    return command;
}

CreateCommand* createDefaultCreateCommand (zek::Object& container)
{
    auto* containerClass = container.getClass();
    auto* elementClass = containerClass != nullptr ? containerClass->getClassAttribute ("target", nullptr) : nullptr;
    zek::Class* commandClass = nullptr;

    // Looser than getCreateCommandClass: a concrete associated class need not derive from
    // DefaultCreateCommand, as no class to create is passed on. A container of "String" can thus
    // get StringCreateCommand.
    if (elementClass != nullptr)
        if (auto* associated = elementClass->findAssociatedClass ("CreateCommand"))
            if (associated != CreateCommandClass::getInstance() && ! associated->isAbstract())
                commandClass = associated;

    // A container without an element class still gets a default command; when run, it finds no
    // class to create and inserts nothing.
    if (commandClass == nullptr)
        commandClass = DefaultCreateCommandClass::getInstance();

    return newCreateCommandOnTarget (commandClass, &container);
}

} // namespace flox
