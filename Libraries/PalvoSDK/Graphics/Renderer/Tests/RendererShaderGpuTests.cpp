// The Renderer library's snippets compiled by the shader compiler and drawn on Mesa's llvmpipe
// (EGL surfaceless), what they compute read back from a float target.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithoutGSVertexShader.h"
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
#include "Zek/Atomic/Real.h"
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

// Declares no variables, since the snippet works from its interpolated input alone, so a single
// instance serves for a target of any size.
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

// Carries the inputs of the fetch snippet. The snippet copies the fetched vertex member by member
// into a GeometryAttributes before choosing a part, so drawing it also compiles that struct and
// checks that the member types of the two agree.
class RendererGpuFetchProbe : public graphics::FragmentShader
{
public:
    RendererGpuFetchProbe()
    {
        // The members are parented to the probe here, in its constructor, so they belong to it
        // before a test sets a value. The list is typed as zek::Object* because the buffer and the
        // integers share only that base.
        for (auto* variable : std::initializer_list<zek::Object*> { &data, &index, &part })
            variable->setParent (this);
    }

    // Flat vertex data, 18 floats a vertex, with no header or padding between vertices.
    zek::Float32Buffer data;
    // The index counts vertices, not floats. The part runs from 0 to 5 in the order position,
    // texCoord, color, normal, tangent, bitangent; any value outside 0 to 4 falls through to the
    // bitangent.
    zek::Integer index, part;
};

class RendererGpuFetchProbeClass : public test::PglslTestClassOf<RendererGpuFetchProbe, RendererGpuFetchProbeClass>
{
public:
    // Each variable carries the name of a member of the snippet's struct and pairs with its type:
    // Float32Buffer with samplerBuffer, Integer with int. Renaming one side means renaming the
    // other.
    RendererGpuFetchProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (RendererGpuFetchProbe, data, "Float32Buffer", false),
                                ZEK_VARIABLE (RendererGpuFetchProbe, index, "Integer", false),
                                ZEK_VARIABLE (RendererGpuFetchProbe, part, "Integer", false) } },
                            "shaderSourceCode", rendererGpuFetchProbeSource) {}
};

// Holds only the selector. The values it reads back come from the globals object passed to the
// draw, not from the probe.
class RendererGpuGlobalsProbe : public graphics::FragmentShader
{
public:
    RendererGpuGlobalsProbe()     { op.setParent (this); }

    // Values 0 and 1 pack scalars into one pixel, 2 and 3 apply the window and the
    // model-view-projection-window matrix to a fixed point, and any other value applies the
    // inverse model matrix.
    zek::Integer op;
};

class RendererGpuGlobalsProbeClass : public test::PglslTestClassOf<RendererGpuGlobalsProbe, RendererGpuGlobalsProbeClass>
{
public:
    RendererGpuGlobalsProbeClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RendererGpuGlobalsProbe, op, "Integer", false) } },
                            "shaderSourceCode", rendererGpuGlobalsProbeSource) {}
};

// Makes the fragment-stage attributes of one vertex whose tangent and bitangent the probe holds
// and writes the part `op` names.
const char* const rendererGpuVaryingsProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "VertexToFragmentAttributes.pglsl"
struct RendererGpuProbeOutput { vec4 color; };
struct RendererGpuVaryingsProbe
{
  int op;
  float tx; float ty; float tz;
  float bx; float by; float bz;
  RendererGpuProbeOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    VertexAttributes v;
    v.position = vec3(1.0, 2.0, 3.0);
    v.texCoord = vec2(0.25, 0.75);
    v.color = vec4(0.1, 0.2, 0.3, 0.4);
    v.normal = vec3(0.0, 0.0, 2.0);
    v.tangent = vec3(tx, ty, tz);
    v.bitangent = vec3(bx, by, bz);
    v.volumeUVW = vec3(0.5, 0.625, 0.75);
    v.seed = 0.125;
    v.age = 0.375;
    VertexToFragmentAttributes r = makeVertexToFragmentAttributes(v);
    if (op == 0) return RendererGpuProbeOutput(r.position);
    if (op == 1) return RendererGpuProbeOutput(vec4(r.viewNormal, 0.0));
    if (op == 2) return RendererGpuProbeOutput(vec4(r.viewTangent, 0.0));
    if (op == 3) return RendererGpuProbeOutput(vec4(r.viewBitangent, 0.0));
    if (op == 4) return RendererGpuProbeOutput(r.color);
    if (op == 5) return RendererGpuProbeOutput(vec4(r.texCoord, r.seed, r.age));
    return RendererGpuProbeOutput(vec4(r.volumeUVW, 0.0));
  }
};
)";

