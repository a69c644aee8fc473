/*
 * Exercises ElementTrack and its blocks, which place spans of footage on a timeline and drive one
 * element from them. A timeline time goes through locate, which picks a block, a time relative to
 * it and a state; apply writes the outcome to the element's activation, intensity and transport,
 * while the query methods report it without writing. Further tests cover how blocks get their
 * length and out point, the look-ahead, older saved forms, names, and the exchange with parameter
 * tracks. The tests work on the stage of the shared fixture, whose timeline owns the tracks by
 * target element, and call bindBlocks before they apply.
 */
#include "PalvoSDK/Tool/Animation/Tests/ElementTrackTestSupport.h"

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/CuePlayMode.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace palvo::elementtracktest
{
namespace
{

/** One block of a locate case. */
struct ElementTrackSpan
{
    // Both in seconds of the timeline. The end is exclusive: a block of { 0, 4 } no longer covers
    // 4.
    double position, length;
    // Lead-in and tail outside the block proper; 0 leaves the option disabled. With { 0, 4, 0, 3 }
    // the block lasts to 4 and its tail to 7.
    double preload = 0.0, unload = 0.0;
    bool enabled = true;
};

struct ElementTrackLocateCase
{
    const char* name;
    std::vector<ElementTrackSpan> spans;
    // The timeline time handed to locate.
    double x;
    // The state handed to locate along with the time; the block's own state may come out
    // differently.
    int state;
    int expectedBlock;      // index into spans, -1 for none
    // Counted from the start of the block, so it is negative in a preload and above the length in
    // an unload. Neither this nor expectedState is compared when no block is expected.
    double expectedTime;
    int expectedState;
};

class PalvoSDKElementTrackTest : public ElementTrackTest
{
protected:
    ElementTrack& makeTrackOf (const std::vector<ElementTrackSpan>& spans)
    {
        // Tracks are keyed by their target, so this deletes the clip's earlier track. A reference
        // from a previous call must not be used afterwards.
        auto& track = makeTrack (stage->clip);

        for (const auto& span : spans)
        {
            // addSpan turns the automatic length off, which keeps the length exactly as the span
            // gives it.
            auto& block = addSpan (track, span.position, span.length);

            if (span.preload > 0.0)
                enableOption (block.footage.activation.preload, span.preload);

            if (span.unload > 0.0)
                enableOption (block.footage.activation.unload, span.unload);

            if (! span.enabled)
                block.activation.setValue (zek::ActivationState::inactive);
        }

        return track;
    }

    /** Plays [in, out] of the target transport (out first: in never passes out). */
    static void setSpan (FootagePosition& position, double in, double out)
    {
        position.out.enabled.setValue (true);
        // The option hands out its value as a general object. Casting to a reference throws when
        // it is no Real, so a wrong type cannot pass unnoticed.
        dynamic_cast<zek::Real&> (*position.out.getValue()).setValue (out);
        position.in.enabled.setValue (true);
        dynamic_cast<zek::Real&> (*position.in.getValue()).setValue (in);
    }
};

TEST_F (PalvoSDKElementTrackTest, LocateFindsTheBlockLocalTimeAndStateAroundTheBlocks)
{
    // Before a block the result is ready and past it finalized, whatever state came in. Inside a
    // block, playing and paused are kept, while ready and finalized become paused: ready at 11 in
    // { 10, 4 } gives paused at 1.
    constexpr int ready = AnimationState::ready, playing = AnimationState::playing,
                  finalized = AnimationState::finalized, paused = AnimationState::paused;

    // With { 10, 4, 2 } the preload begins at 8: at 8.5 the local time is 8.5 - 10 = -1.5 and the
    // block plays, at 7.5 it waits at 0. With { 0, 4, 0, 3 } the tail ends at 7: at 5 the local
    // time is 5, at 7 it falls back to the length, 4. Where { 0, 10 } and { 5, 10 } overlap, 7
    // belongs to the second, at 7 - 5 = 2.
    const ElementTrackLocateCase cases[] =
    {
        { "no blocks",                      {},                                     3.0, playing, -1, 0.0, playing },
        { "ready at 0, block at 0",         { { 0, 4 } },                           0.0, ready,    0, 0.0, paused },
        { "ready at 0, block at 2",         { { 2, 4 } },                           0.0, ready,    0, 0.0, ready },
        { "ready at 0 takes the earliest",  { { 5, 4 }, { 2, 1 } },                 0.0, ready,    1, 0.0, ready },
        { "inside a block, playing",        { { 0, 4 }, { 10, 4 } },               11.0, playing,  1, 1.0, playing },
        { "inside a block, ready",          { { 0, 4 }, { 10, 4 } },               11.0, ready,    1, 1.0, paused },
        { "inside a block, finalized",      { { 0, 4 }, { 10, 4 } },                3.0, finalized, 0, 3.0, paused },
        { "between: the next waits",        { { 0, 4 }, { 10, 4 } },                6.0, playing,  1, 0.0, ready },
        { "before the first",               { { 2, 4 } },                           1.0, playing,  0, 0.0, ready },
        { "after the last",                 { { 0, 4 }, { 10, 4 } },               20.0, playing,  1, 4.0, finalized },
        { "in the next's preload",          { { 0, 4 }, { 10, 4, 2 } },             8.5, playing,  1, -1.5, playing },
        { "before the next's preload",      { { 0, 4 }, { 10, 4, 2 } },             7.5, playing,  1, 0.0, ready },
        { "in the previous's unload",       { { 0, 4, 0, 3 }, { 10, 4 } },          5.0, playing,  0, 5.0, playing },
        { "in the last's unload",           { { 0, 4, 0, 3 } },                     6.0, paused,   0, 6.0, paused },
        { "after the last's unload",        { { 0, 4, 0, 3 } },                     7.0, paused,   0, 4.0, finalized },
        { "overlap: the last added",        { { 0, 10 }, { 5, 10 } },               7.0, playing,  1, 2.0, playing },
        { "a disabled block is skipped",    { { 0, 4, 0, 0, false }, { 10, 4 } },   2.0, playing,  1, 0.0, ready },
        { "only disabled blocks",           { { 0, 4, 0, 0, false } },              2.0, playing, -1, 0.0, playing },
        { "an unbounded block never ends",  { { 2, std::numeric_limits<double>::max() } }, 1e12, playing, 0, 1e12 - 2, playing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh track for each case, so no block of an earlier case can be found.
        auto& track = makeTrackOf (c.spans);
        const auto location = track.locate (c.x, c.state);

        if (c.expectedBlock < 0)
        {
            EXPECT_EQ (location.block, nullptr);
            continue;
        }

        ASSERT_NE (location.block, nullptr);
        // The spans were appended in the order given, so an index into the track's blocks is also
        // an index into the spans.
        EXPECT_EQ (track.blocks.indexOf (location.block), c.expectedBlock);
        EXPECT_DOUBLE_EQ (location.localTime, c.expectedTime);
        EXPECT_EQ (location.state, c.expectedState);
    }
}

TEST_F (PalvoSDKElementTrackTest, SearchesFindBlocksByPositionAndSkipDisabledOnes)
{
    // Blocks 0 and 1 overlap from 5 to 10, 2 and 3 share a start, and 4 is disabled; each oddity
    // is the subject of a search below.
    auto& track = makeTrackOf ({ { 0, 10 }, { 5, 10 }, { 20, 2 }, { 20, 3 }, { 30, 1, 0, 0, false } });

    EXPECT_EQ (track.findBlockAt (7), track.blocks.getElement (0));        // the first of two overlapping blocks
    // The second block ends at 15 and the next starts at 20, so 17 lies in a gap.
    EXPECT_EQ (track.findBlockAt (17), nullptr);
    EXPECT_EQ (track.findBlockAt (30.5), nullptr);                         // disabled
    EXPECT_EQ (track.findNextBlock (7), track.blocks.getElement (2));      // the first of equal positions
    EXPECT_EQ (track.findNextBlock (20), nullptr);                         // strictly after; the disabled one is skipped
    // Both overlapping blocks are over at 16; the one that starts later counts as the previous.
    EXPECT_EQ (track.findPreviousBlock (16), track.blocks.getElement (1));
    // Blocks 2 and 3 both start at 20 and end at 22 and 23. The first added is taken, not the one
    // that ends later, and the disabled block at 30 is passed over.
    EXPECT_EQ (track.findPreviousBlock (40), track.blocks.getElement (2));
    // At 9 the first block still runs to 10 and the second to 15, so none has ended yet.
    EXPECT_EQ (track.findPreviousBlock (9), nullptr);

    const auto roles = track.classifyBlocks (17);
    EXPECT_EQ (roles.previous, track.blocks.getElement (1));
    EXPECT_EQ (roles.current, nullptr);
    EXPECT_EQ (roles.next, track.blocks.getElement (2));

    // The last added of two overlapping blocks, as in locate. findBlockAt gives the first for the
    // same time, so the two are not interchangeable.
    EXPECT_EQ (track.classifyBlocks (7).current, track.blocks.getElement (1));
}

TEST_F (PalvoSDKElementTrackTest, ApplyDrivesTheTargetFromTheBlockUnderTheTime)
{
    auto& track = makeTrackOf ({ { 0, 4 }, { 10, 4, 2 } });
    auto& clip = stage->clip;
    // Long enough for the span from 20 to 24 set below to lie well inside the transport.
    clip.transport.length.setValue (100);

    // Playing from 20 instead of 0 makes the transport's position differ from the block's local
    // time, so the two cannot be confused.
    for (int i = 0; i < track.blocks.getNumElements(); ++i)
        setSpan (track.blocks.getTypedElement (i)->footage.position, 20, 24);

    track.bindBlocks();
    // Without a resolved element there would be nothing to drive, and the checks below would be
    // meaningless.
    ASSERT_EQ (track.target.element.get(), &clip);

    // Inside the first block: active, at full intensity, the transport a second into its span, and
    // predicted by the track's look-ahead.
    track.apply (1.0, AnimationState::playing, zek::Notify::no);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::active);
    EXPECT_DOUBLE_EQ (clip.intensity.getValue(), 1.0);
    // One second into a block whose span starts at 20: 20 + 1 = 21.
    EXPECT_DOUBLE_EQ (clip.transport.position.getValue(), 21.0);
    EXPECT_EQ (clip.transport.lookAhead.get(), &track.lookAhead);

    // Between the blocks the next one holds the element inactive.
    track.apply (6.0, AnimationState::playing, zek::Notify::no);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::inactive);

    // In the second block's preload the element is loaded and still inactive.
    clip.loading.setValue (zek::ActivationState::inactive);
    // The preload of 2 s covers 8 to 10. Loading was reset just before, so a changed value must
    // come from this call.
    track.apply (8.5, AnimationState::playing, zek::Notify::no);
    // Asks only that loading has left the inactive state, without fixing which state a preload
    // gives.
    EXPECT_NE (clip.loading.getValue(), zek::ActivationState::inactive);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::inactive);

    // After the last block: deactivated, the transport at the end of the span.
    track.apply (20.0, AnimationState::playing, zek::Notify::no);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::inactive);
    // The last block ended at 14, so its local time stops at its length: 20 + 4 = 24.
    EXPECT_DOUBLE_EQ (clip.transport.position.getValue(), 24.0);
}

