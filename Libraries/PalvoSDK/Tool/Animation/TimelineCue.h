#pragma once

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

class PositionedKeySelection;

//==============================================================================
/**
    Slaves a timeline's transport to a clock device: while `enabled`, clock time `startTime` is
    position 0 of the timeline, and `endTime` (read-only, kept by the timeline) is `startTime` plus
    the timeline's length. Every variable other than `enabled` is editable only while `enabled` is
    true. Owns the look-ahead it hands to the transport when the timeline synchronises it.
    Rendering thread.
*/
class TimelineClockBinding : public zek::Object
{
public:
    TimelineClockBinding();
    ~TimelineClockBinding() override;

    zek::Boolean enabled;
    ClockDeviceSelector clock;
    zek::Seconds startTime;
    zek::Seconds endTime;

    /** The clock's prediction seen through the window [startTime, endTime]; not declared. */
    ShiftAndClampCueTransportLookAhead lookAhead;

    /** The selected clock device, or null (none selected, none found, or not a clock). */
    ClockDevice* getClockDevice();

    /** Refreshes lookAhead (its source: the device's look-ahead source, none without a device; its
        window: startTime to endTime) and returns it. */
    CueTransportLookAhead& getLookAhead();

    /** Every variable but `enabled` follows `enabled` (declared); `enabled` the object rule. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The element tracks of a timeline, keyed by their element. */
using ElementTrackMap = zek::WeakPointerMap<Element, ElementTrack>;
/** The parameter tracks of a timeline, keyed by their parameter (any reflected value object). */
using ParameterTrackMap = zek::WeakPointerMap<zek::Object, ParameterTrack>;

//==============================================================================
/**
    The cue that animates other things over time: one element track per animated element
    (`elementTracks`), one parameter track per animated parameter (`parameterTracks`), the markers
    whose actions run when the play head crosses them (`timeMarkers`), and an optional clock
    binding (`timeCode`) that slaves the transport to a clock device. A new timeline is 60 seconds
    long.

    Every frame (postUpdate): the clock binding synchronises the transport, the cue applies the
    transport to the tracks when it changed (element tracks first, then parameter tracks), the
    player advances the transport unless it was synchronised, and in a synchronised frame the
    markers crossed since the previous synchronised frame run last.

    `frozen` stops all track application and makes the maps and the tracks read-only;
    `recordCustomFunctions` turns playing parameter tracks that hold an owned sampled function into
    recorders of their parameter.

    The maps own the tracks and hold their keys weakly: an entry whose key died is never visited.
    `duration` and `timeBase` are what older documents stored on the timeline itself.

    Rendering service's thread; editors change it through the object space's transactions.
*/
class TimelineCue : public Cue
{
public:
    TimelineCue();
    ~TimelineCue() override;

    TimelineClockBinding timeCode;
    /** The markers, owned; every change of one re-sorts them at the next search. */
    TimeMarkerVector timeMarkers;
    ElementTrackMap elementTracks;
    ParameterTrackMap parameterTracks;
    zek::Boolean frozen;
    zek::Boolean recordCustomFunctions;

    zek::Seconds duration;
    zek::Rational timeBase;

    //==============================================================================
    // Object and element operations.
    /** "Main Timeline" when held by a main-animation pointer, else the element's name. */
    juce::String getName() const override;
    /** The cue's load; then `editable` signals a change and both maps forget a pending clean-up. */
    bool load (zek::ObjectImporter& importer) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** True for any cue. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a cue: takes its transport length, then merges the source into this timeline. */
    bool assignFrom (const zek::Object& source) override;
    /** The maps are read-only while `frozen` (declared); everything else the element rule. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `timeCode` is visible only on a timeline that lies in no cue and no "CueListItem". */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** True for a track held in either map while `frozen` is true. */
    bool isChildLocked (const zek::Object& child) const;
    /** isChildLocked: a locked track is not editable. */
    bool isSubElementDisabled (const Element& sub) const override;
    /** The variables the element tracks drive, then every parameter track's live key. */
    void collectReferencedElements (zek::ObjectSelection& selection) const override;
    /** Clock synchronisation, the cue's post-update, then the marker pass of a synchronised frame. */
    void postUpdate (FrameInformation& frame) override;
    /** The element's check; with the clock binding enabled, the clock selector's check too. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** Starts the next marker pass at the transport position, re-derives the element tracks'
        targets, then the animation's activation. */
    bool activate() override;