// Feeds makeVertexToFragmentAttributes from the fragment stage, so its results can be read
// directly, with no interpolation or clipping in between. Only the tangent and bitangent vary; the
// other vertex attributes are constants in the snippet, which the expected values of the test
// repeat.
class RendererGpuVaryingsProbe : public graphics::FragmentShader
{
public:
    RendererGpuVaryingsProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &op, &tx, &ty, &tz, &bx, &by, &bz })
            variable->setParent (this);
    }

    zek::Integer op;
    // The two directions are passed as separate scalars, one per component, matching the six
    // floats of the snippet.
    zek::Real tx, ty, tz, bx, by, bz;
};

class RendererGpuVaryingsProbeClass : public test::PglslTestClassOf<RendererGpuVaryingsProbe, RendererGpuVaryingsProbeClass>
{
public:
    RendererGpuVaryingsProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (RendererGpuVaryingsProbe, op, "Integer", false),
                                ZEK_VARIABLE (RendererGpuVaryingsProbe, tx, "Real", false), ZEK_VARIABLE (RendererGpuVaryingsProbe, ty, "Real", false),
                                ZEK_VARIABLE (RendererGpuVaryingsProbe, tz, "Real", false), ZEK_VARIABLE (RendererGpuVaryingsProbe, bx, "Real", false),
                                ZEK_VARIABLE (RendererGpuVaryingsProbe, by, "Real", false), ZEK_VARIABLE (RendererGpuVaryingsProbe, bz, "Real", false) } },
                            "shaderSourceCode", rendererGpuVaryingsProbeSource) {}
};

// A geometry that answers with the interface's defaults, and a modifier that maps the texture
// coordinate's u to u * factor + offset, for the renderer's own vertex stage.
const char* const rendererGpuGeometrySource = R"(#include "Geometry.pglsl"
struct RendererGpuGeometry : Geometry
{
  float unused() { return 0.0; }
};
)";

// The map changes u only and ignores the intensity and its derivatives, so its result depends on
// factor and offset alone. Two such maps generally give different results when swapped, which is
// what makes the order of a stack visible.
const char* const rendererGpuModifierSource = R"(#include "VertexModifier.pglsl"
struct RendererGpuModifier : VertexModifier
{
  float factor;
  float offset;
  void compute(inout VertexAttributes attributes, float intensity, vec2 intensityDerivatives)
  {
    attributes.texCoord.x = attributes.texCoord.x * factor + offset;
  }
};
)";

// Writes the texture coordinate the renderer's vertex stage handed on.
const char* const rendererGpuModifiedProbeSource = R"(#include "VertexToFragmentAttributes.pglsl"
struct RendererGpuProbeOutput { vec4 color; };
struct RendererGpuModifiedProbe
{
  RendererGpuProbeOutput pglslMain(VertexToFragmentAttributes attributes)
  {
    return RendererGpuProbeOutput(vec4(attributes.texCoord, 0.0, 1.0));
  }
};
)";

class RendererGpuGeometry : public DummyGeometry {};

// Registered with "DummyGeometry" as its base, in line with the C++ base class, while the probes
// that are fragment shaders name "Object".
class RendererGpuGeometryClass : public test::PglslTestClassOf<RendererGpuGeometry, RendererGpuGeometryClass>
{ public: RendererGpuGeometryClass() : PglslTestClassOf ({ "DummyGeometry", false }, "shaderSourceCode", rendererGpuGeometrySource) {} };

// One class serves for every entry of the stack; instances differ only in their factor and offset,
// so a test can tell which ran first.
class RendererGpuModifier : public VertexModifier
{
public:
    RendererGpuModifier()
    {
        factor.setParent (this);
        offset.setParent (this);
    }

    zek::Real factor, offset;
};

class RendererGpuModifierClass : public test::PglslTestClassOf<RendererGpuModifier, RendererGpuModifierClass>
{
public:
    RendererGpuModifierClass()
        : PglslTestClassOf ({ "VertexModifier", false, {},
                              { ZEK_VARIABLE (RendererGpuModifier, factor, "Real", false), ZEK_VARIABLE (RendererGpuModifier, offset, "Real", false) } },
                            "shaderSourceCode", rendererGpuModifierSource) {}
};

