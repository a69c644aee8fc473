/*
 * Drives a slider bound to a numeric value with hand-made mouse events and checks the value, the
 * drag flags, the undo history and the painted pixels. A test opens a slider on one of the
 * holder's values, clears the history, sends a press, drags and a release, and then compares the
 * value with the place of the mouse. A direct gesture sets the value under the pointer, while a
 * speed modifier at the press switches to relative dragging. Either way the value changes while
 * the gesture runs and the history step appears at the release, so the order of press, drag and
 * release matters.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/ValueWidget/SliderWidget.h"

namespace flox::test
{
namespace
{

// Fully opaque, so a filled pixel read back from a snapshot can be compared for exact equality.
const juce::Colour sliderFill (0xff3060f0);

/**
    Sliders on the holder's "amount" (0.2 at the start) or its read-only "locked", 100 by 100 pixels,
    painted with a look-and-feel whose selection colour is sliderFill. Mouse events are made by the
    test and handed to the widget, with the modifier keys they carry.
*/
class SliderWidgetTest : public ValueWidgetTest
{
protected:
    SliderWidgetTest()
    {
        lookAndFeel.setColour (FloxLookAndFeel::selectionColourId, sliderFill);
    }

    ~SliderWidgetTest() override
    {
        // The sliders hold a pointer to lookAndFeel, a member of this class, which is destroyed
        // before the base class is. They therefore have to go here, while the member still exists.
        releaseValueWidgets (widgets);
    }

    // Returns a slider ready for the mouse, or null if none could be made, which callers assert on
    // before using it.
    SliderWidget* open (zek::Object* target, int orientation = SliderOrientation::leftToRight)
    {
        auto* slider = make<SliderWidget> ("SliderWidget", target);

        if (slider != nullptr)
        {
            // Orientation and look-and-feel are in place before initialize(), so the slider starts
            // up with its final settings.
            slider->orientation.setValue (orientation);
            slider->setLookAndFeel (&lookAndFeel);
            slider->initialize();
            // With 100 pixels along either axis, one pixel of a direct gesture is worth 0.01 of
            // the value; the expected numbers in the tests rest on this.
            slider->setSize (100, 100);
        }

        return slider;
    }

    // Builds an event with the widget as both its component and its originator. The mouse-down
    // position is the event's own position, so the distance from the drag start reads as zero in
    // every event, and a gesture can be followed just by remembering the press.
    static juce::MouseEvent mouseAt (juce::Component& widget, juce::Point<int> position, juce::ModifierKeys modifiers)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), modifiers,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &widget, &widget, now, position.toFloat(), now, 1, false };
    }

    // Adds the left button to the given modifier keys; without keys it is a plain left press.
    static juce::ModifierKeys left (int keys = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys);
    }

    /** Presses at from with keys, drags in ten steps to to, releases there with releaseKeys. */
    static void gesture (SliderWidget& slider, juce::Point<int> from, juce::Point<int> to, int keys, int releaseKeys)
    {
        // The keys at the press are what choose between a direct and a relative gesture.
        slider.mouseDown (mouseAt (slider, from, left (keys)));

        // The product is taken before the integer division, so the tenth step lands exactly on the
        // end point. From { 50, 50 } to { 50, -50 }, step 3 gives -100 * 3 / 10 = -30, which is y
        // = 20.
        for (int step = 1; step <= 10; ++step)
            slider.mouseDrag (mouseAt (slider, from + (to - from) * step / 10, left (keys)));

        // The release carries no mouse button, just the keys still held, which may differ from
        // those of the press.
        slider.mouseUp (mouseAt (slider, to, juce::ModifierKeys (releaseKeys)));
    }

    // Has to outlive the sliders that point at it, which is why the destructor releases them
    // first.
    juce::LookAndFeel_V4 lookAndFeel;
};

// The modifier flags as plain ints, so that tables can combine them with | and hand them to
// left().
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

