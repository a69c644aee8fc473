/*
 * Checks how a split shares its area between two children and a resize bar, driving a real
 * SplitLayout through its variables and through mouse events built by hand. Most tests start from
 * makeSplit with the ratio still at one half, so the same numbers return: 500 long, 8 for the bar,
 * 492 to share, 246 a side. dragBar and doubleClickBar call the bar's mouse handlers directly, and
 * the outcome is read back from the ratio and the bounds. A change of click mode replaces the bar,
 * so a pointer from barOf must be fetched after such a change, not before.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/SplitLayoutStretchableResizerBar.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

class LayoutSplitTest : public StackTest
{
protected:
    // The constructor body runs once lookAndFeel exists and the destructor body before it goes, so
    // the default never points at a dead object. The widgets in holders die later still, in
    // ~StackTest, when the default is already reset.
    LayoutSplitTest()               { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~LayoutSplitTest() override     { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    FloxLookAndFeel lookAndFeel;

    /** A split of the given orientation and size around two blocks of 100 x 100, initialised. */
    SplitLayout* makeSplit (int orientation, int width, int height, bool withSecond = true)
    {
        auto* split = make<SplitLayout> ("SplitLayout");

        // Null is passed on rather than asserted here, because a fatal gtest assertion needs a
        // function that returns void. Callers therefore assert on the result before using it.
        if (split == nullptr)
            return nullptr;

        split->orientation.setValue (orientation);
        split->setFirst (create<StackTestBlock> ("StackTestBlock"));

        if (withSecond)
            split->setSecond (create<StackTestBlock> ("StackTestBlock"));

        // The size is given ahead of initialize(), so a test can read finished bounds as soon as
        // this helper returns.
        split->setBounds (0, 0, width, height);
        split->initialize();
        return split;
    }

    static juce::Rectangle<int> boundsOf (zek::OwnedPointer<Widget>& child)
    {
        return child.get()->getComponent()->getBounds();
    }

    static SplitLayoutStretchableResizerBar* barOf (SplitLayout& split)
    {
        // The cast gives null in two cases: when the split has no bar component at all, as after
        // deinitialize(), and when haveResizeBar is off and the slot is held by a component of
        // another type.
        return dynamic_cast<SplitLayoutStretchableResizerBar*> (split.getResizeBar());
    }

    /** A mouse event on component at position, pressed at downPosition. */
    static juce::MouseEvent splitMouseEvent (juce::Component& component, juce::Point<float> position,
                                             juce::Point<float> downPosition, juce::ModifierKeys modifiers,
                                             int clicks, bool dragged)
    {
        // Both positions are relative to component. Press and event share one time stamp, so
        // distance, click count and the dragged flag are what set one event apart from another.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, downPosition, now, clicks, dragged);
    }

    /** Presses on the bar and drags it by distance along the split's axis with the given button. */
    static void dragBar (SplitLayoutStretchableResizerBar& bar, int distance,
                         juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        // The press point lies within the 8 pixels of a normal bar, and just the difference to the
        // moved point counts. The whole distance goes into a single drag event, so no second
        // position has to allow for the bar having moved meanwhile.
        const juce::Point<float> down (2.0f, 2.0f);
        const auto moved = bar.isBarVertical() ? down.translated ((float) distance, 0.0f)
                                               : down.translated (0.0f, (float) distance);
        bar.mouseDown (splitMouseEvent (bar, down, down, button, 1, false));
        bar.mouseDrag (splitMouseEvent (bar, moved, down, button, 1, true));
        bar.mouseUp (splitMouseEvent (bar, moved, down, {}, 1, true));
    }

    static void doubleClickBar (SplitLayoutStretchableResizerBar& bar,
                                juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        // The handler is called without a press and release before it; the event carries a click
        // count of 2 and is marked as not dragged.
        const juce::Point<float> at (2.0f, 2.0f);
        bar.mouseDoubleClick (splitMouseEvent (bar, at, at, button, 2, false));
    }
};

