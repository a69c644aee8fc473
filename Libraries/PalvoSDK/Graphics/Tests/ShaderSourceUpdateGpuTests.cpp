// A shader source replaced while the engine runs: the message hands the new text to the rendering
// service's graphics context (the next draw of the class shows it, read back from Mesa's llvmpipe
// on EGL surfaceless) and marks every frame-buffer renderer as never rendered.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Type/RenderingParameters.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/glm.hpp>

#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
const char* const shaderSourceUpdateStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

const char* const shaderSourceUpdateVertexSource = R"(#include "ShaderSourceUpdateStages.pglsl"
struct ShaderSourceUpdateVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

const char* const shaderSourceUpdateRed = R"(#include "ShaderSourceUpdateStages.pglsl"
struct ShaderSourceUpdateColour
{
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(vec4(1.0, 0.0, 0.0, 1.0)); }
};
)";

const char* const shaderSourceUpdateBlue = R"(#include "ShaderSourceUpdateStages.pglsl"
struct ShaderSourceUpdateColour
{
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(vec4(0.0, 0.25, 1.0, 1.0)); }
};
)";

class ShaderSourceUpdateStagesClass : public test::PglslTestClassOf<zek::Object, ShaderSourceUpdateStagesClass>
{ public: ShaderSourceUpdateStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeShaderSourceUpdateStages", shaderSourceUpdateStages) {} };

class ShaderSourceUpdateVertex : public graphics::VertexShader {};

class ShaderSourceUpdateVertexClass : public test::PglslTestClassOf<ShaderSourceUpdateVertex, ShaderSourceUpdateVertexClass>
{ public: ShaderSourceUpdateVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", shaderSourceUpdateVertexSource) {} };

class ShaderSourceUpdateColour : public graphics::FragmentShader {};

class ShaderSourceUpdateColourClass : public test::PglslTestClassOf<ShaderSourceUpdateColour, ShaderSourceUpdateColourClass>
{ public: ShaderSourceUpdateColourClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", shaderSourceUpdateRed) {} };

/** A class with no snippet of its own. */
class ShaderSourceUpdatePlain : public zek::Object {};

class ShaderSourceUpdatePlainClass : public zek::CppClassOf<ShaderSourceUpdatePlain, ShaderSourceUpdatePlainClass>
{ public: ShaderSourceUpdatePlainClass() : CppClassOf ({ "Object", false }) {} };

//==============================================================================
/** The test's shader classes, a graphics context on EGL surfaceless handed to a rendering service
    whose engine space holds an engine, and two frame-buffer renderers that rendered frame 5. */
class PalvoSDKShaderSourceUpdateGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ShaderSourceUpdateGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<ShaderSourceUpdateStagesClass> ("ShaderSourceUpdateStages"),
            zek::registerClass<ShaderSourceUpdateVertexClass> ("ShaderSourceUpdateVertex"),
            zek::registerClass<ShaderSourceUpdateColourClass> ("ShaderSourceUpdateColour"),
            zek::registerClass<ShaderSourceUpdatePlainClass> ("ShaderSourceUpdatePlain"),
        }, "ShaderSourceUpdateGpu"));
        // llvmpipe reports no video memory: give the frame buffers room, as the surfaceless context
        // does before the context's initialisation reads the card's figures.
        gpu->properties.videoRamUsage.setBound (8ull << 30);

        service = std::make_unique<RenderingService>();
        service->engineSpace.setRootObject (new Engine(), true);
        service->graphicsContext.set (gpu->context.release(), false);
        context = service->getGraphicsContext();
        ASSERT_NE (context, nullptr);

        vertex = test::makeTestObject<ShaderSourceUpdateVertex> ("ShaderSourceUpdateVertex");
        colour = test::makeTestObject<ShaderSourceUpdateColour> ("ShaderSourceUpdateColour");
        globals = std::make_unique<GraphicsRendererGlobals>();
        ASSERT_NE (vertex, nullptr);
        ASSERT_NE (colour, nullptr);

        // Listed on the rendering service's thread, as the engine makes them.
        const zek::Service::ScopedCurrent onRendering (service.get());

        for (auto& renderer : renderers)
        {
            renderer = std::make_unique<FrameBufferRenderer>();
            renderer->initialize (context, nullptr, "ShaderSourceUpdate", false);
            renderer->configure (RenderingParameters(), { 2.0f, 2.0f }, true, false);
            ASSERT_TRUE (renderer->beginRendering());
            renderer->endRendering (5);
            ASSERT_EQ (renderer->getLastRenderedFrame(), 5);
        }
    }

    void TearDown() override
    {
        for (auto& renderer : renderers)
            renderer.reset();

        globals.reset();
        colour.reset();
        vertex.reset();

        if (service != nullptr)
        {
            service->graphicsContext.set (nullptr, false);
            service.reset();
        }

        stopShaderGpu();
    }

    /** The colour the class draws now, or nothing when its program cannot be used. */
    std::optional<glm::vec4> draw()
    {
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 2, 2, [&]
        {
            return context->useProgram (vertex.get(), nullptr, colour.get(), nullptr, globals.get());
        });

        if (! read.has_value())
            return std::nullopt;

        return glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
    }

    static void expectColour (const std::optional<glm::vec4>& drawn, glm::vec4 expected)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], 1.0e-6f) << "component " << i;
    }

    void expectEveryRendererToRenderAgain() const
    {
        for (auto& renderer : renderers)
            EXPECT_EQ (renderer->getLastRenderedFrame(), -1);
    }

    static void setUp (UpdateShaderSourceCodeMessage& message, const char* className, const char* source)
    {
        message.shaderClass.setClass (zek::findClass (className), zek::Notify::no);
        message.sourceCode.setValue (source, zek::Notify::no);
    }

    std::unique_ptr<RenderingService> service;
    graphics::GraphicsContext* context = nullptr;
    std::unique_ptr<ShaderSourceUpdateVertex> vertex;
    std::unique_ptr<ShaderSourceUpdateColour> colour;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    std::unique_ptr<FrameBufferRenderer> renderers[2];
};

