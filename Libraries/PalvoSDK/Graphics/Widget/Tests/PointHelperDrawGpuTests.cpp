// Point-helper handles drawn through the concrete renderer on a real context (EGL surfaceless,
// llvmpipe) into a frame buffer of the test's own, and read back: their size, halo and colours.

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace palvo
{
namespace
{

/** The SDK, a surfaceless context whose programs write "color0" and "color1" (the native techniques'
    outputs), its standard resources, and a float colour target of 64 x 64 pixels, bound. */
class PalvoSDKPointHelperDrawGpuTest : public test::ShaderGpuTest
{
protected:
    static constexpr int targetSize = 64;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("PointHelperDrawGpuTests", {}, "PointHelperDrawGpu", juce::StringArray { "color0", "color1" }));
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        auto& gl = this->gl();
        gl.GenTextures (1, &texture);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.TexImage2D (GL_TEXTURE_2D, 0, GL_RGBA32F, targetSize, targetSize, 0, GL_RGBA, GL_FLOAT, nullptr);
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gpu->context->setViewport ({ 0, 0, targetSize, targetSize });

        renderer = ConcreteGraphicsRenderer::create (*gpu->context, false);
        renderer->setStandardResources (resources.get());
        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
        // Without a frame-buffer renderer the target is the viewport: the handle's size in pixels
        // follows it.
        renderer->setFrameBufferRenderer (nullptr);
        ASSERT_EQ (renderer->getTargetResolution(), glm::ivec2 (targetSize, targetSize));
    }

    void TearDown() override
    {
        renderer.reset();

        if (gpu != nullptr && frameBuffer != 0)
        {
            gl().BindFramebuffer (GL_FRAMEBUFFER, 0);
            gl().DeleteFramebuffers (1, &frameBuffer);
            gl().DeleteTextures (1, &texture);
        }

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        stopShaderGpu();
    }

    GladGLContext& gl()     { return gpu->native->getFunctionTable().gl(); }

    /** The handle drawn alone at the target's centre: its pixels, rows from the top (window
        coordinates run down, GL reads rows bottom first). */
    std::vector<glm::vec4> drawHandle (glm::vec4 colour, bool hovered)
    {
        gl().ClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear (GL_COLOR_BUFFER_BIT);

        graphics::test::ReportCollector reports;
        // The centre of pixel (32, 32): the square's edges fall between pixels.
        const auto centre = 32.5f / (float) targetSize;
        renderer->drawPointHelper ({ centre, centre, 0.0f }, colour, 7.0f, hovered);
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        std::vector<glm::vec4> bottomFirst ((size_t) (targetSize * targetSize));
        gl().ReadPixels (0, 0, targetSize, targetSize, GL_RGBA, GL_FLOAT, bottomFirst.data());
        std::vector<glm::vec4> topFirst;

        for (int y = targetSize; --y >= 0;)
            topFirst.insert (topFirst.end(), bottomFirst.begin() + y * targetSize, bottomFirst.begin() + (y + 1) * targetSize);

        return topFirst;
    }

    static glm::vec4 at (const std::vector<glm::vec4>& pixels, int x, int y)   { return pixels[(size_t) (y * targetSize + x)]; }

    /** The smallest box holding every pixel with some alpha: left, top, right, bottom (inclusive). */
    static glm::ivec4 coveredBox (const std::vector<glm::vec4>& pixels)
    {
        glm::ivec4 box (targetSize, targetSize, -1, -1);

        for (int y = 0; y < targetSize; ++y)
            for (int x = 0; x < targetSize; ++x)
                if (at (pixels, x, y).a > 0.001f)
                    box = { std::min (box.x, x), std::min (box.y, y), std::max (box.z, x), std::max (box.w, y) };

        return box;
    }

    /** A row of pixels as letters: "C" the colour, "E" its inverse (outline and centre dot), "H" the
        halo (the colour at a fifth of its alpha, as the normal blend leaves it over transparent black),
        "." untouched, "?" anything else. */
    static juce::String describeRow (const std::vector<glm::vec4>& pixels, int y, glm::vec4 colour)
    {
        const auto near = [] (glm::vec4 a, glm::vec4 b) { return glm::all (glm::lessThan (glm::abs (a - b), glm::vec4 (0.01f))); };
        const glm::vec4 edge (glm::vec3 (1.0f) - glm::vec3 (colour), colour.a);
        const auto haloAlpha = colour.a * 0.2f;
        const glm::vec4 halo (glm::vec3 (colour) * haloAlpha, haloAlpha);
        juce::String text;

        for (int x = 0; x < targetSize; ++x)
        {
            const auto p = at (pixels, x, y);
            text << (near (p, colour) ? "C" : near (p, edge) ? "E" : near (p, halo) ? "H" : near (p, glm::vec4 (0.0f)) ? "." : "?");
        }

        return text;
    }

    /** The same for a column. */
    static juce::String describeColumn (const std::vector<glm::vec4>& pixels, int x, glm::vec4 colour)
    {
        std::vector<glm::vec4> transposed (pixels.size());

        for (int y = 0; y < targetSize; ++y)
            for (int i = 0; i < targetSize; ++i)
                transposed[(size_t) (y * targetSize + i)] = at (pixels, y, i);

        return describeRow (transposed, x, colour);
    }

    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<ConcreteGraphicsRenderer> renderer;
    GLuint texture = 0, frameBuffer = 0;
};

