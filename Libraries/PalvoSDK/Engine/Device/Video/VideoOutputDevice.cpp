/*
 * Carries the engine's picture to a concrete output as a chain of textures, each step taking the
 * texture the last one returned. outputFrame drives it once per frame: fitContent places the
 * content, the signal monitor may substitute its own picture, convertGamma adds a pass when the
 * gammas differ, and sendFrame ends the chain. The downloading variant implements sendFrame as a
 * read-back into memory buffers, so open has to give its downloader a context before the first
 * frame, and close flushes the output before those buffers go.
 */
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

VideoOutputDevice::VideoOutputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &signalMonitor, &fitMode, &fitPosition, &resolution, &gammaValue })
        variable->setParent (this);

    for (auto* member : std::initializer_list<zek::Object*> { &fullMaskTexture, &fitTransform, &fitTexture, &transparentTexture })
        member->setParent (this);

    fitTexture.maskTexture.set (&fullMaskTexture, false);
    fitTexture.transform.set (&fitTransform, false);
    fitTexture.wrapModes.setAll (FrameWrapMode::transparent);
}

VideoOutputDevice::~VideoOutputDevice() = default;

glm::vec2 VideoOutputDevice::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

bool VideoOutputDevice::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Asked first for each variable, so the base can declare dependencies of its own for
    // fitPosition too.
    const auto byOwner = Device::isVariableEditable (variable, declarator);

    if (&variable != &fitPosition)
        return byOwner;

    // Declared whatever the current mode is, and even when the owner refuses, because a later
    // change of fitMode can change the answer.
    declarator.declareDependency (const_cast<FitMode&> (fitMode));
    return byOwner && fitMode.getValue() != fitModes::stretch;
}

//==============================================================================
ModifyPositionTexture& VideoOutputDevice::fitContent (Texture* content, float contentWidth, float contentHeight)
{
    fitTexture.inputTexture.set (content, true);

    // A size that is not a finite positive number places nothing: the content fills the output, as
    // for an unknown size, rather than a matrix of infinities reaching the texture.
    const auto usable = [] (float size) { return std::isfinite (size) && size > 0.0f ? size : 0.0f; };
    const auto output = getResolution();
    const auto position = fitPosition.toVec2();
    const auto placed = computeFitMatrix (usable (contentWidth), usable (contentHeight), output.x, output.y,
                                          (int) fitMode.getValue(), position.x, position.y);

    // The texture reads its input where the output's point came from: the inverse placement. The
    // placement only scales and translates, and its scale is never 0 (both sizes are non-zero).
    fitTransform.matrix.setMatrix (matrix4dToMatrix3d (glm::inverse (placed)));
    // The comparison is exact: a placement that differs from the identity in a single element,
    // however slightly, keeps the fit texture in the path.
    fitMovesNothing = placed == glm::mat4 (1.0f);

    // Set again at each call although the constructor did it: getFitTexture and its neighbours
    // hand out mutable references, and a change made through them lasts no longer than the next
    // fit.
    fitTexture.maskTexture.set (&fullMaskTexture, true);
    fitTexture.transform.set (&fitTransform, true);
    fitTexture.wrapModes.setAll (FrameWrapMode::transparent);
    return fitTexture;
}

void VideoOutputDevice::outputFrame (GraphicsRenderer& renderer, Texture* content, float contentWidth, float contentHeight)
{
    // A muted device sends no frame at all, not a black one; the downloading variant then reads
    // nothing back either.
    if (mute.getValue())
        return;

    auto& fitted = fitContent (content != nullptr ? content : &transparentTexture, contentWidth, contentHeight);

    // A fit that moves nothing reads the content where it stands, and never beyond its edges: the
    // content itself is the same picture, without the fit's lookups at every pixel.
    Texture* shown = &fitted;

    // The null test matters because a missing content of size 0 x 0 also gives the identity:
    // without it, shown would become null instead of the transparent picture.
    if (content != nullptr && fitMovesNothing)
        shown = content;

    auto* texture = signalMonitor.getOutputTexture (getCurrentGraphicsContext(), shown, false);

    if (texture == nullptr)
        return;

    // With a rendering gamma of 1.0 and a gammaValue of 2.2 the extra pass runs; with 2.2 on both
    // sides the texture goes straight to sendFrame. DownloadedVideoOutputDevice never takes this
    // branch, as it answers true to handlesGammaConversion.
    if (! handlesGammaConversion() && renderer.getRenderingGamma().getValue() != gammaValue.getValue())
        texture = convertGamma (renderer, *texture);

    sendFrame (renderer, *texture);
}

