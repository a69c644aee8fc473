// Function shapes on the processor: the easing dispatch and its switches, the buffer shape's
// samples, their spreading and their interpolation, and the convolution parameters' rules.

#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/CompositeTransaction.h"

#include <cmath>
#include <limits>

namespace palvo
{
namespace
{

//==============================================================================
/** An easing shape whose three curves are told apart by their values, and that records which ran. */
class FunctionShapeTestEasing : public EasingFunctionShape
{
public:
    // Each override appends its own tag to calls and returns a value that no other branch gives
    // for the tested input: at x = 0.3 ease-in gives 0.09, ease-out 0.51 and in-out 0.575, while
    // the untouched input is 0.3. A wrong dispatch therefore shows both in the number and in the
    // tags.
    double computeEaseIn (double x) override        { calls << "in "; return x * x; }
    double computeEaseOut (double x) override       { calls << "out "; return 1.0 - (1.0 - x) * (1.0 - x); }
    double computeEaseInOut (double x) override     { calls << "inOut "; return 0.5 + x * 0.25; }

    // Grows with each curve that runs, so a caller that reuses the shape has to clear it before
    // the next compute.
    juce::String calls;
};

class FunctionShapeTestEasingClass : public zek::CppClassOf<FunctionShapeTestEasing, FunctionShapeTestEasingClass>
{ public: FunctionShapeTestEasingClass() : CppClassOf ({ "EasingFunctionShape", false }) {} };

/** A buffer shape: a linear ramp (sample i = i / 1024), or zeros with one spike; counts its fills. */
class FunctionShapeTestRamp : public BufferFunctionShape
{
public:
    // The ramp divides by numSamples and not by numSamples - 1, so the last sample is 1023 / 1024
    // and never reaches 1. The expected values for inputs near 1 rest on this.
    void fillSamples (zek::Float32Buffer& target) override
    {
        // Counted once per call and not per sample, which lets a test tell a cached answer from a
        // refill.
        ++fills;
        for (juce::uint64 i = 0; i < target.getNumElements(); ++i)
            target[i] = spikeAt < 0 ? (float) i / (float) numSamples : ((juce::int64) i == spikeAt ? spikeValue : 0.0f);
    }

    int fills = 0;
    // Negative selects the ramp. The sentinel can't be 0, because a spike on the first sample is
    // one of the tested cases. Writing this field doesn't mark the samples dirty.
    juce::int64 spikeAt = -1;
    float spikeValue = 1.0f;
};

class FunctionShapeTestRampClass : public zek::CppClassOf<FunctionShapeTestRamp, FunctionShapeTestRampClass>
{ public: FunctionShapeTestRampClass() : CppClassOf ({ "BufferFunctionShape", false }) {} };

/** A kernel whose weights at the window's edge and middle differ: k(x) = 0.25 + 0.5 x. */
class FunctionShapeTestKernel : public FunctionShape
{
public:
    // Gives 0.25 at 0, 0.5 at 0.5 and 0.75 at 1. The slope makes a window read from the wrong end
    // visible, and the value at 1 differs from the weight of 1 that the spike itself gets.
    double compute (double x) override      { return 0.25 + 0.5 * x; }
};

class FunctionShapeTestKernelClass : public zek::CppClassOf<FunctionShapeTestKernel, FunctionShapeTestKernelClass>
{ public: FunctionShapeTestKernelClass() : CppClassOf ({ "FunctionShape", false }) {} };

/** Stands for the plug-ins' quad shape. */
class FunctionShapeTestQuad : public FunctionShape
{
public:
    double compute (double x) override      { return x * x; }
};

class FunctionShapeTestQuadClass : public zek::CppClassOf<FunctionShapeTestQuad, FunctionShapeTestQuadClass>
{ public: FunctionShapeTestQuadClass() : CppClassOf ({ "FunctionShape", false }) {} };

/** Another library's class under the quad shape's name, which makes no shape. */
class FunctionShapeTestNotAShapeClass : public zek::CppClassOf<zek::Object, FunctionShapeTestNotAShapeClass>
{ public: FunctionShapeTestNotAShapeClass() : CppClassOf ({ "Object", false }) {} };

/** Convolution parameters that note, when their kernel changes, whether their space was inside a
    volatile transaction (a change that does not become an undo step). */
class FunctionShapeTestSpyParameters : public ConvolutionParameters
{
public:
    // Forwards to the base first, so the parameters keep their normal reaction to a change, then
    // takes a note only when the changed variable is the kernel pointer itself. Variables are told
    // apart by address.
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        ConvolutionParameters::variableChanged (variable, changedObject);
        if (&variable == &shape && space != nullptr)
            kernelChangesInVolatile.push_back (space->isInsideVolatileTransaction());
    }

