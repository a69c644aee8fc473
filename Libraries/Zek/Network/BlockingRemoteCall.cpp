#include "Zek/Network/BlockingRemoteCall.h"

#include "Zek/Network/Service.h"

namespace zek
{

namespace
{
    /** Keeps the result of one blocking call and wakes the waiting service when it arrives. */
    class BlockingRemoteCallReturnCallback : public RemoteCallReturnCallback
    {
    public:
        explicit BlockingRemoteCallReturnCallback (Service& s) : waiting (s) {}

        ~BlockingRemoteCallReturnCallback() override
        {
            stopReceivingResults();

            if (auto* late = result.exchange (nullptr))
                late->destroy();
        }

        void resultReceived (juce::uint64, Object* received) override
        {
            if (auto* previous = result.exchange (received))
                previous->destroy();

            waiting.wakeUp();
        }

        bool hasResult() const noexcept     { return result.load() != nullptr; }
        Object* takeResult() noexcept       { return result.exchange (nullptr); }

    private:
        Service& waiting;
        std::atomic<Object*> result { nullptr };
    };
}

Object* callRemoteBlocking (MessageProcessor& processor, RemoteCall& call, int timeOutMs)
{
    return callRemoteBlocking (processor, call, timeOutMs, "call " + call.getName());
}

Object* callRemoteBlocking (MessageProcessor& processor, RemoteCall& call, int timeOutMs, const juce::String& description)
{
    auto* service = Service::getCurrent();

    // A blocking call runs the caller's service loop while it waits: it needs a service thread.
    jassert (service != nullptr);

    if (service == nullptr)
    {
        getCurrentExecutionContext().error ("Could not call " + call.getName() + ": no service runs on this thread");
        return nullptr;
    }

    BlockingRemoteCallReturnCallback callback (*service);
    const auto number = processor.callRemote (call, &callback);
    const bool arrived = service->waitUntil (description, [&callback] { return callback.hasResult(); },
                                             timeOutMs, nullptr, nullptr);

    // From here a late result finds no callback and is dropped.
    callback.stopReceivingResults();
    processor.forgetPendingCall (number);

    return arrived ? callback.takeResult() : nullptr;
}

} // namespace zek
