#include "Zek/Atomic/AsyncTrigger.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ServiceInterface.h"

namespace zek
{

AsyncTrigger::AsyncTrigger() = default;

AsyncTrigger::~AsyncTrigger()
{
    // First, whatever the thread: a queue elsewhere may still hold this trigger, and its service
    // must find nothing there when it flushes.
    if (handle != nullptr)
        handle->trigger.store (nullptr);

    if (pending && handle != nullptr)
        if (auto* service = getCurrentService())
            service->removeAsyncTrigger (*handle);
}

void AsyncTrigger::trig()
{
    if (isDeletedObject (this))
    {
        getCurrentExecutionContext().error ("AsyncTrigger::trig() called on a deleted object. Please report how this happened to "
                                            + supportAddress);
        return;
    }

    if (pending)
        return;

    pending = true;

    if (auto* service = getCurrentService())
    {
        if (handle == nullptr)
            handle = std::make_shared<AsyncTriggerHandle> (*this);

        service->queueAsyncTrigger (handle);
    }
}

void AsyncTrigger::untrig()
{
    if (isDeletedObject (this))
    {
        getCurrentExecutionContext().error ("AsyncTrigger::untrig() called on a deleted object. Please report how this happened to "
                                            + supportAddress);
        return;
    }

    if (! pending)
        return;

    pending = false;

    if (handle != nullptr)
        if (auto* service = getCurrentService())
            service->removeAsyncTrigger (*handle);
}

void AsyncTrigger::perform (Notify notify)
{
    if (! pending)
        return;

    pending = false;

    if (notify == Notify::yes && getParent() != nullptr)
    {
        // A handler that makes the owner drop its last other holder must not delete it (and this
        // trigger with it) in the middle of the notification.
        auto owner = retainOwnerReference (this);
        changed();
        releaseOwnerReference (owner);
    }
}

void AsyncTrigger::exportTo (ObjectExporter&) const
{
}

bool AsyncTrigger::load (ObjectImporter&)
{
    changed();
    return true;
}

AsyncTriggerClass::AsyncTriggerClass()
    : CppClassOf ({ "Object" })
{
}

} // namespace zek