TEST_F (PalvoSDKElementTrackTest, ApplyNeedsACueAboveAndABlock)
{
    auto& clip = stage->clip;
    // A value apply would not write by itself: the test above shows a driven clip at 1. If it is
    // still 0.25 afterwards, nothing was written.
    clip.intensity.setValue (0.25);

    auto& empty = makeTrack (clip);
    empty.bindBlocks();
    empty.apply (1.0, AnimationState::playing, zek::Notify::no);
    EXPECT_DOUBLE_EQ (clip.intensity.getValue(), 0.25);

    // A track outside any cue drives nothing.
    ElementTrack loose;
    // The track has no parent here, and the clip is set without a reaction to the change;
    // bindBlocks follows as for a normal track.
    loose.target.target.set (&clip, false);
    loose.bindBlocks();
    auto* block = make<ElementTrackBlock> ("ElementTrackBlock");
    // Gives the track a block with a real length, so that the missing cue above it, and not a
    // missing block, is what keeps it from driving.
    block->length.setValue (10);
    loose.blocks.append (block, true);
    loose.apply (1.0, AnimationState::playing, zek::Notify::no);
    EXPECT_DOUBLE_EQ (clip.intensity.getValue(), 0.25);
}

TEST_F (PalvoSDKElementTrackTest, AddBlockConfiguresTheFootageForItsTarget)
{
    auto& clip = stage->clip;
    clip.intensity.setValue (0.6);
    // The largest double stands for a transport without an end.
    clip.transport.length.setValue (std::numeric_limits<double>::max());

    auto& track = makeTrack (clip);
    auto* block = track.addBlock (3.0);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (track.blocks.getNumElements(), 1);
    EXPECT_DOUBLE_EQ (block->position.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (block->length.getValue(), 5.0);                         // unbounded transport: 5 s
    EXPECT_TRUE (block->footage.activation.automateActivation.getValue());
    EXPECT_TRUE (block->footage.position.automateTransport.getValue());
    EXPECT_TRUE (block->footage.intensity.automateIntensity.getValue());
    // The clip's present intensity becomes the block's maximum, so a new block does not change how
    // bright the element is.
    EXPECT_DOUBLE_EQ (block->footage.intensity.maximum.getValue(), 0.6);
    // addBlock ties the footage to the clip's transport; later calculations of out point and
    // duration depend on this link.
    EXPECT_EQ (block->footage.position.targetTransport.get(), &clip.transport);

    // A transport of 7 s gives blocks of 7 s whose out point is the transport's end.
    clip.transport.length.setValue (7);
    // Placed well behind the first block, which spans 3 to 8, so the two do not overlap.
    auto* fitted = track.addBlock (20.0);
    ASSERT_NE (fitted, nullptr);
    EXPECT_DOUBLE_EQ (fitted->length.getValue(), 7.0);
    EXPECT_TRUE (fitted->autoLength.getValue());

    // A tool has no activation to drive; without a transport nothing is positioned.
    auto& toolTrack = makeTrack (stage->tool);
    auto* toolBlock = toolTrack.addBlock (0.0);
    ASSERT_NE (toolBlock, nullptr);
    EXPECT_FALSE (toolBlock->footage.activation.automateActivation.getValue());
    EXPECT_FALSE (toolBlock->footage.position.automateTransport.getValue());
    // With no transport to measure, the same 5 s apply as for an unbounded one.
    EXPECT_DOUBLE_EQ (toolBlock->length.getValue(), 5.0);
}

TEST_F (PalvoSDKElementTrackTest, AddBlockLeavesATransportPlayedByItsOwnPlayerToThatPlayer)
{
    auto& played = stage->played;
    auto& track = makeTrack (played);

    auto* unplayed = track.addBlock (0.0);
    ASSERT_NE (unplayed, nullptr);
    // Having a player slot is not enough: as long as the slot is empty, the track drives the
    // transport.
    EXPECT_TRUE (unplayed->footage.position.automateTransport.getValue());

    // The player has to be set before the next addBlock, because that call decides whether the new
    // block automates the transport.
    played.transport.player.set (make<StandalonePlayer> ("StandalonePlayer"), true);
    auto* block = track.addBlock (10.0);
    ASSERT_NE (block, nullptr);
    EXPECT_FALSE (block->footage.position.automateTransport.getValue());
    // Just the transport is left to the player; the track goes on switching the element itself.
    EXPECT_TRUE (block->footage.activation.automateActivation.getValue());
}

TEST_F (PalvoSDKElementTrackTest, PlaceFitsTheOutPointToTheTargetTransport)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& track = makeTrack (clip);
    track.bindBlocks();

    struct Case { double length; double expectedOut; bool outEnabled; bool autoLength; };
    const Case cases[] =
    {
        { 4.0, 4.0, true, true },       // inside the transport: out at 4, enabled
        { 10.0, 10.0, false, true },    // reaching its end: out disabled
        { 12.0, 10.0, false, false },   // longer than the transport: free length
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        auto* block = make<ElementTrackBlock> ("ElementTrackBlock");
        track.blocks.append (block, true);
        // place limits the out point by the length of this transport, so the link has to exist
        // before the call.
        block->footage.position.targetTransport.set (&clip.transport, true);
        block->place (1.0, c.length);

        EXPECT_DOUBLE_EQ (block->position.getValue(), 1.0);
        // The length asked for is kept in each case, even the 12 s that exceed the transport's 10.
        EXPECT_DOUBLE_EQ (block->length.getValue(), c.length);
        // A disabled out point answers with the end of the transport, so the last two cases both
        // give 10.
        EXPECT_DOUBLE_EQ (block->footage.position.getOut(), c.expectedOut);
        EXPECT_EQ (block->footage.position.out.isEnabled(), c.outEnabled);
        // In the last case an automatic length would pull the 12 s back to the 10 s the transport
        // can play, so it has to be off.
        EXPECT_EQ (block->autoLength.getValue(), c.autoLength);
    }
}

