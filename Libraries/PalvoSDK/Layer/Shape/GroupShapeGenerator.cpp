#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/common.hpp>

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

ShapeList* GroupShapeGenerator::rasterize (ShapeList& list, size_t& next, glm::vec2 canvasResolution)
{
    if (! (canvasResolution.x >= 1.0f && canvasResolution.y >= 1.0f && canvasResolution.x < 1.0e6f && canvasResolution.y < 1.0e6f))
        return &list;

    auto* context = getGraphicsContext();

    if (context == nullptr)
        return &list;

    if (next == rasterisations.size())
        rasterisations.push_back (std::make_unique<Rasterisation>());

    auto& rasterisation = *rasterisations[next];
    rasterisation.target.initialize (context, this, {}, false);
    auto* renderer = rasterisation.target.getGraphicsRenderer();

    // Without standard resources a full-frame pass draws nothing: the textures would hold no shape.
    if (renderer == nullptr || renderer->getStandardResources() == nullptr)
        return &list;

    // Distances and edge positions, not colours to show: stored as computed.
    rasterisation.target.setRenderingGamma (1.0);
    rasterisation.list.sourceList.set (&list, false);
    const auto textureSize = glm::ivec2 (glm::ceil (canvasResolution));

    if (! rasterisation.list.rasterize (rasterisation.target, glm::vec2 (0.0f), canvasResolution, textureSize, canvasResolution))
        return &list;

    ++next;
    return &rasterisation.list;
}

ShapeList* GroupShapeGenerator::produceShapes (glm::vec2 canvasResolution)
{
    ShapeList* accumulated = nullptr;
    size_t numMerges = 0, numRasterisations = 0;

    for (int i = 0; i < shapes.getNumElements(); ++i)
    {
        auto* child = shapes.getTypedElement (i);

        if (child == nullptr || child->activation.getValue() != zek::ActivationState::active)
            continue;

        auto* list = child->generate (canvasResolution);

        if (list == nullptr)
            continue;

        if (rasterizeShapes.getValue())
            list = rasterize (*list, numRasterisations, canvasResolution);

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

        if (child->rasterizeMergedShape.getValue() && merge.mergesIntoOneShape())
            accumulated = rasterize (merge, numRasterisations, canvasResolution);
    }

    return accumulated;
}

void GroupShapeGenerator::unload()
{
    for (auto& rasterisation : rasterisations)
        rasterisation->target.releaseFrameBuffer();

    ShapeGenerator::unload();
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
