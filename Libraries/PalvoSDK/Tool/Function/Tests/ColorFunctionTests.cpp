// Colour gradients on the processor: their class, the clamping of inputs and components, and their
// conversion into keyframe functions.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tool/Function/ColorFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <cmath>
#include <limits>

namespace palvo
{
namespace
{

/** A gradient that answers `colour` wherever it is asked and remembers where it was asked; its
    keyframes are its colours at 0 and at 1. */
class ColorFunctionTestGradient : public ColorFunction
{
public:
    Rgba colour { 0.25f, 0.5f, 0.75f, 1.0f };
    // Mutable because computeColor is const yet has to log its calls. It holds the positions
    // exactly as they reach the override, so a test can see what computeValue did to its input
    // first. convertToKeyframes goes through computeColor too and so appends 0 and 1.
    mutable std::vector<double> askedAt;

    void computeColor (Rgba& rgba, double x) const override
    {
        askedAt.push_back (x);
        rgba = colour;
    }

    void convertToKeyframes (KeyframeFunction& keyframeFunction) const override
    {
        // Both keys get the same colour, as computeColor ignores x, so a value read between them
        // should equal `colour` too. The assignment test relies on this.
        for (auto x : { 0.0, 1.0 })
        {
            Rgba rgba;
            computeColor (rgba, x);
            const zek::ColorWithAlpha value (rgba[0], rgba[1], rgba[2], rgba[3]);
            keyframeFunction.addKeyAt (x, value, false, false);
        }
    }
};

// Gives the abstract gradient a concrete class that can be created by name; the base class is
// named by string.
class ColorFunctionTestGradientClass : public zek::CppClassOf<ColorFunctionTestGradient, ColorFunctionTestGradientClass>
{
public:
    ColorFunctionTestGradientClass() : CppClassOf ({ "ColorFunction", false }) {}
};

/** The SDK with the test gradient. */
class PalvoSDKColorFunctionTest : public elementtest::ElementTest
{
protected:
    // Must stay declared before `gradient`: members are initialised in declaration order and
    // destroyed in reverse, so the class is registered before the object is made from it and stays
    // registered until the object is gone.
    const enginetest::ScopedTestClasses colorFunctionClasses
    {
        "ColorFunctionTests", { zek::registerClass<ColorFunctionTestGradientClass> ("ColorFunctionTestGradient") }
    };

    // Each test asserts that this is not null before using it, since a failed creation would
    // otherwise crash the test instead of failing it.
    std::unique_ptr<ColorFunctionTestGradient> gradient { make<ColorFunctionTestGradient> ("ColorFunctionTestGradient") };

    /** A keyframe function of these classes, made by name. */
    static std::unique_ptr<KeyframeFunction> makeColorFunctionTestKeyframes (const char* expression)
    {
        // The braces in the expression choose the input and output classes, so one helper serves
        // matching and mismatching functions alike. The caller owns the result and checks it for
        // null.
        return std::unique_ptr<KeyframeFunction> (make<KeyframeFunction> (expression));
    }
};

TEST_F (PalvoSDKColorFunctionTest, TheClassIsAnAbstractGradientFromPercentagesToColoursWithItsShaderSource)
{
    auto* cls = ColorFunction::getStaticClass();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (zek::findClass ("ColorFunction"), cls);
    EXPECT_TRUE (cls->isAbstract());
    // Creating from the abstract class yields null rather than an object, so whoever creates by
    // class has to check.
    EXPECT_EQ (cls->createObject(), nullptr);
    EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass ("Function({input=Percentage,output=ColorWithAlpha})"));
    EXPECT_EQ (cls->getName(), "Color Gradient");
    EXPECT_EQ (cls->getClassAttribute ("input", nullptr), zek::findClass ("Percentage"));
    EXPECT_EQ (cls->getClassAttribute ("output", nullptr), zek::findClass ("ColorWithAlpha"));
    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/ColorFunction");

    // Searched for fragments rather than compared whole, so the shader body may change freely, but
    // these pieces must keep their exact spelling and spacing.
    const auto source = cls->getStringAttribute ("shaderSourceCode", {});
    for (auto* part : { "interface ColorFunction : Function", "#include \"Function.pglsl\"", "#include \"Random.pglsl\"",
                        "float computeBitoneCoefficient(" })
        EXPECT_TRUE (source.contains (part)) << part;

