#pragma once

#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"

#include <memory>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    A shape generator of the merged lists of its child generators (`shapes`, in order; inactive
    ones are passed over): the first child's list starts the accumulated list, and each further
    child's list is merged into it with that child's `merger`, `mergeOpacity` (limited to [0, 1])
    and `rasterizeMergedShape`, joined by the group's `joiner`. While `rasterizeShapes` is on, each
    child's list is rasterised before it is merged. Without a child that produces shapes it
    produces none. The children are placed on the group's canvas; the group's placement moves them
    all. Rendering thread.
*/
class GroupShapeGenerator : public ShapeGenerator
{
public:
    GroupShapeGenerator();
    ~GroupShapeGenerator() override;

    ShapeJoinerOptions joiner;
    zek::Boolean rasterizeShapes;
    zek::OwnedVector<ShapeGenerator> shapes;

    static zek::Class* getStaticClass() noexcept;

protected:
    ShapeList* produceShapes (glm::vec2 canvasResolution) override;
    /** The identity: the children's lists are placed in canvas pixels already. */
    glm::mat4 getProducedShapesMatrix (glm::vec2 canvasResolution) override;

private:
    /** The merges of the last generation, one per further child, kept for the next. */
    std::vector<std::unique_ptr<MergedShapeList>> merges;

    MergedShapeList& getMerge (size_t index);
};

/** The meta-class "GroupShapeGenerator": base "ShapeGenerator"; joiner (ShapeJoinerOptions),
    rasterizeShapes (Boolean, false, advanced), shapes (OwnedVector(ShapeGenerator)). */
class GroupShapeGeneratorClass : public zek::CppClassOf<GroupShapeGenerator, GroupShapeGeneratorClass>
{ public: GroupShapeGeneratorClass(); };

} // namespace palvo
