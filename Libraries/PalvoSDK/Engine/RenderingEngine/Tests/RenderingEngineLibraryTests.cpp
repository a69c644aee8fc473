/*
 * Checks what the rendering engine library registers in the object model: its classes in their
 * order, their declared variables, the start values of its tasks and what is left once the library
 * is removed. One table of class names and static class getters drives both the registration and
 * the removal test. A class added to the library has to be entered there at the same position, and
 * its declaration in the expected list as well.
 */
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/ImageExportTask.h"
#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderCompoGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{

using zek::declarationstest::ExpectedClass;

class SdkRenderingEngineLibraryTest : public test::SdkObjectModelTest
{
protected:
    static zek::Library* findLibrary (const juce::String& path)
    {
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
    }
};

/** The library's classes in registration order, and each one's static class. */
struct RenderingEngineClass { const char* name; zek::Class* (*staticClass)(); };

// The order counts: row i is compared with the library's class i, and row 5 is the one expected to
// be persistent. Functions are stored instead of class pointers because the answer changes over
// time: the same getter must return the class while the library is registered and null after its
// removal.
const RenderingEngineClass renderingEngineClasses[] =
{
    { "RenderCompoGraphicsOutputCallback",      [] { return RenderCompoGraphicsOutputCallback::getStaticClass(); } },
    { "RenderProjectGraphicsOutputCallback",    [] { return RenderProjectGraphicsOutputCallback::getStaticClass(); } },
    { "RenderingEngineGraphicsOutputCallback",  [] { return RenderingEngineGraphicsOutputCallback::getStaticClass(); } },
    { "ImageExportTask",                        [] { return ImageExportTask::getStaticClass(); } },
    { "MakeContentScreenshotsTask",             [] { return MakeContentScreenshotsTask::getStaticClass(); } },
    { "ComputeFilePreviewsTask",                [] { return ComputeFilePreviewsTask::getStaticClass(); } },
};

