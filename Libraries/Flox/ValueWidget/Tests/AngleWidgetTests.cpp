/*
 * Checks the angle editor and its degrees and turns fields against one angle of the fixture's
 * holder. Most tests call showAngleEditor() first, which fills the pointers the text helpers and
 * the test bodies dereference. They then change the angle directly, by typed text, by drags or by
 * a commit, and compare the stored angle, the shown texts and the undo steps. The last two tests
 * cover the layout at given widths and the choice of widget class for a target. Cases that start
 * from a set angle clear the history first, so that the step they look for is the one the edit
 * made.
 */
#include "Flox/ValueWidget/Tests/MeasureWidgetTestSupport.h"
#include "Flox/ValueWidget/AngleDefaultWidget.h"
#include "Flox/ValueWidget/AngleDegreeWidget.h"
#include "Flox/ValueWidget/AngleTurnWidget.h"

namespace flox::test
{
namespace
{

class AngleWidgetTest : public MeasureWidgetTest
{
protected:
    /** An angle editor over the holder's angle, width by 20, and its two fields. */
    AngleDefaultWidget* showAngleEditor (int width = 200)
    {
        editor = show<AngleDefaultWidget> ("AngleDefaultWidget", &holder->angle, width, 20);

        // The count is checked before the children are fetched by index: an editor with a wrong
        // target holds a single label, so index 1 would not exist.
        if (editor == nullptr || editor->widget.getNumWidgets() != 2)
        {
            ADD_FAILURE() << "the angle editor holds its two fields";
            return nullptr;
        }

        degrees = dynamic_cast<AngleDegreeWidget*> (editor->widget.getWidget (0));
        turns = dynamic_cast<AngleTurnWidget*> (editor->widget.getWidget (1));
        EXPECT_NE (degrees, nullptr) << "degrees on the left";
        EXPECT_NE (turns, nullptr) << "turns on the right";
        // Null when either field has another class, so that the caller's ASSERT_NE ends the test
        // before a null field pointer is used.
        return degrees != nullptr && turns != nullptr ? editor : nullptr;
    }

    juce::String degreesText() const    { return degrees->getContentComponent()->getText(); }
    juce::String turnsText() const      { return turns->getContentComponent()->getText(); }

