/*
 * Checks the widgets for a value with a bound, where the allowed values run from 0 to the bound
 * less one. Typing, dragging and direct commits are each tried, and the stored value, the label's
 * text and the undo step are compared. The two editors take typed numbers as one-based but store
 * and name them zero-based, so most expectations differ by one between label and target. A third
 * widget shows the bound less the value. The fixture supplies the holder with the targets, the
 * undo history, and the errors list, which must stay empty when a widget keeps to the bound
 * itself.
 */
#include "Flox/ValueWidget/Tests/MeasureWidgetTestSupport.h"
#include "Flox/ValueWidget/AvalaibleMemorySizeWidget.h"
#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"
#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"

namespace flox::test
{
namespace
{

using BoundedWidgetTest = MeasureWidgetTest;

/** The pixels painted in the rightmost 16 columns of label, where the drag triangles go. */
int countTrianglePixels (juce::Component& label)
{
    // The snapshot starts transparent, so a pixel counts once anything is painted on it. The count
    // therefore tells of triangles only while the label paints nothing else in those columns.
    const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    int painted = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = image.getWidth() - 16; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ++painted;

    return painted;
}

TEST_F (BoundedWidgetTest, BoundedIndexShowsOneBasedAndStoresTheTypedNumberLessOne)
{
    auto* widget = show<BoundedPositiveIntegerDefaultWidget> ("BoundedPositiveIntegerDefaultWidget", &holder->index);
    ASSERT_NE (widget, nullptr);
    auto* label = widget->getContentComponent();
    ASSERT_NE (label, nullptr);

    EXPECT_EQ (label->getText(), "1  / 10") << "the value plus one, then the unit \" / 10\" after one space";

    // The typed 3 is stored as 2 and shown as 3 again, so the label reads the same as the input
    // although the target and the step name hold one less.
    typeInto (*label, "3");
    EXPECT_EQ (holder->index.getValue(), 2);
    EXPECT_EQ (label->getText(), "3  / 10");
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], "Set Measure Holder Index to 2") << "the stored value, not the one shown";

    service.history.undo();
    EXPECT_EQ (holder->index.getValue(), 0);
    EXPECT_EQ (label->getText(), "1  / 10");

    // Only the leading integer counts; nothing below 0 or from the bound on is stored, and the
    // step names what was stored.
    struct Case { const char* typed; int stored; };
    // "6*2" is read as 6 and stored as 5, so no arithmetic is done. "abc" has no leading integer,
    // counts as 0, and the -1 that follows from it is held at 0. "25" would be 24 and is held at
    // 9.
    const Case cases[] =
    {
        { "0",            0 },
        { "abc",          0 },
        { "-4",           0 },
        { "4.7",          3 },
        { " 7",           6 },
        { "6*2",          5 },
        { "25",           9 },
        { "999999999999", 9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // No case stores 8, so each one really changes the value and must record a step. Clearing
        // the history afterwards makes the count of one belong to this case alone.
        holder->index.setValue (8);
        service.history.clear ("Open");

        typeInto (*label, c.typed);
        EXPECT_EQ (holder->index.getValue(), c.stored);
        // The label is rewritten from the stored value and doesn't keep the input: "25" ends as
        // "10  / 10".
        EXPECT_EQ (label->getText(), juce::String (c.stored + 1) + "  / 10") << "what was stored";
        ASSERT_EQ (steps().size(), 1);
        EXPECT_EQ (steps()[0], "Set Measure Holder Index to " + juce::String (c.stored));
    }
}

TEST_F (BoundedWidgetTest, BoundedIndexDragsStayWithinZeroAndTheBound)
{
    auto* widget = show<BoundedPositiveIntegerDefaultWidget> ("BoundedPositiveIntegerDefaultWidget", &holder->index);
    ASSERT_NE (widget, nullptr);
    auto* label = widget->getContentComponent();

    // The increment a drag over a target with a range moves by per pixel: a thousandth of the
    // bound, nothing for bounds that leave at most one value.
    struct Increment { juce::uint64 bound; double perPixel; };
    // The increment is the largest value divided by 1000: 999 / 1000 for a bound of 1000 and 1 /
    // 1000 for a bound of 2. A bound of 0 needs care, as subtracting one from an unsigned 0 would
    // wrap to a huge count.
    for (const auto& c : { Increment { 1000, 0.999 }, Increment { 2, 0.001 }, Increment { 1, 0.0 }, Increment { 0, 0.0 } })
    {
        holder->index.setValueAndBound (0, c.bound);
        EXPECT_DOUBLE_EQ (widget->getDragIncrement(), c.perPixel) << c.bound;
    }

    // Far enough for any speed the label may choose: below 0 and from the bound on nothing is
    // stored; a drag back to its start records no step.
    struct Case { juce::uint64 bound; int start; std::initializer_list<int> moves; int after; };
    // The last case rises 400 pixels and returns, passing through 9 on the way. Since it ends on
    // the 3 it began with, the whole drag must leave the history empty.
    const Case cases[] =
    {
        { 1000, 20, { -400 },     0 },
        { 10,   3,  { 400 },      9 },
        { 10,   3,  { 400, -400 }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bound) + " " + juce::String (c.start));
        holder->index.setValueAndBound (c.start, c.bound);
        service.history.clear ("Open");

        dragUp (*label, c.moves);
        EXPECT_EQ (holder->index.getValue(), c.after);
        EXPECT_EQ (label->getText(), juce::String (c.after + 1) + "  / " + juce::String (c.bound));
        ASSERT_EQ (steps().size(), c.after != c.start ? 1 : 0);

        if (c.after != c.start)
            EXPECT_EQ (steps()[0], "Set Measure Holder Index to " + juce::String (c.after));
    }

