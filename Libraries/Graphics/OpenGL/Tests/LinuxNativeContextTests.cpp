/*
 * Tests the Linux context manager, its devices and its contexts against the EGL and GLX of the
 * machine it runs on. A test usually sets the pool size, makes a LinuxGraphicsDevice from it and
 * asks for the manager, which is created on that first request. Object sharing is probed by making
 * a texture in one context and asking for its name in another. The GLX fixture announces a test
 * window to the device before that request, which puts the manager on GLX instead of EGL. Swap
 * intervals, debug flags and the make-current log are tested towards the end.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Buffer/Tests/GpuSideTestBuffer.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/MakeCurrentErrorLog.h"
#include "Graphics/OpenGL/NativeContextSharing.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/GlxTestWindow.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/OpenGL/native/GlxNativeGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/LinuxOffscreenNativeGraphicsContext.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Zek/Application/Program.h"

#include <atomic>
#include <thread>

namespace graphics
{
namespace
{

/** A texture name made in the root context itself, and whether it is still one in a context. */
GLuint makeTextureInRoot (LinuxNativeGraphicsContextManager& manager)
{
    // The root is held from here to unlockSharedContext, which is reached on failure too; a path
    // that skipped it would leave the root locked for the rest of the test.
    auto root = manager.lockSharedContext();
    GLuint name = 0;
    juce::int64 error = 0;

    if (manager.getPlatform()->makeCurrent (root, error))
    {
        // The root has no function table of its own to borrow here, so one is loaded through the
        // platform's resolver while the root is current.
        GLFunctionTable table;

        if (table.load (reinterpret_cast<GLADloadfunc> (manager.getPlatform()->getProcAddressFunction())))
        {
            table.gl().GenTextures (1, &name);
            table.gl().BindTexture (GL_TEXTURE_2D, name);   // a generated name becomes a texture when bound
            // Other contexts can rely on a change to a shared object only once the commands that
            // made it have completed, so this waits for them before the root is let go.
            table.gl().Finish();
        }

        // A context can be current on one thread at a time, so it is detached from this one before
        // the lock is given up.
        manager.getPlatform()->makeCurrent (nullptr, error);
    }

    manager.unlockSharedContext (root);
    // Still 0 when the root could not be made current or the functions did not load; the caller
    // asserts against that.
    return name;
}

bool isTextureIn (LinuxNativeGraphicsContextManager& manager, NativeGraphicsContext* context, GLuint name)
{
    // Makes the context current for the length of the call. The answer is false when that fails as
    // well as when the name is unknown, so a test that expects false has to show separately that
    // the context works.
    const NativeGraphicsContextScope scope (manager, context);
    return scope.hasSucceeded() && context->getFunctionTable().gl().IsTexture (name) == GL_TRUE;
}

class LinuxNativeContextTest : public typetest::GraphicsTypeTest
{
protected:
    GraphicsContextConfiguration configuration;

    // To be called before the device is made, because the device settles the size in its
    // constructor. Without the enabled flag the value is ignored and the device puts in its own, 8
    // or 0.
    void setPoolSize (int size)
    {
        configuration.customOffscreenContextPoolSize.enabled.setValue (true);
        configuration.customOffscreenContextPoolSize.getTypedValue()->setValue (size);
    }
};

//==============================================================================
TEST_F (LinuxNativeContextTest, AnUnsetPoolHasEightContextsOnlyForAnNvidiaCardOfTheDevicesOwn)
{
    struct Case { bool enabled; int value; bool useCurrentContext; const char* card; int expected; };
    // While the setting is off its value does not count: 5 becomes 8 for a Quadro and 0 for an AMD
    // card or an empty name. Using the host's current context gives 0 even on an NVIDIA card. Once
    // the setting is on, 3 stays 3 whatever the card.
    const Case cases[] = {
        { false, 0, false, "NVIDIA GeForce", 8 },
        { false, 5, false, "Quadro RTX 4000", 8 },
        { false, 5, false, "AMD Radeon Pro", 0 },
        { false, 5, false, "", 0 },
        { false, 5, true, "NVIDIA GeForce", 0 },
        { true, 3, false, "NVIDIA GeForce", 3 },
        { true, 3, false, "AMD Radeon Pro", 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.card) + (c.enabled ? " enabled" : "") + (c.useCurrentContext ? " host context" : ""));
        GraphicsContextConfiguration config;
        config.customOffscreenContextPoolSize.enabled.setValue (c.enabled);
        config.customOffscreenContextPoolSize.getTypedValue()->setValue (c.value);

        // The constructor writes the size it settled on back into the setting it was given, so the
        // result is read from the configuration and not from the device. The enabled flag stays as
        // it was.
        LinuxGraphicsDevice device (config.customOffscreenContextPoolSize, c.useCurrentContext, c.card);
        EXPECT_EQ (config.customOffscreenContextPoolSize.getTypedValue()->getValue(), c.expected);
        EXPECT_EQ (config.customOffscreenContextPoolSize.isEnabled(), c.enabled);
        EXPECT_EQ (device.getNativeContextManagerIfCreated(), nullptr) << "made on first request only";
    }
}

