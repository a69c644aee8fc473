#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Core/TemplateGeneratedClass.h"

namespace palvo
{

class EasingFunctionShape;

//==============================================================================
/**
    Decides how a keyframe function moves between two keyframes. Every keyframe owns an input
    interpolator (for the segment arriving at it) and an output interpolator (for the segment leaving
    it); the function asks the leaving keyframe's output interpolator to interpolate, handing it the
    arriving keyframe's input interpolator as the other one, and each kind shapes its half of the
    segment after the kind of the other.

    Interpolators hold no keys: they work on the values they are given, which are all of one class
    (the function's key class) and so share their numeric components (getNumComponents,
    getComponent). Used by one thread at a time, like every object; the rendering service evaluates.
*/
class KeyframeInterpolator : public zek::Object
{
public:
    /** The kinds that shape their half of a segment after the kind of the other side; interpolators
        of other kinds (from plug-ins) are `other`. */
    enum class Kind { step, linear, smooth, bezier, ease, other };

    /** An interpolator of kind other. */
    KeyframeInterpolator();
    ~KeyframeInterpolator() override;

    /** The kind, fixed by the class: what the other side of a segment looks at. */
    Kind getKind() const noexcept       { return kind; }

    /** Writes into output the value at t (0 at the opening keyframe, 1 at the closing one) of the
        segment from value0 to value1. previous and next are the key values of the keyframes before
        and after the segment, or null at the ends; other is the closing keyframe's input interpolator
        (null when there is none); duration is the signed distance of the two keyframes on the input
        axis (never 0 when called by a keyframe function). Components the values do not share are left
        alone; nothing fails. */
    virtual void interpolate (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                              KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                              zek::Object& output) = 0;

    /** The interpolator for component index of the keys, whose class is componentClass, when a
        function of several components is split into one function per component: by default a clone
        of this interpolator. A new object without parent, counted at 0: the caller takes the first
        reference (an owned pointer) or destroys it. Null when this interpolator has no class. */
    virtual KeyframeInterpolator* getComponentInterpolator (int index, zek::Class* componentClass) const;

    /** True for any keyframe interpolator. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Takes any keyframe interpolator without copying anything (true); refuses other objects. */
    bool assignFrom (const zek::Object& source) override;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;

protected:
    /** For the kinds of this module. */
    explicit KeyframeInterpolator (Kind kind) noexcept;

private:
    Kind kind = Kind::other;
};

/** Whether the object is a keyframe interpolator (its compiled type). */
bool isKeyframeInterpolator (const zek::Object& object);

//==============================================================================
/** Holds the opening value up to the closing keyframe: value0 before t reaches 1, value1 from there.
    (A keyframe function holds the value of a keyframe whose output is a step without asking it.) */
class StepKeyframeInterpolator : public KeyframeInterpolator
{
public:
    StepKeyframeInterpolator();
    ~StepKeyframeInterpolator() override;

    /** value0 converted into the output when t < 1, else value1. */
    void interpolate (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                      KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                      zek::Object& output) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The base of the interpolators that compute with the numeric components of the keys. Keys that are
    owned vectors (the points of a shape) are interpolated element by element with this same
    interpolator; two keys holding different numbers of elements step from one to the other.
*/
class NumberKeyframeInterpolator : public KeyframeInterpolator
{
public:
    /** A number interpolator of kind other. */
    NumberKeyframeInterpolator();
    ~NumberKeyframeInterpolator() override;

    /** Owned vectors element-wise (previous and next only when they hold as many elements as value0;
        keys of unlike sizes step); other values through interpolateNumbers, whose component writes
        count as a silent update of the output. An output of Euler angles then signals a change of its
        first angle. */
    void interpolate (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                      KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                      zek::Object& output) override;

    /** The numeric interpolation of the kind, on values that are not owned vectors; arguments as
        interpolate. */
    virtual void interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                                     KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                                     zek::Object& output) = 0;

    static zek::Class* getStaticClass() noexcept;

protected:
    explicit NumberKeyframeInterpolator (Kind kind) noexcept;
};

//==============================================================================
/** The straight line, bent on the closing side after a Bezier, ease or smooth interpolator there. */
class LinearKeyframeInterpolator : public NumberKeyframeInterpolator
{
public:
    LinearKeyframeInterpolator();
    ~LinearKeyframeInterpolator() override;

    void interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                             KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                             zek::Object& output) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A Catmull-Rom curve through the neighbouring keys (the straight line without neighbours), blended
    toward the closing side's Bezier, ease or linear interpolator. */
class SmoothKeyframeInterpolator : public NumberKeyframeInterpolator
{
public:
    SmoothKeyframeInterpolator();
    ~SmoothKeyframeInterpolator() override;

    void interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                             KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                             zek::Object& output) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A cubic Bezier on each side: `timeProportion` of the segment away in time, the control point lies
    `slope` × timeProportion × duration away in value. The plain class is abstract; the classes that
    the generator "BezierKeyframeInterpolator" makes for a key class hold a slope of that class's
    difference class ("value:diff"), made when the class is set.
*/
class BezierKeyframeInterpolator : public NumberKeyframeInterpolator
{
public:
    BezierKeyframeInterpolator();
    ~BezierKeyframeInterpolator() override;

