/*
 * Checks how colour buffers size, lock, copy, load and assign their pixel bytes, and how they turn
 * into JUCE images and back. Most tests build an OwnedColor2dBuffer from a pixel format and a
 * size, fill it with counting bytes under a write lock, run one operation and compare raw memory,
 * so an expected number tells which source byte landed there. The library tests instead look
 * classes up by name in the object model and rely on the order in which they were added. The last
 * tests wrap an existing JUCE image and follow when its pixels stop being shared.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Buffer/GraphicsBufferLibrary.h"
#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/View.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <cstring>
#include <numeric>

namespace graphics
{
namespace
{

using typetest::GraphicsTypeTest;
using Space = PixelColorSpace;

class GraphicsColorBufferTest : public typetest::GraphicsDrawingTest {};

// Each channel takes one whole byte here, with no compression or subsampling, so the bytes per
// pixel equal the channel count. That gives 4 for rgba, 3 for rgb and 2 for grayScaleAndAlpha, and
// the strides expected below follow from it.
PixelFormat byteFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, PixelSubSampling::none, zek::BufferComponentType::uint8, PixelCompression::none);
}

/** Fills the pixel bytes with 1, 2, 3... */
void fillCounting (OwnedColor2dBuffer& buffer)
{
    auto* bytes = buffer.lockForWriting();
    // A fatal assertion in a helper returns from the helper only. The calling test carries on with
    // unfilled bytes, so its own byte comparisons still have to catch the failure.
    ASSERT_NE (bytes, nullptr);
    // The start value's type makes iota count in bytes, which would wrap to 0 after 255. The
    // largest buffer filled here has 64 bytes, so each byte value stays unique and names its own
    // position. Padding bytes are counted too.
    std::iota (bytes, bytes + buffer.getDataSize(), (juce::uint8) 1);
    buffer.unlockWriting (bytes);
}

// Copies getDataSize() bytes, line padding included, so that the result outlives the lock. A
// refused lock gives an empty vector, which makes a comparison with non-empty expected bytes fail
// instead of reading through null.
std::vector<juce::uint8> bytesOf (ColorBuffer& buffer)
{
    const auto* bytes = buffer.lockForReading();

    if (bytes == nullptr)
        return {};

    std::vector<juce::uint8> result (bytes, bytes + buffer.getDataSize());
    buffer.unlockReading (bytes);
    return result;
}

/** The bytes of one JUCE pixel as they lie in memory (signed steps: a bottom-up image has a
    negative line stride, which JUCE's own pointer helpers step through as unsigned). */
std::vector<juce::uint8> juceBytesAt (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // The casts keep both products signed. With a line stride of -4, y = 2 steps 8 bytes back from
    // data; with a stride of 16 and 3-byte pixels, (4, 2) lies at 2 * 16 + 4 * 3 = 44.
    const auto* pixel = data.data + (std::ptrdiff_t) y * data.lineStride + (std::ptrdiff_t) x * data.pixelStride;
    return { pixel, pixel + data.pixelStride };
}

/** Remembers the objects a buffer reported as changed, in order. */
struct ChangeSpy : public zek::View
{
    // Holds bare addresses of the reported objects (the callback's second argument), so they can
    // be compared only while those objects exist.
    std::vector<zek::Object*> changed;
    void objectChanged (zek::Object&, zek::Object& changedObject) override    { changed.push_back (&changedObject); }
};

/** Exports source and loads the State into a new buffer; answers the load's result. */
bool reloadInto (const OwnedColor2dBuffer& source, OwnedColor2dBuffer& target)
{
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    auto state = zek::Object::exportState (source, false, false);
    // An export that yields no state counts as a failed load and leaves the target untouched.
    return state != nullptr && zek::loadObjectFromState (target, context, state, false);
}

