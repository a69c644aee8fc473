// Keyframes and keyframe functions: their generated classes, evaluation between keyframes (ends,
// priorities at one position, the step fallback), trigger counting, adding, splitting, conversion of
// other functions, component functions, linked interpolators, the status of vector keys, and the
// loading of older keyframe data.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <cmath>
#include <functional>
#include <limits>

namespace palvo::keyframefunctiontest
{
namespace
{

// NaN marks a missing value in evaluate and keyValue below, and also serves as an input and as a
// key position that lies nowhere on the axis. It compares unequal even to itself, so a value that
// was not written can never pass as an expected number; a test that wants NaN has to ask
// std::isnan.
constexpr double keyframeFunctionNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double keyframeFunctionInfinity = std::numeric_limits<double>::infinity();

/** A function of Seconds to Real built by code: twice its input, or nothing when failing is set. */
class KeyframeFunctionTestDoubler : public Function
{
public:
    // The two classes are looked up by name while the object is built, so it can only be made once
    // the class table knows Seconds and Real, as it does inside the tests of the fixture below.
    KeyframeFunctionTestDoubler() : Function (zek::findClass ("Seconds"), zek::findClass ("Real")) {}

    // Read at each call, so a test can switch one doubler between working and failing without
    // building another.
    bool failing = false;

    bool computeValue (double input, zek::Object& output) override
    {
        // Writing through zek::Number lets any number class serve as output. An output that is not
        // a number ends as a failure does: false, with the output left as it was.
        auto* number = dynamic_cast<zek::Number*> (&output);

        if (failing || number == nullptr)
            return false;

        number->setValueFromDouble (2.0 * input);
        return true;
    }

    // The range is what a conversion of this function has to go by, as it has no keys of its own.
    // The sampling test expects a key at each of these ends, holding 2.0 and 6.0.
    bool getInputRange (double& begin, double& end) override
    {
        begin = 1.0;
        end = 3.0;
        return true;
    }
};

/** An element holding a function, as a parameter track does. */
class KeyframeFunctionTestHolder : public Element
{
public:
    // The pointer gets this element as its parent so that a walk up from a held function, or from
    // a key in it, arrives here. The search for a track and the label in the status message both
    // depend on that chain.
    KeyframeFunctionTestHolder()                    { function.setParent (this); }

    zek::ObjectOwnedPointer function;
};

// Describes the holder to the object model: its base class by name and its one variable with the
// class text the variable is declared with. A test registers it under the C++ name before it makes
// a holder.
class KeyframeFunctionTestHolderClass : public zek::CppClassOf<KeyframeFunctionTestHolder, KeyframeFunctionTestHolderClass>
{
public:
    KeyframeFunctionTestHolderClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (KeyframeFunctionTestHolder, function, "OwnedPointer(Function)", false) } }) {}
};

/** A parameter-track-like element: it holds a function and points at the parameter it animates. */
class KeyframeFunctionTestTrack : public KeyframeFunctionTestHolder
{
public:
    // The holder's constructor has already tied function to this element; the second pointer needs
    // the same for itself.
    KeyframeFunctionTestTrack()                     { targetParameter.setParent (this); }

    // Weak, since a track only refers to the parameter it animates and must not keep or free it.
    // In the track test the parameter is a local declared ahead of the track, so it outlives it.
    zek::ObjectWeakPointer targetParameter;
};

// The base is given by the name KeyframeFunctionTestHolder, so the holder's class has to be
// registered as well. The test that uses tracks registers both, the holder first.
class KeyframeFunctionTestTrackClass : public zek::CppClassOf<KeyframeFunctionTestTrack, KeyframeFunctionTestTrackClass>
{
public:
    KeyframeFunctionTestTrackClass()
        : CppClassOf ({ "KeyframeFunctionTestHolder", false, {},
                        { ZEK_VARIABLE (KeyframeFunctionTestTrack, targetParameter, "WeakPointer(Object)", false) } }) {}
};

/** What the tracks' library lends the keys: the nearest test track above a keyframe. */
zek::Object* keyframeFunctionTestFindTrack (PositionedKey& key)
{
    // The walk starts at the key's parent and returns at the first match, so the innermost of
    // nested tracks wins. A plain holder on the way is passed over, because the cast asks for the
    // track type.
    for (auto* above = key.getParent(); above != nullptr; above = above->getParent())
        if (auto* track = dynamic_cast<KeyframeFunctionTestTrack*> (above))
            return track;

    return nullptr;
}

/** Counts the changes of what it watches. */
class KeyframeFunctionChangeSpy : public zek::View
{
public:
    // Both arguments are ignored: a signal counts whatever object it came from. Tests that need
    // the signals of one call alone set changes back to 0 first or use a new spy for the call.
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

// Shared helpers for the tests. Most tests make a function from its class text, add keys through
// addReal and compare evaluate with numbers worked out by hand. Tests of stored text go through
// loadText or createFromText, whose messages collect in reports. Google Test builds a new fixture
// for each test, so neither reports nor context carries anything over.
class KeyframeFunctionTest : public test::SdkObjectModelTest
{
protected:
    /** KeyframeFunction({input=Seconds,output=<output>}), made by its class. */
    static std::unique_ptr<KeyframeFunction> makeFunction (const juce::String& output)
    {
        // The output's class is put into the class text, so the function comes from the generated
        // class for that pair and not from the constructor that takes two classes.
        auto made = create ("KeyframeFunction({input=Seconds,output=" + output + "})");
        auto* function = dynamic_cast<KeyframeFunction*> (made.get());
        EXPECT_NE (function, nullptr) << output;

        // Ownership passes on only when the cast succeeded. Otherwise made still owns the object
        // and frees it, and the caller gets an empty pointer along with the recorded failure.
        if (function != nullptr)
            made.release();

        return std::unique_ptr<KeyframeFunction> (function);
    }

    /** Adds a keyframe of a real value at position, with the default (linear) interpolators. */
    static Keyframe& addReal (KeyframeFunction& function, double position, double value, bool withDefaults = true)
    {
        // The keyframe stays in the function; the reference returned is for changing it further.
        // Keys may be added in any order of position, as the function sorts them for itself.
        const zek::Real key (value);
        auto* keyframe = function.addKeyAt (position, key, true, withDefaults);
        EXPECT_NE (keyframe, nullptr);
        return *keyframe;
    }

    /** The function's value at input into a Real; NaN when it writes nothing. */
    static double evaluate (KeyframeFunction& function, double input)
    {
        // The starting value is one that no test expects. If computeValue claimed success without
        // writing, -12345 would come back and the comparison would fail, instead of a plausible 0
        // slipping through.
        zek::Real output (-12345.0);
        return function.computeValue (input, output) ? output.getValue() : keyframeFunctionNaN;
    }

    static double keyValue (Keyframe& keyframe)
    {
        // A key that is not a number has no numeric value to read, and NaN then stands for it, as
        // in evaluate.
        auto* number = keyframe.getNumericValue();
        return number != nullptr ? number->getValueAsDouble() : keyframeFunctionNaN;
    }

    /** The positions of the keyframes in sorted order. */
    static std::vector<double> sortedPositions (KeyframeFunction& function)
    {
        // Read through getSortedKey, so the result does not depend on the order of adding. Keys
        // that share a position each appear, so the size also tells the number of keys.
        std::vector<double> positions;

        for (int i = 0; i < function.getNumKeys(); ++i)
            positions.push_back (function.getSortedKey (i)->getPositionValue());

        return positions;
    }

    /** Loads State text into object; the reports land in reports. */
    bool loadText (zek::Object& object, const juce::String& text)
    {
        // Text that cannot be parsed fails the test here. A load that fails is only returned as
        // false, because some tests expect exactly that; they then look for the message in
        // reports.
        auto state = zek::State::readFromText (context, text, "test");
        EXPECT_NE (state, nullptr) << text;
        return state != nullptr && zek::loadObjectFromState (object, context, state, false);
    }

    // The caller owns the object returned; the tests put it straight into a unique_ptr. Null comes
    // back when the text cannot be parsed, or when no object can be made from it.
    zek::Object* createFromText (const juce::String& text)
    {
        auto state = zek::State::readFromText (context, text, "test");
        EXPECT_NE (state, nullptr) << text;
        return state != nullptr ? zek::createObjectFromState (context, state, false, nullptr) : nullptr;
    }

