/*
 * Supplies the constructor and the meta-class of the modifier that places instances, publishing
 * the buffer `matrices` to the shader.
 */
#include "PalvoSDK/Graphics/Geometry/PlaceInstanceVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "PlaceInstanceVertexModifier.pglsl.h"

namespace palvo
{

PlaceInstanceVertexModifier::PlaceInstanceVertexModifier()
{
    // Links the member buffer to its owner, as the buffer is not given one at construction.
    matrices.setParent (this);
}

PlaceInstanceVertexModifier::~PlaceInstanceVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (PlaceInstanceVertexModifier)

PlaceInstanceVertexModifierClass::PlaceInstanceVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PlaceInstanceVertexModifier),
                     { "VertexModifier", false, {}, { ZEK_VARIABLE (PlaceInstanceVertexModifier, matrices, "Vector4Buffer", false) } })
{
}

} // namespace palvo
