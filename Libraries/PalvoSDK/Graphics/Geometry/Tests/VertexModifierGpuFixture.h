#pragma once

// What the GPU tests of vertex modifiers share: their snippets compiled by the shader compiler and run
// in the vertex stage on Mesa's llvmpipe (EGL surfaceless). Each instance of a points draw builds one
// vertex, runs it through the modifier under test and writes one of its attributes into its own
// pixel of a float target, read back and checked against what the modifier is meant to compute.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace palvo::test
{

//==============================================================================
const char* const vertexModifierGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec4 value; };
struct FragmentInput { vec4 value; };
struct FragmentOutput { vec4 color; };
)";

// Instance i of a points draw lands in pixel i of a row as wide as the draw has instances. The
// vertex is (x0, x1, x2) with texture coordinate (x3, x4), normal (x5, x6, x7), tangent
// (x8, x9, x10), bitangent (1, 2, 3), colour (-1, -1, -1, -1), group -1 and age 1; op 0 runs `modify`,
// op 1 `compute` at intensity x11 with the intensity derivatives (x12, x13); what says which
// attribute goes out.
const char* const vertexModifierGpuProbeSource = R"(#include "VertexModifierGpuStages.pglsl"
#include "VertexModifier.pglsl"
struct VertexModifierGpuProbe
{
  VertexModifier modifier;
  int op; int what; int instances;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11; float x12; float x13;

  VertexOutput pglslMain(VertexInput v)
  {
    VertexAttributes a;
    a.position = vec3(x0, x1, x2);
    a.texCoord = vec2(x3, x4);
    a.normal = vec3(x5, x6, x7);
    a.tangent = vec3(x8, x9, x10);
    a.bitangent = vec3(1.0, 2.0, 3.0);
    a.color = vec4(-1.0);
    a.group = -1.0;
    a.age = 1.0;

    if (op == 0)
      modifier.modify(a);
    else
      modifier.compute(a, x11, vec2(x12, x13));

    vec4 value = vec4(a.position, a.group);
    if (what == 1) value = vec4(a.normal, 0.0);
    if (what == 2) value = a.color;
    if (what == 3) value = vec4(a.tangent, 0.0);
    if (what == 4) value = vec4(a.bitangent, 0.0);

    float x = (float(gl_InstanceID) + 0.5) / float(instances) * 2.0 - 1.0;
    return VertexOutput(vec4(x, 0.0, 0.0, 1.0), value);
  }
};
)";

const char* const vertexModifierGpuWriteSource = R"(#include "VertexModifierGpuStages.pglsl"
struct VertexModifierGpuWrite
{
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(f.value); }
};
)";

class VertexModifierGpuStagesClass : public PglslTestClassOf<zek::Object, VertexModifierGpuStagesClass>
{ public: VertexModifierGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeVertexModifierGpuStages", vertexModifierGpuStages) {} };

/** The vertex stage: the modifier under test and the vertex it is given. */
class VertexModifierGpuProbe : public graphics::VertexShader
{
public:
    VertexModifierGpuProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &modifier, &op, &what, &instances })
            variable->setParent (this);
        for (auto& x : xs)
            x.setParent (this);
    }

    zek::ObjectWeakPointer modifier;
    zek::Integer op, what, instances;
    std::array<zek::Real, 14> xs;
};

/** The declaration of one of the probe's fourteen floats, named "x<i>". */
template <size_t index>
zek::VariableSpec vertexModifierGpuFloat()
{
    return { "Real", "x" + juce::String ((int) index),
             [] (zek::Object& owner) -> zek::Object* { return &static_cast<VertexModifierGpuProbe&> (owner).xs[index]; } };
}

class VertexModifierGpuProbeClass : public PglslTestClassOf<VertexModifierGpuProbe, VertexModifierGpuProbeClass>
{
public:
    VertexModifierGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (VertexModifierGpuProbe, modifier, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (VertexModifierGpuProbe, op, "Integer", false),
                                ZEK_VARIABLE (VertexModifierGpuProbe, what, "Integer", false),
                                ZEK_VARIABLE (VertexModifierGpuProbe, instances, "Integer", false),
                                vertexModifierGpuFloat<0>(), vertexModifierGpuFloat<1>(), vertexModifierGpuFloat<2>(),
                                vertexModifierGpuFloat<3>(), vertexModifierGpuFloat<4>(), vertexModifierGpuFloat<5>(),
                                vertexModifierGpuFloat<6>(), vertexModifierGpuFloat<7>(), vertexModifierGpuFloat<8>(),
                                vertexModifierGpuFloat<9>(), vertexModifierGpuFloat<10>(), vertexModifierGpuFloat<11>(),
                                vertexModifierGpuFloat<12>(), vertexModifierGpuFloat<13>() } },
                            "shaderSourceCode", vertexModifierGpuProbeSource) {}
};

class VertexModifierGpuWrite : public graphics::FragmentShader {};

