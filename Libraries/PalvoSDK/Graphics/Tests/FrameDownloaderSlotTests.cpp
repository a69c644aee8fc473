/*
 * Checks how a FrameDownloader reads textures back from the GPU and how its slots take turns.
 * Sources are set first, then configure builds the slots for a format, size, gamma and mipmap
 * choice, and from then on encodeAndDownload returns pixel buffers. A synchronous call returns the
 * frame it was given, while an asynchronous one returns the frame of the call before, so the tests
 * depend on the exact order of calls. Each texture has a single colour, which lets the bytes of
 * one pixel tell which frame came back and in which channel order.
 */
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelEncoderGpuFixture.h"
#include "PalvoSDK/Type/FrameDownloader.h"


namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

// One unsigned byte per component and no subsampling, so the byte order of a pixel follows
// directly from the colour space and the values can be compared as small integers.
PixelFormat downloaderSlotFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

/** The first pixel's bytes of the only buffer of a read-back, or "none" when none came back. */
juce::String downloaderSlotFirstPixel (const std::vector<graphics::Color2dBuffer*>& buffers)
{
    // Checked before the dereference, so a missing or unexpected result shows up as "none" in the
    // failed comparison instead of crashing the test.
    if (buffers.size() != 1 || buffers.front() == nullptr)
        return "none";

    auto& buffer = *buffers.front();
    // The bytes are turned into strings while the lock is held, and the same pointer is handed
    // back to unlockReading, so nothing refers to the buffer's memory afterwards.
    const auto* bytes = buffer.lockForReading();
    juce::StringArray values;

    // The format decides how many numbers are listed: an rgb buffer gives three, as in "0 0 255",
    // and an rgba or bgra one gives four.
    for (juce::uint64 i = 0; i < buffer.getPixelFormat().getBytesPerPixel(); ++i)
        values.add (juce::String (bytes[i]));

    buffer.unlockReading (bytes);
    return values.joinIntoString (" ");
}

//==============================================================================
/** The SDK on a surfaceless context, whose downloaders' encoders draw with the test's standard
    resources, with sampled textures of one colour each. */
class PalvoSDKFrameDownloaderSlotTest : public test::PixelEncoderGpuTest
{
protected:
    /** A 4 × 2 sampled texture of one rgba colour (bytes r, g, b, a). */
    Sampler2dTexture& makeTexture (juce::uint32 colour)
    {
        // The texel function ignores its coordinates, so every pixel is equal and the first one
        // stands for the whole image, whichever row comes first in memory.
        return PixelEncoderGpuTest::makeTexture (4, 2, [colour] (int, int)
        {
            // For 0xff0000ff the shifts give 255, 0, 0 and 255. The top byte needs no mask because
            // the colour is unsigned and the shift brings in zeros.
            return test::PixelEncoderGpuTexel ((int) (colour >> 24), (int) (colour >> 16) & 255, (int) (colour >> 8) & 255, (int) colour & 255);
        });
    }
};

TEST_F (PalvoSDKFrameDownloaderSlotTest, ConfigureRebuildsTheSlotsOnlyWhenASettingChanges)
{
    FrameDownloader downloader;
    UniformTexture owner;
    downloader.setSources (&owner, context);
    EXPECT_EQ (downloader.getOwner(), &owner);
    EXPECT_EQ (downloader.getGraphicsContext(), context);

    const auto rgba = downloaderSlotFormat (PixelColorSpace::rgba);
    // needsReconfiguration answers the same question as configure but builds nothing, so the
    // configure that follows still reports true.
    EXPECT_TRUE (downloader.needsReconfiguration (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no)) << "the first configure builds";
    EXPECT_FALSE (downloader.needsReconfiguration (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_FALSE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));

    struct Case { const char* change; PixelFormat format; int width, height; double gamma; FrameDownloader::Mipmaps mipmaps; };
    // The rows build on each other: each keeps the settings of the row before and changes one,
    // starting from the rgba configuration above. A true result can therefore only come from the
    // setting named in the row, and reordering the rows would lose that.
    const Case cases[] = {
        { "format", downloaderSlotFormat (PixelColorSpace::bgra), 4, 2, 2.2, FrameDownloader::Mipmaps::no },
        { "flag of the format", downloaderSlotFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 4, 2, 2.2, FrameDownloader::Mipmaps::no },
        { "width", downloaderSlotFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 8, 2, 2.2, FrameDownloader::Mipmaps::no },
        { "height", downloaderSlotFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 8, 4, 2.2, FrameDownloader::Mipmaps::no },
        { "gamma", downloaderSlotFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 8, 4, 1.0, FrameDownloader::Mipmaps::no },
        { "mipmaps", downloaderSlotFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 8, 4, 1.0, FrameDownloader::Mipmaps::yes },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        EXPECT_TRUE (downloader.configure (c.format, c.width, c.height, c.gamma, c.mipmaps));
        // Repeating the same settings must report no change, which shows that the first call
        // stored all of them.
        EXPECT_FALSE (downloader.configure (c.format, c.width, c.height, c.gamma, c.mipmaps));
        EXPECT_EQ (downloader.getWidth(), c.width);
        EXPECT_EQ (downloader.getGamma(), c.gamma);
        EXPECT_TRUE (downloader.getPixelFormat().equals (c.format));
    }

    // The sources are watched: they read null once gone.
    auto goneOwner = std::make_unique<UniformTexture>();
    downloader.setSources (goneOwner.get(), context);
    goneOwner.reset();
    EXPECT_EQ (downloader.getOwner(), nullptr);
}

