/*
 * Tests a button that offers an enumeration's elements as a menu of icons and writes the chosen
 * one to the record. One test builds the menu without showing it and reads size, caption and image
 * from each drawable item. Another opens the menu for real: the click blocks until the menu
 * closes, so a timer started beforehand has to press an item or dismiss the menu from inside that
 * loop. The last test compares snapshots of the button with the canvas colour to tell name, icon
 * and the red line apart.
 */
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/ValueWidget/IconsPopupEnumerationWidget.h"

namespace flox::test
{
namespace
{

using IconsPopupEnumerationWidgetTest = ChoiceWidgetTest;

// Plain copies of what one drawn item reports, so the checks don't depend on the menu or its
// components.
struct IconsMenuItem
{
    int id, width, height;
    juce::String caption;
    bool hasImage;
};

std::vector<IconsMenuItem> iconsMenuItems (juce::PopupMenu& menu)
{
    std::vector<IconsMenuItem> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        auto* drawn = dynamic_cast<DrawablePopupMenuComponent*> (item.customComponent.get());

        // Items without a drawable component are left out, so the result can be shorter than the
        // menu.
        if (drawn == nullptr)
            continue;

        int width = 0, height = 0;
        drawn->getIdealSize (width, height);
        items.push_back ({ item.itemID, width, height, drawn->getTooltip(), drawn->getImage().isValid() });
    }

    return items;
}

TEST_F (IconsPopupEnumerationWidgetTest, MenuItemsAreScaledFromTheButtonWithTheElementsNames)
{
    writeStrip ("Enumeration/Shade-darkBlue.png", 1, 16, 16, false);
    auto* widget = make<IconsPopupEnumerationWidget> ("IconsPopupEnumerationWidget", &record->shade, true, 60, 25);
    ASSERT_NE (widget, nullptr);
    EXPECT_DOUBLE_EQ (widget->popupScaleFactor.getValue(), 1.0);
    EXPECT_TRUE (widget->showName.getValue());

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (60, 25));

    struct Case { double scale; int width, height; };

    for (auto c : { Case { 1.0, 48, 30 }, Case { 2.0, 96, 60 } })
    {
        // The scale is set before the menu is created, and each pass reads a fresh menu. From the
        // 60 x 25 button the expected item is 0.8 times the width and 1.2 times the height, times
        // the scale: at 2.0 that gives 96 x 60.
        widget->popupScaleFactor.setValue (c.scale);
        auto menu = widget->createElementMenu (60, 25);
        const auto items = iconsMenuItems (menu);
        ASSERT_EQ (items.size(), 3u) << c.scale;

        for (size_t i = 0; i < items.size(); ++i)
        {
            // Ids start at 1 because JUCE reports 0 for a menu closed without a choice.
            EXPECT_EQ (items[i].id, (int) i + 1);
            EXPECT_EQ (juce::Point<int> (items[i].width, items[i].height), juce::Point<int> (c.width, c.height)) << c.scale;
        }

        // Readable element names (not the language's captions); only darkBlue has an icon.
        EXPECT_EQ (items[0].caption, "Light Grey");
        EXPECT_EQ (items[1].caption, "Dark Blue");
        EXPECT_FALSE (items[0].hasImage);
        EXPECT_TRUE (items[1].hasImage);
    }
}

/** Calls action once the icons menu is showing, from the message loop that the menu runs. */
struct WhenIconsMenuShows : private juce::Timer
{
    explicit WhenIconsMenuShows (std::function<void (juce::Component&)> a) : action (std::move (a))   { startTimer (20); }

    void timerCallback() override
    {
        auto& desktop = juce::Desktop::getInstance();

        // JUCE puts an open popup menu on the desktop as a window named "menu". Waiting until it
        // also has children means the action finds items to work on.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i))
                if (window->isShowing() && window->getName() == "menu" && ! window->getChildren().isEmpty())
                {
                    // Stopped before the action runs, so a menu that stays up for another tick
                    // can't trigger it twice.
                    stopTimer();
                    action (*window);
                    return;
                }

        // Gives up on the 251st tick without a menu, about five seconds at 20 ms each. Dismissing
        // the menus lets a blocked click return, so the test fails on its flag instead of hanging.
        if (++ticks > 250)
        {
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
        }
    }

    std::function<void (juce::Component&)> action;
    int ticks = 0;
};

/** Presses the menu item with that title as a click on it would. */
bool pressIconsMenuItem (juce::Component& window, const juce::String& title)
{
    // Items are found by accessibility title, and the result is false if no title matches or the
    // item has no press action.
    for (auto* child : window.getChildren())
        if (auto* handler = child->getAccessibilityHandler())
            if (handler->getTitle() == title)
                return handler->getActions().invoke (juce::AccessibilityActionType::press);

    return false;
}

