// Merging one timeline into another: the two questions and what each answer does, the markers that
// are copied whatever is answered, the plain copy, the copy under the blocks of a target track that
// plays the source (cycles, trimming, the blocks that cannot be mapped and their reports), and the
// questions answered by the user interface's context in a real alert box.

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/Tests/XServerAtoms.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Animation/TimelineMerge.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Real.h"

namespace palvo::animationtest
{
namespace
{

/** An element with one animatable number. */
class TimelineMergeTestClip : public Element
{
public:
    TimelineMergeTestClip()                         { level.setParent (this); }

    zek::Real level;
};

/** Two clips and the two timelines that are merged, under one root. */
class TimelineMergeTestStage : public Element
{
public:
    TimelineMergeTestStage()
    {
        // With the stage as parent, each member has a path from the root, and the tests expect
        // that path in questions and reports, as in "stage -> Source".
        for (auto* variable : std::initializer_list<zek::Object*> { &clip, &other, &source, &target })
            variable->setParent (this);
    }

    TimelineMergeTestClip clip;
    TimelineMergeTestClip other;
    TimelineCue source;
    TimelineCue target;
};

/** A time shape that bends time: a block holding it maps no block linearly. */
class TimelineMergeTestSquareShape : public FunctionShape
{
public:
    // The ends 0 and 1 stay where they are but the middle moves: 0.5 gives 0.25. Equal steps of
    // time therefore no longer cover equal spans, and a block's start and length cannot be mapped
    // with one offset.
    double compute (double x) override              { return x * x; }
};

class TimelineMergeTestClipClass : public zek::CppClassOf<TimelineMergeTestClip, TimelineMergeTestClipClass>
{
public:
    TimelineMergeTestClipClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (TimelineMergeTestClip, level, "Real", false) } }) {}
};

class TimelineMergeTestStageClass : public zek::CppClassOf<TimelineMergeTestStage, TimelineMergeTestStageClass>
{
public:
    // The type names given here are the names under which the fixture registers the classes, so
    // renaming one means changing both places. The list in the fixture registers the clip's class
    // before this one, which refers to it.
    TimelineMergeTestStageClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (TimelineMergeTestStage, clip, "TimelineMergeTestClip", false),
                          ZEK_VARIABLE (TimelineMergeTestStage, other, "TimelineMergeTestClip", false),
                          ZEK_VARIABLE (TimelineMergeTestStage, source, "TimelineCue", false),
                          ZEK_VARIABLE (TimelineMergeTestStage, target, "TimelineCue", false) } }) {}
};

class TimelineMergeTestSquareShapeClass : public zek::CppClassOf<TimelineMergeTestSquareShape, TimelineMergeTestSquareShapeClass>
{ public: TimelineMergeTestSquareShapeClass() : CppClassOf ({ "FunctionShape", false }) {} };

/** Answers the questions from a script, in turn, by the text of the answer (an answer missing from
    the script is the other one), and keeps the questions, the answers offered and the errors. */
class TimelineMergeScriptedContext : public zek::ExecutionContext
{
public:
    explicit TimelineMergeScriptedContext (juce::StringArray script = {}) : answers (std::move (script)) {}

    // Only a script entry equal to the first answer picks it. With the script { "No" } and the
    // answers "Yes" and "No", the comparison with "Yes" fails and the result is false. Past the
    // end of the script JUCE's array yields an empty string, which fails in the same way.
    bool askQuestion (const juce::String& question, const juce::String& answer,
                      const juce::String& otherAnswer, bool answerFirst) override
    {
        // The question is added before the script is read, because the size of the list minus one
        // is the index of the answer that belongs to it.
        questions.add (question);
        offered.add (answer + " / " + otherAnswer + (answerFirst ? " (first)" : ""));
        const bool chosen = answers[questions.size() - 1] == answer;
        notifyAsked (question, chosen ? answer : otherAnswer, false);
        return chosen;
    }

    void error (const juce::String& text) override
    {
        // Kept here for the exact comparisons in the tests, then passed on so that the base class
        // still handles the error as usual.
        errors.add (text);
        ExecutionContext::error (text);
    }

    juce::StringArray answers, questions, offered, errors;
};

