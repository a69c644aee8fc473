/*
 * Shared part of the stage elements that show a source in 3D. One mesh, from getGeometry() and
 * getSide(), serves three uses: plain drawing with a shader, drawing a colorizer in texture space,
 * and a readable table of the position behind each texture coordinate. That table has its own life
 * cycle: preload sets up its renderer, getPositionsPerUV renders and downloads it when it is out
 * of date, and unload releases it. Locators are drawn with the display and offered as helpers.
 */
#include "PalvoSDK/Project/Stage/StageDisplay.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Core/ExecutionContext.h"

#include <cmath>

namespace palvo
{

StageDisplay::StageDisplay()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &source, &processor, &displayLocators, &locators, &connectedSides })
        variable->setParent (this);

    alphaTest.setParent (this);
    // This alpha test is pushed in renderColorizedUV, around the grid that stands in for a missing
    // mesh.
    alphaTest.threshold.setValue (0.01);
    positionsLocator.setParent (this);
}

StageDisplay::~StageDisplay() = default;

void StageDisplay::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A change of the locators refreshes the matrices at once, but only while loaded. The base
    // class hears of every change in either case.
    if (&variable == &locators && isLoaded())
        updateWorldMatrices();

    DefaultCanvasProvider<StageElement>::variableChanged (variable, changedObject);
}

bool StageDisplay::preload()
{
    // Only prepares the renderer; the positions are rendered later, when getPositionsPerUV asks
    // for them.
    positions.initialize (getGraphicsContext(), *this);
    return true;
}

void StageDisplay::unload()
{
    positions.release();
}

Canvas* StageDisplay::getCanvasOfChild (zek::Object& child)
{
    // Climbs from the child towards the display. An object at any depth below the locators, or the
    // list itself, meets it on the way and gets the source's canvas; the rest reach the display
    // and are left to the base class.
    for (const auto* object = &child; object != nullptr && object != this; object = object->getParent())
        if (object == &locators)
            return source.getSourceCanvas();

    return DefaultCanvasProvider<StageElement>::getCanvasOfChild (child);
}

namespace
{
    template <typename Function>
    void forEachActiveLocator (zek::ObjectOwnedVector& locators, Function&& function)
    {
        // Elements that are not locators or not active are passed over, so drawing and helpers
        // work on the same set.
        for (int i = 0; i < locators.getNumElements(); ++i)
            if (auto* locator = dynamic_cast<Locator*> (locators.getElement (i)))
                if (locator->activation.getValue() == zek::ActivationState::active)
                    function (*locator);
    }
}

int StageDisplay::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    // Returned unchanged below: locators drawn here do not add to the base's result.
    const auto drawn = DefaultCanvasProvider<StageElement>::renderOnStage (renderer, context);

    if (displayLocators.getValue() && locators.getNumElements() > 0)
        forEachActiveLocator (locators, [&] (Locator& locator) { locator.renderOnStage (renderer); });

    if (! renderer.areHelpersEnabled())
        return drawn;

    // The helpers are added with the display's world matrix on the model stack, whereas the
    // locators' renderOnStage calls above get no matrix from here.
    renderer.pushModelMatrix (worldMatrix.getMatrix());
    forEachActiveLocator (locators, [&] (Locator& locator) { renderer.addHelper (locator); });
    renderer.popModelMatrix();
    return drawn;
}

// Pushes no model matrix, so the caller's current one applies.
void StageDisplay::drawGeometry (GraphicsRenderer& renderer, FragmentColorShader& shader)
{
    auto* geometry = getGeometry();

    if (geometry == nullptr)
        return;

    juce::String error;

    // Must succeed before the shader is begun; a mesh that cannot be prepared as triangles draws
    // nothing.
    if (! geometry->prepareDraw (renderer, graphics::GeometryType::triangles, false, error))
        return;

    if (renderer.beginDraw (&shader, nullptr))
    {
        geometry->drawTriangles (renderer, getSide());
        renderer.endDraw();
    }
}

