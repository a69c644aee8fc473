/*
 * Plays a timeline: one map holds a track of blocks per element, the other a track with a function
 * of time per parameter, and both are applied at the position of the cue's transport. postUpdate()
 * lets an enabled clock binding synchronize the transport and then runs the time markers that were
 * passed. applyTransport() drives the tracks, handing the element tracks a jump that
 * variableChanged() noted in `seekPending`. The map keys decide what a track targets: when a map
 * changes, differing targets are set back to their keys. A frozen timeline applies nothing and
 * locks its tracks.
 */
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/ElementTrackBlock.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/TimelineMerge.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

namespace
{
    /** A new timeline plays for a minute. */
    constexpr double defaultTimelineLength = 60.0;

    // Root itself does not count, so collectKeysInRange(), collectTracksOf() and hasTracksBelow()
    // pass over a track on root itself, whereas animatesElement() tests for equality separately
    // and includes it.
    bool isStrictlyBelow (zek::Object& object, zek::Object& root)
    {
        return &object != &root && object.isDescendantOf (root, true);
    }

    /** The keyframe functions that a parameter track's function holds: itself, or the keyframe
        functions owned by the variables that a separate function adds to a bufferisable one. */
    std::vector<KeyframeFunction*> findKeyframeFunctions (zek::Object* function)
    {
        std::vector<KeyframeFunction*> found;

        // A track without a function gives an empty list, so callers can loop over the result
        // without a test.
        if (function == nullptr)
            return found;

        if (auto* keyframes = dynamic_cast<KeyframeFunction*> (function))
        {
            found.push_back (keyframes);
            return found;
        }

        auto* separate = zek::findClass (pluginClassNames::separateFunction);
        auto* cls = function->getClass();
        auto* bufferisable = BufferisableFunction::getStaticClass();

        if (separate == nullptr || cls == nullptr || bufferisable == nullptr || ! cls->inheritsFrom (separate))
            return found;

        // The count of the base class serves as the first index of the added variables: with 4
        // variables in the bufferisable class and 7 in the function, indices 4, 5 and 6 are looked
        // at. Added variables that hold something other than a keyframe function are skipped.
        for (int i = bufferisable->getNumVariables(); i < function->getNumVariables(); ++i)
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (function->getVariable (i)))
                if (auto* keyframes = dynamic_cast<KeyframeFunction*> (pointer->get()))
                    found.push_back (keyframes);

        return found;
    }

    /** The element that holds parameter: its parent when that is an element, else the first
        element above it. */
    Element* findElementAbove (zek::Object& parameter)
    {
        // The search starts at the parent, so an element passed in yields the element above it and
        // never itself. findElementTrackOfParameter() needs this to climb one element at a time.
        for (auto* ancestor = parameter.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* element = dynamic_cast<Element*> (ancestor))
                return element;

        return nullptr;
    }
}

//==============================================================================
TimelineClockBinding::TimelineClockBinding()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &enabled, &clock, &startTime, &endTime })
        variable->setParent (this);

    // `lookAhead` is not among the variables that TimelineClockBindingClass lists, but it gets
    // this binding as its parent too.
    lookAhead.setParent (this);
}

TimelineClockBinding::~TimelineClockBinding() = default;

// Null when no device is selected or the selected one is not a clock, so callers have to test the
// result.
ClockDevice* TimelineClockBinding::getClockDevice()
{
    return dynamic_cast<ClockDevice*> (clock.getDevice());
}

// Refills the one `lookAhead` member from the current device and times on each call and returns a
// reference to it. The values are therefore only as recent as the last call, and a later call
// changes what an earlier caller still refers to. Without a clock device the source is null.
CueTransportLookAhead& TimelineClockBinding::getLookAhead()
{
    auto* device = getClockDevice();
    lookAhead.sourceLookAhead.set (device != nullptr ? device->getLookAheadSource() : nullptr, true);
    lookAhead.startTime.setValue (startTime.getValue());
    lookAhead.endTime.setValue (endTime.getValue());
    return lookAhead;
}

