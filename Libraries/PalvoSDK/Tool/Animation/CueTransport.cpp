/*
 * Keeps the playing position of a cue or device in step with its state, length and remaining time.
 * An edit of the position from outside enters through variableChanged, which seeks, derives the
 * new state from where the position landed and resets the timeline's loop actions. In the user
 * interface a seek also sends a CueTransportSeekMessage to the rendering service, and executing it
 * there edits the position of the target transport, which starts the same reactions.
 * Synchronisation goes through synchronize instead, inside a silent scope that keeps those
 * reactions from taking it for an edit. The time base is either set on the transport or copied
 * from its surroundings.
 */
#include "PalvoSDK/Tool/Animation/CueTransport.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Service.h"

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    /** The nearest object of compiled type T: object itself, else its nearest ancestor. */
    template <class T>
    T* findSelfOrAncestorForTimeBase (zek::Object* object)
    {
        if (object == nullptr)
            return nullptr;

        if (auto* found = dynamic_cast<T*> (object))
            return found;

        return zek::findAncestorOfType<T> (*object, -1);
    }
}

//==============================================================================
CueTransport::CueTransport()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &position, &length, &remainingTime, &timeBase })
        variable->setParent (this);
}

CueTransport::~CueTransport() = default;

TimelineCue* CueTransport::getTimelineCue() const
{
    return timelineOwner.cast (getParent());
}

Cue* CueTransport::getCue() const
{
    return cueOwner.cast (getParent());
}

bool CueTransport::hasPreviousAndNext() const
{
    return getTimelineCue() != nullptr;
}

bool CueTransport::isStateVariable (const zek::Object& object) const
{
    return &object == &position || AnimationTransport::isStateVariable (object);
}

// Null when the parent is no cue. The callers rely on this: getStartAndEnd then falls back to the
// whole length, and findVariable finds nothing under the parameter names.
CuePlayParameters* CueTransport::getPlayParameters() const
{
    if (auto* cue = getCue())
        return &cue->parameters;

    return nullptr;
}

CuePlayState* CueTransport::getPlayState() const
{
    if (auto* cue = getCue())
        return &cue->playState;

    return nullptr;
}

//==============================================================================
bool CueTransport::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<zek::Real*> (&target) != nullptr || AnimationTransport::isConvertibleTo (target);
}

bool CueTransport::assignTo (zek::Object& target) const
{
    if (auto* real = dynamic_cast<zek::Real*> (&target))
    {
        // The time base is refreshed before the position is handed over; the cast is needed
        // because the refresh writes to this transport.
        const_cast<CueTransport&> (*this).updateTimeBase();
        real->setValue (position.getValue());
        return true;
    }

    return AnimationTransport::assignTo (target);
}

void CueTransport::attachVariables()
{
    // The base attaches first; the time base is then filled in only in the rendering service,
    // while elsewhere it is refreshed when asked for.
    AnimationTransport::attachVariables();

    if (isRunningInRenderingService())
        updateTimeBase();
}

bool CueTransport::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Only a boolean under this name is the old form; a state of another type goes on to the base.
    if (name == "pause" && importer.getStateType() == zek::State::Type::boolean)
    {
        // Older documents stored whether the transport was playing under this name.
        bool wasPlaying = false;

        if (! importer.readBoolean (wasPlaying))
            return false;

        // A stored false changes nothing: the transport keeps the state it has.
        if (wasPlaying)
            setState (AnimationState::playing, false);

        return true;
    }

    // Names accepted without reading their value: returning true here keeps them from reaching the
    // base.
    if (name == "linkWithActivation" || name == "rewindOnActivation" || name == "backward" || name == "forward")
        return true;

    return AnimationTransport::loadVariable (importer, name);
}

zek::Object* CueTransport::findVariable (const juce::String& name) const
{
    if (name == "looping" || name == "speed" || name == "playParameters")
    {
        auto* parameters = getPlayParameters();

        // Without a cue these names give null straight away, and the base is not asked.
        if (parameters == nullptr)
            return nullptr;

        if (name == "looping")  return &parameters->looping;
        if (name == "speed")    return &parameters->speed;
        return parameters;
    }

    return AnimationTransport::findVariable (name);
}

//==============================================================================
void CueTransport::setState (int newState, bool notify)
{
    // Rewinds before the state itself changes, inside a silent scope, so that the new position is
    // not taken for a seek. During a silent update this block is skipped, which leaves the
    // position to whoever opened that update.
    if (newState != getState() && ! isInSilentUpdate())
    {
        const zek::ScopedLoadingState silent (*this);
        rewindForState (newState);

        if (newState == AnimationState::ready || newState == AnimationState::finalized)
            if (auto* timeline = getTimelineCue())
                timeline->timeMarkers.resetLoopActions();
    }

    AnimationTransport::setState (newState, notify);
}

