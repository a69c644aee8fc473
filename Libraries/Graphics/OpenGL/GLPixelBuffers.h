#pragma once

#include "Graphics/Buffer/PixelBuffer.h"

#include <glad/gl.h>

namespace zek
{
class MemoryBlockDescription;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/** The OpenGL side of a pixel buffer: its texture name in a given native context's table. */
class GLPixelBuffer
{
public:
    virtual ~GLPixelBuffer() = default;
    virtual GLuint getTextureId (GLFunctionTable& table) = 0;
};

/**
    Binds a texture to a target on the active unit while it lives, through the table's binding cache;
    at the end the texture found before is bound again when it was not 0 and differs (a previous 0
    leaves the new texture bound).
*/
class GLTextureBindingGuard
{
public:
    GLTextureBindingGuard (GLFunctionTable& table, GLenum target, GLuint name);
    ~GLTextureBindingGuard();

private:
    GLFunctionTable& table;
    GLenum target;
    GLuint previous;

    JUCE_DECLARE_NON_COPYABLE (GLTextureBindingGuard)
};

/** The number of levels below level 0 of a width × height texture: halvings while the halved sizes
    do not both reach 0. */
int countGLMipmaps (juce::uint64 width, juce::uint64 height) noexcept;

//==============================================================================
/**
    What the texture kinds share in OpenGL: their graphics context, pixel format and texture name,
    asked of the native context current on the calling thread (0 without one) or of a given table.
    PixelBase is the kind's pixel-buffer class.
*/
template <class PixelBase>
class GLTextureOf : public PixelBase, public GLPixelBuffer
{
public:
    const PixelFormat& getPixelFormat() const override      { return pixelFormat; }
    juce::uint32 getTextureId() override;
    GLuint getTextureId (GLFunctionTable& table) override   { return getTextureIdForContext (table); }
    GLPixelBuffer* getGLPixelBuffer() override              { return this; }
    virtual GLuint getTextureIdForContext (GLFunctionTable& table) = 0;

    GLGraphicsContext& getContext() const noexcept          { return context; }

protected:
    /** Empty name, the all-zero format. */
    explicit GLTextureOf (GLGraphicsContext& contextToUse) : context (contextToUse) {}
    /** Takes the name and a copy of format. */
    GLTextureOf (GLGraphicsContext& contextToUse, const juce::String& textureName, const PixelFormat& format);

    GLGraphicsContext& context;
    PixelFormat pixelFormat;
};

//==============================================================================
/**
    The texture kinds in OpenGL. The plain classes know their size, pixel format and mipmaps and do
    what does not depend on who owns the texture name; the Owned ones make their texture (storage
    without pixels) when built and delete it with themselves; the Reference ones wrap a texture made
    elsewhere and never delete it. Every GL call goes through the table of the native context current
    on the calling thread (getTextureId() without a table uses that one); a failed allocation leaves
    an owned texture with name 0.
*/
class GLPixel1dBuffer : public GLTextureOf<Pixel1dBuffer>
{
public:
    /** Empty name, no mipmaps, size 0, the all-zero format. */
    explicit GLPixel1dBuffer (GLGraphicsContext& context);

    int getNumMipmaps() const override                      { return 0; }
    juce::uint64 getSize() const override                   { return size; }
    void setMipmaps (bool) override {}
    /** "Size", "Mipmaps", the format's rows, "OpenGL ID", "Version". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);

protected:
    juce::uint64 size = 0;
};

//==============================================================================
class GLPixel2dBuffer : public GLTextureOf<Pixel2dBuffer>
{
public:
    /** Empty name, no mipmaps, 0 × 0, rgba int8. */
    explicit GLPixel2dBuffer (GLGraphicsContext& context);
    GLPixel2dBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                     juce::uint64 width, juce::uint64 height, bool mipmaps);

    /** 0 without mipmaps, else countGLMipmaps of the size. */
    int getNumMipmaps() const override;
    juce::uint64 getWidth() const override                  { return width; }
    juce::uint64 getHeight() const override                 { return height; }
    /** Reads level into image, which must have that level's size (each dimension halved per level,
        never below 1). False for another size, without texture, or when image gives no bytes. */
    bool readLevel (Color2dBuffer& image, int level) override;
    /** Reads level with the driver's reordering of the components (glGetTexImage with image's
        format), under the conditions of Pixel2dBuffer::readLevelReordered; on a driver that
        rasterizes on the processor, into a GL or owned image of the same component type, as stored
        and then reordered here. */
    bool readLevelReordered (Color2dBuffer& image, int level) override;
    void setMipmaps (bool) override {}
    /** "Width", "Height", "Mipmaps", the format's rows, "OpenGL ID", "Version". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);

    /** Regenerates the levels below 0 from level 0; false without texture. */
    bool generateMipmaps (GLFunctionTable& table);

protected:
    juce::uint64 width = 0, height = 0;

private:
    bool readLevelAs (Color2dBuffer& image, int level, const PixelFormat& layout);
};

/** A 2D texture the object makes and deletes. */
class OwnedGLPixel2dBuffer : public GLPixel2dBuffer
{
public:
    OwnedGLPixel2dBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                          juce::uint64 width, juce::uint64 height, bool mipmaps);
    ~OwnedGLPixel2dBuffer() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    /** Unbinds the texture from every unit and deletes it. */
    void release();

