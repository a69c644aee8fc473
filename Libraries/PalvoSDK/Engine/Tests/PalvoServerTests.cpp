#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Engine/Tests/LoopbackTcpPeer.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/Tests/StallMeter.h"
#include "Zek/Network/FramedSocketConnection.h"
#include "Zek/Network/NetworkDiscoverer.h"

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// These tests run on 127.0.0.1 only (0.0.0.0 would send to 255.255.255.255), on ports free when they
// start: test programs run side by side, so the engine's own 5186, 1664 and 1993 stand for ports
// each test picks (serverPort, serverTarget, consoleTarget).

namespace palvo::enginetest
{
namespace
{

/** A UDP socket on 127.0.0.1 that takes what arrives without waiting. */
struct Receiver
{
    juce::DatagramSocket socket;

    struct Datagram
    {
        juce::MemoryBlock bytes;
        juce::String sender;
        int senderPort = 0;
    };

    bool bind (int port)    { return socket.bindToPort (port, "127.0.0.1"); }

    /** The next waiting datagram, if any. */
    std::optional<Datagram> take()      { return takeWithin (0); }

    /** The next datagram, waiting up to timeoutMs for one. */
    std::optional<Datagram> takeWithin (int timeoutMs)
    {
        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return {};

        Datagram datagram;
        datagram.bytes.setSize (65536);
        const auto size = socket.read (datagram.bytes.getData(), (int) datagram.bytes.getSize(), false,
                                       datagram.sender, datagram.senderPort);

        if (size <= 0)
            return {};

        datagram.bytes.setSize ((size_t) size);
        return datagram;
    }
};

/** A UDP port of 127.0.0.1 held the way another program holds it: JUCE's datagram sockets all allow
    address re-use, and share a port among themselves. */
struct TakenUdpPort
{
    explicit TakenUdpPort (int port)
    {
        handle = ::socket (AF_INET, SOCK_DGRAM, 0);
        const auto address = loopbackAddress (port);
        bound = handle >= 0 && ::bind (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    }

    ~TakenUdpPort()
    {
        if (handle >= 0)
            ::close (handle);
    }

    int handle = -1;
    bool bound = false;
};

int countOf (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto index = text.indexOf (part); index >= 0; index = text.indexOf (index + 1, part))
        ++count;

    return count;
}

//==============================================================================
/** A video output device shared through its server class, and a control device without one. */
class SharedTestDevice : public VideoOutputDevice
{
public:
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};
class SharedTestDeviceServer : public DeviceServer {};
class PrivateTestDevice : public ControlDevice {};

class SharedTestDeviceClass : public zek::CppClassOf<SharedTestDevice, SharedTestDeviceClass>
{ public: SharedTestDeviceClass() : CppClassOf ({ "VideoOutputDevice", false, {}, {} }) {} };
class SharedTestDeviceServerClass : public zek::CppClassOf<SharedTestDeviceServer, SharedTestDeviceServerClass>
{ public: SharedTestDeviceServerClass() : CppClassOf ({ "DeviceServer", false, { { "deviceBaseClass", "VideoOutputDevice" } }, {} }) {} };
class PrivateTestDeviceClass : public zek::CppClassOf<PrivateTestDevice, PrivateTestDeviceClass>
{ public: PrivateTestDeviceClass() : CppClassOf ({ "ControlDevice", false, {}, {} }) {} };


/** An engine as the rendering service holds it: the root of the service's space "engine", beside a
    data root in its space "data", the service the calling thread's; the server on 127.0.0.1:serverPort,
    announcing to serverTarget and consoleTarget. */
class PalvoSDKEngineServerTest : public EngineModelTest
{
protected:
    PalvoSDKEngineServerTest()
        : current (&service)
    {
        engine = new Engine();
        service.engineSpace.setRootObject (engine, true);
        service.dataSpace.setRootObject (new DataRootDirectory(), true);
        engine->configuration.network.address.localIp.set ("127.0.0.1");
        engine->configuration.network.address.localPort.setValue (serverPort);
        server().serverAnnouncementTarget = serverTarget;
        server().consoleAnnouncementTarget = consoleTarget;
    }

    ~PalvoSDKEngineServerTest() override
    {
        zek::ToStringExecutionContext context;
        engine->server.stop (context);
    }

    PalvoServer& server()       { return engine->server; }

