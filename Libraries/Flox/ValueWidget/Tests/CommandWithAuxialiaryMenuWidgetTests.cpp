/*
 * Tests the popup row that shows a command's icon and name with an arrow for an auxiliary menu, by
 * inspecting its children, pressing the arrow and opening actual popup windows. A small reflected
 * entry class plays the part of the menu entry around the row, so the tests can watch the row
 * switch the entry's sub-menu permission. That class is registered when a test starts and removed
 * when it ends, as is the function that says which commands are secret. Popups run through the
 * message loop, so tests that open one pump messages before looking at the result.
 */
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** A reflected popup entry as the menu builder makes them: it holds the row as its content and says
    whether the popup may open the entry's sub-menu. */
class CommandRowTestEntry : public zek::Object
{
public:
    // Starts as true, so a test that reads false knows that the row switched it off.
    zek::Boolean showSubMenu { true };
    zek::OwnedPointer<Widget> content;
};

// Publishes the two fields under their names and types, which makes them reachable through
// reflection and not just through the C++ type.
class CommandRowTestEntryClass : public zek::CppClassOf<CommandRowTestEntry, CommandRowTestEntryClass>
{
public:
    CommandRowTestEntryClass() : CppClassOf ({ "Object", false, {},
                                               { ZEK_VARIABLE (CommandRowTestEntry, showSubMenu, "Boolean", false),
                                                 ZEK_VARIABLE (CommandRowTestEntry, content, "OwnedPointer(Widget)", false) } }) {}
};

// Its lifetime is the lifetime of the registration: the constructor adds the table and the
// destructor undeclares the classes before taking the table out again.
class CommandRowTestLibrary : public zek::Library
{
public:
    CommandRowTestLibrary()             { addRegistrations (rows); }
    ~CommandRowTestLibrary() override   { undeclare(); removeRegistrations (rows); }

    // The fixture's destructor removes the library by this exact name, so the two strings must
    // stay the same.
    juce::String getLibraryName() const override    { return "CommandRowTests"; }

private:
    // Static, so the table exists independently of the library instance that each test creates and
    // drops.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<CommandRowTestEntryClass> ("CommandRowTestEntry"),
    };
};

/** The JUCE popup item around a row: the popup highlights it under the pointer. */
struct CommandRowTestItem : juce::PopupMenu::CustomComponent
{
    // False tells JUCE not to trigger the item by itself when it is clicked.
    CommandRowTestItem() : juce::PopupMenu::CustomComponent (false) {}
    void getIdealSize (int& width, int& height) override     { width = 200; height = 17; }
};

/** The commands that count as secret here: the secret command class lives in a later module, whose
    library lends the real answer (its own test checks it). */
std::vector<ObjectCommand*> secretCommands;
// A plain function, because its address is what gets installed and later removed; what it knows
// therefore has to sit in the global list above.
bool isSecretForCommandRowTests (ObjectCommand& command)
{
    // Compares addresses, so a pointer left over from a deleted command could match a new one that
    // got the same memory. The list is emptied at the start of each test for that reason too.
    return std::find (secretCommands.begin(), secretCommands.end(), &command) != secretCommands.end();
}

//==============================================================================
class CommandRowTest : public MenuAndCommandTest
{
protected:
    CommandRowTest()
    {
        // Has to come before any makeEntry call, which looks the entry class up by name.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<CommandRowTestLibrary>());
        isSecretCommand.install (&isSecretForCommandRowTests);
        secretCommands.clear();

        command = makeProbeCommand (&record->value);
        // Held by the fixture for the whole test, so rows may come and go without ending the
        // command.
        command->addReference();
        writeStrip ("auxiliaryMenu-2.png", 1, 7, 7, false);
    }

