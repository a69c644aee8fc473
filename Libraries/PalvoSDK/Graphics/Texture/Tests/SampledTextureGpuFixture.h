#pragma once

// The GPU fixture of the sampled textures' and maps' tests: probes, each a fragment stage of the
// tests' own that holds one object of the chain under test (a texture, a depth map, a directional
// map or a 3D texture) and writes what one of its snippet functions answers, drawn over the
// full-frame vertex stage into a float target on Mesa's llvmpipe (EGL surfaceless) and read back.
// The pixel buffers the tests sample are made on the same context, float ones where exact values
// matter.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Buffer/Color3dBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace palvo::test
{

//==============================================================================
/** The source of a probe named name that includes include, holds `member` (a declaration such as
    "Texture subject;", bound to the probe's variable `subject`) and answers with body, which reads
    op, the integers n0 to n3 (as `wrap`, an ivec4), the floats x0 to x11 and `c`, the coordinate
    matrix with columns (x0, x1, x2), (x3, x4, x5), (x6, x7, x8). */
inline std::string sampledTextureGpuProbeSource (const std::string& name, const std::string& include,
                                                 const std::string& member, const std::string& body)
{
    return "#include \"EncoderVertexToFragmentAttributes.pglsl\"\n#include \"" + include + "\"\n"
           "struct " + name + "Output { vec4 color; };\n"
           "struct " + name + "\n{\n  " + member + "\n"
           "  int op; int n0; int n1; int n2; int n3;\n"
           "  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;\n"
           "  " + name + "Output pglslMain(EncoderVertexToFragmentAttributes attributes)\n  {\n"
           "    mat3 c = mat3(vec3(x0, x1, x2), vec3(x3, x4, x5), vec3(x6, x7, x8));\n"
           "    ivec4 wrap = ivec4(n0, n1, n2, n3);\n"
           + body + "\n    return " + name + "Output(vec4(-12345.0));\n  }\n};\n";
}

/** A fragment stage with the inputs every probe reads: `subject`, the object under test. */
class SampledTextureGpuProbe : public graphics::FragmentShader
{
public:
    SampledTextureGpuProbe()
    {
        subject.setParent (this);
        for (auto* variable : { &op, &n0, &n1, &n2, &n3 })
            variable->setParent (this);
        for (auto* variable : { &x0, &x1, &x2, &x3, &x4, &x5, &x6, &x7, &x8, &x9, &x10, &x11 })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer subject;
    zek::Integer op, n0, n1, n2, n3;
    zek::Real x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11;
};

/** Keeps a probe's snippet text alive for its meta-class (a base constructed before it). */
struct SampledTextureGpuProbeText
{
    explicit SampledTextureGpuProbeText (std::string text) : probeText (std::move (text)) {}
    std::string probeText;
};

/** The meta-class of a probe whose snippet is source. */
template <class Self>
class SampledTextureGpuProbeClassOf : private SampledTextureGpuProbeText,
                                      public PglslTestClassOf<SampledTextureGpuProbe, Self>
{
public:
    using Probe = SampledTextureGpuProbe;

    explicit SampledTextureGpuProbeClassOf (const std::string& text)
        : SampledTextureGpuProbeText (text),
          PglslTestClassOf<Probe, Self> ({ "Object", false, {},
                                           { ZEK_VARIABLE (Probe, subject, "WeakPointer(Object)", false),
                                             ZEK_VARIABLE (Probe, op, "Integer", false), ZEK_VARIABLE (Probe, n0, "Integer", false),
                                             ZEK_VARIABLE (Probe, n1, "Integer", false), ZEK_VARIABLE (Probe, n2, "Integer", false),
                                             ZEK_VARIABLE (Probe, n3, "Integer", false),
                                             ZEK_VARIABLE (Probe, x0, "Real", false), ZEK_VARIABLE (Probe, x1, "Real", false),
                                             ZEK_VARIABLE (Probe, x2, "Real", false), ZEK_VARIABLE (Probe, x3, "Real", false),
                                             ZEK_VARIABLE (Probe, x4, "Real", false), ZEK_VARIABLE (Probe, x5, "Real", false),
                                             ZEK_VARIABLE (Probe, x6, "Real", false), ZEK_VARIABLE (Probe, x7, "Real", false),
                                             ZEK_VARIABLE (Probe, x8, "Real", false), ZEK_VARIABLE (Probe, x9, "Real", false),
                                             ZEK_VARIABLE (Probe, x10, "Real", false), ZEK_VARIABLE (Probe, x11, "Real", false) } },
                                         "shaderSourceCode", probeText.c_str()) {}
};

/** What a probe drew (nothing when no program could be built) and the errors reported meanwhile. */
struct SampledTextureGpuResult
{
    std::optional<glm::vec4> pixel;
    juce::StringArray errors;
};

/** A float RGBA texel. */
using SampledTextureGpuTexel = glm::vec4;

//==============================================================================
/** The SDK with the probes' classes (those the test gives, registered under its library name), a
    graphics context of its own on EGL surfaceless current on the test's thread, whose programs get
    "Common.pglsl" first as the engine's do, the full-frame vertex stage and renderer globals (a
    rendering gamma of 2.2 unless a test changes it). */
class SampledTextureGpuFixture : public ShaderGpuTest
{
protected:
    SampledTextureGpuFixture (juce::String libraryName, std::vector<zek::LibraryRegistration> probeClasses)
        : probeLibraryName (std::move (libraryName)), probeRegistrations (std::move (probeClasses)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu (probeLibraryName, probeRegistrations, "SampledTextureGpu"));
        // llvmpipe reports no video memory: give uploads room, as the surfaceless context does
        // before the context's initialisation reads the card's figures.
        gpu->properties.videoRamUsage.setBound (8ull << 30);
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        ASSERT_NE (fullFrame, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    void TearDown() override
    {
        probes.clear();
        releaseGraphics();
        uploads.clear();
        owned.clear();

        if (gpu != nullptr && gpu->isValid())
            for (auto name : rectangleNames)
                gpu->native->getFunctionTable().gl().DeleteTextures (1, &name);

        rectangleNames.clear();
        sources.clear();
        volumes.clear();
        globals.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** Drops what the test made on the context (objects that sample the buffers), before they go. */
    virtual void releaseGraphics() {}

    /** The probe of that class, made once per test. */
    SampledTextureGpuProbe& probe (const char* className)
    {
        for (auto& made : probes)
            if (made->getClass()->getName() == className)
                return *made;

        probes.push_back (test::makeTestObject<SampledTextureGpuProbe> (className));
        jassert (probes.back() != nullptr);   // the test registers the probe classes it draws
        return *probes.back();
    }

    /** What the probe of className answers for op over subject, with those floats and integers (the
        others zero). */
    SampledTextureGpuResult draw (const char* className, zek::Object& subject, int op, const std::vector<float>& floats,
                                  const std::vector<juce::int64>& integers = {})
    {
        auto& stage = probe (className);
        stage.subject.set (&subject, false);
        stage.op.setValue (op);
        zek::Integer* ints[] = { &stage.n0, &stage.n1, &stage.n2, &stage.n3 };
        zek::Real* reals[] = { &stage.x0, &stage.x1, &stage.x2, &stage.x3, &stage.x4, &stage.x5,
                               &stage.x6, &stage.x7, &stage.x8, &stage.x9, &stage.x10, &stage.x11 };
        jassert (floats.size() <= std::size (reals) && integers.size() <= std::size (ints));

        for (size_t i = 0; i < std::size (reals); ++i)
            reals[i]->setValue (i < floats.size() ? (double) floats[i] : 0.0);
        for (size_t i = 0; i < std::size (ints); ++i)
            ints[i]->setValue (i < integers.size() ? integers[i] : 0);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        SampledTextureGpuResult result;
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 2, 2, [&]
        {
            // The frame's target was bound with plain GL calls, which the context's state cache
            // does not see: it must not believe a sampled texture is still bound where the target
            // now is.
            gpu->native->getFunctionTable().resetCache();
            return gpu->context->useProgram (fullFrame.get(), nullptr, &stage, nullptr, globals.get());
        });

        if (read.has_value())
            result.pixel = glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
        result.errors = reports.errors;
        return result;
    }

    /** draw, expecting a pixel and no error. */
    std::optional<glm::vec4> evaluate (const char* className, zek::Object& subject, int op, const std::vector<float>& floats,
                                       const std::vector<juce::int64>& integers = {})
    {
        auto result = draw (className, subject, op, floats, integers);
        EXPECT_TRUE (result.pixel.has_value()) << className << " op " << op << ": " << result.errors.joinIntoString ("\n");
        EXPECT_TRUE (result.errors.isEmpty()) << result.errors.joinIntoString ("\n");
        return result.pixel;
    }

    /** Each component within tolerance of expected. */
    static void expectNear (const std::optional<glm::vec4>& drawn, glm::vec4 expected, float tolerance = 1.0e-4f)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], tolerance) << "component " << i;
    }

    /** Makes sampler filter exactly: llvmpipe's anisotropic filtering (on by default, 16) blends
        neighbours into a lookup at a texel's centre, so tests that read exact texels turn it off. */
    static void filterExactly (graphics::SamplerPixelBuffer& sampler)
    {
        sampler.samplingParameters.anisotropy.setValue (1);
    }

    //==============================================================================
    /** A float RGBA format with the given flags (bit 0 premultiplied, bit 2 rows bottom first). */
    static graphics::PixelFormat floatFormat (juce::int64 colorSpace, int flags = 0)
    {
        return graphics::PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::float32);
    }

    /** A width x height float colour buffer whose texel (x, y) (y = 0 the first row in memory) is
        texel (x, y); kept until the test ends. */
    graphics::OwnedColor2dBuffer& makeSource (const graphics::PixelFormat& format, int width, int height,
                                              const std::function<SampledTextureGpuTexel (int, int)>& texel)
    {
        sources.push_back (std::make_unique<graphics::OwnedColor2dBuffer> (format, width, height));
        auto& buffer = *sources.back();
        const int channels = format.getNumComponents();
        auto* bytes = buffer.lockForWriting();

        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<float*> (bytes + (size_t) y * (size_t) buffer.getLineStride());

            for (int x = 0; x < width; ++x)
            {
                const auto value = texel (x, y);
                for (int c = 0; c < channels; ++c)
                    row[x * channels + c] = value[c];
            }
        }

        buffer.unlockWriting (bytes);
        return buffer;
    }

    /** A 2D texture of the context from the given levels (level 0 first), mipmapped when there are
        several; kept until the test ends. */
    graphics::Pixel2dBuffer& makeTexture (std::vector<graphics::Color2dBuffer*> levels)
    {
        const int flags = levels.size() > 1 ? 1 : 0;
        auto texture = gpu->context->createPixel2dBuffer (levels, flags);
        jassert (texture != nullptr);
        uploads.push_back (texture);
        return *texture;
    }

    /** A cube-map texture of the context from six faces in face order, uploaded (a cube map knows
        its pixel format once uploaded). */
    graphics::PixelCubeMapBuffer& makeCubeMap (const graphics::CubeMapSources& faces)
    {
        auto texture = gpu->context->createPixelCubeMapBuffer (faces, 0);
        jassert (texture != nullptr);
        [[maybe_unused]] const auto name = gpu->context->getPixelCubeMapBufferHandle (*texture);
        jassert (name != 0);
        uploads.push_back (texture);
        return *texture;
    }

    /** A float RGBA 3D texture of the context whose texel (x, y, z) is texel (x, y, z). */
    graphics::Pixel3dBuffer& makeVolume (int width, int height, int depth,
                                         const std::function<SampledTextureGpuTexel (int, int, int)>& texel)
    {
        volumes.push_back (std::make_unique<graphics::OwnedColor3dBuffer>());
        auto& volume = *volumes.back();
        volume.allocate (floatFormat (graphics::PixelColorSpace::rgba), width, height, depth);
        auto* bytes = reinterpret_cast<float*> (volume.lockForWriting());

        for (int z = 0; z < depth; ++z)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto value = texel (x, y, z);
                    std::memcpy (bytes + 4 * ((z * height + y) * width + x), &value[0], sizeof (float) * 4);
                }

        volume.unlockWriting (reinterpret_cast<juce::uint8*> (bytes));
        auto texture = gpu->context->createPixel3dBuffer ({ &volume }, 0);
        jassert (texture != nullptr);
        uploads.push_back (texture);
        return *texture;
    }

    /** A float RGBA rectangle texture of the context whose texel (x, y) (y = 0 the first row) is texel
        (x, y), seen through a reference the fixture owns. */
    graphics::PixelRectangleBuffer& makeRectangle (int width, int height, const std::function<SampledTextureGpuTexel (int, int)>& texel)
    {
        std::vector<float> pixels ((size_t) width * (size_t) height * 4);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy (pixels.data() + 4 * ((size_t) y * (size_t) width + (size_t) x), &texel (x, y)[0], sizeof (float) * 4);

        auto& gl = gpu->native->getFunctionTable().gl();
        GLuint name = 0;
        gl.GenTextures (1, &name);
        gl.BindTexture (GL_TEXTURE_RECTANGLE, name);
        gl.TexImage2D (GL_TEXTURE_RECTANGLE, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, pixels.data());
        gl.BindTexture (GL_TEXTURE_RECTANGLE, 0);
        rectangleNames.push_back (name);

        auto* reference = gpu->context->createReferencePixelRectangleBuffer (name, "Rectangle", floatFormat (graphics::PixelColorSpace::rgba),
                                                                            width, height);
        owned.push_back (std::unique_ptr<zek::Object> (reference));
        return *reference;
    }
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<GraphicsRendererGlobals> globals;

private:
    juce::String probeLibraryName;
    std::vector<zek::LibraryRegistration> probeRegistrations;
    std::vector<std::unique_ptr<SampledTextureGpuProbe>> probes;
    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
    std::vector<std::unique_ptr<graphics::OwnedColor3dBuffer>> volumes;
    std::vector<std::shared_ptr<zek::Object>> uploads;
    std::vector<std::unique_ptr<zek::Object>> owned;
    std::vector<GLuint> rectangleNames;
};

} // namespace palvo::test
