#pragma once

#include "PalvoSDK/Tool/Function/Function.h"

#include <array>

namespace palvo
{

class KeyframeFunction;

//==============================================================================
/**
    A colour gradient: a function from a Percentage to a ColorWithAlpha, which gives a colour with
    alpha for every position in [0, 1]. The concrete gradients come from plug-in libraries: they give
    computeColor, convertToKeyframes and their shader struct's compute. This class fixes how a
    gradient is evaluated on the processor (input and components clamped to [0, 1]) and how it turns
    into a keyframe function; on the graphics card its class carries the interface ColorFunction
    ("ColorFunction.pglsl"), with the coefficient shared by two-colour gradients.

    Used on the thread that updates its elements, like every function.
*/
class ColorFunction : public Function
{
public:
    ColorFunction();
    ~ColorFunction() override;

    /** Red, green, blue and alpha, in this order. */
    using Rgba = std::array<float, 4>;

    //==============================================================================
    /** The colour at input clamped to [0, 1] (a NaN input counts as 0), each component clamped to
        [0, 1] in single precision, set into output (a ColorWithAlpha) with change notification.
        False only when output is no ColorWithAlpha. */
    bool computeValue (double input, zek::Object& output) override;

    /** True for a keyframe function whose input class is this function's and whose output class is
        set; otherwise the object's answer (same class, a registered converter, or the target takes
        the assignment). */
    bool isConvertibleTo (zek::Object& target) override;
    /** A keyframe function target is emptied (without change notification) and filled by
        convertToKeyframes: true. Any other target as for every object. */
    bool assignTo (zek::Object& target) const override;

    //==============================================================================
    /** Writes the colour at x (in [0, 1]) as red, green, blue and alpha into rgba; components out of
        [0, 1] are allowed (computeValue clamps them). */
    virtual void computeColor (Rgba& rgba, double x) const = 0;
    /** Fills keyframeFunction, emptied by the caller, with keys that reproduce the gradient. */
    virtual void convertToKeyframes (KeyframeFunction& keyframeFunction) const = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorFunction": base "Function({input=Percentage,output=ColorWithAlpha})",
    abstract, friendly name "Color Gradient", the shader source "ColorFunction.pglsl" and its origin. */
class ColorFunctionClass : public zek::CppClassOf<ColorFunction, ColorFunctionClass>
{
public:
    ColorFunctionClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo
