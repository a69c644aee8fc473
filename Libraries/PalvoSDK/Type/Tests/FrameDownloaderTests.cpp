/*
 * Runs FrameDownloader against encoders that record calls instead of rendering, to pin down how it
 * creates, alternates and discards the encoders of its two slots. The fixture installs a maker
 * function, so a successful configure ends in make, and static counters tell the tests how many
 * encoders were made and how many still exist. A frame is identified by the address of its texture
 * object: encode stores that address, download hands out the encoder's own buffer, and textureOf
 * goes back from the buffer to the encoder and its texture. The counters are shared between tests,
 * so SetUp must clear them before a test body runs.
 */
#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Zek/Atomic/Integer.h"

#include <gtest/gtest.h>

#include <limits>

namespace palvo
{
namespace
{

/** An encoder that renders nothing: it remembers its settings and the texture of its last encode,
    and reads back its one buffer when it has encoded a texture. */
class FrameDownloaderTestEncoder : public FrameDownloader::Encoder
{
public:
    // Owner and context are kept as plain pointers without ownership, so that a test can compare
    // them with what it passed to setSources.
    FrameDownloaderTestEncoder (zek::Object* ownerToUse, graphics::GraphicsContext& contextToUse, const graphics::PixelFormat& format,
                                int w, int h, double g, FrameDownloader::Mipmaps m)
        : owner (ownerToUse), context (&contextToUse), width (w), height (h), gamma (g), mipmapped (m == FrameDownloader::Mipmaps::yes)
    {
        // The values go into the encoder's own format object, so the reference passed in need not
        // outlive the constructor.
        pixelFormat.setValues (format, zek::Notify::no);
        // Paired with the decrement in the destructor, so alive is the number of encoders that
        // exist now, while made just grows.
        ++alive;
    }

    ~FrameDownloaderTestEncoder() override     { --alive; }

    // A null texture is recorded like a real one, which is how a test produces a frame with
    // nothing to read back. The result is empty in both cases, and the gamma is ignored.
    std::vector<graphics::Pixel2dBuffer*> encode (zek::Object* texture, double) override
    {
        lastTexture = texture;
        ++encodes;
        return {};
    }

    // The record is null before the first encode and again after encoding null, and both give an
    // empty list. Otherwise the result points at a member of this encoder, so it is valid only as
    // long as the encoder lives.
    std::vector<graphics::Color2dBuffer*> download() override
    {
        if (lastTexture == nullptr)
            return {};

        return { &buffer };
    }

    // Both steps run on the same encoder, so the result belongs to the texture just passed in and
    // not to an earlier one.
    std::vector<graphics::Color2dBuffer*> encodeAndDownload (zek::Object* texture, double textureGamma) override
    {
        encode (texture, textureGamma);
        return download();
    }

    const graphics::PixelFormat& getPixelFormat() const override   { return pixelFormat; }
    double getEncoderGamma() const override                         { return gamma; }
    int getWidth() const override                                   { return width; }
    int getHeight() const override                                  { return height; }
    bool isMipmapped() const override                               { return mipmapped; }
    std::vector<graphics::Pixel2dBuffer*> getDownloadSources() const override  { return {}; }

    // The address of this function is handed to encoderMaker, so its signature has to stay in step
    // with the function type that encoderMaker accepts.
    static std::unique_ptr<FrameDownloader::Encoder> make (zek::Object* owner, graphics::GraphicsContext& context,
                                                           const graphics::PixelFormat& format, int w, int h, double g,
                                                           FrameDownloader::Mipmaps m)
    {
        ++made;
        return std::make_unique<FrameDownloaderTestEncoder> (owner, context, format, w, h, g, m);
    }

    zek::Object* owner;
    graphics::GraphicsContext* context;
    graphics::PixelFormat pixelFormat;
    int width, height;
    double gamma;
    bool mipmapped;
    zek::Object* lastTexture = nullptr;
    int encodes = 0;
    graphics::OwnedColor2dBuffer buffer;

    // One pair of counters serves all instances. They outlive a single test, so a test may rely on
    // absolute values only because SetUp sets them to zero.
    static inline int made = 0, alive = 0;
};

/** Lends the downloader the test's encoders for the test's length, then gives back the maker that
    was installed (the graphics library's, when the object model runs). */
class PalvoSDKFrameDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to be read before the install on the next line; afterwards get would no longer
        // be sure to return the maker that was there before.
        saved = FrameDownloader::encoderMaker.get();
        FrameDownloader::encoderMaker.install (&FrameDownloaderTestEncoder::make);
        FrameDownloaderTestEncoder::made = 0;
        FrameDownloaderTestEncoder::alive = 0;
    }

