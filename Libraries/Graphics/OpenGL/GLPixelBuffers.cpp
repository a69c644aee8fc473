/*
 * Implements pixel buffers backed by GL textures: 1D, 2D, 3D, 2D array, cube map and rectangle.
 * Owning classes allocate an empty level 0 in their constructor and delete the texture on release;
 * reference classes wrap a name made elsewhere and only unbind it. GL work goes through the
 * function table current for the graphics context, and is skipped when there is none. A guard
 * binds a texture for the length of a scope and then puts the earlier one back. 2D textures can
 * also be read into an image, with rgba and bgra exchanged if the image needs it.
 */
#include "Graphics/OpenGL/GLPixelBuffers.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Buffer/PixelReorder.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/GLTextureUpload.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/PixelStoreScope.h"
#include "Graphics/Type/CubeFace.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <limits>

namespace graphics
{

namespace
{
    // Sets only these two fields, and without notification, as it runs from constructors.
    void setRgbaBytes (PixelFormat& format)
    {
        format.colorSpace.setValue (PixelColorSpace::rgba, zek::Notify::no);
        format.componentType.setValue (zek::BufferComponentType::int8, zek::Notify::no);
    }

    // Clamps before narrowing: 3000000000 becomes 2147483647, where a bare cast to the signed
    // 32-bit type would give a negative size.
    GLsizei glSize (juce::uint64 value) noexcept
    {
        return (GLsizei) juce::jmin (value, (juce::uint64) std::numeric_limits<GLsizei>::max());
    }

    // The product is formed in 64 bits and then clamped. A row of 1920 pixels at 4 bytes each
    // gives 7680; no padding for line alignment is added.
    GLint rowBytesOf (const PixelFormat& format, juce::uint64 width) noexcept
    {
        return (GLint) juce::jmin (width * format.getBytesPerPixel(), (juce::uint64) std::numeric_limits<GLint>::max());
    }

    void addTextureProperties (zek::MemoryBlockDescription& description, const PixelFormat& format, int mipmaps,
                               GLuint name, juce::int64 version)
    {
        description.addProperty ("Mipmaps", juce::String (mipmaps));
        format.addProperties (description.properties);
        description.addProperty ("OpenGL ID", juce::String (name));
        description.addProperty ("Version", juce::String (version));
    }

    /** Unbinds name from every unit of target, then deletes it when asked. */
    void forgetTexture (GLGraphicsContext& context, GLenum target, GLuint& name, bool deleteIt)
    {
        if (name == 0)
            return;

        if (auto* gl = currentFunctionTable (context))
        {
            // The binding goes first, through the tracked bindings, so that they do not go on
            // naming a deleted texture. GL may hand the same name out again for a new one.
            gl->getTextureBindings (target)->unbindTexture (name);

            if (deleteIt)
                gl->gl().DeleteTextures (1, &name);
        }

        // Cleared whether or not a table was current, so a later call, such as the destructor's
        // after an explicit release, returns at the first test.
        name = 0;
    }

