// The context's frame-buffer pool and the resampled frame buffers renderers get from it, on a real
// context: reuse by parameters without new GL objects, eviction by age and for memory, the
// multisampled frame buffer resolved into the textures at unbind, and refused memory handing out the
// dummy, which draws nothing.

#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/GLResampledFrameBuffer.h"
#include "Graphics/OpenGL/ReusableGraphicsContextObjectManager.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

using test::ReportCollector;
using test::ScopedGLCallRecorder;

class GLFrameBufferPoolTest : public test::GLBufferLayerTest
{
protected:
    ReusableGraphicsContextObjectManager& pool()    { return context->getFrameBufferPool(); }

    /** A frame of the context; the card's figures (which the idle watcher would clear) stay. */
    void beginFrame (GraphicsFrameNumber frame)
    {
        const auto total = properties.videoRamUsage.getBound();
        const auto used = properties.videoRamUsage.getValue();
        context->beginFrame (frame);
        properties.videoRamUsage.setBound (total);
        properties.videoRamUsage.setValue (used);
    }

    /** size × size, a colour target of type colourType, and a depth target of type depthType unless it is -1. */
    static std::unique_ptr<FrameBufferParameters> makeParameters (int size, int samples, juce::int64 colourType,
                                                                  juce::int64 depthType)
    {
        auto parameters = std::make_unique<FrameBufferParameters> (size, size, samples, false);
        parameters->addColorRenderTarget (colourType, PixelComponents::colorWithAlpha, PixelType::clamped8Bits, false, false,
                                         CubeFace::positiveX);

        if (depthType >= 0)
            parameters->addDepthRenderTarget (depthType, DepthPixelType::clamped24Bits, false, CubeFace::positiveX);

        return parameters;
    }

    /** A pooled frame buffer used (bound and unbound) in frame, then given back. */
    GLFrameBuffer* useInFrame (GraphicsFrameNumber frame, const FrameBufferParameters& parameters)
    {
        beginFrame (frame);
        auto* frameBuffer = context->createManagedFrameBuffer (parameters, nullptr, "Pooled");
        // The null check comes first, so a failed creation is reported here and the caller still
        // gets the null pointer to test.
        EXPECT_TRUE (frameBuffer != nullptr && frameBuffer->bind());

        if (frameBuffer != nullptr)
            frameBuffer->unbind();

        // The frame buffer still counts as in use at this point; callers hand it back with
        // releaseManagedFrameBuffer.
        return frameBuffer;
    }
};

TEST_F (GLFrameBufferPoolTest, EqualParametersInTheNextFrameGetTheSameFrameBufferWithoutGLWork)
{
    const auto parameters = makeParameters (32, 1, RenderTargetType::pixel2dBuffer, RenderTargetType::buffer);
    auto* first = useInFrame (1, *parameters);
    ASSERT_NE (first, nullptr);
    context->releaseManagedFrameBuffer (*first);
    EXPECT_EQ (pool().getNumIdle(), 1);

    // Recording starts after the first frame buffer was made, so a Gen call seen here could only
    // come from the second request.
    ScopedGLCallRecorder calls (table());
    auto* second = useInFrame (2, *parameters);
    EXPECT_EQ (second, first);
    EXPECT_EQ (calls.count ("Gen"), 0) << calls.toString();
    EXPECT_EQ (pool().getNumInUse(), 1);
    EXPECT_EQ (pool().getNumIdle(), 0);

    // Size 16 does not match the pooled size 32, so new GL objects have to be generated.
    auto* other = useInFrame (2, *makeParameters (16, 1, RenderTargetType::pixel2dBuffer, RenderTargetType::buffer));
    EXPECT_NE (other, first) << "other parameters, another frame buffer";
    EXPECT_GT (calls.count ("Gen"), 0);

    context->releaseManagedFrameBuffer (*other);
    // Releasing an idle frame buffer again must not list it twice, or two later requests could be
    // given the same one. The count is 1 because the first frame buffer is still in use.
    context->releaseManagedFrameBuffer (*other);
    EXPECT_EQ (pool().getNumIdle(), 1) << "given back twice, idle once";
}

TEST_F (GLFrameBufferPoolTest, AnIdleFrameBufferLivesTheConfiguredNumberOfFrames)
{
    // The frame numbers below are worked out from this limit of 10, so a changed default stops the
    // test here.
    ASSERT_EQ (configuration.maxAgeOfUnusedReusableObjectInFrames.getValue(), 10);
    auto* frameBuffer = useInFrame (100, *makeParameters (32, 1, RenderTargetType::pixel2dBuffer, -1));
    ASSERT_NE (frameBuffer, nullptr);
    context->releaseManagedFrameBuffer (*frameBuffer);
    EXPECT_GT (pool().getMemorySize(), 1u);

    // Last used in frame 100, the frame buffer is 10 frames old in frame 110 and is kept. In frame
    // 111 its age is 11, past the limit, and beginFrame drops it.
    beginFrame (110);
    EXPECT_EQ (pool().getNumIdle(), 1);
    beginFrame (111);
    EXPECT_EQ (pool().getNumIdle(), 0);
    EXPECT_EQ (pool().getMemorySize(), 1u) << "only the dummy's byte is left";
}

