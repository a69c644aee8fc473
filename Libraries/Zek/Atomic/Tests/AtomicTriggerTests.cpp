/*
 * Exercises Boolean, Trigger, Triggerable and AsyncTrigger on the object model that the fixture
 * sets up around each test. The synchronous tests compare the changes heard by a ChangeCounter
 * with the values that are set, copied or loaded. The asynchronous ones read what an
 * AtomicTestAsyncHolder recorded in variableChanged(). With a ScopedServiceThread in place, trig()
 * puts an entry in the current service's queue and service.update() delivers it. Tests that use
 * both declare the service thread first, so the triggers are destroyed while their service is
 * still alive and current.
 */
#include "AtomicTestSupport.h"

#include "Zek/Atomic/Triggerable.h"

#include <thread>

namespace zek::atomictest
{
namespace
{

using AtomicTriggerTest = AtomicModelTest;
using AtomicBooleanTest = AtomicModelTest;

//==============================================================================
TEST_F (AtomicBooleanTest, TextsStatesAndChanges)
{
    Boolean value;
    EXPECT_EQ (value.toString(), "false");

    // The second call sets the value already held, so the change count below is 1 and not 2.
    value.setValue (true);
    value.setValue (true);
    EXPECT_EQ (value.toString(), "true");
    EXPECT_EQ (value.getNumChanges(), 1);

    EXPECT_EQ (StateObjectExporter::objectToState (value, 0, false)->getType(), State::Type::boolean);

    // The copy starts as false, so the true read back can only have come from copyTo().
    Boolean copy;
    EXPECT_TRUE (value.copyTo (copy));
    EXPECT_TRUE (copy.getValue());
    EXPECT_TRUE (copy.equals (value));

    // Another type is refused by the importer and leaves the value alone.
    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_FALSE (loadObjectFromState (copy, context, makeState ("yes"), false));
    EXPECT_TRUE (copy.getValue());
    EXPECT_TRUE (reports.contains ("Wrong type: expected")) << reports;
}

TEST_F (AtomicBooleanTest, BoundedNumbersTakeTheirEnds)
{
    AtomicTestHolder holder;                      // its level is an Integer declared with the range [0, 10]
    // 4 lies strictly inside the range, so both assignments below have to move it: true gives the
    // maximum 10, false the minimum 0.
    holder.level.setValue (4);

    EXPECT_TRUE (Boolean (true).isConvertibleTo (holder.level));
    EXPECT_TRUE (Boolean (true).assignTo (holder.level));
    EXPECT_EQ (holder.level.getValue(), 10);
    EXPECT_TRUE (Boolean (false).assignTo (holder.level));
    EXPECT_EQ (holder.level.getValue(), 0);

    // An unbounded integer falls back to the generic rule, which does not take a boolean.
    holder.count.setValue (4);
    EXPECT_FALSE (Boolean (true).isConvertibleTo (holder.count));
    // The return value is not checked here; the rule under test is that the refused assignment
    // leaves the 4 in place.
    Boolean (true).assignTo (holder.count);
    EXPECT_EQ (holder.count.getValue(), 4);
}

//==============================================================================
TEST_F (AtomicTriggerTest, EveryTrigIsOneChangeAndCopiesOnlyDifferentCounts)
{
    Trigger trigger;
    ChangeCounter counter;
    counter.attach (trigger);

    // Each call raises the count by one and signals once, with no merging: the count goes 0, 1, 2
    // and the counter hears two changes.
    trigger.trig();
    trigger.trig();
    EXPECT_EQ (trigger.getCount(), 2);
    EXPECT_EQ (counter.of (trigger), 2);

    // This one already holds the count 2, so the copy succeeds without signalling a change.
    Trigger same (2);
    counter.attach (same);
    EXPECT_TRUE (trigger.copyTo (same));
    EXPECT_EQ (counter.of (same), 0);

    // Here the counts differ, so the copy moves 1 to 2 and signals exactly once.
    Trigger behind (1);
    counter.attach (behind);
    EXPECT_TRUE (trigger.copyTo (behind));
    EXPECT_EQ (behind.getCount(), 2);
    EXPECT_EQ (counter.of (behind), 1);
    EXPECT_TRUE (behind.equals (trigger));

    // Setting the count it already has is silent, so the counter stays at the 2 changes from the
    // two trig() calls.
    trigger.setCount (2);
    EXPECT_EQ (counter.of (trigger), 2);
}

TEST_F (AtomicTriggerTest, ExportedCountIsLeftOutWithoutDefaultsAndVoidLoadsNothing)
{
    AtomicTestHolder holder;
    // Three calls bring the count to 3, away from its initial 0, so its absence from the first
    // export cannot be put down to an unchanged value.
    holder.trigger.trig();
    holder.trigger.trig();
    holder.trigger.trig();

    // A trigger never appears in a file saved without defaults, whatever its count.
    const auto saved = Object::exportState (holder, true, true);
    EXPECT_EQ (saved->findVariableValue ("trigger"), nullptr) << saved->toString();

    const auto full = Object::exportState (holder, false, true);
    const auto entry = full->findVariableValue ("trigger");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getType(), State::Type::integer);
    EXPECT_EQ (entry->getInteger(), 3);