// Null means none of its own, and renderColorizedUV then uses positionsLocator.
PixelLocator* StageDisplay::getOwnPixelLocator()
{
    return nullptr;
}

void StageDisplay::renderColorizedUV (GraphicsRenderer& renderer, StageDisplayColorizer& colorizer)
{
    auto* target = source.get();

    if (target == nullptr)
        return;

    PixelLocator* locator = nullptr;

    // Only this class is asked for a locator of its own; a null answer still ends at
    // positionsLocator.
    if (getClass() != nullptr && getClass()->getName() == pluginClassNames::surfaceLedScreen)
        locator = getOwnPixelLocator();

    if (locator == nullptr)
        locator = &positionsLocator;

    auto* geometry = getGeometry();
    // Set on every call, before beginDraw, because the caller may use the same colorizer for
    // several displays.
    colorizer.displayMatrix.setMatrix (worldMatrix.getMatrix());
    colorizer.pixelLocator.set (locator, true);

    auto* area = dynamic_cast<ContentArea*> (target);

    // Only a content area has a placement transform to push. The pop at the end tests the same
    // pointer, and lies outside the beginDraw block so that it also runs when drawing could not
    // begin.
    if (area != nullptr)
    {
        // The composed placement transform, widened with the identity z row and column.
        renderer.pushWindowMatrix (area->placementTransform.getMatrix());
    }

    if (renderer.beginDraw (&colorizer, nullptr))
    {
        auto* resources = renderer.getStandardResources();

        // With no mesh, or one without triangles, a standard grid is drawn instead, on both sides
        // and under the alpha test. Without standard resources neither branch draws.
        if (geometry != nullptr && geometry->getNumTriangles() > 0)
        {
            if (resources != nullptr)
            {
                renderer.pushVertexModifier (resources->getRenderToUVVertexModifier());
                renderer.pushModelMatrix (worldMatrix.getMatrix());
                geometry->drawTriangles (renderer, getSide());
                renderer.popModelMatrix();
                renderer.popVertexModifier();
            }
        }
        else if (resources != nullptr)
        {
            renderer.pushFragmentModifier (alphaTest);
            resources->getGrid1().drawTriangles (renderer, SurfaceSide::both);
            renderer.popFragmentModifier();
        }

        renderer.endDraw();
    }

    if (area != nullptr)
        renderer.popWindowMatrix();
}

// Null means that no positions can be given now: too few frames have been updated, there is no
// mesh, or rendering or download failed. Callers must be ready for it on any call. The result
// belongs to the display and must not be kept beyond it.
StageDisplay::PositionsPerUVCache* StageDisplay::getPositionsPerUV()
{
    if (getLastUpdateFrame() < framesBeforePositions)
        return nullptr;

    auto* geometry = getGeometry();

    if (geometry == nullptr)
        return nullptr;

    return positions.render (*this, source.getSourcePixelSize(), geometry, getSide()) ? &positions : nullptr;
}

//==============================================================================
StageDisplay::PositionsPerUVCache::PositionsPerUVCache() = default;
StageDisplay::PositionsPerUVCache::~PositionsPerUVCache() = default;

void StageDisplay::PositionsPerUVCache::initialize (graphics::GraphicsContext* context, StageDisplay& display)
{
    auto& parameters = renderer.getFrameBufferParameters();

    // Added only once, so a repeated preload does not pile up targets. Four 32-bit components per
    // pixel match the format that download reads into.
    if (parameters.renderTargets.getNumElements() == 0)
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                         graphics::PixelType::hdr32Bits, false, true, graphics::CubeFace::positiveX);

    renderer.initialize (context, &display, display.getName() + " - positions per uv", false);
}

void StageDisplay::PositionsPerUVCache::release()
{
    // The read lock has to be given back before the image it points into is cleared.
    unmapPixels();
    image.clear (zek::Notify::yes);
    renderer.releaseFrameBuffer();
}

