/*
 * Gives the camera selector a meta-class of its own, distinct from that of a plain weak pointer.
 */
#include "PalvoSDK/Layer/ElementWithMappingWeakPointer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* ElementWithMappingWeakPointer::computeClass()
{
    // Without a meta-class instance, the pointer reports its base's class.
    if (auto* cls = ElementWithMappingWeakPointerClass::getInstance())
        return cls;

    return zek::WeakPointer<Element>::computeClass();
}

PALVO_DEFINE_STATIC_CLASS (ElementWithMappingWeakPointer)

ElementWithMappingWeakPointerClass::ElementWithMappingWeakPointerClass()
    : CppClassOf ({ "WeakPointer(Element)", false, { { "friendlyName", "\"Camera Selector\"" } } })
{
}

} // namespace palvo
