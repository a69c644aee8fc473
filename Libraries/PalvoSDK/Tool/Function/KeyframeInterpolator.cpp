/*
 * Computes the value between two neighbouring keys of a keyframe function and writes it into an
 * output object supplied by the caller. The interpolator called is the opening side of the
 * segment; the closing side arrives as other, and its kind decides whether the two are combined.
 * Numeric values go through interpolate, which descends into lists of points and then hands plain
 * components to interpolateNumbers, where straight, Bezier, eased or Catmull-Rom arithmetic runs
 * component by component. Ease sides keep a reference-counted shape between calls and switch it
 * before each computation. Bezier sides can derive their slope from neighbouring keys. The classes
 * at the end describe the interpolators to the object system.
 */
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/State.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace palvo
{

namespace
{
    //==============================================================================
    // Numeric components. Reading a component does not change the value: the object model hands
    // components out through a non-const accessor only.

    /** The number an object is, or null. The components of one key class are of the same few types
        call after call: the last type found to be a number is recognised by its type alone, which
        spares the dynamic cast that would otherwise dominate a segment of plain numbers. */
    zek::Number* asNumber (zek::Object* object)
    {
        if (object == nullptr)
            return nullptr;

        // Kept per thread, so the shortcut needs no lock. The pointer stays usable because
        // type_info objects live until the program ends.
        thread_local const std::type_info* lastNumberType = nullptr;
        const auto& type = typeid (*object);

        if (lastNumberType != nullptr && type == *lastNumberType)
            return static_cast<zek::Number*> (object);

        auto* number = dynamic_cast<zek::Number*> (object);

        // The type is remembered only when the plain static cast yields the same address as the
        // dynamic one, since the shortcut above returns the static cast without any further check.
        if (number != nullptr && number == static_cast<zek::Number*> (object))
            lastNumberType = &type;

        return number;
    }

    zek::Number* numberAt (const zek::Object& value, int index)
    {
        return asNumber (const_cast<zek::Object&> (value).getComponent (index));
    }

    // A component that is not a number reads as 0, so the formulas below need no special case for
    // it.
    double componentOf (const zek::Object& value, int index)
    {
        auto* number = numberAt (value, index);
        return number != nullptr ? number->getValueAsDouble() : 0.0;
    }

    // A component that is not a number is left as it was; nothing is reported to the caller.
    void setComponent (zek::Object& value, int index, double newValue)
    {
        if (auto* number = numberAt (value, index))
            number->setValueFromDouble (newValue);
    }

    /** The components value0, value1 and the output have in common. */
    int commonComponents (const zek::Object& value0, const zek::Object& value1, const zek::Object& output)
    {
        // The smallest count bounds the loops, so output components beyond it keep their old
        // values. With 3, 2 and 4 components, only the first two are written.
        return std::min ({ value0.getNumComponents(), value1.getNumComponents(), output.getNumComponents() });
    }

    /** output_i = (value1_i - value0_i) * u + value0_i. */
    void straightLine (const zek::Object& value0, const zek::Object& value1, double u, zek::Object& output)
    {
        // u is not clamped here: from 10 to 20, u = 0.25 gives 12.5 and u = 1.1 gives 21.
        const int count = commonComponents (value0, value1, output);

        for (int i = 0; i < count; ++i)
        {
            const double g = componentOf (value0, i);
            setComponent (output, i, (componentOf (value1, i) - g) * u + g);
        }
    }

    const zek::ObjectOwnedVector* asOwnedVector (const zek::Object* value)
    {
        return dynamic_cast<const zek::ObjectOwnedVector*> (value);
    }

    //==============================================================================
    // Bezier: a time curve through 0, a, 1 - b, 1 solved for t, and one value curve per component.

    struct BezierWeights
    {
        // Weights of the first key value, its control point, the second key's control point and
        // the second key value, in that order. They are the terms of (c + s) cubed with c = 1 - s,
        // so they add up to 1 and equal points reproduce their common value.
        double w0, w1, w2, w3;
    };

    double timeProportionOf (const BezierKeyframeInterpolator* side)
    {
        // The side without a Bezier interpolator is a straight tangent: one third exactly, not the
        // declared default of the variable.
        return side != nullptr ? side->timeProportion.getValue() : 1.0 / 3.0;
    }

    // Finds the curve parameter s at which the time curve reaches t, then returns the weights at
    // that s. It expects t in 0..1, and the search relies on x rising from 0 to 1, which holds
    // when both time proportions lie in 0..1.
    BezierWeights bezierWeights (const BezierKeyframeInterpolator* opening, const BezierKeyframeInterpolator* closing, double t)
    {
        const double a = timeProportionOf (opening);
        const double b = timeProportionOf (closing);

        // Coefficients of the time curve multiplied out into powers of s. With a = b = 1/3 they
        // come to 1, 0 and 0, so x(s) = s and time runs evenly; at t = 0.5 the weights are then
        // 1/8, 3/8, 3/8, 1/8.
        const double a1 = 3.0 * a;
        const double a2 = 3.0 * (1.0 - b) - 6.0 * a;
        const double a3 = 3.0 * a - 3.0 * (1.0 - b) + 1.0;
        const auto x = [&] (double s) { return ((a3 * s + a2) * s + a1) * s; };

        // False position on the bracket [0, 1], at most 20 steps; each step lands within the inner
        // 80% of the bracket so that a flat end cannot stall it.
        double sLow = 0.0, sHigh = 1.0, yLow = 0.0, yHigh = 1.0;
        double s = 0.0;
        bool found = false;

        for (int iteration = 0; sLow <= sHigh - 0.001 && iteration < 20; ++iteration)
        {
            // For t in 0..1, yLow never exceeds t and yHigh stays above yLow, so the division has
            // a non-zero divisor. Both y values must move together with their s values below, or
            // the next estimate would be taken from the wrong points.
            const double f = std::clamp ((t - yLow) / (yHigh - yLow), 0.1, 0.9);
            s = f * (sHigh - sLow) + sLow;
            const double v = x (s);

            if (std::abs (v - t) < 1e-9)
            {
                found = true;
                break;
            }

            if (v <= t)
            {
                sLow = s;
                yLow = v;
            }
            else
            {
                sHigh = s;
                yHigh = v;
            }
        }

        // The loop can end on a narrow bracket or on the step limit. In the slowest case each step
        // removes only a tenth, leaving about 12% of the range after 20 steps, so s is estimated
        // once more by a straight line across the bracket. Without the clamp, t = 0 gives s = 0
        // here and lands on the first key.
        if (! found)
            s = (t - yLow) / (yHigh - yLow) * (sHigh - sLow) + sLow;

        const double c = 1.0 - s;
        return { c * c * c, 3.0 * c * c * s, 3.0 * c * s * s, s * s * s };
    }

    /** How far the control point of a side lies from its key in value. */
    double bezierOffset (const zek::Object& thisValue, const zek::Object& otherValue, const BezierKeyframeInterpolator* side,
                         double signedDuration, int index)
    {
        // A third of the way to the other key matches the one third in time used for an absent
        // side, which together make a straight tangent. Between 0 and 12 the control points are 4
        // and 8.
        if (side == nullptr)
            return (componentOf (otherValue, index) - componentOf (thisValue, index)) / 3.0;

        const auto* slope = side->slope.get();

        // Without a usable slope for this component the control point sits level with its key, so
        // the curve leaves or reaches the key flat.
        if (slope == nullptr || asOwnedVector (slope) != nullptr || index >= slope->getNumComponents())
            return 0.0;

        // The slope is a change in value per unit of position, and proportion times duration is
        // the distance of the control point from its key. A slope of 2 with proportion 0.25 over a
        // duration of 4 gives 2; the closing side passes -4 and gets -2, because its control point
        // lies before its key.
        return componentOf (*slope, index) * side->timeProportion.getValue() * signedDuration;
    }

    void bezierRule (const BezierKeyframeInterpolator* opening, const BezierKeyframeInterpolator* closing,
                     const zek::Object& value0, const zek::Object& value1, double duration, double t, zek::Object& output)
    {
        // Time is shared by all components, so the search for s runs once and only the value
        // points differ inside the loop. From 0 to 12 with no Bezier side, t = 0.5 gives 4 * 3/8 +
        // 8 * 3/8 + 12 * 1/8 = 6.
        const auto w = bezierWeights (opening, closing, t);
        const int count = commonComponents (value0, value1, output);

        for (int i = 0; i < count; ++i)
        {
            const double p0 = componentOf (value0, i);
            const double p3 = componentOf (value1, i);
            const double p1 = p0 + bezierOffset (value0, value1, opening, duration, i);
            const double p2 = p3 + bezierOffset (value1, value0, closing, -duration, i);
            setComponent (output, i, p0 * w.w0 + p1 * w.w1 + p2 * w.w2 + p3 * w.w3);
        }
    }

    //==============================================================================
    // Ease: one blend factor u from the shapes of both sides, then the straight line.

    /** The shape of a side set to the two switches (each switch signals its own change), or null when
        the side has none. */
    EasingFunctionShape* easingShape (EaseKeyframeInterpolator& side, bool easeIn, bool easeOut)
    {
        // The switches are set on every request because the shape is kept between calls and may
        // still carry those of another segment. The caller has to compute before asking for the
        // same shape with other switches.
        auto* shape = side.getShape();

        if (shape != nullptr)
        {
            shape->easeIn.setValue (easeIn);
            shape->easeOut.setValue (easeOut);
        }

        return shape;
    }

    /** A side whose shape cannot be made runs straight. */
    double computeOrStraight (EasingFunctionShape* shape, double t)
    {
        return shape != nullptr ? shape->compute (t) : t;
    }

    // Maps the time t to the blend factor u. The opening side always contributes the ease-in
    // switch and the closing side the ease-out switch; a side that is null is not an ease side.
    double easeFactor (EaseKeyframeInterpolator* opening, EaseKeyframeInterpolator* closing, double t)
    {
        if (opening == nullptr && closing == nullptr)
            return t;

        if (opening != nullptr && closing != nullptr)
        {
            // Two different shapes are each evaluated on their own and cross-faded over the
            // segment, so the opening one rules near t = 0 and the closing one near t = 1. With p
            // = 0.2, q = 0.6 and t = 0.25 the factor is 0.4 * 0.25 + 0.2 = 0.3.
            if (opening->function.getClass() != closing->function.getClass())
            {
                const double p = computeOrStraight (easingShape (*opening, true, false), t);
                const double q = computeOrStraight (easingShape (*closing, false, true), t);
                return (q - p) * t + p;
            }

            // When both sides name the same class, one shape with both switches on covers the
            // whole segment. The shape of the opening side is used and that of the closing side is
            // not touched.
            return computeOrStraight (easingShape (*opening, true, true), t);
        }

        if (opening != nullptr)
            return computeOrStraight (easingShape (*opening, true, false), t);

        return computeOrStraight (easingShape (*closing, false, true), t);
    }

    void easeRule (EaseKeyframeInterpolator* opening, EaseKeyframeInterpolator* closing,
                   const zek::Object& value0, const zek::Object& value1, double t, zek::Object& output)
    {
        straightLine (value0, value1, easeFactor (opening, closing, t), output);
    }

    //==============================================================================
    /** Catmull-Rom through previous, value0, value1 and next; a missing neighbour is value0 or value1
        reflected through the other. */
    void catmullRom (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                     const zek::Object* next, double t, zek::Object& output)
    {
        const int count = commonComponents (value0, value1, output);
        const double t2 = t * t, t3 = t2 * t;

        // The formula gives g at t = 0 and h at t = 1, so the curve passes through both keys.
        // Neighbours count as evenly spaced, since no durations enter. For l = 0, g = 0, h = 10, m
        // = 10, t = 0.25 the result is 0.5 * (1.875 + 2.5 - 0.3125) = 2.03125, against 2.5 on the
        // straight line.
        for (int i = 0; i < count; ++i)
        {
            const double g = componentOf (value0, i);
            const double h = componentOf (value1, i);
            // The test is made per component, so a neighbour with too few components is used where
            // it has them and reflected beyond that. With g = 10 and h = 20, a missing l becomes 0
            // and a missing m becomes 30.
            const double l = previous != nullptr && i < previous->getNumComponents() ? componentOf (*previous, i) : 2.0 * g - h;
            const double m = next != nullptr && i < next->getNumComponents() ? componentOf (*next, i) : 2.0 * h - g;

            setComponent (output, i, 0.5 * ((2.0 * l - 5.0 * g + 4.0 * h - m) * t2 + (h - l) * t + 2.0 * g
                                            + (3.0 * g - l - 3.0 * h + m) * t3));
        }
    }

    /** output_i += (target_i - output_i) * t, with target the straight line at u. */
    void blendTowardStraightLine (const zek::Object& value0, const zek::Object& value1, double u, double t, zek::Object& output)
    {
        // The output must already hold the curve, because it is read back here. The weight of the
        // line grows with t: a curve value of 8 and a target of 5 at t = 0.5 give 6.5.
        const int count = commonComponents (value0, value1, output);

        for (int i = 0; i < count; ++i)
        {
            const double g = componentOf (value0, i);
            const double target = (componentOf (value1, i) - g) * u + g;
            const double current = componentOf (output, i);
            setComponent (output, i, current + (target - current) * t);
        }
    }

    /** other as that kind of interpolator, or null. */
    template <class Interpolator>
    Interpolator* asKind (KeyframeInterpolator* other, KeyframeInterpolator::Kind kind)
    {
        // The kind handed over by the constructors stands in for a dynamic cast. A class that
        // passes one of these kinds must therefore derive from the matching interpolator, or the
        // static cast is invalid.
        return other != nullptr && other->getKind() == kind ? static_cast<Interpolator*> (other) : nullptr;
    }

    BezierKeyframeInterpolator* asBezier (KeyframeInterpolator* other)
    {
        return asKind<BezierKeyframeInterpolator> (other, KeyframeInterpolator::Kind::bezier);
    }

    EaseKeyframeInterpolator* asEase (KeyframeInterpolator* other)
    {
        return asKind<EaseKeyframeInterpolator> (other, KeyframeInterpolator::Kind::ease);
    }

    // Holds the first key for the whole segment and changes only when t reaches 1: at 0.999 the
    // output still receives value0.
    void stepInto (const zek::Object& value0, const zek::Object& value1, double t, zek::Object& output)
    {
        (t < 1.0 ? value0 : value1).convertTo (output);
    }
}

//==============================================================================
KeyframeInterpolator::KeyframeInterpolator() = default;
KeyframeInterpolator::KeyframeInterpolator (Kind k) noexcept : kind (k) {}
KeyframeInterpolator::~KeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (KeyframeInterpolator)

KeyframeInterpolator* KeyframeInterpolator::getComponentInterpolator (int, zek::Class*) const
{
    // The default for a component is a copy of the whole interpolator, whatever the index or
    // class. A copy of an unexpected type is destroyed here, since nobody else would receive it,
    // and the result is null.
    auto* copy = clone (nullptr);

    if (auto* interpolator = dynamic_cast<KeyframeInterpolator*> (copy))
        return interpolator;

    if (copy != nullptr)
        copy->destroy();

    return nullptr;
}

bool KeyframeInterpolator::canAssignFrom (const zek::Object& source) const
{
    return isKeyframeInterpolator (source);
}

// Accepts another interpolator as a source without copying anything from it, so the parameters of
// this one stay as they are.
bool KeyframeInterpolator::assignFrom (const zek::Object& source)
{
    return isKeyframeInterpolator (source);
}

bool isKeyframeInterpolator (const zek::Object& object)
{
    return dynamic_cast<const KeyframeInterpolator*> (&object) != nullptr;
}

//==============================================================================
StepKeyframeInterpolator::StepKeyframeInterpolator() : KeyframeInterpolator (Kind::step) {}
StepKeyframeInterpolator::~StepKeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (StepKeyframeInterpolator)

void StepKeyframeInterpolator::interpolate (const zek::Object*, const zek::Object& value0, const zek::Object& value1,
                                            KeyframeInterpolator*, double, const zek::Object*, double t, zek::Object& output)
{
    // The closing side, the duration and the neighbouring keys have no influence on a step. The
    // value is converted as a whole, without going through its components.
    stepInto (value0, value1, t, output);
}

//==============================================================================
NumberKeyframeInterpolator::NumberKeyframeInterpolator() = default;
NumberKeyframeInterpolator::NumberKeyframeInterpolator (Kind k) noexcept : KeyframeInterpolator (k) {}
NumberKeyframeInterpolator::~NumberKeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (NumberKeyframeInterpolator)

void NumberKeyframeInterpolator::interpolate (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                                              KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                                              zek::Object& output)
{
    // Lists of points have no numeric components of their own: numbers skip the look-up.
    if (auto* points0 = value0.getNumComponents() == 0 ? asOwnedVector (&value0) : nullptr)
    {
        // Points are matched by index, so both keys need the same number of them; a list of 3
        // against a list of 4 steps instead of moving.
        const int n = points0->getNumElements();
        auto* points1 = asOwnedVector (&value1);
        auto* outputPoints = dynamic_cast<zek::ObjectOwnedVector*> (&output);

        // Shapes of unlike point counts have no common points to move: the segment steps.
        if (points1 == nullptr || points1->getNumElements() != n || outputPoints == nullptr)
        {
            stepInto (value0, value1, t, output);
            return;
        }

        auto* previousPoints = asOwnedVector (previous);
        auto* nextPoints = asOwnedVector (next);

        // A neighbouring key whose point count differs cannot be matched by index. It is treated
        // as missing, which makes a smooth segment reflect the points it has.
        if (previousPoints != nullptr && previousPoints->getNumElements() != n)
            previousPoints = nullptr;

        if (nextPoints != nullptr && nextPoints->getNumElements() != n)
            nextPoints = nullptr;

        // The list gets its size before elements are fetched, so that there is a slot for each
        // index. A slot that holds no point is skipped in the loop.
        outputPoints->resize (n, true);

        for (int i = 0; i < n; ++i)
        {
            auto* point0 = points0->getElement (i);
            auto* point1 = points1->getElement (i);
            auto* outputPoint = outputPoints->getElement (i);

            if (point0 == nullptr || point1 == nullptr || outputPoint == nullptr)
                continue;

            // Each point takes the same path as a whole value, with the same t and closing side;
            // its neighbours are the points at the same index in the neighbouring keys.
            interpolate (previousPoints != nullptr ? previousPoints->getElement (i) : nullptr, *point0, *point1, other, duration,
                         nextPoints != nullptr ? nextPoints->getElement (i) : nullptr, t, *outputPoint);
        }

        return;
    }

    {
        // The component writes are one silent update of the output.
        const zek::ScopedLoadingState loading (output);
        // The block around this call ends the loading state before the Euler angles are told of
        // the change, so that their notification is not part of the silent update.
        interpolateNumbers (previous, value0, value1, other, duration, next, t, output);
    }

    // Euler angles recompute their rotation vector when an angle changes, which the silent writes
    // above did not tell them.
    if (output.getNumComponents() == 3)
        if (auto* angles = dynamic_cast<EulerAngles*> (&output))
            angles->x.changed();
}

//==============================================================================
LinearKeyframeInterpolator::LinearKeyframeInterpolator() : NumberKeyframeInterpolator (Kind::linear) {}
LinearKeyframeInterpolator::~LinearKeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (LinearKeyframeInterpolator)

void LinearKeyframeInterpolator::interpolateNumbers (const zek::Object*, const zek::Object& value0, const zek::Object& value1,
                                                     KeyframeInterpolator* other, double duration, const zek::Object* next,
                                                     double t, zek::Object& output)
{
    // A linear side has no parameters, so it is passed on as null: the Bezier rule then gives it a
    // straight tangent and the ease rule uses the closing shape alone. The smooth call passes this
    // side as other, and the smooth rule does not call back, so the exchange ends after one step.
    if (auto* bezier = asBezier (other))
        bezierRule (nullptr, bezier, value0, value1, duration, t, output);
    else if (auto* ease = asEase (other))
        easeRule (nullptr, ease, value0, value1, t, output);
    else if (auto* smooth = asKind<SmoothKeyframeInterpolator> (other, Kind::smooth))
        // The smooth side bends the segment: it computes it, reflecting the missing previous key.
        smooth->interpolateNumbers (nullptr, value0, value1, this, duration, next, t, output);
    else
        straightLine (value0, value1, t, output);
}

//==============================================================================
SmoothKeyframeInterpolator::SmoothKeyframeInterpolator() : NumberKeyframeInterpolator (Kind::smooth) {}
SmoothKeyframeInterpolator::~SmoothKeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (SmoothKeyframeInterpolator)

void SmoothKeyframeInterpolator::interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                                                     KeyframeInterpolator* other, double duration, const zek::Object* next,
                                                     double t, zek::Object& output)
{
    if (auto* bezier = asBezier (other))
    {
        // The Bezier closing side replaces the curve altogether.
        bezierRule (nullptr, bezier, value0, value1, duration, t, output);
        return;
    }

    // With neither neighbour, both ends would be reflected and the Catmull-Rom terms in t2 and t3
    // would cancel out, leaving the straight line. The shortcut gives the same result for less
    // work.
    const bool hasNeighbours = previous != nullptr || next != nullptr;

    if (hasNeighbours)
        catmullRom (previous, value0, value1, next, t, output);
    else
        straightLine (value0, value1, t, output);

    // The curve has to be in the output before either blend reads it. An ease closing side blends
    // even without neighbours, because its line is eased; a linear one would then only blend a
    // straight line with itself and is skipped. With other kinds, or no closing side, the curve
    // stands as computed.
    if (auto* ease = asEase (other))
        blendTowardStraightLine (value0, value1, easeFactor (nullptr, ease, t), t, output);
    else if (hasNeighbours && other != nullptr && other->getKind() == Kind::linear)
        blendTowardStraightLine (value0, value1, t, t, output);
}

