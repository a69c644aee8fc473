#include "Zek/Network/Service.h"

#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/ObjectSpaceMirrorer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Network/ServiceThread.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <algorithm>
#include <cmath>

namespace zek
{

template <typename Function>
ObjectSpace* Service::findSpaceVariable (Function&& function)
{
    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* space = dynamic_cast<ObjectSpace*> (getVariable (i)))
            if (function (*space))
                return space;

    return nullptr;
}

namespace
{
    // How long an idle loop sleeps at most: new messages, a stop and raised triggers wake it at once,
    // so this only bounds the pace of a loop that has nothing to do.
    constexpr int idleWaitMs = 5;

    // The last resort of a destructor that finds its service still running.
    constexpr int destructorStopTimeOutMs = 5000;

    /** Destroys the messages of a dispatch pass when it ends, also when a message throws. */
    struct PassMessages
    {
        std::vector<Message*> messages;

        ~PassMessages()
        {
            for (auto* message : messages)
                message->destroy();
        }
    };
}

namespace
{
    /** The differences of one dispatch pass: the first for a target space (and sender) waits, and
        the later ones for the same target from the same sender are merged into it, so that the
        space is brought up to date once. Differences of different senders are never merged: each is
        judged by its own sender. */
    struct HeldBackDiffs
    {
        std::vector<DiffObjectSpaceMessage*> diffs;

        /** True when message is a difference, which now waits (alone or merged into another). */
        bool holdBack (Message& message)
        {
            auto* diff = dynamic_cast<DiffObjectSpaceMessage*> (&message);

            if (diff == nullptr)
                return false;

            auto* target = diff->getTargetSpace();

            for (auto* held : diffs)
                if (held->getTargetSpace() == target && held->getOrigin() == diff->getOrigin())
                {
                    held->merge (*diff);
                    return true;
                }

            diffs.push_back (diff);
            return true;
        }

        void execute (ExecutionContext& context)
        {
            auto due = std::move (diffs);
            diffs.clear();

            for (auto* diff : due)
                diff->execute (context);
        }
    };
}

//==============================================================================
Service::Service (const juce::String& serviceName)
    : MessageProcessor (serviceName),
      randomGenerator ((juce::int64) juce::Time::getHighResolutionTicks()),
      creatorThreadId (juce::Thread::getCurrentThreadId())
{
    setFlag (defaultInstanceMark);
    insideModalLoop.setParent (this);
    accessor.setParent (this);
}

Service::~Service()
{
    // A derived service stops its thread in its own destructor: from here on its overrides are gone.
    jassert (! isRunning());
    stop (destructorStopTimeOutMs);

    if (auto* program = ProgramInterface::getRunning())
        program->forgetService (*this);

    // Triggers still queued stay pending; they were never delivered and now never will be by this service.
    asyncTriggerQueue.clear();
    asyncTriggersBeingFlushed.clear();

    // A thread that still names this service as its own would hand out a dead service.
    jassert (getCurrentOfThread() != this);

    if (getCurrentOfThread() == this)
        exchangeCurrentOfThread (nullptr);
}

juce::String Service::getName() const
{
    return makeFriendlyName (name.get(), true);
}

//==============================================================================
bool Service::start()
{
    const juce::ScopedLock sl (threadLock);

    // Started once; stop() before starting again.
    jassert (thread == nullptr);

    if (thread != nullptr)
        return false;

    stopRequested.store (false);
    asyncTriggersClosed = false;
    thread = std::make_unique<ServiceThread> (*this);
    return thread->startThread();
}

void Service::stop (int timeOutMs)
{
    ServiceThread::reapAbandonedThreads();
    ServiceThread* running = nullptr;

    {
        const juce::ScopedLock sl (threadLock);
        running = thread.get();
    }

    if (running == nullptr)
        return;

    stopRequested.store (true);
    running->signalThreadShouldExit();
    wakeUp();

    // The service's own thread cannot wait for itself: it ends once its loop sees the request, and a
    // later stop from another thread deletes it.
    if (juce::Thread::getCurrentThread() == running)
        return;

    const bool ended = running->waitForThreadToExit (timeOutMs);
    std::unique_ptr<ServiceThread> finished;

    {
        const juce::ScopedLock sl (threadLock);
        finished = std::move (thread);
    }

    if (! ended)
    {
        ServiceThread::abandon (std::move (finished));
        serviceThreadId.store (nullptr);
        executionContext.error ("Service: " + name.get() + " killed by force");
    }

    finished.reset();
    stopRequested.store (false);
}

bool Service::isRunning() const
{
    const juce::ScopedLock sl (threadLock);
    return thread != nullptr && thread->isThreadRunning();
}

void Service::runLoop (ServiceThread& runningThread)
{
    try
    {
        if (! initialize())
            return;

        for (;;)
        {
            if (runningThread.threadShouldExit() && ! hasQueuedMessages())
                break;

            const bool goOn = update (true);

            // Given up by its stop: the service may be gone, so nothing of it is touched again.
            if (runningThread.isAbandoned())
                return;

            if (! goOn)
                break;

            idle();
        }

        shutdown();
    }
    catch (const std::exception& e)
    {
        const juce::String text (e.what());

        if (! runningThread.isAbandoned())
            executionContext.error ("Standard exception throw: " + text);

        throw std::runtime_error (text.toStdString());
    }
    catch (...)
    {
        if (! runningThread.isAbandoned())
            executionContext.error ("Unknown exception throw");

        throw;
    }
}

