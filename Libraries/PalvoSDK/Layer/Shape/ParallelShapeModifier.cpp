/*
 * Points its own list at this modifier and the input list and hands it out; shapes are modified
 * only when that list is walked.
 */
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ParallelShapeModifier::ParallelShapeModifier()
{
    modifiedShapes.setParent (this);
}

ParallelShapeModifier::~ParallelShapeModifier() = default;

ShapeList* ParallelShapeModifier::apply (ShapeList* list)
{
    modifiedShapes.set (this, list);
    return &modifiedShapes;
}

PALVO_DEFINE_STATIC_CLASS (ParallelShapeModifier)

ParallelShapeModifierClass::ParallelShapeModifierClass() : CppClassOf ({ "ShapeModifier", true }) {}

} // namespace palvo
