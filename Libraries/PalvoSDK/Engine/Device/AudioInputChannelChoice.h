#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace palvo
{

//==============================================================================
/**
    One input channel of the engine's audio input device, by name ("Audio-in Channel selector"). The
    choices are the names of the channels in the `inputChannels` of the device bound to the engine
    configuration's `audioInput`, in order; outside an engine, or while no audio input device is
    bound, there are none. Used on the thread that owns the engine configuration.
*/
class AudioInputChannelChoice : public zek::ConfigurableString
{
public:
    AudioInputChannelChoice();
    explicit AudioInputChannelChoice (const juce::String& channelName);

    void getChoices (juce::StringArray& choices) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioInputChannelChoice" (base "ConfigurableString", friendlyName
    "Audio-in Channel selector"). */
class AudioInputChannelChoiceClass : public zek::CppClassOf<AudioInputChannelChoice, AudioInputChannelChoiceClass>
{ public: AudioInputChannelChoiceClass(); };

} // namespace palvo
