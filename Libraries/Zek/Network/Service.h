#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"

#include <atomic>
#include <deque>
#include <functional>

namespace zek
{

class AsyncTriggerHandle;
class History;
class ObjectOwnedPointer;
class ServiceThread;

//==============================================================================
/**
    A service: a named message processor with its own thread, execution context, random generator,
    object spaces and status. Messages may be handed to it from any thread; they are queued and
    executed on the service's thread, one dispatch pass per loop step, and the same loop performs
    the asynchronous triggers raised on that thread. A service can wait for a condition while its
    loop keeps running (waitUntil), which is how blocking remote calls wait for their result.

    Life: constructed (stopped) -> start() -> on the service thread initialize(), then step() until
    stop() asks the thread to exit and the queue is empty -> shutdown() -> stop() deletes the thread.
    A derived service stops itself in its own destructor (its update() must not run on a half
    destroyed object); the base destructor stops a service that is still running as a last resort.

    A service is never reference-counted: upward searches for a counted owner stop at it. Its
    variables, in order: name (from NameableObject), insideModalLoop (Boolean).

    Lock order: a message processor's lock, then the service lock (held for a whole dispatch pass
    and by forgetOrigin), then the queue lock (held only to append, take, count or filter). No lock
    is held while the loop waits.
*/
class Service : public MessageProcessor,
                public ServiceInterface,
                public ObjectSpaceScope,
                public MessageOrigin
{
public:
    /** Records the creating thread and seeds the random generator with the high-resolution tick
        counter. (Without a name, as the class registry's default instance, the seed is 0.) */
    explicit Service (const juce::String& name = {});
    /** Stops a service still running (a derived service must have stopped it already), then forgets
        the pending asynchronous triggers. */
    ~Service() override;

    /** True while a modal loop (ModalLoopScope) runs on the service's thread: the recording of the
        transactions of its object spaces is suspended and its asynchronous triggers wait. */
    Boolean insideModalLoop;

    //==============================================================================
    // Life cycle (called by the program, on its thread).

    /** Creates the service thread and starts it; true when it started. On a stopped service only. */
    virtual bool start();
    /** Asks the thread to exit, wakes it and waits up to timeOutMs for it to end (queued messages
        are executed first, then shutdown()). A thread that does not end in time is abandoned (see
        ServiceThread) and "Service: " + name + " killed by force" goes to the service's context.
        Nothing when the service has no thread. */
    virtual void stop (int timeOutMs);
    /** True while the service thread exists and runs. */
    virtual bool isRunning() const;
    /** True from the moment stop() asks the thread to exit until the thread is gone: messages are
        refused meanwhile. Any thread. */
    bool isStopping() const noexcept        { return stopRequested.load(); }

    /** The id of the service thread (null before initialize() ran on it). */
    juce::Thread::ThreadID getServiceThreadId() const noexcept     { return serviceThreadId.load(); }
    /** The id of the thread that constructed the service (null for the unnamed constructor). */
    juce::Thread::ThreadID getCreatorThreadId() const noexcept     { return creatorThreadId; }

    //==============================================================================
    // Messages.

    /** Queues the States with their origin (none: the calling thread's service, or none) and wakes
        the service. Dropped without report once the thread has been asked to exit. Any thread. */
    void processMessages (const MessageStates& states, MessageOrigin* origin) override;
    /** True when messages are queued. Any thread. */
    bool hasQueuedMessages() const;
    /** The number of queued messages. Any thread. */
    int getNumQueuedMessages() const;
    /** Drops every queued message from origin; waits for a dispatch pass in progress, so that an
        origin is never destroyed while its messages run. Any thread (a dying origin calls it). */
    void forgetOrigin (MessageOrigin* origin);

    /** One pass: executes every message queued so far, in arrival order, within its origin's scope,
        reporting into context. Messages queued meanwhile wait for the next pass. Service thread. */
    void dispatchMessages (ExecutionContext& context);

    //==============================================================================
    // The loop (service thread).

    /** update (fromServiceLoop); when that returned true and fromServiceLoop is true, idle().
        Returns what update returned. */
    bool step (bool fromServiceLoop);

    /** Runs this service's loop (step (false), then idle()) until predicate holds: true when it does;
        false, with an error in context (null: the service's own), when timeOutMs passes ("Time-out
        while waiting for " + description), when update returns false (description + " interupted by
        service stop") or when other (may be null) is no longer running (its name + " has exited
        prematurely - " + its status). A time-out of 0 tests the predicate once. Service thread. */
    bool waitUntil (const juce::String& description, const ObjectPredicate& predicate, const Object& argument,
                    int timeOutMs, Service* other = nullptr, ExecutionContext* context = nullptr);
    /** The same with a plain condition. */
    bool waitUntil (const juce::String& description, const std::function<bool()>& condition,
                    int timeOutMs, Service* other = nullptr, ExecutionContext* context = nullptr);
    /** waitUntil until pointer holds an object, reporting into the service's context. */
    bool waitUntilSet (const juce::String& description, const ObjectOwnedPointer& pointer, int timeOutMs,
                       Service* other = nullptr);

    /** waitUntil until space has a root, described as the space's name capitalised + " mirroring". */
    bool waitForMirroring (const ObjectSpace& space, int timeOutMs, Service* other = nullptr);
    /** waitUntil until space has no root, described as the space's name capitalised. */
    bool waitForSpaceCleared (const ObjectSpace& space, int timeOutMs, Service* other = nullptr);

    /** Writes what the service's context reports into a log file of this run named after the
        service, when the program keeps log files. */
    void attachLogView();

    /** Wakes the loop from its idle wait. Any thread. */
    void wakeUp() noexcept;

    //==============================================================================
    // Object spaces and origins.

    /** The scope in which messages from origin are created: the service itself, whatever the origin. */
    virtual ObjectSpaceScope* getObjectSpaceScope (MessageOrigin* origin);
    /** The first variable of the service that is an object space with that name, or null. */
    ObjectSpace* findObjectSpace (const juce::String& name) override;
    /** As an origin: receiver's getObjectSpaceScope (this). */
    ObjectSpaceScope* getObjectSpaceScope (Service& receiver) override;
    /** As an origin: the service's name. */
    juce::String getOriginName() const override             { return getServiceName(); }

    /** The undo history of the service's spaces, or null (the base has none). */
    virtual History* getHistory()                           { return nullptr; }
    /** The program's service with that name (Program::findService), or null. */
    virtual Service* getServiceByName (const juce::String& name);

    //==============================================================================
    ExecutionContext& getExecutionContext() noexcept override    { return executionContext; }
    RandomGenerator& getRandomGenerator() noexcept override      { return randomGenerator; }
    Accessor& getAccessor() noexcept override                    { return accessor; }
    Object& getServiceObject() noexcept override                 { return *this; }
    juce::String getServiceName() const override                 { return name.get(); }
    /** The service's name as friendly words, capitalised. */
    juce::String getName() const override;

    /** The service's status as text (SuccessStatus::toString). Any thread. */
    juce::String getStatusText() const;
    /** The state of the service's status (a SuccessState element). Any thread. */
    juce::int64 getStatusState() const;
    /** The message of the service's status. Any thread. */
    juce::String getStatusMessage() const;
    /** Sets the service's status (SuccessStatus::set, with notification). Any thread. */
    void setStatus (juce::int64 state, const juce::String& message);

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
    // Asynchronous triggers (service thread only).

    /** Appends a pending trigger's handle to the receiving list, unless the lists are closed (after
        shutdown: such a trigger is never performed). */
    void queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle) override;
    /** Removes every occurrence of the trigger's handle, also from a flush in progress (which then
        goes on with what remains). */
    void removeAsyncTrigger (const AsyncTriggerHandle& handle) override;
    /** Performs, with notification, every trigger queued so far, in the order they were queued, and
        empties the queue. Triggers fired while it runs wait for the next flush; a trigger destroyed
        since it was queued (on any thread) is skipped. */
    void flushAsyncTriggers();
    /** Flushes once more, then refuses every further trigger. */
    void closeAsyncTriggers();
    /** The number of entries waiting (queued or not yet reached by a flush in progress). */
    int getNumQueuedAsyncTriggers() const noexcept;

    /** True while a ModalLoopScope is open on this service's thread. */
    bool isInsideModalLoop() const noexcept override    { return insideModalLoop.getValue(); }
    /** insideModalLoop becomes true, with notification; the recording of transactions in the
        service's spaces (its ObjectSpace variables) is suspended until the loop ends. */
    void enterModalLoop() override;
    /** insideModalLoop becomes false, with notification; recording resumes. */
    void leaveModalLoop() override;

protected:
    //==============================================================================
    /** Service thread, first: records the thread as the service's, opens the section "[" + name +
        "]" in the service's context. False ends the thread at once (without shutdown). */
    virtual bool initialize();
    /** One turn of the loop: a dispatch pass, then (outside modal loops) the asynchronous triggers.
        False ends the loop. fromServiceLoop is false when called by waitUntil. */
    virtual bool update (bool fromServiceLoop);
    /** Paces the loop: waits for new messages or a stop, at most a few milliseconds. */
    virtual void idle();
    /** Waits at most maxMilliseconds, ending as soon as a message arrives, the service is woken
        (wakeUp, a stop) or one of its spaces has a mirroring difference due. For idle(). */
    void waitForWork (int maxMilliseconds);
    /** Service thread, last: performs and closes the asynchronous triggers, leaves the section and
        releases the views of the service's context. */
    virtual void shutdown();
    /** The messages of one dispatch pass, after they ran (they are destroyed afterwards). */
    virtual void messagesProcessed (const std::vector<Message*>& /*messages*/) {}
    /** Lets each object space that is a variable of the service send its changes to its mirrors
        when its period has passed. Service thread. */
    virtual void updateMirroring();

public:
    /** update (true) as the service's own loop calls it (tests step a service by hand with it). */
    bool update()       { return update (true); }
    /** Lets each object space that is a variable of the service send its changes to its mirrors at
        once, without waiting for its period. Service thread. */
    void mirrorSpacesNow();

private:
    /** Calls function with each variable of the service that is an object space, in order; stops
        at the first call that answers true and returns that space (null when none does). */
    template <typename Function>
    ObjectSpace* findSpaceVariable (Function&& function);

