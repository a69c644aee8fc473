/*
 * Checks the floating point value classes: how they print and parse text, limit their values,
 * count changes, declare ranges and units, and survive a trip through their saved state. Most
 * tests walk a local table of cases and stream the input or class name into the failure message,
 * so a failing row can be told from its neighbours. Expected values are in the unit an object
 * holds, not the one its text shows: angles are radians, percentages are fractions and decibels
 * are plain gains. Tests that need a class by name, a saved state or an owning object derive their
 * fixture from AtomicNumberModelTest; the others build the values directly.
 */
#include "NumberTestSupport.h"

#include <cmath>
#include <limits>

namespace
{

using namespace zek;
using namespace zek::numbertest;

// NaN compares unequal to itself, so EXPECT_EQ can't check for it; the tests look at isNaN, a text
// or the change count instead. Inside this namespace the plain name finds this constant before a
// global function nan from the maths header.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

//==============================================================================
TEST (AtomicRealText, PrintsAndParsesPlainReals)
{
    struct Printed { double x; const char* text; };
    // Six significant digits are printed, so 1/3 gives 0.333333 and a million switches to exponent
    // form. The largest and lowest finite doubles stand for "no limit" and print as +oo and -oo.
    const Printed printed[] = { { 0.5, "0.5" }, { 1.0e6, "1e+06" }, { -0.125, "-0.125" }, { 1.0 / 3.0, "0.333333" },
                                { highestDouble, "+oo" }, { lowestDouble, "-oo" }, { 0.0, "0" } };

    for (auto& p : printed)
        EXPECT_EQ (Real (p.x).toString(), p.text) << p.x;

    struct Parsed { const char* text; bool ok; double value; };
    // Surrounding spaces and letter case don't matter, and empty text counts as zero. "+oo" gives
    // the largest finite double, while "1e400" overflows to a true infinity and is still accepted.
    // "1,5" is refused as a whole rather than read as 1.
    const Parsed parsed[] = { { " 2.5E3 ", true, 2500.0 }, { "-4", true, -4.0 }, { "+oo", true, highestDouble },
                              { "-OO", true, lowestDouble }, { "", true, 0.0 }, { "1e400", true, infinity },
                              { "abc", false, 7.0 }, { "1,5", false, 7.0 }, { "inf", false, 7.0 } };

    for (auto& p : parsed)
    {
        // No accepted row yields 7.0, so finding it afterwards proves that refused text leaves the
        // value untouched.
        Real real (7.0);
        juce::String message;
        EXPECT_EQ (real.parseText (p.text, message), p.ok) << p.text;
        EXPECT_EQ (real.getValue(), p.value) << p.text;
        EXPECT_EQ (real.getNumChanges(), 0) << p.text;     // the caller notifies
    }

    Real real;
    juce::String message;
    EXPECT_FALSE (real.parseText ("ABC", message));
    // The message quotes the text in lower case: "ABC" went in and "abc" is reported.
    EXPECT_EQ (message, "Could not parse Real value \"abc\"");
}

// A change is counted when the new value differs from the old. The first 1.0 differs from the
// initial 0 and counts, the second doesn't; each NaN then counts, since NaN differs even from
// itself, which makes 1 + 2 = 3.
TEST (AtomicRealValue, NaNsAlwaysCountAsAChange)
{
    Real real;
    real.setValue (1.0);
    real.setValue (1.0);
    EXPECT_EQ (real.getNumChanges(), 1);
    real.setValue (nan);
    real.setValue (nan);
    EXPECT_EQ (real.getNumChanges(), 3);
    // Equality compares the held numbers, so an object holding NaN isn't equal even to itself.
    EXPECT_FALSE (real.equals (real));
    EXPECT_TRUE (Real (2.0).equals (Real (2.0)));
    // The same number in a different class isn't equal.
    EXPECT_FALSE (Real (2.0).equals (Integer (2)));
}

// Setters, constructor and parser turn negatives into 0, but copyTo hands the number over as it
// is. After a copy a PositiveReal can therefore hold -2.0, so code that reads one can't take the
// sign for granted.
TEST (AtomicRealValue, PositiveRealsReplaceNegativesButCopiesDoNot)
{
    PositiveReal positive;
    positive.setValueFromDouble (-2.0);
    EXPECT_EQ (positive.getValue(), 0.0);
    positive.setValue (-1.0);
    EXPECT_EQ (positive.getValue(), 0.0);
    EXPECT_EQ (PositiveReal (-3.0).getValue(), 0.0);

    juce::String message;
    // Text below the range is accepted and limited, not reported as an error.
    EXPECT_TRUE (positive.parseText ("-5", message));
    EXPECT_EQ (positive.getValue(), 0.0);

    Real negative (-2.0);
    EXPECT_TRUE (negative.copyTo (positive));
    EXPECT_EQ (positive.getValue(), -2.0);
    // The temporary Integer lives until the end of the full expression, so the reference stays
    // valid during the call.
    EXPECT_FALSE (negative.copyTo (*std::make_unique<Integer>()));
}

//==============================================================================
TEST (AtomicRealPercentage, ConstructorsClampAndTextsScale)
{
    EXPECT_EQ (Percentage (1.5).getValue(), 1.0);
    EXPECT_EQ (SignedPercentage (-3.0).getValue(), -1.0);
    EXPECT_EQ (SignedPercentage (0.5).getValue(), 0.5);
    EXPECT_EQ (UnboundedPercentage (1.5).getValue(), 1.5);

    struct Printed { double x; const char* text; };
    // The text is the fraction times 100 with three decimals and no percent sign: 0.123456 becomes
    // 12.3456 and rounds to 12.346. Negative zero prints without its sign.
    const Printed printed[] = { { 1.5, "150.000" }, { 0.0, "0.000" }, { -0.0, "0.000" }, { -0.25, "-25.000" },
                                { 0.123456, "12.346" } };

    for (auto& p : printed)
        EXPECT_EQ (UnboundedPercentage (p.x).toString(), p.text) << p.x;

    struct Parsed { const char* text; double percentage; double unbounded; double signedValue; };
    // One text, three results: "150" means 1.5, which UnboundedPercentage keeps and the other two
    // cut to 1.0; "-80" means -0.8, which Percentage alone raises to 0. The percent sign is
    // optional. Unlike Real, these classes accept "abc" and read it as 0.
    const Parsed parsed[] = { { "50%", 0.5, 0.5, 0.5 }, { " 25 % ", 0.25, 0.25, 0.25 }, { "150", 1.0, 1.5, 1.0 },
                              { "-80", 0.0, -0.8, -0.8 }, { "abc", 0.0, 0.0, 0.0 } };

    for (auto& p : parsed)
    {
        // 0.7 appears in no result column, so a parser that left the value alone would fail every
        // row, "abc" included.
        Percentage percentage (0.7);
        UnboundedPercentage unbounded (0.7);
        SignedPercentage signedPercentage (0.7);
        juce::String message;
        EXPECT_TRUE (percentage.parseText (p.text, message));
        EXPECT_TRUE (unbounded.parseText (p.text, message));
        EXPECT_TRUE (signedPercentage.parseText (p.text, message));
        EXPECT_DOUBLE_EQ (percentage.getValue(), p.percentage) << p.text;
        EXPECT_DOUBLE_EQ (unbounded.getValue(), p.unbounded) << p.text;
        EXPECT_DOUBLE_EQ (signedPercentage.getValue(), p.signedValue) << p.text;
    }

    EXPECT_TRUE (Percentage().isBounded());
    EXPECT_TRUE (SignedPercentage().isBounded());
    EXPECT_FALSE (UnboundedPercentage().isBounded());
    // UnboundedPercentage declares a range of 0 to 1, yet constrain returns 7.0 unchanged: here
    // the declared range doesn't limit the value.
    EXPECT_EQ (UnboundedPercentage().constrain (7.0), 7.0);
    EXPECT_EQ (SignedPercentage().constrain (-7.0), -1.0);
    EXPECT_EQ (Percentage().getDefaultStep(), 0.001);
}

//==============================================================================
TEST (AtomicRealAngle, PrintsTurnsAndDegrees)
{
    struct Printed { double radians; const char* text; };
    // Whole turns are cut toward zero and the rest keeps the sign, so -2.5 pi (-450 degrees)
    // splits into -1 turn and -90 degrees. A part that is zero is left out, except for the angle 0
    // itself. The plural "turns" is used for counts above one, hence "-2 turn".
    const Printed printed[] = {
        { 2.0 * pi + pi / 2.0, "1 turn and 90 deg" },   { 4.0 * pi, "2 turns" },    { 2.0 * pi, "1 turn" },
        { 0.0, "0 deg" },                               { pi / 4.0, "45 deg" },     { -pi / 2.0, "-90 deg" },
        { -2.5 * pi, "-1 turn and -90 deg" },           { -4.0 * pi, "-2 turn" },   { 6.0 * pi + 0.5 * pi / 180.0, "3 turns and 0.5 deg" },
    };

    for (auto& p : printed)
        EXPECT_EQ (Angle (p.radians).toString(), p.text) << p.radians;

    // These classes print bare degrees, without unit or turns. SingleTurnAngle declares a minimum
    // of 0, but its constructor keeps -pi / 3, unlike the Percentage constructor, which clamps.
    EXPECT_EQ (SignedAngle (pi / 2.0).toString(), "90");
    EXPECT_EQ (PositiveAngle (pi).toString(), "180");
    EXPECT_EQ (SingleTurnAngle (-pi / 3.0).toString(), "-60");
}

TEST (AtomicRealAngle, ParsesDegreesAndItsOwnTurnForm)
{
    struct Parsed { const char* text; double radians; };
    // A number without a unit is degrees. Turns and degrees add up with their own signs: 1 turn
    // and 90 deg is 360 + 90 = 450 degrees, or 2.5 pi.
    const Parsed parsed[] = { { "90", pi / 2.0 }, { " -45 deg", -pi / 4.0 }, { "1 turn and 90 deg", 2.5 * pi },
                              { "2 turns", 4.0 * pi }, { "-1 turn and -90 deg", -2.5 * pi }, { "abc", 0.0 } };

    for (auto& p : parsed)
    {
        Angle angle (1.0);
        juce::String message;
        EXPECT_TRUE (angle.parseText (p.text, message)) << p.text;
        EXPECT_NEAR (angle.getValue(), p.radians, 1.0e-12) << p.text;
        // Unlike Real::parseText, which leaves the count at 0, parsing an angle counts the change
        // itself. No row yields the starting value 1.0, so each one must count exactly once.
        EXPECT_EQ (angle.getNumChanges(), 1) << p.text;
    }

    // What toString writes reads back as the same angle.
    for (auto radians : { 2.5 * pi, -7.3, 12.0, 0.001 })
    {
        Angle angle;
        juce::String message;
        angle.parseText (Angle (radians).toString(), message);
        // The text holds rounded degrees, so the tolerance is far wider than in the table above.
        // For example, -7.3 radians is about -418.26 degrees and is written as -1 turn and about
        // -58.26 degrees.
        EXPECT_NEAR (angle.getValue(), radians, 1.0e-4) << radians;
    }
}

TEST (AtomicRealAngle, TurnsAndWrapping)
{
    Angle angle;
    angle.setDegrees (450.0);
    EXPECT_NEAR (angle.getValue(), 2.5 * pi, 1.0e-12);
    EXPECT_EQ (angle.getTurns(), 1);
    EXPECT_NEAR (angle.getDegreesInTurn(), 90.0, 1.0e-9);

    // Replaces the whole turns and keeps the degrees within the turn: 3 turns plus the 90 degrees
    // left from 450 is 6.5 pi.
    angle.setTurns (3);
    EXPECT_NEAR (angle.getValue(), 6.5 * pi, 1.0e-12);
    angle.setTurnsAndDegrees (-1, -30.0);
    EXPECT_NEAR (angle.getValue(), -2.0 * pi - pi / 6.0, 1.0e-12);
    EXPECT_EQ (angle.getTurns(), -1);

    angle.setValue (1.0e300);     // no overflow of the turn count
    // Converting a double outside int's range to int is undefined in C++, so the count has to be
    // limited before the conversion.
    EXPECT_EQ (angle.getTurns(), std::numeric_limits<int>::max());

    struct Wrapped { double radians; double wrapped; };
    // The result lies above -pi and up to pi, with pi itself included, so both pi and -pi give pi.
    // 1.5 pi loses one turn and becomes -0.5 pi.
    const Wrapped wrapped[] = { { 1.5 * pi, -0.5 * pi }, { pi, pi }, { -pi, pi }, { -0.5, -0.5 }, { 4.0 * pi, 0.0 } };

    for (auto& w : wrapped)
        EXPECT_NEAR (wrapAngle (w.radians), w.wrapped, 1.0e-12) << w.radians;

    EXPECT_NEAR (degreesToRadians (180.0), pi, 1.0e-15);
    EXPECT_NEAR (radiansToDegrees (pi / 2.0), 90.0, 1.0e-12);
    EXPECT_NEAR (degreesToRadians (90.0f), (float) (pi / 2.0), 1.0e-6f);
    EXPECT_NEAR (radiansToDegrees ((float) pi), 180.0f, 1.0e-4f);

    // Resolution and step are chosen in degrees, 0.001 and 0.1, but returned in radians like the
    // value.
    EXPECT_NEAR (Angle().getResolution(), 0.001 * pi / 180.0, 1.0e-18);
    EXPECT_NEAR (Angle().getDefaultStep(), 0.1 * pi / 180.0, 1.0e-16);
}

//==============================================================================
TEST (AtomicRealUnits, DecibelsShowAGainInDecibels)
{
    EXPECT_EQ (Decibel().getValue(), 1.0);

    struct Printed { double gain; const char* text; };
    // The text is 20 * log10 (gain), so 0.5 gives -6.02. It stops at -50: a gain of 0, whose
    // logarithm is minus infinity, a gain of 0.001 (-60 dB) and NaN all print as the floor.
    const Printed printed[] = { { 1.0, "0.00" }, { 0.0, "-50.00" }, { 10.0, "20.00" }, { 0.001, "-50.00" },
                                { 0.5, "-6.02" }, { nan, "-50.00" } };

    for (auto& p : printed)
        EXPECT_EQ (Decibel (p.gain).toString(), p.text) << p.gain;

    struct Parsed { const char* text; double gain; };
    // The inverse is 10 ^ (dB / 20), so 6 gives about 1.995. At or below the floor of -50 the gain
    // is exactly 0 instead of about 0.003, so silence, printed as -50.00, reads back as silence.
    const Parsed parsed[] = { { "-60", 0.0 }, { "-50", 0.0 }, { "6", 1.9952623149688795 }, { "0", 1.0 }, { "20 dB", 10.0 } };

    for (auto& p : parsed)
    {
        Decibel decibel;
        juce::String message;
        EXPECT_TRUE (decibel.parseText (p.text, message));
        EXPECT_NEAR (decibel.getValue(), p.gain, 1.0e-12) << p.text;
    }
}

TEST (AtomicRealUnits, LengthTexts)
{
    struct Case { double meters; double precision; const char* text; };
    // The length is split into kilometres, metres and centimetres, and zero parts are skipped,
    // though a zero length still prints "0 m". Each part carries the sign, so -3.5 is -3 m and -50
    // cm. A precision of 0 leaves no part out; for 1234.5, a precision of 2.0 drops the kilometres
    // and 0.001 drops everything, which leaves an empty text.
    const Case cases[] = {
        { 1234.5, 0.0, "1 km 234 m 50 cm" },    { 1234.5, 5000.0, "1 km 234 m 50 cm" },
        { 1234.5, 2.0, "234 m 50 cm" },         { 1234.5, 0.001, "" },
        { 0.0, 1.0, "0 m" },                    { 2000.0, 0.0, "2 km" },
        { 0.25, 0.0, "25 cm" },                 { -3.5, 0.0, "-3 m -50 cm" },
    };

    for (auto& c : cases)
        EXPECT_EQ (Meters (c.meters).toLengthText (c.precision), c.text) << c.meters << " " << c.precision;

    EXPECT_EQ (Meters (12.5).toString(), "12.5");
    EXPECT_EQ (Meters().getResolution(), 0.000001);
    EXPECT_EQ (PositiveMeters().getDefaultStep(), 0.01);
    EXPECT_EQ (StrictlyPositivePixels().getResolution(), 0.01);
    EXPECT_EQ (Pixels().getDefaultStep(), 0.5);
}

TEST (AtomicRealUnits, HalfPrecisionNumbers)
{
    struct Case { juce::uint16 half; double value; };
    // The rows cover normal, subnormal and infinite values. 0x3555 has exponent field 13 and
    // fraction 341, so it is (1 + 341 / 1024) * 2^(13 - 15) = 0.333251953125. Codes 0x0001 to
    // 0x03ff are subnormal and count in steps of 1 / 16777216.
    const Case cases[] = {
        { 0x3c00, 1.0 },        { 0xc000, -2.0 },       { 0x3555, 0.333251953125 },     { 0x7bff, 65504.0 },
        { 0x0400, 6.103515625e-05 },                    { 0x0001, 5.9604644775390625e-08 },
        { 0x03ff, 1023.0 / 16777216.0 },                { 0x8001, -5.9604644775390625e-08 },
        { 0x0000, 0.0 },        { 0x7c00, infinity },   { 0xfc00, -infinity },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (halfToDouble (c.half), c.value) << std::hex << c.half;
        // A float holds every half precision value exactly, so no tolerance is needed.
        EXPECT_EQ (halfToFloat (c.half), (float) c.value) << std::hex << c.half;
    }

    // Negative zero equals 0.0, so a row in the table couldn't tell the sign; signbit can.
    EXPECT_TRUE (std::signbit (halfToFloat (0x8000)));
    EXPECT_TRUE (isNaN (halfToFloat (0x7e00)));
    EXPECT_TRUE (isNaN (halfToDouble (0xfc01)));

    EXPECT_TRUE (isFinite (highestDouble));
    EXPECT_FALSE (isFinite (infinity));
    EXPECT_FALSE (isFinite (nan));
    EXPECT_FALSE (isFinite (std::numeric_limits<float>::infinity()));
    EXPECT_TRUE (isFinite (1.0f));
    EXPECT_TRUE (isNaN (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE (isNaN (1.0));
}

//==============================================================================
TEST (AtomicRealSeconds, TimeCodesAtTheDefaultFrameRate)
{
    struct Printed { double seconds; const char* text; };
    // At 50 frames per second, 3725.5 is 1 h, 2 min, 5 s and 0.5 * 50 = 25 frames. Frames are cut,
    // not rounded: 0.999 * 50 = 49.95 shows as 49, so the code never runs ahead into the next
    // second.
    const Printed printed[] = { { 3725.5, "1:02:05:25" }, { 5.0, "0:00:05:00" }, { 0.0, "0:00:00:00" },
                                { 59.999, "0:00:59:49" }, { 36000.02, "10:00:00:01" }, { highestDouble, "+oo" } };

    for (auto& p : printed)
        EXPECT_EQ (Seconds (p.seconds).toString(), p.text) << p.seconds;

    struct Parsed { const char* text; double seconds; };
    // Fields are read from the right, frames first, so "10" is 10 / 50 = 0.2 s and "1:00:00" is
    // one minute. A dot separates fields like a colon: "1.5" is 1 second and 5 frames, 1.1 s. An
    // empty field counts as zero, and a fifth field on the left is ignored.
    const Parsed parsed[] = { { "10", 0.2 }, { "1:00:00", 60.0 }, { "1.5", 1.1 }, { "1:02:05:25", 3725.5 },
                              { "9:1:02:05:25", 3725.5 }, { "1::5", 60.1 }, { "+oo", highestDouble }, { "", 0.0 },
                              { " 2 : 30 ", 2.6 } };

    for (auto& p : parsed)
    {
        Seconds seconds (7.0);
        juce::String message;
        EXPECT_TRUE (seconds.parseText (p.text, message));
        EXPECT_DOUBLE_EQ (seconds.getValue(), p.seconds) << p.text;
    }

    // The arguments run from hours down to frames, then the rate: 3600 + 120 + 3 + 25 / 50.
    EXPECT_EQ (Seconds (1.0, 2.0, 3.0, 25.0, 50.0).getValue(), 3723.5);
    EXPECT_EQ (Seconds (0.0, 0.0, 1.0, 5.0, 0.0).getValue(), 1.0);     // no frames at a rate of 0
    EXPECT_EQ (Seconds().getFrameRate(), 50.0);
    EXPECT_EQ (Seconds().getResolution(), 0.02);
    EXPECT_EQ (Seconds().getDefaultStep(), 1.0);
}

TEST (AtomicRealSeconds, MomentsSinceNineteenSeventyShowAsDates)
{
    // 1e9 seconds is 9 September 2001, 01:46:40 UTC; the day and hour depend on the local time zone.
    const auto text = Seconds (1.0e9).toString();
    EXPECT_TRUE (text.contains ("Sep 2001")) << text;
    EXPECT_TRUE (text.endsWith (":46:40:00")) << text;

    // Just below 8785 hours: still a time code.
    EXPECT_EQ (Seconds (8784.0 * 3600.0).toString(), "8784:00:00:00");

    // Far beyond what a clock shows (a document may hold any finite number): the hours' count holds
    // at its largest, and the minutes are worked out without multiplying it (the sanitizers catch the
    // overflow that would be).
    for (auto huge : { 2.0e49, -2.0e49, 1.0e19 * 3600.0 })
    {
        // The largest 64-bit count, 2^63 - 1, rounds to 2^63 as a double, which is the number
        // compared here. The cast comes before std::abs because the lowest 64-bit integer has no
        // positive counterpart.
        EXPECT_EQ (std::abs ((double) Seconds::getTimeCode (huge, 50.0).hours), 9.2233720368547758e18) << huge;
        EXPECT_TRUE (Seconds (huge).toString().isNotEmpty()) << huge;
    }

    // Each part carries the sign: -7265 is -(2 * 3600 + 60 + 5).
    const auto near = Seconds::getTimeCode (-7265.0, 50.0);
    EXPECT_EQ (near.hours, -2);
    EXPECT_EQ (near.minutes, -1);
    EXPECT_EQ (near.seconds, -5);
}

// GoogleTest names a suite after its fixture class, so an empty subclass gives these tests a suite
// of their own while sharing the helpers of the base.
class AtomicRealSecondsModel : public AtomicNumberModelTest {};

TEST_F (AtomicRealSecondsModel, TheNearestTimeBaseGivesTheFrameRate)
{
    auto holder = createHolder();
    auto rational = createRational (25, 1);
    ASSERT_NE (rational, nullptr);

    EXPECT_EQ (holder->time.getFrameRate(), 50.0);
    // The rate follows the holder's current timeBase. The same time object answers 50, 25, 0 and
    // 50 again as timeBase is switched, without a call that tells it so.
    holder->timeBase = rational.get();
    EXPECT_EQ (holder->time.getFrameRate(), 25.0);
    EXPECT_EQ (holder->time.getResolution(), 0.04);

    // Below 25 frames per second the frames count up to 24.
    holder->time.setValue (0.99);
    // 0.99 * 25 = 24.75, cut to frame 24.
    EXPECT_EQ (holder->time.toString(), "0:00:00:24");
    juce::String message;
    EXPECT_TRUE (holder->time.parseText ("1:12", message));
    // 1 second and 12 / 25 of a second.
    EXPECT_DOUBLE_EQ (holder->time.getValue(), 1.48);

    // A Rational with a zero denominator counts no frames.
    auto zero = createRational (25, 0);
    holder->timeBase = zero.get();
    EXPECT_EQ (holder->time.getFrameRate(), 0.0);
    // One frame lasts 1 / rate, so a rate of 0 needs its own case; the resolution is then 0 rather
    // than infinity.
    EXPECT_EQ (holder->time.getResolution(), 0.0);
    holder->time.setValue (2.5);
    EXPECT_EQ (holder->time.toString(), "0:00:02:00");
    EXPECT_TRUE (holder->time.parseText ("3:10", message));
    // Without a frame rate the frame field adds nothing: the 10 is dropped here, just as the half
    // second was missing from the text above.
    EXPECT_EQ (holder->time.getValue(), 3.0);

    // Locals are destroyed in reverse order, so zero goes before holder; after this line the
    // holder no longer refers to it. It also shows that the default rate returns.
    holder->timeBase = nullptr;
    EXPECT_EQ (holder->time.getFrameRate(), 50.0);
}

TEST_F (AtomicRealSecondsModel, LoadsTheOlderTimeForm)
{
    auto older = makeState();
    older->addVariable ("time", makeState (12.5));
    older->addVariable ("frames", makeState (3));

    Seconds seconds;
    CollectedReports reports;
    EXPECT_TRUE (loadState (seconds, older, reports)) << reports.text();
    // The value comes from "time" alone. Adding 3 frames at 50 per second would have given 12.56.
    EXPECT_EQ (seconds.getValue(), 12.5);

    EXPECT_TRUE (loadState (seconds, makeState (7), reports));
    EXPECT_EQ (seconds.getValue(), 7.0);
    EXPECT_TRUE (loadState (seconds, makeState (-7.0), reports));    // never negative
    EXPECT_EQ (seconds.getValue(), 0.0);
}

//==============================================================================
TEST (AtomicRealRelativeTime, ParsesDurationsInWords)
{
    struct Parsed { const char* text; double seconds; };
    // A number without a unit is seconds, so "1m30" is 90. A month counts as 31 days and a year as
    // 365. A leading minus applies to the whole text: "-1 hr 30 min" is -(3600 + 1800), not -3600
    // + 1800. "m", "ms", "min" and "months" begin alike and must be told apart.
    const Parsed parsed[] = {
        { "1h30m", 5400.0 },                { "2 days", 172800.0 },             { "90", 90.0 },
        { "500 milliseconds", 0.5 },        { "30 seconds", 30.0 },             { "1 second", 1.0 },
        { "5 secs", 5.0 },                  { "1 hr 30 min", 5400.0 },          { "2 HOURS, 15 minutes", 8100.0 },
        { "1 week 2 days", 777600.0 },      { "1 year", 31536000.0 },           { "2 months", 5356800.0 },
        { "1m30", 90.0 },                   { "250 ms", 0.25 },                 { "3 msecs", 0.003 },
        { "1.5h", 5400.0 },                 { "1e3s", 1000.0 },                 { "-1 hr 30 min", -5400.0 },
        { "-90", -90.0 },                   { "", 0.0 },                        { "0", 0.0 },
        { "+oo", highestDouble },           { "-oo", lowestDouble },
    };

    for (auto& p : parsed)
    {
        RelativeTime time (7.0);
        juce::String message;
        EXPECT_TRUE (time.parseText (p.text, message)) << p.text;
        // The tolerance scales with the expected value, so the rows that expect 0 must match
        // exactly.
        EXPECT_NEAR (time.getValue(), p.seconds, std::abs (p.seconds) * 1.0e-12) << p.text;
    }
}

TEST (AtomicRealRelativeTime, PrintsJuceDescriptionsThatReadBack)
{
    EXPECT_EQ (RelativeTime (0.0).toString(), "0");
    EXPECT_EQ (RelativeTime (5400.0).toString(), "1 hr 30 mins");
    EXPECT_EQ (RelativeTime (highestDouble).toString(), "+oo");
    EXPECT_EQ (RelativeTime (lowestDouble).toString(), "-oo");

    for (auto seconds : { 5400.0, 30.0, 1.0, 0.25, 172800.0, 777600.0, 90.0, -5400.0, -45.0, 1.0e17, highestDouble, lowestDouble })
    {
        RelativeTime time;
        juce::String message;
        const auto text = RelativeTime (seconds).toString();
        // Ties the printer to the parser: a change to the words toString writes has to stay within
        // what parseText understands.
        EXPECT_TRUE (time.parseText (text, message));
        EXPECT_NEAR (time.getValue(), seconds, std::abs (seconds) * 1.0e-12) << text;
    }

    // For NaN the wording is left open; the text just mustn't be empty.
    EXPECT_FALSE (RelativeTime (nan).toString().isEmpty());
}

//==============================================================================
class AtomicRealModel : public AtomicNumberModelTest {};

TEST_F (AtomicRealModel, ClassesDeclareTheirRangesAndUnits)
{
    struct Case { const char* name; double minimum; double maximum; bool bounded; const char* unit; double initial; };

    // The initial value isn't raised to the minimum: StrictlyPositivePixels and Illuminance start
    // at 0 with a minimum of 1. A false bounded flag doesn't mean that limits are ignored, since
    // PositiveReal has one and still replaces negatives.
    const Case cases[] = {
        { "Real", lowestDouble, highestDouble, false, "", 0.0 },
        { "PositiveReal", 0.0, highestDouble, false, "", 0.0 },
        { "UnboundedPercentage", 0.0, 1.0, false, "%", 0.0 },
        { "Percentage", 0.0, 1.0, true, "%", 0.0 },
        { "SignedPercentage", -1.0, 1.0, true, "%", 0.0 },
        { "Angle", lowestDouble, highestDouble, false, "deg", 0.0 },
        { "SignedAngle", -pi, pi, true, "deg", 0.0 },
        { "SingleTurnAngle", 0.0, 2.0 * pi, true, "deg", 0.0 },
        { "PositiveAngle", 0.0, pi, true, "deg", 0.0 },
        { "Meters", lowestDouble, highestDouble, false, "m", 0.0 },
        { "PositiveMeters", 0.0, highestDouble, false, "m", 0.0 },
        { "Millimeters", lowestDouble, highestDouble, false, "mm", 0.0 },
        { "PositiveMillimeters", 0.0, highestDouble, false, "mm", 0.0 },
        { "Pixels", lowestDouble, highestDouble, false, "px", 0.0 },
        { "PositivePixels", 0.0, highestDouble, false, "px", 0.0 },
        { "StrictlyPositivePixels", 1.0, highestDouble, false, "px", 0.0 },
        { "Seconds", 0.0, highestDouble, false, "s", 0.0 },
        { "Milliseconds", 0.0, highestDouble, false, "ms", 0.0 },
        { "LuminousPower", 0.0, highestDouble, false, "lm", 0.0 },
        { "Illuminance", 1.0, highestDouble, false, "lx", 0.0 },
        { "Brightness", 0.0, highestDouble, false, "nit", 0.0 },
        { "Frequency", 0.0, highestDouble, false, "Hz", 0.0 },
        { "Decibel", 0.0, highestDouble, false, "dB", 1.0 },
        { "RelativeTime", lowestDouble, highestDouble, false, "", 0.0 },
    };

    for (auto& c : cases)
    {
        auto object = create (c.name);
        auto* real = dynamic_cast<Real*> (object.get());
        // Stops the whole test, not just this row, because the lines below dereference the
        // pointer.
        ASSERT_NE (real, nullptr) << c.name;
        EXPECT_EQ (real->getMinimum(), c.minimum) << c.name;
        EXPECT_EQ (real->getMaximum(), c.maximum) << c.name;
        EXPECT_EQ (real->isBounded(), c.bounded) << c.name;
        EXPECT_EQ (real->getUnit(), c.unit) << c.name;
        EXPECT_EQ (real->getValue(), c.initial) << c.name;
    }

    // Presets and differences are declared as State texts that must parse.
    struct Declared { const char* name; const char* attribute; int numVariables; };
    const Declared declared[] = { { "Real", "presets", 1 }, { "UnboundedPercentage", "presets", 5 }, { "Percentage", "presets", 5 },
                                  { "SignedPercentage", "presets", 5 }, { "Angle", "presets", 7 }, { "Decibel", "presets", 2 } };

    for (auto& d : declared)
    {
        const auto state = findClass (d.name)->getAttribute (d.attribute);
        ASSERT_NE (state, nullptr) << d.name;
        EXPECT_EQ (state->getNumVariables(), d.numVariables) << d.name;
    }

    // Presets are held in radians: 10 turns * 2 pi.
    EXPECT_NEAR (findClass ("Angle")->getAttribute ("presets")->findVariableValue ("10turns")->getReal(), 20.0 * pi, 1.0e-12);
    // A difference can be negative, such as 0.2 - 0.9 = -0.7, which Percentage would cut to 0. The
    // "diff" attribute names a class whose range can hold it.
    EXPECT_EQ (findClass ("Percentage")->getClassAttribute ("diff", nullptr), findClass ("SignedPercentage"));
    EXPECT_EQ (findClass ("PositiveMillimeters")->getClassAttribute ("diff", nullptr), findClass ("Millimeters"));
    EXPECT_TRUE (findClass ("Decibel")->getBooleanAttribute ("displayInRedIfDifferentFromDefaultValue", false));
    // Covers the digits, both field separators and the characters of "+oo". There is no minus, in
    // line with the minimum of 0.
    EXPECT_EQ (findClass ("Seconds")->getStringAttribute ("allowedCharacters", {}), "0123456789:.o+");
    // The name a class is found by and the name it returns can differ.
    EXPECT_EQ (findClass ("PositivePixels")->getName(), "Pixels");
}

TEST_F (AtomicRealModel, AnglesLoadDegreeTexts)
{
    Angle angle;
    CollectedReports reports;
    EXPECT_TRUE (loadState (angle, makeState ("45 deg"), reports)) << reports.text();
    EXPECT_NEAR (angle.getValue(), pi / 4.0, 1.0e-15);

    // The type of the state decides the unit: a text is read as degrees, a number is taken as
    // radians.
    EXPECT_TRUE (loadState (angle, makeState (2), reports));
    EXPECT_EQ (angle.getValue(), 2.0);

    // Loading is stricter than parseText, which reads "abc" as 0: an unknown unit is refused and
    // reported.
    EXPECT_FALSE (loadState (angle, makeState ("45 grad"), reports));
    EXPECT_TRUE (reports.text().contains ("Wrong type")) << reports.text();
}

TEST_F (AtomicRealModel, EveryClassRoundTripsThroughItsState)
{
    // Several of these values need more digits than toString prints, which a saved state in that
    // short form would lose.
    Real real (0.1);
    PositiveReal positive (1.0e-300);
    UnboundedPercentage unbounded (1.5);
    Percentage percentage (0.33);
    SignedPercentage signedPercentage (-0.75);
    Angle angle (2.0 * pi + pi / 2.0);
    SignedAngle signedAngle (-pi);
    SingleTurnAngle singleTurn (pi / 3.0);
    PositiveAngle positiveAngle (pi / 7.0);
    Meters meters (-12.345);
    PositiveMeters positiveMeters (4.0);
    Millimeters millimeters (0.5);
    PositiveMillimeters positiveMillimeters (12.0);
    Pixels pixels (-3.25);
    PositivePixels positivePixels (640.0);
    StrictlyPositivePixels strictPixels (1.5);
    Seconds seconds (3725.5);
    Milliseconds milliseconds (16.666666666666668);
    LuminousPower luminousPower (800.0);
    Illuminance illuminance (500.0);
    Brightness brightness (1000.0);
    Frequency frequency (440.0);
    Decibel decibel (0.5);
    RelativeTime relative (-5400.0);
    // A second RelativeTime covers the "no limit" value, which prints as +oo instead of a duration
    // in words.
    RelativeTime unlimited (highestDouble);

    // Lists the same classes as the table of ranges and units above, so a new class needs a row in
    // both.
    const std::pair<const Object*, const char*> objects[] = {
        { &real, "Real" }, { &positive, "PositiveReal" }, { &unbounded, "UnboundedPercentage" }, { &percentage, "Percentage" },
        { &signedPercentage, "SignedPercentage" }, { &angle, "Angle" }, { &signedAngle, "SignedAngle" },
        { &singleTurn, "SingleTurnAngle" }, { &positiveAngle, "PositiveAngle" }, { &meters, "Meters" },
        { &positiveMeters, "PositiveMeters" }, { &millimeters, "Millimeters" }, { &positiveMillimeters, "PositiveMillimeters" },
        { &pixels, "Pixels" }, { &positivePixels, "PositivePixels" }, { &strictPixels, "StrictlyPositivePixels" },
        { &seconds, "Seconds" }, { &milliseconds, "Milliseconds" }, { &luminousPower, "LuminousPower" },
        { &illuminance, "Illuminance" }, { &brightness, "Brightness" }, { &frequency, "Frequency" }, { &decibel, "Decibel" },
        { &relative, "RelativeTime" }, { &unlimited, "RelativeTime" },
    };

    for (auto& [object, name] : objects)
        expectRoundTrips (*object, name);
}

} // namespace
