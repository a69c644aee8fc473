/*
 * Checks four ways of arranging a list of children: flowing into columns or rows, showing one at a
 * time by index, showing one by request, and leaving them at their own bounds. Most tests fill a
 * layout, give it bounds and call initialize(), then change variables or the list and expect the
 * new arrangement without another call. Results are read from the widgets' stored bounds, from
 * their components, or from both. For the layouts that can change size, defaultSizeChangedTrigger
 * tells whether the parent would hear of it, and it is cleared before an edit that is to be judged
 * alone.
 */
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Layout/MultiColumnListLayout.h"
#include "Flox/Layout/RotaryLayout.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"

namespace flox::test
{
namespace
{

using LayoutListRotaryFixedTest = StackTest;

// Gathers the bounds the widget itself keeps, which are separate from its component's bounds; some
// tests compare both.
juce::Rectangle<int> storedBounds (const Widget& widget)
{
    return { widget.getBoundsX(), widget.getBoundsY(), widget.getBoundsWidth(), widget.getBoundsHeight() };
}

// A child goes below the previous one after a margin, and moves to the next column when its end
// plus a closing margin passes the available length. Horizontal orientation does the same with the
// axes swapped.
TEST_F (LayoutListRotaryFixedTest, MultiColumnListStartsANewColumnWhenTheNextChildDoesNotFit)
{
    using V = MultiColumnListLayout;
    struct Case
    {
        const char* name;
        int orientation, margin, columnSize, length;
        std::vector<int> lengths;
        std::vector<juce::Rectangle<int>> bounds;
    };

    // With margin 2 and length 100, the children start at 2 and 2 + 40 + 2 = 44. The third would
    // start at 86 and need 86 + 40 + 2 = 128, so it opens the column at 300 + 2 = 302. Length 86
    // is just enough for two, since 44 + 40 + 2 = 86. A child's breadth is the column size less
    // one margin, 300 - 2 = 298.
    const Case cases[] = {
        { "two in the first column, the third in the next", V::vertical, 2, 300, 100, { 40, 40, 40 },
          { { 2, 2, 298, 40 }, { 2, 44, 298, 40 }, { 302, 2, 298, 40 } } },
        { "the same along a row", V::horizontal, 2, 300, 100, { 40, 40, 40 },
          { { 2, 2, 40, 298 }, { 44, 2, 40, 298 }, { 2, 302, 40, 298 } } },
        { "exactly fitting with the closing margin", V::vertical, 2, 300, 86, { 40, 40 },
          { { 2, 2, 298, 40 }, { 2, 44, 298, 40 } } },
        { "the first child stays in the first column however long", V::vertical, 2, 300, 100, { 150, 40 },
          { { 2, 2, 298, 150 }, { 302, 2, 298, 40 } } },
        { "other margin and column size", V::vertical, 5, 50, 100, { 40, 40, 40 },
          { { 5, 5, 45, 40 }, { 5, 50, 45, 40 }, { 55, 5, 45, 40 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* list = make<MultiColumnListLayout> ("MultiColumnListLayout");
        ASSERT_NE (list, nullptr);
        list->orientation.setValue (c.orientation);
        list->margin.setValue (c.margin);
        list->columnSize.setValue (c.columnSize);

        for (int length : c.lengths)
            list->addWidget (block (c.orientation, length), true);

        // The case's length limits the flow direction, which is the height for columns and the
        // width for rows; the 1000 across leaves room for further columns.
        if (c.orientation == V::vertical)
            list->setBounds (0, 0, 1000, c.length);
        else
            list->setBounds (0, 0, c.length, 1000);

        list->initialize();

        for (int i = 0; i < list->getNumWidgets(); ++i)
        {
            // The index is streamed so that a failure names the child.
            EXPECT_EQ (storedBounds (*list->getWidget (i)), c.bounds[(size_t) i]) << i;
            EXPECT_EQ (list->getWidget (i)->getComponent()->getParentComponent(), list) << i;
        }
    }
}

// Checks the default size, a fixed two columns across and half the total flow length along, then
// the effect of each variable on a layout that is already built.
TEST_F (LayoutListRotaryFixedTest, MultiColumnListDefaultSizeAndVariableChanges)
{
    auto* list = make<MultiColumnListLayout> ("MultiColumnListLayout");
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->margin.getValue(), 2);
    EXPECT_EQ (list->columnSize.getValue(), 300);

    for (int i = 0; i < 3; ++i)
        list->addWidget (block (MultiColumnListLayout::vertical, 40), true);

    list->setBounds (0, 0, 1000, 100);
    list->initialize();
    auto* third = list->getWidget (2);

    // Three lengths of 40: 2 + 3 x 42 = 128, half of it under the floor of 200.
    int width = 0, height = 0;
    list->computeDefaultSize (width, height);
    // The width is two columns of 300, whatever the number of children.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (600, 200));

    list->columnSize.setValue (100);
    // With a column size of 100 the third child, still first in the second column, starts at 100 +
    // 2 = 102 and is 100 - 2 = 98 wide. The layout was not told to arrange itself again.
    EXPECT_EQ (storedBounds (*third), juce::Rectangle<int> (102, 2, 98, 40));

    list->margin.setValue (10);
    // 10 + 40 + 10 + 40 + 10 > 100: the second child already moves.
    EXPECT_EQ (storedBounds (*list->getWidget (1)), juce::Rectangle<int> (110, 10, 90, 40));

    // Ten children of 100 along the flow: (10 + 10 x 110) / 2 = 555.
    for (int i = 0; i < 7; ++i)
        list->addWidget (block (MultiColumnListLayout::vertical, 100), true);

    // Brings the first three children from 40 to 100 along the flow, so that all ten count the
    // same in the sum.
    for (int i = 0; i < 3; ++i)
        list->getWidget (i)->setSize (90, 100);

    list->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (200, 555));

    list->defaultSizeChangedTrigger.untrig();
    list->orientation.setValue (MultiColumnListLayout::horizontal);
    // Swapping the axes changes the default size, so the parent has to be told.
    EXPECT_TRUE (list->defaultSizeChangedTrigger.isPending());
    list->defaultSizeChangedTrigger.untrig();
    list->computeDefaultSize (width, height);
    // The two columns of 100 now count as rows, which makes 200 the height instead of the width.
    EXPECT_EQ (height, 200);
    // Laid out along the row at once: blocks are 100 wide.
    EXPECT_EQ (storedBounds (*list->getWidget (0)), juce::Rectangle<int> (10, 10, 100, 90));
}

// An index outside the list is corrected to the nearest valid one, and the corrected number is
// written back to the variable. An empty list gives -1.
TEST_F (LayoutListRotaryFixedTest, RotaryShowsTheChildAtTheIndexKeptInsideTheList)
{
    struct Case { const char* name; int numChildren, index, stored; };

    const Case cases[] = {
        { "past the end: the last", 3, 7, 2 },
        { "no index: the first", 3, -1, 0 },
        { "inside: as it is", 3, 1, 1 },
        { "no child: none", 0, 5, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* rotary = make<RotaryLayout> ("RotaryLayout");
        ASSERT_NE (rotary, nullptr);
        EXPECT_FALSE (rotary->editable.getValue());
        EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), -1);

        for (int i = 0; i < c.numChildren; ++i)
            rotary->addWidget (sizedBlock (10 + i, 20), true);

        rotary->setBounds (0, 0, 200, 150);
        // The index is set before the layout is built, so a value loaded ahead of the children's
        // display gets the same correction.
        rotary->visibleWidgetIndex.setValue (c.index);
        rotary->initialize();
        EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), c.stored);

