/*
 * Checks what a PixelEncoder prepares when it is constructed, before any frame reaches it. A test
 * builds a PixelFormat with a helper, hands it to the fixture's make, and then queries the encoder
 * for its shader, plane buffers, chroma renderer and compressed texture. Tables of cases drive
 * three of the four tests, one encoder per row, so a failure is traced back by the row's name. The
 * last test calls the encoding methods too, but with formats, sizes or sources for which they must
 * return empty lists.
 */
#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"
#include "PalvoSDK/Graphics/PixelEncoder/PixelEncoder.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/SdkGraphicsFixture.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/RenderTargetType.h"

#include <glm/gtc/matrix_access.hpp>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;
using graphics::PixelSubSampling;

// The component type is fixed at uint8, so the cases differ in colour space, flags, subsampling
// and compression alone. A case that leaves out the trailing arguments gets a packed, top-first,
// uncompressed format without subsampling.
PixelFormat pixelEncoderSetupFormat (juce::int64 colorSpace, int flags = 0, juce::int64 subSampling = PixelSubSampling::none,
                                     juce::int64 compression = 0)
{
    return PixelFormat (colorSpace, flags, subSampling, zek::BufferComponentType::uint8, compression);
}

/** The sizes of an encoder's plane buffers, "w x h" each, joined by spaces. */
juce::String pixelEncoderSetupPlaneSizes (const PixelEncoder& encoder)
{
    juce::StringArray sizes;

    // Four is the most planes a case here expects (colour, two chroma, alpha). A plane the format
    // lacks comes back null and adds nothing to the string, so a single-plane format gives just
    // "1920x1080".
    for (int plane = 0; plane < 4; ++plane)
        if (auto* buffer = encoder.getPlaneBuffer (plane))
            sizes.add (juce::String (buffer->getWidth()) + "x" + juce::String (buffer->getHeight()));

    return sizes.joinIntoString (" ");
}

/** The SDK's object model (with the PixelEncoder library) and a graphics context on EGL surfaceless,
    on which encoders make their buffers; nothing is drawn. */
class PalvoSDKPixelEncoderSetupTest : public test::SdkGraphicsTest
{
protected:
    // The caller owns the encoder, which must not outlive the fixture's context it is built on.
    // The default gamma and the absence of mipmaps suit the tests that don't look at these
    // settings.
    std::unique_ptr<PixelEncoder> make (const PixelFormat& format, int width, int height, double gamma = 2.2,
                                        FrameDownloader::Mipmaps mipmaps = FrameDownloader::Mipmaps::no)
    {
        return std::make_unique<PixelEncoder> (nullptr, *context, format, width, height, gamma, mipmaps);
    }
};

