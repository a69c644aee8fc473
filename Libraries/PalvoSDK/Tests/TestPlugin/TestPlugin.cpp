// An engine plug-in for the tests: a device factory "Plugin Test Device" and its device, and a record
// of the hooks the engine calls. Like every plug-in it links no library of the project and uses the
// classes of the program that loads it.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginProbe.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#define PALVO_TEST_PLUGIN_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace palvotestplugin
{

PalvoTestPluginProbe probe;

/** The device the factory makes: its own device kind, nothing of its own. */
class PluginTestDevice : public palvo::Device
{
public:
    PluginTestDevice()              { ++probe.devicesCreated; }
    ~PluginTestDevice() override    { ++probe.devicesDeleted; }
};

class PluginTestDeviceClass : public zek::CppClassOf<PluginTestDevice, PluginTestDeviceClass>
{
public:
    PluginTestDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {}
};

/** The factory "Plugin Test Device": one device per identifier, unless the probe says otherwise. */
class PluginTestDeviceFactory : public palvo::DeviceFactory
{
public:
    juce::String getFactoryName() const override    { return "Plugin Test Device"; }

    bool initialize (palvo::Engine&, juce::String& message) override
    {
        if (! probe.failInitialize)
            return true;

        message = "Plugin Test Device is switched off";
        return false;
    }

    palvo::Device* createDevice (const palvo::DeviceIdentifier& identifier, graphics::GraphicsContext*) override
    {
        if (probe.refuseDevices)
            return nullptr;

        auto device = std::make_unique<PluginTestDevice>();
        device->identifier.set (dynamic_cast<palvo::DeviceIdentifier*> (identifier.clone (nullptr)), false);
        return device.release();
    }
};

class PluginTestDeviceFactoryClass : public zek::CppClassOf<PluginTestDeviceFactory, PluginTestDeviceFactoryClass>
{
public:
    PluginTestDeviceFactoryClass()
        : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "PluginTestDevice" }, { "producesNullDevice", "false" } }, {} })
    {
    }
};

class PluginTestLibrary : public palvo::PluginLibrary
{
public:
    PluginTestLibrary()
    {
        addClass<PluginTestDeviceClass> ("PluginTestDevice");
        addClass<PluginTestDeviceFactoryClass> ("PluginTestDeviceFactory");
    }

    juce::String getLibraryName() const override
    {
        return probe.longLibraryName ? juce::String::repeatedString ("PluginTest", 30) : juce::String ("PluginTest");
    }

    void pluginLoaded() override
    {
        ++probe.pluginLoaded;
        probe.loadedBeforeAdded = getParent() == nullptr;
    }

    void pluginUnloading() override
    {
        ++probe.pluginUnloading;
        probe.unloadingAfterUndeclare = ! isDeclared() && getNumClasses() == 2;
    }

    void graphicsContextCreated (graphics::GraphicsContext& context) override
    {
        ++probe.graphicsContextCreated;
        probe.lastContext = &context;
    }

    void graphicsContextDestroying (graphics::GraphicsContext& context) override
    {
        ++probe.graphicsContextDestroying;
        probe.lastContext = &context;
    }

    void reportMemory (zek::MemoryBlockDescription& plugins) override
    {
        ++probe.memoryReports;
        plugins.addChild (std::make_unique<zek::MemoryBlockDescription> ("Plugin Test Device", 4096));
    }
};

} // namespace palvotestplugin

PALVO_TEST_PLUGIN_EXPORT zek::Object* createPluginLibrary()
{
    return new palvotestplugin::PluginTestLibrary();
}

PALVO_TEST_PLUGIN_EXPORT PalvoTestPluginProbe* palvoTestPluginProbe()
{
    return &palvotestplugin::probe;
}
