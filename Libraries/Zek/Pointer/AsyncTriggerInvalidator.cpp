#include "Zek/Pointer/AsyncTriggerInvalidator.h"

namespace zek
{

AsyncTriggerInvalidator::AsyncTriggerInvalidator (AsyncTrigger* initialTrigger)
    : trigger (initialTrigger)
{
}

AsyncTriggerInvalidator::~AsyncTriggerInvalidator()
{
    // Stop observing before the trigger pointer is destroyed, so that no notification arriving
    // during destruction reaches an invalidator whose pointer is already gone.
    clearDependencies();
}

void AsyncTriggerInvalidator::objectChanged (Object& viewed, Object& changedObject)
{
    // Something changing below a declared variable does not change the answer.
    if (&viewed != &changedObject)
        return;

    if (auto* target = trigger.get())
        target->trig();
}

} // namespace zek
