/*
 * Checks how the formatted-text widget measures, draws, copies and caches its layout. Each test
 * makes its own widget, mostly gives it a text built by formatted(), and calls the widget's
 * methods directly, painting into an image rather than on a screen. getNumLaidOutLines() is the
 * window on the cached layout: 0 means that none is held, and a paint with a text target builds
 * it. The copy tests go through the system clipboard, so they put a known text there first.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

class AttributedStringDefaultWidgetTest : public FloxObjectsTest
{
protected:
    /** A formatted text: a bold red first word over a grey rest. */
    static juce::AttributedString formatted (const juce::String& rest)
    {
        juce::AttributedString text;
        text.append ("Warning: ", juce::Font (15.0f, juce::Font::bold), juce::Colours::red);
        text.append (rest, juce::Font (15.0f), juce::Colours::grey);
        text.setWordWrap (juce::AttributedString::byWord);
        return text;
    }

    // Besides returning the height, it expects the default width to be 200 at each call, with or
    // without a text.
    static int defaultHeight (AttributedStringDefaultWidget& widget)
    {
        int width = 0, height = 0;
        widget.computeDefaultSize (width, height);
        EXPECT_EQ (width, 200);
        return height;
    }
};

const juce::String longText ("the output on the second projector has not answered for some time, "
                             "check its cable and its power before the show starts");

//==============================================================================
TEST_F (AttributedStringDefaultWidgetTest, TheHeightFollowsTheWidthOfTheWrappedText)
{
    auto* widget = make<AttributedStringDefaultWidget> ("AttributedStringDefaultWidget");
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getClass()->getDeclaredBaseClass(), zek::findClass ("ValueWidget(AttributedString)"));
    EXPECT_EQ (widget->getSizeDependency(), (int) SizeDependency::heightDependsOnWidth);

    auto* text = make<zek::AttributedString> ("AttributedString");
    text->setAttributedString (formatted (longText));
    widget->setTarget (text, true);

    // The expected height comes from a layout made here over the same 200 pixels, so the test does
    // not depend on the metrics of the installed font. It is cut to an int, as the widget's result
    // is compared.
    juce::TextLayout expected;
    expected.createLayout (text->getAttributedString(), 200.0f);
    EXPECT_EQ (defaultHeight (*widget), (int) expected.getHeight());
    // Guards the test itself: a text that fitted on one line would have the same height at any
    // width.
    EXPECT_GT (expected.getNumLines(), 2);

    // Takes a width and gives the height the text needs there; 300 and 600 are asked without
    // resizing the widget.
    const int narrow = widget->getDependentSize (300);
    const int wide = widget->getDependentSize (600);
    EXPECT_GT (narrow, 0);
    EXPECT_LT (wide, narrow) << "twice the width wraps into fewer lines";
}

TEST_F (AttributedStringDefaultWidgetTest, WithoutATextTargetItMeasuresNothingDrawsNothingAndOffersNoMenu)
{
    auto* widget = make<AttributedStringDefaultWidget> ("AttributedStringDefaultWidget");
    auto* plain = make<zek::StringObject> ("String");
    plain->setValue ("not formatted");

    // A known text on the clipboard makes an unwanted copy visible, even one of an empty string.
    juce::SystemClipboard::copyTextToClipboard ("untouched");

    // The second target does hold a text, but in a plain String, so the widget must go by the
    // target's class and not merely by null.
    for (zek::Object* target : { (zek::Object*) nullptr, (zek::Object*) plain })
    {
        SCOPED_TRACE (target == nullptr ? "no target" : "a target of another class");
        widget->setTarget (target, true);
        EXPECT_EQ (defaultHeight (*widget), 0);
        EXPECT_EQ (widget->createContextMenu().getNumItems(), 0);
        widget->performContextMenuItem (AttributedStringDefaultWidget::copyItemId);
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "untouched");

        widget->juce::Component::setSize (200, 40);
        // The image starts out fully transparent, so an alpha of 0 after painting means that
        // nothing was drawn at the probed pixel.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        widget->paint (g);
        EXPECT_EQ (widget->getNumLaidOutLines(), 0);
        EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);
    }
}