    // Not owned. While it is null no kernel change is noted, so a test has to set it before the
    // changes it wants to see.
    zek::ObjectSpace* space = nullptr;
    // One entry per kernel change, in the order they happened; the length is therefore also the
    // number of changes.
    std::vector<bool> kernelChangesInVolatile;
};

class FunctionShapeTestSpyParametersClass : public zek::CppClassOf<FunctionShapeTestSpyParameters, FunctionShapeTestSpyParametersClass>
{ public: FunctionShapeTestSpyParametersClass() : CppClassOf ({ "ConvolutionParameters", false }) {} };

/** Records the variables an answer was declared to depend on. */
class FunctionShapeTestDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    // Keeps the address only, so a test can check which variable was declared and not merely one
    // of equal value.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    std::vector<zek::Object*> declared;
};

//==============================================================================
class PalvoSDKFunctionShapeTest : public test::SdkObjectModelTest
{
protected:
    // Creates the object through the registered class instead of its constructor, so the class
    // machinery takes part in the test. An unregistered name gives null, which is why callers
    // assert on the result before using it.
    template <class Type>
    static std::unique_ptr<Type> make (const char* name)
    {
        auto* cls = zek::findClass (name);
        return std::unique_ptr<Type> (cls != nullptr ? dynamic_cast<Type*> (cls->createObject()) : nullptr);
    }

    // Registered for the lifetime of the fixture, before the test body runs. The quad shape is
    // left out on purpose of this list: tests that need it register it themselves, and others
    // depend on no class having that name.
    const enginetest::ScopedTestClasses classes { "FunctionShapeTests",
        { zek::registerClass<FunctionShapeTestEasingClass> ("FunctionShapeTestEasing"),
          zek::registerClass<FunctionShapeTestRampClass> ("FunctionShapeTestRamp"),
          zek::registerClass<FunctionShapeTestKernelClass> ("FunctionShapeTestKernel") } };
};

