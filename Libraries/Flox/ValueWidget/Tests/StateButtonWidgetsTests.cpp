/*
 * Checks buttons that hold a reference value, write it into a target object when clicked and show
 * whether the target equals it. The fixtures register a small record class and a history service,
 * place buttons over the record's fields, and compare the record, the recorded steps and the drawn
 * frame after each action. Plain state buttons stay pressed while they match, set buttons just
 * flash when the value arrives from elsewhere, and multi-state buttons step through several
 * references with a layout's arrows. A button reacts to clicks once it has been shown, so the
 * tests set its reference first and show it afterwards.
 */
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/ObjectMultiStateButton.h"
#include "Flox/ValueWidget/ObjectStateButton.h"
#include "Flox/ValueWidget/SetObjectStateButton.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test::statebuttons
{
namespace
{

/** The values the state buttons set: a flag, a level and a gain. */
class StateRecord : public zek::Object
{
public:
    // The tests count on a fresh record holding false and a level of 0.
    zek::Boolean flag;
    zek::Integer level;
    zek::Real gain;
};

// Lists the record's fields by name and type name for the class registry; a new field in
// StateRecord needs its own row here.
class StateRecordClass : public zek::CppClassOf<StateRecord, StateRecordClass>
{
public:
    StateRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StateRecord, flag, "Boolean", false),
        ZEK_VARIABLE (StateRecord, level, "Integer", false),
        ZEK_VARIABLE (StateRecord, gain, "Real", false) } }) {}
};

// Gives the tests a history service type of their own, which the fixture below takes as a template
// argument.
class StateHistoryService : public SpaceHistoryService
{
public:
    StateHistoryService() : SpaceHistoryService ("stateButtons") {}
};

using StateHistoryServiceClass = SpaceHistoryServiceClassOf<StateHistoryService>;

// Keeps the test classes registered for as long as the library object lives.
class StateButtonTestLibrary : public zek::Library
{
public:
    StateButtonTestLibrary()                    { addRegistrations (rows); }
    // Takes back the same rows the constructor added, after undeclare().
    ~StateButtonTestLibrary() override          { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "StateButtonTests"; }

private:
    // The names are looked up as strings: "StateRecord" must match the name the fixture's
    // constructor passes on. The rows are static, so they exist before the constructor and after
    // the destructor use them.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<StateRecordClass>            ("StateRecord"),
        zek::registerClass<StateHistoryServiceClass>    ("StateHistoryService"),
    };
};

// Combines the skin folder, the history service and the record, so that a test finds record,
// steps() and the widget helpers ready.
class StateButtonTest : public RecordWidgetTest<SkinFolderTest, StateHistoryService, StateRecord>
{
protected:
    StateButtonTest() : RecordWidgetTest (std::make_unique<StateButtonTestLibrary>(), "StateRecord")
    {
        // Three frames of the buttons' background: normal, hovered, pressed.
        writeStrip ("Backgrounds/default-button-3.png", 3, 20, 20, false, false);
    }

    /** A state button of the class over target, holding reference (taken over), shown 20 x 20. */
    template <class ButtonType>
    ButtonType* makeStateButton (const char* className, zek::Object* target, zek::Object* reference)
    {
        // With false as the last argument the button comes back not yet shown, which leaves time
        // to set its reference.
        auto* button = make<ButtonType> (className, target, false);

        if (button != nullptr)
        {
            // Set before showWidget(), so the first comparison with the target already has a
            // reference.
            button->referenceValue.set (reference, true);
            showWidget (*button, 20, 20);
        }

        return button;
    }

    /** The frame the button is drawn with: 0 normal, 2 pressed; -1 for anything else. */
    static int drawnFrame (LegacyWidget& button)
    {
        // Paints into an image instead of the screen, so the result does not depend on a window
        // being open.
        auto canvas = makeCanvas (button.getWidth(), button.getHeight());
        {
            // The graphics context ends with this block, so the drawing is complete before a pixel
            // is read.
            juce::Graphics g (canvas);
            button.paint (g);
        }

        // The middle of a 20 by 20 button, which the strip's frame fills with its own colour.
        const auto pixel = canvas.getPixelAt (10, 10);

        // The frames are tried in strip order, so a button drawn as hovered gives 1.
        for (int frame = 0; frame < 3; ++frame)
            if (pixel == frameColour (frame))
                return frame;

        return -1;
    }

