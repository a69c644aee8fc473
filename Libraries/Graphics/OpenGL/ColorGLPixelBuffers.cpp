/*
 * Keeps OpenGL textures in step with the buffers given as their sources. setSources takes the size
 * and format from the first source and decides whether an existing texture can be overwritten in
 * place; the GL work waits for an upload. Asking for a texture's name hands the texture to the
 * context's upload manager. The shared upload checks limits, obtains a name, binds it and fills
 * the levels through hooks that differ for 1D, 2D and 3D. Cube maps share the name handling but
 * have an upload of their own. A name of 0 means that there is no texture.
 */
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"

#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/GLTextureUpload.h"
#include "Graphics/OpenGL/GraphicsContextObjectUploadManager.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <limits>

namespace graphics
{

namespace
{
    const char* const tooBig = "Texture size is too big";
    const char* const memoryFull = "Memory is full";
    const char* const allocationFailure = "Texture allocation failure";

    // The product is formed in 64 bits and then capped, because GL takes the stride as a signed
    // 32-bit number. A width of 100 at 4 bytes per pixel gives 400; a width of 600,000,000 would
    // give 2,400,000,000 and is capped to 2,147,483,647 instead of turning negative.
    GLint rowBytes (const PixelFormat& format, juce::uint64 width) noexcept
    {
        return (GLint) juce::jmin (width * format.getBytesPerPixel(), (juce::uint64) std::numeric_limits<GLint>::max());
    }

    /** The name of target's texture on the active unit is put back after body when one was bound
        and the binding changed. */
    template <class Body>
    GLuint keepingBinding (GLFunctionTable& table, GLenum target, Body&& body)
    {
        auto* bindings = table.getTextureBindings (target);
        const auto previous = bindings->getBoundTextureOfActiveUnit();
        const auto name = body();

        // If texture 5 was bound and body leaves 9 bound, 5 is bound again while 9 may still be
        // the returned name. With nothing bound before, the new binding stays, so callers must not
        // count on an empty unit afterwards.
        if (previous != 0 && previous != bindings->getBoundTextureOfActiveUnit())
            bindings->bindTexture (previous);

        return name;
    }

    // The name is cleared even without a table, in which case no GL call is made. Because name is
    // a reference to the texture's own field, later calls see that there is no texture, and a
    // second release does nothing.
    void deleteTexture (GLFunctionTable* table, GLenum target, GLuint& name)
    {
        if (name != 0 && table != nullptr)
        {
            // Unbinding comes before the delete, so that the table's bindings do not keep a name
            // that GL may hand out again for another texture.
            table->getTextureBindings (target)->unbindTexture (name);
            table->gl().DeleteTextures (1, &name);
        }

        name = 0;
    }

    /** A 2D source into level of the bound texture: a GL colour buffer from its buffer object, any
        other through its read lock. False when the source gives no bytes. */
    bool uploadColorSource (GLFunctionTable& table, Color2dBuffer& source, GLenum target, GLint level, bool subImage)
    {
        // This case must come first: with the buffer object bound, GL reads the pixels from it,
        // and the null data pointer means offset 0 in that buffer. The unbind afterwards matters
        // as much, since a buffer left bound would make later uploads from main memory treat their
        // pointers as offsets.
        if (auto* glSource = dynamic_cast<GLColor2dBuffer*> (&source))
        {
            if (! glSource->bindForTextureUpload (table))
                return false;

            const auto& format = source.getPixelFormat();
            // The data size is 64-bit but GL takes a signed 32-bit size, so it is capped and
            // cannot wrap to a negative number.
            const auto imageSize = (GLsizei) juce::jmin (source.getDataSize(), (juce::uint64) std::numeric_limits<GLsizei>::max());

            if (subImage)
                GLTextureUpload::subImage2d (table, target, level, 0, 0, source.getWidth(), source.getHeight(),
                                             source.getLineStride(), format, imageSize, nullptr);
            else
                GLTextureUpload::image2d (table, target, level, source.getWidth(), source.getHeight(),
                                          source.getLineStride(), format, imageSize, nullptr);

            glSource->unbindAfterTextureUpload (table);
            return true;
        }

        return subImage ? GLTextureUpload::color2dBufferSubImage (table, source, target, level)
                        : GLTextureUpload::color2dBuffer (table, source, level, false);
    }

