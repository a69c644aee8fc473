/*
 * Checks how a pixel format derives sizes, texts and color matrices from its five values: color
 * space, flags, subsampling, component type and compression. The size tests build on each other,
 * from bytes per pixel through lines, images and volumes to mip chains, with both padded and
 * tightly packed storage and with results too large for 64 bits. The later tests cover flags and
 * change notices, equality, report rows, conversion from YCbCr to RGB, and the declared variables
 * with a round trip through State. The fixture supplies the object model that class lookup and
 * State loading rely on.
 */
#include "GraphicsTypeTestSupport.h"

#include "Graphics/Type/PixelFormat.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/View.h"

#include <glm/vec4.hpp>

namespace graphics::typetest
{
namespace
{

using PixelFormatTest = GraphicsTypeTest;
using Type = zek::BufferComponentType;

//==============================================================================
TEST_F (PixelFormatTest, ComponentsBytesAndAlphaFollowColorSpaceSubSamplingAndType)
{
    // One format and the values derived from it. Normally bytes per pixel is the component count
    // times the component's size, as in 4 * 4 = 16 for bgra float32 or 1 * 3 = 3 for depth int24.
    struct Case
    {
        int colorSpace, flags, subSampling, componentType;
        int components;
        juce::uint64 bytesPerPixel;
        bool alpha;
    };

    // Packed 4:2:2 storage shares chroma between neighboring pixels, so it counts 2 components per
    // pixel, and yuyv422 with uint16 takes 2 * 2 = 4 bytes. The planar flag brings the count back
    // to 3. Having four components does not imply alpha, as bgraToRgba and xrgb show. The color
    // space 20 in the last row has no components and so a size of zero.
    const Case cases[] =
    {
        { PixelColorSpace::rgb,               0,                    PixelSubSampling::none,        Type::uint8,          3, 3,  false },
        { PixelColorSpace::yuvItu709,         0,                    PixelSubSampling::uyvy422,     Type::uint8,          2, 2,  false },
        { PixelColorSpace::yuvItu709,         PixelFormat::planar,  PixelSubSampling::uyvy422,     Type::uint8,          3, 3,  false },
        { PixelColorSpace::yuvItu601,         0,                    PixelSubSampling::yuyv422,     Type::uint16,         2, 4,  false },
        { PixelColorSpace::yuvItu601,         0,                    PixelSubSampling::yuv420,      Type::uint8,          3, 3,  false },
        { PixelColorSpace::rgba,              0,                    PixelSubSampling::uyvy422,     Type::uint8,          4, 4,  true },    // no 4:2:2 rule for four components
        { PixelColorSpace::yuvItu709,         0,                    PixelSubSampling::uyvy422rgba, Type::float64,        3, 4,  false },   // always 4 bytes
        { PixelColorSpace::rgba,              0,                    PixelSubSampling::none,        Type::uint10_10_10_2, 4, 4,  true },    // one packed word
        { PixelColorSpace::bgra,              0,                    PixelSubSampling::none,        Type::float32,        4, 16, true },
        { PixelColorSpace::bgraToRgba,        0,                    PixelSubSampling::none,        Type::uint8,          4, 4,  false },
        { PixelColorSpace::grayScaleAndAlpha, 0,                    PixelSubSampling::none,        Type::float16,        2, 4,  true },
        { PixelColorSpace::depth,             0,                    PixelSubSampling::none,        Type::int24,          1, 3,  false },
        { PixelColorSpace::yuvAItu601Scale64, 0,                    PixelSubSampling::none,        Type::int16,          4, 8,  true },
        { PixelColorSpace::yCoCg,             0,                    PixelSubSampling::none,        Type::uint8,          4, 4,  true },
        { PixelColorSpace::xrgb,              0,                    PixelSubSampling::none,        Type::uint8,          4, 4,  false },
        { 20,                                 0,                    PixelSubSampling::none,        Type::uint8,          0, 0,  false },
    };

    for (auto& c : cases)
    {
        PixelFormat format (c.colorSpace, c.flags, c.subSampling, c.componentType, PixelCompression::none);
        SCOPED_TRACE (format.toString() + " sub " + juce::String (c.subSampling) + " flags " + juce::String (c.flags));
        EXPECT_EQ (format.getNumComponents(), c.components);
        EXPECT_EQ (format.getBytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ (format.hasAlpha(), c.alpha);
        // Without compression a block is a single pixel, so the block size must agree with the
        // pixel size, even where that is zero.
        EXPECT_EQ (format.getBytesPerBlock(), c.bytesPerPixel);
        EXPECT_EQ (format.getBlockWidth(), 1u);
        EXPECT_EQ (format.getLineSize (10), 10 * c.bytesPerPixel);
    }

    // Only the variant with an alpha channel reports a scale of 64; the one without it reports the
    // neutral 1.
    EXPECT_EQ (PixelFormat (PixelColorSpace::yuvAItu601Scale64).getAlphaScale(), 64.0);
    EXPECT_EQ (PixelFormat (PixelColorSpace::yuvItu601Scale64).getAlphaScale(), 1.0);
}

TEST_F (PixelFormatTest, DataSizesCountStrideMagnitudesAndWholeBlocks)
{
    const PixelFormat rgba (PixelColorSpace::rgba, 0, 0, Type::uint8, 0);
    // The size is the number of lines times the stride, here 2 * 32; the width of 8 pixels is
    // already covered by the stride.
    EXPECT_EQ (rgba.getDataSize (8, 2, 32), 64u);
    EXPECT_EQ (rgba.getDataSize (8, 2, -40), 80u);                           // bottom-up storage
    // The magnitude of the smallest int32 is 2147483648, which no int32 can hold, so the stride
    // has to be widened before its sign is dropped.
    EXPECT_EQ (rgba.getDataSize (1, 3, std::numeric_limits<juce::int32>::min()), (juce::uint64) 3 * 2147483648u);
    // For a volume only depth and slice stride count: 3 * 100 = 300. The row stride of 32 does not
    // enter.
    EXPECT_EQ (rgba.getDataSize3d (8, 2, 3, 32, -100), 300u);

    // Sizes count whole blocks, with each dimension rounded up to a multiple of 4. An image of 5 x
    // 1 needs 2 x 1 blocks of 16 bytes, so 32 bytes, and an empty image needs none.
    struct Case
    {
        int compression;
        juce::uint64 width, height;
        juce::uint64 bytes, bytesPerBlock;
    };

    const Case cases[] =
    {
        { PixelCompression::s3tcDxt1, 10, 10, 72, 8 },      // 3 x 3 blocks of 8 bytes
        { PixelCompression::s3tcDxt5, 4,  4,  16, 16 },
        { PixelCompression::s3tcDxt3, 5,  1,  32, 16 },
        { PixelCompression::s3tcDxt1, 0,  0,  0,  8 },
        { 7,                          3,  3,  9,  1 },      // unknown compression: 1 x 1 blocks of 1 byte
    };

    for (auto& c : cases)
    {
        const PixelFormat format (PixelColorSpace::rgba, 0, 0, Type::uint8, c.compression);
        SCOPED_TRACE (format.toString());
        // The stride 12345 is deliberately odd: compressed data has no line stride, so it must not
        // affect the result.
        EXPECT_EQ (format.getDataSize (c.width, c.height, 12345), c.bytes);
        EXPECT_EQ (format.getBytesPerBlock(), c.bytesPerBlock);
        // Line and volume sizes are not defined for compressed formats and come back as 0. The
        // unknown compression 7 counts as compressed here too, so callers must not take 0 for an
        // empty image.
        EXPECT_EQ (format.getLineSize (c.width), 0u);
        EXPECT_EQ (format.getDataSize3d (c.width, c.height, 2, 64, 64), 0u);
    }

    EXPECT_EQ (PixelFormat (0, 0, 0, 0, PixelCompression::s3tcDxt1).getBlockHeight(), 4u);
}

TEST_F (PixelFormatTest, SizesFromHugeDimensionsSaturateInsteadOfWrapping)
{
    // The largest 64-bit value stands for "too large". A wrapped product could come out small and
    // pass for a valid buffer size.
    constexpr auto most = std::numeric_limits<juce::uint64>::max();
    const PixelFormat wide (PixelColorSpace::rgba, 0, 0, Type::float64, 0);            // 32 bytes a pixel
    const PixelFormat dxt5 (PixelColorSpace::rgba, 0, 0, Type::uint8, PixelCompression::s3tcDxt5);

    // 2^60 pixels of 32 bytes make 2^65 bytes, just past the 64-bit range.
    EXPECT_EQ (wide.getLineSize (juce::uint64 (1) << 60), most);
    // 2^40 lines with a stride of magnitude 2^31 make 2^71 bytes.
    EXPECT_EQ (wide.getDataSize (1, juce::uint64 (1) << 40, std::numeric_limits<juce::int32>::min()), most);
    EXPECT_EQ (wide.getDataSize3d (1, 1, juce::uint64 (1) << 40, 0, std::numeric_limits<juce::int32>::max()), most);
    // 2^38 blocks each way give 2^76 blocks, so here the block count overflows before the 16 bytes
    // per block come in.
    EXPECT_EQ (dxt5.getDataSize (juce::uint64 (1) << 40, juce::uint64 (1) << 40, 0), most);
    // Once a level has saturated, adding the smaller levels must not wrap the sum back to a low
    // number.
    EXPECT_EQ (wide.getMipChainSize1d (most, true), most);
    EXPECT_EQ (wide.getMipChainSize2d (most, most, 64, true), most);
    // The base level is only 2 * 128 bytes by its slice stride. The overflow comes from the next
    // level, which is packed and so measured by its huge width.
    EXPECT_EQ (wide.getMipChainSize3d (most, 2, 2, 64, 128, true), most);
}

TEST_F (PixelFormatTest, MipChainsAddTheTightlyPackedSmallerLevels)
{
    const PixelFormat rgba (PixelColorSpace::rgba, 0, 0, Type::uint8, 0);
    // Starts at a value no call returns, so an output that was never written would show.
    int levels = -1;

    // The given stride applies to the base level only. Then follow 4 x 1, 2 x 1 and 1 x 1 at 4
    // bytes a pixel, where a dimension that has reached 1 stays there.
    EXPECT_EQ (rgba.getMipChainSize2d (8, 2, 32, true, &levels), 92u);    // 64 + 16 + 8 + 4
    // The count leaves out the base level: 3 means three smaller levels.
    EXPECT_EQ (levels, 3);
    EXPECT_EQ (rgba.getMipChainSize2d (8, 2, 32, false, &levels), 64u);
    // The output is written even without a chain, replacing the 3 of the previous call.
    EXPECT_EQ (levels, 0);
    EXPECT_EQ (rgba.getMipChainSize2d (1, 1, 4, true, &levels), 4u);
    EXPECT_EQ (levels, 0);
    // A bottom-up base level counts by the magnitude of its stride, and the level output may be
    // left out.
    EXPECT_EQ (rgba.getMipChainSize2d (8, 2, -32, true), 92u);

    // The one-dimensional chain takes no stride: every level, the base included, is packed, from 8
    // pixels down to 1.
    EXPECT_EQ (rgba.getMipChainSize1d (8, true, &levels), 32u + 16 + 8 + 4);
    EXPECT_EQ (levels, 3);
    EXPECT_EQ (rgba.getMipChainSize1d (1, true, &levels), 4u);
    EXPECT_EQ (levels, 0);
    EXPECT_EQ (rgba.getMipChainSize1d (9, false, &levels), 36u);

    // 4 x 2 x 2 with padded strides, then 2 x 1 x 1 and 1 x 1 x 1 packed.
    EXPECT_EQ (rgba.getMipChainSize3d (4, 2, 2, 20, 50, true, &levels), 100u + 8 + 4);
    // Depth is halved along with width and height. The base level is 2 slices of 50 bytes, and the
    // largest dimension, 4, reaches 1 after two steps.
    EXPECT_EQ (levels, 2);

    // Tightly packed levels wider than a 32-bit stride holds: 4 x (2^30 + ... + 1) bytes.
    EXPECT_EQ (rgba.getMipChainSize2d (juce::uint64 (1) << 31, 1, 0, true, &levels), (juce::uint64) 8589934588);
    // Halving 2^31 down to 1 takes 31 steps. The stride of 0 gives the base level no bytes, which
    // is why the sum starts at 2^30 and ends at 2^33 - 4.
    EXPECT_EQ (levels, 31);

    // A compressed chain: every level is at least one block.
    const PixelFormat dxt1 (PixelColorSpace::rgba, 0, 0, Type::uint8, PixelCompression::s3tcDxt1);
    // The 8 x 8 base is 2 x 2 blocks of 8 bytes, so 32. The levels 4 x 4, 2 x 2 and 1 x 1 take one
    // block each, although the last two fill only part of it.
    EXPECT_EQ (dxt1.getMipChainSize2d (8, 8, 0, true, &levels), 32u + 8 + 8 + 8);
    EXPECT_EQ (levels, 3);
}

//==============================================================================
TEST_F (PixelFormatTest, FlagsTextEqualityAndTexts)
{
    // Each of the lowest five bits has a fixed place in the text, with a dot when it is clear. 5
    // is 1 + 4 and gives "M.V..", 24 is 8 + 16 and gives "...PS". Bit 32 has no letter and leaves
    // no trace.
    struct Case
    {
        int flags;
        const char* text;
    };

    const Case cases[] = { { 0, "....." }, { 5, "M.V.." }, { 31, "MIVPS" }, { 2, ".I..." }, { 24, "...PS" }, { 32, "....." } };

    for (auto& c : cases)
        EXPECT_EQ (PixelFormat (0, c.flags).getFlagsText(), c.text) << c.flags;

    PixelFormat format (PixelColorSpace::rgba, 0, 0, Type::uint8, 0);
    EXPECT_EQ (format.toString(), "rgba uint8");
    EXPECT_EQ (PixelFormat (PixelColorSpace::rgba, 0, 0, Type::uint8, PixelCompression::s3tcDxt5).toString(), "rgba uint8 (s3tcDxt5)");

    PixelFormat same (PixelColorSpace::rgba, 0, 0, Type::uint8, 0);
    EXPECT_TRUE (format.equals (same));

    // A flag change is heard by the format's observers: its values are its own variables.
    struct FlagChangeCounter : zek::View
    {
        int changes = 0;
        // Counts only changes that come from a zek::Integer, as the flags value is, so notices
        // about other kinds of object do not distort the count.
        void objectChanged (zek::Object&, zek::Object& changed) override   { changes += dynamic_cast<zek::Integer*> (&changed) != nullptr ? 1 : 0; }
    } counter;
    counter.attach (format);

    // Three calls but two changes: setting premultipliedAlpha a second time alters nothing and
    // must not be announced. The result 5 is 4 for bottomUp plus 1 for premultipliedAlpha.
    format.setFlag (PixelFormat::bottomUp, true);
    format.setFlag (PixelFormat::premultipliedAlpha, true);
    format.setFlag (PixelFormat::premultipliedAlpha, true);
    EXPECT_EQ (format.flags.getValue(), 5);
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (format.compression.getParent(), &format);
    EXPECT_FALSE (format.equals (same));                                   // flags alone differ
    // Clearing one flag must leave the others as they were, so 5 becomes 1.
    format.setFlag (PixelFormat::bottomUp, false);
    EXPECT_EQ (format.flags.getValue(), 1);

    // Each of these differs from the reference in exactly one value, in turn color space,
    // subsampling, component type and compression. With the flags checked above, every one of the
    // five is shown to matter for equality.
    for (auto* other : { new PixelFormat (PixelColorSpace::bgra, 0, 0, Type::uint8, 0),
                         new PixelFormat (PixelColorSpace::rgba, 0, 1, Type::uint8, 0),
                         new PixelFormat (PixelColorSpace::rgba, 0, 0, Type::uint16, 0),
                         new PixelFormat (PixelColorSpace::rgba, 0, 0, Type::uint8, 1) })
    {
        EXPECT_FALSE (same.equals (*other)) << other->toString();
        // The list holds plain pointers, so each format is deleted once it has been compared.
        delete other;
    }

    // With true the result is bgra with signed bytes and the flags bottomUp and premultipliedAlpha
    // (4 + 1); with false it is rgb.
    const auto bytes = PixelFormat::makeBytePixelFormat (true);
    EXPECT_TRUE (bytes->equals (PixelFormat (PixelColorSpace::bgra, 5, PixelSubSampling::none, Type::int8, PixelCompression::none)));
    EXPECT_EQ (bytes->getFlagsText(), "M.V..");
    EXPECT_EQ (PixelFormat::makeBytePixelFormat (false)->colorSpace.getValue(), PixelColorSpace::rgb);
}

TEST_F (PixelFormatTest, ReportRowsDependOnCompression)
{
    auto rowsOf = [] (const PixelFormat& format)
    {
        zek::OwnedVector<zek::Property> properties;
        // A row that is already there must survive, since addProperties is meant to append to a
        // report others have begun.
        properties.append (new zek::Property ("Earlier", "row"), false);
        format.addProperties (properties);

        juce::StringArray rows;
        for (int i = 0; i < (int) properties.size(); ++i)
            rows.add (properties.getTypedElement (i)->name.getValue() + "=" + properties.getTypedElement (i)->value.getValue());

        return rows.joinIntoString ("; ");
    };

    // A compressed format is described by its blocks, so component type and bytes per pixel give
    // way to block size and bytes per block.
    EXPECT_EQ (rowsOf (PixelFormat (PixelColorSpace::rgba, 0, 0, Type::uint8, PixelCompression::s3tcDxt5)),
               "Earlier=row; Color space=rgba; Compression=s3tcDxt5; Block size=4 x 4; Bytes per block=16; Flags=.....");
    // The flags 9 are 1 + 8, where 8 is planar. That makes uyvy422 count 3 components, so uint16
    // gives 3 * 2 = 6 bytes per pixel rather than the packed 4.
    EXPECT_EQ (rowsOf (PixelFormat (PixelColorSpace::yuvItu709, 9, PixelSubSampling::uyvy422, Type::uint16, 0)),
               "Earlier=row; Color space=yuvItu709; Subsampling=uyvy422; Components type=uint16; Bytes per pixel=6; Flags=M..P.");
}

//==============================================================================
TEST_F (PixelFormatTest, ColorSpaceMatricesTurnYCbCrIntoRgb)
{
    auto apply = [] (int colorSpace, glm::vec4 sample) { return PixelFormat (colorSpace).getColorSpaceMatrix() * sample; };

    // Video-range black and white, with neutral chroma, give black and white.
    for (auto colorSpace : { PixelColorSpace::yuvItu601, PixelColorSpace::yuvItu709, PixelColorSpace::yuvItu2020 })
    {
        // In 8-bit video range luma runs from 16 to 235 and chroma is neutral at 128; dividing by
        // 255 gives the values a shader would sample.
        const auto black = apply (colorSpace, { 16.0f / 255, 128.0f / 255, 128.0f / 255, 1 });
        const auto white = apply (colorSpace, { 235.0f / 255, 128.0f / 255, 128.0f / 255, 1 });

        for (int i = 0; i < 3; ++i)
        {
            // The coefficients are rounded to a few decimals, so black and white are met only
            // approximately.
            EXPECT_NEAR (black[i], 0.0f, 2e-3f) << colorSpace << " " << i;
            EXPECT_NEAR (white[i], 1.0f, 2e-3f) << colorSpace << " " << i;
        }

        // Alpha can be compared exactly: the matrix passes it through and the color terms add
        // nothing to it.
        EXPECT_EQ (black[3], 1.0f);
    }

    // The rows of each matrix: Y, Cb, Cr factors and the constant.
    const auto& m709 = PixelFormat (PixelColorSpace::yuvItu709).getColorSpaceMatrix();
    // glm indexes column first: the column picks the Y, Cb or Cr factor or the constant, the
    // second index the output channel. So [2][0] is what Cr adds to red and [3][2] the constant
    // for blue.
    EXPECT_EQ (m709[0][0], 1.1644f);
    EXPECT_EQ (m709[2][0], 1.7927f);
    EXPECT_EQ (m709[1][1], -0.21325f);
    EXPECT_EQ (m709[3][2], -1.1334f);
    EXPECT_EQ (m709[3][3], 1.0f);
    EXPECT_EQ (m709[0][3], 0.0f);

    // The reference outlives the temporary format because the matrix does not belong to it; the
    // address check at the end of this test depends on the same fact.
    const auto& fullScale = PixelFormat (PixelColorSpace::yuvItu601FullScale).getColorSpaceMatrix();
    EXPECT_EQ (fullScale[1][2], 1.772f);
    EXPECT_EQ (fullScale[3][1], 0.53121f);

    // Samples stored at 1/64 give what the plain matrix gives for the full samples.
    const glm::vec4 sample (0.6f, 0.4f, 0.7f, 1.0f);
    for (auto colorSpace : { PixelColorSpace::yuvItu601Scale64, PixelColorSpace::yuvAItu601Scale64 })
    {
        // The fourth value stays 1 so that the constant column keeps its full weight; dividing it
        // by 64 as well would shrink the offsets.
        const auto scaled = apply (colorSpace, { sample.x / 64, sample.y / 64, sample.z / 64, 1 });
        const auto plain = apply (PixelColorSpace::yuvItu601, sample);

        // Alpha is compared too. It stays 1 even for the yuvA variant, so the matrix leaves out
        // the alpha scale, which has to be fetched through getAlphaScale.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (scaled[i], plain[i], 1e-5f) << colorSpace << " " << i;
    }

    // Only the first and third channels trade places; the second and alpha stay.
    EXPECT_EQ (apply (PixelColorSpace::bgraToRgba, { 1, 2, 3, 4 }), glm::vec4 (3, 2, 1, 4));
    EXPECT_EQ (apply (PixelColorSpace::rgb, { 1, 2, 3, 4 }), glm::vec4 (1, 2, 3, 4));
    // The yCoCg matrix is the identity, so these samples come out unconverted, just like rgb.
    EXPECT_EQ (apply (PixelColorSpace::yCoCg, { 1, 2, 3, 4 }), glm::vec4 (1, 2, 3, 4));

    // One copy per process.
    EXPECT_EQ (&PixelFormat (PixelColorSpace::yuvItu709).getColorSpaceMatrix(), &m709);
}

//==============================================================================
TEST_F (PixelFormatTest, ClassDeclaresTheFiveValuesAndStoresThemThroughState)
{
    auto* cls = zek::findClass ("PixelFormat");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, PixelFormatClass::getInstance());
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Object");

    // The order matters as well as the names, because the position is the index used by
    // getVariable.
    const char* expected[][2] = { { "colorSpace", "PixelColorSpace" }, { "flags", "Integer" },
                                  { "subSampling", "PixelSubSampling" }, { "componentType", "BufferComponentType" },
                                  { "compression", "PixelCompression" } };
    // Stops the test here on a mismatch, as the loop below reads five declarations by index.
    ASSERT_EQ (cls->getNumVariables(), 5);

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (cls->getVariableDeclarationAt (i)->getName(), juce::String (expected[i][0]));
        EXPECT_EQ (cls->getVariableDeclarationAt (i)->getDeclaredClass()->getClassExpressionText(), juce::String (expected[i][1]));
    }

