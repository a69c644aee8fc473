/*
 * Appends each received list to one shared vector and hands it back as a copy or by emptying the
 * store; one lock guards each access.
 */
#include "Zek/Network/StoreMessageProcessor.h"

namespace zek
{

StoreMessageProcessor::StoreMessageProcessor()
    : MessageProcessor ("store")
{
}

void StoreMessageProcessor::processMessages (const MessageStates& received, MessageOrigin*)
{
    const juce::ScopedLock sl (storeLock);
    states.insert (states.end(), received.begin(), received.end());
}

MessageStates StoreMessageProcessor::getStates() const
{
    const juce::ScopedLock sl (storeLock);
    return states;
}

MessageStates StoreMessageProcessor::takeStates()
{
    const juce::ScopedLock sl (storeLock);
    // Taking and emptying happen under one lock, so a State appended concurrently lands in this
    // list or the next.
    return std::exchange (states, {});
}

int StoreMessageProcessor::getNumStates() const
{
    const juce::ScopedLock sl (storeLock);
    return (int) states.size();
}

StoreMessageProcessorClass::StoreMessageProcessorClass()
    : CppClassOf ({ "MessageProcessor", false })
{
}

} // namespace zek