TEST_F (LinuxNativeContextTest, WithoutAWindowAPoolOfThreeSharesTheEglRootAndRotatesFromItsSecondEntry)
{
    setPoolSize (3);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, "llvmpipe");
    auto& manager = device.getNativeContextManager();

    ASSERT_FALSE (manager.usesGlx());
    ASSERT_EQ (manager.getPoolSize(), 3);
    // Locked and unlocked at once just to learn the root's handle, which is afterwards compared
    // and not used as a context.
    auto root = manager.lockSharedContext();
    manager.unlockSharedContext (root);
    ASSERT_NE (root, nullptr);

    for (int i = 0; i < 3; ++i)
    {
        auto* pooled = manager.getPooledContext (i);
        ASSERT_NE (pooled, nullptr) << i;
        EXPECT_EQ (pooled->getSharedHandle(), root);
        EXPECT_TRUE (manager.isContextAlive (pooled));
    }

    std::vector<NativeGraphicsContext*> handedOut;

    for (int i = 0; i < 4; ++i)
        handedOut.push_back (manager.getNextPooledContext());

    // The rotation steps on before it hands out, so a pool of three gives entries 1, 2, 0 and then
    // 1 again; entry 0 comes last in the first round.
    EXPECT_EQ (handedOut, (std::vector<NativeGraphicsContext*> { manager.getPooledContext (1), manager.getPooledContext (2),
                                                                 manager.getPooledContext (0), manager.getPooledContext (1) }));
}

TEST_F (LinuxNativeContextTest, AnEmptyPoolHandsOutNothing)
{
    // The setting is left off and the card is not an NVIDIA one, so the pool size settles at 0 and
    // there is nothing to rotate through.
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, "AMD Radeon");
    auto& manager = device.getNativeContextManager();

    EXPECT_EQ (manager.getPoolSize(), 0);
    EXPECT_EQ (manager.getNextPooledContext(), nullptr);
    EXPECT_EQ (&device.getNativeContextManager(), &manager) << "one manager per device";
}

TEST_F (LinuxNativeContextTest, ARootTextureIsValidInAPoolContextOnAnotherThreadButNotOnTheSoftwareDevice)
{
    setPoolSize (2);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    const auto name = makeTextureInRoot (manager);
    ASSERT_NE (name, 0u);

    bool seenInPool = false;
    // The worker makes the pooled context current on its own thread, and the result is read after
    // join(), so the plain bool needs no further synchronisation.
    std::thread worker ([&] { seenInPool = isTextureIn (manager, manager.getNextPooledContext(), name); });
    worker.join();
    EXPECT_TRUE (seenInPool);

    // In place before the context is asked for, so that a warning about falling back to a shared
    // offscreen context would be caught.
    const test::ReportCollector collector;
    auto* onDevice = manager.createGPUAffinityContext (0);
    ASSERT_NE (dynamic_cast<EglDeviceNativeGraphicsContext*> (onDevice), nullptr) << "device 0 is Mesa's software device";
    EXPECT_TRUE (collector.warnings.isEmpty());
    EXPECT_EQ (onDevice->getSharedHandle(), nullptr);
    EXPECT_FALSE (isTextureIn (manager, onDevice, name)) << "a GPU-bound context shares nothing";

    {
        // isTextureIn also answers false for a context that cannot be made current. This shows
        // that the GPU-bound one can, so the false above does mean that it does not know the
        // texture.
        const NativeGraphicsContextScope scope (manager, onDevice);
        ASSERT_TRUE (scope.hasSucceeded());
        EXPECT_TRUE (juce::String (onDevice->getFunctionTable().getRenderer()).containsIgnoreCase ("llvmpipe"));
    }

    EXPECT_TRUE (manager.releaseContext (onDevice));
    // The pointer is no longer a usable context here; it serves as an address to ask about.
    EXPECT_FALSE (manager.isContextAlive (onDevice));
}

TEST_F (LinuxNativeContextTest, ContextsOfOneRootShareObjectsAndAGpuBoundOneSharesWithNoneOfThem)
{
    setPoolSize (2);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    auto& first = *manager.getPooledContext (0);
    auto& second = *manager.getPooledContext (1);
    auto* onDevice = manager.createGPUAffinityContext (0);
    ASSERT_NE (onDevice, nullptr);

    // A context counts as sharing with itself. The mixed pairs are tried with the GPU-bound
    // context on either side, so the answer must not depend on the order.
    EXPECT_TRUE (sharesObjectsWith (first, first));
    EXPECT_TRUE (sharesObjectsWith (first, second));
    EXPECT_FALSE (sharesObjectsWith (first, *onDevice));
    EXPECT_FALSE (sharesObjectsWith (*onDevice, second));
    // The copy has to be refused because the two contexts have no objects in common; the texture
    // names 1 are placeholders that were never generated.
    EXPECT_FALSE (copyTexture2dBetweenContexts (first, 1, *onDevice, 1, 4, 4));
}

