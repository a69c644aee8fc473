/*
 * Turns a chosen machine and device name into a live device of the engine, and explains in words
 * why that fails. A local choice goes by name through the engine's configurations to their device,
 * a remote one through the engine's device list. Both answers are cached behind two invalidators,
 * which are flagged by watched objects or by a change to the selector's own variables. Such
 * changes also bring the selector to the engine's attention when it runs in the rendering service.
 * Derived selectors narrow what is accepted by overriding the class or device tests.
 */
#include "PalvoSDK/Engine/Device/DeviceSelector.h"

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    /** The name of a device class in messages: its own "friendlyName" attribute, else its class name
        split into words ("Video Output Device": the class's friendly name would drop the " Device"
        its base lends it). */
    juce::String getDeviceClassName (zek::Class* deviceClass)
    {
        // Reached when a selector's required class cannot be given; messages then read like "No
        // selected Device".
        if (deviceClass == nullptr)
            return "Device";

        const auto own = deviceClass->getStringAttribute ("friendlyName", {});
        return own.isNotEmpty() ? own : zek::makeFriendlyName (deviceClass->getIdentifierName(), true);
    }

    bool isDevice (const zek::Object* object)
    {
        // A null object gives false, which registerWithEngine relies on when the owner has no
        // parent.
        return dynamic_cast<const Device*> (object) != nullptr;
    }
}

//==============================================================================
DeviceSelector::DeviceSelector() = default;

DeviceSelector::~DeviceSelector()
{
    // The views go first: nothing they observe may call back into a half-destroyed selector.
    configurationInvalidator.clearDependencies();
    deviceInvalidator.clearDependencies();
}

// The widest choice, any device. Overriding this changes the acceptance test, the error messages
// and the factory name together, since all three start from it.
zek::Class* DeviceSelector::getDeviceClass() const
{
    return Device::getStaticClass();
}

bool DeviceSelector::acceptsDeviceClass (zek::Class* deviceClass) const
{
    // Called through the virtual getDeviceClass, so a derived selector's narrower class applies
    // here. A null class on either side means refusal.
    auto* required = getDeviceClass();
    return deviceClass != nullptr && required != nullptr && deviceClass->inheritsFrom (required);
}

// Looks only at the class here; it takes the object so that an override can question the device
// itself, as ControlDeviceSelector does.
bool DeviceSelector::acceptsDevice (zek::Object& object) const
{
    return acceptsDeviceClass (object.getClass());
}

//==============================================================================
DeviceConfiguration* DeviceSelector::getConfiguration (Engine& engine)
{
    // A null answer is cached too: a name that no configuration bears is not searched again until
    // something watched changes.
    if (! configurationInvalidator.invalid)
        return cachedConfiguration.get();

    // Drops the watches of the previous answer, so a configuration that is no longer selected
    // stops invalidating this one.
    configurationInvalidator.clearDependencies();
    DeviceConfiguration* found = nullptr;

    for (auto* configuration : engine.configuration.collectDeviceConfigurations())
    {
        // The comparison is exact, and the first match wins when several configurations share a
        // name.
        if (configuration->name.get() == deviceName.get())
        {
            found = configuration;
            break;
        }
    }

    // A found configuration is watched with the vector that holds it (a rename or a neighbour added
    // changes the answer); without one, the whole engine configuration is.
    if (found != nullptr)
        configurationInvalidator.declare (*found);

    auto* owner = found != nullptr ? found->getParent() : nullptr;
    // The cast gives both branches of the conditional the same type, zek::Object&.
    configurationInvalidator.declare (owner != nullptr ? *owner : static_cast<zek::Object&> (engine.configuration));

    cachedConfiguration.set (found, false);
    configurationInvalidator.invalid = false;
    return found;
}

Device* DeviceSelector::getDevice()
{
    // Both flags must be clear, because a local answer rests on the configuration and a remote one
    // on the device list.
    if (! configurationInvalidator.invalid && ! deviceInvalidator.invalid)
        return cachedDevice.get();

    auto* engine = findEngine (*this);

    // Nothing is cached and the flags stay set, so a selector that is not yet below an engine
    // tries again on the next call.
    if (engine == nullptr)
        return nullptr;

    if (machine.isLocalMachine())
    {
        // The local branch declares no watch of its own; getConfiguration sets up the watches that
        // make this answer stale.
        auto* configuration = getConfiguration (*engine);
        auto* device = configuration != nullptr ? configuration->getDevicePointer() : nullptr;

        // The name may belong to a device of another kind; that counts as no device rather than
        // being handed to a caller expecting the required class.
        if (device != nullptr && ! acceptsDeviceClass (device->getClass()))
            device = nullptr;

        cachedDevice.set (device, false);
    }
    else
    {
        // Watches the whole list, since a device matching this selector may be added or removed
        // later.
        deviceInvalidator.declare (engine->devices);
        cachedDevice.set (engine->findDevice (this), false);

        // No configuration takes part in a remote answer, but a configuration flag left set would
        // make every call walk the device list: the lookup by name clears it, as it does locally.
        getConfiguration (*engine);
    }

    deviceInvalidator.invalid = false;
    return cachedDevice.get();
}

