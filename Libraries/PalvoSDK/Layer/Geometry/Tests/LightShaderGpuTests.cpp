// Light shaders and the lit colour shader, compiled by the shader compiler and drawn on Mesa's
// llvmpipe (EGL surfaceless): what the directional light, a group of lights and the lit colour
// shader compute for a surface point, read back from a float target.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/GroupLightShader.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

#include <glm/glm.hpp>

#include <optional>

namespace palvo
{
namespace
{

// The surface point at (0, 0, -2) facing `normal`, handed to `light`; op chooses what is written.
const char* const lightGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "LightShader.pglsl"
struct LightGpuOutput { vec4 color; };
struct LightGpuProbe
{
  LightShader light;
  int op;
  vec3 normal;
  vec3 diffuse;
  float shininess;

  LightGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    SurfaceState s;
    s.inputColor = vec3(1.0);
    s.diffuse = diffuse;
    s.specular = vec3(1.0);
    s.shininess = shininess;
    s.opacity = 1.0;
    s.worldPosition = vec3(0.0, 0.0, -2.0);
    s.worldOrientation = mat3(vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), normal);
    s.coordinates = mat3(1.0);

    if (op == 0) return LightGpuOutput(vec4(light.computeSurfaceColor(s), 0.0));
    if (op == 1) return LightGpuOutput(vec4(float(light.getNumRaySamples()), 0.0, 0.0, 0.0));
    if (op == 2) return LightGpuOutput(vec4(light.computeRayColor(vec3(0.0, 0.0, -1.0), 4, 0.1, 10.0), 0.0));

    int ray = op - 10 - 10 * ((op - 10) / 10);
    vec3 toLight;
    vec3 color;
    vec3 diffuseMultiplier;
    vec3 specularMultiplier;
    bool exists = light.getRayProperties(ray, s.worldPosition, normal, toLight, color, diffuseMultiplier, specularMultiplier);
    float flag = exists ? 1.0 : 0.0;
    if (op < 20) return LightGpuOutput(vec4(toLight, flag));
    if (op < 30) return LightGpuOutput(vec4(color, flag));
    return LightGpuOutput(vec4(diffuseMultiplier.x, specularMultiplier.x, diffuseMultiplier.z, flag));
  }
};
)";

// The fragment at (0, 0, -0.5) facing `normal` (view and world coordinates alike), coloured by
// `colorShader`.
const char* const litGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "FragmentColorShader.pglsl"
struct LitGpuOutput { vec4 color; };
struct LitGpuProbe
{
  FragmentColorShader colorShader;
  vec3 normal;

  LitGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    FragmentAttributes f;
    f.color = vec4(1.0);
    f.windowPosition = vec4(0.0, 0.0, -0.5, 1.0);
    f.orientation = mat3(vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), normal);
    f.coordinates = mat3(1.0);
    f.volumeUVW = vec3(0.0);
    f.volumeSignedDistance = 0.0;
    f.seed = 0.0;
    f.age = 0.0;
    return LitGpuOutput(colorShader.compute(f));
  }
};
)";

// A light offering two rays that say which they are.
const char* const lightGpuTwoRaysSource = R"(#include "LightShader.pglsl"
struct LightGpuTwoRays : LightShader
{
  vec3 computeSurfaceColor(SurfaceState surface)
  {
    return vec3(0.25);
  }

  int getNumRaySamples()
  {
    return 2;
  }

  bool getRayProperties(int n, vec3 worldPosition, vec3 worldNormal, out vec3 surfaceToLight, out vec3 color,
                        out vec3 diffuseMultiplier, out vec3 specularMultiplier)
  {
    surfaceToLight = vec3(float(n), 1.0, 2.0);
    color = vec3(0.3 + float(n));
    diffuseMultiplier = vec3(2.0);
    specularMultiplier = vec3(4.0);
    return n < 2;
  }
};
)";

