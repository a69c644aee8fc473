/*
 * Checks the value widget that edits a string through a combo box of choices, and its variant for
 * installed typefaces. A test puts choices and a value on a text of the fixture's record, makes a
 * widget for it, and then follows the data both ways: a change of the text must show in the box,
 * and a pick or typed entry in the box must reach the text and be recorded as one undoable step.
 * An item's id is its choice's index plus one, and 0 stands for no selection. Choices are assigned
 * before setValue, because the change of value is what makes an existing widget look at them
 * again.
 */
#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"
#include "Flox/ValueWidget/Tests/TextWidgetTestSupport.h"

namespace flox::test
{
namespace
{

using ConfigurableStringWidgetTest = TextWidgetTest;

/** The box's items as "id:text(annotation)", blank-separated. */
juce::String describeItems (TreeStructuredComboBox& box)
{
    juce::StringArray items;

    // Ids are read per shown position, so a choice that was left out shows up as a gap in the ids.
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i) + "(" + box.getItemAnnotation (i) + ")");

    return items.joinIntoString (" ");
}

TEST_F (ConfigurableStringWidgetTest, EmptyChoicesAreSkippedButKeepTheirIdsAndAPickStoresItsChoice)
{
    // The empty choice sits in the middle so that position and id differ: "b" is the second item
    // of the box, but its choice index is 2, so its id is 3.
    texts->offered.offered = { "a", "", "b" };
    texts->offered.setValue ("a");
    auto* widget = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", &texts->offered);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getContentComponent();

    EXPECT_EQ (describeItems (box), "1:a() 3:b()");
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "(none)") << "the declaration's textWhenEmpty";
    EXPECT_TRUE (box.isTextEditable()) << "editableText is true by default";
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());

    // The separators and the italic flag are the widget's declared variables, saved with it.
    auto* cls = widget->getClass();
    EXPECT_GE (cls->findVariableIndex ("prefixSeparators"), 0);
    EXPECT_GE (cls->findVariableIndex ("italic"), 0);
    EXPECT_EQ (widget->prefixSeparators.getValue(), "/");

    // The second item is the third choice: "b", not the empty one.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (texts->offered.getValue(), "b");
    // Exactly one step is expected: picking an item must not also record the box's text change as
    // a second one.
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Text Record Offered to b");

    // The target's changes select their item; undo is one step back.
    service->history.undo();
    EXPECT_EQ (texts->offered.getValue(), "a");
    EXPECT_EQ (box.getSelectedId(), 1);

    // New choices rebuild the list at the next refresh.
    texts->offered.offered = { "c", "a" };
    // The value changes along with the choices, and that change brings the refresh. Ids are
    // numbered anew: "c" now has id 1, which belonged to "a" before.
    texts->offered.setValue ("c");
    EXPECT_EQ (describeItems (box), "1:c() 2:a()");
    EXPECT_EQ (box.getSelectedId(), 1);
}

TEST_F (ConfigurableStringWidgetTest, ItemsShowNamesAndPicksStoreTheRawChoice)
{
    // Both texts translate raw choices to names; they differ in that coded accepts typed text
    // while pickedCode only allows picks. The typed case is the delicate one, since the box then
    // holds a name that must not be stored as the value.
    for (auto* target : { &texts->coded, &texts->pickedCode })
    {
        target->offered = { "x1", "x2" };
        target->setValue ("x1");
        auto* widget = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", target);
        ASSERT_NE (widget, nullptr);
        auto& box = *widget->getContentComponent();
        const auto name = target->getName();

        EXPECT_EQ (describeItems (box), "1:Code x1(about x1) 2:Code x2(about x2)") << name;
        EXPECT_EQ (box.getText(), "Code x1") << name;
        EXPECT_EQ (box.isTextEditable(), target == &texts->coded) << name;
        EXPECT_EQ (box.getTextWhenNothingSelected(), "") << name;

        // The count taken before the pick is also the index of the step that the pick adds.
        const auto stepsBefore = steps().size();
        box.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (target->getValue(), "x2") << name;
        EXPECT_EQ (steps().size(), stepsBefore + 1) << name;
        // The step is described by the shown name, although the value stored is the raw "x2".
        EXPECT_TRUE (steps()[stepsBefore].endsWith ("to Code x2")) << steps()[stepsBefore];

        // Names never match the choices, so every refresh refills the list (a passing deselection
        // when the text cannot be typed): the value stays, and nothing is recorded.
        widget->refreshItems();
        widget->updateTarget();
        EXPECT_EQ (target->getValue(), "x2") << name;
        EXPECT_EQ (box.getSelectedId(), 2) << name;
        EXPECT_EQ (steps().size(), stepsBefore + 1) << name;
    }
}