// Returns true when there is nothing to report, which does not promise a device: a local
// configuration whose device is not made yet passes, and so does a remote video output announced
// in the session. On false, status holds the message. The tests run from general to particular, so
// the first obstacle is the one reported.
bool DeviceSelector::checkStatus (Engine* engine, zek::SuccessStatus& status, bool reportEmptySelection)
{
    auto* deviceClass = getDeviceClass();
    const auto className = getDeviceClassName (deviceClass);

    // With reportEmptySelection false, an empty selection skips this message and passes further
    // down, provided an engine is found.
    if (! isSet() && reportEmptySelection)
    {
        status.setError ("No selected " + className);
        return false;
    }

    if (engine == nullptr)
        engine = findEngine (*this);

    if (engine == nullptr)
    {
        status.setError ("No Engine");
        return false;
    }

    // From here on a name is selected but no device was found; the rest only works out which
    // message fits.
    if (! isSet() || getDevice() != nullptr)
        return true;

    if (machine.isLocalMachine())
    {
        // Configured, its device not made yet.
        if (getConfiguration (*engine) != nullptr)
            return true;

        // Chooses between two messages. If the engine has any device of an accepted class, the
        // selected name is what fails to match; if it has none, the user is sent to the
        // preferences.
        for (int i = 0; i < engine->devices.getNumElements(); ++i)
        {
            if (auto* device = engine->devices.getTypedElement (i); device != nullptr && acceptsDeviceClass (device->getClass()))
            {
                status.setError ("Could not find device " + deviceName.get());
                return false;
            }
        }

        status.setError ("No " + className + " configured. Check your preferences");
        return false;
    }

    // Without a data root or an open session, the session checks are skipped and only the engine's
    // own devices decide.
    auto* dataRoot = getDataRootDirectory (this);
    auto* session = dataRoot != nullptr ? dataRoot->getSession() : nullptr;

    if (session != nullptr)
    {
        // The server is looked up by host and port together, the same pair that makes up the
        // selector's machine.
        if (auto* server = session->findServer (machine.hostName, (int) machine.port.getValue()))
        {
            auto* announced = server->findDevice (deviceName.get());
            // Declared outside the block that fills it, because announced may point into this
            // server and is still read below.
            std::unique_ptr<SessionServer> ownServer;

            // This machine's own announcement may be older than its configuration: make it afresh.
            if (announced == nullptr && server->isLocal())
            {
                PalvoServerInformation ownRecord;
                ownRecord.setParent (engine);
                ownRecord.update (*dataRoot, *engine);
                ownServer = std::make_unique<SessionServer> (ownRecord);
                announced = ownServer->findDevice (deviceName.get());
            }

            if (announced == nullptr)
            {
                status.setError (machine.toString() + " has no device called " + deviceName.get());
                return false;
            }

            // A remote video output is driven through the session, without a proxy here.
            auto* announcedClass = announced->deviceClass.getClass();

            // Other announced kinds go on to the last test, as they need a matching device in this
            // engine.
            if (announcedClass != nullptr && announcedClass->inheritsFrom (VideoOutputDevice::getStaticClass()))
                return true;
        }
        else if (deviceClass == VideoOutputDevice::getStaticClass())
        {
            // Only a selector whose required class is exactly VideoOutputDevice stops here; the
            // others may still find their device in the engine although the server is absent from
            // the session.
            status.setError (machine.toString() + " is not part of session " + session->getName());
            return false;
        }
    }

    // Asks the engine at hand directly instead of going through getDevice, which finds its own
    // engine and may answer from its cache.
    if (engine->findDevice (this) != nullptr)
        return true;

    status.setError ("Remote device not created");
    return false;
}

