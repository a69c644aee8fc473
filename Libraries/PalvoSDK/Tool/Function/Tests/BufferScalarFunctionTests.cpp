// Custom curves and sampled real functions on the processor: their classes, evaluation between and
// beyond the values, the Gaussian smoothing and when it runs, value ranges, and the conversion of
// another function into a custom curve where it sits (alone, or on a parameter track of a timeline).

#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "PalvoSDK/Tool/Function/Tests/FunctionTestSupport.h"
#include "Zek/Atomic/Duration.h"

#include <cmath>
#include <initializer_list>

namespace palvo
{
namespace
{

/** The SDK with the test functions; custom curves of Seconds to Real made by their generator. */
class PalvoSDKBufferScalarFunctionTest : public elementtest::ElementTest
{
protected:
    ~PalvoSDKBufferScalarFunctionTest() override
    {
        // The destructor's body runs before the member functionClasses is destroyed, so an
        // installed curve goes while the test classes are still in place.
        service.dataSpace.clear();
    }

    /** A new custom curve OwnedBufferScalarFunction({input, output}). */
    static std::unique_ptr<OwnedBufferScalarFunction> makeCustom (const char* input = "Seconds", const char* output = "Real")
    {
        // The two names go into the record that the generator takes as its parameters:
        // "Percentage" and "Real" ask for
        // OwnedBufferScalarFunction({input=Percentage,output=Real}).
        return functiontest::makeFunction<OwnedBufferScalarFunction> (juce::String ("OwnedBufferScalarFunction({input=") + input + ",output=" + output + "})");
    }

    /** Sets the curve's values, begin and end and smoothing, signalling each change. */
    static void fill (BufferScalarFunction& curve, std::initializer_list<float> values, double begin, double end, double smoothing = 0.0)
    {
        // The size must be set before the copy, which writes through a raw pointer and signals
        // nothing by itself. The changed() after it is what marks the smoothed copy as out of
        // date.
        curve.values.setNumElements ((juce::uint64) values.size(), false);
        std::copy (values.begin(), values.end(), curve.values.getElements());
        curve.values.changed();
        setNumber (curve.begin.get(), begin);
        setNumber (curve.end.get(), end);
        // Set on each call, so a fill without the last argument takes back the smoothing that an
        // earlier fill of the same curve left behind.
        curve.smoothing.setValue (smoothing);
    }

    // The interval's ends are objects of the curve's input class, reached here as plain objects
    // and cast to a number. A null or another kind of object fails the test, but the assertion
    // leaves only this helper: the calling test runs on.
    static void setNumber (zek::Object* object, double value)
    {
        auto* number = dynamic_cast<zek::Number*> (object);
        ASSERT_NE (number, nullptr);
        number->setValueFromDouble (value);
    }

    // Turns the pair of success flag and output argument into one optional, so that a failed
    // evaluation cannot be mistaken for the value 0.
    static std::optional<double> scalarAt (Function& function, double x)
    {
        double result = 0.0;
        return function.computeScalar (x, result) ? std::optional<double> (result) : std::nullopt;
    }

    // googletest makes a new fixture for each test, so the test classes are set up again for each
    // one, before its body runs.
    const enginetest::ScopedTestClasses functionClasses { "BufferScalarFunctionTests", functiontest::functionTestRegistrations() };
};

// Follows the chain of classes from the plain curve over the generated abstract one to the
// concrete custom curve, then makes an object and checks that the class's variables are the
// members of that object.
TEST_F (PalvoSDKBufferScalarFunctionTest, TheGeneratorsMakeAnAbstractCurveAndAConcreteCustomCurveOfTheirClasses)
{
    auto* plain = zek::findClass ("BufferScalarFunction");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isAbstract());
    EXPECT_TRUE (plain->getStringAttribute ("shaderSourceCode", {}).isNotEmpty());

