/*
 * Builds small PNG, GIF and JPEG files byte by byte and checks what SkinImageCache makes of them.
 * GIF pixels go through gifIndexData and gifCodeData into LZW data, which makeGif wraps in a file,
 * while gifImage builds the expected picture from the same indexes without any decoding. PNG rows
 * go into makePng, which can also spoil the result in one chosen way. The tests then compare
 * pixels, format and declared size for files that must decode, expect a null image for files that
 * must not, and pin down which pixels remain when GIF codes break off.
 */
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Utilities/Tests/PngBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace flox::test
{
namespace
{

/** What a PNG file holds: its header's fields, its rows (each with its filter byte, in the order of
    the passes when interlaced), and chunks to put before the data. */
struct PngFile
{
    juce::uint32 width, height;
    juce::uint8 bitDepth, colourType, interlace = 0;
    Bytes rows;
    // Kept in this order in the file, so a PLTE has to come before its tRNS. Only the pointer to
    // the name is stored, so it must outlive the struct, as a string literal does.
    std::vector<std::pair<const char*, Bytes>> chunks = {};
};

// The ways makePng can spoil a file: a wrong checksum at the end of the compressed data, a cut
// through that data, or a file that just stops after it.
enum class PngFault { none, wrongDataCheck, cutInData, noEnd };

// Assembles signature, IHDR, the extra chunks, one IDAT and IEND in the order PNG demands. The
// rows are compressed exactly as given, so their length and filter bytes must suit the header's
// fields; nothing here checks them.
Bytes makePng (const PngFile& file, PngFault fault = PngFault::none)
{
    auto png = pngSignature();

    Bytes header;
    appendBigEndian32 (header, file.width);
    appendBigEndian32 (header, file.height);
    // The two zeros are the compression and filter methods, the only values PNG defines for them.
    // With the two sizes this makes the 13 bytes an IHDR must have.
    header.insert (header.end(), { file.bitDepth, file.colourType, 0, 0, file.interlace });
    appendPngChunk (png, "IHDR", header);

    for (auto& [type, body] : file.chunks)
        appendPngChunk (png, type, body);

    // The inner scope matters: the compressor writes the end of the zlib stream, its checksum
    // included, when it is destroyed. Reading the buffer before that would give a truncated
    // stream.
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.write (file.rows.data(), file.rows.size());
    }

    Bytes data ((const juce::uint8*) compressed.getData(), (const juce::uint8*) compressed.getData() + compressed.getDataSize());

    if (fault == PngFault::wrongDataCheck)
        data.back() ^= 0xff;   // the zlib stream's Adler-32, with the chunk's own CRC still right

    appendPngChunk (png, "IDAT", data);

    // A chunk ends with its 4-byte CRC, so removing 8 bytes takes that CRC and the last 4 bytes of
    // the data, which are the zlib checksum. The length at the head of the chunk still promises
    // them.
    if (fault == PngFault::cutInData)
        png.resize (png.size() - 8);

    // A file cut in its data gets no IEND either, since an end chunk after the cut would be read
    // as the missing bytes.
    if (fault != PngFault::noEnd && fault != PngFault::cutInData)
        appendPngChunk (png, "IEND", {});

    return png;
}

/** The rows of an interlaced (Adam7) image whose pixels are pixelAt (x, y), bytesPerPixel each. */
Bytes adam7Rows (int width, int height, const std::function<Bytes (int, int)>& pixelAt)
{
    // The first pixel of a pass and its steps across and down. The seven passes together visit
    // each pixel once.
    struct Pass { int x, y, dx, dy; };
    static const Pass passes[] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                                   { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    Bytes rows;

    for (auto& pass : passes)
    {
        // A pass without columns has no rows in the file, not even filter bytes. For a width of 4
        // the second pass, which starts at x = 4, must add nothing; a pass without rows needs no
        // such test because its loop never runs.
        if (pass.x >= width)
            continue;

        for (int y = pass.y; y < height; y += pass.dy)
        {
            // Filter type 0, meaning the bytes of the row are stored as they are. In a 9 by 9 RGB
            // image the first pass has rows 0 and 8 with pixels 0 and 8 each, so it gives 2 * (1 +
            // 2 * 3) = 14 bytes.
            rows.push_back (0);

            for (int x = pass.x; x < width; x += pass.dx)
            {
                const auto pixel = pixelAt (x, y);
                rows.insert (rows.end(), pixel.begin(), pixel.end());
            }
        }
    }

    return rows;
}

//==============================================================================
/** LZW codes of the given sizes, least significant bit first, in sub-blocks ending with an empty
    one (unless told not to). */
Bytes gifCodeData (int minCodeSize, const std::vector<std::pair<int, int>>& codes, bool terminated = true)
{
    Bytes packed;
    juce::uint32 bits = 0;
    int count = 0;

    for (auto [code, size] : codes)
    {
        // Fewer than 8 bits are waiting here, so even a 13-bit code fits into the 32 bits. The
        // 3-bit codes 4, 1, 7, 3 show the packing: the first three make 0x1cc, of which 0xcc is
        // written and one bit stays; the 3 then goes above that bit and leaves 0x07 for the last
        // byte.
        bits |= (juce::uint32) code << count;
        count += size;

        for (; count >= 8; count -= 8, bits >>= 8)
            packed.push_back ((juce::uint8) bits);
    }

    // The last byte is filled up with zero bits, which a decoder without an end code may go on to
    // read as codes.
    if (count > 0)
        packed.push_back ((juce::uint8) bits);

    Bytes data = { (juce::uint8) minCodeSize };

    // A sub-block starts with its length in one byte, so it holds at most 255 bytes.
    for (size_t i = 0; i < packed.size(); i += 255)
    {
        const auto n = juce::jmin<size_t> (255, packed.size() - i);
        data.push_back ((juce::uint8) n);
        data.insert (data.end(), packed.begin() + (long) i, packed.begin() + (long) (i + n));
    }

    if (terminated)
        data.push_back (0);

    return data;
}

/** Colour indexes (below 4) as LZW data of code size 2 that a sound decoder reads back: a clear
    code before every second index keeps the codes 3 bits long. */
Bytes gifIndexData (const std::vector<int>& indexes)
{
    // With code size 2 the clear code is 4, the end code 5 and the first free entry 6. After a
    // clear, the first index makes no entry and the second makes entry 6; a third would make 7 and
    // widen the codes to 4 bits. The indexes 1, 2, 3 therefore become 4, 1, 2, 4, 3, 5.
    std::vector<std::pair<int, int>> codes;

    for (size_t i = 0; i < indexes.size(); ++i)
    {
        if (i % 2 == 0)
            codes.push_back ({ 4, 3 });

        codes.push_back ({ indexes[i], 3 });
    }

    codes.push_back ({ 5, 3 });
    return gifCodeData (2, codes);
}

// What makeGif writes. The screen size and the image size are independent, and data is not checked
// against either, so a test can make them disagree.
struct GifFile
{
    int screenWidth, screenHeight, width, height;
    // Starts with the code size byte, as gifCodeData returns it. For an interlaced image the rows
    // must already be in the order of interlacedOrder.
    Bytes data;                 // the image's LZW data
    bool interlaced = false;
    // Below zero, the file gets no transparency block at all.
    int transparentIndex = -1;
    bool localPalette = false;  // the image's own palette instead of the global one
};

// Writes a GIF with one image at position 0, 0. The sizes are stored in 16 bits, low byte first,
// so values above 65535 would lose their upper bits.
Bytes makeGif (const GifFile& file)
{
    // Black, red, green and blue. The two palettes share no colour, so using the wrong one shows
    // in every pixel; gifImage repeats both and must be changed along with them.
    const Bytes globalPalette = { 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255 };
    const Bytes localPalette = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120 };

    Bytes gif = { 'G', 'I', 'F', '8', '9', 'a' };
    auto append16 = [&gif] (int value) { gif.push_back ((juce::uint8) value); gif.push_back ((juce::uint8) (value >> 8)); };
    append16 (file.screenWidth);
    append16 (file.screenHeight);
    // The top bit of 0x81 announces the palette and its low bits, 1, give the size 2^(1 + 1) = 4.
    // The zeros are the background index and the pixel aspect ratio.
    gif.insert (gif.end(), { 0x81, 0, 0 });   // a global palette of 4 colours
    gif.insert (gif.end(), globalPalette.begin(), globalPalette.end());

    // A graphic control extension with 4 bytes of content: the flag that a colour is transparent,
    // a delay of zero and the index. It has to stand before the image it applies to.
    if (file.transparentIndex >= 0)
        gif.insert (gif.end(), { '!', 0xf9, 4, 1, 0, 0, (juce::uint8) file.transparentIndex, 0 });

    // The commas equal the byte that introduces an image, so a reader that searches for that byte
    // instead of stepping over blocks by their length would take the comment for the image.
    gif.insert (gif.end(), { '!', 0xfe, 3, ',', ',', ',', 0 });   // a comment of separators, skipped
    gif.push_back (',');
    append16 (0);
    append16 (0);
    append16 (file.width);
    append16 (file.height);
    // 0x40 marks interlaced rows; 0x81 announces a local palette of 4 colours, coded as in the
    // screen header.
    gif.push_back ((juce::uint8) ((file.interlaced ? 0x40 : 0) | (file.localPalette ? 0x81 : 0)));

    if (file.localPalette)
        gif.insert (gif.end(), localPalette.begin(), localPalette.end());

    gif.insert (gif.end(), file.data.begin(), file.data.end());
    gif.push_back (';');
    return gif;
}

/** The image a GIF of makeGif holds: its indexes (row by row) in the global or the local palette,
    ARGB when a colour is transparent, else RGB. */
juce::Image gifImage (const GifFile& file, const std::vector<int>& indexes)
{
    const juce::uint32 globalColours[] = { 0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff };
    const juce::uint32 localColours[] = { 0xff0a141e, 0xff28323c, 0xff46505a, 0xff646e78 };
    const bool transparent = file.transparentIndex >= 0;

    juce::Image image (transparent ? juce::Image::ARGB : juce::Image::RGB, file.width, file.height, true);

    // The indexes are taken from top to bottom even for an interlaced file, so pass them as they
    // were before interlacedOrder. With transparentIndex at -1 no index matches and each pixel
    // gets its palette colour.
    for (int i = 0; i < (int) indexes.size(); ++i)
    {
        const auto index = indexes[(size_t) i];
        const auto colour = index == file.transparentIndex ? juce::Colour()
                                                           : juce::Colour (file.localPalette ? localColours[index] : globalColours[index]);
        image.setPixelAt (i % file.width, i / file.width, colour);
    }

    return image;
}

/** The rows of indexes in the order an interlaced GIF stores them: every 8th row from 0, every 8th
    from 4, every 4th from 2, every 2nd from 1. */
std::vector<int> interlacedOrder (const std::vector<int>& indexes, int width, int height)
{
    // For 11 rows the order is 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9. The indexes must hold width *
    // height values, as whole rows are copied by position.
    std::vector<int> ordered;

    for (auto [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
        for (int y = start; y < height; y += step)
            ordered.insert (ordered.end(), indexes.begin() + y * width, indexes.begin() + (y + 1) * width);

    return ordered;
}

// A test pattern with indexes from 0 to 3, the range gifIndexData needs. Row 0 runs 0, 1, 2, 3 and
// row 1 runs 2, 3, 0, 1, so neighbours differ both across and down.
std::vector<int> diagonalIndexes (int width, int height)
{
    std::vector<int> indexes;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexes.push_back ((x + 2 * y) % 4);

    return indexes;
}

Bytes writtenByJuce (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return Bytes ((const juce::uint8*) out.getData(), (const juce::uint8*) out.getData() + out.getDataSize());
}

// A picture whose channels change at different rates, with alpha falling from left to right. The
// casts wrap: at x = 6, y = 4 the blue value 480 becomes 224.
juce::Image gradient (juce::Image::PixelFormat pixelFormat, int width, int height)
{
    juce::Image image (pixelFormat, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 60), (juce::uint8) (x * y * 20),
                                                  (juce::uint8) (255 - x * 30)));

    return image;
}

::testing::AssertionResult samePixels (const juce::Image& a, const juce::Image& b)
{
    // Size and format come first, so the loop reads both images within their bounds, and an RGB
    // image does not pass for an ARGB one that happens to show the same colours.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return ::testing::AssertionFailure() << a.getWidth() << "x" << a.getHeight() << " format " << (int) a.getFormat()
                                             << " against " << b.getWidth() << "x" << b.getHeight() << " format " << (int) b.getFormat();

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << a.getPixelAt (x, y).toDisplayString (true)
                                                     << " against " << b.getPixelAt (x, y).toDisplayString (true);

    return ::testing::AssertionSuccess();
}

juce::Image decode (const Bytes& bytes)
{
    return SkinImageCache::decode (bytes.data(), bytes.size());
}

} // namespace

