/*
 * Tests the Linux back-end against a DRM folder tree built in a temporary directory and against an
 * X server with RandR. The fixture copies card and connector folders, links them as sysfs does and
 * hands the DRM root to the back-end, whose initialize() turns them into cards and outputs. Where
 * the root is missing, the back-end lists the X server's monitors instead, and with neither it
 * reports no cards and no failure. Passing a display that no server answers keeps the X side out
 * of the tests that are about DRM alone.
 */
#include <juce_core/juce_core.h>

#if JUCE_LINUX

#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Pedid/Tests/RandrTestSession.h"
#include "Pedid/native/LinuxConcreteGraphicsEnvironment.h"

#include <gtest/gtest.h>

namespace pedid
{
namespace
{

/** A display that no server answers: the X side of the back-end finds nothing. */
const juce::String unreachableDisplay (":9876");

/** A DRM root in a temporary folder, built from the fixture files: card0 (0x1002:0x73BF, driver
    amdgpu, at PCI slot 0000:03:00.0, with memory attributes) and its connectors DP-1 (connected, with
    an EDID of two extension blocks) and HDMI-A-1 (disconnected, empty EDID). The links that sysfs
    has (card0/device, device/driver) are made here, and so is the noise of a real DRM folder. */
class PedidLinuxBackEnd : public testing::Test
{
protected:
    // The order matters: a folder has to exist before a link is made inside it. An ASSERT_ that
    // fails returns from this method, and GoogleTest then skips the test body.
    void SetUp() override
    {
        // The random part keeps test processes that run at the same time out of each other's
        // trees.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("PedidLinuxBackEnd_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        const auto data = juce::File (ZEK_SOURCE_ROOT).getChildFile ("Libraries/Pedid/Tests/data/drm");
        ASSERT_TRUE (data.isDirectory()) << data.getFullPathName();

        pciDevice = root.getChildFile ("devices/pci0000:00/0000:03:00.0");
        const auto driver = root.getChildFile ("bus/pci/drivers/amdgpu");
        drm = root.getChildFile ("class/drm");
        ASSERT_TRUE (data.getChildFile ("card0/device").copyDirectoryTo (pciDevice));
        ASSERT_TRUE (driver.createDirectory());
        // In JUCE the receiver is the target and the argument is the new link, so this makes the
        // PCI device's "driver" point to the amdgpu folder. The link card0/device below works the
        // same way.
        ASSERT_TRUE (driver.createSymbolicLink (pciDevice.getChildFile ("driver"), false));
        ASSERT_TRUE (drm.getChildFile ("card0").createDirectory());
        ASSERT_TRUE (pciDevice.createSymbolicLink (drm.getChildFile ("card0/device"), false));

        for (auto connector : { "card0-DP-1", "card0-HDMI-A-1" })
            ASSERT_TRUE (data.getChildFile (connector).copyDirectoryTo (drm.getChildFile (connector)));

        ASSERT_TRUE (drm.getChildFile ("renderD128").createDirectory());
        ASSERT_TRUE (drm.getChildFile ("version").replaceWithText ("drm 1.1.0 20060810\n"));
        // Near misses: "cardX-DP-1" is shaped like a connector but has no card number, and "card"
        // has no number at all. The tests' card counts hold only if both are passed over.
        ASSERT_TRUE (drm.getChildFile ("cardX-DP-1").createDirectory());
        ASSERT_TRUE (drm.getChildFile ("card").createDirectory());
    }

    void TearDown() override
    {
        // GoogleTest calls this even when an assertion stopped SetUp(), so a half-built tree is
        // removed as well.
        root.deleteRecursively();
    }

    /** A card folder without a PCI device, with connectors of the given statuses (no EDID). */
    void addBareCard (const juce::String& card, std::initializer_list<std::pair<const char*, const char*>> connectors)
    {
        // A failing ASSERT_ leaves this helper but not the test that called it. The macro returns
        // without a value, so the helper has to be void.
        ASSERT_TRUE (drm.getChildFile (card).createDirectory());

        for (auto& [name, status] : connectors)
        {
            const auto folder = drm.getChildFile (card + "-" + name);
            ASSERT_TRUE (folder.createDirectory());

            // A null status makes a connector folder without a status file, which is a different
            // case from a file that says something other than "connected".
            if (status != nullptr)
            {
                ASSERT_TRUE (folder.getChildFile ("status").replaceWithText (status));
            }
        }
    }

