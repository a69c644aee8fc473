/*
 * Draws a generated texture on a plane in 3D space. render works on a copy of the result: the
 * modifiers run first, the model matrix follows from the canvas resolution they leave, the texture
 * is optionally placed in 2D, and then the plane is drawn. Renderer state is pushed before the
 * draw and taken back in reverse order after it. The early returns come before the first push, so
 * they leave no state behind.
 */
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

Single3dTextureRenderer::Single3dTextureRenderer() : anchor (glm::vec2 (0.5f, 0.5f))
{
    for (auto* variable : std::initializer_list<zek::Object*> { &pitch, &placement, &anchor, &texturePlacement, &plane })
        variable->setParent (this);

    // The pitch is in millimetres, and the factor 0.001 in computeModelMatrix relies on that.
    pitch.setClass (zek::findClass ("Size2d(PositiveMillimeters)"));
    pitch.linked.setValue (true, zek::Notify::no);
    pitch.setSize (10.0, 10.0, zek::Notify::no);
}

Single3dTextureRenderer::~Single3dTextureRenderer() = default;

glm::mat4 Single3dTextureRenderer::computeModelMatrix (const glm::vec2& resolution)
{
    // Millimetres per pixel times pixels, then 0.001 to get metres: a pitch of 10 × 10 on a 1920 ×
    // 1080 canvas gives a plane of 19.2 × 10.8 metres.
    const auto width = (float) (pitch.getWidthValue() * resolution.x * 0.001);
    const auto height = (float) (pitch.getHeightValue() * resolution.y * 0.001);
    const auto centre = anchor.toVec2();
    const auto placed = placement.get() != nullptr ? placement->getMatrix() : glm::mat4 (1.0f);

    // Applied from right to left. The anchor shift is in fractions of a unit plane, so it must act
    // before the scale; the placement then moves the finished plane. The plane lies in x and z,
    // which is why the height scales z and y keeps 1. An anchor of (0.5, 0.5) shifts nothing,
    // while (0, 0) shifts a 19.2 × 10.8 plane by 9.6 along x and 5.4 along z.
    return placed * glm::scale (glm::mat4 (1.0f), glm::vec3 (width, 1.0f, height))
            * glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f - centre.x, 0.0f, 0.5f - centre.y));
}

bool Single3dTextureRenderer::render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                                      LayerInterpreter& interpreter)
{
    if (! isRenderedBy (interpreter))
        return false;

    // The modifiers write into the result they are given, so they get a copy and the caller's
    // stays as it was.
    auto copy = result;

    if (! TextureModifier::applyTextureModifiers (modifiers, copy) || copy.texture == nullptr)
        return false;

    // Read after the modifiers have run, since they may have put another canvas into the copy.
    const auto resolution = copy.canvas != nullptr ? copy.canvas->getResolution() : glm::vec2();
    const auto model = computeModelMatrix (resolution);
    auto* texture = copy.texture;

    // Without a texture placement the modified texture goes on the plane directly, and the wrap
    // modes play no part.
    if (auto* placed = texturePlacement.get())
    {
        const auto transform = placed->getTransform();
        texture = makeDrawnTexture (texture, transform.get(), wrapModes, 1.0);
    }

    // The caller may already be inside the camera. Only a camera entered here is left again at the
    // end, so the caller's state is the same before and after.
    const auto entered = ! graphicsRenderer.isInsideCamera();

    if (entered)
        graphicsRenderer.enterCamera();

    graphicsRenderer.pushModelMatrix (model);
    depthBuffer.apply (graphicsRenderer);
    graphicsRenderer.pushBlendingMode (blendingMode.getValue());

    // The factor may pass 1 here: the shader takes the opacity as it is.
    auto& shader = graphicsRenderer.getTextureColorizer (texture, (double) (float) (opacityFactor * opacity.getValue()));
    // Both sides are drawn, so the plane can also be seen from behind.
    interpreter.renderGeometry (graphicsRenderer, plane, graphics::GeometryType::triangles, &shader, 1, SurfaceSide::both);

    graphicsRenderer.popBlendingMode();
    depthBuffer.restore (graphicsRenderer);
    graphicsRenderer.popModelMatrix();

    if (entered)
        graphicsRenderer.leaveCamera();

    return true;
}

// The placement default below turns by 1.5707963268 radians, a quarter turn about x, which stands
// the plane up. The constructor leaves both placements to these declared defaults, so the methods
// above have to cope with null ones.
PALVO_DEFINE_STATIC_CLASS (Single3dTextureRenderer)

Single3dTextureRendererClass::Single3dTextureRendererClass()
    : CppClassOf ({ "Leaf3dTextureRenderer", false, { { "friendlyName", "\"3D Renderer\"" } },
                    { ZEK_VARIABLE (Single3dTextureRenderer, pitch, "Size2d(PositiveMillimeters)", false,
                                    { { "default", "{width=10.0, height=10.0, linked=true}" } }),
                      ZEK_VARIABLE (Single3dTextureRenderer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement {orientation={x=1.5707963268, order=\"xzy\"}}" },
                                      { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (Single3dTextureRenderer, anchor, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      ZEK_VARIABLE (Single3dTextureRenderer, texturePlacement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement { scale={stretch = true, size = {width=1.0,height=1.0,linked=true}} }" },
                                      { "advanced", "true" } }) } })
{
}

} // namespace palvo
