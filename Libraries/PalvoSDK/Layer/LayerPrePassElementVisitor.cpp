#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Light.h"
#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectPointerBase.h"

namespace palvo
{

class LayerPrePassElementVisitor::LightListScope
{
public:
    LightListScope (LayerPrePassElementVisitor& owner, LightList* list) noexcept
        : visitor (owner), previous (owner.currentLightList)
    {
        if (list != nullptr)
        {
            list->clear();
            visitor.currentLightList = list;
        }
    }

    ~LightListScope()       { visitor.currentLightList = previous; }

private:
    LayerPrePassElementVisitor& visitor;
    LightList* previous;

    JUCE_DECLARE_NON_COPYABLE (LightListScope)
};

namespace
{
    /** Whether the element's variable "placement" holds a 3D placement. */
    bool hasPlacement3d (Element& element)
    {
        auto* placement = element.findVariable ("placement");

        if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (placement))
            placement = pointer->get();

        return dynamic_cast<Placement3d*> (placement) != nullptr;
    }

    /** A scope of one level of the visit; refused below the deepest level. */
    struct DepthScope
    {
        explicit DepthScope (int& counter) noexcept : depth (++counter), count (counter) {}
        ~DepthScope()                           { --count; }
        bool isRefused() const noexcept         { return depth > zek::State::maxNestingDepth; }

        int depth;
        int& count;
    };
}

LayerPrePassElementVisitor::LayerPrePassElementVisitor (const glm::mat4& startMatrix)
    : PlacementAwareElementVisitor (startMatrix)
{
}

void LayerPrePassElementVisitor::storeWorldMatrix (Element& element)
{
    if (auto* layer = dynamic_cast<Layer*> (&element))
        layer->worldMatrix.setMatrix (getTop());
}

void LayerPrePassElementVisitor::visitLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    if (auto* light = dynamic_cast<Light*> (&element))
    {
        visitLight (*light);
        return;
    }

    if (hasPlacement3d (element))
        pushPlacementOf (element);
    else
        pushPlacement (nullptr);

    storeWorldMatrix (element);
    popPlacement();
    visitSubElements (element);
}

void LayerPrePassElementVisitor::visitLight (Light& light)
{
    const auto wasInsideLight = insideLight;
    insideLight = true;

    pushPlacementOf (light);
    storeWorldMatrix (light);

    for (auto* held : getHeldElements (light, "lights"))
        visitChild (held);

    popPlacement();

    // A light inside another light's "lights" belongs to that light.
    if (! wasInsideLight && currentLightList != nullptr)
        if (auto* shader = light.getLightShader())
            currentLightList->push_back ({ &light, shader });

    insideLight = wasInsideLight;
}

void LayerPrePassElementVisitor::visitTextureLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    storeWorldMatrix (element);
    runSteps (element, { { Step::Mode::children, "tools" }, { Step::Mode::children, "generator" },
                         { Step::Mode::children, "renderer" } });
}

void LayerPrePassElementVisitor::visitGeometryLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    pushPlacementOf (element);
    storeWorldMatrix (element);
    popPlacement();
    PlacementAwareElementVisitor::visitGeometryLayer (element);
}

void LayerPrePassElementVisitor::visitGroup3dLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    auto* group = dynamic_cast<Group3dLayer*> (&element);
    const auto collects = group != nullptr && element.getClassName() == pluginClassNames::push3dContentLayer;
    const LightListScope lights (*this, collects ? &group->getLightList() : nullptr);

    pushPlacementOf (element);
    storeWorldMatrix (element);
    popPlacement();

    runSteps (element, { { Step::Mode::children, "tools" } });
    pushPlacementOf (element);
    runSteps (element, { { Step::Mode::children, "layers" }, { Step::Mode::children, "fields" },
                         { Step::Mode::children, "cameras" } });
    popPlacement();
}

void LayerPrePassElementVisitor::visitScene (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    auto* scene = dynamic_cast<Scene*> (&element);
    const LightListScope lights (*this, scene != nullptr ? &scene->getLightList() : nullptr);

    storeWorldMatrix (element);
    runSteps (element, { { Step::Mode::children, "tools" }, { Step::Mode::children, "layers" } });
}

void LayerPrePassElementVisitor::visitCompo (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    auto* compo = dynamic_cast<Compo*> (&element);
    const LightListScope lights (*this, compo != nullptr ? &compo->getLightList() : nullptr);
    PlacementAwareElementVisitor::visitCompo (element);
}

} // namespace palvo
