/*
 * Checks how a JUCE image that refers to a colour buffer locks that buffer, above all when the
 * buffer belongs to a graphics context. Creating a BitmapData takes the lock and destroying it
 * gives the lock back, so the inner scopes below mark what happens during and after it.
 * RecordingManager hands out CountingNativeContext objects and logs what becomes current or is
 * released, while GpuSideTestBuffer notes the current context at lock and unlock. Together they
 * give the order: create, make current, lock, unlock, done, release. The last test covers a plain
 * in-memory buffer, which needs no context.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Buffer/Color2dBufferReferenceImage.h"
#include "Graphics/Buffer/Tests/GpuSideTestBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/GraphicsContextColorBuffer.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include <cstdlib>

namespace graphics
{
namespace
{

class GraphicsReferenceImageTest : public typetest::GraphicsTypeTest {};

/** A native context that can or cannot be made current, counting what it is asked. */
class CountingNativeContext : public NativeGraphicsContext
{
public:
    explicit CountingNativeContext (bool canBeMadeCurrentToUse) : canBeMadeCurrent (canBeMadeCurrentToUse) {}

    // The call is counted even when it is refused, so a count of 1 means that it was tried, not
    // that it succeeded.
    bool makeCurrent() override                     { ++makeCurrentCalls; return canBeMadeCurrent; }
    void doneCurrent() override                     { ++doneCurrentCalls; }
    NativeHandle getHandle() override               { return this; }
    void swapBuffers() override {}
    bool setSwapInterval (int) override             { return false; }
    // The return type is a reference, so there is no null to hand back; ending the process makes
    // an unexpected call obvious.
    GLFunctionTable& getFunctionTable() override    { std::abort(); }   // no GPU call is made here

    const bool canBeMadeCurrent;
    int makeCurrentCalls = 0, doneCurrentCalls = 0;
};

/** Makes off-screen contexts and records the thread's current context and the releases. */
class RecordingManager : public NativeGraphicsContextManager
{
public:
    explicit RecordingManager (bool contextsCanBeMadeCurrent) : canBeMadeCurrent (contextsCanBeMadeCurrent) {}

    NativeHandle lockSharedContext() override                       { return nullptr; }
    bool unlockSharedContext (NativeHandle) override                { return true; }
    NativeGraphicsContext* createReferenceContext() override        { return nullptr; }
    NativeGraphicsContext* getNextPooledContext() override          { return nullptr; }

    NativeGraphicsContext* createOffscreenContext() override
    {
        // The manager keeps ownership for its whole life. Releasing a context only records it, so
        // tests can still read its counters and compare its address afterwards.
        created.push_back (std::make_unique<CountingNativeContext> (canBeMadeCurrent));
        return created.back().get();
    }

    bool releaseOffscreenContext (NativeGraphicsContext* context) override
    {
        released.push_back (context);
        return true;
    }

    NativeGraphicsContext* createGPUAffinityContext (int) override  { return nullptr; }
    bool releaseContext (NativeGraphicsContext*) override           { return false; }
    // Clearing the current context appends a null entry instead of removing one. The last entry is
    // the current context, and the whole list shows the order of changes.
    void setThreadCurrentContext (NativeGraphicsContext* context) override  { currentHistory.push_back (context); }
    NativeGraphicsContext* getThreadCurrentContext() override       { return currentHistory.empty() ? nullptr : currentHistory.back(); }
    bool isContextAlive (NativeGraphicsContext*) override           { return true; }

    const bool canBeMadeCurrent;
    std::vector<std::unique_ptr<CountingNativeContext>> created;
    std::vector<NativeGraphicsContext*> released, currentHistory;
};

TEST_F (GraphicsReferenceImageTest, GpuSideBufferIsLockedWithAnOffscreenContextCurrent)
{
    RecordingManager manager (true);
    test::InertGraphicsContext graphicsContext (&manager);
    test::GpuSideTestBuffer buffer (graphicsContext, manager);

    auto image = buffer.toJuceImage (juce::Image::ARGB);
    auto* reference = dynamic_cast<Color2dBufferRerefenceImage*> (image.getPixelData());
    // The cast proves that the image refers to the buffer itself. A converted copy would carry
    // other pixel data, and the lock checks would test nothing.
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (reference->getGraphicsContext(), &graphicsContext);

    {
        // Constructing this locks the buffer at once, and the end of the block unlocks it. The
        // context must be created and current by the next line and not yet released.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
        ASSERT_EQ (manager.created.size(), 1u);
        auto* offscreen = manager.created[0].get();
        EXPECT_EQ (offscreen->makeCurrentCalls, 1);
        EXPECT_EQ (buffer.currentWhenLocked, offscreen) << "made current before the lock";
        EXPECT_EQ (bitmap.data, buffer.pixelBuffer.beginRead());
        EXPECT_TRUE (manager.released.empty());
    }

    auto* offscreen = manager.created[0].get();
    EXPECT_EQ (buffer.unlocks, 1);
    EXPECT_EQ (buffer.currentWhenUnlocked, offscreen) << "unlocked before the context goes";
    EXPECT_EQ (offscreen->doneCurrentCalls, 1);
    // The null entry shows that the thread is left without a current context, as it was before the
    // lock.
    EXPECT_EQ (manager.currentHistory, (std::vector<NativeGraphicsContext*> { offscreen, nullptr }));
    EXPECT_EQ (manager.released, (std::vector<NativeGraphicsContext*> { offscreen }));
}

