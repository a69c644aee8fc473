// The noise functions drawn through the shader compiler on Mesa's llvmpipe (EGL surfaceless), each
// pixel compared with the same formulas computed here.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tool/NoiseFunction.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <array>
#include <cmath>

namespace palvo
{
namespace
{
using enginetest::ScopedTestClasses;

//==============================================================================
// A vertex stage that maps the frame to uv in [0, zoom], a fragment stage that writes the noise it
// points to at (uv, 0.25), and an inner noise function whose formula the test knows.
const char* const noiseTestStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

// Position components run from -1 to 1, so the stage maps them to uv 0 to zoom: with a zoom of 3,
// -1 gives 0 and 1 gives 3. pointAt repeats this mapping on the CPU, so the two must change
// together.
const char* const noiseTestVertexSource = R"(#include "NoiseTestStages.pglsl"
struct NoiseTestVertex
{
  float zoom;
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), (v.position.xy * 0.5 + 0.5) * zoom); }
};
)";

// The noise is called through the NoiseFunction interface, so this one stage serves whichever
// noise object the pointer holds. The value goes to red alone, the channel drawNoise keeps, and
// the fixed z of 0.25 is repeated in pointAt.
const char* const noiseTestFragmentSource = R"(#include "NoiseTestStages.pglsl"
#include "NoiseFunction.pglsl"
struct NoiseTestFragment
{
  NoiseFunction noise;
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(vec4(noise.compute3D(vec3(f.uv, 0.25)), 0.0, 0.0, 1.0)); }
};
)";

// The parameters are literals apart from absolute, and expectedAt in the last comparison test
// repeats them by hand. A change to a number here needs the same change there.
const char* const noiseTestNormalizedSource = R"(#include "NoiseTestStages.pglsl"
#include "NoiseFunction.pglsl"
struct NoiseTestNormalized
{
  NoiseFunction noise;
  bool absolute;
  FragmentOutput pglslMain(FragmentInput f)
  {
    NoiseFunctionParameters parameters = NoiseFunctionParameters(3, 0.6, vec2(1.5, 0.75), vec2(0.5, 0.25), 0.7, 8.0, absolute, 1);
    return FragmentOutput(vec4(noise.computeNormalized2dValue(f.uv, parameters), 0.0, 0.0, 1.0));
  }
};
)";

// These coefficients must stay equal to those in innerNoise3D. Each coordinate has its own, so a
// swapped or dropped axis changes the result.
const char* const noiseTestFunctionSource = R"(#include "NoiseFunction.pglsl"
struct NoiseTestFunction : NoiseFunction
{
  float frequency;
  float compute3D(vec3 p) { return sin(p.x * frequency + p.y * 0.5) * cos(p.y * 0.25 - p.z * 0.125); }
};
)";

/** The inner noise of the test, as the GPU computes it. */
float innerNoise3D (float x, float y, float z, float frequency)
{
    return std::sin (x * frequency + y * 0.5f) * std::cos (y * 0.25f - z * 0.125f);
}

// This class carries the stage structs under a shader include key, where the other sources have
// shaderSourceCode; the two vertex and fragment sources and the normalized one include them as
// NoiseTestStages.pglsl.
class NoiseTestStagesClass : public test::PglslTestClassOf<zek::Object, NoiseTestStagesClass>
{ public: NoiseTestStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeNoiseTestStages", noiseTestStages) {} };

class NoiseTestVertex : public graphics::VertexShader
{
public:
    NoiseTestVertex()   { zoom.setParent (this); }
    zek::Real zoom;
};

class NoiseTestVertexClass : public test::PglslTestClassOf<NoiseTestVertex, NoiseTestVertexClass>
{
public:
    // The declared variable has the same name as the field in the shader struct, zoom. Keep the
    // C++ member, this entry and the field in the source in step.
    NoiseTestVertexClass() : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (NoiseTestVertex, zoom, "Real", false) } },
                                               "shaderSourceCode", noiseTestVertexSource) {}
};

class NoiseTestFragment : public graphics::FragmentShader
{
public:
    NoiseTestFragment()   { noise.setParent (this); }
    zek::ObjectWeakPointer noise;
};

class NoiseTestFragmentClass : public test::PglslTestClassOf<NoiseTestFragment, NoiseTestFragmentClass>
{
public:
    // The pointer is declared for any Object, while the shader field is typed NoiseFunction, so
    // the object set here has to be a noise function for the call in the source to make sense.
    NoiseTestFragmentClass() : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (NoiseTestFragment, noise, "WeakPointer(Object)", false) } },
                                                 "shaderSourceCode", noiseTestFragmentSource) {}
};

