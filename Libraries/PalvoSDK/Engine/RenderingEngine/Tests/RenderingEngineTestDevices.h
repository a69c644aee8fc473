#pragma once

// Devices, factories and windows for the tests of what the rendering engine outputs to: video
// outputs that have a rectangle (registered under the names the engine looks for), a video input
// and a control device that count their updates, and a factory that counts what the engine asks.

#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Standard/PixelRectangle.h"

namespace palvo::enginetest
{

/** Counts a device's per-frame updates. */
struct UpdateCounter
{
    int updates = 0;
};

/** A video output at a place on the desktop: `position` (x, y) and `resolution` (width, height). */
class TestRectangleOutput : public VideoOutputDevice,
                            public UpdateCounter
{
public:
    TestRectangleOutput()
    {
        position.setParent (this);
        resolution.setParent (this);
    }

    zek::PixelPoint position;
    zek::PixelSize resolution;

    void setRectangle (const VideoOutputRectangle& r)
    {
        position.x.setValue (r.x);
        position.y.setValue (r.y);
        resolution.width.setValue (r.width);
        resolution.height.setValue (r.height);
    }

    void update (FrameInformation&) override    { ++updates; }
};

class TestVideoInput : public VideoInputDevice, public UpdateCounter
{
public:
    void update (FrameInformation&) override    { ++updates; }
};

class TestControl : public ControlDevice, public UpdateCounter
{
public:
    void update (FrameInformation&) override    { ++updates; }
};

/** The meta-class of a rectangle output under one of several names. */
template <int variant>
class TestRectangleOutputClass : public zek::CppClassOf<TestRectangleOutput, TestRectangleOutputClass<variant>>
{
public:
    TestRectangleOutputClass()
        : zek::CppClassOf<TestRectangleOutput, TestRectangleOutputClass<variant>> (
              { "VideoOutputDevice", false, {},
                { ZEK_VARIABLE (TestRectangleOutput, position, "PixelPoint", false),
                  ZEK_VARIABLE (TestRectangleOutput, resolution, "PixelSize", false) } })
    {
    }
};

class TestVideoInputClass : public zek::CppClassOf<TestVideoInput, TestVideoInputClass>
{ public: TestVideoInputClass() : CppClassOf ({ "VideoInputDevice", false, {}, {} }) {} };
class TestControlClass : public zek::CppClassOf<TestControl, TestControlClass>
{ public: TestControlClass() : CppClassOf ({ "ControlDevice", false, {}, {} }) {} };

/** A factory of a given name that counts the refreshes of its device list and the outputs
    configurations it applies; it makes no device. */
class TestFactory : public DeviceFactory
{
public:
    explicit TestFactory (const juce::String& factoryName = "Test", bool listsDevices = false)
        : name (factoryName), lists (listsDevices) {}

    juce::String getFactoryName() const override                { return name; }
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override  { return nullptr; }
    bool listsAvailableDevices() const override                 { return lists; }
    void refreshAvailableDevices (Engine&) override             { ++refreshes; }
    void applyOutputsConfiguration() override                   { ++applied; }

    int refreshes = 0, applied = 0;

private:
    const juce::String name;
    const bool lists;
};

//==============================================================================
/** The SDK's object model with the test devices registered. */
class RenderingEngineDevicesTest : public EngineModelTest
{
protected:
    ScopedTestClasses testDevices { "RenderingEngineTestDevices",
                                    { zek::registerClass<TestRectangleOutputClass<0>> ("StandardVideoOutputDevice"),
                                      zek::registerClass<TestRectangleOutputClass<1>> ("VantorVideoOutputDevice"),
                                      zek::registerClass<TestRectangleOutputClass<2>> ("OtherVideoOutputDevice"),
                                      zek::registerClass<TestVideoInputClass> ("TestVideoInput"),
                                      zek::registerClass<TestControlClass> ("TestControl") } };

    /** A new device of the registered class className, owned by engine's devices. */
    template <class DeviceType>
    static DeviceType& addDevice (Engine& engine, const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        auto* device = cls != nullptr ? dynamic_cast<DeviceType*> (cls->createObject()) : nullptr;

        if (device == nullptr)
        {
            ADD_FAILURE() << "no device class " << className;
            device = new DeviceType();
        }

        engine.devices.append (device, true);
        return *device;
    }

    /** A video output configuration bound to device, in the additional or the builtin list. */
    static VideoOutputDeviceConfiguration& bindVideoOutput (Engine& engine, Device& device, bool additional)
    {
        auto* output = new VideoOutputDeviceConfiguration();
        output->devicePointer.set (&device, false);
        (additional ? engine.configuration.additionalVideoOutputs : engine.configuration.builtinVideoOutputs).append (output, true);
        return *output;
    }

    static graphics::GraphicsWindowConfiguration& addWindowConfiguration (Engine& engine, const VideoOutputRectangle& bounds)
    {
        auto* window = new graphics::GraphicsWindowConfiguration();
        writeBounds (window->bounds, bounds);
        engine.configuration.graphicsWindows.append (window, true);
        return *window;
    }

    static graphics::GraphicsWindow& addWindow (Engine& engine)
    {
        auto* window = new graphics::GraphicsWindow();
        engine.graphicsWindows.append (window, true);
        return *window;
    }

    static void setChannels (Device& device, int allocated, int consumed)
    {
        device.ioChannel.allocated.setValue (allocated);
        device.ioChannel.consumed.setValue (consumed);
    }

    static void writeBounds (zek::PixelRectangle& bounds, const VideoOutputRectangle& r)
    {
        bounds.position.x.setValue (r.x);
        bounds.position.y.setValue (r.y);
        bounds.size.width.setValue (r.width);
        bounds.size.height.setValue (r.height);
    }

    static void expectBounds (const zek::PixelRectangle& bounds, const VideoOutputRectangle& r)
    {
        EXPECT_EQ (bounds.toString(), juce::String (r.x) + " " + juce::String (r.y) + " " + juce::String (r.width) + " "
                                          + juce::String (r.height));
    }
};

} // namespace palvo::enginetest
