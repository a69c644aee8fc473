/*
 * Exercises a tabbed layout from its empty state to its menus, comparing what the layout reports
 * with the tab bar, the children's components and pixels painted into images. Most tests take a
 * ready layout from the fixture's tabbed(), change a property or the child list, and read the
 * result straight back. Changes that the layout defers are driven by hand: the test checks that
 * closeTrigger or widgetsChangedTrigger is pending, then performs it. Because a child list update
 * makes new tab buttons, tests fetch a button again with tab() after each one. Tests that add a
 * library, look-and-feel or skin folder take it away again before they end.
 */
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/CloseTabBarButtonCommand.h"
#include "Flox/Layout/TabBarButtonMenu.h"
#include "Flox/Layout/Tests/LayoutTabsTestSupport.h"
#include "Flox/Layout/WidgetTabBarButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace flox::test
{
namespace
{

// The text character is 0, so a handler has to recognise the key by its code and modifiers. With
// shift the modifiers are Ctrl and Shift together, the combination for going backwards.
juce::KeyPress tabsCtrlTab (bool shift = false)
{
    return juce::KeyPress (juce::KeyPress::tabKey,
                           juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | (shift ? juce::ModifierKeys::shiftModifier : 0)), 0);
}

// Builds a press without the desktop being involved, to be handed straight to mouseDown(). The
// event's time and its mouse-down time are the same, with one click and no drag, so it reads as a
// fresh single press at (5, 5) inside the component.
juce::MouseEvent tabsPressOn (juce::Component& component, juce::ModifierKeys::Flags button)
{
    const juce::Point<float> at (5.0f, 5.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
}

using LayoutTabbedTest = TabsTest;

/** A menu for the layout's own area, and a look-and-feel that names its class. */
struct TabsAreaMenu : public ObjectMenu {};

class TabsAreaMenuClass : public zek::CppClassOf<TabsAreaMenu, TabsAreaMenuClass>
{
public:
    TabsAreaMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

struct AreaMenuLookAndFeel : public FloxLookAndFeel
{
    // Gives the same answer whichever widget asks. A null class means no menu, which is the state
    // until a test sets menuClass.
    zek::Class* getContextMenuClass (Widget&) override     { return menuClass; }
    zek::Class* menuClass = nullptr;
};

/** Holds a tabbed layout in a variable whose declaration turns Ctrl+Tab off. */
class TabsHolder : public zek::Object
{
public:
    // Makes the holder the layout's parent, which ties the layout to the object whose class
    // declares the tabs variable. The layout is a plain member, so it lives exactly as long as its
    // holder.
    TabsHolder()    { tabs.setParent (this); }
    TabbedLayout tabs;
};

class TabsHolderClass : public zek::CppClassOf<TabsHolder, TabsHolderClass>
{
public:
    // The attribute sits on the variable, not on the TabbedLayout class, so only a layout held in
    // this variable loses Ctrl+Tab; others keep it.
    TabsHolderClass() : CppClassOf ({ "Object", false, {},
                                      { ZEK_VARIABLE (TabsHolder, tabs, "TabbedLayout", false, { { "enableSwitchingWithTab", "false" } }) } }) {}
};

class TabsMenuTestLibrary : public zek::Library
{
public:
    // The names given here are the ones the tests pass to zek::findClass(), so the two must stay
    // the same.
    TabsMenuTestLibrary()
    {
        addClass<TabsAreaMenuClass> ("TabsAreaMenu");
        addClass<TabsHolderClass> ("TabsHolder");
    }

    // removeLibrary() is called with this same text; if they differ, the library stays registered
    // after the test.
    juce::String getLibraryName() const override    { return "TabsMenuTests"; }
};

//==============================================================================
TEST_F (LayoutTabbedTest, LayoutTabbedEmptyLayoutShowsItsTextUntilAChildArrives)
{
    auto* layout = tabbed ({});
    EXPECT_EQ (layout->textWhenEmpty.getValue(), "No opened tabs.");
    // With no tabs the index is -1, not 0, so a caller must check it before using it as a
    // position.
    EXPECT_EQ (layout->currentTabIndex.getValue(), -1);
    EXPECT_TRUE (layout->editable.getValue());

    auto* empty = layout->getEmptyTextWidget();
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->caption.getValue(), "No opened tabs.");
    EXPECT_TRUE (empty->isShown());
    EXPECT_EQ (layout->getTabBar()->getNumTabs(), 0);

    // The first child becomes the current tab and the text goes.
    auto* first = block (StackLayout::vertical, 50);
    first->caption.setValue ("First");
    // The notifying form is used so that the tab bar and the index follow at once: the index goes
    // from -1 to 0 with nobody having set it.
    layout->addWidgetAndNotify (first);
    EXPECT_EQ (layout->currentTabIndex.getValue(), 0);
    EXPECT_EQ (layout->getCurrentWidget(), first);
    EXPECT_FALSE (empty->isShown());
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("First"));

    // A new text reaches the panel.
    layout->textWhenEmpty.setValue ("Nothing here");
    EXPECT_EQ (empty->caption.getValue(), "Nothing here");

    // A layout built by code says more; without the panel's maker nothing is shown.
    TabbedLayout constructed;
    EXPECT_TRUE (constructed.textWhenEmpty.getValue().startsWith ("No opened tabs.\nUse the right click menu"));
    // The maker has to go before the layout is made, since that is when the panel is asked for.
    // The panel is optional: without it the pointer is null and the index is still -1.
    emptyPanelWidgetMaker.remove (&makeEmptyPanel);
    auto* bare = tabbed ({});
    EXPECT_EQ (bare->getEmptyTextWidget(), nullptr);
    EXPECT_EQ (bare->currentTabIndex.getValue(), -1);
}

TEST_F (LayoutTabbedTest, LayoutTabbedTabsFollowTheVisibleChildrenAndShowOnlyTheCurrentOne)
{
    auto* layout = tabbed ({ "A", "B", "C" });
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("A", "B", "C"));
    EXPECT_EQ (layout->currentTabIndex.getValue(), 0);

    layout->currentTabIndex.setValue (2);
    const auto content = layout->getContentBounds();
    // The layout is 400 by 300 with an outline of 2 on each side: the width is 400 - 2 * 2 = 396,
    // and the height loses the bar's depth as well as 4. The top edge starts below the bar and the
    // outline.
    EXPECT_EQ (content, juce::Rectangle<int> (2, TabbedLayout::tabBarDepth + 2, 396, 300 - TabbedLayout::tabBarDepth - 4));

    for (int i = 0; i < 3; ++i)
    {
        // The hidden children get the content bounds too, so switching tabs only has to change
        // visibility and not lay anything out.
        auto* child = layout->getWidget (i);
        EXPECT_EQ (child->getComponent()->isVisible(), i == 2) << i;
        EXPECT_EQ (child->getComponent()->getBounds(), content) << i;
    }

    EXPECT_EQ (layout->getTabBar()->getCurrentTabIndex(), 2);

    // A click on a tab (the bar's own change) moves the index.
    layout->getTabBar()->setCurrentTabIndex (1);
    // The link between the bar and the index works both ways: above, setting the index moved the
    // bar; here the bar moves the index.
    EXPECT_EQ (layout->currentTabIndex.getValue(), 1);
    EXPECT_EQ (layout->getCurrentWidget(), layout->getWidget (1));

    // A hidden child has no tab; the index stays within the tabs.
    layout->currentTabIndex.setValue (7);
    // 7 is past the end of three tabs, so it is pulled back to the last one, 2, which makes "C"
    // the current child for the next step.
    EXPECT_EQ (layout->currentTabIndex.getValue(), 2);
    layout->getWidget (0)->setVisible (false);
    // Hiding a child does not by itself report a change of the list, so changed() is called to
    // have the tabs rebuilt.
    layout->widgets.changed();
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("B", "C"));
    EXPECT_EQ (layout->getCurrentWidget(), layout->getWidget (2));
    // The index counts tabs, not children. "C" stays current, but with "A" hidden it is the second
    // tab, so the index drops from 2 to 1 while the child is still number 2 in the list.
    EXPECT_EQ (layout->currentTabIndex.getValue(), 1);

    layout->selectTabByCaption ("B");
    EXPECT_EQ (layout->getCurrentWidget(), layout->getWidget (1));

    // The tab component never takes the clicks meant for the content.
    auto* tabs = layout->getTabbedComponent();
    // y = 5 lies on the bar and y = 100 on the content. Refusing the hit on the content lets the
    // click go on to the child there.
    EXPECT_TRUE (tabs->hitTest (10, 5));
    EXPECT_FALSE (tabs->hitTest (10, 100));
}

