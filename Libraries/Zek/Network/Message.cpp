#include "Zek/Network/Message.h"

namespace zek
{

MessageClass::MessageClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace zek
