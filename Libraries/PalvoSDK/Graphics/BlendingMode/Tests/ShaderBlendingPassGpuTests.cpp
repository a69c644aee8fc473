// Shader blending modes in a frame-buffer pass on llvmpipe (EGL surfaceless): the pass's renderer
// draws quads through the technique of its current mode, which copies the pass's target before each
// draw, and the result is read back from the pass's output texture.

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Atomic/Real.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
/** The SDK with the test's colour shader, a surfaceless context whose programs write "color0" and
    "color1", its standard resources, and a frame-buffer pass of one float colour target whose
    renderer draws with those resources. */
class PalvoSDKShaderBlendingPassTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ShaderBlendingPassGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<test::UniformColourTestShaderClass> ("UniformColourTestShader"),
        }, "ShaderBlendingPassGpu", juce::StringArray { "color0", "color1" }));

        // llvmpipe tells the context of no video memory: give its frame buffers room.
        gpu->properties.videoRamUsage.setBound (1ull << 30);
        gpu->properties.videoRamUsage.setValue (0);

        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        colour = test::makeTestObject<test::UniformColourTestShader> ("UniformColourTestShader");
        ASSERT_NE (colour, nullptr);

        pass = std::make_unique<FrameBufferRenderer>();
        pass->setResolution (8, 8);
        pass->getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                               graphics::PixelComponents::colorWithAlpha,
                                                               graphics::PixelType::hdr32Bits, true, true,
                                                               graphics::CubeFace::positiveX);
        pass->initialize (gpu->context.get(), &owner, "ShaderBlendingPass", false);
        ASSERT_NE (pass->getGraphicsRenderer(), nullptr);
        pass->getGraphicsRenderer()->setStandardResources (resources.get());
        pass->getGraphicsRenderer()->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    }

    void TearDown() override
    {
        if (pass != nullptr)
            pass->releaseFrameBuffer();

        pass.reset();
        colour.reset();

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        stopShaderGpu();
    }

    /** One pass: cleared to clear, a red triangle over the top-left half of the target in "normal"
        when halfRed, then one quad over the whole target in mode per colour. */
    void runPass (juce::int64 frame, glm::vec4 clear, int mode, const std::vector<glm::vec4>& colours, bool halfRed = false)
    {
        ASSERT_TRUE (pass->beginRendering());
        pass->bindAndClear ({ clear.r, clear.g, clear.b, clear.a }, false);
        auto& renderer = *pass->getGraphicsRenderer();

        if (halfRed)
        {
            renderer.pushBlendingMode (BlendingMode::normal);
            colour->set ({ 1.0f, 0.0f, 0.0f, 1.0f });
            ASSERT_TRUE (renderer.beginDraw (colour.get(), nullptr));
            renderer.drawTriangle (glm::vec3 (0.0f), glm::vec3 (1.0f, 0.0f, 0.0f), glm::vec3 (0.0f, 1.0f, 0.0f));
            renderer.endDraw();
            renderer.popBlendingMode();
        }

        renderer.pushBlendingMode (mode);

        for (auto& c : colours)
        {
            colour->set (c);
            renderer.renderQuad (*colour);
        }

        renderer.popBlendingMode();
        pass->endRendering (frame);
    }

    /** The pass's colour target 0. */
    std::vector<glm::vec4> readTarget()
    {
        auto* buffer = pass->getFrameBuffer() != nullptr ? pass->getFrameBuffer()->getPixel2dBuffer (0) : nullptr;
        EXPECT_NE (buffer, nullptr);
        if (buffer == nullptr)
            return {};

        auto& gl = gpu->native->getFunctionTable().gl();
        std::vector<glm::vec4> pixels ((size_t) (buffer->getWidth() * buffer->getHeight()));
        gl.BindTexture (GL_TEXTURE_2D, buffer->getTextureId());
        gl.GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, pixels.data());
        gl.BindTexture (GL_TEXTURE_2D, 0);
        return pixels;
    }

    ShaderBlendingModeTechnique* techniqueOf (int mode)
    {
        return dynamic_cast<ShaderBlendingModeTechnique*> (resources->getBlendingModeTechnique (mode));
    }

    static void expectEveryPixel (const std::vector<glm::vec4>& pixels, glm::vec4 expected)
    {
        ASSERT_FALSE (pixels.empty());
        for (auto& p : pixels)
            for (int i = 0; i < 4; ++i)
                ASSERT_NEAR (p[i], expected[i], 1.0e-3f) << "component " << i;
    }

    zek::Object owner;
    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<test::UniformColourTestShader> colour;
    std::unique_ptr<FrameBufferRenderer> pass;
};

