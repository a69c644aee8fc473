/*
 * Tests how object menus become popups: which commands are offered, their icons, live entries and
 * sub-menus, and the life of a menu shown on screen. A test stores a function in the static
 * MenuSubjectMenu::filler; creating the popup calls fill, which passes the builder to that
 * function, and the test then inspects the resulting items. ObjectMenuTestLibrary registers the
 * test classes so that menus can also be found by class name. Static counters record command runs
 * and living menus. The fixture resets the shared state, and releases its menus before their
 * library is removed.
 */
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** The object menus act on: a named object with its own menu class ("MenuSubjectMenu"). */
class MenuSubject : public zek::NameableObject
{
public:
    MenuSubject() : zek::NameableObject ("Desk") {}
};

// Counts the runs of all probe commands. It is global because the commands belong to builders by
// the time they run, and the fixture sets it to zero for each test.
int menuProbeRuns = 0;

/** A command with the icon path, tickable state and live entry its test gives it. */
struct MenuProbeCommand : Command<zek::Object>
{
    juce::String iconPath;
    bool tickable = false;
    bool liveEntry = false;

    juce::String getIconPath() override         { return iconPath; }
    bool isTickable() override                  { return tickable; }
    MenuCustomWidget* createMenuItemWidget() override
    {
        // Makes a new widget on each call. Null means that the command has no live entry and is
        // shown as plain text.
        return liveEntry ? new MenuCustomWidget (new SpacerWidget (40, 17)) : nullptr;
    }

    void execute (zek::ExecutionContext&) override  { ++menuProbeRuns; }
};

// Returns the new command without taking a reference. Tests pass it straight to a builder, which
// then holds it.
MenuProbeCommand* makeProbe (zek::Object* target, const juce::String& name)
{
    auto* command = new MenuProbeCommand();
    command->name.setValue (name);
    command->setTarget (target, false);
    return command;
}

/** The entries its test sets, as a function of the builder. */
struct MenuSubjectMenu : Menu<MenuSubject>
{
    void fill (ObjectMenuBuilder& builder) override
    {
        // With no function set, the menu simply stays empty.
        if (filler)
            filler (*this, builder);
    }

    // Static because some menus are made by class name, where a test has no instance to configure
    // before it is filled. All menus of this class share it, so setting it affects each of them.
    static inline std::function<void (ObjectMenu&, ObjectMenuBuilder&)> filler;
    // Living instances, including any the class system makes for itself. Tests should compare it
    // with an earlier reading, not with a fixed number.
    static inline int alive = 0;

    MenuSubjectMenu()           { ++alive; }
    ~MenuSubjectMenu() override { --alive; }
};

// Passes itself to CppClassOf as the meta-class type, so each combination of Type and id forms a
// meta-class type of its own. The base is given by name and may be an expression.
template <class Type, int id>
struct MenuTestClass : zek::CppClassOf<Type, MenuTestClass<Type, id>>
{
    explicit MenuTestClass (const char* base) : zek::CppClassOf<Type, MenuTestClass<Type, id>> ({ base, false }) {}
};

struct MenuSubjectClass : MenuTestClass<MenuSubject, 1>               { MenuSubjectClass() : MenuTestClass ("NameableObject") {} };
struct MenuSubjectMenuClass : MenuTestClass<MenuSubjectMenu, 2>       { MenuSubjectMenuClass() : MenuTestClass ("Menu(Object)") {} };
struct MenuProbeCommandClass : MenuTestClass<MenuProbeCommand, 3>     { MenuProbeCommandClass() : MenuTestClass ("ObjectCommand") {} };

class ObjectMenuTestLibrary : public zek::Library
{
public:
    ObjectMenuTestLibrary()
    {
        addClass<MenuSubjectClass> ("MenuSubject");
        // Named after the subject's class with "Menu" added; createDefaultMenu is expected to
        // arrive at this class when given a MenuSubject.
        addClass<MenuSubjectMenuClass> ("MenuSubjectMenu");
        addClass<MenuProbeCommandClass> ("MenuProbeCommand");
    }

    // The fixture removes the library by this very name, so the two strings have to stay the same.
    juce::String getLibraryName() const override    { return "ObjectMenuTests"; }
};

