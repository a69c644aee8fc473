// Geometry modifiers and the vertex modifiers they run, their snippets compiled and run in the
// vertex stage on Mesa's llvmpipe through the shared vertex-modifier probe: a masked modifier's
// smoothing step and product rule, a vertex geometry modifier scaled by its masks at its intensity,
// the perspective deformation of the image plane, and a texture-driven modifier fed by its masks and
// the texture of its generator. Test classes stand in for the concrete masks, shaders and textures.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Tests/VertexModifierGpuFixture.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestDisplacementModifier.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{
namespace
{

using test::VertexModifierGpuAttribute;
using test::TestValueGeometryMask;
using test::VertexModifierGpuVertex;

//==============================================================================
// What the modifier under a mask is given: the vertex's position becomes (intensity, derivatives).
const char* const modifierGpuRecorderSource = R"(#include "VertexModifier.pglsl"
struct ModifierGpuRecorder : VertexModifier
{
  void compute(inout VertexAttributes attributes, float intensity, vec2 intensityDerivatives)
  {
    attributes.position = vec3(intensity, intensityDerivatives);
  }
};
)";

class ModifierGpuRecorder : public VertexModifier {};

class ModifierGpuRecorderClass : public test::PglslTestClassOf<ModifierGpuRecorder, ModifierGpuRecorderClass>
{ public: ModifierGpuRecorderClass() : PglslTestClassOf ({ "VertexModifier", false }, "shaderSourceCode", modifierGpuRecorderSource) {} };

// A texture-driven modifier: the vertex moves by the texture's colour at the two masks' values.
const char* const modifierGpuDisplaceSource = R"(#include "VertexModifier.pglsl"
#include "GeometryMask.pglsl"
#include "Texture.pglsl"
struct ModifierGpuDisplace : VertexModifier
{
  GeometryMask horizontal;
  GeometryMask vertical;
  Texture texture;

  void compute(inout VertexAttributes attributes, float intensity, vec2 intensityDerivatives)
  {
    vec2 uv = vec2(horizontal.compute(attributes).x, vertical.compute(attributes).x);
    attributes.position += intensity * texture.computeWithUV(uv).xyz;
  }
};
)";

class ModifierGpuDisplace : public TextureBasedVertexModifier {};

class ModifierGpuDisplaceClass : public test::PglslTestClassOf<ModifierGpuDisplace, ModifierGpuDisplaceClass>
{ public: ModifierGpuDisplaceClass() : PglslTestClassOf ({ "TextureBasedVertexModifier", false }, "shaderSourceCode", modifierGpuDisplaceSource) {} };

// (u, 2 v, 0.5) at (u, v).
const char* const modifierGpuRampSource = R"(#include "Texture.pglsl"
struct ModifierGpuRamp : Texture
{
  vec4 compute(mat3 coordinates)
  {
    vec2 uv = coordinates[2].xy / coordinates[2].z;
    return vec4(uv.x, 2.0 * uv.y, 0.5, 1.0);
  }
};
)";

class ModifierGpuRamp : public Texture {};

class ModifierGpuRampClass : public test::PglslTestClassOf<ModifierGpuRamp, ModifierGpuRampClass>
{ public: ModifierGpuRampClass() : PglslTestClassOf ({ "Texture", false }, "shaderSourceCode", modifierGpuRampSource) {} };

/** A texture generator that hands on its ramp. */
class ModifierGpuRampGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                  { return { 1.0f, 1.0f }; }
    glm::vec2 getResolution() const override            { return { 16.0f, 16.0f }; }

    bool produceTexture (TextureGenerationResult& result) override
    {
        result.texture = givesNothing ? nullptr : &ramp;
        return true;
    }

    ModifierGpuRamp ramp;
    bool givesNothing = false;
};

class ModifierGpuRampGeneratorClass : public zek::CppClassOf<ModifierGpuRampGenerator, ModifierGpuRampGeneratorClass>
{ public: ModifierGpuRampGeneratorClass() : CppClassOf ({ "TextureGenerator", false }) {} };

