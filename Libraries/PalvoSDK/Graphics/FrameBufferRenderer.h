#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include <memory>
#include <vector>

namespace graphics
{
class FrameBuffer;
class GraphicsContext;
class Pixel2dBuffer;
}

namespace zek { class Object; }

namespace palvo
{

class ConcreteGraphicsRenderer;

//==============================================================================
/**
    Renders into a frame buffer of its own and hands out its textures: video outputs, signal monitors
    and storage previews draw through one. It starts at 1920 × 1080 with rendering gamma 2.2 and no
    graphics context; the owner adds the render targets to getFrameBufferParameters, initializes it
    with a context, and then, each frame, begins a pass, binds and clears, draws, and ends the pass to
    get its textures.

    This form covers the frame buffer's life and the pass; drawing happens between bindAndClear and
    endRenderingAndGetTextures, through the renderer's own graphics renderer (made on the context
    by initialize, drawing into the frame buffer while a pass is open) or the context. After a pass,
    the n-th 2D colour render target shows in the n-th output texture, a Sampler2dTexture that
    states the pass's rendering gamma; the output textures stay, updated in place, until the frame
    buffer is released. Constructed on the rendering service's thread, it is listed among the live
    frame-buffer renderers until destroyed. Rendering thread.
*/
class FrameBufferRenderer
{
public:
    FrameBufferRenderer();
    ~FrameBufferRenderer();

    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;
    static constexpr double defaultRenderingGamma = 2.2;

    /** The layout of the frame buffer: its size follows setResolution; the owner adds the colour
        and depth render targets before the first pass. */
    graphics::FrameBufferParameters& getFrameBufferParameters() noexcept   { return parameters; }

    /** Takes the context (which must outlive the renderer, or until releaseFrameBuffer), the object
        the frame buffer points back to and its name, and makes the graphics renderer on the context;
        with createNow, makes the frame buffer at once. */
    void initialize (graphics::GraphicsContext* context, zek::Object* owner, const juce::String& name, bool createNow);
    /** The size of the next passes (below 0 counts as 0); a new size makes a new frame buffer. */
    void setResolution (int width, int height);
    void setRenderingGamma (double gamma) noexcept      { renderingGamma = gamma; }

    int getWidth() const noexcept                       { return width; }
    int getHeight() const noexcept                      { return height; }
    double getRenderingGamma() const noexcept           { return renderingGamma; }
    graphics::GraphicsContext* getGraphicsContext() const noexcept  { return context; }
    /** The renderer that draws into the frame buffer during a pass; null until initialize gave the
        renderer a context. */
    ConcreteGraphicsRenderer* getGraphicsRenderer() const noexcept  { return graphicsRenderer.get(); }
    graphics::FrameBuffer* getFrameBuffer() const noexcept          { return frameBuffer; }
    bool isRendering() const noexcept                   { return passOpen; }

    /** Opens a pass: false when one is open, the size is empty or no frame buffer can be made
        (made when missing or when the size changed). */
    bool beginRendering();
    /** Binds the frame buffer as the draw target and clears its colour (and depth when
        colourAndDepth) to colour. Nothing outside a pass. */
    void bindAndClear (const graphics::GraphicsColor& colour, bool colourAndDepth);
    /** Closes the pass, unbinding the frame buffer: output texture n shows the frame buffer's n-th 2D
        colour render target at the rendering gamma. The first output texture, or null when there is
        none. Outside a pass, the first output texture as it is. */
    Sampler2dTexture* endRenderingAndGetTextures();
    /** The output textures of the passes since the frame buffer was made. */
    const std::vector<std::unique_ptr<Sampler2dTexture>>& getOutputTextures() const noexcept    { return outputTextures; }
    /** The first output texture, or null. */
    Sampler2dTexture* getFirstOutputTexture() const noexcept
    {
        return outputTextures.empty() ? nullptr : outputTextures.front().get();
    }

    /** Destroys the output textures and hands the frame buffer back to the context; keeps the
        context and the graphics renderer. */
    void releaseFrameBuffer();

private:
    graphics::FrameBufferParameters parameters;
    graphics::GraphicsContext* context = nullptr;
    zek::Object* owner = nullptr;
    juce::String name;
    graphics::FrameBuffer* frameBuffer = nullptr;
    int width = defaultWidth, height = defaultHeight;
    int bufferWidth = 0, bufferHeight = 0;
    double renderingGamma = defaultRenderingGamma;
    bool passOpen = false, bound = false, listed = false;
    std::vector<std::unique_ptr<Sampler2dTexture>> outputTextures;
    std::unique_ptr<ConcreteGraphicsRenderer> graphicsRenderer;

    bool ensureFrameBuffer();

    JUCE_DECLARE_NON_COPYABLE (FrameBufferRenderer)
};

} // namespace palvo
