// The device base: its life cycle (open, close, reopen, the frame step of open devices only), its
// status published from a pending copy and reported once per message on the rendering thread, its
// server made on demand from the class named after the device's, and the server's sharing.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateTextWriter.h"
#include "Zek/Core/View.h"

#include <thread>

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** What the test devices and servers did, in order ("open", "update", "server update", ...). */
juce::StringArray& deviceBaseCalls()
{
    // One list for the whole test program, created on first use. It outlives each test, so the
    // fixture's constructor empties it. There is no lock: the worker threads started in these
    // tests only set a pending status, and the hooks that write here run on the test's own thread.
    static juce::StringArray calls;
    return calls;
}

/** A device that records its hooks; its opening can be made to fail. */
class DeviceBaseTestDevice : public Device
{
public:
    // Spelled out because declaring the identifier constructor would otherwise suppress the
    // implicit default one, which the derived test device and the fallback in make() both need.
    DeviceBaseTestDevice() = default;
    explicit DeviceBaseTestDevice (const DeviceIdentifier& id) : Device (id) {}

    // Read at each call of open(), so a test can let one attempt fail, clear the flag and have the
    // next attempt on the same device succeed.
    bool failOpen = false;

    bool open() override
    {
        // The attempt is recorded whatever its result, so a test can tell an opening that failed
        // from one that was not tried.
        deviceBaseCalls().add (failOpen ? "open failed" : "open");
        return ! failOpen;
    }

    void close() override
    {
        // Asks isOpen() from inside the hook, which fixes the moment of the call: the base must
        // still count the device as open while it is being closed. If the state were reset first,
        // the entry would read "close while closed" and the life cycle test would fail.
        deviceBaseCalls().add (juce::String ("close while ") + (isOpen() ? "open" : "closed"));
    }

    void update (FrameInformation&) override
    {
        deviceBaseCalls().add ("update");
    }
};

/** Derives from the test device without a server class of its own: it finds its base's. */
class DeviceBaseTestDerivedDevice : public DeviceBaseTestDevice {};

/** A device whose server class is abstract. */
class DeviceBaseTestAbstractServedDevice : public Device {};

/** A device whose "server" class is no device server. */
class DeviceBaseTestMisnamedDevice : public Device {};

/** The server of DeviceBaseTestDevice: records its hooks with the device each one was given. */
class DeviceBaseTestDeviceServer : public DeviceServer
{
public:
    // The sharing hooks take a pointer, not a reference, because a server without a device calls
    // them with null. Going through nameOf() keeps that case readable in the list.
    void startSharing (Device* device) override       { deviceBaseCalls().add ("start sharing " + nameOf (device)); }
    void stopSharing (Device* device) override        { deviceBaseCalls().add ("stop sharing " + nameOf (device)); }
    void update (Device&, FrameInformation&) override { deviceBaseCalls().add ("server update"); }

    void handleDeviceMessage (Device&, zek::Message& message) override
    {
        deviceBaseCalls().add ("server message " + message.getClassName());
    }

    static juce::String nameOf (Device* device)     { return device != nullptr ? device->getName() : juce::String ("none"); }
};

// Nothing in the C++ type is abstract. What makes the class count as abstract is the `true` handed
// to CppClassOf in its class object below.
class DeviceBaseTestAbstractServedDeviceServer : public DeviceServer {};

/** Named like a server, but only an object. */
class DeviceBaseTestMisnamedDeviceServer : public zek::Object {};

