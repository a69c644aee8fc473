#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace graphics { class GraphicsContext; }

namespace palvo
{

class Engine;
class FrameInformation;
class TextureGenerator;
class VideoSignalModeClass;

//==============================================================================
/** What a video output shows: "content" 0 (what it is given, the initial value), "testPattern" 1,
    "black" 2, "white" 3. The elements have no labels. */
class VideoSignalMode : public zek::Enumeration
{
public:
    enum : int { content = 0, testPattern = 1, black = 2, white = 3 };
    explicit VideoSignalMode (juce::int64 initialValue = content);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Decides what a video output shows: `signalMode` (VideoSignalMode, the content by default),
    `freeze` (Boolean: hold the frame captured when freezing began) and `testPattern`, the texture
    generator that draws the test pattern (owned, read-only, shown in the element tree). A monitor
    made through its class gets a TestPatternTextureGenerator with its resolution text and both bars
    on; one made with new has none, and its test pattern shows white.

    Its owner (a video output, a processor composition, a content map) hands it the content texture
    each frame through getOutputTexture and draws what comes back; it calls updateSignalMonitor once
    per frame and releaseSignalMonitor when it stops outputting. The replacement signals (black,
    white, the test pattern) come wrapped in one helpers texture that carries the content's helpers,
    so that overlays stay visible over them.

    Everything runs on the rendering service's thread; the monitor owns its textures and its capture
    renderer, and hands out pointers valid until the next call.
*/
class VideoSignalMonitor : public zek::Object
{
public:
    VideoSignalMonitor();
    ~VideoSignalMonitor() override;

    VideoSignalMode signalMode;
    zek::Boolean freeze;
    zek::OwnedPointer<TextureGenerator> testPattern;

    //==============================================================================
    /** What the owner draws this frame, or null (nothing to show): the texture of the signal mode
        (selectSignalTexture) while not frozen; while frozen, the frame captured at the first call
        after freezing began, drawn once into the capture renderer (1920 × 1080, with an alpha
        channel when withAlpha is true) on context. Attaches the test pattern to the monitor's engine
        first when it is not attached yet; null without an engine. Null as well when a capture cannot
        begin (the next call tries again). Rendering thread. */
    Texture* getOutputTexture (graphics::GraphicsContext* context, Texture* content, bool withAlpha);

    /** The texture of the current mode: in "content" mode content itself (null when none); else the
        signal texture, decorating black, white, or the test pattern's texture for this frame (white
        when there is no generator or it makes nothing), with content's helpers copied onto it.
        Rendering thread. */
    Texture* selectSignalTexture (Texture* content);

    /** Makes the test pattern part of engine: it joins the engine's object space when it has none
        yet, is attached to the engine (without joining the per-frame update list) and, when active,
        is updated once with the engine's current frame. Nothing without a generator. Rendering thread. */
    void attachTestPattern (Engine& engine);

    /** The per-frame update of an attached test pattern; nothing otherwise. Rendering thread. */
    void updateSignalMonitor (FrameInformation& frame);

    /** Releases the capture frame buffer and detaches an attached test pattern from its engine: the
        owner stops outputting. Rendering thread. */
    void releaseSignalMonitor();

    /** Turning `freeze` on on the rendering service's thread drops the captured frame, so that the
        next frame is captured afresh; a change made elsewhere (a mirrored one) drops nothing. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The members the monitor draws with, for the owner's diagnostics and the tests. */
    UniformTexture& getBlackTexture() noexcept                  { return blackTexture; }
    UniformTexture& getWhiteTexture() noexcept                  { return whiteTexture; }
    HelpersTexture& getSignalTexture() noexcept                 { return signalTexture; }
    FrameBufferRenderer& getCaptureRenderer() noexcept          { return captureRenderer; }

    static zek::Class* getStaticClass() noexcept;

private:
    UniformTexture blackTexture { 0.0, 0.0, 0.0, 1.0 };
    UniformTexture whiteTexture { 1.0, 1.0, 1.0, 1.0 };
    HelpersTexture signalTexture;
    FrameBufferRenderer captureRenderer;

    bool isTestPatternAttached() const;
    Texture* capture (graphics::GraphicsContext* context, Texture* content, bool withAlpha);
};

//==============================================================================
/** The meta-class "VideoSignalMode": its elements in value order, with no labels. */
class VideoSignalModeClass : public zek::EnumerationClassOf<VideoSignalMode, VideoSignalModeClass>
{ public: VideoSignalModeClass(); };
/** The meta-class "VideoSignalMonitor" (base "Object"). */
class VideoSignalMonitorClass : public zek::CppClassOf<VideoSignalMonitor, VideoSignalMonitorClass>
{ public: VideoSignalMonitorClass(); };

} // namespace palvo