//==============================================================================
BezierKeyframeInterpolator::BezierKeyframeInterpolator() : NumberKeyframeInterpolator (Kind::bezier) {}
BezierKeyframeInterpolator::~BezierKeyframeInterpolator() = default;

PALVO_DEFINE_STATIC_CLASS (BezierKeyframeInterpolator)

void BezierKeyframeInterpolator::interpolateNumbers (const zek::Object*, const zek::Object& value0, const zek::Object& value1,
                                                     KeyframeInterpolator* other, double duration, const zek::Object*,
                                                     double t, zek::Object& output)
{
    // A closing side of another kind becomes null and counts as a straight tangent, so a closing
    // ease or smooth side does not shape this segment. The neighbouring keys are not used either.
    bezierRule (this, asBezier (other), value0, value1, duration, t, output);
}

// Builds a Bezier interpolator of the class generated for the component's own class, with the same
// time proportion and the one slope component at index. If no such object can be made, it falls
// back to the plain copy of the base class.
KeyframeInterpolator* BezierKeyframeInterpolator::getComponentInterpolator (int index, zek::Class* componentClass) const
{
    auto* generated = BezierKeyframeInterpolatorClassGenerator::getClassFor (componentClass);
    auto* created = generated != nullptr ? generated->createObject (nullptr) : nullptr;
    auto* component = dynamic_cast<BezierKeyframeInterpolator*> (created);

    if (component == nullptr)
    {
        if (created != nullptr)
            created->destroy();

        return KeyframeInterpolator::getComponentInterpolator (index, componentClass);
    }

    component->timeProportion.setValue (timeProportion.getValue());

    // An index outside the slope, or a missing slope on either side, leaves the new interpolator
    // with the slope it was created with.
    if (slope.get() != nullptr && component->slope.get() != nullptr && index >= 0 && index < slope->getNumComponents())
    {
        if (auto* from = numberAt (*slope.get(), index))
        {
            // A slope with a single numeric component takes the number directly; one of any other
            // form receives it through conversion.
            if (auto* to = numberAt (*component->slope.get(), 0); to != nullptr && component->slope->getNumComponents() == 1)
                to->setValueFromDouble (from->getValueAsDouble());
            else
                from->convertTo (*component->slope.get());
        }
    }

    return component;
}