// Puts the position where the new state belongs: "ready" at the start, "finalized" at the end, and
// other states leave it alone. Start and end follow the direction, so a backward cue with in 2 and
// out 10 is ready at 10 and finalized at 2.
void CueTransport::rewindForState (int newState)
{
    if (newState != AnimationState::ready && newState != AnimationState::finalized)
        return;

    double start = 0.0, end = 0.0;
    getStartAndEnd (start, end);

    // Moving the position here follows from the state change, so it is kept out of the recorded
    // edits.
    const zek::VolatileTransactionScope notRecorded (position);
    position.setValue (newState == AnimationState::ready ? start : end);
}

void CueTransport::getStartAndEnd (double& start, double& end) const
{
    auto* parameters = getPlayParameters();
    auto* playState = getPlayState();

    // A cue gives its played span, ordered by direction and phase; a transport without one runs
    // from 0 to its length.
    if (parameters != nullptr && playState != nullptr)
    {
        parameters->getStartAndEnd (*playState, start, end);
        return;
    }

    start = 0.0;
    end = length.getValue();
}

void CueTransport::updateRemainingTime()
{
    const auto total = length.getValue();
    // An unbounded length stays unbounded, since subtracting a position from the largest double
    // would spoil the later comparisons with it. Otherwise length 60 and position 45 leave 15, and
    // a position past the end leaves 0.
    const auto remaining = total == unbounded ? unbounded : juce::jmax (total - position.getValue(), 0.0);

    // Written only when it differs, so an unchanged remaining time causes no further change.
    if (remainingTime.getValue() != remaining)
    {
        const zek::VolatileTransactionScope notRecorded (remainingTime);
        remainingTime.setValue (remaining);
    }
}

void CueTransport::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Not held back by a silent update: in the rendering service a change to "ready" or
    // "finalized" moves the position however the state was set.
    if (&variable == &state && isRunningInRenderingService())
        rewindForState (getState());

    if (! isInSilentUpdate())
    {
        if (&variable == &position)
        {
            // Playback and synchronisation move the position silently: this is an edit from outside.
            seek (position.getValue());

            double start = 0.0, end = 0.0;
            // Start, end and position are read after the seek, because it may have clamped the
            // edit: with length 10, an edit to 12 has become 10 by now.
            getStartAndEnd (start, end);
            const auto x = position.getValue();
            const auto current = getState();

            // Reaching the end finalizes. A ready transport moved off its start, or a finalized
            // one moved off its end, becomes paused; a playing one goes on playing from the new
            // place. A ready transport that is put on its start stays ready, which is also what a
            // rewind needs.
            if (x == end)
                setState (AnimationState::finalized, true);
            else if ((current == AnimationState::ready && x != start) || current == AnimationState::finalized)
                setState (AnimationState::paused, false);

            if (auto* timeline = getTimelineCue())
                timeline->timeMarkers.resetLoopActions();
        }
        else if (&variable == &previous || &variable == &next)
        {
            // The two triggers act only on a transport owned by a timeline cue, whose markers then
            // move this transport.
            if (auto* timeline = getTimelineCue())
                timeline->timeMarkers.jumpToMarker (*this, &variable == &next ? MarkerDirection::forward : MarkerDirection::backward);
        }
    }

    // Done for silent changes as well, so that the remaining time follows playback and
    // synchronisation.
    if (&variable == &length || &variable == &position)
        updateRemainingTime();

    AnimationTransport::variableChanged (variable, changedObject);
}

//==============================================================================
void CueTransport::seek (double x)
{
    // A position that is no number says nothing about where to go: the transport stays where it is.
    if (std::isnan (x))
        return;

    // The limits are 0 and the length, not the cue's in and out points. Positive infinity becomes
    // the length and negative infinity 0.
    const auto clamped = CuePlayParameters::clamp (0.0, length.getValue(), x);

    {
        // Without the silent scope, setting the position would come back through variableChanged
        // and seek again.
        const zek::ScopedLoadingState silent (*this);
        position.setValue (clamped);
    }

    // Only the user interface passes the seek on. A transport that receives the message in the
    // rendering service runs this method too and returns here, so no message is sent back.
    if (! isRunningInUserInterface())
        return;

    auto* userInterface = zek::Service::getCurrent();

    if (userInterface == nullptr)
        return;

    if (auto* rendering = userInterface->getServiceByName (renderingServiceName))
    {
        // Carries the clamped position, not the requested one.
        const CueTransportSeekMessage message (this, clamped);
        rendering->sendMessage (message, userInterface);
    }
}

