#include "NumberTestSupport.h"

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/StringWithChoices.h"

#include <clocale>
#include <cmath>
#include <limits>

namespace
{

using namespace zek;
using namespace zek::numbertest;

//==============================================================================
TEST (AtomicNumberArithmetic, EvaluatesWhatUsersType)
{
    struct Case { const char* typed; const char* result; };

    const Case cases[] = {
        { "2*3+4", "10" },          { "2+3*4", "14" },          { "(1+2)*3", "9" },
        { "10/4", "2.5" },          { "-3*2", "-6" },           { "1+2+3+4", "10" },
        { "10-4-3", "3" },          { "100/10/5", "2" },        { "2*-3", "-6" },
        { " 2 *\t3 ", "6" },        { "2*(3+(4*5))", "46" },    { "(2+3)*(4-1)", "15" },
        { "12px", "12px" },         { "2*6px", "12px" },        { "abc", "abc" },
        { "1.2.3", "1.2.3" },       { "192.168.0.1", "192.168.0.1" },
        { "12.50", "12.50" },       { "+5", "+5" },             { "", "" },
        { "2*", "0" },              // the missing right operand reads as 0
        { "1000*1000", "1000000" }, // whole numbers stay whole
        { "123456789*1000", "123456789000" },
        { "0.1+0.2", "0.3" },
    };

    for (auto& c : cases)
    {
        juce::String error ("stale");
        EXPECT_EQ (evaluateArithmeticExpression (c.typed, error), c.result) << c.typed;
        EXPECT_TRUE (error.isEmpty()) << c.typed << ": " << error;
    }

    juce::String error;
    EXPECT_NEAR (readLeadingDouble (evaluateArithmeticExpression ("1/3", error)), 1.0 / 3.0, 1.0e-12);
}

TEST (AtomicNumberArithmetic, ReportsSyntaxErrorsWithAnEmptyResult)
{
    struct Case { const char* typed; const char* error; };

    const Case cases[] = {
        { "*2", "unexcepted operator '*'" },
        { "2**3", "unexcepted operator '*'" },
        { "(1+2", "missing closing parenthesis" },
        { "((1+2)", "missing closing parenthesis" },
        { "(1+2)3", "unexcepted token '3'" },
        { "2*px", "unexcepted token 'p'" },
        { "2*(*3)", "unexcepted operator '*'" },   // an error inside a group stops the whole evaluation
    };

    for (auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ (evaluateArithmeticExpression (c.typed, error), "") << c.typed;
        EXPECT_EQ (error, c.error) << c.typed;
    }
}

TEST (AtomicNumberArithmetic, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    const auto deep = juce::String::repeatedString ("(", 5000) + "1" + juce::String::repeatedString (")", 5000);
    juce::String error;
    EXPECT_EQ (evaluateArithmeticExpression (deep, error), "");
    EXPECT_TRUE (error.isNotEmpty());

    const auto reasonable = juce::String::repeatedString ("(", 50) + "1+1" + juce::String::repeatedString (")", 50);
    EXPECT_EQ (evaluateArithmeticExpression (reasonable, error), "2");
    EXPECT_TRUE (error.isEmpty());
}

//==============================================================================
TEST (AtomicNumberText, WritesDoublesLikeTheCLocale)
{
    struct Case { double x; int digits; const char* text; };

    const Case cases[] = {
        { 0.5, 6, "0.5" },          { 1.0e6, 6, "1e+06" },      { 123456.0, 6, "123456" },
        { 1234567.0, 6, "1.23457e+06" },                        { 1.0e-5, 6, "1e-05" },
        { -2.0, 6, "-2" },          { 0.0, 6, "0" },            { 1.0e6, 15, "1000000" },
        { std::numeric_limits<double>::infinity(), 6, "inf" },
        { -std::numeric_limits<double>::infinity(), 6, "-inf" },
    };

    for (auto& c : cases)
        EXPECT_EQ (doubleToText (c.x, c.digits), c.text) << c.x;

    EXPECT_EQ (doubleToFixedText (1.5, 3), "1.500");
    EXPECT_EQ (doubleToFixedText (-0.125, 2), "-0.12");
    EXPECT_EQ (doubleToFixedText (2.0, 0), "2");
    EXPECT_EQ (doubleToFixedText (1.0e300, 2).length(), 304);
}

TEST (AtomicNumberText, ReadsTheLeadingNumber)
{
    struct Case { const char* text; double x; };

    const Case cases[] = {
        { "2.5", 2.5 },     { "  -2.5abc", -2.5 },      { "+.5", 0.5 },     { "5.", 5.0 },
        { "1e3", 1000.0 },  { "1e", 1.0 },              { "2e+2x", 200.0 }, { "3E-1", 0.3 },
        { "abc", 0.0 },     { "", 0.0 },                { ".", 0.0 },       { "-", 0.0 },
        { "inf", 0.0 },     { "nan", 0.0 },             { "1,5", 1.0 },
        { "1e999", std::numeric_limits<double>::infinity() },
        { "-1e999", -std::numeric_limits<double>::infinity() },
        { "1e-999", 0.0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (readLeadingDouble (c.text), c.x) << c.text;

    // Out of range without an exponent, and with a mantissa far from 1.
    EXPECT_EQ (readLeadingDouble ("1" + juce::String::repeatedString ("0", 400)), std::numeric_limits<double>::infinity());
    EXPECT_EQ (readLeadingDouble ("0." + juce::String::repeatedString ("0", 400) + "1"), 0.0);
    EXPECT_EQ (readLeadingDouble ("0.0001e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ (readLeadingDouble ("1000e-330"), 0.0);
    EXPECT_EQ (readLeadingDouble ("-1000e-330"), 0.0);

    struct IntegerCase { const char* text; juce::int64 n; };

    const IntegerCase integers[] = {
        { "12", 12 },   { "+12x", 12 },     { "-7", -7 },   { "", 0 },  { "x1", 0 },    { "--1", 0 },
        { "99999999999999999999", std::numeric_limits<juce::int64>::max() },
        { "-99999999999999999999", std::numeric_limits<juce::int64>::min() },
        { "-9223372036854775808", std::numeric_limits<juce::int64>::min() },
    };

    for (auto& c : integers)
        EXPECT_EQ (readLeadingInteger (c.text), c.n) << c.text;
}

/** Switches the C library to a locale with a decimal comma for the lifetime of the scope, when the
    machine has one. */
class ScopedCommaLocale
{
public:
    ScopedCommaLocale()
    {
        previous = std::setlocale (LC_ALL, nullptr);

        for (auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
            if (std::setlocale (LC_ALL, name) != nullptr)
                return;
    }

    ~ScopedCommaLocale()    { std::setlocale (LC_ALL, previous.c_str()); }

    bool isActive() const   { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string previous;
};

class AtomicNumberLocale : public AtomicNumberModelTest {};

TEST_F (AtomicNumberLocale, TextsIgnoreADecimalComma)
{
    ScopedCommaLocale locale;

    ASSERT_TRUE (locale.isActive()) << "no locale with a decimal comma: the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";

    EXPECT_EQ (doubleToText (0.5), "0.5");
    EXPECT_EQ (doubleToFixedText (1.5, 3), "1.500");
    EXPECT_EQ (readLeadingDouble ("2.5"), 2.5);

    juce::String error;
    EXPECT_EQ (evaluateArithmeticExpression ("10/4", error), "2.5");
    EXPECT_EQ (evaluateArithmeticExpression ("1.5*3", error), "4.5");

    Real real (0.25);
    EXPECT_EQ (real.toString(), "0.25");
    juce::String message;
    EXPECT_TRUE (real.parseText ("1.75", message));
    EXPECT_EQ (real.getValue(), 1.75);

    EXPECT_EQ (UnboundedPercentage (0.125).toString(), "12.500");
    EXPECT_EQ (Decibel (1.0).toString(), "0.00");
    EXPECT_EQ (Angle (pi / 4.0).toString(), "45 deg");

    Seconds seconds;
    EXPECT_TRUE (seconds.parseText ("1.25", message));
    EXPECT_DOUBLE_EQ (seconds.getValue(), 1.5);

    // The whole way through the State text and back.
    real.setValue (0.1);
    expectRoundTrips (real, "Real");
}

//==============================================================================
class AtomicNumberProtocol : public AtomicNumberModelTest {};

TEST_F (AtomicNumberProtocol, RangesComeFromTheDeclarationBeforeTheClass)
{
    auto holder = createHolder();

    // Declared [0, 10] on an Integer variable; [100, 200] written as integers on a Real variable.
    EXPECT_EQ (holder->level.getMinimum(), 0.0);
    EXPECT_EQ (holder->level.getMaximum(), 10.0);
    EXPECT_TRUE (holder->level.isBounded());
    EXPECT_EQ (holder->ratio.getMinimum(), 100.0);
    EXPECT_EQ (holder->ratio.getMaximum(), 200.0);
    EXPECT_TRUE (holder->ratio.isBounded());
    EXPECT_DOUBLE_EQ (holder->ratio.getDefaultStep(), 0.1);

    // The class's own minimum of Integer is finite, its maximum is not: unbounded.
    Integer standalone;
    EXPECT_EQ (standalone.getMinimum(), -2147483648.0);
    EXPECT_EQ (standalone.getMaximum(), highestDouble);
    EXPECT_FALSE (standalone.isBounded());
    EXPECT_FALSE (holder->free.isBounded());
    EXPECT_EQ (holder->free.getDefaultStep(), 0.0);
}

TEST_F (AtomicNumberProtocol, RangesFollowTheOwnerAsItIsNow)
{
    // The place of a variable among its owner's variables is remembered after a look-up: another
    // owner of the same class, or one of another class, must still answer for itself.
    auto first = createHolder();
    auto second = createHolder();

    EXPECT_EQ (first->ratio.getMinimum(), 100.0);
    EXPECT_EQ (first->ratio.getDeclaration(), first->getVariableDeclarationAt (first->findVariableIndex ("ratio")));

    first->ratio.setParent (second.get());     // not one of second's variables
    EXPECT_EQ (first->ratio.getDeclaration(), nullptr);
    EXPECT_EQ (first->ratio.getMinimum(), lowestDouble);
    EXPECT_FALSE (first->ratio.isBounded());
    EXPECT_EQ (second->indexOfVariable (first->ratio), -1);

    Real plain;
    first->ratio.setParent (&plain);           // an owner with fewer variables than the remembered place
    EXPECT_EQ (first->ratio.getDeclaration(), nullptr);
    EXPECT_EQ (first->ratio.getMaximum(), highestDouble);

    first->ratio.setParent (first.get());
    EXPECT_EQ (first->ratio.getMaximum(), 200.0);
    EXPECT_EQ (second->ratio.getMaximum(), 200.0);
    EXPECT_EQ (first->indexOfVariable (first->level), first->findVariableIndex ("level"));
    EXPECT_EQ (first->indexOfVariable (second->level), -1);
}

TEST_F (AtomicNumberProtocol, RangesFollowAttributesChangedAfterAFirstRead)
{
    // The range attributes found by a number are remembered: a declaration given a new limit, a limit
    // changed in place and a limit removed must each show at the next read, on every holder.
    auto holder = createHolder();
    auto other = createHolder();
    auto* declaration = holder->getVariableDeclarationAt (holder->findVariableIndex ("ratio"));
    ASSERT_NE (declaration, nullptr);
    const auto savedMinimum = declaration->getAttribute ("minimum");
    const auto savedMaximum = declaration->getAttribute ("maximum");

    EXPECT_EQ (holder->ratio.getMinimum(), 100.0);
    EXPECT_EQ (other->ratio.getMaximum(), 200.0);

    declaration->setAttribute ("minimum", makeState (150.0));
    EXPECT_EQ (holder->ratio.getMinimum(), 150.0);
    EXPECT_EQ (holder->ratio.constrain (120.0), 150.0);

    declaration->getAttribute ("maximum")->setReal (300.0);     // the same State, a new value
    EXPECT_EQ (other->ratio.getMaximum(), 300.0);
    EXPECT_EQ (other->ratio.constrain (250.0), 250.0);

    declaration->removeAttribute ("minimum");                   // back to the class: Real has none
    EXPECT_EQ (holder->ratio.getMinimum(), lowestDouble);
    EXPECT_FALSE (holder->ratio.isBounded());

    declaration->setAttribute ("minimum", savedMinimum);
    savedMaximum->setInteger (200);
    declaration->setAttribute ("maximum", savedMaximum);
    EXPECT_EQ (holder->ratio.getMinimum(), 100.0);
    EXPECT_EQ (other->ratio.getMaximum(), 200.0);
}

TEST_F (AtomicNumberProtocol, NormalizedPositionAndDefaultValues)
{
    auto holder = createHolder();

    holder->level.setValue (5);
    EXPECT_DOUBLE_EQ (holder->level.getNormalizedPosition(), 0.5);
    holder->level.setValue (-3);        // setters store, editors constrain
    EXPECT_EQ (holder->level.getNormalizedPosition(), 0.0);
    holder->level.setValue (30);
    EXPECT_EQ (holder->level.getNormalizedPosition(), 1.0);

    EXPECT_EQ (holder->level.getDefaultSmallValue(), 0.0);
    EXPECT_EQ (holder->level.getDefaultLargeValue(), 10.0);
    EXPECT_EQ (holder->free.getDefaultSmallValue(), 0.0);
    EXPECT_EQ (holder->free.getDefaultLargeValue(), 1.0);
    EXPECT_NEAR (holder->turn.getDefaultLargeValue(), 2.0 * pi, 1.0e-15);    // the class declares 2π

    // A number without range has no position.
    holder->free.setValue (1.0e300);
    EXPECT_EQ (holder->free.getNormalizedPosition(), 0.0);
}

TEST_F (AtomicNumberProtocol, CreateWithValueConstrains)
{
    auto integer = Number::createWithValue (*IntegerClass::getInstance(), 12.5);
    ASSERT_NE (integer, nullptr);
    EXPECT_EQ (dynamic_cast<Integer&> (*integer).getValue(), 13);
    EXPECT_EQ (integer->getParent(), nullptr);

    auto sevenBits = Number::createWithValue (*PositiveInteger7BitsClass::getInstance(), 200.0);
    ASSERT_NE (sevenBits, nullptr);
    EXPECT_EQ (sevenBits->getValueAsDouble(), 127.0);

    auto percentage = Number::createWithValue (*PercentageClass::getInstance(), -0.5);
    ASSERT_NE (percentage, nullptr);
    EXPECT_EQ (percentage->getValueAsDouble(), 0.0);

    EXPECT_EQ (Number::createWithValue (*NumberClass::getInstance(), 1.0), nullptr);   // abstract
    EXPECT_EQ (Number::createWithValue (*AtomicNumberHolderClass::getInstance(), 1.0), nullptr);   // not a number
}

TEST_F (AtomicNumberProtocol, IncrementsArePowersOfTen)
{
    Real real;
    double factor = 0.0;
    EXPECT_DOUBLE_EQ (real.getIncrement (7.0, factor), 10.0);
    EXPECT_EQ (factor, 10.0);
    EXPECT_DOUBLE_EQ (real.getIncrement (0.02, factor), 0.01);
    EXPECT_DOUBLE_EQ (real.getIncrement (3.1622, factor), 1.0);
    EXPECT_EQ (real.getIncrement (0.0, factor), 0.0);
    EXPECT_EQ (real.getIncrement (-1.0, factor), 0.0);

    // The step passes through constrain: a percentage never steps by more than its range.
    Percentage percentage;
    EXPECT_EQ (percentage.getIncrement (40.0, factor), 1.0);
}

//==============================================================================
/** A number of its own that keeps the base's text parsing (through the State syntax). */
class PlainCount : public Number
{
public:
    juce::int64 value = 0;

    double getValueAsDouble() const override                { return (double) value; }
    void setValueFromDouble (double x) override             { value = (juce::int64) x; }
    double getMinimum() const override                      { return lowestDouble; }
    double getMaximum() const override                      { return highestDouble; }
    bool load (ObjectImporter& importer) override           { return importer.readInteger (value); }
};

TEST_F (AtomicNumberProtocol, TheBaseParsesTextAsAState)
{
    PlainCount count;
    juce::String message;
    EXPECT_TRUE (count.parseText (" 42 ", message));
    EXPECT_EQ (count.value, 42);
    EXPECT_TRUE (message.isEmpty()) << message;

    EXPECT_FALSE (count.parseText ("{", message));
    EXPECT_TRUE (message.contains ("Could not parse value")) << message;
    EXPECT_EQ (count.value, 42);

    message.clear();
    EXPECT_FALSE (count.parseText ("\"text\"", message));
    EXPECT_TRUE (message.contains ("Wrong type")) << message;
}

//==============================================================================
class AtomicNumberAssign : public AtomicNumberModelTest {};

TEST_F (AtomicNumberAssign, NumbersKeepTheirPositionBetweenBoundedRanges)
{
    auto holder = createHolder();
    holder->level.setValue (5);

    // [0, 10] holding 5 into [100, 200]: the middle stays the middle.
    EXPECT_TRUE (holder->level.assignTo (holder->ratio));
    EXPECT_EQ (holder->ratio.getValue(), 150.0);

    // Into a number without range: the value itself.
    EXPECT_TRUE (holder->level.assignTo (holder->free));
    EXPECT_EQ (holder->free.getValue(), 5.0);

    // Back from [100, 200] at 175 into [0, 10]: 7.5 rounds to 8.
    holder->ratio.setValue (175.0);
    EXPECT_TRUE (holder->ratio.assignTo (holder->level));
    EXPECT_EQ (holder->level.getValue(), 8);

    // Equal ranges copy the value through the target's constrain.
    PositiveInteger7Bits a (100), b;
    EXPECT_TRUE (a.assignTo (b));
    EXPECT_EQ (b.getValue(), 100);

    // An unbounded source is clamped into a bounded target.
    holder->free.setValue (-40.0);
    EXPECT_TRUE (holder->free.assignTo (holder->level));
    EXPECT_EQ (holder->level.getValue(), 0);
}

TEST_F (AtomicNumberAssign, AReadRangeGivesWayToANewDeclaredOne)
{
    // Two reals: the target's declaration gains a range after both were read, so the copy of the
    // value becomes a mapping by position, and losing the range again makes it a copy.
    auto holder = createHolder();
    auto* declaration = holder->getVariableDeclarationAt (holder->findVariableIndex ("free"));
    ASSERT_NE (declaration, nullptr);
    holder->ratio.setValue (175.0);

    EXPECT_TRUE (holder->ratio.assignTo (holder->free));
    EXPECT_EQ (holder->free.getValue(), 175.0);

    declaration->setAttribute ("minimum", makeState (0.0));
    declaration->setAttribute ("maximum", makeState (1.0));
    EXPECT_TRUE (holder->ratio.convertTo (holder->free));
    EXPECT_EQ (holder->free.getValue(), 0.75);

    declaration->removeAttribute ("minimum");
    declaration->removeAttribute ("maximum");
    EXPECT_TRUE (holder->ratio.assignTo (holder->free));
    EXPECT_EQ (holder->free.getValue(), 175.0);
}

TEST_F (AtomicNumberAssign, APlainRealTakesAnotherThroughItsOwnRange)
{
    // Real into Real, with the target's declaration bounded on no side, one side or both: a one-sided
    // range clamps, both sides map by position from the bounded source, a NaN stays a NaN. Each value
    // that changes the target signals it once; an equal one does not.
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { double minimum, maximum, source, expected; bool fromBoundedSource; };

    const Case cases[] = {
        { lowestDouble, highestDouble, -40.0, -40.0, false },
        { 0.0,          highestDouble, -40.0,   0.0, false },
        { 0.0,          highestDouble, 140.0, 140.0, false },
        { lowestDouble, 1.0,           140.0,   1.0, false },
        { lowestDouble, 1.0,           -40.0, -40.0, false },
        { 0.0,          highestDouble, nan,     nan, false },
        { lowestDouble, highestDouble, 175.0, 175.0, true },
        { 0.0,          1.0,           175.0,  0.75, true },    // [100, 200] onto [0, 1]: its position
        { 0.0,          1.0,           1.5,    1.0,  false },   // an unbounded source is clamped
    };

    for (auto& c : cases)
    {
        auto holder = createHolder();
        auto* declaration = holder->getVariableDeclarationAt (holder->findVariableIndex ("free"));
        ASSERT_NE (declaration, nullptr);

        // The declaration is the class's own: each case sets the range it needs.
        declaration->removeAttribute ("minimum");
        declaration->removeAttribute ("maximum");

        if (c.minimum != lowestDouble)
            declaration->setAttribute ("minimum", makeState (c.minimum));

        if (c.maximum != highestDouble)
            declaration->setAttribute ("maximum", makeState (c.maximum));

        Real unbounded;
        auto& source = c.fromBoundedSource ? holder->ratio : unbounded;
        source.setValue (c.source);
        holder->free.setValue (1234.0);
        const auto before = holder->free.getNumChanges();

        EXPECT_TRUE (source.convertTo (holder->free)) << c.source;

        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (holder->free.getValue()));
        else
            EXPECT_EQ (holder->free.getValue(), c.expected) << c.minimum << ".." << c.maximum << " from " << c.source;

        EXPECT_EQ (holder->free.getNumChanges(), before + 1) << c.source;

        if (! std::isnan (c.expected))
        {
            EXPECT_TRUE (source.convertTo (holder->free));
            EXPECT_EQ (holder->free.getNumChanges(), before + 1) << "an equal value signals nothing";
        }

        declaration->removeAttribute ("minimum");
        declaration->removeAttribute ("maximum");
    }
}

TEST_F (AtomicNumberAssign, ABoundedRangeMapsOntoOneTurnOfAnAngle)
{
    auto holder = createHolder();

    struct Case { int level; double radians; };
    const Case cases[] = { { 5, 0.0 }, { 10, pi }, { 0, -pi } };

    for (auto& c : cases)
    {
        holder->level.setValue (c.level);
        EXPECT_TRUE (holder->level.assignTo (holder->turn));
        EXPECT_NEAR (holder->turn.getValue(), c.radians, 1.0e-12) << c.level;
    }

    // Only an Angle without range: a SingleTurnAngle is bounded and keeps the relative position.
    SingleTurnAngle single;
    holder->level.setValue (5);
    EXPECT_TRUE (holder->level.assignTo (single));
    EXPECT_NEAR (single.getValue(), pi, 1.0e-12);
}

TEST_F (AtomicNumberAssign, ToBooleansChoicesAndEnumerations)
{
    auto holder = createHolder();

    Boolean boolean;
    holder->level.setValue (5);
    EXPECT_TRUE (holder->level.assignTo (boolean));
    EXPECT_TRUE (boolean.getValue());
    holder->level.setValue (4);
    EXPECT_TRUE (holder->level.assignTo (boolean));
    EXPECT_FALSE (boolean.getValue());

    holder->free.setValue (0.0);
    EXPECT_TRUE (holder->free.assignTo (boolean));
    EXPECT_FALSE (boolean.getValue());
    holder->free.setValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (holder->free.assignTo (boolean));
    EXPECT_TRUE (boolean.getValue());

    StringWithChoices choices;
    choices.setChoices ({ "a", "b", "c" });

    // At the top of its range the index 3 is limited to the last choice.
    holder->level.setValue (10);
    EXPECT_TRUE (holder->level.assignTo (choices));
    EXPECT_EQ (choices.getValue(), "c");
    holder->level.setValue (4);
    EXPECT_TRUE (holder->level.assignTo (choices));
    EXPECT_EQ (choices.getValue(), "b");

    // Unbounded: the value clamped to the indexes.
    holder->free.setValue (1.7);
    EXPECT_TRUE (holder->free.assignTo (choices));
    EXPECT_EQ (choices.getValue(), "b");
    holder->free.setValue (-5.0);
    EXPECT_TRUE (holder->free.assignTo (choices));
    EXPECT_EQ (choices.getValue(), "a");

    StringWithChoices empty ("x");
    EXPECT_TRUE (holder->free.assignTo (empty));
    EXPECT_EQ (empty.getValue(), "");

    Enumeration levels (AtomicNumberLevelsClass::getInstance(), 0);
    levels.setClass (AtomicNumberLevelsClass::getInstance());
    holder->level.setValue (7);     // position 0.7 of three elements: index 2
    EXPECT_TRUE (holder->level.assignTo (levels));
    EXPECT_EQ (levels.getValue(), 2);
    holder->free.setValue (1.2);
    EXPECT_TRUE (holder->free.assignTo (levels));
    EXPECT_EQ (levels.getValue(), 1);
}

TEST_F (AtomicNumberAssign, ConvertibleClasses)
{
    Integer integer;
    Boolean boolean;
    StringWithChoices choices;
    StringObject text;
    Real real;
    Enumeration levels (AtomicNumberLevelsClass::getInstance(), 0);
    levels.setClass (AtomicNumberLevelsClass::getInstance());

    EXPECT_TRUE (integer.isConvertibleTo (boolean));
    EXPECT_TRUE (integer.isConvertibleTo (choices));
    EXPECT_TRUE (integer.isConvertibleTo (real));
    EXPECT_TRUE (integer.isConvertibleTo (levels));
    EXPECT_FALSE (integer.isConvertibleTo (text));
}

} // namespace
