/*
 * Creates windows through a Linux graphics device on a live X server and compares three views of
 * the result: the window object, the state read back from the server and the text of the report.
 * The fixture registers a small class library, checks for the server and holds the device; each
 * test makes its windows as locals, so they go before the device. Two tests start themselves again
 * in a child process, because the X connection and the memory level belong to a whole process. The
 * cursor rule and the frame buffer description are plain functions, tested with numbers alone.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/OpenGL/Tests/X11WindowTestSupport.h"
#include "Graphics/OpenGL/native/GlxNativeGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Pedid/Tests/PedidFakeBackend.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/Library.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <thread>

#include <unistd.h>

namespace graphics
{
namespace
{

/** An owner with a "shouldRestart" trigger, as the engine's rendering service has. */
class RestartingWindowOwner : public zek::Object
{
public:
    RestartingWindowOwner()     { shouldRestart.setParent (this); }
    zek::Trigger shouldRestart;
};

// Declares the trigger as a reflected variable, so that code which knows the owner only as a
// zek::Object can find it by its name.
class RestartingWindowOwnerClass : public zek::CppClassOf<RestartingWindowOwner, RestartingWindowOwnerClass>
{
public:
    RestartingWindowOwnerClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RestartingWindowOwner, shouldRestart, "Trigger", false) } }) {}
};

class WindowTestLibrary : public zek::Library
{
public:
    WindowTestLibrary()                             { addClass<RestartingWindowOwnerClass> ("RestartingWindowOwner"); }
    // The fixture's destructor removes the library by this name, so the two strings have to stay
    // equal.
    juce::String getLibraryName() const override    { return "X11WindowTests"; }
};

// Returns the value of the first property with that name. A missing one gives a marker text
// instead of a null, so a failed comparison prints something readable.
juce::String findProperty (const zek::MemoryBlockDescription& description, const juce::String& name)
{
    for (int i = 0; i < description.properties.getNumElements(); ++i)
        if (auto* property = description.properties.getTypedElement (i); property->name.getValue() == name)
            return property->value.getValue();

    return "<none>";
}

class X11GraphicsWindowTest : public typetest::GraphicsTypeTest
{
protected:
    X11GraphicsWindowTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WindowTestLibrary>());
    }

    // Asks for the top-level library without creating it, so that tearing down does not bring it
    // back once it is gone. This body runs before the members are destroyed, so the library is
    // removed while the device still exists.
    ~X11GraphicsWindowTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary ("X11WindowTests");
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so without a server each test
        // fails with this one message. The device, being a member, has already been constructed by
        // then.
        ASSERT_TRUE (test::keepX11ServerUp()) << "no X server (DISPLAY="
                                                   << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) << ")";
    }

    // Has to stay ahead of the device, whose initialiser reads the pool size from it.
    GraphicsContextConfiguration contextConfiguration;
    // Declared before the windows: every window goes before its device.
    LinuxGraphicsDevice device { contextConfiguration.customOffscreenContextPoolSize, false, {} };
    zek::ToStringExecutionContext report;
};

