/*
 * Turns a cue's stored play settings into times: where playing starts, which way and how fast it
 * runs, and where it stands after a time step. Raw points and speed pass through getters that
 * filter non-finite values; getSpan gathers the results, and the static computePosition does the
 * arithmetic for the member forms as well. Edits arrive at variableChanged, which corrects the in
 * and out points through setPoint without reacting to its own corrections. No position or phase is
 * stored here: the caller keeps both and flips the phase after a bounce.
 */
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>

namespace palvo
{

CuePlayParameters::CuePlayParameters()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &automateTransport, &in, &out, &targetLength, &speed, &playMode, &looping, &offset })
        variable->setParent (this);

    // When the lookup finds no such class, both options stay as they were constructed.
    if (auto* optionClass = zek::findClass ("Option(Seconds)"))
    {
        in.setClass (optionClass);
        out.setClass (optionClass);
    }

    speed.setValue (SpeedFactor::normalSpeed, zek::Notify::no);
    automateTransport.setValue (true, zek::Notify::no);
}

CuePlayParameters::~CuePlayParameters() = default;

//==============================================================================
zek::Real* CuePlayParameters::findOptionValue (const zek::ObjectOption& option, zek::Real*& cache) noexcept
{
    // Only a successful lookup is kept: while the option holds no Real, the cache stays null and
    // the next call tries again.
    if (cache == nullptr)
        cache = dynamic_cast<zek::Real*> (option.getValue());

    return cache;
}

double CuePlayParameters::getIn() const noexcept
{
    auto* value = findOptionValue (in, inValue);
    const auto v = value != nullptr ? value->getValue() : 0.0;
    return std::isfinite (v) ? v : 0.0;
}

double CuePlayParameters::getOut() const noexcept
{
    auto* value = findOptionValue (out, outValue);
    const auto v = value != nullptr ? value->getValue() : 0.0;

    if (std::isfinite (v))
        return v;

    // NaN and positive infinity both fail the comparison and read as unbounded; negative infinity
    // reads as 0, so the played span does not become endless through it.
    return v < 0 ? 0.0 : unbounded;
}

double CuePlayParameters::getSpeed() const noexcept
{
    const auto s = speed.getValue();
    return std::isfinite (s) ? s : 0.0;
}

bool CuePlayParameters::isPingPong() const noexcept
{
    const auto mode = playMode.getValue();
    return mode == CuePlayMode::pingPong || mode == CuePlayMode::reversePingPong;
}

double CuePlayParameters::getSignedSpeed (const CuePlayState& playState) const noexcept
{
    const auto s = getSpeed();
    const auto secondPhase = playState.isInSecondPhase();

    // The phase turns the sign only in the ping-pong modes: at speed 2, "reversePingPong" gives -2
    // in the first phase and 2 in the second. A mode value outside the four gives 0, which holds
    // the position still.
    switch (playMode.getValue())
    {
        case CuePlayMode::forward:          return s;
        case CuePlayMode::backward:         return -s;
        case CuePlayMode::pingPong:         return secondPhase ? -s : s;
        case CuePlayMode::reversePingPong:  return secondPhase ? s : -s;
        default:                            return 0.0;
    }
}

double CuePlayParameters::getDuration() const noexcept
{
    const auto s = getSpeed();
    const auto inPoint = getIn();
    const auto outPoint = getOut();

    // Tested before the unbounded case, so that a zero speed never reaches the division and wins
    // over an unbounded out point.
    if (s == 0.0 || inPoint == outPoint)
        return 0.0;

    if (outPoint == unbounded)
        return unbounded;

    // In 2, out 10 and speed 2 make a pass of 4 seconds, or 8 in a ping-pong mode.
    const auto pass = (outPoint - inPoint) / s;
    return isPingPong() ? 2.0 * pass : pass;
}

void CuePlayParameters::getStartAndEnd (const CuePlayState& playState, double& start, double& end) const noexcept
{
    double f = 0.0;

    if (looping.getValue())
    {
        const auto o = offset.getValue();
        f = std::isfinite (o) ? o : 0.0;

        // Folded, so that an offset of 0.5 starts a ping-pong at the far end.
        if (isPingPong())
            f = 2.0 * juce::jmin (1.0 - f, f);
    }

    const auto inPoint = getIn();
    const auto outPoint = getOut();

    // The phase counts too, so a ping-pong in its second phase has start and end swapped. With in
    // 2, out 10, looping and an offset of 0.25, "forward" starts at 2 + 8 * 0.25 = 4 and
    // "backward" at 8, while "pingPong" folds the offset to 0.5 and starts at 6.
    if (getSignedSpeed (playState) < 0.0)
    {
        start = outPoint + (inPoint - outPoint) * f;
        end = inPoint;
    }
    else
    {
        start = inPoint + (outPoint - inPoint) * f;
        end = outPoint;
    }
}

