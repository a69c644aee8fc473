#pragma once

// The GPU fixture of the pixel encoder's tests: the SDK on a surfaceless context (Mesa's llvmpipe)
// whose programs write the engine's four colour outputs, with standard resources of the test's own
// that every encoder made meanwhile draws its full-frame passes with (through the downloader's
// encoder maker, as the rendering service's would), and 8-bit source textures of known pixels.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PixelEncoder/PixelEncoder.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace palvo::test
{

/** An 8-bit RGBA source pixel (straight alpha), components 0 to 255. */
using PixelEncoderGpuTexel = glm::ivec4;

class PixelEncoderGpuTest : public ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("PixelEncoderGpuTests", {}, "PixelEncoderGpu",
                                                 { "color0", "color1", "color2", "color3" }));
        // llvmpipe reports no video memory: give uploads room.
        gpu->properties.videoRamUsage.setBound (8ull << 30);
        context = gpu->context.get();
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*context));
        context->resetRenderState();

        lentResources() = resources.get();
        savedMaker = FrameDownloader::encoderMaker.get();
        FrameDownloader::encoderMaker.install (&makeWithLentResources);
    }

    void TearDown() override
    {
        FrameDownloader::encoderMaker.remove (&makeWithLentResources);

        if (savedMaker != nullptr)
            FrameDownloader::encoderMaker.install (savedMaker);

        releaseGraphics();
        textures.clear();
        uploads.clear();
        sources.clear();
        lentResources() = nullptr;

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        context = nullptr;
        stopShaderGpu();
    }

    /** Drops what the test made on the context (encoders, downloaders), before the context goes. */
    virtual void releaseGraphics() {}

    /** A pixel encoder drawing with the test's resources. */
    std::unique_ptr<PixelEncoder> makeEncoder (const graphics::PixelFormat& format, int width, int height, double gamma = 2.2)
    {
        auto encoder = std::make_unique<PixelEncoder> (nullptr, *context, format, width, height, gamma, FrameDownloader::Mipmaps::no);
        encoder->setStandardResources (resources.get());
        return encoder;
    }

    /** A width × height 8-bit straight-alpha rgba pixel buffer on the context whose pixel (x, y) is
        texel (x, y), y = 0 the top line; kept until the test ends. */
    graphics::Pixel2dBuffer& makePixels (int width, int height, const std::function<PixelEncoderGpuTexel (int, int)>& texel)
    {
        const graphics::PixelFormat format (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                            zek::BufferComponentType::uint8);
        sources.push_back (std::make_unique<graphics::OwnedColor2dBuffer> (format, width, height));
        auto& buffer = *sources.back();
        auto* bytes = buffer.lockForWriting();

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto value = texel (x, y);
                auto* pixel = bytes + (size_t) y * (size_t) buffer.getLineStride() + (size_t) x * 4;

                for (int i = 0; i < 4; ++i)
                    pixel[i] = (juce::uint8) juce::jlimit (0, 255, value[i]);
            }

        buffer.unlockWriting (bytes);
        uploads.push_back (context->createPixel2dBuffer ({ &buffer }, 0));
        return *uploads.back();
    }

    /** makePixels shown as an SDK texture (its top line first, sampled exactly). */
    Sampler2dTexture& makeTexture (int width, int height, const std::function<PixelEncoderGpuTexel (int, int)>& texel)
    {
        auto& pixels = makePixels (width, height, texel);
        textures.push_back (std::make_unique<Sampler2dTexture>());
        textures.back()->setPixelBuffer (&pixels);
        textures.back()->sampler.samplingParameters.anisotropy.setValue (1);
        return *textures.back();
    }

    /** Byte i of pixel (x, y) of buffer (y counts lines in memory). */
    static int byteAt (graphics::Color2dBuffer& buffer, int x, int y, int i)
    {
        const auto* bytes = buffer.lockForReading();
        const auto size = (int) buffer.getPixelFormat().getBytesPerPixel();
        const int value = bytes[(size_t) y * (size_t) buffer.getLineStride() + (size_t) (x * size + i)];
        buffer.unlockReading (bytes);
        return value;
    }

    graphics::GLGraphicsContext* context = nullptr;
    std::unique_ptr<GraphicsStandardResources> resources;

    /** The width and height of the last encoder made through the downloader's maker. */
    static std::pair<int, int>& lastMadeSize()
    {
        static std::pair<int, int> size;
        return size;
    }

private:
    decltype (FrameDownloader::encoderMaker.get()) savedMaker = nullptr;
    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> uploads;
    std::vector<std::unique_ptr<Sampler2dTexture>> textures;

    static GraphicsStandardResources*& lentResources()
    {
        static GraphicsStandardResources* resourcesLent = nullptr;
        return resourcesLent;
    }

    static std::unique_ptr<FrameDownloader::Encoder> makeWithLentResources (zek::Object* owner, graphics::GraphicsContext& graphicsContext,
                                                                            const graphics::PixelFormat& format, int width, int height,
                                                                            double gamma, FrameDownloader::Mipmaps mipmaps)
    {
        auto encoder = std::make_unique<PixelEncoder> (owner, graphicsContext, format, width, height, gamma, mipmaps);
        encoder->setStandardResources (lentResources());
        lastMadeSize() = { width, height };
        return encoder;
    }
};

} // namespace palvo::test
