/*
 * Sends an element to the visitor method for its kind and walks what it holds. acceptElement finds
 * the kind by class name along the base classes and calls the visitor;
 * DefaultElementVisitor::traverse runs a list of steps for a kind, and those steps lead back to
 * acceptElement, so a walk is a depth-first recursion. PlacementAwareElementVisitor wraps parts of
 * that descent in a matrix stack whose top combines the placements around the current element.
 * Each push must be paired with its pop, or the siblings that follow get the wrong matrix.
 */
#include "PalvoSDK/Element/ElementVisitor.h"

#include "PalvoSDK/LayerServices.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace palvo
{

namespace
{
    // Built from the rows of PALVO_ELEMENT_KINDS, the same list that acceptElement expands into
    // its cases, so a new row reaches both the table and the dispatch.
    const std::unordered_map<juce::String, ElementKind>& getKindsByClassName()
    {
        // A local static is initialised once, on the first call, even when several threads arrive
        // together; after that the table is only read and needs no lock.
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

// The nearest class in the base chain that has a row decides. A class without a row whose base is
// named "GroupLayer" gets ElementKind::GroupLayer, even if a row for "Element" would match further
// up. A null class, or a chain without a match, gives ElementKind::Element.
ElementKind getElementKind (zek::Class* cls)
{
    const auto& kinds = getKindsByClassName();

    for (int depth = 0; cls != nullptr && depth < maxClassDepth; ++depth, cls = cls->getBaseClass())
        if (auto found = kinds.find (cls->getClassExpressionText()); found != kinds.end())
            return found->second;

    return ElementKind::Element;
}

namespace
{
    /** getElementKind, remembered per class on the calling thread until the registry changes: walks
        over large trees ask it once per element, and a class's kind costs a few look-ups by name. */
    ElementKind getRememberedElementKind (zek::Class* cls)
    {
        struct Entry
        {
            // An untouched entry pairs the null class with ElementKind::Element, which is also
            // what getElementKind answers for null.
            zek::Class* cls = nullptr;
            ElementKind kind = ElementKind::Element;
        };

        struct Cache
        {
            // The registry state the entries were computed under. Both start at zero, the values
            // used while there is no registry, so a fresh cache needs no clearing in that case.
            juce::uint64 serial = 0, generation = 0;
            std::array<Entry, 64> entries {};
        };

        // One cache per thread, so look-ups and replacements need no locking.
        thread_local Cache cache;
        auto* registry = zek::ClassRegistry::getInstanceWithoutCreating();
        const auto serial = registry != nullptr ? registry->getSerial() : 0;
        const auto generation = registry != nullptr ? registry->getGeneration() : 0;

        // Entries are keyed by class pointer. After a registry change a class may have another
        // base, or its address may belong to a different class, so a difference in either number
        // drops the whole table.
        if (cache.generation != generation || cache.serial != serial)
        {
            cache.entries = {};
            cache.serial = serial;
            cache.generation = generation;
        }

        // Classes are allocated objects: the bits above their alignment spread them over the table.
        auto& entry = cache.entries[(reinterpret_cast<std::uintptr_t> (cls) >> 6) % cache.entries.size()];

        // Each class has one possible slot, and a colliding class simply replaces the entry.
        // Address 4672 shifted by 6 is 73, which falls in slot 9; address 8768 gives 137 and slot
        // 9 too. Comparing the stored pointer keeps one class from getting the other's kind; a
        // collision costs a new look-up, not a wrong answer.
        if (entry.cls != cls || cls == nullptr)
            entry = { cls, getElementKind (cls) };

        return entry.kind;
    }
}

// The kind comes from the element's run-time class, not its C++ type. Activation is not tested
// here: callers that want inactive elements left out go through visitChild.
void acceptElement (Element& element, ElementVisitor& visitor)
{
    switch (getRememberedElementKind (element.getClass()))
    {
       // The third column of a row is the visitor method to call. With no default case, a kind
       // without a row would be passed over silently.
       #define PALVO_ELEMENT_KIND_CASE(number, className, visit) case ElementKind::className: visitor.visit (element); break;
        PALVO_ELEMENT_KINDS (PALVO_ELEMENT_KIND_CASE)
       #undef PALVO_ELEMENT_KIND_CASE
    }
}

//==============================================================================
void DefaultElementVisitor::visitChild (Element* child)
{
    // The activation first: most children are active, and the visitor's own rule is a virtual call.
    if (child != nullptr && (child->activation.getValue() == zek::ActivationState::active || visitsInactiveElements()))
        acceptElement (*child, *this);
}

// The descent for kinds that have no step list in traverse: it follows the order of getSubElements
// and applies the activation rule of visitChild to each sub-element.
void DefaultElementVisitor::visitSubElements (Element& element)
{
    // Maps and dynamic variables hold elements that the element's own passes reach; visitors do not.
    for (const auto& entry : element.getSubElements())
        if (entry.kind == SubElementKind::member || entry.kind == SubElementKind::ownedPointer
             || entry.kind == SubElementKind::ownedVector)
            forEachSubElement (entry, [this] (Element& sub) { visitChild (&sub); });
}

// Reads a variable by name, whatever way it holds its elements: owned vector, pointer, weak
// pointer or direct member. A null variable, an empty pointer and items that are no elements add
// nothing, so the result has no null entries and a step may name a variable the element lacks. The
// pointers are not owned: the elements must stay alive until the step has gone through them.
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

// Steps run in list order, and each finishes the whole subtree below it before the next one
// starts.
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

            // Skips the activation test of visitChild, so the held element is visited even when it
            // is inactive.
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

                // This leaves the switch, not the loop: the remaining steps still run.
                if (processors.empty() || sources.empty())
                    break;

                const auto rasterizers = getHeldElements (*processors.front(), "rasterizer");

                // Compares identity, not content. If source leads to rasterizer R and the
                // processor holds R as well, the processor is visited; if source leads to any
                // other element, this step visits nothing.
                if (! rasterizers.empty() && rasterizers.front() == sources.front())
                    acceptElement (*processors.front(), *this);

                break;
            }
        }
    }
}