    bool generateTextureMipmaps (GLFunctionTable& table, GLenum target, GLuint name)
    {
        // Name 0 is GL's default texture, so going on would generate levels for an object that is
        // not this buffer's.
        if (name == 0)
            return false;

        const GLTextureBindingGuard binding (table, target, name);
        GLTextureUpload::generateMipmaps (table, target, 0);
        return true;
    }
}

//==============================================================================
GLTextureBindingGuard::GLTextureBindingGuard (GLFunctionTable& tableToUse, GLenum targetToUse, GLuint name)
    : table (tableToUse), target (targetToUse),
      previous (tableToUse.getTextureBindings (targetToUse)->getBoundTextureOfActiveUnit())
{
    // previous was read in the initialiser list, before this bind could replace it. If name is
    // already bound there is nothing to do.
    if (previous != name)
        table.getTextureBindings (target)->bindTexture (name);
}

// Looks at the unit that is active now, so code under the guard must leave the active unit as it
// found it. A previous binding of 0 is not restored: name then stays bound unless something else
// unbinds it.
GLTextureBindingGuard::~GLTextureBindingGuard()
{
    auto* bindings = table.getTextureBindings (target);

    // The binding is looked up again because code under the guard may have changed it, as release
    // does after a failed allocation.
    if (previous != 0 && previous != bindings->getBoundTextureOfActiveUnit())
        bindings->bindTexture (previous);
}

// Counts the levels below the base level. 256 x 64 gives 8 (128 x 32 down to 1 x 1), so the full
// chain has 9 levels; 1 x 1 and 0 x 0 both give 0.
int countGLMipmaps (juce::uint64 width, juce::uint64 height) noexcept
{
    int count = 0;

    // Both sides are halved before they are added, so the sum cannot overflow even for the largest
    // 64-bit sizes. The loop runs until both are 0, so the longer side decides the count.
    for (auto w = width / 2, h = height / 2; w + h != 0; w /= 2, h /= 2)
        ++count;

    return count;
}

//==============================================================================
template <class PixelBase>
GLTextureOf<PixelBase>::GLTextureOf (GLGraphicsContext& contextToUse, const juce::String& textureName,
                                     const PixelFormat& format)
    : context (contextToUse)
{
    // this-> delays the lookup until instantiation, which a member inherited from a template
    // parameter needs.
    this->name.setValue (textureName, zek::Notify::no);
    pixelFormat.setValues (format, zek::Notify::no);
}

// The name is resolved for the table that is current at the call, and is 0 when there is none. The
// describeMemory methods print this value, so their "OpenGL ID" depends on the calling thread's
// context too.
template <class PixelBase>
juce::uint32 GLTextureOf<PixelBase>::getTextureId()
{
    auto* gl = currentFunctionTable (context);
    return gl != nullptr ? getTextureIdForContext (*gl) : 0;
}

// The template's members are defined in this source file, so other files link against these
// instantiations. A new base type needs a line here as well.
template class GLTextureOf<Pixel1dBuffer>;
template class GLTextureOf<Pixel2dBuffer>;
template class GLTextureOf<Pixel3dBuffer>;
template class GLTextureOf<Pixel2dBufferArray>;
template class GLTextureOf<PixelCubeMapBuffer>;
template class GLTextureOf<PixelRectangleBuffer>;

//==============================================================================
GLPixel1dBuffer::GLPixel1dBuffer (GLGraphicsContext& contextToUse) : GLTextureOf (contextToUse) {}

void GLPixel1dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    description.identifier.setValue (name.getValue());
    // This call also writes the level count into levels, so it has to come before
    // addTextureProperties, which prints it. The other describeMemory methods depend on the same
    // order.
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize1d (size, hasMipmaps(), &levels));
    description.addProperty ("Size", juce::String (size));
    addTextureProperties (description, pixelFormat, levels, getTextureId(), getNumChanges());
}

//==============================================================================
GLPixel2dBuffer::GLPixel2dBuffer (GLGraphicsContext& contextToUse) : GLTextureOf (contextToUse)
{
    setRgbaBytes (pixelFormat);
}

GLPixel2dBuffer::GLPixel2dBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                  const PixelFormat& format, juce::uint64 newWidth, juce::uint64 newHeight, bool withMipmaps)
    : GLTextureOf (contextToUse, bufferName, format), width (newWidth), height (newHeight)
{
    mipmaps = withMipmaps;
}

// Calculated from the size without asking GL; the base level is not included.
int GLPixel2dBuffer::getNumMipmaps() const
{
    return mipmaps ? countGLMipmaps (width, height) : 0;
}