//==============================================================================
TEST_F (X11GraphicsWindowTest, DefaultsMakeOneOverrideRedirectWindowOfClassOpenGLAsTheMainWindow)
{
    auto window = device.createWindow();
    EXPECT_EQ (window->getClass(), GraphicsWindowClass::getInstance());
    // The name and the bounds are set before creation here; the server's answers further down show
    // that the new window starts out with them.
    window->configuration.name.setValue ("Output 1");
    window->configuration.bounds.position.x.setValue (40);
    window->configuration.bounds.position.y.setValue (30);
    window->configuration.bounds.size.width.setValue (320);
    window->configuration.bounds.size.height.setValue (200);

    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    EXPECT_TRUE (report.getText().isEmpty()) << report.getText();
    // Xvfb has no configuration that swaps by exchange: the second choice finds nothing to change.
    EXPECT_EQ (window->getNumWindowsMade(), 1);
    EXPECT_EQ (device.getMainWindow(), window.get());
    EXPECT_TRUE (device.getNativeContextManager().usesGlx());

    const auto& format = window->getPixelFormatReport();
    EXPECT_EQ (format.doubleBuffer, 1);
    EXPECT_EQ (format.colourBits, 24);
    EXPECT_EQ (format.depthBits, 32) << "the deepest depth buffer of at least 16 bits";
    EXPECT_EQ (format.samples, 0);

    zek::MemoryBlockDescription memory;
    window->describeMemory (memory);
    EXPECT_EQ (memory.identifier.getValue(), "Output 1");
    // Three channels of 8 bits make up the 24 colour bits above, and the last 0 says that there is
    // no alpha.
    EXPECT_EQ (findProperty (memory, "Color type"), "8_8_8_0");
    EXPECT_EQ (findProperty (memory, "Width"), "320");
    // Guards the fixed indices 0 and 2 below. The blocks follow the order front, back, depth, so
    // index 2 is the depth buffer only while the window is double buffered and not stereo.
    ASSERT_GE (memory.subBlocks.getNumElements(), 3);
    EXPECT_EQ (memory.subBlocks.getTypedElement (0)->identifier.getValue(), "Front Buffer");
    EXPECT_EQ (memory.subBlocks.getTypedElement (2)->identifier.getValue(), "Depth Buffer");
    // With 32 depth bits this is 320 * 200 * 4 = 256000 bytes. The cast comes first, so the whole
    // product is computed in 64 bits.
    EXPECT_EQ (memory.subBlocks.getTypedElement (2)->sizeInBytes.getValue(), (juce::uint64) 320 * 200 * (format.depthBits / 8));

    // Kept in a local because the server is asked about this id again after the window has been
    // destroyed.
    const auto xWindow = window->getXWindow();
    const auto state = test::readX11WindowState (xWindow);
    EXPECT_TRUE (state.exists);
    EXPECT_TRUE (state.overrideRedirect);
    EXPECT_EQ (state.className, "OpenGL");
    EXPECT_EQ (state.title, "Output 1");
    EXPECT_FALSE (state.mapped) << "enableOutput is off";
    EXPECT_EQ (state.x, 40);
    EXPECT_EQ (state.y, 30);
    EXPECT_EQ (state.width, 320);
    EXPECT_EQ (state.height, 200);

    // The window's context shares its objects with the device's pool and root.
    {
        auto& manager = device.getNativeContextManager();
        // The context is current only inside this block, so the scope has ended before
        // destroyIfCreated takes the context away.
        const NativeGraphicsContextScope scope (manager, window->getNativeContext());
        ASSERT_TRUE (scope.hasSucceeded());
        EXPECT_EQ (window->getNativeContext()->getSharedHandle(), manager.lockSharedContext());
        // Every lockSharedContext needs its unlock; the handle locked in the line above is given
        // back here through the window's own view of it.
        manager.unlockSharedContext (window->getNativeContext()->getSharedHandle());
    }

    window->destroyIfCreated (&report);
    EXPECT_EQ (device.getMainWindow(), nullptr);
    EXPECT_EQ (window->getNativeContext(), nullptr);
    EXPECT_FALSE (test::readX11WindowState (xWindow).exists);
    // The device's contexts stay on the layer's connection, which outlives the window, and work on.
    auto& manager = device.getNativeContextManager();
    EXPECT_TRUE (manager.usesGlx());
    auto* offscreen = manager.createOffscreenContext();
    ASSERT_NE (offscreen, nullptr);
    {
        // The inner block ends the scope before the context is released, so it is not handed back
        // while current.
        const NativeGraphicsContextScope scope (manager, offscreen);
        EXPECT_TRUE (scope.hasSucceeded());
    }
    manager.releaseOffscreenContext (offscreen);
}

