// Geometry masks as fragment programs on llvmpipe: a probe builds one vertex record and writes what
// its mask answers for it (alone, composited over a target, raw, or the blending rule by itself),
// read back exactly from a float target.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryMaskBasedFragmentModifier.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <optional>

namespace palvo
{
namespace
{

// Asks a fragment modifier to change a fragment of the given age, and writes the fragment's colour.
const char* const geometryMaskFragmentGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "FragmentModifier.pglsl"
struct GeometryMaskFragmentGpuOutput { vec4 color; };
struct GeometryMaskFragmentGpuProbe
{
  FragmentModifier modifier;
  float age;

  GeometryMaskFragmentGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    FragmentAttributes f;
    f.color = vec4(-1.0);
    f.windowPosition = vec4(0.0, 0.0, 0.0, 1.0);
    f.orientation = mat3(1.0);
    f.coordinates = mat3(vec3(EPSILON, 0.0, 0.0), vec3(0.0, EPSILON, 0.0), vec3(0.5, 0.5, 1.0));
    f.volumeUVW = vec3(0.0);
    f.volumeSignedDistance = 0.0;
    f.seed = 0.0;
    f.age = age;
    modifier.modifyFragment(f);
    return GeometryMaskFragmentGpuOutput(f.color);
  }
};
)";

// A mask-weighed fragment modifier that writes its mask value into every channel.
const char* const testMaskFragmentModifierSource = R"(#include "GeometryMaskBasedFragmentModifier.pglsl"
struct TestMaskFragmentModifier : GeometryMaskBasedFragmentModifier
{
  void modifyFragment(inout FragmentAttributes attributes)
  {
    attributes.color = vec4(computeMaskValue(attributes));
  }
};
)";

// Host side of the struct of the same name in the source above. The fragment starts with colour
// -1, so a modifier that leaves the colour alone reads back as -1, which can't be mistaken for a
// mask value of 0.
class GeometryMaskFragmentGpuProbe : public graphics::FragmentShader
{
public:
    GeometryMaskFragmentGpuProbe()
    {
        modifier.setParent (this);
        age.setParent (this);
    }

    // Weak, so the probe doesn't own the modifier: the test has to keep it alive for as long as it
    // draws.
    zek::WeakPointer<FragmentModifier> modifier;
    zek::Real age;
};

// Ties the C++ members to the shader source: the names listed here are the field names of the
// struct in that source, so a field has to be renamed in both places.
class GeometryMaskFragmentGpuProbeClass : public test::PglslTestClassOf<GeometryMaskFragmentGpuProbe, GeometryMaskFragmentGpuProbeClass>
{
public:
    GeometryMaskFragmentGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (GeometryMaskFragmentGpuProbe, modifier, "WeakPointer(FragmentModifier)", false),
                                ZEK_VARIABLE (GeometryMaskFragmentGpuProbe, age, "Real", false) } },
                            "shaderSourceCode", geometryMaskFragmentGpuProbeSource) {}
};

// Adds no state of its own. The masks that computeMaskValue weighs are those of the base class,
// which the test fills through its masks list.
class TestMaskFragmentModifier : public GeometryMaskBasedFragmentModifier {};

class TestMaskFragmentModifierClass : public test::PglslTestClassOf<TestMaskFragmentModifier, TestMaskFragmentModifierClass>
{
public:
    TestMaskFragmentModifierClass()
        : PglslTestClassOf ({ "GeometryMaskBasedFragmentModifier", false }, "shaderSourceCode", testMaskFragmentModifierSource) {}
};

// mode 0: mask.compute; 1: mask.composite over target; 2: mask.computeWithSmoothing (epsilon);
// 3: mask.computeMask (epsilon), the raw value; 4, 5, 6: maskBlend3, maskBlend1 per component and
// maskBlend4 (w: 0.5 over 0.25, written to w) of source over target.
const char* const geometryMaskGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "GeometryMask.pglsl"
#include "TestProbeVertex.pglsl"
struct GeometryMaskGpuOutput { vec4 color; };
struct GeometryMaskGpuProbe
{
  GeometryMask mask;
  int mode;
  vec3 position;
  vec3 target;
  vec3 source;
  int blendingMode;
  float opacity;
  float epsilon;

  GeometryMaskGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    VertexAttributes v = makeTestProbeVertex(position, position.xy, vec3(0.0, 0.0, 1.0));

    vec3 t = target;

    if (mode == 1)
      mask.composite(v, EPSILON, t);
    else if (mode == 2)
      t = mask.computeWithSmoothing(v, epsilon);
    else if (mode == 3)
      t = mask.computeMask(v, epsilon);
    else if (mode == 4)
      maskBlend3(blendingMode, t, source, opacity);
    else if (mode == 5)
    {
      float x = target.x;
      float y = target.y;
      float z = target.z;
      maskBlend1(blendingMode, x, source.x, opacity);
      maskBlend1(blendingMode, y, source.y, opacity);
      maskBlend1(blendingMode, z, source.z, opacity);
      t = vec3(x, y, z);
    }
    else if (mode == 6)
    {
      vec4 t4 = vec4(target, 0.5);
      maskBlend4(blendingMode, t4, vec4(source, 0.25), opacity);
      return GeometryMaskGpuOutput(t4);
    }
    else
      t = mask.compute(v);

    return GeometryMaskGpuOutput(vec4(t, 1.0));
  }
};
)";

// One program serves all the modes, so a draw leaves unread the fields its mode has no use for.
// Values stay set from one draw to the next within a test; a new fixture per test starts them
// afresh.
class GeometryMaskGpuProbe : public graphics::FragmentShader
{
public:
    GeometryMaskGpuProbe()
        : position (zek::RealClass::getInstance(), 0.0, 0.0, 0.0),
          target (zek::RealClass::getInstance(), 0.0, 0.0, 0.0),
          source (zek::RealClass::getInstance(), 0.0, 0.0, 0.0)
    {
        // A new field needs an entry here, one in the variable list of GeometryMaskGpuProbeClass
        // and a field in the shader struct.
        for (auto* variable : std::initializer_list<zek::Object*> { &mask, &mode, &position, &target, &source, &blendingMode,
                                                                   &opacity, &epsilon })
            variable->setParent (this);
    }

    // Weak: the drawn mask belongs to the fixture or to the test, and must outlive the draw.
    zek::WeakPointer<GeometryMask> mask;
    zek::Integer mode;
    graphics::Vector3d position, target, source;
    zek::Integer blendingMode;
    // epsilon is read in modes 2 and 3 alone; mode 1 passes the shader's EPSILON and mode 0 passes
    // none.
    zek::Real opacity, epsilon;
};

class GeometryMaskGpuProbeClass : public test::PglslTestClassOf<GeometryMaskGpuProbe, GeometryMaskGpuProbeClass>
{
public:
    GeometryMaskGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (GeometryMaskGpuProbe, mask, "WeakPointer(GeometryMask)", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, mode, "Integer", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, position, "Vector3d(Real)", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, target, "Vector3d(Real)", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, source, "Vector3d(Real)", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, blendingMode, "Integer", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, opacity, "Real", false),
                                ZEK_VARIABLE (GeometryMaskGpuProbe, epsilon, "Real", false) } },
                            "shaderSourceCode", geometryMaskGpuProbeSource) {}
};

//==============================================================================
class PalvoSDKGeometryMaskGpuTest : public test::ShaderGpuTest
{
protected:
    // Classes are registered first, then the GPU is started with them, then objects are made,
    // because makeTestObject finds its class by the registered name.
    void SetUp() override
    {
        // These rows also bring the class that makes TestProbeVertex.pglsl includable, which the
        // mask probe's source needs.
        auto rows = test::testGeometryMaskRegistrations();
        rows.push_back (zek::registerClass<GeometryMaskGpuProbeClass> ("GeometryMaskGpuProbe"));
        rows.push_back (zek::registerClass<GeometryMaskFragmentGpuProbeClass> ("GeometryMaskFragmentGpuProbe"));
        rows.push_back (zek::registerClass<TestMaskFragmentModifierClass> ("TestMaskFragmentModifier"));
        // rows is moved from here, so further classes have to be pushed before this line. A fatal
        // failure inside the start ends SetUp at once, leaving the pointers below null.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("GeometryMaskGpuTests", std::move (rows), "GeometryMaskGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<GeometryMaskGpuProbe> ("GeometryMaskGpuProbe");
        full = test::makeTestObject<FullGeometryMask> ("FullGeometryMask");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (full, nullptr);
    }