//==============================================================================
TEST_F (PalvoSDKShaderBlendingPassTest, TwoDarkenDrawsInAPassShareOneSnapshotAndTheSecondSeesTheFirst)
{
    // 0.3 over 0.6 leaves 0.3; 0.5 then darkens that 0.3 (it would leave 0.5 over the cleared 0.6).
    runPass (1, { 0.6f, 0.6f, 0.6f, 1.0f }, BlendingMode::darken, { { 0.3f, 0.3f, 0.3f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f } });
    expectEveryPixel (readTarget(), { 0.3f, 0.3f, 0.3f, 1.0f });

    auto* darken = techniqueOf (BlendingMode::darken);
    ASSERT_NE (darken, nullptr);
    auto* snapshot = darken->getSnapshot();
    ASSERT_NE (snapshot, nullptr);
    EXPECT_TRUE (snapshot->getParameters().equals (pass->getFrameBuffer()->getParameters()));
    EXPECT_EQ (darken->getSnapshotSampler().getPixelBuffer(), nullptr) << "detached after the draw";

    // A later pass over the same target reuses it, and the formula of another mode has its own.
    runPass (2, { 0.25f, 0.5f, 0.75f, 1.0f }, BlendingMode::difference, { { 0.5f, 0.5f, 0.5f, 1.0f } });
    expectEveryPixel (readTarget(), { 0.25f, 0.0f, 0.25f, 1.0f });
    EXPECT_EQ (darken->getSnapshot(), snapshot);
    ASSERT_NE (techniqueOf (BlendingMode::difference), nullptr);
    EXPECT_NE (techniqueOf (BlendingMode::difference)->getSnapshot(), nullptr);
}

TEST_F (PalvoSDKShaderBlendingPassTest, EachFragmentBlendsWithWhatItsOwnPixelHeld)
{
    // Half the target red (a triangle off the diagonal, so that any flip or turn moves it), the rest
    // the grey it was cleared to; darkening it with white leaves each pixel as it was, which it does
    // only if each fragment read its own pixel of the snapshot.
    const glm::vec4 grey (0.25f, 0.25f, 0.25f, 1.0f);
    runPass (1, grey, BlendingMode::darken, {}, true);
    const auto held = readTarget();
    runPass (2, grey, BlendingMode::darken, { { 1.0f, 1.0f, 1.0f, 1.0f } }, true);
    const auto darkened = readTarget();

    ASSERT_EQ (held.size(), 64u);
    ASSERT_EQ (darkened.size(), held.size());
    int red = 0;
    for (auto& p : held)
        red += p.r > 0.5f ? 1 : 0;
    EXPECT_GT (red, 16);
    EXPECT_LT (red, 48);

    for (size_t i = 0; i < held.size(); ++i)
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR (darkened[i][c], held[i][c], 1.0e-3f) << "pixel " << i << " component " << c;
}

TEST_F (PalvoSDKShaderBlendingPassTest, ATargetOfAnotherSizeMakesTheSnapshotAgainAtThatSize)
{
    runPass (1, { 0.6f, 0.6f, 0.6f, 1.0f }, BlendingMode::darken, { { 0.3f, 0.3f, 0.3f, 1.0f } });
    auto* darken = techniqueOf (BlendingMode::darken);
    ASSERT_NE (darken, nullptr);
    ASSERT_NE (darken->getSnapshot(), nullptr);
    EXPECT_EQ (darken->getSnapshot()->getParameters().width.getValue(), 8);

    pass->setResolution (6, 4);
    runPass (2, { 0.6f, 0.6f, 0.6f, 1.0f }, BlendingMode::darken, { { 0.3f, 0.3f, 0.3f, 1.0f } });
    ASSERT_NE (darken->getSnapshot(), nullptr);
    EXPECT_EQ (darken->getSnapshot()->getParameters().width.getValue(), 6);
    EXPECT_EQ (darken->getSnapshot()->getParameters().height.getValue(), 4);
    expectEveryPixel (readTarget(), { 0.3f, 0.3f, 0.3f, 1.0f });
}

} // namespace
} // namespace palvo