TEST_F (X11GraphicsWindowTest, ASecondChoiceThatDiffersRecreatesTheWindowOnceOnIt)
{
    auto window = device.createWindow();
    auto& parameters = window->configuration.graphicsDeviceParameters;
    // These two settings make the second choice differ from the first: a window is made, given up,
    // and made again with 4 samples. That is why the count below is 2, where the defaults gave 1.
    parameters.swapExchange.setValue (false);
    parameters.multiSampling.setValue (4);
    window->configuration.bounds.size.width.setValue (64);
    window->configuration.bounds.size.height.setValue (64);

    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    EXPECT_EQ (window->getNumWindowsMade(), 2);
    EXPECT_EQ (window->getPixelFormatReport().samples, 4);

    // The main window's contexts were made again on the new configuration: its context still
    // shares with them.
    auto& manager = device.getNativeContextManager();
    ASSERT_TRUE (manager.usesGlx());
    // Declared after the window and therefore ended before it, since locals go in reverse order.
    const NativeGraphicsContextScope scope (manager, window->getNativeContext());
    ASSERT_TRUE (scope.hasSucceeded());
    auto root = manager.lockSharedContext();
    EXPECT_EQ (window->getNativeContext()->getSharedHandle(), root);
    manager.unlockSharedContext (root);
}

TEST_F (X11GraphicsWindowTest, ANamedCardWithAnActiveOutputMakesTheWindowOneByOneOnThatOutputThenAtItsBounds)
{
    // The maker below captures the log and the environment by reference, so both have to be
    // declared before scopedMakers and outlive it.
    std::vector<std::string> log;
    pedid::fake::OutputState unplugged, plugged;
    plugged.plugged = true;
    plugged.position = { 200, 150 };
    plugged.resolution = { 800, 600 };
    // The unplugged output stands first in the list. Landing at 200, 150 therefore proves that the
    // first active output was picked and not simply the first one.
    const pedid::fake::EnvironmentDescription environment { "fake", true, {}, { { "Fake Card", "0", 0, { unplugged, plugged } } } };
    pedid::GraphicsEnvironmentMakers makers;
    makers.platform = { "fake", [&] { return std::make_unique<pedid::fake::Environment> (environment, log); } };
    const pedid::ScopedGraphicsEnvironmentMakers scopedMakers (makers);

    struct Case { const char* card; int x, y, width, height; };

    for (const auto& c : { Case { "Fake Card", 200, 150, 1, 1 },    // on the card's first active output
                           Case { "Other Card", 30, 20, 300, 100 },  // an unknown card: no fallback, the bounds
                           Case { "", 30, 20, 300, 100 } })          // no card chosen
    {
        // Has to exist before the window does, or it would miss the creation and the geometry the
        // window was made with.
        test::X11WindowCreationWatcher watcher;
        auto window = device.createWindow();
        window->configuration.graphicsCard.setValue (c.card);
        window->configuration.bounds.position.x.setValue (30);
        window->configuration.bounds.position.y.setValue (20);
        window->configuration.bounds.size.width.setValue (300);
        window->configuration.bounds.size.height.setValue (100);
        window->ensureCreated (&report);
        ASSERT_TRUE (window->isCreated()) << report.getText();

        const auto made = watcher.takeMadeWindows();
        // Guards made[0], and also shows that the window was made once and not made again to move
        // it.
        ASSERT_EQ (made.size(), 1u) << c.card;
        EXPECT_EQ (made[0].window, window->getXWindow());
        EXPECT_EQ (std::make_tuple (made[0].x, made[0].y, made[0].width, made[0].height),
                   std::make_tuple (c.x, c.y, c.width, c.height)) << c.card;

        // Wherever the window was made, it ends at its configured bounds. The first case goes from
        // 1 by 1 at 200, 150 to 300 by 100 at 30, 20.
        const auto state = test::readX11WindowState (window->getXWindow());
        EXPECT_EQ (std::make_tuple (state.x, state.y, state.width, state.height), std::make_tuple (30, 20, 300, 100));
    }
}

TEST_F (X11GraphicsWindowTest, AFormatNoConfigurationOffersMakesNoWindow)
{
    auto window = device.createWindow();
    window->configuration.graphicsDeviceParameters.colorDepthBits.setValue (64);
    window->ensureCreated (&report);
    EXPECT_FALSE (window->isCreated());
    EXPECT_EQ (report.getText(), "Error: Cannot find a suitable pixel format\n");
    // The format is looked up before any X window is made, so the count stays at 0 and the device
    // gets no main window.
    EXPECT_EQ (window->getNumWindowsMade(), 0);
    EXPECT_EQ (device.getMainWindow(), nullptr);
    EXPECT_EQ (window->getNativeContext(), nullptr);

    // A later try with a format that exists succeeds.
    window->configuration.graphicsDeviceParameters.colorDepthBits.setValue (8);
    // The same window object is used again: a failed creation must leave nothing behind that
    // blocks the next one.
    window->ensureCreated (&report);
    EXPECT_TRUE (window->isCreated());
    EXPECT_EQ (device.getMainWindow(), window.get());
}

