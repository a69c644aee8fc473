/*
 * Checks how a concrete environment is chosen, held and released, how the holder searches its
 * cards, what the base classes answer for operations a back-end lacks, and how an output's
 * settings are read and printed. The factory tests install a table of makers through
 * ScopedGraphicsEnvironmentMakers, call createConcreteGraphicsEnvironment and, where order
 * matters, compare the log with the expected steps. The holder tests do this once through hold and
 * then query the cards. Where a log is used it is declared before the makers and the holder:
 * destruction runs in reverse, and a dying environment still writes to it.
 */
#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Pedid/OutputConfiguration.h"

#include "PedidEdidTestBlock.h"
#include "PedidFakeBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace pedid
{
namespace
{

using Log = std::vector<std::string>;

/** A makers row whose environment follows a description and writes into a log. */
GraphicsEnvironmentMakerRow makeFakeRow (fake::EnvironmentDescription description, Log& log)
{
    const auto name = juce::String (description.name);
    // The lambda owns its copy of the description and passes a further copy to each environment,
    // so a row can be used repeatedly. The log is captured by reference and must outlive both the
    // row and what it makes.
    return { name, [description, &log] { return std::make_unique<fake::Environment> (description, log); } };
}

// An empty message makes the environment fail without touching the error text, which lets a test
// see whether an earlier message survives.
fake::EnvironmentDescription failing (std::string name, juce::String message)
{
    return { std::move (name), false, std::move (message), {} };
}

fake::EnvironmentDescription working (std::string name)
{
    return { std::move (name), true, {}, { { "Card of " + juce::String (name), "00-01", 0, {} } } };
}

// The holder must hold a fake: the cast to a reference throws std::bad_cast for another type. The
// returned name lives inside the environment, so it must be used before release.
const std::string& heldName (GraphicsEnvironment& holder)
{
    return dynamic_cast<fake::Environment&> (*holder.environment).getName();
}

// Each case runs the factory once with a fresh log, table and holder. The expected log proves more
// than the answer does: a back-end after the first success must not even be made, and a failed one
// must be destroyed before the next is made.
TEST (PedidGraphicsEnvironmentFactory, TriesTheVendorsInOrderThenThePlatform)
{
    struct Case
    {
        const char* name;
        fake::EnvironmentDescription nvidia, amd, platform;
        bool forceWin32;
        bool answer;
        const char* held;  // "" when nothing is held
        const char* error; // the error text after the call (it starts as "before")
        Log log;
    };

    // The error text follows from who writes it. With both vendors failing it goes from "before"
    // to "no NVIDIA" to "no AMD"; a working platform then empties it, while a platform failing
    // without a message leaves "no AMD". When AMD succeeds, "no NVIDIA" stays although the call
    // returns true, so callers must go by the answer and not by the text. With forceWin32 the text
    // stays "before", even on success.
    const Case cases[] = {
        { "NVIDIA first", working ("NVIDIA"), working ("AMD"), working ("Platform"), false, true, "NVIDIA", "before",
          { "NVIDIA made", "NVIDIA initialised" } },
        { "AMD after a failed NVIDIA keeps NVIDIA's message", failing ("NVIDIA", "no NVIDIA"), working ("AMD"), working ("Platform"),
          false, true, "AMD", "no NVIDIA",
          { "NVIDIA made", "NVIDIA initialised", "NVIDIA destroyed", "AMD made", "AMD initialised" } },
        { "the platform clears the vendors' messages", failing ("NVIDIA", "no NVIDIA"), failing ("AMD", "no AMD"), working ("Platform"),
          false, true, "Platform", "",
          { "NVIDIA made", "NVIDIA initialised", "NVIDIA destroyed", "AMD made", "AMD initialised", "AMD destroyed",
            "Platform made", "Platform initialised" } },
        { "all fail: the last message stays", failing ("NVIDIA", "no NVIDIA"), failing ("AMD", "no AMD"), failing ("Platform", ""),
          false, false, "", "no AMD",
          { "NVIDIA made", "NVIDIA initialised", "NVIDIA destroyed", "AMD made", "AMD initialised", "AMD destroyed",
            "Platform made", "Platform initialised", "Platform destroyed" } },
        { "forceWin32 asks the platform only", working ("NVIDIA"), working ("AMD"), working ("Platform"), true, true, "Platform", "",
          { "Platform made", "Platform initialised" } },
        { "forceWin32 with a failing platform", working ("NVIDIA"), working ("AMD"), failing ("Platform", ""), true, false, "", "before",
          { "Platform made", "Platform initialised", "Platform destroyed" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log log;
        // The vendors' order in this list is the order in which they are tried; the platform is a
        // separate row, asked after them.
        ScopedGraphicsEnvironmentMakers makers ({ { makeFakeRow (c.nvidia, log), makeFakeRow (c.amd, log) },
                                                  makeFakeRow (c.platform, log) });
        GraphicsEnvironment holder;
        // A text that is not empty tells an untouched error apart from one that was cleared.
        juce::String error = "before";

        EXPECT_EQ (createConcreteGraphicsEnvironment (holder, error, c.forceWin32), c.answer);
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (log, c.log);
        // An assertion and not an expectation, because the checks below dereference the held
        // environment.
        ASSERT_EQ (holder.hasEnvironment(), std::string (c.held) != "");

        if (holder.hasEnvironment())
        {
            EXPECT_EQ (heldName (holder), c.held);
            EXPECT_TRUE (holder.release());
            // Release has to shut the environment down before destroying it, so the last two
            // entries are checked from the end: "shut down", then "destroyed".
            EXPECT_EQ (log.back(), std::string (c.held) + " destroyed");
            EXPECT_EQ (log[log.size() - 2], std::string (c.held) + " shut down");
        }
    }
}

// The factory refuses a holder that is already filled, whatever forceWin32 says, and must do so
// before it makes anything: otherwise the log would gain a "made" entry.
TEST (PedidGraphicsEnvironmentFactory, ASecondCallLeavesTheHeldEnvironmentAlone)
{
    Log log;
    ScopedGraphicsEnvironmentMakers makers ({ { makeFakeRow (working ("NVIDIA"), log) }, makeFakeRow (working ("Platform"), log) });
    GraphicsEnvironment holder;
    juce::String error;

    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    // The raw pointer serves only to compare identity: a replacement of the same kind would have
    // the same name but another address.
    auto* held = holder.environment.get();

    for (bool forceWin32 : { false, true })
    {
        EXPECT_FALSE (createConcreteGraphicsEnvironment (holder, error, forceWin32));
        EXPECT_EQ (error, "already initialized");
        EXPECT_EQ (holder.environment.get(), held);
    }

    EXPECT_EQ (log, (Log { "NVIDIA made", "NVIDIA initialised" }));
    EXPECT_TRUE (holder.release());
    EXPECT_FALSE (holder.hasEnvironment());
    EXPECT_FALSE (holder.release()); // nothing held: nothing done
    // Two entries from creation and two from the first release, "shut down" and "destroyed"; the
    // second release adds none.
    EXPECT_EQ (log.size(), 4u);
}

TEST (PedidGraphicsEnvironmentFactory, AHolderThatGoesReleasesWhatItStillHolds)
{
    Log log;
    // An empty vendor list sends the factory straight to the platform, even with forceWin32 false.
    ScopedGraphicsEnvironmentMakers makers ({ {}, makeFakeRow (working ("Platform"), log) });

    {
        // The inner scope ends the holder's life without a call to release, so its destructor has
        // to do both the shutdown and the destruction before the log is read.
        GraphicsEnvironment holder;
        juce::String error;
        ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    }

    EXPECT_EQ (log, (Log { "Platform made", "Platform initialised", "Platform shut down", "Platform destroyed" }));
}

TEST (PedidGraphicsEnvironmentFactory, SkipsMakersThatMakeNothing)
{
    Log log;
    // Two ways of having nothing to offer: a maker that returns a null pointer, and a row whose
    // function is empty. Calling an empty std::function throws std::bad_function_call, so the
    // factory has to test the function before the call and the pointer after it.
    ScopedGraphicsEnvironmentMakers makers ({ { { "absent", [] { return std::unique_ptr<ConcreteGraphicsEnvironment>(); } },
                                                { "unset", {} } },
                                              makeFakeRow (working ("Platform"), log) });
    GraphicsEnvironment holder;
    juce::String error;
    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    EXPECT_EQ (heldName (holder), "Platform");
    holder.release();
}

// The table is state shared by the whole process, so a test that left its own behind would change
// the tests after it. Nested scopes must unwind in reverse order: Inner back to Outer, and Outer
// back to the table found at the start.
TEST (PedidGraphicsEnvironmentFactory, TheScopedMakersPutThePreviousOnesBack)
{
    Log log;
    const auto before = getGraphicsEnvironmentMakers();

    {
        ScopedGraphicsEnvironmentMakers outer ({ {}, makeFakeRow (working ("Outer"), log) });

        {
            ScopedGraphicsEnvironmentMakers inner ({ {}, makeFakeRow (working ("Inner"), log) });
            EXPECT_EQ (getGraphicsEnvironmentMakers().platform.name, "Inner");
        }

        EXPECT_EQ (getGraphicsEnvironmentMakers().platform.name, "Outer");
        // The setter returns the table it replaces. Nothing here puts that back by hand: the end
        // of outer must restore what was there before outer, although "Set" and not "Outer" is
        // installed by then.
        const auto previous = setGraphicsEnvironmentMakers ({ {}, makeFakeRow (working ("Set"), log) });
        EXPECT_EQ (previous.platform.name, "Outer");
    }

    // Tables are compared by the platform's name and the number of vendors.
    EXPECT_EQ (getGraphicsEnvironmentMakers().platform.name, before.platform.name);
    EXPECT_EQ (getGraphicsEnvironmentMakers().vendors.size(), before.vendors.size());
    EXPECT_TRUE (log.empty()); // setting makers makes nothing
}

TEST (PedidGraphicsEnvironmentFactory, TheMachinesOwnBackEndComesUpWithoutVendorLibraries)
{
    // The build's own table: no vendor library is installed on the test machines, so the platform's
    // back-end answers, with the error text emptied.
    ScopedGraphicsEnvironmentMakers makers (getDefaultGraphicsEnvironmentMakers());
    GraphicsEnvironment holder;
    juce::String error = "before";

    ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, false));
    EXPECT_EQ (error, "");
    EXPECT_TRUE (holder.hasEnvironment());
    EXPECT_TRUE (holder.release());
}

//==============================================================================
/** A holder whose environment holds the given cards. */
class PedidGraphicsEnvironmentHolderTest : public ::testing::Test
{
protected:
    Log log;
    // Declared after the log so that it is destroyed first; its environment may still write while
    // it goes.
    GraphicsEnvironment holder;

    // The makers are needed only during the call, so the previous table is back when this returns
    // while the environment stays in the holder. Call it at most once per test, since a filled
    // holder refuses a second environment. The true selects the platform only.
    void hold (std::vector<fake::CardDescription> cards)
    {
        ScopedGraphicsEnvironmentMakers makers ({ {}, makeFakeRow ({ "Fake", true, {}, std::move (cards) }, log) });
        juce::String error;
        ASSERT_TRUE (createConcreteGraphicsEnvironment (holder, error, true));
    }

    // Releasing a holder that is empty does nothing, so this also suits a test that has already
    // released or never got an environment.
    void TearDown() override { holder.release(); }
};

// A name must match whole and with its letter case: "AMD" and "amd 73bf (amdgpu)" both find
// nothing. Of the two cards with equal names the one at index 1 wins, being first. Only with the
// fallback set to true does an unknown name give a card, the one at index 0.
TEST_F (PedidGraphicsEnvironmentHolderTest, FindsCardsByName)
{
    hold ({ { "Intel(R) UHD Graphics", "0000:00:02.0", 0, {} },
            { "AMD 73BF (amdgpu)", "0000:03:00.0", 12ull << 30, {} },
            { "AMD 73BF (amdgpu)", "0000:04:00.0", 12ull << 30, {} } });

    ASSERT_EQ (holder.getNumberOfGraphicsCards(), 3u);
    EXPECT_EQ (holder.findGraphicsCardByName ("AMD 73BF (amdgpu)", false), holder.getGraphicsCard (1));
    EXPECT_EQ (holder.findGraphicsCardByName ("amd 73bf (amdgpu)", false), nullptr);
    EXPECT_EQ (holder.findGraphicsCardByName ("AMD", false), nullptr);
    EXPECT_EQ (holder.findGraphicsCardByName ("Missing", true), holder.getGraphicsCard (0));

    // Identifiers tell cards of the same name apart, so the match is exact: one cut short or
    // followed by a space gives -1, the answer for not found.
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier ("0000:04:00.0"), 2);
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier ("0000:04:00"), -1);
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier ("0000:03:00.0 "), -1);
}

