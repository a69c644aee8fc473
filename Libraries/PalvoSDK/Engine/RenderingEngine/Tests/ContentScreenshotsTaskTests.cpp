/*
 * Steps screenshot tasks over a small data tree and checks the image files they write, the
 * messages they report and the users they hold on documents. The test generator and the fake
 * pipeline both put the frame number in the red channel, so one pixel of a saved file tells which
 * update was captured. A task's first update initialises it and the next one takes up the first
 * document; the tests that stop midway count on that. Scene tests add a fake pipeline hooked into
 * projectservices, whose static state is cleared whenever a new fake is made.
 */
#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/OfflineTaskTestSupport.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/ProjectServices.h"

#include <map>

namespace palvo::enginetest
{
namespace
{

/** What the project module would lend for scenes: the one project's pipeline has the rasterizers
    listed, and its renderer gives each the texture the test chose (its red the frame rendered). */
struct FakeScenePipeline
{
    // Static because the two hook functions are static and get no fake to work on. The pointers
    // here are borrowed: the project is a document's content and the rasterizers belong to the
    // fixture.
    static inline zek::Object* project = nullptr;
    static inline std::vector<Element*> rasterizers;
    static inline std::vector<Element*> withTexture;
    // Gets one entry for each processFrame call, in call order, so a test can tell a frame
    // rendered once for several outputs from one rendered again for each output.
    static inline std::vector<juce::int64> framesRendered;

    struct Rendering : public projectservices::PipelineRendering
    {
        explicit Rendering (graphics::GraphicsContext& c) : context (c) {}
        graphics::GraphicsContext& context;
        // Set by processFrame, which has to come before getRasterizerTexture: a texture asked for
        // earlier would have red 255, from -1 cast to a byte.
        juce::int64 frame = -1;

        void processFrame (juce::int64 frameNumber, bool) override     { frame = frameNumber; framesRendered.push_back (frameNumber); }
        zek::Object* getRasterizerTexture (zek::Object& rasterizer) override
        {
            auto* gl = dynamic_cast<graphics::GLGraphicsContext*> (&context);
            const auto found = std::find (withTexture.begin(), withTexture.end(), &rasterizer) != withTexture.end();
            return found && gl != nullptr ? FakeGeneratorLayers::makeTexture (*gl, (juce::uint8) frame, 0xff) : nullptr;
        }
    };

    static bool collect (zek::Object& p, juce::Array<zek::Object*>& list)
    {
        // The cast gives null for a null project as well, so until a test has set one the function
        // answers false and leaves the list alone.
        auto* shown = dynamic_cast<Project*> (project);

        if (shown == nullptr || &p != &shown->pipeline)
            return false;

        // Inactive rasterizers are listed too; leaving them out is the task's job, which is what
        // the "Off" rasterizer of the scene test checks.
        for (auto* r : rasterizers)
            list.add (r);

        return true;
    }
    static std::unique_ptr<projectservices::PipelineRendering> renderer (graphics::GraphicsContext& context, zek::Object&, zek::Object& p)
    {
        return &p == project ? std::make_unique<Rendering> (context) : nullptr;
    }

    FakeScenePipeline()
    {
        // The lists outlive the fake and still hold pointers to the last test's elements, so they
        // are emptied before a new test can add to them.
        project = nullptr;
        rasterizers.clear();
        withTexture.clear();
        framesRendered.clear();
    }

    // In place of the project library's while the fake lives; its own come back after.
    zek::ScopedHookReplacement<bool (zek::Object&, juce::Array<zek::Object*>&)> collectHook { projectservices::collectVideoRasterizers,
                                                                                              &collect };
    zek::ScopedHookReplacement<std::unique_ptr<projectservices::PipelineRendering> (graphics::GraphicsContext&, zek::Object&, zek::Object&)>
        rendererHook { projectservices::createPipelineRenderer, &renderer };
};

// Base fixture for the screenshot tests. It makes tasks with makeScreenshots, runs them through
// the helpers of OfflineTaskTest and reads the outcome from the task, from reports and from the
// files below shots.
class PalvoSDKContentScreenshotsTaskTest : public OfflineTaskTest
{
protected:
    const juce::File shots { temporary.getChildFile ("Shots") };