TEST_F (X11GraphicsWindowTest, AParentThatNamesNoWindowFailsTheCreationAndTheProgramGoesOn)
{
    const auto gone = test::makeGoneX11Window();
    // A zero id would turn into a null handle, which means no parent at all, and the creation
    // would then succeed.
    ASSERT_NE (gone, 0u);
    ASSERT_FALSE (test::readX11WindowState (gone).exists);

    auto window = device.createWindow();
    window->configuration.name.setValue ("Orphan");
    // A window id is a number, not an address. It is widened to the size of a pointer first and
    // then carried in the handle as it is.
    window->configuration.parentWindow.setHandle (reinterpret_cast<void*> ((juce::pointer_sized_uint) gone), false);
    window->ensureCreated (&report);

    EXPECT_FALSE (window->isCreated());
    // Xlib's default error handler ends the process on an error such as a bad window id, so
    // getting this far already shows that the error was caught. Two messages are expected, in this
    // order.
    EXPECT_EQ (report.getText(), "Error: Could not create window\nError: Cannot create a Window\n");
    EXPECT_EQ (window->getXWindow(), 0u);
    EXPECT_EQ (window->getNumWindowsMade(), 0);
    EXPECT_EQ (device.getMainWindow(), nullptr);
    EXPECT_EQ (window->getNativeContext(), nullptr);

    // The same window object without the parent is made as usual.
    window->configuration.parentWindow.setHandle (nullptr, false);
    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    EXPECT_TRUE (test::readX11WindowState (window->getXWindow()).exists);
}

TEST_F (X11GraphicsWindowTest, CreationAndDestructionRunInSectionsOfTheirOwn)
{
    const test::ReportCollector collector (report);
    auto window = device.createWindow();
    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    // Compares the whole list, so an additional or nested section would fail the test too.
    EXPECT_EQ (collector.sections, juce::StringArray ("Create X11 OpenGL Window"));

    window->destroyIfCreated (&report);
    EXPECT_EQ (collector.sections, juce::StringArray ({ "Create X11 OpenGL Window", "Destroy X11 OpenGL Window" }));
}

// Derives straight from the base fixture, because the SetUp of X11GraphicsWindowTest insists on
// the server that this test has to do without.
class X11GraphicsWindowWithoutServerTest : public typetest::GraphicsTypeTest {};

TEST_F (X11GraphicsWindowWithoutServerTest, NoXServerFailsTheCreationWithItsMessage)
{
    // The parent process only starts the child and returns. The child runs this same test again,
    // skips the branch and reaches the checks below.
    if (! test::isChildProcessOfTest())
    {
        // The layer keeps its connection once open: a process of its own, pointed at no server.
        juce::StringPairArray environment;
        environment.set ("DISPLAY", ":65531");
        juce::String output;
        // The name has to match the fixture and the test exactly, as it selects what the child
        // runs; renaming either means changing this text too.
        EXPECT_TRUE (test::runTestInChildProcess ("X11GraphicsWindowWithoutServerTest.NoXServerFailsTheCreationWithItsMessage",
                                                  environment, output)) << output;
        return;
    }

    GraphicsContextConfiguration contextConfiguration;
    LinuxGraphicsDevice device (contextConfiguration.customOffscreenContextPoolSize, false, {});
    zek::ToStringExecutionContext report;
    const test::ReportCollector collector (report);
    auto window = device.createWindow();
    window->ensureCreated (&report);

    EXPECT_FALSE (window->isCreated());
    EXPECT_EQ (report.getText(), "Error: Cannot open the X display\n");
    // The section is opened even when the display cannot be reached, so the error is reported
    // inside it.
    EXPECT_EQ (collector.sections, juce::StringArray ("Create X11 OpenGL Window"));
    EXPECT_EQ (device.getMainWindow(), nullptr);
}

