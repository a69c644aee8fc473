#include "PalvoSDK/Layer/Shape/RenderedShape.h"

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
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
#include <limits>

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
            targets.resize (0, true);

            for (int i = 0; i < 3; ++i)
                parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                                 graphics::PixelType::hdr32Bits, false, true, graphics::CubeFace::positiveX);
        }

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

bool RenderedShape::drawOver (Shape& source, FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                              glm::ivec2 size)
{
    describeTargets (target, size);

    renderShapeShader.shape.set (&source, true);
    renderShapeShader.boundingBoxMinimum.setVec2 (boxMinimum);
    renderShapeShader.boundingBoxMaximum.setVec2 (boxMaximum);
    renderShapeShader.edgeLength.setValue (source.getEdgeLength().getValue());

    const auto& textures = target.renderFullFrame (renderShapeShader);

    if (textures.size() < 3 || target.getLastRenderedFrame() != -1 || textures[0] == nullptr || textures[1] == nullptr || textures[2] == nullptr)
        return false;

    attributesSampler.pixelBuffer.set (textures[0]->getPixelBuffer(), true);
    edgeColorSampler.pixelBuffer.set (textures[1]->getPixelBuffer(), true);
    fillColorSampler.pixelBuffer.set (textures[2]->getPixelBuffer(), true);
    return true;
}

int RenderedShape::computeTextureSide (float extent) noexcept
{
    const auto rounded = std::ceil ((double) extent);
    const auto truncated = rounded >= -2147483648.0 && rounded <= 2147483647.0 ? (int) rounded : std::numeric_limits<int>::min();
    return std::max (std::min (truncated, maximumTextureSide), minimumTextureSide);
}

bool RenderedShape::renderFrom (Shape& source, FrameBufferRenderer& renderer, const glm::vec2& resolution, bool wholeCanvas)
{
    if (&source == this)
        return false;

    const auto holdsTextures = attributesSampler.pixelBuffer.get() != nullptr && edgeColorSampler.pixelBuffer.get() != nullptr
                                && fillColorSampler.pixelBuffer.get() != nullptr;

    if (source.getVersion() + getNumChanges() == renderedVersion && sourceShape.get() == &source && holdsTextures)
        return true;

    // An empty box has its corners at infinity: there is nothing to draw, and no texture to make.
    const auto box = source.computeBoundingBox();
    Box2d pixels;

    if (wholeCanvas)
        pixels = Box2d::fromCorners (glm::vec2 (0.0f), resolution);
    else if (! box.isEmpty())
        pixels.addTransformedBox (source.placement.getMatrix(), box);

    if (pixels.isEmpty() || ! std::isfinite (pixels.getWidth()) || ! std::isfinite (pixels.getHeight()))
        return false;

    pixels.minimum -= glm::vec2 (boxMargin);
    pixels.maximum += glm::vec2 (boxMargin);

    // What the rasterisation records is derived from its source, never a user's edit.
    zek::VolatileTransactionScope derived (*this);

    sourceShape.set (&source, true);
    closed.setValue (source.isClosed());
    referenceTransform.setMatrix (source.placement.getMatrix());
    sourceBox = box;
    boundingBoxMinimum.setVec2 (pixels.minimum);
    boundingBoxMaximum.setVec2 (pixels.maximum);

    // A pass that cannot begin leaves the samplers as they were, and the stamp is still taken.
    drawOver (source, renderer, pixels.minimum, pixels.maximum,
              { computeTextureSide (pixels.getWidth()), computeTextureSide (pixels.getHeight()) });

    // Taken after the variables above have changed, so that an unchanged source is not drawn again.
    renderedVersion = source.getVersion() + getNumChanges();
    return true;
}

bool RenderedShape::rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                               glm::ivec2 textureSize, bool sourceIsClosed)
{
    auto* source = sourceShape.get();

    if (source == nullptr || source == this || ! (boxMaximum.x > boxMinimum.x && boxMaximum.y > boxMinimum.y)
         || ! std::isfinite (boxMaximum.x - boxMinimum.x) || ! std::isfinite (boxMaximum.y - boxMinimum.y))
        return false;

    if (! drawOver (*source, target, boxMinimum, boxMaximum, glm::clamp (textureSize, glm::ivec2 (1), glm::ivec2 (maximumTextureSide))))
        return false;

    boundingBoxMinimum.setVec2 (boxMinimum);
    boundingBoxMaximum.setVec2 (boxMaximum);
    referenceTransform.setMatrix (source->placement.getMatrix());
    closed.setValue (sourceIsClosed);
    sourceBox = source->computeBoundingBox();
    placeShape (source->placement.getMatrix(), source->getLastResolution());
    return true;
}

Shape* RenderedShape::placeSource()
{
    auto* source = sourceShape.get();

    if (source == nullptr || source == this || forwarding)
        return nullptr;

    source->placeShape (placement.getMatrix(), getLastResolution());
    return source;
}

void RenderedShape::buildPath (Path2d& path)
{
    if (auto* source = sourceShape.get(); source != nullptr && source != this && ! forwarding)
    {
        ReentryScope scope (forwarding);
        source->buildPath (path);
    }
}

bool RenderedShape::computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal)
{
    position = tangent = normal = glm::vec2 (0.0f);
    auto* source = placeSource();

    if (source == nullptr)
        return false;

    ReentryScope scope (forwarding);
    return source->computeEdgePoint (edgePosition, position, tangent, normal);
}

float RenderedShape::computeEdgeLength()
{
    auto* source = placeSource();

    if (source == nullptr)
        return 0.0f;

    ReentryScope scope (forwarding);
    return (float) source->getEdgeLength().getValue();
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