        for (int i = 0; i < c.numChildren; ++i)
        {
            auto* child = rotary->getWidget (i);
            // Checks the widget's own shown state and its component's visibility, since the two
            // have to agree; just the child at the stored index may have them on.
            EXPECT_EQ (child->isShown(), i == c.stored) << i;
            EXPECT_EQ (child->getComponent()->isVisible(), i == c.stored) << i;
        }

        // With no children there is no visible widget, and the bounds checks are skipped.
        if (auto* shown = rotary->getVisibleWidget())
        {
            // The child asks for 10 to 12 by 20 pixels but gets the layout's full 200 x 150.
            EXPECT_EQ (storedBounds (*shown), juce::Rectangle<int> (0, 0, 200, 150));
            EXPECT_EQ (shown->getComponent()->getBounds(), juce::Rectangle<int> (0, 0, 200, 150));
            EXPECT_TRUE (shown->layoutOptions.stretchInParentHorizontal.getValue());
            EXPECT_TRUE (shown->layoutOptions.stretchInParentVertical.getValue());
        }
    }
}

// Runs one layout through index changes, size news, insertion, removal and clearing. The steps
// share state, so each depends on the index and the order of children left by the one before.
TEST_F (LayoutListRotaryFixedTest, RotaryFollowsItsIndexItsListAndItsVisibleChildsSize)
{
    auto* rotary = make<RotaryLayout> ("RotaryLayout");
    ASSERT_NE (rotary, nullptr);
    auto* first = sizedBlock (30, 40);
    auto* second = sizedBlock (50, 60);
    rotary->addWidget (first, true);
    rotary->addWidget (second, true);
    rotary->setBounds (0, 0, 200, 150);
    rotary->initialize();

    int width = 0, height = 0;
    rotary->computeDefaultSize (width, height);
    // No index was set, so initialize() settled on the first child, and the layout measures as
    // that child's 30 x 40.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (30, 40));

    // A new index shows the other child at once and is news for the parent.
    rotary->defaultSizeChangedTrigger.untrig();
    rotary->visibleWidgetIndex.setValue (1);
    EXPECT_TRUE (rotary->defaultSizeChangedTrigger.isPending());
    EXPECT_FALSE (first->isShown());
    EXPECT_TRUE (second->isShown());
    rotary->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (50, 60));

    // Only the visible child's news pass on.
    rotary->defaultSizeChangedTrigger.untrig();
    rotary->childDefaultSizeChangedCallback (*first);
    // The first child is hidden by now, so its size has no part in the layout's.
    EXPECT_FALSE (rotary->defaultSizeChangedTrigger.isPending());
    rotary->childDefaultSizeChangedCallback (*second);
    EXPECT_TRUE (rotary->defaultSizeChangedTrigger.isPending());
    rotary->defaultSizeChangedTrigger.untrig();

    // Laying out gives the visible child the whole layout.
    rotary->setBounds (0, 0, 120, 80);
    EXPECT_EQ (storedBounds (*second), juce::Rectangle<int> (0, 0, 120, 80));

    // A widget added with notification becomes the visible one.
    auto* third = sizedBlock (70, 80);
    rotary->insertWidgetAndNotify (0, third);
    // Inserting at 0 moves the first child to 1 and the second to 2; the index follows the new
    // widget and does not stay with the one shown before.
    EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), 0);
    EXPECT_TRUE (third->isShown());
    EXPECT_FALSE (second->isShown());

    // Removing the visible last child brings the index back into the list.
    rotary->visibleWidgetIndex.setValue (2);
    // Index 2 is the second block after the insertion. Once it is gone two widgets remain, so 2 is
    // corrected to 1, where the first block now stands.
    rotary->removeWidget (*second);
    EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), 1);
    EXPECT_TRUE (first->isShown());

    rotary->clearWidgets();
    // With the list empty the index returns to -1, the value that stands for no child, and the
    // size falls to nothing.
    EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), -1);
    rotary->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (0, 0));
}

