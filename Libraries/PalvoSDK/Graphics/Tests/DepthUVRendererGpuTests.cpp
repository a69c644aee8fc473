// The depth and UV passes on a real context (EGL surfaceless, llvmpipe): scenes drawn through the
// passes' own renderers, their depth and UV images read back from the textures the passes hand out,
// and a UV map applied to an input with the standard mask and background, drawn by a further pass
// and read back.

#include "PalvoSDK/Graphics/DepthRenderer.h"
#include "PalvoSDK/Graphics/UVRenderer.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace palvo
{
namespace
{

/** A scene of one quad over the left half of the target, at z (window coordinates: depth (z + 1) / 2). */
class DepthUVGpuScene : public zek::Object
{
public:
    juce::int64 version = 1;
    float z = 0.0f;
    int draws = 0;
};

DepthUVGpuScene& depthUVGpuSceneOf (zek::Object& scene)
{
    return static_cast<DepthUVGpuScene&> (scene);
}

/** Pushes the left-half quad's placement and depth state, draws, pops. */
template <typename DrawFunction>
void depthUVGpuDrawLeftHalf (GraphicsRenderer& renderer, float z, DrawFunction&& draw)
{
    renderer.setCamera (glm::mat4 (1.0f), glm::mat4 (1.0f), nullptr);
    renderer.pushDepthState (true, true);
    renderer.pushWindowMatrix (glm::scale (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, z)), glm::vec3 (0.5f, 1.0f, 1.0f)));
    draw();
    renderer.popWindowMatrix();
    renderer.popDepthState();
}

class DepthUVGpuDepthRenderer : public DepthRenderer
{
public:
    juce::int64 getSceneVersion (zek::Object& scene) override   { return depthUVGpuSceneOf (scene).version; }

    void renderScene (zek::Object& scene) override
    {
        auto& s = depthUVGpuSceneOf (scene);
        ++s.draws;
        auto& renderer = *getGraphicsRenderer();
        depthUVGpuDrawLeftHalf (renderer, s.z, [&]
        {
            if (renderer.beginDrawWithColor ({ 1.0f, 1.0f, 1.0f, 1.0f }))
            {
                renderer.drawQuad();
                renderer.endDraw();
            }
        });
    }
};

/** Draws a map of two coordinates: the first quarter of the target points at (0.25, 0.75), the
    second at (0.75, 0.25), both with coverage 1; the right half is left as cleared. */
class DepthUVGpuUVRenderer : public UVRenderer
{
public:
    juce::int64 getSceneVersion (zek::Object& scene) override   { return depthUVGpuSceneOf (scene).version; }

    void renderScene (zek::Object& scene) override
    {
        ++depthUVGpuSceneOf (scene).draws;
        auto& renderer = *getGraphicsRenderer();
        renderer.setCamera (glm::mat4 (1.0f), glm::mat4 (1.0f), nullptr);

        for (auto [left, colour] : { std::pair<float, glm::vec4> { 0.0f, { 0.25f, 0.75f, 1.0f, 1.0f } },
                                     std::pair<float, glm::vec4> { 0.25f, { 0.75f, 0.25f, 1.0f, 1.0f } } })
        {
            renderer.pushWindowMatrix (glm::scale (glm::translate (glm::mat4 (1.0f), glm::vec3 (left, 0.0f, 0.0f)), glm::vec3 (0.25f, 1.0f, 1.0f)));

            if (renderer.beginDrawWithColor (colour))
            {
                renderer.drawQuad();
                renderer.endDraw();
            }

            renderer.popWindowMatrix();
        }
    }
};

/** What the map of DepthUVGpuUVRenderer holds in column of a target width wide. */
glm::vec4 depthUVGpuMapAt (int column, int width)
{
    if (column < width / 4)
        return { 0.25f, 0.75f, 1.0f, 1.0f };

    if (column < width / 2)
        return { 0.75f, 0.25f, 1.0f, 1.0f };

    return glm::vec4 (0.0f);
}

