/*
 * Checks how a ToolsAndContentLayout shares its area between a content widget and an optional
 * header and footer tool. The first two tests walk tables of cases with a fresh layout for each,
 * one for the bounds handed out and one for the computed default size. The third drives a single
 * layout through a chain of changes while it is shown, so each expected rectangle builds on the
 * steps before it and the steps cannot be reordered freely. The last paints into an image and
 * reads single pixels back.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"
#include "Flox/Layout/ToolsAndContentLayout.h"

namespace flox::test
{
namespace
{

using LayoutToolsAndContentTest = StackTest;

// The bounds are relative to the parent component, so they compare directly with rectangles in the
// layout's own coordinates as long as the widget's component sits right under the layout.
juce::Rectangle<int> toolsBoundsOf (Widget* widget)
{
    return widget->getComponent()->getBounds();
}

TEST_F (LayoutToolsAndContentTest, ToolsAndContentFramesTheContentWithItsTools)
{
    // A layout of 300 x 200; the header is 30 high with a margin of 4, the footer 20 high with 3.
    struct Case { bool header, footer; int headerHeight; juce::Rectangle<int> content; };
    // A tool takes its height plus its margin from the content. With both tools the content starts
    // at 30 + 4 = 34 and keeps 200 - 34 - 23 = 143 of the height, where 23 is the footer's 20 + 3.
    const Case cases[] = {
        { false, false, 30, { 0, 0, 300, 200 } },
        { true,  false, 30, { 0, 34, 300, 166 } },
        { false, true,  30, { 0, 0, 300, 177 } },
        { true,  true,  30, { 0, 34, 300, 143 } },
        // A header of height 0 takes no margin either.
        { true,  false, 0,  { 0, 0, 300, 200 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.header) + " " + juce::String ((int) c.footer) + " " + juce::String (c.headerHeight));
        auto* layout = make<ToolsAndContentLayout> ("ToolsAndContentLayout");
        ASSERT_NE (layout, nullptr);
        layout->content.set (sizedBlock (100, 100), true);
        layout->headerToolHeight.setValue (c.headerHeight);
        layout->headerToolMargin.setValue (4);
        layout->footerToolHeight.setValue (20);
        layout->footerToolMargin.setValue (3);

        if (c.header)
            layout->headerTool.set (sizedBlock (50, 50), true);

        if (c.footer)
            layout->footerTool.set (sizedBlock (50, 50), true);

        // Bounds are set before initialize, so the rectangles checked below come from the first
        // layout pass at the full 300 x 200.
        layout->setBounds (0, 0, 300, 200);
        layout->initialize();

        EXPECT_EQ (toolsBoundsOf (layout->content.get()), c.content);

        if (c.header)
            EXPECT_EQ (toolsBoundsOf (layout->headerTool.get()), juce::Rectangle<int> (0, 0, 300, c.headerHeight));

        // The footer is flush with the bottom edge, 200 - 20 = 180; its margin of 3 lies above it,
        // between content and footer.
        if (c.footer)
            EXPECT_EQ (toolsBoundsOf (layout->footerTool.get()), juce::Rectangle<int> (0, 180, 300, 20));

        // The children, in order, are under the layout's component.
        std::vector<Widget*> children;
        // The order reported is content, header, footer, which is not the order from top to
        // bottom. The vector comparison below fails if that order changes.
        layout->getChildWidgets (children);
        std::vector<Widget*> expected { layout->content.get() };

        if (c.header)
            expected.push_back (layout->headerTool.get());

        if (c.footer)
            expected.push_back (layout->footerTool.get());

        EXPECT_EQ (children, expected);

        for (auto* child : children)
            EXPECT_EQ (child->getComponent()->getParentComponent(), layout);

        // Deinitializing has to take out the component of each child, whichever tools the case has
        // set.
        layout->deinitialize();
        EXPECT_EQ (layout->getNumChildComponents(), 0);
    }
}

TEST_F (LayoutToolsAndContentTest, ToolsAndContentDefaultSizeAddsOnlyTheToolSpaces)
{
    struct Case { int contentWidth, headerWidth, footerWidth; bool header, footer; int headerHeight; int width, height; };
    // The width is the largest of the content's and the tools' widths, the height is the content's
    // 200 plus height and margin of each tool present. Both tools give 200 + 40 + 2 + 22 + 2 =
    // 266; a header of height 0 adds nothing, not even its margin.
    const Case cases[] = {
        { 300, 120, 0,   true,  false, 40, 300, 242 },
        { 300, 420, 0,   true,  false, 40, 420, 242 },
        { 300, 0,   500, false, true,  40, 500, 224 },
        { 300, 120, 90,  true,  true,  40, 300, 266 },
        { 300, 120, 0,   true,  false, 0,  300, 200 },
        { 300, 0,   0,   false, false, 40, 300, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // Built directly: heights 40 and 22, both margins 2.
        auto* layout = new ToolsAndContentLayout (c.headerHeight, 22, 2);
        // The layout comes from a plain new, so an owning pointer among the fixture's holders
        // takes it over.
        holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
        EXPECT_EQ (layout->headerToolMargin.getValue(), 2);
        EXPECT_EQ (layout->footerToolMargin.getValue(), 2);

        layout->content.set (sizedBlock (c.contentWidth, 200), true);

        // The tools' own heights never count.
        if (c.header)
            layout->headerTool.set (sizedBlock (c.headerWidth, 77), true);

        if (c.footer)
            layout->footerTool.set (sizedBlock (c.footerWidth, 77), true);

        int width = 0, height = 0;
        // The size is computed without bounds or initialize, so it must depend on the children and
        // variables alone.
        layout->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.width);
        EXPECT_EQ (height, c.height);
    }
}

TEST_F (LayoutToolsAndContentTest, ToolsAndContentFollowsItsVariablesWhileShown)
{
    // Inside a parent that records the default-size changes its child announces.
    auto* parent = make<TestPanel> ("TestPanel");
    auto* layout = create<ToolsAndContentLayout> ("ToolsAndContentLayout");
    ASSERT_NE (layout, nullptr);
    parent->first.set (layout, true);
    EXPECT_EQ (layout->headerToolHeight.getValue(), 40);
    EXPECT_EQ (layout->footerToolHeight.getValue(), 22);
    EXPECT_EQ (layout->headerSeparatorStyle.getValue(), SeparatorStyle::none);
    // Both flags start with the opposite of the expected answer, so a call that left them
    // untouched would fail the test.
    bool takesOwnClicks = true, childrenTakeClicks = false;
    layout->getInterceptsMouseClicks (takesOwnClicks, childrenTakeClicks);
    EXPECT_FALSE (takesOwnClicks);
    EXPECT_TRUE (childrenTakeClicks);

    auto* content = sizedBlock (100, 100);
    layout->content.set (content, true);
    layout->setBounds (0, 0, 300, 200);
    parent->initialize();
    ASSERT_TRUE (layout->isInitialized());
    EXPECT_EQ (toolsBoundsOf (content), juce::Rectangle<int> (0, 0, 300, 200));

    // A tool set while shown joins the component and pushes the content down.
    auto* header = sizedBlock (10, 10);
    layout->headerTool.set (header, true);
    EXPECT_EQ (header->getComponent()->getParentComponent(), layout);
    // The header gets the default height of 40 and a margin of 2, which leaves 200 - 42 = 158 for
    // the content.
    EXPECT_EQ (toolsBoundsOf (content), juce::Rectangle<int> (0, 42, 300, 158));

    layout->headerToolHeight.setValue (20);
    EXPECT_EQ (toolsBoundsOf (header), juce::Rectangle<int> (0, 0, 300, 20));
    EXPECT_EQ (toolsBoundsOf (content), juce::Rectangle<int> (0, 22, 300, 178));

    // The footer has its default height of 22, and with the new margin of 8 it takes 30: the
    // content shrinks from 178 to 148 while its top stays at 22.
    layout->footerTool.set (sizedBlock (10, 10), true);
    layout->footerToolMargin.setValue (8);
    EXPECT_EQ (toolsBoundsOf (content), juce::Rectangle<int> (0, 22, 300, 148));

    // A replaced content (deleted by its pointer) leaves the component; the tools stay.
    auto* other = sizedBlock (100, 100);
    layout->content.set (other, true);
    EXPECT_EQ (other->getComponent()->getParentComponent(), layout);
    EXPECT_EQ (toolsBoundsOf (other), juce::Rectangle<int> (0, 22, 300, 148));
    EXPECT_EQ (header->getComponent()->getParentComponent(), layout);
    // Content, header and footer make three; a fourth would mean that the old content's component
    // was left behind.
    EXPECT_EQ (layout->getNumChildComponents(), 3);

    // A removed header gives its space back.
    layout->headerTool.set (nullptr, true);
    EXPECT_EQ (layout->getNumChildComponents(), 2);
    EXPECT_EQ (toolsBoundsOf (other), juce::Rectangle<int> (0, 0, 300, 170));

    // A footer let go of, living on elsewhere, leaves the component too.
    auto* released = dynamic_cast<Widget*> (layout->footerTool.release());
    ASSERT_NE (released, nullptr);
    holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (released));
    EXPECT_EQ (layout->getNumChildComponents(), 1);
    EXPECT_EQ (toolsBoundsOf (other), juce::Rectangle<int> (0, 0, 300, 200));

    // Only the content's default size is the layout's concern; its tools' heights are its own.
    const auto announced = [layout, parent]
    {
        layout->defaultSizeChangedTrigger.perform (zek::Notify::yes);
        const bool told = ! parent->childrenWithNewDefaultSize.empty();
        parent->childrenWithNewDefaultSize.clear();
        return told;
    };

    // Uses up whatever the steps above have announced, so that the next answer belongs to the new
    // header alone.
    announced();
    auto* tool = sizedBlock (10, 10);
    layout->headerTool.set (tool, true);
    EXPECT_TRUE (announced());
    layout->childDefaultSizeChangedCallback (*tool);
    EXPECT_FALSE (announced());
    layout->childDefaultSizeChangedCallback (*other);
    EXPECT_TRUE (announced());
    // The line is drawn inside the header's space, so a change of style leaves the default size as
    // it was.
    layout->headerSeparatorStyle.setValue (SeparatorStyle::singleLine);
    EXPECT_FALSE (announced());
    // With a content 100 high and a header of 20, the margin raises the default height from 122 to
    // 125.
    layout->headerToolMargin.setValue (5);
    EXPECT_TRUE (announced());
}

TEST_F (LayoutToolsAndContentTest, ToolsAndContentDrawsTheHeaderLineOnlyWhenAsked)
{
    FloxLookAndFeel lookAndFeel;
    auto* layout = make<ToolsAndContentLayout> ("ToolsAndContentLayout");
    ASSERT_NE (layout, nullptr);
    layout->setLookAndFeel (&lookAndFeel);
    layout->headerTool.set (sizedBlock (10, 10), true);
    layout->headerToolHeight.setValue (30);
    layout->setBounds (0, 0, 100, 100);
    layout->initialize();

    // Sets the style, paints on a cleared image and returns two pixels: one in row 29, the last
    // row of the 30 high header, and one in row 40, well below it. The Graphics object ends before
    // the pixels are read, so that the drawing is complete by then.
    const auto lineAt = [layout] (int style)
    {
        layout->headerSeparatorStyle.setValue (style);
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (image);
            layout->paint (g);
        }
        return std::make_pair (image.getPixelAt (50, 29), image.getPixelAt (50, 40));
    };

    const auto single = lineAt (SeparatorStyle::singleLine);
    // The image stores colours multiplied by their alpha, so a half transparent red value comes
    // back slightly rounded; hence the tolerances.
    EXPECT_NEAR (single.first.getRed(), 0x80, 2);
    EXPECT_NEAR (single.first.getFloatAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (single.second.getAlpha(), 0);
    EXPECT_EQ (lineAt (SeparatorStyle::none).first.getAlpha(), 0);
    EXPECT_EQ (lineAt (SeparatorStyle::gradient).first.getAlpha(), 0);

    // Without a header tool there is no line.
    layout->headerTool.set (nullptr, true);
    EXPECT_EQ (lineAt (SeparatorStyle::singleLine).first.getAlpha(), 0);
    // The look and feel is a local of this test, so the layout must let go of it before it is
    // destroyed.
    layout->setLookAndFeel (nullptr);
}

} // namespace
} // namespace flox::test
