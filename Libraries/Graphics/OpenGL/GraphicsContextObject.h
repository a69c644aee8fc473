#pragma once

#include <glad/gl.h>
#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{
class MemoryBlockDescription;
class Object;
}

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    An object that holds GPU resources of one graphics context (a frame buffer, an uploaded texture):
    held by shared pointers, it hands out shared pointers to itself. releaseResources drops what it
    holds on the GPU (it can be allocated or uploaded again); describeMemory fills its block of the
    memory report.
*/
class GraphicsContextObject : public std::enable_shared_from_this<GraphicsContextObject>
{
public:
    virtual ~GraphicsContextObject() = default;

    virtual void releaseResources() = 0;
    virtual void describeMemory (zek::MemoryBlockDescription& description) = 0;
};

//==============================================================================
/**
    What the upload manager sees of an object built from host-side sources: a shared pointer to it,
    its upload (which may leave it with or without a GL name), its release, whether it is up to date
    with its sources and the bytes it holds on the GPU.
*/
class GLUploadableObject
{
public:
    virtual ~GLUploadableObject() = default;

    virtual std::shared_ptr<GraphicsContextObject> getSharedPointer() = 0;
    /** Uploads on the table's native context; false, with error set, on failure. */
    virtual bool upload (GLFunctionTable& table, juce::String& error) = 0;
    /** Deletes the GL object. */
    virtual void release() = 0;
    virtual bool isUpToDate() = 0;
    virtual juce::uint64 getMemorySize() = 0;
    /** The GL object; 0 when it holds none. */
    virtual GLuint getUploadedName() const = 0;
    /** The object the memory report groups it by (its class). */
    virtual zek::Object& getUploadedObject() = 0;
};

} // namespace graphics