    // Hands a press and a release straight to the component, without hit testing or a real
    // pointer. Both are the same event at { 5, 5 }, inside the button, so together they make a
    // click.
    static void click (juce::Component& component)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        const auto at = juce::Point<float> (5, 5);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at, left, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &component, &component, now, at, now, 1, false);
        component.mouseDown (event);
        component.mouseUp (event);
    }

    /** Pumps the message loop until done() holds, for at most five seconds. */
    template <class Condition>
    static bool pumpUntil (Condition done)
    {
        // At most 250 rounds of 20 milliseconds make up the five seconds. The condition is tested
        // before each round, so one that already holds costs no waiting.
        for (int i = 0; i < 250 && ! done(); ++i)
            pumpMessages (20);

        // Asked once more, so a condition that comes true in the last round still counts.
        return done();
    }
};

//==============================================================================
TEST_F (StateButtonTest, TwoStateButtonsOverOneFlagBehaveAsRadioButtons)
{
    // Two buttons share one target but hold opposite references, so at any value of the flag
    // exactly one of them matches.
    auto* on = makeStateButton<ObjectStateButton> ("ObjectStateButton", &record->flag, new zek::Boolean (true));
    auto* off = makeStateButton<ObjectStateButton> ("ObjectStateButton", &record->flag, new zek::Boolean (false));
    ASSERT_NE (on, nullptr);
    ASSERT_NE (off, nullptr);

    // The flag is false: only "off" is pressed.
    EXPECT_FALSE (on->targetEqualsReference.getValue());
    EXPECT_TRUE (off->targetEqualsReference.getValue());
    EXPECT_EQ (drawnFrame (*on), 0);
    EXPECT_EQ (drawnFrame (*off), 2);

    // One click must update both buttons: the clicked one writes the flag, and the other notices
    // the change through the shared target.
    click (*on);
    EXPECT_TRUE (record->flag.getValue());
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Set ")) << steps()[0];
    EXPECT_TRUE (steps()[0].endsWith (" to true")) << steps()[0];
    EXPECT_TRUE (on->targetEqualsReference.getValue());
    EXPECT_FALSE (off->targetEqualsReference.getValue());
    EXPECT_EQ (drawnFrame (*on), 2);
    EXPECT_EQ (drawnFrame (*off), 0);

    // The reference is copied, not given away: the record's flag is not the button's object.
    EXPECT_NE (on->referenceValue.get(), &record->flag);

    // Clicking the pressed button again changes nothing.
    click (*on);
    EXPECT_TRUE (record->flag.getValue());
    // Still the one step of the first click, because writing an equal value records nothing.
    EXPECT_EQ (steps().size(), 1);

    // A changed reference is compared at once.
    on->referenceValue.set (new zek::Boolean (false), true);
    // The flag is true and the new reference false, so the button stops matching without a click
    // or a change of the target.
    EXPECT_FALSE (on->targetEqualsReference.getValue());
}

