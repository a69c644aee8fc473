/*
 * Checks the state machine of an animation transport apart from any animation or engine: how
 * triggers, the playing flag and the state variable move one another, and what loading, exporting
 * and copying keep. Tests create a transport in a chosen state, attach a spy, make an edit and
 * compare the state, the playing flag and the fired triggers. The spy comes after the starting
 * state is set, so it reports the edit under test. Throughout, the state is the leading value and
 * playing has to agree with it.
 */
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo::animationtest
{
namespace
{

using PalvoSDKAnimationTransportTest = AnimationTest;

/** A fresh test transport, brought to the given state by code. */
std::unique_ptr<AnimationTestTransport> makeTransportInState (int state)
{
    // Created through the registered class instead of with new, so the transport has its class and
    // variables set up as a loaded one would.
    auto transport = std::unique_ptr<AnimationTestTransport> (dynamic_cast<AnimationTestTransport*> (
        zek::findClass ("AnimationTestTransport")->createObject()));
    transport->setState (state, false);
    return transport;
}

// A trigger that is fired by hand is reported even when it moves nothing, as with pause when
// ready.
TEST_F (PalvoSDKAnimationTransportTest, EditsOfTheTriggersPlayingAndStateMoveTheStateAsTheTableSays)
{
    using S = AnimationState;
    struct Case
    {
        const char* what;
        int from;
        // Takes the base class, so the generic lambdas below work on the transport interface.
        std::function<void (AnimationTransport&)> edit;
        int to;
        const char* fired;      // the edited trigger itself included
    };

    // Setting playing acts like pressing a button: off while playing fires pause, and on when
    // paused fires play. Setting it to the value it already has fires nothing. Setting the state
    // variable directly moves the state and the playing flag but fires no trigger.
    const Case cases[] =
    {
        { "play from finalized", S::finalized, [] (auto& t) { t.play.trig(); }, S::playing, "play" },
        { "play from paused", S::paused, [] (auto& t) { t.play.trig(); }, S::playing, "play" },
        { "pause while playing", S::playing, [] (auto& t) { t.pause.trig(); }, S::paused, "pause" },
        { "pause when ready", S::ready, [] (auto& t) { t.pause.trig(); }, S::ready, "pause" },
        { "pause when finalized", S::finalized, [] (auto& t) { t.pause.trig(); }, S::finalized, "pause" },
        { "finalize while playing", S::playing, [] (auto& t) { t.finalize.trig(); }, S::finalized, "finalize" },
        { "reset when paused", S::paused, [] (auto& t) { t.reset.trig(); }, S::ready, "reset" },
        { "playing set on when paused", S::paused, [] (auto& t) { t.playing.setValue (true); }, S::playing, "play" },
        { "playing set off while playing", S::playing, [] (auto& t) { t.playing.setValue (false); }, S::paused, "pause" },
        { "playing set off when paused", S::paused, [] (auto& t) { t.playing.setValue (false); }, S::paused, "" },
        { "state set to paused while playing", S::playing, [] (auto& t) { t.state.setValue (S::paused); }, S::paused, "" },
        { "state set to playing when ready", S::ready, [] (auto& t) { t.state.setValue (S::playing); }, S::playing, "" },
        { "previous and next mean nothing here", S::playing, [] (auto& t) { t.previous.trig(); t.next.trig(); }, S::playing, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto transport = makeTransportInState (c.from);
        AnimationTriggerSpy spy (*transport);
        c.edit (*transport);
        EXPECT_EQ (transport->getState(), c.to);
        // Holds in every row: playing is true exactly when the state is playing.
        EXPECT_EQ (transport->playing.getValue(), c.to == S::playing);
        EXPECT_EQ (spy.take(), c.fired);
    }
}

// The true passed to setState asks for the trigger that belongs to the new state, so playing,
// paused, finalized and ready give play, pause, finalize and reset.
TEST_F (PalvoSDKAnimationTransportTest, CodeChangesTheStateThroughSetStateWhichFiresTheTriggerOfTheNewState)
{
    auto transport = makeTransportInState (AnimationState::ready);
    AnimationTriggerSpy spy (*transport);

    transport->setState (AnimationState::playing, true);
    transport->setState (AnimationState::paused, true);
    transport->setState (AnimationState::finalized, true);
    transport->setState (AnimationState::ready, true);
    EXPECT_EQ (spy.take(), "play, pause, finalize, reset");

    // The same state again only refreshes `playing`; without notify nothing fires.
    transport->playing.setValue (true, zek::Notify::no);
    transport->setState (AnimationState::ready, true);
    EXPECT_FALSE (transport->playing.getValue());
    transport->setState (AnimationState::playing, false);
    EXPECT_EQ (spy.take(), "");
    EXPECT_TRUE (transport->isPlaying());

    // `state` is never editable; `previous` and `next` show only where they mean something.
    EXPECT_FALSE (transport->state.isEditable());
    EXPECT_TRUE (transport->play.isEditable());
    EXPECT_FALSE (transport->next.isVisible());
    CueTransport cueTransport;
    // An object on the stack does not get its class from createObject, so it is given one before
    // its variables are asked about.
    cueTransport.setClass (CueTransport::getStaticClass());
    EXPECT_FALSE (cueTransport.next.isVisible()) << "only a timeline cue's transport has markers to go to";
    std::unique_ptr<TimelineCue> timeline (dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject()));
    EXPECT_TRUE (timeline->transport.next.isVisible());
    EXPECT_TRUE (cueTransport.isStateVariable (cueTransport.position));
    EXPECT_FALSE (transport->isStateVariable (transport->playing));
}

// Older trigger names are aliases of today's variables, so the lookups must return the same
// objects and not separate ones.
TEST_F (PalvoSDKAnimationTransportTest, OlderNamesFindTheirTriggersAndOlderStatesLoad)
{
    auto transport = makeTransportInState (AnimationState::ready);
    EXPECT_EQ (transport->findVariable ("stop"), &transport->pause);
    EXPECT_EQ (transport->findVariable ("backward"), &transport->reset);
    EXPECT_EQ (transport->findVariable ("forward"), &transport->finalize);
    EXPECT_EQ (transport->findVariable ("play"), &transport->play);

    struct Case { const char* stored; int state; };
    // A state may be stored as an older name, as a current name or as a number; the number 1 loads
    // as playing.
    const Case cases[] =
    {
        { "\"animationUpdated\"", AnimationState::playing },
        { "\"animationFinalized\"", AnimationState::finalized },
        { "\"animationReset\"", AnimationState::ready },
        { "\"paused\"", AnimationState::paused },
        { "1", AnimationState::playing },
    };

    auto& context = service.getExecutionContext();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Starts with playing off, so the rows that load a playing state must also turn the flag
        // on.
        auto loaded = makeTransportInState (AnimationState::finalized);
        auto state = zek::State::readFromText (context, juce::String ("{state = ") + c.stored + "}", "test");
        ASSERT_NE (state, nullptr);
        // The stored text names no class, as it is read into a transport that already exists.
        ASSERT_TRUE (zek::loadObjectFromState (*loaded, context, state, false));
        EXPECT_EQ (loaded->getState(), c.state);
        EXPECT_EQ (loaded->playing.getValue(), c.state == AnimationState::playing);
    }

    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKAnimationTransportTest, AnExportWithoutDefaultsWritesTheStateAloneAndLoadsBackWithPlayingFromIt)
{
    auto transport = makeTransportInState (AnimationState::playing);
    // The state is already playing, so this changes nothing but the trigger's count; its absence
    // from the export then can't be explained by an untouched trigger.
    transport->play.trig();

    // The first flag leaves defaults out; the export below passes false for it and gets the
    // triggers and playing too.
    auto omitted = zek::Object::exportState (*transport, true, false);
    ASSERT_NE (omitted, nullptr);

    for (auto* name : { "reset", "play", "pause", "finalize", "previous", "next", "playing" })
        EXPECT_EQ (omitted->findVariableValue (name), nullptr) << name;

    ASSERT_NE (omitted->findVariableValue ("state"), nullptr);

    // Everything is written when defaults are kept.
    auto whole = zek::Object::exportState (*transport, false, false);
    EXPECT_NE (whole->findVariableValue ("playing"), nullptr);
    EXPECT_NE (whole->findVariableValue ("play"), nullptr);

    // Starts at ready with playing off. The export holds no value for playing, so the flag can
    // become true just by following the loaded state.
    auto loaded = makeTransportInState (AnimationState::ready);
    ASSERT_TRUE (zek::loadObjectFromState (*loaded, service.getExecutionContext(), omitted, false));
    EXPECT_EQ (loaded->getState(), AnimationState::playing);
    EXPECT_TRUE (loaded->playing.getValue());
}

// The copy has to bring over state and playing together while the target neither fires triggers
// nor takes over their counts.
TEST_F (PalvoSDKAnimationTransportTest, ACopyTakesEverythingButTheTriggersWithoutTheTargetReacting)
{
    auto source = makeTransportInState (AnimationState::paused);
    source->finalize.trig();     // paused -> finalized, and a count the copy must not take
    // Returns to paused without notifying, which leaves the finalize count in place while the
    // state differs from the target's.
    source->setState (AnimationState::paused, false);

    // The target starts out playing, so the state and the flag both have to change in the copy.
    auto target = makeTransportInState (AnimationState::playing);
    AnimationTriggerSpy spy (*target);
    ASSERT_TRUE (source->copyTo (*target));

    EXPECT_EQ (target->getState(), AnimationState::paused);
    EXPECT_FALSE (target->playing.getValue());
    EXPECT_EQ (target->finalize.getCount(), 0);
    EXPECT_EQ (spy.take(), "");
    // The silence that covers the copy must end with it, or later edits of the target would go
    // unnoticed.
    EXPECT_FALSE (target->isInSilentUpdate());
}

} // namespace
} // namespace palvo::animationtest