// A lit colour shader whose material is one colour at one opacity.
const char* const lightGpuLitSource = R"(#include "LightFragmentColorShader.pglsl"
struct LightGpuLit : LightFragmentColorShader
{
  vec3 materialColor;
  float materialOpacity;

  void computeSurfaceState(FragmentAttributes attributes, inout SurfaceState surface)
  {
    surface.diffuse = materialColor * materialOpacity;
    surface.opacity = materialOpacity;
  }
};
)";

class LightGpuProbe : public graphics::FragmentShader
{
public:
    LightGpuProbe()
        : normal (zek::RealClass::getInstance(), 0.0, 0.0, 1.0), diffuse (zek::RealClass::getInstance(), 0.4, 0.6, 0.8)
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &light, &op, &normal, &diffuse, &shininess })
            variable->setParent (this);
    }

    zek::WeakPointer<LightShader> light;
    zek::Integer op;
    graphics::Vector3d normal, diffuse;
    zek::Real shininess;
};

class LightGpuProbeClass : public test::PglslTestClassOf<LightGpuProbe, LightGpuProbeClass>
{
public:
    LightGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (LightGpuProbe, light, "WeakPointer(LightShader)", false),
                                ZEK_VARIABLE (LightGpuProbe, op, "Integer", false),
                                ZEK_VARIABLE (LightGpuProbe, normal, "Vector3d(Real)", false),
                                ZEK_VARIABLE (LightGpuProbe, diffuse, "Vector3d(Real)", false),
                                ZEK_VARIABLE (LightGpuProbe, shininess, "Real", false) } },
                            "shaderSourceCode", lightGpuProbeSource) {}
};

class LitGpuProbe : public graphics::FragmentShader
{
public:
    LitGpuProbe() : normal (zek::RealClass::getInstance(), 0.0, 0.0, 1.0)
    {
        colorShader.setParent (this);
        normal.setParent (this);
    }

    zek::WeakPointer<FragmentColorShader> colorShader;
    graphics::Vector3d normal;
};

class LitGpuProbeClass : public test::PglslTestClassOf<LitGpuProbe, LitGpuProbeClass>
{
public:
    LitGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (LitGpuProbe, colorShader, "WeakPointer(FragmentColorShader)", false),
                                ZEK_VARIABLE (LitGpuProbe, normal, "Vector3d(Real)", false) } },
                            "shaderSourceCode", litGpuProbeSource) {}
};

class LightGpuTwoRays : public LightShader {};

class LightGpuTwoRaysClass : public test::PglslTestClassOf<LightGpuTwoRays, LightGpuTwoRaysClass>
{
public:
    LightGpuTwoRaysClass() : PglslTestClassOf ({ "LightShader", false }, "shaderSourceCode", lightGpuTwoRaysSource) {}
};

class LightGpuLit : public LightFragmentColorShader
{
public:
    LightGpuLit() : materialColor (zek::RealClass::getInstance(), 0.2, 0.4, 0.6), materialOpacity (0.5)
    {
        materialColor.setParent (this);
        materialOpacity.setParent (this);
    }

    graphics::Vector3d materialColor;
    zek::Real materialOpacity;
};

class LightGpuLitClass : public test::PglslTestClassOf<LightGpuLit, LightGpuLitClass>
{
public:
    LightGpuLitClass()
        : PglslTestClassOf ({ "LightFragmentColorShader", false, {},
                              { ZEK_VARIABLE (LightGpuLit, materialColor, "Vector3d(Real)", false),
                                ZEK_VARIABLE (LightGpuLit, materialOpacity, "Real", false) } },
                            "shaderSourceCode", lightGpuLitSource) {}
};

