/*
 * Sets up the abstract direction lookup and describes it to the shader engine with one variable,
 * the rotation, which is not marked dynamic as the depth map's matrices are.
 */
#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"

#include "PalvoSDK/StaticClass.h"

#include "DirectionalMap.pglsl.h"

namespace palvo
{

DirectionalMap::DirectionalMap()
{
    rotationMatrix.setParent (this);
}

DirectionalMap::~DirectionalMap() = default;

PALVO_DEFINE_STATIC_CLASS (DirectionalMap)

DirectionalMapClass::DirectionalMapClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DirectionalMap),
                     { "Object", true, {}, { ZEK_VARIABLE (DirectionalMap, rotationMatrix, "Matrix3d", false) } })
{
}

} // namespace palvo
