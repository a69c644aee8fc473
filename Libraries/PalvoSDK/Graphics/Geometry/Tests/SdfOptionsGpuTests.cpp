// The signed-distance join and merge snippets compiled by the shader compiler and run on Mesa's
// llvmpipe (EGL surfaceless): a probe holds merge options and writes what their joined minimum and
// maximum and their merge answer for two distances, read back from a float target and checked
// against a processor reference of the same formulas.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"
#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

// Writes sdfMin, sdfMax, mergeDistances (d1 existing, d2 added) and the unit-radius joinerMin.
const char* const sdfOptionsGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "SdfMergeOptions.pglsl"
struct SdfOptionsGpuOutput { vec4 color; };
struct SdfOptionsGpuProbe
{
  SdfMergeOptions options;
  float d1;
  float d2;
  SdfOptionsGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    return SdfOptionsGpuOutput(vec4(options.sdfMin(d1, d2), options.sdfMax(d1, d2), options.mergeDistances(d1, d2), options.joinerMin(d1, d2)));
  }
};
)";

// The processor side of the probe. Its three variables carry the names of the struct fields in the
// source above, and options only refers to an options object that someone else must keep alive.
class SdfOptionsGpuProbe : public graphics::FragmentShader
{
public:
    SdfOptionsGpuProbe()
    {
        // Each variable gets the probe as its parent. A new variable has to be added to this list,
        // to the declarations in the class below and to the shader struct.
        for (auto* variable : std::initializer_list<zek::Object*> { &options, &d1, &d2 })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer options;
    zek::Real d1, d2;
};

// Ties the shader source to the probe and declares its variables to the object model. The declared
// names and types mirror the fields options, d1 and d2 of the shader struct, so the two lists
// change together.
class SdfOptionsGpuProbeClass : public test::PglslTestClassOf<SdfOptionsGpuProbe, SdfOptionsGpuProbeClass>
{
public:
    SdfOptionsGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (SdfOptionsGpuProbe, options, "WeakPointer(SdfMergeOptions)", false),
                                ZEK_VARIABLE (SdfOptionsGpuProbe, d1, "Real", false), ZEK_VARIABLE (SdfOptionsGpuProbe, d2, "Real", false) } },
                            "shaderSourceCode", sdfOptionsGpuProbeSource) {}
};

//==============================================================================
// The processor reference, in the shader's float arithmetic.

struct SdfOptionsReference
{
    // The joiner and merger are plain numbers here, so a test can also ask for values that the
    // enumerations don't name. Radius 0 means a hard edge and opacity 0 leaves the existing
    // distance as it is.
    int joiner = 0, merger = 0, count = 5;
    float radius = 0.0f, exponent = 2.0f, opacity = 0.0f;

    // Rounds the quotient down, so the result has the sign of y, whereas std::fmod keeps the sign
    // of x. For -0.35 and 0.5 this gives 0.15 and fmod would give -0.35; columns and stairs need
    // the former to repeat evenly across zero.
    static float glslMod (float x, float y)     { return x - y * std::floor (x / y); }
    static float length2 (float x, float y)     { return std::sqrt (x * x + y * y); }

