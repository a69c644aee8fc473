// GL buffers and their adapters on a real context: storage kept or re-specified by size, GPU copies
// and their ranges, buffer-texture views, release, the memory report; the buffer manager's mirrors
// of memory buffers and the deletions other threads hand to the context's next frame.

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Zek/Standard/BufferLayout.h"
#include "Zek/Standard/MemoryBlockDescription.h"
#include "Zek/Standard/VectorBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace graphics
{
namespace
{

using test::ScopedGLCallRecorder;

// Checks buffers by the GL calls they cause, by GL queries and by the bytes mapped back. Buffers
// come from the context's manager, which either creates them directly or keeps one as a mirror of
// a memory buffer and uploads again when that buffer's change count has moved. Adapters present a
// GL buffer as an ordinary buffer object. The last tests follow deletions: the owner thread's are
// handled at once, those of other threads wait in a queue until the frame start or a flush.
class GLBufferTest : public test::GLBufferLayerTest
{
protected:
    std::shared_ptr<GLBuffer> makeBuffer (juce::uint64 size, const void* data = nullptr, juce::int64 type = BufferType::array,
                                          const juce::String& name = "Test")
    {
        return context->getBufferManager().createBuffer (name, size, data, type, BufferUsage::staticDraw);
    }

    // The vector starts out as zeros, so a failed mapping is reported and gives zeros back.
    // Unmapping is tried in either case; without a mapping it has nothing to copy or free here.
    std::vector<juce::uint8> readBack (GLBuffer& buffer)
    {
        std::vector<juce::uint8> bytes ((size_t) buffer.getSize());
        auto* mapped = buffer.map (GL_READ_ONLY);
        EXPECT_NE (mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy (bytes.data(), mapped, bytes.size());
        buffer.unmap();
        return bytes;
    }
};

TEST_F (GLBufferTest, UpdatesKeepTheStorageOfTheSameSizeAndReSpecifyAnother)
{
    const juce::uint8 first[] = { 1, 2, 3, 4 }, second[] = { 5, 6, 7, 8 }, longer[] = { 9, 9, 9, 9, 9, 9 };
    auto buffer = makeBuffer (4, first);
    ASSERT_NE (buffer, nullptr);
    ASSERT_NE (buffer->getGLName(), 0u);

    ScopedGLCallRecorder calls (table());
    EXPECT_TRUE (buffer->update (4, second));
    EXPECT_EQ (calls.toString(), "BufferSubData 4");
    EXPECT_EQ (readBack (*buffer), std::vector<juce::uint8> ({ 5, 6, 7, 8 }));

    calls.clear();
    EXPECT_TRUE (buffer->update (6, longer));
    EXPECT_EQ (calls.toString(), "BufferData 6");
    EXPECT_EQ (buffer->getSize(), 6u);

    // The buffer is made while the recorder runs, so the list is cleared afterwards and holds only
    // what the update does.
    auto empty = makeBuffer (0);
    calls.clear();
    EXPECT_TRUE (empty->update (0, nullptr));
    EXPECT_EQ (calls.toString(), "") << "nothing to send";
}

TEST_F (GLBufferTest, CopiesStayInsideBothBuffers)
{
    const juce::uint8 bytes[] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    auto source = makeBuffer (8, bytes);
    auto target = makeBuffer (4);
    // Constructed directly and never given storage, so it has no GL name.
    GLBuffer unallocated (*context, context->getBufferManager(), "none");

    struct Case { juce::uint64 from, to, length; bool result; const char* what; };
    // The source has 8 bytes and the target 4. Offset 6 plus 4 is 10 and too far for the source; 2
    // plus 4 is 6 and too far for the target. The wrapping offset is 2 below 2^64, so adding 4
    // gives 2, which a plain comparison of the sum with the size would let through.
    const Case cases[] = {
        { 0, 0, 0, true, "nothing to copy" },
        { 8, 4, 0, true, "nothing to copy at the ends" },
        { 6, 0, 4, false, "past the source's end" },
        { 0, 2, 4, false, "past the target's end" },
        { ~0ull - 1, 0, 4, false, "an offset that wraps" },
        { 2, 0, 4, true, "inside both" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (source->copyTo (*target, c.from, c.to, c.length), c.result) << c.what;

    // Only the last case moves bytes: source offsets 2 to 5 hold 3, 4, 5 and 6.
    EXPECT_EQ (readBack (*target), std::vector<juce::uint8> ({ 3, 4, 5, 6 }));
    // A length of 0 succeeded above, so the missing name alone makes this fail.
    EXPECT_FALSE (source->copyTo (unallocated, 0, 0, 0)) << "a target without GL name";
}

TEST_F (GLBufferTest, ReleaseGoesBackToTheInitialValues)
{
    // Type and usage differ from the initial values, as does the version set next, so each reset
    // can be seen.
    auto buffer = context->getBufferManager().createBuffer ("Indices", 64, nullptr, BufferType::index, BufferUsage::streamRead);
    buffer->setVersion (3);
    EXPECT_EQ (context->getBufferManager().getNumLiveBuffers(), 1);
    const auto name = buffer->getGLName();
    // Bound on purpose, so that release has a binding to clear.
    table().bindBuffer (GL_ELEMENT_ARRAY_BUFFER, name);

    EXPECT_TRUE (buffer->release());
    EXPECT_EQ (buffer->getVersion(), -1);
    EXPECT_EQ (buffer->getGLName(), 0u);
    EXPECT_EQ (buffer->getSize(), 0u);
    EXPECT_EQ (buffer->getType(), BufferType::array);
    EXPECT_EQ (buffer->getUsage(), BufferUsage::dynamicDraw);
    EXPECT_EQ (buffer->map (GL_READ_ONLY), nullptr);
    EXPECT_FALSE (buffer->unmap());
    EXPECT_EQ (context->getBufferManager().getNumLiveBuffers(), 0);
    EXPECT_EQ (table().getBoundBuffer (GL_ELEMENT_ARRAY_BUFFER_BINDING), 0u) << "unbound before deletion";
    EXPECT_FALSE (gl().IsBuffer (name));
}

TEST_F (GLBufferTest, TheTextureViewTakesTheFormatOfItsFirstLayout)
{
    auto buffer = makeBuffer (48);
    // 16 bytes is just the tight size of four floats, yet the layout is refused: a stride that
    // leaves no gaps is still a stride.
    EXPECT_EQ (buffer->getTextureBuffer (zek::BufferLayout (4, zek::BufferComponentType::float32, 0, 16)), 0u) << "a stride";
    // GL has no buffer texture format with 64-bit floats.
    EXPECT_EQ (buffer->getTextureBuffer (zek::BufferLayout (3, zek::BufferComponentType::float64)), 0u) << "doubles";

    // The two refusals above must not have fixed a format, as this layout still decides it.
    const auto view = buffer->getTextureBuffer (zek::BufferLayout (3, zek::BufferComponentType::float32));
    ASSERT_NE (view, 0u);
    GLint format = 0;
    table().getTextureBindings (GL_TEXTURE_BUFFER)->bindTexture (view);
    gl().GetTexLevelParameteriv (GL_TEXTURE_BUFFER, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ (format, GL_RGB32F);

    // The view exists by now, so a layout that would need another format gets the same texture and
    // changes nothing.
    EXPECT_EQ (buffer->getTextureBuffer (zek::BufferLayout (1, zek::BufferComponentType::int8)), view);

    struct Case { juce::uint64 components; juce::int64 type; GLenum format; };
    // Component count and type together choose the format, with integer types giving the integer
    // formats. Five components, or 24-bit integers, have no match and give 0.
    const Case cases[] = {
        { 1, zek::BufferComponentType::int8, GL_R8I }, { 2, zek::BufferComponentType::uint16, GL_RG16UI },
        { 4, zek::BufferComponentType::float16, GL_RGBA16F }, { 3, zek::BufferComponentType::uint32, GL_RGB32UI },
        { 5, zek::BufferComponentType::float32, 0 }, { 2, zek::BufferComponentType::int24, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GLBuffer::getTextureBufferFormat (zek::BufferLayout (c.components, c.type)), c.format) << c.components;
}

TEST_F (GLBufferTest, TheMemoryReportListsEveryLiveBuffer)
{
    // Both pointers are kept to the end of the test, because the report covers only buffers that
    // are alive.
    auto mesh = makeBuffer (1024, nullptr, BufferType::array, "Mesh");
    auto other = makeBuffer (16, nullptr, BufferType::uniform, "Other");

    zek::MemoryBlockDescription block;
    mesh->describeMemory (block);
    EXPECT_EQ (block.identifier.getValue(), "Mesh");
    EXPECT_EQ (block.sizeInBytes.getValue(), 1024u);
    ASSERT_EQ (block.properties.getNumElements(), 4);
    const char* names[] = { "Type", "Usage", "OpenGL ID", "Version" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (block.properties.getTypedElement (i)->name.getValue(), names[i]);
    EXPECT_EQ (block.properties.getTypedElement (0)->value.getValue(), "array");
    EXPECT_EQ (block.properties.getTypedElement (1)->value.getValue(), "staticDraw");
    EXPECT_EQ (block.properties.getTypedElement (2)->value.getValue(), juce::String (mesh->getGLName()));

    zek::MemoryBlockDescription report;
    context->collectMemoryUsage (report);
    // A missing child would be added empty here, so the counts that follow are what prove that the
    // context reported the buffers. Their sizes, 1024 and 16, add up to 1040.
    auto* buffers = report.getOrAddChild ("Buffer");
    EXPECT_EQ (buffers->subBlocks.getNumElements(), 2);
    EXPECT_EQ (buffers->sizeInBytes.getValue(), 1040u);
}

TEST_F (GLBufferTest, AdaptersReadThroughMappingsAndCopyOnTheGPU)
{
    const float values[] = { 1.0f, 2.0f, 3.0f };
    const zek::BufferLayout layout (3, zek::BufferComponentType::float32);
    std::unique_ptr<GLBufferAdapter> adapter (context->createBuffer ("Positions", sizeof (values), values,
                                                                     BufferType::array, BufferUsage::staticDraw));
    ASSERT_NE (adapter, nullptr);
    EXPECT_EQ (adapter->getSize(), sizeof (values));
    EXPECT_EQ (adapter->getLayout(), nullptr);
    EXPECT_TRUE (GLBufferAdapter::isGLBufferAdapter (adapter.get()));

    zek::Float32Buffer withLayout;
    // The buffer serves only to carry a layout: a Float32Buffer goes in, but the adapter's element
    // class is UInt32Buffer for two 16-bit components.
    withLayout.getLayout().set (2, zek::BufferComponentType::uint16, 0, 0, zek::Notify::no);
    std::unique_ptr<GLBufferAdapter> typed (context->createBuffer ("Typed", 12, nullptr, BufferType::array,
                                                                   BufferUsage::staticDraw, &withLayout));
    ASSERT_NE (typed, nullptr);
    ASSERT_NE (typed->getLayout(), nullptr);
    EXPECT_EQ (typed->getLayout()->numComponents.getValue(), 2u);
    EXPECT_EQ (typed->getElementClass(), zek::findClass ("UInt32Buffer"));

    ScopedGLCallRecorder calls (table());
    zek::UInt8Buffer memory;
    memory.setSizeInBytes (sizeof (values), false);
    // The target is plain memory, so the bytes have to be read through a mapping of the GL buffer.
    EXPECT_TRUE (adapter->copyAllTo (memory, false));
    EXPECT_EQ (std::memcmp (memory.beginRead(), values, sizeof (values)), 0);
    EXPECT_EQ (calls.count ("MapBuffer"), 1) << "a read-only mapping of the adapter";

    calls.clear();
    EXPECT_TRUE (adapter->copyAllTo (*typed, false));
    EXPECT_EQ (calls.toString(), "CopyBufferSubData 12") << "no mapping between two GL buffers";
    // Comes after the check of the call list, since comparing contents may add calls of its own.
    EXPECT_TRUE (typed->contentEquals (*adapter));

    // An adapter made by class name has no GL buffer behind it; its size is then 0 and reading
    // gives null.
    auto byName = typetest::createByName<GLBufferAdapter> ("GLBufferAdapter");
    ASSERT_NE (byName, nullptr);
    EXPECT_EQ (byName->getGLBuffer(), nullptr);
    EXPECT_EQ (byName->getSize(), 0u);
    EXPECT_EQ (byName->beginRead(), nullptr);
}

//==============================================================================
TEST_F (GLBufferTest, MirrorsUploadOnceUntilTheirBufferChanges)
{
    auto& manager = context->getBufferManager();
    zek::UInt8Buffer memory;
    memory.setSizeInBytes (16, false);

    ScopedGLCallRecorder calls (table());
    auto first = manager.getBuffer (memory, "Memory", BufferType::array, BufferUsage::dynamicDraw);
    ASSERT_NE (first, nullptr);
    // The prefix takes in both BufferData and BufferSubData, so a second upload of either kind
    // would be noticed.
    EXPECT_EQ (calls.count ("Buffer"), 1);
    EXPECT_EQ (first->getVersion(), memory.getNumChanges());

    calls.clear();
    // Asks for another type and usage, which neither makes a second mirror nor alters the first.
    EXPECT_EQ (manager.getBuffer (memory, "Memory", BufferType::index, BufferUsage::staticRead), first);
    EXPECT_EQ (calls.toString(), "") << "unchanged: no upload";
    EXPECT_EQ (first->getType(), BufferType::array) << "fixed by the first request";

    static_cast<juce::uint8*> (memory.beginWrite())[0] = 42;
    memory.endWrite (nullptr);
    // Moves the change count that the mirror's version is compared with. The whole 16 bytes are
    // then sent, although only one byte differs.
    memory.changed();
    EXPECT_EQ (manager.getBuffer (memory, "Memory", BufferType::array, BufferUsage::dynamicDraw), first);
    EXPECT_EQ (manager.getBuffer (memory, "Memory", BufferType::array, BufferUsage::dynamicDraw), first);
    EXPECT_EQ (calls.toString(), "BufferSubData 16") << "one upload after one change";
    EXPECT_EQ (readBack (*first)[0], 42);

    std::unique_ptr<GLBufferAdapter> adapter (context->createBuffer ("Adapter", 8, nullptr, BufferType::array, BufferUsage::staticDraw));
    // An adapter already has a GL buffer, so that one is returned and the name, type and usage
    // given here play no part.
    EXPECT_EQ (manager.getBuffer (*adapter, "x", BufferType::array, BufferUsage::staticDraw), adapter->getGLBuffer());
    EXPECT_EQ (manager.getNumMirrors(), 1) << "an adapter is no mirror";

    context->releaseBuffer (memory);
    EXPECT_EQ (manager.findBuffer (memory), nullptr);
}

TEST_F (GLBufferTest, DeletionsOnAnotherThreadWaitForTheNextFrameInOrder)
{
    auto& manager = context->getBufferManager();
    auto* first = new zek::UInt8Buffer();
    auto* second = new zek::UInt8Buffer();
    zek::UInt8Buffer local;

    for (auto* memory : { first, second, &local })
    {
        memory->setSizeInBytes (4, false);
        // The result is not kept: a share held here would keep the GL buffer alive and spoil the
        // count of live buffers at the end.
        ASSERT_NE (manager.getBuffer (*memory, "Memory", BufferType::array, BufferUsage::dynamicDraw), nullptr);
    }

    const auto liveBefore = manager.getNumLiveBuffers();
    // Both are gone once the thread is joined, but their mirrors stay because GL objects are
    // released on the rendering thread.
    std::thread ([&] { delete first; delete second; }).join();
    EXPECT_EQ (manager.getNumMirrors(), 3) << "not before the frame";
    EXPECT_EQ (manager.getNumPending(), 2);

    context->beginFrame (1);
    EXPECT_EQ (manager.getNumMirrors(), 1);
    EXPECT_EQ (manager.getNumPending(), 0);
    EXPECT_EQ (manager.getNumLiveBuffers(), liveBefore - 2) << "their GL buffers went with the last share";
}

TEST_F (GLBufferTest, TheContextReleasesItsBuffersWhenDestroyed)
{
    zek::UInt8Buffer memory;
    memory.setSizeInBytes (8, false);
    const auto name = context->getBufferManager().getBuffer (memory, "Memory", BufferType::array, BufferUsage::staticDraw)->getGLName();
    ASSERT_TRUE (gl().IsBuffer (name));

    // The native context stays current, so GL can still be asked about the name afterwards.
    context.reset();
    EXPECT_FALSE (gl().IsBuffer (name));
}

/** Forgets what it is handed, in order. */
class RecordingPostponer final : public DeletedCallbackPostponer
{
public:
    // Addresses of objects that may already be freed, kept for comparison and never to be
    // followed.
    std::vector<const void*> handed;
    void objectDeletedOnOwnerThread (zek::Object* object) override  { handed.push_back (object); }
};

TEST_F (GLBufferTest, ThePostponerHandsDeletionsInOrderAndDropsThemOnceClosed)
{
    RecordingPostponer postponer;
    zek::UInt8Buffer* dying[3] = { new zek::UInt8Buffer(), new zek::UInt8Buffer(), new zek::UInt8Buffer() };
    // Noted before the deletions, so the order can be checked without touching the objects.
    const void* addresses[3] = { dying[0], dying[1], dying[2] };

    for (auto* object : dying)
        postponer.attach (*object);

    // Deleted in the opposite order to that in which they were attached, so the list shows that
    // the order of deletion counts.
    std::thread ([&] { delete dying[1]; delete dying[0]; }).join();
    EXPECT_TRUE (postponer.handed.empty());
    postponer.flush();
    EXPECT_EQ (postponer.handed, std::vector<const void*> ({ addresses[1], addresses[0] }));

    postponer.close();
    zek::UInt8Buffer ownerThreadOne;
    // Attached after the closing and still alive at the last check, so it adds nothing to the
    // count.
    postponer.attach (ownerThreadOne);
    std::thread ([&] { delete dying[2]; }).join();
    EXPECT_EQ (postponer.getNumPending(), 0) << "closed: other threads are not heard";

    {
        // Deleted at the end of the block on the owner thread, and handed over at once without a
        // flush. With the two flushed before, that makes three.
        zek::UInt8Buffer gone;
        postponer.attach (gone);
    }
    EXPECT_EQ (postponer.handed.size(), 3u) << "the owner thread's own deletion is still handled";
}

} // namespace
} // namespace graphics