Texture* VideoOutputDevice::convertGamma (GraphicsRenderer& renderer, Texture& texture)
{
    // Set up at the first conversion and once only, since each addColorRenderTarget call would add
    // another target. The flag survives close, which releases just the frame buffer, so a reopened
    // device reuses this setup. The context is read here, so setGraphicsContext has to come before
    // the first conversion.
    if (! gammaRendererReady)
    {
        gammaRenderer.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                                       graphics::PixelComponents::colorWithAlpha,
                                                                       graphics::PixelType::hdr16Bits, true, true,
                                                                       graphics::CubeFace::positiveX);
        gammaRenderer.initialize (graphicsContext, this, getName() + " (In Rendering Gamma)", false);
        gammaRendererReady = true;
    }

    // Read at each pass, so a new resolution takes effect with the next converted frame.
    const auto output = getResolution();
    gammaRenderer.setResolution ((int) output.x, (int) output.y);
    gammaRenderer.setRenderingGamma (renderer.getRenderingGamma().getValue());

    // When the pass cannot begin, or yields no texture below, the input is returned, so the caller
    // always has a frame to send.
    if (! gammaRenderer.beginRendering())
        return &texture;

    gammaRenderer.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, true);
    renderer.renderTexture (&texture, 1.0);
    auto* converted = gammaRenderer.endRenderingAndGetTextures();
    return converted != nullptr ? converted : &texture;
}

//==============================================================================
bool VideoOutputDevice::open()
{
    if (! Device::open())
        return false;

    auto* engine = findEngine (*this);

    if (engine == nullptr)
        return false;

    signalMonitor.attachTestPattern (*engine);
    return true;
}

void VideoOutputDevice::close()
{
    gammaRenderer.releaseFrameBuffer();
    signalMonitor.releaseSignalMonitor();
    Device::close();
}

void VideoOutputDevice::update (FrameInformation& frame)
{
    Device::update (frame);
    signalMonitor.updateSignalMonitor (frame);
}

//==============================================================================
DownloadedVideoOutputDevice::DownloadedVideoOutputDevice()
{
    asynchronousDownload.setParent (this);
}

DownloadedVideoOutputDevice::~DownloadedVideoOutputDevice() = default;

bool DownloadedVideoOutputDevice::acceptsFrame (GraphicsRenderer&, Texture&)
{
    return true;
}

void DownloadedVideoOutputDevice::sendFrame (GraphicsRenderer& renderer, Texture& texture)
{
    // A refused frame leaves before flushOutput, so output still in progress is not disturbed by
    // it.
    if (! acceptsFrame (renderer, texture))
        return;

    // Comes before the download because the buffers delivered earlier belong to the downloader,
    // which is about to use its slots again.
    flushOutput();

    graphics::PixelFormat format;
    getOutputPixelFormat (format);

    const auto output = getResolution();
    // Configured for each frame, so a change of format, resolution or gammaValue needs no
    // reopening.
    frameDownloader.configure (format, (int) output.x, (int) output.y, gammaValue.getValue(), FrameDownloader::Mipmaps::no);

    const auto delivery = asynchronousDownload.getValue() ? FrameDownloader::Delivery::asynchronous
                                                          : FrameDownloader::Delivery::synchronous;
    // Called even when the list is empty. In asynchronous mode the first call delivers nothing,
    // the second delivers frame 1, the third frame 2.
    deliverFrames (frameDownloader.encodeAndDownload (&texture, renderer.getRenderingGamma().getValue(), delivery));
}

bool DownloadedVideoOutputDevice::open()
{
    // Repeated at each open, so a context set while the device was closed reaches the downloader
    // before any frame does.
    frameDownloader.setSources (this, getGraphicsContext());
    return VideoOutputDevice::open();
}

void DownloadedVideoOutputDevice::close()
{
    // Has to run first: the concrete output may still be sending from buffers that the release
    // below takes away.
    flushOutput();
    VideoOutputDevice::close();
    // The encoders' frame buffers go back to the context while it is still the device's.
    frameDownloader.release();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoOutputDevice)
PALVO_DEFINE_STATIC_CLASS (DownloadedVideoOutputDevice)

VideoOutputDeviceClass::VideoOutputDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (VideoOutputDevice, signalMonitor, "VideoSignalMonitor", false),
                      ZEK_VARIABLE (VideoOutputDevice, fitMode, "FitMode", false, { { "default", "\"pixelPerfect\"" } }),
                      ZEK_VARIABLE (VideoOutputDevice, fitPosition, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      ZEK_VARIABLE (VideoOutputDevice, resolution, "ImageResolution", false,
                                    { { "default", "{width=1280, height=720}" }, { "minimum", "{width = 1, height = 1}" } }),
                      ZEK_VARIABLE (VideoOutputDevice, gammaValue, "GammaValue", false, { { "default", "2.2" } }) } })
{
}

DownloadedVideoOutputDeviceClass::DownloadedVideoOutputDeviceClass()
    : CppClassOf ({ "VideoOutputDevice", true, {},
                    { ZEK_VARIABLE (DownloadedVideoOutputDevice, asynchronousDownload, "Boolean", false) } })
{
}

} // namespace palvo
