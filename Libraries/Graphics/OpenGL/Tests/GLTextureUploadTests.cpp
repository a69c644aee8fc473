/*
 * Checks how pixel formats map to GL enums and how texture uploads reach the driver. The format
 * tests are plain lookups and need no context, while the upload tests each make an EGL context in
 * their fixture. An upload test binds its texture through the function table, uploads through
 * GLTextureUpload, then reads the pixels or level sizes back with raw GL calls. Uploads change the
 * pixel store only for their own duration, so the tests also ask GL itself whether alignment and
 * row length came back.
 */
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/GLTextureUpload.h"
#include "Graphics/OpenGL/PixelStoreScope.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace graphics
{
namespace
{

using Space = PixelColorSpace;
using Component = zek::BufferComponentType;

// Puts the two arguments that each test varies first and reorders them for the PixelFormat
// constructor, which wants flags and subsampling before the component type. The parameters are all
// plain int, so two swapped arguments at a call would still compile.
PixelFormat makeGLTestFormat (int space, int component, int compression = PixelCompression::none,
                              int subSampling = PixelSubSampling::none, int flags = 0)
{
    return PixelFormat (space, flags, subSampling, component, compression);
}

//==============================================================================
class GLPixelFormatTest : public typetest::GraphicsTypeTest {};

// Each row sends one format through three separate lookups, because the transfer format, the
// component type and the internal format depend on different parts of it.
TEST_F (GLPixelFormatTest, FormatsTypesAndInternalFormatsFollowSpaceComponentAndCompression)
{
    struct Case { PixelFormat format; GLenum glFormat, type; GLint internalFormat; const char* what; };
    // Channel order can sit in the type as well as in the format. For argb bytes, GL_BGRA with
    // GL_UNSIGNED_INT_8_8_8_8 puts blue in the top byte of a 32-bit word and alpha in the lowest,
    // which a little-endian machine stores as A, R, G, B. The packed 10-bit rows use a
    // four-channel transfer format even for rgb, since the word carries two extra bits, and leave
    // it to GL_RGB10 to drop them.
    const Case cases[] = {
        { makeGLTestFormat (Space::rgba, Component::uint8), GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, "rgba bytes" },
        { makeGLTestFormat (Space::bgra, Component::uint16), GL_BGRA, GL_UNSIGNED_SHORT, GL_RGBA16, "bgra shorts" },
        { makeGLTestFormat (Space::argb, Component::uint8), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, GL_RGBA8, "argb" },
        { makeGLTestFormat (Space::rgb, Component::uint10_10_10_2), GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, GL_RGB10, "packed rgb" },
        { makeGLTestFormat (Space::bgr, Component::int2_10_10_10), GL_BGRA, GL_UNSIGNED_INT_10_10_10_2, GL_RGB10, "packed bgr" },
        { makeGLTestFormat (Space::rgba, Component::uint2_10_10_10), GL_RGBA, GL_UNSIGNED_INT_10_10_10_2, GL_RGB10_A2, "packed rgba" },
        { makeGLTestFormat (Space::grayScale, Component::float16), GL_RED, GL_HALF_FLOAT, GL_R16F, "half grey" },
        { makeGLTestFormat (Space::grayScaleAndAlpha, Component::float32), GL_RG, GL_FLOAT, GL_RG32F, "float grey alpha" },
        { makeGLTestFormat (Space::rgb, Component::float64), GL_RGB, GL_UNSIGNED_BYTE, GL_RGB32F, "doubles" },
        { makeGLTestFormat (Space::depth, Component::int24), GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_COMPONENT24, "depth 24" },
        { makeGLTestFormat (Space::depth, Component::int16), GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_COMPONENT16, "depth int16" },
        { makeGLTestFormat (Space::depth, Component::uint16), GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_COMPONENT24, "depth uint16" },
        { makeGLTestFormat (Space::depth, Component::float32), GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_COMPONENT32F, "depth float" },
        { makeGLTestFormat (Space::depth, Component::int32), GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_DEPTH_COMPONENT32, "depth int32" },
        { makeGLTestFormat (Space::rgb, Component::uint8, PixelCompression::s3tcDxt1), GL_RGB, GL_UNSIGNED_BYTE,
          GL_COMPRESSED_RGB_S3TC_DXT1_EXT, "rgb dxt1" },
        { makeGLTestFormat (Space::rgbx, Component::uint8, PixelCompression::s3tcDxt5), GL_RGBA, GL_UNSIGNED_BYTE,
          GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, "rgbx dxt5" },
        { makeGLTestFormat (Space::bgra, Component::uint8, PixelCompression::s3tcDxt3), GL_BGRA, GL_UNSIGNED_BYTE,
          GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, "bgra dxt3" },
        { makeGLTestFormat (Space::yuvItu709, Component::uint8, PixelCompression::none, PixelSubSampling::uyvy422rgba),
          GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA, "uyvy as rgba" },
        { makeGLTestFormat (Space::yuvItu601, Component::int8, PixelCompression::none, PixelSubSampling::yuyv422),
          GL_RG, GL_UNSIGNED_BYTE, GL_RGBA8, "yuyv int8" },
        { makeGLTestFormat (Space::yuvItu2020, Component::uint8, PixelCompression::none, PixelSubSampling::uyvy422),
          GL_RG, GL_UNSIGNED_BYTE, GL_RGBA32F, "uyvy uint8" },
        { makeGLTestFormat (Space::yuvItu601, Component::uint8, PixelCompression::none, PixelSubSampling::yuyv422,
                            PixelFormat::planar), GL_RGB, GL_UNSIGNED_BYTE, GL_RGBA32F, "planar yuyv" },
        { makeGLTestFormat (Space::yuvItu601FullScale, Component::uint16), GL_RGB, GL_UNSIGNED_SHORT, GL_RGBA16, "yuv 444" },
    };

    for (const auto& c : cases)
    {
        // Failures in a loop all report the same source line, so the trace names the row.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (GLPixelFormat::getFormat (c.format), c.glFormat);
        EXPECT_EQ (GLPixelFormat::getType (c.format), c.type);
        EXPECT_EQ (GLPixelFormat::getInternalFormat (c.format), c.internalFormat);
    }
}

// When no sized format fits, the internal format falls back to a plain number, the bytes per
// pixel, instead of a GL enum.
TEST_F (GLPixelFormatTest, CombinationsWithoutASizedFormatGiveTheirBytesPerPixel)
{
    const PixelFormat formats[] = {
        makeGLTestFormat (Space::grayScale, Component::uint8, PixelCompression::s3tcDxt1),
        makeGLTestFormat (Space::rgb, Component::uint8, PixelCompression::s3tcDxt5),
        makeGLTestFormat (Space::yuvItu709, Component::uint8, PixelCompression::none, PixelSubSampling::yuv420),
        makeGLTestFormat (Space::cmy, Component::uint16),
        makeGLTestFormat (Space::yuvAItu601Scale64, Component::uint16),
    };
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.toString());
        // The expected number comes from the format itself, so this ties the two functions
        // together and doesn't pin the byte counts.
        EXPECT_EQ (GLPixelFormat::getInternalFormat (format), (GLint) format.getBytesPerPixel());
    }
    // The transfer format has no such fallback: a space without a GL channel layout gives 0.
    EXPECT_EQ (GLPixelFormat::getFormat (makeGLTestFormat (Space::cmy, Component::uint8)), 0u);
}