TEST_F (LayoutSplitTest, LayoutSplitSharesTheSpaceByItsRatio)
{
    // The children share what the bar leaves, first taking ratio of it.
    struct Case
    {
        const char* what; int orientation; double ratio; bool mini, bar; int width, height;
        juce::Rectangle<int> first, resizeBar, second;
    };
    // Vertical half: 500 - 8 = 492, so each child gets 246 and second starts at 246 + 8 = 254.
    // Horizontal quarter: 492 * 0.25 = 123, which leaves 369. The mini bar takes 2, so 502 gives
    // 250 a side. Without a bar the slot keeps its place at 200 but is 0 wide.
    const Case cases[] = {
        { "vertical half",     zek::Orientation::vertical,   0.5,  false, true,  200, 500,
          { 0, 0, 200, 246 }, { 0, 246, 200, 8 }, { 0, 254, 200, 246 } },
        { "horizontal quarter", zek::Orientation::horizontal, 0.25, false, true,  500, 100,
          { 0, 0, 123, 100 }, { 123, 0, 8, 100 }, { 131, 0, 369, 100 } },
        { "mini bar",          zek::Orientation::vertical,   0.5,  true,  true,  200, 502,
          { 0, 0, 200, 250 }, { 0, 250, 200, 2 }, { 0, 252, 200, 250 } },
        { "no bar",            zek::Orientation::horizontal, 0.5,  false, false, 400, 100,
          { 0, 0, 200, 100 }, { 200, 0, 0, 100 }, { 200, 0, 200, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* split = makeSplit (c.orientation, c.width, c.height);
        ASSERT_NE (split, nullptr);
        // These are set after makeSplit has initialised the split, and no layout is asked for
        // afterwards. The case thus also checks that a change of these variables places the
        // children again by itself.
        split->miniResizeBar.setValue (c.mini);
        split->haveResizeBar.setValue (c.bar);
        split->ratio.setValue (c.ratio);

        ASSERT_NE (split->getResizeBar(), nullptr);
        EXPECT_EQ (barOf (*split) != nullptr, c.bar);   // without a bar only an empty slot
        EXPECT_EQ (boundsOf (split->first), c.first);
        EXPECT_EQ (split->getResizeBar()->getBounds(), c.resizeBar);
        EXPECT_EQ (boundsOf (split->second), c.second);
    }
}

TEST_F (LayoutSplitTest, LayoutSplitDraggedBarSetsTheRatio)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (split, nullptr);
    auto* bar = barOf (*split);
    ASSERT_NE (bar, nullptr);
    // The bar of a vertical split lies flat across it, so isBarVertical() is the opposite of the
    // split's orientation. dragBar relies on this to choose y here and x for the horizontal split
    // further down.
    EXPECT_FALSE (bar->isBarVertical());

    // From 246 up to 150: first 150 high, second 342, bar 8.
    dragBar (*bar, -96);
    // The ratio is taken of the 492 pixels the children share, not of the full 500; the bar's
    // thickness belongs to neither child.
    EXPECT_DOUBLE_EQ (split->ratio.getValue(), 150.0 / 492.0);
    EXPECT_EQ (boundsOf (split->first), juce::Rectangle<int> (0, 0, 200, 150));
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 150, 200, 8));
    EXPECT_EQ (boundsOf (split->second), juce::Rectangle<int> (0, 158, 200, 342));

    // The right button does not move it.
    dragBar (*bar, 100, juce::ModifierKeys::rightButtonModifier);
    EXPECT_DOUBLE_EQ (split->ratio.getValue(), 150.0 / 492.0);
    EXPECT_EQ (bar->getY(), 150);

    // The ratio keeps the share when the split grows; set from outside it moves the bar.
    split->setBounds (0, 0, 200, 992);
    // 992 - 8 leaves 984 to share, and 984 * 150 / 492 = 300. At a ratio of 0.5 it becomes 492.
    EXPECT_EQ (boundsOf (split->first).getHeight(), 300);
    split->ratio.setValue (0.5);
    EXPECT_EQ (boundsOf (split->first).getHeight(), 492);

    // A horizontal split follows the mouse along x.
    auto* sideBySide = makeSplit (zek::Orientation::horizontal, 500, 100);
    ASSERT_NE (sideBySide, nullptr);
    ASSERT_NE (barOf (*sideBySide), nullptr);
    // The bar goes from 246 to 346, so second starts at 346 + 8 = 354 and keeps 492 - 346 = 146.
    dragBar (*barOf (*sideBySide), 100);
    EXPECT_DOUBLE_EQ (sideBySide->ratio.getValue(), 346.0 / 492.0);
    EXPECT_EQ (boundsOf (sideBySide->second), juce::Rectangle<int> (354, 0, 146, 100));
}

