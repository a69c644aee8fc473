// Geometry layers drawn in a composition on llvmpipe and read back: a 1 m plane stood up in front of
// the default camera covers what glm's perspective predicts, and mirrored by a size of -1 on x it
// covers the mirrored place, drawn with the winding flipped for its draw (the test renderer draws
// front faces only, so a mirrored plane without the flip would not show).

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Tests/CompoGpuTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using Pixel = std::array<juce::uint8, 4>;

class PalvoSDKGeometryLayerPixelGpuTest : public layertest::CompoGpuTest
{
protected:
    static constexpr int width = 160, height = 90;

    /** A compo of the test's size holding one geometry layer: a 1 m plane anchored at its left edge
        (it spans x from 0 to 1 m), stood up facing the camera by a quarter turn about x, scaled on
        x by sizeX, drawn red by the test renderer. */
    Compo& makePlaneCompo (float sizeX)
    {
        auto& compo = makeCompo (width, height, { 0.0f, 0.0f, 1.0f, 1.0f });
        auto* layer = make<GeometryLayer> ("GeometryLayer");
        auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        auto* placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
        renderer = make<test::TestGeometryRenderer> ("TestGeometryRenderer");

        plane->anchor.setVec2 ({ 0.0f, 0.5f });
        placement->orientation.x.setValue (juce::MathConstants<double>::halfPi);
        placement->size.linked.setValue (false);
        placement->size.setSize (sizeX, 1.0, 1.0);
        layer->generator.set (plane, true);
        layer->placement.set (placement, true);
        layer->renderer.set (renderer, true);
        compo.layers.append (layer, true);

        FrameInformation frame;
        compo.postUpdateContent (frame);
        return compo;
    }

    /** The plane's corners in the world as glm places them: the unit plane (y = 0) from x = 0, turned
        a quarter about x, scaled on x by sizeX. */
    static std::vector<glm::vec3> planeCorners (float sizeX)
    {
        const auto matrix = glm::rotate (glm::mat4 (1.0f), glm::half_pi<float>(), glm::vec3 (1.0f, 0.0f, 0.0f))
                          * glm::scale (glm::mat4 (1.0f), glm::vec3 (sizeX, 1.0f, 1.0f));
        std::vector<glm::vec3> corners;

        for (const auto local : { glm::vec3 (0.0f, 0.0f, -0.5f), glm::vec3 (1.0f, 0.0f, -0.5f),
                                  glm::vec3 (1.0f, 0.0f, 0.5f), glm::vec3 (0.0f, 0.0f, 0.5f) })
            corners.push_back (glm::vec3 (matrix * glm::vec4 (local, 1.0f)));

        return corners;
    }

    const enginetest::ScopedTestClasses rendererClasses { "GeometryLayerPixelGpuTests", { test::testGeometryRendererRegistration() } };
    test::TestGeometryRenderer* renderer = nullptr;
    const Pixel blue { 0, 0, 255, 255 };
    const Pixel red { 255, 0, 0, 255 };
};

//==============================================================================
TEST_F (PalvoSDKGeometryLayerPixelGpuTest, APlaneLandsWhereGlmPutsItAndMirroredOnTheOtherSideWithTheWindingFlipped)
{
    bool frontFaceWhenNotMirrored = false;

    for (const auto sizeX : { 1.0f, -1.0f })
    {
        SCOPED_TRACE (sizeX);
        auto& compo = makePlaneCompo (sizeX);
        const auto pixels = render (compo);
        ASSERT_EQ (pixels.size(), (size_t) (width * height));
        ASSERT_EQ (renderer->draws, 1);

        const auto corners = projectThroughDefaultCamera (compo, planeCorners (sizeX), width, height);
        const auto covered = expectQuadCovers (pixels, width, height, corners, red, blue);
        EXPECT_GT (covered, 300) << "about a sixth of the width and a fifth of the height";

        // The plane stands on one side of the picture's centre: the right for 1, the left for -1.
        for (const auto& corner : corners)
            EXPECT_TRUE (sizeX > 0.0f ? corner.x >= (float) width / 2.0f - 1.0f : corner.x <= (float) width / 2.0f + 1.0f) << corner.x;

        if (sizeX > 0.0f)
            frontFaceWhenNotMirrored = renderer->lastFrontFaceClockwise;
        else
            EXPECT_NE (renderer->lastFrontFaceClockwise, frontFaceWhenNotMirrored) << "the winding is flipped for the mirrored draw";

        EXPECT_EQ (compo.getFrameBufferRenderer().getGraphicsRenderer()->isFrontFaceClockwise(), frontFaceWhenNotMirrored)
            << "and restored after it";
    }
}

} // namespace
} // namespace palvo
