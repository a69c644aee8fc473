// Colour buffers in GL pixel buffers passed from a producer thread (its own native context) to the
// consumer's textures, serialised by a lock or by fences: which accesses wait, which fences are
// consumed, kept or replaced, and a failed mapping that still ends its access.

#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/BufferUsage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

namespace graphics
{
namespace
{

using test::rgbaBytes;

class GLColorBufferTest : public test::GLBufferLayerTest
{
protected:
    /** Fills the whole buffer with one colour through its write lock; false when the lock gave nothing. */
    static bool fill (Color2dBuffer& buffer, juce::uint8 red, juce::uint8 green)
    {
        auto* bytes = buffer.lockForWriting();

        if (bytes == nullptr)
            return false;

        for (juce::uint64 i = 0; i < buffer.getDataSize(); i += 4)
        {
            const juce::uint8 pixel[] = { red, green, 0, 255 };
            std::memcpy (bytes + i, pixel, 4);
        }

        return buffer.unlockWriting (bytes);
    }

};

TEST_F (GLColorBufferTest, AProducerThreadsImageReachesTheConsumersTexture)
{
    for (const bool fenced : { false, true })
    {
        SCOPED_TRACE (fenced ? "with fences" : "with a lock");
        std::unique_ptr<Color2dBuffer> buffer (fenced
            ? static_cast<Color2dBuffer*> (context->createColor2dBufferWithFences (rgbaBytes(), 8, 8, 32, true, BufferUsage::streamDraw,
                                                                                   1000000000))
            : static_cast<Color2dBuffer*> (context->createColor2dBuffer (rgbaBytes(), 8, 8, 32, true, BufferUsage::streamDraw)));
        ASSERT_NE (buffer, nullptr);
        EXPECT_EQ (buffer->getDataSize(), 256u);
        EXPECT_EQ (buffer->lockForReadWrite(), nullptr) << "no read-write access";
        EXPECT_FALSE (buffer->unlockReadWrite (nullptr));

        bool written = false;
        onOtherContext ([&] { written = fill (*buffer, 255, 0); });
        ASSERT_TRUE (written);

        auto texture = context->createPixel2dBuffer ({ buffer.get() }, 0);
        ASSERT_NE (texture->getTextureId(), 0u);
        EXPECT_EQ (test::firstPixel (*texture), std::vector<int> ({ 255, 0, 0, 255 }));

        if (auto* withFences = dynamic_cast<GLColor2dBufferWithFences*> (buffer.get()))
        {
            EXPECT_FALSE (withFences->getWrittenFence().hasFence()) << "consumed by the upload";
            EXPECT_TRUE (withFences->getReadFence().hasFence()) << "the upload's read, for the next write";
        }

        EXPECT_EQ (dynamic_cast<GLColor2dBuffer*> (buffer.get()) != nullptr, ! fenced) << "the fenced class is no GL colour buffer";
        EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
    }
}

TEST_F (GLColorBufferTest, TheFirstAccessesWaitForNothingAndASecondWriteReplacesTheFence)
{
    std::unique_ptr<GLColor2dBufferWithFences> buffer (context->createColor2dBufferWithFences (
        rgbaBytes(), 4, 4, 16, false, BufferUsage::streamDraw, 1000000000));
    ASSERT_NE (buffer, nullptr);
    EXPECT_FALSE (buffer->getReadFence().hasFence());

    auto* bytes = buffer->lockForReading();
    ASSERT_NE (bytes, nullptr) << "no write yet: nothing to wait for";
    EXPECT_TRUE (buffer->unlockReading (bytes));
    EXPECT_TRUE (buffer->getReadFence().hasFence());

    ASSERT_TRUE (fill (*buffer, 0, 255));
    EXPECT_FALSE (buffer->getReadFence().hasFence()) << "the write consumed the read's fence";
    const auto firstWrite = buffer->getWrittenFence().getFence();
    ASSERT_NE (firstWrite, nullptr);

    ASSERT_TRUE (fill (*buffer, 0, 128)) << "two writes in a row: the read fence is empty, no wait";
    const auto secondWrite = buffer->getWrittenFence().getFence();
    ASSERT_NE (secondWrite, nullptr);
    EXPECT_EQ (gl().IsSync ((GLsync) secondWrite), GL_TRUE);

    // The driver's fences are its own allocations: the second write's fence, made just after the
    // first one was deleted, may take the same address (the sanitized build's allocator never
    // gives an address back so soon; the release build's may). Two live fences never share one.
    if (secondWrite != firstWrite)
        EXPECT_EQ (gl().IsSync ((GLsync) firstWrite), GL_FALSE) << "the unconsumed fence is deleted";
}

/** A context whose fences never pass in time. */
class LateFenceContext : public GLGraphicsContext
{
public:
    using GLGraphicsContext::GLGraphicsContext;

