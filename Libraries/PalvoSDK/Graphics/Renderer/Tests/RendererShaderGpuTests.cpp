// The Renderer library's snippets compiled by the shader compiler and drawn on Mesa's llvmpipe
// (EGL surfaceless), what they compute read back from a float target.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Core/ClassRegistry.h"

#include <array>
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
        });
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("RendererShaderGpu", "Common.pglsl");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
    }

    void TearDown() override
    {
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
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
};

//==============================================================================
TEST_F (PalvoSDKRendererShaderGpuTest, TheFullFrameStageMapsTheTopLeftUnitSquareOntoTheWholeTargetYDown)
{
    auto vertex = make<Simple2dVertexShader> ("Simple2dVertexShader");
    auto probe = make<RendererGpuTexCoordProbe> ("RendererGpuTexCoordProbe");
    ASSERT_NE (vertex, nullptr);
    ASSERT_NE (probe, nullptr);

    // Each pixel reads back the position over the unit square that landed on it: placed by
    // (2x - 1, 1 - 2y), that is the pixel's centre in window coordinates, origin at the top left,
    // so (0, 0) lands at clip (-1, 1) and (1, 1) at (1, -1).
    constexpr int width = 4, height = 2;
    const auto pixels = draw (*vertex, *probe, nullptr, width, height);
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

} // namespace
} // namespace palvo