    /** The name of an uploaded texture for table, uploaded through the manager when needed; the use
        is recorded unless the manager is making its report. */
    GLuint requestUploadedName (GraphicsContextObjectUploadManager& manager, GLFunctionTable& table,
                                GLUploadableObject& texture, GraphicsFrameNumber& lastUsed, GLGraphicsContext& context)
    {
        // The error text stays here. Callers learn of a failed upload only from the name, which is
        // then 0 if no texture was made.
        juce::String error;
        manager.upload (table, texture, error);

        if (texture.getUploadedName() != 0 && ! manager.isReporting())
            lastUsed = context.getCurrentFrame();

        return texture.getUploadedName();
    }

    /** A refused upload: error, and the texture released when it had a name. */
    bool refuseUpload (GraphicsContextObjectUploadManager& manager, GLUploadableObject& texture, juce::String& error,
                       const char* text)
    {
        // The caller's own error text is set before the removal. The result is always false, so
        // upload methods can return this call directly.
        error = text;

        if (texture.getUploadedName() != 0)
            manager.remove (texture);

        return false;
    }

    /** Reuses the texture's name (recording the use) or makes one; asks for its bytes unless it is
        updated in place. */
    void prepareUpload (GraphicsContextObjectUploadManager& manager, GLFunctionTable& table, GLuint& name,
                        GraphicsFrameNumber& lastUsed, GLGraphicsContext& context, bool inPlace, juce::uint64 bytes,
                        juce::String& error)
    {
        // A new name only reserves an identifier; the storage comes with the first whole-image
        // upload. That is why memory is requested separately, and why an update in place, which
        // reuses existing storage, skips the request. A refused request sets the error but does
        // not stop the caller, which goes on to upload.
        if (name != 0)
        {
            if (! manager.isReporting())
                lastUsed = context.getCurrentFrame();
        }
        else
        {
            table.gl().GenTextures (1, &name);
        }

        if (! inPlace && ! context.requestVideoMemory (bytes))
            error = memoryFull;
    }

