/*
 * Draws a stage surface from a generated geometry and a renderer, and keeps older documents
 * loadable. renderOnStage fetches the geometry, picks a drawing by the context's flags and leaves
 * the mode-dependent part to drawFull, before the base class adds its own drawing. The side of the
 * geometry to draw is not stored here: it is looked up in the renderer each time, through
 * references if need be. renderWithTexture is a separate route that bypasses the renderer and uses
 * the surface's own shader. Loading redirects retired variable names to the members that took over
 * their data.
 */
#include "PalvoSDK/Project/Stage/Surface.h"

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/GeometryType.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

Surface::Surface()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &geometry, &renderer })
        variable->setParent (this);

    // These two are absent from the variables SurfaceClass lists, but like the listed ones they
    // take the surface as parent.
    shader.setParent (this);
    uvMapping.setParent (this);
}

Surface::~Surface() = default;

Geometry* Surface::getGeometry()
{
    return getGeometryOf (geometry);
}

int Surface::getSide()
{
    return getSideOf (renderer.get());
}

int Surface::getSideOf (GeometryLayerUser* user)
{
    if (user == nullptr)
        return SurfaceSide::front;

    if (auto* reference = dynamic_cast<ReferenceGeometryLayerUser*> (user))
    {
        // The referenced renderer draws, so its side is the one shown. A chain of references that
        // comes back here finds nothing (the referencer is busy) and answers front.
        auto* referenced = reference->acquireReferenced (reference->referencer.shared.getValue());

        if (referenced == nullptr)
            return SurfaceSide::front;

        // The side has to be read before the release, while the referenced renderer is still held.
        // The null case above returns without a release because nothing was acquired. As the call
        // is recursive, a reference to a reference is followed to the renderer at its end.
        const auto side = getSideOf (referenced);
        reference->releaseReferenced();
        return side;
    }

    auto* side = findSideVariable (user);
    return side != nullptr ? (int) side->getValue() : (int) SurfaceSide::front;
}

SurfaceSide* Surface::findSideVariable (GeometryLayerUser* user)
{
    // The order of the renderer's variables decides: with two sides, the one with the lower index
    // is used.
    if (user != nullptr)
        for (int i = 0; i < user->getNumVariables(); ++i)
            if (auto* side = dynamic_cast<SurfaceSide*> (user->getVariable (i)))
                return side;

    return nullptr;
}

bool Surface::loadLegacyRenderer (zek::ObjectImporter& importer)
{
    auto* rendererClass = zek::findClass (pluginClassNames::surfaceGeometryRenderer);
    const auto& list = importer.getCurrentState();

    // The class is looked up by name and may not be registered. The list is then passed over and
    // the renderer keeps what it holds.
    if (rendererClass == nullptr || list == nullptr)
        return true;

    // Entries come in two forms, an owned pointer around an object or the bare object, and both
    // are reduced to the object's state before its class is examined.
    for (int i = 0; i < list->getNumVariables(); ++i)
    {
        const auto& entry = list->getVariableValue (i);
        auto* object = entry != nullptr && entry->getType() == zek::State::Type::ownedPointer ? entry->getOwnedStatePointer()
                                                                                              : entry.get();

        // An empty entry also ends up as a null object and is skipped here, which is what allows
        // entry to be dereferenced without a test further down.
        if (object == nullptr || object->getClassExpression() == nullptr)
            continue;

        // The lookup accepts legacy class names, and the inheritance test also lets classes
        // derived from the surface renderer through.
        auto* entryClass = object->getClassWithLegacyNames();

        if (entryClass == nullptr || ! entryClass->inheritsFrom (rendererClass))
            continue;

        // The renderer variable reads an owned pointer's State: a bare object entry is wrapped.
        auto held = entry;

        if (entry->getType() != zek::State::Type::ownedPointer)
        {
            held = zek::makeState();
            held->setOwnedState (entry);
        }

        // The importer reads from its current state, so the entry is made current for this one
        // import. The result is kept in a variable so that the pop runs after a failed import too
        // and the importer is back at the list. Returning here means that later matching entries
        // are ignored.
        importer.pushState (held);
        const auto loaded = importer.importObject (renderer);
        importer.popState();
        return loaded;
    }

    return true;
}

juce::int64 Surface::getGeometryVersion()
{
    return getGeometryVersionOf (geometry);
}

Geometry* Surface::getGeometry (glm::mat4& placementMatrix)
{
    placementMatrix = getPlacementMatrix();
    return getGeometry();
}

//==============================================================================
int Surface::renderOnStage (GraphicsRenderer& graphicsRenderer, StageRenderingContext& context)
{
    // Pushed even when there is no geometry, so that the single pop below always matches. That pop
    // comes before the base class draws, which therefore does not inherit this matrix.
    graphicsRenderer.pushModelMatrix (worldMatrix.getMatrix());

    if (auto* drawn = getGeometry())
    {
        auto* resources = graphicsRenderer.getStandardResources();

        // geometryOnly is tested first and wins when both flags are set. In either case missing
        // standard resources mean that nothing is drawn, but the matrix is still popped.
        if (context.geometryOnly)
        {
            if (resources != nullptr)
                graphicsRenderer.renderGeometry (resources->getColorizer(), *drawn, graphics::GeometryType::triangles, nullptr, getSide());
        }
        else if (context.depthOnly)
        {
            if (resources != nullptr)
                drawGeometry (graphicsRenderer, resources->getColorizer());
        }
        else
        {
            drawFull (graphicsRenderer, context, *drawn);
        }
    }

    graphicsRenderer.popModelMatrix();
    return StageDisplay::renderOnStage (graphicsRenderer, context);
}