//==============================================================================
TEST_F (PalvoSDKShaderSourceUpdateGpuTest, TheNextDrawOfTheClassShowsTheNewSourceAndEveryFrameBufferRendererRendersAgain)
{
    const zek::Service::ScopedCurrent onRendering (service.get());
    expectColour (draw(), { 1.0f, 0.0f, 0.0f, 1.0f });

    UpdateShaderSourceCodeMessage message;
    setUp (message, "ShaderSourceUpdateColour", shaderSourceUpdateBlue);
    zek::ToStringExecutionContext reports;
    message.execute (reports);
    EXPECT_TRUE (reports.getText().isEmpty()) << reports.getText();

    expectEveryRendererToRenderAgain();
    expectColour (draw(), { 0.0f, 0.25f, 1.0f, 1.0f });
}

TEST_F (PalvoSDKShaderSourceUpdateGpuTest, AClassWithoutSnippetChangesNothingButTheFrameNumbers)
{
    const zek::Service::ScopedCurrent onRendering (service.get());
    UpdateShaderSourceCodeMessage message;
    setUp (message, "ShaderSourceUpdatePlain", shaderSourceUpdateBlue);
    zek::ToStringExecutionContext reports;
    message.execute (reports);

    expectEveryRendererToRenderAgain();
    EXPECT_TRUE (reports.getText().contains ("Could not replace the shader source of ShaderSourceUpdatePlain")) << reports.getText();
    EXPECT_FALSE (zek::findClass ("ShaderSourceUpdatePlain")->hasAttribute ("shaderSourceCode"));
    expectColour (draw(), { 1.0f, 0.0f, 0.0f, 1.0f });

    // Nor does a message that names no class.
    UpdateShaderSourceCodeMessage empty;
    zek::ToStringExecutionContext emptyReports;
    empty.execute (emptyReports);
    EXPECT_TRUE (emptyReports.getText().contains ("Could not replace the shader source")) << emptyReports.getText();
    expectColour (draw(), { 1.0f, 0.0f, 0.0f, 1.0f });
}

TEST_F (PalvoSDKShaderSourceUpdateGpuTest, WithoutAnEngineOrAGraphicsContextOnlyTheFrameNumbersChange)
{
    const auto* colourClass = zek::findClass ("ShaderSourceUpdateColour");

    // Outside any rendering service: the message belongs to no engine.
    {
        UpdateShaderSourceCodeMessage message;
        setUp (message, "ShaderSourceUpdateColour", shaderSourceUpdateBlue);
        zek::ToStringExecutionContext reports;
        message.execute (reports);
        EXPECT_TRUE (reports.getText().isEmpty()) << reports.getText();
        expectEveryRendererToRenderAgain();
    }

    // On a rendering service whose engine has no graphics context.
    for (auto& renderer : renderers)
    {
        ASSERT_TRUE (renderer->beginRendering());
        renderer->endRendering (6);
    }

    RenderingService contextless;
    contextless.engineSpace.setRootObject (new Engine(), true);
    {
        const zek::Service::ScopedCurrent onContextless (&contextless);
        UpdateShaderSourceCodeMessage message;
        setUp (message, "ShaderSourceUpdateColour", shaderSourceUpdateBlue);
        zek::ToStringExecutionContext reports;
        message.execute (reports);
        EXPECT_TRUE (reports.getText().isEmpty()) << reports.getText();
    }

    expectEveryRendererToRenderAgain();
    EXPECT_EQ (colourClass->getStringAttribute ("shaderSourceCode", {}), shaderSourceUpdateRed);
    const zek::Service::ScopedCurrent onRendering (service.get());
    expectColour (draw(), { 1.0f, 0.0f, 0.0f, 1.0f });
}

} // namespace
} // namespace palvo
