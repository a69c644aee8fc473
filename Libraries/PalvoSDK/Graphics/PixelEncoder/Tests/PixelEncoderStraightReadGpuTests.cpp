/*
 * Compares the bytes an encoder reads back along three routes: through the rendered pass, straight
 * from the texture's pixel buffer, and from that buffer with premultiplying or line reversal
 * finished on the processor. The pair encode and download forces the pass, whereas
 * encodeAndDownload may take a shorter route, and getDownloadSources tells which buffer was read.
 * Whatever the route, the bytes must be identical. Two tests take the pass's bytes first as the
 * reference; the one that passes a bare pixel buffer reads straight first and renders afterwards.
 */
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelEncoderGpuFixture.h"

#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"

#include <functional>
#include <utility>
#include <vector>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;
using graphics::PixelSubSampling;

/** The 64 × 32 test image of the round trips, alpha falling down the image (straight alpha). */
test::PixelEncoderGpuTexel pixelEncoderStraightReadImage (int x, int y)
{
    // Within 64 × 32 no channel leaves the byte range: red runs from 20 to 209, green from 230
    // down to 44, blue from 0 to 219 without wrapping, alpha from 255 down to 131. Green and alpha
    // change with every line, so reversed lines show up in the bytes.
    return { 20 + x * 3, 230 - y * 6, (x * 2 + y * 3) % 256, 255 - y * 4 };
}

