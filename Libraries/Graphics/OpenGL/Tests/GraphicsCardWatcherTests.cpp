// The graphics-card watcher over fake display back-ends set into the environment factory: which card
// the memory figures follow, what each card entry holds, how loads are clamped, how the thread
// reports a back-end that cannot start, and that it keeps sampling until it is stopped.

#include "Graphics/OpenGL/GraphicsCardWatcher.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/DeviceOutput.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironmentFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace graphics
{
namespace
{

constexpr uint64_t gib = 1024ull * 1024ull * 1024ull;

//==============================================================================
// Fake cards. What a sample reads (used memory, loads) may change while the watcher runs: it sits
// in a state shared with the test, behind a lock.

struct WatchedOutputDescription
{
    juce::String name;
    // Either flag is enough for the entry to count as activated: "DP-2" below is not plugged but
    // has a forced EDID, and is expected to be activated.
    bool plugged = false;
    bool forced = false;
    pedid::Position position;
    pedid::Resolution resolution;
};

struct WatchedCardDescription
{
    juce::String name;
    juce::String serial, pci, osIdentifier;
    int osIndex = -1;
    uint64_t dedicated = 0, shared = 0;
    uint64_t usedDedicated = 0, usedShared = 0;
    std::optional<pedid::GraphicsCard::Performances> loads; // none: the card does not report loads
    std::vector<WatchedOutputDescription> outputs;
};

// The state shared by the test thread and the watcher's thread. The log keeps back-end events and
// reported errors in the order they happened, so tests can look at its first and last lines.
struct WatchedMachine
{
    std::mutex mutex;
    std::vector<WatchedCardDescription> cards;
    std::vector<std::string> log;

    // Returns a copy, so the caller reads it after the lock is gone while the test may already be
    // changing the original. The index is not checked and must be below the number of cards.
    WatchedCardDescription card (size_t index)
    {
        const std::lock_guard<std::mutex> sl (mutex);
        return cards[index];
    }

    // Takes the mutex itself. It is not recursive, so a caller that already holds it would
    // deadlock here; the same goes for card() and getLog().
    void note (std::string line)
    {
        const std::lock_guard<std::mutex> sl (mutex);
        log.push_back (std::move (line));
    }

    std::vector<std::string> getLog()
    {
        const std::lock_guard<std::mutex> sl (mutex);
        return log;
    }
};

// Answers from its own copy of the description. Unlike a card's memory and loads, an output
// therefore does not change when the test edits the machine after the watcher has started.
class WatchedOutput final : public pedid::DeviceOutput
{
public:
    WatchedOutput (int indexToUse, WatchedOutputDescription d) : index (indexToUse), description (std::move (d)) {}

    int getIndex() override                         { return index; }
    bool hasForcedEdid() override                   { return description.forced; }
    bool isPlugged() override                       { return description.plugged; }
    pedid::Position getPosition() override          { return description.position; }
    pedid::Resolution getResolution() override      { return description.resolution; }
    int getColorDepth() override                    { return 32; }
    float getRefreshRate() override                 { return 60.0f; }
    int getOrientation() override                   { return 0; }
    pedid::Resolution getNativeResolution() override { return description.resolution; }
    float getNativeRefreshRate() override           { return 60.0f; }
    int getMaximumPixelClock() override             { return 0; }
    bool getSupportedRefreshRates (std::set<float>&) override { return false; }
    bool getResolutionsAtRefreshRate (float, std::vector<pedid::Resolution>&) override { return false; }
    bool getSupportedModes (std::vector<pedid::DisplayMode>&) override { return false; }
    juce::String getName() override                 { return description.name; }

private:
    int index;
    WatchedOutputDescription description;
};

// Looks its description up in the machine again on each figure asked for, so a change made by the
// test shows in the next sample. The outputs are the exception: they are copied once, in the
// constructor.
class WatchedCard final : public pedid::GraphicsCard
{
public:
    WatchedCard (WatchedMachine& machineToUse, size_t indexToUse) : machine (machineToUse), index (indexToUse)
    {
        const auto description = machine.card (index);

        for (size_t i = 0; i < description.outputs.size(); ++i)
            outputs.push_back (std::make_unique<WatchedOutput> ((int) i, description.outputs[i]));
    }

    juce::String getOsIdentifier() override     { return machine.card (index).osIdentifier; }
    int getOsIndex() override                   { return machine.card (index).osIndex; }
    juce::String getName() override             { return machine.card (index).name; }
    juce::String getSerialNumber() override     { return machine.card (index).serial; }
    juce::String getPciIdentifier() override    { return machine.card (index).pci; }
    size_t getNumberOfOutputs() override        { return outputs.size(); }
    pedid::DeviceOutput* getOutput (size_t i) override { return i < outputs.size() ? outputs[i].get() : nullptr; }
    uint64_t getDedicatedMemory() override      { return machine.card (index).dedicated; }
    uint64_t getSharedSystemMemory() override   { return machine.card (index).shared; }

    // One description is copied and one of its two figures returned; the flag chooses between used
    // shared system memory and used dedicated memory.
    uint64_t getUsedMemory (bool shared) override
    {
        const auto description = machine.card (index);
        return shared ? description.usedShared : description.usedDedicated;
    }

    // Returns false for a card without loads, after writing 0.7 into the four fields. The "silent"
    // case expects 0.0 in the stored entry, so a watcher that ignored the return value would be
    // caught.
    bool getPerformances (Performances& loads) override
    {
        const auto description = machine.card (index);

        if (! description.loads.has_value())
        {
            // A driver that fails may leave anything behind; the watcher must not keep it.
            loads.gpu = loads.memoryController = loads.videoEngine = loads.busInterface = 0.7;
            return false;
        }

        loads = *description.loads;
        return true;
    }

private:
    WatchedMachine& machine;
    size_t index;
    std::vector<std::unique_ptr<WatchedOutput>> outputs;
};

// The back-end the watcher starts, samples and shuts down. Its cards are made in initialize() from
// the machine as it is then, so the test has to fill the machine before starting the watcher;
// cards added later would not be seen.
class WatchedEnvironment final : public pedid::ConcreteGraphicsEnvironment
{
public:
    WatchedEnvironment (WatchedMachine& machineToUse, juce::String failureToUse)
        : machine (machineToUse), failure (std::move (failureToUse)) {}

    bool initialize (juce::String& error) override
    {
        // Notes the name of the calling thread, which lets a test see that the back-end was
        // started on the watcher's thread and not on the one that called start().
        machine.note ("initialised on " + juce::Thread::getCurrentThread()->getThreadName().toStdString());

        if (failure.isNotEmpty())
        {
            // The text handed back here ends up in the reported error, behind the watcher's own
            // prefix. No cards are made on this path.
            error = failure;
            return false;
        }

        // The count is read in a scope of its own because the WatchedCard constructor calls
        // machine.card(), which takes the same mutex: holding the lock through the loop below
        // would deadlock.
        size_t numCards = 0;

        {
            const std::lock_guard<std::mutex> sl (machine.mutex);
            numCards = machine.cards.size();
        }

        for (size_t i = 0; i < numCards; ++i)
            cards.push_back (std::make_unique<WatchedCard> (machine, i));

        return true;
    }

    bool shutdown() override
    {
        machine.note ("shut down");
        cards.clear();
        return true;
    }

    size_t getNumberOfGraphicsCards() override  { return cards.size(); }
    pedid::GraphicsCard* getGraphicsCard (size_t i) override { return i < cards.size() ? cards[i].get() : nullptr; }

private:
    WatchedMachine& machine;
    juce::String failure;
    std::vector<std::unique_ptr<WatchedCard>> cards;
};

/** The factory's makers: no vendor back-end, the machine as the platform's own. */
pedid::GraphicsEnvironmentMakers watchedMakers (WatchedMachine& machine, juce::String failure = {})
{
    pedid::GraphicsEnvironmentMakers makers;
    // The machine is captured by reference and must outlive the environments made from it; the
    // failure text is copied into the maker. An empty failure text means that the environment
    // starts normally.
    makers.platform = { "watched", [&machine, failure]
    {
        return std::unique_ptr<pedid::ConcreteGraphicsEnvironment> (new WatchedEnvironment (machine, failure));
    } };
    return makers;
}

/** Collects the errors reported to the execution context that the watcher thread reports to. */
class WatcherErrorView final : public zek::ExecutionContextView
{
public:
    explicit WatcherErrorView (std::shared_ptr<WatchedMachine> sink) : machine (std::move (sink)) {}
    void error (const juce::String& text) override      { machine->note ("error: " + text.toStdString()); }

private:
    // Shared and not a reference, because the execution context owns the view: the log stays valid
    // for as long as the view exists.
    std::shared_ptr<WatchedMachine> machine;
};

// Has three outputs, of which two count as connected: one is plugged, one has a forced EDID. The
// memory figures and the loads differ from one another, so that two fields mixed up on the way
// into the entry would show.
WatchedCardDescription twoOutputCard()
{
    WatchedCardDescription card;
    card.name = "Render Board A";
    card.serial = "SN-0001";
    card.pci = "10DE-1B80";
    card.osIdentifier = "00000000-0000d1a2";
    card.osIndex = 3;
    card.dedicated = 8 * gib;
    card.shared = 16 * gib;
    card.usedDedicated = 2 * gib;
    card.usedShared = 1 * gib;
    card.loads = pedid::GraphicsCard::Performances { 0.25, 0.5, 0.125, 0.75 };
    card.outputs = { { "DP-1", true, false, { 1920, 0 }, { 2560, 1440 } },
                     { "DP-2", false, true, { -1280, 100 }, { 1280, 1024 } },
                     { "HDMI-1", false, false, { 0, 0 }, { 0, 0 } } };
    return card;
}

// A card without outputs or identifiers. Its loads are set, to their defaults, so it counts as a
// card that does report loads; a test that wants a silent card has to reset them.
WatchedCardDescription plainCard (juce::String name, uint64_t dedicated, uint64_t shared,
                                  uint64_t usedDedicated, uint64_t usedShared)
{
    WatchedCardDescription card;
    card.name = std::move (name);
    card.dedicated = dedicated;
    card.shared = shared;
    card.usedDedicated = usedDedicated;
    card.usedShared = usedShared;
    card.loads = pedid::GraphicsCard::Performances {};
    return card;
}

// Runs a watcher on a fake machine and collects what it reports. The constructor adds an error
// view to the current execution context and the destructor takes it out again, so a test sees
// errors of its own watcher and leaves no view behind.
class GraphicsCardWatcherTest : public typetest::GraphicsTypeTest
{
protected:
    struct Results
    {
        zek::OwnedVector<GraphicsCardProperties> cards;
        zek::BoundedMemorySize video, shared;
    };

    GraphicsCardWatcherTest()
    {
        auto view = std::make_unique<WatcherErrorView> (machine);
        // The plain pointer is kept before ownership moves to the context, because removeView
        // needs it to find the view.
        errorView = view.get();
        zek::getCurrentExecutionContext().addView (std::move (view));
    }

    ~GraphicsCardWatcherTest() override
    {
        // The thread is stopped before the view goes, so that an error it reports on its way out
        // still has somewhere to go.
        watcher.stop();
        zek::getCurrentExecutionContext().removeView (errorView);
    }

    /** Starts the watcher on the machine and waits for its first results. */
    void startAndCopy (Results& results, const juce::String& cardName, bool includeShared)
    {
        // The makers are in place for this scope only. The waiting copy below keeps the scope open
        // until the watcher has delivered results, and by then its thread has made its environment
        // from them.
        const pedid::ScopedGraphicsEnvironmentMakers makers (watchedMakers (*machine));
        watcher.start (false, cardName, 20, includeShared);
        EXPECT_TRUE (watcher.copyResults (results.cards, results.video, results.shared, true));
    }

    std::vector<std::string> errors()
    {
        std::vector<std::string> found;

        // rfind from position 0 matches at the start of the line and nowhere else. The 7
        // characters cut off are the prefix "error: " that WatcherErrorView adds.
        for (const auto& line : machine->getLog())
            if (line.rfind ("error: ", 0) == 0)
                found.push_back (line.substr (7));

        return found;
    }

    // Declared before the watcher and so destroyed after it: the environment and cards that the
    // watcher uses hold plain references to this machine.
    std::shared_ptr<WatchedMachine> machine = std::make_shared<WatchedMachine>();
    GraphicsCardWatcher watcher;

private:
    WatcherErrorView* errorView = nullptr;
};

} // namespace

//==============================================================================
TEST_F (GraphicsCardWatcherTest, MemoryFollowsTheNamedCardElseTheFirst)
{
    machine->cards = { plainCard ("Board A", 4 * gib, 2 * gib, 1 * gib, gib / 2),
                       plainCard ("Board B", 8 * gib, 16 * gib, 3 * gib, 5 * gib) };

    struct Case
    {
        const char* cardName;
        bool includeShared;
        uint64_t videoValue, videoBound, sharedValue, sharedBound;
    };

    // Including shared memory widens the video bound but not its value: Board B gives 8 + 16 = 24
    // GiB with 3 GiB used, though 5 GiB of shared memory is in use too. "Board C" matches nothing,
    // "board b" differs in case and "" names no card, so these three fall back to Board A, whose
    // bound is 4 GiB, or 4 + 2 = 6 with shared.
    const Case cases[] =
    {
        { "Board B", false, 3 * gib, 8 * gib, 5 * gib, 16 * gib },
        { "Board B", true, 3 * gib, 24 * gib, 5 * gib, 16 * gib },
        { "Board C", false, 1 * gib, 4 * gib, gib / 2, 2 * gib },
        { "board b", false, 1 * gib, 4 * gib, gib / 2, 2 * gib },
        { "", true, 1 * gib, 6 * gib, gib / 2, 2 * gib },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cardName) + (c.includeShared ? " with shared" : ""));

        // Each case restarts the same watcher: the card list is filled anew, not appended to.
        watcher.stop();
        Results results;
        startAndCopy (results, c.cardName, c.includeShared);

        EXPECT_EQ (results.video.getValue(), c.videoValue);
        EXPECT_EQ (results.video.getBound(), c.videoBound);
        EXPECT_EQ (results.shared.getValue(), c.sharedValue);
        EXPECT_EQ (results.shared.getBound(), c.sharedBound);
        ASSERT_EQ (results.cards.getNumElements(), 2);
        // The list keeps the machine's order whichever card is chosen: Board B stays the second
        // entry.
        EXPECT_EQ (results.cards.getTypedElement (1)->name.getValue(), "Board B");
    }

    EXPECT_TRUE (errors().empty());
}

