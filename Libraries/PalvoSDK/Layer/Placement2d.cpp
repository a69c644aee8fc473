#include "PalvoSDK/Layer/Placement2d.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Placement2d::Placement2d() = default;

PALVO_DEFINE_STATIC_CLASS (Placement2d)

Placement2dClass::Placement2dClass() : CppClassOf ({ "Element", true, {}, {} }) {}

} // namespace palvo