    // Google Test runs this even after a fatal failure in SetUp, so it has to cope with null
    // pointers, as reset does. The probe goes before the masks it points to, and all objects go
    // before the GPU stops.
    void TearDown() override
    {
        probe.reset();
        owned.clear();
        full.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** A new test-value mask with its own value, derivatives and settings, kept by the fixture. */
    test::TestValueGeometryMask& makeValueMask (double value, double dt = 0.0, double db = 0.0, int mode = TextureMaskBlendingMode::add,
                                                double opacity = 1.0)
    {
        auto mask = test::makeTestObject<test::TestValueGeometryMask> ("TestValueGeometryMask");
        // setOwnValue also puts source back to 0, so a test that wants another source sets it
        // after this call.
        mask->setOwnValue (value, dt, db);
        mask->blendingMode.setValue (mode);
        mask->opacity.setValue (opacity);
        owned.emplace_back (std::move (mask));
        // The reference stays valid as owned grows: the vector moves its unique_ptrs, not the
        // masks they hold.
        return static_cast<test::TestValueGeometryMask&> (*owned.back());
    }

    // Makes a registered mask of another type and keeps it in owned until TearDown. The vector
    // stores base pointers, hence the cast back; a reference cast to a wrong type throws
    // std::bad_cast.
    template <class MaskType>
    MaskType& makeMask (const char* className)
    {
        owned.emplace_back (test::makeTestObject<MaskType> (className));
        return dynamic_cast<MaskType&> (*owned.back());
    }

    /** What the probe writes in mode for mask; a failure, and nothing, when it cannot be drawn. */
    std::optional<glm::vec4> draw (GeometryMask& mask, int mode = 0)
    {
        // The mask and the mode are set anew for each draw; everything else on the probe is
        // whatever the test last gave it.
        probe->mask.set (&mask, false);
        probe->mode.setValue (mode);
        return test::drawProbePixel (*gpu, *fullFrame, *probe);
    }

    // Drops the fourth channel, which the probe sets to 1 except in mode 6, where it carries the
    // blended w. Mode 6 is therefore read with draw.
    std::optional<glm::vec3> draw3 (GeometryMask& mask, int mode = 0)
    {
        const auto drawn = draw (mask, mode);
        return drawn.has_value() ? std::optional<glm::vec3> (glm::vec3 (*drawn)) : std::nullopt;
    }

    /** mask composited over target (mode 1). */
    std::optional<glm::vec3> compositeOver (GeometryMask& mask, glm::vec3 target)
    {
        // The target stays on the probe afterwards. That does no harm to modes 0, 2 and 3, which
        // overwrite it with the mask's result.
        probe->target.setVector (target);
        return draw3 (mask, 1);
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<GeometryMaskGpuProbe> probe;
    std::unique_ptr<FullGeometryMask> full;
    std::vector<std::unique_ptr<GeometryMask>> owned;
};

//==============================================================================
TEST_F (PalvoSDKGeometryMaskGpuTest, ANewFullMaskIsOneOnEveryVertexAndInvertedASignedZero)
{
    // The multiply test relies on these defaults, where a full mask acts as the neutral factor.
    EXPECT_EQ (full->blendingMode.getValue(), TextureMaskBlendingMode::add);
    EXPECT_EQ (full->opacity.getValue(), 1.0);
    EXPECT_FALSE (full->inverse.getValue());

    for (auto position : { glm::vec3 (0.0f), glm::vec3 (3.5f, -2.0f, 100.0f), glm::vec3 (-1.0e4f, 0.25f, -7.0f) })
    {
        SCOPED_TRACE (juce::String (position.x) + ", " + juce::String (position.y) + ", " + juce::String (position.z));
        probe->position.setVector (position);
        // The previous turn of the loop left the mask inverted.
        full->inverse.setValue (false);
        EXPECT_EQ (draw3 (*full), glm::vec3 (1.0f, 0.0f, 0.0f));

        full->inverse.setValue (true);
        // 1 - 1 gives 0 and negating the zero derivatives gives -0.0. Floating-point comparison
        // holds -0.0 equal to 0.0, so a plain zero vector matches.
        EXPECT_EQ (draw3 (*full), glm::vec3 (0.0f));
    }
}

TEST_F (PalvoSDKGeometryMaskGpuTest, AnInvertedFullMaskAddsNothingAndReplacesWithZero)
{
    full->inverse.setValue (true);
    const glm::vec3 target { 0.25f, 0.5f, -1.0f };

    // Adding at opacity 1 gives target + 1 * 0 in each component, so the target comes back
    // unchanged.
    EXPECT_EQ (compositeOver (*full, target), target);

    full->blendingMode.setValue (TextureMaskBlendingMode::replace);
    // Replacing at opacity 1 gives t + (0 - t) * 1, for example 0.25 - 0.25 = 0, so the
    // derivatives are wiped along with the value.
    EXPECT_EQ (compositeOver (*full, target), glm::vec3 (0.0f));
}

TEST_F (PalvoSDKGeometryMaskGpuTest, AMasksOwnValueIsClampedAndItsDerivativesAreNot)
{
    const struct { double value; glm::vec3 expected; } cases[] =
    {
        { 1.7, { 1.0f, 2.5f, -3.0f } },
        { -0.5, { 0.0f, 2.5f, -3.0f } },
        { 0.375, { 0.375f, 2.5f, -3.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // A new mask per case, so that the inversion set at the end of one case doesn't carry into
        // the next.
        auto& mask = makeValueMask (c.value, 2.5, -3.0);
        EXPECT_EQ (draw3 (mask), c.expected);
        // Mode 3 bypasses the clamp, so 1.7 comes back as 1.7. It has no exact float form, so the
        // expectation is rounded to float in the same way before the exact comparison.
        EXPECT_EQ (draw3 (mask, 3), glm::vec3 ((float) c.value, 2.5f, -3.0f)) << "computeMask is the raw value";

        // Inverted: 1 less the clamped value, the derivatives negated.
        mask.inverse.setValue (true);
        // For 1.7 the clamped value 1 becomes 0, and for -0.5 the clamped value 0 becomes 1, while
        // 2.5 and -3 turn into -2.5 and 3.
        EXPECT_EQ (draw3 (mask), glm::vec3 (1.0f - c.expected.x, -2.5f, 3.0f));
    }
}

TEST_F (PalvoSDKGeometryMaskGpuTest, EachBlendingModeFollowsItsRuleAndAnyOtherLeavesTheTarget)
{
    // The three blend functions share the rule; in float, with these values, exactly.
    const glm::vec3 target { 0.5f, -0.25f, 2.0f };
    // Target, source and the opacities below are sums of a few powers of two, so the results are
    // exact in float and can be compared with EXPECT_EQ.
    const glm::vec3 source { 0.75f, 0.5f, -1.0f };

    // The expected result, worked out on the host: t is the target, s the source, o the opacity.
    // Mode 2 fades its factor from 1 to s, so 0.5 by 0.75 at opacity 0.5 is 0.5 * (1 - 0.125) =
    // 0.4375. Mode 3 moves from t towards s, so -0.25 towards 0.5 at opacity 0.5 is 0.125.
    auto rule = [] (int mode, float t, float s, float o)
    {
        switch (mode)
        {
            case 0: return t + o * s;
            case 1: return t - o * s;
            case 2: return t * (1.0f + (s - 1.0f) * o);
            case 3: return t + (s - t) * o;
            default: return t;
        }
    };

    probe->target.setVector (target);
    probe->source.setVector (source);

    // 4, -1 and 17 lie outside the four modes and take the default branch.
    for (int mode : { 0, 1, 2, 3, 4, -1, 17 })
    {
        for (float opacity : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE ("mode " + juce::String (mode) + ", opacity " + juce::String (opacity));
            probe->blendingMode.setValue (mode);
            probe->opacity.setValue (opacity);
            // The last component mirrors the 0.5 and 0.25 written into mode 6 of the probe source;
            // the two have to change together.
            const glm::vec4 expected { rule (mode, target.x, source.x, opacity), rule (mode, target.y, source.y, opacity),
                                       rule (mode, target.z, source.z, opacity), rule (mode, 0.5f, 0.25f, opacity) };

            // draw needs a mask to bind, but modes 4 to 6 don't evaluate it, so the full mask is a
            // mere placeholder here.
            EXPECT_EQ (draw3 (*full, 4), glm::vec3 (expected)) << "maskBlend3";
            EXPECT_EQ (draw3 (*full, 5), glm::vec3 (expected)) << "maskBlend1";
            EXPECT_EQ (draw (*full, 6), expected) << "maskBlend4";

            // Checks the host rule itself: at opacity 0, or in an unknown mode, it has to give
            // back the target.
            if (opacity == 0.0f || mode < 0 || mode > 3)
                EXPECT_EQ (glm::vec3 (expected), target);
        }
    }

    // The same rule through a mask's own mode and opacity: replace at 1 and remove at 0.5 of 0.75.
    const struct { int mode; double opacity; glm::vec3 expected; } maskCases[] =
    {
        { TextureMaskBlendingMode::replace, 1.0, { 0.75f, 0.0f, 0.0f } },
        { TextureMaskBlendingMode::remove, 0.5, { 0.125f, -0.25f, 2.0f } },
        { TextureMaskBlendingMode::multiply, 0.0, target },
        { 4, 1.0, target },
    };

    for (const auto& c : maskCases)
    {
        SCOPED_TRACE ("mask mode " + juce::String (c.mode));
        // The mask's triple is (0.75, 0, 0). Remove at 0.5 gives 0.5 - 0.5 * 0.75 = 0.125 and
        // leaves the derivatives, since nothing is taken from them; replace at 1 sets them to 0.
        auto& mask = makeValueMask (0.75, 0.0, 0.0, c.mode, c.opacity);
        EXPECT_EQ (compositeOver (mask, target), c.expected);
    }
}

TEST_F (PalvoSDKGeometryMaskGpuTest, OpacityZeroLeavesTheTargetInEveryMode)
{
    // These values have no exact float form, yet equality holds: at opacity 0 the rules shrink to
    // t + 0, t - 0 or t * 1, none of which rounds.
    const glm::vec3 target { 0.3f, -0.7f, 1.5f };

    for (int mode = 0; mode < TextureMaskBlendingMode::numModes; ++mode)
    {
        SCOPED_TRACE (mode);
        auto& mask = makeValueMask (0.9, 4.0, -2.0, mode, 0.0);
        EXPECT_EQ (compositeOver (mask, target), target);
        mask.inverse.setValue (true);
        EXPECT_EQ (compositeOver (mask, target), target);
    }
}

TEST_F (PalvoSDKGeometryMaskGpuTest, ACompositeJoinsItsMasksInOrderFromZero)
{
    auto& composite = makeMask<CompositeGeometryMask> ("CompositeGeometryMask");
    EXPECT_EQ (draw3 (composite), glm::vec3 (0.0f)) << "no mask";
    EXPECT_EQ (draw3 (composite, 3), glm::vec3 (0.0f));

    // Raw values (computeMask), a mask of 0.5 after and before one that adds 0.75: multiply and
    // replace act on what comes before them only (derivatives are multiplied component-wise).
    auto& added = makeValueMask (0.75, 1.0, 2.0);
    // Multiply after the added mask gives 0.75 * 0.5 = 0.375 and derivatives times 0; before it,
    // the starting zero is multiplied and 0.75 is then added. Replace before it gives 0.5 + 0.75 =
    // 1.25, which exceeds 1 because mode 3 reads the unclamped value.
    const struct { int mode; glm::vec3 addedFirst, addedLast; } cases[] =
    {
        { TextureMaskBlendingMode::multiply, { 0.375f, 0.0f, 0.0f }, { 0.75f, 1.0f, 2.0f } },
        { TextureMaskBlendingMode::replace, { 0.5f, 0.0f, 0.0f }, { 1.25f, 1.0f, 2.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto& other = makeValueMask (0.5, 0.0, 0.0, c.mode);
        composite.masks.set ({ &added, &other });
        EXPECT_EQ (draw3 (composite, 3), c.addedFirst);
        composite.masks.set ({ &other, &added });
        EXPECT_EQ (draw3 (composite, 3), c.addedLast);
    }

    // Remove before replace is forgotten; after it, it lowers the replaced value.
    auto& removed = makeValueMask (0.5, 0.0, 0.0, TextureMaskBlendingMode::remove);
    auto& replaced = makeValueMask (0.25, 0.0, 0.0, TextureMaskBlendingMode::replace);
    composite.masks.set ({ &removed, &replaced });
    // 0 - 0.5 gives -0.5, which the replace at opacity 1 then overwrites with 0.25.
    EXPECT_EQ (draw3 (composite, 3), glm::vec3 (0.25f, 0.0f, 0.0f));
    composite.masks.set ({ &replaced, &removed });
    // The same masks the other way round: 0.25 - 0.5 = -0.25, negative because the raw value isn't
    // clamped.
    EXPECT_EQ (draw3 (composite, 3), glm::vec3 (-0.25f, 0.0f, 0.0f));
    EXPECT_EQ (draw3 (composite), glm::vec3 (0.0f)) << "the composite's own value is clamped in its turn";

    // The composite's epsilon reaches its masks.
    auto& reporting = makeValueMask (0.0);
    // Source 1 returns the epsilon as its third component, a derivative, so it gets through
    // without being clamped.
    reporting.source.setValue (1);
    composite.masks.set ({ &reporting });
    probe->epsilon.setValue (0.25);
    // A failed draw falls back to -1, which can't equal the expected epsilon, so the check fails
    // without reading an empty optional.
    EXPECT_EQ (draw3 (composite, 2).value_or (glm::vec3 (-1.0f)).z, 0.25f);
    // The probe's epsilon is still 0.25 here, but mode 0 doesn't read it.
    EXPECT_EQ (draw3 (composite).value_or (glm::vec3 (-1.0f)).z, 0.001f) << "compute takes EPSILON";
}

TEST_F (PalvoSDKGeometryMaskGpuTest, AMultiplyMaskIsTheProductOfItsMasksWithTheProductRule)
{
    auto& multiply = makeMask<MultiplyGeometryMask> ("MultiplyGeometryMask");
    auto& second = makeValueMask (0.3, 0.2, -0.4, TextureMaskBlendingMode::add, 0.7);

    // Over a full mask at its defaults: exactly the second mask's result.
    multiply.first.set (full.get(), false);
    multiply.second.set (&second, false);
    // The full mask is (1, 0, 0), so the product is 1 * v and its derivatives 1 * d + v * 0 = d.
    // Comparing with the mask's own draw avoids a literal for 0.3 and 0.7, which aren't exact in
    // float.
    const auto alone = draw3 (second);
    ASSERT_TRUE (alone.has_value());
    EXPECT_EQ (draw3 (multiply), *alone);

    auto& first = makeValueMask (0.5, 1.0, 2.0);
    second.setOwnValue (0.25, 4.0, 8.0);
    second.opacity.setValue (1.0);
    multiply.first.set (&first, false);
    // The product rule weighs each factor's derivative by the other's value: 0.5 * 4 + 0.25 * 1 =
    // 2.25 and 0.5 * 8 + 0.25 * 2 = 4.5.
    EXPECT_EQ (draw3 (multiply), glm::vec3 (0.125f, 0.5f * 4.0f + 0.25f * 1.0f, 0.5f * 8.0f + 0.25f * 2.0f));

    // Each factor is composited over zero on its own: an inverted first counts as 1 - 0.5.
    first.inverse.setValue (true);
    // 0.5 inverts to itself, so the value stays 0.125 and the inversion shows in the derivatives
    // alone, now 1.75 and 3.5.
    EXPECT_EQ (draw3 (multiply), glm::vec3 (0.125f, 0.5f * 4.0f - 0.25f * 1.0f, 0.5f * 8.0f - 0.25f * 2.0f));

    // The epsilon reaches both factors.
    first.source.setValue (1);
    // With epsilon 0.5 this source yields 0.5 * 100000 = 50000, which the clamp turns into a
    // factor of 1.
    second.source.setValue (3);
    // Left inverted, the first factor would be (1, 0, -0.5) in place of (0, 0, 0.5).
    first.inverse.setValue (false);
    probe->epsilon.setValue (0.5);
    // first: (0, 0, 0.5) (age 0, group 0); second: (1 clamped, 0, 0): z = 0 * 0 + 1 * 0.5.
    EXPECT_EQ (draw3 (multiply, 2), glm::vec3 (0.0f, 0.0f, 0.5f));
}

TEST_F (PalvoSDKGeometryMaskGpuTest, TheEffectiveMaskIsTheCompositeOfItsMasksAtTheOpacityTimesAnExtraMask)
{
    EffectiveGeometryMask effective;
    zek::OwnedVector<GeometryMask> list;
    // Carries no properties at all. The masks used here are registered without a geometry
    // requirement, so they ask nothing of it.
    test::MaskTestGeometry bare;

    // No mask: the full mask, scaled by the composite's opacity (clamped).
    EXPECT_EQ (draw3 (effective.compose (list, bare, 0.6)), glm::vec3 (0.6f, 0.0f, 0.0f));
    EXPECT_EQ (draw3 (effective.compose (list, bare, 1.5)), glm::vec3 (1.0f, 0.0f, 0.0f));

    // The list's masks over zero, each by its own mode, then the opacity.
    auto* quarter = test::makeTestObject<test::TestValueGeometryMask> ("TestValueGeometryMask").release();
    quarter->setOwnValue (0.25, 2.0, -1.0);
    list.append (quarter, false);
    // The opacity scales the derivatives too: 0.25, 2 and -1 at 0.5 give 0.125, 1 and -0.5.
    EXPECT_EQ (draw3 (effective.compose (list, bare, 0.5)), glm::vec3 (0.125f, 1.0f, -0.5f));

    // Times an extra mask: the product, with the product rule.
    auto& extra = makeValueMask (0.5, 1.0, 0.0);
    // Value 0.25 * 0.5 = 0.125, first derivative 0.25 * 1 + 0.5 * 2 = 1.25. The extra mask's
    // second derivative is 0, so only 0.5 * -1 remains there.
    EXPECT_EQ (draw3 (effective.compose (list, bare, 1.0, &extra)), glm::vec3 (0.125f, 0.25f * 1.0f + 0.5f * 2.0f, 0.5f * -1.0f));

    list.clear (false);
}

TEST_F (PalvoSDKGeometryMaskGpuTest, InversionModesAndOpacityOfAMaskOverATarget)
{
    // A mask of value 0.25 (derivatives 2 and -1), inverted: 0.75 with negated derivatives.
    auto& mask = makeValueMask (0.25, 2.0, -1.0);
    mask.inverse.setValue (true);
    EXPECT_EQ (draw3 (mask), glm::vec3 (0.75f, -2.0f, 1.0f));

    // Multiply on 1 at opacity 0.5 gives 1 + (0.75 - 1) * 0.5 = 0.875, and for the first
    // derivative 1 + (-2 - 1) * 0.5 = -0.5. Add gives 0.5 + 0.75 = 1.25: the clamp applies to the
    // mask's own value, not to what it is composited into.
    const struct { int mode; double opacity; glm::vec3 target; glm::vec3 expected; const char* what; } cases[] =
    {
        { TextureMaskBlendingMode::multiply, 0.5, glm::vec3 (1.0f), { 0.875f, -0.5f, 1.0f }, "multiply at 0.5 on 1" },
        { TextureMaskBlendingMode::replace, 0.0, { 0.3f, 0.6f, -0.2f }, { 0.3f, 0.6f, -0.2f }, "replace at 0 keeps the target" },
        { TextureMaskBlendingMode::add, 1.0, { 0.5f, 0.0f, 0.0f }, { 1.25f, -2.0f, 1.0f }, "add may exceed 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        mask.blendingMode.setValue (c.mode);
        mask.opacity.setValue (c.opacity);
        EXPECT_EQ (compositeOver (mask, c.target), c.expected);
    }
}

TEST_F (PalvoSDKGeometryMaskGpuTest, AMaskBasedFragmentModifierWeighsByItsMasksAtTheFragmentWithATinyStep)
{
    auto fragmentProbe = test::makeTestObject<GeometryMaskFragmentGpuProbe> ("GeometryMaskFragmentGpuProbe");
    auto modifier = test::makeTestObject<TestMaskFragmentModifier> ("TestMaskFragmentModifier");
    ASSERT_NE (fragmentProbe, nullptr);
    ASSERT_NE (modifier, nullptr);
    // The base class is registered but can't be instantiated, which is why this test brings a
    // modifier class of its own.
    EXPECT_EQ (zek::findClass ("GeometryMaskBasedFragmentModifier")->createObject(), nullptr);

    GraphicsRendererGlobals globals;
    fragmentProbe->modifier.set (modifier.get(), false);
    fragmentProbe->age.setValue (0.375);

    // Appends a mask to the modifier, whose list then owns it. The derivatives 5 and 6 are there
    // to show up if they ever leaked into the result, which should hold the value alone.
    auto addMask = [&] (const char* className, int source, double value, int mode, double opacity)
    {
        auto* mask = dynamic_cast<test::TestValueGeometryMask*> (zek::findClass (className)->createObject());
        mask->setOwnValue (value, 5.0, 6.0);
        // Has to follow setOwnValue, which resets source to 0.
        mask->source.setValue (source);
        mask->blendingMode.setValue (mode);
        mask->opacity.setValue (opacity);
        modifier->masks.append (mask, false);
    };

    // Hides the fixture's draw inside this test: it draws the fragment probe, not the mask probe,
    // and passes the renderer globals along.
    auto draw = [&] { return test::drawProbePixel (*gpu, *fullFrame, *fragmentProbe, &globals); };

    // 0 and not the starting -1, so the modifier did write the colour even with an empty list.
    EXPECT_EQ (draw(), glm::vec4 (0.0f)) << "no mask";

    // The value only, the masks in order: 0.5 added, 0.25 removed.
    addMask ("TestValueGeometryMask", 0, 0.5, TextureMaskBlendingMode::add, 1.0);
    addMask ("TestValueGeometryMask", 0, 0.5, TextureMaskBlendingMode::remove, 0.5);
    // 0 + 0.5 = 0.5, then 0.5 - 0.5 * 0.5 = 0.25, in all four channels.
    EXPECT_EQ (draw(), glm::vec4 (0.25f));

    // The fragment's age reaches the masks.
    modifier->masks.clear (false);
    addMask ("TestValueGeometryMask", 1, 0.0, TextureMaskBlendingMode::add, 1.0);
    // Source 1 returns the age as its value; 0.375 lies within 0 to 1 and is exact in float, so it
    // comes back unchanged.
    EXPECT_EQ (draw(), glm::vec4 (0.375f));

    // The step is 1e-6: 0.1 here, where EPSILON would have made 100, clamped to 1.
    modifier->masks.clear (false);
    addMask ("TestValueGeometryMask", 3, 0.0, TextureMaskBlendingMode::add, 1.0);
    const auto stepped = draw();
    ASSERT_TRUE (stepped.has_value());
    // Compared with a tolerance because 1e-6 has no exact float form, so its product with 100000
    // needn't be exactly 0.1f.
    EXPECT_NEAR (stepped->x, 0.1f, 1.0e-6f);

    // The probe goes first because it points to the modifier. Left to scope exit, the two would be
    // destroyed in the opposite order.
    fragmentProbe.reset();
    modifier.reset();
}

} // namespace
} // namespace palvo
