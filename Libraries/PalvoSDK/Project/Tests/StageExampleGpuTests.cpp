// The example show of Resources/Examples/Stage on llvmpipe: the stored Stage.project, opened from
// the source tree, runs on an engine; its map is blue with an orange top-left quarter, and the
// engine's output callback sends that picture to the device configured as "Main".

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/TestScreenOutput.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/Tests/PipelinePixelReadback.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Tests/StageExample.h"
#include "Graphics/Output/GraphicsWindow.h"
#include "Zek/Application/Program.h"

namespace palvo
{
namespace
{

using StagePixel = pipelinetest::ReadbackPixel;

constexpr StagePixel stageBlue { stageexample::backgroundRed, stageexample::backgroundGreen, stageexample::backgroundBlue, 255 };
constexpr StagePixel stageOrange { stageexample::cornerRed, stageexample::cornerGreen, stageexample::cornerBlue, 255 };
/** The most a channel may differ from what the example draws. */
constexpr int stageTolerance = 2;

/** What the example shows at (x, y) of a picture of the map's size, top row first. */
StagePixel expectedStagePixel (int x, int y)
{
    return x < stageexample::mapWidth / 2 && y < stageexample::mapHeight / 2 ? stageOrange : stageBlue;
}

class PalvoSDKStageExampleGpuTest : public enginetest::EngineOutputGpuTest
{
protected:
    void SetUp() override
    {
        EngineOutputGpuTest::SetUp();

        // The screen is the device of the engine's output configuration "Main": a display, whose
        // 8-bit values are encoded with gamma 2.2 as the map's picture is.
        screen = &enginetest::addTestScreen (*engine, *gpu->context, *resources, stageexample::outputName,
                                             stageexample::mapWidth, stageexample::mapHeight, 2.2);

        // The project as the stored file holds it, opened as the engine opens the project it is
        // started with: the file of the data tree for that path.
        auto* root = new DataRootDirectory();
        service->dataSpace.setRootObject (root, true);
        auto* document = dynamic_cast<ProjectDocument*> (root->getFile (stageexample::getProjectFile (juce::File (ZEK_SOURCE_ROOT)), true));
        ASSERT_NE (document, nullptr);
        zek::SuccessStatus status;
        ASSERT_TRUE (document->load (status)) << status.getMessage();

        project = dynamic_cast<Project*> (document->getContent());
        ASSERT_NE (project, nullptr);
        ASSERT_EQ (project->pipeline.contentMaps.getNumElements(), 1);
        map = dynamic_cast<ContentMap*> (project->pipeline.contentMaps.getElement (0));
        ASSERT_NE (map, nullptr);

        // Shown, as the session's project is: the document attaches it to the engine.
        document->addGraphicsUser();
        ASSERT_TRUE (project->isPreloaded());
    }

    // A program runs, as in the engine: the references of the loaded project resolve through it.
    zek::Program program { "Stage Example GPU Tests" };
    enginetest::TestScreenOutput* screen = nullptr;
    Project* project = nullptr;
    ContentMap* map = nullptr;
};

TEST_F (PalvoSDKStageExampleGpuTest, TheMapIsBlueWithAnOrangeTopLeftQuarter)
{
    runEngineFrame();
    ASSERT_TRUE (project->isLoaded());
    auto* renderer = project->masterScene.getPipelineRenderer();
    ASSERT_NE (renderer, nullptr);

    auto* texture = renderer->getRasterizerTexture (map->rasterizer, false, true);
    ASSERT_NE (texture, nullptr) << "the map gave no picture";
    const auto picture = pipelinetest::downloadPicture (*gpu->context, *texture, map->rasterizer.quality.gammaValue.getValue(),
                                                        stageexample::mapWidth, stageexample::mapHeight);
    ASSERT_EQ (picture.width, stageexample::mapWidth);
    ASSERT_EQ (picture.height, stageexample::mapHeight);

    const auto mismatches = pipelinetest::countMismatches (picture, expectedStagePixel, stageTolerance);
    EXPECT_EQ (mismatches.count, 0) << mismatches.first;
}

TEST_F (PalvoSDKStageExampleGpuTest, TheOutputSendsTheMapToTheMainDevice)
{
    runEngineFrame();
    ASSERT_TRUE (project->isLoaded());
    EXPECT_NE (project->pipeline.findVideoOutputForDevice (*screen), nullptr) << "the output \"Main\" shows on the screen";

    RenderProjectGraphicsOutputCallback callback (*engine);
    callback.project.set (project, false);
    callback.render (*gpu->context, *window);
    ASSERT_EQ (screen->frames, 1);

    // The frame buffer's rows are stored from the bottom up.
    const auto stored = readPixels (screen->screen);
    ASSERT_EQ (stored.size(), (size_t) (stageexample::mapWidth * stageexample::mapHeight));
    pipelinetest::ReadbackPicture picture { stageexample::mapWidth, stageexample::mapHeight, {} };

    for (int y = stageexample::mapHeight; --y >= 0;)
        for (int x = 0; x < stageexample::mapWidth; ++x)
            picture.pixels.push_back (stored[(size_t) (y * stageexample::mapWidth + x)]);

    // The points the example's script looks at, one by one, then every pixel.
    const struct { int x, y; StagePixel colour; } points[] =
    {
        { 320, 180, stageOrange }, { 960, 540, stageBlue }, { 320, 540, stageBlue }, { 960, 180, stageBlue },
    };

    for (const auto& point : points)
        for (size_t channel = 0; channel < 4; ++channel)
            EXPECT_NEAR (picture.at (point.x, point.y)[channel], point.colour[channel], stageTolerance)
                << "(" << point.x << ", " << point.y << ") channel " << channel;

    const auto mismatches = pipelinetest::countMismatches (picture, expectedStagePixel, stageTolerance);
    EXPECT_EQ (mismatches.count, 0) << mismatches.first;
}

} // namespace
} // namespace palvo