// Copies one level into image, with the components arranged as layout says. The image must have
// exactly the level's size, as nothing is scaled or cropped. The size, context and texture name
// are all checked before the image is bound or locked.
bool GLPixel2dBuffer::readLevelAs (Color2dBuffer& image, int level, const PixelFormat& layout)
{
    // Shifting a 64-bit value by 64 or more is undefined, so the range is checked before the
    // shifts below.
    if (level < 0 || level > 63)
        return false;

    // Each level halves the size, rounding down, but a side never falls below 1: a 300 x 5 texture
    // has a level 3 of 37 x 1.
    const auto levelWidth = juce::jmax ((juce::uint64) 1, width >> level);
    const auto levelHeight = juce::jmax ((juce::uint64) 1, height >> level);

    // A negative image size becomes 0 before the cast to unsigned; it then cannot match, since a
    // level is at least 1 x 1.
    if ((juce::uint64) juce::jmax (0, image.getWidth()) != levelWidth
        || (juce::uint64) juce::jmax (0, image.getHeight()) != levelHeight)
        return false;

    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return false;

    const auto texture = getTextureIdForContext (*gl);

    if (texture == 0)
        return false;

    const GLTextureBindingGuard binding (*gl, GL_TEXTURE_2D, texture);
    // Tells GL how the lines of the image lie in memory. It has to stay in scope until the read
    // below has run, so it must remain a named local.
    const PixelStoreScope pack (*gl, true, image.getLineStride(), image.getWidth(), image.getBytesPerPixel());
    // There are two kinds of destination. A GL buffer is bound for the read and bytes stays null,
    // which GL takes as offset 0 into the bound pack buffer. Any other image is locked and written
    // through its pointer.
    auto* glImage = dynamic_cast<GLColor2dBuffer*> (&image);
    juce::uint8* bytes = nullptr;

    if (glImage != nullptr)
    {
        if (! glImage->bindForReadBack (*gl))
            return false;
    }
    else
    {
        // A lock that gives no bytes (a fenced buffer whose wait ran out) reads nothing.
        bytes = image.lockForWriting();

        if (bytes == nullptr)
            return false;
    }

    // Compressed blocks are returned as they are stored, so that call takes no format or type.
    if (layout.isCompressed())
        gl->gl().GetCompressedTexImage (GL_TEXTURE_2D, level, bytes);
    else
        gl->gl().GetTexImage (GL_TEXTURE_2D, level, GLPixelFormat::getFormat (layout),
                              GLPixelFormat::getType (layout), bytes);

    // Each destination is given back the way it was taken. The failed bind and the failed lock
    // have returned already, so there is always something to give back here.
    if (glImage != nullptr)
        glImage->unbindAfterReadBack (*gl);
    else
        image.unlockWriting (bytes);

    return true;
}

namespace
{
    /** Exchanges the first and third components of each line's pixels of image, at bytes (its
        locked memory); the padding up to the line stride is left as the read left it. */
    void exchangeComponentsOfLevel (const Color2dBuffer& image, juce::uint8* bytes) noexcept
    {
        const auto stride = (size_t) image.getLineStride();
        const auto width = (size_t) juce::jmax (0, image.getWidth());

        for (int y = 0; y < image.getHeight(); ++y)
            exchangeFirstAndThirdBytes (bytes + (size_t) y * stride, width);
    }

    /** Plain 8-bit rgba or bgra: the layouts whose components the driver reorders on a read. */
    bool isReorderableLayout (const PixelFormat& format)
    {
        // Swapping two bytes turns rgba into bgra only when each component is one byte and nothing
        // is packed, subsampled or flagged, so every other format is refused.
        const auto space = format.colorSpace.getValue();
        return (space == PixelColorSpace::rgba || space == PixelColorSpace::bgra)
                && (format.componentType.getValue() == zek::BufferComponentType::uint8
                    || format.componentType.getValue() == zek::BufferComponentType::int8)
                && format.flags.getValue() == 0 && ! format.isCompressed()
                && format.subSampling.getValue() == PixelSubSampling::none;
    }
}

bool GLPixel2dBuffer::readLevel (Color2dBuffer& image, int level)
{
    return readLevelAs (image, level, pixelFormat);
}

