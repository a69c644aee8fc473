// The previews of files: where they are kept (beside the media or in the per-user cache, under MD5
// names), how they are saved as JPEG when they change and read back (as JPEG, PNG or GIF) without
// being saved again, and what a preview file from elsewhere cannot do.

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/JpegImageCodec.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "Zek/Core/StateTextParser.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace palvo
{
namespace
{

// The tests share one pattern: put a picture in the file's preview, deliver the pending triggers
// so that the save happens, then inspect the file on disk and the log in lines. A test that skips
// the delivery would look for a preview file before it is written.
class SdkFilePreviewTest : public filetest::FileTreeTest
{
protected:
    /** A width × height picture: a red-to-blue ramp across, green down. */
    static juce::Image makePicture (int width, int height)
    {
        // The image starts uncleared, which is fine because the loops below set each pixel.
        juce::Image picture (juce::Image::ARGB, width, height, false);

        // Integer division keeps the ramps just short of their end: at width 320 the last column
        // has red 255 * 319 / 320 = 254 and blue 1. The colours are opaque, so a format without
        // alpha can hold them unchanged.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (255 * x / width), (juce::uint8) (255 * y / height),
                                                        (juce::uint8) (255 - 255 * x / width)));

        return picture;
    }

    /** Gives file the picture as its preview. */
    static void showPicture (File& file, const juce::Image& picture)
    {
        // The buffer lives only until this function returns, while the tests go on to read
        // file.preview afterwards.
        const graphics::JuceImageColor2dBuffer buffer (picture);
        file.setPreview (&buffer);
    }

    /** The largest difference of a colour component between the preview and the picture. */
    static int largestDifference (File& file, const juce::Image& picture)
    {
        const auto image = file.preview.toJuceImage (juce::Image::ARGB);

        // 256 is more than two 8-bit components can differ by, so a wrong size fails any limit a
        // test sets, and the loops below never read outside either image.
        if (image.getWidth() != picture.getWidth() || image.getHeight() != picture.getHeight())
            return 256;

        int largest = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                // Alpha is left out of the comparison. The components are promoted to int before
                // the subtraction, so a negative difference survives until std::abs.
                const auto a = image.getPixelAt (x, y), b = picture.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                      std::abs (a.getBlue() - b.getBlue()));
            }

        return largest;
    }

    /** A GIF of one width × height image whose pixel (x, y) has the colour indexOf (x, y) of a
        four-colour palette: every pixel a literal LZW code of three bits, the code table cleared
        after every two so that the code size never grows. */
    static juce::MemoryBlock makeGif (int width, int height, const juce::Colour (&palette)[4],
                                      const std::function<int (int, int)>& indexOf)
    {
        // With four colours, codes 0 to 3 are pixels, 4 clears the table, 5 ends the data and 6 is
        // the first free entry. The second code after a clear creates entry 6; a third would
        // create 7, after which a decoder expects four-bit codes. Clearing after two pixels
        // prevents that.
        constexpr int clearCode = 4, endCode = 5, codeSize = 3;
        std::vector<juce::uint8> codes;
        juce::uint32 bits = 0;
        int bitCount = 0;

        const auto put = [&] (int code)
        {
            // GIF packs codes from the lowest bit upwards. Codes 4, 1, 2 give 4 + (1 << 3) + (2 <<
            // 6) = 140, nine bits: the byte 0x8c goes out and one zero bit waits for the next
            // code.
            bits |= (juce::uint32) code << bitCount;

            for (bitCount += codeSize; bitCount >= 8; bitCount -= 8, bits >>= 8)
                codes.push_back ((juce::uint8) bits);
        };

        put (clearCode);

        // Pixels run row by row from the top. For width 13, i = 15 is x = 2, y = 1.
        for (int i = 0; i < width * height; ++i)
        {
            // The clear before the first pixel is already written above, hence i > 0.
            if (i > 0 && i % 2 == 0)
                put (clearCode);

            put (indexOf (i % width, i / width));
        }

        put (endCode);

        // The last byte is padded with zero bits. Without this flush the end code could be lost.
        if (bitCount > 0)
            codes.push_back ((juce::uint8) bits);

        juce::MemoryOutputStream gif;
        gif.write ("GIF89a", 6);
        // writeShort stores the low byte first, the order GIF uses for its sizes.
        gif.writeShort ((short) width);
        gif.writeShort ((short) height);
        gif.writeByte ((char) 0x81);   // a global palette of four colours
        gif.writeByte (0);
        gif.writeByte (0);

        for (const auto& colour : palette)
        {
            gif.writeByte ((char) colour.getRed());
            gif.writeByte ((char) colour.getGreen());
            gif.writeByte ((char) colour.getBlue());
        }

        gif.writeByte (',');
        gif.writeShort (0);
        gif.writeShort (0);
        gif.writeShort ((short) width);
        gif.writeShort ((short) height);
        gif.writeByte (0);
        // This is one less than codeSize, because a decoder adds a bit to make room for the clear
        // and end codes.
        gif.writeByte (2);   // the LZW code size of four colours

        // The length of a block is a single byte, so the data is split at 255. A 40 × 30 image
        // needs 1200 pixel codes, 600 clears and one end code, 5403 bits or 676 bytes, written as
        // blocks of 255, 255 and 166. The zero byte after the loop ends the chain.
        for (size_t start = 0; start < codes.size(); start += 255)
        {
            const auto count = juce::jmin ((size_t) 255, codes.size() - start);
            gif.writeByte ((char) count);
            gif.write (codes.data() + start, count);
        }

        gif.writeByte (0);
        gif.writeByte (';');
        return gif.getMemoryBlock();
    }

    /** Delivers the pending asynchronous triggers of the rendering service (previewDirty among them). */
    void deliverTriggers()          { rendering.flushAsyncTriggers(); }

    // The setting lives in the shared root configuration, so it stays in force for the rest of the
    // test until it is switched again.
    void decentralize (bool on)     { root->configuration.mediaDirectoriesConfiguration.allowDecentralizedCache.setValue (on); }

    juce::File centralCache()       { return program.getDataDirectory ("cache"); }
};

