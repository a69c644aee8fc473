/*
 * Ties a stored device configuration to the live device it describes and keeps the two in step.
 * The identifier selects a device in the engine's list; the resulting weak pointer, when it
 * changes, moves the observation to the new device. From then on a change of a device setting
 * flows back into a State snapshot, and loading writes that snapshot into a device. A change of
 * the identifier or of the engine's list starts the binding again. The rest lists window names as
 * choices and declares the meta-classes, whose variable names and defaults must agree with the
 * members.
 */
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace palvo
{

DeviceNetworkSharingMode::DeviceNetworkSharingMode (juce::int64 initialValue)
    : Enumeration (DeviceNetworkSharingModeClass::getInstance(), initialValue)
{
}

// A configuration built in code starts at currentSession, while the declared default is "none"
// except for video outputs. The two settings are separate, so changing one does not change the
// other.
DeviceConfiguration::DeviceConfiguration (const juce::String& initialName)
    : zek::NameableObject (initialName),
      networkSharing (DeviceNetworkSharingMode::currentSession)
{
    // The parent link is what lets a change be traced from a member up to its owner. A variable
    // added to this class needs to be in this list too.
    for (auto* variable : std::initializer_list<zek::Object*> { &deviceIdentifier, &devicePointer, &networkSharing, &deviceVariables })
        variable->setParent (this);

    // An edit inside the identifier is an edit of the configuration.
    deviceIdentifier.setFlag (zek::Object::propagateChildrenChanges);
}

DeviceConfiguration::~DeviceConfiguration()
{
    // The device and the engine's list may outlive the configuration: stop hearing of them first.
    destroying = true;
    detachFromAll();
}

Device* DeviceConfiguration::updateDevicePointer()
{
    Device* found = nullptr;

    if (auto* identifier = deviceIdentifier.get())
        if (auto* engine = findEngine (*this))
            found = engine->findDevice (identifier);

    // Setting only on a difference keeps a repeated lookup silent. When the pointer does change,
    // the notification reaches variableChanged, which moves the observation to the new device. A
    // lookup that finds nothing also lands here and unbinds the former device.
    if (devicePointer.get() != found)
        devicePointer.set (found, true);

    return devicePointer.get();
}

Device* DeviceConfiguration::getDevicePointer()
{
    if (auto* device = devicePointer.get())
        return device;

    return updateDevicePointer();
}

namespace
{
    // Inherited variables are numbered first, so this count is also the index of the first
    // variable a device class adds. With 5 base variables, a device that has 7 owns indexes 5 and
    // 6.
    int numBaseDeviceVariables()
    {
        auto* base = Device::getStaticClass();
        return base != nullptr ? base->getNumVariables() : 0;
    }

    /** The device's variable through which a change of changedObject reached it, or null. */
    zek::Object* findDirectVariable (zek::Object& device, zek::Object& changedObject)
    {
        // Climbs from the changed object until its parent is the device, so a change nested deep
        // inside a setting yields the setting itself. A change reported on the device as a whole
        // yields null.
        for (auto* object = &changedObject; object != nullptr && object != &device; object = object->getParent())
            if (object->getParent() == &device)
                return object;

        return nullptr;
    }

    /** Whether the variable is a setting that configurations keep: declared, not read-only, and
        either `mute` or one declared beyond the Device base. */
    bool isDeviceSetting (Device& device, const zek::Object& variable)
    {
        const auto index = device.indexOfVariable (variable);

        // A negative index means that the object is not a declared variable of the device.
        if (index < 0)
            return false;

        auto* declaration = device.getVariableDeclarationAt (index);

        if (declaration == nullptr || declaration->isReadOnly())
            return false;

        return index >= numBaseDeviceVariables() || &variable == &device.mute;
    }
}

void DeviceConfiguration::saveDeviceVariables (Device& device, bool fromDefaults)
{
    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);

    const zek::Object* mute = &device.mute;

    // Only mute is taken from the default instance; the variables added by the device's class are
    // still read from the device. Without a class or a default instance, the device's own mute is
    // written.
    if (fromDefaults)
        if (auto* cls = device.getClass())
            if (auto* defaults = dynamic_cast<Device*> (cls->getDefaultObject()))
                mute = &defaults->mute;

    exporter.writeObjectVariable ("mute", *mute);

    const auto numVariables = device.getNumVariables();

    for (int i = numBaseDeviceVariables(); i < numVariables; ++i)
        device.exportVariable (exporter, i);

    auto snapshot = exporter.getRootState();

    // Entries without a value are dropped. The loop runs backwards because a removal shifts the
    // later entries: removing entry 1 of 3 moves entry 2 into its place, and that one has already
    // been checked.
    for (int i = snapshot->getNumVariables(); --i >= 0;)
        if (const auto& value = snapshot->getVariableValue (i); value == nullptr || value->isVoid())
            snapshot->removeVariable (i);

    // variableChanged does nothing for deviceVariables, so this notification does not start
    // another save.
    zek::StateObject::setState (deviceVariables, snapshot, true);
}

