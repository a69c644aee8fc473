#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

/**
    Copies the value of its target onto the object clipboard, under the target's exact class. It only
    reads the target, so it is offered on read-only objects too. Caption "Copy <class>" (the pointed
    class for an owned pointer), key Ctrl+C.
*/
class CopyObjectCommand : public ObjectCommand
{
public:
    CopyObjectCommand() = default;
    explicit CopyObjectCommand (zek::Object* target) : ObjectCommand (target) {}

    juce::String getCaption() override;
    juce::KeyPress getDefaultKeyPress() override;
    bool worksOnReadOnlyTarget() override   { return true; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "CopyObjectCommand": concrete, base "ObjectCommand". */
class CopyObjectCommandClass : public zek::CppClassOf<CopyObjectCommand, CopyObjectCommandClass>
{
public:
    CopyObjectCommandClass();
};

} // namespace flox
