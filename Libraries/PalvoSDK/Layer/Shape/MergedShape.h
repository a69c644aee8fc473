#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Two shapes as one: `addedShape` merged into `existingShape` (both "WeakPointer(Shape)") by
    `options` ("SdfMergeOptions": the merger, its opacity and the joiner). Its snippet merges the
    two distances with the options' `mergeDistances`, continues the edge of the added shape after the
    existing one's `edgeLength`, and mixes the two shapes' own fill colours (each starting from
    transparent black) as the merger shows them.

    `existingShapePlacement` and `addedShapePlacement` ("Matrix4d", the identity) are each part's
    placement relative to the merged shape: placing the merged shape with a matrix places the parts
    with that matrix times theirs; its edge length is then the sum of theirs. Rendering thread.
*/
class MergedShape : public Shape
{
public:
    MergedShape();
    ~MergedShape() override;

    zek::WeakPointer<Shape> existingShape;
    graphics::Matrix4d existingShapePlacement;
    zek::WeakPointer<Shape> addedShape;
    graphics::Matrix4d addedShapePlacement;
    SdfMergeOptions options;

    /** Sets both shapes, each with its placement relative to the normalised canvas (its
        `placement` after the inverse scaling by resolution). */
    void setShapes (Shape* existing, Shape* added, glm::vec2 resolution);
    /** The version: the existing shape's plus the added shape's (0 for a missing one) plus the
        merged shape's own change count. */
    void updateVersion();

    static zek::Class* getStaticClass() noexcept;

protected:
    void updatePlacedValues (const glm::vec2& canvasResolution) override;
};

/** The meta-class "MergedShape": base "Shape", the two shapes with their placements and
    `options`, the snippet "MergedShape.pglsl". */
class MergedShapeClass : public ShaderClassOf<MergedShape, MergedShapeClass>
{ public: MergedShapeClass(); };

} // namespace palvo
