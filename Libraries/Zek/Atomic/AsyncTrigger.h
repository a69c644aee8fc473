#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

#include <atomic>

namespace zek
{

class AsyncTrigger;

//==============================================================================
/**
    What a service's queue holds for a pending asynchronous trigger: a handle shared between the
    trigger and the queue entries. The trigger's destructor empties it, on whatever thread the
    trigger dies, so a queue entry never leads to a dead trigger; the service skips empty handles
    when it flushes.
*/
class AsyncTriggerHandle
{
public:
    explicit AsyncTriggerHandle (AsyncTrigger& t) noexcept : trigger (&t) {}

    /** The trigger, or null once it has been destroyed. */
    AsyncTrigger* get() const noexcept  { return trigger.load(); }

private:
    friend class AsyncTrigger;
    std::atomic<AsyncTrigger*> trigger;
};

//==============================================================================
/**
    An event whose notification is delivered later, once, by the service whose thread fired it: any
    number of trig() calls before the service's next update give one changed() of the trigger.

    trig() and untrig() run on the thread of the service that owns the trigger (they use the queue of
    the calling thread's service, which is not locked). On a thread without service a fired trigger
    becomes pending and stays so until perform() is called directly. The trigger may be destroyed on
    any thread: its queue entries then lead nowhere.
*/
class AsyncTrigger : public Object
{
public:
    AsyncTrigger();
    /** Empties the handle shared with the queues, then, while a program exists, removes a pending
        trigger from the calling thread's service queue. Never reports. */
    ~AsyncTrigger() override;

    /** Becomes pending and joins the queue of the calling thread's service (once, however often it is
        fired before delivery). On a deleted object an error goes to the current execution context and
        nothing else happens. */
    void trig();
    /** A pending trigger stops being pending and leaves the calling thread's service queue, without
        notification. On a deleted object an error goes to the current execution context. */
    void untrig();
    /** Delivers a pending trigger: it stops being pending and, when notify is yes and it has an owner,
        signals changed() while its nearest counted owner is kept alive. Nothing when not pending. */
    void perform (Notify notify);

    bool isPending() const noexcept     { return pending; }

    /** Writes nothing: the State stays void. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Ignores the State and signals changed() at once: a loaded (mirrored) trigger fires. */
    bool load (ObjectImporter& importer) override;

    /** The address that ends the deleted-object messages. The program sets its maker's address at
        start-up; the default is a reserved example address that reaches nobody. */
    static inline juce::String supportAddress { "support@example.com" };

private:
    bool pending = false;
    std::shared_ptr<AsyncTriggerHandle> handle;
};

/** The meta-class "AsyncTrigger". */
class AsyncTriggerClass : public CppClassOf<AsyncTrigger, AsyncTriggerClass>
{
public:
    AsyncTriggerClass();
};

} // namespace zek
