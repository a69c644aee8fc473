/*
 * Judges whether a video file suits the engine, in two separate steps. load runs the base class's
 * load and then rejects content whose first video stream has an empty side. checkSupport only
 * reads the streams and returns false with advice in message; it unloads nothing. Its codec, chunk
 * and size tests run stream by stream, and the audio test comes last.
 */
#include "PalvoSDK/File/VideoFile.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    bool videoFileIsHapCodec (const juce::String& codec)
    {
        return codec == "Hap" || codec == "HapQ" || codec == "Hap Alpha";
    }

    bool videoFileSideIsMultipleOfFour (juce::int32 side) noexcept
    {
        return side % 4 == 0;
    }
}

bool VideoFile::checkSupport (juce::String& message)
{
    for (int i = 0; i < videoStreams.getNumElements(); ++i)
    {
        auto* stream = videoStreams.getTypedElement (i);

        if (stream == nullptr)
            continue;

        const auto codec = stream->codec.get();

        // ProRes passes here, before the codec test that would refuse it and the chunk and size
        // advice meant for HAP.
        if (codec == "Prores")
            continue;

        if (! videoFileIsHapCodec (codec))
        {
            message = "The only codecs that are supported officially by palvo are: HAP, HAP Alpha, Hap Q and ProRes.";
            return false;
        }

        // HAP frames are decoded a chunk per thread: fewer chunks than half the cores leave them idle.
        const auto numCores = processorCount != nullptr ? processorCount() : 1;
        bool advised = false;

        // The division drops the remainder: with 7 cores 3 chunks are enough, and with 1 core the
        // limit is 0.
        if (stream->chunkCount.getValue() < numCores / 2)
        {
            message = "For best HAP performances we recommand to use number of chunks equal to half (or more) number cores (You have actually "
                      + juce::String (numCores) + " cores).\n";
            advised = true;
        }

        // HAP's blocks are 4 x 4 pixels.
        if (! videoFileSideIsMultipleOfFour (stream->resolution.width.getValue()) || ! videoFileSideIsMultipleOfFour (stream->resolution.height.getValue()))
        {
            message += "For best HAP performances the resolution must be a multiple of 4.\n";
            advised = true;
        }

        // Returning only now lets one stream collect both the chunk and the size advice; later
        // streams are not looked at.
        if (advised)
            return false;
    }

    if (audioStreams.getNumElements() > 0)
    {
        message = "The support of video files with audio streams is experimental.";
        return false;
    }

    return true;
}

bool VideoFile::load (zek::SuccessStatus& status)
{
    if (! StreamFile::load (status))
        return false;

    // A null first stream skips the test, and the load still succeeds.
    if (auto* first = videoStreams.getTypedElement (0))
        if (first->resolution.width.getValue() == 0 || first->resolution.height.getValue() == 0)
        {
            // Left loaded, the content would count as opened: the next user would take it as is.
            unload();
            status.setError ("The resolution is empty, palvo probably can't read the file.");
            return false;
        }

    return true;
}

PALVO_DEFINE_STATIC_CLASS (VideoFile)

VideoFileClass::VideoFileClass()
    : CppClassOf ({ "StreamFile", false, { { "fileContent", "VideoStreamFactory" } }, {} })
{
}

} // namespace palvo
