#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/RemoteCall.h"

namespace zek
{

class ObjectSpace;

//==============================================================================
/**
    Asks a service to mirror one of its object spaces to the caller. Its variables, in order:
    callNumber (from RemoteCall), remoteSpaceName (String).
*/
class MirroringRequestRemoteCall : public RemoteCall
{
public:
    /** Call number 0, empty space name. */
    MirroringRequestRemoteCall();

    StringObject remoteSpaceName;

    /** Finds the space remoteSpaceName in the scope that the origin gives the current service
        ("Could not find object space scope", "Could not find space " + name when missing), then
        startMirroring; null after an error. */
    Object* perform (ExecutionContext& context, MessageProcessor& caller) override;

protected:
    /** Makes caller a mirror target of space and returns what the answer carries: the space's root
        pointer, with the whole tree. A space without mirroring enabled answers null after the error
        "Mirroring is not enabled on space " + name. */
    virtual Object* startMirroring (ObjectSpace& space, MessageProcessor& caller, ExecutionContext& context);
};

/** The meta-class "MirroringRequestRemoteCall". */
class MirroringRequestRemoteCallClass : public CppClassOf<MirroringRequestRemoteCall, MirroringRequestRemoteCallClass>
{
public:
    MirroringRequestRemoteCallClass();
};

} // namespace zek