TEST_F (PalvoSDKPixelEncoderSetupTest, EachFormatGetsItsShaderPlanesAndChromaPass)
{
    constexpr int planar = PixelFormat::planar;

    struct Case
    {
        const char* name;
        PixelFormat format;
        const char* shader;         // "" for none
        const char* planes;
        int chromaWidth, chromaHeight;     // 0 without a chroma pass
    };

    // Planar 4:2:0 halves both sides of the chroma planes, 1920 / 2 = 960 by 1080 / 2 = 540, while
    // either 4:2:2 order halves the width alone, giving 960 by 1080. With yuvA the fourth plane
    // has the reduced size as well. Only subsampled planar rows expect a chroma pass: packed uyvy
    // is subsampled too, but stays in one full-size buffer. Planar grey has a single component,
    // hence one plane and the shader of the packed formats.
    const Case cases[] = {
        { "planar 4:2:0", pixelEncoderSetupFormat (PixelColorSpace::yuvItu709, planar, PixelSubSampling::yuv420),
          "TextureToPlanar3dFragmentShader", "1920x1080 960x540 960x540", 960, 540 },
        { "planar yuyv 4:2:2", pixelEncoderSetupFormat (PixelColorSpace::yuvItu601, planar, PixelSubSampling::yuyv422),
          "TextureToPlanar3dFragmentShader", "1920x1080 960x1080 960x1080", 960, 1080 },
        { "planar uyvy 4:2:2", pixelEncoderSetupFormat (PixelColorSpace::yuvItu2020, planar, PixelSubSampling::uyvy422),
          "TextureToPlanar3dFragmentShader", "1920x1080 960x1080 960x1080", 960, 1080 },
        { "planar 4:4:4", pixelEncoderSetupFormat (PixelColorSpace::rgb, planar),
          "TextureToPlanar3dFragmentShader", "1920x1080 1920x1080 1920x1080", 0, 0 },
        { "planar yuvA 4:2:0", pixelEncoderSetupFormat (PixelColorSpace::yuvAItu601Scale64, planar, PixelSubSampling::yuv420),
          "TextureToPlanar4dFragmentShader", "1920x1080 960x540 960x540 960x540", 960, 540 },
        { "planar grey and alpha", pixelEncoderSetupFormat (PixelColorSpace::grayScaleAndAlpha, planar),
          "", "1920x1080 1920x1080", 0, 0 },
        { "packed bgra", pixelEncoderSetupFormat (PixelColorSpace::bgra), "TextureToMuxedFragmentShader", "1920x1080", 0, 0 },
        { "packed uyvy", pixelEncoderSetupFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422),
          "TextureToMuxedUYVY422FragmentShader", "1920x1080", 0, 0 },
        { "packed yCoCg", pixelEncoderSetupFormat (PixelColorSpace::yCoCg), "TextureToMuxedYCoCgFragmentShader", "1920x1080", 0, 0 },
        { "planar grey", pixelEncoderSetupFormat (PixelColorSpace::grayScale, planar), "TextureToMuxedFragmentShader", "1920x1080", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto encoder = make (c.format, 1920, 1080);
        auto* shader = encoder->getEncoderShader();
        // A null shader is turned into an empty name, so the row that expects none can be compared
        // without dereferencing the pointer.
        EXPECT_EQ (shader != nullptr ? shader->getClassName() : juce::String(), c.shader);
        EXPECT_EQ (pixelEncoderSetupPlaneSizes (*encoder), c.planes);
        EXPECT_EQ (encoder->getWidth(), 1920);
        EXPECT_EQ (encoder->getHeight(), 1080);

        // The width alone decides, since each row sets both chroma sizes or leaves both at 0.
        const bool chroma = c.chromaWidth > 0;
        EXPECT_EQ (encoder->getChromaRenderer().getFrameBuffer() != nullptr, chroma) << "made at once when there is one";

        if (chroma)
        {
            EXPECT_EQ (encoder->getChromaRenderer().getWidth(), c.chromaWidth);
            EXPECT_EQ (encoder->getChromaRenderer().getHeight(), c.chromaHeight);
        }

        // The planes are grey planes of the component type, their lines tightly packed.
        if (c.format.hasFlag (PixelFormat::planar) && c.format.getNumComponents() > 1)
        {
            // Plane 1 is dereferenced without a check, which the condition above allows: planar
            // grey, with one component, has no second plane and is kept out.
            auto& plane = *encoder->getPlaneBuffer (1);
            EXPECT_EQ (plane.getPixelFormat().colorSpace.getValue(), PixelColorSpace::grayScale);
            EXPECT_FALSE (plane.getPixelFormat().hasFlag (PixelFormat::planar));
            // Stride and width can be equal because a grey uint8 pixel takes one byte: a 960 pixel
            // wide chroma plane has lines of 960 bytes.
            EXPECT_EQ (plane.getLineStride(), plane.getWidth());
        }
    }
}

TEST_F (PalvoSDKPixelEncoderSetupTest, TheShaderTakesItsSettingsFromTheFormat)
{
    constexpr int m = PixelFormat::premultipliedAlpha, v = PixelFormat::bottomUp;

    struct Case { const char* name; PixelFormat format; bool flip, premultiply, blackBackground; double alphaFactor; };
    // The expected flip is the opposite of the bottomUp flag: rows with V expect false, the others
    // true. The black background is expected exactly where the format stores no alpha. The factor
    // 1 / 64 belongs to the one colour space whose alpha is scaled; elsewhere it is 1.
    const Case cases[] = {
        { "bgra M V", pixelEncoderSetupFormat (PixelColorSpace::bgra, m | v), false, true, false, 1.0 },
        { "rgba", pixelEncoderSetupFormat (PixelColorSpace::rgba), true, false, false, 1.0 },
        { "rgb V (no alpha)", pixelEncoderSetupFormat (PixelColorSpace::rgb, v), false, false, true, 1.0 },
        { "rgbx (no alpha)", pixelEncoderSetupFormat (PixelColorSpace::rgbx), true, false, true, 1.0 },
        { "yuvA scaled by 64", pixelEncoderSetupFormat (PixelColorSpace::yuvAItu601Scale64, PixelFormat::planar), true, false, false, 1.0 / 64.0 },
        { "yuv 709 (no alpha)", pixelEncoderSetupFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422), true, false, true, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto encoder = make (c.format, 64, 32);
        auto* shader = encoder->getEncoderShader();
        // Fatal, because the checks below dereference the shader.
        ASSERT_NE (shader, nullptr);
        EXPECT_EQ (shader->verticalFlip.getValue(), c.flip);
        EXPECT_EQ (shader->premultiplyAlpha.getValue(), c.premultiply);
        EXPECT_EQ (shader->blackOpaqueBackGround.getValue(), c.blackBackground);
        EXPECT_DOUBLE_EQ (shader->alphaScaleFactor.getValue(), c.alphaFactor);
        EXPECT_EQ (shader->outputResolution.width.getValue(), 64);
        EXPECT_EQ (shader->outputResolution.height.getValue(), 32);

        // The shader's colour space undoes the format's (RGB to the stored components), then puts
        // them in the order the format stores them: blue first for bgra.
        const auto product = shader->colorSpace.getMatrix() * c.format.getColorSpaceMatrix();
        const bool blueFirst = c.format.colorSpace.getValue() == PixelColorSpace::bgra;

        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
            {
                // Gives the column that must hold the 1 in this row. For bgra, rows 0 and 2 trade
                // places (2 - 0 = 2, 2 - 2 = 0) while green in row 1 and alpha in row 3 stay, so
                // product[2][0] and product[0][2] are 1. For the other formats the product must be
                // the identity.
                const int source = blueFirst && row != 1 && row != 3 ? 2 - row : row;
                // glm indexes the column first. The tolerance absorbs the float rounding of
                // multiplying a matrix by its inverse.
                EXPECT_NEAR (product[column][row], column == source ? 1.0f : 0.0f, 1.0e-5f) << column << ", " << row;
            }
    }
}

