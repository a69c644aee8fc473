// Control devices: events pushed from an input thread wait under the control lock, are merged when
// the device says so, and leave once per frame as control event messages that the rendering
// service executes, handing them to the device's views, its server and its remote mirrors; the
// message statistics, the interval curve, muting, logging, the bounded queue, the selector and the
// identifier's compatibility test.

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateTextWriter.h"
#include "Zek/Network/ObjectSpaceMirrorer.h"

#include <atomic>
#include <thread>

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** A controller numbered by `number`; it prints as "C" and its number and produces Real values.
    Equal numbers are equal identifiers. */
class ControlDeviceTestIdentifier : public ControllerIdentifier
{
public:
    ControlDeviceTestIdentifier()                   { number.setParent (this); }
    explicit ControlDeviceTestIdentifier (int n) : ControlDeviceTestIdentifier()    { number.setValue (n); }

    zek::Integer number;

    juce::String toString() const override          { return "C" + juce::String (number.getValue()); }
    zek::Class* getValueClass() const override      { return zek::findClass ("Real"); }
};

/** The same controller with a merge key (its number), so that a merging device finds it by key. */
class ControlDeviceTestKeyedIdentifier : public ControlDeviceTestIdentifier
{
public:
    using ControlDeviceTestIdentifier::ControlDeviceTestIdentifier;

    bool getMergeKey (juce::uint64& key) const override
    {
        key = (juce::uint64) number.getValue();
        return true;
    }
};

/** Another kind of controller, which no test device names. */
class ControlDeviceTestOtherIdentifier : public ControllerIdentifier {};

/** A controller that holds a control device selector, as the users of control devices do. */
class ControlDeviceTestSelectingIdentifier : public ControlDeviceTestIdentifier
{
public:
    ControlDeviceTestSelectingIdentifier()          { selector.setParent (this); }
    ControlDeviceSelector selector;
};

/** A control device whose event clock the test sets (seconds) and which merges when asked to. Its
    class names ControlDeviceTestIdentifier as its controllers' class. */
class ControlDeviceTestDevice : public ControlDevice
{
public:
    std::atomic<double> clock { 100.0 };
    std::atomic<bool> merging { false };

    bool canMergeEvents (const ControllerIdentifier&, const zek::Object&, double) const override     { return merging.load(); }

    /** Pushes the value for controller number, as an input thread does. */
    void push (int number, double value, bool keyed = false)
    {
        const zek::Real real (value);

        if (keyed)
            pushEvent (ControlDeviceTestKeyedIdentifier (number), real);
        else
            pushEvent (ControlDeviceTestIdentifier (number), real);
    }

protected:
    double getEventTime() const override            { return clock.load(); }
};

/** A control device whose class names no controller class. */
class ControlDeviceTestFreeDevice : public ControlDevice {};

/** A control device that drives its controllers up to a number of them. */
class ControlDeviceTestOutputDevice : public ControlDevice
{
public:
    int accepted = 0;
    juce::StringArray sent;

    bool sendEvent (const ControllerIdentifier& identifier, const zek::Object& value) override
    {
        if (accepted-- <= 0)
            return false;

        sent.add (identifier.toString() + "=" + value.toString());
        return true;
    }
};

