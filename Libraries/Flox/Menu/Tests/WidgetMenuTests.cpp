/*
 * Checks the context menus of widgets: which menu a widget gets, which entries it offers in which
 * place, and what picking an entry does to the layout. A record holds a stack layout with two
 * boxes, and the tests compare a popup, written out as text, with the expected entries. An entry
 * is picked by its text, and the builder that made the popup turns the item's id back into its
 * command. Menus made for a test are held by the fixture until it releases them. Changes that
 * belong in the history are counted through the recorded steps.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/ValueWidgetCreateCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Menu/CreateValueWidgetMenu.h"
#include "Flox/Menu/CreateWidgetMenu.h"
#include "Flox/Menu/Tests/HeldMenus.h"
#include "Flox/Menu/VectorLayoutMenu.h"
#include "Flox/Menu/WidgetMenu.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectSelection.h"

#include <set>

namespace flox::test
{
namespace
{
//==============================================================================
// Boxes (plain widgets), a gadget of three strings, value widgets and editors for strings and gadgets,
// and a record holding a panel, a box that is a plain member, strings and gadgets declared with
// widgets and editors of their own.
struct WmBox : NewWidget
{
    // A bare component will do, as the tests deal with the widget and its menus and not with what
    // it draws.
    juce::Component* createJuceObject() override    { return new juce::Component(); }
};
struct WmSpecialBox : WmBox {};
// Each id gives a C++ type of its own, so that further box classes can be described without
// writing out a struct for each.
template <int id> struct WmBoxOf : WmBox {};

struct WmGadget : zek::Object
{
    // The order of these in the class description is the order of the sub-menus; the first one,
    // alpha, is what the tests end up with when they pick "Default Widget" for a gadget.
    zek::StringObject alpha, bravo, charlie;
};

// Serves the note widget and the three gadget editors: same code, but a separate type for each
// class description.
template <int id> struct WmValueWidgetOf : ObjectValueWidget {};

struct WmRecord : zek::Object
{
    // An owned pointer can let its widget go, so the menu of the panel offers Delete. The box
    // below is a plain member and cannot be deleted, so its menu does not.
    zek::OwnedPointer<Widget> panel;
    WmBox fixedBox;
    // Both are strings, but note names a widget class in its declaration while title relies on the
    // rule that goes by the value's class.
    zek::StringObject title, note;
    // Three values of one class that differ in how their editor is found: by the class name, or by
    // one of two names in the declaration.
    WmGadget gadget, settings, other;
};

/** The program's own widget editing command, registered only by the test that wants it. */
struct WmEditWidgetCommand : Command<Widget>
{
    // The tests look for this text in the menu to tell whether the command is registered.
    juce::String getCaption() override  { return "Edit widget"; }
    void execute (zek::ExecutionContext&) override {}
};

// Saves the class descriptions below from repeating the base. The id is part of the type, and the
// descriptions use different ones to stay apart from each other.
template <class Type, int id>
struct WmClass : zek::CppClassOf<Type, WmClass<Type, id>>
{
    using Description = typename zek::CppClassOf<Type, WmClass<Type, id>>::Description;
    WmClass (Description d) : zek::CppClassOf<Type, WmClass<Type, id>> (std::move (d)) {}
};

// The four boxes have friendly names picked for sorting: three start with a capital and "beta"
// with a small letter. The other three name WmBox as their base class, which matters when entries
// for the exact class are dimmed.
struct WmBoxClass : WmClass<WmBox, 0>                   { WmBoxClass() : WmClass ({ "NewWidget", false, { { "friendlyName", "\"Box\"" } } }) {} };
struct WmSpecialBoxClass : WmClass<WmSpecialBox, 1>     { WmSpecialBoxClass() : WmClass ({ "WmBox", false, { { "friendlyName", "\"Special\"" } } }) {} };
struct WmZedClass : WmClass<WmBoxOf<2>, 2>              { WmZedClass() : WmClass ({ "WmBox", false, { { "friendlyName", "\"Zed\"" } } }) {} };
struct WmLowerClass : WmClass<WmBoxOf<3>, 3>            { WmLowerClass() : WmClass ({ "WmBox", false, { { "friendlyName", "\"beta\"" } } }) {} };

