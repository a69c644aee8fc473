#include "Zek/Network/MessageProcessor.h"

namespace zek
{

MessageProcessorClass::MessageProcessorClass()
    : CppClassOf ({ "NameableObject", true })
{
}

} // namespace zek
