// Frame-buffer passes on a real context (EGL surfaceless, llvmpipe), read back from their targets:
// the standard resources' BRDF integration map, a full-frame pass, quads replacing what the target
// held in the form its first target stores, and a pass into a lower level of a held frame buffer.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/BlendingMode/AlphaPremulBlendFragmentShader.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"

#include <gtest/gtest.h>

#include <array>

namespace palvo
{
namespace
{

class PalvoSDKFrameBufferRendererGpu : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        gpu = std::make_unique<test::SurfacelessGraphicsContext> (makeEngineShaderInterface());
        ASSERT_TRUE (gpu->isValid()) << "no EGL surfaceless context";
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("FrameBufferRendererGpu-" + juce::Uuid().toString());
        folder.createDirectory();
        gpu->context->getShaderEngine().setProgramFolder (folder.getChildFile ("programs"));
        gpu->context->getShaderEngine().setDumpFolder (folder);
        ASSERT_TRUE (gpu->context->initialize (zek::getCurrentExecutionContext(), "Test Board", false));
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();
    }

    void TearDown() override
    {
        if (resources != nullptr && gpu != nullptr && gpu->context != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        gpu.reset();
        folder.deleteRecursively();
    }

    GladGLContext& gl()     { return gpu->native->getFunctionTable().gl(); }

    /** The map's texel at column x and stored row y (rows as the target stores them). */
    std::array<float, 4> readMapTexel (int x, int y)
    {
        return readTexel (*resources->getBrdfIntegrationMap().renderer, x, y);
    }

    /** The texel at column x and stored row y of renderer's first target. */
    std::array<float, 4> readTexel (FrameBufferRenderer& renderer, int x, int y)
    {
        auto* frameBuffer = renderer.getFrameBuffer();
        std::array<float, 4> texel {};

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return texel;

        GLint drawn = 0;
        gl().GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl().BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        gl().ReadPixels (x, y, 1, 1, GL_RGBA, GL_FLOAT, texel.data());
        frameBuffer->unbind();
        return texel;
    }

    std::unique_ptr<test::SurfacelessGraphicsContext> gpu;
    std::unique_ptr<GraphicsStandardResources> resources;
    juce::File folder;
};

TEST_F (PalvoSDKFrameBufferRendererGpu, TheMapHoldsTheSplitSumScaleAndBiasInHalfFloats)
{
    resources->prepareBrdfIntegrationMap (*gpu->context);
    auto& renderer = *resources->getBrdfIntegrationMap().renderer;
    auto* output = renderer.getFirstOutputTexture();
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->gamma.getValue(), 1.0);

    auto* pixels = output->getPixelBuffer();
    ASSERT_NE (pixels, nullptr);
    EXPECT_EQ (pixels->getWidth(), 512u);
    EXPECT_EQ (pixels->getHeight(), 512u);

    // 16-bit floating-point components.
    GLint internalFormat = 0;
    gl().BindTexture (GL_TEXTURE_2D, pixels->getTextureId());
    gl().GetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    gl().BindTexture (GL_TEXTURE_2D, 0);
    EXPECT_TRUE (internalFormat == GL_RGB16F || internalFormat == GL_RGBA16F) << std::hex << internalFormat;

    // The renderer draws window coordinates with y down, so the texture's v = 1 (roughness 0) lands
    // in the first row GL stores: the rows rise with the roughness, as the split-sum lookup reads the
    // map (u the cosine, t the roughness). Seen along the normal of a mirror, all of the light comes
    // back: scale 1, bias 0.
    const auto mirror = readMapTexel (511, 0);
    EXPECT_GT (mirror[0], 0.95f);
    EXPECT_LT (mirror[1], 0.05f);
    EXPECT_FLOAT_EQ (mirror[3], 1.0f);

    // Along the normal, the rougher the surface the less comes back.
    const auto halfRough = readMapTexel (511, 256);
    const auto rough = readMapTexel (511, 511);
    EXPECT_LT (halfRough[0], mirror[0]);
    EXPECT_LT (rough[0], halfRough[0]);
}

// The full-frame pass on a real context: the shader fills the whole target, which the pass publishes.
TEST_F (PalvoSDKFrameBufferRendererGpu, AFullFramePassFillsTheTargetWithTheShader)
{
    FrameBufferRenderer renderer;
    renderer.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                              graphics::PixelComponents::colorWithAlpha,
                                                              graphics::PixelType::hdr16Bits, true, true,
                                                              graphics::CubeFace::positiveX);
    renderer.setResolution (8, 4);
    renderer.initialize (gpu->context.get(), nullptr, "Full frame", true);
    renderer.getGraphicsRenderer()->setStandardResources (resources.get());

    UniformColorizer colour;
    colour.color.setRGBA (0.0, 1.0, 0.0, 0.5);
    AlphaPremulBlendFragmentShader shader;
    shader.colorShader.set (&colour, false);

    const auto& outputs = renderer.renderFullFrame (shader);
    ASSERT_EQ (outputs.size(), 1u);
    EXPECT_EQ (renderer.getLastRenderedFrame(), -1);

    for (auto [x, y] : { std::pair<int, int> { 0, 0 }, { 7, 3 }, { 4, 2 } })
    {
        const auto texel = readTexel (renderer, x, y);
        EXPECT_NEAR (texel[0], 0.0f, 1.0e-3f);
        EXPECT_NEAR (texel[1], 0.5f, 1.0e-3f) << "premultiplied";
        EXPECT_NEAR (texel[3], 0.5f, 1.0e-3f);
    }

    // A pass that cannot begin leaves no output.
    renderer.setResolution (0, 4);
    EXPECT_TRUE (renderer.renderFullFrame (shader).empty());
    renderer.releaseFrameBuffer();
}