class NoiseTestNormalized : public graphics::FragmentShader
{
public:
    NoiseTestNormalized()   { noise.setParent (this); absolute.setParent (this); }
    zek::ObjectWeakPointer noise;
    zek::Boolean absolute;
};

class NoiseTestNormalizedClass : public test::PglslTestClassOf<NoiseTestNormalized, NoiseTestNormalizedClass>
{
public:
    NoiseTestNormalizedClass() : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (NoiseTestNormalized, noise, "WeakPointer(Object)", false),
                                                                           ZEK_VARIABLE (NoiseTestNormalized, absolute, "Boolean", false) } },
                                                   "shaderSourceCode", noiseTestNormalizedSource) {}
};

class NoiseTestFunction : public NoiseFunction
{
public:
    NoiseTestFunction()   { frequency.setParent (this); }
    zek::Real frequency;
};

class NoiseTestFunctionClass : public test::PglslTestClassOf<NoiseTestFunction, NoiseTestFunctionClass>
{
public:
    // The parent class here is NoiseFunction rather than Object, in line with both the C++ base
    // and the base of the shader struct. That is what lets this object stand in where a noise
    // function is expected.
    NoiseTestFunctionClass() : PglslTestClassOf ({ "NoiseFunction", false, {}, { ZEK_VARIABLE (NoiseTestFunction, frequency, "Real", false) } },
                                                 "shaderSourceCode", noiseTestFunctionSource) {}
};

//==============================================================================
/** What a processed noise is set to, and its value at a point computed as the GPU should. */
struct NoiseSettings
{
    // These defaults describe one octave without any correction, so a test case names just the
    // settings in which it differs.
    std::array<float, 3> scale { 1.0f, 1.0f, 1.0f };
    std::array<float, 3> anchor { 0.5f, 0.5f, 0.5f };
    int seed = 0;
    int octaves = 1;
    float fractalize = 1.0f, frequencyMultiplier = 0.5f;
    bool absolute = false;
    float brightness = 0.0f, contrast = 0.0f, gamma = 0.0f;

    // Sums the octaves, divides by the total weight, maps the mean from [-1, 1] to [0, 1] for
    // gamma, brightness and contrast, then maps it back. Nothing is clamped at the end, so a
    // strong correction can leave [-1, 1].
    float compute (std::array<float, 3> p, float innerFrequency) const
    {
        // This constant is added to y below, so even the first octave with seed 0 samples the
        // inner noise at y + 1. The single octave test writes the same + 1 out.
        const float w = 1.0f;
        // A fractalize of 1 gives 10^2 = 100, which keeps the later octaves near full weight; 0.7
        // gives 10^0.2, about 1.58, which fades them much sooner.
        const float falloffExponent = std::pow (10.0f, fractalize * 6.0f - 4.0f);
        // A multiplier of 0.5 doubles the frequency with each octave, and 0.8 multiplies it by
        // 2^1.6, about 3.03.
        const float frequencyFactor = std::pow (2.0f, 2.0f * frequencyMultiplier);
        float frequency = 1.0f, sum = 0.0f, weights = 0.0f;

        for (int i = 0; i < octaves; ++i)
        {
            // The anchor maps to 0 in each octave, so it is the fixed point of the scaling. A
            // scale of 0 or less has 0.001 added, which keeps 0 from dividing by zero.
            std::array<float, 3> c {};
            for (size_t k = 0; k < 3; ++k)
                c[k] = (p[k] - anchor[k]) * frequency / (scale[k] + (scale[k] <= 0.0f ? 0.001f : 0.0f));

            // The first octave has weight 1, as 0 to a positive power is 0. With three octaves and
            // an exponent of about 1.58 the others get about 0.82 and 0.47.
            const float weight = octaves > 1 ? 1.0f - std::pow ((float) i / (float) octaves, falloffExponent) : 1.0f;
            // Seed and octave add up into one offset, so octave 1 of seed 2 and octave 0 of seed 3
            // share the shift 1 + 3 * 1664.51 = 4994.53. At that size neighbouring floats lie
            // about 0.0005 apart, which costs precision in the sine.
            const float shift = w + (float) (seed + i) * 1664.51f;
            const float value = innerNoise3D (c[0], c[1] + shift, c[2], innerFrequency) * weight;
            // The weight multiplies the value and then the sum again, but enters the divisor once:
            // an octave of weight 0.5 adds 0.25 of its noise and 0.5 to weights. The CPU copy in
            // the 2D test does the same.
            sum += (absolute ? std::abs (value) : value) * weight;
            weights += weight;
            frequency *= frequencyFactor;
        }

        // With a gamma of 0 the exponent is 1 and the value stays as it is; -0.3 gives about 0.74,
        // which lifts values between 0 and 1.
        float x = std::pow ((sum / weights + 1.0f) * 0.5f, std::exp (gamma));
        x += brightness;
        // Contrast stretches around 0.5 and comes after brightness, so it scales the brightness
        // too. A contrast of 0.08 gives a factor of e^0.4, about 1.49, and turns a brightness of
        // 0.1 into a shift of about 0.149.
        x = (x - 0.5f) * std::exp (contrast * 5.0f) + 0.5f;
        return x * 2.0f - 1.0f;
    }