/** The bytes of a read-back buffer, lines in memory order. */
std::vector<juce::uint8> pixelEncoderStraightReadBytes (graphics::Color2dBuffer& buffer)
{
    const auto* bytes = buffer.lockForReading();
    // The size follows the stride, so padding at the ends of lines, if there is any, is copied and
    // compared too.
    const auto size = (size_t) buffer.getLineStride() * (size_t) buffer.getHeight();
    // Copied while the lock is held, so the result stays valid after unlocking and after the
    // encoder's next read-back.
    std::vector<juce::uint8> copy (bytes, bytes + size);
    buffer.unlockReading (bytes);
    return copy;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PalvoSDKPixelEncoderStraightReadGpuTest : public test::PixelEncoderGpuTest {};

TEST_F (PalvoSDKPixelEncoderStraightReadGpuTest, AStraightReadGivesThePassesBytesAndOnlyWhereThePassChangesNothing)
{
    constexpr auto bytes = zek::BufferComponentType::uint8;
    constexpr int m = PixelFormat::premultipliedAlpha, v = PixelFormat::bottomUp;

    struct Case
    {
        const char* name;
        juce::int64 colorSpace;
        int flags;
        juce::int64 componentType;
        // The size of the encoder. The texture is 64 × 32 in every case, so 32 × 16 makes the pass
        // rescale.
        int width, height;
        // The first is passed with the texture on each call, the second when the encoder is made.
        // Where they differ, the pixels need a gamma conversion.
        double textureGamma, encoderGamma;
        // Applied to the fresh texture before the encoder sees it.
        std::function<void (Sampler2dTexture&)> change;
        bool straight;
        // Rows that leave this out expect no finishing on the processor. No row expects both
        // routes, and a row with both false must go through the pass.
        bool finished = false;
    };

    const auto unchanged = [] (Sampler2dTexture&) {};
    // The straight rows have 8-bit rgba or bgra, no flags, the texture's size and nothing to
    // convert. Adding M or V to such a format moves it to the processor. The remaining rows each
    // break one of these conditions, by gamma, line order, alpha interpretation, size, filtering,
    // component type or a format without alpha, and so need the pass. Several conditions appear
    // both with and without flags, since either shortcut has to refuse them.
    const Case cases[] = {
        { "rgba", PixelColorSpace::rgba, 0, bytes, 64, 32, 2.2, 2.2, unchanged, true },
        { "bgra", PixelColorSpace::bgra, 0, bytes, 64, 32, 2.2, 2.2, unchanged, true },
        { "bgra int8", PixelColorSpace::bgra, 0, zek::BufferComponentType::int8, 64, 32, 2.2, 2.2, unchanged, true },
        { "texture gamma ignored", PixelColorSpace::bgra, 0, bytes, 64, 32, 1.0, 1.0,
          [] (Sampler2dTexture& t) { t.ignoreGamma.setValue (true); }, true },
        { "bgra M V", PixelColorSpace::bgra, m | v, zek::BufferComponentType::int8, 64, 32, 2.2, 2.2, unchanged, false, true },
        { "rgba V", PixelColorSpace::rgba, v, bytes, 64, 32, 2.2, 2.2, unchanged, false, true },
        { "rgba M", PixelColorSpace::rgba, m, bytes, 64, 32, 2.2, 2.2, unchanged, false, true },
        { "bgra M", PixelColorSpace::bgra, m, bytes, 64, 32, 2.2, 2.2, unchanged, false, true },
        { "bgra V", PixelColorSpace::bgra, v, bytes, 64, 32, 2.2, 2.2, unchanged, false, true },
        { "bgra M V gamma converted", PixelColorSpace::bgra, m | v, bytes, 64, 32, 1.0, 2.2, unchanged, false },
        { "bgra M V rows bottom first", PixelColorSpace::bgra, m | v, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.bottomToTop.setValue (true); }, false },
        { "bgra M V premultiplied pixels", PixelColorSpace::bgra, m | v, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.alphaInterpreter.set (new PremultipliedAlphaInterpreter(), true); }, false },
        { "bgra M V another size", PixelColorSpace::bgra, m | v, bytes, 32, 16, 2.2, 2.2, unchanged, false },
        { "rgbx V on black", PixelColorSpace::rgbx, v, bytes, 64, 32, 2.2, 2.2, unchanged, false },
        { "half floats M", PixelColorSpace::rgba, m, zek::BufferComponentType::float16, 64, 32, 2.2, 2.2, unchanged, false },
        { "rgbx on black", PixelColorSpace::rgbx, 0, bytes, 64, 32, 2.2, 2.2, unchanged, false },
        { "half floats", PixelColorSpace::rgba, 0, zek::BufferComponentType::float16, 64, 32, 2.2, 2.2, unchanged, false },
        { "another size", PixelColorSpace::rgba, 0, bytes, 32, 16, 2.2, 2.2, unchanged, false },
        { "gamma converted", PixelColorSpace::rgba, 0, bytes, 64, 32, 1.0, 2.2, unchanged, false },
        { "rows bottom first", PixelColorSpace::rgba, 0, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.bottomToTop.setValue (true); }, false },
        { "anisotropic", PixelColorSpace::rgba, 0, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.sampler.samplingParameters.anisotropy.setValue (16); }, false },
        { "premultiplied pixels", PixelColorSpace::rgba, 0, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.alphaInterpreter.set (new PremultipliedAlphaInterpreter(), true); }, false },
        { "other texture gamma", PixelColorSpace::rgba, 0, bytes, 64, 32, 2.2, 2.2,
          [] (Sampler2dTexture& t) { t.gamma.setValue (1.8); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& texture = makeTexture (64, 32, pixelEncoderStraightReadImage);
        c.change (texture);
        const PixelFormat format (c.colorSpace, c.flags, PixelSubSampling::none, c.componentType);
        auto encoder = makeEncoder (format, c.width, c.height, c.encoderGamma);
        // Both queries return a pointer that is null when the route doesn't apply. They are asked
        // before anything is encoded, as a prediction that the source check further down confirms.
        EXPECT_EQ (encoder->readsStraight (&texture, c.textureGamma) != nullptr, c.straight);
        EXPECT_EQ (encoder->finishesOnProcessor (&texture, c.textureGamma) != nullptr, c.finished);

        // encode alone always renders the pass.
        ASSERT_FALSE (encoder->encode (&texture, c.textureGamma).empty());
        const auto passed = encoder->download();
        ASSERT_EQ (passed.size(), 1u);
        const auto passBytes = pixelEncoderStraightReadBytes (*passed.front());

        const auto read = encoder->encodeAndDownload (&texture, c.textureGamma);
        ASSERT_EQ (read.size(), 1u);
        // Either shortcut reads the texture's own pixel buffer, so that pointer is the source;
        // after a pass it must be another buffer.
        EXPECT_EQ (encoder->getDownloadSources().front() == texture.getPixelBuffer(), c.straight || c.finished);
        EXPECT_TRUE (pixelEncoderStraightReadBytes (*read.front()) == passBytes) << "the same bytes either way";

        if (c.finished)
        {
            // A read-back asked again finishes the texture's bytes again.
            const auto again = encoder->download();
            ASSERT_EQ (again.size(), 1u);
            EXPECT_TRUE (pixelEncoderStraightReadBytes (*again.front()) == passBytes);
        }

        // The bytes themselves: components in the format's order, lines top first.
        if (c.straight)
        {
            const bool blueFirst = c.colorSpace == PixelColorSpace::bgra;
            // At (0, 0) the texel is 20, 230, 0, 255, so bgra must hold the bytes 0, 230, 20, 255.
            // The int8 row is held to the same bit patterns, read here as unsigned bytes.
            const auto readBytes = pixelEncoderStraightReadBytes (*read.front());

            for (int y = 0; y < 32; y += 5)
                for (int x = 0; x < 64; x += 7)
                {
                    const auto texel = pixelEncoderStraightReadImage (x, y);
                    // Four bytes a pixel and 64 pixels a line, which holds because the straight
                    // rows all have the texture's size. Pixel (7, 5) starts at byte 5 × 256 + 28 =
                    // 1308.
                    const auto* pixel = readBytes.data() + (size_t) y * 64 * 4 + (size_t) x * 4;
                    EXPECT_EQ (pixel[blueFirst ? 2 : 0], texel.r) << x << ", " << y;
                    EXPECT_EQ (pixel[1], texel.g) << x << ", " << y;
                    EXPECT_EQ (pixel[blueFirst ? 0 : 2], texel.b) << x << ", " << y;
                    EXPECT_EQ (pixel[3], texel.a) << x << ", " << y;
                }

            // A read-back asked again reads the same way.
            const auto again = encoder->download();
            ASSERT_EQ (again.size(), 1u);
            EXPECT_TRUE (pixelEncoderStraightReadBytes (*again.front()) == passBytes);
        }
    }
}

