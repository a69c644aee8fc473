#include "PalvoSDK/Layer/Shape/PlacedShape.h"

#include "PalvoSDK/StaticClass.h"

#include "PlacedShape.pglsl.h"

namespace palvo
{

PlacedShape::PlacedShape()
{
    transform.setParent (this);
}

PlacedShape::~PlacedShape() = default;

PALVO_DEFINE_STATIC_CLASS (PlacedShape)

PlacedShapeClass::PlacedShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PlacedShape),
                     { "DecoratorShape", false, {}, { ZEK_VARIABLE (PlacedShape, transform, "Matrix4d", false) } })
{
}

} // namespace palvo
