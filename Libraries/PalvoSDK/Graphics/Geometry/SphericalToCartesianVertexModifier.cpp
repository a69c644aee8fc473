/*
 * Defines the modifier's meta-class, which passes ShaderClassOf the shader source from the
 * included pglsl header and "VertexModifier" as its base; the modifier's own constructor and
 * destructor add no code of their own.
 */
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "SphericalToCartesianVertexModifier.pglsl.h"

namespace palvo
{

SphericalToCartesianVertexModifier::SphericalToCartesianVertexModifier() = default;
SphericalToCartesianVertexModifier::~SphericalToCartesianVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (SphericalToCartesianVertexModifier)

SphericalToCartesianVertexModifierClass::SphericalToCartesianVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SphericalToCartesianVertexModifier), { "VertexModifier", false })
{
}

} // namespace palvo
