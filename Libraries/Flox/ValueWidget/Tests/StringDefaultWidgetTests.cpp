/*
 * Tests the widget that shows a text variable in a label and edits it in place. The fixture puts
 * widgets on the texts of a registered record, gives each a window, and plays mouse and key events
 * by calling the handlers of the label and its editor directly. An edit travels from the editor
 * through the label and the widget into the record, where it becomes one step of the history;
 * changes of the record, undo included, travel back to the label. The editor answers keys
 * asynchronously, so messages must be pumped after a key before the result is checked.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

/** A text of its own class, whose menu class counts how often it is filled (and, empty, is not shown). */
class MenuCountedWidgetText : public zek::StringObject {};

// In this code only the registered names connect the menu with its text: "MenuCountedWidgetText"
// and the same name with "Menu" added.
struct MenuCountedWidgetTextMenu : public ObjectMenu
{
    void fill (ObjectMenuBuilder&) override   { ++opened; }
    // Static because the tests never hold the menu object that gets filled; they can only read a
    // count kept by the class.
    static inline int opened = 0;
};

class MenuCountedWidgetTextClass : public zek::CppClassOf<MenuCountedWidgetText, MenuCountedWidgetTextClass>
{
public:
    MenuCountedWidgetTextClass() : CppClassOf ({ "String", false }) {}
};

class MenuCountedWidgetTextMenuClass : public zek::CppClassOf<MenuCountedWidgetTextMenu, MenuCountedWidgetTextMenuClass>
{
public:
    MenuCountedWidgetTextMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

/** The texts the widgets edit; "locked" is read-only. */
class StringWidgetRecord : public zek::Object
{
public:
    zek::StringObject title;
    zek::StringObject locked;
    MenuCountedWidgetText counted;
};

class StringWidgetRecordClass : public zek::CppClassOf<StringWidgetRecord, StringWidgetRecordClass>
{
public:
    // The true makes "locked" read-only for widgets; the test itself can still set it in code.
    StringWidgetRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StringWidgetRecord, title, "String", false),
        ZEK_VARIABLE (StringWidgetRecord, locked, "String", true),
        ZEK_VARIABLE (StringWidgetRecord, counted, "MenuCountedWidgetText", false) } }) {}
};

class StringWidgetHistoryService : public SpaceHistoryService
{
public:
    StringWidgetHistoryService() : SpaceHistoryService ("stringWidgets") {}
};

using StringWidgetHistoryServiceClass = SpaceHistoryServiceClassOf<StringWidgetHistoryService>;

class StringWidgetTestLibrary : public zek::Library
{
public:
    StringWidgetTestLibrary()               { addRegistrations (rows); }
    // Undeclares the library before its rows are removed, the reverse of how they came in.
    ~StringWidgetTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "StringWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<MenuCountedWidgetTextClass>      ("MenuCountedWidgetText"),
        zek::registerClass<MenuCountedWidgetTextMenuClass>  ("MenuCountedWidgetTextMenu"),
        zek::registerClass<StringWidgetRecordClass>         ("StringWidgetRecord"),
        zek::registerClass<StringWidgetHistoryServiceClass> ("StringWidgetHistoryService"),
    };
};

//==============================================================================
class StringDefaultWidgetTest : public RecordWidgetTest<FloxModelTest, StringWidgetHistoryService, StringWidgetRecord>
{
protected:
    StringDefaultWidgetTest() : RecordWidgetTest (std::make_unique<StringWidgetTestLibrary>(), "StringWidgetRecord")
    {
        // The count is static and outlives a single test, while a new fixture is built for each
        // one, so every test starts from zero.
        MenuCountedWidgetTextMenu::opened = 0;
    }

    /** A string widget on target, 200 x 20, initialized and in a window of its own (the JUCE label
        opens its editor on a click only where the click lies on screen). */
    StringDefaultWidget* makeString (zek::Object* target)
    {
        auto* widget = make<StringDefaultWidget> ("StringDefaultWidget", target, true, 200, 20);

        // A widget that could not be made is handed back as null, and the calling test asserts on
        // it.
        if (widget != nullptr)
        {
            widget->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            widget->setVisible (true);
        }

        return widget;
    }

