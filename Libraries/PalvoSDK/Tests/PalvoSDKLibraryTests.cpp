/*
 * Checks the SDK's class registrations and the behaviour of its frame rate and server announcement
 * types. The fixture builds the process-wide object model for each test and takes it down
 * afterwards, so tests look classes up by name in shared state and must not keep objects past
 * their end. The first two tests look at the registry itself, before and after the SDK is removed.
 * The others work on values: how a rate prints, how an announcement gets its name, and what comes
 * back after saving and loading.
 */
#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

/** The object model with the graphics library and the SDK's, added as a program adds them. */
class PalvoSDKLibraryTest : public ::testing::Test
{
protected:
    PalvoSDKLibraryTest()
    {
        // The graphics library goes in before the SDK, and the destructor takes them out in the
        // reverse order.
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
    }

    ~PalvoSDKLibraryTest() override
    {
        // Asking without creating keeps the teardown from building a new top-level library just to
        // empty it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects are reset while both libraries are still registered, so their
            // classes still exist at that point.
            topLevel->resetDefaultObjects();
            // A test may already have removed the SDK, as RemovingTheSDKLeavesNoneOfItsClasses
            // does, so this name may no longer be there.
            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

TEST_F (PalvoSDKLibraryTest, ModuleLibrariesHoldTheirClassesWithTheirBasesAndVariablesInOrder)
{
    auto* engine = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Engine");
    auto* tool = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Tool");
    // Both pointers are dereferenced below, so a missing module has to end the test here.
    ASSERT_NE (engine, nullptr);
    ASSERT_NE (tool, nullptr);
    // After the silent audio factory, the channel totals and the frame information.
    EXPECT_EQ (engine->getClassAt (3), zek::findClass ("PalvoServerDeviceInformation"));
    EXPECT_EQ (engine->getClassAt (4), zek::findClass ("PalvoServerInformation"));
    const char* toolClasses[] = { "Bank", "NoiseFunction", "ProcessedNoiseFunction",
                                  "Parameter", "ParameterValueVector", "ParametersState", "ParameterBank",
                                  "LinkModifier", "LinkSource", "DeviceLinkSource", "LinkTarget", "DeviceLinkTarget", "Link", "LinkBank",
                                  "SharedElement", "ElementToSharedElement", "DocumentToReferenceElement",
                                  "FramePerSecond", "CountAndRate" };
    // The count is asserted first because the loop indexes the library by position. It also
    // catches a class added at the end, which the loop alone would not see.
    ASSERT_EQ (tool->getNumClasses(), (int) std::size (toolClasses));

    // Position counts as well as presence: a class registered in the middle shifts those after it,
    // and each shifted row then fails under its own name.
    for (int i = 0; i < (int) std::size (toolClasses); ++i)
        EXPECT_EQ (tool->getClassAt (i), zek::findClass (toolClasses[i])) << toolClasses[i];

    // Each row gives a class's name, its base, whether it is abstract, and its variables as name
    // and type pairs in declaration order.
    const ExpectedClass table[] =
    {
        { "FramePerSecond", "PositiveReal", false, {} },
        { "CountAndRate", "Object", false, { { "count", "PositiveInteger" }, { "rate", "FramePerSecond" }, { "variance", "Real" } } },
        // Named as a base only: a program made by class name would become the process's program.
        { "PalvoProgram", "Program", true,
          { { "startTime", "Time" }, { "softwareVersion", "SoftwareVersion" }, { "renderingService", "OwnedPointer(RenderingService)" } } },
        { "PalvoServerDeviceInformation", "NameableObject", false,
          { { "name", "String" }, { "deviceClass", "ClassObject" }, { "visibleInFullNetwork", "Boolean" } } },
        { "PalvoServerInformation", "NetworkServerInformation", false,
          { { "address", "NetworkAddress" }, { "hostName", "HostIdentifier" }, { "softwareVersion", "SoftwareVersion" },
            { "preciseTimeSinceStartup", "Seconds" }, { "session", "ObjectWeakPointer" }, { "sessionFriendlyName", "String" },
            { "masterServer", "Boolean" }, { "currentProjectPath", "String" }, { "gpuRamUsage", "BoundedMemorySize" },
            { "sharedRamUsage", "BoundedMemorySize" }, { "gpuRate", "FramePerSecond" },
            { "devices", "OwnedVector(PalvoServerDeviceInformation)" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // The link classes, with the variables they add to their bases.
    const ExpectedClass links[] =
    {
        { "LinkModifier", "Element", true, {} },
        { "LinkSource", "Element", true, { { "modifiers", "OwnedVector(LinkModifier)" } } },
        { "DeviceLinkSource", "LinkSource", true, {} },
        { "LinkTarget", "Element", true, { { "modifiers", "OwnedVector(LinkModifier)" } } },
        { "DeviceLinkTarget", "LinkTarget", true, {} },
        { "Link", "Element", false, { { "source", "OwnedPointer(LinkSource)" }, { "targets", "OwnedVector(LinkTarget)" } } },
        { "LinkBank", "Bank", false, { { "links", "OwnedVector(Link)" } } },
    };

    // These rows list only what a class adds to its base, so the inherited variables are skipped
    // by hand. LinkBank, for example, has one row entry, links, whatever Bank itself declares.
    for (auto& row : links)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        // Inherited variables come first in the numbering, so a class's own begin at this index:
        // the source of Link is at first + 0 and its targets at first + 1.
        const auto first = cls->getNumInheritedVariables();
        ASSERT_EQ (cls->getNumVariables() - first, (int) row.variables.size());

        for (int i = 0; i < (int) row.variables.size(); ++i)
        {
            auto* declaration = cls->getVariableDeclarationAt (first + i);
            EXPECT_EQ (declaration->getName(), juce::String (row.variables[(size_t) i].first));
            EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText(), juce::String (row.variables[(size_t) i].second));
        }

        // The caller owns what createObject returns, hence the unique_ptr. An abstract class gives
        // null, so a null result has to match the abstract flag of the row.
        std::unique_ptr<zek::Object> made (cls->createObject());
        EXPECT_EQ (made == nullptr, row.abstract);
    }

    // Links stay out of presets; their sources and lists show in the parameters' section.
    for (auto* name : { "LinkSource", "LinkTarget", "Link" })
        EXPECT_FALSE (zek::findClass (name)->getBooleanAttribute (nullptr, "canHavePresets", true)) << name;

    auto* link = zek::findClass ("Link");
    auto* linkBank = zek::findClass ("LinkBank");
    // The fallback is false here, the opposite of the expected value, so an undeclared attribute
    // fails the check instead of passing by default.
    EXPECT_TRUE (link->getBooleanAttribute (link->getVariableDeclaration ("source"), "parametersSection", false));
    EXPECT_TRUE (linkBank->getBooleanAttribute (linkBank->getVariableDeclaration ("links"), "parametersSection", false));
    // The name a class reports can differ from the one it is found by: LinkBank is looked up as
    // such but calls itself Links.
    EXPECT_EQ (linkBank->getName(), "Links");

    EXPECT_EQ (zek::findClass ("PalvoProgram")->createObject(), nullptr);
    // The refused creation must also leave no program registered for the process.
    EXPECT_FALSE (zek::Program::hasInstance());

    // The memory figures are shown in gigabytes; a rate in frames per second.
    auto* rate = zek::findClass ("FramePerSecond");
    EXPECT_EQ (rate->getStringAttribute (nullptr, "unit", {}), "fps");
    auto* information = zek::findClass ("PalvoServerInformation");
    for (auto* name : { "gpuRamUsage", "sharedRamUsage" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (information->getStringAttribute (information->getVariableDeclaration (name), "unit", {}), "Gb");
    }
}

TEST_F (PalvoSDKLibraryTest, RemovingTheSDKLeavesNoneOfItsClasses)
{
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto* name : { "FramePerSecond", "CountAndRate", "PalvoServerInformation", "PalvoServerDeviceInformation", "PalvoProgram" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The class's own static accessor has to be cleared too, not just its entry in the registry.
    EXPECT_EQ (PalvoServerInformationClass::getInstance(), nullptr);
}

TEST_F (PalvoSDKLibraryTest, FramesPerSecondPrintAsFrameDurationAndRoundedRate)
{
    // The text is 1000 / fps in milliseconds with two decimals, then the rate rounded to a whole
    // number: 29.97 gives 33.366..., printed as 33.37, and 30. A rate of 0 prints a duration of
    // 0.00 instead of dividing by zero.
    struct Case { double fps; const char* text; };
    const Case cases[] =
    {
        { 50.0,  "20.00 ms / 50" },
        { 0.0,   "0.00 ms / 0" },
        { 29.97, "33.37 ms / 30" },
        { 59.94, "16.68 ms / 60" },
        { 1000.0, "1.00 ms / 1000" },
    };

    for (auto& c : cases)
        EXPECT_EQ (FramePerSecond (c.fps).toString(), c.text) << c.fps;

    // A rate is never negative.
    EXPECT_EQ (FramePerSecond (-3.0).getValue(), 0.0);
}

TEST_F (PalvoSDKLibraryTest, AnnouncementsAreNamedAfterTheirHostAndAnUnusualPort)
{
    // The host name is used when there is one, otherwise the address's host. The port is appended
    // only when it differs from defaultServerPort, so 1664 shows and the default does not.
    struct Case { const char* hostName; const char* addressHost; int port; const char* name; };
    const Case cases[] =
    {
        { "alpha", "127.0.0.2", PalvoServerInformation::defaultServerPort, "alpha" },
        { "alpha", "127.0.0.2", 1664,                                      "alpha:1664" },
        { "",      "127.0.0.2", PalvoServerInformation::defaultServerPort, "127.0.0.2" },
        { "",      "127.0.0.2", 1,                                         "127.0.0.2:1" },
    };

    for (auto& c : cases)
    {
        PalvoServerInformation information;
        information.hostName.set (c.hostName);
        information.address.host.set (c.addressHost);
        information.address.port.setValue (c.port);
        EXPECT_EQ (information.getName(), c.name) << c.hostName << " " << c.addressHost << " " << c.port;
    }
}

TEST_F (PalvoSDKLibraryTest, AnAnnouncementWithItsFiguresAndDevicesComesBackThroughTextAndBinary)
{
    auto source = std::unique_ptr<zek::Object> (zek::findClass ("PalvoServerInformation")->createObject());
    auto& information = dynamic_cast<PalvoServerInformation&> (*source);
    information.hostName.set ("alpha");
    information.address.host.set ("127.0.0.2");
    information.address.port.setValue (1993);
    information.sessionFriendlyName.set ("Show");
    information.masterServer.setValue (true);
    information.currentProjectPath.set ("/shows/main.project");
    // The cast comes before the shift because 8 << 30 does not fit a 32-bit int. Each bound is set
    // before its value, so 3 << 30 is already within 8 << 30 when it arrives.
    information.gpuRamUsage.setBound ((juce::uint64) 8 << 30);
    information.gpuRamUsage.setValue ((juce::uint64) 3 << 30);
    information.sharedRamUsage.setBound ((juce::uint64) 16 << 30);
    information.sharedRamUsage.setValue ((juce::uint64) 1 << 30);
    information.gpuRate.setValue (59.94);

    // The test never deletes the device: devices is declared as an OwnedVector, which holds it
    // from the append on.
    auto* device = new PalvoServerDeviceInformation();
    device->name.set ("Output 1");
    device->deviceClass.setClass (zek::findClass ("NameableObject"), zek::Notify::no);
    device->visibleInFullNetwork.setValue (true);
    information.devices.append (device, false);

    // The lambda supplies new, empty announcements, made through the class as the source was, to
    // load the saved state into.
    zek::test::expectRoundTrips (information, []
    {
        return std::unique_ptr<zek::Object> (zek::findClass ("PalvoServerInformation")->createObject());
    });

    // A rate is also round-tripped on its own, outside the announcement that holds one as gpuRate.
    auto rate = std::unique_ptr<zek::Object> (zek::findClass ("FramePerSecond")->createObject());
    dynamic_cast<FramePerSecond&> (*rate).setValue (29.97);
    zek::test::expectRoundTrips (*rate, [] { return std::unique_ptr<zek::Object> (zek::findClass ("FramePerSecond")->createObject()); });
}

TEST_F (PalvoSDKLibraryTest, ANegativeRateReadFromTheWireBecomesZero)
{
    zek::ExecutionContext context;
    PalvoServerInformation information;
    auto state = zek::State::readFromText (context, "{hostName = \"alpha\", gpuRate = -3.0}", "test");
    ASSERT_TRUE (state);
    zek::loadObjectFromState (information, context, state, false);

    // The host name shows that the state really was loaded; a gpuRate of zero alone could also
    // mean that nothing was read.
    EXPECT_EQ (information.hostName.get(), "alpha");
    EXPECT_EQ (information.gpuRate.getValue(), 0.0);
}

} // namespace
} // namespace palvo
