#pragma once

#include "Zek/Atomic/NameableObject.h"

#include <glad/gl.h>

#include <map>
#include <memory>
#include <vector>

namespace zek
{
class MemoryBlockDescription;
}

namespace graphics
{

class GLFunctionTable;
class GLFrameBufferRegistry;
class GLGraphicsContext;
class GLRenderBuffer;
class NativeGraphicsContext;
class Pixel2dBuffer;
class Pixel2dBufferArray;
class PixelCubeMapBuffer;
class PixelFormat;

//==============================================================================
/** What one attachment point of a frame buffer holds: a texture level, an array layer, a cube face,
    a render buffer, or nothing (target 0). */
struct GLFrameBufferAttachment
{
    GLint target = 0, level = 0, layer = 0;
    Pixel2dBuffer* pixel2dBuffer = nullptr;
    Pixel2dBufferArray* pixel2dBufferArray = nullptr;
    PixelCubeMapBuffer* pixelCubeMapBuffer = nullptr;
    GLRenderBuffer* renderBuffer = nullptr;

    /** Each setter clears the other objects; a null object gives the empty attachment. */
    void setRenderBuffer (GLRenderBuffer* buffer);
    void setPixel2dBuffer (Pixel2dBuffer* texture, GLint level);
    void setPixel2dBufferArray (Pixel2dBufferArray* texture);
    void setPixelCubeMapBuffer (PixelCubeMapBuffer* texture, GLenum faceTarget, GLint level);

    /** The GL name behind it (of the texture in the current native context); 0 when empty. */
    GLuint getGLName() const;
    /** All fields and the GL names behind them equal: a texture made again under a new name differs. */
    bool operator== (const GLFrameBufferAttachment& other) const;
    bool operator!= (const GLFrameBufferAttachment& other) const     { return ! operator== (other); }
};

/** The attachments of a frame buffer: depth, stencil and the colours by attachment number. */
struct GLFrameBufferAttachments
{
    GLFrameBufferAttachment depth, stencil;
    std::vector<GLFrameBufferAttachment> colors;

    /** Colour index, the list growing with empty attachments up to it. */
    GLFrameBufferAttachment& getColor (size_t index);
    bool operator== (const GLFrameBufferAttachments& other) const;
    bool operator!= (const GLFrameBufferAttachments& other) const    { return ! operator== (other); }
};

//==============================================================================
/**
    A GL render buffer, shared by every native context of its graphics context: its storage is made
    with it (glName 0 when it could not be); the owner calls release before deleting it.
*/
class GLRenderBuffer : public zek::NameableObject
{
public:
    /** samples above 1 make a multisampled buffer, whose sample count is then GL's answer; otherwise
        0 samples. */
    GLRenderBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                    juce::int64 width, juce::int64 height, int samples);
    ~GLRenderBuffer() override;

    /** Deletes the GL object (unbound first when bound). */
    void release();
    /** "Width", "Height", "Multi-sampling", the format's rows, "OpenGL ID"; the bytes of every sample. */
    void describeMemory (zek::MemoryBlockDescription& description);

    GLuint getGLName() const noexcept           { return glName; }
    int getSamples() const noexcept             { return samples; }

private:
    GLGraphicsContext& context;
    std::unique_ptr<PixelFormat> pixelFormat;
    juce::int64 width, height;
    int samples;
    GLuint glName = 0;
};

//==============================================================================
/** The GL frame-buffer object of one native context, with what it has attached now. */
class GLNativeFrameBuffer
{
public:
    GLNativeFrameBuffer (GLGraphicsContext& context, const juce::String& name);
    virtual ~GLNativeFrameBuffer();

    /** Makes the object and re-attaches the points whose wanted attachment differs (none: no GL call). */
    void synchronize (NativeGraphicsContext& native, const GLFrameBufferAttachments& wanted);
    /** Deletes the object on the native context current on the calling thread. */
    void release();

    GLuint getGLName() const noexcept                           { return glName; }
    const GLFrameBufferAttachments& getAttached() const noexcept { return attached; }

private:
    GLGraphicsContext& context;
    GLuint glName = 0;
    GLFrameBufferAttachments attached;
    juce::String name;

    void update (GLFunctionTable& table, GLenum point, GLFrameBufferAttachment& current, const GLFrameBufferAttachment& wanted);
};

//==============================================================================
/**
    A frame buffer usable from every native context of a graphics context: the wanted attachments,
    and per native context a frame-buffer object brought in line with them whenever its name is asked
    for. The registry of the context keeps the per-context objects; they are deleted on their own
    native context once nobody else holds this object. Always held by a shared pointer.
*/
class GLMultiContextFrameBuffer : public zek::NameableObject, public std::enable_shared_from_this<GLMultiContextFrameBuffer>
{
public:
    GLMultiContextFrameBuffer (GLFrameBufferRegistry& registry, const juce::String& name);
    ~GLMultiContextFrameBuffer() override;

    /** The wanted state, written by the frame buffer that owns this one. */
    GLFrameBufferAttachments attachments;

    /** The frame-buffer object of native (current on the calling thread), made or updated; 0 when
        none could be made. */
    GLuint getFrameBufferName (NativeGraphicsContext& native);

private:
    GLFrameBufferRegistry& registry;
};

//==============================================================================
/**
    The per-native-context frame-buffer objects of a graphics context's multi-context frame buffers,
    guarded by a lock of its own (every thread that renders with the context uses it).
*/
class GLFrameBufferRegistry
{
public:
    explicit GLFrameBufferRegistry (GLGraphicsContext& context);
    ~GLFrameBufferRegistry();

    /** The object of frameBuffer on native, made when missing (after a collection on native when the
        frame buffer is new to the registry). */
    GLNativeFrameBuffer& findOrCreate (const std::shared_ptr<GLMultiContextFrameBuffer>& frameBuffer,
                                       NativeGraphicsContext& native);
    /** Deletes native's objects of the frame buffers the registry alone holds; drops the entries left
        without objects. Runs with native current. */
    void collectReleased (NativeGraphicsContext& native);
    /** The same for every entry, held elsewhere or not. */
    void releaseContext (NativeGraphicsContext& native);

    int getNumEntries() const;
    /** How many native contexts have an object of frameBuffer. */
    int getNumNativeFrameBuffers (const GLMultiContextFrameBuffer& frameBuffer) const;

private:
    using PerContext = std::map<NativeGraphicsContext*, std::unique_ptr<GLNativeFrameBuffer>>;

    GLGraphicsContext& context;
    juce::CriticalSection lock;
    std::map<std::shared_ptr<GLMultiContextFrameBuffer>, PerContext> entries;

    void collect (NativeGraphicsContext& native, bool onlyReleased);

    JUCE_DECLARE_NON_COPYABLE (GLFrameBufferRegistry)
};

} // namespace graphics