//==============================================================================
TEST (FloxSkinImageCache, SoundFilesDecodeAsJucesLoadersDecodeThem)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.9f);

    // JUCE's loaders serve as the reference for sound PNG and JPEG files (its GIF loader reads before
    // its buffer even on those: GIF images are compared with their palette's colours).
    auto byJuce = [] (const Bytes& file) { return juce::ImageFileFormat::loadFrom (file.data(), file.size()); };

    const GifFile plainGif = { 4, 3, 4, 3, gifIndexData (diagonalIndexes (4, 3)) };
    // Eleven rows give each of the four interlace passes at least one row.
    const GifFile interlacedGif = { 5, 11, 5, 11, gifIndexData (interlacedOrder (diagonalIndexes (5, 11), 5, 11)), true, 2 };
    const GifFile localPaletteGif = { 40, 40, 3, 2, gifIndexData (diagonalIndexes (3, 2)), false, -1, true };

    struct Case { const char* name; Bytes file; juce::Image expected; };
    const std::vector<Case> cases = [&]
    {
        std::vector<Case> list;
        auto add = [&list] (const char* name, Bytes file, juce::Image expected) { list.push_back ({ name, std::move (file), expected }); };
        // The reference is decoded in a statement of its own, before the bytes are moved away. As
        // an argument of the same call it might be evaluated after the move.
        auto addPng = [&] (const char* name, Bytes file) { auto expected = byJuce (file); add (name, std::move (file), expected); };

        addPng ("PNG, ARGB", writtenByJuce (png, gradient (juce::Image::ARGB, 7, 5)));
        addPng ("PNG, RGB", writtenByJuce (png, gradient (juce::Image::RGB, 6, 3)));
        // Five pixels of 2 bits take two bytes a row: 0x1b holds the greys 0, 1, 2, 3 and the top
        // of 0xc0 the fifth, 3. The other bits of that byte are padding.
        addPng ("PNG, 2-bit grey", makePng ({ 5, 2, 2, 0, 0, { 0, 0x1b, 0xc0, 0, 0xe4, 0x40 } }));
        // tRNS may be shorter than the palette: red gets 255, green 128, and blue, which has no
        // value, is opaque.
        addPng ("PNG, palette with a half-transparent colour",
                makePng ({ 3, 2, 8, 3, 0, { 0, 0, 1, 2, 0, 2, 1, 0 },
                           { { "PLTE", { 255, 0, 0, 0, 255, 0, 0, 0, 255 } }, { "tRNS", { 255, 128 } } } }));
        addPng ("PNG, 16-bit grey and alpha",
                makePng ({ 2, 2, 16, 4, 0, { 0, 0x12, 0x34, 0xff, 0xff, 0xab, 0xcd, 0x80, 0x00,
                                             0, 0x00, 0x00, 0x40, 0x00, 0xff, 0xff, 0x00, 0x00 } }));
        // At 9 by 9 the first pass has a second column and row, which 8 by 8 would not give it.
        addPng ("PNG, interlaced RGB",
                makePng ({ 9, 9, 8, 2, 1, adam7Rows (9, 9, [] (int x, int y) {
                               return Bytes { (juce::uint8) (x * 28), (juce::uint8) (y * 28), (juce::uint8) (x * y) }; }) }));
        // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only
        // partly used.
        addPng ("JPEG", writtenByJuce (jpeg, gradient (juce::Image::RGB, 19, 11)));
        add ("GIF", makeGif (plainGif), gifImage (plainGif, diagonalIndexes (4, 3)));
        add ("GIF, interlaced and transparent", makeGif (interlacedGif), gifImage (interlacedGif, diagonalIndexes (5, 11)));
        add ("GIF, local palette, screen larger than the image", makeGif (localPaletteGif),
             gifImage (localPaletteGif, diagonalIndexes (3, 2)));
        return list;
    }();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without a valid reference the comparison below would say nothing about the decoder.
        ASSERT_TRUE (c.expected.isValid());

        const auto image = decode (c.file);
        ASSERT_TRUE (image.isValid());
        EXPECT_TRUE (samePixels (image, c.expected));
        // The default is the opposite of what is expected, so an image without the property fails
        // too.
        EXPECT_EQ ((bool) image.getProperties()->getWithDefault ("originalImageHadAlpha", ! image.hasAlphaChannel()),
                   image.hasAlphaChannel());

        juce::uint32 width = 0, height = 0;
        ASSERT_TRUE (SkinImageCache::readDeclaredSize (c.file.data(), c.file.size(), width, height));
        EXPECT_EQ (juce::Point<int> ((int) width, (int) height), juce::Point<int> (image.getWidth(), image.getHeight()));
    }
}

