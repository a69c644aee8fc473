// The encoder fragment shaders drawn full frame on Mesa's llvmpipe (EGL surfaceless) against a CPU
// reference of their colour pipeline and layouts built from the graphics layer's colour-space
// matrices, and 64 × 32 round trips: an image encoded into 8-bit (or 16-bit) targets, read back,
// uploaded again and decoded by the decoder of its layout, within 2 steps of 255 per channel.

#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"
#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelCodecGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include "Graphics/Type/PixelFormat.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

/** The decoding matrix (Y Cb Cr to RGB) of a colour space, from the graphics layer. */
glm::mat4 pixelEncoderDecodingMatrix (juce::int64 colorSpace)
{
    return PixelFormat (colorSpace).getColorSpaceMatrix();
}

/** The settings of the colour pipeline a case draws with. */
struct PixelEncoderSettings
{
    bool blackOpaqueBackGround = false;
    bool premultiplyAlpha = false;
    float alphaScaleFactor = 1.0f;
    float textureGamma = 2.2f;
    float encoderGamma = 2.2f;
    glm::mat4 colorSpace { 1.0f };
};

/** What the pipeline makes of colour, step by step as the encoders are meant to. */
glm::vec4 pixelEncoderReference (glm::vec4 colour, const PixelEncoderSettings& s)
{
    colour = glm::clamp (colour, glm::vec4 (0.0f), glm::vec4 (1.0f));

    if (s.blackOpaqueBackGround)
        colour = glm::vec4 (glm::vec3 (colour) * colour.a, 1.0f);

    if (s.textureGamma != s.encoderGamma)
        colour = glm::vec4 (glm::pow (glm::vec3 (colour), glm::vec3 (s.textureGamma / s.encoderGamma)), colour.a);

    if (s.premultiplyAlpha)
        colour = glm::vec4 (glm::vec3 (colour) * colour.a, colour.a);

    auto result = test::pixelCodecApply (s.colorSpace, colour);
    result.a = s.alphaScaleFactor == 1.0f ? colour.a : colour.a * s.alphaScaleFactor * (255.0f / 256.0f);
    return result;
}

//==============================================================================
class PalvoSDKPixelEncoderGpuTest : public test::PixelCodecGpuFixture
{
protected:
    void releaseGraphics() override
    {
        encoders.clear();
        decoders.clear();
        inputs.clear();
    }

    /** A sampled texture showing image (uploaded as float RGBA), read exactly. */
    Sampler2dTexture& input (const test::PixelCodecImage& image)
    {
        inputs.push_back (std::make_unique<Sampler2dTexture>());
        auto& texture = *inputs.back();
        texture.sampler.samplingParameters.anisotropy.setValue (1);
        texture.setPixelBuffer (&upload (image));
        return texture;
    }

    /** An encoder of that class reading source, drawn on a frame of its size, with settings. */
    EncoderFragmentShader& encoder (const char* className, Sampler2dTexture& source, const PixelEncoderSettings& s)
    {
        encoders.push_back (test::makeTestObject<EncoderFragmentShader> (className));
        jassert (encoders.back() != nullptr);
        auto& shader = *encoders.back();
        shader.inputTexture.set (&source, false);
        shader.colorSpace.setMatrix (s.colorSpace);
        shader.alphaScaleFactor.setValue (s.alphaScaleFactor);
        shader.blackOpaqueBackGround.setValue (s.blackOpaqueBackGround);
        shader.premultiplyAlpha.setValue (s.premultiplyAlpha);
        shader.textureGamma.setValue (s.textureGamma);
        shader.encoderGamma.setValue (s.encoderGamma);
        shader.outputResolution.width.setValue (source.resolution.width.getValue());
        shader.outputResolution.height.setValue (source.resolution.height.getValue());
        return shader;
    }

    /** A decoder of that class with matrix and the interpreter class (by default the one that
        ignores alpha: a chain holds no empty object member). */
    DecoderTexture& decoder (const char* className, const glm::mat4& matrix, const char* interpreter = "IgnoreAlphaInterpreter")
    {
        decoders.push_back (test::makeTestObject<DecoderTexture> (className));
        jassert (decoders.back() != nullptr);
        auto& texture = *decoders.back();
        texture.colorSpaceTransformation.setMatrix (matrix);

        setAlphaInterpreterClass (texture.alphaInterpreter, zek::findClass (interpreter));

        return texture;
    }

