/*
 * Registers the three culling modes and translates them to OpenGL cull faces.
 */
#include "Graphics/Type/CullingMode.h"

namespace graphics
{

CullingMode::CullingMode (juce::int64 initialValue)
    : Enumeration (CullingModeClass::getInstance(), initialValue)
{
}

juce::uint32 CullingMode::toOpenGL (juce::int64 value) noexcept
{
    // The codes run against the enumerators: back (1) is 0x405 and front (2) is 0x404, so no
    // offset can replace the cases.
    switch (value)
    {
        case back: return 0x405; // GL_BACK
        case front: return 0x404; // GL_FRONT
        default: return 0;
    }
}

//==============================================================================
CullingModeClass::CullingModeClass()
{
    reserveElements (3);
    addElement ("none", {}, CullingMode::none);
    addElement ("back", {}, CullingMode::back);
    addElement ("front", {}, CullingMode::front);
}

} // namespace graphics
