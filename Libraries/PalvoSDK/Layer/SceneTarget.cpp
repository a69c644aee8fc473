#include "PalvoSDK/Layer/SceneTarget.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* SceneTargetWeakPointer::computeClass()
{
    return SceneTargetWeakPointerClass::getInstance();
}

PALVO_DEFINE_STATIC_CLASS (SceneTargetWeakPointer)

SceneTargetWeakPointerClass::SceneTargetWeakPointerClass() : CppClassOf ({ "WeakPointer(Element)", false, {}, {} }) {}

} // namespace palvo