    /** A task capturing the data-tree path input into output. */
    MakeContentScreenshotsTask& makeScreenshots (const juce::String& input, const juce::File& output,
                                                  const juce::File& reference = {}, const juce::File& failures = {})
    {
        auto& task = makeTask<MakeContentScreenshotsTask> ("MakeContentScreenshotsTask");
        task.inputFile.setPath (input);
        task.outputFile.setFile (output);
        task.referenceFile.setFile (reference);
        task.outputFailureFile.setFile (failures);
        return task;
    }

    // Matches the whole entry, its "error: " or "warning: " start included, so a change of
    // severity fails the check as well.
    bool reported (const juce::String& line) const      { return reports.contains (line); }
};

TEST_F (PalvoSDKContentScreenshotsTaskTest, CapturesFollowTheFixedRateAndEachOneIsNamedByItsIndex)
{
    struct Case { double interval; std::vector<int> capturedFrames; int updates; };
    const Case cases[] = {
        { 1.0, { 1, 51, 101 }, 101 },       // 50 updates a second, one second apart
        { 0.005, { 1, 1, 1 }, 1 },          // 0.25 + 0.5 truncated: no update between captures
    };

    addDocument (mediaFolder.getChildFile ("Doc.compo"), "Gen");

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.interval);
        // The list is shared by the tasks of both cases; without the reset the second case would
        // also count the 101 updates of the first.
        OfflineTestGenerator::updatedFrames().clear();
        const auto output = shots.getChildFile (juce::String (c.interval)).getChildFile ("Doc.png");
        auto& task = makeScreenshots ("Content/Doc.compo", output);
        task.numFrames.setValue (3);
        task.intervalBetweenFrames.setValue (c.interval);

        ASSERT_TRUE (runToEnd (task));
        EXPECT_EQ (task.status.getState(), zek::SuccessState::success) << reports.joinIntoString ("\n");
        // The number counts documents and not image files: three captures of one document still
        // read as 1.
        EXPECT_EQ (task.progressionString.getValue(), "Done: 1 screenshot made");
        EXPECT_EQ ((int) OfflineTestGenerator::updatedFrames().size(), c.updates);
        EXPECT_EQ (OfflineTestGenerator::updatedFrames().back(), c.updates);
        EXPECT_FALSE (output.exists());

        for (int i = 0; i < 3; ++i)
        {
            const auto file = output.getSiblingFile ("Doc_" + juce::String (i + 1) + "_.png");
            // Case one has red 1, 51 and 101 in files 1 to 3; case two has red 1 in all three, as
            // no update ran in between.
            EXPECT_EQ (pixelOf (file, 15, 7), juce::Colour ((juce::uint8) c.capturedFrames[(size_t) i], 0x40, 0x80)) << file.getFileName();
        }

