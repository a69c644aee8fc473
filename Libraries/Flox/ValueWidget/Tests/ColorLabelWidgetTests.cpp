/*
 * Checks two widgets that edit a colour label: a button that shows the label as a shape and opens
 * a colour selector in a menu, and a palette of sixteen entries that each stand for one label. The
 * tests set the record's label and look at bounds, pixels and toggle states, or click and then
 * read the label and the undo steps. Pixels are taken from a painting over green, since a black
 * shape would be hard to tell from an empty image. The menu blocks the click that opens it, so a
 * timer has to be started beforehand to look at it and close it.
 */
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/ValueWidget/Tests/ColorWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace flox::test
{
namespace
{

// None of the label colours painted in these tests is this green, so a pixel still equal to it was
// not painted on.
const juce::Colour paintCanvas (0xff40c040);

/** Paints the component and its children over a green canvas (black shapes show on it). */
juce::Image paintOverGreen (juce::Component& component)
{
    juce::Image canvas (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    canvas.clear (canvas.getBounds(), paintCanvas);
    juce::Graphics g (canvas);
    // Paints straight into the image, so the component need not be on the screen. The flag leaves
    // the component's own alpha out of account.
    component.paintEntireComponent (g, true);
    return canvas;
}

// Searches depth first and returns the first selector found, or null. The component passed in is
// not tested itself, only what lies below it.
ColorSelectorWidget* findSelectorIn (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* selector = dynamic_cast<ColorSelectorWidget*> (child))
            return selector;

        if (auto* found = findSelectorIn (*child))
            return found;
    }

    return nullptr;
}

int toggledIndex (ColorLabelSelectorWidget& widget)
{
    int found = -1;

    // With entries 3 and 7 toggled, found goes from -1 to 3 and then to -2, where it stays however
    // many follow.
    for (size_t i = 0; i < widget.getButtons().size(); ++i)
        if (widget.getButtons()[i]->getToggleState())
            found = found == -1 ? (int) i : -2;     // -2: more than one

    return found;
}

//==============================================================================
// The label button.

TEST_F (ColourWidgetTest, PureBlackIsASquareAndAnyOtherLabelADot)
{
    auto* widget = make<ColorLabelButtonWidget> ("ColorLabelButtonWidget", &record->label, true, 30, 30);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (5, 5, 20, 20)) << "margins of 5 all round";

    // The middle case is one step away from black in each channel: only exact black may give the
    // square.
    struct Case { juce::uint32 argb; bool square; };
    const Case cases[] = { { 0xff000000, true }, { 0xff010101, false }, { 0xffff0000, false } };

    for (const auto& c : cases)
    {
        record->label.setColour (juce::Colour (c.argb));
        const auto image = paintOverGreen (*widget);
        // In the 20 x 20 button the centre is 10 from each side, while (1, 1) lies about 12 from
        // the centre. Even a dot that fills the button leaves that corner green, and a square
        // covers it.
        const auto corner = image.getPixelAt (1, 1), centre = image.getPixelAt (10, 10);

        EXPECT_EQ (centre, juce::Colour (c.argb)) << juce::String::toHexString ((int) c.argb);
        EXPECT_EQ (corner != paintCanvas, c.square) << juce::String::toHexString ((int) c.argb);
        EXPECT_EQ (widget->getShape().contains (0.02f, 0.02f), c.square);
    }
}

TEST_F (ColourWidgetTest, WithoutATargetTheLabelButtonPaintsNothingAndOpensNothing)
{
    auto* widget = make<ColorLabelButtonWidget> ("ColorLabelButtonWidget", nullptr, true, 30, 30);
    ASSERT_NE (widget, nullptr);

    const auto image = paintOverGreen (*widget);
    EXPECT_EQ (image.getPixelAt (10, 10), paintCanvas);

    // With a target this click would block in a modal menu; here it has to come back with no menu
    // shown.
    click (*widget, { 10, 10 });
    EXPECT_EQ (findShownMenuWindow(), nullptr);

    auto* locked = make<ColorLabelButtonWidget> ("ColorLabelButtonWidget", &record->locked, true, 30, 30);
    ASSERT_NE (locked, nullptr);
    // Both start as true, so that a false can only come from the call.
    bool self = true, children = true;
    locked->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "a read-only label takes no clicks";
}