class ControlDeviceTestIdentifierClass : public zek::CppClassOf<ControlDeviceTestIdentifier, ControlDeviceTestIdentifierClass>
{
public:
    ControlDeviceTestIdentifierClass()
        : CppClassOf ({ "ControllerIdentifier", false, {}, { ZEK_VARIABLE (ControlDeviceTestIdentifier, number, "Integer", false) } }) {}
};
class ControlDeviceTestKeyedIdentifierClass : public zek::CppClassOf<ControlDeviceTestKeyedIdentifier, ControlDeviceTestKeyedIdentifierClass>
{ public: ControlDeviceTestKeyedIdentifierClass() : CppClassOf ({ "ControlDeviceTestIdentifier", false, {}, {} }) {} };
class ControlDeviceTestOtherIdentifierClass : public zek::CppClassOf<ControlDeviceTestOtherIdentifier, ControlDeviceTestOtherIdentifierClass>
{ public: ControlDeviceTestOtherIdentifierClass() : CppClassOf ({ "ControllerIdentifier", false, {}, {} }) {} };
class ControlDeviceTestSelectingIdentifierClass
    : public zek::CppClassOf<ControlDeviceTestSelectingIdentifier, ControlDeviceTestSelectingIdentifierClass>
{
public:
    ControlDeviceTestSelectingIdentifierClass()
        : CppClassOf ({ "ControlDeviceTestIdentifier", false, {},
                        { ZEK_VARIABLE (ControlDeviceTestSelectingIdentifier, selector, "ControlDeviceSelector", false) } }) {}
};
class ControlDeviceTestDeviceClass : public zek::CppClassOf<ControlDeviceTestDevice, ControlDeviceTestDeviceClass>
{
public:
    ControlDeviceTestDeviceClass()
        : CppClassOf ({ "ControlDevice", false, { { "controllerIdentifier", "ControlDeviceTestIdentifier" } }, {} }) {}
};
class ControlDeviceTestFreeDeviceClass : public zek::CppClassOf<ControlDeviceTestFreeDevice, ControlDeviceTestFreeDeviceClass>
{ public: ControlDeviceTestFreeDeviceClass() : CppClassOf ({ "ControlDevice", false, {}, {} }) {} };
class ControlDeviceTestOutputDeviceClass : public zek::CppClassOf<ControlDeviceTestOutputDevice, ControlDeviceTestOutputDeviceClass>
{
public:
    ControlDeviceTestOutputDeviceClass()
        : CppClassOf ({ "ControlDevice", false, { { "controllerIdentifier", "ControlDeviceTestOtherIdentifier" } }, {} }) {}
};

//==============================================================================
/** A view that keeps "identifier=value" of every control event it receives, the thread it received
    each on, and the other messages it was handed. */
class ControlDeviceTestView : public ControlDeviceView
{
public:
    void controlEventReceived (ControlEventMessage& message) override
    {
        auto* identifier = message.controllerIdentifier.get();
        auto* value = message.value.get();
        events.add ((identifier != nullptr ? identifier->toString() : juce::String ("none")) + "="
                    + (value != nullptr ? value->toString() : juce::String ("none")));
        threads.push_back (std::this_thread::get_id());
        devices.push_back (message.device.get());
    }

    void messageReceived (zek::Object& object, zek::Message& message) override
    {
        if (! isControlEvent (message))
            others.add (message.getClassName());

        ControlDeviceView::messageReceived (object, message);
    }

    juce::StringArray events, others;
    std::vector<std::thread::id> threads;
    std::vector<ControlDevice*> devices;
};

/** Keeps every report and section of a context as a line. */
class ControlDeviceTestReports : public zek::ExecutionContextView
{
public:
    explicit ControlDeviceTestReports (juce::StringArray& target) : lines (target) {}

    void enterSection (const juce::String& name) override   { lines.add ("section: " + name); }
    void warning (const juce::String& text) override        { lines.add ("warning: " + text); }
    void error (const juce::String& text) override          { lines.add ("error: " + text); }
    void information (const juce::String& text) override    { lines.add ("information: " + text); }

private:
    juce::StringArray& lines;
};

/** A remote peer: keeps the texts of the States it is handed. */
class ControlDeviceTestPeer : public zek::MessageProcessor
{
public:
    ControlDeviceTestPeer() : MessageProcessor ("Control Device Test Peer") {}

    void processMessages (const zek::MessageStates& states, zek::MessageOrigin*) override
    {
        for (auto& state : states)
        {
            juce::MemoryOutputStream text, side;
            zek::StateTextWriter writer (text, side);
            writer.writeState (*state);
            received.add (text.toString());
        }
    }

    juce::StringArray received;
};

//==============================================================================
/** A caller-driven rendering service whose engine holds the devices; the test's thread is the
    rendering thread. */
class PalvoSDKControlDeviceTest : public EngineModelTest
{
protected:
    PalvoSDKControlDeviceTest()
    {
        program.addService (service);
        service.engineSpace.setRootObject (engine, true);
        service.getExecutionContext().addView (std::make_unique<ControlDeviceTestReports> (reports));
    }