    // Declared ahead of context, which is built on this string and writes its messages into it.
    // Members are built in order of declaration and destroyed in reverse, so the string is there
    // for as long as the context is.
    juce::String reports;
    zek::ToStringExecutionContext context { reports };
};

//==============================================================================
TEST_F (KeyframeFunctionTest, TheGeneratorsMakeConcreteKeyframeAndFunctionClassesForTheirTwoClasses)
{
    auto* keyframeClass = zek::findClass ("Keyframe");
    auto* functionClass = zek::findClass ("KeyframeFunction");
    ASSERT_NE (keyframeClass, nullptr);
    ASSERT_NE (functionClass, nullptr);
    EXPECT_TRUE (keyframeClass->isAbstract());
    EXPECT_TRUE (functionClass->isAbstract());
    // The fallback passed is the opposite of what is expected, so the check passes only if the
    // class really declares the attribute. The two attribute checks on the generated variables
    // further down work the same way.
    EXPECT_FALSE (keyframeClass->getBooleanAttribute ("canHavePresets", true));
    EXPECT_EQ (functionClass->getName(), "Keyframes");
    EXPECT_EQ (keyframeClass->getBaseClass()->getClassExpressionText(), "PositionedKey");
    EXPECT_EQ (functionClass->getBaseClass()->getClassExpressionText(), "BufferisableFunction");

    // The text here has a space after the comma and other texts in the test have none, yet both
    // must lead to one class. The comparison with findKeyframeClass is between pointers: a second
    // class generated for the same pair would fail it, even with equal contents.
    auto* generated = zek::findClass ("Keyframe({input=Seconds, output=Real})");
    ASSERT_NE (generated, nullptr);
    EXPECT_EQ (generated, Keyframe::findKeyframeClass (zek::findClass ("Seconds"), zek::findClass ("Real")));
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_EQ (generated->getName(), "Keyframe");
    EXPECT_EQ (generated->getClassAttribute ("input", nullptr), zek::findClass ("Seconds"));

    const struct { const char* name; const char* type; } expected[] =
    {
        { "position", "Seconds" }, { "priority", "PositiveInteger" }, { "key", "Real" }, { "linkInterpolators", "Boolean" },
        { "inputInterpolator", "OwnedPointer(KeyframeInterpolator)" }, { "outputInterpolator", "OwnedPointer(KeyframeInterpolator)" },
    };
    // Inherited variables come first in the numbering, so the class's own six start at this index.
    // The table above is therefore in order of declaration, and the count is asserted before the
    // loop so that no index runs past the end.
    const auto first = generated->getNumInheritedVariables();
    ASSERT_EQ (generated->getNumVariables(), first + 6);

    for (int i = 0; i < 6; ++i)
    {
        auto* declaration = generated->getVariableDeclarationAt (first + i);
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (declaration->getName(), expected[i].name);
        // Spaces are taken out before comparing, so that the spacing of generated class texts does
        // not matter.
        EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText().removeCharacters (" "), expected[i].type);
    }

    EXPECT_TRUE (generated->getBooleanAttribute (generated->getVariableDeclaration ("priority"), "advanced", false));
    EXPECT_TRUE (generated->getBooleanAttribute (generated->getVariableDeclaration ("outputInterpolator"), "propagateChildrenChanges", false));

    // The key is stored in the output's interpolation key class.
    auto* activationKeyframe = zek::findClass ("Keyframe({input=Seconds,output=ActivationState})");
    ASSERT_NE (activationKeyframe, nullptr);
    EXPECT_EQ (activationKeyframe->getVariableDeclaration ("key")->getDeclaredClass(), zek::findClass ("Boolean"));

    // A keyframe made by its class has its objects, linked step interpolators and priority 0.
    std::unique_ptr<zek::Object> made (generated->createObject());
    auto* keyframe = dynamic_cast<Keyframe*> (made.get());
    ASSERT_NE (keyframe, nullptr);
    ASSERT_NE (keyframe->getPosition(), nullptr);
    EXPECT_NE (dynamic_cast<zek::Real*> (keyframe->getKey()), nullptr);
    EXPECT_EQ (keyframe->getInputClass(), zek::findClass ("Seconds"));
    EXPECT_EQ (keyframe->getOutputClass(), zek::findClass ("Real"));
    EXPECT_TRUE (keyframe->linkInterpolators.getValue());
    EXPECT_EQ (keyframe->priority.getValue(), 0);
    // Step is what a keyframe holds when its class has just made it. The keys that addReal adds
    // have linear sides because it asks for the defaults, which depend on the class of the key.
    EXPECT_NE (dynamic_cast<StepKeyframeInterpolator*> (keyframe->inputInterpolator.get()), nullptr);
    EXPECT_NE (dynamic_cast<StepKeyframeInterpolator*> (keyframe->outputInterpolator.get()), nullptr);
    EXPECT_EQ (keyframe->getLength(), nullptr);

    auto* functionGenerated = zek::findClass ("KeyframeFunction({input=Seconds,output=Real})");
    ASSERT_NE (functionGenerated, nullptr);
    EXPECT_FALSE (functionGenerated->isAbstract());
    EXPECT_EQ (functionGenerated->getName(), "Keyframes");
    EXPECT_EQ (functionGenerated->getBaseClass()->getClassExpressionText().removeCharacters (" "),
               "BufferisableFunction({input=Seconds,output=Real})");
    auto* keyframes = functionGenerated->getVariableDeclaration ("keyframes");
    ASSERT_NE (keyframes, nullptr);
    EXPECT_EQ (keyframes->getDeclaredClass()->getClassExpressionText().removeCharacters (" "),
               "OwnedVector(Keyframe({input=Seconds,output=Real}))");

    // Built by code, a function takes the same class and makes keyframes of the same class.
    KeyframeFunction byCode (zek::findClass ("Seconds"), zek::findClass ("Real"));
    // Again compared as pointers: both ways of building a function must meet in the same generated
    // classes, or keys made for one would not fit the other.
    EXPECT_EQ (byCode.getClass(), functionGenerated);
    EXPECT_EQ (byCode.getKeyframeClass(), generated);
    EXPECT_EQ (byCode.keyframes.getClass(), keyframes->getDeclaredClass());
}

//==============================================================================
TEST_F (KeyframeFunctionTest, LinearKeysEvaluateBetweenThemAndHoldTheEndValuesOutside)
{
    auto function = makeFunction ("Real");
    // The temporary output lives until the end of this statement, which is long enough for the
    // call.
    EXPECT_FALSE (function->computeValue (1.0, *std::make_unique<zek::Real>())) << "no keyframes";

    // The later position is added first, so the results below also need the function to sort its
    // keys.
    addReal (*function, 10.0, 100.0);
    addReal (*function, 0.0, 0.0);

    // Between the keys the value is 0 + 100 * input / 10, so 2.5 gives 25 and 7.5 gives 75. At -1
    // and 20 no segment applies and the nearer end key holds.
    const struct { double input, expected; } cases[] =
    {
        { 2.5, 25.0 }, { -1.0, 0.0 }, { 20.0, 100.0 }, { 0.0, 0.0 }, { 10.0, 100.0 }, { 7.5, 75.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        EXPECT_NEAR (evaluate (*function, c.input), c.expected, 1e-9);
    }

    double begin = 0.0, end = 0.0;
    ASSERT_TRUE (function->getInputRange (begin, end));
    EXPECT_EQ (begin, 0.0);
    EXPECT_EQ (end, 10.0);
    double minimum = 0.0, maximum = 0.0;
    // The value range comes from the values of the keys, the input range above from their
    // positions.
    ASSERT_TRUE (function->getValueRange (minimum, maximum));
    EXPECT_EQ (minimum, 0.0);
    EXPECT_EQ (maximum, 100.0);
    EXPECT_EQ (function->getLastPosition(), 10.0);
}

// With a single key there is no segment to blend. A number then holds on both sides of the key,
// while a boolean differs before it: there it is false even though the only key is true.
TEST_F (KeyframeFunctionTest, OneKeyGivesItsValueEverywhereAndABooleanIsFalseBeforeTheFirstKey)
{
    auto single = makeFunction ("Real");
    addReal (*single, 5.0, 42.0);

    for (auto input : { -100.0, 4.999, 5.0, 1000.0 })
        EXPECT_EQ (evaluate (*single, input), 42.0) << input;

    // ActivationState stores its keys as booleans, so both outputs take the same key and must
    // behave alike.
    for (auto* output : { "Boolean", "ActivationState" })
    {
        SCOPED_TRACE (output);
        auto function = makeFunction (output);
        ASSERT_NE (function, nullptr);
        const zek::Boolean on (true);
        ASSERT_NE (function->addKeyAt (2.0, on, true, true), nullptr);
        ASSERT_NE (dynamic_cast<StepKeyframeInterpolator*> (function->getSortedKey (0)->outputInterpolator.get()), nullptr)
            << "a boolean key cannot be blended";

        // Starts as true so that the false expected before the key has to be written by the call
        // and cannot be left over.
        zek::Boolean value (true);
        ASSERT_TRUE (function->computeValue (1.0, value));
        EXPECT_FALSE (value.getValue()) << "before the first keyframe, whatever it holds";
        ASSERT_TRUE (function->computeValue (3.0, value));
        EXPECT_TRUE (value.getValue());
    }
}

// Keys may share a position, and priority orders them there: the lowest ends the segment that
// arrives, the highest gives the value at the position and starts the segment that leaves. A key
// added at an occupied position goes behind those already there.
TEST_F (KeyframeFunctionTest, KeysAtOnePositionTakeRisingPrioritiesAndTheLastOneLeaves)
{
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 0.0);
    auto& first = addReal (*function, 5.0, 10.0);
    auto& second = addReal (*function, 5.0, 20.0);
    auto& third = addReal (*function, 5.0, 30.0);
    addReal (*function, 10.0, 130.0);

    EXPECT_EQ (first.priority.getValue(), 0);
    EXPECT_EQ (second.priority.getValue(), 1);
    EXPECT_EQ (third.priority.getValue(), 2);

    EXPECT_EQ (evaluate (*function, 5.0), 30.0) << "the highest priority is the value at the position";
    // Just below 5 the segment from 0 (0) to 5 (10) applies, so the value is about 10 and not 30.
    // At 7.5 the segment runs from 5 (30) to 10 (130), and 30 + 100 * 0.5 gives 80.
    EXPECT_NEAR (evaluate (*function, 5.0 - 1e-9), 10.0, 1e-6) << "the curve arrives at the lowest priority";
    EXPECT_NEAR (evaluate (*function, 7.5), 80.0, 1e-9) << "and leaves from the highest";

    // Raising the first above the others reorders them at once.
    first.priority.setValue (7);
    // The order at 5 is now second (1), third (2), first (7). The first key's 10 is the value
    // there, and the segment from 0 now arrives at the second key's 20.
    EXPECT_EQ (evaluate (*function, 5.0), 10.0);
    EXPECT_NEAR (evaluate (*function, 5.0 - 1e-9), 20.0, 1e-6);

    // The look-ups by input over the sorted order 0, 5 (x3), 10.
    const struct { double input; int after, afterInclusive, before, beforeInclusive, at, nearest; } cases[] =
    {
        { -1.0, 0, 0, 5, 5, 5, 0 },
        { 0.0,  1, 0, 5, 0, 0, 0 },
        { 3.0,  1, 1, 0, 0, 5, 1 },
        { 5.0,  4, 1, 0, 3, 1, 3 },
        { 7.5,  4, 4, 3, 3, 5, 3 },
        { 9.0,  4, 4, 3, 3, 5, 4 },
        { 11.0, 5, 5, 4, 4, 5, 4 },
    };

    // An index of 5, the number of keys, means that no key was found. For 5.0 the row reads: first
    // key after is 4, or 1 when 5.0 itself counts; last key before is 0, or 3 when it counts. The
    // nearest key takes one end of a shared position, 1 from below and 3 from 5.0 on. At 7.5,
    // equally far from 5 and 10, the lower one wins.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        EXPECT_EQ (function->firstIndexAfter (c.input, false), c.after);
        EXPECT_EQ (function->firstIndexAfter (c.input, true), c.afterInclusive);
        EXPECT_EQ (function->lastIndexBefore (c.input, false), c.before);
        EXPECT_EQ (function->lastIndexBefore (c.input, true), c.beforeInclusive);
        EXPECT_EQ (function->indexAt (c.input), c.at);
        EXPECT_EQ (function->findNearestIndex (c.input), c.nearest);
    }

    // The raised key has moved behind the other two at its position, and the second key now comes
    // first among them.
    EXPECT_EQ (function->indexOfKey (first), 3);
    EXPECT_EQ (function->getSortedKey (1), &second);
}

