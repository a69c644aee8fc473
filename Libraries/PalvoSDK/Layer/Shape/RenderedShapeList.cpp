#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RenderedShapeList::RenderedShapeList()
{
    // The source's shapes merged with nothing: their union, as one shape to rasterise.
    sourceUnion.options.set (SdfMerger::add, 1.0, nullptr, 0.0);
}

RenderedShapeList::~RenderedShapeList() = default;

bool RenderedShapeList::rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum,
                                   glm::ivec2 textureSize)
{
    rasterized = false;
    auto* source = sourceList.get();

    if (source == nullptr || source == this)
        return false;

    sourceUnion.existingShapes.set (source, false);
    Shape* merged = nullptr;
    sourceUnion.forEachShape (glm::mat4 (1.0f), [&merged] (Shape& shape, const glm::mat4&) { merged = &shape; return false; });

    if (merged == nullptr)
        return false;

    // The union's parts keep their placements in the source list.
    merged->placeShape (glm::mat4 (1.0f), {});
    renderedShape.sourceShape.set (merged, true);
    rasterized = renderedShape.rasterize (target, boxMinimum, boxMaximum, textureSize, false);
    return rasterized;
}

bool RenderedShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    return ! rasterized || visitor (renderedShape, matrix);
}

int RenderedShapeList::countShapes()
{
    auto* source = sourceList.get();
    return source != nullptr ? source->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (RenderedShapeList)

RenderedShapeListClass::RenderedShapeListClass() : CppClassOf ({ "ShapeList", false, {}, {} }) {}

} // namespace palvo