    auto* generated = zek::findClass ("BufferScalarFunction({input=Seconds,output=Real})");
    ASSERT_NE (generated, nullptr);
    EXPECT_TRUE (generated->isAbstract());
    EXPECT_TRUE (generated->inheritsFrom (zek::findClass ("ScalarFunction({input=Seconds,output=Real})")));
    EXPECT_EQ (generated->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/BufferScalarFunction");

    auto* custom = zek::findClass ("OwnedBufferScalarFunction({input=Seconds,output=Real})");
    ASSERT_NE (custom, nullptr);
    EXPECT_FALSE (custom->isAbstract());
    EXPECT_TRUE (custom->inheritsFrom (generated));
    EXPECT_EQ (custom->getName(), "Custom");

    // The inherited variables come first; smoothedValues is derived, values are the user's.
    juce::StringArray names;

    // The list holds the inherited names too, which is why the next step looks for the place where
    // the curve's own ones start.
    for (int i = 0; i < custom->getNumVariables(); ++i)
        names.add (custom->getVariableDeclarationAt (i)->getName());

    // What stands before "begin" belongs to the base classes and is left open; from there to the
    // end both the names and their order are fixed, so a variable added to the curve must be added
    // here.
    const auto ours = names.indexOf ("begin");
    ASSERT_GE (ours, 0) << names.joinIntoString (", ");
    EXPECT_EQ (names.joinIntoString (",").fromFirstOccurrenceOf ("begin", true, false), "begin,end,smoothing,smoothedValues,values");
    EXPECT_TRUE (custom->getVariableDeclaration ("smoothedValues")->isReadOnly());
    EXPECT_FALSE (custom->getVariableDeclaration ("values")->isReadOnly());

    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    EXPECT_EQ (curve->getInputClass(), zek::findClass ("Seconds"));
    ASSERT_NE (curve->begin.get(), nullptr);
    ASSERT_NE (curve->end.get(), nullptr);
    EXPECT_EQ (curve->begin->getClass(), zek::findClass ("Seconds"));
    EXPECT_EQ (curve->getEndVariable(), curve->end.get());
    // Compares addresses, not contents: access by index must lead to the very member that the C++
    // code uses. values is held directly, while begin sits behind a pointer because its class
    // depends on the input class.
    EXPECT_EQ (custom->getVariable (*curve, custom->findVariableIndex ("values")), &curve->values);
    EXPECT_EQ (custom->getVariable (*curve, custom->findVariableIndex ("begin")), curve->begin.get());
}

TEST_F (PalvoSDKBufferScalarFunctionTest, ACurveInterpolatesItsSmoothedValuesAndGivesTheRawEndValuesBeyondThem)
{
    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    // An empty curve fails instead of answering 0.
    EXPECT_FALSE (scalarAt (*curve, 0.0).has_value()) << "no values";

    // Value i sits at i × 3 / 3 = i: the last value one step before the end.
    fill (*curve, { 0.0f, 1.0f, 0.0f }, 0.0, 3.0);
    struct Case { double x; double expected; };
    // At 1.5 the curve is halfway between 1 and 0, so 0.5. The input -1 lies before the first
    // value and gives it, and 2 and 10 lie at or past the last index 2 and give the last value.
    const Case cases[] = { { 1.5, 0.5 }, { -1.0, 0.0 }, { 2.0, 0.0 }, { 10.0, 0.0 }, { 0.5, 0.5 }, { 1.0, 1.0 }, { 0.0, 0.0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto y = scalarAt (*curve, c.x);
        ASSERT_TRUE (y.has_value());
        EXPECT_DOUBLE_EQ (*y, c.expected);
    }

    // Into an output number, constrained to it.
    zek::Real output;
    EXPECT_TRUE (curve->computeValue (0.5, output));
    EXPECT_DOUBLE_EQ (output.getValue(), 0.5);

    // Beyond the values the raw values stand even when the smoothing moved the smoothed ones.
    fill (*curve, { 4.0f, 0.0f, 0.0f, 8.0f }, 0.0, 4.0, 1.0);
    // With four values over 0 to 4 an input equals its index. -5 lies before index 0 and 3.5 past
    // the last index 3, so the raw 4 and 8 come back although the smoothing has changed both ends
    // of the copy.
    EXPECT_EQ (scalarAt (*curve, -5.0), 4.0);
    EXPECT_EQ (scalarAt (*curve, 3.5), 8.0);
    ASSERT_EQ (curve->smoothedValues.getNumElements(), 4u);
    EXPECT_NE (curve->smoothedValues[0], 4.0f);
    // The expected value is worked out in single precision and widened only at the end, as the
    // curve does it. The same formula in double could differ by more than this comparison allows.
    EXPECT_DOUBLE_EQ (*scalarAt (*curve, 0.5), (double) (curve->smoothedValues[0] + (curve->smoothedValues[1] - curve->smoothedValues[0]) * 0.5f));
}

// With begin equal to end no input can be scaled to an index, so each one tried here gets index 0.
// The answer is then the first smoothed value, even for inputs on either side of the point, where
// an ordinary interval would give the raw end values.
TEST_F (PalvoSDKBufferScalarFunctionTest, AnIntervalOfOnePointGivesTheFirstSmoothedValueOrTheOnlyValue)
{
    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    fill (*curve, { 4.0f, 0.0f, 0.0f, 8.0f }, 2.0, 2.0, 1.0);

    for (auto x : { -100.0, 2.0, 3.0, 1.0e9 })
    {
        SCOPED_TRACE (x);
        // The index is 0 below, at and far above the point 2.0; a division by the interval's
        // length of zero would give infinities or no number here.
        EXPECT_EQ (curve->computeIndex (x), 0.0);

        // Evaluated first: the evaluation makes the smoothed copy that the value is compared with.
        const auto y = scalarAt (*curve, x);
        ASSERT_TRUE (y.has_value());
        ASSERT_EQ (curve->smoothedValues.getNumElements(), 4u);
        EXPECT_DOUBLE_EQ (*y, (double) curve->smoothedValues[0]);
    }

    // At the start the kernel finds 4 under its first three weights and 0 under the last two, so
    // the first smoothed value is about 3.2. Without that difference the loop above could not tell
    // the smoothed value from the raw one.
    EXPECT_NE (curve->smoothedValues[0], 4.0f) << "the smoothing must have moved the first value for this case to show anything";

    // This fill also sets the smoothing back to 0, so the single value stays exactly 7.
    fill (*curve, { 7.0f }, 2.0, 2.0);
    EXPECT_EQ (scalarAt (*curve, 2.0), 7.0);
    EXPECT_EQ (scalarAt (*curve, 5.0), 7.0);
}

// Checks the kernel by its weights and the smoothing by a plain sum written out in the test, first
// on four values and then on enough of them that positions with and without repeated ends both
// occur.
TEST_F (PalvoSDKBufferScalarFunctionTest, TheSmoothingKernelIsAGaussianOverAFractionOfTheValues)
{
    // count × smoothing below 1: a single weight, and the smoothed values are the raw ones exactly.
    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    // 5 × 0.19 = 0.95 stays just below 1. The values differ widely in size, so even a small
    // rounding by a weight other than exactly 1 would show in the exact comparison.
    fill (*curve, { 0.1f, 5.0f, -3.25f, 1.0e-7f, 9.0f }, 0.0, 5.0, 0.19);
    // The curve is not installed, so no frame reaches it and the smoothed copy has to be asked
    // for.
    curve->updateSmoothedValues();
    ASSERT_EQ (curve->smoothedValues.getNumElements(), 5u);

    for (juce::uint64 i = 0; i < 5; ++i)
        EXPECT_EQ (curve->smoothedValues[i], curve->values[i]) << i;

    // Smoothing 1 with 4 values: 5 weights, symmetric, summing to 1, largest in the middle.
    const auto kernel = BufferScalarFunction::makeSmoothingKernel (4, 1.0);
    // 4 × 1 = 4 gives two weights on each side of the middle one, hence 5; an odd number keeps the
    // kernel centred on its value.
    ASSERT_EQ (kernel.size(), 5u);
    EXPECT_NEAR (kernel[0] + kernel[1] + kernel[2] + kernel[3] + kernel[4], 1.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (kernel[0], kernel[4]);
    EXPECT_FLOAT_EQ (kernel[1], kernel[3]);
    EXPECT_GT (kernel[2], kernel[1]);
    EXPECT_GT (kernel[1], kernel[0]);
    // The outermost weight lies three standard deviations from the middle, whatever the width: exp
    // (-0.5 × 3²), about 0.011 of the middle weight.
    EXPECT_NEAR (kernel[0] / kernel[2], std::exp (-0.5 * 9.0), 1.0e-6);

    // Each smoothed value is the weighted average of the values around it, the ends repeated.
    fill (*curve, { 1.0f, 2.0f, 4.0f, 8.0f }, 0.0, 4.0, 1.0);
    curve->updateSmoothedValues();
    const float raw[] = { 1.0f, 2.0f, 4.0f, 8.0f };

    for (int i = 0; i < 4; ++i)
    {
        float expected = 0.0f;

        // Weight k belongs to position i + k - 2, held within 0 to 3. For i = 0 the five positions
        // are 0, 0, 0, 1, 2, so the sum runs over 1, 1, 1, 2, 4 and comes to about 1.21.
        for (int k = 0; k < 5; ++k)
            expected += raw[juce::jlimit (0, 3, i + k - 2)] * kernel[(size_t) k];

        EXPECT_FLOAT_EQ (curve->smoothedValues[(juce::uint64) i], expected) << i;
    }

    // A wide kernel over many values gives the same as the definition at every position.
    std::vector<float> many (300);

    // A sine plus a step pattern that repeats after 7 values: neighbours differ everywhere, so a
    // sum shifted by one position would not go unnoticed.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = (float) std::sin ((double) i * 0.37) * 10.0f + (float) (i % 7);

    // 300 × 0.1 = 30 gives 15 weights on each side and one in the middle.
    const auto wide = BufferScalarFunction::makeSmoothingKernel (many.size(), 0.1);
    ASSERT_EQ (wide.size(), 31u);
    std::vector<float> smoothed (many.size());
    // Reads from one array and writes to another: each result needs the raw neighbours, which
    // smoothing in place would already have overwritten.
    BufferScalarFunction::smoothValues (many.data(), smoothed.data(), many.size(), wide);

    for (int i = 0; i < (int) many.size(); ++i)
    {
        float expected = 0.0f;

        for (int k = 0; k < 31; ++k)
            expected += many[(size_t) juce::jlimit (0, (int) many.size() - 1, i + k - 15)] * wide[(size_t) k];

        // Stops at the first position that differs instead of reporting up to 300 of them.
        ASSERT_FLOAT_EQ (smoothed[(size_t) i], expected) << i;
    }
}

// A change only marks the smoothed copy as out of date. The work is done once, by the next frame
// or by an evaluation that comes before it, and the test follows that mark through both ways.
TEST_F (PalvoSDKBufferScalarFunctionTest, TheSmoothedValuesFollowValuesAndSmoothingOnceAtTheNextFrameOrEvaluation)
{
    // release() hands the curve over to install, and the test keeps a plain pointer. Installed in
    // this way, the curve is updated by runFrame.
    auto* curve = install (makeCustom().release());
    ASSERT_NE (curve, nullptr);
    fill (*curve, { 0.0f, 10.0f, 0.0f, 0.0f }, 0.0, 4.0, 0.0);
    EXPECT_TRUE (curve->isSmoothingDirty());

    runFrame();
    EXPECT_FALSE (curve->isSmoothingDirty());
    EXPECT_EQ (curve->smoothedValues[1], 10.0f);

    // Moving the interval does not smooth again.
    setNumber (curve->end.get(), 8.0);
    EXPECT_FALSE (curve->isSmoothingDirty());

    // A change of smoothing or of the values does, at the next frame or before an evaluation.
    curve->smoothing.setValue (1.0);
    EXPECT_TRUE (curve->isSmoothingDirty());
    // Until the frame runs the copy still holds the old peak, which shows that setting the
    // smoothing did not do the work at once.
    EXPECT_EQ (curve->smoothedValues[1], 10.0f);
    runFrame();
    EXPECT_FALSE (curve->isSmoothingDirty());
    // The peak of 10 is now averaged with the zeros around it, which leaves about 6.
    EXPECT_LT (curve->smoothedValues[1], 10.0f);

    // Writing an element signals nothing, so changed() has to follow or the old smoothed value
    // would stay in use.
    curve->values[1] = 0.0f;
    curve->values.changed();
    EXPECT_TRUE (curve->isSmoothingDirty());
    // No frame runs in between, so the evaluation itself must refresh the copy first. The interval
    // now ends at 8, so 3.0 is index 3 × 4 / 8 = 1.5, between two values that are both 0 after the
    // refresh.
    EXPECT_EQ (scalarAt (*curve, 3.0), 0.0);
    EXPECT_FALSE (curve->isSmoothingDirty());
    EXPECT_EQ (curve->smoothedValues[1], 0.0f);

    // Appending and clearing go through the same path.
    curve->appendValue (3.0f, zek::Notify::yes);
    EXPECT_EQ (curve->values.getNumElements(), 5u);
    EXPECT_TRUE (curve->isSmoothingDirty());
    curve->clearValues();
    EXPECT_EQ (curve->values.getNumElements(), 0u);
    // After clearing, the evaluation fails instead of answering from smoothed values of the
    // earlier contents.
    EXPECT_FALSE (scalarAt (*curve, 1.0).has_value());
}

// The range of the whole function comes from the raw values, while the range between two inputs
// comes from the curve as it is evaluated, so smoothing affects the second only.
TEST_F (PalvoSDKBufferScalarFunctionTest, TheValueRangeIsThatOfTheRawValuesAndBetweenTwoInputsThatOfTheCurve)
{
    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    double minimum = 0.0, maximum = 0.0;
    EXPECT_FALSE (curve->getValueRange (minimum, maximum));
    EXPECT_FALSE (curve->getValueRangeBetween (0.0, 1.0, minimum, maximum));

    // Smoothing 1 pulls the smoothed values together, so the raw extremes -1 and 3 below could not
    // come from the smoothed copy.
    fill (*curve, { 3.0f, -1.0f, 2.0f }, 0.0, 3.0, 1.0);
    ASSERT_TRUE (curve->getValueRange (minimum, maximum));
    EXPECT_EQ (minimum, -1.0);
    EXPECT_EQ (maximum, 3.0);

    // Between 0.5 and 2.5: the curve at both ends and the smoothed value at index 1 between them.
    ASSERT_TRUE (curve->getValueRangeBetween (0.5, 2.5, minimum, maximum));
    // The input 2.5 lies past the last index 2, so b is the raw last value 2, while a is
    // interpolated between the first two smoothed values.
    const auto a = *scalarAt (*curve, 0.5), b = *scalarAt (*curve, 2.5);
    const auto middle = (double) curve->smoothedValues[1];
    EXPECT_DOUBLE_EQ (minimum, std::min ({ a, b, middle }));
    EXPECT_DOUBLE_EQ (maximum, std::max ({ a, b, middle }));
    // The second input must lie above the first: an interval of one point is refused just like a
    // reversed one.
    EXPECT_FALSE (curve->getValueRangeBetween (2.0, 2.0, minimum, maximum));
    EXPECT_FALSE (curve->getValueRangeBetween (2.0, 1.0, minimum, maximum));
}

// Both the input and the output class of the source have to suit the curve, as its samples are
// stored over the curve's own interval and read as its own output.
TEST_F (PalvoSDKBufferScalarFunctionTest, ACustomCurveTakesAFunctionOfItsOwnClassesOnly)
{
    auto curve = makeCustom ("Percentage", "Real");
    auto identity = functiontest::makeFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityReal");
    auto ofSeconds = functiontest::makeFunction<functiontest::FunctionTestScalar> ("FunctionTestScalarOfSeconds");
    auto toPercentage = functiontest::makeFunction<functiontest::FunctionTestScalar> ("FunctionTestScalarToPercentage");
    ASSERT_TRUE (curve != nullptr && identity != nullptr && ofSeconds != nullptr && toPercentage != nullptr);

    EXPECT_TRUE (curve->canAssignFrom (*identity));
    EXPECT_FALSE (curve->canAssignFrom (*ofSeconds));
    EXPECT_FALSE (curve->canAssignFrom (*toPercentage));
    // smoothing is a number, so an object that is no function at all is refused as well.
    EXPECT_FALSE (curve->canAssignFrom (curve->smoothing));
}

// Without a track the source is sampled at 1024 inputs spread over its sampling range, the end
// itself left out, which is the spacing that the curve assumes when it is evaluated.
TEST_F (PalvoSDKBufferScalarFunctionTest, AFunctionOffATrackBecomes1024SamplesOverItsSamplingRange)
{
    auto curve = makeCustom ("Percentage", "Real");
    auto identity = functiontest::makeFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityReal");
    ASSERT_TRUE (curve != nullptr && identity != nullptr);
    // From 0.75 on the source fails, which is sample 0.75 × 1024 = 768. The fractions i / 1024 are
    // exact in single precision, so the samples before it can be compared without a tolerance.
    identity->failFrom = 0.75;

    ASSERT_TRUE (curve->assignFrom (*identity));
    ASSERT_EQ (curve->values.getNumElements(), 1024u);
    EXPECT_EQ (dynamic_cast<zek::Number*> (curve->begin.get())->getValueAsDouble(), 0.0);
    EXPECT_EQ (dynamic_cast<zek::Number*> (curve->end.get())->getValueAsDouble(), 1.0);

    // Sample i at i / 1024; where the source fails, 0.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (curve->values[(juce::uint64) i], i < 768 ? (float) ((double) i / 1024.0) : 0.0f) << i;

    // Without a sampling range: [0, 1] all the same.
    auto point = functiontest::makeFunction<functiontest::FunctionTestIdentityPoint> ("FunctionTestIdentityPoint");
    auto ofSeconds = makeCustom ("Seconds", "Real");
    ASSERT_TRUE (point != nullptr && ofSeconds != nullptr);
    point->hasRange = false;
    ASSERT_TRUE (ofSeconds->assignFrom (*point));
    EXPECT_EQ (ofSeconds->values.getNumElements(), 1024u);
    EXPECT_EQ (dynamic_cast<zek::Number*> (ofSeconds->end.get())->getValueAsDouble(), 1.0);
    // Sample 512 lies at 512 / 1024 = 0.5 of the assumed interval from 0 to 1, and the source
    // gives back its input.
    EXPECT_EQ (ofSeconds->values[512], 0.5f);
}

// The conversion finds the track that holds the source, and the timeline above it, through the
// source's parents. Each case therefore builds that chain before it calls assignFrom.
TEST_F (PalvoSDKBufferScalarFunctionTest, AFunctionOnATimelineTrackIsSampledAtTheTimelinesFrameRate)
{
    struct Case { bool withTimeline; double length; int numerator, denominator; size_t count; double end; bool warned; };
    // The count is length × frames per second, at least 1024 and at most 4194304: 100 s × 50 =
    // 5000. At 1.0e6 s the limit is reached but the end stays, so the samples lie further apart.
    // An unbounded timeline has no end to keep, so its curve ends where the samples run out at 50
    // per second, 4194304 / 50 = 83886.08 s.
    const Case cases[] =
    {
        { true, 10.0, 25, 1, 1024, 10.0, false },           // 250 frames: the default count stands
        { true, 100.0, 50, 1, 5000, 100.0, false },
        { true, 100.0, 0, 1, 5000, 100.0, false },          // no time base: 50 per second
        { false, 0.0, 0, 1, 3000, 60.0, false },            // a track without a timeline: a minute at 50
        { true, 1.0e6, 50, 1, size_t (1) << 22, 1.0e6, true },
        { true, CueTransport::unbounded, 50, 1, size_t (1) << 22, (double) (1 << 22) / 50.0, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " s at " + juce::String (c.numerator) + (c.withTimeline ? "" : " without a timeline"));
        // Drops the reports of the earlier case, so that the check for the warning sees only what
        // this conversion says.
        reports.clear();
        TimelineCue timeline;
        timeline.transport.length.setValue (c.length);
        timeline.timeBase.p.setValue (c.numerator);
        timeline.timeBase.q.setValue (c.denominator);

        std::unique_ptr<ParameterTrack> track (elementtest::ElementTest::make<ParameterTrack> ("ParameterTrack({input=Seconds,output=Real})"));
        ASSERT_NE (track, nullptr);

        if (c.withTimeline)
            track->setParent (&timeline);

        auto* source = functiontest::makeFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityPoint").release();
        ASSERT_NE (source, nullptr);
        // The track takes the released source; the plain pointer stays in use below to start the
        // conversion.
        track->function.set (source, false);

        auto curve = makeCustom();
        ASSERT_NE (curve, nullptr);
        ASSERT_TRUE (curve->assignFrom (*source));
        EXPECT_EQ (curve->values.getNumElements(), (juce::uint64) c.count);
        EXPECT_DOUBLE_EQ (dynamic_cast<zek::Number*> (curve->begin.get())->getValueAsDouble(), 0.0);
        EXPECT_DOUBLE_EQ (dynamic_cast<zek::Number*> (curve->end.get())->getValueAsDouble(), c.end);
        // Compared both ways: a missing warning fails the test, and so does one in a case that
        // stays within the limit.
        EXPECT_EQ (reports.joinIntoString ("\n").contains ("is limited to 4194304 samples"), c.warned) << reports.joinIntoString ("\n");

        // The samples sit where computeIndex puts the integer indices.
        const auto i = c.count / 3;
        // For 5000 samples over 100 s, i is 1666 and x is 100 × 1666 / 5000 = 33.32, the input at
        // which that sample was taken. The source gives back its input, so the sample must hold x.
        const auto x = c.end * (double) i / (double) c.count;
        // The tolerance grows with the count, as the rounding error of an index does: 0.005 of a
        // step for 5000 samples.
        EXPECT_NEAR (curve->computeIndex (x), (double) i, 1.0e-6 * (double) c.count);
        EXPECT_FLOAT_EQ (curve->values[i], (float) x);

        // The parent was set by hand, so the link is taken away by hand before track and timeline
        // are destroyed at the end of the pass.
        track->setParent (nullptr);
    }
}

// Sends a curve through its saved state and back. The smoothed values are left out because they
// can be worked out again from what is saved.
TEST_F (PalvoSDKBufferScalarFunctionTest, ACustomCurveSavesItsValuesIntervalAndSmoothingButNotTheSmoothedCopy)
{
    auto curve = makeCustom();
    ASSERT_NE (curve, nullptr);
    fill (*curve, { 1.0f, 5.0f, -2.0f, 0.5f }, 1.0, 9.0, 0.5);
    // Fills the smoothed copy before the export; otherwise its absence from the state could simply
    // mean that it was still empty.
    curve->updateSmoothedValues();

    const auto state = zek::Object::exportState (*curve, false, true);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->findVariableValuePointer ("smoothedValues"), nullptr) << state->toText();

    juce::String loadReports;
    zek::ToStringExecutionContext context { loadReports };
    std::unique_ptr<zek::Object> loaded (zek::createObjectFromState (context, state, false, nullptr));
    // Only looks at the object that loaded owns, so it must not be deleted or outlive it.
    auto* copy = dynamic_cast<OwnedBufferScalarFunction*> (loaded.get());
    ASSERT_NE (copy, nullptr) << loadReports;
    ASSERT_EQ (copy->values.getNumElements(), 4u);
    EXPECT_EQ (copy->values[1], 5.0f);
    EXPECT_EQ (copy->smoothing.getValue(), 0.5);

    double begin = 0.0, end = 0.0;
    // The interval has to come back exactly, as it places the four values 2 apart. Of the inputs
    // compared below, 0.0 lies before the first value, 2.5 is index (2.5 - 1) × 4 / 8 = 0.75, and
    // 8.9 is index 3.95, past the last value.
    ASSERT_TRUE (copy->getInputRange (begin, end));
    EXPECT_EQ (begin, 1.0);
    EXPECT_EQ (end, 9.0);

    // The loaded curve smooths its values before it first answers, and answers as the original.
    for (auto x : { 0.0, 2.5, 4.0, 6.3, 8.9, 20.0 })
        EXPECT_EQ (scalarAt (*copy, x), scalarAt (*curve, x)) << x;
}

//==============================================================================
TEST_F (PalvoSDKBufferScalarFunctionTest, ASampledFunctionIsIndexedByItsInputAndInterpolatesBetweenValues)
{
    auto* cls = zek::findClass ("SampledRealFunction");
    ASSERT_NE (cls, nullptr);
    EXPECT_FALSE (cls->isAbstract());
    EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("ScalarFunction({input=PositiveInteger,output=Real})")));
    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/SampledRealFunction");

