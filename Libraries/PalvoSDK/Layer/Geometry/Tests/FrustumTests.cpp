// Frustums and 3D mappings: the declared clipping distances, angles and sizes, the aspect ratio from
// the custom, inherited and canvas values, the canvas they follow, the angles and sizes that keep the
// ratio, the projection to texture space with its cache and its degenerate cases, the inverse
// setting from a projection, the statuses of bad clipping distances, the clipping that follows a
// focus, the viewport helpers and the States of older class versions.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace palvo
{
namespace
{

constexpr double degrees = 3.14159265358979323846 / 180.0;
constexpr const char* aspectWarning = "Aspect ratio is not valid: a ratio of 1 is used";

double halfTangent (double angle)       { return std::tan (angle * 0.5); }

glm::vec3 project (const glm::mat4& matrix, const glm::vec3& point)
{
    const auto p = matrix * glm::vec4 (point, 1.0f);
    return glm::vec3 (p) / p.w;
}

/** A canvas of a given resolution in pixels and no physical size, given to every child. */
class FixedCanvasProvider : public zek::Object,
                            public CanvasProvider
{
public:
    struct PixelCanvas : public zek::Object, public Canvas
    {
        glm::vec2 getSize() const override          { return {}; }
        glm::vec2 getResolution() const override    { return resolution; }
        zek::Object& asObject() override            { return *this; }
        glm::vec2 resolution;
    };

    explicit FixedCanvasProvider (glm::vec2 resolution)     { canvas.resolution = resolution; }
    Canvas* getCanvasOfChild (zek::Object&) override        { return &canvas; }

    PixelCanvas canvas;
};

/** A renderer that keeps each accepted draw with its colour, lines and points. */
class HelperRecorder : public DummyGraphicsRenderer
{
public:
    struct Draw
    {
        juce::Colour colour;
        std::vector<std::pair<glm::vec3, glm::vec3>> lines;
        std::vector<std::pair<glm::vec3, float>> points;
    };

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        draws.emplace_back();

        if (auto* colorizer = dynamic_cast<UniformColorizer*> (shader))
            draws.back().colour = colorizer->color.getColour();

        return true;
    }

    void endDraw() override {}
    void drawLine (const glm::vec3& from, const glm::vec3& to) override    { draws.back().lines.emplace_back (from, to); }
    void drawPoint (const glm::vec3& position, float size) override        { draws.back().points.emplace_back (position, size); }

    std::vector<Draw> draws;
};

void expectVectorNear (const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (actual[i], expected[i], tolerance) << "component " << i;
}

class PalvoSDKFrustumTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    /** A frustum of the class and version that text (a State with its class) names, loaded from it. */
    template <class T>
    static std::unique_ptr<T> load (const juce::String& text)
    {
        juce::String reported;
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "FrustumTests");
        EXPECT_NE (state, nullptr) << reported;
        auto* cls = state != nullptr ? state->getClass() : nullptr;
        EXPECT_NE (cls, nullptr) << text;
        std::unique_ptr<T> made (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);

        if (made != nullptr)
        {
            zek::ObjectImporter importer (context, state, false);
            EXPECT_TRUE (importer.importObject (*made)) << reported;
        }

        return made;
    }

    static void setCustomRatio (Frustum& frustum, int p, int q)
    {
        frustum.customAspectRatio.enabled.setValue (true);
        frustum.customAspectRatio.getTypedValue()->p.setValue (p);
        frustum.customAspectRatio.getTypedValue()->q.setValue (q);
    }

    static zek::Rational& custom (Frustum& frustum)     { return *frustum.customAspectRatio.getTypedValue(); }
    static zek::PositiveReal& inherited (Frustum& frustum) { return *frustum.inheritedAspectRatio.getTypedValue(); }

    static juce::String statusOf (Frustum& frustum)
    {
        zek::SuccessStatus status;
        frustum.checkStatus (status);
        return status.getMessage();
    }
};

TEST_F (PalvoSDKFrustumTest, NewFrustumsHaveTheirDeclaredClippingAnglesAndSizeAndVersions)
{
    auto perspective = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (perspective, nullptr);
    EXPECT_DOUBLE_EQ (perspective->clippingDistances.getBeginValue(), 0.1);
    EXPECT_DOUBLE_EQ (perspective->clippingDistances.getEndValue(), 100.0);
    EXPECT_TRUE (perspective->clippingDistances.automatic.getValue());
    EXPECT_NEAR (perspective->horizontal.getValue(), 91.4929 * degrees, 1.0e-9);
    EXPECT_NEAR (perspective->vertical.getValue(), 60.0 * degrees, 1.0e-9);
    EXPECT_EQ (perspective->shift.toVec2(), glm::vec2 (0.0f));
    EXPECT_EQ (perspective->rotation.getValue(), 0.0);
    EXPECT_TRUE (perspective->inheritedAspectRatio.isEnabled());
    EXPECT_FALSE (perspective->customAspectRatio.isEnabled());

    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (orthographic, nullptr);
    EXPECT_DOUBLE_EQ (orthographic->clippingDistances.getBeginValue(), -100.0);
    EXPECT_DOUBLE_EQ (orthographic->clippingDistances.getEndValue(), 100.0);
    EXPECT_DOUBLE_EQ (orthographic->size.getWidthValue(), 10.0);
    EXPECT_DOUBLE_EQ (orthographic->size.getHeightValue(), 10.0);
    EXPECT_FALSE (orthographic->size.linked.getValue());
    EXPECT_EQ (orthographic->getImageSize(), glm::vec2 (10.0f, 10.0f));
    EXPECT_EQ (make<UVMapping> ("UVMapping")->getImageSize(), glm::vec2 (0.0f));

    const std::pair<const char*, int> versions[] =
    {
        { "FieldOfViewPerspectiveFrustum", 2 }, { "OrthographicFrustum", 1 }, { "PerspectiveFrustum", 0 },
        { "Frustum", 0 }, { "Mapping3d", 0 }, { "UVMapping", 0 }, { "ClippingDistanceInterval", 0 },
    };

    for (const auto& [name, version] : versions)
        EXPECT_EQ (zek::findClass (name)->getVersion(), version) << name;
}

TEST_F (PalvoSDKFrustumTest, TheAspectRatioIsTheInheritedOneElseThatOfTheAnglesOrOfTheSize)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    inherited (*frustum).setValue (1.25);
    EXPECT_DOUBLE_EQ (frustum->getAspectRatio(), 1.25);

    // A custom ratio refits the angles, whose ratio is then the aspect ratio.
    struct Case { int p, q; double expected; };
    const Case cases[] = { { 16, 9, 16.0 / 9.0 }, { 4, 3, 4.0 / 3.0 }, { 0, 1, 1.0 } };

    for (const auto& c : cases)
    {
        setCustomRatio (*frustum, c.p, c.q);
        EXPECT_NEAR (frustum->getAspectRatio(), c.expected, 1.0e-9) << c.p << "/" << c.q;
        EXPECT_NEAR (halfTangent (frustum->horizontal.getValue()) / halfTangent (frustum->vertical.getValue()), c.expected, 1.0e-9);
    }

    // Neither option: the angles' ratio, whatever the inherited value says.
    frustum->customAspectRatio.enabled.setValue (false);
    frustum->inheritedAspectRatio.enabled.setValue (false, zek::Notify::no);
    EXPECT_NEAR (frustum->getAspectRatio(), 1.0, 1.0e-9);

    // Turning the inherited ratio off turns the custom one on.
    frustum->inheritedAspectRatio.enabled.setValue (true);
    frustum->inheritedAspectRatio.enabled.setValue (false);
    EXPECT_TRUE (frustum->customAspectRatio.isEnabled());

    // The inherited ratio is never shown, the custom one only while inheriting.
    zek::IgnoreVariableDependenciesDeclarator declarator;
    EXPECT_FALSE (frustum->isVariableVisible (frustum->inheritedAspectRatio, declarator));
    EXPECT_FALSE (frustum->isVariableVisible (frustum->customAspectRatio, declarator));
    frustum->inheritedAspectRatio.enabled.setValue (true);
    EXPECT_TRUE (frustum->isVariableVisible (frustum->customAspectRatio, declarator));

    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (orthographic, nullptr);
    orthographic->size.setSize (4.0, 2.0, zek::Notify::no);
    inherited (*orthographic).setValue (3.0, zek::Notify::no);
    EXPECT_DOUBLE_EQ (orthographic->getAspectRatio(), 2.0);

    // A denominator of 0 reads as a ratio of 0 (a Rational keeps 0 in q only when told so directly).
    zek::Rational zeroDenominator (16, 0);
    EXPECT_EQ (zeroDenominator.toDouble(), 0.0);
}

TEST_F (PalvoSDKFrustumTest, FrustumsFollowTheirCanvasWhileTheCustomRatioIsOff)
{
    FixedCanvasProvider hd ({ 1920.0f, 1080.0f });
    auto perspective = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (perspective, nullptr);
    ASSERT_NE (orthographic, nullptr);
    perspective->setParent (&hd);
    orthographic->setParent (&hd);
    EXPECT_EQ (perspective->getCanvasResolution(), glm::vec2 (1920.0f, 1080.0f));

    // 16:9 keeps the declared angles: the vertical one, recomputed from the inherited ratio, is 60°.
    perspective->updateAspectRatioFromCanvas();
    EXPECT_NEAR (inherited (*perspective).getValue(), 16.0 / 9.0, 1.0e-9);
    EXPECT_FALSE (perspective->customAspectRatio.isEnabled());
    EXPECT_EQ (custom (*perspective).p.getValue(), 16);
    EXPECT_EQ (custom (*perspective).q.getValue(), 9);
    EXPECT_NEAR (perspective->horizontal.getValue(), 91.4929 * degrees, 1.0e-9);
    EXPECT_NEAR (perspective->vertical.getValue(), 60.0 * degrees, 1.0e-5);

    // The orthographic width follows the inherited ratio.
    orthographic->updateAspectRatioFromCanvas();
    EXPECT_EQ (custom (*orthographic).p.getValue(), 16);
    EXPECT_NEAR (orthographic->size.getWidthValue(), 10.0 * 16.0 / 9.0, 1.0e-6);
    EXPECT_DOUBLE_EQ (orthographic->size.getHeightValue(), 10.0);

    // A square canvas: the vertical angle follows the horizontal one at 1:1.
    hd.canvas.resolution = { 1000.0f, 1000.0f };
    perspective->updateAspectRatioFromCanvas();
    EXPECT_EQ (custom (*perspective).p.getValue(), 1);
    EXPECT_EQ (custom (*perspective).q.getValue(), 1);
    EXPECT_NEAR (perspective->vertical.getValue(), perspective->horizontal.getValue(), 1.0e-9);

    // With the custom ratio on, only the inherited value follows.
    setCustomRatio (*perspective, 4, 3);
    const auto h = perspective->horizontal.getValue(), v = perspective->vertical.getValue();
    hd.canvas.resolution = { 1920.0f, 1080.0f };
    perspective->updateAspectRatioFromCanvas();
    EXPECT_NEAR (inherited (*perspective).getValue(), 16.0 / 9.0, 1.0e-9);
    EXPECT_EQ (custom (*perspective).p.getValue(), 4);
    EXPECT_EQ (custom (*perspective).q.getValue(), 3);
    EXPECT_EQ (perspective->horizontal.getValue(), h);
    EXPECT_EQ (perspective->vertical.getValue(), v);

    // A canvas without height gives 0/1; nothing happens in a silent update.
    hd.canvas.resolution = { 640.0f, 0.0f };
    orthographic->updateAspectRatioFromCanvas();
    EXPECT_EQ (custom (*orthographic).p.getValue(), 0);
    EXPECT_EQ (custom (*orthographic).q.getValue(), 1);

    hd.canvas.resolution = { 1920.0f, 1080.0f };
    {
        const zek::ScopedLoadingState loading (*orthographic);
        orthographic->updateAspectRatioFromCanvas();
    }
    EXPECT_EQ (custom (*orthographic).p.getValue(), 0);
}

TEST_F (PalvoSDKFrustumTest, AnEditedAngleStaysWithinItsRangeAndTheOtherFollowsTheRatio)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    ASSERT_DOUBLE_EQ (inherited (*frustum).getValue(), 1.0);

    struct Case { double set, horizontal, vertical; };
    const Case cases[] = { { 90.0, 90.0, 90.0 }, { 0.5, 1.0, 1.0 }, { 179.5, 179.0, 179.0 }, { 60.0, 60.0, 60.0 } };

    for (const auto& c : cases)
    {
        frustum->horizontal.setValue (c.set * degrees);
        EXPECT_NEAR (frustum->horizontal.getValue(), c.horizontal * degrees, 1.0e-9) << c.set;
        EXPECT_NEAR (frustum->vertical.getValue(), c.vertical * degrees, 1.0e-9) << c.set;
    }

    // At 2:1 the vertical angle halves the tangent; the vertical one is editable with a custom ratio only.
    inherited (*frustum).setValue (2.0);
    frustum->horizontal.setValue (90.0 * degrees);
    EXPECT_NEAR (halfTangent (frustum->vertical.getValue()), 0.5, 1.0e-9);

    zek::IgnoreVariableDependenciesDeclarator declarator;
    EXPECT_FALSE (frustum->isVariableEditable (frustum->vertical, declarator));
    EXPECT_TRUE (frustum->isVariableEditable (frustum->horizontal, declarator));

    // Enabling the custom ratio alone changes no angle; then an edited angle sets the ratio.
    frustum->customAspectRatio.enabled.setValue (true);
    EXPECT_TRUE (frustum->isVariableEditable (frustum->vertical, declarator));
    EXPECT_NEAR (frustum->horizontal.getValue(), 90.0 * degrees, 1.0e-9);
    EXPECT_NEAR (halfTangent (frustum->vertical.getValue()), 0.5, 1.0e-9);

    frustum->vertical.setValue (90.0 * degrees);
    EXPECT_NEAR (frustum->horizontal.getValue(), 90.0 * degrees, 1.0e-9);
    EXPECT_NEAR (custom (*frustum).toDouble(), 1.0, 1.0e-9);
}

TEST_F (PalvoSDKFrustumTest, ACustomRatioRefitsTheAnglesKeepingTheImageArea)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    const auto product = halfTangent (91.4929 * degrees) * halfTangent (60.0 * degrees);

    frustum->customAspectRatio.enabled.setValue (true);
    EXPECT_NEAR (frustum->horizontal.getValue(), 91.4929 * degrees, 1.0e-9);
    EXPECT_NEAR (frustum->vertical.getValue(), 60.0 * degrees, 1.0e-9);

    custom (*frustum).p.setValue (4);
    custom (*frustum).q.setValue (3);
    const auto th = halfTangent (frustum->horizontal.getValue()), tv = halfTangent (frustum->vertical.getValue());
    EXPECT_NEAR (th * tv, product, 1.0e-9);
    EXPECT_NEAR (th / tv, 4.0 / 3.0, 1.0e-9);

    // A numerator of 0 becomes 1 first.
    custom (*frustum).p.setValue (0);
    EXPECT_EQ (custom (*frustum).p.getValue(), 1);
    EXPECT_NEAR (halfTangent (frustum->horizontal.getValue()) / halfTangent (frustum->vertical.getValue()), 1.0 / 3.0, 1.0e-9);
    EXPECT_NEAR (halfTangent (frustum->horizontal.getValue()) * halfTangent (frustum->vertical.getValue()), product, 1.0e-9);
}

TEST_F (PalvoSDKFrustumTest, AnOrthographicSizeAndItsAspectOptionsKeepEachOther)
{
    auto frustum = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (frustum, nullptr);
    auto* width = dynamic_cast<zek::Real*> (frustum->size.getWidth());
    auto* height = dynamic_cast<zek::Real*> (frustum->size.getHeight());
    ASSERT_NE (width, nullptr);
    ASSERT_NE (height, nullptr);

    // Without a custom ratio, the inherited ratio makes the other side.
    width->setValue (20.0);
    EXPECT_DOUBLE_EQ (frustum->size.getHeightValue(), 20.0);
    inherited (*frustum).setValue (2.0);
    height->setValue (5.0);
    EXPECT_DOUBLE_EQ (frustum->size.getWidthValue(), 10.0);

    // With one, the custom ratio makes the width, and an edited side makes the ratio.
    frustum->customAspectRatio.enabled.setValue (true);
    custom (*frustum).p.setValue (3);
    custom (*frustum).q.setValue (2);
    EXPECT_DOUBLE_EQ (frustum->size.getWidthValue(), 7.5);
    EXPECT_DOUBLE_EQ (frustum->size.getHeightValue(), 5.0);
    width->setValue (20.0);
    EXPECT_DOUBLE_EQ (frustum->size.getHeightValue(), 5.0);
    EXPECT_EQ (custom (*frustum).p.getValue(), 4);
    EXPECT_EQ (custom (*frustum).q.getValue(), 1);

    // Turning the custom ratio off links the size; unlinking it turns the ratio on.
    frustum->customAspectRatio.enabled.setValue (false);
    EXPECT_TRUE (frustum->size.linked.getValue());
    frustum->size.linked.setValue (false);
    EXPECT_TRUE (frustum->customAspectRatio.isEnabled());

    // Changes made while loading are left alone.
    {
        const zek::ScopedLoadingState loading (*frustum);
        width->setValue (1.0);
    }
    EXPECT_EQ (custom (*frustum).p.getValue(), 4);

    // A width/height frustum from the second constructor.
    OrthographicFrustum sized (4.0, 3.0);
    EXPECT_EQ (sized.getImageSize(), glm::vec2 (4.0f, 3.0f));
    EXPECT_FALSE (sized.size.linked.getValue());
}

TEST_F (PalvoSDKFrustumTest, APerspectiveProjectionIsOpenGLsInTextureSpaceWithShiftAndRotation)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    const auto aspect = 16.0f / 9.0f;
    frustum->inheritedAspectRatio.getTypedValue()->setValue (aspect);

    // Texture space runs down the picture: the top of the volume is v = 0.
    const auto toTexture = glm::scale (glm::translate (glm::mat4 (1.0f), { 0.5f, 0.5f, 0.0f }), { 0.5f, -0.5f, 1.0f });
    const auto expected = toTexture * glm::perspective ((float) (60.0 * degrees), aspect, 0.1f, 100.0f);
    const auto projection = frustum->getProjectionMatrix();

    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (projection[c][r], expected[c][r], 1.0e-5f) << c << ", " << r;

    // The point on the axis at the near distance is the image centre, depth -1.
    const auto onAxis = projection * glm::vec4 (0.0f, 0.0f, -0.1f, 1.0f);
    EXPECT_NEAR (onAxis.x / onAxis.w, 0.5f, 1.0e-5f);
    EXPECT_NEAR (onAxis.y / onAxis.w, 0.5f, 1.0e-5f);
    EXPECT_NEAR (onAxis.z / onAxis.w, -1.0f, 1.0e-4f);

    // The shift moves the image in texture units (u against x, v along y); a half turn mirrors it
    // about the centre.
    frustum->shift.setVec2 ({ 0.25f, 0.125f });
    auto moved = frustum->getProjectionMatrix() * glm::vec4 (0.0f, 0.0f, -1.0f, 1.0f);
    EXPECT_NEAR (moved.x / moved.w, 0.25f, 1.0e-5f);
    EXPECT_NEAR (moved.y / moved.w, 0.625f, 1.0e-5f);

    frustum->shift.setVec2 ({ 0.0f, 0.0f });
    frustum->rotation.setValue (3.14159265358979323846);
    const auto turned = frustum->getProjectionMatrix() * glm::vec4 (0.1f, 0.05f, -1.0f, 1.0f);
    const auto straight = expected * glm::vec4 (0.1f, 0.05f, -1.0f, 1.0f);
    EXPECT_NEAR (turned.x / turned.w, 1.0f - straight.x / straight.w, 1.0e-5f);
    EXPECT_NEAR (turned.y / turned.w, 1.0f - straight.y / straight.w, 1.0e-5f);
}

TEST_F (PalvoSDKFrustumTest, AnOrthographicProjectionIsOpenGLsInTextureSpace)
{
    auto frustum = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (frustum, nullptr);
    frustum->customAspectRatio.enabled.setValue (true);
    frustum->size.setSize (4.0, 3.0);
    ASSERT_NEAR (custom (*frustum).toDouble(), 4.0 / 3.0, 1.0e-4);
    const auto projection = frustum->getProjectionMatrix();

    // The corners of the box are the corners of the image, near at -1 and far at 1.
    expectVectorNear (project (projection, { 2.0f, 1.5f, -100.0f }), { 1.0f, 0.0f, 1.0f }, 1.0e-5f);
    expectVectorNear (project (projection, { -2.0f, -1.5f, 100.0f }), { 0.0f, 1.0f, -1.0f }, 1.0e-5f);
    expectVectorNear (project (projection, { 0.0f, 0.0f, 0.0f }), { 0.5f, 0.5f, 0.0f }, 1.0e-5f);

    // K and its inverse, and a helper of 0.8 the smaller side that one texture unit spans.
    EXPECT_EQ (Frustum::getClipToTextureMatrix() * Frustum::getTextureToClipMatrix(), glm::mat4 (1.0f));
    expectVectorNear (project (Frustum::getClipToTextureMatrix(), { -1.0f, 1.0f, 0.25f }), { 0.0f, 0.0f, 0.25f }, 0.0f);
    EXPECT_NEAR (Frustum::computeHelperSize (projection), 0.8f * 3.0f, 1.0e-4f);

    // Nothing is taken from a projection: an orthographic frustum has no angles.
    frustum->setFromProjectionMatrix (glm::mat4 (2.0f));
    EXPECT_EQ (frustum->getImageSize(), glm::vec2 (4.0f, 3.0f));
    EXPECT_EQ (frustum->getProjectionMatrix(), projection);
}

TEST_F (PalvoSDKFrustumTest, TheProjectionIsCachedUntilAProjectionVariableOrTheAspectRatioChanges)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    const auto first = frustum->getProjectionMatrix();
    EXPECT_EQ (frustum->projectionMatrix.getMatrix(), first);

    // An unnoticed change keeps the cache; a new aspect ratio makes the projection again.
    frustum->vertical.setValue (40.0 * degrees, zek::Notify::no);
    EXPECT_EQ (frustum->getProjectionMatrix(), first);
    inherited (*frustum).setValue (2.0, zek::Notify::no);
    const auto second = frustum->getProjectionMatrix();
    EXPECT_NE (second, first);
    EXPECT_EQ (second, frustum->computeProjectionMatrix (2.0));

    // A noticed change of a projection variable does too, at the same aspect ratio.
    frustum->shift.setVec2 ({ 0.1f, 0.0f });
    EXPECT_NE (frustum->getProjectionMatrix(), second);
    frustum->clippingDistances.setBeginEnd (1.0, 10.0);
    expectVectorNear (project (frustum->getProjectionMatrix(), { 0.0f, 0.0f, -10.0f }), { 0.4f, 0.5f, 1.0f }, 1.0e-5f);
}

TEST_F (PalvoSDKFrustumTest, APerspectiveFrustumTakesItsAnglesFromAProjection)
{
    auto source = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    auto target = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);
    inherited (*source).setValue (1.5);
    inherited (*target).setValue (1.5);
    source->horizontal.setValue (70.0 * degrees);
    const auto projection = source->getProjectionMatrix();

    target->setFromProjectionMatrix (projection);
    EXPECT_NEAR (target->horizontal.getValue(), 70.0 * degrees, 1.0e-6);
    EXPECT_NEAR (target->vertical.getValue(), source->vertical.getValue(), 1.0e-6);
    EXPECT_NEAR (halfTangent (target->horizontal.getValue()) / halfTangent (target->vertical.getValue()), 1.5, 1.0e-6);

    // A matrix of NaN tells nothing.
    glm::mat4 broken (std::numeric_limits<float>::quiet_NaN());
    target->setFromProjectionMatrix (broken);
    EXPECT_NEAR (target->horizontal.getValue(), 70.0 * degrees, 1.0e-6);
}

TEST_F (PalvoSDKFrustumTest, ADegenerateAspectRatioProjectsAsOneAndIsReported)
{
    auto perspective = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (perspective, nullptr);
    ASSERT_NE (orthographic, nullptr);
    EXPECT_TRUE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));
    EXPECT_EQ (statusOf (*perspective), "");

    const double degenerate[] = { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };

    for (auto aspect : degenerate)
    {
        EXPECT_EQ (perspective->computeProjectionMatrix (aspect), perspective->computeProjectionMatrix (1.0)) << aspect;
        EXPECT_EQ (orthographic->computeProjectionMatrix (aspect), orthographic->computeProjectionMatrix (1.0)) << aspect;
    }

    // An inherited ratio of 0 (a canvas of no width): a projection at 1:1, and a warning.
    inherited (*perspective).setValue (0.0);
    EXPECT_EQ (perspective->getProjectionMatrix(), perspective->computeProjectionMatrix (1.0));
    EXPECT_TRUE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));
    EXPECT_EQ (statusOf (*perspective), aspectWarning);

    // A custom ratio of 0 makes an orthographic frustum 0 wide: the same.
    setCustomRatio (*orthographic, 0, 1);
    EXPECT_EQ (orthographic->size.getWidthValue(), 0.0);
    EXPECT_TRUE (Frustum::isUsableProjection (orthographic->getProjectionMatrix()));
    EXPECT_EQ (statusOf (*orthographic), aspectWarning);

    // Near at or beyond far: 0.001 to 1000 instead, still a projection.
    inherited (*perspective).setValue (1.0);
    perspective->clippingDistances.setBeginEnd (1.0, 0.5);
    EXPECT_TRUE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));
    expectVectorNear (project (perspective->getProjectionMatrix(), { 0.0f, 0.0f, -1000.0f }), { 0.5f, 0.5f, 1.0f }, 1.0e-4f);

    // An orthographic frustum with near = far has the identity.
    orthographic->clippingDistances.setBeginEnd (5.0, 5.0);
    EXPECT_EQ (orthographic->getProjectionMatrix(), glm::mat4 (1.0f));

    glm::mat4 notFinite (1.0f);
    notFinite[0][0] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE (Frustum::isUsableProjection (notFinite));
}

TEST_F (PalvoSDKFrustumTest, BadClippingDistancesAreReported)
{
    struct Case { const char* frustumClass; double near, far; juce::int64 state; const char* message; };
    const Case cases[] =
    {
        { "FieldOfViewPerspectiveFrustum", 0.1, 100.0, zek::SuccessState::success, "" },
        { "FieldOfViewPerspectiveFrustum", 0.0, 100.0, zek::SuccessState::error, "Near plane is null" },
        { "FieldOfViewPerspectiveFrustum", 0.0001, 200.0, zek::SuccessState::warning,
          "Range between near and far planes is too high and may result in visual artefacts" },
        { "FieldOfViewPerspectiveFrustum", 10.0, 5.0, zek::SuccessState::error, "Near plane is beyond far plane" },
        { "OrthographicFrustum", 10.0, 5.0, zek::SuccessState::error, "Near plane is beyond far plane" },
        { "OrthographicFrustum", 0.0, 5.0, zek::SuccessState::success, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frustumClass) + " " + juce::String (c.near) + " to " + juce::String (c.far));
        auto frustum = make<Frustum> (c.frustumClass);
        ASSERT_NE (frustum, nullptr);
        frustum->clippingDistances.setBeginEnd (c.near, c.far);
        zek::SuccessStatus status;
        EXPECT_EQ (frustum->checkStatus (status), c.state == zek::SuccessState::success);

        if (c.state != zek::SuccessState::success)
        {
            EXPECT_EQ (status.getState(), c.state);
            EXPECT_EQ (status.getMessage(), c.message);
        }
    }
}

TEST_F (PalvoSDKFrustumTest, AutomaticClippingFollowsTheFocusOfPerspectiveFrustums)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    FocusParameters focus;

    struct Case { double distance, near, far; };
    const Case cases[] = { { 3.0, 0.03, 300.0 }, { 1.0e-5, 1.0e-6, 0.01 }, { 1.0e9, 1.0e6, 1.0e8 }, { 0.05, 0.0005, 5.0 } };

    for (const auto& c : cases)
    {
        focus.distance.setValue (c.distance, zek::Notify::no);
        frustum->clippingDistances.updateFromFocusDistance (focus);
        EXPECT_NEAR (frustum->clippingDistances.getBeginValue(), c.near, c.near * 1.0e-9) << c.distance;
        EXPECT_NEAR (frustum->clippingDistances.getEndValue(), c.far, c.far * 1.0e-9) << c.distance;
    }

    // While automatic the distances are not edited by hand; otherwise they stay as set.
    zek::IgnoreVariableDependenciesDeclarator declarator;
    auto& clipping = frustum->clippingDistances;
    EXPECT_FALSE (clipping.isVariableEditable (*clipping.getBegin(), declarator));
    EXPECT_FALSE (clipping.isVariableEditable (*clipping.getEnd(), declarator));
    clipping.automatic.setValue (false);
    EXPECT_TRUE (clipping.isVariableEditable (*clipping.getBegin(), declarator));
    focus.distance.setValue (3.0, zek::Notify::no);
    clipping.updateFromFocusDistance (focus);
    EXPECT_DOUBLE_EQ (clipping.getEndValue(), 5.0);

    // An orthographic frustum keeps its box.
    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (orthographic, nullptr);
    orthographic->clippingDistances.updateFromFocusDistance (focus);
    EXPECT_DOUBLE_EQ (orthographic->clippingDistances.getBeginValue(), -100.0);
    EXPECT_DOUBLE_EQ (orthographic->clippingDistances.getEndValue(), 100.0);

    // A negative near distance of a perspective frustum becomes 1e-6; zero stays.
    auto* begin = dynamic_cast<zek::Real*> (clipping.getBegin());
    ASSERT_NE (begin, nullptr);
    begin->setValue (-2.0);
    EXPECT_DOUBLE_EQ (clipping.getBeginValue(), 1.0e-6);
    begin->setValue (0.0);
    EXPECT_DOUBLE_EQ (clipping.getBeginValue(), 0.0);
}

TEST_F (PalvoSDKFrustumTest, HelpersOutlineThePerspectiveVolumeToTheCameraFocus)
{
    auto camera = make<AffineCamera> ("AffineCamera");
    ASSERT_NE (camera, nullptr);
    auto* frustum = dynamic_cast<FieldOfViewPerspectiveFrustum*> (camera->frustum.get());
    ASSERT_NE (frustum, nullptr);
    camera->focusParameters.distance.setValue (7.0, zek::Notify::no);
    frustum->horizontal.setValue (90.0 * degrees);
    const auto changes = frustum->getNumChanges();

    HelperRecorder recorder;
    frustum->drawHelpers (recorder);
    ASSERT_EQ (recorder.draws.size(), 3u);
    const auto& white = recorder.draws[0];
    const auto& grey = recorder.draws[1];
    const auto& red = recorder.draws[2];
    EXPECT_EQ (white.colour, juce::Colour (255, 255, 255));
    EXPECT_EQ (grey.colour, juce::Colour::fromRGBA (179, 179, 179, 179));
    EXPECT_EQ (red.colour, juce::Colour (255, 0, 0));

    // Two rectangles and their four edges: at 90° by 90° a corner lies as far aside as ahead.
    ASSERT_EQ (white.lines.size(), 12u);
    for (const auto& [from, to] : white.lines)
        for (const auto& end : { from, to })
        {
            const auto depth = -end.z;
            EXPECT_TRUE (std::abs (depth - 0.1f) < 1.0e-4f || std::abs (depth - 7.0f) < 1.0e-3f) << depth;
            EXPECT_NEAR (std::abs (end.x), depth, 1.0e-3f);
            EXPECT_NEAR (std::abs (end.y), depth, 1.0e-3f);
        }

    ASSERT_EQ (white.points.size(), 1u);
    EXPECT_EQ (white.points[0].first, glm::vec3 (0.0f));
    EXPECT_EQ (white.points[0].second, 2.0f);

    // The near corners to the eye, then a cross on each rectangle; the axis in red.
    ASSERT_EQ (grey.lines.size(), 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (grey.lines[(size_t) i].second, glm::vec3 (0.0f));
    expectVectorNear (grey.lines[6].first, { 0.0f, 7.0f, -7.0f }, 1.0e-3f);
    ASSERT_EQ (red.lines.size(), 1u);
    EXPECT_EQ (red.lines[0].first, glm::vec3 (0.0f));
    EXPECT_EQ (red.lines[0].second, glm::vec3 (0.0f, 0.0f, -7.0f));

    // The far distance is back, and nobody was told.
    EXPECT_DOUBLE_EQ (frustum->clippingDistances.getEndValue(), 100.0);
    EXPECT_EQ (frustum->getNumChanges(), changes);

    // A projector's optics reach its focal distance.
    auto projector = make<VideoProjector> ("VideoProjector");
    ASSERT_NE (projector, nullptr);
    projector->optics.focalDistance.setValue (4.5, zek::Notify::no);
    HelperRecorder projectorRecorder;
    projector->optics.drawHelpers (projectorRecorder);
    ASSERT_EQ (projectorRecorder.draws.size(), 3u);
    EXPECT_EQ (projectorRecorder.draws[2].lines[0].second, glm::vec3 (0.0f, 0.0f, -4.5f));

    // Outside a camera the outline reaches the far plane.
    auto loose = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (loose, nullptr);
    HelperRecorder farRecorder;
    loose->drawHelpers (farRecorder);
    ASSERT_EQ (farRecorder.draws.size(), 3u);
    EXPECT_EQ (farRecorder.draws[2].lines[0].second, glm::vec3 (0.0f, 0.0f, -100.0f));
}

TEST_F (PalvoSDKFrustumTest, HelpersOutlineTheOrthographicBox)
{
    auto frustum = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (frustum, nullptr);
    frustum->customAspectRatio.enabled.setValue (true);
    frustum->size.setSize (4.0, 2.0);

    HelperRecorder recorder;
    frustum->drawHelpers (recorder);
    ASSERT_EQ (recorder.draws.size(), 3u);

    ASSERT_EQ (recorder.draws[0].lines.size(), 12u);
    for (const auto& [from, to] : recorder.draws[0].lines)
        for (const auto& end : { from, to })
        {
            EXPECT_NEAR (std::abs (end.x), 2.0f, 1.0e-4f);
            EXPECT_NEAR (std::abs (end.y), 1.0f, 1.0e-4f);
            EXPECT_NEAR (std::abs (end.z), 100.0f, 1.0e-3f);
        }

    ASSERT_EQ (recorder.draws[0].points.size(), 1u);
    EXPECT_EQ (recorder.draws[0].points[0].second, 5.0f);

    // Only the two crosses in grey: no eye to join.
    EXPECT_EQ (recorder.draws[1].lines.size(), 4u);
    ASSERT_EQ (recorder.draws[2].lines.size(), 1u);
    expectVectorNear (recorder.draws[2].lines[0].second, { 0.0f, 0.0f, -100.0f }, 1.0e-3f);
}

TEST_F (PalvoSDKFrustumTest, OlderStatesAreConverted)
{
    // Version 0 of the field-of-view frustum: the vertical angle is read, the horizontal one too
    // when it differs (the ratio is then its own); else the canvas (none here: 1) gives it.
    auto different = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #0 {vertical = 0.5, horizontal = 0.8}");
    ASSERT_NE (different, nullptr);
    EXPECT_DOUBLE_EQ (different->vertical.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (different->horizontal.getValue(), 0.8);
    EXPECT_TRUE (different->customAspectRatio.isEnabled());

    auto same = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #0 {vertical = 0.5, horizontal = 0.5}");
    ASSERT_NE (same, nullptr);
    EXPECT_FALSE (same->customAspectRatio.isEnabled());
    EXPECT_NEAR (same->horizontal.getValue(), 0.5, 1.0e-9);

    auto none = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #0 {linked = false}");
    ASSERT_NE (none, nullptr);
    EXPECT_NEAR (none->vertical.getValue(), 60.0 * degrees, 1.0e-9);
    EXPECT_NEAR (none->horizontal.getValue(), 60.0 * degrees, 1.0e-9);
    EXPECT_TRUE (none->customAspectRatio.isEnabled());

    // The clipping distances of version 0 are read; the older "ratio" and "linked" are dropped. A
    // horizontal angle alone is read as such.
    auto clipped = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #0 {vertical = 0.5, ratio = 2.0, linked = true,"
                                                        " clippingDistances = {begin = 1.0, end = 10.0}}");
    ASSERT_NE (clipped, nullptr);
    EXPECT_DOUBLE_EQ (clipped->clippingDistances.getBeginValue(), 1.0);
    EXPECT_DOUBLE_EQ (clipped->clippingDistances.getEndValue(), 10.0);
    EXPECT_DOUBLE_EQ (clipped->vertical.getValue(), 0.5);

    auto horizontalOnly = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #0 {horizontal = 0.8}");
    ASSERT_NE (horizontalOnly, nullptr);
    EXPECT_DOUBLE_EQ (horizontalOnly->horizontal.getValue(), 0.8);
    EXPECT_NEAR (horizontalOnly->vertical.getValue(), 60.0 * degrees, 1.0e-9);

    // Versions below 2 held the lens shift upside down; "near" and "far" are the clipping distances.
    auto shifted = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #1 {shift = {x = 0.25, y = 0.125}, near = 0.5, far = 50.0}");
    ASSERT_NE (shifted, nullptr);
    EXPECT_FLOAT_EQ (shifted->shift.toVec2().x, 0.25f);
    EXPECT_FLOAT_EQ (shifted->shift.toVec2().y, -0.125f);
    EXPECT_DOUBLE_EQ (shifted->clippingDistances.getBeginValue(), 0.5);
    EXPECT_DOUBLE_EQ (shifted->clippingDistances.getEndValue(), 50.0);

    auto current = load<FieldOfViewPerspectiveFrustum> ("'FieldOfViewPerspectiveFrustum #2 {shift = {x = 0.25, y = 0.125}}");
    ASSERT_NE (current, nullptr);
    EXPECT_FLOAT_EQ (current->shift.toVec2().y, 0.125f);

    // An orthographic frustum of version 0 outside a composition's camera had a ratio of its own.
    auto orthographic = load<OrthographicFrustum> ("'OrthographicFrustum #0 {size = {width = 4.0, height = 3.0}}");
    ASSERT_NE (orthographic, nullptr);
    EXPECT_TRUE (orthographic->customAspectRatio.isEnabled());
    EXPECT_FALSE (load<OrthographicFrustum> ("'OrthographicFrustum #1 {size = {width = 4.0, height = 3.0}}")->customAspectRatio.isEnabled());
}

} // namespace
} // namespace palvo
