// Geometry layers drawn in a composition on llvmpipe and read back: a 1 m plane stood up in front of
// the default camera covers what glm's perspective predicts, and mirrored by a size of -1 on x it
// covers the mirrored place, drawn with the winding flipped for its draw (the test renderer draws
// front faces only, so a mirrored plane without the flip would not show). A shape layer after it in
// the same composition draws its circle over the plane. Through a camera of 90 degrees at the origin
// a red 2 m plane 3 m ahead covers the middle third of the picture, also inside a 3D group whose
// modifier is at intensity 0, and displaced a metre along its normal, toward the camera, it grows to
// the middle half, whether its generator's modifier moves it or the group's vertex displacement does.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestDisplacementModifier.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/CompoGpuTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{
namespace
{

using Pixel = std::array<juce::uint8, 4>;

/** A geometry modifier that displaces what it is given along +y (a plane's normal) by its
    intensity in metres. */
class GeometryLayerPixelTestDisplacement : public GeometryModifier
{
public:
    Geometry* apply (GraphicsRenderer&, Geometry& input) override
    {
        moved.geometry.set (&input, false);
        moved.localMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, (float) intensity.getValue(), 0.0f)));
        return &moved;
    }

    HomogeneousTransformGeometry moved;
};

class GeometryLayerPixelTestDisplacementClass : public zek::CppClassOf<GeometryLayerPixelTestDisplacement, GeometryLayerPixelTestDisplacementClass>
{ public: GeometryLayerPixelTestDisplacementClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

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

    /** A square compo over blue that sees through a camera of 90 degrees at the origin a 3D group
        holding a red 2 x 2 m plane standing at z = -3, facing the camera. The group's displacement
        modifier is at intensity 0; the plane's generator displaces it by `displacement` metres
        along its normal. */
    /** The red 2 m plane 3 m ahead of a 90-degree camera, in a 3D group: displaced by `displacement`
        metres toward the camera by a modifier of its generator, or, with byGroup, by the vertex
        displacement of the group's modifiers (which act in the group's space, where the plane faces
        +Z: the plane goes through its generator's transform, the layer's placement, the group's
        space and the modifier's decorator, drawn as nested decorators). */
    Compo& makeCameraCompo (double displacement, bool byGroup = false)
    {
        auto& compo = makeCompo (side, side, { 0.0f, 0.0f, 1.0f, 1.0f });
        auto* group = make<Group3dLayer> ("Group3dLayer");
        auto* layer = make<GeometryLayer> ("GeometryLayer");
        auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        auto* placement = make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
        auto* displace = make<GeometryLayerPixelTestDisplacement> ("GeometryLayerPixelTestDisplacement");
        auto* idle = make<GeometryLayerPixelTestDisplacement> ("GeometryLayerPixelTestDisplacement");
        renderer = make<test::TestGeometryRenderer> ("TestGeometryRenderer");

        plane->size.linked.setValue (false);
        plane->size.setSize (2.0, 2.0);
        placement->orientation.x.setValue (juce::MathConstants<double>::halfPi);
        placement->position.setComponents (0.0, 0.0, -3.0);
        displace->intensity.setValue (byGroup ? 0.0 : displacement);
        idle->intensity.setValue (0.0);
        plane->modifiers.append (displace, true);

        if (byGroup)
        {
            auto vertexDisplacement = test::makeTestDisplacementModifier (displacement);
            EXPECT_NE (vertexDisplacement, nullptr);

            if (vertexDisplacement != nullptr)
                group->modifiers3d.append (vertexDisplacement.release(), true);
        }

        layer->generator.set (plane, true);
        layer->placement.set (placement, true);
        layer->renderer.set (renderer, true);
        group->modifiers3d.append (idle, true);
        group->layers.append (layer, true);
        compo.layers.append (group, true);

        auto* camera = make<AffineCamera> ("AffineCamera");
        camera->placement.set (make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement"), true);
        auto* frustum = dynamic_cast<PerspectiveFrustum*> (camera->frustum.get());
        EXPECT_NE (frustum, nullptr);

        if (frustum != nullptr)
            frustum->vertical.setValue (juce::MathConstants<double>::halfPi);

        compo.cameras.append (camera, true);
        compo.currentCamera.set (camera, true);

        FrameInformation frame;
        compo.postUpdateContent (frame);
        return compo;
    }

    /** The corners of a 2 m square facing the camera at distance, in pixels of the square picture
        through a perspective of 90 degrees. */
    static std::vector<glm::vec2> squareCornersAt (float distance)
    {
        const auto projection = glm::perspective (glm::half_pi<float>(), 1.0f, 0.1f, 100.0f);
        std::vector<glm::vec2> corners;

        for (const auto corner : { glm::vec2 (-1.0f, -1.0f), glm::vec2 (1.0f, -1.0f), glm::vec2 (1.0f, 1.0f), glm::vec2 (-1.0f, 1.0f) })
        {
            const auto clip = projection * glm::vec4 (corner, -distance, 1.0f);
            corners.push_back ({ (clip.x / clip.w * 0.5f + 0.5f) * (float) side, (clip.y / clip.w * 0.5f + 0.5f) * (float) side });
        }

        return corners;
    }

    static constexpr int side = 60;
    const enginetest::ScopedTestClasses rendererClasses { "GeometryLayerPixelGpuTests",
        { test::testGeometryRendererRegistration(),
          zek::registerClass<GeometryLayerPixelTestDisplacementClass> ("GeometryLayerPixelTestDisplacement") } };
    const enginetest::ScopedTestClasses displacementClasses { "GeometryLayerPixelGpuTestsDisplacement",
                                                              test::testDisplacementModifierRegistrations() };
    // Before the context of the test loads its shader sources.
    const enginetest::ScopedTestClasses shapeClasses { "GeometryLayerPixelShapeClasses", test::shapeGeneratorTestRegistrations() };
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

TEST_F (PalvoSDKGeometryLayerPixelGpuTest, AShapeLayerAfterTheGeometryLayerDrawsItsCircleOverThePlane)
{
    // The plane alone first, then the same plane with a green circle of 4 pixels at its middle.
    auto& alone = makePlaneCompo (1.0f);
    const auto plane = render (alone);
    const auto corners = projectThroughDefaultCamera (alone, planeCorners (1.0f), width, height);
    glm::vec2 centre (0.0f);

    for (const auto& corner : corners)
        centre += corner / (float) corners.size();

    auto& both = makePlaneCompo (1.0f);
    auto* layer = make<ShapeLayer> ("ShapeLayer");
    auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto* fill = make<ShaderBasedShapeRenderer> ("ShapeTestFillRenderer");
    ASSERT_NE (layer, nullptr);
    ASSERT_NE (circle, nullptr);
    ASSERT_NE (fill, nullptr);
    // A shape's canvas runs from the top; the rows as stored from the bottom.
    test::setTestCircle (*circle, { centre.x / width, 1.0f - centre.y / height }, 4.0 / width, { 0.0f, 1.0f, 0.0f, 1.0f });
    layer->setGenerator (circle);
    layer->setRenderer (fill);
    both.layers.append (layer, true);

    const auto pixels = render (both);
    ASSERT_EQ (pixels.size(), (size_t) (width * height));
    const Pixel green { 0, 255, 0, 255 };
    int inside = 0, ring = 0;

    for (int row = 0; row < height; ++row)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto distance = std::hypot (x + 0.5 - centre.x, row + 0.5 - centre.y) - 4.0;
            const auto index = (size_t) (row * width + x);

            if (distance < -1.0)
            {
                EXPECT_TRUE (near (pixels[index], green)) << "inside the circle at " << x << ", " << row;
                ++inside;
            }
            else if (distance > 1.0)
            {
                EXPECT_TRUE (near (pixels[index], plane[index])) << "outside the circle at " << x << ", " << row;

                // Around the circle lies the plane: the circle is drawn over it, not beside it.
                if (distance < 3.0)
                {
                    EXPECT_TRUE (near (plane[index], red)) << "the plane around the circle at " << x << ", " << row;
                    ++ring;
                }
            }
        }
    }

    EXPECT_GT (inside, 25);
    EXPECT_GT (ring, 60);
}

TEST_F (PalvoSDKGeometryLayerPixelGpuTest, ATwoMetrePlaneThreeMetresAheadFillsTheMiddleThirdAndDisplacedAMetreNearerTheMiddleHalf)
{
    struct Row { const char* what; double displacement; bool byGroup; float distance; int coveredAtLeast; };
    const Row rows[] = {
        { "not displaced",                                              0.0, false, 3.0f, 300 },
        { "displaced a metre toward the camera",                        1.0, false, 2.0f, 700 },
        { "displaced a metre toward the camera by the group's vertices", 1.0, true,  2.0f, 700 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& compo = makeCameraCompo (row.displacement, row.byGroup);
        const auto pixels = render (compo);
        ASSERT_EQ (pixels.size(), (size_t) (side * side));
        ASSERT_EQ (renderer->draws, 1);

        const auto middle = pixels[(size_t) ((side / 2) * side + side / 2)];
        EXPECT_TRUE (near (middle, red)) << (int) middle[0] << ", " << (int) middle[1] << ", " << (int) middle[2];

        for (const auto corner : { 0, side - 1, side * (side - 1), side * side - 1 })
            EXPECT_TRUE (near (pixels[(size_t) corner], blue)) << "corner " << corner;

        EXPECT_GT (expectQuadCovers (pixels, side, side, squareCornersAt (row.distance), red, blue), row.coveredAtLeast);
    }
}

} // namespace
} // namespace palvo
