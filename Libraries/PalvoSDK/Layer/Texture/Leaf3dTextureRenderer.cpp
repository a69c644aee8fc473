/*
 * Supplies the answers shared by renderers that draw on a surface in 3D: the interpreter decides
 * whether a pass includes them, and the depth settings decide whether they need a depth buffer.
 */
#include "PalvoSDK/Layer/Texture/Leaf3dTextureRenderer.h"

#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Leaf3dTextureRenderer::Leaf3dTextureRenderer()
{
    depthBuffer.setParent (this);
}

Leaf3dTextureRenderer::~Leaf3dTextureRenderer() = default;

bool Leaf3dTextureRenderer::isRenderedBy (LayerInterpreter& interpreter)
{
    return interpreter.renders3d();
}

bool Leaf3dTextureRenderer::usesDepthBuffer()
{
    return depthBuffer.usesDepthBuffer();
}

Box2d Leaf3dTextureRenderer::computeBoundingBox (const Box2d&)
{
    // The canvas box passed in is ignored, so the answer is the same for every canvas.
    return Box2d (Box2d::Initial::unit);
}

PALVO_DEFINE_STATIC_CLASS (Leaf3dTextureRenderer)

Leaf3dTextureRendererClass::Leaf3dTextureRendererClass()
    : CppClassOf ({ "LeafTextureRenderer", true, {},
                    { ZEK_VARIABLE (Leaf3dTextureRenderer, depthBuffer, "RendererDepthSettings", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
