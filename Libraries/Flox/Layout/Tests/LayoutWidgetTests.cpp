/*
 * Checks how layouts keep their child widgets in step with the component tree: a vector layout's
 * list, a decorator's single content pointer and a stack's placement along its axis. The tests
 * build a layout, hand it panels, and compare the layout's own record of them with the JUCE
 * parent, the child count and the bounds. Initialisation is the turning point: children added
 * earlier wait for it, while children added later are built at once. Each test makes its own
 * widgets, so none relies on another's state.
 */
#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/FixedLayout.h"

namespace flox::test
{

using LayoutWidgetTest = WidgetTest;

TEST_F (LayoutWidgetTest, LayoutVectorLayoutChildrenFollowTheList)
{
    auto* layout = make<FixedLayout> ("FixedLayout");
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->getClassName(), "FixedLayout");

    auto* before = create<TestPanel> ("TestPanel");
    layout->addWidget (before, true);
    // Being in the list is not enough to build a child; initialising the layout builds it and
    // gives it its parent component.
    EXPECT_FALSE (before->isInitialized());   // the layout is not built yet

    layout->initialize();
    EXPECT_TRUE (before->isInitialized());
    EXPECT_EQ (before->getParentComponent(), layout);

    // Added while built, with or without notification.
    auto* notified = create<TestPanel> ("TestPanel");
    auto* silent = create<TestPanel> ("TestPanel");
    layout->addWidget (notified, true);
    layout->addWidget (silent, false);
    // A null widget is ignored, so the count stays at three: before, notified and silent.
    layout->addWidget (nullptr, true);
    ASSERT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (layout->getWidget (2), silent);
    // Index 3 is one past the end here, and the lookup answers null.
    EXPECT_EQ (layout->getWidget (3), nullptr);
    EXPECT_EQ (layout->getNumChildComponents(), 3);
    EXPECT_TRUE (silent->isInitialized());
    EXPECT_EQ (silent->getParentComponent(), layout);

    // A widget takes itself out of the layout.
    notified->removeFromParent();
    EXPECT_EQ (layout->getNumWidgets(), 2);
    EXPECT_EQ (layout->getNumChildComponents(), 2);

    // Removing a widget that is not in the list does nothing.
    auto* stranger = make<TestPanel> ("TestPanel");
    layout->removeWidget (*stranger);
    EXPECT_EQ (layout->getNumWidgets(), 2);

    // Two widgets are still listed here, so clearing has to empty both the list and the
    // component's children.
    layout->clearWidgets();
    EXPECT_EQ (layout->getNumWidgets(), 0);
    EXPECT_EQ (layout->getNumChildComponents(), 0);
}

TEST_F (LayoutWidgetTest, LayoutAWidgetHeldByTheLayoutStaysUntilReleased)
{
    auto* layout = make<FixedLayout> ("FixedLayout");
    ASSERT_NE (layout, nullptr);
    layout->initialize();
    auto* child = create<TestPanel> ("TestPanel");
    layout->addWidget (child, true);

    // Something else keeps the widget: leaving the list deinitializes it and takes its component out.
    child->addReference();
    // The extra reference keeps the child alive after the list lets go, which is what allows its
    // state to be read below.
    layout->removeWidget (*child);
    EXPECT_EQ (layout->getNumChildComponents(), 0);
    EXPECT_FALSE (child->isInitialized());
    EXPECT_EQ (child->numContentTeardowns, 1);
    // Balances addReference above; the child must not be used after this, as this may have been
    // its last reference.
    child->releaseReference();
}

TEST_F (LayoutWidgetTest, LayoutCaptionsAreUsedInsideVectorLayoutsOnly)
{
    auto* layout = make<FixedLayout> ("FixedLayout");
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (layout, nullptr);
    ASSERT_NE (panel, nullptr);

    auto* inLayout = create<TestPanel> ("TestPanel");
    auto* inPanel = create<TestPanel> ("TestPanel");
    layout->addWidget (inLayout, true);
    panel->first.set (inPanel, true);

    // Neither parent has been initialised, so the answer depends on which object holds the widget,
    // not on the component tree.
    EXPECT_TRUE (inLayout->usesCaption());
    EXPECT_TRUE (VectorLayout::isInVectorLayout (*inLayout));
    EXPECT_FALSE (inPanel->usesCaption());
    EXPECT_FALSE (VectorLayout::isInVectorLayout (*inPanel));
    EXPECT_FALSE (layout->usesCaption());
}