// Flips the sign of each numeric slope component and leaves the time proportion alone: (2, -1)
// becomes (-2, 1).
void BezierKeyframeInterpolator::negateSlope()
{
    if (slope.get() == nullptr)
        return;

    for (int i = 0; i < slope->getNumComponents(); ++i)
        if (auto* number = numberAt (*slope.get(), i))
            number->setValueFromDouble (-number->getValueAsDouble());
}

// Takes no parameters from the source. Instead the slope is set to that of the straight line to
// the neighbouring key on this side. When the keyframe, its function, the neighbour or a key value
// is missing, the slope stays unchanged and the assignment still counts as done.
bool BezierKeyframeInterpolator::assignFrom (const zek::Object& source)
{
    if (! isKeyframeInterpolator (source))
        return KeyframeInterpolator::assignFrom (source);

    // The keyframe whose side this is: the parent, or the nearest keyframe above (an owned pointer
    // of the keyframe stands between them).
    Keyframe* keyframe = nullptr;

    for (auto* above = getParent(); above != nullptr && keyframe == nullptr; above = above->getParent())
        keyframe = dynamic_cast<Keyframe*> (above);

    auto* function = keyframe != nullptr ? keyframe->findKeyframeFunction() : nullptr;

    if (function == nullptr || slope.isEmpty())
        return true;

    // The index is used to look up neighbours in sorted order, so the keys have to be sorted
    // before it is taken.
    function->ensureSorted();
    const int count = function->getNumKeys();
    const int index = function->indexOfKey (*keyframe);

    if (index < 0 || index >= count)
        return true;

    // An input side heads back for the keyframe before, an output side on for the one after.
    const bool isInputSide = keyframe->inputInterpolator.get() == this;
    // The first key has no neighbour on its input side and the last none on its output side; the
    // range check below turns both into null.
    const int neighbourIndex = isInputSide ? index - 1 : index + 1;
    auto* neighbour = neighbourIndex >= 0 && neighbourIndex < count ? function->getSortedKey (neighbourIndex) : nullptr;

    if (neighbour == nullptr)
        return true;

    auto* position = keyframe->getPosition();
    auto* neighbourPosition = neighbour->getPosition();
    auto* key = keyframe->getKey();
    auto* neighbourKey = neighbour->getKey();

    if (position == nullptr || neighbourPosition == nullptr || key == nullptr || neighbourKey == nullptr)
        return true;

    // The distance is signed and negative for an input side. The value difference changes sign
    // with it, so both ends of a segment get the same slope: positions 2 and 6 with values 10 and
    // 30 give 20 / 4 = 5 at the first key and -20 / -4 = 5 at the second. Keys at equal positions
    // leave the slope alone, as the division would fail.
    const double d = neighbourPosition->getValueAsDouble() - position->getValueAsDouble();

    if (d == 0.0)
        return true;

    const zek::ScopedLoadingState loading (*slope.get());
    const int numComponents = std::min ({ slope->getNumComponents(), key->getNumComponents(), neighbourKey->getNumComponents() });

    for (int i = 0; i < numComponents; ++i)
        setComponent (*slope.get(), i, (componentOf (*neighbourKey, i) - componentOf (*key, i)) / d);

    return true;
}