    // Builds one click at the centre of component, for a 200 x 20 widget at (100, 10). The press
    // and the current position are the same point and the event is marked as not dragged, because
    // a JUCE label opens its editor only for a release inside its bounds without a drag.
    static juce::MouseEvent mouseAt (juce::Component& component, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, centre, now, 1, false);
    }

    // Calls the handlers directly, past the hit test, so it says nothing about whether a real
    // click would reach the component; the tests ask getInterceptsMouseClicks for that. The button
    // is kept in the release as well, since that is where the label decides between editing and a
    // menu.
    static void click (juce::Component& component, juce::ModifierKeys::Flags button)
    {
        component.mouseDown (mouseAt (component, juce::ModifierKeys (button)));
        component.mouseUp (mouseAt (component, juce::ModifierKeys (button)));
    }

    /** Presses a key in the open editor of the label and lets the editor's asynchronous answer run. */
    void pressInEditor (StringDefaultWidgetLabel& label, int keyCode)
    {
        auto* editor = label.getCurrentTextEditor();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE (editor, nullptr);
        editor->keyPressed (juce::KeyPress (keyCode));
        pumpMessages (50);
    }

    /** Types text into the open editor (as keys would, without giving up the focus) and presses Return. */
    void typeAndReturn (StringDefaultWidgetLabel& label, const juce::String& text)
    {
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // The false keeps the editor from reporting the change. On such a report a JUCE label
        // without the keyboard focus closes its editor, and there would be none left to take the
        // Return key.
        editor->setText (text, false);
        pressInEditor (label, juce::KeyPress::returnKey);
        EXPECT_FALSE (label.isBeingEdited());
    }

    // The undimmed colour, against which the tests compare the label's; a default label has the
    // same colour at half alpha.
    juce::Colour labelTextColour() const
    {
        return lookAndFeel.findColour (juce::Label::textColourId);
    }
};

//==============================================================================
TEST_F (StringDefaultWidgetTest, ShowsTheTextOrTheDimmedDefaultLabelAndMeasuresIt)
{
    struct Case { juce::String value; juce::String defaultLabel; juce::String shown; bool dimmed; };
    // Only a text of no characters gives way to the default label: three spaces are shown as they
    // are, undimmed. The rows alternate between empty and filled, so the dimming has to be
    // switched both ways.
    const Case cases[] =
    {
        { "abc", "<empty>", "abc", false },
        { "", "<empty>", "<empty>", true },
        { "   ", "<empty>", "   ", false },
        { "", "(no name)", "(no name)", true },
        { "x", "(no name)", "x", false },
    };

    auto* widget = makeString (&record->title);
    ASSERT_NE (widget, nullptr);
    auto* label = widget->getLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());
    EXPECT_EQ (label->getMinimumHorizontalScale(), 1.0f) << "the text is never squeezed";

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value + " / " + c.defaultLabel);
        // Neither variable is followed by a call to refresh the label; it has to follow both by
        // itself.
        widget->defaultLabel.setValue (c.defaultLabel);
        record->title.setValue (c.value);
        EXPECT_EQ (label->getText(), c.shown);
        EXPECT_EQ (label->isShowingDefaultLabel(), c.dimmed);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), labelTextColour().withAlpha (c.dimmed ? 0.5f : 1.0f));

        const juce::Font font (12.0f);
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        // The margin is twice the font size, 24 at size 12, and the height is the font size
        // itself. At size 20 below, the same rule gives 40 and 20.
        EXPECT_EQ (width, font.getStringWidth (c.shown) + 24);
        EXPECT_EQ (height, 12);
    }

    // Font and justification follow their variables, and so does the default size.
    record->title.setValue ("abc");
    widget->fontSize.setValue (20);
    widget->bold.setValue (true);
    widget->italic.setValue (true);
    widget->justification.setValue (zek::Justification::middleRight);
    EXPECT_EQ (label->getFont(), juce::Font (20.0f, juce::Font::bold)) << "bold wins over italic";
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredRight));
    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (width, juce::Font (20.0f, juce::Font::bold).getStringWidth ("abc") + 40);
    EXPECT_EQ (height, 20);

    // Italic was set all along and only hidden by bold, so it appears as soon as bold is off.
    widget->bold.setValue (false);
    EXPECT_EQ (label->getFont(), juce::Font (20.0f, juce::Font::italic));

    // Without a target: an empty label that takes no clicks, measured 0 x 0.
    auto* none = makeString (nullptr);
    ASSERT_NE (none, nullptr);
    ASSERT_NE (none->getLabel(), nullptr);
    EXPECT_EQ (none->getLabel()->getText(), "");
    none->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    // Both start as true, so the false expected below must have been written by the call.
    bool self = true, children = true;
    none->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    // With no target there is nothing to write to: the text is dropped and no step recorded.
    none->commit ("written");
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (StringDefaultWidgetTest, AnEditIsOneUndoableSetStepAndAnUnchangedTextRecordsNothing)
{
    record->title.setValue ("abc");
    // Empties the history after the set-up, so that steps() holds only what the widget records.
    service->history.clear ("Open");
    auto* widget = makeString (&record->title);
    ASSERT_NE (widget, nullptr);
    auto& label = *widget->getLabel();

    click (label, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (label.isBeingEdited()) << "a single click opens the editor";
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "abc");
    EXPECT_EQ (label.getCurrentTextEditor()->getFont().getHeight(), 12.0f);
    typeAndReturn (label, "abd");

    EXPECT_EQ (record->title.getValue(), "abd");
    // Joining the steps checks their number too: a second one would show up behind a bar.
    EXPECT_EQ (steps().joinIntoString ("|"), "Set String Widget Record Title to abd");
    EXPECT_EQ (label.getText(), "abd");

    // The same text again, and an edit abandoned with Escape: nothing recorded.
    click (label, juce::ModifierKeys::leftButtonModifier);
    typeAndReturn (label, "abd");
    click (label, juce::ModifierKeys::leftButtonModifier);
    label.getCurrentTextEditor()->setText ("zzz", false);
    pressInEditor (label, juce::KeyPress::escapeKey);
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_EQ (record->title.getValue(), "abd");
    EXPECT_EQ (label.getText(), "abd");
    // Still the one step of the first edit; neither the repeated text nor the abandoned one added
    // to it.
    EXPECT_EQ (steps().size(), 1);

    service->history.undo();
    EXPECT_EQ (record->title.getValue(), "abc");
    EXPECT_EQ (label.getText(), "abc") << "the undo reaches the label";
}