// Sends the same showChild request to three kinds of list: the rotary and the tabs move their
// index to the child, while the stack has nothing to select.
TEST_F (LayoutListRotaryFixedTest, ShowingAChildSelectsItWhereOneChildShowsAtATime)
{
    auto* rotary = make<RotaryLayout> ("RotaryLayout");
    auto* tabbed = make<TabbedLayout> ("TabbedLayout");
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_TRUE (rotary != nullptr && tabbed != nullptr && stack != nullptr);
    std::vector<Widget*> children;

    // All children go into one vector in this order, so 0 to 2 belong to the rotary, 3 to 5 to the
    // tabs and 6 to 8 to the stack.
    for (auto* layout : std::initializer_list<VectorLayout*> { rotary, tabbed, stack })
    {
        for (int i = 0; i < 3; ++i)
        {
            children.push_back (sizedBlock (20, 20));
            layout->addWidget (children.back(), true);
        }

        layout->setBounds (0, 0, 200, 150);
        layout->initialize();
    }

    // Both start at the first child, so the checks below can tell a real selection from one that
    // was there already.
    rotary->visibleWidgetIndex.setValue (0);
    tabbed->currentTabIndex.setValue (0);
    rotary->showChild (*children[2]);
    // Entry 4 of the vector is the tabs' second child, hence the expected index 1.
    tabbed->showChild (*children[4]);
    EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), 2);
    EXPECT_TRUE (children[2]->isShown());
    EXPECT_FALSE (children[0]->isShown());
    EXPECT_EQ (tabbed->currentTabIndex.getValue(), 1);

    // A widget of another list changes nothing; a stack shows every child anyway.
    rotary->showChild (*children[4]);
    tabbed->showChild (*children[0]);
    stack->showChild (*children[7]);
    // Both indexes keep the values from the requests above, because the widgets asked for belong
    // to the other layout.
    EXPECT_EQ (rotary->visibleWidgetIndex.getValue(), 2);
    EXPECT_EQ (tabbed->currentTabIndex.getValue(), 1);
    EXPECT_TRUE (children[6]->isShown() && children[7]->isShown() && children[8]->isShown());
}

