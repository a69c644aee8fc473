/*
 * Finds the markers that a play head meets while it moves along a timeline, and lets them act on
 * the transport by moving it, running an action or pausing it. A change to the list or to a marker
 * drops the sorted order, and the next search rebuilds it through refreshSortedMarkers.
 * findNextMarker picks the nearest marker in the direction of travel, and findCrossedMarker
 * decides whether a step reaches it. Playing, following an outside transport and predicting the
 * next position build on that pair and differ in what they do with the marker found.
 */
#include "PalvoSDK/Tool/Animation/TimeMarker.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"

#include <algorithm>
#include <cmath>

namespace palvo
{

namespace
{
    /** The amount by which a marker's position moves against the direction of travel before the
        crossing test, relative to the position (about five units in the last place of 1.0)... */
    constexpr double crossingFactor = 5.0 * 0x1p-52;
    /** ... and for a marker at 0, absolutely. */
    constexpr double crossingAtZero = 0x1p-52;
}

//==============================================================================
TimeMarker::TimeMarker()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &position, &action, &breaking, &moveTimelineToMarker,
                                                                &applyWhenSeeking, &information })
        variable->setParent (this);
}

// The values are set without notification, so building a marker does not announce changes.
TimeMarker::TimeMarker (const juce::String& name, double at, bool isBreaking)
    : TimeMarker()
{
    label.set (name, zek::Notify::no);
    position.setValue (at, zek::Notify::no);
    breaking.setValue (isBreaking, zek::Notify::no);
}

TimeMarker::~TimeMarker() = default;

bool TimeMarker::isInactive() const
{
    return activation.getValue() == zek::ActivationState::inactive;
}

// The order matters. The position comes first, so that the action finds the transport at the
// marker and may move it on from there; the pause comes last, so that it holds whatever state the
// action set. seekThroughMarkers relies on this to recognise a jump.
void TimeMarker::apply (TimeMarkerVector& markers, CueTransport& transport)
{
    transport.position.setValue (position.getValue());

    if (auto* own = action.get())
        own->execute (markers, *this, transport);

    if (breaking.getValue())
        transport.setState (AnimationState::paused, true);
}

void TimeMarker::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &moveTimelineToMarker && isRunningInRenderingService())
    {
        auto* cue = dynamic_cast<Cue*> (getParent());

        // The direct parent is tried first; a marker that sits in a list has its cue further up
        // the tree.
        if (cue == nullptr)
            cue = zek::findAncestorOfType<Cue> (*this, -1);

        if (cue != nullptr)
        {
            const zek::VolatileTransactionScope notRecorded (*cue);
            auto& transport = cue->transport;

            // An ordinary change of the position: the transport takes it as the user's seek.
            transport.position.setValue (position.getValue());

            if (applyWhenSeeking.getValue())
                if (auto* markers = transport.getTimeMarkers())
                    apply (*markers, transport);

            // Needed although apply pauses too: with applyWhenSeeking off, apply is not called,
            // and a breaking marker still has to stop the transport.
            if (breaking.getValue())
                transport.setState (AnimationState::paused, true);
        }
    }

    PositionedKey::variableChanged (variable, changedObject);
}

//==============================================================================
TimeMarkerVector::TimeMarkerVector()
{
    // Lets a change inside a marker, such as a new position, reach variableChanged below. Without
    // it the sorted order would go stale when a marker moves.
    setFlag (propagateChildrenChanges);
}

TimeMarkerVector::~TimeMarkerVector() = default;

void TimeMarkerVector::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Both the base's sorted indices and the pointers kept here are dropped before the base class
    // passes the change on, so a search made in response to it sees the new order.
    invalidateSortedKeys();
    sortedMarkers.clear();
    zek::OwnedVector<TimeMarker>::variableChanged (variable, changedObject);
}

void TimeMarkerVector::onChanged()
{
    invalidateSortedKeys();
    sortedMarkers.clear();
    zek::OwnedVector<TimeMarker>::onChanged();
}

