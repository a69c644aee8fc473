/*
 * Checks buttons that hold a menu and offer its entries in a popup. The tests put a probe menu
 * into a button's menu pointer or give the button a target that brings its own menu, then send
 * mouse events and read back the painted pixels, the popup's entries and the count of commands
 * run. Popups open and close through the message loop, so a click has to be followed by pumping
 * messages before its effect is checked. Other tests follow ownership: the button through an open
 * popup, the menu through replacement and release, and both through saving and loading.
 */
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Flox/ValueWidget/OwnedDefaultMenuWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Zek/Core/ObjectExporter.h"

namespace flox::test
{
namespace
{

using MenuWidgetTest = MenuAndCommandTest;

// Gives access to the overlay of a button whose style must be an ImageButtonStyle. The reference
// points into the widget's own style object, so it holds only as long as the widget keeps that
// style.
ImageButtonStyle& imageStyleOf (MenuDefaultWidget& widget)
{
    auto* style = dynamic_cast<ImageButtonStyle*> (widget.style.get());
    EXPECT_NE (style, nullptr);
    return *style;
}

//==============================================================================
TEST_F (MenuWidgetTest, ADisabledMenuDimsAtOnceAndAReadOnlyTargetOneServiceCycleLater)
{
    // The menu's class icon, one opaque frame, drawn at 0.4 opacity while the button is dimmed.
    writeStrip ("Class/ProbeMenu.png", 1, 10, 10, false);
    // The last argument is the number of entries: 2 gives a popup reading "Probe", "Probe".
    auto* menu = makeProbeMenu ("ProbeMenu", &record->value, 2);
    auto* widget = makeWidget<OwnedMenuWidget> ("OwnedMenuWidget", false);
    widget->menu.set (menu, true);
    // Without the background the sampled pixel is made up of icon and canvas alone, which is what
    // the two expected colours are computed from.
    widget->style->usesBackground.setValue (false);
    showWidget (*widget);

    EXPECT_EQ (imageStyleOf (*widget).overlay.getValue(), "Class/ProbeMenu.png");
    ASSERT_TRUE (widget->isEditable.getValue());

    // Dimmed: the icon greyed (desaturated) and drawn at 0.4 opacity.
    const auto lit = frameColour (0);
    // Desaturating works on an image, not on a colour, so the lit colour goes through a single
    // pixel to get the same grey.
    juce::Image grey (juce::Image::ARGB, 1, 1, true);
    grey.setPixelAt (0, 0, lit);
    grey.desaturate();
    // Going 0.4 of the way from the canvas to the grey equals drawing the opaque grey pixel at 0.4
    // opacity over the canvas.
    const auto dimmed = canvasColour.interpolatedWith (grey.getPixelAt (0, 0), 0.4f);
    // Paints the widget anew on each call, so the colour belongs to the state at that moment.
    const auto centre = [&] { return paintOnCanvas (*widget).getPixelAt (10, 10); };
    EXPECT_TRUE (closeColours (centre(), lit)) << centre().toDisplayString (true);

    struct Step { const char* what; std::function<void()> act; bool editableAtOnce, editableAfterCycle; };
    // The order matters, as a step starts from what the one before left. "target unlocked" expects
    // false at once only because "target locked" had dimmed the button. The menu's own enabled
    // flag acts immediately, while a change of the target's lock or of the target pointer shows
    // only after a cycle.
    const Step steps[] =
    {
        { "menu disabled",   [&] { menu->enabled.setValue (false); },   false, false },
        { "menu enabled",    [&] { menu->enabled.setValue (true); },    true,  true },
        { "target locked",   [&] { record->lock.setValue (true); },     true,  false },
        { "target unlocked", [&] { record->lock.setValue (false); },    false, true },
        // The menu aimed elsewhere: its target pointer was read too.
        { "target gone",     [&] { menu->setTarget (nullptr, true); },  true,  false },
        { "target back",     [&] { menu->setTarget (&record->value, true); }, false, true },
    };

    for (auto& step : steps)
    {
        step.act();
        EXPECT_EQ (widget->isEditable.getValue(), step.editableAtOnce) << step.what;
        EXPECT_TRUE (closeColours (centre(), step.editableAtOnce ? lit : dimmed)) << step.what;

        // Lets the button read its target again; until then it goes on showing the earlier state.
        serviceCycle (widget->enablementTrigger);
        EXPECT_EQ (widget->isEditable.getValue(), step.editableAfterCycle) << step.what << ", a cycle later";
        EXPECT_TRUE (closeColours (centre(), step.editableAfterCycle ? lit : dimmed)) << step.what << ", a cycle later";
    }

    // Without any menu the button is dimmed.
    auto* empty = makeWidget<MenuDefaultWidget> ("MenuDefaultWidget");
    // The button starts out not editable, with no service cycle needed to find that the menu is
    // missing.
    EXPECT_FALSE (empty->isEditable.getValue());
}

TEST_F (MenuWidgetTest, AClickOpensEvenASingleEntryAsAPopupAndThePickedCommandRuns)
{
    auto* widget = makeWidget<OwnedMenuWidget> ("OwnedMenuWidget", false);
    widget->menu.set (makeProbeMenu ("ProbeMenu", &record->value, 1), true);
    showWidget (*widget, 40, 20);

    // Sets the hover first, so that its absence at the end of the test comes from the closing
    // popup and not from a hover that never began.
    widget->mouseEnter (mouseAt (*widget, { 5, 5 }, {}));
    ASSERT_TRUE (widget->mouseOver.getValue());
    leftClick (*widget);

    // The popup is not there yet when the click returns; it appears while messages are pumped.
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));
    EXPECT_TRUE (widget->isShowingPopup());
    EXPECT_EQ (popupItemTexts(), juce::StringArray ({ "Probe" }));
    EXPECT_EQ (probeCommandRuns, 0) << "a single entry is offered, not run";