TEST_F (PalvoSDKFrameDownloaderSlotTest, SynchronousDownloadsReturnThisFrameAndAsynchronousOnesThePrevious)
{
    // Red, green and blue each have a different byte at 255, so the expected strings below
    // identify the frame as well as its content.
    auto& red = makeTexture (0xff0000ff);
    auto& green = makeTexture (0x00ff00ff);
    auto& blue = makeTexture (0x0000ffff);

    FrameDownloader downloader;
    downloader.setSources (nullptr, context);
    ASSERT_TRUE (downloader.configure (downloaderSlotFormat (PixelColorSpace::rgba), 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    using Delivery = FrameDownloader::Delivery;

    EXPECT_EQ (downloader.getCurrentSlot(), 0);
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), "255 0 0 255");
    EXPECT_EQ (downloader.getCurrentSlot(), 1) << "the slots alternate";

    // Asynchronous: what the previous call read, from the other slot, while this frame is read.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous)), "255 0 0 255");
    // Blue is passed in, but green comes back, because green was the texture of the previous call.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), "0 255 0 255");
    // A synchronous call returns its own red frame, so the blue frame read just before is never
    // delivered.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), "255 0 0 255");

    // Reset drops the frames read so far: the next asynchronous call has none.
    downloader.reset();
    EXPECT_EQ (downloader.getCurrentSlot(), 0);
    // Empty only describes what is returned: green is still read by this call, and the next
    // asynchronous call delivers it.
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), "0 255 0 255");

    // So does a configuration that rebuilds the slots; an unchanged one keeps the frame.
    EXPECT_FALSE (downloader.configure (downloaderSlotFormat (PixelColorSpace::rgba), 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    // The blue frame from before the unchanged configure is still waiting and is returned here.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::asynchronous)), "0 0 255 255");
    EXPECT_TRUE (downloader.configure (downloaderSlotFormat (PixelColorSpace::bgra), 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());
    // Green reads the same in rgba and bgra, since only the first and third bytes swap. The blue
    // frame after it shows the order: 0 0 255 255 becomes 255 0 0 255.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&green, 2.2, Delivery::synchronous)), "0 255 0 255");
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::synchronous)), "255 0 0 255")
        << "written as bgra";
}

TEST_F (PalvoSDKFrameDownloaderSlotTest, AnyTextureChainIsEncodedAndWhatIsNoTextureReadsNothing)
{
    auto& red = makeTexture (0xff0000ff);
    FrameDownloader downloader;
    downloader.setSources (nullptr, context);
    using Delivery = FrameDownloader::Delivery;

    // Having sources is not enough; without a configuration there are no buffers, even for a valid
    // texture.
    EXPECT_TRUE (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous).empty()) << "not configured";
    ASSERT_TRUE (downloader.configure (downloaderSlotFormat (PixelColorSpace::rgb), 2, 1, 2.2, FrameDownloader::Mipmaps::no));

    // A texture with no pixels of its own is computed by its snippet.
    UniformTexture blue (0.0, 0.0, 1.0, 1.0);
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::synchronous)), "0 0 255");

    // Nothing to encode: no buffers, and the slots still turn.
    const auto slot = downloader.getCurrentSlot();
    EXPECT_TRUE (downloader.encodeAndDownload (nullptr, 2.2, Delivery::synchronous).empty());
    Homogeneous2dTransform transform;
    EXPECT_TRUE (downloader.encodeAndDownload (&transform, 2.2, Delivery::synchronous).empty()) << "no texture";
    // Two empty calls lie between the two readings of the slot, and with alternating slots two
    // turns end where they began.
    EXPECT_EQ (downloader.getCurrentSlot(), slot);

    // encode and download apart: the sources of the current slot, then its buffers.
    const auto sources = downloader.encode (&blue, 2.2);
    // encode has to come before download, which takes no texture and reads what was just encoded.
    // An rgb format needs a single source, and getOutputs returns the same list.
    ASSERT_EQ (sources.size(), 1u);
    EXPECT_EQ (downloader.getOutputs(), sources);
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.download()), "0 0 255");
}

} // namespace
} // namespace palvo
