/*
 * Checks the widget that shows an object menu as a menu that stays open: its size, drawing, choice
 * by mouse and keys, sub-menus, use inside a popup and keyboard focus. The fixture makes menus of
 * probe commands on one record value and holds them until its destructor. A command that runs adds
 * to probeCommandRuns, which is how the tests see a choice. A widget gets its target before it is
 * initialized. Where a result arrives through the message loop, the tests pump messages until it
 * is there.
 */
#include "Flox/Core/AlwaysOpenMenu.h"
#include "Flox/Core/PopupMenuWidget.h"
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"

namespace flox::test
{
namespace
{

/** A menu of two probe commands and, after a separator, a titled sub-menu of one. */
class MenuWithSubMenu : public Menu<zek::Boolean>
{
public:
    static constexpr const char* baseClassName = "ObjectMenu";

    ~MenuWithSubMenu() override
    {
        // Gives back the references taken in makeSubMenu.
        for (auto* menu : subMenus)
            menu->releaseReference();
    }

    void fill (ObjectMenuBuilder& builder) override
    {
        // The first menu's two entries are merged into this one, while the second becomes a single
        // item behind a separator: 2 + 1 + 1 = 4 items.
        builder.addMenu (makeSubMenu (2));
        builder.addMenu (makeSubMenu (1), true, true);
    }

private:
    // One reference is held per entry. Each run of fill adds two more menus, and they stay until
    // the destructor.
    std::vector<ObjectMenu*> subMenus;

    ObjectMenu* makeSubMenu (int entries)
    {
        auto* menu = dynamic_cast<ProbeMenu*> (zek::findClass ("ProbeMenu")->createObject());
        menu->entries = entries;
        // The target is read while fill runs, so this menu must have its own target before it is
        // filled.
        menu->setTarget (getTarget(), false);
        menu->addReference();
        subMenus.push_back (menu);
        return menu;
    }
};

const zek::LibraryRegistration popupMenuTestClasses[] =
{
    zek::registerClass<TestClassOf<MenuWithSubMenu>> ("MenuWithSubMenu"),
};

} // namespace

class PopupMenuWidgetTest : public MenuAndCommandTest
{
protected:
    PopupMenuWidgetTest()
    {
        TestClassLibrary::add ("PopupMenuWidgetTests", popupMenuTestClasses);
    }

    ~PopupMenuWidgetTest() override
    {
        // A popup left open by a test that stopped early must go before the menus it may show are
        // released.
        PopupBased::closeOpenPopup();

        for (auto* menu : menus)
            menu->releaseReference();

        // Comes last, so that the class stays registered until the menus made from it are
        // released.
        TestClassLibrary::remove ("PopupMenuWidgetTests");
    }

    /** menu, held by the test until its end. */
    ObjectMenu* hold (ObjectMenu* menu)
    {
        menu->addReference();
        menus.push_back (menu);
        return menu;
    }

    /** A popup menu widget made through its class, showing a probe menu of that many entries, initialized. */
    PopupMenuWidget* makeMenuWidget (int entries)
    {
        // With false the widget is not initialized yet, which leaves time to set the target first.
        auto* widget = makeWidget<PopupMenuWidget> ("PopupMenuWidget", false);
        widget->setTarget (hold (makeProbeMenu ("ProbeMenu", &record->value, entries)), true);
        widget->initialize();
        return widget;
    }

    std::vector<ObjectMenu*> menus;

