/*
 * Keeps one vertex-array object in step with the attribute bindings each draw asks for, then
 * issues the draw. Every draw goes through synchronize, which compares the wanted bindings with
 * the recorded ones, drops those that differ and sets up those that are missing, so a repeated
 * draw with unchanged bindings costs only the comparison. The object is made lazily by the first
 * synchronize. The record has to mirror what GL holds: it changes only together with the enable
 * and disable calls, and its shared pointers keep the GL buffers alive while the object points at
 * them.
 */
#include "Graphics/OpenGL/GLContextVertexArray.h"

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/PrimitiveType.h"

namespace graphics
{

//==============================================================================
VertexAttributeBinding::VertexAttributeBinding (std::shared_ptr<GLBuffer> glBuffer, const zek::BufferLayout& layoutToCopy)
    : buffer (std::move (glBuffer))
{
    layoutToCopy.copyTo (layout);
}

// The copy shares the GL buffer with the original, while the layout is a member of its own, filled
// through copyTo.
VertexAttributeBinding::VertexAttributeBinding (const VertexAttributeBinding& other) : buffer (other.buffer)
{
    other.layout.copyTo (layout);
}

VertexAttributeBinding& VertexAttributeBinding::operator= (const VertexAttributeBinding& other)
{
    buffer = other.buffer;
    other.layout.copyTo (layout);
    return *this;
}

bool VertexAttributeBinding::matches (const VertexAttributeBinding& other) const
{
    // Buffers are compared by identity, not by contents: two GLBuffer objects holding the same
    // data do not match, whereas two null buffers do.
    return buffer == other.buffer && layout.equals (other.layout);
}

bool vertexAttributeBindingsMatch (const VertexAttributeBindings& a, const VertexAttributeBindings& b)
{
    if (a.size() != b.size())
        return false;

    // Both maps iterate in ascending index order, so walking them side by side pairs equal
    // indices. The size check above keeps j from running past the end of b.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || ! i->second.matches (j->second))
            return false;

    return true;
}

//==============================================================================
namespace
{
    /** Binds a vertex array while it lives; the one bound before comes back when it was not 0. */
    class VertexArraySwitch
    {
    public:
        // The previous name is read before anything is bound, and no GL call is made when the
        // wanted array is bound already.
        VertexArraySwitch (GLFunctionTable& tableToUse, GLuint name)
            : table (tableToUse), previous (tableToUse.getBoundVertexArray())
        {
            if (previous != name)
                table.bindVertexArray (name);
        }

        ~VertexArraySwitch()
        {
            // With nothing bound before, the array stays bound after the scope, which spares a
            // switch when the next attribute or the draw needs the same one.
            if (previous != 0 && previous != table.getBoundVertexArray())
                table.bindVertexArray (previous);
        }