    Trigger loaded (5);
    ChangeCounter counter;
    counter.attach (loaded);
    ToStringExecutionContext context;
    // A void State is accepted but carries no count, so the 5 stays and nothing is signalled.
    EXPECT_TRUE (loadObjectFromState (loaded, context, makeState(), false));
    EXPECT_EQ (loaded.getCount(), 5);
    EXPECT_EQ (counter.of (loaded), 0);

    // An integer State replaces the count: 5 becomes 6, with one change.
    EXPECT_TRUE (loadObjectFromState (loaded, context, makeState (6), false));
    EXPECT_EQ (loaded.getCount(), 6);
    EXPECT_EQ (counter.of (loaded), 1);
}

TEST_F (AtomicTriggerTest, TriggerableIsAbstractWithOneTriggerVariable)
{
    auto* cls = TriggerableClass::getInstance();
    ASSERT_NE (cls, nullptr);
    EXPECT_TRUE (cls->isAbstract());
    EXPECT_EQ (cls->createObject(), nullptr);
    // Fatal on failure, because the lines below read the declaration at index 0.
    ASSERT_EQ (cls->getNumVariables(), 1);
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getName(), "trigger");
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getDeclaredClass(), TriggerClass::getInstance());

    // The abstract flag only stops creation through the meta-class; a direct C++ instance is still
    // possible and shows that variable 0 resolves to the member itself.
    Triggerable triggerable;
    EXPECT_EQ (cls->getVariable (triggerable, 0), &triggerable.trigger);
}

//==============================================================================
TEST_F (AtomicTriggerTest, AsyncTriggerDeliversOnceAtTheServiceUpdate)
{
    ScopedServiceThread thread;
    auto& service = thread.getService();
    AtomicTestAsyncHolder holder;

    // Calls made while the trigger is pending merge: three of them leave one queue entry, and
    // nothing is heard until the update.
    holder.first.trig();
    holder.first.trig();
    holder.first.trig();
    EXPECT_TRUE (holder.first.isPending());
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 1);
    EXPECT_TRUE (holder.heard.empty());

    service.update();
    EXPECT_EQ (holder.timesHeard (holder.first), 1);
    EXPECT_FALSE (holder.first.isPending());
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);

    // The first update emptied the queue, so a second one delivers nothing and the total stays at
    // 1.
    service.update();
    EXPECT_EQ (holder.timesHeard (holder.first), 1);
}

TEST_F (AtomicTriggerTest, UntrigBeforeTheUpdateDeliversNothing)
{
    ScopedServiceThread thread;
    auto& service = thread.getService();
    AtomicTestAsyncHolder holder;

    holder.first.trig();
    holder.first.untrig();
    EXPECT_FALSE (holder.first.isPending());
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);

    service.update();
    EXPECT_TRUE (holder.heard.empty());

    // It can be fired again afterwards.
    holder.first.trig();
    service.update();
    EXPECT_EQ (holder.timesHeard (holder.first), 1);
}

TEST_F (AtomicTriggerTest, AFlushSkipsTriggersRemovedByEarlierNotificationsAndDefersNewOnes)
{
    ScopedServiceThread thread;
    auto& service = thread.getService();
    AtomicTestAsyncHolder holder;

    // Hearing the first one withdraws the second (queued behind it) and fires the first again.
    holder.onHeard = [&holder] (Object& variable)
    {
        // The holder records a delivery before it calls onHeard, so the count is already 1 during
        // the first one. Without this condition each delivery of the first trigger would fire it
        // again.
        if (&variable == &holder.first && holder.timesHeard (holder.first) == 1)
        {
            holder.second.untrig();
            holder.first.trig();
        }
    };

    // The order matters: the first trigger must be queued ahead of the second, so that its
    // callback runs while the second is still waiting.
    holder.first.trig();
    holder.second.trig();
    service.update();
    EXPECT_EQ (holder.timesHeard (holder.first), 1);
    EXPECT_EQ (holder.timesHeard (holder.second), 0);
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 1);     // the first again, for the next turn

    // This turn delivers the first trigger again. Its count is now 2, so the callback does nothing
    // and the withdrawn second one stays at 0.
    service.update();
    EXPECT_EQ (holder.timesHeard (holder.first), 2);
    EXPECT_EQ (holder.timesHeard (holder.second), 0);
}

