#pragma once

#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"

namespace palvo
{

//==============================================================================
/**
    A shape modifier that replaces each shape of its input list separately (modifyShape), given the
    shape's context among its siblings (see ParallelModifiedShapeList, the list it owns and hands
    out). Abstract: each kind modifies a shape. Rendering thread.
*/
class ParallelShapeModifier : public ShapeModifier
{
public:
    ParallelShapeModifier();
    ~ParallelShapeModifier() override;

    /** The modifier's own list, over list. */
    ShapeList* apply (ShapeList* list) override;

    /** The shape that replaces shape for context (owned by the modifier), or null to leave it out. */
    virtual Shape* modifyShape (const ShapeContext& context, Shape& shape) = 0;

    static zek::Class* getStaticClass() noexcept;

private:
    ParallelModifiedShapeList modifiedShapes;
};

/** The meta-class "ParallelShapeModifier": abstract, base "ShapeModifier". */
class ParallelShapeModifierClass : public zek::CppClassOf<ParallelShapeModifier, ParallelShapeModifierClass>
{ public: ParallelShapeModifierClass(); };

} // namespace palvo
