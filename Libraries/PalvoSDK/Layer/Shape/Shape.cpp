#include "PalvoSDK/Layer/Shape/Shape.h"

#include "PalvoSDK/StaticClass.h"

#include "Shape.pglsl.h"

namespace palvo
{

Shape::Shape()
{
    placement.setParent (this);
    edgeLength.setParent (this);
}

Shape::~Shape() = default;

void Shape::placeShape (const glm::mat4& matrix, const glm::vec2& canvasResolution)
{
    if (placing)
        return;

    placing = true;
    placement.setMatrix (matrix);
    updatePlacedValues (canvasResolution);
    placing = false;
}

void Shape::updatePlacedValues (const glm::vec2&) {}

PALVO_DEFINE_STATIC_CLASS (Shape)

ShapeClass::ShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Shape),
                     { "Object", true, { { "nameForFriendlyNames", "\"Shape\"" } },
                       { ZEK_VARIABLE (Shape, placement, "Matrix4d", false),
                         ZEK_VARIABLE (Shape, edgeLength, "PositivePixels", false) } })
{
}

} // namespace palvo
