/*
 * Sets up the abstract depth map and its empty variant and describes both to the shader engine.
 * The base class declares the two matrices as dynamic variables; the empty map adds no variables
 * and gets the matrices through its base.
 */
#include "PalvoSDK/Graphics/Texture/DepthMap.h"

#include "PalvoSDK/StaticClass.h"

#include "DepthMap.pglsl.h"
#include "EmptyDepthMap.pglsl.h"

namespace palvo
{

DepthMap::DepthMap()
{
    // A variable added to this class needs its setParent here as well as its ZEK_VARIABLE entry
    // below.
    projectionMatrix.setParent (this);
    inverseProjectionMatrix.setParent (this);
}

DepthMap::~DepthMap() = default;

EmptyDepthMap::EmptyDepthMap() = default;
EmptyDepthMap::~EmptyDepthMap() = default;

PALVO_DEFINE_STATIC_CLASS (DepthMap)
PALVO_DEFINE_STATIC_CLASS (EmptyDepthMap)

DepthMapClass::DepthMapClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DepthMap),
                     { "Object", true, {},
                       { ZEK_VARIABLE (DepthMap, projectionMatrix, "Matrix4d", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (DepthMap, inverseProjectionMatrix, "Matrix4d", false, { { "dynamic", "true" } }) } })
{
}

EmptyDepthMapClass::EmptyDepthMapClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (EmptyDepthMap), { "DepthMap", false })
{
}

} // namespace palvo