TEST_F (AttributedStringDefaultWidgetTest, CopyPutsThePlainTextOnTheClipboard)
{
    auto* widget = make<AttributedStringDefaultWidget> ("AttributedStringDefaultWidget");
    auto* text = make<zek::AttributedString> ("AttributedString");
    text->setAttributedString (formatted ("check the cable"));
    widget->setTarget (text, true);

    const auto menu = widget->createContextMenu();
    ASSERT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator items (menu);
    // The iterator stands before the first item until next() is called, so getItem() is valid only
    // after it succeeds.
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Copy");
    EXPECT_EQ (items.getItem().itemID, AttributedStringDefaultWidget::copyItemId);

    juce::SystemClipboard::copyTextToClipboard ("before");
    // Item id 0 is what a JUCE menu reports when it closes without a choice.
    widget->performContextMenuItem (0);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before") << "a dismissed menu copies nothing";

    widget->performContextMenuItem (AttributedStringDefaultWidget::copyItemId);
    // Both runs of the text are joined and their fonts and colours are dropped.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "Warning: check the cable");
}

TEST_F (AttributedStringDefaultWidgetTest, OnlyARightClickOnATextOpensTheMenu)
{
    auto* widget = make<AttributedStringDefaultWidget> ("AttributedStringDefaultWidget");
    auto* text = make<zek::AttributedString> ("AttributedString");
    text->setAttributedString (formatted ("check the cable"));
    widget->juce::Component::setSize (200, 40);

    // Sends a mouse release straight to the widget and tells whether a menu opened. The message
    // loop runs first, to let a menu shown asynchronously appear; dismissAllActiveMenus() then
    // returns true if one was open. The further short runs let the dismissed menu go away before
    // the next click.
    auto click = [widget] (juce::ModifierKeys buttons)
    {
        const juce::Point<float> at (10.0f, 10.0f);
        widget->mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
                                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                           0.0f, 0.0f, 0.0f, widget, widget, juce::Time::getCurrentTime(),
                                           at, juce::Time::getCurrentTime(), 1, false));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        const bool opened = juce::PopupMenu::dismissAllActiveMenus();

        for (int i = 0; i < 10; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return opened;
    };

    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier), left (juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (click (right)) << "no target: no menu";

    widget->setTarget (text, true);
    EXPECT_FALSE (click (left));
    EXPECT_TRUE (click (right));
}

TEST_F (AttributedStringDefaultWidgetTest, TheLayoutIsKeptUntilAResizeOrATargetChange)
{
    auto* widget = make<AttributedStringDefaultWidget> ("AttributedStringDefaultWidget");
    auto* text = make<zek::AttributedString> ("AttributedString");
    text->setAttributedString (formatted (longText));
    widget->setTarget (text, true);
    widget->juce::Component::setSize (600, 120);

    auto paint = [widget]
    {
        juce::Image image (juce::Image::ARGB, widget->getWidth(), widget->getHeight(), true);
        juce::Graphics g (image);
        widget->paint (g);
        return image;
    };

    auto image = paint();
    const int wideLines = widget->getNumLaidOutLines();
    EXPECT_GT (wideLines, 0);

    bool red = false;
    // Looks for one clearly red pixel in the first 100 columns, where the red "Warning: " begins.
    // The grey of the rest has equal red and green parts of 128, so it cannot pass the test.
    for (int y = 0; y < image.getHeight() && ! red; ++y)
        for (int x = 0; x < 100 && ! red; ++x)
            red = image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getGreen() < 80;
    EXPECT_TRUE (red) << "the attributes' colours are drawn";

    widget->juce::Component::setSize (200, 120);
    // Read before any paint: the resize only drops the layout, and the next paint makes the new
    // one.
    EXPECT_EQ (widget->getNumLaidOutLines(), 0) << "a resize drops the layout";
    paint();
    EXPECT_GT (widget->getNumLaidOutLines(), wideLines) << "laid out again over the new width";

    // The text object changes while it stays the target, so the widget must learn of it through
    // the change notification and not through setTarget().
    text->setText ("short");
    EXPECT_EQ (widget->getNumLaidOutLines(), 0) << "a change of the target drops the layout";
    paint();
    EXPECT_EQ (widget->getNumLaidOutLines(), 1);
}

} // namespace
} // namespace flox::test
