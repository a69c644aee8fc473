/*
 * Drives the AMD back-end against a fake display library and checks what it reports, what it sends
 * to the driver and which error texts it gives. The fixture opens the fake, takes a pointer to the
 * scenario inside it and clears that before each test. A test then fills the scenario with boards,
 * forces failure codes on named driver entries, calls the environment, card or outputs, and reads
 * the recorded calls back. Boards and codes must be in the scenario before the call that is to see
 * them. At the end the environment goes first, and the count of live driver contexts must be back
 * at 0.
 */
#include "Pedid/AMDConcreteGraphicsEnvironment.h"
#include "Pedid/AMDDeviceOutput.h"
#include "Pedid/AMDGraphicsCard.h"
#include "Pedid/Edid.h"
#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"

#include "FakeAdl/FakeAdlControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace pedid
{
namespace
{

// The connection types of the fake board, as the library numbers them (0 to 13).
constexpr int amdTestDisplayPortType = 9;
// The outputs report and accept these numbers plus one and keep 0 for no type, which is why the
// tests add 1: DisplayPort reads as 10 and HDMI as 4.
constexpr int amdTestHdmiType = 3;

/** A 128-byte EDID block: 1920 x 1080 at 148.5 MHz with blanking 280 x 45 (60 Hz) as its
    preferred timing, a monitor name and a range limit of 600 MHz. */
std::vector<uint8_t> makeAMDTestEdidBytes (const char* name)
{
    // Everything not written below stays 0, so the block announces no established timings and no
    // extension blocks.
    std::vector<uint8_t> bytes (Edid::blockSize, 0);
    const uint8_t header[] = { 0, 255, 255, 255, 255, 255, 255, 0 };
    std::memcpy (bytes.data(), header, sizeof (header));
    bytes[18] = 1;
    bytes[19] = 3;

    // Bytes 38 to 53 are the eight standard timings, and the pair 1, 1 marks a slot as unused.
    // ModesComeFromTheCurrentEdid depends on this, since it expects the preferred timing to be the
    // only mode.
    for (int i = 0; i < 8; ++i)
        bytes[(size_t) (38 + 2 * i)] = bytes[(size_t) (39 + 2 * i)] = 1;

    const uint8_t preferred[] = { 0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 88, 44, 0x45, 0 };
    // The four 18-byte descriptors of a block start at byte 54, so the next ones lie at 72 and 90.
    // Only twelve bytes are copied here and the last six of this descriptor stay 0.
    std::memcpy (bytes.data() + 54, preferred, sizeof (preferred));

    // Tag 0xFC marks a monitor name, whose text takes the last 13 bytes of the descriptor. Filling
    // them with line feeds first ends a shorter name properly: "REAL PANEL" has 10 characters and
    // leaves three. A longer name is cut at 13.
    uint8_t* nameSlot = bytes.data() + 72;
    nameSlot[3] = 0xFC;
    std::memset (nameSlot + 5, 10, 13);
    std::memcpy (nameSlot + 5, name, std::min<size_t> (13, std::strlen (name)));

    // Tag 0xFD marks the range limits. Byte 9 holds the highest pixel clock in steps of 10 MHz, so
    // 60 means 600 MHz, which the output reports as 60000 in steps of 10 kHz.
    uint8_t* rangeSlot = bytes.data() + 90;
    rangeSlot[3] = 0xFD;
    rangeSlot[9] = 60;

    int sum = 0;

    for (size_t i = 0; i < 127; ++i)
        sum += bytes[i];

    // The last byte brings the sum of all 128 to a multiple of 256. The outer remainder matters
    // when the sum is one already: 256 - 0 would be 256, and it becomes 0.
    bytes[127] = (uint8_t) ((256 - sum % 256) % 256);
    return bytes;
}

// Built from the same bytes the fake driver hands out, so a test can compare an output's EDID with
// it directly.
Edid makeAMDTestEdid (const char* name)
{
    auto bytes = makeAMDTestEdidBytes (name);
    return Edid (bytes.data(), bytes.size());
}

adl::ConnectionData makeAMDConnectionData (int type, const char* edidName)
{
    adl::ConnectionData data {};
    data.iConnectionType = type;
    // The card test reads 540 back as the bit rate and 4 as the lane count. The 10 and the 2160
    // are there to be ignored, because a DisplayPort of the test board does not list those
    // properties as supported.
    data.aConnectionProperties = { 0, 540, 4, 10, 0, 2160 };

    // A null name leaves the data size at 0 and the EDID bytes zeroed, which describes a
    // connection without an EDID.
    if (edidName != nullptr)
    {
        auto bytes = makeAMDTestEdidBytes (edidName);
        std::memcpy (data.EdidData, bytes.data(), bytes.size());
        data.iDataSize = (int) bytes.size();
    }

    return data;
}

adl::Mode makeAMDMode (int logicalAdapter, int logicalDisplay, int x, int y, int width, int height, float rate)
{
    adl::Mode mode {};
    mode.iAdapterIndex = logicalAdapter;
    // The order is logical display, physical display, logical adapter, physical adapter. The fake
    // uses one number for both kinds, so a test cannot tell from the value which of the two was
    // sent.
    mode.displayID = { logicalDisplay, logicalDisplay, logicalAdapter, logicalAdapter };
    mode.iXPos = x;
    mode.iYPos = y;
    mode.iXRes = width;
    mode.iYRes = height;
    mode.iColourDepth = 32;
    mode.fRefreshRate = rate;
    mode.iOrientation = 0;
    return mode;
}

/** A board with two connectors: 0 a DisplayPort with the display "REAL PANEL" plugged and mapped
    at (0, 0) in 1920 x 1080 at 60 Hz, 1 an HDMI port with nothing plugged whose state names a
    display that is not mapped. */
fakeadl::Adapter makeAMDTestBoard (int identifier, const char* name)
{
    fakeadl::Adapter board;
    board.identifier = identifier;
    board.name = name;
    // The long long literal is needed: 8 shifted by 30 bits is 8 GiB, or 2 to the power of 33,
    // which does not fit a 32-bit int.
    board.memorySize = 8LL << 30;

    fakeadl::Connector displayPort;
    displayPort.connectorIndex = 0;
    // The last number is the logical index of the display on this connector. The 10 must agree
    // with the display info, the map's mode and the target below, or the output would find no
    // mode.
    displayPort.state = { 1, 0, 10 };
    displayPort.realData = makeAMDConnectionData (amdTestDisplayPortType, "REAL PANEL");
    displayPort.currentData = displayPort.realData;
    // One bit for each connection type: bits 9 and 3 give 512 + 8 = 520. A type whose bit is
    // missing is refused by setConnection, as the connection test shows with library type 0.
    displayPort.supported.iSupportedConnections = (1 << amdTestDisplayPortType) | (1 << amdTestHdmiType);
    // The property masks are indexed by connection type, so changing a connector's type also
    // changes which of its values are reported.
    displayPort.supported.iSupportedProperties[amdTestDisplayPortType] = adl::propertyBitRate | adl::propertyNumberOfLanes;
    displayPort.supported.iSupportedProperties[amdTestHdmiType] = adl::propertyColorDepth | adl::propertyStereo3dCaps;

    // Its state names the unmapped display: a display that is not mapped gives no mode.
    fakeadl::Connector hdmi;
    hdmi.connectorIndex = 1;
    hdmi.state = { 0, 0, 11 };
    // Both ports accept both types. That lets the tests switch the DisplayPort to HDMI and give
    // the empty port a type before forcing an EDID on it.
    hdmi.supported = displayPort.supported;

    board.connectors = { displayPort, hdmi };

    adl::DisplayInfo mapped {};
    mapped.displayID = { 10, 10, 0, 0 };
    std::strcpy (mapped.strDisplayName, "REAL PANEL");
    std::strcpy (mapped.strDisplayManufacturerName, "ACME");
    // The mapped flag is what separates this display from the hidden one below, which carries only
    // the 1. The printing test expects the combined value to read 5.
    mapped.iDisplayInfoValue = adl::displayInfoMapped | 1;

    adl::DisplayInfo unmapped {};
    unmapped.displayID = { 11, 11, 0, 0 };
    std::strcpy (unmapped.strDisplayName, "HIDDEN");
    unmapped.iDisplayInfoValue = 1;

    board.displays = { mapped, unmapped };

    adl::DisplayMap map {};
    map.displayMode = makeAMDMode (0, 10, 0, 0, 1920, 1080, 60.0f);
    map.iNumDisplayTarget = 1;
    board.maps = { map };

    adl::DisplayTarget target {};
    // The target ties the map to display 10. It names the display by the same full identifier as
    // the display info, so the two cannot drift apart.
    target.displayID = mapped.displayID;
    board.targets = { target };
    return board;
}

//==============================================================================
class AMDBackEnd  : public ::testing::Test
{
protected:
    // The back-end later opens the same library path and the system loader returns the copy
    // already in memory, so the pointer taken here and the back-end's driver calls work on one
    // scenario. Clearing it matters because the library's data can outlive a single test.
    void SetUp() override
    {
        ASSERT_TRUE (fake.open (PEDID_FAKE_ADL_Full)) << "the fake display library is missing";
        auto function = reinterpret_cast<FakeAdlScenarioFunction> (fake.getFunction (FAKE_ADL_SCENARIO_FUNCTION));
        ASSERT_NE (function, nullptr);
        scenario = function();
        *scenario = {};
    }

    void TearDown() override
    {
        // The environment must go before the count is read, since its contexts and those of its
        // cards and outputs live until then. From here on the card pointer is dangling.
        environment.reset();

        // Every context the back-end created was destroyed.
        if (scenario != nullptr)
        {
            EXPECT_EQ (scenario->liveContexts, 0);
        }
    }

    /** Makes the environment over the full fake with one board and initialises it. */
    void initialiseOneBoard()
    {
        // The board has to be in the scenario before initialize runs, because a driver without
        // adapters makes initialize answer false.
        scenario->adapters = { makeAMDTestBoard (77, "AMD Radeon Test") };
        environment = std::make_unique<AMDConcreteGraphicsEnvironment> (PEDID_FAKE_ADL_Full);
        juce::String error;
        ASSERT_TRUE (environment->initialize (error)) << error;
        ASSERT_EQ (environment->getNumberOfGraphicsCards(), 1u);
        // The tests need members that only the AMD card has, such as getAdapterIndex and update,
        // and the environment hands out a more general type.
        card = dynamic_cast<AMDGraphicsCard*> (environment->getGraphicsCard (0));
        ASSERT_NE (card, nullptr);
        ASSERT_EQ (card->getNumberOfOutputs(), 2u);
    }

    /** The output of a connector. */
    DeviceOutput& output (int connectorIndex)
    {
        // Searches by connector because the position in the card's list is no guide: the list runs
        // from the last connector to the first. A miss is recorded as a failure and output 0
        // returned, as a reference has to refer to something.
        for (size_t i = 0; i < card->getNumberOfOutputs(); ++i)
            if (card->getOutput (i)->getIndex() == connectorIndex)
                return *card->getOutput (i);

        ADD_FAILURE() << "no output for connector " << connectorIndex;
        return *card->getOutput (0);
    }

    // Gives the driver's side of a connector, where output gives the back-end's side. A change
    // made through it shows in an output only after the card has been updated. The reference lasts
    // until the connector list is changed.
    fakeadl::Connector& fakeConnector (int connectorIndex)
    {
        for (auto& connector : scenario->adapters[0].connectors)
            if (connector.connectorIndex == connectorIndex)
                return connector;

        throw std::logic_error ("no such connector");
    }

    // Forgets only the recorded calls. Forced codes, the modes set and the connection data sent
    // stay, so tests that need those gone clear them separately.
    void clearCalls()   { scenario->calls.clear(); }

    // Declared ahead of the environment and therefore destroyed after it, so the library stays
    // loaded while the back-end may still call into it.
    juce::DynamicLibrary fake;
    // Points into the library's own memory and is not owned here. It stays null when SetUp fails,
    // which is why TearDown tests it.
    fakeadl::Scenario* scenario = nullptr;
    std::unique_ptr<AMDConcreteGraphicsEnvironment> environment;
    // Belongs to the environment and is valid only until that is shut down or reset.
    AMDGraphicsCard* card = nullptr;
};

//==============================================================================
TEST_F (AMDBackEnd, LibraryIsLoadedOnlyWithItsRequiredEntryPoints)
{
    struct Case
    {
        const char* library;
        bool loads;
    };

    const Case cases[] = {
        { PEDID_FAKE_ADL_Full, true },
        { PEDID_FAKE_ADL_WithoutModesSet, false },
        { PEDID_FAKE_ADL_WithoutMemoryInfo, false },
        { "/nonexistent/libatiadlxx.so", false },
        { "", false },   // never the program itself
    };

    // The row that loads needs a board as well: with the library present but no adapters,
    // initialize would still answer false.
    scenario->adapters = { makeAMDTestBoard (77, "AMD Radeon Test") };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.library);
        AMDConcreteGraphicsEnvironment amd (c.library);
        // The starting text shows who writes to it: a successful load must leave "before" in
        // place, a failed one must replace it.
        juce::String error = "before";
        EXPECT_EQ (amd.initialize (error), c.loads);
        EXPECT_EQ (error, c.loads ? "before" : "No Support of AMD Display Library (for Vantor Outputs)");
        // Shutting down must succeed even after a failed load, when there is nothing to release.
        EXPECT_TRUE (amd.shutdown());
    }

    EXPECT_EQ (AMDConcreteGraphicsEnvironment().getCode(), 2);
    EXPECT_STREQ (AMDDisplayLibrary::defaultLibraryName, "libatiadlxx.so");
}

