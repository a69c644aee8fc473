#include "Zek/Pointer/Tests/WeakTestSupport.h"

#include "Zek/Pointer/AsyncTriggerInvalidator.h"

namespace zek::weaktest
{
namespace
{

using test::TestRecorder;
using test::TestValue;

/** An asynchronous trigger with an owner that records each delivery. */
struct OwnedTrigger
{
    OwnedTrigger()      { trigger.setParent (&owner); }

    int deliveries() const
    {
        return (int) std::count_if (owner.heard.begin(), owner.heard.end(),
                                    [this] (auto& heard) { return heard.first == &trigger; });
    }

    TestRecorder owner;
    AsyncTrigger trigger;
};

using CoreAsyncTriggerInvalidator = WeakModelTest;

TEST_F (CoreAsyncTriggerInvalidator, ADeclaredVariableChangingItselfFiresTheTriggerOncePerUpdate)
{
    auto& service = capture.getService();
    auto* record = addHeld<LockedRecord> ("LockedRecord");
    OwnedTrigger owned;
    AsyncTriggerInvalidator invalidator (&owned.trigger);

    // Computing the answer with the invalidator declares what it depends on, however often.
    EXPECT_TRUE (record->values.isEditable (invalidator));
    EXPECT_TRUE (record->values.isEditable (invalidator));
    EXPECT_TRUE (invalidator.isObserving (record->lock));
    EXPECT_EQ (record->lock.getNumViews(), 1);

    // A change below the declared variable leaves the answer alone.
    record->lock.first.set (1);
    EXPECT_FALSE (owned.trigger.isPending());

    // The variable itself: the trigger is fired, and delivered once however often it changed.
    record->lock.changed();
    record->lock.changed();
    EXPECT_TRUE (owned.trigger.isPending());
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 1);
    EXPECT_EQ (owned.deliveries(), 0);

    service.update();
    EXPECT_EQ (owned.deliveries(), 1);
    EXPECT_FALSE (owned.trigger.isPending());

    // Forgotten dependencies fire nothing.
    invalidator.clearDependencies();
    EXPECT_EQ (record->lock.getNumViews(), 0);
    record->lock.changed();
    EXPECT_FALSE (owned.trigger.isPending());
}

TEST_F (CoreAsyncTriggerInvalidator, WithoutALiveTriggerChangesAreHeardAndIgnored)
{
    TestValue variable;

    {
        AsyncTriggerInvalidator invalidator;
        invalidator.declare (variable);
        variable.set (1);                               // no trigger at all
        EXPECT_EQ (invalidator.getTrigger(), nullptr);

        // A trigger destroyed before the invalidator is no longer reached (the sanitizer would see
        // a call into the dead one).
        auto* trigger = new AsyncTrigger();
        invalidator.setTrigger (trigger);
        EXPECT_EQ (invalidator.getTrigger(), trigger);
        delete trigger;
        EXPECT_EQ (invalidator.getTrigger(), nullptr);
        variable.set (2);
        EXPECT_EQ (capture.getService().getNumQueuedAsyncTriggers(), 0);

        // Pointed at a new trigger, it fires that one.
        OwnedTrigger owned;
        invalidator.setTrigger (&owned.trigger);
        variable.set (3);
        EXPECT_TRUE (owned.trigger.isPending());
        owned.trigger.untrig();
    }

    // The invalidator left the variable when it went.
    EXPECT_EQ (variable.getNumViews(), 0);
    variable.set (4);
}

} // namespace
} // namespace zek::weaktest