glm::ivec2 StageDisplay::PositionsPerUVCache::limitResolution (glm::ivec2 resolution)
{
    const auto largest = juce::jmax (resolution.x, resolution.y);

    if (largest <= maximumSide)
        return resolution;

    // Both sides shrink by one factor, which keeps the proportions up to rounding. If maximumSide
    // were 1000, a size of 4000 x 1 would give scale 0.25 and 1000 x 1: the short side rounds to 0
    // and is lifted to 1, so no side vanishes.
    const auto scale = (double) maximumSide / (double) largest;
    return { juce::jlimit (1, maximumSide, (int) std::lround (resolution.x * scale)),
             juce::jlimit (1, maximumSide, (int) std::lround (resolution.y * scale)) };
}

bool StageDisplay::PositionsPerUVCache::render (StageDisplay& display, glm::ivec2 resolution, Geometry* geometry, int side)
{
    // Handed over before the isUpToDate test, so that the test and the rendering both see the
    // current mesh and side.
    renderer.geometry.set (geometry, true);
    renderer.side.setValue (side);

    const auto limited = limitResolution (resolution);

    if (limited != resolution)
    {
        // Said once for each size asked, not every frame the display asks again.
        if (limited != lastLimitedResolution)
            zek::getCurrentExecutionContext().warning ("Positions per UV of " + juce::String (resolution.x) + " x "
                                                       + juce::String (resolution.y) + " are reduced to "
                                                       + juce::String (limited.x) + " x " + juce::String (limited.y)
                                                       + " (" + display.getName() + ")");
        // The reduced size is remembered, not the requested one: successive requests that shrink
        // to the same size warn once.
        lastLimitedResolution = limited;
    }

    const glm::vec2 size (limited);

    // The rendered map and its downloaded copy must both fit. After release the image is empty, so
    // the positions are rendered and read back again.
    if (renderer.isUpToDate (display, size) && image.getWidth() == limited.x && image.getHeight() == limited.y)
        return true;

    if (renderer.renderUVMap (display, size) == nullptr)
        return false;

    return download();
}

bool StageDisplay::PositionsPerUVCache::download()
{
    // Changing the image's size can move its memory, so the old pointer is unlocked and dropped
    // first.
    unmapPixels();
    const graphics::PixelFormat format (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                        (juce::int64) zek::BufferComponentType::float32, graphics::PixelCompression::none);
    image.setFormatAndSize (format, renderer.getWidth(), renderer.getHeight());

    auto* texture = renderer.getFirstOutputTexture();
    auto* pixelBuffer = texture != nullptr ? texture->getPixelBuffer() : nullptr;

    // On failure pixels stays null, and both readers then answer zero.
    if (pixelBuffer == nullptr || ! pixelBuffer->readLevel (image, 0))
        return false;

    mapPixels();
    return true;
}

void StageDisplay::PositionsPerUVCache::mapPixels()
{
    // A non-null pointer also marks the lock as held, so a second call does not lock again and
    // each lock meets one unlock.
    if (pixels == nullptr && ! image.isEmpty())
        pixels = reinterpret_cast<const float*> (image.lockForReading());
}

void StageDisplay::PositionsPerUVCache::unmapPixels()
{
    if (pixels != nullptr)
        image.unlockReading (reinterpret_cast<const juce::uint8*> (pixels));

    pixels = nullptr;
}

glm::vec4 StageDisplay::PositionsPerUVCache::getPixel (int x, int y) const
{
    const auto width = image.getWidth(), height = image.getHeight();

    if (pixels == nullptr || x < 0 || x >= width || y < 0 || y >= height)
        return glm::vec4 (0.0f);

    // Rows are stored in the opposite vertical order to y. In a 4 x 3 image, pixel (1, 0) is texel
    // 1 + 4 * 2 = 9 and starts at float 36. The size_t casts keep the product from overflowing an
    // int.
    const auto* p = pixels + 4 * ((size_t) x + (size_t) width * (size_t) (height - 1 - y));
    return { p[0], p[1], p[2], p[3] };
}

