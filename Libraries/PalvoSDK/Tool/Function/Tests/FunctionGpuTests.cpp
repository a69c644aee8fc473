// The Function, BufferisableFunction, BufferScalarFunction and SampledRealFunction shader sources
// compiled by the shader compiler and drawn on Mesa's llvmpipe (EGL surfaceless): the wrap modes,
// bufferisable functions read from the samples that the processor wrote, custom curves read from
// their smoothed values and sampled functions from theirs.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/FunctionWrapMode.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "PalvoSDK/Tool/Function/Tests/FunctionTestSupport.h"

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
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <array>

namespace palvo
{
namespace
{

//==============================================================================
// A vertex stage over the frame, and fragment stages that write one four-component answer of the
// function sources into every pixel.
const char* const functionGpuTestStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

// Maps clip positions from [-1, 1] to uv in [0, 1]: -1 gives 0 and 1 gives 1. The fragment stages
// below take uv as input but do not use it, so their answer is the same in every pixel of the
// frame.
const char* const functionGpuTestVertexSource = R"(#include "FunctionGpuTestStages.pglsl"
struct FunctionGpuTestVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// The wrapped value goes to red alone; the other components are constants, so a test of this stage
// has only component 0 to compare.
const char* const functionGpuTestWrapSource = R"(#include "FunctionGpuTestStages.pglsl"
#include "Function.pglsl"
struct FunctionGpuTestWrap
{
  float value;
  int wrapMode;
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(vec4(applyFunctionWrapMode(value, wrapMode), 0.0, 0.0, 1.0)); }
};
)";

// All four components of compute are written as they come, alpha included. A scalar function is
// therefore expected to show its value four times, and a colour function its own fourth component
// in alpha.
const char* const functionGpuTestEvaluateSource = R"(#include "FunctionGpuTestStages.pglsl"
#include "Function.pglsl"
struct FunctionGpuTestEvaluate
{
  Function function;
  float x;
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(function.compute(x)); }
};
)";

// Red and blue hold the scalar obtained in two ways: y from computeScalarAndDerivative and the
// result of computeScalar. The expected pixels repeat the value in both places, so the two paths
// cannot drift apart unnoticed. Green is the derivative and alpha a constant 1.
const char* const functionGpuTestDerivativeSource = R"(#include "FunctionGpuTestStages.pglsl"
#include "Function.pglsl"
struct FunctionGpuTestDerivative
{
  Function function;
  float x;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float y;
    float derivative;
    function.computeScalarAndDerivative(x, y, derivative);
    return FragmentOutput(vec4(y, derivative, function.computeScalar(x), 1.0));
  }
};
)";

// Only compute is overridden, which leaves computeScalar and computeScalarAndDerivative to the
// included Function source. The constants 2, 3 and 4 differ from any square the test expects, so a
// scalar taken from the wrong component would show.
const char* const functionGpuTestSquareSource = R"(#include "Function.pglsl"
struct FunctionGpuTestSquare : Function
{
  vec4 compute(float x) { return vec4(x * x, 2.0, 3.0, 4.0); }
};
)";

// The name after shaderInclude, the name registered in SetUp and the file name in the sources'
// #include lines all read FunctionGpuTestStages; a rename has to change them together.
class FunctionGpuTestStagesClass : public test::PglslTestClassOf<zek::Object, FunctionGpuTestStagesClass>
{ public: FunctionGpuTestStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeFunctionGpuTestStages", functionGpuTestStages) {} };

class FunctionGpuTestVertex : public graphics::VertexShader {};

class FunctionGpuTestVertexClass : public test::PglslTestClassOf<FunctionGpuTestVertex, FunctionGpuTestVertexClass>
{ public: FunctionGpuTestVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", functionGpuTestVertexSource) {} };

// Its two members mirror the fields of the struct in functionGpuTestWrapSource, and a test sets
// them before it draws.
class FunctionGpuTestWrap : public graphics::FragmentShader
{
public:
    FunctionGpuTestWrap()   { value.setParent (this); wrapMode.setParent (this); }
    zek::Real value;
    zek::Integer wrapMode;
};

class FunctionGpuTestWrapClass : public test::PglslTestClassOf<FunctionGpuTestWrap, FunctionGpuTestWrapClass>
{
public:
    // The variables listed here carry the names of the shader struct's fields, value and wrapMode.
    // Change one side and the other has to follow.
    FunctionGpuTestWrapClass() : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (FunctionGpuTestWrap, value, "Real", false),
                                                                                  ZEK_VARIABLE (FunctionGpuTestWrap, wrapMode, "Integer", false) } },
                                                         "shaderSourceCode", functionGpuTestWrapSource) {}
};