//==============================================================================
TEST_F (SliderWidgetTest, APlainPressJumpsToTheValueUnderTheMouseAndTheReleaseRecordsOneChange)
{
    struct Case { int orientation; juce::Point<int> press; double value; };
    // The value is the distance from the edge the bar grows from. At { 25, 80 } that is 25 / 100 =
    // 0.25 from the left, 1 - 0.25 = 0.75 from the right, 0.8 from the top and 1 - 0.8 = 0.2 from
    // the bottom. The last one equals the start value and covers the press that changes nothing.
    const Case cases[] =
    {
        { SliderOrientation::leftToRight, { 50, 50 }, 0.5 },
        { SliderOrientation::leftToRight, { 25, 80 }, 0.25 },
        { SliderOrientation::bottomToTop, { 25, 80 }, 0.2 },
        { SliderOrientation::rightToLeft, { 25, 80 }, 0.75 },
        { SliderOrientation::topToBottom, { 25, 80 }, 0.8 },
        { SliderOrientation::leftToRight, { 100, 3 }, 1.0 },
    };

    for (auto& c : cases)
    {
        const auto name = juce::String (c.orientation) + " at " + c.press.toString();
        holder->amount.setValue (0.2);
        // Cleared after the reset to 0.2, so that the reset cannot be counted as a step of the
        // gesture.
        service.history.clear ("Open");
        auto* slider = open (&holder->amount, c.orientation);
        ASSERT_NE (slider, nullptr);

        slider->mouseDown (mouseAt (*slider, c.press, left()));
        EXPECT_NEAR (holder->amount.getValue(), c.value, 1e-9) << name << ": set at the press";
        // The press already writes the value, but without recording it; the history is touched at
        // the release.
        EXPECT_TRUE (steps().isEmpty()) << name << ": nothing recorded before the release";
        EXPECT_TRUE (slider->isDragging());
        EXPECT_FALSE (slider->isDraggingRelatively());
        EXPECT_FALSE (slider->isMovingUnbounded()) << name << ": the pointer stays free in a direct gesture";

        slider->mouseUp (mouseAt (*slider, c.press, {}));
        EXPECT_NEAR (holder->amount.getValue(), c.value, 1e-9) << name;
        EXPECT_FALSE (slider->isDragging());

        // The bottomToTop case lands on the value it started from, so there is no step to count or
        // to undo.
        if (std::abs (c.value - 0.2) < 1e-9)
        {
            EXPECT_TRUE (steps().isEmpty()) << name << ": " << steps().joinIntoString ("; ");
            continue;
        }

        ASSERT_EQ (steps().size(), 1) << name << ": " << steps().joinIntoString ("; ");
        // The one step must remember the value from before the press, not the one the press had
        // already written.
        service.history.undo();
        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << name << ": undo goes back to the value before the press";
    }
}

TEST_F (SliderWidgetTest, TheMiddleOfALeftToRightSliderRecordsSetToHalf)
{
    auto* slider = open (&holder->amount);
    ASSERT_NE (slider, nullptr);
    service.history.clear ("Open");

    // Start and end are the same point, so the drags in between move nothing and the whole gesture
    // counts as a click. The step's text shows the value 0.5 as 50.000.
    gesture (*slider, { 50, 40 }, { 50, 40 }, 0, 0);

    EXPECT_EQ (steps().joinIntoString ("; "), "Set Value Holder Amount to 50.000");
    service.history.undo();
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9);
}