    GLint readLimit (GLFunctionTable& table, GLenum limit)
    {
        // GL writes nothing when the query fails, so the start value matters: the limit is then 0,
        // and a volume with a positive extent counts as too big.
        GLint value = 0;
        table.gl().GetIntegerv (limit, &value);
        return value;
    }
}

//==============================================================================
template <class PixelBase, GLenum textureTarget>
UploadedGLTexture<PixelBase, textureTarget>::UploadedGLTexture (GLGraphicsContext& contextToUse)
    : PixelBase (contextToUse), uploadManager (contextToUse.getUploadManager())
{
}

// This variant is for callers in the middle of their own GL work, since an upload binds the
// texture and would otherwise disturb the active unit. getTextureIdForContext skips that care and
// may leave another texture bound.
template <class PixelBase, GLenum textureTarget>
GLuint UploadedGLTexture<PixelBase, textureTarget>::getTextureId (GLFunctionTable& table)
{
    return keepingBinding (table, textureTarget, [&] { return getTextureIdForContext (table); });
}

template <class PixelBase, GLenum textureTarget>
GLuint UploadedGLTexture<PixelBase, textureTarget>::getTextureIdForContext (GLFunctionTable& table)
{
    return requestUploadedName (uploadManager, table, *this, lastUsedFrame, this->context);
}

// Looks up the function table at the time of the call and does not use a stored one, as the GL
// calls must go to the context that is current now.
template <class PixelBase, GLenum textureTarget>
void UploadedGLTexture<PixelBase, textureTarget>::release()
{
    deleteTexture (currentFunctionTable (this->context), textureTarget, textureName);
}

// The member templates are defined in this source file, so other files can link only to the kinds
// instantiated here. These lines must stay below the definitions, because an explicit
// instantiation covers just the members defined before it. A new kind of texture needs its own
// line with a matching GL target.
template class UploadedGLTexture<GLPixel1dBuffer, GL_TEXTURE_1D>;
template class UploadedGLTexture<GLPixel2dBuffer, GL_TEXTURE_2D>;
template class UploadedGLTexture<GLPixel3dBuffer, GL_TEXTURE_3D>;
template class UploadedGLTexture<GLPixelCubeMapBuffer, GL_TEXTURE_CUBE_MAP>;

// Records the sources for a later upload. The lock is the one upload takes, so the sources cannot
// be swapped here while their levels are being sent. With an empty list the size goes to 0 and the
// change count rises by one; the GL texture itself stays until an upload finds no first source and
// removes it.
template <class PixelBase, GLenum textureTarget, class SourceType>
void SourcedGLTexture<PixelBase, textureTarget, SourceType>::setSources (const std::vector<SourceType*>& newSources)
{
    const juce::ScopedLock scope (lock);
    const bool countChanged = sources.set (newSources);

    // The version is compared with the one noted at the last upload, so setting sources that leave
    // the version as it was does not force a new upload.
    if (sources.getVersion() != lastSourcesVersion)
        upToDate = false;

    if (! newSources.empty())
    {
        auto* first = sources.get (0);

        // Without a usable first source there is nothing to take a size or format from, so the
        // previous values and the name stay as they are.
        if (first == nullptr)
            return;

        adoptFirstSource (*first, countChanged);

        // Only an empty name is filled here, so a name chosen by the owner survives until upload,
        // which takes over the first source's name in any case.
        if (this->name.getValue().isEmpty())
            this->name.setValue (first->getName(), zek::Notify::no);
    }
    else
    {
        clearSize();
        this->setNumChanges (this->getNumChanges() + 1);
    }
}

// Returns whether a texture exists afterwards, with one exception: having no sources is a valid
// state and gives true with the texture removed. A refused size gives false. Memory or level
// problems only set error, so a true result can come with an error text; when both occur, the text
// about the allocation replaces the one about memory.
template <class PixelBase, GLenum textureTarget, class SourceType>
bool SourcedGLTexture<PixelBase, textureTarget, SourceType>::upload (GLFunctionTable& table, juce::String& error)
{
    const juce::ScopedLock scope (lock);
    auto* first = sources.get (0);

    if (sources.size() == 0 || first == nullptr)
    {
        if (this->textureName != 0)
            this->uploadManager.remove (*this);

        return true;
    }

    if (exceedsLimits (table, *first))
        return refuseUpload (this->uploadManager, *this, error, tooBig);

    this->name.setValue (first->getName(), zek::Notify::no);

    // The size counted here rests on the width, height, depth and format that setSources stored,
    // not on a new look at the source.
    prepareUpload (this->uploadManager, table, this->textureName, this->lastUsedFrame, this->context, inPlace,
                   this->getMemorySize(), error);

    // The binding must be in place before uploadLevels, because the GL upload calls take a target
    // and act on whatever texture is bound to it.
    table.getTextureBindings (textureTarget)->bindTexture (this->textureName);
    const bool allLevels = uploadLevels (table);

    lastSourcesVersion = sources.getVersion();
    // The change count follows the version of the sources, so the "Version" shown by
    // describeMemory tells which state of them was uploaded last.
    this->setNumChanges (lastSourcesVersion);
    upToDate = true;

    if (! allLevels)
        error = allocationFailure;

    return this->textureName != 0;
}

// Cube maps are missing here because they derive from UploadedGLTexture directly and bring their
// own upload.
template class SourcedGLTexture<GLPixel1dBuffer, GL_TEXTURE_1D, zek::Float32Buffer>;
template class SourcedGLTexture<GLPixel2dBuffer, GL_TEXTURE_2D, Color2dBuffer>;
template class SourcedGLTexture<GLPixel3dBuffer, GL_TEXTURE_3D, Color3dBuffer>;

//==============================================================================
ColorGLPixel2dBuffer::ColorGLPixel2dBuffer (GLGraphicsContext& contextToUse, const Color2dBufferSources& newSources,
                                            bool withMipmaps)
    : SourcedGLTexture (contextToUse)
{
    mipmaps = withMipmaps;
    // Called from this constructor and not from the base's, because it reaches adoptFirstSource
    // and clearSize, which are virtual: during the base's construction the overrides of this class
    // would not be used yet.
    setSources (newSources);
}

ColorGLPixel2dBuffer::~ColorGLPixel2dBuffer() = default;

void ColorGLPixel2dBuffer::adoptFirstSource (Color2dBuffer& first, bool countChanged)
{
    // This must be worked out before the fields below are overwritten, since it compares the new
    // source with the size and format of the last one. A 512 by 512 texture given another 512 by
    // 512 source of equal format keeps its storage; a 1024 by 512 source needs a new one.
    inPlace = textureName != 0 && ! countChanged && (juce::uint64) first.getWidth() == width
               && (juce::uint64) first.getHeight() == height && first.getPixelFormat().equals (pixelFormat);
    // A negative extent becomes 0; cast directly to an unsigned type it would turn into a huge
    // size.
    width = (juce::uint64) juce::jmax (0, first.getWidth());
    height = (juce::uint64) juce::jmax (0, first.getHeight());
    pixelFormat.setValues (first.getPixelFormat(), zek::Notify::no);
}

void ColorGLPixel2dBuffer::clearSize()
{
    width = height = 0;
}

bool ColorGLPixel2dBuffer::exceedsLimits (GLFunctionTable& table, Color2dBuffer& first)
{
    const auto limit = table.getMaxTextureSize();
    return first.getWidth() > limit || first.getHeight() > limit;
}

bool ColorGLPixel2dBuffer::uploadLevels (GLFunctionTable& table)
{
    bool allLevels = true;

    for (size_t level = 0; level < sources.size(); ++level)
    {
        auto* source = sources.get (level);
        // The upload stands to the left of allLevels on purpose: && stops at the first false, so
        // the other order would skip the remaining levels after one failure.
        allLevels = (source != nullptr && uploadColorSource (table, *source, GL_TEXTURE_2D, (GLint) level, inPlace)) && allLevels;
    }

    if (allLevels && mipmaps)
        generateMissingMipmaps (table);

    return allLevels;
}

// Fills in the levels that the sources do not supply, and returns whether it did. A 256 by 256
// texture has nine levels, from 256 down to 1. Nine sources leave nothing to generate, while two
// supply levels 0 and 1, so 1 is passed on as the last level present. The texture must already be
// bound to the 2D target.
bool ColorGLPixel2dBuffer::generateMissingMipmaps (GLFunctionTable& table)
{
    const auto fullChain = (size_t) countGLMipmaps (width, height) + 1;
    const auto count = sources.size();

    if (count == 0 || count == fullChain)
        return false;

    const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(), "Generate Mipmaps of " + name.getValue());
    GLTextureUpload::generateMipmaps (table, GL_TEXTURE_2D, (GLint) count - 1);
    return true;
}