TEST_F (PalvoSDKPixelEncoderStraightReadGpuTest, APixelBufferGivenAsItIsIsReadStraightAndAfterwardsEncodeRendersAgain)
{
    auto& texture = makeTexture (64, 32, pixelEncoderStraightReadImage);
    // The texture's own buffer, passed below without the texture around it, so no sampler or gamma
    // setting of a texture comes with it.
    auto& pixels = *texture.getPixelBuffer();
    const PixelFormat bgra (PixelColorSpace::bgra, 0, PixelSubSampling::none, zek::BufferComponentType::uint8);
    auto encoder = makeEncoder (bgra, 64, 32);

    const auto read = encoder->encodeAndDownload (&pixels, 2.2);
    ASSERT_EQ (read.size(), 1u);
    EXPECT_EQ (encoder->getDownloadSources().front(), &pixels);
    const auto readBytes = pixelEncoderStraightReadBytes (*read.front());

    // The pass's own target again after an encode, and the same bytes from it.
    const auto sources = encoder->encode (&pixels, 2.2);
    ASSERT_EQ (sources.size(), 1u);
    EXPECT_NE (sources.front(), &pixels);
    const auto passed = encoder->download();
    ASSERT_EQ (passed.size(), 1u);
    EXPECT_TRUE (pixelEncoderStraightReadBytes (*passed.front()) == readBytes);
}


