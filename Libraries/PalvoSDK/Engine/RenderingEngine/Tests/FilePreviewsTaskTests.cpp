/*
 * Steps a preview task by hand and checks the picture it leaves on each queued file. The task
 * takes a file in one update, registering as its user so that the data tree loads it; in a later
 * update it renders the file, or drops it after the time-out, and gives it back. Time comes from a
 * counter the fixture sets, so waits of seconds cost nothing. Rendered pictures carry the frame
 * number in red, which shows the frame that was kept.
 */
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/OfflineTaskTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Type/FrameDownloader.h"

namespace palvo::enginetest
{
namespace
{

class PalvoSDKFilePreviewsTaskTest : public OfflineTaskTest
{
protected:
    // The root's name given here opens the paths in the task's texts and errors.
    PalvoSDKFilePreviewsTaskTest() : OfflineTaskTest ("Standard Pack")
    {
        // The lambda reads now at each call, so a test moves time on by changing the member.
        previews.millisecondCounter = [this] { return now; };
        previews.update();      // initialised: each update from now on is a step
    }

    /** The file's preview as an image (null when it has none). */
    static juce::Image previewOf (File& file)
    {
        return file.preview.getWidth() > 0 ? colourBufferToImage (file.preview) : juce::Image();
    }

    /** Steps the task once and answers the text it shows. */
    juce::String stepText()
    {
        previews.update();
        return previews.progressionString.getValue();
    }

    juce::uint32 now = 1000;
    // Made after now and owned by tasks; the reference is dead once tasks is cleared.
    ComputeFilePreviewsTask& previews { makeTask<ComputeFilePreviewsTask> ("ComputeFilePreviewsTask") };
};

TEST_F (PalvoSDKFilePreviewsTaskTest, QueuedFilesAreTakenInOrderAndEachGetsTheTextureOfItsFiftiethFrame)
{
    Document* files[] = { &addDocument (mediaFolder.getChildFile ("Compos/A.compo"), "A"),
                          &addDocument (mediaFolder.getChildFile ("Compos/B.compo"), "B"),
                          &addDocument (mediaFolder.getChildFile ("Compos/C.compo"), "C") };

    for (auto* file : files)
        previews.filesToPreview.add (file);

    // The text counts the files still waiting, without the one just taken. The figures fit one
    // divided by that count, 1/2 then 1/1, with 1.0 again when none is left.
    struct Expected { const char* text; double progression; };
    const Expected taken[] = { { "Standard Pack/Compos/A.compo (2 files left)", 0.5 },
                               { "Standard Pack/Compos/B.compo (one file left)", 1.0 },
                               { "Standard Pack/Compos/C.compo", 1.0 } };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (stepText(), taken[i].text);
        EXPECT_EQ (previews.progression.getValue(), taken[i].progression);
        EXPECT_EQ (files[i]->getNumUsers(), 1);     // the data tree is asked to load it
        EXPECT_TRUE (previewOf (*files[i]).isNull());

        OfflineTestGenerator::updatedFrames().clear();
        previews.update();      // in use: rendered
        EXPECT_EQ (files[i]->getNumUsers(), 0);
        EXPECT_EQ (OfflineTestGenerator::updatedFrames().size(), 50u);
        // Frames start at 0 here, so after 50 updates the last is 49, and 49 is the red expected
        // in the preview.
        EXPECT_EQ (OfflineTestGenerator::updatedFrames().back(), 49);

        const auto preview = previewOf (*files[i]);
        ASSERT_TRUE (preview.isValid());
        EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (0, 0, FakeGeneratorLayers::width, FakeGeneratorLayers::height));
        EXPECT_EQ (preview.getPixelAt (3, 2), juce::Colour (49, 0x40, 0x80));
        EXPECT_EQ (previews.image.getWidth(), FakeGeneratorLayers::width);
    }

    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
    EXPECT_EQ (previews.status.getState(), zek::SuccessState::success);
}

TEST_F (PalvoSDKFilePreviewsTaskTest, AnEmptyQueueOrAnOnAirEnginePausesTheTaskAndANewFileWakesIt)
{
    EXPECT_EQ (stepText(), "Not any file to preview");
    EXPECT_EQ (previews.progression.getValue(), 1.0);
    EXPECT_TRUE (previews.paused.getValue());
    EXPECT_TRUE (previews.autoPaused.getValue());

    auto& file = addDocument (mediaFolder.getChildFile ("A.compo"), "A");
    previews.filesToPreview.add (&file);
    // Adding to the queue lifts the pause at once; no update lies in between.
    EXPECT_FALSE (previews.paused.getValue());
    EXPECT_FALSE (previews.autoPaused.getValue());

    // On air without previews then: nothing is taken.
    engine->configuration.general.onAir.setValue (true);
    engine->configuration.general.automaticPreviewsWhenOnAir.setValue (false);
    EXPECT_EQ (stepText(), "Automatic previews disabled (On-air)");
    EXPECT_TRUE (previews.autoPaused.getValue());
    EXPECT_EQ (file.getNumUsers(), 0);
    EXPECT_EQ (previews.filesToPreview.size(), 1u);

    // A pause the user chose is not lifted by a new file.
    engine->configuration.general.onAir.setValue (false);
    // paused without autoPaused is how a pause by the user looks, so clearing the second flag
    // alone sets that up.
    previews.autoPaused.setValue (false);
    previews.filesToPreview.add (&addDocument (mediaFolder.getChildFile ("B.compo"), "B"));
    EXPECT_TRUE (previews.paused.getValue());
}