private:
    GLuint textureName = 0;
};

/** A 2D texture made elsewhere; never deleted here. */
class ReferenceGLPixel2dBuffer : public GLPixel2dBuffer
{
public:
    ReferenceGLPixel2dBuffer (GLGraphicsContext& context, GLuint textureName, const juce::String& name,
                              const PixelFormat& format, juce::uint64 width, juce::uint64 height, bool mipmaps);
    ~ReferenceGLPixel2dBuffer() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    /** Unbinds the texture from every unit and forgets it. */
    void release();

private:
    GLuint textureName = 0;
};

//==============================================================================
class GLPixel3dBuffer : public GLTextureOf<Pixel3dBuffer>
{
public:
    /** Empty name, no mipmaps, 0 × 0 × 0, rgba int8. */
    explicit GLPixel3dBuffer (GLGraphicsContext& context);
    GLPixel3dBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                     juce::uint64 width, juce::uint64 height, juce::uint64 depth, bool mipmaps);

    int getNumMipmaps() const override                      { return 0; }
    juce::uint64 getWidth() const override                  { return width; }
    juce::uint64 getHeight() const override                 { return height; }
    juce::uint64 getDepth() const override                  { return depth; }
    void setMipmaps (bool) override {}
    /** "Width", "Height", "Depth", "Mipmaps", the format's rows, "OpenGL ID", "Version". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);

protected:
    juce::uint64 width = 0, height = 0, depth = 0;
};

class OwnedGLPixel3dBuffer : public GLPixel3dBuffer
{
public:
    OwnedGLPixel3dBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                          juce::uint64 width, juce::uint64 height, juce::uint64 depth, bool mipmaps);
    ~OwnedGLPixel3dBuffer() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    void release();

private:
    GLuint textureName = 0;
};

//==============================================================================
class GLPixel2dBufferArray : public GLTextureOf<Pixel2dBufferArray>
{
public:
    GLPixel2dBufferArray (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                          juce::uint64 width, juce::uint64 height, juce::uint64 layers, bool mipmaps);

    int getNumMipmaps() const override                      { return 0; }
    juce::uint64 getWidth() const override                  { return width; }
    juce::uint64 getHeight() const override                 { return height; }
    juce::uint64 getNumLayers() const override              { return layers; }
    void setMipmaps (bool) override {}
    /** "Width", "Height", "Layers count", "Mipmaps", the format's rows, "OpenGL ID", "Version". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);
    bool generateMipmaps (GLFunctionTable& table);

protected:
    juce::uint64 width = 0, height = 0, layers = 0;
};

class OwnedGLPixel2dBufferArray : public GLPixel2dBufferArray
{
public:
    OwnedGLPixel2dBufferArray (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                               juce::uint64 width, juce::uint64 height, juce::uint64 layers, bool mipmaps);
    ~OwnedGLPixel2dBufferArray() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    void release();

private:
    GLuint textureName = 0;
};

//==============================================================================
class GLPixelCubeMapBuffer : public GLTextureOf<PixelCubeMapBuffer>
{
public:
    /** Empty name, no mipmaps, edge 0, the all-zero format. */
    explicit GLPixelCubeMapBuffer (GLGraphicsContext& context);
    GLPixelCubeMapBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                          juce::uint64 size, bool mipmaps);

    int getNumMipmaps() const override                      { return 0; }
    juce::uint64 getSize() const override                   { return size; }
    void setMipmaps (bool) override {}
    virtual bool shouldGenerateMipmaps() const = 0;
    /** The caption of face index (a CubeFace value). */
    static juce::String getFaceName (int index);
    /** Six sub-blocks, one per face; then "Mipmap" and "OpenGL ID". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);
    bool generateMipmaps (GLFunctionTable& table);

protected:
    juce::uint64 size = 0;
};

class OwnedGLPixelCubeMapBuffer : public GLPixelCubeMapBuffer
{
public:
    OwnedGLPixelCubeMapBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                               juce::uint64 size, bool mipmaps, bool generateMipmaps);
    ~OwnedGLPixelCubeMapBuffer() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    bool shouldGenerateMipmaps() const override                { return generate; }
    void release();

private:
    GLuint textureName = 0;
    bool generate = false;
};

//==============================================================================
class GLPixelRectangleBuffer : public GLTextureOf<PixelRectangleBuffer>
{
public:
    GLPixelRectangleBuffer (GLGraphicsContext& context, const juce::String& name, const PixelFormat& format,
                            juce::uint64 width, juce::uint64 height);

    juce::uint64 getWidth() const override                  { return width; }
    juce::uint64 getHeight() const override                 { return height; }
    /** "Width", "Height", the format's rows, "OpenGL ID", "Version". */
    virtual void describeMemory (zek::MemoryBlockDescription& description);

protected:
    juce::uint64 width = 0, height = 0;
};

class ReferenceGLPixelRectangleBuffer : public GLPixelRectangleBuffer
{
public:
    ReferenceGLPixelRectangleBuffer (GLGraphicsContext& context, GLuint textureName, const juce::String& name,
                                     const PixelFormat& format, juce::uint64 width, juce::uint64 height);
    ~ReferenceGLPixelRectangleBuffer() override;

    GLuint getTextureIdForContext (GLFunctionTable&) override  { return textureName; }
    void release();

private:
    GLuint textureName = 0;
};

} // namespace graphics
