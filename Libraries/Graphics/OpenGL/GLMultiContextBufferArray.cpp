/*
 * Keeps one attribute list and draws it from whichever native context is passed in. Each draw
 * fetches that context's vertex-array object through getContextArray and hands it the shared list
 * together with the draw's arguments. Editing the list touches no vertex-array object here; a
 * change reaches each of them when the list is passed along at its next draw or bind.
 */
#include "Graphics/OpenGL/GLMultiContextBufferArray.h"

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"

namespace graphics
{

GLMultiContextBufferArray::GLMultiContextBufferArray (const juce::String& arrayName, GLBufferArrayRegistry& registryToUse)
    : zek::NameableObject (arrayName), registry (registryToUse)
{
}

GLMultiContextBufferArray::~GLMultiContextBufferArray() = default;

bool GLMultiContextBufferArray::setBuffer (juce::uint64 index, std::shared_ptr<GLBuffer> buffer, const zek::BufferLayout& layout)
{
    auto* gl = currentFunctionTable (registry.getContext());

    // The limit belongs to the current native context, so nothing can be stored without one. With
    // a limit of 16, indices 0 to 15 pass and 16 is refused. A negative limit would become huge in
    // the unsigned comparison, so it is raised to 0, which refuses every index.
    if (gl == nullptr || index >= (juce::uint64) juce::jmax (0, gl->getMaxVertexAttribs()))
        return false;

    auto& binding = attributes[index];
    binding.buffer = std::move (buffer);
    layout.copyTo (binding.layout);
    return true;
}

std::shared_ptr<GLBuffer> GLMultiContextBufferArray::getBuffer (juce::uint64 index) const
{
    const auto found = attributes.find (index);
    return found != attributes.end() ? found->second.buffer : nullptr;
}

void GLMultiContextBufferArray::getLayout (juce::uint64 index, zek::BufferLayout& result) const
{
    const auto found = attributes.find (index);

    // An index without an entry still writes to result, using a default layout, so the caller does
    // not go on with the values of an earlier query.
    if (found != attributes.end())
        found->second.layout.copyTo (result);
    else
        zek::BufferLayout().copyTo (result);
}

bool GLMultiContextBufferArray::removeBuffer (juce::uint64 index)
{
    return attributes.erase (index) != 0;
}

GLContextVertexArray* GLMultiContextBufferArray::getContextArray (NativeGraphicsContext& native)
{
    // Throws std::bad_weak_ptr for an array no shared pointer owns: the registry must hold a share.
    const auto self = shared_from_this();
    return registry.findOrCreate (self, native, [this] { return std::make_unique<GLContextVertexArray> (registry.getContext()); });
}

bool GLMultiContextBufferArray::drawElements (NativeGraphicsContext& native, juce::int64 primitiveType, GLBuffer& indexBuffer,
                                              int count, juce::int64 indexType, int baseVertex)
{
    auto* array = getContextArray (native);
    // Null means that no vertex-array object could be had for native; the draw is then skipped and
    // reported as false.
    return array != nullptr && array->drawElements (attributes, primitiveType, indexBuffer, count, indexType, baseVertex);
}

bool GLMultiContextBufferArray::drawArrays (NativeGraphicsContext& native, juce::int64 primitiveType, int first, int count)
{
    auto* array = getContextArray (native);
    return array != nullptr && array->drawArrays (attributes, primitiveType, first, count);
}

bool GLMultiContextBufferArray::drawElementsInstanced (NativeGraphicsContext& native, juce::int64 primitiveType,
                                                       GLBuffer& indexBuffer, int count, juce::int64 indexType,
                                                       int instances, int baseVertex)
{
    auto* array = getContextArray (native);
    return array != nullptr
        && array->drawElementsInstanced (attributes, primitiveType, indexBuffer, count, indexType, instances, baseVertex);
}

bool GLMultiContextBufferArray::drawArraysInstanced (NativeGraphicsContext& native, juce::int64 primitiveType, int first,
                                                     int count, int instances)
{
    auto* array = getContextArray (native);
    return array != nullptr && array->drawArraysInstanced (attributes, primitiveType, first, count, instances);
}

bool GLMultiContextBufferArray::bind (NativeGraphicsContext& native)
{
    if (auto* array = getContextArray (native))
        array->bindBindings (attributes);

    return false;
}

} // namespace graphics