void TimeMarkerVector::sortedKeysRebuilt()
{
    const auto& indices = getSortedIndices();
    sortedMarkers.clear();
    sortedMarkers.reserve (indices.size());
    numFiniteMarkers = 0;

    for (auto index : indices)
    {
        // The indices may be older than the list, so each is checked against the current size
        // before it is used.
        auto* marker = index < size() ? dynamic_cast<TimeMarker*> (getElement ((int) index)) : nullptr;

        // The vector holds markers only; anything else would make the order meaningless.
        if (marker == nullptr)
        {
            sortedMarkers.clear();
            numFiniteMarkers = 0;
            return;
        }

        // Counts only the unbroken run of finite positions at the start. For 1, 4 and infinity the
        // count is 2. The binary searches are limited to this run, because a position that is not
        // a number would break the order they depend on.
        if (std::isfinite (marker->position.getValue()) && numFiniteMarkers == sortedMarkers.size())
            ++numFiniteMarkers;

        sortedMarkers.push_back (marker);
    }
}

// Returns false when the pointers do not cover the whole list, and the searches then find nothing.
// After the last of three markers is removed, the old indices no longer fit the size of 0, the
// rebuild clears the pointers, and the result is true with an empty list.
bool TimeMarkerVector::refreshSortedMarkers()
{
    ensureSorted();

    // An emptied list is not sorted again (there is nothing to sort): forget what the last order held.
    if (sortedMarkers.size() != getNumSortedKeys() || getNumSortedKeys() != size())
        sortedKeysRebuilt();

    return sortedMarkers.size() == size();
}

//==============================================================================
TimeMarker* TimeMarkerVector::findNextMarker (double x, MarkerWrap wrap, MarkerDirection direction, InactiveMarkers inactive)
{
    // Both comparisons with x are strict, so a marker exactly at x is not its own successor. With
    // markers at 1, 4 and 9 and x at 4, the search gives 9 forward and 1 backward. The callers
    // depend on this to move on from a marker they have just handled.
    if (! refreshSortedMarkers() || sortedMarkers.empty())
        return nullptr;

    const bool skipInactive = inactive == InactiveMarkers::skipped;
    const auto n = sortedMarkers.size();
    const auto finiteEnd = sortedMarkers.begin() + (std::ptrdiff_t) numFiniteMarkers;
    auto passes = [skipInactive] (TimeMarker* m) { return ! skipInactive || ! m->isInactive(); };

    if (direction == MarkerDirection::forward)
    {
        // The finite positions ascend: skip those at or before x at once, then test as a scan would.
        const auto first = std::partition_point (sortedMarkers.begin(), finiteEnd,
                                                 [x] (TimeMarker* m) { return m->position.getValue() <= x; });

        for (auto i = (size_t) (first - sortedMarkers.begin()); i < n; ++i)
            if (auto* m = sortedMarkers[i]; m->position.getValue() > x && passes (m))
                return m;
    }
    else
    {
        // From the end: the markers without a finite position come last in the order.
        for (auto i = n; i > numFiniteMarkers; --i)
            if (auto* m = sortedMarkers[i - 1]; m->position.getValue() < x && passes (m))
                return m;

        const auto end = std::partition_point (sortedMarkers.begin(), finiteEnd,
                                               [x] (TimeMarker* m) { return m->position.getValue() < x; });

        for (auto i = (size_t) (end - sortedMarkers.begin()); i > 0; --i)
            if (auto* m = sortedMarkers[i - 1]; m->position.getValue() < x && passes (m))
                return m;
    }

    if (wrap == MarkerWrap::no)
        return nullptr;

    // Wrapping tries only the outermost marker, which has to lie behind x. With markers at 1 and 4
    // and x at 6, going forward gives 1. A single marker at x itself gives null, as does an
    // outermost marker that is inactive while such markers are skipped.
    auto* candidate = direction == MarkerDirection::forward ? sortedMarkers.front() : sortedMarkers.back();
    const auto at = candidate->position.getValue();

    if (direction == MarkerDirection::forward ? ! (x > at) : ! (x < at))
        return nullptr;

    return passes (candidate) ? candidate : nullptr;
}