/** The first item of popup that is no separator. */
const juce::PopupMenu::Item* firstItem (const juce::PopupMenu& popup)
{
    // Looks at the top level only, since the iterator does not enter sub-menus by default. The
    // pointer leads into popup and is valid only as long as popup is; it is null when there are
    // only separators or nothing at all.
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (! it.getItem().isSeparator)
            return &it.getItem();

    return nullptr;
}

// Texts of the top-level entries in menu order, without separators. Entries inside sub-menus are
// not listed.
juce::StringArray itemTexts (const juce::PopupMenu& popup)
{
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text);

    return texts;
}

/** The image of an entry's icon, invalid when it has none. */
juce::Image iconOf (const juce::PopupMenu::Item& item)
{
    // The cast gives null both for an item without an image and for a drawable of another kind, so
    // both count as having no icon.
    auto* drawable = dynamic_cast<juce::DrawableImage*> (item.image.get());
    return drawable != nullptr ? drawable->getImage() : juce::Image();
}

// Adds the test library on top of the skin folder fixture, whose writeImage supplies the icon
// files. It keeps each menu made by popupOf alive until the test is over.
class ObjectMenuTest : public SkinFolderTest
{
protected:
    ObjectMenuTest()
    {
        // The classes must be registered before a test makes or looks up its menus. The counter
        // and filler are static and would otherwise carry over from the test before.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ObjectMenuTestLibrary>());
        menuProbeRuns = 0;
        MenuSubjectMenu::filler = {};
    }

    ~ObjectMenuTest() override
    {
        // The modifier state is global to JUCE, so keys that a test pretends to hold must not stay
        // down for later tests.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();

        // Menus go before the library that holds their class is removed below.
        for (auto* menu : held)
            menu->releaseReference();

        // The stored function may capture the fixture, which is about to go.
        MenuSubjectMenu::filler = {};
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("ObjectMenuTests");
    }

    /** The popup of subject's menu filled by fill. */
    juce::PopupMenu popupOf (std::function<void (ObjectMenu&, ObjectMenuBuilder&)> fill, ObjectMenuBuilder& builder)
    {
        // Stays in place after the call, until another fill or the destructor replaces it.
        MenuSubjectMenu::filler = std::move (fill);
        auto* menu = new MenuSubjectMenu();
        // This reference keeps the menu alive after the popup is built, as the builder's commands
        // have it as their parent. The destructor gives it back.
        menu->addReference();
        menu->setTarget (&subject, true);
        held.push_back (menu);
        return menu->createPopupMenu (builder);
    }

    /** The menus made by popupOf: their commands (held by the builders) are parented to them. */
    std::vector<ObjectMenu*> held;
    MenuSubject subject;
};