TEST_F (IconsPopupEnumerationWidgetTest, AClickOpensTheMenuAndAChoiceIsOneUndoStep)
{
    auto* widget = make<IconsPopupEnumerationWidget> ("IconsPopupEnumerationWidget", &record->shade, true, 60, 25);
    ASSERT_NE (widget, nullptr);
    auto* button = widget->getButton();
    ASSERT_NE (button, nullptr);

    bool pressed = false;
    int itemsShown = 0;
    // Must exist before the click, which doesn't return while the menu is open. The locals it
    // captures by reference are declared first and so outlive it.
    WhenIconsMenuShows pick ([&] (juce::Component& window)
    {
        // Counted before the press, since choosing an item closes the menu. Children without a
        // title don't count.
        for (auto* child : window.getChildren())
            if (auto* handler = child->getAccessibilityHandler())
                itemsShown += handler->getTitle().isNotEmpty() ? 1 : 0;

        pressed = pressIconsMenuItem (window, "Pure White");
    });

    button->clicked();   // modal: back once the menu is closed
    EXPECT_TRUE (pressed);
    EXPECT_EQ (itemsShown, 3);
    EXPECT_EQ (record->shade.getValue(), 2);
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Choice Record Shade to pureWhite");
    EXPECT_FALSE (button->getToggleState());

    // Dismissed: nothing changes.
    bool dismissed = false;
    WhenIconsMenuShows dismiss ([&] (juce::Component&)
    {
        dismissed = true;
        juce::PopupMenu::dismissAllActiveMenus();
    });

    button->clicked();
    EXPECT_TRUE (dismissed);
    EXPECT_EQ (record->shade.getValue(), 2);
    // Still the one step from the first choice, so dismissing added none.
    EXPECT_EQ (steps().size(), 1);

    // The chosen id counts from 1; 0 is no choice.
    widget->applyChosenItem (0);
    EXPECT_EQ (record->shade.getValue(), 2);
    // Id 1 is the first element, value 0, just as "Pure White" with id 3 gave value 2 above.
    widget->applyChosenItem (1);
    EXPECT_EQ (record->shade.getValue(), 0);
}

/** Whether any pixel of the image in the columns [x0, x1) differs from the canvas colour. */
bool paintedInColumns (const juce::Image& image, int x0, int x1)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt (x, y) != canvasColour)
                return true;

    return false;
}

TEST_F (IconsPopupEnumerationWidgetTest, TheButtonDrawsTheIconTheNameOrARedLine)
{
    // A square icon: centred in the button, it leaves its left and right quarters free.
    writeStrip ("Enumeration/Shade-lightGrey.png", 1, 16, 16, false);
    auto* widget = make<IconsPopupEnumerationWidget> ("IconsPopupEnumerationWidget", &record->shade, true, 60, 25);
    ASSERT_NE (widget, nullptr);
    auto* button = widget->getButton();
    ASSERT_TRUE (button != nullptr && button->getImage().isValid());

    // The icon and the name take the button's text colour (the icon's alpha filled with it).
    button->setColour (juce::DrawableButton::textColourId, juce::Colours::white);
    // In a 60 pixel wide button a centred square icon at most 25 high spans roughly columns 17 to
    // 43. Paint in columns 0 to 11 can therefore only come from the name, and columns 25 to 34 lie
    // within the icon.
    EXPECT_TRUE (paintedInColumns (snapshot (*button), 0, 12)) << "the name, wider than the icon";
    widget->showName.setValue (false);
    const auto iconOnly = snapshot (*button);
    EXPECT_FALSE (paintedInColumns (iconOnly, 0, 12)) << "no name";
    EXPECT_TRUE (paintedInColumns (iconOnly, 25, 35)) << "the icon";
    EXPECT_NE (iconOnly.getPixelAt (30, 22), canvasColour) << "over the full height without the name";

    // An element without icon (nor class icon): a red diagonal.
    record->shade.setValue (1);
    EXPECT_FALSE (button->getImage().isValid());
    const auto line = snapshot (*button);
    bool red = false;

    // The scan stops at the first match. The thresholds accept a red dimmed by blending at the
    // line's edges, while white has too much green to pass.
    for (int x = 0; x < line.getWidth() && ! red; ++x)
        for (int y = 0; y < line.getHeight() && ! red; ++y)
            red = line.getPixelAt (x, y).getRed() > 150 && line.getPixelAt (x, y).getGreen() < 60;

    EXPECT_TRUE (red);
}

} // namespace
} // namespace flox::test
