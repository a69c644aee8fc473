#pragma once

// The test plug-in's image format: PNG officially, GIF experimentally. Header-only, so that the
// plug-in and the fuzzer of its reader compile the same code; like the rest of the plug-in it uses
// the program's classes and the image libraries the program has loaded.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/File/PixelFileFormat.h"

#include <juce_graphics/juce_graphics.h>
#include <png.h>

#include <cstring>

namespace palvotestplugin
{

/** The largest image file the format reads into memory. */
constexpr juce::int64 pluginTestImageMaximumFileSize = (juce::int64) 256 << 20;
/** The most pixels an image may have: 8192 x 16384, checked against the header before any pixel
    memory is allocated. */
constexpr juce::int64 pluginTestImageMaximumPixels = (juce::int64) 1 << 27;

//==============================================================================
/** The pixel format of decoded images: 8-bit bgra with premultiplied colours, as JUCE keeps its images. */
inline graphics::PixelFormat getPluginTestImagePixelFormat()
{
    return graphics::PixelFormat (graphics::PixelColorSpace::bgra, graphics::PixelFormat::premultipliedAlpha,
                                  graphics::PixelSubSampling::none, zek::BufferComponentType::int8,
                                  graphics::PixelCompression::none);
}

inline juce::String describePluginTestImageSize (juce::int64 width, juce::int64 height)
{
    return juce::String (width) + " x " + juce::String (height) + " pixels";
}

/**
    Decodes a PNG held in memory through libpng's simplified reader, which recovers from every error
    of the data itself. (JUCE's own PNG reader, built against the system's libpng, returns from its
    error callback into libpng, which then jumps into a stack frame that has gone: a truncated or
    corrupt file would bring the process down.)
*/
inline std::unique_ptr<graphics::Color2dBuffer> decodePluginTestPng (const void* data, size_t size, juce::int64 maximumPixels,
                                                                     juce::String& error)
{
    png_image image;
    std::memset (&image, 0, sizeof (image));
    image.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&image, data, size) == 0)
    {
        error = image.message;
        png_image_free (&image);
        return nullptr;
    }

    const auto width = (juce::int64) image.width;
    const auto height = (juce::int64) image.height;

    if (width <= 0 || height <= 0 || width * height > maximumPixels)
    {
        error = "an image of " + describePluginTestImageSize (width, height) + " is larger than "
                + juce::String (maximumPixels) + " pixels";
        png_image_free (&image);
        return nullptr;
    }

    image.format = PNG_FORMAT_BGRA;
    auto buffer = std::make_unique<graphics::OwnedColor2dBuffer> (getPluginTestImagePixelFormat(), (int) width, (int) height);
    auto* pixels = buffer->lockForWriting();

    if (pixels == nullptr)
    {
        error = "no memory for " + describePluginTestImageSize (width, height);
        png_image_free (&image);
        return nullptr;
    }

    const auto finished = png_image_finish_read (&image, nullptr, pixels, (png_int_32) (width * 4), nullptr) != 0;

    if (finished)
    {
        // Straight alpha from the file; the engine's images, like JUCE's, are premultiplied.
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels);

        for (juce::int64 i = width * height; --i >= 0; ++pixel)
            pixel->premultiply();
    }
    else
    {
        error = image.message;
    }

    buffer->unlockWriting (pixels);
    png_image_free (&image);
    return finished ? std::move (buffer) : nullptr;
}