TEST_F (StateButtonTest, AButtonWithoutTargetOrReferenceOrNotShownDoesNothing)
{
    // This attribute declares that the class copes with a null target, which the detached button
    // below relies on.
    EXPECT_TRUE (zek::findClass ("ObjectStateButton")->getBooleanAttribute ("handlesNullTarget", false));

    // First case, a reference without a target: the button is not editable and never counts as
    // equal.
    auto* detached = makeStateButton<ObjectStateButton> ("ObjectStateButton", nullptr, new zek::Integer (3));
    ASSERT_NE (detached, nullptr);
    EXPECT_FALSE (detached->isEditable.getValue());
    click (*detached);
    EXPECT_FALSE (detached->targetEqualsReference.getValue());

    // Second case, a target without a reference: the button is editable, but a click has nothing
    // to assign.
    auto* empty = makeStateButton<ObjectStateButton> ("ObjectStateButton", &record->level, nullptr);
    ASSERT_NE (empty, nullptr);
    EXPECT_TRUE (empty->isEditable.getValue());
    click (*empty);
    // Called directly as well, so the check does not depend on the mouse handling having stopped
    // the click earlier.
    empty->clicked();

    auto* hidden = makeStateButton<ObjectStateButton> ("ObjectStateButton", &record->level, new zek::Integer (3));
    ASSERT_NE (hidden, nullptr);
    // Third case, a complete button that is hidden; clicked() itself has to refuse.
    hidden->Widget::setVisible (false);
    hidden->clicked();

    // Fourth case, a button that was made but never passed to showWidget().
    auto* unshown = make<ObjectStateButton> ("ObjectStateButton", &record->level, false);
    ASSERT_NE (unshown, nullptr);
    unshown->referenceValue.set (new zek::Integer (3), true);
    unshown->clicked();

    // One check serves all the cases on level: the hidden and the unshown button would each have
    // written 3.
    EXPECT_EQ (record->level.getValue(), 0);
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString (", ");

    // Shown again, the hidden one works.
    hidden->Widget::setVisible (true);
    // Proves that being hidden was what held the button back, since nothing else about it has
    // changed.
    hidden->clicked();
    EXPECT_EQ (record->level.getValue(), 3);
}

TEST_F (StateButtonTest, CopyingTheReferenceTakesTheTargetsValueAtOnce)
{
    record->level.setValue (5);
    auto* button = makeStateButton<ObjectStateButton> ("ObjectStateButton", &record->level, new zek::Integer (1));
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (button->targetEqualsReference.getValue());

    // Replaces the reference 1 with a copy of the target's 5, which makes the two equal
    // immediately.
    button->copyReferenceValue.trig();
    EXPECT_TRUE (button->targetEqualsReference.getValue());
    auto* copied = dynamic_cast<zek::Integer*> (button->referenceValue.get());
    ASSERT_NE (copied, nullptr);
    // The button must own a separate object. If it pointed at the target itself, the two would
    // stay equal whatever the target became.
    EXPECT_NE (copied, &record->level);
    EXPECT_EQ (copied->getValue(), 5);

    // A copy: the reference stays when the target moves on.
    record->level.setValue (6);
    // The target is now 6 and the copy still 5, so the button no longer matches.
    EXPECT_FALSE (button->targetEqualsReference.getValue());
    EXPECT_EQ (copied->getValue(), 5);

    // Not shown, the trigger copies nothing.
    auto* unshown = make<ObjectStateButton> ("ObjectStateButton", &record->level, false);
    // Without having been shown, the button keeps its empty reference, although it does have a
    // target.
    unshown->copyReferenceValue.trig();
    EXPECT_EQ (unshown->referenceValue.get(), nullptr);
}

TEST_F (StateButtonTest, TargetEqualityNeedsTheSameClassOrTwoOwnedPointersWithEqualObjects)
{
    // Pointers made at run time are untyped owned pointers: their held objects are compared.
    auto pointerTo = [] (zek::Object* held) { auto* p = new zek::ObjectOwnedPointer(); p->set (held, false); return p; };

    struct Case { const char* what; zek::Object* target; zek::Object* reference; bool equal; };
    // Equality needs the same class first and then the same value, so an integer 3 differs from a
    // real 3 and even from a positive integer 3. The last two rows compare separate pointers,
    // which are equal when the objects they hold are.
    const Case cases[] =
    {
        { "equal integers",             new zek::Integer (3),             new zek::Integer (3),             true },
        { "different integers",         new zek::Integer (3),             new zek::Integer (4),             false },
        { "integer and real of 3",      new zek::Integer (3),             new zek::Real (3.0),              false },
        { "integer and positive of 3",  new zek::Integer (3),             new zek::PositiveInteger (3),     false },
        { "no reference",               new zek::Integer (3),             nullptr,                          false },
        { "pointers to equal objects",  pointerTo (new zek::Integer (2)), pointerTo (new zek::Integer (2)), true },
        { "pointers to other objects",  pointerTo (new zek::Integer (2)), pointerTo (new zek::Integer (7)), false },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (ObjectStateButton::targetEquals (c.target, c.reference), c.equal) << c.what;
        // targetEquals() just compares, so the objects still belong to the test. Deleting the null
        // reference of the fifth row is harmless.
        delete c.target;
        delete c.reference;
    }

    zek::Integer three (3);
    // The table covers a missing reference; this covers a missing target.
    EXPECT_FALSE (ObjectStateButton::targetEquals (nullptr, &three));
}

