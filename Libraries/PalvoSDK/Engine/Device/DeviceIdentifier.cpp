#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"

#include "PalvoSDK/Engine/Device/native/StorageVolume.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DeviceIdentifier::DeviceIdentifier()
{
    factory.setParent (this);
}

DeviceIdentifier::DeviceIdentifier (const juce::String& factoryName) : DeviceIdentifier()
{
    factory.set (factoryName);
}

StringDeviceIdentifier::StringDeviceIdentifier()
{
    value.setParent (this);
}

StringDeviceIdentifier::StringDeviceIdentifier (const juce::String& factoryName, const juce::String& initialValue)
    : StringDeviceIdentifier()
{
    factory.set (factoryName);
    value.set (initialValue);
}

StorageDeviceIdentifier::StorageDeviceIdentifier()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &volumeName, &volumeLabel, &volumeSerialNumber })
        variable->setParent (this);
}

void StorageDeviceIdentifier::setFromPath (const juce::File& path)
{
    const auto volume = native::findStorageVolume (path);
    volumeName.set (volume.name);
    volumeLabel.set (volume.label);
    volumeSerialNumber.setValue (volume.serialNumber);
}

juce::String StorageDeviceIdentifier::toString() const
{
    return volumeLabel.get().isEmpty() ? volumeName.get() : volumeName.get() + " (" + volumeLabel.get() + ")";
}

RemoteMachineSelector::RemoteMachineSelector()
{
    hostName.setParent (this);
    port.setParent (this);
}

bool RemoteMachineSelector::isLocalMachine() const
{
    return hostName.get().isEmpty() && port.getValue() == 1;
}

RemoteDeviceIdentifier::RemoteDeviceIdentifier()
{
    machine.setParent (this);
    deviceName.setParent (this);
}

zek::Hook<Device* (DeviceSelector&)> DeviceSelector::deviceLookup;

Device* DeviceSelector::getDevice()
{
    return isSet() ? deviceLookup.callOr (nullptr, *this) : nullptr;
}

PALVO_DEFINE_STATIC_CLASS (DeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (StringDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (StorageDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (RemoteMachineSelector)
PALVO_DEFINE_STATIC_CLASS (RemoteDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (DeviceSelector)

DeviceIdentifierClass::DeviceIdentifierClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (DeviceIdentifier, factory, "String", false) } })
{
}

StringDeviceIdentifierClass::StringDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {}, { ZEK_VARIABLE (StringDeviceIdentifier, value, "String", false) } })
{
}

StorageDeviceIdentifierClass::StorageDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (StorageDeviceIdentifier, volumeName, "String", false),
                      ZEK_VARIABLE (StorageDeviceIdentifier, volumeLabel, "String", false),
                      ZEK_VARIABLE (StorageDeviceIdentifier, volumeSerialNumber, "Integer", false) } })
{
}

RemoteMachineSelectorClass::RemoteMachineSelectorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (RemoteMachineSelector, hostName, "HostIdentifier", false),
                      ZEK_VARIABLE (RemoteMachineSelector, port, "NetworkPort", false) } })
{
}

RemoteDeviceIdentifierClass::RemoteDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (RemoteDeviceIdentifier, machine, "RemoteMachineSelector", false),
                      ZEK_VARIABLE (RemoteDeviceIdentifier, deviceName, "String", false) } })
{
}

DeviceSelectorClass::DeviceSelectorClass()
    : CppClassOf ({ "RemoteDeviceIdentifier", false, {}, {} })
{
}

} // namespace palvo
