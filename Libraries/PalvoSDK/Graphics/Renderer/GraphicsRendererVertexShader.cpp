/*
 * Gives the abstract vertex stage its two inputs, the geometry and the selection of modifiers,
 * both declared as variables of its meta-class. The stage is made their parent so that changes to
 * either are reported to it.
 */
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererVertexShader.h"

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/StaticClass.h"

#include "GraphicsRendererVertexShader.pglsl.h"

namespace palvo
{

GraphicsRendererVertexShader::GraphicsRendererVertexShader()
{
    geometry.setParent (this);
    vertexModifiers.setParent (this);
}

// Defined here because the includes above make Geometry and VertexModifier complete types; the
// header only forward declares them.
GraphicsRendererVertexShader::~GraphicsRendererVertexShader() = default;

PALVO_DEFINE_STATIC_CLASS (GraphicsRendererVertexShader)

GraphicsRendererVertexShaderClass::GraphicsRendererVertexShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GraphicsRendererVertexShader),
                     { "VertexShader", true, {},
                       { ZEK_VARIABLE (GraphicsRendererVertexShader, geometry, "WeakPointer(Geometry)", false),
                         ZEK_VARIABLE (GraphicsRendererVertexShader, vertexModifiers, "Selection(VertexModifier)", false) } })
{
}

} // namespace palvo
