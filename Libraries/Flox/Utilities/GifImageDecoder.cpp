#include "Flox/Utilities/GifImageDecoder.h"

#include <array>
#include <cstring>
#include <vector>

namespace flox
{

namespace
{
    int littleEndian16 (const juce::uint8* p)   { return p[0] | (p[1] << 8); }

    // Where the first image of a GIF file is, and what the blocks before it said about it.
    struct FirstImage
    {
        int width = 0;
        int height = 0;
        bool interlaced = false;
        int transparentIndex = -1;
        const juce::uint8* palette = nullptr;   // three bytes a colour
        int paletteSize = 0;
        size_t dataStart = 0;                   // the LZW code size, then the data's sub-blocks
    };

    // The palette that a flags byte announces at pos, which must be there whole.
    bool readPalette (const juce::uint8* bytes, size_t size, size_t& pos, juce::uint8 flags, FirstImage& image)
    {
        if ((flags & 0x80) == 0)
            return true;

        const auto count = (size_t) 2 << (flags & 7);

        if (size - pos < 3 * count)
            return false;

        image.palette = bytes + pos;
        image.paletteSize = (int) count;
        pos += 3 * count;
        return true;
    }

    // Walks the blocks up to the first image descriptor, as JUCE's loader does: extensions are
    // skipped sub-block by sub-block, a byte that starts no block is passed over.
    bool findFirstImage (const juce::uint8* bytes, size_t size, FirstImage& image)
    {
        if (size < 13 || (std::memcmp (bytes, "GIF87a", 6) != 0 && std::memcmp (bytes, "GIF89a", 6) != 0))
            return false;

        if (littleEndian16 (bytes + 6) == 0 || littleEndian16 (bytes + 8) == 0)
            return false;

        size_t pos = 13;

        if (! readPalette (bytes, size, pos, bytes[10], image))
            return false;

        while (pos < size)
        {
            const auto introducer = bytes[pos++];

            if (introducer == ';')
                return false;

            if (introducer == '!')
            {
                if (pos == size)
                    return false;

                const auto label = bytes[pos++];

                for (bool firstBlock = true;; firstBlock = false)
                {
                    if (pos == size)
                        return false;

                    const size_t blockSize = bytes[pos++];

                    if (blockSize == 0)
                        break;

                    if (size - pos < blockSize)
                        return false;

                    // A graphic control extension: flags, delay (2 bytes), transparent index.
                    if (firstBlock && label == 0xf9 && blockSize >= 4 && (bytes[pos] & 1) != 0)
                        image.transparentIndex = bytes[pos + 3];

                    pos += blockSize;
                }

                continue;
            }

            if (introducer != ',')
                continue;

            // Left, top, width, height (2 bytes each), flags.
            if (size - pos < 9)
                return false;

            image.width = littleEndian16 (bytes + pos + 4);
            image.height = littleEndian16 (bytes + pos + 6);
            const auto flags = bytes[pos + 8];
            image.interlaced = (flags & 0x40) != 0;
            pos += 9;

            if (! readPalette (bytes, size, pos, flags, image))
                return false;

            image.dataStart = pos;
            return true;
        }

        return false;
    }

    // The codes of the image data, least significant bit first, across its sub-blocks. Data that
    // ends early (no terminating empty block) ends the codes there.
    class CodeReader
    {
    public:
        CodeReader (const juce::uint8* b, size_t s, size_t start) : bytes (b), size (s), pos (start), blockEnd (start) {}

        // The next code of codeSize bits; -1 when the data has ended.
        int read (int codeSize)
        {
            while (bitCount < codeSize)
            {
                if (pos == blockEnd)
                {
                    if (ended || pos == size || bytes[pos] == 0)
                    {
                        ended = true;
                        return -1;
                    }

                    const size_t blockSize = bytes[pos++];
                    blockEnd = pos + juce::jmin (blockSize, size - pos);
                    continue;
                }

                bits |= (juce::uint32) bytes[pos++] << bitCount;
                bitCount += 8;
            }

            const auto code = (int) (bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            bitCount -= codeSize;
            return code;
        }

    private:
        const juce::uint8* bytes;
        size_t size, pos, blockEnd;
        juce::uint32 bits = 0;
        int bitCount = 0;
        bool ended = false;
    };

    // Puts the decoded colour indexes into the image, row by row in the order of the four passes of
    // an interlaced image.
    class PixelWriter
    {
    public:
        PixelWriter (juce::Image& image, const std::array<juce::PixelARGB, 256>& c, bool interlace)
            : pixels (image, juce::Image::BitmapData::writeOnly), colours (c),
              hasAlpha (image.hasAlphaChannel()), interlaced (interlace)
        {
        }

        bool isComplete() const noexcept    { return done; }

