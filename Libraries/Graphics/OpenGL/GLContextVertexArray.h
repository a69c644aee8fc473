#pragma once

#include "Zek/Standard/BufferLayout.h"

#include <glad/gl.h>

#include <map>
#include <memory>

namespace graphics
{

class GLBuffer;
class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/** What one vertex attribute reads: a GL buffer (possibly none) and the layout of its elements. */
struct VertexAttributeBinding
{
    VertexAttributeBinding() = default;
    VertexAttributeBinding (std::shared_ptr<GLBuffer> buffer, const zek::BufferLayout& layout);
    VertexAttributeBinding (const VertexAttributeBinding& other);
    VertexAttributeBinding& operator= (const VertexAttributeBinding& other);

    std::shared_ptr<GLBuffer> buffer;
    zek::BufferLayout layout;

    /** The same GL buffer object and equal layouts. */
    bool matches (const VertexAttributeBinding& other) const;
};

/** The attribute bindings of a draw, by attribute index. */
using VertexAttributeBindings = std::map<juce::uint64, VertexAttributeBinding>;

/** The same indices with matching bindings. */
bool vertexAttributeBindingsMatch (const VertexAttributeBindings& a, const VertexAttributeBindings& b);

//==============================================================================
/**
    The vertex-array object of one native context for a buffer array drawn in several, with the
    attribute bindings it was last set up with. Before each draw it is brought in line with the
    wanted bindings, touching only the attributes that differ.

    Used on the thread where its native context is current; it keeps shares of the GL buffers it
    points at.
*/
class GLContextVertexArray
{
public:
    explicit GLContextVertexArray (GLGraphicsContext& context);
    /** Releases the vertex-array object when there is one. */
    ~GLContextVertexArray();

    /** Makes the vertex-array object; true when a name was had. */
    bool create();
    /** Binds it unless it is bound already. */
    void bind();
    /** Disables the attributes that are not wanted or differ, enables and points the wanted ones
        that are missing. False when the object cannot be made or a wanted binding has no GL buffer
        (that index stays unbound; the others are set). */
    bool synchronize (const VertexAttributeBindings& wanted);
    /** Disables every attribute and deletes the object; false when there is none. */
    bool release();

    /** The draws: synchronize, bind, then the GL draw. The indexed ones are refused (false) for an
        index buffer whose type is not index; a base vertex other than 0 takes the base-vertex draw. */
    bool drawElements (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLBuffer& indexBuffer,
                       GLsizei count, juce::int64 indexType, GLint baseVertex);
    bool drawArrays (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLint first, GLsizei count);
    bool drawElementsInstanced (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLBuffer& indexBuffer,
                                GLsizei count, juce::int64 indexType, GLsizei instances, GLint baseVertex);
    bool drawArraysInstanced (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLint first,
                              GLsizei count, GLsizei instances);
    /** synchronize, then bind when it succeeded. */
    void bindBindings (const VertexAttributeBindings& wanted);

    GLuint getGLName() const noexcept                           { return glName; }
    const VertexAttributeBindings& getBindings() const noexcept { return bindings; }

    /** The attribute type of a BufferComponentType value; 0 for int24 and the two 10-10-10-2 types,
        which GL cannot read as attributes. */
    static GLenum getAttributeType (juce::int64 componentType) noexcept;
    /** The index type of an IndexBufferType value; 0 for another value. */
    static GLenum getIndexType (juce::int64 indexType) noexcept;

private:
    GLGraphicsContext& context;
    GLuint glName = 0;
    VertexAttributeBindings bindings;

    GLFunctionTable* table() const;
    bool prepareIndexedDraw (const VertexAttributeBindings& wanted, GLBuffer& indexBuffer, juce::int64 indexType);
    /** An indexed draw, instanced unless instances is negative. */
    bool drawIndexed (const VertexAttributeBindings& wanted, juce::int64 primitiveType, GLBuffer& indexBuffer,
                      GLsizei count, juce::int64 indexType, GLsizei instances, GLint baseVertex);

    JUCE_DECLARE_NON_COPYABLE (GLContextVertexArray)
};

} // namespace graphics
