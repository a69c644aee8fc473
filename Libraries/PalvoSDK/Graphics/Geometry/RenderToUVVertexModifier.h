#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    Draws a geometry into its own UV space: every vertex is placed at (texCoord, 0), and its world
    position (the model matrix of the renderer globals applied to the position) is handed on in the
    colour attribute (w = 1). With `halfPixelFix`, the vertex also moves by half a pixel of the
    target, (0.5, 0.5) / the globals' target resolution. The intensity is ignored.
*/
class RenderToUVVertexModifier : public VertexModifier
{
public:
    /** halfPixelFix false. */
    RenderToUVVertexModifier();
    ~RenderToUVVertexModifier() override;

    /** Whether to shift by half a target pixel ("Boolean"), the snippet's bool `halfPixelFix`. */
    zek::Boolean halfPixelFix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderToUVVertexModifier": base "VertexModifier", `halfPixelFix`. */
class RenderToUVVertexModifierClass : public ShaderClassOf<RenderToUVVertexModifier, RenderToUVVertexModifierClass>
{
public:
    RenderToUVVertexModifierClass();
};

} // namespace palvo
