#include "Zek/Network/StoreMessageProcessor.h"

namespace zek
{

StoreMessageProcessor::StoreMessageProcessor()
    : MessageProcessor ("store")
{
}

StoreMessageProcessorClass::StoreMessageProcessorClass()
    : CppClassOf ({ "MessageProcessor", false })
{
}

} // namespace zek
