/*
 * Keeps two shapes together as one. setShapes turns their pixel placements into placements
 * relative to the canvas, and a later placement of the merged shape multiplies these back and adds
 * up the edge lengths. updateVersion is a separate step, to be called after the parts or options
 * have changed.
 */
#include "PalvoSDK/Layer/Shape/MergedShape.h"

#include "PalvoSDK/StaticClass.h"

#include "MergedShape.pglsl.h"

#include <glm/gtc/matrix_transform.hpp>

#include <tuple>

namespace palvo
{

MergedShape::MergedShape()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &existingShape, &existingShapePlacement, &addedShape,
                                                                 &addedShapePlacement, &options })
        variable->setParent (this);
}

MergedShape::~MergedShape() = default;

void MergedShape::updatePlacedValues (const glm::vec2& canvasResolution)
{
    const auto& matrix = placement.getMatrix();
    double length = 0.0;

    for (auto [part, partPlacement] : { std::pair { existingShape.get(), &existingShapePlacement },
                                        std::pair { addedShape.get(), &addedShapePlacement } })
    {
        // A missing part adds no length, and skipping itself prevents endless recursion.
        if (part == nullptr || part == this)
            continue;

        part->placeShape (matrix * partPlacement->getMatrix(), canvasResolution);
        // Read after placing, since a nested merged shape sets its length while it is placed.
        // Parts of 4 and 6 give 10.
        length += part->edgeLength.getValue();
    }

    edgeLength.setValue (length);
}

void MergedShape::setShapes (Shape* existing, Shape* added, glm::vec2 resolution)
{
    // Both resolution components must be nonzero. With 200 by 100, a part at pixel (50, 50) is
    // stored at (0.25, 0.5); placing the merged shape with the 200 by 100 scaling brings it back
    // to (50, 50).
    const auto inverseScaling = glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / resolution.x, 1.0f / resolution.y, 1.0f));

    for (auto [pointer, partPlacement, part] : { std::tuple { &existingShape, &existingShapePlacement, existing },
                                                 std::tuple { &addedShape, &addedShapePlacement, added } })
    {
        // Setting only a different shape avoids needless changes when the same pair comes in
        // again.
        if (pointer->get() != part)
            pointer->set (part, true);

        // A null part leaves the stored placement as it was.
        if (part != nullptr)
            partPlacement->setMatrix (inverseScaling * part->placement.getMatrix());
    }
}

void MergedShape::updateVersion()
{
    juce::int64 sum = getNumChanges();

    for (auto* part : { existingShape.get(), addedShape.get() })
        if (part != nullptr && part != this)
            sum += part->getVersion();

    setVersion (sum);
}

PALVO_DEFINE_STATIC_CLASS (MergedShape)

MergedShapeClass::MergedShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MergedShape),
                     { "Shape", false, {},
                       { ZEK_VARIABLE (MergedShape, existingShape, "WeakPointer(Shape)", false),
                         ZEK_VARIABLE (MergedShape, existingShapePlacement, "Matrix4d", false),
                         ZEK_VARIABLE (MergedShape, addedShape, "WeakPointer(Shape)", false),
                         ZEK_VARIABLE (MergedShape, addedShapePlacement, "Matrix4d", false),
                         ZEK_VARIABLE (MergedShape, options, "SdfMergeOptions", false) } })
{
}

} // namespace palvo