    ~CommandRowTest() override
    {
        // An open auxiliary menu keeps its row alive, so menus are closed and messages pumped
        // first; the rows released below can then really go.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);

        for (auto* row : rows)
            row->releaseReference();

        // Null in tests that never wrapped a row in an entry.
        if (entry != nullptr)
            entry->releaseReference();

        command->releaseReference();
        // Must name the same function that the constructor installed, so that the next test starts
        // without it.
        isSecretCommand.remove (&isSecretForCommandRowTests);
        zek::TopLevelLibrary::getInstance()->removeLibrary ("CommandRowTests");
    }

    /** A new row of rowCommand with menu, counted until the end of the test, shown 200 x 17 unless told
        otherwise. */
    CommandWithAuxialiaryMenuWidget* makeRow (ObjectCommand* rowCommand, ObjectMenu* menu, bool show = true)
    {
        // Passing show = false returns the row before its children exist, for tests that must
        // change something ahead of initialize.
        auto* row = new CommandWithAuxialiaryMenuWidget (rowCommand, menu);
        row->addReference();
        rows.push_back (row);

        if (show)
            showRow (*row);

        return row;
    }

    static void showRow (CommandWithAuxialiaryMenuWidget& row)
    {
        // The qualified call goes straight to JUCE's version, so the row already has its size when
        // initialize builds the children. The second call goes through the row's own class once
        // the children are there.
        row.juce::Component::setBounds (0, 0, 200, 17);
        row.initialize();
        row.setBounds (0, 0, 200, 17);
    }

    /** A new entry holding row as its content, as the menu builder wraps it. */
    CommandRowTestEntry& makeEntry (CommandWithAuxialiaryMenuWidget& row)
    {
        // The fixture remembers a single entry and releases that one at the end, so call this at
        // most once per test.
        entry = dynamic_cast<CommandRowTestEntry*> (zek::findClass ("CommandRowTestEntry")->createObject());
        entry->addReference();
        entry->content.set (&row, true);
        return *entry;
    }

    // Expected colours are looked up in the current default look and feel rather than written out,
    // so the tests hold for whatever theme it has.
    static juce::Colour popupColour (int id)     { return juce::LookAndFeel::getDefaultLookAndFeel().findColour (id); }

    ProbeCommand* command = nullptr;
    CommandRowTestEntry* entry = nullptr;
    std::vector<CommandWithAuxialiaryMenuWidget*> rows;
};