bool TimelineClockBinding::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &enabled)
    {
        // Declared before the value is read, so the dependency is known even when the answer is
        // false. `enabled` itself is exempt, otherwise a disabled binding could not be switched on
        // again.
        declarator.declareDependency (const_cast<zek::Boolean&> (enabled));

        if (! enabled.getValue())
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

//==============================================================================
TimelineCue::TimelineCue()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &timeCode, &timeMarkers, &elementTracks, &parameterTracks,
                                                                &frozen, &recordCustomFunctions, &duration, &timeBase })
        variable->setParent (this);

    transport.length.setValue (defaultTimelineLength);
    // Comes after the length is set, because the end is derived from it. variableChanged() keeps
    // the same sum up to date later.
    timeCode.endTime.setValue (timeCode.startTime.getValue() + transport.length.getValue());
}

TimelineCue::~TimelineCue() = default;

// Only a timeline held directly by a main animation pointer gets the fixed name; one nested deeper
// keeps the name of its cue.
juce::String TimelineCue::getName() const
{
    if (dynamic_cast<MainAnimationOwnedPointer*> (getParent()) != nullptr)
        return "Main Timeline";

    return Cue::getName();
}

bool TimelineCue::load (zek::ObjectImporter& importer)
{
    const auto result = Cue::load (importer);

    // Editability derives from `frozen`, which the load may have changed silently.
    editable.changed();
    // A clean-up still pending on either map is cancelled, whether or not the load succeeded;
    // hasTracks() performs it instead.
    elementTracks.cancelPendingCleanUp();
    parameterTracks.cancelPendingCleanUp();
    return result;
}

void TimelineCue::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a position change outside a silent update, on an active timeline, counts as a seek. The
    // flag stays set until applyTransport() has passed it to the element tracks.
    if (isActive() && &changedObject == &transport.position && ! transport.isInSilentUpdate())
        seekPending = true;

    if (&changedObject == &elementTracks)
    {
        synchronizeTrackTargets();
    }
    else if (&changedObject == &parameterTracks)
    {
        parameterTracks.forEachValue ([] (zek::Object& parameter, ParameterTrack& track)
        {
            // The map key wins over the target stored in the track; a track that already agrees is
            // not set again.
            if (track.targetParameter.get() != &parameter)
                track.targetParameter.set (&parameter, true);
        });

        // The parameter tracks that may drive an element's intensity or position changed.
        elementTracks.forEachValue ([] (Element&, ElementTrack& track) { track.requestRefresh(); });
    }
    else if (&changedObject == &timeCode.startTime || &changedObject == &transport.length)
    {
        // Keeps end = start + length: a start of 3600 and a length of 60 give 3660. A change of
        // either one leads here.
        timeCode.endTime.setValue (timeCode.startTime.getValue() + transport.length.getValue());
    }
    else if (&variable == &frozen)
    {
        reapplyChildEditability();
    }

    Cue::variableChanged (variable, changedObject);
}

// Any cue will do as a source, not just a timeline, since assignFrom() goes through the source's
// mergeInto().
bool TimelineCue::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const Cue*> (&source) != nullptr || Cue::canAssignFrom (source);
}

bool TimelineCue::assignFrom (const zek::Object& source)
{
    auto* cue = dynamic_cast<const Cue*> (&source);

    if (cue == nullptr)
        return false;

    // The length is taken over before the merge, so the merge already finds this timeline at the
    // length of the source.
    if (cue != this)
        transport.length.setValue (cue->transport.length.getValue());

    // The source is the one that merges, with this timeline as its destination. The cast is needed
    // because mergeInto() is not const.
    const_cast<Cue*> (cue)->mergeInto (zek::getCurrentExecutionContext(), *this);
    return true;
}

bool TimelineCue::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &elementTracks || &variable == &parameterTracks)
    {
        // The dependency is declared before `frozen` is read, so it is registered for both
        // answers.
        declarator.declareDependency (const_cast<zek::Boolean&> (frozen));

        if (frozen.getValue())
            return false;
    }

    return Cue::isVariableEditable (variable, declarator);
}

// Shows `timeCode` only on a timeline that stands on its own: a cue or a cue list item anywhere
// above hides it. The walk starts at the parent, so this timeline does not count as a cue above
// itself. If the cue list item class is not found, only the test for cues remains.
bool TimelineCue::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &timeCode)
        return Cue::isVariableVisible (variable, declarator);

    auto* cueListItem = zek::findClass (pluginClassNames::cueListItem);

    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
    {
        if (dynamic_cast<Cue*> (ancestor) != nullptr)
            return false;

        if (auto* cls = ancestor->getClass(); cueListItem != nullptr && cls != nullptr && cls->inheritsFrom (cueListItem))
            return false;
    }

    return true;
}

