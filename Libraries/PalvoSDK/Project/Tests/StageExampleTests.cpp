// The example show of Resources/Examples/Stage: its stored files are what the SDK makes of the
// example's objects, and they open as the engine opens them, whole and without a complaint.
// With PALVO_WRITE_STAGE_EXAMPLE set in the environment, the first test writes the files again.

#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Tests/StageExample.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace palvo
{
namespace
{

class PalvoSDKStageExampleTest : public filetest::EngineFileTreeTest
{
protected:
    ~PalvoSDKStageExampleTest() override    { clearTrees(); }

    // The version of the engine that opens the example.
    PalvoSDKStageExampleTest()              { program.softwareVersion.set ("Palvo", "9.1", 9, 1, 8, {}); }

    static juce::File sourceRoot()          { return juce::File (ZEK_SOURCE_ROOT); }

    /** The lines reported that are warnings or errors. */
    juce::StringArray complaints() const
    {
        auto found = filetest::linesContaining (lines, "warning ");
        found.addArray (filetest::linesContaining (lines, "error "));
        return found;
    }

    zek::SuccessStatus status;
};

TEST_F (PalvoSDKStageExampleTest, TheStoredFilesAreWhatTheSdkMakesOfTheExample)
{
    const auto example = stageexample::makeProject();
    ASSERT_NE (example, nullptr);
    const auto configuration = stageexample::makeEngineConfiguration();
    ASSERT_NE (configuration, nullptr);

    const struct { juce::File file; juce::String text; } files[] =
    {
        { stageexample::getProjectFile (sourceRoot()), stageexample::makeProjectText (*example->project) },
        { stageexample::getEngineConfigurationFile (sourceRoot()), stageexample::makeEngineConfigurationText (*configuration) },
    };

    for (const auto& each : files)
    {
        ASSERT_TRUE (each.text.isNotEmpty()) << each.file.getFullPathName();

        if (std::getenv ("PALVO_WRITE_STAGE_EXAMPLE") != nullptr)
        {
            ASSERT_TRUE (each.file.getParentDirectory().createDirectory());
            ASSERT_TRUE (each.file.replaceWithText (each.text, false, false, "\n")) << each.file.getFullPathName();
        }

        ASSERT_TRUE (each.file.existsAsFile()) << each.file.getFullPathName();
        EXPECT_EQ (each.file.loadFileAsString(), each.text)
            << each.file.getFullPathName() << " is not what the example's objects make: run this test with "
               "PALVO_WRITE_STAGE_EXAMPLE=1 to write it again";
    }

    // The text is the same at every run: made twice, it does not change.
    const auto again = stageexample::makeProject();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (stageexample::makeProjectText (*again->project), files[0].text);
}

TEST_F (PalvoSDKStageExampleTest, TheProjectFileOpensAsTheExampleProject)
{
    const auto file = stageexample::getProjectFile (sourceRoot());
    const auto before = file.loadFileAsString();
    // As the engine opens the project it is started with: the file of the data tree for that path.
    auto* document = dynamic_cast<ProjectDocument*> (root->getFile (file, true));
    ASSERT_NE (document, nullptr);
    ASSERT_TRUE (document->load (status)) << status.getMessage() << "\n" << lines.joinIntoString ("\n");
    EXPECT_TRUE (complaints().isEmpty()) << complaints().joinIntoString ("\n");

    auto* project = dynamic_cast<Project*> (document->getContent());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->label.get(), "Stage");

    // One 1280 x 720 map.
    auto& pipeline = project->pipeline;
    ASSERT_EQ (pipeline.contentMaps.getNumElements(), 1);
    auto* map = dynamic_cast<ContentMap*> (pipeline.contentMaps.getElement (0));
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->rasterizer.resolution.width.getValue(), stageexample::mapWidth);
    EXPECT_EQ (map->rasterizer.resolution.height.getValue(), stageexample::mapHeight);

    // Shown pixel for pixel: 8 bits at the outputs' gamma, no anisotropic filtering, whatever the
    // pipeline's default quality says.
    const auto& quality = map->rasterizer.quality;
    EXPECT_FALSE (quality.automatic.getValue());
    EXPECT_DOUBLE_EQ (quality.gammaValue.getValue(), 2.2);
    EXPECT_EQ (quality.pixelType.getValue(), graphics::PixelType::clamped8Bits);
    EXPECT_EQ (quality.samplingParameters.anisotropy.getValue(), 1);

    // Two layers of one colour each, both aimed at the map's root area: the whole map, then its
    // top-left quarter.
    const struct { double red, green, blue; glm::vec2 scale; } layers[] =
    {
        { 0.0, 0.0, 128 / 255.0, { 1.0f, 1.0f } },
        { 1.0, 128 / 255.0, 0.0, { 0.5f, 0.5f } },
    };
    ASSERT_EQ (project->masterScene.layers.getNumElements(), 2);

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        auto* layer = dynamic_cast<TextureLayer*> (project->masterScene.layers.getElement (i));
        ASSERT_NE (layer, nullptr);
        ASSERT_NE (layer->getGenerator(), nullptr);
        EXPECT_EQ (layer->getGenerator()->getClass()->getClassExpressionText(), stageexample::uniformGeneratorClass);
        auto* colour = dynamic_cast<zek::ColorWithAlpha*> (layer->getGenerator()->findVariable ("color"));
        ASSERT_NE (colour, nullptr);
        EXPECT_NEAR (colour->red.getValue(), layers[i].red, 1e-9);
        EXPECT_NEAR (colour->green.getValue(), layers[i].green, 1e-9);
        EXPECT_NEAR (colour->blue.getValue(), layers[i].blue, 1e-9);
        EXPECT_NEAR (colour->alpha.getValue(), 1.0, 1e-9);

        auto* renderer = dynamic_cast<SingleTextureRenderer*> (layer->getRenderer());
        ASSERT_NE (renderer, nullptr);
        EXPECT_EQ (renderer->getSceneTarget(), &map->rootArea);
        auto* placement = dynamic_cast<Parametric2dPlacement*> (renderer->placement.get());
        ASSERT_NE (placement, nullptr);
        EXPECT_EQ (placement->position.toVec2(), glm::vec2 (0.0f, 0.0f));
        EXPECT_EQ (placement->anchor.toVec2(), glm::vec2 (0.0f, 0.0f));
        EXPECT_EQ (placement->getScaleFactor(), layers[i].scale);
    }

    // The stage: a group holding a surface that shows the map's root area.
    ASSERT_EQ (pipeline.stage.elements.getNumElements(), 1);
    auto* group = dynamic_cast<GroupStageElement*> (pipeline.stage.elements.getElement (0));
    ASSERT_NE (group, nullptr);
    ASSERT_EQ (group->elements.getNumElements(), 1);
    auto* surface = dynamic_cast<Surface*> (group->elements.getElement (0));
    ASSERT_NE (surface, nullptr);
    EXPECT_EQ (surface->source.get(), &map->rootArea);
    EXPECT_NE (surface->geometry.get(), nullptr);

    // One output: this machine's "Main", showing the map.
    ASSERT_EQ (pipeline.outputs.getNumElements(), 1);
    auto* output = dynamic_cast<VideoOutput*> (pipeline.outputs.getElement (0));
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (pipeline.findVideoOutput (RemoteMachineSelector(), stageexample::outputName), output);
    EXPECT_EQ (output->source.get(), map);

    // Opening it leaves the file as it was.
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (PalvoSDKStageExampleTest, TheEngineConfigurationShowsTheWindowAndConfiguresTheMainOutput)
{
    auto* cls = EngineConfiguration::getStaticClass();
    ASSERT_NE (cls, nullptr);
    std::unique_ptr<EngineConfiguration> configuration (dynamic_cast<EngineConfiguration*> (cls->createObject()));
    ASSERT_NE (configuration, nullptr);
    ASSERT_TRUE (zek::loadObjectFromFile (*configuration, rendering.getExecutionContext(),
                                          stageexample::getEngineConfigurationFile (sourceRoot())))
        << lines.joinIntoString ("\n");
    EXPECT_TRUE (complaints().isEmpty()) << complaints().joinIntoString ("\n");

    ASSERT_EQ (configuration->graphicsWindows.getNumElements(), 1);
    auto* window = configuration->graphicsWindows.getTypedElement (0);
    EXPECT_EQ (window->name.getValue(), stageexample::windowName);
    EXPECT_TRUE (window->enableOutput.getValue());

    EXPECT_TRUE (configuration->builtinVideoOutputs.isEmpty());
    ASSERT_EQ (configuration->additionalVideoOutputs.getNumElements(), 1);
    auto* output = configuration->additionalVideoOutputs.getTypedElement (0);
    EXPECT_EQ (output->name.getValue(), stageexample::outputName);
    ASSERT_NE (output->deviceIdentifier.get(), nullptr);
    EXPECT_EQ (output->deviceIdentifier->factory.get(), EngineConfiguration::standardVideoOutputFactoryName);
    EXPECT_EQ (configuration->findDeviceConfigurationByName (stageexample::outputName), output);

    // The device's settings: at (0, 0), 1280 x 720.
    const auto settings = output->deviceVariables.getState();
    ASSERT_NE (settings, nullptr);
    const struct { const char* variable; const char* member; juce::int64 value; } expected[] =
    {
        { "position", "x", 0 }, { "position", "y", 0 },
        { "resolution", "width", stageexample::mapWidth }, { "resolution", "height", stageexample::mapHeight },
    };

    for (const auto& each : expected)
    {
        const auto variable = settings->findVariableValue (each.variable);
        ASSERT_NE (variable, nullptr) << each.variable;
        const auto member = variable->findVariableValue (each.member);
        ASSERT_NE (member, nullptr) << each.variable << "." << each.member;
        EXPECT_EQ (member->getInteger(), each.value) << each.variable << "." << each.member;
    }
}

} // namespace
} // namespace palvo
