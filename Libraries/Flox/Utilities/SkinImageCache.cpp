/*
 * Reads image files, checks the size they declare, decodes them and keeps the results under their
 * full path names. getFromFile looks in the map first and otherwise goes through decodeFile to
 * decode, where readHeader finds the format and size before one of three decoders runs. One map
 * behind one lock serves all callers, and the lock is held for access to the map, not while a file
 * is read or decoded. An entry stays until remove or clear takes it out, so a file changed on disk
 * keeps giving its old image until then.
 */
#include "Flox/Utilities/SkinImageCache.h"

#include "Flox/Utilities/GifImageDecoder.h"
#include "Flox/Utilities/JpegImageDecoder.h"
#include "Flox/Utilities/PngImageDecoder.h"

#include <cstring>
#include <map>

namespace flox
{

namespace
{
    struct Cache
    {
        juce::CriticalSection lock;
        std::map<juce::String, juce::Image> images;
    };

    Cache& cache()
    {
        static Cache instance;
        return instance;
    }

    // The first byte is the high one: 0x01 0x2c gives 256 + 44 = 300.
    juce::uint32 bigEndian16 (const juce::uint8* p)     { return (juce::uint32) ((p[0] << 8) | p[1]); }
    juce::uint32 bigEndian32 (const juce::uint8* p)     { return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]; }

    enum class ImageFormat { none, png, jpeg, gif };

    // The format of an image file and the size it declares, read from its header before anything is
    // decoded (the decoders allocate the whole image from it); none for a format not read here.
    ImageFormat readHeader (const void* data, size_t size, juce::uint32& width, juce::uint32& height)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);

        if (bytes == nullptr)
            return ImageFormat::none;

        static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

        // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
        // chunk type, then the two 4-byte sides at 16 and 20.
        if (size >= 24 && std::memcmp (bytes, pngSignature, 8) == 0 && std::memcmp (bytes + 12, "IHDR", 4) == 0)
        {
            width = bigEndian32 (bytes + 16);
            height = bigEndian32 (bytes + 20);
            return ImageFormat::png;
        }

        // A GIF's image is sized by its first image descriptor, not by the screen in its header.
        if (size >= 6 && (std::memcmp (bytes, "GIF87a", 6) == 0 || std::memcmp (bytes, "GIF89a", 6) == 0))
        {
            int gifWidth = 0, gifHeight = 0;

            if (! GifImageDecoder::readImageSize (data, size, gifWidth, gifHeight))
                return ImageFormat::none;

            width = (juce::uint32) gifWidth;
            height = (juce::uint32) gifHeight;
            return ImageFormat::gif;
        }

        if (size >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8)
        {
            // The segments up to the first start-of-frame, which holds the size.
            for (size_t i = 2; i + 4 <= size;)
            {
                // Each pass must begin at a marker; any other byte means the walk has lost the
                // segment boundaries, and it ends without a size.
                if (bytes[i] != 0xff)
                    return ImageFormat::none;

                const auto marker = bytes[i + 1];

                if (marker == 0xff)     { ++i; continue; }   // fill byte
                // These markers stand alone, with no length field after them, so only their own
                // two bytes are skipped.
                if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))   { i += 2; continue; }

                const auto length = bigEndian16 (bytes + i + 2);

                // 0xc4, 0xc8 and 0xcc lie inside the range but do not start a frame, so their
                // bytes must not be read as a size.
                const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;

                if (startOfFrame)
                {
                    // The width ends 9 bytes after i (marker 2, length 2, precision 1, height 2,
                    // width 2), while the loop condition has checked only the first 4.
                    if (i + 9 > size)
                        return ImageFormat::none;

                    height = bigEndian16 (bytes + i + 5);
                    width = bigEndian16 (bytes + i + 7);
                    return ImageFormat::jpeg;
                }

                // The length counts its own two bytes, so a smaller value cannot belong to a real
                // segment.
                if (length < 2)
                    return ImageFormat::none;

                // A length of 16 moves i by 18, over the marker and the whole segment, to the next
                // marker.
                i += 2 + length;
            }
        }

        return ImageFormat::none;
    }

    juce::Image decodeFile (const juce::File& file)
    {
        // The size is checked before loading, so an oversized file is not read into memory.
        if (! file.existsAsFile() || file.getSize() > SkinImageCache::maxFileSize)
            return {};

        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
            return {};

        return SkinImageCache::decode (data.getData(), data.getSize());
    }
}

bool SkinImageCache::readDeclaredSize (const void* data, size_t size, juce::uint32& width, juce::uint32& height)
{
    // On false, width and height keep the values the caller passed in, since readHeader writes
    // them only once it has both.
    return readHeader (data, size, width, height) != ImageFormat::none;
}

juce::Image SkinImageCache::decode (const void* data, size_t size)
{
    if (data == nullptr || size > (size_t) maxFileSize)
        return {};

    juce::uint32 width = 0, height = 0;
    const auto format = readHeader (data, size, width, height);

    // A format that was not recognised leaves both sides at 0 and is turned away here as well.
    if (width == 0 || height == 0 || width > (juce::uint32) maxSide || height > (juce::uint32) maxSide)
        return {};

    switch (format)
    {
        case ImageFormat::png:      return PngImageDecoder::decode (data, size, maxSide);
        case ImageFormat::jpeg:     return JpegImageDecoder::decode (data, size, maxSide);
        case ImageFormat::gif:      return GifImageDecoder::decode (data, size, maxSide);
        case ImageFormat::none:     break;
    }

    return {};
}

juce::Image SkinImageCache::getFromFile (const juce::File& file)
{
    if (file == juce::File())
        return {};

    auto& c = cache();
    const auto key = file.getFullPathName();

    {
        const juce::ScopedLock sl (c.lock);
        auto found = c.images.find (key);

        if (found != c.images.end())
            return found->second;
    }

    // Decoded outside the lock: another thread may ask for another file meanwhile. When two threads
    // decode the same file, the first image stored is the one everybody shares.
    auto image = decodeFile (file);

    if (! image.isValid())
        return {};

    const juce::ScopedLock sl (c.lock);
    return c.images.emplace (key, image).first->second;
}

void SkinImageCache::remove (const juce::Image& image)
{
    if (! image.isValid())
        return;

    auto& c = cache();
    const juce::ScopedLock sl (c.lock);

    for (auto it = c.images.begin(); it != c.images.end();)
    {
        // Images compare equal when they share the same pixel data, not when their contents merely
        // look alike.
        if (it->second == image)
            it = c.images.erase (it);
        else
            ++it;
    }
}

void SkinImageCache::clear()
{
    auto& c = cache();
    std::map<juce::String, juce::Image> dropped;

    {
        const juce::ScopedLock sl (c.lock);
        // The swap empties the map under the lock; the old images are released when dropped goes
        // out of scope, after the lock is free again.
        dropped.swap (c.images);
    }
}

bool SkinImageCache::contains (const juce::File& file)
{
    auto& c = cache();
    const juce::ScopedLock sl (c.lock);
    return c.images.count (file.getFullPathName()) > 0;
}

} // namespace flox