    /** The share of the segment between the keyframe and its control point in time (0.333 by default). */
    zek::PositiveReal timeProportion;
    /** The rate of change of the value per unit of input at the keyframe: an object of the key class's
        difference class, owned; empty until a generated class is set. */
    zek::ObjectOptionValue slope;

    /** The Bezier rule with this interpolator on the opening side and other on the closing side when
        it is a Bezier interpolator too (else a straight tangent toward the closing value). */
    void interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                             KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                             zek::Object& output) override;

    /** A new Bezier interpolator of the class generated for componentClass, whose slope is component
        index of this slope and whose timeProportion is this one; a clone when that cannot be made. */
    KeyframeInterpolator* getComponentInterpolator (int index, zek::Class* componentClass) const override;

    /** Reverses the slope: every component v becomes -v. */
    void negateSlope();

    /** Sets the slope of this keyframe's side so that the curve heads for its neighbour: the slope
        becomes (key of the neighbour - key of the keyframe) / (position of the neighbour - position
        of the keyframe), the neighbour being the keyframe before for an input interpolator and the
        one after for an output interpolator. Does nothing without an owning keyframe in a keyframe
        function, without a neighbour, or when both share a position. Refuses objects that are no
        keyframe interpolators. */
    bool assignFrom (const zek::Object& source) override;

    /** Then, when the class names a value class (its attribute "value") and no slope exists yet, makes
        the slope, of the value class's difference class. */
    void setClass (zek::Class* newClass) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Eases each side with an easing function shape, named by `function` ("SineFunctionShape" by
    default, any concrete EasingFunctionShape): the opening side eases in, the closing side out. The
    interpolator keeps one shape object of the named class, made on first use; when the named class
    cannot be made (not registered, abstract, no easing shape), its side runs straight.
*/
class EaseKeyframeInterpolator : public NumberKeyframeInterpolator
{
public:
    EaseKeyframeInterpolator();
    /** Releases the cached shape. */
    ~EaseKeyframeInterpolator() override;

    /** The class of the easing shape. */
    zek::ClassObject function;

    /** The cached shape when its class is the one `function` names; otherwise a new shape of that class
        replaces (and releases) the cached one. Null when no easing shape of that class can be made:
        the interpolator then eases nothing. The shape stays owned by this interpolator. */
    EasingFunctionShape* getShape();

    /** The ease rule with this interpolator's shape on the opening side and, when other is an ease
        interpolator, its shape on the closing side. */
    void interpolateNumbers (const zek::Object* previous, const zek::Object& value0, const zek::Object& value1,
                             KeyframeInterpolator* other, double duration, const zek::Object* next, double t,
                             zek::Object& output) override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::Object* shape = nullptr;   // counted: one reference held here, no parent

    void releaseShape();
};

//==============================================================================
/** "KeyframeInterpolator" (abstract, base "Object"). */
class KeyframeInterpolatorClass : public zek::CppClassOf<KeyframeInterpolator, KeyframeInterpolatorClass>
{
public:
    KeyframeInterpolatorClass();
};

/** "StepKeyframeInterpolator" (base "KeyframeInterpolator"). */
class StepKeyframeInterpolatorClass : public zek::CppClassOf<StepKeyframeInterpolator, StepKeyframeInterpolatorClass>
{
public:
    StepKeyframeInterpolatorClass();
};

/** "NumberKeyframeInterpolator" (abstract, base "KeyframeInterpolator"). */
class NumberKeyframeInterpolatorClass : public zek::CppClassOf<NumberKeyframeInterpolator, NumberKeyframeInterpolatorClass>
{
public:
    NumberKeyframeInterpolatorClass();
};

/** "LinearKeyframeInterpolator" (base "NumberKeyframeInterpolator"). */
class LinearKeyframeInterpolatorClass : public zek::CppClassOf<LinearKeyframeInterpolator, LinearKeyframeInterpolatorClass>
{
public:
    LinearKeyframeInterpolatorClass();
};

/** "SmoothKeyframeInterpolator" (base "NumberKeyframeInterpolator"). */
class SmoothKeyframeInterpolatorClass : public zek::CppClassOf<SmoothKeyframeInterpolator, SmoothKeyframeInterpolatorClass>
{
public:
    SmoothKeyframeInterpolatorClass();
};

/** "BezierKeyframeInterpolator" (abstract, base "NumberKeyframeInterpolator"): timeProportion
    (PositiveReal, default 0.333). */
class BezierKeyframeInterpolatorClass : public zek::CppClassOf<BezierKeyframeInterpolator, BezierKeyframeInterpolatorClass>
{
public:
    BezierKeyframeInterpolatorClass();
};

/** The template "BezierKeyframeInterpolator", registered under the plain class's name: one parameter
    "value" (any class, the key class). */
class BezierKeyframeInterpolatorClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    BezierKeyframeInterpolatorClassGenerator();

    /** The class generated for the key class valueClass (null when it cannot be generated). */
    static zek::Class* getClassFor (zek::Class* valueClass);
};

/** "EaseKeyframeInterpolator" (base "NumberKeyframeInterpolator"): function (ClassObject, default
    "SineFunctionShape", base class "EasingFunctionShape", no abstract classes). */
class EaseKeyframeInterpolatorClass : public zek::CppClassOf<EaseKeyframeInterpolator, EaseKeyframeInterpolatorClass>
{
public:
    EaseKeyframeInterpolatorClass();
};

} // namespace palvo
