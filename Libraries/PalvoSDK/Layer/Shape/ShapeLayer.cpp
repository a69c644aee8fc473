/*
 * Connects a shape generator to a shape renderer and presents the pair as one 2D layer. In each
 * frame preUpdate gives both parts the layer as their target, then render asks the generator for
 * its list and passes it to the renderer. Name, bounding box and proxied element come from the
 * generator, while opacity and blending mode are looked up in the renderer. Either part may be
 * null, so the methods test for it before use.
 */
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShapeLayer::ShapeLayer()
{
    generator.setParent (this);
    renderer.setParent (this);
}

ShapeLayer::~ShapeLayer() = default;

void ShapeLayer::setGenerator (ShapeGenerator* newGenerator)
{
    generator.set (newGenerator, true);
}

void ShapeLayer::setRenderer (ShapeRenderer* newRenderer)
{
    renderer.set (newRenderer, true);
}

//==============================================================================
void ShapeLayer::collectContentKinds (bool& has2dContent, bool&)
{
    has2dContent = true;
}

void ShapeLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    // Leaves before the helpers too, so a pass without 2D content records none for this layer.
    if (! interpreter.renders2d())
        return;

    graphicsRenderer.addHelper (*this);
    auto* source = getGenerator();

    if (source == nullptr)
        return;

    // Stands ahead of the renderer test, so the generator's helpers are registered even when the
    // renderer is missing or inactive.
    if (graphicsRenderer.areHelpersEnabled())
        source->registerHelpers (graphicsRenderer);

    auto* target = getRenderer();

    if (target == nullptr || target->activation.getValue() != zek::ActivationState::active)
        return;

    // Generates anew on each call, and is reached only once there is an active renderer to draw
    // the result.
    auto* list = source->getOutputList (glm::vec2 (graphicsRenderer.getTargetResolution()), false);

    if (list == nullptr)
        return;

    // Lives until the method returns and so spans the draw call below. The generation above lies
    // outside it.
    const ElementGpuTimerScope profiling (*target);
    // The generator has already placed the shapes in target pixels, hence the identity; a further
    // matrix here would move them twice.
    target->render (graphicsRenderer, *list, glm::mat4 (1.0f), 1.0);
}

Box2d ShapeLayer::getBoundingBox()
{
    auto* source = getGenerator();

    if (source == nullptr)
        return Box2d (Box2d::Initial::unit);

    Box2d box;
    box.addTransformedBox (source->getPlacementMatrix(), source->computeBoundingBox());
    return box;
}

// The comparison is with the owning pointer member, not with the renderer object it holds.
Canvas* ShapeLayer::getSecondCanvasOfChild (zek::Object& child)
{
    if (&child == &renderer)
        return getGenerator();

    return DefaultCanvasProvider<Layer>::getSecondCanvasOfChild (child);
}

//==============================================================================
Element* ShapeLayer::getProxiedElement() const
{
    if (auto* source = getGenerator())
        return source;

    return Layer::getProxiedElement();
}

void ShapeLayer::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    // Declared even while the pointer is empty, so that setting a first generator counts as a
    // change of a dependency.
    declarator.declareDependency (const_cast<zek::OwnedPointer<ShapeGenerator>&> (generator));

    if (auto* source = getGenerator())
        source->declareVariableDependencies (declarator);

    DefaultCanvasProvider<Layer>::declareVariableDependencies (declarator);
}

juce::int64 ShapeLayer::computeChangeCount()
{
    // Only the generator pointer adds to the count here: two changes of it add 3328, while
    // replacing the renderer adds nothing in this sum.
    return DefaultCanvasProvider<Layer>::computeChangeCount() + 1664 * generator.getNumChanges();
}

// Both targets are set before the base pre-update runs. A generator or renderer set between frames
// gets the layer at the next call.
bool ShapeLayer::preUpdate (FrameInformation& frame)
{
    if (auto* source = getGenerator())
        source->setTargetElement (this);

    if (auto* target = getRenderer())
        target->setTargetElement (this);

    return DefaultCanvasProvider<Layer>::preUpdate (frame);
}

juce::String ShapeLayer::getDefaultName() const
{
    if (auto* source = getGenerator())
        return source->getName();

    return "Shape";
}

zek::Object* ShapeLayer::findVariable (const juce::String& name) const
{
    // These two names never fall through to the layer's own lookup: without a renderer the answer
    // is null.
    if (name == "opacity" || name == "blendingMode")
        return getRenderer() != nullptr ? getRenderer()->findVariable (name) : nullptr;

    return Layer::findVariable (name);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeLayer)

ShapeLayerClass::ShapeLayerClass()
    : CppClassOf ({ "Layer", false,
                    { { "mainValue", "\"opacity\"" }, { "secondValue", "\"blendingMode\"" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (ShapeLayer, generator, "OwnedPointer(ShapeGenerator)", false, { { "parametersSection", "true" } }),
                      ZEK_VARIABLE (ShapeLayer, renderer, "OwnedPointer(ShapeRenderer)", false,
                                    { { "parametersSection", "true" },
                                      { "default", juce::String ("=> '") + pluginClassNames::defaultShapeRenderer + " void" } }) } })
{
}

} // namespace palvo
