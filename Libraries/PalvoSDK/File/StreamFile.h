#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/StreamInformations.h"

namespace palvo
{

//==============================================================================
/**
    A data file of audio and video streams. The formats that open it (the engine's decoders, plug-ins)
    fill one record per stream into `videoStreams` and `audioStreams` (read-only, kept in the folder
    cache with the file); the records are what its information text and its media properties tell.
    Abstract: its kinds are AudioFile and VideoFile. Data tree's thread.
*/
class StreamFile : public DataFile
{
public:
    StreamFile();
    explicit StreamFile (const juce::File& path);

    StreamInformationsVector<VideoStreamInformations> videoStreams;
    StreamInformationsVector<AudioStreamInformations> audioStreams;

    /** DataFile's, then videoStreams and audioStreams. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** From the first video stream: codec, width, height, time base, pixel format, its chunk count for
        a codec whose text begins with "Hap" (else -1) and its length. Without one, from the first
        audio stream: codec, channels as width, time base and length (the chunk count left alone).
        Nothing without streams. */
    void bindMediaProperties (MediaProperties& record) override;
    /** DataFile's text, then a paragraph per video stream ("Video Stream 1"...: codec, resolution,
        length, time base, chunk count), a blank line, and a paragraph per audio stream ("Audio
        Stream 1"...: codec, channels, length, sample rate). */
    juce::AttributedString getInformation() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A stream file whose content is an "AudioStreamFactory", a class of the engine's media decoding
    that a plug-in library registers: without it the file cannot be opened ("Missing File Content
    Class"), while its cached records are still kept and shown. */
class AudioFile : public StreamFile
{
public:
    using StreamFile::StreamFile;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "StreamFile": abstract, base "DataFile"; videoStreams and audioStreams (read-only). */
class StreamFileClass : public zek::CppClassOf<StreamFile, StreamFileClass>
{ public: StreamFileClass(); };

/** The meta-class "AudioFile": base "StreamFile", fileContent AudioStreamFactory. */
class AudioFileClass : public zek::CppClassOf<AudioFile, AudioFileClass>
{ public: AudioFileClass(); };

} // namespace palvo