bool Service::initialize()
{
    serviceThreadId.store (juce::Thread::getCurrentThreadId());

    if (! sectionOpen)
    {
        getExecutionContext().enterSection ("[" + name.get() + "]");
        sectionOpen = true;
    }

    return true;
}

bool Service::update (bool /*fromServiceLoop*/)
{
    dispatchMessages (getExecutionContext());
    updateMirroring();

    if (! insideModalLoop.getValue())
        flushAsyncTriggers();

    return true;
}

void Service::idle()
{
    // Triggers raised by the last step are due at once.
    if (! asyncTriggerQueue.empty() && ! insideModalLoop.getValue())
        return;

    wakeUpEvent.wait (idleWaitMs);
}

void Service::waitForWork (int maxMilliseconds)
{
    if (! asyncTriggerQueue.empty() && ! insideModalLoop.getValue())
        return;

    // A difference collected now leaves when its period is over, not at the end of a long pause.
    const auto seconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    auto waitMs = maxMilliseconds;

    findSpaceVariable ([&] (ObjectSpace& space)
    {
        if (auto* mirrorer = dynamic_cast<const ObjectSpaceMirrorer*> (space.getMirrorer()))
        {
            const auto due = mirrorer->getSecondsUntilDue (seconds);

            if (due >= 0.0)
                waitMs = juce::jmin (waitMs, (int) std::ceil (due * 1000.0));
        }

        return false;
    });

    if (waitMs > 0)
        wakeUpEvent.wait (waitMs);
}

void Service::shutdown()
{
    auto& context = getExecutionContext();
    flushAsyncTriggers();

    // The spaces go before the service: their roots are released and their mirrors told.
    findSpaceVariable ([] (ObjectSpace& space) { space.clear(); return false; });

    closeAsyncTriggers();

    if (sectionOpen)
    {
        context.leaveSection();
        sectionOpen = false;
    }

    context.releaseViews();
}

bool Service::step (bool fromServiceLoop)
{
    const bool goOn = update (fromServiceLoop);

    if (goOn && fromServiceLoop)
        idle();

    return goOn;
}

void Service::wakeUp() noexcept
{
    wakeUpEvent.signal();
}

//==============================================================================
void Service::processMessages (const MessageStates& states, MessageOrigin* origin)
{
    if (stopRequested.load())
        return;

    if (origin == nullptr)
        origin = getCurrent();

    {
        const juce::ScopedLock sl (queueLock);

        for (const auto& state : states)
            queue.push_back ({ state, origin });
    }

    wakeUp();
}

bool Service::hasQueuedMessages() const
{
    const juce::ScopedLock sl (queueLock);
    return ! queue.empty();
}

int Service::getNumQueuedMessages() const
{
    const juce::ScopedLock sl (queueLock);
    return (int) queue.size();
}

void Service::forgetOrigin (MessageOrigin* origin)
{
    const juce::ScopedLock serviceGuard (serviceLock);
    const juce::ScopedLock queueGuard (queueLock);

    queue.erase (std::remove_if (queue.begin(), queue.end(), [origin] (const QueuedMessage& m) { return m.origin == origin; }),
                 queue.end());
}

void Service::dispatchMessages (ExecutionContext& context)
{
    const juce::ScopedLock serviceGuard (serviceLock);
    std::vector<QueuedMessage> pass;

    {
        const juce::ScopedLock queueGuard (queueLock);
        pass.swap (queue);
    }

    if (pass.empty())
        return;

    PassMessages executed;
    executed.messages.reserve (pass.size());
    HeldBackDiffs heldBackDiffs;

    for (auto& queued : pass)
    {
        auto* scope = queued.origin != nullptr ? queued.origin->getObjectSpaceScope (*this) : nullptr;
        auto* parent = dynamic_cast<Object*> (scope);
        auto* created = createObjectFromState (context, queued.state, false, parent);

        if (created == nullptr)
            continue;

        auto* message = dynamic_cast<Message*> (created);

        if (message == nullptr)
        {
            context.error ("Not a message: " + created->getClassName());
            created->destroy();
            continue;
        }

        executed.messages.push_back (message);
        message->setOrigin (queued.origin);
        message->setParent (parent);

        if (heldBackDiffs.holdBack (*message))
            continue;

        heldBackDiffs.execute (context);
        message->execute (context);

        if (typeid (*message) != typeid (MirroringMessage))
            updateMirroring();
    }

    heldBackDiffs.execute (context);
    messagesProcessed (executed.messages);
}

//==============================================================================
bool Service::waitUntil (const juce::String& description, const ObjectPredicate& predicate, const Object& argument,
                         int timeOutMs, Service* other, ExecutionContext* context)
{
    return waitUntil (description, [&] { return predicate.test (argument); }, timeOutMs, other, context);
}