//==============================================================================
void DeviceSelector::updateFactoryName()
{
    // "Video Output Device" becomes "Remote Video Output". A bare "Device" has no leading space to
    // match, so it stays whole and gives "Remote Device".
    auto kind = getDeviceClassName (getDeviceClass());

    if (kind.contains (" Device"))
        kind = kind.upToFirstOccurrenceOf (" Device", false, false);

    // This change reaches variableChanged as factory, which matches neither hostName nor
    // deviceName there, so calling it from registerWithEngine does not start another registration.
    factory.set ("Remote " + kind);
}

// Goes back to an empty name on this machine; factory is left alone.
void DeviceSelector::clear()
{
    machine.setLocalMachine();
    deviceName.set ({});
}

void DeviceSelector::setMachineAndDeviceName (const RemoteMachineSelector& newMachine, const juce::String& newDeviceName)
{
    // Skips copying the machine onto itself when a caller passes this selector's own machine, as
    // setFromIdentifier does when given this selector.
    if (&newMachine != &machine)
        machine.setMachine (newMachine.hostName, newMachine.port);

    deviceName.set (newDeviceName);
}

void DeviceSelector::setFromIdentifier (const DeviceIdentifier* identifier)
{
    // Null is a valid argument and means no selection.
    if (identifier == nullptr)
    {
        clear();
        return;
    }

    // A remote identifier already holds a machine and a name, so it is copied without asking
    // whether such a device exists. Its factory is not copied.
    if (auto* remote = dynamic_cast<const RemoteDeviceIdentifier*> (identifier))
    {
        // Read both before writing: the identifier may be this very selector.
        const auto name = remote->deviceName.get();
        setMachineAndDeviceName (remote->machine, name);
        return;
    }

    auto* engine = findEngine (*this);
    // Any other kind of identifier describes a device of this engine and must be resolved to one.
    // Without an engine or a match, the selection is cleared rather than left on the old device.
    auto* device = engine != nullptr ? engine->findDevice (identifier) : nullptr;

    if (device == nullptr)
    {
        clear();
        return;
    }

    machine.setLocalMachine();
    // Stores the configuration's name, not the identifier's text, because getConfiguration later
    // searches by that name.
    deviceName.set (engine->configuration.getDeviceConfigurationName (*device));
}

void DeviceSelector::setFromDevice (Device* device)
{
    // A null device, or one without an identifier, ends in clear().
    setFromIdentifier (device != nullptr ? device->identifier.get() : nullptr);
}

// Takes the first configuration, in collection order, whose device exists and is accepted. If none
// fits, or there is no engine, the machine and the device name keep their values; only the factory
// name has been refreshed.
void DeviceSelector::selectFirstCompatibleDevice()
{
    updateFactoryName();
    auto* engine = findEngine (*this);

    if (engine == nullptr)
        return;

    for (auto* configuration : engine->configuration.collectDeviceConfigurations())
    {
        auto* device = configuration->getDevicePointer();

        // Uses the full device test, so a control device selector also checks the controller
        // identifier above it.
        if (device != nullptr && acceptsDevice (*device))
        {
            machine.setLocalMachine();
            deviceName.set (configuration->name.get());
            return;
        }
    }
}

//==============================================================================
juce::String DeviceSelector::toString() const
{
    // On this machine "Main" prints as "Main", not as the base class's "1 - Main"; elsewhere it
    // prints like "stage:5000 - Main".
    return machine.isLocalMachine() ? deviceName.get() : RemoteDeviceIdentifier::toString();
}

bool DeviceSelector::load (zek::ObjectImporter& importer)
{
    // A plain string stands for a device name on this machine. In RemoteMachineSelector::load a
    // string is a host name instead, so the two forms must not be mixed up.
    if (importer.getStateType() != zek::State::Type::string)
        return RemoteDeviceIdentifier::load (importer);

    juce::String name;

    // The selection is written only after a successful read, so a failure leaves it unchanged.
    if (! importer.readString (name))
        return false;

    machine.setLocalMachine();
    deviceName.set (name);
    return true;
}

void DeviceSelector::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Flagged for every change, and before registering, so that code reacting to the registration
    // does not get an answer made for the old selection.
    configurationInvalidator.invalid = true;
    deviceInvalidator.invalid = true;

    // Compares changedObject, because hostName sits one level down inside machine. A change of
    // port alone marks the answers stale but registers nothing.
    if (&changedObject == &machine.hostName)
        registerWithEngine (true);
    else if (&changedObject == &deviceName)
        registerWithEngine (false);

    RemoteDeviceIdentifier::variableChanged (variable, changedObject);
}