// How a segment runs is decided first by the side that leaves its opening key. A step there holds
// the value up to the next position, and the opening key's own input side plays no part.
TEST_F (KeyframeFunctionTest, AStepOutputHoldsUntilTheNextKeyWhateverItsInputInterpolator)
{
    auto function = makeFunction ("Real");
    auto& opening = addReal (*function, 0.0, 10.0);
    addReal (*function, 4.0, 50.0);
    opening.linkInterpolators.setValue (false);
    opening.outputInterpolator.set (new StepKeyframeInterpolator(), true);
    // The link was turned off before the output side was replaced. Had it still been on, the step
    // would have been copied to the input side, and the test could not show that a linear input
    // side changes nothing.
    ASSERT_NE (dynamic_cast<LinearKeyframeInterpolator*> (opening.inputInterpolator.get()), nullptr);

    EXPECT_EQ (evaluate (*function, 2.0), 10.0);
    EXPECT_EQ (evaluate (*function, 3.999), 10.0);
    EXPECT_EQ (evaluate (*function, 4.0), 50.0);

    // Without an interpolator on either side the segment steps too.
    opening.outputInterpolator.set (new LinearKeyframeInterpolator(), true);
    // With a linear side again the middle of the segment is 10 + 40 * 0.5 = 30, so the 10 expected
    // at the end cannot be left from the step.
    EXPECT_EQ (evaluate (*function, 2.0), 30.0);
    // The closing key is unlinked before its input side is emptied, or its output side would be
    // emptied with it.
    function->getSortedKey (1)->linkInterpolators.setValue (false);
    function->getSortedKey (1)->inputInterpolator.set (nullptr, true);
    EXPECT_EQ (evaluate (*function, 2.0), 10.0);
}

TEST_F (KeyframeFunctionTest, EvaluationWritesWhatTheInterpolatorsWriteWhateverTheOutputAndSidesMetBefore)
{
    // Evaluation remembers the kinds of the outputs, leaving interpolators and keys it last met, and
    // blends straight segments of numbers itself: each output and side below must give what the
    // leaving interpolator writes, with the same change signals, however the calls alternate.
    auto function = makeFunction ("Real");
    // The segment under test rises from 10 to 50 over a length of 4, which is 10 per unit: 1.0
    // gives 20, 2.5 gives 35 and 3.3 gives 43. The third key matters only to an arriving side that
    // looks ahead, as the smooth one does.
    auto& opening = addReal (*function, 0.0, 10.0);
    auto& closing = addReal (*function, 4.0, 50.0);
    auto& after = addReal (*function, 8.0, 0.0);
    // Unlinked so that the tests of other arriving sides change only this segment. The opening key
    // stays linked: its input side changes along with its output side, but no segment arrives
    // there.
    closing.linkInterpolators.setValue (false);

    /** What the leaving interpolator itself writes at input into output, and its change signals. */
    const auto direct = [&] (double input, zek::Object& output)
    {
        // The reference calls the interpolator by hand with what the function would have to pass:
        // null as the opening key has none before it, the two keys, the arriving side, the length
        // 4, the key after and the fraction of the way, 0.25 for an input of 1.0. The interpolator
        // is read at each call, so the reference follows the replacements made below.
        KeyframeFunctionChangeSpy spy;
        output.addView (&spy);
        opening.outputInterpolator->interpolate (nullptr, *opening.getKey(), *closing.getKey(), closing.inputInterpolator.get(),
                                                 4.0, after.getKey(), input / 4.0, output);
        output.removeView (&spy);
        return spy.changes;
    };

    const auto evaluated = [&] (double input, zek::Object& output)
    {
        // The spy is local and the output outlives it, so it has to be removed before the lambda
        // returns; otherwise the output would keep a view that no longer exists.
        KeyframeFunctionChangeSpy spy;
        output.addView (&spy);
        EXPECT_TRUE (function->computeValue (input, output));
        output.removeView (&spy);
        return spy.changes;
    };

    // Both sides start from equal outputs made by the same lambda, since the number of signals can
    // depend on the value held before. Each writes to its own output, so it does not matter which
    // of the two calls in the comparison runs first.
    const auto check = [&] (const char* sides, double input, auto makeOutput, auto readOutput)
    {
        SCOPED_TRACE (juce::String (sides) + " at " + juce::String (input));
        auto expected = makeOutput();
        auto actual = makeOutput();
        EXPECT_EQ (evaluated (input, *actual), direct (input, *expected));
        EXPECT_EQ (readOutput (*actual), readOutput (*expected));
    };

    const auto real = [] { return std::make_unique<zek::Real> (-1.0); };
    const auto readReal = [] (zek::Real& r) { return r.getValue(); };
    const auto positive = [] { return std::make_unique<zek::PositiveReal> (3.0); };
    const auto integer = [] { return std::make_unique<zek::Integer> (-1); };
    const auto readInteger = [] (zek::Integer& i) { return i.getValue(); };
    const auto boolean = [] { return std::make_unique<zek::Boolean> (true); };
    const auto readBoolean = [] (zek::Boolean& b) { return b.getValue(); };

    // The outputs change kind from call to call and come back to a real at the end, so a kind
    // remembered from the call before would show up as a wrong value or a wrong number of signals.
    for (const double input : { 1.0, 2.5, 3.3 })
    {
        check ("linear into a real", input, real, readReal);
        check ("linear into a positive real", input, positive, readReal);
        check ("linear into an integer", input, integer, readInteger);
        check ("linear into a boolean", input, boolean, readBoolean);
        check ("linear into a real again", input, real, readReal);
    }

    // An arriving side that bends the segment, then one that does not, then a leaving side of
    // another kind: each is seen at the next call.
    closing.inputInterpolator.set (new SmoothKeyframeInterpolator(), true);
    check ("linear to smooth", 1.0, real, readReal);
    EXPECT_NE (evaluate (*function, 1.0), 20.0) << "the smooth side bends the segment toward the next key";
    closing.inputInterpolator.set (new EaseKeyframeInterpolator(), true);
    check ("linear to ease", 1.0, real, readReal);
    closing.inputInterpolator.set (new StepKeyframeInterpolator(), true);
    check ("linear to step", 1.0, real, readReal);
    // A step on the arriving side does not hold the segment. The leaving side is linear and
    // decides, so the value is the same 20 as on the straight segment.
    EXPECT_EQ (evaluate (*function, 1.0), 20.0);
    // The opening key is still linked, so its input side turns smooth as well; this has no effect
    // on the segment.
    opening.outputInterpolator.set (new SmoothKeyframeInterpolator(), true);
    check ("smooth to step", 1.0, real, readReal);
    opening.outputInterpolator.set (new LinearKeyframeInterpolator(), true);
    check ("linear to step again", 2.5, integer, readInteger);

    // A key value edited in place is read at the next call.
    closing.getNumericValue()->setValueFromDouble (90.0);
    // The closing key now holds 90, so the middle is 10 + 80 * 0.5 = 50. The key object itself is
    // the same as before, so remembering its address is fine but remembering its value would give
    // 30.
    EXPECT_EQ (evaluate (*function, 2.0), 50.0);
}

