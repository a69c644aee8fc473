/*
 * Gives one frame buffer a separate GL framebuffer object in each native context, and allocates
 * the render buffers that can be attached to it. getFrameBufferName finds or makes the native
 * object in the registry, then synchronize compares the attachments last applied with the wanted
 * ones and sends GL the differences. The registry's keys are shared pointers, so a frame buffer
 * stays alive until collect has removed its native objects. Deletion goes through the current
 * native context, so the one passed to collect must be current.
 */
#include "Graphics/OpenGL/GLMultiContextFrameBuffer.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{

//==============================================================================
void GLFrameBufferAttachment::setRenderBuffer (GLRenderBuffer* buffer)
{
    *this = {};

    // The reset above dropped a pointer of another kind set earlier, which getGLName might
    // otherwise pick first. A null buffer therefore leaves an empty attachment, which detaches the
    // point at the next synchronize.
    if (buffer != nullptr)
    {
        target = GL_RENDERBUFFER;
        renderBuffer = buffer;
    }
}

void GLFrameBufferAttachment::setPixel2dBuffer (Pixel2dBuffer* texture, GLint newLevel)
{
    *this = {};

    if (texture != nullptr)
    {
        target = GL_TEXTURE_2D;
        level = newLevel;
        pixel2dBuffer = texture;
    }
}

void GLFrameBufferAttachment::setPixel2dBufferArray (Pixel2dBufferArray* texture)
{
    *this = {};

    if (texture != nullptr)
    {
        target = GL_TEXTURE_2D_ARRAY;
        pixel2dBufferArray = texture;
    }
}

void GLFrameBufferAttachment::setPixelCubeMapBuffer (PixelCubeMapBuffer* texture, GLenum faceTarget, GLint newLevel)
{
    *this = {};

    if (texture != nullptr)
    {
        target = (GLint) faceTarget;
        level = newLevel;
        pixelCubeMapBuffer = texture;
    }
}

// Asks the attached object for its name at each call; an empty attachment gives 0, which GL takes
// as a detach.
GLuint GLFrameBufferAttachment::getGLName() const
{
    if (pixel2dBuffer != nullptr)       return pixel2dBuffer->getTextureId();
    if (pixel2dBufferArray != nullptr)  return pixel2dBufferArray->getTextureId();
    if (pixelCubeMapBuffer != nullptr)  return pixelCubeMapBuffer->getTextureId();
    if (renderBuffer != nullptr)        return renderBuffer->getGLName();
    return 0;
}

bool GLFrameBufferAttachment::operator== (const GLFrameBufferAttachment& other) const
{
    return target == other.target && level == other.level && layer == other.layer
            && pixel2dBuffer == other.pixel2dBuffer && pixel2dBufferArray == other.pixel2dBufferArray
            && pixelCubeMapBuffer == other.pixelCubeMapBuffer && renderBuffer == other.renderBuffer
            && getGLName() == other.getGLName();
}

// An index past the end grows the list with empty attachments: asking for 2 on an empty list
// leaves three entries.
GLFrameBufferAttachment& GLFrameBufferAttachments::getColor (size_t index)
{
    if (colors.size() <= index)
        colors.resize (index + 1);

    return colors[index];
}

bool GLFrameBufferAttachments::operator== (const GLFrameBufferAttachments& other) const
{
    return depth == other.depth && stencil == other.stencil && colors == other.colors;
}

//==============================================================================
GLRenderBuffer::GLRenderBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName, const PixelFormat& format,
                                juce::int64 newWidth, juce::int64 newHeight, int wantedSamples)
    : zek::NameableObject (bufferName), context (contextToUse),
      pixelFormat (std::make_unique<PixelFormat> (format.colorSpace.getValue(), format.flags.getValue(),
                                                  format.subSampling.getValue(), format.componentType.getValue(),
                                                  format.compression.getValue())),
      width (newWidth), height (newHeight), samples (wantedSamples)
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return;

    const auto internalFormat = (GLenum) GLPixelFormat::getInternalFormat (*pixelFormat);
    gl->gl().GenRenderbuffers (1, &glName);
    const auto previous = gl->getBoundRenderbuffer();
    gl->bindRenderbuffer (glName);
    bool stored;

    if (samples > 1)
    {
        // An error left by an earlier GL call must not be taken for a failure of this allocation.
        gl->clearErrors();
        stored = gl->renderbufferStorageMultisample (GL_RENDERBUFFER, samples, internalFormat, (GLsizei) width, (GLsizei) height);

        if (stored)
        {
            // GL may grant more samples than were asked for, say 4 for a request of 3, so the real
            // count is read back while the buffer is still bound.
            GLint granted = 0;
            gl->gl().GetRenderbufferParameteriv (GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
            samples = granted;
        }
    }
    else
    {
        gl->clearErrors();
        stored = gl->renderbufferStorage (GL_RENDERBUFFER, internalFormat, (GLsizei) width, (GLsizei) height);
        // Requests of 1 or less all get single-sampled storage and are recorded as 0.
        samples = 0;
    }

    if (previous != 0 && previous != gl->getBoundRenderbuffer())
        gl->bindRenderbuffer (previous);

    // A failed allocation gives the name back and leaves glName at 0.
    if (! stored)
        release();
}