    // Entries are picked by an index from 0. The command's count is read only after the popup has
    // closed.
    ASSERT_TRUE (pickPopupItem (0));
    ASSERT_TRUE (pumpUntil ([&] { return ! widget->isShowingPopup(); }));
    EXPECT_EQ (probeCommandRuns, 1);
    // The popup closed with the mouse elsewhere: the button no longer shows the hover.
    EXPECT_FALSE (widget->mouseOver.getValue());
}

TEST_F (MenuWidgetTest, ADismissedPopupRunsNothingAndADimmedButtonOpensNone)
{
    // Two entries whose run count must stay 0 when the popup is dismissed, since closing it
    // without a choice counts as no choice.
    auto* menu = makeProbeMenu ("ProbeMenu", &record->value, 2);
    auto* widget = makeWidget<OwnedMenuWidget> ("OwnedMenuWidget", false);
    widget->menu.set (menu, true);
    showWidget (*widget);

    leftClick (*widget);
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));
    EXPECT_EQ (popupItemTexts(), juce::StringArray ({ "Probe", "Probe" }));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (pumpUntil ([&] { return ! widget->isShowingPopup(); }));
    EXPECT_EQ (probeCommandRuns, 0);

    // Released outside the button after a press inside: no popup.
    leftClick (*widget, { 5, 5 }, { 60, 5 });
    // A popup that must not appear cannot be waited for, so messages run for a fixed span to give
    // a wrong one the chance to show up.
    pumpMessages (40);
    EXPECT_EQ (findPopupWindow(), nullptr);

    // Disabling the menu dims the button at once, so the click can follow without a service cycle.
    menu->enabled.setValue (false);
    leftClick (*widget);
    pumpMessages (40);
    EXPECT_EQ (findPopupWindow(), nullptr);
    EXPECT_FALSE (widget->isShowingPopup());
}

TEST_F (MenuWidgetTest, TheButtonOutlivesItsLastHolderUntilItsPopupCloses)
{
    // Created directly, with the test taking the reference itself, so that the release further
    // down drops the last holder while the popup is open.
    auto* widget = dynamic_cast<OwnedMenuWidget*> (zek::findClass ("OwnedMenuWidget")->createObject());
    widget->addReference();
    widget->menu.set (makeProbeMenu ("ProbeMenu", &record->value, 2), true);
    showWidget (*widget);
    // The watch is asked from here on because the widget may be gone after the release and must
    // not be touched then.
    DeletionWatch watch (*widget);

    leftClick (*widget);
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));

    // The interface drops the button while its menu is open (as a chosen command rebuilding it would).
    widget->releaseReference();
    EXPECT_FALSE (watch.deleted);

    // Closing the popup ends what kept the button alive. Deletion follows while messages are
    // pumped, not necessarily inside this call.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return watch.deleted; }));
}

