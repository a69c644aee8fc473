#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

GroupShapeGenerator::GroupShapeGenerator() : rasterizeShapes (false)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &joiner, &rasterizeShapes, &shapes })
        variable->setParent (this);
}

GroupShapeGenerator::~GroupShapeGenerator() = default;

MergedShapeList& GroupShapeGenerator::getMerge (size_t index)
{
    while (merges.size() <= index)
    {
        merges.push_back (std::make_unique<MergedShapeList>());
        merges.back()->setParent (this);
    }

    return *merges[index];
}

ShapeList* GroupShapeGenerator::produceShapes (glm::vec2 canvasResolution)
{
    ShapeList* accumulated = nullptr;
    size_t numMerges = 0;

    for (int i = 0; i < shapes.getNumElements(); ++i)
    {
        auto* child = shapes.getTypedElement (i);

        if (child == nullptr || child->activation.getValue() != zek::ActivationState::active)
            continue;

        auto* list = child->generate (canvasResolution);

        if (list == nullptr)
            continue;

        if (accumulated == nullptr)
        {
            accumulated = list;
            continue;
        }

        auto& merge = getMerge (numMerges++);
        merge.existingShapes.set (accumulated, false);
        merge.addedShapes.set (list, false);
        merge.options.set (child->merger.getValue(), child->mergeOpacity.getValue(), &joiner, joiner.getJoinerRadius());
        accumulated = &merge;
    }

    return accumulated;
}

glm::mat4 GroupShapeGenerator::getProducedShapesMatrix (glm::vec2)
{
    return glm::mat4 (1.0f);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupShapeGenerator)

GroupShapeGeneratorClass::GroupShapeGeneratorClass()
    : CppClassOf ({ "ShapeGenerator", false, {},
                    { ZEK_VARIABLE (GroupShapeGenerator, joiner, "ShapeJoinerOptions", false),
                      ZEK_VARIABLE (GroupShapeGenerator, rasterizeShapes, "Boolean", false, { { "default", "false" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupShapeGenerator, shapes, "OwnedVector(ShapeGenerator)", false) } })
{
}

} // namespace palvo
