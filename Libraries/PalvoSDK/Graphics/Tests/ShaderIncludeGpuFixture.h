#pragma once

// The GPU fixture of the shared shader includes' tests: probes, each a fragment stage that includes
// one include and writes what one of its functions answers into a float target, drawn on Mesa's
// llvmpipe (EGL surfaceless) and read back.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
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
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace palvo::test
{

//==============================================================================
// A vertex stage over the frame; each probe takes its operation number, four integers and twelve
// floats, and writes one four-component answer into every pixel.
inline constexpr const char* shaderIncludeGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

inline constexpr const char* shaderIncludeGpuVertexSource = R"(#include "ShaderIncludeGpuStages.pglsl"
struct ShaderIncludeGpuVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

/** The source of a probe named name that includes include and answers with body (which reads op,
    n0 to n3, x0 to x11, the vectors a, b, c made of x0 to x11 and u made of n0 to n3). */
inline std::string shaderIncludeGpuProbeSource (const std::string& name, const std::string& include, const std::string& body)
{
    return "#include \"ShaderIncludeGpuStages.pglsl\"\n#include \"" + include + "\"\n"
           "struct " + name + "\n{\n"
           "  int op; int n0; int n1; int n2; int n3;\n"
           "  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;\n"
           "  FragmentOutput pglslMain(FragmentInput f)\n  {\n"
           "    vec4 a = vec4(x0, x1, x2, x3);\n    vec4 b = vec4(x4, x5, x6, x7);\n    vec4 c = vec4(x8, x9, x10, x11);\n"
           "    uvec4 u = uvec4(uint(n0), uint(n1), uint(n2), uint(n3));\n"
           + body + "\n    return FragmentOutput(vec4(-12345.0));\n  }\n};\n";
}

class ShaderIncludeGpuStagesClass : public PglslTestClassOf<zek::Object, ShaderIncludeGpuStagesClass>
{ public: ShaderIncludeGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeShaderIncludeGpuStages", shaderIncludeGpuStages) {} };

class ShaderIncludeGpuVertex : public graphics::VertexShader {};

class ShaderIncludeGpuVertexClass : public PglslTestClassOf<ShaderIncludeGpuVertex, ShaderIncludeGpuVertexClass>
{ public: ShaderIncludeGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", shaderIncludeGpuVertexSource) {} };

/** A fragment stage with the inputs every probe reads. */
class ShaderIncludeGpuProbe : public graphics::FragmentShader
{
public:
    ShaderIncludeGpuProbe()
    {
        for (auto* variable : { &op, &n0, &n1, &n2, &n3 })
            variable->setParent (this);
        for (auto* variable : { &x0, &x1, &x2, &x3, &x4, &x5, &x6, &x7, &x8, &x9, &x10, &x11 })
            variable->setParent (this);
    }

    zek::Integer op, n0, n1, n2, n3;
    zek::Real x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11;
};

/** The meta-class of a probe whose snippet is source; a probe class with variables of its own (an
    object the snippet reads, say) declares them after the common ones with extraVariables. */
template <class ObjectType, class Self>
class ShaderIncludeGpuProbeClassOf : public PglslTestClassOf<ObjectType, Self>
{
public:
    explicit ShaderIncludeGpuProbeClassOf (const std::string& source, std::vector<zek::VariableSpec> extraVariables = {})
        : PglslTestClassOf<ObjectType, Self> ({ "Object", false, {}, withCommonVariables (std::move (extraVariables)) },
                                              "shaderSourceCode", source.c_str()) {}

private:
    static std::vector<zek::VariableSpec> withCommonVariables (std::vector<zek::VariableSpec> extraVariables)
    {
        std::vector<zek::VariableSpec> variables { ZEK_VARIABLE (ObjectType, op, "Integer", false), ZEK_VARIABLE (ObjectType, n0, "Integer", false),
                                                  ZEK_VARIABLE (ObjectType, n1, "Integer", false), ZEK_VARIABLE (ObjectType, n2, "Integer", false),
                                                  ZEK_VARIABLE (ObjectType, n3, "Integer", false),
                                                  ZEK_VARIABLE (ObjectType, x0, "Real", false), ZEK_VARIABLE (ObjectType, x1, "Real", false),
                                                  ZEK_VARIABLE (ObjectType, x2, "Real", false), ZEK_VARIABLE (ObjectType, x3, "Real", false),
                                                  ZEK_VARIABLE (ObjectType, x4, "Real", false), ZEK_VARIABLE (ObjectType, x5, "Real", false),
                                                  ZEK_VARIABLE (ObjectType, x6, "Real", false), ZEK_VARIABLE (ObjectType, x7, "Real", false),
                                                  ZEK_VARIABLE (ObjectType, x8, "Real", false), ZEK_VARIABLE (ObjectType, x9, "Real", false),
                                                  ZEK_VARIABLE (ObjectType, x10, "Real", false), ZEK_VARIABLE (ObjectType, x11, "Real", false) };
        for (auto& extra : extraVariables)
            variables.push_back (std::move (extra));
        return variables;
    }
};

using ShaderIncludeGpuPixel = std::array<float, 4>;

//==============================================================================
/** The SDK with the probes' classes (those of probeClasses() and the shared stages), and a
    graphics context of its own on EGL surfaceless, current on the test's thread, whose programs get
    "Common.pglsl" first as the engine's do. */
class ShaderIncludeGpuFixture : public ShaderGpuTest
{
protected:
    /** The registrations of the probe classes the tests draw, under the library name libraryName. */
    ShaderIncludeGpuFixture (juce::String libraryName, std::vector<zek::LibraryRegistration> probeClasses)
        : probeLibraryName (std::move (libraryName)), probeRegistrations (std::move (probeClasses)) {}

    void SetUp() override
    {
        auto rows = probeRegistrations;
        rows.insert (rows.begin(), { zek::registerClass<ShaderIncludeGpuStagesClass> ("ShaderIncludeGpuStages"),
                                     zek::registerClass<ShaderIncludeGpuVertexClass> ("ShaderIncludeGpuVertex") });
        ASSERT_NO_FATAL_FAILURE (startShaderGpu (probeLibraryName, std::move (rows), "ShaderIncludeGpu"));
        vertex = test::makeTestObject<ShaderIncludeGpuVertex> ("ShaderIncludeGpuVertex");
        ASSERT_NE (vertex, nullptr);
    }

    void TearDown() override
    {
        probes.clear();
        vertex.reset();
        stopShaderGpu();
    }

    /** The probe of that class, made once per test. */
    ShaderIncludeGpuProbe& probe (const char* className)
    {
        // By class: a class's name is its friendly form ("Shader Include Probe"), not the registry's.
        auto* cls = zek::findClass (className);

        for (auto& made : probes)
            if (made->getClass() == cls)
                return *made;

        probes.push_back (test::makeTestObject<ShaderIncludeGpuProbe> (className));
        EXPECT_NE (probes.back(), nullptr) << className;
        return *probes.back();
    }

    /** What the probe of className answers for op with those floats and integers (the others zero);
        nothing, with the compiler's errors reported as a failure, when it could not be drawn. */
    std::optional<ShaderIncludeGpuPixel> run (const char* className, int op, std::initializer_list<float> floats,
                                              std::initializer_list<juce::int64> integers = {})
    {
        auto& stage = probe (className);
        stage.op.setValue (op);
        zek::Integer* ints[] = { &stage.n0, &stage.n1, &stage.n2, &stage.n3 };
        zek::Real* reals[] = { &stage.x0, &stage.x1, &stage.x2, &stage.x3, &stage.x4, &stage.x5,
                               &stage.x6, &stage.x7, &stage.x8, &stage.x9, &stage.x10, &stage.x11 };
        jassert (floats.size() <= std::size (reals) && integers.size() <= std::size (ints));

        for (size_t i = 0; i < std::size (reals); ++i)
            reals[i]->setValue (i < floats.size() ? (double) floats.begin()[i] : 0.0);
        for (size_t i = 0; i < std::size (ints); ++i)
            ints[i]->setValue (i < integers.size() ? integers.begin()[i] : 0);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto pixel = graphics::test::drawFullFrameFirstPixel (gl, 2, 2, [&]
        {
            return gpu->context->useProgram (vertex.get(), nullptr, &stage, nullptr, nullptr);
        });
        EXPECT_TRUE (pixel.has_value()) << className << " op " << op << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixel;
    }

    /** Each component within tolerance of expected, relative past 1. */
    static void expectNear (const std::optional<ShaderIncludeGpuPixel>& drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[(size_t) i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

private:
    juce::String probeLibraryName;
    std::vector<zek::LibraryRegistration> probeRegistrations;
    std::unique_ptr<ShaderIncludeGpuVertex> vertex;
    std::vector<std::unique_ptr<ShaderIncludeGpuProbe>> probes;
};

} // namespace palvo::test
