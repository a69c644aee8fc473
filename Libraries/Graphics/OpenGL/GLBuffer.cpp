/*
 * Manages the life of an OpenGL buffer object and presents it as an ordinary zek::Buffer.
 * GLBuffer::allocate has to come first: it creates the name, records size, type and usage, and
 * registers the buffer with the manager; update, map, unmap and copyTo report failure until then,
 * or when there is no function table. release undoes all this and leaves an empty object that can
 * be allocated again. GLBufferAdapter forwards to a shared GLBuffer, its begin methods mapping the
 * storage and the matching end methods unmapping it.
 */
#include "Graphics/OpenGL/GLBuffer.h"

#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Zek/Standard/BufferLayout.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{

//==============================================================================
GLBufferBindingScope::GLBufferBindingScope (GLFunctionTable& tableToUse, juce::int64 bufferType, GLuint name)
    : table (tableToUse), target (BufferType::toOpenGL (bufferType)),
      bindingQuery (BufferType::toOpenGLBindingQuery (bufferType)),
      previous (tableToUse.getBoundBuffer (bindingQuery))
{
    // Binding is skipped when the buffer is already the bound one.
    if (previous != name)
        table.bindBuffer (target, name);
}

GLBufferBindingScope::~GLBufferBindingScope()
{
    // A previous binding of 0 is not put back, so the buffer then stays bound after the scope. The
    // second test saves a bind when the earlier buffer is already current.
    if (previous != 0 && previous != table.getBoundBuffer (bindingQuery))
        table.bindBuffer (target, previous);
}

//==============================================================================
GLBuffer::GLBuffer (GLGraphicsContext& contextToUse, GLBufferManager& managerToUse, const juce::String& bufferName)
    : zek::NameableObject (zek::NameableObjectClass::getInstance(), bufferName),
      context (contextToUse), manager (managerToUse)
{
}

GLBuffer::~GLBuffer()
{
    // A buffer with a name is registered with the manager, and release takes it off the list
    // before the object dies. The manager therefore has to outlive its buffers.
    if (glName != 0)
        release();
}

GLFunctionTable* GLBuffer::table() const
{
    return currentFunctionTable (context);
}

bool GLBuffer::allocate (juce::uint64 newSize, const void* data, juce::int64 newType, juce::int64 newUsage)
{
    auto* gl = table();

    if (gl == nullptr)
        return false;

    // Has to run before the fields are set: release resets size, type and usage, and would wipe
    // the new values.
    if (glName != 0)
        release();

    size = newSize;
    usage = newUsage;
    type = newType;
    gl->gl().GenBuffers (1, &glName);

    {
        const GLBufferBindingScope binding (*gl, type, glName);
        gl->gl().BufferData (BufferType::toOpenGL (type), (GLsizeiptr) size, data, BufferUsage::toOpenGL (usage));
    }

    manager.registerBuffer (*this);
    return true;
}

bool GLBuffer::update (juce::uint64 newSize, const void* data)
{
    auto* gl = table();

    if (gl == nullptr || glName == 0)
        return false;

    if (newSize == size && newSize == 0)
        return true;

    const GLBufferBindingScope binding (*gl, type, glName);
    const auto target = BufferType::toOpenGL (type);

    // Another size replaces the storage under the same name, with the usage given to allocate; an
    // equal size overwrites the bytes in place. A buffer of 1024 bytes keeps its storage for 1024
    // new bytes and gets new storage for 2048.
    if (newSize != size)
    {
        size = newSize;
        gl->gl().BufferData (target, (GLsizeiptr) size, data, BufferUsage::toOpenGL (usage));
    }
    else
    {
        gl->gl().BufferSubData (target, 0, (GLsizeiptr) size, data);
    }

    return true;
}

void* GLBuffer::map (GLenum access)
{
    auto* gl = table();

    if (gl == nullptr || glName == 0)
        return nullptr;

    // The binding is needed only for the call itself. The mapping belongs to the buffer object, so
    // the pointer stays valid after the scope has restored the earlier binding, until unmap.
    const GLBufferBindingScope binding (*gl, type, glName);
    auto* pointer = gl->gl().MapBuffer (BufferType::toOpenGL (type), access);

    if (pointer != nullptr)
        mapped = true;

    return pointer;
}

bool GLBuffer::unmap()
{
    auto* gl = table();

    if (gl == nullptr || glName == 0)
        return false;

    const GLBufferBindingScope binding (*gl, type, glName);
    // OpenGL returns GL_FALSE when the contents were lost while mapped; the buffer is unmapped in
    // that case too, so the flag is cleared either way.
    const auto result = gl->gl().UnmapBuffer (BufferType::toOpenGL (type));
    mapped = false;
    return result == GL_TRUE;
}

