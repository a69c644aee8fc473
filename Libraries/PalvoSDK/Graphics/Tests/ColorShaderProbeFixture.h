#pragma once

// For GPU tests of fragment colour shaders (EGL surfaceless on Mesa's llvmpipe): a probe builds the
// attributes of each fragment of a float target, with a vertex colour and the fragment's position
// across the target as its coordinates, asks a colour shader for its colour and writes it out; the
// pixels are read back. Also a colour shader of one uniform colour, for tests that draw through a
// renderer.

#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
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

#include <memory>
#include <optional>
#include <vector>

namespace palvo::test
{

//==============================================================================
inline const char* const colorShaderProbeStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

inline const char* const colorShaderProbeVertexSource = R"(#include "ColorShaderProbeStages.pglsl"
struct ColorShaderProbeVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// The colour `shader` gives a fragment whose vertex colour is (r, g, b, a), at the target's position
// scaled by `zoom` around the centre (a zoom above 1 shows the shader's pattern smaller).
inline const char* const colorShaderProbeSource = R"(#include "ColorShaderProbeStages.pglsl"
#include "FragmentColorShader.pglsl"
struct ColorShaderProbe
{
  FragmentColorShader shader;
  float r; float g; float b; float a;
  float zoom;
  FragmentOutput pglslMain(FragmentInput f)
  {
    FragmentAttributes attributes;
    attributes.color = vec4(r, g, b, a);
    attributes.windowPosition = vec4(0.0, 0.0, 0.0, 1.0);
    attributes.orientation = mat3(1.0);
    attributes.coordinates = mat3(vec3(EPSILON, 0.0, 0.0), vec3(0.0, EPSILON, 0.0), vec3((f.uv - 0.5) * zoom + 0.5, 1.0));
    attributes.volumeUVW = vec3(0.0);
    attributes.volumeSignedDistance = 0.0;
    attributes.seed = 0.0;
    attributes.age = 0.0;
    return FragmentOutput(shader.compute(attributes));
  }
};
)";

class ColorShaderProbeStagesClass : public PglslTestClassOf<zek::Object, ColorShaderProbeStagesClass>
{ public: ColorShaderProbeStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeColorShaderProbeStages", colorShaderProbeStages) {} };

class ColorShaderProbeVertex : public graphics::VertexShader {};

class ColorShaderProbeVertexClass : public PglslTestClassOf<ColorShaderProbeVertex, ColorShaderProbeVertexClass>
{ public: ColorShaderProbeVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", colorShaderProbeVertexSource) {} };

/** The probe: the colour shader it asks, the vertex colour and the zoom. */
class ColorShaderProbe : public graphics::FragmentShader
{
public:
    ColorShaderProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &shader, &r, &g, &b, &a, &zoom })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer shader;
    zek::Real r { 1.0 }, g { 1.0 }, b { 1.0 }, a { 1.0 };
    zek::Real zoom { 1.0 };
};

class ColorShaderProbeClass : public PglslTestClassOf<ColorShaderProbe, ColorShaderProbeClass>
{
public:
    ColorShaderProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (ColorShaderProbe, shader, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (ColorShaderProbe, r, "Real", false), ZEK_VARIABLE (ColorShaderProbe, g, "Real", false),
                                ZEK_VARIABLE (ColorShaderProbe, b, "Real", false), ZEK_VARIABLE (ColorShaderProbe, a, "Real", false),
                                ZEK_VARIABLE (ColorShaderProbe, zoom, "Real", false) } },
                            "shaderSourceCode", colorShaderProbeSource) {}
};

//==============================================================================
/** The SDK with the probe's classes, a graphics context of its own whose programs get "Common.pglsl"
    first as the engine's do, and renderer globals to bind. */
class ColorShaderProbeTest : public ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ColorShaderProbe", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<ColorShaderProbeStagesClass> ("ColorShaderProbeStages"),
            zek::registerClass<ColorShaderProbeVertexClass> ("ColorShaderProbeVertex"),
            zek::registerClass<ColorShaderProbeClass> ("ColorShaderProbe"),
        }, "ColorShaderProbe"));
        vertex = makeTestObject<ColorShaderProbeVertex> ("ColorShaderProbeVertex");
        probe = makeTestObject<ColorShaderProbe> ("ColorShaderProbe");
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

    /** Every pixel of a width x height float target, rows bottom first, as shader paints fragments
        of vertex colour colour, the target's positions scaled by zoom around its centre; nothing, and
        a failure naming the shader's class with the context's errors, when the program cannot be
        used. Errors reported while drawing are failures too. */
    std::optional<std::vector<graphics::test::FloatPixel>> drawWithProbe (FragmentColorShader& shader, int width, int height,
                                                                          glm::vec4 colour, double zoom = 1.0)
    {
        probe->shader.set (&shader, false);
        probe->r.setValue (colour.r);
        probe->g.setValue (colour.g);
        probe->b.setValue (colour.b);
        probe->a.setValue (colour.a);
        probe->zoom.setValue (zoom);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        auto pixels = graphics::test::drawFullFrameFloatPixels (gl, width, height, [&]
        {
            return gpu->context->useProgram (vertex.get(), nullptr, probe.get(), nullptr, globals.get());
        });

        EXPECT_TRUE (pixels.has_value()) << shader.getClassName() << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixels;
    }

    std::unique_ptr<ColorShaderProbeVertex> vertex;
    std::unique_ptr<ColorShaderProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

//==============================================================================
inline const char* const uniformColourTestShaderSource = R"(#include "FragmentColorShader.pglsl"
struct UniformColourTestShader : FragmentColorShader
{
  float r; float g; float b; float a;
  vec4 compute(const in FragmentAttributes attributes)
  {
    return vec4(r, g, b, a);
  }
};
)";

/** A colour shader of one uniform straight-alpha colour; register UniformColourTestShaderClass as
    "UniformColourTestShader" to make it. */
class UniformColourTestShader : public FragmentColorShader
{
public:
    UniformColourTestShader()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &r, &g, &b, &a })
            variable->setParent (this);
    }

    void set (glm::vec4 colour)
    {
        r.setValue (colour.r);
        g.setValue (colour.g);
        b.setValue (colour.b);
        a.setValue (colour.a);
    }

    zek::Real r, g, b, a;
};

class UniformColourTestShaderClass : public PglslTestClassOf<UniformColourTestShader, UniformColourTestShaderClass>
{
public:
    UniformColourTestShaderClass()
        : PglslTestClassOf ({ "FragmentColorShader", false, {},
                              { ZEK_VARIABLE (UniformColourTestShader, r, "Real", false), ZEK_VARIABLE (UniformColourTestShader, g, "Real", false),
                                ZEK_VARIABLE (UniformColourTestShader, b, "Real", false), ZEK_VARIABLE (UniformColourTestShader, a, "Real", false) } },
                            "shaderSourceCode", uniformColourTestShaderSource) {}
};

} // namespace palvo::test