TEST_F (LayoutTabbedTest, LayoutTabbedHiddenAndShownAgainShowsOnlyTheCurrentTab)
{
    auto* layout = tabbed ({ "A", "B", "C" });
    layout->currentTabIndex.setValue (1);

    // As when the window that holds it is hidden and shown again: the visibility comes back from above.
    for (int round = 0; round < 2; ++round)
    {
        // Showing a parent again must not simply show its children, or three contents would lie on
        // top of each other in the same bounds. The second round makes sure that the first one
        // left the layout in a state that still works.
        layout->setVisible (false);
        layout->setVisible (true);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (layout->getWidget (i)->getComponent()->isVisible(), i == 1) << round << " " << i;
    }

    // Switching still has to work after the hiding and showing, so that the old current child goes
    // and the new one comes.
    layout->currentTabIndex.setValue (2);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (layout->getWidget (i)->getComponent()->isVisible(), i == 2) << i;
}

TEST_F (LayoutTabbedTest, LayoutTabbedCtrlTabWrapsAroundTheTabs)
{
    auto* layout = tabbed ({ "A", "B", "C" });
    layout->currentTabIndex.setValue (2);

    // The steps wrap at both ends. With three tabs, forward from 2 gives (2 + 1) % 3 = 0, and back
    // from 0 gives 2. The index is set before each key press, so no case depends on the one before
    // it.
    struct Case { bool shift; int from; int to; };
    for (auto c : { Case { false, 2, 0 }, Case { false, 0, 1 }, Case { true, 0, 2 }, Case { true, 2, 1 } })
    {
        layout->currentTabIndex.setValue (c.from);
        EXPECT_TRUE (layout->keyPressed (tabsCtrlTab (c.shift)));
        EXPECT_EQ (layout->currentTabIndex.getValue(), c.to) << c.from << (c.shift ? " back" : "");
    }

    // Tab without Ctrl is not ours; neither is Ctrl+Tab without tabs.
    EXPECT_FALSE (layout->keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    // A false result means that the key was not used and can go on to another handler.
    EXPECT_FALSE (tabbed ({})->keyPressed (tabsCtrlTab()));

    // A declaration that turns switching off keeps the key for others.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TabsMenuTestLibrary>());
    {
        auto* holder = zek::findClass ("TabsHolder")->createObject (nullptr);
        // The test takes its own reference and gives it back at the end of the block. held refers
        // to a member of the holder, so it must not be used after that release.
        holder->addReference();
        auto& held = static_cast<TabsHolder*> (holder)->tabs;
        held.addWidget (block (StackLayout::vertical, 10), true);
        held.addWidget (block (StackLayout::vertical, 10), true);
        held.setBounds (0, 0, 200, 200);
        // The children and the bounds are in place before initialize(), so the layout starts with
        // two tabs. That matters for the check below: Ctrl+Tab is refused because of the
        // declaration and not for want of tabs.
        held.initialize();
        EXPECT_FALSE (held.keyPressed (tabsCtrlTab()));
        EXPECT_EQ (held.currentTabIndex.getValue(), 0);
        holder->releaseReference();
    }
    // The order matters: the holder has been released, then the default objects are reset, and
    // only then does the library with their classes go, so that no instance is left without its
    // class.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("TabsMenuTests");
}

TEST_F (LayoutTabbedTest, LayoutTabbedAreaMenuComesFromTheLookAndFeelWhileEditable)
{
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TabsMenuTestLibrary>());
    auto* layout = tabbed ({ "A" });
    AreaMenuLookAndFeel lookAndFeel;
    // menuClass is still null at this point, so the first request below finds no class to make a
    // menu from.
    layout->setLookAndFeel (&lookAndFeel);

    // The library's own look-and-feel names no class: no menu.
    EXPECT_EQ (layout->createContextMenu(), nullptr);

    lookAndFeel.menuClass = zek::findClass ("TabsAreaMenu");
    auto* menu = layout->createContextMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getTarget(), layout);
    // The menu comes with one reference that belongs to the caller, so each menu made here has to
    // be released once.
    EXPECT_EQ (menu->getReferenceCount(), 1);
    menu->releaseReference();

    // Not editable: only under Ctrl and Alt.
    layout->editable.setValue (false);
    EXPECT_EQ (layout->createContextMenu(), nullptr);
    // currentModifiers is JUCE's global record of the modifier keys, so setting it stands for
    // holding the keys down while the menu is made.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    menu = layout->createContextMenu();
    EXPECT_NE (menu, nullptr);

    if (menu != nullptr)
        menu->releaseReference();

    // Taken down from the user to the used: the layout lets go of the local look-and-feel, the
    // fixture gives up what it holds, and then the library with the menu class can be removed. The
    // layout pointer is not to be used after holders.clear().
    layout->setLookAndFeel (nullptr);
    holders.clear();
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("TabsMenuTests");
}