TEST_F (PalvoSDKPixelEncoderSetupTest, KeepsItsSettingsAndMakesTheCompressedTextureOfAnS3tcFormat)
{
    auto format = pixelEncoderSetupFormat (PixelColorSpace::rgba, PixelFormat::flagS, PixelSubSampling::none,
                                           graphics::PixelCompression::s3tcDxt1);
    // Gamma 1.8 and mipmaps both differ from the defaults of make, so an encoder that ignored
    // either argument would fail the checks below.
    auto encoder = make (format, 64, 32, 1.8, FrameDownloader::Mipmaps::yes);

    EXPECT_TRUE (encoder->getPixelFormat().equals (format));
    EXPECT_EQ (encoder->getEncoderGamma(), 1.8);
    EXPECT_TRUE (encoder->isMipmapped());
    EXPECT_TRUE (encoder->getMainRenderer().getFrameBufferParameters().enableMipMapping.getValue());

    auto* compressed = encoder->getCompressedBuffer();
    ASSERT_NE (compressed, nullptr);
    EXPECT_EQ (compressed->name.getValue(), "Pixel encoder");
    EXPECT_TRUE (compressed->getPixelFormat().equals (format));
    EXPECT_EQ (compressed->getWidth(), 64u);
    // The compressed texture comes in addition to the ordinary plane buffer, and both have the
    // width of the frame.
    EXPECT_EQ (encoder->getPlaneBuffer (0)->getWidth(), 64);

    // The same colour space without compression must have no such texture. The temporary encoder
    // lives until the end of this statement, long enough for its pointer to be compared.
    EXPECT_EQ (make (pixelEncoderSetupFormat (PixelColorSpace::rgba), 64, 32)->getCompressedBuffer(), nullptr);
}

TEST_F (PalvoSDKPixelEncoderSetupTest, WhatCannotBeEncodedGivesEmptyLists)
{
    // A usable source, so that the empty lists in the loop come from the encoder's format or size
    // and not from what it is given.
    UniformTexture white (1.0, 1.0, 1.0, 1.0);

    struct Case { const char* name; PixelFormat format; int width, height; };
    // Planar grey and alpha does get its two planes, as the first test shows, but no shader to
    // fill them. The size rows cover zero on one or both sides, one pixel past the limit, and a
    // height of 1073741824 that has to be refused as well.
    const Case cases[] = {
        { "planar grey and alpha", pixelEncoderSetupFormat (PixelColorSpace::grayScaleAndAlpha, PixelFormat::planar), 8, 8 },
        { "no size", pixelEncoderSetupFormat (PixelColorSpace::rgba), 0, 0 },
        { "no width", pixelEncoderSetupFormat (PixelColorSpace::rgba), 0, 8 },
        { "past the largest side", pixelEncoderSetupFormat (PixelColorSpace::rgba), FrameDownloader::maxSide + 1, 8 },
        { "far past it", pixelEncoderSetupFormat (PixelColorSpace::rgba), 8, 1 << 30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Construction itself must succeed for these rows. The result is an encoder without a
        // shader, whose methods can still be called and report failure through empty lists, not
        // null pointers or exceptions.
        auto encoder = make (c.format, c.width, c.height);
        EXPECT_EQ (encoder->getEncoderShader(), nullptr);
        EXPECT_TRUE (encoder->encode (&white, 2.2).empty());
        EXPECT_TRUE (encoder->download().empty());
        EXPECT_TRUE (encoder->encodeAndDownload (&white, 2.2).empty());
        EXPECT_TRUE (encoder->getDownloadSources().empty());
    }

    // Neither is an object that is no texture.
    auto encoder = make (pixelEncoderSetupFormat (PixelColorSpace::rgba), 8, 8);
    zek::Object notATexture;
    EXPECT_TRUE (encoder->encodeAndDownload (&notATexture, 2.2).empty());
    EXPECT_TRUE (encoder->encodeAndDownload (nullptr, 2.2).empty());
}

} // namespace
} // namespace palvo