//==============================================================================
TEST_F (StateButtonTest, ASetButtonFlashesWhenSetElsewhereButNotWhenClicked)
{
    // The level is still 0 here and the reference 4, so the button starts out without a match.
    auto* button = makeStateButton<SetObjectStateButton> ("SetObjectStateButton", &record->level, new zek::Integer (4));
    ASSERT_NE (button, nullptr);

    // Showing it or pointing it at a target that holds its value is no change.
    record->level.setValue (4);
    // Made when the level is already 4: starting on an equal value is not an arrival and must not
    // flash.
    auto* shownOnEqual = makeStateButton<SetObjectStateButton> ("SetObjectStateButton", &record->level, new zek::Integer (4));
    EXPECT_FALSE (shownOnEqual->isFlashing());
    EXPECT_TRUE (button->isFlashing());     // (set by the line above, from elsewhere)
    // Waits for the first flash to run out, so the checks below begin with a quiet button.
    ASSERT_TRUE (pumpUntil ([&] { return ! button->isFlashing(); }));

    // Held at its value, it is drawn like any button: not pressed.
    EXPECT_EQ (drawnFrame (*button), 0);

    // Set elsewhere to another value: nothing; to its value: pressed for the flash's period.
    record->level.setValue (1);
    // A change away from the reference is ignored; it merely makes the next arrival at 4 a real
    // change.
    EXPECT_FALSE (button->isFlashing());
    record->level.setValue (4);
    EXPECT_TRUE (button->isFlashing());
    // The period reads as 200 while the flash lasts and as 0 once it is over.
    EXPECT_EQ (button->getFlashPeriod(), SetObjectStateButton::flashMilliseconds);
    EXPECT_EQ (SetObjectStateButton::flashMilliseconds, 200);
    EXPECT_EQ (drawnFrame (*button), 2);
    ASSERT_TRUE (pumpUntil ([&] { return ! button->isFlashing(); }));
    EXPECT_EQ (button->getFlashPeriod(), 0);
    EXPECT_EQ (drawnFrame (*button), 0);

    // Its own click sets the value in one step without flashing; the other button on it flashes.
    record->level.setValue (0);
    // Both buttons hold 4, so the change to 4 above made this one flash too. It has to finish
    // first, or its flash after the click below would prove nothing.
    ASSERT_TRUE (pumpUntil ([&] { return ! shownOnEqual->isFlashing(); }));
    // Counted relative to this moment, so earlier steps do not matter.
    const auto before = steps().size();
    click (*button);
    EXPECT_EQ (record->level.getValue(), 4);
    EXPECT_EQ (steps().size(), before + 1);
    EXPECT_FALSE (button->isFlashing());
    // The click mutes the button's own reaction while it writes; that state must have ended, or
    // later changes from elsewhere would go unnoticed.
    EXPECT_FALSE (button->isInSilentUpdate());
    EXPECT_TRUE (shownOnEqual->isFlashing());

    // Repointed at another value that holds the reference: no flash.
    ASSERT_TRUE (pumpUntil ([&] { return ! shownOnEqual->isFlashing(); }));
    // A local object, so the button has to be pointed back at the record before the test ends and
    // this value goes away.
    zek::Integer other (4);
    button->setTarget (&other, true);
    EXPECT_FALSE (button->isFlashing());
    button->setTarget (&record->level, true);
}

