/*
 * Gives layers their neutral answers for drawing and starts the two walks that begin at a layer.
 * The pre-pass sends a visitor through the tree from a start matrix; the preload is an ordinary
 * render call with a renderer and an interpreter made for the purpose. Child draws come in through
 * renderLayer, which counts the nesting, opens the GPU timer and then calls the layer's render.
 */
#include "PalvoSDK/Layer/Layer.h"

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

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
    // The cast gives null both when there is no such variable and when it is of another kind, so a
    // layer without a generator goes straight on to the base class.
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

    // Without a graphics context there is nothing to bind programs on, and true keeps that from
    // counting as a failed preload.
    auto* context = getGraphicsContext();

    if (context == nullptr)
        return true;

    auto renderer = ConcreteGraphicsRenderer::create (*context, true);
    renderer->setRenderingGamma (graphics::GammaValue (1.0));

    // Has to be a named local: it must stay open until the render call below has returned.
    const TextureGenerationScope scope (getDefaultCanvasAndTexture(), TextureGenerationScope::preloadTag);
    PreloadLayerInterpreter interpreter;
    // Called directly, not through renderLayer, so the root itself takes no nesting level and no
    // timer here.
    render (*renderer, interpreter);
    return true;
}

void renderLayer (LayerInterpreter& interpreter, GraphicsRenderer& graphicsRenderer, Layer& layer)
{
    // Lives for the whole draw, so a child drawn from within layer.render finds this level still
    // counted.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    // Opened after the refusal, so a refused layer is not timed.
    const ElementGpuTimerScope profiling (layer);
    layer.render (graphicsRenderer, interpreter);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Layer)

LayerClass::LayerClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"layer\"" } },
                    { ZEK_VARIABLE (Layer, worldMatrix, "Matrix4d", true, { { "displayInParameters", "false" } }) } })
{
}

} // namespace palvo