bool Service::waitUntil (const juce::String& description, const std::function<bool()>& condition,
                         int timeOutMs, Service* other, ExecutionContext* context)
{
    auto& target = context != nullptr ? *context : getExecutionContext();

    if (condition())
        return true;

    const auto startTime = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - startTime < (juce::uint32) timeOutMs)
    {
        // A stop ends the wait too: otherwise a service stopped during a long wait would be killed.
        if (! step (false) || stopRequested.load())
        {
            target.error (description + " interupted by service stop");
            return false;
        }

        if (condition())
            return true;

        idle();

        if (other != nullptr && ! other->isRunning())
        {
            target.error (other->getServiceName() + " has exited prematurely - " + other->getStatusText());
            return false;
        }
    }

    target.error ("Time-out while waiting for " + description);
    return false;
}

bool Service::waitUntilSet (const juce::String& description, const ObjectOwnedPointer& pointer, int timeOutMs, Service* other)
{
    return waitUntil (description, [&pointer] { return pointer.isSet(); }, timeOutMs, other, nullptr);
}

namespace
{
    juce::String capitalised (const juce::String& text)
    {
        return text.substring (0, 1).toUpperCase() + text.substring (1);
    }
}

bool Service::waitForMirroring (const ObjectSpace& space, int timeOutMs, Service* other)
{
    return waitUntil (capitalised (space.name.get()) + " mirroring", [&space] { return space.getRoot() != nullptr; },
                      timeOutMs, other, nullptr);
}

bool Service::waitForSpaceCleared (const ObjectSpace& space, int timeOutMs, Service* other)
{
    return waitUntil (capitalised (space.name.get()), [&space] { return space.getRoot() == nullptr; },
                      timeOutMs, other, nullptr);
}

void Service::attachLogView()
{
    if (auto* program = ProgramInterface::getRunning())
        if (auto view = program->createLogView (getServiceName()))
            getExecutionContext().addView (std::move (view));
}

//==============================================================================
ObjectSpaceScope* Service::getObjectSpaceScope (MessageOrigin*)
{
    return this;
}

ObjectSpaceScope* Service::getObjectSpaceScope (Service& receiver)
{
    return receiver.getObjectSpaceScope (static_cast<MessageOrigin*> (this));
}

ObjectSpace* Service::findObjectSpace (const juce::String& spaceName)
{
    return findSpaceVariable ([&spaceName] (ObjectSpace& space) { return space.name.get() == spaceName; });
}

Service* Service::getServiceByName (const juce::String& serviceName)
{
    if (auto* program = ProgramInterface::getRunning())
        return dynamic_cast<Service*> (program->findServiceInterface (serviceName));

    return nullptr;
}

juce::String Service::getStatusText() const
{
    const juce::ScopedLock sl (statusLock);
    return status.toString();
}

juce::int64 Service::getStatusState() const
{
    const juce::ScopedLock sl (statusLock);
    return status.getState();
}

juce::String Service::getStatusMessage() const
{
    const juce::ScopedLock sl (statusLock);
    return status.getMessage();
}

void Service::setStatus (juce::int64 state, const juce::String& message)
{
    const juce::ScopedLock sl (statusLock);
    status.set (state, message);
}

//==============================================================================
void Service::queueAsyncTrigger (std::shared_ptr<AsyncTriggerHandle> handle)
{
    // The queue is not locked: only the service's own thread may touch it.
    jassert (getCurrent() == this);

    if (handle != nullptr && ! asyncTriggersClosed)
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

void Service::closeAsyncTriggers()
{
    flushAsyncTriggers();
    asyncTriggersClosed = true;
}

int Service::getNumQueuedAsyncTriggers() const noexcept
{
    return (int) (asyncTriggerQueue.size() + asyncTriggersBeingFlushed.size());
}

void Service::enterModalLoop()
{
    // A nested loop leaves the suspensions of the outer one in place.
    if (spacesSuspendedByModalLoop.empty())
    {
        findSpaceVariable ([this] (ObjectSpace& space)
        {
            if (space.getTransactionMaker() != nullptr)
            {
                space.suspendTransactions();
                spacesSuspendedByModalLoop.push_back (&space);
            }

            return false;
        });
    }

    insideModalLoop.setValue (true, Notify::yes);
}

void Service::leaveModalLoop()
{
    // Only the spaces suspended on entry: a space whose transactions were enabled meanwhile has no
    // suspension to end.
    for (auto* space : spacesSuspendedByModalLoop)
        if (space->getTransactionMaker() != nullptr)
            space->endTransaction (nullptr);

    spacesSuspendedByModalLoop.clear();
    insideModalLoop.setValue (false, Notify::yes);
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

//==============================================================================
void Service::updateMirroring()
{
    const auto seconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    findSpaceVariable ([seconds] (ObjectSpace& space) { space.updateMirroring (seconds); return false; });
}

void Service::mirrorSpacesNow()
{
    findSpaceVariable ([] (ObjectSpace& space) { space.updateMirroring (-1.0); return false; });
}

} // namespace zek
