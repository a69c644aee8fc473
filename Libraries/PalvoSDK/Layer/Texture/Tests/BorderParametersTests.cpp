// Borders and feathers: the sides a change links under each rule, in fractions and in pixels of the
// canvas, the clamp, the vector they convert to and from, the older names they read, and the falloff
// their shader struct computes, drawn on llvmpipe.

#include "Graphics/Type/Vector4d.h"
#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Layer/Texture/BorderParameters.h"
#include "PalvoSDK/Type/Tests/MediaTypeTestSupport.h"

namespace palvo
{
namespace
{

// Checks FeatherParameters and the border sides it carries, first as plain objects and then
// through their shader struct. The object tests share this fixture, whose border hangs under a
// canvas holder so that pixel amounts can become fractions; the border is taken off the holder
// before either is destroyed. The shader tests put a feather into a probe object, register the
// probe's class and compare the four floats that a run returns. Vectors of all four sides are in
// the order top, bottom, left, right.
class PalvoSDKBorderParametersTest : public mediatest::MediaTypeTest
{
protected:
    PalvoSDKBorderParametersTest()                  { border.setParent (&holder); }
    ~PalvoSDKBorderParametersTest() override        { border.setParent (nullptr); }

    // Top and bottom are fractions of the canvas height, left and right of its width. The order is
    // that of getComponent, so an index into this vector also names the component.
    glm::vec4 sides() const
    {
        return { (float) border.top.getValue(), (float) border.bottom.getValue(), (float) border.left.getValue(), (float) border.right.getValue() };
    }