TEST_F (AMDBackEnd, ZeroAdaptersGiveFalseAndLeaveTheErrorText)
{
    environment = std::make_unique<AMDConcreteGraphicsEnvironment> (PEDID_FAKE_ADL_Full);
    juce::String error = "untouched";
    EXPECT_FALSE (environment->initialize (error));
    EXPECT_EQ (error, "untouched");
    EXPECT_EQ (environment->getNumberOfGraphicsCards(), 0u);
    EXPECT_EQ (environment->getGraphicsCard (0), nullptr);
    // A count of zero ends the initialisation before the adapters' details are asked for.
    EXPECT_TRUE (scenario->callsOf ("Adapter_AdapterInfo_Get").empty());
    // TearDown: the factory deletes a failed environment without shutdown; its context still goes.
}

TEST_F (AMDBackEnd, InitialisationFailuresReportTheirTexts)
{
    struct Case
    {
        const char* entry;
        int code;
        // The number of calls that pass before the code is forced. For Main_Control_Create, 0 hits
        // the environment's context, 1 lets that pass and hits the card's, and 2 hits the first
        // output's.
        int after;
        const char* error;
    };

    // The environment's own steps append the driver's message for the code, such as "Need to
    // wait." for 4. A failing card gives one fixed text with nothing after its line break,
    // whatever step failed. For Adapter_ConnectionState_Get, the 2 lets the card's own reading of
    // its two connectors pass, so that the output's reading fails.
    const Case cases[] = {
        { "Main_Control_Create", -1, 0, "Your graphic card can't give the necessary environment" },
        { "Adapter_NumberOfAdapters_Get", -8, 0,
          "Faild to load the AMD graphics cards.\nThe function is not supported by your driver or your settings "
          "are wrong, please check them." },
        { "Adapter_AdapterInfo_Get", 4, 0, "Faild to load the AMD graphics cards.\nNeed to wait." },
        // The card's own context, then each step of its first load.
        { "Main_Control_Create", -1, 1, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_BoardLayout_Get", -1, 0, "Failed to initialize AMD graphic card.\n" },
        { "Display_DisplayInfo_Get", -1, 0, "Failed to initialize AMD graphic card.\n" },
        { "Display_DisplayMapConfig_Get", -1, 0, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_EDIDManagement_Caps", -1, 0, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_ConnectionState_Get", -1, 0, "Failed to initialize AMD graphic card.\n" },
        // An output's context, its state and its EDIDs.
        { "Main_Control_Create", -1, 2, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_ConnectionState_Get", -1, 2, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_ConnectionData_Get", -1, 0, "Failed to initialize AMD graphic card.\n" },
        { "Adapter_ConnectionData_Get", -1, 1, "Failed to initialize AMD graphic card.\n" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.entry) + " after " + juce::String (c.after));
        *scenario = {};
        // The board is built afresh each round because the reset above empties the whole scenario,
        // including the count of calls that the forced code waits for.
        scenario->adapters = { makeAMDTestBoard (77, "AMD Radeon Test") };
        scenario->forced[c.entry] = { c.code, c.after };

        AMDConcreteGraphicsEnvironment amd (PEDID_FAKE_ADL_Full);
        juce::String error;
        EXPECT_FALSE (amd.initialize (error));
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (amd.getNumberOfGraphicsCards(), 0u);
    }

    // A card that fails undoes the whole environment at once.
    EXPECT_EQ (scenario->liveContexts, 0);
}

