#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    What a create command does to the object it made before inserting it (applies a preset...).
    Abstract; its caption names it in menus.
*/
class ObjectCreationDecorator : public zek::Object
{
public:
    virtual juce::String getCaption() = 0;
    virtual void decorate (zek::Object& object) = 0;
};

/** The meta-class "ObjectCreationDecorator": abstract, base "Object". */
class ObjectCreationDecoratorClass : public zek::CppClassOf<ObjectCreationDecorator, ObjectCreationDecoratorClass>
{
public:
    ObjectCreationDecoratorClass();
};

//==============================================================================
/** Applies the preset libraryName + "/" + presetName (presetName alone without library) to the
    preset selector the new object has among its variables; objects without one stay as they are.
    Its caption is the preset's name. Variables: libraryName, presetName (String). */
class ApplyPresetObjectCreationDecorator : public ObjectCreationDecorator
{
public:
    ApplyPresetObjectCreationDecorator();
    ApplyPresetObjectCreationDecorator (const juce::String& libraryName, const juce::String& presetName);

    zek::StringObject libraryName, presetName;

    juce::String getCaption() override          { return presetName.getValue(); }
    void decorate (zek::Object& object) override;
};

/** The meta-class "ApplyPresetObjectCreationDecorator": base "ObjectCreationDecorator". */
class ApplyPresetObjectCreationDecoratorClass : public zek::CppClassOf<ApplyPresetObjectCreationDecorator, ApplyPresetObjectCreationDecoratorClass>
{
public:
    ApplyPresetObjectCreationDecoratorClass();
};

//==============================================================================
/**
    A command that makes an object and inserts it into its target (an owned vector, after the
    insertion point or at the end; an owned pointer), in a transaction "Create " + name, with a name
    made unique among its siblings; the service is then asked to select it.

    The caption is the command's name, else the decorator's caption, else "Create " + the friendly
    name of the created class. Variables: creationDecorator (OwnedPointer(ObjectCreationDecorator)).
    Message thread only.
*/
class CreateCommand : public ObjectCommand
{
public:
    CreateCommand();
    CreateCommand (zek::Object* target, const juce::String& name, zek::Object* insertionPoint = nullptr);

    zek::OwnedPointer<ObjectCreationDecorator> creationDecorator;

    /** The object after which the new object goes (null: at the end). */
    void setInsertionPoint (zek::Object* object)        { insertionPoint.set (object, false); }
    zek::Object* getInsertionPoint()                    { return insertionPoint.get(); }
    /** The object the last run made, while it lives. */
    zek::Object* getLastCreatedObject()                 { return lastCreatedObject.get(); }

    juce::String getCaption() override;
    /** The "MenuItems" icon of the created class when the skin has one, else its "Class/Overlay"
        icon, else its class icon (each searched up the base classes). */
    juce::String getIconPath() override;

    /** A new object for target, counted at 0, or null (nothing is then inserted). */
    virtual zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) = 0;
    /** Inserts object after the insertion point with a unique name; the inserted object or null. */
    virtual zek::Object* insertCreatedObject (zek::Object& target, zek::Object& object);
    /** A parent vector layout of the target is asked to show the object (a tabbed layout selects its
        tab); otherwise the service is asked to select an object that lives in an object space. */
    virtual void onObjectCreated (zek::Object& object);
    /** The class attribute "target" of target's class (the element class of a vector). */
    virtual zek::Class* getCreatedClass (zek::Object& target);

protected:
    void execute (zek::ExecutionContext& context) override;
    /** The class whose icon the command shows. */
    virtual zek::Class* getIconClass();

private:
    zek::ObjectWeakPointer insertionPoint, lastCreatedObject;
};

/** The meta-class "CreateCommand": abstract, base "ObjectCommand". */
class CreateCommandClass : public zek::CppClassOf<CreateCommand, CreateCommandClass>
{
public:
    CreateCommandClass();
};

//==============================================================================
/** Creates an object of its class to create, else of the target's element class, under the target.
    Its caption falls back to the friendly name of its class to create, else "Create Object". */
class DefaultCreateCommand : public CreateCommand
{
public:
    DefaultCreateCommand() = default;
    DefaultCreateCommand (zek::Object* target, zek::Class* classToCreate, const juce::String& name = {});

    void setClassToCreate (zek::Class* cls) noexcept    { classToCreate = cls; }
    zek::Class* getClassToCreate() const noexcept       { return classToCreate; }

    juce::String getCaption() override;
    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;

protected:
    zek::Class* getIconClass() override;

private:
    zek::Class* classToCreate = nullptr;
};

/** The meta-class "DefaultCreateCommand": base "CreateCommand". */
class DefaultCreateCommandClass : public zek::CppClassOf<DefaultCreateCommand, DefaultCreateCommandClass>
{
public:
    DefaultCreateCommandClass();
};

//==============================================================================
/** Creates the object its State describes under the target; a State whose class cannot be resolved
    is reported to the context and makes nothing. Variables: state (State). */
class StateCreateCommand : public CreateCommand
{
public:
    StateCreateCommand() = default;
    StateCreateCommand (zek::Object* target, const zek::StatePtr& state, const juce::String& name = {});

    zek::StateObject state;

    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;

protected:
    zek::Class* getIconClass() override;
};

/** The meta-class "StateCreateCommand": base "CreateCommand". */
class StateCreateCommandClass : public zek::CppClassOf<StateCreateCommand, StateCreateCommandClass>
{
public:
    StateCreateCommandClass();
};

//==============================================================================
/** Asks the context for a text ("Choose a value") and creates a string holding the answer; a context
    that cannot ask makes nothing. */
class StringCreateCommand : public CreateCommand
{
public:
    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;
};

/** The meta-class "StringCreateCommand": base "CreateCommand". */
class StringCreateCommandClass : public zek::CppClassOf<StringCreateCommand, StringCreateCommandClass>
{
public:
    StringCreateCommandClass();
};

//==============================================================================
/** Creates a native directory that asks the user for its folder ("Select a directory"); nothing
    when none is picked. */
class NativeDirectoryCreateCommand : public CreateCommand
{
public:
    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;
};

/** The meta-class "NativeDirectoryCreateCommand": base "CreateCommand". */
class NativeDirectoryCreateCommandClass : public zek::CppClassOf<NativeDirectoryCreateCommand, NativeDirectoryCreateCommandClass>
{
public:
    NativeDirectoryCreateCommandClass();
};

//==============================================================================
/** The create-command class for objects of cls: the class named after cls (or a base) with the
    suffix "CreateCommand" when it is concrete and a DefaultCreateCommand, else DefaultCreateCommand. */
zek::Class* getCreateCommandClass (zek::Class* cls);

/** A new create command (counted at 0) of commandClass (null or DefaultCreateCommand: the class
    getCreateCommandClass chooses) aimed at target, creating cls and named after it. A deprecated or
    secret class gets one (named with " (deprecated)" or " (secret)") only while Ctrl and Alt are
    held; else null. */
CreateCommand* createCreateCommand (zek::Class* cls, zek::Object* target, zek::Class* commandClass);

/** A new create command (counted at 0) for the container's element class, its class to create left
    unset. */
CreateCommand* createDefaultCreateCommand (zek::Object& container);

} // namespace flox
