// The engine's project output callback on llvmpipe: a project whose output shows a map that draws
// blue sends blue to the device bound to that output; an inactive output sends nothing.

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/TestScreenOutput.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Project.h"
#include "Graphics/Output/GraphicsWindow.h"

namespace palvo
{
namespace
{

/** A layer that covers its target with opaque blue. */
class OutputCallbackBlueLayer : public Layer
{
public:
    void collectContentKinds (bool& has2dContent, bool&) override      { has2dContent = true; }

    void render (GraphicsRenderer& renderer, LayerInterpreter&) override
    {
        ++draws;

        if (renderer.beginDrawWithColor ({ 0.0f, 0.0f, 1.0f, 1.0f }))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }
    }

    int draws = 0;
};

class OutputCallbackBlueLayerClass : public zek::CppClassOf<OutputCallbackBlueLayer, OutputCallbackBlueLayerClass>
{ public: OutputCallbackBlueLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** The screen's side. */
constexpr int outputCallbackSide = 16;

class PalvoSDKProjectOutputCallbackGpuTest : public enginetest::EngineOutputGpuTest
{
protected:
    void SetUp() override
    {
        EngineOutputGpuTest::SetUp();

        // The screen, made by the engine's configuration "Screen".
        screen = &enginetest::addTestScreen (*engine, *gpu->context, *resources, "Screen", outputCallbackSide, outputCallbackSide, 1.0);

        // A project whose one map is drawn blue by its scene and shown by the output on the screen.
        project = make<Project> ("Project");
        ASSERT_NE (project, nullptr);
        blue = make<OutputCallbackBlueLayer> ("OutputCallbackBlueLayer");
        ASSERT_NE (blue, nullptr);
        project->masterScene.layers.append (blue, true);
        map = make<ContentMap> ("ContentMap");
        ASSERT_NE (map, nullptr);
        map->rasterizer.resolution.setSize (outputCallbackSide, outputCallbackSide);
        project->pipeline.contentMaps.append (map, true);
        output = project->pipeline.createVideoOutput (RemoteMachineSelector(), "Screen");
        ASSERT_NE (output, nullptr);
        output->source.set (map, false);

        service->dataSpace.setRootObject (project, true);
        project->attachToEngine (engine, true);
    }

    /** How many of the screen's pixels are not colour, and the first of them. */
    int countOtherPixels (const std::array<juce::uint8, 4>& colour, juce::String& first)
    {
        const auto pixels = readPixels (screen->screen);
        int other = pixels.empty() ? -1 : 0;

        for (const auto& pixel : pixels)
        {
            bool close = true;

            for (size_t channel = 0; channel < 4; ++channel)
                close = close && std::abs ((int) pixel[channel] - (int) colour[channel]) <= 1;

            if (! close && other++ == 0)
                first << (int) pixel[0] << " " << (int) pixel[1] << " " << (int) pixel[2] << " " << (int) pixel[3];
        }

        return other;
    }

    const enginetest::ScopedTestClasses outputCallbackClasses { "ProjectOutputCallbackGpuTests",
        { zek::registerClass<OutputCallbackBlueLayerClass> ("OutputCallbackBlueLayer") } };

    enginetest::TestScreenOutput* screen = nullptr;
    Project* project = nullptr;
    OutputCallbackBlueLayer* blue = nullptr;
    ContentMap* map = nullptr;
    VideoOutput* output = nullptr;
};

TEST_F (PalvoSDKProjectOutputCallbackGpuTest, AnOutputShowingABlueMapDrawsBlueOnItsDeviceAndAnInactiveOneNothing)
{
    runEngineFrame();
    ASSERT_TRUE (project->isLoaded());
    ASSERT_NE (project->masterScene.getPipelineRenderer(), nullptr);

    RenderProjectGraphicsOutputCallback callback (*engine);
    callback.project.set (project, false);
    callback.render (*gpu->context, *window);

    ASSERT_EQ (screen->frames, 1);
    EXPECT_GE (blue->draws, 1) << "the map was rendered for the output";
    juce::String first;
    EXPECT_EQ (countOtherPixels ({ 0, 0, 255, 255 }, first), 0) << first;

    // The map's root area, which covers it, shows the same picture.
    output->source.set (&map->rootArea, false);
    runEngineFrame();
    callback.render (*gpu->context, *window);
    ASSERT_EQ (screen->frames, 2);
    first.clear();
    EXPECT_EQ (countOtherPixels ({ 0, 0, 255, 255 }, first), 0) << first;

    // Inactive: the device is still sent a frame, with nothing in it.
    output->activation.setValue (zek::ActivationState::inactive);
    runEngineFrame();
    callback.render (*gpu->context, *window);
    ASSERT_EQ (screen->frames, 3);
    first.clear();
    EXPECT_EQ (countOtherPixels ({ 0, 0, 0, 0 }, first), 0) << first;

    // Active again, but showing nothing.
    output->activation.setValue (zek::ActivationState::active);
    output->source.set (nullptr, false);
    runEngineFrame();
    callback.render (*gpu->context, *window);
    ASSERT_EQ (screen->frames, 4);
    first.clear();
    EXPECT_EQ (countOtherPixels ({ 0, 0, 0, 0 }, first), 0) << first;
}

} // namespace
} // namespace palvo
