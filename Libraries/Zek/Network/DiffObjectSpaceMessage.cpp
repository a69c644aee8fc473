#include "Zek/Network/DiffObjectSpaceMessage.h"

namespace zek
{

DiffObjectSpaceMessageClass::DiffObjectSpaceMessageClass()
    : CppClassOf ({ "Message", false })
{
}

} // namespace zek
