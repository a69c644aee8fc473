/*
 * Holds the settings of one engine and answers questions about them: which device configuration
 * belongs to a device or a name, which video outputs exist, and which variables are shown. The
 * device lookups all go through collectDeviceConfigurations, so its order decides which of several
 * matches is returned. ensureStandardVideoOutput repairs the builtin list and needs the
 * configuration to sit below an engine before it can create an output. A change of the output
 * status is carried on to the graphics windows by variableChanged, in the rendering service only.
 */
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (EngineConfiguration)

EngineConfiguration::EngineConfiguration()
    : Object (EngineConfigurationClass::getInstance())
{
    // Gives every member this configuration as its parent, which searches upwards through the
    // ancestors depend on. A new variable has to be added here as well as to the meta-class.
    for (auto* variable : std::initializer_list<zek::Object*> { &general, &builtinVideoOutputs, &additionalVideoOutputs,
                                                               &graphicsWindows, &videoInputs, &controlDevices,
                                                               &audioInput, &audioOutput, &clockInputs, &network })
        variable->setParent (this);

    // Only the lists need the flag. Without it, a change inside one of their elements would not be
    // passed on as a change of the configuration.
    for (auto* list : std::initializer_list<zek::Object*> { &builtinVideoOutputs, &additionalVideoOutputs, &graphicsWindows,
                                                           &videoInputs, &controlDevices, &clockInputs })
        list->setFlag (zek::Object::propagateChildrenChanges);
}

EngineConfiguration::~EngineConfiguration() = default;

//==============================================================================
std::vector<DeviceConfiguration*> EngineConfiguration::collectDeviceConfigurations() const
{
    // The pointers are borrowed: the lists and this object keep ownership, so the result must not
    // outlive a change that removes an element. Graphics windows are left out, so the device
    // lookups never return one.
    std::vector<DeviceConfiguration*> found;

    const auto addAll = [&found] (const zek::ObjectOwnedVector& list)
    {
        // Null entries fail the cast and are skipped, so callers can use the pointers without a
        // check.
        for (int i = 0; i < list.getNumElements(); ++i)
            if (auto* configuration = dynamic_cast<DeviceConfiguration*> (list.getElement (i)))
                found.push_back (configuration);
    };

    addAll (builtinVideoOutputs);
    addAll (additionalVideoOutputs);
    addAll (videoInputs);
    addAll (controlDevices);
    // The two audio configurations are members rather than list elements, so they are present even
    // when all lists are empty. With one builtin output and two video inputs as the only list
    // elements, they come at indices 3 and 4 of five.
    found.push_back (const_cast<AudioInputConfiguration*> (&audioInput));
    found.push_back (const_cast<AudioOutputConfiguration*> (&audioOutput));
    addAll (clockInputs);
    return found;
}

DeviceConfiguration* EngineConfiguration::findDeviceConfigurationOfDevice (const Device& device, zek::Class* cls) const
{
    // A given class also accepts classes derived from it, and a configuration without a class is
    // then passed over. With null for cls, the device alone decides.
    for (auto* configuration : collectDeviceConfigurations())
        if (configuration->getDevicePointer() == &device
             && (cls == nullptr || (configuration->getClass() != nullptr && configuration->getClass()->inheritsFrom (cls))))
            return configuration;

    return nullptr;
}

DeviceConfiguration* EngineConfiguration::findDeviceConfigurationByName (const juce::String& name, zek::Class* cls) const
{
    // Here the class must be the same one, unlike in the search by device: asking for a base class
    // does not find a configuration of a derived class.
    for (auto* configuration : collectDeviceConfigurations())
        if (configuration->name.get() == name && (cls == nullptr || configuration->getClass() == cls))
            return configuration;

    return nullptr;
}

juce::String EngineConfiguration::getDeviceConfigurationName (const Device& device) const
{
    // An empty result can also come from a configuration whose name is empty, so it does not prove
    // that the device has none.
    if (auto* configuration = findDeviceConfigurationOfDevice (device))
        return configuration->name.get();

    return {};
}

graphics::GraphicsWindowConfiguration* EngineConfiguration::findGraphicsWindowConfiguration (const juce::String& name) const
{
    for (int i = 0; i < graphicsWindows.getNumElements(); ++i)
        if (auto* window = graphicsWindows.getTypedElement (i); window != nullptr && window->name.get() == name)
            return window;

    return nullptr;
}

Device* EngineConfiguration::getAudioInputDevice()
{
    return audioInput.getDevicePointer();
}

Device* EngineConfiguration::getAudioOutputDevice()
{
    return audioOutput.getDevicePointer();
}

//==============================================================================
void EngineConfiguration::collectVideoOutputs (EngineConfiguration& configuration, zek::VariableDependenciesDeclarator& declarator,
                                               std::vector<VideoOutputEntry>& entries)
{
    // Serves as the pattern for the local machine and lives only during this call. Its parent is
    // set before it is copied from.
    RemoteMachineSelector localMachine;
    localMachine.setParent (&configuration);

    const auto addAll = [&] (zek::OwnedVector<VideoOutputDeviceConfiguration>& list)
    {
        // Declared before the loop and regardless of the count, so that an empty list is a
        // dependency too and a first output added later is covered.
        declarator.declareDependency (list);

        for (int i = 0; i < list.getNumElements(); ++i)
        {
            if (auto* output = list.getTypedElement (i))
            {
                // Each entry gets a selector of its own, so changing the machine of one entry
                // leaves the others alone.
                auto machine = std::make_shared<RemoteMachineSelector>();
                localMachine.copyTo (*machine);
                entries.push_back ({ std::move (machine), output->name.get() });
            }
        }
    };

    addAll (configuration.builtinVideoOutputs);
    addAll (configuration.additionalVideoOutputs);
}