TEST_F (LinuxNativeContextTest, AGpuIndexWithoutADeviceWarnsAndGivesASharedOffscreenContext)
{
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    auto root = manager.lockSharedContext();
    manager.unlockSharedContext (root);

    // One index below the valid range and one far above the number of devices; both must take the
    // same fallback.
    for (const int index : { -1, 1000 })
    {
        SCOPED_TRACE (index);
        // Made anew for each index, so the comparison below requires exactly one warning per
        // request.
        const test::ReportCollector collector;
        auto* context = manager.createGPUAffinityContext (index);

        EXPECT_EQ (collector.warnings, juce::StringArray ("NVGPUAffinityNativeGraphicsContext creation failure, use shared offscreen context instead"));
        ASSERT_NE (dynamic_cast<LinuxOffscreenNativeGraphicsContext*> (context), nullptr);
        EXPECT_EQ (context->getSharedHandle(), root);
        // The fallback is an ordinary offscreen context and is given back as one, through
        // releaseOffscreenContext.
        EXPECT_TRUE (manager.releaseOffscreenContext (context));
        EXPECT_FALSE (manager.isContextAlive (context));
    }
}

TEST_F (LinuxNativeContextTest, OnlyContextsHandedOutAreReleasedAndAPooledContextIsCurrentOnOneThreadAtATime)
{
    setPoolSize (1);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    auto* pooled = manager.getNextPooledContext();
    ASSERT_NE (pooled, nullptr);

    // A pooled context belongs to the pool even after it was handed out, so both release calls
    // refuse it and leave it alive; null is refused too.
    EXPECT_FALSE (manager.releaseOffscreenContext (pooled)) << "the pool keeps its own";
    EXPECT_FALSE (manager.releaseContext (pooled));
    EXPECT_FALSE (manager.releaseOffscreenContext (nullptr));
    EXPECT_TRUE (manager.isContextAlive (pooled));

    // Making the context current also takes its lock, which this thread keeps until doneCurrent().
    ASSERT_TRUE (pooled->makeCurrent());
    std::atomic<bool> otherIsCurrent { false };
    std::thread other ([&]
    {
        if (pooled->makeCurrent())
        {
            otherIsCurrent = true;
            pooled->doneCurrent();
        }
    });

    // Gives the other thread time to reach its makeCurrent() and block there. If it starts late
    // the check below still passes, so a slow machine does not fail the test.
    juce::Thread::sleep (200);
    EXPECT_FALSE (otherIsCurrent.load()) << "the second thread waits for doneCurrent";
    // Has to come before join(): the other thread is waiting for this lock, and joining first
    // would block both for good.
    pooled->doneCurrent();
    other.join();
    EXPECT_TRUE (otherIsCurrent.load());
}

TEST_F (LinuxNativeContextTest, AResetMakesANewRootAndPoolWhileContextsHandedOutBeforeLiveOn)
{
    setPoolSize (2);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    // Made before the reset and kept across it, to show that a reset replaces the root and the
    // pool but not the contexts already given out.
    auto* handedOut = manager.createOffscreenContext();
    ASSERT_NE (handedOut, nullptr);
    auto* oldPooled = manager.getPooledContext (0);
    auto oldRoot = manager.lockSharedContext();
    manager.unlockSharedContext (oldRoot);
    // Moves the rotation on to entry 1, so without a restart the next call would give entry 0.
    // Getting entry 1 again after the reset is what proves that the rotation began anew.
    manager.getNextPooledContext();

    zek::ToStringExecutionContext report;
    manager.reset (report);

    auto newRoot = manager.lockSharedContext();
    manager.unlockSharedContext (newRoot);
    ASSERT_NE (newRoot, nullptr);
    EXPECT_NE (newRoot, oldRoot);
    ASSERT_EQ (manager.getPoolSize(), 2);

    // The old pool is gone: its address answers alive only when a new pooled context was given it.
    const auto reusedByNewPool = oldPooled == manager.getPooledContext (0) || oldPooled == manager.getPooledContext (1);
    // An address alone cannot tell an old context from a new one placed at the same spot, so being
    // alive is accepted when the new pool has taken that address.
    EXPECT_TRUE (! manager.isContextAlive (oldPooled) || reusedByNewPool);
    EXPECT_EQ (manager.getPooledContext (1)->getSharedHandle(), newRoot);
    EXPECT_EQ (manager.getNextPooledContext(), manager.getPooledContext (1)) << "the rotation starts again";

    EXPECT_TRUE (manager.isContextAlive (handedOut));
    ASSERT_TRUE (handedOut->makeCurrent()) << "its platform lives on with it";
    handedOut->doneCurrent();
    EXPECT_TRUE (manager.releaseOffscreenContext (handedOut));
}

