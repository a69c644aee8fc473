#include "Zek/Network/ClearObjectSpaceMessage.h"

namespace zek
{

ClearObjectSpaceMessage::ClearObjectSpaceMessage()
{
    objectSpaceName.setParent (this);
}

ClearObjectSpaceMessageClass::ClearObjectSpaceMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (ClearObjectSpaceMessage, objectSpaceName, "String", false) } })
{
}

} // namespace zek