TEST_F (PalvoSDKElementTrackTest, AnAutomaticLengthFollowsThePlayDuration)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& track = makeTrack (clip);
    track.bindBlocks();
    auto* block = track.addBlock (0.0);
    ASSERT_NE (block, nullptr);
    ASSERT_TRUE (block->autoLength.getValue());
    EXPECT_DOUBLE_EQ (block->length.getValue(), 10.0);

    // isVariableEditable reports what its answer depends on; this declarator is there to take
    // those reports and drop them.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    // The length is computed while it is automatic, so it cannot be edited by hand.
    EXPECT_FALSE (block->isVariableEditable (block->length, ignored));

    // Twice the speed: half the length.
    block->footage.position.speed.setValue (2.0);
    // 10 s of transport at speed 2 last 10 / 2 = 5 s on the timeline.
    EXPECT_DOUBLE_EQ (block->length.getValue(), 5.0);

    // Without automatic length the length is the user's.
    block->autoLength.setValue (false);
    EXPECT_TRUE (block->isVariableEditable (block->length, ignored));
    block->footage.position.speed.setValue (1.0);
    // Back at speed 1 the footage would last 10 s again, but a free length does not follow and
    // stays at 5.
    EXPECT_DOUBLE_EQ (block->length.getValue(), 5.0);

    // Turning the transport automation off switches the automatic length off with it; on again, it
    // comes back only when the length matches the duration.
    block->autoLength.setValue (true);
    // Switching the automatic length on recomputes it at once from 5 to 10 / 1 = 10. The next
    // steps need this match between length and duration.
    ASSERT_DOUBLE_EQ (block->length.getValue(), 10.0);
    block->footage.position.automateTransport.setValue (false);
    EXPECT_FALSE (block->autoLength.getValue());
    // The switch itself is locked too: without transport automation there is no play duration to
    // follow.
    EXPECT_FALSE (block->isVariableEditable (block->autoLength, ignored));
    block->footage.position.automateTransport.setValue (true);
    // The length was left at 10 in the meantime and still equals the duration, so the condition
    // for its return is met.
    EXPECT_TRUE (block->autoLength.getValue());
}

