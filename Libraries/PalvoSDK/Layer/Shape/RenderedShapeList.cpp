#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RenderedShapeList::RenderedShapeList() = default;
RenderedShapeList::~RenderedShapeList() = default;

bool RenderedShapeList::rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                                   glm::ivec2 textureSize, glm::vec2 canvasResolution)
{
    rasterized = false;
    auto* source = sourceList.get();

    if (source == nullptr || source == this)
        return false;

    // A shape alone is rasterised as it is: united with nothing, its fill would end at its edge.
    glm::mat4 placement (1.0f);
    auto* shape = sourceUnion.getUnionOf (*source, placement);

    if (shape == nullptr || shape == &renderedShape)
        return false;

    shape->placeShape (placement, canvasResolution);
    renderedShape.sourceShape.set (shape, true);
    rasterized = renderedShape.rasterize (target, boxMinimum, boxMaximum, textureSize, false);
    renderedPlacement = placement;
    return rasterized;
}

bool RenderedShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    return ! rasterized || visitor (renderedShape, matrix * renderedPlacement);
}

int RenderedShapeList::countShapes()
{
    auto* source = sourceList.get();
    return source != nullptr ? source->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (RenderedShapeList)

RenderedShapeListClass::RenderedShapeListClass() : CppClassOf ({ "ShapeList", false, {}, {} }) {}

} // namespace palvo
