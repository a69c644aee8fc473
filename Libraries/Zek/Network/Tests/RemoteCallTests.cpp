/*
 * Exercises remote calls between services that run on their own threads, from sending a call
 * through a processor to matching the answer by call number. Most tests use a fixture with two
 * started services, a and b: a sends through b, b performs the call, and the result returns either
 * to a blocking wait or to a callback. Assertions then look at the returned object, the
 * pending-call count of the processor used, and the lines the recorders logged. The remaining
 * tests execute messages directly, without a round trip, to reach cases such as a missing origin,
 * an unknown number or a destroyed callback.
 */
#include "Zek/Network/MirroringRequestRemoteCall.h"
#include "Zek/Network/RemoteCallResultMessage.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <thread>

namespace zek
{
namespace
{

using namespace servicetest;

/** Records what it receives; the results it gets are destroyed with it. */
class RecordingCallback : public RemoteCallReturnCallback
{
public:
    ~RecordingCallback() override
    {
        // Must come first: the loop below walks results without the lock, and the members are gone
        // by the time the base destructor runs, so deliveries have to end here.
        stopReceivingResults();

        for (auto* r : results)
            r->destroy();
    }

    void resultReceived (juce::uint64 callNumber, Object* result) override
    {
        // Results may arrive on a service's thread while the test thread polls the getters, so
        // both vectors are touched under the lock. Pushing to both in one locked step keeps an
        // index valid for number and result alike.
        const std::lock_guard<std::mutex> guard (lock);
        numbers.push_back (callNumber);
        results.push_back (result);
    }

    std::vector<juce::uint64> getNumbers()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return numbers;
    }

    // Gives an empty string for an index not yet filled, so a missing result shows up as a failed
    // comparison rather than an out-of-range access.
    juce::String getResultText (size_t index)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return index < results.size() ? results[index]->toString() : juce::String();
    }

private:
    std::mutex lock;
    std::vector<juce::uint64> numbers;
    std::vector<Object*> results;
};

/** Stands for a remote service as a connection's proxy does: calls sent through it reach target
    with the relay as origin; what comes back through it is delivered to receiver, on receiver's
    thread, with the relay as origin. */
class RelayProcessor : public MessageProcessor,
                       public MessageOrigin
{
public:
    RelayProcessor (Service& t, Service& r) : MessageProcessor ("relay"), target (t), receiver (r) {}

    // Picks the direction from the origin and the current service. With target b and receiver x, a
    // call sent on a's thread matches neither test and goes to b; the answer, sent while b is
    // current, goes to x. Both ways the relay passes itself as origin, so b's answer comes back
    // through it.
    void processMessages (const MessageStates& states, MessageOrigin* origin) override
    {
        // From the receiving side (no origin given, or the target answering): back to the receiver.
        if (origin == &target || Service::getCurrent() == &target)
            receiver.processMessages (states, this);
        else
            target.processMessages (states, this);
    }

    ObjectSpaceScope* getObjectSpaceScope (Service& service) override   { return &service; }
    juce::String getOriginName() const override                        { return "relay"; }

private:
    // Both services are referenced, not owned, and must outlive the relay.
    Service& target;
    Service& receiver;
};

/** A service with one object space, "scene". */
class SpaceService : public ScriptedService
{
public:
    SpaceService() : ScriptedService ("spaces")
    {
        // With its parent and name set, the space can be found through findObjectSpace ("scene"),
        // which the mirroring test checks at its end.
        scene.setParent (this);
        scene.name.set ("scene", Notify::no);
    }

    ObjectSpace scene;
};

class SpaceServiceClass : public CppClassOf<SpaceService, SpaceServiceClass>
{
public:
    SpaceServiceClass() : CppClassOf ({ "ScriptedService", true, {}, { ZEK_VARIABLE (SpaceService, scene, "ObjectSpace", false) } }) {}
};

