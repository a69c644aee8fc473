/*
 * Renders small images of known pixels through a pixel encoder into various formats and compares
 * the downloaded bytes with values worked out on the CPU. The same function that fills the texture
 * supplies the expected pixel, which is composited or weighted by its alpha where the format calls
 * for it, taken through the inverse of the format's colour matrix for YUV, and scaled to a byte.
 * The source textures belong to the fixture and last until the test ends, while the encoders are
 * locals of the tests and so are gone before TearDown releases the resources and the context.
 * Source gamma is 2.2 throughout, equal to the encoders' default, so the gamma step shows just
 * where an encoder is made with 1.0.
 */
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelEncoderGpuFixture.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;
using graphics::PixelSubSampling;

// With its defaults the format is packed, top line first, straight alpha, 8-bit and without chroma
// subsampling, so a case names just what differs.
PixelFormat pixelEncoderPassFormat (juce::int64 colorSpace, int flags = 0, juce::int64 subSampling = PixelSubSampling::none,
                                   juce::int64 componentType = zek::BufferComponentType::uint8, juce::int64 compression = 0)
{
    return PixelFormat (colorSpace, flags, subSampling, componentType, compression);
}

/** The 64 × 32 test image: smooth ramps in red and green, blue across, alpha down, no two pixels of
    a 2 × 2 block far apart. */
test::PixelEncoderGpuTexel pixelEncoderPassImage (int x, int y)
{
    // Over 64 × 32 red runs 20 to 209, green 230 down to 44, blue 0 to 219 and alpha 255 down to
    // 131, so nothing wraps or is clamped on upload. A larger image would break this: red passes
    // 255 at x = 79 and green falls below 0 at y = 39.
    return { 20 + x * 3, 230 - y * 6, (x * 2 + y * 3) % 256, 255 - y * 4 };
}

/** The stored components of a straight-alpha 8-bit rgb by a format's colour space (RGB to stored). */
glm::vec4 pixelEncoderPassStored (const PixelFormat& format, test::PixelEncoderGpuTexel texel)
{
    // The format's matrix decodes, so its inverse encodes; the fourth component of 1 lets the
    // matrix's offsets take part. For YUV the result holds luma, Cb and Cr in x, y and z, not yet
    // clamped.
    return glm::inverse (format.getColorSpaceMatrix()) * glm::vec4 (glm::vec3 (texel) / 255.0f, 1.0f);
}

// Rounds to nearest and clamps, as a store into an 8-bit target does: 0.25 gives 63.75 and so 64,
// 1.2 gives 255.
int pixelEncoderPassByte (float value)
{
    return juce::jlimit (0, 255, juce::roundToInt (value * 255.0f));
}

class PalvoSDKPixelEncoderPassGpuTest : public test::PixelEncoderGpuTest {};