TimeMarker* TimeMarkerVector::findCrossedMarker (double from, double direction, MarkerWrap wrap, double to)
{
    // Written as two negations so that a direction that is not a number is turned away along with
    // zero.
    if (! (direction > 0.0) && ! (direction < 0.0))
        return nullptr;

    const bool forward = direction > 0.0;
    auto* candidate = findNextMarker (from, wrap, forward ? MarkerDirection::forward : MarkerDirection::backward,
                                      InactiveMarkers::skipped);

    if (candidate == nullptr)
        return nullptr;

    const auto e = candidate->position.getValue();
    const bool wraps = wrap == MarkerWrap::yes;

    if (forward)
    {
        // The small shift lets a step that ends a rounding error short of a positive marker still
        // count as reaching it. When a loop wraps, from lies beyond to: going from 9 round to 1
        // crosses a marker at 0.5, because that is not after to.
        const auto shifted = e == 0.0 ? -crossingAtZero : e * (1.0 - crossingFactor);
        const bool crossed = (from < shifted && shifted <= to) || (wraps && from > to && (shifted > from || shifted <= to));
        return crossed ? candidate : nullptr;
    }

    const auto shifted = e == 0.0 ? crossingAtZero : e * (1.0 + crossingFactor);
    const bool crossed = (to <= shifted && shifted < from) || (wraps && to > from && (shifted < from || shifted >= to));
    return crossed ? candidate : nullptr;
}

// Returns how many markers were met, including those without an action. Going from 0 to 5 past
// markers at 1 and 4 gives 2. Markers that share a position count once, because the search goes on
// strictly after it. The cap bounds the work of one call.
int TimeMarkerVector::runCrossedMarkers (double from, double to, double direction)
{
    int met = 0;

    for (; met < maxMarkersPerPass; ++met)
    {
        auto* marker = findCrossedMarker (from, direction, MarkerWrap::no, to);

        if (marker == nullptr)
            break;

        // Read before the action runs: it may take the marker out of the list.
        const auto at = marker->position.getValue();

        if (auto* action = marker->action.get())
        {
            // The real transport was driven from outside this frame: what the action does to the
            // transport it is handed goes nowhere.
            CueTransport scratch;
            action->execute (*this, *marker, scratch);
        }

        from = at;
    }

    return met;
}

// Returns true when a marker has taken over the transport, by stopping it or by moving it
// elsewhere, and false when the way to the target is clear or the cap is reached.
bool TimeMarkerVector::seekThroughMarkers (CueTransport& transport, double direction, MarkerWrap wrap, double to)
{
    auto from = transport.position.getValue();

    for (int i = 0; i < maxMarkersPerPass; ++i)
    {
        auto* marker = findCrossedMarker (from, direction, wrap, to);

        if (marker == nullptr)
            return false;

        // Both values are read before apply, since the action may change the marker or its list.
        const auto at = marker->position.getValue();
        const auto stops = marker->breaking.getValue();
        marker->apply (*this, transport);

        // apply has just set the transport to the marker's position, so any other position now can
        // only come from the action. The rest of the planned way no longer applies.
        if (stops || transport.position.getValue() != at)
            return true;

        from = at;
    }

    return false;
}

// Works out where the play head will be without running any action. Only the first marker crossed
// is taken into account.
double TimeMarkerVector::adjustPrediction (CueTransport& transport, CuePlayParameters& parameters, CuePlayState& playState, double predicted)
{
    auto* marker = findCrossedMarker (transport.position.getValue(), parameters.getSignedSpeed (playState),
                                      parameters.looping.getValue() ? MarkerWrap::yes : MarkerWrap::no, predicted);

    if (marker == nullptr)
        return predicted;

    const auto at = marker->position.getValue();

    if (marker->breaking.getValue())
        predicted = at;

    // A jump within this timeline carries the overshoot along: with the marker at 4, a prediction
    // of 4.5 and a target of 10, the result is 10.5. If the marker also breaks, the prediction was
    // first set back to 4 and the result is 10. A jump that names a cue leaves the prediction
    // alone.
    if (auto* jump = dynamic_cast<GotoTimelineAction*> (marker->action.get()))
        if (jump->cue.get() == nullptr)
            if (auto* target = jump->position.get())
                predicted = target->resolve (transport) + (predicted - at);

    return predicted;
}

void TimeMarkerVector::resetLoopActions()
{
    const zek::VolatileTransactionScope notRecorded (*this);

    for (int i = 0; i < getNumElements(); ++i)
        if (auto* marker = getTypedElement (i))
            if (auto* loop = dynamic_cast<LoopTimelineAction*> (marker->action.get()))
                loop->ignoreNextTime.setValue (false);
}