//==============================================================================
/** A multi-state button over the record's level inside a directional buttons layout. */
class MultiStateButtonTest : public StateButtonTest
{
protected:
    // Makes the button with the given target and puts it into a new layout as its content. Nothing
    // is initialized yet, so a test can add states or change options before it calls showLayout().
    // A second call replaces the layout of the first.
    ObjectMultiStateButton* makeMultiState (zek::Object* target)
    {
        auto* multi = make<ObjectMultiStateButton> ("ObjectMultiStateButton", target, false);
        layout.set (dynamic_cast<DirectionalButtonsLayout*> (createWidgetByClassName ("DirectionalButtonsLayout", nullptr)), false);
        layout->content.set (multi, true);
        return multi;
    }

    void showLayout()
    {
        // The bounds are first set through juce::Component directly, so initialize() already finds
        // a size of 120 by 30, and then once more through the layout itself.
        layout->juce::Component::setBounds (0, 0, 120, 30);
        layout->initialize();
        layout->setBounds (0, 0, 120, 30);
    }

    // An arrow counts as shown when the layout's option for that direction is enabled.
    bool arrowShown (int direction)     { return layout->getArrowOption (direction).isEnabled(); }

    // Returns void because ASSERT_NE needs that. A missing arrow ends this helper but not the
    // calling test, which then fails on its own checks.
    void clickArrow (int direction)
    {
        auto* arrow = layout->getArrowButton (direction);
        ASSERT_NE (arrow, nullptr);
        // Reports the click as the arrow button would, without a mouse event.
        layout->buttonClicked (*arrow);
    }

    // Destroyed before the base fixture, so the layout and its content go while the record they
    // point at still exists.
    zek::OwnedPointer<DirectionalButtonsLayout> layout;
};

TEST_F (MultiStateButtonTest, TheArrowsStepThroughTheStatesAndWrapAround)
{
    record->level.setValue (1);
    auto* multi = makeMultiState (&record->level);
    ASSERT_NE (multi, nullptr);

    for (int i = 0; i < 3; ++i)
        multi->addState (new zek::Integer (i), juce::String (i), {}, true, 0);

    showLayout();
    // State i holds the value i, so index and level are the same number throughout this test. The
    // level of 1 therefore selects index 1.
    ASSERT_EQ (multi->getNumStates(), 3);
    EXPECT_EQ (multi->getCurrentIndex(), 1);
    EXPECT_TRUE (multi->hasMatchingState());
    EXPECT_TRUE (multi->widget.isDown.getValue());
    EXPECT_TRUE (arrowShown (Direction::left));
    EXPECT_TRUE (arrowShown (Direction::right));

    // States added before the layout was built leave its arrows their default look.
    for (auto side : { (int) Direction::left, (int) Direction::right })
    {
        auto* arrowStyle = dynamic_cast<ImageButtonStyle*> (layout->getArrowButton (side)->style.get());
        ASSERT_NE (arrowStyle, nullptr);
        EXPECT_EQ (arrowStyle->overlay.getValue(), "white_arrow-2.png");
    }

    struct Step { int direction; int level; };
    // Left and top step back, right and bottom step forward. From level 1 the walk goes to 0,
    // wraps to 2, wraps back to 0, moves on to 1 and ends at 0.
    const Step walk[] =
    {
        { Direction::left,  0 },
        { Direction::left,  2 },     // wrapped
        { Direction::right, 0 },     // wrapped
        { Direction::bottom, 1 },
        { Direction::top,   0 },
    };

    for (auto& step : walk)
    {
        clickArrow (step.direction);
        EXPECT_EQ (record->level.getValue(), step.level) << "direction " << step.direction;
        EXPECT_EQ (multi->getCurrentIndex(), step.level);
    }

    // One step for each of the five clicks; index 1 is the second click, the one that wrapped from
    // 0 to 2.
    ASSERT_EQ (steps().size(), 5);
    EXPECT_TRUE (steps()[1].startsWith ("Set ")) << steps()[1];
    EXPECT_TRUE (steps()[1].endsWith (" to 2")) << steps()[1];

    // Without a match the main button is up and the last state stays current; a press on it
    // assigns that state.
    record->level.setValue (9);
    // The level 9 equals none of the references 0, 1 and 2. The walk ended on index 0, so that
    // state stays current and is the one a press assigns.
    EXPECT_FALSE (multi->hasMatchingState());
    EXPECT_FALSE (multi->widget.isDown.getValue());
    EXPECT_EQ (multi->getCurrentIndex(), 0);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5, 5 },
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &multi->widget, &multi->widget, now, { 5, 5 }, now, 1, false);
    // The toolkit hands the main button's press to the button, then to its listeners.
    multi->widget.mouseDown (press);
    // No state matches at this point, so the press writes the current state's value, turning 9
    // into 0.
    multi->mouseDown (press);
    EXPECT_EQ (record->level.getValue(), 0);
    EXPECT_TRUE (multi->widget.isDown.getValue());

    // While a state matches, a press only opens the popup.
    multi->mouseDown (press);
    EXPECT_EQ (record->level.getValue(), 0);
    // The release lies far outside the button, so it ends the press without counting as a click.
    multi->widget.mouseUp (press.withNewPosition (juce::Point<float> (500, 500)));

    // With the option off the main button is not drawn down.
    multi->downIfTargetEqualsOneReference.setValue (false);
    record->level.setValue (2);
    // The level still selects the state at index 2; the option affects the look of the main
    // button, not the matching.
    EXPECT_EQ (multi->getCurrentIndex(), 2);
    EXPECT_FALSE (multi->widget.isDown.getValue());
}

