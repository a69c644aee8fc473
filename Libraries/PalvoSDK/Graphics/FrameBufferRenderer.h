#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/FrameBufferParameters.h"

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

//==============================================================================
/**
    Renders into a frame buffer of its own and hands out its textures: video outputs, signal monitors
    and storage previews draw through one. It starts at 1920 × 1080 with rendering gamma 2.2 and no
    graphics context; the owner adds the render targets to getFrameBufferParameters, initializes it
    with a context, and then, each frame, begins a pass, binds and clears, draws, and ends the pass to
    get its textures.

    This form covers the frame buffer's life and the pass; drawing happens through the context
    between bindAndClear and endRenderingAndGetTextures. Constructed on the rendering service's
    thread, it is listed among the live frame-buffer renderers until destroyed. Rendering thread.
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
        the frame buffer points back to and its name; with createNow, makes the frame buffer at once. */
    void initialize (graphics::GraphicsContext* context, zek::Object* owner, const juce::String& name, bool createNow);
    /** The size of the next passes (below 0 counts as 0); a new size makes a new frame buffer. */
    void setResolution (int width, int height);
    void setRenderingGamma (double gamma) noexcept      { renderingGamma = gamma; }

    int getWidth() const noexcept                       { return width; }
    int getHeight() const noexcept                      { return height; }
    double getRenderingGamma() const noexcept           { return renderingGamma; }
    graphics::GraphicsContext* getGraphicsContext() const noexcept  { return context; }
    graphics::FrameBuffer* getFrameBuffer() const noexcept          { return frameBuffer; }
    bool isRendering() const noexcept                   { return passOpen; }

    /** Opens a pass: false when one is open, the size is empty or no frame buffer can be made
        (made when missing or when the size changed). */
    bool beginRendering();
    /** Binds the frame buffer as the draw target and clears its colour (and depth when
        colourAndDepth) to colour. Nothing outside a pass. */
    void bindAndClear (const graphics::GraphicsColor& colour, bool colourAndDepth);
    /** Closes the pass, unbinding the frame buffer, and keeps its textures (one per render target,
        null where a target has none) until the next pass; the first of them, or null. */
    graphics::Pixel2dBuffer* endRenderingAndGetTextures();
    /** The textures of the last pass. */
    const std::vector<graphics::Pixel2dBuffer*>& getOutputTextures() const noexcept     { return outputTextures; }

    /** Drops the output textures and hands the frame buffer back to the context; keeps the context. */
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
    std::vector<graphics::Pixel2dBuffer*> outputTextures;

    bool ensureFrameBuffer();

    JUCE_DECLARE_NON_COPYABLE (FrameBufferRenderer)
};

} // namespace palvo
