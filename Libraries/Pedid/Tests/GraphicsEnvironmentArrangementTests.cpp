/*
 * Tests how GraphicsEnvironment turns a list of wished output configurations into calls on outputs
 * and cards, in which order, and what it answers when a call is refused. A test adds fake cards
 * and outputs, reads their state into configurations, edits some of them and hands the list to the
 * holder through the fixture's apply(). The fakes append their setter calls to one log shared by
 * the whole fixture and change their own state at once. A test can therefore check the sequence,
 * the final state, and that a repeated wish causes no calls.
 */
#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironment.h"

#include <gtest/gtest.h>

namespace pedid
{
namespace
{

using CallLog = std::vector<juce::String>;

/** An output with setters, as a display library that can change displays has: each call is logged
    as "<card>.<output> <operation> <arguments>" and takes effect at once. */
class ArrangeableOutput final : public DeviceOutput
{
public:
    // Keeps a reference to the log, so the log must outlive the output. Tests set the remaining
    // fields directly, which leaves nothing in the log.
    ArrangeableOutput (CallLog& callLog, juce::String outputName, bool isPluggedIn, Position place, Resolution size)
        : log (callLog), name (std::move (outputName)), plugged (isPluggedIn), position (place), resolution (size)
    {
    }

    int getIndex() override                                     { return 0; }
    bool canForceEdid() override                                { return true; }
    bool hasForcedEdid() override                               { return forced; }
    // Stays as constructed: forceEdid() sets only `forced`, so an unplugged output with a forced
    // EDID still answers false here.
    bool isPlugged() override                                   { return plugged; }
    int getConnectionType() override                            { return connectionType; }
    int getNumberOfLanes() override                             { return lanes; }
    Position getPosition() override                             { return position; }
    Resolution getResolution() override                         { return resolution; }
    int getColorDepth() override                                { return 32; }
    float getRefreshRate() override                             { return rate; }
    int getOrientation() override                               { return 0; }
    Resolution getNativeResolution() override                   { return resolution; }
    float getNativeRefreshRate() override                       { return rate; }
    int getMaximumPixelClock() override                         { return 0; }
    bool getSupportedRefreshRates (std::set<float>&) override   { return false; }
    bool getResolutionsAtRefreshRate (float, std::vector<Resolution>&) override { return false; }
    bool getSupportedModes (std::vector<DisplayMode>&) override { return false; }
    juce::String getName() override                             { return name; }

    // Answers the forced EDID alone: an output that is plugged but has none forced returns false
    // and leaves `out` as it was.
    bool getEdid (Edid& out) override
    {
        if (forcedEdid.isEmpty())
            return false;

        out = forcedEdid;
        return true;
    }

    // The call is logged before the refusal is looked at, so a refused one still shows in the log
    // while type and lanes keep their old values. The three unnamed numbers are neither logged nor
    // kept.
    bool setConnection (int type, int numberOfLanes, int, int, int, juce::String& error) override
    {
        log.push_back (name + " setConnection " + juce::String (type) + " " + juce::String (numberOfLanes));

        if (refuseConnection)
            return fail (error, "The connector type can't be used.");

        connectionType = type;
        lanes = numberOfLanes;
        return true;
    }

    // Doesn't look at whether setConnection() succeeded before it, so skipping this call after a
    // refusal is up to the caller.
    bool forceEdid (const Edid& edid, juce::String&, int emulationMode) override
    {
        log.push_back (name + " forceEdid " + juce::String (emulationMode));
        forcedEdid = edid;
        forced = true;
        return true;
    }

    // Undoes setConnection() as well as forceEdid(): the connector type and the lanes go back to
    // 0.
    bool removeForcedEdid (juce::String&) override
    {
        log.push_back (name + " removeForcedEdid");
        forcedEdid = {};
        forced = false;
        connectionType = lanes = 0;
        return true;
    }

    // Only logs. The fake keeps no primary flag, so tests recognise the primary output by this
    // entry.
    bool setPrimary (juce::String&) override
    {
        log.push_back (name + " setPrimary");
        return true;
    }

    // Tests compare this text literally: 1280 by 720 at 50.0f is expected as "1280x720@50".
    bool setResolutionAndRefreshRate (Resolution size, float refreshRate, juce::String&) override
    {
        log.push_back (name + " setResolutionAndRefreshRate " + juce::String (size.width) + "x"
                       + juce::String (size.height) + "@" + juce::String (refreshRate));
        resolution = size;
        rate = refreshRate;
        return true;
    }

