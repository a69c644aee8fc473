// A project runs the pre-pass over its master scene on every frame of the engine.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Project/Project.h"

#include <gtest/gtest.h>
#include "PalvoSDK/Layer/Scene.h"

namespace palvo
{
namespace
{

class PalvoSDKProjectPrePassTest : public elementtest::ElementTest
{
protected:
    // Registers the test light under the name that make asks for below, for as long as the fixture
    // lives.
    const enginetest::ScopedTestClasses lightClasses { "ProjectPrePassTests",
        { zek::registerClass<layertest::TestLightClass> ("LayerTestLight") } };
};

TEST_F (PalvoSDKProjectPrePassTest, EachFrameTheMasterScenesLightsAreCollectedAgain)
{
    auto* project = make<Project> ("Project");
    auto* light = make<layertest::TestLight> ("LayerTestLight");
    ASSERT_TRUE (project != nullptr && light != nullptr);
    auto* scene = &project->masterScene;
    scene->layers.append (light, true);
    install (project);

    runFrame();
    // The list pairs the light with its shader.
    EXPECT_EQ (scene->getLightList(), (LightList { { light, &light->shader } }));

    // An empty list after the next frame shows that the frame builds the list anew; one that
    // merely added lights would pass the first check and fail this one.
    scene->layers.removeAt (0, true);
    runFrame();
    EXPECT_TRUE (scene->getLightList().empty());
}

} // namespace
} // namespace palvo