GLRenderBuffer::~GLRenderBuffer() = default;

void GLRenderBuffer::release()
{
    if (glName == 0)
        return;

    if (auto* gl = currentFunctionTable (context))
    {
        // Unbinding through the table first keeps its record of the binding from naming a deleted
        // buffer; GL may hand the same name out again, and the new buffer would then seem bound
        // already.
        if (gl->getBoundRenderbuffer() == glName)
            gl->bindRenderbuffer (0);

        gl->gl().DeleteRenderbuffers (1, &glName);
    }

    glName = 0;
}

void GLRenderBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue (name.getValue());
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Multi-sampling", juce::String (samples));
    // Negative sizes count as 0 and a sample count of 0 as 1. The factors are multiplied as 64-bit
    // values: 1920 × 1080 at 4 bytes per pixel and 4 samples gives 33177600 bytes.
    description.sizeInBytes.setValue (pixelFormat->getBytesPerPixel() * (juce::uint64) juce::jmax ((juce::int64) 0, height)
                                      * (juce::uint64) juce::jmax ((juce::int64) 0, width) * (juce::uint64) juce::jmax (1, samples));
    pixelFormat->addProperties (description.properties);
    description.addProperty ("OpenGL ID", juce::String (glName));
}

//==============================================================================
GLNativeFrameBuffer::GLNativeFrameBuffer (GLGraphicsContext& contextToUse, const juce::String& frameBufferName)
    : context (contextToUse), name (frameBufferName)
{
}

GLNativeFrameBuffer::~GLNativeFrameBuffer()
{
    if (glName != 0)
        release();
}

// Works on the framebuffer bound for drawing, so synchronize must have bound this one first.
// Recording wanted in current is what lets the next call skip an unchanged point.
void GLNativeFrameBuffer::update (GLFunctionTable& table, GLenum point, GLFrameBufferAttachment& current,
                                  const GLFrameBufferAttachment& wanted)
{
    if (current == wanted)
        return;

    const auto target = (GLenum) wanted.target;

    // An empty attachment reaches the last branch, where name 0 detaches whatever the point held
    // and GL_TEXTURE_2D replaces a target of 0. Cube map faces take that branch too, with the face
    // as target.
    if (wanted.renderBuffer != nullptr)
        table.gl().FramebufferRenderbuffer (GL_DRAW_FRAMEBUFFER, point, GL_RENDERBUFFER, wanted.getGLName());
    else if (wanted.pixel2dBufferArray != nullptr)
        table.gl().FramebufferTextureLayer (GL_DRAW_FRAMEBUFFER, point, wanted.getGLName(), wanted.level, wanted.layer);
    else
        table.gl().FramebufferTexture2D (GL_DRAW_FRAMEBUFFER, point, target == 0 ? GL_TEXTURE_2D : target,
                                         wanted.getGLName(), wanted.level);

    current = wanted;
}

void GLNativeFrameBuffer::synchronize (NativeGraphicsContext& native, const GLFrameBufferAttachments& wanted)
{
    auto& table = native.getFunctionTable();

    if (glName == 0)
    {
        table.gl().GenFramebuffers (1, &glName);

        // Without a name nothing is recorded as attached, so the next call tries again from the
        // start.
        if (glName == 0)
            return;
    }

    if (attached == wanted)
        return;

    // The caller's draw framebuffer and its label are put back at the end, so asking for a name
    // does not redirect drawing.
    const auto previous = table.getBoundDrawFramebuffer();
    const auto previousLabel = table.getDrawFramebufferLabel();
    table.bindDrawFramebuffer (glName, name);

    update (table, GL_DEPTH_ATTACHMENT, attached.depth, wanted.depth);
    update (table, GL_STENCIL_ATTACHMENT, attached.stencil, wanted.stencil);

    // Detaches the color points that are no longer wanted, from the top down: with three attached
    // and one wanted, it clears index 2, then 1, and leaves 0 to the next loop.
    for (auto index = attached.colors.size(); index-- > wanted.colors.size();)
        update (table, GL_COLOR_ATTACHMENT0 + (GLenum) index, attached.colors[index], {});

    // getColor grows the attached list where needed, so a new point is compared with an empty
    // attachment.
    for (size_t index = 0; index < wanted.colors.size(); ++index)
        update (table, GL_COLOR_ATTACHMENT0 + (GLenum) index, attached.getColor (index), wanted.colors[index]);

    table.bindDrawFramebuffer (previous, previousLabel);
}

