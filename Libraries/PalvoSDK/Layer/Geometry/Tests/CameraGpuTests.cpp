// A composition rendering through a camera of its own on llvmpipe, read back: a red 1 m quad standing
// 3 m down -z fills the centre of the picture seen from the origin, and leaves it to the background
// once the camera turns away or steps aside, and fills it again seen from the side by a camera
// turned towards it. The camera's matrices are the renderer's only while it draws.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Tests/CompoGpuTestSupport.h"

namespace palvo
{
namespace
{

using Pixel = std::array<juce::uint8, 4>;

class PalvoSDKCameraGpuTest : public layertest::CompoGpuTest
{
protected:
    static constexpr int width = 64, height = 36;

    /** A compo of the test's size over blue holding a red 1 m plane whose centre stands at
        (0, 0, -3), facing +z, and a camera at the origin through which it renders. */
    Compo& makeQuadCompo()
    {
        auto& compo = makeCompo (width, height, { 0.0f, 0.0f, 1.0f, 1.0f });
        auto* layer = make<GeometryLayer> ("GeometryLayer");
        auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        auto* placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
        renderer = make<test::TestGeometryRenderer> ("TestGeometryRenderer");

        placement->orientation.x.setValue (juce::MathConstants<double>::halfPi);
        placement->position.setComponents (0.0, 0.0, -3.0);
        layer->generator.set (plane, true);
        layer->placement.set (placement, true);
        layer->renderer.set (renderer, true);
        compo.layers.append (layer, true);

        camera = make<AffineCamera> ("AffineCamera");
        cameraPlacement = make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
        camera->placement.set (cameraPlacement, true);
        compo.cameras.append (camera, true);
        compo.currentCamera.set (camera, true);

        FrameInformation frame;
        compo.postUpdateContent (frame);
        return compo;
    }

    /** The pixel at the middle of the picture. */
    static Pixel centreOf (const std::vector<Pixel>& pixels)
    {
        return pixels[(size_t) ((height / 2) * width + width / 2)];
    }

    const enginetest::ScopedTestClasses rendererClasses { "CameraGpuTests", { test::testGeometryRendererRegistration() } };
    test::TestGeometryRenderer* renderer = nullptr;
    AffineCamera* camera = nullptr;
    PositionOrientation3dPlacement* cameraPlacement = nullptr;
    const Pixel blue { 0, 0, 255, 255 };
    const Pixel red { 255, 0, 0, 255 };
};

//==============================================================================
TEST_F (PalvoSDKCameraGpuTest, AQuadThreeMetresAheadIsRedAtTheCentreUntilTheCameraTurnsOrStepsAsideAndAgainWhenTurnedToIt)
{
    struct Row { const char* name; glm::vec3 position; double yaw; bool redAtCentre; };
    const Row rows[] = {
        { "at the origin", { 0.0f, 0.0f, 0.0f }, 0.0, true },
        { "a metre back", { 0.0f, 0.0f, 1.0f }, 0.0, true },
        { "turned round", { 0.0f, 0.0f, 0.0f }, juce::MathConstants<double>::pi, false },
        { "two metres aside", { 2.0f, 0.0f, 0.0f }, 0.0, false },
        { "three metres right, turned to it", { 3.0f, 0.0f, 0.0f }, juce::MathConstants<double>::pi / 4.0, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& compo = makeQuadCompo();
        cameraPlacement->position.setComponents (row.position.x, row.position.y, row.position.z);
        cameraPlacement->orientation.y.setValue (row.yaw);
        ASSERT_EQ (&compo.getCurrentCamera(), camera);

        const auto pixels = render (compo);
        ASSERT_EQ (pixels.size(), (size_t) (width * height));
        const auto centre = centreOf (pixels);
        EXPECT_TRUE (near (centre, row.redAtCentre ? red : blue))
            << (int) centre[0] << ", " << (int) centre[1] << ", " << (int) centre[2] << ", " << (int) centre[3];

        // Seen from the origin the quad spans atan (0.5 / 3) either side: the corners stay blue.
        EXPECT_TRUE (near (pixels.front(), blue));
        EXPECT_TRUE (near (pixels.back(), blue));

        // The renderer holds the camera's matrices only while it draws: after, those the pass began with.
        auto& graphicsRenderer = *compo.getFrameBufferRenderer().getGraphicsRenderer();
        EXPECT_EQ (graphicsRenderer.getViewMatrix(), glm::mat4 (1.0f));
        EXPECT_EQ (graphicsRenderer.getProjectionMatrix(), glm::mat4 (1.0f));
    }
}

} // namespace
} // namespace palvo