// Takes VertexToFragmentAttributes where the other probes take EncoderVertexToFragmentAttributes,
// because it is drawn behind the renderer's vertex stage and not behind the full-frame one.
class RendererGpuModifiedProbe : public graphics::FragmentShader {};

class RendererGpuModifiedProbeClass : public test::PglslTestClassOf<RendererGpuModifiedProbe, RendererGpuModifiedProbeClass>
{ public: RendererGpuModifiedProbeClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", rendererGpuModifiedProbeSource) {} };

//==============================================================================
/** The SDK with the probes' classes, and a graphics context of its own on EGL surfaceless, current
    on the test's thread, whose programs get "Common.pglsl" first as the engine's do. */
class PalvoSDKRendererShaderGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper only. The wrapper makes SetUp
        // stop as well, so no shader is created on a context that failed to start. Every probe
        // class has to be in this list for makeTestObject to find it by name.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("RendererShaderGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<RendererGpuTexCoordProbeClass> ("RendererGpuTexCoordProbe"),
            zek::registerClass<RendererGpuFetchProbeClass> ("RendererGpuFetchProbe"),
            zek::registerClass<RendererGpuGlobalsProbeClass> ("RendererGpuGlobalsProbe"),
            zek::registerClass<RendererGpuVaryingsProbeClass> ("RendererGpuVaryingsProbe"),
            zek::registerClass<RendererGpuGeometryClass> ("RendererGpuGeometry"),
            zek::registerClass<RendererGpuModifierClass> ("RendererGpuModifier"),
            zek::registerClass<RendererGpuModifiedProbeClass> ("RendererGpuModifiedProbe"),
        }, "RendererShaderGpu"));
        // Created after the start above, because the class is looked up by name among those the
        // SDK has registered.
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        ASSERT_NE (fullFrame, nullptr);
    }

    void TearDown() override
    {
        // The shader goes first, while the SDK and the graphics context it was used with still
        // exist; stopping them first would leave its destructor to run after they are gone.
        fullFrame.reset();
        stopShaderGpu();
    }

    /** Every pixel of a width x height float target drawn with the two stages, rows bottom first as
        GL reads them; empty, with the compiler's errors reported as a failure, when nothing was drawn. */
    std::vector<std::array<float, 4>> draw (graphics::VertexShader& vertex, graphics::FragmentShader& fragment,
                                            zek::Object* globals, int width, int height)
    {
        // Declared ahead of the draw so that it is in place when the program is compiled, and its
        // errors can be printed by the checks below.
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        // The callback binds the program once the helper asks for it, and its result goes back to
        // the helper. A missing result becomes an empty vector, so callers have a single failure
        // case to test for.
        const auto pixels = graphics::test::drawFullFrameFloatPixels (gl, width, height, [&]
        {
            return gpu->context->useProgram (&vertex, nullptr, &fragment, nullptr, globals);
        }).value_or (std::vector<graphics::test::FloatPixel>());

        // These are EXPECT and not ASSERT because the function returns a value, which a fatal
        // assertion does not allow. The second check also fails a draw that produced pixels but
        // reported errors on the way.
        EXPECT_FALSE (pixels.empty()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixels;
    }
    /** The first pixel drawn by the full-frame stage and fragment on a 1 x 1 target. */
    std::array<float, 4> drawPixel (graphics::FragmentShader& fragment, zek::Object* globals = nullptr)
    {
        const auto pixels = draw (*fullFrame, fragment, globals, 1, 1);
        // NaN fails every EXPECT_NEAR, so a failed draw cannot match an expected value by
        // accident, and front() is not called on an empty vector.
        return pixels.empty() ? std::array<float, 4> { NAN, NAN, NAN, NAN } : pixels.front();
    }

    static void expectPixel (const std::array<float, 4>& drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        // The tolerance is absolute up to a magnitude of 1 and relative above it. An expected 1920
        // may be off by about 0.0192, while an expected 0.25 may be off by 0.00001.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (drawn[(size_t) i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }
    // Lives from the end of SetUp to the start of TearDown, and is shared by the draws that test a
    // fragment snippet on its own.
    std::unique_ptr<Simple2dVertexShader> fullFrame;
};

//==============================================================================
TEST_F (PalvoSDKRendererShaderGpuTest, TheFullFrameStageMapsTheTopLeftUnitSquareOntoTheWholeTargetYDown)
{
    auto probe = test::makeTestObject<RendererGpuTexCoordProbe> ("RendererGpuTexCoordProbe");
    ASSERT_NE (probe, nullptr);

    // Each pixel reads back the position over the unit square that landed on it: placed by
    // (2x - 1, 1 - 2y), that is the pixel's centre in window coordinates, origin at the top left,
    // so (0, 0) lands at clip (-1, 1) and (1, 1) at (1, -1).
    constexpr int width = 4, height = 2;
    // Width and height differ, so a mix-up of the axes would show in the values read back.
    const auto pixels = draw (*fullFrame, *probe, nullptr, width, height);
    // Fatal, because the loops below index the vector without checking its size.
    ASSERT_EQ (pixels.size(), (size_t) (width * height));

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            SCOPED_TRACE ("column " + std::to_string (column) + ", GL row " + std::to_string (row));
            const auto& pixel = pixels[(size_t) (row * width + column)];
            // For the four columns this gives 0.125, 0.375, 0.625 and 0.875 from left to right.
            EXPECT_NEAR (pixel[0], ((float) column + 0.5f) / (float) width, 1.0e-5f);
            // GL row 0 is the bottom one, so v falls as the row rises: 0.75 for row 0 and 0.25 for
            // row 1.
            EXPECT_NEAR (pixel[1], 1.0f - ((float) row + 0.5f) / (float) height, 1.0e-5f);
            // The snippet writes the literal 1.0 here, so an exact comparison holds; it tells a
            // drawn pixel from one left at zero.
            EXPECT_EQ (pixel[3], 1.0f);
        }
    }
}

