/*
 * Checks how a rendering service opens, leaves out and closes its windows, against a running X
 * server. The fixture makes an engine the root of the service's engine space and installs a
 * graphics device itself, so the service is never initialised or started. Window tests fill the
 * engine's configuration list or leave it empty, have the service create windows from it, and
 * compare the engine's window list with what the X server reports. Creation and teardown write
 * their errors to one shared report. Recording doubles stand in for a pipe output and a graphics
 * context where the order of calls is what matters.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/Tests/X11WindowTestSupport.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

/** Gives the window tests the native graphics device that initialise would make. */
class RenderingServiceTestAccess
{
public:
    // The pool size is passed on by reference from the engine's configuration, so the engine has
    // to outlive the device made here.
    static void makeGraphicsDevice (RenderingService& service, zek::Option<zek::PositiveInteger>& poolSize)
    {
        service.graphicsDevice = std::make_unique<graphics::LinuxGraphicsDevice> (poolSize, false, juce::String());
    }

    static void dropGraphicsDevice (RenderingService& service)      { service.graphicsDevice.reset(); }

    // Dereferences the device unchecked: call it only between makeGraphicsDevice and
    // dropGraphicsDevice.
    static graphics::NativeGraphicsContextManager& getNativeContextManager (RenderingService& service)
    {
        return service.graphicsDevice->getNativeContextManager();
    }
};

namespace enginetest
{
namespace
{

/** A pipe output that records its creation and destruction. */
class RecordingPipeOutput : public graphics::GraphicsOutput
{
public:
    // Keeps a reference to the caller's array, which must outlive every create or destroy call
    // that reaches this output.
    explicit RecordingPipeOutput (juce::StringArray& target) : calls (target) {}

    std::pair<juce::int32, juce::int32> getSize() const override    { return { 64, 64 }; }
    bool create (zek::ExecutionContext&) override                   { calls.add ("create"); return true; }
    void destroy (zek::ExecutionContext&) override                  { calls.add ("destroy"); }
    void render (graphics::GraphicsContext&) override {}

private:
    juce::StringArray& calls;
};

/** A graphics context that records which native context was current each time it released its
    objects of the current one. */
class ReleaseRecordingContext : public graphics::test::InertGraphicsContext
{
public:
    using InertGraphicsContext::InertGraphicsContext;

    void releaseNativeContextObjects() override
    {
        // Reads the current context at the moment of the call, so the vector shows both the order
        // of the releases and, by its size, how many there were.
        released.push_back (getNativeContextManager()->getThreadCurrentContext());
    }

    std::vector<graphics::NativeGraphicsContext*> released;
};

// Returns a raw pointer that the tests append to a configuration list and never delete. The values
// are set without notification, so building a configuration announces no change.
graphics::GraphicsWindowConfiguration* windowConfiguration (const juce::String& name, int x, int y, int width, int height)
{
    auto* configuration = new graphics::GraphicsWindowConfiguration();
    configuration->name.setValue (name, zek::Notify::no);
    configuration->bounds.position.x.setValue (x, zek::Notify::no);
    configuration->bounds.position.y.setValue (y, zek::Notify::no);
    configuration->bounds.size.width.setValue (width, zek::Notify::no);
    configuration->bounds.size.height.setValue (height, zek::Notify::no);
    return configuration;
}

// Uses the same layout as the bounds' own toString, so both can be compared with one literal: 40,
// 30, 320, 200 gives "40 30 320 200".
juce::String areaText (int x, int y, int width, int height)
{
    return juce::String (x) + " " + juce::String (y) + " " + juce::String (width) + " " + juce::String (height);
}

// Asks the X server rather than the window object, so a match proves the real window has that
// area. A window that is not an X11 one is looked up as id 0, and one the server does not know
// gives "gone", which equals no area text.
juce::String serverArea (graphics::GraphicsWindow& window)
{
    auto* x11 = dynamic_cast<graphics::X11GraphicsWindow*> (&window);
    const auto state = graphics::test::readX11WindowState (x11 != nullptr ? x11->getXWindow() : 0);
    return state.exists ? areaText (state.x, state.y, state.width, state.height) : juce::String ("gone");
}

//==============================================================================
/** A rendering service with an engine and the native device initialise would make, under an X server. */
class PalvoSDKRenderingServiceWindowsTest : public EngineModelTest
{
protected:
    // Runs before SetUp, so the device object is made before the X server has been checked for.
    PalvoSDKRenderingServiceWindowsTest()
    {
        service.engineSpace.setRootObject (engine, true);
        RenderingServiceTestAccess::makeGraphicsDevice (service, engine->configuration.general.graphicsContextConfiguration
                                                                     .customOffscreenContextPoolSize);
    }

