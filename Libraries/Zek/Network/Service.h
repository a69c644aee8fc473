#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/ExecutionContext.h"
#include "Zek/Standard/RandomGenerator.h"

#include <deque>

namespace zek
{

class AsyncTriggerHandle;

//==============================================================================
/**
    A service: a named part of the program with its own thread, execution context and random
    generator. A service is never reference-counted: upward searches for a counted owner stop at it.
    (Only what the object model needs is here so far: name, context, random generator, the
    association of a thread with its service and the queue of pending asynchronous triggers.)
*/
class Service : public Object
{
public:
    /** Sets the object flag 0x20 and seeds the random generator with the high-resolution tick counter. */
    explicit Service (const juce::String& name = {});
    ~Service() override;

    StringObject name;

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

private:
    ExecutionContext executionContext;
    RandomGenerator randomGenerator;

    // Triggers fired since the last flush, and those of the flush in progress not yet performed.
    // A flush takes its entries from the front of the second list one at a time, so removals made
    // by the triggers it performs can never make it skip or repeat one.
    std::vector<std::shared_ptr<AsyncTriggerHandle>> asyncTriggerQueue;
    std::deque<std::shared_ptr<AsyncTriggerHandle>> asyncTriggersBeingFlushed;
};

/** The service whose thread is the calling thread, or null when there is none or no program exists. */
Service* getCurrentService() noexcept;

} // namespace zek