TEST_F (GLFrameBufferPoolTest, MemoryIsTakenFromTheLeastRecentlyUsedIdleFrameBuffer)
{
    const auto parameters = makeParameters (32, 1, RenderTargetType::pixel2dBuffer, -1);
    beginFrame (3);
    // Both are requested before either is given back, so equal parameters cannot lead to the same
    // frame buffer.
    auto* second = context->createManagedFrameBuffer (*parameters, nullptr, "Second");
    auto* third = context->createManagedFrameBuffer (*parameters, nullptr, "Third");
    ASSERT_TRUE (second != nullptr && third != nullptr && second != third);

    // Using both in frame 3 makes them equally old, which leaves the order of release to decide
    // between them.
    for (auto* frameBuffer : { second, third })
    {
        ASSERT_TRUE (frameBuffer->bind());
        frameBuffer->unbind();
    }

    // The other two are still in use, so this makes a third frame buffer, last used in frame 7.
    auto* first = useInFrame (7, *parameters);
    ASSERT_NE (first, nullptr);

    // The newest is given back first, so eviction that went by release order alone would pick the
    // wrong one.
    for (auto* frameBuffer : { first, second, third })
        context->releaseManagedFrameBuffer (*frameBuffer);

    EXPECT_EQ (pool().getOldestObjectFrame(), 3);
    const auto before = pool().getMemorySize();
    const auto freed = pool().freeOldestObject();
    // 32 by 32 pixels of four bytes each, 4096 in all; there is no depth target to add to it.
    EXPECT_EQ (freed, 32u * 32u * 4u);
    EXPECT_EQ (pool().getMemorySize(), before - freed);
    // Stops the test before the two idle entries are read by index.
    ASSERT_EQ (pool().getNumIdle(), 2);
    EXPECT_EQ (pool().getIdleFrameBuffer (0), first);
    EXPECT_EQ (pool().getIdleFrameBuffer (1), third) << "of two equally old, the first given back goes";

    zek::MemoryBlockDescription report;
    context->collectMemoryUsage (report);
    auto* node = report.getOrAddChild ("Frame Buffer");
    EXPECT_EQ (node->sizeInBytes.getValue(), pool().getMemorySize());
    EXPECT_EQ (node->subBlocks.getNumElements(), 3) << "two idle and the dummy";

    // With the idle list emptied, the oldest frame is -1 and there is nothing to free, so
    // freeOldestObject returns 0 instead of failing.
    context->releaseContextObjects();
    EXPECT_EQ (pool().getNumIdle(), 0);
    EXPECT_EQ (pool().getOldestObjectFrame(), -1);
    EXPECT_EQ (pool().freeOldestObject(), 0u);
}

TEST_F (GLFrameBufferPoolTest, AMultisampledFrameBufferIsResolvedIntoTheTexturesAtUnbind)
{
    struct Case { int samples; juce::int64 depthType; int multisampledTargets, resolvedTargets; std::string blits; };
    // With four samples both targets exist multisampled, and the resolved side holds only those
    // asked for as textures: a depth buffer is not resolved, a depth texture is and joins the
    // blit. With one sample there is no multisampled frame buffer, so the resolved one holds both
    // targets and nothing is blitted.
    const Case cases[] = {
        { 4, RenderTargetType::buffer, 2, 1, "Blit colour nearest" },
        { 4, RenderTargetType::pixel2dBuffer, 2, 2, "Blit colour depth nearest" },
        { 1, RenderTargetType::buffer, 0, 2, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blits);
        FrameBuffer* frameBuffer = context->createFrameBuffer (*makeParameters (16, c.samples, RenderTargetType::pixel2dBuffer,
                                                                               c.depthType),
                                                               nullptr, "Scene");
        auto* resampled = dynamic_cast<GLResampledFrameBuffer*> (frameBuffer);
        ASSERT_NE (resampled, nullptr);
        ASSERT_NE (resampled->getResolved(), nullptr);
        EXPECT_EQ (resampled->getParameters().multiSampling.getValue(), c.samples) << "what was asked for";
        EXPECT_EQ (resampled->getResolved()->getParameters().multiSampling.getValue(), 1);
        EXPECT_EQ (resampled->getResolved()->getNumRenderTargets(), c.resolvedTargets);
        // A missing multisampled frame buffer counts as zero targets, which is what the
        // single-sample case expects.
        EXPECT_EQ (resampled->getMultisampled() != nullptr ? resampled->getMultisampled()->getNumRenderTargets() : 0,
                   c.multisampledTargets);

        // This holds for depth too, even when a depth texture was asked for: the texture belongs
        // to the resolved frame buffer.
        if (auto* multisampled = resampled->getMultisampled())
            for (auto& record : multisampled->getRecords())
                EXPECT_NE (record.renderBuffer, nullptr) << "render buffers only";

        auto* texture = dynamic_cast<GLPixel2dBuffer*> (frameBuffer->getPixel2dBuffer (0));
        ASSERT_NE (texture, nullptr);

        ASSERT_TRUE (frameBuffer->bind());
        context->clearColor ({ 0.0f, 1.0f, 0.0f, 1.0f });
        // Recording starts after the clear, so only the calls made by unbind are seen.
        ScopedGLCallRecorder calls (table());
        frameBuffer->unbind();
        // The names are joined without a separator, so a second blit would also make the
        // comparison fail.
        std::string blits;
        for (auto& call : calls.getCalls())
            if (call.rfind ("Blit", 0) == 0)
                blits += call;

        EXPECT_EQ (blits, c.blits);
        // With four samples the green was cleared into the multisampled buffers, so it can only
        // reach this texture through the blit at unbind.
        EXPECT_EQ (test::firstPixel (*texture), std::vector<int> ({ 0, 255, 0, 255 })) << "the texture holds the drawing";
        EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

        const int pooled = pool().getNumInUse();
        // The call also sets the caller's pointer to null. A multisampled frame buffer gives two
        // pool entries back, a single-sampled one gives one.
        context->releaseFrameBuffer (frameBuffer);
        EXPECT_EQ (frameBuffer, nullptr);
        EXPECT_EQ (pool().getNumInUse(), pooled - (c.samples > 1 ? 2 : 1)) << "both given back";
    }
}