    ~PalvoSDKControlDeviceTest() override
    {
        service.engineSpace.clear();
        service.getExecutionContext().releaseViews();
        program.removeService (service);
    }

    /** A new device of that class in the engine's list, opened, with its identifier "Pad". */
    template <class DeviceType>
    DeviceType& addDevice (const juce::String& className)
    {
        auto made = createAs<DeviceType> (className);
        auto* device = made != nullptr ? made.release() : new DeviceType();
        device->identifier.set (new StringDeviceIdentifier ("Control Test", "Pad"), false);
        engine->devices.append (device, true);
        device->openIfClosed();
        return *device;
    }

    /** One frame at frame time seconds: every device's step, then the service runs its queue. */
    void runFrame (double seconds)
    {
        frame.time.setValue (seconds);
        frame.number.setValue (frame.number.getValue() + 1);

        for (int i = 0; i < engine->devices.getNumElements(); ++i)
            engine->devices.getTypedElement (i)->processFrame (frame);

        service.dispatchMessages (service.getExecutionContext());
    }

    const ScopedTestClasses classes { "ControlDeviceTestClasses",
        { zek::registerClass<ControlDeviceTestIdentifierClass> ("ControlDeviceTestIdentifier"),
          zek::registerClass<ControlDeviceTestKeyedIdentifierClass> ("ControlDeviceTestKeyedIdentifier"),
          zek::registerClass<ControlDeviceTestOtherIdentifierClass> ("ControlDeviceTestOtherIdentifier"),
          zek::registerClass<ControlDeviceTestSelectingIdentifierClass> ("ControlDeviceTestSelectingIdentifier"),
          zek::registerClass<ControlDeviceTestDeviceClass> ("ControlDeviceTestDevice"),
          zek::registerClass<ControlDeviceTestFreeDeviceClass> ("ControlDeviceTestFreeDevice"),
          zek::registerClass<ControlDeviceTestOutputDeviceClass> ("ControlDeviceTestOutputDevice") } };

    zek::Program program { "Control Device Tests" };
    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    FrameInformation frame;
    juce::StringArray reports;
};

//==============================================================================
TEST_F (PalvoSDKControlDeviceTest, EventsPushedOnAnInputThreadReachTheViewsOnTheRenderingThreadAtTheNextFrame)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    ControlDeviceTestView view;
    view.attach (device);

    // The input thread passes objects it keeps (and destroys): the device queues copies.
    std::thread input ([&]
    {
        for (int i = 0; i < 5; ++i)
        {
            device.clock = 100.0 + i;
            device.push (i, 0.25 * i);
        }

        const ControlDeviceTestIdentifier a (7), b (8);
        const zek::Real x (1.5), y (2.5);
        const ControllerIdentifier* identifiers[] = { &a, nullptr, &b };
        const zek::Object* values[] = { &x, &y, &y };
        device.pushEvents (identifiers, values, 3);
    });
    input.join();

    EXPECT_EQ (device.getNumPendingEvents(), 7) << "a pair without identifier is skipped";
    EXPECT_TRUE (view.events.isEmpty()) << "nothing reaches a view before the frame";

    // The frame sends one message per event to the service; the views get them when it runs its queue.
    frame.time.setValue (105.0);
    device.processFrame (frame);
    EXPECT_EQ (device.getNumPendingEvents(), 0);
    EXPECT_EQ (service.getNumQueuedMessages(), 7);
    EXPECT_TRUE (view.events.isEmpty());

    service.dispatchMessages (service.getExecutionContext());
    EXPECT_EQ (view.events.joinIntoString (" "), "C0=0 C1=0.25 C2=0.5 C3=0.75 C4=1 C7=1.5 C8=2.5");
    EXPECT_EQ (view.events.size(), 7) << view.events.joinIntoString (" ");

    for (auto thread : view.threads)
        EXPECT_EQ (thread, std::this_thread::get_id()) << "only the rendering thread delivers events";

    for (auto* from : view.devices)
        EXPECT_EQ (from, &device);

    EXPECT_EQ (device.lastReceivedMessage.get(), "C8 = 2.5");
    EXPECT_EQ (device.messageCountAndRate.count.getValue(), 6) << "one push, one message, however many pairs";
    EXPECT_TRUE (view.others.isEmpty()) << view.others.joinIntoString (", ");

    // A frame without events sends nothing and leaves the last message as it was.
    runFrame (105.5);
    EXPECT_EQ (view.events.size(), 7);
    EXPECT_EQ (device.lastReceivedMessage.get(), "C8 = 2.5");
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKControlDeviceTest, TwoEventsOfEqualControllersInAFrameStayTwoUnlessTheDeviceMergesThem)
{
    struct Case { bool merging; bool keyed; const char* expected; };
    const Case cases[] =
    {
        { false, false, "C1=1 C2=2 C1=3" },
        { false, true,  "C1=1 C2=2 C1=3" },
        { true,  false, "C1=3 C2=2" },
        { true,  true,  "C1=3 C2=2" },      // found by its key
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.merging ? "merging" : "separate") + (c.keyed ? ", keyed" : ""));
        auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
        device.merging = c.merging;
        ControlDeviceTestView view;
        view.attach (device);

        device.push (1, 1.0, c.keyed);
        device.push (2, 2.0, c.keyed);
        device.push (1, 3.0, c.keyed);
        runFrame (101.0);
        EXPECT_EQ (view.events.joinIntoString (" "), c.expected);

        // A merged event leaves with the frame: the next frame's first event of C1 is a new one.
        device.push (1, 4.0, c.keyed);
        device.push (1, 5.0, c.keyed);
        runFrame (101.1);
        EXPECT_EQ (view.events.size(), c.merging ? 3 : 5);
        EXPECT_EQ (view.events[view.events.size() - 1], "C1=5");
        view.detachFromAll();
        engine->devices.clear (true);
    }

    // Identifiers of other classes are never merged, even when equal in their variables.
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    device.merging = true;
    device.push (1, 1.0, false);
    device.push (1, 2.0, true);
    EXPECT_EQ (device.getNumPendingEvents(), 2);
}

