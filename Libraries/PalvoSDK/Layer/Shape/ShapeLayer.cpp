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
    if (! interpreter.renders2d())
        return;

    graphicsRenderer.addHelper (*this);
    auto* source = getGenerator();
    auto* target = getRenderer();

    if (source == nullptr || target == nullptr || target->activation.getValue() != zek::ActivationState::active)
        return;

    source->setTargetElement (this);
    auto* list = source->getOutputList (glm::vec2 (graphicsRenderer.getTargetResolution()), false);

    if (list == nullptr)
        return;

    const ElementGpuTimerScope profiling (*target);
    target->render (graphicsRenderer, *list, glm::mat4 (1.0f), 1.0);
}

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

zek::Object* ShapeLayer::findVariable (const juce::String& name) const
{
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