TEST_F (GLFrameBufferPoolTest, RefusedMemoryHandsOutTheDummyThatDrawsNothing)
{
    // Has to exist before the frame buffer is created, so that the warning about full memory is
    // collected.
    ReportCollector reports;
    const auto resolvedBytes = 16u * 16u * 4u;
    auto multisampledParameters = makeParameters (16, 4, RenderTargetType::buffer, RenderTargetType::buffer);
    const auto multisampledBytes = GLFrameBuffer::estimateMemory (*multisampledParameters, table().getMaxSamples());
    // The strict comparison matters: the room left below is one byte less than the multisampled
    // size, and that must still hold the 1024 bytes of the resolved texture.
    ASSERT_GT (multisampledBytes, (juce::uint64) resolvedBytes);

    // Room for the resolved texture but not for the multisampled render buffers.
    const juce::uint64 total = 1 << 20;
    // The share of video memory the configuration wants kept available; the pool may not use it,
    // so it is taken off the room as well.
    const auto margin = (juce::uint64) ((double) total * configuration.minimumAvailableVideoMemory.getValue());
    properties.videoRamUsage.setBound (total);
    // Leaves multisampledBytes - 1 bytes above the margin, one too few for the render buffers.
    properties.videoRamUsage.setValue (total - margin - multisampledBytes + 1);

    FrameBuffer* frameBuffer = context->createFrameBuffer (*makeParameters (16, 4, RenderTargetType::pixel2dBuffer,
                                                                           RenderTargetType::buffer),
                                                           nullptr, "Scene");
    auto* resampled = dynamic_cast<GLResampledFrameBuffer*> (frameBuffer);
    ASSERT_NE (resampled, nullptr);
    // Only the multisampled half falls back to the dummy; the resolved half is a real frame buffer
    // with its own texture.
    EXPECT_NE (resampled->getResolved(), pool().getDummy());
    EXPECT_EQ (resampled->getMultisampled(), pool().getDummy());
    EXPECT_TRUE (reports.warnings.contains ("FrameBuffer creation: Memory is full")) << reports.warnings.joinIntoString ("|");
    EXPECT_FALSE (frameBuffer->bind()) << "nothing is drawn";

    auto* texture = dynamic_cast<GLPixel2dBuffer*> (frameBuffer->getPixel2dBuffer (0));
    ASSERT_NE (texture, nullptr);
    ScopedGLCallRecorder calls (table());
    // Nothing was drawn, so a blit here could only replace the texture's content with something
    // meaningless.
    frameBuffer->unbind();
    EXPECT_EQ (calls.count ("Blit"), 0) << "the textures stay as they were";

    context->releaseFrameBuffer (frameBuffer);
    EXPECT_EQ (pool().getNumInUse(), 0);
    // Two halves were released but only the resolved one becomes idle.
    EXPECT_EQ (pool().getNumIdle(), 1) << "the dummy is never idle";
    // 1024 bytes for the resolved texture, which stays in the pool, and one for the dummy.
    EXPECT_EQ (pool().getMemorySize(), resolvedBytes + 1u);

    // This removes the dummy along with the idle frame buffers, so even its single byte is gone
    // from the total.
    pool().releaseAllObjects();
    EXPECT_EQ (pool().getDummy(), nullptr);
    EXPECT_EQ (pool().getMemorySize(), 0u);
}

} // namespace
} // namespace graphics
