#include "PalvoSDK/Element/ElementVisitor.h"

#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/LaterClassNames.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <unordered_map>

namespace palvo
{

namespace
{
    const std::unordered_map<juce::String, ElementKind>& getKindsByClassName()
    {
        static const std::unordered_map<juce::String, ElementKind> kinds = [] {
            std::unordered_map<juce::String, ElementKind> table;
           #define PALVO_ELEMENT_KIND_ROW(number, className, visit) table.emplace (#className, ElementKind::className);
            PALVO_ELEMENT_KINDS (PALVO_ELEMENT_KIND_ROW)
           #undef PALVO_ELEMENT_KIND_ROW
            // No element class dispatches to the reserved operation, whatever it is called.
            table.erase ("Reserved");
            return table;
        }();

        return kinds;
    }

    // A class chain longer than this is a cycle in the class tree; it ends the walk.
    constexpr int maxClassDepth = 64;
}

ElementKind getElementKind (zek::Class* cls)
{
    const auto& kinds = getKindsByClassName();

    for (int depth = 0; cls != nullptr && depth < maxClassDepth; ++depth, cls = cls->getBaseClass())
        if (auto found = kinds.find (cls->getClassExpressionText()); found != kinds.end())
            return found->second;

    return ElementKind::Element;
}

void acceptElement (Element& element, ElementVisitor& visitor)
{
    switch (getElementKind (element.getClass()))
    {
       #define PALVO_ELEMENT_KIND_CASE(number, className, visit) case ElementKind::className: visitor.visit (element); break;
        PALVO_ELEMENT_KINDS (PALVO_ELEMENT_KIND_CASE)
       #undef PALVO_ELEMENT_KIND_CASE
    }
}

//==============================================================================
void DefaultElementVisitor::visitChild (Element* child)
{
    if (child != nullptr && (visitsInactiveElements() || child->activation.getValue() == zek::ActivationState::active))
        acceptElement (*child, *this);
}

void DefaultElementVisitor::visitSubElements (Element& element)
{
    // Maps and dynamic variables hold elements that the element's own passes reach; visitors do not.
    for (const auto& entry : element.getSubElements())
        if (entry.kind == SubElementKind::member || entry.kind == SubElementKind::ownedPointer
             || entry.kind == SubElementKind::ownedVector)
            forEachSubElement (entry, [this] (Element& sub) { visitChild (&sub); });
}

std::vector<Element*> DefaultElementVisitor::getHeldElements (Element& element, const char* variableName)
{
    std::vector<Element*> held;
    auto* variable = element.findVariable (variableName);

    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
    {
        for (int item = 0; item < vector->getNumElements(); ++item)
            if (auto* itemElement = dynamic_cast<Element*> (vector->getElement (item)))
                held.push_back (itemElement);
    }
    else if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (variable))
    {
        if (auto* target = dynamic_cast<Element*> (pointer->get()))
            held.push_back (target);
    }
    else if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (variable))
    {
        if (auto* target = dynamic_cast<Element*> (weak->get()))
            held.push_back (target);
    }
    else if (auto* member = dynamic_cast<Element*> (variable))
    {
        held.push_back (member);
    }

    return held;
}

void DefaultElementVisitor::runSteps (Element& element, std::initializer_list<Step> steps)
{
    for (const auto& step : steps)
    {
        switch (step.mode)
        {
            case Step::Mode::generic:
                visitSubElements (element);
                break;

            case Step::Mode::children:
                for (auto* child : getHeldElements (element, step.variable))
                    visitChild (child);
                break;

            case Step::Mode::direct:
                for (auto* child : getHeldElements (element, step.variable))
                    acceptElement (*child, *this);
                break;

            case Step::Mode::surfaceProcessor:
            {
                // A display shows its own processor when its source resolves to that processor's
                // rasterizer: the processor is then visited whatever its state.
                const auto processors = getHeldElements (element, "processor");
                const auto sources = getHeldElements (element, "source");

                if (processors.empty() || sources.empty())
                    break;

                const auto rasterizers = getHeldElements (*processors.front(), "rasterizer");

                if (! rasterizers.empty() && rasterizers.front() == sources.front())
                    acceptElement (*processors.front(), *this);

                break;
            }
        }
    }
}