TEST_F (StringDefaultWidgetTest, AnEmptyTextIsEditedFromItsDefaultLabelWhichIsNeverStored)
{
    auto* widget = makeString (&record->title);
    ASSERT_NE (widget, nullptr);
    auto& label = *widget->getLabel();
    ASSERT_EQ (label.getText(), "<empty>");

    // Opened and closed untouched: the value stays empty, nothing recorded, the label dimmed again.
    click (label, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (label.isBeingEdited());
    // The default label is put into the editor as real text, not just as the hint for an empty
    // editor. An editor closed with that text untouched must therefore count as empty, or
    // "<empty>" would end up in the record.
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "<empty>");
    EXPECT_EQ (label.getCurrentTextEditor()->getTextToShowWhenEmpty(), "<empty>");
    pressInEditor (label, juce::KeyPress::returnKey);
    EXPECT_EQ (record->title.getValue(), "");
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_TRUE (label.isShowingDefaultLabel());

    // Closed by the JUCE label without taking the editor's text first: the same.
    click (label, juce::ModifierKeys::leftButtonModifier);
    // The false asks to keep the editor's contents. This closes the editor at once, with no key
    // and no messages to pump, so it takes another way to the record than Return does.
    label.hideEditor (false);
    EXPECT_EQ (record->title.getValue(), "");
    EXPECT_TRUE (steps().isEmpty());

    // A typed text is stored, also when the JUCE label hides its editor without taking its text first.
    click (label, juce::ModifierKeys::leftButtonModifier);
    label.getCurrentTextEditor()->setText ("named", false);
    label.hideEditor (false);
    EXPECT_EQ (record->title.getValue(), "named");
    EXPECT_EQ (steps().joinIntoString ("|"), "Set String Widget Record Title to named");

    // Emptied again through the editor: stored empty, shown as the default label.
    click (label, juce::ModifierKeys::leftButtonModifier);
    typeAndReturn (label, "");
    EXPECT_EQ (record->title.getValue(), "");
    // One step for storing "named" and one for emptying it again.
    EXPECT_EQ (steps().size(), 2);
    EXPECT_EQ (label.getText(), "<empty>");
    EXPECT_TRUE (label.isShowingDefaultLabel());

    // A rename started with an empty text and left unchanged brings the default label back.
    widget->startEditing ("");
    // The editor now holds "" instead of the default label. Return changes nothing in the record,
    // so the label gets its text back only if the unchanged value still refreshes it.
    ASSERT_TRUE (label.isBeingEdited());
    pressInEditor (label, juce::KeyPress::returnKey);
    EXPECT_EQ (label.getText(), "<empty>") << "the unchanged target refreshes its views";
    EXPECT_EQ (steps().size(), 2);
}