// Each file must be refused both as bytes in memory and through getFromFile, and a refused file
// must leave no entry in the cache.
TEST (FloxSkinImageCache, FaultsInTheDataGiveNoImageAndNoCrash)
{
    const PngFile sound = { 4, 4, 8, 6, 0, Bytes (4 * (1 + 4 * 4), 0x40) };

    // A grey 8 by 8 JPEG whose tables have one code each, so its one block is two bits; its scan
    // header names scanComponents components (libjpeg holds 4 at most).
    auto tinyJpeg = [] (int scanComponents)
    {
        // The quantisation table's length of 67 covers its own 2 bytes, the table number and the
        // 64 entries, all 1, that follow.
        Bytes jpeg = { 0xff, 0xd8, 0xff, 0xdb, 0, 67, 0 };
        jpeg.insert (jpeg.end(), 64, 1);
        jpeg.insert (jpeg.end(), { 0xff, 0xc0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0 });

        // 0x00 is DC table 0 and 0x10 is AC table 0. The length 20 is 2 + 1 + 16 counts + 1
        // symbol; the first count, 1, gives each table a single one-bit code.
        for (juce::uint8 tableClass : { 0x00, 0x10 })
        {
            jpeg.insert (jpeg.end(), { 0xff, 0xc4, 0, 20, tableClass, 1 });
            jpeg.insert (jpeg.end(), 16, 0);   // no codes of 2 to 16 bits, then the symbol 0
        }

        // Two length bytes, the component count, two bytes a component and three closing bytes.
        // One component gives 8; 200 give 406, which needs the high byte.
        const auto length = 2 * scanComponents + 6;
        jpeg.insert (jpeg.end(), { 0xff, 0xda, (juce::uint8) (length >> 8), (juce::uint8) length, (juce::uint8) scanComponents });

        for (int i = 0; i < scanComponents; ++i)
            jpeg.insert (jpeg.end(), { 1, 0 });

        // In 0x3f the first zero bit says the DC value does not change and the second ends the
        // block; the ones are padding. An unchanged DC value decodes to the middle grey 0x80.
        jpeg.insert (jpeg.end(), { 0, 63, 0, 0x3f, 0xff, 0xd9 });
        return jpeg;
    };

    // Proves the builder with one component first, so that the refusal of the 200-component file
    // can be put down to the count.
    const auto soundJpeg = decode (tinyJpeg (1));
    ASSERT_EQ (soundJpeg.getBounds(), juce::Rectangle<int> (8, 8));
    EXPECT_EQ (soundJpeg.getPixelAt (7, 7), juce::Colour (0xff808080));

    // The frame header promises 17 bytes, its length included, for three components, but the file
    // ends 4 bytes short, within the second one.
    const Bytes cutJpeg = { 0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0, 8, 0, 8, 3, 1, 0x11, 0, 2, 0x11 };

    struct Case { const char* name; Bytes file; };
    // GIF codes have at most 12 bits, but a code size of 12 would start with 13-bit ones, its
    // clear code being 4096.
    const Case cases[] = {
        { "PNG whose data check is wrong", makePng (sound, PngFault::wrongDataCheck) },
        { "PNG cut inside its data", makePng (sound, PngFault::cutInData) },
        { "PNG without its end", makePng (sound, PngFault::noEnd) },
        { "PNG with a palette index and no palette", makePng ({ 2, 1, 8, 3, 0, { 0, 0, 1 } }) },
        { "JPEG whose scan names 200 components", tinyJpeg (200) },
        { "JPEG cut inside its frame header", cutJpeg },
        { "GIF with an LZW code size of 12", makeGif ({ 2, 1, 2, 1, gifCodeData (12, { { 4096, 13 }, { 1, 13 } }) }) },
        { "GIF with an LZW code size of 0", makeGif ({ 2, 1, 2, 1, gifCodeData (0, { { 1, 1 } }) }) },
    };

    // createTempFile only picks an unused name and creates nothing, so the name is free to become
    // a directory.
    const auto folder = juce::File::createTempFile ("SkinImageCacheTests");
    folder.createDirectory();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (decode (c.file).isNull());

        // The JPEG and GIF bytes get this name as well, so their extension does not match their
        // content.
        const auto file = folder.getChildFile ("image.png");
        ASSERT_TRUE (file.replaceWithData (c.file.data(), c.file.size()));
        EXPECT_TRUE (SkinImageCache::getFromFile (file).isNull());
        EXPECT_FALSE (SkinImageCache::contains (file));
    }

    folder.deleteRecursively();
}