    ASSERT_NE (gradient, nullptr);
    EXPECT_EQ (gradient->getInputClass(), zek::findClass ("Percentage"));
    EXPECT_EQ (gradient->getOutputClass(), zek::findClass ("ColorWithAlpha"));
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKColorFunctionTest, TheInputIsClampedIntoTheUnitIntervalBeforeTheGradientIsAsked)
{
    ASSERT_NE (gradient, nullptr);
    struct Case { double input; double askedAt; };
    // NaN is the case to watch: every comparison with it is false, so a plain std::clamp would
    // hand it on unchanged. Here it must arrive as 0, while the infinities go to the nearer end.
    const Case cases[] =
    {
        { -0.2, 0.0 }, { 3.0, 1.0 }, { 0.4, 0.4 }, { 0.0, 0.0 }, { 1.0, 1.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { -std::numeric_limits<double>::infinity(), 0.0 }, { std::numeric_limits<double>::infinity(), 1.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        // Emptied for each case so that the size check below counts this one call alone.
        gradient->askedAt.clear();
        zek::ColorWithAlpha colour;
        EXPECT_TRUE (gradient->computeValue (c.input, colour));
        // The gradient is asked exactly once per value. An assertion, because the next line reads
        // element 0.
        ASSERT_EQ (gradient->askedAt.size(), 1u);
        EXPECT_EQ (gradient->askedAt[0], c.askedAt);
    }
}

TEST_F (PalvoSDKColorFunctionTest, ComponentsOutOfRangeAreClampedAndEveryChangedComponentIsSignalled)
{
    ASSERT_NE (gradient, nullptr);
    struct Case { ColorFunction::Rgba written; ColorFunction::Rgba expected; };
    // The first case cuts on both sides: 1.5 and 2 become 1, -0.1 becomes 0, and 0.5 stays. The
    // last one sends NaN and minus infinity to 0 and plus infinity to 1.
    const Case cases[] =
    {
        { { 1.5f, -0.1f, 0.5f, 2.0f }, { 1.0f, 0.0f, 0.5f, 1.0f } },
        { { 0.2f, 0.4f, 0.6f, 0.8f }, { 0.2f, 0.4f, 0.6f, 0.8f } },
        { { std::nanf (""), 1.0f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity() },
          { 0.0f, 1.0f, 0.0f, 1.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.written[0]) + ", " + juce::String (c.written[1]) + ", " + juce::String (c.written[2]));
        gradient->colour = c.written;
        // 0.9 is none of the expected values, so every component has to change in every case.
        zek::ColorWithAlpha colour (0.9, 0.9, 0.9, 0.9);
        // Reset after construction, so that a count above zero can only come from computeValue.
        colour.setNumChanges (0);
        ASSERT_TRUE (gradient->computeValue (0.5, colour));

        const zek::Percentage* components[] = { &colour.red, &colour.green, &colour.blue, &colour.alpha };
        // The expected float is widened to double before the exact comparison: 0.2f widened is
        // about 0.200000003, which does not equal the double 0.2.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (components[i]->getValue(), (double) c.expected[i]) << "component " << i;

        EXPECT_GT (colour.getNumChanges(), 0);
    }

    // Only a colour can take a gradient's value.
    zek::Real number;
    // A target of the wrong class is refused through the return value.
    EXPECT_FALSE (gradient->computeValue (0.5, number));
}

TEST_F (PalvoSDKColorFunctionTest, ItConvertsToKeyframesOfItsOwnInputClassOnly)
{
    ASSERT_NE (gradient, nullptr);
    auto ofPercentage = makeColorFunctionTestKeyframes ("KeyframeFunction({input=Percentage,output=ColorWithAlpha})");
    auto ofSeconds = makeColorFunctionTestKeyframes ("KeyframeFunction({input=Seconds,output=ColorWithAlpha})");
    auto toReal = makeColorFunctionTestKeyframes ("KeyframeFunction({input=Percentage,output=Real})");
    ASSERT_TRUE (ofPercentage != nullptr && ofSeconds != nullptr && toReal != nullptr);

    EXPECT_TRUE (gradient->isConvertibleTo (*ofPercentage));
    EXPECT_FALSE (gradient->isConvertibleTo (*ofSeconds));
    // The output class only has to be set: the keys convert the colours into it.
    EXPECT_TRUE (gradient->isConvertibleTo (*toReal));
    // The same answers from the class alone, without a function object to look at.
    EXPECT_TRUE (gradient->isConvertibleToClass (ofPercentage->getClass()));
    EXPECT_FALSE (gradient->isConvertibleToClass (ofSeconds->getClass()));

    // Anything else is the object model's answer: a colour is no gradient.
    zek::ColorWithAlpha colour;
    EXPECT_FALSE (gradient->isConvertibleTo (colour));
}

TEST_F (PalvoSDKColorFunctionTest, AssigningToAKeyframeFunctionReplacesItsKeysWithTheGradientsOwn)
{
    ASSERT_NE (gradient, nullptr);
    auto keyframes = makeColorFunctionTestKeyframes ("KeyframeFunction({input=Percentage,output=ColorWithAlpha})");
    ASSERT_NE (keyframes, nullptr);

    // Keys it held before are gone, not merged with the new ones.
    for (auto x : { 0.1, 0.3, 0.7 })
        keyframes->addKeyAt (x, zek::ColorWithAlpha (0.0, 0.0, 0.0, 0.0), false, false);

    gradient->colour = { 0.2f, 0.4f, 0.6f, 0.8f };
    ASSERT_TRUE (gradient->assignTo (*keyframes));
    // Two keys, at 0 and 1; merging with the three older ones would give five.
    ASSERT_EQ (keyframes->getNumKeys(), 2);
    EXPECT_EQ (keyframes->getSortedKey (0)->getPositionValue(), 0.0);
    EXPECT_EQ (keyframes->getSortedKey (1)->getPositionValue(), 1.0);

    zek::ColorWithAlpha between;
    // Halfway between two keys of equal colour the result is that colour, 0.4 green and 0.8 alpha.
    // A leftover transparent black key at 0.3 or 0.7 would pull both down. The tolerance covers
    // the step from float to double.
    ASSERT_TRUE (keyframes->computeValue (0.5, between));
    EXPECT_NEAR (between.green.getValue(), 0.4, 1.0e-6);
    EXPECT_NEAR (between.alpha.getValue(), 0.8, 1.0e-6);

    // Through the object model's assignment as well.
    gradient->colour = { 1.0f, 0.0f, 0.0f, 1.0f };
    // The function already holds the two keys of the first assignment, so a count of two again
    // shows that this path replaces keys as well.
    ASSERT_TRUE (gradient->convertTo (*keyframes));
    ASSERT_EQ (keyframes->getNumKeys(), 2);
    ASSERT_TRUE (keyframes->computeValue (0.5, between));
    // Exact equality works here because components of 0 and 1 convert to whole colour bytes
    // without rounding.
    EXPECT_EQ (between.getColour(), juce::Colours::red);
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

} // namespace
} // namespace palvo
