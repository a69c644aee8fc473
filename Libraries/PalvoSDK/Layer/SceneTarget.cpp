#include "PalvoSDK/Layer/SceneTarget.h"

#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Type/Pipeline.h"

#include <algorithm>

namespace palvo
{

double getTargetsRenderingGamma (const std::set<SceneTarget*>& targets, const zek::Object& fallbackOwner)
{
    if (targets.empty())
        return graphics::GammaValue::defaultGamma;

    const auto first = (*targets.begin())->getRenderingGamma();
    const auto agree = std::all_of (targets.begin(), targets.end(), [first] (SceneTarget* target)
    {
        return target->getRenderingGamma() == first;
    });

    if (agree)
        return first;

    auto* pipeline = Pipeline::getPipelineOf (fallbackOwner);
    return pipeline != nullptr ? pipeline->getGammaValue() : graphics::GammaValue::defaultGamma;
}

zek::Class* SceneTargetWeakPointer::computeClass()
{
    return SceneTargetWeakPointerClass::getInstance();
}

PALVO_DEFINE_STATIC_CLASS (SceneTargetWeakPointer)

SceneTargetWeakPointerClass::SceneTargetWeakPointerClass() : CppClassOf ({ "WeakPointer(Element)", false, {}, {} }) {}

} // namespace palvo