        // The copy rendered in the task's space: the document's own generator never ran.
        EXPECT_EQ (task.getCounters().numErrors, 0u);
    }
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, ACompositionMakesItsTextureBetweenTheUpdatesOfACapture)
{
    // 50 updates a second, captures one second apart: 1, 50 and 50 updates. A composition renders
    // after each update but the last of a capture (the capture renders that one); another generator
    // renders only for its captures.
    addDocument (mediaFolder.getChildFile ("Plain.compo"), "Plain");
    addDocument (mediaFolder.getChildFile ("Layered.compo"), "Layered", true, "Compo");
    std::map<juce::String, int> calls;

    for (const auto* name : { "Plain", "Layered" })
    {
        SCOPED_TRACE (name);
        const auto output = shots.getChildFile (name).getChildFile ("Shot.png");
        auto& task = makeScreenshots ("Content/" + juce::String (name) + ".compo", output);
        task.numFrames.setValue (3);
        task.intervalBetweenFrames.setValue (1.0);
        const auto before = FakeGeneratorLayers::generateCalls;

        ASSERT_TRUE (runToEnd (task));
        EXPECT_EQ (task.status.getState(), zek::SuccessState::success) << reports.joinIntoString ("\n");
        calls[name] = FakeGeneratorLayers::generateCalls - before;
        EXPECT_EQ (pixelOf (output.getSiblingFile ("Shot_3_.png"), 15, 7), juce::Colour ((juce::uint8) 101, 0x40, 0x80));
    }

    // The renders made for the captures themselves cancel out. The first capture has 1 update and
    // adds nothing extra, the second and third have 50 each and add 49, so the difference is 98.
    EXPECT_EQ (calls["Layered"] - calls["Plain"], 2 * 49);
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, AFolderGivesOneScreenshotPerDocumentInTheSameTree)
{
    addDocument (mediaFolder.getChildFile ("Run/A.compo"), "A");
    addDocument (mediaFolder.getChildFile ("Run/Sub/B.scene"), "B");
    ASSERT_TRUE (mediaFolder.getChildFile ("Run/notes.txt").replaceWithText ("notes"));

    auto& task = makeScreenshots ("Content/Run", shots.getChildFile ("Run.png"));
    ASSERT_TRUE (runToEnd (task));

    EXPECT_EQ (task.progressionString.getValue(), "Done: 2 screenshots made");
    EXPECT_EQ (task.relatedFile.getFile(), shots.getChildFile ("Run.png"));
    // The output name loses its extension and becomes the folder Run, below which the input's tree
    // is repeated. The files have no index since a single frame is captured.
    EXPECT_EQ (pixelOf (shots.getChildFile ("Run/A.png")), juce::Colour (1, 0x40, 0x80));
    EXPECT_EQ (pixelOf (shots.getChildFile ("Run/Sub/B.png")), juce::Colour (1, 0x40, 0x80));
    EXPECT_FALSE (shots.getChildFile ("Run/notes.png").exists());
    EXPECT_EQ (task.status.getState(), zek::SuccessState::success);

    // A scene alone: its related file is the output's folder. Content that cannot be captured
    // offline is passed over without a word.
    auto& scene = makeScreenshots ("Content/Run/Sub/B.scene", shots.getChildFile ("Alone/B.png"));
    ASSERT_TRUE (runToEnd (scene));
    EXPECT_EQ (scene.relatedFile.getFile(), shots.getChildFile ("Alone"));

    addDocument (mediaFolder.getChildFile ("Divers/PC2Cache/Cache.compo"), "Cache");
    reports.clear();
    auto& skipped = makeScreenshots ("Content/Divers", shots.getChildFile ("Divers.png"));
    ASSERT_TRUE (runToEnd (skipped));
    // The count in the final text includes the document passed over: it reads 1 although no file
    // is made for it.
    EXPECT_EQ (skipped.progressionString.getValue(), "Done: 1 screenshot made");
    EXPECT_EQ (skipped.status.getState(), zek::SuccessState::success);
    EXPECT_FALSE (shots.getChildFile ("Divers/PC2Cache/Cache.png").exists());
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, AMissingReferenceIsMadeFromTheScreenshotAndTheNextRunComparesWithIt)
{
    addDocument (mediaFolder.getChildFile ("Run/A.compo"), "A");
    addDocument (mediaFolder.getChildFile ("Run/B.compo"), "B");
    const auto references = temporary.getChildFile ("References");
    const auto failures = temporary.getChildFile ("Failures");

    auto& first = makeScreenshots ("Content/Run", shots.getChildFile ("Run.png"), references.getChildFile ("Run.png"), failures);
    ASSERT_TRUE (runToEnd (first));

    for (auto name : { "A", "B" })
    {
        const auto reference = references.getChildFile ("Run").getChildFile (juce::String (name) + ".png");
        EXPECT_TRUE (reported ("warning: Missing reference image " + reference.getFullPathName()
                               + " use current image as reference for further regression tests"));
        EXPECT_EQ (pixelOf (reference), juce::Colour (1, 0x40, 0x80));
    }

    // A reference made in this run is not compared with its own source, so the count stays 0 and
    // the run ends in success with a warning for each document.
    EXPECT_EQ (first.getCounters().numComparisons, 0u);
    EXPECT_EQ (first.progressionString.getValue(), "Done: 2 screenshots made");
    EXPECT_EQ (first.status.getState(), zek::SuccessState::success);

    // B's reference no longer matches; the failure folder keeps what is not a comparison's.
    juce::Image other (juce::Image::RGB, FakeGeneratorLayers::width, FakeGeneratorLayers::height, true);
    // Same size, green and blue as the generator's picture; only red differs, 200 against 1, so a
    // mismatch can come from nothing but the pixels' colour.
    for (int y = 0; y < other.getHeight(); ++y)
        for (int x = 0; x < other.getWidth(); ++x)
            other.setPixelAt (x, y, juce::Colour (200, 0x40, 0x80));

    juce::String error;
    ASSERT_TRUE (saveImageToFile (other, references.getChildFile ("Run/B.png"), error));
    // Named like the current image of an earlier comparison, so the next run clears it away;
    // keep.txt does not match that pattern and has to survive.
    ASSERT_TRUE (failures.getChildFile ("Old_Current.png").create().wasOk());
    ASSERT_TRUE (failures.getChildFile ("keep.txt").replaceWithText ("mine"));
    reports.clear();

    auto& second = makeScreenshots ("Content/Run", shots.getChildFile ("Run.png"), references.getChildFile ("Run.png"), failures);
    ASSERT_TRUE (runToEnd (second));

    // A still matches the reference made by the first run, B does not. With comparisons made, the
    // final text gives matches over comparisons in place of the number of screenshots.
    EXPECT_EQ (second.progressionString.getValue(), "Num successfull comparisons: 1 / 2");
    EXPECT_EQ (second.status.getState(), zek::SuccessState::error);
    EXPECT_EQ (second.status.getMessage(), "1 errors");
    EXPECT_EQ (second.failedDocuments.getNumSelected(), 0);     // the comparison ran: no document failed
    EXPECT_FALSE (failures.getChildFile ("Old_Current.png").exists());
    EXPECT_TRUE (failures.getChildFile ("keep.txt").existsAsFile());
    EXPECT_TRUE (failures.getChildFile ("B_Current.png").existsAsFile());
    EXPECT_TRUE (failures.getChildFile ("B_Reference.png").existsAsFile());
    EXPECT_FALSE (failures.getChildFile ("A_Current.png").exists());
    EXPECT_TRUE (reported ("error: 1 errors"));
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, FailuresAreCountedNamedAndNeverEndGreen)
{
    // Nothing to start with: the task ends at once with the reason.
    struct Start { juce::String input; juce::File output; juce::String error; };
    // Both folders exist on disk: Empty gets past the check for existence, and Outside shows that
    // the refusal of a path with ".." is not due to a missing folder.
    ASSERT_TRUE (mediaFolder.getChildFile ("Empty").createDirectory().wasOk());
    ASSERT_TRUE (temporary.getChildFile ("Outside").createDirectory().wasOk());
    // Content/Empty is used twice: without an output file the message is about the output, so that
    // check comes before the search for documents.
    const Start starts[] = {
        { "Content/Missing.compo", shots.getChildFile ("M.png"), "File Content/Missing.compo does not exists" },
        { "Content/Empty", {}, "Output file is not specified" },
        { "Content/Empty", shots.getChildFile ("E.png"), "Could not find any content document" },
        { "Content/../Outside", shots.getChildFile ("E.png"), "File Content/../Outside does not exists" },  // no way out of the tree
    };

    for (auto& s : starts)
    {
        auto& task = makeScreenshots (s.input, s.output);
        ASSERT_TRUE (runToEnd (task));
        EXPECT_EQ (task.status.getState(), zek::SuccessState::error) << s.input;
        EXPECT_EQ (task.status.getMessage(), s.error);
    }

    // No updates a second would put every frame at time 0 with an endless frame duration.
    addDocument (mediaFolder.getChildFile ("Still.compo"), "Still");
    auto& still = makeScreenshots ("Content/Still.compo", shots.getChildFile ("Still.png"));
    still.updatesPerSecond.p.setValue (0);
    ASSERT_TRUE (runToEnd (still));
    EXPECT_EQ (still.status.getMessage(), "Updates per second must be more than 0");
    EXPECT_FALSE (shots.getChildFile ("Still.png").exists());

    // A generator without a texture: counted, named, and the run goes on to the next document.
    auto& broken = addDocument (mediaFolder.getChildFile ("Run/A.compo"), "Broken");
    addDocument (mediaFolder.getChildFile ("Run/B.compo"), "Fine");
    // The flag is not tied to one document, so it is lifted right after the step that captures A,
    // and B then renders normally. The test therefore depends on A being taken before B.
    FakeGeneratorLayers::failTextures = true;
    auto& task = makeScreenshots ("Content/Run", shots.getChildFile ("Run.png"));
    task.update();      // initialised
    task.update();      // A captured (and failed)
    FakeGeneratorLayers::failTextures = false;
    ASSERT_TRUE (runToEnd (task));

    EXPECT_TRUE (reported ("error: Could not compute texture of Broken"));
    EXPECT_EQ (task.status.getState(), zek::SuccessState::error);
    EXPECT_EQ (task.status.getMessage(), "1 errors");
    EXPECT_TRUE (reported ("error: Failed on Content/Run/A.compo"));
    EXPECT_TRUE (task.failedDocuments.contains (&broken));
    EXPECT_FALSE (shots.getChildFile ("Run/A.png").exists());
    EXPECT_TRUE (shots.getChildFile ("Run/B.png").existsAsFile());
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, ADocumentIsWaitedForUntilItHasContentAndAFileThatIsNoDocumentIsPassedOver)
{
    auto& late = addDocument (mediaFolder.getChildFile ("Late.compo"), "Late", false);
    auto& task = makeScreenshots ("Content/Late.compo", shots.getChildFile ("Late.png"));

    // One update initialises and the others wait. Several are run to show that waiting neither
    // fails nor skips the document.
    for (int i = 0; i < 5; ++i)
        task.update();

    EXPECT_EQ (task.state.getValue(), zek::TaskState::running);
    EXPECT_EQ (task.progressionString.getValue().upToFirstOccurrenceOf (" ", false, false), "0/1");
    EXPECT_EQ (late.getNumUsers(), 1);      // the data tree is asked to load it

    // Stands in for the end of the load. The task notices it on a later update, captures the
    // document and lets go of it.
    late.content.set (make<OfflineTestGenerator> ("OfflineTestGenerator", "Late"), false);
    ASSERT_TRUE (runToEnd (task));
    EXPECT_TRUE (shots.getChildFile ("Late.png").existsAsFile());
    EXPECT_EQ (late.getNumUsers(), 0);

    // A ".compo" the data tree lists as a plain folder (it holds no ".content").
    ASSERT_TRUE (mediaFolder.getChildFile ("Plain.compo").createDirectory().wasOk());
    auto& plain = makeScreenshots ("Content/Plain.compo", shots.getChildFile ("Plain.png"));
    ASSERT_TRUE (runToEnd (plain));
    EXPECT_EQ (plain.status.getState(), zek::SuccessState::success);
    EXPECT_TRUE (reported ("warning: " + mediaFolder.getChildFile ("Plain.compo").getFullPathName() + " is not a document"))
        << reports.joinIntoString ("\n");
    EXPECT_FALSE (shots.getChildFile ("Plain.png").exists());
}

