#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Network/ExecutionContext.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Standard/RandomGenerator.h"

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
class Service : public MessageProcessor
{
public:
    /** Sets the object flag 0x20 and seeds the random generator with the high-resolution tick counter. */
    explicit Service (const juce::String& name = {});
    ~Service() override;

    /** True while a blocking dialog or call runs on the service's thread; the recording of the
        transactions of its object spaces is suspended meanwhile. */
    Boolean insideModalLoop;

    ExecutionContext& getExecutionContext() noexcept    { return executionContext; }
    RandomGenerator& getRandomGenerator() noexcept      { return randomGenerator; }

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
        Service* previous;
    };

    //==============================================================================
    /** One turn of the service's work, called by its thread: delivers the pending asynchronous triggers. */
    virtual void update();

    /** Appends a pending trigger's handle to the queue (no duplicate check: the trigger's own pending
        flag keeps it from being queued twice). Service thread only. */
    void queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle);
    /** Removes every occurrence of the trigger's handle, also from a flush in progress (which then
        goes on with what remains). Service thread only. */
    void removeAsyncTrigger (const AsyncTriggerHandle& handle);
    /** Performs, with notification, every trigger queued so far, in the order they were queued, and
        empties the queue. Triggers fired while it runs wait for the next flush; a trigger destroyed
        since it was queued (on any thread) is skipped. Service thread only. */
    void flushAsyncTriggers();
    /** The number of entries waiting (queued or not yet reached by a flush in progress). */
    int getNumQueuedAsyncTriggers() const noexcept;

    /** True while a ModalLoopScope is open on this service's thread. */
    bool isInsideModalLoop() const noexcept             { return insideModalLoop.getValue(); }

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

/** The service whose thread is the calling thread, or null when there is none or no program exists. */
Service* getCurrentService() noexcept;

//==============================================================================
/**
    Made on the stack around a blocking dialog or call: marks the calling thread's service as inside
    a modal loop until the scope ends. Only the outermost scope marks and unmarks; without a service
    of the calling thread it does nothing. (Suspending the transaction recording of the service's
    object spaces joins here when services own spaces.)
*/
class ModalLoopScope
{
public:
    ModalLoopScope() noexcept
    {
        if (auto* current = getCurrentService(); current != nullptr && ! current->insideModalLoop.getValue())
        {
            // Silently: the flag only tells the service's own code where it is.
            service = current;
            service->insideModalLoop.setValue (true, Notify::no);
        }
    }

    ~ModalLoopScope()
    {
        if (service != nullptr)
            service->insideModalLoop.setValue (false, Notify::no);
    }

    ModalLoopScope (const ModalLoopScope&) = delete;
    ModalLoopScope& operator= (const ModalLoopScope&) = delete;

private:
    Service* service = nullptr;     // the service this scope marked, or null
};

} // namespace zek
