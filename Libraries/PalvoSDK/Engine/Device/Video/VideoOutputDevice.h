#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "PalvoSDK/Type/ImageResolution.h"

#include <vector>

namespace graphics
{
class Color2dBuffer;
class GraphicsContext;
class PixelFormat;
}

namespace palvo
{

//==============================================================================
/**
    A device that puts the engine's picture out of the machine. Its declared variables, after those
    of Device: `signalMonitor` (what it shows: the content, a test pattern, black or white, frozen
    or live), `fitMode` (FitMode, "pixelPerfect" by default) and `fitPosition` (Canvas2dPosition,
    the centre by default; not editable while stretching) for placing the content, `resolution`
    (ImageResolution, 1280 × 720 by default, at least 1 × 1) and `gammaValue` (GammaValue, 2.2),
    the gamma the output expects. It is also the canvas of its picture: no physical size, its
    resolution as the canvas resolution.

    Each frame the engine's output step calls outputFrame with the content: the device fits it into
    its resolution (a texture with a transform, no extra pass), lets the signal monitor replace or
    freeze it, renders it once more at the output's gamma when that differs from the rendering gamma
    and the device does not convert gamma itself, and hands the result to sendFrame.

    Abstract: a concrete output implements sendFrame. Everything runs on the rendering service's
    thread; the device owns its fit texture, transform, mask, transparent texture and gamma renderer.
*/
class VideoOutputDevice : public Device,
                          public Canvas
{
public:
    VideoOutputDevice();
    ~VideoOutputDevice() override;

    VideoSignalMonitor signalMonitor;
    FitMode fitMode { fitModes::pixelPerfect };
    Canvas2dPosition fitPosition { glm::vec2 (0.5f, 0.5f) };
    ImageResolution resolution { 1280, 720 };
    graphics::GammaValue gammaValue;

    //==============================================================================
    /** Sends one finished frame: texture (never null) is what the output shows, rendered with
        renderer's gamma, or with `gammaValue` when the device had it converted. Rendering thread. */
    virtual void sendFrame (GraphicsRenderer& renderer, Texture& texture) = 0;

    /** Whether the device converts from the rendering gamma to `gammaValue` itself (no extra pass is
        made then). False here. */
    virtual bool handlesGammaConversion() const     { return false; }

    //==============================================================================
    /** The engine's entry, once per frame: nothing while muted; else fits content (none: a
        transparent picture) of contentWidth × contentHeight pixels, asks the signal monitor what to
        show (nothing when it answers none), converts it to `gammaValue` in the gamma renderer when
        needed (a pass that cannot begin leaves it unconverted) and calls sendFrame. When the fit
        moves nothing (the identity), the content itself is shown in place of the fit texture: the
        same picture. Rendering thread. */
    void outputFrame (GraphicsRenderer& renderer, Texture* content, float contentWidth, float contentHeight);

    /** The fit texture reading content (may be null) placed by `fitMode` and `fitPosition` in the
        output resolution: its transform holds the inverse of the fit matrix (computeFitMatrix), it is
        masked by the full mask and transparent beyond the content on all four sides. A content size
        or output size of 0 gives the identity, and so does a content size that is negative or not
        finite. Rendering thread. */
    ModifyPositionTexture& fitContent (Texture* content, float contentWidth, float contentHeight);

    /** The creation context that the device factory hands to the outputs it makes (may be null). */
    void setGraphicsContext (graphics::GraphicsContext* context) noexcept  { graphicsContext = context; }
    graphics::GraphicsContext* getGraphicsContext() const noexcept         { return graphicsContext; }

    /** Opens only inside an engine (false otherwise), attaching the test pattern to it. */
    bool open() override;
    /** Releases the gamma renderer's frame buffer and the signal monitor. */
    void close() override;
    /** The signal monitor's per-frame update. */
    void update (FrameInformation& frame) override;

    /** `fitPosition` is editable only while `fitMode` is not "stretch" (and its owner allows it);
        the answer depends on `fitMode`. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    // Canvas: no physical size; the resolution in pixels.
    glm::vec2 getSize() const override              { return {}; }
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                { return *this; }

    /** What the device draws with, for diagnostics and the tests. */
    ModifyPositionTexture& getFitTexture() noexcept             { return fitTexture; }
    Homogeneous2dTransform& getFitTransform() noexcept          { return fitTransform; }
    FullMaskTexture& getFullMaskTexture() noexcept              { return fullMaskTexture; }
    UniformTexture& getTransparentTexture() noexcept            { return transparentTexture; }
    FrameBufferRenderer& getGammaRenderer() noexcept            { return gammaRenderer; }

    static zek::Class* getStaticClass() noexcept;

private:
    graphics::GraphicsContext* graphicsContext = nullptr;
    FullMaskTexture fullMaskTexture;
    Homogeneous2dTransform fitTransform;
    ModifyPositionTexture fitTexture;
    UniformTexture transparentTexture { 0.0, 0.0, 0.0, 0.0 };
    FrameBufferRenderer gammaRenderer;
    bool gammaRendererReady = false;
    bool fitMovesNothing = false;

    Texture* convertGamma (GraphicsRenderer& renderer, Texture& texture);
};

//==============================================================================
/**
    A video output that needs its picture in memory: each frame is read back from the graphics card
    in the device's pixel format (getOutputPixelFormat), at its resolution and `gammaValue` (the
    read-back converts gamma, so no extra pass is made), and the memory buffers are handed to
    deliverFrames. `asynchronousDownload` (Boolean, false) delivers each frame one call later, from
    the other of the downloader's two read-back slots, so that the read-back of a frame overlaps the
    rendering of the next; the first frame after open or a change of format, size or gamma then
    delivers no buffer.

    Abstract: a concrete output implements deliverFrames and getOutputPixelFormat. Rendering thread;
    the buffers delivered belong to the downloader and stay valid until the call after next.
*/
class DownloadedVideoOutputDevice : public VideoOutputDevice
{
public:
    DownloadedVideoOutputDevice();
    ~DownloadedVideoOutputDevice() override;

