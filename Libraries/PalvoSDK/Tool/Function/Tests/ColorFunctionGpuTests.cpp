// The ColorFunction shader source compiled by the shader compiler and drawn on Mesa's llvmpipe (EGL
// surfaceless): the two-colour mixing coefficient against the same formula computed here, its
// quantized steps with their ramps, its dither, and the shader library's pseudo-random value.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tool/Function/ColorFunction.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
const char* const colorFunctionGpuTestStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

const char* const colorFunctionGpuTestVertexSource = R"(#include "ColorFunctionGpuTestStages.pglsl"
struct ColorFunctionGpuTestVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// Asks the gradient for its coefficient with the stage's settings.
const char* const colorFunctionGpuTestCoefficientSource = R"(#include "ColorFunctionGpuTestStages.pglsl"
#include "ColorFunction.pglsl"
struct ColorFunctionGpuTestCoefficient
{
  ColorFunction gradient;
  float x;
  float seed;
  float midPoint;
  bool quantize;
  int steps;
  float smoothing;
  float ditherize;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float k = gradient.computeBitoneCoefficient(x, seed, midPoint, quantize, steps, smoothing, ditherize);
    return FragmentOutput(vec4(k, gradient.compute(x).g, 0.0, 1.0));
  }
};
)";

// The least, the largest and the mean of random2 over a grid of inputs.
const char* const colorFunctionGpuTestRandomSource = R"(#include "ColorFunctionGpuTestStages.pglsl"
#include "Random.pglsl"
struct ColorFunctionGpuTestRandom
{
  float spread;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float least = 1.0;
    float largest = 0.0;
    float sum = 0.0;
    for (int i = 0; i < 64; ++i)
    {
      for (int j = 0; j < 64; ++j)
      {
        float r = random2(vec2(float(i) * spread - 3.0, float(j) * spread * 0.5 - 1.0));
        least = min(least, r);
        largest = max(largest, r);
        sum += r;
      }
    }
    return FragmentOutput(vec4(least, largest, sum / 4096.0, 1.0));
  }
};
)";

// A gradient whose shader gives its input as green.
const char* const colorFunctionGpuTestGradientSource = R"(#include "ColorFunction.pglsl"
struct ColorFunctionGpuTestGradient : ColorFunction
{
  vec4 compute(float x) { return vec4(0.0, x, 0.0, 1.0); }
};
)";

class ColorFunctionGpuTestStagesClass : public test::PglslTestClassOf<zek::Object, ColorFunctionGpuTestStagesClass>
{
public:
    ColorFunctionGpuTestStagesClass()
        : PglslTestClassOf ({ "Object", false }, "shaderIncludeColorFunctionGpuTestStages", colorFunctionGpuTestStages) {}
};

class ColorFunctionGpuTestVertex : public graphics::VertexShader {};

class ColorFunctionGpuTestVertexClass : public test::PglslTestClassOf<ColorFunctionGpuTestVertex, ColorFunctionGpuTestVertexClass>
{
public:
    ColorFunctionGpuTestVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", colorFunctionGpuTestVertexSource) {}
};

class ColorFunctionGpuTestCoefficient : public graphics::FragmentShader
{
public:
    ColorFunctionGpuTestCoefficient()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &gradient, &x, &seed, &midPoint, &quantize, &steps, &smoothing, &ditherize })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer gradient;
    zek::Real x, seed, midPoint;
    zek::Boolean quantize;
    zek::Integer steps;
    zek::Real smoothing, ditherize;
};

class ColorFunctionGpuTestCoefficientClass : public test::PglslTestClassOf<ColorFunctionGpuTestCoefficient, ColorFunctionGpuTestCoefficientClass>
{
public:
    ColorFunctionGpuTestCoefficientClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, gradient, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, x, "Real", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, seed, "Real", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, midPoint, "Real", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, quantize, "Boolean", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, steps, "Integer", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, smoothing, "Real", false),
                                ZEK_VARIABLE (ColorFunctionGpuTestCoefficient, ditherize, "Real", false) } },
                            "shaderSourceCode", colorFunctionGpuTestCoefficientSource) {}
};

class ColorFunctionGpuTestRandom : public graphics::FragmentShader
{
public:
    ColorFunctionGpuTestRandom()    { spread.setParent (this); }
    zek::Real spread;
};

