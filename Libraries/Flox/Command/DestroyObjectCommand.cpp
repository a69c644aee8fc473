/*
 * Deletes a single object by handing it to destroyObject together with the transaction text.
 */
#include "Flox/Command/DestroyObjectCommand.h"

#include "Flox/Command/ObjectInsertion.h"

namespace flox
{

juce::String DestroyObjectCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : juce::String ("Delete");
}

void DestroyObjectCommand::execute (zek::ExecutionContext&)
{
    // With no name set and a target called "Gain", the text is "Delete Gain".
    if (auto* target = getTarget())
        destroyObject (*target, getCaption() + " " + target->getName(), this);
}

DestroyObjectCommandClass::DestroyObjectCommandClass()
    : CppClassOf ({ "ObjectCommand" })
{
}

} // namespace flox
