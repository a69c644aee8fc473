/*
 * Checks the 32-bit integer values: how they read text, round and limit numbers, count their
 * changes, answer for range and step, load from a State, copy and compare. Tests written with TEST
 * build their objects directly, while those with TEST_F run on a fixture that registers the
 * numeric classes first, which create() and findClass() depend on. Tables of cases run through a
 * loop that streams the input into the failure text, so a failing row names itself. Where an input
 * must be refused, the object already holds a known value, and finding it again proves that
 * nothing was stored. The value with a bound has its own group, because each change there must
 * also keep the value below the bound.
 */
#include "NumberTestSupport.h"

#include <limits>

namespace
{

using namespace zek;
using namespace zek::numbertest;

constexpr auto int32Max = std::numeric_limits<juce::int32>::max();
constexpr auto int32Min = std::numeric_limits<juce::int32>::min();

//==============================================================================
TEST (AtomicIntegerText, ParsesDecimalTextsAndInfinities)
{
    struct Case
    {
        const char* text;
        bool ok;
        juce::int32 value;
        const char* message;
    };

    // A fraction is cut toward zero and still succeeds, but leaves a message that quotes the text
    // with its blanks. Surrounding white space alone is dropped silently, and empty text reads as
    // 0. Letters after the digits refuse the whole text, so "1e3" is an error and not 1000.
    const Case cases[] = {
        { " 12.7 ", true, 12, "Truncated number from  12.7  to 12" },
        { "-3.99", true, -3, "Truncated number from -3.99 to -3" },
        { "42", true, 42, "" },
        { "  -17\n", true, -17, "" },
        { "+8", true, 8, "" },
        { "", true, 0, "" },
        { "+OO", true, int32Max, "" },
        { "-oo", true, int32Min, "" },
        { "99999999999", true, int32Max, "" },      // beyond 32 bits: limited
        { "-99999999999", true, int32Min, "" },
        { "abc", false, 5, "Could not parse Integer value \"abc\"" },
        { "12abc", false, 5, "Could not parse Integer value \"12abc\"" },
        { "1e3", false, 5, "Could not parse Integer value \"1e3\"" },
    };

    for (auto& c : cases)
    {
        // The 5 is what the refused rows expect back: a failed parse must leave the value alone.
        Integer integer (5);
        juce::String message;
        EXPECT_EQ (integer.parseText (c.text, message), c.ok) << c.text;
        EXPECT_EQ (integer.getValue(), c.value) << c.text;
        EXPECT_EQ (message, c.message) << c.text;
    }
}

TEST (AtomicIntegerText, OnlyInfinitiesNotifyWhileParsing)
{
    Integer integer;
    juce::String message;

    // An ordinary number is stored without counting a change; only the infinity below raises the
    // count, to 1.
    EXPECT_TRUE (integer.parseText ("12", message));
    EXPECT_EQ (integer.getNumChanges(), 0);

    EXPECT_TRUE (integer.parseText ("+oo", message));
    EXPECT_EQ (integer.getNumChanges(), 1);
}

TEST (AtomicIntegerValue, SettersNotifyOnlyRealChanges)
{
    Integer integer;
    integer.setValue (3);
    integer.setValue (3);
    EXPECT_EQ (integer.getNumChanges(), 1);
    // Notify::no still stores the 4 but leaves the count at 1, just as the repeated 3 did above.
    integer.setValue (4, Notify::no);
    EXPECT_EQ (integer.getNumChanges(), 1);
    EXPECT_EQ (integer.getValue(), 4);

    // Halves go away from zero; doubles beyond 32 bits are limited, a NaN gives 0.
    struct Case { double x; juce::int32 value; };
    // Rounding here differs from the reading of text: 2.5 given as a double becomes 3, while a
    // typed "12.7" becomes 12.
    const Case cases[] = { { 2.5, 3 }, { -2.5, -3 }, { 2.49, 2 }, { 1.0e12, int32Max }, { -1.0e300, int32Min },
                           { std::numeric_limits<double>::quiet_NaN(), 0 } };

    for (auto& c : cases)
    {
        integer.setValueFromDouble (c.x);
        EXPECT_EQ (integer.getValue(), c.value) << c.x;
    }

    // The default is 1 because 0 lies outside this class's range.
    EXPECT_EQ (StrictlyPositiveInteger().getValue(), 1);
    // The constructor wraps instead of clamping: 300 - 256 = 44, where a clamp to the range would
    // give 255.
    EXPECT_EQ (PositiveInteger8Bits (300).getValue(), 44);     // low 8 bits

    PositiveInteger8Bits byte;
    // 200 has the top bit of its byte set, so it would come back as -56 if the byte were ever read
    // as signed.
    byte.setValue ((juce::uint8) 200);
    EXPECT_EQ (byte.getValue(), 200);
}

TEST (AtomicIntegerValue, IncrementsFollowTheOneTwoFiveSeries)
{
    struct Case { double magnitude; double step; double factor; };

    // The factor is the ratio from the returned step to the next larger one in 1, 2, 5, 10: from
    // 200 to 500 it is 2.5, from 5 to 10 it is 2. Magnitudes between two steps take the nearer one
    // here, so 7 gives 5 and 8 gives 10. Steps stay whole, which lifts 0.3 to 1, and 1.0e12 stops
    // at 5.0e7. Zero and negative magnitudes give step 0 with factor 1.
    const Case cases[] = {
        { 7.0, 5.0, 2.0 },      { 300.0, 200.0, 2.5 },  { 1.0, 1.0, 2.0 },      { 0.3, 1.0, 2.0 },
        { 3.0, 2.0, 2.5 },      { 8.0, 10.0, 2.0 },     { 40.0, 50.0, 2.0 },    { 1.0e12, 5.0e7, 2.0 },
        { 0.0, 0.0, 1.0 },      { -4.0, 0.0, 1.0 },
    };

    Integer integer;

    for (auto& c : cases)
    {
        // No row expects -1, so a call that left the factor unwritten would fail, also for a
        // magnitude of 0.
        double factor = -1.0;
        EXPECT_EQ (integer.getIncrement (c.magnitude, factor), c.step) << c.magnitude;
        EXPECT_EQ (factor, c.factor) << c.magnitude;
    }
}

//==============================================================================
class AtomicIntegerModel : public AtomicNumberModelTest {};

TEST_F (AtomicIntegerModel, ClassesDeclareTheirRanges)
{
    struct Case { const char* name; double minimum; double maximum; bool bounded; const char* friendlyName; };

    // A class counts as bounded only with a limit at both ends: Integer has a finite minimum, yet
    // its maximum is highestDouble, so it is not. The widths in bits give the upper limits, as in
    // 2^14 - 1 = 16383.
    const Case cases[] = {
        { "Integer", -2147483648.0, highestDouble, false, "Number" },
        { "PositiveInteger", 0.0, highestDouble, false, "Positive Number" },
        { "StrictlyPositiveInteger", 1.0, highestDouble, false, "Positive Number (> 0)" },
        { "PositiveInteger7Bits", 0.0, 127.0, true, "Number (0 - 127)" },
        { "PositiveInteger8Bits", 0.0, 255.0, true, "Number (0 - 255)" },
        { "PositiveInteger9Bits", 0.0, 511.0, true, "Number (0 - 511)" },
        { "PositiveInteger14Bits", 0.0, 16383.0, true, "Number (0 - 16383)" },
        { "BoundedPositiveInteger", 0.0, highestDouble, false, "Positive Number" },
    };

    for (auto& c : cases)
    {
        auto object = create (c.name);
        auto* integer = dynamic_cast<Integer*> (object.get());
        // ASSERT leaves the test here on a null pointer, before the lines below dereference it.
        ASSERT_NE (integer, nullptr) << c.name;
        EXPECT_EQ (integer->getMinimum(), c.minimum) << c.name;
        EXPECT_EQ (integer->getMaximum(), c.maximum) << c.name;
        EXPECT_EQ (integer->isBounded(), c.bounded) << c.name;
        EXPECT_EQ (integer->getResolution(), 1.0) << c.name;
        EXPECT_EQ (integer->getDefaultStep(), 1.0) << c.name;
        EXPECT_TRUE (integer->getClass()->getBooleanAttribute ("learnable", false)) << c.name;

        // Friendly names are inherited along the bases.
        auto* cls = findClass (c.name);
        const auto ownName = cls->getStringAttribute ("friendlyName", {});
        EXPECT_EQ (ownName, c.friendlyName) << c.name;
    }

    EXPECT_EQ (create ("StrictlyPositiveInteger")->toString(), "1");
    // The attribute holds a class and not its name as text, so it is compared with the class's
    // single instance.
    const auto key = findClass ("BoundedPositiveInteger")->getAttribute ("interpolationKey");
    ASSERT_NE (key, nullptr);
    EXPECT_EQ (key->getType(), State::Type::classExpression);
    EXPECT_EQ (key->getClassValue(), PositiveIntegerClass::getInstance());
}

TEST_F (AtomicIntegerModel, ConstrainClampsThenRounds)
{
    struct Case { const char* name; double x; double constrained; };

    // 126.6 is already inside 0 to 127 and is only rounded, while 0.2 lies below the minimum of 1
    // and is raised to it. Negative halves go away from zero too, so -2.5 gives -3.
    const Case cases[] = {
        { "Integer", 2.5, 3.0 },            { "Integer", -2.5, -3.0 },          { "Integer", -1.0e12, -2147483648.0 },
        { "PositiveInteger", -5.0, 0.0 },   { "PositiveInteger7Bits", 200.0, 127.0 },
        { "PositiveInteger7Bits", 126.6, 127.0 },                               { "StrictlyPositiveInteger", 0.2, 1.0 },
    };

    for (auto& c : cases)
    {
        auto object = create (c.name);
        EXPECT_EQ (dynamic_cast<Number&> (*object).constrain (c.x), c.constrained) << c.name << " " << c.x;
    }

    auto sevenBits = create ("PositiveInteger7Bits");
    // setConstrainedValue brings 1000 into the range before storing it; the plain setValue of an
    // Integer stores what it is given, even outside a declared range.
    dynamic_cast<Number&> (*sevenBits).setConstrainedValue (1000.0);
    EXPECT_EQ (sevenBits->toString(), "127");
}

TEST_F (AtomicIntegerModel, OneBasedValuesAreShownAndTypedFromOne)
{
    // The "oneBased" flag sits in the holder's declaration of index, so the variable must stay
    // inside a holder whose class is set. The reference below is valid only while the holder
    // lives.
    auto holder = createHolder();
    auto& index = holder->index;
    juce::String message;

    EXPECT_TRUE (index.isOneBased());
    EXPECT_EQ (index.toString(), "1");

    struct Case { const char* typed; juce::int32 stored; const char* shown; };
    // Typed numbers lose 1 on the way in and gain it when shown: "5" is stored as 4. "0" would
    // give -1 and is limited to 0, which shows as "1". At int32Max no 1 is added, since the sum
    // would not fit 32 bits.
    const Case cases[] = { { "1", 0, "1" }, { "0", 0, "1" }, { "5", 4, "5" }, { "+oo", int32Max, "2147483647" } };

    for (auto& c : cases)
    {
        EXPECT_TRUE (index.parseText (c.typed, message)) << c.typed;
        EXPECT_EQ (index.getValue(), c.stored) << c.typed;
        EXPECT_EQ (index.toString(), c.shown) << c.typed;
    }

    // Without the attribute: counted from 0.
    PositiveInteger plain;
    EXPECT_FALSE (plain.isOneBased());
    EXPECT_TRUE (plain.parseText ("5", message));
    EXPECT_EQ (plain.toString(), "5");
}

TEST_F (AtomicIntegerModel, LoadsIntegersAndRealsIntoThirtyTwoBits)
{
    struct Case { StatePtr state; juce::int32 value; };

    // Integers keep their low 32 bits: 4294967297 is 2^32 + 1 and loads as 1. Reals are cut toward
    // zero first, so 4294967298.5 becomes 2^32 + 2 and then 2. highestDouble and lowestDouble
    // stand apart from other huge reals: they load as the 32-bit limits, while 1.0e300 ends as -1.
    const Case cases[] = {
        { makeState ((juce::int64) 4294967297LL), 1 },
        { makeState ((juce::int64) -1), -1 },
        { makeState ((juce::int64) 0x80000000LL), int32Min },
        { makeState (3.9), 3 },
        { makeState (-3.9), -3 },
        { makeState (highestDouble), int32Max },
        { makeState (lowestDouble), int32Min },
        { makeState (4294967298.5), 2 },
        { makeState (1.0e300), (juce::int32) -1 },                  // saturates at 64 bits, keeps the low 32
        { makeState (std::numeric_limits<double>::quiet_NaN()), 0 },
    };

    for (auto& c : cases)
    {
        // No row expects 77, so each load must really write, also the one that gives 0.
        Integer integer (77);
        CollectedReports reports;
        EXPECT_TRUE (loadState (integer, c.state, reports)) << c.state->toString();
        EXPECT_EQ (integer.getValue(), c.value) << c.state->toString();
        EXPECT_TRUE (reports.text().isEmpty()) << reports.text();
    }

    Integer integer (77);
    CollectedReports reports;
    // A State holding text is not parsed as a number, even when it reads "12"; the load fails and
    // 77 stays.
    EXPECT_FALSE (loadState (integer, makeState ("12"), reports));
    EXPECT_EQ (integer.getValue(), 77);
    EXPECT_TRUE (reports.text().contains ("Wrong type")) << reports.text();
}

TEST_F (AtomicIntegerModel, NineBitsLoadTheirOlderForm)
{
    // The older form is an object with variables, from which only "value" is taken. 300 needs the
    // ninth bit, so a cut to 8 bits would show as 44.
    auto older = makeState();
    older->addVariable ("value", makeState (300));
    older->addVariable ("channel", makeState (2));

    PositiveInteger9Bits address;
    CollectedReports reports;
    EXPECT_TRUE (loadState (address, older, reports)) << reports.text();
    EXPECT_EQ (address.getValue(), 300);

    // Two variables are not enough: without one named "value" the load fails and the address keeps
    // 300.
    auto withoutValue = makeState();
    withoutValue->addVariable ("a", makeState (1));
    withoutValue->addVariable ("b", makeState (2));
    EXPECT_FALSE (loadState (address, withoutValue, reports));
    EXPECT_EQ (address.getValue(), 300);

    EXPECT_TRUE (loadState (address, makeState (12), reports));
    EXPECT_EQ (address.getValue(), 12);
}

//==============================================================================
class AtomicIntegerBounded : public AtomicNumberModelTest {};

TEST_F (AtomicIntegerBounded, TheValueStaysBelowTheBound)
{
    BoundedPositiveInteger bounded;
    EXPECT_EQ (bounded.getValue(), 0);
    EXPECT_EQ (bounded.getBound(), 0u);

    bounded.setValue (7);   // a bound of 0 only holds 0
    EXPECT_EQ (bounded.getValue(), 0);
    // The 7 was limited to the 0 already held, so there was no change to count.
    EXPECT_EQ (bounded.getNumChanges(), 0);

    // With a bound of 4 the largest value is 3, so 10 becomes 3. Value and bound change together
    // but count as one change.
    bounded.setValueAndBound (10, 4);
    EXPECT_EQ (bounded.getValue(), 3);
    EXPECT_EQ (bounded.getBound(), 4u);
    EXPECT_EQ (bounded.getNumChanges(), 1);

    bounded.setValueAndBound (3, 4);    // nothing differs
    EXPECT_EQ (bounded.getNumChanges(), 1);

    bounded.setValue (-2);
    EXPECT_EQ (bounded.getValue(), 0);
    bounded.setValueFromDouble (99.0);
    EXPECT_EQ (bounded.getValue(), 3);

    // The count is taken afresh because the two setters above have moved it.
    const auto before = bounded.getNumChanges();
    // Lowering the bound pulls the value along: 3 no longer fits below 2 and becomes 1, again as a
    // single change.
    bounded.setBound (2);
    EXPECT_EQ (bounded.getValue(), 1);
    EXPECT_EQ (bounded.getNumChanges(), before + 1);

    bounded.setBound (0);
    EXPECT_EQ (bounded.getValue(), 0);

    // This bound has all 64 bits set. Compared as a signed number it would be -1, and neither 5
    // nor int32Max would lie below it.
    BoundedPositiveInteger huge (5, 0xffffffffffffffffULL);
    EXPECT_EQ (huge.getValue(), 5);
    huge.setValue (int32Max);
    EXPECT_EQ (huge.getValue(), int32Max);
}

TEST_F (AtomicIntegerBounded, LoadRefusesAValueNotBelowTheBound)
{
    auto state = [] (juce::int64 value, juce::int64 bound)
    {
        auto s = makeState();
        s->addVariable ("value", makeState (value));
        s->addVariable ("bound", makeState (bound));
        return s;
    };

    BoundedPositiveInteger bounded (1, 4);
    CollectedReports reports;

    // Unlike the setters, load does not limit a value that is too large: 4 with a bound of 4 is
    // refused, and the old pair 1 and 4 stays whole.
    EXPECT_FALSE (loadState (bounded, state (4, 4), reports));
    EXPECT_TRUE (reports.text().contains ("value is too large (in BoundedPositiveInteger::load)")) << reports.text();
    EXPECT_EQ (bounded.getValue(), 1);
    EXPECT_EQ (bounded.getBound(), 4u);

    // A collector of its own keeps the error reported above out of the failure text of the loads
    // that must succeed.
    CollectedReports clean;
    EXPECT_TRUE (loadState (bounded, state (3, 4), clean)) << clean.text();
    EXPECT_EQ (bounded.getValue(), 3);
    bounded.setBound (2);
    EXPECT_EQ (bounded.getValue(), 1);

    // 0 is not below 0, yet this pair loads: a bound of 0 is the one case where the value may
    // equal it.
    EXPECT_TRUE (loadState (bounded, state (0, 0), clean));
    EXPECT_EQ (bounded.getBound(), 0u);

    // Unknown names are warned about; a wrong type fails the load.
    auto extra = state (1, 3);
    extra->addVariable ("extra", makeState (1));
    CollectedReports warned;
    EXPECT_TRUE (loadState (bounded, extra, warned));
    EXPECT_TRUE (warned.text().contains ("Unknown variable extra in BoundedPositiveInteger")) << warned.text();
    EXPECT_EQ (bounded.getValue(), 1);
    EXPECT_EQ (bounded.getBound(), 3u);

    auto wrong = makeState();
    wrong->addVariable ("value", makeState ("one"));
    wrong->addVariable ("bound", makeState (3));
    CollectedReports failed;
    EXPECT_FALSE (loadState (bounded, wrong, failed));
    EXPECT_TRUE (failed.text().contains ("Wrong type")) << failed.text();

    CollectedReports notVariables;
    // A bare integer is refused here, although PositiveInteger9Bits takes both forms: the bound
    // has to come with the value.
    EXPECT_FALSE (loadState (bounded, makeState (2), notVariables));
    EXPECT_EQ (bounded.getBound(), 3u);
}

TEST_F (AtomicIntegerBounded, TextCopyAndEquality)
{
    BoundedPositiveInteger bounded;
    juce::String message;

    // Text input needs value and bound, separated by a blank, but toString() gives the value
    // alone. What it returns can therefore not be parsed back, as the lone "7" below shows.
    EXPECT_TRUE (bounded.parseText ("2 5", message));
    EXPECT_EQ (bounded.getValue(), 2);
    EXPECT_EQ (bounded.getBound(), 5u);
    EXPECT_EQ (bounded.toString(), "2");

    // The bound comes from the second token, which is empty, so it is 0 and forces the 9 down to
    // 0; the 5 is not used.
    EXPECT_TRUE (bounded.parseText ("9  5", message));    // the empty token between two blanks reads 0
    EXPECT_EQ (bounded.getValue(), 0);
    EXPECT_EQ (bounded.getBound(), 0u);

    EXPECT_FALSE (bounded.parseText ("7", message));
    EXPECT_EQ (message, "Not enough tokens");
    // Cleared so that the same text can only come from the second call.
    message.clear();
    EXPECT_FALSE (bounded.parseText ("", message));
    EXPECT_EQ (message, "Not enough tokens");

    BoundedPositiveInteger source (3, 8), target;
    // The copy carries value and bound in one change; repeating it finds both equal and counts
    // nothing.
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getValue(), 3);
    EXPECT_EQ (target.getBound(), 8u);
    EXPECT_EQ (target.getNumChanges(), 1);
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getNumChanges(), 1);

    EXPECT_TRUE (BoundedPositiveInteger (3, 8).equals (BoundedPositiveInteger (3, 8)));
    EXPECT_TRUE (BoundedPositiveInteger (0, 8).equals (BoundedPositiveInteger (0, 0)));   // a bound of 0 matches any bound
    // With two bounds other than 0, equal values are not enough: 8 and 9 make the objects differ.
    EXPECT_FALSE (BoundedPositiveInteger (3, 8).equals (BoundedPositiveInteger (3, 9)));
    EXPECT_FALSE (BoundedPositiveInteger (3, 8).equals (BoundedPositiveInteger (2, 8)));
}