    EXPECT_TRUE (errors.isEmpty()) << "no value beyond the bound was offered: " << errors.joinIntoString ("; ");

    // The speed a drag really moves at: a thousandth of the bound per pixel, at least a twentieth of
    // the step, never the unbounded rule's tenth of the value.
    struct Speed { juce::uint64 bound; int start; int pixels; int after; };
    // At a bound of 1000, 10 pixels add 9.99 to 500, which rounds to 510, and 100 pixels add 99.9,
    // giving 600. At a bound of 10 a thousandth would be about 0.009, so the minimum of 0.05
    // applies: 10 pixels add 0.5, and 3.5 rounds to 4.
    for (const auto& c : { Speed { 1000, 500, 10, 510 }, Speed { 1000, 500, 100, 600 }, Speed { 10, 3, 10, 4 } })
    {
        SCOPED_TRACE (juce::String (c.bound) + " " + juce::String (c.pixels));
        holder->index.setValueAndBound (c.start, c.bound);
        dragUp (*label, { c.pixels });
        EXPECT_EQ (holder->index.getValue(), c.after);
    }
}

TEST_F (BoundedWidgetTest, BoundedWidgetsOfBoundZeroShowNotApplicableAndTakeNoInput)
{
    // Only the index is set here; the memory target is expected to have a bound of 0 from the
    // start.
    holder->index.setValueAndBound (0, 0);
    auto* index = show<BoundedPositiveIntegerDefaultWidget> ("BoundedPositiveIntegerDefaultWidget", &holder->index);
    auto* memory = show<BoundedMemorySizeDefaultWidget> ("BoundedMemorySizeDefaultWidget", &holder->memory);
    ASSERT_NE (index, nullptr);
    ASSERT_NE (memory, nullptr);

    for (auto* label : { static_cast<EditableLabel*> (index->getContentComponent()),
                         static_cast<EditableLabel*> (memory->getContentComponent()) })
    {
        EXPECT_EQ (label->getText(), "N/A");
        EXPECT_FALSE (label->isEnabled());
        EXPECT_EQ (countTrianglePixels (*label), 0) << "no triangles offer a drag";

        // Both start as true, the opposite of what is expected, so the check can pass only if the
        // label reports false. The second half of the test starts them as false for the same
        // reason.
        bool takesClicks = true, childrenTakeClicks = true;
        label->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks) << "the mouse goes past it";
    }

    // A bound gives the labels back.
    holder->index.setValueAndBound (4, 10);
    holder->memory.setValueAndBound (2048, 1048576);
    EXPECT_EQ (index->getContentComponent()->getText(), "5  / 10");
    EXPECT_EQ (memory->getContentComponent()->getText(), holder->memory.toString());

    for (auto* label : { static_cast<EditableLabel*> (index->getContentComponent()),
                         static_cast<EditableLabel*> (memory->getContentComponent()) })
    {
        EXPECT_TRUE (label->isEnabled());
        EXPECT_GT (countTrianglePixels (*label), 0);
        bool takesClicks = false, childrenTakeClicks = false;
        label->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_TRUE (takesClicks);
    }

    // And taking it away again leaves nothing to choose.
    holder->memory.setBound (0);
    // Only the bound was changed, with 2048 still set before it, and nothing told the widget to
    // refresh: the label follows the target by itself.
    EXPECT_EQ (memory->getContentComponent()->getText(), "N/A");
    EXPECT_FALSE (memory->getContentComponent()->isEnabled());
}