// Takes over state, position, look-ahead and frame number together. Because the scope is silent,
// no seek, state change or message follows from the new position.
void CueTransport::synchronize (int newState, double x, CueTransportLookAhead* newLookAhead, juce::int32 frameNumber)
{
    {
        const zek::ScopedLoadingState silent (*this);
        // The state goes first: in the rendering service a change to "ready" or "finalized"
        // rewinds the position, and the x set afterwards has to win.
        setState (newState, false);
        position.setValue (x);
        lookAhead.set (newLookAhead, true);
        lastSyncFrame = frameNumber;
    }

    // Runs after the silent scope has closed and all values are in place; a cue that is not active
    // is not applied.
    if (auto* cue = getCue())
        if (cue->activation.getValue() == zek::ActivationState::active)
            cue->applyTransportIfNeeded();
}

double CueTransport::getLookAheadSpeed (bool onlyIfRunning)
{
    auto* predictor = lookAhead.get();

    // A speed of 0 also stands for no look-ahead, or for one that is not running when the caller
    // asks only for running ones.
    if (predictor == nullptr || (onlyIfRunning && ! predictor->isRunning()))
        return 0.0;

    return predictor->getSpeed();
}

double CueTransport::getProgress() const
{
    const auto current = getState();

    // The state decides before the position does: a cue that played backward is finalized near 0
    // and still reports 1.
    if (current == AnimationState::finalized)
        return 1.0;

    const auto total = length.getValue();

    // The zero test also protects the division below. With length 20, position 5 gives 0.25.
    if (current == AnimationState::ready || total == 0.0)
        return 0.0;

    return CuePlayParameters::clamp (0.0, total, position.getValue()) / total;
}

TimeMarkerVector* CueTransport::getTimeMarkers() const
{
    if (auto* timeline = getTimelineCue())
        return &timeline->timeMarkers;

    return nullptr;
}

//==============================================================================
void CueTransport::updateTimeBase()
{
    // An enabled time base was set on this transport and is kept. Otherwise the value is copied
    // from the nearest provider above, then from the pipeline, then from the fixed fallback.
    if (timeBase.isEnabled())
        return;

    auto* value = timeBase.getTypedValue();

    if (value == nullptr)
        return;

    // Where the context's time base is looked for: the element above the owner, else the device or
    // the device configuration that holds the transport.
    auto* owner = getParent();
    zek::Object* from = owner != nullptr ? static_cast<zek::Object*> (zek::findAncestorOfType<Element> (*owner, -1)) : nullptr;

    if (from == nullptr)
        from = findSelfOrAncestorForTimeBase<Device> (owner);

    if (from == nullptr)
        from = findSelfOrAncestorForTimeBase<DeviceConfiguration> (owner);

    const zek::Rational* found = nullptr;

    if (from != nullptr)
    {
        // The level below `from` on the way down to this transport: what a provider is asked about.
        zek::Object* level = this;

        // Climbs from this transport to the direct child of `from`. If `from` is not among its
        // ancestors, level ends as null and the search below does not run.
        while (level != nullptr && level->getParent() != from)
            level = level->getParent();

        // Walks upwards until a provider returns a Rational; one that returns null or another type
        // does not stop the search. Level moves up just behind candidate, so each provider is
        // asked about its own child on the path to this transport.
        for (auto* candidate = from; candidate != nullptr && level != nullptr && found == nullptr;
             level = candidate, candidate = candidate->getParent())
        {
            if (auto* provider = dynamic_cast<zek::TimeBaseProvider*> (candidate))
                found = dynamic_cast<const zek::Rational*> (provider->getTimeBase (*level));

            // The root of a default instance is still asked itself, but nothing above it is.
            if (candidate->isDefaultInstanceRoot())
                break;
        }
    }

    // Reached when no ancestor gave a time base, including after the stop at a default instance
    // root.
    if (found == nullptr)
        if (auto* pipeline = findPipeline (*this))
            found = &pipeline->parameters.timeBase;

    // With neither a provider nor a pipeline, p is 50 and q is 1.
    const auto p = found != nullptr ? found->p.getValue() : 50;
    const auto q = found != nullptr ? found->q.getValue() : 1;

    value->p.setValue (p);
    value->q.setValue (q);
}

zek::Object* CueTransport::getTimeBase (zek::Object&)
{
    // Refreshed on each request, so the caller gets the time base that holds now; the object
    // passed in is not looked at.
    updateTimeBase();
    return timeBase.getValue();
}

