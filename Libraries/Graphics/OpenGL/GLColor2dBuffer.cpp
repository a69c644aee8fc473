/*
 * Moves pixel data between memory and the GPU through OpenGL pixel buffers and keeps readers and
 * writers of one buffer apart. An access begins, binds the buffer to map it or to let a texture
 * transfer use it, and ends after the unmap or unbind, with the earlier binding put back. The
 * plain buffer holds a lock from begin to end. The fenced one leaves a GPU fence at the end of an
 * access, and the next access of the opposite kind waits for it.
 */
#include "Graphics/OpenGL/GLColor2dBuffer.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/BufferUsage.h"

namespace graphics
{

namespace
{
bool glColorBufferIsReadUsage (juce::int64 usage)
{
    return usage == BufferUsage::staticRead || usage == BufferUsage::dynamicRead;
}
} // namespace

//==============================================================================
GLColorBuffer::GLColorBuffer (GLGraphicsContext& contextToUse, bool orphan, juce::int64 bufferUsage)
    : context (contextToUse), orphanOnWrite (orphan), usage (bufferUsage)
{
}

GLColorBuffer::~GLColorBuffer()
{
    const juce::ScopedLock held (lock);

    if (bufferName != 0)
    {
        if (auto* table = currentTable())
        {
            table->unbindBuffer (bufferName);
            table->gl().DeleteBuffers (1, &bufferName);
        }

        bufferName = 0;
    }
}

GLFunctionTable* GLColorBuffer::currentTable() const
{
    return currentFunctionTable (context);
}

GLenum GLColorBuffer::getGLUsage() const
{
    return (GLenum) BufferUsage::toOpenGL (usage);
}

GLuint GLColorBuffer::bind (GLFunctionTable& table, GLenum target)
{
    const auto previous = table.getBoundBuffer (target == GL_PIXEL_PACK_BUFFER ? GL_PIXEL_PACK_BUFFER_BINDING
                                                                               : GL_PIXEL_UNPACK_BUFFER_BINDING);
    table.bindBuffer (target, bufferName);
    return previous;
}

// The lock stays held after begin returns, so the matching end must run on the same thread; it is
// re-entrant, so that thread may nest accesses.
bool GLColorBuffer::beginRead (bool)     { lock.enter(); return true; }
bool GLColorBuffer::endRead (bool)       { lock.exit(); return true; }
bool GLColorBuffer::beginWrite (bool)    { lock.enter(); return true; }
bool GLColorBuffer::endWrite (bool)      { lock.exit(); return true; }

// A read usage wins over orphaning: staticRead with orphanOnWrite still gets its storage here, on
// the pack target, while another usage with orphanOnWrite gets only a name. Expects no name yet,
// because GenBuffers overwrites bufferName.
bool GLColorBuffer::allocate (juce::uint64 size)
{
    auto* table = currentTable();

    if (table == nullptr)
        return false;

    table->gl().GenBuffers (1, &bufferName);

    GLenum target = GL_PIXEL_UNPACK_BUFFER;

    if (glColorBufferIsReadUsage (usage))
        target = GL_PIXEL_PACK_BUFFER;
    else if (orphanOnWrite)
        return bufferName != 0;     // the first write mapping makes the storage

    const auto previous = bind (*table, target);
    table->gl().BufferData (target, (GLsizeiptr) size, nullptr, getGLUsage());
    table->bindBuffer (target, previous);
    return bufferName != 0;
}

void* GLColorBuffer::mapBound (GLenum target, GLenum access, juce::uint64 orphanedSize)
{
    void* pointer = nullptr;

    if (auto* table = currentTable(); table != nullptr && bufferName != 0)
    {
        const auto previous = bind (*table, target);

        // Fresh storage lets the GPU go on with the old bytes while new ones are written, so the
        // mapping need not wait for it.
        if (orphanedSize > 0)
            table->gl().BufferData (target, (GLsizeiptr) orphanedSize, nullptr, getGLUsage());

        pointer = table->gl().MapBuffer (target, access);
        // The mapping belongs to the buffer object, not to the binding, so it lasts after the old
        // binding returns.
        table->bindBuffer (target, previous);
    }

    return pointer;
}

const juce::uint8* GLColorBuffer::mapForReading()
{
    if (! beginRead (true))
        return nullptr;

    auto* pointer = mapBound (GL_PIXEL_PACK_BUFFER, GL_READ_ONLY, 0);

    // A failed mapping ends the access it began: the other side would otherwise wait for it forever.
    if (pointer == nullptr)
        endRead (true);

    return static_cast<const juce::uint8*> (pointer);
}

// With orphanOnWrite, size becomes the size of the whole storage: 4096 gives 4096 new bytes with
// undefined contents. Without it, 0 is passed on and size has no effect.
juce::uint8* GLColorBuffer::mapForWriting (juce::uint64 size)
{
    if (! beginWrite (true))
        return nullptr;

    auto* pointer = mapBound (GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY, orphanOnWrite ? size : 0);

    if (pointer == nullptr)
        endWrite (true);

    return static_cast<juce::uint8*> (pointer);
}

// Does not orphan, because the present contents must stay readable. It counts as a write and ends
// with unmapAfterUpdating(), which uses the same pack target.
juce::uint8* GLColorBuffer::mapForUpdating()
{
    if (! beginWrite (true))
        return nullptr;

    auto* pointer = mapBound (GL_PIXEL_PACK_BUFFER, GL_READ_WRITE, 0);

    if (pointer == nullptr)
        endWrite (true);

    return static_cast<juce::uint8*> (pointer);
}

// Ends the access even when nothing could be unmapped, so the other side is not kept waiting. Call
// it only after a mapping that gave a pointer, since a failed one has already ended its access.
// False can also mean that the driver lost the contents while they were mapped.
bool GLColorBuffer::unmap (GLenum target, bool reading)
{
    bool kept = false;

    if (auto* table = currentTable(); table != nullptr && bufferName != 0)
    {
        const auto previous = bind (*table, target);
        kept = table->gl().UnmapBuffer (target) == GL_TRUE;
        table->bindBuffer (target, previous);
    }

    if (reading)
        endRead (true);
    else
        endWrite (true);

    return kept;
}

bool GLColorBuffer::unmapAfterReading()     { return unmap (GL_PIXEL_PACK_BUFFER, true); }
bool GLColorBuffer::unmapAfterWriting()     { return unmap (GL_PIXEL_UNPACK_BUFFER, false); }
bool GLColorBuffer::unmapAfterUpdating()    { return unmap (GL_PIXEL_PACK_BUFFER, false); }

//==============================================================================
void GLFenceSlot::signal (GLGraphicsContext& context)
{
    clear (context);
    handle.store ((juce::uint64) (juce::pointer_sized_uint) context.createFence());
    condition.notify_all();
}

void GLFenceSlot::clear (GLGraphicsContext& context)
{
    // The exchange gives the old handle to one caller only, so a fence is not deleted twice.
    if (const auto old = handle.exchange (0); old != 0)
    {
        context.deleteFence ((GraphicsFence) (juce::pointer_sized_uint) old);
        condition.notify_all();
    }
}

bool GLFenceSlot::clientWait (GLGraphicsContext& context, juce::uint64 timeoutNs, bool& timedOut)
{
    timedOut = false;

    if (handle.load() == 0)
        return true;

    std::unique_lock<std::mutex> held (mutex);
    condition.wait (held, [this] { return handle.load() != 0; });
    // Kept for the exchange below, which empties the slot only if it still holds this fence; if
    // another thread has cleared or replaced it, nothing is deleted here.
    auto fence = handle.load();
    const bool passed = context.clientWaitFence ((GraphicsFence) (juce::pointer_sized_uint) fence, timeoutNs, &timedOut);

    // Consumed only when the GPU passed it; a late fence stays for the next wait.
    if (passed && ! timedOut && handle.compare_exchange_strong (fence, 0))
        context.deleteFence ((GraphicsFence) (juce::pointer_sized_uint) fence);

    return passed;
}

//==============================================================================
GLColorBufferWithFences::GLColorBufferWithFences (GLGraphicsContext& contextToUse, bool orphan, juce::int64 bufferUsage,
                                                  juce::uint64 timeout)
    : GLColorBuffer (contextToUse, orphan, bufferUsage), timeoutNs (timeout)
{
}

GLColorBufferWithFences::~GLColorBufferWithFences()
{
    writtenFence.clear (context);
    readFence.clear (context);
}

bool GLColorBufferWithFences::waitFor (GLFenceSlot& slot)
{
    bool timedOut = false;
    // A timeout counts as failure: the map call then gives null, and the fence stays for another
    // try.
    return slot.clientWait (context, timeoutNs, timedOut) && ! timedOut;
}

// Each side waits for the other's fence: after endWrite() the next beginRead() waits on
// writtenFence and consumes it, and a second beginRead() finds the slot empty and goes on at once.
bool GLColorBufferWithFences::beginRead (bool)     { return waitFor (writtenFence); }
bool GLColorBufferWithFences::beginWrite (bool)    { return waitFor (readFence); }

bool GLColorBufferWithFences::endRead (bool)
{
    readFence.signal (context);
    // Sends the fence on to the GPU; left unflushed, it might not be reached before a wait in
    // another context times out.
    context.flush();
    return true;
}

bool GLColorBufferWithFences::endWrite (bool)
{
    writtenFence.signal (context);
    context.flush();
    return true;
}

//==============================================================================
GLColor2dBuffer::GLColor2dBuffer (GLGraphicsContext& contextToUse, const PixelFormat& format, int width, int height,
                                  int rowBytes, bool orphan, juce::int64 bufferUsage)
    : Color2dBufferOverrides (contextToUse, format, width, height, rowBytes, orphan, bufferUsage)
{
}

GLColor2dBuffer::~GLColor2dBuffer() = default;

// An upload reads from the buffer, hence the read access, which stays open until
// unbindAfterTextureUpload(). The single previousUpload field leaves no room for nested pairs.
bool GLColor2dBuffer::bindForTextureUpload (GLFunctionTable& table)
{
    beginRead (false);
    previousUpload = bind (table, GL_PIXEL_UNPACK_BUFFER);
    return true;
}

void GLColor2dBuffer::unbindAfterTextureUpload (GLFunctionTable& table)
{
    table.bindBuffer (GL_PIXEL_UNPACK_BUFFER, previousUpload);
    endRead (false);
}

// A read-back writes pixels into the buffer, so it takes the write access and holds it until
// unbindAfterReadBack().
bool GLColor2dBuffer::bindForReadBack (GLFunctionTable& table)
{
    beginWrite (false);
    previousPack = bind (table, GL_PIXEL_PACK_BUFFER);
    return true;
}

void GLColor2dBuffer::unbindAfterReadBack (GLFunctionTable& table)
{
    table.bindBuffer (GL_PIXEL_PACK_BUFFER, previousPack);
    endWrite (false);
}

GLColor2dBufferWithFences::GLColor2dBufferWithFences (GLGraphicsContext& contextToUse, const PixelFormat& format, int width,
                                                      int height, int rowBytes, bool orphan, juce::int64 bufferUsage,
                                                      juce::uint64 timeout)
    : Color2dBufferOverrides (contextToUse, format, width, height, rowBytes, orphan, bufferUsage, timeout)
{
}

GLColor2dBufferWithFences::~GLColor2dBufferWithFences() = default;

} // namespace graphics
