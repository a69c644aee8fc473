#pragma once

// For the layer tests that draw on a real context (EGL surfaceless, Mesa's llvmpipe): the SDK with
// the layer tests' classes, a context that compiles the engine's programs, its standard resources,
// and a frame-buffer renderer of the test's own whose pixels are read back.

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace palvo::layertest
{

class LayerGpuTest : public LayerTest
{
protected:
    void SetUp() override
    {
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("LayerGpu", makeEngineShaderInterface());
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();
    }

    void TearDown() override
    {
        target.reset();
        onRendering.reset();

        if (service != nullptr)
        {
            service->standardResources.release();
            service.reset();
        }

        if (resources != nullptr && gpu != nullptr && gpu->context != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        gpu.reset();
    }

    /** Makes a rendering service current on the thread with the test's standard resources lent to
        it, as the off-screen passes of layers look them up; they are given back at tear-down. */
    void makeRenderingServiceCurrent()
    {
        service = std::make_unique<RenderingService>();
        service->standardResources.set (resources.get(), false);
        onRendering.emplace (service.get());
    }

    /** A size × size target with alpha, 8 bits, gamma 1, no depth, bound to the context. */
    FrameBufferRenderer& makeTarget (int size)
    {
        target = std::make_unique<FrameBufferRenderer>();
        target->initialize (gpu->context.get(), nullptr, "LayerGpuTarget", false);
        RenderingParameters parameters;
        target->configure (parameters, { (float) size, (float) size }, true, false);
        target->getGraphicsRenderer()->setStandardResources (resources.get());
        return *target;
    }

    /** Opens a pass on the target cleared to clear; false when it cannot begin. */
    bool beginPass (const glm::vec4& clear)
    {
        if (! target->beginRendering())
            return false;

        target->bindAndClear ({ clear.r, clear.g, clear.b, clear.a }, false);
        return true;
    }

    /** A quad over the target, cleared to transparent black, drawn with shader between push and pop
        (which get the target's renderer: fragment modifiers, states); the target's pixels, rows as
        stored, or none when the pass cannot begin. */
    std::vector<std::array<juce::uint8, 4>> drawQuad (FragmentColorShader& shader, const std::function<void (GraphicsRenderer&)>& push = {},
                                                      const std::function<void (GraphicsRenderer&)>& pop = {})
    {
        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        auto& renderer = *target->getGraphicsRenderer();

        if (push)
            push (renderer);

        if (renderer.beginDraw (&shader, nullptr))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }

        if (pop)
            pop (renderer);

        target->endRendering (1);
        return readPixels();
    }

    /** The target's pixels as bytes (red, green, blue, alpha), rows as stored. */
    std::vector<std::array<juce::uint8, 4>> readPixels()     { return readPixels (*target); }

    /** The pixels of the frame buffer renderer drew into last, as bytes, rows as stored; none
        without a frame buffer. */
    std::vector<std::array<juce::uint8, 4>> readPixels (FrameBufferRenderer& renderer)
    {
        const auto size = renderer.getResolution();
        auto* frameBuffer = renderer.getFrameBuffer();

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return {};

        std::vector<std::array<juce::uint8, 4>> pixels ((size_t) (size.x * size.y));
        auto& gl = gpu->native->getFunctionTable().gl();
        GLint drawn = 0;
        gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        gl.ReadPixels (0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        frameBuffer->unbind();
        return pixels;
    }

    /** How many of the target's pixels are exactly colour. */
    int countPixels (const std::array<juce::uint8, 4>& colour)
    {
        int count = 0;

        for (const auto& pixel : readPixels())
            if (pixel == colour)
                ++count;

        return count;
    }

    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<FrameBufferRenderer> target;
    std::unique_ptr<RenderingService> service;
    std::optional<zek::Service::ScopedCurrent> onRendering;
};

} // namespace palvo::layertest