void ColorGLPixel2dBuffer::setMipmaps (bool on)
{
    if (on == mipmaps)
        return;

    auto* table = currentFunctionTable (context);

    // Without a current table the request is dropped before the flag changes, so mipmaps still
    // describes the texture as it is and the caller can try again later.
    if (table == nullptr)
        return;

    mipmaps = on;
    juce::String error;

    if (on)
    {
        // The texture may not be uploaded yet or may be out of date, and levels derived from old
        // pixels would be wrong, so the upload comes before the generation.
        uploadManager.upload (*table, *this, error);

        if (textureName != 0)
        {
            const GLTextureBindingGuard binding (*table, GL_TEXTURE_2D, textureName);
            const juce::ScopedLock scope (lock);

            if (generateMissingMipmaps (*table))
                uploadManager.updateMemorySize (*this);
        }
    }
    else
    {
        uploadManager.reupload (*table, *this, error);
    }
}

juce::uint64 ColorGLPixel2dBuffer::getMemorySize()
{
    return pixelFormat.getMipChainSize2d (width, height, rowBytes (pixelFormat, width), mipmaps);
}

void ColorGLPixel2dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize2d (width, height, rowBytes (pixelFormat, width), mipmaps, &levels));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Mipmaps", juce::String (levels));
    pixelFormat.addProperties (description.properties);
    description.addProperty ("OpenGL ID", juce::String (textureName));
    description.addProperty ("Version", juce::String (getNumChanges()));
}

//==============================================================================
namespace
{
    // Float sources bring no pixel format of their own, so it is fixed to one float32 grey value
    // per element. The constructor sets it before the sources, and adoptFirstSource leaves it
    // alone.
    void setFloatFormat (PixelFormat& format)
    {
        format.colorSpace.setValue (PixelColorSpace::grayScale, zek::Notify::no);
        format.componentType.setValue (zek::BufferComponentType::float32, zek::Notify::no);
    }
}

