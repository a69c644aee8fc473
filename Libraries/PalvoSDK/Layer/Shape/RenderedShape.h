#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/Layer/Shape/RenderShapeShader.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class FrameBufferRenderer;

//==============================================================================
/**
    A shape replaced by its rasterisation: rasterize() draws `sourceShape` once over a bounding box
    with the RenderShapeShader it owns into three float textures (attributes, edge colour, fill
    colour) that `attributesSampler`, `edgeColorSampler` and `fillColorSampler` read, and records
    the box (`boundingBoxMinimum`, `boundingBoxMaximum`, reference pixels), the source's placement
    then (`referenceTransform`) and `closed`. Its snippet then answers the shape interface from the
    textures, also after the rendered shape is placed elsewhere or scaled (distances scale with the
    placement) and for pixels outside the box. `debugPosition` is bound to the snippet only.

    The textures are the target's: they stay valid while the frame-buffer renderer keeps them and
    is not used for another pass. Rendering thread, with the target's context current.
*/
class RenderedShape : public Shape
{
public:
    RenderedShape();
    ~RenderedShape() override;

    zek::WeakPointer<Shape> sourceShape;
    graphics::Sampler2d attributesSampler;
    graphics::Sampler2d edgeColorSampler;
    graphics::Sampler2d fillColorSampler;
    Canvas2dPosition boundingBoxMinimum;
    Canvas2dPosition boundingBoxMaximum;
    graphics::Matrix4d referenceTransform;
    zek::Boolean closed;
    Canvas2dPosition debugPosition;

    /** The largest texture side rasterize() makes. */
    static constexpr int maximumTextureSide = 8192;

    /** Rasterises `sourceShape` as placed now over the box from boxMinimum to boxMaximum (its canvas
        pixels) into target (initialised with a context and standard resources; its render targets
        are set to three 32-bit float colour targets of textureSize, each side limited to [1,
        maximumTextureSize]), then points the samplers at its textures, records the box, the source's
        placement as `referenceTransform` and as the rendered shape's own `placement`, its edge
        length and sourceIsClosed. False, the rendered shape left as it was, without a source shape,
        with an empty box, or when the pass could not be drawn. */
    bool rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                    glm::ivec2 textureSize, bool sourceIsClosed);

    /** Rasterises source as placed now over its box (Shape::computeBoundingBox through its
        placement; with wholeCanvas, the canvas of resolution) grown by 10 pixels, at a texel a
        pixel within [256, 32768] (see rasterize). False, nothing drawn, for a source whose box is
        empty or when the pass could not be drawn. */
    bool renderFrom (Shape& source, FrameBufferRenderer& renderer, glm::vec2 resolution, bool wholeCanvas);

    RenderShapeShader& getRenderShapeShader() noexcept      { return renderShapeShader; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The edge length at rasterisation scaled as the placement scales the reference pixels. */
    void updatePlacedValues (const glm::vec2& canvasResolution) override;

private:
    RenderShapeShader renderShapeShader;
    double referenceEdgeLength = 0.0;
};

/** The meta-class "RenderedShape": base "Shape", the snippet "RenderedShape.pglsl", its variables. */
class RenderedShapeClass : public ShaderClassOf<RenderedShape, RenderedShapeClass>
{ public: RenderedShapeClass(); };

} // namespace palvo
