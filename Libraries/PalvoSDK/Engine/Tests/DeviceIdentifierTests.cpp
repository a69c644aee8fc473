/*
 * Checks how device identifiers print, compare and survive a round trip through State, how the
 * core device classes are declared, and how factories name, offer and make devices. The small
 * classes defined first are registered by the fixture, so the test bodies reach them by class name
 * through create, createAs and findClass. The factory test follows the whole path: a factory is
 * initialized, makes a device from its default identifier, then joins an Engine whose refresh
 * fills its identifier list.
 */
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Device/StandardVideoTimeBases.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** A clock with nothing of its own, a factory named after its class, and a single-device factory
    of such clocks (offered under the identifier text "House Clock"). */
class IdentifierTestClock : public ClockDevice {};

// Makes no device; it exists for its class name. Dropping the ending "DeviceFactory" and splitting
// the rest at its capitals gives the type name "Identifier Test Stage Lights" that the factory
// test expects.
class IdentifierTestStageLightsDeviceFactory : public DeviceFactory
{
public:
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override     { return nullptr; }
};

// The class name ends in "Factory" but not in "DeviceFactory", and the expected type name is then
// the empty text rather than a partial one.
class IdentifierTestUnnamedFactory : public DeviceFactory
{
public:
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override     { return nullptr; }
};

// Leaves naming, initializing and making devices to SingleDeviceFactory and adds a count of the
// enumerations, so a test can tell that a refresh ran once.
class IdentifierTestClockDeviceFactory : public SingleDeviceFactory
{
public:
    bool enumerate (Engine& engine, juce::OwnedArray<DeviceIdentifier>& list, juce::String& errorText) override
    {
        ++numRefreshes;
        return SingleDeviceFactory::enumerate (engine, list, errorText);
    }

    int numRefreshes = 0;
};

// The first text names the base class and has to agree with the C++ base of the described type.
// IdentifierTestClock adds no variables, so what a clock holds comes from its bases.
class IdentifierTestClockClass : public zek::CppClassOf<IdentifierTestClock, IdentifierTestClockClass>
{ public: IdentifierTestClockClass() : CppClassOf ({ "ClockDevice", false, {}, {} }) {} };
class IdentifierTestStageLightsDeviceFactoryClass : public zek::CppClassOf<IdentifierTestStageLightsDeviceFactory, IdentifierTestStageLightsDeviceFactoryClass>
{ public: IdentifierTestStageLightsDeviceFactoryClass() : CppClassOf ({ "DeviceFactory", false, {}, {} }) {} };
class IdentifierTestUnnamedFactoryClass : public zek::CppClassOf<IdentifierTestUnnamedFactory, IdentifierTestUnnamedFactoryClass>
{ public: IdentifierTestUnnamedFactoryClass() : CppClassOf ({ "DeviceFactory", false, {}, {} }) {} };
class IdentifierTestClockDeviceFactoryClass : public zek::CppClassOf<IdentifierTestClockDeviceFactory, IdentifierTestClockDeviceFactoryClass>
{
public:
    // The attributes give the class to make, by its registered name, and the identifier to offer.
    // The inner quotes belong to the text form of the identifier, which itself prints as House
    // Clock without them.
    IdentifierTestClockDeviceFactoryClass()
        : CppClassOf ({ "SingleDeviceFactory", false, { { "deviceClass", "IdentifierTestClock" }, { "deviceIdentifier", "\"House Clock\"" } }, {} }) {}
};

class PalvoSDKDeviceIdentifierTest : public EngineModelTest
{
protected:
    // As a member, the registration is in place before a test body starts and ends with the
    // fixture. These names are the ones used by create, findClass and the deviceClass attribute,
    // so renaming one means changing those too.
    ScopedTestClasses classes { "IdentifierTestClasses",
                                { zek::registerClass<IdentifierTestClockClass> ("IdentifierTestClock"),
                                  zek::registerClass<IdentifierTestStageLightsDeviceFactoryClass> ("IdentifierTestStageLightsDeviceFactory"),
                                  zek::registerClass<IdentifierTestUnnamedFactoryClass> ("IdentifierTestUnnamedFactory"),
                                  zek::registerClass<IdentifierTestClockDeviceFactoryClass> ("IdentifierTestClockDeviceFactory") } };
};