TEST_F (GraphicsReferenceImageTest, ContextThatCannotBeMadeCurrentIsDroppedAndTheLockGoesAhead)
{
    RecordingManager manager (false);
    test::InertGraphicsContext graphicsContext (&manager);
    test::GpuSideTestBuffer buffer (graphicsContext, manager);
    auto image = buffer.toJuceImage (juce::Image::ARGB);

    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
        ASSERT_EQ (manager.created.size(), 1u);
        // The refused context is already released while the lock is still held, as it serves no
        // purpose. The bytes are handed out all the same, with no context current.
        EXPECT_EQ (manager.released, (std::vector<NativeGraphicsContext*> { manager.created[0].get() }));
        EXPECT_NE (bitmap.data, nullptr);
        EXPECT_EQ (buffer.currentWhenLocked, nullptr);
    }

    EXPECT_EQ (buffer.unlocks, 1);
    // A context that never became current must not be asked to stop being current.
    EXPECT_EQ (manager.created[0]->doneCurrentCalls, 0);
    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr);
}

TEST_F (GraphicsReferenceImageTest, TheThreadsOwnContextStepsAsideForTheLockAndIsCurrentAgainAfterIt)
{
    for (const bool offscreenCanBeMadeCurrent : { true, false })
    {
        SCOPED_TRACE (offscreenCanBeMadeCurrent ? "off-screen context current" : "off-screen context refused");
        RecordingManager manager (offscreenCanBeMadeCurrent);
        CountingNativeContext pooled (true);
        // Set directly on the manager, without calling makeCurrent, so the pooled context's
        // counters start at 0 and count only what the lock does.
        manager.setThreadCurrentContext (&pooled);
        test::InertGraphicsContext graphicsContext (&manager);
        test::GpuSideTestBuffer buffer (graphicsContext, manager);
        auto image = buffer.toJuceImage (juce::Image::ARGB);

        {
            const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
            EXPECT_EQ (pooled.doneCurrentCalls, 1) << "not current beside the lock's context";
            // If the off-screen context is refused, the manager must name the thread's own context
            // by the time the buffer is locked, not null and not the refused one.
            EXPECT_EQ (buffer.currentWhenLocked, offscreenCanBeMadeCurrent ? manager.created[0].get() : &pooled);
        }

        EXPECT_EQ (buffer.unlocks, 1);
        EXPECT_EQ (manager.getThreadCurrentContext(), &pooled);
        // Exactly one call in both rounds: the context was set aside once and has to be brought
        // back once, whether or not the off-screen one could be used.
        EXPECT_EQ (pooled.makeCurrentCalls, 1) << "made current again";
        EXPECT_EQ (manager.released, (std::vector<NativeGraphicsContext*> { manager.created[0].get() }));
    }
}

TEST_F (GraphicsReferenceImageTest, InMemoryBufferLocksByModeAndClonesToASoftwareCopy)
{
    OwnedColor2dBuffer buffer (PixelFormat (PixelColorSpace::bgra, 0, PixelSubSampling::none,
                                            zek::BufferComponentType::int8, PixelCompression::none), 3, 2);
    auto image = buffer.toJuceImage (juce::Image::ARGB);
    auto* reference = dynamic_cast<Color2dBufferRerefenceImage*> (image.getPixelData());
    ASSERT_NE (reference, nullptr);
    // The buffer is not a GraphicsContextColorBuffer, so there is no context to report and its
    // lock needs none.
    EXPECT_EQ (reference->getGraphicsContext(), nullptr);

    {
        const juce::Image::BitmapData section (image, 1, 1, 2, 1, juce::Image::BitmapData::readOnly);
        // The section starts at (1, 1), so its data is one line of 3 * 4 = 12 bytes plus one pixel
        // of 4 bytes into the buffer. The stride remains that of the full image, not of the
        // 2-pixel section.
        EXPECT_EQ (section.data, static_cast<const juce::uint8*> (buffer.pixelBuffer.beginRead()) + 12 + 4);
        EXPECT_EQ (section.lineStride, 12);
        EXPECT_EQ (section.pixelStride, 4);
    }

    // JUCE clones shared pixel data before changing it; the clone is a copy, never a null image.
    image.setPixelAt (0, 0, juce::Colour (0xff010203));
    const juce::Image sharer = image;
    // Because sharer refers to the same pixel data, this call has to clone it. From here on image
    // owns a separate copy, while sharer still refers to the buffer.
    image.duplicateIfShared();
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff010203));
    image.setPixelAt (0, 0, juce::Colours::white);
    EXPECT_EQ (sharer.getPixelAt (0, 0), juce::Colour (0xff010203)) << "the buffer keeps its pixels";
}

} // namespace
} // namespace graphics