// A replace draw writes the colour the way the first target stores colours: premultiplied into a
// premultiplied 2D target, straight into one described without premultiplied alpha, and straight
// into a render buffer (which states nothing about its alpha).
TEST_F (PalvoSDKFrameBufferRendererGpu, AReplaceQuadIsWrittenAsTheFirstTargetStoresColours)
{
    struct Case { const char* name; int targetType; bool premultipliedAlpha; std::array<float, 4> expected; };
    const Case cases[] = {
        { "premultiplied 2D target", graphics::RenderTargetType::pixel2dBuffer, true, { 128.0f, 0.0f, 0.0f, 128.0f } },
        { "straight 2D target", graphics::RenderTargetType::pixel2dBuffer, false, { 255.0f, 0.0f, 0.0f, 128.0f } },
        { "render buffer first", graphics::RenderTargetType::buffer, true, { 255.0f, 0.0f, 0.0f, 128.0f } },
    };

    UniformColorizer colour;
    colour.color.setRGBA (1.0, 0.0, 0.0, 0.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameBufferRenderer renderer;
        renderer.getFrameBufferParameters().addColorRenderTarget (c.targetType, graphics::PixelComponents::colorWithAlpha,
                                                                  graphics::PixelType::clamped8Bits, c.premultipliedAlpha,
                                                                  true, graphics::CubeFace::positiveX);
        renderer.setResolution (4, 4);
        renderer.initialize (gpu->context.get(), nullptr, "Replace", false);
        auto& graphicsRenderer = *renderer.getGraphicsRenderer();
        graphicsRenderer.setStandardResources (resources.get());
        graphicsRenderer.setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);

        ASSERT_TRUE (renderer.beginRendering());
        renderer.bindAndClear ({ 0.2f, 0.4f, 0.6f, 1.0f }, false);
        ASSERT_TRUE (graphicsRenderer.beginDraw (&colour, nullptr));   // the empty mode stack: replace
        graphicsRenderer.drawQuad();
        graphicsRenderer.endDraw();
        renderer.endRendering (1);

        // A 2D target is published with the alpha form it stores; a render buffer is not published.
        auto* output = renderer.getFirstOutputTexture();
        EXPECT_EQ (output != nullptr, c.targetType == graphics::RenderTargetType::pixel2dBuffer);
        if (output != nullptr)
        {
            ASSERT_NE (output->getPixelBuffer(), nullptr);
            EXPECT_EQ (output->getPixelBuffer()->isPremultipliedAlpha(), c.premultipliedAlpha);
        }

        // The quad replaced the whole clear colour.
        for (auto [x, y] : { std::pair<int, int> { 0, 0 }, { 3, 3 }, { 1, 2 } })
        {
            const auto texel = readTexel (renderer, x, y);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR (texel[k] * 255.0f, c.expected[k], 1.01f) << "pixel " << x << ", " << y << " component " << k;
        }

        renderer.releaseFrameBuffer();
    }
}

// A held frame buffer set to render its level 2 is drawn at a quarter of its size: the same frame
// buffer (the level is where the pass draws, not a new layout), its viewport and the renderer's
// target resolution both 480 x 270.
TEST_F (PalvoSDKFrameBufferRendererGpu, APassIntoLevelTwoOfAFullHdTargetDrawsAtAQuarterOfItsSize)
{
    FrameBufferRenderer renderer;
    auto& parameters = renderer.getFrameBufferParameters();
    parameters.enableMipMapping.setValue (true);
    parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                     graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);
    renderer.initialize (gpu->context.get(), nullptr, "Levels", true);
    auto* frameBuffer = renderer.getFrameBuffer();
    ASSERT_NE (frameBuffer, nullptr);
    ASSERT_EQ (renderer.getResolution(), glm::ivec2 (1920, 1080));

    frameBuffer->setMipmapLevel (2);
    bool created = true;
    ASSERT_TRUE (renderer.beginRendering (&created));
    EXPECT_FALSE (created);
    EXPECT_EQ (renderer.getFrameBuffer(), frameBuffer);
    EXPECT_EQ (renderer.getGraphicsRenderer()->getTargetResolution(), glm::ivec2 (480, 270));

    GLint viewport[4] = {};
    gl().GetIntegerv (GL_VIEWPORT, viewport);
    EXPECT_EQ (viewport[2], 480);
    EXPECT_EQ (viewport[3], 270);
    renderer.endRendering (1);

    // Back at level 0 the next pass draws the whole target again.
    renderer.getFrameBuffer()->setMipmapLevel (0);
    ASSERT_TRUE (renderer.beginRendering (&created));
    EXPECT_FALSE (created);
    EXPECT_EQ (renderer.getGraphicsRenderer()->getTargetResolution(), glm::ivec2 (1920, 1080));
    renderer.endRendering (2);
    renderer.releaseFrameBuffer();
}