//==============================================================================
class PalvoSDKTimelineMergeTest : public AnimationTest
{
protected:
    PalvoSDKTimelineMergeTest()
    {
        stage = install (make<TimelineMergeTestStage> ("TimelineMergeTestStage", "stage"));
        // The labels are what the paths in the expected texts are built from, so changing one
        // breaks the comparisons of questions and reports.
        stage->clip.label.set ("clip");
        stage->other.label.set ("other");
        stage->source.label.set ("Source");
        stage->target.label.set ("Target");
    }

    // The installed stage goes before its classes do.
    ~PalvoSDKTimelineMergeTest() override           { service.dataSpace.clear(); }

    // Returns the appended block itself, not a copy, so a test can go on setting its footage after
    // it has joined the track.
    static ElementTrackBlock& addMergeBlock (ElementTrack& track, double position, double length)
    {
        auto* block = make<ElementTrackBlock> ("ElementTrackBlock");
        // Automatic length is switched off first so that the length given by the test is the one
        // the block keeps.
        block->autoLength.setValue (false);
        block->position.setValue (position);
        block->length.setValue (length);
        track.blocks.append (block, true);
        return *block;
    }

    static ElementTrack& addMergeTrack (TimelineCue& timeline, Element& element)
    {
        auto* track = make<ElementTrack> ("ElementTrack");
        timeline.elementTracks.setValue (element, track, true);
        return *track;
    }

    // Each key's value is ten times its position, so the key at 3 holds 30. The output type is
    // part of the class expression, which lets a test build a function whose type differs from
    // that of its track.
    static KeyframeFunction* makeMergeKeys (std::initializer_list<double> positions, const char* output = "Real")
    {
        auto* function = make<KeyframeFunction> (juce::String ("KeyframeFunction({input=Seconds,output=") + output + "})");

        for (auto position : positions)
            function->addKeyAt (position, zek::Real (position * 10.0), true, true);

        return function;
    }

    // The option must hold a zek::Real or a class derived from it, since the result of the cast is
    // used directly. Enabling comes along with the value because the tests treat a disabled in or
    // out point as not set.
    static void setMergeOption (zek::ObjectOption& option, double value)
    {
        option.enabled.setValue (true);
        dynamic_cast<zek::Real*> (option.getValue())->setValue (value);
    }

    /** The positions of the keys of the target's function for parameter, sorted. */
    std::vector<double> targetKeyPositions (zek::Object& parameter)
    {
        // An empty result stands for several cases: no track for the parameter, no function in it,
        // a function that is not a keyframe function, or one without keys.
        std::vector<double> positions;
        auto* track = stage->target.findParameterTrack (parameter);
        auto* keys = track != nullptr ? dynamic_cast<KeyframeFunction*> (track->getFunction()) : nullptr;

        if (keys == nullptr)
            return positions;

        // The merge may add keys in another order than that of time, and reading by sorted index
        // needs the order to be up to date.
        keys->ensureSorted();

        for (int i = 0; i < keys->getNumKeys(); ++i)
            positions.push_back (keys->getSortedKey (i)->getPositionValue());

        return positions;
    }

    /** "position+length" of each block of the target's track of element, in storage order. */
    juce::String targetBlocks (Element& element)
    {
        // Storage order is kept on purpose: it shows whether blocks were appended and in which
        // order the cycles were written. An element without a track gives the same empty text as a
        // track without blocks.
        juce::StringArray texts;

        if (auto* track = stage->target.findElementTrack (element))
            for (int i = 0; i < track->blocks.getNumElements(); ++i)
                if (auto* block = track->blocks.getTypedElement (i))
                    texts.add (juce::String (block->position.getValue()) + "+" + juce::String (block->length.getValue()));

        return texts.joinIntoString (" ");
    }

    /** The target plays the source as a block at 10 that loops over the source times [2, 6]. */
    ElementTrackBlock& playSourceInTarget (double blockLength, bool looping = true)
    {
        // In cycle k, counted from 0, source time s lands at 10 + (s - 2) + 4k. Source time 3 is
        // thus played at 11 and, if the block is long enough, again at 15. The block is returned
        // so that a test can change it before the merge.
        auto& block = addMergeBlock (addMergeTrack (stage->target, stage->source), 10.0, blockLength);
        setMergeOption (block.footage.position.out, 6.0);
        setMergeOption (block.footage.position.in, 2.0);
        block.footage.position.looping.setValue (looping);
        return block;
    }