//==============================================================================
/**
    Decodes the first image of a GIF held in memory: its own pixels (the image descriptor's size), the
    colours of its local or the global table, the transparent index of a graphic control extension
    before it, interlaced or not. (JUCE's GIF reader indexes before its buffer on the first code of
    ordinary files, so the format does not use it.) Every count and index is checked against what
    the data holds; the pixel count against maximumPixels before anything is allocated.
*/
inline std::unique_ptr<graphics::Color2dBuffer> decodePluginTestGif (const void* data, size_t size, juce::int64 maximumPixels,
                                                                     juce::String& error)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    size_t position = 0;

    const auto has = [&] (size_t n)     { return size - position >= n; };
    const auto fail = [&] (const char* reason) -> std::unique_ptr<graphics::Color2dBuffer>
    {
        error = reason;
        return nullptr;
    };

    if (! has (13) || (std::memcmp (bytes, "GIF87a", 6) != 0 && std::memcmp (bytes, "GIF89a", 6) != 0))
        return fail ("no GIF header");

    juce::uint32 globalColours[256] = {};
    juce::uint32 localColours[256] = {};
    const juce::uint32* colours = globalColours;
    int numGlobalColours = 0;
    const auto screenFlags = bytes[10];
    position = 13;

    // A colour table of 2^(bits + 1) entries, as premultiplied bgra words.
    const auto readColourTable = [&] (juce::uint8 flags, juce::uint32* table) -> int
    {
        const auto count = 2 << (flags & 7);

        if (! has ((size_t) count * 3))
            return -1;

        for (int i = 0; i < count; ++i, position += 3)
            table[i] = juce::PixelARGB (0xff, bytes[position], bytes[position + 1], bytes[position + 2]).getNativeARGB();

        return count;
    };

    if ((screenFlags & 0x80) != 0 && (numGlobalColours = readColourTable (screenFlags, globalColours)) < 0)
        return fail ("the colour table is cut short");

    int numColours = numGlobalColours;
    int transparent = -1;

    // Skips data sub-blocks up to and including the empty one; false when the data ends first.
    const auto skipSubBlocks = [&]() -> bool
    {
        for (;;)
        {
            if (! has (1))
                return false;

            const auto n = (size_t) bytes[position++];

            if (n == 0)
                return true;

            if (! has (n))
                return false;

            position += n;
        }
    };

    for (;;)
    {
        if (! has (1))
            return fail ("no image in the GIF data");

        const auto introducer = bytes[position++];

        if (introducer == ';')
            return fail ("no image in the GIF data");

        if (introducer == '!')
        {
            if (! has (1))
                return fail ("an extension is cut short");

            const auto label = bytes[position++];

            if (label == 0xf9 && has (6) && bytes[position] >= 4 && (bytes[position + 1] & 1) != 0)
                transparent = bytes[position + 4];

            if (! skipSubBlocks())
                return fail ("an extension is cut short");

            continue;
        }

        if (introducer != ',')
            return fail ("an unknown block in the GIF data");

        break;
    }

    if (! has (10))
        return fail ("the image descriptor is cut short");

    const int width = juce::ByteOrder::littleEndianShort (bytes + position + 4);
    const int height = juce::ByteOrder::littleEndianShort (bytes + position + 6);
    const auto imageFlags = bytes[position + 8];
    position += 9;

    if (width <= 0 || height <= 0 || (juce::int64) width * height > maximumPixels)
    {
        error = "an image of " + describePluginTestImageSize (width, height) + " is larger than "
                + juce::String (maximumPixels) + " pixels";
        return nullptr;
    }

    if ((imageFlags & 0x80) != 0)
    {
        if ((numColours = readColourTable (imageFlags, localColours)) < 0)
            return fail ("the colour table is cut short");

        colours = localColours;
    }

    if (numColours == 0)
        return fail ("the image has no colour table");

    if (! has (1))
        return fail ("the image data is missing");

    const int minimumCodeSize = bytes[position++];

    if (minimumCodeSize < 2 || minimumCodeSize > 11)
        return fail ("the image data has an invalid code size");

    // The image's sub-blocks joined: the LZW stream.
    juce::MemoryBlock stream;
    {
        juce::MemoryOutputStream joined (stream, false);

        for (;;)
        {
            if (! has (1))
                break;      // a file cut inside the image decodes what it holds

            const auto n = (size_t) bytes[position++];

            if (n == 0 || ! has (n))
                break;

            joined.write (bytes + position, n);
            position += n;
        }
    }

    // LZW: codes of codeSize bits, least significant first; a table of at most 4096 strings kept as
    // (prefix code, last byte, first byte).
    constexpr int maximumCodes = 4096;
    std::vector<juce::uint16> prefixes (maximumCodes);
    std::vector<juce::uint8> suffixes (maximumCodes), firsts (maximumCodes), stack (maximumCodes + 1);
    std::vector<juce::uint8> indices ((size_t) width * (size_t) height, 0);

    const auto clearCode = 1 << minimumCodeSize;
    const auto endCode = clearCode + 1;
    auto codeSize = minimumCodeSize + 1;
    auto nextCode = endCode + 1;
    int previous = -1;
    size_t written = 0;
    const auto* code = static_cast<const juce::uint8*> (stream.getData());
    const auto numBits = (juce::uint64) stream.getSize() * 8;
    juce::uint64 bit = 0;

    for (int i = 0; i < clearCode; ++i)
        suffixes[(size_t) i] = firsts[(size_t) i] = (juce::uint8) i;

    while (written < indices.size() && bit + (juce::uint64) codeSize <= numBits)
    {
        int value = 0;

        for (int b = 0; b < codeSize; ++b, ++bit)
            value |= ((code[bit >> 3] >> (bit & 7)) & 1) << b;

        if (value == clearCode)
        {
            codeSize = minimumCodeSize + 1;
            nextCode = endCode + 1;
            previous = -1;
            continue;
        }

        if (value == endCode)
            break;

        if (value > nextCode || (value == nextCode && previous < 0))
            return fail ("the image data holds an invalid code");

        // The string of value (or, for the code not yet in the table, previous's string and its
        // first byte), pushed backwards.
        size_t depth = 0;
        auto walk = value == nextCode ? previous : value;

        if (value == nextCode)
            stack[depth++] = firsts[(size_t) previous];

        while (walk >= clearCode)
        {
            stack[depth++] = suffixes[(size_t) walk];
            walk = prefixes[(size_t) walk];
        }

        stack[depth++] = (juce::uint8) walk;

        while (depth > 0 && written < indices.size())
            indices[written++] = stack[--depth];

        if (previous >= 0 && nextCode < maximumCodes)
        {
            prefixes[(size_t) nextCode] = (juce::uint16) previous;
            suffixes[(size_t) nextCode] = value == nextCode ? firsts[(size_t) previous] : firsts[(size_t) value];
            firsts[(size_t) nextCode] = firsts[(size_t) previous];
            ++nextCode;

            if (nextCode == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }

        previous = value;
    }

    auto buffer = std::make_unique<graphics::OwnedColor2dBuffer> (getPluginTestImagePixelFormat(), width, height);
    auto* pixels = reinterpret_cast<juce::uint32*> (buffer->lockForWriting());

    if (pixels == nullptr)
        return fail ("no memory for the image");

    // Interlaced images keep their lines in four passes: every 8th from 0, every 8th from 4, every
    // 4th from 2, every 2nd from 1.
    const bool interlaced = (imageFlags & 0x40) != 0;
    static constexpr int passStart[] = { 0, 4, 2, 1 };
    static constexpr int passStep[] = { 8, 8, 4, 2 };
    int pass = 0;
    int y = 0;

    for (int line = 0; line < height; ++line)
    {
        const auto* source = indices.data() + (size_t) line * (size_t) width;
        auto* target = pixels + (size_t) (interlaced ? y : line) * (size_t) width;

        for (int x = 0; x < width; ++x)
        {
            const int index = source[x];
            target[x] = (index == transparent || index >= numColours) ? 0u : colours[index];
        }

        if (interlaced)
        {
            y += passStep[pass];

            while (y >= height && pass < 3)
                y = passStart[++pass];
        }
    }

    buffer->unlockWriting (reinterpret_cast<juce::uint8*> (pixels));
    return buffer;
}

