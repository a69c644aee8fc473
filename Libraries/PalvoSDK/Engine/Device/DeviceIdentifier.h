#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/NetworkPort.h"

namespace palvo
{

class Device;

//==============================================================================
/**
    Which device a configuration or a selector means: the name of the device factory that makes it
    (`factory`, String, empty when unspecified), and what its kinds add. Abstract. Used by one thread
    at a time, like every object.
*/
class DeviceIdentifier : public zek::Object
{
public:
    DeviceIdentifier();
    explicit DeviceIdentifier (const juce::String& factoryName);

    zek::StringObject factory;

    static zek::Class* getStaticClass() noexcept;
};

/** A device named by one text (`value`, String); it prints as that text. */
class StringDeviceIdentifier : public DeviceIdentifier
{
public:
    StringDeviceIdentifier();
    StringDeviceIdentifier (const juce::String& factoryName, const juce::String& initialValue);

    zek::StringObject value;

    juce::String toString() const override          { return value.get(); }
    static zek::Class* getStaticClass() noexcept;
};

/** A storage volume: `volumeName` and `volumeLabel` (String), `volumeSerialNumber` (Integer). Two
    identifiers made from paths on one volume are equal. */
class StorageDeviceIdentifier : public DeviceIdentifier
{
public:
    StorageDeviceIdentifier();

    zek::StringObject volumeName;
    zek::StringObject volumeLabel;
    zek::Integer volumeSerialNumber;

    /** Sets the three variables (notifying) to the volume that holds path: on Linux the folder it is
        mounted on, no label, and its device number. */
    void setFromPath (const juce::File& path);
    /** `volumeName`, then " (" + `volumeLabel` + ")" when the label is not empty. */
    juce::String toString() const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The machine a device lives on: `hostName` (HostIdentifier) and `port` (NetworkPort, the engine
    server's port there). An empty host with port 1 is this machine, which a new selector holds.
*/
class RemoteMachineSelector : public zek::Object
{
public:
    RemoteMachineSelector();

    zek::HostIdentifier hostName;
    zek::NetworkPort port;

    /** Whether this selector designates the machine it runs on: an empty host name with port 1. */
    bool isLocalMachine() const;

    static zek::Class* getStaticClass() noexcept;
};

/** A device on a machine of the show network: `machine` (RemoteMachineSelector) and `deviceName`
    (String: on this machine, the name of the device's configuration). */
class RemoteDeviceIdentifier : public DeviceIdentifier
{
public:
    RemoteDeviceIdentifier();

    RemoteMachineSelector machine;
    zek::StringObject deviceName;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Selects a device by identifier on this or another machine; a new selector selects none. Finding
    the device is the engine's work: getDevice asks the lookup the engine installs, and answers null
    while none is installed or the selector names nothing.
*/
class DeviceSelector : public RemoteDeviceIdentifier
{
public:
    DeviceSelector() = default;

    /** Whether the selector names a device: a device name is set. */
    bool isSet() const                              { return deviceName.get().isNotEmpty(); }
    /** The selected device, or null. */
    Device* getDevice();

    /** How a selector finds its device (installed by the engine). */
    static zek::Hook<Device* (DeviceSelector&)> deviceLookup;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DeviceIdentifier" (base "Object", abstract). */
class DeviceIdentifierClass : public zek::CppClassOf<DeviceIdentifier, DeviceIdentifierClass>
{ public: DeviceIdentifierClass(); };

/** The meta-class "StringDeviceIdentifier" (base "DeviceIdentifier"). */
class StringDeviceIdentifierClass : public zek::CppClassOf<StringDeviceIdentifier, StringDeviceIdentifierClass>
{ public: StringDeviceIdentifierClass(); };

/** The meta-class "StorageDeviceIdentifier" (base "DeviceIdentifier"). */
class StorageDeviceIdentifierClass : public zek::CppClassOf<StorageDeviceIdentifier, StorageDeviceIdentifierClass>
{ public: StorageDeviceIdentifierClass(); };

/** The meta-class "RemoteMachineSelector" (base "Object"). */
class RemoteMachineSelectorClass : public zek::CppClassOf<RemoteMachineSelector, RemoteMachineSelectorClass>
{ public: RemoteMachineSelectorClass(); };

/** The meta-class "RemoteDeviceIdentifier" (base "DeviceIdentifier"). */
class RemoteDeviceIdentifierClass : public zek::CppClassOf<RemoteDeviceIdentifier, RemoteDeviceIdentifierClass>
{ public: RemoteDeviceIdentifierClass(); };

/** The meta-class "DeviceSelector" (base "RemoteDeviceIdentifier", nothing of its own). */
class DeviceSelectorClass : public zek::CppClassOf<DeviceSelector, DeviceSelectorClass>
{ public: DeviceSelectorClass(); };

} // namespace palvo
