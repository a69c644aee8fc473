#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/PixelFormat.h"

#include <glad/gl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/**
    The pixels of an image held in a GL buffer object (a pixel buffer) of a graphics context, filled by
    a producer context through a mapped pointer and read by a consumer context (another thread with
    its own native context of the same share group). Every GL call goes through the native context
    current on the calling thread.

    The accesses are framed by beginRead/endRead and beginWrite/endWrite: here one re-entrant lock
    serialises them all; the fenced kind waits on GL fences instead. host is true for accesses
    through a mapped pointer, false for the GPU transfers of the texture uploads and read-backs.
*/
class GLColorBuffer
{
public:
    /** usage is a BufferUsage value. */
    GLColorBuffer (GLGraphicsContext& context, bool orphanOnWrite, juce::int64 usage);
    /** Deletes the buffer object (unbound first wherever it is bound), under the lock. */
    virtual ~GLColorBuffer();

    virtual bool beginRead (bool host);
    virtual bool endRead (bool host);
    virtual bool beginWrite (bool host);
    virtual bool endWrite (bool host);

    /** Makes the buffer object: pack storage of size bytes for a read usage, else unpack storage,
        unless orphan on write defers the storage to the first write mapping. False without a
        current native context. */
    bool allocate (juce::uint64 size);
    /** Begins a read and maps the pixels read-only; null (no access open) when the begin or the map
        fails. */
    const juce::uint8* mapForReading();
    /** Unmaps and ends the read; false when the contents were lost. */
    bool unmapAfterReading();
    /** Begins a write and maps size bytes write-only (re-specified first with orphan on write); null
        (no access open) when the begin or the map fails. */
    juce::uint8* mapForWriting (juce::uint64 size);
    /** Unmaps and ends the write; false when the contents were lost. */
    bool unmapAfterWriting();
    /** Begins a write and maps the pixels for reading and writing, as they are (never orphaned), for
        the graphics layer's own pass over what a read-back left there (images offer no read-write
        lock). Null (no access open) when the begin or the map fails. */
    juce::uint8* mapForUpdating();
    /** Unmaps and ends the update; false when the contents were lost. */
    bool unmapAfterUpdating();

    GLuint getBufferName() const noexcept                           { return bufferName; }
    GLGraphicsContext& getGraphicsContext() noexcept                { return context; }

protected:
    GLGraphicsContext& context;
    GLuint bufferName = 0;
    const bool orphanOnWrite;
    const juce::int64 usage;
    juce::CriticalSection lock;

    /** The table of the calling thread's native context; null without one. */
    GLFunctionTable* currentTable() const;
    /** Binds the buffer on target (pack or unpack), returning what was bound there. */
    GLuint bind (GLFunctionTable& table, GLenum target);
    GLenum getGLUsage() const;

private:
    /** Maps the buffer object bound on target with access (re-specified first with orphanedSize
        bytes when that is not 0), the previous binding put back; null when it cannot. */
    void* mapBound (GLenum target, GLenum access, juce::uint64 orphanedSize);
    bool unmap (GLenum target, bool reading);

    JUCE_DECLARE_NON_COPYABLE (GLColorBuffer)
};

//==============================================================================
/**
    One GL fence passed between two threads: its sync handle (0: none) is read and exchanged
    atomically; a client wait holds the mutex while the slot is empty or the GPU has not reached the
    fence, signal and clear broadcast the condition variable without taking it.
*/
class GLFenceSlot
{
public:
    GLFenceSlot() = default;

    /** Replaces the fence with a new one placed now (the old one, never waited for, is deleted). */
    void signal (GLGraphicsContext& context);
    /** Deletes the fence, if any. */
    void clear (GLGraphicsContext& context);
    /** Without a fence: true at once. Otherwise waits at most timeoutNs for the GPU to pass it: true
        when it did (the fence is consumed), true with timedOut set when time ran out (the fence
        stays), false when the wait failed. */
    bool clientWait (GLGraphicsContext& context, juce::uint64 timeoutNs, bool& timedOut);

    bool hasFence() const noexcept                                  { return handle.load() != 0; }
    /** The sync object held; null for none. */
    GraphicsFence getFence() const noexcept                         { return (GraphicsFence) (juce::pointer_sized_uint) handle.load(); }

private:
    std::atomic<juce::uint64> handle { 0 };
    std::mutex mutex;
    std::condition_variable condition;
};

