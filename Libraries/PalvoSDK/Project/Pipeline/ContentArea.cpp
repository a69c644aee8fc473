/*
 * Maps nested areas onto rectangles of a content map's picture, both for drawing into them and for
 * reading them back. updateFromParent must run parents first, since it derives each area's
 * resolution and accumulated `placementTransform` from the parent's; renderToTarget then draws
 * with that one matrix. getTexture instead climbs to the rasterizer and extracts one placement per
 * level on the way back. Helpers, hit tests and bounds use just the local placement, in the
 * parent's space. The mask renderer lives from preload to unload, and a white texture stands in
 * for the masks outside that span.
 */
#include "PalvoSDK/Project/Pipeline/ContentArea.h"

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Homography.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/Accessor.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    /** value rounded to whole pixels; 0 (not applied) when it is not a usable pixel count. */
    juce::int32 roundToPixels (double value) noexcept
    {
        // The range is checked before the cast because converting an out-of-range double to an
        // integer is undefined. 639.6 gives 640, while NaN, infinity and -3 give 0.
        const auto rounded = std::trunc (value + 0.5);
        return std::isfinite (rounded) && rounded >= 0.0 && rounded <= (double) std::numeric_limits<juce::int32>::max()
                   ? (juce::int32) rounded : 0;
    }

    /** Texture coordinates (v downwards) to normalised device coordinates. */
    const glm::mat4 textureToDeviceMatrix { 2.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f, -2.0f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f,
                                            -1.0f, 1.0f, 0.0f, 1.0f };
}

ContentArea::ContentArea()
{
    // getParentArea climbs from a sub-area to its vector and on to that vector's parent, so
    // without this step for `areas` a nested area would pass for a root.
    for (auto* variable : std::initializer_list<zek::Object*> { &isDefaultTarget, &resolution, &displayHelperWireframe, &placement,
                                                                &placementTransform, &masks, &areas })
        variable->setParent (this);

    // An area drawn before its first updateFromParent therefore covers the whole picture.
    placementTransform.matrix.setMatrix (glm::mat3 (1.0f));
}

ContentArea::~ContentArea()
{
    // Covers an area destroyed while still loaded; after unload the pointer is already null.
    if (maskRenderer != nullptr)
        maskRenderer->releaseFrameBuffer();
}

ContentMap* ContentArea::getContentMap() const
{
    return zek::findAncestorOfType<ContentMap> (*this, -1);
}

ContentArea* ContentArea::getParentArea() const
{
    // A sub-area's owner is its parent's `areas` vector.
    auto* owner = getParent();
    // Any other kind of grandparent gives null, which the rest of the class reads as a root area.
    return owner != nullptr ? dynamic_cast<ContentArea*> (owner->getParent()) : nullptr;
}

bool ContentArea::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // True without reading a value: the name counts as handled and never reaches the base class.
    if (name == "enable3d")
        return true;

    return Element::loadVariable (importer, name);
}

bool ContentArea::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // A root area's size comes from the map's rasterizer, so there is nothing to edit here.
    if (&variable == &resolution && getParentArea() == nullptr)
        return false;

    return Element::isVariableEditable (variable, declarator);
}

bool ContentArea::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // This affects display alone: updateFromParent still applies the placement of a root area if
    // it has one.
    if (&variable == &placement && getParentArea() == nullptr)
        return false;

    return Element::isVariableVisible (variable, declarator);
}

Canvas* ContentArea::getParentCanvas() const
{
    if (auto* parentArea = getParentArea())
        return parentArea;

    auto* map = getContentMap();
    return map != nullptr ? &map->rasterizer : nullptr;
}

juce::String ContentArea::getTargetName() const
{
    // Recursion ends at the root area, which contributes the map's name in place of its own: "Top"
    // inside "Left" inside the root of "Wall" gives "Wall -> Left -> Top".
    if (auto* parentArea = getParentArea())
        return parentArea->getTargetName() + " -> " + getName();

    auto* map = getContentMap();
    return map != nullptr ? map->getName() : getName();
}

