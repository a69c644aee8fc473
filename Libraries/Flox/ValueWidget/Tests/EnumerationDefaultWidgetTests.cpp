/*
 * Checks the widget that edits an enumeration value through a juce::ComboBox. The tests put
 * widgets on the fields of one shared record, then change either the field or the box and read the
 * other side. What links the two is the item id, the element's stored value plus one, which keeps
 * 0 free for JUCE's "nothing selected". Key presses and popups act through the message loop, so
 * those tests pump it before they read the outcome.
 */
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/ValueWidget/EnumerationDefaultWidget.h"

namespace flox::test
{
namespace
{

using EnumerationDefaultWidgetTest = ChoiceWidgetTest;

// Id and text are compared as a pair, so a right caption under a wrong id still fails.
struct ComboItem
{
    int id;
    juce::String text;
    bool operator== (const ComboItem& other) const  { return id == other.id && text == other.text; }
};

// Reads the rows in the order shown, so comparing two results also checks the order of the
// elements.
std::vector<ComboItem> comboItems (juce::ComboBox& box)
{
    std::vector<ComboItem> items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.push_back ({ box.getItemId (i), box.getItemText (i) });

    return items;
}

TEST_F (EnumerationDefaultWidgetTest, ItemsAreTheElementsWithIdsOneAboveTheirValues)
{
    // Both values are set before the widgets exist, so the first selections test what a new widget
    // reads from its target: 2 must select id 3, and 30 must select id 31.
    record->shade.setValue (2);
    record->speed.setValue (30);
    auto* shade = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    auto* speed = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->speed);
    ASSERT_TRUE (shade != nullptr && speed != nullptr);
    ASSERT_NE (shade->getComboBox(), nullptr);

    EXPECT_EQ (comboItems (*shade->getComboBox()),
               (std::vector<ComboItem> { { 1, "Light grey" }, { 2, "Dark blue" }, { 3, "White" } }));
    EXPECT_EQ (shade->getComboBox()->getSelectedId(), 3);

    // Stored values, not positions, name the items.
    EXPECT_EQ (comboItems (*speed->getComboBox()),
               (std::vector<ComboItem> { { 11, "Stopped" }, { 21, "Slow" }, { 31, "Fast" }, { 41, "Very Fast" } }));
    EXPECT_EQ (speed->getComboBox()->getSelectedId(), 31);

    // The target's changes select their item; a value no element has selects nothing.
    record->shade.setValue (0);
    EXPECT_EQ (shade->getComboBox()->getSelectedId(), 1);
    // The value 7 would need id 8, which the list lacks, and the box then reports 0.
    record->shade.setValue (7);
    EXPECT_EQ (shade->getComboBox()->getSelectedId(), 0);
}

TEST_F (EnumerationDefaultWidgetTest, TheListFollowsTheLanguageAndIsLeftAloneWhenItsTextsAreTheSame)
{
    auto* widget = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getComboBox();

    // A mark on the shown first item: it survives only when the list is not rebuilt.
    const auto markFirstItem = [&box]
    {
        // The iterator starts before the first item, so next() has to run before getItem(). It
        // walks the box's own menu and hands out its items by reference, which is why the colour
        // set here can be read back later.
        juce::PopupMenu::MenuItemIterator it (*box.getRootMenu());
        it.next();
        it.getItem().colour = juce::Colours::orange;
    };
    const auto firstItemMarked = [&box]
    {
        juce::PopupMenu::MenuItemIterator it (*box.getRootMenu());
        return it.next() && it.getItem().colour == juce::Colours::orange;
    };

    markFirstItem();
    widget->updateTarget();
    EXPECT_TRUE (firstItemMarked()) << "same ids and texts: untouched";

    // The ids stay 1 to 3 and only the captions change, so a check of ids alone would miss that
    // the list is out of date.
    chooseLanguage ("fr-fr");
    widget->updateTarget();
    EXPECT_FALSE (firstItemMarked());
    EXPECT_EQ (comboItems (box), (std::vector<ComboItem> { { 1, "Gris clair" }, { 2, "Bleu fonce" }, { 3, "Blanc" } }));
    EXPECT_EQ (box.getSelectedId(), 1) << "the value stays selected";

    // A new widget builds its list in the current language from the start.
    auto* another = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    EXPECT_EQ (another->getComboBox()->getItemText (2), "Blanc");
}

TEST_F (EnumerationDefaultWidgetTest, AChoiceIsOneUndoStepAndAReadOnlyTargetDisablesTheBoxOnly)
{
    auto* widget = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getComboBox();
    EXPECT_TRUE (box.isEnabled());

    // The synchronous notification lets the next line read the field without pumping messages. Id
    // 2 stands for the stored value 1.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (record->shade.getValue(), 1);
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Choice Record Shade to darkBlue");

    service->history.undo();
    EXPECT_EQ (record->shade.getValue(), 0);
    EXPECT_EQ (box.getSelectedId(), 1) << "the undone value shows";

    auto* locked = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->lockedShade);
    ASSERT_NE (locked, nullptr);
    auto& lockedBox = *locked->getComboBox();
    EXPECT_FALSE (lockedBox.isEnabled());
    // Both flags start as true, so a false afterwards can only come from the box.
    bool clicks = true, childClicks = true;
    lockedBox.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_TRUE (locked->isEnabled()) << "the widget itself stays enabled (its menu)";