// Compares class objects by address and attributes by content. The shader sources are only
// searched for their declaration, so the rest of the shader text can change without touching this
// test.
TEST_F (PalvoSDKFunctionShapeTest, TheShapeClassesAreRegisteredFirstInTheFunctionLibraryWithTheirAttributes)
{
    auto* functionShape = zek::findClass ("FunctionShape");
    ASSERT_NE (functionShape, nullptr);
    auto* library = functionShape->getLibrary();
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Function");

    // The position in this array is the index expected in the library, so adding or moving a class
    // among the first four means changing this list too.
    const char* const order[] = { "FunctionShape", "EasingFunctionShape", "ConvolutionParameters", "BufferFunctionShape" };
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE (library->getClassAt (i), nullptr);
        EXPECT_EQ (library->getClassAt (i)->getClassExpressionText(), juce::String (order[i]));
    }

    EXPECT_TRUE (functionShape->getStringAttribute ("shaderSourceCode", {}).contains ("interface FunctionShape"));
    EXPECT_EQ (functionShape->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/FunctionShape");
    EXPECT_EQ (functionShape->getStringAttribute ("defaultPglslImpl", {}), "WaveformAudioFunctionShape");
    EXPECT_TRUE (zek::findClass ("EasingFunctionShape")->getStringAttribute ("shaderSourceCode", {})
                     .contains ("interface EasingFunctionShape : FunctionShape"));
    EXPECT_TRUE (zek::findClass ("BufferFunctionShape")->getStringAttribute ("shaderSourceCode", {})
                     .contains ("struct BufferFunctionShape : FunctionShape"));
    // Looking the pointer class up by its expression and asking for it by its target class must
    // lead to the same class object, not to two equal ones.
    EXPECT_EQ (zek::findClass ("OwnedPointer(FunctionShape)"), zek::getOwnedPointerClass (functionShape));

    // The buffer shape's sampler starts as its class declares it: repeat, minification filtering
    // only, no anisotropic filtering.
    auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
    ASSERT_NE (ramp, nullptr);
    const auto& sampling = ramp->shapeSampler.samplingParameters;
    EXPECT_EQ (sampling.horizontalWrapMode.getValue(), graphics::TextureWrapMode::repeat);
    EXPECT_TRUE (sampling.minificationFilter.getValue());
    EXPECT_FALSE (sampling.magnificationFilter.getValue());
    EXPECT_FALSE (sampling.bindFilters.getValue());
    EXPECT_EQ (sampling.anisotropy.getValue(), 1);
    EXPECT_EQ (ramp->shapeSampler.getParent(), ramp.get());
    EXPECT_FALSE (ramp->isIncreasing());

    // Off the rendering service there is no graphics context: nothing to upload, and no failure.
    EXPECT_TRUE (ramp->preload());
    EXPECT_EQ (ramp->shapeSampler.getPixelBuffer(), nullptr);
    ramp->unload();

    // Starting from -1 shows that both ends are really written; variables starting at 0 would hide
    // an untouched begin.
    double begin = -1.0, end = -1.0;
    ramp->getInputRange (begin, end);
    EXPECT_EQ (begin, 0.0);
    EXPECT_EQ (end, 1.0);
}

// Covers the four combinations of the two switches. With both off no curve runs and the input
// comes back unchanged, so compute (0.3) is 0.3 and calls stays empty.
TEST_F (PalvoSDKFunctionShapeTest, AnEasingShapeRunsOnlyTheCurveItsSwitchesChoose)
{
    struct Case { bool easeIn, easeOut; const char* calls; double expected; };
    const Case cases[] = {
        { true, true, "inOut ", 0.5 + 0.3 * 0.25 },
        { true, false, "in ", 0.3 * 0.3 },
        { false, true, "out ", 1.0 - 0.7 * 0.7 },
        { false, false, "", 0.3 },
    };

    auto shape = make<FunctionShapeTestEasing> ("FunctionShapeTestEasing");
    ASSERT_NE (shape, nullptr);
    EXPECT_TRUE (shape->easeIn.getValue() && shape->easeOut.getValue()) << "both switches on when made";
    EXPECT_TRUE (shape->isIncreasing());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.calls);
        // One shape serves all cases, so both switches are set every time and the record is
        // cleared; otherwise the tags of the previous case would still be there.
        shape->easeIn.setValue (c.easeIn);
        shape->easeOut.setValue (c.easeOut);
        shape->calls.clear();
        EXPECT_DOUBLE_EQ (shape->compute (0.3), c.expected);
        // Compares the whole record, so a curve that ran in addition to the chosen one fails here
        // even if the returned value is right.
        EXPECT_EQ (shape->calls, c.calls);
    }
}

