#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "Zek/Atomic/NameableObject.h"

namespace graphics
{

class Color2dBuffer;
class GLPixelBuffer;

//==============================================================================
/**
    A texture of the GPU, seen by the object model: its pixel format, its texture name, its mipmaps
    and its OpenGL side. The six kinds below add their dimensions; the OpenGL module gives them their
    bodies. A pixel buffer never attaches its variables to an object space.
*/
class PixelBuffer : public zek::NameableObject
{
public:
    PixelBuffer();
    ~PixelBuffer() override;

    virtual const PixelFormat& getPixelFormat() const = 0;
    /** The texture name in the context current on the calling thread; 0 when there is none. */
    virtual juce::uint32 getTextureId() = 0;
    virtual bool hasMipmaps() const = 0;
    /** The number of levels below level 0. */
    virtual int getNumMipmaps() const = 0;
    /** The OpenGL side of the texture. */
    virtual GLPixelBuffer* getGLPixelBuffer() = 0;

    bool isPremultipliedAlpha() const    { return getPixelFormat().hasFlag (PixelFormat::premultipliedAlpha); }
    bool isBottomToTop() const           { return getPixelFormat().hasFlag (PixelFormat::bottomUp); }

    void attachVariables() override {}
    void detachVariablesFromSpace() override {}
};

/** A texture that may have mipmaps, switched on and off by its owner. */
class MipmappedPixelBuffer : public PixelBuffer
{
public:
    bool hasMipmaps() const override        { return mipmaps; }
    virtual void setMipmaps (bool on) = 0;

protected:
    bool mipmaps = false;
};

/** A one-dimensional texture. */
class Pixel1dBuffer : public MipmappedPixelBuffer
{
public:
    virtual juce::uint64 getSize() const = 0;
};

/** A two-dimensional texture. */
class Pixel2dBuffer : public MipmappedPixelBuffer
{
public:
    virtual juce::uint64 getWidth() const = 0;
    virtual juce::uint64 getHeight() const = 0;
    /** Reads one level into image, which must have that level's size; false when it cannot. */
    virtual bool readLevel (Color2dBuffer& image, int level) = 0;
    /** Reads one level into image laid out in image's own pixel format, the components reordered
        on the way (8-bit rgba into 8-bit bgra, or the reverse, or unchanged), which is what
        readLevel gives when both formats are equal. Only 8-bit rgba and bgra (int8 or uint8) without
        flags, compression or subsampling are read so; false for any other pair, another size, or
        when nothing could be read. This base reads nothing. */
    virtual bool readLevelReordered (Color2dBuffer& image, int level)  { juce::ignoreUnused (image, level); return false; }
};

/** A volume texture. */
class Pixel3dBuffer : public MipmappedPixelBuffer
{
public:
    virtual juce::uint64 getWidth() const = 0;
    virtual juce::uint64 getHeight() const = 0;
    virtual juce::uint64 getDepth() const = 0;
};

/** An array of two-dimensional textures. */
class Pixel2dBufferArray : public MipmappedPixelBuffer
{
public:
    virtual juce::uint64 getWidth() const = 0;
    virtual juce::uint64 getHeight() const = 0;
    virtual juce::uint64 getNumLayers() const = 0;
};

/** A cube map of six square faces. */
class PixelCubeMapBuffer : public MipmappedPixelBuffer
{
public:
    /** The edge of a face. */
    virtual juce::uint64 getSize() const = 0;
};

/** A rectangle texture (no mipmaps). */
class PixelRectangleBuffer : public PixelBuffer
{
public:
    bool hasMipmaps() const override        { return false; }
    int getNumMipmaps() const override      { return 0; }
    virtual juce::uint64 getWidth() const = 0;
    virtual juce::uint64 getHeight() const = 0;
};

//==============================================================================
/** The meta-classes of the pixel buffers: all abstract, nothing declared. */
class PixelBufferClass : public zek::CppClassOf<PixelBuffer, PixelBufferClass>
{
public:
    PixelBufferClass();
};

class Pixel1dBufferClass : public zek::CppClassOf<Pixel1dBuffer, Pixel1dBufferClass>
{
public:
    Pixel1dBufferClass();
};

class Pixel2dBufferClass : public zek::CppClassOf<Pixel2dBuffer, Pixel2dBufferClass>
{
public:
    Pixel2dBufferClass();
};

class Pixel3dBufferClass : public zek::CppClassOf<Pixel3dBuffer, Pixel3dBufferClass>
{
public:
    Pixel3dBufferClass();
};

class Pixel2dBufferArrayClass : public zek::CppClassOf<Pixel2dBufferArray, Pixel2dBufferArrayClass>
{
public:
    Pixel2dBufferArrayClass();
};

class PixelCubeMapBufferClass : public zek::CppClassOf<PixelCubeMapBuffer, PixelCubeMapBufferClass>
{
public:
    PixelCubeMapBufferClass();
};

class PixelRectangleBufferClass : public zek::CppClassOf<PixelRectangleBuffer, PixelRectangleBufferClass>
{
public:
    PixelRectangleBufferClass();
};

} // namespace graphics
