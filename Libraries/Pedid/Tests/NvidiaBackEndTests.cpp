/*
 * Runs the NVIDIA back-end against an in-process fake driver, with a fake platform back-end
 * supplying the operating system's adapters. The fixture owns both fakes and swaps the factory's
 * makers for the length of a test. A test fills the fake driver with GPUs, displays, paths and
 * failure codes, initializes an environment that reads them, and compares the resulting cards and
 * outputs. Setup has to come before initialization, though loads and used memory are asked for
 * again at each call and follow later changes. On teardown the fixture checks the version stamps
 * the driver received and that no vendor maker ran.
 */
#include "Pedid/Tests/NvidiaFakeDriver.h"

#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Pedid/NvidiaConcreteGraphicsEnvironment.h"
#include "Pedid/NvidiaDeviceOutput.h"
#include "Pedid/NvidiaGraphicsCard.h"

#include <gtest/gtest.h>

#include <thread>

namespace pedid
{
namespace
{

//==============================================================================
// A platform back-end with cards of given operating-system identifiers: what the NVIDIA card's
// Windows-only environment finds.
class NvidiaTestPlatformCard final : public GraphicsCard
{
public:
    explicit NvidiaTestPlatformCard (juce::String identifier) : osIdentifier (std::move (identifier)) {}

    juce::String getOsIdentifier() override { return osIdentifier; }
    // Each of these cards answers -1, while the adapter test expects indices 0 and 1. The
    // back-end's index therefore comes from a card's position in the platform's list, not from
    // this value.
    int getOsIndex() override { return -1; }
    juce::String getName() override { return "Platform adapter"; }
    size_t getNumberOfOutputs() override { return 0; }
    DeviceOutput* getOutput (size_t) override { return nullptr; }

private:
    juce::String osIdentifier;
};

class NvidiaTestPlatformEnvironment final : public ConcreteGraphicsEnvironment
{
public:
    NvidiaTestPlatformEnvironment (juce::StringArray identifiers, bool initializes)
        : cardIdentifiers (std::move (identifiers)), succeeds (initializes) {}

    // The cards are created even when the result is false. A case can thus hold a matching adapter
    // inside an environment that fails, and show that the back-end then ignores it.
    bool initialize (juce::String&) override
    {
        for (const auto& identifier : cardIdentifiers)
            cards.push_back (std::make_unique<NvidiaTestPlatformCard> (identifier));

        return succeeds;
    }

    bool shutdown() override
    {
        cards.clear();
        return true;
    }

    size_t getNumberOfGraphicsCards() override { return cards.size(); }
    // An index past the end gives null, as does any index before initialize or after shutdown,
    // because the list is empty then.
    GraphicsCard* getGraphicsCard (size_t index) override { return index < cards.size() ? cards[index].get() : nullptr; }

private:
    juce::StringArray cardIdentifiers;
    bool succeeds;
    std::vector<std::unique_ptr<NvidiaTestPlatformCard>> cards;
};

// The factory's makers while a test runs: no vendor back-end may be reached from inside the
// NVIDIA back-end (it asks for the platform's environment only), and the platform's is a fake.
struct NvidiaTestMakers
{
    juce::StringArray platformIdentifiers { "0000-0000-0000-0A11", "" };
    bool platformInitializes = true;
    int platformMade = 0, vendorsMade = 0;

