#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/TimeDefaultWidget.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace flox::test
{
namespace
{

/** The moments the widgets edit; "fixed" is read-only. */
class AppointmentRecord : public zek::Object
{
public:
    zek::Time start;
    zek::Time fixed;
};

class AppointmentRecordClass : public zek::CppClassOf<AppointmentRecord, AppointmentRecordClass>
{
public:
    AppointmentRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AppointmentRecord, start, "Time", false),
        ZEK_VARIABLE (AppointmentRecord, fixed, "Time", true) } }) {}
};

class AppointmentHistoryService : public SpaceHistoryService
{
public:
    AppointmentHistoryService() : SpaceHistoryService ("timeWidgets") {}
};

using AppointmentHistoryServiceClass = SpaceHistoryServiceClassOf<AppointmentHistoryService>;

class TimeWidgetTestLibrary : public zek::Library
{
public:
    TimeWidgetTestLibrary()                 { addRegistrations (rows); }
    ~TimeWidgetTestLibrary() override       { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "TimeWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<AppointmentRecordClass>          ("AppointmentRecord"),
        zek::registerClass<AppointmentHistoryServiceClass>  ("AppointmentHistoryService"),
    };
};

/** Runs the test in Coordinated Universal Time (the field shows local time) and gives the time zone
    back afterwards; must be built before anything reads a time. */
class UtcZone
{
public:
    UtcZone()
    {
        if (const auto* zone = std::getenv ("TZ"))
            previous = zone;

        setenv ("TZ", "UTC", 1);
        tzset();
    }

    ~UtcZone()
    {
        if (previous)
            setenv ("TZ", previous->c_str(), 1);
        else
            unsetenv ("TZ");

        tzset();
    }

private:
    std::optional<std::string> previous;
};

//==============================================================================
/** An appointment record as the root of a space that records its steps, in UTC. */
class TimeWidgetTest : public RecordWidgetTest<SkinFolderTest, AppointmentHistoryService, AppointmentRecord>
{
protected:
    TimeWidgetTest() : RecordWidgetTest (std::make_unique<TimeWidgetTestLibrary>(), "AppointmentRecord") {}

    static juce::Time utc (int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0, int milliseconds = 0)
    {
        return juce::Time (year, month - 1, day, hours, minutes, seconds, milliseconds, false);
    }

    /** The editor's text replaced as typing does (with change messages). */
    static void type (DateEditor& editor, const juce::String& text)
    {
        editor.selectAll();
        editor.insertTextAtCaret (text);
    }

    UtcZone zone;
};

//==============================================================================
TEST_F (TimeWidgetTest, TheLookAndFeelGivesTimesADateFieldShowingTheTarget)
{
    record->start.setValue (utc (2021, 3, 5, 14, 7, 9, 600), zek::Notify::no);

    auto* made = createDefaultValueWidget (&record->start, nullptr);
    ASSERT_NE (made, nullptr);
    made->addReference();
    widgets.push_back (made);
    auto* widget = dynamic_cast<TimeDefaultWidget*> (made);
    ASSERT_NE (widget, nullptr) << made->getClass()->getName();
    EXPECT_TRUE (widget->getClass()->inheritsFrom (zek::findClass ("ValueWidget(Time)")));

    showWidget (*widget, 200, 20);
    auto* editor = widget->getEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "05/03/2021 14:07:09");
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_TRUE (editor->isEnabled());

    // The target's own changes come back into the field; no time is an empty field.
    record->start.setValue (utc (1999, 12, 31, 23, 59, 58));
    EXPECT_EQ (editor->getText(), "31/12/1999 23:59:58");
    record->start.setValue (juce::Time (0));
    EXPECT_EQ (editor->getText(), "");
    EXPECT_TRUE (steps().isEmpty()) << "showing records nothing";

    // The default size holds the whole date in the editor's font.
    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_GT (width, editor->getFont().getStringWidth ("28/02/2021 00:00:00") + editor->getLeftIndent());
    EXPECT_EQ (height, 20);
}