TEST_F (X11GraphicsWindowTest, HalfAndQuarterSynchronisationAreReportedAsWarnings)
{
    struct Case { int interval; const char* expected; };

    for (const auto& c : { Case { VerticalSynchronizationInterval::half, "Warning: Half vertical synchronization interval is on\n" },
                           Case { VerticalSynchronizationInterval::quarter, "Warning: Quarter vertical synchronization interval is on\n" },
                           Case { VerticalSynchronizationInterval::active, "" } })
    {
        auto window = device.createWindow();
        window->configuration.verticalSynchronization.setValue (c.interval);
        // Each case has a report of its own, so the text compared holds the warnings of this one
        // creation.
        zek::ToStringExecutionContext warnings;
        window->ensureCreated (&warnings);
        EXPECT_TRUE (window->isCreated());
        EXPECT_EQ (warnings.getText(), c.expected);

        // Rendering sets the interval and calls the callback whatever it is.
        test::InertGraphicsContext graphicsContext;
        window->render (graphicsContext);
    }
}

TEST_F (X11GraphicsWindowTest, TheWindowFollowsItsNameBoundsAndEnableOutput)
{
    auto window = device.createWindow();
    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    const auto xWindow = window->getXWindow();
    auto& configuration = window->configuration;

    // The window already exists. Each setValue has to reach the X window by itself, as neither
    // ensureCreated nor render is called before the state is read.
    configuration.name.setValue ("Renamed");
    configuration.bounds.position.x.setValue (12);
    configuration.bounds.size.width.setValue (150);
    configuration.enableOutput.setValue (true);
    auto state = test::readX11WindowState (xWindow);
    EXPECT_EQ (state.title, "Renamed");
    EXPECT_EQ (state.x, 12);
    EXPECT_EQ (state.width, 150);
    EXPECT_TRUE (state.mapped);

    configuration.enableOutput.setValue (false);
    EXPECT_FALSE (test::readX11WindowState (xWindow).mapped);
}

TEST_F (X11GraphicsWindowTest, RenderEjectsTheCursorFromTheShownMainWindowOnly)
{
    auto window = device.createWindow();
    auto& configuration = window->configuration;
    // The window covers x from 100 to 1100 and y from 100 to 700, which puts its mid height at
    // 400.
    configuration.bounds.position.x.setValue (100);
    configuration.bounds.position.y.setValue (100);
    configuration.bounds.size.width.setValue (1000);
    configuration.bounds.size.height.setValue (600);
    configuration.enableOutput.setValue (true);
    configuration.ejectMouseCursor.setValue (true);
    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    test::InertGraphicsContext graphicsContext;

    // Not asked to eject: the cursor stays.
    configuration.ejectMouseCursor.setValue (false);
    ASSERT_TRUE (test::warpTestPointer (110, 400));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    window->render (graphicsContext);
    EXPECT_EQ (test::queryTestPointer(), std::make_pair (110, 400));

    // 10 pixels right of the left edge, at mid height: out through the left edge, 30 pixels left of it.
    configuration.ejectMouseCursor.setValue (true);
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    window->render (graphicsContext);
    // The cursor was 10 pixels inside the left edge at 100. It is mirrored to 90 and pushed 20
    // further, which gives 70; the height stays the same.
    EXPECT_EQ (test::queryTestPointer(), std::make_pair (70, 400));

    // A second window is not the main one: its area keeps the cursor.
    auto second = device.createWindow();
    second->configuration.bounds.position.x.setValue (1300);
    second->configuration.bounds.size.width.setValue (200);
    second->configuration.bounds.size.height.setValue (200);
    second->configuration.enableOutput.setValue (true);
    second->configuration.ejectMouseCursor.setValue (true);
    second->ensureCreated (&report);
    ASSERT_TRUE (second->isCreated()) << report.getText();
    ASSERT_TRUE (test::warpTestPointer (1350, 50));
    // Calls the check directly, without rendering. The first window is still alive and remains the
    // main one, so this window must leave the cursor alone even though it is shown and asked to
    // eject.
    second->checkMouseCursor();
    EXPECT_EQ (test::queryTestPointer(), std::make_pair (1350, 50));
}

