#pragma once

#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Cue;
class CuePlayParameters;
class CuePlayState;
class CueTransport;
class TimelineCue;
class TimeMarkerVector;
class CueTransportClass;
class CueTransportSeekMessageClass;

//==============================================================================
/**
    The clock of a cue: a `position` and a `length` in seconds, the read-only `remainingTime`, an
    optional video `timeBase`, and the play state and triggers of every transport.

    It never advances itself: a player moves it once per frame (silently, as synchronize does), and
    the owning cue applies it to its content. The transport keeps itself consistent as it is edited:
    - a position edit from outside is clamped into [0, length]; in the user-interface service it is
      also sent to the service "rendering" as a CueTransportSeekMessage;
    - an edit onto the end finalizes (firing `finalize`); an edit that moves a ready transport away
      from its start, or any edit of a finalized one, pauses it without firing;
    - entering ready puts the position at the start, entering finalized at the end (start and end
      come from the owning cue's play parameters, else 0 and the length);
    - `previous` and `next` jump between the markers of an owning timeline cue
      (TimeMarkerVector::jumpToMarker); a user's edit of the position, and entering ready or
      finalized, clear the flags of its loop markers (TimeMarkerVector::resetLoopActions).

    As a zek::TimeBaseProvider it gives the Seconds values below it its time base, found above it
    when `timeBase` is disabled (updateTimeBase). Assigned to a zek::Real it gives its position.

    Used on the thread of the service that owns the tree; only the rendering service's copy is
    moved by players, rewinds and time-base updates. Reports no errors: missing collaborators
    degrade quietly (see each operation).
*/
class CueTransport : public AnimationTransport,
                     public zek::TimeBaseProvider
{
public:
    CueTransport();
    ~CueTransport() override;

    /** The current position; never negative. */
    zek::Seconds position;
    /** The length; unbounded (the largest finite double) is allowed. */
    zek::Seconds length;
    /** Read-only: length - position, never below 0; unbounded when the length is. */
    zek::Seconds remainingTime;
    /** The frame rate the Seconds values show; disabled: filled from the context by updateTimeBase. */
    zek::Option<VideoTimeBase> timeBase;

    /** Not a declared variable: the look-ahead that predicts this transport, set by its player and
        by synchronize (with notification). */
    zek::WeakPointer<CueTransportLookAhead> lookAhead;
    /** Not a declared variable: the number of the frame in which synchronize last ran, -1 before. */
    juce::int32 lastSyncFrame = -1;

    /** The largest finite double: an unbounded length. */
    static constexpr double unbounded = std::numeric_limits<double>::max();

    //==============================================================================
    /** True for a zek::Real target (or a subclass); otherwise as the object model. */
    bool isConvertibleTo (zek::Object& target) override;
    /** Older documents: a boolean "pause" that is true plays (false does nothing);
        "linkWithActivation", "rewindOnActivation", "backward" and "forward" are ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "looping" and "speed" find the play parameters' variables (null without parameters),
        "playParameters" the parameters themselves; other names as the base. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** The reactions to edits described in the class comment, then the base's. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A zek::Real target gets the position in seconds (after updateTimeBase), with notification. */
    bool assignTo (zek::Object& target) const override;
    /** The object model's attachment, then updateTimeBase in the rendering service. */
    void attachVariables() override;
    /** `finalize` needs a finite length or a finite enabled out point; `length` needs a clock-device
        owner or a cue owner whose length is editable; `previous` / `next` need a marker in that
        direction under a timeline cue; `timeBase` needs the attribute "timeBaseEditable". */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `play`, `pause` and `playing` only under a cue or a clock device. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    /** Outside a silent update a change of state first moves the position to the start (ready) or
        the end (finalized); then the base's setState. */
    void setState (int newState, bool notify) override;
    /** True when the owner is a timeline cue. */
    bool hasPreviousAndNext() const override;
    /** `state` and `position`. */
    bool isStateVariable (const zek::Object& object) const override;

    /** The play parameters of the owning cue, or null. */
    virtual CuePlayParameters* getPlayParameters() const;
    /** The play state of the owning cue, or null. */
    virtual CuePlayState* getPlayState() const;

    /** updateTimeBase, then the value of `timeBase`. */
    zek::Object* getTimeBase (zek::Object& object) override;

    //==============================================================================
    /** Sets the position to x clamped into [0, length] (silently); in the user-interface service
        also sends it to the service "rendering", when there is one, as a CueTransportSeekMessage. */
    void seek (double x);
    /** Takes state, position and look-ahead over from a driver in the given frame, silently; then an
        owning cue that is active applies the transport to its content at once. */
    void synchronize (int newState, double x, CueTransportLookAhead* newLookAhead, juce::int32 frameNumber);
    /** Ready: position := start; finalized: position := end; other states: nothing. Not recorded. */
    void rewindForState (int newState);
    /** Where playing starts and ends: the play parameters' (with the play state) when both exist,
        else 0 and `length`. */
    void getStartAndEnd (double& start, double& end) const;
    /** Fills a disabled `timeBase` from the element, device or device configuration above, else the
        pipeline's parameters, else 50/1 (the option stays disabled); an enabled one is kept. */
    void updateTimeBase();
    /** The speed the look-ahead predicts; 0 without one, or when onlyIfRunning and it is not running. */
    double getLookAheadSpeed (bool onlyIfRunning);
    /** 1 when finalized; 0 when ready or of length 0; else position / length within [0, 1]. */
    double getProgress() const;
    /** The `timeMarkers` of the owning timeline cue, or null. */
    TimeMarkerVector* getTimeMarkers() const;

    static zek::Class* getStaticClass() noexcept;

private:
    // What kind of owner the transport has, asked on every frame and edit: decided once per type of
    // owner met (an owner's type never changes, but a transport may move between owners).
    mutable zek::TypeCastCache<Cue> cueOwner;
    mutable zek::TypeCastCache<TimelineCue> timelineOwner;

    TimelineCue* getTimelineCue() const;
    Cue* getCue() const;
    void updateRemainingTime();
};

//==============================================================================
/**
    A user's seek of a cue transport, sent from the user-interface service to the service
    "rendering" (it travels as exported State). Executed on the receiving service's thread: when
    `transport` still resolves and `position` is finite, the transport's position is set to it with
    notification, and the transport's own reactions clamp it; otherwise nothing happens. The message
    may come from any peer: a position that is not finite (even a negative infinity, which Seconds
    would make 0) is dropped.
*/
class CueTransportSeekMessage : public zek::Message
{
public:
    CueTransportSeekMessage();
    CueTransportSeekMessage (CueTransport* transport, double position);
    ~CueTransportSeekMessage() override;

    zek::WeakPointer<CueTransport> transport;
    /** NaN when the position given or received was not finite. */
    zek::Seconds position;

    /** A `position` that is not finite (NaN, either infinity) loads as NaN. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void execute (zek::ExecutionContext& context) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "CueTransport": base "AnimationTransport", friendlyName "Cue Transport";
    position, length, remainingTime (read-only), timeBase ("Option(VideoTimeBase)"). */
class CueTransportClass : public zek::CppClassOf<CueTransport, CueTransportClass>
{ public: CueTransportClass(); };

/** The meta-class "CueTransportSeekMessage": base "Message"; transport, position. */
class CueTransportSeekMessageClass : public zek::CppClassOf<CueTransportSeekMessage, CueTransportSeekMessageClass>
{ public: CueTransportSeekMessageClass(); };

} // namespace palvo