// Makes the class of SpaceService known to the type system. The mirroring test adds this library
// before it constructs a SpaceService, and later removes it by the name returned here.
class SpaceTestLibrary : public Library
{
public:
    SpaceTestLibrary()                              { addClass<SpaceServiceClass> ("SpaceService"); }
    juce::String getLibraryName() const override    { return "SpaceServiceTests"; }
};

/** An origin that offers no object-space scope. */
class OriginWithoutScope : public MessageOrigin
{
public:
    ObjectSpaceScope* getObjectSpaceScope (Service&) override   { return nullptr; }
    juce::String getOriginName() const override                { return "nowhere"; }
};

// The recorders are declared before the services that hold pointers to them, so they are destroyed
// after them.
class NetworkRemoteCall : public ServiceModelTest
{
protected:
    Recorder logA, logB;
    ScriptedService a { "a", &logA }, b { "b", &logB };

    void SetUp() override
    {
        program.addService (a);
        program.addService (b);
        ASSERT_TRUE (a.start());
        ASSERT_TRUE (b.start());
    }
};

//==============================================================================
TEST_F (NetworkRemoteCall, BlockingCallGetsTheStatusOfTheCalledServiceUnderConsecutiveNumbers)
{
    // Set before either call is sent, so the blocking and the callback answer carry the same text.
    b.setStatus (SuccessState::warning, "disk almost full");
    const auto friendlyName = findClass ("StatusRemoteCall")->getName();

    juce::String blockingResult;
    juce::uint64 firstNumber = 0;
    // Lives outside the lambda because the second call returns at once and its answer can arrive
    // after the lambda has ended.
    RecordingCallback callback;

    runOn (a, [&]
    {
        StatusRemoteCall call;
        auto* result = callRemoteBlocking (b, call, 5000);
        // The number is read back from the call object, where sending has stored it.
        firstNumber = (juce::uint64) call.callNumber.getValue();

        if (result != nullptr)
        {
            EXPECT_NE (dynamic_cast<SuccessStatus*> (result), nullptr);
            blockingResult = result->toString();
            // A blocking caller owns the result it gets and has to destroy it.
            result->destroy();
        }

        StatusRemoteCall second;
        EXPECT_EQ (b.callRemote (second, &callback), 2u);
    });

    EXPECT_EQ (firstNumber, 1u);
    EXPECT_EQ (blockingResult, "warning: disk almost full");

    // The second, with a callback, is answered under its own number.
    ASSERT_TRUE (eventually ([&] { return callback.getNumbers().size() == 1; }));
    EXPECT_EQ (callback.getNumbers()[0], 2u);
    EXPECT_EQ (callback.getResultText (0), "warning: disk almost full");
    EXPECT_EQ (b.getNumPendingCalls(), 0);

    // b logged each call in its own section, with the status as its report.
    const auto lines = logB.getLines();
    // indexOf finds the first matching section, so the offsets below describe the blocking call;
    // the count of 2 further down covers the callback call as well.
    const int section = lines.indexOf ("enter Perform RPC " + friendlyName);
    ASSERT_GE (section, 0) << lines.joinIntoString ("\n");
    EXPECT_EQ (lines[section + 1], "warning disk almost full");
    EXPECT_EQ (lines[section + 2], "leave");
    EXPECT_EQ (logB.count ("enter Perform RPC "), 2);
    EXPECT_EQ (logA.count ("error "), 0) << logA.getLines().joinIntoString ("\n");
}