TEST_F (PalvoSDKElementTrackTest, QueriesAnswerWhatAPausedTrackWouldWrite)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (100);
    // The block proper runs from 2 to 6, its preload begins at 1 and its unload ends at 9.
    auto& track = makeTrackOf ({ { 2, 4, 1, 3 } });
    auto& block = *track.blocks.getTypedElement (0);
    // Limits other than 0 and 1 show that the answers come from the block's own range and not from
    // a default.
    block.footage.intensity.minimum.setValue (0.1);
    block.footage.intensity.maximum.setValue (0.9);
    track.bindBlocks();

    int activationState = -1;
    // The return value tells whether the track would write this variable at all; the state itself
    // comes back through the argument.
    ASSERT_TRUE (track.getActivationAt (3.0, activationState));
    EXPECT_EQ (activationState, zek::ActivationState::active);
    ASSERT_TRUE (track.getActivationAt (1.0, activationState));
    // 1.0 is the start of the preload: the element may load there but is not active yet.
    EXPECT_EQ (activationState, zek::ActivationState::inactive);

    double intensity = 0;
    ASSERT_TRUE (track.getIntensityAt (3.0, intensity));
    EXPECT_DOUBLE_EQ (intensity, 0.9);
    // 7 is local time 5, past the length of 4. Clamping it to the block's end would hide that the
    // tail sits at the minimum.
    ASSERT_TRUE (track.getIntensityAt (7.0, intensity));                   // in the unload tail: not clamped
    EXPECT_DOUBLE_EQ (intensity, 0.1);
    // 1.5 is local time -0.5, ahead of the block's start.
    ASSERT_TRUE (track.getIntensityAt (1.5, intensity));                   // in the preload lead-in
    EXPECT_DOUBLE_EQ (intensity, 0.1);

    double transportPosition = 0;
    ASSERT_TRUE (track.getTransportPositionAt (3.0, transportPosition));
    // Timeline time 3 is 3 - 2 = 1 s into a block of 4 s. The footage's own calculation is the
    // yardstick, so the track must add nothing to it.
    EXPECT_DOUBLE_EQ (transportPosition, block.footage.position.computeTransportPosition (1.0, 4.0));

    block.footage.intensity.automateIntensity.setValue (false);
    // Turning off one automation silences that query alone; the transport automation is still
    // reported below.
    EXPECT_FALSE (track.getIntensityAt (3.0, intensity));
    block.footage.activation.automateActivation.setValue (false);
    EXPECT_FALSE (track.getActivationAt (3.0, activationState));
    EXPECT_TRUE (track.hasTransportAutomation());
    block.footage.position.automateTransport.setValue (false);
    EXPECT_FALSE (track.getTransportPositionAt (3.0, transportPosition));
    EXPECT_FALSE (track.hasTransportAutomation());

    auto& empty = makeTrack (stage->other);
    // A track without blocks has nothing to write and says so through the return value.
    EXPECT_FALSE (empty.getIntensityAt (3.0, intensity));
}

