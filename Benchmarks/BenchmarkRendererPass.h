#pragma once

// For the benchmarks that draw as the rendering service does: a context whose programs write the
// blend shaders' "color0" and "color1" and take "Common.pglsl" first, its standard resources, and an
// off-screen pass that draws with them into an 8-bit colour target with alpha.

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zek::benchmarks
{

/** Adds the colour target the renderers' passes draw into: 8 bits a channel, with alpha. */
inline void addColourTarget (graphics::FrameBufferParameters& parameters)
{
    parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                     graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);
}

/** A side × side image of texel's bytes (red, green, blue, alpha), 8 bits a channel. */
inline std::unique_ptr<graphics::OwnedColor2dBuffer> makeTexelImage (int side, const std::array<int, 4>& texel)
{
    auto image = std::make_unique<graphics::OwnedColor2dBuffer> (
        graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8),
        side, side);
    auto* bytes = image->lockForWriting();

    for (size_t i = 0; i < (size_t) side * (size_t) side; ++i)
        for (size_t c = 0; c < 4; ++c)
            bytes[i * 4 + c] = (juce::uint8) texel[c];

    image->unlockWriting (bytes);
    return image;
}

/** An opaque side × side texture of one texel colour on a context: the image, its upload and the
    sampler texture that reads it (made by class name: the object model must live). Destroyed while
    the context is current. */
struct TexelTexture
{
    std::unique_ptr<graphics::OwnedColor2dBuffer> image;
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> upload;
    std::unique_ptr<palvo::Sampler2dTexture> texture;

    TexelTexture (graphics::GraphicsContext& context, int side, const std::array<int, 4>& texel)
        : image (makeTexelImage (side, texel)), upload (context.createPixel2dBuffer ({ image.get() }, 0))
    {
        auto* cls = findClass ("Sampler2dTexture");
        texture.reset (cls != nullptr ? dynamic_cast<palvo::Sampler2dTexture*> (cls->createObject()) : nullptr);

        if (isMade())
            texture->setPixelBuffer (upload.get());
    }

    ~TexelTexture()
    {
        if (texture != nullptr)
            texture->setPixelBuffer (nullptr);
    }

    bool isMade() const noexcept        { return upload != nullptr && texture != nullptr; }

    TexelTexture (const TexelTexture&) = delete;
    TexelTexture& operator= (const TexelTexture&) = delete;
};

/** A generator of the texture it is given, side × side: the content of the benchmarks' layers. */
class BenchmarkTextureGenerator : public palvo::TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { (float) side, (float) side }; }

    bool produceTexture (palvo::TextureGenerationResult& result) override
    {
        result.texture = texture;
        return texture != nullptr;
    }

    palvo::Texture* texture = nullptr;
    int side = 256;
};

class BenchmarkTextureGeneratorClass : public CppClassOf<BenchmarkTextureGenerator, BenchmarkTextureGeneratorClass>
{ public: BenchmarkTextureGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

/** Whether the pixel at (x, y) of the frame buffer pass drew into is texel (one step of rounding
    allowed); the pixel read is printed when not. */
inline bool passPixelIs (GladGLContext& gl, palvo::FrameBufferRenderer& pass, int x, int y, const std::array<int, 4>& texel)
{
    auto* frameBuffer = pass.getFrameBuffer();

    if (frameBuffer == nullptr || ! frameBuffer->bind())
        return false;

    // Read from the frame buffer the pass drew into, through the context's own binding of it.
    GLint drawn = 0;
    gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
    std::array<GLubyte, 4> pixel {};
    gl.ReadPixels (x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    frameBuffer->unbind();

    for (size_t i = 0; i < 4; ++i)
    {
        if (std::abs ((int) pixel[i] - texel[i]) > 1)
        {
            std::fprintf (stderr, "pixel %d %d %d %d\n", pixel[0], pixel[1], pixel[2], pixel[3]);
            return false;
        }
    }

    return true;
}

/** Gives pass the colour target and a size of width × height, makes it on context for owner under
    passName and has its renderer draw with resources, without helpers. False when the pass has no
    renderer. */
inline bool initialiseRendererPass (palvo::FrameBufferRenderer& pass, graphics::GraphicsContext* context, zek::Object* owner,
                                    const juce::String& passName, int width, int height, palvo::GraphicsStandardResources& resources)
{
    addColourTarget (pass.getFrameBufferParameters());
    pass.setResolution (width, height);
    pass.initialize (context, owner, passName, false);

    auto* renderer = pass.getGraphicsRenderer();

    if (renderer == nullptr)
        return false;

    renderer->setStandardResources (&resources);
    renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
    return true;
}

/** The context, its standard resources and a pass of width × height named passName, drawing without
    helpers. problem says what could not be made (empty when all went). Made while the object model
    lives; its context is current on the making thread while it lives. */
struct RendererPassContext
{
    palvo::test::ShaderTestGraphicsContext gpu;
    palvo::GraphicsStandardResources resources;
    zek::Object owner;
    palvo::FrameBufferRenderer pass;
    juce::String problem;

    RendererPassContext (const juce::String& folderName, int width, int height, const juce::String& passName)
        : gpu (folderName, "Common.pglsl", { "color0", "color1" })
    {
        if (! gpu.isInitialised())
        {
            problem = "no EGL surfaceless context";
            return;
        }

        gpu.properties.videoRamUsage.setBound (8ull << 30);

        if (! resources.initialize (*gpu.context))
        {
            problem = "the standard resources could not be made";
            return;
        }

        gpu.context->resetRenderState();

        if (! initialiseRendererPass (pass, gpu.context.get(), &owner, passName, width, height, resources))
            problem = "the pass has no renderer";
    }

    ~RendererPassContext()
    {
        if (gpu.context == nullptr)
            return;

        pass.releaseFrameBuffer();
        resources.release (*gpu.context);
    }

    RendererPassContext (const RendererPassContext&) = delete;
    RendererPassContext& operator= (const RendererPassContext&) = delete;

    GladGLContext& gl()     { return gpu.native->getFunctionTable().gl(); }
};

} // namespace zek::benchmarks