void EngineConfiguration::ensureStandardVideoOutput (const juce::String& name)
{
    // Cuts surplus outputs from the end and keeps the first. The check for more than one means
    // that resize never has to lengthen the list.
    if (builtinVideoOutputs.getNumElements() > 1)
        builtinVideoOutputs.resize (1, true);

    const auto isStandard = [] (const VideoOutputDeviceConfiguration* output)
    {
        return output != nullptr && output->deviceIdentifier.get() != nullptr
                && output->deviceIdentifier->factory.get() == standardVideoOutputFactoryName;
    };

    // A remaining output of another factory, or a null entry, is thrown away. From three outputs
    // whose first is a standard one, that first output stays with its old name; if the first is of
    // another kind, the list is empty now and a new output is made below.
    if (builtinVideoOutputs.getNumElements() != 1 || ! isStandard (builtinVideoOutputs.getTypedElement (0)))
        builtinVideoOutputs.clear (true);

    if (builtinVideoOutputs.getNumElements() != 0)
        return;

    // The list is already empty at this point, so each early return from here on leaves it without
    // an output.
    auto* engine = dynamic_cast<Engine*> (findAncestorOfClass (EngineClass::getInstance()));

    if (engine == nullptr)
        return;

    auto* factory = engine->findDeviceFactory (standardVideoOutputFactoryName);

    if (factory == nullptr)
        return;

    auto* output = dynamic_cast<VideoOutputDeviceConfiguration*> (VideoOutputDeviceConfigurationClass::getInstance()->createObject());

    if (output == nullptr)
        return;

    // Name and identifier are filled in before the append, so the list never holds a half-prepared
    // output.
    output->name.setValue (name);
    output->deviceIdentifier.set (factory->createIdentifier (output), true);
    builtinVideoOutputs.append (output, true);
}

//==============================================================================
zek::Object* EngineConfiguration::findVariable (const juce::String& name) const
{
    // The older name leads to the same list as "controlDevices", so no second list has to be kept.
    if (name == "controlInputs")
        return const_cast<zek::OwnedVector<ControlDeviceConfiguration>*> (&controlDevices);

    // The canvas values read the unit they show by default from the configuration by this name.
    if (name == "currentCanvasUnit")
        return const_cast<CanvasUnit*> (&general.currentCanvasUnit);

    return Object::findVariable (name);
}

bool EngineConfiguration::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &builtinVideoOutputs)
    {
        // Declared before the count is read, because the answer changes as soon as the list gains
        // its first output or loses its last.
        declarator.declareDependency (const_cast<zek::OwnedVector<VideoOutputDeviceConfiguration>&> (builtinVideoOutputs));
        return builtinVideoOutputs.getNumElements() != 0;
    }

    return Object::isVariableVisible (variable, declarator);
}

void EngineConfiguration::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    juce::ignoreUnused (variable);

    // The changed object is compared, not the variable, because the output status lies inside the
    // general section and is not a variable of this class itself.
    if (&changedObject != &general.outputStatus || ! isRunningInRenderingService())
        return;

    // Standby counts as on: values 1 and 2 give true, and only 0 gives false.
    const auto on = general.outputStatus.getValue() != EngineOutputStatus::disabled;

    for (int i = 0; i < graphicsWindows.getNumElements(); ++i)
        if (auto* window = graphicsWindows.getTypedElement (i))
            window->enableOutput.setValue (on);
}

//==============================================================================
EngineConfigurationClass::EngineConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (EngineConfiguration, general, "EngineGeneralConfiguration", false),
                      ZEK_VARIABLE (EngineConfiguration, builtinVideoOutputs, "OwnedVector(VideoOutputDeviceConfiguration)", false,
                                    { { "editable", "false" }, { "defaultEditor", "DeviceConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (EngineConfiguration, additionalVideoOutputs, "OwnedVector(VideoOutputDeviceConfiguration)", false,
                                    { { "defaultEditor", "DeviceConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (EngineConfiguration, graphicsWindows, "OwnedVector(GraphicsWindowConfiguration)", false,
                                    { { "editable", "false" }, { "friendlyName", "\"GPU Settings\"" } }),
                      ZEK_VARIABLE (EngineConfiguration, videoInputs, "OwnedVector(VideoInputDeviceConfiguration)", false,
                                    { { "defaultEditor", "DeviceConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (EngineConfiguration, controlDevices, "OwnedVector(ControlDeviceConfiguration)", false,
                                    { { "defaultEditor", "DeviceConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (EngineConfiguration, audioInput, "AudioInputConfiguration", false),
                      ZEK_VARIABLE (EngineConfiguration, audioOutput, "AudioOutputConfiguration", false),
                      ZEK_VARIABLE (EngineConfiguration, clockInputs, "OwnedVector(ClockInputConfiguration)", false,
                                    { { "defaultEditor", "DeviceConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (EngineConfiguration, network, "EngineNetworkConfiguration", false) } })
{
}

} // namespace palvo
