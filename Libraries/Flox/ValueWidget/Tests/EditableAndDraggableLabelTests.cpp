/*
 * Drives a draggable, editable value label with made-up mouse and key events and checks what
 * reaches the target, the undo history and the label's text. A small widget sits between label and
 * target: the label asks it for step, increment, formatting and parsing, and hands values back
 * through applyValue during a drag and commitValue once the gesture ends. Only the commit carries
 * a description and a start value, so undo steps come from there. The earlier tests cover speed,
 * rounding, Escape and right clicks; the later ones cover typing, the editor, and what a read-only
 * target or small width switches off.
 */
#include "Flox/ValueWidget/Tests/NumberWidgetTestSupport.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** A draggable widget whose step and increment the test chooses; it notes what the label asks of
    it and applies values as the number widget does. */
class SteppedDragWidget : public EditableAndDraggableWidget<zek::Number, SteppedDragWidget>
{
public:
    // Rounding unit of a drag and one input to its speed; 0 turns rounding off. Tests may change
    // it after the widget is built, as long as they do so before the press.
    double step = 1.0;
    // Value change per pixel on a bounded target, raised to a twentieth of the step if it is
    // smaller. An unbounded target does not use it: the modifier test leaves 0.05 here and still
    // gets 0.01 per pixel.
    double increment = 0.05;
    bool triangles = true;
    // Values handed over while the mouse moves, in order. An empty list proves that a move was too
    // small to count, which the target's value alone would not show.
    std::vector<double> applied;
    std::vector<double> committed;

    // The label can outlive its target, so a missing target reads as 0 here instead of being
    // dereferenced.
    double getDisplayedValue()              { auto* t = getTypedTarget(); return t != nullptr ? t->getValueAsDouble() : 0.0; }
    double getDragIncrement()               { return increment; }
    double getStep()                        { return step; }
    juce::String formatValue (double v)     { return zek::doubleToText (v); }
    double parseValue (const juce::String& text)   { return zek::readLeadingDouble (text); }
    bool showsTriangles()                   { return triangles; }
    // Null leaves the editor to the label, which still opens one of its own in the typing and
    // click tests.
    juce::TextEditor* createTextEditor()    { return nullptr; }

    // With an empty description and no start value the target changes at once, but no undo step is
    // recorded. A drag can therefore apply many values and still leave the history empty.
    void applyValue (double v)
    {
        applied.push_back (v);
        zek::Real value (v);
        assignToTarget (value, {}, nullptr);
    }

    // By the time of a commit the target already holds the dragged value, so the value to undo to
    // must come from startValue. A drag from 10 to 17 passes the copy holding 10 along with the
    // description.
    void commitValue (double v, zek::Object* startValue)
    {
        committed.push_back (v);
        zek::Real value (v);
        assignToTarget (value, getSetDescription (zek::doubleToText (v)), startValue);
    }

    // Without a target there is no label, so getContentComponent() returns null and its users have
    // to check. The label takes only the listed characters, at most 12 of them, and shows "u"
    // behind the value.
    Label* createComponent() override
    {
        auto* target = getTypedTarget();
        return target != nullptr ? new Label (target, this, "0123456789.-", 12, "u", 1) : nullptr;
    }

    void targetChanged() override
    {
        // The check covers a widget without a target, which has no label to update.
        if (auto* label = getContentComponent())
            label->setValueText (getDisplayedValue(), {});
    }
};

class EditableAndDraggableLabelTest : public NumberWidgetTest
{
protected:
    // A null target is allowed and gives a widget without a label. The height is fixed at 22; the
    // width is open because the reset zone and the triangles depend on it.
    SteppedDragWidget* makeStepped (zek::Object* target, int width = 120)
    {
        auto* widget = new SteppedDragWidget();
        widget->setTarget (target, true);
        show (widget, width, 22);
        putOnScreen (*widget);
        return widget;
    }
};