TEST_F (PalvoSDKContentScreenshotsTaskTest, ATaskEndedWhileADocumentLoadsGivesTheDocumentBack)
{
    auto& late = addDocument (mediaFolder.getChildFile ("Late.compo"), "Late", false);
    auto& task = makeScreenshots ("Content/Late.compo", shots.getChildFile ("Late.png"));
    task.update();
    task.update();
    ASSERT_EQ (late.getNumUsers(), 1);

    // Destroys the task midway, so its teardown has to return the user it registered. The task
    // reference must not be used after this; late belongs to the data tree and stays valid.
    tasks.clear();
    EXPECT_EQ (late.getNumUsers(), 0);
}

// Adds the fake project pipeline, plus documents made from the project and scene classes, to the
// base fixture. It owns the rasterizers, which the static lists of FakeScenePipeline merely point
// to.
class PalvoSDKSceneScreenshotsTest : public PalvoSDKContentScreenshotsTaskTest
{
protected:
    // Its hooks stay in place until the destructor body has cleared the tasks, so a task being
    // torn down still finds the fake.
    FakeScenePipeline pipeline;

    ~PalvoSDKSceneScreenshotsTest() override
    {
        // Users go before what they use: the tasks may still hold documents and rasterizers, and
        // the data space holds the documents.
        tasks.clear();
        service.dataSpace.clear();
        rasterizers.clear();
    }