    // A 1920 × 1080 canvas (16/9) holds the border.
    mediatest::MediaTestCanvasHolder holder;
    FeatherParameters border;
};

void expectSides (const glm::vec4& actual, const glm::vec4& expected)
{
    // Compared one by one with a small tolerance for the narrowing to float; the index in the
    // message tells which side went wrong.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << "side " << i << " (top, bottom, left, right)";
}

TEST_F (PalvoSDKBorderParametersTest, AChangedSideMovesItsPartnersUnderTheLinkInFractionsOrInPixels)
{
    // One change of one side, starting from a border of zeros, with the link rule and display unit
    // it happens under.
    struct Case
    {
        const char* name;
        juce::int64 link;
        int unit;
        int side;   // a component: top, bottom, left, right
        // A fraction even in the pixel cases, because it is written with setFraction; the unit
        // only affects how partners follow.
        double value;
        glm::vec4 expected;
    };

    constexpr int top = 0, left = 2, right = 3;

    // In the first case 0.09 of 1080 is 97.2 pixels, and 97.2 of 1920 is 0.050625, so the
    // horizontal sides get a smaller fraction for the same pixels. Top and bottom share one
    // height, so 0.25 stays 0.25 between them even in pixels. The value 1.5 is cut to 1 and its
    // partner gets 1 too.
    const Case cases[] = {
        { "all in pixels: equal in pixels", zek::FrameSidesLink::all, canvasUnits::pixels, top, 0.09,
          { 0.09f, 0.09f, 0.050625f, 0.050625f } },
        { "all in percents: equal fractions", zek::FrameSidesLink::all, canvasUnits::percents, left, 0.2, glm::vec4 (0.2f) },
        { "leftRight: top alone", zek::FrameSidesLink::leftRight, canvasUnits::percents, top, 0.3, { 0.3f, 0.0f, 0.0f, 0.0f } },
        { "leftRight: clamped, then linked", zek::FrameSidesLink::leftRight, canvasUnits::percents, right, 1.5,
          { 0.0f, 0.0f, 1.0f, 1.0f } },
        { "topBottom", zek::FrameSidesLink::topBottom, canvasUnits::pixels, top, 0.25, { 0.25f, 0.25f, 0.0f, 0.0f } },
        { "both pairs", zek::FrameSidesLink::leftRightAndTopBottom, canvasUnits::percents, left, 0.4, { 0.0f, 0.0f, 0.4f, 0.4f } },
        { "none", zek::FrameSidesLink::none, canvasUnits::pixels, right, 0.7, { 0.0f, 0.0f, 0.0f, 0.7f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        {
            // The reset has a scope of its own, so the loading state ends before the change under
            // test is made.
            const zek::ScopedLoadingState quiet (border);
            // The link is off before the sides are zeroed, so that no side moves while another is
            // written.
            border.link.setValue (zek::FrameSidesLink::none);
            border.setParent (nullptr);
            border.setParent (&holder);
            for (auto* side : std::initializer_list<CanvasValue*> { &border.top, &border.bottom, &border.left, &border.right })
                side->setFraction (0.0);
        }

        // The rule and the unit must be in place before the side changes, as they decide which
        // partners move and by how much.
        border.link.setValue (c.link);
        setDisplayUnit (c.unit);
        dynamic_cast<CanvasValue&> (*border.getComponent (c.side)).setFraction (c.value);
        expectSides (sides(), c.expected);
    }
}

TEST_F (PalvoSDKBorderParametersTest, AVectorSetsTheVerticalSidesFirstSoUnderAllTheRightSideDecides)
{
    const graphics::Vector4d vector (0.1, 0.2, 0.3, 0.4);
    ASSERT_TRUE (border.canAssignFrom (vector));
    // The holder is no vector, so both the query and the assignment itself must refuse it.
    EXPECT_FALSE (border.canAssignFrom (holder));
    EXPECT_FALSE (border.assignFrom (holder));

    border.link.setValue (zek::FrameSidesLink::none);
    ASSERT_TRUE (border.assignFrom (vector));
    expectSides (sides(), { 0.1f, 0.2f, 0.3f, 0.4f });

    border.link.setValue (zek::FrameSidesLink::all);
    // Zeros first, so the values checked at the end come from the second assignment and not from
    // the unlinked one above.
    ASSERT_TRUE (border.assignFrom (graphics::Vector4d (0.0)));
    expectSides (sides(), glm::vec4 (0.0f));
    ASSERT_TRUE (border.assignFrom (vector));
    // Each write moves the other sides under this rule, so the last one written stands: 0.4, the
    // fourth component, which is the right side.
    expectSides (sides(), glm::vec4 (0.4f));

    // Back to a vector, and as components: (top, bottom, left, right), then the feather's two.
    graphics::Vector4d out;
    ASSERT_TRUE (border.isConvertibleTo (out));
    ASSERT_TRUE (border.assignTo (out));
    EXPECT_FLOAT_EQ (out.w.getValue(), 0.4f);
    ASSERT_EQ (border.getNumComponents(), 6);
    EXPECT_EQ (border.getComponent (0), &border.top);
    EXPECT_EQ (border.getComponent (3), &border.right);
    EXPECT_EQ (border.getComponent (4), &border.exponent);
    EXPECT_EQ (border.getComponent (5), &border.centralBrightness);
    EXPECT_EQ (border.getComponent (6), nullptr);
    // The plain border has just its four sides; the exponent and the central brightness are added
    // by the feather.
    BorderParameters plain;
    EXPECT_EQ (plain.getNumComponents(), 4);
}

TEST_F (PalvoSDKBorderParametersTest, OlderStatesGiveTheExponentAsPowerAndTheSidesInPixels)
{
    auto loaded = mediatest::createMediaObject<FeatherParameters> ("FeatherParameters");
    ASSERT_NE (loaded, nullptr);
    // The starting values are checked first, so the loaded link and exponent below are seen to
    // replace something different.
    EXPECT_EQ (loaded->link.getValue(), zek::FrameSidesLink::all);
    EXPECT_DOUBLE_EQ (loaded->exponent.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (loaded->centralBrightness.getValue(), 0.5);

    // The parent is set before loading because pixels need a canvas to become fractions.
    loaded->setParent (&holder);
    // The text also turns the link off, and the bottom side is expected to stay at 0 while the top
    // becomes 0.1.
    ASSERT_TRUE (loadText (*loaded, "{link = \"none\", power = 3, topPx = 108, leftPx = 96.0}"));
    EXPECT_DOUBLE_EQ (loaded->exponent.getValue(), 3.0);
    EXPECT_NEAR (loaded->top.getResolvedValue(), 0.1, 1.0e-9) << "108 of 1080 pixels";
    EXPECT_NEAR (loaded->left.getResolvedValue(), 0.05, 1.0e-9) << "96 of 1920 pixels";
    EXPECT_DOUBLE_EQ (loaded->bottom.getValue(), 0.0);
    loaded->setParent (nullptr);
}

//==============================================================================
// The feather's struct as the shaders read it: smoothFeather at k = x0 of the object "feather".
const std::string featherGpuProbeSource = R"(#include "ShaderIncludeGpuStages.pglsl"
#include "FeatherParameters.pglsl"
struct FeatherGpuProbe
{
  FeatherParameters feather;
  int op; int n0; int n1; int n2; int n3;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;
  FragmentOutput pglslMain(FragmentInput f)
  {
    return FragmentOutput(vec4(feather.smoothFeather(x0), feather.top, feather.right, feather.exponent));
  }
};
)";

class FeatherGpuProbe : public test::ShaderIncludeGpuProbe
{
public:
    FeatherGpuProbe()      { feather.setParent (this); }

    // Feeds the struct member of the same name in the probe source, so the name must match there
    // and in the class declaration below.
    FeatherParameters feather;
};

class FeatherGpuProbeClass : public test::ShaderIncludeGpuProbeClassOf<FeatherGpuProbe, FeatherGpuProbeClass>
{
public:
    FeatherGpuProbeClass()
        : ShaderIncludeGpuProbeClassOf (featherGpuProbeSource, { ZEK_VARIABLE (FeatherGpuProbe, feather, "FeatherParameters", false) }) {}
};

class PalvoSDKFeatherGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    // The name registered here is the one that probe and run are given in the test.
    PalvoSDKFeatherGpuTest()
        : ShaderIncludeGpuFixture ("FeatherGpuTests", { zek::registerClass<FeatherGpuProbeClass> ("FeatherGpuProbe") }) {}
};

TEST_F (PalvoSDKFeatherGpuTest, SmoothFeatherPassesTheCentralBrightnessHalfWayAlongTheExponentsCurve)
{
    auto& feather = dynamic_cast<FeatherGpuProbe&> (probe ("FeatherGpuProbe")).feather;
    // Unlinked, so that top and right can hold different values and a mix-up of the two would show
    // in the output.
    feather.link.setValue (zek::FrameSidesLink::none);
    feather.top.setFraction (0.25);
    feather.right.setFraction (0.75);

    struct Case { float k, expected; };
    // With exponent 2 and central brightness 0.5, the values below one half fit 0.5 × (2k)²: k =
    // 0.25 gives 0.5 × 0.25 = 0.125. The upper half mirrors it: k = 0.75 gives 1 − 0.125 = 0.875.
    // An input of −1 gives the same 0 as an input of 0.
    const Case cases[] = { { 0.25f, 0.125f }, { 0.75f, 0.875f }, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { -1.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.k);
        // The last three outputs are top, right and exponent, which shows that the values set in
        // C++ arrive in the struct.
        expectNear (run ("FeatherGpuProbe", 0, { c.k }), { c.expected, 0.25f, 0.75f, 2.0f });
    }

    // Exponent 1: two straight segments through the central brightness.
    feather.exponent.setValue (1.0);
    // The first segment climbs from 0 to 0.2 at one half, so k = 0.25, half of the way, gives 0.1.
    feather.centralBrightness.setValue (0.2);
    expectNear (run ("FeatherGpuProbe", 0, { 0.25f }), { 0.1f, 0.25f, 0.75f, 1.0f });
}

} // namespace
} // namespace palvo
