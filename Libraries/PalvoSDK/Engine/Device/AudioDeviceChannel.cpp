/*
 * Sets up the objects that carry a device channel's level, waveform and spectrum, and measures the
 * peak-to-peak amplitude of a block. The constructors make each object the parent of its members,
 * and the class descriptions publish those members by name, with fixed vertical ranges for the two
 * functions.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceChannel.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PPMVuMeter::PPMVuMeter()
{
    intensity.setParent (this);
    clipping.setParent (this);
}

AudioDeviceChannel::AudioDeviceChannel()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &vuMeter, &waveform, &spectrum })
        variable->setParent (this);
}

AudioDeviceChannel::AudioDeviceChannel (const juce::String& channelName) : AudioDeviceChannel()
{
    name.setValue (channelName, zek::Notify::no);
}

double computePeakToPeak (const float* samples, size_t numSamples) noexcept
{
    // Starting from the first sample rather than from 0 keeps a block that never crosses zero
    // right: 0.25 and 0.5 give 0.25, not 0.5. It also means that the block must hold at least one
    // sample.
    auto lowest = samples[0], highest = samples[0];

    for (size_t i = 1; i < numSamples; ++i)
    {
        lowest = juce::jmin (lowest, samples[i]);
        highest = juce::jmax (highest, samples[i]);
    }

    return (double) (highest - lowest);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PPMVuMeter)
PALVO_DEFINE_STATIC_CLASS (AudioDeviceChannel)

PPMVuMeterClass::PPMVuMeterClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PPMVuMeter, intensity, "Decibel", true),
                      ZEK_VARIABLE (PPMVuMeter, clipping, "Boolean", false) } })
{
}

AudioDeviceChannelClass::AudioDeviceChannelClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (AudioDeviceChannel, vuMeter, "PPMVuMeter", false),
                      ZEK_VARIABLE (AudioDeviceChannel, waveform, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = -1.0, end = 1.0}" } }),
                      ZEK_VARIABLE (AudioDeviceChannel, spectrum, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = 0.0, end = 1.0}" } }) } })
{
}

} // namespace palvo