    /** The source animates clip's level with keys at 1, 3, 5 and 7. */
    void animateSourceLevel()
    {
        // Only the keys at 3 and 5 lie within the span [2, 6] that the target plays. Those at 1
        // and 7 are there to show that keys outside it are left out.
        stage->source.setParameterFunction (stage->clip.level, makeMergeKeys ({ 1.0, 3.0, 5.0, 7.0 }));
    }

    void addSourceMarkers()
    {
        // The later marker is added first, so the expected text "first@4 second@1" also shows that
        // the copy keeps the order of storage and does not sort by time.
        for (auto [name, position] : { std::pair<const char*, double> { "first", 4.0 }, { "second", 1.0 } })
        {
            auto* marker = make<TimeMarker> ("TimeMarker", name);
            marker->position.setValue (position);
            stage->source.timeMarkers.append (marker, true);
        }
    }

    juce::String targetMarkers() const
    {
        juce::StringArray texts;

        for (int i = 0; i < stage->target.timeMarkers.getNumElements(); ++i)
            if (auto* marker = stage->target.timeMarkers.getTypedElement (i))
                texts.add (marker->label.getValue() + "@" + juce::String (marker->position.getValue()));

        return texts.joinIntoString (" ");
    }

    // As a member this is built before the constructor body makes the stage by its class name, and
    // it is destroyed only after the destructor body has cleared the data space. Moving the
    // registration into the constructor body would have to keep that order.
    const enginetest::ScopedTestClasses mergeClasses { "TimelineMergeTests",
        { zek::registerClass<TimelineMergeTestClipClass> ("TimelineMergeTestClip"),
          zek::registerClass<TimelineMergeTestStageClass> ("TimelineMergeTestStage"),
          zek::registerClass<TimelineMergeTestSquareShapeClass> ("TimelineMergeTestSquareShape"),
          zek::registerClass<elementtest::AnimatedHolderClass> ("TimelineMergeTestAnimatedHolder") } };

    // A plain pointer to the stage installed by the constructor. The fixture does not delete it;
    // it goes when the destructor clears the data space.
    TimelineMergeTestStage* stage = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKTimelineMergeTest, ASourceThatAnimatesTheTargetAsksAndNoChangesNothing)
{
    // This track, whose element is the target, is what raises the question. The other content is
    // there to show what a refusal holds back and what an acceptance copies.
    addMergeBlock (addMergeTrack (stage->source, stage->target), 0.0, 5.0);
    addMergeBlock (addMergeTrack (stage->source, stage->clip), 2.0, 3.0);
    animateSourceLevel();
    addSourceMarkers();

    TimelineMergeScriptedContext declining ({ "No" });
    // False means that the merge was declined and did nothing. The same stage can therefore serve
    // the two further attempts below without being set up again.
    EXPECT_FALSE (stage->source.mergeInto (declining, stage->target));
    ASSERT_EQ (declining.questions.size(), 1);
    EXPECT_EQ (declining.questions[0], "The source timeline (stage -> Source) contains a track of target timeline (stage -> Target), "
                                       "you are about to lose this track from source and you probably want to do the inverse operation, do you want to continue?");
    // The suffix records that the context was called with answerFirst set. "Yes" is the first
    // answer, the one for which askQuestion returns true, so a false result stands for "No".
    EXPECT_EQ (declining.offered[0], "Yes / No (first)");
    EXPECT_EQ (targetMarkers(), "") << "not even the markers";
    EXPECT_FALSE (stage->target.hasTracks());

    // A context that cannot ask answers no.
    zek::ExecutionContext headless;
    EXPECT_FALSE (stage->source.mergeInto (headless, stage->target));
    EXPECT_FALSE (stage->target.hasTracks());

    // "Yes" copies everything but the track of the target itself, which the source keeps.
    TimelineMergeScriptedContext accepting ({ "Yes" });
    EXPECT_TRUE (stage->source.mergeInto (accepting, stage->target));
    EXPECT_EQ (targetMarkers(), "first@4 second@1");
    EXPECT_EQ (targetBlocks (stage->clip), "2+3");
    EXPECT_EQ (stage->target.findElementTrack (stage->target), nullptr);
    EXPECT_NE (stage->source.findElementTrack (stage->target), nullptr);
    // The target has no track that plays the source, so no block shifts the times and the keys
    // keep their source positions.
    EXPECT_EQ (targetKeyPositions (stage->clip.level), (std::vector<double> { 1.0, 3.0, 5.0, 7.0 }));
}