TEST_F (PalvoSDKControlDeviceTest, AMutedDeviceCountsItsEventsButSendsLogsAndShowsNothing)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    device.logMessages.setValue (true);
    device.mute.setValue (true);
    ControlDeviceTestView view;
    view.attach (device);

    device.push (1, 1.0);
    device.push (2, 2.0);
    runFrame (100.5);
    EXPECT_EQ (device.messageCountAndRate.count.getValue(), 2);
    EXPECT_TRUE (view.events.isEmpty());
    EXPECT_EQ (device.lastReceivedMessage.get(), "");
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    // Unmuted, a frame with events logs one line; a frame without events logs nothing.
    device.mute.setValue (false);
    device.push (3, 3.0);
    device.push (4, 4.0);
    runFrame (100.6);
    runFrame (100.7);
    EXPECT_EQ (reports.joinIntoString ("\n"), "information: Device \"Pad\" Frame " + juce::String (frame.number.getValue() - 1)
                                               + " messages count: 2");
    EXPECT_EQ (view.events.joinIntoString (" "), "C3=3 C4=4");
    EXPECT_EQ (device.lastReceivedMessage.get(), "C4 = 4");
}

TEST_F (PalvoSDKControlDeviceTest, TheRateAndVarianceFollowTheIntervalsAndFallToZeroAfterThreeSecondsOfSilence)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    auto& figures = device.messageCountAndRate;
    const auto curve = [&]
    {
        juce::StringArray values;

        const auto& samples = device.inputMessageRateCurve.values;

        for (juce::uint64 i = 0; i < samples.getNumElements(); ++i)
            values.add (juce::String (samples.getElements()[i]));

        return values.joinIntoString (" ");
    };

    // Intervals 0, 0.5, 0.5: mean 1/3 s, so 3 a second; variance 1/6 - 1/9.
    for (auto t : { 10.0, 10.5, 11.0 })
    {
        device.clock = t;
        device.push (1, t);
    }

    runFrame (11.1);
    EXPECT_EQ (figures.count.getValue(), 3);
    EXPECT_NEAR (figures.rate.getValue(), 3.0, 1e-9);
    EXPECT_NEAR (figures.variance.getValue(), 1.0 / 6.0 - 1.0 / 9.0, 1e-9);
    EXPECT_EQ (curve(), "0 0.5 0.5");

    // Within 3 seconds of the last message nothing changes; beyond them rate and variance fall to 0.
    runFrame (14.0);
    EXPECT_NEAR (figures.rate.getValue(), 3.0, 1e-9);
    runFrame (14.01);
    EXPECT_EQ (figures.count.getValue(), 3);
    EXPECT_EQ (figures.rate.getValue(), 0.0);
    EXPECT_EQ (figures.variance.getValue(), 0.0);

    // The first message after the reset adds the interval 0, to the curve and to the statistics.
    device.clock = 20.0;
    device.push (1, 20.0);
    runFrame (20.1);
    EXPECT_EQ (figures.count.getValue(), 4);
    EXPECT_EQ (figures.rate.getValue(), 0.0);
    EXPECT_EQ (curve(), "0 0.5 0.5 0");

    // The curve keeps the latest intervals, at most its history size.
    device.inputMessageRateCurveHistorySize.setValue (2);
    runFrame (20.2);
    EXPECT_EQ (curve(), "0.5 0");
    device.clock = 20.25;
    device.push (1, 1.0);
    runFrame (20.3);
    EXPECT_EQ (curve(), "0 0.25");
}