bool TimelineCue::isChildLocked (const zek::Object& child) const
{
    if (! frozen.getValue())
        return false;

    // Matches direct children of the two maps only, that is the tracks. Something deeper, such as
    // a block inside a track, has another parent and is not reported as locked here.
    auto* holder = child.getParent();
    return holder == &elementTracks || holder == &parameterTracks;
}

bool TimelineCue::isSubElementDisabled (const Element& sub) const
{
    return isChildLocked (sub);
}

// Brings the `editable` state of each track in line with the timeline and `frozen`. Freezing an
// editable timeline moves its tracks from active to activationRequested, and unfreezing moves them
// back; when the timeline itself is not editable they stay at activationRequested either way.
void TimelineCue::reapplyChildEditability()
{
    const auto timelineEditable = editable.getValue() == zek::ActivationState::active;

    auto relock = [this, timelineEditable] (Element& track)
    {
        const auto wanted = timelineEditable && ! isChildLocked (track) ? zek::ActivationState::active
                                                                        : zek::ActivationState::activationRequested;

        if (track.editable.getValue() != wanted)
        {
            // The new state is set under the loading scope, which ends before changed() is called.
            // That call is made for each track, even when its state was already the wanted one.
            const zek::ScopedLoadingState silent (track);
            track.editable.setValue (wanted);
        }

        track.editable.changed();
    };

    elementTracks.forEachValue ([&relock] (Element&, ElementTrack& track) { relock (track); });
    parameterTracks.forEachValue ([&relock] (zek::Object&, ParameterTrack& track) { relock (track); });
}

void TimelineCue::collectReferencedElements (zek::ObjectSelection& selection) const
{
    auto& self = const_cast<TimelineCue&> (*this);

    self.elementTracks.forEachValue ([&selection] (Element&, ElementTrack& track)
    {
        // The flags are united over the blocks, so one block is enough to include a variable: if
        // one block automates the activation and another the intensity, both are collected. A
        // track without blocks passes none.
        auto which = AutomatedVariables::none;

        for (int i = 0; i < (int) track.blocks.size(); ++i)
        {
            if (auto* block = dynamic_cast<ElementTrackBlock*> (track.blocks.getElement (i)))
            {
                if (block->footage.activation.automateActivation.getValue())  which = which | AutomatedVariables::activation;
                if (block->footage.intensity.automateIntensity.getValue())    which = which | AutomatedVariables::intensity;
                if (block->footage.position.automateTransport.getValue())     which = which | AutomatedVariables::transport;
            }
        }

        track.target.collectAutomatedVariables (selection, which);
    });

    self.parameterTracks.forEachValue ([&selection] (zek::Object& parameter, ParameterTrack&)
    {
        selection.add (&parameter, true, true);
    });
}

// Order matters: the clock moves the transport first, then Cue::postUpdate() runs, and only then
// are the markers between the previous and the new position looked for. Without an enabled binding
// and an unmuted clock device, the transport is not synchronized here.
void TimelineCue::postUpdate (FrameInformation& frame)
{
    const auto frameNumber = (juce::int32) getFrameNumber();

    if (timeCode.enabled.getValue())
    {
        if (auto* device = timeCode.getClockDevice(); device != nullptr && ! device->mute.getValue())
        {
            // With a start of 10 and a length of 60, a clock at 5 gives ready at position 0, a
            // clock at 40 gives position 30, playing or paused as the device is, and a clock at 80
            // has an offset of 70 and gives finalized at position 60.
            const auto offset = device->time.getValue() - timeCode.startTime.getValue();
            const auto length = transport.length.getValue();

            int state = AnimationState::ready;
            auto position = 0.0;

            if (offset >= 0.0)
            {
                state = offset >= length ? AnimationState::finalized
                                         : (device->playing.getValue() ? AnimationState::playing : AnimationState::paused);
                position = juce::jmin (length, offset);
            }

            transport.synchronize (state, position, &timeCode.getLookAhead(), frameNumber);
        }
    }

    Cue::postUpdate (frame);

    // Markers are considered only in a frame in which the transport was synchronized; in other
    // frames `previousPosition` stays as it is, so the next synchronized frame covers the whole
    // distance.
    if (transport.lastSyncFrame == frameNumber)
    {
        const auto position = transport.position.getValue();
        const auto speed = transport.getLookAheadSpeed (false);

        // The product is positive only when the move goes the way of the speed. At speed 1, going
        // from 2 to 2.5 runs markers, while a jump from 50 back to 0 gives -50 and runs none; at
        // speed -1, going from 10 to 9.5 runs them again. A speed of 0 never does.
        if ((position - previousPosition) * speed > 0.0)
            timeMarkers.runCrossedMarkers (previousPosition, position, speed);

        // Updated even when no marker ran, so a stretch that was jumped over is not made up for
        // later.
        previousPosition = position;
    }
}

