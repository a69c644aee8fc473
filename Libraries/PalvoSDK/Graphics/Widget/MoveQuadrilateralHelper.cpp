/*
 * Defines two abstract meta-classes chained by base name, ObjectHelper to MoveQuadrilateralHelper
 * to Move2dQuadrilateralHelper, with the static class access of each.
 */
#include "PalvoSDK/Graphics/Widget/MoveQuadrilateralHelper.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (MoveQuadrilateralHelper)
PALVO_DEFINE_STATIC_CLASS (Move2dQuadrilateralHelper)

MoveQuadrilateralHelperClass::MoveQuadrilateralHelperClass() : CppClassOf ({ "ObjectHelper", true }) {}
Move2dQuadrilateralHelperClass::Move2dQuadrilateralHelperClass() : CppClassOf ({ "MoveQuadrilateralHelper", true }) {}

} // namespace palvo