    // Every setting is written, including those left at their defaults, so a case inherits nothing
    // from the one before it on the same object.
    void applyTo (ProcessedNoiseFunction& noise) const
    {
        noise.scale.setSize (scale[0], scale[1], scale[2]);
        noise.anchor.setComponents (anchor[0], anchor[1], anchor[2]);
        noise.seed.value.setValue (seed);
        noise.octaves.setValue (octaves);
        noise.fractalize.setValue (fractalize);
        noise.frequencyMultiplier.setValue (frequencyMultiplier);
        noise.absolute.setValue (absolute);
        noise.brightness.setValue (brightness);
        noise.contrast.setValue (contrast);
        noise.gamma.setValue (gamma);
    }
};

//==============================================================================
/** The SDK with the test's shader classes, and a graphics context of its own on EGL surfaceless,
    current on the test's thread, whose shader engine loaded every class's source. */
class PalvoSDKNoiseFunctionGpuTest : public test::SdkObjectModelTest
{
protected:
    static constexpr int size = 8;
    static constexpr float zoom = 3.0f;

    // The classes are registered first, because the context's shader engine loads their sources
    // and the objects are created by class name. A failed assertion here keeps the test body from
    // running, but TearDown still runs, so it has to cope with null pointers.
    void SetUp() override
    {
        classes = std::make_unique<ScopedTestClasses> ("NoiseTests", std::vector<zek::LibraryRegistration> {
            zek::registerClass<NoiseTestStagesClass> ("NoiseTestStages"),
            zek::registerClass<NoiseTestVertexClass> ("NoiseTestVertex"),
            zek::registerClass<NoiseTestFragmentClass> ("NoiseTestFragment"),
            zek::registerClass<NoiseTestNormalizedClass> ("NoiseTestNormalized"),
            zek::registerClass<NoiseTestFunctionClass> ("NoiseTestFunction") });

        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("NoiseGpu");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        native = gpu->native;
        context = gpu->context.get();

        vertex.reset (dynamic_cast<NoiseTestVertex*> (zek::findClass ("NoiseTestVertex")->createObject()));
        fragment.reset (dynamic_cast<NoiseTestFragment*> (zek::findClass ("NoiseTestFragment")->createObject()));
        noise.reset (dynamic_cast<ProcessedNoiseFunction*> (zek::findClass ("ProcessedNoiseFunction")->createObject()));
        ASSERT_TRUE (vertex != nullptr && fragment != nullptr && noise != nullptr);
        vertex->zoom.setValue (zoom);
        fragment->noise.set (noise.get(), false);
    }

    // The fragment goes before the noise it points to, the objects go before the context, and the
    // class registrations go last because the test objects were created from them.
    void TearDown() override
    {
        fragment.reset();
        noise.reset();
        vertex.reset();
        gpu.reset();
        classes.reset();
    }

    /** An inner test noise of that frequency, held by the processed noise. */
    NoiseTestFunction& setInnerFunction (double frequency)
    {
        auto* inner = dynamic_cast<NoiseTestFunction*> (zek::findClass ("NoiseTestFunction")->createObject());
        inner->frequency.setValue (frequency);
        noise->function.set (inner, true);
        return *inner;
    }

    /** Draws a triangle over a size x size float frame buffer with the test's stages and reads the
        red channel back, row by row from the bottom; empty when the program could not be had. */
    std::vector<float> drawNoise()      { return drawNoise (*fragment); }

