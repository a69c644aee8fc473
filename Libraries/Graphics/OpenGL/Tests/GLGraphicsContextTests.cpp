// The OpenGL graphics context on a surfaceless EGL context of its own device, with the display
// back-end replaced by a fake card of 8 GiB: what initialisation fills and refuses, how video memory
// is found by freeing pooled objects oldest first, the rate limit of reports, and the render state
// going through the current native context's cache.

#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLGraphicsTime.h"
#include "Graphics/OpenGL/GLGraphicsTimer.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/OpenGL/native/LinuxGLPlatform.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

#ifndef EGL_NO_X11
 // Must come before the EGL headers: it keeps them from pulling in the X11 headers, whose macros
 // such as None and Bool would clash with the C++ code below.
 #define EGL_NO_X11 1
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <thread>

namespace graphics
{
namespace
{

// Unsigned 64-bit on purpose: 8 GiB does not fit in 32 bits.
constexpr juce::uint64 contextMiB = 1024ull * 1024ull;
constexpr juce::uint64 contextGiB = 1024ull * contextMiB;

//==============================================================================
/** A card of 8 GiB with 7.95 GiB in use. */
class BusyCard final : public pedid::GraphicsCard
{
public:
    juce::String getOsIdentifier() override                 { return "card0"; }
    int getOsIndex() override                               { return 0; }
    juce::String getName() override                         { return "Busy Board"; }
    size_t getNumberOfOutputs() override                    { return 0; }
    pedid::DeviceOutput* getOutput (size_t) override        { return nullptr; }
    uint64_t getDedicatedMemory() override                  { return 8 * contextGiB; }
    // Leaves 0.05 GiB, about 51.2 MiB, free. The product is truncated to whole bytes, so a test
    // that expects this exact number has to repeat the same expression.
    uint64_t getUsedMemory (bool shared) override           { return shared ? 0 : (uint64_t) (7.95 * (double) contextGiB); }
};

// A display back-end with a single card. The text given at construction decides how it starts: an
// empty one succeeds, and any other makes initialize() fail with that text as its error.
class BusyEnvironment final : public pedid::ConcreteGraphicsEnvironment
{
public:
    explicit BusyEnvironment (juce::String failure) : failureMessage (std::move (failure)) {}

    bool initialize (juce::String& error) override
    {
        if (failureMessage.isNotEmpty())
        {
            error = failureMessage;
            return false;
        }

        return true;
    }

    bool shutdown() override                                { return true; }
    size_t getNumberOfGraphicsCards() override              { return 1; }
    // The card belongs to this environment, so the pointer is good only while the environment
    // lives. An index past the single card gives null.
    pedid::GraphicsCard* getGraphicsCard (size_t index) override { return index == 0 ? &card : nullptr; }

private:
    juce::String failureMessage;
    BusyCard card;
};

// Wraps BusyEnvironment in the form in which the back-end is replaced. The lambda holds its own
// copy of the failure text, so it can run after this function has returned, and each call makes a
// new environment.
pedid::GraphicsEnvironmentMakers busyMakers (juce::String failure = {})
{
    pedid::GraphicsEnvironmentMakers makers;
    makers.platform = { "Busy", [failure] { return std::make_unique<BusyEnvironment> (failure); } };
    return makers;
}

//==============================================================================
/** A pool of objects that frees the one used longest ago first, noting what it frees. */
class FakeReusablePool final : public GraphicsContextObjectManager
{
public:
    struct Item { GraphicsFrameNumber lastUsed; juce::uint64 bytes; };

    // The log is borrowed, not owned: it must outlive the pool, which may still write to it while
    // its context is being destroyed. Null turns the notes off.
    explicit FakeReusablePool (std::vector<Item> itemsToHold, std::vector<juce::String>* logToUse = nullptr)
        : items (std::move (itemsToHold)), log (logToUse) {}

    // Only notes the call and keeps the items, so memory reported after an unused-object release
    // is unchanged. releaseAllObjects() is the one that empties the pool.
    void releaseUnusedObjects() override                    { note ("unused"); }
    void releaseAllObjects() override                       { note ("all"); items.clear(); }

    // Adds one child block for each item and leaves the size of the report itself alone.
    void collectMemoryUsage (zek::MemoryBlockDescription& report) override
    {
        for (auto& item : items)
            report.addChild (std::make_unique<zek::MemoryBlockDescription> ("Pooled " + juce::String (item.lastUsed), item.bytes));
    }

    // Frees one object per call and returns its size, so a caller that needs more has to call
    // again. 0 means that the pool was empty.
    juce::uint64 freeOldestObject() override
    {
        auto oldest = findOldest();

        if (oldest == items.end())
            return 0;

        // The frame and the size are read before the erase, which invalidates the iterator.
        freedFrames.push_back (oldest->lastUsed);
        const auto bytes = oldest->bytes;
        items.erase (oldest);
        return bytes;
    }

    // -1 stands for an empty pool, because 0 is a frame number an item can carry.
    GraphicsFrameNumber getOldestObjectFrame() override
    {
        auto oldest = findOldest();
        return oldest == items.end() ? -1 : oldest->lastUsed;
    }

    juce::uint64 getMemorySize() override
    {
        juce::uint64 total = 0;

        for (auto& item : items)
            total += item.bytes;

        return total;
    }

