/*
 * Walks a tree of layers before drawing, writing world matrices and gathering lights into the
 * lists of the containers that collect them. The top of the inherited placement stack is the
 * matrix at the current point of the walk: a visit pushes a placement, stores the top in the layer
 * and pops it again. Alongside it, currentLightList names the list that a light met now joins,
 * swapped by a LightListScope for the length of a container's visit. Each visit of a layer or
 * container also takes a nesting level and turns back when the tree is too deep.
 */
#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectPointerBase.h"

namespace palvo
{

// Makes list the target for lights met during its lifetime and gives the previous target back at
// the end, also on an early return. Scopes nest like the containers, so they must be locals of the
// visiting method.
class LayerPrePassElementVisitor::LightListScope
{
public:
    LightListScope (LayerPrePassElementVisitor& owner, LightList* list) noexcept
        : visitor (owner), previous (owner.currentLightList)
    {
        // With null the current target stays, so lights found inside go to the enclosing
        // collector. A given list is emptied first, as it may still hold pointers from an earlier
        // pre-pass.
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
    /** Whether the element's variable "placement" holds a placement of placementClass. */
    bool hasPlacementOf (Element& element, zek::Class& placementClass)
    {
        auto* placement = element.findVariable ("placement");

        // The variable may be an owning pointer and not the placement itself; then the held object
        // is tested, and an empty pointer ends in false.
        if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (placement))
            placement = pointer->get();

        auto* cls = placement != nullptr ? placement->getClass() : nullptr;
        return cls != nullptr && cls->inheritsFrom (&placementClass);
    }

    /** A scope of one level of the visit; refused below the deepest level. */
    struct DepthScope
    {
        // Counts itself before storing its level: from a counter of 0 the first scope has depth 1.
        // A level equal to maxNestingDepth is still visited, the next one is refused, and the
        // destructor counts down in either case.
        explicit DepthScope (int& counter) noexcept : depth (++counter), count (counter) {}
        ~DepthScope()                           { --count; }
        bool isRefused() const noexcept         { return depth > zek::State::maxNestingDepth; }

        int depth;
        int& count;
    };
}

// Looks both classes up once per visitor. Each is tested for null before use: without them no
// plain layer is placed and no 3D group collects lights.
LayerPrePassElementVisitor::LayerPrePassElementVisitor (const glm::mat4& startMatrix)
    : PlacementAwareElementVisitor (startMatrix),
      placement3dClass (Placement3d::getStaticClass()),
      pushContentClass (zek::findClass (pluginClassNames::push3dContentLayer))
{
}

void LayerPrePassElementVisitor::storeWorldMatrix (Element& element)
{
    // Elements that are not layers have no world matrix and are passed over.
    if (auto* layer = layerCast.cast (&element))
        layer->worldMatrix.setMatrix (getTop());
}

void LayerPrePassElementVisitor::visitItems (const zek::ObjectOwnedVector& vector)
{
    // Visitors leave the lists they walk alone: the items are read straight from the vector's list.
    const auto& items = vector.getElements();

    for (size_t i = 0; i < items.size(); ++i)
        visitChild (elementCast.cast (items[i]));
}

void LayerPrePassElementVisitor::visitLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    // Tested before the plain layer's path, because a light pushes its placement whatever its
    // class and has to be entered in a list.
    if (auto* light = lightCast.cast (&element))
    {
        visitLight (*light);
        return;
    }

    // Only a 3D placement places a plain layer; without one the layer stands at its parent's matrix.
    if (placement3dClass != nullptr && hasPlacementOf (element, *placement3dClass))
    {
        // The placement counts for the layer's own matrix and is off the stack again when
        // visitSubElements runs.
        pushPlacementOf (element);
        storeWorldMatrix (element);
        popPlacement();
    }
    else
    {
        storeWorldMatrix (element);
    }

    visitSubElements (element);
}

void LayerPrePassElementVisitor::visitLight (Light& light)
{
    // Saved so that nested lights restore it in turn. If light A holds light B, A arrives with
    // false and B with true: both get a matrix, but only A can join the list, and the flag is
    // false again after A.
    const auto wasInsideLight = insideLight;
    insideLight = true;

    pushPlacementOf (light);
    storeWorldMatrix (light);

    // Visited while this light's placement is still pushed, so the held lights stand relative to
    // it.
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

    auto* layer = dynamic_cast<TextureLayer*> (&element);

    // An element of another type is walked by variable name, in the same order as the typed path
    // below: tools, generator, renderer.
    if (layer == nullptr)
    {
        storeWorldMatrix (element);
        runSteps (element, { { Step::Mode::children, "tools" }, { Step::Mode::children, "generator" },
                             { Step::Mode::children, "renderer" } });
        return;
    }

    // No placement is pushed here, so the layer, its tools, generator and renderer all start from
    // the parent's matrix.
    layer->worldMatrix.setMatrix (getTop());
    visitItems (layer->tools);
    visitChild (layer->getGenerator());
    visitChild (layer->getRenderer());
}

void LayerPrePassElementVisitor::visitGeometryLayer (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    // Pushed just to work out the layer's own matrix; the base class's visit then starts with the
    // stack as it was on entry.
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

    auto* group = groupCast.cast (&element);

    if (group == nullptr)
    {
        storeWorldMatrix (element);
        PlacementAwareElementVisitor::visitGroup3dLayer (element);
        return;
    }

    // Only a group of the class "Push3dContentLayer" itself keeps the lights inside it.
    const auto collects = pushContentClass != nullptr && group->getClass() == pushContentClass;
    // The class is compared exactly, so a derived class does not collect and its lights go on to
    // the enclosing list. The scope stays open to the end of the method and covers tools, layers,
    // fields and cameras.
    const LightListScope lights (*this, collects ? &group->getLightList() : nullptr);
    auto* placement = group->placement.get();

    // The group stands at its placement; its tools at its parent's matrix, its layers inside the
    // placement. Without tools the placement stays pushed from one to the other.
    pushPlacement (placement);
    group->worldMatrix.setMatrix (getTop());

    // Pushes and pops balance on both paths: push, pop, push, pop with tools, and push, pop
    // without. An extra pop would shift the matrices of whatever is visited next.
    if (! group->tools.isEmpty())
    {
        popPlacement();
        visitItems (group->tools);
        pushPlacement (placement);
    }

    visitItems (group->layers);
    // Fields and cameras are visited before the last pop, so like the layers they stand inside the
    // group's placement.
    visitItems (group->fields);
    visitItems (group->cameras);
    popPlacement();
}

void LayerPrePassElementVisitor::visitScene (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    auto* scene = dynamic_cast<Scene*> (&element);

    if (scene == nullptr)
    {
        storeWorldMatrix (element);
        PlacementAwareElementVisitor::visitScene (element);
        return;
    }

    // Opened before the tools and layers are visited, since it empties the list they fill. Lights
    // in a scene nested in another container join this list, not the outer one.
    const LightListScope lights (*this, &scene->getLightList());
    scene->worldMatrix.setMatrix (getTop());
    visitItems (scene->tools);
    visitItems (scene->layers);
}

void LayerPrePassElementVisitor::visitCompo (Element& element)
{
    const DepthScope level (depth);

    if (level.isRefused())
        return;

    auto* compo = dynamic_cast<Compo*> (&element);
    // An element that is not a Compo passes null and leaves the current list in place. The base
    // class does the walk while the scope is open, so lights met there land in this composition's
    // list.
    const LightListScope lights (*this, compo != nullptr ? &compo->getLightList() : nullptr);
    PlacementAwareElementVisitor::visitCompo (element);
}

} // namespace palvo
