#include "PalvoSDK/Layer/Shape/DecoratorShape.h"

#include "PalvoSDK/StaticClass.h"

#include "DecoratorShape.pglsl.h"

namespace palvo
{

DecoratorShape::DecoratorShape()
{
    shape.setParent (this);
}

DecoratorShape::~DecoratorShape() = default;

void DecoratorShape::updatePlacedValues (const glm::vec2& canvasResolution)
{
    auto* decorated = shape.get();

    if (decorated == nullptr || decorated == this)
    {
        edgeLength.setValue (0.0);
        return;
    }

    decorated->placeShape (getDecoratedPlacement(), canvasResolution);
    edgeLength.setValue (decorated->edgeLength.getValue());
}

PALVO_DEFINE_STATIC_CLASS (DecoratorShape)

DecoratorShapeClass::DecoratorShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DecoratorShape),
                     { "Shape", true, {}, { ZEK_VARIABLE (DecoratorShape, shape, "WeakPointer(Shape)", false) } })
{
}

} // namespace palvo