TEST_F (LayoutSplitTest, LayoutSplitLimitsHoldTheBar)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (split, nullptr);
    // A positive limit is a length in pixels, a negative one a fraction of the split's whole
    // length with the bar included: -0.5 of 500 is 250, not half of 492.
    split->firstMinimumSize.setValue (100.0);
    split->secondMaximumSize.setValue (-0.5);   // half the whole at most

    auto* bar = barOf (*split);
    ASSERT_NE (bar, nullptr);
    // The mouse asks for 246 - 200 = 46 for first, which would give second 446. The maximum of
    // second stops the bar earlier, at 500 - 8 - 250 = 242, so the minimum of first does not come
    // into play yet.
    dragBar (*bar, -200);
    EXPECT_EQ (boundsOf (split->second).getHeight(), 250);   // second may not pass half
    EXPECT_EQ (boundsOf (split->first).getHeight(), 242);

    // -1.0 allows second the whole length, which lifts the cap. The drag then asks for 242 - 300 =
    // -58, and the minimum of first holds the bar at 100. The bar pointer is still used here,
    // since changing a limit does not replace the bar.
    split->secondMaximumSize.setValue (-1.0);
    dragBar (*bar, -300);
    EXPECT_EQ (boundsOf (split->first).getHeight(), 100);    // first may not go under 100
    EXPECT_EQ (boundsOf (split->second).getHeight(), 392);
    EXPECT_DOUBLE_EQ (split->ratio.getValue(), 100.0 / 492.0);
}

TEST_F (LayoutSplitTest, LayoutSplitDoubleClickCollapsesAndRestores)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (split, nullptr);

    // Without a click mode nothing happens.
    ASSERT_NE (barOf (*split), nullptr);
    doubleClickBar (*barOf (*split));
    EXPECT_EQ (boundsOf (split->first).getHeight(), 246);

    split->resizeBarClick.setValue (ExpandMode::first);
    auto* bar = barOf (*split);   // made again for the new mode
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getClickMode(), ExpandMode::first);
    // Moves the bar away from its starting place at 246, so that the restore below shows a return
    // to the last position, 150, and not to the middle.
    dragBar (*bar, -96);

    doubleClickBar (*bar);
    // A collapsed side keeps 1 pixel instead of vanishing, and the ratio follows the bar to 1 /
    // 492. The earlier place must therefore be remembered apart from the ratio.
    EXPECT_EQ (boundsOf (split->first).getHeight(), 1);
    EXPECT_EQ (bar->getY(), 1);
    EXPECT_DOUBLE_EQ (split->ratio.getValue(), 1.0 / 492.0);

    doubleClickBar (*bar);
    EXPECT_EQ (boundsOf (split->first).getHeight(), 150);

    // The right button and a dragged click leave it alone.
    doubleClickBar (*bar, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (boundsOf (split->first).getHeight(), 150);
    const juce::Point<float> at (2.0f, 2.0f);
    // The event is built here because doubleClickBar marks its clicks as not dragged; the last
    // argument is what differs.
    bar->mouseDoubleClick (splitMouseEvent (*bar, at, at, juce::ModifierKeys::leftButtonModifier, 2, true));
    EXPECT_EQ (boundsOf (split->first).getHeight(), 150);

    // "second" collapses the other side, through the layout's own entry as well.
    split->resizeBarClick.setValue (ExpandMode::second);
    // The mode change above has replaced the bar, so the pointer fetched earlier is not used any
    // more and the toggle goes through the split.
    split->toggleCollapsed();
    EXPECT_EQ (boundsOf (split->second).getHeight(), 1);
    EXPECT_EQ (boundsOf (split->first).getHeight(), 491 - 0);   // 500 - 8 - 1
    split->toggleCollapsed();
    EXPECT_EQ (boundsOf (split->first).getHeight(), 150);
}