TEST_F (LayoutTabbedTest, LayoutTabbedDefaultSizeIsTheTabComponentsOr400)
{
    // Made but not initialized, so there is no tab component to ask for a size and the fallback of
    // 400 by 400 applies.
    auto* idle = make<TabbedLayout> ("TabbedLayout");
    int width = 0, height = 0;
    idle->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (400, 400));

    auto* layout = tabbed ({ "A", "B" });
    layout->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (400, 300));

    // Only the current child's new default size travels up.
    layout->childDefaultSizeChangedCallback (*layout->getWidget (1));
    // Tab 0 is current, so child 1 is hidden and its size has no effect on the layout's own. Child
    // 0 is on show, so its change sets the trigger.
    EXPECT_FALSE (layout->defaultSizeChangedTrigger.isPending());
    layout->childDefaultSizeChangedCallback (*layout->getWidget (0));
    EXPECT_TRUE (layout->defaultSizeChangedTrigger.isPending());
    // Cancels the pending trigger so that it is not delivered after the check is done.
    layout->defaultSizeChangedTrigger.untrig();
}

TEST_F (LayoutTabbedTest, LayoutTabbedDropsGoBeforeOrAfterTheTabUnderThePointer)
{
    auto* layout = tabbed ({ "First", "Second", "Third" });
    auto* bar = layout->getTabBar();
    ASSERT_EQ (bar->getNumTabs(), 3);
    // The buttons' bounds are converted because getDropInsertionIndex() takes points in the
    // layout's coordinates, not in the bar's.
    const auto second = layout->getLocalArea (bar->getTabButton (1), bar->getTabButton (1)->getLocalBounds());
    const auto third = layout->getLocalArea (bar->getTabButton (2), bar->getTabButton (2)->getLocalBounds());
    // The probes below lie 1 and 4 pixels inside the tab's edges, so a tab as narrow as that would
    // make them meaningless.
    ASSERT_GT (second.getWidth(), 4);

    // The half of the tab under the pointer decides. Near the left edge of tab 1 the drop goes
    // before it, at 1; near its right edge after it, at 2. After the last tab, or over the content
    // at (200, 200), it goes to the end, at 3.
    struct Case { juce::Point<int> at; int index; };
    for (auto c : { Case { { second.getX() + 1, second.getCentreY() }, 1 },
                    Case { { second.getRight() - 1, second.getCentreY() }, 2 },
                    Case { { third.getRight() - 1, third.getCentreY() }, 3 },
                    Case { { 200, 200 }, 3 } })
        EXPECT_EQ (layout->getDropInsertionIndex (c.at.x, c.at.y), c.index) << c.at.toString();

    // The marker sits at the end of the second tab, in the half-transparent accent.
    juce::LookAndFeel_V3 lookAndFeel;
    lookAndFeel.setColour (FloxLookAndFeel::selectionColourId, juce::Colours::red);
    layout->setLookAndFeel (&lookAndFeel);
    // The image starts out transparent, so an alpha of 0 further down proves that nothing was
    // painted there.
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g (image);
        layout->paintDropIndicator (g, { juce::var(), nullptr, { second.getRight() - 1, second.getCentreY() } });
    }
    layout->setLookAndFeel (nullptr);
    // The accent is opaque red, so the marker keeps a red of about 255 and shows its transparency
    // only in the alpha, about 0.5. The other end of the same tab stays unpainted, and the left
    // edge of the layout is marked in red as well.
    const auto marker = image.getPixelAt (second.getRight() - 4, second.getCentreY());
    EXPECT_NEAR (marker.getRed(), 255, 3);
    EXPECT_NEAR (marker.getFloatAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (image.getPixelAt (second.getX() + 4, second.getCentreY()).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (0, 150).getRed(), 255, 3);

    // With a hidden child in front, the place is counted in the whole list: after "Second".
    auto* hidden = block (StackLayout::vertical, 50);
    hidden->setVisible (false);
    // The children are now the hidden one, First, Second and Third, while the bar still has three
    // tabs.
    layout->insertWidget (0, hidden, true);
    ASSERT_EQ (layout->getTabBar()->getNumTabs(), 3);
    // Second is tab 1 but child 2, so a drop after it goes to 3 and one before it to 2. Returning
    // the tab's position would put the new widget one place too early.
    EXPECT_EQ (layout->getDropInsertionIndex (second.getRight() - 1, second.getCentreY()), 3);
    EXPECT_EQ (layout->getDropInsertionIndex (second.getX() + 1, second.getCentreY()), 2);
}

