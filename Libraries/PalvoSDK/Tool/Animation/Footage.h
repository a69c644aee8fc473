#pragma once

#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <set>

namespace palvo
{

class ElementAutomationTarget;

//==============================================================================
/**
    A fade: how an intensity rises over `length` seconds, through the optional `shape` (linear
    when it holds none). A plain value; compute is pure and may be called on any thread that may
    read the object.
*/
class OpacityEaseParameters : public zek::Object
{
public:
    OpacityEaseParameters();
    ~OpacityEaseParameters() override;

    zek::Seconds length;
    zek::OwnedPointer<FunctionShape> shape;

    /** The ease x seconds into the fade: 0 before it (x < 0), 1 from its end on (x >= length, so
        every x >= 0 for a fade of length 0), else the shape's value of x / length, or x / length
        itself without a shape. Within [0, 1] whenever the shape stays there. */
    double compute (double x) const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    When a footage loads, activates, deactivates and unloads its target: `preload` seconds before
    its start it loads it, at its start it activates it (`activate`), at its end it deactivates it
    (`deactivate`), and `unload` seconds after its end it unloads it. Nothing is driven while
    `automateActivation` is off. Used on the rendering service's thread.
*/
class FootageActivation : public zek::Object
{
public:
    FootageActivation();
    ~FootageActivation() override;

    zek::Boolean automateActivation;
    zek::Option<zek::Seconds> preload;
    zek::Option<zek::Seconds> unload;
    zek::Boolean activate;
    zek::Boolean deactivate;

    /** Every variable but `automateActivation` is editable only while it is on. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** Writes the element's loading request and its activation state for the play state (an
        AnimationState value) and the local time t (seconds since the footage's start, not
        clamped). The element is the parent of loadingState; without an element nothing is loaded
        or unloaded. Writes to activationState signal a change only when the value differs. */
    void apply (int state, double t, double length, zek::ActivationState& loadingState, zek::ActivationState& activationState);

    /** The preload (unload) lead time: the option's value while `automateActivation` is on and the
        option is enabled, else 0. */
    double getPreloadTime() const;
    double getUnloadTime() const;

    /** The activation parts of a cut in two: this one no longer unloads, the tail no longer
        preloads, and the tail activates only when this one deactivates at the cut. */
    void splitAt (FootageActivation& tail);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    How bright a footage makes its target: `maximum` inside the footage and `minimum` outside it,
    with optional fades in and out (overlapping fades take the smaller value). Nothing is driven
    while `automateIntensity` is off. A stored "level" (older documents) is read into `maximum`.
*/
class FootageIntensity : public zek::Object
{
public:
    FootageIntensity();
    ~FootageIntensity() override;

    zek::Boolean automateIntensity;
    zek::Option<OpacityEaseParameters> fadeIn;
    zek::Option<OpacityEaseParameters> fadeOut;
    zek::Percentage minimum;
    zek::Percentage maximum;

    /** "level" finds `maximum`; other names as the object model. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** Every variable but `automateIntensity` is editable only while it is on. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The intensity at local time t of a footage of the given length (not clamped to [0, 1]). */
    double compute (double t, double length) const;
    /** Adds the times at which the intensity changes course: 0, the end of the fade-in, the start
        of the fade-out (each when it lies inside the footage) and length. */
    void collectKeyTimes (double length, std::set<double>& times) const;
    /** The intensity parts of a cut in two: this one no longer fades out, the tail no longer fades in. */
    void splitAt (FootageIntensity& tail);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Where a footage puts its target's cue transport: the cue play parameters' span, speed, play
    mode, looping and offset, mapped through the optional `shape` (linear when it holds none).
    `targetTransport` (read-only) is the transport driven; the owner sets it every frame from its
    target, and `targetLength` follows that transport's length. A stored "shift" (older
    documents) is read into `offset`.

