/*
 * Turns the universes a device receives into controller events and decides whether the device may
 * send. Received bytes go through pushUniverse, which makes one identifier and one value per
 * channel and hands them to pushEvents in a single call. Sending is a separate path:
 * isSendingEnabled combines the device's own state with the engine configuration.
 */
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"

#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

#include <memory>
#include <vector>

namespace palvo
{

bool UniverseControlDevice::canMergeEvents (const ControllerIdentifier&, const zek::Object&, double) const
{
    return true;
}

int UniverseControlDevice::getNumPorts() const
{
    return 1;
}

zek::Object* UniverseControlDevice::getPortsDescription() const
{
    return nullptr;
}

bool UniverseControlDevice::isSendingEnabled() const
{
    // The device's own state is tested first, so a closed or muted device answers false without
    // looking up the configuration.
    if (! initialized.getValue() || mute.getValue())
        return false;

    auto* configuration = getEngineConfiguration (*this);
    return configuration == nullptr || configuration->general.outputStatus.getValue() == EngineOutputStatus::active;
}

void UniverseControlDevice::pushUniverse (juce::uint16 universe, const juce::uint8* bytes, int numBytes)
{
    if (bytes == nullptr || numBytes <= 0)
        return;

    // Bytes past the 512th are dropped: 600 bytes give 512 events, 24 bytes give 24.
    const auto numChannels = juce::jmin (numBytes, maxChannels);
    // These two vectors own the objects and the next two only point at them; all are destroyed on
    // return, after pushEvents.
    std::vector<std::unique_ptr<UniverseComponentControllerIdentifier>> identifiers;
    std::vector<std::unique_ptr<zek::PositiveInteger8Bits>> values;
    std::vector<const ControllerIdentifier*> identifierPointers;
    std::vector<const zek::Object*> valuePointers;
    identifiers.reserve ((size_t) numChannels);
    values.reserve ((size_t) numChannels);

    for (int c = 0; c < numChannels; ++c)
    {
        identifiers.push_back (std::make_unique<UniverseComponentControllerIdentifier> (c, universe));
        values.push_back (std::make_unique<zek::PositiveInteger8Bits> ((juce::int32) bytes[c]));
        identifierPointers.push_back (identifiers.back().get());
        valuePointers.push_back (values.back().get());
    }

    pushEvents (identifierPointers.data(), valuePointers.data(), numChannels);
}

PALVO_DEFINE_STATIC_CLASS (UniverseControlDevice)

UniverseControlDeviceClass::UniverseControlDeviceClass() : CppClassOf ({ "ControlDevice", true, {}, {} }) {}

} // namespace palvo
