/*
 * Checks how text and stored values are written into a parameter's value object. colorFromText
 * turns text into a colour, assignValueFromText chooses a rule by the class of the target and
 * writes into it, and assignParameterValue carries a value over to an object of another class and
 * returns whether it could. Targets are changed in place, so each case starts from a known value
 * that shows whether anything was written. Conversion errors arrive in the fixture's reports list.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tool/ParameterValueConversion.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo::elementtest
{
namespace
{

class PalvoSDKParameterValueConversionTest : public ElementTest {};

TEST_F (PalvoSDKParameterValueConversionTest, ColorFromTextReadsNamesAndSixOrEightDigits)
{
    // Digits are read as red, green, blue and then alpha, while getARGB puts alpha first:
    // "ff000080" becomes 0x80ff0000. Six digits give an opaque colour. Text that cannot be read
    // gives 0x00000000, the same result as the name transparentBlack.
    struct Case { const char* text; juce::uint32 argb; };
    const Case cases[] =
    {
        { "red",              0xffff0000 },
        { "  Red ",           0xffff0000 },   // names are trimmed and looked up in any case
        { "ff000080",         0x80ff0000 },
        { "00FF00",           0xff00ff00 },
        { "0xFF0000",         0xffff0000 },   // the digits are lower-cased after the prefix is seen
        { "0XFF0000",         0x00000000 },   // the prefix is "0x" only
        { "ff000",            0x00000000 },   // five digits
        { "ff0000800",        0x00000000 },   // nine digits
        { "gg0000",           0x00000000 },
        { "transparentBlack", 0x00000000 },
        { "",                 0x00000000 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (colorFromText (c.text).getARGB(), c.argb);
    }
}

TEST_F (PalvoSDKParameterValueConversionTest, TextIsParsedByTheExactClassOfTheTarget)
{
    // Where a rule applies, before differs from after, so an untouched target would fail. Where
    // none applies the two are equal. For a Boolean, "true" in any case and the number 2 give
    // true, while "0" and "yes" give false. An Integer reads leading digits, so "42abc" gives 42
    // and "abc" gives 0.
    struct Case { const char* className; const char* text; const char* before; const char* after; };
    const Case cases[] =
    {
        { "Boolean",         "TRUE",     "false",   "true" },
        { "Boolean",         "tRuE",     "false",   "true" },
        { "Boolean",         "2",        "false",   "true" },
        { "Boolean",         "0",        "true",    "false" },
        { "Boolean",         "yes",      "true",    "false" },
        { "Integer",         "42abc",    "7",       "42" },
        { "Integer",         "abc",      "7",       "0" },
        { "Integer",         " -12",     "7",       "-12" },
        { "Integer",         "99999999999999999999", "7", "2147483647" },   // saturated, never overflowing
        { "Percentage",      "0.25",     "0.5",     "0.5" },      // no rule for any other class
        { "PositiveReal",    "3",        "1",       "1" },        // nor for a class derived from Real
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.className) + " from " + c.text);
        auto target = std::unique_ptr<zek::Object> (zek::findClass (c.className)->createObject());
        ASSERT_NE (target, nullptr);
        zek::ExecutionContext context;
        ASSERT_TRUE (zek::loadObjectFromState (*target, context, zek::State::readFromText (context, c.before, "before"), false));

        assignValueFromText (c.text, *target);

        // The expected object is loaded from text in the same way as the starting value, so one
        // equals call serves all the classes in the table.
        auto expected = std::unique_ptr<zek::Object> (zek::findClass (c.className)->createObject());
        ASSERT_TRUE (zek::loadObjectFromState (*expected, context, zek::State::readFromText (context, c.after, "after"), false));
        EXPECT_TRUE (target->equals (*expected)) << target->toString();
    }
    // Neither unreadable text such as "abc" nor a class without a rule is reported.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    // Colours: an opaque colour drops the alpha of the text, a colour with alpha keeps it.
    zek::Color colour (0.0);
    zek::ColorWithAlpha withAlpha;
    assignValueFromText ("ff000080", colour);
    assignValueFromText ("ff000080", withAlpha);
    EXPECT_EQ (colour.getColour().getARGB(), 0xffff0000);
    EXPECT_EQ (withAlpha.getColour().getARGB(), 0x80ff0000);
}

TEST_F (PalvoSDKParameterValueConversionTest, ARealTakesTheSinglePrecisionValueOfItsText)
{
    zek::Real value (0.0);
    assignValueFromText ("0.1", value);
    // The text passes through a float, so the stored double is the widened 0.1f, slightly above
    // 0.1. Reading it in double precision would fail both checks.
    EXPECT_EQ (value.getValue(), (double) 0.1f);
    EXPECT_NE (value.getValue(), 0.1);
}

TEST_F (PalvoSDKParameterValueConversionTest, SecondsReadATimeCodeAndReportAnythingElse)
{
    zek::Seconds seconds (3.0);
    assignValueFromText ("1:02:00", seconds);   // minutes, seconds, frames
    // One minute and two seconds with no frames: 60 + 2 = 62. The starting 3.0 is replaced, not
    // added to.
    EXPECT_DOUBLE_EQ (seconds.getValue(), 62.0);
    EXPECT_TRUE (reports.isEmpty());

    for (auto* bad : { "soon", "" })
    {
        SCOPED_TRACE (bad);
        // Cleared for each text so that the size check below counts only the report of this one.
        reports.clear();
        assignValueFromText (bad, seconds);
        // Failed text leaves the last good value in place.
        EXPECT_DOUBLE_EQ (seconds.getValue(), 62.0);
        ASSERT_EQ (reports.size(), 1);
        EXPECT_TRUE (reports[0].startsWith ("error: Conversion to seconds: ")) << reports[0];
    }
}

TEST_F (PalvoSDKParameterValueConversionTest, AStoredValueCarriesOverToAParameterOfAnotherClass)
{
    zek::StringObject text;
    text.set ("TRUE");
    zek::Trigger trigger;
    // Starts as true so that the trigger, which gives false, makes a visible change.
    zek::Boolean flag (true);
    zek::Real real (0.75);
    zek::Percentage percentage (0.1);
    zek::Color colour (0.5);

    EXPECT_TRUE (assignParameterValue (text, flag));
    EXPECT_TRUE (flag.getValue());
    EXPECT_TRUE (assignParameterValue (trigger, flag));
    EXPECT_FALSE (flag.getValue());

    // A text for a class without a text rule still counts as carried over.
    EXPECT_TRUE (assignParameterValue (text, percentage));
    EXPECT_DOUBLE_EQ (percentage.getValue(), 0.1);

    EXPECT_TRUE (assignParameterValue (real, percentage));
    EXPECT_DOUBLE_EQ (percentage.getValue(), 0.75);

    // Unrelated classes: nothing changes.
    EXPECT_FALSE (assignParameterValue (colour, flag));
    EXPECT_FALSE (flag.getValue());
    // A trigger is accepted for a Boolean but not for a Real, so the target's class matters as
    // much as the source's.
    EXPECT_FALSE (assignParameterValue (trigger, real));
    EXPECT_DOUBLE_EQ (real.getValue(), 0.75);
}

} // namespace
} // namespace palvo::elementtest