// Reads a level in the component order of image, either by letting the driver convert it or by
// copying it as stored and exchanging components here. If either format is not plain 8-bit rgba or
// bgra, it returns false with the image untouched.
bool GLPixel2dBuffer::readLevelReordered (Color2dBuffer& image, int level)
{
    const auto& layout = image.getPixelFormat();

    if (! isReorderableLayout (pixelFormat) || ! isReorderableLayout (layout))
        return false;

    // A driver that rasterizes on the processor reorders the components of a read one pixel at a
    // time, several times slower than its plain copy of the texture: the texture is copied as it
    // is stored and its first and third components exchanged here, in one pass while the bytes are
    // still in the caches. A driver on a graphics card reorders on the card, on the way.
    auto* gl = currentFunctionTable (context);

    // After the test above, different colour spaces mean that one side is rgba and the other bgra.
    // The component types must be equal because moving bytes converts no values.
    if (gl != nullptr && gl->rendersOnProcessor()
        && layout.colorSpace.getValue() != pixelFormat.colorSpace.getValue()
        && layout.componentType.getValue() == pixelFormat.componentType.getValue())
    {
        auto* glImage = dynamic_cast<GLColor2dBuffer*> (&image);

        // Only these two kinds of image are changed in place; any other kind falls through to the
        // driver's conversion at the end.
        if (glImage != nullptr || dynamic_cast<OwnedColor2dBuffer*> (&image) != nullptr)
        {
            // Passes the texture's format, not the image's. A stored rgba pixel 10, 20, 30, 255
            // arrives unchanged and leaves the exchange as 30, 20, 10, 255, which is its bgra
            // form.
            if (! readLevelAs (image, level, pixelFormat))
                return false;

            // A pixel buffer of the context offers no read-write lock to its users: it is mapped
            // for the pass here.
            auto* bytes = glImage != nullptr ? glImage->mapForUpdating() : image.lockForReadWrite();

            // The read has already happened, so after this false the image holds pixels in the
            // texture's order, not in its own.
            if (bytes == nullptr)
                return false;

            exchangeComponentsOfLevel (image, bytes);
            // The result of the unmap or unlock is the result of the whole read, so a failure
            // there reaches the caller.
            return glImage != nullptr ? glImage->unmapAfterUpdating() : image.unlockReadWrite (bytes);
        }
    }

    return readLevelAs (image, level, layout);
}

void GLPixel2dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize2d (width, height, rowBytesOf (pixelFormat, width),
                                                                     hasMipmaps(), &levels));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    addTextureProperties (description, pixelFormat, levels, getTextureId(), getNumChanges());
}

bool GLPixel2dBuffer::generateMipmaps (GLFunctionTable& table)
{
    return generateTextureMipmaps (table, GL_TEXTURE_2D, getTextureIdForContext (table));
}

OwnedGLPixel2dBuffer::OwnedGLPixel2dBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                            const PixelFormat& format, juce::uint64 newWidth, juce::uint64 newHeight,
                                            bool withMipmaps)
    : GLPixel2dBuffer (contextToUse, bufferName, format, newWidth, newHeight, withMipmaps)
{
    // Storage is made on the context that is current during construction. Without one the
    // constructor stops here and generates no texture, so callers must have a context current
    // first.
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return;

    gl->gl().GenTextures (1, &textureName);
    const GLTextureBindingGuard binding (*gl, GL_TEXTURE_2D, textureName);
    const auto rowBytes = rowBytesOf (pixelFormat, width);
    // GL wants the byte count for compressed data only; for other formats 0 is passed.
    const auto imageSize = pixelFormat.isCompressed() ? glSize (pixelFormat.getDataSize (width, height, rowBytes)) : 0;
    // GL keeps an error until it is queried, so one left by an earlier call would be taken for a
    // failed allocation below.
    gl->clearErrors();
    // The null data pointer reserves level 0 without filling it, so its pixels are undefined until
    // something is written or rendered.
    GLTextureUpload::image2d (*gl, GL_TEXTURE_2D, 0, glSize (width), glSize (height), rowBytes, pixelFormat, imageSize, nullptr);

    // On an error, release unbinds and deletes the texture while the guard is still alive, and the
    // guard then restores the previous one. Otherwise the smaller levels are made from the still
    // undefined level 0, so they have to be generated again once it has pixels. The other owning
    // constructors follow the same steps.
    if (gl->gl().GetError() != GL_NO_ERROR)
        release();
    else if (mipmaps)
        GLTextureUpload::generateMipmaps (*gl, GL_TEXTURE_2D, 0);
}