// The caller passes the kind, so an override such as visitSurface can do its own work and still
// get the usual descent for that kind. The order of the steps is the order of the visit. The
// switch has no default, which lets the compiler warn about an enumerator that is not handled.
void DefaultElementVisitor::traverse (ElementKind kind, Element& element)
{
    using M = Step::Mode;
    const Step tools { M::children, "tools" };

    switch (kind)
    {
        case ElementKind::ContentArea:        runSteps (element, { { M::children, "areas" } }); break;
        // The pipeline and the master scene are reached even when inactive; the tools are subject
        // to the activation rule.
        case ElementKind::Project:            runSteps (element, { tools, { M::direct, "pipeline" }, { M::direct, "masterScene" } }); break;
        case ElementKind::Pipeline:           runSteps (element, { { M::children, "virtualScreens" }, { M::children, "contentMaps" },
                                                                   { M::children, "processors" }, { M::direct, "stage" } }); break;
        case ElementKind::ContentMap:         runSteps (element, { tools, { M::direct, "rasterizer" }, { M::direct, "rootArea" } }); break;
        case ElementKind::SharedElement:      runSteps (element, { { M::children, "content" } }); break;
        // These kinds descend into their tools and nothing else, unlike the generic group at the
        // end, which takes in every owned sub-element.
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
    // This bottom entry keeps the stack from being empty, which pushPlacement relies on when it
    // reads the top.
    stack.push_back (initialMatrix);
}

// Adds exactly one entry on either path, so callers can pop without asking whether there was a
// matrix. The new matrix is multiplied on the right: a point goes through the inner placement
// first, then the enclosing ones. With a top that moves by (10, 0, 0), a placement that moves by
// (1, 2, 0) gives a top that moves by (11, 2, 0).
void PlacementAwareElementVisitor::pushPlacement (zek::Object* placement)
{
    glm::mat4 matrix;

    // Without a placement, or a matrix for it, the top is pushed again as it is: no product.
    if (placement != nullptr && layerservices::getPlacementMatrix.callOr (false, *placement, matrix))
        stack.push_back (stack.back() * matrix);
    else
        stack.push_back (stack.back());
}

void PlacementAwareElementVisitor::popPlacement()
{
    // The initial matrix is never dropped: a pop without its push would leave no top.
    jassert (stack.size() > 1);

    // The assertion is gone in release builds, so the test is repeated to keep the initial matrix
    // there too.
    if (stack.size() > 1)
        stack.pop_back();
}

// Pushes one entry even when the element has no placement or its pointer is empty, so the caller
// owes one popPlacement in every case.
void PlacementAwareElementVisitor::pushPlacementOf (Element& element)
{
    // A placement held through a pointer counts as the placement itself.
    auto* placement = element.findVariable ("placement");

    if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (placement))
        placement = pointer->get();

    pushPlacement (placement);
}

// The push comes before the whole descent, so the group's tools are visited under its own matrix
// as well as its elements and cameras.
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

// Pushes nothing: the layers inside are visited under the matrix that surrounds the group.
void PlacementAwareElementVisitor::visitGroupLayer (Element& element)
{
    traverse (ElementKind::GroupLayer, element);
}

// The tools come before the push and so see the surrounding matrix; the fields, cameras and layers
// see the group's own.
void PlacementAwareElementVisitor::visitGroup3dLayer (Element& element)
{
    using M = Step::Mode;
    runSteps (element, { { M::children, "tools" } });
    pushPlacementOf (element);
    runSteps (element, { { M::children, "fields" }, { M::children, "cameras" }, { M::children, "layers" } });
    popPlacement();
}

// Unlike the Scene steps in traverse, this leaves out mainAnimation.
void PlacementAwareElementVisitor::visitScene (Element& element)
{
    using M = Step::Mode;
    runSteps (element, { { M::children, "tools" }, { M::children, "layers" } });
}

// The generator is visited before the tools here, the reverse of the order in traverse, and all
// three steps run under the layer's matrix.
void PlacementAwareElementVisitor::visitGeometryLayer (Element& element)
{
    using M = Step::Mode;
    pushPlacementOf (element);
    runSteps (element, { { M::children, "generator" }, { M::children, "tools" }, { M::children, "renderer" } });
    popPlacement();
}

void PlacementAwareElementVisitor::visitGeometryLayerUser (Element& element)
{
    // Only a 3D placement, which the layer module knows, is pushed.
    auto* placement = element.findVariable ("placement");
    glm::mat4 matrix (1.0f);
    // The matrix obtained here serves as a test; pushPlacement asks for it again. The answer is
    // kept so that the pop below matches the push, whatever the visit does to the placement in
    // between.
    const auto pushes = placement != nullptr && layerservices::getPlacementMatrix.callOr (false, *placement, matrix);

    if (pushes)
        pushPlacement (placement);

    visitSubElements (element);

    if (pushes)
        popPlacement();
}

} // namespace palvo
