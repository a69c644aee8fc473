#pragma once

#include "Graphics/OpenGL/GLContextVertexArray.h"
#include "Graphics/OpenGL/MultiContextObjectRegistry.h"
#include "Zek/Atomic/NameableObject.h"

#include <memory>

namespace graphics
{

class GLBuffer;
class GLGraphicsContext;
class GLMultiContextBufferArray;
class NativeGraphicsContext;

//==============================================================================
/** The vertex-array objects of a graphics context's buffer arrays, one per array and native context. */
class GLBufferArrayRegistry : public MultiContextObjectRegistry<GLMultiContextBufferArray, GLContextVertexArray>
{
public:
    explicit GLBufferArrayRegistry (GLGraphicsContext& contextToUse) : context (contextToUse) {}

    GLGraphicsContext& getContext() const noexcept     { return context; }

private:
    GLGraphicsContext& context;
};

//==============================================================================
/**
    The vertex attributes of one geometry (a GL buffer and a layout per attribute index), drawable
    from any native context of its graphics context: the attribute list is kept once, and each native
    context gets its own vertex-array object from the registry, brought in line with the list before
    each of its draws (GL shares buffers between native contexts, not vertex arrays).

    Always held by a shared pointer (a draw of an array that is not fails with std::bad_weak_ptr).
    The attribute list is written where the graphics context serialises its refills and draws; the
    registry's lock guards the vertex arrays.
*/
class GLMultiContextBufferArray : public zek::NameableObject,
                                  public std::enable_shared_from_this<GLMultiContextBufferArray>
{
public:
    GLMultiContextBufferArray (const juce::String& name, GLBufferArrayRegistry& registry);
    ~GLMultiContextBufferArray() override;

    /** Sets the buffer and a copy of the layout of attribute index; false, nothing stored, when index
        is at or above the context's GL_MAX_VERTEX_ATTRIBS (or without a current native context). */
    bool setBuffer (juce::uint64 index, std::shared_ptr<GLBuffer> buffer, const zek::BufferLayout& layout);
    /** The buffer of index; empty when the index has none. */
    std::shared_ptr<GLBuffer> getBuffer (juce::uint64 index) const;
    /** Copies the layout of index into result; 4 × float32, offset and stride 0, no name when the
        index has none. */
    void getLayout (juce::uint64 index, zek::BufferLayout& result) const;
    /** True when index had an entry. */
    bool removeBuffer (juce::uint64 index);
    /** Forgets every attribute. */
    void clearBuffers()                                     { attributes.clear(); }
    const VertexAttributeBindings& getAttributes() const noexcept  { return attributes; }

    /** The numChanges of the buffer array the context last filled this one from; -1 before. */
    juce::int64 getSourceVersion() const noexcept           { return sourceVersion; }
    void setSourceVersion (juce::int64 version) noexcept    { sourceVersion = version; }

    //==============================================================================
    /** The draws on native (current on the calling thread) through its vertex-array object; each is
        false when nothing was drawn: no vertex-array object, a wanted attribute without a GL buffer,
        or an index buffer that is not of type index. */
    bool drawElements (NativeGraphicsContext& native, juce::int64 primitiveType, GLBuffer& indexBuffer, int count,
                       juce::int64 indexType, int baseVertex);
    bool drawArrays (NativeGraphicsContext& native, juce::int64 primitiveType, int first, int count);
    bool drawElementsInstanced (NativeGraphicsContext& native, juce::int64 primitiveType, GLBuffer& indexBuffer,
                                int count, juce::int64 indexType, int instances, int baseVertex);
    bool drawArraysInstanced (NativeGraphicsContext& native, juce::int64 primitiveType, int first, int count,
                              int instances);
    /** Only binds native's vertex-array object (for the draws of transform feedback); always false. */
    bool bind (NativeGraphicsContext& native);

private:
    GLBufferArrayRegistry& registry;
    VertexAttributeBindings attributes;
    juce::int64 sourceVersion = -1;

    /** native's vertex-array object, made on first use; null when it cannot be. */
    GLContextVertexArray* getContextArray (NativeGraphicsContext& native);

    JUCE_DECLARE_NON_COPYABLE (GLMultiContextBufferArray)
};

} // namespace graphics
