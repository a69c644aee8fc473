#include "PalvoSDK/Layer/Layer.h"

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

namespace
{
    /** The `onAir` switch of the engine that runs object; off without one. */
    bool isOnAir (const zek::Object& object)
    {
        auto* configuration = getEngineConfiguration (object);
        return configuration != nullptr && configuration->general.onAir.getValue();
    }
}

Layer::Layer()
{
    worldMatrix.setParent (this);
}

Layer::~Layer() = default;

void Layer::render (GraphicsRenderer&, LayerInterpreter&)               {}
void Layer::collectTargets (SceneTargetSet&, bool)                      {}
bool Layer::usesDepthBuffer()                                           { return false; }
glm::vec4 Layer::getBackgroundColor()                                   { return {}; }
Box2d Layer::getBoundingBox()                                           { return Box2d (Box2d::Initial::unit); }

void Layer::runPrePass (const glm::mat4& startMatrix)
{
    LayerPrePassElementVisitor visitor (startMatrix);
    acceptElement (*this, visitor);
}

void Layer::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    if (auto* generator = dynamic_cast<zek::ObjectOwnedPointer*> (findVariable ("generator")))
        declarator.declareDependency (*generator);

    AnnotatedElement::declareVariableDependencies (declarator);
}

juce::String Layer::getDefaultName() const
{
    if (auto* generator = dynamic_cast<zek::ObjectOwnedPointer*> (findVariable ("generator")))
        if (auto* held = generator->get())
            return held->getName();

    return AnnotatedElement::getDefaultName();
}

bool Layer::preload()
{
    // The root of a tree preloads the whole of it.
    if (getRenderingRoot() != this)
        return true;

    auto* context = getGraphicsContext();

    if (context == nullptr)
        return true;

    auto renderer = ConcreteGraphicsRenderer::create (*context, true);
    renderer->setRenderingGamma (graphics::GammaValue (1.0));

    const TextureGenerationScope scope (getDefaultCanvasAndTexture(), TextureGenerationScope::preloadTag);
    PreloadLayerInterpreter interpreter;
    render (*renderer, interpreter);
    return true;
}

void renderLayer (LayerInterpreter& interpreter, GraphicsRenderer& graphicsRenderer, Layer& layer)
{
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    const ElementGpuTimerScope profiling (layer);
    layer.render (graphicsRenderer, interpreter);
}

//==============================================================================
Scene::Scene() : contentLayer (std::make_unique<LayerVectorScene>())
{
    mainAnimation.setParent (this);
    layers.setParent (this);
    contentLayer->setParent (this);
}

Scene::~Scene()
{
    // The content layer and the pipeline renderer point at the scene: they go first.
    pipelineRenderer.reset();
    contentLayer.reset();
}

void Scene::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    contentLayer->collectContentKinds (has2dContent, has3dContent);
}

void Scene::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    contentLayer->render (graphicsRenderer, interpreter);
}

bool Scene::usesDepthBuffer()
{
    return contentLayer->usesDepthBuffer();
}

void Scene::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    for (int i = 0; i < layers.getNumElements(); ++i)
        if (auto* layer = layers.getTypedElement (i))
            if (! activeOnly || layer->activation.getValue() != zek::ActivationState::inactive)
                layer->collectTargets (targets, activeOnly);
}

bool Scene::preload()
{
    if (auto* context = getGraphicsContext())
        pipelineRenderer = std::make_unique<PipelineRenderer> (context, this);

    return Layer::preload();
}

void Scene::unload()
{
    pipelineRenderer.reset();
    Layer::unload();
}

void Scene::postUpdate (FrameInformation& frame)
{
    if (pipelineRenderer != nullptr)
        pipelineRenderer->processFrame (getFrameNumber(), isOnAir (*this));

    Layer::postUpdate (frame);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Layer)
PALVO_DEFINE_STATIC_CLASS (Scene)

LayerClass::LayerClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"layer\"" } },
                    { ZEK_VARIABLE (Layer, worldMatrix, "Matrix4d", true, { { "displayInParameters", "false" } }) } })
{
}

SceneClass::SceneClass()
    : CppClassOf ({ "Layer", false, { { "documentExtension", "\"scene\"" } },
                    { ZEK_VARIABLE (Scene, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Scene, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo
