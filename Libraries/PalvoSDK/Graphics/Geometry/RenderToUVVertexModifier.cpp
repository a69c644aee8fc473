/*
 * Binds the UV-space vertex modifier to its shader snippet and describes its one Boolean to the
 * object model, under the same name the snippet reads.
 */
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "RenderToUVVertexModifier.pglsl.h"

namespace palvo
{

RenderToUVVertexModifier::RenderToUVVertexModifier()
{
    // Embedded by value, so this object ties it to itself.
    halfPixelFix.setParent (this);
}

RenderToUVVertexModifier::~RenderToUVVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (RenderToUVVertexModifier)

RenderToUVVertexModifierClass::RenderToUVVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (RenderToUVVertexModifier),
                     { "VertexModifier", false, {}, { ZEK_VARIABLE (RenderToUVVertexModifier, halfPixelFix, "Boolean", false) } })
{
}

} // namespace palvo