    // The vertex stage is the fixture's own, so only the fragment stage varies between callers.
    // The first callback selects the program and the second reads the pixels while the frame
    // buffer is still there.
    std::vector<float> drawNoise (graphics::FragmentShader& fragmentStage)
    {
        auto& gl = native->getFunctionTable().gl();
        std::vector<float> values;
        graphics::test::drawFullFrameTriangle (gl, size, size, GL_RGBA32F,
                                               [&] { return context->useProgram (vertex.get(), nullptr, &fragmentStage, nullptr, nullptr); },
                                               [&]
                                               {
                                                   // This reads 8 * 8 * 4 = 256 floats, and every
                                                   // fourth one is red, which leaves 64 values. The
                                                   // float format keeps negative values, which the
                                                   // noise needs.
                                                   std::vector<float> pixels ((size_t) (size * size * 4));
                                                   gl.ReadPixels (0, 0, size, size, GL_RGBA, GL_FLOAT, pixels.data());
                                                   for (size_t i = 0; i < pixels.size(); i += 4)
                                                       values.push_back (pixels[i]);
                                               });
        return values;
    }

    /** The point the fragment stage asks the noise for at pixel (x, y). */
    static std::array<float, 3> pointAt (int x, int y)
    {
        // The half puts the point at the pixel's centre, where uv is interpolated: pixel 0 gives
        // 0.5 / 8 * 3 = 0.1875 and pixel 7 gives 2.8125. Row 0 is the bottom one, as in the pixels
        // read back.
        return { ((float) x + 0.5f) / (float) size * zoom, ((float) y + 0.5f) / (float) size * zoom, 0.25f };
    }

    std::unique_ptr<ScopedTestClasses> classes;
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    // Both raw pointers are borrowed from gpu and are valid only until TearDown resets it.
    graphics::NativeGraphicsContext* native = nullptr;
    graphics::GLGraphicsContext* context = nullptr;     // gpu's
    std::unique_ptr<NoiseTestVertex> vertex;
    std::unique_ptr<NoiseTestFragment> fragment;
    std::unique_ptr<ProcessedNoiseFunction> noise;
};

// One inner function serves all the cases and only the outer settings change between draws. The
// frequency passed to compute must equal the one set on the inner noise, 1.7.
TEST_F (PalvoSDKNoiseFunctionGpuTest, ProcessedNoiseMatchesTheSameFormulasOnTheCPU)
{
    struct Case { const char* name; NoiseSettings settings; float tolerance; };
    NoiseSettings zeroScale;
    // The 0 on z turns the fixed depth into (0.25 - 0.5) / 0.001 = -250. Dividing by so small a
    // number magnifies rounding, and this case has a wider tolerance than the defaults.
    zeroScale.scale = { 2.0f, 0.5f, 0.0f };
    NoiseSettings corrected;
    corrected.brightness = 0.1f;
    corrected.contrast = 0.08f;
    corrected.gamma = -0.3f;
    NoiseSettings fractal;
    fractal.octaves = 3;
    fractal.seed = 2;
    fractal.fractalize = 0.7f;
    fractal.frequencyMultiplier = 0.8f;
    fractal.absolute = true;
    fractal.anchor = { 0.25f, 1.0f, 0.0f };
    fractal.contrast = 0.05f;

    const Case cases[] =
    {
        { "one octave, defaults", NoiseSettings(), 1.0e-4f },
        { "a scale of 0", zeroScale, 1.0e-3f },
        { "brightness, contrast, gamma", corrected, 1.0e-4f },
        { "three octaves, seed, absolute", fractal, 2.0e-3f },
    };

    setInnerFunction (1.7);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.settings.applyTo (*noise);
        graphics::test::ReportCollector reports;
        const auto drawn = drawNoise();
        // This has to stop the test, because the loops below index into the vector and a failed
        // draw leaves it empty.
        ASSERT_EQ (drawn.size(), (size_t) (size * size)) << reports.errors.joinIntoString ("\n");

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto expected = c.settings.compute (pointAt (x, y), 1.7f);
                ASSERT_TRUE (std::isfinite (expected));
                EXPECT_NEAR (drawn[(size_t) (y * size + x)], expected, c.tolerance) << x << ", " << y;
            }
    }
}

// Only scale and anchor are set, so the test also depends on a new object having one octave, seed
// 0 and no corrections.
TEST_F (PalvoSDKNoiseFunctionGpuTest, OneOctaveIsTheInnerNoiseAtTheAnchoredScaledPointUnchanged)
{
    // Brightness, contrast and gamma at 0 leave the value as it is; the single octave has weight 1.
    setInnerFunction (2.3);
    noise->scale.setSize (0.5, 2.0, 1.0);
    noise->anchor.setComponents (1.0, 0.5, 0.0);
    const auto drawn = drawNoise();
    ASSERT_EQ (drawn.size(), (size_t) (size * size));

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const auto p = pointAt (x, y);
            // The arithmetic is written out rather than taken from compute. At pixel 0 the x
            // argument is (0.1875 - 1) / 0.5 = -1.625; the + 1 on y is the constant shift of the
            // first octave.
            const auto expected = innerNoise3D ((p[0] - 1.0f) / 0.5f, (p[1] - 0.5f) / 2.0f + 1.0f, p[2], 2.3f);
            EXPECT_NEAR (drawn[(size_t) (y * size + x)], expected, 1.0e-4f) << x << ", " << y;
        }
}

