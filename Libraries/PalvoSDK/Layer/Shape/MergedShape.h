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
    with that matrix times theirs. On the CPU it is open, its edge is the existing shape's followed
    by the added one's, its box holds both parts' boxes grown by half the joiner radius, and its
    version sums theirs and its own change count. Rendering thread.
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

    /** Holds existing and added (either may be null) with their placements relative to the
        normalised canvas of resolution pixels: their own pixel placements scaled down by it. */
    void setShapes (Shape* existing, Shape* added, const glm::vec2& resolution);
    /** version = the parts' versions (0 for a missing one) + this shape's change count. */
    void updateVersion();

    Box2d computeBoundingBox() const override;
    void buildPath (Path2d& path) override;
    void placeShape (const glm::mat4& matrix, const glm::vec2& resolution) override;
    bool computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal) override;
    float computeEdgeLength() override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The part held by pointer, unless it is this shape or a cycle is being followed. */
    Shape* getPart (const zek::WeakPointer<Shape>& pointer) const;

    glm::vec2 margin { 0.0f, 0.0f };
};

/** The meta-class "MergedShape": base "Shape", the two shapes with their placements and
    `options`, the snippet "MergedShape.pglsl". */
class MergedShapeClass : public ShaderClassOf<MergedShape, MergedShapeClass>
{ public: MergedShapeClass(); };

} // namespace palvo
