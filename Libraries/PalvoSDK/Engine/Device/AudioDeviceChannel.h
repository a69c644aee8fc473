#pragma once

#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    Everything that receives blocks of audio from a device's audio thread. inputs holds
    numInputChannels arrays of numSamples samples; outputs numOutputChannels arrays that the callee
    may write. passA, passB and passTime belong to the device that calls; forwarders pass them on
    unchanged. Audio thread.
*/
class AudioDeviceCallback
{
public:
    virtual ~AudioDeviceCallback() = default;

    virtual void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64 passA,
                               float* const* outputs, juce::uint64 numOutputChannels, juce::uint64 passB,
                               juce::uint64 numSamples, double passTime) = 0;
};

//==============================================================================
/** The level of a channel: `intensity` (Decibel, read-only), the peak-to-peak amplitude of the
    channel's last complete block as a linear factor (0 at construction), and `clipping` (Boolean),
    set once a block reached 1.0 and never cleared by the device. No ballistics. */
class PPMVuMeter : public zek::Object
{
public:
    PPMVuMeter();

    zek::Decibel intensity { 0.0 };
    zek::Boolean clipping;

    static zek::Class* getStaticClass() noexcept;
};

/** One channel of an audio device, named by its `name`: `vuMeter` (PPMVuMeter), `waveform` (the
    samples of its last complete block, shown from -1 to 1) and `spectrum` (the magnitudes of that
    block, shown from 0 to 1). The device writes them in its update only. */
class AudioDeviceChannel : public zek::NameableObject
{
public:
    AudioDeviceChannel();
    explicit AudioDeviceChannel (const juce::String& channelName);

    PPMVuMeter vuMeter;
    SampledRealFunction waveform;
    SampledRealFunction spectrum;

    static zek::Class* getStaticClass() noexcept;
};

/** The largest of numSamples samples minus the smallest, in single precision (0 for one sample).
    numSamples is at least 1. */
double computePeakToPeak (const float* samples, size_t numSamples) noexcept;

//==============================================================================
/** The meta-class "PPMVuMeter". */
class PPMVuMeterClass : public zek::CppClassOf<PPMVuMeter, PPMVuMeterClass>
{ public: PPMVuMeterClass(); };
/** The meta-class "AudioDeviceChannel". */
class AudioDeviceChannelClass : public zek::CppClassOf<AudioDeviceChannel, AudioDeviceChannelClass>
{ public: AudioDeviceChannelClass(); };

} // namespace palvo