    // Joins two distances already measured in units of the radius, so each profile below is
    // written for radius 1. sdfMin divides before the call and multiplies after it.
    float joinerMin (float d1, float d2) const
    {
        const auto root2 = std::sqrt (2.0f), half = std::sqrt (0.5f);

        switch (joiner)
        {
            // For 0.3 and 0.7 this is 1 - length (0.7, 0.3), about 0.238, a little below the plain
            // minimum. Once both distances reach 1 the length is 0 and the plain minimum remains.
            case 0:  return std::max (1.0f, std::min (d1, d2)) - length2 (std::max (1.0f - d1, 0.0f), std::max (1.0f - d2, 0.0f));
            // The third candidate is the 45 degree cut. For 0.3 and 0.7 it is 0, which wins over
            // 0.3.
            case 1:  return std::min (std::min (d1, d2), (d1 - 1.0f + d2) * half);
            case 2:
            {
                // The weight of d1. For 0.3 and 0.7 it is 0.7, giving 0.7 - 0.28 - 0.21 = 0.21.
                // When the distances differ by 1 or more the clamp makes it 0 or 1, the last term
                // vanishes and the smaller distance comes out unchanged.
                const auto h = std::clamp (0.5f + 0.5f * (d2 - d1), 0.0f, 1.0f);
                return d2 + (d1 - d2) * h - h * (1.0f - h);
            }
            case 3:
            {
                // The formula below divides by the exponent, so zero and negative values take the
                // hard edge instead.
                if (exponent <= 0.0f)
                    return std::min (d1, d2);
                // The larger of the two exponentials is taken out of the logarithm. What is left
                // inside exp is -exponent * (max - min), never above 0 for finite distances, so it
                // can't overflow far from the surfaces. With exponent 4, 0.3 and 0.7 give k = -1.2
                // and a result of about 0.254.
                const auto k = -exponent * std::min (d1, d2);
                return (-k - std::log (1.0f + std::exp (-exponent * std::max (d1, d2) - k))) / exponent;
            }
            case 4:
            {
                // Columns exist only where both distances are under 1; elsewhere the edge is the
                // plain minimum.
                if (! (d1 < 1.0f && d2 < 1.0f))
                    return std::min (d1, d2);
                // The column radius shrinks as the count grows: about 0.191 for 3 columns and
                // 0.261 for 2.
                const auto r = root2 / (2.0f * (float) count + root2);
                // Turns the pair by 45 degrees: x runs away from the seam and y along the row of
                // columns.
                auto x = (d1 + d2) * half, y = (d2 - d1) * half;
                x = x - root2 / 2.0f + r * root2;
                // An odd count has a column centred on y = 0. An even count is shifted by half a
                // period, so the middle falls between two columns.
                if (count % 2 == 0)
                    y += r;
                // Folds y into one period, from -r up to r, so a single circle stands for the
                // whole row.
                y = glslMod (y + r, 2.0f * r) - r;
                return std::min (std::min (x, length2 (x, y) - r), std::min (d1, d2));
            }
            case 5:
            {
                // Half the period of the steps. With count 3 it is 0.25; for 0.3 and 0.7, u is
                // -0.3, the folded term is 0.1 and the result is 0.05.
                const auto s = 1.0f / ((float) count + 1.0f);
                const auto u = d2 - 1.0f;
                return std::min (std::min (d1, d2), 0.5f * (u + d1 + std::abs (glslMod (u - d1 + s, 2.0f * s) - s)));
            }
            default: return std::min (d1, d2);
        }
    }

    // The mirror of joinerMin, from max (a, b) = -min (-a, -b). The first two cases are the same
    // identity multiplied out, so a change to a profile in joinerMin must be carried over to them
    // by hand.
    float joinerMax (float d1, float d2) const
    {
        switch (joiner)
        {
            case 0:  return std::min (-1.0f, std::max (d1, d2)) + length2 (std::max (1.0f + d1, 0.0f), std::max (1.0f + d2, 0.0f));
            case 1:  return std::max (std::max (d1, d2), (d1 + 1.0f + d2) * std::sqrt (0.5f));
            case 2: case 3: case 4: case 5: return -joinerMin (-d1, -d2);
            default: return std::max (d1, d2);
        }
    }

    // Radius 0 is handled apart because the scaling would divide by it. With a fillet of radius
    // 0.5, 0.05 and 0.1 become 0.1 and 0.2, the unit profile gives about -0.204, and scaling back
    // gives about -0.102.
    float sdfMin (float d1, float d2) const     { return radius == 0.0f ? std::min (d1, d2) : radius * joinerMin (d1 / radius, d2 / radius); }
    float sdfMax (float d1, float d2) const     { return radius == 0.0f ? std::max (d1, d2) : radius * joinerMax (d1 / radius, d2 / radius); }
    float blend (float a, float b) const        { return a + (b - a) * opacity; }

    // Each case ends in a blend that starts from e, so opacity 0 returns the existing distance for
    // any merger. Numbers without a case of their own, such as 0 and 2, join the two shapes with
    // sdfMin.
    float merge (float e, float a) const
    {
        const auto r = radius, half = std::sqrt (0.5f);

        switch (merger)
        {
            case 1:  return blend (e, a);
            case 3:  return blend (e, sdfMax (e, -a));
            case 4:  return blend (e, sdfMax (e, a));
            // What lies in exactly one of the shapes, as a union of the two differences. The
            // opacity acts twice, on -a inside and on the whole outside; at 0.6 with e = 0.3 and a
            // = 0.7 the inner blend is -0.3.
            case 5:  return blend (e, sdfMin (sdfMax (e, blend (e, -a)), sdfMax (-e, a)));
            // A tube of radius r around the curve where both distances are 0.
            case 6:  return blend (e, length2 (e, a) - r);
            // Cuts a V-shaped groove where a is near 0, r deep and reaching r to each side at the
            // surface of e.
            case 7:  return blend (e, std::max (e, (e + r - std::abs (a)) * half));
            // Cuts a square channel instead, r deep and r wide on each side of a = 0.
            case 8:  return blend (e, std::max (e, std::min (e + r, r - std::abs (a))));
            // The opposite of the channel: adds a ridge that rises r above the surface of e.
            case 9:  return blend (e, std::min (e, std::max (e - r, std::abs (a) - r)));
            default: return blend (e, sdfMin (e, a));
        }
    }
};