//==============================================================================
TEST_F (EditableAndDraggableLabelTest, ADragRoundsToTheStepAndMovesItsReferenceOnlyWhenTheValueChanges)
{
    auto* widget = makeStepped (&numbers->count);
    auto* label = widget->getContentComponent();
    ASSERT_NE (label, nullptr);
    ASSERT_TRUE (numbers->count.isBounded());

    // 0.05 per pixel with step 1: nothing for 9 pixels, one unit at 10 (0.5 rounds up).
    const juce::Point<float> down (20.0f, 100.0f);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // The press fixes the speed as the larger of the increment, 0.05, and a twentieth of the step,
    // also 0.05.
    label->mouseDown (mouseAt (*label, down, down, left, false));
    EXPECT_DOUBLE_EQ (label->valuePerPixel, 0.05);

    // Nine events, from y 99 to 91. At the last one 10 + 9 * 0.05 = 10.45 rounds back to 10, so
    // nothing is applied. If the reference followed every event, each pixel would count alone as
    // 0.05 and a slow drag would stay at 10 for good.
    for (float y = 99.0f; y > 90.0f; y -= 1.0f)
        label->mouseDrag (mouseAt (*label, { 20.0f, y }, down, left, true));

    EXPECT_TRUE (widget->applied.empty()) << "9 pixels make less than half a step";
    EXPECT_EQ (label->lastMouseY, 100.0) << "small moves add up from the reference position";

    label->mouseDrag (mouseAt (*label, { 20.0f, 90.0f }, down, left, true));
    ASSERT_EQ (widget->applied.size(), 1u);
    EXPECT_DOUBLE_EQ (widget->applied[0], 11.0);
    EXPECT_EQ (label->lastMouseY, 90.0);

    // Both moves count from the last reference. From 90 to 80, 11 + 0.5 rounds up to 12 and the
    // reference becomes 80; from there to 120 is 40 pixels down, 12 - 2 = 10.
    label->mouseDrag (mouseAt (*label, { 20.0f, 80.0f }, down, left, true));
    label->mouseDrag (mouseAt (*label, { 20.0f, 120.0f }, down, left, true));
    EXPECT_EQ (widget->applied, (std::vector<double> { 11.0, 12.0, 10.0 })) << "moving down lowers the value";
    label->mouseUp (mouseAt (*label, { 20.0f, 120.0f }, down, left, true));
    EXPECT_TRUE (widget->committed.empty()) << "back where it started";
}