    // Both makers capture this object by address, so it must stay in place for as long as the
    // returned table is in use. They read the fields when they are called, not when the table is
    // built, which lets a test change platformIdentifiers after the fixture has installed the
    // makers.
    GraphicsEnvironmentMakers makers()
    {
        GraphicsEnvironmentMakers result;
        // The vendor maker gives no environment, it only counts the call. The fixture's teardown
        // turns any count above zero into a failure.
        result.vendors.push_back ({ "Vendor", [this]() -> std::unique_ptr<ConcreteGraphicsEnvironment>
                                    {
                                        ++vendorsMade;
                                        return nullptr;
                                    } });
        result.platform = { "Platform", [this]() -> std::unique_ptr<ConcreteGraphicsEnvironment>
                            {
                                ++platformMade;
                                return std::make_unique<NvidiaTestPlatformEnvironment> (platformIdentifiers, platformInitializes);
                            } };
        return result;
    }
};

// Builds just enough of an EDID for a monitor name to be found. The size must be at least 128,
// since the first block is written without a check, and the name at most 12 characters, since the
// text field has 13 bytes and a newline follows the name. "LG ULTRAFINE" has exactly 12, which
// puts its newline at byte 89, the last of the descriptor.
std::vector<uint8_t> makeNamedNvidiaTestEdid (const std::string& name, size_t size)
{
    // Bytes after the first block keep the filler 0xCD, so data beyond byte 127 differs from the
    // zeros of an untouched buffer.
    std::vector<uint8_t> bytes (size, 0xCD);
    std::fill (bytes.begin(), bytes.begin() + 128, 0);
    const uint8_t header[] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
    std::copy (std::begin (header), std::end (header), bytes.begin());

    // A monitor-name descriptor in slot 1.
    bytes[72 + 3] = 0xFC;
    // The text field runs from byte 5 to byte 17 of the descriptor. It is filled with spaces
    // first, so that what follows the newline is the usual padding.
    std::fill (bytes.begin() + 72 + 5, bytes.begin() + 72 + 18, ' ');
    std::copy (name.begin(), name.end(), bytes.begin() + 72 + 5);
    bytes[72 + 5 + name.size()] = '\n';

    // Byte 255 exists only from 256 bytes on. Its distinct value lets a test see that the last
    // byte of a 256-byte read arrived.
    if (size > 255)
        bytes[255] = 0xAB;

    return bytes;
}

nvapi::SourceModeInfo makeNvidiaTestSourceMode (int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    // The braces zero every field that is not set below, so a mode has no leftover values.
    nvapi::SourceModeInfo mode {};
    mode.x = x;
    mode.y = y;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

// The order of the members matters: makers is built from testMakers, so it is declared after it
// and destroyed before it. The fake driver installs itself for the whole process, which allows one
// fixture object at a time.
class PedidNvidia : public ::testing::Test
{
protected:
    NvidiaFakeDriver driver;
    NvidiaTestMakers testMakers;
    ScopedGraphicsEnvironmentMakers makers { testMakers.makers() };

    // Use the returned reference before adding another GPU, because growing the list may move its
    // elements. Tests that need several GPUs at once index driver.gpus after the last addition.
    NvidiaFakeDriver::Gpu& addGpu (const std::string& name)
    {
        driver.gpus.push_back ({});
        driver.gpus.back().name = name;
        return driver.gpus.back();
    }

    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void. A failed
    // initialization is recorded and the environment is returned all the same, so callers assert
    // the number of cards before they index them.
    std::unique_ptr<NvidiaConcreteGraphicsEnvironment> initialized()
    {
        auto environment = std::make_unique<NvidiaConcreteGraphicsEnvironment> (driver.driver());
        juce::String error;
        EXPECT_TRUE (environment->initialize (error)) << error;
        return environment;
    }

    // Gives access to what only the NVIDIA class offers, such as getDriverEdid. Both indices must
    // be in range, as the pointers are followed without a check, and an output of another class
    // makes the cast throw std::bad_cast.
    static NvidiaDeviceOutput& outputOf (ConcreteGraphicsEnvironment& environment, size_t card, size_t output)
    {
        return dynamic_cast<NvidiaDeviceOutput&> (*environment.getGraphicsCard (card)->getOutput (output));
    }

    // Runs after every test of the fixture. The fake refuses a record with a wrong stamp and notes
    // it, so a mistake that a test would see only as missing data is named here.
    void TearDown() override
    {
        EXPECT_TRUE (driver.badVersions.empty()) << "a record went to the driver with a wrong version stamp";
        EXPECT_EQ (testMakers.vendorsMade, 0) << "the back-end reached a vendor back-end from inside";
    }
};

//==============================================================================
TEST_F (PedidNvidia, WithoutTheDriverLibraryInitialiseFailsAndTheFactoryMovesOn)
{
    NvidiaConcreteGraphicsEnvironment environment; // this machine's client: there is none on Linux
    juce::String error;
    EXPECT_FALSE (environment.initialize (error));
    EXPECT_EQ (error, "NvAPI_Initialize failure -2");

    // Through the factory's own table: the NVIDIA row fails, the platform's answers, the text is emptied.
    ScopedGraphicsEnvironmentMakers defaults { getDefaultGraphicsEnvironmentMakers() };
    // Calling front() on an empty list is undefined, so this has to stop the test, not merely
    // record a failure.
    ASSERT_FALSE (getDefaultGraphicsEnvironmentMakers().vendors.empty());
    EXPECT_EQ (getDefaultGraphicsEnvironmentMakers().vendors.front().name, "NVIDIA");

    GraphicsEnvironment holder;
    // The text is set beforehand so that the check for an empty string shows the factory cleared
    // it, and not that nobody wrote to it.
    error = "unchanged";
    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    EXPECT_EQ (error, "");
    EXPECT_EQ (dynamic_cast<NvidiaConcreteGraphicsEnvironment*> (holder.environment.get()), nullptr);
    holder.release();
}

TEST_F (PedidNvidia, InitialiseFailuresGiveTheDriverCodeAndCloseWhatWasOpened)
{
    struct Case
    {
        nvapi::Status initializeStatus, enumerateStatus;
        const char* error;
        // The number of unload calls expected: 0 when the driver was never opened, 1 when it was
        // opened and the enumeration then failed.
        int unloads;
    };

    const Case cases[] = {
        { nvapi::nvidiaDeviceNotFound, nvapi::ok, "NvAPI_Initialize failure -6", 0 },
        { nvapi::libraryNotFound, nvapi::ok, "NvAPI_Initialize failure -2", 0 },
        // The driver was opened: the environment closes it, since the factory deletes it without shutdown.
        { nvapi::ok, nvapi::endEnumeration, "Cannot enumerate GPUs in the system -7", 1 },
        { nvapi::ok, nvapi::error, "Cannot enumerate GPUs in the system -1", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.error);
        // One fake serves all the cases, so its counters start again from zero for each.
        driver.initializeCalls = 0;
        driver.unloadCalls = 0;
        driver.initializeStatus = c.initializeStatus;
        driver.enumerateStatus = c.enumerateStatus;

        {
            NvidiaConcreteGraphicsEnvironment environment (driver.driver());
            juce::String error = "before";
            EXPECT_FALSE (environment.initialize (error));
            EXPECT_EQ (error, c.error);
            EXPECT_EQ (environment.getNumberOfGraphicsCards(), 0u);
            EXPECT_EQ (driver.unloadCalls, c.unloads); // closed by initialize itself
        }

        // The environment has been destroyed by now. An unchanged unload count shows that its
        // destructor does not close the driver a second time after initialize has done so.
        EXPECT_EQ (driver.initializeCalls, 1);
        EXPECT_EQ (driver.unloadCalls, c.unloads);
    }
}

TEST_F (PedidNvidia, NoGpuGivesTrueWithNoCardsAndTheFactoryKeepsIt)
{
    // The table is built on the spot with the NVIDIA row ahead of the fixture's counting vendor
    // row. If the factory went past NVIDIA, vendorsMade or platformMade would rise.
    ScopedGraphicsEnvironmentMakers nvidiaFirst { [this]
    {
        auto table = testMakers.makers();
        table.vendors.insert (table.vendors.begin(), { "NVIDIA", [this]
        {
            return std::unique_ptr<ConcreteGraphicsEnvironment> (std::make_unique<NvidiaConcreteGraphicsEnvironment> (driver.driver()));
        } });
        return table;
    }() };

    GraphicsEnvironment holder;
    juce::String error = "an earlier message";
    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    // Success at the first row leaves the caller's text alone, unlike the case where an earlier
    // row failed and its message was cleared.
    EXPECT_EQ (error, "an earlier message");
    EXPECT_NE (dynamic_cast<NvidiaConcreteGraphicsEnvironment*> (holder.environment.get()), nullptr);
    EXPECT_EQ (holder.getNumberOfGraphicsCards(), 0u);
    EXPECT_EQ (holder.getCode(), 0);
    // Zero shows two things: the factory did not fall through to the platform, and the back-end
    // does not ask for the platform's adapters when there is no GPU to match.
    EXPECT_EQ (testMakers.platformMade, 0);

    EXPECT_TRUE (holder.release());
    EXPECT_EQ (driver.initializeCalls, 1);
    EXPECT_EQ (driver.unloadCalls, 1);
}

TEST_F (PedidNvidia, ShutdownDeletesTheCardsAndUnloadsOnce)
{
    addGpu ("GPU A");
    auto environment = initialized();
    ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);

    // A failing unload makes shutdown return false, yet the cards are gone and the driver counts
    // as closed. The destructor that follows must not unload again, so the count stays at 1.
    driver.unloadStatus = nvapi::error;
    EXPECT_FALSE (environment->shutdown()); // the driver did not unload cleanly
    EXPECT_EQ (environment->getNumberOfGraphicsCards(), 0u);
    environment.reset();
    EXPECT_EQ (driver.unloadCalls, 1);

    // Deleted without shutdown, an environment still closes the driver it opened.
    driver.unloadCalls = 0;
    initialized().reset();
    EXPECT_EQ (driver.unloadCalls, 1);
}

TEST_F (PedidNvidia, CardsFollowTheEnumerationLeavingOutUnnamedGpus)
{
    // A GPU whose name cannot be read is left out altogether, and the cards after it move up: the
    // second GPU becomes card 0.
    addGpu ("Unreadable").nameStatus = nvapi::error;
    addGpu ("Quadro RTX 5000");
    addGpu ("NVIDIA RTX A6000");

    auto environment = initialized();
    ASSERT_EQ (environment->getNumberOfGraphicsCards(), 2u);
    // The number in brackets is the OS index plus one. These cards match no platform adapter, so
    // their index is -1 and the number shown is 0.
    EXPECT_EQ (environment->getGraphicsCard (0)->getName(), "Quadro RTX 5000 (0)");
    EXPECT_EQ (environment->getGraphicsCard (1)->getName(), "NVIDIA RTX A6000 (0)");
    EXPECT_EQ (environment->getGraphicsCard (1)->getOsIndex(), -1);
    EXPECT_TRUE (environment->getGraphicsCard (1)->isEnabled());
    EXPECT_FALSE (environment->getCapabilityA());
    EXPECT_FALSE (environment->getCapabilityB());
    EXPECT_TRUE (environment->printDisplays());
    environment->shutdown();
}

TEST_F (PedidNvidia, ADriverReportingMoreGpusThanItsRoomIsReadWithinIt)
{
    for (int i = 0; i < 3; ++i)
        addGpu ("GPU " + std::to_string (i));

    // The fake writes 64 handles, the most the array holds, but reports 1000. A back-end looping
    // up to the reported count would read past its array, so it has to limit the count itself.
    driver.reportedGpuCount = 1000;
    auto environment = initialized();
    EXPECT_EQ (environment->getNumberOfGraphicsCards(), 3u); // the 61 other handles name no GPU
    environment->shutdown();
}

TEST_F (PedidNvidia, CardIdentityTextsFollowTheDriverFormats)
{
    struct Case
    {
        const char* label;
        bool zeroBoardNumber;
        nvapi::Status boardStatus, pciStatus, logicalStatus, logicalInfoStatus;
        const char* serialNumber;
        const char* pciIdentifier;
        const char* osIdentifier;
    };

    // The first row can be traced from the values set in the loop. Board bytes 00, 11 to FF are
    // printed in groups of 4, 2, 2, 2 and 6 bytes. Device 0x1E3010DE gives its low half first,
    // "10DE 1E30", while subsystem 0x12A010DE gives its high half first, "12A0 10DE". High part 1
    // and low part 0x8000C5D2 give "0000-0001-8000-C5D2". A value that cannot be read gives an
    // empty text and does not drop the card.
    const Case cases[] = {
        { "all read", false, nvapi::ok, nvapi::ok, nvapi::ok, nvapi::ok,
          "00112233-4455-6677-8899-AABBCCDDEEFF", "10DE 1E30 12A0 10DE", "0000-0001-8000-C5D2" },
        { "board number all zero", true, nvapi::ok, nvapi::ok, nvapi::ok, nvapi::ok,
          "", "10DE 1E30 12A0 10DE", "0000-0001-8000-C5D2" },
        { "nothing given", false, nvapi::error, nvapi::noImplementation, nvapi::error, nvapi::ok, "", "", "" },
        { "no logical GPU information", false, nvapi::ok, nvapi::ok, nvapi::ok, nvapi::invalidHandle,
          "00112233-4455-6677-8899-AABBCCDDEEFF", "10DE 1E30 12A0 10DE", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        driver.gpus.clear();
        auto& gpu = addGpu ("Quadro RTX 6000");

        // The steps of 0x11 make all 16 bytes different, so a swapped or skipped byte shows in the
        // text. The largest, 15 * 0x11 = 255, still fits a byte.
        for (uint8_t i = 0; i < 16; ++i)
            gpu.boardNumber[i] = c.zeroBoardNumber ? 0 : (uint8_t) (i * 0x11);

        gpu.boardInfoStatus = c.boardStatus;
        gpu.deviceId = 0x1E3010DE; // device 1E30 of vendor 10DE
        gpu.subsystemId = 0x12A010DE;
        gpu.pciStatus = c.pciStatus;
        gpu.luidHighPart = 1;
        gpu.luidLowPart = 0x8000C5D2;
        gpu.logicalGpuStatus = c.logicalStatus;
        gpu.logicalGpuInfoStatus = c.logicalInfoStatus;

        auto environment = initialized();
        ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);
        auto* card = environment->getGraphicsCard (0);
        EXPECT_EQ (card->getSerialNumber(), c.serialNumber);
        EXPECT_EQ (card->getPciIdentifier(), c.pciIdentifier);
        EXPECT_EQ (card->getOsIdentifier(), c.osIdentifier);
        environment->shutdown();
    }
}

TEST_F (PedidNvidia, OsIndexIsThatOfTheWindowsAdapterWithTheSameIdentifier)
{
    struct Case
    {
        const char* label;
        juce::StringArray platformIdentifiers;
        bool platformInitializes;
        nvapi::Status logicalStatus;
        int osIndex;
        const char* name;
    };

    // High part 2 and low part 0xB22 give "0000-0002-0000-0B22" for the GPU in each row where the
    // driver answers. The index is the zero-based place of that text in the platform's list, and
    // the name shows it plus one: second place gives index 1 and "(2)". The comparison is exact,
    // so lower-case letters do not match.
    const Case cases[] = {
        { "second adapter", { "0000-0000-0000-0A11", "0000-0002-0000-0B22", "0000-0000-0000-0C33" }, true, nvapi::ok, 1, "RTX 4090 (2)" },
        { "first adapter", { "0000-0002-0000-0B22" }, true, nvapi::ok, 0, "RTX 4090 (1)" },
        { "letter case differs", { "0000-0002-0000-0b22" }, true, nvapi::ok, -1, "RTX 4090 (0)" },
        { "not among them", { "0000-0000-0000-0A11" }, true, nvapi::ok, -1, "RTX 4090 (0)" },
        { "no Windows environment", { "0000-0002-0000-0B22" }, false, nvapi::ok, -1, "RTX 4090 (0)" },
        // An identifier the driver cannot give is unknown: it matches no adapter, not one without identifier.
        { "unknown identifier", { "", "0000-0002-0000-0B22" }, true, nvapi::error, -1, "RTX 4090 (0)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        driver.gpus.clear();
        auto& gpu = addGpu ("RTX 4090");
        gpu.luidHighPart = 2;
        gpu.luidLowPart = 0xB22;
        gpu.logicalGpuStatus = c.logicalStatus;
        // The platform maker reads these fields when it is called, so setting them before
        // initialized() is enough and the makers need not be installed again.
        testMakers.platformIdentifiers = c.platformIdentifiers;
        testMakers.platformInitializes = c.platformInitializes;
        testMakers.platformMade = 0;

        auto environment = initialized();
        ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);
        EXPECT_EQ (environment->getGraphicsCard (0)->getOsIndex(), c.osIndex);
        EXPECT_EQ (environment->getGraphicsCard (0)->getName(), c.name);
        EXPECT_EQ (testMakers.platformMade, 1); // the platform's back-end only, never a vendor's
        environment->shutdown();
    }
}

TEST_F (PedidNvidia, DisplayNamesListAttachedThenUnattachedDisplaysOfTheGpu)
{
    addGpu ("GPU A");
    addGpu ("GPU B");
    // DISPLAY3 and DISPLAY4 each have one query that fails. They are skipped without ending the
    // enumeration, as DISPLAY5 after them is still found.
    driver.attachedDisplays = {
        { "\\\\.\\DISPLAY1", { 0 } },
        { "\\\\.\\DISPLAY2", { 1, 0, 0 } }, // a display over several GPUs, this one listed twice
        { "\\\\.\\DISPLAY3", { 0 }, nvapi::error },
        { "\\\\.\\DISPLAY4", { 0 }, nvapi::ok, nvapi::error },
        { "\\\\.\\DISPLAY5", { 1 } },
    };
    driver.unattachedDisplays = {
        { "\\\\.\\DISPLAY6", 1 },
        { "\\\\.\\DISPLAY7", 0 },
        { "\\\\.\\DISPLAY8", 0, nvapi::ok, nvapi::error },
    };

    auto environment = initialized();
    ASSERT_EQ (environment->getNumberOfGraphicsCards(), 2u);
    // DISPLAY2 appears twice for GPU A because its GPU list names that GPU twice: the back-end
    // does not remove duplicates. GPU B is named once there and gets it once.
    EXPECT_EQ (environment->getGraphicsCard (0)->getDisplayNames(),
               juce::StringArray ({ "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY7" }));
    EXPECT_EQ (environment->getGraphicsCard (1)->getDisplayNames(),
               juce::StringArray ({ "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY5", "\\\\.\\DISPLAY6" }));
    environment->shutdown();
}

TEST_F (PedidNvidia, EveryTargetOfAPathOfTheGpuIsAnOutputWithThePathsSourceMode)
{
    addGpu ("GPU A");
    addGpu ("GPU B");
    // Taken only after both GPUs were added, so that the second addition cannot leave it pointing
    // at a moved element.
    auto& gpuA = driver.gpus[0];
    gpuA.edids[0x100] = makeNamedNvidiaTestEdid ("DELL U2720Q", 300);
    gpuA.edids[0x400] = makeNamedNvidiaTestEdid ("LG ULTRAFINE", 128);

    driver.paths = {
        { makeNvidiaTestSourceMode (-1920, 0, 1920, 1080), { 11, 12 } },  // cloned on two displays
        { makeNvidiaTestSourceMode (0, 0, 3840, 2160), { 21, 22, 23 } },
        { makeNvidiaTestSourceMode (3840, 0, 1280, 1024), {} },
    };
    // Maps a display identifier to the index of its GPU and its output identifier there. Display
    // 23 cannot be resolved and gives no output, which leaves 11, 12 and 22 for GPU A and 21 for
    // GPU B.
    driver.displayTargets = {
        { 11, { 0, 0x100 } },
        { 12, { 0, 0x200 } },
        { 21, { 1, 0x100 } },                   // GPU B's
        { 22, { 0, 0x400 } },
        { 23, { 0, 0x800, nvapi::invalidArgument } },
    };

    auto environment = initialized();
    ASSERT_EQ (environment->getNumberOfGraphicsCards(), 2u);
    auto* cardA = environment->getGraphicsCard (0);
    ASSERT_EQ (cardA->getNumberOfOutputs(), 3u);
    ASSERT_EQ (environment->getGraphicsCard (1)->getNumberOfOutputs(), 1u);

    struct Expected
    {
        int index;
        Position position;
        Resolution resolution;
        const char* name;
    };

    // Displays 11 and 12 belong to one path, so both outputs have the position and resolution of
    // that path's source. The index of an output is the driver's output identifier, not its place
    // in the list.
    const Expected expected[] = {
        { 0x100, { -1920, 0 }, { 1920, 1080 }, "DELL U2720Q" },
        { 0x200, { -1920, 0 }, { 1920, 1080 }, "<No EDID>" },
        { 0x400, { 0, 0 }, { 3840, 2160 }, "LG ULTRAFINE" },
    };

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        SCOPED_TRACE (i);
        auto* output = cardA->getOutput (i);
        EXPECT_EQ (output->getIndex(), expected[i].index);
        EXPECT_TRUE (output->isPlugged());
        EXPECT_FALSE (output->hasForcedEdid());
        EXPECT_EQ (output->getPosition(), expected[i].position);
        EXPECT_EQ (output->getResolution(), expected[i].resolution);
        // The native resolution is the path's source resolution as well; it is not taken from the
        // EDID, which the second output does not even have.
        EXPECT_EQ (output->getNativeResolution(), expected[i].resolution);
        EXPECT_EQ (output->getColorDepth(), 32);
        EXPECT_EQ (output->getRefreshRate(), 0.0f);
        EXPECT_EQ (output->getName(), expected[i].name);
    }