    // Selecting in code gets past the disabled box and the blocked mouse, so this tests that the
    // write itself is refused: id 3 would have stored 2, yet the field stays 0.
    lockedBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (record->lockedShade.getValue(), 0);
    // The undone choice still counts as a step, hence 1 and not 0.
    EXPECT_EQ (steps().size(), 1) << "the choice only";
}

TEST_F (EnumerationDefaultWidgetTest, DefaultSizeFitsTheLongestCaption)
{
    // The caption's width depends on the fonts installed, so the expected width is measured with
    // this font and not written as a number.
    const juce::Font font (20.0f);

    auto* empty = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", nullptr, false);
    auto* shade = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade, false);
    ASSERT_TRUE (empty != nullptr && shade != nullptr);

    struct Case { EnumerationDefaultWidget* widget; int width; };
    const Case cases[] =
    {
        { empty, 100 },
        // "Light grey" has the most characters ("Dark blue" is one shorter).
        { shade, font.getStringWidth ("Light grey") + 80 },
    };

    for (auto& c : cases)
    {
        int width = 0, height = 0;
        c.widget->computeDefaultSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, 20));
        EXPECT_TRUE (c.widget->isInitialized()) << "it made its combo box to measure it";
    }
}

TEST_F (EnumerationDefaultWidgetTest, ReturnGoesOnToTheEnclosingComponents)
{
    auto* widget = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getComboBox();

    // A false result makes JUCE offer the key to the parent components; a plain juce::ComboBox
    // would consume Return and open its list.
    EXPECT_FALSE (box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Other keys are the combo box's: down selects the next item.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // The box reports a selection made by key asynchronously, so the field changes from 0 to 1
    // only once messages have run.
    pumpMessages (50);
    EXPECT_EQ (record->shade.getValue(), 1);
}

TEST_F (EnumerationDefaultWidgetTest, TheRightButtonOpensTheTargetsMenuInsteadOfTheList)
{
    auto* widget = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getComboBox();
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    // JUCE opens the list asynchronously. Without the pump, the check that no popup is active
    // would pass even if the press had asked for one.
    box.mouseDown (mouseAt (box, { 10, 10 }, right));
    pumpMessages (50);
    EXPECT_FALSE (box.isPopupActive()) << "no list on the right press";

    // The menu's window is made at once: it is looked at before the message loop runs again (pumped,
    // the menu's own checks may close it under a virtual display).
    box.mouseUp (mouseAt (box, { 10, 10 }, right));
    auto* menu = findShownMenuWindow();
    ASSERT_NE (menu, nullptr) << "the shade's menu";
    EXPECT_FALSE (box.isPopupActive());

    // The menu is dismissed and its closing pumped through, so the left press below starts with no
    // menu on screen.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (50);

    // A left press opens the list; its release does nothing more.
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    box.mouseDown (mouseAt (box, { 10, 10 }, left));
    box.mouseUp (mouseAt (box, { 10, 10 }, left));
    pumpMessages (50);
    EXPECT_TRUE (box.isPopupActive());
    // Opening the list and closing it without a choice must leave the field at 0.
    box.hidePopup();
    EXPECT_EQ (record->shade.getValue(), 0);
}

TEST_F (EnumerationDefaultWidgetTest, JustificationPlacesTheShownText)
{
    auto* widget = make<EnumerationDefaultWidget> ("EnumerationDefaultWidget", &record->shade);
    ASSERT_NE (widget, nullptr);
    // The names "centredLeft" and "middleLeft" stand for one value, which the box receives as
    // JUCE's centredLeft.
    EXPECT_EQ (widget->justification.getValue(), zek::Justification::middleLeft) << "declared default \"centredLeft\"";
    EXPECT_EQ (widget->getComboBox()->getJustificationType(), juce::Justification (juce::Justification::centredLeft));

    widget->justification.setValue (zek::Justification::middleRight);
    EXPECT_EQ (widget->getComboBox()->getJustificationType(), juce::Justification (juce::Justification::centredRight));

    // Every enumeration without a widget of its own gets this one.
    auto* chosen = createDefaultValueWidget (&record->speed, nullptr);
    ASSERT_NE (chosen, nullptr);
    // The test takes its own reference on the widget from the factory and lists it in widgets
    // beside those that make() returned.
    chosen->addReference();
    widgets.push_back (chosen);
    EXPECT_EQ (chosen->getClass(), EnumerationDefaultWidgetClass::getInstance());
}

} // namespace
} // namespace flox::test
