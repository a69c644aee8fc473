/*
 * Runs image exports to their end on a fake texture source and judges them by the task's status,
 * its message and what lies on the disk. The generator's texture takes its red from the engine's
 * frame number, which the fixture's constructor sets, so the colour of a written pixel is known
 * beforehand. The first test reads the exported files back; the second gives the task one bad
 * input at a time and expects a matching message and no file.
 */
#include "PalvoSDK/Engine/RenderingEngine/ImageExportTask.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/OfflineTaskTestSupport.h"

namespace palvo::enginetest
{
namespace
{

class PalvoSDKImageExportTaskTest : public OfflineTaskTest
{
protected:
    PalvoSDKImageExportTaskTest()
    {
        // The fake layers put the frame number into the texture's red, so this 7 is the red
        // expected of the pixel read back from the PNG.
        engine->renderingContext.frameInformation.number.setValue (7);
    }

    /** A finished export of element to file. */
    ImageExportTask& exportTo (Element* element, const juce::File& file)
    {
        auto& task = makeTask<ImageExportTask> ("ImageExportTask");
        task.element.set (element, false);
        task.outputFile.setFile (file);
        // Ending in error counts as ended too, so the failing cases pass here and the caller has
        // to look at status. runToEnd gives up after 100 updates.
        EXPECT_TRUE (runToEnd (task));
        return task;
    }

    /** The generator of a new document of the data tree. */
    OfflineTestGenerator& makeGenerator (const juce::String& name)
    {
        auto& document = addDocument (mediaFolder.getChildFile (name + ".compo"), name);
        // The cast holds because addDocument's default content class is OfflineTestGenerator.
        return *dynamic_cast<OfflineTestGenerator*> (document.getContent());
    }

    static juce::String magicOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // Group size 0 leaves out the spaces, so four bytes give eight digits. A missing or empty
        // file gives an empty string.
        return juce::String::toHexString (bytes.getData(), (int) juce::jmin ((size_t) 4, bytes.getSize()), 0);
    }
};

TEST_F (PalvoSDKImageExportTaskTest, TheCurrentTextureIsWrittenInTheFormatTheExtensionNames)
{
    auto& generator = makeGenerator ("Gen");
    const auto png = temporary.getChildFile ("Out/Gen.png");
    ASSERT_TRUE (png.getParentDirectory().createDirectory().wasOk());
    auto& task = exportTo (&generator, png);

    EXPECT_EQ (task.status.getState(), zek::SuccessState::success) << task.status.toString();
    EXPECT_EQ (task.progression.getValue(), 1.0);
    EXPECT_EQ (task.progressionString.getValue(), "Done");
    EXPECT_EQ (task.relatedFile.getFile(), png);
    EXPECT_EQ (magicOf (png), "89504e47");
    const auto image = juce::ImageFileFormat::loadFrom (png);
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);
    // The last pixel of the 16 × 8 texture: red is 7 & 0xff, green and blue are the fake's
    // constants.
    EXPECT_EQ (image.getPixelAt (15, 7), juce::Colour (7, 0x40, 0x80));
    EXPECT_GT (task.image.getWidth(), 0);       // the thumbnail shows it too

    const auto jpeg = temporary.getChildFile ("Out/Gen.jpg");
    EXPECT_EQ (exportTo (&generator, jpeg).status.getState(), zek::SuccessState::success);
    // Two bytes, four digits, are enough: the JPEG start marker is fixed, what follows it varies.
    EXPECT_EQ (magicOf (jpeg).substring (0, 4), "ffd8");

    // A compo whose output is not opaque keeps its alpha.
    generator.opaqueOutput.setValue (false);
    const auto withAlpha = temporary.getChildFile ("Out/Alpha.png");
    exportTo (&generator, withAlpha);
    const auto translucent = juce::ImageFileFormat::loadFrom (withAlpha);
    EXPECT_EQ (translucent.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (translucent.getPixelAt (0, 0).getAlpha(), 0x80);
}

TEST_F (PalvoSDKImageExportTaskTest, AnExportThatWritesNothingEndsInErrorWithTheReason)
{
    auto& generator = makeGenerator ("Gen");
    auto* plain = make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "Plain");
    const std::unique_ptr<Element> plainOwner (plain);
    // A plain file where a folder is needed, so that E.png below it cannot be opened.
    const auto blocker = temporary.getChildFile ("Blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));

    struct Case { Element* element; juce::File file; bool failTextures; juce::String error; };
    const Case cases[] = {
        { nullptr, temporary.getChildFile ("A.png"), false, "Element is not specified" },
        { &generator, {}, false, "Output file is not specified" },
        { plain, temporary.getChildFile ("B.png"), false, "Don't know how to export elements of kind ElementTestLeaf" },
        { &generator, temporary.getChildFile ("C.png"), true, "Could not compute texture of Gen" },
        { &generator, temporary.getChildFile ("D.xyz"), false,
          "Could not find image file format for file " + temporary.getChildFile ("D.xyz").getFullPathName() },
        { &generator, blocker.getChildFile ("E.png"), false,
          "Could not open file " + blocker.getChildFile ("E.png").getFullPathName() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.error);
        // The flag is static, so it is set for each case: left on after C, it would stop D and E
        // at the texture, before their own errors.
        FakeGeneratorLayers::failTextures = c.failTextures;
        auto& task = exportTo (c.element, c.file);
        EXPECT_EQ (task.status.getState(), zek::SuccessState::error);
        EXPECT_EQ (task.status.getMessage(), c.error);

        if (c.file != juce::File())
        {
            EXPECT_FALSE (c.file.exists());
        }
    }

    tasks.clear();      // before the plain element goes
}

} // namespace
} // namespace palvo::enginetest