TEST_F (ColourWidgetTest, AClickShowsTheSelectorInAModalMenuThatTakesItAlongWhenItCloses)
{
    auto* widget = make<ColorLabelButtonWidget> ("ColorLabelButtonWidget", &record->label, true, 30, 30);
    ASSERT_NE (widget, nullptr);
    widget->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    widget->setVisible (true);

    // The menu runs a modal loop: a timer looks at it and closes it. What it saw outlives the test's
    // frame only as long as the test holds it (a late timer finds nothing to write to).
    struct Answer
    {
        // Turns null when the selector is deleted, which is how the end of the test can tell that
        // it is gone.
        juce::Component::SafePointer<ColorSelectorWidget> shown;
        zek::Object* target = nullptr;
        bool initialized = false;
        // Limits the waiting: 100 looks at 20 ms each, so about two seconds, after which the timer
        // is not started again.
        int tries = 0;
        std::function<void()> step;
    };

    auto answer = std::make_shared<Answer>();
    // The step is stored inside the answer, so capturing a shared pointer would make the answer
    // keep itself alive. The weak one is locked for the length of a call.
    answer->step = [weak = std::weak_ptr<Answer> (answer)]
    {
        auto seen = weak.lock();

        if (seen == nullptr)
            return;

        if (auto* menu = findShownMenuWindow())
        {
            if (auto* selector = findSelectorIn (*menu))
            {
                seen->shown = selector;
                seen->target = selector->getTarget();
                seen->initialized = selector->isInitialized() && selector->getWidth() == 250 && selector->getHeight() == 250;
            }

            // Closes the menu even if it holds no selector. Otherwise the click would not return,
            // and the test would hang instead of failing.
            juce::PopupMenu::dismissAllActiveMenus();
        }
        else if (++seen->tries < 100)
        {
            juce::Timer::callAfterDelay (20, seen->step);
        }
    };

    // Has to be scheduled before the click, which returns only once the menu has closed.
    juce::Timer::callAfterDelay (20, answer->step);
    click (*widget, { 10, 10 });

    EXPECT_EQ (answer->target, &record->label);
    EXPECT_TRUE (answer->initialized) << "at its default size, 250 x 250";
    // Lets pending messages run, so that a deletion posted when the menu closed is done before the
    // check.
    pumpMessages (50);
    EXPECT_EQ (answer->shown.getComponent(), nullptr) << "the selector goes with its menu";
    EXPECT_EQ (findShownMenuWindow(), nullptr);

    widget->removeFromDesktop();
}

//==============================================================================
// The palette.

TEST_F (ColourWidgetTest, ThePaletteIsCentredInTwoRows)
{
    // Not shown yet, because showWidget gives it a new width in each round below.
    auto* widget = make<ColorLabelSelectorWidget> ("ColorLabelSelectorWidget", &record->label, false);
    ASSERT_NE (widget, nullptr);
    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    // Eight columns of 14 are 112, and 5 on either side make 122. The second row starts at 18 and
    // ends at 32, and one more pixel makes 33.
    EXPECT_EQ (width, 122);
    EXPECT_EQ (height, 33);

    struct Case { int width; int firstColumn; };
    // The first column is half of what the 112 pixels of the columns leave, rounded down: (150 -
    // 112) / 2 = 19, and (123 - 112) / 2 = 5.5 gives 5.
    const Case cases[] = { { 122, 5 }, { 150, 19 }, { 123, 5 } };

    for (const auto& c : cases)
    {
        showWidget (*widget, c.width, 33);
        const auto& buttons = widget->getButtons();
        ASSERT_EQ (buttons.size(), 16u);

        // The first entry is smaller than its cell: 11 x 11, moved in by 1 from the cell's top
        // left.
        EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (c.firstColumn + 1, 2, 11, 11)) << "none, at width " << c.width;

        for (int i = 1; i < 8; ++i)
            EXPECT_EQ (buttons[(size_t) i]->getBounds(), juce::Rectangle<int> (c.firstColumn + 14 * i, 1, 14, 14)) << i;

        for (int i = 8; i < 16; ++i)
            EXPECT_EQ (buttons[(size_t) i]->getBounds(), juce::Rectangle<int> (c.firstColumn + 14 * (i - 8), 18, 14, 14)) << i;
    }
}