bool TimelineCue::checkStatus (zek::SuccessStatus& status)
{
    auto ok = Cue::checkStatus (status);

    // The clock check stands left of the && so that it runs even when the cue has already failed,
    // and `status` receives the findings of both.
    if (timeCode.enabled.getValue())
        ok = timeCode.clock.checkStatus (getEngine(), status, true) && ok;

    return ok;
}

bool TimelineCue::activate()
{
    // Starting from the current position keeps the first postUpdate() from running markers between
    // a position left from earlier and this one.
    previousPosition = transport.position.getValue();
    synchronizeTrackTargets();
    return Cue::activate();
}

//==============================================================================
bool TimelineCue::animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const
{
    auto& self = const_cast<TimelineCue&> (*this);
    declarator.declareDependency (self.elementTracks);
    declarator.declareDependency (self.parameterTracks);

    auto found = false;

    self.parameterTracks.forEachValue ([&] (zek::Object& parameter, ParameterTrack& track)
    {
        // Declared for each track before any result is known; the loop does not stop at a match,
        // so the set of dependencies does not hinge on which track matched first.
        declarator.declareDependency (track.function);

        if (includeDescendants && (&parameter == &element || parameter.isDescendantOf (element, true)))
            found = true;
    });

    // Without descendants only a track keyed by the element itself counts, and parameter tracks do
    // not contribute to the answer.
    if (! includeDescendants)
        return self.elementTracks.findValue (const_cast<Element&> (element)) != nullptr;

    self.elementTracks.forEachValue ([&] (Element& key, ElementTrack&)
    {
        if (&key == &element || key.isDescendantOf (element, true))
            found = true;
    });

    return found;
}

// Null when the object has no track or its track has no function. The map is declared as a
// dependency before the lookup, so that a track added later is noticed too.
Element* TimelineCue::getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator& declarator)
{
    declarator.declareDependency (parameterTracks);

    if (auto* track = findParameterTrack (object))
    {
        declarator.declareDependency (track->function);
        return dynamic_cast<Element*> (track->function.get());
    }

    return nullptr;
}

// This timeline is the source and `timeline` the destination.
bool TimelineCue::mergeInto (zek::ExecutionContext& context, TimelineCue& timeline)
{
    return TimelineMerge (context, *this, timeline).run();
}

bool TimelineCue::isLengthEditable (zek::VariableDependenciesDeclarator&) const
{
    return true;
}

// Applies state and position to the tracks whose activation is not inactive, the element tracks
// first. When the timeline is not active or is frozen it returns before `seekPending` is cleared,
// so a seek made meanwhile still reaches the element tracks as a jump at the next call that gets
// through.
void TimelineCue::applyTransport (int state, double position, juce::int64)
{
    if (activation.getValue() != zek::ActivationState::active || frozen.getValue())
        return;

    const auto jumped = seekPending ? zek::Notify::yes : zek::Notify::no;

    elementTracks.forEachValue ([&] (Element&, ElementTrack& track)
    {
        if (track.activation.getValue() != zek::ActivationState::inactive)
            track.apply (position, state, jumped);
    });

    parameterTracks.forEachValue ([&] (zek::Object&, ParameterTrack& track)
    {
        if (track.activation.getValue() != zek::ActivationState::inactive)
            applyParameterTrack (track, state, position);
    });

    seekPending = false;
}

