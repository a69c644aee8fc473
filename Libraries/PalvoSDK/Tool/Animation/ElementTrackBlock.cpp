/*
 * Keeps the time span of one footage on a track and its length in step with that footage. The
 * length is either set by hand or, while autoLength is on, taken from the footage's duration.
 * place writes position, length and out point together, and variableChanged then follows later
 * edits of the footage and decides when the length is recomputed. Playback takes a shorter path:
 * apply hands the local time and the block's length to the footage, which does the work on the
 * target.
 */
#include "PalvoSDK/Tool/Animation/ElementTrackBlock.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    constexpr double unboundedBlockLength = std::numeric_limits<double>::max();
}

ElementTrackBlock::ElementTrackBlock()
{
    position.setParent (this);
    autoLength.setParent (this);
    length.setParent (this);
    footage.setParent (this);
}

ElementTrackBlock::~ElementTrackBlock() = default;

//==============================================================================
double ElementTrackBlock::getEnd() const noexcept
{
    const auto l = length.getValue();

    // Unbounded, infinite and NaN lengths all give the same largest double, so a search can
    // compare a time with the end without a special case.
    if (l == unboundedBlockLength || ! std::isfinite (l))
        return unboundedBlockLength;

    return position.getValue() + l;
}

// Position 10, length 5 and an unload time of 2 give 17, whereas getEnd gives 15.
double ElementTrackBlock::getEndWithUnload() const
{
    return position.getValue() + length.getValue() + footage.activation.getUnloadTime();
}

bool ElementTrackBlock::isEnabled() const noexcept
{
    // Just the inactive state disables a block; every other activation state counts as enabled.
    return activation.getValue() != zek::ActivationState::inactive;
}

ElementTrack* ElementTrackBlock::findTrack() const
{
    // The direct parent is tried first, which spares the class-based ancestor search; the result
    // is null for a block outside a track.
    if (auto* track = dynamic_cast<ElementTrack*> (getParent()))
        return track;

    return dynamic_cast<ElementTrack*> (findAncestorOfClass (ElementTrack::getStaticClass()));
}

zek::Object* ElementTrackBlock::getTarget()
{
    auto* track = findTrack();
    return track != nullptr ? track->target.element.get() : nullptr;
}

//==============================================================================
void ElementTrackBlock::place (double newPosition, double newLength)
{
    auto& footagePosition = footage.position;

    position.setValue (newPosition);
    // Must precede the reads below, which compare the new span with targetLength.
    footagePosition.updateTargetLength();

    // Target time reached at the block's end: length 5 at speed 2 with an in point of 3 gives 13.
    const auto d = newLength * footagePosition.getSpeed() + footagePosition.getIn();
    const auto targetLength = footagePosition.targetLength.getValue();
    const bool drivesTransport = footagePosition.automateTransport.getValue();

    // The target has enough material for the span, with a tolerance for rounding, so the out point
    // can express the length and the block may stay automatic.
    if (targetLength + 1e-9 > d && drivesTransport)
    {
        if (auto* outValue = dynamic_cast<zek::Real*> (footagePosition.out.getValue()))
            outValue->setValue (d);

        // The out point is enabled only if it cuts something off: with d at 13, a target of 20
        // enables it and a target of 13 does not.
        footagePosition.out.enabled.setValue (targetLength - 1e-9 > d);
        autoLength.setValue (true);
    }
    else
    {
        const bool longLoop = footagePosition.looping.getValue() && newLength > footagePosition.getDuration();
        // A nonzero length that the target can't fill, or that doesn't drive the transport, is
        // kept as a manual length.
        autoLength.setValue (newLength == 0.0 && drivesTransport && ! longLoop);
    }

    // Written last because switching autoLength on can make variableChanged recompute the length;
    // the requested value has to win.
    length.setValue (newLength);
}

void ElementTrackBlock::apply (double t, int state, CueTransportLookAhead* lookAhead, ElementAutomationTarget& target,
                               juce::int64 frameNumber, zek::Notify notify)
{
    footage.apply (t, length.getValue(), state, lookAhead, target, frameNumber, notify);
}

void ElementTrackBlock::collectKeyTimes (std::set<double>& times) const
{
    const auto start = position.getValue();
    const auto end = getEnd();

    auto add = [&times] (double time)
    {
        if (std::isfinite (time))
            times.insert (time);
    };

    add (start);

    const auto& footagePosition = footage.position;

    if (footagePosition.looping.getValue())
    {
        const auto duration = footagePosition.getDuration();
        const auto offset = footagePosition.offset.getValue();

        // A pass of no duration repeats one time: once is enough.
        const int count = duration > 0.0 ? 1000 : 1;

        // Adds the start of each pass, with offset as a fraction of the duration. Start 10,
        // duration 4, offset 0 and end 20 give 10, 14, 18 and 22: the end test comes after the
        // insertion. The cap of 1000 bounds the work for an unbounded block.
        for (int i = 0; i < count; ++i)
        {
            const auto time = ((double) i - offset) * duration + start;
            add (time);

            if (! (time < end))
                break;
        }
    }

    add (end);

    const auto& intensity = footage.intensity;

    // Fade times are clamped to the block: from 10 to 12, a fade-in of 5 adds 12 and a fade-out of
    // 5 adds 10.
    if (intensity.fadeIn.isEnabled())
        if (auto* fade = intensity.fadeIn.getTypedValue())
            add (std::min (start + fade->length.getValue(), end));

    if (intensity.fadeOut.isEnabled())
        if (auto* fade = intensity.fadeOut.getTypedValue())
            add (std::max (end - fade->length.getValue(), start));
}

