#pragma once

#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"

namespace palvo
{

//==============================================================================
/**
    A shape generator of the merged lists of its child generators (`shapes`, in order; inactive
    ones add nothing: no shape, box, outline nor helper): the first active child's output list
    starts, and each further active child's output is merged into what came before by that child's
    `merger`, `mergeOpacity` and `rasterizeMergedShape`, joined by the group's `joiner`. While
    `rasterizeShapes` is on, each child's output is rasterised. The result is handed out under the
    group's placement; without an active child the group hands out nothing. The children are placed
    on the group's parent canvas. It takes any generator that is not a group assigned to it as a new
    last child (with that generator's modifiers). Rendering thread.
*/
class GroupShapeGenerator : public ShapeGenerator
{
public:
    GroupShapeGenerator();
    ~GroupShapeGenerator() override;

    ShapeJoinerOptions joiner;
    zek::Boolean rasterizeShapes;
    zek::OwnedVector<ShapeGenerator> shapes;

    ShapeList* getShapeList (glm::vec2 resolution) override;
    Box2d computeBoundingBox() override;
    void buildOutlineGeometry (BufferArrayGeometry& geometry) override;
    /** None: a group is not converted. */
    ShapeGenerator* convertToPathGenerator() override   { return nullptr; }
    void setTargetElement (Element* element) override;
    bool registerHelpers (HelpersHost& host) override;

    Canvas* getCanvasOfChild (zek::Object& child) override;

    bool canAssignFrom (const zek::Object& other) const override;
    bool assignFrom (const zek::Object& other) override;

    static zek::Class* getStaticClass() noexcept;

private:
    PlacedShapeList placedList;
};

/** The meta-class "GroupShapeGenerator": base "ShapeGenerator"; joiner (ShapeJoinerOptions),
    rasterizeShapes (Boolean, false, advanced), shapes (OwnedVector(ShapeGenerator)). */
class GroupShapeGeneratorClass : public zek::CppClassOf<GroupShapeGenerator, GroupShapeGeneratorClass>
{ public: GroupShapeGeneratorClass(); };

} // namespace palvo