// Either plays the track or records into it, never both in one call. Recording needs
// `recordCustomFunctions`, a playing transport and an editable custom function; as the track is
// then not applied, it does not overwrite the parameter value that is being recorded.
void TimelineCue::applyParameterTrack (ParameterTrack& track, int state, double position)
{
    auto* custom = dynamic_cast<OwnedBufferScalarFunction*> (track.function.get());

    if (! recordCustomFunctions.getValue() || state != AnimationState::playing || custom == nullptr
        || custom->editable.getValue() != zek::ActivationState::active)
    {
        track.apply (position, state);
        return;
    }

    // Recording: the parameter's current value goes into the sample under the play head.
    auto* number = dynamic_cast<zek::Number*> (track.getTargetParameter());

    if (number == nullptr)
        return;

    const auto index = custom->computeIndex (position);

    // Must come before the cast to an unsigned index, for which a negative value would be
    // meaningless. Written as a negation, the test also turns away a NaN. An index of 12.7 passes
    // and is cut to sample 12.
    if (! (index >= 0.0 && index < (double) custom->values.getNumElements()))
        return;

    {
        const zek::VolatileTransactionScope volatileScope (*custom);
        custom->values[(juce::uint64) index] = (float) number->getValueAsDouble();
    }

    // The sample was written straight into the buffer, so the change is announced separately, once
    // the volatile scope has ended.
    custom->values.changed();
}

// Makes the map key the target of each element track, touching only those that differ. Runs when
// the map changes, before activation and on the tail of a split.
void TimelineCue::synchronizeTrackTargets()
{
    elementTracks.forEachValue ([] (Element& element, ElementTrack& track)
    {
        if (track.target.target.get() != &element)
            track.target.target.set (&element, true);
    });
}

//==============================================================================
ElementTrack* TimelineCue::getOrCreateElementTrack (Element& element, bool addBlockAtPlayhead, const zek::Object* footage)
{
    // An existing track is returned as it is: no block is added, and `footage` is not used.
    if (auto* existing = findElementTrack (element))
        return existing;

    auto track = std::make_unique<ElementTrack>();
    track->target.target.set (&element, true);
    track->target.resolve();

    const auto playhead = transport.position.getValue();

    // The end is excluded: in a timeline of 60, a play head at 59.9 gets a block and one at 60
    // does not. The track is created in both cases.
    if (addBlockAtPlayhead && playhead >= 0.0 && playhead < transport.length.getValue())
    {
        // The track is not in the map yet, so it is given its parent by hand before the block is
        // added.
        track->setParent (&elementTracks);
        track->addBlock (playhead, footage);
    }

    // The unique pointer lets go of the track before the map takes it over, so that it does not
    // have two owners.
    auto* created = track.release();
    elementTracks.setValue (element, created, true);
    return created;
}

ElementTrack* TimelineCue::findElementTrack (Element& element)
{
    return elementTracks.findValue (element);
}

ParameterTrack* TimelineCue::findParameterTrack (zek::Object& parameter)
{
    return parameterTracks.findValue (parameter);
}

// Gives the parameter a track with `function`, or replaces the function of the track it already
// has. `elementTrack` is written only when there was no track before. If a new track cannot be
// created, the result is null and the function has been destroyed, so the caller must not use it
// afterwards.
ParameterTrack* TimelineCue::setParameterFunction (zek::Object& parameter, Element* function, ElementTrack** elementTrack)
{
    if (auto* existing = findParameterTrack (parameter))
    {
        existing->function.set (function, true);
        return existing;
    }

    auto* track = createParameterTrack (parameter, function);

    if (track != nullptr)
        parameterTracks.setValue (parameter, track, true);

    auto* owner = findElementTrackOfParameter (parameter);

    if (elementTrack != nullptr)
        *elementTrack = owner;

    if (owner != nullptr && track != nullptr)
    {
        // Only the activation and intensity variables that the track's target points to matter
        // here; a track for another parameter leaves the automation of the blocks alone.
        const auto isActivation = owner->target.activation.get() == &parameter;
        const auto isIntensity = owner->target.intensity.get() == &parameter;

        // The new parameter track drives that variable from now on, not the blocks.
        for (int i = 0; i < (int) owner->blocks.size(); ++i)
        {
            if (auto* block = dynamic_cast<ElementTrackBlock*> (owner->blocks.getElement (i)))
            {
                if (isActivation)
                    block->footage.activation.automateActivation.setValue (false);

                if (isIntensity)
                    block->footage.intensity.automateIntensity.setValue (false);
            }
        }
    }

    return track;
}

