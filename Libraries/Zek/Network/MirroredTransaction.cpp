#include "Zek/Network/MirroredTransaction.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroringMessage.h"

namespace zek
{

namespace
{
    constexpr int maxStateDepth = 1000;

    /** objectState without the variables its classes declare "internal" (the same State when it has
        none). The States of transactions keep them so that undo puts them back here; a peer never
        received them, and must not get this side's values in place of its own. */
    StatePtr withoutInternalVariables (const StatePtr& objectState, Class* declaredClass, int depth)
    {
        if (objectState == nullptr || depth > maxStateDepth)
            return objectState;

        if (auto* owned = objectState->getOwnedStatePointer())
        {
            auto inner = withoutInternalVariables (objectState->getOwnedState(), nullptr, depth + 1);

            if (inner.get() == owned)
                return objectState;

            auto copy = makeState();
            objectState->copyTo (*copy);
            copy->setOwnedState (inner);
            return copy;
        }

        if (objectState->getType() != State::Type::variables)
            return objectState;

        auto* cls = objectState->getClassExpression() != nullptr ? objectState->getClass() : declaredClass;

        if (cls == nullptr)
            return objectState;

        StatePtr copy;

        auto copyOnce = [&]
        {
            if (copy == nullptr)
            {
                copy = makeState();
                objectState->copyTo (*copy);
            }
        };

        // From the last entry down, so that a removal leaves the indices still to visit unchanged.
        for (int i = objectState->getNumVariables(); --i >= 0;)
        {
            auto* declaration = cls->getVariableDeclaration (objectState->getVariableName (i));

            if (declaration == nullptr)
                continue;

            if (declaration->getBooleanAttribute ("internal", false))
            {
                copyOnce();
                copy->removeVariable (i);
                continue;
            }

            const auto& entry = objectState->getVariableValue (i);
            auto stripped = withoutInternalVariables (entry, declaration->getDeclaredClass(), depth + 1);

            if (stripped != entry)
            {
                copyOnce();
                copy->setVariableValue (i, stripped);
            }
        }

        return copy != nullptr ? copy : objectState;
    }

    StatePtr withoutInternalVariables (const StatePtr& objectState)
    {
        return withoutInternalVariables (objectState, nullptr, 0);
    }

    /** object, or a variable it lies in below its nearest counted owner, is declared "internal". */
    bool liesInInternalVariable (Object& object)
    {
        auto* current = &object;

        for (int steps = 0; steps < maxStateDepth; ++steps)
        {
            auto* parent = current->getParent();

            if (parent == nullptr)
                return false;

            if (auto* declaration = parent->getVariableDeclaration (*current))
                if (declaration->getBooleanAttribute ("internal", false))
                    return true;

            if (! parent->isVariable())
                return false;

            current = parent;
        }

        return false;
    }