Float32GLPixel1dBuffer::Float32GLPixel1dBuffer (GLGraphicsContext& contextToUse, const Float32BufferSources& newSources,
                                                bool withMipmaps)
    : SourcedGLTexture (contextToUse)
{
    setFloatFormat (pixelFormat);
    mipmaps = withMipmaps;
    setSources (newSources);
}

Float32GLPixel1dBuffer::~Float32GLPixel1dBuffer() = default;

void Float32GLPixel1dBuffer::adoptFirstSource (zek::Float32Buffer& first, bool countChanged)
{
    // The element count alone decides here, since the format is the same for each upload.
    inPlace = textureName != 0 && ! countChanged && first.getNumElements() == size;
    size = first.getNumElements();
}

void Float32GLPixel1dBuffer::clearSize()
{
    size = 0;
}

bool Float32GLPixel1dBuffer::exceedsLimits (GLFunctionTable& table, zek::Float32Buffer& first)
{
    // OpenGL has one size limit for 1D and 2D textures. The comparison is made in 64 bits, so a
    // very large element count is not cut down before the check.
    return first.getNumElements() > (juce::uint64) table.getMaxTextureSize();
}

bool Float32GLPixel1dBuffer::uploadLevels (GLFunctionTable& table)
{
    for (size_t level = 0; level < sources.size(); ++level)
        if (auto* source = sources.get (level))
            GLTextureUpload::float32Buffer (table, *source, (GLint) level, inPlace);

    // The second extent is 0 because a 1D texture has only its length. Eight elements make four
    // levels of 8, 4, 2 and 1, so a single source has the other three generated from level 0, and
    // four sources turn generation off.
    const auto fullChain = (size_t) countGLMipmaps (size, 0) + 1;

    if (mipmaps && sources.size() != fullChain)
        GLTextureUpload::generateMipmaps (table, GL_TEXTURE_1D, (GLint) sources.size() - 1);

    return true;
}

juce::uint64 Float32GLPixel1dBuffer::getMemorySize()
{
    return pixelFormat.getMipChainSize1d (size, mipmaps);
}

void Float32GLPixel1dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize1d (size, mipmaps, &levels));
    description.addProperty ("Size", juce::String (size));
    description.addProperty ("Mipmaps", juce::String (levels));
    pixelFormat.addProperties (description.properties);
    description.addProperty ("OpenGL ID", juce::String (textureName));
    description.addProperty ("Version", juce::String (getNumChanges()));
}

//==============================================================================
ColorGLPixel3dBuffer::ColorGLPixel3dBuffer (GLGraphicsContext& contextToUse, const Color3dBufferSources& newSources,
                                            bool withMipmaps)
    : SourcedGLTexture (contextToUse)
{
    mipmaps = withMipmaps;
    setSources (newSources);
}

ColorGLPixel3dBuffer::~ColorGLPixel3dBuffer() = default;

void ColorGLPixel3dBuffer::adoptFirstSource (Color3dBuffer& first, bool countChanged)
{
    // Depth joins the comparison: a volume with the same slices but a different number of them
    // needs new storage.
    inPlace = textureName != 0 && ! countChanged && (juce::uint64) first.getWidth() == width
               && (juce::uint64) first.getHeight() == height && (juce::uint64) first.getDepth() == depth
               && first.getPixelFormat().equals (pixelFormat);
    width = (juce::uint64) juce::jmax (0, first.getWidth());
    height = (juce::uint64) juce::jmax (0, first.getHeight());
    depth = (juce::uint64) juce::jmax (0, first.getDepth());
    pixelFormat.setValues (first.getPixelFormat(), zek::Notify::no);
}

void ColorGLPixel3dBuffer::clearSize()
{
    width = height = depth = 0;
}

bool ColorGLPixel3dBuffer::exceedsLimits (GLFunctionTable& table, Color3dBuffer& first)
{
    // Volumes have a limit of their own, usually far below the 2D one: GL refuses bigger ones.
    const auto limit = readLimit (table, GL_MAX_3D_TEXTURE_SIZE);
    return first.getWidth() > limit || first.getHeight() > limit || first.getDepth() > limit;
}