TEST_F (PalvoSDKElementTrackTest, RangesAndKeyTimesCoverTheEnabledBlocks)
{
    // The disabled block ends at 41, so a range or key time that included it would show at once.
    auto& track = makeTrackOf ({ { 2, 4 }, { 10, 5 }, { 40, 1, 0, 0, false } });
    auto& second = *track.blocks.getTypedElement (1);
    second.footage.intensity.fadeIn.enabled.setValue (true);
    second.footage.intensity.fadeIn.getTypedValue()->length.setValue (1.5);
    second.footage.intensity.fadeOut.enabled.setValue (true);
    // Longer than the block itself: the fade-out would begin at 15 - 10 = 5, before the block
    // starts at 10. The expected times below hold no 5.
    second.footage.intensity.fadeOut.getTypedValue()->length.setValue (10);

    double start = 0, end = 0;
    ASSERT_TRUE (track.getBlockRange (start, end));
    EXPECT_DOUBLE_EQ (start, 2.0);
    EXPECT_DOUBLE_EQ (end, 15.0);

    std::set<double> times;
    track.collectKeyTimes (times);
    // The edges 2, 6, 10 and 15, and the end of the fade-in at 10 + 1.5 = 11.5.
    EXPECT_EQ (times, (std::set<double> { 2.0, 6.0, 10.0, 11.5, 15.0 }));

    for (int i = 0; i < 2; ++i)
        track.blocks.getTypedElement (i)->activation.setValue (zek::ActivationState::inactive);

    // Blocks exist, so the answer is true, but as none is enabled the range comes out inverted,
    // with its start above its end. A caller has to be ready for that; merged by minimum and
    // maximum, it leaves another range unchanged.
    ASSERT_TRUE (track.getBlockRange (start, end));
    EXPECT_EQ (start, std::numeric_limits<double>::max());
    EXPECT_EQ (end, -std::numeric_limits<double>::max());

    auto& empty = makeTrack (stage->other);
    EXPECT_FALSE (empty.getBlockRange (start, end));
    double lowest = -1, highest = -1;
    stage->other.transport.length.setValue (8);
    // The transport range is read from the bound target, not from blocks, so even an empty track
    // can answer.
    empty.bindBlocks();
    ASSERT_TRUE (empty.getTransportRange (lowest, highest));
    EXPECT_DOUBLE_EQ (lowest, 0.0);
    EXPECT_DOUBLE_EQ (highest, 8.0);

    auto& toolTrack = makeTrack (stage->tool);
    toolTrack.bindBlocks();
    // The tool has no cue transport, so there is no range to give.
    EXPECT_FALSE (toolTrack.getTransportRange (lowest, highest));
}