//==============================================================================
class GLTextureUploadTest : public typetest::GraphicsTypeTest
{
protected:
    // The base fixture goes first. A failed ASSERT here makes gtest skip the test body, so the
    // helpers below never run on an invalid context.
    void SetUp() override
    {
        typetest::GraphicsTypeTest::SetUp();
        context = std::make_unique<test::EglTestContext>();
        ASSERT_TRUE (context->isValid()) << context->getError();
    }

    GLFunctionTable& table()    { return context->getTable(); }
    GladGLContext& gl()         { return context->gl(); }

    // Asks the driver and not the function table, so a value the table merely remembers can't
    // satisfy a check. It starts at -1 because a failed query leaves it untouched, and 0 is a real
    // row length.
    GLint rawUnpack (GLenum name)
    {
        GLint value = -1;
        gl().GetIntegerv (name, &value);
        return value;
    }

    std::unique_ptr<test::EglTestContext> context;
};

TEST_F (GLTextureUploadTest, TheUnpackAlignmentFollowsTheStrideAndComesBack)
{
    struct Case { juce::int64 stride; GLint alignment; };
    // The expected alignment is the largest of 1, 2, 4 and 8 that divides the stride: 12 gives 4
    // because 8 leaves a remainder, and 7 gives 1. The sign of a negative stride plays no part.
    for (const auto& c : { Case { 6, 2 }, Case { 12, 4 }, Case { 16, 8 }, Case { 7, 1 }, Case { -12, 4 } })
    {
        SCOPED_TRACE (c.stride);
        // Gives the scope a known value to restore, which the check after the block relies on.
        table().setPixelStore (false, GLFunctionTable::alignment, 4);
        {
            // The width is the stride divided by the pixel size of 2, so 6 bytes make 3 pixels and
            // no row length is needed.
            PixelStoreScope scope (table(), false, c.stride, std::llabs (c.stride) / 2, 2);
            EXPECT_EQ (rawUnpack (GL_UNPACK_ALIGNMENT), c.alignment);
            EXPECT_EQ (rawUnpack (GL_UNPACK_ROW_LENGTH), 0);    // the lines hold width pixels
        }
        EXPECT_EQ (rawUnpack (GL_UNPACK_ALIGNMENT), 4);
    }

    {
        // The first flag selects the pack side. Here 64 / 4 = 16 pixels differ from the 10 used,
        // so the row length must be set, and the unpack side must not notice.
        PixelStoreScope scope (table(), true, 64, 10, 4);   // 16 pixels a line, 10 used
        GLint packRowLength = 0;
        gl().GetIntegerv (GL_PACK_ROW_LENGTH, &packRowLength);
        EXPECT_EQ (packRowLength, 16);
        EXPECT_EQ (rawUnpack (GL_UNPACK_ROW_LENGTH), 0);
    }
    EXPECT_EQ (table().getPixelStore (true, GLFunctionTable::rowLength), 0);

    // A pixel size of 0 can't turn the stride into pixels, so only the alignment is derived: 24 is
    // divisible by 8. This scope lasts until the test ends.
    PixelStoreScope compressed (table(), false, 24, 4, 0);  // no pixel size: the row length stays
    EXPECT_EQ (rawUnpack (GL_UNPACK_ROW_LENGTH), 0);
    EXPECT_EQ (rawUnpack (GL_UNPACK_ALIGNMENT), 8);
}

