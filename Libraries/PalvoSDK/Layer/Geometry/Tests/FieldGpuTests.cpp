// Particle records and fields as fragment programs on llvmpipe: a probe reads a particle from a
// float buffer and lets a test field process it, then writes the forces (the effective intensity in
// x, the step in y), or members of the particle it read.

#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/VectorBuffer.h"

#include <optional>

namespace palvo
{
namespace
{

// mode 0: the forces after the field processed particle `index` from (0, 0, 0.5), w 1 when it said
// so; 1: (position, seed); 2: (velocity, age); 3: (lifetime, group, red, green); 4: the colour.
const char* const fieldGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "Field.pglsl"
struct FieldGpuOutput { vec4 color; };
struct FieldGpuProbe
{
  Field field;
  samplerBuffer data;
  int index;
  int mode;
  float deltaTime;

  FieldGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    ParticleAttributes p = fetchParticleAttributes(data, index);

    if (mode == 1)
      return FieldGpuOutput(vec4(p.position, p.seed));
    if (mode == 2)
      return FieldGpuOutput(vec4(p.velocity, p.life.x));
    if (mode == 3)
      return FieldGpuOutput(vec4(p.life.yz, p.color.rg));
    if (mode == 4)
      return FieldGpuOutput(p.color);

    vec3 forces = vec3(0.0, 0.0, 0.5);
    bool processed = field.processParticle(p, forces, deltaTime);
    return FieldGpuOutput(vec4(forces, processed ? 1.0 : 0.0));
  }
};
)";

// Adds (effective intensity, step, 0) to the forces.
const char* const testFieldSource = R"(#include "Field.pglsl"
struct TestField : Field
{
  void processParticleWithIntensity(inout ParticleAttributes attributes, inout vec3 forces, float intensity, float deltaTime)
  {
    forces += vec3(intensity, deltaTime, 0.0);
  }
};
)";

// Writes (position x, position y, texture coordinate x, found) of the point `sampler` picks for `seed`.
const char* const samplerGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "PositionSampler.pglsl"
struct FieldGpuOutput { vec4 color; };
struct SamplerGpuProbe
{
  PositionSampler sampler;
  float seed;

  FieldGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    BaseGeometryAttributes res;
    bool found = sampler.sampleVertex(seed, res);
    return FieldGpuOutput(vec4(res.position.xy, res.texCoord.x, found ? 1.0 : 0.0));
  }
};
)";

// A point on the diagonal for seeds below 0.5, none above.
const char* const testPositionSamplerSource = R"(#include "PositionSampler.pglsl"
struct TestPositionSampler : PositionSampler
{
  bool sampleVertex(float seed, out BaseGeometryAttributes res)
  {
    res.position = vec3(seed, 1.0 - seed, 0.0);
    res.texCoord = vec2(seed * 2.0, 0.0);
    res.color = vec4(1.0);
    res.normal = vec3(0.0, 0.0, 1.0);
    res.tangent = vec3(1.0, 0.0, 0.0);
    res.bitangent = vec3(0.0, 1.0, 0.0);
    return seed < 0.5;
  }
};
)";

// C++ half of the probe snippet: each variable here has the name of the struct member it feeds, so
// renaming one means renaming it in the snippet and in the class declaration as well.
class FieldGpuProbe : public graphics::FragmentShader
{
public:
    FieldGpuProbe()
    {
        // The members have different types, so the list is spelled out as base class pointers for
        // one loop to parent them all to the shader.
        for (auto* variable : std::initializer_list<zek::Object*> { &field, &data, &index, &mode, &deltaTime })
            variable->setParent (this);
    }

    // Held weakly: the fixture owns the field, and the probe only refers to it.
    zek::WeakPointer<Field> field;
    // Particles lie end to end as plain floats, 14 to a record; the snippet sees them as a
    // samplerBuffer and finds a record by its index.
    zek::Float32Buffer data;
    zek::Integer index, mode;
    zek::Real deltaTime;
};

// Ties the C++ members to the snippet. The declared names are the ones the snippet's struct uses,
// and the field is declared by its base type, so a class derived from Field can be put in its
// place.
class FieldGpuProbeClass : public test::PglslTestClassOf<FieldGpuProbe, FieldGpuProbeClass>
{
public:
    FieldGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (FieldGpuProbe, field, "WeakPointer(Field)", false),
                                ZEK_VARIABLE (FieldGpuProbe, data, "Float32Buffer", false),
                                ZEK_VARIABLE (FieldGpuProbe, index, "Integer", false),
                                ZEK_VARIABLE (FieldGpuProbe, mode, "Integer", false),
                                ZEK_VARIABLE (FieldGpuProbe, deltaTime, "Real", false) } },
                            "shaderSourceCode", fieldGpuProbeSource) {}
};