TEST_F (LayoutTabbedTest, LayoutTabbedClosingTakesEffectOnTheNextUpdate)
{
    auto* layout = tabbed ({ "A", "B", "C" });
    layout->currentTabIndex.setValue (2);
    auto* last = tab (*layout, 2);
    ASSERT_NE (last, nullptr);

    // A middle click asks; the tab is still there during the click.
    last->mouseDown (tabsPressOn (*last, juce::ModifierKeys::middleButtonModifier));
    // The request is only noted here. Removing the widget during the click would destroy the
    // button whose mouseDown() is still running.
    EXPECT_TRUE (layout->closeTrigger.isPending());
    EXPECT_EQ (layout->getNumWidgets(), 3);

    layout->closeTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (layout->getNumWidgets(), 2);
    // Closing goes in two steps. closeTrigger removes the widget from the list, leaving 2, but the
    // bar still shows three tabs until widgetsChangedTrigger is performed.
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("A", "B", "C"));
    ASSERT_TRUE (layout->widgetsChangedTrigger.isPending());

    layout->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("A", "B"));
    // The closed tab was the current one, at index 2. The index goes to the first tab, not to the
    // neighbour at 1, and that child has to become visible.
    EXPECT_EQ (layout->currentTabIndex.getValue(), 0);
    EXPECT_EQ (layout->getCurrentWidget(), layout->getWidget (0));
    EXPECT_TRUE (layout->getWidget (0)->getComponent()->isVisible());

    // Triggering close does the same; a left click does not close.
    auto* first = tab (*layout, 0);
    first->mouseDown (tabsPressOn (*first, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (layout->closeTrigger.isPending());
    // Sets the button's own trigger, the one its close button is bound to, and so takes the same
    // two steps as the middle click.
    first->close.trig();
    layout->closeTrigger.perform (zek::Notify::yes);
    layout->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("B"));

    // A tab that went before its close was delivered is not closed.
    tab (*layout, 0)->close.trig();
    layout->widgets.changed();
    // The request belongs to the button that made it, not to a widget or a position. changed() has
    // replaced that button, so the request finds nothing to close although a tab for the same
    // widget is there.
    layout->closeTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (layout->getNumWidgets(), 1);

    // The last one closed: the text is back, with no current tab.
    tab (*layout, 0)->closeTab();
    // closeTab() does not wait for closeTrigger: the widget is removed by the call itself, and
    // only the update of the tabs is left to perform.
    layout->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (layout->currentTabIndex.getValue(), -1);
    EXPECT_TRUE (layout->getEmptyTextWidget()->isShown());
}