// The class of the slope depends on the key class, so the slope can be created only once the class
// is known. An existing slope is kept, and the new one is in place before the base class receives
// the class.
void BezierKeyframeInterpolator::setClass (zek::Class* newClass)
{
    if (newClass != nullptr && slope.isEmpty())
        if (auto* valueClass = newClass->getClassAttribute ("value", nullptr))
            if (auto* differenceClass = valueClass->getClassAttribute ("diff", valueClass))
                slope.createIfEmpty (differenceClass, this);

    NumberKeyframeInterpolator::setClass (newClass);
}

//==============================================================================
EaseKeyframeInterpolator::EaseKeyframeInterpolator() : NumberKeyframeInterpolator (Kind::ease) {}

EaseKeyframeInterpolator::~EaseKeyframeInterpolator()
{
    // Gives back the reference that getShape took on the shape it keeps.
    releaseShape();
}

PALVO_DEFINE_STATIC_CLASS (EaseKeyframeInterpolator)

void EaseKeyframeInterpolator::releaseShape()
{
    // The member is cleared before the reference is released, so it does not point at a shape that
    // may be gone, and a second call does nothing.
    if (auto* old = std::exchange (shape, nullptr))
        old->releaseReference();
}

// Returns the shape for the class named by function, reusing the kept one while the class is
// exactly the same. The interpolator holds the reference and the caller only borrows the pointer:
// it must not be relied on after function names another class and getShape runs again.
EasingFunctionShape* EaseKeyframeInterpolator::getShape()
{
    auto* named = function.getClass();

    // The static cast is valid because a shape is stored further down only after a dynamic cast to
    // EasingFunctionShape has succeeded.
    if (shape != nullptr && named != nullptr && shape->getClass() == named)
        return static_cast<EasingFunctionShape*> (shape);

    // A shape of another class never stands in for the named one.
    releaseShape();

    auto* easingClass = EasingFunctionShape::getStaticClass();

    // Refuses a missing, abstract or unrelated class before an object is created. The null result
    // makes the side run straight, and the test is repeated on the next call because nothing is
    // kept.
    if (named == nullptr || easingClass == nullptr || named->isAbstract() || ! named->inheritsFrom (easingClass))
        return nullptr;

    auto* created = named->createObject (nullptr);
    auto* easing = dynamic_cast<EasingFunctionShape*> (created);

    if (easing == nullptr)
    {
        // No reference has been taken on this object yet, so it is destroyed directly instead of
        // being released.
        if (created != nullptr)
            created->destroy();

        return nullptr;
    }

    shape = created;
    shape->addReference();
    return easing;
}