TEST_F (AMDBackEnd, AdaptersOfOneBoardMakeOneCardFromTheFirstIndex)
{
    auto board = makeAMDTestBoard (77, "First index");
    auto sameBoard = board;
    sameBoard.name = "Second index";
    fakeadl::Adapter noIdentifier;
    noIdentifier.identifier = 0;
    noIdentifier.name = "No identifier";
    auto secondBoard = makeAMDTestBoard (88, "Other board");
    auto unreadable = makeAMDTestBoard (99, "Unreadable");

    // Index 0 cannot be identified, 1 and 2 share identifier 77, 3 has identifier 0 and 4 has 88.
    // Two cards remain: 77, taken from index 1, and 88, taken from index 4.
    scenario->adapters = { unreadable, board, sameBoard, noIdentifier, secondBoard };
    scenario->identifierCodes[0] = -1;

    environment = std::make_unique<AMDConcreteGraphicsEnvironment> (PEDID_FAKE_ADL_Full);
    juce::String error;
    ASSERT_TRUE (environment->initialize (error));
    // One unreadable adapter does not fail the whole start: initialize answers true, and the text
    // still names the index that was skipped.
    EXPECT_EQ (error, "Failed to initialize AMD graphic card 0.\nFail to call driver function. Please check your settings.");

    ASSERT_EQ (environment->getNumberOfGraphicsCards(), 2u);
    EXPECT_EQ (environment->getGraphicsCard (0)->getName(), "First index");
    EXPECT_EQ (environment->getGraphicsCard (0)->getOsIndex(), 77);
    // The card keeps the driver's adapter index, which differs from its place in the environment's
    // list as soon as an earlier adapter is skipped.
    EXPECT_EQ (dynamic_cast<AMDGraphicsCard*> (environment->getGraphicsCard (0))->getAdapterIndex(), 1);
    EXPECT_EQ (environment->getGraphicsCard (1)->getName(), "Other board");
    EXPECT_EQ (environment->getGraphicsCard (1)->getOsIndex(), 88);
    EXPECT_EQ (environment->getGraphicsCard (2), nullptr);

    EXPECT_TRUE (environment->shutdown());
    EXPECT_EQ (environment->getNumberOfGraphicsCards(), 0u);
    EXPECT_EQ (scenario->liveContexts, 0);
}