TEST_F (PalvoSDKElementTrackTest, ALoopingBlockAddsTheStartOfEachPass)
{
    // The block covers 10 to 19. These two edges are key times of their own besides the starts of
    // the passes.
    auto& track = makeTrackOf ({ { 10, 9 } });
    auto& position = track.blocks.getTypedElement (0)->footage.position;
    position.out.enabled.setValue (true);
    dynamic_cast<zek::Real&> (*position.out.getValue()).setValue (4);
    position.looping.setValue (true);
    // A fraction of one pass, not seconds: a quarter of 4 s moves the passes back by 1 s, from 10
    // to 9.
    position.offset.setValue (0.25);

    std::set<double> times;
    track.collectKeyTimes (times);

    // Passes of 4 s shifted back by a quarter: 9, 13, 17, 21 (the first not before the end), then the end.
    EXPECT_EQ (times, (std::set<double> { 9.0, 10.0, 13.0, 17.0, 19.0, 21.0 }));
}

TEST_F (PalvoSDKElementTrackTest, TheLookAheadPredictsTheTargetTransportThroughTheBlocks)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (100);
    auto& track = makeTrackOf ({ { 10, 4 } });
    auto& position = track.blocks.getTypedElement (0)->footage.position;
    // A span of 8 s at speed 2 fills the block's 4 s exactly.
    setSpan (position, 20, 28);
    position.speed.setValue (2.0);
    track.bindBlocks();

    SimpleCueTransportLookAhead source;
    // Time 11 is one second into the block, which covers 10 to 14.
    source.position.setValue (11);
    source.speed.setValue (0.5);
    // The track's look-ahead works on top of this one: the source predicts the timeline's time,
    // which the blocks then turn into a time of the clip's transport.
    track.lookAhead.sourceLookAhead.set (&source, false);

    // 2 s later the timeline is at 12: two seconds into the block, at twice the speed.
    EXPECT_DOUBLE_EQ (track.lookAhead.getPositionAt (2.0), 24.0);
    // The speeds multiply: 0.5 of the source by 2 of the block.
    EXPECT_DOUBLE_EQ (track.lookAhead.getSpeed(), 1.0);

    // Outside every block the speed is the source's; with no block at all the position is 0.
    source.position.setValue (30);
    EXPECT_DOUBLE_EQ (track.lookAhead.getSpeed(), 0.5);
    track.blocks.clear (true);
    EXPECT_DOUBLE_EQ (track.lookAhead.getPositionAt (0.0), 0.0);
    // The source is a local and the track stays in the timeline's map after this test, so the link
    // is cut before the source is destroyed.
    track.lookAhead.sourceLookAhead.set (nullptr, false);
}