    void beginFrame (GraphicsFrameNumber frame) override    { note ("frame " + juce::String (frame)); }

    std::vector<Item> items;
    // The frames of the freed items in the order of freeing. Tests check the eviction order
    // through it, while the size alone shows how many were freed.
    std::vector<GraphicsFrameNumber> freedFrames;

private:
    std::vector<juce::String>* log;

    // Gives end() for an empty pool, so callers must compare before they dereference. Among items
    // of the same frame the first one in the vector wins.
    std::vector<Item>::iterator findOldest()
    {
        return std::min_element (items.begin(), items.end(), [] (auto& a, auto& b) { return a.lastUsed < b.lastUsed; });
    }

    void note (const juce::String& what)
    {
        if (log != nullptr)
            log->push_back (what);
    }
};

using test::ReportCollector;

//==============================================================================
/** The records a graphics context is made with, and the fake display back-end. */
class GLGraphicsContextHostTest : public typetest::GraphicsTypeTest
{
protected:
    // These records belong to the fixture, and tests go on changing them after a context is made:
    // the video memory tests overwrite the margin or the usage and expect the next request to
    // follow.
    GraphicsContextConfiguration configuration;
    GraphicsContextProperties properties;
    ShaderInterfaceDescription shaderInterface;
    // Held by pointer so that a test can swap the back-end. It has to be reset before a
    // replacement is assigned, otherwise the second scope would be built while the first is still
    // alive.
    std::unique_ptr<pedid::ScopedGraphicsEnvironmentMakers> makers
        = std::make_unique<pedid::ScopedGraphicsEnvironmentMakers> (busyMakers());
};

/** A device of its own (EGL surfaceless) with one of its off-screen contexts current. */
class GLGraphicsContextTest : public GLGraphicsContextHostTest
{
protected:
    std::unique_ptr<LinuxGraphicsDevice> device;
    // Borrowed from the device's native context manager, not owned by the fixture.
    NativeGraphicsContext* native = nullptr;
    std::unique_ptr<NativeGraphicsContextScope> scope;
    // Points at the fake pool of the context made last. The context takes over its ownership, so
    // this must not be used once that context is gone.
    FakeReusablePool* pool = nullptr;

    // Each step needs the one before it. A failed ASSERT here also keeps the test body from
    // running, so tests may use native and gl() without checking them.
    void SetUp() override
    {
        device = std::make_unique<LinuxGraphicsDevice> (configuration.customOffscreenContextPoolSize, false, "Busy Board");
        native = device->getNativeContextManager().createOffscreenContext();
        ASSERT_NE (native, nullptr);
        scope = std::make_unique<NativeGraphicsContextScope> (device->getNativeContextManager(), native);
        ASSERT_TRUE (scope->hasSucceeded());
    }

    // The reverse of the set-up: the scope refers to the device's manager and so goes before the
    // device, and the fake back-end stays in place until the device is gone. Contexts made in a
    // test body are locals and have already been destroyed with the native context still current.
    void TearDown() override
    {
        scope.reset();
        device.reset();
        makers.reset();
    }

    /** A context made directly, with a fake pool as its reusable manager. */
    std::unique_ptr<GLGraphicsContext> makeContext (std::vector<FakeReusablePool::Item> pooled = {},
                                                    std::vector<juce::String>* log = nullptr)
    {
        std::vector<std::unique_ptr<GraphicsContextObjectManager>> managers;
        // The raw pointer is kept before the move, after which fake is empty. The context is
        // returned without being initialised, so a test that needs the pool among its managers has
        // to call initialize().
        auto fake = std::make_unique<FakeReusablePool> (std::move (pooled), log);
        pool = fake.get();
        managers.push_back (std::move (fake));
        return std::make_unique<GLGraphicsContext> (*device, configuration, properties, shaderInterface, std::move (managers));
    }

    // The raw entry points of the fixture's native context. Calls through them bypass the state
    // cache, which lets tests ask the driver what really arrived. They need that context to be
    // current on the calling thread.
    GladGLContext& gl()     { return native->getFunctionTable().gl(); }

