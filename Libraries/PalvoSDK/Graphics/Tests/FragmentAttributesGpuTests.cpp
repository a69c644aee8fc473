// The fragment record's two mappings ("FragmentAttributes.pglsl") compiled by the shader compiler
// and drawn on Mesa's llvmpipe (EGL surfaceless) with renderer globals bound: what they compute,
// read back from a float target, against processor references, and the inverse mapping undoing the
// forward one.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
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
#include "Zek/Atomic/Integer.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

// The base-geometry vertex and the fragment that the probe maps; op chooses what it writes.
const char* const fragmentAttributesGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "FragmentAttributes.pglsl"
struct FragmentAttributesGpuOutput { vec4 color; };
struct FragmentAttributesGpuProbe
{
  int op;

  BaseGeometryAttributes makeVertex()
  {
    BaseGeometryAttributes b;
    b.position = vec3(0.5, -0.25, 1.5);
    b.texCoord = vec2(0.25, 0.75);
    b.color = vec4(0.1, 0.2, 0.3, 0.4);
    b.normal = vec3(0.2, 0.3, 0.9);
    b.tangent = vec3(0.8, -0.1, 0.2);
    b.bitangent = vec3(-0.3, 0.7, 0.1);
    return b;
  }

  FragmentAttributes makeFragment()
  {
    FragmentAttributes f;
    f.color = vec4(0.9, 0.8, 0.7, 0.6);
    f.windowPosition = vec4(0.2, -0.4, 0.6, 2.0);
    f.orientation = mat3(vec3(1.0, 2.0, 3.0), vec3(-1.0, 0.5, 0.25), vec3(0.3, -0.6, 0.9));
    f.coordinates = mat3(vec3(0.01, 0.0, 0.0), vec3(0.0, 0.02, 0.0), vec3(0.5, 0.25, 2.0));
    f.volumeUVW = vec3(0.5, 0.625, 0.75);
    f.volumeSignedDistance = -0.5;
    f.seed = 0.125;
    f.age = 0.375;
    return f;
  }

  FragmentAttributesGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    FragmentAttributes f = baseGeometryToFragmentAttributes(makeVertex());
    if (op == 0) return FragmentAttributesGpuOutput(f.windowPosition);
    if (op == 1) return FragmentAttributesGpuOutput(vec4(f.orientation[0], 0.0));
    if (op == 2) return FragmentAttributesGpuOutput(vec4(f.orientation[1], 0.0));
    if (op == 3) return FragmentAttributesGpuOutput(vec4(f.orientation[2], 0.0));
    if (op == 4) return FragmentAttributesGpuOutput(f.color);
    if (op == 5) return FragmentAttributesGpuOutput(vec4(f.coordinates[2], f.coordinates[0].x));
    if (op == 6) return FragmentAttributesGpuOutput(vec4(f.coordinates[0].yz, f.coordinates[1].xz));
    if (op == 7) return FragmentAttributesGpuOutput(vec4(f.coordinates[1].y, f.volumeSignedDistance, f.seed, f.age));
    if (op == 8) return FragmentAttributesGpuOutput(vec4(f.volumeUVW, 0.0));

    VertexAttributes v = fragmentToVertexAttributes(makeFragment());
    if (op == 10) return FragmentAttributesGpuOutput(vec4(v.position, 0.0));
    if (op == 11) return FragmentAttributesGpuOutput(vec4(v.normal, 0.0));
    if (op == 12) return FragmentAttributesGpuOutput(vec4(v.tangent, 0.0));
    if (op == 13) return FragmentAttributesGpuOutput(vec4(v.bitangent, 0.0));
    if (op == 14) return FragmentAttributesGpuOutput(v.color);
    if (op == 15) return FragmentAttributesGpuOutput(vec4(v.texCoord, v.seed, v.age));
    if (op == 16) return FragmentAttributesGpuOutput(vec4(v.volumeUVW, 0.0));

    VertexAttributes back = fragmentToVertexAttributes(f);
    if (op == 20) return FragmentAttributesGpuOutput(vec4(back.position, 0.0));
    if (op == 21) return FragmentAttributesGpuOutput(vec4(back.normal, 0.0));
    if (op == 22) return FragmentAttributesGpuOutput(vec4(back.tangent, 0.0));
    if (op == 23) return FragmentAttributesGpuOutput(vec4(back.bitangent, 0.0));
    if (op == 24) return FragmentAttributesGpuOutput(back.color);
    return FragmentAttributesGpuOutput(vec4(back.texCoord, 0.0, 0.0));
  }
};
)";

class FragmentAttributesGpuProbe : public graphics::FragmentShader
{
public:
    FragmentAttributesGpuProbe()     { op.setParent (this); }

    zek::Integer op;
};

class FragmentAttributesGpuProbeClass : public test::PglslTestClassOf<FragmentAttributesGpuProbe, FragmentAttributesGpuProbeClass>
{
public:
    FragmentAttributesGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (FragmentAttributesGpuProbe, op, "Integer", false) } },
                            "shaderSourceCode", fragmentAttributesGpuProbeSource) {}
};

//==============================================================================
/** The SDK with the probe's class and a graphics context of its own on EGL surfaceless, whose
    programs get "Common.pglsl" first as the engine's do; the probe is drawn by the full-frame stage
    with renderer globals whose matrices place a vertex through a real projection. */
class PalvoSDKFragmentAttributesGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("FragmentAttributesGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<FragmentAttributesGpuProbeClass> ("FragmentAttributesGpuProbe"),
        }, "FragmentAttributesGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<FragmentAttributesGpuProbe> ("FragmentAttributesGpuProbe");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);

        // Snippets multiply a row vector by these matrices, which reach them transposed: the
        // products apply as projection · view · model · v.
        const auto model = glm::scale (glm::rotate (glm::mat4 (1.0f), 0.7f, glm::normalize (glm::vec3 (1.0f, 2.0f, 0.5f))),
                                       glm::vec3 (1.5f, 0.5f, 2.0f));
        const auto view = glm::translate (glm::mat4 (1.0f), { 0.25f, -0.5f, -6.0f });
        const auto projection = glm::perspective (0.9f, 1.5f, 0.1f, 50.0f);
        modelView = view * model;
        modelViewProjectionWindow = projection * view * model;

        globals = std::make_unique<GraphicsRendererGlobals>();
        globals->modelView.setMatrix (modelView);
        globals->inverseModelView.setMatrix (glm::inverse (modelView));
        globals->modelViewProjectionWindow.setMatrix (modelViewProjectionWindow);
        globals->inverseModelViewProjectionWindow.setMatrix (glm::inverse (modelViewProjectionWindow));
        // Members the mappings must not read, set apart so that one read by mistake shows.
        globals->view.setMatrix (glm::mat4 (3.0f));
        globals->model.setMatrix (glm::mat4 (5.0f));
        globals->projectionWindow.setMatrix (glm::mat4 (7.0f));
    }

    void TearDown() override
    {
        globals.reset();
        probe.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** What the probe writes for op; nothing, with the compiler's errors as a failure, when it could
        not be drawn. */
    std::optional<glm::vec4> draw (int op)
    {
        probe->op.setValue (op);
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::optional<glm::vec4> drawn;
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
        {
            return gpu->context->useProgram (fullFrame.get(), nullptr, probe.get(), nullptr, globals.get());
        });

        if (read.has_value())
            drawn = glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
        EXPECT_TRUE (drawn.has_value()) << "op " << op << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return drawn;
    }

    void expectDrawn (int op, glm::vec4 expected, float tolerance = 2.0e-5f)
    {
        SCOPED_TRACE ("op " + std::to_string (op));
        const auto drawn = draw (op);
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

    /** A direction through a matrix as the snippets move one: M · (d, 0), without translation. */
    static glm::vec4 direction (glm::vec3 d, const glm::mat4& m)     { return glm::vec4 (glm::vec3 (m * glm::vec4 (d, 0.0f)), 0.0f); }
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<FragmentAttributesGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    glm::mat4 modelView { 1.0f }, modelViewProjectionWindow { 1.0f };
};

//==============================================================================
TEST_F (PalvoSDKFragmentAttributesGpuTest, AVertexBecomesAFragmentThroughTheModelViewAndTheWholeChain)
{
    const glm::vec3 position (0.5f, -0.25f, 1.5f);
    const glm::vec3 normal (0.2f, 0.3f, 0.9f), tangent (0.8f, -0.1f, 0.2f), bitangent (-0.3f, 0.7f, 0.1f);

    expectDrawn (0, modelViewProjectionWindow * glm::vec4 (position, 1.0f));
    // The orientation's columns are tangent, bitangent and normal, each in view coordinates.
    expectDrawn (1, direction (tangent, modelView));
    expectDrawn (2, direction (bitangent, modelView));
    expectDrawn (3, direction (normal, modelView));
    expectDrawn (4, { 0.1f, 0.2f, 0.3f, 0.4f });
    // The texture coordinate in homogeneous form with derivatives of EPSILON; the rest zero.
    expectDrawn (5, { 0.25f, 0.75f, 1.0f, 0.001f });
    expectDrawn (6, { 0.0f, 0.0f, 0.0f, 0.0f });
    expectDrawn (7, { 0.001f, 0.0f, 0.0f, 0.0f });
    expectDrawn (8, { 0.0f, 0.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKFragmentAttributesGpuTest, AFragmentBecomesAVertexThroughTheInverseMatrices)
{
    const auto inverseModelView = glm::inverse (modelView);
    const auto placed = glm::inverse (modelViewProjectionWindow) * glm::vec4 (0.2f, -0.4f, 0.6f, 2.0f);

    expectDrawn (10, glm::vec4 (glm::vec3 (placed) / placed.w, 0.0f));
    // Normal, tangent and bitangent are the orientation's columns 2, 0 and 1.
    expectDrawn (11, direction ({ 0.3f, -0.6f, 0.9f }, inverseModelView));
    expectDrawn (12, direction ({ 1.0f, 2.0f, 3.0f }, inverseModelView));
    expectDrawn (13, direction ({ -1.0f, 0.5f, 0.25f }, inverseModelView));
    expectDrawn (14, { 0.9f, 0.8f, 0.7f, 0.6f });
    // The homogeneous texture coordinate divided by its h.
    expectDrawn (15, { 0.25f, 0.125f, 0.125f, 0.375f });
    expectDrawn (16, { 0.5f, 0.625f, 0.75f, 0.0f });
}

TEST_F (PalvoSDKFragmentAttributesGpuTest, TheInverseMappingGivesTheVertexBack)
{
    expectDrawn (20, { 0.5f, -0.25f, 1.5f, 0.0f }, 1.0e-4f);
    expectDrawn (21, { 0.2f, 0.3f, 0.9f, 0.0f }, 1.0e-4f);
    expectDrawn (22, { 0.8f, -0.1f, 0.2f, 0.0f }, 1.0e-4f);
    expectDrawn (23, { -0.3f, 0.7f, 0.1f, 0.0f }, 1.0e-4f);
    expectDrawn (24, { 0.1f, 0.2f, 0.3f, 0.4f });
    expectDrawn (25, { 0.25f, 0.75f, 0.0f, 0.0f });
}

} // namespace
} // namespace palvo
