#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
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
    child's list is rasterised before it is merged; a merge into one shape is rasterised when the
    child's `rasterizeMergedShape` is on. Rasterised lists are drawn over the group's canvas at a
    texel a pixel into passes the group owns; where no graphics context or standard resources are
    current (or a pass fails) a list stays as it is. Without a child that produces shapes it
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

    /** Gives back the frame buffers of the rasterised lists. */
    void unload() override;

    static zek::Class* getStaticClass() noexcept;

protected:
    ShapeList* produceShapes (glm::vec2 canvasResolution) override;
    /** The identity: the children's lists are placed in canvas pixels already. */
    glm::mat4 getProducedShapesMatrix (glm::vec2 canvasResolution) override;

private:
    /** The merges of the last generation, one per further child, kept for the next. */
    std::vector<std::unique_ptr<MergedShapeList>> merges;

    /** A list rasterised on the group's canvas, with the pass that holds its textures. */
    struct Rasterisation
    {
        RenderedShapeList list;
        FrameBufferRenderer target;
    };

    /** The rasterisations of the last generation, in their order, kept for the next. */
    std::vector<std::unique_ptr<Rasterisation>> rasterisations;

    MergedShapeList& getMerge (size_t index);
    /** list rasterised into the rasterisation of index next, which then moves on; list itself when
        it cannot be rasterised. */
    ShapeList* rasterize (ShapeList& list, size_t& next, glm::vec2 canvasResolution);
};

/** The meta-class "GroupShapeGenerator": base "ShapeGenerator"; joiner (ShapeJoinerOptions),
    rasterizeShapes (Boolean, false, advanced), shapes (OwnedVector(ShapeGenerator)). */
class GroupShapeGeneratorClass : public zek::CppClassOf<GroupShapeGenerator, GroupShapeGeneratorClass>
{ public: GroupShapeGeneratorClass(); };

} // namespace palvo
