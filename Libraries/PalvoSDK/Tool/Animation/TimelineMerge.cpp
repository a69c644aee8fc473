/*
 * Copies the markers, element tracks and parameter tracks of one timeline into another. When a
 * track of the target plays the source, the user may choose to have the content laid out under
 * that track's blocks; otherwise it is copied at its own times. Under blocks, each play cycle is
 * described by a span that ties a stretch of source time to a stretch of target time, and keys and
 * element blocks are mapped linearly through it. Three counters collect what could not be mapped
 * while the blocks are walked, and the report reads them at the end. Questions and errors go
 * through the execution context.
 */
#include "PalvoSDK/Tool/Animation/TimelineMerge.h"

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Function/Keyframe.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Real.h"

#include <cmath>

namespace palvo
{

namespace
{
    /** A new object of the class that text names, when it is a T; null otherwise. */
    template <class T>
    T* createMergeObject (const juce::String& classText)
    {
        auto* cls = zek::findClass (classText);
        auto* created = cls != nullptr ? cls->createObject() : nullptr;
        auto* typed = dynamic_cast<T*> (created);

        // An object of the wrong class is destroyed here because the caller only gets null and
        // could no longer release it.
        if (typed == nullptr && created != nullptr)
            created->destroy();

        return typed;
    }

    /** Destroys an object made for the merge that nothing took. */
    struct MergeScratchDeleter
    {
        void operator() (zek::Object* object) const     { if (object != nullptr) object->destroy(); }
    };

    // Ownership rule of the merge: an object stays in such a holder until release() hands it to a
    // track or a map, so the early returns in between destroy it.
    template <class T>
    using MergeScratch = std::unique_ptr<T, MergeScratchDeleter>;

    juce::String getKeyframeFunctionClassText (const zek::Object& parameter)
    {
        return "KeyframeFunction({input = Seconds, output = " + parameter.getClassName() + " })";
    }

    juce::String getParameterTrackClassText (const zek::Object& parameter)
    {
        return "ParameterTrack({input = Seconds, output = " + parameter.getClassName() + "})";
    }

    // The option is enabled even when its value is not a zek::Real; in that case the value it
    // holds is left as it was.
    void enableMergeOption (zek::ObjectOption& option, double value)
    {
        option.enabled.setValue (true);

        if (auto* real = dynamic_cast<zek::Real*> (option.getValue()))
            real->setValue (value);
    }

    /** What one play cycle of a target block maps: the source times at its start and at its end
        within the block, and the target time it lasts. */
    struct MergeCycleSpan
    {
        // start and length are target time, with start counted from the block's own start;
        // sourceStart and sourceEnd are times on the source timeline.
        double start = 0.0, sourceStart = 0.0, sourceEnd = 0.0, length = 0.0;
    };