// A bounded target moves by the larger of increment and step / 20 per pixel. An unbounded one
// moves by a hundredth of the value's magnitude, or a tenth if the step is 1, and 0 counts as 1 so
// that a drag can leave it. For example -300 gives 3 and 40 with step 1 gives 4.
TEST_F (EditableAndDraggableLabelTest, TheSpeedIsFixedAtThePressFromTheRangeTheStepAndTheValue)
{
    struct Case { const char* what; zek::Number* target; double value, step, increment, perPixel; };
    const Case cases[] =
    {
        { "a range takes the increment",                        &numbers->count, 10.0,  1.0,   0.5,     0.5 },
        { "a range takes at least a twentieth of the step",     &numbers->count, 10.0,  1.0,   0.001,   0.05 },
        { "a range without step takes the increment",           &numbers->share, 5.0,   0.0,   0.001,   0.001 },
        { "an unbounded real at 0: a hundredth of 1",           &numbers->real,  0.0,   0.0,   0.0,     0.01 },
        { "an unbounded real at 500: a hundredth of it",        &numbers->real,  500.0, 0.0,   0.0,     5.0 },
        { "a negative value counts by its magnitude",           &numbers->real,  -300.0, 0.0,  0.0,     3.0 },
        { "step 1 unbounded at 0: a tenth of 1",                &numbers->integer, 0.0, 1.0,   0.0,     0.1 },
        { "step 1 unbounded at 40: a tenth of it",              &numbers->integer, 40.0, 1.0,  0.0,     4.0 },
        { "another step unbounded: a hundredth",                &numbers->real,  0.0,   0.5,   0.0,     0.01 },
    };

    for (auto& c : cases)
    {
        // The value has to be in place before the press, since an unbounded target's speed is
        // taken from it.
        c.target->setValueFromDouble (c.value);
        auto* widget = makeStepped (c.target);
        widget->step = c.step;
        widget->increment = c.increment;
        auto* label = widget->getContentComponent();
        ASSERT_NE (label, nullptr);
        const juce::Point<float> down (20.0f, 10.0f);
        label->mouseDown (mouseAt (*label, down, down, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false));
        EXPECT_DOUBLE_EQ (label->valuePerPixel, c.perPixel) << c.what;
        label->mouseUp (mouseAt (*label, down, down, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
    }
}

// The dragged value is start + pixels * value per pixel * key factor, rounded to a multiple of the
// step unless the step is 0. Ten pixels at 0.05 with step 1 give 0.5, which becomes 1; nine give
// 0.45, which becomes 0. Dividing 1e300 by 0.3 leaves the range of a 64-bit integer, so that value
// comes back as it was.
TEST_F (EditableAndDraggableLabelTest, DraggedValuesFollowTheModifierKeysAndSnapToZeroAndSteps)
{
    struct Case { const char* what; double start, pixelsUp, perPixel, factor, step, expected; };
    const Case cases[] =
    {
        { "up raises",                          1.0,  10.0, 0.1,  1.0,   0.0, 2.0 },
        { "down lowers",                        1.0, -10.0, 0.1,  1.0,   0.0, 0.0 },
        { "shift and ctrl: a hundred times finer", 0.0, 10.0, 1.0, 0.01, 0.0, 0.1 },
        { "ctrl: ten times coarser",            0.0,  10.0, 1.0,  10.0,  0.0, 100.0 },
        { "a half step rounds away from zero",  0.0,  10.0, 0.05, 1.0,   1.0, 1.0 },
        { "and so below zero",                  0.0, -10.0, 0.05, 1.0,   1.0, -1.0 },
        { "less than half a step stays",        0.0,   9.0, 0.05, 1.0,   1.0, 0.0 },
        { "closer to 0 than 1e-10 is 0",        1e-11, 0.0, 1.0,  1.0,   0.0, 0.0 },
        { "a quotient beyond 64 bits stays unrounded", 1e300, 0.0, 1.0, 1.0, 0.3, 1e300 },
    };

    for (auto& c : cases)
        EXPECT_DOUBLE_EQ (EditableAndDraggableLabel<SteppedDragWidget>::computeDraggedValue (c.start, c.pixelsUp, c.perPixel,
                                                                                            c.factor, c.step), c.expected) << c.what;

    // The label reads the keys from the event: Shift and Ctrl make the same move a hundredth.
    numbers->real.setValue (0.0);
    auto* widget = makeStepped (&numbers->real);
    // The default step of 1 would hide the effect: the speed would be 0.1, and 50 * 0.1 * 0.01 =
    // 0.05 would round back to 0.
    widget->step = 0.0;
    drag (*widget->getContentComponent(), 50.0f, { 0.0f }, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_DOUBLE_EQ (numbers->real.getValue(), 0.005) << "50 pixels at 0.01, a hundredth";
}

TEST_F (EditableAndDraggableLabelTest, AMovingDragIsOneUndoStepFromTheValueBeforeItAndAReturningDragNone)
{
    auto* widget = makeStepped (&numbers->count);
    // An increment of 1 makes one pixel one unit, so values can be read off the positions: from
    // 50, a move to 45 gives 15.
    widget->increment = 1.0;
    auto* label = widget->getContentComponent();

    // Applies 15, 20 and 10. Whether a step is recorded depends on where the drag ends, not on how
    // many values it applied on the way.
    drag (*label, 50.0f, { 45.0f, 40.0f, 50.0f });
    EXPECT_EQ (widget->applied.size(), 3u);
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 10.0);
    EXPECT_TRUE (steps().isEmpty()) << "a drag back to its start records nothing";
    EXPECT_NE (widget->getDragStartClone(), nullptr) << "the copy of a drag that did not move stays";

    // Applies 15, 20 and 17, yet the history gets a single step, described by the final value
    // only.
    drag (*label, 50.0f, { 45.0f, 40.0f, 43.0f });
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 17.0);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], widget->getSetDescription ("17"));
    EXPECT_EQ (widget->getDragStartClone(), nullptr) << "a commit releases the copy";

    service.history.undo();
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 10.0) << "one step back to the value before the drag";
}