    /** Points message at the transaction's target. While the transaction still holds its object,
        the message points at that object itself: its address, given to a message of no owner, would
        be looked up by space name through every service of the program and could find (and start
        observing) the object of the same address in another service, which belongs to that
        service's thread, e.g. the original of this mirror when both run in one process. A target
        that is gone, or no longer stands at its address, is given by its address. */
    void pointMirroringMessageAtTarget (MirroringMessage& message, ObjectWeakPointer& target)
    {
        const auto& address = target.getAddress();

        if (auto* object = target.getCachedTarget())
        {
            VariableAddress current;

            if (current.setObject (*object, nullptr) && current == address)
            {
                message.pointer.set (object, false);
                return;
            }
        }

        message.pointer.setAddress (address, false);
    }
}

//==============================================================================
MirroredTransaction::MirroredTransaction (Object& object, const StatePtr& objectState)
    : state (objectState)
{
    target.set (&object, false);
    target.getAddress();
    targetInternal = liesInInternalVariable (object);
}

void MirroredTransaction::writeMessage (MessageProcessor& processor, const StatePtr& objectState)
{
    if (targetInternal)
        return;

    MirroringMessage message;
    pointMirroringMessageAtTarget (message, target);
    StateObject::setState (message.state, withoutInternalVariables (objectState), false);
    message.setParent (this);
    processor.sendMessage (message, nullptr);
    message.setParent (nullptr);
}

void MirroredTransaction::applyAndWriteMessage (MessageProcessor& processor, const StatePtr& objectState)
{
    // The message lives until the end of the whole undo or redo (see Transaction), so that an object
    // it re-creates stays until a later message puts it back into its container.
    const ReplayPass pass;
    auto* message = new MirroringMessage();
    ReplayPass::keep (*message);
    pointMirroringMessageAtTarget (*message, target);
    StateObject::setState (message->state, objectState, false);
    message->setParent (this);
    message->execute (getCurrentExecutionContext());

    if (targetInternal)
    {
        message->setParent (nullptr);
        return;
    }

    if (auto sent = withoutInternalVariables (objectState); sent != objectState)
        StateObject::setState (message->state, sent, false);

    processor.sendMessage (*message, nullptr);
    message->setParent (nullptr);
}

juce::String MirroredTransaction::getClassText (const StatePtr& objectState)
{
    if (objectState != nullptr)
        if (auto* expression = objectState->getClassExpression())
            return expression->toString();

    return "<noclass>";
}

//==============================================================================
CreateObjectMirroredTransaction::CreateObjectMirroredTransaction()
{
    target.setParent (this);
}

CreateObjectMirroredTransaction::CreateObjectMirroredTransaction (Object& object, const StatePtr& objectState)
    : MirroredTransaction (object, objectState)
{
    target.setParent (this);
}

void CreateObjectMirroredTransaction::writePerformMessages (MessageProcessor& processor)
{
    // The State is taken when first performed, so that it shows the object as the whole change left it.
    if (state == nullptr)
        if (auto* object = target.get())
            state = StateObjectExporter::objectToMirroringState (*object, false, true);

    if (state != nullptr)
        writeMessage (processor, state);
}

void CreateObjectMirroredTransaction::writeRedoMessages (MessageProcessor& processor)
{
    if (state != nullptr)
        applyAndWriteMessage (processor, state);
}

juce::String CreateObjectMirroredTransaction::toString() const
{
    if (name.get().isNotEmpty())
        return name.get();

    if (state == nullptr)
        return "Create Object";

    return "Create " + getClassText (state) + " " + state->toShortString (2) + " " + uidToString (state->uid);
}

//==============================================================================
UpdateObjectMirroredTransaction::UpdateObjectMirroredTransaction (Object& object, const StatePtr& newState,
                                                                  const StatePtr& previous)
    : MirroredTransaction (object, newState), previousState (previous)
{
}

void UpdateObjectMirroredTransaction::writePerformMessages (MessageProcessor& processor)
{
    writeMessage (processor, state);
}

void UpdateObjectMirroredTransaction::writeUndoMessages (MessageProcessor& processor)
{
    if (previousState != nullptr)
        applyAndWriteMessage (processor, previousState);
}

void UpdateObjectMirroredTransaction::writeRedoMessages (MessageProcessor& processor)
{
    applyAndWriteMessage (processor, state);
}

juce::String UpdateObjectMirroredTransaction::toString() const
{
    if (name.get().isNotEmpty())
        return name.get();

    return "Update " + getClassText (state) + " " + (state != nullptr ? state->toShortString (2) : juce::String());
}

//==============================================================================
DestroyObjectMirroredTransaction::DestroyObjectMirroredTransaction (Object& object, const StatePtr& objectState)
    : MirroredTransaction (object, objectState)
{
}

void DestroyObjectMirroredTransaction::writeUndoMessages (MessageProcessor& processor)
{
    applyAndWriteMessage (processor, state);
}

juce::String DestroyObjectMirroredTransaction::toString() const
{
    if (name.get().isNotEmpty())
        return name.get();

    return "Delete " + getClassText (state) + " " + (state != nullptr ? state->toShortString (2) : juce::String());
}

//==============================================================================
MirroredTransactionClass::MirroredTransactionClass()
    : CppClassOf ({ "Transaction", true })
{
}

CreateObjectMirroredTransactionClass::CreateObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

UpdateObjectMirroredTransactionClass::UpdateObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

DestroyObjectMirroredTransactionClass::DestroyObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

} // namespace zek
