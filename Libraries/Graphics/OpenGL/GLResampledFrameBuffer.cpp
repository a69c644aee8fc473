/*
 * Offers a frame buffer that can be drawn with multisampling and read as ordinary textures.
 * allocate borrows a single-sample buffer from the context and, for more than one sample, a
 * multisampled one of the same size. Drawing goes between bind and unbind, and unbind copies the
 * multisampled picture into the resolved buffer, from which the textures are handed out. Textures
 * are therefore up to date only after unbind. releaseFrameBuffers gives both buffers back to the
 * context.
 */
#include "Graphics/OpenGL/GLResampledFrameBuffer.h"

#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/RenderTargetType.h"

namespace graphics
{

// Starts with parameters for 1920 x 1080, one sample and no mipmapping; no GL frame buffer is
// requested before allocate. The name is set without notification, as nobody can depend on it
// during construction.
GLResampledFrameBuffer::GLResampledFrameBuffer (GLGraphicsContext& contextToUse, const juce::String& frameBufferName)
    : context (contextToUse), parameters (1920, 1080, 1, false)
{
    name.setValue (frameBufferName, zek::Notify::no);
    parameters.setParent (this);
}

GLResampledFrameBuffer::~GLResampledFrameBuffer() = default;

// Sorts the render targets into two parameter sets and requests a frame buffer for each set that
// is needed. With 4 samples, a colour texture and a 2D depth texture, resolved gets both as
// textures, multisampled gets two plain buffers, and unbind copies colour and depth.
bool GLResampledFrameBuffer::allocate (const FrameBufferParameters& newParameters, zek::Object* user)
{
    // The object's own parameters may be passed in to allocate again with the current settings;
    // copying them onto themselves is avoided.
    if (&newParameters != &parameters)
        newParameters.copyTo (parameters);

    const auto width = parameters.width.getValue();
    const auto height = parameters.height.getValue();
    const auto samples = parameters.multiSampling.getValue();

    FrameBufferParameters resolvedParameters (width, height, 1, parameters.enableMipMapping.getValue());
    resolvedParameters.generateMipmaps.setValue (parameters.generateMipmaps.getValue(), zek::Notify::no);
    FrameBufferParameters multisampledParameters (width, height, samples, false);
    multisampledParameters.generateMipmaps.setValue (true, zek::Notify::no);
    // Both are recounted by the loop and later steer unbind, so values from an earlier allocate
    // must not remain.
    colorCount = 0;
    resolveDepth = false;

    for (auto* element : parameters.renderTargets.getElements())
    {
        auto* target = dynamic_cast<RenderTargetParameters*> (element);

        if (target == nullptr)
            continue;

        const auto format = target->toPixelFormat();
        const auto type = target->targetType.getValue();
        const auto face = target->face.getValue();

        if (dynamic_cast<DepthRenderTargetParameters*> (target) == nullptr)
        {
            // The resolved buffer keeps the requested type and face because its targets are read
            // later. The multisampled one is only drawn to and copied from, so a plain buffer
            // does. Adding to both in the same order keeps colour index i equal in both, which
            // unbind relies on.
            resolvedParameters.addRenderTarget (type, *format, face);
            multisampledParameters.addRenderTarget (RenderTargetType::buffer, *format, 0);
            ++colorCount;
        }
        else if (type == RenderTargetType::pixel2dBuffer || type == RenderTargetType::cubeMap)
        {
            // A depth texture is read later: with multisampling it is resolved too.
            if (type == RenderTargetType::pixel2dBuffer)
                resolveDepth = true;

            resolvedParameters.addRenderTarget (type, *format, face);
            multisampledParameters.addRenderTarget (RenderTargetType::buffer, *format, 0);
        }
        else if (type == RenderTargetType::buffer)
        {
            // A depth buffer that is not read is needed only where drawing happens. With one
            // sample that is the resolved buffer; with 4 samples it is the multisampled one, and
            // resolved goes without unless an earlier depth texture is to be resolved.
            if (resolveDepth || samples <= 1)
                resolvedParameters.addRenderTarget (RenderTargetType::buffer, *format, face);

            multisampledParameters.addRenderTarget (RenderTargetType::buffer, *format, 0);
        }
    }

    const auto frameBufferName = name.getValue();
    resolved = context.createManagedFrameBuffer (resolvedParameters, user, frameBufferName);

    if (resolved == nullptr)
        return false;

    if (samples > 1)
    {
        multisampled = context.createManagedFrameBuffer (multisampledParameters, user, frameBufferName);

        if (multisampled == nullptr)
        {
            // Gives back the resolved buffer obtained above, so a failure here leaves neither
            // buffer held.
            releaseFrameBuffers();
            return false;
        }
    }

    return true;
}

void GLResampledFrameBuffer::releaseFrameBuffers()
{
    // Goes over the addresses of the two members so that the members themselves become null; a
    // second call then finds nothing to release.
    for (auto** pooled : { &resolved, &multisampled })
    {
        if (*pooled != nullptr)
        {
            (*pooled)->setUser (nullptr);
            // The user is cleared before this, so that the buffer does not go back to the context
            // still pointing at an object that may be gone.
            context.releaseManagedFrameBuffer (**pooled);
            *pooled = nullptr;
        }
    }
}

//==============================================================================
bool GLResampledFrameBuffer::bind()
{
    // False when there is no buffer to draw into.
    auto* target = source();
    return target != nullptr && target->bind();
}

void GLResampledFrameBuffer::unbind()
{
    // Without multisampling, drawing went straight into the resolved buffer and there is nothing
    // to copy.
    if (multisampled == nullptr)
    {
        if (resolved != nullptr)
            resolved->unbind();

        return;
    }

    multisampled->unbind();

    if (resolved == nullptr)
        return;

    // With exactly one colour target, a single copyTo takes the place of the separate colour and
    // depth copies below.
    if (resolveDepth && colorCount == 1)
    {
        multisampled->copyTo (0, *resolved, 0);
        return;
    }

    // Both buffers have the same size, so no linear filtering is asked for. With depth targets
    // only, colorCount is 0 and the loop does nothing.
    for (int i = 0; i < colorCount; ++i)
        multisampled->copyColorTo (i, *resolved, i, false);

    if (resolveDepth)
        multisampled->copyDepthTo (*resolved);
}

void GLResampledFrameBuffer::setCubeFace (int face)
{
    if (resolved != nullptr)
        resolved->setCubeFace (face);

    if (multisampled != nullptr)
        multisampled->setCubeFace (face);
}

void GLResampledFrameBuffer::setMipmapLevel (int level)
{
    mipmapLevel = level;

    if (resolved != nullptr)
        resolved->setMipmapLevel (level);

    if (multisampled != nullptr)
        multisampled->setMipmapLevel (level);
}

int GLResampledFrameBuffer::getNumRenderTargets() const
{
    return resolved != nullptr ? resolved->getNumRenderTargets() : 0;
}

// Taken from the resolved buffer because the multisampled one has only plain buffers and no
// textures; null without a resolved buffer.
Pixel2dBuffer* GLResampledFrameBuffer::getPixel2dBuffer (int index)
{
    return resolved != nullptr ? resolved->getPixel2dBuffer (index) : nullptr;
}

Pixel2dBufferArray* GLResampledFrameBuffer::getPixel2dBufferArray (int index)
{
    return resolved != nullptr ? resolved->getPixel2dBufferArray (index) : nullptr;
}

PixelCubeMapBuffer* GLResampledFrameBuffer::getPixelCubeMapBuffer (int index)
{
    return resolved != nullptr ? resolved->getPixelCubeMapBuffer (index) : nullptr;
}

// A copy into another object of this class goes to its resolved buffer, where its textures are
// read. The result is null when that object has none, so callers must check it.
FrameBuffer* GLResampledFrameBuffer::copyTarget (FrameBuffer& target)
{
    if (auto* resampled = dynamic_cast<GLResampledFrameBuffer*> (&target))
        return resampled->resolved;

    return &target;
}

// Reads from source(), the buffer that bind draws into, so it does not depend on unbind having
// resolved the picture. Does nothing when either side is missing.
void GLResampledFrameBuffer::copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear)
{
    auto* to = copyTarget (target);

    if (source() != nullptr && to != nullptr)
        source()->copyColorTo (sourceIndex, *to, targetIndex, linear);
}