TEST_F (LayoutSplitTest, LayoutSplitBarMadeCollapsedRestoresToTheMiddle)
{
    auto* split = makeSplit (zek::Orientation::horizontal, 500, 100);
    ASSERT_NE (split, nullptr);
    // The collapse comes from the ratio and not from a double-click, so there is no earlier
    // position to remember. Even a share of 0 leaves first 1 pixel wide.
    split->ratio.setValue (0.0);
    split->resizeBarClick.setValue (ExpandMode::first);   // a new bar, with nothing to go back to
    ASSERT_EQ (boundsOf (split->first).getWidth(), 1);

    ASSERT_NE (barOf (*split), nullptr);
    doubleClickBar (*barOf (*split));
    // With nothing remembered the bar itself goes to half the full width, 500 / 2 = 250. First
    // gets 250 and second 242, unlike a ratio of 0.5, which would put the bar at 246.
    EXPECT_EQ (barOf (*split)->getX(), 250);
    EXPECT_EQ (boundsOf (split->first).getWidth(), 250);

    // A side given no share at all can still be dragged open.
    split->ratio.setValue (1.0);
    ASSERT_EQ (boundsOf (split->second).getWidth(), 1);
    // At a ratio of 1.0 the bar stands at 500 - 8 - 1 = 491; moved by -100 it stands at 391, and
    // second grows from 1 to 101.
    dragBar (*barOf (*split), -100);
    EXPECT_EQ (boundsOf (split->second).getWidth(), 101);
    EXPECT_EQ (boundsOf (split->first).getWidth(), 391);
}