// Each class object states the name of its base class, whether the class is abstract, and its
// attributes. The class's own name is not given here but where the fixture registers it, and the
// base names must match names registered that way.
class DeviceBaseTestDeviceClass : public zek::CppClassOf<DeviceBaseTestDevice, DeviceBaseTestDeviceClass>
{ public: DeviceBaseTestDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {} };
// The base named here is the test device, not "Device". That link is what leads the server lookup
// from the derived device to DeviceBaseTestDeviceServer, so changing it would break the second
// case of the lookup test.
class DeviceBaseTestDerivedDeviceClass : public zek::CppClassOf<DeviceBaseTestDerivedDevice, DeviceBaseTestDerivedDeviceClass>
{ public: DeviceBaseTestDerivedDeviceClass() : CppClassOf ({ "DeviceBaseTestDevice", false, {}, {} }) {} };
class DeviceBaseTestAbstractServedDeviceClass : public zek::CppClassOf<DeviceBaseTestAbstractServedDevice, DeviceBaseTestAbstractServedDeviceClass>
{ public: DeviceBaseTestAbstractServedDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {} };
class DeviceBaseTestMisnamedDeviceClass : public zek::CppClassOf<DeviceBaseTestMisnamedDevice, DeviceBaseTestMisnamedDeviceClass>
{ public: DeviceBaseTestMisnamedDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {} };
class DeviceBaseTestDeviceServerClass : public zek::CppClassOf<DeviceBaseTestDeviceServer, DeviceBaseTestDeviceServerClass>
{ public: DeviceBaseTestDeviceServerClass() : CppClassOf ({ "DeviceServer", false, { { "deviceBaseClass", "DeviceBaseTestDevice" } }, {} }) {} };
// The only class object in this group with the abstract flag set. Its name fits the device's, so
// the flag is the reason why getServer() has to come back with null.
class DeviceBaseTestAbstractServedDeviceServerClass
    : public zek::CppClassOf<DeviceBaseTestAbstractServedDeviceServer, DeviceBaseTestAbstractServedDeviceServerClass>
{ public: DeviceBaseTestAbstractServedDeviceServerClass() : CppClassOf ({ "DeviceServer", true, {}, {} }) {} };
// Its base is "Object", so the name matches what the lookup wants while the type does not. This
// separates finding a class by name from accepting it as a server.
class DeviceBaseTestMisnamedDeviceServerClass : public zek::CppClassOf<DeviceBaseTestMisnamedDeviceServer, DeviceBaseTestMisnamedDeviceServerClass>
{ public: DeviceBaseTestMisnamedDeviceServerClass() : CppClassOf ({ "Object", false, {}, {} }) {} };

/** Writes "warning: text" and "error: text" lines. */
class DeviceBaseReportView : public zek::ExecutionContextView
{
public:
    // Holds a reference to the test's own list, so lines appear there at once and the test can
    // clear it between steps.
    explicit DeviceBaseReportView (juce::StringArray& target) : lines (target) {}

    void warning (const juce::String& text) override        { lines.add ("warning: " + text); }
    void error (const juce::String& text) override          { lines.add ("error: " + text); }
    // Recorded although no test expects such a line: a status wrongly reported as information
    // would then show up where an empty list is expected.
    void information (const juce::String& text) override    { lines.add ("information: " + text); }

private:
    juce::StringArray& lines;
};

/** A view that records the messages its object hands it. */
class DeviceBaseMessageView : public zek::View
{
public:
    // Writes to the same list as the server's hooks, which is what lets a test compare the order
    // in which view and server are reached.
    void messageReceived (zek::Object&, zek::Message& message) override
    {
        deviceBaseCalls().add ("view message " + message.getClassName());
    }
};

/** A peer that keeps the message States it is handed, with whether each came with an origin. */
class DeviceBaseTestPeer : public zek::MessageProcessor
{
public:
    explicit DeviceBaseTestPeer (const juce::String& name) : MessageProcessor (name) {}

    // Makes one entry per state, not per call, so the size of `received` counts messages even if
    // several arrive together. Of the origin only its presence is kept, since the pointer is not
    // needed once the call is over.
    void processMessages (const zek::MessageStates& states, zek::MessageOrigin* origin) override
    {
        for (auto& state : states)
            received.push_back ({ state, origin != nullptr });
    }

    struct Received { zek::StatePtr state; bool withOrigin; };
    std::vector<Received> received;
};

juce::String deviceBaseStateText (const zek::State& state)
{
    // The writer wants two streams. Only the first one is returned; whatever goes to `side` is
    // dropped, which is enough for a search for a class name in the text.
    juce::MemoryOutputStream text, side;
    zek::StateTextWriter writer (text, side);
    writer.writeState (state);
    return text.toString();
}

// Takes one of the zek::SuccessState values as a plain int, so that it can sit in a table row. A
// warning with "No signal" prints through toString() as "warning: No signal", the form the tests
// compare with.
zek::SuccessStatus deviceBaseStatus (int state, const juce::String& message)
{
    return zek::SuccessStatus (state, message);
}

//==============================================================================
class PalvoSDKDeviceBaseTest : public EngineModelTest
{
protected:
    PalvoSDKDeviceBaseTest()
    {
        // The list of calls is static and may still hold entries of the test before. The report
        // view is attached to the rendering service's context, so `reports` shows what is logged
        // there and not what other services log, unless a test adds a view to them too.
        deviceBaseCalls().clear();
        service.getExecutionContext().addView (std::make_unique<DeviceBaseReportView> (reports));
    }

