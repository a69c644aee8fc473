// The pixel decoders' snippets drawn on Mesa's llvmpipe (EGL surfaceless): frames laid out on the
// processor in each stored layout, decoded at every pixel and compared with a CPU reference built
// from the graphics layer's colour-space matrices; gamma, tiling, alpha scale, the YCoCg scale code
// and the deinterlacer's choice of field.

#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelCodecGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"

#include "Graphics/Type/PixelFormat.h"

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

/** A frame of width × height whose texel (x, y) is texel (x, y). */
template <class Texel>
test::PixelCodecImage pixelDecoderFrame (int width, int height, Texel&& texel)
{
    test::PixelCodecImage image (width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at (x, y) = texel (x, y);

    return image;
}

/** An 8-bit sample value that differs between neighbours. */
float pixelDecoderSample (int x, int y, int salt)
{
    return (float) (16 + (x * 29 + y * 53 + salt * 71) % 220) / 255.0f;
}

//==============================================================================
class PalvoSDKPixelDecoderGpuTest : public test::PixelCodecGpuFixture
{
protected:
    void releaseGraphics() override
    {
        deinterlacers.clear();
        decoders.clear();
    }

    /** A decoder of that class with matrix, its samplers bound in order to frames (uploaded), and
        the interpreter that ignores alpha (a chain holds no empty object member). */
    DecoderTexture& decoder (const char* className, const glm::mat4& matrix, const std::vector<test::PixelCodecImage>& frames)
    {
        decoders.push_back (test::makeTestObject<DecoderTexture> (className));
        jassert (decoders.back() != nullptr);
        auto& texture = *decoders.back();
        texture.colorSpaceTransformation.setMatrix (matrix);
        setAlphaInterpreterClass (texture.alphaInterpreter, zek::findClass ("IgnoreAlphaInterpreter"));
        auto samplers = texture.getSamplerInputs();
        jassert (samplers.size() == frames.size());

        for (size_t i = 0; i < frames.size(); ++i)
            bindExactly (*samplers[i], upload (frames[i]));

        return texture;
    }

    std::vector<std::unique_ptr<DecoderTexture>> decoders;
    std::vector<std::unique_ptr<BlendFieldsDeinterlacedTexture>> deinterlacers;
};

//==============================================================================
TEST_F (PalvoSDKPixelDecoderGpuTest, PackedFourTwoTwoDecodersPairChromaSamplesAndKeepEachLuma)
{
    const int width = 8, height = 4;
    const glm::mat4 toRGB = PixelFormat (PixelColorSpace::yuvItu601).getColorSpaceMatrix();
    auto sample = [] (int x, int y, int salt) { return pixelDecoderSample (x, y, salt); };

    // Stored luma and chroma per pixel (texel) for the one-texel-per-pixel layouts; the RGBA one
    // holds Cb, the even luma, Cr and the odd luma of each pair in one texel.
    const auto uyvy = pixelDecoderFrame (width, height, [&] (int x, int y) { return glm::vec4 (sample (x, y, 1), sample (x, y, 2), 0.0f, 1.0f); });
    const auto yuyv = pixelDecoderFrame (width, height, [&] (int x, int y) { return glm::vec4 (sample (x, y, 2), sample (x, y, 1), 0.0f, 1.0f); });
    const auto packed = pixelDecoderFrame (width / 2, height, [&] (int x, int y)
    {
        return glm::vec4 (sample (2 * x, y, 1), sample (2 * x, y, 2), sample (2 * x + 1, y, 1), sample (2 * x + 1, y, 2));
    });

    // Whatever the layout, pixel x has luma sample(x, y, 2), Cb sample(even, y, 1) and Cr
    // sample(even + 1, y, 1).
    auto expected = [&] (int x, int y)
    {
        const int even = x & ~1;
        return toRGB * glm::vec4 (sample (x, y, 2), sample (even, y, 1), sample (even + 1, y, 1), 1.0f);
    };

    struct Case { const char* className; const test::PixelCodecImage& frame; };
    for (const auto& c : { Case { "MuxedUYVY422ToTexture", uyvy }, Case { "MuxedYUYV422ToTexture", yuyv },
                           Case { "MuxedUYVY422RGBAToTexture", packed } })
    {
        SCOPED_TRACE (c.className);
        auto& texture = decoder (c.className, toRGB, { c.frame });
        expectImage (decode (texture, width, height), width, height, 1.0e-4f, expected);

        // Coordinates a whole frame away (either way) read the same frame: the lookup is tiled.
        for (float shift : { 1.0f, -1.0f })
            expectImage (evaluate (texture, width, height, { 1.0f, 1.0f, shift, -shift, 1.0f / width, 1.0f / height }),
                         width, height, 1.0e-4f, expected);
    }
}

TEST_F (PalvoSDKPixelDecoderGpuTest, TheGammaStepBringsTheFrameToTheRenderingGammaUnlessIgnored)
{
    // decodeColor through the planar decoder, decodeAlphaAndColor through the matrix decoder: a
    // frame gamma of 1.1 against the rendering gamma 2.2 is a square root.
    const auto plane = pixelDecoderFrame (4, 2, [] (int x, int y) { return glm::vec4 (pixelDecoderSample (x, y, 0), 0.0f, 0.0f, 1.0f); });
    const auto rgba = pixelDecoderFrame (4, 2, [] (int x, int y)
    {
        return glm::vec4 (pixelDecoderSample (x, y, 0), pixelDecoderSample (x, y, 1), pixelDecoderSample (x, y, 2), 0.5f);
    });
    auto& planar = decoder ("Planar3dToTexture", glm::mat4 (1.0f), { plane, plane, plane });
    auto& matrix = decoder ("ApplyColorMatrix", glm::mat4 (1.0f), { rgba });
    setAlphaInterpreterClass (matrix.alphaInterpreter, zek::findClass ("StraightAlphaInterpreter"));

    struct Case { const char* name; bool ignoreGamma; double frameGamma; bool converted; };
    const Case cases[] = {
        { "equal gammas", false, 2.2, false },
        { "ignored", true, 1.1, false },
        { "converted", false, 1.1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (auto* texture : { &planar, &matrix })
        {
            texture->ignoreGamma.setValue (c.ignoreGamma);
            texture->frameGamma.setValue (c.frameGamma);
        }

        auto step = [&] (float v) { return c.converted ? std::sqrt (v) : v; };
        expectImage (decode (planar, 4, 2), 4, 2, 1.0e-4f, [&] (int x, int y)
        {
            const float v = step (plane.at (x, y).r);
            return glm::vec4 (v, v, v, 1.0f);
        });
        expectImage (decode (matrix, 4, 2), 4, 2, 1.0e-4f, [&] (int x, int y)
        {
            const auto stored = rgba.at (x, y);
            return glm::vec4 (step (stored.r), step (stored.g), step (stored.b), stored.a);
        });
    }
}

TEST_F (PalvoSDKPixelDecoderGpuTest, TheMatrixDecoderReadsAlphaThroughItsInterpreterBeforeTheMatrix)
{
    // Premultiplied storage, then a matrix that mixes the channels and uses alpha's column.
    const auto stored = pixelDecoderFrame (4, 2, [] (int x, int y)
    {
        const float a = 0.25f + 0.25f * (float) y + 0.125f * (float) x;
        return glm::vec4 (pixelDecoderSample (x, y, 0) * a, pixelDecoderSample (x, y, 1) * a, pixelDecoderSample (x, y, 2) * a, a);
    });
    glm::mat4 mix (1.0f);
    mix[1][0] = 0.5f;     // r += g / 2
    mix[3][2] = 0.25f;    // b += a / 4
    auto& texture = decoder ("ApplyColorMatrix", mix, { stored });
    setAlphaInterpreterClass (texture.alphaInterpreter, zek::findClass ("PremultipliedAlphaInterpreter"));

    expectImage (decode (texture, 4, 2), 4, 2, 1.0e-4f, [&] (int x, int y)
    {
        const auto s = stored.at (x, y);
        return mix * glm::vec4 (glm::vec3 (s) / s.a, s.a);
    });
}

TEST_F (PalvoSDKPixelDecoderGpuTest, TheFourPlaneDecoderScalesItsFourthPlaneIntoAlpha)
{
    const auto plane = pixelDecoderFrame (4, 2, [] (int x, int y) { return glm::vec4 (pixelDecoderSample (x, y, 3), 0.0f, 0.0f, 1.0f); });
    const auto alpha = pixelDecoderFrame (4, 2, [] (int x, int y) { return glm::vec4 (0.125f * (float) (x + y), 0.0f, 0.0f, 1.0f); });
    auto& texture = decoder ("Planar4dToTexture", glm::mat4 (1.0f), { plane, plane, plane, alpha });

    for (double factor : { 0.0, 4.0 })
    {
        SCOPED_TRACE (factor);
        texture.alphaScaleFactor.setValue (factor);
        expectImage (decode (texture, 4, 2), 4, 2, 1.0e-4f, [&] (int x, int y)
        {
            return glm::vec4 (glm::vec3 (plane.at (x, y).r), alpha.at (x, y).r * (float) factor);
        });
    }
}

TEST_F (PalvoSDKPixelDecoderGpuTest, YCoCgRemovesTheChromaOffsetAndDividesByItsScaleCode)
{
    // Each texel: Co, Cg, scale code, luma. Code 0 divides by 1, code 1 by 32.875.
    struct Case { glm::vec4 stored; glm::vec3 rgb; };
    const float offset = 128.0f / 255.0f;
    const Case cases[] = {
        { { offset, offset, 0.0f, 0.5f }, glm::vec3 (0.5f) },
        { { offset + 0.25f, offset - 0.125f, 0.0f, 0.5f }, { 0.5f + 0.25f + 0.125f, 0.5f - 0.125f, 0.5f - 0.25f + 0.125f } },
        { { offset + 0.25f, offset - 0.125f, 1.0f, 0.5f }, glm::vec3 (0.5f) + glm::vec3 (0.375f, -0.125f, -0.125f) / 32.875f },
        { { offset - 0.5f, offset + 0.25f, 8.0f / 255.0f, 0.25f }, glm::vec3 (0.25f) + glm::vec3 (-0.75f, 0.25f, 0.25f) / 2.0f },
    };

    const auto frame = pixelDecoderFrame (4, 1, [&] (int x, int) { return cases[x].stored; });
    auto& texture = decoder ("YCoCgToTexture", glm::mat4 (2.0f), { frame });
    texture.frameGamma.setValue (1.0);     // neither the matrix nor the gamma applies
    expectImage (decode (texture, 4, 1), 4, 1, 1.0e-4f, [&] (int x, int) { return glm::vec4 (cases[x].rgb, 1.0f); });
}

TEST_F (PalvoSDKPixelDecoderGpuTest, TheDeinterlacerPicksOrBlendsItsFieldsAndAnswersTheFrameSize)
{
    // Fields 4 × 4 that vary along x only, so that the line each field is read at does not matter.
    const auto oddFrame = pixelDecoderFrame (4, 4, [] (int x, int) { return glm::vec4 (0.125f * (float) x, 0.2f, 0.0f, 1.0f); });
    const auto evenFrame = pixelDecoderFrame (4, 4, [] (int x, int) { return glm::vec4 (0.125f * (float) x, 0.8f, 1.0f, 1.0f); });
    auto& odd = decoder ("ApplyColorMatrix", glm::mat4 (1.0f), { oddFrame });
    auto& even = decoder ("ApplyColorMatrix", glm::mat4 (1.0f), { evenFrame });

    for (auto* field : { &odd, &even })
    {
        setAlphaInterpreterClass (field->alphaInterpreter, zek::findClass ("StraightAlphaInterpreter"));
        field->resolution.width.setValue (4);
        field->resolution.height.setValue (4);
    }

    deinterlacers.push_back (std::make_unique<BlendFieldsDeinterlacedTexture>());
    auto& frame = *deinterlacers.back();
    frame.oddField.set (&odd, false);
    frame.evenField.set (&even, false);

    const auto size = evaluate (frame, 1, 1, {}, 1);
    ASSERT_FALSE (size.pixels.empty());
    EXPECT_EQ (glm::vec2 (size.pixels[0]), glm::vec2 (4.0f, 8.0f)) << "the odd field's width, twice its height";

    // Line by line: a line whose v × field height × 0.5 has a fractional part of a half or more
    // comes from the even field, as written (so two frame lines in a row share a field).
    expectImage (decode (frame, 4, 8), 4, 8, 1.0e-4f, [&] (int x, int y)
    {
        const float v = ((float) y + 0.5f) / 8.0f;
        const float fractional = v * 4.0f * 0.5f - std::floor (v * 4.0f * 0.5f);
        return (fractional >= 0.5f ? evenFrame : oddFrame).at (x, 0);
    });

    frame.blendFields.setValue (true);
    expectImage (decode (frame, 4, 8), 4, 8, 1.0e-4f, [&] (int x, int)
    {
        return (oddFrame.at (x, 0) + evenFrame.at (x, 0)) / 2.0f;
    });
}

} // namespace
} // namespace palvo