//==============================================================================
TEST_F (ObjectMenuTest, SecretCommandsAreOfferedInOrangeOnlyWhileCtrlAndAltAreHeld)
{
    // Offers one plain and two wrapped commands, one of those with a sub-menu, so both ways of
    // adding a secret command are covered.
    const auto fill = [this] (ObjectMenu&, ObjectMenuBuilder& builder)
    {
        builder.addCommand (makeProbe (&subject, "Plain"));
        builder.addCommand (new SecretCommand (makeProbe (&subject, "Wrapped")));
        juce::PopupMenu sub;
        sub.addItem (99, "Inside");
        builder.addCommandWithSubMenu (new SecretCommand (makeProbe (&subject, "With sub-menu")), sub);
    };

    struct Case { const char* keys; int modifiers; juce::StringArray texts; };
    const Case cases[] =
    {
        { "none",     0,                                                                  { "Plain" } },
        { "Ctrl",     juce::ModifierKeys::ctrlModifier,                                  { "Plain" } },
        { "Ctrl+Alt", juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, { "Plain", "Wrapped", "With sub-menu" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        // Sets JUCE's global state directly in place of real key presses. It has to happen before
        // the popup is built, because that is when the entries are chosen.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        ObjectMenuBuilder builder;
        const auto popup = popupOf (fill, builder);
        // Without both keys the secret entries are absent altogether, not just disabled.
        EXPECT_EQ (itemTexts (popup), c.texts);

        // "Plain" must stay white even while the keys are held, so the colour marks the secret
        // entries alone.
        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
            EXPECT_EQ (it.getItem().colour, it.getItem().text == "Plain" ? juce::Colours::white : secretCommandColour)
                << it.getItem().text;
    }
}

TEST_F (ObjectMenuTest, EntriesShowTheCentralTenByTenPixelsOfTheirIcon)
{
    // A 30 x 20 picture whose central 10 x 10 square is red, the rest blue.
    juce::Image picture (juce::Image::ARGB, 30, 20, true);
    picture.clear (picture.getBounds(), juce::Colours::blue);
    // The centre of a 30 x 20 picture starts at x = (30 - 10) / 2 = 10 and y = (20 - 10) / 2 = 5.
    picture.clear ({ 10, 5, 10, 10 }, juce::Colours::red);
    writeImage ("MenuItems/Wide.png", picture);
    writeImage ("MenuItems/Small.png", juce::Image (juce::Image::ARGB, 6, 4, true));
    // The same valid picture is written for the generic icon, so its absence from the entry comes
    // from the rule and not from an unreadable file.
    writeImage ("Class/Object.png", picture);

    // A width and height of 0 mean that the entry must show no icon.
    struct Case { const char* path; bool tickable; int width, height; };
    const Case cases[] =
    {
        { "MenuItems/Wide.png",    false, 10, 10 },
        { "MenuItems/Small.png",   false, 6, 4 },      // clipped to the picture
        { "MenuItems/Wide.png",    true,  0, 0 },      // a tickable entry shows its tick instead
        { "Class/Object.png",      false, 0, 0 },      // the generic object icon is left out
        { "MenuItems/Missing.png", false, 0, 0 },
        { "",                      false, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + (c.tickable ? " tickable" : ""));
        ObjectMenuBuilder builder;
        const auto popup = popupOf ([&] (ObjectMenu&, ObjectMenuBuilder& b)
        {
            auto* probe = makeProbe (&subject, "Probe");
            probe->iconPath = c.path;
            probe->tickable = c.tickable;
            b.addCommand (probe);
        }, builder);

        auto* item = firstItem (popup);
        ASSERT_NE (item, nullptr);
        const auto icon = iconOf (*item);
        EXPECT_EQ (icon.isValid() ? icon.getWidth() : 0, c.width);
        EXPECT_EQ (icon.isValid() ? icon.getHeight() : 0, c.height);

        // Opposite corners pin the position of the cut. Moved one pixel to the right, for
        // instance, it would cover columns 11 to 20, and column 20 is blue at the (9, 9) corner.
        if (c.width == 10)
            for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (9, 9) })
                EXPECT_EQ (icon.getPixelAt (corner.x, corner.y), juce::Colours::red);
    }

    // Asked without the skip, the generic icon is an icon like any other.
    EXPECT_TRUE (loadMenuIcon ("Class/Object.png", false).isValid());
}

TEST_F (ObjectMenuTest, ASubMenuTakesTheIconNamedAfterItsTitle)
{
    writeImage ("MenuItems/Tools.png", juce::Image (juce::Image::ARGB, 16, 16, true));
    // No file is called Mixer.png, so the sub-menu titled "Mixer" can get its icon only from the
    // name with "Library" added. "Plain" has neither file and must stay without one.
    writeImage ("MenuItems/MixerLibrary.png", juce::Image (juce::Image::ARGB, 16, 16, true));

    ObjectMenuBuilder builder;
    const auto popup = popupOf ([this] (ObjectMenu&, ObjectMenuBuilder& b)
    {
        for (auto* title : { "Tools", "Mixer", "Plain" })
        {
            // Commands added between beginSubMenu and endSubMenu go into the sub-menu. Its title,
            // from which the icon is found, is given only at the end.
            b.beginSubMenu();
            b.addCommand (makeProbe (&subject, "Inside"));
            b.endSubMenu (title, true, {}, nullptr);
        }
    }, builder);

    juce::StringArray withIcons;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (iconOf (it.getItem()).isValid())
            withIcons.add (it.getItem().text);

    EXPECT_EQ (withIcons, juce::StringArray ("Tools", "Mixer"));
}