/** A fragment stage that asks its function at x. */
class FunctionGpuTestProbe : public graphics::FragmentShader
{
public:
    FunctionGpuTestProbe()   { function.setParent (this); x.setParent (this); }
    // The stage does not own the function it asks, so the caller has to keep that function alive
    // through the draw. Functions local to a test body are gone before TearDown drops the stages.
    zek::ObjectWeakPointer function;
    zek::Real x;
};

// Two empty types with the same members: each needs a C++ type of its own because each is tied to
// its own class and, through that, to its own shader source.
class FunctionGpuTestEvaluate : public FunctionGpuTestProbe {};
class FunctionGpuTestDerivative : public FunctionGpuTestProbe {};

// Describes function and x once for both probe stages. ObjectType is passed on to ZEK_VARIABLE so
// that the members are named on the concrete stage, and Self is the final class, handed down to
// the base template.
template <class ObjectType, class Self>
class FunctionGpuTestProbeClassOf : public test::PglslTestClassOf<ObjectType, Self>
{
public:
    // The base is spelled out with its arguments because it depends on the template parameters,
    // and C++ does not look up a short name in such a base. The two classes below have a fixed
    // base and can use the short form.
    explicit FunctionGpuTestProbeClassOf (const char* source)
        : test::PglslTestClassOf<ObjectType, Self> ({ "Object", false, {}, { ZEK_VARIABLE (ObjectType, function, "WeakPointer(Object)", false),
                                                                              ZEK_VARIABLE (ObjectType, x, "Real", false) } },
                                                    "shaderSourceCode", source) {}
};

class FunctionGpuTestEvaluateClass : public FunctionGpuTestProbeClassOf<FunctionGpuTestEvaluate, FunctionGpuTestEvaluateClass>
{ public: FunctionGpuTestEvaluateClass() : FunctionGpuTestProbeClassOf (functionGpuTestEvaluateSource) {} };

class FunctionGpuTestDerivativeClass : public FunctionGpuTestProbeClassOf<FunctionGpuTestDerivative, FunctionGpuTestDerivativeClass>
{ public: FunctionGpuTestDerivativeClass() : FunctionGpuTestProbeClassOf (functionGpuTestDerivativeSource) {} };

/** A function whose shader squares its input: the interface's own members are built on it. */
class FunctionGpuTestSquare : public functiontest::FunctionTestIdentity {};

// Only the shader side squares. The C++ side stays a FunctionTestIdentity, which lets makeIdentity
// create and keep it, so the expected numbers for this function are worked out by hand and not
// taken from the processor.
class FunctionGpuTestSquareClass : public test::PglslTestClassOf<FunctionGpuTestSquare, FunctionGpuTestSquareClass>
{
public:
    FunctionGpuTestSquareClass() : PglslTestClassOf ({ "Function({input=Percentage,output=Real})", false }, "shaderSourceCode", functionGpuTestSquareSource) {}
};

using FunctionGpuTestPixel = std::array<float, 4>;

//==============================================================================
/** The SDK with the test's shader classes and functions, and a graphics context of its own on EGL
    surfaceless, current on the test's thread. */
class PalvoSDKFunctionGpuTest : public test::SdkObjectModelTest
{
protected:
    static constexpr int size = 2;