// Second probe, for samplers alone: it needs no particle buffer, only the sampler to ask and the
// seed to ask it with.
class SamplerGpuProbe : public graphics::FragmentShader
{
public:
    SamplerGpuProbe()
    {
        sampler.setParent (this);
        seed.setParent (this);
    }

    // Weak as in the field probe; the test that sets it keeps the sampler alive in a local of its
    // own.
    zek::WeakPointer<PositionSampler> sampler;
    zek::Real seed;
};

// Declares the sampler by its base type, so the call to sampleVertex in the snippet ends up in
// whichever derived snippet the object brings along.
class SamplerGpuProbeClass : public test::PglslTestClassOf<SamplerGpuProbe, SamplerGpuProbeClass>
{
public:
    SamplerGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (SamplerGpuProbe, sampler, "WeakPointer(PositionSampler)", false),
                                ZEK_VARIABLE (SamplerGpuProbe, seed, "Real", false) } },
                            "shaderSourceCode", samplerGpuProbeSource) {}
};

// Empty on the C++ side: what sets it apart from its base is the snippet attached by its class
// below.
class TestPositionSampler : public PositionSampler {};

class TestPositionSamplerClass : public test::PglslTestClassOf<TestPositionSampler, TestPositionSamplerClass>
{
public:
    // The base is given by its registered name, and the snippet overrides sampleVertex of the
    // base's struct.
    TestPositionSamplerClass() : PglslTestClassOf ({ "PositionSampler", false }, "shaderSourceCode", testPositionSamplerSource) {}
};

// Adds nothing in C++ either; its snippet turns the intensity and step it receives into forces
// that can be read back from a pixel.
class TestField : public Field {};

class TestFieldClass : public test::PglslTestClassOf<TestField, TestFieldClass>
{ public: TestFieldClass() : PglslTestClassOf ({ "Field", false }, "shaderSourceCode", testFieldSource) {} };

//==============================================================================
class PalvoSDKFieldGpuTest : public test::ShaderGpuTest
{
protected:
    // Classes are registered first, since the objects after them are made by class name. The probe
    // is then wired to the field once, so a test only has to set particles, intensity and masks.
    void SetUp() override
    {
        // Starts from the geometry mask tests' registrations, because the tests here also use
        // masks such as TestValueGeometryMask.
        auto rows = test::testGeometryMaskRegistrations();
        rows.push_back (zek::registerClass<FieldGpuProbeClass> ("FieldGpuProbe"));
        rows.push_back (zek::registerClass<TestFieldClass> ("TestField"));
        rows.push_back (zek::registerClass<SamplerGpuProbeClass> ("SamplerGpuProbe"));
        rows.push_back (zek::registerClass<TestPositionSamplerClass> ("TestPositionSampler"));
        // A fatal failure inside a helper only leaves that helper; the macro makes SetUp return
        // too, so no object is made without a running GPU.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("FieldGpuTests", std::move (rows), "FieldGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<FieldGpuProbe> ("FieldGpuProbe");
        field = test::makeTestObject<TestField> ("TestField");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (field, nullptr);
        probe->field.set (field.get(), false);
        // A power of two (1/16), exact in float, so the step can be compared for equality after
        // its trip through the shader.
        probe->deltaTime.setValue (0.0625);
    }

