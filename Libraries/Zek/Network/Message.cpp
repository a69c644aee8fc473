/*
 * Lets a message without its own execute() run as a no-op.
 */
#include "Zek/Network/Message.h"

namespace zek
{

void Message::execute (ExecutionContext&)
{
}

MessageClass::MessageClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace zek