TEST_F (LinuxNativeContextTest, ADeviceInTheHostsContextSharesItsRootWithThatContext)
{
    // The host's own context, current on this thread when the device's manager is made.
    auto hostPlatform = LinuxGLPlatform::createEglSurfaceless();
    ASSERT_NE (hostPlatform, nullptr);
    // Made with no context to share with, so whatever the device later shares with it can only
    // come from the device joining this context.
    auto hostContext = hostPlatform->createContext (nullptr, {});
    ASSERT_NE (hostContext, nullptr);
    juce::int64 error = 0;
    ASSERT_TRUE (hostPlatform->makeCurrent (hostContext, error));

    GLuint name = 0;
    {
        GLFunctionTable table;
        ASSERT_TRUE (table.load (reinterpret_cast<GLADloadfunc> (hostPlatform->getProcAddressFunction())));
        table.gl().GenTextures (1, &name);
        table.gl().BindTexture (GL_TEXTURE_2D, name);
        // Completes the texture before another context of the share group looks for it.
        table.gl().Finish();
    }

    {
        // The inner scope destroys the device, its manager and their contexts before the host
        // context they share with is destroyed at the end.
        LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, true, "NVIDIA GeForce");
        // The card name would give a pool of 8, but a device that uses the host's context gets
        // none.
        EXPECT_EQ (device.getPoolSize(), 0);
        auto& manager = device.getNativeContextManager();
        // The host context has to stay current until the manager exists, since that is when the
        // root is joined to it. Afterwards it is detached, leaving this thread free for the
        // offscreen context.
        hostPlatform->makeCurrent (nullptr, error);

        auto* offscreen = manager.createOffscreenContext();
        ASSERT_NE (offscreen, nullptr);
        EXPECT_TRUE (isTextureIn (manager, offscreen, name)) << "the root shares the host's objects";
    }

    hostPlatform->destroyContext (hostContext);
}

TEST_F (LinuxNativeContextTest, AReferenceContextWrapsTheHostsCurrentContext)
{
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    auto* hostContext = manager.createOffscreenContext();
    ASSERT_NE (hostContext, nullptr);
    ASSERT_TRUE (hostContext->makeCurrent());   // as a host would, behind the manager's back

    auto* reference = manager.createReferenceContext();
    ASSERT_NE (reference, nullptr);
    // The same native handle means that no second context was created: the reference stands for
    // the one that the host had made current.
    EXPECT_EQ (reference->getHandle(), hostContext->getHandle());
    EXPECT_TRUE (reference->makeCurrent());
    EXPECT_NE (reference->getFunctionTable().getVendor(), nullptr) << "its own table, loaded";
    // releaseContext refuses a reference context, as it does a pooled one, and the manager goes on
    // counting it as alive.
    EXPECT_FALSE (manager.releaseContext (reference));
    EXPECT_TRUE (manager.isContextAlive (reference));

    hostContext->doneCurrent();
}

//==============================================================================
TEST_F (LinuxNativeContextTest, AGpuSideBufferLockedOnAThreadWithoutContextHasAnOffscreenContextCurrentDuringTheLock)
{
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    test::InertGraphicsContext graphicsContext (&manager);
    test::GpuSideTestBuffer buffer (graphicsContext, manager);
    const char* vendorWhenLocked = nullptr;
    // Runs while the buffer is locked, which is the moment the offscreen context is current. The
    // vendor string is fetched here because that context is released with the unlock.
    buffer.whileLocked = [&]
    {
        if (buffer.currentWhenLocked != nullptr)
            vendorWhenLocked = buffer.currentWhenLocked->getFunctionTable().getVendor();
    };
    auto image = buffer.toJuceImage (juce::Image::ARGB);
    // Counted just before the lock, so that equality afterwards shows that the temporary context
    // was taken out of the register again.
    const auto contextsBefore = manager.getRegisteredContexts().size();

    {
        // BitmapData locks the buffer when it is made and unlocks it at the end of this block, so
        // the checks inside see the locked state and those below the released one.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
        ASSERT_NE (buffer.currentWhenLocked, nullptr);
        EXPECT_NE (dynamic_cast<LinuxOffscreenNativeGraphicsContext*> (buffer.currentWhenLocked), nullptr);
        EXPECT_NE (vendorWhenLocked, nullptr) << "really current: OpenGL answers through its table";
    }

    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr);
    EXPECT_FALSE (manager.isContextAlive (buffer.currentWhenLocked)) << "released after the unlock";
    EXPECT_EQ (manager.getRegisteredContexts().size(), contextsBefore);
}

