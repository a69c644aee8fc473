#include "Graphics/OpenGL/GLFrameBuffer.h"

#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/GLTextureUpload.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{

GLFrameBuffer::Record::Record() = default;
GLFrameBuffer::Record::~Record() = default;
GLFrameBuffer::Record::Record (Record&&) noexcept = default;
GLFrameBuffer::Record& GLFrameBuffer::Record::operator= (Record&&) noexcept = default;

//==============================================================================
GLFrameBuffer::GLFrameBuffer (GLGraphicsContext& contextToUse, const juce::String& frameBufferName)
    : context (contextToUse)
{
    name.setValue (frameBufferName, zek::Notify::no);
    parameters.setParent (this);
}

GLFrameBuffer::~GLFrameBuffer()
{
    releaseResources();
}

NativeGraphicsContext* GLFrameBuffer::currentNative() const
{
    auto* manager = context.getNativeContextManager();
    return manager != nullptr ? manager->getThreadCurrentContext() : nullptr;
}

void GLFrameBuffer::recordUse()
{
    lastUsedFrame = context.getCurrentFrame();
}

GLenum GLFrameBuffer::getFaceTarget (juce::int64 face) noexcept
{
    return face >= 0 && face < 6 ? (GLenum) (GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : (GLenum) GL_TEXTURE_CUBE_MAP_POSITIVE_X;
}

juce::uint64 GLFrameBuffer::estimateMemory (const FrameBufferParameters& parameters, int maxSamples)
{
    const auto samples = (juce::uint64) juce::jlimit (1, juce::jmax (1, maxSamples), parameters.multiSampling.getValue());
    const auto width = (juce::uint64) juce::jmax (0, parameters.width.getValue());
    const auto height = (juce::uint64) juce::jmax (0, parameters.height.getValue());
    const bool mipmaps = parameters.enableMipMapping.getValue();
    juce::uint64 sum = 0;

    for (auto* element : parameters.renderTargets.getElements())
    {
        auto* target = dynamic_cast<RenderTargetParameters*> (element);

        if (target == nullptr)
            continue;

        const auto format = target->toPixelFormat();
        const auto rowBytes = (juce::int32) juce::jmin (width * format->getBytesPerPixel(), (juce::uint64) 0x7fffffff);

        switch (target->targetType.getValue())
        {
            case RenderTargetType::buffer:              sum += width * height * format->getBytesPerPixel(); break;
            case RenderTargetType::pixel2dBuffer:
            case RenderTargetType::pixel2dBufferArray:  sum += format->getMipChainSize2d (width, height, rowBytes, mipmaps); break;
            case RenderTargetType::cubeMap:             sum += 6 * format->getMipChainSize2d (width, height, rowBytes, mipmaps); break;
            default:                                    break;
        }
    }

    return samples * sum;
}

namespace
{
    /** The first rule the parameters break, or an empty text. */
    juce::String checkFrameBufferParameters (const FrameBufferParameters& parameters, GLFunctionTable& table)
    {
        const auto width = parameters.width.getValue();
        const auto height = parameters.height.getValue();
        const auto samples = parameters.multiSampling.getValue();

        if (width == 0 || height == 0)
            return "null size";

        bool buffers = false, textures = false, cubeMaps = false;

        for (auto* element : parameters.renderTargets.getElements())
        {
            if (auto* target = dynamic_cast<RenderTargetParameters*> (element))
            {
                const auto type = target->targetType.getValue();
                buffers = buffers || type == RenderTargetType::buffer;
                textures = textures || type == RenderTargetType::pixel2dBuffer;
                cubeMaps = cubeMaps || type == RenderTargetType::cubeMap;
            }
        }

        if ((samples > 1 || buffers) && (width > table.getMaxRenderbufferSize() || height > table.getMaxRenderbufferSize()))
            return "size exceed render buffer size limit";

        if (textures)
        {
            if (samples > 1)
                return "multisampled texture not supported use buffer instead";

            if (width > table.getMaxTextureSize() || height > table.getMaxTextureSize())
                return "size exceed texture size limit";
        }

        if (cubeMaps)
        {
            if (samples >= 2)
                return "multisampled cubemap not supported use buffer instead";

            if (width != height)
                return "cubemap should width and height should be equals";

            if (width > table.getMaxCubeMapTextureSize())
                return "size exceed cubemap size limit";
        }

        return {};
    }
}

bool GLFrameBuffer::allocate (const FrameBufferParameters& newParameters, juce::String& errorText)
{
    releaseResources();

    if (&newParameters != &parameters)
        newParameters.copyTo (parameters);

    auto* native = currentNative();

    if (native == nullptr)
    {
        errorText = "Buffer allocation failure";
        return false;
    }

    auto& table = native->getFunctionTable();
    const auto maxSamples = table.getMaxSamples();

    if (maxSamples < parameters.multiSampling.getValue())
        errorText = "Your hardware maximum multisampling is " + juce::String (maxSamples);

    const auto problem = checkFrameBufferParameters (parameters, table);

    if (problem.isNotEmpty())
    {
        errorText = "Bad FrameBuffer parameters: " + problem;
        return false;
    }

    if (! context.requestVideoMemory (estimateMemory (parameters, maxSamples)))
    {
        errorText = "Memory is full";
        return false;
    }

    multiContextFrameBuffer = context.createMultiContextFrameBuffer ("render frame buffer");
    const auto count = parameters.renderTargets.getNumElements();
    records.reserve ((size_t) count);
    size_t colour = 0;

    for (int i = 0; i < count; ++i)
    {
        records.emplace_back();
        const bool depth = dynamic_cast<DepthRenderTargetParameters*> (parameters.renderTargets.getElement (i)) != nullptr;
        auto& attachment = depth ? multiContextFrameBuffer->attachments.depth : multiContextFrameBuffer->attachments.getColor (colour);

        if (! createRenderTarget (records.back(), attachment, parameters, i))
        {
            errorText = "Buffer allocation failure";
            releaseResources();
            return false;
        }

        if (depth)
        {
            records.back().attachmentPoint = GL_DEPTH_ATTACHMENT;
        }
        else
        {
            records.back().attachmentPoint = (GLint) (GL_COLOR_ATTACHMENT0 + colour);
            drawBuffers.push_back (GL_COLOR_ATTACHMENT0 + (GLenum) colour);
            ++colour;
        }
    }

    return true;
}

bool GLFrameBuffer::createRenderTarget (Record& record, GLFrameBufferAttachment& attachment,
                                        const FrameBufferParameters& from, int index)
{
    auto* target = dynamic_cast<RenderTargetParameters*> (from.renderTargets.getElement (index));
    auto* native = currentNative();

    if (target == nullptr || native == nullptr)
        return false;

    const auto format = target->toPixelFormat();
    const auto width = (juce::uint64) juce::jmax (0, from.width.getValue());
    const auto height = (juce::uint64) juce::jmax (0, from.height.getValue());
    auto& table = native->getFunctionTable();

    switch (target->targetType.getValue())
    {
        case RenderTargetType::buffer:
        {
            const auto samples = juce::jmin (table.getMaxSamples(), from.multiSampling.getValue());
            record.renderBuffer = std::make_unique<GLRenderBuffer> (context, name.getValue(), *format, (juce::int64) width,
                                                                    (juce::int64) height, samples);
            attachment.setRenderBuffer (record.renderBuffer.get());
            return record.renderBuffer->getGLName() != 0;
        }

        case RenderTargetType::pixel2dBuffer:
        {
            record.ownedTexture = std::make_unique<OwnedGLPixel2dBuffer> (context, name.getValue(), *format, width, height,
                                                                          from.enableMipMapping.getValue());
            record.pixel2dBuffer = record.ownedTexture.get();
            const auto texture = record.ownedTexture->getTextureId (table);
            attachment.setPixel2dBuffer (record.pixel2dBuffer, 0);
            return texture != 0;
        }

        case RenderTargetType::pixel2dBufferArray:
            attachment.setPixel2dBufferArray (record.pixel2dBufferArray);
            return false;

        case RenderTargetType::cubeMap:
        {
            record.ownedCubeMap = std::make_unique<OwnedGLPixelCubeMapBuffer> (context, name.getValue(), *format, width,
                                                                               from.enableMipMapping.getValue(),
                                                                               from.generateMipmaps.getValue());
            record.pixelCubeMapBuffer = record.ownedCubeMap.get();
            const auto texture = record.ownedCubeMap->getTextureId (table);
            attachment.setPixelCubeMapBuffer (record.pixelCubeMapBuffer, getFaceTarget (target->face.getValue()), 0);
            return texture != 0;
        }

        default:
            return true;
    }
}

//==============================================================================
bool GLFrameBuffer::bind()
{
    auto* native = currentNative();

    if (multiContextFrameBuffer == nullptr || native == nullptr)
        return false;

    recordUse();
    auto& table = native->getFunctionTable();
    savedViewport = table.getViewport();
    savedDrawFrameBuffer = table.getBoundDrawFramebuffer();
    savedDrawFrameBufferName = table.getDrawFramebufferLabel();

    const auto glName = multiContextFrameBuffer->getFrameBufferName (*native);

    if (glName != table.getBoundDrawFramebuffer())
        table.bindDrawFramebuffer (glName, name.getValue());

    boundViewport = { 0, 0, parameters.width.getValue() >> mipmapLevel, parameters.height.getValue() >> mipmapLevel };

    if (boundViewport != savedViewport)
        table.setViewport (boundViewport);

    if (drawBuffers.size() >= 2)
        table.gl().DrawBuffers ((GLsizei) drawBuffers.size(), drawBuffers.data());
    else if (drawBuffers.size() == 1)
        table.gl().DrawBuffer (drawBuffers.front());
    else
        table.gl().DrawBuffer (GL_NONE);

    return true;
}

void GLFrameBuffer::unbind()
{
    auto* native = currentNative();

    if (multiContextFrameBuffer == nullptr || native == nullptr)
        return;

    auto& table = native->getFunctionTable();

    if (savedDrawFrameBuffer != table.getBoundDrawFramebuffer())
        table.bindDrawFramebuffer (savedDrawFrameBuffer, savedDrawFrameBufferName);

    if (savedViewport != boundViewport)
        table.setViewport (savedViewport);

    for (auto& record : records)
        finishRendering (record);
}

void GLFrameBuffer::finishRendering (Record& record)
{
    auto* native = currentNative();

    if (native == nullptr)
        return;

    auto& table = native->getFunctionTable();

    if (auto* texture = dynamic_cast<GLPixel2dBuffer*> (record.pixel2dBuffer))
    {
        if (texture->hasMipmaps())
            texture->generateMipmaps (table);

        texture->setNumChanges (texture->getNumChanges() + 1);
    }

    if (auto* array = dynamic_cast<GLPixel2dBufferArray*> (record.pixel2dBufferArray))
    {
        if (array->hasMipmaps())
            array->generateMipmaps (table);

        array->setNumChanges (array->getNumChanges() + 1);
    }

    if (auto* cube = dynamic_cast<GLPixelCubeMapBuffer*> (record.pixelCubeMapBuffer))
    {
        if (cube->hasMipmaps() && cube->shouldGenerateMipmaps())
            cube->generateMipmaps (table);

        cube->setNumChanges (cube->getNumChanges() + 1);
    }
}

void GLFrameBuffer::setCubeFace (int face)
{
    for (int i = 0; i < parameters.renderTargets.getNumElements(); ++i)
    {
        if (auto* target = dynamic_cast<RenderTargetParameters*> (parameters.renderTargets.getElement (i)))
            target->face.setValue (face);

        if (multiContextFrameBuffer != nullptr && (size_t) i < multiContextFrameBuffer->attachments.colors.size())
            multiContextFrameBuffer->attachments.colors[(size_t) i].target = (GLint) getFaceTarget (face);
    }
}

void GLFrameBuffer::setMipmapLevel (int level)
{
    mipmapLevel = juce::jlimit (0, 30, level);

    for (int i = 0; i < parameters.renderTargets.getNumElements(); ++i)
    {
        if (auto* target = dynamic_cast<RenderTargetParameters*> (parameters.renderTargets.getElement (i)))
            target->mipmapLevel.setValue (mipmapLevel);

        if (multiContextFrameBuffer != nullptr && (size_t) i < multiContextFrameBuffer->attachments.colors.size())
            multiContextFrameBuffer->attachments.colors[(size_t) i].level = mipmapLevel;
    }
}

Pixel2dBuffer* GLFrameBuffer::getPixel2dBuffer (int index)
{
    if (index < 0 || (size_t) index >= records.size())
        return nullptr;

    if (multiContextFrameBuffer != nullptr)
        recordUse();

    return records[(size_t) index].pixel2dBuffer;
}

Pixel2dBufferArray* GLFrameBuffer::getPixel2dBufferArray (int index)
{
    if (index < 0 || (size_t) index >= records.size())
        return nullptr;

    if (multiContextFrameBuffer != nullptr)
        recordUse();

    return records[(size_t) index].pixel2dBufferArray;
}

PixelCubeMapBuffer* GLFrameBuffer::getPixelCubeMapBuffer (int index)
{
    if (index < 0 || (size_t) index >= records.size())
        return nullptr;

    if (multiContextFrameBuffer != nullptr)
        recordUse();

    return records[(size_t) index].pixelCubeMapBuffer;
}

//==============================================================================
void GLFrameBuffer::blit (int sourceIndex, GLFrameBuffer& target, int targetIndex, GLbitfield mask, GLenum filter)
{
    auto* native = currentNative();

    if (native == nullptr || multiContextFrameBuffer == nullptr || target.multiContextFrameBuffer == nullptr
        || records.empty() || target.records.empty())
        return;

    recordUse();
    target.recordUse();
    auto& table = native->getFunctionTable();
    const auto previousRead = table.getBoundReadFramebuffer();
    const auto previousDraw = table.getBoundDrawFramebuffer();
    const auto previousDrawName = table.getDrawFramebufferLabel();

    table.bindReadFramebuffer (multiContextFrameBuffer->getFrameBufferName (*native));
    table.bindDrawFramebuffer (target.multiContextFrameBuffer->getFrameBufferName (*native), target.name.getValue());

    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
    {
        table.gl().ReadBuffer (GL_COLOR_ATTACHMENT0 + (GLenum) sourceIndex);
        table.gl().DrawBuffer (GL_COLOR_ATTACHMENT0 + (GLenum) targetIndex);
    }

    table.gl().BlitFramebuffer (0, 0, parameters.width.getValue(), parameters.height.getValue(),
                                0, 0, target.parameters.width.getValue(), target.parameters.height.getValue(), mask, filter);

    for (auto& record : target.records)
    {
        const bool colourMatch = (mask & GL_COLOR_BUFFER_BIT) != 0 && record.attachmentPoint == (GLint) (GL_COLOR_ATTACHMENT0 + (GLenum) targetIndex);
        const bool depthMatch = (mask & GL_DEPTH_BUFFER_BIT) != 0 && record.attachmentPoint == GL_DEPTH_ATTACHMENT;

        if (colourMatch || depthMatch)
            target.finishRendering (record);
    }

    table.bindReadFramebuffer (previousRead);
    table.bindDrawFramebuffer (previousDraw, previousDrawName);
}

void GLFrameBuffer::copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear)
{
    if (auto* glTarget = dynamic_cast<GLFrameBuffer*> (&target))
        blit (sourceIndex, *glTarget, targetIndex, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
}

void GLFrameBuffer::copyTo (int sourceIndex, FrameBuffer& target, int targetIndex)
{
    if (auto* glTarget = dynamic_cast<GLFrameBuffer*> (&target))
        blit (sourceIndex, *glTarget, targetIndex, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GLFrameBuffer::copyDepthTo (FrameBuffer& target)
{
    if (auto* glTarget = dynamic_cast<GLFrameBuffer*> (&target))
        blit (0, *glTarget, 0, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GLFrameBuffer::copyToPixel2dBuffer (int colorIndex, Pixel2dBuffer& texture, int level)
{
    auto* native = currentNative();
    auto* glTexture = dynamic_cast<GLPixel2dBuffer*> (&texture);

    if (native == nullptr || multiContextFrameBuffer == nullptr || glTexture == nullptr)
        return;

    auto& table = native->getFunctionTable();
    const auto previousRead = table.getBoundReadFramebuffer();
    table.bindReadFramebuffer (multiContextFrameBuffer->getFrameBufferName (*native));
    table.gl().ReadBuffer (GL_COLOR_ATTACHMENT0 + (GLenum) colorIndex);

    {
        const GLTextureBindingGuard binding (table, GL_TEXTURE_2D, glTexture->getTextureId (table));
        table.gl().CopyTexImage2D (GL_TEXTURE_2D, level, (GLenum) GLPixelFormat::getInternalFormat (texture.getPixelFormat()),
                                   0, 0, (GLsizei) texture.getWidth(), (GLsizei) texture.getHeight(), 0);
    }

    table.bindReadFramebuffer (previousRead);
}

void GLFrameBuffer::copyToPixelCubeMapBuffer (int colorIndex, PixelCubeMapBuffer& cubeMap, int face, int level)
{
    auto* native = currentNative();
    auto* glCube = dynamic_cast<GLPixelCubeMapBuffer*> (&cubeMap);

    if (native == nullptr || multiContextFrameBuffer == nullptr || glCube == nullptr)
        return;

    auto& table = native->getFunctionTable();
    const auto previousRead = table.getBoundReadFramebuffer();
    table.bindReadFramebuffer (multiContextFrameBuffer->getFrameBufferName (*native));
    table.gl().ReadBuffer (GL_COLOR_ATTACHMENT0 + (GLenum) colorIndex);

    {
        const GLTextureBindingGuard binding (table, GL_TEXTURE_CUBE_MAP, glCube->getTextureId (table));
        table.gl().CopyTexImage2D (getFaceTarget (face), level, (GLenum) GLPixelFormat::getInternalFormat (cubeMap.getPixelFormat()),
                                   0, 0, (GLsizei) cubeMap.getSize(), (GLsizei) cubeMap.getSize(), 0);
    }

    table.bindReadFramebuffer (previousRead);
}

//==============================================================================
void GLFrameBuffer::releaseResources()
{
    multiContextFrameBuffer.reset();

    for (auto& record : records)
    {
        if (record.renderBuffer != nullptr)
            record.renderBuffer->release();

        record.renderBuffer.reset();
        record.ownedTexture.reset();
        record.ownedCubeMap.reset();
        record.pixel2dBuffer = nullptr;
        record.pixel2dBufferArray = nullptr;
        record.pixelCubeMapBuffer = nullptr;
        record.attachmentPoint = 0;
    }

    records.clear();
    drawBuffers.clear();
}

void GLFrameBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    auto* user = owner.get();
    description.identifier.setValue (user == nullptr ? juce::String ("<not used>")
                                                     : name.getValue().isNotEmpty() ? name.getValue() : user->getName());
    description.sizeInBytes.setValue (0);

    for (auto& record : records)
    {
        if (record.renderBuffer != nullptr)
        {
            auto block = std::make_unique<zek::MemoryBlockDescription>();
            record.renderBuffer->describeMemory (*block);
            description.addChild (std::move (block));
        }

        if (auto* texture = dynamic_cast<GLPixel2dBuffer*> (record.pixel2dBuffer))
        {
            auto block = std::make_unique<zek::MemoryBlockDescription>();
            texture->describeMemory (*block);
            description.addChild (std::move (block));
        }

        if (auto* cube = dynamic_cast<GLPixelCubeMapBuffer*> (record.pixelCubeMapBuffer))
        {
            auto block = std::make_unique<zek::MemoryBlockDescription>();
            cube->describeMemory (*block);
            description.addChild (std::move (block));
        }
    }
}

//==============================================================================
GLReferenceFrameBuffer::GLReferenceFrameBuffer (GLGraphicsContext& contextToUse, zek::Object* user,
                                                const juce::String& frameBufferName)
    : GLFrameBuffer (contextToUse, frameBufferName)
{
    owner.set (user, false);
}

GLReferenceFrameBuffer::~GLReferenceFrameBuffer()
{
    releaseResources();
    colorTexture = depthTexture = nullptr;
}

bool GLReferenceFrameBuffer::setTextures (Pixel2dBuffer& newColorTexture, Pixel2dBuffer* newDepthTexture)
{
    colorTexture = &newColorTexture;
    depthTexture = newDepthTexture;
    releaseResources();

    parameters.width.setValue ((juce::int32) newColorTexture.getWidth());
    parameters.height.setValue ((juce::int32) newColorTexture.getHeight());
    parameters.enableMipMapping.setValue (newColorTexture.hasMipmaps());
    parameters.renderTargets.clear (true);
    parameters.addRenderTarget (RenderTargetType::pixel2dBuffer, newColorTexture.getPixelFormat(), CubeFace::positiveX);

    if (newDepthTexture == nullptr)
        return true;

    if (newDepthTexture->getWidth() != newColorTexture.getWidth() || newDepthTexture->getHeight() != newColorTexture.getHeight()
        || newDepthTexture->hasMipmaps() != newColorTexture.hasMipmaps())
        return false;

    FrameBufferParameters depthOnly;
    auto* depthTarget = dynamic_cast<DepthRenderTargetParameters*> (
        depthOnly.addRenderTarget (RenderTargetType::pixel2dBuffer, newDepthTexture->getPixelFormat(), CubeFace::positiveX));
    const auto depthType = depthTarget != nullptr ? depthTarget->type.getValue() : (juce::int64) DepthPixelType::clamped24Bits;
    parameters.addDepthRenderTarget (RenderTargetType::pixel2dBuffer, depthType, true, CubeFace::positiveX);
    return true;
}

bool GLReferenceFrameBuffer::createRenderTarget (Record& record, GLFrameBufferAttachment& attachment,
                                                 const FrameBufferParameters&, int index)
{
    auto* texture = index == 0 ? colorTexture : index == 1 ? depthTexture : nullptr;

    if (texture == nullptr)
        return false;

    record.pixel2dBuffer = texture;
    attachment.setPixel2dBuffer (texture, 0);
    return true;
}

//==============================================================================
DummyGLFrameBuffer::DummyGLFrameBuffer (GLGraphicsContext& contextToUse) : GLFrameBuffer (contextToUse, "dummy")
{
}

void DummyGLFrameBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue ("dummy");
    description.sizeInBytes.setValue (1);
}

} // namespace graphics
