#include "Flox/Utilities/DateEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace flox::test
{
namespace
{
//==============================================================================
/** Runs the test in Coordinated Universal Time (local time is what the editor reads and writes),
    and gives the time zone back afterwards. */
class DateEditorTest : public ::testing::Test
{
protected:
    DateEditorTest()
    {
        if (const auto* zone = std::getenv ("TZ"))
            previousZone = zone;

        setZone ("UTC");
    }

    ~DateEditorTest() override
    {
        if (previousZone)
            setZone (previousZone->c_str());
        else
        {
            unsetenv ("TZ");
            tzset();
        }
    }

    static void setZone (const char* zone)
    {
        setenv ("TZ", zone, 1);
        tzset();
    }

    static juce::Time utc (int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0, int milliseconds = 0)
    {
        return juce::Time (year, month - 1, day, hours, minutes, seconds, milliseconds, false);
    }

    static void pumpMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    /** An editor whose "now" is 31 January 2021, 13:45:27.250. */
    std::unique_ptr<DateEditor> makeEditor() const
    {
        auto editor = std::make_unique<DateEditor> ("date");
        editor->setClock ([now = now] { return now; });
        return editor;
    }

    const juce::Time now = utc (2021, 1, 31, 13, 45, 27, 250);

private:
    std::optional<std::string> previousZone;
};

struct TextChangeCounter : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor&) override    { ++changes; }
    int changes = 0;
};

//==============================================================================
TEST_F (DateEditorTest, AbsoluteDatesAreHeldToValidFieldsAndReadWithOrWithoutSeparators)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] =
    {
        { "31/02/2021",             "28/02/2021 00:00:00" },   // past the month's end: its last day
        { "29/02/2020",             "29/02/2020 00:00:00" },   // a leap year
        { "29/02/2100",             "28/02/2100 00:00:00" },   // a century is not one...
        { "29/02/2000",             "29/02/2000 00:00:00" },   // ...unless divisible by 400
        { "31/04/2021",             "30/04/2021 00:00:00" },
        { "12/13/2021",             "12/12/2021 00:00:00" },   // month past 12
        { "00/05/2021",             "01/05/2021 00:00:00" },   // day 0
        { "05/00/2021",             "05/01/2021 00:00:00" },   // month 0
        { "12/05/2021 10:30",       "12/05/2021 10:30:00" },   // the seconds keep their start
        { "120520211030",           "12/05/2021 10:30:00" },   // the same digits without separators
        { "1205 2021",              "12/05/2021 00:00:00" },   // a token holding two fields
        { "12-05-2021",             "12/05/2021 00:00:00" },   // foreign separators are dropped
        { "1/5/2021 9:05",          "01/05/2021 09:05:00" },   // short fields between separators
        { "12/05/2021 25:61:99",    "12/05/2021 23:59:59" },
        { "31/12/2021 23:59:59",    "31/12/2021 23:59:59" },
        { "ab/cd/2021",             "01/01/2021 00:00:00" },   // unreadable fields read 0, then held
        { "15",                     "15/01/1970 00:00:00" },   // the other fields keep their start
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto time = DateEditor::parseDate (c.typed, now);
        EXPECT_EQ (DateEditor::toCanonicalText (time), c.shown);
        // What is shown reads back as the same moment.
        EXPECT_EQ (DateEditor::parseDate (c.shown, now), time);
    }

    // Nothing but separators is no time at all.
    for (const auto* empty : { "", " ", "//::" })
        EXPECT_EQ (DateEditor::parseDate (empty, now).toMilliseconds(), 0) << '"' << empty << '"';
}