    // Releases the probe before the field it points to, and all the shader objects before the GPU
    // they were drawn with is stopped.
    void TearDown() override
    {
        probe.reset();
        field.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** Stores particles, 14 floats each, in the probe's buffer. */
    void setParticles (const std::vector<float>& floats)
    {
        probe->data.setNumElements (floats.size(), false);

        for (size_t i = 0; i < floats.size(); ++i)
            probe->data[(juce::uint64) i] = floats[i];

        // Called once after the loop, when the buffer holds the complete set of floats, not after
        // each element.
        probe->data.changed();
    }

    /** One particle of the given position, velocity, seed and life (age, lifetime, group). */
    void setParticle (glm::vec3 position, glm::vec3 velocity, float seed, glm::vec3 life)
    {
        // The record's order: position 3, velocity 3, seed 1, life 3 and colour 4 make 14 floats.
        // The colour is fixed at opaque white.
        setParticles ({ position.x, position.y, position.z, velocity.x, velocity.y, velocity.z, seed, life.x, life.y, life.z,
                        1.0f, 1.0f, 1.0f, 1.0f });
        // The buffer now holds a single record, so an index left from an earlier, longer buffer
        // would point past it.
        probe->index.setValue (0);
    }

    // The mode stays set on the probe, but each call writes it anew, so draws do not depend on the
    // ones before. The result is empty when no pixel could be drawn.
    std::optional<glm::vec4> draw (int mode = 0)
    {
        probe->mode.setValue (mode);
        return drawProbe (*probe);
    }

    // Takes any fragment shader, so the sampler probe is drawn over the same full frame as the
    // field probe.
    std::optional<glm::vec4> drawProbe (graphics::FragmentShader& shader)
    {
        return test::drawProbePixel (*gpu, *fullFrame, shader);
    }

    /** The effective intensity the field passed on, with a failure when the rest is not as told. */
    float effectiveIntensity()
    {
        const auto drawn = draw();

        // No test expects a negative intensity, so -1 makes the caller's comparison fail as well
        // instead of reading an empty result.
        if (! drawn.has_value())
            return -1.0f;

        // The forces start with y 0 and the test field adds the step to it, so y is the step
        // itself.
        EXPECT_EQ (drawn->y, 0.0625f) << "the step reaches the field";
        // The test field adds 0 to z, so the starting 0.5 must survive; forces that were
        // overwritten rather than added to would show 0 here.
        EXPECT_EQ (drawn->z, 0.5f) << "the field adds to the forces";
        EXPECT_EQ (drawn->w, 1.0f) << "processParticle answers true";
        return drawn->x;
    }

    // Masks pile up: each call appends one more to those the field already has. The class name
    // must be registered and belong to MaskType or a class derived from it. The field owns the
    // mask, so the returned reference is good for as long as the field lives.
    template <class MaskType>
    MaskType& addMask (const char* className)
    {
        auto* mask = dynamic_cast<MaskType*> (zek::findClass (className)->createObject());
        field->masks.append (mask, false);
        return *mask;
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<FieldGpuProbe> probe;
    std::unique_ptr<TestField> field;
};

//==============================================================================
TEST_F (PalvoSDKFieldGpuTest, ParticleNStartsAtFloat14NAndItsAlphaIsItsLastFloat)
{
    // The records below are laid out by hand with 14 floats each, so a change of the record's size
    // shows here first.
    EXPECT_EQ (ParticleAttributes::numFloats, 14);

    // Float k holds k: particle 2's members are the floats from 28 on, in the record's order.
    std::vector<float> floats;

    // 42 floats, 0 to 41, for three particles. As each value equals its place, a wrong pixel tells
    // directly which float was read.
    for (int k = 0; k < 3 * 14; ++k)
        floats.push_back ((float) k);

    setParticles (floats);
    probe->index.setValue (2);
    // Particle 2 starts at 2 * 14 = 28: position 28 to 30, and the seed six floats in, at 34. An
    // empty result compares unequal to any vector, so a failed draw fails here too.
    EXPECT_EQ (draw (1), glm::vec4 (28.0f, 29.0f, 30.0f, 34.0f));
    EXPECT_EQ (draw (2), glm::vec4 (31.0f, 32.0f, 33.0f, 35.0f));
    // Lifetime 36 and group 37 follow the age at 35; red and green, 38 and 39, turn up again in
    // the next draw as the start of the colour.
    EXPECT_EQ (draw (3), glm::vec4 (36.0f, 37.0f, 38.0f, 39.0f));
    EXPECT_EQ (draw (4), glm::vec4 (38.0f, 39.0f, 40.0f, 41.0f));

    probe->index.setValue (0);
    // The first record ends at float 13. The fallback of -1 turns a failed draw into a failed
    // comparison, where reading the empty result would throw.
    EXPECT_EQ (draw (4).value_or (glm::vec4 (-1.0f)).w, 13.0f);
}

TEST_F (PalvoSDKFieldGpuTest, AFieldActsWithItsIntensityWeighedByTheSumOfItsMasks)
{
    setParticle ({ 1.0f, 2.0f, 3.0f }, { 0.0f, 3.0f, 4.0f }, 0.375f, { 2.0f, 4.0f, 0.25f });
    field->intensity.setValue (0.625);
    EXPECT_EQ (effectiveIntensity(), 0.625f) << "no masks: everywhere";

    addMask<FullGeometryMask> ("FullGeometryMask");
    EXPECT_EQ (effectiveIntensity(), 0.625f) << "a full mask at its defaults";

    // The sum is not clamped: two full masks double the intensity.
    auto& half = addMask<FullGeometryMask> ("FullGeometryMask");
    // Each full mask adds 1, so the weight is 2 and 0.625 * 2 = 1.25.
    EXPECT_EQ (effectiveIntensity(), 1.25f);

    // Each mask on its own over zero: a mask that replaces still adds its own value.
    half.blendingMode.setValue (TextureMaskBlendingMode::replace);
    half.opacity.setValue (0.5);
    // The first mask gives 1 and the second 0.5, so the weight is 1.5 and the result 0.9375. If
    // the replacing mask discarded the sum before it, only 0.3125 would be left.
    EXPECT_EQ (effectiveIntensity(), 0.625f * 1.5f);

    field->intensity.setValue (0.0);
    EXPECT_EQ (effectiveIntensity(), 0.0f) << "intensity 0, whatever the masks";
}

TEST_F (PalvoSDKFieldGpuTest, TheMasksSeeTheParticleAsAVertex)
{
    // Half its lifetime gone, group 0.25, moving along (0, 3, 4), seed 0.375.
    setParticle ({ 1.0f, 2.0f, 3.0f }, { 0.0f, 3.0f, 4.0f }, 0.375f, { 2.0f, 4.0f, 0.25f });
    auto& mask = addMask<test::TestValueGeometryMask> ("TestValueGeometryMask");

    // Age 2 of lifetime 4 gives 0.5. The velocity (0, 3, 4) has length 5, so its y becomes 0.6,
    // which is expected as 0.5 + 0.5 * 0.6 = 0.8.
    const struct { int source; float expected; const char* what; } cases[] =
    {
        { 1, 0.5f, "the age as a fraction of the lifetime" },
        { 4, 0.25f, "the group" },
        { 2, 0.375f, "the seed" },
        { 5, 0.8f, "the normalised velocity (its y 0.6)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        mask.source.setValue (c.source);
        // The intensity is left at its default of 1, so the effective intensity is the mask's own
        // value.
        EXPECT_EQ (effectiveIntensity(), c.expected);
    }

    // At rest and without a lifetime: no direction and no age, rather than what a division by 0
    // makes of them.
    setParticle ({ 1.0f, 2.0f, 3.0f }, glm::vec3 (0.0f), 0.375f, { 2.0f, 0.0f, 0.25f });

    // Age 2 over lifetime 0 must give 0, not infinity, and a zero velocity must stay zero, which
    // the mask shows as the middle value 0.5, not as NaN.
    const struct { int source; float expected; } still[] = { { 1, 0.0f }, { 5, 0.5f } };

    for (const auto& c : still)
    {
        SCOPED_TRACE (c.source);
        mask.source.setValue (c.source);
        EXPECT_EQ (effectiveIntensity(), c.expected);
    }
}

TEST_F (PalvoSDKFieldGpuTest, APositionSamplerFillsThePointItsSeedPicksAndSaysWhetherItFoundOne)
{
    auto samplerProbe = test::makeTestObject<SamplerGpuProbe> ("SamplerGpuProbe");
    auto sampler = test::makeTestObject<TestPositionSampler> ("TestPositionSampler");
    ASSERT_NE (samplerProbe, nullptr);
    ASSERT_NE (sampler, nullptr);
    samplerProbe->sampler.set (sampler.get(), false);

    samplerProbe->seed.setValue (0.25);
    // Seed 0.25 gives the position (0.25, 1 - 0.25), the texture coordinate 2 * 0.25 and, being
    // below 0.5, found as 1.
    EXPECT_EQ (drawProbe (*samplerProbe), glm::vec4 (0.25f, 0.75f, 0.5f, 1.0f));
    samplerProbe->seed.setValue (0.75);
    // Only the found flag is compared: when the sampler answers false, the point it filled in does
    // not count.
    EXPECT_EQ (drawProbe (*samplerProbe).value_or (glm::vec4 (-1.0f)).w, 0.0f);

    // Locals go in reverse order, which would destroy the sampler first; the reset lets the probe
    // go before the sampler it points to.
    samplerProbe.reset();
}

} // namespace
} // namespace palvo