    // A failed ASSERT leaves SetUp early; GoogleTest then skips the test body but still runs
    // TearDown, which copes because resetting an empty pointer does nothing.
    void SetUp() override
    {
        // Starts from the shared test function classes, such as the identities that the tests
        // name, and adds this file's own. All of them are registered before the context is made
        // and before makeFunction asks for a class by name.
        auto rows = functiontest::functionTestRegistrations();
        rows.push_back (zek::registerClass<FunctionGpuTestStagesClass> ("FunctionGpuTestStages"));
        rows.push_back (zek::registerClass<FunctionGpuTestVertexClass> ("FunctionGpuTestVertex"));
        rows.push_back (zek::registerClass<FunctionGpuTestWrapClass> ("FunctionGpuTestWrap"));
        rows.push_back (zek::registerClass<FunctionGpuTestEvaluateClass> ("FunctionGpuTestEvaluate"));
        rows.push_back (zek::registerClass<FunctionGpuTestDerivativeClass> ("FunctionGpuTestDerivative"));
        rows.push_back (zek::registerClass<FunctionGpuTestSquareClass> ("FunctionGpuTestSquare"));
        classes = std::make_unique<enginetest::ScopedTestClasses> ("FunctionGpuTests", std::move (rows));

        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("FunctionGpu");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        native = gpu->native;
        context = gpu->context.get();

        vertex = functiontest::makeFunction<FunctionGpuTestVertex> ("FunctionGpuTestVertex");
        wrap = functiontest::makeFunction<FunctionGpuTestWrap> ("FunctionGpuTestWrap");
        evaluate = functiontest::makeFunction<FunctionGpuTestEvaluate> ("FunctionGpuTestEvaluate");
        derivative = functiontest::makeFunction<FunctionGpuTestDerivative> ("FunctionGpuTestDerivative");
        ASSERT_TRUE (vertex != nullptr && wrap != nullptr && evaluate != nullptr && derivative != nullptr);
    }

    void TearDown() override
    {
        // Takes things down in the reverse of their dependence: the probes first, then the
        // functions they may still point to, then the vertex stage, then the graphics context. The
        // class registrations go last, after the objects made from them.
        evaluate.reset();
        derivative.reset();
        wrap.reset();
        functions.clear();
        vertex.reset();
        gpu.reset();
        classes.reset();
    }

    /** A test function of that class, kept until the end of the test. */
    functiontest::FunctionTestIdentity& makeIdentity (const juce::String& className)
    {
        auto made = functiontest::makeFunction<functiontest::FunctionTestIdentity> (className);
        EXPECT_NE (made, nullptr) << className;
        // The vector holds pointers, so a reference returned earlier stays valid when a later call
        // makes the vector grow.
        functions.push_back (std::move (made));
        return *functions.back();
    }

    /** Draws the fragment stage over a size x size float frame buffer and reads its first pixel;
        nothing when the program could not be had. */
    std::optional<FunctionGpuTestPixel> draw (graphics::FragmentShader& fragment)
    {
        auto& gl = native->getFunctionTable().gl();
        std::optional<FunctionGpuTestPixel> pixel;
        // The frame buffer holds 32-bit floats, so answers outside [0, 1], such as a derivative of
        // -2 or a sample of 511.5, come back neither clamped nor rounded to 8 bits. The first
        // callback gets the program, the second reads the result while the frame buffer is still
        // there; if the second does not run, pixel stays empty.
        graphics::test::drawFullFrameTriangle (gl, size, size, GL_RGBA32F,
                                               [&] { return context->useProgram (vertex.get(), nullptr, &fragment, nullptr, nullptr); },
                                               [&]
                                               {
                                                   FunctionGpuTestPixel read {};
                                                   // One pixel is enough, as the stages of this test
                                                   // write the same colour everywhere.
                                                   gl.ReadPixels (0, 0, 1, 1, GL_RGBA, GL_FLOAT, read.data());
                                                   pixel = read;
                                               });
        return pixel;
    }

    /** What the fragment stage of probe makes of function at x. */
    std::optional<FunctionGpuTestPixel> probe (FunctionGpuTestProbe& stage, Function& function, double x)
    {
        // Both members are set anew on each call, so one stage object can serve many functions and
        // inputs without carrying anything over from the last draw.
        stage.function.set (&function, false);
        stage.x.setValue (x);
        return draw (stage);
    }

