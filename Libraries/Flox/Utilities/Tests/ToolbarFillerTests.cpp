/*
 * Tests the widgets that fill space in a toolbar: a spacer that stretches or keeps a fixed size,
 * and a separator that draws a line. Sizes are read first from the layout options of a lone
 * widget, then from the bounds a StackLayout gives it. For that the stack gets its widgets and
 * bounds before initialize, and is deinitialized at the end. The separator is also painted into an
 * image to check where its line falls.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/ToolbarSeparator.h"

namespace flox::test
{
namespace
{
using ToolbarFillerTest = FloxModelTest;

// Paints at the size the component already has, so it must have been laid out to a size that is
// not empty.
juce::Image paintFillerIntoImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

TEST_F (ToolbarFillerTest, ASpacerStretchesOrKeepsTheSizeItWasMadeWith)
{
    // make is a function so that each spacer is built inside the loop, where a unique_ptr takes it
    // over.
    struct Row { const char* name; std::function<SpacerWidget*()> make; bool stretches; int width, height; };

    // Without a size the spacer stretches and reports 1 x 1; a single number serves for both
    // sides. The last row creates it by class name and must match the default constructor.
    const Row rows[] =
    {
        { "()",       [] { return new SpacerWidget(); },         true,  1,  1 },
        { "(30, 10)", [] { return new SpacerWidget (30, 10); },  false, 30, 10 },
        { "(12)",     [] { return new SpacerWidget (12); },      false, 12, 12 },
        { "class",    [] { return static_cast<SpacerWidget*> (zek::findClass ("SpacerWidget")->createObject()); },
                      true, 1, 1 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<SpacerWidget> spacer (row.make());
        ASSERT_NE (spacer, nullptr);

        EXPECT_EQ (spacer->layoutOptions.stretchInParentHorizontal.getValue(), row.stretches);
        EXPECT_EQ (spacer->layoutOptions.stretchInParentVertical.getValue(), row.stretches);

        // Starts at -1, which no row expects, so a value that is not filled in is noticed.
        int width = -1, height = -1;
        spacer->layoutOptions.getDefaultSize (width, height);
        EXPECT_EQ (width, row.width);
        EXPECT_EQ (height, row.height);

        // Clicks go through the spacer and anything inside it to what lies under it.
        juce::Component under;
        // getComponentAt skips components that are not visible, so under needs both bounds and
        // visibility to be found.
        under.setBounds (0, 0, 100, 100);
        under.setVisible (true);
        juce::Component inside;
        inside.setBounds (0, 0, 50, 50);
        spacer->addAndMakeVisible (inside);
        spacer->juce::Component::setBounds (0, 0, 50, 50);
        under.addAndMakeVisible (*spacer);
        // (10, 10) lies within all three components, so the spacer or its child would be returned
        // here if either took the click.
        EXPECT_EQ (under.getComponentAt (10, 10), &under);
        under.removeChildComponent (spacer.get());
        spacer->removeChildComponent (&inside);
    }
}

TEST_F (ToolbarFillerTest, StretchingSpacersShareTheFreeLengthOfAStackEqually)
{
    StackLayout stack (StackLayout::horizontal, 0);
    auto* first = new SpacerWidget();
    auto* fixed = new SpacerWidget (40, 20);
    auto* second = new SpacerWidget();
    for (auto* spacer : { first, fixed, second })
        stack.addWidget (spacer, true);

    stack.setBounds (0, 0, 300, 30);
    stack.initialize();

    // The fixed spacer takes 40 of the 300, and the other 260 are split into 130 each. That puts
    // the fixed one at 130 and the last at 130 + 40 = 170.
    EXPECT_EQ (first->getBoundsWidth(), 130);
    EXPECT_EQ (fixed->getBoundsX(), 130);
    EXPECT_EQ (fixed->getBoundsWidth(), 40);
    EXPECT_EQ (second->getBoundsX(), 170);
    EXPECT_EQ (second->getBoundsWidth(), 130);
    EXPECT_EQ (first->getHeight(), 30);
    stack.deinitialize();
}

TEST_F (ToolbarFillerTest, ASeparatorDrawsAVerticalLineThroughItsMiddleInTheBackgroundColour)
{
    FloxLookAndFeel lookAndFeel;
    // A colour chosen by the test, so a line drawn in some built-in colour fails.
    const juce::Colour lineColour (0xff20a040);
    lookAndFeel.setColour (FloxLookAndFeel::backgroundColourId, lineColour);

    ToolbarSeparator plain;
    int width = 0, height = 0;
    plain.layoutOptions.getDefaultSize (width, height);
    EXPECT_EQ (width, 18);
    EXPECT_EQ (height, 18);

    // In a horizontal stack it takes the stack's height; in a vertical one it sits below a block,
    // where its line must still start at its own top.
    for (int orientation : { (int) StackLayout::horizontal, (int) StackLayout::vertical })
    {
        SCOPED_TRACE (orientation);
        StackLayout stack (orientation, 0);
        stack.setLookAndFeel (&lookAndFeel);
        const bool horizontal = orientation == StackLayout::horizontal;
        if (! horizontal)
            stack.addWidget (new SpacerWidget (18, 12), true);

        auto* separator = new ToolbarSeparator();
        stack.addWidget (separator, true);
        stack.setBounds (0, 0, horizontal ? 200 : 18, horizontal ? 30 : 100);
        stack.initialize();

        ASSERT_EQ (separator->getWidth(), 18);
        // Across a horizontal stack the separator grows to the stack's 30; along a vertical one it
        // keeps its default 18.
        ASSERT_EQ (separator->getHeight(), horizontal ? 30 : 18);
        EXPECT_EQ (separator->getBoundsY(), horizontal ? 0 : 12);

        const auto image = paintFillerIntoImage (*separator);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            // The middle of 18 pixels is x = 9, so a line two pixels wide covers columns 8 and 9.
            // Columns 6 and 11 must be clear, while 7 and 10 are left unchecked.
            EXPECT_EQ (image.getPixelAt (8, y), lineColour) << y;
            EXPECT_EQ (image.getPixelAt (9, y), lineColour) << y;
            EXPECT_EQ (image.getPixelAt (6, y).getAlpha(), 0) << y;
            EXPECT_EQ (image.getPixelAt (11, y).getAlpha(), 0) << y;
        }

        stack.deinitialize();
        stack.setLookAndFeel (nullptr);
    }
}

} // namespace
} // namespace flox::test