TEST_F (ObjectMenuTest, ALiveEntryTakesThePlaceOfTheTextAndFollowsTheCommandsState)
{
    // Runs the same live entry twice, as the enabled state has to reach both the popup's item and
    // the widget inside it.
    for (auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        ObjectMenuBuilder builder;
        const auto popup = popupOf ([&] (ObjectMenu&, ObjectMenuBuilder& b)
        {
            auto* probe = makeProbe (&subject, "Live");
            probe->liveEntry = true;
            probe->enabled.setValue (enabled);
            b.addCommand (probe);
        }, builder);

        auto* item = firstItem (popup);
        ASSERT_NE (item, nullptr);
        ASSERT_NE (item->customComponent, nullptr);
        // The first command of a new builder gets id 1, and a live entry uses up an id just as a
        // text entry does.
        EXPECT_EQ (item->itemID, 1);
        EXPECT_EQ (item->isEnabled, enabled);
        EXPECT_EQ (item->subMenu, nullptr);

        // The item's component wraps the entry, which is its first child.
        auto* entry = dynamic_cast<MenuCustomWidget*> (item->customComponent->getChildComponent (0));
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->isEnabled(), enabled);
    }
}

TEST_F (ObjectMenuTest, ACommandWithAnAuxiliaryMenuShowsAsARowWhoseButtonOpensTheMenu)
{
    struct Case { const char* name; bool auxiliaryActive; bool live; };
    // In both cases the auxiliary menu has one entry; they differ in whether it is enabled. The
    // live row is expected only when there is something to choose.
    const Case cases[] =
    {
        { "active auxiliary menu: the live row", true, true },
        { "nothing active in it: a plain entry", false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ObjectMenuBuilder builder;
        const auto popup = popupOf ([&] (ObjectMenu&, ObjectMenuBuilder& b)
        {
            auto* auxiliary = new MenuSubjectMenu();
            auxiliary->setTarget (&subject, false);
            auxiliary->name.setValue ("Auxiliary");
            MenuSubjectMenu::filler = [this, active = c.auxiliaryActive] (ObjectMenu&, ObjectMenuBuilder& inner)
            {
                auto* probe = makeProbe (&subject, "Auxiliary entry");
                probe->enabled.setValue (active);
                inner.addCommand (probe);
            };
            b.addCommandWithAuxiliaryMenu (makeProbe (&subject, "Main"), auxiliary);
        }, builder);

        auto* item = firstItem (popup);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->customComponent != nullptr, c.live);
        // The row's arrow opens the auxiliary menu: the toolkit's entry carries no sub-menu.
        EXPECT_EQ (item->subMenu, nullptr);

        if (c.live)
        {
            auto* entry = dynamic_cast<MenuCustomWidget*> (item->customComponent->getChildComponent (0));
            ASSERT_NE (entry, nullptr);
            // The row is the content of the menu entry, and the row in turn holds the auxiliary
            // menu that its button opens.
            auto* row = dynamic_cast<CommandWithAuxialiaryMenuWidget*> (entry->content.get());
            ASSERT_NE (row, nullptr);
            ASSERT_NE (row->menu.get(), nullptr);
            EXPECT_EQ (row->menu->getName(), "Auxiliary");
        }
        else
        {
            EXPECT_EQ (item->text, "Main");
        }

        // The command's id runs it, whichever entry shows it.
        EXPECT_TRUE (builder.handleResult (item->itemID));
    }

    // One run of "Main" for each of the two cases: 0 + 1 + 1. The auxiliary entry is not run.
    EXPECT_EQ (menuProbeRuns, 2);
}

