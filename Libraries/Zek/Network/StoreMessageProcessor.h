#pragma once

#include "Zek/Network/MessageProcessor.h"

namespace zek
{

//==============================================================================
/**
    A message processor that keeps the States it receives, in arrival order, instead of passing them
    on; named "store". Transactions collect the messages they produce in one and then hand them to
    their target processor as one list. The origin is ignored.
*/
class StoreMessageProcessor : public MessageProcessor
{
public:
    /** Named "store", nothing stored. */
    StoreMessageProcessor();

    /** Appends every State of the list. Any thread. */
    void processMessages (const MessageStates& states, MessageOrigin* origin) override;

    /** A copy of the list of received States (shared). */
    MessageStates getStates() const;
    /** The received States; the store is empty afterwards. */
    MessageStates takeStates();
    int getNumStates() const;

private:
    mutable juce::CriticalSection storeLock;
    MessageStates states;
};

/** The meta-class "StoreMessageProcessor": no own variables. */
class StoreMessageProcessorClass : public CppClassOf<StoreMessageProcessor, StoreMessageProcessorClass>
{
public:
    StoreMessageProcessorClass();
};

} // namespace zek