    void TearDown() override
    {
        // This runs after the test body has ended, so downloaders local to the body, and the
        // encoders they held, are already gone when the maker is removed.
        FrameDownloader::encoderMaker.remove (&FrameDownloaderTestEncoder::make);

        // Null means that no maker was installed when the test began, so there is none to put
        // back.
        if (saved != nullptr)
            FrameDownloader::encoderMaker.install (saved);
    }

    // An empty slot gives null, because dynamic_cast of a null pointer is null; callers must check
    // before they dereference.
    static FrameDownloaderTestEncoder* encoderOf (const FrameDownloader& downloader, int slot)
    {
        return dynamic_cast<FrameDownloaderTestEncoder*> (downloader.getEncoder (slot));
    }

    /** The texture whose encode read back buffers (one buffer of a test encoder), or null. */
    static zek::Object* textureOf (const FrameDownloader& downloader, const std::vector<graphics::Color2dBuffer*>& buffers)
    {
        // A test encoder returns one buffer or none, so another count means that there is no frame
        // to identify.
        if (buffers.size() != 1)
            return nullptr;

        // Every encoder has its own buffer member, so an equal address tells which slot the result
        // came from. The texture returned is the encoder's latest one, so this must be called
        // before that encoder encodes again or is replaced.
        for (int slot = 0; slot < 2; ++slot)
            if (auto* encoder = encoderOf (downloader, slot); encoder != nullptr && buffers.front() == &encoder->buffer)
                return encoder->lastTexture;

        return nullptr;
    }

    // Takes its type from encoderMaker itself, so it follows when the maker's function type
    // changes.
    decltype (FrameDownloader::encoderMaker.get()) saved = nullptr;
    graphics::test::InertGraphicsContext context;
    graphics::PixelFormat rgba { graphics::PixelColorSpace::rgba };
    graphics::PixelFormat bgra { graphics::PixelColorSpace::bgra };
    // Nothing reads their values; the tests just need three objects with different addresses.
    zek::Integer red, green, blue;      // textures, as far as these encoders care
};

TEST_F (PalvoSDKFrameDownloaderTest, ANewDownloaderHasNoEncoderNoSourcesAndStartsAtTheFirstSlot)
{
    FrameDownloader downloader;
    EXPECT_EQ (downloader.getEncoder (0), nullptr);
    EXPECT_EQ (downloader.getEncoder (1), nullptr);
    EXPECT_EQ (downloader.getCurrentSlot(), 0);
    EXPECT_EQ (downloader.getOwner(), nullptr);
    EXPECT_EQ (downloader.getGraphicsContext(), nullptr);
    EXPECT_EQ (downloader.getWidth(), 0);
    EXPECT_EQ (downloader.getHeight(), 0);
    EXPECT_EQ (FrameDownloaderTestEncoder::made, 0) << "nothing is made before configure";

    // Binding the sources starts again from the first slot; releasing empties both slots and drops
    // the frames read so far, and the downloader can be configured again.
    zek::Integer owner;
    downloader.setSources (&owner, &context);
    ASSERT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    // The result is not needed here. The call is made to move the current slot from 0 to 1, so
    // that the next setSources has something to set back.
    downloader.encodeAndDownload (&red, 2.2, FrameDownloader::Delivery::asynchronous);
    EXPECT_EQ (downloader.getCurrentSlot(), 1);
    // Owner and context are the ones already bound, and the slot still returns to 0.
    downloader.setSources (&owner, &context);
    EXPECT_EQ (downloader.getCurrentSlot(), 0);

    downloader.encodeAndDownload (&green, 2.2, FrameDownloader::Delivery::asynchronous);
    downloader.release();
    EXPECT_EQ (downloader.getEncoder (0), nullptr);
    EXPECT_EQ (downloader.getEncoder (1), nullptr);
    EXPECT_EQ (FrameDownloaderTestEncoder::alive, 0);
    EXPECT_EQ (downloader.getOwner(), &owner) << "the sources stay bound";
    // The settings equal those of the first configure, yet it returns true, because the release
    // left no encoders to keep.
    ASSERT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    // If green's frame had survived the release, this asynchronous call would return it.
    EXPECT_TRUE (downloader.encodeAndDownload (&blue, 2.2, FrameDownloader::Delivery::asynchronous).empty())
        << "the frame read before the release is gone";
}

