/*
 * Gives fragment modifiers a shared list of geometry masks and binds the shader source that
 * evaluates it; the C++ side only holds the list and declares it to the class system.
 */
#include "PalvoSDK/Layer/Geometry/GeometryMaskBasedFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "GeometryMaskBasedFragmentModifier.pglsl.h"

namespace palvo
{

GeometryMaskBasedFragmentModifier::GeometryMaskBasedFragmentModifier()
{
    // The list is a direct member, so its parent is set by hand.
    masks.setParent (this);
}

GeometryMaskBasedFragmentModifier::~GeometryMaskBasedFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (GeometryMaskBasedFragmentModifier)

GeometryMaskBasedFragmentModifierClass::GeometryMaskBasedFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GeometryMaskBasedFragmentModifier),
                     { "FragmentModifier", true, {},
                       { ZEK_VARIABLE (GeometryMaskBasedFragmentModifier, masks, "OwnedVector(GeometryMask)", false) } })
{
}

} // namespace palvo
