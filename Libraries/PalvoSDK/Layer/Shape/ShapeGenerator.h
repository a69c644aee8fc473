#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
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

namespace palvo
{

//==============================================================================
/**
    The element of a shape layer that produces the shapes to draw. Generating (generate) makes the
    kind's list (produceShapes), lets the active `modifiers` rework it in order, places it on the
    canvas with `placement` (a new Parametric2dPlacement; none: the whole canvas) and writes the
    list's edge length in pixels into the read-only `edgeLength`. The modifiers get the list placed
    already, so that what they read of its shapes (edge lengths) is this generation's. The content
    of a "shg" document.

    Generators form trees (GroupShapeGenerator): `merger` and `mergeOpacity` say how this
    generator's list merges into what the generators before it in its group produced, and
    `rasterizeMergedShape` whether that merge is rasterised. The generator is the canvas its
    placement extracts from its parent's canvas, and the canvas of its modifiers.

    The generator owns the lists it hands out: they stay valid until it generates again or goes.
    Rendering thread.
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
    /** The edge length of the last generated list, in pixels ("PositivePixels", read-only). */
    zek::PositivePixels edgeLength;
    SdfMerger merger;
    zek::Percentage mergeOpacity;
    zek::Boolean rasterizeMergedShape;

    //==============================================================================
    /** This frame's shapes for a canvas of canvasResolution pixels, placed in its pixels; null when
        the kind produces none (`edgeLength` is then 0). */
    ShapeList* generate (glm::vec2 canvasResolution);
    /** The list of the last generate (null before the first one or when it produced none). */
    ShapeList* getGeneratedShapes() noexcept;

    /** The list a consumer iterates at resolution (generate); rasterize is not followed yet. */
    ShapeList* getOutputList (glm::vec2 resolution, bool rasterize);
    /** Hands element (the shape layer) to every modifier. */
    virtual void setTargetElement (Element* element);
    /** Records the generator's helpers on host, then its active modifiers' under its placement;
        false. */
    virtual bool registerHelpers (HelpersHost& host);
    /** The box the shapes cover, in the generator's coordinates: empty here. */
    virtual Box2d computeBoundingBox();

    /** The placement's matrix from normalised coordinates of the content to those of the canvas;
        the identity without placement. */
    glm::mat4 getPlacementMatrix();

    //==============================================================================
    // Canvas: the parent's canvas through the placement.
    Placement2d* getExtractor() const override      { return placement.get(); }
    Canvas* getSourceCanvas() const override;
    zek::Object& asObject() override                { return *this; }
    /** The generator itself for its modifiers; the canvas above for its other parts. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The kind's list for a canvas of canvasResolution pixels, owned by the generator; null for none. */
    virtual ShapeList* produceShapes (glm::vec2 canvasResolution) = 0;
    /** The matrix from the coordinates of the produced list to canvas pixels before the placement:
        the scale by the resolution here, for shapes in normalised coordinates. */
    virtual glm::mat4 getProducedShapesMatrix (glm::vec2 canvasResolution);

private:
    PlacedShapeList placedShapes;
    bool generated = false;
};

/** The meta-class "ShapeGenerator": abstract, base "AnnotatedElement", documentExtension "shg",
    mainValue "merger", secondValue "mergeOpacity"; modifiers, placement (a new
    Parametric2dPlacement), edgeLength (read-only), merger, mergeOpacity (1.0), rasterizeMergedShape
    (true, advanced). */
class ShapeGeneratorClass : public zek::CppClassOf<ShapeGenerator, ShapeGeneratorClass>
{ public: ShapeGeneratorClass(); };

} // namespace palvo
