#include "Zek/Network/RemoteCall.h"

namespace zek
{

RemoteCall::RemoteCall()
{
    callNumber.setParent (this);
}

RemoteCallClass::RemoteCallClass()
    : CppClassOf ({ "Message", true, {},
                    { ZEK_VARIABLE (RemoteCall, callNumber, "PositiveInteger", false) } })
{
}

} // namespace zek
