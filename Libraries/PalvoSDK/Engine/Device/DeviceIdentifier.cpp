/*
 * Builds, prints and reflects the values that say which device is meant: a text, a network
 * address, a number, a card channel, a storage volume, or a name on a remote machine. Constructors
 * hook each variable to its owner through setParent and give starting values without notifying,
 * while later setters do notify. The text made by toString also serves as the object's name,
 * through getName in the base class. The meta-class constructors at the end tell the reflection
 * system the same variables under their type names, so a variable added to a class needs an entry
 * there too.
 */
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"

#include "PalvoSDK/Engine/Device/native/StorageVolume.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

// Leaves factory empty and passes no class; the storage and remote kinds start from here, while
// the others hand their own class to the constructor below.
DeviceIdentifier::DeviceIdentifier()
{
    factory.setParent (this);
}

DeviceIdentifier::DeviceIdentifier (zek::Class* identifierClass, const juce::String& factoryName)
    : zek::Object (identifierClass)
{
    factory.setParent (this);
    // Set without notifying, because the object is still under construction and its derived part
    // does not exist yet.
    factory.set (factoryName, zek::Notify::no);
}

StringDeviceIdentifier::StringDeviceIdentifier() : AtomicDeviceIdentifier (getStaticClass(), {})
{
}

StringDeviceIdentifier::StringDeviceIdentifier (const juce::String& factoryName, const juce::String& initialValue)
    : AtomicDeviceIdentifier (getStaticClass(), factoryName)
{
    // The base constructor has already made value a child of this object, so only its text is left
    // to fill in.
    value.set (initialValue, zek::Notify::no);
}

NetworkAddressDeviceIdentifier::NetworkAddressDeviceIdentifier() : AtomicDeviceIdentifier (getStaticClass(), {})
{
}

NetworkAddressDeviceIdentifier::NetworkAddressDeviceIdentifier (const juce::String& factoryName, const zek::NetworkAddress& address)
    : AtomicDeviceIdentifier (getStaticClass(), factoryName, address)
{
}

PositiveIntegerDeviceIdentifier::PositiveIntegerDeviceIdentifier() : AtomicDeviceIdentifier (getStaticClass(), {})
{
}

PositiveIntegerDeviceIdentifier::PositiveIntegerDeviceIdentifier (const juce::String& factoryName, juce::int32 number)
    : AtomicDeviceIdentifier (getStaticClass(), factoryName)
{
    value.setValue (number, zek::Notify::no);
}

juce::String PositiveIntegerDeviceIdentifier::toString() const
{
    return "id " + juce::String (value.getValue());
}

BoardAndChannelDeviceIdentifier::BoardAndChannelDeviceIdentifier() : DeviceIdentifier (getStaticClass(), {})
{
    // The variables have different types, so the loop goes through their common base, zek::Object.
    // A new variable has to be added to this list as well as to the meta-class.
    for (auto* variable : std::initializer_list<zek::Object*> { &board, &channel, &modelName, &channelOneBased })
        variable->setParent (this);

    // Matches the "default" attribute given in BoardAndChannelDeviceIdentifierClass; change the
    // two together.
    channelOneBased.setValue (true, zek::Notify::no);
}

juce::String BoardAndChannelDeviceIdentifier::toString() const
{
    // Widened to 64 bits before adding one, so the largest 32-bit board number cannot overflow.
    auto text = "Board " + juce::String ((juce::int64) board.getValue() + 1);

    if (modelName.get().isNotEmpty())
        text << ": " << modelName.get();

    // Only the shown number shifts; the stored channel stays as it is. Channel 2 prints as 3 when
    // channelOneBased is true and as 2 when it is false.
    const auto shownChannel = (juce::int64) channel.getValue() + (channelOneBased.getValue() ? 1 : 0);
    return text + " - channel " + juce::String (shownChannel);
}

StorageDeviceIdentifier::StorageDeviceIdentifier()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &volumeName, &volumeLabel, &volumeSerialNumber })
        variable->setParent (this);
}

void StorageDeviceIdentifier::setFromPath (const juce::String& path, const juce::File& mountTable)
{
    // The volume is looked up completely before the first variable is written. The writes then
    // notify one by one, so an observer of volumeName can still read the previous label and serial
    // number.
    const auto volume = native::findStorageVolume (path, mountTable);
    const auto isNetworkRoot = volume.name.startsWith ("//");
    volumeName.set (volume.name);
    // "Network" only fills a gap: a share that comes with a label keeps it, and a local volume
    // without one keeps an empty label.
    volumeLabel.set (volume.label.isEmpty() && isNetworkRoot ? juce::String ("Network") : volume.label);
    volumeSerialNumber.setValue (volume.serialNumber);
}

