// The geometry helpers the devices draw with: the fit matrix of an image in an output, its 2D part,
// the wrap modes of a frame's sides, and the frame-buffer renderer's passes over a context that
// records what it is asked.

#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Type/MediaEnumerations.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace palvo
{
namespace
{

/** The matrix's 16 elements, column after column, rounded to 1e-6. */
std::vector<float> frameBufferRendererTestElements (const glm::mat4& m)
{
    std::vector<float> result;

    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            result.push_back (std::round (m[c][r] * 1.0e6f) / 1.0e6f);

    return result;
}

//==============================================================================
TEST (PalvoSDKGraphicsFitMatrix, AnImageKeepsItsProportionsInsideOutsideOrAtItsPixelSizeAtItsPosition)
{
    struct Case { const char* name; double ws, hs, wt, ht; int mode; double px, py; float sx, sy, tx, ty; };
    const Case cases[] =
    {
        { "stretch",                  960, 540, 1920, 1080, fitModes::stretch,      1, 1,   1.0f,  1.0f,  0.0f,   0.0f },
        { "empty source",             0,   540, 1920, 1080, fitModes::fitInside,    1, 1,   1.0f,  1.0f,  0.0f,   0.0f },
        { "empty target",             960, 540, 1920, 0,    fitModes::fitInside,    1, 1,   1.0f,  1.0f,  0.0f,   0.0f },
        { "square inside, centred",   100, 100, 200,  100,  fitModes::fitInside,    0, 0,   0.5f,  1.0f,  0.0f,   0.0f },
        { "square inside, right",     100, 100, 200,  100,  fitModes::fitInside,    1, 0,   0.5f,  1.0f,  0.5f,   0.0f },
        { "square outside, top",      100, 100, 200,  100,  fitModes::fitOutside,   0, 1,   1.0f,  2.0f,  0.0f,  -1.0f },
        { "pixel perfect, left low",  960, 540, 1920, 1080, fitModes::pixelPerfect, -1, -1, 0.5f,  0.5f, -0.5f,  -0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        glm::mat4 expected (1.0f);
        expected[0][0] = c.sx;
        expected[1][1] = c.sy;
        expected[3][0] = c.tx;
        expected[3][1] = c.ty;
        EXPECT_EQ (frameBufferRendererTestElements (computeFitMatrix (c.ws, c.hs, c.wt, c.ht, c.mode, c.px, c.py)),
                   frameBufferRendererTestElements (expected));
    }

    // The placed corners: the right edge of a right-aligned image is the output's.
    const auto m = computeFitMatrix (100, 100, 200, 100, fitModes::fitInside, 1, 0);
    EXPECT_FLOAT_EQ ((m * glm::vec4 (1.0f, 1.0f, 0.0f, 1.0f)).x, 1.0f);
    EXPECT_FLOAT_EQ ((m * glm::vec4 (-1.0f, 1.0f, 0.0f, 1.0f)).x, 0.0f);
}

TEST (PalvoSDKGraphicsFitMatrix, The2dPartKeepsTheXYAndWRowsAndColumns)
{
    glm::mat4 m;

    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = (float) (10 * c + r);

    const auto flat = matrix4dToMatrix3d (m);
    const float expected[3][3] = { { 0, 1, 3 }, { 10, 11, 13 }, { 30, 31, 33 } };

    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ (flat[c][r], expected[c][r]) << c << ", " << r;

    // A translation in x and y stays a 2D translation.
    const auto placed = matrix4dToMatrix3d (computeFitMatrix (100, 100, 200, 100, fitModes::fitInside, 1, 0));
    EXPECT_FLOAT_EQ ((placed * glm::vec3 (1.0f, 1.0f, 1.0f)).x, 1.0f);
}

//==============================================================================
TEST (PalvoSDKGraphicsFrameBufferRenderer, StartsAtFullHdAndGamma22WithoutContextAndCannotRenderSo)
{
    FrameBufferRenderer renderer;
    EXPECT_EQ (renderer.getWidth(), 1920);
    EXPECT_EQ (renderer.getHeight(), 1080);
    EXPECT_EQ (renderer.getFrameBufferParameters().width.getValue(), 1920);
    EXPECT_EQ (renderer.getRenderingGamma(), 2.2);
    EXPECT_EQ (renderer.getGraphicsContext(), nullptr);
    EXPECT_FALSE (renderer.beginRendering());
    EXPECT_EQ (renderer.endRenderingAndGetTextures(), nullptr);
    EXPECT_EQ (getLiveFrameBufferRenderers().count (&renderer), 0u) << "made outside the rendering service";

    // Made on the rendering service's thread, it is listed while it lives.
    RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    // Process-wide renderers made earlier by other tests (shared resources) may already be listed.
    const auto listedBefore = getLiveFrameBufferRenderers().size();
    const void* listedAddress = nullptr;
    {
        FrameBufferRenderer listed;
        listedAddress = &listed;
        EXPECT_EQ (getLiveFrameBufferRenderers().count (&listed), 1u);
        EXPECT_EQ (getLiveFrameBufferRenderers().size(), listedBefore + 1);
    }
    EXPECT_EQ (getLiveFrameBufferRenderers().size(), listedBefore);
    EXPECT_EQ (std::count (getLiveFrameBufferRenderers().begin(), getLiveFrameBufferRenderers().end(), listedAddress), 0);
}

/** The object model that the frame buffer's parameters are compared with. */
using PalvoSDKGraphicsFrameBufferRendererTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKGraphicsFrameBufferRendererTest, APassBindsClearsAndHandsOutTheTexturesOfAFrameBufferMadeForItsSize)
{
    test::JournalContext context;
    zek::Object owner;
    {
        FrameBufferRenderer renderer;
        renderer.setRenderingGamma (1.0);
        EXPECT_EQ (renderer.getRenderingGamma(), 1.0);
        EXPECT_EQ (renderer.getGraphicsRenderer(), nullptr);
        renderer.initialize (&context, &owner, "Preview", false);
        EXPECT_EQ (context.take(), "");
        ASSERT_NE (renderer.getGraphicsRenderer(), nullptr) << "made on the context";

        // A colour target, then a depth target: one output texture.
        auto& parameters = renderer.getFrameBufferParameters();
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                         graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);
        parameters.addDepthRenderTarget (graphics::RenderTargetType::buffer, graphics::DepthPixelType::clamped24Bits, true,
                                         graphics::CubeFace::positiveX);

        // The first pass makes the frame buffer; a second begin inside the pass is refused.
        ASSERT_TRUE (renderer.beginRendering());
        EXPECT_FALSE (renderer.beginRendering());
        renderer.bindAndClear ({ 0.25f, 0.0f, 0.0f, 1.0f }, true);
        renderer.bindAndClear ({ 0.5f, 0.0f, 0.0f, 1.0f }, false);
        auto* first = renderer.endRenderingAndGetTextures();
        EXPECT_EQ (context.take(), "create Preview 1920x1080 2 targets, bind, clear colour and depth 0.25 1, clear colour 0.5 1, unbind");
        ASSERT_NE (first, nullptr);
        ASSERT_EQ (renderer.getOutputTextures().size(), 1u);
        EXPECT_EQ (renderer.getOutputTextures()[0].get(), first);
        EXPECT_EQ (first->getPixelBuffer(), renderer.getFrameBuffer()->getPixel2dBuffer (0));
        EXPECT_EQ (first->resolution.width.getValue(), 1920);
        EXPECT_EQ (first->gamma.getValue(), 1.0) << "the texture states the pass's gamma";

        // The same size keeps the frame buffer; a new one makes another, shown by the same texture;
        // an empty one renders nothing.
        ASSERT_TRUE (renderer.beginRendering());
        EXPECT_EQ (renderer.endRenderingAndGetTextures(), first);
        EXPECT_EQ (context.take(), "bind, unbind");
        renderer.setResolution (640, 360);
        renderer.setRenderingGamma (2.2);
        ASSERT_TRUE (renderer.beginRendering());
        EXPECT_EQ (renderer.endRenderingAndGetTextures(), first);
        EXPECT_EQ (context.take(), "release, create Preview 640x360 2 targets, bind, unbind");
        EXPECT_EQ (first->resolution.width.getValue(), 640);
        EXPECT_EQ (first->gamma.getValue(), 2.2);
        renderer.setResolution (0, 360);
        EXPECT_FALSE (renderer.beginRendering());
        renderer.bindAndClear ({}, true);
        EXPECT_EQ (context.take(), "");

        // Released, it keeps its context and makes a frame buffer again at the next pass.
        renderer.setResolution (320, 200);
        renderer.releaseFrameBuffer();
        EXPECT_EQ (context.take(), "release");
        EXPECT_TRUE (renderer.getOutputTextures().empty());
        EXPECT_EQ (renderer.getGraphicsContext(), &context);
        ASSERT_TRUE (renderer.beginRendering());
        EXPECT_EQ (context.take(), "create Preview 320x200 2 targets, bind");

        // A context that cannot make one: no pass.
        renderer.endRenderingAndGetTextures();
        renderer.releaseFrameBuffer();
        context.refusing = true;
        EXPECT_FALSE (renderer.beginRendering());
        context.refusing = false;
        renderer.initialize (&context, &owner, "Preview", true);
        EXPECT_NE (renderer.getFrameBuffer(), nullptr) << "made at once when asked";
    }
    EXPECT_EQ (context.live, 0) << "a destroyed renderer hands its frame buffer back";
}

} // namespace
} // namespace palvo
