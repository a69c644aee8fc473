/*
 * Tests the colour swatch and the selector it opens, through real painting and pointer input.
 * Painting is judged by pixels of a snapshot, input by clicks on the widget or on its desktop
 * window, and edits by the target's colour together with the recorded steps. The record's colours
 * differ in kind: tint has alpha, label has none and locked is read-only. A change of the target
 * reaches the selector only when its pending dirty update is performed, which the tests do by
 * hand.
 */
#include "Flox/ValueWidget/Tests/ColorWidgetTestSupport.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{

/** Every visible descendant of component that is a T. */
template <class T>
int countVisibleDescendants (juce::Component& component)
{
    // A hidden child is skipped with its whole subtree, even where parts of that subtree are
    // flagged visible. The component passed in is not counted itself.
    int count = 0;

    for (auto* child : component.getChildren())
        if (child->isVisible())
            count += (dynamic_cast<T*> (child) != nullptr ? 1 : 0) + countVisibleDescendants<T> (*child);

    return count;
}

//==============================================================================
// The swatch.

TEST_F (ColourWidgetTest, TheSwatchShowsTheColourOverACheckerboardBesideTheEyedropper)
{
    struct Case { juce::uint32 argb; juce::uint32 firstSquare, secondSquare; };
    // In the half case alpha 0x80 covers about 50.2 percent with black, so the grey square 0xdd
    // (221) becomes 110, or 0x6e, and the white one 127, or 0x7f.
    const Case cases[] =
    {
        { 0xffff0000, 0xffff0000, 0xffff0000 },     // opaque: the squares are hidden
        { 0x00123456, 0xffdddddd, 0xffffffff },     // transparent: only the squares
        { 0x80000000, 0xff6e6e6e, 0xff7f7f7f },     // half: both shades darkened alike
    };

    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->tint, true, 200, 40);
    ASSERT_NE (widget, nullptr);
    const auto background = lookAndFeel.findColour (FloxLookAndFeel::backgroundColourId);

    for (const auto& c : cases)
    {
        record->tint.setColour (juce::Colour (c.argb));
        const auto image = snapshot (*widget);
        // Two points ten pixels apart, in neighbouring squares of the board. The red channel is
        // enough to tell the shades apart, and the tolerance of 2 below absorbs rounding in the
        // blending.
        const auto first = image.getPixelAt (5, 5), second = image.getPixelAt (15, 5);

        EXPECT_NEAR (first.getRed(), juce::Colour (c.firstSquare).getRed(), 2) << juce::String::toHexString ((int) c.argb);
        EXPECT_NEAR (second.getRed(), juce::Colour (c.secondSquare).getRed(), 2) << juce::String::toHexString ((int) c.argb);
        EXPECT_EQ (first.getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (1, 1), background) << "a 2-pixel border of the skin's background";
        // This is x 176. The popup test below finds the edge of the swatch between 172 and 173 at
        // the same width of 200.
        EXPECT_EQ (image.getPixelAt (200 - 24, 30), background) << "the eyedropper's area is no swatch";
    }
}

TEST_F (ColourWidgetTest, TheColourTextContrastsWithTheColour)
{
    struct Case { juce::uint32 argb; bool darkText; };
    const Case cases[] = { { 0xffffffff, true }, { 0xffffff80, true }, { 0xff000040, false }, { 0xff202020, false } };

    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, true, 200, 40);
    ASSERT_NE (widget, nullptr);
    // A window in the middle of the swatch, x 40 to 131 and y 8 to 31. It stays clear of the
    // border and the eyedropper, whose pixels would otherwise be counted as text.
    const juce::Rectangle<int> textArea (40, 8, 92, 24);

    for (const auto& c : cases)
    {
        const juce::Colour colour (c.argb);
        record->label.setColour (colour);
        const auto image = snapshot (*widget);
        // Brightness is the largest channel: 1.0 for 0xffffff80, about 0.25 for 0xff000040. label
        // has no alpha, so no checkerboard shows through and the swatch is one flat colour; a
        // difference above 0.15 can only be text.
        int darker = 0, lighter = 0;

        // The pixels of the text are those that differ from the swatch.
        for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
            for (int x = textArea.getX(); x < textArea.getRight(); ++x)
                if (const auto p = image.getPixelAt (x, y); std::abs (p.getBrightness() - colour.getBrightness()) > 0.15f)
                    ++(p.getBrightness() < colour.getBrightness() ? darker : lighter);

        EXPECT_GT (c.darkText ? darker : lighter, 10) << record->label.toString();
        // Smoothed edges of the glyphs lie between the text colour and the swatch, so they count
        // on the same side as the text. The other side must therefore stay at exactly zero.
        EXPECT_EQ (c.darkText ? lighter : darker, 0) << record->label.toString();
    }
}