TEST_F (MultiStateButtonTest, ArrowsPopupAndMainButtonFollowTheNumberOfStates)
{
    auto* multi = makeMultiState (&record->level);
    ASSERT_NE (multi, nullptr);
    // Shown before any state exists, so the changes below happen on a button that is already
    // initialized.
    showLayout();

    // Initialization switches both arrows on, whatever the number of states.
    EXPECT_EQ (multi->getNumStates(), 0);
    EXPECT_TRUE (arrowShown (Direction::left));
    EXPECT_TRUE (arrowShown (Direction::right));
    EXPECT_FALSE (multi->widget.isEditable.getValue());

    // An arrow without states does nothing.
    clickArrow (Direction::right);
    // With no states there is no index to step to, so nothing may be written or recorded.
    EXPECT_TRUE (steps().isEmpty());

    // A single state makes the main button editable, but it leaves nothing to step to or to choose
    // from, so the arrows go off and the popup stays away.
    multi->addState (new zek::Integer (5), "5", "Five", true, 0);
    EXPECT_FALSE (arrowShown (Direction::left));
    EXPECT_FALSE (arrowShown (Direction::right));
    EXPECT_TRUE (multi->widget.isEditable.getValue());
    EXPECT_FALSE (multi->getButtons().isShown());
    EXPECT_EQ (multi->getStateButton (0)->style->getTooltip(), "Five");

    // The second state brings back the arrows and the popup. Its tooltip text is empty, so its
    // style must not use a tooltip.
    multi->addState (new zek::Integer (6), "6", {}, true, 0);
    EXPECT_TRUE (arrowShown (Direction::left));
    EXPECT_TRUE (arrowShown (Direction::right));
    EXPECT_TRUE (multi->getButtons().isShown());
    EXPECT_EQ (multi->widget.popupContent.get(), &multi->getButtons());
    EXPECT_FALSE (multi->getStateButton (1)->style->usesTooltip.getValue());

    // The state buttons follow the widget's target.
    zek::Integer other (6);
    // The new target holds 6, the reference of the second state, so the current index becomes 1 as
    // soon as the target changes.
    multi->setTarget (&other, true);
    EXPECT_EQ (multi->getStateButton (1)->getTarget(), &other);
    EXPECT_EQ (multi->getCurrentIndex(), 1);
    // Pointed back at the record, because the local value does not outlive this test.
    multi->setTarget (&record->level, true);

    // Here the arrows go off with zero states, unlike after initialization, because removing
    // states updates them.
    multi->removeAllStates();
    EXPECT_EQ (multi->getNumStates(), 0);
    EXPECT_FALSE (arrowShown (Direction::left));
    EXPECT_FALSE (arrowShown (Direction::right));
    EXPECT_FALSE (multi->getButtons().isShown());
    EXPECT_FALSE (multi->widget.isEditable.getValue());
}

