#include "PalvoSDK/Layer/GeometryLayer.h"

#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Placement3dDrawScope.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <cstring>

namespace palvo
{

GeometryLayer::GeometryLayer()
{
    generator.setParent (this);
    placement.setParent (this);
    renderer.setParent (this);
}

GeometryLayer::~GeometryLayer() = default;

void GeometryLayer::collectContentKinds (bool&, bool& has3dContent)
{
    has3dContent = true;
}

void GeometryLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* source = generator.get();

    if (! interpreter.renders3d() || source == nullptr)
        return;

    auto* geometry = source->generateGeometry (graphicsRenderer);

    if (geometry == nullptr)
        return;

    if (graphicsRenderer.areHelpersEnabled())
    {
        // Registered as seen through the camera; a pass already inside one stays inside.
        const auto wasInsideCamera = graphicsRenderer.isInsideCamera();

        if (! wasInsideCamera)
            graphicsRenderer.enterCamera();

        graphicsRenderer.addHelper (*this);

        if (! wasInsideCamera)
            graphicsRenderer.leaveCamera();
    }

    const Placement3dDrawScope placed (graphicsRenderer, placement.get());

    if (auto* user = renderer.get())
        if (auto* grouped = applyEnclosingGroupModifiers (graphicsRenderer, *this, *geometry))
            user->render (graphicsRenderer, interpreter, *grouped, 1.0);
}

namespace
{
    bool hasEffectiveModifiers (Group3dLayer& group)
    {
        for (int i = 0; i < group.modifiers3d.getNumElements(); ++i)
            if (auto* modifier = group.modifiers3d.getTypedElement (i))
                if (modifier->activation.getValue() == zek::ActivationState::active && modifier->intensity.getValue() != 0.0)
                    return true;

        return false;
    }

    Group3dLayer* findEnclosingGroup (zek::Object* from)
    {
        if (from == nullptr)
            return nullptr;

        if (auto* group = dynamic_cast<Group3dLayer*> (from))
            return group;

        return dynamic_cast<Group3dLayer*> (from->findAncestorOfClass (Group3dLayer::getStaticClass()));
    }
}

Geometry* GeometryLayer::applyEnclosingGroupModifiers (GraphicsRenderer& graphicsRenderer, Layer& layer, Geometry& geometry)
{
    const auto start = graphicsRenderer.getModelMatrix();
    auto current = start;
    auto* result = &geometry;
    Group3dLayer* lastActing = nullptr;

    for (auto* group = findEnclosingGroup (layer.getParent()); group != nullptr; group = findEnclosingGroup (group->getParent()))
    {
        if (! hasEffectiveModifiers (*group))
            continue;

        const auto world = group->worldMatrix.getMatrix();
        auto& inGroup = group->getTransformGeometry();
        inGroup.localMatrix.setMatrix (glm::inverse (world) * current);
        inGroup.geometry.set (result, false);
        current = world;
        lastActing = group;
        result = applyGeometryModifiers (group->modifiers3d, graphicsRenderer, &inGroup);

        if (result == nullptr)
            return nullptr;
    }

    // The same matrix bit for bit (always so when no group acted): still in the renderer's space.
    if (lastActing == nullptr || std::memcmp (&current, &start, sizeof (glm::mat4)) == 0)
        return result;

    // Back from the outermost acting group's space. The transform is that group's rather than one of
    // the process: re-targeted by every layer that the group's modifiers reach, it lives as long as
    // the group and the classes it was made with.
    auto& back = lastActing->getReturnTransformGeometry();
    back.localMatrix.setMatrix (glm::inverse (start) * current);
    back.geometry.set (result, false);
    return &back;
}

bool GeometryLayer::usesDepthBuffer()
{
    return generator.get() != nullptr && renderer.get() != nullptr && renderer->writesDepth();
}

bool GeometryLayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "geometryGenerator")
        return importer.importObject (generator);

    return Layer::loadVariable (importer, name);
}

void GeometryLayer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &tools && ! areChangesAtomic() && generator.get() != nullptr && ! tools.isEmpty())
    {
        const zek::ScopedLoadingState silent (*this);

        // The last first: tools that arrived in one change end up in the generator's list reversed.
        // A removal below comes back here and moves what is left; the loop then finds none.
        while (generator.get() != nullptr && ! tools.isEmpty())
        {
            const auto last = tools.getNumElements() - 1;
            generator->tools.append (tools.getElement (last), true);
            tools.removeAt (last, true);
        }
    }

    Layer::variableChanged (variable, changedObject);
}

bool GeometryLayer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &tools)
        return false;

    return Layer::isVariableVisible (variable, declarator);
}

juce::Colour GeometryLayer::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

zek::Object* GeometryLayer::getIntensityVariable() const
{
    auto* user = renderer.get();
    return user != nullptr ? user->getIntensityVariable() : nullptr;
}

Element* GeometryLayer::getProxiedElement() const
{
    return generator.get();
}

bool GeometryLayer::checkStatus (zek::SuccessStatus& status)
{
    if (generator.get() == nullptr)
    {
        status.setError ("Layer has no generator");
        return false;
    }

    if (renderer.get() != nullptr)
        return Layer::checkStatus (status);

    auto* conditionClass = zek::findClass (pluginClassNames::collisionParticleCondition);

    if (conditionClass == nullptr)
        return Layer::checkStatus (status);

    // A condition of a particle rule that points at the layer makes it a collider: it needs no renderer.
    for (int i = 0; i < getNumViews(); ++i)
        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (getView (i)))
            if (pointer->get() == this && pointer->findAncestorOfClass (conditionClass, 2) != nullptr)
                return Layer::checkStatus (status);

    status.setWarning ("Layer has no renderer");
    return false;
}

GeometryLayer* createGeometryLayer (GeometryGenerator* generator, GeometryLayerUser* user)
{
    auto* layer = dynamic_cast<GeometryLayer*> (GeometryLayer::getStaticClass()->createObject());

    if (layer == nullptr)
        return nullptr;

    if (generator != nullptr)
        layer->generator.set (generator, true);

    if (user != nullptr)
        layer->renderer.set (user, true);

    return layer;
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayer)

GeometryLayerClass::GeometryLayerClass()
    : CppClassOf ({ "Layer", false,
                    { { "friendlyName", "\"3D Layer\"" }, { "canHavePresets", "false" }, { "creatableInteractively", "false" },
                      { "mainValue", "\"generator\"" }, { "secondValue", "\"renderer\"" } },
                    { ZEK_VARIABLE (GeometryLayer, generator, "OwnedPointer(GeometryGenerator)", false, { { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientation3dPlacement void" }, { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, renderer, "OwnedPointer(GeometryLayerUser)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
