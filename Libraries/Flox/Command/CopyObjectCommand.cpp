/*
 * Passes the target to the one shared clipboard and builds the caption with a helper from the
 * clipboard code. Without a target, execute leaves the clipboard untouched.
 */
#include "Flox/Command/CopyObjectCommand.h"

#include "Flox/Command/ObjectClipboard.h"

namespace flox
{

juce::String CopyObjectCommand::getCaption()
{
    return "Copy " + getClipboardCommandClassName (*this);
}

juce::KeyPress CopyObjectCommand::getDefaultKeyPress()
{
    return juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0);
}

void CopyObjectCommand::execute (zek::ExecutionContext&)
{
    if (auto* target = getTarget())
        ObjectClipboard::getInstance().copyObject (*target);
}

CopyObjectCommandClass::CopyObjectCommandClass()
    : CppClassOf ({ "ObjectCommand", false })
{
}

} // namespace flox