OwnedGLPixel2dBuffer::~OwnedGLPixel2dBuffer()
{
    release();
}

void OwnedGLPixel2dBuffer::release()
{
    forgetTexture (context, GL_TEXTURE_2D, textureName, true);
}

// The size, format and mipmap flag are taken as given and not compared with the GL texture, so the
// caller must pass values that match it.
ReferenceGLPixel2dBuffer::ReferenceGLPixel2dBuffer (GLGraphicsContext& contextToUse, GLuint texture,
                                                    const juce::String& bufferName, const PixelFormat& format,
                                                    juce::uint64 newWidth, juce::uint64 newHeight, bool withMipmaps)
    : GLPixel2dBuffer (contextToUse, bufferName, format, newWidth, newHeight, withMipmaps), textureName (texture)
{
}

ReferenceGLPixel2dBuffer::~ReferenceGLPixel2dBuffer()
{
    release();
}

void ReferenceGLPixel2dBuffer::release()
{
    // false keeps the texture alive in GL: it is unbound and its name forgotten here, while
    // deleting it stays with whoever made it.
    forgetTexture (context, GL_TEXTURE_2D, textureName, false);
}

//==============================================================================
GLPixel3dBuffer::GLPixel3dBuffer (GLGraphicsContext& contextToUse) : GLTextureOf (contextToUse)
{
    setRgbaBytes (pixelFormat);
}

GLPixel3dBuffer::GLPixel3dBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName, const PixelFormat& format,
                                  juce::uint64 newWidth, juce::uint64 newHeight, juce::uint64 newDepth, bool withMipmaps)
    : GLTextureOf (contextToUse, bufferName, format), width (newWidth), height (newHeight), depth (newDepth)
{
    mipmaps = withMipmaps;
}

void GLPixel3dBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    const auto rowBytes = rowBytesOf (pixelFormat, width);
    // The product is formed in 64 bits and clamped to what the size calculation accepts. 4096
    // bytes per row and 524288 rows make 2147483648, one too many, so 2147483647 is passed.
    const auto sliceBytes = (juce::int32) juce::jmin ((juce::uint64) rowBytes * height, (juce::uint64) std::numeric_limits<juce::int32>::max());
    description.identifier.setValue (name.getValue());
    description.sizeInBytes.setValue (pixelFormat.getMipChainSize3d (width, height, depth, rowBytes, sliceBytes,
                                                                     hasMipmaps(), &levels));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Depth", juce::String (depth));
    addTextureProperties (description, pixelFormat, levels, getTextureId(), getNumChanges());
}

OwnedGLPixel3dBuffer::OwnedGLPixel3dBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                            const PixelFormat& format, juce::uint64 newWidth, juce::uint64 newHeight,
                                            juce::uint64 newDepth, bool withMipmaps)
    : GLPixel3dBuffer (contextToUse, bufferName, format, newWidth, newHeight, newDepth, withMipmaps)
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return;

    gl->gl().GenTextures (1, &textureName);
    const GLTextureBindingGuard binding (*gl, GL_TEXTURE_3D, textureName);
    gl->clearErrors();
    GLTextureUpload::image3d (*gl, GL_TEXTURE_3D, 0, glSize (width), glSize (height), glSize (depth),
                              rowBytesOf (pixelFormat, width), pixelFormat, 0, nullptr);

    if (gl->gl().GetError() != GL_NO_ERROR)
        release();
    else if (mipmaps)
        GLTextureUpload::generateMipmaps (*gl, GL_TEXTURE_3D, 0);
}

OwnedGLPixel3dBuffer::~OwnedGLPixel3dBuffer()
{
    release();
}

void OwnedGLPixel3dBuffer::release()
{
    forgetTexture (context, GL_TEXTURE_3D, textureName, true);
}

