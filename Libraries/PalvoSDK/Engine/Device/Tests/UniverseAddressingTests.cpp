// Universe addressing: the texts of universes and channels in each numbering, the parse of typed
// universes (saturating runaway numbers), the channel arithmetic of a component selector, older States
// with a separate network or a flat identifier, the universe devices' sending switch, merging and
// selector.

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Standard/VectorBuffer.h"

namespace palvo::enginetest
{
namespace
{

/** A universe interface that sends nothing; the tests push its events themselves. */
class UniverseAddressingTestDevice : public UniverseControlDevice
{
public:
    bool sendUniverse (juce::uint16, const juce::uint8*, int) override     { return false; }
    void refreshUniverses() override {}
};

/** A stand-in for the proxy of another machine's control device. */
class UniverseAddressingTestRemoteDevice : public ControlDevice {};

// Gets its name, UniverseAddressingTestDevice, only where the fixture registers it. The class
// named in its description is what lets a universe device selector accept it.
class UniverseAddressingTestDeviceClass : public zek::CppClassOf<UniverseAddressingTestDevice, UniverseAddressingTestDeviceClass>
{ public: UniverseAddressingTestDeviceClass() : CppClassOf ({ "UniverseControlDevice", false, {}, {} }) {} };
// The fixture does not register this one. The last test does, under the name RemoteControlDevice
// and for part of its body only, so that it can compare the selector before and after.
class UniverseAddressingTestRemoteDeviceClass
    : public zek::CppClassOf<UniverseAddressingTestRemoteDevice, UniverseAddressingTestRemoteDeviceClass>
{ public: UniverseAddressingTestRemoteDeviceClass() : CppClassOf ({ "ControlDevice", false, {}, {} }) {} };

/** The object State text describes, of its own class, or null. */
std::unique_ptr<zek::Object> universeAddressingLoad (const juce::String& text, juce::StringArray* warnings = nullptr)
{
    // One context serves both the parser and the importer, so the text handed back as warnings
    // holds the messages of both steps.
    zek::ToStringExecutionContext context;
    auto state = zek::StateTextParser (context, text, "test").parseDocument();

    // Text that does not parse returns here, before the warnings are copied: the caller's list
    // then stays as it was.
    if (state == nullptr)
        return {};

    // As a loader does: the class a State names is brought up to date for older names.
    auto* cls = state->getClassWithLegacyNames();
    // A State whose class is not found gives a null object. The import is then skipped, but the
    // warnings are still handed over.
    std::unique_ptr<zek::Object> object (cls != nullptr ? cls->createObject (nullptr) : nullptr);

    if (object != nullptr)
    {
        zek::ObjectImporter importer (context, state, false);
        importer.importObject (*object);
    }

    if (warnings != nullptr)
        warnings->addLines (context.getText());

    return object;
}

class PalvoSDKUniverseAddressingTest : public EngineModelTest
{
protected:
    // Registration lasts as long as the fixture object, and each test gets its own, so the name
    // can be used in createAs and findClass throughout every test body here.
    const ScopedTestClasses classes { "UniverseAddressingTestClasses",
        { zek::registerClass<UniverseAddressingTestDeviceClass> ("UniverseAddressingTestDevice") } };
};

//==============================================================================
TEST_F (PalvoSDKUniverseAddressingTest, AUniverseIsPrintedInTheNumberingOfItsEngine)
{
    // Art-Net texts count from 1 and split the index by 256: 258 is 1 * 256 + 2, so network 2,
    // universe 3. The network is left out while it would be 1, as 255 shows. The sACN column is
    // the bare index, and the last column differs from it only at 0, which prints as nothing.
    const struct { int value; const char* artNet; const char* sAcn; const char* none; } cases[] =
    {
        { 0,     "1",                   "0",     "" },
        { 1,     "2",                   "1",     "1" },
        { 255,   "256",                 "255",   "255" },
        { 256,   "[Network 2] 1",       "256",   "256" },
        { 258,   "[Network 2] 3",       "258",   "258" },
        { 65535, "[Network 256] 256",   "65535", "65535" },
    };

    auto engine = std::make_unique<Engine>();
    UniverseSelector selector;
    // The selector finds its numbering through its parent. The selectors built without one in this
    // test fall back to Art-Net.
    selector.setParent (engine.get());
    // Held by reference, so that setting it in the loop changes what the selectors below the
    // engine print and read.
    auto& unit = engine->configuration.general.currentUniverseUnit;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        selector.setValue (c.value);
        EXPECT_EQ (UniverseSelector (c.value).toString(), c.artNet) << "without an engine: Art-Net";

        const std::pair<int, const char*> numberings[] = { { UniverseSelector::artNet, c.artNet },
                                                           { UniverseSelector::sAcn, c.sAcn },
                                                           { UniverseSelector::none, c.none } };

        for (auto& [numbering, text] : numberings)
        {
            unit.setValue (numbering);
            EXPECT_EQ (selector.toString(), text) << numbering;
            // The static form is given the numbering and needs no engine; both ways must produce
            // the same text.
            EXPECT_EQ (UniverseSelector::toText (c.value, numbering), text);

            // What a universe prints, it reads back, except the empty text of "none", which reads 0 too.
            juce::String message;
            UniverseSelector parsed;
            // The parent has to be set before parsing: "2" is index 1 in Art-Net but 2 in sACN.
            parsed.setParent (engine.get());
            EXPECT_TRUE (parsed.parseText (text, message));
            EXPECT_EQ (parsed.getValue(), c.value) << text;
        }
    }

