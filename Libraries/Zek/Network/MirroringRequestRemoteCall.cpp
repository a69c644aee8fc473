#include "Zek/Network/MirroringRequestRemoteCall.h"

namespace zek
{

MirroringRequestRemoteCall::MirroringRequestRemoteCall()
{
    remoteSpaceName.setParent (this);
}

MirroringRequestRemoteCallClass::MirroringRequestRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (MirroringRequestRemoteCall, remoteSpaceName, "String", false) } })
{
}

} // namespace zek