//==============================================================================
/** The SDK with the probe's class and a graphics context of its own on EGL surfaceless, whose
    programs get "Common.pglsl" first as the engine's do; the probe is drawn by the full-frame stage. */
class PalvoSDKSdfOptionsGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside the helper would only leave the helper, so the macro ends SetUp
        // as well. The probe's class is registered here, which must come before the probe is made
        // by name below.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("SdfOptionsGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<SdfOptionsGpuProbeClass> ("SdfOptionsGpuProbe"),
        }, "SdfOptionsGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<SdfOptionsGpuProbe> ("SdfOptionsGpuProbe");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        // The probe refers to the fixture's own options, so what a test writes there is what the
        // next draw uses.
        probe->options.set (&options, false);
    }

    void TearDown() override
    {
        // Released in the reverse order of SetUp, before the session they were made in is stopped.
        probe.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** The options as the reference holds them. */
    void setOptions (const SdfOptionsReference& reference)
    {
        // All six values are written, so nothing from an earlier turn of a test's loop remains.
        options.joiner.setValue (reference.joiner);
        options.merger.setValue (reference.merger);
        options.joinerCount.setValue (reference.count);
        options.joinerRadius.setValue (reference.radius);
        options.joinerExponent.setValue (reference.exponent);
        options.mergeOpacity.setValue (reference.opacity);
    }

    /** sdfMin, sdfMax, mergeDistances and joinerMin of d1 and d2; nothing, with the compiler's
        errors as a failure, when the probe could not be drawn. */
    std::optional<glm::vec4> draw (float d1, float d2)
    {
        probe->d1.setValue (d1);
        probe->d2.setValue (d2);
        // Has to exist before the draw, since the program is compiled in the callback below and
        // its errors are gathered here.
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::optional<glm::vec4> drawn;
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
        {
            return gpu->context->useProgram (fullFrame.get(), nullptr, probe.get(), nullptr, nullptr);
        });

        if (read.has_value())
            drawn = glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
        // These checks don't stop the test, so callers assert that there is a value before they
        // read it.
        EXPECT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return drawn;
    }

    static void expectSdfNear (float drawn, float expected, const char* what)
    {
        // The tolerance is absolute up to a magnitude of 1 and relative beyond it: an expected 3.0
        // allows a difference of 6.0e-5.
        EXPECT_NEAR (drawn, expected, 2.0e-5f * std::max (1.0f, std::abs (expected))) << what;
    }

    // Built anew with the fixture for each test, so a test that sets only some of the values gets
    // the defaults for the others.
    SdfMergeOptions options;
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<SdfOptionsGpuProbe> probe;
};

// Pairs of distances on both sides of the surfaces, inside the unit seam and past it.
const std::array<std::array<float, 2>, 6> sdfOptionsGpuDistances
{ {
    { 0.3f, 0.7f }, { -0.2f, 0.45f }, { 1.2f, -0.5f }, { 0.05f, 0.1f }, { 2.0f, 3.0f }, { -0.6f, -0.35f },
} };

//==============================================================================
TEST_F (PalvoSDKSdfOptionsGpuTest, WithRadiusZeroEveryJoinerIsThePlainMinimumAndMaximum)
{
    // Runs one past the last joiner, where a number without a profile must give the hard edge too.
    for (int joiner = 0; joiner <= SdfJoiner::numJoiners; ++joiner)
    {
        SdfOptionsReference reference;
        reference.joiner = joiner;
        reference.exponent = 4.0f;
        reference.count = 3;
        setOptions (reference);

        for (auto& d : sdfOptionsGpuDistances)
        {
            SCOPED_TRACE ("joiner " + std::to_string (joiner) + ", " + std::to_string (d[0]) + " and " + std::to_string (d[1]));
            const auto drawn = draw (d[0], d[1]);
            ASSERT_TRUE (drawn.has_value());
            // Compared exactly: with radius 0 the answer is one of the two inputs, with no
            // arithmetic that could round it.
            EXPECT_EQ (drawn->x, std::min (d[0], d[1]));
            EXPECT_EQ (drawn->y, std::max (d[0], d[1]));
        }
    }
}

