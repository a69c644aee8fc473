#include "PalvoSDK/Layer/Shape/MergedShape.h"

#include "PalvoSDK/StaticClass.h"

#include "MergedShape.pglsl.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{

MergedShape::MergedShape()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &existingShape, &existingShapePlacement, &addedShape,
                                                                 &addedShapePlacement, &options })
        variable->setParent (this);
}

MergedShape::~MergedShape() = default;

Shape* MergedShape::getPart (const zek::WeakPointer<Shape>& pointer) const
{
    auto* part = const_cast<zek::WeakPointer<Shape>&> (pointer).get();
    return part == this || forwarding ? nullptr : part;
}

void MergedShape::setShapes (Shape* existing, Shape* added, const glm::vec2& resolution)
{
    const auto toCanvas = glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / resolution.x, 1.0f / resolution.y, 1.0f));
    existingShape.set (existing, true);
    addedShape.set (added, true);
    existingShapePlacement.setMatrix (existing != nullptr ? toCanvas * existing->placement.getMatrix() : glm::mat4 (1.0f));
    addedShapePlacement.setMatrix (added != nullptr ? toCanvas * added->placement.getMatrix() : glm::mat4 (1.0f));
}

void MergedShape::updateVersion()
{
    auto* existing = getPart (existingShape);
    auto* added = getPart (addedShape);
    setVersion ((existing != nullptr ? existing->getVersion() : 0) + (added != nullptr ? added->getVersion() : 0) + getNumChanges());
}

void MergedShape::placeShape (const glm::mat4& matrix, const glm::vec2& resolution)
{
    ReentryScope scope (placing);

    if (! scope.isEntered())
        return;

    if (auto* existing = getPart (existingShape))
        existing->placeShape (matrix * existingShapePlacement.getMatrix(), resolution);

    if (auto* added = getPart (addedShape))
        added->placeShape (matrix * addedShapePlacement.getMatrix(), resolution);

    updateVersion();
    const auto halfRadius = (float) options.joinerRadius.getValue() / 2.0f;
    margin = { halfRadius / resolution.x, halfRadius / resolution.y };
    Shape::placeShape (matrix, resolution);
}

Box2d MergedShape::computeBoundingBox() const
{
    Box2d box;

    if (forwarding)
        return box;

    ReentryScope scope (forwarding);

    for (auto [pointer, partPlacement] : { std::pair { &existingShape, &existingShapePlacement },
                                           std::pair { &addedShape, &addedShapePlacement } })
        if (auto* part = const_cast<zek::WeakPointer<Shape>*> (pointer)->get(); part != nullptr && part != this)
            box.addTransformedBox (partPlacement->getMatrix(), part->computeBoundingBox());

    // A finite margin only: a resolution of 0 leaves the box as the parts make it.
    if (! box.isEmpty() && std::isfinite (margin.x) && std::isfinite (margin.y))
    {
        box.minimum -= margin;
        box.maximum += margin;
    }

    return box;
}

void MergedShape::buildPath (Path2d& path)
{
    if (forwarding)
        return;

    ReentryScope scope (forwarding);

    for (auto* pointer : { &existingShape, &addedShape })
        if (auto* part = pointer->get(); part != nullptr && part != this)
            part->buildPath (path);
}

float MergedShape::computeEdgeLength()
{
    if (forwarding)
        return 0.0f;

    ReentryScope scope (forwarding);
    float length = 0.0f;

    for (auto* pointer : { &existingShape, &addedShape })
        if (auto* part = pointer->get(); part != nullptr && part != this)
            length += (float) part->getEdgeLength().getValue();

    return length;
}

bool MergedShape::computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal)
{
    position = tangent = normal = glm::vec2 (0.0f);

    if (forwarding)
        return false;

    ReentryScope scope (forwarding);
    auto* existing = existingShape.get() != this ? existingShape.get() : nullptr;
    auto* added = addedShape.get() != this ? addedShape.get() : nullptr;

    if (existing != nullptr)
    {
        const auto length = (float) existing->getEdgeLength().getValue();

        if (length >= edgePosition)
            return existing->computeEdgePoint (edgePosition, position, tangent, normal);

        edgePosition -= length;
    }

    if (added != nullptr && (float) added->getEdgeLength().getValue() >= edgePosition)
        return added->computeEdgePoint (edgePosition, position, tangent, normal);

    return false;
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