TEST_F (PalvoSDKPixelEncoderPassGpuTest, PackedRgbaAndBgraRoundTripInTheirLineOrderAndAlphaMode)
{
    auto& texture = makeTexture (64, 32, pixelEncoderPassImage);
    constexpr int m = PixelFormat::premultipliedAlpha, v = PixelFormat::bottomUp;

    // red and blue are byte offsets within a stored pixel; green stays at 1 and alpha at 3 in both
    // orders.
    struct Case { const char* name; PixelFormat format; int red, blue; bool premultiplied, bottomUp; };
    const Case cases[] = {
        { "rgba", pixelEncoderPassFormat (PixelColorSpace::rgba), 0, 2, false, false },
        { "bgra M V", pixelEncoderPassFormat (PixelColorSpace::bgra, m | v), 2, 0, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto encoder = makeEncoder (c.format, 64, 32);
        const auto buffers = encoder->encodeAndDownload (&texture, 2.2);
        ASSERT_EQ (buffers.size(), 1u);
        auto& buffer = *buffers.front();
        ASSERT_EQ (buffer.getWidth(), 64);
        ASSERT_EQ (buffer.getHeight(), 32);

        for (int y = 0; y < 32; y += 5)
            for (int x = 0; x < 64; x += 7)
            {
                const auto texel = pixelEncoderPassImage (x, y);
                const int line = c.bottomUp ? 31 - y : y;
                // Premultiplying scales colour but not alpha: at (0, 30) alpha is 135, so red 20
                // is stored as about 10.6.
                const float weight = c.premultiplied ? texel.a / 255.0f : 1.0f;
                EXPECT_NEAR (byteAt (buffer, x, line, c.red), texel.r * weight, 2.0) << x << ", " << y;
                EXPECT_NEAR (byteAt (buffer, x, line, 1), texel.g * weight, 2.0) << x << ", " << y;
                EXPECT_NEAR (byteAt (buffer, x, line, c.blue), texel.b * weight, 2.0) << x << ", " << y;
                EXPECT_NEAR (byteAt (buffer, x, line, 3), texel.a, 2.0) << x << ", " << y;
            }
    }
}

TEST_F (PalvoSDKPixelEncoderPassGpuTest, AFormatWithoutAlphaIsCompositedOnBlackAndGammaIsConverted)
{
    auto& halfRed = makeTexture (4, 4, [] (int, int) { return test::PixelEncoderGpuTexel (255, 128, 0, 128); });
    // An encoder gamma of 1.0 against the source's 2.2 makes the conversion take place.
    auto encoder = makeEncoder (pixelEncoderPassFormat (PixelColorSpace::rgbx), 4, 4, 1.0);
    const auto buffers = encoder->encodeAndDownload (&halfRed, 2.2);
    ASSERT_EQ (buffers.size(), 1u);

    // Premultiplied on black first (255 and 128 times 128/255), then from gamma 2.2 to 1.0.
    const auto expected = [] (double straight) { return 255.0 * std::pow (straight / 255.0 * 128.0 / 255.0, 2.2); };
    // Red comes to about 56 and green to about 12. Converting gamma before compositing would give
    // about 128 and 28, far outside the tolerance, so the order of the two steps is checked too.
    EXPECT_NEAR (byteAt (*buffers.front(), 1, 1, 0), expected (255.0), 2.0);
    EXPECT_NEAR (byteAt (*buffers.front(), 1, 1, 1), expected (128.0), 2.0);
    EXPECT_EQ (byteAt (*buffers.front(), 1, 1, 2), 0);
}

TEST_F (PalvoSDKPixelEncoderPassGpuTest, PlanarFormatsSubsampleTheirChromaOnTheCard)
{
    auto& texture = makeTexture (64, 32, pixelEncoderPassImage);
    constexpr int planar = PixelFormat::planar;

    // Chroma width is halved in all three cases; the divisor tells whether its height is halved as
    // well.
    struct Case { const char* name; PixelFormat format; int chromaHeightDivisor; };
    const Case cases[] = {
        { "4:2:0 ITU 709", pixelEncoderPassFormat (PixelColorSpace::yuvItu709, planar, PixelSubSampling::yuv420), 2 },
        { "4:2:2 ITU 601", pixelEncoderPassFormat (PixelColorSpace::yuvItu601, planar, PixelSubSampling::yuyv422), 1 },
        { "4:2:2 ITU 2020", pixelEncoderPassFormat (PixelColorSpace::yuvItu2020, planar, PixelSubSampling::uyvy422), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto encoder = makeEncoder (c.format, 64, 32);
        const auto buffers = encoder->encodeAndDownload (&texture, 2.2);
        ASSERT_EQ (buffers.size(), 3u);
        EXPECT_EQ (buffers[0]->getWidth(), 64);
        EXPECT_EQ (buffers[1]->getWidth(), 32);
        EXPECT_EQ (buffers[2]->getHeight(), 32 / c.chromaHeightDivisor);

        for (int y = 0; y < 32; y += 6)
            for (int x = 0; x < 64; x += 6)
            {
                // Composited on black first: these colour spaces have no alpha.
                auto texel = pixelEncoderPassImage (x, y);
                const auto opaque = [] (test::PixelEncoderGpuTexel t)
                {
                    // The conversion to integers truncates, so adding 0.5 rounds to nearest: red
                    // 20 at alpha 135 is 10.6, then 11.1, then 11.
                    return test::PixelEncoderGpuTexel (glm::vec3 (t) * (t.a / 255.0f) + 0.5f, 255);
                };
                EXPECT_NEAR (byteAt (*buffers[0], x, y, 0), pixelEncoderPassByte (pixelEncoderPassStored (c.format, opaque (texel)).x), 2)
                    << "luma at " << x << ", " << y;

                // A chroma sample is the mean of the block of full-size samples it covers.
                const int cx = x / 2, cy = y / c.chromaHeightDivisor;
                // The mean is taken over unrounded stored values, and rounded once at the end. For
                // x = 6, y = 6, 4:2:0 averages columns 6 and 7 of rows 6 and 7 (count 4), while
                // 4:2:2 averages the same columns of row 6 alone (count 2).
                glm::vec4 sum (0.0f);
                int count = 0;

                for (int by = cy * c.chromaHeightDivisor; by < (cy + 1) * c.chromaHeightDivisor; ++by)
                    for (int bx = cx * 2; bx < cx * 2 + 2; ++bx, ++count)
                        sum += pixelEncoderPassStored (c.format, opaque (pixelEncoderPassImage (bx, by)));

                EXPECT_NEAR (byteAt (*buffers[1], cx, cy, 0), pixelEncoderPassByte (sum.y / (float) count), 2) << "Cb at " << cx << ", " << cy;
                EXPECT_NEAR (byteAt (*buffers[2], cx, cy, 0), pixelEncoderPassByte (sum.z / (float) count), 2) << "Cr at " << cx << ", " << cy;
            }
    }
}

TEST_F (PalvoSDKPixelEncoderPassGpuTest, FourPlanesSubsampledGiveThreeBuffersAndScaledAlphaWhenNotSubsampled)
{
    auto& texture = makeTexture (64, 32, pixelEncoderPassImage);
    constexpr int planar = PixelFormat::planar;

    // Subsampled, the format with alpha yields luma and two chroma buffers, and no alpha buffer.
    auto subsampled = makeEncoder (pixelEncoderPassFormat (PixelColorSpace::yuvAItu601Scale64, planar, PixelSubSampling::yuv420), 64, 32);
    EXPECT_EQ (subsampled->encodeAndDownload (&texture, 2.2).size(), 3u);

    auto full = makeEncoder (pixelEncoderPassFormat (PixelColorSpace::yuvAItu601Scale64, planar), 64, 32);
    const auto buffers = full->encodeAndDownload (&texture, 2.2);
    // The fourth buffer is alpha. Its expected values are tiny, about 4 at y = 0 and 2.2 at y =
    // 28, hence a tolerance of 1 rather than 2.
    ASSERT_EQ (buffers.size(), 4u);

    // Alpha stored at 1/64 of its value, times 255/256.
    for (int y = 0; y < 32; y += 7)
        EXPECT_NEAR (byteAt (*buffers[3], 5, y, 0), pixelEncoderPassImage (5, y).a / 64.0 * 255.0 / 256.0, 1.0) << y;
}

TEST_F (PalvoSDKPixelEncoderPassGpuTest, PackedUyvyAlternatesCbAndCrBesideLuma)
{
    auto& texture = makeTexture (64, 32, pixelEncoderPassImage);
    const auto format = pixelEncoderPassFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422);
    auto encoder = makeEncoder (format, 64, 32);
    const auto buffers = encoder->encodeAndDownload (&texture, 2.2);
    ASSERT_EQ (buffers.size(), 1u);
    // Two bytes per pixel: chroma at byte 0, luma at byte 1.
    ASSERT_EQ (buffers.front()->getPixelFormat().getBytesPerPixel(), 2u);

    for (int x = 0; x < 8; ++x)
    {
        auto texel = pixelEncoderPassImage (x, 3);
        texel = test::PixelEncoderGpuTexel (glm::vec3 (texel) * (texel.a / 255.0f) + 0.5f, 255);
        const auto stored = pixelEncoderPassStored (format, texel);
        // Chroma is expected from the pixel's own colour, not from the mean of its pair: column 4
        // holds its own Cb and column 5 its own Cr.
        EXPECT_NEAR (byteAt (*buffers.front(), x, 3, 0), pixelEncoderPassByte (x % 2 == 0 ? stored.y : stored.z), 2) << "chroma of " << x;
        EXPECT_NEAR (byteAt (*buffers.front(), x, 3, 1), pixelEncoderPassByte (stored.x), 2) << "luma of " << x;
    }
}

TEST_F (PalvoSDKPixelEncoderPassGpuTest, SwapBytesSwapsEachComponentAndThePackStateIsRestored)
{
    // Half floats: green's two bytes differ (0.25 is 0x3400 and a little).
    auto& texture = makeTexture (4, 4, [] (int, int) { return test::PixelEncoderGpuTexel (255, 64, 0, 255); });
    auto plain = makeEncoder (pixelEncoderPassFormat (PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::float16), 4, 4);
    auto swapped = makeEncoder (pixelEncoderPassFormat (PixelColorSpace::rgba, PixelFormat::flagS, 0, zek::BufferComponentType::float16), 4, 4);

    const auto plainBuffers = plain->encodeAndDownload (&texture, 2.2);
    EXPECT_FALSE (context->getSwapBytes (true));
    const auto swappedBuffers = swapped->encodeAndDownload (&texture, 2.2);
    EXPECT_FALSE (context->getSwapBytes (true)) << "restored after the download";
    ASSERT_EQ (plainBuffers.size(), 1u);
    ASSERT_EQ (swappedBuffers.size(), 1u);

    // Four components of two bytes put green at bytes 2 and 3. The bytes must differ, or a swap
    // could not be seen.
    const auto low = byteAt (*plainBuffers.front(), 1, 1, 2), high = byteAt (*plainBuffers.front(), 1, 1, 3);
    EXPECT_NE (low, high);
    EXPECT_EQ (byteAt (*swappedBuffers.front(), 1, 1, 2), high);
    EXPECT_EQ (byteAt (*swappedBuffers.front(), 1, 1, 3), low);

    context->setSwapBytes (true, true);
    // Called for its effect on the context alone: this format needs no swapping, yet the swap
    // state set beforehand must still be on afterwards.
    plain->download();
    EXPECT_TRUE (context->getSwapBytes (true)) << "a set state is restored too";
    context->setSwapBytes (true, false);
}

} // namespace
} // namespace palvo