/** The bytes of the process's resident memory. */
juce::uint64 residentBytes()
{
    // The second field of statm counts resident pages, so 2500 pages of 4096 bytes give 10240000
    // bytes.
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", {});
    return (juce::uint64) fields[1].getLargeIntValue() * (juce::uint64) sysconf (_SC_PAGESIZE);
}

TEST_F (X11GraphicsWindowTest, WindowsMadeAndDestroyedInTurnShareOneConnectionAndKeepTheMemoryLevel)
{
    if (! test::isChildProcessOfTest())
    {
        // A process of its own, whose memory is this test's; freed blocks are reused at once (the
        // address sanitizer otherwise keeps them aside, and the memory grows by what was freed).
        juce::StringPairArray environment;
        // Appended to the options already set, so the child keeps whatever the caller asked of the
        // sanitizer.
        environment.set ("ASAN_OPTIONS", juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {}) + ":quarantine_size_mb=0");
        juce::String output;
        EXPECT_TRUE (test::runTestInChildProcess ("X11GraphicsWindowTest.WindowsMadeAndDestroyedInTurnShareOneConnectionAndKeepTheMemoryLevel",
                                                  environment, output)) << output;
        return;
    }

    NativeHandle connection = nullptr;
    juce::uint64 afterFirst = 0;

    for (int i = 0; i < 200; ++i)
    {
        auto window = device.createWindow();
        window->ensureCreated (&report);
        ASSERT_TRUE (window->isCreated()) << i << report.getText();

        // The first window sets the connection that all 200 are compared with.
        if (i == 0)
            connection = window->getXDisplay();

        EXPECT_EQ (window->getXDisplay(), connection) << i;
        // Destroyed explicitly, so that the reading below is taken with no window alive.
        window.reset();

        // Read after the first window has come and gone, so what is loaded or cached once does not
        // count as growth.
        if (i == 0)
            afterFirst = residentBytes();
    }

    // Signed, because the memory may also shrink; an unsigned difference would then wrap to a huge
    // number.
    const auto growth = (juce::int64) residentBytes() - (juce::int64) afterFirst;
    // 2 MiB spread over the 199 later windows allows about 10 KB each, so a larger leak per window
    // shows.
    EXPECT_LT (growth, 2 * 1024 * 1024) << "grown by " << growth << " bytes";
}

TEST (X11GraphicsWindowCursor, TheCursorLeavesThroughTheEdgeTheRuleChooses)
{
    struct Case { int left, top, right, bottom, x, y, expectedX, expectedY; };

    // The horizontal way out is taken when it lands closer to the left edge than the vertical one
    // lands to the top edge: a wide window is left sideways only near its left edge.
    for (const auto& c : { Case { 100, 0, 1100, 600, 110, 300, 70, 300 },      // 20 pixels further out on the left
                           Case { 100, 0, 1100, 600, 1090, 300, 1090, 900 },   // near the right edge: mirrored past the bottom
                           Case { 100, 0, 1100, 600, 600, 5, 600, -25 },       // near the top
                           Case { 100, 0, 1100, 600, 600, 590, 600, 610 },     // near the bottom
                           Case { 100, 0, 200, 600, 190, 300, 210, 300 } })    // a narrow window: out through the right edge
    {
        // At 1090, 300 the way out on the right lands at 1110, 1010 from the left edge, while the
        // way down lands at 900, so the cursor goes down. In the narrow window 190 lands at 210,
        // only 110 from the left edge, and sideways wins. Leaving by the left or top edge adds 20
        // pixels to the mirrored position, as in 5 to -25; right and bottom only mirror, as in 590
        // to 610.
        const auto moved = getEjectedCursorPosition (c.left, c.top, c.right, c.bottom, c.x, c.y);
        EXPECT_EQ (moved, std::make_pair (c.expectedX, c.expectedY)) << c.x << ", " << c.y;
    }
}