TEST_F (MultiStateButtonTest, ThePopupStackRunsAcrossTheDirectionAndTheButtonsTakeTheWidgetsSize)
{
    // An enabled size limit in pixels; -1 when it is off.
    const auto limit = [] (zek::ObjectOption& option)
    {
        // The option's value is a generic object, so it is read as a Real and cut down to whole
        // pixels. A value of any other type gives -1 as well.
        auto* value = dynamic_cast<zek::Real*> (option.getValue());
        return option.isEnabled() && value != nullptr ? (int) value->getValue() : -1;
    };

    struct Case { int direction; bool vertical; };
    const Case cases[] = { { Direction::left, true }, { Direction::right, true }, { Direction::top, false }, { Direction::bottom, false } };

    for (auto& c : cases)
    {
        // Adds the direction to the message of any failure inside this round.
        SCOPED_TRACE (c.direction);
        // Each round starts with a new button and layout, so no states are carried over from the
        // direction before.
        auto* multi = makeMultiState (&record->level);
        ASSERT_NE (multi, nullptr);
        // Set before showLayout(), so the stack is built for this direction from the start.
        multi->widget.direction.setValue (c.direction);
        showLayout();
        // Taken from the laid-out widget rather than assumed, since the arrows use up part of the
        // 120 by 30 pixels.
        const auto width = multi->getWidth(), height = multi->getHeight();
        ASSERT_GT (width, 0);
        ASSERT_GT (height, 0);

        // Sideways popups stack the states downwards, others side by side; the stack is as wide as
        // the widget.
        auto& stack = multi->getButtons();
        EXPECT_EQ (stack.isVertical(), c.vertical);
        EXPECT_EQ (limit (stack.layoutOptions.minWidth), width);

        // A given button takes the widget's height; a state made here, without a height of its own,
        // takes it from the widget's resizing when the popup opens upwards or downwards.
        auto* given = new ObjectStateButton();
        // A button built by the caller, which addStateButton() takes in addition to the ones
        // addState() makes itself.
        given->referenceValue.set (new zek::Integer (4), false);
        multi->addStateButton (given);
        EXPECT_EQ (limit (given->layoutOptions.minHeight), height);
        multi->addState (new zek::Integer (5), "5", {}, true, 0);
        auto* made = multi->getStateButton (1);
        ASSERT_NE (made, nullptr);
        // Called by hand because the second state was added after the last real resizing, and the
        // height limits are handed out there.
        multi->resized();
        // In a vertical stack the made button keeps both height limits off; side by side it is
        // fixed to the widget's height by an equal minimum and maximum.
        EXPECT_EQ (limit (made->layoutOptions.minHeight), c.vertical ? -1 : height);
        EXPECT_EQ (limit (made->layoutOptions.maxHeight), c.vertical ? -1 : height);
    }
}