    juce::File root, drm, pciDevice;
};

// The names keep the order of the outputs, so comparing the result with a list checks the order
// too. Pointers aren't tested because the index stays below the count.
std::vector<juce::String> outputNamesOf (GraphicsCard& card)
{
    std::vector<juce::String> names;

    for (size_t i = 0; i < card.getNumberOfOutputs(); ++i)
        names.push_back (card.getOutput (i)->getName());

    return names;
}

TEST_F (PedidLinuxBackEnd, TheFixtureCardHasOnePluggedOutputNamedByItsEdidAndOneUnplugged)
{
    LinuxConcreteGraphicsEnvironment environment (drm, unreachableDisplay);
    juce::String error ("untouched");
    // The error starts with a marker text, so the next line can prove that success leaves it
    // alone. The factory differs: it empties the error.
    ASSERT_TRUE (environment.initialize (error));
    EXPECT_EQ (error, "untouched");
    ASSERT_EQ (environment.getNumberOfGraphicsCards(), 1u);
    EXPECT_EQ (environment.getGraphicsCard (1), nullptr);

    auto& card = *environment.getGraphicsCard (0);
    EXPECT_EQ (card.getName(), "AMD 73BF (amdgpu)");
    EXPECT_EQ (card.getOsIdentifier(), "0000:03:00.0");
    EXPECT_EQ (card.getOsIndex(), 0);
    // The first output takes its name from the EDID. The second has an empty EDID and falls back
    // to the connector's name, without the "card0-" in front.
    EXPECT_EQ (outputNamesOf (card), (std::vector<juce::String> { "Stage Left", "HDMI-A-1" }));
    EXPECT_EQ (card.getOutput (2), nullptr);

    auto& plugged = *card.getOutput (0);
    EXPECT_EQ (plugged.getIndex(), 0);
    EXPECT_TRUE (plugged.isPlugged());
    EXPECT_TRUE (card.hasActiveOutput());

    // The kernel hands the base block and both extensions; the record keeps the first 256 bytes.
    const auto fileBytes = juce::File (ZEK_SOURCE_ROOT).getChildFile ("Libraries/Pedid/Tests/data/drm/card0-DP-1/edid");
    juce::MemoryBlock expectedBytes;
    ASSERT_TRUE (fileBytes.loadFileAsData (expectedBytes));
    // Three blocks of 128 bytes. Without this check a shorter fixture file could go unnoticed, and
    // the cut to 256 bytes below would prove nothing.
    ASSERT_EQ (expectedBytes.getSize(), 384u);
    Edid edid;
    ASSERT_TRUE (plugged.getEdid (edid));
    EXPECT_EQ (edid.getSize(), 256u);
    EXPECT_EQ (edid, Edid (expectedBytes.getData(), 256));
    Edid defaultEdid;
    ASSERT_TRUE (plugged.getDefaultEdid (defaultEdid));
    EXPECT_EQ (defaultEdid, edid);

    // What the EDID tells: the preferred timing and the range limits.
    EXPECT_EQ (plugged.getNativeResolution(), (Resolution { 1920, 1080 }));
    EXPECT_FLOAT_EQ (plugged.getNativeRefreshRate(), 60.0f);
    EXPECT_EQ (plugged.getMaximumPixelClock(), 17000);
    std::vector<DisplayMode> modes;
    ASSERT_TRUE (plugged.getSupportedModes (modes));
    // Searched for and not compared as a whole list, since the EDID may give other modes as well.
    EXPECT_NE (std::find (modes.begin(), modes.end(), DisplayMode { 1920, 1080, 60.0f }), modes.end());
    std::vector<Resolution> atSixty;
    ASSERT_TRUE (plugged.getResolutionsAtRefreshRate (60.0f, atSixty));
    EXPECT_NE (std::find (atSixty.begin(), atSixty.end(), Resolution { 1920, 1080 }), atSixty.end());
    std::set<float> rates;
    ASSERT_TRUE (plugged.getSupportedRefreshRates (rates));
    EXPECT_EQ (rates.count (60.0f), 1u);

    // No RandR output of that name: no place on the desktop, and the back-end only reads.
    EXPECT_EQ (plugged.getPosition(), (Position { 0, 0 }));
    // Being plugged and having a mode are separate: the status file makes the output plugged,
    // while its size comes from RandR and stays 0 by 0 here.
    EXPECT_EQ (plugged.getResolution(), (Resolution { 0, 0 }));
    juce::String setError;
    EXPECT_FALSE (plugged.setPosition (10, 10, setError));
    EXPECT_EQ (setError, "not supported");

    auto& unplugged = *card.getOutput (1);
    EXPECT_EQ (unplugged.getIndex(), 1);
    EXPECT_FALSE (unplugged.isPlugged());
    Edid none;
    EXPECT_FALSE (unplugged.getEdid (none));
    EXPECT_TRUE (none.isEmpty());
    // The vector still holds the first output's modes, so only the answer is checked.
    EXPECT_FALSE (unplugged.getSupportedModes (modes));
    EXPECT_EQ (unplugged.getNativeRefreshRate(), 0.0f);

    // After this the environment lists no cards, so the references taken above must not be used
    // any more.
    EXPECT_TRUE (environment.shutdown());
    EXPECT_EQ (environment.getNumberOfGraphicsCards(), 0u);
}

TEST_F (PedidLinuxBackEnd, MemoryTotalsAreReadOnceAndMemoryInUseAtEachCall)
{
    LinuxConcreteGraphicsEnvironment environment (drm, unreachableDisplay);
    juce::String error;
    ASSERT_TRUE (environment.initialize (error));
    auto& card = *environment.getGraphicsCard (0);

    // Four figures from four places: the two totals, then the memory in use, where the flag
    // chooses between the card's own memory (false) and shared system memory (true).
    EXPECT_EQ (card.getDedicatedMemory(), 12868124672u);
    EXPECT_EQ (card.getSharedSystemMemory(), 16777216000u);
    EXPECT_EQ (card.getUsedMemory (false), 1073741824u);
    EXPECT_EQ (card.getUsedMemory (true), 52428800u);

    // The files change after initialize(). The new 2147483648 must show at the next call and text
    // that is no number must read as 0, while the new total of 1 must not show, because the total
    // was read before.
    ASSERT_TRUE (pciDevice.getChildFile ("mem_info_vram_used").replaceWithText ("2147483648\n"));
    ASSERT_TRUE (pciDevice.getChildFile ("mem_info_gtt_used").replaceWithText ("not a number\n"));
    ASSERT_TRUE (pciDevice.getChildFile ("mem_info_vram_total").replaceWithText ("1\n"));
    EXPECT_EQ (card.getUsedMemory (false), 2147483648u);
    EXPECT_EQ (card.getUsedMemory (true), 0u);
    EXPECT_EQ (card.getDedicatedMemory(), 12868124672u);
}

TEST_F (PedidLinuxBackEnd, CardsComeInTheOrderOfTheirNumbersEachWithItsOwnConnectors)
{
    // Made before card1, so the order of creation differs from the order expected. Its name also
    // begins with "card1", so matching connectors by a bare prefix would hand eDP-1 to card1 too.
    addBareCard ("card10", { { "eDP-1", "connected\n" } });
    // As text, Virtual-10 would sort before Virtual-2, so the expected order needs the numbers
    // compared as numbers. An unknown status and a missing status file both mean unplugged, and
    // "connected" counts with or without a line end.
    addBareCard ("card1", { { "Virtual-1", "unknown\n" }, { "Virtual-2", nullptr }, { "Virtual-10", "connected" } });

    LinuxConcreteGraphicsEnvironment environment (drm, unreachableDisplay);
    juce::String error;
    ASSERT_TRUE (environment.initialize (error));
    ASSERT_EQ (environment.getNumberOfGraphicsCards(), 3u);

    struct Expected { const char* name; int osIndex; std::vector<juce::String> outputs; std::vector<bool> plugged; };
    // The OS index is the number in the folder's name and not the place in the list: card10 is
    // third but has index 10. Cards without a PCI device are named after their folder.
    const Expected expected[] = {
        { "AMD 73BF (amdgpu)", 0, { "Stage Left", "HDMI-A-1" }, { true, false } },
        { "card1", 1, { "Virtual-1", "Virtual-2", "Virtual-10" }, { false, false, true } },
        { "card10", 10, { "eDP-1" }, { true } },
    };

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].name);
        auto& card = *environment.getGraphicsCard (i);
        EXPECT_EQ (card.getName(), expected[i].name);
        EXPECT_EQ (card.getOsIndex(), expected[i].osIndex);
        EXPECT_EQ (outputNamesOf (card), expected[i].outputs);

