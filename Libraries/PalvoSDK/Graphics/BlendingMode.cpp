/*
 * Builds the enumeration class of the blending modes from a table of names. The constructor walks
 * the table by index and uses that index as the element's value, so the table must keep the order
 * of the enum in the header.
 */
#include "PalvoSDK/Graphics/BlendingMode.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

BlendingMode::BlendingMode (juce::int64 initialValue) : Enumeration (BlendingModeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (BlendingMode)

namespace
{
    const char* const blendingModeNames[] =
    {
        "passThrough", "replace", "normal", "dissolve", "darken", "multiply", "colorBurn", "linearBurn",
        "darkerColor", "lighten", "screen", "colorDodge", "linearDodge", "lighterColor", "overlay", "softLight",
        "hardLight", "vividLight", "linearLight", "pinLight", "hardMix", "difference", "exclusion", "subtract",
        "divide", "hue", "saturation", "color", "luminosity", "alpha"
    };

    // Catches a name added or dropped on one side only; two swapped names would still compile and
    // exchange their values.
    static_assert (std::size (blendingModeNames) == BlendingMode::numModes);
}

BlendingModeClass::BlendingModeClass()
{
    reserveElements (BlendingMode::numModes);

    for (int value = 0; value < BlendingMode::numModes; ++value)
    {
        if (value == BlendingMode::linearDodge)
            addElement (blendingModeNames[value], {}, value, { { "us-en", "Linear Dodge (Add)" } });
        else
            addElement (blendingModeNames[value], {}, value);
    }
}

} // namespace palvo