TEST_F (SliderWidgetTest, APlainDragFollowsTheMouseClampedAndIsOneStep)
{
    auto* slider = open (&holder->amount);
    ASSERT_NE (slider, nullptr);
    service.history.clear ("Open");

    // The press writes 0.5 and the drags below write further values; none of these may show up as
    // a step of its own.
    slider->mouseDown (mouseAt (*slider, { 50, 50 }, left()));
    // Only x counts for this orientation: 70 gives 0.7, although y moved by 40 pixels too.
    slider->mouseDrag (mouseAt (*slider, { 70, 90 }, left()));
    EXPECT_NEAR (holder->amount.getValue(), 0.7, 1e-9);
    // 160 pixels would be 1.6, which is held at 1. The later drag back to 90 gives 0.9 at once, so
    // the overshoot is not carried along.
    slider->mouseDrag (mouseAt (*slider, { 160, 10 }, left()));
    EXPECT_NEAR (holder->amount.getValue(), 1.0, 1e-9) << "beyond the right edge";
    slider->mouseDrag (mouseAt (*slider, { -40, 10 }, left()));
    EXPECT_NEAR (holder->amount.getValue(), 0.0, 1e-9) << "beyond the left edge";
    slider->mouseDrag (mouseAt (*slider, { 90, 10 }, left()));
    slider->mouseUp (mouseAt (*slider, { 90, 10 }, {}));

    EXPECT_NEAR (holder->amount.getValue(), 0.9, 1e-9);
    // One step covers the way from 0.2 to 0.9, including the detours to both ends of the range.
    ASSERT_EQ (steps().size(), 1) << steps().joinIntoString ("; ");
    service.history.undo();
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9);
}

TEST_F (SliderWidgetTest, ASpeedModifierAtThePressDragsRelativelyOnUpAndRight)
{
    struct Case { int keys; juce::Point<int> by; double value; };
    // Movement is summed as pixels to the right plus pixels up. With shift, 100 pixels are worth
    // 0.01, so 0.2 becomes 0.21; with ctrl they are worth a hundred times that, and 1.2 is held at
    // 1. With both keys they are worth 0.001. In the fourth row, 60 to the right and 60 down add
    // up to zero.
    const Case cases[] =
    {
        { shift,        { 0, -100 }, 0.21 },   // 100 pixels up, a tenth of the speed
        { shift,        { 100, 0 },  0.21 },   // or to the right
        { shift,        { 0, 100 },  0.19 },   // down lowers it
        { shift,        { 60, 60 },  0.2 },    // right and down cancel out
        { ctrl,         { 0, -100 }, 1.0 },    // ten times the speed, clamped at 1
        { ctrl,         { -100, 0 }, 0.0 },    // and at 0
        { shift | ctrl, { 0, -100 }, 0.201 },  // a hundredth
    };

    for (auto& c : cases)
    {
        const auto name = juce::String (c.keys) + " by " + c.by.toString();
        holder->amount.setValue (0.2);
        service.history.clear ("Open");
        auto* slider = open (&holder->amount);
        ASSERT_NE (slider, nullptr);

        // The middle of the slider stands for 0.5, so a press that jumped to the mouse would be
        // noticed against the 0.2 expected below.
        const juce::Point<int> from { 50, 50 };
        slider->mouseDown (mouseAt (*slider, from, left (c.keys)));
        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << name << ": no jump to the mouse";
        EXPECT_TRUE (slider->isDraggingRelatively()) << name;
        EXPECT_TRUE (slider->isMovingUnbounded()) << name << ": the pointer is not stopped by the screen edges";

        for (int step = 1; step <= 10; ++step)
            slider->mouseDrag (mouseAt (*slider, from + c.by * step / 10, left (c.keys)));

        // The modifiers are still held at the release, which must keep the dragged value; alt is
        // the key that discards it.
        slider->mouseUp (mouseAt (*slider, from + c.by, juce::ModifierKeys (c.keys)));
        EXPECT_NEAR (holder->amount.getValue(), c.value, 1e-9) << name;
        EXPECT_FALSE (slider->isMovingUnbounded()) << name << ": the release lets the pointer go";

        // The row whose movements cancel out ends at 0.2 and must record nothing, although the
        // drags ran through the slider.
        if (std::abs (c.value - 0.2) < 1e-9)
        {
            EXPECT_TRUE (steps().isEmpty()) << name << ": " << steps().joinIntoString ("; ");
            continue;
        }

        ASSERT_EQ (steps().size(), 1) << name << ": " << steps().joinIntoString ("; ");
        service.history.undo();
        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << name;
    }
}