//==============================================================================
bool CueTransport::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The cast is there for declareDependency, which takes objects that are not const; nothing is
    // edited through it.
    auto& self = const_cast<CueTransport&> (*this);
    bool editable = true;

    if (&variable == &finalize)
    {
        declarator.declareDependency (self.length);

        // An unbounded length offers no end to jump to, unless the cue has an enabled out point
        // that is itself bounded. The dependency is declared before the test, so that a later
        // change of the out point counts too.
        if (length.getValue() == unbounded)
        {
            auto* parameters = getPlayParameters();

            if (parameters != nullptr)
                declarator.declareDependency (parameters->out);

            editable = parameters != nullptr && parameters->out.isEnabled() && parameters->getOut() < unbounded;
        }
    }
    else if (&variable == &length)
    {
        auto* owner = getParent();

        // A clock device leaves the length open to editing, a cue decides for itself, and under
        // another owner it is fixed.
        if (dynamic_cast<ClockDevice*> (owner) != nullptr)
            editable = true;
        else if (auto* cue = dynamic_cast<Cue*> (owner))
            editable = cue->isLengthEditable (declarator);
        else
            editable = false;
    }
    else if (&variable == &previous || &variable == &next)
    {
        // Without a timeline cue, editable stays true and the base alone decides. With one, a
        // marker must lie in the wanted direction; the search does not wrap and counts inactive
        // markers.
        if (auto* timeline = getTimelineCue())
        {
            declarator.declareDependency (self.position);
            declarator.declareDependency (timeline->timeMarkers);
            editable = timeline->timeMarkers.findNextMarker (position.getValue(), MarkerWrap::no,
                                                             &variable == &next ? MarkerDirection::forward : MarkerDirection::backward,
                                                             InactiveMarkers::included) != nullptr;
        }
    }
    else if (&variable == &timeBase)
    {
        // Closed to editing unless this transport's declaration carries the attribute set to true.
        auto* cls = self.getClass();
        editable = cls != nullptr && cls->getBooleanAttribute (getDeclaration(), "timeBaseEditable", false);
    }

    // The rules above can only narrow the base's answer; when they refuse, the base is not asked.
    return editable && AnimationTransport::isVariableEditable (variable, declarator);
}

bool CueTransport::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &play || &variable == &pause || &variable == &playing)
    {
        auto* owner = getParent();

        // The three play controls are shown only directly under a cue or a clock device, and there
        // the base still has its say.
        if (dynamic_cast<Cue*> (owner) == nullptr && dynamic_cast<ClockDevice*> (owner) == nullptr)
            return false;
    }

    return AnimationTransport::isVariableVisible (variable, declarator);
}

//==============================================================================
CueTransportSeekMessage::CueTransportSeekMessage()
{
    transport.setParent (this);
    position.setParent (this);
}

CueTransportSeekMessage::CueTransportSeekMessage (CueTransport* target, double x)
    : CueTransportSeekMessage()
{
    // The default constructor has already run by delegation, so both variables have their parent
    // before they are filled.
    transport.set (target, false);
    // Seconds turn negatives into 0: an infinity below 0 would become a seek to the start.
    position.setValue (std::isfinite (x) ? x : std::numeric_limits<double>::quiet_NaN(), zek::Notify::no);
}

CueTransportSeekMessage::~CueTransportSeekMessage() = default;

bool CueTransportSeekMessage::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // A peer's position that is not finite is kept as NaN, so that execute drops it; Seconds alone
    // would turn a negative infinity into a seek to the start.
    if (name == "position" && importer.getStateType() == zek::State::Type::real
        && ! std::isfinite (importer.getCurrentState()->getReal()))
    {
        position.setValue (std::numeric_limits<double>::quiet_NaN(), zek::Notify::no);
        return true;
    }

    // Finite positions, and states that are not reals, are read in the ordinary way.
    return zek::Message::loadVariable (importer, name);
}

void CueTransportSeekMessage::execute (zek::ExecutionContext&)
{
    // The message comes from a peer: a position that is not finite is no place to go, and one past
    // the end is clamped by the transport's own reactions to the edit.
    const auto x = position.getValue();

    if (! std::isfinite (x))
        return;

    // The target is held weakly: if it no longer exists, the message has no effect. The edit is
    // deliberately not silent, since the transport's reactions do the clamping and set the state.
    if (auto* target = transport.get())
        target->position.setValue (x);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CueTransport)
PALVO_DEFINE_STATIC_CLASS (CueTransportSeekMessage)

CueTransportClass::CueTransportClass()
    : CppClassOf ({ "AnimationTransport", false, { { "friendlyName", "\"Cue Transport\"" } },
                    { ZEK_VARIABLE (CueTransport, position, "Seconds", false),
                      ZEK_VARIABLE (CueTransport, length, "Seconds", false),
                      ZEK_VARIABLE (CueTransport, remainingTime, "Seconds", true),
                      ZEK_VARIABLE (CueTransport, timeBase, "Option(VideoTimeBase)", false) } })
{
}

// The name "position" declared here is also compared literally in loadVariable, so the two must
// stay the same.
CueTransportSeekMessageClass::CueTransportSeekMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (CueTransportSeekMessage, transport, "WeakPointer(CueTransport)", false),
                      ZEK_VARIABLE (CueTransportSeekMessage, position, "Seconds", false) } })
{
}

} // namespace palvo