TEST_F (PalvoSDKElementTrackTest, OlderTracksAndBlocksLoadIntoTheCurrentForm)
{
    auto& context = service.getExecutionContext();

    // A track that held one span loads as a track with one block.
    auto& track = makeTrack (stage->clip);
    // Position and length stand on the track itself here, with no list of blocks.
    auto state = zek::State::readFromText (context, "{position=3.0, length=7.0, autoLength=true}", "test");
    ASSERT_NE (state, nullptr);
    ASSERT_TRUE (zek::loadObjectFromState (track, context, state, false));
    ASSERT_EQ (track.blocks.getNumElements(), 1);
    EXPECT_DOUBLE_EQ (track.blocks.getTypedElement (0)->position.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (track.blocks.getTypedElement (0)->length.getValue(), 7.0);
    // Loading alone does not look up the track's surroundings; it leaves that to the next
    // refreshIfNeeded.
    EXPECT_TRUE (track.needsRefresh());

    // A block stored before version 1 keeps no automatic length unless its length is its duration.
    auto older = zek::State::readFromText (context, "{position=1.0, autoLength=true, length=7.0}", "test");
    ASSERT_NE (older, nullptr);
    // The text names no version and so counts as version 0, which is what selects the old
    // treatment.
    ASSERT_EQ (older->getVersion(), 0);
    // A lone block has no target transport, so nothing gives it a duration of 7 s to match its
    // stored length.
    ElementTrackBlock olderBlock;
    ASSERT_TRUE (zek::loadObjectFromState (olderBlock, context, older, false));
    EXPECT_FALSE (olderBlock.autoLength.getValue());

    auto current = zek::State::readFromText (context, "{position=1.0, autoLength=true, length=7.0}", "test");
    // The text is the same as above, so the version is the sole cause of the different outcome.
    current->setVersion (1);
    ElementTrackBlock currentBlock;
    ASSERT_TRUE (zek::loadObjectFromState (currentBlock, context, current, false));
    EXPECT_TRUE (currentBlock.autoLength.getValue());

    // Reading the old forms must also be quiet, without a message to the user for data that was
    // converted.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKElementTrackTest, NamesTellTheTargetAndTheSpan)
{
    auto& loose = makeTrack (stage->clip);
    loose.target.target.set (nullptr, true);
    EXPECT_EQ (loose.getDefaultName(), "<Disconnected Track>");

    // Replaces the track made above, since both are stored under the clip. The reference loose
    // must not be used from here on.
    auto& track = makeTrack (stage->clip);
    // The clip is a member of the stage, which the element tree shows in its place.
    EXPECT_EQ (track.getDefaultName(), "Track stage");
    // toString goes by the target itself and gives the clip's label, unlike the default name,
    // which goes by what the element tree shows.
    EXPECT_EQ (track.toString(), "clip");

    auto& block = addSpan (track, 1.5, 4.0);
    EXPECT_EQ (block.getDefaultName(), "Position: " + block.position.toString() + ", Length: " + block.length.toString());
    EXPECT_TRUE (block.getDefaultName().startsWith ("Position: "));
    // If both values read the same, the name check above could not tell position and length apart
    // when swapped.
    EXPECT_NE (block.position.toString(), block.length.toString());
}

TEST_F (PalvoSDKElementTrackTest, BlocksFindTheirTrackAndTarget)
{
    auto& track = makeTrack (stage->clip);
    track.bindBlocks();
    auto& block = addSpan (track, 0, 1);

    EXPECT_EQ (PositionedKeySelection::findKeyTrack (block), &track);
    EXPECT_EQ (block.findTrack(), &track);
    EXPECT_EQ (block.getTarget(), &stage->clip);
    // The block covers 0.5, yet the call gives no new key: blocks are not split in this way.
    EXPECT_EQ (track.splitAt (0.5), nullptr);

    // A track lends its blocks to key selections: all selected, the selection names the track.
    zek::ObjectSelection selection;
    selection.add (&block);
    EXPECT_TRUE (PositionedKeySelection::areAllTrackKeysSelected (selection, track));
    // The selection itself is unchanged; the second block on the track is what makes it
    // incomplete.
    addSpan (track, 5, 1);
    EXPECT_FALSE (PositionedKeySelection::areAllTrackKeysSelected (selection, track));

    // Scaling the time of a block scales its speed the other way, and a free length with it.
    block.transformPosition (1.0, 2.0);
    EXPECT_DOUBLE_EQ (block.position.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (block.length.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (block.footage.position.speed.getValue(), 0.5);

    // A scale of 0 cannot be undone: the speed and length stay.
    block.transformPosition (0.0, 0.0);
    EXPECT_DOUBLE_EQ (block.footage.position.speed.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (block.length.getValue(), 2.0);
}

TEST_F (PalvoSDKElementTrackTest, SwitchingATrackOffReleasesItsElement)
{
    // The track held its element off; switched off, it gives the element its own state back.
    auto& track = makeTrack (stage->clip);
    // Puts the element in the state a track leaves it in between its blocks, without having to add
    // blocks and apply them.
    stage->clip.activation.setValue (zek::ActivationState::inactive);

    track.activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (stage->clip.activation.getValue(), zek::ActivationState::active);
}

TEST_F (PalvoSDKElementTrackTest, TheTimelinesParameterTracksTakeOverWhatTheyAnimate)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& track = makeTrack (clip);
    track.bindBlocks();

    // The type string has to fit the variable the track will animate: a percentage for the
    // intensity, seconds for the transport's position.
    auto* intensityTrack = make<ParameterTrack> ("ParameterTrack({input=Seconds,output=Percentage})");
    auto* positionTrack = make<ParameterTrack> ("ParameterTrack({input=Seconds,output=Seconds})");
    ASSERT_NE (intensityTrack, nullptr);
    ASSERT_NE (positionTrack, nullptr);

    // While the timeline has no parameter tracks for them, the custom tracks stay empty.
    ASSERT_TRUE (track.needsRefresh());
    // The lookup happens here and not when the track is made. It finds nothing yet, but it does
    // clear the request.
    track.refreshIfNeeded();
    EXPECT_FALSE (track.needsRefresh());
    EXPECT_EQ (track.customIntensityTrack.get(), nullptr);

    // The timeline's new parameter tracks make its element tracks look again.
    stage->timeline.parameterTracks.setValue (clip.intensity, intensityTrack, true);
    stage->timeline.parameterTracks.setValue (clip.transport.position, positionTrack, true);
    ASSERT_TRUE (track.needsRefresh());
    track.refreshIfNeeded();
    EXPECT_EQ (track.customIntensityTrack.get(), intensityTrack);
    EXPECT_EQ (track.customPositionTrack.get(), positionTrack);

    // Without a refresh asked for, nothing is looked up; a new target asks for one.
    track.customIntensityTrack.set (nullptr, false);
    track.refreshIfNeeded();
    EXPECT_EQ (track.customIntensityTrack.get(), nullptr);

    // Going to the other element and back makes both calls a real change of target.
    track.target.target.set (&stage->other, true);
    track.target.target.set (&clip, true);
    ASSERT_TRUE (track.needsRefresh());
    track.refreshIfNeeded();
    EXPECT_EQ (track.customIntensityTrack.get(), intensityTrack);
    EXPECT_EQ (track.customPositionTrack.get(), positionTrack);

    // A new block leaves the intensity and the transport to those tracks.
    auto* block = track.addBlock (0.0);
    ASSERT_NE (block, nullptr);
    // Two writers of one variable would overwrite each other, so the block yields to the parameter
    // track.
    EXPECT_FALSE (block->footage.intensity.automateIntensity.getValue());
    EXPECT_FALSE (block->footage.position.automateTransport.getValue());

    track.blocks.clear (true);
    // These two pointers refer to tracks stored in the timeline's map. They are emptied before the
    // fixture tears the stage down.
    track.customIntensityTrack.set (nullptr, false);
    track.customPositionTrack.set (nullptr, false);
}

TEST_F (PalvoSDKElementTrackTest, ABlockTakesItsFootagePositionFromATemplate)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (std::numeric_limits<double>::max());
    auto& track = makeTrack (clip);
    track.bindBlocks();

    // A local that ends with this test; the block has to take over its values and not the object.
    FootagePosition templatePosition;
    templatePosition.speed.setValue (3.0);
    templatePosition.playMode.setValue (CuePlayMode::backward);

    auto* block = track.addBlock (2.0, &templatePosition);
    ASSERT_NE (block, nullptr);
    EXPECT_DOUBLE_EQ (block->footage.position.speed.getValue(), 3.0);
    EXPECT_EQ (block->footage.position.playMode.getValue(), CuePlayMode::backward);
    // The unbounded transport gives the usual 5 s; the template's speed of 3 does not shorten
    // them.
    EXPECT_DOUBLE_EQ (block->length.getValue(), 5.0);
}

TEST_F (PalvoSDKElementTrackTest, AParentTrackIsTheTrackOfTheElementAbove)
{
    // The stage is itself the root, and its track sits in the same timeline map as the clip's. The
    // two are related through their targets, not through where they are stored.
    auto& stageTrack = makeTrack (*stage);
    auto& clipTrack = makeTrack (stage->clip);
    clipTrack.bindBlocks();

    EXPECT_EQ (clipTrack.findParentTrack(), &stageTrack);
    // No element above the stage has a track, so the search ends empty.
    EXPECT_EQ (stageTrack.findParentTrack(), nullptr);
    EXPECT_EQ (clipTrack.findTimelineCue(), &stage->timeline);

    // Tracks of elements or parameters strictly below the target count as children.
    EXPECT_TRUE (stageTrack.hasChildTracks());
    // The clip's own track does not count as its child, and nothing below the clip has a track
    // yet.
    EXPECT_FALSE (clipTrack.hasChildTracks());
    // The intensity is a member of the clip and so lies below it: a parameter track on it is
    // enough to make the clip's track a parent.
    stage->timeline.parameterTracks.setValue (stage->clip.intensity,
                                              make<ParameterTrack> ("ParameterTrack({input=Seconds,output=Percentage})"), true);
    EXPECT_TRUE (clipTrack.hasChildTracks());
}

} // namespace
} // namespace palvo::elementtracktest

namespace palvo::elementtracktest
{
namespace
{

// The keys of a timeline's tracks are references that resolve only once the whole State is read:
// the timeline's reaction to its loaded map must not take them for dead ones.
TEST_F (PalvoSDKElementTrackTest, ATimelineReadBackFromItsStateKeepsItsTracks)
{
    // The two tracks get different positions, so a track read back under the wrong element would
    // be noticed at the end.
    addSpan (makeTrack (stage->clip), 1.0, 2.0);
    addSpan (makeTrack (stage->other), 3.0, 1.0);
    ASSERT_EQ (stage->timeline.elementTracks.size(), 2u);

    // The whole stage is exported, not the timeline alone, so the elements the keys refer to are
    // part of the same state.
    const auto state = zek::Object::exportState (*stage, false, false);
    ASSERT_NE (state, nullptr);

    // Removes the tracks, so whatever is in the map afterwards was created by loading.
    stage->timeline.elementTracks.clear (true);
    ASSERT_EQ (stage->timeline.elementTracks.size(), 0u);
    // Loads into the same stage. Its clip and other are members and keep their addresses, so they
    // can still serve as keys below.
    ASSERT_TRUE (zek::loadObjectFromState (*stage, service.getExecutionContext(), state, false));

    ASSERT_EQ (stage->timeline.elementTracks.size(), 2u);

    for (auto [element, position] : { std::pair<Element*, double> { &stage->clip, 1.0 }, { &stage->other, 3.0 } })
    {
        // Looking up by element, not by index, tests that each key resolved to the right element
        // and not merely that two entries came back.
        auto* track = stage->timeline.elementTracks.findValue (*element);
        ASSERT_NE (track, nullptr) << element->label.get();
        ASSERT_EQ (track->blocks.getNumElements(), 1);
        auto* block = track->blocks.getTypedElement (0);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->position.getValue(), position);
    }
}

} // namespace
} // namespace palvo::elementtracktest