TEST_F (AtomicTriggerTest, TriggerDestroyedWhilePendingLeavesNothingBehind)
{
    ScopedServiceThread thread;
    auto& service = thread.getService();

    {
        // On the service's own thread the destructor takes it out of the queue.
        auto holder = std::make_unique<AtomicTestAsyncHolder>();
        holder->first.trig();
        EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 1);
        holder.reset();
        EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);
    }

    {
        // On another thread, which has no service or a different one, the queue entry stays but
        // leads nowhere: the flush must not touch the dead trigger (AddressSanitizer watches).
        auto holder = std::make_unique<AtomicTestAsyncHolder>();
        holder->first.trig();
        holder->second.trig();
        // Joining at once makes the capture by reference valid and ensures that the destruction is
        // complete before the queue is read. Both entries are still counted afterwards.
        std::thread ([&holder] { holder.reset(); }).join();
        EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 2);

        // The update discards the two entries without a live trigger, taking the queue from 2 to
        // 0.
        service.update();
        EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);
    }

    {
        // The same from a thread with a service of its own.
        auto holder = std::make_unique<AtomicTestAsyncHolder>();
        holder->first.trig();
        std::thread ([&holder]
        {
            // The other service is current on this thread only, while the pending entry sits in
            // the queue of the outer service. That is the queue the update below has to clear.
            Service other ("other");
            const Service::ScopedCurrent current (&other);
            holder.reset();
        }).join();

        service.update();
        EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);
    }
}

TEST_F (AtomicTriggerTest, AsyncTriggerWithoutServiceStaysPendingUntilPerformed)
{
    // No ScopedServiceThread is declared here, so trig() has no queue to join and perform() has to
    // complete the trigger by hand.
    AtomicTestAsyncHolder holder;
    holder.first.trig();
    EXPECT_TRUE (holder.first.isPending());

    // Notify::no clears the pending state without telling the owner, so the holder records
    // nothing.
    holder.first.perform (Notify::no);
    EXPECT_FALSE (holder.first.isPending());
    EXPECT_TRUE (holder.heard.empty());

    // The previous perform() used up the pending state, so the trigger has to be fired again
    // before there is anything to deliver.
    holder.first.trig();
    holder.first.perform (Notify::yes);
    EXPECT_EQ (holder.timesHeard (holder.first), 1);

    holder.first.perform (Notify::yes);                  // not pending: nothing
    EXPECT_EQ (holder.timesHeard (holder.first), 1);
}

TEST_F (AtomicTriggerTest, AsyncTriggerLoadFiresAtOnceAndExportsNothing)
{
    AtomicTestAsyncHolder holder;
    ToStringExecutionContext context;

    // The type and content of the State do not matter: a void, an integer and a text each fire
    // once during the load, without any service update, which makes the three deliveries counted
    // below.
    for (auto& state : { makeState(), makeState (3), makeState ("anything") })
        EXPECT_TRUE (loadObjectFromState (holder.first, context, state, false));

    EXPECT_EQ (holder.timesHeard (holder.first), 3);
    // The export is void, and loading a void State fires the trigger too, as the first pass of the
    // loop shows.
    EXPECT_TRUE (StateObjectExporter::objectToState (holder.first, 0, false)->isVoid());
}

TEST_F (AtomicTriggerTest, DeletedAsyncTriggerReportsAndStaysOutOfTheQueue)
{
    ScopedServiceThread thread;
    AsyncTrigger trigger;
    // This uid marks the object as deleted, which makes the calls below report an error instead of
    // changing the pending state or the queue.
    trigger.setUid (deletedObjectUid);

    trigger.trig();
    trigger.untrig();

    EXPECT_FALSE (trigger.isPending());
    EXPECT_EQ (thread.getService().getNumQueuedAsyncTriggers(), 0);

    // The whole text is compared, so the order of the two reports, their line ends and the absence
    // of any further report are all part of the check.
    const auto expected = juce::String ("Error: AsyncTrigger::trig() called on a deleted object. Please report how this happened to ")
                        + AsyncTrigger::supportAddress + "\n"
                        + "Error: AsyncTrigger::untrig() called on a deleted object. Please report how this happened to "
                        + AsyncTrigger::supportAddress + "\n";
    EXPECT_EQ (thread.getReports(), expected);
    // Takes the deleted mark off again before the trigger goes out of scope, so its destructor
    // runs on an ordinary object.
    trigger.setUid (0);
}

} // namespace
} // namespace zek::atomictest