    /** Gives function a buffer of numComponents floats per sample, each filled by valueAt (sample,
        component), over [begin, end]. */
    template <class ValueAt>
    static void fillBuffer (BufferisableFunction& function, int numComponents, double begin, double end, ValueAt valueAt)
    {
        // Writes the buffer by hand in place of refreshBuffer, which lets a test choose component
        // counts and values that the function itself would not produce. Calling refreshBuffer
        // afterwards would put these samples at risk.
        function.bufferComponents.setValue (numComponents);
        function.bufferBegin.setValue (begin);
        function.bufferEnd.setValue (end);
        function.bufferData.setNumElements ((juce::uint64) (numComponents * BufferisableFunction::numSamples), false);
        // Fetched after the resize, since the storage may have moved. Samples lie one after
        // another with their components side by side: with 4 components, component 2 of sample 100
        // is float 100 * 4 + 2 = 402.
        auto* floats = function.bufferData.getElements();

        for (int e = 0; e < BufferisableFunction::numSamples; ++e)
            for (int c = 0; c < numComponents; ++c)
                floats[e * numComponents + c] = valueAt (e, c);

        // Direct writes through the pointer go unseen by the buffer, so the change is announced
        // once, after the last float is in place.
        function.bufferData.changed();
    }

    static void expectPixel (const std::optional<FunctionGpuTestPixel>& drawn, const FunctionGpuTestPixel& expected, float tolerance)
    {
        // This ASSERT leaves only the helper, not the calling test. That is why the tests check
        // has_value themselves on a first draw, where they can also print the collected shader
        // errors.
        ASSERT_TRUE (drawn.has_value()) << "nothing drawn";

        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], tolerance) << "component " << i;
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    // Both raw pointers borrow from gpu and must not be used once TearDown has reset it.
    graphics::NativeGraphicsContext* native = nullptr;
    graphics::GLGraphicsContext* context = nullptr;     // gpu's
    std::unique_ptr<FunctionGpuTestVertex> vertex;
    std::unique_ptr<FunctionGpuTestWrap> wrap;
    std::unique_ptr<FunctionGpuTestEvaluate> evaluate;
    std::unique_ptr<FunctionGpuTestDerivative> derivative;
    std::vector<std::unique_ptr<functiontest::FunctionTestIdentity>> functions;
};

TEST_F (PalvoSDKFunctionGpuTest, TheWrapModesRepeatMirrorOrClamp)
{
    struct Case { double value; int mode; float expected; };
    // Repeat keeps the fraction above the floor: 1.25 gives 0.25, and -0.25 gives -0.25 + 1 =
    // 0.75. Mirroring has a period of 2 and runs backwards in its second half: 1.25 gives 2 - 1.25
    // = 0.75, -0.25 gives 0.25, and 2.5 gives 2.5 - 2 = 0.5. The bare mode 7 is expected to bring
    // -3 to 0, as clamping does.
    const Case cases[] =
    {
        { 1.25, FunctionWrapMode::repeat, 0.25f },
        { 1.25, FunctionWrapMode::mirroredRepeat, 0.75f },
        { -0.25, FunctionWrapMode::mirroredRepeat, 0.25f },
        { 1.25, FunctionWrapMode::clamp, 1.0f },
        { -3.0, 7, 0.0f },
        { -0.25, FunctionWrapMode::repeat, 0.75f },
        { 2.5, FunctionWrapMode::mirroredRepeat, 0.5f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " in mode " + juce::String (c.mode));
        wrap->value.setValue (c.value);
        wrap->wrapMode.setValue (c.mode);
        // Made before the draw, so that errors reported while the program is built are there for
        // the failure message; a new one per case keeps the cases' reports apart.
        graphics::test::ReportCollector reports;
        const auto drawn = draw (*wrap);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        EXPECT_NEAR ((*drawn)[0], c.expected, 1.0e-6f);
    }
}

