#include "Zek/Network/Service.h"

#include "Zek/Atomic/AsyncTrigger.h"

#include <algorithm>

namespace zek
{

Service::Service (const juce::String& serviceName)
    : MessageProcessor (serviceName),
      randomGenerator ((juce::int64) juce::Time::getHighResolutionTicks())
{
    setFlag (defaultInstanceMark);
    insideModalLoop.setParent (this);
}

Service::~Service()
{
    // Triggers still queued stay pending; they were never delivered and now never will be by this service.
    asyncTriggerQueue.clear();
    asyncTriggersBeingFlushed.clear();

    // A thread that still names this service as its own would hand out a dead service.
    jassert (getCurrentOfThread() != this);

    if (getCurrentOfThread() == this)
        exchangeCurrentOfThread (nullptr);
}

//==============================================================================
void Service::update()
{
    flushAsyncTriggers();
}

void Service::queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle)
{
    // The queue is not locked: only the service's own thread may touch it.
    jassert (getCurrent() == this);

    if (handle != nullptr)
        asyncTriggerQueue.push_back (std::move (handle));
}

void Service::removeAsyncTrigger (const AsyncTriggerHandle& handle)
{
    jassert (getCurrent() == this);

    const auto isHandle = [&handle] (const std::shared_ptr<AsyncTriggerHandle>& entry) { return entry.get() == &handle; };

    asyncTriggerQueue.erase (std::remove_if (asyncTriggerQueue.begin(), asyncTriggerQueue.end(), isHandle),
                             asyncTriggerQueue.end());
    asyncTriggersBeingFlushed.erase (std::remove_if (asyncTriggersBeingFlushed.begin(), asyncTriggersBeingFlushed.end(), isHandle),
                                     asyncTriggersBeingFlushed.end());
}

void Service::flushAsyncTriggers()
{
    jassert (getCurrent() == this);

    // Appended rather than swapped: a flush started from inside a trigger's notification carries on
    // with the entries of the outer one.
    for (auto& entry : asyncTriggerQueue)
        asyncTriggersBeingFlushed.push_back (std::move (entry));

    asyncTriggerQueue.clear();

    while (! asyncTriggersBeingFlushed.empty())
    {
        const auto entry = std::move (asyncTriggersBeingFlushed.front());
        asyncTriggersBeingFlushed.pop_front();

        if (auto* trigger = entry->get())
            trigger->perform (Notify::yes);
    }
}

int Service::getNumQueuedAsyncTriggers() const noexcept
{
    return (int) (asyncTriggerQueue.size() + asyncTriggersBeingFlushed.size());
}

Service* Service::getCurrent() noexcept
{
    // Only Service::ScopedCurrent makes a service current, so the thread's service is a Service.
    return dynamic_cast<Service*> (getCurrentOfThread());
}

Service::ScopedCurrent::ScopedCurrent (Service* service) noexcept
    : previous (exchangeCurrentOfThread (service))
{
}

Service::ScopedCurrent::~ScopedCurrent()
{
    exchangeCurrentOfThread (previous);
}

//==============================================================================
ServiceClass::ServiceClass()
    : CppClassOf ({ "MessageProcessor", true, {},
                    { ZEK_VARIABLE (Service, insideModalLoop, "Boolean", false) } })
{
}

} // namespace zek
