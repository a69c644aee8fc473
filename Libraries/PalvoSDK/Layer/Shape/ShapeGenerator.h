#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Texture/ExtractorCanvas.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace palvo
{

class HelpersHost;
class ShapeJoinerOptions;

//==============================================================================
/**
    The element of a shape layer that produces the shapes to draw: for a canvas resolution, its
    output list (getOutputList) is the kind's list (getShapeList, in the generator's normalised
    coordinates placed on its parent's canvas by `placement`, a new Parametric2dPlacement; none:
    the identity), reworked by the active `modifiers` in order and, when asked, rasterised; its
    overall edge length in pixels is written into the read-only `edgeLength`. The content of a
    "shg" document.

    Generators form trees (GroupShapeGenerator): `merger` and `mergeOpacity` say how this
    generator's list merges into what the children before it in its group produced, and
    `rasterizeMergedShape` whether that merge is rasterised. The generator also answers its bounding
    box, an outline drawn as a helper when it is selected, hit tests, and the canvases of its
    parts: its placement sits in the parent's canvas (with the generator's own box as reference),
    its modifiers in the generator's own canvas (the parent's seen through the placement).

    The generator owns the lists it hands out: they stay valid until it produces them again or
    goes. Rendering thread.
*/
class ShapeGenerator : public DefaultCanvasProvider<AnnotatedElement>,
                       public ExtractorCanvas<Canvas>,
                       public HitTestable
{
public:
    ShapeGenerator();
    ~ShapeGenerator() override;

    zek::OwnedVector<ShapeModifier> modifiers;
    zek::OwnedPointer<Placement2d> placement;
    /** The overall edge length of the last output list, in pixels ("PositivePixels", read-only). */
    zek::PositivePixels edgeLength;
    SdfMerger merger;
    zek::Percentage mergeOpacity;
    zek::Boolean rasterizeMergedShape;

    //==============================================================================
    /** Passes element to every modifier, active or not. */
    virtual void setTargetElement (Element* element);
    /** Lets host record the generator's helpers and, under the placement, its active modifiers';
        true when the placement's matrix was pushed and popped. */
    virtual bool registerHelpers (HelpersHost& host);
    /** The box of the generator's shapes in its own normalised coordinates. */
    virtual Box2d computeBoundingBox() = 0;
    /** A new "PathShapeGenerator" holding the generator's outline and its settings (the caller
        owns it); null when the kind cannot be converted or that class is missing. */
    virtual ShapeGenerator* convertToPathGenerator() = 0;
    /** Does nothing in every generator. */
    virtual void emptyHook() {}
    /** The kind's list for a canvas of resolution pixels, owned by the generator. */
    virtual ShapeList* getShapeList (glm::vec2 resolution) = 0;
    /** Appends the outline of the generator's shapes (lines, its normalised coordinates) to geometry. */
    virtual void buildOutlineGeometry (BufferArrayGeometry& geometry) = 0;

    //==============================================================================
    /** The list a consumer iterates: the kind's list through the active modifiers, rasterised by the
        generator's own renderer when rasterize is on; `edgeLength` takes its overall length. */
    ShapeList* getOutputList (glm::vec2 resolution, bool rasterize);
    /** child's output list merged into existing by child's merger, opacity and
        `rasterizeMergedShape`, joined by joiner: the child's merged list. */
    ShapeList* mergeChildList (ShapeGenerator& child, ShapeList* existing, ShapeJoinerOptions* joiner, glm::vec2 resolution,
                               bool rasterize);
    /** Copies `merger`, `mergeOpacity`, `placement` and `modifiers` (deep copies) into other;
        nothing when other is this generator. */
    void copySettingsTo (ShapeGenerator& other);

    /** The outline, rebuilt first when it is dirty. */
    BufferArrayGeometry& getOutlineGeometry();
    /** Whether the next getOutlineGeometry rebuilds the outline. */
    bool isOutlineDirty() const noexcept            { return outlineDirty; }

    /** The placement's matrix; the identity without placement. */
    glm::mat4 getPlacementMatrix();
    /** The list that merges this generator's output into a group, and makes unions of its shapes. */
    MergedShapeList& getMergedList() noexcept       { return mergedList; }
    RenderedShapeList& getRenderedList() noexcept   { return renderedList; }

    /** The box the generator is hit in, in its parent's normalised coordinates: its bounding box
        through the placement, widened on each axis to at least 5 pixels of the parent's canvas. */
    Box2d getHitBox();

    //==============================================================================
    /** The canvas of the generator's placement: the parent's canvas, the generator's own box. */
    class ShapeInternalCanvas : public Canvas
    {
    public:
        explicit ShapeInternalCanvas (ShapeGenerator& g) : generator (g) {}
        glm::vec2 getSize() const override;
        glm::vec2 getResolution() const override;
        Box2d getBounds() const override;
        zek::Object& asObject() override            { return generator; }

    private:
        ShapeGenerator& generator;
    };

    // Canvas: the parent's canvas through the placement.
    Placement2d* getExtractor() const override      { return placement.get(); }
    Canvas* getSourceCanvas() const override;
    zek::Object& asObject() override                { return *this; }
    Canvas* getCanvasOfChild (zek::Object& child) override;
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;

    // Hit testing: the ray's first point against the bounding box, in the generator's coordinates.
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    bool hasBoundingBox() const override            { return true; }
    Box3d getBoundingBox() override;

    //==============================================================================
    bool preload() override;
    void unload() override;
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool selected) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The group this generator is a child of (its parent, else its nearest ancestor), or null. */
    class GroupShapeGenerator* findParentGroup() const;
    /** Makes to a deep copy of from (each modifier cloned, class included). */
    static void copyModifiers (zek::OwnedVector<ShapeModifier>& from, zek::OwnedVector<ShapeModifier>& to);
    /** Whether variable is one that this class or its bases declare. */
    bool isDeclaredUpToShapeGenerator (const zek::Object& variable);
    /** Marks the outline dirty. */
    void invalidateOutline() noexcept               { outlineDirty = true; }

private:
    FrameBufferRenderer frameBufferRenderer;
    RenderedShapeList renderedList;
    MergedShapeList mergedList;
    ShapeInternalCanvas internalCanvas { *this };
    std::unique_ptr<BufferArrayGeometry> outline;
    bool outlineDirty = true;
};

/** The meta-class "ShapeGenerator": abstract, base "AnnotatedElement", documentExtension "shg",
    mainValue "merger", secondValue "mergeOpacity"; modifiers, placement (a new
    Parametric2dPlacement), edgeLength (read-only), merger, mergeOpacity (1.0), rasterizeMergedShape
    (true, advanced). */
class ShapeGeneratorClass : public zek::CppClassOf<ShapeGenerator, ShapeGeneratorClass>
{ public: ShapeGeneratorClass(); };

} // namespace palvo
