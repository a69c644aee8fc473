// Feeds arbitrary bytes to the reading of skin images, as a skin folder from anywhere could hold
// them: the header check, the decoding (JUCE's PNG loader, the project's JPEG and GIF decoders),
// the cache that bitmaps share and the cutting of a bitmap into frames. It traps when:
// - bytes refused by the header check (no declared size, a side of 0 or beyond the bound) still
//   give an image, from the bytes or from a file holding them;
// - an image comes out of another size than the declared one;
// - the cache keeps a null image, does not share the image it keeps, or keeps it after remove;
// - a bitmap's frames do not cut its image as its file name says.
// Reading every pixel of every image lets AddressSanitizer check the image's memory.

#include "FuzzInput.h"

#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
    constexpr size_t maxInputSize = 1 << 20;

    // An image may declare up to 16384 by 16384 pixels, a gigabyte and more to decode: accepted
    // sizes beyond this are checked by the header alone (refused ones are always decoded, as they
    // must come to nothing before anything is allocated).
    constexpr juce::uint64 maxDecodedPixels = 1 << 20;

    /** Swallows what the skin logs about files it cannot load. */
    struct SilentLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    const juce::File& getSkinsFolder()
    {
        // One folder per process, set as the standard skins folder for the whole run.
        static const juce::File folder = []
        {
            static SilentLogger logger;
            juce::Logger::setCurrentLogger (&logger);

            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("SkinImageReaderFuzzer_" + juce::String (getpid()));
            f.deleteRecursively();
            f.createDirectory();
            flox::setStandardSkinsFolder (f);
            return f;
        }();

        return folder;
    }

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // Reads every pixel, so that an image smaller in memory than its size says is caught.
    juce::uint32 readEveryPixel (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        juce::uint32 sum = 0;

        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* line = pixels.getLinePointer (y);

            for (int i = 0; i < pixels.width * pixels.pixelStride; ++i)
                sum += line[i];
        }

        return sum;
    }

    void checkDecoded (const juce::Image& image, juce::uint32 width, juce::uint32 height)
    {
        check (image.getWidth() == (int) width && image.getHeight() == (int) height);
        check (image.getWidth() <= flox::SkinImageCache::maxSide && image.getHeight() <= flox::SkinImageCache::maxSide);
        check (image.getFormat() == juce::Image::ARGB || image.getFormat() == juce::Image::RGB);
        volatile auto sum = readEveryPixel (image);
        juce::ignoreUnused (sum);
    }

    // A bitmap of the file cuts the cached image into the frames its name asks for.
    void checkBitmap (const juce::String& path, int numFrames, bool vertical, const juce::Image& expected)
    {
        flox::SkinBitmap bitmap (path);
        const auto& image = bitmap.getImage();

        check (image.isValid() == expected.isValid());

        if (image.isNull())
        {
            check (bitmap.getNumFrames() == 0 && bitmap.getFrames().empty());
            return;
        }

        check (image.getBounds() == expected.getBounds());
        check (bitmap.getNumFrames() == numFrames);

        const auto frameWidth = vertical ? image.getWidth() : image.getWidth() / numFrames;
        const auto frameHeight = vertical ? image.getHeight() / numFrames : image.getHeight();
        check (bitmap.getFrameWidth() == frameWidth && bitmap.getFrameHeight() == frameHeight);

        const auto& frames = bitmap.getFrames();
        check (frames.size() == (frameWidth > 0 && frameHeight > 0 ? (size_t) numFrames : 0));

        for (auto& frame : frames)
            check (frame.getWidth() == frameWidth && frame.getHeight() == frameHeight);

        juce::Image canvas (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (canvas);
        bitmap.drawFrame (g, numFrames - 1, -1, -1, 1.0f);
        bitmap.drawFrame (g, 0, 2, 2, 0.5f);
        bitmap.drawFrameRegion (g, numFrames, 0, 0, 1, 1, 8, 8);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();
    const auto& folder = getSkinsFolder();

    if (size > maxInputSize)
        return 0;

    using flox::SkinImageCache;

    // The header check, then the bytes decoded as a file's would be.
    juce::uint32 width = 0, height = 0;
    const bool declared = SkinImageCache::readDeclaredSize (data, size, width, height);
    const bool accepted = declared && width > 0 && height > 0
                            && width <= (juce::uint32) SkinImageCache::maxSide
                            && height <= (juce::uint32) SkinImageCache::maxSide;

    if (accepted && (juce::uint64) width * height > maxDecodedPixels)
        return 0;

    const auto decoded = SkinImageCache::decode (data, size);

    if (! accepted)
        check (decoded.isNull());
    else if (decoded.isValid())
        checkDecoded (decoded, width, height);

    // The same bytes in a skin file, through the cache: the same outcome, kept and shared once
    // loaded, forgotten on remove.
    const auto numFrames = 1 + (int) (size % 4);
    const bool vertical = (size / 4) % 2 != 0;
    const auto name = "skin-" + juce::String (numFrames) + (vertical ? "v" : "") + ".png";
    const auto file = folder.getChildFile (name);
    check (file.replaceWithData (data, size));

    const auto cached = SkinImageCache::getFromFile (file);
    check (cached.isValid() == decoded.isValid());
    check (SkinImageCache::contains (file) == cached.isValid());

    if (cached.isValid())
    {
        checkDecoded (cached, width, height);
        check (SkinImageCache::getFromFile (file) == cached);
        SkinImageCache::remove (cached);
        check (! SkinImageCache::contains (file));
    }

    checkBitmap (name, numFrames, vertical, decoded);

    SkinImageCache::clear();
    file.deleteFile();
    return 0;
}
