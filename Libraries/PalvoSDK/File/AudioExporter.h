#pragma once

#include "PalvoSDK/File/StreamExporter.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

//==============================================================================
/**
    The audio stream of an export (class "AudioExporter", abstract): a codec that takes the engine's
    samples at `timeBase` (48000/1 by default) in `numChannels` channels (2 by default).

    initialize and finish bracket an export; the codec does its part in initializeCodec and
    finishCodec. Between them the engine hands the samples over through writeAudio and flushAudio.
    All calls on the thread that runs the export. Destroying an exporter that is still initialised
    finishes it: a codec class calls finishOnDestruction() in its own destructor, since the codec's
    part is gone by the time this destructor runs; an AV file exporter finishes its streams as it goes.
*/
class AudioExporter : public StreamExporter
{
public:
    AudioExporter();

    zek::Rational timeBase;
    zek::PositiveInteger numChannels;

    /** Hands numSamples samples of each of numChannels channels to the codec; false with error when it
        cannot take them. */
    virtual bool writeAudio (const float* const* channels, int numChannels, int numSamples, juce::String& error) = 0;
    /** Writes what the codec still holds of the samples given so far; false with error. */
    virtual bool flushAudio (juce::String& error) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioExporter": abstract, base "Object"; timeBase, numChannels. */
class AudioExporterClass : public zek::CppClassOf<AudioExporter, AudioExporterClass>
{ public: AudioExporterClass(); };

} // namespace palvo
