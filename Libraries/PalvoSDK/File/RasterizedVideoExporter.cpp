#include "PalvoSDK/File/RasterizedVideoExporter.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RasterizedVideoExporter::RasterizedVideoExporter() = default;

RasterizedVideoExporter::~RasterizedVideoExporter()
{
    // The read-back reads the graphics context, which the codec's finish may still use; its buffers
    // go here at the latest.
    releaseReadBack();
}

bool RasterizedVideoExporter::initializeCodec (juce::String& error)
{
    auto* context = getCurrentGraphicsContext();

    if (findEngine (*this) == nullptr || context == nullptr)
    {
        error = "No graphics context";
        return false;
    }

    graphics::PixelFormat format;
    getPixelFormat (format);
    const auto width = (int) resolution.width.getValue(), height = (int) resolution.height.getValue();

    downloader.setSources (this, context);
    downloader.configure (format, width, height, 2.2, FrameDownloader::Mipmaps::no);
    pendingFrames.clear();
    lastFrameNumber = 0;
    firstFramePending = true;
    return true;
}

bool RasterizedVideoExporter::exportFrame (graphics::Pixel2dBuffer* source, int frameNumber, double gamma, juce::String& error)
{
    if (! isInitialized() || downloader.getGraphicsContext() == nullptr)
    {
        error = "Not initialized";
        return false;
    }

    // The texture can only be read where its context is current: on the thread that initialised.
    if (getCurrentGraphicsContext() != downloader.getGraphicsContext())
    {
        error = "No graphics context";
        return false;
    }

    // The frames of the previous call stay in the downloader's other slot while this frame is read.
    auto previous = std::move (pendingFrames);
    pendingFrames = downloader.encodeAndDownload (source, gamma, FrameDownloader::Delivery::synchronous);
    lastFrameNumber = frameNumber;

    if (firstFramePending)
    {
        firstFramePending = false;
        return true;
    }

    return writeFrames (previous, frameNumber - 1, error);
}

bool RasterizedVideoExporter::finishCodec (juce::String& error)
{
    const auto frames = std::move (pendingFrames);
    bool written = false;

    if (! frames.empty())
        written = writeFrames (frames, lastFrameNumber, error);
    else
        error = "Disabled Texture Generator cannot exported";

    releaseReadBack();
    return written;
}

void RasterizedVideoExporter::releaseReadBack()
{
    pendingFrames.clear();
    downloader.release();
    downloader.setSources (nullptr, nullptr);

    firstFramePending = false;
}

PALVO_DEFINE_STATIC_CLASS (RasterizedVideoExporter)

RasterizedVideoExporterClass::RasterizedVideoExporterClass()
    : CppClassOf ({ "VideoExporter", true })
{
}

} // namespace palvo
