// The point helpers' edge colorizer drawn on Mesa's llvmpipe (EGL surfaceless): a probe asks it for
// the colour of every pixel of a square target, the square's position across the handle given as
// the fragment's coordinates, and the float pixels are read back.

#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"

#include <glm/glm.hpp>

namespace palvo
{
namespace
{

//==============================================================================
/** The probe's fixture, with the colorizer's rows read back and described. */
class PalvoSDKPointColorizerGpuTest : public test::ColorShaderProbeTest
{
protected:
    /** The middle row of a size x size target, left to right, as the colorizer paints it. */
    std::vector<glm::vec4> drawRow (PointWithEdgeColorizer& colorizer, int size, double zoom)
    {
        const auto pixels = drawWithProbe (colorizer, size, size, glm::vec4 (1.0f), zoom);
        std::vector<glm::vec4> row;

        if (pixels.has_value())
            for (int x = 0; x < size; ++x)
            {
                const auto& p = (*pixels)[(size_t) ((size / 2) * size + x)];
                row.emplace_back (p[0], p[1], p[2], p[3]);
            }

        return row;
    }

    /** The row as letters: C the colour, E the edge colour, H the halo, . nothing drawn. */
    static juce::String describe (const std::vector<glm::vec4>& row, glm::vec4 colour)
    {
        const glm::vec4 edge (1.0f - colour.r, 1.0f - colour.g, 1.0f - colour.b, colour.a);
        const glm::vec4 halo (colour.r, colour.g, colour.b, colour.a * 0.2f);
        auto near = [] (glm::vec4 a, glm::vec4 b) { return glm::all (glm::lessThan (glm::abs (a - b), glm::vec4 (1.0e-5f))); };
        juce::String text;

        for (auto& p : row)
            text << (near (p, colour) ? "C" : near (p, edge) ? "E" : near (p, halo) ? "H" : near (p, glm::vec4 (0.0f)) ? "." : "?");

        return text;
    }

};

//==============================================================================
TEST_F (PalvoSDKPointColorizerGpuTest, AHandleIsASquareWithAnInverseOutlineAndCentreAndAHaloWhenHovered)
{
    PointWithEdgeColorizer colorizer;
    const glm::vec4 green (0.0f, 1.0f, 0.0f, 0.8f);

    // Not hovered, radius 7: a 9-pixel square, its outline and centre magenta.
    colorizer.set (green, 7.0f, false);
    const auto plain = drawRow (colorizer, 9, 1.0);
    EXPECT_EQ (describe (plain, green), "ECCCECCCE");
    ASSERT_EQ (plain.size(), 9u);
    EXPECT_EQ (plain[0], glm::vec4 (1.0f, 0.0f, 1.0f, 0.8f)) << "magenta at the colour's alpha";

    // Drawn smaller than a 21-pixel target, the plain handle leaves the rest untouched.
    EXPECT_EQ (describe (drawRow (colorizer, 21, 21.0 / 9.0), green), "......ECCCECCCE......");

    // Hovered: a 21-pixel square whose outer ring is the halo at a fifth of the alpha.
    colorizer.set (green, 7.0f, true);
    const auto hovered = drawRow (colorizer, 21, 1.0);
    EXPECT_EQ (describe (hovered, green), "HHHHHHECCCECCCEHHHHHH");
    ASSERT_EQ (hovered.size(), 21u);
    EXPECT_NEAR (hovered[0].a, 0.16f, 1.0e-6f);

    // Selected red: cyan outline and centre.
    const glm::vec4 red (1.0f, 0.0f, 0.0f, 1.0f);
    colorizer.set (red, 7.0f, false);
    const auto selected = drawRow (colorizer, 9, 1.0);
    EXPECT_EQ (describe (selected, red), "ECCCECCCE");
    EXPECT_EQ (selected[4], glm::vec4 (0.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace
} // namespace palvo