class VertexModifierGpuWriteClass : public PglslTestClassOf<VertexModifierGpuWrite, VertexModifierGpuWriteClass>
{ public: VertexModifierGpuWriteClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", vertexModifierGpuWriteSource) {} };

using VertexModifierGpuPixel = std::array<float, 4>;

/** One vertex given to a modifier: position, texture coordinate, normal and tangent, and the
    intensity derivatives that `compute` is given with it. */
struct VertexModifierGpuVertex
{
    glm::vec3 position { 0.0f };
    glm::vec2 texCoord { 0.0f };
    glm::vec3 normal { 0.0f, 1.0f, 0.0f };
    glm::vec3 tangent { 1.0f, 0.0f, 0.0f };
    glm::vec2 intensityDerivatives { 0.0f };
};

/** What the attributes go out as: the probe's `what`. */
enum class VertexModifierGpuAttribute { positionAndGroup = 0, normal, color, tangent, bitangent };


//==============================================================================
/** The SDK with the probe's classes and the test's own, and a graphics context of its own on EGL
    surfaceless, current on the test's thread, whose programs get "Common.pglsl" first as the
    engine's do; every draw is given renderer globals, as the renderer's are. */
class VertexModifierGpuTest : public ShaderGpuTest
{
protected:
    /** Registers the probe's classes and then classes under libraryName and opens the context; a
        fatal failure when that cannot be done: call it through ASSERT_NO_FATAL_FAILURE. */
    void startVertexModifierGpu (const juce::String& libraryName, std::vector<zek::LibraryRegistration> classes)
    {
        classes.insert (classes.begin(), { zek::registerClass<VertexModifierGpuStagesClass> ("VertexModifierGpuStages"),
                                           zek::registerClass<VertexModifierGpuProbeClass> ("VertexModifierGpuProbe"),
                                           zek::registerClass<VertexModifierGpuWriteClass> ("VertexModifierGpuWrite") });
        ASSERT_NO_FATAL_FAILURE (startShaderGpu (libraryName, std::move (classes), "VertexModifierGpu"));
        probe = makeTestObject<VertexModifierGpuProbe> ("VertexModifierGpuProbe");
        write = makeTestObject<VertexModifierGpuWrite> ("VertexModifierGpuWrite");
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (write, nullptr);
    }

    void TearDown() override
    {
        probe.reset();
        write.reset();
        stopShaderGpu();
    }

    /** One pixel per instance: attribute of vertex after modifier ran on it (through `modify`, or
        through `compute` at intensity, with the vertex's intensity derivatives, when one is given); empty, with the compiler's errors
        reported as a failure, when nothing could be drawn. */
    std::vector<VertexModifierGpuPixel> run (zek::Object& modifier, const VertexModifierGpuVertex& vertex,
                                             VertexModifierGpuAttribute attribute, int numInstances = 1,
                                             std::optional<float> intensity = {})
    {
        probe->modifier.set (&modifier, false);
        probe->op.setValue (intensity.has_value() ? 1 : 0);
        probe->what.setValue ((int) attribute);
        probe->instances.setValue (numInstances);

        const float xs[] = { vertex.position.x, vertex.position.y, vertex.position.z, vertex.texCoord.x, vertex.texCoord.y,
                             vertex.normal.x, vertex.normal.y, vertex.normal.z, vertex.tangent.x, vertex.tangent.y, vertex.tangent.z,
                             intensity.value_or (1.0f), vertex.intensityDerivatives.x, vertex.intensityDerivatives.y };

        for (size_t i = 0; i < std::size (xs); ++i)
            probe->xs[i].setValue ((double) xs[i]);

        return drawInstances (*probe, numInstances);
    }

    /** Draws numInstances points with stage, instance i into pixel i of a float row, and reads the
        row back; empty, with the compiler's errors reported as a failure, when nothing was drawn. */
    std::vector<VertexModifierGpuPixel> drawInstances (graphics::VertexShader& stage, int numInstances)
    {
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::vector<VertexModifierGpuPixel> pixels;

        {
            const graphics::test::ScopedDrawTarget target (gl, numInstances, 1, GL_RGBA32F, -7.0f);

            if (gpu->context->useProgram (&stage, nullptr, write.get(), nullptr, &globals))
            {
                gl.DrawArraysInstanced (GL_POINTS, 0, 1, numInstances);
                pixels.resize ((size_t) numInstances);
                gl.ReadPixels (0, 0, numInstances, 1, GL_RGBA, GL_FLOAT, pixels.data());
            }
        }

        EXPECT_FALSE (pixels.empty()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixels;
    }

    /** The first pixel, or a pixel of NaNs when nothing was drawn. */
    VertexModifierGpuPixel runOne (zek::Object& modifier, const VertexModifierGpuVertex& vertex, VertexModifierGpuAttribute attribute,
                                   std::optional<float> intensity = {})
    {
        auto pixels = run (modifier, vertex, attribute, 1, intensity);
        return pixels.empty() ? VertexModifierGpuPixel { NAN, NAN, NAN, NAN } : pixels.front();
    }

    static void expectNear (const VertexModifierGpuPixel& drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (drawn[(size_t) i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }
    std::unique_ptr<VertexModifierGpuProbe> probe;
    std::unique_ptr<VertexModifierGpuWrite> write;
    GraphicsRendererGlobals globals;
};

} // namespace palvo::test