    std::vector<ObjectSpace*> spacesSuspendedByModalLoop;     // variables of this service
    friend class ServiceThread;

    ExecutionContext executionContext;
    RandomGenerator randomGenerator;
    Accessor accessor;      // the default accessor; a member, not a declared variable
    std::atomic<juce::Thread::ThreadID> serviceThreadId { nullptr };
    juce::Thread::ThreadID creatorThreadId = nullptr;

    // Read by other services (waitUntil's "has exited prematurely" report) while the service
    // sets it: the lock keeps the text whole.
    mutable juce::CriticalSection statusLock;
    SuccessStatus status;

    struct QueuedMessage
    {
        StatePtr state;
        MessageOrigin* origin;
    };

    juce::CriticalSection serviceLock;
    mutable juce::CriticalSection queueLock;
    std::vector<QueuedMessage> queue;
    juce::WaitableEvent wakeUpEvent;

    // The thread is made and deleted by the program's thread; other services ask whether it runs.
    mutable juce::CriticalSection threadLock;
    std::unique_ptr<ServiceThread> thread;
    std::atomic<bool> stopRequested { false };
    bool sectionOpen = false;

    // Triggers fired since the last flush, and those of the flush in progress not yet performed.
    // A flush takes its entries from the front of the second list one at a time, so removals made
    // by the triggers it performs can never make it skip or repeat one.
    std::vector<std::shared_ptr<AsyncTriggerHandle>> asyncTriggerQueue;
    std::deque<std::shared_ptr<AsyncTriggerHandle>> asyncTriggersBeingFlushed;
    bool asyncTriggersClosed = false;

    /** The service loop, run by ServiceThread. */
    void runLoop (ServiceThread& runningThread);
    bool shouldLoopGoOn() const;
};

/** The meta-class "Service": abstract (a service is made by its program, never from a class). */
class ServiceClass : public CppClassOf<Service, ServiceClass>
{
public:
    ServiceClass();
};

} // namespace zek