    // Declared before the service, so it is built first and destroyed last: the classes stay
    // registered while the service exists. The strings are the names by which make() and the
    // server lookup find the classes.
    ScopedTestClasses classes { "DeviceBaseTestClasses",
                                { zek::registerClass<DeviceBaseTestDeviceClass> ("DeviceBaseTestDevice"),
                                  zek::registerClass<DeviceBaseTestDerivedDeviceClass> ("DeviceBaseTestDerivedDevice"),
                                  zek::registerClass<DeviceBaseTestAbstractServedDeviceClass> ("DeviceBaseTestAbstractServedDevice"),
                                  zek::registerClass<DeviceBaseTestMisnamedDeviceClass> ("DeviceBaseTestMisnamedDevice"),
                                  zek::registerClass<DeviceBaseTestDeviceServerClass> ("DeviceBaseTestDeviceServer"),
                                  zek::registerClass<DeviceBaseTestAbstractServedDeviceServerClass> ("DeviceBaseTestAbstractServedDeviceServer"),
                                  zek::registerClass<DeviceBaseTestMisnamedDeviceServerClass> ("DeviceBaseTestMisnamedDeviceServer") } };
    RenderingService service;
    juce::StringArray reports;
    FrameInformation frame;

    /** A new device of a registered test class, as the engine makes them. */
    template <class DeviceType>
    static std::unique_ptr<DeviceType> make (const juce::String& className)
    {
        // A null result fails the test through EXPECT_NE, but a default-constructed object is
        // still returned so that the caller can dereference it without a crash. ASSERT_NE is no
        // option here, as it needs a function that returns void.
        auto made = createAs<DeviceType> (className);
        EXPECT_NE (made, nullptr) << className;
        return made != nullptr ? std::move (made) : std::make_unique<DeviceType>();
    }

    /** Runs fn as the rendering service's thread does. */
    template <class Fn>
    void onRenderingThread (Fn&& fn)
    {
        // No thread is started. The service is made current for this scope and fn runs at once on
        // the calling thread, so a test can check the results right after the call. The device
        // code takes the current service as the sign that it is on the rendering thread.
        const zek::Service::ScopedCurrent current (&service);
        fn();
    }
};

//==============================================================================
TEST_F (PalvoSDKDeviceBaseTest, ANewDeviceIsClosedInactiveAndNamedByItsIdentifierOrItsClass)
{
    // Made without an identifier, so the name comes from the class: "DeviceBaseTestDevice" loses
    // its final "Device" and is split into words, giving "Device Base Test".
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    EXPECT_FALSE (device->isOpen());
    EXPECT_TRUE (device->status.isSuccess());
    EXPECT_EQ (device->status.getMessage(), "Inactive");
    EXPECT_EQ (device->identifier.get(), nullptr);
    // Reading the field does not make a server; only getServer() does. This check would fail if
    // construction already made one.
    EXPECT_EQ (device->server.get(), nullptr);
    EXPECT_EQ (device->getName(), "Device Base Test");

    // The identifier given is cloned: the device names itself after the copy it owns.
    StringDeviceIdentifier given ("Test Control", "Pad 7");
    DeviceBaseTestDevice identified (given);
    ASSERT_NE (identified.identifier.get(), nullptr);
    EXPECT_NE (identified.identifier.get(), &given);
    EXPECT_TRUE (identified.identifier.get()->equalsSameClass (given));
    EXPECT_EQ (identified.getName(), given.toString());
    EXPECT_EQ (identified.status.getMessage(), "Inactive");

    // No clock in the base.
    double seconds = 12.0;
    // The qualified call below reaches the base's own implementation, so the check would hold even
    // if the test device gained a clock. The numbers are arbitrary, as only the returned false
    // matters.
    VideoTimeBase base (25, 1);
    EXPECT_FALSE (identified.Device::getClockTime (seconds, base));
}

TEST_F (PalvoSDKDeviceBaseTest, ANeverOpenedDeviceKeepsInactiveWhateverItsThreadsReport)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");

    std::thread worker ([&] { device->setPendingStatus (deviceBaseStatus (zek::SuccessState::error, "Cable unplugged")); });
    // Joined before the first frame, so the worker's write is certain to come before the frames
    // that must ignore it.
    worker.join();

    onRenderingThread ([&]
    {
        // Several frames, to show that a closed device is skipped each time and not just at the
        // first.
        for (int i = 0; i < 3; ++i)
            device->processFrame (frame);
    });

    EXPECT_TRUE (device->status.isSuccess());
    EXPECT_EQ (device->status.getMessage(), "Inactive");
    // The report is not lost: it waits in the pending copy, while the published status stays as it
    // was because no frame step of a closed device copies it over.
    EXPECT_EQ (device->getPendingStatus().getMessage(), "Cable unplugged");
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "");
    EXPECT_EQ (reports.joinIntoString ("\n"), "");
}