bool DeviceConfiguration::needsDeviceVariablesSnapshot (Device& device) const
{
    return device.getNumVariables() > numBaseDeviceVariables() && deviceVariables.getState() == nullptr;
}

bool DeviceConfiguration::loadDeviceVariables (Device& device)
{
    if (device.getNumVariables() <= numBaseDeviceVariables())
        return true;

    // Writing to the bound device can come back through objectChanged and store a new snapshot in
    // deviceVariables. The loop below keeps reading the one fetched here.
    const auto snapshot = deviceVariables.getState();

    if (snapshot == nullptr)
        return false;

    zek::ObjectImporter importer (zek::getCurrentExecutionContext(), snapshot, false);

    // A void snapshot is accepted as it is; any other must hold named variables.
    if (! snapshot->isVoid() && ! importer.checkType (zek::State::Type::variables))
        return false;

    bool allLoaded = true;
    const auto numEntries = importer.getNumVariables();

    for (int i = 0; i < numEntries; ++i)
    {
        const auto name = importer.getVariableName (i);
        auto* variable = device.findVariable (name);

        // The snapshot comes from a preferences file: it may set the device's settings, never what
        // the device itself keeps (its identifier, its state).
        if (variable == nullptr || ! isDeviceSetting (device, *variable))
        {
            // A skipped entry leaves allLoaded as it was: the warning is its only effect.
            importer.sendUnknownVariableWarning (getClassName(), name);
            continue;
        }

        const zek::ObjectImporter::VariableScope scope (importer, i);
        // The import stands on the left of && so that it still runs after an earlier entry has
        // failed. One bad entry makes the result false but does not stop the others from loading.
        allLoaded = importer.importObject (*variable) && allLoaded;
    }

    return allLoaded;
}

//==============================================================================
void DeviceConfiguration::observeEngineAndDevice()
{
    // By now devicePointer holds the new device, so the former one can no longer be named here.
    // Detaching from everything is what drops it.
    detachFromAll();

    if (auto* engine = findEngine (*this))
        View::attach (engine->devices);

    if (auto* device = devicePointer.get())
        View::attach (*device);
}

void DeviceConfiguration::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (destroying || hasFlag (zek::Object::dying))
        return;

    if (&variable == &deviceIdentifier)
    {
        // A change inside the held identifier does not count on the owners by itself.
        if (&changedObject != &deviceIdentifier)
            if (auto* owner = getParent())
                owner->changed();

        auto* device = devicePointer.get();

        // An unbound configuration searches at once. A bound one searches only if an identifier is
        // missing or the two differ, so an edit that leaves them equal keeps the device.
        if (device == nullptr)
            updateDevicePointer();
        else if (auto* own = device->identifier.get(); own == nullptr || deviceIdentifier.get() == nullptr
                                                        || ! own->equalsSameClass (*deviceIdentifier.get()))
            updateDevicePointer();
    }
    else if (&variable == &devicePointer)
    {
        observeEngineAndDevice();
    }
}

void DeviceConfiguration::attachVariables()
{
    NameableObject::attachVariables();

    if (auto* engine = findEngine (*this))
        View::attach (engine->devices);

    // When the search binds a device, the notification of devicePointer attaches to it through
    // variableChanged. When it finds none, nothing is notified, and the attachment to the engine's
    // list made above is what allows a later binding.
    if (auto* device = devicePointer.get())
        View::attach (*device);
    else
        updateDevicePointer();
}

void DeviceConfiguration::detachVariablesFromSpace()
{
    if (auto* engine = findEngine (*this))
        View::detach (engine->devices);

    NameableObject::detachVariablesFromSpace();
}

void DeviceConfiguration::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    if (destroying || hasFlag (zek::Object::dying))
        return;

    // Read-only state and base variables other than mute change without touching the snapshot.
    if (auto* device = devicePointer.get(); device != nullptr && &object == device)
        if (auto* variable = findDirectVariable (*device, changedObject); variable != nullptr && isDeviceSetting (*device, *variable))
            saveDeviceVariables (*device, false);

    // The test is on changedObject: the list itself must have changed. A change inside a listed
    // device, reported with another changedObject, does not start a search.
    if (auto* engine = findEngine (*this); engine != nullptr && &changedObject == &engine->devices)
        updateDevicePointer();
}

bool DeviceConfiguration::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &deviceVariables)
        return false;

    return NameableObject::isVariableEditable (variable, declarator);
}

