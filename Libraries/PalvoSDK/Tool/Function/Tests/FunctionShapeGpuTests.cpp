// Function shapes drawn through the shader compiler on Mesa's llvmpipe (EGL surfaceless): an easing
// shape's dispatch and derivative, and a buffer shape read through its sampler from the texture its
// preload made, each compared with the processor's answer.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"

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
#include "Zek/Atomic/Real.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <cmath>

namespace palvo
{
namespace
{
using enginetest::ScopedTestClasses;

//==============================================================================
// A vertex stage that maps the frame to uv in [0, 1], and a fragment stage that writes the shape's
// value and derivative at uv.x, or at `at` when that is not negative.
const char* const functionShapeGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

const char* const functionShapeGpuVertexSource = R"(#include "FunctionShapeGpuStages.pglsl"
struct FunctionShapeGpuVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

const char* const functionShapeGpuFragmentSource = R"(#include "FunctionShapeGpuStages.pglsl"
#include "FunctionShape.pglsl"
struct FunctionShapeGpuFragment
{
  FunctionShape shape;
  float at;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float y;
    float derivative;
    shape.computeValueAndDerivative(at < 0.0 ? f.uv.x : at, y, derivative);
    return FragmentOutput(vec4(y, derivative, 0.0, 1.0));
  }
};
)";

const char* const functionShapeGpuEasingSource = R"(#include "EasingFunctionShape.pglsl"
struct FunctionShapeGpuEasing : EasingFunctionShape
{
  float computeEaseIn(float x) { return x * x; }
  float computeEaseOut(float x) { return 1.0 - (1.0 - x) * (1.0 - x); }
  float computeEaseInOut(float x) { return 0.5 + x * 0.25; }
};
)";

class FunctionShapeGpuStagesClass : public test::PglslTestClassOf<zek::Object, FunctionShapeGpuStagesClass>
{ public: FunctionShapeGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeFunctionShapeGpuStages", functionShapeGpuStages) {} };

class FunctionShapeGpuVertexClass : public test::PglslTestClassOf<graphics::VertexShader, FunctionShapeGpuVertexClass>
{ public: FunctionShapeGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", functionShapeGpuVertexSource) {} };

class FunctionShapeGpuFragment : public graphics::FragmentShader
{
public:
    FunctionShapeGpuFragment()   { shape.setParent (this); at.setParent (this); at.setValue (-1.0, zek::Notify::no); }
    zek::ObjectWeakPointer shape;
    zek::Real at;
};

class FunctionShapeGpuFragmentClass : public test::PglslTestClassOf<FunctionShapeGpuFragment, FunctionShapeGpuFragmentClass>
{
public:
    FunctionShapeGpuFragmentClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (FunctionShapeGpuFragment, shape, "WeakPointer(Object)", false),
                                                           ZEK_VARIABLE (FunctionShapeGpuFragment, at, "Real", false) } },
                                   "shaderSourceCode", functionShapeGpuFragmentSource) {}
};

/** The same three curves as the shader struct above. */
class FunctionShapeGpuEasing : public EasingFunctionShape
{
public:
    double computeEaseIn (double x) override        { return x * x; }
    double computeEaseOut (double x) override       { return 1.0 - (1.0 - x) * (1.0 - x); }
    double computeEaseInOut (double x) override     { return 0.5 + x * 0.25; }
};

class FunctionShapeGpuEasingClass : public test::PglslTestClassOf<FunctionShapeGpuEasing, FunctionShapeGpuEasingClass>
{ public: FunctionShapeGpuEasingClass() : PglslTestClassOf ({ "EasingFunctionShape", false }, "shaderSourceCode", functionShapeGpuEasingSource) {} };

/** A buffer shape without a source of its own (it is read as a BufferFunctionShape): a ramp, or
    a triangle when peaked. */
class FunctionShapeGpuRamp : public BufferFunctionShape
{
public:
    void fillSamples (zek::Float32Buffer& target) override
    {
        for (juce::uint64 i = 0; i < target.getNumElements(); ++i)
        {
            const float x = (float) i / (float) numSamples;
            target[i] = peaked ? 1.0f - std::abs (2.0f * x - 1.0f) : x;
        }
    }

    bool peaked = false;
};

class FunctionShapeGpuRampClass : public zek::CppClassOf<FunctionShapeGpuRamp, FunctionShapeGpuRampClass>
{ public: FunctionShapeGpuRampClass() : CppClassOf ({ "BufferFunctionShape", false }) {} };

//==============================================================================
/** The element test's rendering service, given a graphics context of its own on EGL surfaceless
    (current on the test's thread) whose shader engine loaded every class's source. */
class PalvoSDKFunctionShapeGpuTest : public elementtest::ElementTest
{
protected:
    static constexpr int width = 64;

    void SetUp() override
    {
        // "Common.pglsl" first, as the engine gives its shaders EPSILON.
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("FunctionShapeGpu", "Common.pglsl");
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        native = gpu->native;
        context = gpu->context.release();
        service.graphicsContext.set (context, false);

        vertex.reset (dynamic_cast<graphics::VertexShader*> (zek::findClass ("FunctionShapeGpuVertex")->createObject()));
        fragment.reset (dynamic_cast<FunctionShapeGpuFragment*> (zek::findClass ("FunctionShapeGpuFragment")->createObject()));
        ASSERT_TRUE (vertex != nullptr && fragment != nullptr);
    }

    void TearDown() override
    {
        service.dataSpace.clear();
        fragment.reset();
        vertex.reset();
        service.graphicsContext.set (nullptr, false);
        gpu.reset();
    }

