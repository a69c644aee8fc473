#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/** A post-processor that draws its result into a frame buffer of its own (`renderer`, set up for
    the graphics context of its rendering service on its first pass that finds one). Abstract.
    Rendering thread. */
class RenderedVideoPostProcessor : public VideoPostProcessor
{
public:
    RenderedVideoPostProcessor();
    ~RenderedVideoPostProcessor() override;

    /** Renders a pass (beginPass, render, end) and gives the frame buffer's first output texture
        (null when it has none); texture itself when no pass could begin. */
    Texture* process (VideoRasterizer& rasterizer, Texture* texture, DepthMap* depthMap) override;
    /** Draws the pass with the frame buffer's graphics renderer. */
    virtual void render (GraphicsRenderer& renderer, VideoRasterizer& rasterizer, Texture* texture) = 0;

    /** Starts a pass at the size, quality and alpha of rasterizer, cleared to transparent black:
        false without a graphics context, with no height, or when the frame buffer refuses. */
    bool beginPass (VideoRasterizer& rasterizer);

    static zek::Class* getStaticClass() noexcept;

protected:
    FrameBufferRenderer renderer;
    bool initialized = false;
};

/** The meta-class "RenderedVideoPostProcessor": abstract, base "VideoPostProcessor". */
class RenderedVideoPostProcessorClass : public zek::CppClassOf<RenderedVideoPostProcessor, RenderedVideoPostProcessorClass>
{ public: RenderedVideoPostProcessorClass(); };

} // namespace palvo
