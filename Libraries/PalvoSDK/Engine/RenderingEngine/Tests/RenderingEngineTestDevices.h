#pragma once

// Devices, factories and windows for the tests of what the rendering engine outputs to: video
// outputs that have a rectangle (registered under the names the engine looks for), a video input
// and a control device that count their updates, and a factory that counts what the engine asks.

#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "Zek/Standard/PixelRectangle.h"

#include <cmath>
#include <vector>

namespace palvo::enginetest
{

/** Counts a device's per-frame updates. */
struct UpdateCounter
{
    int updates = 0;
};

/** A video output at a place on the desktop: `position` (x, y) and the output's own `resolution`
    (width, height); it takes the frame's `metadata` and records each frame sent to it: the content
    the engine gave (null for none), the content size that the fit was made for, and the renderer's
    gamma. */
class TestRectangleOutput : public VideoOutputDevice,
                            public UpdateCounter
{
public:
    TestRectangleOutput()
    {
        position.setParent (this);
        metadata.setParent (this);
    }

    zek::PixelPoint position;
    VideoFrameMetadata metadata;

    struct Sent
    {
        zek::Object* texture;
        int width, height;
        double gamma;
    };

    std::vector<Sent> sent;

    /** When set, the count it points at is noted in flushesSeen at each output. */
    const int* flushesAtOutput = nullptr;
    int flushesSeen = -1;

    void sendFrame (GraphicsRenderer& renderer, Texture&) override
    {
        // The content is what the fit texture reads (the transparent texture stands for none); the
        // content's size is the output's divided by the fit's scale.
        auto* content = getFitTexture().inputTexture.get();
        const auto& unplaced = getFitTransform().matrix.getMatrix();
        const auto width = (int) std::lround (resolution.width.getValue() / (double) unplaced[0][0]);
        const auto height = (int) std::lround (resolution.height.getValue() / (double) unplaced[1][1]);
        sent.push_back ({ content == &getTransparentTexture() ? nullptr : content, width, height, renderer.getRenderingGamma().getValue() });

        if (flushesAtOutput != nullptr)
            flushesSeen = *flushesAtOutput;
    }

    /** Initialised (as an opened device is) and not muted, unless told otherwise. */
    void setOpenAndMuted (bool isInitialized = true, bool isMuted = false)
    {
        initialized.setValue (isInitialized);
        mute.setValue (isMuted);
    }

    void setRectangle (const VideoOutputRectangle& r)
    {
        position.x.setValue (r.x);
        position.y.setValue (r.y);
        // Stored as they are, past the resolution's own rules (its minimum, its presets): an output
        // of no width must still be one the engine leaves out.
        resolution.width.setValue (r.width, zek::Notify::no);
        resolution.height.setValue (r.height, zek::Notify::no);
    }

    void update (FrameInformation&) override    { ++updates; }
};

class TestVideoInput : public VideoInputDevice, public UpdateCounter
{
public:
    void update (FrameInformation&) override    { ++updates; }
    Texture* getFrameTexture (bool, juce::uint64) override  { return nullptr; }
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
                  ZEK_VARIABLE (TestRectangleOutput, metadata, "VideoFrameMetadata", false) } })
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

    juce::String getDeviceTypeName() const override                { return name; }
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override  { return nullptr; }
    bool enumeratesDevices() const override                 { return lists; }
    bool enumerate (Engine&, juce::OwnedArray<DeviceIdentifier>&, juce::String&) override { ++refreshes; return true; }
    void applyOutputsConfiguration() override                   { ++applied; }

    int refreshes = 0, applied = 0;

private:
    const juce::String name;
    const bool lists;
};

//==============================================================================
/** The test devices registered under their names while it lives. */
struct TestDeviceClasses
{
    ScopedTestClasses classes { "RenderingEngineTestDevices",
                                { zek::registerClass<TestRectangleOutputClass<0>> ("StandardVideoOutputDevice"),
                                  zek::registerClass<TestRectangleOutputClass<1>> ("VantorVideoOutputDevice"),
                                  zek::registerClass<TestRectangleOutputClass<2>> ("OtherVideoOutputDevice"),
                                  zek::registerClass<TestVideoInputClass> ("TestVideoInput"),
                                  zek::registerClass<TestControlClass> ("TestControl") } };
};

inline void writeBounds (zek::PixelRectangle& bounds, const VideoOutputRectangle& r)
{
    bounds.position.x.setValue (r.x);
    bounds.position.y.setValue (r.y);
    bounds.size.width.setValue (r.width);
    bounds.size.height.setValue (r.height);
}

/** A new device of the registered class className, owned by engine's devices. */
template <class DeviceType>
DeviceType& addDevice (Engine& engine, const juce::String& className)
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
inline VideoOutputDeviceConfiguration& bindVideoOutput (Engine& engine, Device& device, bool additional)
{
    auto* output = new VideoOutputDeviceConfiguration();
    output->devicePointer.set (&device, false);
    (additional ? engine.configuration.additionalVideoOutputs : engine.configuration.builtinVideoOutputs).append (output, true);
    return *output;
}

inline graphics::GraphicsWindowConfiguration& addWindowConfiguration (Engine& engine, const VideoOutputRectangle& bounds)
{
    auto* window = new graphics::GraphicsWindowConfiguration();
    writeBounds (window->bounds, bounds);
    engine.configuration.graphicsWindows.append (window, true);
    return *window;
}

inline graphics::GraphicsWindow& addWindow (Engine& engine)
{
    auto* window = new graphics::GraphicsWindow();
    engine.graphicsWindows.append (window, true);
    return *window;
}

inline void setChannels (Device& device, int allocated, int consumed)
{
    device.ioChannel.allocated.setValue (allocated);
    device.ioChannel.consumed.setValue (consumed);
}

inline void expectBounds (const zek::PixelRectangle& bounds, const VideoOutputRectangle& r)
{
    EXPECT_EQ (bounds.toString(), juce::String (r.x) + " " + juce::String (r.y) + " " + juce::String (r.width) + " "
                                      + juce::String (r.height));
}

/** The SDK's object model with the test devices registered. */
class RenderingEngineDevicesTest : public EngineModelTest
{
protected:
    TestDeviceClasses testDevices;
};

} // namespace palvo::enginetest
