/*
 * Binds the class to the generated source of its shader and declares it as a stage that takes
 * triangles and gives triangles; the C++ side adds no state or logic.
 */
#include "PalvoSDK/Layer/Geometry/FlatShadingGeometryShader.h"

#include "PalvoSDK/StaticClass.h"

#include "FlatShadingGeometryShader.pglsl.h"

namespace palvo
{

FlatShadingGeometryShader::FlatShadingGeometryShader() = default;
FlatShadingGeometryShader::~FlatShadingGeometryShader() = default;

PALVO_DEFINE_STATIC_CLASS (FlatShadingGeometryShader)

FlatShadingGeometryShaderClass::FlatShadingGeometryShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FlatShadingGeometryShader),
                     { "GeometryShader", false, { { "inputGeometryType", "\"triangles\"" }, { "outputGeometryType", "\"triangles\"" } } })
{
}

} // namespace palvo