TEST_F (MultiStateButtonTest, AnImageStatesIconGoesOntoTheMainButtonWhenItMatches)
{
    record->level.setValue (1);
    auto* multi = makeMultiState (&record->level);
    ASSERT_NE (multi, nullptr);
    // With false as the fourth argument the string is the name of an image, where the other tests
    // pass true to have it shown as text.
    multi->addState (new zek::Integer (0), "Icons/low.png", {}, false, 0);
    multi->addState (new zek::Integer (1), "Icons/high.png", {}, false, 0);
    showLayout();

    auto* mainStyle = dynamic_cast<ImageButtonStyle*> (multi->widget.style.get());
    ASSERT_NE (mainStyle, nullptr);
    // The level is 1, so the second state matches, and its image must be on the main button right
    // after showing.
    EXPECT_EQ (mainStyle->overlay.getValue(), "Icons/high.png");

    // Steps from index 1 back to 0, which sets the level to 0 and brings the first state's image
    // along.
    clickArrow (Direction::left);
    EXPECT_EQ (mainStyle->overlay.getValue(), "Icons/low.png");

    // The state buttons share the opaque background.
    EXPECT_EQ (multi->getStateButton (0)->style->background.getValue(), "Backgrounds/default-button-opaque-3.png");

    // Switched off, the main button keeps the icon it has.
    multi->displaySelectedButtonOverlayInMainButton.setValue (false);
    // The second state matches again and would bring its image back; the old one stays because the
    // option is off.
    record->level.setValue (1);
    EXPECT_EQ (mainStyle->overlay.getValue(), "Icons/low.png");
}

TEST_F (MultiStateButtonTest, StatesAreReadFromTheSavedStatesEntry)
{
    auto* multi = makeMultiState (&record->level);
    ASSERT_NE (multi, nullptr);

    // One entry per state: its reference value as an owned pointer's State, and its name.
    auto entry = [] (zek::Object* value, const char* name)
    {
        // A temporary owner for the value; its exported State goes into the entry, so it is needed
        // no longer than this call.
        zek::ObjectOwnedPointer holder;
        holder.set (value, false);
        auto state = zek::makeState();
        state->addVariable ("referenceValue", zek::Object::exportState (holder, false, false));
        state->addVariable ("name", zek::makeState (name));
        return state;
    };

    // The entries carry no names of their own; their order decides the index of each state.
    auto states = zek::makeState();
    states->addVariable ({}, entry (new zek::Integer (10), "Low"));
    states->addVariable ({}, entry (new zek::Integer (20), "High"));
    // An entry with a name but no reference value. It must be skipped without failing the load,
    // which is why two states are expected from three entries.
    auto unreadable = zek::makeState();
    unreadable->addVariable ("name", zek::makeState ("Nothing"));
    states->addVariable ({}, unreadable);

    auto saved = zek::makeState();
    // The option is on by default, so reading back false shows that the saved value was applied.
    saved->addVariable ("downIfTargetEqualsOneReference", zek::makeState (false));
    saved->addVariable ("states", states);

    // Loaded before showLayout(), so the states have to survive the initialization that follows.
    ASSERT_TRUE (zek::loadObjectFromState (*multi, zek::getCurrentExecutionContext(), saved, false));
    EXPECT_FALSE (multi->downIfTargetEqualsOneReference.getValue());
    ASSERT_EQ (multi->getNumStates(), 2);

    showLayout();
    const char* names[] = { "Low", "High" };

    for (int i = 0; i < 2; ++i)
    {
        auto* button = multi->getStateButton (i);
        auto* reference = dynamic_cast<zek::Integer*> (button->referenceValue.get());
        ASSERT_NE (reference, nullptr);
        // The references are 10 and 20 in the order of the entries: (0 + 1) * 10 and (1 + 1) * 10.
        EXPECT_EQ (reference->getValue(), (i + 1) * 10);
        EXPECT_EQ (button->getTarget(), &record->level);
        EXPECT_FALSE (button->paintRectangleWhenFocused.getValue());

        auto* style = dynamic_cast<TextButtonStyle*> (button->style.get());
        ASSERT_NE (style, nullptr);
        // The look given to states read from a saved entry: text buttons with a fixed font size
        // and margin, and no tooltip, since the entries have none.
        EXPECT_EQ ((int) style->fontSize.getValue(), 12);
        EXPECT_EQ ((int) style->margin.getValue(), 8);
        EXPECT_FALSE (style->usesTooltip.getValue());
        EXPECT_EQ (style->getText(), names[i]);
    }

    // The level is still 0 and matches neither state, so the arrow steps from the first index to
    // the second and writes 20.
    clickArrow (Direction::right);
    EXPECT_EQ (record->level.getValue(), 20);
}

} // namespace
} // namespace flox::test::statebuttons
