#include "PalvoSDK/File/SaveImageToFile.h"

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

    // The formats JUCE finds are shared by every thread: a JPEG gets a writer of its own for its quality.
    juce::JPEGImageFormat jpeg;

    if (dynamic_cast<juce::JPEGImageFormat*> (format) != nullptr)
    {
        jpeg.setQuality (quality);
        format = &jpeg;
    }

    file.deleteFile();

    bool written = false;
    {
        juce::FileOutputStream stream (file, 32768);

        if (stream.failedToOpen())
        {
            error = "Could not open file " + file.getFullPathName();
            return false;
        }

        written = format->writeImageToStream (image, stream);
        stream.flush();
        written = written && stream.getStatus().wasOk();
    }

    if (! written)
    {
        error = "Writting error on " + file.getFullPathName() + " disk full ?";
        file.deleteFile();
        return false;
    }

    return true;
}

} // namespace palvo
