#pragma once

#include "PalvoSDK/Engine/Device/native/StorageVolume.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/NetworkPort.h"

namespace palvo
{

class Device;

//==============================================================================
/**
    Which device a configuration or a selector means: the name of the device factory that makes it
    (`factory`, String, empty when unspecified), and what its kinds add. Two identifiers are equal when
    they have the same class and equal variables, `factory` included. An identifier names itself by
    its text. Abstract. Used by one thread at a time, like every object.
*/
class DeviceIdentifier : public zek::Object
{
public:
    DeviceIdentifier();
    /** An identifier of the concrete class identifierClass (null: computed on first use) made by
        the factory of that name. */
    DeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName);

    zek::StringObject factory;

    /** The identifier's text (toString), so that editors and logs show what it designates. */
    juce::String getName() const override           { return toString(); }

    static zek::Class* getStaticClass() noexcept;
};

/**
    An identifier made of one value of the class ValueType, declared `value` after `factory`. It prints
    as the value's text unless the concrete class says otherwise. Not reflected itself: its concrete
    classes are (StringDeviceIdentifier, NetworkAddressDeviceIdentifier,
    PositiveIntegerDeviceIdentifier).
*/
template <class ValueType>
class AtomicDeviceIdentifier : public DeviceIdentifier
{
public:
    /** An identifier of identifierClass whose value is a copy (class and contents) of initialValue. */
    AtomicDeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName, const ValueType& initialValue)
        : AtomicDeviceIdentifier (identifierClass, factoryName)
    {
        initialValue.copyClassTo (value);
        initialValue.copyTo (value);
    }

    ValueType value;

    juce::String toString() const override          { return value.toString(); }

protected:
    AtomicDeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName)
        : DeviceIdentifier (identifierClass, factoryName)
    {
        value.setParent (this);
    }
};

/** A device named by one text (`value`, String); it prints as that text. */
class StringDeviceIdentifier : public AtomicDeviceIdentifier<zek::StringObject>
{
public:
    StringDeviceIdentifier();
    StringDeviceIdentifier (const juce::String& factoryName, const juce::String& initialValue);

    juce::String toString() const override          { return value.get(); }
    static zek::Class* getStaticClass() noexcept;
};

/** A device reached at a network address (`value`, NetworkAddress); it prints as host:port. */
class NetworkAddressDeviceIdentifier : public AtomicDeviceIdentifier<zek::NetworkAddress>
{
public:
    NetworkAddressDeviceIdentifier();
    NetworkAddressDeviceIdentifier (const juce::String& factoryName, const zek::NetworkAddress& address);

    static zek::Class* getStaticClass() noexcept;
};

/** A device known by a number (`value`, PositiveInteger); it prints as "id " and the number. */
class PositiveIntegerDeviceIdentifier : public AtomicDeviceIdentifier<zek::PositiveInteger>
{
public:
    PositiveIntegerDeviceIdentifier();
    PositiveIntegerDeviceIdentifier (const juce::String& factoryName, juce::int32 number);

    juce::String toString() const override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    One channel of a multi-channel capture or playout card: `board` (PositiveInteger, from 0),
    `channel` (PositiveInteger), `modelName` (String, may be empty) and `channelOneBased` (Boolean,
    true by default: the channel is shown counting from one). It prints as "Board 1: Model - channel 3".
*/
class BoardAndChannelDeviceIdentifier : public DeviceIdentifier
{
public:
    BoardAndChannelDeviceIdentifier();

    zek::PositiveInteger board;
    zek::PositiveInteger channel;
    zek::StringObject modelName;
    zek::Boolean channelOneBased;

    /** "Board " and board + 1, ": " and the model name when there is one, " - channel " and the
        channel (plus one when channelOneBased). */
    juce::String toString() const override;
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

    /** Sets the three variables (notifying) to the volume that holds path, as the system's mount
        table (mountTable) tells it: the folder a local volume is mounted on with its block device's
        label, or "//" + the server of a network share (cifs, smb3, nfs, nfs4, fuse.sshfs) labelled
        "Network"; a relative path is its own volume name. The serial number is the file system's
        identifier (statvfs's f_fsid). A query that fails leaves the label empty and the number 0.
        Any thread. */
    void setFromPath (const juce::String& path, const juce::File& mountTable = native::getSystemMountTable());
    /** The same for a file's full path. */
    void setFromPath (const juce::File& path, const juce::File& mountTable = native::getSystemMountTable());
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

    /** Whether this selector designates the machine it runs on: an empty host name with port 1 (any
        other pair is another machine, even one named like this computer). */
    bool isLocalMachine() const;
    /** Designates this machine: an empty host name and port 1, each notifying. */
    void setLocalMachine();
    /** Designates the machine host at port: the host's text (notifying) and a copy of port. */
    void setMachine (const zek::HostIdentifier& host, const zek::NetworkPort& machinePort);

    /** The host name, ":" and the port; the port alone when the host name is empty (this machine
        prints as 1). */
    juce::String toString() const override;
    /** A string State is a host name (the port keeps its value); anything else loads as usual. */
    bool load (zek::ObjectImporter& importer) override;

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

    /** The machine's text, " - " and the device name, for this machine too. */
    juce::String toString() const override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DeviceIdentifier" (base "Object", abstract). */
class DeviceIdentifierClass : public zek::CppClassOf<DeviceIdentifier, DeviceIdentifierClass>
{ public: DeviceIdentifierClass(); };

/** The meta-class "StringDeviceIdentifier" (base "DeviceIdentifier"). */
class StringDeviceIdentifierClass : public zek::CppClassOf<StringDeviceIdentifier, StringDeviceIdentifierClass>
{ public: StringDeviceIdentifierClass(); };

/** The meta-class "NetworkAddressDeviceIdentifier" (base "DeviceIdentifier"). */
class NetworkAddressDeviceIdentifierClass : public zek::CppClassOf<NetworkAddressDeviceIdentifier, NetworkAddressDeviceIdentifierClass>
{ public: NetworkAddressDeviceIdentifierClass(); };

/** The meta-class "PositiveIntegerDeviceIdentifier" (base "DeviceIdentifier"). */
class PositiveIntegerDeviceIdentifierClass : public zek::CppClassOf<PositiveIntegerDeviceIdentifier, PositiveIntegerDeviceIdentifierClass>
{ public: PositiveIntegerDeviceIdentifierClass(); };

/** The meta-class "BoardAndChannelDeviceIdentifier" (base "DeviceIdentifier"). */
class BoardAndChannelDeviceIdentifierClass : public zek::CppClassOf<BoardAndChannelDeviceIdentifier, BoardAndChannelDeviceIdentifierClass>
{ public: BoardAndChannelDeviceIdentifierClass(); };

/** The meta-class "StorageDeviceIdentifier" (base "DeviceIdentifier"). */
class StorageDeviceIdentifierClass : public zek::CppClassOf<StorageDeviceIdentifier, StorageDeviceIdentifierClass>
{ public: StorageDeviceIdentifierClass(); };

/** The meta-class "RemoteMachineSelector" (base "Object"). */
class RemoteMachineSelectorClass : public zek::CppClassOf<RemoteMachineSelector, RemoteMachineSelectorClass>
{ public: RemoteMachineSelectorClass(); };

/** The meta-class "RemoteDeviceIdentifier" (base "DeviceIdentifier"). */
class RemoteDeviceIdentifierClass : public zek::CppClassOf<RemoteDeviceIdentifier, RemoteDeviceIdentifierClass>
{ public: RemoteDeviceIdentifierClass(); };

} // namespace palvo