        // False once every row is written.
        bool put (int index)
        {
            if (done)
                return false;

            auto* pixel = pixels.getPixelPointer (x, y);

            if (hasAlpha)
                reinterpret_cast<juce::PixelARGB*> (pixel)->set (colours[(size_t) index]);
            else
                reinterpret_cast<juce::PixelRGB*> (pixel)->set (colours[(size_t) index]);

            if (++x == pixels.width)
            {
                x = 0;
                nextRow();
            }

            return ! done;
        }

    private:
        void nextRow()
        {
            if (! interlaced)
            {
                done = ++y >= pixels.height;
                return;
            }

            static constexpr int passStarts[] = { 0, 4, 2, 1 };
            static constexpr int passSteps[] = { 8, 8, 4, 2 };

            y += passSteps[pass];

            while (y >= pixels.height)
            {
                if (++pass == 4)
                {
                    done = true;
                    return;
                }

                y = passStarts[pass];
            }
        }

        const juce::Image::BitmapData pixels;
        const std::array<juce::PixelARGB, 256>& colours;
        const bool hasAlpha, interlaced;
        int x = 0, y = 0, pass = 0;
        bool done = false;
    };

    constexpr int maxCodes = 4096;

    // LZW: every table entry is a string one longer than an entry made before it (its prefix has a
    // smaller code), so expanding a code takes at most maxCodes steps and stays in the tables. A code
    // not defined yet ends the decoding, keeping what was decoded.
    void decodeLzw (CodeReader& reader, int minCodeSize, PixelWriter& writer)
    {
        const int clearCode = 1 << minCodeSize;
        const int endCode = clearCode + 1;

        std::vector<juce::uint16> prefix ((size_t) maxCodes);
        std::vector<juce::uint8> suffix ((size_t) maxCodes), firstByte ((size_t) maxCodes);
        std::vector<juce::uint8> expansion ((size_t) maxCodes);

        for (int i = 0; i < clearCode; ++i)
            suffix[(size_t) i] = firstByte[(size_t) i] = (juce::uint8) i;

        int codeSize = minCodeSize + 1;
        int nextCode = clearCode + 2;
        int previous = -1;

        for (;;)
        {
            const int code = reader.read (codeSize);

            if (code < 0 || code == endCode)
                return;

            if (code == clearCode)
            {
                codeSize = minCodeSize + 1;
                nextCode = clearCode + 2;
                previous = -1;
                continue;
            }

            if (previous < 0)
            {
                if (code > clearCode || ! writer.put (code))
                    return;

                previous = code;
                continue;
            }

            if (code > nextCode || (code == nextCode && nextCode == maxCodes))
                return;

            if (nextCode < maxCodes)
            {
                // The previous string and the first byte of this one (of itself when this code is
                // the entry being made).
                const auto first = firstByte[(size_t) (code == nextCode ? previous : code)];
                prefix[(size_t) nextCode] = (juce::uint16) previous;
                suffix[(size_t) nextCode] = first;
                firstByte[(size_t) nextCode] = firstByte[(size_t) previous];

                if (++nextCode == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }

            size_t length = 0;

            for (int c = code; length < expansion.size(); c = prefix[(size_t) c])
            {
                expansion[length++] = suffix[(size_t) c];

                if (c < clearCode)
                    break;
            }

            while (length > 0)
                if (! writer.put (expansion[--length]))
                    return;

            previous = code;
        }
    }
}

bool GifImageDecoder::readImageSize (const void* data, size_t size, int& width, int& height)
{
    FirstImage image;

    if (data == nullptr || ! findFirstImage (static_cast<const juce::uint8*> (data), size, image))
        return false;

    width = image.width;
    height = image.height;
    return true;
}

juce::Image GifImageDecoder::decode (const void* data, size_t size, int maxSide, ShortData shortData)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    FirstImage first;

    if (bytes == nullptr || ! findFirstImage (bytes, size, first)
         || first.width <= 0 || first.height <= 0 || first.width > maxSide || first.height > maxSide
         || first.dataStart >= size)
        return {};

    const int minCodeSize = bytes[first.dataStart];

    if (minCodeSize < 1 || minCodeSize > 8)
        return {};

    // Indexes beyond the palette are transparent black.
    std::array<juce::PixelARGB, 256> colours;

    for (auto& colour : colours)
        colour.setARGB (0, 0, 0, 0);

    for (int i = 0; i < first.paletteSize; ++i)
        colours[(size_t) i].setARGB (0xff, first.palette[3 * i], first.palette[3 * i + 1], first.palette[3 * i + 2]);

    const bool hasAlpha = first.transparentIndex >= 0;

    if (hasAlpha)
        colours[(size_t) first.transparentIndex].setARGB (0, 0, 0, 0);

    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, first.width, first.height, true);
    image.getProperties()->set ("originalImageHadAlpha", hasAlpha);

    {
        PixelWriter writer (image, colours, first.interlaced);
        CodeReader reader (bytes, size, first.dataStart + 1);
        decodeLzw (reader, minCodeSize, writer);

        if (shortData == ShortData::refuse && ! writer.isComplete())
            return {};
    }

    return image;
}

} // namespace flox