    // Also runs after a failed assertion and after tests that already destroyed the outputs or
    // dropped the device, so teardown has to cope with an empty window list and with no device.
    ~PalvoSDKRenderingServiceWindowsTest() override
    {
        // The windows go before their device, the device before the engine that holds its option.
        service.destroyGraphicsOutputs (report);
        RenderingServiceTestAccess::dropGraphicsDevice (service);
        service.engineSpace.clear();
    }

    // A fatal failure here makes the test framework skip the test body, so no test tries to open a
    // window without a server.
    void SetUp() override
    {
        ASSERT_TRUE (graphics::test::keepX11ServerUp())
            << "no X server (DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) << ")";
    }

    bool createWindows()    { return service.createGraphicsWindows (report, engine->configuration.graphicsWindows); }

    // Dereferenced without a check, so the index must name an existing window. Tests in which a
    // window may be left out assert the count first.
    graphics::GraphicsWindow& windowAt (int index)  { return *engine->graphicsWindows.getTypedElement (index); }

    RenderingService service;
    // Handed to the service's engine space in the constructor and not deleted here; the pointer
    // must not be used once that space is cleared.
    RenderingEngine* engine = new RenderingEngine();
    zek::ToStringExecutionContext report;
};

TEST_F (PalvoSDKRenderingServiceWindowsTest, WithoutAConfiguredWindowOneWindowOf1280By720IsAddedAndOpened)
{
    // Counted before creation, so the later comparison shows that adding the default window
    // registers as a change of the list, however many changes it takes.
    const auto configurationChanges = engine->configuration.graphicsWindows.getNumChanges();

    ASSERT_TRUE (createWindows()) << report.getText();

    auto& configurations = engine->configuration.graphicsWindows;
    ASSERT_EQ (configurations.getNumElements(), 1);
    EXPECT_EQ (configurations.getTypedElement (0)->name.getValue(), "Window");
    EXPECT_EQ (configurations.getTypedElement (0)->bounds.toString(), "0 0 1280 720");
    EXPECT_GT (configurations.getNumChanges(), configurationChanges);

    ASSERT_EQ (engine->graphicsWindows.getNumElements(), 1);
    auto& window = windowAt (0);
    EXPECT_TRUE (window.isCreated());
    EXPECT_EQ (window.configuration.name.getValue(), "Window");
    EXPECT_EQ (serverArea (window), "0 0 1280 720");
    ASSERT_NE (window.getNativeContext(), nullptr);
    EXPECT_EQ (service.getMainNativeContext(), window.getNativeContext());

    // Destroying removes the window and the X window with it.
    auto* x11 = dynamic_cast<graphics::X11GraphicsWindow*> (&window);
    ASSERT_NE (x11, nullptr);
    // The id is copied first because destroying the outputs empties the engine's window list,
    // after which neither the window reference nor the x11 pointer may be used.
    const auto xWindow = x11->getXWindow();
    service.destroyGraphicsOutputs (report);
    EXPECT_TRUE (engine->graphicsWindows.isEmpty());
    EXPECT_FALSE (graphics::test::readX11WindowState (xWindow).exists);
    EXPECT_EQ (service.getMainNativeContext(), nullptr);
}

TEST_F (PalvoSDKRenderingServiceWindowsTest, SomeBoardsOpenEveryWindowSmallAndGiveItItsBoundsOnceItsContextIsSetUp)
{
    struct Case { const char* manufacturer; const char* product; bool small; };
    // Maker and product must both match. The last two rows each break one half of a matching pair:
    // a listed maker with another product, then a listed product under another maker.
    const Case cases[] = {
        { "Micro-Star International Co., Ltd.", "MS-7C02", true },
        { "Alienware", "02XRCM", true },
        { "Alienware", "0H4MK6", false },
        { "ASUSTeK COMPUTER INC.", "02XRCM", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.manufacturer) + " " + c.product);
        engine->systemStats.motherBoardManufacturer.setValue (c.manufacturer, zek::Notify::no);
        engine->systemStats.motherBoardProductName.setValue (c.product, zek::Notify::no);
        // Destroying the outputs leaves the configurations in place, so without this the second
        // case would ask for four windows instead of two.
        engine->configuration.graphicsWindows.clear (false);
        engine->configuration.graphicsWindows.append (windowConfiguration ("Main", 40, 30, 320, 200), false);
        engine->configuration.graphicsWindows.append (windowConfiguration ("Side", 400, 50, 160, 120), false);

        // Made before the windows and anew for each case, so it holds only this case's windows,
        // with the area each had when it was created.
        graphics::test::X11WindowCreationWatcher watcher;
        ASSERT_TRUE (createWindows()) << report.getText();

        juce::StringArray made;

        for (auto& window : watcher.takeMadeWindows())
            made.add (areaText (window.x, window.y, window.width, window.height));

        // A matching board creates both windows as 16 by 16 at 16, 16; otherwise each is created
        // with its configured bounds straight away.
        EXPECT_EQ (made.joinIntoString (", "), c.small ? "16 16 16 16, 16 16 16 16" : "40 30 320 200, 400 50 160 120");

        ASSERT_EQ (engine->graphicsWindows.getNumElements(), 2);
        // The small starting area must not leak into the configuration, and by the time creation
        // returns the server shows the full bounds in either case.
        EXPECT_EQ (windowAt (0).configuration.bounds.toString(), "40 30 320 200");
        EXPECT_EQ (serverArea (windowAt (0)), "40 30 320 200");
        EXPECT_EQ (serverArea (windowAt (1)), "400 50 160 120");

        service.destroyGraphicsOutputs (report);
    }
}