void EaseKeyframeInterpolator::interpolateNumbers (const zek::Object*, const zek::Object& value0, const zek::Object& value1,
                                                   KeyframeInterpolator* other, double, const zek::Object*, double t,
                                                   zek::Object& output)
{
    easeRule (this, asEase (other), value0, value1, t, output);
}

//==============================================================================
KeyframeInterpolatorClass::KeyframeInterpolatorClass()
    : CppClassOf ({ "Object", true })
{
}

// The base is given by name and follows the C++ inheritance above, as in the descriptions after
// this one. Moving a class to another base means changing both places.
StepKeyframeInterpolatorClass::StepKeyframeInterpolatorClass()
    : CppClassOf ({ "KeyframeInterpolator", false })
{
}

NumberKeyframeInterpolatorClass::NumberKeyframeInterpolatorClass()
    : CppClassOf ({ "KeyframeInterpolator", true })
{
}

LinearKeyframeInterpolatorClass::LinearKeyframeInterpolatorClass()
    : CppClassOf ({ "NumberKeyframeInterpolator", false })
{
}

SmoothKeyframeInterpolatorClass::SmoothKeyframeInterpolatorClass()
    : CppClassOf ({ "NumberKeyframeInterpolator", false })
{
}

// Only the time proportion is declared here. The slope has a class that varies with the key class,
// so the generator below declares it for each generated class.
BezierKeyframeInterpolatorClass::BezierKeyframeInterpolatorClass()
    : CppClassOf ({ "NumberKeyframeInterpolator", true, {},
                    { ZEK_VARIABLE (BezierKeyframeInterpolator, timeProportion, "PositiveReal", false, { { "default", "0.333" } }) } })
{
}