TEST_F (GraphicsCardWatcherTest, CardEntriesDescribeTheCardsAndTheirOutputs)
{
    // The second card is the chosen one, so the entry of the first is checked independently of the
    // choice, and the video and shared figures must come from Board B.
    machine->cards = { twoOutputCard(), plainCard ("Board B", 0, 0, 0, 0) };
    Results results;
    startAndCopy (results, "Board B", false);

    ASSERT_EQ (results.cards.getNumElements(), 2);
    const auto& card = *results.cards.getTypedElement (0);
    EXPECT_EQ (card.name.getValue(), "Render Board A");
    EXPECT_EQ (card.identifiers.serialNumber.getValue(), "SN-0001");
    EXPECT_EQ (card.identifiers.pciIdentifier.getValue(), "10DE-1B80");
    EXPECT_EQ (card.identifiers.osIdentifier.getValue(), "00000000-0000d1a2");
    EXPECT_EQ (card.identifiers.osIndex.getValue(), 3);
    // In a memory figure the bound is the card's total and the value is what is in use: here 2 of
    // 8 GiB dedicated and 1 of 16 GiB shared.
    EXPECT_EQ (card.dedicatedMemory.getBound(), 8 * gib);
    EXPECT_EQ (card.dedicatedMemory.getValue(), 2 * gib);
    EXPECT_EQ (card.sharedSystemMemory.getBound(), 16 * gib);
    EXPECT_EQ (card.sharedSystemMemory.getValue(), 1 * gib);
    EXPECT_DOUBLE_EQ (card.performances.gpuLoad.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (card.performances.memoryControllerLoad.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (card.performances.videoEngineLoad.getValue(), 0.125);
    EXPECT_DOUBLE_EQ (card.performances.busInterfaceLoad.getValue(), 0.75);

    struct Expected { const char* name; bool activated; int x, y, width, height; };
    const Expected outputs[] =
    {
        { "DP-1", true, 1920, 0, 2560, 1440 },      // plugged
        { "DP-2", true, -1280, 100, 1280, 1024 },   // an emulated EDID counts as connected
        { "HDMI-1", false, 0, 0, 0, 0 },
    };

    ASSERT_EQ (card.outputs.getNumElements(), 3);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (outputs[i].name);
        const auto& output = *card.outputs.getTypedElement (i);
        EXPECT_EQ (output.name.getValue(), outputs[i].name);
        EXPECT_EQ (output.activated.getValue(), outputs[i].activated);
        EXPECT_EQ (output.bounds.position.x.getValue(), outputs[i].x);
        EXPECT_EQ (output.bounds.position.y.getValue(), outputs[i].y);
        EXPECT_EQ (output.bounds.size.width.getValue(), outputs[i].width);
        EXPECT_EQ (output.bounds.size.height.getValue(), outputs[i].height);
    }

    // The chosen card has no memory: both figures are 0 of 0.
    EXPECT_EQ (results.video.getBound(), 0u);
    // With a bound of 0 no value lies below it, so the value has to settle at 0.
    EXPECT_EQ (results.video.getValue(), 0u);
    EXPECT_EQ (results.shared.getBound(), 0u);
}

TEST_F (GraphicsCardWatcherTest, LoadsAreClampedAndMemoryStaysBelowItsBound)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // The first fields are what the fake card reports; those named stored are what the watcher's
    // entry must hold afterwards.
    struct Case
    {
        const char* name;
        std::optional<pedid::GraphicsCard::Performances> loads;
        uint64_t dedicated, usedDedicated, shared, usedShared;
        pedid::GraphicsCard::Performances storedLoads;
        uint64_t storedDedicated, storedShared;
    };

    // Loads are limited to 0 to 1: 1.3 and 7.0 become 1.0, -0.2 and -5.0 become 0.0, 0.999 stays,
    // and NaN becomes 0.0. Used memory stays one below its total: 100 of 100 is stored as 99 and
    // 500 of 50 as 49, while 40 of 100 is untouched. A total of 0 gives 0 even with 30 in use.
    const Case cases[] =
    {
        { "over", pedid::GraphicsCard::Performances { 1.3, 1.0, 7.0, 0.999 }, 100, 40, 50, 10, { 1.0, 1.0, 1.0, 0.999 }, 40, 10 },
        { "under", pedid::GraphicsCard::Performances { -0.2, 0.0, -5.0, nan }, 100, 100, 50, 500, { 0.0, 0.0, 0.0, 0.0 }, 99, 49 },
        { "silent", std::nullopt, 0, 30, 0, 30, { 0.0, 0.0, 0.0, 0.0 }, 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto card = plainCard (c.name, c.dedicated, c.shared, c.usedDedicated, c.usedShared);
        // Replaces the default loads set by plainCard; for "silent" this empties them, which makes
        // getPerformances fail.
        card.loads = c.loads;
        machine->cards.push_back (card);
    }

    Results results;
    // "under" is chosen because its used memory reaches or exceeds both totals, so the limit also
    // shows in the video and shared figures checked at the end.
    startAndCopy (results, "under", false);
    ASSERT_EQ (results.cards.getNumElements(), (int) std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto& entry = *results.cards.getTypedElement (i);
        EXPECT_DOUBLE_EQ (entry.performances.gpuLoad.getValue(), c.storedLoads.gpu);
        EXPECT_DOUBLE_EQ (entry.performances.memoryControllerLoad.getValue(), c.storedLoads.memoryController);
        EXPECT_DOUBLE_EQ (entry.performances.videoEngineLoad.getValue(), c.storedLoads.videoEngine);
        EXPECT_DOUBLE_EQ (entry.performances.busInterfaceLoad.getValue(), c.storedLoads.busInterface);
        EXPECT_EQ (entry.dedicatedMemory.getValue(), c.storedDedicated);
        EXPECT_EQ (entry.sharedSystemMemory.getValue(), c.storedShared);
    }

    // The chosen card's figures are limited the same way.
    EXPECT_EQ (results.video.getValue(), 99u);
    EXPECT_EQ (results.shared.getValue(), 49u);
}

TEST_F (GraphicsCardWatcherTest, KeepsSamplingOnItsOwnThreadUntilStopped)
{
    machine->cards = { twoOutputCard() };
    Results results;
    startAndCopy (results, "Render Board A", false);
    EXPECT_EQ (results.video.getValue(), 2 * gib);
    EXPECT_EQ (machine->getLog().front(), "initialised on GraphicsCardWatcher");

    {
        // The lock is confined to this block: the watcher's thread needs it to take the next
        // sample, which the loop below is waiting for.
        const std::lock_guard<std::mutex> sl (machine->mutex);
        machine->cards[0].usedDedicated = 6 * gib;
        machine->cards[0].loads->gpu = 0.875;
    }

    // Refreshes copy without waiting; one of them sees a later sample (the period is 20 ms).
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    // Ends as soon as the new figure arrives; the 20 second deadline matters only when it never
    // does, and the check after the loop then fails instead of the test hanging.
    while (results.video.getValue() != 6 * gib && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (5);
        watcher.copyResults (results.cards, results.video, results.shared, false);
    }

    EXPECT_EQ (results.video.getValue(), 6 * gib);
    ASSERT_EQ (results.cards.getNumElements(), 1);
    EXPECT_EQ (results.cards.getTypedElement (0)->dedicatedMemory.getValue(), 6 * gib);
    EXPECT_DOUBLE_EQ (results.cards.getTypedElement (0)->performances.gpuLoad.getValue(), 0.875);

    const auto before = juce::Time::getMillisecondCounter();
    watcher.stop();
    // Staying under the time-out for a 20 ms period shows that the thread ended by itself and that
    // stop() did not have to wait the full time.
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, (juce::uint32) GraphicsCardWatcher::getStopTimeOutMilliseconds (20));
    EXPECT_FALSE (watcher.isThreadRunning());
    // "shut down" as the last line means that the environment was closed before stop() returned.
    EXPECT_EQ (machine->getLog().back(), "shut down");
    EXPECT_TRUE (errors().empty());

    // The last results stay to be copied.
    EXPECT_TRUE (watcher.isInitialised());
    EXPECT_TRUE (watcher.copyResults (results.cards, results.video, results.shared, false));
}

TEST_F (GraphicsCardWatcherTest, AnEnvironmentThatCannotStartIsReportedAndNeverInitialises)
{
    Results results;

    // Never started: nothing to wait for.
    EXPECT_FALSE (watcher.copyResults (results.cards, results.video, results.shared, true));

    const pedid::ScopedGraphicsEnvironmentMakers makers (watchedMakers (*machine, "no display library here"));
    watcher.start (true, "Board A", 20, false);

    // Asked to wait, but the failed start ends the wait: the copy returns false, the watcher stays
    // uninitialised and the card list stays empty.
    EXPECT_FALSE (watcher.copyResults (results.cards, results.video, results.shared, true));
    EXPECT_FALSE (watcher.isInitialised());
    // Comparing the whole list also proves that the failure is reported once, with the back-end's
    // own text after the prefix.
    EXPECT_EQ (errors(), std::vector<std::string> { "GraphicsCardWatcher initialize failure: no display library here" });
    EXPECT_EQ (results.cards.getNumElements(), 0);
}

} // namespace graphics