TEST_F (AMDBackEnd, CardAndOutputsReportTheBoard)
{
    initialiseOneBoard();

    EXPECT_EQ (card->getOsIdentifier(), "");
    EXPECT_EQ (card->getOsIndex(), 77);
    EXPECT_EQ (card->getName(), "AMD Radeon Test");
    EXPECT_EQ (card->getNumberOfConnectors(), 2);
    EXPECT_EQ (card->getDedicatedMemory(), 8ull << 30);
    EXPECT_EQ (card->getUsedMemory (false), 0u);
    EXPECT_EQ (card->getOutput (2), nullptr);
    EXPECT_TRUE (card->isEnabled());

    // The connectors are walked from the last one to the first.
    EXPECT_EQ (card->getOutput (0)->getIndex(), 1);
    EXPECT_EQ (card->getOutput (1)->getIndex(), 0);

    auto& plugged = output (0);
    EXPECT_TRUE (plugged.isPlugged());
    EXPECT_FALSE (plugged.hasForcedEdid());
    EXPECT_TRUE (plugged.canForceEdid());
    EXPECT_EQ (plugged.getName(), "REAL PANEL");
    // The position, resolution, colour depth and refresh rate that follow come from the mapped
    // mode, while the native values come from the EDID.
    EXPECT_EQ (plugged.getConnectionType(), amdTestDisplayPortType + 1);
    EXPECT_EQ (plugged.getPosition(), (Position { 0, 0 }));
    EXPECT_EQ (plugged.getResolution(), (Resolution { 1920, 1080 }));
    EXPECT_EQ (plugged.getColorDepth(), 32);
    EXPECT_EQ (plugged.getRefreshRate(), 60.0f);
    EXPECT_EQ (plugged.getNativeResolution(), (Resolution { 1920, 1080 }));
    // Computed from the preferred timing, hence the tolerant comparison: 148.5 MHz over (1920 +
    // 280) x (1080 + 45) = 2,475,000 pixels gives 60 Hz. The mode's own rate is passed through
    // unchanged and can be compared exactly.
    EXPECT_FLOAT_EQ (plugged.getNativeRefreshRate(), 60.0f);
    EXPECT_EQ (plugged.getMaximumPixelClock(), 60000);

    // Only the properties the connection type supports are reported.
    EXPECT_EQ (plugged.getBitRate(), 540);
    EXPECT_EQ (plugged.getNumberOfLanes(), 4);
    // The connection data does hold values for these two, 2160 and 10, but the DisplayPort mask
    // lists only bit rate and lane count, so both must read 0.
    EXPECT_EQ (plugged.getOutputBandwidth(), 0);
    EXPECT_EQ (plugged.getLinkColorDepth(), 0);

    Edid current, original;
    EXPECT_TRUE (plugged.getEdid (current));
    EXPECT_TRUE (plugged.getDefaultEdid (original));
    EXPECT_EQ (current, makeAMDTestEdid ("REAL PANEL"));
    // Nothing is forced yet, so the EDID in use and the display's own are the same.
    EXPECT_EQ (original, current);

    auto& empty = output (1);
    EXPECT_FALSE (empty.isPlugged());
    EXPECT_FALSE (empty.hasForcedEdid());
    EXPECT_EQ (empty.getConnectionType(), 0);
    EXPECT_EQ (empty.getName(), "<No EDID>");
    // The connector's state names display 11, which exists but is not mapped, so the output has no
    // mode and its values fall back to 0.
    EXPECT_EQ (empty.getResolution(), (Resolution { 0, 0 }));
    EXPECT_EQ (empty.getRefreshRate(), 0.0f);
    EXPECT_EQ (empty.getColorDepth(), 0);
    EXPECT_EQ (empty.getOrientation(), 0);

    // Connection calls of a display's connector go to the display's logical adapter.
    for (auto& call : scenario->callsOf ("Adapter_ConnectionData_Get"))
        EXPECT_EQ (call.adapter, 0);
}

TEST_F (AMDBackEnd, ModesComeFromTheCurrentEdid)
{
    initialiseOneBoard();
    auto& plugged = output (0);

    std::vector<DisplayMode> modes;
    ASSERT_TRUE (plugged.getSupportedModes (modes));
    ASSERT_EQ (modes.size(), 1u);
    EXPECT_EQ (modes[0].width, 1920u);

    std::set<float> rates;
    ASSERT_TRUE (plugged.getSupportedRefreshRates (rates));
    EXPECT_EQ (rates.size(), 1u);

    std::vector<Resolution> resolutions;
    // Asks with the rate taken from the mode list instead of a literal 60, because the rate is
    // calculated and has to match the stored value.
    ASSERT_TRUE (plugged.getResolutionsAtRefreshRate (modes[0].refreshRate, resolutions));
    EXPECT_EQ (resolutions, (std::vector<Resolution> { { 1920, 1080 } }));
    // Half a hertz away nothing matches. The call still answers true, and it must empty the list
    // left from the call before.
    ASSERT_TRUE (plugged.getResolutionsAtRefreshRate (modes[0].refreshRate + 0.5f, resolutions));
    EXPECT_TRUE (resolutions.empty());

    // Without an EDID there are no modes.
    EXPECT_FALSE (output (1).getSupportedModes (modes));
    EXPECT_FALSE (output (1).getSupportedRefreshRates (rates));
}