/** The variables every PalvoTask has, followed by those of the class. */
std::vector<std::pair<const char*, const char*>> palvoTaskVariables (std::vector<std::pair<const char*, const char*>> own)
{
    // The shared variables come first because inherited ones precede a class's own.
    // ImageExportTask, for example, is expected to have these 8 and then its own 2, so 10 in all.
    // A variable added to PalvoTask needs to be added here once, not in each row.
    std::vector<std::pair<const char*, const char*>> all
        { { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" }, { "progressionString", "String" },
          { "status", "SuccessStatus" }, { "state", "TaskState" }, { "relatedFile", "NativeFile" },
          { "image", "OwnedColor2dBuffer" } };
    all.insert (all.end(), own.begin(), own.end());
    return all;
}

TEST_F (SdkRenderingEngineLibraryTest, RenderingEngineLibraryHoldsItsSixClassesInOrderWithTheirVariables)
{
    auto* library = findLibrary ("PalvoSDK/Engine/RenderingEngine");
    ASSERT_NE (library, nullptr);
    EXPECT_TRUE (library->getDescription().isEmpty());
    EXPECT_EQ (library->getNumSubLibraries(), 0);
    // The loop runs up to the library's own count and indexes the table with it, so a different
    // count has to end the test here before it reads past the table.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (renderingEngineClasses));

    for (int i = 0; i < library->getNumClasses(); ++i)
    {
        SCOPED_TRACE (renderingEngineClasses[i].name);
        auto* cls = library->getClassAt (i);
        // The class found by position, the one found by name and the one the C++ type reports must
        // be the same object; equal names would not be enough.
        EXPECT_EQ (cls, zek::findClass (renderingEngineClasses[i].name));
        EXPECT_EQ (cls, renderingEngineClasses[i].staticClass());
        // Index 5 is ComputeFilePreviewsTask, the last row. A class that lacks the attribute
        // counts as not persistent.
        EXPECT_EQ (cls->getBooleanAttribute ("persistentTask", false), i == 5);
    }

    // The three callbacks are listed with no variables: the project and generator they follow are
    // plain members and are not declared to the object model.
    const ExpectedClass expected[] =
    {
        { "RenderCompoGraphicsOutputCallback", "GraphicsOutputCallback", false, {} },
        { "RenderProjectGraphicsOutputCallback", "GraphicsOutputCallback", false, {} },
        { "RenderingEngineGraphicsOutputCallback", "GraphicsOutputCallback", false, {} },
        { "ImageExportTask", "PalvoTask", false,
          palvoTaskVariables ({ { "element", "WeakPointer(Element)" }, { "outputFile", "NativeFile" } }) },
        { "MakeContentScreenshotsTask", "PalvoTask", false,
          palvoTaskVariables ({ { "inputFile", "FileReference" }, { "outputFile", "NativeFile" }, { "referenceFile", "NativeFile" },
                                { "outputFailureFile", "NativeFile" }, { "outputFileExtension", "String" },
                                { "numFrames", "StrictlyPositiveInteger" }, { "intervalBetweenFrames", "Seconds" },
                                { "updatesPerSecond", "Rational" }, { "renderingContext", "LocalElementRenderingContext" } }) },
        { "ComputeFilePreviewsTask", "PalvoTask", false,
          palvoTaskVariables ({ { "renderingContext", "LocalElementRenderingContext" }, { "autoPaused", "Boolean" },
                                { "filesToPreview", "Selection(File)" } }) },
    };

    for (auto& row : expected)
        zek::declarationstest::expectDeclaration (row);
}

TEST_F (SdkRenderingEngineLibraryTest, TasksStartWithTheirDocumentedValuesAndOnlyThePreviewTaskIsPersistent)
{
    MakeContentScreenshotsTask screenshots;
    EXPECT_EQ (screenshots.outputFileExtension.getValue(), ".png");
    EXPECT_EQ (screenshots.numFrames.getValue(), 1);
    EXPECT_EQ (screenshots.intervalBetweenFrames.getValue(), 1.0);
    // The rate is compared as text, which shows both parts of the rational: 50 updates over 1
    // second.
    EXPECT_EQ (screenshots.updatesPerSecond.toString(), "50/1");
    EXPECT_FALSE (screenshots.isPersistent());

    ComputeFilePreviewsTask previews;
    EXPECT_EQ (previews.name.get(), "Compute File Previews");
    EXPECT_FALSE (previews.autoPaused.getValue());
    EXPECT_EQ (previews.filesToPreview.size(), 0);
    // The registration test reads persistence from the class attribute; here the instance is
    // asked, and both have to agree.
    EXPECT_TRUE (previews.isPersistent());

    ImageExportTask exportTask;
    EXPECT_EQ (exportTask.getExpectedDuration(), 1.0);
    EXPECT_FALSE (exportTask.isPersistent());
}

TEST_F (SdkRenderingEngineLibraryTest, TasksWithNothingToWorkOnRefuseToStartInsteadOfEndingWell)
{
    // A task that cannot start returns false and explains why in error. Starting anyway would let
    // it finish at once and look like a success.
    ImageExportTask exportTask;
    juce::String error;
    EXPECT_FALSE (exportTask.initialize (error));
    EXPECT_EQ (error, "Element is not specified");

    MakeContentScreenshotsTask screenshots;
    // Emptied so that the message checked next can only come from the second task.
    error.clear();
    EXPECT_FALSE (screenshots.initialize (error));
    // No input file is set either, so this message also shows that the data root is looked for
    // first.
    EXPECT_EQ (error, "Could not find data root directory");
}

TEST_F (SdkRenderingEngineLibraryTest, RemovingTheLibraryLeavesNoneOfItsClassesAndClearsTheirStaticClasses)
{
    // Without this check the loop below would also pass if the library had never been registered.
    ASSERT_NE (findLibrary ("PalvoSDK/Engine/RenderingEngine"), nullptr);
    // The whole SDK library is removed, and the rendering engine's goes with it as one of its
    // sub-libraries. Nothing after this point in the test may rely on an SDK class.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto& c : renderingEngineClasses)
    {
        EXPECT_EQ (zek::findClass (c.name), nullptr) << c.name;
        // A getter that still returned the old pointer would hand out a class that is no longer
        // registered.
        EXPECT_EQ (c.staticClass(), nullptr) << c.name;
    }
}

} // namespace
} // namespace palvo