// With addToSet true, puts this selector among the engine's pending ones; with false, only signals
// that the set has changed, without adding this selector to it.
void DeviceSelector::registerWithEngine (bool addToSet)
{
    // Only the rendering thread registers, and a device's own selectors never do.
    auto* owner = getParent();

    // The owner's parent is tested too, which covers a selector held by a direct child of a
    // device.
    if (! isRunningInRenderingService() || owner == nullptr || isDevice (owner) || isDevice (owner->getParent()))
        return;

    auto* engine = findEngine (*this);

    if (engine == nullptr)
        return;

    auto& remoteSelectors = engine->pendingDeviceSelectors;

    if (! addToSet)
    {
        remoteSelectors.changed();
        return;
    }

    // A local selection keeps the factory name it has, as the "Remote ..." name describes a device
    // on another machine.
    if (! machine.isLocalMachine())
        updateFactoryName();

    // The size tells whether add did anything: 3 before and 3 after means the selector was already
    // in the set, 4 means it is new.
    const auto sizeBefore = remoteSelectors.size();
    remoteSelectors.add (this, true, true);

    // Already registered: the engine still has to look at it again.
    if (remoteSelectors.size() == sizeBefore)
        remoteSelectors.changed();
}

void DeviceSelector::attachVariables()
{
    // Done before the base class attaches the variables, so factory already holds its name by
    // then.
    updateFactoryName();
    RemoteDeviceIdentifier::attachVariables();
}

bool DeviceSelector::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The factory name is derived from the device class rather than chosen by a user, so it is
    // hidden whatever the base class says.
    return &variable != &factory && RemoteDeviceIdentifier::isVariableVisible (variable, declarator);
}

//==============================================================================
bool UniverseControlDeviceSelector::acceptsDeviceClass (zek::Class* deviceClass) const
{
    if (deviceClass == nullptr)
        return false;

    // Two classes are accepted, which a single getDeviceClass cannot express. The second is looked
    // up by name and may be null, in which case it is skipped.
    for (auto* accepted : { UniverseControlDevice::getStaticClass(), zek::findClass (pluginClassNames::remoteControlDevice) })
        if (accepted != nullptr && deviceClass->inheritsFrom (accepted))
            return true;

    return false;
}

zek::Class* MidiControlDeviceSelector::getDeviceClass() const
{
    return MidiControlDevice::getStaticClass();
}

PALVO_DEFINE_STATIC_CLASS (DeviceSelector)
PALVO_DEFINE_STATIC_CLASS (ClockDeviceSelector)
//==============================================================================
ControllerIdentifier* ControlDeviceSelector::findControllerIdentifier() const
{
    // Starts at the parent and climbs, so the nearest ControllerIdentifier wins when several are
    // nested.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
        if (auto* identifier = dynamic_cast<ControllerIdentifier*> (above))
            return identifier;

    return nullptr;
}

bool ControlDeviceSelector::acceptsDevice (zek::Object& object) const
{
    if (! DeviceSelector::acceptsDevice (object))
        return false;

    auto* identifier = findControllerIdentifier();

    // Outside a ControllerIdentifier there is nothing further to match, so the class test alone
    // decides.
    if (identifier == nullptr)
        return true;

    auto* device = dynamic_cast<ControlDevice*> (&object);
    auto* required = device != nullptr ? device->getControllerIdentifierClass() : nullptr;
    auto* own = identifier->getClass();
    // The identifier above must be of the class the device asks for, or derived from it. An object
    // that is not a ControlDevice, or a device that names no identifier class, is refused.
    return required != nullptr && own != nullptr && own->inheritsFrom (required);
}

PALVO_DEFINE_STATIC_CLASS (ControlDeviceSelector)
PALVO_DEFINE_STATIC_CLASS (UniverseControlDeviceSelector)
PALVO_DEFINE_STATIC_CLASS (MidiControlDeviceSelector)

DeviceSelectorClass::DeviceSelectorClass() : CppClassOf ({ "RemoteDeviceIdentifier", false, {}, {} }) {}
// This class and the three after it register directly under "DeviceSelector" and add no variables,
// so their reflected variables are the inherited ones: factory, machine and deviceName.
ClockDeviceSelectorClass::ClockDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}
ControlDeviceSelectorClass::ControlDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}
UniverseControlDeviceSelectorClass::UniverseControlDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}
MidiControlDeviceSelectorClass::MidiControlDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}

} // namespace palvo