// Takes over `function` in either case: it goes into the new track, or is destroyed when no track
// can be made. The track is not yet in the map; setParameterFunction() inserts it.
ParameterTrack* TimelineCue::createParameterTrack (zek::Object& parameter, Element* function)
{
    // The class is chosen by the type of the parameter: with the class names Seconds and Boolean
    // the expression reads "ParameterTrack({input=Seconds,output=Boolean})". If no class is found
    // for it, no track is created.
    const auto expression = juce::String ("ParameterTrack({input=") + zek::Seconds().getClassName()
                            + ",output=" + parameter.getClassName() + "})";

    auto* cls = zek::findClass (expression);
    auto* track = cls != nullptr ? dynamic_cast<ParameterTrack*> (cls->createObject()) : nullptr;

    if (track == nullptr)
    {
        if (function != nullptr)
            function->destroy();

        return nullptr;
    }

    track->function.set (function, true);
    track->targetParameter.set (&parameter, true);
    return track;
}

// Climbs from element to element and returns the first track met, so the nearest element with a
// track wins. If the parameter is itself an element, its own track is not considered.
ElementTrack* TimelineCue::findElementTrackOfParameter (zek::Object& parameter)
{
    for (auto* element = findElementAbove (parameter); element != nullptr; element = findElementAbove (*element))
        if (auto* track = findElementTrack (*element))
            return track;

    return nullptr;
}

void TimelineCue::collectKeysInRange (zek::Object& root, double from, double to, PositionedKeySelection& selection)
{
    elementTracks.forEachValue ([&] (Element& element, ElementTrack& track)
    {
        if (! isStrictlyBelow (element, root))
            return;

        for (int i = 0; i < (int) track.blocks.size(); ++i)
            if (auto* block = dynamic_cast<PositionedKey*> (track.blocks.getElement (i)))
                if (block->getPositionValue() < to && PositionedKeySelection::getKeyEnd (*block) > from)
                    selection.add (block, true, true);
    });

    parameterTracks.forEachValue ([&] (zek::Object& parameter, ParameterTrack& track)
    {
        if (! isStrictlyBelow (parameter, root))
            return;

        for (auto* keyframes : findKeyframeFunctions (track.function.get()))
        {
            auto& keys = keyframes->getKeys();

            for (int i = 0; i < (int) keys.size(); ++i)
            {
                if (auto* key = dynamic_cast<PositionedKey*> (keys.getElement (i)))
                {
                    const auto position = key->getPositionValue();

                    // Keyframes are points, so here both ends belong to the range: for 5 to 8,
                    // keys at exactly 5 and 8 are selected.
                    if (from <= position && position <= to)
                        selection.add (key, true, true);
                }
            }
        }
    });
}

void TimelineCue::collectParameterFunctions (zek::ObjectSelection& selection)
{
    parameterTracks.forEachValue ([&selection] (zek::Object&, ParameterTrack& track)
    {
        if (auto* function = track.function.get())
            selection.add (function, true, true);
    });
}

void TimelineCue::collectTracksOf (zek::Object& root, zek::ObjectSelection& elementTrackSelection, zek::ObjectSelection& parameterTrackSelection)
{
    elementTracks.forEachValue ([&] (Element& element, ElementTrack& track)
    {
        if (isStrictlyBelow (element, root))
            elementTrackSelection.add (&track, true, true);
    });

    parameterTracks.forEachValue ([&] (zek::Object& parameter, ParameterTrack& track)
    {
        if (isStrictlyBelow (parameter, root))
            parameterTrackSelection.add (&track, true, true);
    });
}

// Refuses when the element already has a track; `track` is then untouched and remains the
// caller's. On success it is handed to the map.
bool TimelineCue::insertElementTrack (Element& element, ElementTrack& track)
{
    if (findElementTrack (element) != nullptr)
        return false;

    track.target.target.set (&element, true);
    elementTracks.setValue (element, &track, true);
    return true;
}

bool TimelineCue::hasTracksBelow (Element& element)
{
    auto found = false;

    elementTracks.forEachValue ([&] (Element& key, ElementTrack&)
    {
        found = found || isStrictlyBelow (key, element);
    });

    parameterTracks.forEachValue ([&] (zek::Object& key, ParameterTrack&)
    {
        found = found || isStrictlyBelow (key, element);
    });

    return found;
}

