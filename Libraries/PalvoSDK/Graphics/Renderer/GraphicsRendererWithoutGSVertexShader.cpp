/*
 * Supplies the snippet of the stage that feeds the fragment shader directly; it adds no variables
 * to those of its base "GraphicsRendererVertexShader" and, unlike that base, can be instantiated.
 */
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithoutGSVertexShader.h"

#include "PalvoSDK/StaticClass.h"

#include "GraphicsRendererWithoutGSVertexShader.pglsl.h"

namespace palvo
{

GraphicsRendererWithoutGSVertexShader::GraphicsRendererWithoutGSVertexShader() = default;

PALVO_DEFINE_STATIC_CLASS (GraphicsRendererWithoutGSVertexShader)

GraphicsRendererWithoutGSVertexShaderClass::GraphicsRendererWithoutGSVertexShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GraphicsRendererWithoutGSVertexShader), { "GraphicsRendererVertexShader", false })
{
}

} // namespace palvo
