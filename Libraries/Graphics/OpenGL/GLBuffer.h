#pragma once

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/Buffer.h"

#include <glad/gl.h>

#include <memory>

namespace zek
{
class BufferLayout;
class MemoryBlockDescription;
}

namespace graphics
{

class GLBufferManager;
class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/**
    One OpenGL buffer object of a graphics context: vertex, index, pixel-transfer, transform-feedback,
    uniform or buffer-texture data. It gets its GL name at allocate and loses it at release (or with
    its last shared pointer); while it has one, its manager lists it.

    Every operation makes its GL calls through the table of the native context current on the calling
    thread (one of the context's); without one, nothing is done and the result is false or null.
    Bindings are read from the table's cache and put back only when they differ.
*/
class GLBuffer : public zek::NameableObject
{
public:
    GLBuffer (GLGraphicsContext& context, GLBufferManager& manager, const juce::String& name);
    /** Releases the buffer when it has a GL name. */
    ~GLBuffer() override;

    /** Makes the GL object (size bytes from data, or uninitialised when data is null) on the target of
        type (a BufferType value) with usage (a BufferUsage value), and joins the manager's list.
        False without a current native context. */
    bool allocate (juce::uint64 size, const void* data, juce::int64 type, juce::int64 usage);
    /** Replaces the contents (same size) or re-specifies the storage (another size); nothing for a
        size of 0 that was 0. False without a GL name or native context. */
    bool update (juce::uint64 size, const void* data);
    /** Maps the storage with access (GL_READ_ONLY, GL_WRITE_ONLY, GL_READ_WRITE); null without a GL
        name or when the driver refuses. */
    void* map (GLenum access);
    /** Ends a mapping; false without a GL name, else the driver's answer. */
    bool unmap();
    /** Copies length bytes on the GPU from sourceOffset to destination's destinationOffset. True for a
        length of 0; false without GL names or when a range goes past its buffer's end. */
    bool copyTo (GLBuffer& destination, juce::uint64 sourceOffset, juce::uint64 destinationOffset, juce::uint64 length);
    using zek::NameableObject::copyTo;
    /** The buffer texture over this buffer, made at the first call with a layout that has a
        buffer-texture format (see getTextureBufferFormat); later calls give the same texture whatever
        layout they pass. 0 when none could be made. */
    GLuint getTextureBuffer (const zek::BufferLayout& layout);
    /** Leaves the manager's list, deletes the buffer texture and the GL object (unbound first from the
        targets that have it) and goes back to the initial values. True. */
    bool release();
    /** Identifier the name, size the bytes, properties "Type", "Usage", "OpenGL ID", "Version". */
    void describeMemory (zek::MemoryBlockDescription& description);

    GLuint getGLName() const noexcept                       { return glName; }
    juce::uint64 getSize() const noexcept                   { return size; }
    juce::int64 getType() const noexcept                    { return type; }
    juce::int64 getUsage() const noexcept                   { return usage; }
    bool isMapped() const noexcept                          { return mapped; }
    GLGraphicsContext& getContext() const noexcept          { return context; }
    /** The change count of the mirrored memory buffer at the last upload; -1: never uploaded. */
    juce::int64 getVersion() const noexcept                 { return version; }
    void setVersion (juce::int64 newVersion) noexcept       { version = newVersion; }

    /** The internal format of a buffer texture over elements of layout (GL_R8I ... GL_RGBA32F); 0 for
        a layout with an offset or a stride, or a component type or count without one. */
    static GLenum getTextureBufferFormat (const zek::BufferLayout& layout);

private:
    GLGraphicsContext& context;
    GLBufferManager& manager;
    juce::int64 version = -1;
    GLuint glName = 0;
    juce::uint64 size = 0;
    juce::int64 type = 0;
    juce::int64 usage = 6;
    GLuint textureView = 0;
    bool mapped = false;

    GLFunctionTable* table() const;

    JUCE_DECLARE_NON_COPYABLE (GLBuffer)
};

//==============================================================================
/**
    Binds a buffer name to the target of a BufferType value while it lives; at the end the binding
    found before goes back when it was not 0 and differs (a previous 0 leaves the buffer bound).
*/
class GLBufferBindingScope
{
public:
    GLBufferBindingScope (GLFunctionTable& table, juce::int64 bufferType, GLuint name);
    ~GLBufferBindingScope();

private:
    GLFunctionTable& table;
    GLenum target, bindingQuery;
    GLuint previous;

    JUCE_DECLARE_NON_COPYABLE (GLBufferBindingScope)
};

//==============================================================================
/**
    A GL buffer seen as a zek::Buffer: reads, writes and comparisons go through mappings of the GL
    storage, copies into another adapter stay on the GPU. The adapter shares its GL buffer (which goes
    with its last share) and may carry a layout of its elements.

    An adapter made by class name has no GL buffer: its size is 0 and it gives no bytes.
*/
class GLBufferAdapter : public zek::Buffer
{
public:
    /** No GL buffer, no layout (creation by class name). */
    GLBufferAdapter();
    /** A new GL buffer of context named name (allocate() makes its GL object); layout may be null. */
    GLBufferAdapter (GLGraphicsContext& context, GLBufferManager& manager, const juce::String& name,
                     std::unique_ptr<zek::BufferLayout> layout);
    ~GLBufferAdapter() override;

    /** GLBuffer::allocate of the GL buffer; false without one. */
    bool allocate (juce::uint64 size, const void* data, juce::int64 type, juce::int64 usage);

    const std::shared_ptr<GLBuffer>& getGLBuffer() const noexcept  { return glBuffer; }
    const zek::BufferLayout* getLayout() const noexcept            { return layout.get(); }
    /** The typed buffer class of the layout's elements ("Int32Buffer", "UInt32Buffer",
        "Float32Buffer"); null for packed elements or without a layout. */
    zek::Class* getElementClass() const noexcept                   { return elementClass; }

    //==============================================================================
    juce::uint64 getSize() const override;
    const void* beginRead() const override;
    void endRead (const void* bytes) const override;
    void* beginWrite() override;
    void endWrite (void* bytes) override;
    void* beginWriteTarget() override;
    void endWriteTarget (void* bytes) override;
    /** Into another adapter: a GPU copy (the target is notified when asked and the copy ran). Else
        the copy through mappings. */
    bool copyBytesTo (zek::Buffer& target, juce::uint64 sourceOffset, juce::uint64 targetOffset,
                      juce::uint64 length, bool notify) const override;

    /** The object as an adapter; null for null or another class. */
    static GLBufferAdapter* asGLBufferAdapter (zek::Object* object);
    static bool isGLBufferAdapter (zek::Object* object)            { return asGLBufferAdapter (object) != nullptr; }

private:
    std::shared_ptr<GLBuffer> glBuffer;
    std::unique_ptr<zek::BufferLayout> layout;
    zek::Class* elementClass = nullptr;

    JUCE_DECLARE_NON_COPYABLE (GLBufferAdapter)
};

/** The meta-class "GLBufferAdapter": base "Buffer"; an instance has no GL buffer. */
class GLBufferAdapterClass : public zek::CppClassOf<GLBufferAdapter, GLBufferAdapterClass>
{
public:
    GLBufferAdapterClass();
};

} // namespace graphics