TEST_F (LinuxNativeContextTest, AfterAGpuSideBufferIsLockedThePooledContextOfTheThreadIsCurrentAgain)
{
    setPoolSize (1);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    auto& manager = device.getNativeContextManager();
    auto* pooled = manager.getNextPooledContext();
    ASSERT_NE (pooled, nullptr);
    // Held by pointer so that the scope can be ended in the middle of the test, before the other
    // thread tries to get the context.
    auto rendering = std::make_unique<NativeGraphicsContextScope> (manager, pooled);
    ASSERT_TRUE (rendering->hasSucceeded());

    // State of the pooled context that only that context holds.
    auto& gl = pooled->getFunctionTable().gl();
    GLuint name = 0;
    gl.GenTextures (1, &name);
    // The texture itself may be shared, but the binding belongs to one context. Reading the
    // binding back later therefore tells the pooled context from another one that shares its
    // objects, which IsTexture alone would not.
    gl.BindTexture (GL_TEXTURE_2D, name);

    test::InertGraphicsContext graphicsContext (&manager);
    test::GpuSideTestBuffer buffer (graphicsContext, manager);
    auto image = buffer.toJuceImage (juce::Image::ARGB);

    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
        ASSERT_NE (buffer.currentWhenLocked, nullptr);
        // The lock runs on a different context even though the thread already has one current,
        // which is why there is something to restore afterwards.
        EXPECT_NE (buffer.currentWhenLocked, pooled);
    }

    EXPECT_EQ (manager.getThreadCurrentContext(), pooled);
    GLint bound = 0;
    gl.GetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ ((GLuint) bound, name) << "OpenGL answers from the pooled context again";
    EXPECT_EQ (gl.IsTexture (name), GL_TRUE);
    gl.DeleteTextures (1, &name);

    // Its lock is held once, by this thread: another thread has it as soon as the scope ends.
    rendering.reset();
    bool otherThreadGotIt = false;
    // makeCurrent() waits for the context's lock. Had the buffer's lock and unlock left it taken
    // once too often, this thread would never get through and join() would not return.
    std::thread other ([&] { otherThreadGotIt = pooled->makeCurrent(); if (otherThreadGotIt) pooled->doneCurrent(); });
    other.join();
    EXPECT_TRUE (otherThreadGotIt);
}

//==============================================================================
class GlxNativeContextTest : public LinuxNativeContextTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the body, so the tests can rely on a
        // valid window.
        ASSERT_TRUE (window.ok()) << "no X server with a GLX configuration (DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {})
                                  << "): " << window.getFailure();
    }

    /** Makes context on the test window, sharing with manager's root, as the output window does;
        true when it was made without a report. */
    bool initializeOnRoot (LinuxNativeGraphicsContextManager& manager, GlxNativeGraphicsContext& context)
    {
        zek::ToStringExecutionContext report;
        // The root stays locked while the window context is created to share with it, and is
        // unlocked whatever the outcome.
        auto root = manager.lockSharedContext();
        const auto made = initializeWindowContext (context, report, window, root, window.parameters);
        manager.unlockSharedContext (root);
        // Any text in the report counts as a failure, so a test that expects a message, such as
        // the debug warning, has to initialise the context itself.
        return made && report.getText().isEmpty();
    }

    /** A device whose main window is the test window, and a window context for it, not made yet. */
    LinuxNativeGraphicsContextManager& makeMainWindowDevice()
    {
        device = std::make_unique<LinuxGraphicsDevice> (configuration.customOffscreenContextPoolSize, false, juce::String());
        // Must come before the first getNativeContextManager(): the manager is made by that call,
        // and it is the known window that puts it on GLX.
        device->windowCreated (window);
        auto& manager = device->getNativeContextManager();
        windowContext = std::make_unique<GlxNativeGraphicsContext> (manager);
        return manager;
    }

    // Declared in this order so that destruction runs the other way round: first the window
    // context, then the device with its manager, and last the X window and connection they were
    // made on.
    test::GlxTestWindow window;
    std::unique_ptr<LinuxGraphicsDevice> device;
    std::unique_ptr<GlxNativeGraphicsContext> windowContext;
};

TEST_F (GlxNativeContextTest, AMainWindowPutsTheRootOnItsConfigurationAndTheWindowContextSharesWithThePool)
{
    setPoolSize (1);
    LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
    device.windowCreated (window);
    auto& manager = device.getNativeContextManager();
    ASSERT_TRUE (manager.usesGlx());

    auto* pooled = manager.getNextPooledContext();
    ASSERT_NE (pooled, nullptr);
    ASSERT_TRUE (pooled->makeCurrent()) << "current without a drawable";
    pooled->doneCurrent();

    GlxNativeGraphicsContext windowContext (manager);
    // A debug context adds a warning to the report. That is why this test calls
    // initializeWindowContext directly and does not go through initializeOnRoot, which wants an
    // empty report.
    window.parameters.debugContext.setValue (true);
    const test::ReportCollector collector;
    zek::ToStringExecutionContext report;
    auto root = manager.lockSharedContext();
    const auto made = initializeWindowContext (windowContext, report, window, root, window.parameters);
    manager.unlockSharedContext (root);
    ASSERT_TRUE (made);
    EXPECT_EQ (report.getText(), "Warning: Debug Graphics Context is On\n");
    EXPECT_EQ (windowContext.getSharedHandle(), root);

    GLuint name = 0;
    {
        const NativeGraphicsContextScope scope (manager, &windowContext);
        ASSERT_TRUE (scope.hasSucceeded());
        auto& gl = windowContext.getFunctionTable().gl();
        gl.GenTextures (1, &name);
        gl.BindTexture (GL_TEXTURE_2D, name);
        gl.Finish();
    }

    bool seenInPool = false;
    // The texture was made in the window's context and is looked up in a pooled one, on another
    // thread: sharing has to work through their common root.
    std::thread worker ([&] { seenInPool = isTextureIn (manager, pooled, name); });
    worker.join();
    EXPECT_TRUE (seenInPool);
}

