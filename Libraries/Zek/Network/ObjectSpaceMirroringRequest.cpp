/*
 * Requests a copy of a remote space and makes the object that comes back the root of the local
 * one. Both variants name the processor as the space's mirroring source, then send the same call.
 * One leaves the answer to a callback handed to the space; the other waits and installs it itself.
 */
#include "Zek/Network/ObjectSpaceMirroringRequest.h"

#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroringRequestRemoteCall.h"
#include "Zek/Pointer/ObjectSpace.h"

//==============================================================================
/** Installs the answer of an asynchronous mirroring request into the space that asked. Owned by that
    space, so it never outlives it: a reply after the space went is dropped by the processor. */
class ObjectSpaceMirroringRequestReturnCallback : public zek::Object,
                                                  public zek::RemoteCallReturnCallback
{
public:
    explicit ObjectSpaceMirroringRequestReturnCallback (zek::ObjectSpace& s) : space (s) {}

    ~ObjectSpaceMirroringRequestReturnCallback() override
    {
        // The base destructor would be too late: resultReceived() is pure virtual again by then.
        stopReceivingResults();
    }

    void resultReceived (juce::uint64, zek::Object* result) override
    {
        space.setMirroredRoot (result);

        // Destroyed whether or not the space accepted it.
        if (result != nullptr)
            result->destroy();
    }

private:
    zek::ObjectSpace& space;
};

namespace zek
{

juce::uint64 requestMirroring (ObjectSpace& space, const juce::String& remoteSpaceName, MessageProcessor& processor)
{
    auto* callback = new ObjectSpaceMirroringRequestReturnCallback (space);
    // Callback and source are in place before the call leaves, so even an immediate answer finds
    // both.
    space.setPendingMirroringCallback (callback);
    space.setMirroringSource (&processor);

    MirroringRequestRemoteCall call;
    call.remoteSpaceName.setValue (remoteSpaceName, Notify::no);
    return processor.callRemote (call, callback);
}

bool requestMirroringBlocking (ObjectSpace& space, const juce::String& remoteSpaceName, MessageProcessor& processor,
                               int timeOutMs)
{
    space.setMirroringSource (&processor);

    MirroringRequestRemoteCall call;
    call.remoteSpaceName.setValue (remoteSpaceName, Notify::no);
    auto* result = callRemoteBlocking (processor, call, timeOutMs);

    // Without an answer the root stays as it was, but the mirroring source set above remains.
    if (result == nullptr)
        return false;

    const bool installed = space.setMirroredRoot (result);
    result->destroy();
    return installed;
}

} // namespace zek
