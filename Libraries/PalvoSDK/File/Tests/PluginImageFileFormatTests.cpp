/*
 * Turns image files into pixel buffers through a format that a dynamically loaded test plug-in
 * supplies, and checks the results. The fixture loads the plug-in, has ImageMagick make input
 * files in a temporary folder, and collects what the service's context reports. A test writes a
 * file, lets findFileFormat choose the converter, and then compares pixels with JUCE's decoding,
 * compares the reported reason, or looks for the format again after unloading. Loading can fail
 * without stopping the fixture, so the tests assert `loaded` first.
 */
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/PixelFileFormat.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Tests/PngPatchTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

namespace palvo::pluginimagetest
{

/** The SDK's object model with the test plug-in loaded, a temporary folder of images made by
    ImageMagick, and a service current on the test's thread whose context reports into `lines`. */
class PluginImageFileFormatTest : public test::SdkObjectModelTest
{
protected:
    PluginImageFileFormatTest()
    {
        folder.createDirectory();
        service.getExecutionContext().addView (std::make_unique<filetest::ReportedLines> (lines));
        juce::String error;
        // A constructor cannot hold a fatal gtest assertion, so a failed load is only recorded
        // here and the tests stop on it with ASSERT_TRUE (loaded).
        loaded = DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error);
        EXPECT_TRUE (loaded) << error;
    }

    ~PluginImageFileFormatTest() override
    {
        // The body of a destructor runs before the members are destroyed, so the plug-ins are
        // unloaded while the service is still current and `lines` still exists for its view.
        DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
        folder.deleteRecursively();
    }

    /** Runs ImageMagick's convert with arguments, writing name of the folder in the given format
        ("PNG32:"...); the file. */
    juce::File convert (juce::StringArray arguments, const juce::String& format, const juce::String& name)
    {
        const auto target = folder.getChildFile (name);
        // The program name goes in front and the output last. The format is glued to the path, as
        // in "PNG24:/tmp/.../OPAQUE.PNG", so ImageMagick encodes by that prefix; an empty format
        // leaves the choice to the extension.
        arguments.insert (0, "convert");
        arguments.add (format + target.getFullPathName());

        juce::ChildProcess process;
        EXPECT_TRUE (process.start (arguments, juce::ChildProcess::wantStdErr)) << arguments.joinIntoString (" ");
        // Reads until the process closes its output, so the exit code is asked for afterwards and
        // convert cannot block on a full pipe.
        const auto output = process.readAllProcessOutput();
        EXPECT_EQ (process.getExitCode(), 0u) << output;
        EXPECT_TRUE (target.existsAsFile()) << arguments.joinIntoString (" ") << "\n" << output;
        return target;
    }

    /** Converts path through the format chosen for it; the buffer, or null. */
    std::unique_ptr<graphics::Color2dBuffer> load (const juce::File& path, bool expectExperimental = false)
    {
        DataFile file (path);
        auto* format = findFileFormat (file, zek::getOwnedPointerClass (zek::findClass ("Color2dBuffer")));

        if (format == nullptr)
        {
            ADD_FAILURE() << "no format for " << path.getFileName();
            return nullptr;
        }

        EXPECT_EQ (format->getFormatName(), "PluginTestImageFileFormat");
        // In these tests the format answers yes for gif and no for png when the second argument is
        // true, and expectExperimental states which answer is due.
        EXPECT_EQ (format->supportsExtension (FileFormat::getLowerCaseExtension (path.getFileName()), true), expectExperimental);

        zek::OwnedPointer<graphics::Color2dBuffer> target;

        // A refused conversion returns before `status` is assigned, so `status` then still holds
        // the message of an earlier file.
        if (! format->convert (zek::getCurrentExecutionContext(), file, target))
            return nullptr;

        status = file.openingStatus.getMessage();
        // release() moves the ownership from the SDK's pointer to the caller's; without it both
        // would delete the buffer.
        return std::unique_ptr<graphics::Color2dBuffer> (target.release());
    }