void GLNativeFrameBuffer::release()
{
    // A framebuffer object made later starts without attachments, so the record must be emptied
    // for synchronize to apply them all again.
    attached = {};

    if (glName == 0)
        return;

    if (auto* table = currentFunctionTable (context))
    {
        // Draw and read bindings are separate, and either may still hold this name; both are reset
        // before the deletion.
        if (table->getBoundDrawFramebuffer() == glName)
            table->bindDrawFramebuffer (0, {});

        if (table->getBoundReadFramebuffer() == glName)
            table->bindReadFramebuffer (0);

        table->deleteFramebuffers (1, &glName);
    }

    glName = 0;
}

//==============================================================================
GLMultiContextFrameBuffer::GLMultiContextFrameBuffer (GLFrameBufferRegistry& registryToUse, const juce::String& bufferName)
    : zek::NameableObject (bufferName), registry (registryToUse)
{
}

GLMultiContextFrameBuffer::~GLMultiContextFrameBuffer() = default;

GLuint GLMultiContextFrameBuffer::getFrameBufferName (NativeGraphicsContext& native)
{
    // Throws std::bad_weak_ptr when no shared pointer owns this frame buffer, since the registry
    // needs a share for its key.
    auto self = shared_from_this();
    auto& nativeFrameBuffer = registry.findOrCreate (self, native);
    nativeFrameBuffer.synchronize (native, attachments);
    return nativeFrameBuffer.getGLName();
}

//==============================================================================
GLFrameBufferRegistry::GLFrameBufferRegistry (GLGraphicsContext& contextToUse) : context (contextToUse) {}

GLFrameBufferRegistry::~GLFrameBufferRegistry()
{
    const juce::ScopedLock scope (lock);
    entries.clear();
}

GLNativeFrameBuffer& GLFrameBufferRegistry::findOrCreate (const std::shared_ptr<GLMultiContextFrameBuffer>& frameBuffer,
                                                          NativeGraphicsContext& native)
{
    const juce::ScopedLock scope (lock);
    auto found = entries.find (frameBuffer);

    if (found == entries.end())
    {
        // A frame buffer's first use is also the moment to delete native's objects of abandoned
        // ones. The lock is taken again inside collect, which works because juce::CriticalSection
        // is re-entrant.
        collect (native, true);
        found = entries.emplace (frameBuffer, PerContext()).first;
    }

    auto& perContext = found->second;
    auto& slot = perContext[&native];

    if (slot == nullptr)
        slot = std::make_unique<GLNativeFrameBuffer> (context, frameBuffer->name.getValue());

    // The object is owned through a unique pointer, so the reference outlives the lock and later
    // insertions, until native's objects are collected.
    return *slot;
}

void GLFrameBufferRegistry::collect (NativeGraphicsContext& native, bool onlyReleased)
{
    const juce::ScopedLock scope (lock);

    for (auto entry = entries.begin(); entry != entries.end();)
    {
        // A count of 1 means that the registry's own key is the last owner.
        if (! onlyReleased || entry->first.use_count() == 1)
        {
            // Framebuffer objects are not shared between native contexts, so only native's own can
            // be deleted here.
            const auto nativeFrameBuffer = entry->second.find (&native);

            if (nativeFrameBuffer != entry->second.end())
            {
                nativeFrameBuffer->second->release();
                entry->second.erase (nativeFrameBuffer);
            }
        }

        // An abandoned frame buffer used in two native contexts keeps its entry after the first
        // one collects and loses it, with the last share, after the second.
        if (entry->second.empty())
            entry = entries.erase (entry);
        else
            ++entry;
    }
}

void GLFrameBufferRegistry::collectReleased (NativeGraphicsContext& native)
{
    collect (native, true);
}

void GLFrameBufferRegistry::releaseContext (NativeGraphicsContext& native)
{
    // Takes native's objects of frame buffers still in use as well; a later getFrameBufferName
    // makes them anew.
    collect (native, false);
}

int GLFrameBufferRegistry::getNumEntries() const
{
    const juce::ScopedLock scope (lock);
    return (int) entries.size();
}

int GLFrameBufferRegistry::getNumNativeFrameBuffers (const GLMultiContextFrameBuffer& frameBuffer) const
{
    const juce::ScopedLock scope (lock);

    // The keys are shared pointers and only a reference is given, so the entries are searched by
    // address.
    for (auto& [key, perContext] : entries)
        if (key.get() == &frameBuffer)
            return (int) perContext.size();

    return 0;
}

} // namespace graphics