TEST_F (GlxNativeContextTest, OnXvfbTheSwapIntervalStaysOneAndQuarterSwapsThreeTimes)
{
    auto& manager = makeMainWindowDevice();
    ASSERT_TRUE (initializeOnRoot (manager, *windowContext));

    const NativeGraphicsContextScope scope (manager, windowContext.get());
    ASSERT_TRUE (scope.hasSucceeded());
    EXPECT_FALSE (windowContext->isVendorNvidia());
    EXPECT_FALSE (windowContext->isRendererQuadro());

    // Xvfb has no GLX_EXT_swap_control: the interval reads 1, so only a target of 1 succeeds.
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::active));
    // On this renderer the target for quarter is 1 as well, with the slower rate reached by extra
    // swaps, so it succeeds. The targets for none and adaptive are 0 and -1, which cannot be
    // reached here.
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::quarter));
    EXPECT_FALSE (windowContext->setSwapInterval (VerticalSynchronizationInterval::none));
    EXPECT_FALSE (windowContext->setSwapInterval (VerticalSynchronizationInterval::adaptive));

    struct Case { int interval; int swaps; };
    // Half the rate takes two swaps for each frame, quarter takes three on this vendor and not
    // four, and switching synchronisation off leaves a single swap.
    for (const auto& c : { Case { VerticalSynchronizationInterval::active, 1 }, Case { VerticalSynchronizationInterval::half, 2 },
                           Case { VerticalSynchronizationInterval::quarter, 3 }, Case { VerticalSynchronizationInterval::none, 1 } })
        EXPECT_EQ (windowContext->getSwapCount (c.interval), c.swaps) << c.interval;
}

/** A window system that offers swap control and records the intervals it is asked to set. */
class RecordingSwapControl : public GLWindowSystem
{
public:
    juce::String getExtensionsString() override     { return "GLX_ARB_create_context GLX_EXT_swap_control"; }
    // Counts the reads, so a test can tell an interval that was remembered from one that was
    // queried again.
    int getSwapInterval() override                  { ++reads; return interval; }

    bool setSwapInterval (int newInterval) override
    {
        // Recorded before the refusal is looked at, so refused requests are in the list too, while
        // the interval itself changes only on success.
        asked.push_back (newInterval);

        if (refuse)
            return false;

        interval = newInterval;
        return true;
    }

    int interval = 1, reads = 0;
    bool refuse = false;
    std::vector<int> asked;
};

TEST_F (GlxNativeContextTest, EveryContextsTableAnswersTheWindowSystemItWasMadeOn)
{
    setPoolSize (1);

    {
        // Without a window: the EGL display's extensions, and no drawable to set an interval on.
        LinuxGraphicsDevice device (configuration.customOffscreenContextPoolSize, false, {});
        auto& manager = device.getNativeContextManager();
        ASSERT_FALSE (manager.usesGlx());
        auto* offscreen = manager.createOffscreenContext();
        ASSERT_NE (offscreen, nullptr);

        // A pooled and a separately made offscreen context must answer alike, since both come from
        // the same EGL display.
        for (auto* context : { manager.getNextPooledContext(), offscreen })
        {
            auto& table = context->getFunctionTable();
            EXPECT_TRUE (table.isWindowSystemExtensionSupported ("EGL_KHR_surfaceless_context"))
                << table.getWindowSystemExtensionsString();
            EXPECT_FALSE (table.isWindowSystemExtensionSupported ("GLX_ARB_create_context"));
            // With no drawable the interval reads as 1 and a request to change it fails.
            EXPECT_EQ (table.getSwapInterval(), 1);
            EXPECT_FALSE (table.setSwapInterval (0));
        }

        manager.releaseOffscreenContext (offscreen);
    }

    // With a main window: GLX's, on the pool's contexts and on the window's own.
    auto& manager = makeMainWindowDevice();
    ASSERT_TRUE (manager.usesGlx());
    auto& pooledTable = manager.getNextPooledContext()->getFunctionTable();
    EXPECT_TRUE (pooledTable.isWindowSystemExtensionSupported ("GLX_ARB_create_context"))
        << pooledTable.getWindowSystemExtensionsString();

    ASSERT_TRUE (initializeOnRoot (manager, *windowContext));

    auto& table = windowContext->getFunctionTable();
    // The pool's contexts and the window's own must report the same extension string, having been
    // made on the same window system.
    EXPECT_EQ (table.getWindowSystemExtensionsString(), pooledTable.getWindowSystemExtensionsString());
    EXPECT_TRUE (table.isWindowSystemExtensionSupported ("GLX_ARB_create_context"));
}

