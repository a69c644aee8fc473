#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"

#include <limits>

namespace flox::test
{
namespace
{

/** How one child of the stack is set up: margins (left, top, right, bottom), stretching, hidden. */
struct ChildSetup
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool stretchAcross = false;
    bool hidden = false;
};

class LayoutStackTest : public WidgetTest
{
protected:
/** An initialized stack of 400 x 300 with a test panel for each setup. */
StackLayout* makeStack (int orientation, double margin, const std::vector<ChildSetup>& setups,
                        std::vector<TestPanel*>& children)
{
    auto* stack = make<StackLayout> ("StackLayout");

    if (stack == nullptr)
        return nullptr;

    stack->orientation.setValue (orientation);
    stack->margin.setValue (margin);

    for (const auto& setup : setups)
    {
        auto* child = create<TestPanel> ("TestPanel");
        auto& options = child->layoutOptions;
        options.leftMargin.setValue (setup.left);
        options.topMargin.setValue (setup.top);
        options.rightMargin.setValue (setup.right);
        options.bottomMargin.setValue (setup.bottom);

        if (orientation == StackLayout::vertical)
            options.stretchInParentHorizontal.setValue (setup.stretchAcross);
        else
            options.stretchInParentVertical.setValue (setup.stretchAcross);

        if (setup.hidden)
            child->setVisible (false);

        stack->addWidget (child, true);
        children.push_back (child);
    }

    stack->setBounds (0, 0, 400, 300);
    stack->initialize();
    return stack;
}
};

TEST_F (LayoutStackTest, LayoutStackChildrenTakeTheSizeTheirOptionsGiveThem)
{
    // Three children of 100 x 100, 10 pixels apart in a stack of 400 x 300; the middle one hidden.
    // The first has a left margin of 7 and a top margin of 5; the last stretches across the stack
    // and has a bottom (vertical) or right (horizontal) margin of 4.
    struct Case
    {
        int orientation;
        juce::Rectangle<int> first, last, lastWithMiddleShown;
        int defaultWidth, defaultHeight;
    };

    const Case cases[] = {
        { StackLayout::vertical,   { 7, 5, 100, 100 }, { 0, 115, 400, 100 }, { 0, 225, 400, 100 }, 107, 219 },
        { StackLayout::horizontal, { 7, 5, 100, 100 }, { 117, 0, 100, 300 }, { 227, 0, 100, 300 }, 221, 105 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.orientation);
        const bool vertical = c.orientation == StackLayout::vertical;

        std::vector<TestPanel*> children;
        auto* stack = makeStack (c.orientation, 10.0,
                                 { { 7, 5, 0, 0, false, false },
                                   { 0, 0, 0, 0, false, true },
                                   { 0, 0, vertical ? 0 : 4, vertical ? 4 : 0, true, false } },
                                 children);
        ASSERT_NE (stack, nullptr);

        EXPECT_EQ (children[0]->juce::Component::getBounds(), c.first);
        EXPECT_FALSE (children[1]->juce::Component::isVisible());
        EXPECT_EQ (children[2]->juce::Component::getBounds(), c.last);

        int width = 0, height = 0;
        stack->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.defaultWidth);
        EXPECT_EQ (height, c.defaultHeight);

        // Showing the middle child places the others again at once.
        children[1]->setVisible (true);
        EXPECT_EQ (children[2]->juce::Component::getBounds(), c.lastWithMiddleShown);

        // And hiding the first one moves everything up to the start.
        children[0]->setVisible (false);
        EXPECT_EQ (vertical ? children[1]->getBoundsY() : children[1]->getBoundsX(), 0);
    }
}

TEST_F (LayoutStackTest, LayoutStackPlacesItsChildrenAgainWhenAChildsDefaultSizeChanges)
{
    std::vector<TestPanel*> children;
    auto* stack = makeStack (StackLayout::horizontal, 0.0, { {}, {} }, children);
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (children[1]->getBoundsX(), 100);

    children[0]->defaultWidth = 150;
    children[0]->defaultSizeChanged();
    children[0]->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (children[0]->juce::Component::getWidth(), 150);
    EXPECT_EQ (children[1]->getBoundsX(), 150);

    // A margin added through the options counts too.
    children[0]->layoutOptions.rightMargin.setValue (20.0);
    children[0]->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (children[1]->getBoundsX(), 170);
}

TEST_F (LayoutStackTest, LayoutStackGapIsHeldToASensibleRange)
{
    const struct { double margin; int secondY; } cases[] = {
        { -5.0, 100 },
        { std::numeric_limits<double>::quiet_NaN(), 100 },
        { 2.5, 102 },
        { 1.0e12, 100 + (1 << 20) },
    };

    for (const auto& c : cases)
    {
        std::vector<TestPanel*> children;
        auto* stack = makeStack (StackLayout::vertical, c.margin, { {}, {} }, children);
        ASSERT_NE (stack, nullptr);
        EXPECT_EQ (children[1]->getBoundsY(), c.secondY) << c.margin;
    }
}

TEST_F (LayoutStackTest, LayoutStackConstructorTakesOrientationAndMargin)
{
    auto* defaults = make<StackLayout> ("StackLayout");
    ASSERT_NE (defaults, nullptr);
    EXPECT_TRUE (defaults->isVertical());
    EXPECT_EQ (defaults->margin.getValue(), 0.0);

    auto* row = new StackLayout (StackLayout::horizontal, 6.0);
    holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (row));
    EXPECT_FALSE (row->isVertical());
    EXPECT_EQ (row->margin.getValue(), 6.0);
}

} // namespace
} // namespace flox::test