//==============================================================================
class PalvoSDKGeometryModifierGpuTest : public test::VertexModifierGpuTest
{
protected:
    void SetUp() override
    {
        auto classes = test::testGeometryMaskRegistrations();
        for (auto& row : test::testDisplacementModifierRegistrations())
            classes.push_back (std::move (row));

        classes.insert (classes.end(), { zek::registerClass<ModifierGpuRecorderClass> ("ModifierGpuRecorder"),
                                         zek::registerClass<ModifierGpuDisplaceClass> ("ModifierGpuDisplace"),
                                         zek::registerClass<ModifierGpuRampClass> ("ModifierGpuRamp"),
                                         zek::registerClass<ModifierGpuRampGeneratorClass> ("ModifierGpuRampGenerator") });
        ASSERT_NO_FATAL_FAILURE (startVertexModifierGpu ("GeometryModifierGpuTests", std::move (classes)));
    }

    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        return test::makeTestObject<T> (className);
    }

    /** A new test mask of that value and derivatives (owned by the caller until appended somewhere);
        of the class that asks geometries for triangles and texture coordinates when asked. */
    static TestValueGeometryMask* newMask (float value, float dt = 0.0f, float db = 0.0f, bool textured = false)
    {
        auto* mask = make<TestValueGeometryMask> (textured ? "TestTexturedGeometryMask" : "TestValueGeometryMask").release();

        if (mask != nullptr)
            mask->setOwnValue (value, dt, db);

        return mask;
    }

    /** The position modifier leaves at vertex: for the recorder, what it is given (intensity,
        derivative along the tangent, along the bitangent). */
    glm::vec3 moved (zek::Object& modifier, const VertexModifierGpuVertex& vertex, std::optional<float> intensity = {})
    {
        const auto pixel = runOne (modifier, vertex, VertexModifierGpuAttribute::positionAndGroup, intensity);
        return { pixel[0], pixel[1], pixel[2] };
    }

    glm::vec3 recorded (zek::Object& modifier, std::optional<float> intensity = {}, glm::vec2 derivatives = {})
    {
        VertexModifierGpuVertex vertex;
        vertex.intensityDerivatives = derivatives;
        return moved (modifier, vertex, intensity);
    }

    static void expectNear3 (glm::vec3 drawn, glm::vec3 expected, float tolerance = 1.0e-5f)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (drawn[i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

    PlaneGeometry plane;
    DummyGraphicsRenderer renderer;
};

//==============================================================================
TEST_F (PalvoSDKGeometryModifierGpuTest, TheClassesAreMadeByNameWithTheirDeclaredValues)
{
    for (auto* name : { "GeometryModifier", "VertexGeometryModifier", "ShaderVertexGeometryModifier", "TextureLayerBasedVertexGeometryModifier" })
        EXPECT_EQ (create (name), nullptr) << name;

    auto modifier = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(ModifierGpuRecorder)");
    ASSERT_NE (modifier, nullptr);
    EXPECT_DOUBLE_EQ (modifier->intensity.getValue(), 1.0);
    EXPECT_EQ (modifier->masks.getNumElements(), 0);
    EXPECT_EQ (modifier->getClass()->getClassAttribute ("shader", nullptr), zek::findClass ("ModifierGpuRecorder"));
    EXPECT_EQ (modifier->getClass()->getStringAttribute ("mainValue", {}), "intensity");
    EXPECT_NE (dynamic_cast<ModifierGpuRecorder*> (modifier->getShader()), nullptr);

    auto masked = make<ApplyTextureMaskVertexModifier> ("ApplyTextureMaskVertexModifier");
    ASSERT_NE (masked, nullptr);
    EXPECT_DOUBLE_EQ (masked->normalsSmoothing.getValue(), 0.5);
    EXPECT_EQ (masked->modifier.get(), nullptr);
    EXPECT_EQ (masked->mask.get(), nullptr);

    auto homogeneous = make<Homogeneous2dVertexModifier> ("Homogeneous2dVertexModifier");
    ASSERT_NE (homogeneous, nullptr);
    EXPECT_EQ (homogeneous->windowMatrix.getMatrix(), glm::mat3 (1.0f));

    auto textureBased = make<TextureBasedVertexModifier> ("TextureBasedVertexModifier");
    ASSERT_NE (textureBased, nullptr);
    EXPECT_EQ (textureBased->horizontal.get(), nullptr);
    EXPECT_EQ (textureBased->vertical.get(), nullptr);
    EXPECT_EQ (textureBased->texture.get(), nullptr);
}

TEST_F (PalvoSDKGeometryModifierGpuTest, AMaskedModifierRunsAtTheMaskedIntensityWithTheProductRulesDerivatives)
{
    ModifierGpuRecorder recorder;
    auto* mask = newMask (0.0f);
    ASSERT_NE (mask, nullptr);
    const std::unique_ptr<TestValueGeometryMask> ownedMask (mask);
    ApplyTextureMaskVertexModifier masked;
    masked.modifier.set (&recorder, false);
    masked.mask.set (mask, false);

    // (mask value, its derivatives), the intensity and derivatives compute is given, and what the
    // wrapped modifier gets: intensity × value, intensity × value' + derivative × value.
    struct Case { float value, dt, db, intensity; glm::vec2 derivatives; glm::vec3 expected; };
    const Case cases[] =
    {
        { 0.0f, 0.3f, -0.2f, 0.6f, { 5.0f, 7.0f }, { 0.0f, 0.18f, -0.12f } },
        { 0.5f, 0.3f, -0.2f, 0.6f, { 5.0f, 7.0f }, { 0.3f, 2.68f, 3.38f } },
        { 1.7f, 0.3f, -0.2f, 1.0f, { 0.0f, 0.0f }, { 1.0f, 0.3f, -0.2f } },        // the value is clamped, not its derivatives
        { 1.0f, 0.0f, 0.0f, 0.0f, { 2.0f, 3.0f }, { 0.0f, 2.0f, 3.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "mask " << c.value << ", intensity " << c.intensity);
        mask->setOwnValue (c.value, c.dt, c.db);
        expectNear3 (recorded (masked, c.intensity, c.derivatives), c.expected);
    }

    // The smoothing step runs from 0.0001 to 0.1; `modify` gives intensity 1 and no derivatives. The
    // mask is then (age 1, group -1, the step) at the probe's vertex.
    mask->source.setValue (1);

    for (const auto& [smoothing, step] : { std::pair { 0.0, 1.0e-4f }, std::pair { 0.5, 0.0031622777f }, std::pair { 1.0, 0.1f } })
    {
        SCOPED_TRACE (::testing::Message() << "smoothing " << smoothing);
        masked.normalsSmoothing.setValue (smoothing);
        expectNear3 (recorded (masked), { 1.0f, -1.0f, step });
    }
}

TEST_F (PalvoSDKGeometryModifierGpuTest, AVertexGeometryModifierActsAtItsIntensityWhereItsActiveMasksSay)
{
    auto modifier = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(ModifierGpuRecorder)");
    ASSERT_NE (modifier, nullptr);
    modifier->intensity.setValue (0.4);

    // The plane drawn through the masked modifier, smoothing 0.5, which runs the hosted shader.
    auto* modified = dynamic_cast<VertexModifiedGeometry*> (modifier->apply (renderer, plane));
    ASSERT_NE (modified, nullptr);
    EXPECT_EQ (modified->geometry.get(), &plane);
    auto& masked = modifier->getMaskedModifier();
    EXPECT_EQ (modified->modifier.get(), &masked);
    EXPECT_EQ (masked.modifier.get(), modifier->getShader());
    EXPECT_DOUBLE_EQ (masked.normalsSmoothing.getValue(), 0.5);

    // Without masks it acts everywhere at its intensity.
    expectNear3 (recorded (masked), { 0.4f, 0.0f, 0.0f });

    // An active mask scales it, an inactive one is left out; the composite's opacity is the intensity.
    auto* half = newMask (0.5f, 0.2f, -0.1f);
    auto* ignored = newMask (1.0f, 3.0f, 3.0f);
    ASSERT_NE (half, nullptr);
    ASSERT_NE (ignored, nullptr);
    ignored->activation.setValue (zek::ActivationState::inactive);
    modifier->masks.append (ignored, true);
    modifier->masks.append (half, true);
    modifier->apply (renderer, plane);
    EXPECT_EQ (masked.mask.get(), &modifier->getEffectiveMask().getEffectiveMask());
    expectNear3 (recorded (masked), { 0.2f, 0.08f, -0.04f });

    // Two masks add up, clamped as one; intensity 0 stops the modifier whatever the masks.
    modifier->masks.append (newMask (0.75f), true);
    modifier->apply (renderer, plane);
    expectNear3 (recorded (masked), { 0.4f, 0.08f, -0.04f });

    modifier->intensity.setValue (0.0);
    modifier->apply (renderer, plane);
    expectNear3 (recorded (masked), { 0.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKGeometryModifierGpuTest, EveryApplyReturnsTheSameDecoratorRetargetedAtTheNewerInput)
{
    auto modifier = make<ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(ModifierGpuRecorder)");
    ASSERT_NE (modifier, nullptr);
    PlaneGeometry other;

    auto* first = dynamic_cast<VertexModifiedGeometry*> (modifier->apply (renderer, plane));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->geometry.get(), &plane);

    modifier->masks.append (newMask (0.5f), true);
    auto* second = modifier->apply (renderer, other);
    EXPECT_EQ (second, first);
    EXPECT_EQ (first->geometry.get(), &other);
    EXPECT_EQ (first->modifier.get(), &modifier->getMaskedModifier());
    EXPECT_EQ (modifier->getMaskedModifier().mask.get(), &modifier->getEffectiveMask().getCompositeMask());
    expectNear3 (recorded (modifier->getMaskedModifier()), { 0.5f, 0.0f, 0.0f });     // the newer masks
}

TEST_F (PalvoSDKGeometryModifierGpuTest, TheTestDisplacementMovesVerticesAlongZByItsIntensity)
{
    auto modifier = test::makeTestDisplacementModifier (1.0);
    ASSERT_NE (modifier, nullptr);
    const VertexModifierGpuVertex vertex { { 0.5f, -0.5f, -3.0f } };

    for (const auto metres : { 1.0, 0.25, 0.0 })
    {
        SCOPED_TRACE (metres);
        modifier->intensity.setValue (metres);
        ASSERT_NE (modifier->apply (renderer, plane), nullptr);
        expectNear3 (moved (modifier->getMaskedModifier(), vertex), { 0.5f, -0.5f, -3.0f + (float) metres });
    }
}

TEST_F (PalvoSDKGeometryModifierGpuTest, AHomogeneous2dModifierDeformsTheImagePlaneInFullAtAnyIntensity)
{
    Homogeneous2dVertexModifier homogeneous;
    const VertexModifierGpuVertex vertex { { 0.3f, -0.2f, -4.0f } };

    const auto projection = glm::perspective (0.8f, 1.5f, 0.5f, 50.0f);
    const auto modelView = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.1f, 0.2f, -1.0f))
                         * glm::rotate (glm::mat4 (1.0f), 0.3f, glm::vec3 (0.0f, 1.0f, 0.0f));
    globals.projection.setMatrix (projection);
    globals.modelView.setMatrix (modelView);

    // A shift and a perspective row of the image plane, applied where the vertex lands.
    auto window = glm::mat3 (1.0f);
    window[2] = glm::vec3 (0.25f, -0.5f, 1.0f);
    window[0][2] = 0.1f;

    const auto expected = [&] (bool insideCamera)
    {
        const auto m = insideCamera ? projection * modelView : glm::mat4 (1.0f);
        const auto clip = m * glm::vec4 (vertex.position, 1.0f);
        const auto q = glm::vec3 (clip) / clip.w;
        const auto p = window * glm::vec3 (q.x, q.y, 1.0f);
        const auto back = glm::inverse (m) * glm::vec4 (p.x / p.z, p.y / p.z, q.z, 1.0f);
        return glm::vec3 (back) / back.w;
    };

    for (const bool insideCamera : { false, true })
    {
        SCOPED_TRACE (insideCamera ? "inside a camera" : "outside a camera");
        globals.insideCamera.setValue (insideCamera);

        homogeneous.windowMatrix.setMatrix (glm::mat3 (1.0f));
        expectNear3 (moved (homogeneous, vertex), vertex.position, 1.0e-4f);

        homogeneous.windowMatrix.setMatrix (window);

        for (const std::optional<float> intensity : { std::optional<float>(), std::optional<float> (0.0f), std::optional<float> (0.5f) })
        {
            SCOPED_TRACE (::testing::Message() << "intensity " << intensity.value_or (1.0f));
            expectNear3 (moved (homogeneous, vertex, intensity), expected (insideCamera), 1.0e-4f);
        }
    }
}

TEST_F (PalvoSDKGeometryModifierGpuTest, ATextureDrivenModifierNeedsItsMapAndMasksAndReadsTheMapAtTheirValues)
{
    auto modifier = make<TextureLayerBasedVertexGeometryModifier> ("TextureLayerBasedVertexGeometryModifier(ModifierGpuDisplace)");
    ASSERT_NE (modifier, nullptr);

    // The classes its defaults name are registered by no library here: it starts without them.
    EXPECT_EQ (modifier->map.get(), nullptr);
    EXPECT_EQ (modifier->horizontal.get(), nullptr);
    EXPECT_EQ (modifier->vertical.get(), nullptr);

    const auto status = [&]
    {
        zek::SuccessStatus s;
        modifier->checkStatus (s);
        return s.getMessage();
    };

    EXPECT_EQ (status(), "Missing layer generator");
    EXPECT_EQ (modifier->apply (renderer, plane), nullptr) << "nothing to run: the geometry is refused";

    zek::OwnedVector<GeometryModifier> chain;
    chain.append (make<TextureLayerBasedVertexGeometryModifier> ("TextureLayerBasedVertexGeometryModifier(ModifierGpuDisplace)").release(), false);
    EXPECT_EQ (applyGeometryModifiers (chain, renderer, plane), nullptr) << "a chain through it gives nothing either";

    modifier->map.set (make<ModifierGpuRampGenerator> ("ModifierGpuRampGenerator").release(), true);
    EXPECT_EQ (status(), "Missing horizontal or vertical mask");
    modifier->horizontal.set (newMask (0.25f), true);
    EXPECT_EQ (status(), "Missing horizontal or vertical mask");
    EXPECT_EQ (modifier->apply (renderer, plane), nullptr);

    // Both masks are asked whether the geometry suits them: one that wants texture coordinates
    // stops the modifier on a geometry without them.
    modifier->vertical.set (newMask (0.75f, 0.0f, 0.0f, true), true);
    EXPECT_EQ (status(), "");
    test::MaskTestGeometry triangles ({ GeometryProperty::triangles });
    EXPECT_EQ (modifier->apply (renderer, triangles), nullptr);
    EXPECT_TRUE (modifier->vertical->getGeometryRequirement().getMessage().isNotEmpty());

    modifier->vertical.set (newMask (0.75f), true);

    auto* modified = dynamic_cast<VertexModifiedGeometry*> (modifier->apply (renderer, plane));
    ASSERT_NE (modified, nullptr);
    auto* shader = dynamic_cast<ModifierGpuDisplace*> (modifier->getShader());
    ASSERT_NE (shader, nullptr);
    EXPECT_EQ (shader->horizontal.get(), modifier->horizontal.get());
    EXPECT_EQ (shader->vertical.get(), modifier->vertical.get());
    auto* generator = dynamic_cast<ModifierGpuRampGenerator*> (modifier->map.get());
    EXPECT_EQ (shader->texture.get(), &generator->ramp);

    // The map at (0.25, 0.75) is (0.25, 1.5, 0.5): the vertex moves by it, at the modifier's intensity.
    const VertexModifierGpuVertex vertex { { 1.0f, 2.0f, 3.0f } };
    expectNear3 (moved (modifier->getMaskedModifier(), vertex), { 1.25f, 3.5f, 3.5f });

    modifier->intensity.setValue (0.5);
    modifier->apply (renderer, plane);
    expectNear3 (moved (modifier->getMaskedModifier(), vertex), { 1.125f, 2.75f, 3.25f });

    // A map that gives no texture this frame: nothing to displace with, the geometry is refused.
    generator->givesNothing = true;
    EXPECT_EQ (modifier->apply (renderer, plane), nullptr);
}

} // namespace
} // namespace palvo