TEST_F (PalvoSDKRendererShaderGpuTest, AVertexIsFetchedAsEighteenFloatsInTheOrderOfItsAttributes)
{
    auto probe = test::makeTestObject<RendererGpuFetchProbe> ("RendererGpuFetchProbe");
    ASSERT_NE (probe, nullptr);

    // Three vertices whose element k of vertex v holds 100 v + k.
    constexpr int numVertices = 3, floatsPerVertex = 18;
    // Three vertices of 18 floats make 54 elements, and the loops below write each of them once.
    probe->data.setNumElements (numVertices * floatsPerVertex, false);
    for (int v = 0; v < numVertices; ++v)
        for (int k = 0; k < floatsPerVertex; ++k)
            probe->data[(juce::uint64) (v * floatsPerVertex + k)] = (float) (100 * v + k);
    // The elements were written directly, so the change is announced once, after the last write
    // and before the first draw.
    probe->data.changed();

    struct Part { const char* name; int first; int count; };
    // The position in this array is the part number the snippet tests, so the order must stay in
    // step with it. Each first is the sum of the counts before it: 0, 3, 5, 9, 12, 15, and 15 + 3
    // closes the 18 floats.
    const Part parts[] = { { "position", 0, 3 }, { "texCoord", 3, 2 }, { "color", 5, 4 }, { "normal", 9, 3 }, { "tangent", 12, 3 }, { "bitangent", 15, 3 } };

    // Vertex 0 is left out because its offset is 0 whatever the stride; vertices 1 and 2 start at
    // elements 18 and 36 and so pin the stride down.
    for (int vertex : { 1, 2 })
    {
        probe->index.setValue (vertex);

        for (int p = 0; p < (int) std::size (parts); ++p)
        {
            SCOPED_TRACE (juce::String (parts[p].name) + " of vertex " + juce::String (vertex));
            probe->part.setValue (p);
            // The snippet fills unused components with -1, a value no buffer element holds. For
            // the texCoord of vertex 2 the expected pixel is (203, 204, -1, -1).
            glm::vec4 expected (-1.0f);
            for (int c = 0; c < parts[p].count; ++c)
                expected[c] = (float) (100 * vertex + parts[p].first + c);
            expectPixel (drawPixel (*probe), expected);
        }
    }
}

