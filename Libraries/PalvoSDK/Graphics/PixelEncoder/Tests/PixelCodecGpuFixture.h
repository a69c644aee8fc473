#pragma once

// The GPU fixture of the pixel encoders' and decoders' tests, on Mesa's llvmpipe (EGL surfaceless):
// an encoder shader drawn full frame into one to four colour targets of a chosen format and read
// back; a decoder (any texture) evaluated at every pixel of a frame by a probe fragment stage; float
// images uploaded as textures to feed either. Images are rows top first, as texture coordinates run.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Graphics/Texture/Tests/SampledTextureGpuFixture.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/PixelFormat.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace palvo::test
{

//==============================================================================
/** A float RGBA image, rows top first. */
struct PixelCodecImage
{
    PixelCodecImage() = default;
    PixelCodecImage (int w, int h) : width (w), height (h), pixels ((size_t) (w * h), glm::vec4 (0.0f)) {}

    glm::vec4& at (int x, int y)                { return pixels[(size_t) (y * width + x)]; }
    glm::vec4 at (int x, int y) const           { return pixels[(size_t) (y * width + x)]; }

    int width = 0, height = 0;
    std::vector<glm::vec4> pixels;
};

/** The 64 × 32 test image of the round trips: 8-bit values (multiples of 1/255) in ramps and a
    scrambled channel, alpha between 128 and 255. */
inline PixelCodecImage makePixelCodecTestImage (int width = 64, int height = 32)
{
    PixelCodecImage image (width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at (x, y) = glm::vec4 ((float) ((x * 4) % 256), (float) ((y * 8) % 256),
                                         (float) (((x + y) * 37 + x * y) % 256), (float) (128 + (x * 2 + y * 3) % 128)) / 255.0f;

    return image;
}

/** (r, g, b, 1) of a colour through matrix m. */
inline glm::vec4 pixelCodecApply (const glm::mat4& m, glm::vec4 colour)
{
    return m * glm::vec4 (glm::vec3 (colour), 1.0f);
}

/** A value stored in an 8-bit channel and read back. */
inline float pixelCodecQuantise8 (float value)
{
    return std::round (glm::clamp (value, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

//==============================================================================
/** A probe that evaluates its `subject` texture at every pixel of the frame: at the coordinate
    texCoord × (x0, x1) + (x2, x3) with derivative columns (x4, 0, 0) and (0, x5, 0) (op 0), or
    writes the subject's getResolution (op 1). */
class PixelCodecGpuProbeClass : public SampledTextureGpuProbeClassOf<PixelCodecGpuProbeClass>
{
public:
    PixelCodecGpuProbeClass() : SampledTextureGpuProbeClassOf (R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "Texture.pglsl"
struct PixelCodecGpuProbeOutput { vec4 color0; };
struct PixelCodecGpuProbe
{
  Texture subject;
  int op; int n0; int n1; int n2; int n3;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;
  PixelCodecGpuProbeOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    if (op == 1)
      return PixelCodecGpuProbeOutput(vec4(vec2(subject.getResolution()), 0.0, 0.0));
    vec2 uv = attributes.texCoord * vec2(x0, x1) + vec2(x2, x3);
    return PixelCodecGpuProbeOutput(subject.compute(mat3(vec3(x4, 0.0, 0.0), vec3(0.0, x5, 0.0), vec3(uv, 1.0))));
  }
};
)") {}
};

//==============================================================================
/** The SDK with the probe class, a context whose fragment outputs color0 to color3 go to the colour
    attachments 0 to 3, the full-frame vertex stage and renderer globals (rendering gamma 2.2). */
class PixelCodecGpuFixture : public ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("PixelCodecGpuTests", { zek::registerClass<PixelCodecGpuProbeClass> ("PixelCodecGpuProbe") },
                                                 "PixelCodecGpu", { "color0", "color1", "color2", "color3" }));
        gpu->properties.videoRamUsage.setBound (8ull << 30);
        fullFrame = makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        ASSERT_NE (fullFrame, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
        probe = makeTestObject<SampledTextureGpuProbe> ("PixelCodecGpuProbe");
        ASSERT_NE (probe, nullptr);
    }

    void TearDown() override
    {
        probe.reset();
        releaseGraphics();
        uploads.clear();
        sources.clear();
        globals.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** Drops the test's objects that point at uploaded textures, before those go. */
    virtual void releaseGraphics() {}

    /** A float RGBA texture of the context holding image; kept with its source until the test ends. */
    graphics::Pixel2dBuffer& upload (const PixelCodecImage& image)
    {
        // The texture takes its pixels from the source when it is first drawn: the source stays.
        sources.push_back (std::make_unique<graphics::OwnedColor2dBuffer> (
            graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::float32),
            image.width, image.height));
        auto& buffer = *sources.back();
        auto* bytes = buffer.lockForWriting();

        for (int y = 0; y < image.height; ++y)
        {
            auto* row = reinterpret_cast<float*> (bytes + (size_t) y * (size_t) buffer.getLineStride());
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < 4; ++c)
                    row[x * 4 + c] = image.at (x, y)[c];
        }

        buffer.unlockWriting (bytes);
        auto texture = gpu->context->createPixel2dBuffer ({ &buffer }, 0);
        jassert (texture != nullptr);
        uploads.push_back (texture);
        return *texture;
    }

    /** Points sampler at texture, read exactly (no anisotropic blending of neighbours). */
    static void bindExactly (graphics::Sampler2d& sampler, graphics::Pixel2dBuffer& texture)
    {
        sampler.samplingParameters.anisotropy.setValue (1);
        sampler.pixelBuffer.set (&texture, true);
    }

    /** Draws stage full frame over width × height targets of internalFormat, numTargets of them,
        and reads each back (rows top first). Empty when no program could be used; errors are kept
        in lastErrors. */
    std::vector<PixelCodecImage> render (graphics::FragmentShader& stage, int width, int height, int numTargets = 1,
                                         GLenum internalFormat = GL_RGBA32F)
    {
        auto& gl = gpu->native->getFunctionTable().gl();
        graphics::test::ReportCollector reports;
        std::vector<PixelCodecImage> planes;

        GLuint textures[4] {}, frameBuffer = 0;
        const GLenum attachments[4] { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3 };
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.GenTextures (numTargets, textures);

        for (int i = 0; i < numTargets; ++i)
        {
            gl.BindTexture (GL_TEXTURE_2D, textures[i]);
            gl.TexImage2D (GL_TEXTURE_2D, 0, (GLint) internalFormat, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
            gl.FramebufferTexture2D (GL_FRAMEBUFFER, attachments[i], GL_TEXTURE_2D, textures[i], 0);
        }

        gl.BindTexture (GL_TEXTURE_2D, 0);
        gl.DrawBuffers (numTargets, attachments);
        gl.Viewport (0, 0, width, height);
        gl.ClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT);

        // The full-frame stage maps (x, y) of the unit square, y down, onto the target.
        std::optional<graphics::test::ScopedVertexPositions> triangle;
        triangle.emplace (gl, std::vector<float> { 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f });

        // The target was bound with plain GL calls, which the context's state cache does not see.
        gpu->native->getFunctionTable().resetCache();

        if (gpu->context->useProgram (fullFrame.get(), nullptr, &stage, nullptr, globals.get()))
        {
            gl.DrawArrays (GL_TRIANGLES, 0, 3);
            gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);

            for (int i = 0; i < numTargets; ++i)
            {
                std::vector<glm::vec4> rows ((size_t) (width * height));
                gl.ReadBuffer (attachments[i]);
                gl.ReadPixels (0, 0, width, height, GL_RGBA, GL_FLOAT, rows.data());
                PixelCodecImage plane (width, height);

                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        plane.at (x, y) = rows[(size_t) ((height - 1 - y) * width + x)];

                planes.push_back (std::move (plane));
            }
        }

        triangle.reset();
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers (1, &frameBuffer);
        gl.DeleteTextures (numTargets, textures);
        gpu->native->getFunctionTable().resetCache();
        lastErrors = reports.errors;
        return planes;
    }

    /** What subject answers at every pixel of a width × height frame, at the pixel's own coordinate
        with one-texel derivatives (rows top first); empty when it could not be drawn. */
    PixelCodecImage decode (zek::Object& subject, int width, int height)
    {
        return evaluate (subject, width, height, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f / (float) width, 1.0f / (float) height });
    }

    /** What subject answers at the coordinate (u, v) with one-texel derivatives of a width × height
        frame (drawn on one pixel); a NaN colour when it could not be drawn. */
    glm::vec4 decodeAt (zek::Object& subject, float u, float v, int width, int height)
    {
        const auto image = evaluate (subject, 1, 1, { 0.0f, 0.0f, u, v, 1.0f / (float) width, 1.0f / (float) height });
        return image.pixels.empty() ? glm::vec4 (std::nanf ("")) : image.pixels.front();
    }

    /** The probe over subject with op and the first floats (the others zero), on a width × height frame. */
    PixelCodecImage evaluate (zek::Object& subject, int width, int height, const std::vector<float>& floats, int op = 0)
    {
        probe->subject.set (&subject, false);
        probe->op.setValue (op);
        zek::Real* reals[] = { &probe->x0, &probe->x1, &probe->x2, &probe->x3, &probe->x4, &probe->x5 };

        for (size_t i = 0; i < std::size (reals); ++i)
            reals[i]->setValue (i < floats.size() ? (double) floats[i] : 0.0);

        auto planes = render (*probe, width, height);
        EXPECT_EQ (planes.size(), 1u) << lastErrors.joinIntoString ("\n");
        EXPECT_TRUE (lastErrors.isEmpty()) << lastErrors.joinIntoString ("\n");
        return planes.empty() ? PixelCodecImage() : planes.front();
    }

    /** Each pixel of drawn within tolerance of expected(x, y) in every component; stops at the first
        pixel that is not, naming it. */
    template <class Expected>
    static void expectImage (const PixelCodecImage& drawn, int width, int height, float tolerance, Expected&& expected)
    {
        ASSERT_EQ (drawn.width, width);
        ASSERT_EQ (drawn.height, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const glm::vec4 want = expected (x, y);
                const glm::vec4 got = drawn.at (x, y);

                for (int c = 0; c < 4; ++c)
                    if (! (std::abs (got[c] - want[c]) <= tolerance))
                        FAIL() << "pixel " << x << ", " << y << " component " << c << ": " << got[c] << " instead of " << want[c];
            }
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    std::unique_ptr<SampledTextureGpuProbe> probe;
    juce::StringArray lastErrors;

private:
    std::vector<std::shared_ptr<zek::Object>> uploads;
    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
};

} // namespace palvo::test