bool ColorGLPixel3dBuffer::uploadLevels (GLFunctionTable& table)
{
    bool allLevels = true;

    for (size_t level = 0; level < sources.size(); ++level)
    {
        auto* source = sources.get (level);
        const auto* bytes = source != nullptr ? source->lockForReading() : nullptr;

        // A level that is missing or cannot be read is skipped, and the rest are still sent. The
        // result is false, which keeps mipmaps from being generated out of an incomplete set.
        if (bytes == nullptr)
        {
            allLevels = false;
            continue;
        }

        const auto& format = source->getPixelFormat();
        const auto imageSize = (GLsizei) juce::jmin (source->getDataSize(), (juce::uint64) std::numeric_limits<GLsizei>::max());

        if (inPlace)
            GLTextureUpload::subImage3d (table, GL_TEXTURE_3D, (GLint) level, 0, 0, 0, source->getWidth(), source->getHeight(),
                                         source->getDepth(), source->getLineStride(), format, imageSize, bytes);
        else
            GLTextureUpload::image3d (table, GL_TEXTURE_3D, (GLint) level, source->getWidth(), source->getHeight(),
                                      source->getDepth(), source->getLineStride(), format, imageSize, bytes);

        // GL has taken its copy of the pixels when the upload call returns, so the lock can be
        // given up here. It is reached only after a successful lock, with the same pointer.
        source->unlockReading (bytes);
    }

    if (allLevels && mipmaps)
    {
        int levels = 0;
        // Called only for its level count, so the returned size is ignored. The count leaves out
        // the base level, hence the + 1 below: a 64 by 32 by 16 volume has seven levels, six of
        // them below the base.
        pixelFormat.getMipChainSize3d (width, height, depth, 0, 0, true, &levels);

        if (sources.size() != (size_t) levels + 1)
            GLTextureUpload::generateMipmaps (table, GL_TEXTURE_3D, (GLint) sources.size() - 1);
    }

    return allLevels;
}

juce::uint64 ColorGLPixel3dBuffer::getMemorySize()
{
    const auto row = rowBytes (pixelFormat, width);
    // The row is widened before the multiplication so that the product is formed in 64 bits, then
    // capped. A row of 262,144 bytes times 65,536 rows is 17,179,869,184, which would not fit the
    // 32-bit slice stride.
    const auto slice = (juce::int32) juce::jmin ((juce::uint64) row * height, (juce::uint64) std::numeric_limits<juce::int32>::max());
    return pixelFormat.getMipChainSize3d (width, height, depth, row, slice, mipmaps);
}

void ColorGLPixel3dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    const auto row = rowBytes (pixelFormat, width);
    const auto slice = (juce::int32) juce::jmin ((juce::uint64) row * height, (juce::uint64) std::numeric_limits<juce::int32>::max());
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize3d (width, height, depth, row, slice, mipmaps, &levels));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Depth", juce::String (depth));
    description.addProperty ("Mipmaps", juce::String (levels));
    pixelFormat.addProperties (description.properties);
    description.addProperty ("OpenGL ID", juce::String (textureName));
    description.addProperty ("Version", juce::String (getNumChanges()));
}

//==============================================================================
ColorGLPixelCubeMapBuffer::ColorGLPixelCubeMapBuffer (GLGraphicsContext& contextToUse, const CubeMapSources& newFaces,
                                                      bool withMipmaps)
    : UploadedGLTexture (contextToUse)
{
    mipmaps = withMipmaps;

    for (size_t face = 0; face < 6; ++face)
    {
        faces[face].set (newFaces[face], true);

        // The edge length comes from the first face that is present and has a positive width, so a
        // missing face 0 does not leave the size at 0.
        if (size == 0 && newFaces[face] != nullptr)
            size = (juce::uint64) juce::jmax (0, newFaces[face]->getWidth());
    }
}

ColorGLPixelCubeMapBuffer::~ColorGLPixelCubeMapBuffer() = default;

