/*
 * Connects a target object to the shared clipboard: its class decides at construction whether the
 * command is enabled, and execute() hands the target over to be loaded.
 */
#include "Flox/Command/PasteIntoObjectCommand.h"

#include "Flox/Command/ObjectClipboard.h"

namespace flox
{

PasteIntoObjectCommand::PasteIntoObjectCommand (zek::Object* initialTarget)
    : ObjectCommand (initialTarget)
{
    // A null target given here disables the command, while the default constructor leaves enabled
    // alone.
    enabled.setValue (initialTarget != nullptr
                          && ObjectClipboard::getInstance().canPasteInto (initialTarget->getClass()),
                      zek::Notify::no);
}

juce::String PasteIntoObjectCommand::getCaption()
{
    return "Paste " + getClipboardCommandClassName (*this);
}

juce::KeyPress PasteIntoObjectCommand::getDefaultKeyPress()
{
    return juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0);
}

void PasteIntoObjectCommand::execute (zek::ExecutionContext& context)
{
    if (auto* target = getTarget())
        ObjectClipboard::getInstance().pasteInto (context, *target);
}

PasteIntoObjectCommandClass::PasteIntoObjectCommandClass()
    : CppClassOf ({ "ObjectCommand", false })
{
}

} // namespace flox
