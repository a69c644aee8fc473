// A shader source replaced while the engine runs: the message hands the new text to the rendering
// service's graphics context and marks every frame-buffer renderer as never rendered; the next pass
// of each draws the class through its concrete renderer in the new colour (read back from Mesa's
// llvmpipe on EGL surfaceless).

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Type/RenderingParameters.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/glm.hpp>

#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
// A colour shader whose snippet gives red; the message replaces it with one that gives blue.
const char* const shaderSourceUpdateRed = R"(#include "FragmentColorShader.pglsl"
struct ShaderSourceUpdateColour : FragmentColorShader
{
  vec4 compute(const in FragmentAttributes attributes) { return vec4(1.0, 0.0, 0.0, 1.0); }
};
)";

const char* const shaderSourceUpdateBlue = R"(#include "FragmentColorShader.pglsl"
struct ShaderSourceUpdateColour : FragmentColorShader
{
  vec4 compute(const in FragmentAttributes attributes) { return vec4(0.0, 0.25, 1.0, 1.0); }
};
)";

class ShaderSourceUpdateColour : public FragmentColorShader {};

class ShaderSourceUpdateColourClass : public test::PglslTestClassOf<ShaderSourceUpdateColour, ShaderSourceUpdateColourClass>
{ public: ShaderSourceUpdateColourClass() : PglslTestClassOf ({ "FragmentColorShader", false }, "shaderSourceCode", shaderSourceUpdateRed) {} };

/** A class with no snippet of its own. */
class ShaderSourceUpdatePlain : public zek::Object {};

class ShaderSourceUpdatePlainClass : public zek::CppClassOf<ShaderSourceUpdatePlain, ShaderSourceUpdatePlainClass>
{ public: ShaderSourceUpdatePlainClass() : CppClassOf ({ "Object", false }) {} };

const glm::vec4 shaderSourceUpdateRedPixel { 1.0f, 0.0f, 0.0f, 1.0f };
const glm::vec4 shaderSourceUpdateBluePixel { 0.0f, 64.0f / 255.0f, 1.0f, 1.0f };

//==============================================================================
/** The test's shader classes and a graphics context on EGL surfaceless with its standard resources,
    handed to a rendering service whose engine space holds an engine, and two frame-buffer renderers
    whose passes draw the colour shader through their concrete renderers; both drew frame 5 in red. */
class PalvoSDKShaderSourceUpdateGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ShaderSourceUpdateGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<ShaderSourceUpdateColourClass> ("ShaderSourceUpdateColour"),
            zek::registerClass<ShaderSourceUpdatePlainClass> ("ShaderSourceUpdatePlain"),
        }, "ShaderSourceUpdateGpu", juce::StringArray { "color0", "color1" }));
        // llvmpipe reports no video memory: give the frame buffers room, as the surfaceless context
        // does before the context's initialisation reads the card's figures.
        gpu->properties.videoRamUsage.setBound (8ull << 30);

        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        service = std::make_unique<RenderingService>();
        service->engineSpace.setRootObject (new Engine(), true);
        service->graphicsContext.set (gpu->context.release(), false);
        context = service->getGraphicsContext();
        ASSERT_NE (context, nullptr);

        colour = test::makeTestObject<ShaderSourceUpdateColour> ("ShaderSourceUpdateColour");
        ASSERT_NE (colour, nullptr);

        // Listed on the rendering service's thread, as the engine makes them.
        const zek::Service::ScopedCurrent onRendering (service.get());

        for (auto& renderer : renderers)
        {
            renderer = std::make_unique<FrameBufferRenderer>();
            renderer->initialize (context, nullptr, "ShaderSourceUpdate", false);
            renderer->configure (RenderingParameters(), { 4.0f, 4.0f }, true, false);
            ASSERT_NE (renderer->getGraphicsRenderer(), nullptr);
            renderer->getGraphicsRenderer()->setStandardResources (resources.get());
            renderer->getGraphicsRenderer()->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);

            expectColour (renderPass (*renderer, 5), shaderSourceUpdateRedPixel);
            ASSERT_EQ (renderer->getLastRenderedFrame(), 5);
        }
    }

    void TearDown() override
    {
        for (auto& renderer : renderers)
            renderer.reset();

        colour.reset();

        if (resources != nullptr && context != nullptr)
            resources->release (*context);

        resources.reset();

        if (service != nullptr)
        {
            service->graphicsContext.set (nullptr, false);
            service.reset();
        }

        stopShaderGpu();
    }

    /** One pass of renderer: cleared, then the colour shader drawn over the whole target through the
        renderer's concrete renderer; the colour of a pixel inside, or nothing when the pass or the
        draw could not begin. */
    std::optional<glm::vec4> renderPass (FrameBufferRenderer& renderer, juce::int64 frameNumber)
    {
        graphics::test::ReportCollector reports;

        if (! renderer.beginRendering())
            return std::nullopt;

        renderer.bindAndClear (graphics::GraphicsColor { 0.0f, 0.0f, 0.0f, 0.0f }, false);
        auto& graphicsRenderer = *renderer.getGraphicsRenderer();
        std::optional<glm::vec4> pixel;

        if (graphicsRenderer.beginDraw (colour.get(), nullptr))
        {
            graphicsRenderer.drawQuad();
            graphicsRenderer.endDraw();
            // The pass binds its frame buffer for drawing: read from the same one.
            auto& gl = gpu->native->getFunctionTable().gl();
            GLint drawn = 0, read = 0;
            gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
            gl.GetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &read);
            gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
            glm::vec4 value (-1.0f);
            gl.ReadPixels (1, 1, 1, 1, GL_RGBA, GL_FLOAT, &value[0]);
            gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) read);

            if (gl.GetError() == GL_NO_ERROR)
                pixel = value;
        }

        renderer.endRendering (frameNumber);
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixel;
    }

    static void expectColour (const std::optional<glm::vec4>& drawn, glm::vec4 expected)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], 0.5f / 255.0f) << "component " << i;
    }

    void expectEveryRendererToRenderAgain() const
    {
        for (auto& renderer : renderers)
            EXPECT_EQ (renderer->getLastRenderedFrame(), -1);
    }

    /** Executes a message that gives the class named className the snippet source, on the service
        current on this thread; what it reported. */
    static juce::String executeUpdate (const char* className, const char* source)
    {
        UpdateShaderSourceCodeMessage message;
        message.shaderClass.setClass (zek::findClass (className), zek::Notify::no);
        message.sourceCode.setValue (source, zek::Notify::no);
        zek::ToStringExecutionContext reports;
        message.execute (reports);
        return reports.getText();
    }

    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<RenderingService> service;
    graphics::GraphicsContext* context = nullptr;
    std::unique_ptr<ShaderSourceUpdateColour> colour;
    std::unique_ptr<FrameBufferRenderer> renderers[2];
};