    // Takes effect without waiting for the card's applyDisplaySettings(), so a commit refused
    // there doesn't bring the old position back.
    bool setPosition (int x, int y, juce::String&) override
    {
        log.push_back (name + " setPosition " + juce::String (x) + "," + juce::String (y));
        position = { x, y };
        return true;
    }

    // Answers false so that a refusal fits in one return statement. It is static because
    // ArrangeableCard uses it too.
    static bool fail (juce::String& error, const char* message)
    {
        error = message;
        return false;
    }

    CallLog& log;
    juce::String name;
    bool plugged, forced = false, refuseConnection = false;
    Position position;
    Resolution resolution;
    float rate = 60.0f;
    int connectionType = 0, lanes = 0;
    Edid forcedEdid;
};

class ArrangeableCard final : public GraphicsCard
{
public:
    ArrangeableCard (CallLog& callLog, juce::String cardName) : log (callLog), name (std::move (cardName)) {}

    // The name uses the count before the insertion, so the first output of card c0 is "c0.0".
    // Outputs are held by pointer, which keeps the returned reference valid when later calls make
    // the vector grow.
    ArrangeableOutput& addOutput (bool plugged, Position position, Resolution resolution)
    {
        outputs.push_back (std::make_unique<ArrangeableOutput> (log, name + "." + juce::String (outputs.size()),
                                                                 plugged, position, resolution));
        return *outputs.back();
    }

    juce::String getOsIdentifier() override             { return {}; }
    int getOsIndex() override                           { return 0; }
    juce::String getName() override                     { return name; }
    size_t getNumberOfOutputs() override                { return outputs.size(); }
    DeviceOutput* getOutput (size_t index) override     { return index < outputs.size() ? outputs[index].get() : nullptr; }

    // Logs before refusing, so the attempt can be counted even when it fails.
    bool applyDisplaySettings (juce::String& error) override
    {
        log.push_back (name + " applyDisplaySettings");
        return refuseApply ? ArrangeableOutput::fail (error, "Unable to apply the display settings.") : true;
    }

    bool reloadDisplaySettings (juce::String& error) override
    {
        log.push_back (name + " reloadDisplaySettings");
        return refuseReload ? ArrangeableOutput::fail (error, "Unable to reload the display settings.") : true;
    }

    CallLog& log;
    juce::String name;
    std::vector<std::unique_ptr<ArrangeableOutput>> outputs;
    bool refuseApply = false, refuseReload = false;
};

class ArrangeableEnvironment final : public ConcreteGraphicsEnvironment
{
public:
    bool initialize (juce::String&) override                    { return true; }
    // Destroys the cards and their outputs, which ends the references that addCard() and
    // addOutput() gave out.
    bool shutdown() override                                    { cards.clear(); return true; }
    size_t getNumberOfGraphicsCards() override                  { return cards.size(); }
    GraphicsCard* getGraphicsCard (size_t index) override       { return index < cards.size() ? cards[index].get() : nullptr; }

    std::vector<std::unique_ptr<ArrangeableCard>> cards;
};

/** A holder over an environment whose outputs can be moved, and the log of what was asked of them. */
class PedidArrangementApply : public testing::Test
{
protected:
    // The raw pointer is taken before ownership moves to the holder and is good only while the
    // holder keeps the environment. Setting the holder's environment directly means that no real
    // display library is involved.
    PedidArrangementApply()
    {
        auto owned = std::make_unique<ArrangeableEnvironment>();
        environment = owned.get();
        holder.environment = std::move (owned);
    }

    // Releases while the members still exist: log is declared after holder, so it would otherwise
    // be destroyed first, with the cards still referring to it.
    ~PedidArrangementApply() override
    {
        holder.release();
    }

    // Names cards by their place, c0, c1 and so on, the same index that readAll() puts in the
    // configurations. Clearing the cards starts again at c0.
    ArrangeableCard& addCard()
    {
        environment->cards.push_back (std::make_unique<ArrangeableCard> (log, "c" + juce::String (environment->cards.size())));
        return *environment->cards.back();
    }