TEST_F (ColourWidgetTest, ANarrowSwatchShowsTheWholeText)
{
    // Two colours with alpha whose texts differ only in their last digit ("000000FF", "000000FE"),
    // on the default width: the swatches are alike, so the pixels that differ are those of that digit.
    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->tint, true, 80, 20);
    ASSERT_NE (widget, nullptr);

    // The text puts alpha last, so 0xff000000 reads "000000FF" and 0xfe000000 reads "000000FE".
    record->tint.setColour (juce::Colour (0xff000000));
    const auto full = snapshot (*widget);
    record->tint.setColour (juce::Colour (0xfe000000));
    const auto almost = snapshot (*widget);

    // One step of alpha changes a swatch pixel by at most about 1/255, far below the threshold of
    // 0.25, so what is counted is the digit. The loop stops before the eyedropper's area.
    int differing = 0;

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80 - ColorDefaultWidget::eyedropperAreaWidth; ++x)
            if (std::abs (full.getPixelAt (x, y).getBrightness() - almost.getPixelAt (x, y).getBrightness()) > 0.25f)
                ++differing;

    EXPECT_GT (differing, 3) << "the last digit is drawn";
}

TEST_F (ColourWidgetTest, WithoutATargetOnlyTheBackgroundIsPainted)
{
    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", nullptr, true, 200, 40);
    ASSERT_NE (widget, nullptr);
    const auto image = snapshot (*widget);

    EXPECT_TRUE (untouchedOutside (image, { 200 - 20, 2, 18, 18 })) << "nothing but the eyedropper button";

    // The press lands on the area that opens the selector when there is a target; without one it
    // must do nothing.
    click (*widget, { 20, 20 });
    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);
}

//==============================================================================
// The selector popup.

TEST_F (ColourWidgetTest, APressOnTheSwatchOpensTheSelectorAndOneOverTheEyedropperNothing)
{
    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, true, 200, 20);
    ASSERT_NE (widget, nullptr);

    struct Case { float x; bool opens; };
    // At a width of 200 the swatch takes presses up to x 172, and from 173 on they belong to the
    // eyedropper's area, also beside the button itself.
    const Case cases[] = { { 10.0f, true }, { 172.0f, true }, { 173.0f, false }, { 181.0f, false }, { 198.0f, false } };

    for (const auto& c : cases)
    {
        click (*widget, { c.x, 10.0f });
        auto* content = dynamic_cast<ColorSelectorWidget*> (widget->getPopupContent());

        EXPECT_EQ (widget->isPopupOpen(), c.opens) << "press at x " << c.x;
        EXPECT_EQ (content != nullptr, c.opens) << "press at x " << c.x;

        if (content != nullptr)
        {
            // The selector edits the same colour object as the swatch, not a copy of it.
            EXPECT_EQ (content->getTarget(), &record->label);
            EXPECT_EQ (content->getWidth(), 250);
            EXPECT_EQ (content->getHeight(), 250);
            EXPECT_TRUE (content->isOnDesktop());
        }

        // Also called when nothing opened, so each case starts without a popup and cannot pass on
        // the one before.
        widget->closePopup();
    }
}

TEST_F (ColourWidgetTest, AReadOnlyColourOrARightClickOpensNoSelector)
{
    auto* locked = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->locked, true, 200, 20);
    auto* widget = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, true, 200, 20);
    ASSERT_TRUE (locked != nullptr && widget != nullptr);

    click (*locked, { 20, 10 });
    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);

    // label is editable and opens the selector on a left click, so only the button can be the
    // reason that nothing opens here.
    click (*widget, { 20, 10 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);
}

//==============================================================================
// The selector.

TEST_F (ColourWidgetTest, OnlyAColourWithAlphaGetsAnAlphaSlider)
{
    auto* opaque = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->label, true, 250, 250);
    auto* withAlpha = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->tint, true, 250, 250);
    ASSERT_TRUE (opaque != nullptr && withAlpha != nullptr);
    ASSERT_TRUE (opaque->getContentComponent() != nullptr && withAlpha->getContentComponent() != nullptr);

    // One slider for each colour channel, and a fourth for alpha in the selector of tint.
    EXPECT_EQ (countVisibleDescendants<juce::Slider> (*opaque->getContentComponent()), 3);
    EXPECT_EQ (countVisibleDescendants<juce::Slider> (*withAlpha->getContentComponent()), 4);
}