//==============================================================================
void ContentArea::updateFromParent (ContentArea* parent)
{
    // Following the parent is no edit of the user's.
    const zek::VolatileTransactionScope scope (*this);
    auto* extractor = getPlacement();

    if (parent != nullptr)
    {
        // A mirrored placement extracts as many pixels as the plain one.
        const auto scale = extractor != nullptr ? glm::abs (extractor->getScaleFactor()) : glm::vec2 (1.0f, 1.0f);
        // A parent of 1920 x 1080 with scale (0.5, -0.25) gives 960 x 270. An unusable product
        // becomes a zero side, which the resolution does not take over.
        const auto parentResolution = parent->getResolution();
        zek::PixelSize size;
        size.width.setValue (roundToPixels ((double) parentResolution.x * (double) scale.x), zek::Notify::no);
        size.height.setValue (roundToPixels ((double) parentResolution.y * (double) scale.y), zek::Notify::no);
        resolution.setSource ("Extracted Resolution", this, size);
    }
    else if (auto* map = getContentMap())
    {
        resolution.setSourceCanvas ("Content Map Resolution", &map->rasterizer);
    }

    const auto local = extractor != nullptr ? matrix4dToMatrix3d (extractor->getMatrix()) : glm::mat3 (1.0f);
    // The local matrix applies first, then the parent's, which must already be this frame's. If
    // the parent maps x to 0.5x + 0.5 and the area scales by 0.5, its right edge x = 1 goes to 0.5
    // and then to 0.75.
    placementTransform.matrix.setMatrix (parent != nullptr ? parent->placementTransform.matrix.getMatrix() * local : local);
}

Texture* ContentArea::getTexture (PipelineRenderer& pipelineRenderer, bool pixelized)
{
    // Since sub-areas ask their parent for its texture, one inactive ancestor makes the whole
    // branch below it return null.
    if (activation.getValue() != zek::ActivationState::active)
        return nullptr;

    Texture* parentTexture = nullptr;

    if (auto* parentArea = getParentArea())
        parentTexture = parentArea->getTexture (pipelineRenderer, pixelized);
    else if (auto* map = getContentMap())
        parentTexture = pipelineRenderer.getRasterizerTexture (map->rasterizer, pixelized, false);

    if (parentTexture == nullptr)
        return nullptr;

    auto* extractor = getPlacement();

    // Nothing to extract, so the caller gets the parent's own texture object and no extra sampling
    // step is added.
    if (extractor == nullptr || isIdentityMatrix (extractor->getMatrix()))
        return parentTexture;

    // The extracted texture only watches its transform: the area keeps the placement's alive.
    extractedTransform = extractor->getTransform();
    // The parent texture may itself be the parent area's `extractedTexture`, so nested areas form
    // a chain of members that must all stay alive and unchanged while the result is in use.
    extractedTexture.texture.set (parentTexture, false);
    extractedTexture.transform.set (extractedTransform.get(), false);
    return &extractedTexture;
}

bool ContentArea::renderToTarget (GraphicsRenderer& graphicsRenderer, PipelineRenderer*, Element& contentMap,
                                  TextureRenderer& layerRenderer, const TextureGenerationResult& result, double opacityFactor)
{
    if (! isRenderedBy (contentMap))
        return false;

    const auto areaMatrix = matrix3dToMatrix4d (placementTransform.matrix.getMatrix());
    // Takes device coordinates back to the area's unit square, where the modifier clips. With an
    // identity area matrix, device (-1, 1) becomes (0, 0) and the centre (0, 0) becomes (0.5,
    // 0.5).
    targetModifier.inverseWindowMatrix.setMatrix (glm::inverse (textureToDeviceMatrix * areaMatrix));
    // The mask is rendered before the scope below pushes anything, so that the area's window
    // matrix and modifier do not affect the mask's own drawing.
    targetModifier.maskTexture.set (getMaskTexture (result), false);

    struct DrawScope
    {
        // Pushes in the constructor and pops in reverse order in the destructor, so the renderer's
        // stacks are balanced even if drawing throws.
        DrawScope (GraphicsRenderer& r, const glm::mat4& window, FragmentModifier& modifier) : renderer (r)
        {
            renderer.pushWindowMatrix (window);
            renderer.pushFragmentModifier (modifier);
        }

        ~DrawScope()
        {
            renderer.popFragmentModifier();
            renderer.popWindowMatrix();
        }

        GraphicsRenderer& renderer;
    };

    // `placementTransform` already includes every ancestor, so a single push is enough; pushing
    // the ancestors' placements as well would apply them twice.
    const DrawScope scope (graphicsRenderer, areaMatrix, targetModifier);
    layerRenderer.drawTexture (graphicsRenderer, result, opacityFactor);
    return true;
}