//==============================================================================
TEST_F (AtomicIntegerModel, CopyEqualsAndTheLargestOfThree)
{
    Integer a (5), b (5), c (6);
    EXPECT_TRUE (a.equals (b));
    EXPECT_FALSE (a.equals (c));
    // Equality looks at the class as well as the number, so a Real holding 5 does not equal an
    // Integer holding 5.
    EXPECT_FALSE (a.equals (Real (5.0)));

    Integer copy;
    EXPECT_TRUE (c.copyTo (copy));
    EXPECT_EQ (copy.getValue(), 6);
    // copyTo refuses a target of another kind; conversion between number classes goes through
    // assignTo or convertTo.
    EXPECT_FALSE (c.copyTo (*std::make_unique<Real>()));

    // The copy keeps the class of the largest; on equal values the earlier argument wins.
    auto seven = create ("PositiveInteger7Bits");
    dynamic_cast<Integer&> (*seven).setValue (9);
    auto strict = create ("StrictlyPositiveInteger");
    dynamic_cast<Integer&> (*strict).setValue (9);
    PositiveInteger small (3);

    // The values are 3, 9 and 9, so the tie is between seven and strict. seven is passed first,
    // and the result must be a PositiveInteger7Bits.
    auto largest = maxOfPositiveIntegers (small, dynamic_cast<PositiveInteger&> (*seven), dynamic_cast<PositiveInteger&> (*strict));
    ASSERT_NE (largest, nullptr);
    EXPECT_EQ (largest->getValue(), 9);
    EXPECT_EQ (largest->getClass(), PositiveInteger7BitsClass::getInstance());
    EXPECT_NE (dynamic_cast<PositiveInteger7Bits*> (largest.get()), nullptr);
    // The result has no parent: it belongs to the caller's pointer, not to an owner of one of the
    // arguments.
    EXPECT_EQ (largest->getParent(), nullptr);
}

