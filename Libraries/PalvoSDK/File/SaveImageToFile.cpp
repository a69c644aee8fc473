#include "PalvoSDK/File/SaveImageToFile.h"

#include "PalvoSDK/File/JpegImageCodec.h"

namespace palvo
{

bool saveImageToFile (const juce::Image& image, const juce::File& file, juce::String& error, float quality)
{
    auto* format = juce::ImageFileFormat::findImageFormatForFileExtension (file);

    if (format == nullptr)
    {
        error = "Could not find image file format for file " + file.getFullPathName();
        return false;
    }

    // A JPEG goes through the SDK's own writer, which takes the quality asked for (the formats JUCE
    // finds are shared by every thread, so none of them may be given one).
    const auto isJpeg = dynamic_cast<juce::JPEGImageFormat*> (format) != nullptr;

    file.deleteFile();

    bool written = false;
    juce::int64 length = 0;
    {
        juce::FileOutputStream stream (file, 32768);

        if (stream.failedToOpen())
        {
            error = "Could not open file " + file.getFullPathName();
            return false;
        }

        written = isJpeg ? jpeg::writeImage (image, stream, quality) : format->writeImageToStream (image, stream);
        written = written && stream.getStatus().wasOk();
        length = stream.getPosition();

        // The stream writes what it still holds as it closes. (Its flush would also wait for the disk
        // to have the data, which an image does not need; and a write that is cut short, as on a full
        // disk, is seen by neither: the size of the file closed tells.)
    }

    written = written && file.getSize() == length;

    if (! written)
    {
        error = "Writting error on " + file.getFullPathName() + " disk full ?";
        file.deleteFile();
        return false;
    }

    return true;
}

} // namespace palvo
