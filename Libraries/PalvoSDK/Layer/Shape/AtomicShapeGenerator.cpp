#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AtomicShapeGenerator::AtomicShapeGenerator()
{
    shapeList.setParent (this);
}

AtomicShapeGenerator::~AtomicShapeGenerator() = default;

ShapeList* AtomicShapeGenerator::produceShapes (glm::vec2)
{
    auto* shape = getShape();
    shapeList.shape.set (shape, false);
    return shape != nullptr ? &shapeList : nullptr;
}

PALVO_DEFINE_STATIC_CLASS (AtomicShapeGenerator)

AtomicShapeGeneratorClass::AtomicShapeGeneratorClass() : CppClassOf ({ "ShapeGenerator", true }) {}

} // namespace palvo