bool DeviceConfiguration::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &networkSharing)
        return NameableObject::isVariableVisible (variable, declarator);

    auto& self = const_cast<DeviceConfiguration&> (*this);
    // Both dependencies are declared before the first return, so the visibility is evaluated
    // against the same set whichever branch answers.
    declarator.declareDependency (self.deviceIdentifier);
    declarator.declareDependency (self.devicePointer);

    if (deviceIdentifier.get() == nullptr)
        return false;

    // With an identifier but no bound device there is no class to ask, and the usual rule decides.
    if (auto* device = self.devicePointer.get())
    {
        auto* deviceClass = device->getClass();
        auto* serverClass = deviceClass != nullptr ? deviceClass->findAssociatedClass ("Server") : nullptr;

        if (serverClass == nullptr || serverClass->isAbstract())
            return false;
    }

    return NameableObject::isVariableVisible (variable, declarator);
}

bool VideoOutputDeviceConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Versions with more settings save them too: what this one does not know is left alone.
    if (findVariable (name) == nullptr)
        return true;

    return DeviceConfiguration::loadVariable (importer, name);
}

//==============================================================================
void GraphicsWindowChoice::getChoices (juce::StringArray& choices) const
{
    choices.clearQuick();
    choices.add (noOutput);

    // Null elements are skipped, so a choice's position does not always follow from the window's
    // index: windows "A", null, "B" give "<No Output>", "A", "B", with "B" at 2 rather than 3.
    if (auto* configuration = getEngineConfiguration (*this))
        for (int i = 0; i < configuration->graphicsWindows.getNumElements(); ++i)
            if (auto* window = configuration->graphicsWindows.getTypedElement (i))
                choices.add (window->name.get());
}

bool GraphicsWindowChoice::isNoOutput() const
{
    // An empty value, as text that was never set, counts the same as the explicit choice.
    return get().isEmpty() || get() == noOutput;
}

PALVO_DEFINE_STATIC_CLASS (GraphicsWindowChoice)
PALVO_DEFINE_STATIC_CLASS (DeviceNetworkSharingMode)
PALVO_DEFINE_STATIC_CLASS (DeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (VideoOutputDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (VideoInputDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (ControlDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (ClockInputConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioInputConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioOutputConfiguration)

GraphicsWindowChoiceClass::GraphicsWindowChoiceClass() : CppClassOf ({ "ConfigurableString", false, {}, {} }) {}

DeviceNetworkSharingModeClass::DeviceNetworkSharingModeClass()
{
    // Values are stored by these names, so renaming an element would leave saved configurations
    // with a name that is no longer known.
    addElement ("none", {}, DeviceNetworkSharingMode::none);
    addElement ("currentSession", {}, DeviceNetworkSharingMode::currentSession);
    addElement ("fullNetwork", {}, DeviceNetworkSharingMode::fullNetwork);
}

// The flag after the base name makes the class abstract; the one after each type makes the
// variable read-only, as for devicePointer. The default is State text, hence the quotes inside the
// string.
DeviceConfigurationClass::DeviceConfigurationClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { ZEK_VARIABLE (DeviceConfiguration, deviceIdentifier, "OwnedPointer(DeviceIdentifier)", false),
                      ZEK_VARIABLE (DeviceConfiguration, devicePointer, "WeakPointer(Device)", true),
                      ZEK_VARIABLE (DeviceConfiguration, networkSharing, "DeviceNetworkSharingMode", false, { { "default", "\"none\"" } }),
                      ZEK_VARIABLE (DeviceConfiguration, deviceVariables, "State", false) } })
{
}

VideoOutputDeviceConfigurationClass::VideoOutputDeviceConfigurationClass()
    : CppClassOf ({ "DeviceConfiguration", false, {}, {} })
{
}

void VideoOutputDeviceConfigurationClass::declareVariables (zek::ExecutionContext& context)
{
    // The inherited variables have to be declared first: until then there is no networkSharing
    // declaration whose default could be replaced.
    CppClassOf::declareVariables (context);

    // The inherited declaration is this class's own copy: other configurations keep "none".
    setVariableAttribute ("networkSharing", "default",
                          zek::State::readFromText (context, "\"currentSession\"",
                                                    "Declaration of VideoOutputDeviceConfiguration::networkSharing::default"));
}

VideoInputDeviceConfigurationClass::VideoInputDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
ControlDeviceConfigurationClass::ControlDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
ClockInputConfigurationClass::ClockInputConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
// Abstract like DeviceConfiguration, and the base that the audio input and output name below. None
// of these classes adds a variable.
AudioDeviceConfigurationClass::AudioDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", true, {}, {} }) {}
AudioInputConfigurationClass::AudioInputConfigurationClass() : CppClassOf ({ "AudioDeviceConfiguration", false, {}, {} }) {}
AudioOutputConfigurationClass::AudioOutputConfigurationClass() : CppClassOf ({ "AudioDeviceConfiguration", false, {}, {} }) {}

} // namespace palvo