TEST_F (ConfigurableStringWidgetTest, ATextOutsideTheChoicesShowsUnselectedAndTypedTextIsStoredAsIs)
{
    texts->coded.offered = { "x1", "x2" };
    // The value is none of the choices, yet it still goes through the naming, so "other" shows as
    // "Code other".
    texts->coded.setValue ("other");
    auto* widget = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", &texts->coded);
    ASSERT_NE (widget, nullptr);
    auto& box = *widget->getContentComponent();

    EXPECT_EQ (box.getText(), "Code other") << "its name, with no item selected";
    EXPECT_EQ (box.getSelectedId(), 0);

    texts->offered.offered = { "a", "b" };
    auto* free = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", &texts->offered);
    ASSERT_NE (free, nullptr);
    auto& freeBox = *free->getContentComponent();
    freeBox.setText ("typed here", juce::sendNotificationSync);
    EXPECT_EQ (texts->offered.getValue(), "typed here");

    // The same text again records nothing.
    const auto before = steps().size();
    // Changing the box silently first makes the next call a real change of its text. That call
    // then reaches the widget with a text the target already holds, which must not add a step.
    freeBox.setText ("typed", juce::dontSendNotification);
    freeBox.setText ("typed here", juce::sendNotificationSync);
    EXPECT_EQ (steps().size(), before);
}

TEST_F (ConfigurableStringWidgetTest, DefaultSizeIsTheWidestChoiceMeasuredPlusFourFontHeights)
{
    // The same 12-point font that the widget is expected to measure with; its height gives both
    // the expected height of 12 and the extra width of 4 * 12 = 48.
    const juce::Font font (12.0f);

    struct Case { juce::StringArray choices; juce::String widest; };
    const Case cases[] =
    {
        { { "Arial", "Lucida Console" }, "Lucida Console" },
        { { "iiii", "WWW", "ab" }, "WWW" },     // fewer characters, yet wider
        { { "", "mm", "" }, "mm" },
    };

    for (auto& c : cases)
    {
        texts->offered.offered = c.choices;
        auto* widget = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", &texts->offered);
        ASSERT_NE (widget, nullptr);
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (height, 12);
        EXPECT_EQ (width, font.getStringWidth (c.widest) + 48) << c.widest;
    }

    // The shown names are what must fit.
    texts->coded.offered = { "x1", "x2" };
    auto* coded = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", &texts->coded);
    ASSERT_NE (coded, nullptr);
    int codedWidth = 0, codedHeight = 0;
    coded->computeDefaultSize (codedWidth, codedHeight);
    // Measuring the raw "x1" and "x2" would give a box too narrow for the longer names it
    // displays.
    EXPECT_EQ (codedWidth, juce::jmax (font.getStringWidth ("Code x1"), font.getStringWidth ("Code x2")) + 48);

    // No choices, or no target: 100.
    texts->offered.offered.clear();
    // The casts give the braced list one element type, which the range-for needs to deduce it. The
    // first target has choices that were just cleared, so it takes the same fallback width as
    // having no target.
    for (auto* target : { static_cast<zek::Object*> (&texts->offered), static_cast<zek::Object*> (nullptr),
                          static_cast<zek::Object*> (&texts->notes) })
    {
        auto* widget = make<ConfigurableStringDefaultWidget> ("ConfigurableStringDefaultWidget", target);
        ASSERT_NE (widget, nullptr);
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (width, 100);
        EXPECT_EQ (widget->getContentComponent()->getNumItems(), 0);
    }
}

TEST_F (ConfigurableStringWidgetTest, FontChoicesAreTheInstalledTypefacesPickedNotTyped)
{
    // The look-and-feel finds each widget by the value's class.
    auto* widget = dynamic_cast<FontChoiceDefaultWidget*> (createDefaultValueWidget (&texts->font, nullptr));
    ASSERT_NE (widget, nullptr);
    widget->addReference();
    widgets.push_back (widget);
    auto* plain = createDefaultValueWidget (&texts->offered, nullptr);
    ASSERT_NE (plain, nullptr);
    plain->addReference();
    widgets.push_back (plain);
    // Compares the class itself, since a cast would also accept a subclass.
    EXPECT_EQ (plain->getClass(), zek::findClass ("ConfigurableStringDefaultWidget"));

    const auto installed = juce::Font::findAllTypefaceNames();
    // The checks below use the first and the last name, so there must be at least one.
    ASSERT_FALSE (installed.isEmpty());
    // With the last typeface chosen, the selected id must equal the number of names, which shows
    // that no installed name was skipped or moved.
    texts->font.setValue (installed[installed.size() - 1]);
    showWidget (*widget, 200, 20);
    auto& box = *widget->getContentComponent();

    ASSERT_EQ (box.getNumItems(), installed.size());
    for (int i = 0; i < installed.size(); ++i)
        EXPECT_EQ (box.getItemText (i), installed[i]);

    EXPECT_EQ (box.getSelectedId(), installed.size());
    EXPECT_FALSE (box.isTextEditable());

    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (texts->font.getValue(), installed[0]);

    // A text with choices that is not a font choice is no target for the font widget.
    auto* notFont = make<FontChoiceDefaultWidget> ("FontChoiceDefaultWidget", &texts->offered);
    ASSERT_NE (notFont, nullptr);
    texts->offered.offered = { "a" };
    texts->offered.setValue ("a");
    // The choices are set only after the widget was made, so an empty box here comes from the
    // refused target and not from an empty list.
    EXPECT_FALSE (notFont->hasTarget());
    EXPECT_EQ (notFont->getContentComponent()->getNumItems(), 0);
}

} // namespace
} // namespace flox::test
