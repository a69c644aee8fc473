/*
 * Turns a concrete generator's raw geometry into the one that gets drawn, and serves it on two
 * separate paths. On the rendering thread, generateGeometry puts the raw geometry into
 * transformGeometry, runs the modifiers over it and remembers the outcome in resultGeometry, which
 * hit tests read. Other threads go through getGeometry to otherThreadGeometry, which skips the
 * modifiers and has its own copy of the matrix. updateTransformMatrix feeds both paths: preload
 * calls it before generating, and variableChanged calls it again when the placement of an active
 * generator changes.
 */
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    /** The renderer other threads generate with: it draws nothing and lives as long as the process. */
    GraphicsRenderer& getOtherThreadRenderer()
    {
        // A local static is built on the first call, and C++ guarantees that this happens once
        // even when several threads arrive together.
        static DummyGraphicsRenderer renderer;
        return renderer;
    }

    /** Begins the element's GPU timing and ends it however the scope is left. */
    struct ProfilingScope
    {
        explicit ProfilingScope (Element& e) : element (e)  { element.beginProfiling(); }
        ~ProfilingScope()                                   { element.endProfiling(); }
        Element& element;
    };
}

GeometryGenerator::GeometryGenerator()
{
    modifiers.setParent (this);
    placement.setParent (this);
}

// Defined here rather than in the header because the unique_ptr needs the complete
// ConcreteGraphicsRenderer to delete it, and the header only declares that class.
GeometryGenerator::~GeometryGenerator() = default;

//==============================================================================
void GeometryGenerator::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            modifier->collectHelpers (host);

    if (auto* held = placement.get(); held != nullptr && isNestedInGenerator())
        host.addHelper (*held);
}

void GeometryGenerator::getNamedPoints (const Precision2d&, std::vector<GeometryNamedPoint>&)
{
}

//==============================================================================
Geometry* GeometryGenerator::generateGeometry (GraphicsRenderer& renderer)
{
    const ProfilingScope profiling (*this);
    auto* raw = generate (renderer);

    if (raw == nullptr)
        return nullptr;

    // The source has to be in place before the modifiers run, since they are handed the transform
    // geometry and not the raw one. They therefore work on geometry that is already placed.
    transformGeometry.geometry.set (raw, false);
    auto* result = applyGeometryModifiers (modifiers, renderer, &transformGeometry);
    // Held weakly, so this doesn't keep the result alive. When a modifier refuses the geometry,
    // null is stored and hit tests find nothing.
    resultGeometry.set (result, false);
    return result;
}

Geometry* GeometryGenerator::getGeometry()
{
    if (! isRunningInRenderingService())
        return getGeometryOffRenderingThread();

    // Reached without a renderer when preload hasn't run, found no graphics context, or was
    // followed by unload. The renderer made here is kept for later calls.
    if (preloadRenderer == nullptr)
        if (auto* context = getGraphicsContext())
            preloadRenderer = ConcreteGraphicsRenderer::create (*context);

    return preloadRenderer != nullptr ? generateGeometry (*preloadRenderer) : nullptr;
}

Geometry* GeometryGenerator::getGeometryOffRenderingThread()
{
    // Never the rendering thread's transform geometry: this one is filled and read under the lock.
    const std::lock_guard<std::mutex> lock (otherThreadLock);
    auto* raw = generate (getOtherThreadRenderer());

    if (raw == nullptr)
        return nullptr;

    // Before the first update (no preload yet, so no rendering thread draws it), the matrix is made here.
    if (! otherThreadMatrixKnown)
    {
        otherThreadMatrix = computeTransformMatrix();
        otherThreadMatrixKnown = true;
    }

    otherThreadGeometry.localMatrix.setMatrix (otherThreadMatrix);
    otherThreadGeometry.geometry.set (raw, false);
    return &otherThreadGeometry;
}

glm::mat4 GeometryGenerator::computeTransformMatrix()
{
    // The local matrix stands on the right, so it acts on a point first and the placement second.
    // With a local scale of 2 and a placement that moves by 3 along x, a point at x = 1 goes to 2
    // and then to 5; the opposite order would give 8.
    auto matrix = getLocalMatrix();

    if (auto* held = placement.get())
        matrix = held->getMatrix() * matrix;

    return matrix;
}

void GeometryGenerator::updateTransformMatrix()
{
    const auto matrix = computeTransformMatrix();
    transformGeometry.localMatrix.setMatrix (matrix);

    // The matrix is computed before the lock is taken, so the rendering thread holds it just for
    // the copy. Setting the flag stops getGeometryOffRenderingThread from computing a matrix
    // itself.
    const std::lock_guard<std::mutex> lock (otherThreadLock);
    otherThreadMatrix = matrix;
    otherThreadMatrixKnown = true;
}

