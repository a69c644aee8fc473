/*
 * Answers a peer's request to mirror an object space. perform resolves the origin's scope, then
 * the named space in it, and startMirroring registers the caller and returns the root pointer as
 * the answer. Each failed step reports an error into the context and returns null.
 */
#include "Zek/Network/MirroringRequestRemoteCall.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

MirroringRequestRemoteCall::MirroringRequestRemoteCall()
{
    remoteSpaceName.setParent (this);
}

Object* MirroringRequestRemoteCall::perform (ExecutionContext& context, MessageProcessor& caller)
{
    auto* service = Service::getCurrent();
    auto* origin = getOrigin();
    // Both the current service and an origin are needed: a call without an origin gets no scope
    // here, whereas findMirroringScope falls back to the service itself.
    auto* scope = (service != nullptr && origin != nullptr) ? origin->getObjectSpaceScope (*service) : nullptr;

    if (scope == nullptr)
    {
        context.error ("Could not find object space scope");
        return nullptr;
    }

    auto* space = scope->findObjectSpace (remoteSpaceName.get());

    if (space == nullptr)
    {
        context.error ("Could not find space " + remoteSpaceName.get());
        return nullptr;
    }

    return startMirroring (*space, caller, context);
}

Object* MirroringRequestRemoteCall::startMirroring (ObjectSpace& space, MessageProcessor& caller, ExecutionContext& context)
{
    // Tested before addMirror, so a refused caller is not registered.
    if (! space.isMirroringEnabled())
    {
        context.error ("Mirroring is not enabled on space " + remoteSpaceName.get());
        return nullptr;
    }

    // What was collected so far goes to the present mirrors first; the caller starts from the
    // whole tree that the answer carries.
    space.addMirror (caller);
    return &space.getRootPointer();
}

MirroringRequestRemoteCallClass::MirroringRequestRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (MirroringRequestRemoteCall, remoteSpaceName, "String", false) } })
{
}

} // namespace zek