TEST_F (AMDBackEnd, ModeSettersSendTheModeAndReadItBack)
{
    initialiseOneBoard();
    auto& plugged = output (0);
    juce::String error;

    ASSERT_TRUE (plugged.setResolution (1280, 720, error)) << error;
    ASSERT_EQ (scenario->modesSet.size(), 1u);
    EXPECT_EQ (scenario->modesSet[0].iXRes, 1280);
    EXPECT_EQ (scenario->modesSet[0].iYRes, 720);
    auto sent = scenario->callsOf ("Display_Modes_Set");
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].adapter, 0);
    // The mode goes to the display's logical adapter and carries its logical index, 10, not the
    // connector's index, 0.
    EXPECT_EQ (sent[0].value, 10);
    // One read follows the write, so the output shows what the driver accepted and not simply what
    // was asked for.
    EXPECT_EQ (scenario->callsOf ("Display_Modes_Get").size(), 1u);
    EXPECT_EQ (plugged.getResolution(), (Resolution { 1280, 720 }));

    ASSERT_TRUE (plugged.setRefreshRate (50.0f, error));
    EXPECT_EQ (scenario->modesSet.back().fRefreshRate, 50.0f);
    ASSERT_TRUE (plugged.setOrientation (90, error));
    EXPECT_EQ (scenario->modesSet.back().iOrientation, 90);
    EXPECT_EQ (plugged.getOrientation(), 90);
    ASSERT_TRUE (plugged.setMode ({ 1600, 900, 75.0f }, error));
    EXPECT_EQ (scenario->modesSet.back().iXRes, 1600);
    EXPECT_EQ (scenario->modesSet.back().fRefreshRate, 75.0f);
    EXPECT_EQ (plugged.getRefreshRate(), 75.0f);

    // What the driver answers is what the output then shows.
    scenario->adapters[0].maps[0].displayMode.iXRes = 2560;
    // The fake's mode was changed behind the output's back, and the output learns of it only
    // through this reload.
    EXPECT_TRUE (card->reloadDisplaySettings (error));
    EXPECT_EQ (plugged.getResolution().width, 2560u);

    scenario->forced["Display_Modes_Set"] = { -1, 0 };
    EXPECT_FALSE (plugged.setResolution (800, 600, error));
    EXPECT_EQ (error, "Error in the application of your settings.");

    // The first failure has to be lifted, or the setter would stop at the write and never reach
    // the read that is to fail now.
    scenario->forced.clear();
    scenario->forced["Display_Modes_Get"] = { -1, 0 };
    EXPECT_FALSE (plugged.setRefreshRate (60.0f, error));
    EXPECT_EQ (error, "Error in the update of the new values settings.");
    EXPECT_FALSE (card->reloadDisplaySettings (error));
}

TEST_F (AMDBackEnd, AnOutputWithoutModeRefusesEverySetterWithItsOwnText)
{
    initialiseOneBoard();
    auto& empty = output (1);
    // Drops the calls made while initialising, so that the empty list at the end proves the
    // refusals never reached the driver.
    clearCalls();

    struct Case
    {
        std::function<bool (juce::String&)> set;
        const char* error;
    };

    // Setting the resolution with a rate and setting a whole mode share one text. The last row
    // differs in kind: an output can become primary when it is active or emulated, and this one is
    // neither.
    const Case cases[] = {
        { [&] (juce::String& e) { return empty.setResolution (800, 600, e); },
          "Unable to set resolution, the output is not actived." },
        { [&] (juce::String& e) { return empty.setRefreshRate (50.0f, e); },
          "Unable to set refresh rate, the output is not actived." },
        { [&] (juce::String& e) { return empty.setOrientation (1, e); },
          "Unable to set orientation, the output is not actived." },
        { [&] (juce::String& e) { return empty.setResolutionAndRefreshRate ({ 800, 600 }, 50.0f, e); },
          "Unable to resolution, the output is not actived." },
        { [&] (juce::String& e) { return empty.setMode ({ 800, 600, 50.0f }, e); },
          "Unable to resolution, the output is not actived." },
        { [&] (juce::String& e) { return empty.setPosition (10, 10, e); },
          "Unable to set position, the output is not actived." },
        { [&] (juce::String& e) { return empty.setPrimary (e); },
          "This output can't be primary screen (not emulated or not active)." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.error);
        juce::String error;
        EXPECT_FALSE (c.set (error));
        EXPECT_EQ (error, c.error);
    }

    EXPECT_TRUE (scenario->calls.empty());
}

TEST_F (AMDBackEnd, PositionsReachTheDriverWithTheCardsDisplaySettings)
{
    initialiseOneBoard();
    juce::String error;

    // A new position is only remembered by the output. Nothing reaches the driver until the card
    // applies its display settings, which sends the positions together as maps.
    ASSERT_TRUE (output (0).setPosition (1920, 40, error));
    EXPECT_EQ (output (0).getPosition(), (Position { 1920, 40 }));
    EXPECT_TRUE (scenario->callsOf ("Display_DisplayMapConfig_Set").empty());
    EXPECT_TRUE (scenario->modesSet.empty());

    ASSERT_TRUE (card->applyDisplaySettings (error)) << error;
    ASSERT_EQ (scenario->lastMapsSet.size(), 1u);
    EXPECT_EQ (scenario->lastMapsSet[0].displayMode.iXPos, 1920);
    EXPECT_EQ (scenario->lastMapsSet[0].displayMode.iYPos, 40);
    // The maps go to the card's own adapter index, whereas a mode goes to the logical adapter of
    // its display.
    EXPECT_EQ (scenario->callsOf ("Display_DisplayMapConfig_Set")[0].adapter, card->getAdapterIndex());
    EXPECT_EQ (scenario->callsOf ("Display_Modes_Get").size(), 1u);   // reloaded
    EXPECT_EQ (output (0).getPosition(), (Position { 1920, 40 }));

    // A positive code can be a failure too: 3 makes the call fail and adds the restart message.
    scenario->forced["Display_DisplayMapConfig_Set"] = { 3, 0 };
    EXPECT_FALSE (card->applyDisplaySettings (error));
    EXPECT_EQ (error, "Fail to edit the current displays settings.\nNeed to restart.");
}