TEST_F (PalvoSDKDeviceBaseTest, OpeningClosingAndReopeningCallTheHooksOnlyWhenTheStateChanges)
{
    struct Step { const char* what; std::function<void (Device&)> act; const char* calls; bool openAfter; };
    // The rows run in order on one device, so each starts in the state the row before left:
    // closed, closed, open, open, open, closed. Moving or removing a row changes what the later
    // ones test.
    const Step steps[] =
    {
        { "close a closed device", [] (Device& d) { d.closeIfOpen(); }, "", false },
        { "reopen a closed device", [] (Device& d) { d.reopen(); }, "open", true },
        { "open an open device", [] (Device& d) { d.openIfClosed(); }, "", true },
        { "reopen an open device", [] (Device& d) { d.reopen(); }, "close while open, open", true },
        { "close an open device", [] (Device& d) { d.closeIfOpen(); }, "close while open", false },
        { "open a closed device", [] (Device& d) { d.openIfClosed(); }, "open", true },
    };

    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");

    for (auto& step : steps)
    {
        deviceBaseCalls().clear();
        // The count of changes of `initialized` must rise exactly in the rows that expect hook
        // calls. It is compared with "greater than" because reopening an open device closes and
        // opens it, which may count more than once.
        const auto changesBefore = device->initialized.getNumChanges();
        step.act (*device);
        EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), step.calls) << step.what;
        EXPECT_EQ (device->isOpen(), step.openAfter) << step.what;
        EXPECT_EQ (device->initialized.getNumChanges() > changesBefore, juce::String (step.calls).isNotEmpty()) << step.what;
    }
}

TEST_F (PalvoSDKDeviceBaseTest, AFailedOpenLeavesTheDeviceClosedAndUnsteppedUntilAReopenSucceeds)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    device->failOpen = true;
    device->openIfClosed();
    EXPECT_FALSE (device->isOpen());

    // Set while the device is closed. It must neither be published by the next frame nor be
    // forgotten, as the last line of this test shows.
    device->setPendingStatus (deviceBaseStatus (zek::SuccessState::warning, "No signal"));
    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "open failed");
    EXPECT_EQ (device->status.getMessage(), "Inactive");

    device->failOpen = false;
    // The device is already closed after the failure, so reopen() goes straight to open() with no
    // close before it. The list is not cleared in between and therefore reads "open failed, open,
    // update".
    device->reopen();
    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "open failed, open, update");
    // The first frame after the successful opening publishes the warning set before it, so opening
    // does not reset the pending status.
    EXPECT_EQ (device->status.toString(), "warning: No signal");
}

TEST_F (PalvoSDKDeviceBaseTest, TheFrameStepUpdatesTheServerThenTheDeviceThenPublishesOnlyAChangedStatus)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    device->openIfClosed();
    // The call is needed for its effect: it makes the server. Without it the frame step would have
    // none to update and "server update" would not appear.
    ASSERT_NE (device->getServer(), nullptr);
    deviceBaseCalls().clear();

    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "server update, update");
    EXPECT_EQ (device->status.toString(), "success");     // the pending status, success and empty

    // An unchanged pending status signals nothing.
    const auto changes = device->status.getNumChanges();
    // The pending status equals the published one now, so the frame must not touch `status`. A
    // plain reassignment of an equal value that signalled a change would raise the count.
    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_EQ (device->status.getNumChanges(), changes);

    // A status set on the rendering thread stands: the next frame does not bring the old pending one back.
    onRenderingThread ([&]
    {
        // setStatus() writes the pending copy as well as the published one. If it wrote only the
        // latter, processFrame() would find the two different and put the empty success back in
        // the same step.
        device->setStatus (deviceBaseStatus (zek::SuccessState::success, "Locked to 50 Hz"));
        device->processFrame (frame);
    });
    EXPECT_EQ (device->status.toString(), "success: Locked to 50 Hz");
    EXPECT_EQ (device->getPendingStatus().toString(), "success: Locked to 50 Hz");
}

