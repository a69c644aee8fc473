/*
 * Supplies the snippet of the stage used ahead of a geometry shader; the geometry and modifier
 * variables come from the abstract base "GraphicsRendererVertexShader", and this class can be
 * instantiated.
 */
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithGSVertexShader.h"

#include "PalvoSDK/StaticClass.h"

#include "GraphicsRendererWithGSVertexShader.pglsl.h"

namespace palvo
{

GraphicsRendererWithGSVertexShader::GraphicsRendererWithGSVertexShader() = default;

PALVO_DEFINE_STATIC_CLASS (GraphicsRendererWithGSVertexShader)

GraphicsRendererWithGSVertexShaderClass::GraphicsRendererWithGSVertexShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GraphicsRendererWithGSVertexShader), { "GraphicsRendererVertexShader", false })
{
}

} // namespace palvo
