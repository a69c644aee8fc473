#include "PalvoSDK/Layer/Shape/Shape.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

#include "Shape.pglsl.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace palvo
{

Shape::Shape()
{
    placement.setParent (this);
    edgeLength.setParent (this);
}

Shape::~Shape() = default;

void Shape::placeShape (const glm::mat4& matrix, const glm::vec2& resolution)
{
    const auto& current = placement.getMatrix();

    if (matrix == current && resolution == lastResolution)
        return;

    // Only a turn or a scale changes the length of the edge.
    for (int column = 0; column < 2; ++column)
        if (glm::length (glm::vec2 (matrix[column]) - glm::vec2 (current[column])) > 1.0e-6f)
            edgeLengthDirty = true;

    // Derived from the caller's placement, never a user's edit.
    zek::VolatileTransactionScope derived (*this);
    placement.setMatrix (matrix);
    lastResolution = resolution;
}

bool Shape::computeEdgePoint (float, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal)
{
    position = tangent = normal = glm::vec2 (0.0f);
    return false;
}

const zek::PositivePixels& Shape::getEdgeLength()
{
    if (edgeLengthDirty)
    {
        // Cleared first: a cycle of shapes asking each other ends at the value stored.
        edgeLengthDirty = false;
        const auto length = computeEdgeLength();
        zek::VolatileTransactionScope derived (*this);
        edgeLength.setValue (std::isfinite (length) && length > 0.0f ? (double) length : 0.0);
    }

    return edgeLength;
}

PALVO_DEFINE_STATIC_CLASS (Shape)

ShapeClass::ShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Shape),
                     { "Object", true, { { "nameForFriendlyNames", "\"Shape\"" } },
                       { ZEK_VARIABLE (Shape, placement, "Matrix4d", false),
                         ZEK_VARIABLE (Shape, edgeLength, "PositivePixels", false) } })
{
}

} // namespace palvo