bool GLBuffer::copyTo (GLBuffer& destination, juce::uint64 sourceOffset, juce::uint64 destinationOffset, juce::uint64 length)
{
    auto* gl = table();

    if (gl == nullptr || glName == 0 || destination.glName == 0)
        return false;

    if (length == 0)
        return true;

    // Compared by subtraction because offset + length could wrap around in unsigned arithmetic;
    // the offset test before it keeps the subtraction from wrapping. With a size of 100 and an
    // offset of 40, a length of 60 passes and 61 is refused.
    if (sourceOffset > size || length > size - sourceOffset
        || destinationOffset > destination.size || length > destination.size - destinationOffset)
        return false;

    // Offsets and length are pointer-sized: past 2 GiB a 32-bit offset would copy other bytes.
    gl->gl().BindBuffer (GL_COPY_READ_BUFFER, glName);
    // The two copy targets exist for such transfers, so the array and index bindings stay
    // untouched and no binding scope is needed.
    gl->gl().BindBuffer (GL_COPY_WRITE_BUFFER, destination.glName);
    gl->gl().CopyBufferSubData (GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, (GLintptr) sourceOffset,
                                (GLintptr) destinationOffset, (GLsizeiptr) length);
    gl->gl().BindBuffer (GL_COPY_READ_BUFFER, 0);
    gl->gl().BindBuffer (GL_COPY_WRITE_BUFFER, 0);
    return true;
}

GLenum GLBuffer::getTextureBufferFormat (const zek::BufferLayout& layout)
{
    // A texture buffer reads its texels back to back from the start of the storage, so a layout
    // with an offset or an explicit stride has no matching format.
    if (layout.offset.getValue() != 0 || layout.stride.getValue() != 0)
        return 0;

    static constexpr GLenum formats[4][8] = {
        { GL_R8I, GL_R8UI, GL_R16I, GL_R16UI, GL_R32I, GL_R32UI, GL_R16F, GL_R32F },
        { GL_RG8I, GL_RG8UI, GL_RG16I, GL_RG16UI, GL_RG32I, GL_RG32UI, GL_RG16F, GL_RG32F },
        { GL_RGB8I, GL_RGB8UI, GL_RGB16I, GL_RGB16UI, GL_RGB32I, GL_RGB32UI, GL_RGB16F, GL_RGB32F },
        { GL_RGBA8I, GL_RGBA8UI, GL_RGBA16I, GL_RGBA16UI, GL_RGBA32I, GL_RGBA32UI, GL_RGBA16F, GL_RGBA32F },
    };

    using Component = zek::BufferComponentType;
    const auto components = layout.numComponents.getValue();
    int column = -1;

    switch (layout.componentType.getValue())
    {
        case Component::int8:     column = 0; break;
        case Component::uint8:    column = 1; break;
        case Component::int16:    column = 2; break;
        case Component::uint16:   column = 3; break;
        case Component::int32:    column = 4; break;
        case Component::uint32:   column = 5; break;
        case Component::float16:  column = 6; break;
        case Component::float32:  column = 7; break;
        default:                  break;
    }

    if (column < 0 || components < 1 || components > 4)
        return 0;

    // The row is the component count less one, the column the component type: four uint8
    // components give formats[3][1], GL_RGBA8UI.
    return formats[components - 1][column];
}

GLuint GLBuffer::getTextureBuffer (const zek::BufferLayout& layout)
{
    // The view is made once and kept until release, so the layout counts only in the call that
    // creates it.
    if (textureView != 0)
        return textureView;

    auto* gl = table();
    const auto format = getTextureBufferFormat (layout);

    if (gl == nullptr || format == 0)
        return 0;

    gl->gl().GenTextures (1, &textureView);
    auto* bindings = gl->getTextureBindings (GL_TEXTURE_BUFFER);
    const auto previous = bindings->getBoundTextureOfActiveUnit();

    if (previous != textureView)
        bindings->bindTexture (textureView);

    // Attaches the buffer's storage without copying, so later writes to the buffer show through
    // the texture.
    gl->gl().TexBuffer (GL_TEXTURE_BUFFER, format, glName);

    if (previous != 0 && previous != bindings->getBoundTextureOfActiveUnit())
        bindings->bindTexture (previous);

    return textureView;
}

bool GLBuffer::release()
{
    // Done first, while name and size still hold the values the buffer was registered with.
    manager.unregisterBuffer (*this);

    if (auto* gl = table())
    {
        if (textureView != 0)
        {
            gl->getTextureBindings (GL_TEXTURE_BUFFER)->unbindTexture (textureView);
            gl->gl().DeleteTextures (1, &textureView);
        }

        if (glName != 0)
        {
            gl->unbindBuffer (glName);
            gl->gl().DeleteBuffers (1, &glName);
        }
    }

    textureView = 0;
    version = -1;
    glName = 0;
    size = 0;
    type = BufferType::array;
    usage = BufferUsage::dynamicDraw;
    mapped = false;
    return true;
}

void GLBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (size);
    description.addProperty ("Type", BufferType (type).toString());
    description.addProperty ("Usage", BufferUsage (usage).toString());
    description.addProperty ("OpenGL ID", juce::String (glName));
    description.addProperty ("Version", juce::String (getNumChanges()));
}

//==============================================================================
namespace
{
    // Chosen by the kind of number, not its width: int8 gives Int32Buffer just as int32 does. No
    // layout, or another component type, gives null.
    zek::Class* elementClassOf (const zek::BufferLayout* layout)
    {
        if (layout == nullptr)
            return nullptr;

        using Component = zek::BufferComponentType;

        switch (layout->componentType.getValue())
        {
            case Component::int8: case Component::int16: case Component::int32: case Component::int24:
                return zek::findClass ("Int32Buffer");
            case Component::uint8: case Component::uint16: case Component::uint32:
                return zek::findClass ("UInt32Buffer");
            case Component::float16: case Component::float32: case Component::float64:
                return zek::findClass ("Float32Buffer");
            default:
                return nullptr;
        }
    }
}

GLBufferAdapter::GLBufferAdapter() = default;

// The element class is read from the layout member because layoutToKeep is null once moved from.
// This relies on layout being declared before elementClass. No OpenGL storage exists until
// allocate.
GLBufferAdapter::GLBufferAdapter (GLGraphicsContext& context, GLBufferManager& manager, const juce::String& bufferName,
                                  std::unique_ptr<zek::BufferLayout> layoutToKeep)
    : glBuffer (std::make_shared<GLBuffer> (context, manager, bufferName)),
      layout (std::move (layoutToKeep)),
      elementClass (elementClassOf (layout.get()))
{
}

GLBufferAdapter::~GLBufferAdapter() = default;

bool GLBufferAdapter::allocate (juce::uint64 size, const void* data, juce::int64 type, juce::int64 usage)
{
    return glBuffer != nullptr && glBuffer->allocate (size, data, type, usage);
}

juce::uint64 GLBufferAdapter::getSize() const
{
    return glBuffer != nullptr ? glBuffer->getSize() : 0;
}

const void* GLBufferAdapter::beginRead() const
{
    return glBuffer != nullptr ? glBuffer->map (GL_READ_ONLY) : nullptr;
}

void GLBufferAdapter::endRead (const void* bytes) const
{
    // Null bytes mean that the begin call mapped nothing, so there is nothing to unmap.
    if (glBuffer != nullptr && bytes != nullptr)
        glBuffer->unmap();
}

void* GLBufferAdapter::beginWrite()
{
    // Mapped for reading as well, so a caller can change some bytes and rely on the others;
    // beginWriteTarget maps write-only, and its pointer must not be read.
    return glBuffer != nullptr ? glBuffer->map (GL_READ_WRITE) : nullptr;
}

void GLBufferAdapter::endWrite (void* bytes)
{
    if (glBuffer != nullptr && bytes != nullptr)
        glBuffer->unmap();
}

void* GLBufferAdapter::beginWriteTarget()
{
    return glBuffer != nullptr ? glBuffer->map (GL_WRITE_ONLY) : nullptr;
}

void GLBufferAdapter::endWriteTarget (void* bytes)
{
    if (glBuffer != nullptr && bytes != nullptr)
        glBuffer->unmap();
}

bool GLBufferAdapter::copyBytesTo (zek::Buffer& target, juce::uint64 sourceOffset, juce::uint64 targetOffset,
                                   juce::uint64 length, bool notify) const
{
    // Two OpenGL buffers are copied by OpenGL without mapping either. A failure there returns
    // false and does not fall back to the base class, which handles other targets.
    if (auto* adapter = asGLBufferAdapter (&target))
    {
        if (glBuffer == nullptr || adapter->glBuffer == nullptr
            || ! glBuffer->copyTo (*adapter->glBuffer, sourceOffset, targetOffset, length))
            return false;

        // GLBuffer::copyTo does not notify, so it is done here, and only after a successful copy.
        if (notify)
            target.changed();

        return true;
    }

    return zek::Buffer::copyBytesTo (target, sourceOffset, targetOffset, length, notify);
}

GLBufferAdapter* GLBufferAdapter::asGLBufferAdapter (zek::Object* object)
{
    return zek::objectCast<GLBufferAdapter, GLBufferAdapterClass> (object);
}

GLBufferAdapterClass::GLBufferAdapterClass() : CppClassOf ({ "Buffer" }) {}

} // namespace graphics