    // State keeps the index whatever the numbering.
    unit.setValue (UniverseSelector::artNet);
    // Under Art-Net this value prints as "[Network 2] 3", yet the State that equals it holds the
    // plain number 258.
    selector.setValue (258);
    auto loaded = universeAddressingLoad ("'UniverseSelector 258");
    ASSERT_NE (loaded, nullptr);
    EXPECT_TRUE (loaded->equals (selector));
}

TEST_F (PalvoSDKUniverseAddressingTest, TypedUniversesAreReadByTheirLeadingIntegersAndKeptIn16Bits)
{
    // In Art-Net each number read is lowered by one, but not below 0, so "0", "1" and the empty
    // text all give 0. A network adds 256 for each step: "[Network 2] 3" is 1 * 256 + 2 = 258. The
    // result then keeps its low 16 bits, which turns 70000 into 4464 and -1 into 65535. With both
    // numbers saturated, each is 0x7ffffffe after lowering, and the sum ends in 0xfdfe.
    const struct { const char* text; int numbering; int expected; } cases[] =
    {
        { "1",                      UniverseSelector::artNet, 0 },
        { "0",                      UniverseSelector::artNet, 0 },
        { "",                       UniverseSelector::artNet, 0 },
        { "17",                     UniverseSelector::artNet, 16 },
        { "12 and more",            UniverseSelector::artNet, 11 },
        { "[Network 1] 1",          UniverseSelector::artNet, 0 },
        { "[Network 2] 3",          UniverseSelector::artNet, 258 },
        { "[Network 2]",            UniverseSelector::artNet, 256 },        // no universe: 0
        { "[Network 0] 0",          UniverseSelector::artNet, 0 },
        { "[Network 257] 1",        UniverseSelector::artNet, 0 },          // 65536 wraps
        { "[Network 256] 256",      UniverseSelector::artNet, 65535 },
        { "70000",                  UniverseSelector::sAcn,   70000 - 65536 },
        { "-1",                     UniverseSelector::sAcn,   65535 },
        { "[Network 2] 3",          UniverseSelector::sAcn,   0 },          // no leading integer
        { "42",                     UniverseSelector::none,   42 },
        // Runaway digit strings stop at 2^31 - 1 (0x7fffffff) instead of overflowing.
        { "99999999999999999999999", UniverseSelector::sAcn,  0xffff },
        { "99999999999999999999999", UniverseSelector::artNet, 0xfffe },
        { "[Network 99999999999999999999] 99999999999999999999", UniverseSelector::artNet,
          (int) (((juce::int64) 0x7ffffffe * 256 + 0x7ffffffe) & 0xffff) },
        { "-99999999999999999999999", UniverseSelector::sAcn, 0 },          // -2^31 in 16 bits
        { "4294967297",             UniverseSelector::sAcn,   0xffff },     // 2^32 + 1 does not wrap to 1
    };

    for (auto& c : cases)
    {
        // The numbering belongs in the trace because the same text occurs in several rows with
        // different results, such as "[Network 2] 3".
        SCOPED_TRACE (juce::String (c.text) + " in " + juce::String (c.numbering));
        EXPECT_EQ ((int) UniverseSelector::parseText (c.text, c.numbering), c.expected);
    }

    // The number interface a text editor uses reads the same way, and never fails.
    UniverseSelector selector;
    juce::String message;
    // Without a parent the text is read as Art-Net: network 3 counts as 2 and universe 10 as 9,
    // which makes 521.
    EXPECT_TRUE (selector.parseText ("[Network 3] 10", message));
    EXPECT_EQ (selector.getValue(), 2 * 256 + 9);
    EXPECT_TRUE (message.isEmpty());
}

TEST_F (PalvoSDKUniverseAddressingTest, AChannelPrintsAfterItsUniverseInThreeDigitsAndMovesAcrossUniverses)
{
    // Channels print from 0 in every numbering; only the universe part changes. Where the universe
    // has no text, as index 0 under "none", the dot is dropped as well, leaving "005".
    const struct { int channel; int universe; int numbering; const char* text; } texts[] =
    {
        { 5,   0, UniverseSelector::artNet, "1.005" },
        { 0,   1, UniverseSelector::artNet, "2.000" },
        { 42,  1, UniverseSelector::artNet, "2.042" },
        { 100, 1, UniverseSelector::artNet, "2.100" },
        { 511, 256, UniverseSelector::artNet, "[Network 2] 1.511" },
        { 5,   0, UniverseSelector::none,   "005" },
        { 5,   3, UniverseSelector::sAcn,   "3.005" },
    };

    auto engine = std::make_unique<Engine>();

    for (auto& t : texts)
    {
        SCOPED_TRACE (t.text);
        engine->configuration.general.currentUniverseUnit.setValue (t.numbering);
        // The channel comes first and the universe second, the reverse of the printed order.
        UniverseComponentControllerIdentifier identifier (t.channel, (juce::uint16) t.universe);
        // The parent is set on the identifier alone. The universe nested in its component must
        // still reach the engine's numbering, or the sACN and "none" rows would print as Art-Net.
        identifier.setParent (engine.get());
        EXPECT_EQ (identifier.universeComponent.toString(), t.text);
        EXPECT_EQ (identifier.toString(), t.text);

        UniverseControllerIdentifier whole ((juce::uint16) t.universe);
        whole.setParent (engine.get());
        EXPECT_EQ (whole.toString(), UniverseSelector::toText (t.universe, t.numbering));
    }

    UniverseComponentSelector selector (500, 7);
    EXPECT_EQ (selector.getAbsoluteChannel(), 7 * 512 + 500);
    // From channel 500 there are 12 left, 500 to 511. A block of 12 ends exactly with the
    // universe, and one of 13 would run into the next.
    EXPECT_TRUE (selector.fitsChannels (12));
    EXPECT_FALSE (selector.fitsChannels (13));

    // 7 * 512 + 500 + 20 = 4104, which is 8 * 512 + 8.
    selector.advanceChannels (20);
    EXPECT_EQ (selector.universe.getValue(), 8);
    EXPECT_EQ (selector.channel.getValue(), 8);
    // Back over the border: 4104 - 9 = 4095, which is 7 * 512 + 511.
    selector.advanceChannels (-9);
    EXPECT_EQ (selector.universe.getValue(), 7);
    EXPECT_EQ (selector.channel.getValue(), 511);

    selector.setAbsoluteChannel (65536 * 512 + 3);     // past the last universe: kept in 16 bits
    EXPECT_EQ (selector.universe.getValue(), 0);
    EXPECT_EQ (selector.channel.getValue(), 3);

    // The last universe is followed by universe 0. The channel is still 3 here, so the check for 0
    // also shows that it is reset.
    selector.universe.setValue (65535);
    selector.moveToNextUniverse();
    EXPECT_EQ (selector.universe.getValue(), 0);
    EXPECT_EQ (selector.channel.getValue(), 0);
    // A channel other than 0 is needed again, to show the reset on an ordinary step that does not
    // wrap.
    selector.channel.setValue (9);
    selector.moveToNextUniverse();
    EXPECT_EQ (selector.universe.getValue(), 1);
    EXPECT_EQ (selector.channel.getValue(), 0);
}

TEST_F (PalvoSDKUniverseAddressingTest, OlderStatesAddTheirNetworkAndFlatIdentifiersLoadIntoTheirComponent)
{
    // An older network adds 256 universes for each unit: 1 * 256 + 2 = 258, and subnet 3 with
    // universe 1 gives 769. Where both subNet and network occur, the later one counts, so the
    // second row gives 258 and not 514. A missing channel loads as 0. The channel -1 marks rows
    // for whole universes, where no channel is compared.
    const struct { const char* state; const char* className; int universe; int channel; } cases[] =
    {
        { "'UniverseComponentSelector {network = 1, universe = 2, channel = 3}", "UniverseComponentSelector", 258, 3 },
        { "'UniverseComponentSelector {subNet = 2, network = 1, universe = 2}", "UniverseComponentSelector", 258, 0 },
        { "'UniverseComponentSelector {network = 0, universe = 2}", "UniverseComponentSelector", 2, 0 },
        { "'UniverseComponentSelector {network = 256, universe = 2}", "UniverseComponentSelector", 2, 0 },   // 16 bits
        { "'UniverseControllerIdentifier {subnet = 3, universe = 1}", "UniverseControllerIdentifier", 769, -1 },
        { "'UniverseControllerIdentifier {universe = 1}", "UniverseControllerIdentifier", 1, -1 },
        // The older flat identifier, under each of its names.
        { "'UniverseComponentControllerIdentifier {network = 1, universe = 2, channel = 3}",
          "UniverseComponentControllerIdentifier", 258, 3 },
        { "'DmxControllerIdentifier {network = 1, universe = 2, channel = 3}", "UniverseComponentControllerIdentifier", 258, 3 },
        { "'ArtNetControllerIdentifier {universe = 4, channel = 10}", "UniverseComponentControllerIdentifier", 4, 10 },
        { "'UniverseComponentControllerIdentifier {universeComponent = {universe = 5, channel = 6}}",
          "UniverseComponentControllerIdentifier", 5, 6 },
    };

    // Has to run before the loop, since the rows with older class names are resolved through what
    // it fills in.
    zek::fillLegacyClassNames();     // as a program does when it starts

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        juce::StringArray warnings;
        auto loaded = universeAddressingLoad (c.state, &warnings);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->getClassName(), c.className);
        // Loading an older State must be silent: the network variables count as known even though
        // today's classes have no such members.
        EXPECT_TRUE (warnings.joinIntoString ("").trim().isEmpty()) << warnings.joinIntoString ("\n");

