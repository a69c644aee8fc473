#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

/**
    Asks the running UI service to select its target; no transaction. Offered on read-only targets.
    Caption: the command's name, else "Select " + the target's name (without its parent's). Its icon
    is the "MenuItems" image of the class of the object the target's variable "generator" holds,
    else of the target's class. Message thread only.
*/
class SelectObjectCommand : public ObjectCommand
{
public:
    SelectObjectCommand() = default;
    explicit SelectObjectCommand (zek::Object* target, const juce::String& name = {}) : ObjectCommand (target, name) {}

    juce::String getCaption() override;
    juce::String getIconPath() override;
    bool worksOnReadOnlyTarget() override   { return true; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** Asks the running UI service to select the objects of its target selection; no transaction.
    Offered on read-only targets. Caption: the command's name, else "Select " + the selection's
    text. Message thread only. */
class SelectObjectsCommand : public Command<zek::ObjectSelection>
{
public:
    SelectObjectsCommand() = default;
    explicit SelectObjectsCommand (zek::ObjectSelection* target, const juce::String& name = {}) : Command (target, name) {}

    juce::String getCaption() override;
    bool worksOnReadOnlyTarget() override   { return true; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SelectObjectCommand": concrete, base "ObjectCommand". */
class SelectObjectCommandClass : public zek::CppClassOf<SelectObjectCommand, SelectObjectCommandClass>
{
public:
    SelectObjectCommandClass();
};

/** The meta-class "SelectObjectsCommand": concrete, base "Command(ObjectSelection)". */
class SelectObjectsCommandClass : public zek::CppClassOf<SelectObjectsCommand, SelectObjectsCommandClass>
{
public:
    SelectObjectsCommandClass();
};

} // namespace flox
