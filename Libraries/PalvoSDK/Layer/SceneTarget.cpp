/*
 * Settles where scene content is drawn and with which gamma. The weak pointer to a target answers
 * whether a pass draws its holder, and whether a target has to be set at all, which rests on the
 * upward walk of isInsideScene. Targets that disagree about gamma leave the choice to the
 * pipeline.
 */
#include "PalvoSDK/Layer/SceneTarget.h"

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"

#include <algorithm>

namespace palvo
{

double getTargetsRenderingGamma (const std::set<SceneTarget*>& targets, const zek::Object& fallbackOwner)
{
    if (targets.empty())
        return graphics::GammaValue::defaultGamma;

    // The set is ordered by address, so which target comes first is arbitrary. That does no harm,
    // as its gamma counts only when the others equal it: 2.2, 2.2 and 1.0 disagree and go to the
    // pipeline.
    const auto first = (*targets.begin())->getRenderingGamma();
    const auto agree = std::all_of (targets.begin(), targets.end(), [first] (SceneTarget* target)
    {
        return target->getRenderingGamma() == first;
    });

    if (agree)
        return first;

    // Without a pipeline to settle it, the gamma a generator renders with by itself: linear.
    auto* pipeline = findPipeline (fallbackOwner);
    return pipeline != nullptr ? pipeline->getGammaValue() : 1.0;
}

bool isInsideScene (const zek::Object& element, Scene** scene)
{
    const auto* current = dynamic_cast<const Element*> (&element);

    if (current == nullptr)
        current = dynamic_cast<Element*> (findElement (element));

    for (; current != nullptr; current = current->getParentElement())
    {
        // Tested before the scene at each step, and from the starting element itself, so the
        // nearest enclosure decides: an element of a composition nested in a scene counts as
        // outside the scene.
        if (dynamic_cast<const Compo*> (current) != nullptr || current->getClassName() == pluginClassNames::push3dContentLayer)
            return false;

        if (auto* found = dynamic_cast<const Scene*> (current))
        {
            if (scene != nullptr)
                *scene = const_cast<Scene*> (found);

            return true;
        }
    }

    return false;
}

bool SceneTargetWeakPointer::acceptsInterpreter (LayerInterpreter& interpreter)
{
    if (auto* target = getSceneTarget())
        return interpreter.rendersTarget (*target);

    return zek::findAncestorOfType<Compo> (*this, -1) != nullptr;
}

bool SceneTargetWeakPointer::checkStatus (zek::SuccessStatus& status)
{
    const auto insideScene = isInsideScene (*this);

    // A set pointer passes on both paths; only an empty one inside a scene is an error.
    if (get() != nullptr)
    {
        // A target kept from a scene means nothing elsewhere: it goes without an undo step.
        if (! insideScene)
        {
            const zek::VolatileTransactionScope automatic (*this);
            set (nullptr, true);
        }

        return true;
    }

    if (insideScene)
    {
        status.setError ("Target is not specified");
        return false;
    }

    return true;
}

zek::Class* SceneTargetWeakPointer::computeClass()
{
    return SceneTargetWeakPointerClass::getInstance();
}

PALVO_DEFINE_STATIC_CLASS (SceneTargetWeakPointer)

SceneTargetWeakPointerClass::SceneTargetWeakPointerClass() : CppClassOf ({ "WeakPointer(Element)", false, {}, {} }) {}

} // namespace palvo