//==============================================================================
/**
    A GL colour buffer whose two sides hold no common lock: each access waits, at most the client-wait
    time-out, for the fence the other side placed at the end of its last access (a write waits for
    the last read, a read for the last write), and places its own when it ends (flushing its context
    so that the other one sees it).
*/
class GLColorBufferWithFences : public GLColorBuffer
{
public:
    GLColorBufferWithFences (GLGraphicsContext& context, bool orphanOnWrite, juce::int64 usage, juce::uint64 timeoutNs);
    /** Deletes both fences. */
    ~GLColorBufferWithFences() override;

    /** False when the last write's fence was not passed in time (it stays for a later read). */
    bool beginRead (bool host) override;
    bool endRead (bool host) override;
    /** False when the last read's fence was not passed in time. */
    bool beginWrite (bool host) override;
    bool endWrite (bool host) override;

    const GLFenceSlot& getWrittenFence() const noexcept             { return writtenFence; }
    const GLFenceSlot& getReadFence() const noexcept                { return readFence; }

private:
    const juce::uint64 timeoutNs;
    GLFenceSlot writtenFence, readFence;

    bool waitFor (GLFenceSlot& slot);
};

//==============================================================================
/** A 2D colour buffer over a GL colour buffer of kind T: read and write locks map the buffer object,
    a read-write lock is never given. */
template <class T>
class Color2dBufferOverrides : public Color2dBuffer, public T
{
public:
    template <class... Extra>
    Color2dBufferOverrides (GLGraphicsContext& context, const PixelFormat& format, int width, int height, int rowBytes,
                            bool orphanOnWrite, juce::int64 usage, Extra... extra)
        : T (context, orphanOnWrite, usage, extra...), rowBytes (rowBytes),
          width ((juce::uint64) juce::jmax (0, width)), height ((juce::uint64) juce::jmax (0, height))
    {
        pixelFormat.setValues (format, zek::Notify::no);
        T::allocate (getDataSize());
    }

    const PixelFormat& getPixelFormat() const override          { return pixelFormat; }
    int getWidth() const override                               { return (int) width; }
    int getHeight() const override                              { return (int) height; }
    int getLineStride() const override                          { return rowBytes; }

    const juce::uint8* lockForReading() override                { return T::mapForReading(); }
    bool unlockReading (const juce::uint8*) override            { return T::unmapAfterReading(); }
    juce::uint8* lockForReadWrite() override                    { return nullptr; }
    bool unlockReadWrite (juce::uint8*) override                { return false; }
    juce::uint8* lockForWriting() override                      { return T::mapForWriting (getDataSize()); }
    bool unlockWriting (juce::uint8*) override                  { return T::unmapAfterWriting(); }

private:
    PixelFormat pixelFormat;
    const int rowBytes;
    const juce::uint64 width, height;
};

//==============================================================================
/**
    A GL colour buffer serialised by one lock. Textures upload from it and read back into it through
    the pixel unpack and pack targets at offset 0 of its buffer object, on the GPU, instead of
    through a host lock.
*/
class GLColor2dBuffer : public Color2dBufferOverrides<GLColorBuffer>
{
public:
    GLColor2dBuffer (GLGraphicsContext& context, const PixelFormat& format, int width, int height, int rowBytes,
                     bool orphanOnWrite, juce::int64 usage);
    ~GLColor2dBuffer() override;

    /** Takes the lock and binds the buffer object as the pixel-unpack source. */
    bool bindForTextureUpload (GLFunctionTable& table);
    /** Puts the previous unpack binding back and leaves the lock. */
    void unbindAfterTextureUpload (GLFunctionTable& table);
    /** Takes the lock and binds the buffer object as the pixel-pack destination. */
    bool bindForReadBack (GLFunctionTable& table);
    /** Puts the previous pack binding back and leaves the lock. */
    void unbindAfterReadBack (GLFunctionTable& table);

private:
    GLuint previousUpload = 0, previousPack = 0;
};

/** The meta-class "GLColor2dBuffer": abstract, base "Color2dBuffer". */
class GLColor2dBufferClass : public zek::CppClassOf<GLColor2dBuffer, GLColor2dBufferClass>
{
public:
    GLColor2dBufferClass();
};

//==============================================================================
/** A GL colour buffer whose producer and consumer synchronise through fences. Textures treat it as
    an ordinary colour buffer, through its read and write locks. */
class GLColor2dBufferWithFences : public Color2dBufferOverrides<GLColorBufferWithFences>
{
public:
    GLColor2dBufferWithFences (GLGraphicsContext& context, const PixelFormat& format, int width, int height, int rowBytes,
                               bool orphanOnWrite, juce::int64 usage, juce::uint64 timeoutNs);
    ~GLColor2dBufferWithFences() override;
};

} // namespace graphics
