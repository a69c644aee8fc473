#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/VideoSignalMonitor.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/ImageResolution.h"

namespace palvo
{

//==============================================================================
/**
    A device that puts rendered frames out. Its declared variables, after those of Device:
    `signalMonitor` (what it shows: the content, a test pattern, black or white), `fitMode`
    (FitMode, "pixelPerfect" by default) and `fitPosition` (Canvas2dPosition, the centre by default)
    for placing the picture, `resolution` (ImageResolution, 1280 × 720 by default, at least 1 × 1)
    and `gammaValue` (GammaValue, 2.2). Abstract; used on the rendering service's thread.
*/
class VideoOutputDevice : public Device
{
public:
    VideoOutputDevice();

    VideoSignalMonitor signalMonitor;
    FitMode fitMode { fitModes::pixelPerfect };
    Canvas2dPosition fitPosition { glm::vec2 (0.5f, 0.5f) };
    ImageResolution resolution { 1280, 720 };
    graphics::GammaValue gammaValue;

    /** Puts texture out through renderer, once per window frame; the device decides where and how.
        texture may be none (nothing to show this frame); width and height are the picture's size,
        0 when the caller does not know it (the texture's own size). Nothing in the base. Rendering
        thread, with the window's native context current. */
    virtual void outputTexture (GraphicsRenderer& /*renderer*/, zek::Object* /*texture*/, int /*width*/, int /*height*/) {}

    static zek::Class* getStaticClass() noexcept;
};

/** A video output that reads its frames back from the graphics card: `asynchronousDownload`
    (Boolean) lets the read-back finish a frame later. Abstract. */
class DownloadedVideoOutputDevice : public VideoOutputDevice
{
public:
    DownloadedVideoOutputDevice();

    zek::Boolean asynchronousDownload;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoOutputDevice" (abstract, base "Device"). */
class VideoOutputDeviceClass : public zek::CppClassOf<VideoOutputDevice, VideoOutputDeviceClass>
{ public: VideoOutputDeviceClass(); };
/** The meta-class "DownloadedVideoOutputDevice" (abstract, base "VideoOutputDevice"). */
class DownloadedVideoOutputDeviceClass : public zek::CppClassOf<DownloadedVideoOutputDevice, DownloadedVideoOutputDeviceClass>
{ public: DownloadedVideoOutputDeviceClass(); };

} // namespace palvo
