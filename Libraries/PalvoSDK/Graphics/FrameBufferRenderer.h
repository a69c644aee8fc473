#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/SamplerCubeDirectionalMap.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace graphics
{
class FragmentShader;
class FrameBuffer;
class GraphicsContext;
class Pixel2dBuffer;
class SamplingParameters;
}

namespace zek { class Object; }

namespace palvo
{

class ConcreteGraphicsRenderer;
class EngineConfiguration;
class RenderingParameters;
class Texture;

//==============================================================================
/**
    The off-screen render pass: renders into a frame buffer of its own and hands out its render
    targets as textures. Compositions, generated textures, outputs, devices and the standard
    resources each own one (or several) and render into it once per frame.

    It starts at 1920 × 1080 with rendering gamma 2.2, no render target and no graphics context; the
    owner describes the targets (configure, or getFrameBufferParameters directly), initializes it with
    a context, and then, each frame it needsRendering: beginRendering, bindAndClear (or a full-frame
    draw), drawing through getGraphicsRenderer, endRendering with the frame number.

    After a pass, the n-th 2D colour render target shows in the n-th output texture (kept and updated
    in place; a target list that shrinks leaves the later textures as they were), a cube-map colour
    target in getCubeMap, a 2D depth target in getDepthMap (with the pass's projection) and a
    cube-map depth target in getCubeDepthMap; the output textures and the cube map state the pass's
    rendering gamma. The frame buffer is made lazily by beginRendering when missing or when the
    parameters changed, and given back by releaseFrameBuffer, releaseIfUnused or the destructor.

    Rendering thread, with the context current; the context must outlive the frame buffer (or
    releaseFrameBuffer be called first). Constructed on a rendering service's thread, it is listed
    among the live frame-buffer renderers (resetAllLastRenderedFrames) until destroyed, on whatever
    thread that happens.
*/
class FrameBufferRenderer
{
public:
    /** 1920 × 1080, gamma 2.2, no render target, no context; listed when made on the rendering thread. */
    FrameBufferRenderer();

    /** Which of another renderer's settings a new one starts with. */
    enum class SettingsOf { contextOwnerAndParameters };
    /** As the default constructor, then other's graphics context and owner, and a copy of its
        frame-buffer parameters. No frame buffer, no graphics renderer until initialize. */
    FrameBufferRenderer (const FrameBufferRenderer& other, SettingsOf);

    /** releaseFrameBuffer (the context must still be alive when one is held), then leaves the list. */
    virtual ~FrameBufferRenderer();

    /** The largest side configure gives a frame buffer when no native context of the renderer's
        graphics context is current: the largest texture any driver makes. */
    static constexpr int largestSideWithoutContext = 32768;

    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;
    static constexpr double defaultRenderingGamma = 2.2;

    //==============================================================================
    /** The layout of the frame buffer; a change of it makes the next pass create a new frame buffer. */
    graphics::FrameBufferParameters& getFrameBufferParameters() noexcept               { return parameters; }
    const graphics::FrameBufferParameters& getFrameBufferParameters() const noexcept   { return parameters; }

    /** Takes the context (kept from the first call on), the object the frame buffer points back to
        (watched, not owned) and the name (the owner's name when empty: getOwnerName), and makes the
        graphics renderer on the context when there is none yet; with createNow and no frame buffer
        held, makes the frame buffer at once (then named as the context named it). */
    void initialize (graphics::GraphicsContext* context, zek::Object* owner, const juce::String& name, bool createNow);

    /** Sets the pass from an owner's rendering parameters: rendering gamma, size (resolution times
        the down-sampling factors, rounded half away from zero, at least 1 × 1; a side that is no
        finite number or is larger than getLargestSide is reported as a warning, "Frame buffer width"
        (or "height") + the size asked + " is out of range: " + the size used + " is used" and the
        name in brackets, and becomes 1 for NaN or minus infinity, else the largest side), samples,
        mip-mapping,
        the first target's colour (with or without alpha, of the parameters' pixel type), a depth
        target second exactly when withDepth, and the sampling parameters of the output textures. */
    void configure (const RenderingParameters& renderingParameters, glm::vec2 resolution, bool withAlpha, bool withDepth);

    /** The largest texture side the graphics context allows, asked of its native context current on
        this thread; largestSideWithoutContext without one. */
    int getLargestSide() const;

    /** The size of the next passes (below 0 counts as 0; an empty size renders nothing). */
    void setResolution (int width, int height);
    glm::ivec2 getResolution() const noexcept           { return { getWidth(), getHeight() }; }
    int getWidth() const noexcept;
    int getHeight() const noexcept;

    /** The gamma the passes render in, passed on to the graphics renderer when there is one. */
    void setRenderingGamma (double gamma);
    double getRenderingGamma() const noexcept           { return renderingGamma; }

    /** Copies samplingParameters into the sampler of each output texture and of the depth map;
        output textures made by later passes take them too. */
    void setSamplingParameters (const graphics::SamplingParameters& samplingParameters);

    //==============================================================================
    /** Whether the owner should render frameNumber: a new frame number is recorded and answers
        true; the same one answers false while the frame buffer is held with as many render targets
        as the parameters describe. */
    bool needsRendering (juce::int64 frameNumber);