    /** A document of class className for file, its content a new element of contentClass called
        contentName, in folder (a composite file of the tree). */
    Document& addDocumentOf (const juce::String& className, CompositeFile& folder, const juce::File& file,
                             const juce::String& contentClass, const juce::String& contentName)
    {
        // className has to name a class that makes a Document. File and content are set before the
        // document is appended, so it joins the folder complete.
        auto* document = dynamic_cast<Document*> (zek::findClass (className)->createObject());
        document->nativeFile.setFile (file, zek::Notify::no);
        document->content.set (make<Element> (contentClass, contentName), false);
        folder.files.append (document, true);
        return *document;
    }

    elementtest::ElementTestLeaf& addRasterizer (const juce::String& name, bool active, bool hasTexture)
    {
        // Each element is allocated on its own, so the reference and the raw pointers in the
        // static lists stay good when the vector grows.
        auto& rasterizer = *rasterizers.emplace_back (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", name));
        rasterizer.activation.setValue (active ? zek::ActivationState::active : zek::ActivationState::inactive);
        FakeScenePipeline::rasterizers.push_back (&rasterizer);

        if (hasTexture)
            FakeScenePipeline::withTexture.push_back (&rasterizer);

        return rasterizer;
    }

    std::vector<std::unique_ptr<elementtest::ElementTestLeaf>> rasterizers;
};

TEST_F (PalvoSDKSceneScreenshotsTest, AScenesCaptureIsEachActiveOutputOfItsProjectsPipeline)
{
    const auto projectFolder = mediaFolder.getChildFile ("Show.project");
    ASSERT_TRUE (projectFolder.createDirectory().wasOk());
    auto& media = *dynamic_cast<CompositeFile*> (root->getFile (mediaFolder, false));
    auto& project = addDocumentOf ("ProjectDocument", media, projectFolder, "Project", "Show");
    // Has to be set before the task runs: both hooks compare against this pointer, and without it
    // the scenes would find no renderer.
    FakeScenePipeline::project = project.getContent();
    addDocumentOf ("SceneDocument", project, projectFolder.getChildFile ("Stage.scene"), "Scene", "Stage");
    addDocumentOf ("SceneDocument", project, projectFolder.getChildFile ("Wings.scene"), "Scene", "Wings");
    ASSERT_TRUE (projectFolder.getChildFile ("Stage.scene").replaceWithText ("scene"));
    ASSERT_TRUE (projectFolder.getChildFile ("Wings.scene").replaceWithText ("scene"));

    addRasterizer ("Main", true, true);
    addRasterizer ("Off", false, true);
    addRasterizer ("Side", true, false);

    auto& task = makeScreenshots ("Content/Show.project", shots.getChildFile ("Show.png"));
    task.update();
    task.update();
    EXPECT_EQ (project.getNumUsers(), 1);       // held for the scenes of the project
    ASSERT_TRUE (runToEnd (task));
    EXPECT_EQ (project.getNumUsers(), 0);

    EXPECT_EQ (pixelOf (shots.getChildFile ("Show/Stage_Main.png")), juce::Colour (1, 0x40, 0x80));
    EXPECT_TRUE (shots.getChildFile ("Show/Wings_Main.png").existsAsFile());
    EXPECT_FALSE (shots.getChildFile ("Show/Stage_Off.png").exists());
    EXPECT_FALSE (shots.getChildFile ("Show/Stage_Side.png").exists());
    // One frame for each of the two scenes, not one per output, although two outputs are active.
    EXPECT_EQ (FakeScenePipeline::framesRendered, (std::vector<juce::int64> { 1, 1 }));
    EXPECT_TRUE (reported ("error: Could not compute texture of Side on scene Stage")) << reports.joinIntoString ("\n");
    // Side fails once on Stage and once on Wings. These count as errors of outputs: the documents
    // themselves were captured, so none is marked as failed.
    EXPECT_EQ (task.status.getMessage(), "2 errors");
    EXPECT_EQ (task.failedDocuments.getNumSelected(), 0);

    // A scene outside any project has nothing to render it.
    auto& lone = addDocumentOf ("SceneDocument", media, mediaFolder.getChildFile ("Lone.scene"), "Scene", "Lone");
    ASSERT_TRUE (mediaFolder.getChildFile ("Lone.scene").replaceWithText ("scene"));
    reports.clear();
    auto& alone = makeScreenshots ("Content/Lone.scene", shots.getChildFile ("Lone.png"));
    ASSERT_TRUE (runToEnd (alone));
    EXPECT_TRUE (reported ("error: Could not find project for document Lone"));
    // Here the document itself could not be handled, so unlike the output errors above it is
    // marked as failed.
    EXPECT_TRUE (alone.failedDocuments.contains (&lone));
    EXPECT_EQ (alone.status.getMessage(), "1 errors");
}

TEST (PalvoSDKContentScreenshotsTask, ASuffixGoesBeforeTheExtensionOfTheFilesOwnName)
{
    // name is the suffix without its leading underscore, which insertFileSuffix adds; an empty
    // name leaves the file as it was.
    struct Case { const char* file; const char* name; const char* expected; };
    // The extension starts at the last dot of the file's own name: Doc.tar.png splits into Doc.tar
    // and .png.
    const Case cases[] = {
        { "/Shots/Doc.png", "2_Main", "/Shots/Doc_2_Main.png" },
        { "/Shots/Doc.png", "", "/Shots/Doc.png" },
        { "/Shots/Doc.tar.png", "1_", "/Shots/Doc.tar_1_.png" },
        { "/Shots/Doc", "1_", "/Shots/Doc_1_" },                // no extension: appended
        { "/Shots.v2/Doc", "1_", "/Shots.v2/Doc_1_" },          // a folder's "." is no extension
    };

    for (auto& c : cases)
        EXPECT_EQ (MakeContentScreenshotsTask::insertFileSuffix (juce::File (c.file), c.name).getFullPathName(), c.expected)
            << c.file << " + " << c.name;
}

} // namespace
} // namespace palvo::enginetest
