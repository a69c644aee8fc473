/*
 * Checks LabelLayout, which puts a text label on one of four sides of a content widget. The tests
 * build a layout directly or through its class, set its variables, and then either ask for a
 * default size or call initialize(), which makes the label and measures the caption. Later edits
 * are made on the built layout, so they must reach the label at once. A change that affects the
 * size is read from defaultSizeChangedTrigger, and the last test paints into an image to see where
 * the text lands.
 */
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"

#include <functional>

namespace flox::test
{
namespace
{

using LayoutLabelTest = StackTest;

// Ties each position name to its place in the list: top is 0, left 1, bottom 2 and right 3. The
// tests below keep positions as plain ints, so another order would change what their cases mean.
TEST_F (LayoutLabelTest, LayoutLabelPositionsAreStoredByNameWithFixedValues)
{
    auto* cls = LabelPositionClass::getInstance();
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (zek::findClass ("LabelPosition"), cls);

    const char* const names[] = { "top", "left", "bottom", "right" };
    ASSERT_EQ (cls->getNumElements(), 4);

    // One index serves for both checks, so element order and element value must stay the same
    // number.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (cls->elementToString (i), names[i]);
        EXPECT_EQ (cls->getElementValue (i), i);
    }

    // A new value is the first element, as its class makes it; stored, a value is its element's name.
    LabelPosition position;
    EXPECT_EQ (position.getValue(), LabelPosition::top);
    position.setValue (LabelPosition::bottom);
    EXPECT_EQ (position.toString(), "bottom");
}

// Computes the default size without initialize(), so the label width and height are exactly the
// ones the case sets and no caption is measured.
TEST_F (LayoutLabelTest, LayoutLabelDefaultSizeAddsTheLabelOnItsSide)
{
    // Beside the content the label adds its width and is at least its height high; above or below
    // it adds its height and is at least its width wide.
    struct Case { int position, contentWidth, contentHeight, labelWidth, labelHeight, width, height; };
    // Top with content 200 x 20 and label 100 x 14 gives max (200, 100) = 200 wide and 20 + 14 =
    // 34 high. Left with a 50 x 14 label gives 200 + 50 = 250 wide and max (20, 14) = 20 high. In
    // the right case the content is only 10 high, so the label's 14 decides.
    const Case cases[] = {
        { LabelPosition::top,    200, 20, 100, 14, 200, 34 },
        { LabelPosition::bottom, 200, 20, 100, 14, 200, 34 },
        { LabelPosition::top,    200, 20, 300, 14, 300, 34 },
        { LabelPosition::left,   200, 20, 50,  14, 250, 20 },
        { LabelPosition::right,  200, 10, 50,  14, 250, 14 },
        { LabelPosition::left,   -1,  -1, 50,  14, 50,  14 },   // no content
        { LabelPosition::top,    -1,  -1, 50,  14, 50,  14 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.position) + " " + juce::String (c.contentWidth) + " " + juce::String (c.labelWidth));
        // A negative width in the table stands for a layout without content; its size is then the
        // label's alone.
        auto* content = c.contentWidth < 0 ? nullptr : sizedBlock (c.contentWidth, c.contentHeight);
        auto* layout = new LabelLayout (content, "Level", c.position);
        holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
        layout->labelWidth.setValue (c.labelWidth);
        layout->labelHeight.setValue (c.labelHeight);

        // Starting at -1, a size that computeDefaultSize leaves unwritten cannot pass for a
        // result.
        int width = -1, height = -1;
        layout->computeDefaultSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, c.height));
    }
}