TEST_F (SliderWidgetTest, AltAtTheReleaseRestoresTheValueOfThePress)
{
    struct Case { int keys; juce::Point<int> to; };
    // One direct and one relative gesture. Without alt they would end at 0.8 and at 0.2 + 0.01 =
    // 0.21.
    for (auto& c : { Case { 0, { 80, 50 } }, Case { shift, { 50, -50 } } })
    {
        holder->amount.setValue (0.2);
        service.history.clear ("Open");
        auto* slider = open (&holder->amount);
        ASSERT_NE (slider, nullptr);

        gesture (*slider, { 50, 50 }, c.to, c.keys, alt);

        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << c.keys;
        EXPECT_FALSE (slider->isDragging());
        EXPECT_FALSE (slider->isMovingUnbounded());
        EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("; ");
        // Undoing on an empty history must leave 0.2 alone; a leftover undo point would show here
        // as a different value.
        service.history.undo();
        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << c.keys << ": no step moves the value elsewhere";
    }
}

TEST_F (SliderWidgetTest, AGestureThatChangesNothingLeavesNoUndoPointForTheNextOne)
{
    // 0.5 is the value under { 50, 50 }, so the click below writes what is already there.
    holder->amount.setValue (0.5);
    auto* slider = open (&holder->amount);
    ASSERT_NE (slider, nullptr);
    service.history.clear ("Open");

    // A click on the value's own place writes 0.5 unrecorded and records nothing.
    gesture (*slider, { 50, 50 }, { 50, 50 }, 0, 0);
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("; ");

    // The value moves elsewhere, then a drag records its step from there.
    holder->amount.setValue (0.8);
    // Shift and 100 pixels up add 0.01 to 0.8. If the click had left its undo point open, the undo
    // below would return to 0.5 instead of 0.8.
    gesture (*slider, { 50, 50 }, { 50, -50 }, shift, shift);
    EXPECT_NEAR (holder->amount.getValue(), 0.81, 1e-9);
    ASSERT_EQ (steps().size(), 1) << steps().joinIntoString ("; ");

    service.history.undo();
    EXPECT_NEAR (holder->amount.getValue(), 0.8, 1e-9) << "undo returns to where this drag started";
}

TEST_F (SliderWidgetTest, AReadOnlyTargetARightPressAndAnUninitializedSliderIgnoreTheMouse)
{
    auto* locked = open (&holder->locked);
    ASSERT_NE (locked, nullptr);
    locked->mouseDown (mouseAt (*locked, { 90, 50 }, left()));
    EXPECT_FALSE (locked->isDragging()) << "no gesture starts";
    locked->mouseUp (mouseAt (*locked, { 90, 50 }, {}));
    // Whole gestures of both kinds, direct and relative, must leave the locked value at the 0.3 it
    // holds.
    gesture (*locked, { 90, 50 }, { 10, 50 }, 0, 0);
    gesture (*locked, { 50, 50 }, { 50, -50 }, ctrl, ctrl);
    EXPECT_NEAR (holder->locked.getValue(), 0.3, 1e-9);
    EXPECT_FALSE (locked->isMovingUnbounded());

    auto* slider = open (&holder->amount);
    ASSERT_NE (slider, nullptr);
    service.history.clear ("Open");

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    slider->mouseDown (mouseAt (*slider, { 90, 50 }, right));
    EXPECT_FALSE (slider->isDragging());
    // The refused press leaves no gesture behind, so the drag and the release after it have
    // nothing to act on.
    slider->mouseDrag (mouseAt (*slider, { 70, 50 }, right));
    slider->mouseUp (mouseAt (*slider, { 70, 50 }, right));
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << "a right press is the menu's";

    // A drag that no press of this widget started writes nothing either.
    slider->mouseDrag (mouseAt (*slider, { 70, 50 }, left()));
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9);

    // After deinitialize() even a complete left click at 90, which would otherwise set 0.9, has to
    // be ignored.
    slider->deinitialize();
    gesture (*slider, { 90, 50 }, { 90, 50 }, 0, 0);
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9);
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("; ");
}