    static AlwaysOpenMenu* menuOf (PopupMenuWidget& widget)
    {
        // Null when the widget has no content, so callers check the result before they use it.
        return dynamic_cast<AlwaysOpenMenu*> (widget.getContentComponent());
    }
};

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetShowsTheMenuEntriesAtTheMenuSize)
{
    auto* widget = makeMenuWidget (2);
    auto* menu = menuOf (*widget);
    ASSERT_NE (menu, nullptr);

    EXPECT_EQ (menu->getName(), "menu");
    ASSERT_EQ (menu->getNumItems(), 2);
    EXPECT_EQ (menu->getItem (0).text, "Probe");
    EXPECT_TRUE (menu->getWantsKeyboardFocus());

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    // Only the sizes are compared; the position the menu was created at is dropped.
    EXPECT_EQ (juce::Rectangle<int> (width, height), widget->getMenuBoundsAtCreation().withZeroOrigin()) << "the menu's size as made";
    EXPECT_EQ (width, menu->getIdealWidth());
    EXPECT_EQ (height, menu->getIdealHeight());
    EXPECT_GE (width, (int) menu->getLookAndFeel().getPopupMenuFont().getStringWidth ("Probe")) << "room for the text";

    // One more entry, one more row of the same height.
    auto* longer = makeMenuWidget (3);
    int longerWidth = 0, longerHeight = 0;
    longer->computeDefaultSize (longerWidth, longerHeight);
    EXPECT_EQ (longerWidth, width);
    // Taking the difference cancels any border above and below the rows, which leaves exactly one
    // row.
    EXPECT_EQ (longerHeight - height, menu->getItemArea (1).getHeight());
    EXPECT_EQ (menu->getItemArea (1).getY(), menu->getItemArea (0).getBottom()) << "rows one under the other";

    // The content covers the widget.
    widget->setBounds (0, 0, width, height);
    EXPECT_EQ (menu->getBounds(), widget->getLocalBounds());
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetWithoutEntriesOrTargetHasNoContent)
{
    auto* empty = makeMenuWidget (0);
    auto* withoutTarget = makeWidget<PopupMenuWidget> ("PopupMenuWidget");

    // Neither a menu without entries nor a missing target stops the widget from initializing; both
    // fall back to a size of 100 x 100.
    for (auto* widget : { empty, withoutTarget })
    {
        EXPECT_TRUE (widget->isInitialized());
        EXPECT_EQ (widget->getContentComponent(), nullptr);

        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (width, 100);
        EXPECT_EQ (height, 100);
    }
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetRunsTheCommandChosenByMouseOrKeys)
{
    auto* widget = makeMenuWidget (3);
    auto* menu = menuOf (*widget);
    ASSERT_NE (menu, nullptr);
    widget->setBounds (0, 0, menu->getIdealWidth(), menu->getIdealHeight());

    const auto second = menu->getItemArea (1).getCentre().toFloat();
    // The events go straight to the menu component, so this test needs no window.
    menu->mouseMove (mouseAt (*menu, second, {}));
    EXPECT_EQ (menu->getHighlightedItemIndex(), 1) << "the mouse highlights";

    leftClick (*menu, second, second);
    EXPECT_EQ (probeCommandRuns, 1);

    // A release outside the menu chooses nothing.
    leftClick (*menu, second, { second.x, (float) menu->getHeight() + 5.0f });
    EXPECT_EQ (probeCommandRuns, 1);

    menu->mouseExit (mouseAt (*menu, { -1.0f, -1.0f }, {}));
    EXPECT_EQ (menu->getHighlightedItemIndex(), -1);

    // The exit has cleared the highlight to -1, so the first down key goes to row 0 and the second
    // to row 1, which return then runs.
    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (menu->getHighlightedItemIndex(), 1);
    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (probeCommandRuns, 2);

    // A locked target: the commands are dimmed and cannot be chosen.
    record->lock.setValue (true);
    auto* locked = makeMenuWidget (2);
    auto* lockedMenu = menuOf (*locked);
    ASSERT_NE (lockedMenu, nullptr);
    EXPECT_FALSE (lockedMenu->getItem (0).isEnabled);
    // Called directly, without mouse or keys, to show that the choice itself refuses a disabled
    // item.
    lockedMenu->chooseItem (0);
    EXPECT_EQ (probeCommandRuns, 2);
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetDrawsItsItemsWithTheLookAndFeel)
{
    auto* widget = makeMenuWidget (2);
    auto* menu = menuOf (*widget);
    ASSERT_NE (menu, nullptr);
    widget->setBounds (0, 0, menu->getIdealWidth(), menu->getIdealHeight());

    const auto highlight = lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // Takes a new snapshot on each call, so it sees the current highlight. The pixel has to be row
    // background, 3 pixels in from the left at mid height, since text would not match the blended
    // colour below.
    const auto probe = [menu] (int item)
    {
        const auto area = menu->getItemArea (item);
        return menu->createComponentSnapshot (menu->getLocalBounds()).getPixelAt (area.getX() + 3, area.getCentreY());
    };

    const auto plain = probe (0);
    // The highlight colour may be translucent, so the expected colour is the highlight laid over
    // the plain row.
    const auto highlighted = plain.overlaidWith (highlight);
    // If the two colours were nearly equal, the checks below would pass without any highlight
    // being drawn.
    ASSERT_FALSE (closeColours (plain, highlighted));

    menu->mouseMove (mouseAt (*menu, menu->getItemArea (0).getCentre().toFloat(), {}));
    EXPECT_TRUE (closeColours (probe (0), highlighted)) << "the highlighted row as JUCE's menus draw it";
    EXPECT_TRUE (closeColours (probe (1), plain));
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetOpensSubMenusAsMenus)
{
    auto* subMenuMenu = hold (dynamic_cast<ObjectMenu*> (zek::findClass ("MenuWithSubMenu")->createObject()));
    subMenuMenu->setTarget (&record->value, false);
    auto* widget = makeWidget<PopupMenuWidget> ("PopupMenuWidget", false);
    widget->setTarget (subMenuMenu, true);
    widget->initialize();

    auto* menu = menuOf (*widget);
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getNumItems(), 4);     // two commands, a separator, the sub-menu
    EXPECT_TRUE (menu->getItem (2).isSeparator);
    EXPECT_FALSE (menu->isItemChoosable (2));

    // The sub-menu opens as a separate JUCE menu, so the widget is put on the desktop first.
    DesktopWindow window ({ 100, 100, 300, 200 });
    window.addAndMakeVisible (widget);
    widget->setBounds (0, 0, menu->getIdealWidth(), menu->getIdealHeight());

    // Choosing the sub-menu's item runs no command; it only opens the menu, and that happens
    // later, in the message loop.
    menu->chooseItem (3);
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; })) << "the sub-menu opens as a JUCE menu";
    EXPECT_EQ (probeCommandRuns, 0);
    EXPECT_TRUE (pickPopupItem (0));
    EXPECT_TRUE (pumpUntil ([] { return probeCommandRuns == 1; })) << "its command runs";
    // The call returns true as long as it still found an open menu, so this waits until none is
    // left for the next test.
    EXPECT_TRUE (pumpUntil ([] { return ! juce::PopupMenu::dismissAllActiveMenus(); })) << "and the sub-menu goes";
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetInAPopupKeepsItOpenWhileClicked)
{
    DesktopWindow window ({ 100, 100, 400, 300 });
    auto* button = makeWidget<ButtonPopupLayout> ("ButtonPopupLayout", false);
    auto* menuWidget = dynamic_cast<PopupMenuWidget*> (zek::findClass ("PopupMenuWidget")->createObject());
    menuWidget->setTarget (hold (makeProbeMenu ("ProbeMenu", &record->value, 2)), true);
    button->popupContent.set (menuWidget, true);
    button->direction.setValue (Direction::bottom);
    showWidget (*button, 100, 20);
    window.addAndMakeVisible (button);
    button->setBounds (10, 10, 100, 20);

    button->openPopup();
    ASSERT_TRUE (button->isPopupOpen());
    // The test never initializes this widget itself, so its menu is looked up only after the popup
    // has opened.
    auto* menu = menuOf (*menuWidget);
    ASSERT_NE (menu, nullptr);

    // The first entry, in window coordinates.
    const auto entry = menu->getItemArea (0).getCentre() + menu->getScreenPosition() - window.getScreenPosition();
    // The flag says whether the button is down: move, press, release. The popup must survive the
    // press, as the command runs only on release.
    window.mouse (entry, false);
    window.mouse (entry, true);
    EXPECT_TRUE (button->isPopupOpen());
    window.mouse (entry, false);
    EXPECT_EQ (probeCommandRuns, 1);
    EXPECT_TRUE (button->isPopupOpen()) << "closeOnInsideClick is false";
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetMenuTakesTheKeyboardFocusOnceShown)
{
    DesktopWindow window ({ 100, 100, 300, 200 });
    window.toFront (true);
    // Keyboard focus needs the process in front. This waits at most 50 rounds and then goes on
    // without failing.
    for (int i = 0; i < 50 && ! juce::Process::isForegroundProcess(); ++i)
        pumpMessages (20);

    auto* widget = makeWidget<PopupMenuWidget> ("PopupMenuWidget", false);
    widget->setTarget (hold (makeProbeMenu ("ProbeMenu", &record->value, 2)), true);
    // Added to the visible window before it is initialized, because JUCE gives the focus only to a
    // component that is showing.
    window.addAndMakeVisible (widget);
    widget->initialize();
    widget->setBounds (0, 0, 120, 80);

    auto* menu = menuOf (*widget);
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (widget->getWantsKeyboardFocus());

    bool interceptsSelf = false, interceptsChildren = false;
    widget->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_TRUE (interceptsSelf && interceptsChildren);

    // The focus arrives through the message loop, not during initialize, so it is waited for.
    EXPECT_TRUE (pumpUntil ([menu] { return menu->hasKeyboardFocus (false); })) << "the menu takes the focus, so keys reach it";
}

TEST_F (PopupMenuWidgetTest, PopupMenuWidgetAndSelectorAreRegisteredByTheWindowLibrary)
{
    struct Case { const char* name; const char* base; };
    const Case cases[] = { { "PopupMenuWidget", "LegacyWidget" }, { "ThreeColumnsPopupSelector", "DesignedObjectValueWidget" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        // Without this check a missing base class would pass the next line, where two nulls
        // compare equal.
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
        ASSERT_NE (cls->getLibrary(), nullptr);
        EXPECT_EQ (cls->getLibrary()->getLibraryName(), "Window");
    }
}

} // namespace flox::test