TEST_F (PalvoSDKRenderingServiceWindowsTest, OnlyTheFirstWindowIsNeededALaterOneThatCannotOpenIsLeftOut)
{
    const auto gone = graphics::test::makeGoneX11Window();
    ASSERT_NE (gone, 0u);
    auto* orphan = windowConfiguration ("Orphan", 0, 0, 64, 64);
    // An X window id is an integer while the handle is a pointer, so the id is widened to pointer
    // size before the cast.
    orphan->parentWindow.setHandle (reinterpret_cast<void*> ((juce::pointer_sized_uint) gone), false);

    engine->configuration.graphicsWindows.append (windowConfiguration ("Main", 0, 0, 128, 96), false);
    engine->configuration.graphicsWindows.append (orphan, false);
    engine->configuration.graphicsWindows.append (windowConfiguration ("Third", 200, 0, 128, 96), false);

    EXPECT_TRUE (createWindows()) << report.getText();
    // The failed window leaves no empty slot: "Third" is configured at index 2 but ends up at
    // index 1 of the engine's list.
    ASSERT_EQ (engine->graphicsWindows.getNumElements(), 2);
    EXPECT_EQ (windowAt (0).configuration.name.getValue(), "Main");
    EXPECT_EQ (windowAt (1).configuration.name.getValue(), "Third");
    EXPECT_TRUE (report.getText().contains ("Error: Could not create window")) << report.getText();

    // The same window first: the whole creation fails, and the windows after it are still tried.
    service.destroyGraphicsOutputs (report);
    // The order becomes Orphan, Main, Third, so the window that cannot open is now the required
    // first one.
    engine->configuration.graphicsWindows.move (1, 0, false);

    EXPECT_FALSE (createWindows());
    // A false result does not mean nothing is open: Main and Third exist and still have to be
    // destroyed, here by the fixture's destructor.
    ASSERT_EQ (engine->graphicsWindows.getNumElements(), 2);
    EXPECT_EQ (windowAt (0).configuration.name.getValue(), "Main");
}