    EXPECT_TRUE (cardA->hasActiveOutput());
    // This output has identifier 0x100, the same as the first output of GPU A. It still has no
    // EDID, so the lookup must go by GPU and identifier together.
    EXPECT_EQ (environment->getGraphicsCard (1)->getOutput (0)->getName(), "<No EDID>");

    // The driver's EDID is 300 bytes long: the output keeps the 256 that one call gives.
    const auto& edid = outputOf (*environment, 0, 0).getDriverEdid();
    ASSERT_EQ (edid.getSize(), 256u);
    EXPECT_EQ (edid.getData()[255], 0xAB);
    EXPECT_EQ (outputOf (*environment, 0, 2).getDriverEdid().getSize(), 128u);
    EXPECT_TRUE (outputOf (*environment, 0, 1).getDriverEdid().isEmpty());

    // It reads and never changes.
    std::vector<DisplayMode> modes { DisplayMode {} };
    EXPECT_FALSE (cardA->getOutput (0)->getSupportedModes (modes));
    EXPECT_EQ (modes.size(), 1u);
    juce::String error;
    EXPECT_FALSE (cardA->getOutput (0)->setPosition (0, 0, error));
    EXPECT_EQ (error, "not supported");

    environment->shutdown();
}

TEST_F (PedidNvidia, DisplayConfigurationsThatFailOrChangeGiveNoOutputs)
{
    struct Case
    {
        const char* label;
        nvapi::Status statuses[3];
        int extraPaths;
        uint32_t extraTargets;
        bool pathsGone;
        size_t outputs;
    };

    // The configuration is read in three calls: the number of paths, the number of targets of
    // each, then the records. In the second row the fake stores the count although it returns an
    // error, and the back-end goes on. A path count that changes between the calls discards the
    // whole result: with two paths counted, a third call that reports 3 or 1 gives no outputs.
    const Case cases[] = {
        { "all read", { nvapi::ok, nvapi::ok, nvapi::ok }, 0, 0, false, 2 },
        { "the count call's code is not read", { nvapi::error, nvapi::ok, nvapi::ok }, 0, 0, false, 2 },
        { "second call fails", { nvapi::ok, nvapi::error, nvapi::ok }, 0, 0, false, 0 },
        { "third call fails", { nvapi::ok, nvapi::ok, nvapi::error }, 0, 0, false, 0 },
        { "a path appeared meanwhile", { nvapi::ok, nvapi::ok, nvapi::ok }, 1, 0, false, 0 },
        { "a path went meanwhile", { nvapi::ok, nvapi::ok, nvapi::ok }, -1, 0, false, 0 },
        { "no path", { nvapi::ok, nvapi::ok, nvapi::ok }, 0, 0, true, 0 },
        // Targets reported past those there was room for were never written: they are not read.
        { "more targets than room", { nvapi::ok, nvapi::ok, nvapi::ok }, 0, 5, false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        driver.gpus.clear();
        addGpu ("GPU A");
        driver.paths = { { makeNvidiaTestSourceMode (0, 0, 1920, 1080), { 1 } },
                         { makeNvidiaTestSourceMode (1920, 0, 1920, 1080), { 2 } } };

        if (c.pathsGone)
            driver.paths.clear();

        driver.displayTargets = { { 1, { 0, 1 } }, { 2, { 0, 2 } } };
        std::copy (std::begin (c.statuses), std::end (c.statuses), driver.displayConfigStatus);
        driver.extraPathsOnThirdCall = c.extraPaths;
        driver.extraTargetsOnThirdCall = c.extraTargets;

        auto environment = initialized();
        ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);
        EXPECT_EQ (environment->getGraphicsCard (0)->getNumberOfOutputs(), c.outputs);
        environment->shutdown();
    }
}

TEST_F (PedidNvidia, AbsurdCountsOfPathsOrTargetsAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        uint32_t paths, targets;
    };