TEST_F (TimeWidgetTest, ACommittedTextSetsTheDateItReadsAsWithoutAnUndoStep)
{
    struct Commit { const char* what; std::function<void (DateEditor&)> act; };
    const Commit commits[] =
    {
        { "Return",     [] (DateEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "Escape",     [] (DateEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "focus lost", [] (DateEditor& e) { e.focusLost (juce::Component::focusChangedByMouseClick); } },
    };

    auto* widget = make<TimeDefaultWidget> ("TimeDefaultWidget", &record->start, true, 200, 20);
    // A second field on the same date shows what the first one writes: the change is announced.
    auto* other = make<TimeDefaultWidget> ("TimeDefaultWidget", &record->start, true, 200, 20);
    ASSERT_TRUE (widget != nullptr && other != nullptr);
    auto* editor = widget->getEditor();
    ASSERT_TRUE (editor != nullptr && other->getEditor() != nullptr);

    for (const auto& commit : commits)
    {
        SCOPED_TRACE (commit.what);
        record->start.setValue (utc (2021, 1, 10, 8, 30), zek::Notify::yes);
        service->history.clear ("Open");

        // Typing alone changes nothing; the commit writes the date held to a valid one.
        type (*editor, "31/02/2021");
        pumpMessages (30);
        EXPECT_EQ (record->start.getValue(), utc (2021, 1, 10, 8, 30));
        EXPECT_EQ (other->getEditor()->getText(), "10/01/2021 08:30:00");

        commit.act (*editor);
        pumpMessages (30);
        EXPECT_EQ (record->start.getValue(), utc (2021, 2, 28));
        EXPECT_EQ (editor->getText(), "28/02/2021 00:00:00");
        EXPECT_EQ (other->getEditor()->getText(), "28/02/2021 00:00:00");
        EXPECT_TRUE (steps().isEmpty()) << "no undo step: " << steps().joinIntoString ("|");

        // A relative date counts from the editor's clock.
        editor->setClock ([] { return juce::Time (2021, 0, 31, 13, 45, 27, 250, false); });
        type (*editor, "+1 month");
        commit.act (*editor);
        pumpMessages (30);
        EXPECT_EQ (record->start.getValue(), utc (2021, 3, 3, 13, 45));
        EXPECT_EQ (editor->getText(), "03/03/2021 13:45:00");
        EXPECT_EQ (other->getEditor()->getText(), "03/03/2021 13:45:00");

        // A cleared field is no time.
        type (*editor, "");
        commit.act (*editor);
        pumpMessages (30);
        EXPECT_TRUE (record->start.isNull());
        EXPECT_EQ (editor->getText(), "");
        EXPECT_EQ (other->getEditor()->getText(), "");
        EXPECT_TRUE (steps().isEmpty());
        editor->setClock (nullptr);
    }
}

TEST_F (TimeWidgetTest, ATextThatReadsAsTheTargetWritesNothing)
{
    // The field shows whole seconds: leaving it untouched keeps the milliseconds and records nothing.
    record->start.setValue (utc (2021, 3, 5, 14, 7, 9, 600), zek::Notify::no);
    auto* widget = make<TimeDefaultWidget> ("TimeDefaultWidget", &record->start, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto* editor = widget->getEditor();
    ASSERT_NE (editor, nullptr);

    for (const juce::String text : { "05/03/2021 14:07:09", "05032021140709" })
    {
        type (*editor, text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (30);
        EXPECT_EQ (record->start.getValue(), utc (2021, 3, 5, 14, 7, 9, 600)) << text;
        EXPECT_EQ (editor->getText(), "05/03/2021 14:07:09") << text;
    }

    // An empty field over no time is no change either.
    record->start.setValue (juce::Time (0), zek::Notify::yes);
    editor->focusLost (juce::Component::focusChangedByMouseClick);
    pumpMessages (30);
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("|");
}

TEST_F (TimeWidgetTest, AReadOnlyTargetOrNoTargetTakesNothing)
{
    record->fixed.setValue (utc (2020, 2, 29, 12), zek::Notify::no);
    auto* locked = make<TimeDefaultWidget> ("TimeDefaultWidget", &record->fixed, true, 200, 20);
    auto* open = make<TimeDefaultWidget> ("TimeDefaultWidget", &record->start, true, 200, 20);
    ASSERT_TRUE (locked != nullptr && open != nullptr);
    auto* editor = locked->getEditor();
    ASSERT_TRUE (editor != nullptr && open->getEditor() != nullptr);

    // The read-only date shows its text, without caret, in a field that takes no typing.
    EXPECT_EQ (editor->getText(), "29/02/2020 12:00:00");
    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_FALSE (editor->isCaretVisible());
    EXPECT_FALSE (editor->isEnabled());
    EXPECT_FALSE (locked->isEnabled());
    EXPECT_FALSE (open->getEditor()->isReadOnly());
    EXPECT_TRUE (open->getEditor()->isCaretVisible());
    EXPECT_TRUE (open->getEditor()->isEnabled());

    editor->setCaretPosition (0);
    editor->keyPressed (juce::KeyPress ('7', 0, '7'));
    editor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (editor->getText(), "29/02/2020 12:00:00");

    // Even a text put in from code is never written to it.
    type (*editor, "01/01/2000");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (30);
    EXPECT_EQ (record->fixed.getValue(), utc (2020, 2, 29, 12));

    // Without a target the field is empty, read-only, and commits go nowhere.
    auto* none = make<TimeDefaultWidget> ("TimeDefaultWidget", nullptr, true, 200, 20);
    ASSERT_NE (none, nullptr);
    ASSERT_NE (none->getEditor(), nullptr);
    EXPECT_EQ (none->getEditor()->getText(), "");
    EXPECT_TRUE (none->getEditor()->isReadOnly());
    type (*none->getEditor(), "01/01/2000");
    none->getEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (30);
    EXPECT_TRUE (record->start.isNull());
    EXPECT_TRUE (steps().isEmpty());
}

} // namespace
} // namespace flox::test