TEST_F (AtomicIntegerModel, EveryClassRoundTripsThroughItsState)
{
    // Several values sit at the top of their range, such as 2147483647, 127 and 511, and 200 uses
    // the highest bit of its byte, where a form that is too narrow or signed would lose them.
    Integer integer (-123456);
    PositiveInteger positive (2147483647);
    StrictlyPositiveInteger strict (12);
    PositiveInteger7Bits sevenBits (127);
    PositiveInteger8Bits eightBits (200);
    PositiveInteger9Bits nineBits (511);
    PositiveInteger14Bits fourteenBits (16000);
    BoundedPositiveInteger bounded (6, 9);

    expectRoundTrips (integer, "Integer");
    expectRoundTrips (positive, "PositiveInteger");
    expectRoundTrips (strict, "StrictlyPositiveInteger");
    expectRoundTrips (sevenBits, "PositiveInteger7Bits");
    expectRoundTrips (eightBits, "PositiveInteger8Bits");
    expectRoundTrips (nineBits, "PositiveInteger9Bits");
    expectRoundTrips (fourteenBits, "PositiveInteger14Bits");
    expectRoundTrips (bounded, "BoundedPositiveInteger");

    // The bound travels too: a target with another bound takes it.
    const auto state = StateObjectExporter::objectToState (bounded, 0, true);
    // 6 does not fit below the target's own bound of 3. If load limited the value by the old bound
    // before taking the new one, 2 would come out instead of 6.
    BoundedPositiveInteger target (1, 3);
    CollectedReports reports;
    EXPECT_TRUE (loadState (target, throughBinary (state), reports)) << reports.text();
    EXPECT_EQ (target.getBound(), 9u);
    EXPECT_EQ (target.getValue(), 6);
}

} // namespace
