/*
 * Checks where a stack puts its children along its axis, what default size it asks for, and how it
 * answers to visibility changes, drops and keys; the last two tests cover the stack that folds
 * children which do not fit. Blocks of known length come from block(), fill() hands them over,
 * sets the bounds and initialises, and cellAlong() reads back position and length. The orientation
 * must be set before fill(), which picks the long side from it. Where a test sets no margin, the
 * default of 2 enters the numbers.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Layout/AutoFoldingStackLayout.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"

namespace flox::test
{
namespace
{

using LayoutStackTest = StackTest;

TEST_F (LayoutStackTest, LayoutStackCellsFollowPreferredLengthsStretchingAndMargins)
{
    struct Case
    {
        const char* name;
        int orientation, margin, mainLength;
        // lengths, stretching and cells run in parallel, one entry for each child; the loops count
        // by lengths and index the others without a check.
        std::vector<int> lengths;
        std::vector<bool> stretching;
        std::vector<std::pair<int, int>> cells;     // position, length along the axis
    };

    // A stretching child takes what the others and the margins leave: 100 - 10 - 30 - 2 * 2 = 56,
    // so the last starts at 12 + 56 + 2 = 70. Several share equally whatever their own length: (50
    // - 2) / 2 = 24. The rest can be negative: 50 - 40 - 10 - 4 = -4 makes the cell empty, and the
    // next child starts at 42 - 4 = 38, with no margin added. In the last case no margin is taken
    // off the 100, but the filled cell is followed by one, hence 102.
    const Case cases[] = {
        { "nothing stretches: the rest stays empty", StackLayout::vertical, 2, 100,
          { 10, 20, 30 }, { false, false, false }, { { 0, 10 }, { 12, 20 }, { 34, 30 } } },
        { "the same across", StackLayout::horizontal, 2, 100,
          { 10, 20, 30 }, { false, false, false }, { { 0, 10 }, { 12, 20 }, { 34, 30 } } },
        { "the middle child takes the rest", StackLayout::vertical, 2, 100,
          { 10, 20, 30 }, { false, true, false }, { { 0, 10 }, { 12, 56 }, { 70, 30 } } },
        { "stretching children share equally", StackLayout::vertical, 0, 100,
          { 10, 40 }, { true, true }, { { 0, 50 }, { 50, 50 } } },
        { "too little room: the last child overflows", StackLayout::vertical, 2, 50,
          { 30, 30 }, { false, false }, { { 0, 30 }, { 32, 30 } } },
        { "too little room: stretching children shrink", StackLayout::horizontal, 2, 50,
          { 30, 30 }, { true, true }, { { 0, 24 }, { 26, 24 } } },
        { "a negative share gives an empty cell and pulls the next child back", StackLayout::vertical, 2, 50,
          { 40, 5, 10 }, { false, true, false }, { { 0, 40 }, { 42, 0 }, { 38, 10 } } },
        { "an empty child gets an empty cell and no margin", StackLayout::vertical, 2, 100,
          { 10, 0, 20 }, { false, false, false }, { { 0, 10 }, { 12, 0 }, { 12, 20 } } },
        { "exactly full", StackLayout::vertical, 2, 100,
          { 48, 50 }, { false, false }, { { 0, 48 }, { 50, 50 } } },
        { "everything empty", StackLayout::vertical, 2, 100,
          { 0, 0 }, { false, false }, { { 0, 0 }, { 0, 0 } } },
        { "an empty stretching child takes the rest", StackLayout::vertical, 2, 100,
          { 0, 0 }, { true, false }, { { 0, 100 }, { 102, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* stack = make<StackLayout> ("StackLayout");
        ASSERT_NE (stack, nullptr);
        stack->orientation.setValue (c.orientation);
        stack->margin.setValue (c.margin);

        std::vector<StackTestBlock*> blocks;
        // The third argument sets the stretch option for the stack's own axis, so one table serves
        // both orientations.
        for (size_t i = 0; i < c.lengths.size(); ++i)
            blocks.push_back (block (c.orientation, c.lengths[i], c.stretching[i]));

        fill (*stack, blocks, c.mainLength);

        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ (cellAlong (*stack, *blocks[i]), c.cells[i]) << "child " << i;

            // Every cell spans the stack across its axis.
            EXPECT_EQ (stack->isVertical() ? blocks[i]->getBoundsWidth() : blocks[i]->getBoundsHeight(), 50);
        }
    }
}

TEST_F (LayoutStackTest, LayoutStackDefaultSizeAddsLengthsAndMargins)
{
    struct Case
    {
        const char* name;
        int orientation;
        std::vector<int> lengths;
        // Index of the child to hide, or -1 for none.
        int hiddenIndex;
        int along;
    };

    // A child that is not empty brings its margin unless it is the last in the list: 10 + 2 + 20 +
    // 2 + 30 = 64. With an empty last child the margin after 20 still counts, 10 + 2 + 20 + 2 =
    // 34, whereas an empty or hidden one in the middle brings nothing, 10 + 2 + 30 = 42.
    const Case cases[] = {
        { "three children", StackLayout::vertical, { 10, 20, 30 }, -1, 64 },
        { "three children across", StackLayout::horizontal, { 10, 20, 30 }, -1, 64 },
        { "an empty last child leaves the margin before it", StackLayout::vertical, { 10, 20, 0 }, -1, 34 },
        { "an empty middle child adds no margin", StackLayout::vertical, { 10, 0, 30 }, -1, 42 },
        { "a hidden child counts as empty", StackLayout::vertical, { 10, 20, 30 }, 1, 42 },
        { "no child", StackLayout::vertical, {}, -1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* stack = make<StackLayout> ("StackLayout");
        ASSERT_NE (stack, nullptr);
        stack->orientation.setValue (c.orientation);

        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            auto* b = block (c.orientation, c.lengths[i]);
            (c.orientation == StackLayout::vertical ? b->width : b->height) = 10 + (int) i * 7;

            if ((int) i == c.hiddenIndex)
                b->setVisible (false);

            stack->addWidget (b, true);
        }

        // Starting from -1 shows that both values are written even for a stack without children,
        // where they must become 0.
        int width = -1, height = -1;
        stack->computeDefaultSize (width, height);
        // The sizes across grow by 7 from child to child, so the last one decides: 10 + 2 * 7 = 24
        // for three. This holds for the empty last child too: with a length of 0 along the axis it
        // still counts across it.
        const int across = c.lengths.empty() ? 0 : 10 + ((int) c.lengths.size() - 1) * 7;
        EXPECT_EQ (c.orientation == StackLayout::vertical ? height : width, c.along);
        EXPECT_EQ (c.orientation == StackLayout::vertical ? width : height, across);
    }
}

TEST_F (LayoutStackTest, LayoutStackHiddenChildrenTakeNoSpaceAndKeepTheirCells)
{
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    auto* first = block (StackLayout::vertical, 10);
    auto* middle = block (StackLayout::vertical, 20);
    auto* last = block (StackLayout::vertical, 30);
    fill (*stack, { first, middle, last }, 100);
    ASSERT_EQ (cellAlong (*stack, *last), std::make_pair (34, 30));

    // Hiding the middle child places the others again at once; its cell stays as it was.
    middle->setVisible (false);
    // The qualified call asks the JUCE component itself for its visibility.
    EXPECT_FALSE (middle->juce::Component::isVisible());
    // The hidden child keeps the cell it had, although the last child now lies over it at 12.
    // Cells of hidden children therefore say nothing about the space in use.
    EXPECT_EQ (cellAlong (*stack, *middle), std::make_pair (12, 20));
    EXPECT_EQ (cellAlong (*stack, *last), std::make_pair (12, 30));

    middle->setVisible (true);
    EXPECT_EQ (cellAlong (*stack, *last), std::make_pair (34, 30));

    // A stack without size places nothing.
    stack->setBounds (0, 0, 0, 100);
    // If the stack still placed its children, a margin of 10 would move the last one to 10 + 10 +
    // 20 + 10 = 50. With a width of 0 it stays at 34.
    stack->margin.setValue (10);
    EXPECT_EQ (cellAlong (*stack, *last), std::make_pair (34, 30));
}

TEST_F (LayoutStackTest, LayoutStackHearsEveryChildItHoldsAfterInsertionsAndRemovalsAtAnyPlace)
{
    // The stack follows its children's visibility: after children came and went at its start, middle
    // and end, hiding any child it now holds places the ones after it again.
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    std::vector<StackTestBlock*> blocks;

    for (int i = 0; i < 4; ++i)
        blocks.push_back (block (StackLayout::vertical, 10));

    fill (*stack, blocks, 200);
    auto* atStart = block (StackLayout::vertical, 10);
    auto* inMiddle = block (StackLayout::vertical, 10);
    stack->insertWidget (0, atStart, true);
    // Indices count the list as it stands: after the first insertion it is atStart, 0, 1, 2, 3, so
    // place 3 lies between blocks 1 and 2.
    stack->insertWidget (3, inMiddle, true);
    stack->removeWidget (*blocks[1], true);     // atStart, 0, inMiddle, 2, 3
    stack->removeWidget (*blocks[3], true);     // atStart, 0, inMiddle, 2
    auto* atEnd = block (StackLayout::vertical, 10);
    stack->addWidget (atEnd, true);             // atStart, 0, inMiddle, 2, atEnd

    const std::vector<Widget*> held { atStart, blocks[0], inMiddle, blocks[2], atEnd };
    // Must hold before the loop, which takes it for granted that held lists the stack's children
    // in order.
    ASSERT_EQ (stack->getNumWidgets(), (int) held.size());

    // Ends one before the last child, because the check watches the child that follows. Hiding a
    // 10-high child takes away 10 + 2, so the next one moves up by 12 and returns when it is shown
    // again.
    for (size_t i = 0; i + 1 < held.size(); ++i)
    {
        auto& next = *held[i + 1];
        const auto before = cellAlong (*stack, next);
        held[i]->setVisible (false);
        EXPECT_LT (cellAlong (*stack, next).first, before.first) << "child " << i << " hidden";
        held[i]->setVisible (true);
        EXPECT_EQ (cellAlong (*stack, next), before) << "child " << i << " shown";
    }
}

TEST_F (LayoutStackTest, LayoutStackFollowsItsVariablesAndItsChildrensDefaultSizes)
{
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    auto* first = block (StackLayout::vertical, 10);
    auto* second = block (StackLayout::vertical, 20);
    fill (*stack, { first, second }, 100);
    EXPECT_EQ (cellAlong (*stack, *second), std::make_pair (12, 20));

    stack->margin.setValue (5);
    EXPECT_EQ (cellAlong (*stack, *second), std::make_pair (15, 20));

    stack->orientation.setValue (StackLayout::horizontal);
    // Along the new axis the blocks count with their width, which block() left at 100: the second
    // starts at 100 + 5 = 105.
    EXPECT_EQ (cellAlong (*stack, *second), std::make_pair (105, 100));   // blocks are 100 wide
    stack->orientation.setValue (StackLayout::vertical);

    // A child tells of its new default size: the stack places its children again.
    first->height = 40;
    first->defaultSizeChanged();
    // Performing the trigger by hand delivers the news within the test; the new height alone does
    // not move anything that is checked here. The second child then starts at 40 + 5 = 45.
    first->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (cellAlong (*stack, *first), std::make_pair (0, 40));
    EXPECT_EQ (cellAlong (*stack, *second), std::make_pair (45, 20));

    // Margins set in the child's options count in its length.
    first->layoutOptions.bottomMargin.setValue (8.0);
    first->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    // The child's own bottom margin comes on top of the stack's: 40 + 8 + 5 = 53.
    EXPECT_EQ (cellAlong (*stack, *second), std::make_pair (53, 20));

    // The stack passes a shown child's news on to its own parent, not a hidden child's.
    stack->defaultSizeChangedTrigger.untrig();
    second->setVisible (false);
    // Cleared once more after hiding, so that a pending trigger in the checks below can come from
    // the direct calls of the callback alone.
    stack->defaultSizeChangedTrigger.untrig();
    stack->childDefaultSizeChangedCallback (*second);
    EXPECT_FALSE (stack->defaultSizeChangedTrigger.isPending());
    stack->childDefaultSizeChangedCallback (*first);
    EXPECT_TRUE (stack->defaultSizeChangedTrigger.isPending());
    stack->defaultSizeChangedTrigger.untrig();
}

TEST_F (LayoutStackTest, LayoutStackMarginIsHeldToASensibleRange)
{
    // secondY is the first child's 10 plus the margin as the stack applies it: negative margins
    // count as 0 and huge ones are held at 1 << 20, or 1048576. Unlimited, 10 plus the largest
    // int32 would no longer fit in an int.
    const struct { int margin; int secondY; } cases[] = {
        { -5, 10 },
        { 0, 10 },
        { 3, 13 },
        { std::numeric_limits<juce::int32>::max(), 10 + (1 << 20) },
    };

    for (const auto& c : cases)
    {
        auto* stack = make<StackLayout> ("StackLayout");
        ASSERT_NE (stack, nullptr);
        stack->margin.setValue (c.margin);
        // The second child stretches, so its cell shrinks to nothing beside the huge margin while
        // its position still shows the margin. The default size is not affected by that and adds
        // its own 20: for a margin of 3, 10 + 3 + 20 = 33.
        auto* second = block (StackLayout::vertical, 20, true);
        fill (*stack, { block (StackLayout::vertical, 10), second }, 100);
        EXPECT_EQ (second->getBoundsY(), c.secondY) << c.margin;

        int width = 0, height = 0;
        stack->computeDefaultSize (width, height);
        EXPECT_EQ (height, c.secondY + 20) << c.margin;
    }
}

TEST_F (LayoutStackTest, LayoutStackCellsBeyondWhatAnIntHoldsAreHeldAtItsEnd)
{
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    auto* child = block (StackLayout::vertical, 10);
    fill (*stack, { child }, 100);

    // Positions and lengths arrive as doubles. 3.0e9 is beyond the largest int, 2147483647, and
    // converting such a value directly is undefined in C++, so it has to be limited first. Lengths
    // lose their fraction instead of being rounded: 2.5 becomes 2 and 7.9 becomes 7.
    stack->placeChild (*child, 3.0e9, 2.5);
    EXPECT_EQ (child->getBoundsY(), std::numeric_limits<int>::max());
    EXPECT_EQ (child->getBoundsHeight(), 2);
    stack->placeChild (*child, -3.0e9, 7.9);
    EXPECT_EQ (child->getBoundsY(), std::numeric_limits<int>::min());
    EXPECT_EQ (child->getBoundsHeight(), 7);
}

TEST_F (LayoutStackTest, LayoutStackDeclaresAnOrientationAndAPositiveMarginOfTwo)
{
    auto* stackClass = zek::findClass ("StackLayout");
    ASSERT_NE (stackClass, nullptr);
    const int orientationIndex = stackClass->findVariableIndex ("orientation");
    const int marginIndex = stackClass->findVariableIndex ("margin");
    // An index below 0 means the variable was not found, and the declarations are fetched with
    // these indices next.
    ASSERT_GE (orientationIndex, 0);
    ASSERT_GE (marginIndex, 0);
    auto* orientationDeclaration = stackClass->getVariableDeclarationAt (orientationIndex);
    auto* marginDeclaration = stackClass->getVariableDeclarationAt (marginIndex);
    EXPECT_EQ (orientationDeclaration->getDeclaredClass()->getClassExpressionText(), "Orientation");
    EXPECT_EQ (marginDeclaration->getDeclaredClass()->getClassExpressionText(), "PositiveInteger");
    // The fallback of -1 cannot pass for the declared default, so a missing attribute fails here.
    EXPECT_EQ (marginDeclaration->getIntegerAttribute ("default", -1), 2);

    auto* defaults = make<StackLayout> ("StackLayout");
    ASSERT_NE (defaults, nullptr);
    EXPECT_TRUE (defaults->isVertical());
    EXPECT_EQ (defaults->margin.getValue(), 2);
    // Both start with the opposite of the expected answer, so the call has to write them. The
    // stack lets clicks on its empty space through and leaves its children clickable.
    bool selfClicks = true, childClicks = false;
    defaults->getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);

    auto* a = block (StackLayout::horizontal, 10);
    auto* b = block (StackLayout::horizontal, 20);
    auto* row = StackLayout::create (StackLayout::horizontal, 6, { a, b });
    // create() does not go through make(), so the new stack is put into holders here, which
    // ~StackTest clears before it removes the test library.
    holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (row));
    EXPECT_FALSE (row->isVertical());
    EXPECT_EQ (row->margin.getValue(), 6);
    ASSERT_EQ (row->getNumWidgets(), 2);
    EXPECT_EQ (row->getWidget (0), a);
    EXPECT_EQ (row->getWidget (1), b);
}

//==============================================================================
TEST_F (LayoutStackTest, LayoutStackChildWhoseHeightFollowsItsWidth)
{
    // A vertical stack of a 10-high block, a block whose height is 2000 / width, and a hidden block.
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    auto* fixed = block (StackLayout::vertical, 10);
    auto* text = block (StackLayout::vertical, 30);
    // From here on the height is area / width and the block's height of 30 no longer counts: 2000
    // / 100 = 20.
    text->dependency = SizeDependency::heightDependsOnWidth;
    text->area = 2000;
    auto* hidden = block (StackLayout::vertical, 50);
    hidden->setVisible (false);

    EXPECT_EQ (stack->getSizeDependency(), SizeDependency::noSizeDependency);
    stack->addWidget (fixed, true);
    stack->addWidget (text, true);
    stack->addWidget (hidden, true);
    // One visible child whose height follows its width is enough to make the whole stack depend on
    // its width; the empty stack above had no dependency.
    EXPECT_EQ (stack->getSizeDependency(), SizeDependency::heightDependsOnWidth);

    // 10 + margin + 2000 / 100 + margin (the text is not the last element of the list).
    EXPECT_EQ (stack->getDependentSize (100), 34);
    // A narrower stack gets higher: 2000 / 40 = 50, so 10 + 2 + 50 + 2 = 64. The last margin is
    // there because the hidden block still follows in the list.
    EXPECT_EQ (stack->getDependentSize (40), 64);

    // Placed 100 wide, the text gets the height for that width.
    fill (*stack, {}, 200);
    // fill() with no blocks just sizes and initialises the stack, 50 wide. Widening it to 100 must
    // measure the text again: 20 high, where a width of 50 gives 40.
    stack->setBounds (0, 0, 100, 200);
    EXPECT_EQ (cellAlong (*stack, *text), std::make_pair (12, 20));

    // Not measured for a width yet (stack without size), the child's default width is used.
    int w = 0, h = 0;
    stack->getPreferredChildSize (*text, SizeDependency::noSizeDependency, w, h);
    EXPECT_EQ (w, 100);
    EXPECT_EQ (h, 20);

    // A hidden dependent child, or one across the axis, makes no dependency.
    text->setVisible (false);
    EXPECT_EQ (stack->getSizeDependency(), SizeDependency::noSizeDependency);
    text->setVisible (true);
    // The fixed block is 100 wide by default, so in the horizontal stack the text starts at 100 +
    // 2 = 102 with its own 40.
    text->width = 40;
    stack->orientation.setValue (StackLayout::horizontal);
    EXPECT_EQ (stack->getSizeDependency(), SizeDependency::noSizeDependency);

    // Across the axis the child keeps its own default width, whatever the stack's width.
    EXPECT_EQ (cellAlong (*stack, *text), std::make_pair (102, 40));
}

//==============================================================================
TEST_F (LayoutStackTest, LayoutStackDropGoesBetweenTheChildrenUnderThePoint)
{
    // Children at 0-19 and 22-41 along the axis.
    for (int orientation : { (int) StackLayout::vertical, (int) StackLayout::horizontal })
    {
        SCOPED_TRACE (orientation);
        auto* stack = make<StackLayout> ("StackLayout");
        ASSERT_NE (stack, nullptr);
        stack->orientation.setValue (orientation);
        auto* first = block (orientation, 20);
        auto* second = block (orientation, 20);
        fill (*stack, { first, second }, 100);

        // A point over a child inserts before or after it, depending on the half. The second child
        // covers 22 to 41 and its middle, 22 + 20 / 2 = 32, still means before, index 1, while 35
        // means after, index 2. The first child gives 1 in both halves. Where no child lies under
        // the point, the child is null and the index 0.
        const struct { int along; int index; Widget* child; } cases[] = {
            { 5, 1, first },      // first half of the first child: still after it
            { 15, 1, first },
            { 25, 1, first },     // first half of the second: before it
            { 32, 1, first },     // its middle still counts as the first half
            { 35, 2, second },
            { 20, 0, nullptr },   // the margin
            { 80, 0, nullptr },   // empty space
        };

        for (const auto& c : cases)
        {
            // The 10 across the axis lies inside the children, which span the stack's full 50; the
            // position along the axis alone decides the case.
            const auto point = orientation == StackLayout::vertical ? juce::Point<int> (10, c.along)
                                                                    : juce::Point<int> (c.along, 10);
            EXPECT_EQ (stack->findDropChild (point), c.child) << c.along;
            EXPECT_EQ (stack->getDropInsertionIndex (point.x, point.y), c.index) << c.along;
        }
    }
}

TEST_F (LayoutStackTest, LayoutStackDropIndicatorMarksTheTrailingEdgeOfTheChild)
{
    FloxLookAndFeel lookAndFeel;
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    // Set on the stack itself because this fixture installs no default. The object is local and
    // the stack outlives it in the fixture, so it is taken off again at the end.
    stack->setLookAndFeel (&lookAndFeel);
    auto* first = block (StackLayout::vertical, 20);
    fill (*stack, { first, block (StackLayout::vertical, 20) }, 100);

    const auto paintAt = [stack] (juce::Point<int> point)
    {
        // The image has the size fill() gives the stack, so pixel and stack coordinates agree. A
        // new transparent one for each point keeps one indicator from showing in the next check.
        juce::Image image (juce::Image::ARGB, 50, 100, true);
        juce::Graphics g (image);
        stack->paintDropIndicator (g, { {}, nullptr, point });
        return image;
    };

    const auto painted = [] (const juce::Image& image, int x, int y)  { return image.getPixelAt (x, y).getAlpha() != 0; };

    // Over the first child: a line along its bottom edge, and a frame around the stack.
    const auto overChild = paintAt ({ 25, 15 });
    // The first child ends at 20, so the line lies there; y = 10 is inside the child and stays
    // clear. The pixels at x = 0 and y = 99 belong to the frame.
    EXPECT_TRUE (painted (overChild, 25, 20));
    EXPECT_FALSE (painted (overChild, 25, 10));
    EXPECT_FALSE (painted (overChild, 25, 1));
    EXPECT_TRUE (painted (overChild, 0, 50));
    EXPECT_TRUE (painted (overChild, 25, 99));

    // Over a margin: the line runs along the top of the stack.
    const auto overMargin = paintAt ({ 25, 21 });
    EXPECT_TRUE (painted (overMargin, 25, 1) || painted (overMargin, 25, 0));
    EXPECT_FALSE (painted (overMargin, 25, 20));

    // In the colour of the selection, brightened.
    const auto expected = lookAndFeel.findColour (FloxLookAndFeel::selectionColourId).brighter (0.5f);
    const auto seen = overChild.getPixelAt (25, 20);
    // Compared with a tolerance of 40 for each channel, as a drawn line may be blended at its
    // edges.
    EXPECT_NEAR (seen.getRed(), expected.getRed(), 40);
    EXPECT_NEAR (seen.getGreen(), expected.getGreen(), 40);
    EXPECT_NEAR (seen.getBlue(), expected.getBlue(), 40);

    stack->setLookAndFeel (nullptr);
}

TEST_F (LayoutStackTest, LayoutStackKeysMoveAlongItsAxis)
{
    using K = juce::KeyPress;
    struct Case { int orientation; int index; K key; int result; };
    // Results are for ten children, indices 0 to 9. The arrows along the axis wrap around, 0 to 9
    // and 9 to 0, with or without Shift. The page keys go three places and stop at the ends, 7 + 3
    // giving 9 and 2 - 3 giving 0, and work in a vertical stack alone. End works in both
    // orientations. A key that does not apply returns the index it was given.
    const Case cases[] = {
        { StackLayout::vertical, 0, K (K::upKey), 9 },
        { StackLayout::vertical, 4, K (K::upKey), 3 },
        { StackLayout::vertical, 9, K (K::downKey), 0 },
        { StackLayout::vertical, 4, K (K::downKey, juce::ModifierKeys::shiftModifier, 0), 5 },
        { StackLayout::vertical, 0, K (K::pageDownKey), 3 },
        { StackLayout::vertical, 6, K (K::pageDownKey), 9 },
        { StackLayout::vertical, 7, K (K::pageDownKey), 9 },
        { StackLayout::vertical, 2, K (K::pageUpKey), 0 },
        { StackLayout::vertical, 5, K (K::pageUpKey), 2 },
        { StackLayout::vertical, 4, K (K::homeKey), 0 },
        { StackLayout::vertical, 0, K (K::endKey), 9 },
        { StackLayout::vertical, 4, K (K::leftKey), 4 },
        { StackLayout::vertical, 4, K ('a'), 4 },
        { StackLayout::horizontal, 0, K (K::leftKey), 9 },
        { StackLayout::horizontal, 9, K (K::rightKey), 0 },
        { StackLayout::horizontal, 3, K (K::rightKey), 4 },
        { StackLayout::horizontal, 4, K (K::pageUpKey), 4 },
        { StackLayout::horizontal, 4, K (K::pageDownKey), 4 },
        { StackLayout::horizontal, 4, K (K::upKey), 4 },
        { StackLayout::horizontal, 4, K (K::endKey), 9 },
    };

    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    // The stack gets no bounds and is not initialised: the answer depends on the number of
    // children and the orientation, not on cells.
    for (int i = 0; i < 10; ++i)
        stack->addWidget (block (StackLayout::vertical, 10), true);

    for (const auto& c : cases)
    {
        stack->orientation.setValue (c.orientation);
        EXPECT_EQ (stack->getIndexAfterKeyPress (c.index, c.key), c.result)
            << c.orientation << " " << c.index << " " << c.key.getTextDescription();
    }

    // A short list: Page Down goes to the end.
    auto* shortList = make<StackLayout> ("StackLayout");
    ASSERT_NE (shortList, nullptr);
    for (int i = 0; i < 4; ++i)
        shortList->addWidget (block (StackLayout::vertical, 10), true);
    EXPECT_EQ (shortList->getIndexAfterKeyPress (0, K (K::pageDownKey)), 3);
}

//==============================================================================
TEST_F (LayoutStackTest, LayoutAutoFoldingStackFoldsWhatDoesNotFit)
{
    struct Case
    {
        const char* name;
        // A fixedMinimum of 0 lets each child count with its own length; any other value here
        // replaces the lengths when deciding what fits.
        int margin, fixedMinimum;
        std::vector<int> lengths;
        std::vector<bool> shown;
    };

    // The stack is 100 long. 60 + 50 = 110 folds the second child, and the 10 after it folds too
    // although 60 + 10 would fit: after the first fold the rest follows. With margins, 40 + 5 + 50
    // = 95 fits and 95 + 5 + 10 = 110 does not. With a fixed 30, three children need 3 * 30 + 2 *
    // 2 = 94 and a fourth would need 126.
    const Case cases[] = {
        { "only the first fits", 0, 0, { 60, 50, 10 }, { true, false, false } },
        { "the third does not fit", 0, 0, { 40, 50, 30 }, { true, true, false } },
        { "the first never folds", 0, 0, { 150, 10 }, { true, false } },
        { "margins count", 5, 0, { 40, 50, 10 }, { true, true, false } },
        { "a fixed length for every child", 2, 30, { 5, 5, 5, 5 }, { true, true, true, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* stack = make<AutoFoldingStackLayout> ("AutoFoldingStackLayout");
        ASSERT_NE (stack, nullptr);
        stack->orientation.setValue (StackLayout::horizontal);
        stack->margin.setValue (c.margin);
        stack->fixedMinimumWidgetSize.setValue (c.fixedMinimum);

        std::vector<StackTestBlock*> blocks;
        for (auto length : c.lengths)
            blocks.push_back (block (StackLayout::horizontal, length));

        fill (*stack, blocks, 100);

        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ (blocks[i]->isShown(), c.shown[i]) << "child " << i;
    }
}

TEST_F (LayoutStackTest, LayoutAutoFoldingStackUnfoldsWhenWiderAndCanEvenLengthsOut)
{
    auto* stack = make<AutoFoldingStackLayout> ("AutoFoldingStackLayout");
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (stack->getClass()->getStringAttribute ("friendlyName", {}), "Auto Folding Stack Layout");
    EXPECT_TRUE (stack->isVertical());
    EXPECT_EQ (stack->margin.getValue(), 2);
    EXPECT_FALSE (stack->forceEvenWidgetSizeDistribution.getValue());
    EXPECT_EQ (stack->fixedMinimumWidgetSize.getValue(), 0);

    stack->orientation.setValue (StackLayout::horizontal);
    stack->margin.setValue (0);
    auto* a = block (StackLayout::horizontal, 40);
    auto* b = block (StackLayout::horizontal, 50);
    auto* c = block (StackLayout::horizontal, 30);
    fill (*stack, { a, b, c }, 100);
    // 40 + 50 + 30 = 120 is more than 100, so the last child folds and the others keep their
    // places.
    EXPECT_FALSE (c->isShown());
    EXPECT_EQ (cellAlong (*stack, *b), std::make_pair (40, 50));

    // Wider: the folded child comes back.
    stack->setBounds (0, 0, 120, 50);
    // 120 is exactly what the three need, so a child that just fits is shown.
    EXPECT_TRUE (c->isShown());
    EXPECT_EQ (cellAlong (*stack, *c), std::make_pair (90, 30));

    // Even lengths: every child stretches, at once.
    stack->setBounds (0, 0, 100, 50);
    stack->forceEvenWidgetSizeDistribution.setValue (true);
    // The option is written into the children themselves, including c, which is folded at this
    // moment. The two visible ones share 100 / 2 = 50 each, whatever their own 40 and 50.
    EXPECT_TRUE (a->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_TRUE (c->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_EQ (cellAlong (*stack, *a), std::make_pair (0, 50));
    EXPECT_EQ (cellAlong (*stack, *b), std::make_pair (50, 50));

    // A fixed length for every child decides what fits, at once.
    stack->fixedMinimumWidgetSize.setValue (25);
    // Now 3 * 25 = 75 decides instead of 40 + 50 + 30, so c fits at the same width of 100.
    EXPECT_TRUE (c->isShown());
    // Even lengths still apply, so three children share 100: the third starts at 2 * 33.33 =
    // 66.67, and the fraction is dropped.
    EXPECT_EQ (cellAlong (*stack, *c).first, 66);
}

} // namespace
} // namespace flox::test
