/*
 * Supplies the constructors and the meta-class of a vertex modifier whose state is one matrix,
 * published to the shader and the object system as the variable `matrix`.
 */
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "HomogeneousVertexModifier.pglsl.h"

namespace palvo
{

HomogeneousVertexModifier::HomogeneousVertexModifier()
{
    // Both constructors make this link, since the matrix is a member object that has to be told
    // its owner.
    matrix.setParent (this);
}

HomogeneousVertexModifier::HomogeneousVertexModifier (const glm::mat4& m)
    : matrix (m)
{
    matrix.setParent (this);
}

HomogeneousVertexModifier::~HomogeneousVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (HomogeneousVertexModifier)

HomogeneousVertexModifierClass::HomogeneousVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HomogeneousVertexModifier),
                     { "VertexModifier", false, {}, { ZEK_VARIABLE (HomogeneousVertexModifier, matrix, "Matrix4d", false) } })
{
}

} // namespace palvo