TEST_F (LayoutSplitTest, LayoutSplitChildrenOutOfTheLayoutLeaveTheOtherTheWholeArea)
{
    struct Case { const char* what; std::function<void (SplitLayout&)> apply; bool firstShown; };
    // Three ways for a child to drop out: it was never given, it is collapsed through
    // firstExpanded, or it is not visible. firstShown names the child that must then fill the
    // split.
    const Case cases[] = {
        { "no second",        [] (SplitLayout&) {}, true },
        { "first collapsed",  [] (SplitLayout& s) { s.firstExpanded.setValue (false); }, false },
        { "second inactive",  [] (SplitLayout& s) { s.second.get()->setVisible (false); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The case is recognised by its text, so the name in the table and the one here must stay
        // the same.
        const bool withSecond = juce::String (c.what) != "no second";
        auto* split = makeSplit (zek::Orientation::vertical, 200, 500, withSecond);
        ASSERT_NE (split, nullptr);
        auto* shown = withSecond ? split->second.get() : nullptr;

        // Heights of 70 for second and 100 for first let the default size check at the end tell
        // which of them was measured.
        if (withSecond)
            dynamic_cast<StackTestBlock*> (shown)->height = 70;

        c.apply (*split);
        // Lays out by hand, so that the checks do not depend on whether a case's change starts a
        // layout by itself.
        split->resized();

        auto& present = c.firstShown ? split->first : split->second;
        auto* absent = c.firstShown ? split->second.get() : split->first.get();
        EXPECT_EQ (boundsOf (present), juce::Rectangle<int> (0, 0, 200, 500));
        // The bar component still exists but gets an empty rectangle, so its 8 pixels go to the
        // remaining child as well.
        EXPECT_EQ (split->getResizeBar()->getBounds(), juce::Rectangle<int>());

        if (absent != nullptr)
            EXPECT_EQ (absent->getBoundsWidth() + absent->getBoundsHeight(), 0);

        // The default size is the remaining child's.
        int width = 0, height = 0;
        split->computeDefaultSize (width, height);
        EXPECT_EQ (height, c.firstShown ? 100 : 70);
    }
}

TEST_F (LayoutSplitTest, LayoutSplitTakesChildrenGivenWhileShown)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500, false);
    ASSERT_NE (split, nullptr);
    EXPECT_EQ (boundsOf (split->first), juce::Rectangle<int> (0, 0, 200, 500));

    split->setSecond (create<StackTestBlock> ("StackTestBlock"));
    ASSERT_NE (split->second.get(), nullptr);
    // A child given after initialize() must become a child component and be placed at once;
    // nothing here calls resized(). The ratio is still one half, hence 246, 8 and 246.
    EXPECT_EQ (split->second.get()->getComponent()->getParentComponent(), split);
    EXPECT_EQ (boundsOf (split->second), juce::Rectangle<int> (0, 254, 200, 246));
    EXPECT_EQ (split->getResizeBar()->getBounds(), juce::Rectangle<int> (0, 246, 200, 8));

    // Collapsed and expanded again, first comes back with its share.
    split->firstExpanded.setValue (false);
    EXPECT_EQ (boundsOf (split->second), juce::Rectangle<int> (0, 0, 200, 500));
    split->firstExpanded.setValue (true);
    EXPECT_EQ (boundsOf (split->first), juce::Rectangle<int> (0, 0, 200, 246));

    // Takes both children and the bar out of the component tree. getResizeBar() is null from here
    // on and must not be dereferenced.
    split->deinitialize();
    EXPECT_EQ (split->getResizeBar(), nullptr);
    EXPECT_EQ (split->getNumChildComponents(), 0);
}

TEST_F (LayoutSplitTest, LayoutSplitDefaultSizeAddsTheChildrenAndTheBar)
{
    struct Case { int orientation; bool mini, bar; int width, height; };
    // Along the axis the children's lengths and the bar add up, across it the larger child counts:
    // vertically 60 + 8 + 40 = 108 high and max (120, 80) = 120 wide.
    const Case cases[] = {
        { zek::Orientation::vertical,   false, true,  120, 60 + 8 + 40 },
        { zek::Orientation::horizontal, false, true,  120 + 8 + 80, 60 },
        { zek::Orientation::horizontal, true,  true,  120 + 2 + 80, 60 },
        { zek::Orientation::vertical,   false, false, 120, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.orientation) + (c.mini ? " mini" : "") + (c.bar ? "" : " no bar"));
        // Made without makeSplit: the default size must come out right for a split that has
        // neither bounds nor been initialised.
        auto* split = make<SplitLayout> ("SplitLayout");
        ASSERT_NE (split, nullptr);
        auto* a = create<StackTestBlock> ("StackTestBlock");
        auto* b = create<StackTestBlock> ("StackTestBlock");
        a->width = 120; a->height = 60;
        b->width = 80;  b->height = 40;
        split->setFirst (a);
        split->setSecond (b);
        split->orientation.setValue (c.orientation);
        split->miniResizeBar.setValue (c.mini);
        split->haveResizeBar.setValue (c.bar);

        int width = 0, height = 0;
        split->computeDefaultSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, c.height));
    }
}

TEST_F (LayoutSplitTest, LayoutSplitOfNoSizeLaysOutNothing)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (split, nullptr);
    const auto before = boundsOf (split->first);
    // With a width of 0 the children keep their last bounds, first being 200 x 246, even when the
    // ratio changes meanwhile.
    split->setBounds (0, 0, 0, 500);
    split->ratio.setValue (0.1);
    EXPECT_EQ (boundsOf (split->first), before);
}