TEST_F (PalvoSDKDeviceBaseTest, WarningsAndErrorsAreLoggedOncePerMessageWithTheDeviceName)
{
    StringDeviceIdentifier id ("Test Control", "Pad 7");
    DeviceBaseTestDevice device (id);
    device.openIfClosed();
    // A log line is the name, a space and the message, so the expected texts below are built from
    // the device's actual name.
    const auto name = device.getName();

    // Each row is one status pending at a frame; the log lines it adds.
    struct Row { int state; const char* message; juce::String logged; };
    // Order matters, since each row is compared with the message left by the one before. In the
    // fourth row "Signal lost" turns from warning to error: the message is the same, so nothing is
    // logged, yet the new state is published.
    const Row rows[] =
    {
        { zek::SuccessState::warning, "No signal", "warning: " + name + " No signal" },
        { zek::SuccessState::warning, "No signal", "" },                                     // the same again
        { zek::SuccessState::warning, "Signal lost", "warning: " + name + " Signal lost" },  // a new message
        { zek::SuccessState::error, "Signal lost", "" },                                     // the state alone
        { zek::SuccessState::error, "Driver crashed", "error: " + name + " Driver crashed" },
        { zek::SuccessState::success, "Running", "" },                                       // success: never
        { zek::SuccessState::error, "", "" },                                                // no message
    };

    for (auto& row : rows)
    {
        // Emptied per row, so the comparison sees just the lines that this row's frame added.
        reports.clear();
        device.setPendingStatus (deviceBaseStatus (row.state, row.message));
        onRenderingThread ([&] { device.processFrame (frame); });
        EXPECT_EQ (reports.joinIntoString ("\n"), row.logged) << row.message;
        EXPECT_EQ (device.status.getState(), row.state) << row.message;
    }
}

TEST_F (PalvoSDKDeviceBaseTest, AWarningOffTheRenderingThreadIsNotLoggedThenOrAtTheNextFrame)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    device->openIfClosed();

    // Set where the code runs in another service (whose context would show a report): published at
    // once, logged nowhere.
    zek::Service userInterface ("userinterface");
    // This view writes to the same list as the one on the rendering service, so an empty list
    // proves that neither context was given a report.
    userInterface.getExecutionContext().addView (std::make_unique<DeviceBaseReportView> (reports));
    {
        // The inner scope ends this service's turn before the frame below makes the rendering
        // service current.
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        device->setStatus (deviceBaseStatus (zek::SuccessState::warning, "Low disk space"));
    }
    EXPECT_EQ (device->status.toString(), "warning: Low disk space");
    // The earlier setStatus() also stored the warning in the pending copy, so this frame finds no
    // new message and has nothing to log.
    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_EQ (reports.joinIntoString ("\n"), "");

    // A message that changes at a frame is logged then; from a worker thread, at the frame after it.
    std::thread worker ([&] { device->setPendingStatus (deviceBaseStatus (zek::SuccessState::warning, "Disk nearly full")); });
    worker.join();
    // Unlike setStatus(), setPendingStatus() leaves the published status alone; the new text
    // appears and is logged with the frame below.
    EXPECT_EQ (device->status.getMessage(), "Low disk space");
    onRenderingThread ([&] { device->processFrame (frame); });
    EXPECT_EQ (reports.joinIntoString ("\n"), "warning: Device Base Test Disk nearly full");
}

TEST_F (PalvoSDKDeviceBaseTest, TheServerClassIsFoundByNameThroughTheBasesAndMadeOnce)
{
    struct Case { const char* deviceClass; const char* serverClass; };
    // The lookup adds "Server" to the device's class name and, where no such class is registered,
    // goes on with the base class. "DeviceBaseTestDerivedDeviceServer" does not exist, so the
    // derived device ends at "DeviceBaseTestDeviceServer". A null server class means that
    // getServer() must give nothing.
    const Case cases[] =
    {
        { "DeviceBaseTestDevice", "DeviceBaseTestDeviceServer" },
        { "DeviceBaseTestDerivedDevice", "DeviceBaseTestDeviceServer" },    // through its base
        { "DeviceBaseTestAbstractServedDevice", nullptr },                  // an abstract server class
        { "DeviceBaseTestMisnamedDevice", nullptr },                        // a class that is no server
    };

    for (auto& c : cases)
    {
        auto device = make<Device> (c.deviceClass);
        auto* server = device->getServer();

        if (c.serverClass == nullptr)
        {
            EXPECT_EQ (server, nullptr) << c.deviceClass;
            // A lookup without result leaves the field empty too, so no half-made server stays
            // behind.
            EXPECT_EQ (device->server.get(), nullptr) << c.deviceClass;
            continue;
        }

        // Fatal, because the lines below dereference the server. It ends the whole test, not just
        // this case.
        ASSERT_NE (server, nullptr) << c.deviceClass;
        EXPECT_EQ (server->getClassName(), c.serverClass);
        EXPECT_EQ (device->server.get(), server);
        EXPECT_EQ (device->getServer(), server) << "made once";
        EXPECT_EQ (server->findDevice(), device.get()) << c.deviceClass;
    }
}

