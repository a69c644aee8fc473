#pragma once

#include "Zek/Atomic/NameableObject.h"

namespace zek
{

//==============================================================================
/**
    A named end of message traffic: something that receives messages and sends them on (a service,
    a network connection, a store of messages). Its only variable is its name.
*/
class MessageProcessor : public NameableObject
{
public:
    /** An empty name. */
    MessageProcessor() = default;
    explicit MessageProcessor (const juce::String& processorName) : NameableObject (processorName) {}
};

/** The meta-class "MessageProcessor": abstract, base NameableObject, no own variables. */
class MessageProcessorClass : public CppClassOf<MessageProcessor, MessageProcessorClass>
{
public:
    MessageProcessorClass();
};

} // namespace zek