TEST_F (SliderWidgetTest, TheBarFillsFromItsOrientationsEdgeInTheSelectionColour)
{
    // At 0.25 of 100 pixels: the quarter nearest the edge the bar grows from is filled.
    struct Case { int orientation; juce::Point<int> inside, outside; };
    // The filled quarter covers 25 pixels: 0 to 24 from the left or top edge, 75 to 99 from the
    // right or bottom edge. The two points of a row lie 5 pixels or so to either side of that
    // border.
    const Case cases[] =
    {
        { SliderOrientation::leftToRight, { 20, 50 }, { 30, 50 } },
        { SliderOrientation::bottomToTop, { 50, 80 }, { 50, 70 } },
        { SliderOrientation::rightToLeft, { 80, 50 }, { 70, 50 } },
        { SliderOrientation::topToBottom, { 50, 20 }, { 50, 30 } },
    };

    holder->amount.setValue (0.25);

    for (auto& c : cases)
    {
        auto* slider = open (&holder->amount, c.orientation);
        ASSERT_NE (slider, nullptr);
        // At a scale of 1 the image's pixels are the slider's own coordinates, so the table's
        // points can be used directly.
        auto image = slider->createComponentSnapshot (slider->getLocalBounds(), true, 1.0f);
        EXPECT_EQ (image.getPixelAt (c.inside.x, c.inside.y), sliderFill) << c.orientation;
        EXPECT_NE (image.getPixelAt (c.outside.x, c.outside.y), sliderFill) << c.orientation;

        // Not initialized, nothing is filled.
        slider->deinitialize();
        image = slider->createComponentSnapshot (slider->getLocalBounds(), true, 1.0f);
        EXPECT_NE (image.getPixelAt (c.inside.x, c.inside.y), sliderFill) << c.orientation;
    }

    // A change of the target repaints with the new fill.
    auto* slider = open (&holder->amount, SliderOrientation::bottomToTop);
    // At 1.0 the bar reaches the top; at the 0.25 of before, the pixel at y = 1 would be far
    // outside it.
    holder->amount.setValue (1.0);
    auto image = slider->createComponentSnapshot (slider->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (50, 1), sliderFill);
}

TEST_F (SliderWidgetTest, TheCaptionIsALabelOverTheWholeSliderThatLeavesItTheMouse)
{
    auto* slider = open (&holder->amount);
    ASSERT_NE (slider, nullptr);
    int width = 0, height = 0;
    slider->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (20, 20));
    EXPECT_TRUE (slider->usesCaption());

    auto* label = slider->getContentComponent();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "Value");
    EXPECT_EQ (label->getBounds(), slider->getLocalBounds());
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (label->getMinimumHorizontalScale(), 1.0f);

    // Caption and justification are changed while the slider is initialized and must reach the
    // existing label at once.
    slider->caption.setValue ("Gain");
    EXPECT_EQ (label->getText(), "Gain");
    slider->justification.setValue (zek::Justification::middleCenter);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));

    // A press anywhere reaches the slider, not the label.
    slider->setBounds (0, 0, 100, 100);
    // The label covers the whole slider, so this holds only if the label lets mouse hits pass
    // through to its parent.
    EXPECT_EQ (slider->getComponentAt (juce::Point<int> (50, 50)), slider);

    // A new label, at the next initialization, starts from the current caption.
    slider->deinitialize();
    // Changed while the slider is not initialized; the new text has to be picked up by
    // initialize().
    slider->caption.setValue ("Level");
    slider->initialize();
    ASSERT_NE (slider->getContentComponent(), nullptr);
    EXPECT_EQ (slider->getContentComponent()->getText(), "Level");
    // The justification set before deinitialize() must be applied to the new label as well.
    EXPECT_EQ (slider->getContentComponent()->getJustificationType(), juce::Justification (juce::Justification::centred));
}

} // namespace
} // namespace flox::test
