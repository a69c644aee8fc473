// Frame metadata embedded in the last rows of video frames, read back from colour buffers of every
// cell layout (8-bit RGBA, the two 4:2:2 layouts, floats, packed words, padded lines), the failures
// that leave the metadata as it was, and the frame accuracy counters of a sequence of frame numbers.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/FrameMetadataTestPainter.h"

#include <glm/gtc/type_ptr.hpp>

namespace palvo
{
namespace
{

/** The pixel format of a test buffer, as a table holds it. */
struct FrameMetadataTestFormat
{
    // The defaults let a table row name just the colour space and component type for a plain,
    // uncompressed format.
    int colorSpace, componentType, subSampling = graphics::PixelSubSampling::none, compression = 0;
};

/** A colour buffer over bytes of its own whose width, height, stride and byte count are whatever the
    test says, as a buffer from a capture driver may report them; counts its locks. */
class FrameMetadataTestBuffer : public graphics::Color2dBuffer
{
public:
    // The byte count is passed apart from height and stride, so a case can report a buffer with
    // fewer bytes than its rows would need. All bytes start at 0.
    FrameMetadataTestBuffer (const FrameMetadataTestFormat& f, int w, int h, int stride, size_t numBytes)
        : format (f.colorSpace, 0, f.subSampling, f.componentType, f.compression),
          width (w), height (h), lineStride (stride), bytes (numBytes, 0)
    {
    }

    const graphics::PixelFormat& getPixelFormat() const override   { return format; }
    int getWidth() const override                                   { return width; }
    int getHeight() const override                                  { return height; }
    int getLineStride() const override                              { return lineStride; }
    juce::uint64 getDataSize() const override                       { return bytes.size(); }

    // A refused lock returns null before the counter is raised, so it leaves locks at 0 and calls
    // for no unlock.
    const juce::uint8* lockForReading() override
    {
        if (refuseLocks)
            return nullptr;

        ++locks;
        return bytes.data();
    }

    bool unlockReading (const juce::uint8* data) override
    {
        // The decoder has to hand back the very pointer it got from lockForReading.
        EXPECT_EQ (data, bytes.data());
        ++unlocks;
        return true;
    }

    // Read-write locks stay out of the counters, so locks and unlocks tell about reading alone.
    juce::uint8* lockForReadWrite() override                        { return refuseLocks ? nullptr : bytes.data(); }
    bool unlockReadWrite (juce::uint8*) override                    { return true; }

