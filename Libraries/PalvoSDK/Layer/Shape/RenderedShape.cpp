/*
 * Turns a shape into three textures and then stands in for it. renderFrom takes the source, works
 * out the pixel box and the texture size and hands them to rasterize, which prepares the target,
 * fills the owned shader and draws one full frame. The samplers, the box, the reference placement
 * and the edge length are recorded only after that pass has succeeded, so a failed one does not
 * leave them half updated. updatePlacedValues compares the current placement with that reference
 * to scale the edge length. rasterize reads sourceShape, so a direct caller has to set it first.
 */
#include "PalvoSDK/Layer/Shape/RenderedShape.h"

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include "RenderedShape.pglsl.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace palvo
{

namespace
{
    /** The three float colour targets of size, set only when the target does not have them yet (a
        change of the parameters makes a new frame buffer). */
    void describeTargets (FrameBufferRenderer& target, glm::ivec2 size)
    {
        auto& parameters = target.getFrameBufferParameters();
        auto& targets = parameters.renderTargets;
        // A wrong count skips the loop altogether; a target of another kind gives a null cast, and
        // the loop stops at the first mismatch.
        bool matching = targets.getNumElements() == 3;

        for (int i = 0; matching && i < 3; ++i)
        {
            auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (i));
            matching = colour != nullptr && colour->type.getValue() == graphics::PixelType::hdr32Bits
                        && colour->components.getValue() == graphics::PixelComponents::colorWithAlpha;
        }

        if (! matching)
        {
            parameters.multiSampling.setValue (0);
            parameters.enableMipMapping.setValue (false);
            // The old targets go first, since the loop below adds to the list: with leftovers it
            // would hold more than three, and the next call would rebuild it again.
            targets.resize (0, true);

            for (int i = 0; i < 3; ++i)
                parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                                 graphics::PixelType::hdr32Bits, false, true, graphics::CubeFace::positiveX);
        }

        // Needed on both paths: targets of the right format may still have the size of an earlier
        // box.
        target.setResolution (size.x, size.y);
    }
}

RenderedShape::RenderedShape()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &sourceShape, &attributesSampler, &edgeColorSampler, &fillColorSampler,
                                                                 &boundingBoxMinimum, &boundingBoxMaximum, &referenceTransform,
                                                                 &closed, &debugPosition })
        variable->setParent (this);
}

RenderedShape::~RenderedShape() = default;

bool RenderedShape::rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                               glm::ivec2 textureSize, bool sourceIsClosed)
{
    auto* source = sourceShape.get();

    // The comparison is negated so that NaN corners are refused as well, which a test for maximum
    // <= minimum would let through; the finite tests catch infinite corners. A shape that is its
    // own source is refused because it would be drawn from its own textures.
    if (source == nullptr || source == this || ! (boxMaximum.x > boxMinimum.x && boxMaximum.y > boxMinimum.y)
         || ! std::isfinite (boxMaximum.x - boxMinimum.x) || ! std::isfinite (boxMaximum.y - boxMinimum.y))
        return false;

    // A zero or negative side becomes 1 and a side of 10000 becomes 8192. The box keeps its
    // extent, so a limited texture covers the same area with larger texels.
    textureSize = glm::clamp (textureSize, glm::ivec2 (1), glm::ivec2 (maximumTextureSide));
    describeTargets (target, textureSize);

    renderShapeShader.shape.set (source, true);
    renderShapeShader.boundingBoxMinimum.setVec2 (boxMinimum);
    renderShapeShader.boundingBoxMaximum.setVec2 (boxMaximum);
    renderShapeShader.edgeLength.setValue (source->edgeLength.getValue());

    const auto& textures = target.renderFullFrame (renderShapeShader);

    if (textures.size() < 3 || target.getLastRenderedFrame() != -1 || textures[0] == nullptr || textures[1] == nullptr || textures[2] == nullptr)
        return false;

    // The indices follow the order of the render targets: 0 holds the attributes, 1 the edge
    // colour, 2 the fill colour.
    attributesSampler.pixelBuffer.set (textures[0]->getPixelBuffer(), true);
    edgeColorSampler.pixelBuffer.set (textures[1]->getPixelBuffer(), true);
    fillColorSampler.pixelBuffer.set (textures[2]->getPixelBuffer(), true);
    boundingBoxMinimum.setVec2 (boxMinimum);
    boundingBoxMaximum.setVec2 (boxMaximum);
    // The reference matrix and the reference edge length are both recorded before placeShape,
    // because updatePlacedValues works from them. With the placement equal to the reference its
    // scale is 1.
    referenceTransform.setMatrix (source->placement.getMatrix());
    closed.setValue (sourceIsClosed);
    referenceEdgeLength = source->edgeLength.getValue();
    // The canvas resolution is not known here, so zero is passed; a caller that knows it can place
    // the shape again, as RenderedShapeList does.
    placeShape (source->placement.getMatrix(), {});
    return true;
}

