/*
 * Turns object menus into juce::PopupMenu popups and checks their text, their command ids and what
 * a chosen id runs. The fixture registers a small library of commands and menus, whose commands
 * are created by class name, so that library has to be in place before a menu is filled. An
 * ObjectMenuBuilder collects what a menu's fill adds, and describe flattens the resulting popup
 * into indented text for comparison. Executed commands leave their trace in the global
 * menuCommandRuns, which the fixture zeroes before a test body starts.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox::test
{
namespace
{
//==============================================================================
// Commands that count their runs by kind; the menu of a Boolean offers them.
int menuCommandRuns[4] = {};

// The template argument is the index into menuCommandRuns, so it must lie in 0 to 3. Kind 1 alone
// reports itself tickable.
template <int kind>
struct CountedCommand : Command<zek::Boolean>
{
    bool isTickable() override      { return kind == 1; }
    void execute (zek::ExecutionContext&) override  { ++menuCommandRuns[kind]; }
};

// The class object through which a CountedCommand of the same kind is created by name. Without
// attributes the entry text comes from the registered class name: "TickCommand" shows as "Tick
// Command".
template <int kind>
class CountedCommandClass : public zek::CppClassOf<CountedCommand<kind>, CountedCommandClass<kind>>
{
public:
    explicit CountedCommandClass (std::vector<std::pair<juce::String, juce::String>> attributes = {})
        : zek::CppClassOf<CountedCommand<kind>, CountedCommandClass<kind>> ({ "ObjectCommand", false, std::move (attributes) }) {}
};

// The inner quotes belong to the attribute's value, but the entry reads Rename now without them.
// This is how the tests tell a given description from a text made out of the class name.
struct RenameCommandClass : CountedCommandClass<0>
{
    RenameCommandClass() : CountedCommandClass (std::vector<std::pair<juce::String, juce::String>> { { "shortDescription", "\"Rename now\"" } }) {}
};
struct TickCommandClass : CountedCommandClass<1> {};
struct LockedCommandClass : CountedCommandClass<2> {};
struct HiddenCommandClass : CountedCommandClass<3> {};

// Creates a command through its registered class and aims it at target. The name must be that of a
// registered, concrete command, because neither the lookup nor the cast is checked before use. No
// reference is taken here; callers pass the result straight on to a builder.
ObjectCommand* makeCommand (const char* cls, zek::Object* target)
{
    auto* command = dynamic_cast<ObjectCommand*> (zek::findClass (cls)->createObject());
    command->setTarget (target, false);
    return command;
}

/** Rename, then (after a separator) Tick, Locked (disabled) and a secret command. */
struct InnerMenu : Menu<zek::Boolean>
{
    // Adds four commands, which take four consecutive ids in this order: alone in a builder,
    // Rename is 1, Tick 2, Locked 3 and Hidden 4. The flags of addCommand are the separator before
    // the entry and then whether it is secret.
    void fill (ObjectMenuBuilder& builder) override
    {
        builder.addCommand (makeCommand ("RenameCommand", getTarget()));
        auto* tick = makeCommand ("TickCommand", getTarget());
        // Set on the command object, not on the menu entry. The separator test adds a Tick command
        // without this line and gets "Tick Command" with no tick mark.
        tick->ticked.setValue (true);
        builder.addCommand (tick, true);
        auto* locked = makeCommand ("LockedCommand", getTarget());
        // A disabled command is still listed, greyed, but does not count as active: a sub-menu
        // holding nothing else is dropped.
        locked->enabled.setValue (false);
        builder.addCommand (locked);
        builder.addCommand (makeCommand ("HiddenCommand", getTarget()), false, true);
    }
};

/** The inner menu as a sub-menu, then inline after a separator (each a new menu, adopted). */
struct OuterMenu : Menu<zek::Boolean>
{
    // The first pass calls addMenu with no separator and as a sub-menu, the second with a
    // separator and inline. Both passes add the same four commands, so ids 1 to 4 lie in the
    // sub-menu and 5 to 8 at the top level.
    void fill (ObjectMenuBuilder& builder) override
    {
        for (auto asSubMenu : { true, false })
        {
            auto* inner = new InnerMenu();
            inner->setTarget (getTarget(), false);
            builder.addMenu (inner, ! asSubMenu, asSubMenu);
        }
    }
};

// Offers exactly one entry, the case in which showAt can run the command directly instead of
// opening a popup.
struct SingleMenu : Menu<zek::Boolean>
{
    void fill (ObjectMenuBuilder& builder) override   { builder.addCommand (makeCommand ("RenameCommand", getTarget())); }
};

