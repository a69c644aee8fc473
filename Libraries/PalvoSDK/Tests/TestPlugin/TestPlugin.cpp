// An engine plug-in for the tests: a device factory "Plugin Test Device" and its device, a universe
// device that receives its universes on a loopback UDP port ("LoopbackUniverseDevice"), a video
// output that reads its frames back and keeps them ("PluginTestDownloadedOutput"), a video input
// that plays raw frame files ("FileVideoInputDevice"), the link
// target and the constant modifier that parameters expect from plug-ins, an image file format (PNG,
// and GIF experimentally), a 3D scene format for tiny text scenes, and a record of the hooks the engine calls. Like every plug-in it links
// no library of the project and uses the classes of the program that loads it.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestDownloadedOutput.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestFileVideoInput.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestImageFileFormat.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestLoopbackUniverse.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestPpmSequenceExporter.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestSceneFileFormat.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestSceneImporter.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginProbe.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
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
    juce::String getDeviceTypeName() const override    { return "Plugin Test Device"; }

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

/** Drives the object its `target` points at (a value variable of some element). */
class ParameterLinkTarget : public palvo::LinkTarget
{
public:
    ParameterLinkTarget()                           { target.setParent (this); }

    zek::ObjectWeakPointer target;

    zek::Class* getValueClass() override
    {
        auto* driven = target.get();
        return driven != nullptr ? driven->getClass() : nullptr;
    }

    zek::Object* getCurrentValue() override         { return target.get(); }

    void setValue (zek::Object& value) override
    {
        if (auto* driven = target.get())
            value.copyTo (*driven);
    }

    /** The driven value counts as what the target refers to. */
    void collectReferencedElements (zek::ObjectSelection& selection) const override
    {
        if (auto* driven = const_cast<zek::ObjectWeakPointer&> (target).get(); driven != nullptr && ! selection.contains (driven))
            selection.add (driven, false);
    }

    /** Named after the variable it drives. */
    juce::String getDefaultName() const override
    {
        auto* driven = const_cast<zek::ObjectWeakPointer&> (target).get();
        return driven != nullptr ? palvo::Element::getVariableLabel (*driven) : juce::String ("<Missing target>");
    }
};

class ParameterLinkTargetClass : public zek::CppClassOf<ParameterLinkTarget, ParameterLinkTargetClass>
{
public:
    ParameterLinkTargetClass()
        : CppClassOf ({ "LinkTarget", false, {}, { ZEK_VARIABLE (ParameterLinkTarget, target, "WeakPointer(Object)", false) } }) {}
};

/** Replaces whatever comes in by its constant `value` (when it holds one). */
class SetConstantLinkModifier : public palvo::LinkModifier
{
public:
    SetConstantLinkModifier()                       { value.setParent (this); }

    zek::ObjectOwnedPointer value;

    zek::Class* getOutputClass (zek::Class* inputClass) override
    {
        auto* constant = value.get();
        return constant != nullptr ? constant->getClass() : inputClass;
    }

    bool apply (zek::Object& input, zek::Object*, zek::Object& output) override
    {
        auto* constant = value.get();
        return (constant != nullptr ? *constant : input).convertTo (output);
    }
};

class SetConstantLinkModifierClass : public zek::CppClassOf<SetConstantLinkModifier, SetConstantLinkModifierClass>
{
public:
    SetConstantLinkModifierClass()
        : CppClassOf ({ "LinkModifier", false, {}, { ZEK_VARIABLE (SetConstantLinkModifier, value, "OwnedPointer(Object)", false) } }) {}
};

class PluginTestLibrary : public palvo::PluginLibrary
{
public:
    PluginTestLibrary()
    {
        addClass<PluginTestDeviceClass> ("PluginTestDevice");
        addClass<PluginTestDeviceFactoryClass> ("PluginTestDeviceFactory");
        addClass<ParameterLinkTargetClass> ("ParameterLinkTarget");
        addClass<SetConstantLinkModifierClass> ("SetConstantLinkModifier");
        addClass<LoopbackUniverseDeviceClass> ("LoopbackUniverseDevice");
        addClass<PluginTestDownloadedOutputClass> ("PluginTestDownloadedOutput");
        addClass<FileVideoInputDeviceClass> ("FileVideoInputDevice");
        addClass<PluginTestImageFileFormatClass> ("PluginTestImageFileFormat");
        addClass<PluginTestSceneLightClass> ("PluginTestSceneLight");
        addClass<PluginTestSceneFileFormatClass> ("PluginTestSceneFileFormat");
        addLibrary (std::make_unique<PluginTestSceneImportLibrary>());
        addPluginTestExporterClasses (*this);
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
        probe.unloadingAfterUndeclare = ! isDeclared() && getNumClasses() == 10 + numPluginTestExporterClasses;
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