struct WmGadgetClass : WmClass<WmGadget, 10>
{
    // Listed in the order in which the variables' sub-menus are expected.
    WmGadgetClass() : WmClass ({ "Object", false, {},
                                 { ZEK_VARIABLE (WmGadget, alpha, "String", false),
                                   ZEK_VARIABLE (WmGadget, bravo, "String", false),
                                   ZEK_VARIABLE (WmGadget, charlie, "String", false) } }) {}
};

struct WmNoteWidgetClass : WmClass<WmValueWidgetOf<1>, 11>
{
    // The "target" attribute says which class of value the widget shows, here a string. The name
    // does not follow the value's class, so it becomes a default widget only where a declaration
    // names it, as that of note does.
    WmNoteWidgetClass() : WmClass ({ "ObjectValueWidget", false, { { "target", "String" }, { "friendlyName", "\"Note\"" } } }) {}
};
struct WmGadgetEditorClass : WmClass<WmValueWidgetOf<2>, 12>
{
    // Registered as WmGadgetEditor, the value's class name plus "Editor", which makes it the
    // default editor of a gadget without any attribute.
    WmGadgetEditorClass() : WmClass ({ "ObjectValueWidget", false, { { "target", "WmGadget" }, { "friendlyName", "\"Gadget editor\"" } } }) {}
};
struct WmPanelVariablesEditorClass : WmClass<WmValueWidgetOf<3>, 13>
{
    // Its registered name ends with "VariablesEditor", so the entry reads plain "Default Editor"
    // and leaves out the friendly name "Panel".
    WmPanelVariablesEditorClass() : WmClass ({ "ObjectValueWidget", false, { { "target", "WmGadget" }, { "friendlyName", "\"Panel\"" } } }) {}
};
struct WmOtherEditorClass : WmClass<WmValueWidgetOf<4>, 14>
{
    // Neither of the two naming rules fits this one, so the entry adds the friendly name: "Default
    // Editor: Other".
    WmOtherEditorClass() : WmClass ({ "ObjectValueWidget", false, { { "target", "WmGadget" }, { "friendlyName", "\"Other\"" } } }) {}
};

struct WmRecordClass : WmClass<WmRecord, 20>
{
    // The attributes refer to widget and editor classes by their registered names, so these
    // strings must match the table in WidgetMenuTestLibrary.
    WmRecordClass() : WmClass ({ "Object", false, {},
                                 { ZEK_VARIABLE (WmRecord, panel, "OwnedPointer(Widget)", false),
                                   ZEK_VARIABLE (WmRecord, fixedBox, "WmBox", false),
                                   ZEK_VARIABLE (WmRecord, title, "String", false),
                                   ZEK_VARIABLE (WmRecord, note, "String", false, { { "defaultValueWidget", "WmNoteWidget" } }),
                                   ZEK_VARIABLE (WmRecord, gadget, "WmGadget", false),
                                   ZEK_VARIABLE (WmRecord, settings, "WmGadget", false, { { "defaultEditor", "WmPanelVariablesEditor" } }),
                                   ZEK_VARIABLE (WmRecord, other, "WmGadget", false, { { "defaultEditor", "WmOtherEditor" } }) } }) {}
};

struct WmEditWidgetCommandClass : WmClass<WmEditWidgetCommand, 30>
{
    // The bracketed part names the class that the command targets, in keeping with Command<Widget>
    // above.
    WmEditWidgetCommandClass() : WmClass ({ "Command(Widget)" }) {}
};

class WmService : public SpaceHistoryService
{
public:
    WmService() : SpaceHistoryService ("widgetMenus") {}
};

using WmServiceClass = SpaceHistoryServiceClassOf<WmService>;