TEST_F (SdkFilePreviewTest, PreviewsLieBesideTheMediaOrInThePerUserCacheUnderDigests)
{
    EXPECT_EQ (File::hashPathForCache (""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ (File::hashPathForCache ("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The literal is the two-byte encoding of é; hashing the character in another encoding would
    // give another digest and so another cache place.
    EXPECT_EQ (File::hashPathForCache (juce::CharPointer_UTF8 ("\xc3\xa9")), "66ddcd97cfdeabb2f6fb8a999b4bc76f") << "UTF-8 bytes";

    auto& file = addMediaFile ("a.b.png");
    // Beside the media the name stays legible: the dots of a.b.png become underscores and .jpg is
    // appended. In the central cache the folder path and the file name are hashed separately,
    // giving a directory and a name in it.
    const auto besideName = mediaFolder.getChildFile (".palvo/a_b_png.jpg");
    const auto centralName = centralCache().getChildFile (File::hashPathForCache (mediaFolder.getFullPathName()))
                                           .getChildFile (File::hashPathForCache ("a.b.png") + ".jpg");

    EXPECT_EQ (file.getPreviewFile (true), centralName) << "central unless decentralized";
    EXPECT_TRUE (centralName.getParentDirectory().isDirectory()) << "made for writing";
    decentralize (true);
    // This has to come before the next call, since asking for a place to write creates the folder.
    // Up to here only the central place was asked for.
    EXPECT_FALSE (mediaFolder.getChildFile (".palvo").exists());
    EXPECT_EQ (file.getPreviewFile (true), besideName);
    EXPECT_TRUE (mediaFolder.getChildFile (".palvo").isDirectory());

    // Two files of one name in two folders: two central files.
    decentralize (false);
    auto& other = addMediaFile ("Other/a.b.png");
    EXPECT_NE (other.getPreviewFile (true), file.getPreviewFile (true));
    // The file name digest is the same for both; it is the directory, made from the folder path,
    // that keeps them apart.
    EXPECT_EQ (other.getPreviewFile (true).getFileName(), file.getPreviewFile (true).getFileName());

    // Folder caches.
    EXPECT_EQ (File::getCacheFile (mediaFolder, false), mediaFolder.getChildFile (".palvo/cache.dat"));
    // A folder's central cache is a file named by the digest of its path, while the previews of
    // that folder go into a directory named by the same digest.
    EXPECT_EQ (File::getCacheFile (mediaFolder, true),
               centralCache().getChildFile (File::hashPathForCache (mediaFolder.getFullPathName()) + ".dat"));

    // No path, no place; a place where nothing may be written is not made.
    DataFile none;
    EXPECT_EQ (none.getPreviewFile (true), juce::File());
    auto* installed = new DataFile (juce::File ("/usr/share/palvo-preview-test/clip.png"));
    root->missingFiles.files.append (installed, true);
    // Decentralized, the preview would belong in a folder below /usr/share. The result has to be
    // an empty path, with no directory left behind by the attempt.
    decentralize (true);
    EXPECT_EQ (installed->getPreviewFile (true), juce::File());
    EXPECT_FALSE (juce::File ("/usr/share/palvo-preview-test").exists());
}

TEST_F (SdkFilePreviewTest, TheCentralPreviewIsReadFirstUnlessDecentralized)
{
    auto& file = addMediaFile ("clip.mov");
    decentralize (false);
    // Passing true asks where a preview would be written and gives a path even when no file is
    // there. Passing false asks for an existing one. Switching the setting around the two calls
    // yields both places.
    const auto central = file.getPreviewFile (true);
    decentralize (true);
    const auto beside = file.getPreviewFile (true);
    decentralize (false);

    EXPECT_EQ (file.getPreviewFile (false), juce::File()) << "none yet";

    juce::String error;
    // The preview beside is saved first so that the fallback can be seen while there is no central
    // file.
    ASSERT_TRUE (saveImageToFile (makePicture (8, 8), beside, error, 0.75f)) << error;
    EXPECT_EQ (file.getPreviewFile (false), beside) << "no central one: the one beside";

    ASSERT_TRUE (saveImageToFile (makePicture (8, 8), central, error, 0.75f)) << error;
    EXPECT_EQ (file.getPreviewFile (false), central);

    // The central file still exists from here on, so the empty result after deleting the other one
    // shows that there is no fallback in this direction.
    decentralize (true);
    EXPECT_EQ (file.getPreviewFile (false), beside) << "decentralized: only the one beside";
    ASSERT_TRUE (beside.deleteFile());
    EXPECT_EQ (file.getPreviewFile (false), juce::File());
}

TEST_F (SdkFilePreviewTest, AChangedPreviewIsSavedOnceAndReadBackWithoutBeingSavedAgain)
{
    auto& file = addMediaFile ("clip.mov");
    const auto picture = makePicture (320, 180);

    showPicture (file, picture);
    EXPECT_TRUE (file.previewDirty.isPending());
    // The second change comes before the trigger is delivered, so both are covered by a single
    // save. The comparison with a one-element array below would fail on a second save line.
    showPicture (file, picture);
    lines.clear();
    deliverTriggers();

    const auto target = file.getPreviewFile (true);
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_EQ (filetest::linesContaining (lines, "enter Save Preview "), juce::StringArray ("enter Save Preview " + target.getFullPathName()));
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    ASSERT_GT (written.getSize(), 2u);
    EXPECT_EQ ((juce::uint8) written[0], 0xff) << "a JPEG";
    EXPECT_EQ ((juce::uint8) written[1], 0xd8);

    // Read back: the same picture, near enough for quality 0.75; nothing is written.
    ASSERT_TRUE (target.setLastModificationTime (juce::Time (2026, 1, 1, 0, 0)));
    file.setPreview (nullptr);
    // Delivering here uses up whatever the emptying triggered, so that the isPending check after
    // loading speaks of the load alone.
    deliverTriggers();
    ASSERT_TRUE (file.preview.isEmpty());
    ASSERT_TRUE (target.existsAsFile()) << "an empty preview writes nothing";

    lines.clear();
    file.loadPreview (rendering.getExecutionContext());
    EXPECT_EQ (lines[0], "enter Load Preview " + target.getFullPathName());
    // JPEG loses detail, so the components may be off by up to 39 of 255. A wrong size counts as
    // 256 and fails.
    EXPECT_LT (largestDifference (file, picture), 40);
    EXPECT_FALSE (file.previewDirty.isPending());
    deliverTriggers();
    EXPECT_EQ (target.getLastModificationTime(), juce::Time (2026, 1, 1, 0, 0));
    EXPECT_EQ ((file.preview.getFlags() & File::loadingMark), 0u) << "the mark goes after loading";

    // Loaded from a stored State: not saved back either.
    const auto stored = zek::Object::exportState (file, false, false);
    file.setPreview (nullptr);
    deliverTriggers();
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::loadObjectFromState (file, context, stored, false)) << reports;
    EXPECT_FALSE (file.preview.isEmpty());
    EXPECT_FALSE (file.previewDirty.isPending());

    // Deleted: the file goes and the preview is emptied.
    lines.clear();
    file.deletePreview();
    EXPECT_FALSE (target.exists());
    EXPECT_TRUE (file.preview.isEmpty());
    EXPECT_EQ (lines[0], "enter Delete Preview " + target.getFullPathName());
}

TEST_F (SdkFilePreviewTest, NothingIsSavedWhileTheFileOpensNorLoadedWhenPreviewsAreOff)
{
    auto& file = addMediaFile ("clip.mov");
    EXPECT_FALSE (file.savePreview (rendering.getExecutionContext())) << "no preview";
    showPicture (file, makePicture (16, 16));
    deliverTriggers();
    ASSERT_TRUE (file.getPreviewFile (false).existsAsFile());

    file.setPreview (nullptr);
    deliverTriggers();
    // The saved preview file is still on disk, so it is the setting that keeps the preview empty.
    // The empty log shows that the load step was not even entered.
    root->configuration.mediaDirectoriesConfiguration.loadPreviews.setValue (false);
    lines.clear();
    file.loadPreview (rendering.getExecutionContext());
    EXPECT_TRUE (file.preview.isEmpty());
    EXPECT_TRUE (lines.isEmpty());

    // A reload forgets the preview, its file included.
    root->configuration.mediaDirectoriesConfiguration.loadPreviews.setValue (true);
    // The preview has to be back in memory before the reload, otherwise finding it empty
    // afterwards would prove nothing.
    file.loadPreview (rendering.getExecutionContext());
    ASSERT_FALSE (file.preview.isEmpty());
    file.reload (false);
    EXPECT_TRUE (file.preview.isEmpty());
    EXPECT_FALSE (file.getPreviewFile (false).exists());
}

TEST_F (SdkFilePreviewTest, PngAndGifPreviewsLoadAsTheyWereDrawn)
{
    auto& file = addMediaFile ("clip.mov");
    // The path ends in .jpg whatever is put there. The tests below store PNG and GIF data under
    // that name, so loading has to go by the content and not by the extension.
    const auto target = file.getPreviewFile (true);

    const auto picture = makePicture (64, 40);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));

    const juce::Colour palette[4] = { juce::Colour (0xff102030), juce::Colour (0xffe0c0a0), juce::Colour (0xff00ff00), juce::Colour (0xff0000ff) };
    // Runs of three equal pixels that shift by one colour per row: x = 7, y = 2 gives (2 + 2) % 4
    // = 0. A decoder that mixed up rows or columns would not reproduce it.
    const auto indexOf = [] (int x, int y) { return (x / 3 + y) % 4; };
    const auto gif = makeGif (13, 7, palette, indexOf);
    juce::Image gifPicture (juce::Image::ARGB, 13, 7, false);

    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            gifPicture.setPixelAt (x, y, palette[indexOf (x, y)]);

    // The cases refer to the pictures instead of copying them, so picture and gifPicture must
    // outlive this array.
    const struct { const char* what; juce::MemoryBlock bytes; const juce::Image& picture; } cases[] =
    {
        { "a PNG", png.getMemoryBlock(), picture },
        { "a GIF", gif, gifPicture },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (target.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        file.setPreview (nullptr);
        deliverTriggers();
        lines.clear();
        file.loadPreview (rendering.getExecutionContext());
        EXPECT_FALSE (lines.contains ("info Unable to open preview")) << lines.joinIntoString ("\n");
        // Zero is possible here because PNG is lossless and the GIF palette holds the exact
        // colours of gifPicture.
        EXPECT_EQ (largestDifference (file, c.picture), 0) << "both formats keep every pixel";
        EXPECT_FALSE (file.previewDirty.isPending()) << "a loaded preview is not saved back";
    }
}

TEST_F (SdkFilePreviewTest, APreviewFileThatIsNoSmallWholeImageLeavesThePreviewAsItWas)
{
    auto& file = addMediaFile ("clip.mov");
    const auto picture = makePicture (320, 180);
    const auto target = file.getPreviewFile (true);

    juce::MemoryOutputStream jpeg;
    ASSERT_TRUE (jpeg::writeImage (picture, jpeg, 0.75f));
    juce::MemoryOutputStream big;
    // 4097 is one pixel past the accepted width, and the height stays small so that neither the
    // height nor the file size can be the reason for refusal.
    ASSERT_TRUE (jpeg::writeImage (makePicture (4097, 8), big, 0.75f));
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    juce::MemoryOutputStream bigPng;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (makePicture (4097, 8), bigPng));

    // A PNG whose picture data has a byte changed fails its checksum.
    juce::MemoryBlock badChecksum (png.getData(), png.getDataSize());
    const auto* pngBytes = static_cast<const char*> (png.getData());
    const auto idat = (size_t) (std::search (pngBytes, pngBytes + png.getDataSize(), "IDAT", "IDAT" + 4) - pngBytes);
    ASSERT_LT (idat + 10, png.getDataSize());
    // The chunk data starts four bytes after the type name, so this is its seventh byte. XOR with
    // a non-zero value is certain to change it, while the stored checksum stays as it was.
    badChecksum[idat + 10] = (char) (badChecksum[idat + 10] ^ 0x55);

    const juce::Colour palette[4] = { juce::Colours::black, juce::Colours::white, juce::Colours::red, juce::Colours::blue };
    const auto gif = makeGif (40, 30, palette, [] (int x, int y) { return (x + y) % 4; });
    const auto wideGif = makeGif (4097, 1, palette, [] (int x, int) { return x % 4; });

    // A GIF whose first code after a clear is no colour cannot be followed.
    auto badCode = makeGif (40, 30, palette, [] (int, int) { return 0; });
    // The offset skips the 13-byte header, 12 palette bytes, 10 bytes of image descriptor, the
    // code size and the block length, which leads to the first code byte. 0x3c is 4 + (7 << 3): a
    // clear followed by 7, although the table ends at 5 at that moment.
    static_cast<char*> (badCode.getData())[13 + 12 + 10 + 1 + 1] = (char) 0x3c;   // clear, then code 7

    juce::MemoryBlock huge (jpeg.getData(), jpeg.getDataSize());
    // The front is still a whole, valid JPEG and the rest is zero padding, so it is the size of
    // the file that has to cause the refusal.
    huge.setSize ((size_t) 20 * 1024 * 1024, true);

    const auto cut = [] (const void* data, size_t size, size_t kept) { return juce::MemoryBlock (data, kept < size ? kept : size); };

    // The cuts are chosen by format. 20 bytes of PNG are the signature, the start of the IHDR
    // chunk and its width; 12 bytes of GIF are one short of its header. Keeping four fifths leaves
    // the header intact and breaks off in the pixels. The bitmap is a bare 14-byte file header.
    const struct { const char* what; juce::MemoryBlock bytes; } cases[] =
    {
        { "a JPEG cut in its header", cut (jpeg.getData(), jpeg.getDataSize(), 200) },
        { "a JPEG cut in its picture", cut (jpeg.getData(), jpeg.getDataSize(), jpeg.getDataSize() * 4 / 5) },
        { "a JPEG wider than 4096", juce::MemoryBlock (big.getData(), big.getDataSize()) },
        { "a PNG cut in its header", cut (png.getData(), png.getDataSize(), 20) },
        { "a PNG cut in its picture", cut (png.getData(), png.getDataSize(), png.getDataSize() * 4 / 5) },
        { "a PNG with a wrong checksum", badChecksum },
        { "a PNG wider than 4096", juce::MemoryBlock (bigPng.getData(), bigPng.getDataSize()) },
        { "a GIF cut in its header", cut (gif.getData(), gif.getSize(), 12) },
        { "a GIF cut in its picture", cut (gif.getData(), gif.getSize(), gif.getSize() * 4 / 5) },
        { "a GIF with a code it cannot follow", badCode },
        { "a GIF wider than 4096", wideGif },
        { "20 MiB", huge },
        { "a single byte", juce::MemoryBlock (1, true) },
        { "a bitmap", juce::MemoryBlock ("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14) },
    };

    // None of the bad files is 5 pixels wide, so a width of 5 after each load shows that the old
    // preview was left alone. Delivering the trigger now writes this picture to target before the
    // loop starts replacing the file.
    showPicture (file, makePicture (5, 5));
    deliverTriggers();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (target.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        lines.clear();
        file.loadPreview (rendering.getExecutionContext());
        EXPECT_TRUE (lines.contains ("info Unable to open preview")) << lines.joinIntoString ("\n");
        EXPECT_EQ (file.preview.getWidth(), 5);
        EXPECT_EQ ((file.preview.getFlags() & File::loadingMark), 0u);
    }

    // The whole files read.
    for (const auto* whole : { &jpeg, &png })
    {
        ASSERT_TRUE (target.replaceWithData (whole->getData(), whole->getDataSize()));
        file.loadPreview (rendering.getExecutionContext());
        EXPECT_EQ (file.preview.getWidth(), 320);
        EXPECT_LT (largestDifference (file, picture), 40);
    }

    ASSERT_TRUE (target.replaceWithData (gif.getData(), gif.getSize()));
    file.loadPreview (rendering.getExecutionContext());
    EXPECT_EQ (file.preview.getWidth(), 40);
}

/** Files may grow to a few KiB only for the lifetime of the object (a full disk as far as a writer
    can tell); the signal a write beyond the limit sends is ignored meanwhile. */
class FilePreviewFullDisk
{
public:
    explicit FilePreviewFullDisk (rlim_t bytes)
    {
        // The signal is ignored before the limit is lowered, since by default SIGXFSZ ends the
        // process. Ignored, the write simply fails with an error the writer can handle.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges. The limit holds for the whole process, so keep the
        // object's scope short.
        limit.rlim_cur = bytes;
        ok = setrlimit (RLIMIT_FSIZE, &limit) == 0;
    }

    ~FilePreviewFullDisk()
    {
        // The reverse of the constructor's order: the limit goes back up first, so no write can
        // meet it once the previous handler is in place.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool ok = false;

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

TEST_F (SdkFilePreviewTest, AWriteThatFailsLeavesNoFileAndSaysSo)
{
    const auto target = mediaFolder.getChildFile ("picture.jpg");
    juce::String error;

    {
        // 1024 bytes are too few for a 320 × 180 JPEG, so the write fails part way. The enclosing
        // block restores the limit before anything else is written.
        const FilePreviewFullDisk full (1024);
        ASSERT_TRUE (full.ok) << "the test needs to lower its file size limit";
        EXPECT_FALSE (saveImageToFile (makePicture (320, 180), target, error, 0.75f));
    }

    EXPECT_EQ (error, "Writting error on " + target.getFullPathName() + " disk full ?");
    EXPECT_FALSE (target.exists()) << "no partial file";

    // The format is chosen by the extension, so an unknown one fails before any picture data can
    // be written. The next case has a known extension but a folder that does not exist, and that
    // folder is not created.
    EXPECT_FALSE (saveImageToFile (makePicture (4, 4), mediaFolder.getChildFile ("picture.xyz"), error, 0.75f));
    EXPECT_EQ (error, "Could not find image file format for file " + mediaFolder.getChildFile ("picture.xyz").getFullPathName());
    EXPECT_FALSE (saveImageToFile (makePicture (4, 4), mediaFolder.getChildFile ("missing/picture.png"), error, 0.75f));
    EXPECT_EQ (error, "Could not open file " + mediaFolder.getChildFile ("missing/picture.png").getFullPathName());

    // An existing file is replaced, in the format of the extension.
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (saveImageToFile (makePicture (4, 4), mediaFolder.getChildFile ("picture.png"), error, 0.75f));
    ASSERT_TRUE (saveImageToFile (makePicture (4, 4), target, error, 0.75f));
    // findImageFormatForStream looks at the content, so this shows that the old text is gone and
    // that the extension decided the format written.
    EXPECT_NE (dynamic_cast<juce::JPEGImageFormat*> (juce::ImageFileFormat::findImageFormatForStream (*target.createInputStream())), nullptr);
    auto pngStream = mediaFolder.getChildFile ("picture.png").createInputStream();
    EXPECT_NE (dynamic_cast<juce::PNGImageFormat*> (juce::ImageFileFormat::findImageFormatForStream (*pngStream)), nullptr);

    // The quality asked for is the one written.
    juce::Image noise (juce::Image::RGB, 64, 64, false);
    // The fixed seed gives the same noise on each run. Noise compresses badly, so the quality
    // setting shows clearly in the size; a smooth ramp would leave less of a gap.
    juce::Random random (7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));
    juce::MemoryOutputStream low, high;
    ASSERT_TRUE (jpeg::writeImage (noise, low, 0.1f));
    ASSERT_TRUE (jpeg::writeImage (noise, high, 0.95f));
    EXPECT_LT (low.getDataSize() * 2, high.getDataSize());
}

} // namespace
} // namespace palvo