TEST_F (EditableAndDraggableLabelTest, EscapeEndsADragWhereItIsWithoutAStep)
{
    auto* widget = makeStepped (&numbers->count);
    widget->increment = 1.0;
    auto* label = widget->getContentComponent();
    const juce::Point<float> down (20.0f, 50.0f);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    label->mouseDown (mouseAt (*label, down, down, left, false));
    label->mouseDrag (mouseAt (*label, { 20.0f, 45.0f }, down, left, true));
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 15.0);

    EXPECT_TRUE (label->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (label->isDragging);
    EXPECT_EQ (label->getText(), "10 u") << "the text goes back to the start";
    // The button is still down when Escape arrives, so its release follows later. It has to find
    // isDragging off and commit nothing, or the ended drag would still become an undo step.
    label->mouseUp (mouseAt (*label, { 20.0f, 45.0f }, down, left, true));
    EXPECT_TRUE (widget->committed.empty());
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 15.0) << "the target keeps what the drag applied";
    EXPECT_FALSE (label->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "no drag, nothing to end";
}

TEST_F (EditableAndDraggableLabelTest, ARightClickInTheLastFifteenPixelsResetsInOneStepAndElsewhereOpensTheMenu)
{
    numbers->counted.setValue (7.0);
    // Starts from an empty history so that the step counts below belong to the clicks alone.
    service.history.clear ("Open");
    auto* widget = makeStepped (&numbers->counted, 120);
    auto* label = widget->getContentComponent();

    // The zone is measured from the right edge: at width 120 its border is 105. The click at 110
    // falls inside it, while 105 itself still belongs to the menu.
    rightClick (*label, 110.0f);
    EXPECT_DOUBLE_EQ (numbers->counted.getValue(), 0.0) << "the default";
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], "Reset " + widget->getTargetName (false) + " to default");
    EXPECT_EQ (MenuCountedRealMenu::opened, 0) << "the reset opens no menu";

    rightClick (*label, 105.0f);
    EXPECT_EQ (MenuCountedRealMenu::opened, 1) << "just left of the zone";
    EXPECT_EQ (steps().size(), 1);
    // Closes the menu that the click opened, so that it does not stay up after the test.
    juce::PopupMenu::dismissAllActiveMenus();

    service.history.undo();
    EXPECT_DOUBLE_EQ (numbers->counted.getValue(), 7.0);
}

TEST_F (EditableAndDraggableLabelTest, WithoutATargetPressesDoNothing)
{
    auto* widget = makeStepped (nullptr);
    EXPECT_EQ (widget->getContentComponent(), nullptr);

    // The label of a target that went away.
    auto* other = makeStepped (&numbers->count);
    // Fetched while the target is still there. clearTarget leaves this label in place, so its
    // mouse handlers have to cope with a missing target themselves.
    auto* label = other->getContentComponent();
    other->clearTarget (false);
    drag (*label, 50.0f, { 40.0f });
    rightClick (*label, 110.0f);
    EXPECT_TRUE (other->applied.empty());
    EXPECT_FALSE (label->isDragging);
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 10.0);
}

//==============================================================================
TEST_F (EditableAndDraggableLabelTest, TypingAnAllowedCharacterOpensTheEditorWithItAndOthersAreLeft)
{
    auto* widget = makeStepped (&numbers->count);
    auto* label = widget->getContentComponent();

    // Returning false passes the key on to other handlers, so shortcuts and arrow keys keep
    // working while the label has the focus.
    EXPECT_FALSE (label->keyPressed (keyOf ('x'))) << "not allowed";
    EXPECT_FALSE (label->keyPressed (keyOf ('c', juce::ModifierKeys::ctrlModifier))) << "Ctrl+C is not the label's";
    EXPECT_FALSE (label->keyPressed (keyOf ('5', juce::ModifierKeys::altModifier)));
    EXPECT_FALSE (label->keyPressed (juce::KeyPress (juce::KeyPress::leftKey))) << "no character";
    EXPECT_FALSE (label->isBeingEdited());

    // The typed character replaces the old text. The caret stands behind it with nothing selected,
    // so the next digit is appended instead of overwriting the first.
    ASSERT_TRUE (label->keyPressed (keyOf ('5')));
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "5");
    EXPECT_EQ (editor->getCaretPosition(), 1);
    EXPECT_TRUE (editor->getHighlightedRegion().isEmpty());
    EXPECT_EQ (label->referenceValue, 10.0) << "the shown value before typing";
    EXPECT_FALSE (label->keyPressed (keyOf ('6'))) << "the open editor takes the keys";

    editor->setText ("25");
    // Passing false keeps what was typed: "25" is parsed, committed as one step and shown again
    // with its unit.
    label->hideEditor (false);
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 25.0);
    EXPECT_EQ (label->getText(), "25 u");
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], widget->getSetDescription ("25"));
}