TEST_F (PalvoSDKFunctionGpuTest, TheInterfaceDerivesByAForwardStepOfEpsilonAndTakesTheFirstComponentAsScalar)
{
    auto& square = makeIdentity ("FunctionGpuTestSquare");
    graphics::test::ReportCollector reports;
    const auto drawn = probe (*derivative, square, 0.5);
    ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    // ((0.5 + 0.001)^2 - 0.5^2) / 0.001 = 1.001.
    expectPixel (drawn, { 0.25f, 1.001f, 0.25f, 1.0f }, 2.0e-3f);
    EXPECT_NEAR ((*drawn)[1], 1.001f, 1.0e-3f);
}

TEST_F (PalvoSDKFunctionGpuTest, ABufferedFunctionReadsTheSamplesTheProcessorWroteClampedToTheRange)
{
    // The identity's samples interpolate back to the input itself; outside the range the first or
    // the last sample.
    struct Case { const char* className; float x; float expected; };
    const Case cases[] =
    {
        { "FunctionTestIdentityColor", 0.0f, 0.0f },
        { "FunctionTestIdentityColor", 0.3f, 0.3f },
        { "FunctionTestIdentityColor", 0.77f, 0.77f },
        { "FunctionTestIdentityColor", 1.0f, 1.0f },
        { "FunctionTestIdentityColor", -0.5f, 0.0f },
        { "FunctionTestIdentityColor", 1.7f, 1.0f },
        { "FunctionTestIdentityReal", 0.3f, 0.3f },
        { "FunctionTestIdentityReal", -0.5f, 0.0f },
        { "FunctionTestIdentityReal", 1.7f, 1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.className) + " at " + juce::String (c.x));
        // Each case gets a new function, so no case can pass on samples left by the one before.
        auto& function = makeIdentity (c.className);
        // The shader reads bufferData and does not call the C++ function, so the samples have to
        // be written before the draw.
        function.refreshBuffer();
        ASSERT_GT (function.bufferData.getNumElements(), 0u);

        graphics::test::ReportCollector reports;
        const auto drawn = probe (*evaluate, function, c.x);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        expectPixel (drawn, { c.expected, c.expected, c.expected, c.expected }, 1.0e-5f);
    }
}

TEST_F (PalvoSDKFunctionGpuTest, AScalarBufferGivesItsDerivativePerUnitOfTheNormalisedInput)
{
    auto& function = makeIdentity ("FunctionTestIdentityReal");
    // Over [2, 4] the input 3 normalises to 0.5, which is position 511.5 of 0 to 1023: half-way
    // between 255.5 and 256, hence 255.75. The derivative is 0.5 * 1023 = 511.5 and is not divided
    // by the range's width of 2. Input 9 clamps to the last sample, 1023 * 0.5, which happens to
    // be 511.5 too.
    fillBuffer (function, 1, 2.0, 4.0, [] (int e, int) { return (float) e * 0.5f; });

    // Between two samples: the mix, and the step times 1023; at the end the last sample and 0.
    graphics::test::ReportCollector reports;
    const auto inside = probe (*derivative, function, 3.0);
    ASSERT_TRUE (inside.has_value()) << reports.errors.joinIntoString ("\n");
    expectPixel (inside, { 255.75f, 0.5f * 1023.0f, 255.75f, 1.0f }, 1.0e-3f);
    expectPixel (probe (*derivative, function, 9.0), { 511.5f, 0.0f, 511.5f, 1.0f }, 1.0e-3f);
}