TEST_F (KeyframeFunctionTest, OutsideTheKeysTheEndKeysAreConvertedIntoTheOutputWithTheirChangeSignals)
{
    // Before the first key the first key's value, from the last position on the value of the last
    // key there (the highest priority), whatever the keys off the axis: each written into the output
    // as the key's own conversion writes it, with the same change signals.
    auto function = makeFunction ("Real");
    // The values are chosen so that the conversion matters: -5 and -8.5 lie outside a positive
    // real, and -8.5 has a fraction that an integer cannot hold. The test does not fix what
    // becomes of them; it only compares with the key's own conversion.
    auto& first = addReal (*function, 0.0, -5.0);
    addReal (*function, 4.0, 30.0);
    auto& last = addReal (*function, 4.0, -8.5);
    auto& lost = addReal (*function, 6.0, 1000.0);
    dynamic_cast<zek::Real&> (*lost.getPosition()).setValue (keyframeFunctionNaN);
    // Confirms that the key without a position is sorted behind the others. The last key in the
    // order is therefore not the one whose value applies at the end, and evaluation has to pass
    // over it.
    ASSERT_EQ (function->getSortedKey (2), &last);

    // Takes the write as a callable so that the reference conversion and the evaluation are
    // counted in the same way. The spy is attached only for that write.
    const auto changesOf = [] (zek::Object& output, auto&& write)
    {
        KeyframeFunctionChangeSpy spy;
        output.addView (&spy);
        write();
        output.removeView (&spy);
        return spy.changes;
    };

    // The key is named by the caller, so the test itself says which key must apply at each input,
    // and the function has to arrive at the same one.
    const auto check = [&] (const char* output, double input, Keyframe& key, auto makeOutput, auto readOutput)
    {
        SCOPED_TRACE (juce::String (output) + " at " + juce::String (input));
        auto expected = makeOutput();
        auto actual = makeOutput();
        const auto expectedChanges = changesOf (*expected, [&] { key.getKey()->convertTo (*expected); });
        EXPECT_EQ (changesOf (*actual, [&] { EXPECT_TRUE (function->computeValue (input, *actual)); }), expectedChanges);
        EXPECT_EQ (readOutput (*actual), readOutput (*expected));
    };

    const auto real = [] { return std::make_unique<zek::Real> (1.0); };
    const auto positive = [] { return std::make_unique<zek::PositiveReal> (3.0); };
    const auto readReal = [] (zek::Real& r) { return r.getValue(); };
    const auto integer = [] { return std::make_unique<zek::Integer> (2); };
    const auto readInteger = [] (zek::Integer& i) { return i.getValue(); };
    const auto boolean = [] { return std::make_unique<zek::Boolean> (false); };
    const auto readBoolean = [] (zek::Boolean& b) { return b.getValue(); };

    // The infinite and very large inputs make sure that the end value is taken by comparison and
    // not through arithmetic on the distance to the key.
    for (const double input : { -3.0, -keyframeFunctionInfinity, -1.0e300 })
    {
        check ("a real", input, first, real, readReal);
        check ("a positive real", input, first, positive, readReal);
        check ("an integer", input, first, integer, readInteger);
    }

    // 4.0 is among these inputs because the last key's value applies from its position on and not
    // only past it. The other key at 4, with 30, must not show.
    for (const double input : { 4.0, 9.0, keyframeFunctionInfinity, 1.0e300 })
    {
        check ("a real", input, last, real, readReal);
        check ("a positive real", input, last, positive, readReal);
        check ("an integer", input, last, integer, readInteger);
        check ("a boolean", input, last, boolean, readBoolean);
    }

    EXPECT_EQ (evaluate (*function, -3.0), -5.0);
    EXPECT_EQ (evaluate (*function, 4.0), -8.5);

    // NaN lies neither before nor after any key, so the call reports failure and leaves the output
    // as it was.
    zek::Real untouched (7.0);
    EXPECT_FALSE (function->computeValue (keyframeFunctionNaN, untouched));
    EXPECT_EQ (untouched.getValue(), 7.0);
}

// Sorting has two users, the container's own look-ups and the evaluation, which keeps data of its
// own built from the sorted keys. The container can renew the order without evaluation taking
// part, so evaluation has to notice this the next time it runs.
TEST_F (KeyframeFunctionTest, AnOrderRebuiltThroughTheContainerIsWhatEvaluationFollows)
{
    // A key moved without a word, then the order dropped and rebuilt through the container (as a
    // selection of keys does it), or only dropped: evaluation must follow the new order, not the
    // table it built from the old one.
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 0.0);
    auto& moved = addReal (*function, 10.0, 500.0);
    addReal (*function, 20.0, 200.0);
    // This first evaluation is needed, as it builds the data that must later be found out of date.
    // At 15 the line from 10 (500) to 20 (200) gives 350.
    EXPECT_NEAR (evaluate (*function, 15.0), 350.0, 1e-9);

    // Without the signal the function cannot learn of the move; only the two container calls below
    // tell it that the order has changed.
    dynamic_cast<zek::Real&> (*moved.getPosition()).setValue (30.0, zek::Notify::no);
    // Called through the base class, as code would that knows the keys only as a container.
    auto& container = static_cast<PositionedKeyContainer&> (*function);
    container.invalidateSortedKeys();
    container.ensureSorted();
    ASSERT_EQ (container.getSortedKey (2), &moved);

    EXPECT_NEAR (evaluate (*function, 15.0), 150.0, 1e-9) << "the line from 0 (0) to 20 (200)";
    EXPECT_NEAR (evaluate (*function, 25.0), 350.0, 1e-9) << "from 20 (200) to 30 (500)";

    dynamic_cast<zek::Real&> (*moved.getPosition()).setValue (10.0, zek::Notify::no);
    // This time nothing rebuilds the order, so the evaluation that follows has to sort the keys
    // itself before it uses them.
    container.invalidateSortedKeys();
    EXPECT_NEAR (evaluate (*function, 15.0), 350.0, 1e-9) << "from 10 (500) to 20 (200)";
    EXPECT_NEAR (evaluate (*function, 5.0), 250.0, 1e-9);
}