    bool clientWaitFence (GraphicsFence, juce::uint64, bool* timedOut) override
    {
        *timedOut = true;
        return true;
    }
};

TEST_F (GLColorBufferTest, AReadWhoseFenceIsLateGivesNothingAndKeepsIt)
{
    LateFenceContext late (*device, configuration, properties, shaderInterface);
    GLColor2dBufferWithFences buffer (late, rgbaBytes(), 4, 4, 16, false, BufferUsage::streamDraw, 0);
    ASSERT_TRUE (fill (buffer, 255, 0)) << "no read fence yet";
    const auto written = buffer.getWrittenFence().getFence();
    ASSERT_NE (written, nullptr);

    EXPECT_EQ (buffer.lockForReading(), nullptr);
    EXPECT_EQ (buffer.getWrittenFence().getFence(), written) << "kept for a later wait";
    EXPECT_EQ (buffer.lockForReading(), nullptr);
}

TEST_F (GLColorBufferTest, AFailedMappingEndsTheAccessItBegan)
{
    std::unique_ptr<GLColor2dBufferWithFences> buffer (context->createColor2dBufferWithFences (
        rgbaBytes(), 4, 4, 16, false, BufferUsage::streamDraw, 1000000000));
    auto& entryPoints = gl();
    const auto saved = entryPoints.MapBuffer;
    entryPoints.MapBuffer = [] (GLenum, GLenum) -> void* { return nullptr; };
    EXPECT_EQ (buffer->lockForWriting(), nullptr);
    entryPoints.MapBuffer = saved;

    EXPECT_TRUE (buffer->getWrittenFence().hasFence()) << "the write ended: its fence is placed";
    auto* bytes = buffer->lockForReading();
    EXPECT_NE (bytes, nullptr) << "the reader does not wait for an access left open";
    buffer->unlockReading (bytes);

    std::unique_ptr<GLColor2dBuffer> locked (context->createColor2dBuffer (rgbaBytes(), 4, 4, 16, false, BufferUsage::streamDraw));
    entryPoints.MapBuffer = [] (GLenum, GLenum) -> void* { return nullptr; };
    EXPECT_EQ (locked->lockForWriting(), nullptr);
    entryPoints.MapBuffer = saved;

    // Another thread must get in; should it block on a lock left taken, the buffer is left to it.
    auto* producerContext = device->getNativeContextManager().createOffscreenContext();
    ASSERT_NE (producerContext, nullptr);
    auto written = std::make_shared<std::promise<bool>>();
    auto result = written->get_future();
    std::thread producer ([written, producerContext, &manager = device->getNativeContextManager(), buffer = locked.get()]
    {
        NativeGraphicsContextScope producerScope (manager, producerContext);
        written->set_value (producerScope.hasSucceeded() && fill (*buffer, 1, 2));
    });

    if (result.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        // Blocked for good: the buffer and the thread are left to themselves.
        locked.release();
        producer.detach();
        FAIL() << "the lock was not left: another thread cannot get in";
    }

    // The thread still gives its context back after answering: it ends before the device goes.
    producer.join();
    EXPECT_TRUE (result.get());
}

TEST_F (GLColorBufferTest, OrphanOnWriteMakesNoStorageUntilTheFirstWriteAndReadUsagesPackStorageAtOnce)
{
    struct Case { bool orphan; int usage; GLenum target; GLint size; };
    const Case cases[] = {
        { true, BufferUsage::streamDraw, GL_PIXEL_UNPACK_BUFFER, 0 },
        { false, BufferUsage::streamDraw, GL_PIXEL_UNPACK_BUFFER, 64 },
        { true, BufferUsage::dynamicRead, GL_PIXEL_PACK_BUFFER, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.usage);
        std::unique_ptr<GLColor2dBuffer> buffer (context->createColor2dBuffer (rgbaBytes(), 4, 4, 16, c.orphan, c.usage));
        ASSERT_NE (buffer->getBufferName(), 0u);
        GLint size = -1;
        gl().BindBuffer (c.target, buffer->getBufferName());
        gl().GetBufferParameteriv (c.target, GL_BUFFER_SIZE, &size);
        gl().BindBuffer (c.target, 0);
        EXPECT_EQ (size, c.size);
    }
}

} // namespace
} // namespace graphics
