#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelEncoderGpuFixture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

/** The 64 × 32 test image of the encoder's round trips: smooth ramps, no block of 4 × 4 pixels far
    apart, alpha falling down the image. */
test::PixelEncoderGpuTexel pixelEncoderS3tcImage (int x, int y)
{
    return { 20 + x * 3, 230 - y * 6, (x * 2 + y * 3) % 256, 255 - y * 4 };
}

/** What an rgb format stores of a texel: its colour composited on opaque black. */
glm::ivec3 pixelEncoderS3tcOpaque (test::PixelEncoderGpuTexel texel)
{
    return glm::ivec3 (glm::vec3 (texel) * (texel.a / 255.0f) + 0.5f);
}

/** One colour of a DXT1 block decoded: red, green and blue 0 to 255, and whether it is the
    transparent black of the three-colour mode. */
struct PixelEncoderS3tcColor
{
    glm::ivec3 rgb;
    bool transparent = false;
};

/** An RGB565 endpoint widened to 8 bits the way S3TC decoders do (high bits repeated below). */
glm::ivec3 pixelEncoderS3tcExpand565 (int packed)
{
    const int r = (packed >> 11) & 31, g = (packed >> 5) & 63, b = packed & 31;
    return { (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2) };
}

/** The 16 colours of one 8-byte DXT1 block (two little-endian RGB565 endpoints, then 2-bit indices
    of the pixels, row by row, lowest bits first). c0 > c1 selects the four-colour mode (two thirds
    between the endpoints), otherwise the three-colour mode (their mean, and transparent black). */
std::array<PixelEncoderS3tcColor, 16> pixelEncoderS3tcDecodeBlock (const juce::uint8* block)
{
    const int c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    const auto e0 = pixelEncoderS3tcExpand565 (c0), e1 = pixelEncoderS3tcExpand565 (c1);
    std::array<PixelEncoderS3tcColor, 4> palette;
    palette[0].rgb = e0;
    palette[1].rgb = e1;

    if (c0 > c1)
    {
        palette[2].rgb = (2 * e0 + e1) / 3;
        palette[3].rgb = (e0 + 2 * e1) / 3;
    }
    else
    {
        palette[2].rgb = (e0 + e1) / 2;
        palette[3] = { glm::ivec3 (0), true };
    }

    const auto indices = (juce::uint32) block[4] | ((juce::uint32) block[5] << 8) | ((juce::uint32) block[6] << 16)
                         | ((juce::uint32) block[7] << 24);
    std::array<PixelEncoderS3tcColor, 16> pixels;

    for (int i = 0; i < 16; ++i)
        pixels[(size_t) i] = palette[(indices >> (2 * i)) & 3];

    return pixels;
}

class PalvoSDKPixelEncoderS3tcGpuTest : public test::PixelEncoderGpuTest {};

TEST (PalvoSDKPixelEncoderS3tcDecoder, ReadsBothBlockModes)
{
    // Four-colour mode: white (0xFFFF) to black, indices 0, 1, 2, 3 on the first row.
    const juce::uint8 fourColours[] = { 0xff, 0xff, 0x00, 0x00, 0xe4, 0x00, 0x00, 0x00 };
    const auto four = pixelEncoderS3tcDecodeBlock (fourColours);
    EXPECT_EQ (four[0].rgb, glm::ivec3 (255));
    EXPECT_EQ (four[1].rgb, glm::ivec3 (0));
    EXPECT_EQ (four[2].rgb, glm::ivec3 (170));
    EXPECT_EQ (four[3].rgb, glm::ivec3 (85));
    EXPECT_FALSE (four[3].transparent);

    // Three-colour mode: pure red (0xF800) first, white second, so c0 <= c1.
    const juce::uint8 threeColours[] = { 0x00, 0xf8, 0xff, 0xff, 0xe4, 0x00, 0x00, 0x00 };
    const auto three = pixelEncoderS3tcDecodeBlock (threeColours);
    EXPECT_EQ (three[0].rgb, glm::ivec3 (255, 0, 0));
    EXPECT_EQ (three[2].rgb, glm::ivec3 (255, 127, 127));
    EXPECT_TRUE (three[3].transparent);
    EXPECT_EQ (three[3].rgb, glm::ivec3 (0));
}

TEST_F (PalvoSDKPixelEncoderS3tcGpuTest, Dxt1BlocksReadBackWithinTheBoundOfTheFormat)
{
    auto& texture = makeTexture (64, 32, pixelEncoderS3tcImage);
    const PixelFormat format (PixelColorSpace::rgb, 0, 0, zek::BufferComponentType::uint8, graphics::PixelCompression::s3tcDxt1);
    auto encoder = makeEncoder (format, 64, 32);
    const auto buffers = encoder->encodeAndDownload (&texture, 2.2);
    ASSERT_EQ (buffers.size(), 1u);
    auto& blocks = *buffers.front();
    ASSERT_TRUE (blocks.getPixelFormat().isCompressed());
    ASSERT_EQ (encoder->getDownloadSources().front(), encoder->getCompressedBuffer()) << "read from the compressed texture";

    const auto* bytes = blocks.lockForReading();
    ASSERT_NE (bytes, nullptr);
    double sumOfErrors = 0.0;
    int worstError = 0;

    // 16 × 8 blocks of 8 bytes, the top line's blocks first as in the uncompressed formats.
    for (int blockY = 0; blockY < 8; ++blockY)
        for (int blockX = 0; blockX < 16; ++blockX)
        {
            const auto decoded = pixelEncoderS3tcDecodeBlock (bytes + (size_t) (blockY * 16 + blockX) * 8);
            glm::ivec3 low (255), high (0);

            for (int i = 0; i < 16; ++i)
            {
                const auto source = pixelEncoderS3tcOpaque (pixelEncoderS3tcImage (blockX * 4 + i % 4, blockY * 4 + i / 4));
                low = glm::min (low, source);
                high = glm::max (high, source);
            }

            // DXT1 gives each pixel one of up to four points on the segment between the block's two
            // RGB565 endpoints: a sound encoder puts them about the block's colours, so a decoded
            // channel stays within the block's span of that channel, widened by one step of its
            // endpoint precision (8 for the 5-bit red and blue, 4 for the 6-bit green) and by 2 for
            // the 8-bit pass the frame is encoded through. An opaque format has no transparent texel.
            const glm::ivec3 step (8, 4, 8);

            for (int i = 0; i < 16; ++i)
            {
                const int x = blockX * 4 + i % 4, y = blockY * 4 + i / 4;
                const auto source = pixelEncoderS3tcOpaque (pixelEncoderS3tcImage (x, y));
                const auto& pixel = decoded[(size_t) i];
                EXPECT_FALSE (pixel.transparent) << x << ", " << y;

                for (int c = 0; c < 3; ++c)
                {
                    const int error = std::abs (pixel.rgb[c] - source[c]);
                    EXPECT_LE (error, high[c] - low[c] + step[c] + 2) << "channel " << c << " at " << x << ", " << y;
                    sumOfErrors += error;
                    worstError = std::max (worstError, error);
                }
            }
        }

    blocks.unlockReading (bytes);

    // Smooth blocks compress well: on average within a few steps, not merely within the span.
    EXPECT_LT (sumOfErrors / (64.0 * 32.0 * 3.0), 4.0) << "worst " << worstError;
}

} // namespace
} // namespace palvo