//==============================================================================
class PalvoSDKLightShaderGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("LightShaderGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<LightGpuProbeClass> ("LightGpuProbe"),
            zek::registerClass<LitGpuProbeClass> ("LitGpuProbe"),
            zek::registerClass<LightGpuTwoRaysClass> ("LightGpuTwoRays"),
            zek::registerClass<LightGpuLitClass> ("LightGpuLit"),
        }, "LightShaderGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<LightGpuProbe> ("LightGpuProbe");
        litProbe = test::makeTestObject<LitGpuProbe> ("LitGpuProbe");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (litProbe, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    void TearDown() override
    {
        globals.reset();
        probe.reset();
        litProbe.reset();
        fullFrame.reset();
        lights.clear();
        lit.reset();
        stopShaderGpu();
    }

    /** A new light shader of className, kept by the fixture. */
    template <class T>
    T& addLight (const char* className)
    {
        lights.push_back (test::makeTestObject<LightShader> (className));
        auto* made = dynamic_cast<T*> (lights.back().get());
        EXPECT_NE (made, nullptr) << className;
        return *made;
    }

    static DefaultLightShader& aim (DefaultLightShader& light, glm::vec3 direction)
    {
        light.direction.setVector (direction);
        return light;
    }

    /** What the probe writes for op with light (op 3: what the lit probe writes with the lit shader);
        nothing, with the compiler's errors as a failure,
        when it could not be drawn. */
    std::optional<glm::vec4> draw (LightShader* light, int op, bool backFacing = false)
    {
        probe->light.set (light, true);
        litProbe->colorShader.set (lit.get(), true);
        probe->op.setValue (op);
        graphics::FragmentShader* drawnProbe = op == 3 ? static_cast<graphics::FragmentShader*> (litProbe.get()) : probe.get();
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();

        // The full-frame stage flips y into the window: its triangle winds clockwise on screen.
        gl.FrontFace (backFacing ? GL_CCW : GL_CW);

        std::optional<glm::vec4> drawn;
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
        {
            return gpu->context->useProgram (fullFrame.get(), nullptr, drawnProbe, nullptr, globals.get());
        });
        gl.FrontFace (GL_CCW);

        if (read.has_value())
            drawn = glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);

        EXPECT_TRUE (drawn.has_value()) << "op " << op << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return drawn;
    }

    void expectDrawn (LightShader* light, int op, glm::vec4 expected, bool backFacing = false)
    {
        SCOPED_TRACE ("op " + std::to_string (op));
        const auto drawn = draw (light, op, backFacing);
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], 1.0e-4f) << "component " << i;
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<LightGpuProbe> probe;
    std::unique_ptr<LitGpuProbe> litProbe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    std::vector<std::unique_ptr<LightShader>> lights;
    std::unique_ptr<LightGpuLit> lit;
};

