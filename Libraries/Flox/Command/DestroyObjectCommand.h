#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

/** Deletes its target in the transaction caption + " " + target name; the caption is the command's
    name, else "Delete". A root is never deleted. */
class DestroyObjectCommand : public ObjectCommand
{
public:
    DestroyObjectCommand() = default;
    explicit DestroyObjectCommand (zek::Object* target, const juce::String& name = {}) : ObjectCommand (target, name) {}

    juce::String getCaption() override;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "DestroyObjectCommand": base "ObjectCommand". */
class DestroyObjectCommandClass : public zek::CppClassOf<DestroyObjectCommand, DestroyObjectCommandClass>
{
public:
    DestroyObjectCommandClass();
};

} // namespace flox