glm::vec4 StageDisplay::PositionsPerUVCache::getInterpolated (float x, float y) const
{
    // Non-finite or outside coordinates would truncate to no valid (or no defined) texel.
    if (pixels == nullptr || ! std::isfinite (x) || ! std::isfinite (y)
         || x < 0.0f || y < 0.0f || x >= (float) image.getWidth() || y >= (float) image.getHeight())
        return glm::vec4 (0.0f);

    // Truncation equals rounding down here, since negative coordinates were turned away above:
    // 2.25 gives texel 2 and fraction 0.25.
    const auto ix = (int) x, iy = (int) y;
    const auto fx = x - (float) ix, fy = y - (float) iy;
    const auto p00 = getPixel (ix, iy), p10 = getPixel (ix + 1, iy);
    const auto p11 = getPixel (ix + 1, iy + 1), p01 = getPixel (ix, iy + 1);

    // A neighbour with w 0 holds no position, and blending with it would pull the result towards
    // the origin, so the nearest lower texel is returned as it is. This also covers the last
    // column and row, where getPixel answers zero for the neighbour outside.
    if (p10.w == 0.0f || p11.w == 0.0f || p01.w == 0.0f)
        return p00;

    // Blends along x in both rows, then along y. With x values 0 and 4 in the first row, 8 and 12
    // in the second, fx 0.25 and fy 0.5, the rows give 1 and 9, and the result is 5.
    const auto top = p00 + (p10 - p00) * fx;
    const auto bottom = p01 + (p11 - p01) * fx;
    return top + (bottom - top) * fy;
}

Sampler2dTexture* StageDisplay::PositionsPerUVCache::getPositionsTexture() const
{
    // The same texture that download reads back, for use without the copy in memory.
    return renderer.getFirstOutputTexture();
}

bool StageDisplay::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto visible = DefaultCanvasProvider<StageElement>::isVariableVisible (variable, declarator);

    if (&variable == &processor)
    {
        auto& pointer = const_cast<PipelineSourceWeakPointer&> (source);
        // The processor is shown only while the source points at this display's own one. Declaring
        // the source as a dependency ties the answer to it, so a new source can show or hide the
        // processor.
        declarator.declareDependency (pointer);
        return visible && pointer.get() == &processor;
    }

    if (&variable == &displayLocators)
    {
        // The switch has nothing to act on without locators, so its visibility depends on the
        // list.
        declarator.declareDependency (const_cast<zek::ObjectOwnedVector&> (locators));
        return visible && locators.size() > 0;
    }

    return visible;
}

Geometry* StageDisplay::getGeometryOf (zek::OwnedPointer<GeometryGenerator>& generator)
{
    auto* held = generator.get();
    return held != nullptr ? held->getGeometry() : nullptr;
}

juce::int64 StageDisplay::getGeometryVersionOf (zek::OwnedPointer<GeometryGenerator>& generator)
{
    auto version = generator.getNumChanges();

    // Counts both a change of generator and changes inside it. The added constant separates a held
    // generator from none: after 3 pointer changes an empty pointer gives 3, while a generator
    // with no changes gives 166454.
    if (auto* held = generator.get())
        version += held->getChangeCount() + 166451;

    return version;
}

PALVO_DEFINE_STATIC_CLASS (StageDisplay)

StageDisplayClass::StageDisplayClass()
    : CppClassOf ({ "StageElement", true, { { "mainValue", "\"source\"" } },
                    { ZEK_VARIABLE (StageDisplay, source, "PipelineSourceWeakPointer", false, { { "excludeFromPresets", "true" } }),
                      ZEK_VARIABLE (StageDisplay, processor, "ProcessorCompo", false,
                                    { { "excludeFromPresets", "true" }, { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (StageDisplay, displayLocators, "Boolean", false, { { "default", "false" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (StageDisplay, locators, "OwnedVector(Locator)", false,
                                    { { "displayInElementTree", "true" }, { "updateSubTree", "false" } }),
                      ZEK_VARIABLE (StageDisplay, connectedSides, "QuadrilateralSides", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