    // Works for flags too: the driver converts them to 0 or 1, so they compare with GL_FALSE and
    // GL_TRUE.
    GLint getInteger (GLenum name)
    {
        GLint value = 0;
        gl().GetIntegerv (name, &value);
        return value;
    }
};

//==============================================================================
TEST_F (GLGraphicsContextTest, InitialisationFillsTheReportFromTheDriverAndTheWatcher)
{
    // Set up before the context is created, so that it catches what initialisation reports and can
    // explain a null result.
    test::ReportCollector reports;
    auto context = device->createGraphicsContext (zek::getCurrentExecutionContext(), configuration, properties, shaderInterface);
    ASSERT_NE (context, nullptr) << reports.errors.joinIntoString ("\n");

    auto& table = native->getFunctionTable();
    EXPECT_EQ (properties.cardName.getValue(), "Busy Board");
    EXPECT_EQ (properties.vendorName.getValue(), juce::String (table.getVendor()));
    // Ties the test to Mesa's software rasteriser; the case-blind search allows for the version
    // details that surround the name.
    EXPECT_TRUE (properties.renderName.getValue().containsIgnoreCase ("llvmpipe")) << properties.renderName.getValue();
    EXPECT_EQ (properties.renderVersion.getValue(), juce::String (table.getVersion()));
    EXPECT_EQ (properties.shadingLanguageVersion.getValue(), juce::String (table.getShadingLanguageVersion()));
    EXPECT_TRUE (properties.shadingLanguageVersion.getValue().isNotEmpty());
    // Mesa is none of the three vendors.
    EXPECT_FALSE (properties.isVendorAMD.getValue());
    EXPECT_FALSE (properties.isVendorNvidia.getValue());
    EXPECT_FALSE (properties.isVendorIntel.getValue());

    // The watcher's first sample is in the report when initialisation returns.
    EXPECT_EQ (properties.graphicsCards.getNumElements(), 1);
    EXPECT_EQ (properties.videoRamUsage.getBound(), 8 * contextGiB);
    // Exact equality holds because BusyCard computes its usage with the very same expression.
    EXPECT_EQ (properties.videoRamUsage.getValue(), (juce::uint64) (7.95 * (double) contextGiB));

    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    EXPECT_TRUE (reports.sections.contains ("Initialize OpenGL Graphics"));
    EXPECT_EQ (reports.informations.size(), 1) << "the context's text ends the initialisation";
    EXPECT_EQ (context->getNativeContextManager(), &device->getNativeContextManager());
    EXPECT_EQ (context->getWindow(), nullptr) << "a device without a window";
    // No frame has begun yet, so the counter is still at its start.
    EXPECT_EQ (context->getCurrentFrame(), 0);
}

TEST_F (GLGraphicsContextTest, AFailingDisplayBackEndIsReportedAndInitialisationGoesOn)
{
    // The working back-end of the fixture is dropped first, then one that refuses to start takes
    // its place, all before the context is initialised.
    makers.reset();
    makers = std::make_unique<pedid::ScopedGraphicsEnvironmentMakers> (busyMakers ("no display library here"));
    test::ReportCollector reports;
    auto context = makeContext();

    // The lost back-end costs only an error report: the result is still true, and the manager that
    // was handed in has joined the others.
    EXPECT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
    EXPECT_TRUE (reports.errors.contains ("no display library here")) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (context->getObjectManagers().getNumManagers(), 3) << "the uploads, the frame-buffer pool, then the one handed in";
}

/** A host's own OpenGL 3.2 core context on EGL's surfaceless platform, current while it lives. */
class HostContext32
{
public:
    // Every early return leaves current false, and a failure before the context is created leaves
    // the destructor nothing to undo. Callers must therefore check isCurrent() before they rely on
    // the context.
    HostContext32()
    {
        // An extension function has to be looked up at run time; null means that this EGL does not
        // know it.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));

        if (getPlatformDisplay == nullptr)
            return;

        display = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);

        // The order matters: the display must be initialised before use, and the API must be bound
        // before the context is created, because EGL otherwise creates OpenGL ES contexts.
        if (display == EGL_NO_DISPLAY || ! eglInitialize (display, nullptr, nullptr) || ! eglBindAPI (EGL_OPENGL_API))
            return;

        const EGLint attributes[] = { EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE };
        // Neither a configuration nor a surface is needed, since nothing is drawn to a window. A
        // context that was created but could not be made current still counts as owned and is
        // destroyed later.
        context = eglCreateContext (display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        current = context != EGL_NO_CONTEXT && eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }

    ~HostContext32()
    {
        if (context != EGL_NO_CONTEXT)
        {
            // Released first, because EGL puts off destroying a context for as long as it is
            // current on a thread.
            eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext (display, context);
        }
    }

