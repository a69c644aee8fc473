#pragma once

#include "PalvoSDK/Tool/Animation/TimelineAction.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class CuePlayParameters;
class CuePlayState;

/** Which way a marker search goes from its position. */
enum class MarkerDirection { forward, backward };
/** Whether a marker search that finds nothing before the end of the list starts again at its other end. */
enum class MarkerWrap { no, yes };
/** Whether a marker search passes over markers whose `activation` is inactive. */
enum class InactiveMarkers { included, skipped };

//==============================================================================
/**
    A named point of a timeline: a `position` in seconds, an optional `action` that runs when the
    play head crosses the marker, `breaking` (the transport pauses there), `applyWhenSeeking` (a jump
    onto the marker runs it too), the trigger `moveTimelineToMarker` and free text `information`.
    The name is the element's `label`; `activation` is shown, and an inactive marker is left out of
    playback (not out of the transport's previous and next).

    Markers live in the `timeMarkers` of a timeline cue, which owns them. Used on the rendering
    service's thread, like every element.
*/
class TimeMarker : public PositionedKey
{
public:
    /** An empty name, at 0, not breaking. */
    TimeMarker();
    /** A marker named name (its label) at position. */
    TimeMarker (const juce::String& name, double position, bool breaking);
    ~TimeMarker() override;

    zek::Seconds position;
    zek::OwnedPointer<TimelineAction> action;
    zek::Boolean breaking;
    zek::Trigger moveTimelineToMarker;
    zek::Boolean applyWhenSeeking { true };
    zek::MultiLineString information;

    /** `position`. */
    zek::Number* getPosition() override                 { return &position; }
    /** Null: a marker has no length. */
    zek::Number* getLength() override                   { return nullptr; }

    /** Whether the marker's `activation` is inactive (the user took it out of playback). */
    bool isInactive() const;

    /** Moves transport onto the marker, runs its action (with markers, its list), then pauses the
        transport (with notification) when the marker is breaking. */
    void apply (TimeMarkerVector& markers, CueTransport& transport);

    /** `moveTimelineToMarker` fired on the rendering service's thread: the owning cue's transport
        goes to the marker (as a user seek would), applies it when `applyWhenSeeking` is set and the
        cue is a timeline, and pauses at a breaking marker. Elsewhere, or without a cue above, nothing.
        Then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The markers of a timeline in storage order, with the searches that playback makes over their
    sorted order (position, then storage index), which is rebuilt lazily after any change of a
    marker or of the list.

    The crossing test moves a marker's position very slightly against the direction of travel: a
    marker exactly at the end of a step is crossed, one exactly at its start is not. Every pass and
    seek handles at most maxMarkersPerPass markers.

    Used on the rendering service's thread (searches) and by editors through transactions.
*/
class TimeMarkerVector : public zek::OwnedVector<TimeMarker>,
                         public PositionedKeyContainer
{
public:
    TimeMarkerVector();
    ~TimeMarkerVector() override;

    /** The most markers one pass or one seek handles. */
    static constexpr int maxMarkersPerPass = 100;

    /** This vector. */
    zek::ObjectOwnedVector& getKeys() override          { return *this; }

    /** Forgets the sorted order, then the vector's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Forgets the sorted order, then the vector's handling. */
    void onChanged() override;

    //==============================================================================
    /** The nearest marker strictly after x (forward) or strictly before it (backward), in sorted
        order; with MarkerWrap::yes and nothing found, the first (forward, when x is after it) or
        last (backward, when x is before it) marker. Null when there is none. */
    TimeMarker* findNextMarker (double x, MarkerWrap wrap, MarkerDirection direction, InactiveMarkers inactive);
    /** The first active marker that a step from `from` to `to` at the signed speed direction
        crosses (with wrap, a step that left the range and re-entered it); null for direction 0. */
    TimeMarker* findCrossedMarker (double from, double direction, MarkerWrap wrap, double to);
    /** The pass of a frame in which the transport was driven from outside: runs the actions of the
        markers crossed from `from` to `to`, in order, each on a scratch transport, so that the real
        transport is not touched and breaking is not honoured. Returns the number of markers met. */
    int runCrossedMarkers (double from, double to, double direction);
    /** The advance of a transport that plays by itself from its position to `to` at the signed speed
        direction: applies each marker crossed on the way; true when one stopped (breaking) or moved
        the transport, which then stays where it is; false otherwise, and after maxMarkersPerPass
        markers: the caller then moves the transport to `to`. */
    bool seekThroughMarkers (CueTransport& transport, double direction, MarkerWrap wrap, double to);
    /** A look-ahead's prediction of where transport will be, corrected by the first marker on the
        way: a breaking marker stops it there; a goto of this timeline moves it. */
    double adjustPrediction (CueTransport& transport, CuePlayParameters& parameters, CuePlayState& playState, double predicted);
    /** Clears `ignoreNextTime` of every loop action (with notification, not recorded). */
    void resetLoopActions();
    /** The transport's `previous` (backward) or `next` (forward): the nearest marker that way,
        inactive ones included, without wrapping. A pending loop marker (finishLoopAndContinue, flag
        clear) sets its flag and the transport stays; any other marker is sought silently, applied
        when it applies when seeking, and pauses a playing transport when breaking. False when there
        is no marker that way. */
    bool jumpToMarker (CueTransport& transport, MarkerDirection direction);

    /** The first marker in storage order exactly at x, or null. */
    TimeMarker* findMarkerAt (double x);
    /** The marker at index of the sorted order; outside it, the TimeMarker class's default instance
        (null while the class is not registered). */
    TimeMarker* getSortedMarker (int index);

    juce::String getClassName() const override          { return "TimeMarkerVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;

protected:
    void sortedKeysRebuilt() override;

private:
    // The markers in sorted order, taken from the container's order when it is rebuilt: the searches
    // read positions through them without a cast or a look-up per step.
    std::vector<TimeMarker*> sortedMarkers;
    // How many of them had a finite position then: that prefix is in ascending order.
    size_t numFiniteMarkers = 0;

    /** ensureSorted(), then whether sortedMarkers lists every marker. */
    bool refreshSortedMarkers();
};

//==============================================================================
/** The meta-class "TimeMarker": base "PositionedKey", learnable false, canHavePresets false;
    `activation` visible and not advanced; position, action, breaking, moveTimelineToMarker,
    applyWhenSeeking (default true), information. */
class TimeMarkerClass : public zek::CppClassOf<TimeMarker, TimeMarkerClass>
{
public:
    TimeMarkerClass();

protected:
    void declareVariables (zek::ExecutionContext& context) override;
};

/** The meta-class "TimeMarkerVector": base "OwnedVector(TimeMarker)". */
class TimeMarkerVectorClass : public zek::CppClassOf<TimeMarkerVector, TimeMarkerVectorClass>
{ public: TimeMarkerVectorClass(); };

} // namespace palvo