        const UniverseComponentSelector* component = dynamic_cast<UniverseComponentSelector*> (loaded.get());

        // Points into the loaded object, which stays alive to the end of the loop body, so one
        // pair of checks serves both the bare selector and the identifier that contains one.
        if (auto* identifier = dynamic_cast<UniverseComponentControllerIdentifier*> (loaded.get()))
            component = &identifier->universeComponent;

        // An identifier of a whole universe has no channel to compare, so its row ends here.
        if (auto* whole = dynamic_cast<UniverseControllerIdentifier*> (loaded.get()))
        {
            EXPECT_EQ (whole->universe.getValue(), c.universe);
            continue;
        }

        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->universe.getValue(), c.universe);
        EXPECT_EQ (component->channel.getValue(), c.channel);
    }

    // The older device and selector names are today's classes.
    zek::ExecutionContext context;
    const std::pair<const char*, const char*> renamed[] = { { "'DmxControlDevice {mute = true}", "UniverseControlDevice" },
                                                            { "'DmxControlDeviceSelector {}", "UniverseControlDeviceSelector" } };

    for (auto& [text, current] : renamed)
    {
        auto state = zek::StateTextParser (context, text, "test").parseDocument();
        ASSERT_NE (state, nullptr);
        // Only the class lookup is checked here; no object is created from these States.
        EXPECT_EQ (state->getClassWithLegacyNames(), zek::findClass (current)) << text;
    }

    auto selector = universeAddressingLoad ("'DmxControlDeviceSelector {}");
    EXPECT_NE (dynamic_cast<UniverseControlDeviceSelector*> (selector.get()), nullptr);
}