CuePlayParameters::Span CuePlayParameters::getSpan (const CuePlayState& playState) const noexcept
{
    Span span;
    span.in = getIn();
    span.out = getOut();
    span.signedSpeed = getSignedSpeed (playState);
    span.pingPong = isPingPong();
    span.looping = looping.getValue();
    span.secondPhase = playState.isInSecondPhase();
    return span;
}

double CuePlayParameters::computePosition (double position, const CuePlayState& playState, double timeStep,
                                           bool& ended, bool& bounced) const noexcept
{
    return computePosition (getSpan (playState), position, timeStep, ended, bounced);
}

double CuePlayParameters::computeClampedPosition (double position, const CuePlayState& playState, double timeStep,
                                                  bool& ended, bool& bounced) const noexcept
{
    // A step longer than the span can be reflected past the opposite end: with in 2, out 10,
    // position 9 and a step of 20, the reflection gives 20 - 29 = -9, which is clamped to 2.
    return clamp (getIn(), getOut(), computePosition (position, playState, timeStep, ended, bounced));
}

// Adds the signed step to the clamped position and then treats an overrun of either end by mode.
// Both flags are reset first, so the caller need not clear them. When a ping-pong that does not
// loop overruns in its second phase, ended and bounced are both set.
double CuePlayParameters::computePosition (const Span& span, double position, double timeStep, bool& ended, bool& bounced) noexcept
{
    ended = false;
    bounced = false;

    const auto pingPong = span.pingPong;
    const auto inPoint = span.in;
    const auto outPoint = span.out;
    // With an unbounded out point, looping backward re-enters from this bound and not from the
    // largest double: with in 0, a step of -5 from the in point leads to 86395.
    const auto m = juce::jmin (wrapBound, outPoint);

    // A NaN position restarts at the in point, a NaN step moves nothing; a step too large for a
    // double stops at the largest one instead of wrapping into NaN.
    if (std::isnan (position))
        position = inPoint;

    const auto step = span.signedSpeed * timeStep;
    auto r = clamp (inPoint, outPoint, position) + (std::isnan (step) ? 0.0 : step);

    if (std::isinf (r))
        r = std::copysign (unbounded, r);

    // Landing exactly on the out point is no overrun: the position is returned as it is, and play
    // ends, wraps or bounces only with the next step beyond it.
    if (r > outPoint)
    {
        bounced = pingPong;

        if (pingPong)
        {
            // With in 2, out 10, position 9.5 and a step of 1, r is 10.5 and is reflected to 9.5.
            if (span.looping || ! span.secondPhase)
                return 2.0 * m - r;

            ended = true;
            return m;
        }

        // The same overrun of 0.5 wraps to 2.5, and fmod takes out whole passes when the step is
        // longer than the span. An empty span is caught first, because fmod by zero would give
        // NaN.
        if (span.looping)
            return outPoint > inPoint ? std::fmod (r - outPoint, outPoint - inPoint) + inPoint : inPoint;

        ended = true;
        return m;
    }

    // The mirror image at the in point: with in 2 and out 10, an r of 1.5 bounces to 2.5, wraps to
    // 9.5, or stops at 2.
    if (r < inPoint)
    {
        bounced = pingPong;

        if (pingPong)
        {
            if (span.looping || ! span.secondPhase)
                return 2.0 * inPoint - r;

            ended = true;
            return inPoint;
        }

        if (span.looping)
            return outPoint > inPoint ? m - std::fmod (inPoint - r, m - inPoint) : m;

        ended = true;
        return inPoint;
    }

    return r;
}

double CuePlayParameters::computeClampedPosition (const Span& span, double position, double timeStep, bool& ended, bool& bounced) noexcept
{
    return clamp (span.in, span.out, computePosition (span, position, timeStep, ended, bounced));
}

//==============================================================================
void CuePlayParameters::setOptionValue (zek::ObjectOption& option, double value)
{
    // An option whose value object is not a Real is left unchanged.
    if (auto* number = dynamic_cast<zek::Real*> (option.getValue()))
        number->setValueFromDouble (value);
}

void CuePlayParameters::setPoint (zek::ObjectOption& option, double value)
{
    // A correction of the parameters' own: their reactions stay silent, and it is no user edit.
    const zek::ScopedLoadingState silent (*this);
    const zek::VolatileTransactionScope notRecorded (option);
    setOptionValue (option, value);
}

