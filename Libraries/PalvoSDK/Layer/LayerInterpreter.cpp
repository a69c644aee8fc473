/*
 * Holds the geometry and texture draws that interpreters can share. Both leave the renderer as
 * they found it: the camera is left if it was entered here, and the pushed blending mode is
 * popped.
 */
#include "PalvoSDK/Layer/LayerInterpreter.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/TextureRenderer.h"

namespace palvo
{

bool LayerInterpreter::renderGeometry (GraphicsRenderer& graphicsRenderer, Geometry& geometry, juce::int64 primitiveKind,
                                       FragmentColorShader* shader, int instanceCount, int side)
{
    if (! renders3d() || primitiveKind == graphics::GeometryType::volume)
        return false;

    // Remembers who opened the camera: for a caller already inside, this is false and the camera
    // stays open after the draw.
    const auto entered = ! graphicsRenderer.isInsideCamera();

    if (entered)
        graphicsRenderer.enterCamera();

    // A count of 1 honours side; a count of 3 takes the other branch, where side is not used.
    if (instanceCount == 1)
    {
        geometry.render (graphicsRenderer, shader, nullptr, primitiveKind, side);
    }
    else
    {
        // Instances go through the geometry's own draw, which takes their count; triangles then draw
        // both sides as the culling stands.
        juce::String error;

        // The order matters: beginDraw is tried after a successful prepareDraw, and endDraw is
        // called only when beginDraw succeeded.
        if (geometry.prepareDraw (graphicsRenderer, primitiveKind, false, error) && graphicsRenderer.beginDraw (shader, nullptr))
        {
            geometry.draw (graphicsRenderer, primitiveKind, instanceCount);
            graphicsRenderer.endDraw();
        }
    }

    if (entered)
        graphicsRenderer.leaveCamera();

    return true;
}

bool LayerInterpreter::renderTextureDirectly (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                                              const TextureGenerationResult& result, double opacityFactor)
{
    // The mode must be on the stack before drawTexture and off it afterwards, or later draws would
    // blend with this leaf's mode.
    graphicsRenderer.pushBlendingMode (leafRenderer.getBlendingMode());
    leafRenderer.drawTexture (graphicsRenderer, result, opacityFactor);
    graphicsRenderer.popBlendingMode();
    return true;
}

} // namespace palvo