    // Made directly and not through the class registry, so the default constructor alone must
    // provide the input and output classes.
    SampledRealFunction sampled;
    EXPECT_EQ (sampled.getInputClass(), zek::findClass ("PositiveInteger"));
    EXPECT_EQ (sampled.getOutputClass(), zek::findClass ("Real"));
    EXPECT_FALSE (scalarAt (sampled, 0.0).has_value());

    sampled.appendValue (2.0f, zek::Notify::no);
    sampled.appendValue (4.0f, zek::Notify::yes);
    // Starts from -1, which is no valid answer, so the checks below fail if the call returns true
    // without writing both ends.
    double begin = -1.0, end = -1.0, minimum = 0.0, maximum = 0.0;
    ASSERT_TRUE (sampled.getInputRange (begin, end));
    EXPECT_EQ (begin, 0.0);
    EXPECT_EQ (end, 1.0);

    struct Case { double x; std::optional<double> expected; };
    // 0.25 gives 2 + (4 - 2) × 0.25 = 2.5, and 7.5 lies past the last index 1 and gives the last
    // value. A negative input fails, and so must one that is not a number, which a plain test for
    // "below 0" would let through.
    const Case cases[] = { { 0.25, 2.5 }, { 1.0, 4.0 }, { 0.0, 2.0 }, { 7.5, 4.0 }, { -0.5, std::nullopt }, { std::nan (""), std::nullopt } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (scalarAt (sampled, c.x), c.expected);
    }