TEST_F (LayoutTabbedTest, LayoutTabbedCurrentIndexIsSavedUnderItsOwnName)
{
    auto* layout = tabbed ({ "A", "B", "C" });
    layout->currentTabIndex.setValue (2);
    const auto state = exportWidgetState (*layout);
    ASSERT_NE (state, nullptr);
    // The name is part of the saved text, so renaming the property changes the format of saved
    // layouts.
    EXPECT_TRUE (state->toText().contains ("currentTabIndex")) << state->toText();

    auto* other = tabbed ({ "A", "B", "C" });
    EXPECT_EQ (other->currentTabIndex.getValue(), 0);
    // The other layout has the same three children, so the saved 2 is a valid tab there. Loading
    // has to switch the content as well as the number.
    EXPECT_TRUE (loadWidgetStateFromState (*other, zek::getCurrentExecutionContext(), state));
    EXPECT_EQ (other->currentTabIndex.getValue(), 2);
    EXPECT_EQ (other->getCurrentWidget(), other->getWidget (2));
}

TEST_F (LayoutTabbedTest, LayoutTabbedHiddenBarLeavesTheWholeAreaLessTheOutline)
{
    auto* layout = tabbed ({ "A" });
    layout->tabsLocation.setValue (TabsLocation::hidden);
    // Without a bar only the outline is taken off: 400 - 4 = 396 and 300 - 4 = 296.
    EXPECT_EQ (layout->getContentBounds(), juce::Rectangle<int> (2, 2, 396, 296));
    EXPECT_EQ (layout->getWidget (0)->getComponent()->getBounds(), juce::Rectangle<int> (2, 2, 396, 296));
    EXPECT_EQ (layout->getTabBar()->getHeight(), 0);

    layout->tabsLocation.setValue (TabsLocation::left);
    layout->outlineSize.setValue (3);
    // With the bar at the left its depth comes off the width instead of the height. An outline of
    // 3 takes 6 in each direction, so the height is 300 - 6 = 294.
    EXPECT_EQ (layout->getContentBounds(), juce::Rectangle<int> (TabbedLayout::tabBarDepth + 3, 3, 400 - TabbedLayout::tabBarDepth - 6, 294));
    EXPECT_EQ (layout->getTabBar()->getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
}

TEST_F (LayoutTabbedTest, LayoutTabbedOutlineIsTheAccentOverBlackDimmedWithoutFocus)
{
    auto* layout = tabbed ({ "A" });
    juce::LookAndFeel_V3 lookAndFeel;
    // The alpha 0x80 is 128 of 255, about a half. Laid over black it gives an opaque colour with a
    // red of about 128, and dimming that by half for the missing focus gives the 64 read from the
    // image.
    lookAndFeel.setColour (FloxLookAndFeel::selectionColourId, juce::Colour (0x80ff0000));
    layout->setLookAndFeel (&lookAndFeel);

    // Red at half alpha: opaque half red when focused.
    const auto focused = TabbedLayout::getOutlineColour (*layout, true);
    EXPECT_TRUE (focused.isOpaque());
    EXPECT_NEAR (focused.getRed(), 128, 2);
    EXPECT_EQ (focused.getGreen(), 0);

    juce::Image image (juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g (image);
        layout->paint (g);
    }
    layout->setLookAndFeel (nullptr);

    // Nothing has the focus: half-way further to black. The outline runs around the content.
    const auto pixel = image.getPixelAt (1, 150);
    // x = 1 lies within the outline of 2 at the left edge, while (200, 150) is in the content,
    // which paint() leaves untouched.
    EXPECT_NEAR (pixel.getRed(), 64, 2);
    EXPECT_EQ (pixel.getGreen(), 0);
    EXPECT_EQ (image.getPixelAt (200, 150).getAlpha(), 0);
}

//==============================================================================
TEST_F (LayoutTabbedTest, LayoutTabbedFaceHasMenuLabelAndCloseButton)
{
    auto* layout = tabbed ({ "Editor" });
    auto* button = tab (*layout, 0);
    ASSERT_NE (button, nullptr);
    EXPECT_NE (dynamic_cast<WidgetTabBarButton*> (button), nullptr);
    EXPECT_EQ (button->getParent(), layout);
    // The button's parent is the layout, but looking up the widget from the component gives the
    // child that the tab stands for.
    EXPECT_EQ (Widget::findFromComponent (button), layout->getWidget (0));
    EXPECT_FALSE (button->getWantsKeyboardFocus());

    auto& face = button->getFace();
    // The order along the tab is fixed: menu button, label, close button. The checks below rely on
    // these positions.
    ASSERT_EQ (face.getNumWidgets(), 3);
    EXPECT_FALSE (face.editable.getValue());
    EXPECT_FALSE (face.isVertical());

    auto* menuButton = dynamic_cast<TabsTestMenuButton*> (face.getWidget (0));
    ASSERT_NE (menuButton, nullptr);
    EXPECT_FALSE (menuButton->style->usesBackground.getValue());
    EXPECT_EQ (menuButton->style->customTooltip.getValue(), "Menu");
    EXPECT_NE (dynamic_cast<TabBarButtonMenu*> (menuButton->menu.get()), nullptr);
    EXPECT_FALSE (menuButton->getWantsKeyboardFocus());

    auto* label = dynamic_cast<TabsTestLabel*> (face.getWidget (1));
    ASSERT_NE (label, nullptr);
    // The label is bound to the button's own value, so a new caption needs to be set in one place
    // only.
    EXPECT_EQ (label->getTarget(), &button->label);
    EXPECT_EQ (button->label.getValue(), "Editor");
    EXPECT_EQ (label->fontSize.getValue(), 13);
    EXPECT_EQ (label->justification.getValue(), zek::Justification::middleCenter);
    EXPECT_EQ (label->layoutOptions.leftMargin.getValue(), 5.0);
    EXPECT_TRUE (label->layoutOptions.stretchInParentHorizontal.getValue());

    auto* closing = dynamic_cast<TabsTestTriggerButton*> (face.getWidget (2));
    ASSERT_NE (closing, nullptr);
    // The close button sets the tab's close trigger and removes nothing itself, so a click on it
    // goes the same deferred way as the other requests.
    EXPECT_EQ (closing->getTarget(), &button->close);
    auto* style = dynamic_cast<ImageButtonStyle*> (closing->style.get());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->overlay.getValue(), "close_tab-3.png");
    EXPECT_FALSE (style->usesBackground.getValue());
    EXPECT_EQ (closing->layoutOptions.verticalAlignment.getValue(), Alignment::center);

    // Along the tab: 13 pixels of room either side; across it, the close button is centred.
    const int height = button->juce::Component::getHeight();
    EXPECT_EQ (face.getBounds(), juce::Rectangle<int> (13, 0, button->juce::Component::getWidth() - 26, height));
    // The close button is 16 high, so the room left over is split evenly above and below it.
    EXPECT_EQ (closing->getBoundsY(), (height - 16) / 2);
    EXPECT_EQ (closing->getBoundsWidth(), 19);
    int w = 0, h = 0;
    face.layoutOptions.getDefaultSize (w, h);
    // The length asked for is the face's default width plus the 13 pixels at each end, 26
    // together, matching the bounds checked above.
    EXPECT_EQ (button->getBestTabLength (24), w + 26);

    // The caption of the widget reaches the tab.
    layout->getWidget (0)->caption.setValue ("Renamed");
    EXPECT_EQ (button->label.getValue(), "Renamed");
}