TEST_F (PalvoSDKTimelineMergeTest, AMainTimelineIsAnimatedThroughTheElementThatOwnsIt)
{
    // Declared before the other timelines, the holder is destroyed after them, so the tracks that
    // refer to it go first.
    std::unique_ptr<elementtest::AnimatedHolder> holder (make<elementtest::AnimatedHolder> ("TimelineMergeTestAnimatedHolder", "holder"));
    auto* main = make<TimelineCue> ("TimelineCue");
    holder->mainAnimation.set (main, true);
    ASSERT_TRUE (TimelineMerge::isMainTimeline (*main));
    // Because the owner stands for its main timeline, a track of the holder counts as a track of
    // that timeline in both directions of the merge below.
    EXPECT_EQ (TimelineMerge::getElementOwner (*main), holder.get());

    std::unique_ptr<TimelineCue> source (make<TimelineCue> ("TimelineCue"));
    addMergeTrack (*source, *holder);

    TimelineMergeScriptedContext declining ({ "No" });
    EXPECT_FALSE (source->mergeInto (declining, *main));
    EXPECT_EQ (declining.questions.size(), 1);

    // The other way round, the main timeline's owner is what the target plays.
    std::unique_ptr<TimelineCue> target (make<TimelineCue> ("TimelineCue"));
    // Now the main timeline is the source, and the target's track of its owner has to raise the
    // second question instead of the first.
    addMergeTrack (*target, *holder);
    TimelineMergeScriptedContext ignoring ({ "Ignore the track" });
    // "Ignore the track" is the second answer, so askQuestion returns false, yet the merge
    // succeeds. Unlike the first question, this one chooses how to copy and not whether to.
    EXPECT_TRUE (main->mergeInto (ignoring, *target));
    ASSERT_EQ (ignoring.questions.size(), 1);
    EXPECT_TRUE (ignoring.questions[0].startsWith ("The target timeline (")) << ignoring.questions[0];
}

TEST_F (PalvoSDKTimelineMergeTest, MarkersAreCopiedWhateverIsAnsweredAboutTheTrackThatPlaysTheSource)
{
    addSourceMarkers();
    playSourceInTarget (8.0);

    for (auto* answer : { "Copy under blocks", "Ignore the track" })
    {
        SCOPED_TRACE (answer);
        // Both rounds share one stage. Without the clearing, the second round would also list the
        // markers left by the first.
        stage->target.timeMarkers.clear (true);
        TimelineMergeScriptedContext context ({ answer });
        EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
        ASSERT_EQ (context.questions.size(), 1);
        EXPECT_EQ (context.questions[0], "The target timeline (stage -> Target) contains a track of source timeline (stage -> Source), "
                                         "do you want copy all keyframe under each track block, or ignore the target timeline track ?");
        EXPECT_EQ (context.offered[0], "Copy under blocks / Ignore the track (first)");
        EXPECT_EQ (targetMarkers(), "first@4 second@1");
        EXPECT_TRUE (context.errors.isEmpty()) << context.errors.joinIntoString ("\n");
    }
}