//==============================================================================
TEST_F (PalvoSDKShaderSourceUpdateGpuTest, TheNextDrawOfTheClassShowsTheNewSourceAndEveryFrameBufferRendererRendersAgain)
{
    const zek::Service::ScopedCurrent onRendering (service.get());
    const auto reports = executeUpdate ("ShaderSourceUpdateColour", shaderSourceUpdateBlue);
    EXPECT_TRUE (reports.isEmpty()) << reports;

    expectEveryRendererToRenderAgain();

    for (auto& renderer : renderers)
        expectColour (renderPass (*renderer, 6), shaderSourceUpdateBluePixel);
}

TEST_F (PalvoSDKShaderSourceUpdateGpuTest, AClassWithoutSnippetChangesNothingButTheFrameNumbers)
{
    const zek::Service::ScopedCurrent onRendering (service.get());
    const auto reports = executeUpdate ("ShaderSourceUpdatePlain", shaderSourceUpdateBlue);

    expectEveryRendererToRenderAgain();
    EXPECT_TRUE (reports.contains ("Could not replace the shader source of ShaderSourceUpdatePlain")) << reports;
    EXPECT_FALSE (zek::findClass ("ShaderSourceUpdatePlain")->hasAttribute ("shaderSourceCode"));
    expectColour (renderPass (*renderers[0], 6), shaderSourceUpdateRedPixel);

    // Nor does a message that names no class.
    UpdateShaderSourceCodeMessage empty;
    zek::ToStringExecutionContext emptyReports;
    empty.execute (emptyReports);
    EXPECT_TRUE (emptyReports.getText().contains ("Could not replace the shader source")) << emptyReports.getText();
    expectColour (renderPass (*renderers[0], 6), shaderSourceUpdateRedPixel);
}

TEST_F (PalvoSDKShaderSourceUpdateGpuTest, WithoutAnEngineOrAGraphicsContextOnlyTheFrameNumbersChange)
{
    const auto* colourClass = zek::findClass ("ShaderSourceUpdateColour");

    // Outside any rendering service: the message belongs to no engine.
    {
        const auto reports = executeUpdate ("ShaderSourceUpdateColour", shaderSourceUpdateBlue);
        EXPECT_TRUE (reports.isEmpty()) << reports;
        expectEveryRendererToRenderAgain();
    }

    // On a rendering service whose engine has no graphics context.
    for (auto& renderer : renderers)
        expectColour (renderPass (*renderer, 6), shaderSourceUpdateRedPixel);

    RenderingService contextless;
    contextless.engineSpace.setRootObject (new Engine(), true);
    {
        const zek::Service::ScopedCurrent onContextless (&contextless);
        const auto reports = executeUpdate ("ShaderSourceUpdateColour", shaderSourceUpdateBlue);
        EXPECT_TRUE (reports.isEmpty()) << reports;
    }

    expectEveryRendererToRenderAgain();
    EXPECT_EQ (colourClass->getStringAttribute ("shaderSourceCode", {}), shaderSourceUpdateRed);
    const zek::Service::ScopedCurrent onRendering (service.get());
    expectColour (renderPass (*renderers[0], 6), shaderSourceUpdateRedPixel);
}

} // namespace
} // namespace palvo
