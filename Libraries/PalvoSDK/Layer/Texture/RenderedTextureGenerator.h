#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/ConfigurableResolutionTextureGenerator.h"
#include "PalvoSDK/Type/RenderingParameters.h"

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/**
    A generator that draws its content into a frame buffer of its own, at its `resolution`, with
    alpha and no depth. It renders again only when its change count moved since the pass it last
    rendered (however often it is asked in between, it hands out that pass's texture); inside a
    composition the pass sees through the composition's current camera. Abstract: a kind sets up
    the open pass (prepareFrameBuffer) and draws (renderContent).

    The frame buffer is made by the first pass after preload and released by unload. Rendering
    thread, with the generator's graphics context current.
*/
class RenderedTextureGenerator : public ConfigurableResolutionTextureGenerator
{
public:
    RenderedTextureGenerator();
    ~RenderedTextureGenerator() override;

    /** The parameters of the last pass (fillRenderingParameters). */
    RenderingParameters renderingParameters;
    /** The pass's frame buffer and graphics renderer, owned by the generator. */
    FrameBufferRenderer frameBufferRenderer;

    /** parameters becomes a copy of the rendering parameters of the canvas whose resolution the
        generator inherits, or of fresh ones when that canvas has none. */
    virtual void fillRenderingParameters (RenderingParameters& parameters);
    /** Sets up the open pass before drawing (clears it, for instance). */
    virtual void prepareFrameBuffer (FrameBufferRenderer& renderer) = 0;
    /** Draws the content with the pass's graphics renderer. */
    virtual void renderContent (GraphicsRenderer& graphicsRenderer) = 0;

    /** The texture of the pass for the current change count, rendering it when it is not rendered
        yet; false without a resolution, when the pass cannot begin or yields no texture. */
    bool produceTexture (TextureGenerationResult& result) override;
    /** Gets the frame-buffer renderer ready on the generator's context (no frame buffer yet), then
        the generator's preload. */
    bool preload() override;
    /** Releases the frame buffer. */
    void unload() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "RenderedTextureGenerator": abstract, base "ConfigurableResolutionTextureGenerator". */
class RenderedTextureGeneratorClass : public zek::CppClassOf<RenderedTextureGenerator, RenderedTextureGeneratorClass>
{ public: RenderedTextureGeneratorClass(); };

} // namespace palvo