TEST_F (ColourWidgetTest, TheEntryOfTheLabelIsToggled)
{
    auto* widget = make<ColorLabelSelectorWidget> ("ColorLabelSelectorWidget", &record->label, true, 122, 33);
    auto* empty = make<ColorLabelSelectorWidget> ("ColorLabelSelectorWidget", nullptr, true, 122, 33);
    ASSERT_TRUE (widget != nullptr && empty != nullptr);

    struct Case { juce::Colour colour; int toggled; };
    const Case cases[] =
    {
        { juce::Colour (0xff000000), 0 },                       // no label
        { juce::Colour (0xff010101), 8 },                       // "black", a real label
        { juce::Colour (0xffffff00).darker (0.4f), 11 },
        { juce::Colour (0xffffffff), 15 },
        { juce::Colour (0xff123456), -1 },                      // no entry
    };

    for (const auto& c : cases)
    {
        // The toggles are read without running messages in between, so the palette has to follow
        // the label at once.
        record->label.setColour (c.colour);
        EXPECT_EQ (toggledIndex (*widget), c.toggled) << c.colour.toString();
    }

    EXPECT_EQ (toggledIndex (*empty), -1);
    EXPECT_EQ (widget->getButtons()[11]->getTooltip(), "dark yellow");

    // The current entry shows it: a dot of a contrasting colour at its centre, which the others lack.
    record->label.setColour (juce::Colour (0xffffffff));
    auto& white = *widget->getButtons()[15];
    auto& red = *widget->getButtons()[1];
    const auto whiteImage = paintOverGreen (white), redImage = paintOverGreen (red);
    // The dot is dark on the white entry. Red is not the current entry, so its centre is still its
    // plain colour; once the label is red, the dot there is light.
    EXPECT_LT (whiteImage.getPixelAt (white.getWidth() / 2, white.getHeight() / 2).getBrightness(), 0.3f);
    EXPECT_EQ (redImage.getPixelAt (red.getWidth() / 2, red.getHeight() / 2), juce::Colour (0xffff0000));

    record->label.setColour (juce::Colour (0xffff0000));
    const auto toggledRed = paintOverGreen (red);
    EXPECT_GT (toggledRed.getPixelAt (red.getWidth() / 2, red.getHeight() / 2).getBrightness(), 0.9f);
}

TEST_F (ColourWidgetTest, ClickingAnEntrySetsTheLabelAsOneStep)
{
    auto* widget = make<ColorLabelSelectorWidget> ("ColorLabelSelectorWidget", &record->label, true, 122, 33);
    ASSERT_NE (widget, nullptr);

    widget->getButtons()[11]->triggerClick();
    // triggerClick only posts the click, so messages have to run before the label changes.
    pumpMessages (50);

    const auto darkYellow = juce::Colour (0xffffff00).darker (0.4f);
    EXPECT_EQ (record->label.getColour(), darkYellow);
    EXPECT_EQ (toggledIndex (*widget), 11);
    ASSERT_EQ (steps().size(), 1);

    service->history.undo();
    // The undo restores the black label, and the palette follows it back to its first entry
    // without a click.
    EXPECT_TRUE (record->label.isBlack());
    EXPECT_EQ (toggledIndex (*widget), 0);
}

TEST_F (ColourWidgetTest, TheNoneEntryIsASquareAndTheBlackOneADot)
{
    auto* widget = make<ColorLabelSelectorWidget> ("ColorLabelSelectorWidget", &record->label, true, 122, 33);
    ASSERT_NE (widget, nullptr);

    auto& none = *widget->getButtons()[0];
    auto& black = *widget->getButtons()[8];
    EXPECT_EQ (none.getTooltip(), "none");
    EXPECT_EQ (black.getTooltip(), "black");

    const auto noneImage = paintOverGreen (none), blackImage = paintOverGreen (black);
    // The shape's top-left corner: a square's outline (in the look's text colour, whichever it is)
    // covers it; beside a dot the canvas stays green, a little darker under the shadow.
    const auto greenCanvas = [] (juce::Colour pixel) { return pixel.getGreen() > pixel.getRed() + 40; };
    // The canvas has 192 green against 64 red, a lead of 128. Even at half brightness under a
    // shadow it keeps a lead of 64, above the limit of 40, while black and greys have none.
    EXPECT_FALSE (greenCanvas (noneImage.getPixelAt (2, 2))) << "a square reaches its corner";
    EXPECT_TRUE (greenCanvas (blackImage.getPixelAt (2, 2))) << "a dot does not";
    EXPECT_LT (blackImage.getPixelAt (6, 6).getBrightness(), 0.3f);
}

} // namespace
} // namespace flox::test