    graphics::PixelFormat format;
    int width, height, lineStride;
    std::vector<juce::uint8> bytes;
    // Set by a test to make both kinds of lock fail.
    bool refuseLocks = false;
    int locks = 0, unlocks = 0;
};

// Fills the matrix with sixteen different values half a unit apart. Starting at -2.0 they run up
// to 5.5, and starting at 10.25 up to 17.75, so the two matrices used here share no value and a
// swapped matrix or a misplaced element shows. A float holds all of these values exactly.
glm::mat4 frameMetadataMatrix (float first)
{
    glm::mat4 matrix;

    for (int i = 0; i < 16; ++i)
        glm::value_ptr (matrix)[i] = first + (float) i * 0.5f;

    return matrix;
}

/** The metadata that the tests send: frame 4321, camera 3, two distinct matrices. */
test::FrameMetadataWords frameMetadataSent (juce::uint32 checkWord = 1664)
{
    // The check word is open to the caller so that the failure test can send 1663, which the
    // decoder must refuse, with everything else unchanged.
    return test::makeFrameMetadataWords (4321, 3, frameMetadataMatrix (-2.0f), frameMetadataMatrix (10.25f), checkWord);
}

void expectFrameMetadataSent (const VideoFrameMetadata& metadata)
{
    EXPECT_EQ (metadata.frameNumber.getValue(), 4321);
    EXPECT_EQ (metadata.cameraId.getValue(), 3);

    // Both matrices come back exactly, every element in its place.
    const auto projection = frameMetadataMatrix (-2.0f), view = frameMetadataMatrix (10.25f);

    // Compares for equality without a tolerance: the elements must come back unrounded.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (glm::value_ptr (metadata.projectionMatrix.getMatrix())[i], glm::value_ptr (projection)[i]) << i;
        EXPECT_EQ (glm::value_ptr (metadata.viewMatrix.getMatrix())[i], glm::value_ptr (view)[i]) << i;
    }
}

class PalvoSDKVideoFrameMetadataTest : public enginetest::EngineModelTest {};

//==============================================================================
TEST_F (PalvoSDKVideoFrameMetadataTest, TheMetadataIsReadFromTheLastRowsOfEveryCellLayout)
{
    using Type = zek::BufferComponentType;
    using Space = graphics::PixelColorSpace;
    using Sub = graphics::PixelSubSampling;

    struct Case
    {
        // Names the case in the trace of a failed expectation.
        const char* what;
        FrameMetadataTestFormat format;
        int width, height, stride;
        float threshold;
        // Holds the first row, the cells in a row, the bytes from one cell to the next and the
        // offset of the component within a cell. The 1120 cells fill the last rows: at width 640
        // they need 2, so in a height of 480 they start at row 478; at width 700 they also need 2,
        // so in a height of 10 they start at row 8.
        test::FrameMetadataCellPlacement placement;     // where a sender puts the cells
        // Where elsewhere is 255, a decoder that looked at a wrong row or byte would take unlit
        // cells for lit ones and fail the case.
        std::vector<juce::uint8> lit, unlit, elsewhere; // the cells' components, and every other byte
    };

    // Gives the four bytes of a float as they lie in memory, the form in which the painter writes
    // a component.
    const auto f32 = [] (float value) { std::vector<juce::uint8> b (4); std::memcpy (b.data(), &value, 4); return b; };

    // Components are listed low byte first: for uint16, 0x00 0x01 is 256 and lit, while 0x7f 0x00
    // is 127 and unlit. Several unlit values sit right at the limit, such as the float 0.5 with
    // threshold 0.5 and the half float 0.25 with threshold 0.25, so a value equal to the threshold
    // must read as unlit. In the uyvy422rgba case a row of 640 * 4 bytes has a luma byte in every
    // second place, which makes 1280 cells.
    const Case cases[] =
    {
        { "1920 RGBA 8-bit: the last row", FrameMetadataTestFormat { Space::rgba, Type::uint8 }, 1920, 1080, 1920 * 4, 0.5f,
          { 1079, 1920, 4, 0 }, { 200 }, { 10 }, { 255 } },
        { "640 RGBA 8-bit: the last 2 rows", FrameMetadataTestFormat { Space::rgba, Type::uint8 }, 640, 480, 640 * 4, 0.5f,
          { 478, 640, 4, 0 }, { 255 }, { 0 }, { 255 } },
        { "threshold 0.5 lights 128, not 127", FrameMetadataTestFormat { Space::rgba, Type::uint8 }, 1200, 4, 1200 * 4, 0.5f,
          { 3, 1200, 4, 0 }, { 128 }, { 127 }, { 0 } },
        { "640 uyvy422rgba: 1280 cells, the luma bytes of the last row",
          FrameMetadataTestFormat { Space::yuvItu709, Type::uint8, Sub::uyvy422rgba }, 640, 360, 640 * 4, 0.5f,
          { 359, 1280, 2, 1 }, { 235 }, { 16 }, { 255 } },
        { "uyvy422 8-bit: the luma byte of each pixel", FrameMetadataTestFormat { Space::yuvItu709, Type::uint8, Sub::uyvy422 },
          1280, 720, 1280 * 2, 0.5f, { 719, 1280, 2, 1 }, { 235 }, { 16 }, { 255 } },
        { "padded lines: rows are a stride apart", FrameMetadataTestFormat { Space::rgba, Type::uint8 }, 700, 10, 700 * 4 + 36, 0.5f,
          { 8, 700, 4, 0 }, { 255 }, { 0 }, { 255 } },
        { "float32 RGBA: magnitudes above the threshold", FrameMetadataTestFormat { Space::rgba, Type::float32 }, 1120, 3, 1120 * 16, 0.5f,
          { 2, 1120, 16, 0 }, f32 (-0.75f), f32 (0.5f), { 0x7f } },
        { "float16 grey: half floats", FrameMetadataTestFormat { Space::grayScale, Type::float16 }, 1120, 2, 1120 * 2, 0.25f,
          { 1, 1120, 2, 0 }, { 0x00, 0x3c } /* 1.0 */, { 0x00, 0x34 } /* 0.25 */, { 0x00, 0x3c } },
        { "uint16 RGBA: the 16-bit value above 127", FrameMetadataTestFormat { Space::rgba, Type::uint16 }, 1120, 2, 1120 * 8, 0.5f,
          { 1, 1120, 8, 0 }, { 0x00, 0x01 }, { 0x7f, 0x00 }, { 0xff } },
        { "int8 grey: a negative value is a large unsigned one", FrameMetadataTestFormat { Space::grayScale, Type::int8 }, 1120, 2, 1120, 0.5f,
          { 1, 1120, 1, 0 }, { 0xff }, { 0x7f }, { 0 } },
        { "int24 grey: sign-extended", FrameMetadataTestFormat { Space::grayScale, Type::int24 }, 1120, 1, 1120 * 3, 0.5f,
          { 0, 1120, 3, 0 }, { 0x00, 0x00, 0x80 }, { 0x7f, 0x00, 0x00 }, { 0 } },
        { "10-bit words: any bit above the two lowest", FrameMetadataTestFormat { Space::rgba, Type::uint2_10_10_10 }, 1120, 1, 1120 * 4, 0.5f,
          { 0, 1120, 4, 0 }, { 0x04, 0, 0, 0 }, { 0x03, 0, 0, 0 }, { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The size follows the stride and not the width, so it includes the padding: the case with
        // padded lines has 700 * 4 + 36 = 2836 bytes a row and 28360 in all.
        FrameMetadataTestBuffer buffer (c.format, c.width, c.height, c.stride, (size_t) c.stride * (size_t) c.height);

        // Every byte outside the cells' components holds `elsewhere`: what the decoder reads there is noise.
        for (size_t i = 0; i < buffer.bytes.size(); ++i)
            buffer.bytes[i] = c.elsewhere[i % c.elsewhere.size()];

        // Has to come after the fill above, which would otherwise overwrite the cells.
        test::paintFrameMetadataCells (buffer.bytes.data(), c.stride, c.placement, frameMetadataSent(), c.lit, c.unlit);

        VideoFrameMetadata metadata;
        juce::String error;
        EXPECT_TRUE (metadata.decodeFromColorBuffer (buffer, c.threshold, error)) << error;
        EXPECT_EQ (error, juce::String());
        expectFrameMetadataSent (metadata);
        // Decoding takes one read lock for the whole frame and gives it back.
        EXPECT_EQ (buffer.locks, 1);
        EXPECT_EQ (buffer.unlocks, 1);
    }
}

// Uses the library's own buffer class in place of the test buffer, so the stride, the data size
// and the locking come from there.
TEST_F (PalvoSDKVideoFrameMetadataTest, AnOwnedRgbaFrameCarriesItsMetadataAsSendersPaintIt)
{
    graphics::OwnedColor2dBuffer frame (graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8), 1920, 1080);
    ASSERT_TRUE (test::paintFrameMetadataRgba8 (frame, frameMetadataSent()));

    VideoFrameMetadata metadata;
    juce::String error;
    ASSERT_TRUE (metadata.decodeFromColorBuffer (frame, 0.5f, error)) << error;
    expectFrameMetadataSent (metadata);

    // Decoding the same frame again changes nothing.
    const auto changes = metadata.frameNumber.getNumChanges() + metadata.viewMatrix.x.x.getNumChanges();
    // The changes were summed after the first decoding, so a notification sent for setting an
    // equal value again would raise the sum.
    ASSERT_TRUE (metadata.decodeFromColorBuffer (frame, 0.5f, error));
    EXPECT_EQ (metadata.frameNumber.getNumChanges() + metadata.viewMatrix.x.x.getNumChanges(), changes);
}

TEST_F (PalvoSDKVideoFrameMetadataTest, AFrameThatCannotCarryTheMetadataFailsAndChangesNothing)
{
    using Type = zek::BufferComponentType;
    const FrameMetadataTestFormat rgba8 { graphics::PixelColorSpace::rgba, Type::uint8 };
    // Differs from rgba8 in nothing but a compression other than 0, so that alone has to cause the
    // failure.
    auto compressed = rgba8;
    compressed.compression = 1;

    struct Case
    {
        const char* what;
        FrameMetadataTestFormat format;
        int width, height, stride;
        // Chosen apart from height and stride, since some cases need the two to disagree.
        size_t numBytes;
        juce::uint32 checkWord;
        bool refuseLocks;
        const char* error;
    };

    const char* notDecoded = "Could not properly decode frame metadata";
    // Each row gives one reason to fail. The stride case is 4 bytes short of the 7680 that a line
    // of 1920 pixels takes. The case with too few bytes has 3 * 7680 + 100 = 23140, where four
    // rows need 30720. At 640 x 1 there is room for 640 of the 1120 cells.
    const Case cases[] =
    {
        { "check word 1663", rgba8, 1920, 4, 1920 * 4, 1920 * 4 * 4, 1663, false, notDecoded },
        { "640 x 1: the metadata needs 2 rows", rgba8, 640, 1, 640 * 4, 640 * 4, 1664, false, notDecoded },
        { "no width", rgba8, 0, 4, 1920 * 4, 1920 * 4 * 4, 1664, false, notDecoded },
        { "no height", rgba8, 1920, 0, 1920 * 4, 1920 * 4, 1664, false, notDecoded },
        { "a stride below a line", rgba8, 1920, 4, 1920 * 4 - 4, 1920 * 4 * 4, 1664, false, notDecoded },
        { "a negative stride", rgba8, 1920, 4, -1920 * 4, 1920 * 4 * 4, 1664, false, notDecoded },
        { "fewer bytes than the rows", rgba8, 1920, 4, 1920 * 4, 1920 * 4 * 3 + 100, 1664, false, notDecoded },
        { "a compressed format", compressed, 1920, 4, 1920 * 4, 1920 * 4 * 4, 1664, false, notDecoded },
        { "no lock", rgba8, 1920, 4, 1920 * 4, 1920 * 4 * 4, 1664, true, "Could not read lock on color buffer" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FrameMetadataTestBuffer buffer (c.format, c.width, c.height, c.stride, c.numBytes);

        // Cells painted wherever they fit, so that only the reason named makes the decoding fail.
        if (c.width > 0 && c.height > 0 && c.stride > 0)
        {
            // Rounds the division up to get the rows that 1120 cells need: 3039 / 1920 gives 1 and
            // 1759 / 640 gives 2, which jmin cuts to 1 for the frame with a single row. The width
            // is above 0 here, as the division requires.
            const auto rows = juce::jmin (c.height, (1120 + c.width - 1) / c.width);
            // Painting goes to a larger block first because the cells may not fit the buffer under
            // test. The extra line takes the second row of cells in the 640 x 1 case.
            std::vector<juce::uint8> large ((size_t) c.stride * (size_t) (juce::jmax (c.height, rows) + 1));
            test::paintFrameMetadataCells (large.data(), c.stride, { c.height - rows, c.width, 4, 0 },
                                           frameMetadataSent (c.checkWord), { 255 }, { 0 });
            // Copies as many bytes as the buffer reports, which cuts off what does not fit: with
            // 23140 bytes, just the first 100 of the last row arrive. The block must be at least
            // as large as the buffer, which holds for the cases that get here.
            std::memcpy (buffer.bytes.data(), large.data(), buffer.bytes.size());
        }

        // The painting above wrote to the bytes directly, so it needed no lock and works for the
        // refusing buffer too.
        buffer.refuseLocks = c.refuseLocks;

        VideoFrameMetadata metadata;
        // The values 77 and 5 differ from the 4321 and 3 being sent, so a partly stored result
        // would show.
        metadata.frameNumber.setValue (77);
        metadata.cameraId.setValue (5);
        // Summed after the two values are set, so a later difference comes from the decoding
        // alone. It also reveals a value that was changed and then put back. The matrices are
        // watched through their first and last elements.
        const auto before = metadata.frameNumber.getNumChanges() + metadata.cameraId.getNumChanges()
                          + metadata.projectionMatrix.x.x.getNumChanges() + metadata.viewMatrix.w.w.getNumChanges();

        juce::String error;
        EXPECT_FALSE (metadata.decodeFromColorBuffer (buffer, 0.5f, error));
        EXPECT_EQ (error, juce::String (c.error));
        EXPECT_EQ (metadata.frameNumber.getValue(), 77);
        EXPECT_EQ (metadata.cameraId.getValue(), 5);
        // A new metadata object starts with identity matrices, so identity here means that neither
        // was written.
        EXPECT_TRUE (metadata.projectionMatrix.isIdentity());
        EXPECT_TRUE (metadata.viewMatrix.isIdentity());
        EXPECT_EQ (metadata.frameNumber.getNumChanges() + metadata.cameraId.getNumChanges()
                     + metadata.projectionMatrix.x.x.getNumChanges() + metadata.viewMatrix.w.w.getNumChanges(), before);
        EXPECT_EQ (buffer.unlocks, buffer.locks) << "the read lock is released on every path";
        // Except for the refused lock, each failure expects exactly one lock, even where the
        // reported size or format already rules the frame out.
        EXPECT_EQ (buffer.locks, c.refuseLocks ? 0 : 1);
    }
}

//==============================================================================
TEST_F (PalvoSDKVideoFrameMetadataTest, FrameNumbersCountMissingsDropsAndBackdrops)
{
    FrameAccuracyStatistics statistics;
    // The value -1 means that no number has been added yet.
    EXPECT_EQ (statistics.getLastFrameNumber(), -1);

    // The three counts are running totals after the step, not what the step itself adds.
    struct Step { juce::int64 number; bool result; int missings, drops, backdrops; };
    // The steps share one statistics object, so their order matters. The second 6 repeats the last
    // number: it counts as missing and is the one step that returns false. From 6 to 9 is a jump
    // forward and adds one drop, from 9 to 3 goes back and adds one backdrop, and 4 follows 3 and
    // adds nothing.
    const Step steps[] =
    {
        { 5, true, 0, 0, 0 },
        { 6, true, 0, 0, 0 },
        { 6, false, 1, 0, 0 },
        { 9, true, 1, 1, 0 },       // one drop per jump, whatever its size
        { 3, true, 1, 1, 1 },
        { 4, true, 1, 1, 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.number);
        EXPECT_EQ (statistics.addFrameNumber (step.number), step.result);
        EXPECT_EQ (statistics.numMissings.getValue(), step.missings);
        EXPECT_EQ (statistics.numDrops.getValue(), step.drops);
        EXPECT_EQ (statistics.numBackdrops.getValue(), step.backdrops);
        // The last number is replaced at each step, also after a repeat or a step back, so the
        // next number is judged against it.
        EXPECT_EQ (statistics.getLastFrameNumber(), step.number);
    }

    // A reset forgets the last number: the next one starts a new sequence, even a repeat of it.
    const auto dropChanges = statistics.numDrops.getNumChanges();
    // The count of drops stood at 1 before this call, so setting it to 0 is a change that can be
    // notified.
    statistics.resetFrameStatistics();
    EXPECT_EQ (statistics.numDrops.getNumChanges(), dropChanges + 1) << "with change notification";

    for (auto* counter : { &statistics.numDrops, &statistics.numBackdrops, &statistics.numMissings })
        EXPECT_EQ (counter->getValue(), 0);

    EXPECT_EQ (statistics.getLastFrameNumber(), -1);
    // The last number before the reset was also 4. Without the reset this call would return false
    // and count a missing frame.
    EXPECT_TRUE (statistics.addFrameNumber (4));
    EXPECT_EQ (statistics.numMissings.getValue(), 0);

    // Numbers at both ends of the range are compared without overflowing.
    EXPECT_TRUE (statistics.addFrameNumber (std::numeric_limits<juce::int64>::max()));
    EXPECT_TRUE (statistics.addFrameNumber (std::numeric_limits<juce::int64>::min()));
    EXPECT_TRUE (statistics.addFrameNumber (std::numeric_limits<juce::int64>::max()));
    // From 4 to the maximum is the first drop, from the maximum to the minimum the backdrop, and
    // from the minimum to the maximum the second drop. The distance between the two ends does not
    // fit in juce::int64, nor does the maximum plus one, so neither can be computed in that type
    // to classify a step.
    EXPECT_EQ (statistics.numDrops.getValue(), 2);
    EXPECT_EQ (statistics.numBackdrops.getValue(), 1);
}

} // namespace
} // namespace palvo