TEST_F (PalvoSDKRenderingServiceWindowsTest, WithoutAnEngineOrADeviceNoWindowIsMade)
{
    // No device (initialise did not make one): the default configuration is still added, nothing opens.
    RenderingServiceTestAccess::dropGraphicsDevice (service);
    EXPECT_FALSE (createWindows());
    EXPECT_EQ (engine->configuration.graphicsWindows.getNumElements(), 1);
    EXPECT_TRUE (engine->graphicsWindows.isEmpty());
    EXPECT_TRUE (report.getText().contains ("Error: ")) << report.getText();

    // This service has neither engine nor device. Unlike the case above, where the list grew to
    // one, the default configuration is not added and the list stays empty.
    RenderingService bare;
    zek::OwnedVector<graphics::GraphicsWindowConfiguration> none;
    EXPECT_FALSE (bare.createGraphicsWindows (report, none));
    EXPECT_TRUE (none.isEmpty());
    EXPECT_EQ (bare.getMainNativeContext(), nullptr);
}

TEST_F (PalvoSDKRenderingServiceWindowsTest, EachWindowsContextIsMadeCurrentLastFirstToReleaseItsObjects)
{
    engine->configuration.graphicsWindows.append (windowConfiguration ("Main", 0, 0, 128, 96), false);
    engine->configuration.graphicsWindows.append (windowConfiguration ("Side", 200, 0, 128, 96), false);
    ASSERT_TRUE (createWindows()) << report.getText();

    auto& manager = RenderingServiceTestAccess::getNativeContextManager (service);
    // Read after the windows are created, since the release must put back whatever was current
    // just before it, not what was current when the test began.
    auto* before = manager.getThreadCurrentContext();
    ReleaseRecordingContext context (&manager);

    service.releaseWindowContexts (context);

    // One release per window and no extra one. Side, created second, comes first and Main last.
    ASSERT_EQ (context.released.size(), 2u);
    EXPECT_EQ (context.released[0], windowAt (1).getNativeContext());
    EXPECT_EQ (context.released[1], windowAt (0).getNativeContext());
    EXPECT_EQ (manager.getThreadCurrentContext(), before);
}

TEST_F (PalvoSDKRenderingServiceWindowsTest, OnlyTheInitialisedPipeOutputsAreDeinitialised)
{
    // The outputs stay in the engine after the test while these arrays end with its body, so no
    // create or destroy call may reach the outputs later than that.
    juce::StringArray first, second;
    auto* created = new RecordingPipeOutput (first);
    auto* idle = new RecordingPipeOutput (second);
    engine->pipeGraphicsOutputs.append (created, false);
    engine->pipeGraphicsOutputs.append (idle, false);
    // Only this output is brought up, so a destroy recorded by the idle one would mean that
    // deinitialising ignores whether an output was created.
    created->ensureCreated (&report);

    service.deinitializePipeOutputs();

    EXPECT_EQ (first.joinIntoString (", "), "create, destroy");
    EXPECT_EQ (second.joinIntoString (", "), "");
    EXPECT_FALSE (created->isCreated());
    EXPECT_EQ (engine->pipeGraphicsOutputs.getNumElements(), 2);    // deinitialised, not removed
}

} // namespace
} // namespace enginetest
} // namespace palvo