TEST_F (LayoutSplitTest, LayoutSplitSavesItsRatioUnderItsOwnName)
{
    auto* split = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (split, nullptr);
    ASSERT_NE (barOf (*split), nullptr);
    // Brings the ratio to 150 / 492, which differs from the starting value, so that a copy showing
    // it can have taken it from the state alone.
    dragBar (*barOf (*split), -96);

    const auto state = exportWidgetState (*split);
    ASSERT_NE (state, nullptr);
    const auto text = state->toText();
    ASSERT_NE (state->findVariableValue ("ratio"), nullptr) << text;

    // Read back into another split, the ratio returns; a void entry leaves it as it is.
    zek::ExecutionContext context;
    auto* copy = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (loadWidgetStateFromState (*copy, context, state)) << text;
    EXPECT_DOUBLE_EQ (copy->ratio.getValue(), 150.0 / 492.0);
    EXPECT_EQ (boundsOf (copy->first).getHeight(), 150);

    auto* kept = makeSplit (zek::Orientation::vertical, 200, 500);
    ASSERT_NE (kept, nullptr);
    // 0.75 is not the starting ratio of one half, so the last check tells a value left alone from
    // one set back to its default. Loading still reports success for the void entry.
    kept->ratio.setValue (0.75);
    const auto voidRatio = zek::State::readFromText (context, "{ ratio = void }", "test");
    ASSERT_NE (voidRatio, nullptr);
    EXPECT_TRUE (loadWidgetStateFromState (*kept, context, voidRatio));
    EXPECT_DOUBLE_EQ (kept->ratio.getValue(), 0.75);
}

TEST_F (LayoutSplitTest, LayoutSplitArrowPointsWhereADoubleClickSendsTheBar)
{
    // 0 up, 1 right, 2 down, 3 left; -1 without a click mode.
    struct Case { int orientation, mode; bool collapsed; int direction; };
    // The arrow points to the side that would collapse: up or left for first, down or right for
    // second. Once collapsed it points the other way, since the next double-click brings the bar
    // back.
    const Case cases[] = {
        { zek::Orientation::vertical,   ExpandMode::first,  false, 0 },
        { zek::Orientation::vertical,   ExpandMode::first,  true,  2 },
        { zek::Orientation::vertical,   ExpandMode::second, false, 2 },
        { zek::Orientation::vertical,   ExpandMode::second, true,  0 },
        { zek::Orientation::horizontal, ExpandMode::first,  false, 3 },
        { zek::Orientation::horizontal, ExpandMode::first,  true,  1 },
        { zek::Orientation::horizontal, ExpandMode::second, false, 1 },
        { zek::Orientation::vertical,   ExpandMode::none,   false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.orientation) + " " + juce::String (c.mode) + (c.collapsed ? " collapsed" : ""));
        // A square split gives both orientations the same lengths and matches the 400 x 400 image
        // below, so the split's coordinates serve as pixel positions.
        auto* split = makeSplit (c.orientation, 400, 400);
        ASSERT_NE (split, nullptr);
        split->resizeBarClick.setValue (c.mode);

        if (c.collapsed)
            split->toggleCollapsed();

        EXPECT_EQ (split->getCollapseArrowDirection(), c.direction);

        // Drawn over the bar, only when a double-click does something.
        juce::Image image (juce::Image::ARGB, 400, 400, true);
        {
            // The inner scope ends the Graphics object before the pixels are read, so the drawing
            // is complete by then.
            juce::Graphics g (image);
            split->paintCollapseArrow (g);
        }

        const auto bar = split->getResizeBar()->getBounds();
        int overBar = 0;

        // The image starts out fully transparent, so any pixel with alpha was painted by the
        // arrow. Counted is whether something lies over the bar, not its shape.
        for (int y = bar.getY(); y < bar.getBottom(); ++y)
            for (int x = bar.getX(); x < bar.getRight(); ++x)
                overBar += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;

        EXPECT_EQ (overBar > 0, c.direction >= 0);
    }
}

} // namespace
} // namespace flox::test