TEST_F (PalvoSDKControlDeviceTest, ZeroHistorySizesKeepNoIntervalsSoNoRateAndNoCurve)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    device.messageHistorySize.setValue (0);
    device.inputMessageRateCurveHistorySize.setValue (0);
    runFrame (100.0);

    for (auto t : { 100.1, 100.2, 100.4 })
    {
        device.clock = t;
        device.push (1, t);
    }

    runFrame (100.5);
    EXPECT_EQ (device.messageCountAndRate.count.getValue(), 3);
    EXPECT_EQ (device.messageCountAndRate.rate.getValue(), 0.0);
    EXPECT_EQ (device.messageCountAndRate.variance.getValue(), 0.0);
    EXPECT_EQ (device.inputMessageRateCurve.values.getNumElements(), 0u);
}

TEST_F (PalvoSDKControlDeviceTest, EventsWaitWhileTheDeviceIsClosedAtMostTheQueueSizeTheOldestDroppedWithOneWarning)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    ControlDeviceTestView view;
    view.attach (device);
    device.closeIfOpen();
    reports.clear();

    // Closed, it publishes nothing: the events wait for the next open frame.
    const auto total = ControlDevice::maxPendingEvents + 10;
    device.push (0, 0.0);
    runFrame (100.0);
    EXPECT_EQ (device.getNumPendingEvents(), 1);
    EXPECT_TRUE (view.events.isEmpty());

    for (int i = 1; i < total; ++i)
        device.push (i, (double) i);

    EXPECT_EQ (device.getNumPendingEvents(), ControlDevice::maxPendingEvents);
    EXPECT_EQ (device.getNumDroppedEvents(), 10);
    ASSERT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
    EXPECT_TRUE (reports[0].startsWith ("warning: Pad dropped its oldest waiting control events")) << reports[0];

    // Opened again, it publishes the newest ones (sent nowhere here: no service runs this frame).
    device.openIfClosed();
    {
        const zek::Service::ScopedCurrent noService (nullptr);
        runFrame (100.1);
    }
    EXPECT_EQ (device.getNumPendingEvents(), 0);
    EXPECT_EQ (service.getNumQueuedMessages(), 0);
    EXPECT_EQ (device.lastReceivedMessage.get(), "C" + juce::String (total - 1) + " = " + juce::String (total - 1));
    EXPECT_EQ (device.messageCountAndRate.count.getValue(), total);

    // A new overflow after the queue was taken warns again, once.
    device.closeIfOpen();
    reports.clear();

    for (int i = 0; i < ControlDevice::maxPendingEvents + 2; ++i)
        device.push (i, 0.0);

    EXPECT_EQ (reports.size(), 1) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKControlDeviceTest, AMergingDeviceFindsTheWaitingEventsOfKeyedControllersAcrossDropsAndFrames)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    device.merging = true;
    const zek::Service::ScopedCurrent noService (nullptr);     // the last event tells where merges went

    // Twice the queue's limit of distinct controllers and one more while closed: the oldest are
    // dropped, and the last push makes the index again from the waiting events. The keys of the
    // dropped ones must neither catch later events nor send them to another's place.
    constexpr int limit = ControlDevice::maxPendingEvents;
    constexpr int last = 2 * limit;
    const auto pushAllWhileClosed = [&]
    {
        device.closeIfOpen();

        for (int i = 0; i <= last; ++i)
            device.push (i, (double) i, true);

        device.openIfClosed();
    };

    struct Case { int number; bool waiting; juce::String lastEvent; };
    const Case cases[] =
    {
        { last,      true,  "C" + juce::String (last) + " = -1" },        // the last event, found by the new index
        { last - 1,  true,  "C" + juce::String (last) + " = " + juce::String (last) },
        { limit + 1, true,  "C" + juce::String (last) + " = " + juce::String (last) },   // the oldest waiting
        { limit,     false, "C" + juce::String (limit) + " = -1" },       // dropped: queued anew at the end
        { 5,         false, "C5 = -1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.number);
        pushAllWhileClosed();
        const auto dropped = device.getNumDroppedEvents();
        device.push (c.number, -1.0, true);
        EXPECT_EQ (device.getNumDroppedEvents(), dropped + (c.waiting ? 0 : 1));
        EXPECT_EQ (device.getNumPendingEvents(), limit);
        runFrame (100.0);
        EXPECT_EQ (device.lastReceivedMessage.get(), c.lastEvent);
    }

    // The next frame's index starts empty: the same controller queues as a new event, then merges.
    ControlDeviceTestView view;
    view.attach (device);
    device.push (last, 1.0, true);
    device.push (5, 2.0, true);
    device.push (last, 3.0, true);
    {
        const zek::Service::ScopedCurrent withService (&service);
        runFrame (100.1);
    }
    EXPECT_EQ (view.events.joinIntoString (" "), "C" + juce::String (last) + "=3 C5=2");
}