TEST_F (PalvoSDKPixelEncoderStraightReadGpuTest, TheProcessorsPremultipliedAndReversedLinesAreThePassesBytesForEveryAlpha)
{
    constexpr int m = PixelFormat::premultipliedAlpha, v = PixelFormat::bottomUp;

    // Every alpha along the lines, against colours that step through the byte range down the image;
    // widths that are no multiple of eight pixels leave single pixels at the lines' ends, and lines
    // that start off the target's 32-byte boundaries.
    const auto everyAlpha = [] (int x, int y) -> test::PixelEncoderGpuTexel
    {
        // Alpha equals x modulo 256, so a line of 256 pixels holds each alpha once. The other
        // factors shift the colours from line to line, which pairs an alpha with different
        // colours.
        return { (x * 7 + y * 29) % 256, (x * 11 + 200 + y * 13) % 256, (x * 3 + y * 101) % 256, x % 256 };
    };

    struct Case
    {
        const char* name;
        juce::int64 colorSpace;
        int flags;
        int width, height;
    };

    // With eight pixels to a vector, 253 leaves 5 over, 259 leaves 3, and 5 never fills one.
    // Packed lines of 253 pixels take 1012 bytes, or 31 × 32 + 20, so the second line starts 20
    // bytes past a boundary.
    const Case cases[] = {
        { "bgra M V", PixelColorSpace::bgra, m | v, 256, 24 },
        { "bgra M", PixelColorSpace::bgra, m, 256, 24 },
        { "rgba M", PixelColorSpace::rgba, m, 256, 24 },
        { "rgba M V, odd width", PixelColorSpace::rgba, m | v, 253, 7 },
        { "bgra V, odd width", PixelColorSpace::bgra, v, 259, 5 },
        { "bgra M V, narrower than a vector", PixelColorSpace::bgra, m | v, 5, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& texture = makeTexture (c.width, c.height, everyAlpha);
        const PixelFormat format (c.colorSpace, c.flags, PixelSubSampling::none, zek::BufferComponentType::uint8);
        auto encoder = makeEncoder (format, c.width, c.height);
        // Fatal, because without the processor's route both reads would come from the pass and
        // comparing them would prove nothing.
        ASSERT_NE (encoder->finishesOnProcessor (&texture, 2.2), nullptr);

        ASSERT_FALSE (encoder->encode (&texture, 2.2).empty());
        const auto passed = encoder->download();
        ASSERT_EQ (passed.size(), 1u);
        const auto passBytes = pixelEncoderStraightReadBytes (*passed.front());

        const auto finished = encoder->encodeAndDownload (&texture, 2.2);
        ASSERT_EQ (finished.size(), 1u);
        const auto finishedBytes = pixelEncoderStraightReadBytes (*finished.front());
        // Equal sizes let the loop below index both vectors with one counter.
        ASSERT_EQ (finishedBytes.size(), passBytes.size());

        // The first differing byte, if any, with its pixel.
        const auto stride = (size_t) finished.front()->getLineStride();

        for (size_t i = 0; i < passBytes.size(); ++i)
            if (finishedBytes[i] != passBytes[i])
            {
                // The stride counts bytes. In lines of 1024 bytes, byte 1030 is reported as byte 2
                // of pixel (1, 1): 1030 % 4 = 2, 6 / 4 = 1 and 1030 / 1024 = 1.
                ADD_FAILURE() << "byte " << i % 4 << " of pixel (" << (i % stride) / 4 << ", " << i / stride << "): "
                              << (int) finishedBytes[i] << " finished, " << (int) passBytes[i] << " from the pass";
                // One report per case is enough; a wrong formula could otherwise add thousands.
                break;
            }

        // And the bytes themselves at a few pixels, from the texel: lines bottom first with V, colour
        // times alpha / 255 rounded with M.
        const bool blueFirst = c.colorSpace == PixelColorSpace::bgra;
        const bool premultiplied = (c.flags & m) != 0;

        // The first pixel has alpha 0, so with M its colour must vanish. The second is the last of
        // its line, where the odd widths leave single pixels, and the third lies on the last line.
        for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { c.width - 1, 0 }, std::pair { c.width / 2, c.height - 1 } })
        {
            const auto texel = everyAlpha (x, y);
            const int line = (c.flags & v) != 0 ? c.height - 1 - y : y;
            const auto* pixel = finishedBytes.data() + (size_t) line * stride + (size_t) x * 4;
            // Rounds component × alpha / 255 to the nearest integer without floats, by doubling
            // and adding half of 510. Red 27 at alpha 128 is 13.55, and (27 × 128 × 2 + 255) / 510
            // gives 14 where plain integer division would give 13.
            const auto scaled = [&] (int component) { return premultiplied ? (component * texel.a * 2 + 255) / 510 : component; };
            EXPECT_EQ (pixel[blueFirst ? 2 : 0], scaled (texel.r)) << x << ", " << y;
            EXPECT_EQ (pixel[1], scaled (texel.g)) << x << ", " << y;
            EXPECT_EQ (pixel[blueFirst ? 0 : 2], scaled (texel.b)) << x << ", " << y;
            // Alpha is stored as it is, even when the colours are premultiplied.
            EXPECT_EQ (pixel[3], texel.a) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace palvo