TEST_F (PalvoSDKSdfOptionsGpuTest, ANewMergeOptionKeepsTheExistingDistanceWhateverTheMerger)
{
    // The opacity is left alone on purpose and setOptions isn't used, so the default itself is
    // under test.
    for (int merger = 0; merger <= 9; ++merger)
    {
        // Opacity 0 as new, with a join that would change the distances if it were applied.
        options.merger.setValue (merger);
        options.joiner.setValue (SdfJoiner::chamfer);
        options.joinerRadius.setValue (0.5);

        for (auto& d : sdfOptionsGpuDistances)
        {
            SCOPED_TRACE ("merger " + std::to_string (merger) + ", " + std::to_string (d[0]) + " and " + std::to_string (d[1]));
            const auto drawn = draw (d[0], d[1]);
            ASSERT_TRUE (drawn.has_value());
            // Exact as well, since a blend at opacity 0 adds nothing to the existing distance.
            EXPECT_EQ (drawn->z, d[0]);
        }
    }
}

TEST_F (PalvoSDKSdfOptionsGpuTest, JoinersAndMergersFollowTheProcessorReference)
{
    // Every joiner (and one past them, a hard edge) with a radius, and every merger (with those the
    // enumeration lacks, that shader code sets) at a partial opacity.
    struct Setting { float radius, exponent, opacity; int count; };
    // The counts 3 and 2 take the odd and the even branch of the columns, and the second setting
    // runs at full opacity.
    const Setting settings[] = { { 0.5f, 4.0f, 0.6f, 3 }, { 1.5f, 0.5f, 1.0f, 2 } };

    for (auto& setting : settings)
    {
        for (int joiner = 0; joiner <= SdfJoiner::numJoiners; ++joiner)
        {
            for (int merger = 0; merger <= 9; ++merger)
            {
                // Every merger once per joiner would compile a program each: the mergers go with the
                // fillet and chamfer, the other joiners with the subtraction that reads sdfMax.
                if (joiner > SdfJoiner::chamfer && merger != SdfMerger::subtract)
                    continue;

                SdfOptionsReference reference;
                reference.joiner = joiner;
                reference.merger = merger;
                reference.radius = setting.radius;
                reference.exponent = setting.exponent;
                reference.opacity = setting.opacity;
                reference.count = setting.count;
                setOptions (reference);

                for (auto& d : sdfOptionsGpuDistances)
                {
                    SCOPED_TRACE ("joiner " + std::to_string (joiner) + ", merger " + std::to_string (merger) + ", radius "
                                  + std::to_string (setting.radius) + ", " + std::to_string (d[0]) + " and " + std::to_string (d[1]));
                    const auto drawn = draw (d[0], d[1]);
                    ASSERT_TRUE (drawn.has_value());
                    expectSdfNear (drawn->x, reference.sdfMin (d[0], d[1]), "sdfMin");
                    expectSdfNear (drawn->y, reference.sdfMax (d[0], d[1]), "sdfMax");
                    expectSdfNear (drawn->z, reference.merge (d[0], d[1]), "mergeDistances");
                    // Gets the distances without dividing by the radius, so it samples the unit
                    // profile at other places than sdfMin does.
                    expectSdfNear (drawn->w, reference.joinerMin (d[0], d[1]), "joinerMin");
                }
            }
        }
    }
}

TEST_F (PalvoSDKSdfOptionsGpuTest, AnExponentOfZeroGivesAHardEdgeInsteadOfInfinity)
{
    // Without the hard edge, k would be 0 and the result -log (2) / 0. With it, 0.3 and 0.2 scale
    // to 0.6 and 0.4, and the smaller returns as 0.2; the scaling may round, hence the float
    // comparison.
    SdfOptionsReference reference;
    reference.joiner = SdfJoiner::smoothExponential;
    reference.radius = 0.5f;
    reference.exponent = 0.0f;
    setOptions (reference);

    const auto drawn = draw (0.3f, 0.2f);
    ASSERT_TRUE (drawn.has_value());
    EXPECT_FLOAT_EQ (drawn->x, 0.2f);
    EXPECT_FLOAT_EQ (drawn->y, 0.3f);
}

} // namespace
} // namespace palvo