bool RenderedShape::renderFrom (Shape& source, FrameBufferRenderer& renderer, glm::vec2 resolution, bool wholeCanvas)
{
    if (&source == this)
        return false;

    // Stored ahead of the checks below, so the new source stays set even when they return false.
    if (sourceShape.get() != &source)
        sourceShape.set (&source, true);

    if (renderer.getGraphicsRenderer() == nullptr)
        return false;

    const auto box = source.computeBoundingBox();

    // The corners of an empty box lie at infinity: there is nothing to draw from them.
    if (box.isEmpty())
        return false;

    Box2d pixels;

    if (wholeCanvas)
        pixels = Box2d::fromCorners ({ 0.0f, 0.0f }, resolution);
    else
        pixels.addTransformedBox (source.placement.getMatrix(), box);

    // The margin adds 20 to each extent, so a shape of 100 by 40 pixels gives 120 by 60. It also
    // gives a box without width or height the positive extent that rasterize requires.
    const auto minimum = pixels.minimum - glm::vec2 (10.0f), maximum = pixels.maximum + glm::vec2 (10.0f);
    const auto extent = maximum - minimum;

    if (! (std::isfinite (extent.x) && std::isfinite (extent.y)))
        return false;

    // Limited while still floating point, because converting a float beyond the range of int is
    // undefined. An extent of 120 by 60 becomes 256 by 256 texels; one of 10000 passes here but is
    // cut to 8192 by rasterize.
    const auto size = glm::ivec2 (glm::clamp (glm::ceil (extent), glm::vec2 (256.0f), glm::vec2 (32768.0f)));
    // Set before the call because rasterize leaves the gamma alone, and the attributes texture
    // holds distances, which a gamma curve would distort.
    renderer.setRenderingGamma (1.0);
    return rasterize (renderer, minimum, maximum, size, false);
}

void RenderedShape::updatePlacedValues (const glm::vec2&)
{
    // Column vectors here: the placement after the inverse of the reference.
    const auto m = placement.getMatrix() * glm::inverse (referenceTransform.getMatrix());
    // The root mean square of the two axis scales: a uniform scale of 2 gives sqrt(4 + 4) /
    // sqrt(2) = 2, and scales of 1 and 7 give sqrt(50) / sqrt(2) = 5. A reference that cannot be
    // inverted makes this non-finite, and the edge length then becomes 0.
    const auto s = glm::length (glm::vec2 (glm::length (glm::vec3 (m[0])), glm::length (glm::vec3 (m[1])))) / std::sqrt (2.0f);
    edgeLength.setValue (std::isfinite (s) ? referenceEdgeLength * s : 0.0);
}

PALVO_DEFINE_STATIC_CLASS (RenderedShape)

RenderedShapeClass::RenderedShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (RenderedShape),
                     { "Shape", false, {},
                       { ZEK_VARIABLE (RenderedShape, sourceShape, "WeakPointer(Shape)", false),
                         ZEK_VARIABLE (RenderedShape, attributesSampler, "Sampler2d", false),
                         ZEK_VARIABLE (RenderedShape, edgeColorSampler, "Sampler2d", false),
                         ZEK_VARIABLE (RenderedShape, fillColorSampler, "Sampler2d", false),
                         ZEK_VARIABLE (RenderedShape, boundingBoxMinimum, "Canvas2dPosition", false),
                         ZEK_VARIABLE (RenderedShape, boundingBoxMaximum, "Canvas2dPosition", false),
                         ZEK_VARIABLE (RenderedShape, referenceTransform, "Matrix4d", false),
                         ZEK_VARIABLE (RenderedShape, closed, "Boolean", false),
                         ZEK_VARIABLE (RenderedShape, debugPosition, "Canvas2dPosition", false) } })
{
}

} // namespace palvo
