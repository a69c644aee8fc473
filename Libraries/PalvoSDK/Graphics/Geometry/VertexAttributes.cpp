/*
 * Gives the data-less VertexAttributes object its static class, whose constructor joins the shader
 * snippet to a concrete class based on "Object".
 */
#include "PalvoSDK/Graphics/Geometry/VertexAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "VertexAttributes.pglsl.h"

namespace palvo
{

VertexAttributes::VertexAttributes() = default;
VertexAttributes::~VertexAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (VertexAttributes)

VertexAttributesClass::VertexAttributesClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (VertexAttributes), { "Object", false })
{
}

} // namespace palvo