Texture* ContentArea::getMaskTexture (const TextureGenerationResult& result) const
{
    if (maskRenderer != nullptr)
    {
        // Works on a copy so that the masks are laid out in the area's canvas while the caller's
        // result keeps its own. The const_cast is needed because this method is const and the
        // context takes a non-const canvas.
        auto maskContext = result;
        maskContext.canvas = const_cast<ContentArea*> (this);
        return maskRenderer->renderMaskStack (maskContext, masks, 1.0);
    }

    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? &resources->getWhiteTexture() : nullptr;
}

//==============================================================================
void ContentArea::collectHelpers (HelpersHost& host)
{
    // Registered before the push because drawHelpers pushes the placement itself; under the pushed
    // matrix it would count twice.
    host.addHelper (*this);
    auto* extractor = getPlacement();

    if (extractor != nullptr)
        host.pushWindowMatrix (extractor->getMatrix());

    for (int i = 0; i < masks.getNumElements(); ++i)
        if (auto* mask = masks.getTypedElement (i); mask != nullptr && mask->activation.getValue() == zek::ActivationState::active)
            mask->addHelpers (host);

    // An inactive sub-area is left out with its masks and everything nested in it. For the active
    // ones the recursion stacks each placement on those of its ancestors.
    for (int i = 0; i < areas.getNumElements(); ++i)
        if (auto* area = areas.getTypedElement (i); area != nullptr && area->activation.getValue() == zek::ActivationState::active)
            area->collectHelpers (host);

    if (auto* pipeline = findPipeline (*this))
        pipeline->stage.collectAreaHelpers (host, *this);

    // Same condition as the push, so that the host's stack is balanced for the siblings that
    // follow.
    if (extractor != nullptr)
        host.popWindowMatrix();
}

void ContentArea::drawHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    auto* extractor = getPlacement();

    if (extractor != nullptr)
        renderer.pushWindowMatrix (extractor->getMatrix());

    // endHelperDraw is called only after beginHelperDraw has returned true; the outline below
    // keeps to the same pairing.
    if (highlighted && renderer.beginHelperDraw (colorLabel))
    {
        renderer.drawLine ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f });
        renderer.drawLine ({ 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f });
        renderer.endHelperDraw();
    }

    if ((highlighted || displayHelperWireframe.getValue()) && renderer.beginHelperDraw (colorLabel))
    {
        const glm::vec3 corners[] = { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f }, { 0.0f, 1.0f, 0.0f } };

        // The corners run around the square and the modulo closes it: at i = 3 the line goes from
        // (0, 1) back to (0, 0).
        for (size_t i = 0; i < 4; ++i)
            renderer.drawLine (corners[i], corners[(i + 1) % 4]);

        renderer.endHelperDraw();
    }

    if (extractor != nullptr)
        renderer.popWindowMatrix();
}

//==============================================================================
bool ContentArea::preload()
{
    // From here on getMaskTexture renders the real masks instead of answering with the white
    // texture.
    maskRenderer = std::make_unique<TextureMaskFrameBufferRenderer>();
    maskRenderer->initialize (getGraphicsContext(), this, getShortPath() + " Mask", false);
    return true;
}

void ContentArea::unload()
{
    // The frame buffer goes before its renderer is deleted. The reset then puts getMaskTexture
    // back on the white texture.
    if (maskRenderer != nullptr)
        maskRenderer->releaseFrameBuffer();

    maskRenderer.reset();
}

double ContentArea::getRenderingGamma() const
{
    auto* map = getContentMap();
    return map != nullptr ? map->getRenderingGamma() : graphics::GammaValue::defaultGamma;
}

bool ContentArea::isRenderedBy (const Element& renderRoot) const
{
    // Without a map the comparison is against null and so false, since a reference has an address.
    return &renderRoot == getContentMap();
}

void ContentArea::collectRenderRoots (std::set<Element*>& roots)
{
    // As the roots form a set, several areas of one map add it just once.
    if (auto* map = getContentMap())
        roots.insert (map);
}

bool ContentArea::render (GraphicsRenderer& graphicsRenderer, PipelineRenderer* pipelineRenderer, Element& renderRoot,
                          TextureRenderer& leafRenderer, const TextureGenerationResult& result, double opacityFactor)
{
    return renderToTarget (graphicsRenderer, pipelineRenderer, renderRoot, leafRenderer, result, opacityFactor);
}