TEST_F (BoundedWidgetTest, BoundedMemorySizeShowsItsOwnTextUntilANumberIsTyped)
{
    holder->memory.setValueAndBound (5, 1000);
    auto* widget = show<BoundedMemorySizeDefaultWidget> ("BoundedMemorySizeDefaultWidget", &holder->memory);
    ASSERT_NE (widget, nullptr);
    auto* label = widget->getContentComponent();

    EXPECT_EQ (label->getText(), holder->memory.toString());

    typeInto (*label, "3");
    EXPECT_EQ (holder->memory.getValue(), (juce::uint64) 2);
    EXPECT_EQ (label->getText(), "3") << "the one-based number typed";
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], "Set Measure Holder Memory to 2");

    // Set directly on the target and not typed, so the one-based number gives way to the target's
    // own text.
    holder->memory.setValue (7);
    EXPECT_EQ (label->getText(), holder->memory.toString()) << "until the next change of the target";

    struct Case { const char* typed; juce::uint64 stored; };
    const Case cases[] =
    {
        { "0",                     0 },
        { "x",                     0 },
        { "-1",                    0 },
        { "1000",                  999 },
        { "99999999999999999999",  999 },
        { "18446744073709551617",  999 },   // 2^64 + 1: held, not wrapped round to 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Neighbouring cases can store the same value, as "0" and "x" do. The label must still be
        // rewritten then, or it would go on showing the "x" that was typed.
        typeInto (*label, c.typed);
        EXPECT_EQ (holder->memory.getValue(), c.stored);
        EXPECT_EQ (label->getText(), juce::String (c.stored + 1)) << "the one-based number stored";
    }

    // Dragging: in whole bytes, never below 0 nor from the bound on; a thousandth of the bound per
    // pixel over a target with a range.
    holder->memory.setValueAndBound (500, 1000);
    // At 0.999 per pixel this would go down by 1998 from 500, far past 0. The next drag starts at
    // 0 and overshoots 999 in the same way.
    dragUp (*label, { -2000 });
    EXPECT_EQ (holder->memory.getValue(), (juce::uint64) 0);
    // A drag leaves the target's own text in the label, unlike a typed number, which leaves the
    // one-based number.
    EXPECT_EQ (label->getText(), holder->memory.toString());
    dragUp (*label, { 30000 });
    EXPECT_EQ (holder->memory.getValue(), (juce::uint64) 999);
    EXPECT_TRUE (errors.isEmpty()) << "no value beyond the bound was offered: " << errors.joinIntoString ("; ");
    EXPECT_DOUBLE_EQ (widget->getDragIncrement(), 0.999);
    holder->memory.setValueAndBound (0, 0);
    EXPECT_DOUBLE_EQ (widget->getDragIncrement(), 0.0) << "not the largest count divided by 1000";

    // One-based texts of the extremes of a count.
    EXPECT_EQ (widget->formatValue (-3.0), "1");
    // The value is held to the range of the count before one is added: -3 becomes 0 and shows as
    // "1". At the top, adding one would wrap to 0, so the largest count is shown as it is.
    EXPECT_EQ (widget->formatValue (1.0e30), juce::String (std::numeric_limits<juce::uint64>::max()));
}

TEST_F (BoundedWidgetTest, TheAvailableSizeIsTheBoundLessTheValueAndFollowsTheTarget)
{
    holder->memory.setValueAndBound (1024, 4096);
    auto* widget = show<AvalaibleMemorySizeWidget> ("AvalaibleMemorySizeWidget", &holder->memory);
    ASSERT_NE (widget, nullptr);

    EXPECT_EQ (widget->widget.caption.getValue(), "3.0 Kb bytes available") << "shown with the content";

    struct Case { juce::uint64 value, bound; const char* text; };
    // The size text brings its own unit, and the caption adds " bytes available" to it. So 4096 -
    // 4000 = 96 reads "96 bytes bytes available", and nothing left reads "empty bytes available".
    const Case cases[] =
    {
        { 0,    4096,               "4.0 Kb bytes available" },
        { 4000, 4096,               "96 bytes bytes available" },
        { 0,    3 * 1024 * 1024,    "3.0 Mb bytes available" },
        { 0,    0,                  "empty bytes available" },
    };

    for (const auto& c : cases)
    {
        holder->memory.setValueAndBound (c.value, c.bound);
        EXPECT_EQ (widget->widget.caption.getValue(), c.text) << c.value << " of " << c.bound;
    }
}

TEST_F (BoundedWidgetTest, ACommitBeyondTheBoundStoresAndNamesTheLargestValue)
{
    // Both values start below their largest, 9 and 999, so holding the commits to the bound still
    // changes each target and records a step.
    holder->index.setValueAndBound (3, 10);
    holder->memory.setValueAndBound (5, 1000);
    auto* index = show<BoundedPositiveIntegerDefaultWidget> ("BoundedPositiveIntegerDefaultWidget", &holder->index);
    auto* memory = show<BoundedMemorySizeDefaultWidget> ("BoundedMemorySizeDefaultWidget", &holder->memory);
    ASSERT_NE (index, nullptr);
    ASSERT_NE (memory, nullptr);

    // As a caller that does not hold the value to the bound itself would.
    index->commitValue (50.0, nullptr);
    memory->commitValue (5000.0, nullptr);

    EXPECT_EQ (holder->index.getValue(), 9);
    EXPECT_EQ (holder->memory.getValue(), (juce::uint64) 999);
    // The steps name 9 and 999, not the 50 and 5000 passed in, so the value must be held to the
    // bound before the step's name is made.
    EXPECT_EQ (steps().joinIntoString (" | "), "Set Measure Holder Index to 9 | Set Measure Holder Memory to 999");
}

} // namespace
} // namespace flox::test
