#pragma once

#include "Zek/Network/MessageProcessor.h"

namespace zek
{

//==============================================================================
/** A message processor that keeps the messages it receives instead of passing them on; named "store". */
class StoreMessageProcessor : public MessageProcessor
{
public:
    /** Named "store", nothing stored. */
    StoreMessageProcessor();
};

/** The meta-class "StoreMessageProcessor": no own variables. */
class StoreMessageProcessorClass : public CppClassOf<StoreMessageProcessor, StoreMessageProcessorClass>
{
public:
    StoreMessageProcessorClass();
};

} // namespace zek