TEST_F (KeyframeFunctionTest, ASegmentBlendsThroughTheInterpolatorsItsKeysHoldNowHoweverTheyWereReplaced)
{
    // Evaluation keeps, with its sorted keys, which segments are straight blends of numbers: every
    // way a keyframe's side comes to hold another interpolator (or none) after the function was
    // evaluated must show at the next evaluation, as what the leaving interpolator itself writes.
    const auto discard = [] (zek::Object* object)
    {
        object->addReference();
        object->releaseReference();
    };

    // In each case the value at 1.0 must move away from 20, and each reaches the interpolator in a
    // different way: through set, through release, through the link, through loading, or without a
    // signal from the pointer. In the linked case, turning the link on copies the linear input
    // side first, and the step set next is what then arrives on the leaving side.
    const struct { const char* name; std::function<void (Keyframe& opening, Keyframe& closing)> change; } cases[] =
    {
        { "the leaving side set to smooth",         [] (Keyframe& o, Keyframe&) { o.outputInterpolator.set (new SmoothKeyframeInterpolator(), true); } },
        { "the arriving side set to smooth",        [] (Keyframe&, Keyframe& c) { c.inputInterpolator.set (new SmoothKeyframeInterpolator(), true); } },
        { "the leaving side emptied",               [] (Keyframe& o, Keyframe&) { o.outputInterpolator.set (nullptr, true); } },
        { "the leaving side released",              [&] (Keyframe& o, Keyframe&) { discard (o.outputInterpolator.release()); } },
        { "the leaving side copied from the input side",
          [] (Keyframe& o, Keyframe&) { o.linkInterpolators.setValue (true); o.inputInterpolator.set (new StepKeyframeInterpolator(), true); } },
        { "the keyframe loaded with another leaving side",
          [this] (Keyframe& o, Keyframe&) { EXPECT_TRUE (loadText (o, "{position = 0.0, key = 10.0, outputInterpolator = \"Smooth\"}")); } },
        { "the leaving side set silently, then the keyframe signalled",
          [] (Keyframe& o, Keyframe&) { o.outputInterpolator.set (new SmoothKeyframeInterpolator(), false); o.changed(); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto function = makeFunction ("Real");
        // Four keys, so that the segment from 0 to 4 has a neighbour on both sides. A smooth side
        // then gets real keys before and after, and its bend can be told from the straight line.
        auto& before = addReal (*function, -4.0, 30.0);
        auto& opening = addReal (*function, 0.0, 10.0);
        auto& closing = addReal (*function, 4.0, 50.0);
        auto& after = addReal (*function, 8.0, 0.0);

        // Unlinked after the defaults were set, so both sides are still linear and each case
        // changes just the side it names.
        for (auto* keyframe : { &opening, &closing })
            keyframe->linkInterpolators.setValue (false);

        ASSERT_EQ (evaluate (*function, 1.0), 20.0) << "a straight segment to begin with";
        c.change (opening, closing);

        // The reference is worked out from what the opening key holds after the change. With no
        // interpolator, or with a step, the segment holds the opening value 10; any other leaving
        // side is called directly at 0.25, which is 1.0 of a length of 4.
        zek::Real expected (-12345.0);

        if (auto* leaving = opening.outputInterpolator.get(); leaving != nullptr && dynamic_cast<StepKeyframeInterpolator*> (leaving) == nullptr)
            leaving->interpolate (before.getKey(), *opening.getKey(), *closing.getKey(), closing.inputInterpolator.get(), 4.0,
                                  after.getKey(), 0.25, expected);
        else
            expected.setValue (10.0);

        // Guards the test itself: if a change had no effect on the value, an evaluation that kept
        // using the old straight segment would pass unnoticed.
        EXPECT_NE (expected.getValue(), 20.0) << "the change bends or holds the segment";
        EXPECT_EQ (evaluate (*function, 1.0), expected.getValue());
    }
}

TEST_F (KeyframeFunctionTest, SearchesFindTheSameKeysAsAWalkOfThePositionsForKeysOfEveryLayout)
{
    // Searches go through an index of the positions built with the sorted order: every layout below,
    // probed at, just beside and between its keys and outside them, must give what a walk of the
    // sorted positions gives; and so must the index after a key moves.
    const struct { const char* name; std::vector<double> positions; } layouts[] =
    {
        { "one key",                { 3.0 } },
        { "evenly spread",          { 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0 } },
        { "tight clusters far apart", { 0.0, 0.01, 0.02, 10.0, 10.01, 10.02, 20.0, 20.01 } },
        { "one key far off",        { 0.0, 0.001, 0.002, 0.003, 1.0e9 } },
        { "shared positions",       { 1.0, 1.0, 1.0, 2.0, 2.0, 5.0 } },
        { "all at one position",    { 4.0, 4.0, 4.0 } },
        { "the ends of the doubles", { -1.7e308, -1.0, 0.0, 1.0, 1.7e308 } },
        { "a crowd and one key far off", { 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6,
                                           1.7, 1.8, 1.9, 1.0e6 } },
        { "a tiny span",            { 1.0, std::nextafter (1.0, 2.0), std::nextafter (std::nextafter (1.0, 2.0), 2.0) } },
    };

    const auto checkAgainstAWalk = [] (KeyframeFunction& function)
    {
        // The plain list that the expected indices come from. It is read anew at each call, since
        // the keys move between the two checks.
        std::vector<double> sorted;

        for (int i = 0; i < function.getNumKeys(); ++i)
            sorted.push_back (function.getSortedKey (i)->getPositionValue());

        // Inputs that any layout must survive: both infinities, NaN, and two values far outside
        // most of the layouts.
        std::vector<double> probes { -keyframeFunctionInfinity, keyframeFunctionInfinity, keyframeFunctionNaN, -1.0e300, 1.0e300 };

        for (size_t i = 0; i < sorted.size(); ++i)
        {
            // At the key, and at the closest doubles on either side of it. An index that rounds
            // when it turns a position into a slot would go wrong there first.
            probes.insert (probes.end(), { sorted[i], std::nextafter (sorted[i], -keyframeFunctionInfinity),
                                           std::nextafter (sorted[i], keyframeFunctionInfinity) });

            // A point a third of the way to the next key. For keys that share a position it is
            // that position again, which does no harm.
            if (i + 1 < sorted.size())
                probes.push_back (sorted[i] + (sorted[i + 1] - sorted[i]) / 3.0);
        }

        // The number of keys doubles as the answer for no key found, as in the look-ups by input.
        const auto none = (int) sorted.size();

        for (const auto x : probes)
        {
            SCOPED_TRACE (x);
            // The first keeps being overwritten and so ends at the highest index at or below the
            // input; the second stops at its first hit. With positions 1, 1, 1, 2, 2, 5 and an
            // input of 1.0 they end at 2 and 3.
            int lastAtOrBelow = none, firstAbove = none;

            for (int i = 0; i < none; ++i)
            {
                if (sorted[(size_t) i] <= x)
                    lastAtOrBelow = i;
                else if (sorted[(size_t) i] > x && firstAbove == none)
                    firstAbove = i;     // a NaN input is neither above nor below any key
            }

            EXPECT_EQ (function.lastIndexBefore (x, true), lastAtOrBelow);
            EXPECT_EQ (function.firstIndexAfter (x, false), firstAbove);
        }
    };

    // Each layout stresses a different weakness of a search by position: gaps of very unequal
    // size, keys on one spot, and a span near the limits of a double or only a few steps wide.
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        auto function = makeFunction ("Real");

        for (auto position : layout.positions)
            addReal (*function, position, position);

        checkAgainstAWalk (*function);

        // The first key moves past the last (a change the function hears of).
        const auto last = layout.positions.back();
        // The key at the front goes to twice the last position plus 7, so 4 becomes 15. For the
        // layout at the ends of the doubles that would overflow to infinity, so there the key
        // joins the last one on its position instead.
        function->getSortedKey (0)->getPosition()->setValueFromDouble (last < 1.0e300 ? last * 2.0 + 7.0 : last);
        checkAgainstAWalk (*function);
    }
}

// A key whose position is NaN stays in the function but is left out wherever positions count: in
// segments, at the ends, in the collected positions and in the range.
TEST_F (KeyframeFunctionTest, KeysOffTheAxisTakeNoPartInEvaluationOrTheKeyPositions)
{
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 0.0);
    auto& lost = addReal (*function, 3.0, 1000.0);
    addReal (*function, 10.0, 100.0);
    // Set past the setter's checks, as a damaged document would hold it.
    dynamic_cast<zek::Real&> (*lost.getPosition()).setValue (keyframeFunctionNaN);

    // The line runs from 0 (0) straight to 10 (100), so 5 gives 50. If the lost key still took
    // part at 3, its value of 1000 would pull this far off.
    EXPECT_NEAR (evaluate (*function, 5.0), 50.0, 1e-9);
    EXPECT_NEAR (evaluate (*function, 20.0), 100.0, 1e-9);
    EXPECT_TRUE (std::isnan (evaluate (*function, keyframeFunctionNaN))) << "no segment holds NaN";

    std::set<double> positions;
    function->collectKeyPositions (positions);
    EXPECT_EQ (positions, (std::set<double> { 0.0, 10.0 }));

    double begin = 0.0, end = 0.0;
    ASSERT_TRUE (function->getInputRange (begin, end));
    EXPECT_EQ (end, 10.0);
}

//==============================================================================
TEST_F (KeyframeFunctionTest, ATriggerOutputCountsTheKeysPassedAndFiresWhenItPassesMore)
{
    // For a trigger the value is a count: the base plus the number of keys at or before the input.
    // With keys at 1 and 2, an input of 2.5 gives the base plus 2. A signal is sent when the count
    // rises, not when it falls back.
    auto function = makeFunction ("Trigger");
    ASSERT_NE (function, nullptr);
    const zek::Trigger key;
    function->addKeyAt (2.0, key, true, true);
    function->addKeyAt (1.0, key, true, true);

    // Declared ahead of the spy, which is therefore destroyed first while the trigger it watches
    // still exists. One trigger goes through all the steps below.
    zek::Trigger trigger;
    KeyframeFunctionChangeSpy spy;
    spy.attach (trigger);
    constexpr auto base = KeyframeFunction::triggerCountBase;
    // Pins the number itself, so a change of the constant stops the build here even though the
    // steps below are written relative to it.
    static_assert (base == 375658084);

    const struct { double input; juce::int64 count; int fired; } steps[] =
    {
        { 0.5, base, 0 },           // a fresh trigger starts at the base, silently
        { 1.5, base + 1, 1 },       // passing a key fires
        { 1.7, base + 1, 0 },       // nothing new
        { 2.5, base + 2, 1 },
        { 0.5, base, 0 },           // back at the start, silently
        { 3.0, base + 2, 1 },       // passing both at once fires once
    };

    // The steps build on each other: each starts from the count the step before left in the
    // trigger, so their order cannot be changed freely. The signals are reset each time and so
    // belong to one step alone.
    for (auto& step : steps)
    {
        SCOPED_TRACE (step.input);
        spy.changes = 0;
        EXPECT_TRUE (function->computeValue (step.input, trigger));
        EXPECT_EQ (trigger.getCount(), step.count);
        EXPECT_EQ (spy.changes, step.fired);
    }

    // A count of another origin fires as soon as a key is passed.
    trigger.setCount (12, zek::Notify::no);
    // The count 12 was set without a signal, and the reset keeps earlier signals out of the check
    // below.
    spy.changes = 0;
    function->computeValue (1.2, trigger);
    EXPECT_EQ (trigger.getCount(), base + 1);
    EXPECT_EQ (spy.changes, 1);
}

// Normally an unchanged count stays silent. An input of exactly 0 with a key there is the
// exception: the count stays at the base plus 1, yet the signal is sent at each call.
TEST_F (KeyframeFunctionTest, ATriggerWithAKeyAtTheStartFiresAgainEachTimeItIsAtTheStart)
{
    auto function = makeFunction ("Trigger");
    const zek::Trigger key;
    function->addKeyAt (0.0, key, true, true);
    function->addKeyAt (5.0, key, true, true);

    zek::Trigger trigger;
    KeyframeFunctionChangeSpy spy;
    spy.attach (trigger);

    function->computeValue (0.0, trigger);
    EXPECT_EQ (trigger.getCount(), KeyframeFunction::triggerCountBase + 1);
    EXPECT_EQ (spy.changes, 1);
    function->computeValue (0.0, trigger);
    EXPECT_EQ (trigger.getCount(), KeyframeFunction::triggerCountBase + 1);
    EXPECT_EQ (spy.changes, 2) << "at 0 the first key fires again";
    // Just past the start the count is still the base plus 1 and the exception no longer applies,
    // so nothing is sent.
    function->computeValue (0.1, trigger);
    EXPECT_EQ (spy.changes, 2);
}