TEST_F (PalvoSDKRendererShaderGpuTest, TheBoundGlobalsReachTheSnippetsMemberByMember)
{
    auto probe = test::makeTestObject<RendererGpuGlobalsProbe> ("RendererGpuGlobalsProbe");
    ASSERT_NE (probe, nullptr);

    // Lives on the test's stack and is handed to each draw by pointer, so it must outlast the loop
    // at the end.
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
    // Unlike a scale, a rotation differs from its transpose, so a matrix applied the wrong way
    // round turns the point in the opposite direction.
    const glm::mat4 inverseModel = glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 0.0f, 1.0f));
    globals.window.setMatrix (window);
    globals.modelViewProjectionWindow.setMatrix (mvpw);
    globals.inverseModel.setMatrix (inverseModel);

    // The same point is written into the snippet. Its w of 1 lets the translation of the window
    // matrix take effect.
    const glm::vec4 point (1.0f, 2.0f, 3.0f, 1.0f);
    // Indexed by op. The matrix entries come to (1.5, 1.75, 3, 1) for the window, (2, 6, 12, 1)
    // for the scale, and about (-0.081, 2.235, 3, 1) for the rotation by 0.5 radians.
    const glm::vec4 expected[] =
    {
        { 1.8f, 1920.0f, 1080.0f, 1.0f },
        { 4.0f, 2.0f, 7.0f, 0.0f },
        // Snippets multiply a row vector by the matrix, which reaches them transposed: M · v.
        window * point, mvpw * point, inverseModel * point,
    };

    for (int op = 0; op < (int) std::size (expected); ++op)
    {
        SCOPED_TRACE ("op " + std::to_string (op));
        probe->op.setValue (op);
        expectPixel (drawPixel (*probe, &globals), expected[op]);
    }
}

