/*
 * Turns a recorded step into messages: perform, undo and redo each choose a write method and leave
 * the rest to handOver(), which collects what that method sends and passes it to the receiver as
 * one batch. ReplayPass keeps message objects alive meanwhile, through a list shared by nested
 * passes on the same thread.
 */
#include "Zek/Network/Transaction.h"

#include "Zek/Network/StoreMessageProcessor.h"

namespace zek
{

Transaction::Transaction()
{
    performTime.setParent (this);
}

Transaction::Transaction (const juce::String& transactionName)
    : NameableObject (transactionName)
{
    performTime.setParent (this);
}

void Transaction::perform (MessageProcessor* receiver)
{
    // Stamped here and not in undo or redo, so replaying a step leaves its time unchanged.
    performTime.setValue (juce::Time::getCurrentTime());
    handOver (receiver, [this] (MessageProcessor& store) { writePerformMessages (store); });
}

void Transaction::undo (MessageProcessor* receiver)
{
    handOver (receiver, [this] (MessageProcessor& store) { writeUndoMessages (store); });
}

void Transaction::redo (MessageProcessor* receiver)
{
    handOver (receiver, [this] (MessageProcessor& store) { writeRedoMessages (store); });
}

void Transaction::handOver (MessageProcessor* receiver, const std::function<void (MessageProcessor&)>& write)
{
    // The messages are written (and applied, where the kind says so) even without a receiver.
    StoreMessageProcessor store;
    {
        const ReplayPass pass;
        write (store);
    }
    auto states = store.takeStates();

    if (receiver != nullptr && ! states.empty())
        receiver->processMessages (states, nullptr);
}

//==============================================================================
namespace
{
    thread_local std::vector<Object*>* keptMessages = nullptr;
}

Transaction::ReplayPass::ReplayPass()
{
    // A nested pass finds the pointer set and leaves its own list empty; keep() goes on filling
    // the outermost one.
    if (keptMessages == nullptr)
    {
        keptMessages = &kept;
        outermost = true;
    }
}

Transaction::ReplayPass::~ReplayPass()
{
    if (! outermost)
        return;

    // Cleared first: a release may destroy an object, and a pass opened during that must start its
    // own list, not grow the one being walked below.
    keptMessages = nullptr;

    for (auto* message : kept)
        message->releaseReference (true);
}

void Transaction::ReplayPass::keep (Object& message)
{
    // Only called inside a pass (the caller opens one).
    jassert (keptMessages != nullptr);
    message.addReference();
    keptMessages->push_back (&message);
}

//==============================================================================
TransactionClass::TransactionClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { ZEK_VARIABLE (Transaction, performTime, "Time", false) } })
{
}

} // namespace zek
