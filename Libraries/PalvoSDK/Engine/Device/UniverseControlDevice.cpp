#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"

#include "PalvoSDK/Engine/EngineConfiguration.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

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
    if (! initialized.getValue() || mute.getValue())
        return false;

    auto* configuration = getEngineConfiguration (*this);
    return configuration == nullptr || configuration->general.outputStatus.getValue() == EngineOutputStatus::active;
}

PALVO_DEFINE_STATIC_CLASS (UniverseControlDevice)

UniverseControlDeviceClass::UniverseControlDeviceClass() : CppClassOf ({ "ControlDevice", true, {}, {} }) {}

} // namespace palvo
