/*
 * Defines the meta-class of a mask that declares no variables itself.
 */
#include "PalvoSDK/Layer/FullGeometryMask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (FullGeometryMask)

FullGeometryMaskClass::FullGeometryMaskClass()
    : CppClassOf ({ "Object", false, {}, {} })
{
}

} // namespace palvo