TEST_F (PalvoSDKTimelineMergeTest, IgnoringTheTrackCopiesTracksAtTheirTimesAndReplacesFunctions)
{
    addMergeBlock (addMergeTrack (stage->source, stage->other), 1.0, 2.0);
    addMergeBlock (addMergeTrack (stage->source, stage->clip), 4.0, 1.0);
    animateSourceLevel();
    // Gives the target a track of the same element beforehand, so that the test tells appending to
    // a track from replacing it.
    addMergeBlock (addMergeTrack (stage->target, stage->other), 20.0, 5.0);
    // The key at 30 has to be gone after the merge. When copying under blocks, the same key stays,
    // as KeysJoinTheTargetsOwnKeyframes shows.
    stage->target.setParameterFunction (stage->clip.level, makeMergeKeys ({ 30.0 }));
    playSourceInTarget (8.0);

    // A context that cannot ask ignores the track.
    zek::ExecutionContext headless;
    EXPECT_TRUE (stage->source.mergeInto (headless, stage->target));

    EXPECT_EQ (targetBlocks (stage->other), "20+5 1+2") << "appended to the existing track";
    EXPECT_EQ (targetBlocks (stage->clip), "4+1");
    EXPECT_EQ (targetKeyPositions (stage->clip.level), (std::vector<double> { 1.0, 3.0, 5.0, 7.0 })) << "the source's function replaces the target's";
    // Two separate functions, so a later edit of the target's keys leaves the source as it was.
    EXPECT_NE (stage->target.findParameterTrack (stage->clip.level)->getFunction(),
               stage->source.findParameterTrack (stage->clip.level)->getFunction()) << "a copy";
}