/** Only the locked (disabled) command. */
struct LockedOnlyMenu : Menu<zek::Boolean>
{
    void fill (ObjectMenuBuilder& builder) override
    {
        auto* locked = makeCommand ("LockedCommand", getTarget());
        locked->enabled.setValue (false);
        builder.addCommand (locked);
    }
};

/** The menus its test sets up: each entry adds itself as a sub-menu or inline, with a separator
    before when asked; an enabled flag of false disables the sub-menu itself. */
struct ListedMenu : Menu<zek::Boolean>
{
    // The factory is a plain function pointer, so a lambda used for it must not capture anything.
    // It has to return a new menu on each call, since fill sets that menu's name, state and target
    // before handing it over.
    struct Part { ObjectMenu* (*make)(); bool separatorBefore; bool asSubMenu; bool enabled; };
    std::vector<Part> parts;
    int separatorsFirst = 0;

    void fill (ObjectMenuBuilder& builder) override
    {
        // Asks for separators before anything has been added, to check that such requests leave no
        // line and do not stop a lone sub-menu from being hoisted.
        for (int i = 0; i < separatorsFirst; ++i)
            builder.addSeparator();

        for (auto& part : parts)
        {
            auto* menu = part.make();
            // The index comes from the element's address, so the loop must bind part by reference;
            // a copy would not lie inside the vector. The second element gives 1 and the title
            // "Part 1", which the expected texts rely on.
            menu->name.setValue (juce::String ("Part ") + juce::String ((int) (&part - parts.data())));
            menu->enabled.setValue (part.enabled);
            menu->setTarget (getTarget(), false);
            builder.addMenu (menu, part.separatorBefore, part.asSubMenu);
        }
    }
};

// One class object type serves the menu types registered below, with the same friendlyName for
// each. A menu with neither name nor target reports that friendlyName, "Inner things", as its
// name.
template <class MenuType, int id>
class MenuTypeClass : public zek::CppClassOf<MenuType, MenuTypeClass<MenuType, id>>
{
public:
    MenuTypeClass() : zek::CppClassOf<MenuType, MenuTypeClass<MenuType, id>> ({ "ObjectMenu", false, { { "friendlyName", "\"Inner things\"" } } }) {}
};

class MenuCommandsLibrary : public zek::Library
{
public:
    MenuCommandsLibrary()               { addRegistrations (rows); }
    // Takes back the registrations of the same static rows that the constructor added. The
    // undeclare call comes first, while those registrations are still in place.
    ~MenuCommandsLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "MenuCommandsTest"; }

private:
    // These strings are the names that makeCommand and the ByClassName calls look up, so renaming
    // a row means changing the tests as well. ListedMenu has no row because the tests construct it
    // directly.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<RenameCommandClass>            ("RenameCommand"),
        zek::registerClass<TickCommandClass>              ("TickCommand"),
        zek::registerClass<LockedCommandClass>            ("LockedCommand"),
        zek::registerClass<HiddenCommandClass>            ("HiddenCommand"),
        zek::registerClass<MenuTypeClass<InnerMenu, 1>>   ("InnerMenu"),
        zek::registerClass<MenuTypeClass<OuterMenu, 2>>   ("OuterMenu"),
        zek::registerClass<MenuTypeClass<SingleMenu, 3>>  ("SingleMenu"),
        zek::registerClass<MenuTypeClass<LockedOnlyMenu, 4>> ("LockedOnlyMenu"),
    };
};

