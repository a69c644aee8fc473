// The Renderer library's snippets compiled by the shader compiler and drawn on Mesa's llvmpipe
// (EGL surfaceless), what they compute read back from a float target.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Standard/VectorBuffer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace palvo
{
namespace
{

// Writes the texture coordinate that the full-frame stage hands on.
const char* const rendererGpuTexCoordProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
struct RendererGpuProbeOutput { vec4 color; };
struct RendererGpuTexCoordProbe
{
  RendererGpuProbeOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    return RendererGpuProbeOutput(vec4(attributes.texCoord, 0.0, 1.0));
  }
};
)";

class RendererGpuTexCoordProbe : public graphics::FragmentShader {};

class RendererGpuTexCoordProbeClass : public test::PglslTestClassOf<RendererGpuTexCoordProbe, RendererGpuTexCoordProbeClass>
{ public: RendererGpuTexCoordProbeClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", rendererGpuTexCoordProbeSource) {} };

// Reads one vertex of 18 floats a vertex and writes the part that `part` names.
const char* const rendererGpuFetchProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "BaseGeometryAttributes.pglsl"
#include "GeometryAttributes.pglsl"
struct RendererGpuProbeOutput { vec4 color; };
struct RendererGpuFetchProbe
{
  samplerBuffer data;
  int index;
  int part;
  RendererGpuProbeOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    BaseGeometryAttributes v = fetchBaseGeometryAttributes(data, index);
    GeometryAttributes g;
    g.position = v.position;
    g.texCoord = v.texCoord;
    g.color = v.color;
    g.normal = v.normal;
    g.tangent = v.tangent;
    g.bitangent = v.bitangent;
    if (part == 0) return RendererGpuProbeOutput(vec4(g.position, -1.0));
    if (part == 1) return RendererGpuProbeOutput(vec4(g.texCoord, -1.0, -1.0));
    if (part == 2) return RendererGpuProbeOutput(g.color);
    if (part == 3) return RendererGpuProbeOutput(vec4(g.normal, -1.0));
    if (part == 4) return RendererGpuProbeOutput(vec4(g.tangent, -1.0));
    return RendererGpuProbeOutput(vec4(g.bitangent, -1.0));
  }
};
)";

// Writes members of the bound renderer globals, as `op` chooses.
const char* const rendererGpuGlobalsProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
struct RendererGpuProbeOutput { vec4 color; };
struct RendererGpuGlobalsProbe
{
  int op;
  RendererGpuProbeOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    if (op == 0) return RendererGpuProbeOutput(vec4(globals.renderingGamma, float(globals.targetResolution.x), float(globals.targetResolution.y), globals.insideCamera ? 1.0 : 0.0));
    if (op == 1) return RendererGpuProbeOutput(vec4(float(globals.numGroups), float(globals.currentGroup), float(globals.numRenderingInstances), 0.0));
    if (op == 2) return RendererGpuProbeOutput(vec4(1.0, 2.0, 3.0, 1.0) * globals.window);
    if (op == 3) return RendererGpuProbeOutput(vec4(1.0, 2.0, 3.0, 1.0) * globals.modelViewProjectionWindow);
    return RendererGpuProbeOutput(vec4(1.0, 2.0, 3.0, 1.0) * globals.inverseModel);
  }
};
)";

class RendererGpuFetchProbe : public graphics::FragmentShader
{
public:
    RendererGpuFetchProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &data, &index, &part })
            variable->setParent (this);
    }

    zek::Float32Buffer data;
    zek::Integer index, part;
};

class RendererGpuFetchProbeClass : public test::PglslTestClassOf<RendererGpuFetchProbe, RendererGpuFetchProbeClass>
{
public:
    RendererGpuFetchProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (RendererGpuFetchProbe, data, "Float32Buffer", false),
                                ZEK_VARIABLE (RendererGpuFetchProbe, index, "Integer", false),
                                ZEK_VARIABLE (RendererGpuFetchProbe, part, "Integer", false) } },
                            "shaderSourceCode", rendererGpuFetchProbeSource) {}
};

class RendererGpuGlobalsProbe : public graphics::FragmentShader
{
public:
    RendererGpuGlobalsProbe()     { op.setParent (this); }

    zek::Integer op;
};

class RendererGpuGlobalsProbeClass : public test::PglslTestClassOf<RendererGpuGlobalsProbe, RendererGpuGlobalsProbeClass>
{
public:
    RendererGpuGlobalsProbeClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RendererGpuGlobalsProbe, op, "Integer", false) } },
                            "shaderSourceCode", rendererGpuGlobalsProbeSource) {}
};

//==============================================================================
/** The SDK with the probes' classes, and a graphics context of its own on EGL surfaceless, current
    on the test's thread, whose programs get "Common.pglsl" first as the engine's do. */
class PalvoSDKRendererShaderGpuTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("RendererShaderGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<RendererGpuTexCoordProbeClass> ("RendererGpuTexCoordProbe"),
            zek::registerClass<RendererGpuFetchProbeClass> ("RendererGpuFetchProbe"),
            zek::registerClass<RendererGpuGlobalsProbeClass> ("RendererGpuGlobalsProbe"),
        });
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("RendererShaderGpu", "Common.pglsl");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        fullFrame = make<Simple2dVertexShader> ("Simple2dVertexShader");
        ASSERT_NE (fullFrame, nullptr);
    }

    void TearDown() override
    {
        fullFrame.reset();
        gpu.reset();
        classes.reset();
    }

    template <class T>
    static std::unique_ptr<T> make (const char* className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    /** Every pixel of a width x height float target drawn with the two stages, rows bottom first as
        GL reads them; empty, with the compiler's errors reported as a failure, when nothing was drawn. */
    std::vector<std::array<float, 4>> draw (graphics::VertexShader& vertex, graphics::FragmentShader& fragment,
                                            zek::Object* globals, int width, int height)
    {
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::vector<std::array<float, 4>> pixels;

        graphics::test::drawFullFrameTriangle (gl, width, height, GL_RGBA32F,
                                               [&] { return gpu->context->useProgram (&vertex, nullptr, &fragment, nullptr, globals); },
                                               [&]
                                               {
                                                   pixels.resize ((size_t) (width * height));
                                                   gl.ReadPixels (0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
                                               });

        EXPECT_FALSE (pixels.empty()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixels;
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    /** The first pixel drawn by the full-frame stage and fragment on a 1 x 1 target. */
    std::array<float, 4> drawPixel (graphics::FragmentShader& fragment, zek::Object* globals = nullptr)
    {
        const auto pixels = draw (*fullFrame, fragment, globals, 1, 1);
        return pixels.empty() ? std::array<float, 4> { NAN, NAN, NAN, NAN } : pixels.front();
    }

    static void expectPixel (const std::array<float, 4>& drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (drawn[(size_t) i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<Simple2dVertexShader> fullFrame;
};

//==============================================================================
TEST_F (PalvoSDKRendererShaderGpuTest, TheFullFrameStageMapsTheTopLeftUnitSquareOntoTheWholeTargetYDown)
{
    auto probe = make<RendererGpuTexCoordProbe> ("RendererGpuTexCoordProbe");
    ASSERT_NE (probe, nullptr);

    // Each pixel reads back the position over the unit square that landed on it: placed by
    // (2x - 1, 1 - 2y), that is the pixel's centre in window coordinates, origin at the top left,
    // so (0, 0) lands at clip (-1, 1) and (1, 1) at (1, -1).
    constexpr int width = 4, height = 2;
    const auto pixels = draw (*fullFrame, *probe, nullptr, width, height);
    ASSERT_EQ (pixels.size(), (size_t) (width * height));

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            SCOPED_TRACE ("column " + std::to_string (column) + ", GL row " + std::to_string (row));
            const auto& pixel = pixels[(size_t) (row * width + column)];
            EXPECT_NEAR (pixel[0], ((float) column + 0.5f) / (float) width, 1.0e-5f);
            EXPECT_NEAR (pixel[1], 1.0f - ((float) row + 0.5f) / (float) height, 1.0e-5f);
            EXPECT_EQ (pixel[3], 1.0f);
        }
    }
}

TEST_F (PalvoSDKRendererShaderGpuTest, AVertexIsFetchedAsEighteenFloatsInTheOrderOfItsAttributes)
{
    auto probe = make<RendererGpuFetchProbe> ("RendererGpuFetchProbe");
    ASSERT_NE (probe, nullptr);

    // Three vertices whose element k of vertex v holds 100 v + k.
    constexpr int numVertices = 3, floatsPerVertex = 18;
    probe->data.setNumElements (numVertices * floatsPerVertex, false);
    for (int v = 0; v < numVertices; ++v)
        for (int k = 0; k < floatsPerVertex; ++k)
            probe->data[(juce::uint64) (v * floatsPerVertex + k)] = (float) (100 * v + k);
    probe->data.changed();

    struct Part { const char* name; int first; int count; };
    const Part parts[] = { { "position", 0, 3 }, { "texCoord", 3, 2 }, { "color", 5, 4 }, { "normal", 9, 3 }, { "tangent", 12, 3 }, { "bitangent", 15, 3 } };

    for (int vertex : { 1, 2 })
    {
        probe->index.setValue (vertex);

        for (int p = 0; p < (int) std::size (parts); ++p)
        {
            SCOPED_TRACE (juce::String (parts[p].name) + " of vertex " + juce::String (vertex));
            probe->part.setValue (p);
            glm::vec4 expected (-1.0f);
            for (int c = 0; c < parts[p].count; ++c)
                expected[c] = (float) (100 * vertex + parts[p].first + c);
            expectPixel (drawPixel (*probe), expected);
        }
    }
}

TEST_F (PalvoSDKRendererShaderGpuTest, TheBoundGlobalsReachTheSnippetsMemberByMember)
{
    auto probe = make<RendererGpuGlobalsProbe> ("RendererGpuGlobalsProbe");
    ASSERT_NE (probe, nullptr);

    GraphicsRendererGlobals globals;
    globals.renderingGamma.setValue (1.8);
    globals.targetResolution.width.setValue (1920);
    globals.targetResolution.height.setValue (1080);
    globals.insideCamera.setValue (true);
    globals.numGroups.setValue (4);
    globals.currentGroup.setValue (2);
    globals.numRenderingInstances.setValue (7);

    // Distinct matrices, so that a member bound to the wrong variable shows.
    const glm::mat4 window = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, -0.25f, 0.0f));
    const glm::mat4 mvpw = glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 3.0f, 4.0f));
    const glm::mat4 inverseModel = glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 0.0f, 1.0f));
    globals.window.setMatrix (window);
    globals.modelViewProjectionWindow.setMatrix (mvpw);
    globals.inverseModel.setMatrix (inverseModel);

    const glm::vec4 point (1.0f, 2.0f, 3.0f, 1.0f);
    const glm::vec4 expected[] =
    {
        { 1.8f, 1920.0f, 1080.0f, 1.0f },
        { 4.0f, 2.0f, 7.0f, 0.0f },
        // Snippets multiply a row vector by the matrix.
        point * window, point * mvpw, point * inverseModel,
    };

    for (int op = 0; op < (int) std::size (expected); ++op)
    {
        SCOPED_TRACE ("op " + std::to_string (op));
        probe->op.setValue (op);
        expectPixel (drawPixel (*probe, &globals), expected[op]);
    }
}

} // namespace
} // namespace palvo