//==============================================================================
TEST_F (PalvoSDKDeviceIdentifierTest, OnlyAnEmptyHostWithPortOneIsThisMachineAndTheSelectorPrintsWhatItHolds)
{
    struct Case { const char* host; int port; bool local; const char* text; };
    // An empty host leaves the port to be printed alone. Rows two and three each change one half
    // of the local pair (empty host, port 1), and either change is enough to make the machine
    // remote.
    const Case cases[] =
    {
        { "",        1, true,  "1" },
        { "",        2, false, "2" },
        { "stage-a", 1, false, "stage-a:1" },
        { "stage-a", 5186, false, "stage-a:5186" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        RemoteMachineSelector machine;
        machine.hostName.set (c.host, zek::Notify::no);
        machine.port.setValue (c.port, zek::Notify::no);
        EXPECT_EQ (machine.isLocalMachine(), c.local);
        EXPECT_EQ (machine.toString(), c.text);
    }

    RemoteMachineSelector machine;
    EXPECT_TRUE (machine.isLocalMachine());
    machine.setMachine (zek::HostIdentifier ("10.0.0.7"), zek::NetworkPort (5186));
    EXPECT_EQ (machine.toString(), "10.0.0.7:5186");
    machine.setLocalMachine();
    EXPECT_TRUE (machine.isLocalMachine());

    // A bare text read into a selector is its host; the port stays.
    machine.port.setValue (6000, zek::Notify::no);
    zek::ToStringExecutionContext context;
    EXPECT_TRUE (zek::loadObjectFromState (machine, context, zek::State::readFromText (context, "\"render-2\"", "selector"), false));
    EXPECT_EQ (machine.toString(), "render-2:6000");
    // Written as variables, the State sets both halves, so the 6000 left from before gives way to
    // 1. With the host alone emptied, the machine would still be remote.
    EXPECT_TRUE (zek::loadObjectFromState (machine, context, zek::State::readFromText (context, "{hostName=\"\", port=1}", "selector"), false));
    EXPECT_TRUE (machine.isLocalMachine());
    EXPECT_EQ (context.getText(), "");

    // A remote identifier always names its machine; a selector drops it on this machine.
    RemoteDeviceIdentifier remote;
    remote.deviceName.set ("Pad", zek::Notify::no);
    EXPECT_EQ (remote.toString(), "1 - Pad");
    EXPECT_EQ (remote.getName(), "1 - Pad");
    DeviceSelector selector;
    selector.deviceName.set ("Pad", zek::Notify::no);
    EXPECT_EQ (selector.toString(), "Pad");
    selector.machine.hostName.set ("stage-a", zek::Notify::no);
    EXPECT_EQ (selector.toString(), "stage-a:1 - Pad");
}

TEST_F (PalvoSDKDeviceIdentifierTest, IdentifiersPrintWhatTheyDesignateAndCompareByClassAndEveryValue)
{
    const PositiveIntegerDeviceIdentifier numbered ("Test", 3);
    EXPECT_EQ (numbered.toString(), "id 3");
    EXPECT_EQ (numbered.getName(), "id 3");

    const NetworkAddressDeviceIdentifier reached ("Test", zek::NetworkAddress ("10.0.0.7", 7000));
    EXPECT_EQ (reached.toString(), "10.0.0.7:7000");
    EXPECT_EQ (reached.value.port.getValue(), 7000);

    const StringDeviceIdentifier pad ("Test Control", "Pad");
    EXPECT_TRUE (pad.equalsSameClass (StringDeviceIdentifier ("Test Control", "Pad")));
    EXPECT_FALSE (pad.equalsSameClass (StringDeviceIdentifier ("Other Control", "Pad")));
    EXPECT_FALSE (pad.equalsSameClass (StringDeviceIdentifier ("Test Control", "Knob")));

    RemoteDeviceIdentifier remote;
    remote.factory.set ("Test Control", zek::Notify::no);
    remote.deviceName.set ("Pad", zek::Notify::no);
    // The remote identifier has the same factory and the same name as pad, so the class is what
    // sets them apart, and the answer must be the same from either side.
    EXPECT_FALSE (pad.equalsSameClass (remote));
    EXPECT_FALSE (remote.equalsSameClass (pad));

    // Through their classes and back from their States, with the values they held.
    for (auto* original : std::initializer_list<const DeviceIdentifier*> { &numbered, &reached, &pad })
    {
        SCOPED_TRACE (original->toString());
        const auto state = zek::Object::exportState (*original, false, true);
        // The copy starts as a default instance found by class name, so the values compared below
        // have to come from the State. A class that failed to store its factory or its value would
        // fail the comparison.
        auto made = create (original->getClassName());
        ASSERT_NE (made, nullptr);
        zek::ToStringExecutionContext context;
        EXPECT_TRUE (zek::loadObjectFromState (*made, context, state, false));
        EXPECT_TRUE (made->equalsSameClass (*original));
        EXPECT_EQ (made->toString(), original->toString());
    }
}

TEST_F (PalvoSDKDeviceIdentifierTest, ABoardAndChannelPrintsTheBoardFromOneItsModelAndItsChannelAsCounted)
{
    auto made = createAs<BoardAndChannelDeviceIdentifier> ("BoardAndChannelDeviceIdentifier");
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (made->channelOneBased.getValue());
    EXPECT_EQ (made->toString(), "Board 1 - channel 1");

    struct Case { int board; int channel; const char* model; bool oneBased; const char* text; };
    // The board is stored from zero and printed plus one. The channel is raised by one just when
    // channelOneBased is true: a stored 2 prints as 3 with it and as 2 without. An empty model
    // name drops its colon as well.
    const Case cases[] =
    {
        { 0, 2, "M",       true,  "Board 1: M - channel 3" },
        { 0, 2, "M",       false, "Board 1: M - channel 2" },
        { 3, 0, "",        true,  "Board 4 - channel 1" },
        { 1, 7, "Quad 4K", false, "Board 2: Quad 4K - channel 7" },
    };

    for (auto& c : cases)
    {
        BoardAndChannelDeviceIdentifier identifier;
        identifier.board.setValue (c.board, zek::Notify::no);
        identifier.channel.setValue (c.channel, zek::Notify::no);
        identifier.modelName.set (c.model, zek::Notify::no);
        identifier.channelOneBased.setValue (c.oneBased, zek::Notify::no);
        EXPECT_EQ (identifier.toString(), c.text);
    }
}

TEST_F (PalvoSDKDeviceIdentifierTest, FrameRatesPrintByTheirExactFractionAndTimeBasesCopyAnyRational)
{
    struct Case { int p; int q; const char* text; };
    // The fraction is matched as written, not reduced: 25/1 gets its named text, while 50/2, the
    // same rate, falls back to two decimals. 24000/1001 is about 23.976, shown as 23.98 with its
    // name. Being whole is not enough for a short text, as 15/1 prints 15.00 fps.
    const Case cases[] =
    {
        { 25, 1, "25 fps (PAL/SECAM)" }, { 50, 2, "25.00 fps" }, { 48000, 1, "48000 Hz" }, { 1000, 1, "1000.00 fps" },
        { 24000, 1001, "23.98 fps (Film NTSC)" }, { 60, 1, "60 fps" }, { 15, 1, "15.00 fps" }, { 1024, 2, "512.00 fps" },
    };

    for (auto& c : cases)
        EXPECT_EQ (frameRateText (VideoTimeBase (c.p, c.q)), c.text) << c.p << "/" << c.q;

    // Copying must keep 50 and 2 as they are, since reducing them to 25/1 would change the text
    // that frameRateText gives. The copy is a VideoTimeBase by class, although its source is a
    // plain Rational.
    const zek::Rational plain (50, 2);
    VideoTimeBase copied (plain);
    EXPECT_EQ (copied.p.getValue(), 50);
    EXPECT_EQ (copied.q.getValue(), 2);
    EXPECT_EQ (copied.getClass(), zek::findClass ("VideoTimeBase"));
    EXPECT_EQ (VideoTimeBase().toString(), "0/1");
}

//==============================================================================
TEST_F (PalvoSDKDeviceIdentifierTest, TheCoreDeviceClassesDeclareExactlyTheirVariables)
{
    using zek::declarationstest::ExpectedClass;
    // Each row gives the class name, its base, whether it is abstract, and its variables with
    // their types. Inherited variables come first: ClockDevice repeats the four of Device before
    // time, playing and timeBase, so a variable added to Device has to be added to both rows.
    const ExpectedClass table[] =
    {
        { "NetworkAddressDeviceIdentifier", "DeviceIdentifier", false, { { "factory", "String" }, { "value", "NetworkAddress" } } },
        { "PositiveIntegerDeviceIdentifier", "DeviceIdentifier", false, { { "factory", "String" }, { "value", "PositiveInteger" } } },
        { "BoardAndChannelDeviceIdentifier", "DeviceIdentifier", false,
          { { "factory", "String" }, { "board", "PositiveInteger" }, { "channel", "PositiveInteger" }, { "modelName", "String" },
            { "channelOneBased", "Boolean" } } },
        { "Device", "Object", true,
          { { "identifier", "OwnedPointer(DeviceIdentifier)" }, { "initialized", "Boolean" }, { "status", "SuccessStatus" }, { "mute", "Boolean" } } },
        { "SingleDeviceFactory", "DeviceFactory", true,
          { { "identifiers", "OwnedVector(DeviceIdentifier)" }, { "defaultIdentifier", "OwnedPointer(DeviceIdentifier)" } } },
        { "DeviceServer", "Object", true, {} },
        { "ClockDevice", "Device", true,
          { { "identifier", "OwnedPointer(DeviceIdentifier)" }, { "initialized", "Boolean" }, { "status", "SuccessStatus" }, { "mute", "Boolean" },
            { "time", "Seconds" }, { "playing", "Boolean" }, { "timeBase", "VideoTimeBase" } } },
        { "SaveStateToFileRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" }, { "state", "State" }, { "file", "NativeFile" }, { "temporaryFolder", "NativeDirectory" } } },
        { "RefreshDeviceEnumerationMessage", "Message", false, {} },
        { "GraphicsWindowChoice", "ConfigurableString", false, {} },
    };

    for (auto& expected : table)
        zek::declarationstest::expectDeclaration (expected);

    // Only the concrete ones make instances.
    EXPECT_NE (create ("RefreshDeviceEnumerationMessage"), nullptr);
    EXPECT_NE (create ("SaveStateToFileRemoteCall"), nullptr);
    EXPECT_EQ (create ("SingleDeviceFactory"), nullptr);
    EXPECT_EQ (create ("ClockDevice"), nullptr);

    // What a device keeps of its own is read-only: editors cannot change it.
    auto* device = zek::findClass ("Device");
    for (auto* name : { "identifier", "initialized", "status" })
        EXPECT_TRUE (device->getVariableDeclaration (name)->isReadOnly()) << name;
    EXPECT_FALSE (device->getVariableDeclaration ("mute")->isReadOnly());

    auto* single = zek::findClass ("SingleDeviceFactory");
    // The attribute is found on SingleDeviceFactory itself. The test factory does not set it and
    // still answers with the same class in the factory test, so subclasses inherit it.
    EXPECT_EQ (single->getClassAttribute ("deviceIdentifierClass", nullptr), zek::findClass ("StringDeviceIdentifier"));
}