//==============================================================================
bool ElementTrackBlock::load (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();
    const bool storedBeforeVersion1 = stored != nullptr && stored->getVersion() == 0;

    const auto result = PositionedKey::load (importer);

    // Older blocks had no automatic length: only one that already matched its footage keeps it.
    if (storedBeforeVersion1)
    {
        const auto& footagePosition = footage.position;
        const bool matches = length.getValue() == footagePosition.getDuration() && footagePosition.automateTransport.getValue();

        // autoLength defaults to true, so without this a later recompute would replace the stored
        // length.
        if (! matches)
            autoLength.setValue (false, zek::Notify::no);
    }

    return result;
}

void ElementTrackBlock::recomputeLength()
{
    const zek::ScopedLoadingState silent (*this);
    const auto duration = footage.position.getDuration();

    // A duration of zero leaves the length as it is instead of collapsing the block.
    if (duration != 0.0)
        length.setValue (duration);
}

void ElementTrackBlock::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (! isInSilentUpdate())
    {
        auto& footagePosition = footage.position;

        if (autoLength.getValue())
        {
            if (&changedObject == &footagePosition.targetLength)
            {
                const auto newTargetLength = footagePosition.targetLength.getValue();

                // The first target length to arrive doesn't overwrite an existing length: with
                // length 5, a change from 0 to 12 is just remembered, while a later change from 12
                // to 20 recomputes. A block of length 0 takes its length at once.
                if (newTargetLength != lastTargetLength && (lastTargetLength != 0.0 || length.getValue() == 0.0))
                {
                    footagePosition.syncOutToTargetLength();
                    recomputeLength();
                }

                lastTargetLength = newTargetLength;
            }
            else if (&changedObject == &autoLength
                      || (changedObject.isDescendantOf (footagePosition, false) && changedObject.isEditable()))
            {
                recomputeLength();
            }
        }

        if (&changedObject == &footagePosition.automateTransport
             && footagePosition.automateTransport.getValue() != autoLength.getValue())
        {
            const bool automate = footagePosition.automateTransport.getValue();
            const auto duration = footagePosition.getDuration();

            // Switching transport automation on makes the length automatic only if it already
            // equals the duration, so a length of 5 against a duration of 8 stays manual.
            // Switching it off always ends automatic length.
            if ((automate && ! autoLength.getValue() && duration == length.getValue())
                 || (! automate && autoLength.getValue()))
            {
                const zek::ScopedLoadingState silent (*this);
                const zek::VolatileTransactionScope unrecorded (autoLength);
                autoLength.setValue (automate);

                if (automate && duration != 0.0)
                    length.setValue (duration);
            }
        }
    }

    PositionedKey::variableChanged (variable, changedObject);
}

bool ElementTrackBlock::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &length)
    {
        // Declared before the answer is given, so that editability depends on the flag whichever
        // way it stands.
        declarator.declareDependency (const_cast<zek::Boolean&> (autoLength));
        return ! autoLength.getValue();
    }

    if (&variable == &autoLength)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (footage.position.automateTransport));
        return footage.position.automateTransport.getValue();
    }

    return PositionedKey::isVariableEditable (variable, declarator);
}

void ElementTrackBlock::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    // getDefaultName is built from position and length, hence the dependency on both.
    declarator.declareDependency (const_cast<zek::Seconds&> (position));
    declarator.declareDependency (const_cast<zek::Seconds&> (length));
    PositionedKey::declareVariableDependencies (declarator);
}

juce::String ElementTrackBlock::getDefaultName() const
{
    return "Position: " + position.toString() + ", Length: " + length.toString();
}

void ElementTrackBlock::transformPosition (double offset, double scale)
{
    PositionedKey::transformPosition (offset, scale);

    // The position is already transformed here; speed and length stay unchanged because the
    // division below needs a finite, nonzero scale.
    if (scale == 0.0 || ! std::isfinite (scale))
        return;

    // Speed changes inversely to the scale so that the same material fills the new span: scale 2
    // turns length 5 at speed 1 into length 10 at speed 0.5.
    auto& speed = footage.position.speed;
    speed.setValue (speed.getValue() / scale);

    // An automatic length isn't scaled here, since it follows the footage's duration through
    // variableChanged.
    if (! autoLength.getValue())
        length.setValue (length.getValue() * scale);
}

PALVO_DEFINE_STATIC_CLASS (ElementTrackBlock)

ElementTrackBlockClass::ElementTrackBlockClass()
    : CppClassOf ({ "PositionedKey", false, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (ElementTrackBlock, position, "Seconds", false),
                      ZEK_VARIABLE (ElementTrackBlock, autoLength, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ElementTrackBlock, length, "Seconds", false),
                      ZEK_VARIABLE (ElementTrackBlock, footage, "Footage", false) } })
{
}

} // namespace palvo