        for (size_t j = 0; j < card.getNumberOfOutputs(); ++j)
            EXPECT_EQ (card.getOutput (j)->isPlugged(), expected[i].plugged[j]) << j;
    }

    // A card without a PCI device has no identifier and tells no memory.
    auto& bare = *environment.getGraphicsCard (1);
    EXPECT_EQ (bare.getOsIdentifier(), "");
    EXPECT_EQ (bare.getDedicatedMemory(), 0u);
    EXPECT_EQ (bare.getUsedMemory (false), 0u);

    // Initialising again reads everything anew, without doubling anything.
    ASSERT_TRUE (environment.initialize (error));
    EXPECT_EQ (environment.getNumberOfGraphicsCards(), 3u);
    EXPECT_EQ (environment.getGraphicsCard (0)->getNumberOfOutputs(), 2u);
}

TEST (PedidLinuxCardName, NamesTheVendorTheDeviceAndTheDriver)
{
    struct Case { int64_t vendor, device; const char* driver; const char* name; };
    // Three vendors have names and others show their number. Numbers are upper-case hexadecimal
    // padded to four digits, so 0x7 becomes 0007. An empty driver drops the parentheses, and -1
    // for both numbers leaves the driver alone.
    const Case cases[] = {
        { 0x1002, 0x73bf, "amdgpu", "AMD 73BF (amdgpu)" },
        { 0x10de, 0x2204, "nvidia", "NVIDIA 2204 (nvidia)" },
        { 0x8086, 0x9bc5, "i915", "Intel 9BC5 (i915)" },
        { 0x1af4, 0x1050, "virtio-pci", "1AF4 1050 (virtio-pci)" },
        { 0x1a03, 0x7, "ast", "1A03 0007 (ast)" },
        { 0x1002, 0x73bf, "", "AMD 73BF" },
        { -1, -1, "vc4", "(vc4)" },
    };

    for (auto& c : cases)
        EXPECT_EQ (LinuxConcreteGraphicsEnvironment::makeCardName (c.vendor, c.device, c.driver), c.name);
}