TEST_F (StringDefaultWidgetTest, ClicksOpenTheEditorAsTheVariablesSay)
{
    struct Case { bool doubleClickToEdit; bool lossOfFocusDiscardsChanges; bool singleOpens; juce::String kept; };
    // All four combinations, to show that the two variables do not affect each other: the first
    // alone decides whether a single click opens the editor, the second alone whether "typed" or
    // "old" is left after a click elsewhere.
    const Case cases[] =
    {
        { false, false, true, "typed" },
        { true, false, false, "typed" },
        { false, true, true, "old" },
        { true, true, false, "old" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("double ") + (c.doubleClickToEdit ? "yes" : "no") + ", discards "
                      + (c.lossOfFocusDiscardsChanges ? "yes" : "no"));
        // Puts the text back for each row, since the rows that keep changes leave "typed" behind.
        record->title.setValue ("old");
        auto* widget = makeString (&record->title);
        ASSERT_NE (widget, nullptr);
        widget->doubleClickToEdit.setValue (c.doubleClickToEdit);
        widget->lossOfFocusDiscardsChanges.setValue (c.lossOfFocusDiscardsChanges);
        auto& label = *widget->getLabel();

        click (label, juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (label.isBeingEdited(), c.singleOpens);

        // Only the two rows with doubleClickToEdit get here with the editor closed; for the others
        // the single click has already opened it.
        if (! label.isBeingEdited())
            static_cast<juce::Component&> (label).mouseDoubleClick (mouseAt (label, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));

        ASSERT_TRUE (label.isBeingEdited()) << "a double click always opens it";

        // A click elsewhere while editing.
        label.getCurrentTextEditor()->setText ("typed", false);
        // A JUCE label is modal while it is edited, so a click elsewhere reaches it as this call.
        // It goes through juce::Component, where the method is public, and still runs the label's
        // own override.
        static_cast<juce::Component&> (label).inputAttemptWhenModal();
        pumpMessages (20);
        EXPECT_FALSE (label.isBeingEdited());
        EXPECT_EQ (record->title.getValue(), c.kept);
    }
}

TEST_F (StringDefaultWidgetTest, ANonEditableWidgetLetsClicksThroughYetARenameOpensItsEditor)
{
    record->title.setValue ("Row");
    auto* widget = makeString (&record->title);
    ASSERT_NE (widget, nullptr);
    auto& label = *widget->getLabel();

    // Gives the widget's own flag first and that of its children second. The label is a child, so
    // (false, true) means that the widget lets clicks through while the label and its editor take
    // them.
    auto intercepts = [widget]
    {
        bool self = false, children = false;
        widget->getInterceptsMouseClicks (self, children);
        return std::pair<bool, bool> (self, children);
    };

    EXPECT_EQ (intercepts(), std::make_pair (true, true));
    widget->editable.setValue (false);
    EXPECT_EQ (intercepts(), std::make_pair (false, false)) << "a shown widget follows the variable";
    EXPECT_FALSE (label.isEditableOnSingleClick());

    // A rename from a table row: the editor opens on the given text and takes clicks meanwhile.
    widget->startEditing ("Row label");
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "Row label");
    EXPECT_EQ (intercepts(), std::make_pair (false, true));
    typeAndReturn (label, "Renamed");
    EXPECT_EQ (record->title.getValue(), "Renamed");
    EXPECT_EQ (intercepts(), std::make_pair (false, false)) << "the setting comes back";

    // A read-only text: the widget is disabled and takes no clicks.
    record->locked.setValue ("fixed", zek::Notify::no);
    // The text was stored without a notice and before this widget existed, so "fixed" can only
    // appear if the widget reads its target when it is set up.
    auto* locked = makeString (&record->locked);
    ASSERT_NE (locked, nullptr);
    EXPECT_FALSE (locked->isEnabled());
    EXPECT_FALSE (locked->getLabel()->isEnabled());
    // Starting from true shows that the call itself clears both flags.
    bool self = true, children = true;
    locked->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_EQ (locked->getLabel()->getText(), "fixed");
}

TEST_F (StringDefaultWidgetTest, ARightClickOnTheLabelOpensTheTargetsMenuUnlessEditing)
{
    auto* widget = makeString (&record->counted);
    ASSERT_NE (widget, nullptr);
    auto& label = *widget->getLabel();

    click (label, juce::ModifierKeys::rightButtonModifier);
    // The click sends a press and a release, yet the menu is filled once.
    EXPECT_EQ (MenuCountedWidgetTextMenu::opened, 1);
    EXPECT_FALSE (label.isBeingEdited()) << "the right button does not edit";

    click (label, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (label.isBeingEdited());
    // Only the release is sent, straight to the label while its editor is open; the count must
    // stay at 1 from the click before.
    label.mouseUp (mouseAt (label, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (MenuCountedWidgetTextMenu::opened, 1) << "no menu while editing";
    // Escape closes the editor, so the test does not end in the middle of an edit.
    pressInEditor (label, juce::KeyPress::escapeKey);
}

} // namespace
} // namespace flox::test
