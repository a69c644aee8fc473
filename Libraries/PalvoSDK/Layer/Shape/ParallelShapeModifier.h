#pragma once

#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"

#include <memory>

namespace palvo
{

//==============================================================================
/**
    A shape modifier that makes one modified shape of each shape of its source list, separately
    (modifyShape), given the shape's context: its index from 0, the count, the edge lengths of the
    shapes before it, its own and the list's edge lengths, signed distances (`distanceType` 2)
    within 100 pixels. The modified shapes, placed like their sources, make the list it owns.
    Abstract: each kind modifies a shape. Rendering thread.
*/
class ParallelShapeModifier : public ShapeModifier
{
public:
    ParallelShapeModifier();
    ~ParallelShapeModifier() override;

    /** The list of the modified shapes of source (placed in the list as their sources). */
    ShapeList* modifyShapes (ShapeList& source, glm::vec2 canvasResolution) override;

    /** A new shape made of shape for context; null leaves the shape out. */
    virtual std::unique_ptr<Shape> modifyShape (Shape& shape, const ShapeContext& context) = 0;

    static zek::Class* getStaticClass() noexcept;

private:
    ParallelModifiedShapeList modifiedShapes;
    ShapeContext context;
};

/** The meta-class "ParallelShapeModifier": abstract, base "ShapeModifier". */
class ParallelShapeModifierClass : public zek::CppClassOf<ParallelShapeModifier, ParallelShapeModifierClass>
{ public: ParallelShapeModifierClass(); };

} // namespace palvo