    /** The buffer's pixels equal JUCE's decoding of the same valid file, premultiplied bgra. */
    static void expectSamePixelsAsJuce (graphics::Color2dBuffer& buffer, const juce::File& path)
    {
        const auto reference = juce::ImageFileFormat::loadFrom (path).convertedToFormat (juce::Image::ARGB);
        // A fatal assertion in here ends only this helper. The calling test is marked as failed
        // but goes on.
        ASSERT_TRUE (reference.isValid());
        ASSERT_EQ (buffer.getWidth(), reference.getWidth());
        ASSERT_EQ (buffer.getHeight(), reference.getHeight());

        const juce::Image::BitmapData expected (reference, juce::Image::BitmapData::readOnly);
        const auto* pixels = buffer.lockForReading();
        ASSERT_NE (pixels, nullptr);
        int differing = 0;

        // Rows are compared one by one because the two images may have different strides. Only the
        // pixels count, not the padding: a 17 pixel wide image compares 68 bytes per row.
        // `differing` counts rows, so a bad image gives one failure rather than one per pixel.
        for (int y = 0; y < reference.getHeight(); ++y)
            if (std::memcmp (pixels + (size_t) y * (size_t) buffer.getLineStride(), expected.getLinePointer (y), (size_t) reference.getWidth() * 4) != 0)
                ++differing;

        buffer.unlockReading (pixels);
        EXPECT_EQ (differing, 0);
    }

    // Members are destroyed in reverse order: `current` goes before `service`, and `service`,
    // whose context holds a view writing into `lines`, goes before `lines`. Keep that order when
    // adding members.
    juce::StringArray lines;
    juce::String status;
    bool loaded = false;
    zek::Service service { "pluginimages" };
    zek::Service::ScopedCurrent current { &service };
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("PluginImageFileFormatTests", {}) };
};

