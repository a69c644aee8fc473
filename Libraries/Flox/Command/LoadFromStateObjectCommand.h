#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Core/StateObject.h"

namespace flox
{

//==============================================================================
/**
    Sets its target from a stored State, in the transaction "Set " + caption + " to " + target name.
    It shows ticked while the State gives an object equal to the target (computed when it is made and
    whenever the target changes). Variables: state (State).
*/
class LoadFromStateObjectCommand : public ObjectCommand
{
public:
    LoadFromStateObjectCommand() { state.setParent (this); }
    LoadFromStateObjectCommand (zek::Object* target, const zek::StatePtr& state, const juce::String& name);

    zek::StateObject state;

    bool isTickable() override      { return true; }
    void targetChanged() override   { updateTicked(); }
    void updateState() override     { updateTicked(); }

protected:
    void execute (zek::ExecutionContext& context) override;
    /** ticked = importing state into a new object of the target's class succeeds and gives an object
        equal to the target. */
    void updateTicked();
};

/** The meta-class "LoadFromStateObjectCommand": base "ObjectCommand". */
class LoadFromStateObjectCommandClass : public zek::CppClassOf<LoadFromStateObjectCommand, LoadFromStateObjectCommandClass>
{
public:
    LoadFromStateObjectCommandClass();
};

//==============================================================================
/** Puts its target back to its declared default (the State of the class default instance's
    corresponding object, without uids). Its ticked state is computed but never shown. */
class SetDefaultValueObjectCommand : public LoadFromStateObjectCommand
{
public:
    SetDefaultValueObjectCommand() = default;
    SetDefaultValueObjectCommand (zek::Object* target, const juce::String& name);

    bool isTickable() override      { return false; }
};

/** The meta-class "SetDefaultValueObjectCommand": base "LoadFromStateObjectCommand". */
class SetDefaultValueObjectCommandClass : public zek::CppClassOf<SetDefaultValueObjectCommand, SetDefaultValueObjectCommandClass>
{
public:
    SetDefaultValueObjectCommandClass();
};

} // namespace flox