    const int serverPort = findFreePort();
    const int serverTarget = findFreePort();
    const int consoleTarget = findFreePort();
    RenderingService service;
    zek::Service::ScopedCurrent current;
    Engine* engine = nullptr;
};

TEST_F (PalvoSDKEngineServerTest, OutsideAnEngineItListensOnTheDefaultPortOfNoAddress)
{
    {
        // No engine above it, and no service whose spaces hold one.
        const zek::Service::ScopedCurrent noService (nullptr);
        PalvoServer alone;
        EXPECT_EQ (alone.getListeningPort(), 5186);
        EXPECT_EQ (alone.getListeningIp(), "");
    }

    EXPECT_EQ (server().getListeningPort(), serverPort);
    EXPECT_EQ (server().getListeningIp(), "127.0.0.1");

    // By default the announcements go to the engine's ports.
    const PalvoServer fresh;
    EXPECT_EQ (fresh.serverAnnouncementTarget, 1664);
    EXPECT_EQ (fresh.consoleAnnouncementTarget, 1993);
}

TEST_F (PalvoSDKEngineServerTest, TheEngineIsAnnouncedOnceASecondOnBothPortsTheFirstFromItsOwnPort)
{
    Receiver onServerPort, onConsolePort;
    ASSERT_TRUE (onServerPort.bind (serverTarget));
    ASSERT_TRUE (onConsolePort.bind (consoleTarget));

    engine->renderingContext.frameInformation.setFixedFrame (0, 50.0);
    engine->graphicsContextProperties.videoRamUsage.setValueAndBound ((juce::uint64) 3 << 30, (juce::uint64) 8 << 30);

    zek::ToStringExecutionContext context;
    const auto beforeStart = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (server().start (context)) << context.getText();
    EXPECT_TRUE (server().running.getValue());
    EXPECT_TRUE (acceptsConnections (serverPort));

    // Nothing leaves in the first half of the first period, however often the engine asks. (Asking
    // until the broadcaster says it is due would race: it may fall due between the question and the
    // announce, which then rightly sends.)
    while (juce::Time::getMillisecondCounterHiRes() < beforeStart + 500.0 * PalvoServer::announcementPeriod)
    {
        server().announce();
        EXPECT_FALSE (onServerPort.take().has_value());
        EXPECT_FALSE (onConsolePort.take().has_value());
        juce::Thread::sleep (5);
    }

    const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

    while (! server().broadcasterA.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);

    ASSERT_TRUE (server().broadcasterA.isDue());

    // The second started a moment after the first: once it is due too, one announce sends both.
    while (! server().broadcasterB.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);

    ASSERT_TRUE (server().broadcasterB.isDue());
    server().announce();

    std::optional<Receiver::Datagram> first, second;

    while ((! first || ! second) && juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (! first)
            first = onServerPort.take();
        if (! second)
            second = onConsolePort.take();

        juce::Thread::sleep (2);
    }

    ASSERT_TRUE (first.has_value());
    ASSERT_TRUE (second.has_value());
    EXPECT_EQ (first->senderPort, serverPort);
    EXPECT_NE (second->senderPort, serverPort);

    // One record, one encoding: the console on either port reads the same bytes.
    EXPECT_EQ (first->bytes, second->bytes);

    zek::NetworkServerInformation expected;
    expected.fill();

    for (auto* datagram : { &*first, &*second })
    {
        zek::ToStringExecutionContext warnings;
        auto record = zek::NetworkDiscoverer::readRecord (datagram->bytes.getData(), datagram->bytes.getSize(),
                                                          datagram->sender, datagram->senderPort, nullptr, &warnings);
        auto* announcement = dynamic_cast<PalvoServerInformation*> (record.get());
        ASSERT_NE (announcement, nullptr) << warnings.getText();
        EXPECT_EQ (announcement->hostName.get(), expected.hostName.get());
        EXPECT_DOUBLE_EQ (announcement->gpuRate.getValue(), 50.0);
        EXPECT_EQ (announcement->gpuRamUsage.getValue(), (juce::uint64) 3 << 30);
        EXPECT_EQ (announcement->address.host.get(), "127.0.0.1");
    }

    // One each: the next is a second away.
    for (int i = 0; i < 20; ++i)
    {
        server().announce();
        juce::Thread::sleep (10);
    }

    if (! server().broadcasterA.isDue())
    {
        EXPECT_FALSE (onServerPort.take().has_value());
        EXPECT_FALSE (onConsolePort.take().has_value());
    }

    EXPECT_TRUE (context.getText().isEmpty()) << context.getText();
}

TEST_F (PalvoSDKEngineServerTest, NothingGoesTo1993WhileTheFirstAnnouncerIsNotDueEvenWhenTheSecondIs)
{
    Receiver onServerPort, onConsolePort;
    ASSERT_TRUE (onServerPort.bind (serverTarget));
    ASSERT_TRUE (onConsolePort.bind (consoleTarget));

    zek::ToStringExecutionContext context;
    ASSERT_TRUE (server().start (context)) << context.getText();
    const auto waitUntilDue = [this] (zek::NetworkBroadcaster& broadcaster)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

        while (! broadcaster.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::Thread::sleep (5);

        return broadcaster.isDue();
    };

    // Both due (the second started a moment after the first), both send.
    ASSERT_TRUE (waitUntilDue (server().broadcasterA));
    ASSERT_TRUE (waitUntilDue (server().broadcasterB));
    server().announce();
    ASSERT_TRUE (onServerPort.takeWithin (2000).has_value());
    ASSERT_TRUE (onConsolePort.takeWithin (2000).has_value());

    // The first announcer starts again half a period later: the second is due before it.
    juce::Thread::sleep (500);
    server().broadcasterA.stop();
    ASSERT_TRUE (server().broadcasterA.start (context, "127.0.0.1", serverPort, serverTarget,
                                              PalvoServer::announcementPeriod));
    bool secondWasDue = false;

    while (! server().broadcasterA.isDue())
    {
        secondWasDue = secondWasDue || server().broadcasterB.isDue();
        server().announce();
        EXPECT_FALSE (onConsolePort.take().has_value());
        juce::Thread::sleep (5);
    }

    EXPECT_TRUE (secondWasDue);
    server().announce();
    EXPECT_TRUE (onServerPort.takeWithin (2000).has_value());
    EXPECT_TRUE (onConsolePort.takeWithin (2000).has_value());
}

TEST_F (PalvoSDKEngineServerTest, APortTakenIsReportedOnceAndNoListenerStartsUntilItIsFree)
{
    const juce::String unbound = "Could not bind port to broadcast 127.0.0.1:" + juce::String (serverPort);
    zek::ToStringExecutionContext context;

    {
        const TakenUdpPort taken (serverPort);
        ASSERT_TRUE (taken.bound);

        // The engine tries again at each frame: told once.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE (server().start (context));

        EXPECT_EQ (countOf (context.getText(), unbound), 1) << context.getText();
        EXPECT_FALSE (server().running.getValue());
        EXPECT_FALSE (server().broadcasterB.isStarted());
        EXPECT_FALSE (acceptsConnections (serverPort));
    }

    EXPECT_TRUE (server().start (context)) << context.getText();
    EXPECT_TRUE (server().running.getValue());
    EXPECT_TRUE (acceptsConnections (serverPort));
    server().stop (context);

    // Bound once, a later failure is news again.
    const TakenUdpPort takenAgain (serverPort);
    ASSERT_TRUE (takenAgain.bound);
    EXPECT_FALSE (server().start (context));
    EXPECT_EQ (countOf (context.getText(), unbound), 2) << context.getText();
}

TEST_F (PalvoSDKEngineServerTest, AnAddressOfNoAdapterFallsBackToEveryAdapterWithOneWarning)
{
    engine->configuration.network.address.localIp.set ("10.9.9.9");
    zek::ToStringExecutionContext context;

    // Started and stopped at once: nothing is due, so nothing is broadcast.
    EXPECT_TRUE (server().start (context)) << context.getText();
    EXPECT_EQ (server().broadcasterA.address.localIp.get(), "0.0.0.0");
    server().stop (context);

    EXPECT_EQ (countOf (context.getText(), "Bad local ip: 10.9.9.9 Fallback to any adapters."), 1) << context.getText();
}

TEST_F (PalvoSDKEngineServerTest, TheAnnouncementCarriesTheSessionAndTheDevicesSharedThroughAServerClass)
{
    const ScopedTestClasses classes ("EngineServerTestDevices", { zek::registerClass<SharedTestDeviceClass> ("SharedTestDevice"),
                                                                  zek::registerClass<SharedTestDeviceServerClass> ("SharedTestDeviceServer"),
                                                                  zek::registerClass<PrivateTestDeviceClass> ("PrivateTestDevice") });

    struct Row { bool withServerClass; int sharing; const char* name; };
    const Row rows[] =
    {
        { true,  DeviceNetworkSharingMode::currentSession, "Stage" },
        { true,  DeviceNetworkSharingMode::fullNetwork,    "Foyer" },
        { true,  DeviceNetworkSharingMode::none,           "Booth" },
        { false, DeviceNetworkSharingMode::fullNetwork,    "Desk" },
    };

    for (auto& row : rows)
    {
        Device* device = row.withServerClass ? static_cast<Device*> (new SharedTestDevice()) : new PrivateTestDevice();
        device->identifier.set (new StringDeviceIdentifier ("Test Output", row.name), false);
        engine->devices.append (device, true);
        auto* configuration = new VideoOutputDeviceConfiguration();
        configuration->name.set (row.name);
        configuration->networkSharing.setValue (row.sharing);
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Test Output", row.name), false);
        configuration->devicePointer.set (device, false);
        engine->configuration.additionalVideoOutputs.append (configuration, true);
    }

    // This machine's server of the session, its master.
    auto* dataRoot = getDataRootDirectory (engine);
    ASSERT_NE (dataRoot, nullptr);
    auto* session = new Session();
    session->label.set ("Show");
    session->projectFile.setPath ("/shows/main.project");
    auto* local = new SessionServer();
    local->hostName.set (juce::SystemStats::getComputerName());
    session->servers.append (local, true);
    session->masterServer.set (local, false);
    dataRoot->session.set (session, true);

    PalvoServerInformation record;
    record.setParent (engine);
    record.update (*dataRoot, *engine);
    record.setParent (nullptr);

    EXPECT_EQ (record.session.get(), session);
    EXPECT_EQ (record.sessionFriendlyName.get(), "Show");
    EXPECT_EQ (record.currentProjectPath.get(), "/shows/main.project");
    EXPECT_TRUE (record.masterServer.getValue());

    ASSERT_EQ (record.devices.getNumElements(), 2);
    const std::pair<const char*, bool> announced[] = { { "Stage", false }, { "Foyer", true } };

    for (int i = 0; i < 2; ++i)
    {
        auto* device = record.devices.getTypedElement (i);
        EXPECT_EQ (device->name.get(), announced[i].first);
        EXPECT_EQ (device->visibleInFullNetwork.getValue(), announced[i].second);
        EXPECT_EQ (device->deviceClass.getClass(), VideoOutputDevice::getStaticClass());
    }

    // Once announced, this machine's session server holds the shared devices.
    zek::ToStringExecutionContext context;
    ASSERT_TRUE (server().start (context)) << context.getText();
    const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

    while (! server().broadcasterA.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (5);

    server().announce();
    ASSERT_EQ (local->devices.getNumElements(), 2);
    EXPECT_EQ (local->devices.getTypedElement (1)->name.get(), "Foyer");

    engine->devices.clear (true);
    engine->configuration.additionalVideoOutputs.clear (true);
}

/** Garbage, an oversized frame and more connections than the server takes, while the engine
    announces itself on every frame: each hostile connection ends, the reason is told, and the
    announcements keep their pace. */
TEST_F (PalvoSDKEngineServerTest, HostilePeersAreClosedWithTheirReasonWhileTheAnnouncementsGoOn)
{
    Receiver onServerPort;
    ASSERT_TRUE (onServerPort.bind (serverTarget));

    const zek::ScopedDebugOutputCapture debugOutput;
    zek::ToStringExecutionContext context;
    server().setSilentConnectionTimeoutMs (1500);
    ASSERT_TRUE (server().start (context)) << context.getText();

    // A loaded machine stalls every thread now and then: they are told apart from an announcer held
    // up by the peers.
    zek::test::StallMeter machine;

    std::vector<double> arrivals;
    double longestAnnounceMs = 0.0;
    const auto step = [&]
    {
        const auto before = juce::Time::getMillisecondCounterHiRes();
        server().announce();
        longestAnnounceMs = juce::jmax (longestAnnounceMs, juce::Time::getMillisecondCounterHiRes() - before);

        while (onServerPort.take().has_value())
            arrivals.push_back (juce::Time::getMillisecondCounterHiRes());
    };
    const auto runFor = [&] (double ms, const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            step();

            if (done())
                return true;

            juce::Thread::sleep (10);
        }

        return done();
    };

    // Bytes that are no frame, a frame header announcing 1.5 MB and its payload of garbage, and a
    // frame of garbage the size of a message: each ends its connection.
    juce::Random random (79);
    std::vector<char> garbage (4096);
    for (auto& byte : garbage)
        byte = (char) random.nextInt (256);

    const juce::uint32 magic = zek::FramedSocketConnection::defaultMagicNumber;
    const auto frame = [&] (size_t size)
    {
        std::vector<char> bytes (8 + size);
        const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (magic),
                                         juce::ByteOrder::swapIfBigEndian ((juce::uint32) size) };
        std::memcpy (bytes.data(), header, sizeof (header));
        for (size_t i = 8; i < bytes.size(); ++i)
            bytes[i] = (char) random.nextInt (256);
        return bytes;
    };