//==============================================================================
GLPixel2dBufferArray::GLPixel2dBufferArray (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                            const PixelFormat& format, juce::uint64 newWidth, juce::uint64 newHeight,
                                            juce::uint64 newLayers, bool withMipmaps)
    : GLTextureOf (contextToUse, bufferName, format), width (newWidth), height (newHeight), layers (newLayers)
{
    mipmaps = withMipmaps;
}

void GLPixel2dBufferArray::describeMemory (zek::MemoryBlockDescription& description)
{
    int levels = 0;
    description.identifier.setValue (name.getValue());
    // Layers do not shrink from level to level as the depth of a 3D texture does, so the total is
    // one layer's chain times the number of layers.
    description.sizeInBytes.setValue (layers * pixelFormat.getMipChainSize2d (width, height, rowBytesOf (pixelFormat, width),
                                                                              hasMipmaps(), &levels));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Layers count", juce::String (layers));
    addTextureProperties (description, pixelFormat, levels, getTextureId(), getNumChanges());
}

bool GLPixel2dBufferArray::generateMipmaps (GLFunctionTable& table)
{
    return generateTextureMipmaps (table, GL_TEXTURE_2D_ARRAY, getTextureIdForContext (table));
}

OwnedGLPixel2dBufferArray::OwnedGLPixel2dBufferArray (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                                      const PixelFormat& format, juce::uint64 newWidth,
                                                      juce::uint64 newHeight, juce::uint64 newLayers, bool withMipmaps)
    : GLPixel2dBufferArray (contextToUse, bufferName, format, newWidth, newHeight, newLayers, withMipmaps)
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return;

    gl->gl().GenTextures (1, &textureName);
    const GLTextureBindingGuard binding (*gl, GL_TEXTURE_2D_ARRAY, textureName);
    const auto rowBytes = rowBytesOf (pixelFormat, width);
    // The size covers all the layers, multiplied in 64 bits before the clamp: 4096 compressed
    // bytes per layer and 3 layers give 12288.
    const auto imageSize = pixelFormat.isCompressed() ? glSize (pixelFormat.getDataSize (width, height, rowBytes) * layers) : 0;
    gl->clearErrors();
    // Array textures use the 3D upload, with the layer count in the place of the depth.
    GLTextureUpload::image3d (*gl, GL_TEXTURE_2D_ARRAY, 0, glSize (width), glSize (height), glSize (layers), rowBytes,
                              pixelFormat, imageSize, nullptr);

    if (gl->gl().GetError() != GL_NO_ERROR)
        release();
    else if (mipmaps)
        GLTextureUpload::generateMipmaps (*gl, GL_TEXTURE_2D_ARRAY, 0);
}

OwnedGLPixel2dBufferArray::~OwnedGLPixel2dBufferArray()
{
    release();
}

void OwnedGLPixel2dBufferArray::release()
{
    forgetTexture (context, GL_TEXTURE_2D_ARRAY, textureName, true);
}

//==============================================================================
GLPixelCubeMapBuffer::GLPixelCubeMapBuffer (GLGraphicsContext& contextToUse) : GLTextureOf (contextToUse) {}

// Cube faces are square, so one edge length serves as both width and height.
GLPixelCubeMapBuffer::GLPixelCubeMapBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                            const PixelFormat& format, juce::uint64 edge, bool withMipmaps)
    : GLTextureOf (contextToUse, bufferName, format), size (edge)
{
    mipmaps = withMipmaps;
}

juce::String GLPixelCubeMapBuffer::getFaceName (int index)
{
    return CubeFace (index).toString();
}

void GLPixelCubeMapBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue (name.getValue());
    // The block itself states no bytes because each face below is a child block with its own size;
    // putting the total here too would state the same memory twice.
    description.sizeInBytes.setValue (0);

    for (int face = 0; face < 6; ++face)
    {
        auto block = std::make_unique<zek::MemoryBlockDescription>();
        int levels = 0;
        block->identifier.setValue (getFaceName (face));
        block->sizeInBytes.setValue (pixelFormat.getMipChainSize2d (size, size, rowBytesOf (pixelFormat, size), hasMipmaps(), &levels));
        block->addProperty ("Dimensions", juce::String (size) + " x " + juce::String (size));
        block->addProperty ("Mipmaps", juce::String (levels));
        pixelFormat.addProperties (block->properties);
        block->addProperty ("Version", juce::String (getNumChanges()));
        // Ownership moves to the description, so block must not be used after this line.
        description.addChild (std::move (block));
    }

    description.addProperty ("Mipmap", hasMipmaps() ? "Yes" : "No");
    description.addProperty ("OpenGL ID", juce::String (getTextureId()));
}

bool GLPixelCubeMapBuffer::generateMipmaps (GLFunctionTable& table)
{
    return generateTextureMipmaps (table, GL_TEXTURE_CUBE_MAP, getTextureIdForContext (table));
}

// generate is set only when both flags are. The constructor itself goes by mipmaps, so the smaller
// levels are made here even when generateMipmaps is false.
OwnedGLPixelCubeMapBuffer::OwnedGLPixelCubeMapBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                                      const PixelFormat& format, juce::uint64 edge, bool withMipmaps,
                                                      bool generateMipmaps)
    : GLPixelCubeMapBuffer (contextToUse, bufferName, format, edge, withMipmaps),
      generate (withMipmaps && generateMipmaps)
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return;

    gl->gl().GenTextures (1, &textureName);
    const GLTextureBindingGuard binding (*gl, GL_TEXTURE_CUBE_MAP, textureName);
    gl->clearErrors();
    // One error query follows the whole call, so a failure in any part of it discards the texture.
    GLTextureUpload::cubeMapStorage (*gl, 0, glSize (size), pixelFormat);

    if (gl->gl().GetError() != GL_NO_ERROR)
        release();
    else if (mipmaps)
        GLTextureUpload::generateMipmaps (*gl, GL_TEXTURE_CUBE_MAP, 0);
}

OwnedGLPixelCubeMapBuffer::~OwnedGLPixelCubeMapBuffer()
{
    release();
}

void OwnedGLPixelCubeMapBuffer::release()
{
    forgetTexture (context, GL_TEXTURE_CUBE_MAP, textureName, true);
}

//==============================================================================
GLPixelRectangleBuffer::GLPixelRectangleBuffer (GLGraphicsContext& contextToUse, const juce::String& bufferName,
                                                const PixelFormat& format, juce::uint64 newWidth, juce::uint64 newHeight)
    : GLTextureOf (contextToUse, bufferName, format), width (newWidth), height (newHeight)
{
}

void GLPixelRectangleBuffer::describeMemory (zek::MemoryBlockDescription& description)
{
    description.identifier.setValue (name.getValue());
    // Rectangle textures have no mipmaps in GL, so the size is that of the single image and no
    // level count is listed.
    description.sizeInBytes.setValue (pixelFormat.getDataSize (width, height, rowBytesOf (pixelFormat, width)));
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    pixelFormat.addProperties (description.properties);
    description.addProperty ("OpenGL ID", juce::String (getTextureId()));
    description.addProperty ("Version", juce::String (getNumChanges()));
}

ReferenceGLPixelRectangleBuffer::ReferenceGLPixelRectangleBuffer (GLGraphicsContext& contextToUse, GLuint texture,
                                                                  const juce::String& bufferName, const PixelFormat& format,
                                                                  juce::uint64 newWidth, juce::uint64 newHeight)
    : GLPixelRectangleBuffer (contextToUse, bufferName, format, newWidth, newHeight), textureName (texture)
{
}

ReferenceGLPixelRectangleBuffer::~ReferenceGLPixelRectangleBuffer()
{
    release();
}

void ReferenceGLPixelRectangleBuffer::release()
{
    // As with the 2D reference, the texture is unbound but not deleted, so it lives on for its
    // owner.
    forgetTexture (context, GL_TEXTURE_RECTANGLE, textureName, false);
}

} // namespace graphics