//==============================================================================
TEST_F (GraphicsColorBufferTest, LibraryDeclaresTheColorBuffersAndItsSubLibraryTheJuceImageOne)
{
    using zek::declarationstest::expectDeclaration;

    // The expected lists repeat the inherited name and codec ahead of a class's own variables, so
    // a change to ColorBuffer's variables has to be made in all four declarations.
    expectDeclaration ({ "ColorBuffer", "NameableObject", true, { { "name", "String" }, { "codec", "String" } } });
    expectDeclaration ({ "Color2dBuffer", "ColorBuffer", true, { { "name", "String" }, { "codec", "String" } } });
    expectDeclaration ({ "OwnedColor2dBuffer", "Color2dBuffer", false,
                         { { "name", "String" }, { "codec", "String" }, { "pixelFormat", "PixelFormat" },
                           { "lineStride", "Integer" }, { "width", "PositiveInteger" }, { "height", "PositiveInteger" },
                           { "pixelBuffer", "UInt8Buffer" } } });
    expectDeclaration ({ "JuceImageColor2dBuffer", "Color2dBuffer", true, { { "name", "String" }, { "codec", "String" } } });

    // Subclasses inherit the image's class attributes.
    for (auto* name : { "Color2dBuffer", "OwnedColor2dBuffer", "JuceImageColor2dBuffer" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getStringAttribute (nullptr, "friendlyName", {}), "Image");
        EXPECT_EQ (cls->getIntegerAttribute (nullptr, "heightWhenUsedInParameterRow", 0), 180);
    }

    auto* buffer = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics")->findLibrary ("Buffer");
    ASSERT_NE (buffer, nullptr);
    // The order matters, because the loop below compares class by class at the same index.
    // JuceImageColor2dBuffer is absent on purpose: it belongs to the sub-library checked at the
    // end.
    const char* expected[] = { "ColorBuffer", "Color2dBuffer", "OwnedColor2dBuffer", "Color3dBuffer", "OwnedColor3dBuffer",
                               "PixelBuffer", "Pixel1dBuffer", "Pixel2dBuffer", "Pixel3dBuffer", "Pixel2dBufferArray",
                               "PixelCubeMapBuffer", "PixelRectangleBuffer", "SamplerPixelBuffer", "Sampler1d",
                               "Sampler2d", "SamplerRectangle", "Sampler3d", "SamplerCube", "Sampler2dArray",
                               "FrameBuffer" };
    // This must stop the test on a mismatch, since the loop runs to getNumClasses() and would
    // otherwise index past the end of expected.
    ASSERT_EQ (buffer->getNumClasses(), (int) std::size (expected));

    for (int i = 0; i < buffer->getNumClasses(); ++i)
        EXPECT_EQ (buffer->getClassAt (i)->getClassExpressionText(), juce::String (expected[i]));

    ASSERT_EQ (buffer->getNumSubLibraries(), 1);
    auto* color2d = buffer->getSubLibrary (0);
    EXPECT_EQ (color2d->getLibraryName(), "Color2dBuffer");
    ASSERT_EQ (color2d->getNumClasses(), 1);
    EXPECT_EQ (color2d->getClassAt (0)->getClassExpressionText(), "JuceImageColor2dBuffer");
}

TEST_F (GraphicsColorBufferTest, RemovingTheLibraryLeavesNoColorBufferClass)
{
    auto* graphicsLibrary = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics");
    ASSERT_NE (graphicsLibrary, nullptr);
    // Seeing the class present first shows that the null instances below come from the removal,
    // not from a library that was never added.
    ASSERT_NE (OwnedColor2dBufferClass::getInstance(), nullptr);

    // Removing Buffer has to take its sub-library along: JuceImageColor2dBuffer is declared there,
    // and its name and its class instance are both expected to be gone afterwards.
    graphicsLibrary->removeLibrary ("Buffer");

    for (auto* name : { "ColorBuffer", "Color2dBuffer", "OwnedColor2dBuffer", "JuceImageColor2dBuffer", "Color3dBuffer",
                        "PixelBuffer", "Sampler2d", "SamplerPixelBuffer", "FrameBuffer" })
        EXPECT_FALSE (zek::hasClass (name)) << name;

    EXPECT_EQ (JuceImageColor2dBufferClass::getInstance(), nullptr);
    EXPECT_EQ (ColorBufferClass::getInstance(), nullptr);
}