TEST_F (MenuWidgetTest, AnOwnedMenuAimsTheButtonAndIsSavedAndLoadedWithItsStyle)
{
    auto* widget = makeWidget<OwnedMenuWidget> ("OwnedMenuWidget", false);
    auto* menu = makeProbeMenu ("LockableRecordMenu", nullptr, 1);
    // A disabled menu is unlike the enabled one the other tests start with, so finding it disabled
    // after loading shows that the flag was really saved.
    menu->enabled.setValue (false);
    widget->menu.set (menu, true);

    // Taking a menu into the pointer is enough: the button's target becomes the menu itself, not
    // the menu's target, and the documentation class becomes the menu's class.
    EXPECT_EQ (widget->getTarget(), menu);
    EXPECT_EQ (widget->documentationClass.getClass(), zek::findClass ("LockableRecordMenu"));

    // The first test finds the menu's class icon here without setting it. An overlay set by hand
    // has to survive loading, although the loaded button takes in a menu as well.
    imageStyleOf (*widget).overlay.setValue ("Icons/own.png");
    const auto state = zek::StateObjectExporter::objectToState (*widget, 0, true);
    auto* loaded = dynamic_cast<OwnedMenuWidget*> (zek::createObjectFromState (zek::getCurrentExecutionContext(), state, false, nullptr));
    ASSERT_NE (loaded, nullptr) << state->toText();
    loaded->addReference();
    widgets.push_back (loaded);

    auto* loadedMenu = loaded->menu.get();
    ASSERT_NE (loadedMenu, nullptr);
    // Loading must build a menu of its own; sharing the original would tie the two buttons
    // together.
    EXPECT_NE (loadedMenu, menu);
    EXPECT_EQ (loadedMenu->getClass(), zek::findClass ("LockableRecordMenu"));
    EXPECT_FALSE (loadedMenu->enabled.getValue());
    EXPECT_EQ (loaded->getTarget(), loadedMenu);
    EXPECT_EQ (imageStyleOf (*loaded).overlay.getValue(), "Icons/own.png");

    // A menu replaced in the pointer re-aims the button; the previous one goes with the pointer.
    DeletionWatch previous (*loadedMenu);
    // From the next line on loadedMenu points to a deleted object, so only the watch may be asked
    // about it.
    auto* replacement = makeProbeMenu ("ProbeMenu", nullptr, 1);
    loaded->menu.set (replacement, true);
    EXPECT_TRUE (previous.deleted);
    EXPECT_EQ (loaded->getTarget(), replacement);
    EXPECT_EQ (loaded->documentationClass.getClass(), zek::findClass ("ProbeMenu"));
}

TEST_F (MenuWidgetTest, TheDefaultMenuButtonFollowsItsTargetsDefaultMenu)
{
    auto* other = dynamic_cast<OtherRecord*> (zek::findClass ("OtherRecord")->createObject());
    other->addReference();

    // This widget wraps the menu button in its member "widget". Setting the outer target chooses
    // the inner button's menu by the target's class: record brings a LockableRecordMenu, other an
    // OtherRecordMenu, each aimed at that target.
    auto* widget = makeWidget<OwnedDefaultMenuWidget> ("OwnedDefaultMenuWidget", false);
    widget->setTarget (record, true);
    showWidget (*widget, 30, 20);

    auto* menu = widget->widget.menu.get();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getClass(), zek::findClass ("LockableRecordMenu"));
    EXPECT_EQ (menu->getTarget(), record);
    EXPECT_TRUE (widget->widget.isEditable.getValue());

    widget->setTarget (other, true);
    // The menu is fetched again because a new target brings a different menu object; the earlier
    // pointer must not be used any more.
    menu = widget->widget.menu.get();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getClass(), zek::findClass ("OtherRecordMenu"));
    EXPECT_EQ (menu->getTarget(), other);

    // The next click offers the new target's menu.
    leftClick (widget->widget);
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));
    ASSERT_TRUE (pickPopupItem (1));
    ASSERT_TRUE (pumpUntil ([&] { return ! widget->widget.isShowingPopup(); }));
    EXPECT_EQ (probeCommandRuns, 1);

    // A target whose class has no menu leaves the button without one, dimmed.
    widget->setTarget (&record->value, true);
    EXPECT_EQ (widget->widget.menu.get(), nullptr);
    EXPECT_FALSE (widget->widget.isEditable.getValue());

    widget->setTarget (nullptr, true);
    other->releaseReference();
}

TEST_F (MenuWidgetTest, EarlierModulesMakeTheOwnedMenuButtonThroughTheLibrarysMaker)
{
    // The maker is a replaceable function that lets callers get the button without naming its
    // class. It has to be installed before the call below can return anything.
    ASSERT_NE (ownedMenuWidgetMaker.get(), nullptr) << "installed with the library \"Flox\"";

    auto* menu = makeProbeMenu ("ProbeMenu", &record->value, 2);
    // Watched before it is handed over, since the menu belongs to the button afterwards and can
    // only be observed from outside.
    DeletionWatch menuWatch (*menu);
    auto* made = ownedMenuWidgetMaker.callOr (nullptr, menu);
    ASSERT_NE (made, nullptr);
    // The only reference the test takes, so the matching release deletes the button, and the menu
    // with it.
    made->addReference();

    auto* button = dynamic_cast<OwnedMenuWidget*> (made);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (made->getClass(), OwnedMenuWidgetClass::getInstance());
    EXPECT_EQ (button->menu.get(), menu);
    EXPECT_EQ (button->getTarget(), menu);

    // The button owns the menu: it goes with the button.
    made->releaseReference();
    EXPECT_TRUE (menuWatch.deleted);
}

} // namespace
} // namespace flox::test
