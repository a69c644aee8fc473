#pragma once

#include "PalvoSDK/Engine/Device/Device.h"

namespace palvo
{

//==============================================================================
/**
    The factory "Null Audio": what an engine's audio input and output name when no audio device is
    configured. Its class says producesNullDevice, so the engine makes no device for its identifiers
    and reports nothing; asked all the same, it makes none.
*/
class NullAudioDeviceFactory : public DeviceFactory
{
public:
    /** The factory name that the default audio identifiers carry. */
    static constexpr const char* factoryName = "Null Audio";

    juce::String getDeviceTypeName() const override    { return factoryName; }
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override     { return nullptr; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NullAudioDeviceFactory": base "DeviceFactory", class attributes deviceClass =
    AudioDevice and producesNullDevice = true. */
class NullAudioDeviceFactoryClass : public zek::CppClassOf<NullAudioDeviceFactory, NullAudioDeviceFactoryClass>
{ public: NullAudioDeviceFactoryClass(); };

} // namespace palvo
