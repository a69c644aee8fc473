/*
 * Writes one fixed element into an enumeration and shows a tick while that element is already set.
 * value serves all of it: its element name is the fallback caption, and its number is compared in
 * updateState and written by execute.
 */
#include "Flox/Command/SetEnumerationCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

SetEnumerationCommand::SetEnumerationCommand()
{
    value.setParent (this);
}

SetEnumerationCommand::SetEnumerationCommand (zek::Enumeration* initialTarget, juce::int64 newValue,
                                              const juce::String& initialName)
    : Command (initialTarget, initialName)
{
    value.setParent (this);

    // value needs the target's class to name its element in getCaption; without a target it keeps
    // its own.
    if (initialTarget != nullptr)
        value.setClass (initialTarget->getClass());

    value.setValue (newValue, zek::Notify::no);
    synchronizeTarget();
    // Comes last because the tick compares the target with value, which has to hold its number by
    // then.
    updateState();
}

juce::String SetEnumerationCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : value.getElementName();
}

void SetEnumerationCommand::updateState()
{
    auto* target = getTypedTarget();
    ticked.setValue (target != nullptr && target->getValue() == value.getValue(), zek::Notify::yes);
}

void SetEnumerationCommand::execute (zek::ExecutionContext&)
{
    if (auto* target = getTypedTarget())
    {
        const zek::TransactionScope transaction (getSetDescription (value), *target);
        target->setValue (value.getValue(), zek::Notify::yes);
    }
}

SetEnumerationCommandClass::SetEnumerationCommandClass()
    : CppClassOf ({ "Command(Enumeration)", false, {},
                    { ZEK_VARIABLE (SetEnumerationCommand, value, "Enumeration", false) } })
{
}

} // namespace flox