//==============================================================================
TEST_F (CommandRowTest, TheRowShowsIconNameSpacerAndArrowAcrossItsWidth)
{
    writeStrip ("Icons/probe.png", 1, 10, 10, false);
    command->icon = "Icons/probe.png";
    auto* row = makeRow (command, nullptr);

    EXPECT_FALSE (row->isVertical());
    EXPECT_TRUE (row->layoutOptions.stretchInParentHorizontal.getValue());
    int width = 0, height = 0;
    row->layoutOptions.getSizeInArea (300, 100, width, height);
    EXPECT_EQ (height, 17) << "a row of a popup menu is 17 pixels high";

    // Fatal on failure, because the lines below index the four children by position and then use
    // the pointers.
    ASSERT_EQ (row->widgets.size(), 4);
    auto* icon = row->getWidget (0);
    auto* name = dynamic_cast<LabelStringWidget*> (row->getWidget (1));
    auto* spacer = dynamic_cast<SpacerWidget*> (row->getWidget (2));
    auto* arrow = dynamic_cast<Button*> (row->getWidget (3));
    ASSERT_TRUE (icon != nullptr && name != nullptr && spacer != nullptr && arrow != nullptr);
    EXPECT_EQ (name, row->getLabel());
    EXPECT_EQ (arrow, row->getArrowButton());

    // The icon is the command's, vertically centred, 10 pixels high.
    auto* skin = dynamic_cast<SkinBitmap*> (icon->findVariable ("skin"));
    ASSERT_NE (skin, nullptr);
    EXPECT_EQ (skin->bitmapPath.getValue(), "Icons/probe.png");
    // The icon's 18-pixel cell holds its 4-pixel side margins; the name follows after the stack's margin.
    EXPECT_EQ (icon->getComponent()->getBounds(), juce::Rectangle<int> (4, 4, 10, 10));
    // The icon's cell takes 18 pixels (4 + 10 + 4), which leaves 2 for the margin before the name.
    EXPECT_EQ (name->getX(), 20);
    // Both start as true, the opposite of what is expected, so the check cannot pass on untouched
    // values.
    bool iconClicks = true, iconChildClicks = true;
    icon->getComponent()->getInterceptsMouseClicks (iconClicks, iconChildClicks);
    EXPECT_FALSE (iconClicks || iconChildClicks) << "clicks go through to the row";

    // Without this the next comparison would also pass if both texts were empty.
    EXPECT_TRUE (command->getName().isNotEmpty());
    EXPECT_EQ (name->getText(), command->getName());
    EXPECT_EQ (name->fontSize.getValue(), 14);

    // The arrow sits at the right end, 25 wide, over the popup's background, without a background image.
    EXPECT_EQ (arrow->getBoundsInParent(), juce::Rectangle<int> (175, 0, 25, 17));
    auto* style = dynamic_cast<ImageButtonStyle*> (arrow->style.get());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->overlay.getValue(), "auxiliaryMenu-2.png");
    EXPECT_FALSE (style->usesBackground.getValue());
    EXPECT_EQ (row->getArrowBackgroundColour(), popupColour (juce::PopupMenu::backgroundColourId));
    EXPECT_FALSE (arrow->paintRectangleWhenFocused.getValue());

    // The row takes the clicks (for the popup item), its children none of their own.
    bool forSelf = false, forChildren = true;
    // Here too the variables start out opposite to the expected answer.
    row->getInterceptsMouseClicks (forSelf, forChildren);
    EXPECT_TRUE (forSelf);
    EXPECT_FALSE (forChildren);

    // The menu builder's class by its name: the menu is the row's one declared variable.
    auto* cls = CommandWithAuxialiaryMenuWidgetClass::getInstance();
    EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("StackLayout")));
    EXPECT_NE (row->findVariable ("menu"), nullptr);
}