    As a zek::TimeBaseProvider it gives the footage's times the frame rate of the target
    transport. The computations are const and pure; the rest runs on the thread that owns the tree.
*/
class FootagePosition : public CuePlayParameters,
                        public zek::TimeBaseProvider
{
public:
    FootagePosition();
    ~FootagePosition() override;

    zek::OwnedPointer<FunctionShape> shape;
    zek::WeakPointer<CueTransport> targetTransport;

    //==============================================================================
    /** "shift" finds `offset`; other names as the play parameters. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** A new `targetTransport` is observed for its length (updateTargetLength); then the play
        parameters' own handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The play parameters' rule; then every variable but `automateTransport` only while it is on. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `launchMode` and `targetTransport` never; `automateTransport` always; the rest as the play
        parameters. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A change of the observed transport's length updates `targetLength`; then the base's. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;
    /** The observed length is going away: it is forgotten; then the base's. */
    void objectDeleted (zek::Object& object) override;
    /** The value of the target transport's `timeBase` option; null without a target transport. */
    zek::Object* getTimeBase (zek::Object& object) override;

    //==============================================================================
    /** The target transport's position at local time t (within [0, length]) of a footage of the
        given length, in seconds. */
    double computeTransportPosition (double t, double length) const;
    /** The same position seen from inside play cycle `cycle` (the cycle that runs from cycle × D to
        (cycle + 1) × D, D the duration): a looping footage at the very end of that cycle answers the
        end of the pass, where computeTransportPosition would already answer the next cycle's start.
        t is clamped to [0, length] first; unbounded out points as computeTransportPosition. */
    double computeTransportPositionInCycle (double t, juce::uint32 cycle, double length) const;
    /** The fraction of the play range reached at local time t: `offset` before the start or when
        nothing plays (a duration of 0), else wrapped (looping) or stopped at 1. */
    double computeProgress (double t) const;
    /** The play mode's mapping of a progress x; 0 for an unknown mode. */
    static double applyPlayMode (int playMode, double x) noexcept;
    /** The signed speed at the progress of clamp (t, 0, length): +speed forward, -speed backward,
        the ping-pong modes by the half of the cycle. */
    double computeDirectedSpeed (double t, double length) const;
    /** The number of play cycles begun by time t: ceil (t / D) + 0.01, truncated; 1 when the
        duration D is 0 or not finite, so that no infinity is cast to an integer. */
    juce::uint32 getCycleCount (double t) const;

    /** `targetLength` := the length of the target transport, or 0 without one (notified). */
    void updateTargetLength();
    /** Whether the owner's length may be edited freely: automation off, no target or no target
        transport, looping, or a speed of 0. */
    bool isLengthFree() const;
    /** Declares what isLengthFree and the owner's length depend on: `looping`,
        `automateTransport`, `speed`, `targetLength` and the value of `out`. */
    void declareLengthDependencies (zek::VariableDependenciesDeclarator& declarator) const;

    /** The position parts of a cut at c0 of a footage of the given length: this one ends at the
        cut's transport position, the tail starts there (see Footage::splitAt). */
    void splitAt (double c0, double length, FootagePosition& tail);
    /** Adds the times at which the position changes course up to time t: 0, the ends of the play
        cycles (at most 1000 of them while looping), and t. */
    void collectKeyTimes (double t, std::set<double>& times) const;

    static zek::Class* getStaticClass() noexcept;

private:
    // The transport whose `length` is observed, held only while observed.
    zek::Object* observedLength = nullptr;
    void observeTargetLength();
};

//==============================================================================
/**
    What one span of time does to one target: where its cue transport stands (`position`), how
    bright it is (`intensity`) and when it is loaded and active (`activation`). A plain value: its
    owners (a footage cue, a block of an element track) give it the local time every frame, and
    apply recomputes everything from that time.

    Used on the rendering service's thread. Reports no errors: a target without a handle is simply
    not driven through it.
*/
class Footage : public zek::Object
{
public:
    Footage();
    ~Footage() override;

    FootagePosition position;
    FootageIntensity intensity;
    FootageActivation activation;

    //==============================================================================
    /** `position`, `intensity` and `activation` need the matching handle of the target (the
        nearest `target` automation target at or above the footage); without a target the object
        model's rule alone. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `intensity` only when the target has an intensity variable; `activation` unless the target
        element is a cue; `position` when the target has a transport or `automateTransport` is on. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The automation target named `target` on this footage or on its nearest ancestor that has
        one, or null. */
    ElementAutomationTarget* findAutomationTarget() const;

    //==============================================================================
    /** Writes the target at local time t of a footage of the given length: its loading and
        activation (unclamped t), then its intensity and its transport position (t clamped to
        [0, length]). state is an AnimationState value; lookAhead will drive the transport;
        frameNumber is the engine's. The transport is synchronized silently; notify also signals
        its change afterwards. None of these writes enters the undo history. */
    void apply (double t, double length, int state, CueTransportLookAhead* lookAhead,
                ElementAutomationTarget& target, juce::int64 frameNumber, zek::Notify notify);

    /** Cuts this footage at c0 of its length: tail gets the part after the cut; nothing happens for
        c0 >= length, and for c0 <= 0 tail is a whole copy. */
    void splitAt (double c0, double length, Footage& tail);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "OpacityEaseParameters": base "Object"; length (default 1.0), shape. */
class OpacityEaseParametersClass : public zek::CppClassOf<OpacityEaseParameters, OpacityEaseParametersClass>
{ public: OpacityEaseParametersClass(); };
/** The meta-class "FootageActivation": base "Object". */
class FootageActivationClass : public zek::CppClassOf<FootageActivation, FootageActivationClass>
{ public: FootageActivationClass(); };
/** The meta-class "FootageIntensity": base "Object". */
class FootageIntensityClass : public zek::CppClassOf<FootageIntensity, FootageIntensityClass>
{ public: FootageIntensityClass(); };
/** The meta-class "FootagePosition": base "CuePlayParameters"; shape, targetTransport (read-only). */
class FootagePositionClass : public zek::CppClassOf<FootagePosition, FootagePositionClass>
{ public: FootagePositionClass(); };
/** The meta-class "Footage": base "Object"; position, intensity, activation. */
class FootageClass : public zek::CppClassOf<Footage, FootageClass>
{ public: FootageClass(); };

} // namespace palvo