TEST_F (GlxNativeContextTest, TheWindowContextSetsItsSwapIntervalThroughItsTablesWindowSystem)
{
    auto& manager = makeMainWindowDevice();
    ASSERT_TRUE (initializeOnRoot (manager, *windowContext));

    auto swapControl = std::make_shared<RecordingSwapControl>();
    // Puts the recorder in place of the window system that the context got when it was made, so
    // the calls below reach the recorder; the test keeps its own reference to read what was asked.
    windowContext->getFunctionTable().setWindowSystem (swapControl);

    // The first call reads the interval, finds 1 and asks for nothing. After that none asks for 0,
    // its repetition asks for nothing, and adaptive asks for -1, all without another read.
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::active));
    EXPECT_TRUE (swapControl->asked.empty()) << "1 already";
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::none));
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::none));
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::adaptive));
    EXPECT_EQ (swapControl->asked, (std::vector<int> { 0, -1 })) << "what is set is known without asking again";
    EXPECT_EQ (swapControl->reads, 1);

    // A refusal makes the context forget what it remembered. The request for 1 fails; the next
    // one, for -1, reads the interval a second time, finds it still at -1 and succeeds without
    // setting it.
    swapControl->refuse = true;
    EXPECT_FALSE (windowContext->setSwapInterval (VerticalSynchronizationInterval::active));
    EXPECT_TRUE (windowContext->setSwapInterval (VerticalSynchronizationInterval::adaptive)) << "read again after the refusal";
    EXPECT_EQ (swapControl->reads, 2);
}