    // A zero here tells the fake to report its real number, so each case inflates just one of the
    // two counts. One real path with one target exists in both, which means that zero outputs can
    // only come from the refusal.
    for (const auto& c : { Case { 0xFFFFFFFFu, 0 }, Case { 0, 0xFFFFFFFFu } })
    {
        SCOPED_TRACE (c.paths);
        driver.gpus.clear();
        addGpu ("GPU A");
        driver.paths = { { makeNvidiaTestSourceMode (0, 0, 1920, 1080), { 1 } } };
        driver.displayTargets = { { 1, { 0, 1 } } };
        driver.countedPaths = c.paths;
        driver.countedTargets = c.targets;

        auto environment = initialized();
        ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);
        EXPECT_EQ (environment->getGraphicsCard (0)->getNumberOfOutputs(), 0u);
        environment->shutdown();
    }
}

TEST_F (PedidNvidia, MemoryAndLoadsComeFromTheDriverInKibibytesAndPercent)
{
    // The driver's figures are in KiB and the card's in bytes: 8 * 1024 * 1024 KiB is 8 << 30
    // bytes. Used dedicated memory is the total less what is currently available, 8 - 6 = 2 GiB.
    auto& gpu = addGpu ("GPU A");
    gpu.dedicatedVideoMemory = 8 * 1024 * 1024;                  // 8 GiB
    gpu.currentAvailableDedicatedVideoMemory = 6 * 1024 * 1024;  // 2 GiB used
    gpu.sharedSystemMemory = 100;
    gpu.systemVideoMemory = 300;                                 // more than the shared memory
    gpu.utilization[0] = 37;
    gpu.utilization[1] = 12;
    gpu.utilization[2] = 5;
    gpu.utilization[3] = 100;

    auto environment = initialized();
    auto* card = environment->getGraphicsCard (0);
    EXPECT_EQ (card->getDedicatedMemory(), 8ull << 30);
    EXPECT_EQ (card->getSharedSystemMemory(), 100u * 1024);
    EXPECT_EQ (card->getUsedMemory (false), 2ull << 30);
    // 100 - 300 wraps in 32 bits to 4294967096, and only then is it widened and multiplied by
    // 1024. Widening before the subtraction would give another number.
    EXPECT_EQ (card->getUsedMemory (true), (uint64_t) (uint32_t) (100 - 300) * 1024); // the driver's 32-bit difference

    GraphicsCard::Performances loads;
    ASSERT_TRUE (card->getPerformances (loads));
    EXPECT_DOUBLE_EQ (loads.gpu, 0.37);
    EXPECT_DOUBLE_EQ (loads.memoryController, 0.12);
    EXPECT_DOUBLE_EQ (loads.videoEngine, 0.05);
    EXPECT_DOUBLE_EQ (loads.busInterface, 1.0);

    // Asked afresh at each call: what the driver says now.
    driver.gpus[0].utilization[0] = 90;
    driver.gpus[0].currentAvailableDedicatedVideoMemory = 8 * 1024 * 1024;
    ASSERT_TRUE (card->getPerformances (loads));
    EXPECT_DOUBLE_EQ (loads.gpu, 0.9);
    EXPECT_EQ (card->getUsedMemory (false), 0u);

    driver.gpus[0].pstatesStatus = nvapi::error;
    driver.gpus[0].memoryStatus = nvapi::error;
    // Non-zero values go in so that the sum of zero below proves a failed read clears all four
    // loads, not just that it returns false.
    loads = { 0.5, 0.5, 0.5, 0.5 };
    EXPECT_FALSE (card->getPerformances (loads));
    EXPECT_EQ (loads.gpu + loads.memoryController + loads.videoEngine + loads.busInterface, 0.0);
    EXPECT_EQ (card->getUsedMemory (false), 0u);
    EXPECT_EQ (card->getUsedMemory (true), 0u);
    EXPECT_EQ (card->getDedicatedMemory(), 8ull << 30); // read once, at initialisation

    environment->shutdown();
}

TEST_F (PedidNvidia, EnvironmentsOnSeveralThreadsNeverOpenOrCloseTheDriverAtOnce)
{
    // Each open or close lasts at least 3 ms, which gives calls from other threads time to overlap
    // if nothing keeps them apart.
    driver.libraryCallDuration = std::chrono::milliseconds (3);
    constexpr int threadCount = 4, rounds = 5;

    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back ([this]
        {
            for (int r = 0; r < rounds; ++r)
            {
                // No GPU was added, so the environments do not ask for the platform's back-end and
                // the plain counters in testMakers stay untouched by the threads.
                NvidiaConcreteGraphicsEnvironment environment (driver.driver());
                juce::String error;
                environment.initialize (error);
                environment.shutdown();
            }
        });
    }

    // All threads must have ended before the counts are read and before the fixture, whose driver
    // they use, goes away. The totals expected are 4 * 5 = 20 each.
    for (auto& thread : threads)
        thread.join();

    EXPECT_FALSE (driver.libraryCallsOverlapped);
    EXPECT_EQ (driver.initializeCalls, threadCount * rounds);
    EXPECT_EQ (driver.unloadCalls, threadCount * rounds);
}

} // namespace
} // namespace pedid