class ColorFunctionGpuTestRandomClass : public test::PglslTestClassOf<ColorFunctionGpuTestRandom, ColorFunctionGpuTestRandomClass>
{
public:
    ColorFunctionGpuTestRandomClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ColorFunctionGpuTestRandom, spread, "Real", false) } },
                            "shaderSourceCode", colorFunctionGpuTestRandomSource) {}
};

/** A gradient whose processor side is never asked here. */
class ColorFunctionGpuTestGradient : public ColorFunction
{
public:
    void computeColor (Rgba& rgba, double x) const override     { rgba = { 0.0f, (float) x, 0.0f, 1.0f }; }
    void convertToKeyframes (KeyframeFunction&) const override  {}
};

class ColorFunctionGpuTestGradientClass : public test::PglslTestClassOf<ColorFunctionGpuTestGradient, ColorFunctionGpuTestGradientClass>
{
public:
    ColorFunctionGpuTestGradientClass()
        : PglslTestClassOf ({ "ColorFunction", false }, "shaderSourceCode", colorFunctionGpuTestGradientSource) {}
};

//==============================================================================
/** The settings of one coefficient. */
struct ColorFunctionGpuTestBitone
{
    float x = 0.0f, seed = 0.0f, midPoint = 0.5f;
    bool quantize = false;
    int steps = 4;
    float smoothing = 0.0f, ditherize = 0.0f;
};

/** The coefficient without dither, as the shader computes it, in single precision. */
float colorFunctionGpuTestReference (const ColorFunctionGpuTestBitone& b)
{
    float k;
    if (b.x < b.midPoint)
        k = 0.5f * b.x / b.midPoint;
    else if (b.midPoint < 1.0f)
        k = 1.0f - 0.5f * (1.0f - b.x) / (1.0f - b.midPoint);
    else
        k = 1.0f;

    const bool quantized = b.quantize && b.steps >= 2;
    const float s = quantized ? (float) b.steps : 256.0f;
    k = std::clamp (k, 0.0f, 1.0f);

    if (! quantized)
        return k;

    const float index = k * s;
    const int segment = std::min ((int) index, b.steps - 1);
    const float lower = (float) segment;
    float correction = 0.0f;

    if (segment > 0 && index < lower + b.smoothing / 2.0f)
        correction = (index - lower) / b.smoothing - 0.5f;
    else if (segment < b.steps - 1 && index > lower + 1.0f - b.smoothing / 2.0f)
        correction = 0.5f - (lower + 1.0f - index) / b.smoothing;

    return (lower + correction) / (s - 1.0f);
}

using ColorFunctionGpuTestPixel = std::array<float, 4>;

/** The SDK with the test's shader classes, and a graphics context of its own on EGL surfaceless,
    current on the test's thread, whose programs get "Common.pglsl" first as the engine's do. */
class PalvoSDKColorFunctionGpuTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("ColorFunctionGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<ColorFunctionGpuTestStagesClass> ("ColorFunctionGpuTestStages"),
            zek::registerClass<ColorFunctionGpuTestVertexClass> ("ColorFunctionGpuTestVertex"),
            zek::registerClass<ColorFunctionGpuTestCoefficientClass> ("ColorFunctionGpuTestCoefficient"),
            zek::registerClass<ColorFunctionGpuTestRandomClass> ("ColorFunctionGpuTestRandom"),
            zek::registerClass<ColorFunctionGpuTestGradientClass> ("ColorFunctionGpuTestGradient"),
        });

        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("ColorFunctionGpu", "Common.pglsl");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";

        vertex = makeObject<ColorFunctionGpuTestVertex> ("ColorFunctionGpuTestVertex");
        coefficient = makeObject<ColorFunctionGpuTestCoefficient> ("ColorFunctionGpuTestCoefficient");
        random = makeObject<ColorFunctionGpuTestRandom> ("ColorFunctionGpuTestRandom");
        gradient = makeObject<ColorFunctionGpuTestGradient> ("ColorFunctionGpuTestGradient");
        ASSERT_TRUE (vertex != nullptr && coefficient != nullptr && random != nullptr && gradient != nullptr);
        coefficient->gradient.set (gradient.get(), false);
    }

    void TearDown() override
    {
        coefficient.reset();
        random.reset();
        gradient.reset();
        vertex.reset();
        gpu.reset();
        classes.reset();
    }

    template <class T>
    static std::unique_ptr<T> makeObject (const char* className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    /** The first pixel the fragment stage draws into a 2 x 2 float frame buffer; nothing when the
        program could not be had. */
    std::optional<ColorFunctionGpuTestPixel> draw (graphics::FragmentShader& fragment)
    {
        auto& gl = gpu->native->getFunctionTable().gl();
        std::optional<ColorFunctionGpuTestPixel> pixel;
        graphics::test::drawFullFrameTriangle (gl, 2, 2, GL_RGBA32F,
                                               [&] { return gpu->context->useProgram (vertex.get(), nullptr, &fragment, nullptr, nullptr); },
                                               [&]
                                               {
                                                   ColorFunctionGpuTestPixel read {};
                                                   gl.ReadPixels (0, 0, 1, 1, GL_RGBA, GL_FLOAT, read.data());
                                                   pixel = read;
                                               });
        return pixel;
    }

    /** The coefficient the GPU computes for those settings. */
    std::optional<float> drawCoefficient (const ColorFunctionGpuTestBitone& b)
    {
        coefficient->x.setValue (b.x);
        coefficient->seed.setValue (b.seed);
        coefficient->midPoint.setValue (b.midPoint);
        coefficient->quantize.setValue (b.quantize);
        coefficient->steps.setValue (b.steps);
        coefficient->smoothing.setValue (b.smoothing);
        coefficient->ditherize.setValue (b.ditherize);

        graphics::test::ReportCollector reports;
        const auto drawn = draw (*coefficient);
        EXPECT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        if (! drawn.has_value())
            return {};

        // The gradient's own compute is reached through the same member.
        EXPECT_NEAR ((*drawn)[1], b.x, 1.0e-6f);
        return (*drawn)[0];
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<ColorFunctionGpuTestVertex> vertex;
    std::unique_ptr<ColorFunctionGpuTestCoefficient> coefficient;
    std::unique_ptr<ColorFunctionGpuTestRandom> random;
    std::unique_ptr<ColorFunctionGpuTestGradient> gradient;
};

TEST_F (PalvoSDKColorFunctionGpuTest, TheCoefficientMapsTheMidPointToAHalfAndFollowsTheReference)
{
    // Each case with the value it must give, and the reference computed here must agree.
    struct Case { ColorFunctionGpuTestBitone settings; float expected; };
    const Case cases[] =
    {
        { { 0.3f, 0.0f, 0.3f }, 0.5f },
        { { 0.0f, 0.0f, 0.3f }, 0.0f },
        { { 1.0f, 0.0f, 0.3f }, 1.0f },
        { { 0.15f, 0.0f, 0.3f }, 0.25f },
        { { 0.65f, 0.0f, 0.3f }, 0.75f },
        // A mid point at an end: 1 at x = 1 (no 0 / 0), and x = 0 at a mid point 0 is the mid point.
        { { 1.0f, 0.0f, 1.0f }, 1.0f },
        { { 0.5f, 0.0f, 1.0f }, 0.25f },
        { { 0.0f, 0.0f, 0.0f }, 0.5f },
        { { 0.5f, 0.0f, 0.0f }, 0.75f },
        // Inputs beyond the ends are clamped.
        { { 1.5f, 0.0f, 0.5f }, 1.0f },
        { { -0.5f, 0.0f, 0.5f }, 0.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("x " + juce::String (c.settings.x) + ", mid point " + juce::String (c.settings.midPoint));
        EXPECT_NEAR (colorFunctionGpuTestReference (c.settings), c.expected, 1.0e-6f);
        const auto drawn = drawCoefficient (c.settings);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_NEAR (*drawn, c.expected, 1.0e-6f);
    }
}

TEST_F (PalvoSDKColorFunctionGpuTest, QuantizingKeepsTheStepsAndRampsAcrossTheInnerBoundariesOnly)
{
    // Mid point 0.5: the coefficient is x itself below it. Four steps, smoothing 0.2: levels 0, 1/3,
    // 2/3 and 1, ramps within 0.1 of an index boundary.
    auto quantized = [] (float x, int steps = 4, float smoothing = 0.2f)
    {
        ColorFunctionGpuTestBitone b;
        b.x = x;
        b.quantize = true;
        b.steps = steps;
        b.smoothing = smoothing;
        return b;
    };

    struct Case { ColorFunctionGpuTestBitone settings; float expected; };
    const Case cases[] =
    {
        { quantized (0.5f), 0.5f },                      // index 2.0: half-way up the ramp
        { quantized (0.2f), 0.0f },                      // index 0.8: no ramp yet
        { quantized (0.02f), 0.0f },                     // the first segment has no ramp on its left
        { quantized (0.24f), 0.3f / 3.0f },              // index 0.96, on the ramp towards level 1
        { quantized (0.49f), 1.3f / 3.0f },
        { quantized (0.51f), 1.7f / 3.0f },
        { quantized (0.6f), 2.0f / 3.0f },               // index 2.4: flat on level 2
        { quantized (0.8f), 1.0f },                      // the last segment has no ramp on its right
        { quantized (1.0f), 1.0f },                      // k = 1 is the last level, not one beyond it
        { quantized (0.6f, 4, 0.0f), 2.0f / 3.0f },      // no smoothing: plain steps
        { quantized (0.5f, 4, 0.0f), 2.0f / 3.0f },
        { quantized (0.3f, 2), 0.0f },
        { quantized (0.7f, 2), 1.0f },
        // Fewer than two steps leave the coefficient unquantized.
        { quantized (0.3f, 1), 0.3f },
        { quantized (0.3f, 0), 0.3f },
        { quantized (0.3f, -3), 0.3f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("x " + juce::String (c.settings.x) + ", steps " + juce::String (c.settings.steps)
                      + ", smoothing " + juce::String (c.settings.smoothing));
        EXPECT_NEAR (colorFunctionGpuTestReference (c.settings), c.expected, 1.0e-5f);
        const auto drawn = drawCoefficient (c.settings);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_NEAR (*drawn, c.expected, 1.0e-5f);
    }
}

TEST_F (PalvoSDKColorFunctionGpuTest, DitherMovesTheCoefficientByAtMostItsShareOfALevelAndFollowsTheSeed)
{
    // Unquantized, a level is 1 / 255; four steps make it 1 / 3.
    struct Case { bool quantize; float x; float level; };
    const Case cases[] = { { false, 0.4f, 1.0f / 255.0f }, { true, 0.4f, 1.0f / 3.0f } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.quantize ? "quantized" : "unquantized");
        ColorFunctionGpuTestBitone b;
        b.x = c.x;
        b.quantize = c.quantize;
        b.steps = 4;
        b.ditherize = 0.5f;

        // Unquantized the dithered coefficient lies within half a level of the plain one; quantized
        // it is a level, within half a level of it and then rounded down to a level.
        const auto plain = colorFunctionGpuTestReference ({ c.x, 0.0f, 0.5f, false });
        std::vector<float> seen;

        for (float seed = 0.0f; seed < 8.0f; seed += 1.0f)
        {
            b.seed = seed;
            const auto drawn = drawCoefficient (b);
            ASSERT_TRUE (drawn.has_value());
            seen.push_back (*drawn);

            if (c.quantize)
            {
                EXPECT_NEAR (*drawn * 3.0f, std::round (*drawn * 3.0f), 1.0e-5f);
                EXPECT_LE (std::abs (*drawn - plain), 1.5f * c.level + 1.0e-6f);
            }
            else
                EXPECT_LE (std::abs (*drawn - plain), 0.5f * c.level + 1.0e-6f);
        }

        // The seed moves the noise: eight seeds do not all land on one value.
        EXPECT_GT (*std::max_element (seen.begin(), seen.end()), *std::min_element (seen.begin(), seen.end()));
    }
}

TEST_F (PalvoSDKColorFunctionGpuTest, TheRandomValueOfTheShaderLibraryStaysInTheHalfOpenUnitInterval)
{
    for (auto spread : { 0.013, 1.7, 97.0 })
    {
        SCOPED_TRACE (spread);
        random->spread.setValue (spread);
        graphics::test::ReportCollector reports;
        const auto drawn = draw (*random);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_GE ((*drawn)[0], 0.0f);
        EXPECT_LT ((*drawn)[1], 1.0f);
        // Spread over the interval, not stuck at one value.
        EXPECT_LT ((*drawn)[0], 0.05f);
        EXPECT_GT ((*drawn)[1], 0.95f);
        EXPECT_NEAR ((*drawn)[2], 0.5f, 0.05f);
    }
}

} // namespace
} // namespace palvo