void GLResampledFrameBuffer::copyTo (int sourceIndex, FrameBuffer& target, int targetIndex)
{
    auto* to = copyTarget (target);

    if (source() != nullptr && to != nullptr)
        source()->copyTo (sourceIndex, *to, targetIndex);
}

void GLResampledFrameBuffer::copyDepthTo (FrameBuffer& target)
{
    auto* to = copyTarget (target);

    if (source() != nullptr && to != nullptr)
        source()->copyDepthTo (*to);
}

void GLResampledFrameBuffer::copyToPixelCubeMapBuffer (int colorIndex, PixelCubeMapBuffer& cubeMap, int face, int level)
{
    if (source() != nullptr)
        source()->copyToPixelCubeMapBuffer (colorIndex, cubeMap, face, level);
}

void GLResampledFrameBuffer::copyToPixel2dBuffer (int colorIndex, Pixel2dBuffer& texture, int level)
{
    if (source() != nullptr)
        source()->copyToPixel2dBuffer (colorIndex, texture, level);
}

// Passes the user on to the borrowed buffers too, so that they name the same user as this object
// until releaseFrameBuffers clears it.
void GLResampledFrameBuffer::setUser (zek::Object* user)
{
    FrameBuffer::setUser (user);

    if (resolved != nullptr)
        resolved->setUser (user);

    if (multisampled != nullptr)
        multisampled->setUser (user);
}

} // namespace graphics