// Assignment between easing shapes copies the switches one by one and notifies only for those
// whose value differs. A shape of another kind is refused before anything is written.
TEST_F (PalvoSDKFunctionShapeTest, AnEasingShapeTakesAnotherEasingShapesSwitchesButRefusesABufferShape)
{
    auto target = make<FunctionShapeTestEasing> ("FunctionShapeTestEasing");
    auto source = make<FunctionShapeTestEasing> ("FunctionShapeTestEasing");
    auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
    ASSERT_TRUE (target != nullptr && source != nullptr && ramp != nullptr);

    source->easeIn.setValue (false);
    ASSERT_TRUE (target->canAssignFrom (*source));
    // The counts are taken after the source was changed but before the assignment, so any
    // difference comes from assignFrom alone.
    const auto inChanges = target->easeIn.getNumChanges();
    const auto outChanges = target->easeOut.getNumChanges();
    EXPECT_TRUE (target->assignFrom (*source));
    EXPECT_FALSE (target->easeIn.getValue());
    EXPECT_TRUE (target->easeOut.getValue());
    EXPECT_GT (target->easeIn.getNumChanges(), inChanges) << "the changed switch notifies";
    EXPECT_EQ (target->easeOut.getNumChanges(), outChanges) << "the unchanged one does not";

    // Now only the second switch differs, which shows that easeOut is copied as well and not just
    // left at its starting value.
    source->easeOut.setValue (false);
    EXPECT_TRUE (target->assignFrom (*source));
    EXPECT_FALSE (target->easeOut.getValue());

    EXPECT_FALSE (target->canAssignFrom (*ramp));
    EXPECT_FALSE (target->assignFrom (*ramp));
    // Still false from the first assignment: the refused one left the target as it was.
    EXPECT_FALSE (target->easeIn.getValue());
}