//==============================================================================
/** The SDK on a surfaceless context (whose programs read positions and texture coordinates) with
    its standard resources, and a way to read textures back. */
class PalvoSDKDepthUVRendererGpu : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("DepthUVRendererGpuTests", {}, "DepthUVRendererGpu",
                                                 juce::StringArray { "color0", "color1" }));
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();
    }

    void TearDown() override
    {
        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        stopShaderGpu();
    }

    /** pass initialized on the context, drawing with the standard resources, without helpers (it
        gives its frame buffer back when destroyed, before the context closes). */
    void prepare (FrameBufferRenderer& pass, const juce::String& name)
    {
        pass.initialize (gpu->context.get(), nullptr, name, false);
        ASSERT_NE (pass.getGraphicsRenderer(), nullptr);
        pass.getGraphicsRenderer()->setStandardResources (resources.get());
        pass.getGraphicsRenderer()->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    }

    GladGLContext& gl()     { return gpu->native->getFunctionTable().gl(); }

    /** Level 0 of pixels as floats of format (GL_RGBA or GL_DEPTH_COMPONENT), rows as stored. */
    std::vector<float> readBack (graphics::Pixel2dBuffer& pixels, GLenum format, int components)
    {
        std::vector<float> values ((size_t) (pixels.getWidth() * pixels.getHeight() * (juce::uint64) components));
        gl().BindTexture (GL_TEXTURE_2D, pixels.getTextureId());
        gl().PixelStorei (GL_PACK_ALIGNMENT, 4);
        gl().GetTexImage (GL_TEXTURE_2D, 0, format, GL_FLOAT, values.data());
        gl().BindTexture (GL_TEXTURE_2D, 0);
        return values;
    }

    std::unique_ptr<GraphicsStandardResources> resources;
};

//==============================================================================
TEST_F (PalvoSDKDepthUVRendererGpu, ADepthMapHoldsTheScenesDepthAndIsRenderedAgainOnlyForANewVersionOrSize)
{
    graphics::test::ReportCollector reports;
    DepthUVGpuDepthRenderer pass;
    ASSERT_NO_FATAL_FAILURE (prepare (pass, "Depth"));
    DepthUVGpuScene scene;

    /** The depth of the left and the right half's middle pixels of the pass's map. */
    const auto depths = [&] (Sampler2dDepthMap& map) -> std::pair<float, float>
    {
        auto* pixels = map.getPixelBuffer();
        EXPECT_NE (pixels, nullptr);
        if (pixels == nullptr)
            return { -1.0f, -1.0f };
        const auto width = (int) pixels->getWidth(), height = (int) pixels->getHeight();
        const auto values = readBack (*pixels, GL_DEPTH_COMPONENT, 1);
        const auto row = (size_t) (height / 2 * width);
        return { values[row + (size_t) (width / 4)], values[row + (size_t) (3 * width / 4)] };
    };

    // The quad at z 0 lies at depth 0.5; the cleared right half at 1.
    auto* map = pass.renderDepthMap (scene, { 16.0f, 8.0f });
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->getPixelBuffer()->getWidth(), 16u);
    EXPECT_EQ (map->getPixelBuffer()->getHeight(), 8u);
    auto [left, right] = depths (*map);
    EXPECT_NEAR (left, 0.5f, 1.0e-3f);
    EXPECT_NEAR (right, 1.0f, 1.0e-3f);

    // The scene moves but says it has not changed: the same image.
    scene.z = 0.5f;
    EXPECT_EQ (pass.renderDepthMap (scene, { 16.0f, 8.0f }), map);
    std::tie (left, right) = depths (*map);
    EXPECT_NEAR (left, 0.5f, 1.0e-3f);
    EXPECT_EQ (scene.draws, 1);

    // A new version is drawn, over a cleared depth buffer (a depth of 0.75 passes no test against 0.5).
    scene.version = 2;
    ASSERT_EQ (pass.renderDepthMap (scene, { 16.0f, 8.0f }), map);
    std::tie (left, right) = depths (*map);
    EXPECT_NEAR (left, 0.75f, 1.0e-3f);
    EXPECT_NEAR (right, 1.0f, 1.0e-3f);

    // Another size: a new image of that size.
    ASSERT_EQ (pass.renderDepthMap (scene, { 32.0f, 4.0f }), map);
    EXPECT_EQ (map->getPixelBuffer()->getWidth(), 32u);
    EXPECT_EQ (map->getPixelBuffer()->getHeight(), 4u);
    std::tie (left, right) = depths (*map);
    EXPECT_NEAR (left, 0.75f, 1.0e-3f);
    EXPECT_EQ (scene.draws, 3);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
}

