#pragma once

#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Texture/LeafTextureRenderer.h"

namespace palvo
{

//==============================================================================
/**
    A leaf renderer that draws its texture on a surface in 3D space: it takes part in the passes
    that draw 3D content, draws with its `depthBuffer` settings (advanced) and covers the whole unit
    box of its canvas in 2D. It names no scene target. Abstract: the single 3D renderer says what it
    draws. Rendering thread.
*/
class Leaf3dTextureRenderer : public LeafTextureRenderer
{
public:
    Leaf3dTextureRenderer();
    ~Leaf3dTextureRenderer() override;

    RendererDepthSettings depthBuffer;

    /** In a pass that draws 3D content. */
    bool isRenderedBy (LayerInterpreter& interpreter) override;
    /** When `depthBuffer` tests or writes depth. */
    bool usesDepthBuffer() override;
    /** The unit box. */
    Box2d computeBoundingBox (const Box2d& canvasBox) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Leaf3dTextureRenderer": abstract, base "LeafTextureRenderer"; depthBuffer
    (RendererDepthSettings, advanced). */
class Leaf3dTextureRendererClass : public zek::CppClassOf<Leaf3dTextureRenderer, Leaf3dTextureRendererClass>
{ public: Leaf3dTextureRendererClass(); };

} // namespace palvo