// The attributes ask for a concrete class derived from EasingFunctionShape; getShape tests both
// conditions again before it creates a shape.
EaseKeyframeInterpolatorClass::EaseKeyframeInterpolatorClass()
    : CppClassOf ({ "NumberKeyframeInterpolator", false, {},
                    { ZEK_VARIABLE (EaseKeyframeInterpolator, function, "ClassObject", false,
                                    { // A string: a name no library registers loads as no class.
                                      { "default", juce::String ("\"") + pluginClassNames::sineFunctionShape + "\"" },
                                      { "baseClass", "EasingFunctionShape" },
                                      { "acceptAbstractClasses", "false" } }) } })
{
}

//==============================================================================
BezierKeyframeInterpolatorClassGenerator::BezierKeyframeInterpolatorClassGenerator()
    : DescribedGeneratedClassGenerator ("value",
                                        { [] () -> zek::Class* { return BezierKeyframeInterpolatorClass::getInstance(); },
                                          [] () -> zek::Object* { return new BezierKeyframeInterpolator(); },
                                          { { "friendlyName", "\"Bezier\"" } },
                                          // "value" is the parameter: the slope takes the difference class of the key class.
                                          { zek::VariableSpec { "value:diff", "slope",
                                                                [] (zek::Object& o) -> zek::Object* { return static_cast<BezierKeyframeInterpolator&> (o).slope.get(); } } } })
{
}

// Returns null for a null value class, which getComponentInterpolator takes as the signal to fall
// back to a plain copy.
zek::Class* BezierKeyframeInterpolatorClassGenerator::getClassFor (zek::Class* valueClass)
{
    return valueClass != nullptr ? zek::getTemplateClass ("BezierKeyframeInterpolator", valueClass) : nullptr;
}

} // namespace palvo
