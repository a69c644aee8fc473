#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class ContentMap;

//==============================================================================
/**
    A part of a content map's picture and a scene target: the texture renderers of a scene name
    areas as their targets, and the map's pass draws into an area the textures aimed at it. Areas nest
    (`areas`); a map's root area is the map's own. A sub-area is placed in its parent by its 2D
    `placement` (the whole parent by default) and may fix its own `resolution`; a root area hides
    its placement and cannot edit its resolution. `placementTransform` (read-only) takes the area's
    unit square into the map's picture, `masks` cut it, `displayHelperWireframe` shows where the
    stage takes its content from, and the pipeline alone sets `isDefaultTarget` (read-only). As far
    as it is built here an area covers its whole map: its canvas is the map's rasterizer's, and a
    texture aimed at it is drawn over the whole picture. Rendering thread.
*/
class ContentArea : public Element,
                    public SceneTarget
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

    /** The content map the area belongs to, or null. */
    ContentMap* getContentMap() const;
    /** The area whose `areas` hold this one, or null for a root area. */
    ContentArea* getParentArea() const;

    /** Once a frame, parents first: the inherited resolution ("Extracted Resolution" of the parent's
        resolution times the placement's scale, rounded; "Content Map Resolution" of the map's
        rasterizer for a root area) and `placementTransform`, the parent's times the placement's 2D
        part (the placement's alone for a root area). */
    void updateFromParent (ContentArea* parent);
    /** Registers the area, then under its placement the helpers of its active masks and sub-areas. */
    void collectHelpers (HelpersHost& host);

    /** Older States: "enable3d" is gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** `resolution` is editable only in a sub-area. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `placement` is shown only in a sub-area. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The parent area's full name and this one's, joined by " -> "; the map's name for a root area. */
    juce::String getFullName() const override;
    /** The gamma of the map's rasterizer; 2.2 without a map. */
    double getRenderingGamma() const override;
    /** Whether renderRoot is the area's content map. */
    bool isRenderedBy (const Element& renderRoot) const override;
    /** Adds the area's content map. */
    void collectRenderRoots (std::set<Element*>& roots) override;
    /** When renderRoot is the area's map: the leaf renderer draws result over the picture at
        opacityFactor; true. False otherwise. */
    bool render (GraphicsRenderer& graphicsRenderer, PipelineRenderer* pipelineRenderer, Element& renderRoot,
                 TextureRenderer& leafRenderer, const TextureGenerationResult& result, double opacityFactor) override;

    // Canvas: the map's rasterizer's.
    glm::vec2 getSize() const override;
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                { return *this; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ContentArea": base "Element"; isDefaultTarget (Boolean, read-only), resolution
    (InheritableImageResolution), displayHelperWireframe (Boolean, true), placement
    (OwnedPointer(Placement2d), the whole parent), placementTransform (Homogeneous2dTransform, internal,
    read-only), masks (OwnedVector(TextureMask)), areas (OwnedVector(ContentArea)). */
class ContentAreaClass : public zek::CppClassOf<ContentArea, ContentAreaClass>
{ public: ContentAreaClass(); };

} // namespace palvo
