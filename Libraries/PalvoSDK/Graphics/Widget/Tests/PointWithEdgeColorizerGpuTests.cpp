// The point helpers' edge colorizer drawn on Mesa's llvmpipe (EGL surfaceless): a probe asks it for
// the colour of every pixel of a square target, the square's position across the handle given as
// the fragment's coordinates, and the float pixels are read back.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"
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

namespace palvo
{
namespace
{

//==============================================================================
const char* const pointColorizerGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

const char* const pointColorizerGpuVertexSource = R"(#include "PointColorizerGpuStages.pglsl"
struct PointColorizerGpuVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// The colour `shader` gives at the target's position, scaled by `zoom` around the centre (a zoom
// above 1 shows the handle smaller than the target).
const char* const pointColorizerGpuProbeSource = R"(#include "PointColorizerGpuStages.pglsl"
#include "FragmentColorShader.pglsl"
struct PointColorizerGpuProbe
{
  FragmentColorShader shader;
  float zoom;
  FragmentOutput pglslMain(FragmentInput f)
  {
    FragmentAttributes attributes;
    attributes.color = vec4(1.0);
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

class PointColorizerGpuStagesClass : public test::PglslTestClassOf<zek::Object, PointColorizerGpuStagesClass>
{ public: PointColorizerGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludePointColorizerGpuStages", pointColorizerGpuStages) {} };

class PointColorizerGpuVertex : public graphics::VertexShader {};

class PointColorizerGpuVertexClass : public test::PglslTestClassOf<PointColorizerGpuVertex, PointColorizerGpuVertexClass>
{ public: PointColorizerGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", pointColorizerGpuVertexSource) {} };

class PointColorizerGpuProbe : public graphics::FragmentShader
{
public:
    PointColorizerGpuProbe()
    {
        shader.setParent (this);
        zoom.setParent (this);
    }

    zek::ObjectWeakPointer shader;
    zek::Real zoom { 1.0 };
};

class PointColorizerGpuProbeClass : public test::PglslTestClassOf<PointColorizerGpuProbe, PointColorizerGpuProbeClass>
{
public:
    PointColorizerGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (PointColorizerGpuProbe, shader, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (PointColorizerGpuProbe, zoom, "Real", false) } },
                            "shaderSourceCode", pointColorizerGpuProbeSource) {}
};

//==============================================================================
/** The SDK with the probe's classes and a graphics context of its own. */
class PalvoSDKPointColorizerGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("PointColorizerGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<PointColorizerGpuStagesClass> ("PointColorizerGpuStages"),
            zek::registerClass<PointColorizerGpuVertexClass> ("PointColorizerGpuVertex"),
            zek::registerClass<PointColorizerGpuProbeClass> ("PointColorizerGpuProbe"),
        }, "PointColorizerGpu"));
        vertex = test::makeTestObject<PointColorizerGpuVertex> ("PointColorizerGpuVertex");
        probe = test::makeTestObject<PointColorizerGpuProbe> ("PointColorizerGpuProbe");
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

    /** The middle row of a size x size target, left to right, as the colorizer paints it. */
    std::vector<glm::vec4> drawRow (PointWithEdgeColorizer& colorizer, int size, double zoom)
    {
        probe->shader.set (&colorizer, false);
        probe->zoom.setValue (zoom);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto pixels = graphics::test::drawFullFrameFloatPixels (gl, size, size, [&]
        {
            return gpu->context->useProgram (vertex.get(), nullptr, probe.get(), nullptr, globals.get());
        });

        EXPECT_TRUE (pixels.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        std::vector<glm::vec4> row;

        if (pixels.has_value())
            for (int x = 0; x < size; ++x)
            {
                const auto& p = (*pixels)[(size_t) ((size / 2) * size + x)];
                row.emplace_back (p[0], p[1], p[2], p[3]);
            }

        return row;
    }

    /** The row as letters: C the colour, E the edge colour, H the halo, . nothing drawn. */
    static juce::String describe (const std::vector<glm::vec4>& row, glm::vec4 colour)
    {
        const glm::vec4 edge (1.0f - colour.r, 1.0f - colour.g, 1.0f - colour.b, colour.a);
        const glm::vec4 halo (colour.r, colour.g, colour.b, colour.a * 0.2f);
        auto near = [] (glm::vec4 a, glm::vec4 b) { return glm::all (glm::lessThan (glm::abs (a - b), glm::vec4 (1.0e-5f))); };
        juce::String text;

        for (auto& p : row)
            text << (near (p, colour) ? "C" : near (p, edge) ? "E" : near (p, halo) ? "H" : near (p, glm::vec4 (0.0f)) ? "." : "?");

        return text;
    }

    std::unique_ptr<PointColorizerGpuVertex> vertex;
    std::unique_ptr<PointColorizerGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

//==============================================================================
TEST_F (PalvoSDKPointColorizerGpuTest, AHandleIsASquareWithAnInverseOutlineAndCentreAndAHaloWhenHovered)
{
    PointWithEdgeColorizer colorizer;
    const glm::vec4 green (0.0f, 1.0f, 0.0f, 0.8f);

    // Not hovered, radius 7: a 9-pixel square, its outline and centre magenta.
    colorizer.set (green, 7.0f, false);
    const auto plain = drawRow (colorizer, 9, 1.0);
    EXPECT_EQ (describe (plain, green), "ECCCECCCE");
    ASSERT_EQ (plain.size(), 9u);
    EXPECT_EQ (plain[0], glm::vec4 (1.0f, 0.0f, 1.0f, 0.8f)) << "magenta at the colour's alpha";

    // Drawn smaller than a 21-pixel target, the plain handle leaves the rest untouched.
    EXPECT_EQ (describe (drawRow (colorizer, 21, 21.0 / 9.0), green), "......ECCCECCCE......");

    // Hovered: a 21-pixel square whose outer ring is the halo at a fifth of the alpha.
    colorizer.set (green, 7.0f, true);
    const auto hovered = drawRow (colorizer, 21, 1.0);
    EXPECT_EQ (describe (hovered, green), "HHHHHHECCCECCCEHHHHHH");
    ASSERT_EQ (hovered.size(), 21u);
    EXPECT_NEAR (hovered[0].a, 0.16f, 1.0e-6f);

    // Selected red: cyan outline and centre.
    const glm::vec4 red (1.0f, 0.0f, 0.0f, 1.0f);
    colorizer.set (red, 7.0f, false);
    const auto selected = drawRow (colorizer, 9, 1.0);
    EXPECT_EQ (describe (selected, red), "ECCCECCCE");
    EXPECT_EQ (selected[4], glm::vec4 (0.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace
} // namespace palvo
