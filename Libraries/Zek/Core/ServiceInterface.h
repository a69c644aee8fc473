#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{

class Accessor;
class AsyncTriggerHandle;
class ExecutionContext;
class Object;
class RandomGenerator;

//==============================================================================
/**
    What the modules below Network see of a service: its object, name, execution context, random
    generator, queue of asynchronous triggers and modal-loop flag, and which service the calling
    thread runs. The one implementation is Service (Zek/Network/Service.h); the thread's current
    service is kept here so that the object model can reach it.
*/
class ServiceInterface
{
public:
    virtual ~ServiceInterface() = default;

    /** The service as an object of the model (its variables are looked up through it). */
    virtual Object& getServiceObject() noexcept = 0;
    /** The service's name: what peers address it by. */
    virtual juce::String getServiceName() const = 0;
    virtual ExecutionContext& getExecutionContext() noexcept = 0;
    virtual RandomGenerator& getRandomGenerator() noexcept = 0;
    /** The service's default accessor: what attachables of the service's thread change objects
        through when nothing nearer gives them one. Owned by the service. */
    virtual Accessor& getAccessor() noexcept = 0;

    /** Appends a pending trigger's handle to the queue. Service thread only. */
    virtual void queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle) = 0;
    /** Removes every occurrence of the trigger's handle. Service thread only. */
    virtual void removeAsyncTrigger (const AsyncTriggerHandle& handle) = 0;

    /** True while a blocking dialog or call runs on the service's thread. */
    virtual bool isInsideModalLoop() const noexcept = 0;
    /** Marks the service as inside a modal loop (ModalLoopScope, outermost scope only): its object
        spaces stop recording transactions and its asynchronous triggers wait. Service thread only. */
    virtual void enterModalLoop() = 0;
    /** Ends what enterModalLoop began. Service thread only. */
    virtual void leaveModalLoop() = 0;

    /** The service whose thread is calling, or null (whether a program exists or not). */
    static ServiceInterface* getCurrentOfThread() noexcept;

protected:
    /** Makes service the calling thread's own and returns the previous one (Service::ScopedCurrent). */
    static ServiceInterface* exchangeCurrentOfThread (ServiceInterface* service) noexcept;
};

/** The service whose thread is the calling thread, or null when there is none or no program exists. */
ServiceInterface* getCurrentService() noexcept;

} // namespace zek