TEST_F (PalvoSDKFunctionGpuTest, TheComponentCountDecidesWhichComponentsOfASampleAreRead)
{
    auto& function = makeIdentity ("FunctionTestIdentityColor");
    // Each sample and component gets a value of its own, as there are fewer than 16 components.
    // The + 1 keeps the very first value apart from the 0 of an unread component, and a small
    // whole number over a power of two is exact in a float.
    auto valueAt = [] (int e, int c) { return (float) (e * 16 + c + 1) / 65536.0f; };

    // How many leading components of a sample are read; 5 reads none and answers ones.
    struct Case { int components; int read; };
    // The count is also the distance between samples, even where fewer components are read: with
    // 10 components, sample 100 starts at float 1000 although only two of its floats are used.
    const Case cases[] = { { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 0 }, { 6, 3 }, { 10, 2 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.components);
        fillBuffer (function, c.components, 0.0, 1.0, valueAt);

        // Components past the ones read are 0, alpha included; when none is read, all four stay 1.
        auto expectedAt = [&] (int e)
        {
            FunctionGpuTestPixel pixel { 1.0f, 1.0f, 1.0f, 1.0f };
            if (c.read > 0)
                for (int k = 0; k < 4; ++k)
                    pixel[(size_t) k] = k < c.read ? valueAt (e, k) : 0.0f;
            return pixel;
        };

        graphics::test::ReportCollector reports;
        const auto atBegin = probe (*evaluate, function, 0.0);
        ASSERT_TRUE (atBegin.has_value()) << reports.errors.joinIntoString ("\n");
        // Neighbouring components differ by 1 / 65536, about 1.5e-5, so this tolerance tells them
        // apart.
        expectPixel (atBegin, expectedAt (0), 1.0e-7f);

        // Half-way between samples 100 and 101: their mean.
        auto mean = expectedAt (100);
        const auto next = expectedAt (101);
        for (size_t k = 0; k < 4; ++k)
            mean[k] = (mean[k] + next[k]) * 0.5f;
        // Dividing by 1023, the number of steps between the samples, puts the input at position
        // 100.5.
        expectPixel (probe (*evaluate, function, 100.5 / 1023.0), mean, 1.0e-6f);
    }
}

TEST_F (PalvoSDKFunctionGpuTest, ABufferOfOnePointGivesItsFirstSampleEverywhereAsTheProcessorSampledIt)
{
    // The processor samples a range of one point at that point: every sample is the value there.
    auto& point = makeIdentity ("FunctionTestIdentityPoint");
    point.refreshBuffer();
    // Makes sure that the range really is a single point; otherwise the draws below would test
    // ordinary interpolation.
    ASSERT_EQ (point.bufferBegin.getValue(), point.bufferEnd.getValue());

    // Four components over one point: the first row, whatever the others hold.
    auto& colour = makeIdentity ("FunctionTestIdentityColor");
    // The 9 in every later row would show up at once if any of them were mixed in. The inputs
    // below lie under, on and above each function's point.
    fillBuffer (colour, 4, 0.5, 0.5, [] (int e, int c) { return e == 0 ? 0.2f * (float) (c + 1) : 9.0f; });

    for (auto x : { 0.1, 0.25, 0.5, 0.9 })
    {
        SCOPED_TRACE (x);
        graphics::test::ReportCollector reports;
        const auto scalar = probe (*evaluate, point, x);
        ASSERT_TRUE (scalar.has_value()) << reports.errors.joinIntoString ("\n");
        expectPixel (scalar, { 0.25f, 0.25f, 0.25f, 0.25f }, 1.0e-7f);
        expectPixel (probe (*evaluate, colour, x), { 0.2f, 0.4f, 0.6f, 0.8f }, 1.0e-7f);
    }
}