TEST_F (DateEditorTest, RelativeDatesCountDaysMonthsOrYearsFromNow)
{
    const juce::int64 day = 86400 * 1000;

    // Days keep the time of day to the millisecond; months and years keep hours and minutes only.
    struct Case { const char* typed; juce::Time expected; };
    const Case cases[] =
    {
        { "+2",             juce::Time (now.toMilliseconds() + 2 * day) },
        { "+2 days",        juce::Time (now.toMilliseconds() + 2 * day) },
        { "+ 2 d",          juce::Time (now.toMilliseconds() + 2 * day) },
        { "+1 hr",          juce::Time (now.toMilliseconds() + day) },       // no unit among d, m, y: days
        { "+",              now },
        { "+1 month",       utc (2021, 3, 3, 13, 45) },                       // 31 February is 3 March
        { "+13m",           utc (2022, 3, 3, 13, 45) },
        { "+12 months",     utc (2022, 1, 31, 13, 45) },
        { "+1 year",        utc (2022, 1, 31, 13, 45) },
        { "+0 years",       utc (2021, 1, 31, 13, 45) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_EQ (DateEditor::parseDate (c.typed, now), c.expected)
            << DateEditor::toCanonicalText (DateEditor::parseDate (c.typed, now));
    }

    // A leap year's February has one more day to carry over.
    EXPECT_EQ (DateEditor::parseDate ("+1 month", utc (2020, 1, 31, 8, 5, 9)), utc (2020, 3, 2, 8, 5));
}

TEST_F (DateEditorTest, HugeRelativeCountsStopAtTheLastDateThatReadsBack)
{
    for (const auto* typed : { "+99999999999999999999999 years", "+99999999999999999999 months",
                               "+99999999999999999999 days", "+2147483648 d", "+8000 y" })
    {
        SCOPED_TRACE (typed);
        const auto time = DateEditor::parseDate (typed, now);
        EXPECT_GT (time, now);
        EXPECT_LE (time.getYear(), 9999);

        const auto shown = DateEditor::toCanonicalText (time);
        EXPECT_EQ (DateEditor::toCanonicalText (DateEditor::parseDate (shown, now)), shown);
    }

    EXPECT_EQ (DateEditor::parseDate ("+99999 years", now), utc (9999, 1, 31, 13, 45));
}

//==============================================================================
TEST_F (DateEditorTest, TypingKeepsOnlyDigitsSeparatorsAndTheLettersOfTheUnits)
{
    auto editor = makeEditor();
    editor->insertTextAtCaret ("12-05x/2021!\t10:30 +2 monthdayears bcfgiklpquvwz.,;");
    EXPECT_EQ (editor->getText(), "1205/202110:30 +2 monthdayears ");

    EXPECT_EQ (editor->getTextToShowWhenEmpty(), "DD/MM/YYYY HH:mm:ss");
}

TEST_F (DateEditorTest, ReturnEscapeAndLeavingTheFieldRewriteWhatWasUnderstoodWithoutNotifying)
{
    struct Trigger { const char* what; std::function<void (DateEditor&)> act; };
    const Trigger triggers[] =
    {
        { "Return",     [] (DateEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); } },
        // Escape commits like Return: the text is reformatted, not reverted.
        { "Escape",     [] (DateEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "focus lost", [] (DateEditor& e) { e.focusLost (juce::Component::focusChangedByMouseClick); } },
    };

    for (const auto& trigger : triggers)
    {
        SCOPED_TRACE (trigger.what);
        auto editor = makeEditor();
        TextChangeCounter counter;
        editor->addListener (&counter);

        editor->insertTextAtCaret ("31/02/2021");
        pumpMessages();
        ASSERT_GT (counter.changes, 0) << "typing notifies";
        const auto typedChanges = counter.changes;

        trigger.act (*editor);
        pumpMessages();
        EXPECT_EQ (editor->getText(), "28/02/2021 00:00:00");
        EXPECT_EQ (editor->getTime(), utc (2021, 2, 28));
        EXPECT_EQ (counter.changes, typedChanges) << "the rewrite sends no change message";

        // A relative date is counted from the editor's clock and shown as the date it gave.
        editor->setText ("+1 month", false);
        trigger.act (*editor);
        pumpMessages();
        EXPECT_EQ (editor->getText(), "03/03/2021 13:45:00");

        // A cleared field stays empty.
        editor->clear();
        trigger.act (*editor);
        pumpMessages();
        EXPECT_EQ (editor->getText(), "");
        EXPECT_EQ (editor->getTime().toMilliseconds(), 0);

        editor->removeListener (&counter);
    }
}

TEST_F (DateEditorTest, SetTimeShowsTheCanonicalTextOrNothingForTheTimeZero)
{
    auto editor = makeEditor();
    TextChangeCounter counter;
    editor->addListener (&counter);

    editor->setTime (utc (2021, 3, 5, 14, 7, 9, 600), juce::dontSendNotification);
    EXPECT_EQ (editor->getText(), "05/03/2021 14:07:09");
    EXPECT_EQ (editor->getTime(), utc (2021, 3, 5, 14, 7, 9)) << "the text holds whole seconds";
    EXPECT_EQ (counter.changes, 0);

    editor->setTime (juce::Time (0), juce::sendNotification);
    EXPECT_EQ (editor->getText(), "");
    pumpMessages();
    EXPECT_EQ (counter.changes, 1);

    // Other time zones: the text is local time, and an empty field is still no time.
    setZone ("Asia/Kolkata");
    editor->setTime (utc (2021, 3, 5, 14, 7, 9), juce::dontSendNotification);
    EXPECT_EQ (editor->getText(), "05/03/2021 19:37:09");
    EXPECT_EQ (editor->getTime(), utc (2021, 3, 5, 14, 7, 9));

    setZone ("America/New_York");
    EXPECT_EQ (DateEditor::parseDate ("", now).toMilliseconds(), 0);
    // The fields start from the time of day of the time 0 there: 19:00 local, midnight UTC.
    EXPECT_EQ (DateEditor::parseDate ("05/03/2021", now), utc (2021, 3, 6));

    editor->removeListener (&counter);
}

} // namespace
} // namespace flox::test