// The two identifiers differ only in letter case. A search that ignored case would return 0 for
// both queries.
TEST_F (PedidGraphicsEnvironmentHolderTest, FindsIdentifiersWithTheirLetterCase)
{
    hold ({ { "A", "00-1A-2B", 0, {} }, { "B", "00-1a-2b", 0, {} } });
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier ("00-1a-2b"), 1);
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier ("00-1A-2B"), 0);
}

// The fallback means the first card, so with no cards it has to give null instead of reading index
// 0. An empty identifier finds nothing either.
TEST_F (PedidGraphicsEnvironmentHolderTest, WithoutCardsFindsNothingEvenWithTheFallback)
{
    hold ({});
    EXPECT_EQ (holder.findGraphicsCardByName ("Any", true), nullptr);
    EXPECT_EQ (holder.findGraphicsCardIndexByOsIdentifier (""), -1);
    EXPECT_EQ (holder.findLargestNonIntelGraphicsCard(), nullptr);
    EXPECT_EQ (log, (Log { "Fake made", "Fake initialised" })); // no card asked for out of range
}

// Intel's card is passed over by its name. Among the others the best goes from 8 GiB at index 1 to
// 32 GiB at index 2; the equal 32 GiB at index 3 does not replace it, so the comparison must be
// strictly greater.
TEST_F (PedidGraphicsEnvironmentHolderTest, FindsTheLargestCardThatIsNotIntels)
{
    hold ({ { "Intel(R) Arc A770", "1", 16ull << 30, {} },
            { "NVIDIA Quadro P4000", "2", 8ull << 30, {} },
            { "AMD Radeon Pro W6800", "3", 32ull << 30, {} },
            { "AMD Radeon Pro W6800 (second)", "4", 32ull << 30, {} } });

    EXPECT_EQ (holder.findLargestNonIntelGraphicsCard(), holder.getGraphicsCard (2)); // the earlier of two equals
}