void StorageDeviceIdentifier::setFromPath (const juce::File& path, const juce::File& mountTable)
{
    setFromPath (path.getFullPathName(), mountTable);
}

juce::String StorageDeviceIdentifier::toString() const
{
    // A volume "/media/a" labelled "Show" gives "/media/a (Show)"; without a label it gives
    // "/media/a".
    return volumeLabel.get().isEmpty() ? volumeName.get() : volumeName.get() + " (" + volumeLabel.get() + ")";
}

// Sets no port here: a new selector counts as this machine only because its port already starts at
// 1.
RemoteMachineSelector::RemoteMachineSelector()
{
    hostName.setParent (this);
    port.setParent (this);
}

bool RemoteMachineSelector::isLocalMachine() const
{
    // Both parts must match: an empty host with port 5000 is not local, and neither is "localhost"
    // with port 1.
    return hostName.get().isEmpty() && port.getValue() == 1;
}

void RemoteMachineSelector::setLocalMachine()
{
    hostName.set ({});
    port.setValue (1);
}

void RemoteMachineSelector::setMachine (const zek::HostIdentifier& host, const zek::NetworkPort& machinePort)
{
    hostName.set (host.get());
    machinePort.copyTo (port);
}

juce::String RemoteMachineSelector::toString() const
{
    // Host "stage" with port 5000 gives "stage:5000"; an empty host drops the colon as well.
    const juce::String portText (port.getValue());
    return hostName.get().isEmpty() ? portText : hostName.get() + ":" + portText;
}

bool RemoteMachineSelector::load (zek::ObjectImporter& importer)
{
    if (importer.getStateType() != zek::State::Type::string)
        return Object::load (importer);

    juce::String host;

    // Read into a local string first, so a failed read leaves hostName untouched.
    if (! importer.readString (host))
        return false;

    hostName.set (host);
    return true;
}

juce::String RemoteDeviceIdentifier::toString() const
{
    // Gives "stage:5000 - Main", or "1 - Main" for this machine; DeviceSelector overrides this to
    // drop the machine part when it is local.
    return machine.toString() + " - " + deviceName.get();
}

RemoteDeviceIdentifier::RemoteDeviceIdentifier()
{
    machine.setParent (this);
    deviceName.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (DeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (StringDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (NetworkAddressDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (PositiveIntegerDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (BoardAndChannelDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (StorageDeviceIdentifier)
PALVO_DEFINE_STATIC_CLASS (RemoteMachineSelector)
PALVO_DEFINE_STATIC_CLASS (RemoteDeviceIdentifier)

DeviceIdentifierClass::DeviceIdentifierClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (DeviceIdentifier, factory, "String", false) } })
{
}

StringDeviceIdentifierClass::StringDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {}, { ZEK_VARIABLE (StringDeviceIdentifier, value, "String", false) } })
{
}

NetworkAddressDeviceIdentifierClass::NetworkAddressDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {}, { ZEK_VARIABLE (NetworkAddressDeviceIdentifier, value, "NetworkAddress", false) } })
{
}

PositiveIntegerDeviceIdentifierClass::PositiveIntegerDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {}, { ZEK_VARIABLE (PositiveIntegerDeviceIdentifier, value, "PositiveInteger", false) } })
{
}

// The type names are strings, so the compiler does not check them against the member types
// declared in the header.
BoardAndChannelDeviceIdentifierClass::BoardAndChannelDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (BoardAndChannelDeviceIdentifier, board, "PositiveInteger", false),
                      ZEK_VARIABLE (BoardAndChannelDeviceIdentifier, channel, "PositiveInteger", false),
                      ZEK_VARIABLE (BoardAndChannelDeviceIdentifier, modelName, "String", false),
                      ZEK_VARIABLE (BoardAndChannelDeviceIdentifier, channelOneBased, "Boolean", false, { { "default", "true" } }) } })
{
}

StorageDeviceIdentifierClass::StorageDeviceIdentifierClass()
    : CppClassOf ({ "DeviceIdentifier", false, {},
                    { ZEK_VARIABLE (StorageDeviceIdentifier, volumeName, "String", false),
                      ZEK_VARIABLE (StorageDeviceIdentifier, volumeLabel, "String", false),
                      ZEK_VARIABLE (StorageDeviceIdentifier, volumeSerialNumber, "Integer", false) } })
{
}

// Registered under "Object", not "DeviceIdentifier": a machine is only a part of an identifier,
// and has no factory.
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

} // namespace palvo
