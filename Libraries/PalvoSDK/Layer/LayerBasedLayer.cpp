/*
 * Draws a layer whose content is another layer, either by handing the draw on to it or by
 * compositing a picture of it. In the second case render asks the content's pipeline renderer for
 * the rasterizer's picture, and compositeContent takes it through the modifiers, adds the helpers
 * and draws it. That pipeline renderer comes from createPipelineRenderers, so preload must have
 * run with a graphics context before a composited draw shows something.
 */
#include "PalvoSDK/Layer/LayerBasedLayer.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

LayerBasedLayer::LayerBasedLayer()
{
    // Must agree with the "default" attribute set in declareVariables below, so that a new object
    // holds the value its class declares as default.
    blendingMode.setValue (BlendingMode::passThrough);
}

LayerBasedLayer::~LayerBasedLayer()
{
    contentRenderer.reset();
}

void LayerBasedLayer::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    getContentLayer().collectContentKinds (has2dContent, has3dContent);
}

bool LayerBasedLayer::usesDepthBuffer()
{
    return getContentLayer().usesDepthBuffer();
}

void LayerBasedLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* rasterizer = interpreter.getVideoRasterizer();

    // One reason is enough to draw straight through. With normal blending in a pass that draws 3D
    // content only, renders2d() is false, so the content is still walked and its 3D parts reach
    // the pass.
    if (passesThrough() || ! interpreter.renders2d() || rasterizer == nullptr)
    {
        // Calls render itself, not renderLayer, so the content shares this layer's nesting level
        // and timer.
        getContentLayer().render (graphicsRenderer, interpreter);
        return;
    }

    if (contentRenderer == nullptr)
        return;

    auto* output = contentRenderer->renderRasterizer (*rasterizer, true);
    auto* texture = output != nullptr ? output->getFirstOutputTexture() : nullptr;

    if (texture == nullptr)
        return;

    // A texture was found, so output is not null here. A depth map without a pixel buffer is
    // passed on as null, which spares compositeContent from testing for an empty one.
    auto* depthMap = output->getDepthMap().getPixelBuffer() != nullptr ? &output->getDepthMap() : nullptr;
    compositeContent (graphicsRenderer, *rasterizer, texture, depthMap);
}

bool LayerBasedLayer::isEngineOnAir() const
{
    auto* configuration = getEngineConfiguration (*this);
    return configuration != nullptr && configuration->general.onAir.getValue();
}

void LayerBasedLayer::compositeContent (GraphicsRenderer& graphicsRenderer, Canvas& canvas, Texture* texture, DepthMap* depthMap)
{
    TextureGenerationResult result;
    result.canvas = &canvas;
    result.texture = texture;
    result.depthMap = depthMap;

    auto* modified = TextureModifier::getModifiedTexture (modifiers, result);

    if (modified == nullptr)
        return;

    // Without helpers the modified texture is drawn as it is; with them, the member helpersTexture
    // wraps it and is drawn in its place.
    Texture* drawn = modified;

    if (graphicsRenderer.areHelpersEnabled())
    {
        // The wrapped texture is set first, then the helpers of the unmodified picture and of the
        // modifiers are added to it.
        helpersTexture.setTexture (modified, DecoratorTexture::ImportHelpers::yes);
        helpersTexture.addHelpersOf (texture);
        TextureModifier::addModifierHelpers (modifiers, helpersTexture);
        drawn = &helpersTexture;
    }

    graphicsRenderer.pushBlendingMode (blendingMode.getValue());
    graphicsRenderer.renderTexture (drawn, opacity.getValue());
    graphicsRenderer.popBlendingMode();
}

void LayerBasedLayer::createPipelineRenderers (graphics::GraphicsContext* context)
{
    // Dropped before the new one is made, so a null context leaves none and two never exist side
    // by side.
    contentRenderer.reset();

    if (context != nullptr)
        contentRenderer = std::make_unique<PipelineRenderer> (context, &getContentLayer());
}

bool LayerBasedLayer::preload()
{
    createPipelineRenderers (getGraphicsContext());
    return LayerWithTextureModifiers::preload();
}

void LayerBasedLayer::unload()
{
    // Goes before the base class unloads; from here a composited draw returns early until the next
    // preload.
    contentRenderer.reset();
    LayerWithTextureModifiers::unload();
}

bool LayerBasedLayer::checkStatus (zek::SuccessStatus& status)
{
    if (passesThrough())
    {
        for (int i = 0; i < modifiers.getNumElements(); ++i)
        {
            auto* modifier = modifiers.getTypedElement (i);

            // An active modifier at intensity 0.0 raises no warning, one at 0.5 does. The first
            // match ends the check, and the base class's check is then not run.
            if (modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active && modifier->intensity.getValue() != 0.0)
            {
                status.setWarning ("Modifiers are ignored with pass-through blending");
                return false;
            }
        }
    }

    return LayerWithTextureModifiers::checkStatus (status);
}

PALVO_DEFINE_STATIC_CLASS (LayerBasedLayer)

LayerBasedLayerClass::LayerBasedLayerClass() : CppClassOf ({ "LayerWithTextureModifiers", true, {}, {} }) {}

void LayerBasedLayerClass::declareVariables (zek::ExecutionContext& context)
{
    // Runs first, because the attributes below are set on blendingMode, a variable inherited from
    // the base class.
    CppClassOf::declareVariables (context);

    // The content passes straight through unless the user chooses to composite it.
    setVariableAttribute ("blendingMode", "default", zek::makeState ("passThrough"));
    setVariableAttribute ("blendingMode", "enablePassThrough", zek::makeState (true));
}

} // namespace palvo