class ObjectMenuBuilderTest : public FloxModelTest
{
protected:
    ObjectMenuBuilderTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MenuCommandsLibrary>());
        // The counters are global and outlive a fixture, so without this a test would see the runs
        // of the tests before it.
        std::fill (std::begin (menuCommandRuns), std::end (menuCommandRuns), 0);
    }

    ~ObjectMenuBuilderTest() override
    {
        // The current modifiers are static state in JUCE. Left at Ctrl+Alt, they would make secret
        // entries appear in later tests.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Default objects are reset while the library is still registered, and the library goes
        // afterwards, under the name its getLibraryName returns.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("MenuCommandsTest");
    }

    /** The items of menu, one a line: "text [off] [ticked] [secret]", "---", "# header", or a
        sub-menu's title and its items indented. */
    static juce::String describe (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        juce::String text;

        // The iterator does not descend into sub-menus by default, so the recursion below does it,
        // adding two spaces per level. An entry "Rename now" inside the sub-menu "Mute" therefore
        // gives the line "Mute:" followed by "  Rename now". The call to next has to come before
        // getItem.
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            auto& item = i.getItem();

            // A sub-menu is tested before the plain entry so that its title gets a colon and its
            // items follow. Secret entries carry no flag of their own in the popup and are
            // recognised by their colour.
            if (item.isSeparator)
                text << indent << "---\n";
            else if (item.subMenu != nullptr)
                text << indent << item.text << (item.isEnabled ? "" : " [off]") << ":\n" << describe (*item.subMenu, indent + "  ");
            else if (item.isSectionHeader)
                text << indent << "# " << item.text << "\n";
            else
                text << indent << item.text << (item.isEnabled ? "" : " [off]") << (item.isTicked ? " [ticked]" : "")
                     << (item.colour == secretEntryColour ? " [secret]" : "") << "\n";
        }

        return text;
    }

    // Its name becomes the title of an unnamed menu aimed at it, hence the "Mute:" lines. As a
    // fixture member it outlives the menus and builders local to a test body.
    zek::NameableObject target { "Mute" };
};