TEST_F (PalvoSDKUniverseAddressingTest, IdentifiersNameTheirValueClassesAndEqualOnesShareAKey)
{
    UniverseControllerIdentifier whole (3);
    UniverseComponentControllerIdentifier channel (7, 3);
    // These are the kinds of value an event for each identifier carries: a buffer for a whole
    // universe, one 8-bit number for a single channel.
    EXPECT_EQ (whole.getValueClass(), zek::findClass ("UInt8Buffer"));
    EXPECT_EQ (channel.getValueClass(), zek::findClass ("PositiveInteger8Bits"));

    juce::uint64 a = 0, b = 0;
    ASSERT_TRUE (channel.getMergeKey (a));
    // The two constructors, from separate numbers and from a selector, must lead to the same key,
    // as pending events are merged by identifier.
    ASSERT_TRUE (UniverseComponentControllerIdentifier (UniverseComponentSelector (7, 3)).getMergeKey (b));
    EXPECT_EQ (a, b);
    ASSERT_TRUE (UniverseComponentControllerIdentifier (3, 7).getMergeKey (b));
    EXPECT_NE (a, b) << "channel and universe are not interchangeable";
    ASSERT_TRUE (UniverseControllerIdentifier (4).getMergeKey (b));
    // Until here a held the channel's key. It is replaced so that the last check compares universe
    // 3 with universe 4.
    ASSERT_TRUE (whole.getMergeKey (a));
    EXPECT_NE (a, b);
}

