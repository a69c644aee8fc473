#pragma once

#include "PalvoSDK/Layer/LayerWithTextureModifiers.h"

#include <memory>

namespace graphics { class GraphicsContext; }

namespace palvo
{

class DepthMap;
class PipelineRenderer;

//==============================================================================
/**
    A layer whose content is another layer (getContentLayer): scenes and 3D groups. Under
    "passThrough" (its default) the content is drawn straight into the current target; under any
    other mode, in a pass that draws 2D content for a video rasterizer, the content is rendered
    off-screen for that rasterizer by the layer's own pipeline renderer (rooted at the content
    layer, made at preload, dropped at unload), passed through the modifiers and composited at the
    layer's opacity with its blending mode. Without a pipeline renderer such a draw draws nothing.
    A pass-through layer with an active modifier of non-zero intensity warns "Modifiers are ignored
    with pass-through blending". Abstract. Rendering thread.
*/
class LayerBasedLayer : public LayerWithTextureModifiers
{
public:
    LayerBasedLayer();
    ~LayerBasedLayer() override;

    /** The layer that holds the content. */
    virtual Layer& getContentLayer() = 0;

    /** The pipeline renderer of the content, or null outside preload and unload. */
    PipelineRenderer* getContentPipelineRenderer() const noexcept   { return contentRenderer.get(); }

    /** The content layer's answers. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    bool usesDepthBuffer() override;
    /** Straight through, or off-screen and composited (see the class). */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;

    /** Makes the pipeline renderers of the layer on context (none without one), replacing any
        made before: here the content's. Preload calls it with the element's graphics context; a
        host that holds a context of its own may call it directly. */
    virtual void createPipelineRenderers (graphics::GraphicsContext* context);
    /** createPipelineRenderers with the element's graphics context, then the layer's preload. */
    bool preload() override;
    /** Drops the pipeline renderer. */
    void unload() override;
    /** The warning of modifiers under pass-through (false); else the element rule. */
    bool checkStatus (zek::SuccessStatus& status) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Whether the engine that runs the layer is on air (its configuration's `onAir`); off without
        one. The pipeline renderers process their frames with it. */
    bool isEngineOnAir() const;

    /** Draws texture (the content's picture for the pass) modified, at the opacity, with the blending
        mode; canvas is the rasterizer's, depthMap may be null. Shared by the kinds that composite
        a picture of their own. */
    void compositeContent (GraphicsRenderer& graphicsRenderer, Canvas& canvas, Texture* texture, DepthMap* depthMap);

private:
    std::unique_ptr<PipelineRenderer> contentRenderer;
};

/** The meta-class "LayerBasedLayer": abstract, base "LayerWithTextureModifiers"; the inherited
    blendingMode defaults to "passThrough", which it enables. */
class LayerBasedLayerClass : public zek::CppClassOf<LayerBasedLayer, LayerBasedLayerClass>
{
public:
    LayerBasedLayerClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