    /** The configurations of every output as it stands. */
    std::vector<OutputConfiguration> readAll()
    {
        // Goes card by card, then output by output, unplugged ones included. Cards with one, two
        // and one outputs give the entries c0.0, c1.0, c1.1 and c2.0, in that order.
        std::vector<OutputConfiguration> configurations;

        for (size_t i = 0; i < environment->cards.size(); ++i)
            for (size_t j = 0; j < environment->cards[i]->outputs.size(); ++j)
                configurations.push_back (OutputConfiguration::read ((int32_t) i, (int32_t) j, *environment->cards[i]->outputs[j]));

        return configurations;
    }

    // Captures standard output so that what the call prints stays out of the test report.
    // GoogleTest allows one capture at a time, so the answer is stored and the capture ended
    // before returning. The list is passed by reference because the holder writes the final state
    // back into it.
    bool apply (std::vector<OutputConfiguration>& configurations, juce::String& error, int32_t sortBounds = 1)
    {
        testing::internal::CaptureStdout();
        const bool answer = holder.applyOutputConfigurations (configurations, error, sortBounds);
        testing::internal::GetCapturedStdout();
        return answer;
    }

    GraphicsEnvironment holder;
    ArrangeableEnvironment* environment = nullptr;
    CallLog log;
};

TEST_F (PedidArrangementApply, TwoFullHdOutputsSideBySideEndStackedWithTheTopOnePrimary)
{
    auto& card = addCard();
    auto& left = card.addOutput (true, { 0, 0 }, { 1920, 1080 });
    auto& right = card.addOutput (true, { 1920, 0 }, { 1920, 1080 });
    auto configurations = readAll();
    juce::String error;

    ASSERT_TRUE (apply (configurations, error));
    // The output at 0,0 is placed and made primary before the next one is placed, and only then
    // does the card apply and reload. The first output gets its setPosition although it already
    // stands at 0,0.
    EXPECT_EQ (log, (CallLog { "c0.0 setPosition 0,0", "c0.0 setPrimary", "c0.1 setPosition 0,1080",
                               "c0 applyDisplaySettings", "c0 reloadDisplaySettings" }));
    EXPECT_EQ (left.position, (Position { 0, 0 }));
    EXPECT_EQ (right.position, (Position { 0, 1080 }));

    // The configurations end with the outputs' final state.
    EXPECT_EQ (configurations[1].x, 0);
    EXPECT_EQ (configurations[1].y, 1080);
    EXPECT_EQ (holder.currentArrangement.width, 1920u);
    EXPECT_EQ (holder.currentArrangement.height, 2160u);
    EXPECT_EQ (holder.currentArrangement.sortBounds, 1);

    OutputBound bound;
    ASSERT_TRUE (holder.getBound (1, bound));
    EXPECT_EQ (bound.id, 1);
    // The stored bound no longer points to a configuration: the list belongs to the caller and may
    // be gone before the holder is.
    EXPECT_EQ (bound.configuration, nullptr);
    EXPECT_FALSE (holder.getBound (2, bound));

    // The same wish again: the best arrangement is the current one, and nothing is committed.
    log.clear();
    ASSERT_TRUE (apply (configurations, error));
    EXPECT_TRUE (log.empty()) << log.size();
}

TEST_F (PedidArrangementApply, AnOutputTooWideForTheDesktopLeavesEverythingAsItWas)
{
    addCard().addOutput (true, { 100, 0 }, { 9000, 1080 });
    auto configurations = readAll();
    juce::String error;

    // An output that can't fit doesn't count as a failure: the answer is true and the message is
    // the only sign, so a caller has to look at the error text too.
    EXPECT_TRUE (apply (configurations, error));
    EXPECT_EQ (error, "A bound is bigger than the max resolution.");
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (configurations[0].x, 100);

    // What the outputs were is the current arrangement now.
    EXPECT_EQ (holder.currentArrangement.width, 9000u);
    EXPECT_EQ (holder.currentArrangement.sortBounds, 0);

    // The same through applyArrangement on its own.
    error.clear();
    // The bound is built by hand, its last member pointing at the configuration it stands for. The
    // error was emptied first, so the message must come from this call.
    EXPECT_TRUE (holder.applyArrangement ({ { 9000, 1080, 0, 0, 0, &configurations[0] } }, 1, error));
    EXPECT_EQ (error, "A bound is bigger than the max resolution.");
}

TEST_F (PedidArrangementApply, EdidsConnectionsAndModesAreSetOnlyWhereTheyDiffer)
{
    auto& card = addCard();
    auto& plugged = card.addOutput (true, { 0, 0 }, { 1920, 1080 });
    auto& emulated = card.addOutput (false, { 0, 0 }, { 1280, 720 });
    auto& released = card.addOutput (true, { 1920, 0 }, { 1280, 1024 });
    // Set on the fields and not through forceEdid(), so that this preparation isn't logged and
    // readAll() finds an output that is already forced.
    released.forced = true;
    // The vector is a temporary that dies with this statement. Its fill value only has to tell
    // this EDID from the one made below.
    released.forcedEdid = Edid (std::vector<uint8_t> (128, 7).data(), 128);
    auto configurations = readAll();

    // A new mode for the first, an EDID forced over a DisplayPort link on the second, the third
    // back to its own display.
    configurations[0].width = 1280;
    configurations[0].height = 720;
    configurations[0].refreshRate = 50.0f;
    configurations[1].forcedEdid = true;
    configurations[1].edid = Edid (std::vector<uint8_t> (128, 3).data(), 128);
    configurations[1].connectionType = 10;
    configurations[1].numberOfLanes = 4;
    configurations[2].forcedEdid = false;
    configurations[2].edid = {};
    juce::String error;

    ASSERT_TRUE (apply (configurations, error));
    // The kind of change goes before the order of the list: the mode of c0.0 comes last although
    // its configuration is first. On c0.1 the connection is set before the EDID that is forced
    // over it.
    const CallLog expectedBefore { "c0.1 setConnection 10 4", "c0.1 forceEdid 3", "c0.2 removeForcedEdid",
                                   "c0.0 setResolutionAndRefreshRate 1280x720@50" };
    // Checked first because a shorter log would put the end iterator of the next line past the
    // log's end. Entries after these four belong to the arrangement and aren't pinned here.
    ASSERT_GE (log.size(), expectedBefore.size());
    EXPECT_EQ (CallLog (log.begin(), log.begin() + (long) expectedBefore.size()), expectedBefore);

    EXPECT_TRUE (emulated.forced);
    EXPECT_EQ (emulated.forcedEdid, configurations[1].edid);
    EXPECT_FALSE (released.forced);
    EXPECT_EQ (plugged.resolution, (Resolution { 1280, 720 }));

    // The emulated output is active now, so all three are arranged.
    EXPECT_EQ (holder.currentArrangement.bounds.size(), 3u);
    EXPECT_TRUE (configurations[1].forcedEdid);

    // Nothing differs any more: only the arrangement could be committed, and it is the same.
    log.clear();
    ASSERT_TRUE (apply (configurations, error));
    // GoogleTest evaluates the streamed part only when the expectation fails, so log[0] is never
    // read from an empty log.
    EXPECT_TRUE (log.empty()) << log[0];

    // A mode of rate 0 or size 0 is not asked for.
    configurations[0].refreshRate = 0.0f;
    // A width of 640 does differ from the output's 1280, so it is the rate of 0 that holds the
    // mode change back.
    configurations[0].width = 640;
    ASSERT_TRUE (apply (configurations, error));
    EXPECT_TRUE (log.empty());
}

TEST_F (PedidArrangementApply, FailuresMakeTheAnswerFalseButTheLaterStepsStillRun)
{
    auto& card = addCard();
    auto& refusing = card.addOutput (false, { 0, 0 }, { 1920, 1080 });
    // A refused connection must also stop the EDID of that output. It then stays unplugged and
    // unforced, which leaves c0.1 to become the primary.
    refusing.refuseConnection = true;
    card.addOutput (true, { 0, 0 }, { 1920, 1080 });
    auto configurations = readAll();
    configurations[0].forcedEdid = true;
    configurations[0].edid = Edid (std::vector<uint8_t> (128, 3).data(), 128);
    configurations[0].connectionType = 15;

    OutputConfiguration missing;
    // There is no card 4. Placed first in the list, this entry shows that the configurations after
    // it are still worked through.
    missing.cardIndex = 4;
    missing.outputIndex = 0;
    configurations.insert (configurations.begin(), missing);
    juce::String error;

    EXPECT_FALSE (apply (configurations, error));
    // Two configurations fail but one message remains, the connector's. The one about the missing
    // output shows only when that entry is applied alone, as below.
    EXPECT_EQ (error, "The connector type can't be used.");
    EXPECT_EQ (std::count (log.begin(), log.end(), "c0.0 forceEdid 3"), 0);

    // The plugged output was still arranged and committed.
    EXPECT_EQ (std::count (log.begin(), log.end(), "c0.1 setPrimary"), 1);
    EXPECT_EQ (std::count (log.begin(), log.end(), "c0 applyDisplaySettings"), 1);

    // A configuration that names no output, alone.
    std::vector<OutputConfiguration> onlyMissing { missing };
    error.clear();
    EXPECT_FALSE (apply (onlyMissing, error));
    EXPECT_EQ (error, "No output at this adapter and output index.");
}

TEST_F (PedidArrangementApply, DisabledCardsMoveAwayApplyAfterTheEnabledOnesAndTakeThePrimaryLast)
{
    auto& enabled = addCard();
    enabled.addOutput (true, { 500, 0 }, { 1920, 1080 });
    auto& disabled = addCard();
    auto& away = disabled.addOutput (true, { 100, -50 }, { 1280, 1024 });
    disabled.addOutput (false, { 0, 0 }, { 800, 600 });
    // A disabled card keeps its outputs, and readAll() still lists them.
    disabled.disable();
    auto& last = addCard();
    last.addOutput (true, { 2420, 0 }, { 1920, 1080 });
    auto configurations = readAll();
    juce::String error;

    ASSERT_TRUE (apply (configurations, error));
    // Card c1 is moved up and left, out of the way. Each new coordinate is minus the sum of the
    // size and the old distance from 0: -(1280 + 100) = -1380, -(1024 + 50) = -1074, and -800,-600
    // for the unplugged c1.1. Enabled cards c0 and c2 apply before c1, whose primary is set only
    // after that, while reloading simply follows the card index.
    EXPECT_EQ (log, (CallLog { "c0.0 setPosition 0,0", "c0.0 setPrimary", "c2.0 setPosition 0,1080",
                               "c1.0 setPosition -1380,-1074", "c1.1 setPosition -800,-600",
                               "c0 applyDisplaySettings", "c2 applyDisplaySettings", "c1 applyDisplaySettings",
                               "c1.0 setPrimary",
                               "c0 reloadDisplaySettings", "c1 reloadDisplaySettings", "c2 reloadDisplaySettings" }));
    EXPECT_EQ (away.position, (Position { -1380, -1074 }));
    // Only the outputs of enabled cards have bounds. Id 20 stands for card 2, output 0, which fits
    // ten times the card plus the output.
    EXPECT_EQ (holder.currentArrangement.bounds.size(), 2u);
    EXPECT_EQ (holder.currentArrangement.bounds[1].id, 20);
}

TEST_F (PedidArrangementApply, ACommitThatFailsAnswersFalseAndKeepsTheCurrentArrangement)
{
    struct Case { bool refuseApply, refuseReload; const char* message; bool becomesCurrent; };
    // The apply step decides: refused there, the new arrangement isn't taken over; refused at the
    // reload, it is already the current one, although the answer is false both times.
    const Case cases[] = {
        { true, false, "Unable to apply the display settings.", false },
        { false, true, "Unable to reload the display settings.", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        // One fixture serves both cases. An arrangement left over from the case before could equal
        // the wished one, and then nothing would be committed and no refusal met.
        holder.currentArrangement = DisplayArrangement();
        environment->cards.clear();
        auto& card = addCard();
        card.addOutput (true, { 0, 0 }, { 1920, 1080 });
        card.addOutput (true, { 1920, 0 }, { 1920, 1080 });
        card.refuseApply = c.refuseApply;
        card.refuseReload = c.refuseReload;
        auto configurations = readAll();
        juce::String error;

        EXPECT_FALSE (apply (configurations, error));
        EXPECT_EQ (error, c.message);
        // A height of 2160 is two outputs of 1080 stacked and marks the searched arrangement; side
        // by side they would be 1080 high.
        EXPECT_EQ (holder.currentArrangement.height == 2160u, c.becomesCurrent);
    }
}

} // namespace
} // namespace pedid
