/*
 * Fills a task's image from a rendered texture or from a colour buffer, and reports the related
 * file of a task that has ended. A texture is rendered at a reduced size, read back, turned into
 * an image and stored as a thumbnail, while a buffer is assigned directly. When either route
 * yields nothing the image is cleared with a notification, so an earlier picture does not stay
 * behind.
 */
#include "PalvoSDK/Type/PalvoTask.h"

#include "Graphics/Buffer/Thumbnail.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Type/FrameDownloader.h"

#include <cmath>

namespace palvo
{

PalvoTask::PalvoTask (const juce::String& taskName) : Task (taskName)
{
    image.setParent (this);
}

zek::Hook<bool (PalvoTask&, const juce::File&)> PalvoTask::relatedFileFinished;

std::pair<int, int> PalvoTask::getImageDownloadSize (float width, float height)
{
    // Two infinite sides would stay infinite however often they were halved, and the loop below
    // would not end.
    if (! std::isfinite (width) || ! std::isfinite (height))
        return { 0, 0 };

    // Both sides must reach their limit, so a wide strip of 1280 × 300 keeps its full size.
    while (width >= 640.0f && height >= 360.0f)
    {
        width *= 0.5f;
        height *= 0.5f;
    }

    return { FrameDownloader::truncateSide (width), FrameDownloader::truncateSide (height) };
}

void PalvoTask::setImageFromTexture (graphics::GraphicsContext& context, zek::Object& texture,
                                     double textureGamma, float width, float height)
{
    const auto [downloadWidth, downloadHeight] = getImageDownloadSize (width, height);
    const auto format = graphics::PixelFormat::makeBytePixelFormat (true);
    const auto encoder = FrameDownloader::makeEncoder (&context, context, *format, downloadWidth, downloadHeight, 2.2,
                                                       FrameDownloader::Mipmaps::no);
    const auto buffers = encoder != nullptr ? encoder->encodeAndDownload (&texture, textureGamma)
                                            : std::vector<graphics::Color2dBuffer*>();
    // Success means exactly one non-null buffer. Without an encoder the list is empty, which ends
    // here as a null image.
    const auto downloaded = buffers.size() == 1 && buffers.front() != nullptr ? colourBufferToImage (*buffers.front())
                                                                                : juce::Image();

    if (downloaded.isNull())
        image.clear (zek::Notify::yes);
    else
        graphics::convertImageThumbnailTo (image, downloaded);
}

void PalvoTask::setImage (graphics::Color2dBuffer* buffer)
{
    if (buffer == nullptr || ! image.assignFrom (*buffer))
        image.clear (zek::Notify::yes);
}

void PalvoTask::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Both references must be the state itself, so a change reported for another variable does not
    // announce the file.
    if (&variable == &state && &changedObject == &state && state.getValue() == zek::TaskState::terminated
         && isOnOwnerThread())
    {
        const auto file = relatedFile.getFile();

        if (file != juce::File())
            relatedFileFinished.callOr (false, *this, file);
    }

    // The base class handles the change after the hook has run, and does so for every variable,
    // whatever the test above decided.
    Task::variableChanged (variable, changedObject);
}

PalvoTaskClass* PalvoTask::getStaticClass() noexcept     { return PalvoTaskClass::getInstance(); }

PalvoTaskClass::PalvoTaskClass()
    : CppClassOf ({ "Task", true, {},
                    { ZEK_VARIABLE (PalvoTask, image, "OwnedColor2dBuffer", false, { { "internal", "true" } }) } })
{
}

} // namespace palvo
