/*
 * Points a weak-pointer target at the object held in value. Both constructors parent value to the
 * command; updateState ticks by comparing the two pointers, and execute makes the change inside a
 * named transaction.
 */
#include "Flox/Command/SetWeakPointerCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

namespace
{
    /** caption, then " " + the name of target's parent when it has one. */
    juce::String setPointerTransactionName (const juce::String& caption, zek::Object& target)
    {
        auto* parent = target.getParent();
        return parent != nullptr ? caption + " " + parent->getName() : caption;
    }
}

SetWeakPointerCommand::SetWeakPointerCommand()
{
    value.setParent (this);
}

SetWeakPointerCommand::SetWeakPointerCommand (zek::ObjectWeakPointer* initialTarget, zek::Object* pointedObject,
                                              const juce::String& initialName)
    : Command (initialTarget, initialName)
{
    value.setParent (this);
    value.set (pointedObject, false);
    // value is filled first, because the tick is worked out from it.
    synchronizeTarget();
    updateState();
}

void SetWeakPointerCommand::updateState()
{
    auto* target = getTypedTarget();
    auto* pointed = target != nullptr ? target->get() : nullptr;
    // An unset target does not tick, even when value is null too.
    ticked.setValue (pointed != nullptr && pointed == value.get(), zek::Notify::yes);
}

void SetWeakPointerCommand::execute (zek::ExecutionContext&)
{
    if (auto* target = getTypedTarget())
    {
        // Opened before the set so that the change falls inside it: caption "Use" and parent
        // "Layer" give "Use Layer".
        const zek::TransactionScope transaction (setPointerTransactionName (getCaption(), *target), *target);
        target->set (value.get(), true);
    }
}

SetWeakPointerCommandClass::SetWeakPointerCommandClass()
    : CppClassOf ({ "Command(ObjectWeakPointer)", false, {},
                    { ZEK_VARIABLE (SetWeakPointerCommand, value, "ObjectWeakPointer", false) } })
{
}

} // namespace flox