//==============================================================================
TEST_F (GraphicsColorBufferTest, OwnedBufferIsSizedByItsFormatAndAssignsFromAnyImage)
{
    // No stride is given, so it follows from the format: 3 pixels of 4 bytes make 12 per line, and
    // 2 lines make 24 bytes. The new bytes are expected to be zero.
    OwnedColor2dBuffer source (byteFormat (Space::rgba), 3, 2);
    EXPECT_EQ (source.getLineStride(), 12);
    EXPECT_EQ (source.getDataSize(), 24u);
    EXPECT_EQ (source.pixelBuffer.getSize(), 24u);
    EXPECT_FALSE (source.isEmpty());
    EXPECT_EQ (bytesOf (source), std::vector<juce::uint8> (24, 0));
    // Done after the zero check, so that the assignment below has recognisable bytes to carry
    // over.
    fillCounting (source);

    OwnedColor2dBuffer target;
    EXPECT_TRUE (target.isEmpty());
    EXPECT_EQ (target.lockForReading(), target.pixelBuffer.beginRead()); // empty but consistent

    ChangeSpy spy;
    target.addView (&spy);
    ASSERT_TRUE (target.canAssignFrom (source));
    ASSERT_TRUE (target.assignFrom (source));
    // The spy is declared after the target and is therefore destroyed first. Detaching it keeps
    // the target from holding a pointer to a dead view.
    target.removeView (&spy);

    EXPECT_TRUE (target.pixelFormat.equals (source.pixelFormat));
    EXPECT_EQ (target.getWidth(), 3);
    EXPECT_EQ (target.getHeight(), 2);
    EXPECT_EQ (target.getLineStride(), 12);
    EXPECT_EQ (bytesOf (target), bytesOf (source));
    ASSERT_FALSE (spy.changed.empty());
    // Only the last report is pinned down; members may report their own changes earlier. A view
    // that waits for the target itself then sees format, sizes and bytes already in place.
    EXPECT_EQ (spy.changed.back(), &target) << "the whole buffer signals its change last";

    // Any other object is refused and changes nothing.
    PixelFormat notAnImage;
    EXPECT_FALSE (target.canAssignFrom (notAnImage));
    EXPECT_FALSE (target.assignFrom (notAnImage));
    EXPECT_EQ (target.getWidth(), 3);
}

TEST_F (GraphicsColorBufferTest, OwnedBufferResizesClearsAndHonoursAGivenLineStride)
{
    // Three rgb pixels need 9 bytes, but the explicit stride of 16 wins, so 4 lines take 64 bytes.
    OwnedColor2dBuffer padded (byteFormat (Space::rgb), 3, 4, 16);
    EXPECT_EQ (padded.getLineStride(), 16);
    EXPECT_EQ (padded.getDataSize(), 64u);

    // Without a stride argument the old 16 is dropped and the stride is worked out anew: 5 pixels
    // of 2 bytes are 10, times 3 lines are 30 bytes.
    padded.setFormatAndSize (byteFormat (Space::grayScaleAndAlpha), 5, 3);
    EXPECT_EQ (padded.pixelFormat.colorSpace.getValue(), Space::grayScaleAndAlpha);
    EXPECT_EQ (padded.getLineStride(), 10);
    EXPECT_EQ (padded.pixelBuffer.getSize(), 30u);

    padded.clear (zek::Notify::no);
    EXPECT_TRUE (padded.isEmpty());
    EXPECT_EQ (padded.getWidth(), 0);
    EXPECT_EQ (padded.getLineStride(), 0);
    EXPECT_EQ (padded.pixelBuffer.getSize(), 0u);
    EXPECT_EQ (padded.pixelFormat.colorSpace.getValue(), Space::grayScaleAndAlpha) << "the format stays";
}