    private:
        GLFunctionTable& table;
        GLuint previous;
    };
}

GLContextVertexArray::GLContextVertexArray (GLGraphicsContext& contextToUse) : context (contextToUse) {}

GLContextVertexArray::~GLContextVertexArray()
{
    if (glName != 0)
        release();
}

GLFunctionTable* GLContextVertexArray::table() const
{
    // Looked up afresh on each call, and the result can be null. The draws dereference it without
    // a check only after synchronize has succeeded, which implies that it was found.
    return currentFunctionTable (context);
}

// 0 is free to mean "no such type" because none of the GL type constants returned here is 0.
GLenum GLContextVertexArray::getAttributeType (juce::int64 componentType) noexcept
{
    using Component = zek::BufferComponentType;

    switch (componentType)
    {
        case Component::int8:            return GL_BYTE;
        case Component::uint8:           return GL_UNSIGNED_BYTE;
        case Component::int16:           return GL_SHORT;
        case Component::uint16:          return GL_UNSIGNED_SHORT;
        case Component::int32:           return GL_INT;
        case Component::uint32:          return GL_UNSIGNED_INT;
        case Component::int2_10_10_10:   return GL_INT_2_10_10_10_REV;
        case Component::uint2_10_10_10:  return GL_UNSIGNED_INT_2_10_10_10_REV;
        // GL reads packed attributes only with alpha in the top bits (the _REV order).
        case Component::int10_10_10_2:
        case Component::uint10_10_10_2:  return 0;
        case Component::float16:         return GL_HALF_FLOAT;
        case Component::float32:         return GL_FLOAT;
        case Component::float64:         return GL_DOUBLE;
        default:                         return 0;
    }
}

GLenum GLContextVertexArray::getIndexType (juce::int64 indexType) noexcept
{
    switch (indexType)
    {
        case IndexBufferType::uint8:   return GL_UNSIGNED_BYTE;
        case IndexBufferType::uint16:  return GL_UNSIGNED_SHORT;
        case IndexBufferType::uint32:  return GL_UNSIGNED_INT;
        default:                       return 0;
    }
}

bool GLContextVertexArray::create()
{
    auto* gl = table();

    if (gl == nullptr)
        return false;

    // This only reserves a name; GL creates the object's state when the name is first bound.
    gl->gl().GenVertexArrays (1, &glName);
    return glName != 0;
}

void GLContextVertexArray::bind()
{
    if (auto* gl = table(); gl != nullptr && gl->getBoundVertexArray() != glName)
        gl->bindVertexArray (glName);
}

bool GLContextVertexArray::synchronize (const VertexAttributeBindings& wanted)
{
    auto* gl = table();

    if (gl == nullptr)
        return false;

    if (glName == 0)
    {
        // A new object has no attributes enabled, which agrees with the record being empty at this
        // point. Wanted bindings that are empty still create the name.
        if (! create())
            return false;
    }
    else if (vertexAttributeBindingsMatch (bindings, wanted))
    {
        // The usual path for a repeated draw: nothing is bound or changed, and the caller binds
        // the array itself.
        return true;
    }

    // First pass: remove what is no longer wanted. A binding that merely changed is removed too
    // and set up again by the second pass. If index 0 is unchanged and index 1 has a new offset, 0
    // is kept, 1 is disabled and erased here, then added back below.
    for (auto i = bindings.begin(); i != bindings.end();)
    {
        const auto found = wanted.find (i->first);

        if (found != wanted.end() && found->second.matches (i->second))
        {
            ++i;
            continue;
        }

        {
            // Enabling and disabling act on whichever vertex array is bound, so ours has to be
            // bound around the call. The block ends the switch before the record is changed.
            const VertexArraySwitch vertexArray (*gl, glName);
            gl->disableVertexAttribArray ((GLuint) i->first);
        }

        i = bindings.erase (i);
    }

    bool result = true;

    for (auto& [index, binding] : wanted)
    {
        // Whatever survived the first pass matches its wanted binding, so being present is enough
        // to skip it.
        if (bindings.count (index) != 0)
            continue;

        const auto componentType = binding.layout.componentType.getValue();
        const auto type = getAttributeType (componentType);

        // int24 and the 10-10-10-2 order have no GL attribute type: that attribute stays unbound and
        // nothing is drawn.
        if (binding.buffer == nullptr || type == 0)
        {
            // The index is left out of the record, so the next synchronize with the same bindings
            // finds a mismatch, tries again and reports false again. The remaining attributes are
            // still set up.
            result = false;
            continue;
        }

        // Recording the binding also takes a share of the buffer, which lasts until the attribute
        // is dropped.
        bindings.emplace (index, binding);
        const VertexArraySwitch vertexArray (*gl, glName);
        gl->enableVertexAttribArray ((GLuint) index);
        // The pointer calls below capture the buffer bound to the array target at that moment, so
        // it must be bound before them; the binding may change afterwards without affecting the
        // attribute.
        const GLBufferBindingScope arrayBuffer (*gl, BufferType::array, binding.buffer->getGLName());
        const auto components = (GLint) binding.layout.numComponents.getValue();
        const auto stride = (GLsizei) binding.layout.stride.getValue();
        // With a buffer bound, GL takes this pointer argument as a byte offset into it: an offset
        // of 12 makes the first element start at byte 12.
        const auto* offset = reinterpret_cast<const void*> ((uintptr_t) binding.layout.offset.getValue());

        // The packed 10-bit types are normalised or scaled vectors for GL: the integer pointer is
        // for plain integers only.
        if (componentType < zek::BufferComponentType::int2_10_10_10)
            gl->gl().VertexAttribIPointer ((GLuint) index, components, type, stride, offset);
        else
            gl->gl().VertexAttribPointer ((GLuint) index, components, type, GL_FALSE, stride, offset);
    }

    return result;
}

bool GLContextVertexArray::release()
{
    auto* gl = table();

    if (glName == 0 || gl == nullptr)
        return false;

    // Synchronizing with no bindings disables each recorded attribute and gives up the buffer
    // shares. It must run while glName is still set, since with 0 it would create a new object.
    synchronize ({});

    // bind and VertexArraySwitch go by the table's answer for the bound array, so the name is
    // unbound through the table before it is deleted.
    if (gl->getBoundVertexArray() == glName)
        gl->bindVertexArray (0);

    gl->gl().DeleteVertexArrays (1, &glName);
    glName = 0;
    return true;
}

bool GLContextVertexArray::prepareIndexedDraw (const VertexAttributeBindings& wanted, GLBuffer& indexBuffer,
                                               juce::int64 indexType)
{
    // Checked first, so a refused draw leaves both the vertex array and the record untouched.
    if (indexBuffer.getType() != BufferType::index || getIndexType (indexType) == 0)
        return false;

    if (! synchronize (wanted))
        return false;

    bind();
    return true;
}

bool GLContextVertexArray::drawIndexed (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLBuffer& indexBuffer,
                                        GLsizei count, juce::int64 indexType, GLsizei instances, GLint baseVertex)
{
    if (! prepareIndexedDraw (wanted, indexBuffer, indexType))
        return false;

    auto& gl = *table();
    // The index-buffer binding is part of the bound vertex array's state, so this has to come
    // after prepareIndexedDraw has bound the array.
    const GLBufferBindingScope indices (gl, BufferType::index, indexBuffer.getGLName());
    const auto mode = PrimitiveType::toOpenGL (primitiveType);
    const auto type = getIndexType (indexType);

    // A negative count selects the plain draw; 0 is a real instance count and draws nothing.
    if (instances < 0)
    {
        // The base vertex is added to each index after it is read: with 100, index 3 fetches
        // vertex 103. The null pointer is offset 0, so indices are read from the start of the
        // index buffer.
        if (baseVertex != 0)
            gl.gl().DrawElementsBaseVertex (mode, count, type, nullptr, baseVertex);
        else
            gl.gl().DrawElements (mode, count, type, nullptr);
    }
    else if (baseVertex != 0)
    {
        gl.gl().DrawElementsInstancedBaseVertex (mode, count, type, nullptr, instances, baseVertex);
    }
    else
    {
        gl.gl().DrawElementsInstanced (mode, count, type, nullptr, instances);
    }

    return true;
}

bool GLContextVertexArray::drawElements (const VertexAttributeBindings& wanted, juce::int64 primitiveType,
                                         GLBuffer& indexBuffer, GLsizei count, juce::int64 indexType, GLint baseVertex)
{
    return drawIndexed (wanted, primitiveType, indexBuffer, count, indexType, -1, baseVertex);
}

bool GLContextVertexArray::drawElementsInstanced (const VertexAttributeBindings& wanted, juce::int64 primitiveType,
                                                  GLBuffer& indexBuffer, GLsizei count, juce::int64 indexType,
                                                  GLsizei instances, GLint baseVertex)
{
    // Clamping keeps a negative count from being taken as the plain draw: -2 becomes 0 instances.
    return drawIndexed (wanted, primitiveType, indexBuffer, count, indexType, juce::jmax (0, instances), baseVertex);
}

bool GLContextVertexArray::drawArrays (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLint first,
                                       GLsizei count)
{
    // One attribute that cannot be set up cancels the whole draw, even though the others are in
    // place by then.
    if (! synchronize (wanted))
        return false;

    bind();
    table()->gl().DrawArrays (PrimitiveType::toOpenGL (primitiveType), first, count);
    return true;
}

bool GLContextVertexArray::drawArraysInstanced (const VertexAttributeBindings& wanted, juce::int64 primitiveType,
                                                GLint first, GLsizei count, GLsizei instances)
{
    if (! synchronize (wanted))
        return false;

    bind();
    table()->gl().DrawArraysInstanced (PrimitiveType::toOpenGL (primitiveType), first, count, instances);
    return true;
}

void GLContextVertexArray::bindBindings (const VertexAttributeBindings& wanted)
{
    if (synchronize (wanted))
        bind();
}

} // namespace graphics