glm::vec2 ContentArea::getResolution() const
{
    // Only an inherited resolution with both sides zero falls back to the extracted size; a fixed
    // preset is returned as it stands, even when empty.
    const auto width = resolution.width.getValue(), height = resolution.height.getValue();

    // Before the map's first walk an inherited resolution is still empty: the parent's, extracted.
    if (width == 0 && height == 0 && resolution.preset.getValue() == imageResolutionPresets::inheritedResolution)
        return ExtractorCanvas<SceneTarget>::getResolution();

    return { (float) width, (float) height };
}

zek::Object* ContentArea::getRenderingParameters()
{
    auto* map = getContentMap();
    return map != nullptr ? &map->rasterizer.quality : nullptr;
}

// Measuring the placement in the area's own canvas would make it depend on the size it helps to
// define, so it is the one child that gets the outer canvas.
Canvas* ContentArea::getCanvasOfChild (zek::Object& child)
{
    // The placement is expressed in the canvas the area itself lies in.
    if (&child == static_cast<zek::Object*> (&placement))
        return &getElementCanvas (*this);

    return this;
}

//==============================================================================
void ContentArea::moveBy (const glm::vec2& delta)
{
    auto* extractor = getPlacement();
    // The position is looked up by name because not every placement need have one; without it the
    // move does nothing.
    auto* position = extractor != nullptr ? dynamic_cast<Canvas2dPosition*> (extractor->findVariable ("position")) : nullptr;

    if (position != nullptr)
        position->setVec2 (position->toVec2() + delta);
}

bool ContentArea::rayHitTest (const FloatSegment3d& segment, glm::vec3& point)
{
    auto* extractor = getPlacement();
    // With the segment in the area's frame, the test reduces to the plane z = 0 and a unit square,
    // whatever the placement does.
    const auto local = extractor != nullptr ? inverseTransformSegment3d (segment, extractor->getMatrix()) : segment;
    const auto vector = local.getVector();
    const auto length = glm::length (vector);

    // Written as a negation so that a NaN length is rejected along with zero, before the division.
    if (! (length > 0.0f))
        return false;

    // Normalising makes the parallel test below independent of the segment's length.
    const auto direction = vector / length;

    if (std::abs (direction.z) < 1.0e-4f)
        return false;

    // Moves along the direction until z is 0: from (0.5, 0.5, 2) with direction (0, 0, -1) the
    // factor is -2, which gives (0.5, 0.5, 0).
    const auto hit = local.start - direction * (local.start.z / direction.z);

    if (! (hit.x >= 0.0f && hit.x <= 1.0f && hit.y >= 0.0f && hit.y <= 1.0f))
        return false;

    // The point is in the area's own unit coordinates, not the parent's, with z set to exactly 0
    // to drop any rounding residue.
    point = glm::vec3 (hit.x, hit.y, 0.0f);
    return true;
}

Box3d ContentArea::getBoundingBox()
{
    // The box starts in the area's frame and ends in the parent's, the space in which rayHitTest
    // takes its segment.
    Box3d box (glm::vec3 (0.0f), glm::vec3 (1.0f));

    if (auto* extractor = getPlacement())
        box.transform (extractor->getMatrix());

    return box;
}

// The variables below are declared in the order in which the constructor parents them. The flag
// true marks the two read-only ones, `isDefaultTarget` and `placementTransform`, which are set by
// code.
PALVO_DEFINE_STATIC_CLASS (ContentArea)

ContentAreaClass::ContentAreaClass()
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (ContentArea, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ContentArea, resolution, "InheritableImageResolution", false),
                      ZEK_VARIABLE (ContentArea, displayHelperWireframe, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ContentArea, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement {scale = => 'SizePlacement2dScale {size={width=1.0,height=1.0}}}" } }),
                      ZEK_VARIABLE (ContentArea, placementTransform, "Homogeneous2dTransform", true, { { "internal", "true" } }),
                      ZEK_VARIABLE (ContentArea, masks, "OwnedVector(TextureMask)", false),
                      ZEK_VARIABLE (ContentArea, areas, "OwnedVector(ContentArea)", false) } })
{
}

} // namespace palvo
