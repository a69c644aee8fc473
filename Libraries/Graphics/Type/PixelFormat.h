#pragma once

#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/Property.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <glm/mat4x4.hpp>

namespace graphics
{

//==============================================================================
/**
    How the pixels of an image, a texture or a video frame are laid out: colour space, flags, chroma
    sub-sampling, component type (a zek::BufferComponentType value) and block compression. Every
    size of a pixel buffer derives from it.

    Sizes are unsigned 64-bit counts that saturate at the largest count instead of wrapping; line and
    slice strides are signed 32-bit values (negative for images stored bottom to top), of which sizes
    count the magnitude.
*/
class PixelFormat : public zek::Object
{
public:
    /** The bits of flags. */
    enum Flag : int
    {
        premultipliedAlpha = 1,     ///< M: colour components are premultiplied by alpha
        flagI = 2,                  ///< I: carried, no behaviour here
        bottomUp = 4,               ///< V: the first line in memory is the bottom line
        planar = 8,                 ///< P: every component in a plane of its own
        flagS = 16                  ///< S: carried, no behaviour here
    };

    /** The all-zero format by default (first element of each enumeration, no flag). */
    explicit PixelFormat (juce::int64 colorSpace = 0, juce::int32 flags = 0, juce::int64 subSampling = 0,
                          juce::int64 componentType = 0, juce::int64 compression = 0);
    ~PixelFormat() override;

    PixelColorSpace colorSpace;
    zek::Integer flags;
    PixelSubSampling subSampling;
    zek::BufferComponentType componentType;
    PixelCompression compression;

    //==============================================================================
    /** All five values are equal. */
    bool equals (const Object& other) const override;
    /** The colour space's text, a space, the component type's text; with compression, then " (",
        the compression's text and ")". */
    juce::String toString() const override;

    /** Takes the five values of source, each notified (when notify says so) when it differs. */
    void setValues (const PixelFormat& source, zek::Notify notify);

    bool hasFlag (int bit) const noexcept               { return (flags.getValue() & bit) != 0; }
    /** Sets or clears bit (notified when the flags change). */
    void setFlag (int bit, bool on);
    bool isCompressed() const noexcept                  { return compression.getValue() != PixelCompression::none; }

    /** 4 for uyvy422rgba sub-sampling; a packed component type's word size; else the component
        size times getNumComponents(). */
    juce::uint64 getBytesPerPixel() const noexcept;
    /** The components of one pixel, by colour space: 1, 2, 3 or 4 (interleaved 4:2:2 YCbCr and RGB
        layouts have 2); 0 for a value that is no colour space. A format is no numeric value:
        getComponent() still answers null. */
    int getNumComponents() const override;
    /** True for grayScaleAndAlpha, rgba, bgra, argb, yuvAItu601Scale64 and yCoCg. */
    bool hasAlpha() const noexcept;
    /** 64 for yuvAItu601Scale64 (alpha stored at 1/64 of its value), else 1. */
    double getAlphaScale() const noexcept;

    /** 4 for the S3TC compressions, else 1. */
    juce::uint64 getBlockWidth() const noexcept;
    juce::uint64 getBlockHeight() const noexcept         { return getBlockWidth(); }
    /** Uncompressed: getBytesPerPixel(); DXT1: 8; DXT3 and DXT5: 16; any other value: 1. */
    juce::uint64 getBytesPerBlock() const noexcept;

    /** Compressed: 0; else width times getBytesPerPixel(). */
    juce::uint64 getLineSize (juce::uint64 width) const noexcept;
    /** Uncompressed: height times |lineStride|; compressed: the blocks covering width x height. */
    juce::uint64 getDataSize (juce::uint64 width, juce::uint64 height, juce::int32 lineStride) const noexcept;
    /** Compressed: 0; else depth times |sliceStride|. */
    juce::uint64 getDataSize3d (juce::uint64 width, juce::uint64 height, juce::uint64 depth,
                                juce::int32 lineStride, juce::int32 sliceStride) const noexcept;

    /** The size of level 0 and, with mipmaps, of every smaller level (widths halved down to 1);
        levelCount (when given) receives the number of levels after level 0. */
    juce::uint64 getMipChainSize1d (juce::uint64 width, bool withMipmaps, int* levelCount = nullptr) const noexcept;
    /** As getMipChainSize1d in two dimensions; the smaller levels are tightly packed whatever the
        base line stride. */
    juce::uint64 getMipChainSize2d (juce::uint64 width, juce::uint64 height, juce::int32 lineStride,
                                    bool withMipmaps, int* levelCount = nullptr) const noexcept;
    /** As getMipChainSize2d in three dimensions. */
    juce::uint64 getMipChainSize3d (juce::uint64 width, juce::uint64 height, juce::uint64 depth,
                                    juce::int32 lineStride, juce::int32 sliceStride,
                                    bool withMipmaps, int* levelCount = nullptr) const noexcept;

    /** Five characters, the letters M, I, V, P, S for the bits 1 to 16, "." for each clear bit. */
    juce::String getFlagsText() const;

    /** The matrix (column-major) that maps a sample (Y, Cb, Cr, 1) to (R, G, B, 1) for the YCbCr
        colour spaces, the R and B swap for bgraToRgba, the identity for every other colour space. */
    const glm::mat4& getColorSpaceMatrix() const noexcept;

    /** Appends the report rows: "Color space"; then "Compression", "Block size", "Bytes per block"
        when compressed, else "Subsampling", "Components type", "Bytes per pixel"; then "Flags". */
    void addProperties (zek::OwnedVector<zek::Property>& properties) const;

    /** The format of an 8-bit image stored bottom-up with premultiplied colours (JUCE images): bgra
        when withAlpha, else rgb, flags M and V. */
    static std::unique_ptr<PixelFormat> makeBytePixelFormat (bool withAlpha);
};

//==============================================================================
/** The meta-class "PixelFormat": base "Object", variables colorSpace, flags, subSampling,
    componentType and compression. */
class PixelFormatClass : public zek::CppClassOf<PixelFormat, PixelFormatClass>
{
public:
    PixelFormatClass();
};

} // namespace graphics