TEST_F (PalvoSDKFrameDownloaderTest, ConfigureMakesAnEncoderPerSlotAndRemakesOnlyWhatChanged)
{
    FrameDownloader downloader;
    zek::Integer owner;
    // False means that no encoders were made. It is returned here for want of a context, and
    // further down when the settings have not changed.
    EXPECT_FALSE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no)) << "nothing to make without a context";
    EXPECT_EQ (downloader.getEncoder (0), nullptr);

    downloader.setSources (&owner, &context);
    ASSERT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    // One encoder for each of the two slots; the counts in the loop below build on this.
    ASSERT_EQ (FrameDownloaderTestEncoder::made, 2);

    for (int slot = 0; slot < 2; ++slot)
    {
        auto* encoder = encoderOf (downloader, slot);
        ASSERT_NE (encoder, nullptr);
        EXPECT_EQ (encoder->owner, &owner);
        EXPECT_EQ (encoder->context, &context);
        EXPECT_TRUE (encoder->pixelFormat.equals (rgba));
    }

    EXPECT_FALSE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_EQ (FrameDownloaderTestEncoder::made, 2) << "the same settings keep the encoders";

    // The format is held by reference, which works because rgba and bgra are fixture members and
    // outlive the table.
    struct Case { const char* change; const graphics::PixelFormat& format; int width, height; double gamma; FrameDownloader::Mipmaps mipmaps; };
    // The rows depend on their order: each differs from the one before it in a single setting, and
    // the first differs from the configuration above just in its format. Moving a row would change
    // several settings at once and no longer show which one triggers the remake.
    const Case cases[] = {
        { "format", bgra, 4, 2, 2.2, FrameDownloader::Mipmaps::no },
        { "width", bgra, 8, 2, 2.2, FrameDownloader::Mipmaps::no },
        { "height", bgra, 8, 4, 2.2, FrameDownloader::Mipmaps::no },
        { "gamma", bgra, 8, 4, 1.0, FrameDownloader::Mipmaps::no },
        { "mipmaps", bgra, 8, 4, 1.0, FrameDownloader::Mipmaps::yes },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        // Taken afresh in each round, because made keeps growing: 2 before the first case, 4 after
        // it and 12 after the fifth.
        const auto before = FrameDownloaderTestEncoder::made;
        EXPECT_TRUE (downloader.needsReconfiguration (c.format, c.width, c.height, c.gamma, c.mipmaps));
        EXPECT_TRUE (downloader.configure (c.format, c.width, c.height, c.gamma, c.mipmaps));
        EXPECT_FALSE (downloader.needsReconfiguration (c.format, c.width, c.height, c.gamma, c.mipmaps));
        EXPECT_EQ (FrameDownloaderTestEncoder::made, before + 2);
        // Two more were made and still just two exist, so both old encoders were destroyed and not
        // merely replaced in one slot.
        EXPECT_EQ (FrameDownloaderTestEncoder::alive, 2) << "each old encoder went";
        EXPECT_EQ (downloader.getWidth(), c.width);
        EXPECT_EQ (downloader.getGamma(), c.gamma);
    }

    // Release destroys both encoders; the next configure makes new ones.
    downloader.release();
    EXPECT_EQ (FrameDownloaderTestEncoder::alive, 0);
    // These are exactly the settings of the last case, so it is the missing encoders and not a
    // changed value that asks for a new configuration.
    EXPECT_TRUE (downloader.needsReconfiguration (bgra, 8, 4, 1.0, FrameDownloader::Mipmaps::yes));
    EXPECT_TRUE (downloader.configure (bgra, 8, 4, 1.0, FrameDownloader::Mipmaps::yes));
    EXPECT_EQ (FrameDownloaderTestEncoder::alive, 2);
}