// Read through its sampler, the map stands for the texture it was rendered from: the same cosine
// along u and roughness along v (1 at the top, 0 at the bottom) at the same coordinates.
TEST_F (PalvoSDKFrameBufferRendererGpu, TheMapReadThroughItsSamplerMatchesTheTextureItWasRenderedFrom)
{
    resources->prepareBrdfIntegrationMap (*gpu->context);
    auto* map = resources->getBrdfIntegrationMap().renderer->getFirstOutputTexture();
    ASSERT_NE (map, nullptr);

    // Both drawn over a float target of the map's size, texel for texel (a smaller one would read the
    // map minified); looked at a quarter from the right, a quarter from the top and from the bottom.
    const auto drawnOver = [this] (FrameBufferRenderer& target, Texture& texture)
    {
        target.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                                graphics::PixelComponents::colorWithAlpha,
                                                                graphics::PixelType::hdr32Bits, true, true,
                                                                graphics::CubeFace::positiveX);
        target.setResolution (GraphicsStandardResources::brdfIntegrationMapSize, GraphicsStandardResources::brdfIntegrationMapSize);
        target.initialize (gpu->context.get(), nullptr, "Map read", false);
        target.getGraphicsRenderer()->setStandardResources (resources.get());
        target.setRenderingGamma (1.0);
        return target.renderTexture (texture) != nullptr;
    };

    FrameBufferRenderer sampled, computed;
    ASSERT_TRUE (drawnOver (sampled, *map));
    ASSERT_TRUE (drawnOver (computed, *resources->getBrdfIntegrationMap().texture));

    // Stored rows bottom first: row 384 lies a quarter from the top (v = 0.25, roughness 0.75), row
    // 128 a quarter from the bottom (v = 0.75, roughness 0.25).
    const auto top = readTexel (sampled, 384, 384);
    const auto bottom = readTexel (sampled, 384, 128);
    EXPECT_LT (top[0], bottom[0] - 0.1f) << "the rougher top sends less back";

    for (auto [x, y] : { std::pair<int, int> { 384, 384 }, { 384, 128 } })
    {
        const auto read = readTexel (sampled, x, y);
        const auto expected = readTexel (computed, x, y);
        EXPECT_NEAR (read[0], expected[0], 2.0e-3f) << "scale at pixel " << x << ", " << y;
        EXPECT_NEAR (read[1], expected[1], 2.0e-3f) << "bias at pixel " << x << ", " << y;
    }

    sampled.releaseFrameBuffer();
    computed.releaseFrameBuffer();
}

TEST_F (PalvoSDKFrameBufferRendererGpu, ASizeBeyondTheLargestTextureOfTheContextIsClampedToIt)
{
    const auto largest = (int) gpu->native->getFunctionTable().getMaxTextureSize();
    ASSERT_GT (largest, 0);
    ASSERT_LT (largest, FrameBufferRenderer::largestSideWithoutContext) << "llvmpipe's limit tells the two apart";

    FrameBufferRenderer renderer;
    renderer.initialize (gpu->context.get(), nullptr, "Huge", false);
    EXPECT_EQ (renderer.getLargestSide(), largest);
    renderer.configure (RenderingParameters(), { 3.0e9f, (float) largest }, true, false);
    EXPECT_EQ (renderer.getResolution(), glm::ivec2 (largest, largest));
}

TEST_F (PalvoSDKFrameBufferRendererGpu, TheTexturesOfTheFirstPassSampleAsConfiguredBeforeIt)
{
    // The textures exist only once a pass made the frame buffer: configured before, they still
    // take the configured sampling (the default filters anisotropically, by 16).
    FrameBufferRenderer renderer;
    renderer.initialize (gpu->context.get(), nullptr, "Sampled", false);
    RenderingParameters parameters;
    parameters.samplingParameters.anisotropy.setValue (1);
    parameters.samplingParameters.magnificationFilter.setValue (false);
    renderer.configure (parameters, { 4.0f, 4.0f }, true, false);
    ASSERT_TRUE (renderer.beginRendering());
    renderer.endRendering (1);

    auto* texture = renderer.getFirstOutputTexture();
    ASSERT_NE (texture, nullptr);
    EXPECT_EQ (texture->sampler.samplingParameters.anisotropy.getValue(), 1);
    EXPECT_FALSE (texture->sampler.samplingParameters.magnificationFilter.getValue());
    renderer.releaseFrameBuffer();
}

} // namespace
} // namespace palvo
