/*
 * Presents the stream records of a media file to the rest of the program: as dependencies for
 * caching, as a media-properties record and as styled text. The methods read whatever the two
 * vectors hold when called; none opens or decodes media. A media-properties record describes a
 * single stream, video before audio, while the information text walks through both vectors. The
 * class descriptions at the end publish the vectors under their names and tie AudioFile to its
 * content class.
 */
#include "PalvoSDK/File/StreamFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Number.h"

namespace palvo
{

namespace
{
    juce::Font streamFileTitleFont()    { return juce::Font (13.0f, juce::Font::bold); }
    juce::Font streamFileLabelFont()    { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font streamFileValueFont()    { return juce::Font (12.0f, juce::Font::plain); }

    /** The chunk count a media-properties record shows for a first video stream: its own for HAP
        codecs (whose frames are cut into chunks), -1 for the others. */
    juce::int32 streamFileChunkCount (const VideoStreamInformations& stream)
    {
        // The test is case-sensitive: "Hap Q" gives the stored count, "hap" or "h264" gives -1. A
        // HAP stream whose count is 0 still gives 0, so the two results stay distinct.
        return stream.codec.get().startsWith ("Hap") ? stream.chunkCount.getValue() : -1;
    }
}

StreamFile::StreamFile()
{
    // The vectors are plain members, so each constructor attaches them itself; one added without
    // these calls would leave them without this file as parent.
    videoStreams.setParent (this);
    audioStreams.setParent (this);
}

StreamFile::StreamFile (const juce::File& path) : DataFile (path)
{
    videoStreams.setParent (this);
    audioStreams.setParent (this);
}

void StreamFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    DataFile::declareCachedVariables (declarator);
    declarator.declareDependency (videoStreams);
    declarator.declareDependency (audioStreams);
}

void StreamFile::bindMediaProperties (MediaProperties& record)
{
    // Only element 0 is looked at. When it is null, the audio branch is tried, even if the file
    // holds several audio streams, of which again the first counts.
    if (auto* video = videoStreams.getTypedElement (0))
    {
        // The record receives addresses of the stream's own variables here, but the chunk count
        // and length below are values worked out during this call, which do not follow later
        // changes.
        record.codec = &video->codec;
        record.width = &video->resolution.width;
        record.height = &video->resolution.height;
        record.timeBase = &video->timeBase;
        record.pixelFormat = &video->pixelFormat;
        record.numChunks = streamFileChunkCount (*video);
        record.lengthInSeconds = video->getLengthInSeconds();
    }
    else if (auto* audio = audioStreams.getTypedElement (0))
    {
        record.codec = &audio->codec;
        // The channel count travels in the width field. Height and pixel format are not assigned
        // in this branch and keep what the caller put there.
        record.width = &audio->numChannels;
        record.timeBase = &audio->timeBase;
        record.lengthInSeconds = audio->getLengthInSeconds();
    }
}

juce::AttributedString StreamFile::getInformation()
{
    auto text = DataFile::getInformation();
    const auto line = [&text] (const juce::String& label, const juce::String& value)
    {
        text.append (label, streamFileLabelFont());
        text.append (value + "\n", streamFileValueFont());
    };

    for (int i = 0; i < videoStreams.getNumElements(); ++i)
        if (auto* stream = videoStreams.getTypedElement (i))
        {
            // The number comes from the vector index, so a null element is skipped without
            // renumbering the streams after it.
            text.append ("Video Stream " + juce::String (i + 1) + "\n", streamFileTitleFont());
            line ("-> Codec: ", stream->codec.get());
            line ("-> Resolution: ", stream->resolution.width.toString() + "x" + stream->resolution.height.toString());
            // For example, 250 frames at 50/1 are shown as a length of 5 seconds, with two
            // decimals.
            line ("-> Length: ", zek::doubleToFixedText (stream->getLengthInSeconds(), 2)
                                     + " (" + stream->numFrames.toString() + " frames)");
            line ("-> Time Base: ", zek::doubleToText (stream->getFrameRate()) + " fps");
            // Shows the stored count whatever the codec, unlike the -1 that bindMediaProperties
            // gives for codecs other than HAP.
            line ("-> Chunk Count: ", stream->chunkCount.toString());
        }

    text.append ("\n", streamFileValueFont());

    for (int i = 0; i < audioStreams.getNumElements(); ++i)
        if (auto* stream = audioStreams.getTypedElement (i))
        {
            text.append ("Audio Stream " + juce::String (i + 1) + "\n", streamFileTitleFont());
            line ("-> Codec: ", stream->codec.get());
            line ("-> Channels: ", stream->numChannels.toString());
            line ("-> Length: ", zek::doubleToFixedText (stream->getLengthInSeconds(), 2)
                                     + " (" + stream->numSamples.toString() + " samples)");
            line ("-> Sample Rate: ", zek::doubleToText (stream->getSampleRate()) + " Hz");
        }

    return text;
}

PALVO_DEFINE_STATIC_CLASS (StreamFile)
PALVO_DEFINE_STATIC_CLASS (AudioFile)

StreamFileClass::StreamFileClass()
    : CppClassOf ({ "DataFile", true, {},
                    { ZEK_VARIABLE (StreamFile, videoStreams, "OwnedVector(VideoStreamInformations)", true),
                      ZEK_VARIABLE (StreamFile, audioStreams, "OwnedVector(AudioStreamInformations)", true) } })
{
}

AudioFileClass::AudioFileClass()
    : CppClassOf ({ "StreamFile", false, { { "fileContent", "AudioStreamFactory" } }, {} })
{
}

} // namespace palvo