void GeometryGenerator::setPlacement (Placement3d* newPlacement)
{
    placement.set (newPlacement, true);
}

Geometry* GeometryGenerator::getGeometry (glm::mat4& placementMatrix)
{
    // The result already contains the placement, so returning the placement's matrix here would
    // apply it twice.
    placementMatrix = glm::mat4 (1.0f);
    return resultGeometry.get();
}

//==============================================================================
bool GeometryGenerator::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    return AnnotatedElement::loadVariable (importer, name == "localPlacement" ? juce::String ("placement") : name);
}

void GeometryGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A parametric geometry whose variables the generator shows hears of their changes; one that is
    // the changed variable's own holder has heard already.
    if (auto* source = transformGeometry.geometry.get(); source != nullptr && &variable != source && variable.getParent() != source)
        source->variableChanged (variable, changedObject);

    // A change on an inactive generator isn't applied here; preload recomputes the matrix in any
    // case.
    if (&variable == &placement && isActive())
        updateTransformMatrix();

    AnnotatedElement::variableChanged (variable, changedObject);
}

bool GeometryGenerator::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const GeometryGenerator*> (&source) != nullptr;
}

bool GeometryGenerator::assignFrom (const zek::Object& source)
{
    auto* other = dynamic_cast<const GeometryGenerator*> (&source);

    if (other == nullptr)
        return false;

    // Assigning a generator to itself would otherwise clear and refill its own list for nothing.
    if (other == this)
        return true;

    // The source arrives as const, yet its list is emptied below: the modifiers are moved, not
    // duplicated.
    auto& otherModifiers = const_cast<GeometryGenerator*> (other)->modifiers;
    std::vector<zek::Object*> taken;

    for (int i = 0; i < otherModifiers.getNumElements(); ++i)
        if (auto* modifier = otherModifiers.getElement (i))
        {
            // This extra reference keeps the modifier alive between the clearing of the old list
            // and its arrival in the new one. Empty slots are skipped, so the new list can be
            // shorter than the old.
            modifier->addReference();
            taken.push_back (modifier);
        }

    // Cleared before setElements, so that no modifier sits in two owning lists at once.
    otherModifiers.clear (true);
    modifiers.setElements (taken, true);

    // Balances the addReference above; from here on the new list alone keeps the modifiers for
    // this generator.
    for (auto* modifier : taken)
        modifier->releaseReference();

    return true;
}

bool GeometryGenerator::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &placement)
        return isNestedInGenerator();

    return AnnotatedElement::isVariableVisible (variable, declarator);
}

bool GeometryGenerator::isNestedInGenerator() const
{
    // Starts at the parent, so a generator doesn't count as nested in itself. The walk goes up to
    // the root, so other objects may lie between the two generators.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
        if (dynamic_cast<const GeometryGenerator*> (above) != nullptr)
            return true;

    return false;
}

//==============================================================================
bool GeometryGenerator::preload()
{
    auto* context = getGraphicsContext();
    // Dropped before the context is tested, so a renderer from an earlier preload doesn't survive
    // when there is no context now.
    preloadRenderer.reset();

    if (context != nullptr)
        preloadRenderer = ConcreteGraphicsRenderer::create (*context);

    // Comes before the early return, so the matrix is also published to other threads when there
    // is no renderer, and before generateGeometry, which draws on the transform geometry.
    updateTransformMatrix();

    // A renderer is made only from a non-null context, so passing this test also makes the uses of
    // context below valid.
    if (preloadRenderer == nullptr)
        return true;

    // Has to be open before generateGeometry, so that the generator runs under the default input.
    const TextureGenerationScope scope (getDefaultCanvasAndTexture(), TextureGenerationScope::preloadTag);

    if (auto* geometry = generateGeometry (*preloadRenderer))
    {
        const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(), "Preload Geometry " + getShortPath());
        geometry->preload (*context);
    }

    return true;
}

void GeometryGenerator::unload()
{
    if (auto* context = getGraphicsContext())
        transformGeometry.unload (*context);

    // Done even without a context; getGeometry makes a new renderer if it is asked again.
    preloadRenderer.reset();
}

PALVO_DEFINE_STATIC_CLASS (GeometryGenerator)

GeometryGeneratorClass::GeometryGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"3D Generator\"" }, { "documentExtension", "\"3dg\"" } },
                    { ZEK_VARIABLE (GeometryGenerator, modifiers, "OwnedVector(GeometryModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (GeometryGenerator, placement, "OwnedPointer(Placement3d)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
