// The colour shaders' snippets drawn on Mesa's llvmpipe (EGL surfaceless): a probe builds the
// attributes of a fragment with a vertex colour and asks a colour shader for its colour, written
// into a float target and read back.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
const char* const colorShaderGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

const char* const colorShaderGpuVertexSource = R"(#include "ColorShaderGpuStages.pglsl"
struct ColorShaderGpuVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// The colour `shader` gives a fragment whose vertex colour is (r, g, b, a).
const char* const colorShaderGpuProbeSource = R"(#include "ColorShaderGpuStages.pglsl"
#include "FragmentColorShader.pglsl"
struct ColorShaderGpuProbe
{
  FragmentColorShader shader;
  float r; float g; float b; float a;
  FragmentOutput pglslMain(FragmentInput f)
  {
    FragmentAttributes attributes;
    attributes.color = vec4(r, g, b, a);
    attributes.windowPosition = vec4(0.0, 0.0, 0.0, 1.0);
    attributes.orientation = mat3(1.0);
    attributes.coordinates = mat3(vec3(EPSILON, 0.0, 0.0), vec3(0.0, EPSILON, 0.0), vec3(f.uv, 1.0));
    attributes.volumeUVW = vec3(0.0);
    attributes.volumeSignedDistance = 0.0;
    attributes.seed = 0.0;
    attributes.age = 0.0;
    return FragmentOutput(shader.compute(attributes));
  }
};
)";

class ColorShaderGpuStagesClass : public test::PglslTestClassOf<zek::Object, ColorShaderGpuStagesClass>
{ public: ColorShaderGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeColorShaderGpuStages", colorShaderGpuStages) {} };

class ColorShaderGpuVertex : public graphics::VertexShader {};

class ColorShaderGpuVertexClass : public test::PglslTestClassOf<ColorShaderGpuVertex, ColorShaderGpuVertexClass>
{ public: ColorShaderGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", colorShaderGpuVertexSource) {} };

class ColorShaderGpuProbe : public graphics::FragmentShader
{
public:
    ColorShaderGpuProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &shader, &r, &g, &b, &a })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer shader;
    zek::Real r, g, b, a;
};

class ColorShaderGpuProbeClass : public test::PglslTestClassOf<ColorShaderGpuProbe, ColorShaderGpuProbeClass>
{
public:
    ColorShaderGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (ColorShaderGpuProbe, shader, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (ColorShaderGpuProbe, r, "Real", false), ZEK_VARIABLE (ColorShaderGpuProbe, g, "Real", false),
                                ZEK_VARIABLE (ColorShaderGpuProbe, b, "Real", false), ZEK_VARIABLE (ColorShaderGpuProbe, a, "Real", false) } },
                            "shaderSourceCode", colorShaderGpuProbeSource) {}
};

//==============================================================================
/** The SDK with the probe's classes and a graphics context of its own on EGL surfaceless, whose
    programs get "Common.pglsl" first as the engine's do, and renderer globals to bind. */
class PalvoSDKColorShaderGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ColorShaderGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<ColorShaderGpuStagesClass> ("ColorShaderGpuStages"),
            zek::registerClass<ColorShaderGpuVertexClass> ("ColorShaderGpuVertex"),
            zek::registerClass<ColorShaderGpuProbeClass> ("ColorShaderGpuProbe"),
        }, "ColorShaderGpu"));
        vertex = test::makeTestObject<ColorShaderGpuVertex> ("ColorShaderGpuVertex");
        probe = test::makeTestObject<ColorShaderGpuProbe> ("ColorShaderGpuProbe");
        globals = std::make_unique<GraphicsRendererGlobals>();
        ASSERT_NE (vertex, nullptr);
        ASSERT_NE (probe, nullptr);
    }

    void TearDown() override
    {
        globals.reset();
        probe.reset();
        vertex.reset();
        stopShaderGpu();
    }

    /** The colour shader's answer for a fragment of vertex colour colour. */
    std::optional<glm::vec4> draw (FragmentColorShader& shader, glm::vec4 colour)
    {
        probe->shader.set (&shader, false);
        probe->r.setValue (colour.r);
        probe->g.setValue (colour.g);
        probe->b.setValue (colour.b);
        probe->a.setValue (colour.a);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::optional<glm::vec4> drawn;
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 2, 2, [&]
        {
            return gpu->context->useProgram (vertex.get(), nullptr, probe.get(), nullptr, globals.get());
        });

        if (read.has_value())
            drawn = glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
        EXPECT_TRUE (drawn.has_value()) << shader.getClassName() << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return drawn;
    }

    static void expectColour (const std::optional<glm::vec4>& drawn, glm::vec4 expected)
    {
        ASSERT_TRUE (drawn.has_value());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], 1.0e-6f) << "component " << i;
    }
    std::unique_ptr<ColorShaderGpuVertex> vertex;
    std::unique_ptr<ColorShaderGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

//==============================================================================
TEST_F (PalvoSDKColorShaderGpuTest, AUniformColorizerGivesItsColourAndTheColourAttributesShaderTheVertexColour)
{
    const glm::vec4 vertexColour (0.1f, 0.3f, 0.5f, 0.7f);

    UniformColorizer uniform;
    uniform.color.setRGBA (0.2, 0.4, 0.6, 0.8);
    expectColour (draw (uniform, vertexColour), { 0.2f, 0.4f, 0.6f, 0.8f });

    // Straight alpha, whatever the vertex colour: a transparent colour keeps its components.
    uniform.color.setRGBA (1.0, 0.5, 0.25, 0.0);
    expectColour (draw (uniform, vertexColour), { 1.0f, 0.5f, 0.25f, 0.0f });

    ColorAttributesFragmentColorShader vertexColours;
    expectColour (draw (vertexColours, vertexColour), vertexColour);
    expectColour (draw (vertexColours, { 0.9f, 0.0f, 0.4f, 1.0f }), { 0.9f, 0.0f, 0.4f, 1.0f });
}

TEST_F (PalvoSDKColorShaderGpuTest, ATextureColourShaderGivesItsTexturesColourWithItsOpacityOnAlpha)
{
    UniformTexture texture (0.2, 0.4, 0.6, 0.8);
    TextureFragmentColorShader shader;
    shader.texture.set (&texture, false);

    // The texture's colour whatever the vertex colour; the opacity scales alpha only.
    shader.opacity.setValue (1.0);
    expectColour (draw (shader, { 0.9f, 0.9f, 0.9f, 0.1f }), { 0.2f, 0.4f, 0.6f, 0.8f });
    shader.opacity.setValue (0.5);
    expectColour (draw (shader, { 0.9f, 0.9f, 0.9f, 0.1f }), { 0.2f, 0.4f, 0.6f, 0.4f });
}

} // namespace
} // namespace palvo