//==============================================================================
TEST_F (PalvoSDKUniverseAddressingTest, AUniverseDeviceSendsOnlyOpenUnmutedAndWithActiveOutputs)
{
    // Without engine configuration: open and unmuted is enough.
    auto alone = createAs<UniverseAddressingTestDevice> ("UniverseAddressingTestDevice");
    ASSERT_NE (alone, nullptr);
    EXPECT_FALSE (alone->isSendingEnabled()) << "closed";
    alone->openIfClosed();
    EXPECT_TRUE (alone->isSendingEnabled());
    alone->mute.setValue (true);
    EXPECT_FALSE (alone->isSendingEnabled());
    EXPECT_EQ (alone->getNumPorts(), 1);
    EXPECT_EQ (alone->getPortsDescription(), nullptr);

    // In an engine, its general output status decides.
    auto engine = std::make_unique<Engine>();
    // The list takes over the device, so the unique_ptr lets go of it. The raw pointer is kept for
    // the checks and is good only while the engine lives.
    auto* device = createAs<UniverseAddressingTestDevice> ("UniverseAddressingTestDevice").release();
    engine->devices.append (device, true);
    device->openIfClosed();

    const std::pair<int, bool> statuses[] = { { EngineOutputStatus::disabled, false },
                                              { EngineOutputStatus::standby, false },
                                              { EngineOutputStatus::active, true } };

    for (auto& [status, sending] : statuses)
    {
        // Changed without notification, so the check passes only if isSendingEnabled reads the
        // status when it is called and does not wait to be told of a change.
        engine->configuration.general.outputStatus.setValue (status, zek::Notify::no);
        EXPECT_EQ (device->isSendingEnabled(), sending) << status;
    }
}

