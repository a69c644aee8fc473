#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/SdkGraphicsFixture.h"
#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/OpenGL/ColorGLPixelBuffers.h"

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

PixelFormat downloaderSlotFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

/** The first pixel's bytes of the only buffer of a read-back, or "none" when none came back. */
juce::String downloaderSlotFirstPixel (const std::vector<graphics::Color2dBuffer*>& buffers)
{
    if (buffers.size() != 1 || buffers.front() == nullptr)
        return "none";

    auto& buffer = *buffers.front();
    const auto* bytes = buffer.lockForReading();
    juce::StringArray values;

    for (juce::uint64 i = 0; i < buffer.getPixelFormat().getBytesPerPixel(); ++i)
        values.add (juce::String (bytes[i]));

    buffer.unlockReading (bytes);
    return values.joinIntoString (" ");
}

//==============================================================================
/** The SDK's object model (which installs the downloader's texture finder) and a graphics context
    on EGL surfaceless, with sampled textures of one colour each. */
class PalvoSDKFrameDownloaderSlotTest : public test::SdkGraphicsTest
{
protected:
    void releaseGraphics() override
    {
        textures.clear();
        uploads.clear();
        sources.clear();
    }

    /** A 4 × 2 sampled texture of one rgba colour (bytes r, g, b, a). */
    Sampler2dTexture& makeTexture (juce::uint32 colour)
    {
        auto source = std::make_unique<graphics::OwnedColor2dBuffer> (downloaderSlotFormat (PixelColorSpace::rgba), 4, 2);
        auto* bytes = source->lockForWriting();

        for (int i = 0; i < 8; ++i)
            for (int c = 0; c < 4; ++c)
                bytes[i * 4 + c] = (juce::uint8) (colour >> (24 - 8 * c));

        source->unlockWriting (bytes);
        uploads.push_back (context->createPixel2dBuffer ({ source.get() }, 0));
        sources.push_back (std::move (source));
        textures.push_back (std::make_unique<Sampler2dTexture>());
        textures.back()->setPixelBuffer (uploads.back().get());
        return *textures.back();
    }

    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> uploads;
    std::vector<std::unique_ptr<Sampler2dTexture>> textures;
};

TEST_F (PalvoSDKFrameDownloaderSlotTest, ConfigureRebuildsTheSlotsOnlyWhenASettingChanges)
{
    FrameDownloader downloader;
    UniformTexture owner;
    downloader.setSources (&owner, context);
    EXPECT_EQ (downloader.getOwner(), &owner);
    EXPECT_EQ (downloader.getGraphicsContext(), context);

    const auto rgba = downloaderSlotFormat (PixelColorSpace::rgba);
    EXPECT_TRUE (downloader.needsReconfiguration (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no)) << "the first configure builds";
    EXPECT_FALSE (downloader.needsReconfiguration (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_FALSE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));

    struct Case { const char* change; PixelFormat format; int width, height; double gamma; FrameDownloader::Mipmaps mipmaps; };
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
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), "0 255 0 255");
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), "255 0 0 255");

    // Reset drops the frames read so far: the next asynchronous call has none.
    downloader.reset();
    EXPECT_EQ (downloader.getCurrentSlot(), 0);
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), "0 255 0 255");

    // So does a configuration that rebuilds the slots; an unchanged one keeps the frame.
    EXPECT_FALSE (downloader.configure (downloaderSlotFormat (PixelColorSpace::rgba), 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::asynchronous)), "0 0 255 255");
    EXPECT_TRUE (downloader.configure (downloaderSlotFormat (PixelColorSpace::bgra), 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&green, 2.2, Delivery::synchronous)), "0 255 0 255");
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&blue, 2.2, Delivery::synchronous)), "255 0 0 255")
        << "written as bgra";
}

TEST_F (PalvoSDKFrameDownloaderSlotTest, OnlyTexturesWhosePixelsAreOnTheCardAreReadBack)
{
    auto& red = makeTexture (0xff0000ff);
    FrameDownloader downloader;
    downloader.setSources (nullptr, context);
    using Delivery = FrameDownloader::Delivery;

    EXPECT_TRUE (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous).empty()) << "not configured";
    ASSERT_TRUE (downloader.configure (downloaderSlotFormat (PixelColorSpace::rgb), 2, 1, 2.2, FrameDownloader::Mipmaps::no));

    ModifyPositionTexture fit;
    Homogeneous2dTransform transform;
    fit.inputTexture.set (&red, true);
    fit.transform.set (&transform, true);
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&fit, 2.2, Delivery::synchronous)), "255 0 0")
        << "an identity fit shows its input";

    transform.matrix.setMatrix (glm::mat3 (2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE (downloader.encodeAndDownload (&fit, 2.2, Delivery::synchronous).empty()) << "a real fit needs the encoder";

    UniformTexture black (0.0, 0.0, 0.0, 1.0);
    EXPECT_TRUE (downloader.encodeAndDownload (&black, 2.2, Delivery::synchronous).empty());
    EXPECT_TRUE (downloader.encodeAndDownload (nullptr, 2.2, Delivery::synchronous).empty());

    // A failed read-back still turns the slots, and the previous frame stays available.
    EXPECT_EQ (downloaderSlotFirstPixel (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), "255 0 0");
    EXPECT_TRUE (downloader.encodeAndDownload (&black, 2.2, Delivery::synchronous).empty());
}

} // namespace
} // namespace palvo