    bool isCurrent() const noexcept     { return current; }

private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool current = false;
};

// Runs in two roles. The parent only starts this same test again in a child process with the
// version override set; the child takes the branch below and does the checking.
TEST_F (GLGraphicsContextHostTest, BelowOpenGL33NothingStartsAndTheDeviceGivesNoContext)
{
    if (test::isChildProcessOfTest())
    {
        // Declared before the devices so that it is destroyed after them: they work on the context
        // this host has made current.
        HostContext32 host;
        ASSERT_TRUE (host.isCurrent());
        test::ReportCollector reports;

        {
            // The inner block ends this device and its context before the second device is made.
            // The second argument is true here, unlike in the fixture with its own off-screen
            // context.
            LinuxGraphicsDevice hostDevice (configuration.customOffscreenContextPoolSize, true, {});
            std::vector<std::unique_ptr<GraphicsContextObjectManager>> managers;
            managers.push_back (std::make_unique<FakeReusablePool> (std::vector<FakeReusablePool::Item> {}));
            GLGraphicsContext direct (hostDevice, configuration, properties, shaderInterface, std::move (managers));

            EXPECT_FALSE (direct.initialize (zek::getCurrentExecutionContext(), {}, false));
            EXPECT_EQ (direct.getObjectManagers().getNumManagers(), 2)
                << "the uploads and the frame-buffer pool only: the one handed in joins when initialised";
            EXPECT_TRUE (reports.errors.contains ("graphic context doesn't support OpenGL 3.3, update your graphic driver."))
                << reports.errors.joinIntoString ("\n");
            // Shows that the version is checked before any driver text is copied into the
            // properties.
            EXPECT_TRUE (properties.vendorName.getValue().isEmpty()) << "nothing filled after the refusal";
        }

        LinuxGraphicsDevice hostDevice (configuration.customOffscreenContextPoolSize, true, {});
        // The collector already holds the refusal of the first block, so the second attempt is
        // measured as exactly one more error.
        const auto refusals = reports.errors.size();
        EXPECT_EQ (hostDevice.createGraphicsContext (zek::getCurrentExecutionContext(), configuration, properties,
                                                     shaderInterface), nullptr);
        EXPECT_EQ (reports.errors.size(), refusals + 1);
        EXPECT_EQ (reports.errors[reports.errors.size() - 1], "graphic context doesn't support OpenGL 3.3, update your graphic driver.");
        return;
    }

    // Mesa reads the override when it opens its display: a fresh process.
    juce::StringPairArray environment;
    environment.set ("MESA_GL_VERSION_OVERRIDE", "3.2");
    juce::String output;
    // The text must match the suite and test names above. If either is renamed, this has to
    // follow, or the child will not find the test.
    EXPECT_TRUE (test::runTestInChildProcess ("GLGraphicsContextHostTest.BelowOpenGL33NothingStartsAndTheDeviceGivesNoContext",
                                              environment, output)) << output;
}

//==============================================================================
TEST_F (GLGraphicsContextTest, VideoMemoryIsFoundByFreeingPooledObjectsOldestFirst)
{
    // 8 GiB, 7.95 used: about 51 MiB free, and a margin of 10 % capped at 128 MiB.
    auto context = makeContext ({ { 5, 40 * contextMiB }, { 3, 40 * contextMiB }, { 8, 40 * contextMiB } });
    // Initialised before the collector exists, so the errors checked below can come only from the
    // memory requests.
    ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
    test::ReportCollector reports;

    // A request for 0 bytes still demands the margin. 10 % of 8 GiB is 819.2 MiB, so the cap of
    // 128 MiB applies. 51.2 MiB is too little; freeing frame 3 gives 91.2 and frame 5 gives 131.2,
    // which is enough, so frame 8 stays.
    EXPECT_TRUE (context->requestVideoMemory (0));
    EXPECT_EQ (pool->freedFrames, (std::vector<GraphicsFrameNumber> { 3, 5 })) << "51 + 40 + 40 MiB reach 128 MiB";
    // Not the number of freed objects: two were freed here for a count of 4, and the panic test
    // below ends at 3 with one freed.
    EXPECT_EQ (properties.vramSwapCount.getValue(), 4);
    EXPECT_TRUE (reports.errors.isEmpty());

    // A small margin needs nothing freed.
    configuration.minimumAvailableVideoMemory.setValue (0.001);
    EXPECT_TRUE (context->requestVideoMemory (20 * contextMiB));
    EXPECT_EQ (pool->freedFrames.size(), 2u);
}

TEST_F (GLGraphicsContextTest, VideoMemoryThatCannotBeFreedPanicsOnce)
{
    auto context = makeContext ({ { 2, 10 * contextMiB } });
    ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
    test::ReportCollector reports;

    // Far from any frame an earlier run may have reported in.
    static GraphicsFrameNumber farFrame = 1000000;
    farFrame += 10000;
    context->beginFrame (farFrame);
    // The only pooled object brings the free memory from 51.2 to 61.2 MiB, short of the 128 MiB
    // margin, so the request fails after the pool has been emptied.
    EXPECT_FALSE (context->requestVideoMemory (0));
    EXPECT_EQ (pool->freedFrames, (std::vector<GraphicsFrameNumber> { 2 }));
    EXPECT_EQ (properties.vramSwapCount.getValue(), 3);
    // The number is the full demand in bytes, request plus margin: 0 + 128 MiB = 134217728.
    EXPECT_EQ (reports.errors, juce::StringArray ("Requested Video Ram panic: 134217728"));
    EXPECT_TRUE (reports.sections.contains ("GraphicsContext"));

    // Only 100 frames later: the request is refused again, but its report falls within the silent
    // interval.
    context->beginFrame (farFrame + 100);
    EXPECT_FALSE (context->requestVideoMemory (0));
    EXPECT_EQ (reports.errors.size(), 1) << "rate-limited";
}

TEST_F (GLGraphicsContextTest, WithoutAKnownCardMemoryRequestsAreGrantedWithoutFreeing)
{
    auto context = makeContext ({ { 2, 10 * contextMiB } });
    ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
    test::ReportCollector reports;

    // A software renderer's context: the watcher found no card, so no memory is known.
    properties.videoRamUsage.setValueAndBound (0, 0);
    EXPECT_TRUE (context->requestVideoMemory (512 * contextMiB));
    EXPECT_TRUE (pool->freedFrames.empty());
    EXPECT_TRUE (reports.errors.isEmpty());
    EXPECT_EQ (properties.vramSwapCount.getValue(), 0);
}

TEST_F (GLGraphicsContextTest, ARequestBeyondTheLargestCountIsRefusedWithoutFreeingAnything)
{
    auto context = makeContext ({ { 2, 10 * contextMiB } });
    ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
    test::ReportCollector reports;

    // 8 GiB and nothing used: the margin is 128 MiB.
    properties.videoRamUsage.setValue (0);
    ASSERT_EQ (properties.videoRamUsage.getBound(), 8 * contextGiB);
    // The ordinary case first: 1 GiB plus the 128 MiB margin fits easily into 8 GiB, so the
    // refusals below come from the size of the request alone.
    EXPECT_TRUE (context->requestVideoMemory (contextGiB));

    // A texture too large for any count: its size saturates at the largest one.
    const PixelFormat rgba (PixelColorSpace::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8,
                            PixelCompression::none);
    // 2^40 by 2^40 pixels is already 2^80, far beyond 64 bits. The result has to stick at the
    // maximum, because a wrapped product could look like a small texture.
    const auto impossibleTexture = rgba.getDataSize (1ull << 40, 1ull << 40, std::numeric_limits<juce::int32>::max());
    ASSERT_EQ (impossibleTexture, std::numeric_limits<juce::uint64>::max());

    static GraphicsFrameNumber farFrame = 5000000;
    // The second size tests the sum with the margin. It lies 2^26 below the maximum, so adding
    // 2^27 would wrap round to 2^26 - 1, just under 64 MiB, and seem to fit. The sum has to
    // saturate instead.
    for (const auto bytes : { impossibleTexture, impossibleTexture - (1ull << 26) })
    {
        // Moves beyond the silent interval in each round, so that both refusals are reported and
        // can be counted.
        farFrame += 10000;
        context->beginFrame (farFrame);
        properties.videoRamUsage.setValue (0);
        EXPECT_FALSE (context->requestVideoMemory (bytes)) << bytes;
    }

    EXPECT_TRUE (pool->freedFrames.empty()) << "nothing freed for a request no freeing can meet";
    // Both messages show 2^64 - 1, the saturated demand, although the second request was smaller.
    EXPECT_EQ (reports.errors, juce::StringArray ({ "Requested Video Ram panic: 18446744073709551615",
                                                    "Requested Video Ram panic: 18446744073709551615" }));
}

TEST_F (GLGraphicsContextTest, AReportingPlaceSpeaksAtMostOnceEvery501Frames)
{
    auto context = makeContext();
    test::ReportCollector reports;
    // The caller keeps the frame of the last report, and reportThrottled() updates it. The start
    // value marks a place that has not spoken yet, so even frame 0 reports.
    GraphicsFrameNumber place = GLGraphicsContext::neverReported;

    struct Case { GraphicsFrameNumber frame; bool reported; };
    // The interval runs from the last report, not from the last attempt: 501 - 0 = 501 speaks,
    // 1001 - 501 = 500 is silent, and 1002 - 501 = 501 speaks again.
    const Case cases[] = { { 0, true }, { 0, false }, { 300, false }, { 500, false }, { 501, true }, { 1001, false }, { 1002, true } };

    for (const auto& c : cases)
    {
        context->beginFrame (c.frame);
        const auto before = reports.errors.size();
        context->reportThrottled ("Place", "failed", place, false);
        EXPECT_EQ (reports.errors.size() - before, c.reported ? 1 : 0) << "frame " << c.frame;
    }

    // The limit belongs to the place and not to the text or its severity: at frame 1002 this place
    // has just reported an error, so a different message sent as a warning is silent too. At frame
    // 5000 it gets through, hence a single warning in the end.
    context->reportThrottled ("Place", "as a warning", place, true);
    context->beginFrame (5000);
    context->reportThrottled ("Place", "as a warning", place, true);
    EXPECT_EQ (reports.warnings, juce::StringArray ("as a warning"));
}

TEST (CompositeGraphicsContextObjectManager, FreesFromTheMemberWhoseOldestObjectIsOldest)
{
    // One arrangement of pools, with the frame the composite should name as oldest and the index
    // of the pool that should lose an object.
    struct Case
    {
        std::vector<std::vector<FakeReusablePool::Item>> members;
        GraphicsFrameNumber oldest;
        int freedMember;    // -1: none
    };

    // The third row is a tie between never-used objects, which goes to the earlier member. In the
    // last row member 0 also holds the newest object, yet it is chosen, since only its oldest one,
    // frame 4, is compared.
    const Case cases[] = {
        { { {}, {} }, -1, -1 },
        { { { { 0, 1 } }, {}, { { 7, 1 } }, { { 3, 1 } } }, 3, 3 },     // 0 means never used in a frame: last resort
        { { {}, { { 0, 1 } }, { { 0, 1 } } }, 0, 1 },
        { { { { 9, 1 }, { 4, 1 } }, { { 6, 1 } } }, 4, 0 },
    };

    for (const auto& c : cases)
    {
        // The pools are owned here and the composite only refers to them. Being declared later, it
        // is destroyed before they are.
        std::vector<std::unique_ptr<FakeReusablePool>> members;
        CompositeGraphicsContextObjectManager composite;

        for (auto& items : c.members)
        {
            members.push_back (std::make_unique<FakeReusablePool> (items));
            composite.addManager (*members.back());
        }

        // Asked before the freeing, which changes the answer. Each item has a size of 1 byte, so
        // the returned size also tells whether anything was freed.
        EXPECT_EQ (composite.getOldestObjectFrame(), c.oldest);
        EXPECT_EQ (composite.freeOldestObject(), c.freedMember >= 0 ? 1u : 0u);

        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ (members[i]->freedFrames.size(), (int) i == c.freedMember ? 1u : 0u) << "member " << i;
    }
}

TEST_F (GLGraphicsContextTest, TheFrameCycleAndTheEndReachTheManagersInOrder)
{
    // Outside the block because the pool writes its last note while the context is being
    // destroyed, and that note is checked afterwards.
    std::vector<juce::String> log;
    {
        auto context = makeContext ({ { 1, 100 } }, &log);
        ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Busy Board", false));
        context->beginFrame (42);
        EXPECT_EQ (context->getCurrentFrame(), 42);
        context->releaseContextObjects();

        zek::MemoryBlockDescription report;
        context->collectMemoryUsage (report);
        // The three built-in blocks come first and are listed even when empty, as the frame
        // buffers are here. The pooled item follows, untouched by the release of unused objects,
        // and the parent's size is the sum of its children.
        ASSERT_EQ (report.subBlocks.getNumElements(), 4);
        EXPECT_EQ (report.subBlocks.getTypedElement (0)->identifier.getValue(), "Shader and Program");
        EXPECT_EQ (report.subBlocks.getTypedElement (1)->identifier.getValue(), "Buffer");
        EXPECT_EQ (report.subBlocks.getTypedElement (2)->identifier.getValue(), "Frame Buffer");
        EXPECT_EQ (report.subBlocks.getTypedElement (2)->sizeInBytes.getValue(), 0u);
        EXPECT_EQ (report.subBlocks.getTypedElement (3)->sizeInBytes.getValue(), 100u);
        EXPECT_EQ (report.sizeInBytes.getValue(), 100u);
    }

    // The end may add further notes, so only the first three are fixed. The first being the frame
    // also shows that initialisation announces no frame to the managers.
    ASSERT_GE (log.size(), 3u);
    EXPECT_EQ (log[0], "frame 42");
    EXPECT_EQ (log[1], "unused");
    EXPECT_EQ (log[2], "all") << "the end releases every object";
}

//==============================================================================
TEST_F (GLGraphicsContextTest, APointSizeOutsideTheRangeIsClampedAndReportedOnce)
{
    // Once per process: the case runs in a fresh one, whatever ran before it here.
    if (! test::isChildProcessOfTest())
    {
        juce::String output;
        EXPECT_TRUE (test::runTestInChildProcess ("GLGraphicsContextTest.APointSizeOutsideTheRangeIsClampedAndReportedOnce",
                                                  {}, output)) << output;
        return;
    }

    auto context = makeContext();
    test::ReportCollector reports;
    GLfloat range[2] = {};
    gl().GetFloatv (GL_POINT_SIZE_RANGE, range);
    // The clamped values and the expected text below rest on these limits, so the test stops here
    // on a driver with others.
    ASSERT_EQ (range[0], 1.0f);
    ASSERT_EQ (range[1], 255.0f);

    context->setPointSize (0.5);
    GLfloat size = 0;
    gl().GetFloatv (GL_POINT_SIZE, &size);
    EXPECT_EQ (size, 1.0f);
    EXPECT_EQ (reports.warnings, juce::StringArray ("Point size 0.50 exceed plateform limit [1.00:255.00]"));

    // Clamped to the upper limit just as 0.5 was to the lower one, but without a second warning.
    context->setPointSize (300.0);
    gl().GetFloatv (GL_POINT_SIZE, &size);
    EXPECT_EQ (size, 255.0f);
    context->setPointSize (12.0);
    gl().GetFloatv (GL_POINT_SIZE, &size);
    EXPECT_EQ (size, 12.0f);
    EXPECT_EQ (reports.warnings.size(), 1) << "once per process";
}

TEST_F (GLGraphicsContextTest, RenderStateReachesTheCurrentNativeContext)
{
    auto context = makeContext();

    // From here on the results are mostly read back from the driver rather than from the context,
    // so a setting that stopped in the cache would show.
    context->setCullingMode (CullingMode::front);
    EXPECT_TRUE (gl().IsEnabled (GL_CULL_FACE));
    EXPECT_EQ (getInteger (GL_CULL_FACE_MODE), GL_FRONT);
    context->setCullingMode (CullingMode::none);
    EXPECT_FALSE (gl().IsEnabled (GL_CULL_FACE));

    // The order of the arguments is equation for colour, equation for alpha, then source and
    // destination factor for colour, and the same pair for alpha. All six values are checked
    // separately, so swapped arguments would be noticed.
    context->setBlending (BlendingEquation::add, BlendingEquation::max, BlendingFactor::sourceAlpha,
                          BlendingFactor::oneMinusSourceAlpha, BlendingFactor::one, BlendingFactor::zero);
    EXPECT_TRUE (gl().IsEnabled (GL_BLEND));
    EXPECT_EQ (getInteger (GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
    EXPECT_EQ (getInteger (GL_BLEND_EQUATION_ALPHA), GL_MAX);
    EXPECT_EQ (getInteger (GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ (getInteger (GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ (getInteger (GL_BLEND_SRC_ALPHA), GL_ONE);
    EXPECT_EQ (getInteger (GL_BLEND_DST_ALPHA), GL_ZERO);
    context->disableBlending();
    EXPECT_FALSE (gl().IsEnabled (GL_BLEND));

    context->setDepthState (true, false);
    EXPECT_TRUE (gl().IsEnabled (GL_DEPTH_TEST));
    EXPECT_EQ (getInteger (GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ (getInteger (GL_DEPTH_WRITEMASK), GL_FALSE);
    // Both start as the opposite of what the exchange should return, so each has to be written.
    bool previousTest = false, previousWrite = true;
    context->exchangeDepthState (previousTest, previousWrite, false, true);
    EXPECT_TRUE (previousTest);
    EXPECT_FALSE (previousWrite);
    // Testing off with writing on cannot be done by disabling GL_DEPTH_TEST, because OpenGL then
    // writes no depth either. The comparison that always passes gives the wanted effect.
    EXPECT_EQ (getInteger (GL_DEPTH_FUNC), GL_ALWAYS);
    EXPECT_EQ (getInteger (GL_DEPTH_WRITEMASK), GL_TRUE);

    // A depth clear switches writes on for itself only.
    context->setDepthState (true, false);
    // A depth clear obeys the write mask, so with writes off it would do nothing unless the mask
    // were opened for it and then restored.
    context->clearDepth();
    EXPECT_EQ (getInteger (GL_DEPTH_WRITEMASK), GL_FALSE);

    context->setViewport ({ 1, 2, 30, 40 });
    context->setScissorBox ({ 5, 6, 7, 8 });
    GLint viewport[4] = {}, box[4] = {};
    gl().GetIntegerv (GL_VIEWPORT, viewport);
    gl().GetIntegerv (GL_SCISSOR_BOX, box);
    EXPECT_EQ (std::vector<GLint> (viewport, viewport + 4), (std::vector<GLint> { 1, 2, 30, 40 }));
    EXPECT_EQ (std::vector<GLint> (box, box + 4), (std::vector<GLint> { 5, 6, 7, 8 }));
    EXPECT_EQ (context->getViewport(), (GraphicsRectangle { 1, 2, 30, 40 }));

    context->setWindingOrder (1);
    EXPECT_EQ (getInteger (GL_FRONT_FACE), GL_CW);
    EXPECT_TRUE (context->isWindingOrderClockwise());

    // Alpha 0 clears to transparent black whatever the colour.
    context->clearColor ({ 1.0f, 0.5f, 0.25f, 0.0f });
    // Filled with -1 so that the zeros below must have come from the driver.
    GLfloat clear[4] = { -1, -1, -1, -1 };
    gl().GetFloatv (GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ (std::vector<GLfloat> (clear, clear + 4), (std::vector<GLfloat> { 0, 0, 0, 0 }));

    // The first argument picks the direction: false is unpacking, that is uploads. Packing keeps
    // its own setting, which the last check confirms.
    context->setSwapBytes (false, true);
    EXPECT_EQ (getInteger (GL_UNPACK_SWAP_BYTES), GL_TRUE);
    EXPECT_TRUE (context->getSwapBytes (false));
    EXPECT_FALSE (context->getSwapBytes (true));

    context->setLineSmoothing (true, true);
    EXPECT_TRUE (gl().IsEnabled (GL_LINE_SMOOTH));
    EXPECT_EQ (getInteger (GL_LINE_SMOOTH_HINT), GL_NICEST);

    // Everything a renderer may have left on goes off, vertex arrays included. (The clears above
    // had no frame buffer to clear on a surfaceless context: their errors are dropped first.)
    EXPECT_TRUE (context->clearErrors (false));
    GLuint vertexArray = 0;
    gl().GenVertexArrays (1, &vertexArray);
    // Enabled attribute arrays are stored in the bound vertex array, so it has to stay bound until
    // the flag has been read back.
    gl().BindVertexArray (vertexArray);
    gl().EnableVertexAttribArray (2);
    context->setCullingMode (CullingMode::back);
    context->setBlending (0, 0, 1, 0, 1, 0);
    context->setDepthState (true, true);
    context->disableRenderStates();
    EXPECT_FALSE (gl().IsEnabled (GL_CULL_FACE));
    EXPECT_FALSE (gl().IsEnabled (GL_BLEND));
    EXPECT_FALSE (gl().IsEnabled (GL_DEPTH_TEST));
    EXPECT_FALSE (gl().IsEnabled (GL_LINE_SMOOTH));
    GLint arrayEnabled = -1;
    gl().GetVertexAttribiv (2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &arrayEnabled);
    EXPECT_EQ (arrayEnabled, GL_FALSE);
    gl().BindVertexArray (0);
    gl().DeleteVertexArrays (1, &vertexArray);
    // Meaningful because earlier errors were dropped before this part: nothing since then has
    // raised one.
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

TEST_F (GLGraphicsContextTest, TheFirstStateResetGivesEveryVertexAttributeItsDefaultOnce)
{
    // Filled in before the context is made. The two defaults differ from each other and from the
    // (1, 1, 1, 1) expected of an attribute the interface does not list.
    shaderInterface.vertexAttributes = { { "position", 0, { 0.0f, 0.0f, 0.0f, 1.0f } },
                                         { "colour", 1, { 0.5f, 0.25f, 0.125f, 1.0f } } };
    auto context = makeContext();

    auto attribute = [this] (GLuint index)
    {
        std::vector<GLfloat> value (4, -1.0f);
        gl().GetVertexAttribfv (index, GL_CURRENT_VERTEX_ATTRIB, value.data());
        return value;
    };

    context->resetRenderState();
    EXPECT_EQ (attribute (1), (std::vector<GLfloat> { 0.5f, 0.25f, 0.125f, 1.0f }));
    EXPECT_EQ (attribute (0), (std::vector<GLfloat> { 0.0f, 0.0f, 0.0f, 1.0f }));
    // The highest index is not described by the interface and gets all ones, which shows that the
    // reset covers the whole range and not only the listed attributes.
    EXPECT_EQ (attribute ((GLuint) getInteger (GL_MAX_VERTEX_ATTRIBS) - 1), (std::vector<GLfloat> (4, 1.0f)));
    EXPECT_TRUE (gl().IsEnabled (GL_PRIMITIVE_RESTART));
    // The driver returns the index through a signed integer, hence the cast before comparing with
    // the largest 32-bit value.
    EXPECT_EQ ((GLuint) getInteger (GL_PRIMITIVE_RESTART_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ (getInteger (GL_DEPTH_FUNC), GL_LEQUAL);

    // Set directly at the driver as a marker: if the second reset applied the defaults again, the
    // nines would be gone.
    gl().VertexAttrib4f (1, 9.0f, 9.0f, 9.0f, 9.0f);
    context->resetRenderState();
    EXPECT_EQ (attribute (1), (std::vector<GLfloat> (4, 9.0f))) << "only the first reset sets them";
}

TEST_F (GLGraphicsContextTest, AResetCacheAsksAgainAndIsWarnedAboutOnTheRenderingThread)
{
    auto context = makeContext();
    context->setScissorTest (true);
    gl().Disable (GL_SCISSOR_TEST);     // behind the cache's back
    // The cache still answers with the value it last set, although the driver's state is now off.
    // This shows that it does not ask the driver each time.
    EXPECT_TRUE (native->getFunctionTable().isEnabled (GLFunctionTable::scissorTest));

    juce::StringArray onRenderingThread;
    {
        // Captures only around the reset. The lines are copied out before the capture ends with
        // its block.
        const zek::ScopedDebugOutputCapture debugOutput;
        context->resetCache();
        onRenderingThread = debugOutput.getLines();
    }
    EXPECT_TRUE (onRenderingThread.contains ("Performance warning: do not GLGraphicsContext::resetCache on Rendering thread"))
        << onRenderingThread.joinIntoString ("\n");
    // After the reset the table has to ask the driver again and finds the test disabled.
    EXPECT_FALSE (native->getFunctionTable().isEnabled (GLFunctionTable::scissorTest));

    // Starts with a dummy entry, so that the check for emptiness passes only if the thread really
    // got as far as storing its lines.
    juce::StringArray onOtherThread { "not run" };
    bool otherHadTable = false;
    // A native context is current per thread, so this one makes its own. The same call on the same
    // context then has to stay silent, because this is not the rendering thread.
    std::thread other ([&]
    {
        auto& manager = device->getNativeContextManager();
        auto* offscreen = manager.createOffscreenContext();
        const NativeGraphicsContextScope otherScope (manager, offscreen);
        otherHadTable = otherScope.hasSucceeded();
        const zek::ScopedDebugOutputCapture debugOutput;
        context->resetCache();
        onOtherThread = debugOutput.getLines();
    });
    // Joined before the shared locals are read, and before the context the thread uses can go
    // away.
    other.join();
    EXPECT_TRUE (otherHadTable);
    EXPECT_TRUE (onOtherThread.isEmpty()) << onOtherThread.joinIntoString ("\n");
}

TEST_F (GLGraphicsContextTest, FencesTimersAndTimeStampsNeedACurrentNativeContext)
{
    auto context = makeContext();

    auto fence = context->createFence();
    ASSERT_NE (fence, nullptr);
    // Waits until the driver has completed all commands, the fence included, so even a wait with a
    // timeout of 0 must succeed.
    context->finish();
    EXPECT_TRUE (context->clientWaitFence (fence, 0, nullptr));
    // Starts as true so that the wait has to clear it.
    bool timedOut = true;
    EXPECT_TRUE (context->clientWaitFence (fence, 1000, &timedOut));
    EXPECT_FALSE (timedOut);
    context->waitFence (fence);
    context->deleteFence (fence);
    EXPECT_TRUE (context->clearErrors (false));
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    // The context hands over raw pointers, and the caller owns the timer and the time stamp. The
    // fence above is instead given back through deleteFence().
    std::unique_ptr<GLGraphicsTimer> timer (context->createTimer());
    std::unique_ptr<GLGraphicsTime> time (context->createTime());
    ASSERT_NE (timer, nullptr);
    ASSERT_NE (time, nullptr);
    timer->start();
    timer->stop();
    // Zero is allowed, since nothing is drawn between start and stop.
    EXPECT_GE (timer->getElapsedMilliseconds(), 0.0);

    // Starts as true so that the test passes only if the thread has run and got null for both
    // objects.
    bool madeWithoutContext = true;
    // No native context is current on this thread, although the fixture's is still current on the
    // main one: what counts is the calling thread.
    std::thread other ([&]
    {
        std::unique_ptr<GLGraphicsTimer> orphan (context->createTimer());
        madeWithoutContext = orphan != nullptr || context->createFence() != nullptr;
    });
    other.join();
    EXPECT_FALSE (madeWithoutContext);
}

} // namespace
} // namespace graphics
