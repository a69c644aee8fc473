/*
 * Offers the channel names of the device that the engine configuration's audio input points to at
 * the moment of the call. The walk goes from this object to the configuration, on to the device
 * and then to its channel list, and a missing link at any step ends it with no choices.
 */
#include "PalvoSDK/Engine/Device/AudioInputChannelChoice.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

AudioInputChannelChoice::AudioInputChannelChoice() = default;

AudioInputChannelChoice::AudioInputChannelChoice (const juce::String& channelName) : ConfigurableString (channelName)
{
}

void AudioInputChannelChoice::getChoices (juce::StringArray& choices) const
{
    // Emptied before the first early return, so a list that the caller reuses does not keep the
    // names of an earlier device.
    choices.clearQuick();

    auto* configuration = getEngineConfiguration (*this);

    if (configuration == nullptr)
        return;

    auto* device = configuration->audioInput.getDevicePointer();

    // Every audio device publishes its channels, each named, in `inputChannels`.
    if (auto* channels = dynamic_cast<zek::ObjectOwnedVector*> (device != nullptr ? device->findVariable ("inputChannels") : nullptr))
        for (int i = 0; i < channels->getNumElements(); ++i)
            if (auto* channel = dynamic_cast<zek::NameableObject*> (channels->getElement (i)))
                choices.add (channel->name.get());
}

PALVO_DEFINE_STATIC_CLASS (AudioInputChannelChoice)

AudioInputChannelChoiceClass::AudioInputChannelChoiceClass()
    : CppClassOf ({ "ConfigurableString", false, { { "friendlyName", "\"Audio-in Channel selector\"" } }, {} })
{
}

} // namespace palvo