// The test has its own fragment stage and inner noise, with the fixture's vertex stage. Declared
// second, the stage is destroyed before the noise it points to, and both go before TearDown
// releases the context.
TEST_F (PalvoSDKNoiseFunctionGpuTest, TheInterfacesFractalSumOverA2dPointMatchesTheCPU)
{
    auto inner = std::unique_ptr<NoiseTestFunction> (dynamic_cast<NoiseTestFunction*> (zek::findClass ("NoiseTestFunction")->createObject()));
    auto normalized = std::unique_ptr<NoiseTestNormalized> (dynamic_cast<NoiseTestNormalized*> (zek::findClass ("NoiseTestNormalized")->createObject()));
    ASSERT_TRUE (inner != nullptr && normalized != nullptr);
    inner->frequency.setValue (1.3);
    normalized->noise.set (inner.get(), false);

    // The parameters the fragment stage gives: 3 octaves, fractalize 0.6, scale (1.5, 0.75),
    // offset (0.5, 0.25), frequency multiplier 0.7, transport 8, seed 1.
    auto expectedAt = [] (float u, float v, bool absolute)
    {
        // The exponent is 10^-0.4, about 0.4, so the weights fall quickly: 1, then about 0.35 and
        // 0.15.
        const float falloffExponent = std::pow (10.0f, 0.6f * 6.0f - 4.0f);
        const float frequencyFactor = std::pow (2.0f, 2.0f * 0.7f);
        float frequency = 1.0f, sum = 0.0f, weights = 0.0f;

        for (int i = 0; i < 3; ++i)
        {
            // The offset is added back after scaling, so the point (0.5, 0.25) maps to itself in
            // each octave, where the processed noise maps its anchor to 0.
            const float x = (u - 0.5f) * frequency / 1.5f + 0.5f;
            const float y = (v - 0.25f) * frequency / 0.75f + 0.25f;
            const float weight = 1.0f - std::pow ((float) i / 3.0f, falloffExponent);
            // Transport and seed move z here, not y. The first octave has z = 1.6 + 1664.51 =
            // 1666.11.
            const float value = innerNoise3D (x, y, 8.0f * 0.2f + (float) (1 + i) * 1664.51f, 1.3f) * weight;
            sum += (absolute ? std::abs (value) : value) * weight;
            weights += weight;
            frequency *= frequencyFactor;
        }

        // A mean of absolute values already lies in [0, 1]; only the signed mean needs mapping
        // there.
        return absolute ? sum / weights : (sum / weights + 1.0f) * 0.5f;
    };

    for (bool absolute : { false, true })
    {
        SCOPED_TRACE (absolute ? "absolute" : "mapped to [0, 1]");
        normalized->absolute.setValue (absolute);
        graphics::test::ReportCollector reports;
        const auto drawn = drawNoise (*normalized);
        ASSERT_EQ (drawn.size(), (size_t) (size * size)) << reports.errors.joinIntoString ("\n");

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto p = pointAt (x, y);
                EXPECT_NEAR (drawn[(size_t) (y * size + x)], expectedAt (p[0], p[1], absolute), 1.0e-3f) << x << ", " << y;
            }
    }
}

// SetUp leaves the processed noise without an inner function, which is the condition tested first.
TEST_F (PalvoSDKNoiseFunctionGpuTest, WithoutAnInnerFunctionNothingIsDrawnAndTheDrawSaysWhy)
{
    graphics::test::ReportCollector reports;
    EXPECT_TRUE (drawNoise().empty());
    EXPECT_TRUE (reports.errors.contains ("Null pointer ProcessedNoiseFunction::function")) << reports.errors.joinIntoString ("\n");

    // Once it has one, the same objects draw.
    setInnerFunction (1.0);
    // The engine lets go of its instances between the failed draw and the next one; the stages and
    // the noise are still the objects of the first draw.
    context->getShaderEngine().releaseInstances();
    EXPECT_EQ (drawNoise().size(), (size_t) (size * size)) << reports.errors.joinIntoString ("\n");
}

} // namespace
} // namespace palvo