void DefaultElementVisitor::traverse (ElementKind kind, Element& element)
{
    using M = Step::Mode;
    const Step tools { M::children, "tools" };

    switch (kind)
    {
        case ElementKind::ContentArea:        runSteps (element, { { M::children, "areas" } }); break;
        case ElementKind::Project:            runSteps (element, { tools, { M::direct, "pipeline" }, { M::direct, "masterScene" } }); break;
        case ElementKind::Pipeline:           runSteps (element, { { M::children, "virtualScreens" }, { M::children, "contentMaps" },
                                                                   { M::children, "processors" }, { M::direct, "stage" } }); break;
        case ElementKind::ContentMap:         runSteps (element, { tools, { M::direct, "rasterizer" }, { M::direct, "rootArea" } }); break;
        case ElementKind::SharedElement:      runSteps (element, { { M::children, "content" } }); break;
        case ElementKind::StageElement:
        case ElementKind::Locator:
        case ElementKind::MappingStageElement:
        case ElementKind::FixtureStageElement:
        case ElementKind::Camera:             runSteps (element, { tools }); break;
        case ElementKind::GroupStageElement:  runSteps (element, { tools, { M::children, "elements" }, { M::children, "cameras" } }); break;
        case ElementKind::TrackingSystem:     runSteps (element, { tools, { M::children, "trackers" } }); break;
        case ElementKind::VideoProjector:     runSteps (element, { tools, { M::direct, "processor" } }); break;
        case ElementKind::Surface:            runSteps (element, { tools, { M::children, "geometry" }, { M::children, "renderer" },
                                                                   { M::children, "locators" }, { M::surfaceProcessor } }); break;
        case ElementKind::GroupLayer:         runSteps (element, { tools, { M::children, "layers" } }); break;
        case ElementKind::Group3dLayer:       runSteps (element, { tools, { M::children, "fields" }, { M::children, "cameras" },
                                                                   { M::children, "layers" } }); break;
        case ElementKind::Scene:              runSteps (element, { tools, { M::children, "mainAnimation" }, { M::children, "layers" } }); break;
        case ElementKind::GeometryLayer:
        case ElementKind::TextureLayer:       runSteps (element, { tools, { M::children, "generator" }, { M::children, "renderer" } }); break;
        case ElementKind::SingleTextureRenderer: runSteps (element, { tools, { M::children, "modifiers" } }); break;
        case ElementKind::Compo:              runSteps (element, { tools, { M::children, "mainAnimation" }, { M::children, "cameras" },
                                                                   { M::children, "layers" }, { M::children, "modifiers" },
                                                                   { M::children, "rasterizer" } }); break;

        case ElementKind::Element:
        case ElementKind::VideoRasterizer:
        case ElementKind::Tool:
        case ElementKind::Cue:
        case ElementKind::Animation:
        case ElementKind::LedScreen:
        case ElementKind::Layer:
        case ElementKind::Reserved:
        case ElementKind::DirectionalMapGenerator:
        case ElementKind::Field:
        case ElementKind::SurfaceComponent:
        case ElementKind::GeometryLayerUser:
        case ElementKind::GeometryMask:
        case ElementKind::GeometryModifier:
        case ElementKind::GeometryGenerator:
        case ElementKind::TextureRenderer:
        case ElementKind::TextureMask:
        case ElementKind::TextureModifier:
        case ElementKind::TextureGenerator:   visitSubElements (element); break;
    }
}

//==============================================================================
PlacementAwareElementVisitor::PlacementAwareElementVisitor (const glm::mat4& initialMatrix)
{
    stack.push_back (initialMatrix);
}

void PlacementAwareElementVisitor::pushPlacement (zek::Object* placement)
{
    glm::mat4 matrix (1.0f);

    if (placement == nullptr || ! layerservices::getPlacementMatrix.callOr (false, *placement, matrix))
        matrix = glm::mat4 (1.0f);

    stack.push_back (stack.back() * matrix);
}

void PlacementAwareElementVisitor::popPlacement()
{
    // The initial matrix is never dropped: a pop without its push would leave no top.
    jassert (stack.size() > 1);

    if (stack.size() > 1)
        stack.pop_back();
}

void PlacementAwareElementVisitor::pushPlacementOf (Element& element)
{
    // A placement held through a pointer counts as the placement itself.
    auto* placement = element.findVariable ("placement");

    if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (placement))
        placement = pointer->get();

    pushPlacement (placement);
}

void PlacementAwareElementVisitor::visitGroupStageElement (Element& element)
{
    pushPlacementOf (element);
    traverse (ElementKind::GroupStageElement, element);
    popPlacement();
}

void PlacementAwareElementVisitor::visitSurface (Element& element)
{
    pushPlacementOf (element);
    traverse (ElementKind::Surface, element);
    popPlacement();
}

void PlacementAwareElementVisitor::visitGroupLayer (Element& element)
{
    traverse (ElementKind::GroupLayer, element);
}

void PlacementAwareElementVisitor::visitGroup3dLayer (Element& element)
{
    using M = Step::Mode;
    runSteps (element, { { M::children, "tools" } });
    pushPlacementOf (element);
    runSteps (element, { { M::children, "fields" }, { M::children, "cameras" }, { M::children, "layers" } });
    popPlacement();
}

void PlacementAwareElementVisitor::visitScene (Element& element)
{
    using M = Step::Mode;
    runSteps (element, { { M::children, "tools" }, { M::children, "layers" } });
}

void PlacementAwareElementVisitor::visitGeometryLayer (Element& element)
{
    using M = Step::Mode;
    pushPlacementOf (element);
    runSteps (element, { { M::children, "generator" }, { M::children, "tools" }, { M::children, "renderer" } });
    popPlacement();
}

void PlacementAwareElementVisitor::visitGeometryLayerUser (Element& element)
{
    auto* placement = element.findVariable ("placement");
    auto* placementClass = zek::findClass (laterClassNames::placement3d);
    const auto pushes = placement != nullptr && placementClass != nullptr && placement->getClass() != nullptr
                         && placement->getClass()->inheritsFrom (placementClass);

    if (pushes)
        pushPlacement (placement);

    visitSubElements (element);

    if (pushes)
        popPlacement();
}

} // namespace palvo
