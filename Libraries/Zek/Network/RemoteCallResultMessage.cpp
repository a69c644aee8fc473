#include "Zek/Network/RemoteCallResultMessage.h"

namespace zek
{

RemoteCallResultMessage::RemoteCallResultMessage()
{
    callNumber.setParent (this);
    resultValue.setParent (this);
}

RemoteCallResultMessageClass::RemoteCallResultMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (RemoteCallResultMessage, callNumber, "PositiveInteger", false),
                      ZEK_VARIABLE (RemoteCallResultMessage, resultValue, "ObjectOwnedPointer", false) } })
{
}

} // namespace zek