TEST_F (PalvoSDKDeviceIdentifierTest, AClockMadeByItsClassStartsStillAtZeroAtTwentyFiveFrames)
{
    auto clock = createAs<IdentifierTestClock> ("IdentifierTestClock");
    ASSERT_NE (clock, nullptr);
    // A bare VideoTimeBase is 0/1, so the 25/1 is a starting value of the clock, not of the type.
    EXPECT_EQ (clock->timeBase.p.getValue(), 25);
    EXPECT_EQ (clock->timeBase.q.getValue(), 1);
    EXPECT_FALSE (clock->playing.getValue());
    EXPECT_EQ (clock->time.getValue(), 0.0);
    EXPECT_FALSE (clock->status.isEditable());
    EXPECT_FALSE (clock->timeBase.isEditable());
    EXPECT_TRUE (clock->mute.isEditable());
}

TEST_F (PalvoSDKDeviceIdentifierTest, AFactoryIsNamedAfterItsClassAndASingleDeviceFactoryOffersAndMakesItsOneDevice)
{
    auto lights = createAs<DeviceFactory> ("IdentifierTestStageLightsDeviceFactory");
    ASSERT_NE (lights, nullptr);
    EXPECT_EQ (lights->getDeviceTypeName(), "Identifier Test Stage Lights");
    EXPECT_EQ (lights->getName(), "Identifier Test Stage Lights");
    EXPECT_TRUE (lights->isNamed ("Identifier Test Stage Lights"));
    EXPECT_EQ (createAs<DeviceFactory> ("IdentifierTestUnnamedFactory")->getDeviceTypeName(), "");

    Engine engine;
    auto factory = createAs<IdentifierTestClockDeviceFactory> ("IdentifierTestClockDeviceFactory");
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getDeviceTypeName(), "Identifier Test Clock");
    EXPECT_EQ (factory->getClassAttributeClass ("deviceIdentifierClass"), zek::findClass ("StringDeviceIdentifier"));
    EXPECT_TRUE (factory->enumeratesDevices());
    EXPECT_FALSE (lights->enumeratesDevices());

    // Initializing makes the one identifier the default; the list waits for an enumeration.
    juce::String message;
    ASSERT_TRUE (factory->initialize (engine, message)) << message;
    EXPECT_EQ (factory->identifiers.getNumElements(), 0);
    // Borrowed: the factory keeps owning the identifier, and the pointer is compared below with
    // the one the device holds.
    const auto* offered = factory->defaultIdentifier.get();
    ASSERT_NE (offered, nullptr);
    EXPECT_EQ (offered->factory.get(), "Identifier Test Clock");
    EXPECT_EQ (offered->toString(), "House Clock");

    // createDevice hands over a raw pointer that the caller owns. The new device has no parent and
    // is not open, so attaching and opening it are left to the caller.
    std::unique_ptr<Device> clock (factory->createDevice (*offered, nullptr));
    ASSERT_NE (clock, nullptr);
    EXPECT_EQ (clock->getClass(), zek::findClass ("IdentifierTestClock"));
    EXPECT_EQ (clock->getParent(), nullptr);
    EXPECT_FALSE (clock->isOpen());
    ASSERT_NE (clock->identifier.get(), nullptr);
    // The device has its own copy: a different object with equal class and values.
    EXPECT_NE (clock->identifier.get(), offered);
    EXPECT_TRUE (clock->identifier.get()->equalsSameClass (*offered));

    // An identifier of another class makes nothing, though the device class exists.
    EXPECT_EQ (factory->createDevice (NetworkAddressDeviceIdentifier(), nullptr), nullptr);

    // A refresh asks the factories that enumerate, and only them.
    auto* held = factory.release();
    engine.deviceFactories.append (held, false);
    engine.deviceFactories.append (lights.release(), false);
    RefreshDeviceEnumerationMessage::refreshEnumerations (engine);
    ASSERT_EQ (held->identifiers.getNumElements(), 1);
    EXPECT_TRUE (held->identifiers.getTypedElement (0)->equalsSameClass (*held->defaultIdentifier.get()));
    // Exactly one, so neither initializing the factory nor making the device had enumerated before
    // the refresh.
    EXPECT_EQ (held->numRefreshes, 1);
}

} // namespace
} // namespace palvo::enginetest
