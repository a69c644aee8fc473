#pragma once

#include "PalvoSDK/File/StreamFile.h"

namespace palvo
{

//==============================================================================
/**
    A stream file whose content is a "VideoStreamFactory", a class of the engine's media decoding
    that a plug-in library registers: without it the file cannot be opened ("Missing File Content
    Class"), while its cached records are still kept and shown. Opening it advises on the codecs and
    layouts the engine plays best (checkSupport). Data tree's thread.
*/
class VideoFile : public StreamFile
{
public:
    using StreamFile::StreamFile;

    /** The number of logical processors the HAP advice counts with; juce::SystemStats::getNumCpus,
        replaced by tests. */
    static inline int (*processorCount)() = &juce::SystemStats::getNumCpus;

    /**
        Advice on the streams, in order; the first stream advised against stops it with false:
        - a codec other than "Hap", "HapQ", "Hap Alpha" and "Prores" (exact case): the message names
          the supported codecs;
        - a HAP stream of fewer chunks than half the processors: the message advises more chunks
          (naming the processor count); a width or height not a multiple of 4 appends a line on the
          resolution;
        - a "Prores" stream passes.
        When every video stream passes, an audio stream besides makes it false with "The support of
        video files with audio streams is experimental.". True otherwise.
    */
    bool checkSupport (juce::String& message) override;
    /** DataFile's load; then false, with the error "The resolution is empty, palvo probably can't read
        the file." and the content unloaded, when the first video stream has no width or height. */
    bool load (zek::SuccessStatus& status) override;
    using StreamFile::load;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoFile": base "StreamFile", fileContent VideoStreamFactory. */
class VideoFileClass : public zek::CppClassOf<VideoFile, VideoFileClass>
{ public: VideoFileClass(); };

} // namespace palvo