bool TimelineCue::hasTracks()
{
    // Entries still waiting for a clean-up would be counted by size(), so the clean-up is
    // performed first.
    elementTracks.performPendingCleanUp();
    parameterTracks.performPendingCleanUp();
    return elementTracks.size() > 0 || parameterTracks.size() > 0;
}

// Shortens this timeline to `time` and returns a new one for the rest: 60 cut at 20 leaves 20 here
// and 40 in the tail. `time` must lie between 0 and the length, or one of the two lengths turns
// negative. The caller takes ownership of the returned timeline.
TimelineCue* TimelineCue::splitAt (double time)
{
    // Read before the length is overwritten; both the length of the tail and the cut of each
    // parameter track need the old value.
    const auto oldLength = transport.length.getValue();
    transport.length.setValue (time);

    auto* tail = new TimelineCue();
    tail->transport.length.setValue (oldLength - time);

    // Parameters whose track lies wholly after the cut are only noted during the loop and removed
    // afterwards, so the map is not altered while it is being walked.
    std::vector<zek::Object*> emptied;

    parameterTracks.forEachValue ([&] (zek::Object& parameter, ParameterTrack& track)
    {
        auto split = track.splitAt (time, oldLength);

        if (split.allAfterCut)
            emptied.push_back (&parameter);

        if (split.tail != nullptr)
            tail->parameterTracks.setValue (parameter, split.tail.release(), false);
    });

    for (auto* parameter : emptied)
        parameterTracks.removeValue (*parameter, false);

    // Called once the emptied tracks are gone, so anything that reacts finds the finished cut.
    elementTracks.changed();
    parameterTracks.changed();
    tail->synchronizeTrackTargets();
    return tail;
}

// Null when the object has no variable of that name, when the variable is not a main animation
// pointer, or when it holds nothing or a cue that is not a timeline.
TimelineCue* TimelineCue::getMainTimeline (zek::Object& object)
{
    if (auto* pointer = dynamic_cast<MainAnimationOwnedPointer*> (object.findVariable ("mainAnimation")))
        return dynamic_cast<TimelineCue*> (pointer->get());

    return nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TimelineClockBinding)
PALVO_DEFINE_STATIC_CLASS (TimelineCue)

TimelineClockBindingClass::TimelineClockBindingClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TimelineClockBinding, enabled, "Boolean", false),
                      ZEK_VARIABLE (TimelineClockBinding, clock, "ClockDeviceSelector", false),
                      ZEK_VARIABLE (TimelineClockBinding, startTime, "Seconds", false),
                      ZEK_VARIABLE (TimelineClockBinding, endTime, "Seconds", true) } })
{
}

// Both maps refer to their keys weakly, so a track does not keep its element or parameter alive.
// Parameter tracks are keyed by plain objects, since a parameter need not be an element.
TimelineCueClass::TimelineCueClass()
    : CppClassOf ({ "Cue", false, { { "friendlyName", "\"Timeline\"" } },
                    { ZEK_VARIABLE (TimelineCue, timeCode, "TimelineClockBinding", false),
                      ZEK_VARIABLE (TimelineCue, timeMarkers, "TimeMarkerVector", false),
                      ZEK_VARIABLE (TimelineCue, elementTracks, "Map({key=WeakPointer(Element),value=ElementTrack})", false,
                                    { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (TimelineCue, parameterTracks, "Map({key=ObjectWeakPointer,value=ParameterTrack})", false,
                                    { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (TimelineCue, frozen, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (TimelineCue, recordCustomFunctions, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (TimelineCue, duration, "Seconds", false),
                      ZEK_VARIABLE (TimelineCue, timeBase, "Rational", false, { { "default", "{p=0,q=1}" } }) } })
{
}

void TimelineCueClass::declareVariables (zek::ExecutionContext& context)
{
    // The base call comes first, because `transport` is inherited and has to be declared before
    // attributes can be set on it.
    CppClassOf::declareVariables (context);

    // The transport asks its own declaration whether its time base is editable: a class attribute
    // of the timeline would never be read there.
    for (auto [attribute, value] : { std::pair<const char*, const char*> { "default", "{length = 60.0}" }, { "timeBaseEditable", "true" } })
        setVariableAttribute ("transport", attribute,
                              zek::State::readFromText (context, value,
                                                        "Declaration of " + getClassExpressionText() + "::transport::" + attribute));
}

} // namespace palvo