// An input between two samples is blended linearly: 10.25 / 1024 lies a quarter of the way from
// sample 10 to sample 11. Beyond the last sample there is nothing to blend with, so 1023.5 / 1024
// gives sample 1023 and does not wrap to sample 0, although the texture sampler's wrap mode is
// repeat. NaN counts as the start of the range.
TEST_F (PalvoSDKFunctionShapeTest, ABufferShapeInterpolatesItsSamplesAndClampsItsInput)
{
    auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
    ASSERT_NE (ramp, nullptr);

    struct Case { double x, expected; };
    const Case cases[] = {
        { 0.0, 0.0 },
        { 0.5, 0.5 },
        { 10.25 / 1024.0, 10.25 / 1024.0 },
        { 1022.5 / 1024.0, 1022.5 / 1024.0 },
        { 1023.5 / 1024.0, 1023.0 / 1024.0 },   // from 1023 / 1024 on: the last sample
        { 1.0, 1023.0 / 1024.0 },
        { 7.0, 1023.0 / 1024.0 },
        { -5.0, 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ramp->compute (c.x), c.expected, 1.0e-7) << c.x;

    // No test line filled the buffer; the first compute did so by itself, at the full sample
    // count.
    ASSERT_EQ (ramp->samples.getNumElements(), (juce::uint64) BufferFunctionShape::numSamples);
}

// Follows the samples through their states: dirty when made, clean after the first compute, and
// dirty again only through markSamplesDirty. The change count has to grow with each refill and
// stay still otherwise, so that users of the count notice new samples and are not woken without
// reason.
TEST_F (PalvoSDKFunctionShapeTest, SamplesAreComputedOnceUntilMarkedDirtyAndNewSamplesCountAsAChange)
{
    auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
    ASSERT_NE (ramp, nullptr);
    EXPECT_TRUE (ramp->areSamplesDirty());
    EXPECT_EQ (ramp->fills, 0);

    // Read while the samples are still dirty, so the comparison below catches the first fill as a
    // change.
    const auto before = ramp->computeChangeCount();
    ramp->compute (0.25);
    ramp->compute (0.75);
    EXPECT_EQ (ramp->fills, 1);
    EXPECT_FALSE (ramp->areSamplesDirty());
    const auto afterFirst = ramp->computeChangeCount();
    EXPECT_GT (afterFirst, before);

    ramp->updateSamples();
    EXPECT_EQ (ramp->fills, 1);
    EXPECT_EQ (ramp->computeChangeCount(), afterFirst) << "a clean update changes nothing";

    // Changes what the next fill would write without telling the shape. The cached ramp therefore
    // still answers 3 / 1024 at sample 3, and only the refill after markSamplesDirty gives the
    // spike's 1.0.
    ramp->spikeAt = 3;
    EXPECT_DOUBLE_EQ (ramp->compute (3.0 / 1024.0), 3.0 / 1024.0) << "the ramp's samples until markSamplesDirty";
    ramp->markSamplesDirty();
    EXPECT_DOUBLE_EQ (ramp->compute (3.0 / 1024.0), 1.0);
    EXPECT_EQ (ramp->fills, 2);
    EXPECT_GT (ramp->computeChangeCount(), afterFirst);
}

// The kernel is read at 1 - distance / w, so weights fall towards the window's edge. For a spike
// of 1 and a divisor of 2, the centre becomes 1 / 2 = 0.5, distance 1 becomes 0.5 / 2 = 0.25, and
// distance 2 becomes 0.25 / 2 = 0.125.
TEST_F (PalvoSDKFunctionShapeTest, TheConvolutionSpreadsEachSampleOverTheWindowWithTheKernelsWeights)
{
    // With 1024 samples a window of 0.001 is w = 2: neighbours at distance 1 weigh k(0.5) = 0.5,
    // at distance 2 k(0) = 0.25; the spike itself weighs 1; everything is then divided.
    struct Case { const char* what; juce::int64 spikeAt; float value; double divisor; std::map<juce::int64, float> expected; };
    // At either end of the buffer the part of the window that falls outside is dropped: it is
    // neither wrapped to the other end nor folded back. In the negative case -2 / 4 gives -0.5 at
    // the centre and -2 * 0.5 / 4 gives -0.25 beside it, so sign and divisor both carry through.
    const Case cases[] = {
        { "inside", 100, 1.0f, 2.0, { { 98, 0.125f }, { 99, 0.25f }, { 100, 0.5f }, { 101, 0.25f }, { 102, 0.125f } } },
        { "at the first sample", 0, 1.0f, 2.0, { { 0, 0.5f }, { 1, 0.25f }, { 2, 0.125f } } },
        { "at the last sample", 1023, 1.0f, 2.0, { { 1021, 0.125f }, { 1022, 0.25f }, { 1023, 0.5f } } },
        { "a divisor of 4, a negative spike", 500, -2.0f, 4.0, { { 498, -0.125f }, { 499, -0.25f }, { 500, -0.5f }, { 501, -0.25f }, { 502, -0.125f } } },
        // A stored divisor below the minimum (0) would give infinities: it divides by 1.
        { "a divisor of 0", 300, 1.0f, 0.0, { { 298, 0.25f }, { 299, 0.5f }, { 300, 1.0f }, { 301, 0.5f }, { 302, 0.25f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new ramp per case keeps samples and parameters of one case out of the next.
        auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
        ASSERT_NE (ramp, nullptr);
        ramp->spikeAt = c.spikeAt;
        ramp->spikeValue = c.value;
        ramp->convolution.windowWidth.setValue (0.001);
        ramp->convolution.divisionFactor.setValue (c.divisor);
        ramp->convolution.shape.set (new FunctionShapeTestKernel(), true);
        // Called after all the settings are in place, since the convolution is applied while the
        // samples are computed.
        ramp->updateSamples();

        ASSERT_EQ (ramp->samples.getNumElements(), (juce::uint64) BufferFunctionShape::numSamples);
        for (juce::int64 i = 0; i < BufferFunctionShape::numSamples; ++i)
        {
            // Samples missing from the map must be zero, so the loop also catches weight that
            // leaks outside the window, wherever it lands.
            const auto found = c.expected.find (i);
            EXPECT_FLOAT_EQ (ramp->samples[(juce::uint64) i], found != c.expected.end() ? found->second : 0.0f) << i;
        }
    }
}

// Each pass leaves out one of the two things the convolution needs. The samples must then equal
// the fill exactly, which also shows that the default divisor of 2 isn't applied on its own: that
// would turn the spike into 0.5.
TEST_F (PalvoSDKFunctionShapeTest, WithoutAWindowOrAKernelTheSamplesStayAsFilled)
{
    for (bool withKernel : { false, true })
    {
        SCOPED_TRACE (withKernel ? "window 0 with a kernel" : "a window without a kernel");
        auto ramp = make<FunctionShapeTestRamp> ("FunctionShapeTestRamp");
        ASSERT_NE (ramp, nullptr);
        ramp->spikeAt = 10;
        // The wide window stays without a kernel only because no quad shape is registered in this
        // test; with one registered, setting the width would have put a kernel in.
        ramp->convolution.windowWidth.setValue (withKernel ? 0.0 : 0.5);
        if (withKernel)
            ramp->convolution.shape.set (new FunctionShapeTestKernel(), true);
        ramp->updateSamples();

        for (juce::int64 i = 0; i < BufferFunctionShape::numSamples; ++i)
            ASSERT_EQ (ramp->samples[(juce::uint64) i], i == 10 ? 1.0f : 0.0f) << i;
    }
}

// Checks both the answer and the dependency declared with it. The width has to be declared even
// when the answer is no, or a caller relying on the declarations would not know to ask again once
// the window opens.
TEST_F (PalvoSDKFunctionShapeTest, TheKernelAndTheDivisorAreEditableOnlyWithAWindow)
{
    ConvolutionParameters parameters;
    EXPECT_EQ (parameters.windowWidth.getValue(), 0.0);
    EXPECT_EQ (parameters.divisionFactor.getValue(), 2.0);
    EXPECT_EQ (parameters.shape.get(), nullptr);

    for (double width : { 0.0, 0.25 })
    {
        SCOPED_TRACE (width);
        parameters.windowWidth.setValue (width);

        for (zek::Object* variable : { (zek::Object*) &parameters.shape, (zek::Object*) &parameters.divisionFactor })
        {
            // A new declarator per question, so that the count below belongs to this one variable.
            FunctionShapeTestDeclarator declarator;
            EXPECT_EQ (parameters.isVariableEditable (*variable, declarator), width > 0.0);
            ASSERT_EQ (declarator.declared.size(), 1u);
            EXPECT_EQ (declarator.declared[0], &parameters.windowWidth);
        }

        FunctionShapeTestDeclarator declarator;
        // The width is editable at 0 too and depends on nothing; otherwise a closed window could
        // never be opened.
        EXPECT_TRUE (parameters.isVariableEditable (parameters.windowWidth, declarator));
        EXPECT_TRUE (declarator.declared.empty());
    }
}

// The blocks run in a fixed order: no class under the quad name, then a class that makes no shape,
// then the real one. The braces matter, because each scoped registration has to end before the
// same name is registered again.
TEST_F (PalvoSDKFunctionShapeTest, AWindowWithoutAKernelTakesAQuadShapeOnlyWhenThatClassIsRegistered)
{
    {
        ConvolutionParameters parameters;
        parameters.windowWidth.setValue (0.1);
        EXPECT_EQ (parameters.shape.get(), nullptr) << "no class of that name";
    }

    {
        // A class of that name that makes no shape is not put into the kernel's pointer.
        const enginetest::ScopedTestClasses notAShape { "FunctionShapeNotAShapeTests",
            { zek::registerClass<FunctionShapeTestNotAShapeClass> (pluginClassNames::quadFunctionShape) } };
        ConvolutionParameters parameters;
        parameters.windowWidth.setValue (0.1);
        EXPECT_EQ (parameters.shape.get(), nullptr) << "a class of that name that is no shape";
    }

    const enginetest::ScopedTestClasses quad { "FunctionShapeQuadTests",
        { zek::registerClass<FunctionShapeTestQuadClass> (pluginClassNames::quadFunctionShape) } };

    ConvolutionParameters parameters;
    parameters.windowWidth.setValue (0.1);
    ASSERT_NE (parameters.shape.get(), nullptr);
    // Checks the concrete type as well, so a kernel of some other shape class would not pass.
    EXPECT_NE (dynamic_cast<FunctionShapeTestQuad*> (parameters.shape.get()), nullptr);

    // A kernel already set stays, whatever the window does.
    auto* kernel = new FunctionShapeTestKernel();
    // Replaces the automatic kernel with a chosen one. Comparing the address after closing and
    // reopening the window shows that the same object survived, not an equal new one.
    parameters.shape.set (kernel, true);
    parameters.windowWidth.setValue (0.0);
    parameters.windowWidth.setValue (0.3);
    EXPECT_EQ (parameters.shape.get(), kernel);

    // Going back to 0 without a kernel adds none.
    parameters.shape.set (nullptr, true);
    parameters.windowWidth.setValue (0.0);
    EXPECT_EQ (parameters.shape.get(), nullptr);
}

// Runs the same widening twice, once outside and once inside a named transaction. In both the
// automatic kernel has to arrive in a volatile transaction, so it never forms an undo step of its
// own.
TEST_F (PalvoSDKFunctionShapeTest, TheQuadKernelIsNoPartOfTheUndoableStep)
{
    const enginetest::ScopedTestClasses quad { "FunctionShapeQuadTests",
        { zek::registerClass<FunctionShapeTestQuadClass> (pluginClassNames::quadFunctionShape),
          zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface"),
          zek::registerClass<FunctionShapeTestSpyParametersClass> ("FunctionShapeTestSpyParameters") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
    const zek::Service::ScopedCurrent onEditor { &editor };
    auto* parameters = new FunctionShapeTestSpyParameters();
    // Set before any kernel change, because the spy notes nothing while it has no space.
    parameters->space = &editor.space;
    editor.space.setRootObject (parameters, true);
    // History is reset before transactions are enabled, so the checks start from position 0 and
    // whatever follows is due to the changes below.
    editor.history.clear ("Open");
    editor.space.enableTransactions (&receiver);

    // Widened by the program: the kernel goes in inside a volatile transaction, and nothing is recorded.
    parameters->windowWidth.setValue (0.1);
    ASSERT_NE (parameters->shape.get(), nullptr);
    // Exactly one entry, and it is true: the kernel was put in once, inside a volatile
    // transaction.
    EXPECT_EQ (parameters->kernelChangesInVolatile, std::vector<bool> { true });
    EXPECT_EQ (editor.history.getPosition(), 0);

    // Widened by a user's step: the kernel is its nested volatile part, not a change of its own.
    parameters->shape.set (nullptr, true);
    parameters->windowWidth.setValue (0.0);
    {
        // The step ends when the scope closes, so the history is looked at only after the brace.
        const zek::TransactionScope transaction ("Widen", parameters->windowWidth);
        parameters->windowWidth.setValue (0.2);
    }

    ASSERT_EQ (editor.history.getPosition(), 1);
    ASSERT_NE (parameters->shape.get(), nullptr);
    // Entry 1 is the widening, matching position 1. It has to be a composite, since it holds the
    // width's change and the nested kernel part together.
    auto* step = dynamic_cast<zek::CompositeTransaction*> (editor.history.transactions.getElement (1));
    ASSERT_NE (step, nullptr);
    juce::StringArray parts;
    for (auto* part : step->transactions.getElements())
        parts.add (part->toString());
    EXPECT_TRUE (parts.contains ("Volatile")) << parts.joinIntoString (", ");

    // Transactions are switched off first, so emptying the space isn't sent to the receiver. Both
    // have to happen before the locals go, as the receiver is destroyed before the editor. The
    // parameters pointer must not be used after this.
    editor.space.disableTransactions();
    editor.space.clear();
}

} // namespace
} // namespace palvo