    AngleDefaultWidget* editor = nullptr;
    AngleDegreeWidget* degrees = nullptr;
    AngleTurnWidget* turns = nullptr;
};

TEST_F (AngleWidgetTest, AngleFieldsShowTheDegreesWithinTheTurnAndTheWholeTurns)
{
    ASSERT_NE (showAngleEditor(), nullptr);

    // Set after the editor is shown: each change of the angle reaches both fields.
    struct Case { double degrees; const char* degreesShown; const char* turnsShown; };
    // Whole turns are split off towards zero, so both parts share the sign: 450 is 1 turn and 90
    // degrees, -450 is -1 turn and -90. A remainder that would print as 360.000 shows as 0 without
    // raising the turns field, which is why 359.9995 expects "0" in both.
    const Case cases[] =
    {
        { -30.0,      "-30.000 deg",  "0" },     // the remainder keeps the sign
        { 359.9995,   "0 deg",        "0" },     // three decimals would show a whole turn
        { 359.998,    "359.998 deg",  "0" },
        { -359.9995,  "0 deg",        "0" },
        { 450.0,      "90.000 deg",   "1" },
        { -450.0,     "-90.000 deg",  "-1" },
        { 720.0,      "0 deg",        "2" },
        { 0.0000004,  "0 deg",        "0" },
        { 12.3456,    "12.346 deg",   "0" },
    };

    // One editor serves all cases in turn, so each case also shows that nothing of the previous
    // text stays behind.
    for (const auto& c : cases)
    {
        holder->angle.setDegrees (c.degrees);
        EXPECT_EQ (degreesText(), c.degreesShown) << c.degrees;
        EXPECT_EQ (turnsText(), c.turnsShown) << c.degrees;
    }
}

TEST_F (AngleWidgetTest, AngleDegreesTypedKeepTheTurnsAsOneUndoableStep)
{
    ASSERT_NE (showAngleEditor(), nullptr);

    struct Case
    {
        const char* typed; int startTurns; double startDegrees;
        int turnsAfter; double degreesAfter; const char* degreesShown; const char* stepEnd; bool reportsError;
    };
    // Typed degrees lose their whole turns, and the stored turns stay: "450" over 1 turn leaves 1
    // turn and 90 degrees, not 2 turns, and "-400" over 0 turns leaves -40. The step's name drops
    // a zero degrees part, hence " to 2 turns" for "720". The unclosed "3*(2" is reported, yet
    // still commits 0 degrees as a step.
    const Case cases[] =
    {
        { "450",    1, 10.0,  1, 90.0,   "90.000 deg",  " to 1 turn and 90 deg", false },
        { "-30",    0, 45.0,  0, -30.0,  "-30.000 deg", " to -30 deg",           false },
        { "720",    2, 5.0,   2, 0.0,    "0 deg",       " to 2 turns",           false },
        { "-400",   0, 45.0,  0, -40.0,  "-40.000 deg", " to -40 deg",           false },
        { "100+20", 0, 0.0,   0, 120.0,  "120.000 deg", " to 120 deg",           false },
        { "3*(2",   1, 10.0,  1, 0.0,    "0 deg",       " to 1 turn",            true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        holder->angle.setTurnsAndDegrees (c.startTurns, c.startDegrees);
        errors.clear();
        // Cleared after the start angle is set. The count taken next is then the index at which
        // the typed edit's step must appear.
        service.history.clear ("Open");
        const auto numSteps = steps().size();

        typeInto (*degrees->getContentComponent(), c.typed);

        EXPECT_EQ (holder->angle.getTurns(), c.turnsAfter);
        EXPECT_NEAR (holder->angle.getDegreesInTurn(), c.degreesAfter, 1e-9);
        EXPECT_EQ (degreesText(), c.degreesShown);
        EXPECT_EQ (turnsText(), juce::String (c.turnsAfter)) << "the other field follows";
        // An ASSERT, because the next line reads the step at index numSteps, which exists only if
        // the edit added one.
        ASSERT_EQ (steps().size(), numSteps + 1);
        EXPECT_EQ (steps()[numSteps], "Set Measure Holder Angle" + juce::String (c.stepEnd)) << "named after the angle and its holder";
        EXPECT_EQ (errors.size(), c.reportsError ? 1 : 0) << errors.joinIntoString ("; ");

        // A single undo must bring back both parts of the angle, including the turns that the
        // typed degrees left alone.
        service.history.undo();
        EXPECT_EQ (holder->angle.getTurns(), c.startTurns);
        EXPECT_NEAR (holder->angle.getDegreesInTurn(), c.startDegrees, 1e-9);
    }
}

TEST_F (AngleWidgetTest, AngleFieldsAreDraggedInTheirOwnUnits)
{
    ASSERT_NE (showAngleEditor(), nullptr);

    // Degrees by 0.1 per pixel (times the modifier keys), turns by half a turn per pixel rounded
    // to whole turns: the reference moves only when the value does, so each pixel counts.
    struct Case
    {
        bool onTurns; std::initializer_list<int> moves; juce::ModifierKeys keys;
        int turnsAfter; double degreesAfter; const char* stepEnd;
    };
    // Moves are increments, not positions: -20 then 5 is 15 pixels down in all, 90 - 1.5 = 88.5.
    // On the turns field 3 pixels at once give 1 + 1.5 = 2.5, rounded to 3, while three moves of 1
    // pixel go 1.5 to 2, 2.5 to 3 and 3.5 to 4. Shift divides the degrees step by ten (10 pixels
    // give 0.1) and ctrl multiplies it by ten (5 pixels give 5).
    const Case cases[] =
    {
        { true,  { 3 },       {},                                     3, 90.0,   " to 3 turns and 90 deg" },
        { true,  { 1 },       {},                                     2, 90.0,   " to 2 turns and 90 deg" },
        { true,  { 10 },      {},                                     6, 90.0,   " to 6 turns and 90 deg" },
        { true,  { 1, 1, 1 }, {},                                     4, 90.0,   " to 4 turns and 90 deg" },
        { false, { 10 },      {},                                     1, 91.0,   " to 1 turn and 91 deg" },
        { false, { 10 },      juce::ModifierKeys::shiftModifier,      1, 90.1,   " to 1 turn and 90.1 deg" },
        { false, { 5 },       juce::ModifierKeys::ctrlModifier,       1, 95.0,   " to 1 turn and 95 deg" },
        { false, { -20, 5 },  {},                                     1, 88.5,   " to 1 turn and 88.5 deg" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.onTurns ? "turns " : "degrees ") + juce::String (c.degreesAfter) + " "
                      + juce::String (c.turnsAfter));
        holder->angle.setTurnsAndDegrees (1, 90.0);
        service.history.clear ("Open");
        const auto numSteps = steps().size();

        // Both labels are cast to juce::Component so that the two branches of the conditional have
        // one type.
        auto* field = c.onTurns ? static_cast<juce::Component*> (turns->getContentComponent())
                                : static_cast<juce::Component*> (degrees->getContentComponent());
        dragUp (*field, c.moves, c.keys);

        EXPECT_EQ (holder->angle.getTurns(), c.turnsAfter);
        EXPECT_NEAR (holder->angle.getDegreesInTurn(), c.degreesAfter, 1e-9);
        ASSERT_EQ (steps().size(), numSteps + 1) << "one step however many moves";
        EXPECT_TRUE (steps()[numSteps].endsWith (c.stepEnd)) << steps()[numSteps];

        // One undo returns to the angle before the drag, not to a value between two moves.
        service.history.undo();
        EXPECT_EQ (holder->angle.getTurns(), 1);
        EXPECT_NEAR (holder->angle.getDegreesInTurn(), 90.0, 1e-9);
    }
}

TEST_F (AngleWidgetTest, AngleTurnsTypedAreTruncatedToWholeTurnsKeepingTheDegrees)
{
    ASSERT_NE (showAngleEditor(), nullptr);
    holder->angle.setTurnsAndDegrees (0, 90.0);

    // The turns field takes digits and "-" only; the degrees field the arithmetic too.
    auto* turnsLabel = turns->getContentComponent();
    auto* degreesLabel = degrees->getContentComponent();
    putOnScreen (*editor);
    EXPECT_FALSE (turnsLabel->keyPressed (juce::KeyPress ('.', 0, '.')));
    EXPECT_FALSE (turnsLabel->keyPressed (juce::KeyPress ('+', 0, '+')));
    EXPECT_TRUE (degreesLabel->keyPressed (juce::KeyPress ('.', 0, '.')));
    // Passing true discards the editor's content, so the lone "." is not committed and the angle
    // is still 0 turns and 90 degrees for the checks below.
    degreesLabel->hideEditor (true);
    EXPECT_TRUE (turnsLabel->keyPressed (juce::KeyPress ('-', 0, '-')));
    turnsLabel->hideEditor (true);

    // So a fraction reaches the field only through its parse and commit.
    turns->commitValue (turns->parseValue ("1.9"), nullptr);
    // 1.9 is cut to 1, where rounding would give 2, and the 90 degrees stay as they were.
    EXPECT_EQ (holder->angle.getTurns(), 1);
    EXPECT_NEAR (holder->angle.getDegreesInTurn(), 90.0, 1e-9);
    EXPECT_EQ (turnsText(), "1");
    EXPECT_EQ (degreesText(), "90.000 deg");

    typeInto (*turnsLabel, "3");
    EXPECT_EQ (holder->angle.getTurns(), 3);
    EXPECT_NEAR (holder->angle.getDegreesInTurn(), 90.0, 1e-9);
    // The commit of 1 turn above may have left steps of its own, so the check looks at the last
    // step and needs the list not to be empty.
    ASSERT_FALSE (steps().isEmpty());
    EXPECT_TRUE (steps()[steps().size() - 1].endsWith (" to 3 turns and 90 deg")) << steps()[steps().size() - 1];

    // An unreadable text is reported and reads as 0 turns.
    errors.clear();
    typeInto (*turnsLabel, "--3");
    EXPECT_EQ (errors.size(), 1);
    EXPECT_EQ (holder->angle.getTurns(), 0);
    EXPECT_NEAR (holder->angle.getDegreesInTurn(), 90.0, 1e-9);

    // Turns far beyond an int are held to it, not converted into nonsense.
    EXPECT_EQ (turns->formatValue (1.0e12), juce::String (std::numeric_limits<int>::max()));
    // Truncation goes towards zero: -2.7 shows as -2, where rounding down would show -3.
    EXPECT_EQ (turns->formatValue (-2.7), "-2");
}

TEST_F (AngleWidgetTest, AngleEditorHidesTheTurnsAtSeventyPixelsAndGivesThemThirtyBeyond)
{
    ASSERT_NE (showAngleEditor (70), nullptr);

    struct Case { int width; bool turnsShown; juce::Rectangle<int> degreesBounds, turnsBounds; };
    // Beyond 70 pixels the turns take 30 at the right edge after a gap of 1, and the degrees get
    // the rest: 71 = 40 + 1 + 30 and 200 = 169 + 1 + 30. Up to 70 the degrees fill the whole
    // width. Width 71 comes again after 40 to prove that hidden turns come back in the right
    // place.
    const Case cases[] =
    {
        { 70,  false, { 0, 0, 70, 20 },  {} },
        { 71,  true,  { 0, 0, 40, 20 },  { 41, 0, 30, 20 } },
        { 200, true,  { 0, 0, 169, 20 }, { 170, 0, 30, 20 } },
        { 40,  false, { 0, 0, 40, 20 },  {} },
        { 71,  true,  { 0, 0, 40, 20 },  { 41, 0, 30, 20 } },
    };

    auto check = [this] (const Case& c)
    {
        auto* degreesComponent = degrees->getComponent();
        auto* turnsComponent = turns->getComponent();
        EXPECT_EQ (degreesComponent->getBounds(), c.degreesBounds);
        EXPECT_EQ (degrees->getContentComponent()->getWidth(), c.degreesBounds.getWidth()) << "the label fills its field";
        EXPECT_EQ (turnsComponent->isVisible(), c.turnsShown);

        // Bounds of hidden turns are not compared; their entry in the table is just an empty
        // rectangle.
        if (c.turnsShown)
        {
            EXPECT_EQ (turnsComponent->getBounds(), c.turnsBounds);
            EXPECT_EQ (turns->getContentComponent()->getWidth(), c.turnsBounds.getWidth());
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor->setBounds (0, 0, c.width, 20);
        EXPECT_EQ (editor->getWidth(), c.width);
        check (c);

        // A field's new default size makes the stack place its children by its own rules; the
        // editor places them again when the stack passes the change on.
        degrees->defaultSizeChanged();
        // The field's trigger is serviced before the stack's, following the way the change travels
        // from the field through the stack to the editor. The bounds must then be the same as
        // before.
        serviceCycle (degrees->defaultSizeChangedTrigger);
        serviceCycle (editor->widget.defaultSizeChangedTrigger);
        check (c);
    }
}

TEST_F (AngleWidgetTest, AngleEditorsAreTheDefaultWidgetsOfAnglesWithoutRange)
{
    struct Case { zek::Object* target; const char* widgetClass; };
    const Case cases[] =
    {
        { &holder->angle,         "AngleDefaultWidget" },
        { &holder->positiveAngle, "PositiveAngleDefaultWidget" },
        { &holder->index,         "BoundedPositiveIntegerDefaultWidget" },
        { &holder->memory,        "BoundedMemorySizeDefaultWidget" },
    };

    for (const auto& c : cases)
    {
        auto* widget = createDefaultValueWidget (c.target, nullptr);
        ASSERT_NE (widget, nullptr) << c.widgetClass;
        // The test takes a reference of its own before it stores the widget in the fixture's list.
        widget->addReference();
        widgets.push_back (widget);
        // Comparing the meta-class demands exactly the named class; a dynamic_cast would also
        // accept a class derived from it.
        EXPECT_EQ (widget->getClass(), zek::findClass (c.widgetClass)) << c.widgetClass;
        EXPECT_EQ (widget->getTarget(), c.target);
    }

    // Another target gives the single "<bad target>" label, and no fields.
    auto* wrong = show<AngleDefaultWidget> ("AngleDefaultWidget", &holder->index);
    ASSERT_NE (wrong, nullptr);
    ASSERT_EQ (wrong->widget.getNumWidgets(), 1);
    EXPECT_EQ (dynamic_cast<AngleDegreeWidget*> (wrong->widget.getWidget (0)), nullptr);
}

} // namespace
} // namespace flox::test
