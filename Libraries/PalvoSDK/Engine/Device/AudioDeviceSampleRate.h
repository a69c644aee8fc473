#pragma once

#include "Zek/Atomic/ConfigurableString.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    The sample rate of an audio device, in hertz, as a text that offers the rates its device can run
    at. Its parent is the audio device whose `sampleRate` it is; the choices and the nearest-value
    read come from that parent's `availableSampleRates` (a vector of frequencies). With any other
    parent, or none, there are no choices and getSampleRate yields the number the text holds.

    Loads a real State as well as the text State of every configurable string. Used on the thread
    that owns its device.
*/
class AudioDeviceSampleRate : public zek::ConfigurableString
{
public:
    AudioDeviceSampleRate();

    /** The text of every available rate of the parent device, in order. */
    void getChoices (juce::StringArray& choices) const override;

    /** The available rate nearest to the text's numeric value (the first one on a tie), or that value
        itself when no rate is available or the nearest one is 0. */
    double getSampleRate() const;

    /** The rates of the parent device's `availableSampleRates`, in order; empty without such a parent. */
    std::vector<double> getAvailableSampleRates() const;

    /** A real State becomes its text (notifying); any other State loads as a text. */
    bool load (zek::ObjectImporter& importer) override;

    /** The entry of available nearest to value (the first on a tie), or value when available is
        empty or that entry is 0. */
    static double findNearestRate (double value, const std::vector<double>& available);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioDeviceSampleRate" (base "ConfigurableString"). */
class AudioDeviceSampleRateClass : public zek::CppClassOf<AudioDeviceSampleRate, AudioDeviceSampleRateClass>
{ public: AudioDeviceSampleRateClass(); };

} // namespace palvo