TEST_F (X11GraphicsWindowTest, AScreenChangeTriggersTheOwnersRestart)
{
    // Declared before the window and so destroyed after it: the window holds a plain pointer to
    // its parent.
    auto owner = std::make_unique<RestartingWindowOwner>();
    auto window = device.createWindow();
    window->setParent (owner.get());
    window->ensureCreated (&report);
    ASSERT_TRUE (window->isCreated()) << report.getText();
    test::InertGraphicsContext graphicsContext;

    // A render without a pending event sets the baseline; only the one after the screen change may
    // raise the count.
    window->render (graphicsContext);
    EXPECT_EQ (owner->shouldRestart.getCount(), 0);

    ASSERT_TRUE (test::sendScreenChangeTo (window->getXWindow()));
    window->render (graphicsContext);
    EXPECT_EQ (owner->shouldRestart.getCount(), 1);

    window->destroyIfCreated (&report);
    // Unlinks the window from its owner before either of them goes.
    window->setParent (nullptr);
}

//==============================================================================
TEST (X11GraphicsWindowMemory, EachFrameBufferOfTheReportedFormatIsOneBlock)
{
    struct Case
    {
        WindowPixelFormatReport format;
        std::vector<std::pair<juce::String, juce::uint64>> blocks;
    };

    // 2073600 pixels, so a buffer of 3 bytes per pixel takes 6220800 bytes.
    const juce::uint64 pixels = 1920 * 1080;
    WindowPixelFormatReport plain;
    // The four channels add up to 32 bits, but the colour buffers are expected at 3 bytes per
    // pixel: their size follows colourBits, which is 24, and not the sum with alpha.
    plain.doubleBuffer = 1; plain.colourBits = 24; plain.redBits = plain.greenBits = plain.blueBits = plain.alphaBits = 8;
    plain.depthBits = 24; plain.stencilBits = 8;

    // Stereo splits front and back into left and right. With 4 samples the multisample and the
    // depth buffer hold 4 * 3 bytes per pixel, the auxiliary buffers stay at 3, and zero stencil
    // bits mean no stencil block.
    auto stereoAux = plain;
    stereoAux.stereo = 1; stereoAux.stencilBits = 0; stereoAux.samples = 4; stereoAux.auxBuffers = 2;

    // Without double buffering, depth and stencil only the front buffer is left: a part of zero
    // bits gets no block, not an empty one.
    auto single = plain;
    single.doubleBuffer = 0; single.depthBits = 0; single.stencilBits = 0;

    const Case cases[] = {
        { plain, { { "Front Buffer", pixels * 3 }, { "Back Buffer", pixels * 3 }, { "Depth Buffer", pixels * 3 },
                   { "Stencil Buffer", pixels } } },
        { stereoAux, { { "Front Left Buffer", pixels * 3 }, { "Front Right Buffer", pixels * 3 }, { "Back Left Buffer", pixels * 3 },
                       { "Back Right Buffer", pixels * 3 }, { "Multisample Buffer", pixels * 4 * 3 },
                       { "Depth Buffer", pixels * 4 * 3 }, { "Aux. Buffer 1", pixels * 3 }, { "Aux. Buffer 2", pixels * 3 } } },
        { single, { { "Front Buffer", pixels * 3 } } },
    };

    for (const auto& c : cases)
    {
        zek::MemoryBlockDescription description;
        describeWindowFrameBuffers (description, "Main", 1920, 1080, c.format);
        EXPECT_EQ (description.identifier.getValue(), "Main");
        EXPECT_EQ (findProperty (description, "Color type"), "8_8_8_8");
        EXPECT_EQ (findProperty (description, "Multi sampling"), juce::String (c.format.samples));
        // Catches surplus blocks and guards the indices of the loop, which also checks the order.
        ASSERT_EQ (description.subBlocks.getNumElements(), (int) c.blocks.size());
        juce::uint64 total = 0;

        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            auto& block = *description.subBlocks.getTypedElement ((int) i);
            EXPECT_EQ (block.identifier.getValue(), c.blocks[i].first);
            EXPECT_EQ (block.sizeInBytes.getValue(), c.blocks[i].second) << c.blocks[i].first;
            // Summed from the expected sizes, so the total is checked independently of the blocks
            // described. For the plain format it is 3 + 3 + 3 + 1 = 10 bytes per pixel, 20736000
            // in all.
            total += c.blocks[i].second;
        }

        EXPECT_EQ (description.sizeInBytes.getValue(), total);
    }
}

} // namespace
} // namespace graphics