//==============================================================================
TEST_F (KeyframeFunctionTest, SplittingMovesTheKeysFromThePointOnIntoTheTailShiftedToZero)
{
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 0.0);
    addReal (*function, 2.0, 20.0);
    auto& last = addReal (*function, 6.0, 60.0);
    // Unlinked so that only the arriving side becomes smooth. The two sides of the segment that is
    // split then differ, and the test can tell which one each half receives.
    last.linkInterpolators.setValue (false);
    last.inputInterpolator.set (new SmoothKeyframeInterpolator(), true);
    auto tail = makeFunction ("Real");

    function->splitAt (4.0, *tail);

    // The split falls between 2 and 6, so both halves get a new key at 4 and the curve has no gap.
    // In the tail the positions are reduced by 4: 4 becomes 0 and 6 becomes 2. The keys rise by 10
    // per unit throughout, so the value at the cut is 40.
    ASSERT_EQ (sortedPositions (*function), (std::vector<double> { 0.0, 2.0, 4.0 }));
    ASSERT_EQ (sortedPositions (*tail), (std::vector<double> { 0.0, 2.0 }));
    EXPECT_NEAR (keyValue (*function->getSortedKey (2)), 40.0, 1e-9);
    EXPECT_NEAR (keyValue (*tail->getSortedKey (0)), 40.0, 1e-9);
    EXPECT_NEAR (keyValue (*tail->getSortedKey (1)), 60.0, 1e-9);
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (function->getSortedKey (2)->inputInterpolator.get()), nullptr)
        << "the new last key arrives as the key after the split did";
    EXPECT_NE (dynamic_cast<LinearKeyframeInterpolator*> (tail->getSortedKey (0)->outputInterpolator.get()), nullptr)
        << "the tail leaves its first key as the key before the split did";

    // A key exactly at the split point is copied to the tail and stays.
    auto again = makeFunction ("Real");
    function->splitAt (2.0, *again);
    // The keys were 0, 2 and 4. The one at 2 stays and is copied to 0 in the tail, and the one at
    // 4 moves there as 2; no additional key is needed at the cut.
    EXPECT_EQ (sortedPositions (*function), (std::vector<double> { 0.0, 2.0 }));
    ASSERT_EQ (sortedPositions (*again), (std::vector<double> { 0.0, 2.0 }));
    EXPECT_NEAR (keyValue (*again->getSortedKey (0)), 20.0, 1e-9);

    // A function is no tail of itself, nor converted from itself: its keys stay.
    function->splitAt (1.0, *function);
    EXPECT_TRUE (function->assignFrom (*function));
    EXPECT_EQ (sortedPositions (*function), (std::vector<double> { 0.0, 2.0 }));

    // At or past the end nothing moves.
    auto none = makeFunction ("Real");
    // The last key is at 2 by now, so this cut is exactly at the end, and it too leaves the tail
    // empty.
    function->splitAt (2.0, *none);
    function->splitAt (50.0, *none);
    EXPECT_EQ (none->getNumKeys(), 0);
    EXPECT_EQ (function->getNumKeys(), 2);
}

// A function without keys can be turned into keys by evaluating it at chosen positions. The new
// keys have no interpolators, so between them the result holds values and does not follow the
// curve of the source.
TEST_F (KeyframeFunctionTest, AnotherFunctionIsSampledAtItsKeyPositionsIntoHeldKeys)
{
    KeyframeFunctionTestDoubler doubler;

    // A key is made from the function's value at the position; a failing function makes none.
    std::unique_ptr<Keyframe> made (doubler.createKeyAt (2.5));
    // The key belongs to the caller, hence the unique_ptr. Its value is 2.0 * 2.5 = 5.
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getPositionValue(), 2.5);
    EXPECT_EQ (keyValue (*made), 5.0);
    EXPECT_EQ (made->getClass(), zek::findClass ("Keyframe({input=Seconds,output=Real})"));
    EXPECT_EQ (made->outputInterpolator.get(), nullptr);
    doubler.failing = true;
    EXPECT_EQ (doubler.createKeyAt (2.5), nullptr);
    doubler.failing = false;

    auto function = makeFunction ("Real");
    // A key from before the conversion, at a position outside the doubler's range. It must be gone
    // afterwards, since assigning replaces the keys and does not merge them.
    addReal (*function, 7.0, 1.0);
    ASSERT_TRUE (function->canAssignFrom (doubler));
    // Equal input classes are not enough: a source with a different output class is refused.
    EXPECT_FALSE (function->canAssignFrom (*makeFunction ("Percentage")));
    KeyframeFunctionChangeSpy spy;
    // The spy watches the list of keys, not the function, and is attached only now so that adding
    // the key at 7 is not counted.
    spy.attach (function->keyframes);
    ASSERT_TRUE (function->assignFrom (doubler));
    EXPECT_EQ (spy.changes, 1) << "one change for the whole conversion";
    EXPECT_EQ (sortedPositions (*function), (std::vector<double> { 1.0, 3.0 }));
    // The key at 1.0 holds 2.0 until the key at 3.0. The doubler itself would give 4.0 here, and
    // so would a linear blend from 2 to 6, so the result shows that the keys hold.
    EXPECT_EQ (evaluate (*function, 2.0), 2.0) << "the keys hold their values";
    EXPECT_EQ (evaluate (*function, 3.0), 6.0);

    // A keyframe function converts through its own key positions.
    auto copy = makeFunction ("Real");
    // Again a key that the conversion has to replace; the positions expected next do not include
    // 0.
    addReal (*copy, 0.0, 5.0);
    ASSERT_TRUE (copy->assignFrom (*function));
    EXPECT_EQ (sortedPositions (*copy), (std::vector<double> { 1.0, 3.0 }));

    // A failing function leaves no key behind.
    doubler.failing = true;
    // The conversion still reports success, though no position gave a value. The old keys are
    // removed all the same, so the result is an empty function.
    ASSERT_TRUE (copy->assignFrom (doubler));
    EXPECT_EQ (copy->getNumKeys(), 0);
}

TEST_F (KeyframeFunctionTest, AColourFunctionSplitsIntoOneFunctionPerComponent)
{
    auto function = makeFunction ("ColorWithAlpha");
    ASSERT_NE (function, nullptr);
    // The new keyframe is filled in while it stands alone and then handed to addKey, which makes
    // it the function's. Its priority of 3 is set before that and has to survive both the adding
    // and the splitting.
    auto& keyframe = *function->createKey (true);
    keyframe.getPosition()->setValueFromDouble (1.5);
    keyframe.priority.setValue (3);
    auto* colour = keyframe.getKey();
    ASSERT_GE (colour->getNumComponents(), 4);
    dynamic_cast<zek::Number&> (*colour->getComponent (1)).setValueFromDouble (0.25);
    function->addKey (&keyframe, true);

    // The caller owns the new function. Component 1 was set to 0.25 above, so that is the value
    // its one key must hold, with the position and priority of the colour key it came from.
    std::unique_ptr<KeyframeFunction> green (function->createComponentFunction (1));
    ASSERT_NE (green, nullptr);
    EXPECT_EQ (green->getInputClass(), zek::findClass ("Seconds"));
    EXPECT_EQ (green->getOutputClass(), colour->getComponent (1)->getClass());
    ASSERT_EQ (green->getNumKeys(), 1);
    auto* component = green->getSortedKey (0);
    EXPECT_EQ (component->getPositionValue(), 1.5);
    EXPECT_EQ (component->priority.getValue(), 3);
    EXPECT_NEAR (keyValue (*component), 0.25, 1e-6);
    EXPECT_NE (dynamic_cast<LinearKeyframeInterpolator*> (component->outputInterpolator.get()), nullptr);

    // No component has this index, and the result is null instead of an empty function.
    EXPECT_EQ (function->createComponentFunction (9), nullptr);
}

//==============================================================================
TEST_F (KeyframeFunctionTest, LinkedInterpolatorsCopyEachOtherUntilTheLinkIsOff)
{
    auto function = makeFunction ("Real");
    auto& keyframe = addReal (*function, 0.0, 0.0);
    addReal (*function, 1.0, 1.0);

    keyframe.outputInterpolator.set (new SmoothKeyframeInterpolator(), true);
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (keyframe.inputInterpolator.get()), nullptr);
    // Each side owns an interpolator of its own: the link copies and never shares one object
    // between the two pointers.
    EXPECT_NE (keyframe.inputInterpolator.get(), keyframe.outputInterpolator.get());

    keyframe.inputInterpolator.set (new StepKeyframeInterpolator(), true);
    EXPECT_NE (dynamic_cast<StepKeyframeInterpolator*> (keyframe.outputInterpolator.get()), nullptr);

    keyframe.inputInterpolator.set (nullptr, true);
    EXPECT_EQ (keyframe.outputInterpolator.get(), nullptr) << "an empty interpolator empties the other";

    // With the link off, the new output side is not copied, and the input side stays empty as the
    // step before left it.
    keyframe.linkInterpolators.setValue (false);
    keyframe.outputInterpolator.set (new LinearKeyframeInterpolator(), true);
    EXPECT_EQ (keyframe.inputInterpolator.get(), nullptr);

    // A change of settings is copied too.
    keyframe.linkInterpolators.setValue (true);
    // Bezier interpolators depend on the class of the value, so there is one generated class for
    // each and it has to be asked for by that class, unlike the linear, smooth and step ones that
    // are made directly.
    auto* bezierClass = BezierKeyframeInterpolatorClassGenerator::getClassFor (zek::findClass ("Real"));
    ASSERT_NE (bezierClass, nullptr);
    keyframe.outputInterpolator.set (dynamic_cast<KeyframeInterpolator*> (bezierClass->createObject()), true);
    auto* copied = dynamic_cast<BezierKeyframeInterpolator*> (keyframe.inputInterpolator.get());
    ASSERT_NE (copied, nullptr);
    // The pointer copied was taken before this change and is read after it. The setting must
    // therefore reach the interpolator already in place; putting a new copy there would not be
    // enough.
    dynamic_cast<BezierKeyframeInterpolator&> (*keyframe.outputInterpolator.get()).timeProportion.setValue (0.125);
    EXPECT_EQ (copied->timeProportion.getValue(), 0.125);
    // Turned off so that the next line makes the sides differ. Switching the link back on then
    // shows its direction: the input side wins.
    keyframe.linkInterpolators.setValue (false);

    // Turning the link on copies the input interpolator into the output one.
    keyframe.inputInterpolator.set (new SmoothKeyframeInterpolator(), true);
    keyframe.linkInterpolators.setValue (true);
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (keyframe.outputInterpolator.get()), nullptr);
}