TEST_F (LayoutWidgetTest, LayoutDecoratorContentFollowsThePointerAndFillsTheLayout)
{
    auto* decorator = make<DecoratorLayout> ("DecoratorLayout");
    ASSERT_NE (decorator, nullptr);
    decorator->initialize();
    // The size is set before any content exists, so the 120 x 80 checked below must come from
    // assigning the content, not from a later resize.
    decorator->juce::Component::setBounds (0, 0, 120, 80);

    auto* first = create<TestPanel> ("TestPanel");
    decorator->content.set (first, true);
    EXPECT_TRUE (first->isInitialized());
    EXPECT_EQ (first->getParentComponent(), decorator);
    EXPECT_EQ (first->getBoundsWidth(), 120);
    EXPECT_EQ (first->getBoundsHeight(), 80);

    // Replaced: the old content goes, the new one takes its place.
    auto* second = create<TestPanel> ("TestPanel");
    decorator->content.set (second, true);
    // A count of one shows that the replaced panel's component has left, not merely been covered
    // by the new one.
    EXPECT_EQ (decorator->getNumChildComponents(), 1);
    EXPECT_EQ (second->getParentComponent(), decorator);

    std::vector<Widget*> children;
    decorator->getChildWidgets (children);
    EXPECT_EQ (children, std::vector<Widget*> { second });

    second->removeFromParent();
    EXPECT_EQ (decorator->getNumChildComponents(), 0);
}

TEST_F (LayoutWidgetTest, LayoutStackPlacesShownChildrenOneAfterTheOther)
{
    struct Case { int orientation; juce::Rectangle<int> first, third; int defaultWidth, defaultHeight; };
    const Case cases[] = {
        // Children of 100 x 100 (the middle one hidden), 10 pixels apart, in a stack of 400 x 300:
        // each cell spans the stack across its axis.
        { StackLayout::vertical,   { 0, 0, 400, 100 }, { 0, 110, 400, 100 }, 100, 210 },
        { StackLayout::horizontal, { 0, 0, 100, 300 }, { 110, 0, 100, 300 }, 210, 100 },
    };

    for (const auto& c : cases)
    {
        auto* stack = make<StackLayout> ("StackLayout");
        ASSERT_NE (stack, nullptr);
        stack->orientation.setValue (c.orientation);
        stack->margin.setValue (10);

        TestPanel* children[3];
        for (auto*& child : children)
        {
            child = create<TestPanel> ("TestPanel");
            stack->addWidget (child, true);
        }

        // A hidden child takes neither a cell nor a margin: the third one starts at 100 + 10 =
        // 110, not at 220.
        children[1]->setVisible (false);
        stack->setBounds (0, 0, 400, 300);
        stack->initialize();

        EXPECT_EQ (children[0]->juce::Component::getBounds(), c.first) << c.orientation;
        EXPECT_EQ (children[2]->juce::Component::getBounds(), c.third) << c.orientation;

        int width = 0, height = 0;
        // The default size comes from the children and not from the 400 x 300 bounds: along the
        // axis 100 + 10 + 100 = 210, across it the largest child, 100.
        stack->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.defaultWidth);
        EXPECT_EQ (height, c.defaultHeight);

        // Shown again, the middle child takes its place between the others.
        children[1]->setVisible (true);
        // Laid out explicitly, so the check does not depend on whether a visibility change starts
        // a layout by itself. Two cells and two margins now precede the third child: 2 x (100 +
        // 10) = 220.
        stack->layoutWidgets();
        EXPECT_EQ (children[2]->juce::Component::getBounds(), c.orientation == StackLayout::vertical
                                                                  ? juce::Rectangle<int> (0, 220, 400, 100)
                                                                  : juce::Rectangle<int> (220, 0, 100, 300));
    }
}

} // namespace flox::test
