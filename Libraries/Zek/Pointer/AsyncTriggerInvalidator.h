#pragma once

#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
/**
    A dependencies declarator that fires an asynchronous trigger when one of the declared variables
    changes itself (a change below a declared variable does not count). Whatever computed an answer
    with this declarator learns, once per service update however many variables changed, that the
    answer has to be computed again.

    The trigger is held through a weak pointer: a trigger destroyed before the invalidator is simply
    no longer fired.
*/
class AsyncTriggerInvalidator : public ViewVariableDependenciesDeclarator
{
public:
    /** Starts with the trigger to fire, or with none. */
    explicit AsyncTriggerInvalidator (AsyncTrigger* trigger = nullptr);
    ~AsyncTriggerInvalidator() override;

    /** The trigger fired on a change, or null when none is set or it was destroyed. */
    AsyncTrigger* getTrigger()                  { return trigger.get(); }
    /** Fires trigger from now on (null: nothing is fired). */
    void setTrigger (AsyncTrigger* newTrigger)  { trigger.set (newTrigger, false); }

    /** When viewed is the changed object (a declared variable itself changed): trig() on the trigger. */
    void objectChanged (Object& viewed, Object& changedObject) override;

private:
    WeakPointer<AsyncTrigger> trigger;
};

} // namespace zek
