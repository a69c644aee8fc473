// Functions on the processor: their generated classes and names, input ranges, key positions,
// scalar evaluation, older stored variables, selections and wrap modes.

#include "PalvoSDK/Tool/Function/FunctionSelection.h"
#include "PalvoSDK/Tool/Function/FunctionWrapMode.h"
#include "PalvoSDK/Tool/Function/Tests/FunctionTestSupport.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{
namespace
{

/** The SDK with the test functions, on a caller-driven rendering service. */
class PalvoSDKFunctionTest : public elementtest::ElementTest
{
protected:
    // The body of a destructor runs before the members are destroyed, so the data space is emptied
    // while the test classes are still registered. Leaving this to the base class would let
    // objects outlive the registration of their classes.
    ~PalvoSDKFunctionTest() override
    {
        service.dataSpace.clear();
    }

    // Being a member of the derived fixture, it registers after the base fixture is set up and
    // goes away before the base is torn down.
    const enginetest::ScopedTestClasses functionClasses { "FunctionTests", functiontest::functionTestRegistrations() };
};

// An expression with input and output parameters resolves to one class object however it is
// spaced. The lookups are compared by address, so a second class generated for the same parameters
// would fail.
TEST_F (PalvoSDKFunctionTest, GeneratedClassesAreNamedByTheirExpressionAndCarryTheirParameters)
{
    auto* percentageToColor = zek::findClass ("Function({input=Percentage,output=ColorWithAlpha})");
    ASSERT_NE (percentageToColor, nullptr);
    EXPECT_EQ (zek::findClass ("Function({input=Percentage, output=ColorWithAlpha})"), percentageToColor);
    EXPECT_TRUE (percentageToColor->isAbstract());
    EXPECT_TRUE (percentageToColor->inheritsFrom (Function::getStaticClass()));
    EXPECT_EQ (percentageToColor->getClassAttribute ("input", nullptr), zek::findClass ("Percentage"));
    EXPECT_EQ (percentageToColor->getClassAttribute ("output", nullptr), zek::findClass ("ColorWithAlpha"));
    // The display name is built from the output class's name alone; the input class doesn't appear
    // in it.
    EXPECT_EQ (percentageToColor->getName(), zek::findClass ("ColorWithAlpha")->getName() + " Function");

    // A scalar function derives from the function of the same classes, and is not named by the
    // expression of that base.
    auto* scalar = zek::findClass ("ScalarFunction({input=Percentage,output=ColorWithAlpha})");
    ASSERT_NE (scalar, nullptr);
    // The declared base has to be the very class found above, so a ScalarFunction can be used
    // wherever a Function of the same input and output is asked for.
    EXPECT_EQ (scalar->getDeclaredBaseClass(), percentageToColor);
    EXPECT_NE (scalar->getName(), percentageToColor->getName());

    // The plain classes.
    EXPECT_EQ (Function::getStaticClass()->getName(), "Function");
    // The fallback of 0 differs from the expected 50, so a missing attribute can't pass.
    EXPECT_EQ (Function::getStaticClass()->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 50);
    EXPECT_TRUE (Function::getStaticClass()->getStringAttribute ("shaderSourceCode", {}).contains ("interface Function"));
    EXPECT_EQ (Function::getStaticClass()->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/Function");
}

// Input and output classes are turned into the same expression a caller could write by hand. An
// unknown template, or a null for either class, answers null instead of a partly filled
// expression.
TEST_F (PalvoSDKFunctionTest, FindFunctionClassBuildsTheExpressionAndAnswersNoneWhenItDoesNotResolve)
{
    auto* positiveInteger = zek::findClass ("PositiveInteger");
    auto* real = zek::findClass ("Real");
    auto* found = Function::findFunctionClass ("ScalarFunction", positiveInteger, real);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found, zek::findClass ("ScalarFunction({input=PositiveInteger,output=Real})"));
    EXPECT_EQ (found->getClassAttribute ("input", nullptr), positiveInteger);
    EXPECT_TRUE (found->inheritsFrom (Function::findFunctionClass ("Function", positiveInteger, real)));

    EXPECT_EQ (Function::findFunctionClass ("NoSuchFunctionTemplate", positiveInteger, real), nullptr);
    EXPECT_EQ (Function::findFunctionClass ("Function", nullptr, real), nullptr);
    EXPECT_EQ (Function::findFunctionClass ("Function", positiveInteger, nullptr), nullptr);

    // A parameter that names no registered class.
    EXPECT_EQ (zek::findClass ("Function({input=FunctionTestNoSuchClass,output=Real})"), nullptr);
}

// The classes can come from the registered class expression or from the constructor, and both ways
// must give the same range. Percentage is bounded to 0 to 1; Seconds and a missing input class
// have no known range.
TEST_F (PalvoSDKFunctionTest, TheInputRangeComesFromABoundedInputClassOnly)
{
    auto ofPercentage = functiontest::makeFunction<Function> ("FunctionTestScalarToReal");
    auto ofSeconds = functiontest::makeFunction<Function> ("FunctionTestScalarOfSeconds");
    functiontest::FunctionTestScalar withoutClasses (nullptr, nullptr);
    functiontest::FunctionTestScalar byCode (zek::findClass ("Percentage"), zek::findClass ("Real"));
    ASSERT_TRUE (ofPercentage != nullptr && ofSeconds != nullptr);

    // For the unknown ranges 7 and 8 are just the starting values of the outputs: a call that
    // answers false must leave both as they were.
    struct Case { const char* name; Function& function; bool known; double begin, end; };
    const Case cases[] =
    {
        { "Percentage", *ofPercentage, true, 0.0, 1.0 },
        { "Seconds", *ofSeconds, false, 7.0, 8.0 },
        { "no input class", withoutClasses, false, 7.0, 8.0 },
        { "classes given by code", byCode, true, 0.0, 1.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double begin = 7.0, end = 8.0;
        EXPECT_EQ (c.function.getInputRange (begin, end), c.known);
        EXPECT_EQ (begin, c.begin);
        EXPECT_EQ (end, c.end);

        // Without an override the sampling range follows the input range, including the answer
        // that there is none.
        double samplingBegin = 7.0, samplingEnd = 8.0;
        EXPECT_EQ (c.function.getSamplingRange (samplingBegin, samplingEnd), c.known);
        EXPECT_EQ (samplingEnd, c.end);
    }

    // The unbounded function still knows its classes, so the missing range above comes from
    // Seconds having no bounds and not from a failed lookup.
    EXPECT_EQ (ofSeconds->getInputClass(), zek::findClass ("Seconds"));
    EXPECT_EQ (ofSeconds->getOutputClass(), zek::findClass ("Real"));
    EXPECT_EQ (withoutClasses.getOutputClass(), nullptr);

    double minimum = 3.0, maximum = 4.0;
    EXPECT_FALSE (ofPercentage->getValueRange (minimum, maximum));
    EXPECT_EQ (ofPercentage->getEndVariable(), nullptr);
}

// Positions are added to the caller's set and never replace it. An end that is already there isn't
// doubled, and a function without a known range adds nothing, so 0.5 stays alone.
TEST_F (PalvoSDKFunctionTest, KeyPositionsAreTheEndsOfTheInputRange)
{
    auto ofPercentage = functiontest::makeFunction<Function> ("FunctionTestScalarToReal");
    auto ofSeconds = functiontest::makeFunction<Function> ("FunctionTestScalarOfSeconds");
    ASSERT_TRUE (ofPercentage != nullptr && ofSeconds != nullptr);

    std::set<double> positions;
    ofPercentage->collectKeyPositions (positions);
    EXPECT_EQ (positions, (std::set<double> { 0.0, 1.0 }));

    std::set<double> holdingOne { 1.0 };
    ofPercentage->collectKeyPositions (holdingOne);
    EXPECT_EQ (holdingOne, (std::set<double> { 0.0, 1.0 }));

    std::set<double> unbounded { 0.5 };
    ofSeconds->collectKeyPositions (unbounded);
    EXPECT_EQ (unbounded, (std::set<double> { 0.5 }));
}

TEST_F (PalvoSDKFunctionTest, ScalarFunctionsConstrainTheirNumberToTheOutputsRange)
{
    auto toPercentage = functiontest::makeFunction<functiontest::FunctionTestScalar> ("FunctionTestScalarToPercentage");
    auto toReal = functiontest::makeFunction<functiontest::FunctionTestScalar> ("FunctionTestScalarToReal");
    ASSERT_TRUE (toPercentage != nullptr && toReal != nullptr);

    // Both outputs start at 0.25, which neither evaluation gives, so a value that was never
    // written would be noticed.
    zek::Percentage percentage (0.25);
    zek::Real real (0.25);
    EXPECT_TRUE (toPercentage->computeValue (0.5, percentage));
    EXPECT_EQ (percentage.getValue(), 1.0);
    EXPECT_TRUE (toReal->computeValue (0.5, real));
    EXPECT_EQ (real.getValue(), 1.5);

    // A failure leaves the output as it was; an output that is no number is refused.
    toReal->fails = true;
    real.setValue (0.75);
    EXPECT_FALSE (toReal->computeValue (0.5, real));
    EXPECT_EQ (real.getValue(), 0.75);
    zek::ColorWithAlpha colour;
    // This function is not set to fail, so the refusal can only come from the colour not being a
    // number.
    EXPECT_FALSE (toPercentage->computeValue (0.5, colour));

    // A scalar function that kept the base computeScalar fails instead of calling itself forever.
    auto unfinished = functiontest::makeFunction<Function> ("FunctionTestScalarUnfinished");
    ASSERT_NE (unfinished, nullptr);
    // A value no function here produces, used to show that the failed call didn't write its
    // result.
    double result = 9.0;
    EXPECT_FALSE (unfinished->computeScalar (0.5, result));
    EXPECT_EQ (result, 9.0);
}

// The identity overrides only computeValue, so computeScalar has to go through an output object:
// it evaluates into the default object of the output class and reads the number back from there.
TEST_F (PalvoSDKFunctionTest, TheBaseComputeScalarReadsTheOutputClassesDefaultObject)
{
    auto identity = functiontest::makeFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityReal");
    auto colour = functiontest::makeFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityColor");
    ASSERT_TRUE (identity != nullptr && colour != nullptr);

    double result = 9.0;
    EXPECT_TRUE (identity->computeScalar (0.375, result));
    EXPECT_EQ (result, 0.375);
    // The default object is shared by the class and keeps the last evaluated value, so code that
    // reads it must not expect a fresh default after a computeScalar.
    EXPECT_EQ (dynamic_cast<zek::Real*> (zek::findClass ("Real")->getDefaultObject())->getValue(), 0.375);

    // A failed evaluation, and an output that is no number, leave the result untouched.
    identity->failFrom = 0.5;
    result = 9.0;
    EXPECT_FALSE (identity->computeScalar (0.75, result));
    EXPECT_FALSE (colour->computeScalar (0.25, result));
    EXPECT_EQ (result, 9.0);
}

// Both spellings load successfully and the label after the entry is still read. They differ only
// in the reports: lower-case tools is dropped silently, while Tools is treated as an unknown name
// and mentioned.
TEST_F (PalvoSDKFunctionTest, AStoredToolsEntryIsSkippedButAnyOtherSpellingIsLoadedAsAName)
{
    auto& context = service.getExecutionContext();

    for (auto* name : { "tools", "Tools" })
    {
        SCOPED_TRACE (name);
        // Emptied on each pass, so that reports of one spelling can't decide the check of the
        // other.
        reports.clear();
        auto function = functiontest::makeFunction<Function> ("FunctionTestScalarToReal");
        ASSERT_NE (function, nullptr);
        auto state = zek::State::readFromText (context, juce::String ("{") + name + " = 5, label = \"curve\"}", "test");
        ASSERT_NE (state, nullptr);
        EXPECT_TRUE (zek::loadObjectFromState (*function, context, state, false));
        EXPECT_EQ (function->label.get(), "curve");

        if (juce::String (name) == "tools")
            EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
        else
            EXPECT_TRUE (reports.joinIntoString ("\n").contains ("Tools")) << reports.joinIntoString ("\n");
    }
}

// The first two functions differ in their output classes and still agree, since only the input
// class counts. An empty selection has no common class.
TEST_F (PalvoSDKFunctionTest, ASelectionHasACommonInputClassOnlyWhenAllItsFunctionsShareOne)
{
    auto ofPercentage = functiontest::makeFunction<Function> ("FunctionTestScalarToReal");
    auto alsoOfPercentage = functiontest::makeFunction<Function> ("FunctionTestIdentityColor");
    auto ofSeconds = functiontest::makeFunction<Function> ("FunctionTestScalarOfSeconds");
    ASSERT_TRUE (ofPercentage != nullptr && alsoOfPercentage != nullptr && ofSeconds != nullptr);

    // Declared after the functions it points to, so it is destroyed before them.
    FunctionSelection selection;
    EXPECT_EQ (selection.getClass(), FunctionSelection::getStaticClass());
    EXPECT_TRUE (selection.getClass()->inheritsFrom (zek::findClass ("Selection(Function)")));
    EXPECT_EQ (selection.getCommonInputClass(), nullptr);

    selection.add (ofPercentage.get());
    selection.add (alsoOfPercentage.get());
    EXPECT_EQ (selection.getCommonInputClass(), zek::findClass ("Percentage"));

    selection.add (ofSeconds.get());
    EXPECT_EQ (selection.getCommonInputClass(), nullptr);

    // Repeats the mix with the other function first, so the answer can't depend on which input
    // class was met first.
    selection.clear (true);
    selection.add (ofSeconds.get());
    selection.add (ofPercentage.get());
    EXPECT_EQ (selection.getCommonInputClass(), nullptr);
}

// Pins the stored names to their numbers, 0 to 2, in both directions, as saved text and numeric
// values both have to keep their meaning.
TEST_F (PalvoSDKFunctionTest, TheWrapModesAreClampRepeatAndMirroredRepeatAndStartAtClamp)
{
    FunctionWrapMode mode;
    EXPECT_EQ (mode.getValue(), FunctionWrapMode::clamp);

    auto* cls = FunctionWrapMode::getStaticClass();
    ASSERT_NE (cls, nullptr);
    // One object is loaded three times, so each name has to replace the value left by the one
    // before it.
    auto fresh = functiontest::makeFunction<FunctionWrapMode> ("FunctionWrapMode");
    ASSERT_NE (fresh, nullptr);

    for (auto [text, value] : { std::pair<const char*, int> { "clamp", 0 }, { "repeat", 1 }, { "mirroredRepeat", 2 } })
    {
        SCOPED_TRACE (text);
        auto state = zek::State::readFromText (service.getExecutionContext(), juce::String ("\"") + text + "\"", "test");
        ASSERT_TRUE (zek::loadObjectFromState (*fresh, service.getExecutionContext(), state, false));
        EXPECT_EQ (fresh->getValue(), value);
        EXPECT_EQ (fresh->toString(), text);
    }
}

} // namespace
} // namespace palvo
