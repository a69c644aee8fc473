// The fragment modifier a content area pushes while a layer draws into it, pixel for pixel on
// llvmpipe: an opaque white quad over an 8 × 8 target (8 bits, gamma 1) drawn under the modifier,
// whose matrix takes the window onto the area's unit square and whose mask scales or discards.

#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

constexpr int areaTargetSide = 8;

class PalvoSDKContentAreaTargetFragmentModifierGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        makeTarget (areaTargetSide);
        colour.reset (make<test::UniformColourTestShader> ("UniformColourTestShader"));
        modifier.reset (make<ContentAreaTargetFragmentModifier> ("ContentAreaTargetFragmentModifier"));
        ASSERT_NE (colour, nullptr);
        ASSERT_NE (modifier, nullptr);
        colour->set (glm::vec4 (1.0f));
        modifier->maskTexture.set (&mask, false);
    }

    void TearDown() override
    {
        modifier.reset();
        colour.reset();
        LayerGpuTest::TearDown();
    }

    /** The alpha of each pixel of the quad drawn under the modifier, rows bottom first. */
    std::vector<int> drawAlphas()
    {
        std::vector<int> alphas;

        for (const auto& pixel : drawQuad (*colour, [this] (GraphicsRenderer& r) { r.pushFragmentModifier (*modifier); },
                                           [] (GraphicsRenderer& r) { r.popFragmentModifier(); }))
            alphas.push_back (pixel[3]);

        return alphas;
    }

    /** Expects every pixel of the upper-right quarter to have alpha inside and every other one
        outside (within 1); tells the first pixel that does not and how many do not. */
    static void expectQuarters (const std::vector<int>& alphas, int inside, int outside)
    {
        ASSERT_EQ (alphas.size(), (size_t) (areaTargetSide * areaTargetSide));
        int wrong = 0;
        juce::String first;

        for (int row = 0; row < areaTargetSide; ++row)
            for (int column = 0; column < areaTargetSide; ++column)
            {
                const auto expected = row >= areaTargetSide / 2 && column >= areaTargetSide / 2 ? inside : outside;
                const auto actual = alphas[(size_t) (row * areaTargetSide + column)];

                if (std::abs (actual - expected) > 1 && wrong++ == 0)
                    first << "row " << row << " column " << column << ": alpha " << actual << " instead of " << expected;
            }

        EXPECT_EQ (wrong, 0) << first;
    }

    const enginetest::ScopedTestClasses modifierClasses { "ContentAreaTargetFragmentModifierGpuTests",
        { zek::registerClass<test::UniformColourTestShaderClass> ("UniformColourTestShader") } };

    UniformTexture mask { 1.0, 1.0, 1.0, 1.0 };
    std::unique_ptr<test::UniformColourTestShader> colour;
    std::unique_ptr<ContentAreaTargetFragmentModifier> modifier;
};

TEST_F (PalvoSDKContentAreaTargetFragmentModifierGpuTest, OnlyFragmentsInsideTheAreaAndUnderItsMaskAreKept)
{
    // The identity takes the window's upper-right quarter onto the unit square.
    struct Case { const char* name; double maskRed; int inside; };
    const Case cases[] =
    {
        { "a full mask keeps the area as drawn", 1.0, 255 },
        { "a mask of one half halves the alpha", 0.5, 128 },
        { "a zero mask discards everything", 0.0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        mask.color.setRGBA (c.maskRed, 0.0, 0.0, 1.0);
        expectQuarters (drawAlphas(), c.inside, 0);
    }
}

TEST_F (PalvoSDKContentAreaTargetFragmentModifierGpuTest, TheMatrixPlacesTheAreaInTheWindow)
{
    // Normalised device coordinates onto the unit square: the whole window is inside.
    const auto whole = glm::scale (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 0.0f)), glm::vec3 (0.5f, 0.5f, 1.0f));
    modifier->inverseWindowMatrix.setMatrix (whole);
    expectQuarters (drawAlphas(), 255, 255);

    // The unit square moved past the right edge of the window: nothing is inside.
    modifier->inverseWindowMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (-2.0f, 0.0f, 0.0f)));
    expectQuarters (drawAlphas(), 0, 0);
}

TEST_F (PalvoSDKContentAreaTargetFragmentModifierGpuTest, AFragmentOnTheAreasEdgeIsKeptAndOneJustPastItIsNot)
{
    // Pixel centres lie at x = -0.875, -0.625, ..., 0.875 in normalised window coordinates; moved
    // right by 0.125, column 3 lands on p.x = 0 and column 7 on p.x = 1 exactly. Every row is inside.
    struct Case { const char* name; float shift; int firstKept, lastKept; };
    const Case cases[] =
    {
        { "both edges exactly", 0.125f, 3, 7 },
        { "the right column at 1.00001", 0.125f + 1.0e-5f, 3, 6 },
        { "the left column at -0.00001", 0.125f - 1.0e-5f, 4, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        glm::mat4 matrix (1.0f);
        matrix[3][0] = c.shift;
        matrix[1][1] = 0.5f;
        matrix[3][1] = 0.5f;
        modifier->inverseWindowMatrix.setMatrix (matrix);

        const auto alphas = drawAlphas();
        ASSERT_EQ (alphas.size(), (size_t) (areaTargetSide * areaTargetSide));

        for (int row = 0; row < areaTargetSide; ++row)
            for (int column = 0; column < areaTargetSide; ++column)
                EXPECT_EQ (alphas[(size_t) (row * areaTargetSide + column)], column >= c.firstKept && column <= c.lastKept ? 255 : 0)
                    << "row " << row << " column " << column;
    }
}

} // namespace
} // namespace palvo