TEST_F (LayoutTabbedTest, LayoutTabbedFaceFollowsCloseabilityAndTheSideOfTheBar)
{
    auto* layout = make<TabbedLayout> ("TabbedLayout");
    // Set before the child is added and the layout initialized, so the tab is made without a close
    // button from the start: the face has two widgets and getCloseButton() returns null.
    layout->tabsCloseable.setValue (false);
    auto* child = block (StackLayout::vertical, 50);
    child->caption.setValue ("A");
    layout->addWidget (child, true);
    layout->setBounds (0, 0, 400, 300);
    layout->initialize();
    EXPECT_EQ (tab (*layout, 0)->getFace().getNumWidgets(), 2);
    EXPECT_EQ (tab (*layout, 0)->getCloseButton(), nullptr);

    // At the sides the label is turned by a quarter, in opposite directions for left and right,
    // and the face stacks its parts vertically. Bottom and top come after the sides to show that
    // the rotation goes back to 0.
    struct Case { int location; double rotation; bool vertical; };
    for (auto c : { Case { TabsLocation::left, -0.5, true }, Case { TabsLocation::right, 0.5, true },
                    Case { TabsLocation::bottom, 0.0, false }, Case { TabsLocation::top, 0.0, false } })
    {
        layout->tabsLocation.setValue (c.location);
        // Rebuilds the tabs for the new side, which is why the button and its label are fetched
        // again in each round.
        layout->widgets.changed();
        auto* button = tab (*layout, 0);
        auto* label = dynamic_cast<TabsTestLabel*> (button->getLabelWidget());
        ASSERT_NE (label, nullptr);
        EXPECT_DOUBLE_EQ (label->textRotation.getValue(), c.rotation * juce::MathConstants<double>::pi) << c.location;
        EXPECT_EQ (button->getFace().isVertical(), c.vertical) << c.location;
    }

    // Without the makers the face is empty, and nothing breaks.
    ownedMenuWidgetMaker.remove (&makeMenuButton);
    labelStringWidgetMaker.remove (&makeLabel);
    triggerWidgetMaker.remove (&makeTriggerButton);
    // Taking the makers away does not touch faces that exist already; the tabs have to be rebuilt
    // to show the effect.
    layout->widgets.changed();
    EXPECT_EQ (tab (*layout, 0)->getFace().getNumWidgets(), 0);
}