    auto created = createGraphicsObject ("PixelFormat");
    auto* format = dynamic_cast<PixelFormat*> (created.get());
    ASSERT_NE (format, nullptr);
    EXPECT_TRUE (format->equals (PixelFormat()));
    // Index 3 is the componentType of the table above, and it must yield the member itself, not a
    // copy, so that edits through the generic interface reach the format.
    EXPECT_EQ (format->getVariable (3), &format->componentType);
    EXPECT_EQ (format->componentType.getParent(), format);

    // Color space, flags, subsampling and component type are given telling values here, with the
    // flags 12 being 4 + 8, so a value lost on the way would show against the default format
    // loaded into.
    const PixelFormat original (PixelColorSpace::yuvItu2020, 12, PixelSubSampling::yuv420, Type::uint16, PixelCompression::none);
    const auto state = zek::StateObjectExporter::objectToState (original, 0, false);

    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    PixelFormat reloaded;
    EXPECT_TRUE (zek::loadObjectFromState (reloaded, context, state, false));
    // equals covers the flags, but toString leaves them out, so the failure message adds them
    // separately.
    EXPECT_TRUE (reloaded.equals (original)) << reloaded.toString() << " flags " << reloaded.getFlagsText();
    // Loading may succeed and still report problems, so the text is checked on its own.
    EXPECT_TRUE (reports.isEmpty()) << reports;
}

} // namespace
} // namespace graphics::typetest
