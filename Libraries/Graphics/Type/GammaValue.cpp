/*
 * Defines the gamma value type and converts colour components between gammas. The vector overload
 * runs the scalar one on each channel, which picks a shortcut, one of the two sRGB curves or a
 * plain power.
 */
#include "Graphics/Type/GammaValue.h"

#include <cmath>

namespace graphics
{

GammaValue::GammaValue (double initialValue)
    : Real (initialValue)
{
    // Real's constructor has already run, so the class is replaced afterwards, and left as it is
    // when getInstance gives null.
    if (auto* cls = GammaValueClass::getInstance())
        setClass (cls);
}

GammaValueClass::GammaValueClass()
    : CppClassOf ({ "Real", false, { { "default", "2.2" } } })
{
}

//==============================================================================
namespace
{
    // Linear near black, a power curve above: 0.5 becomes about 0.735.
    float encodeSrgbComponent (float component) noexcept
    {
        const auto x = (double) component;
        return (float) (x > 0.0031308 ? 1.055 * std::pow (x, 1.0 / 2.4) - 0.055 : 12.92 * x);
    }

    // The inverse curve: 0.5 becomes about 0.214.
    float decodeSrgbComponent (float component) noexcept
    {
        const auto x = (double) component;
        return (float) (x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4));
    }
}

float convertGamma (float component, double fromGamma, double toGamma) noexcept
{
    if (fromGamma == toGamma)
        return component;

    if (fromGamma == 1.0 && toGamma == 2.2)
        return encodeSrgbComponent (component);

    if (fromGamma == 2.2 && toGamma == 1.0)
        return decodeSrgbComponent (component);

    // From 2.2 to 1.1 the power is 2, so 0.5 becomes 0.25. A negative component with a fractional
    // power gives NaN.
    const auto power = (float) (fromGamma / toGamma);
    return std::pow (component, power);
}

glm::vec3 convertGamma (const glm::vec3& color, double fromGamma, double toGamma) noexcept
{
    return { convertGamma (color.r, fromGamma, toGamma),
             convertGamma (color.g, fromGamma, toGamma),
             convertGamma (color.b, fromGamma, toGamma) };
}

} // namespace graphics