// Fills the outer menu once without modifiers, then the inner menu under several key combinations.
// The outer popup has inline entries beside its sub-menu, so the sub-menu keeps its title instead
// of being hoisted.
TEST_F (ObjectMenuBuilderTest, BuildsSubMenusInlineEntriesAndSeparatorsAndOffersSecretEntriesOnlyWithCtrlAlt)
{
    OuterMenu outer;
    outer.setTarget (&target, false);

    {
        ObjectMenuBuilder plain;
        EXPECT_EQ (describe (outer.createPopupMenu (plain)),
                   "Mute:\n"
                   "  Rename now\n"
                   "  ---\n"
                   "  Tick Command [ticked]\n"
                   "  Locked Command [off]\n"
                   "---\n"
                   "Rename now\n"
                   "---\n"
                   "Tick Command [ticked]\n"
                   "Locked Command [off]\n");
        // A secret command left out still takes its id: the ids stay those of the commands' order.
        EXPECT_EQ (plain.getNumCommands(), 8);
        // The two inner menus created during fill are now children of outer, which is why fill
        // never releases them.
        EXPECT_EQ (outer.getNumChildren(), 2);
    }

    struct Case { const char* keys; int modifiers; bool offered; };
    // Both Ctrl and Alt must be down for the secret entry; an additional Shift changes nothing,
    // and either key alone is not enough.
    const Case cases[] =
    {
        { "Ctrl+Alt",       juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, true },
        { "Ctrl+Alt+Shift", juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier, true },
        { "Ctrl",           juce::ModifierKeys::ctrlModifier, false },
        { "Alt",            juce::ModifierKeys::altModifier, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        // Set before the builder is constructed and the menu filled, so the keys are in force for
        // the whole build.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        auto* inner = new InnerMenu();
        inner->addReference();
        inner->setTarget (&target, false);

        ObjectMenuBuilder builder;
        EXPECT_EQ (describe (inner->createPopupMenu (builder)),
                   juce::String ("Rename now\n---\nTick Command [ticked]\nLocked Command [off]\n")
                       + (c.offered ? "Hidden Command [secret]\n" : ""));
        inner->releaseReference();
    }
}

// A separator request takes effect only when an entry follows one already there. The request and
// the flag before Rename vanish, and two requests plus the flag before Tick give a single line.
// The header adds no separator itself, but counts as an entry before Locked.
TEST_F (ObjectMenuBuilderTest, SeparatorsNeverStartAPopupNorFollowEachOther)
{
    ObjectMenuBuilder builder;
    builder.addSeparator();
    builder.addCommand (makeCommand ("RenameCommand", &target), true);
    builder.addSeparator();
    builder.addSeparator();
    builder.addCommand (makeCommand ("TickCommand", &target), true);
    builder.addSectionHeader ("Header");
    builder.addCommand (makeCommand ("LockedCommand", &target), true);

    EXPECT_EQ (describe (builder.getRootPopup()), "Rename now\n---\nTick Command\n# Header\n---\nLocked Command\n");
    // Rename, Tick and Locked are counted; separators and the header take no command id.
    EXPECT_EQ (builder.getNumCommands(), 3);
}

// Covers what happens to sub-menus once the whole popup is known. One that stands alone is
// replaced by its items, and one without any active entry is left out, which can leave another one
// alone.
TEST_F (ObjectMenuBuilderTest, ALoneSubMenuIsHoistedAndOneWithNothingActiveIsDropped)
{
    // The explicit return type lets the lambda convert to the function pointer in Part, which
    // returns ObjectMenu*.
    const auto inner = []() -> ObjectMenu* { return new InnerMenu(); };
    const auto lockedOnly = []() -> ObjectMenu* { return new LockedOnlyMenu(); };

    struct Case
    {
        const char* name;
        std::vector<ListedMenu::Part> parts;
        int separatorsFirst;
        const char* expected;
    };

    // In the third case the locked part is dropped, so the inner menu is alone, loses its title
    // "Part 1" and, now being first, its separator. In the fourth the locked entry is inline and
    // stays, so the inner menu keeps its title. The fifth disables the sub-menu itself, which
    // still has active entries and is therefore greyed rather than dropped.
    const Case cases[] =
    {
        { "a lone sub-menu shows at the top", { { inner, false, true, true } }, 0,
          "Rename now\n---\nTick Command [ticked]\nLocked Command [off]\n" },
        { "separators first do not count", { { inner, true, true, true } }, 2,
          "Rename now\n---\nTick Command [ticked]\nLocked Command [off]\n" },
        { "all disabled: the sub-menu is absent", { { lockedOnly, false, true, true }, { inner, true, true, true } }, 0,
          "Rename now\n---\nTick Command [ticked]\nLocked Command [off]\n" },
        { "inline, a disabled entry stays", { { lockedOnly, false, false, true }, { inner, true, true, true } }, 0,
          "Locked Command [off]\n---\nPart 1:\n  Rename now\n  ---\n  Tick Command [ticked]\n  Locked Command [off]\n" },
        { "a disabled sub-menu with active entries is greyed", { { inner, false, true, false }, { inner, true, true, true } }, 0,
          "Part 0 [off]:\n  Rename now\n  ---\n  Tick Command [ticked]\n  Locked Command [off]\n---\n"
          "Part 1:\n  Rename now\n  ---\n  Tick Command [ticked]\n  Locked Command [off]\n" },
        { "nothing active at all: an empty popup", { { lockedOnly, false, true, true } }, 0, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* listed = new ListedMenu();
        listed->addReference();
        listed->parts = c.parts;
        listed->separatorsFirst = c.separatorsFirst;
        listed->setTarget (&target, false);

        ObjectMenuBuilder builder;
        EXPECT_EQ (describe (listed->createPopupMenu (builder)), c.expected);
        listed->releaseReference();
    }
}

// Feeds ids to the builder as if the popup had returned them, and reads the effect from the run
// counters.
TEST_F (ObjectMenuBuilderTest, AResultRunsItsCommandAndApplicationCommandIdsAreLeftToThePopup)
{
    auto* outer = new OuterMenu();
    outer->addReference();
    outer->setTarget (&target, false);
    ObjectMenuBuilder builder;
    // The returned popup is not needed: handleResult finds the command by its id in the builder,
    // which therefore must live as long as results may arrive.
    outer->createPopupMenu (builder);

    // Ids 5 to 8 are the inline entries: Rename, Tick, Locked, Hidden.
    EXPECT_TRUE (builder.handleResult (5));
    EXPECT_TRUE (builder.handleResult (6));
    // Zero is what a JUCE popup returns when it is dismissed, so it stands for no choice.
    EXPECT_FALSE (builder.handleResult (0));
    EXPECT_TRUE (builder.handleResult (ObjectMenuBuilder::firstApplicationCommandId));

    EXPECT_EQ (menuCommandRuns[0], 1);
    EXPECT_EQ (menuCommandRuns[1], 1);
    // Locked and Hidden hold ids 7 and 8, which were not passed in, so their counters confirm that
    // no neighbouring id was run by mistake.
    EXPECT_EQ (menuCommandRuns[2], 0);
    EXPECT_EQ (menuCommandRuns[3], 0);
    outer->releaseReference();
}

TEST_F (ObjectMenuBuilderTest, AMenuIsFilledInASectionNamedAfterItAndItsTarget)
{
    // Receives the section names from the execution context and stores them in an array owned by
    // the test. It holds a reference, so the array has to outlive the view.
    struct SectionRecorder : zek::ExecutionContextView
    {
        explicit SectionRecorder (juce::StringArray& s) : sections (s) {}
        void enterSection (const juce::String& name) override   { sections.add (name); }
        juce::StringArray& sections;
    };

    juce::StringArray sections;
    auto& context = zek::getCurrentExecutionContext();
    auto recorder = std::make_unique<SectionRecorder> (sections);
    // The context takes over the unique_ptr in the next call, so the plain pointer is kept for
    // removing the view later.
    auto* view = recorder.get();
    context.addView (std::move (recorder));

    SingleMenu aimed;
    aimed.setTarget (&target, false);
    SingleMenu named;
    named.name.setValue ("Tools");

    for (auto* menu : { static_cast<ObjectMenu*> (&aimed), static_cast<ObjectMenu*> (&named) })
    {
        ObjectMenuBuilder builder;
        menu->createPopupMenu (builder);
    }

    // Must happen before sections goes out of scope, as the context outlives this test and would
    // otherwise keep a view referring to a dead array.
    context.removeView (view);
    EXPECT_EQ (sections, juce::StringArray ({ "Menu Mute with target Mute", "Menu Tools with target <none>" }));

    // Unnamed and without target, the menu is named after its class.
    SingleMenu bare;
    EXPECT_EQ (bare.getName(), "Inner things");
}

// Checks showAt in three situations: a single entry run directly, a popup that is shown and
// dismissed, and a menu with nothing in it. The last argument is what permits running without a
// popup.
TEST_F (ObjectMenuBuilderTest, ShowingRunsTheChosenEntryOrNothingWhenDismissed)
{
    SingleMenu single;
    single.setTarget (&target, false);

    // Run directly, a popup of one entry shows nothing.
    EXPECT_TRUE (single.showAt (-1, -1, true));
    EXPECT_EQ (menuCommandRuns[0], 1);

    // Shown, it waits for the user: dismissed from a timer, it runs nothing.
    struct Dismisser : juce::Timer
    {
        // Looks on each tick for a visible desktop window named "menu", the name JUCE gives its
        // popup windows. Until one appears it just counts the tick.
        void timerCallback() override
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i))
                    if (window->isShowing() && window->getName() == "menu")
                    {
                        // Read before dismissing, since the window and its bounds go away with the
                        // menu.
                        area = window->getScreenBounds();
                        stopTimer();
                        dismissed = juce::PopupMenu::dismissAllActiveMenus();
                        return;
                    }

            // Gives up after roughly five seconds (250 ticks of 20 ms). The flag dismissed then
            // stays false, so the test fails instead of waiting forever.
            if (++ticks > 250)
            {
                stopTimer();
                juce::PopupMenu::dismissAllActiveMenus();
            }
        }

        juce::Rectangle<int> area;
        bool dismissed = false;
        int ticks = 0;
    } dismisser;

    // Started before showAt, which does not return until the popup has closed; the timer fires
    // from the message loop running meanwhile.
    dismisser.startTimer (20);
    EXPECT_FALSE (single.showAt (10, 20, false));
    EXPECT_TRUE (dismisser.dismissed);
    // Still the one run from the direct call above; the dismissed popup added none.
    EXPECT_EQ (menuCommandRuns[0], 1);
    // Placed at the screen point.
    EXPECT_LE (std::abs (dismisser.area.getX() - 10), 12) << dismisser.area.toString();

    // Nothing to offer: nothing shown.
    ListedMenu nothing;
    // No parts are listed, so fill adds nothing. The next line confirms that no menu was left
    // open, as dismissAllActiveMenus returns false when there is none.
    EXPECT_FALSE (nothing.showAt (-1, -1, false));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (ObjectMenuBuilderTest, ClassNamesThatNameNoConcreteCommandOrMenuAddNothing)
{
    ObjectMenuBuilder builder;

    // The names stand for three kinds of failure: no such class, the base class itself, and a
    // class that is not a command. The list for menus below adds a command's name, which is no
    // menu either.
    for (auto* name : { "NoSuchCommand", "ObjectCommand", "Boolean" })
        builder.addCommandByClassName (name, &target);

    for (auto* name : { "NoSuchMenu", "ObjectMenu", "Boolean", "RenameCommand" })
        builder.addMenuByClassName (name, &target, false, true);

    EXPECT_TRUE (builder.isEmpty());

    // The same calls with valid names do add entries. Because Rename comes first, the sub-menu is
    // not alone and keeps its title "Mute" and its separator.
    builder.addCommandByClassName ("RenameCommand", &target);
    builder.addMenuByClassName ("InnerMenu", &target, true, true);
    EXPECT_EQ (describe (builder.getRootPopup()),
               "Rename now\n---\nMute:\n  Rename now\n  ---\n  Tick Command [ticked]\n  Locked Command [off]\n");
}

} // namespace
} // namespace flox::test