// Follows the label width from a declared number to a measured one: the caption's width in the
// current font plus 10 pixels.
TEST_F (LayoutLabelTest, LayoutLabelWidthFollowsTheCaptionInTheLabelFont)
{
    // Made through its class: a 12-point plain font; the declared width lasts until it is shown.
    auto* layout = make<LabelLayout> ("LabelLayout");
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->fontSize.getValue(), 12.0);
    EXPECT_EQ (layout->labelHeight.getValue(), 14);
    EXPECT_EQ (layout->labelPosition.getPosition(), LabelPosition::left);
    EXPECT_FALSE (layout->bold.getValue());
    EXPECT_EQ (layout->textColor.getColour(), juce::Colours::white);

    layout->content.set (sizedBlock (100, 20), true);
    layout->caption.setValue ("Volume");
    // 500 is far from what "Volume" measures at 12 points, so the check after initialize() shows
    // that the measured width replaced it.
    layout->labelWidth.setValue (500);
    EXPECT_EQ (layout->labelWidth.getValue(), 500);   // not shown: nothing measured yet

    layout->setBounds (0, 0, 300, 20);
    layout->initialize();
    // The label exists once the layout is initialized, and the checks below dereference it.
    ASSERT_NE (layout->getLabel(), nullptr);
    EXPECT_EQ (layout->labelWidth.getValue(), juce::Font (12.0f).getStringWidth ("Volume") + 10);
    EXPECT_EQ (layout->getLabel()->getFont().getHeight(), 12.0f);
    // A minimum scale of 1 keeps JUCE from squeezing the text horizontally when the label is too
    // narrow for it.
    EXPECT_EQ (layout->getLabel()->getMinimumHorizontalScale(), 1.0f);
    EXPECT_EQ (layout->getLabel()->getJustificationType(), juce::Justification (juce::Justification::centredLeft));

    // Each change of the text or the font measures again, in the font the label then has.
    struct Step { const char* what; std::function<void()> apply; std::function<int()> expected; };
    // The steps build on one another: bold stays on for the size step, and bold 24 points stays on
    // for the caption step. Reordering them would make the expected fonts wrong.
    const Step steps[] = {
        { "bold",     [&] { layout->bold.setValue (true); },
                      [] { return juce::Font (12.0f, juce::Font::bold).getStringWidth ("Volume") + 10; } },
        { "size",     [&] { layout->fontSize.setValue (24.0); },
                      [] { return juce::Font (24.0f, juce::Font::bold).getStringWidth ("Volume") + 10; } },
        { "caption",  [&] { layout->caption.setValue ("Master volume"); },
                      [] { return juce::Font (24.0f, juce::Font::bold).getStringWidth ("Master volume") + 10; } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.apply();
        EXPECT_EQ (layout->labelWidth.getValue(), step.expected());
        EXPECT_TRUE (layout->getLabel()->getFont().isBold());
        // The variable holds the full measured width, while the label component is cut to the
        // layout's 300 pixels when the text is wider.
        EXPECT_EQ (layout->getLabel()->getBounds().getWidth(), std::min (300, step.expected()));
    }

    // The caption step changed the text alone, so the 24 points from the step before must still be
    // in force.
    EXPECT_EQ (layout->getLabel()->getText(), "Master volume");
    EXPECT_EQ (layout->getLabel()->getFont().getHeight(), 24.0f);

    // Above or below the content, the text is centred.
    layout->labelPosition.setValue (LabelPosition::bottom);
    EXPECT_EQ (layout->getLabel()->getJustificationType(), juce::Justification (juce::Justification::centred));
    layout->labelPosition.setValue (LabelPosition::right);
    EXPECT_EQ (layout->getLabel()->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
}

// Separates edits that change the layout's size, which leave the trigger pending, from the colour,
// which affects painting only.
TEST_F (LayoutLabelTest, LayoutLabelTellsItsParentWhenItsSizeChanges)
{
    auto* content = sizedBlock (100, 20);
    auto* layout = new LabelLayout (content, "Gain", LabelPosition::left);
    holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
    layout->setBounds (0, 0, 300, 40);
    layout->initialize();

    auto& trigger = layout->defaultSizeChangedTrigger;
    struct Edit { const char* what; std::function<void()> apply; bool announces; };
    // Order matters for the checks after the loop: the first two edits leave the label on top with
    // a height of 20, and the new content is laid out against that.
    const Edit edits[] = {
        { "position",         [&] { layout->labelPosition.setValue (LabelPosition::top); }, true },
        { "height",           [&] { layout->labelHeight.setValue (20); }, true },
        { "caption",          [&] { layout->caption.setValue ("Input gain"); }, true },
        { "content's size",   [&] { layout->childDefaultSizeChangedCallback (*content); }, true },
        { "new content",      [&] { layout->content.set (sizedBlock (50, 50), true); }, true },
        { "colour",           [&] { layout->textColor.setColour (juce::Colours::red); }, false },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.what);
        // Clears what the previous edit left pending; otherwise the colour edit would seem to
        // announce a change.
        trigger.untrig();
        edit.apply();
        EXPECT_EQ (trigger.isPending(), edit.announces);
    }

    // The new content was taken in and laid out below the label.
    auto* replaced = layout->content.get();
    EXPECT_EQ (replaced->getComponent()->getParentComponent(), layout);
    // The layout is 300 x 40 and the label takes the top 20, so the content starts at y = 20 and
    // keeps 40 - 20 = 20 of the height.
    EXPECT_EQ (replaced->getComponent()->getBounds(), juce::Rectangle<int> (0, 20, 300, 20));
    EXPECT_EQ (layout->getLabel()->findColour (juce::Label::textColourId), juce::Colours::red);
}

// Paints the whole layout off screen and counts red pixels on both sides of the label area's
// border.
TEST_F (LayoutLabelTest, LayoutLabelPaintsItsTextInItsColourInsideTheLabelArea)
{
    auto* layout = new LabelLayout (sizedBlock (100, 20), "WWWW", LabelPosition::right);
    holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
    layout->textColor.setColour (juce::Colours::red);
    layout->setBounds (0, 0, 300, 30);
    layout->initialize();
    const auto labelArea = layout->getLabelArea();
    // With the label on the right, its area must end at the layout's right edge, x = 300.
    ASSERT_EQ (labelArea.getRight(), 300);

    juce::Image image (juce::Image::ARGB, 300, 30, true);
    {
        // The inner block ends the Graphics object before the image's pixels are read.
        juce::Graphics g (image);
        layout->paintEntireComponent (g, false);
    }

    int redInside = 0, redOutside = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            // The thresholds pass clearly red, fairly opaque pixels and skip faint antialiased
            // edges. White text, the default colour, fails on its green value.
            if (pixel.getAlpha() > 100 && pixel.getRed() > 150 && pixel.getGreen() < 80)
                ++(labelArea.contains (x, y) ? redInside : redOutside);
        }

    // The lower bound makes sure that text was painted at all; without it, an empty image would
    // satisfy the check for no red outside.
    EXPECT_GT (redInside, 20);
    EXPECT_EQ (redOutside, 0);
}

} // namespace
} // namespace flox::test
