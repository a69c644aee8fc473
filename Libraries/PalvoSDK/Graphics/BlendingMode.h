#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    How a draw combines its fragments with what the render target holds: the 30 modes that layers,
    geometry renderers and the renderer's blending stack carry. The value is the element's index; a
    new value holds "passThrough" (0), which has no technique of its own. Elements are stored by
    name in States: never rename them.
*/
class BlendingMode : public zek::Enumeration
{
public:
    enum : int
    {
        passThrough = 0, replace, normal, dissolve, darken, multiply, colorBurn, linearBurn, darkerColor,
        lighten, screen, colorDodge, linearDodge, lighterColor, overlay, softLight, hardLight, vividLight,
        linearLight, pinLight, hardMix, difference, exclusion, subtract, divide, hue, saturation, color,
        luminosity, alpha,
        numModes
    };

    explicit BlendingMode (juce::int64 initialValue = passThrough);

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BlendingMode": its 30 elements in value order; only "linearDodge" has a label
    ("Linear Dodge (Add)" for "us-en"). */
class BlendingModeClass : public zek::EnumerationClassOf<BlendingMode, BlendingModeClass>
{ public: BlendingModeClass(); };

} // namespace palvo