    // Cycles follow each other every `duration` from the block's start. For a block of length 10
    // with a duration of 4, cycle 2 starts at 8, ends at min(10, 12) = 10 and so has a length of
    // 2. Callers must pass a finite duration above zero.
    MergeCycleSpan getMergeCycleSpan (const ElementTrackBlock& block, juce::uint32 cycle, double duration)
    {
        const auto& position = block.footage.position;
        const auto blockLength = block.length.getValue();

        MergeCycleSpan span;
        span.start = static_cast<double> (cycle) * duration;
        const auto end = juce::jmin (blockLength, span.start + duration);
        // The cycle is passed along with the time because a boundary belongs to two cycles: with a
        // duration of 4, time 4 is both the end of cycle 0 and the start of cycle 1.
        span.sourceStart = position.computeTransportPositionInCycle (span.start, cycle, blockLength);
        // The last cycle may be cut by the block's end: its span ends there, at the source time the
        // block reaches, and lasts only what is left of the block.
        span.sourceEnd = position.computeTransportPositionInCycle (end, cycle, blockLength);
        span.length = end - span.start;
        return span;
    }
}

//==============================================================================
TimelineMerge::TimelineMerge (zek::ExecutionContext& c, TimelineCue& s, TimelineCue& t)
    : context (c), source (s), target (t)
{
}

// Looks at most two levels up: the parent itself, or the parent's parent when the parent is no
// element, as with an object held through a pointer or container. Gives null when neither is an
// element.
Element* TimelineMerge::getElementOwner (const zek::Object& object)
{
    auto* parent = object.getParent();

    if (parent == nullptr)
        return nullptr;

    if (auto* element = dynamic_cast<Element*> (parent))
        return element;

    return dynamic_cast<Element*> (parent->getParent());
}

// A timeline without a parent is no main timeline, since the cast of a null pointer yields null.
bool TimelineMerge::isMainTimeline (const TimelineCue& timeline)
{
    return dynamic_cast<const MainAnimationOwnedPointer*> (timeline.getParent()) != nullptr;
}

// Called in both directions by run(): once for a source track that animates the target, once for a
// target track that plays the source. The closest match wins: the timeline itself, then its owner,
// then the owner's owner.
ElementTrack* TimelineMerge::findTrackOf (TimelineCue& holder, TimelineCue& animated) const
{
    if (auto* track = holder.elementTracks.findValue (animated))
        return track;

    // A main timeline stands for the element that owns it: a track of that element, or of the
    // element above it, animates the timeline too.
    if (! isMainTimeline (animated))
        return nullptr;

    auto* owner = getElementOwner (animated);

    if (owner == nullptr)
        return nullptr;

    if (auto* track = holder.elementTracks.findValue (*owner))
        return track;

    auto* ownerOfOwner = getElementOwner (*owner);
    return ownerOfOwner != nullptr ? holder.elementTracks.findValue (*ownerOfOwner) : nullptr;
}

//==============================================================================
bool TimelineMerge::run()
{
    // Merging a timeline into itself counts as done. It must stop here: copyMarkers reads the
    // element count on each pass, so appending to the list being walked would keep extending it.
    if (&source == &target)
        return true;

    // This question comes before anything is copied, so a "No" returns false with the target
    // unchanged. On "Yes", the track found here is the one copyPlainly leaves out.
    auto* animatingTrack = findTrackOf (source, target);

    if (animatingTrack != nullptr
         && ! context.askQuestion ("The source timeline (" + source.getShortPath() + ") contains a track of target timeline ("
                                     + target.getShortPath() + "), "
                                     + "you are about to lose this track from source and you probably want to do the inverse operation, do you want to continue?",
                                   "Yes", "No", true))
        return false;

    auto* playingTrack = findTrackOf (target, source);

    // Markers are cloned before the second question, so they are copied whichever answer is given,
    // and they are not remapped onto the blocks.
    copyMarkers();

    if (playingTrack != nullptr
         && context.askQuestion ("The target timeline (" + target.getShortPath() + ") contains a track of source timeline ("
                                   + source.getShortPath() + "), "
                                   + "do you want copy all keyframe under each track block, or ignore the target timeline track ?",
                                 "Copy under blocks", "Ignore the track", true))
    {
        copyUnderBlocks (*playingTrack);
        // Only the copy under blocks raises the counters, so only this path reports.
        report();
        return true;
    }

    // Reached when no target track plays the source, or when the user chose to ignore that track;
    // the ignored track stays in the target.
    copyPlainly (animatingTrack);
    return true;
}

void TimelineMerge::copyMarkers()
{
    for (int i = 0; i < source.timeMarkers.getNumElements(); ++i)
        if (auto* marker = source.timeMarkers.getElement (i))
            if (auto* copy = marker->clone (nullptr))
                target.timeMarkers.append (copy, true);
}

// A new track enters the map empty, and the map owns it from then on; the caller fills it through
// the returned pointer. Null means that the element had no track and none could be created.
ElementTrack* TimelineMerge::findOrInsertTrack (Element& element)
{
    if (auto* track = target.elementTracks.findValue (element))
        return track;

    auto* track = createMergeObject<ElementTrack> ("ElementTrack");

    if (track != nullptr)
        target.elementTracks.setValue (element, track, true);

    return track;
}

//==============================================================================
void TimelineMerge::copyPlainly (ElementTrack* skipped)
{
    // Blocks join those the target track already has, at unchanged positions, and overlaps are not
    // resolved here. A new track is held in `fresh` while it is filled, so it enters the target's
    // map complete.
    source.elementTracks.forEachValue ([this, skipped] (Element& element, ElementTrack& track)
    {
        if (&track == skipped)
            return;

        auto* destination = target.elementTracks.findValue (element);
        MergeScratch<ElementTrack> fresh;

        if (destination == nullptr)
        {
            fresh.reset (createMergeObject<ElementTrack> ("ElementTrack"));
            destination = fresh.get();
        }

        if (destination == nullptr)
            return;

        for (int i = 0; i < track.blocks.getNumElements(); ++i)
            if (auto* block = track.blocks.getElement (i))
                if (auto* copy = block->clone (nullptr))
                    destination->blocks.append (copy, true);

        if (fresh != nullptr)
            target.elementTracks.setValue (element, fresh.release(), true);
    });

    // The parameter functions, as every cue copies them.
    source.Cue::mergeInto (context, target);
}

//==============================================================================
void TimelineMerge::copyUnderBlocks (ElementTrack& playingTrack)
{
    // Each block of the playing track is treated on its own, so a source key or block can be
    // copied several times: once for every block and every cycle whose source span reaches it.
    for (int i = 0; i < playingTrack.blocks.getNumElements(); ++i)
    {
        auto* block = playingTrack.blocks.getTypedElement (i);

        if (block == nullptr)
            continue;

        const auto duration = block->footage.position.getDuration();
        const auto cycles = block->footage.position.getCycleCount (block->length.getValue());

        // A block that plays nothing in cycles, plays for ever or plays too many cycles maps no
        // source time onto its own: it is skipped and reported.
        if (! (duration > 0.0) || ! std::isfinite (duration) || duration >= CuePlayParameters::unbounded
             || cycles > maxCyclesPerBlock)
        {
            // Writing the test as ! (duration > 0.0) also rejects NaN, which a plain duration <=
            // 0.0 would let through. The limit on cycles bounds the loops below, which run over
            // all cycles for each key and each source block.
            ++unsupported;
            continue;
        }

        copyParameterKeysUnder (*block, cycles, duration);
        copyElementBlocksUnder (*block, cycles, duration);
    }
}

void TimelineMerge::copyParameterKeysUnder (ElementTrackBlock& block, juce::uint32 cycles, double duration)
{
    const bool withOffset = block.footage.position.offset.getValue() > cycleOffsetTolerance;
    const auto blockPosition = block.position.getValue();

    source.parameterTracks.forEachValue ([&] (zek::Object& parameter, ParameterTrack& track)
    {
        auto* function = track.getFunction();

        if (function == nullptr)
            return;

        // The same class text serves the scratch function and the target's function, so the cloned
        // keys have the output type that the destination expects.
        const auto keyframeClass = getKeyframeFunctionClassText (parameter);
        MergeScratch<KeyframeFunction> keys (createMergeObject<KeyframeFunction> (keyframeClass));

        if (keys == nullptr)
            return;

        // Checked before the target is looked at, so a source function that cannot become
        // keyframes leaves the target's track for this parameter untouched.
        if (! function->isConvertibleTo (*keys))
        {
            ++failed;
            return;
        }

        function->convertTo (*keys);

        // Where the keys go: the target's keyframe function for the parameter, made when needed.
        KeyframeFunction* destination = nullptr;
        MergeScratch<ParameterTrack> freshTrack;
        auto* destinationTrack = target.parameterTracks.findValue (parameter);

        if (destinationTrack != nullptr)
        {
            auto* existing = destinationTrack->function.get();
            destination = dynamic_cast<KeyframeFunction*> (existing);

            // Either the track has no function yet, in which case an empty keyframe function is
            // installed, or it has one of another kind, which is converted first.
            if (destination == nullptr)
            {
                MergeScratch<KeyframeFunction> converted (createMergeObject<KeyframeFunction> (keyframeClass));

                // The target's own function becomes keyframes, so that its animation is kept and
                // the copied keys join it.
                if (converted == nullptr || (existing != nullptr && ! existing->isConvertibleTo (*converted)))
                {
                    ++failed;
                    return;
                }

                if (existing != nullptr)
                    existing->convertTo (*converted);

                // The plain pointer is taken before release() empties the holder; the track owns
                // the function afterwards, and the keys are added through this pointer.
                destination = converted.get();
                destinationTrack->function.set (converted.release(), true);
            }
        }
        else
        {
            freshTrack.reset (createMergeObject<ParameterTrack> (getParameterTrackClassText (parameter)));
            auto* fresh = createMergeObject<KeyframeFunction> (keyframeClass);

            if (freshTrack == nullptr || fresh == nullptr)
            {
                // `fresh` has no holder until the track takes it, so it must be destroyed by hand
                // when the track could not be made.
                if (fresh != nullptr)
                    fresh->destroy();

                return;
            }

            freshTrack->function.set (fresh, true);
            destination = fresh;
        }

        if (withOffset)
        {
            ++unsupported;
        }
        else
        {
            // Must come before getSortedKey, which is read by index in the loop below.
            keys->ensureSorted();

            for (int k = 0; k < keys->getNumKeys(); ++k)
            {
                auto* key = keys->getSortedKey (k);

                if (key == nullptr)
                    continue;

                const auto keyPosition = key->getPositionValue();

                // The range test below includes both ends of the span, so keys lying exactly on a
                // cycle's start or end are kept. A key is cloned once for each cycle that contains
                // it.
                for (juce::uint32 cycle = 0; cycle < cycles; ++cycle)
                {
                    const auto span = getMergeCycleSpan (block, cycle, duration);

                    if (span.sourceEnd < span.sourceStart)
                    {
                        ++unsupported;
                        continue;
                    }

                    // An empty source span maps no time: nothing of it can be placed.
                    if (span.sourceEnd == span.sourceStart || keyPosition < span.sourceStart || keyPosition > span.sourceEnd)
                        continue;

                    auto* copy = dynamic_cast<Keyframe*> (key->clone (nullptr));

                    if (copy == nullptr || copy->getPosition() == nullptr)
                    {
                        if (copy != nullptr)
                            copy->destroy();

                        continue;
                    }

                    // Linear placement within the cycle. With a block at 20, a cycle starting at 4
                    // and lasting 4, and a source span from 0 to 8, a key at 2 gives the fraction
                    // 0.25 and lands at 20 + 4 + 0.25 * 4 = 25. The division is valid because
                    // empty and reversed spans were skipped above.
                    const auto fraction = (keyPosition - span.sourceStart) / (span.sourceEnd - span.sourceStart);
                    copy->getPosition()->setValueFromDouble (blockPosition + span.start + fraction * span.length);
                    destination->addKey (copy, false);
                }
            }
        }

        // Called once after the whole batch of keys rather than for each key, and before a new
        // track is put into the map.
        destination->keyframes.changed();

        if (freshTrack != nullptr)
            target.parameterTracks.setValue (parameter, freshTrack.release(), true);
    });
}

void TimelineMerge::copyElementBlocksUnder (ElementTrackBlock& block, juce::uint32 cycles, double duration)
{
    // Walking the map serves as the emptiness test because entries whose element has died are not
    // visited. With no live element track there is nothing to copy, and a shaped block is not
    // counted either.
    bool sourceHasElementTracks = false;
    source.elementTracks.forEachValue ([&sourceHasElementTracks] (Element&, ElementTrack&) { sourceHasElementTracks = true; });

    if (! sourceHasElementTracks)
        return;

    // Blocks follow the source's time only through a linear mapping.
    if (block.footage.position.shape.get() != nullptr)
    {
        // Leaves out only the element blocks; copyParameterKeysUnder has already run for this
        // block.
        ++shaped;
        return;
    }

    const bool withOffset = block.footage.position.offset.getValue() > cycleOffsetTolerance;
    const auto blockPosition = block.position.getValue();

    source.elementTracks.forEachValue ([&] (Element& element, ElementTrack& track)
    {
        auto* destination = findOrInsertTrack (element);

        if (destination == nullptr)
            return;

        if (withOffset)
        {
            ++unsupported;
            return;
        }

        for (int i = 0; i < track.blocks.getNumElements(); ++i)
        {
            auto* sourceBlock = track.blocks.getTypedElement (i);

            if (sourceBlock == nullptr)
                continue;

            const auto start = sourceBlock->position.getValue();
            // The end can be CuePlayParameters::unbounded or more for a block without end, which
            // the trimming of the out point below treats separately.
            const auto end = PositionedKeySelection::getKeyEnd (*sourceBlock);

            for (juce::uint32 cycle = 0; cycle < cycles; ++cycle)
            {
                const auto span = getMergeCycleSpan (block, cycle, duration);

                if (span.sourceStart > span.sourceEnd)
                {
                    ++unsupported;
                    continue;
                }

                const auto sourceSpan = span.sourceEnd - span.sourceStart;

                // The overlap test is strict, unlike the one for keys: a source block from 2 to 4
                // does not touch a span from 4 to 8 and is skipped. An empty span is skipped too,
                // as it would be the divisor of u and v.
                if (sourceSpan == 0.0 || ! (start < span.sourceEnd && end > span.sourceStart))
                    continue;

                auto* copy = dynamic_cast<ElementTrackBlock*> (sourceBlock->clone (nullptr));

                if (copy == nullptr)
                    continue;

                // The copy's length is the span it covers, not what its footage would play.
                copy->autoLength.setValue (false);
                // u and v are the block's start and end as fractions of the cycle's source span; a
                // value below 0 or above 1 means that the block sticks out and must be trimmed.
                // For a span from 10 to 20 and a block from 8 to 16, u is -0.2 and v is 0.6.
                auto u = (start - span.sourceStart) / sourceSpan;
                auto v = (end - span.sourceStart) / sourceSpan;
                // The in and out points are read from the source block, not from the copy, so
                // setting the copy's in point cannot alter the out point worked out after it.
                const auto& footage = sourceBlock->footage.position;
                // The trimmed points are the copy's as a whole: no reaction may correct one against
                // the other's former value (a disabled out point holds 0 until it is bound).
                const zek::ScopedLoadingState trimming (copy->footage.position);

                if (u < 0.0)
                {
                    // As u is negative, this moves the in point forward by the part before the
                    // span: with u = -0.2 and a span of 10, the copy starts 2 later in its
                    // footage.
                    enableMergeOption (copy->footage.position.in, footage.getIn() - u * sourceSpan);
                    u = 0.0;
                }

                // With a span from 10 to 20, a block ending at 25 has v = 1.5, so its out point
                // moves back by 0.5 * 10 = 5. A block without end that starts at 12 gets an out
                // point 8 after its in point.
                if (v > 1.0)
                {
                    // A block without end is trimmed from its start: its end says nothing.
                    const auto out = end >= CuePlayParameters::unbounded ? footage.getIn() + (span.sourceEnd - start)
                                                                         : footage.getOut() - (v - 1.0) * sourceSpan;
                    enableMergeOption (copy->footage.position.out, out);
                    v = 1.0;
                }

                // Uses u and v after clamping, so the copy stays inside the cycle. With u = 0, v =
                // 0.6 and a cycle lasting 5, it starts at the cycle's start and is 3 long.
                copy->position.setValue (blockPosition + span.start + u * span.length);
                copy->length.setValue ((v - u) * span.length);
                destination->blocks.append (copy, true);
            }
        }
    });
}

//==============================================================================
void TimelineMerge::report()
{
    // Runs once after all blocks, so there is at most one message per kind of problem, and none
    // for a counter that stayed at zero.
    const auto path = target.getShortPath();

    if (shaped != 0)
        context.error ("The target timeline(" + path + ") contains " + juce::String (shaped)
                       + "block(s) with a custom time shape thoses has been ignored when copying source blocks / keyframes !");

    if (unsupported != 0)
        context.error ("The target timeline(" + path + ") contains " + juce::String (unsupported)
                       + " block(s) with a cycle offset (or reversed play mode), this is not supported and those block has been ignored when copying source blocks / keyframes");

    if (failed != 0)
        context.error ("Some parameters tracks (" + juce::String (failed) + ") could not be converted to keyframe function, thoses has been ignored");
}

} // namespace palvo
