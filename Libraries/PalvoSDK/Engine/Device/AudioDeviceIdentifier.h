#pragma once

#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"

namespace palvo
{

//==============================================================================
/**
    The identifier of an audio device: the factory, then the device's channel counts
    (`numInputChannels`, `numOutputChannels`, PositiveInteger, 0 when new). The counts describe the
    device but do not designate it: two identifiers that differ only in them are equal, so a device
    whose card gained or lost channels is still found by a saved configuration. Used by one thread
    at a time, like every object.
*/
class AudioDeviceIdentifier : public DeviceIdentifier
{
public:
    AudioDeviceIdentifier();
    /** An identifier of the concrete class identifierClass (null: computed on first use) made by
        the factory of that name, for kinds that add variables of their own. */
    AudioDeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName);

    zek::PositiveInteger numInputChannels;
    zek::PositiveInteger numOutputChannels;

    /** The same object: true; another class: false; otherwise every variable compared with its own
        equality, in order, except the two channel counts. */
    bool equals (const zek::Object& other) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioDeviceIdentifier" (base "DeviceIdentifier"). */
class AudioDeviceIdentifierClass : public zek::CppClassOf<AudioDeviceIdentifier, AudioDeviceIdentifierClass>
{ public: AudioDeviceIdentifierClass(); };

} // namespace palvo