TEST_F (LayoutTabbedTest, LayoutTabbedFrontTabIsFilledWithTheAccentOthersDarker)
{
    auto* layout = tabbed ({ "A", "B" });
    auto* front = tab (*layout, 0);
    auto* back = tab (*layout, 1);
    ASSERT_TRUE (front->isFrontTab());

    // The tabs' background is the look-and-feel's: the front one is that colour over black, halved
    // without focus; the others are it darkened.
    const auto background = front->getTabBackgroundColour();
    // The alpha is turned into a mix with black, so the fill is opaque. With an alpha of 0.5, a
    // channel of 200 becomes 100, and the missing focus halves it again to 50. The tabs behind
    // skip both steps and are only darkened.
    EXPECT_EQ (front->getFillColour(), background.withAlpha (1.0f).interpolatedWith (juce::Colours::black, 1.0f - background.getFloatAlpha())
                                                   .interpolatedWith (juce::Colours::black, 0.5f));
    EXPECT_EQ (back->getFillColour(), background.darker (0.4f));

    // The label takes the bar's text colours.
    layout->getTabBar()->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::yellow);
    layout->getTabBar()->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::blue);
    juce::Image image (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (image);
        // The label gets its colour while the button is painted, so both are painted before the
        // colours are read. The image itself is not looked at.
        front->paintButton (g, false, false);
        back->paintButton (g, false, false);
    }
    EXPECT_EQ (dynamic_cast<TabsTestLabel*> (front->getLabelWidget())->textColor.getColour(), juce::Colours::yellow);
    EXPECT_EQ (dynamic_cast<TabsTestLabel*> (back->getLabelWidget())->textColor.getColour(), juce::Colours::blue);
}

TEST_F (LayoutTabbedTest, LayoutTabbedDraggingATabDragsItsWidgetWhileEditable)
{
    /** A desktop window that is a drag-and-drop container, driven through its peer. */
    struct Window : public DesktopWindow, public juce::DragAndDropContainer
    {
        Window() : DesktopWindow ({ 100, 100, 400, 300 }) {}

        // A press followed by two moves with the button held. The distance is what turns the press
        // into a drag, so the moves must not be made much shorter.
        void dragFrom (juce::Point<int> start)
        {
            mouse (start, true);
            mouse (start + juce::Point<int> (10, 5), true);
            mouse (start + juce::Point<int> (30, 20), true);
        }

        void release (juce::Point<int> at)
        {
            mouse (at, false);

            // Ending a drag takes some time, as the drag image may still be animated. The loop
            // lets messages through until both are done, for at most 100 rounds of 20 ms, so a
            // drag that hangs fails the test and does not block it.
            for (int i = 0; i < 100 && (isDragAndDropActive() || juce::Desktop::getInstance().getAnimator().isAnimating()); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
    };

    auto* layout = tabbed ({ "A", "B" });
    Window window;
    window.addAndMakeVisible (layout);
    ASSERT_NE (window.getPeer(), nullptr);
    auto* second = tab (*layout, 1);
    // The events go in through the window's peer, so the middle of the tab is converted to the
    // window's coordinates.
    const auto start = window.getLocalArea (second, second->getLocalBounds()).getCentre();

    window.dragFrom (start);
    ASSERT_TRUE (window.isDragAndDropActive());
    auto* payload = dynamic_cast<DragDescription*> (window.getCurrentDragDescription().getObject());
    ASSERT_NE (payload, nullptr);
    EXPECT_EQ (payload->getObjects().getNumSelected(), 1);
    // What is dragged is the child behind the tab, not the tab button, so a drop target receives
    // an ordinary widget.
    EXPECT_TRUE (payload->getObjects().contains (layout->getWidget (1)));
    window.release (start + juce::Point<int> (30, 20));
    EXPECT_FALSE (window.isDragAndDropActive());

    // A layout that is not editable keeps its tabs.
    layout->editable.setValue (false);
    window.dragFrom (start);
    EXPECT_FALSE (window.isDragAndDropActive());
    window.release (start + juce::Point<int> (30, 20));
    // The window does not own the layout, so the layout is taken out before the local window is
    // destroyed.
    window.removeChildComponent (layout);
}

//==============================================================================
TEST_F (LayoutTabbedTest, LayoutTabbedMenuOffersCloseAllButThisOnlyWithOtherTabs)
{
    auto* single = tabbed ({ "Only" });
    EXPECT_EQ (tabMenuEntries (*tab (*single, 0)), juce::StringArray ("Close"));

    auto* layout = tabbed ({ "A", "B", "C" });
    EXPECT_EQ (tabMenuEntries (*tab (*layout, 1)), juce::StringArray ("Close", "Close All But This"));

    // Closing all but the second leaves it alone on the next update.
    CloseAllButThisTabBarButtonCommand closeOthers (tab (*layout, 1));
    EXPECT_TRUE (closeOthers.enabled.getValue());
    EXPECT_TRUE (closeOthers.executeIfPossible());
    layout->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (tabLabels (*layout), juce::StringArray ("B"));

    // "B" is now tab 0 and has a new button, so the second command is made from a fresh lookup.
    CloseTabBarButtonCommand closeIt (tab (*layout, 0));
    EXPECT_TRUE (closeIt.executeIfPossible());
    layout->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (layout->getNumWidgets(), 0);
}

TEST_F (LayoutTabbedTest, LayoutTabbedUncloseableTabsOfferCloseOnlyUnderCtrlAndAlt)
{
    auto* layout = tabbed ({ "A", "B" });
    layout->tabsCloseable.setValue (false);
    layout->widgets.changed();
    auto* button = tab (*layout, 0);

    // Ctrl and Alt must be down together; either of them alone leaves the menu empty, the same as
    // no key at all.
    struct Case { int modifiers; juce::StringArray entries; };
    for (const auto& c : { Case { 0, {} },
                           Case { juce::ModifierKeys::ctrlModifier, {} },
                           Case { juce::ModifierKeys::altModifier, {} },
                           Case { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier,
                                  juce::StringArray ("Close", "Close All But This") } })
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        EXPECT_EQ (tabMenuEntries (*button), c.entries) << c.modifiers;
    }

    // On a layout that is not editable, Close runs only when made under the reveal keys.
    layout->editable.setValue (false);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    // A new command is made for each check because enabled reflects the keys held when the command
    // was constructed.
    EXPECT_FALSE (CloseTabBarButtonCommand (button).enabled.getValue());
    EXPECT_FALSE (CloseAllButThisTabBarButtonCommand (button).enabled.getValue());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    EXPECT_TRUE (CloseTabBarButtonCommand (button).enabled.getValue());
}

TEST_F (LayoutTabbedTest, LayoutTabbedLookAndFeelMakesTheLayoutModulesTabs)
{
    // A skin with an icon for the children's class.
    const auto skin = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("LayoutTabbedSkin-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    // The icon is looked up by the widget's class name in the skin's Class folder, so the file
    // name has to match the class of the blocks that tabbed() uses. The random folder name keeps
    // test runs apart.
    const auto iconFile = skin.getChildFile ("Class/StackTestBlock.png");
    iconFile.getParentDirectory().createDirectory();
    {
        // The inner block closes the stream, so the file is completely written before the folder
        // becomes the skin.
        juce::FileOutputStream out (iconFile);
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 4, 4, true), out);
    }
    setStandardSkinsFolder (skin);

    FloxLookAndFeel lookAndFeel;
    auto* layout = tabbed ({ "A" });
    // The caller owns the returned button, hence the unique_ptr; this one is made directly and not
    // put on the layout's bar.
    std::unique_ptr<juce::TabBarButton> button (lookAndFeel.createTabBarButton (*layout, layout->getWidget (0)));
    auto* made = dynamic_cast<WidgetTabBarButton*> (button.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getWidget(), layout->getWidget (0));
    EXPECT_EQ (made->label.getValue(), "A");
    // The icon is kept as a path relative to the skin folder, not as the full path of the file.
    EXPECT_EQ (made->icon.getValue(), "Class/StackTestBlock.png");
    // The button goes first, then the skin setting is cleared, and only then are the files
    // deleted, so nothing still points into the folder.
    button.reset();
    setStandardSkinsFolder ({});
    skin.deleteRecursively();

    // A layout without its tab bar (not initialized) gets none.
    auto* idle = make<TabbedLayout> ("TabbedLayout");
    EXPECT_EQ (lookAndFeel.createTabBarButton (*idle, nullptr), nullptr);

    // The tab component asks its look-and-feel.
    layout->setLookAndFeel (&lookAndFeel);
    // The tab that exists was made before this look-and-feel was set; rebuilding makes a new one
    // through it.
    layout->widgets.changed();
    EXPECT_NE (dynamic_cast<WidgetTabBarButton*> (tab (*layout, 0)), nullptr);
    // lookAndFeel is local to the test, so the layout has to let go of it before it is destroyed.
    layout->setLookAndFeel (nullptr);
}

} // namespace
} // namespace flox::test