    struct Row { const char* what; std::vector<char> bytes; const char* reason; };
    const Row rows[] = { { "garbage", garbage, "wrong magic number" },
                         { "1.5 MB frame", frame (1536 * 1024), "holds no readable message envelope" },
                         { "small garbage frame", frame (300), "holds no readable message envelope" } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        LoopbackTcpPeer peer (serverPort);
        ASSERT_TRUE (peer.connected);
        std::thread sender ([&] { peer.send (row.bytes.data(), row.bytes.size()); });
        EXPECT_TRUE (runFor (5000, [&] { return peer.isClosedByServer(); }));
        ::shutdown (peer.handle, SHUT_RDWR);
        sender.join();
        EXPECT_TRUE (debugOutput.getLines().joinIntoString ("\n").contains (row.reason)) << debugOutput.getLines().joinIntoString ("\n");
    }

    // 300 connections at once: those beyond the bounds are refused at once, the rest, silent, closed
    // after their time-out; the refusal and the silent ones are told on the context of the start.
    // The peers connect from a thread of their own, as they would from other machines: the engine's
    // loop goes on announcing meanwhile.
    // No time-out while the crowd connects: connecting 300 peers can take longer than the time-out on
    // a loaded machine, and the first ones, closed meanwhile, would make room for the last. Once all
    // are in and past it, the time-out closes the silent ones together, in one update.
    server().setSilentConnectionTimeoutMs (0);
    std::vector<std::unique_ptr<LoopbackTcpPeer>> crowd;
    std::atomic<bool> crowdConnected { false };
    std::thread crowdThread ([&]
    {
        for (int i = 0; i < 300; ++i)
            crowd.push_back (std::make_unique<LoopbackTcpPeer> (serverPort));

        crowdConnected = true;
    });
    runFor (60000, [&] { return crowdConnected.load(); });
    crowdThread.join();
    runFor (1500, [] { return false; });
    server().setSilentConnectionTimeoutMs (1500);