    zek::Boolean asynchronousDownload;

    /** Whether this frame is read back at all. True here. */
    virtual bool acceptsFrame (GraphicsRenderer& renderer, Texture& texture);
    /** Run before each read-back and when the device closes: the concrete output finishes what it
        still sends. Nothing here. */
    virtual void flushOutput() {}
    /** Receives the buffers read back (none: nothing could be read, or the first asynchronous frame). */
    virtual void deliverFrames (const std::vector<graphics::Color2dBuffer*>& buffers) = 0;
    /** The pixel format the device wants its frames in. */
    virtual void getOutputPixelFormat (graphics::PixelFormat& format) = 0;

    /** Reads texture back and delivers it (unless acceptsFrame refuses it). */
    void sendFrame (GraphicsRenderer& renderer, Texture& texture) override;
    /** True: the read-back converts to `gammaValue`. */
    bool handlesGammaConversion() const override    { return true; }

    /** Gives the downloader the device and its graphics context, then opens as every output. */
    bool open() override;
    /** flushOutput, the output's close, then the read-back encoders released (with the frames read). */
    void close() override;

    FrameDownloader& getFrameDownloader() noexcept  { return frameDownloader; }

    static zek::Class* getStaticClass() noexcept;

private:
    FrameDownloader frameDownloader;
};

//==============================================================================
/** The meta-class "VideoOutputDevice" (abstract, base "Device"). */
class VideoOutputDeviceClass : public zek::CppClassOf<VideoOutputDevice, VideoOutputDeviceClass>
{ public: VideoOutputDeviceClass(); };
/** The meta-class "DownloadedVideoOutputDevice" (abstract, base "VideoOutputDevice"). */
class DownloadedVideoOutputDeviceClass : public zek::CppClassOf<DownloadedVideoOutputDevice, DownloadedVideoOutputDeviceClass>
{ public: DownloadedVideoOutputDeviceClass(); };

} // namespace palvo