TEST (FloxSkinImageCache, AGifIsSizedByItsImageNotByItsScreen)
{
    // The screen in the header says 1 by 1; the image JUCE would allocate is the image descriptor's.
    struct Case { const char* name; int screenWidth, screenHeight, width, height; bool decodes; };
    // maxSide + 1 must still fit into the 16 bits makeGif writes, or the case would test a
    // different, wrapped width.
    const Case cases[] = {
        { "image larger than its screen", 1, 1, 3, 2, true },
        { "image beyond the bound", 1, 1, 65535, 65535, false },
        { "image one pixel beyond the bound", 2, 2, SkinImageCache::maxSide + 1, 1, false },
        { "image at the bound, screen beyond it", 65535, 65535, 1, SkinImageCache::maxSide, true },
        { "image without width", 1, 1, 0, 1, false },
        { "screen without width", 0, 1, 1, 1, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Three indexes are fewer than most of these images have pixels. Running out of data does
        // not make an image invalid, so only the first pixel, index 1 and thus red, is checked.
        const auto gif = makeGif ({ c.screenWidth, c.screenHeight, c.width, c.height, gifIndexData ({ 1, 2, 3 }) });

        juce::uint32 width = 0, height = 0;
        const bool declared = SkinImageCache::readDeclaredSize (gif.data(), gif.size(), width, height);
        // An image without width still has a declared size, reported with its zero; it is decode
        // that refuses it. Only the screen without width makes readDeclaredSize fail.
        EXPECT_EQ (declared, c.screenWidth > 0);

        if (declared)
        {
            EXPECT_EQ (juce::Point<juce::uint32> (width, height), juce::Point<juce::uint32> ((juce::uint32) c.width, (juce::uint32) c.height));
        }

        const auto image = decode (gif);
        ASSERT_EQ (image.isValid(), c.decodes);

        if (c.decodes)
        {
            EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (c.width, c.height));
            EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xffff0000));
        }
    }
}