class WidgetMenuTestLibrary : public zek::Library
{
public:
    WidgetMenuTestLibrary()                 { addRegistrations (classes); }
    // Undeclares the classes before their registrations are taken out again, in the reverse sense
    // of the constructor's work.
    ~WidgetMenuTestLibrary() override       { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "WidgetMenuTest"; }

private:
    // The names are what the tests and the class descriptions use; WmBoxOf<2> and WmBoxOf<3>, for
    // instance, are known as WmZed and WmLower. The edit command is left out on purpose of the
    // tests: the menu must do without it until its own library is added.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<WmBoxClass>                  ("WmBox"),
        zek::registerClass<WmSpecialBoxClass>           ("WmSpecialBox"),
        zek::registerClass<WmZedClass>                  ("WmZed"),
        zek::registerClass<WmLowerClass>                ("WmLower"),
        zek::registerClass<WmGadgetClass>               ("WmGadget"),
        zek::registerClass<WmNoteWidgetClass>           ("WmNoteWidget"),
        zek::registerClass<WmGadgetEditorClass>         ("WmGadgetEditor"),
        zek::registerClass<WmPanelVariablesEditorClass> ("WmPanelVariablesEditor"),
        zek::registerClass<WmOtherEditorClass>          ("WmOtherEditor"),
        zek::registerClass<WmRecordClass>               ("WmRecord"),
        zek::registerClass<WmServiceClass>              ("WmService"),
    };
};

/** Registers the program's edit command under the name the widget menu looks for, while it lives. */
class WidgetMenuEditCommandLibrary : public zek::Library
{
public:
    // Takes the name from WidgetMenu, so the test follows if the name that the menu looks for is
    // changed.
    WidgetMenuEditCommandLibrary()              { addClass<WmEditWidgetCommandClass> (WidgetMenu::editWidgetCommandClassName); }
    ~WidgetMenuEditCommandLibrary() override    { undeclare(); }

    juce::String getLibraryName() const override    { return "WidgetMenuEditCommand"; }
};

/** The sub-menu of popup titled title, or null. */
const juce::PopupMenu* findWidgetMenuSubMenu (const juce::PopupMenu& popup, const juce::String& title)
{
    // Looks at the top level only. The result belongs to the popup's item, so it must not be used
    // after the popup is gone.
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == title)
            return it.getItem().subMenu.get();

    return nullptr;
}

// The top-level texts in order, sub-menu titles included and separators left out. What is inside
// the sub-menus is not listed.
juce::StringArray widgetMenuEntryTexts (const juce::PopupMenu& popup)
{
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text);

    return texts;
}

//==============================================================================
/** The record's panel is a stack layout holding two boxes, "Lights" and "Sound". */
class WidgetMenuTest : public RecordWidgetTest<FloxModelTest, WmService, WmRecord>, public HeldMenus
{
protected:
    // The base class gets the library and the name of the record's class. Modifier keys are
    // cleared so that neither the keyboard nor an earlier test has a say in what the menus do.
    WidgetMenuTest() : RecordWidgetTest (std::make_unique<WidgetMenuTestLibrary>(), "WmRecord")
    {
        juce::ModifierKeys::currentModifiers = {};
        layout = dynamic_cast<StackLayout*> (createWidgetByClassName ("StackLayout", nullptr));
        // From here on the record's pointer holds the layout; the member layout is just a shortcut
        // to it.
        record->panel.set (layout, false);
        // The order fixes the indices that the tests count on: "Lights" is item 0 and "Sound" item
        // 1.
        lights = addBox ("WmBox", "Lights");
        sound = addBox ("WmBox", "Sound");
    }

    ~WidgetMenuTest() override
    {
        // The held menus are released while the record and its widgets are still there, since the
        // base class is torn down after this body.
        releaseMenus();
    }

    // Makes a box and hands it to the layout; the returned pointer is for looking only. The class
    // must be WmBox or one derived from it, as the result of the cast is used unchecked. The
    // caption is set without notifying anyone.
    WmBox* addBox (const char* className, const juce::String& text)
    {
        auto* box = dynamic_cast<WmBox*> (createWidgetByClassName (className, nullptr));
        box->caption.setValue (text, zek::Notify::no);
        layout->addWidget (box, false);
        return box;
    }

    // Takes a new menu and keeps it with the held ones. With expand a sub-menu reads
    // "Title[entries]", without it just "Title>".
    juce::String describe (ObjectMenu* menu, bool expand = true)
    {
        ObjectMenuBuilder builder;
        return describeMenuPopup (hold (menu)->createPopupMenu (builder), expand);
    }