TEST_F (PedidLinuxBackEnd, AConnectorNamedLikeARandrOutputTakesItsPlaceAndMode)
{
    // The virtual server's only output is "screen".
    addBareCard ("card1", { { "screen", "connected\n" } });

    test::RandrTestSession session;
    ASSERT_TRUE (session.isOpen()) << "the tests run under their own X server";
    // The display argument is left out, so the back-end asks the X server the tests run under.
    LinuxConcreteGraphicsEnvironment environment (drm);
    juce::String error;
    ASSERT_TRUE (environment.initialize (error));
    ASSERT_EQ (environment.getNumberOfGraphicsCards(), 2u);

    // Two sources meet in this output: DRM supplies the card, the name and the plugged state, and
    // the RandR output of the same name supplies place, size, depth and orientation.
    auto& output = *environment.getGraphicsCard (1)->getOutput (0);
    EXPECT_EQ (output.getName(), "screen");
    EXPECT_EQ (output.getResolution(), (Resolution { 1920, 1080 }));
    EXPECT_EQ (output.getPosition(), (Position { 0, 0 }));
    EXPECT_EQ (output.getColorDepth(), 24);
    EXPECT_EQ (output.getOrientation(), 0);

    // Names that differ stay unplaced.
    EXPECT_EQ (environment.getGraphicsCard (0)->getOutput (0)->getResolution(), (Resolution { 0, 0 }));
}

TEST (PedidLinuxXScreen, WithoutDrmCardsTheXScreenListsTheRandrMonitorsInTheServersOrder)
{
    const auto noDrm = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PedidNoDrmHere");
    // A precondition of the test: if the folder existed, the back-end might find cards in it and
    // not turn to the X server.
    ASSERT_FALSE (noDrm.exists());

    // Declared before the environment and therefore destroyed after it, so the session is open for
    // as long as the environment lives.
    test::RandrTestSession session;
    ASSERT_TRUE (session.isOpen()) << "the tests run under their own X server";
    LinuxConcreteGraphicsEnvironment environment (noDrm);
    juce::String error;
    ASSERT_TRUE (environment.initialize (error));
    ASSERT_EQ (environment.getNumberOfGraphicsCards(), 1u) << "the tests run under their own X server";

    auto* card = environment.getGraphicsCard (0);
    EXPECT_EQ (card->getName(), "X screen 0");
    EXPECT_EQ (card->getOsIndex(), 0);
    ASSERT_EQ (card->getNumberOfOutputs(), 1u);
    auto& screen = *card->getOutput (0);
    EXPECT_EQ (screen.getName(), "screen");
    EXPECT_TRUE (screen.isPlugged());
    EXPECT_EQ (screen.getPosition(), (Position { 0, 0 }));
    EXPECT_EQ (screen.getResolution(), (Resolution { 1920, 1080 }));

    // A monitor set by hand comes before those the server makes for its outputs, whatever its place.
    ASSERT_TRUE (session.setMonitor ("RIGHT", 960, 0, 960, 1080));
    ASSERT_TRUE (environment.initialize (error));

    ASSERT_EQ (environment.getNumberOfGraphicsCards(), 1u);
    // Asked for again and not kept from before, because initialize() has just read everything
    // anew.
    card = environment.getGraphicsCard (0);
    ASSERT_EQ (outputNamesOf (*card), (std::vector<juce::String> { "RIGHT", "screen" }));
    EXPECT_EQ (card->getOutput (0)->getIndex(), 0);
    EXPECT_EQ (card->getOutput (0)->getPosition(), (Position { 960, 0 }));
    EXPECT_EQ (card->getOutput (0)->getResolution(), (Resolution { 960, 1080 }));
    EXPECT_EQ (card->getOutput (1)->getIndex(), 1);
    EXPECT_EQ (card->getOutput (1)->getPosition(), (Position { 0, 0 }));

    Position position;
    Resolution resolution;
    // "First" goes by the order of the list and not by the place on the desktop: RIGHT at 960,0 is
    // the answer although "screen" begins further left, at 0,0.
    ASSERT_TRUE (card->getFirstActiveOutputArea (position, resolution));
    EXPECT_EQ (position, (Position { 960, 0 }));
}