void CuePlayParameters::syncOutToTargetLength()
{
    // An enabled out point other than 0 is a chosen one and is kept; the stored value is compared
    // here, not the filtered result of getOut.
    auto* value = findOptionValue (out, outValue);

    if (out.isEnabled() && value != nullptr && value->getValue() != 0.0)
        return;

    setPoint (out, targetLength.getValue());
}

// Tells an edit of a point's value from a switch of its enabled flag by changedObject. The
// corrections made through setPoint are silent, so they do not start another round of corrections
// here. The base is called in every case, after the points have been put right.
void CuePlayParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    const auto length = targetLength.getValue();

    if (! isInSilentUpdate())
    {
        if (&variable == &in && &changedObject == in.getValue())
        {
            // The length limit comes before the comparison with the other point: with length 10
            // and out 8, an in point edited to 12 goes to 10 and then to 8. The point being edited
            // is the one that yields, so the other keeps its value.
            if (length != 0.0 && getIn() > length)
                setPoint (in, length);

            if (getIn() > getOut())
                setPoint (in, getOut());
        }
        else if (&variable == &out && &changedObject == out.getValue())
        {
            if (length != 0.0 && getOut() > length)
                setPoint (out, length);

            if (getIn() > getOut())
                setPoint (out, getIn());
        }
        else if (&variable == &in && &changedObject == &in.enabled && ! in.isEnabled())
        {
            setPoint (in, 0.0);
        }
    }

    // Outside the silent check on purpose of the condition: a target length that arrives during a
    // silent update must still reach a disabled or zero out point. A length of 0 is not copied.
    const auto outSwitchedOff = &variable == &out && &changedObject == &out.enabled && ! out.isEnabled();

    if ((&variable == &targetLength || outSwitchedOff) && length != 0.0 && isRunningInRenderingService())
        syncOutToTargetLength();

    AnimationPlayParameters::variableChanged (variable, changedObject);
}

bool CuePlayParameters::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "resetAtPreload")
    {
        bool resetAtPreload = false;

        // A failed read leaves resetEvent untouched and is reported to the caller.
        if (! importer.readBoolean (resetAtPreload))
            return false;

        resetEvent.setValue (resetAtPreload ? ResetEvent::atPreload : ResetEvent::none);
        return true;
    }

    return AnimationPlayParameters::loadVariable (importer, name);
}

bool CuePlayParameters::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    auto* cue = dynamic_cast<const Cue*> (getParent());

    // Without a cue as parent, looping and speed fall through to the base rule at the end.
    if (&variable == &looping && cue != nullptr)
        return AnimationPlayParameters::isVariableEditable (variable, declarator) && cue->hasFiniteLength (declarator);

    // A cue inside a composite cue plays at the speed of the composite.
    if (&variable == &speed && cue != nullptr)
        return zek::findAncestorOfType<CompositeCue> (*cue, -1) == nullptr;

    if (&variable == &offset)
    {
        // Declared before the test, so the dependency on looping is recorded even when the base
        // already refuses the edit.
        declarator.declareDependency (const_cast<zek::Boolean&> (looping));
        return AnimationPlayParameters::isVariableEditable (variable, declarator) && looping.getValue();
    }

    return AnimationPlayParameters::isVariableEditable (variable, declarator);
}

bool CuePlayParameters::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &automateTransport)
        return false;

    return AnimationPlayParameters::isVariableVisible (variable, declarator);
}

// The "true" default of automateTransport below repeats what the constructor sets; change the two
// together.
PALVO_DEFINE_STATIC_CLASS (CuePlayParameters)

CuePlayParametersClass::CuePlayParametersClass()
    : CppClassOf ({ "AnimationPlayParameters", false, {},
                    { ZEK_VARIABLE (CuePlayParameters, automateTransport, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (CuePlayParameters, in, "Option(Seconds)", false),
                      ZEK_VARIABLE (CuePlayParameters, out, "Option(Seconds)", false),
                      ZEK_VARIABLE (CuePlayParameters, targetLength, "Seconds", true),
                      ZEK_VARIABLE (CuePlayParameters, speed, "SpeedFactor", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (CuePlayParameters, playMode, "CuePlayMode", false),
                      ZEK_VARIABLE (CuePlayParameters, looping, "Boolean", false),
                      ZEK_VARIABLE (CuePlayParameters, offset, "Percentage", false) } })
{
}

} // namespace palvo