TEST_F (PalvoSDKUniverseAddressingTest, AUniverseDeviceMergesTheValuesOfAChannelWithinAFrame)
{
    zek::Program program { "Universe Addressing Tests" };
    RenderingService service { "rendering", { true, {} } };
    program.addService (service);
    const zek::Service::ScopedCurrent onRendering { &service };
    auto* engine = new Engine();
    // The engine becomes the root of the service's space, which is cleared at the end of the test
    // before the service is removed.
    service.engineSpace.setRootObject (engine, true);

    auto* device = createAs<UniverseAddressingTestDevice> ("UniverseAddressingTestDevice").release();
    ASSERT_NE (device, nullptr);
    engine->devices.append (device, true);
    device->openIfClosed();

    // Three values for channel 4 of universe 1 share a merge key and leave one pending event. With
    // the two other addresses below, five pushes make three events.
    for (int value : { 10, 20, 30 })
        device->pushEvent (UniverseComponentControllerIdentifier (4, 1), zek::PositiveInteger8Bits (value));

    device->pushEvent (UniverseComponentControllerIdentifier (5, 1), zek::PositiveInteger8Bits (99));
    device->pushEvent (UniverseComponentControllerIdentifier (4, 2), zek::PositiveInteger8Bits (77));
    EXPECT_EQ (device->getNumPendingEvents(), 3);

    FrameInformation frame;
    device->processFrame (frame);
    EXPECT_EQ (service.getNumQueuedMessages(), 3);
    // Universe index 2 prints as 3 in Art-Net numbering, while channel 4 stays 4. The text is that
    // of the last event pushed.
    EXPECT_EQ (device->lastReceivedMessage.get(), "3.004 = 77");
    EXPECT_EQ (device->messageCountAndRate.count.getValue(), 5) << "every push counts, merged or not";
    // Empties the queue, so that the count after the second frame covers that frame alone.
    service.dispatchMessages (service.getExecutionContext());

    // What arrives for a universe pushes one event per channel, 512 at most, as one message.
    std::vector<juce::uint8> bytes (600, 9);
    device->pushUniverse (2, bytes.data(), (int) bytes.size());
    EXPECT_EQ (device->getNumPendingEvents(), 512);
    // Null data or a length of 0 adds no event and does not count as a message. The push of 3
    // bytes after them brings the pending events from 512 to 515.
    device->pushUniverse (2, nullptr, 10);
    device->pushUniverse (5, bytes.data(), 0);
    device->pushUniverse (5, bytes.data(), 3);
    EXPECT_EQ (device->getNumPendingEvents(), 515);
    device->processFrame (frame);
    EXPECT_EQ (service.getNumQueuedMessages(), 515);
    EXPECT_EQ (device->lastReceivedMessage.get(), "6.002 = 9");
    // Five single events before, plus one for each of the two universes that carried data, however
    // many channels they had.
    EXPECT_EQ (device->messageCountAndRate.count.getValue(), 7);
    // The end keeps an order: queued messages are dispatched while the device still exists, then
    // the engine is cleared, then the service leaves the program. The device pointer must not be
    // used after the clear.
    service.dispatchMessages (service.getExecutionContext());
    service.engineSpace.clear();
    program.removeService (service);
}

TEST_F (PalvoSDKUniverseAddressingTest, AUniverseSelectorTakesUniverseDevicesAndRemoteProxiesOnly)
{
    UniverseControlDeviceSelector selector;
    EXPECT_TRUE (selector.acceptsDeviceClass (zek::findClass ("UniverseControlDevice")));
    EXPECT_TRUE (selector.acceptsDeviceClass (zek::findClass ("UniverseAddressingTestDevice")));
    EXPECT_FALSE (selector.acceptsDeviceClass (zek::findClass ("MidiFilesControlDevice")));
    // The common base class is not enough, or every control device would be accepted.
    EXPECT_FALSE (selector.acceptsDeviceClass (zek::findClass ("ControlDevice")));
    EXPECT_FALSE (selector.acceptsDeviceClass (nullptr));
    EXPECT_FALSE (selector.acceptsDeviceClass (zek::findClass ("UniverseAddressingTestRemoteDevice")));

    MidiFilesControlDevice midi;
    EXPECT_FALSE (selector.acceptsDevice (midi));

    // A plug-in that brings the remote proxy class makes its devices acceptable too.
    const ScopedTestClasses remote { "UniverseAddressingRemoteClasses",
        { zek::registerClass<UniverseAddressingTestRemoteDeviceClass> ("RemoteControlDevice") } };
    EXPECT_TRUE (selector.acceptsDeviceClass (zek::findClass ("RemoteControlDevice")));
    // The newly registered class must not open the selector to unrelated devices.
    EXPECT_FALSE (selector.acceptsDeviceClass (zek::findClass ("MidiFilesControlDevice")));
}

} // namespace
} // namespace palvo::enginetest
