#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Network/MessageProcessor.h"

#include <deque>

namespace zek
{

class AsyncTriggerHandle;

//==============================================================================
/**
    A service: a named part of the program with its own thread, execution context and random
    generator. A service is never reference-counted: upward searches for a counted owner stop at it.
    It is a message processor: its name (the variable "name") is what peers address it by.
    (Only what the object model needs is here so far: name, context, random generator, the
    association of a thread with its service and the queue of pending asynchronous triggers.)
    Its variables, in order: name (from NameableObject), insideModalLoop (Boolean).
*/
class Service : public MessageProcessor,
                public ServiceInterface
{
public:
    /** Sets the object flag 0x20 and seeds the random generator with the high-resolution tick counter. */
    explicit Service (const juce::String& name = {});
    ~Service() override;

    /** True while a blocking dialog or call runs on the service's thread; the recording of the
        transactions of its object spaces is suspended meanwhile. */
    Boolean insideModalLoop;

    ExecutionContext& getExecutionContext() noexcept override    { return executionContext; }
    RandomGenerator& getRandomGenerator() noexcept override      { return randomGenerator; }
    Object& getServiceObject() noexcept override                 { return *this; }
    juce::String getServiceName() const override                 { return name.get(); }

    /** The service whose thread is calling, or null. */
    static Service* getCurrent() noexcept;

    /** Makes a service the current one of the calling thread for the lifetime of the scope (service
        threads do this for their whole run; tests use it directly). */
    class ScopedCurrent
    {
    public:
        explicit ScopedCurrent (Service* service) noexcept;
        ~ScopedCurrent();
    private:
        ServiceInterface* previous;
    };

    //==============================================================================
    /** One turn of the service's work, called by its thread: delivers the pending asynchronous triggers. */
    virtual void update();

    /** Appends a pending trigger's handle to the queue (no duplicate check: the trigger's own pending
        flag keeps it from being queued twice). Service thread only. */
    void queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle) override;
    /** Removes every occurrence of the trigger's handle, also from a flush in progress (which then
        goes on with what remains). Service thread only. */
    void removeAsyncTrigger (const AsyncTriggerHandle& handle) override;
    /** Performs, with notification, every trigger queued so far, in the order they were queued, and
        empties the queue. Triggers fired while it runs wait for the next flush; a trigger destroyed
        since it was queued (on any thread) is skipped. Service thread only. */
    void flushAsyncTriggers();
    /** The number of entries waiting (queued or not yet reached by a flush in progress). */
    int getNumQueuedAsyncTriggers() const noexcept;

    /** True while a ModalLoopScope is open on this service's thread. */
    bool isInsideModalLoop() const noexcept override    { return insideModalLoop.getValue(); }
    /** Sets insideModalLoop without notification. */
    void setInsideModalLoop (bool inside) override      { insideModalLoop.setValue (inside, Notify::no); }

private:
    ExecutionContext executionContext;
    RandomGenerator randomGenerator;

    // Triggers fired since the last flush, and those of the flush in progress not yet performed.
    // A flush takes its entries from the front of the second list one at a time, so removals made
    // by the triggers it performs can never make it skip or repeat one.
    std::vector<std::shared_ptr<AsyncTriggerHandle>> asyncTriggerQueue;
    std::deque<std::shared_ptr<AsyncTriggerHandle>> asyncTriggersBeingFlushed;
};

/** The meta-class "Service": abstract (a service is made by its program, never from a class). */
class ServiceClass : public CppClassOf<Service, ServiceClass>
{
public:
    ServiceClass();
};

} // namespace zek