TEST_F (AMDBackEnd, ForcedEdidIsSentWithTheChosenConnectionAndEmulationMode)
{
    initialiseOneBoard();
    auto& empty = output (1);
    juce::String error;

    // The connector has no type until a connection is chosen.
    EXPECT_FALSE (empty.forceEdid (makeAMDTestEdid ("EMULATED"), error, 1));
    EXPECT_EQ (error, "The output have no type.");
    EXPECT_TRUE (scenario->dataSet.empty());

    // The arguments after the type are lanes, bit rate, bandwidth and colour depth. HDMI on this
    // board supports only the last of them, so just the 8 is expected in the data sent below.
    ASSERT_TRUE (empty.setConnection (amdTestHdmiType + 1, 2, 270, 1080, 8, error)) << error;
    EXPECT_EQ (empty.getConnectionType(), amdTestHdmiType + 1);

    struct Case
    {
        int asked, sent;
    };

    // Modes 0 to 3 are sent as asked, and values outside that range become 3, as 7 and -1 do.
    const Case modes[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 7, 3 }, { -1, 3 } };

    for (auto& m : modes)
    {
        SCOPED_TRACE (m.asked);
        clearCalls();
        error = {};
        // Each round needs a new name, because forcing a name already in use leaves a warning in
        // the error text, which is expected to be empty here.
        auto edid = makeAMDTestEdid (("EMULATED " + juce::String (m.asked)).toRawUTF8());
        ASSERT_TRUE (empty.forceEdid (edid, error, m.asked)) << error;
        EXPECT_EQ (error, "");

        auto emulation = scenario->callsOf ("Adapter_EmulationMode_Set");
        ASSERT_EQ (emulation.size(), 1u);
        EXPECT_EQ (emulation[0].value, m.sent);
        EXPECT_EQ (emulation[0].connector, 1);

        // The connection data carries the EDID and the chosen connection.
        const auto& sent = scenario->dataSet.back();
        EXPECT_EQ (sent.iDataSize, 128);
        EXPECT_EQ (std::memcmp (sent.EdidData, edid.getData(), 128), 0);
        EXPECT_EQ (sent.iConnectionType, amdTestHdmiType);
        EXPECT_EQ (sent.aConnectionProperties.iColorDepth, 8);
        // The valid properties are the port's mask for the chosen type, not a list of the
        // arguments that were given.
        EXPECT_EQ (sent.aConnectionProperties.iValidProperties, adl::propertyColorDepth | adl::propertyStereo3dCaps);

        // The driver's state decides: emulation mode 0 is no emulation.
        EXPECT_EQ (empty.hasForcedEdid(), m.sent != 0);
        // The name follows the EDID just sent in every round, including mode 0, where the output
        // does not count as forced.
        EXPECT_EQ (empty.getName(), edid.getName());
        EXPECT_FALSE (scenario->callsOf ("Main_Control_Refresh").empty());   // the card was updated
    }

    // The same name again is forced, with a warning.
    error = {};
    // The last round of the loop left "EMULATED -1" in place, so this repeats the current name.
    // The text is set although the call succeeds, so a caller cannot take a non-empty text for a
    // failure.
    EXPECT_TRUE (empty.forceEdid (makeAMDTestEdid ("EMULATED -1"), error, 3));
    EXPECT_EQ (error, "It's necessary to change the name before initialize from new value.");

    // A forced output may be made primary.
    clearCalls();
    EXPECT_TRUE (empty.setPrimary (error));
    EXPECT_EQ (scenario->callsOf ("Adapter_Primary_Set").size(), 1u);
    scenario->forced["Adapter_Primary_Set"] = { -1, 0 };
    EXPECT_FALSE (empty.setPrimary (error));
    EXPECT_EQ (error, "Error during the primary setting.\nFail to call driver function. Please check your settings.");
}

TEST_F (AMDBackEnd, EdidsThatCannotBeForcedAreRefused)
{
    initialiseOneBoard();
    auto& plugged = output (0);
    juce::String error;

    EXPECT_FALSE (plugged.forceEdid (Edid(), error, 1));
    EXPECT_EQ (error, "The edid emulated is not standard (empty or too big).");

    // The record keeps at most 256 bytes: a longer EDID never reaches past the driver's 1024.
    std::vector<uint8_t> longBytes (1025, 0);
    // The first 128 bytes form a valid block and the rest are zeros, so only the length is
    // unusual. Of the 1025 bytes the record keeps 256, and that is the size sent.
    auto block = makeAMDTestEdidBytes ("LONG");
    std::copy (block.begin(), block.end(), longBytes.begin());
    ASSERT_TRUE (plugged.forceEdid (Edid (longBytes.data(), longBytes.size()), error, 3)) << error;
    EXPECT_EQ (scenario->dataSet.back().iDataSize, (int) Edid::maximumSize);

    // The capability is read when a card first loads, so the existing card would not notice the
    // change and a second environment is made.
    scenario->adapters[0].edidCaps = 0;
    AMDConcreteGraphicsEnvironment noEdidManagement (PEDID_FAKE_ADL_Full);
    ASSERT_TRUE (noEdidManagement.initialize (error));
    // Output 1 is connector 0, the plugged DisplayPort, because the list is in reverse order. The
    // refusal therefore comes from the missing capability and not from a missing type.
    auto* other = noEdidManagement.getGraphicsCard (0)->getOutput (1);
    EXPECT_FALSE (other->canForceEdid());
    EXPECT_FALSE (other->forceEdid (makeAMDTestEdid ("X"), error, 1));
    EXPECT_EQ (error, "Edid is not supported for this output type.");
    EXPECT_FALSE (other->removeForcedEdid (error));
    EXPECT_EQ (error, "Edid is not supported for that output type.");
    EXPECT_TRUE (noEdidManagement.shutdown());
}

