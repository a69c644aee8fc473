#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace zek
{

class Object;

//==============================================================================
/**
    Receives the result of a remote call sent with MessageProcessor::callRemote.

    The processor keeps a link to the callback, not the callback itself: a callback destroyed before
    its result arrives is simply not called, and the late result is dropped. A result is delivered
    while the link is held, so the destructor waits for a delivery that is in progress on another
    thread. A callback that may be destroyed on another thread than the one that receives its results
    calls stopReceivingResults() at the start of its own destructor, so that no delivery reaches an
    object whose derived part is already gone.
*/
class RemoteCallReturnCallback
{
public:
    RemoteCallReturnCallback();
    /** Stops receiving results (waits for a delivery in progress on another thread). */
    virtual ~RemoteCallReturnCallback();

    /** The result of call callNumber. The callback owns result from now on (destroy it with
        Object::destroy(), or hand it on). Called on the thread that executes the result message. */
    virtual void resultReceived (juce::uint64 callNumber, Object* result) = 0;

    /** From now on no result is delivered; returns once a delivery in progress has ended. */
    void stopReceivingResults();

    /** The link that processors keep: the callback, or null once it stopped receiving results. */
    struct Link
    {
        std::recursive_mutex lock;
        RemoteCallReturnCallback* callback = nullptr;
    };

    const std::shared_ptr<Link>& getLink() const noexcept    { return link; }

private:
    std::shared_ptr<Link> link;

    JUCE_DECLARE_NON_COPYABLE (RemoteCallReturnCallback)
};

} // namespace zek