TEST_F (PalvoSDKDepthUVRendererGpu, AUVMapHoldsTheScenesCoordinatesIn16BitsAndReadsAnInputThroughThemOverTheStandardBackground)
{
    graphics::test::ReportCollector reports;
    DepthUVGpuUVRenderer pass;
    ASSERT_NO_FATAL_FAILURE (prepare (pass, "UV"));
    DepthUVGpuScene scene;
    const int width = 16, height = 8;

    // The map, in 16 bits without alpha: the two coordinates in the left half, black in the right.
    auto* map = pass.renderUVMap (scene, { (float) width, (float) height });
    ASSERT_NE (map, nullptr);
    auto* pixels = map->getPixelBuffer();
    ASSERT_NE (pixels, nullptr);
    ASSERT_EQ (pixels->getWidth(), (juce::uint64) width);
    const auto texels = readBack (*pixels, GL_RGBA, 4);

    for (int row : { 0, 3, height - 1 })
    {
        for (int column : { 0, 3, 4, width / 2 - 1, width / 2, width - 1 })
        {
            SCOPED_TRACE (testing::Message() << "row " << row << ", column " << column);
            const auto* texel = &texels[(size_t) ((row * width + column) * 4)];
            auto expected = depthUVGpuMapAt (column, width);
            expected.a = 1.0f;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (texel[k], expected[k], 2.0e-4f) << "component " << k;
        }
    }

    // Applied to an input that shows its own coordinates: where the map covers, the input is read
    // where the map points (under the full mask, not in place); elsewhere the transparent
    // background. Drawn by a pass of gamma 2.2 into a float target: the map's coordinates are read
    // as they are.
    auto input = test::makeTestObject<UVTexture> ("UVTexture");
    ASSERT_NE (input, nullptr);
    auto* applied = pass.applyUVMap (scene, { (float) width, (float) height }, *input);
    ASSERT_NE (applied, nullptr);
    EXPECT_EQ (applied->uvMapTexture.get(), map);
    EXPECT_EQ (scene.draws, 1) << "the map was up to date";

    FrameBufferRenderer shown;
    ASSERT_NO_FATAL_FAILURE (prepare (shown, "Shown"));
    shown.setResolution (width, height);
    shown.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                                           graphics::PixelType::hdr32Bits, true, true, graphics::CubeFace::positiveX);
    ASSERT_EQ (shown.getRenderingGamma(), 2.2);
    ASSERT_TRUE (shown.beginRendering());
    shown.bindAndClear ({ 0.5f, 0.5f, 0.5f, 1.0f }, false);
    shown.getGraphicsRenderer()->renderTexture (applied, 1.0);
    auto* result = shown.endRenderingAndGetTextures();
    ASSERT_NE (result, nullptr);
    const auto shownTexels = readBack (*result->getPixelBuffer(), GL_RGBA, 4);

    // (Pixels next to a change of the map mix their neighbours' values: the map is filtered.)

    for (int row : { 0, 3, height - 1 })
    {
        for (int column : { 0, 2, 5, 6, 9, width - 1 })
        {
            SCOPED_TRACE (testing::Message() << "row " << row << ", column " << column);
            const auto* texel = &shownTexels[(size_t) ((row * width + column) * 4)];
            const auto expected = depthUVGpuMapAt (column, width);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (texel[k], expected[k], 1.0e-3f) << "component " << k;
        }
    }

    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
}

} // namespace
} // namespace palvo