/** Decodes PNG or GIF bytes (told apart by their signature); null with a reason otherwise. */
inline std::unique_ptr<graphics::Color2dBuffer> decodePluginTestImage (const void* data, size_t size, juce::int64 maximumPixels,
                                                                       juce::String& error)
{
    static constexpr juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    if (size >= sizeof (pngSignature) && std::memcmp (data, pngSignature, sizeof (pngSignature)) == 0)
        return decodePluginTestPng (data, size, maximumPixels, error);

    if (size >= 6 && std::memcmp (data, "GIF8", 4) == 0)
        return decodePluginTestGif (data, size, maximumPixels, error);

    error = "neither PNG nor GIF data";
    return nullptr;
}

//==============================================================================
/** The format "PluginTestImageFileFormat": reads the whole stream (up to 256 MiB) and decodes it. */
class PluginTestImageFileFormat : public palvo::PixelFileFormat
{
public:
    bool canLoad (palvo::FileFormatInput&) override     { return true; }

    std::unique_ptr<graphics::Color2dBuffer> loadPixels (juce::InputStream& stream, juce::String& error) override
    {
        const auto total = stream.getTotalLength();

        if (total > pluginTestImageMaximumFileSize)
        {
            error = "the file is larger than " + juce::String (pluginTestImageMaximumFileSize) + " bytes";
            return nullptr;
        }

        juce::MemoryBlock bytes;

        if (stream.readIntoMemoryBlock (bytes, pluginTestImageMaximumFileSize + 1) > (size_t) pluginTestImageMaximumFileSize)
        {
            error = "the file is larger than " + juce::String (pluginTestImageMaximumFileSize) + " bytes";
            return nullptr;
        }

        return decodePluginTestImage (bytes.getData(), bytes.getSize(), pluginTestImageMaximumPixels, error);
    }
};

class PluginTestImageFileFormatClass : public zek::CppClassOf<PluginTestImageFileFormat, PluginTestImageFileFormatClass>
{
public:
    PluginTestImageFileFormatClass()
        : CppClassOf ({ "PixelFileFormat", false, { { "fileExtensions", "\"png\"" },
                                                     { "experimentalFileExtensions", "\"gif\"" } } })
    {
    }
};

} // namespace palvotestplugin
