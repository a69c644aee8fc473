#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"

#include "PalvoSDK/StaticClass.h"

#include <vector>

namespace palvo
{

namespace
{
    // Each shape is asked for signed distances within 100 pixels.
    constexpr int signedDistances = 2;
    constexpr double maxAbsDistance = 100.0;
}

ParallelShapeModifier::ParallelShapeModifier()
{
    modifiedShapes.setParent (this);
    context.setParent (this);
}

ParallelShapeModifier::~ParallelShapeModifier() = default;

ShapeList* ParallelShapeModifier::modifyShapes (ShapeList& source, glm::vec2)
{
    struct Source { Shape* shape; glm::mat4 placement; };
    std::vector<Source> sources;

    source.forEachShape (glm::mat4 (1.0f), [&] (Shape& shape, const glm::mat4& placement)
    {
        sources.push_back ({ &shape, placement });
        return true;
    });

    double overallLength = 0.0;

    for (auto& s : sources)
        overallLength += s.shape->getEdgeLength().getValue();

    std::vector<ParallelModifiedShapeList::Entry> entries;
    double edgePosition = 0.0;

    for (size_t i = 0; i < sources.size(); ++i)
    {
        const auto length = sources[i].shape->getEdgeLength().getValue();
        context.set ((int) i, (int) sources.size(), edgePosition, length, overallLength, signedDistances, maxAbsDistance);
        edgePosition += length;

        if (auto modified = modifyShape (*sources[i].shape, context))
        {
            modified->setParent (&modifiedShapes);
            entries.push_back ({ std::move (modified), sources[i].placement });
        }
    }

    modifiedShapes.sourceList.set (&source, false);
    modifiedShapes.setModifiedShapes (std::move (entries));
    return &modifiedShapes;
}

PALVO_DEFINE_STATIC_CLASS (ParallelShapeModifier)

ParallelShapeModifierClass::ParallelShapeModifierClass() : CppClassOf ({ "ShapeModifier", true }) {}

} // namespace palvo