TEST_F (PedidGraphicsEnvironmentHolderTest, FindsNoLargestCardAmongIntelsOnly)
{
    // Both spellings, "Intel" and "INTEL", count as Intel's, so letter case is ignored here,
    // unlike in the search by name. The 8 GiB of the second card does not help it: with no other
    // maker present the answer is null.
    hold ({ { "Intel(R) UHD Graphics 630", "1", 0, {} }, { "INTEL Arc", "2", 8ull << 30, {} } });
    EXPECT_EQ (holder.findLargestNonIntelGraphicsCard(), nullptr);
}

TEST_F (PedidGraphicsEnvironmentHolderTest, ForwardsToItsEnvironmentOrAnswersForNone)
{
    // Before hold the holder is empty and has to answer by itself, without dereferencing an
    // environment.
    EXPECT_FALSE (holder.getCapabilityA());
    EXPECT_EQ (holder.getCode(), 2);
    EXPECT_FALSE (holder.getCapabilityB());
    EXPECT_FALSE (holder.printDisplays());
    EXPECT_EQ (holder.findGraphicsCardByName ("Any", true), nullptr);

    // The fake overrides none of the four queries below, so these are the answers of
    // ConcreteGraphicsEnvironment, passed on by the holder. The code changes from 2 to 0 and
    // printDisplays from false to true, which tells an empty holder from one that has an
    // environment without cards.
    hold ({});
    EXPECT_FALSE (holder.getCapabilityA());
    EXPECT_EQ (holder.getCode(), 0);
    EXPECT_FALSE (holder.getCapabilityB());
    EXPECT_TRUE (holder.printDisplays());
}