// With GL's default alignment of 4, a 5-byte line would be stepped as 8 bytes. The second line
// would then start at index 8 instead of 6 and run one byte past the 12 supplied.
TEST_F (GLTextureUploadTest, AnImageWithPaddedLinesArrivesWholeAndLeavesThePixelStoreAsItWas)
{
    // Two grey lines of 5 pixels, 6 bytes apart: the sixth byte of each line must not show.
    const std::vector<juce::uint8> pixels { 1, 2, 3, 4, 5, 99, 6, 7, 8, 9, 10, 99 };
    const auto format = makeGLTestFormat (Space::grayScale, Component::uint8);

    GLuint texture = 0;
    gl().GenTextures (1, &texture);
    table().getTextureBindings (GL_TEXTURE_2D)->bindTexture (texture);
    GLTextureUpload::image2d (table(), GL_TEXTURE_2D, 0, 5, 2, 6, format, (GLsizei) pixels.size(), pixels.data());
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    // 4 and 0 are GL's defaults, which nothing in this test changed before the upload.
    EXPECT_EQ (rawUnpack (GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ (rawUnpack (GL_UNPACK_ROW_LENGTH), 0);

    std::vector<juce::uint8> readBack (10, 0);
    // Reading back needs alignment 1: at 4, the second line would be written from byte 8 to 12,
    // beyond the 10 bytes of readBack.
    table().setPixelStore (true, GLFunctionTable::alignment, 1);
    gl().GetTexImage (GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ (readBack, (std::vector<juce::uint8> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    gl().DeleteTextures (1, &texture);
}

TEST_F (GLTextureUploadTest, AColourBufferGoesUpAsImageAndAsSubImage)
{
    const auto format = makeGLTestFormat (Space::rgba, Component::uint8);
    OwnedColor2dBuffer buffer (format, 3, 2, 16);       // 12 bytes of pixels, 4 of padding a line
    auto* bytes = buffer.lockForWriting();
    ASSERT_NE (bytes, nullptr);
    // Pixel bytes count up from 1 and padding is 0xEE, so the lines hold 1 to 12 and 17 to 28. A
    // wrong stride shows up as 0xEE or shifted values.
    for (int i = 0; i < 32; ++i)
        bytes[i] = (juce::uint8) (i % 16 < 12 ? i + 1 : 0xEE);
    buffer.unlockWriting (bytes);

    GLuint texture = 0;
    gl().GenTextures (1, &texture);
    table().getTextureBindings (GL_TEXTURE_2D)->bindTexture (texture);
    ASSERT_TRUE (GLTextureUpload::color2dBuffer (table(), buffer, 0, false));

    // The 24 bytes fit a 3 by 2 RGBA level only. It must not be called once the texture has grown
    // to 8 by 8 below, which would write 256 bytes.
    const auto readBack = [this]
    {
        std::vector<juce::uint8> result (24, 0);
        table().setPixelStore (true, GLFunctionTable::alignment, 1);
        gl().GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, result.data());
        return result;
    };
    std::vector<juce::uint8> expected;
    for (int i = 0; i < 32; ++i)
        if (i % 16 < 12)
            expected.push_back ((juce::uint8) (i + 1));
    EXPECT_EQ (readBack(), expected);

    // One changed byte proves that the second upload reached the texture, since the old contents
    // would otherwise pass.
    bytes = buffer.lockForWriting();
    bytes[0] = 200;
    buffer.unlockWriting (bytes);
    ASSERT_TRUE (GLTextureUpload::color2dBuffer (table(), buffer, 0, true));
    expected[0] = 200;
    EXPECT_EQ (readBack(), expected);
    EXPECT_EQ (rawUnpack (GL_UNPACK_ROW_LENGTH), 0);
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    // A sub-image fills the corner of a larger texture and leaves its size alone.
    GLTextureUpload::image2d (table(), GL_TEXTURE_2D, 0, 8, 8, 32, format, 0, nullptr);
    ASSERT_TRUE (GLTextureUpload::color2dBuffer (table(), buffer, 0, true));
    ASSERT_TRUE (GLTextureUpload::color2dBufferSubImage (table(), buffer, GL_TEXTURE_2D, 0));
    GLint width = 0;
    gl().GetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // A full image upload would have shrunk the level to the buffer's width of 3.
    EXPECT_EQ (width, 8);

    // A buffer without pixels is refused with false.
    OwnedColor2dBuffer empty (format, 0, 0);
    EXPECT_FALSE (GLTextureUpload::color2dBuffer (table(), empty, 0, true));
    gl().DeleteTextures (1, &texture);
}

TEST_F (GLTextureUploadTest, CubeMapStorageGivesEveryFaceItsSizeAndMipmapsStartAtTheAskedLevel)
{
    // Two names are needed because a texture keeps the target it is first bound to.
    GLuint textures[2] = {};
    gl().GenTextures (2, textures);
    table().getTextureBindings (GL_TEXTURE_CUBE_MAP)->bindTexture (textures[0]);
    GLTextureUpload::cubeMapStorage (table(), 0, 8, makeGLTestFormat (Space::rgba, Component::float16));
    // The six face targets are consecutive enums from GL_TEXTURE_CUBE_MAP_POSITIVE_X, so adding
    // the index reaches each one.
    for (GLenum face = 0; face < 6; ++face)
    {
        GLint width = 0, internalFormat = 0;
        gl().GetTexLevelParameteriv (GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
        gl().GetTexLevelParameteriv (GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        EXPECT_EQ (width, 8) << face;
        EXPECT_EQ (internalFormat, GL_RGBA16F) << face;
    }

    table().getTextureBindings (GL_TEXTURE_2D)->bindTexture (textures[1]);
    const auto format = makeGLTestFormat (Space::rgba, Component::uint8);
    GLTextureUpload::image2d (table(), GL_TEXTURE_2D, 0, 8, 8, 32, format, 0, nullptr);
    // Level 1 needs storage of its own, because the mipmaps are generated from it and not from
    // level 0.
    GLTextureUpload::image2d (table(), GL_TEXTURE_2D, 1, 4, 4, 16, format, 0, nullptr);
    GLTextureUpload::generateMipmaps (table(), GL_TEXTURE_2D, 1);
    // baseLevel starts at -1 so that the expected 0 has to come from GL.
    GLint width = 0, baseLevel = -1;
    gl().GetTexLevelParameteriv (GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width);
    gl().GetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
    // Level 2 is half of level 1: 4 / 2 = 2.
    EXPECT_EQ (width, 2);
    // Generation from level 1 must leave the base level at 0, or sampling would afterwards skip
    // the largest image.
    EXPECT_EQ (baseLevel, 0);
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
    gl().DeleteTextures (2, textures);
}

} // namespace
} // namespace graphics
