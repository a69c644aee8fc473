// The geometry renderers' lights on the concrete renderer (EGL surfaceless, Mesa's llvmpipe): a lit
// shader drawn in a scene without lights receives the renderer's one default light, pointing along
// (-0.2, -0.3, -0.4) normalised; once the scene has a light, that light alone.

#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"

#include <glm/geometric.hpp>

namespace palvo
{
namespace
{

class PalvoSDKGeometryRendererGpuTest : public layertest::LayerGpuTest
{
protected:
    const enginetest::ScopedTestClasses rendererClasses { "GeometryRendererGpuTests", test::testLitGeometryRendererRegistrations() };
};

TEST_F (PalvoSDKGeometryRendererGpuTest, WithoutALightInTheSceneALitShaderGetsTheRenderersDefaultLight)
{
    makeRenderingServiceCurrent();
    auto& graphics = *makeTarget (4).getGraphicsRenderer();
    std::unique_ptr<test::TestLitGeometryRenderer> renderer (make<test::TestLitGeometryRenderer> ("TestLitGeometryRenderer"));
    ASSERT_NE (renderer, nullptr);
    ASSERT_NE (renderer->shader, nullptr);

    layertest::SpyGeometry geometry;
    Pure3dLayerInterpreter interpreter (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::skip);
    renderer->render (graphics, interpreter, geometry, 1.0);
    EXPECT_EQ (renderer->draws, 1);

    const auto lights = renderer->shader->lights.getObjects();
    ASSERT_EQ (lights.size(), 1u);
    auto* defaultLight = dynamic_cast<DefaultLightShader*> (lights.front());
    ASSERT_NE (defaultLight, nullptr);
    const auto direction = defaultLight->direction.getVector();
    const auto expected = glm::normalize (glm::vec3 (-0.2f, -0.3f, -0.4f));

    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (direction[i], expected[i], 1.0e-6f) << "component " << i;

    // A light of the scene replaces it.
    DefaultLightShader sceneLight;
    graphics.pushLights ({ &sceneLight });
    renderer->render (graphics, interpreter, geometry, 1.0);
    EXPECT_EQ (renderer->shader->lights.getObjects(), std::vector<zek::Object*> { &sceneLight });
    graphics.popLights (1);
}

} // namespace
} // namespace palvo