//==============================================================================
TEST_F (PalvoSDKLightShaderGpuTest, TheDirectionalLightOffersOneRayAndNeverPassesTheDiffuseColour)
{
    // Travelling straight at the surface: the sum 0.05 + 1 is capped, the diffuse colour stays.
    auto& straight = aim (addLight<DefaultLightShader> ("DefaultLightShader"), { 0.0f, 0.0f, -1.0f });
    probe->shininess.setValue (8.0);
    expectDrawn (&straight, 0, { 0.4f, 0.6f, 0.8f, 0.0f });

    // At 60 degrees from the normal: 0.05 + 0.5 without specular (shininess 0); with shininess 1 the
    // half vector at 30 degrees adds cos 30 degrees, capped at 1.
    const auto direction = -glm::vec3 (0.0f, std::sqrt (0.75f), 0.5f);
    auto& slanted = aim (addLight<DefaultLightShader> ("DefaultLightShader"), direction);
    probe->shininess.setValue (0.0);
    expectDrawn (&slanted, 0, { 0.55f * 0.4f, 0.55f * 0.6f, 0.55f * 0.8f, 0.0f });
    probe->shininess.setValue (1.0);
    expectDrawn (&slanted, 0, { 0.4f, 0.6f, 0.8f, 0.0f });

    // Ray 0 goes against the direction with the clamped cosine as its grey; there is no ray 1.
    expectDrawn (&slanted, 1, { 1.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (&slanted, 10, { -direction.x, -direction.y, -direction.z, 1.0f });
    expectDrawn (&slanted, 20, { 0.5f, 0.5f, 0.5f, 1.0f });
    expectDrawn (&slanted, 30, { 1.0f, 1.0f, 1.0f, 1.0f });
    expectDrawn (&slanted, 11, { -direction.x, -direction.y, -direction.z, 0.0f });
    expectDrawn (&slanted, 2, { 0.0f, 0.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKLightShaderGpuTest, AGroupSumsItsLightsAndConcatenatesTheirRays)
{
    auto& empty = addLight<GroupLightShader> ("GroupLightShader");
    expectDrawn (&empty, 0, { 0.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (&empty, 1, { 0.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (&empty, 2, { 0.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (&empty, 20, { 0.0f, 0.0f, 0.0f, 0.0f });

    // A light of one ray, then one of two: ray 2 is the second's ray 1, its multipliers (not its
    // colour) scaled by the group's intensity.
    auto& group = addLight<GroupLightShader> ("GroupLightShader");
    auto& straight = aim (addLight<DefaultLightShader> ("DefaultLightShader"), { 0.0f, 0.0f, -1.0f });
    auto& twoRays = addLight<LightShader> ("LightGpuTwoRays");
    group.lights.add (&straight);
    group.lights.add (&twoRays);
    group.intensity.setValue (0.5);

    expectDrawn (&group, 1, { 3.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (&group, 12, { 1.0f, 1.0f, 2.0f, 1.0f });
    expectDrawn (&group, 22, { 1.3f, 1.3f, 1.3f, 1.0f });
    expectDrawn (&group, 32, { 1.0f, 2.0f, 1.0f, 1.0f });
    expectDrawn (&group, 30, { 0.5f, 0.5f, 0.5f, 1.0f });
    expectDrawn (&group, 13, { 0.0f, 0.0f, 0.0f, 0.0f });

    // The surface colour: intensity times the sum, the directional light's capped at the diffuse colour.
    expectDrawn (&group, 0, { 0.5f * (0.4f + 0.25f), 0.5f * (0.6f + 0.25f), 0.5f * (0.8f + 0.25f), 0.0f });
}

TEST_F (PalvoSDKLightShaderGpuTest, TheLitColourShaderMixesTheLightsTowardTheUnlitColour)
{
    lit = test::makeTestObject<LightGpuLit> ("LightGpuLit");
    ASSERT_NE (lit, nullptr);
    auto& straight = aim (addLight<DefaultLightShader> ("DefaultLightShader"), { 0.0f, 0.0f, -1.0f });
    lit->lights.add (&straight);

    // The material 0.2, 0.4, 0.6 at opacity 0.5: unlit, its straight colour; lit alone, the light
    // on the premultiplied diffuse; half way, the mean; both with the surface's alpha.
    struct Case { double autoIlluminate; glm::vec4 expected; };
    const Case cases[] =
    {
        { 1.0, { 0.2f, 0.4f, 0.6f, 0.5f } },
        { 0.0, { 0.1f, 0.2f, 0.3f, 0.5f } },
        { 0.5, { 0.15f, 0.3f, 0.45f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        lit->autoIlluminate.setValue (c.autoIlluminate);
        expectDrawn (nullptr, 3, c.expected);
    }

    // A back face is lit with the reversed normal: only the ambient term is left.
    lit->autoIlluminate.setValue (0.0);
    expectDrawn (nullptr, 3, { 0.005f, 0.01f, 0.015f, 0.5f }, true);

    // A surface of opacity 0 is transparent.
    lit->materialOpacity.setValue (0.0);
    expectDrawn (nullptr, 3, { 0.0f, 0.0f, 0.0f, 0.0f });
}

} // namespace
} // namespace palvo
