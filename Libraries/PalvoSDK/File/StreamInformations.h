#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Standard/Rational.h"

namespace zek
{
class ObjectImporter;
}

namespace palvo
{

//==============================================================================
/**
    What the engine's decoders report of one video stream of a file: its `codec` text, its
    `resolution`, its `numFrames`, its `timeBase` (frames per second as p/q, 50/1 by default), its
    `pixelFormat` and its `chunkCount` (the slices a HAP frame is cut into, 0 when unknown). A stream
    file owns one per video stream, in its videoStreams. Data tree's thread, as its file.
*/
class VideoStreamInformations : public zek::Object
{
public:
    VideoStreamInformations();

    zek::StringObject codec;
    zek::PixelSize resolution;
    zek::PositiveInteger numFrames;
    VideoTimeBase timeBase;
    graphics::PixelFormat pixelFormat;
    zek::PositiveInteger chunkCount;

    /** The frame rate p/q of timeBase; 0 when q is 0. */
    double getFrameRate() const noexcept;
    /** numFrames at the frame rate, in seconds; 0 when the rate is 0 (a stream of unknown rate has no
        length, rather than an infinite one). */
    double getLengthInSeconds() const noexcept;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    What the engine's decoders report of one audio stream of a file: its `codec` text, its
    `numChannels`, its `numSamples` (per channel), its `numSamplesPerFrame` and its `timeBase`
    (samples per second as p/q, 44100/1 by default). A stream file owns one per audio stream, in its
    audioStreams. Data tree's thread, as its file.
*/
class AudioStreamInformations : public zek::Object
{
public:
    AudioStreamInformations();

    zek::StringObject codec;
    zek::PositiveInteger numChannels;
    zek::PositiveInteger numSamples;
    zek::PositiveInteger numSamplesPerFrame;
    zek::Rational timeBase;

    /** The sample rate p/q of timeBase; 0 when q is 0. */
    double getSampleRate() const noexcept;
    /** numSamples at the sample rate, in seconds; 0 when the rate is 0. */
    double getLengthInSeconds() const noexcept;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The most records of one kind (video or audio) a stream file keeps. The records come from folder
    caches and mirrored States, which are outside input: a list longer than this is refused before
    any record is made. Real files hold a handful of streams. */
constexpr int maxStreamInformations = 256;

/** Reports an error into importer and answers false when its current State is a list of more than
    maxStreamInformations entries; true otherwise. */
bool checkStreamInformationsCount (zek::ObjectImporter& importer);

/** The typed owned vector of a stream file's records (class OwnedVector(T)), whose load refuses a
    list longer than maxStreamInformations, leaving the vector as it was. */
template <class T>
class StreamInformationsVector : public zek::OwnedVector<T>
{
public:
    bool load (zek::ObjectImporter& importer) override
    {
        return checkStreamInformationsCount (importer) && zek::OwnedVector<T>::load (importer);
    }
};

//==============================================================================
/** The meta-class "VideoStreamInformations": base "Object"; codec, resolution, numFrames, timeBase
    (default {p=50,q=1}), pixelFormat, chunkCount. */
class VideoStreamInformationsClass : public zek::CppClassOf<VideoStreamInformations, VideoStreamInformationsClass>
{ public: VideoStreamInformationsClass(); };

/** The meta-class "AudioStreamInformations": base "Object"; codec, numChannels, numSamples,
    numSamplesPerFrame, timeBase (default {p=44100,q=1}). */
class AudioStreamInformationsClass : public zek::CppClassOf<AudioStreamInformations, AudioStreamInformationsClass>
{ public: AudioStreamInformationsClass(); };

} // namespace palvo
