#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

/**
    Loads the value stored on the object clipboard for its target's exact class into the target, as
    one undoable step "Paste <class>"; the target keeps its identity. Made with a target, it is enabled
    once, from whether the clipboard holds a value of that class then (a later copy does not enable
    it); made without one (by class name), it stays enabled until its creator decides. Caption
    "Paste <class>" (the pointed class for an owned pointer), key Ctrl+V.
*/
class PasteIntoObjectCommand : public ObjectCommand
{
public:
    PasteIntoObjectCommand() = default;
    explicit PasteIntoObjectCommand (zek::Object* target);

    juce::String getCaption() override;
    juce::KeyPress getDefaultKeyPress() override;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "PasteIntoObjectCommand": concrete, base "ObjectCommand". */
class PasteIntoObjectCommandClass : public zek::CppClassOf<PasteIntoObjectCommand, PasteIntoObjectCommandClass>
{
public:
    PasteIntoObjectCommandClass();
};

} // namespace flox