// Name and description are put together from the position and the key as they are now. Without a
// track above it, the key has no target and its name starts with the plain word Keyframe.
TEST_F (KeyframeFunctionTest, AKeyframeIsNamedAfterItsPositionAndDescribesItsKey)
{
    auto function = makeFunction ("Real");
    auto& keyframe = addReal (*function, 2.5, 7.0);
    // The expected texts use the position's own text instead of a written-out number, so the way
    // Seconds are formatted can change without touching this test.
    const auto positionText = keyframe.getPositionObject()->toString();
    EXPECT_EQ (keyframe.getName(), "Keyframe@" + positionText);
    EXPECT_EQ (keyframe.toString(), "Position: " + positionText + "\nKey: " + keyframe.getKey()->toString());
    EXPECT_EQ (keyframe.getTarget(), nullptr) << "no track";
    EXPECT_EQ (keyframe.findKeyframeFunction(), function.get());
    EXPECT_EQ (keyframe.getSortPriority(), 0);
}

TEST_F (KeyframeFunctionTest, AKeyframeOnATrackIsNamedAfterAndTargetsTheTracksParameter)
{
    // Declared first in the test, so the classes are withdrawn last, after the elements that use
    // them have been destroyed.
    const enginetest::ScopedTestClasses classes { "KeyframeFunctionTests",
        { zek::registerClass<KeyframeFunctionTestHolderClass> ("KeyframeFunctionTestHolder"),
          zek::registerClass<KeyframeFunctionTestTrackClass> ("KeyframeFunctionTestTrack") } };
    positionedKeyTrackHooks::findParameterTrack.install (keyframeFunctionTestFindTrack);

    KeyframeFunctionTestHolder parameter;
    parameter.label.setValue ("Opacity");
    auto track = std::make_unique<KeyframeFunctionTestTrack>();
    // The reference to the keyframe is taken while the function is still held here. It stays valid
    // because the track takes over the same function object and not a copy.
    auto function = makeFunction ("Real");
    auto& keyframe = addReal (*function, 1.0, 0.5);
    track->function.set (function.release(), false);

    // The search starts at the keyframe and passes through the function that holds it up to the
    // track, using the hook installed above.
    EXPECT_EQ (keyframe.findParameterTrack(), track.get());
    EXPECT_EQ (keyframe.getTarget(), nullptr) << "the track points at nothing yet";
    EXPECT_TRUE (keyframe.getName().startsWith ("Keyframe@"));

    track->targetParameter.set (&parameter, false);
    EXPECT_EQ (keyframe.getTarget(), &parameter);
    EXPECT_EQ (keyframe.getName(), "Opacity@" + keyframe.getPositionObject()->toString());

    // The hook is shared by the whole program and not part of the fixture, so it has to be removed
    // here, or later tests would still call the function of this one.
    positionedKeyTrackHooks::findParameterTrack.remove (keyframeFunctionTestFindTrack);
    EXPECT_EQ (keyframe.getTarget(), nullptr) << "without the tracks' library no key has a track";
}

// Whether a key shows its interpolators depends on whether its class can be blended. A list of
// numbers can be, a string cannot; priority shows either way, as it orders keys of any class.
TEST_F (KeyframeFunctionTest, TheInterpolatorsShowOnlyForKeysThatCanBeBlended)
{
    // The visibility check wants to be told which variables it depends on; this one takes the
    // answers and drops them, as only the result matters here.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    auto real = makeFunction ("Real");
    auto& blended = addReal (*real, 0.0, 1.0);
    EXPECT_TRUE (blended.isVariableVisible (blended.outputInterpolator, ignore));
    EXPECT_TRUE (blended.isVariableVisible (blended.linkInterpolators, ignore));
    EXPECT_TRUE (Keyframe::isInterpolableClass (zek::findClass ("OwnedVector(Real)")));
    EXPECT_FALSE (Keyframe::isInterpolableClass (zek::findClass ("String")));

    auto text = makeFunction ("String");
    ASSERT_NE (text, nullptr);
    auto* keyframe = text->createKey (true);
    ASSERT_NE (keyframe, nullptr);
    text->addKey (keyframe, true);
    EXPECT_FALSE (keyframe->isVariableVisible (keyframe->inputInterpolator, ignore));
    EXPECT_FALSE (keyframe->isVariableVisible (keyframe->linkInterpolators, ignore));
    EXPECT_TRUE (keyframe->isVariableVisible (keyframe->priority, ignore));
    EXPECT_NE (dynamic_cast<StepKeyframeInterpolator*> (keyframe->inputInterpolator.get()), nullptr);

    EXPECT_TRUE (KeyframeFunction::isPositionClass (zek::findClass ("Position3d")));
    EXPECT_FALSE (KeyframeFunction::isPositionClass (zek::findClass ("Real")));
}

// A list can only be blended with another of the same length. If the lengths differ the status is
// a warning, and checkStatus returns false for it although the function can still be used with
// steps.
TEST_F (KeyframeFunctionTest, VectorKeysOfUnlikeSizesWarnWithTheNameOfTheElementAbove)
{
    auto function = makeFunction ("OwnedVector(Real)");
    ASSERT_NE (function, nullptr);

    for (int size : { 4, 4, 5 })
    {
        auto* keyframe = function->createKey (true);
        ASSERT_NE (keyframe, nullptr);
        // The number of keys already added serves as position, so the three land on 0, 1 and 2.
        // The list is resized before the key is added.
        keyframe->getPosition()->setValueFromDouble (function->getNumKeys());
        dynamic_cast<zek::ObjectOwnedVector&> (*keyframe->getKey()).resize (size, false);
        function->addKey (keyframe, true);
    }

    // The defaults depend on the key: smooth for lists of numbers, linear for a single number, and
    // step for keys that cannot be blended.
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (function->getSortedKey (0)->outputInterpolator.get()), nullptr);

    zek::SuccessStatus status;
    EXPECT_FALSE (function->checkStatus (status));
    EXPECT_TRUE (status.isWarning());
    EXPECT_EQ (status.getMessage(), "Not all keys have the same number of points, forcing step interpolation");

    // The test runs the same check twice, first on a function with nothing above it and then on
    // one inside a labelled element. Only the second message starts with the label.
    const enginetest::ScopedTestClasses classes { "KeyframeFunctionTests",
        { zek::registerClass<KeyframeFunctionTestHolderClass> ("KeyframeFunctionTestHolder") } };
    auto holder = std::make_unique<KeyframeFunctionTestHolder>();
    holder->label.setValue ("Curve");
    holder->function.set (function.release(), false);
    // A new status object, so that the warning found above cannot be mistaken for the result of
    // this check.
    zek::SuccessStatus held;
    EXPECT_FALSE (dynamic_cast<KeyframeFunction&> (*holder->function.get()).checkStatus (held));
    EXPECT_EQ (held.getMessage(), "Curve: Not all keys have the same number of points, forcing step interpolation");

    // Two untouched keys have lists of equal size, and the status passes. Both are at the same
    // position, which shows that sharing one is no reason for a warning.
    auto even = makeFunction ("OwnedVector(Real)");
    for (int i = 0; i < 2; ++i)
        even->addKey (even->createKey (true), true);
    zek::SuccessStatus fine;
    EXPECT_TRUE (even->checkStatus (fine)) << fine.getMessage();
}

//==============================================================================
TEST_F (KeyframeFunctionTest, OlderInterpolatorNamesLoadAsInterpolators)
{
    // The older form stored an interpolator as a bare name. Hold is the one whose class goes by
    // another name, and Bezier has to become the class generated for the key's output, here Real.
    const struct { const char* stored; const char* expectedClass; } cases[] =
    {
        { "\"Linear\"", "LinearKeyframeInterpolator" },
        { "\"Smooth\"", "SmoothKeyframeInterpolator" },
        { "\"Bezier\"", "BezierKeyframeInterpolator(Real)" },
        { "\"Hold\"", "StepKeyframeInterpolator" },
    };

    // The same name goes to both sides, so the link has no difference to react to. The case with
    // different sides follows after the loop.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Emptied for each case, so that the check for errors at the end of the loop sees the
        // messages of this load alone.
        reports.clear();
        const auto text = juce::String ("'Keyframe({input=Seconds,output=Real}) {position = 1.0, key = 2.0, inputInterpolator = ")
                        + c.stored + ", outputInterpolator = " + c.stored + "}";
        std::unique_ptr<zek::Object> loaded (createFromText (text));
        auto* keyframe = dynamic_cast<Keyframe*> (loaded.get());
        ASSERT_NE (keyframe, nullptr) << reports;
        EXPECT_EQ (keyValue (*keyframe), 2.0);
        ASSERT_NE (keyframe->inputInterpolator.get(), nullptr) << reports;
        EXPECT_EQ (keyframe->inputInterpolator.get()->getClass()->getClassExpressionText().removeCharacters (" "), c.expectedClass);
        EXPECT_EQ (keyframe->outputInterpolator.get()->getClass(), keyframe->inputInterpolator.get()->getClass());
        EXPECT_TRUE (keyframe->linkInterpolators.getValue()) << "equal interpolators stay linked";
        EXPECT_FALSE (reports.contains ("Error")) << reports;
    }

    // Bezier data: its time becomes the time proportion; the older value is reported and dropped.
    reports.clear();
    std::unique_ptr<zek::Object> bezier (createFromText (
        "'Keyframe({input=Seconds,output=Real}) {position = 0.0, outputInterpolator = \"Bezier\", "
        "outputInterpolationData = => 'Object {time = 0.25, value = 3.0}, inputInterpolator = \"Linear\", inputInterpolationData = 7}"));
    auto* keyframe = dynamic_cast<Keyframe*> (bezier.get());
    ASSERT_NE (keyframe, nullptr) << reports;
    // The data named next to the output side has to end up in the interpolator made for that side,
    // so the check looks there and not only at the class.
    auto* curve = dynamic_cast<BezierKeyframeInterpolator*> (keyframe->outputInterpolator.get());
    ASSERT_NE (curve, nullptr) << reports;
    EXPECT_DOUBLE_EQ (curve->timeProportion.getValue(), 0.25);
    EXPECT_TRUE (reports.contains ("deltaValue")) << reports;
    EXPECT_NE (dynamic_cast<LinearKeyframeInterpolator*> (keyframe->inputInterpolator.get()), nullptr);
    EXPECT_FALSE (keyframe->linkInterpolators.getValue()) << "different interpolators unlink";
}