// A broken code stream is not refused like the faults above: the image keeps its full size, the
// pixels decoded so far stay, and those never reached are opaque black.
TEST (FloxSkinImageCache, BrokenGifCodesKeepWhatWasDecodedBeforeThem)
{
    // Code size 2: clear 4, end 5, the first entry 6; codes are 3 bits long.
    struct Case { const char* name; std::vector<std::pair<int, int>> codes; bool terminated; std::vector<juce::uint32> pixels; };
    // In the first case only entry 6 could exist when 7 arrives, so decoding stops and the 3 after
    // it must not show as blue. In the third, 6 is used while being made: it stands for 2, 2,
    // which gives three green pixels. Without the empty block, the closing ';' is read as a block
    // length of 59 that the file cannot fill. In the last case 1, 1 and 6 already fill the four
    // pixels, and the codes after them must not write further.
    const Case cases[] = {
        { "a code not defined yet", { { 4, 3 }, { 1, 3 }, { 7, 3 }, { 3, 3 } }, true,
          { 0xffff0000, 0xff000000, 0xff000000, 0xff000000 } },
        { "an entry as the first code", { { 4, 3 }, { 6, 3 }, { 1, 3 } }, true,
          { 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
        { "the entry being made (its string and its own first byte)", { { 4, 3 }, { 2, 3 }, { 6, 3 } }, true,
          { 0xff00ff00, 0xff00ff00, 0xff00ff00, 0xff000000 } },
        { "no end code, data cut without its empty block", { { 4, 3 }, { 3, 3 }, { 1, 3 } }, false,
          { 0xff0000ff, 0xffff0000, 0xff000000, 0xff000000 } },
        { "more data than pixels", { { 4, 3 }, { 1, 3 }, { 1, 3 }, { 6, 3 }, { 7, 3 }, { 8, 4 }, { 9, 4 } }, true,
          { 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = decode (makeGif ({ 4, 1, 4, 1, gifCodeData (2, c.codes, c.terminated) }));
        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (4, 1));

        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixelAt (x, 0).getARGB(), c.pixels[(size_t) x]) << "pixel " << x;
    }
}

} // namespace flox::test
