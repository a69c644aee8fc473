/*
 * Maps the four ways a mask combines with those before it to the renderer's blending modes, and
 * gives the enumeration's meta-class their names.
 */
#include "PalvoSDK/Layer/Texture/TextureMaskBlendingMode.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

TextureMaskBlendingMode::TextureMaskBlendingMode (juce::int64 initialValue)
    : Enumeration (TextureMaskBlendingModeClass::getInstance(), initialValue) {}

juce::int64 TextureMaskBlendingMode::getRendererBlendingMode (juce::int64 mode) noexcept
{
    switch (mode)
    {
        case add:       return BlendingMode::linearDodge;
        case remove:    return BlendingMode::subtract;
        case multiply:  return BlendingMode::multiply;
        // Values outside the enumeration land here too, so an unknown mode overwrites what earlier
        // masks drew.
        default:        return BlendingMode::replace;
    }
}

PALVO_DEFINE_STATIC_CLASS (TextureMaskBlendingMode)

namespace
{
    // The index is the element's value: "remove" at index 1 must match the enum's 1. The assertion
    // below checks only the count, not the order.
    const char* const textureMaskBlendingModeNames[] = { "add", "remove", "multiply", "replace" };

    static_assert (std::size (textureMaskBlendingModeNames) == TextureMaskBlendingMode::numModes);
}

TextureMaskBlendingModeClass::TextureMaskBlendingModeClass()
{
    reserveElements (TextureMaskBlendingMode::numModes);

    for (int value = 0; value < TextureMaskBlendingMode::numModes; ++value)
        addElement (textureMaskBlendingModeNames[value], {}, value);
}

} // namespace palvo