    /** Draws a width x 1 float frame buffer with the shape and reads back, per pixel, the value and
        the derivative; empty when the program could not be had. */
    std::vector<std::pair<float, float>> draw (zek::Object& shape)
    {
        fragment->shape.set (&shape, false);
        auto& gl = native->getFunctionTable().gl();
        std::vector<std::pair<float, float>> values;
        graphics::test::drawFullFrameTriangle (gl, width, 1, GL_RGBA32F,
                                               [&] { return context->useProgram (vertex.get(), nullptr, fragment.get(), nullptr, nullptr); },
                                               [&]
                                               {
                                                   std::vector<float> pixels ((size_t) width * 4);
                                                   gl.ReadPixels (0, 0, width, 1, GL_RGBA, GL_FLOAT, pixels.data());
                                                   for (size_t i = 0; i < pixels.size(); i += 4)
                                                       values.emplace_back (pixels[i], pixels[i + 1]);
                                               });
        return values;
    }

    static double pixelCentre (int x)       { return ((double) x + 0.5) / (double) width; }

    const ScopedTestClasses shapeClasses { "FunctionShapeGpuTests",
        { zek::registerClass<FunctionShapeGpuStagesClass> ("FunctionShapeGpuStages"),
          zek::registerClass<FunctionShapeGpuVertexClass> ("FunctionShapeGpuVertex"),
          zek::registerClass<FunctionShapeGpuFragmentClass> ("FunctionShapeGpuFragment"),
          zek::registerClass<FunctionShapeGpuEasingClass> ("FunctionShapeGpuEasing"),
          zek::registerClass<FunctionShapeGpuRampClass> ("FunctionShapeGpuRamp") } };

    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    graphics::NativeGraphicsContext* native = nullptr;
    graphics::GLGraphicsContext* context = nullptr;     // gpu's, handed to the service
    std::unique_ptr<graphics::VertexShader> vertex;
    std::unique_ptr<FunctionShapeGpuFragment> fragment;
};

TEST_F (PalvoSDKFunctionShapeGpuTest, AnEasingShapeDispatchesAsOnTheProcessorAndIsTheIdentityWithBothSwitchesOff)
{
    auto easing = std::unique_ptr<FunctionShapeGpuEasing> (dynamic_cast<FunctionShapeGpuEasing*> (zek::findClass ("FunctionShapeGpuEasing")->createObject()));
    ASSERT_NE (easing, nullptr);

    struct Case { bool easeIn, easeOut; };
    for (const auto& c : { Case { true, true }, Case { true, false }, Case { false, true }, Case { false, false } })
    {
        SCOPED_TRACE (juce::String (c.easeIn ? "in" : "-") + (c.easeOut ? " out" : " -"));
        easing->easeIn.setValue (c.easeIn);
        easing->easeOut.setValue (c.easeOut);
        graphics::test::ReportCollector reports;
        const auto drawn = draw (*easing);
        ASSERT_EQ (drawn.size(), (size_t) width) << reports.errors.joinIntoString ("\n");

        for (int x = 0; x < width; ++x)
        {
            const auto u = pixelCentre (x);
            const auto y = easing->compute (u);
            // A forward difference of one EPSILON (0.001) when a curve is on; the identity's 1 otherwise.
            const auto slope = c.easeIn || c.easeOut ? (easing->compute (u + 0.001) - y) / 0.001 : 1.0;
            EXPECT_NEAR (drawn[(size_t) x].first, y, 1.0e-5) << x;
            EXPECT_NEAR (drawn[(size_t) x].second, slope, 2.0e-2) << x;
        }
    }

    // Both off at 0.3: 0.3, and a derivative of exactly 1.
    fragment->at.setValue (0.3);
    const auto drawn = draw (*easing);
    ASSERT_EQ (drawn.size(), (size_t) width);
    EXPECT_FLOAT_EQ (drawn[0].first, 0.3f);
    EXPECT_EQ (drawn[0].second, 1.0f);
    EXPECT_DOUBLE_EQ (easing->compute (0.3), 0.3);
}

TEST_F (PalvoSDKFunctionShapeGpuTest, ABufferShapeReadThroughItsSamplerMatchesComputeAndFollowsNewSamples)
{
    auto* ramp = make<FunctionShapeGpuRamp> ("FunctionShapeGpuRamp");
    ASSERT_NE (ramp, nullptr);
    install (ramp);
    ASSERT_TRUE (ramp->isLoaded()) << reports.joinIntoString ("\n");
    ASSERT_NE (ramp->shapeSampler.getPixelBuffer(), nullptr) << "preload points the sampler at its texture";
    ramp->updateSamples();
    for (bool peaked : { false, true })
    {
        SCOPED_TRACE (peaked ? "new samples while loaded" : "the first samples");
        if (peaked)
        {
            ramp->peaked = true;
            ramp->markSamplesDirty();
            runFrame();     // postUpdate recomputes them
            ASSERT_FALSE (ramp->areSamplesDirty());
        }

        graphics::test::ReportCollector reports;
        const auto drawn = draw (*ramp);
        ASSERT_EQ (drawn.size(), (size_t) width) << reports.errors.joinIntoString ("\n");

        for (int x = 0; x < width; ++x)
            EXPECT_NEAR (drawn[(size_t) x].first, ramp->compute (pixelCentre (x)), 1.0 / 1024.0) << x;
    }

    // Unloading lets the texture go: the context deletes it once nobody else holds it.
    ramp->unload();
    context->releaseContextObjects();
    EXPECT_EQ (ramp->shapeSampler.getPixelBuffer(), nullptr);
}

} // namespace
} // namespace palvo