// Checks the reflected side of menu classes by name: the abstract ObjectMenu, a generated base
// below it, the friendly name and the variables of an instance.
TEST_F (ObjectMenuTest, MenuClassesAreReflectedWithTheirGeneratedBases)
{
    auto* objectMenu = zek::findClass ("ObjectMenu");
    ASSERT_NE (objectMenu, nullptr);
    EXPECT_TRUE (objectMenu->isAbstract());
    EXPECT_EQ (objectMenu->getBaseClass(), zek::findClass ("NameableObject"));

    auto* generated = zek::findClass ("Menu(Widget)");
    ASSERT_NE (generated, nullptr);
    EXPECT_TRUE (generated->isAbstract());
    EXPECT_EQ (generated->getBaseClass(), objectMenu);
    ASSERT_NE (generated->getAttribute ("target"), nullptr);
    // The attribute is read as source text, which may carry spaces and quotes, so they are
    // stripped before the lookup: "\"Widget\"" becomes Widget.
    EXPECT_EQ (zek::findClass (generated->getAttribute ("target")->toText().trim().unquoted()), zek::findClass ("Widget"));
    EXPECT_TRUE (generated->inheritsFrom (objectMenu));

    // A menu class loses its "Menu" ending in its friendly name.
    EXPECT_EQ (zek::findClass ("MenuSubjectMenu")->getName(), "Menu Subject");

    // The name, then the target, then enabled (true by default).
    MenuSubjectMenu menu;
    for (auto* variable : { "name", "target", "enabled" })
        EXPECT_NE (menu.findVariable (variable), nullptr) << variable;
    EXPECT_TRUE (menu.enabled.getValue());
}

// Follows a default menu from its lookup by the target's class to its release after a pick, using
// a real popup and the message loop.
TEST_F (ObjectMenuTest, TheDefaultMenuIsFoundByClassShownAtTheMouseAndReleasedAfterwards)
{
    FloxLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (createDefaultMenu (nullptr, nullptr), nullptr);

    zek::Boolean noMenu;
    // An object whose class has no menu gives null, just as having no object does.
    EXPECT_EQ (createDefaultMenu (&noMenu, nullptr), nullptr);

    MenuSubjectMenu::filler = [this] (ObjectMenu&, ObjectMenuBuilder& b) { b.addCommand (makeProbe (&subject, "Pick me")); };
    auto* menu = createDefaultMenu (&subject, nullptr);
    ASSERT_NE (dynamic_cast<MenuSubjectMenu*> (menu), nullptr);
    EXPECT_EQ (menu->getTarget(), &subject);
    // The menu takes over the name of its target, which MenuSubject sets to "Desk".
    EXPECT_EQ (menu->getName(), "Desk");
    const auto aliveWithMenu = MenuSubjectMenu::alive;   // the class's default instance among them

    // The user picks the entry: it runs, and the menu goes once the popup is closed.
    struct Picker : juce::Timer
    {
        // Runs on the message thread every 20 ms and searches the desktop for the popup, which may
        // need a few ticks to appear. JUCE names its popup windows "menu".
        void timerCallback() override
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing() && window->getName() == "menu")
                    for (auto* child : window->getChildren())
                        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == "Pick me")
                        {
                            // Stopped before the press, so that a later tick cannot press the
                            // entry a second time.
                            stopTimer();
                            picked = handler->getActions().invoke (juce::AccessibilityActionType::press);
                            return;
                        }

            // Gives up on tick 251, after about 5 seconds at 20 ms each, and closes the popup.
            // picked is then still false and the test fails instead of waiting for ever.
            if (++ticks > 250)
            {
                stopTimer();
                juce::PopupMenu::dismissAllActiveMenus();
            }
        }

        bool picked = false;
        int ticks = 0;
    } picker;

    // Started before the popup is shown, so the pick can happen even if showPopupMenu returns only
    // once the popup has closed.
    picker.startTimer (20);
    showPopupMenu (menu, nullptr, -1, -1);

    // Lets messages run until the menu has gone, as its release may come after the pick. The limit
    // of 300 rounds of 20 ms is about 6 seconds, longer than the picker's 5, so a popup that was
    // dismissed late still has time to go.
    for (int i = 0; i < 300 && MenuSubjectMenu::alive == aliveWithMenu; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_TRUE (picker.picked);
    EXPECT_EQ (menuProbeRuns, 1);
    // Exactly one instance fewer: the shown menu has gone and the others remain. The menu pointer
    // must not be used from here on.
    EXPECT_EQ (MenuSubjectMenu::alive, aliveWithMenu - 1);
    // lookAndFeel is a local, and JUCE expects a look-and-feel to be out of use before it is
    // destroyed. Null brings back JUCE's own default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
} // namespace flox::test