    //==============================================================================
    // Animation and cue operations.
    bool animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const override;
    /** The function of the parameter track of object (its `function` declared), or null. */
    Element* getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator& declarator) override;
    /** Merges this timeline's markers and tracks into timeline, asking and reporting through
        context. */
    bool mergeInto (zek::ExecutionContext& context, TimelineCue& timeline) override;
    /** True: the length of a timeline is the user's. */
    bool isLengthEditable (zek::VariableDependenciesDeclarator& declarator) const override;
    /** Applies the live element tracks, then the live parameter tracks (recording instead where
        asked), at position; nothing while inactive or frozen. */
    void applyTransport (int state, double position, juce::int64 frameNumber) override;

    /** Every element track's target points at its entry's key element (with notification). */
    void synchronizeTrackTargets();

    /** The transport position at which the last marker pass ended. */
    double getPreviousPosition() const noexcept     { return previousPosition; }
    /** Whether the next track application follows a jump of the position. */
    bool isSeekPending() const noexcept             { return seekPending; }

    //==============================================================================
    // Track operations.
    /** The element track of element; when none, a new one targeting element, given a block at the
        play head (a copy of footage when given) when addBlockAtPlayhead and the play head lies in
        [0, length), inserted with notification. */
    ElementTrack* getOrCreateElementTrack (Element& element, bool addBlockAtPlayhead, const zek::Object* footage = nullptr);
    /** The element track of element, or null. */
    ElementTrack* findElementTrack (Element& element);
    /** The parameter track of parameter, or null. */
    ParameterTrack* findParameterTrack (zek::Object& parameter);
    /** Makes function (owned from now on) the function of parameter's track, creating the track
        when there is none; a new track on the activation state or intensity of an element that has
        an element track turns that automation off in all its blocks. Returns the track, or null
        when none could be made (function is then destroyed). The element track of the parameter's
        element goes to elementTrack when asked. */
    ParameterTrack* setParameterFunction (zek::Object& parameter, Element* function, ElementTrack** elementTrack = nullptr);
    /** A new "ParameterTrack({input=Seconds,output=<class of parameter>})" owning function and
        targeting parameter; null when the class does not resolve (function is then destroyed). */
    static ParameterTrack* createParameterTrack (zek::Object& parameter, Element* function);
    /** The element track of the nearest element above parameter that has one, or null. */
    ElementTrack* findElementTrackOfParameter (zek::Object& parameter);
    /** Adds the blocks overlapping (from, to) of the element tracks strictly below root, and the
        keyframes in [from, to] of the parameter tracks strictly below root. */
    void collectKeysInRange (zek::Object& root, double from, double to, PositionedKeySelection& selection);
    /** Adds the function of every parameter track that holds one. */
    void collectParameterFunctions (zek::ObjectSelection& selection);
    /** Adds the element tracks and the parameter tracks whose keys lie strictly below root. */
    void collectTracksOf (zek::Object& root, zek::ObjectSelection& elementTrackSelection, zek::ObjectSelection& parameterTrackSelection);
    /** Puts track into `elementTracks` under element (with notification) and aims its target at
        element; true when the map took it (it owns it from then on), false when element has a track
        already (the caller still owns track). */
    bool insertElementTrack (Element& element, ElementTrack& track);
    /** Whether either map holds a track for an object strictly below element. */
    bool hasTracksBelow (Element& element);
    /** Whether either map has an entry. */
    bool hasTracks();
    /** Cuts this timeline at time and returns a new parentless timeline (the caller owns it)
        holding the parameter tracks' tails; element tracks and markers stay here. */
    TimelineCue* splitAt (double time);
    /** The timeline held by object's "mainAnimation" pointer, or null. */
    static TimelineCue* getMainTimeline (zek::Object& object);

    static zek::Class* getStaticClass() noexcept;

private:
    double previousPosition = 0.0;
    bool seekPending = false;

    void applyParameterTrack (ParameterTrack& track, int state, double position);
    void reapplyChildEditability();
};

//==============================================================================
/** The meta-class "TimelineClockBinding": base "Object"; enabled, clock, startTime, endTime
    (read-only, not saved). */
class TimelineClockBindingClass : public zek::CppClassOf<TimelineClockBinding, TimelineClockBindingClass>
{ public: TimelineClockBindingClass(); };

/** The meta-class "TimelineCue": base "Cue", `friendlyName` "Timeline"; the transport's default
    "{length = 60.0}" with an editable time base; timeCode, timeMarkers, elementTracks,
    parameterTracks, frozen, recordCustomFunctions, then the older duration and timeBase. */
class TimelineCueClass : public zek::CppClassOf<TimelineCue, TimelineCueClass>
{
public:
    TimelineCueClass();

protected:
    /** The own variables, then the attributes of the inherited `transport` (its copy of the cue's
        declaration). */
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