namespace flox::test
{
namespace
{

TEST_F (LayoutTabbedTest, TheTabMenuAndCommandsDeriveFromTheMenuAndCommandsOverATabButton)
{
    auto* tabButton = zek::findClass ("TabBarButton");
    ASSERT_NE (tabButton, nullptr);

    // Each row names a class, the base made for its target type, and the general class above that,
    // so the loop checks a chain of three.
    const struct { const char* className; const char* baseName; const char* rootName; } cases[] = {
        { "TabBarButtonMenu",                   "Menu(TabBarButton)",    "ObjectMenu" },
        { "CloseTabBarButtonCommand",           "Command(TabBarButton)", "ObjectCommand" },
        { "CloseAllButThisTabBarButtonCommand", "Command(TabBarButton)", "ObjectCommand" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);

        auto* base = cls->getBaseClass();
        ASSERT_NE (base, nullptr);
        // Compares the class objects themselves: looking up the name must give the very class that
        // the menu or command derives from, not a second one with the same name.
        EXPECT_EQ (base, zek::findClass (c.baseName));
        EXPECT_TRUE (base->isAbstract());
        EXPECT_EQ (base->getBaseClass(), zek::findClass (c.rootName));
        // The classes get their target type by inheritance, so it has to agree with the name in
        // the base's brackets.
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), tabButton) << "the target comes with the base";
    }

    // The families take any object class, and nothing else.
    EXPECT_NE (zek::findClass ("Menu(String)"), nullptr);
    // An unknown name in the brackets gives null, so a misspelt target is noticed at the lookup
    // and does not lead to a new class.
    EXPECT_EQ (zek::findClass ("Command(NoSuchClassAnywhere)"), nullptr);
}

} // namespace
} // namespace flox::test
