#include "Zek/Network/MirroredTransaction.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroringMessage.h"

namespace zek
{

//==============================================================================
MirroredTransaction::MirroredTransaction (Object& object, const StatePtr& objectState)
    : state (objectState)
{
    target.set (&object, false);
    target.getAddress();
}

void MirroredTransaction::writeMessage (MessageProcessor& processor, const StatePtr& objectState)
{
    MirroringMessage message;
    message.pointer.setAddress (target.getAddress(), false);
    StateObject::setState (message.state, objectState, false);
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
    message->pointer.setAddress (target.getAddress(), false);
    StateObject::setState (message->state, objectState, false);
    message->setParent (this);
    message->execute (getCurrentExecutionContext());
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