    EXPECT_TRUE (runFor (8000, [&]
    {
        return std::all_of (crowd.begin(), crowd.end(), [] (auto& peer) { return ! peer->connected || peer->isClosedByServer(); });
    }));
    EXPECT_LE (server().connections.size() + server().getNumPendingConnections(), server().getMaxConnections());
    EXPECT_TRUE (context.getText().contains ("Refused ")) << context.getText();
    EXPECT_TRUE (context.getText().contains ("it sent no message in time")) << context.getText();

    crowd.clear();
    runFor (1200, [] { return false; });
    // Gaps are only told by three announcements at least: a quick run is lengthened to see them.
    runFor (3000, [&] { return arrivals.size() >= 3; });

    const auto longestStallMs = machine.stop();

    // No announcement gap beyond 2 s, from the first to the end, and no announce held up by the
    // peers for a second or more (closing a crowd of silent ones, joining each one's thread, took
    // that on a loaded machine), but for the stalls of the machine itself.
    ASSERT_GE (arrivals.size(), 3u);
    double widestGap = 0.0;
    for (size_t i = 1; i < arrivals.size(); ++i)
        widestGap = juce::jmax (widestGap, arrivals[i] - arrivals[i - 1]);
    EXPECT_LE (widestGap, 2000.0 + longestStallMs);
    EXPECT_LE (longestAnnounceMs, 1000.0 + longestStallMs);

    // The server still takes a peer of the system.
    EXPECT_TRUE (server().running.getValue());
    EXPECT_TRUE (acceptsConnections (serverPort));
}

} // namespace
} // namespace palvo::enginetest