//==============================================================================
TEST_F (PluginImageFileFormatTest, PngAndGifFilesBecomeTheImagesJuceReads)
{
    ASSERT_TRUE (loaded);

    // Partial alpha matters here: with opaque pixels, premultiplied and plain colours would be the
    // same bytes and a missing multiplication would go unnoticed.
    const auto png = convert ({ "-size", "17x9", "gradient:rgba(255,0,0,0.2)-rgba(0,40,255,0.9)" }, "PNG32:", "shade.png");
    auto buffer = load (png);
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->name.getValue(), "shade.png");
    EXPECT_TRUE (buffer->getPixelFormat().equals (graphics::PixelFormat (graphics::PixelColorSpace::bgra, graphics::PixelFormat::premultipliedAlpha,
                                                                          graphics::PixelSubSampling::none, zek::BufferComponentType::int8,
                                                                          graphics::PixelCompression::none)));
    expectSamePixelsAsJuce (*buffer, png);
    EXPECT_EQ (status, "");

    // Covers a file without an alpha channel and, at the same time, an extension in upper case.
    const auto opaque = convert ({ "-size", "6x4", "xc:rgb(10,200,30)" }, "PNG24:", "OPAQUE.PNG");
    auto opaqueBuffer = load (opaque);
    ASSERT_NE (opaqueBuffer, nullptr);
    expectSamePixelsAsJuce (*opaqueBuffer, opaque);

    // GIFs, plain, interlaced and with a transparent colour, against ImageMagick's own PNG of them
    // (JUCE's GIF reader is not used: it reads before its buffer).
    for (auto* options : { "", "-interlace GIF", "-transparent white" })
    {
        SCOPED_TRACE (options);
        juce::StringArray arguments { "-size", "13x11", "gradient:yellow-navy", "-fill", "white", "-draw", "rectangle 2,2 5,6" };
        // The process gets its arguments as a list, so "-interlace GIF" has to become two of them.
        arguments.addTokens (options, " ", {});
        arguments.removeEmptyStrings();
        const auto gif = convert (arguments, "", "moving.gif");
        // The reference is made from the finished GIF, not from the drawing, since the reduction
        // to a palette may already have changed the colours.
        const auto reference = convert ({ gif.getFullPathName() }, "PNG32:", "moving-as.png");
        auto gifBuffer = load (gif, true);
        ASSERT_NE (gifBuffer, nullptr);
        expectSamePixelsAsJuce (*gifBuffer, reference);
    }

    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (PluginImageFileFormatTest, HostileImagesAreRefusedWithTheirReason)
{
    ASSERT_TRUE (loaded);
    const auto source = convert ({ "-size", "64x64", "plasma:fractal", "-seed", "3" }, "PNG24:", "source.png");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (source.loadFileAsData (bytes));
    // The signature takes 8 bytes and the IHDR chunk 25: 4 of length, 4 of type, 13 of data and 4
    // of CRC. pngClaimingSize writes inside these 33 bytes.
    ASSERT_GT (bytes.getSize(), 33u);

    // IHDR claims 100000 x 100000 pixels, with a CRC that matches the claim.
    const auto huge = test::pngClaimingSize (bytes, 100000, 100000);

    // A GIF whose only image descriptor claims 65535 x 65535 pixels.
    const juce::uint8 wideGif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                    ',', 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x44, 0x01, 0, ';' };

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        const char* expectedReason;     // the whole reason, or its start when it ends with "*"
    };

    // 100000 x 100000 is 10,000,000,000, which does not fit 32 bits, and 65535 x 65535 is
    // 4,294,836,225, which fits only unsigned; a size check done in int would miss both. The 20
    // bytes of "header.png" end after the width, in the middle of IHDR. Lengths are spelled out
    // because the data may contain zero bytes.
    const Case cases[] =
    {
        { "huge.png",   huge,                                       "an image of 100000 x 100000 pixels is larger than 134217728 pixels" },
        { "cut.png",    juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2), "*" },
        { "header.png", juce::MemoryBlock (bytes.getData(), 20),    "*" },
        { "junk.png",   juce::MemoryBlock ("not an image", 12),     "neither PNG nor GIF data" },
        { "empty.png",  juce::MemoryBlock(),                        "neither PNG nor GIF data" },
        { "wide.gif",   juce::MemoryBlock (wideGif, sizeof (wideGif)), "an image of 65535 x 65535 pixels is larger than 134217728 pixels" },
        { "none.gif",   juce::MemoryBlock ("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "no image in the GIF data" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared for each case, so that the count of one line below concerns this file alone.
        lines.clear();
        const auto path = folder.getChildFile (c.name);
        ASSERT_TRUE (path.create());        // replaceWithData deletes the file for no data
        ASSERT_TRUE (c.data.getSize() == 0 || path.replaceWithData (c.data.getData(), c.data.getSize()));

        EXPECT_EQ (load (path, path.hasFileExtension ("gif")), nullptr);
        ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");

        const juce::String prefix = juce::String ("error Error: Could not load pixels from ") + c.name + " : ";
        const juce::String expected (c.expectedReason);
        EXPECT_TRUE (lines[0].startsWith (prefix)) << lines[0];

        // For "*" only the length is checked. A reason of one character plus the line break would
        // be exactly two longer than the prefix and fail, so at least two characters of reason are
        // needed.
        if (expected.endsWith ("*"))
            EXPECT_GT (lines[0].length(), prefix.length() + 2) << lines[0];
        else
            EXPECT_EQ (lines[0], prefix + expected + "\n") << lines[0];
    }
}

TEST_F (PluginImageFileFormatTest, TheFormatLeavesWithItsPlugin)
{
    ASSERT_TRUE (loaded);
    const auto png = convert ({ "-size", "2x2", "xc:white" }, "PNG24:", "white.png");
    DataFile file (png);
    auto* target = zek::getOwnedPointerClass (zek::findClass ("Color2dBuffer"));
    EXPECT_NE (findFileFormat (file, target), nullptr);

    // The file and the target class stay the same across the unloading, so the second lookup
    // differs from the first only in the missing plug-in. The fixture's destructor calls
    // unloadPlugins once more, which therefore has to cope with nothing being loaded.
    DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
    loaded = false;
    EXPECT_EQ (findFileFormat (file, target), nullptr);
}

} // namespace palvo::pluginimagetest