    /** Picks the entry captioned text (sub-menus searched too) of menu's popup; false when none. */
    bool pick (ObjectMenu* menu, const juce::String& text)
    {
        return pickIn (*hold (menu), text);
    }

    /** The same for a menu the caller holds. */
    static bool pickIn (ObjectMenu& menu, const juce::String& text)
    {
        // The ids in the popup mean something only to the builder that filled it, so the same
        // builder has to handle the result.
        ObjectMenuBuilder builder;
        const auto popup = menu.createPopupMenu (builder);

        // The iterator goes into sub-menus, and an item that opens one is skipped. The first match
        // wins, which matters where several sub-menus have an entry of the same name.
        for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
            if (it.getItem().text == text && it.getItem().subMenu == nullptr)
                return builder.handleResult (it.getItem().itemID);

        return false;
    }

    // None of the three is owned here: the record's panel holds the layout, and the layout holds
    // the boxes.
    StackLayout* layout = nullptr;
    WmBox* lights = nullptr;
    WmBox* sound = nullptr;
};

// Written the way describeMenuPopup writes an expanded sub-menu, and shared because the expected
// texts below repeat it.
const juce::String widgetMenuBackgrounds = "Backgrounds[Set random colored background, Set random colored background recursively, "
                                           "Set refresh rate debugger background recursively, Set DBG background]";
const juce::String widgetMenuCalls = "Call method on widget[resized(), repaint(), changed(), getDefaultSize(), "
                                     "childDefaultSizeChangedCallback(), removeFromParent()], "
                                     "Call method deinitialize & initialize(), Call method defaultSizeChanged()";