TEST_F (AMDBackEnd, AFailedForceKeepsTheCurrentEdid)
{
    initialiseOneBoard();
    auto& plugged = output (0);

    struct Case
    {
        const char* entry;
        int code;
        const char* error;
    };

    const Case cases[] = {
        { "Adapter_ConnectionData_Set", -1,
          "Echec to force Edid.\nFail to call driver function. Please check your settings." },
        { "Adapter_EmulationMode_Set", 4, "Echec to force Edid.\nNeed to wait." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        // Without clearing, the first row's failure would still be active and would hide the
        // second one.
        scenario->forced.clear();
        scenario->forced[c.entry] = { c.code, 0 };
        juce::String error;
        EXPECT_FALSE (plugged.forceEdid (makeAMDTestEdid ("REFUSED"), error, 1));
        EXPECT_EQ (error, c.error);
        // A failure at either entry must leave the output unforced and still showing the display's
        // own EDID.
        EXPECT_FALSE (plugged.hasForcedEdid());
        EXPECT_EQ (plugged.getName(), "REAL PANEL");
    }

}

TEST_F (AMDBackEnd, RemovingAForcedEdidRecoversTheDisplaysOwn)
{
    initialiseOneBoard();
    auto& plugged = output (0);
    juce::String error;

    // Not forced: nothing to do, nothing called.
    clearCalls();
    // Removing what was never forced counts as success, so callers need not check first.
    EXPECT_TRUE (plugged.removeForcedEdid (error));
    EXPECT_TRUE (scenario->calls.empty());

    ASSERT_TRUE (plugged.forceEdid (makeAMDTestEdid ("EMULATED"), error, 3)) << error;
    ASSERT_TRUE (plugged.hasForcedEdid());
    EXPECT_EQ (plugged.getName(), "EMULATED");

    scenario->forced["Adapter_ConnectionData_Remove"] = { -1, 0 };
    EXPECT_FALSE (plugged.removeForcedEdid (error));
    EXPECT_EQ (error, "Error during the remove of forced edid.\nFail to call driver function. Please check your settings.");
    EXPECT_TRUE (plugged.hasForcedEdid());

    scenario->forced.clear();
    scenario->forced["Main_Control_Refresh"] = { -1, 0 };
    // After the failed refresh the output still counts as forced. The next call relies on that: it
    // must send emulation mode 0 again, which the early return for an unforced output would skip.
    EXPECT_FALSE (plugged.removeForcedEdid (error));
    EXPECT_EQ (error, "Error to update the output state.");

    scenario->forced.clear();
    clearCalls();
    ASSERT_TRUE (plugged.removeForcedEdid (error)) << error;
    EXPECT_FALSE (plugged.hasForcedEdid());
    EXPECT_EQ (plugged.getName(), "REAL PANEL");
    ASSERT_EQ (scenario->callsOf ("Adapter_EmulationMode_Set").size(), 1u);
    // Mode 0 turns the emulation off, in addition to removing the data.
    EXPECT_EQ (scenario->callsOf ("Adapter_EmulationMode_Set")[0].value, 0);

    Edid original;
    plugged.getDefaultEdid (original);
    EXPECT_EQ (original.getName(), "REAL PANEL");

    // An emulated display without a real one loses both EDIDs.
    auto& empty = output (1);
    ASSERT_TRUE (empty.setConnection (amdTestHdmiType + 1, 0, 0, 0, 8, error));
    ASSERT_TRUE (empty.forceEdid (makeAMDTestEdid ("EMULATED"), error, 2)) << error;
    // Earlier reads of connector 1 have to be forgotten, as the loop below may judge only those
    // made by the removal.
    clearCalls();
    ASSERT_TRUE (empty.removeForcedEdid (error)) << error;
    EXPECT_EQ (empty.getName(), "<No EDID>");

    for (auto& call : scenario->callsOf ("Adapter_ConnectionData_Get"))
        EXPECT_NE (call.connector, 1);   // no display's EDID to recover
    EXPECT_FALSE (empty.hasForcedEdid());
}

TEST_F (AMDBackEnd, ConnectionsAreCheckedAgainstWhatThePortSupports)
{
    initialiseOneBoard();
    auto& plugged = output (0);

    // Types count from 1 here, so the library's 0 to 13 arrive as 1 to 14. The three values tried
    // are no type, one past the end and a negative one.
    for (int type : { 0, 15, -1 })
    {
        SCOPED_TRACE (type);
        juce::String error;
        EXPECT_FALSE (plugged.setConnection (type, 4, 540, 0, 0, error));
        EXPECT_EQ (error, "The connector type can't be used.");
    }

    juce::String error;
    // Type 1 is the library's type 0: it is within range, but its bit is missing from the port's
    // mask, so it gets the second text.
    EXPECT_FALSE (plugged.setConnection (1, 4, 540, 0, 0, error));
    EXPECT_EQ (error, "Provided connection type is not supported on this port.");

    // The DisplayPort connector takes HDMI because its mask includes it. Of the four values only
    // the colour depth, 12, is kept.
    ASSERT_TRUE (plugged.setConnection (amdTestHdmiType + 1, 1, 2, 3, 12, error));
    EXPECT_EQ (plugged.getConnectionType(), amdTestHdmiType + 1);
    EXPECT_EQ (plugged.getLinkColorDepth(), 12);
    EXPECT_EQ (plugged.getNumberOfLanes(), 0);   // not a property of that type
    EXPECT_EQ (plugged.getBitRate(), 0);

    // The port's supported types are asked for when a connection is set, so even a type that was
    // valid a moment ago is refused if that query fails.
    scenario->forced["Adapter_SupportedConnections_Get"] = { -8, 0 };
    EXPECT_FALSE (plugged.setConnection (amdTestDisplayPortType + 1, 4, 540, 0, 0, error));
    EXPECT_EQ (error, "Can't verify if the connection type is supported by the graphic card.\n"
                      "The function is not supported by your driver or your settings are wrong, please check them.");
}

TEST_F (AMDBackEnd, UpdateFindsOutputsByTheirConnectors)
{
    initialiseOneBoard();
    juce::String error;

    // The board now lists its connectors in the other order, with a third one.
    auto& connectors = scenario->adapters[0].connectors;
    // Matching by position would now exchange the two outputs, giving the 1920 x 1080 mode to the
    // empty port.
    std::reverse (connectors.begin(), connectors.end());
    fakeadl::Connector extra;
    extra.connectorIndex = 5;
    connectors.push_back (extra);

    ASSERT_TRUE (card->update (error)) << error;
    // Connector 5 gets no output: an update refreshes the outputs made at initialisation and adds
    // none.
    EXPECT_EQ (card->getNumberOfOutputs(), 2u);
    EXPECT_EQ (output (0).getResolution(), (Resolution { 1920, 1080 }));
    EXPECT_EQ (output (1).getResolution(), (Resolution { 0, 0 }));

    // A failed reload leaves the outputs on the arrangement they had.
    scenario->forced["Display_DisplayMapConfig_Get"] = { -1, 0 };
    EXPECT_FALSE (card->update (error));
    EXPECT_EQ (error, "Error to update graphic card.");
    EXPECT_EQ (output (0).getResolution(), (Resolution { 1920, 1080 }));

    scenario->forced.clear();
    scenario->forced["Main_Control_Refresh"] = { -1, 0 };
    error = {};
    EXPECT_FALSE (card->update (error));
    EXPECT_EQ (error, "Error to update graphic card.");

    // A display unplugged meanwhile is seen by the next update.
    scenario->forced.clear();
    // The -1 names no display. The scenario's map still holds display 10, so the zero resolution
    // checked below has to come from the connector's state.
    fakeConnector (0).state = { 0, 0, -1 };
    ASSERT_TRUE (card->update (error));
    EXPECT_FALSE (output (0).isPlugged());
    EXPECT_EQ (output (0).getResolution(), (Resolution { 0, 0 }));
}

TEST_F (AMDBackEnd, ShutdownReportsARefusedContextAndLeavesNoneBehind)
{
    initialiseOneBoard();

    // The environment's, the card's and the two outputs' contexts; the first destroy is refused.
    clearCalls();
    // The third number limits how many calls are forced: one destroy fails and the following ones
    // work.
    scenario->forced["Main_Control_Destroy"] = { -1, 0, 1 };

    // The refusal makes the answer false, but it must not stop the release of the other contexts
    // or leave its own behind, as the count of 0 shows.
    EXPECT_FALSE (environment->shutdown());
    EXPECT_EQ (environment->getNumberOfGraphicsCards(), 0u);
    EXPECT_EQ (scenario->liveContexts, 0);
    EXPECT_TRUE (environment->shutdown());   // nothing left to release
}

TEST_F (AMDBackEnd, CodesReadAsTheirMessagesAndNames)
{
    struct Case
    {
        int code;
        const char* name;
        const char* message;
    };

    // Names and messages are independent of each other: 2 has a name but no message, and a code
    // without a name, such as 0 or -13, reads as its number.
    const Case cases[] = {
        { 4, "ADL_ON_WAIT", "Need to wait." },
        { 1, "ADL_OK_WARNING", "Execution is ok, but with warning." },
        { 2, "ADL_OK_MODE_CHANGE", "" },
        { 0, "0", "" },
        { -1, "ADL_ERR", "Fail to call driver function. Please check your settings." },
        { -5, "ADL_ERR_INVALID_ADL_IDX", "" },
        { -7, "ADL_ERR_INVALID_DIPLAY_IDX", "" },
        { -8, "ADL_ERR_NOT_SUPPORTED",
          "The function is not supported by your driver or your settings are wrong, please check them." },
        { -13, "-13", "" },
        { -21, "ADL_ERR_NO_XDISPLAY", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        EXPECT_EQ (AMDDisplayLibrary::getCodeName (c.code), c.name);
        EXPECT_EQ (AMDDisplayLibrary::getMessage (c.code), c.message);
    }

    // Sizes of zero or less give null. A real block must come from the C allocator, since it is
    // released with std::free.
    EXPECT_EQ (AMDDisplayLibrary::allocate (0), nullptr);
    EXPECT_EQ (AMDDisplayLibrary::allocate (-4), nullptr);
    void* block = AMDDisplayLibrary::allocate (16);
    EXPECT_NE (block, nullptr);
    std::free (block);
}

TEST_F (AMDBackEnd, PrintsTheMappedDisplaysOfTheFirstAdapter)
{
    initialiseOneBoard();
    std::ostringstream printed;
    EXPECT_TRUE (environment->printDisplays (printed));

    // Only display 10 is printed. "HIDDEN" is left out because its info value lacks the mapped
    // flag.
    const std::string expected = "\n\n"
                                 "\tdisplayID : \n"
                                 "\t\tiDisplayLogicalIndex : 10\n"
                                 "\t\tiDisplayPhysicalIndex : 10\n"
                                 "\t\tiDisplayLogicalAdapterIndex : 0\n"
                                 "\t\tiDisplayPhysicalAdapterIndex : 0\n"
                                 "\tiDisplayControllerIndex : 0 (Deprecated) \n"
                                 "\tstrDisplayName : REAL PANEL\n"
                                 "\tstrDisplayManufacturerName : ACME\n"
                                 "\tiDisplayType : 0\n"
                                 "\tiDisplayOutputType : 0\n"
                                 "\tiDisplayConnector : 0\n"
                                 "\tiDisplayInfoMask : 0\n"
                                 "\tiDisplayInfoValue : 5\n"
                                 "\n\n";
    EXPECT_EQ (printed.str(), expected);

    scenario->forced["Display_DisplayInfo_Get"] = { -1, 0 };
    scenario->forced["Adapter_NumberOfAdapters_Get"] = { -20, 0 };
    std::ostringstream failed;
    // Printing answers true even when the driver fails, and puts the code's name in the output
    // instead. Both failures appear, so the failed adapter count (-20) does not stop the display
    // query (-1).
    EXPECT_TRUE (environment->printDisplays (failed));
    EXPECT_EQ (failed.str(), "ADL_ERR_SET_INCOMPLETE\nADL_ERR\n");
}

TEST_F (AMDBackEnd, FactoryTriesAMDAfterTheOtherVendors)
{
    auto makers = getDefaultGraphicsEnvironmentMakers();
    bool listed = false;

    for (auto& row : makers.vendors)
    {
        if (row.name == "AMD")
        {
            auto made = row.make();
            // Compares the code as well as the name, so a row called "AMD" that made another
            // back-end would not count. The environment is only made here, not initialised, so no
            // driver is needed.
            listed = made != nullptr && made->getCode() == 2;
        }
    }

    EXPECT_TRUE (listed);

    // With the fake in place of the driver the factory keeps the AMD back-end.
    scenario->adapters = { makeAMDTestBoard (77, "AMD Radeon Test") };
    // AMD is the only vendor in this list, so the result does not depend on which other drivers
    // the machine has. The platform's entry is taken over from the defaults.
    GraphicsEnvironmentMakers withFake;
    withFake.vendors.push_back ({ "AMD", [] {
        return std::unique_ptr<ConcreteGraphicsEnvironment> (new AMDConcreteGraphicsEnvironment (PEDID_FAKE_ADL_Full)); } });
    withFake.platform = makers.platform;
    ScopedGraphicsEnvironmentMakers scoped (withFake);

    GraphicsEnvironment holder;
    juce::String error;
    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false)) << error;
    EXPECT_EQ (holder.getCode(), 2);
    EXPECT_EQ (holder.getNumberOfGraphicsCards(), 1u);
    // The fixture's own environment is unused in this test, so the holder has to let go of its
    // contexts before TearDown counts them.
    EXPECT_TRUE (holder.release());
}

} // namespace
} // namespace pedid
