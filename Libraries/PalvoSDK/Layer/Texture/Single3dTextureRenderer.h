#pragma once

#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Texture/Leaf3dTextureRenderer.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The renderer that draws its texture on a plane in 3D: the plane measures `pitch` (the size of a
    texture pixel in millimetres, 10 × 10 linked) times the canvas resolution, stands at its
    `placement` (upright by default: a quarter turn about x) with its `anchor` (a point of the
    texture, the centre by default) at the placement's origin, and shows the texture through
    `texturePlacement` (stretched over the whole plane by default, advanced) with the wrap modes. The
    opacity reaches the shader unclamped. Rendering thread.
*/
class Single3dTextureRenderer : public Leaf3dTextureRenderer
{
public:
    Single3dTextureRenderer();
    ~Single3dTextureRenderer() override;

    Size2d pitch;
    zek::OwnedPointer<Placement3d> placement;
    Canvas2dPosition anchor;
    zek::OwnedPointer<Placement2d> texturePlacement;

    /** The model matrix of the plane for a canvas of resolution pixels: the placement's matrix (the
        identity without one) × S (w, 1, h) × T (0.5 − anchor.x, 0, 0.5 − anchor.y), w and h being
        the pitch times the resolution, in metres. */
    glm::mat4 computeModelMatrix (const glm::vec2& resolution);
    /** The plane drawn. */
    PlaneGeometry& getPlane() noexcept                              { return plane; }

    /** Not drawn in the pass, or no texture left by the modifiers: false. Else the texture (through
        `texturePlacement`) on the plane, inside the camera, with the model matrix, the depth settings
        and the blending mode, at opacityFactor × `opacity`. */
    bool render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                 LayerInterpreter& interpreter) override;

    static zek::Class* getStaticClass() noexcept;

private:
    PlaneGeometry plane;
};

/** The meta-class "Single3dTextureRenderer": base "Leaf3dTextureRenderer", friendlyName "3D Renderer";
    pitch (Size2d(PositiveMillimeters), 10 × 10 linked), placement (OwnedPointer(Placement3d), a
    PositionOrientationSize3dPlacement turned upright), anchor (Canvas2dPosition, the centre),
    texturePlacement (OwnedPointer(Placement2d), a stretched Parametric2dPlacement, advanced). */
class Single3dTextureRendererClass : public zek::CppClassOf<Single3dTextureRenderer, Single3dTextureRendererClass>
{ public: Single3dTextureRendererClass(); };

} // namespace palvo
