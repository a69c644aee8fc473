#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/RemoteCall.h"

namespace zek
{

//==============================================================================
/**
    Asks a peer to start mirroring one of its object spaces to the caller. Its variables, in order:
    callNumber (from RemoteCall), remoteSpaceName (String).
*/
class MirroringRequestRemoteCall : public RemoteCall
{
public:
    /** Call number 0, empty space name. */
    MirroringRequestRemoteCall();

    StringObject remoteSpaceName;
};

/** The meta-class "MirroringRequestRemoteCall". */
class MirroringRequestRemoteCallClass : public CppClassOf<MirroringRequestRemoteCall, MirroringRequestRemoteCallClass>
{
public:
    MirroringRequestRemoteCallClass();
};

} // namespace zek
