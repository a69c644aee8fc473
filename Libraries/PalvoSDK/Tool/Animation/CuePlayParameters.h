#pragma once

#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayMode.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Type/SpeedFactor.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOption.h"

#include <limits>

namespace palvo
{

//==============================================================================
/**
    How a cue's time runs: the played span between the points `in` and `out` (options: a disabled
    `in` holds 0, a disabled or zero `out` the `targetLength` of the transport served), the `speed`,
    the `playMode`, `looping` and the start `offset` (a fraction of the span, used only while
    looping). The time arithmetic below is what every cue player and look-ahead uses; all times are
    seconds, the largest double standing for an unbounded out point or length.

    Values read from a document are outside input: a speed that is not finite counts as 0, an in
    point that is not finite as 0, an out point that is NaN or infinite as unbounded, and a position
    that is NaN as the in point, so that no NaN reaches a transport.

    The in and out points are kept consistent as they change (variableChanged); those corrections
    stay out of the undo history. Used on the thread that owns the tree; the arithmetic is const and
    takes no lock.
*/
class CuePlayParameters : public AnimationPlayParameters
{
public:
    CuePlayParameters();
    ~CuePlayParameters() override;

    /** Hidden: footage positions show it and decide by it whether they drive a transport. */
    zek::Boolean automateTransport;
    zek::ObjectOption in;
    zek::ObjectOption out;
    /** Read-only: the length of the transport served, copied from it. */
    zek::Seconds targetLength;

private:
    // The options' value objects, found once: an option never replaces its value object. Kept right
    // after the target length, whose value (the last field of its object) a player reads every
    // frame before the points: they usually share its line.
    mutable zek::Real* inValue = nullptr;
    mutable zek::Real* outValue = nullptr;

public:
    SpeedFactor speed;
    CuePlayMode playMode;
    zek::Boolean looping;
    zek::Percentage offset;

    /** The largest double: an unbounded out point or length. */
    static constexpr double unbounded = std::numeric_limits<double>::max();
    /** Wrapping or reflecting beyond an unbounded end uses this bound: one day, in seconds. */
    static constexpr double wrapBound = 86400.0;

    //==============================================================================
    /** A stored "resetAtPreload" (older documents) sets `resetEvent`: "atPreload" when true, "none"
        when false; every other name as the base. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Keeps in <= out, and both within a non-zero target length; see the class comment. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `looping` needs a cue owner of finite length, `speed` a cue owner outside composite cues,
        `offset` needs `looping`; the rest as the object model. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `automateTransport` is never visible. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override          { return true; }

    //==============================================================================
    /** `playMode` is "pingPong" or "reversePingPong". */
    bool isPingPong() const noexcept;
    /** The signed speed of the current phase: +speed or -speed by play mode and phase. */
    double getSignedSpeed (const CuePlayState& playState) const noexcept;
    /** One full pass: (out - in) / speed, doubled in the ping-pong modes; 0 for a zero speed or an
        empty span, unbounded for an unbounded out point. */
    double getDuration() const noexcept;
    /** Where playing starts and ends in the current direction (a zero speed counts as forward); the
        start is moved by the offset only while looping. */
    void getStartAndEnd (const CuePlayState& playState, double& start, double& end) const noexcept;
    /** The position reached from position after timeStep seconds, wrapped (one-way, looping),
        reflected (ping-pong) or stopped at an end. bounced: a ping-pong mode overran an end (the
        caller flips the phase); ended: play is over. */
    double computePosition (double position, const CuePlayState& playState, double timeStep,
                            bool& ended, bool& bounced) const noexcept;
    /** computePosition clamped into [in, out]. */
    double computeClampedPosition (double position, const CuePlayState& playState, double timeStep,
                                   bool& ended, bool& bounced) const noexcept;

    /** What the position arithmetic reads of the parameters and a play state, read once (getSpan),
        so that a player computing more than one position in a frame reads them once. A span is a
        copy: it does not follow later edits. */
    struct Span
    {
        double in = 0.0, out = 0.0, signedSpeed = 0.0;
        bool pingPong = false, looping = false, secondPhase = false;
    };

    /** The span as the arithmetic reads it now (getIn, getOut, getSignedSpeed...). */
    Span getSpan (const CuePlayState& playState) const noexcept;
    /** computePosition and computeClampedPosition on a span read before: the same results as the
        member forms give while the parameters and the play state stay as they were read. */
    static double computePosition (const Span& span, double position, double timeStep, bool& ended, bool& bounced) noexcept;
    static double computeClampedPosition (const Span& span, double position, double timeStep, bool& ended, bool& bounced) noexcept;
    /** Gives a disabled or zero `out` the value of `targetLength` (not recorded as an edit). */
    void syncOutToTargetLength();

    /** The in and out points as the arithmetic reads them (not finite: see the class comment). */
    double getIn() const noexcept;
    double getOut() const noexcept;
    /** The speed as the arithmetic reads it: 0 when not finite. */
    double getSpeed() const noexcept;

    /** clamp (lo, hi, v): lo when v < lo, else the smaller of hi and v. */
    static double clamp (double lo, double hi, double v) noexcept   { return v < lo ? lo : (hi < v ? hi : v); }

    static zek::Class* getStaticClass() noexcept;

private:
    static zek::Real* findOptionValue (const zek::ObjectOption& option, zek::Real*& cache) noexcept;
    static void setOptionValue (zek::ObjectOption& option, double value);
    void setPoint (zek::ObjectOption& option, double value);
};

/** The meta-class "CuePlayParameters": base "AnimationPlayParameters". */
class CuePlayParametersClass : public zek::CppClassOf<CuePlayParameters, CuePlayParametersClass>
{ public: CuePlayParametersClass(); };

} // namespace palvo