TEST_F (PalvoSDKDeviceBaseTest, AMirroringMessageReachesTheViewsThenTheServer)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    DeviceBaseMessageView view;
    device->addView (&view);
    RefreshDeviceEnumerationMessage message;

    // The device has no server yet, and passing on a message must not make one: otherwise a
    // "server message" entry would follow the view's.
    device->handleMirroringMessage (message);
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "view message RefreshDeviceEnumerationMessage");

    deviceBaseCalls().clear();
    device->getServer();
    device->handleMirroringMessage (message);
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "),
               "view message RefreshDeviceEnumerationMessage, server message RefreshDeviceEnumerationMessage");
    // The view is declared after the device and so is destroyed first. It has to be taken off by
    // hand, or the device would be left with a pointer to a dead view.
    device->removeView (&view);
}

TEST_F (PalvoSDKDeviceBaseTest, SharingStartsWithTheFirstClientAndStopsWithTheLastOnTheRenderingThread)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    auto* server = device->getServer();
    ASSERT_NE (server, nullptr);
    DeviceBaseTestPeer first ("first"), second ("second");

    // Off the rendering thread a client changes nothing.
    server->clients.add (&first);
    // The client was added outside onRenderingThread(), so it is in the list but has started
    // nothing. The list is emptied next, so that the part below begins with no client.
    EXPECT_FALSE (server->sharingActive);
    server->clients.clear (true);
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "");

    onRenderingThread ([&]
    {
        server->clients.add (&first);
        EXPECT_TRUE (server->sharingActive);
        // The number of clients goes 1, 2, 1, 0. Only the steps from 0 to 1 and from 1 to 0 call
        // the hooks, so removing the first client while the second remains must keep sharing on.
        server->clients.add (&second);
        server->clients.remove (&first);
        EXPECT_TRUE (server->sharingActive);
        server->clients.remove (&second);
        EXPECT_FALSE (server->sharingActive);
    });

    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "start sharing Device Base Test, stop sharing Device Base Test");

    // A server on its own has no device to share.
    deviceBaseCalls().clear();
    // Built directly and owned by no device. The hooks are still called for its first and last
    // client, but with null, which nameOf() writes as "none".
    DeviceBaseTestDeviceServer alone;
    onRenderingThread ([&]
    {
        alone.clients.add (&first);
        alone.clients.clear (true);
    });
    EXPECT_EQ (deviceBaseCalls().joinIntoString (", "), "start sharing none, stop sharing none");

    // The flag belongs to the caller, so it goes into a unique_ptr at once.
    std::unique_ptr<zek::Boolean> flag (server->createTrueFlag());
    EXPECT_TRUE (flag->getValue());
}

TEST_F (PalvoSDKDeviceBaseTest, SendingToClientsExportsTheMessageForEachClientInOrderWithoutOrigin)
{
    auto device = make<DeviceBaseTestDevice> ("DeviceBaseTestDevice");
    auto* server = device->getServer();
    ASSERT_NE (server, nullptr);
    DeviceBaseTestPeer first ("first"), second ("second");
    server->clients.add (&second);
    server->clients.add (&first);

    RefreshDeviceEnumerationMessage message;
    // The peers are checked straight after this call with no frame or dispatch between, so the
    // messages must be delivered before it returns.
    server->sendToClients (message);

    for (auto* peer : { &first, &second })
    {
        // Fatal, since the lines below index the first entry. Exactly one entry also rules out a
        // message delivered twice to the same client.
        ASSERT_EQ (peer->received.size(), 1u) << peer->getName();
        ASSERT_NE (peer->received[0].state, nullptr);
        EXPECT_FALSE (peer->received[0].withOrigin);
        EXPECT_TRUE (deviceBaseStateText (*peer->received[0].state).contains ("RefreshDeviceEnumerationMessage"));
    }

    // One export per client: they share nothing.
    EXPECT_NE (first.received[0].state.get(), second.received[0].state.get());
}

} // namespace
} // namespace palvo::enginetest
