/*
 * Carries a matrix to a vertex snippet that does the deforming. The C++ side only parents the
 * matrix and declares it as a variable beside the snippet source.
 */
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "Homogeneous2dVertexModifier.pglsl.h"

namespace palvo
{

Homogeneous2dVertexModifier::Homogeneous2dVertexModifier()
{
    // No value is set here, so the matrix keeps its own initial one.
    windowMatrix.setParent (this);
}

Homogeneous2dVertexModifier::~Homogeneous2dVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (Homogeneous2dVertexModifier)

Homogeneous2dVertexModifierClass::Homogeneous2dVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Homogeneous2dVertexModifier),
                     { "VertexModifier", false, {},
                       { ZEK_VARIABLE (Homogeneous2dVertexModifier, windowMatrix, "Matrix3d", false) } })
{
}

} // namespace palvo