TEST_F (PalvoSDKFilePreviewsTaskTest, AVisualizerGetsABlackPlaceholderWithItsNameAndItsSubFoldersAreRendered)
{
    auto& visualizer = addDocument (mediaFolder.getChildFile ("Visualizer/Bars.compo"), "Bars");
    auto& deeper = addDocument (mediaFolder.getChildFile ("Visualizer/Sub/Deep.compo"), "Deep");
    previews.filesToPreview.add (&visualizer);
    previews.filesToPreview.add (&deeper);

    // Four updates are two for each file: one to take it, one to finish it.
    for (int i = 0; i < 4; ++i)
        previews.update();

    const auto placeholder = previewOf (visualizer);
    ASSERT_TRUE (placeholder.isValid());
    EXPECT_EQ (placeholder.getBounds(), juce::Rectangle<int> (0, 0, 320, 180));
    EXPECT_EQ (placeholder.getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (placeholder.getPixelAt (319, 179), juce::Colour (0xff000000));

    // The name is drawn in red somewhere in the middle band; nothing else is coloured.
    int red = 0, other = 0;

    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
        {
            const auto c = placeholder.getPixelAt (x, y);
            // Smoothed edges of the letters are darker reds, so any red above 0 counts as long as
            // green and blue are 0. The band is rows 61 to 119 of 180.
            red += c.getRed() > 0 && c.getGreen() == 0 && c.getBlue() == 0 && y > 60 && y < 120 ? 1 : 0;
            other += c.getGreen() > 0 || c.getBlue() > 0 || c.getAlpha() != 0xff ? 1 : 0;
        }

    EXPECT_GT (red, 0);
    EXPECT_EQ (other, 0);
    EXPECT_EQ (previewOf (deeper).getPixelAt (0, 0), juce::Colour (49, 0x40, 0x80));

    // A file whose element renders nothing gets the placeholder too, with the reason reported.
    auto& broken = addDocument (mediaFolder.getChildFile ("Broken.compo"), "Broken");
    FakeGeneratorLayers::failTextures = true;
    previews.filesToPreview.add (&broken);
    previews.update();
    previews.update();
    EXPECT_TRUE (reports.contains ("error: Failed to render the preview of Standard Pack/Broken.compo")) << reports.joinIntoString ("\n");
    EXPECT_EQ (previewOf (broken).getBounds(), placeholder.getBounds());
    // A failed preview is reported yet leaves the status at success, since the file still gets a
    // picture.
    EXPECT_EQ (previews.status.getState(), zek::SuccessState::success);
}

TEST_F (PalvoSDKFilePreviewsTaskTest, AFileNotInUseWithinThirtySecondsIsDroppedWithoutAPreview)
{
    auto& file = addDocument (mediaFolder.getChildFile ("Slow.compo"), "Slow");
    auto& next = addDocument (mediaFolder.getChildFile ("Next.compo"), "Next");
    previews.filesToPreview.add (&file);
    previews.filesToPreview.add (&next);
    previews.update();

    // The registration of the task as a user has not reached the file. The time-out is 30 s, said
    // here in its own figure: a change of the task's constant is a change of this promise.
    file.numUsers.setValue (0);
    constexpr juce::uint32 thirtySecondsMs = 30000;
    // From 1000 to 30999 is 29999 ms, one short of the limit; the file is still waited for, and
    // Next.compo stays in the queue.
    now += thirtySecondsMs - 1;
    previews.update();
    EXPECT_TRUE (reports.isEmpty());
    EXPECT_EQ (previews.filesToPreview.size(), 1u);

    // At 31000 exactly 30000 ms have passed, so the limit itself already counts as a time-out.
    now += 1;
    previews.update();
    EXPECT_TRUE (reports.contains ("error: Time-out while trying to load file Standard Pack/Slow.compo")) << reports.joinIntoString ("\n");
    EXPECT_TRUE (previewOf (file).isNull());

    // The queue goes on; the timer may wrap round meanwhile.
    now = 0xffffff00u;
    EXPECT_EQ (stepText(), "Standard Pack/Next.compo");
    next.numUsers.setValue (0);
    // The counter wraps from 0xffffff00 to 0x100. Subtracted as unsigned 32-bit numbers that is
    // 0x200, or 512 ms, well inside the limit, so no second error may appear.
    now += 0x200;
    previews.update();
    EXPECT_EQ (reports.size(), 1);
}

TEST_F (PalvoSDKFilePreviewsTaskTest, ATaskThatGoesWhileAFileLoadsGivesTheFileBack)
{
    auto& file = addDocument (mediaFolder.getChildFile ("A.compo"), "A");
    previews.filesToPreview.add (&file);
    previews.update();
    ASSERT_EQ (file.getNumUsers(), 1);

    // Destroys the task, which must return the file in its teardown; previews refers to nothing
    // from here on.
    tasks.clear();
    EXPECT_EQ (file.getNumUsers(), 0);
}

} // namespace
} // namespace palvo::enginetest
