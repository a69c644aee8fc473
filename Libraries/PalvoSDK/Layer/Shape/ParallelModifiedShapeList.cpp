#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ParallelModifiedShapeList::ParallelModifiedShapeList() = default;
ParallelModifiedShapeList::~ParallelModifiedShapeList() = default;

bool ParallelModifiedShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    for (auto& entry : shapes)
        if (entry.shape != nullptr && ! visitor (*entry.shape, matrix * entry.placement))
            return false;

    return true;
}

int ParallelModifiedShapeList::countShapes()
{
    auto* source = sourceList.get();
    return source != nullptr ? source->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (ParallelModifiedShapeList)

ParallelModifiedShapeListClass::ParallelModifiedShapeListClass() : CppClassOf ({ "ShapeList", false, {}, {} }) {}

} // namespace palvo