//==============================================================================
TEST_F (PalvoSDKPointHelperDrawGpuTest, AHoveredHandleCoversTwentyOnePixelsCentredOnItsPoint)
{
    // Three times the radius, centred on the point's pixel whichever colour: the square the
    // renderer places through its window matrices, in pixels of its target.
    for (const auto colour : { glm::vec4 (0.0f, 1.0f, 0.0f, 1.0f), glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f) })
    {
        const auto hovered = drawHandle (colour, true);
        EXPECT_EQ (coveredBox (hovered), glm::ivec4 (22, 22, 42, 42));
    }
}

TEST_F (PalvoSDKPointHelperDrawGpuTest, HandlesShowTheirColourOutlineCentreAndHaloWhenHovered)
{
    // Through the renderer, on the rows and columns through the centre pixel (32, 32): hovered, 21
    // pixels whose outer six on each side are the halo at a fifth of the alpha; not hovered, 9 pixels
    // and no halo. Green (unselected) gets a magenta outline and centre, red (selected) cyan ones.
    const auto margin = [] (int n) { return juce::String::repeatedString (".", n); };
    const auto hoveredLine = margin (22) + "HHHHHHECCCECCCEHHHHHH" + margin (21);
    const auto plainLine = margin (28) + "ECCCECCCE" + margin (27);

    struct Case { const char* name; glm::vec4 colour; glm::vec4 inverse; };
    const Case cases[] = { { "unselected", { 0.0f, 1.0f, 0.0f, 1.0f }, { 1.0f, 0.0f, 1.0f, 1.0f } },
                           { "selected",   { 1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 1.0f, 1.0f } } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto hovered = drawHandle (c.colour, true);
        EXPECT_EQ (describeRow (hovered, 32, c.colour), hoveredLine);
        EXPECT_EQ (describeColumn (hovered, 32, c.colour), hoveredLine);
        EXPECT_EQ (at (hovered, 32, 32), c.inverse) << "the centre dot";
        EXPECT_EQ (at (hovered, 36, 32), c.inverse) << "the outline";
        EXPECT_EQ (at (hovered, 34, 33), c.colour);
        EXPECT_NEAR (at (hovered, 22, 22).a, 0.2f, 1.0e-3f) << "the halo's corner";
        EXPECT_EQ (coveredBox (hovered), glm::ivec4 (22, 22, 42, 42));

        const auto plain = drawHandle (c.colour, false);
        EXPECT_EQ (describeRow (plain, 32, c.colour), plainLine);
        EXPECT_EQ (describeColumn (plain, 32, c.colour), plainLine);
        EXPECT_EQ (at (plain, 28, 28), c.inverse) << "the outline's corner";
        EXPECT_EQ (coveredBox (plain), glm::ivec4 (28, 28, 36, 36));
    }
}

} // namespace
} // namespace palvo
