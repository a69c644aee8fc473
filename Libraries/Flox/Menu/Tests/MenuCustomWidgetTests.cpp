/*
 * Tests MenuCustomWidget, the component that shows a widget as a popup menu entry. WatchedSpacer
 * serves as the content and reports its teardown and deletion through pointers to variables of the
 * test. The tests follow an entry from being wrapped for a popup, through sizing and replacement
 * of its content, to its destruction. Most checks concern order and ownership: the content is
 * detached and deinitialized before it is deleted, and it goes together with its entry.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/Utilities/SpacerWidget.h"

namespace flox::test
{
namespace
{

/** A fixed-size spacer that tells when it is torn down and when it goes. */
struct WatchedSpacer : SpacerWidget
{
    WatchedSpacer() : SpacerWidget (64, 18) {}
    ~WatchedSpacer() override
    {
        // Each pointer may stay null, so a test connects only the signals it needs.
        if (gone != nullptr)
            *gone = true;

        // Runs before the base class destructors, so the parent can still be read. A null result
        // means that the spacer was detached before its deletion began.
        if (shownInWhenGone != nullptr)
            *shownInWhenGone = getParentComponent();
    }

    void deinitialize() override
    {
        // Counts calls where a flag would do, then hands over to the base class so that the normal
        // teardown still happens.
        if (deinitialized != nullptr)
            ++*deinitialized;

        SpacerWidget::deinitialize();
    }

    // These point to locals of the test, which have to outlive the spacer because its destructor
    // writes through them.
    int* deinitialized = nullptr;
    bool* gone = nullptr;
    juce::Component** shownInWhenGone = nullptr;
};

/** The one item of menu. */
juce::PopupMenu::Item& onlyItemOf (const juce::PopupMenu& menu)
{
    // The iterator has no current item until next has been called, so the check also does the
    // necessary step. The returned reference points into menu, which must outlive it.
    juce::PopupMenu::MenuItemIterator items (menu);
    EXPECT_TRUE (items.next());
    return items.getItem();
}

using MenuCustomWidgetTest = FloxObjectsTest;

TEST_F (MenuCustomWidgetTest, AnEntryFromCodeOpensNoSubMenuOnHoverOneByClassNameDoes)
{
    auto* fromCode = new MenuCustomWidget (new WatchedSpacer());
    auto* cls = zek::findClass ("MenuCustomWidget");
    ASSERT_NE (cls, nullptr);
    auto* byName = dynamic_cast<MenuCustomWidget*> (cls->createObject());
    ASSERT_NE (byName, nullptr);

    EXPECT_FALSE (fromCode->opensSubMenuOnHover());
    EXPECT_TRUE (byName->opensSubMenuOnHover());

    // The toolkit's popup cannot ask: an entry answering false is given no sub-menu there.
    const std::pair<MenuCustomWidget*, bool> rows[] = { { fromCode, false }, { byName, true } };

    // Both entries are offered the same sub-menu; only the one that answers true to
    // opensSubMenuOnHover may keep it.
    for (auto& [entry, hasSubMenu] : rows)
    {
        SCOPED_TRACE (hasSubMenu);
        juce::PopupMenu subMenu;
        subMenu.addItem (7, "Inside");
        juce::PopupMenu menu;
        MenuCustomWidget::addToMenu (menu, 3, *entry, std::make_unique<juce::PopupMenu> (subMenu));

        auto& item = onlyItemOf (menu);
        EXPECT_EQ (item.itemID, 3);
        ASSERT_NE (item.customComponent, nullptr);
        // The popup's component is a wrapper, with the entry as its first child.
        EXPECT_EQ (item.customComponent->getChildComponent (0), entry);
        EXPECT_EQ (item.subMenu != nullptr, hasSubMenu);
        EXPECT_TRUE (item.text.isNotEmpty());   // screen readers name it
    }
}

TEST_F (MenuCustomWidgetTest, TheEntryTakesItsContentsSizeAndTheContentFillsIt)
{
    auto* spacer = new WatchedSpacer();
    bool spacerGone = false;
    spacer->gone = &spacerGone;
    auto* entry = new MenuCustomWidget (spacer);
    auto popupEntry = MenuCustomWidget::makeMenuEntry (*entry);

    // The content is built and shown inside the entry.
    EXPECT_TRUE (spacer->isInitialized());
    EXPECT_EQ (spacer->getComponent()->getParentComponent(), entry);
    EXPECT_TRUE (spacer->getComponent()->isVisible());

    int width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
    // The expected size comes from the content's own layout options, so the entry has to pass that
    // size on unchanged.
    spacer->layoutOptions.getDefaultSize (expectedWidth, expectedHeight);
    popupEntry->getIdealSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (expectedWidth, expectedHeight));
    // Rules out a match of two empty sizes.
    EXPECT_GT (width, 0);

    // Larger than the spacer's 64 x 18 both ways, so content that kept its own size would fail the
    // check.
    popupEntry->setSize (140, 30);
    EXPECT_EQ (entry->getBounds(), juce::Rectangle<int> (0, 0, 140, 30));
    EXPECT_EQ (juce::Rectangle<int> (spacer->getBoundsX(), spacer->getBoundsY(), spacer->getBoundsWidth(), spacer->getBoundsHeight()),
               juce::Rectangle<int> (0, 0, 140, 30));

    // The popup's entry holds the only reference: the entry, and its content torn down, go with it.
    popupEntry.reset();
    EXPECT_TRUE (spacerGone);
}

TEST_F (MenuCustomWidgetTest, ReplacingTheContentTearsTheOldOneDownAndShowsTheNewOne)
{
    auto* first = new WatchedSpacer();
    auto* second = new WatchedSpacer();
    bool firstGone = false;
    first->gone = &firstGone;
    MenuCustomWidget entry (first);
    // Sized before the swap, so the new content must take the width of 90 from the entry as it
    // stands; its own width is 64.
    entry.setSize (90, 20);

    entry.setContent (second);

    EXPECT_TRUE (firstGone);
    EXPECT_EQ (entry.content.get(), second);
    EXPECT_EQ (second->getComponent()->getParentComponent(), &entry);
    // One child means that the old content was taken out as well as the new one put in.
    EXPECT_EQ (entry.getNumChildComponents(), 1);
    EXPECT_EQ (second->getBoundsWidth(), 90);
}

TEST_F (MenuCustomWidgetTest, GoingTearsTheContentDownBeforeDeletingIt)
{
    auto* spacer = new WatchedSpacer();
    bool gone = false;
    int deinitialized = 0;
    spacer->gone = &gone;
    juce::Component* shownIn = nullptr;
    spacer->deinitialized = &deinitialized;
    spacer->shownInWhenGone = &shownIn;

    {
        // The inner scope ends the entry's life at its closing brace, while the watched variables
        // outside it are still there to be written and read.
        MenuCustomWidget entry (spacer);
        EXPECT_TRUE (spacer->isInitialized());
        EXPECT_EQ (deinitialized, 0);
    }

    // Taken out of the entry and torn down before the pointer deletes it.
    EXPECT_TRUE (gone);
    EXPECT_GE (deinitialized, 1);
    // shownIn also starts as null, but gone being true proves that the spacer's destructor ran and
    // stored its parent here.
    EXPECT_EQ (shownIn, nullptr);
}

} // namespace
} // namespace flox::test