TEST_F (PalvoSDKFunctionGpuTest, ACustomCurveReadsItsSmoothedValuesSpreadFromBeginToEnd)
{
    auto curve = functiontest::makeFunction<OwnedBufferScalarFunction> ("OwnedBufferScalarFunction({input=Seconds,output=Real})");
    ASSERT_NE (curve, nullptr);
    const float raw[] = { 0.0f, 1.0f, 0.0f };
    curve->values.setNumElements (3, false);
    std::copy (std::begin (raw), std::end (raw), curve->values.getElements());
    curve->values.changed();
    // The end is held through a general pointer, so it is set by way of zek::Number; the cast to a
    // reference throws if the object is not a number.
    dynamic_cast<zek::Number&> (*curve->end.get()).setValueFromDouble (3.0);
    // The shader reads smoothedValues, not values, so this has to follow any change to values,
    // smoothing or the range.
    curve->updateSmoothedValues();

    // The shader spreads the s smoothed values over s - 1 steps: 1.5 is the middle value itself, the
    // start of the falling step; the derivative is per unit of the normalised input, that of the
    // first step below the range.
    struct Case { double x; FunctionGpuTestPixel expected; };
    // With an end of 3, input 0.75 normalises to 0.25 and lands at position 0.25 * 2 = 0.5,
    // between 0 and 1: value 0.5, derivative 1 * 2 = 2. Input 2.25 lands at 1.5 on the falling
    // step, so -1 * 2 = -2. Below the range the derivative keeps the first step's 2, while above
    // it the derivative is 0.
    const Case cases[] =
    {
        { 1.5, { 1.0f, -2.0f, 1.0f, 1.0f } },
        { 0.75, { 0.5f, 2.0f, 0.5f, 1.0f } },
        { 2.25, { 0.5f, -2.0f, 0.5f, 1.0f } },
        { -1.0, { 0.0f, 2.0f, 0.0f, 1.0f } },
        { 10.0, { 0.0f, 0.0f, 0.0f, 1.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        graphics::test::ReportCollector reports;
        const auto drawn = probe (*derivative, *curve, c.x);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        expectPixel (drawn, c.expected, 1.0e-5f);
    }

    expectPixel (probe (*evaluate, *curve, 0.75), { 0.5f, 0.5f, 0.5f, 0.5f }, 1.0e-6f);

    // An interval of one point gives the first smoothed value everywhere, not a division by zero.
    const float wide[] = { 4.0f, 0.0f, 0.0f, 8.0f };
    curve->values.setNumElements (4, false);
    std::copy (std::begin (wide), std::end (wide), curve->values.getElements());
    curve->values.changed();
    curve->smoothing.setValue (1.0);
    dynamic_cast<zek::Number&> (*curve->begin.get()).setValueFromDouble (2.0);
    dynamic_cast<zek::Number&> (*curve->end.get()).setValueFromDouble (2.0);
    curve->updateSmoothedValues();
    const auto first = curve->smoothedValues[0];
    // Smoothing must have moved the first value away from its raw 4; if it had not, the draws
    // below could not tell whether the shader read the smoothed or the raw values.
    ASSERT_NE (first, 4.0f);

    for (auto x : { 1.0, 2.0, 3.0 })
    {
        SCOPED_TRACE (x);
        expectPixel (probe (*derivative, *curve, x), { first, 0.0f, first, 1.0f }, 1.0e-5f);
    }
}

TEST_F (PalvoSDKFunctionGpuTest, ASampledFunctionReadsValueIAtInputI)
{
    auto sampled = functiontest::makeFunction<SampledRealFunction> ("SampledRealFunction");
    ASSERT_NE (sampled, nullptr);
    const float values[] = { 2.0f, 4.0f, 10.0f };
    sampled->setSamples (values, 3);

    // The derivative is the step times (s - 1); from the last value on, the last value and 0.
    struct Case { double x; FunctionGpuTestPixel expected; };
    // Input 0.25 lies a quarter of the way from 2 to 4, giving 2.5, with a derivative of 2 * (3 -
    // 1) = 4. Input 1.5 is half-way from 4 to 10, giving 7 and 6 * 2 = 12. Input 2 is already the
    // last index, so no step is left and the derivative is 0.
    const Case cases[] =
    {
        { 0.25, { 2.5f, 4.0f, 2.5f, 1.0f } },
        { 1.5, { 7.0f, 12.0f, 7.0f, 1.0f } },
        { 2.0, { 10.0f, 0.0f, 10.0f, 1.0f } },
        { 7.0, { 10.0f, 0.0f, 10.0f, 1.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        graphics::test::ReportCollector reports;
        const auto drawn = probe (*derivative, *sampled, c.x);
        ASSERT_TRUE (drawn.has_value()) << reports.errors.joinIntoString ("\n");
        expectPixel (drawn, c.expected, 1.0e-5f);
    }
}

} // namespace
} // namespace palvo
