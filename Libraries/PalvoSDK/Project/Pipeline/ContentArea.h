#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Graphics/InteractivelyMovable.h"
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/ExtractorCanvas.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <memory>

namespace palvo
{

class ContentMap;
class HelpersHost;
class TextureMaskFrameBufferRenderer;

//==============================================================================
/**
    A rectangle of a content map's picture and a scene target: the texture renderers of a scene name
    areas as their targets, and the map's pass draws into an area only what is aimed at it, clipped
    to its rectangle and multiplied by its `masks`. Areas nest (`areas`); a map's root area covers
    the whole picture. A sub-area is placed in its parent by its 2D `placement` (the whole parent by
    default) and may fix its own `resolution`; a root area hides its placement and cannot edit its
    resolution. Each frame the map's walk calls updateFromParent, parents first: the `resolution`
    follows the parent's (scaled by the placement) while it is inherited, and `placementTransform`
    (read-only) takes the area's unit square into the map's texture coordinates through every
    ancestor. An area is also a source: getTexture gives the part of the map's picture it covers.
    `displayHelperWireframe` shows its outline on screen; the pipeline alone sets
    `isDefaultTarget` (read-only). Every operation that needs the content map above the area
    answers null, false or nothing without one. Rendering thread.
*/
class ContentArea : public Element,
                    public ExtractorCanvas<SceneTarget>,
                    public CanvasProvider,
                    public InteractivelyMovable,
                    public HitTestable
{
public:
    ContentArea();
    ~ContentArea() override;

    // isDefaultTarget is the scene target's; the area parents and declares it first.
    InheritableImageResolution resolution;
    zek::Boolean displayHelperWireframe;
    zek::OwnedPointer<Placement2d> placement;
    Homogeneous2dTransform placementTransform;
    zek::OwnedVector<TextureMask> masks;
    zek::OwnedVector<ContentArea> areas;

    /** The content map the area belongs to (its owner or the nearest map above), or null. */
    ContentMap* getContentMap() const;
    /** The area whose `areas` hold this one, or null for a root area. */
    ContentArea* getParentArea() const;
    /** The `placement`, or null. */
    Placement2d* getPlacement() const                           { return placement.get(); }
    /** The parent area, else the canvas of the content map's rasterizer, else null. */
    Canvas* getParentCanvas() const;

    //==============================================================================
    /** Once a frame, parents before children (parent: null for a root area). A sub-area inherits
        the parent canvas's resolution times the placement's scale factors, rounded to whole pixels
        ("Extracted Resolution"); a root area the rasterizer's ("Content Map Resolution"). Either is
        applied only while `resolution` is inherited and has no zero side. `placementTransform`
        becomes parent's × the placement's 2D matrix (the local matrix alone for a root area).
        Outside the undo history. */
    void updateFromParent (ContentArea* parent);

    /** The part of the map's picture the area covers this frame: the parent's texture (for a root
        area the rasterizer's output rendered by pipelineRenderer; pixelized asks for its pixelized
        form) extracted through the placement, or the parent's texture itself when the placement
        moves nothing (identity within 1e-9) or there is none. Null for an inactive area, without a
        map or without a parent texture. Valid until the next call. */
    Texture* getTexture (PipelineRenderer& pipelineRenderer, bool pixelized);

    /** Draws what layerRenderer finished (result, at opacityFactor) into the area when contentMap is
        the area's map: the window matrix times `placementTransform`, under the target modifier
        that discards what falls outside the area's unit square (within 1e-6) or where the mask is 0
        and scales alpha by the mask. Whether it drew: false, and nothing drawn, for another map. */
    bool renderToTarget (GraphicsRenderer& graphicsRenderer, PipelineRenderer* pipelineRenderer, Element& contentMap,
                         TextureRenderer& layerRenderer, const TextureGenerationResult& result, double opacityFactor);

    /** The combined `masks` for result drawn in the area's canvas; the white texture while the area
        is not loaded (no mask renderer), which keeps every fragment. */
    Texture* getMaskTexture (const TextureGenerationResult& result) const;

    /** The parent area's target name, " -> " and the area's name; the map's name for a root area;
        the area's own name without either. */
    juce::String getTargetName() const;

    /** Registers the area with host, then (under its placement's matrix) the helpers of its active
        masks, its active sub-areas' in turn and the stage's helpers for the area. */
    void collectHelpers (HelpersHost& host);
    /** Under the placement's matrix: the diagonals of the unit square when highlighted, and its
        outline when highlighted or `displayHelperWireframe` is on, in the area's colour label
        (white for black). */
    void drawHelpers (GraphicsRenderer& renderer, bool highlighted);

    /** The target modifier renderToTarget pushes (its matrix and mask are those of the last draw). */
    ContentAreaTargetFragmentModifier& getTargetModifier() noexcept                 { return targetModifier; }

    //==============================================================================
    // Element.
    /** Older States: "enable3d" is gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** `resolution` is editable only in a sub-area. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `placement` is shown only in a sub-area. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Makes the mask renderer (no frame buffer yet). */
    bool preload() override;
    /** Releases the mask renderer's frame buffer and deletes it. */
    void unload() override;
    /** drawHelpers, highlighted while the area is selected (enabled). */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override     { drawHelpers (renderer, enabled); }

    // Scene target.
    /** getTargetName. */
    juce::String getFullName() const override                   { return getTargetName(); }
    /** The gamma of the map's rasterizer; 2.2 without a map. */
    double getRenderingGamma() const override;
    /** Whether renderRoot is the area's content map. */
    bool isRenderedBy (const Element& renderRoot) const override;
    /** Adds the area's content map. */
    void collectRenderRoots (std::set<Element*>& roots) override;
    /** renderToTarget. */
    bool render (GraphicsRenderer& graphicsRenderer, PipelineRenderer* pipelineRenderer, Element& renderRoot,
                 TextureRenderer& leafRenderer, const TextureGenerationResult& result, double opacityFactor) override;

    // Canvas: the parent canvas extracted through the placement, at the area's own resolution.
    /** The area's `resolution`; before its first update an empty inherited one is the parent
        canvas's extracted through the placement. */
    glm::vec2 getResolution() const override;
    /** The `quality` of the map's rasterizer; null without a map. */
    zek::Object* getRenderingParameters() override;
    zek::Object& asObject() override                            { return *this; }
    Placement2d* getExtractor() const override                  { return getPlacement(); }
    Canvas* getSourceCanvas() const override                    { return getParentCanvas(); }

    // Canvas provider: the placement lies in the parent canvas, everything else in the area's.
    Canvas* getCanvasOfChild (zek::Object& child) override;
    Canvas* getSecondCanvasOfChild (zek::Object& child) override    { return getCanvasOfChild (child); }

    // Editing.
    /** True. */
    bool isInteractivelyMovable() const override                { return true; }
    /** position + delta (notified) when the placement has a "position"; nothing otherwise. */
    void moveBy (const glm::vec2& delta) override;
    /** segment (the area's parent space) brought into the area's frame meets its plane z = 0
        inside the unit square, edges included; point: (x, y, 0). No hit for a segment whose unit
        direction has |z| under 1e-4 (parallel to the area). */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& point) override;
    bool hasBoundingBox() const override                        { return true; }
    /** The unit cube through the placement's matrix. */
    Box3d getBoundingBox() override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<TextureMaskFrameBufferRenderer> maskRenderer;
    ExtractedTexture extractedTexture;
    std::shared_ptr<Transform2d> extractedTransform;
    ContentAreaTargetFragmentModifier targetModifier;
};

/** The meta-class "ContentArea": base "Element"; isDefaultTarget (Boolean, read-only), resolution
    (InheritableImageResolution), displayHelperWireframe (Boolean, true), placement
    (OwnedPointer(Placement2d), the whole parent), placementTransform (Homogeneous2dTransform, internal,
    read-only), masks (OwnedVector(TextureMask)), areas (OwnedVector(ContentArea)). */
class ContentAreaClass : public zek::CppClassOf<ContentArea, ContentAreaClass>
{ public: ContentAreaClass(); };

} // namespace palvo