TEST_F (GlxNativeContextTest, TheVendorAndRendererDecideTheSwapIntervalAndTheSwapsOfEachFrame)
{
    auto& manager = makeMainWindowDevice();
    ASSERT_TRUE (initializeOnRoot (manager, *windowContext));

    {
        // Makes the context current once before the loop, so that its function table is loaded by
        // the time the fake strings are put into it.
        const NativeGraphicsContextScope loading (manager, windowContext.get());
        ASSERT_TRUE (loading.hasSucceeded());
    }

    // Intervals half and quarter: the interval asked for, then the swaps of one frame.
    struct Case { const char* vendor; const char* renderer; bool nvidia, quadro; int halfTarget, halfSwaps, quarterTarget, quarterSwaps; };
    // Only the Quadro gets real intervals of 2 and 4, with one swap for each frame. The others
    // keep an interval of 1 and swap repeatedly: twice for half, and for quarter four times on the
    // GeForce but three on AMD and Mesa. A "Radeon Pro" does not count as a Quadro.
    const Case cases[] = {
        { "NVIDIA Corporation", "NVIDIA GeForce RTX 3080/PCIe/SSE2", true, false, 1, 2, 1, 4 },
        { "NVIDIA Corporation", "Quadro RTX 4000/PCIe/SSE2", true, true, 2, 1, 4, 1 },
        { "ATI Technologies Inc.", "AMD Radeon Pro W6800", false, false, 1, 2, 1, 3 },
        { "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false, 1, 2, 1, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.renderer);
        test::ScopedFakeVendor strings (windowContext->getFunctionTable().gl(), c.vendor, c.renderer);
        // The table remembers what it has read, so without this each row after the first would
        // still be judged by the strings of an earlier one.
        windowContext->getFunctionTable().resetCache();
        const NativeGraphicsContextScope scope (manager, windowContext.get());
        ASSERT_TRUE (scope.hasSucceeded());

        EXPECT_EQ (windowContext->isVendorNvidia(), c.nvidia);
        EXPECT_EQ (windowContext->isRendererQuadro(), c.quadro);
        EXPECT_EQ (windowContext->getSwapIntervalTarget (VerticalSynchronizationInterval::half), c.halfTarget);
        EXPECT_EQ (windowContext->getSwapCount (VerticalSynchronizationInterval::half), c.halfSwaps);
        EXPECT_EQ (windowContext->getSwapIntervalTarget (VerticalSynchronizationInterval::quarter), c.quarterTarget);
        EXPECT_EQ (windowContext->getSwapCount (VerticalSynchronizationInterval::quarter), c.quarterSwaps);
        EXPECT_EQ (windowContext->getSwapCount (VerticalSynchronizationInterval::active), 1);
        EXPECT_EQ (windowContext->getSwapIntervalTarget (VerticalSynchronizationInterval::active), 1);
    }
}

TEST_F (LinuxNativeContextTest, TheDebugFlagIsAskedOnlyWhenTheContextsReportDebugOutput)
{
    auto eglPlatform = LinuxGLPlatform::createEglSurfaceless();
    ASSERT_NE (eglPlatform, nullptr);

    /** The surfaceless platform, but its contexts say they lack GL_ARB_debug_output. */
    class WithoutDebugOutput : public LinuxGLPlatform
    {
    public:
        explicit WithoutDebugOutput (LinuxGLPlatform& p) : inner (p) {}
        NativeHandle createContextWithFlags (NativeHandle share, const GLContextOptions& o, bool debugFlag) override
        {
            // Passes the flag on exactly as it arrives, so the finished context shows what the
            // inherited createContext decided after asking reportsDebugOutput.
            return inner.createContextWithFlags (share, o, debugFlag);
        }
        bool reportsDebugOutput (const GLContextOptions&) override      { return false; }
        void destroyContext (NativeHandle context) override             { inner.destroyContext (context); }
        bool makeCurrent (NativeHandle context, juce::int64& error) override { return inner.makeCurrent (context, error); }
        NativeHandle getDisplay() const override                        { return inner.getDisplay(); }
        GLProcAddressFunction getProcAddressFunction() const override   { return inner.getProcAddressFunction(); }
        std::shared_ptr<GLWindowSystem> createWindowSystem() override   { return inner.createWindowSystem(); }
        // A plain reference: the wrapped platform has to outlive this object.
        LinuxGLPlatform& inner;
    };

    WithoutDebugOutput withoutDebugOutput (*eglPlatform);
    GLContextOptions debug;
    debug.debugContext = true;

    // Takes over the context it is given: reads its flags while it is current, detaches it and
    // destroys it through the same platform. The start value -1 has every bit set, so the checks
    // that expect the debug bit to be clear cannot pass on a context that failed.
    const auto contextFlagsOf = [] (LinuxGLPlatform& platform, NativeHandle context)
    {
        GLint flags = -1;
        juce::int64 error = 0;

        if (context != nullptr && platform.makeCurrent (context, error))
        {
            GLFunctionTable table;

            if (table.load (reinterpret_cast<GLADloadfunc> (platform.getProcAddressFunction())))
                table.gl().GetIntegerv (GL_CONTEXT_FLAGS, &flags);

            platform.makeCurrent (nullptr, error);
        }

        platform.destroyContext (context);
        return flags;
    };

    EXPECT_TRUE (eglPlatform->reportsDebugOutput (debug)) << "llvmpipe reports it";
    // The three calls differ in one condition at a time: debug asked for and reported, asked for
    // but not reported, and not asked for. The bit may be set in the first alone.
    EXPECT_NE (contextFlagsOf (*eglPlatform, eglPlatform->createContext (nullptr, debug)) & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
    EXPECT_EQ (contextFlagsOf (withoutDebugOutput, withoutDebugOutput.createContext (nullptr, debug)) & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
    EXPECT_EQ (contextFlagsOf (*eglPlatform, eglPlatform->createContext (nullptr, {})) & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
}

TEST_F (LinuxNativeContextTest, AFailedMakeCurrentAppendsOneLineToTheProgramsLog)
{
    // Has to exist before the log file is looked up, since the file lies in this program's logs
    // directory.
    zek::Program program ("GraphicsTestProgram", "dev");
    const auto logFile = MakeCurrentErrorLog::getDefaultFile();
    ASSERT_EQ (logFile.getFileName(), "wglMakeCurrentError.txt");
    ASSERT_EQ (logFile.getParentDirectory(), program.getLogsDirectory());
    // Removes what an earlier run may have left, because the test counts the lines.
    logFile.deleteFile();

    auto platform = LinuxGLPlatform::createEglSurfaceless();
    ASSERT_NE (platform, nullptr);
    // Its address is a non-null handle that was never created as a context, which makes EGL reject
    // it with a definite error.
    int notAContext = 0;
    EXPECT_FALSE (LinuxNativeGraphicsContext::makeCurrentLogged (*platform, &notAContext));

    const auto text = logFile.loadFileAsString();
    // The trailing line end is trimmed before splitting, so that it does not count as a second,
    // empty line.
    const auto lines = juce::StringArray::fromLines (text.trimEnd());
    ASSERT_EQ (lines.size(), 1) << text;
    // Handles and error code are written in decimal, so 0x3006 appears as 12294. The line names
    // wglMakeCurrent although the failing call here goes through EGL.
    EXPECT_EQ (lines[0], "wglMakeCurrent(" + juce::String ((juce::uint64) (juce::pointer_sized_uint) platform->getDisplay())
                          + ", " + juce::String ((juce::uint64) (juce::pointer_sized_uint) &notAContext) + ") error: "
                          + juce::String (0x3006)) << "EGL_BAD_CONTEXT";
    EXPECT_TRUE (text.endsWith ("\r\n"));

    logFile.deleteFile();
}

TEST (MakeCurrentErrorLogFile, AMissingFolderWritesNothingAndLinesAccumulate)
{
    const juce::TemporaryFile temporary;
    // The parent folder does not exist, and append() must neither create it nor write anything: it
    // returns false.
    const auto missing = temporary.getFile().getChildFile ("missing").getChildFile (MakeCurrentErrorLog::fileName);
    EXPECT_FALSE (MakeCurrentErrorLog::append (missing, nullptr, nullptr, 5));
    EXPECT_FALSE (missing.exists());

    const auto file = temporary.getFile();
    EXPECT_TRUE (MakeCurrentErrorLog::append (file, reinterpret_cast<NativeHandle> (12), reinterpret_cast<NativeHandle> (34), 8));
    // The second call adds to the file and keeps the first line. A null handle is written as 0,
    // and each line ends in a carriage return and a line feed.
    EXPECT_TRUE (MakeCurrentErrorLog::append (file, reinterpret_cast<NativeHandle> (12), nullptr, 3));
    EXPECT_EQ (file.loadFileAsString(), "wglMakeCurrent(12, 34) error: 8\r\nwglMakeCurrent(12, 0) error: 3\r\n");
}

} // namespace
} // namespace graphics