TEST_F (NetworkRemoteCall, NullResultLeavesTheCallerToItsTimeOut)
{
    // Starts as true so that the expectation below fails if the lambda never sets it.
    bool gotResult = true;
    juce::String callName;
    juce::uint32 waitedMs = 0;

    runOn (a, [&]
    {
        NullRemoteCall call;
        callName = call.getName();
        const auto start = juce::Time::getMillisecondCounter();
        auto* result = callRemoteBlocking (b, call, 300);
        // Unsigned subtraction gives the right span even if the millisecond counter wraps between
        // the two readings.
        waitedMs = juce::Time::getMillisecondCounter() - start;
        gotResult = result != nullptr;
    });

    EXPECT_FALSE (gotResult);
    EXPECT_GE (waitedMs, 300u);
    EXPECT_TRUE (logB.contains ("info Null result")) << logB.getLines().joinIntoString ("\n");
    EXPECT_TRUE (logA.contains ("error Time-out while waiting for call " + callName)) << logA.getLines().joinIntoString ("\n");
    // Giving up also removes the pending entry; otherwise a call that never gets an answer would
    // stay registered with b.
    EXPECT_EQ (b.getNumPendingCalls(), 0);
}

TEST_F (NetworkRemoteCall, LateResultIsDroppedAndNumbersGoOn)
{
    bool gotLateResult = true;
    juce::String secondResult;

    runOn (a, [&]
    {
        SlowRemoteCall slow;
        // b answers after about 300 ms but the caller gives up after 50, so the answer comes
        // roughly 250 ms too late.
        slow.delayMs.setValue (300, Notify::no);
        auto* late = callRemoteBlocking (b, slow, 50);
        gotLateResult = late != nullptr;

        // The late answer arrives during this wait and must not be taken for this call's.
        StatusRemoteCall next;
        if (auto* result = callRemoteBlocking (b, next, 5000))
        {
            // Joins number and text, so "2 success" proves both that numbering went on after the
            // time-out and that the status was not mixed up with the slow call's result.
            secondResult = juce::String ((juce::int64) next.callNumber.getValue()) + " " + result->toString();
            result->destroy();
        }
    });

    EXPECT_FALSE (gotLateResult);
    EXPECT_EQ (secondResult, "2 success");
    EXPECT_EQ (b.getNumPendingCalls(), 0);
    EXPECT_EQ (logA.count ("error Time-out while waiting for call "), 1);
}

TEST_F (NetworkRemoteCall, ConcurrentBlockingCallersThroughOneProcessorAreAllAnswered)
{
    Recorder logC;
    ScriptedService c { "c", &logC };
    program.addService (c);
    ASSERT_TRUE (c.start());

    // Atomic because the threads of a and c update these counters while the test thread polls
    // done.
    std::atomic<int> answered { 0 };
    std::atomic<int> numbersSum { 0 };
    std::atomic<int> done { 0 };

    // post does not wait for the lambda, so both callers can be blocked on b at once; the 100 ms
    // delay makes their waits overlap.
    for (auto* caller : { &a, &c })
        caller->post ([&]
        {
            SlowRemoteCall call;
            call.delayMs.setValue (100, Notify::no);

            if (auto* result = callRemoteBlocking (b, call, 5000))
            {
                ++answered;
                result->destroy();
            }

            // Which caller gets number 1 depends on timing, so the sum is checked: 1 + 2 = 3 in
            // either order, whereas a shared number would give 2 or 4.
            numbersSum += call.callNumber.getValue();
            // Counted last, so that once done reads 2 the other two counters are final.
            ++done;
        });

    ASSERT_TRUE (eventually ([&] { return done.load() == 2; }));
    EXPECT_EQ (answered.load(), 2);
    EXPECT_EQ (numbersSum.load(), 1 + 2);
    c.stop (5000);
}

TEST_F (NetworkRemoteCall, ResultDeliveredOnAnotherServiceThreadReachesTheBlockingCaller)
{
    // a calls through a relay whose results are executed on x's thread, not on a's.
    Recorder logX;
    ScriptedService x { "x", &logX };
    ASSERT_TRUE (x.start());
    RelayProcessor relay (b, x);

    juce::String result;

    runOn (a, [&]
    {
        StatusRemoteCall call;

        // The call is registered with the relay, the processor it is sent through, which is why
        // the pending count is later read from relay and not from b.
        if (auto* r = callRemoteBlocking (relay, call, 5000))
        {
            result = r->toString();
            r->destroy();
        }
    });

    EXPECT_EQ (result, "success");
    EXPECT_EQ (relay.getNumPendingCalls(), 0);
    x.stop (5000);

    // A success without message leaves its section empty; it still travelled back.
    const auto lines = logB.getLines();
    const int section = lines.indexOf ("enter Perform RPC " + findClass ("StatusRemoteCall")->getName());
    ASSERT_GE (section, 0);
    EXPECT_EQ (lines[section + 1], "leave");
}