// An output counts as active when it is plugged or has a forced EDID, and neither kind takes
// precedence: the lowest index wins. On the card "forced second" the outputs are off, forced,
// plugged, so the area is the forced one's, { -1920, 0 } with 1920 x 1080; on "plugged first" the
// same two in the other order give 3840 x 2160.
TEST_F (PedidGraphicsEnvironmentHolderTest, FindsTheFirstActiveOutput)
{
    const fake::OutputState off;
    fake::OutputState forced;
    forced.forced = true;
    forced.position = { -1920, 0 };
    forced.resolution = { 1920, 1080 };
    fake::OutputState plugged;
    plugged.plugged = true;
    plugged.position = { 0, 0 };
    plugged.resolution = { 3840, 2160 };

    hold ({ { "no outputs", "1", 0, {} },
            { "none active", "2", 0, { off, off } },
            { "forced second", "3", 0, { off, forced, plugged } },
            { "plugged first", "4", 0, { plugged, forced } },
            { "forced only", "5", 0, { forced } } });

    struct Case
    {
        size_t card;
        bool active;
        Position position;
        Resolution resolution;
    };

    // Start values that no output uses, so that writing to the arguments without an active output
    // would show. Zeros would not do for the position, since the plugged output sits at { 0, 0 }.
    const Position untouched { 7, 7 };
    const Case cases[] = {
        { 0, false, untouched, { 1, 1 } },
        { 1, false, untouched, { 1, 1 } },
        { 2, true, { -1920, 0 }, { 1920, 1080 } },
        { 3, true, { 0, 0 }, { 3840, 2160 } },
        { 4, true, { -1920, 0 }, { 1920, 1080 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (holder.getGraphicsCard (c.card)->getName());
        Position position = untouched;
        Resolution resolution { 1, 1 };
        EXPECT_EQ (holder.getGraphicsCard (c.card)->getFirstActiveOutputArea (position, resolution), c.active);
        // Must agree with the answer of getFirstActiveOutputArea for every card, including the one
        // without outputs.
        EXPECT_EQ (holder.getGraphicsCard (c.card)->hasActiveOutput(), c.active);
        EXPECT_EQ (position, c.position);
        EXPECT_EQ (resolution, c.resolution);
    }
}

//==============================================================================
/** A card and an output that implement only what every back-end must: the rest is the bases'. */
class BareOutput final : public DeviceOutput
{
public:
    // A pure virtual added to DeviceOutput has to be implemented here too, or the class becomes
    // abstract and the test no longer compiles. Optional operations stay out, because overriding
    // them would hide the base's answer.
    int getIndex() override { return 0; }
    Position getPosition() override { return {}; }
    Resolution getResolution() override { return {}; }
    int getColorDepth() override { return 0; }
    float getRefreshRate() override { return 0.0f; }
    int getOrientation() override { return 0; }
    Resolution getNativeResolution() override { return {}; }
    float getNativeRefreshRate() override { return 0.0f; }
    int getMaximumPixelClock() override { return 0; }
    bool getSupportedRefreshRates (std::set<float>&) override { return false; }
    bool getResolutionsAtRefreshRate (float, std::vector<Resolution>&) override { return false; }
    bool getSupportedModes (std::vector<DisplayMode>&) override { return false; }
    juce::String getName() override { return {}; }
};

class BareCard final : public GraphicsCard
{
public:
    juce::String getOsIdentifier() override { return {}; }
    int getOsIndex() override { return -1; }
    juce::String getName() override { return {}; }
    size_t getNumberOfOutputs() override { return 0; }
    DeviceOutput* getOutput (size_t) override { return nullptr; }
};

// A back-end may leave out the optional operations, and callers then rely on the bases to refuse
// in one uniform way: false, with "not supported" as the error text.
TEST (PedidBaseAnswers, OperationsABackEndLacksAreNotSupported)
{
    BareOutput output;
    BareCard card;
    const auto edid = Edid (testblock::makeTestEdidBlock().data(), 128);

    // Wrapping each call in the same signature lets one loop check them all, and the name tells
    // which one failed. The lambdas refer to the locals above, so they must not outlive this test.
    const std::pair<const char*, std::function<bool (juce::String&)>> operations[] = {
        { "setConnection", [&] (juce::String& e) { return output.setConnection (1, 4, 2, 3, 8, e); } },
        { "setResolution", [&] (juce::String& e) { return output.setResolution (1920, 1080, e); } },
        { "setRefreshRate", [&] (juce::String& e) { return output.setRefreshRate (60.0f, e); } },
        { "setOrientation", [&] (juce::String& e) { return output.setOrientation (1, e); } },
        { "forceEdid", [&] (juce::String& e) { return output.forceEdid (edid, e, 0); } },
        { "removeForcedEdid", [&] (juce::String& e) { return output.removeForcedEdid (e); } },
        { "setPrimary", [&] (juce::String& e) { return output.setPrimary (e); } },
        { "setMode", [&] (juce::String& e) { return output.setMode ({ 1920, 1080, 60.0f }, e); } },
        { "setResolutionAndRefreshRate", [&] (juce::String& e) { return output.setResolutionAndRefreshRate ({ 1920, 1080 }, 60.0f, e); } },
        { "setPosition", [&] (juce::String& e) { return output.setPosition (0, 0, e); } },
        { "update", [&] (juce::String& e) { return card.update (e); } },
        { "applyDisplaySettings", [&] (juce::String& e) { return card.applyDisplaySettings (e); } },
        { "reloadDisplaySettings", [&] (juce::String& e) { return card.reloadDisplaySettings (e); } },
    };

    for (const auto& [name, operation] : operations)
    {
        SCOPED_TRACE (name);
        juce::String error = "before";
        EXPECT_FALSE (operation (error));
        EXPECT_EQ (error, "not supported");
    }

    EXPECT_FALSE (output.canForceEdid());
    EXPECT_FALSE (output.hasForcedEdid());
    EXPECT_FALSE (output.isPlugged());
    // Each of these answers is zero in the base, so one sum covers the five.
    EXPECT_EQ (output.getConnectionType() + output.getNumberOfLanes() + output.getBitRate()
               + output.getOutputBandwidth() + output.getLinkColorDepth(), 0);

    // Starting from a filled EDID shows that a refused read leaves the argument alone; an empty
    // one could not tell this from being cleared.
    Edid untouched = edid;
    EXPECT_FALSE (output.getEdid (untouched));
    EXPECT_FALSE (output.getDefaultEdid (untouched));
    EXPECT_EQ (untouched, edid);

    EXPECT_EQ (card.getSerialNumber(), "");
    EXPECT_EQ (card.getPciIdentifier(), "");
    EXPECT_EQ (card.getUsedMemory (false) + card.getUsedMemory (true) + card.getDedicatedMemory() + card.getSharedSystemMemory(), 0u);
    EXPECT_TRUE (card.getDisplayNames().isEmpty());

    // Unlike the EDID reads, this refusal does write: the four loads start at 0.5 and must all
    // come back as 0, so a caller that ignores the answer shows no stale figures.
    GraphicsCard::Performances loads { 0.5, 0.5, 0.5, 0.5 };
    EXPECT_FALSE (card.getPerformances (loads));
    EXPECT_EQ (loads.gpu + loads.memoryController + loads.videoEngine + loads.busInterface, 0.0);

    // The enabled flag is kept by the base class, starts as true and needs nothing from the
    // back-end.
    EXPECT_TRUE (card.isEnabled());
    card.disable();
    EXPECT_FALSE (card.isEnabled());
    card.enable();
    EXPECT_TRUE (card.isEnabled());
}

//==============================================================================
TEST (PedidOutputConfiguration, ReadsAnOutputInItsOrder)
{
    // The values differ from the record's defaults and mostly from each other, so that a field
    // filled from the wrong getter shows up.
    fake::OutputState state;
    state.plugged = true;
    state.position = { 1920, -10 };
    state.resolution = { 2560, 1440 };
    state.refreshRate = 59.94f;
    state.edid = Edid (testblock::makeTestEdidBlock().data(), 128);
    state.connectionType = 10;
    state.lanes = 4;
    state.bitRate = 3;
    state.bandwidth = 2;
    state.colorDepth = 8;
    fake::Output output (1, state);

    // The card index comes first, then the output's index; 2 and 1 are unequal so that swapping
    // them would fail.
    const auto configuration = OutputConfiguration::read (2, 1, output);

    // The whole list is compared, so a query that is added, dropped, repeated or moved fails here
    // even if the resulting record is the same.
    EXPECT_EQ (output.queries, (std::vector<std::string> { "refreshRate", "resolution", "position", "plugged", "forced", "edid",
                                                           "connection", "lanes", "bitRate", "bandwidth", "colorDepth" }));
    EXPECT_EQ (configuration.cardIndex, 2);
    EXPECT_EQ (configuration.outputIndex, 1);
    EXPECT_TRUE (configuration.plugged);
    EXPECT_FALSE (configuration.forcedEdid);
    EXPECT_FLOAT_EQ (configuration.refreshRate, 59.94f);
    EXPECT_EQ (configuration.width, 2560u);
    EXPECT_EQ (configuration.height, 1440u);
    EXPECT_EQ (configuration.x, 1920);
    // Positions are signed, since an output may lie above or left of the origin; width and height
    // are unsigned.
    EXPECT_EQ (configuration.y, -10);
    EXPECT_EQ (configuration.edid, state.edid);
    EXPECT_EQ (configuration.connectionType, 10);
    EXPECT_EQ (configuration.numberOfLanes, 4);
    EXPECT_EQ (configuration.bitRate, 3);
    EXPECT_EQ (configuration.outputBandwidth, 2);
    EXPECT_EQ (configuration.linkColorDepth, 8);

    // A copy owns its EDID.
    auto copy = configuration;
    juce::String error;
    // Renaming the copy must leave the source's name as it was, which fails if the two share the
    // EDID's bytes.
    ASSERT_TRUE (copy.edid.setName ("Copy", error));
    EXPECT_EQ (configuration.edid.getName(), "TESTDISPLAY");

    // Without an EDID the record's stays empty.
    fake::Output bare (0, {});
    EXPECT_TRUE (OutputConfiguration::read (0, 0, bare).edid.isEmpty());

    const OutputConfiguration defaults;
    // An index of -1 marks a record that has not been read from an output, since 0 is a real card
    // and a real output.
    EXPECT_EQ (defaults.cardIndex, -1);
    EXPECT_EQ (defaults.outputIndex, -1);
    EXPECT_TRUE (defaults.edid.isEmpty());
}

// One record is printed with three combinations of the two flags. Either flag alone is enough for
// the five further lines, giving nine in all; with neither, the report stops after four although
// the other fields are filled.
TEST (PedidOutputConfiguration, ReportsActiveOutputsInFullAndOthersInFourLines)
{
    OutputConfiguration configuration;
    configuration.cardIndex = 0;
    configuration.outputIndex = 3;
    configuration.refreshRate = 60.0f;
    configuration.width = 1920;
    configuration.height = 1080;
    configuration.x = -1920;
    configuration.y = 0;
    configuration.edid = Edid (testblock::makeTestEdidBlock().data(), 128);
    configuration.connectionType = 10;

    struct Case
    {
        bool plugged, forced;
        std::string report;
    };

    // The text is compared character by character, final newline included. The refresh rate of
    // 60.0f prints as "60" because a stream's default format drops trailing zeros.
    const std::string full = "Frequency: 60\n"
                             "Resolution: 1920 x 1080\n"
                             "Position: -1920 : 0\n"
                             "Edid Name: TESTDISPLAY\n"
                             "Connetion Type: 10\n";

    const Case cases[] = {
        { false, false, "Adapter Index: 0\nOutput Index: 3\nPlugged: 0\nForced Edid: 0\n" },
        { true, false, "Adapter Index: 0\nOutput Index: 3\nPlugged: 1\nForced Edid: 0\n" + full },
        { false, true, "Adapter Index: 0\nOutput Index: 3\nPlugged: 0\nForced Edid: 1\n" + full },
    };

    for (const auto& c : cases)
    {
        // The trace shows the flags as two digits, plugged first: "01" is the case with only a
        // forced EDID.
        SCOPED_TRACE (std::to_string (c.plugged) + std::to_string (c.forced));
        configuration.plugged = c.plugged;
        configuration.forcedEdid = c.forced;
        // A fresh stream for each case, so that the reports do not run together.
        std::ostringstream stream;
        stream << configuration;
        EXPECT_EQ (stream.str(), c.report);
    }
}

} // namespace
} // namespace pedid