TEST_F (PalvoSDKFrameDownloaderTest, SynchronousCallsGetThisFramesBuffersAndAsynchronousOnesThePreviousFrames)
{
    FrameDownloader downloader;
    // The owner may be null: the configure below succeeds with just a context.
    downloader.setSources (nullptr, &context);
    ASSERT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    using Delivery = FrameDownloader::Delivery;

    // Red is encoded in slot 0 and comes back in the same call, after which slot 1 is current.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), &red);
    EXPECT_EQ (downloader.getCurrentSlot(), 1) << "the slots alternate";
    EXPECT_EQ (encoderOf (downloader, 0)->encodes, 1);

    // Asynchronous: what the previous call read, by the other encoder, while this frame is read.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous)), &red);
    // Blue goes to slot 0, whose red has already been handed out, and the call returns green from
    // slot 1. Results thus lag one call behind.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), &green);
    // A synchronous call skips the lag: it returns its own red from slot 1, although blue was
    // still waiting in slot 0.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous)), &red);

    // Reset drops the frames read so far: the next asynchronous call has none.
    downloader.reset();
    EXPECT_EQ (downloader.getCurrentSlot(), 0);
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());
    // One call after the reset the lag is back: green was read into slot 0, and blue now goes to
    // slot 1.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), &green);

    // So does a configuration that remakes the encoders; an unchanged one keeps the frame.
    EXPECT_FALSE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    // Red goes to slot 0 and blue comes from slot 1, so the refused configure touched neither the
    // encoders nor the waiting frame.
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&red, 2.2, Delivery::asynchronous)), &blue);
    EXPECT_TRUE (downloader.configure (bgra, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_TRUE (downloader.encodeAndDownload (&green, 2.2, Delivery::asynchronous).empty());

    // A frame that reads back nothing is handed on as nothing, and still turns the slots.
    EXPECT_TRUE (downloader.encodeAndDownload (nullptr, 2.2, Delivery::synchronous).empty());
    // The previous frame is the null texture's, so the result is empty; the downloader does not
    // reach back to green, the last frame with content.
    EXPECT_TRUE (downloader.encodeAndDownload (&red, 2.2, Delivery::asynchronous).empty());
    EXPECT_EQ (textureOf (downloader, downloader.encodeAndDownload (&blue, 2.2, Delivery::asynchronous)), &red);
}

TEST_F (PalvoSDKFrameDownloaderTest, EncodeTurnsTheSlotsFirstAndDownloadReadsTheCurrentOne)
{
    FrameDownloader downloader;
    using Delivery = FrameDownloader::Delivery;
    // Without encoders the three calls return empty lists instead of failing, so they may be made
    // before configure.
    EXPECT_TRUE (downloader.encode (&red, 2.2).empty()) << "no encoder";
    EXPECT_TRUE (downloader.download().empty());
    EXPECT_TRUE (downloader.encodeAndDownload (&red, 2.2, Delivery::synchronous).empty());

    downloader.setSources (nullptr, &context);
    ASSERT_TRUE (downloader.configure (rgba, 4, 2, 2.2, FrameDownloader::Mipmaps::no));
    EXPECT_EQ (downloader.getCurrentSlot(), 0);

    // The order differs from encodeAndDownload, which uses the current slot and then turns. Here
    // the slot turns from 0 to 1 first and the texture goes into slot 1, so that a following
    // download reads the frame just encoded.
    downloader.encode (&green, 2.2);
    EXPECT_EQ (downloader.getCurrentSlot(), 1);
    EXPECT_EQ (encoderOf (downloader, 1)->lastTexture, &green);
    EXPECT_EQ (encoderOf (downloader, 0)->lastTexture, nullptr);
    EXPECT_EQ (textureOf (downloader, downloader.download()), &green);
}

// A plain TEST without the fixture, because truncateSide is called on the class and needs neither
// a downloader nor an encoder maker.
TEST (PalvoSDKFrameDownloaderSides, SidesAreTruncatedAndWhatIsNoSizeBecomesNothing)
{
    struct Case { float side; int expected; };
    // Fractions are cut and not rounded, so 639.9 gives 639 and 0.5 gives 0. A huge finite side
    // comes back as one more than maxSide, so it still compares as above the limit. Infinity and
    // NaN give 0; they need a case of their own, since converting them to int is undefined in C++.
    const Case cases[] = {
        { 639.9f, 639 }, { 1.0f, 1 }, { 0.5f, 0 }, { 0.0f, 0 }, { -3.0f, 0 },
        { 32768.0f, 32768 }, { 1.0e9f, FrameDownloader::maxSide + 1 },
        { std::numeric_limits<float>::infinity(), 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FrameDownloader::truncateSide (c.side), c.expected) << c.side;
}

} // namespace
} // namespace palvo