TEST_F (NetworkRemoteCall, CallWithoutProcessorOriginIsIgnored)
{
    Recorder log;
    ExecutionContext context;
    context.addView (std::make_unique<RecordingView> (log));

    NullRemoteCall call;
    // No origin was set, so there is no processor to send a result to; the call returns without
    // even opening a log section.
    call.execute (context);

    EXPECT_TRUE (log.getLines().isEmpty());
}

TEST_F (NetworkRemoteCall, ResultForAnUnknownNumberIsDroppedWithoutReport)
{
    // b has issued no calls in this test, so 7 matches no pending entry.
    RemoteCallResultMessage result (7, new SuccessStatus (SuccessState::error, "stale"));
    result.setOrigin (&b);
    result.execute (program.getExecutionContext());

    EXPECT_TRUE (result.resultValue.isSet());       // still the message's, destroyed with it
    EXPECT_EQ (programLog.count ("error "), 0);
}

TEST_F (NetworkRemoteCall, CallbackDestroyedBeforeItsResultIsNotCalled)
{
    StoreMessageProcessor store;
    juce::uint64 number = 0;

    {
        // Destroyed at the end of this block while its call is still unanswered; its destructor
        // calls stopReceivingResults, so the result built below finds no receiver.
        RecordingCallback gone;
        StatusRemoteCall call;
        number = store.callRemote (call, &gone);
    }

    RemoteCallResultMessage result ((juce::int32) number, new SuccessStatus());
    store.receiveRemoteCallResult (result);

    EXPECT_TRUE (result.resultValue.isSet());
    EXPECT_EQ (store.getNumPendingCalls(), 0);
}

TEST_F (NetworkRemoteCall, MirroringRequestReportsWhatItCannotFindOrDo)
{
    TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SpaceTestLibrary>());

    {
        SpaceService withSpace;
        OriginWithoutScope nowhere;

        // The second and fourth cases differ only in performer: with b "scene" is not found, with
        // withSpace it is, and the request gets as far as the mirroring check. The space is thus
        // looked up in the current service, not in the origin.
        struct Case { Service* performer; MessageOrigin* origin; const char* space; const char* expected; };
        const Case cases[] = {
            { &b, &nowhere, "scene", "error Could not find object space scope" },
            { &b, &a, "scene", "error Could not find space scene" },
            { &withSpace, &a, "other", "error Could not find space other" },
            { &withSpace, &a, "scene", "error Mirroring is not enabled on space scene" },
        };

        for (const auto& c : cases)
        {
            Recorder log;
            ExecutionContext context;
            context.addView (std::make_unique<RecordingView> (log));
            // Makes the performer the current service on the test thread for this iteration, since
            // perform is called directly and not from a service's own thread.
            const Service::ScopedCurrent current (c.performer);

            MirroringRequestRemoteCall request;
            request.remoteSpaceName.set (c.space);
            request.setOrigin (c.origin);

            EXPECT_EQ (request.perform (context, a), nullptr) << c.expected;
            EXPECT_EQ (log.getLines(), juce::StringArray (c.expected));
        }

        EXPECT_EQ (withSpace.findObjectSpace ("scene"), &withSpace.scene);
    }

    // The inner block has ended by now, so withSpace is destroyed before the library that
    // describes its class is removed.
    TopLevelLibrary::getInstance()->resetDefaultObjects();
    TopLevelLibrary::getInstance()->removeLibrary ("SpaceServiceTests");
}

} // namespace
} // namespace zek