TEST_F (EditableAndDraggableLabelTest, AClickOpensTheEditorOnTheTextWithoutUnitAndATypedValueUndoesToTheLastPress)
{
    auto* widget = makeStepped (&numbers->count);
    auto* label = widget->getContentComponent();
    EXPECT_EQ (label->getText(), "10 u");

    // A press and release with no move between them counts as a click, not as a drag.
    drag (*label, 10.0f, {});
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr) << "a left click opens the editor";
    EXPECT_EQ (editor->getText(), "10") << "without the unit";
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 2)) << "all selected";
    EXPECT_EQ (editor->getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());

    editor->setText ("33");
    label->hideEditor (false);
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 33.0);
    service.history.undo();
    EXPECT_DOUBLE_EQ (numbers->count.getValueAsDouble(), 10.0);

    // Compared with the count at this point rather than with zero, because the edit and undo above
    // already went through the history.
    const auto recorded = steps().size();
    label->showEditor();
    label->hideEditor (false);
    EXPECT_EQ (steps().size(), recorded) << "an unchanged text commits nothing";
    EXPECT_EQ (label->getText(), "10 u") << "and keeps its unit";
}

TEST_F (EditableAndDraggableLabelTest, TheEditorKeepsToTheAllowedCharactersAndLength)
{
    auto* widget = makeStepped (&numbers->count);
    auto* label = widget->getContentComponent();
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Selecting first lets the insertion replace the "10" already there, which would otherwise use
    // up two of the 12 places. Without the letter 16 digits remain, and the first 12 are kept.
    editor->selectAll();
    editor->insertTextAtCaret ("12a34567890123456");
    EXPECT_EQ (editor->getText(), "123456789012") << "letters dropped, cut at 12";
    label->hideEditor (true);
}

//==============================================================================
TEST_F (EditableAndDraggableLabelTest, TrianglesShowOnAnEditableTargetWiderThanFortyPixels)
{
    // Paints into a clear image with the text emptied, so any visible pixel in the last 16 columns
    // must come from the triangles. The text would otherwise be able to reach into that strip.
    auto paintsTriangles = [this] (zek::Object* target, int width, bool triangles)
    {
        auto* widget = makeStepped (target, width);
        widget->triangles = triangles;
        auto* label = widget->getContentComponent();
        label->setText ({}, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, width, 22, true);
        juce::Graphics g (image);
        label->paint (g);

        for (int y = 0; y < 22; ++y)
            for (int x = width - 16; x < width; ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return true;

        return false;
    };

    EXPECT_TRUE (paintsTriangles (&numbers->count, 41, true));
    EXPECT_FALSE (paintsTriangles (&numbers->count, 40, true)) << "40 pixels or less: none";
    EXPECT_FALSE (paintsTriangles (&numbers->count, 120, false)) << "the owner says no";
    EXPECT_FALSE (paintsTriangles (&numbers->locked, 120, true)) << "a read-only target";
}

TEST_F (EditableAndDraggableLabelTest, AReadOnlyTargetDisablesTheLabelAndItsClicksAndFocus)
{
    auto* locked = makeStepped (&numbers->locked)->getContentComponent();
    auto* open = makeStepped (&numbers->count)->getContentComponent();

    EXPECT_FALSE (locked->isEnabled());
    EXPECT_FALSE (locked->getWantsKeyboardFocus());
    // Both start as true so that a false can only come from the call. The second call then starts
    // from false, which makes its true results count as well.
    bool self = true, children = true;
    locked->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    EXPECT_TRUE (open->isEnabled());
    EXPECT_TRUE (open->getWantsKeyboardFocus());
    open->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
}

TEST_F (EditableAndDraggableLabelTest, TheWidgetMeasuresOneHundredTwentyByItsFontHeight)
{
    int width = 0, height = 0;
    auto* widget = makeStepped (&numbers->count);
    // The height follows the label's font, so it needs a label; a widget without a target has none
    // and falls back to 22.
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (width, 120);
    EXPECT_EQ (height, (int) widget->getContentComponent()->getFont().getHeight());

    makeStepped (nullptr)->computeDefaultSize (width, height);
    EXPECT_EQ (height, 22) << "without a label";
}

} // namespace
} // namespace flox::test
