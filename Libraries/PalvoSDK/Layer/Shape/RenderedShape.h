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
    A shape replaced by its rasterisation: renderFrom() (or rasterize(), over a box of the caller's)
    draws `sourceShape` once over a bounding box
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

    /** The sides of the textures renderFrom() makes are limited to these. */
    static constexpr int minimumTextureSide = 256;
    static constexpr int maximumTextureSide = 32768;
    /** The texture side renderFrom() gives a box extent of pixels: its ceiling as a 32-bit integer
        (the smallest one when it does not fit, is infinite or not a number), then limited to
        [minimumTextureSide, maximumTextureSide]. */
    static int computeTextureSide (float extent) noexcept;
    /** renderFrom() rasterises this many pixels around the source's box. */
    static constexpr float boxMargin = 10.0f;

    /** Rasterises source as placed now into renderer (initialised with a context and standard
        resources; its targets become three 32-bit float colour targets) over the source's pixel box
        grown by boxMargin, or with wholeCanvas over (0, 0) to resolution, at a texel a pixel (each
        side limited to [minimumTextureSide, maximumTextureSide]). Nothing is drawn when the stamp
        (source version + this shape's change count) is the one of the last rasterisation and the
        samplers hold its textures. False, nothing drawn, for a source whose box is empty or whose
        pixel box is not finite. */
    bool renderFrom (Shape& source, FrameBufferRenderer& renderer, const glm::vec2& resolution, bool wholeCanvas);

    /** Rasterises `sourceShape` as placed now over the box from boxMinimum to boxMaximum (its canvas
        pixels) into target at textureSize (each side limited to [1, maximumTextureSide]), then
        points the samplers at its textures, records the box, the source's placement as
        `referenceTransform` and as the rendered shape's own `placement`, and sourceIsClosed. False,
        the rendered shape left as it was, without a source shape, with an empty box, or when the
        pass could not be drawn. */
    bool rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                    glm::ivec2 textureSize, bool sourceIsClosed);

    bool isClosed() const override                      { return closed.getValue(); }
    /** The source's box at the last renderFrom(). */
    Box2d computeBoundingBox() const override           { return sourceBox; }
    void buildPath (Path2d& path) override;
    /** The edge of the source placed as this shape is. */
    bool computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal) override;
    float computeEdgeLength() override;

    RenderShapeShader& getRenderShapeShader() noexcept      { return renderShapeShader; }

    static zek::Class* getStaticClass() noexcept;

private:
    RenderShapeShader renderShapeShader;
    Box2d sourceBox;
    juce::int64 renderedVersion = -1;

    /** The source placed as this shape is, unless it is missing, this shape or being asked already. */
    Shape* placeSource();
    /** Draws source over the box at size into target and takes the textures; false when the pass
        gave no three textures. */
    bool drawOver (Shape& source, FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                   glm::ivec2 size);
};

/** The meta-class "RenderedShape": base "Shape", the snippet "RenderedShape.pglsl", its variables. */
class RenderedShapeClass : public ShaderClassOf<RenderedShape, RenderedShapeClass>
{ public: RenderedShapeClass(); };

} // namespace palvo