    std::vector<std::unique_ptr<Sampler2dTexture>> inputs;
    std::vector<std::unique_ptr<EncoderFragmentShader>> encoders;
    std::vector<std::unique_ptr<DecoderTexture>> decoders;
};

//==============================================================================
TEST_F (PalvoSDKPixelEncoderGpuTest, ThePipelineClampsCompositesConvertsPremultipliesMapsAndScalesInThatOrder)
{
    // Values outside [0, 1] in the first two pixels; a transparent one last.
    test::PixelCodecImage image (4, 1);
    image.at (0, 0) = { 1.5f, -0.5f, 0.25f, 0.5f };
    image.at (1, 0) = { 0.5f, 0.75f, 2.0f, 1.25f };
    image.at (2, 0) = { 0.8f, 0.1f, 0.6f, 0.25f };
    image.at (3, 0) = { 0.3f, 0.9f, 0.4f, 0.0f };
    auto& source = input (image);

    const glm::mat4 toYCbCr = glm::inverse (pixelEncoderDecodingMatrix (PixelColorSpace::yuvItu709));

    // A gamma 2 to 1 step squares the colour, so the order of compositing or premultiplying and
    // the gamma step shows: (c a)^2 against c^2 a.
    struct Case { const char* name; PixelEncoderSettings settings; };
    const Case cases[] = {
        { "alpha factor exactly 1 passes alpha", { false, false, 1.0f } },
        { "alpha factor 0 zeroes alpha", { false, false, 0.0f } },
        { "alpha factor 1/64 keeps a step below", { false, false, 1.0f / 64.0f } },
        { "opaque black before the gamma step", { true, false, 1.0f, 2.0f, 1.0f } },
        { "opaque black with a factor", { true, false, 0.5f, 2.0f, 1.0f } },
        { "premultiplied after the gamma step", { false, true, 1.0f, 2.0f, 1.0f } },
        { "gamma step alone", { false, false, 1.0f, 2.0f, 1.0f } },
        { "colour space last", { false, true, 1.0f, 2.2f, 2.2f, toYCbCr } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto planes = render (encoder ("TextureToMuxedFragmentShader", source, c.settings), 4, 1);
        ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");
        expectImage (planes[0], 4, 1, 2.0e-5f, [&] (int x, int y) { return pixelEncoderReference (image.at (x, y), c.settings); });
    }
}

TEST_F (PalvoSDKPixelEncoderGpuTest, ThePlanarEncodersWriteOneComponentToEachTarget)
{
    const auto image = test::makePixelCodecTestImage (8, 4);
    auto& source = input (image);
    const PixelEncoderSettings settings { false, false, 0.5f, 2.2f, 2.2f, glm::inverse (pixelEncoderDecodingMatrix (PixelColorSpace::yuvItu601)) };

    for (int numPlanes : { 3, 4 })
    {
        SCOPED_TRACE (numPlanes);
        auto& shader = encoder (numPlanes == 3 ? "TextureToPlanar3dFragmentShader" : "TextureToPlanar4dFragmentShader", source, settings);
        auto planes = render (shader, 8, 4, numPlanes);
        ASSERT_EQ (planes.size(), (size_t) numPlanes) << lastErrors.joinIntoString ("\n");

        // A one-component output defines the first channel of its target only.
        for (int plane = 0; plane < numPlanes; ++plane)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_NEAR (planes[(size_t) plane].at (x, y).r, pixelEncoderReference (image.at (x, y), settings)[plane], 2.0e-5f)
                        << "plane " << plane << " pixel " << x << ", " << y;
    }
}

TEST_F (PalvoSDKPixelEncoderGpuTest, PackedUYVYHoldsEachPixelsLumaAndItsOwnChromaSampleByColumnParity)
{
    const auto image = test::makePixelCodecTestImage (16, 8);
    auto& source = input (image);
    const PixelEncoderSettings settings { false, false, 1.0f, 2.2f, 2.2f, glm::inverse (pixelEncoderDecodingMatrix (PixelColorSpace::yuvItu601)) };
    auto& shader = encoder ("TextureToMuxedUYVY422FragmentShader", source, settings);

    auto expected = [&] (int x, int y)
    {
        const auto yCbCr = pixelEncoderReference (image.at (x, y), settings);
        return glm::vec4 (x % 2 == 0 ? yCbCr.y : yCbCr.z, yCbCr.x, 0.0f, 0.0f);
    };

    auto planes = render (shader, 16, 8);
    ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");
    expectImage (planes[0], 16, 8, 2.0e-5f, expected);

    // Flipped, the lookup reads the mirrored row; the column parity stays that of the output.
    shader.verticalFlip.setValue (true);
    planes = render (shader, 16, 8);
    ASSERT_EQ (planes.size(), 1u);
    expectImage (planes[0], 16, 8, 2.0e-5f, [&] (int x, int y) { return expected (x, 7 - y); });

    // The parity follows the declared output width: on a frame declared twice as wide, every pixel
    // centre falls on an odd column.
    shader.verticalFlip.setValue (false);
    shader.outputResolution.width.setValue (32);
    planes = render (shader, 16, 8);
    ASSERT_EQ (planes.size(), 1u);
    expectImage (planes[0], 16, 8, 2.0e-5f, [&] (int x, int y)
    {
        const auto yCbCr = pixelEncoderReference (image.at (x, y), settings);
        return glm::vec4 (yCbCr.z, yCbCr.x, 0.0f, 0.0f);
    });
}

TEST_F (PalvoSDKPixelEncoderGpuTest, PackedYCoCgHoldsOffsetChromaAScaleCodeOfZeroAndLuma)
{
    const auto image = test::makePixelCodecTestImage (8, 4);
    auto& source = input (image);
    auto planes = render (encoder ("TextureToMuxedYCoCgFragmentShader", source, {}), 8, 4);
    ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");

    expectImage (planes[0], 8, 4, 2.0e-5f, [&] (int x, int y)
    {
        const auto c = image.at (x, y);
        const float co = (c.r - c.b) / 2.0f, cg = (2.0f * c.g - c.r - c.b) / 4.0f, luma = (c.r + 2.0f * c.g + c.b) / 4.0f;
        return glm::vec4 (co + 128.0f / 255.0f, cg + 128.0f / 255.0f, 0.0f, luma);
    });
}

//==============================================================================
TEST_F (PalvoSDKPixelEncoderGpuTest, RGBAAndBGRAPremultipliedBottomUpComeBackThroughTheMatrixDecoder)
{
    const auto image = test::makePixelCodecTestImage();
    auto& source = input (image);
    const auto swap = pixelEncoderDecodingMatrix (PixelColorSpace::bgraToRgba);

    struct Case { const char* name; bool bgraPremultipliedBottomUp; };
    for (const auto& c : { Case { "RGBA", false }, Case { "BGRA with flags M and V", true } })
    {
        SCOPED_TRACE (c.name);
        PixelEncoderSettings settings;
        settings.premultiplyAlpha = c.bgraPremultipliedBottomUp;
        settings.colorSpace = c.bgraPremultipliedBottomUp ? glm::inverse (swap) : glm::mat4 (1.0f);
        auto& shader = encoder ("TextureToMuxedFragmentShader", source, settings);
        shader.verticalFlip.setValue (c.bgraPremultipliedBottomUp);

        auto planes = render (shader, 64, 32, 1, GL_RGBA8);
        ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");

        if (c.bgraPremultipliedBottomUp)
        {
            // Stored bottom row first with blue in red: the first stored row is the image's last.
            const auto stored = image.at (5, 31);
            EXPECT_NEAR (planes[0].at (5, 0).r, stored.b * stored.a, 1.0f / 255.0f);
        }

        auto& reader = decoder ("ApplyColorMatrix", c.bgraPremultipliedBottomUp ? swap : glm::mat4 (1.0f),
                                c.bgraPremultipliedBottomUp ? "PremultipliedAlphaInterpreter" : "StraightAlphaInterpreter");
        bindExactly (dynamic_cast<ApplyColorMatrix&> (reader).sampler, upload (planes[0]));
        const auto decoded = decode (reader, 64, 32);
        expectImage (decoded, 64, 32, 2.0f / 255.0f, [&] (int x, int y)
        {
            return image.at (x, c.bgraPremultipliedBottomUp ? 31 - y : y);
        });
    }
}

TEST_F (PalvoSDKPixelEncoderGpuTest, UYVY422ComesBackThroughItsDecoderAsTheSubsampledReference)
{
    const auto image = test::makePixelCodecTestImage();
    auto& source = input (image);
    const auto toRGB = pixelEncoderDecodingMatrix (PixelColorSpace::yuvItu601);
    const PixelEncoderSettings settings { false, false, 1.0f, 2.2f, 2.2f, glm::inverse (toRGB) };

    auto planes = render (encoder ("TextureToMuxedUYVY422FragmentShader", source, settings), 64, 32, 1, GL_RGBA8);
    ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");

    auto& reader = decoder ("MuxedUYVY422ToTexture", toRGB);
    bindExactly (dynamic_cast<MuxedUYVY422ToTexture&> (reader).sampler, upload (planes[0]));
    const auto decoded = decode (reader, 64, 32);

    // Each pixel keeps its luma, takes Cb from the even pixel of its pair and Cr from the odd one.
    expectImage (decoded, 64, 32, 2.0f / 255.0f, [&] (int x, int y)
    {
        const int even = x & ~1;
        const auto luma = glm::inverse (toRGB) * glm::vec4 (glm::vec3 (image.at (x, y)), 1.0f);
        const auto first = glm::inverse (toRGB) * glm::vec4 (glm::vec3 (image.at (even, y)), 1.0f);
        const auto second = glm::inverse (toRGB) * glm::vec4 (glm::vec3 (image.at (even + 1, y)), 1.0f);
        using test::pixelCodecQuantise8;
        return toRGB * glm::vec4 (pixelCodecQuantise8 (luma.x), pixelCodecQuantise8 (first.y), pixelCodecQuantise8 (second.z), 1.0f);
    });
}

TEST_F (PalvoSDKPixelEncoderGpuTest, PlanarYUVAndScaledYUVAComeBackThroughThePlanarDecoders)
{
    const auto image = test::makePixelCodecTestImage();
    auto& source = input (image);

    struct Case { const char* name; juce::int64 colorSpace; int planes; GLenum format; const char* decoderClass; };
    const Case cases[] = {
        { "yuv 4:4:4 in 8-bit planes", PixelColorSpace::yuvItu709, 3, GL_R8, "Planar3dToTexture" },
        { "yuvA at 1/64 in 16-bit planes", PixelColorSpace::yuvAItu601Scale64, 4, GL_R16, "Planar4dToTexture" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const PixelFormat format (c.colorSpace);
        const auto toRGB = format.getColorSpaceMatrix();
        PixelEncoderSettings settings;
        settings.colorSpace = glm::inverse (toRGB);
        settings.alphaScaleFactor = (float) (1.0 / format.getAlphaScale());
        auto planes = render (encoder (c.planes == 3 ? "TextureToPlanar3dFragmentShader" : "TextureToPlanar4dFragmentShader", source, settings),
                              64, 32, c.planes, c.format);
        ASSERT_EQ (planes.size(), (size_t) c.planes) << lastErrors.joinIntoString ("\n");

        auto& reader = decoder (c.decoderClass, toRGB);
        reader.alphaScaleFactor.setValue (format.getAlphaScale());
        auto inputsOf = reader.getSamplerInputs();
        ASSERT_EQ (inputsOf.size(), (size_t) c.planes);
        for (size_t i = 0; i < inputsOf.size(); ++i)
            bindExactly (*inputsOf[i], upload (planes[i]));

        const auto decoded = decode (reader, 64, 32);
        expectImage (decoded, 64, 32, 2.0f / 255.0f, [&] (int x, int y)
        {
            const auto colour = image.at (x, y);
            // Three planes carry no alpha: the matrix makes it 1. Four planes keep it at 255/256
            // of its value once the factor 1/64 is undone.
            return glm::vec4 (glm::vec3 (colour), c.planes == 3 ? 1.0f : colour.a * 255.0f / 256.0f);
        });
    }
}

TEST_F (PalvoSDKPixelEncoderGpuTest, PackedYCoCgComesBackThroughItsDecoder)
{
    const auto image = test::makePixelCodecTestImage();
    auto& source = input (image);
    auto planes = render (encoder ("TextureToMuxedYCoCgFragmentShader", source, {}), 64, 32, 1, GL_RGBA8);
    ASSERT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");

    auto& reader = decoder ("YCoCgToTexture", glm::mat4 (1.0f));
    bindExactly (dynamic_cast<YCoCgToTexture&> (reader).sampler, upload (planes[0]));
    const auto decoded = decode (reader, 64, 32);
    expectImage (decoded, 64, 32, 2.0f / 255.0f, [&] (int x, int y) { return glm::vec4 (glm::vec3 (image.at (x, y)), 1.0f); });
}

} // namespace
} // namespace palvo