TEST_F (PalvoSDKTimelineMergeTest, KeysAreCopiedUnderEveryCycleOfTheBlocksThatPlayTheSource)
{
    // Source keys at 1, 3, 5, 7; the block at 10 loops over the source's [2, 6] (4 s a cycle).
    struct Case { const char* name; double blockLength; bool looping; std::vector<double> expected; };
    // In the first cycle the key at 3 lands at 10 + (3 - 2) = 11 and the one at 5 at 13; the
    // second cycle adds 4, giving 15 and 17. A block of length 6 ends at 16, which drops 17.
    // Without looping only the first cycle counts, however long the block is.
    const Case cases[] = {
        { "two cycles", 8.0, true, { 11.0, 13.0, 15.0, 17.0 } },
        { "a cycle and a half: the second reaches source time 4", 6.0, true, { 11.0, 13.0, 15.0 } },
        { "not looping: after one pass the source stands still", 8.0, false, { 11.0, 13.0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case needs an empty target, because copied keys join those already there. Clearing
        // the element tracks also removes the previous case's block that plays the source.
        stage->target.parameterTracks.clear (true);
        stage->target.elementTracks.clear (true);
        stage->source.parameterTracks.clear (true);
        animateSourceLevel();
        playSourceInTarget (c.blockLength, c.looping);

        TimelineMergeScriptedContext context ({ "Copy under blocks" });
        EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
        EXPECT_EQ (targetKeyPositions (stage->clip.level), c.expected);
        EXPECT_TRUE (context.errors.isEmpty()) << context.errors.joinIntoString ("\n");
    }
}

TEST_F (PalvoSDKTimelineMergeTest, KeysJoinTheTargetsOwnKeyframes)
{
    animateSourceLevel();
    stage->target.setParameterFunction (stage->clip.level, makeMergeKeys ({ 30.0 }));
    playSourceInTarget (4.0);

    TimelineMergeScriptedContext context ({ "Copy under blocks" });
    EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
    // A block of length 4 holds a single cycle, which gives 11 and 13. The target's own key at 30
    // is kept, and the three come out in order of time.
    EXPECT_EQ (targetKeyPositions (stage->clip.level), (std::vector<double> { 11.0, 13.0, 30.0 }));
}

TEST_F (PalvoSDKTimelineMergeTest, BlocksAreCopiedUnderEveryCycleAndTrimmedToTheSourceSpan)
{
    // The target's block at 10 loops twice over the source's [2, 6].
    playSourceInTarget (8.0);
    auto& track = addMergeTrack (stage->source, stage->other);
    // [1, 3) starts before the span: its footage starts 1 s later.
    addMergeBlock (track, 1.0, 2.0);
    // [5, 8) ends after the span: its footage ends 2 s earlier.
    auto& late = addMergeBlock (track, 5.0, 3.0);
    // An explicit out point of 3 equals the block's length, so the cut of 2 s at its end can be
    // read from the copy as an out point of 1.
    setMergeOption (late.footage.position.out, 3.0);
    // [7, 9) lies after the span.
    addMergeBlock (track, 7.0, 2.0);

    TimelineMergeScriptedContext context ({ "Copy under blocks" });
    EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
    // The order is by source block first and by cycle second. Cut to the span, [1, 3) becomes [2,
    // 3) and lands at 10 and 14, while [5, 8) becomes [5, 6) and lands at 13 and 17. The block at
    // 7 leaves nothing.
    EXPECT_EQ (targetBlocks (stage->other), "10+1 14+1 13+1 17+1");

    auto* copied = stage->target.findElementTrack (stage->other);
    ASSERT_NE (copied, nullptr);
    // Index 0 is the first copy of the block cut at its start. One second of it was lost there, so
    // its footage now has to begin at 1 to show the same content at the same moment.
    auto& early = copied->blocks.getTypedElement (0)->footage.position;
    EXPECT_TRUE (early.in.isEnabled());
    EXPECT_DOUBLE_EQ (early.getIn(), 1.0);
    // Index 2 is the first copy of the block cut at its end. Its start was not cut, so the in
    // point stays disabled, and the out point drops from 3 to 1.
    auto& trimmed = copied->blocks.getTypedElement (2)->footage.position;
    EXPECT_FALSE (trimmed.in.isEnabled());
    EXPECT_DOUBLE_EQ (trimmed.getOut(), 1.0);
    EXPECT_TRUE (context.errors.isEmpty()) << context.errors.joinIntoString ("\n");
}

TEST_F (PalvoSDKTimelineMergeTest, BlocksThatCannotBeMappedAreSkippedAndReported)
{
    // Starts with a space because the report puts the count directly before it.
    const juce::String offsetReport = " block(s) with a cycle offset (or reversed play mode), this is not supported and those block has been ignored when copying source blocks / keyframes";

    struct Case
    {
        const char* name;
        std::function<void (ElementTrackBlock&)> setUp;
        std::vector<double> keys;
        juce::String blocks;
        juce::String report;
    };

    // The count of 10 for the backward play is made up of four keys in two cycles, which is 8,
    // plus one source block in two cycles, which is 2. The long block would hold 1.0e7 / 4, or 2.5
    // million cycles, and is reported once. With the time shape, the keys are expected at the
    // positions they have without it.
    const Case cases[] = {
        { "a cycle offset copies nothing, counted for the parameter track and the element track",
          [] (ElementTrackBlock& b) { b.footage.position.offset.setValue (0.25); },
          {}, "", "The target timeline(stage -> Target) contains 2" + offsetReport },
        { "a backward play maps the source reversed: counted for each key and cycle",
          [] (ElementTrackBlock& b) { b.footage.position.playMode.setValue (CuePlayMode::backward); },
          {}, "", "The target timeline(stage -> Target) contains 10" + offsetReport },
        { "a tiny cycle under a long block copies nothing instead of looping for ever",
          [] (ElementTrackBlock& b) { b.length.setValue (1.0e7); },
          {}, "", "The target timeline(stage -> Target) contains 1" + offsetReport },
        { "a time shape copies no blocks, but the keys",
          [] (ElementTrackBlock& b) { b.footage.position.shape.set (make<FunctionShape> ("TimelineMergeTestSquareShape"), true); },
          { 11.0, 13.0, 15.0, 17.0 }, "",
          "The target timeline(stage -> Target) contains 1block(s) with a custom time shape thoses has been ignored when copying source blocks / keyframes !" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        stage->target.parameterTracks.clear (true);
        stage->target.elementTracks.clear (true);
        stage->source.parameterTracks.clear (true);
        stage->source.elementTracks.clear (true);
        animateSourceLevel();
        // This block lies wholly within the span and would land at 11 and 15. An empty list of
        // blocks in the result therefore comes from the skipping and not from trimming.
        addMergeBlock (addMergeTrack (stage->source, stage->other), 3.0, 1.0);
        // The case's change is applied after the usual set-up, so it overrides it: the case with
        // the long block replaces the length of 8.
        c.setUp (playSourceInTarget (8.0));

        TimelineMergeScriptedContext context ({ "Copy under blocks" });
        // Skipped blocks do not make the merge fail. It returns true, and the reports are the only
        // sign that something was left out.
        EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
        EXPECT_EQ (targetKeyPositions (stage->clip.level), c.keys);
        EXPECT_EQ (targetBlocks (stage->other), c.blocks);
        // Comparing all errors joined together also proves that the case raises no second report.
        EXPECT_EQ (context.errors.joinIntoString ("\n"), c.report);
    }
}

TEST_F (PalvoSDKTimelineMergeTest, FunctionsThatDoNotBecomeKeyframesAreReported)
{
    // Keyframes of reals for a parameter of another class do not convert.
    stage->source.parameterTracks.setValue (stage->clip.level, make<ParameterTrack> ("ParameterTrack({input=Seconds,output=Real})"), true);
    // The track is declared with an output of Real but receives a function with an output of
    // Seconds. Its key at 3 lies within the played span, so its position cannot be the reason why
    // it is missing from the target.
    stage->source.findParameterTrack (stage->clip.level)->function.set (makeMergeKeys ({ 3.0 }, "Seconds"), true);
    playSourceInTarget (8.0);

    TimelineMergeScriptedContext context ({ "Copy under blocks" });
    EXPECT_TRUE (stage->source.mergeInto (context, stage->target));
    EXPECT_TRUE (targetKeyPositions (stage->clip.level).empty());
    EXPECT_EQ (context.errors.joinIntoString ("\n"), "Some parameters tracks (1) could not be converted to keyframe function, thoses has been ignored");
}

//==============================================================================
/** The merge asked through the user interface's context: a real alert box, answered by a click. */
class PalvoSDKTimelineMergeBoxTest : public PalvoSDKTimelineMergeTest
{
protected:
    PalvoSDKTimelineMergeBoxTest()
    {
        // Added for this fixture only, after the base fixture has built the stage, and taken out
        // again by its name in the destructor.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<flox::FloxLibrary>());
    }

    // Runs before the base fixture's destructor, so the library is removed while the data space
    // still holds the stage.
    ~PalvoSDKTimelineMergeBoxTest() override
    {
        zek::TopLevelLibrary::getInstance()->removeLibrary ("Flox");
    }

    /** The window-manager atoms a bare virtual X server lacks, which the modal box needs. */
    struct TimelineMergeBoxAtoms
    {
        // Whatever createWindowManagerAtoms returns is kept for the life of the struct and handed
        // back on destruction, so the atoms are released even when a test stops early.
        TimelineMergeBoxAtoms() : connection (flox::test::createWindowManagerAtoms()) {}
        ~TimelineMergeBoxAtoms()   { flox::test::closeWindowManagerAtoms (connection); }
        void* connection;
    };

    // Must stay above the JUCE initialiser: members are built in the order of declaration and
    // destroyed in reverse, so the atoms exist before the JUCE user interface starts and outlast
    // its shutdown.
    TimelineMergeBoxAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (PalvoSDKTimelineMergeBoxTest, TheUserInterfaceAsksWithTheAnswersAsButtons)
{
    animateSourceLevel();
    playSourceInTarget (4.0);

    flox::FloxExecutionContext context;
    // Has to be in place before the merge, because mergeInto does not return until the modal box
    // it opens has been answered.
    flox::test::AlertBoxAnswerer answerer (flox::test::AlertBoxAnswerer::clicks ({ "Copy under blocks" }));
    EXPECT_TRUE (stage->source.mergeInto (context, stage->target));

    ASSERT_EQ (answerer.boxes.size(), 1u);
    EXPECT_TRUE (answerer.boxes[0].description.contains ("do you want copy all keyframe under each track block")) << answerer.boxes[0].description;
    // The first answer of askQuestion becomes the first button, and the text clicked above has to
    // match one of these labels exactly.
    EXPECT_EQ (answerer.boxes[0].buttons, (juce::StringArray { "Copy under blocks", "Ignore the track" }));
    // The block of length 4 plays one cycle, so the click led to the same copy as the scripted
    // answer does: 3 lands at 11 and 5 at 13.
    EXPECT_EQ (targetKeyPositions (stage->clip.level), (std::vector<double> { 11.0, 13.0 }));
}

} // namespace
} // namespace palvo::animationtest