TEST_F (KeyframeFunctionTest, AnOlderSingleInterpolatorLoadsIntoBothOrSetsTheDefaults)
{
    std::unique_ptr<zek::Object> defaults (createFromText ("'Keyframe({input=Seconds,output=Real}) {position = 0.0, interpolator = \"default\"}"));
    auto* keyframe = dynamic_cast<Keyframe*> (defaults.get());
    ASSERT_NE (keyframe, nullptr) << reports;
    // The stored word default stands for the defaults of the key's class, and for a real those are
    // linear. A keyframe just made by its class would hold steps, so linear sides prove that the
    // word was read.
    EXPECT_NE (dynamic_cast<LinearKeyframeInterpolator*> (keyframe->inputInterpolator.get()), nullptr);
    EXPECT_NE (dynamic_cast<LinearKeyframeInterpolator*> (keyframe->outputInterpolator.get()), nullptr);

    // Here the one entry is a full object instead of a word. It has to arrive on both sides, which
    // are then equal and so stay linked.
    std::unique_ptr<zek::Object> both (createFromText ("'Keyframe({input=Seconds,output=Real}) {interpolator = => 'SmoothKeyframeInterpolator void}"));
    keyframe = dynamic_cast<Keyframe*> (both.get());
    ASSERT_NE (keyframe, nullptr) << reports;
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (keyframe->inputInterpolator.get()), nullptr);
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (keyframe->outputInterpolator.get()), nullptr);
    EXPECT_TRUE (keyframe->linkInterpolators.getValue());

    // The same wrong entry is used twice. Creating from it still yields a keyframe, so the failure
    // is only seen by loading it again into that keyframe and looking at the result.
    std::unique_ptr<zek::Object> broken (createFromText ("'Keyframe({input=Seconds,output=Real}) {interpolator = 5}"));
    reports.clear();
    auto* again = dynamic_cast<Keyframe*> (broken.get());
    ASSERT_NE (again, nullptr);
    EXPECT_FALSE (loadText (*again, "{interpolator = 5}")) << "an interpolator that cannot load fails the load";
}

// The list of keys has had several spellings: under the name trackPoints, with no name at all, and
// under keyframes. The same two keys are put into each, so the results must be equal.
TEST_F (KeyframeFunctionTest, OlderKeyframeListsLoadAndAFunctionWithoutClassesRefusesToLoad)
{
    const juce::String key1 = "=> 'Keyframe({input=Seconds,output=Real}) {position = 1.0, key = 10.0, outputInterpolator = => 'LinearKeyframeInterpolator void}";
    const juce::String key2 = "=> 'Keyframe({input=Seconds,output=Real}) {position = 3.0, key = 30.0}";

    // The markers %1 and %2 are replaced by the two key texts for each form.
    const char* forms[] = { "{trackPoints = {%1, %2}}", "{%1, %2}", "{keyframes = {%1, %2}}" };

    for (auto* form : forms)
    {
        SCOPED_TRACE (form);
        reports.clear();
        auto function = makeFunction ("Real");
        ASSERT_TRUE (loadText (*function, juce::String (form).replace ("%1", key1).replace ("%2", key2))) << reports;
        EXPECT_EQ (sortedPositions (*function), (std::vector<double> { 1.0, 3.0 }));
        // Only the first key names an interpolator, and as a linear leaving side it decides: the
        // middle of 10 and 30 is 20. If it had been lost in loading, the segment would step and
        // give 10.
        EXPECT_NEAR (evaluate (*function, 2.0), 20.0, 1e-9);
    }

    // A function whose classes are unknown cannot hold keys.
    reports.clear();
    // Built without an input or output class, so there is no class that its keys could have. The
    // load is refused even though the list in the text is empty.
    KeyframeFunction bare;
    EXPECT_FALSE (loadText (bare, "{keyframes = {}}"));
    EXPECT_TRUE (reports.contains ("Missing value class (in KeyframeFunction::load)")) << reports;
}

// Saves a function, makes a new one from the result and compares the two as text, by their
// contents and by what they evaluate to.
TEST_F (KeyframeFunctionTest, AKeyframeFunctionRoundTripsThroughItsState)
{
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 1.0);
    // Two keys share position 2.0, one with a priority set by hand. The copy gives the same value
    // there only if the priorities were saved along with the keys.
    addReal (*function, 2.0, 3.0).priority.setValue (4);
    addReal (*function, 2.0, 5.0);

    auto state = zek::Object::exportState (*function, true, true);
    std::unique_ptr<zek::Object> loaded (zek::createObjectFromState (context, state, false, nullptr));
    auto* copy = dynamic_cast<KeyframeFunction*> (loaded.get());
    ASSERT_NE (copy, nullptr) << reports;
    EXPECT_EQ (zek::Object::exportState (*copy, false, true)->toText(), zek::Object::exportState (*function, false, true)->toText());
    EXPECT_TRUE (copy->equalsIgnoringReadOnly (*function, false));
    EXPECT_EQ (evaluate (*copy, 2.0), evaluate (*function, 2.0));
    EXPECT_EQ (evaluate (*copy, 1.0), evaluate (*function, 1.0));
}

// The buffer is a table of evenly many samples whatever the number of keys, taken over the input
// range. Its last sample must be the value of the last key.
TEST_F (KeyframeFunctionTest, TheSampledBufferFollowsTheKeys)
{
    auto function = makeFunction ("Real");
    addReal (*function, 1.0, 0.0);
    addReal (*function, 3.0, 10.0);

    function->refreshBuffer();
    EXPECT_EQ (function->bufferComponents.getValue(), 1);
    EXPECT_EQ (function->bufferBegin.getValue(), 1.0);
    EXPECT_EQ (function->bufferEnd.getValue(), 3.0);
    ASSERT_EQ (function->bufferData.getNumElements(), (juce::uint64) BufferisableFunction::numSamples);
    EXPECT_FLOAT_EQ (function->bufferData.getElements()[BufferisableFunction::numSamples - 1], 10.0f);

    // Moving a key, or changing how a key leaves, counts as a change of that key, and so of the
    // function in its next frame, which samples it again.
    auto& opening = *function->getSortedKey (0);
    // The count is taken just before the change, so the comparison after it sees nothing but the
    // move.
    auto count = opening.computeChangeCount();
    opening.getPosition()->setValueFromDouble (0.5);
    EXPECT_NE (opening.computeChangeCount(), count);

    // Unlinked so that the later change of the setting stays on the output side and is not copied
    // to the other one.
    opening.linkInterpolators.setValue (false);
    opening.outputInterpolator.set (dynamic_cast<KeyframeInterpolator*> (
        BezierKeyframeInterpolatorClassGenerator::getClassFor (zek::findClass ("Real"))->createObject()), true);
    // Taken again after the interpolator was replaced, because the replacement changes the count
    // as well. What is left to be seen is the edit inside the interpolator.
    count = opening.computeChangeCount();
    dynamic_cast<BezierKeyframeInterpolator&> (*opening.outputInterpolator.get()).timeProportion.setValue (0.5);
    EXPECT_NE (opening.computeChangeCount(), count) << "the interpolator holds the change, not the keyframe";
}

TEST_F (KeyframeFunctionTest, ALoadedFunctionIsSampledAgainInItsNextFrame)
{
    auto function = makeFunction ("Real");
    addReal (*function, 0.0, 0.0);
    addReal (*function, 1.0, 10.0);
    // Sampled once with the old keys, so the buffer counts as up to date when the load happens.
    // Without this the later sampling could be put down to the buffer never having been filled.
    function->refreshBuffer();

    auto other = makeFunction ("Real");
    // The loaded function has the same positions and only other values, so a check of the range
    // alone would not notice the difference.
    addReal (*other, 0.0, 20.0);
    addReal (*other, 1.0, 30.0);
    const auto state = zek::Object::exportState (*other, false, true);

    ASSERT_TRUE (zek::loadObjectFromState (*function, context, state, false)) << reports;
    // Read after the load and before the refresh, so that an increase can only come from the
    // refresh itself.
    const auto sampled = function->bufferData.getNumChanges();
    function->refreshBuffer();

    EXPECT_GT (function->bufferData.getNumChanges(), sampled);
    // The first sample was 0 before the load and has to be 20 now: the new samples come from the
    // loaded keys.
    EXPECT_FLOAT_EQ (function->bufferData.getElements()[0], 20.0f);
}

} // namespace
} // namespace palvo::keyframefunctiontest
