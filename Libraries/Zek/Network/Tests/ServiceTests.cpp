/*
 * Drives services in two ways and compares what they record. Tests of threading and stopping call
 * start, post jobs to the service's own thread and poll with eventually, since nothing else tells
 * them when the work is done. The others never start the service: a ScopedCurrent makes the test
 * thread count as its thread, and update or waitUntil then runs the queue right there, so results
 * can be checked directly afterwards. Executed messages go to the recorder that messageRecorder()
 * points to, normally the fixture's messages, while sections, errors and shutdowns go to a local
 * log that has to be declared before its service.
 */
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Pointer/Attachable.h"
#include "Zek/Network/ServiceThread.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <thread>

namespace zek
{
namespace
{

using namespace servicetest;

class NetworkServiceLoop : public ServiceModelTest
{
protected:
    // Builds the state form of a TaggedMessage, which sendState and processMessages take, whereas
    // sendMessage takes the message object itself.
    static StatePtr tagged (int tag)
    {
        return Object::exportState (TaggedMessage (tag), false, true);
    }
};

//==============================================================================
TEST_F (NetworkServiceLoop, RunsOnItsOwnThreadInsideItsSectionAndIsFoundByNameAndThread)
{
    // Declared before the service because the service's view keeps a reference to it, and the
    // service's destructor still calls stop, which can record more lines.
    Recorder log;
    ScriptedService service ("worker", &log);
    program.addService (service);
    EXPECT_FALSE (service.isRunning());
    EXPECT_EQ (program.findService ("worker"), &service);
    EXPECT_EQ (program.findService ("other"), nullptr);

    ASSERT_TRUE (service.start());
    EXPECT_TRUE (service.isRunning());

    // Set last in the job. Once the test reads true from this atomic, the plain pointers written
    // before it are visible to the test thread as well.
    std::atomic<bool> checked { false };
    Service* current = nullptr;
    Service* byThread = nullptr;
    service.post ([&]
    {
        current = Service::getCurrent();
        byThread = program.getServiceForThread (juce::Thread::getCurrentThreadId());
        checked = true;
    });
    ASSERT_TRUE (eventually ([&] { return checked.load(); }));
    EXPECT_EQ (current, &service);
    EXPECT_EQ (byThread, &service);
    // The test's own thread belongs to no service, so the lookup by thread has to miss here.
    EXPECT_EQ (program.getServiceForThread (juce::Thread::getCurrentThreadId()), nullptr);

    // Sent from a thread without a current service, which is why the recorded origin is "none".
    service.sendMessage (TaggedMessage (1));
    ASSERT_TRUE (eventually ([&] { return messages.getLines().size() == 1; }));
    EXPECT_EQ (messages.getLines()[0], "message 1 on worker from none");

    service.stop (5000);
    EXPECT_FALSE (service.isRunning());
    // The whole log is compared. The message does not show up in it because it was recorded in
    // messages, and the leave after the shutdown line shows that shutdown still runs inside the
    // service's section.
    EXPECT_EQ (log.getLines(), juce::StringArray ({ "enter [worker]", "shutdown worker", "leave" }));
}

TEST_F (NetworkServiceLoop, IdleServiceWaitsForWorkInsteadOfSpinning)
{
    ScriptedService service ("idle");
    program.addService (service);
    ASSERT_TRUE (service.start());
    EXPECT_EQ (service.getServiceByName ("idle"), &service);

    juce::Thread::sleep (250);
    // The loop has to turn at least once, but fewer than 250 times in a sleep of 250 ms, so less
    // than once per millisecond on average. A loop that spins without waiting would go far beyond
    // that.
    const int idleUpdates = service.numUpdates.load();
    EXPECT_GT (idleUpdates, 0);
    EXPECT_LT (idleUpdates, 250) << "a loop with nothing to do steps at most every few milliseconds";
}

TEST_F (NetworkServiceLoop, MessagesFromAServiceCarryItAsOrigin)
{
    ScriptedService sender ("sender"), receiver ("receiver");
    ASSERT_TRUE (sender.start());
    ASSERT_TRUE (receiver.start());

    // The send happens inside a job, so on the sender's thread, where the sender is the current
    // service. That is what makes it the origin; the same call from the test thread would give
    // "none".
    sender.post ([&] { receiver.sendMessage (TaggedMessage (5)); });
    ASSERT_TRUE (eventually ([&] { return messages.getLines().size() == 1; }));
    EXPECT_EQ (messages.getLines()[0], "message 5 on receiver from sender");
}

TEST_F (NetworkServiceLoop, StopRunsEveryQueuedMessageBeforeShutdownAndRefusesNewOnes)
{
    Recorder log;
    ScriptedService service ("drain", &log);
    // Messages go into the same log as the service's own lines, because only a single recorder can
    // show that the messages ran before the shutdown.
    messageRecorder() = &log;
    ASSERT_TRUE (service.start());

    Gate gate;
    std::atomic<bool> held { false };
    // Holds the loop inside update, so that whatever is sent next stays in the queue until the
    // gate opens.
    service.post ([&] { held = true; gate.wait(); });
    ASSERT_TRUE (eventually ([&] { return held.load(); }));

    for (int i = 1; i <= 5; ++i)
        service.sendState (tagged (i));

    // stop waits for the held loop, so it needs a thread of its own; called from here, the test
    // would never get to open the gate.
    std::thread stopper ([&] { service.stop (5000); });
    // Message 6 may be sent only after the stop is under way, since before that it would be
    // accepted like the others.
    ASSERT_TRUE (eventually ([&] { return service.isStopping(); }));
    service.sendState (tagged (6));
    // Messages 1 to 5 are still waiting behind the held job, and 6 was not added to them.
    EXPECT_EQ (service.getNumQueuedMessages(), 5);
    gate.open();
    stopper.join();

    EXPECT_EQ (log.getLines(), juce::StringArray ({ "enter [drain]",
                                                    "message 1 on drain from none", "message 2 on drain from none",
                                                    "message 3 on drain from none", "message 4 on drain from none",
                                                    "message 5 on drain from none",
                                                    "shutdown drain", "leave" }));
    // The log ends with this test, so the global pointer must not keep pointing to it.
    messageRecorder() = &messages;
}

TEST_F (NetworkServiceLoop, UpdateThatHangsIsAbandonedWithTheKillMessage)
{
    // The log, the gate and the flag stand outside the inner block so that they outlive the
    // service: the hanging job still uses the gate and the flag after stop has given up on its
    // thread.
    Recorder log;
    Gate gate;
    std::atomic<bool> held { false };

    {
        ScriptedService service ("stuck", &log);
        ASSERT_TRUE (service.start());
        service.post ([&] { held = true; gate.wait(); });
        ASSERT_TRUE (eventually ([&] { return held.load(); }));

        const auto start = juce::Time::getMillisecondCounter();
        // The job cannot return before the gate opens, so the 100 ms run out. The limit of 3000 ms
        // below leaves room for a slow machine and still shows that stop did not wait for the job.
        service.stop (100);
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
        EXPECT_FALSE (service.isRunning());
        EXPECT_TRUE (log.contains ("error Service: stuck killed by force")) << log.getLines().joinIntoString ("\n");
        // A service that is given up does not get its shutdown call, as that would have to run on
        // the thread that hangs.
        EXPECT_FALSE (log.contains ("shutdown stuck"));

        // Released while the service still exists: the thread leaves without touching it again.
        gate.open();
        // Polled until no abandoned thread is left, so that the thread is gone before the block
        // ends and destroys the service.
        EXPECT_TRUE (eventually ([] { return ServiceThread::reapAbandonedThreads() == 0; }));
    }

    // Checked again because the service's destructor has called stop once more in the meantime,
    // and that must not bring a late shutdown.
    EXPECT_FALSE (log.contains ("shutdown stuck"));
}

TEST_F (NetworkServiceLoop, StoppedServiceStartsAgain)
{
    Recorder log;
    ScriptedService service ("twice", &log);
    ASSERT_TRUE (service.start());
    service.stop (5000);
    ASSERT_TRUE (service.start());
    // The log no longer sees the second run, so a message that gets executed has to prove that the
    // restarted loop works.
    service.sendMessage (TaggedMessage (2));
    ASSERT_TRUE (eventually ([&] { return messages.getLines().size() == 1; }));
    service.stop (5000);
    EXPECT_FALSE (service.isRunning());
    EXPECT_EQ (log.count ("enter [twice]"), 1);     // the views went with the first shutdown
}

//==============================================================================
struct WaitCase
{
    const char* what;
    int timeOutMs;
    // What the service's update returns; false tells the wait that the loop is to end.
    bool updateGoesOn;
    // Whether the wait is also given the other service, which is never started and so counts as
    // having exited.
    bool withStoppedOther;
    // The complete expected log, so a case also fails when a second line is written.
    const char* expectedError;
};

TEST_F (NetworkServiceLoop, WaitUntilReportsHowItEnded)
{
    const WaitCase cases[] = {
        { "time-out 0 tests once", 0, true, false, "error Time-out while waiting for nothing" },
        { "time-out", 30, true, false, "error Time-out while waiting for nothing" },
        { "update ends the loop", 1000, false, false, "error nothing interupted by service stop" },
        { "other service stopped", 1000, true, true, "error other has exited prematurely - error: crashed" },
    };

    for (const auto& c : cases)
    {
        Recorder log;
        ScriptedService service ("waiter", &log), other ("other");
        // The status text of the other service ends up in the error: state error with the message
        // "crashed" gives "error: crashed" after the dash.
        other.setStatus (SuccessState::error, "crashed");
        service.updateGoesOn = c.updateGoesOn;
        const Service::ScopedCurrent current (&service);

        // The predicate never holds, so each case can end only through its time-out, the update or
        // the stopped service. The counter shows how often it was asked.
        int tests = 0;
        const bool held = service.waitUntil ("nothing", [&] { ++tests; return false; }, c.timeOutMs,
                                             c.withStoppedOther ? &other : nullptr);

        EXPECT_FALSE (held) << c.what;
        EXPECT_EQ (log.getLines(), juce::StringArray (c.expectedError)) << c.what;

        if (c.timeOutMs == 0)
        {
            // Even with no time to wait the predicate is asked once, so a condition that already
            // holds would succeed with a time-out of 0.
            EXPECT_EQ (tests, 1) << c.what;
        }
    }
}

TEST_F (NetworkServiceLoop, AStopEndsAWaitInProgress)
{
    Recorder log;
    ScriptedService service ("waiter", &log);
    // held starts as true, so finding false later proves that waitUntil returned and reported
    // failure.
    std::atomic<bool> waiting { false }, held { true };
    ASSERT_TRUE (service.start());

    // A wait that only its time-out would end otherwise.
    service.post ([&]
    {
        waiting = true;
        held = service.waitUntil ("the end", [] { return false; }, 15000);
    });

    ASSERT_TRUE (eventually ([&] { return waiting.load(); }));
    const auto stopStart = juce::Time::getMillisecondCounter();
    // The three times depend on each other. The wait alone would last 15000 ms, so a stop that
    // takes less than 10000 ms must have ended it. The 60000 ms allowed here are longer than the
    // wait, so a stop that failed to end it would show up as a slow stop and not as a kill.
    service.stop (60000);

    EXPECT_LT (juce::Time::getMillisecondCounter() - stopStart, 10000u) << "the stop waited for the time-out";

    EXPECT_FALSE (service.isRunning());
    EXPECT_FALSE (held.load());
    EXPECT_TRUE (log.contains ("error the end interupted by service stop")) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (log.contains ("error Service: waiter killed by force"));
}

/** An attachable with nothing of its own around it. */
class LooseAttachable : public Attachable {};

TEST_F (NetworkServiceLoop, AttachablesWithoutANearerAccessorUseTheServiceDefault)
{
    ScriptedService service ("editor"), other ("other");
    EXPECT_NE (&service.getAccessor(), &other.getAccessor());

    {
        const Service::ScopedCurrent current (&service);
        // With no parent that could supply an accessor, the lookup falls back to the service
        // current on this thread.
        LooseAttachable attachable;
        EXPECT_EQ (attachable.getAccessor(), &service.getAccessor());

        // What an attachable found first stays its accessor.
        const Service::ScopedCurrent elsewhere (&other);
        EXPECT_EQ (attachable.getAccessor(), &service.getAccessor());
    }

    // Without a service on the thread there is none.
    LooseAttachable alone;
    EXPECT_EQ (alone.getAccessor(), nullptr);

    // The default edits: an editable value takes the new one.
    const Service::ScopedCurrent current (&service);
    Integer target, value;
    value.setValue (5, Notify::no);
    // With no nearer accessor involved, the service's own one changes the target from its initial
    // value to 5.
    service.getAccessor().assign (target, value, {}, nullptr);
    EXPECT_EQ (target.getValue(), 5);
}

TEST_F (NetworkServiceLoop, WaitUntilRunsTheLoopUntilThePredicateHolds)
{
    ScriptedService service ("waiter");
    const Service::ScopedCurrent current (&service);
    // The service is current on this thread, so it is the origin of its own message, hence "from
    // waiter" below. Nothing runs yet: the message waits until waitUntil turns the loop, and its
    // execution is what makes the predicate true.
    service.sendState (Object::exportState (TaggedMessage (3), false, true));

    EXPECT_TRUE (service.waitUntil ("message", [&] { return messages.getLines().size() == 1; }, 5000));
    EXPECT_EQ (messages.getLines()[0], "message 3 on waiter from waiter");

    ObjectOwnedPointer pointer;
    // A time-out of 0 turns the wait into a plain test: false while the pointer is empty, true
    // once it is set.
    EXPECT_FALSE (service.waitUntilSet ("pointer", pointer, 0));
    pointer.set (new SuccessStatus(), false);
    EXPECT_TRUE (service.waitUntilSet ("pointer", pointer, 0));
}

TEST_F (NetworkServiceLoop, WaitsForSpacesAreNamedAfterTheSpace)
{
    Recorder log;
    ScriptedService service ("waiter", &log);
    const Service::ScopedCurrent current (&service);
    ObjectSpace space;
    space.name.set ("scene", Notify::no);

    // A new space already counts as cleared, so this succeeds at once and logs nothing. Only the
    // failed wait for mirroring leaves a line, in which the name "scene" appears as "Scene".
    EXPECT_TRUE (service.waitForSpaceCleared (space, 0));
    EXPECT_FALSE (service.waitForMirroring (space, 0));
    EXPECT_EQ (log.getLines(), juce::StringArray ("error Time-out while waiting for Scene mirroring"));
}

TEST_F (NetworkServiceLoop, ForgottenOriginLeavesNoQueuedMessage)
{
    ScriptedService service ("target"), gone ("gone"), stays ("stays");
    // The origins are never started; they only mark whose messages these are. Of 1, 2 and 3 only
    // the last survives forgetOrigin, as it came from the other origin.
    service.processMessages ({ tagged (1), tagged (2) }, &gone);
    service.processMessages ({ tagged (3) }, &stays);

    service.forgetOrigin (&gone);

    const Service::ScopedCurrent current (&service);
    service.update();
    EXPECT_EQ (messages.getLines(), juce::StringArray ("message 3 on target from stays"));
}

TEST_F (NetworkServiceLoop, StateThatIsNoMessageIsSkippedWithAnError)
{
    Recorder log;
    ScriptedService service ("target", &log);
    // A state of an object that is no message, a plain number, and a real message. The first two
    // cost one error each, and neither keeps the third from being executed.
    service.processMessages ({ Object::exportState (SuccessStatus(), false, true), makeState (12), tagged (1) }, nullptr);

    const Service::ScopedCurrent current (&service);
    service.update();

    EXPECT_EQ (messages.getLines(), juce::StringArray ("message 1 on target from none"));
    EXPECT_EQ (log.count ("error "), 2) << log.getLines().joinIntoString ("\n");
}

//==============================================================================
class CountingTriggerOwner : public Object
{
public:
    // As the trigger's parent, the owner gets its signal through variableChanged, so performed
    // counts how often the trigger fired.
    CountingTriggerOwner()      { trigger.setParent (this); }
    void variableChanged (Object&, Object&) override    { ++performed; }
    AsyncTrigger trigger;
    int performed = 0;
};

TEST_F (NetworkServiceLoop, TriggersWaitForTheEndOfModalLoopsAndStopAfterShutdown)
{
    ScriptedService service ("triggers");
    const Service::ScopedCurrent current (&service);
    CountingTriggerOwner owner;

    {
        const ModalLoopScope outer;
        {
            const ModalLoopScope inner;
            // Triggered two scopes deep. Leaving the inner scope is not enough to release it, so
            // the update in the outer scope must leave it pending.
            owner.trigger.trig();
        }

        EXPECT_TRUE (service.isInsideModalLoop());      // the outer scope still holds it
        service.update();
        EXPECT_EQ (owner.performed, 0);
    }

    EXPECT_FALSE (service.isInsideModalLoop());
    // The trigger was kept and not dropped: the first update outside both scopes performs it,
    // once.
    service.update();
    EXPECT_EQ (owner.performed, 1);

    // After this a trigger is neither queued nor performed, so the count stays at 1.
    service.closeAsyncTriggers();
    owner.trigger.trig();
    service.update();
    EXPECT_EQ (owner.performed, 1);
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);
}

//==============================================================================
TEST_F (NetworkServiceLoop, StoreKeepsTheStatesItReceivesInOrder)
{
    StoreMessageProcessor store;
    EXPECT_EQ (store.name.get(), "store");

    // Both ways in end in the same list: a message object, which is stored as its state, and
    // states handed over directly.
    store.sendMessage (TaggedMessage (4));
    store.processMessages ({ tagged (5), tagged (6) }, nullptr);

    const auto states = store.getStates();
    ASSERT_EQ (states.size(), 3u);
    juce::StringArray texts;

    for (auto& state : states)
        texts.add (state->getClass()->getName() + " " + state->toShortString (2));

    EXPECT_EQ (texts, juce::StringArray ({ "Tagged {tag = 4}", "Tagged {tag = 5}", "Tagged {tag = 6}" })) << texts.joinIntoString ("|");
    // getStates above left the content in place, so all three are still there to take; takeStates
    // then empties the store.
    EXPECT_EQ (store.takeStates().size(), 3u);
    EXPECT_EQ (store.getNumStates(), 0);
}

} // namespace
} // namespace zek