TEST_F (PalvoSDKControlDeviceTest, ClosingReportsTheMessageCountAndExecutedMessagesReachTheRemoteMirrors)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    device.push (1, 1.0);
    device.push (2, 2.0);
    runFrame (100.1);

    reports.clear();
    device.closeIfOpen();
    EXPECT_EQ (reports.joinIntoString ("\n"), "section: Pad deactivation with message(s) count: 2");
    device.openIfClosed();

    // On the rendering thread the executed message goes on to the engine space's mirrors.
    zek::ObjectSpaceMirrorer::install();
    ASSERT_TRUE (service.engineSpace.enableMirroring (false, 20));
    ControlDeviceTestPeer peer;
    service.engineSpace.addMirror (peer);
    const auto eventsReceived = [&]
    {
        juce::StringArray events;

        for (auto& text : peer.received)
            if (text.contains ("ControlEventMessage"))
                events.add (text);

        return events;
    };

    device.push (3, 3.0);
    runFrame (100.2);
    ASSERT_EQ (eventsReceived().size(), 1);
    EXPECT_TRUE (eventsReceived()[0].contains ("ControlDeviceTestIdentifier")) << eventsReceived()[0];

    // Executed on another service's thread, it stays here.
    zek::Service other ("other");
    ControlEventMessage message;
    message.device.set (&device, false);
    message.controllerIdentifier.set (new ControlDeviceTestIdentifier (4), false);
    message.value.set (new zek::Real (4.0), false);
    {
        const zek::Service::ScopedCurrent elsewhere (&other);
        message.execute (other.getExecutionContext());
    }
    EXPECT_EQ (eventsReceived().size(), 1);
    service.engineSpace.removeMirror (peer);
}