// The layout never computes positions: a child's own bounds, set before it is added, go to its
// component unchanged.
TEST_F (LayoutListRotaryFixedTest, FixedLayoutLeavesItsChildrenWhereTheirBoundsPutThem)
{
    auto* fixed = make<FixedLayout> ("FixedLayout");
    ASSERT_NE (fixed, nullptr);
    auto* first = sizedBlock (10, 10);
    first->setBounds (10, 20, 30, 40);
    fixed->addWidget (first, true);
    fixed->setBounds (0, 0, 300, 200);
    fixed->initialize();

    ASSERT_NE (first->getComponent(), nullptr);
    EXPECT_EQ (first->getComponent()->getParentComponent(), fixed);
    EXPECT_EQ (first->getComponent()->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));

    // Resizing the layout moves nothing; a child added later joins where its bounds say.
    fixed->setBounds (0, 0, 50, 50);
    EXPECT_EQ (first->getComponent()->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    auto* second = sizedBlock (10, 10);
    second->setBounds (100, 5, 20, 20);
    fixed->addWidget (second, true);
    ASSERT_NE (second->getComponent(), nullptr);
    EXPECT_EQ (second->getComponent()->getParentComponent(), fixed);
    // The layout is only 50 x 50 by now, and the child at x = 100 lies outside it, yet its bounds
    // are neither clipped nor moved.
    EXPECT_EQ (second->getComponent()->getBounds(), juce::Rectangle<int> (100, 5, 20, 20));

    // Clicks go to the children, never to the layout itself.
    bool clicksHere = true, clicksToChildren = false;
    fixed->getInterceptsMouseClicks (clicksHere, clicksToChildren);
    // Both flags started with the opposite value, so the call has to have written each of them.
    EXPECT_FALSE (clicksHere);
    EXPECT_TRUE (clicksToChildren);
    // The first child covers x from 10 to 39 and y from 20 to 59, so (15, 25) hits it. The point
    // (45, 5) is inside the layout but on no child, and finds nothing because the layout takes no
    // clicks itself.
    EXPECT_EQ (fixed->getComponentAt (juce::Point<int> (15, 25)), first->getComponent());
    EXPECT_EQ (fixed->getComponentAt (juce::Point<int> (45, 5)), nullptr);

    fixed->deinitialize();
    // Taking the layout down removes the children's components from it.
    EXPECT_EQ (fixed->getNumChildComponents(), 0);
}

} // namespace
} // namespace flox::test