TEST (PedidLinuxXScreen, WithoutDrmCardsOrServerThereIsNoCardAndNoFailure)
{
    LinuxConcreteGraphicsEnvironment environment (juce::File ("/nonexistent/pedid/drm"), unreachableDisplay);
    juce::String error ("untouched");
    // Finding nothing is a valid result: the answer is true, the error keeps its marker text and
    // the list is empty.
    EXPECT_TRUE (environment.initialize (error));
    EXPECT_EQ (error, "untouched");
    EXPECT_EQ (environment.getNumberOfGraphicsCards(), 0u);
    EXPECT_EQ (environment.getGraphicsCard (0), nullptr);
}

TEST (PedidLinuxXScreen, ArrangingOutputsOfThisReadOnlyBackEndFailsAtTheCommit)
{
    test::RandrTestSession session;
    ASSERT_TRUE (session.isOpen()) << "the tests run under their own X server";
    GraphicsEnvironment holder;
    // The environment is set by hand and not by the factory, so the test has to call initialize()
    // itself. The missing DRM folder makes the X screen the only card.
    holder.environment = std::make_unique<LinuxConcreteGraphicsEnvironment> (juce::File ("/nonexistent/pedid/drm"));
    juce::String error;
    ASSERT_TRUE (holder.environment->initialize (error));
    ASSERT_EQ (holder.getNumberOfGraphicsCards(), 1u);

    // Read from the outputs, the wish changes nothing before the arrangement; the one output moves
    // nowhere, but the arrangement searched (sorted) differs from the one standing, so it is committed.
    std::vector<OutputConfiguration> configurations { OutputConfiguration::read (0, 0, *holder.getGraphicsCard (0)->getOutput (0)) };
    // Keeps what the holder prints out of the test report; each capture has to be ended before
    // another can start.
    testing::internal::CaptureStdout();
    EXPECT_FALSE (holder.applyOutputConfigurations (configurations, error, 1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ (error, "not supported");
    // Still 0 and not the 1 that was asked for: after the failed commit the arrangement read from
    // the outputs remains the current one.
    EXPECT_EQ (holder.currentArrangement.sortBounds, 0);
    EXPECT_TRUE (holder.release());
}

TEST (PedidLinuxFactory, WithoutVendorLibrariesTheFactoryKeepsTheLinuxBackEndAndEmptiesTheError)
{
    test::RandrTestSession session;

    // The flag must make no difference on Linux, so both values run through the same checks, each
    // with a fresh holder.
    for (bool forceWin32 : { false, true })
    {
        SCOPED_TRACE (forceWin32);
        GraphicsEnvironment holder;
        juce::String error ("from an earlier attempt");
        ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, forceWin32));
        // The text from an earlier attempt must be gone, or a caller could take it for a failure
        // of this call.
        EXPECT_EQ (error, "");
        // The cast gives null for any other back-end, and also if the holder was left without one.
        EXPECT_NE (dynamic_cast<LinuxConcreteGraphicsEnvironment*> (holder.environment.get()), nullptr);
        EXPECT_TRUE (holder.release());
    }
}

} // namespace
} // namespace pedid

#endif