TEST_F (PalvoSDKRendererShaderGpuTest, AVertexReachesTheFragmentStageThroughTheCameraOnlyInsideOneAndAZeroTangentStaysZero)
{
    auto probe = test::makeTestObject<RendererGpuVaryingsProbe> ("RendererGpuVaryingsProbe");
    ASSERT_NE (probe, nullptr);

    GraphicsRendererGlobals globals;
    const glm::mat4 window = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, -0.25f, 0.0f));
    const glm::mat4 mvpw = glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 3.0f, 4.0f));
    // The factor of 3 makes a normalised direction distinguishable from one that is not. Because
    // the scale is uniform, a normal keeps the same direction whether it is turned by this matrix
    // or by its inverse transpose.
    const glm::mat4 modelView = glm::scale (glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (1.0f, 0.0f, 0.0f)), glm::vec3 (3.0f));
    globals.window.setMatrix (window);
    globals.modelViewProjectionWindow.setMatrix (mvpw);
    globals.modelView.setMatrix (modelView);

    // Matrices apply as M · v; directions leave out the translation.
    const glm::vec4 position (1.0f, 2.0f, 3.0f, 1.0f);
    // The w of 0 going in drops any translation, and the w of 0 coming out matches the constant
    // the snippet writes for directions.
    const auto viewDirection = [&] (glm::vec3 d) { return glm::vec4 (glm::vec3 (modelView * glm::vec4 (d, 0.0f)), 0.0f); };

    // Sets all seven inputs on every call, so no draw inherits a direction from the one before.
    // The camera flag is not among them and stays as the caller last left it.
    const auto run = [&] (int op, glm::vec3 tangent, glm::vec3 bitangent)
    {
        probe->op.setValue (op);
        probe->tx.setValue (tangent.x);
        probe->ty.setValue (tangent.y);
        probe->tz.setValue (tangent.z);
        probe->bx.setValue (bitangent.x);
        probe->by.setValue (bitangent.y);
        probe->bz.setValue (bitangent.z);
        return drawPixel (*probe, &globals);
    };

    {
        SCOPED_TRACE ("outside a camera only the window places the vertex");
        globals.insideCamera.setValue (false);
        // Gives (1.5, 1.75, 3, 1). The empty braces are zero vectors; the position does not depend
        // on them.
        expectPixel (run (0, {}, {}), window * position);
    }
    {
        SCOPED_TRACE ("inside a camera model, view, projection and window do");
        // Stays true for the rest of the test, so the direction checks below run as inside a
        // camera.
        globals.insideCamera.setValue (true);
        expectPixel (run (0, {}, {}), mvpw * position);
    }

    // The normal is normalised in view space; tangent and bitangent are not, and one of zero length
    // gives zero, not the NaN that normalising it would.
    expectPixel (run (1, {}, {}), glm::vec4 (glm::normalize (glm::vec3 (viewDirection ({ 0.0f, 0.0f, 2.0f }))), 0.0f));

    struct Case { const char* name; glm::vec3 tangent, bitangent; };
    // The four combinations show that each direction is handled by its own length: a zero in one
    // must not blank the other.
    const Case cases[] =
    {
        { "both zero",         {},                        {} },
        { "tangent only",      { 2.0f, 0.0f, 0.0f },      {} },
        { "bitangent only",    {},                        { 0.0f, 0.5f, 0.5f } },
        { "both",              { 0.0f, 0.0f, 1.5f },      { 1.0f, 1.0f, 0.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A tangent of (2, 0, 0) lies on the rotation axis and comes out as (6, 0, 0), its length
        // scaled by 3. One of (0, 0, 1.5) becomes about (0, -2.157, 3.949).
        const auto expected = [&] (glm::vec3 d) { return glm::length (d) > 0.0f ? viewDirection (d) : glm::vec4 (0.0f); };
        expectPixel (run (2, c.tangent, c.bitangent), expected (c.tangent));
        expectPixel (run (3, c.tangent, c.bitangent), expected (c.bitangent));
    }

    // The rest is copied from the vertex.
    expectPixel (run (4, {}, {}), { 0.1f, 0.2f, 0.3f, 0.4f });
    // Packs three attributes into one pixel: u and v, then the seed, then the age.
    expectPixel (run (5, {}, {}), { 0.25f, 0.75f, 0.125f, 0.375f });
    expectPixel (run (6, {}, {}), { 0.5f, 0.625f, 0.75f, 0.0f });
}

TEST_F (PalvoSDKRendererShaderGpuTest, TheRenderersVertexStageAppliesTheModifiersOfItsStackInOrder)
{
    auto stage = test::makeTestObject<GraphicsRendererWithoutGSVertexShader> ("GraphicsRendererWithoutGSVertexShader");
    auto geometry = test::makeTestObject<RendererGpuGeometry> ("RendererGpuGeometry");
    auto first = test::makeTestObject<RendererGpuModifier> ("RendererGpuModifier");
    auto second = test::makeTestObject<RendererGpuModifier> ("RendererGpuModifier");
    auto probe = test::makeTestObject<RendererGpuModifiedProbe> ("RendererGpuModifiedProbe");
    // One fatal check covers all five objects, since every one of them is dereferenced below.
    ASSERT_TRUE (stage != nullptr && geometry != nullptr && first != nullptr && second != nullptr && probe != nullptr);

    // Outside a camera with the identity window, the triangle's clip positions pass as they are.
    GraphicsRendererGlobals globals;
    // Set once, as every case shares the geometry; only the modifier stack changes between draws.
    stage->geometry.set (geometry.get(), false);
    first->factor.setValue (2.0);
    first->offset.setValue (1.0);
    second->factor.setValue (3.0);
    second->offset.setValue (0.5);

    // The vertices carry no texture coordinate (u = 0): (0 * 2 + 1) * 3 + 0.5 in stack order,
    // (0 * 3 + 0.5) * 2 + 1 the other way round, and 0 without modifiers.
    struct Case { const char* name; std::vector<RendererGpuModifier*> stack; float u; };
    // The two-entry cases hold the same modifiers and differ only in order, so 3.5 against 2 can
    // come from nothing but the order of application.
    const Case cases[] =
    {
        { "none",           {},                               0.0f },
        { "first",          { first.get() },                  1.0f },
        { "first, second",  { first.get(), second.get() },    3.5f },
        { "second, first",  { second.get(), first.get() },    2.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Empties the stack left by the previous case; without it the modifiers would pile up and
        // each later case would be computed from the wrong chain.
        stage->vertexModifiers.clear (false);
        for (auto* modifier : c.stack)
            stage->vertexModifiers.add (modifier, false);

        // Uses the renderer's stage in place of the full-frame one. All vertices start from the
        // same u, so interpolation leaves it constant and one pixel is enough.
        const auto pixels = draw (*stage, *probe, &globals, 1, 1);
        // Guards the access to the first pixel; a failed draw ends the test here and skips the
        // remaining cases.
        ASSERT_EQ (pixels.size(), 1u);
        EXPECT_NEAR (pixels[0][0], c.u, 1.0e-5f);
    }
}

} // namespace
} // namespace palvo
