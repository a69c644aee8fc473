// The road of universes from a network: the test plug-in's loopback universe device receives UDP
// datagrams on 127.0.0.1 on its own thread; a thousand of them before one frame leave as one event per
// channel, carrying the latest bytes, and datagrams of the wrong size are refused.

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Application/Program.h"

#include <map>
#include <thread>

namespace palvo::enginetest
{
namespace
{

/** Keeps the latest value of every channel event it receives, by (universe, channel), and counts them. */
class LoopbackUniverseTestView : public ControlDeviceView
{
public:
    void controlEventReceived (ControlEventMessage& message) override
    {
        ++numEvents;
        auto* identifier = dynamic_cast<UniverseComponentControllerIdentifier*> (message.controllerIdentifier.get());
        auto* value = dynamic_cast<zek::PositiveInteger8Bits*> (message.value.get());

        if (identifier == nullptr || value == nullptr)
            return;

        latest[{ identifier->universeComponent.universe.getValue(), identifier->universeComponent.channel.getValue() }] = value->getValue();
    }

    int numEvents = 0;
    std::map<std::pair<int, int>, int> latest;
};

class PalvoSDKLoopbackUniverseTest : public EngineModelTest
{
protected:
    PalvoSDKLoopbackUniverseTest()
    {
        program.addService (service);
        service.engineSpace.setRootObject (engine, true);
    }

    ~PalvoSDKLoopbackUniverseTest() override
    {
        service.engineSpace.clear();
        program.removeService (service);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            DynamicallyLinkedPluginLibrary::unloadPlugins (*topLevel);
    }

    /** Waits (5 s at most) until the device's pending status says text; whether it did. */
    static bool waitForPendingStatus (Device& device, const juce::String& text)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while (device.getPendingStatus().message.get() != text)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    zek::Program program { "Loopback Universe Tests" };
    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
};

TEST_F (PalvoSDKLoopbackUniverseTest, AThousandDatagramsInOneFrameLeaveAsOneEventPerChannelWithTheLatestBytes)
{
    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error)) << error;
    auto* cls = zek::findClass ("LoopbackUniverseDevice");
    ASSERT_NE (cls, nullptr);
    auto* device = dynamic_cast<UniverseControlDevice*> (cls->createObject());
    ASSERT_NE (device, nullptr);
    engine->devices.append (device, true);

    const auto port = findFreePort();
    auto* portVariable = dynamic_cast<zek::PositiveInteger*> (device->findVariable ("port"));
    ASSERT_NE (portVariable, nullptr);
    portVariable->setValue (port);
    device->openIfClosed();
    ASSERT_TRUE (device->isOpen()) << device->status.message.get();

    LoopbackUniverseTestView view;
    view.attach (*device);

    // Two universes, 500 datagrams each; the sender waits for the device now and then, so that the
    // socket's buffer never overflows.
    const int universes[] = { 3, 258 };
    std::map<std::pair<int, int>, int> expected;
    juce::DatagramSocket sender (false);
    juce::uint8 datagram[2 + 512];

    for (int i = 0; i < 1000; ++i)
    {
        const auto universe = universes[i % 2];
        datagram[0] = (juce::uint8) (universe & 0xff);
        datagram[1] = (juce::uint8) (universe >> 8);

        for (int c = 0; c < 512; ++c)
        {
            datagram[2 + c] = (juce::uint8) ((i * 7 + c) & 0xff);
            expected[{ universe, c }] = datagram[2 + c];
        }

        ASSERT_EQ (sender.write ("127.0.0.1", port, datagram, (int) sizeof (datagram)), (int) sizeof (datagram));

        if (i % 50 == 49)
            ASSERT_TRUE (waitForPendingStatus (*device, "Received " + juce::String (i + 1) + " datagrams, refused 0"))
                << device->getPendingStatus().message.get();
    }

    // Datagrams of the wrong size are outside input that the device refuses.
    juce::uint8 tooLong[600] = {};
    ASSERT_GT (sender.write ("127.0.0.1", port, tooLong, (int) sizeof (tooLong)), 0);
    ASSERT_GT (sender.write ("127.0.0.1", port, datagram, 2), 0);
    ASSERT_TRUE (waitForPendingStatus (*device, "Received 1000 datagrams, refused 2")) << device->getPendingStatus().message.get();

    EXPECT_EQ (view.numEvents, 0) << "nothing before the frame";
    EXPECT_EQ (device->getNumPendingEvents(), 2 * 512) << "merged as they came";

    FrameInformation frame;
    frame.time.setValue (juce::Time::getMillisecondCounterHiRes() / 1000.0);
    device->processFrame (frame);
    service.dispatchMessages (service.getExecutionContext());

    EXPECT_EQ (view.numEvents, 2 * 512);
    EXPECT_EQ (view.latest, expected);
    EXPECT_EQ (device->messageCountAndRate.count.getValue(), 1000) << "one message per datagram";
    EXPECT_EQ (device->status.message.get(), "Received 1000 datagrams, refused 2");

    // Closed, it stops listening: what comes later is not received.
    device->closeIfOpen();
    ASSERT_EQ (sender.write ("127.0.0.1", port, datagram, (int) sizeof (datagram)), (int) sizeof (datagram));
    EXPECT_EQ (device->getPendingStatus().message.get(), "Received 1000 datagrams, refused 2");
    EXPECT_EQ (device->getNumPendingEvents(), 0);
    view.detachFromAll();
}

} // namespace
} // namespace palvo::enginetest