TEST_F (CommandRowTest, TheNameIsDimmedWhileTheCommandCannotRunAndOrangeWhenSecret)
{
    const auto text = popupColour (juce::PopupMenu::textColourId);
    const auto orange = juce::Colour (0xffffa500);

    // The alpha is a factor on the popup text colour's own alpha, not an absolute value: a factor
    // of 0.3 on a text colour of alpha 0.8 would expect 0.24. Being secret changes the colour and
    // being unable to run changes the alpha, so the last row shows both at once.
    struct Case { const char* what; std::function<void()> setUp; juce::Colour colour; float alpha; };
    const Case cases[] =
    {
        { "runnable",                   [] {},                                                      text,   1.0f },
        { "disabled",                   [&] { command->enabled.setValue (false); },                 text,   0.3f },
        { "read-only target",           [&] { record->lock.setValue (true); },                      text,   0.3f },
        { "runs without editable one",  [&] { record->lock.setValue (true); command->runsWithout = true; }, text, 1.0f },
        { "secret",                     [&] { secretCommands.push_back (command); },                orange, 1.0f },
        { "secret and disabled",        [&] { secretCommands.push_back (command); command->enabled.setValue (false); }, orange, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // All rows share one command and one record, so everything a setUp may have changed is put
        // back first. Otherwise the lock from one row or the secret mark from another would leak
        // into the next.
        command->enabled.setValue (true);
        command->runsWithout = false;
        record->lock.setValue (false);
        secretCommands.clear();
        c.setUp();

        // Made after setUp, so the row is built with the command already in the state under test.
        auto* row = makeRow (command, nullptr);
        auto* name = row->getLabel();
        ASSERT_NE (name, nullptr);
        const auto colour = name->textColor.getColour();
        // Colour and alpha are compared separately: both sides are made opaque here, and the next
        // line checks the alpha with a small tolerance for rounding.
        EXPECT_EQ (colour.withAlpha (1.0f), c.colour.withAlpha (1.0f));
        EXPECT_NEAR (colour.getFloatAlpha(), c.alpha * c.colour.getFloatAlpha(), 0.01f);
    }

    // A command that is gone: no name, dimmed.
    auto* gone = makeProbeCommand (&record->value);
    gone->addReference();
    // Not shown yet, so that the command can vanish between the row's construction and the
    // building of its children.
    auto* row = makeRow (gone, nullptr, false);
    // Drops the command's last reference. The row must notice this by itself and answer null from
    // getCommand.
    gone->releaseReference();
    showRow (*row);
    EXPECT_EQ (row->getCommand(), nullptr);
    ASSERT_NE (row->getLabel(), nullptr);
    EXPECT_EQ (row->getLabel()->getText(), "");
    EXPECT_NEAR (row->getLabel()->textColor.getColour().getFloatAlpha(), 0.3f * text.getFloatAlpha(), 0.01f);
}

TEST_F (CommandRowTest, ReopeningThePopupBuildsTheChildrenAnew)
{
    auto* row = makeRow (command, nullptr);
    auto* firstArrow = row->getArrowButton();
    ASSERT_NE (firstArrow, nullptr);
    firstArrow->addReference();   // held, so that a new button cannot reuse its address

    // Has to empty both the row's own widget list and JUCE's list of child components; if either
    // kept its four, initialize would bring it to eight.
    row->deinitialize();
    EXPECT_EQ (row->widgets.size(), 0);
    EXPECT_EQ (row->getNumChildComponents(), 0);

    row->initialize();
    EXPECT_EQ (row->widgets.size(), 4);
    EXPECT_EQ (row->getNumChildComponents(), 4);
    EXPECT_NE (row->getArrowButton(), nullptr);
    EXPECT_NE (row->getArrowButton(), firstArrow);

    // This reference was taken by the test itself and the fixture knows nothing of it.
    firstArrow->releaseReference();
}

TEST_F (CommandRowTest, TheArrowAllowsTheSubMenuUntilThePointerLeavesTheRow)
{
    const auto highlight = popupColour (juce::PopupMenu::highlightedBackgroundColourId);
    const auto background = popupColour (juce::PopupMenu::backgroundColourId);
    ASSERT_NE (highlight, background);

    // Left unshown so that the entry is around the row before it is initialized, as showing the
    // row is what forbids the sub-menu.
    auto* row = makeRow (command, nullptr, false);
    auto& rowEntry = makeEntry (*row);
    showRow (*row);
    EXPECT_EQ (row->getHighlightColour(), highlight);
    EXPECT_FALSE (rowEntry.showSubMenu.getValue()) << "forbidden once the row is shown";

    auto* arrow = row->getArrowButton();
    ASSERT_NE (arrow, nullptr);
    // Calls the button's handler directly, without mouse events, so no popup is involved here.
    arrow->pressed();
    EXPECT_TRUE (rowEntry.showSubMenu.getValue());
    EXPECT_EQ (row->getArrowBackgroundColour(), highlight);

    // x = 250 lies outside the 200 pixels of the row, as it does when the pointer has really left.
    row->mouseExit (mouseAt (*row, { 250, 5 }, {}));
    EXPECT_FALSE (rowEntry.showSubMenu.getValue());
    EXPECT_EQ (row->getArrowBackgroundColour(), background);

    // A command that cannot run: the arrow still allows the sub-menu but does not light up.
    command->enabled.setValue (false);
    arrow->pressed();
    EXPECT_TRUE (rowEntry.showSubMenu.getValue());
    EXPECT_EQ (row->getArrowBackgroundColour(), background);

    // Without an entry around it the row works all the same.
    command->enabled.setValue (true);
    // This row was never put into an entry, so the arrow's colour is the one thing left to
    // observe.
    auto* lone = makeRow (command, nullptr);
    lone->getArrowButton()->pressed();
    EXPECT_EQ (lone->getArrowBackgroundColour(), highlight);
    lone->mouseExit (mouseAt (*lone, { 250, 5 }, {}));
    EXPECT_EQ (lone->getArrowBackgroundColour(), background);
}

TEST_F (CommandRowTest, TheArrowLightsUpWhileThePopupHighlightsTheRow)
{
    const auto highlight = popupColour (juce::PopupMenu::highlightedBackgroundColourId);
    auto* row = makeRow (command, nullptr);
    CommandRowTestItem item;
    item.setSize (200, 17);
    // JUCE's addAndMakeVisible takes no ownership, so the row still belongs to the fixture.
    item.addAndMakeVisible (*row);

    // Takes a new snapshot at each call, so it shows the highlight state of that moment. The arrow
    // starts at 200 - 25 = 175, which puts x = 177, y = 1 just inside its top left corner, away
    // from the image in its middle.
    const auto arrowPixel = [&] { return item.createComponentSnapshot (item.getLocalBounds()).getPixelAt (177, 1); };

    item.setHighlighted (true);
    EXPECT_TRUE (closeColours (arrowPixel(), highlight)) << arrowPixel().toDisplayString (true);
    EXPECT_EQ (row->getArrowBackgroundColour(), highlight);

    item.setHighlighted (false);
    // Inside a popup item the arrow paints no background of its own when not highlighted, whereas
    // a row without an item around it falls back to the popup's background colour.
    EXPECT_EQ (arrowPixel().getAlpha(), 0) << "transparent while not highlighted";
    EXPECT_EQ (row->getArrowBackgroundColour(), juce::Colours::transparentBlack);

    // Detached before the item on the stack goes out of scope, as the row lives until the fixture
    // releases it.
    item.removeChildComponent (row);
}

TEST_F (CommandRowTest, ClickingTheArrowOpensTheAuxiliaryMenuEvenForACommandThatCannotRun)
{
    command->enabled.setValue (false);
    // The row's own command is disabled but the menu's two probe commands are separate ones, which
    // lets the test tell which of them ran.
    auto* row = makeRow (command, makeProbeMenu ("ProbeMenu", &record->value, 2));
    auto* arrow = row->getArrowButton();
    ASSERT_NE (arrow, nullptr);

    leftClick (*arrow);
    // The popup appears through the message loop, so the test waits for its window instead of
    // expecting it right after the click.
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));
    EXPECT_TRUE (row->isShowingMenu());
    EXPECT_EQ (popupItemTexts(), juce::StringArray ({ "Probe", "Probe" }));
    EXPECT_EQ (row->getArrowBackgroundColour(), popupColour (juce::PopupMenu::backgroundColourId));

    ASSERT_TRUE (pickPopupItem (1));
    ASSERT_TRUE (pumpUntil ([&] { return ! row->isShowingMenu(); }));
    EXPECT_EQ (probeCommandRuns, 1) << "the auxiliary menu's entry ran";
    // The shared counter rose while this one did not, so the run came from a command of the menu.
    EXPECT_EQ (command->runs, 0) << "not the row's own command";

    // The row outlives its last holder while its auxiliary menu is open.
    leftClick (*arrow);
    ASSERT_TRUE (pumpUntil ([] { return findPopupWindow() != nullptr; }));
    DeletionWatch watch (*row);
    // Takes the row, the one made so far, off the fixture's list, because the next line gives up
    // the reference that the destructor would otherwise release a second time.
    rows.clear();
    row->releaseReference();
    EXPECT_FALSE (watch.deleted);
    juce::PopupMenu::dismissAllActiveMenus();
    // The deletion follows once the closing of the menu has been worked off by the message loop,
    // so it is waited for and not expected at once.
    EXPECT_TRUE (pumpUntil ([&] { return watch.deleted; }));

    // Without an auxiliary menu the arrow opens nothing.
    auto* plain = makeRow (command, nullptr);
    leftClick (*plain->getArrowButton());
    // There is no event to wait for when nothing should happen, so messages are pumped for a fixed
    // while to give a popup the chance to appear.
    pumpMessages (40);
    EXPECT_EQ (findPopupWindow(), nullptr);
    EXPECT_FALSE (plain->isShowingMenu());
}

} // namespace
} // namespace flox::test