    ASSERT_TRUE (sampled.getValueRange (minimum, maximum));
    EXPECT_EQ (minimum, 2.0);
    EXPECT_EQ (maximum, 4.0);

    // One value: no range of values, an input range of (0, 1).
    sampled.clearValues();
    sampled.appendValue (3.0f, zek::Notify::yes);
    EXPECT_FALSE (sampled.getValueRange (minimum, maximum));
    ASSERT_TRUE (sampled.getInputRange (begin, end));
    EXPECT_EQ (end, 1.0);
    // With one value the last index is 0, so 0.5 already lies past it and there is no second value
    // to interpolate with.
    EXPECT_EQ (scalarAt (sampled, 0.5), 3.0);

    // Five values: the input range ends at the last index; indices are clamped.
    sampled.clearValues();

    for (auto v : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f })
        sampled.appendValue (v, zek::Notify::no);

    ASSERT_TRUE (sampled.getInputRange (begin, end));
    EXPECT_EQ (end, 4.0);
    // The input is rounded down first and then clamped: -3.7 becomes -4 and then 0, 2.9 becomes 2,
    // and 99 becomes the last index 4.
    EXPECT_EQ (sampled.getIndex (-3.7), 0);
    EXPECT_EQ (sampled.getIndex (2.9), 2);
    EXPECT_EQ (sampled.getIndex (99.0), 4);

    // The generator gives the same evaluation to other value classes.
    auto* generated = zek::findClass ("SampledRealFunction(Percentage)");
    ASSERT_NE (generated, nullptr) << reports.joinIntoString ("\n");
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_TRUE (generated->inheritsFrom (zek::findClass ("ScalarFunction({input=PositiveInteger,output=Percentage})")));
    // The same C++ class serves each output class; only the name given here decides which one the
    // object reports.
    auto made = functiontest::makeFunction<SampledRealFunction> ("SampledRealFunction(Percentage)");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getOutputClass(), zek::findClass ("Percentage"));
    EXPECT_EQ (generated->getVariable (*made, generated->findVariableIndex ("values")), &made->values);
}

} // namespace
} // namespace palvo