// Inactive markers count here, unlike in playback. The result is true if a marker was found, even
// when the transport does not move because a loop is first allowed to finish.
bool TimeMarkerVector::jumpToMarker (CueTransport& transport, MarkerDirection direction)
{
    auto* marker = findNextMarker (transport.position.getValue(), MarkerWrap::no, direction, InactiveMarkers::included);

    if (marker == nullptr)
        return false;

    if (auto* loop = dynamic_cast<LoopTimelineAction*> (marker->action.get()))
    {
        // The first request only sets the flag. If it is still set at the next request, this
        // branch is skipped and the transport jumps to the marker.
        if (loop->terminationBehavior.getValue() == LoopTerminationBehavior::finishLoopAndContinue
             && ! loop->ignoreNextTime.getValue())
        {
            // The pass through the loop completes; the loop marker then lets the play head through once.
            const zek::VolatileTransactionScope notRecorded (loop->ignoreNextTime);
            loop->ignoreNextTime.setValue (true);
            return true;
        }
    }

    const zek::ScopedLoadingState silent (transport);
    transport.seek (marker->position.getValue());

    if (marker->applyWhenSeeking.getValue())
        marker->apply (*this, transport);

    // Covers a breaking marker that is not applied when seeking. If apply has already paused the
    // transport, it is no longer playing and nothing more is done.
    if (transport.isPlaying() && marker->breaking.getValue())
        transport.setState (AnimationState::paused, true);

    return true;
}

// Compares for exact equality, without the tolerance used for crossings. If several markers share
// the position, the first in storage order is returned.
TimeMarker* TimeMarkerVector::findMarkerAt (double x)
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* marker = getTypedElement (i); marker != nullptr && marker->position.getValue() == x)
            return marker;

    return nullptr;
}

TimeMarker* TimeMarkerVector::getSortedMarker (int index)
{
    if (refreshSortedMarkers() && index >= 0 && (size_t) index < sortedMarkers.size())
        return sortedMarkers[(size_t) index];

    // An index out of range yields the class's default marker and not null. That object is shared
    // and not part of the list, so changing it does not change the timeline. Null remains possible
    // if the class is not available.
    auto* cls = TimeMarkerClass::getInstance();
    return cls != nullptr ? dynamic_cast<TimeMarker*> (cls->getDefaultObject()) : nullptr;
}

zek::Class* TimeMarkerVector::computeClass()
{
    if (auto* cls = TimeMarkerVectorClass::getInstance())
        return cls;

    return zek::OwnedVector<TimeMarker>::computeClass();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TimeMarker)
PALVO_DEFINE_STATIC_CLASS (TimeMarkerVector)

TimeMarkerClass::TimeMarkerClass()
    : CppClassOf ({ "PositionedKey", false, { { "learnable", "false" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (TimeMarker, position, "Seconds", false),
                      ZEK_VARIABLE (TimeMarker, action, "OwnedPointer(TimelineAction)", false, { { "textWhenEmpty", "\"None\"" } }),
                      ZEK_VARIABLE (TimeMarker, breaking, "Boolean", false),
                      ZEK_VARIABLE (TimeMarker, moveTimelineToMarker, "Trigger", false),
                      ZEK_VARIABLE (TimeMarker, applyWhenSeeking, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TimeMarker, information, "MultiLineString", false) } })
{
}

void TimeMarkerClass::declareVariables (zek::ExecutionContext& context)
{
    // Has to come first: the attributes below are set on the inherited activation variable, after
    // the base class has made its declarations.
    CppClassOf::declareVariables (context);

    // Keys hide their activation; a marker shows it again, so that the user can take it out of playback.
    for (auto [attribute, value] : { std::pair<const char*, const char*> { "visible", "true" }, { "advanced", "false" } })
        setVariableAttribute ("activation", attribute,
                              zek::State::readFromText (context, value,
                                                        "Declaration of " + getClassExpressionText() + "::activation::" + attribute));
}

TimeMarkerVectorClass::TimeMarkerVectorClass() : CppClassOf ({ "OwnedVector(TimeMarker)" }) {}

} // namespace palvo