void Surface::drawFull (GraphicsRenderer& graphicsRenderer, StageRenderingContext& context, Geometry& drawn)
{
    const auto mode = context.options.renderingMode.getValue();

    if (mode == StageRenderingMode::preview && context.pipelineRenderer != nullptr)
    {
        // A source that yields no texture leaves the surface undrawn in preview. The helpers below
        // do not depend on the texture and are still added.
        if (auto* texture = source.getSourceTexture (*context.pipelineRenderer, true))
        {
            graphicsRenderer.pushBlendingMode (GraphicsRenderer::normalBlending);
            drawGeometry (graphicsRenderer, graphicsRenderer.getTextureColorizer (texture, 1.0));
            graphicsRenderer.popBlendingMode();
        }

        if (auto* generator = geometry.get(); generator != nullptr && graphicsRenderer.areHelpersEnabled())
            graphicsRenderer.addHelper (*generator);
    }

    // Unlike preview, these modes do not require a pipeline renderer: the interpreter is handed
    // the pointer as it is, which may be null.
    if (mode == StageRenderingMode::simulation || mode == StageRenderingMode::illumination)
    {
        if (auto* user = renderer.get())
        {
            Pure3dLayerInterpreter interpreter (context.pipelineRenderer,
                                                context.depthOnly ? Pure3dLayerInterpreter::Lights::skip
                                                                  : Pure3dLayerInterpreter::Lights::use,
                                                Pure3dLayerInterpreter::NestedCompos::enter);
            user->render (graphicsRenderer, interpreter, drawn, 1.0);
        }
    }
}

bool Surface::renderWithTexture (GraphicsRenderer& graphicsRenderer, Texture& texture, const glm::mat4& matrix)
{
    auto* drawn = getGeometry();

    if (drawn == nullptr)
        return false;

    // The shader's pointers are weak, so the caller has to keep the texture alive during the call.
    // Both stay set afterwards, and the next call replaces the texture.
    shader.mapping.set (&uvMapping, true);
    shader.texture.set (&texture, true);

    // matrix is applied to the geometry first and the world matrix second, so it moves the surface
    // within its own space. Swapping the factors would apply it in world space.
    graphicsRenderer.pushModelMatrix (worldMatrix.getMatrix() * matrix);
    juce::String error;

    // The order matters: the draw is begun only once the geometry is prepared, and ended only if
    // it was begun. The error text is not passed on.
    if (drawn->prepareDraw (graphicsRenderer, graphics::GeometryType::triangles, false, error) && graphicsRenderer.beginDraw (&shader, nullptr))
    {
        drawn->drawTriangles (graphicsRenderer, getSide());
        graphicsRenderer.endDraw();
    }

    graphicsRenderer.popModelMatrix();
    // True says that there was a geometry, not that its triangles were drawn.
    return true;
}

void Surface::setGeometryGenerator (GeometryGenerator* generator)
{
    geometry.set (generator, true);
}

void Surface::setRenderer (GeometryLayerUser* user)
{
    renderer.set (user, true);
}

//==============================================================================
juce::String Surface::getDefaultName() const
{
    if (dynamic_cast<ContentArea*> (const_cast<PipelineSourceWeakPointer&> (source).get()) != nullptr)
        return "Surface " + source.toString();

    return StageDisplay::getDefaultName();
}

void Surface::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    auto& pointer = const_cast<PipelineSourceWeakPointer&> (source);
    // The pointer itself is declared as well as what its target declares, so the name depends on
    // which source is chosen and not just on that source's own name.
    declarator.declareDependency (pointer);

    // The name follows the area's target name.
    if (auto* target = pointer.get())
        target->declareVariableDependencies (declarator);

    StageDisplay::declareVariableDependencies (declarator);
}

bool Surface::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The illuminance older surfaces aimed at is now the stage rendering's.
    if (name == "targetIlluminance")
        return true;

    // Older surfaces kept their side themselves; it is now the renderer's.
    if (name == "side")
    {
        // The value goes into the renderer held at this moment. References are not followed here,
        // unlike in getSide, so a renderer shared through a reference keeps its side. Without a
        // side variable the value is dropped.
        if (auto* side = findSideVariable (renderer.get()))
            importer.importObject (*side);

        return true;
    }

    // Older surfaces listed what drew them; the surface renderer among them becomes the renderer.
    if (name == "renderables")
        return loadLegacyRenderer (importer);

    return StageDisplay::loadVariable (importer, name);
}

zek::Object* Surface::findVariable (const juce::String& name) const
{
    // Hands out the live member rather than a copy, so changes made through the old name reach
    // locators.
    if (name == "calibrationElements")
        return const_cast<zek::ObjectOwnedVector*> (&locators);

    return StageDisplay::findVariable (name);
}

PALVO_DEFINE_STATIC_CLASS (Surface)

SurfaceClass::SurfaceClass()
    : CppClassOf ({ "StageDisplay", false, { { "secondValue", "\"geometry\"" } },
                    { ZEK_VARIABLE (Surface, geometry, "OwnedPointer(GeometryGenerator)", false,
                                    { { "geometryType", "\"triangles\"" }, { "parametersSection", "true" } }),
                      ZEK_VARIABLE (Surface, renderer, "OwnedPointer(GeometryLayerUser)", false,
                                    { { "default", juce::String ("=> '") + pluginClassNames::pbrSurfaceGeometryRenderer + " void" },
                                      { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
