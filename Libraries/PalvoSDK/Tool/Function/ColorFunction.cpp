/*
 * Evaluates colour gradients on the processor and turns them into keyframe functions. computeValue
 * clamps the input, lets the subclass's computeColor fill four floats, clamps those and sets them
 * on the output colour. For conversion, isConvertibleTo answers whether a target is suitable, and
 * assignTo empties a keyframe target before convertToKeyframes fills it; other targets go to the
 * base class.
 */
#include "PalvoSDK/Tool/Function/ColorFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include "ColorFunction.pglsl.h"

#include <algorithm>

namespace palvo
{

namespace
{
    const char* const colorFunctionOrigin = "Libraries/PalvoSDK/Tool/Function/ColorFunction";

    /** The keyframe function that target is, or null. */
    KeyframeFunction* asKeyframeFunction (zek::Object& target)
    {
        return dynamic_cast<KeyframeFunction*> (&target);
    }
}

ColorFunction::ColorFunction() = default;
ColorFunction::~ColorFunction() = default;

PALVO_DEFINE_STATIC_CLASS (ColorFunction)

bool ColorFunction::computeValue (double input, zek::Object& output)
{
    auto* colour = dynamic_cast<zek::ColorWithAlpha*> (&output);

    if (colour == nullptr)
        return false;

    // NaN fails both comparisons of the clamp and would reach the gradient as it is: it reads as 0.
    const auto x = input > 0.0 ? std::min (input, 1.0) : 0.0;

    // Starts as opaque black, so a component that computeColor leaves alone still has a defined
    // value.
    Rgba rgba { 0.0f, 0.0f, 0.0f, 1.0f };
    computeColor (rgba, x);

    // The comparison is written so that a NaN component becomes 0 as well; 1.5 becomes 1 and -0.2
    // becomes 0.
    for (auto& component : rgba)
        component = component > 0.0f ? std::min (component, 1.0f) : 0.0f;

    colour->setRGBA (rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

bool ColorFunction::isConvertibleTo (zek::Object& target)
{
    // The input classes must be the same class object, while the output class only has to be set.
    if (auto* keyframes = asKeyframeFunction (target))
        if (keyframes->getInputClass() == getInputClass() && keyframes->getOutputClass() != nullptr)
            return true;

    return Function::isConvertibleTo (target);
}

bool ColorFunction::assignTo (zek::Object& target) const
{
    if (auto* keyframes = asKeyframeFunction (target))
    {
        // Cleared first because convertToKeyframes expects an empty target.
        keyframes->keyframes.clear (false);
        convertToKeyframes (*keyframes);
        return true;
    }

    return Function::assignTo (target);
}

//==============================================================================
ColorFunctionClass::ColorFunctionClass()
    : CppClassOf ({ "Function({input=Percentage,output=ColorWithAlpha})", true, { { "friendlyName", "\"Color Gradient\"" } } })
{
}

void ColorFunctionClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (ColorFunctionPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (colorFunctionOrigin)));
}

} // namespace palvo
