// Frustums and 3D mappings: the declared clipping distances, angles and sizes, the aspect ratio from
// the custom, inherited and canvas values, the projection to texture space and its degenerate
// cases, the statuses of bad clipping distances, and the States of older class versions.

#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{
namespace
{

constexpr double degrees = 3.14159265358979323846 / 180.0;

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
    EXPECT_EQ (orthographic->getExtent(), glm::vec2 (10.0f, 10.0f));
    EXPECT_EQ (make<UVMapping> ("UVMapping")->getExtent(), glm::vec2 (0.0f));

    const std::pair<const char*, int> versions[] =
    {
        { "FieldOfViewPerspectiveFrustum", 2 }, { "OrthographicFrustum", 1 }, { "PerspectiveFrustum", 0 },
        { "Frustum", 0 }, { "Mapping3d", 0 }, { "UVMapping", 0 }, { "ClippingDistanceInterval", 0 },
    };

    for (const auto& [name, version] : versions)
        EXPECT_EQ (zek::findClass (name)->getVersion(), version) << name;
}

TEST_F (PalvoSDKFrustumTest, TheAspectRatioIsTheCustomOneThenTheInheritedOne)
{
    auto frustum = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    frustum->inheritedAspectRatio.getTypedValue()->setValue (1.25);
    EXPECT_DOUBLE_EQ (frustum->getAspectRatio(), 1.25);

    struct Case { int p, q; double expected; };
    const Case cases[] = { { 16, 9, 16.0 / 9.0 }, { 4, 3, 4.0 / 3.0 }, { 0, 1, 0.0 } };

    for (const auto& c : cases)
    {
        setCustomRatio (*frustum, c.p, c.q);
        EXPECT_NEAR (frustum->getAspectRatio(), c.expected, 1.0e-12) << c.p << "/" << c.q;
    }

    // A denominator of 0 reads as a ratio of 0 (a Rational keeps 0 in q only when told so directly).
    zek::Rational zeroDenominator (16, 0);
    EXPECT_EQ (zeroDenominator.toDouble(), 0.0);

    // Turning the inherited ratio off turns the custom one on.
    frustum->customAspectRatio.enabled.setValue (false);
    frustum->inheritedAspectRatio.enabled.setValue (false);
    EXPECT_TRUE (frustum->customAspectRatio.isEnabled());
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

TEST_F (PalvoSDKFrustumTest, DegenerateFrustumsGiveNoUsableProjection)
{
    auto perspective = make<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    auto orthographic = make<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (perspective, nullptr);
    ASSERT_NE (orthographic, nullptr);
    EXPECT_TRUE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));

    // An aspect ratio of 0 (a custom ratio with p = 0) makes no projection.
    setCustomRatio (*perspective, 0, 1);
    EXPECT_EQ (perspective->getProjectionMatrix(), glm::mat4 (0.0f));
    EXPECT_FALSE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));

    // Near at or beyond far: 0.001 to 1000 instead, still a projection.
    setCustomRatio (*perspective, 16, 9);
    dynamic_cast<zek::Real*> (perspective->clippingDistances.getEnd())->setValue (0.05);
    EXPECT_TRUE (Frustum::isUsableProjection (perspective->getProjectionMatrix()));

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