// Face 0 is the model for the whole cube: it must be present, not empty, square and within the
// cube map limit, and the storage takes its edge length and pixel format. The other faces may be
// missing and are then skipped. As in the shared upload, the result says whether a texture exists,
// so it is true even when the allocation failed and error is set.
bool ColorGLPixelCubeMapBuffer::upload (GLFunctionTable& table, juce::String& error)
{
    auto* first = faces[0].get();

    if (first == nullptr || first->isEmpty())
    {
        error = "Texture size is not set";
        return false;
    }

    if (first->getWidth() != first->getHeight() || first->getHeight() > table.getMaxCubeMapTextureSize())
        return refuseUpload (uploadManager, *this, error,
                             first->getWidth() != first->getHeight() ? "Texture size is not square" : tooBig);

    if (! context.requestVideoMemory (getMemorySize()))
        error = memoryFull;

    pixelFormat.setValues (first->getPixelFormat(), zek::Notify::no);

    if (textureName == 0)
        table.gl().GenTextures (1, &textureName);

    // The guard has to live to the end of the function, since storage, face uploads and mipmap
    // generation all act on the bound cube map.
    const GLTextureBindingGuard binding (table, GL_TEXTURE_CUBE_MAP, textureName);
    // GetError can report an error left by an earlier call. Clearing first makes the check below
    // speak for this allocation alone.
    table.clearErrors();
    GLTextureUpload::cubeMapStorage (table, 0, first->getWidth(), pixelFormat);
    const bool allocated = table.gl().GetError() == GL_NO_ERROR;

    if (allocated)
    {
        // Into the storage just allocated: a whole-image upload of a colour buffer in main memory
        // only knows the 2D target, and would leave the faces empty.
        for (GLenum face = 0; face < 6; ++face)
            if (auto* source = faces[face].get())
                uploadColorSource (table, *source, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, true);

        if (mipmaps)
            GLTextureUpload::generateMipmaps (table, GL_TEXTURE_CUBE_MAP, 0);
    }
    else
    {
        error = "CubeMap allocation failure";
    }

    return textureName != 0;
}

void ColorGLPixelCubeMapBuffer::setMipmaps (bool on)
{
    if (on == mipmaps)
        return;

    auto* table = currentFunctionTable (context);

    if (table == nullptr)
        return;

    mipmaps = on;

    if (on)
    {
        // Asking for the name uploads the texture first when that is needed, so a result of 0
        // means that there is nothing to derive levels from.
        if (getTextureIdForContext (*table) != 0)
            generateMipmaps (*table);

        uploadManager.updateMemorySize (*this);
    }
    else
    {
        juce::String error;
        uploadManager.reupload (*table, *this, error);
    }
}

// The faces are summed one by one with their own size, format and line stride; a missing face adds
// nothing.
juce::uint64 ColorGLPixelCubeMapBuffer::getMemorySize()
{
    juce::uint64 total = 0;

    for (auto& face : faces)
        if (auto* source = face.get())
        {
            const auto w = (juce::uint64) juce::jmax (0, source->getWidth());
            const auto h = (juce::uint64) juce::jmax (0, source->getHeight());
            total += source->getPixelFormat().getMipChainSize2d (w, h, source->getLineStride(), mipmaps);
        }

    return total;
}

// Drops the sources as well as the texture. Afterwards getMemorySize gives 0, and an upload fails
// because face 0 is missing.
void ColorGLPixelCubeMapBuffer::releaseResources()
{
    for (auto& face : faces)
        face.set (nullptr, true);

    if (textureName != 0)
        uploadManager.remove (*this);
}

void ColorGLPixelCubeMapBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue (name.getValue());
    // The cube's own entry stays at 0 because the bytes are listed in the child blocks. Six
    // children are added in face order, and a missing face leaves an empty one, so a child's
    // position still tells which face it stands for.
    description.sizeInBytes.setValue (0);

    for (auto& face : faces)
    {
        auto block = std::make_unique<zek::MemoryBlockDescription>();

        if (auto* source = face.get())
        {
            int levels = 0;
            const auto w = (juce::uint64) juce::jmax (0, source->getWidth());
            const auto h = (juce::uint64) juce::jmax (0, source->getHeight());
            block->identifier.setValue (source->getName());
            block->sizeInBytes.setValue (source->getPixelFormat().getMipChainSize2d (w, h, source->getLineStride(), mipmaps, &levels));
            block->addProperty ("Dimensions", juce::String (w) + " x " + juce::String (w));
            block->addProperty ("Mipmaps", juce::String (levels));
            source->getPixelFormat().addProperties (block->properties);
            block->addProperty ("Version", juce::String (source->getNumChanges()));
        }

        description.addChild (std::move (block));
    }

    description.addProperty ("Mipmap", mipmaps ? "Yes" : "No");
    description.addProperty ("OpenGL ID", juce::String (textureName));
}

} // namespace graphics