//==============================================================================
TEST_F (WidgetMenuTest, TheLookAndFeelGivesVectorLayoutsTheirMenuAndOtherWidgetsTheWidgetMenu)
{
    // Covers a value widget with a target; the next one is made with a null target, to show that
    // the menu depends on the widget and not on what it edits.
    auto* note = make<ObjectValueWidget> ("WmNoteWidget", &record->note, false);
    auto* designed = make<ObjectValueWidget> ("DesignedObjectValueWidget", nullptr, false);
    auto* tabbed = createWidgetByClassName ("TabbedLayout", nullptr);
    auto* slot = createWidgetByClassName ("WidgetSlot", nullptr);
    // In the layout's list the two new widgets have an owner and need no clean-up of their own.
    layout->addWidget (tabbed, false);
    layout->addWidget (slot, false);

    struct Case { const char* what; Widget* widget; zek::Class* menuClass; };
    const Case cases[] =
    {
        { "stack layout",  layout,   VectorLayoutMenuClass::getInstance() },
        { "tabbed layout", tabbed,   VectorLayoutMenuClass::getInstance() },
        { "box",           lights,   WidgetMenuClass::getInstance() },
        { "member box",    &record->fixedBox, WidgetMenuClass::getInstance() },
        { "widget slot",   slot,     WidgetMenuClass::getInstance() },
        { "value widget",  note,     WidgetMenuClass::getInstance() },
        { "designed",      designed, WidgetMenuClass::getInstance() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NE (c.widget, nullptr);
        ASSERT_NE (c.menuClass, nullptr);
        auto* menu = createDefaultMenu (c.widget, nullptr);
        ASSERT_NE (menu, nullptr);
        // The menu joins the ones that the fixture releases at the end.
        menus.push_back (menu);
        // Compares the class itself, so a menu of a derived class would not pass for the expected
        // one.
        EXPECT_EQ (menu->getClass(), c.menuClass);
        EXPECT_EQ (menu->getTarget(), c.widget);
    }

    // What the widget edits keeps its own rule: a string has no menu.
    EXPECT_EQ (createDefaultMenu (&record->note, nullptr), nullptr);
}

TEST_F (WidgetMenuTest, AWidgetsMenuFollowsItsPlaceCaptionAndDeletionComeAndGo)
{
    auto* designed = dynamic_cast<Widget*> (createWidgetByClassName ("DesignedObjectValueWidget", nullptr));
    ASSERT_NE (designed, nullptr);
    layout->addWidget (designed, false);

    // Begins with ", " so that it can follow "Change Caption". Where there is no caption entry,
    // substring (2) cuts those two characters off and the text starts with "Fit to default size".
    const auto middle = ", Fit to default size, Save To State File, Open designer, Pop copy of widget, " + widgetMenuBackgrounds + ", --, " + widgetMenuCalls;

    struct Case { const char* what; Widget* widget; juce::String expected; };
    // The row for the designed widget slips its extra entry in just before "Backgrounds", by
    // replacing that part of the common text with itself and the entry in front.
    const Case cases[] =
    {
        // In a vector layout's list: its caption shows, and the list can let it go.
        { "in a layout",  lights,            "Change Caption" + middle + ", --, Delete" },
        // Held by an owned pointer: no caption, but it can be deleted.
        { "in a pointer", layout,            middle.substring (2) + ", --, Delete" },
        // A plain member of an object: neither.
        { "a member",     &record->fixedBox, middle.substring (2) },
        // A designed widget can reload every instance of its class.
        { "designed",     designed,          "Change Caption" + middle.replace (", " + widgetMenuBackgrounds,
                                                                                ", Reload all instances of designed widget, " + widgetMenuBackgrounds)
                                               + ", --, Delete" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (describe (new WidgetMenu (c.widget)), c.expected);
    }

    // No target, nothing to offer.
    EXPECT_EQ (describe (new WidgetMenu()), "");
}

TEST_F (WidgetMenuTest, TheProgramsEditCommandJoinsTheMenuOnlyWhileItIsRegistered)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // First shows the menu without the command, so that its later appearance can only come from
    // the library added next.
    EXPECT_FALSE (describe (new WidgetMenu (lights)).contains ("Edit widget"));

    topLevel->addLibrary (std::make_unique<WidgetMenuEditCommandLibrary>());
    // Described without expanding, so "Backgrounds" is expected as a title with ">" and the start
    // of the list is enough to place the new entry.
    const auto entries = describe (new WidgetMenu (lights), false);
    EXPECT_TRUE (entries.startsWith ("Change Caption, Fit to default size, Save To State File, Open designer, Pop copy of widget, Edit widget, Backgrounds>")) << entries;

    // The order matters: the menus made while the command was registered go first, then the
    // default objects, and only then the library that describes their classes.
    releaseMenus();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("WidgetMenuEditCommand");
    EXPECT_FALSE (describe (new WidgetMenu (lights)).contains ("Edit widget"));
}

TEST_F (WidgetMenuTest, EntriesActOnTheWidgetDeleteIsRecorded)
{
    EXPECT_FALSE (lights->background.isSet());
    EXPECT_TRUE (pick (new WidgetMenu (lights), "Set DBG background"));
    EXPECT_TRUE (lights->background.isSet());
    // The other box in the same layout must stay as it was, as this entry is not one of the
    // recursive ones.
    EXPECT_FALSE (sound->background.isSet());
    // Setting a background through the menu leaves no step in the history, unlike the deletion
    // below.
    EXPECT_TRUE (steps().isEmpty());

    EXPECT_TRUE (pick (new WidgetMenu (sound), "Delete"));
    ASSERT_EQ (layout->getNumWidgets(), 1);
    EXPECT_EQ (layout->getWidget (0), lights);
    // One entry picked makes one step, even though the background was changed before it.
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Delete")) << steps()[0];
}

TEST_F (WidgetMenuTest, AVectorLayoutsMenuAddsTheCreationEntriesAfterTheWidgetEntries)
{
    ObjectMenuBuilder builder;
    auto* menu = hold (new VectorLayoutMenu (layout));
    // The popup is kept, as both the overall text and the sub-menus are read from it.
    const auto popup = menu->createPopupMenu (builder);

    // There is no "Change Caption" here because the layout is held by an owned pointer. The
    // creation entries come after a separator of their own.
    EXPECT_EQ (describeMenuPopup (popup, false),
               "Fit to default size, Save To State File, Open designer, Pop copy of widget, Backgrounds>, --, Call method on widget>, "
               "Call method deinitialize & initialize(), Call method defaultSizeChanged(), --, Delete, --, "
               "Create Layout>, Create Static Widget>, Create Value Widget>, Create Button, Create Hyperlink Button");

    // Each creation sub-menu offers the look-and-feel's classes of its kind, sorted by friendly name.
    struct Case { const char* title; std::vector<zek::Class*> classes; };
    // The classes are asked of the same look-and-feel that the menu uses, so a widget class added
    // to a library later does not break the test.
    const Case cases[] =
    {
        { "Create Layout",        lookAndFeel.getLayoutClasses() },
        { "Create Static Widget", lookAndFeel.getStaticWidgetClasses() },
        { "Create Value Widget",  lookAndFeel.getNullTargetWidgetClasses() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto* subMenu = findWidgetMenuSubMenu (popup, c.title);
        ASSERT_NE (subMenu, nullptr);
        const auto texts = widgetMenuEntryTexts (*subMenu);
        ASSERT_FALSE (texts.isEmpty());

        juce::StringArray expected;
        for (auto* cls : c.classes)
            expected.add (cls->getName());

        // False means that case counts, so capitals sort before small letters, as in the menu.
        expected.sort (false);
        EXPECT_EQ (texts, expected);
    }

    // The creation entries put their widget into the layout's list.
    EXPECT_TRUE (pick (new VectorLayoutMenu (layout), "Create Button"));
    // Two boxes plus the button make 3, and a new widget goes to the end, index 2.
    ASSERT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (layout->getWidget (2)->getClass(), zek::findClass ("Button"));

    // This entry sits inside "Create Layout"; it is found because picking searches the sub-menus
    // too.
    EXPECT_TRUE (pick (new VectorLayoutMenu (layout), "Stack Layout"));
    ASSERT_EQ (layout->getNumWidgets(), 4);
    EXPECT_EQ (layout->getWidget (3)->getClass(), zek::findClass ("StackLayout"));
    // Each of the two creations is one step in the history.
    EXPECT_EQ (steps().size(), 2);
}

TEST_F (WidgetMenuTest, ACreateWidgetMenuSortsItsClassesAndMayDimWhatTheTargetHolds)
{
    auto* box = zek::findClass ("WmBox");
    auto* special = zek::findClass ("WmSpecialBox");
    // Out of order on purpose of the check, with a null in the middle standing for a class that
    // could not be found.
    const std::vector<zek::Class*> classes { zek::findClass ("WmLower"), box, nullptr, special, zek::findClass ("WmZed") };

    auto* plain = new CreateWidgetMenu (&layout->widgets, classes, "Make boxes", false);
    EXPECT_EQ (plain->getName(), "Make boxes");
    // Read before any popup is made, so the sorting must already have been done by the
    // constructor. The null has moved to the front.
    EXPECT_EQ (plain->getClasses().front(), nullptr);
    // Missing classes first, then capitals before small letters.
    EXPECT_EQ (describe (plain), "<Missing Widget Class>, Box, Special, Zed, beta");

    // The layout holds boxes of exactly the class WmBox: only that entry is dimmed.
    EXPECT_EQ (describe (new CreateWidgetMenu (&layout->widgets, classes, "Make boxes", true)),
               "<Missing Widget Class>, Box (off), Special, Zed, beta");

    // Dimming concerns the entry for the class already held; "Special" can still be picked from
    // the same kind of menu.
    EXPECT_TRUE (pick (new CreateWidgetMenu (&layout->widgets, classes, "Make boxes", true), "Special"));
    ASSERT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (layout->getWidget (2)->getClass(), special);
}

TEST_F (WidgetMenuTest, AValueIsOfferedItsDefaultWidgetItsEditorThenEveryOtherWidgetThatShowsIt)
{
    // The list that new widgets are to join. It is the target of the commands, while the value is
    // what the widgets will show.
    auto* widgets = &layout->widgets;

    struct Case { const char* what; zek::Object* value; const char* expectedStart; };
    const Case cases[] =
    {
        // The default widget named after the value's class.
        { "string",              &record->title,    "Default Widget" },
        // A declaration naming another class.
        { "declared widget",     &record->note,     "Default Widget: Note" },
        // The editor named after the value's class, one that ends with "VariablesEditor", another one.
        { "own editor",          &record->gadget,   "Default Editor" },
        { "variables editor",    &record->settings, "Default Editor" },
        { "declared editor",     &record->other,    "Default Editor: Other" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ObjectMenuBuilder builder;
        auto* menu = hold (new CreateValueWidgetMenu (widgets, c.value, false));
        EXPECT_EQ (menu->getName(), c.value->getName());
        const auto texts = widgetMenuEntryTexts (menu->createPopupMenu (builder));
        // Compares whole entries and not parts of them, so "Default Editor" does not match an
        // entry that reads "Default Editor: Other".
        EXPECT_TRUE (texts.contains (c.expectedStart)) << texts.joinIntoString (", ");

        auto* defaultWidget = lookAndFeel.getDefaultValueWidgetClass (*c.value);
        auto* editor = lookAndFeel.getDefaultEditorClass (*c.value);
        std::vector<zek::Class*> offered;

        // Goes through the commands and not the texts, which gives the classes offered in the
        // order in which the menu added them.
        for (int i = 0; i < builder.getNumCommands(); ++i)
        {
            auto* command = dynamic_cast<ValueWidgetCreateCommand*> (builder.getCommand (i));
            ASSERT_NE (command, nullptr);
            // The two are easily mixed up: targetValue is the value that the new widget shows,
            // getTarget the list that it is put in.
            EXPECT_EQ (command->targetValue.get(), c.value);
            EXPECT_EQ (command->getTarget(), widgets);
            offered.push_back (command->getClassToCreate());
        }

        // The default widget first and the editor next (when there is one), then the others, none twice.
        std::vector<zek::Class*> expected;
        if (defaultWidget != nullptr)
            expected.push_back (defaultWidget);
        if (editor != nullptr)
            expected.push_back (editor);
        // The look-and-feel may list the default widget or the editor among the creatable ones as
        // well; they are left out here because they were offered first.
        for (auto* cls : lookAndFeel.getCreatableValueWidgetClasses (*c.value))
            if (cls != defaultWidget && cls != editor)
                expected.push_back (cls);

        EXPECT_EQ (offered, expected);
        // A set drops duplicates, so its size equals that of the list only when no class is
        // offered twice.
        EXPECT_EQ (std::set<zek::Class*> (offered.begin(), offered.end()).size(), offered.size());
    }

    // A string offers no editor; its first entry makes its default widget, attached to it, in the list.
    auto* titleMenu = new CreateValueWidgetMenu (widgets, &record->title, false);
    EXPECT_FALSE (describe (titleMenu).contains ("Default Editor"));
    // Picks from a new menu of the same kind and expects the widget after the two boxes, at index
    // 2.
    EXPECT_TRUE (pick (new CreateValueWidgetMenu (widgets, &record->title, false), "Default Widget"));
    ASSERT_EQ (layout->getNumWidgets(), 3);
    auto* made = dynamic_cast<ObjectValueWidget*> (layout->getWidget (2));
    ASSERT_NE (made, nullptr);
    // The class is found by the rule that adds "DefaultWidget" to the name of the value's class,
    // String.
    EXPECT_EQ (made->getClass(), zek::findClass ("StringDefaultWidget"));
    EXPECT_EQ (made->getTarget(), &record->title);
}

TEST_F (WidgetMenuTest, WithSubTargetsTheValuesOwnEntriesComeFirstThenOneSubMenuPerVariable)
{
    ObjectMenuBuilder builder;
    auto* menu = hold (new CreateValueWidgetMenu (&layout->widgets, &record->gadget, true));
    EXPECT_EQ (menu->getName(), record->gadget.getName());
    const auto popup = menu->createPopupMenu (builder);

    // A separate builder keeps the commands of the plain menu out of the one used for the menu
    // under test.
    ObjectMenuBuilder plainBuilder;
    const auto own = describeMenuPopup (hold (new CreateValueWidgetMenu (&layout->widgets, &record->gadget, false))
                                                  ->createPopupMenu (plainBuilder), false);
    // Makes sure there is something to compare: with no entries of its own the value would have
    // nothing to put before the separator.
    ASSERT_TRUE (own.startsWith ("Default"));
    EXPECT_EQ (describeMenuPopup (popup, false), own + ", --, Alpha>, Bravo>, Charlie>");

    // Each sub-menu is the plain menu of its variable.
    auto* bravo = findWidgetMenuSubMenu (popup, "Bravo");
    ASSERT_NE (bravo, nullptr);
    ObjectMenuBuilder stringBuilder;
    // The title stands in as a plain string with no widget declared, just like bravo, so both
    // menus must offer the same entries.
    EXPECT_EQ (describeMenuPopup (*bravo, true),
               describeMenuPopup (hold (new CreateValueWidgetMenu (&layout->widgets, &record->title, false))
                                            ->createPopupMenu (stringBuilder), true));

    // The gadget itself has no entry of exactly this text, so the search goes on into the
    // sub-menus and stops at the first, that of alpha.
    EXPECT_TRUE (pick (new CreateValueWidgetMenu (&layout->widgets, &record->gadget, true), "Default Widget"));
    ASSERT_EQ (layout->getNumWidgets(), 3);
    auto* made = dynamic_cast<ObjectValueWidget*> (layout->getWidget (2));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getTarget(), &record->gadget.alpha);
}

TEST_F (WidgetMenuTest, ADroppedValueBecomesTheWidgetChosenInItsMenuOrNothing)
{
    // The menu offered for a dropped value is the one with its variables as sub-menus.
    juce::String offered;
    // The callback plays the user: it gets the menu, picks an entry and returns whether something
    // was picked. It builds the popup twice, once to describe it and once, inside pickIn, to
    // choose.
    auto* chosen = CreateValueWidgetMenu::chooseWidgetFor (record->gadget, [&] (ObjectMenu& menu)
    {
        ObjectMenuBuilder builder;
        offered = describeMenuPopup (menu.createPopupMenu (builder), false);
        return pickIn (menu, "Default Widget");
    });

    EXPECT_TRUE (offered.endsWith (", --, Alpha>, Bravo>, Charlie>")) << offered;
    ASSERT_NE (chosen, nullptr);
    // The chosen widget comes back without an owner, so this pointer takes it over for the rest of
    // the test.
    zek::OwnedPointer<Widget> made;
    made.set (chosen, false);
    auto* valueWidget = dynamic_cast<ObjectValueWidget*> (chosen);
    ASSERT_NE (valueWidget, nullptr);
    EXPECT_EQ (valueWidget->getTarget(), &record->gadget.alpha) << "the first entry shows the first variable";
    // Still the two boxes of the fixture: the new widget is handed back to the caller and not put
    // into the layout.
    EXPECT_EQ (layout->getNumWidgets(), 2) << "nothing lands where the menu was not asked to put it";

    // A menu dismissed makes nothing.
    EXPECT_EQ (CreateValueWidgetMenu::chooseWidgetFor (record->title, [] (ObjectMenu&) { return false; }), nullptr);

    // The library makes this menu the way dropped objects become widgets.
    zek::ObjectSelection one;
    one.add (&record->title);
    bool created = true;
    int shown = 0;
    // Puts a chooser that answers by itself in place of the installed one, which is returned and
    // kept. The new one refers to local variables and so must not stay installed beyond this test.
    const auto previous = setDroppedObjectWidgetChooser ([&] (zek::Object& object)
    {
        return CreateValueWidgetMenu::chooseWidgetFor (object, [&] (ObjectMenu& menu)
        {
            ++shown;
            return pickIn (menu, "Default Widget");
        });
    });
    // The drop goes through the library's general path, which calls the chooser; the result
    // replaces the widget that made held before.
    made.set (widgetFromDroppedSelection (one, created), false);
    // Restored ahead of the assertion below, which could end the test early and leave the local
    // chooser installed.
    setDroppedObjectWidgetChooser (previous);
    // The menu is to be offered once for the one object dropped.
    EXPECT_EQ (shown, 1);
    EXPECT_TRUE (created);
    ASSERT_NE (made.get(), nullptr);
    EXPECT_EQ (made->getClass(), zek::findClass ("StringDefaultWidget"));
    EXPECT_TRUE (static_cast<bool> (previous)) << "the menu library installs its chooser";
}

} // namespace
} // namespace flox::test