    /** Opens a pass: creates the frame buffer when missing or when the parameters changed (created,
        when given, tells whether it did), points the graphics renderer at it and binds it with its
        viewport. False, with nothing open, when a pass is open already, the size is empty, there is
        no context or graphics renderer, or the frame buffer cannot be made or bound. */
    bool beginRendering (bool* created = nullptr);
    /** Inside an open pass: clears the colour target to colour (premultiplied by its alpha) and,
        with colourAndDepth, the depth target in the same clear; then the graphics renderer drops its
        helpers and gets identity projection and view and no camera. Nothing outside a pass. */
    void bindAndClear (const graphics::GraphicsColor& colour, bool colourAndDepth);
    /** Closes the open pass: flushes as the engine configuration's flush strategy asks, unbinds,
        records frameNumber as the last rendered frame and publishes the render targets (see the
        class comment). Nothing outside a pass. */
    void endRendering (juce::int64 frameNumber);
    /** endRendering, then the first output texture, or null when there is none. */
    Sampler2dTexture* endRenderingAndGetTextures (juce::int64 frameNumber = -1);

    /** One pass that fills the target with shader (the graphics renderer's drawFullFrame), not
        cleared first, ended with frame number -1. When the pass cannot begin, the output textures
        are emptied. The output textures. */
    const std::vector<std::unique_ptr<Sampler2dTexture>>& renderFullFrame (graphics::FragmentShader& fragmentShader);
    /** One pass that draws texture over the whole target at opacity 1 (not cleared first). The first
        output texture, or null (and the output textures emptied) when the pass cannot begin. */
    Sampler2dTexture* renderTexture (Texture& texture);

    /** Destroys the output textures, detaches the depth map, hands the frame buffer back to the
        context and forgets the last used and rendered frames. Keeps the context, the graphics
        renderer and the cube maps. */
    void releaseFrameBuffer();
    /** releaseFrameBuffer when a frame buffer is held and its last use is more than maxAge frames
        before currentFrame (never when it was never used). */
    void releaseIfUnused (juce::int64 currentFrame, juce::int64 maxAge);

    /** Sets the last rendered frame of every listed renderer to -1, so that owners skipping a pass
        already rendered this frame render it again (after a shader source changed). Rendering thread. */
    static void resetAllLastRenderedFrames();

    //==============================================================================
    graphics::GraphicsContext* getGraphicsContext() const noexcept  { return context; }
    /** The renderer that draws into the frame buffer during a pass; null until initialize gave the
        renderer a context. Owned. */
    ConcreteGraphicsRenderer* getGraphicsRenderer() const noexcept  { return graphicsRenderer.get(); }
    graphics::FrameBuffer* getFrameBuffer() const noexcept          { return frameBuffer; }
    /** The engine configuration found from the context at initialize, or null. */
    EngineConfiguration* getEngineConfiguration() const noexcept    { return engineConfiguration; }
    /** The owner given to initialize, or null (none, or gone). */
    zek::Object* getOwner() const;
    /** The name the frame buffer has (or will have) in the context. */
    const juce::String& getName() const noexcept                    { return name; }
    /** The name of owner as frame buffers show it: an element's short path, "<Engine>" for the
        engine, otherwise the object's name; empty for null. */
    static juce::String getOwnerName (const zek::Object* owner);

    bool isRendering() const noexcept                   { return passOpen; }
    /** The frame number of the last endRendering, -1 when none since the frame buffer was made. */
    juce::int64 getLastRenderedFrame() const noexcept   { return lastRenderedFrame; }
    /** The last frame number needsRendering recorded, -1 when none since the frame buffer was made. */
    juce::int64 getLastUsedFrame() const noexcept       { return lastUsedFrame; }
    /** Forgets the last rendered version and the last use, so that the next needsRendering says yes
        and the next pass counts as new. The frame buffer is kept. */
    void forgetRenderedFrames() noexcept                { lastRenderedFrame = -1; lastUsedFrame = -1; }

    /** The output textures of the passes since the frame buffer was made. */
    const std::vector<std::unique_ptr<Sampler2dTexture>>& getOutputTextures() const noexcept    { return outputTextures; }
    /** The first output texture, or null. */
    Sampler2dTexture* getFirstOutputTexture() const noexcept
    {
        return outputTextures.empty() ? nullptr : outputTextures.front().get();
    }
    Sampler2dDepthMap& getDepthMap() noexcept                       { return depthMap; }
    SamplerCubeDirectionalMap& getCubeMap() noexcept                { return cubeMap; }
    SamplerCubeDirectionalMap& getCubeDepthMap() noexcept           { return cubeDepthMap; }

private:
    graphics::GraphicsContext* context = nullptr;
    EngineConfiguration* engineConfiguration = nullptr;
    mutable zek::ObjectWeakPointer owner;
    juce::String name;
    graphics::FrameBufferParameters parameters;
    std::unique_ptr<ConcreteGraphicsRenderer> graphicsRenderer;
    graphics::FrameBuffer* frameBuffer = nullptr;
    std::vector<std::unique_ptr<Sampler2dTexture>> outputTextures;
    Sampler2dDepthMap depthMap;
    SamplerCubeDirectionalMap cubeMap;
    SamplerCubeDirectionalMap cubeDepthMap;
    double renderingGamma = defaultRenderingGamma;
    juce::int64 lastRenderedFrame = -1;
    juce::int64 lastUsedFrame = -1;
    bool passOpen = false;
    bool listed = false;

    void join();
    void publishRenderTargets();

    JUCE_DECLARE_NON_COPYABLE (FrameBufferRenderer)
};

} // namespace palvo