TEST_F (ColourWidgetTest, ADragInTheSelectorIsOneUndoableChange)
{
    record->tint.setColour (juce::Colour (0xff204080));
    const auto before = record->tint.getColour();
    auto* widget = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->tint, true, 250, 250);
    ASSERT_NE (widget, nullptr);
    // The X server's own pointer, wherever an earlier test left it, must not lie over the window:
    // the server would report it there, with no button down, in the middle of the drag.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));
    // The pointer events below are sent through the window's peer, which exists only while the
    // widget is on the desktop.
    widget->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    widget->setVisible (true);

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // The colour space lies under the preview, left of the hue strip.
    sendToPeer (*widget, { 50.0f, 60.0f }, left);
    pumpMessages (30);

    // Five moves of 20 across and 12 down lead from (50, 60) to (150, 120), where the button is
    // released. Messages are pumped after each one so that it is handled as a separate drag event.
    for (int i = 1; i <= 5; ++i)
    {
        sendToPeer (*widget, { 50.0f + 20.0f * (float) i, 60.0f + 12.0f * (float) i }, left);
        pumpMessages (30);
    }

    EXPECT_NE (record->tint.getColour(), before) << "live changes while dragging";
    EXPECT_TRUE (steps().isEmpty()) << "none of them recorded";

    // No modifiers means that the button is up. The release turns the whole drag into one step,
    // which holds the colour reached last.
    sendToPeer (*widget, { 150.0f, 120.0f }, juce::ModifierKeys());
    pumpMessages (30);

    const auto chosen = widget->getContentComponent()->getCurrentColour();
    EXPECT_EQ (record->tint.getColour(), chosen);
    ASSERT_EQ (steps().size(), 1) << steps().joinIntoString (" | ");
    EXPECT_TRUE (steps()[0].startsWith ("Set ")) << steps()[0];
    EXPECT_TRUE (steps()[0].endsWith (" to " + chosen.toString())) << steps()[0];

    // One undo goes back to the colour from before the press, not to one of the colours passed on
    // the way.
    service->history.undo();
    EXPECT_EQ (record->tint.getColour(), before);
    // The undo changes the target at once, but the selector only marks itself dirty. Performing
    // the update here stands for the service cycle that would otherwise do it.
    ASSERT_TRUE (widget->dirty.isPending());
    widget->dirty.perform (zek::Notify::yes);
    pumpMessages (30);
    EXPECT_EQ (widget->getContentComponent()->getCurrentColour(), before) << "the selector follows the undo";

    // A click that changes nothing records nothing.
    const auto index = service->history.getPosition();
    // The point lies above the colour space, over the preview, so press and release choose no
    // colour.
    sendToPeer (*widget, { 100.0f, 15.0f }, left);
    sendToPeer (*widget, { 100.0f, 15.0f }, juce::ModifierKeys());
    pumpMessages (30);
    EXPECT_EQ (service->history.getPosition(), index);
    EXPECT_TRUE (service->history.canRedo()) << "no new step replaced the undone one";
    EXPECT_EQ (record->tint.getColour(), before);

    // The window is taken down here, before the fixture releases the widget.
    widget->removeFromDesktop();
}

TEST_F (ColourWidgetTest, TheSelectorFollowsTheTargetOneServiceCycleLater)
{
    record->label.setColour (juce::Colour (0xff102030));
    auto* widget = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->label, true, 250, 250);
    ASSERT_NE (widget, nullptr);
    auto* selector = widget->getContentComponent();
    ASSERT_NE (selector, nullptr);
    // Building the widget may leave an update pending. It is performed now, so that the pending
    // flag checked after the next change belongs to that change.
    if (widget->dirty.isPending())
        widget->dirty.perform (zek::Notify::yes);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff102030)) << "starts with the target's colour";

    record->label.setColour (juce::Colour (0xffa0b0c0));
    // Still the old colour: setting the target only marks the selector dirty, and perform() below
    // brings the new one over.
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff102030));
    ASSERT_TRUE (widget->dirty.isPending());
    widget->dirty.perform (zek::Notify::yes);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xffa0b0c0));

    // Gives messages that the selector posts about its own new colour time to arrive; if they
    // wrote back to the target, a step would show up here.
    pumpMessages (30);
    EXPECT_TRUE (steps().isEmpty()) << "following the target writes nothing back as a step";
}

TEST_F (ColourWidgetTest, AReadOnlySelectorTakesNoClicks)
{
    auto* locked = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->locked, true, 250, 250);
    auto* open = make<ColorSelectorWidget> ("ColorSelectorWidget", &record->label, true, 250, 250);
    ASSERT_TRUE (locked != nullptr && open != nullptr);

    // Both start as true, so the two false results for the locked selector must come from the
    // call.
    bool self = true, children = true;
    locked->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    open->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self) << "an editable one does";

    // A press in the colour space reaches the selector's own part only when editable.
    EXPECT_EQ (locked->getComponentAt (60, 60), nullptr);
    // The same spot is in the colour space, near where the drag test presses at the same size of
    // 250 x 250. The component hit is a part inside the content component, hence isParentOf() and
    // not a comparison with the content itself.
    auto* hit = open->getComponentAt (60, 60);
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (open->getContentComponent()->isParentOf (hit));
}

} // namespace
} // namespace flox::test