TEST_F (PalvoSDKControlDeviceTest, AMessageExecutesOnItsDeviceAndPrintsItsDeviceControllerAndValue)
{
    auto& device = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    ControlDeviceTestView view;
    view.attach (device);

    ControlEventMessage message;
    EXPECT_EQ (message.toString(), "");
    message.execute (service.getExecutionContext());    // no device: nothing
    message.value.set (new zek::Real (0.5), false);
    EXPECT_EQ (message.toString(), "0.5");
    message.controllerIdentifier.set (new ControlDeviceTestIdentifier (3), false);
    EXPECT_EQ (message.toString(), "C3=0.5");
    message.device.set (&device, false);
    EXPECT_EQ (message.toString(), "Pad C3=0.5");
    message.value.set (nullptr, false);
    EXPECT_EQ (message.toString(), "Pad C3");
    message.value.set (new zek::Real (0.75), false);

    message.execute (service.getExecutionContext());
    EXPECT_EQ (view.events.joinIntoString (" "), "C3=0.75");

    // Other messages reach the view but not its control events.
    RefreshDeviceEnumerationMessage refresh;
    device.handleMirroringMessage (refresh);
    EXPECT_EQ (view.events.size(), 1);
    EXPECT_EQ (view.others.joinIntoString (" "), "RefreshDeviceEnumerationMessage");
}

TEST_F (PalvoSDKControlDeviceTest, ADeviceSendsEventsOnlyWhenItCanAndStopsAtTheFirstRefusal)
{
    auto& silent = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    const ControlDeviceTestIdentifier a (1), b (2), c (3);
    const zek::Real x (1.0), y (2.0), z (3.0);
    const ControllerIdentifier* identifiers[] = { &a, &b, &c };
    const zek::Object* values[] = { &x, &y, &z };

    EXPECT_FALSE (silent.sendEvent (a, x));
    EXPECT_FALSE (silent.sendEvents (identifiers, values, 3));
    EXPECT_TRUE (silent.sendEvents (identifiers, values, 0));

    auto& output = addDevice<ControlDeviceTestOutputDevice> ("ControlDeviceTestOutputDevice");
    output.accepted = 2;
    EXPECT_FALSE (output.sendEvents (identifiers, values, 3));
    EXPECT_EQ (output.sent.joinIntoString (" "), "C1=1 C2=2");
    output.accepted = 3;
    output.sent.clear();
    EXPECT_TRUE (output.sendEvents (identifiers, values, 3));
    EXPECT_EQ (output.sent.size(), 3);
}

TEST_F (PalvoSDKControlDeviceTest, AnIdentifierAndASelectorUnderItAcceptOnlyDevicesOfTheirControllerClass)
{
    auto& matching = addDevice<ControlDeviceTestDevice> ("ControlDeviceTestDevice");
    auto& free = addDevice<ControlDeviceTestFreeDevice> ("ControlDeviceTestFreeDevice");
    auto& other = addDevice<ControlDeviceTestOutputDevice> ("ControlDeviceTestOutputDevice");
    EXPECT_EQ (matching.getControllerIdentifierClass(), zek::findClass ("ControlDeviceTestIdentifier"));
    EXPECT_EQ (free.getControllerIdentifierClass(), nullptr);

    // The identifier's own test: a device without a controller class passes it.
    struct Case { const ControlDevice* device; bool compatible; };
    const ControlDeviceTestKeyedIdentifier keyed (1);
    for (const auto& c : { Case { nullptr, true }, Case { &matching, true }, Case { &free, true }, Case { &other, false } })
    {
        zek::SuccessStatus status;
        EXPECT_EQ (keyed.isCompatibleWithDevice (c.device, status), c.compatible);
        EXPECT_EQ (status.isError(), ! c.compatible);
        EXPECT_EQ (status.getMessage(), c.compatible ? "" : "Device is not compatible with specified controller");
    }

    // A selector under an identifier refuses a device without a controller class.
    auto identifier = createAs<ControlDeviceTestSelectingIdentifier> ("ControlDeviceTestSelectingIdentifier");
    ASSERT_NE (identifier, nullptr);
    auto& selector = identifier->selector;
    EXPECT_EQ (selector.findControllerIdentifier(), identifier.get());
    EXPECT_TRUE (selector.acceptsDevice (matching));
    EXPECT_FALSE (selector.acceptsDevice (free));
    EXPECT_FALSE (selector.acceptsDevice (other));

    // On its own it takes every control device, and nothing else.
    ControlDeviceSelector alone;
    EXPECT_EQ (alone.findControllerIdentifier(), nullptr);
    EXPECT_TRUE (alone.acceptsDevice (free));
    EXPECT_TRUE (alone.acceptsDevice (other));
    EXPECT_FALSE (alone.acceptsDevice (*engine));
}

} // namespace
} // namespace palvo::enginetest