TEST_F (GraphicsColorBufferTest, LoadingKeepsOnlyBuffersWhosePixelBytesMatchTheirSize)
{
    struct Case { const char* what; int width, height, lineStride; juce::uint64 bytes; bool loads; };
    // The stride must cover a line, and stride times height must match the bytes held. Padded
    // lines pass with 20 * 4 = 80. A stride of 2 fails although 2 * 4 = 8 matches its bytes,
    // because a line needs 16. The huge height asks for 2^30 * 16 = 2^34 bytes, a product that
    // would wrap to 0 in 32 bits.
    const Case cases[] =
    {
        { "4 x 4 rgba with its 64 bytes",                   4, 4, 16, 64, true },
        { "4 x 4 rgba holding 10 bytes",                    4, 4, 16, 10, false },
        { "padded lines with their bytes",                  4, 4, 20, 80, true },
        { "a line stride shorter than a line",              4, 4, 2,  8,  false },
        { "a huge height over a few bytes",                 4, 1 << 30, 16, 64, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OwnedColor2dBuffer source (byteFormat (Space::rgba), 4, 4);
        // The fill has to come before the fields are altered, because a buffer whose sizes and
        // bytes disagree refuses to be locked.
        fillCounting (source);
        // The fields are written one by one, bypassing setFormatAndSize, which would size the
        // bytes to fit. This is how a state with contradictory values gets exported.
        source.width.setValue (c.width, zek::Notify::no);
        source.height.setValue (c.height, zek::Notify::no);
        source.lineStride.setValue (c.lineStride, zek::Notify::no);
        source.pixelBuffer.setSizeInBytes (c.bytes, false);

        OwnedColor2dBuffer loaded;
        EXPECT_EQ (reloadInto (source, loaded), c.loads);

        if (c.loads)
        {
            EXPECT_EQ (loaded.getWidth(), c.width);
            EXPECT_EQ (loaded.getHeight(), c.height);
            EXPECT_EQ (loaded.getLineStride(), c.lineStride);
            EXPECT_EQ (loaded.pixelBuffer.getSize(), c.bytes);
            EXPECT_TRUE (loaded.pixelFormat.equals (source.pixelFormat));
        }
        else
        {
            // A refused load must not leave the rejected sizes behind: the target ends up empty in
            // every dimension, not half loaded.
            EXPECT_EQ (loaded.getWidth(), 0);
            EXPECT_EQ (loaded.getHeight(), 0);
            EXPECT_EQ (loaded.getLineStride(), 0);
            EXPECT_EQ (loaded.pixelBuffer.getSize(), 0u);
            EXPECT_TRUE (loaded.isEmpty());
        }
    }
}

TEST_F (GraphicsColorBufferTest, AnInconsistentBufferCannotBeLocked)
{
    // Edited sizes that the bytes do not back must never hand out getDataSize() bytes.
    OwnedColor2dBuffer buffer (byteFormat (Space::rgba), 2, 2);
    // The buffer still holds 2 * 2 * 4 = 16 bytes, while a stride of 8 times 1000 lines now claims
    // 8000. A caller that trusted getDataSize() would run far past the end, hence the null locks.
    buffer.height.setValue (1000);

    EXPECT_EQ (buffer.lockForReading(), nullptr);
    EXPECT_EQ (buffer.lockForReadWrite(), nullptr);
    EXPECT_EQ (buffer.lockForWriting(), nullptr);
    EXPECT_TRUE (buffer.copyToJuceImage().isNull());
}

//==============================================================================
TEST_F (GraphicsColorBufferTest, CopyPixelsToMatchesLinesOfDifferentStrides)
{
    OwnedColor2dBuffer packed (byteFormat (Space::rgb), 2, 3);      // stride 6
    fillCounting (packed);
    OwnedColor2dBuffer padded (byteFormat (Space::rgb), 2, 3, 8);
    // Only the 6 bytes both strides have in common can be copied per line. The packed buffer ends
    // up as 18 zeros, which also shows that the source's 2 padding bytes per line do not shift the
    // following lines.
    padded.copyPixelsTo (packed, false);                             // zeros over the counting bytes
    EXPECT_EQ (bytesOf (packed), std::vector<juce::uint8> (18, 0));

    fillCounting (packed);
    packed.copyPixelsTo (padded, true);
    // Target lines start at 0, 8 and 16, source lines at 0, 6 and 12. The last two bytes of each
    // target line stay 0, as the narrower source has nothing for them.
    const std::vector<juce::uint8> expected { 1, 2, 3, 4, 5, 6, 0, 0,
                                              7, 8, 9, 10, 11, 12, 0, 0,
                                              13, 14, 15, 16, 17, 18, 0, 0 };
    EXPECT_EQ (bytesOf (padded), expected);

    // Different heights copy nothing.
    OwnedColor2dBuffer shorter (byteFormat (Space::rgb), 2, 2);
    // The source has 3 lines and the target 2, so the target must keep the zeros it was created
    // with.
    packed.copyPixelsTo (shorter, false);
    EXPECT_EQ (bytesOf (shorter), std::vector<juce::uint8> (12, 0));

    // A compressed format copies its whole data, never more than the target holds.
    const PixelFormat dxt1 (Space::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8, PixelCompression::s3tcDxt1);
    // DXT1 stores a 4 x 4 block in 8 bytes, so 8 x 4 pixels are two blocks or 16 bytes. There is
    // no plain line stride to work with, which is why the copy goes by total size.
    OwnedColor2dBuffer blocks (dxt1, 8, 4, 0);
    ASSERT_EQ (blocks.getDataSize(), 16u);
    fillCounting (blocks);
    // The height equals the source's, so the rule about different heights does not apply and the
    // 8-byte limit is what gets tested.
    OwnedColor2dBuffer small (byteFormat (Space::grayScale), 2, 4);   // 8 bytes
    blocks.copyPixelsTo (small, false);
    EXPECT_EQ (bytesOf (small), (std::vector<juce::uint8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
}

//==============================================================================
TEST_F (GraphicsColorBufferTest, BgraBufferSharesItsBytesWithTheJuceImage)
{
    OwnedColor2dBuffer buffer (PixelFormat (Space::bgra, 0, PixelSubSampling::none, zek::BufferComponentType::int8,
                                            PixelCompression::none), 2, 2);
    auto image = buffer.toJuceImage (juce::Image::ARGB);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 2);
    EXPECT_EQ (image.getHeight(), 2);

    {
        // The inner scope ends the Graphics object, and with it the drawing, before the buffer's
        // bytes are examined. The colour is opaque, so premultiplying by alpha leaves its channels
        // as written.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff102030));
    }

    // The drawing landed in the buffer: B, G, R, A.
    EXPECT_EQ (bytesOf (buffer), (std::vector<juce::uint8> { 0x30, 0x20, 0x10, 0xff, 0x30, 0x20, 0x10, 0xff,
                                                             0x30, 0x20, 0x10, 0xff, 0x30, 0x20, 0x10, 0xff }));

    // And the buffer's bytes are what the image reads.
    auto* bytes = buffer.lockForReadWrite();
    // With 4 bytes per pixel, byte 4 is the blue of the second pixel, which is read back below as
    // pixel (1, 0).
    bytes[4] = 0x40;
    buffer.unlockReadWrite (bytes);
    EXPECT_EQ (image.getPixelAt (1, 0).getBlue(), 0x40);

    // A single-channel request, an empty buffer: no shared image.
    EXPECT_NE (buffer.toJuceImage (juce::Image::SingleChannel).getPixelData(), nullptr);
    // The requested format is not honoured: a bgra buffer answers with its own ARGB form, so
    // callers have to check the format of the image they get.
    EXPECT_EQ (buffer.toJuceImage (juce::Image::SingleChannel).getFormat(), juce::Image::ARGB) << "a copy";
    EXPECT_TRUE (OwnedColor2dBuffer().toJuceImage (juce::Image::ARGB).isNull());
}

TEST_F (GraphicsColorBufferTest, BottomUpReferenceImageIsSeenTopDown)
{
    // The flag says that the first line in memory is the lowest one of the picture. The image
    // therefore has to start at the last memory line and step backwards, with no bytes moved.
    OwnedColor2dBuffer buffer (PixelFormat (Space::bgra, PixelFormat::bottomUp, PixelSubSampling::none,
                                            zek::BufferComponentType::int8, PixelCompression::none), 1, 3);
    fillCounting (buffer);   // memory line 0 = 1..4, line 1 = 5..8, line 2 = 9..12
    const auto image = buffer.toJuceImage (juce::Image::ARGB);

    EXPECT_EQ (juceBytesAt (image, 0, 0), (std::vector<juce::uint8> { 9, 10, 11, 12 }));
    EXPECT_EQ (juceBytesAt (image, 0, 2), (std::vector<juce::uint8> { 1, 2, 3, 4 }));

    // A negative line stride without flag V still lays the lines out from the first byte on.
    OwnedColor2dBuffer negative (PixelFormat (Space::bgra, 0, PixelSubSampling::none, zek::BufferComponentType::int8,
                                              PixelCompression::none), 1, 2, -4);
    fillCounting (negative);
    const auto topDown = negative.toJuceImage (juce::Image::ARGB);
    EXPECT_EQ (juceBytesAt (topDown, 0, 1), (std::vector<juce::uint8> { 5, 6, 7, 8 }));
}

TEST_F (GraphicsColorBufferTest, RgbaBufferGivesACopyWithRedAndBlueExchanged)
{
    OwnedColor2dBuffer buffer (byteFormat (Space::rgba), 2, 1);
    fillCounting (buffer);   // R G B A = 1 2 3 4, 5 6 7 8
    const auto image = buffer.toJuceImage (juce::Image::ARGB);
    ASSERT_TRUE (image.isValid());
    // JUCE keeps ARGB pixels as B, G, R, A in memory, so 1 2 3 4 becomes 3 2 1 4; green and alpha
    // keep their places.
    EXPECT_EQ (juceBytesAt (image, 0, 0), (std::vector<juce::uint8> { 3, 2, 1, 4 }));
    EXPECT_EQ (juceBytesAt (image, 1, 0), (std::vector<juce::uint8> { 7, 6, 5, 8 }));

    auto* bytes = buffer.lockForReadWrite();
    bytes[0] = 99;
    buffer.unlockReadWrite (bytes);
    // Byte 0 of the buffer is red, which sits at index 2 of the JUCE pixel. Shared memory could
    // not still show 1 there after the write of 99.
    EXPECT_EQ (juceBytesAt (image, 0, 0)[2], 1) << "the image is a copy";
}

TEST_F (GraphicsColorBufferTest, CopyToJuceImageConvertsEachColorSpace)
{
    struct Case
    {
        const char* what;
        juce::int64 colorSpace;
        int flags;
        // Chosen per case, because it sets the pixel size: rgba takes 4 bytes as uint10_10_10_2
        // but 8 as uint16.
        juce::int64 componentType;
        int width, height;
        std::vector<juce::uint8> source;
        juce::Image::PixelFormat juceFormat;
        std::vector<std::vector<juce::uint8>> pixels;   // top-down, left to right, as JUCE keeps them
    };

    using Type = zek::BufferComponentType;
    // Grey is repeated into three channels, with alpha 255 unless the source has its own. The rgb
    // orders swap the outer bytes, the bgr orders pass unchanged, and bottom-up reverses the
    // lines. A packed 10-10-10-2 pixel is exchanged as four plain bytes, without unpacking its bit
    // fields. The 8-byte pixel gives its first three bytes, exchanged, and an opaque alpha.
    const Case cases[] =
    {
        { "grayScale", Space::grayScale, 0, Type::uint8, 2, 1, { 7, 200 }, juce::Image::ARGB, { { 7, 7, 7, 255 }, { 200, 200, 200, 255 } } },
        { "grayScaleAndAlpha", Space::grayScaleAndAlpha, 0, Type::uint8, 1, 1, { 9, 30 }, juce::Image::ARGB, { { 9, 9, 9, 30 } } },
        { "rgb", Space::rgb, 0, Type::uint8, 1, 2, { 1, 2, 3, 4, 5, 6 }, juce::Image::RGB, { { 3, 2, 1 }, { 6, 5, 4 } } },
        { "bgr", Space::bgr, 0, Type::uint8, 2, 1, { 1, 2, 3, 4, 5, 6 }, juce::Image::RGB, { { 1, 2, 3 }, { 4, 5, 6 } } },
        { "bgr bottom-up", Space::bgr, PixelFormat::bottomUp, Type::uint8, 1, 2, { 1, 2, 3, 4, 5, 6 }, juce::Image::RGB,
          { { 4, 5, 6 }, { 1, 2, 3 } } },
        { "bgra", Space::bgra, 0, Type::uint8, 1, 1, { 1, 2, 3, 4 }, juce::Image::ARGB, { { 1, 2, 3, 4 } } },
        { "rgba, 4 bytes", Space::rgba, 0, Type::uint10_10_10_2, 1, 1, { 1, 2, 3, 4 }, juce::Image::ARGB, { { 3, 2, 1, 4 } } },
        { "rgba, 8 bytes: opaque", Space::rgba, 0, Type::uint16, 1, 1, { 1, 2, 3, 4, 5, 6, 7, 8 }, juce::Image::ARGB, { { 3, 2, 1, 255 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const PixelFormat format (c.colorSpace, c.flags, PixelSubSampling::none, c.componentType, PixelCompression::none);
        OwnedColor2dBuffer buffer (format, c.width, c.height);
        // Guards the memcpy below: a case whose source list does not fit its format and size stops
        // here.
        ASSERT_EQ (buffer.getDataSize(), c.source.size());
        auto* bytes = buffer.lockForWriting();
        std::memcpy (bytes, c.source.data(), c.source.size());
        buffer.unlockWriting (bytes);

        const auto image = buffer.copyToJuceImage();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getFormat(), c.juceFormat);

        // The index runs along a line first: at width 1, i = 1 is (0, 1), the second line; at
        // width 2 it is (1, 0), the second pixel.
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ (juceBytesAt (image, (int) i % c.width, (int) i / c.width), c.pixels[i]) << "pixel " << i;
    }

    // No JUCE form: cmy, a later colour space, a compressed format, an empty buffer.
    EXPECT_TRUE (OwnedColor2dBuffer (byteFormat (Space::cmy), 2, 2).copyToJuceImage().isNull());
    EXPECT_TRUE (OwnedColor2dBuffer (byteFormat (Space::yuvItu709), 2, 2).copyToJuceImage().isNull());
    EXPECT_TRUE (OwnedColor2dBuffer (PixelFormat (Space::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8,
                                                  PixelCompression::s3tcDxt5), 8, 8, 0).copyToJuceImage().isNull());
    EXPECT_TRUE (OwnedColor2dBuffer().copyToJuceImage().isNull());
}

TEST_F (GraphicsColorBufferTest, PaddedLinesCopyEveryLineWhole)
{
    // Equal, padded strides on both sides (JUCE pads RGB lines to 4 bytes): the last line must arrive too.
    OwnedColor2dBuffer buffer (byteFormat (Space::bgr), 5, 3, 16);
    // The case depends on JUCE using the same stride of 16 for 5 RGB pixels (15 bytes plus 1 of
    // padding). Should that change, the test would no longer cover equal strides, so it stops.
    ASSERT_EQ (juce::Image::BitmapData (juce::Image (juce::Image::RGB, 5, 3, false), juce::Image::BitmapData::readOnly).lineStride, 16);
    fillCounting (buffer);
    const auto image = buffer.copyToJuceImage();
    // Pixel (4, 2) begins at 2 * 16 + 4 * 3 = 44, and counting from 1 puts 45 there. It is the
    // last pixel of the last line, the first to go missing if the copied length fell short.
    EXPECT_EQ (juceBytesAt (image, 4, 2), (std::vector<juce::uint8> { 45, 46, 47 }));

    OwnedColor2dBuffer wide (byteFormat (Space::bgra), 1, 2, 12);
    fillCounting (wide);
    EXPECT_EQ (juceBytesAt (wide.copyToJuceImage(), 0, 1), (std::vector<juce::uint8> { 13, 14, 15, 16 }));
}

//==============================================================================
TEST_F (GraphicsColorBufferTest, JuceImageBufferSharesTheImageUntilWrittenThrough)
{
    juce::Image image (juce::Image::ARGB, 3, 2, true);
    image.setPixelAt (0, 0, juce::Colour (0xff112233));
    // Copying a juce::Image shares its pixel data, so this second reference shows whether a write
    // through the buffer reaches other holders.
    const juce::Image sharer = image;

    auto buffer = createJuceImageColor2dBuffer (image);
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->getPixelFormat().colorSpace.getValue(), Space::bgra);
    EXPECT_EQ (buffer->getPixelFormat().getFlagsText(), "M....");
    EXPECT_EQ (buffer->getBytesPerPixel(), 4);
    EXPECT_EQ (buffer->getWidth(), 3);
    EXPECT_EQ (buffer->getHeight(), 2);
    EXPECT_EQ (buffer->getLineStride(), juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).lineStride);
    EXPECT_EQ (buffer->lockForReading()[0], 0x33);

    // Asking for write access is the point at which the buffer has to part from the shared pixels.
    // The plain read above leaves them shared.
    auto* bytes = buffer->lockForReadWrite();
    ASSERT_NE (bytes, nullptr);
    bytes[0] = 0x99;
    buffer->unlockReadWrite (bytes);

    EXPECT_EQ (sharer.getPixelAt (0, 0).getBlue(), 0x33) << "images that shared the pixels keep theirs";
    // The buffer now holds different pixel data from the local image, so its current content has
    // to be fetched through getImage().
    EXPECT_EQ (buffer->getImage().getPixelAt (0, 0).getBlue(), 0x99);
    EXPECT_EQ (buffer->lockForReading()[0], 0x99) << "reads see what was written";

    EXPECT_EQ (createJuceImageColor2dBuffer (juce::Image()), nullptr);

    struct Case { juce::Image::PixelFormat format; juce::int64 colorSpace; int bytesPerPixel; };
    for (const auto& c : { Case { juce::Image::RGB, Space::bgr, 3 }, Case { juce::Image::SingleChannel, Space::grayScale, 1 } })
    {
        JuceImageColor2dBuffer other (juce::Image (c.format, 2, 2, true));
        EXPECT_EQ (other.getPixelFormat().colorSpace.getValue(), c.colorSpace);
        EXPECT_EQ (other.getBytesPerPixel(), c.bytesPerPixel);
        // The premultiplied flag is expected for these formats too, although neither has an alpha
        // channel.
        EXPECT_TRUE (other.getPixelFormat().hasFlag (PixelFormat::premultipliedAlpha));
    }
}

TEST_F (GraphicsColorBufferTest, JuceImageBufferAssignsIntoAnOwnedBuffer)
{
    juce::Image image (juce::Image::RGB, 5, 3, true);
    image.setPixelAt (4, 2, juce::Colour (0xff0a0b0c));
    JuceImageColor2dBuffer source (image);

    OwnedColor2dBuffer target;
    ASSERT_TRUE (source.convertTo (target));
    EXPECT_EQ (target.pixelFormat.colorSpace.getValue(), Space::bgr);
    EXPECT_EQ (target.getWidth(), 5);
    // The source's stride is taken over instead of being worked out from the width. That keeps the
    // padding in place and lets the next check compare both buffers byte for byte.
    EXPECT_EQ (target.getLineStride(), source.getLineStride());
    EXPECT_EQ (bytesOf (target), bytesOf (source));
    EXPECT_EQ (juceBytesAt (target.copyToJuceImage(), 4, 2), (std::vector<juce::uint8> { 0x0c, 0x0b, 0x0a }));
}

} // namespace
} // namespace graphics
