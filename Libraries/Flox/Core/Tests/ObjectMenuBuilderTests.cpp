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

template <int kind>
struct CountedCommand : Command<zek::Boolean>
{
    bool isTickable() override      { return kind == 1; }
    void execute (zek::ExecutionContext&) override  { ++menuCommandRuns[kind]; }
};

template <int kind>
class CountedCommandClass : public zek::CppClassOf<CountedCommand<kind>, CountedCommandClass<kind>>
{
public:
    explicit CountedCommandClass (std::vector<std::pair<juce::String, juce::String>> attributes = {})
        : zek::CppClassOf<CountedCommand<kind>, CountedCommandClass<kind>> ({ "ObjectCommand", false, std::move (attributes) }) {}
};

struct RenameCommandClass : CountedCommandClass<0>
{
    RenameCommandClass() : CountedCommandClass (std::vector<std::pair<juce::String, juce::String>> { { "shortDescription", "\"Rename now\"" } }) {}
};
struct TickCommandClass : CountedCommandClass<1> {};
struct LockedCommandClass : CountedCommandClass<2> {};
struct HiddenCommandClass : CountedCommandClass<3> {};

ObjectCommand* makeCommand (const char* cls, zek::Object* target)
{
    auto* command = dynamic_cast<ObjectCommand*> (zek::findClass (cls)->createObject());
    command->setTarget (target, false);
    return command;
}

/** Rename, then (after a separator) Tick, Locked (disabled) and a hidden command. */
struct InnerMenu : Menu<zek::Boolean>
{
    void addEntries (ObjectMenuBuilder& builder) override
    {
        builder.addCommand (makeCommand ("RenameCommand", getTarget()));
        auto* tick = makeCommand ("TickCommand", getTarget());
        tick->ticked.setValue (true);
        builder.addCommand (tick, true);
        auto* locked = makeCommand ("LockedCommand", getTarget());
        locked->enabled.setValue (false);
        builder.addCommand (locked);
        builder.addCommand (makeCommand ("HiddenCommand", getTarget()), false, true);
    }
};

/** The inner menu as a sub-menu, then inline after a separator. */
struct OuterMenu : Menu<zek::Boolean>
{
    void addEntries (ObjectMenuBuilder& builder) override
    {
        InnerMenu inner;
        inner.setTarget (getTarget(), false);
        builder.addMenu (&inner, false);
        builder.addMenu (&inner, true, true);
    }
};

struct SingleMenu : Menu<zek::Boolean>
{
    void addEntries (ObjectMenuBuilder& builder) override   { builder.addCommand (makeCommand ("RenameCommand", getTarget())); }
};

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
    ~MenuCommandsLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "MenuCommandsTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<RenameCommandClass>            ("RenameCommand"),
        zek::registerClass<TickCommandClass>              ("TickCommand"),
        zek::registerClass<LockedCommandClass>            ("LockedCommand"),
        zek::registerClass<HiddenCommandClass>            ("HiddenCommand"),
        zek::registerClass<MenuTypeClass<InnerMenu, 1>>   ("InnerMenu"),
        zek::registerClass<MenuTypeClass<OuterMenu, 2>>   ("OuterMenu"),
        zek::registerClass<MenuTypeClass<SingleMenu, 3>>  ("SingleMenu"),
    };
};

class ObjectMenuBuilderTest : public FloxModelTest
{
protected:
    ObjectMenuBuilderTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MenuCommandsLibrary>());
        std::fill (std::begin (menuCommandRuns), std::end (menuCommandRuns), 0);
    }

    ~ObjectMenuBuilderTest() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("MenuCommandsTest");
    }

    /** The items of menu, one a line: "text [enabled] [ticked]", "---", or a sub-menu's title and its
        items indented. */
    static juce::String describe (const juce::PopupMenu& menu, const juce::String& indent = {})
    {
        juce::String text;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            auto& item = i.getItem();

            if (item.isSeparator)
                text << indent << "---\n";
            else if (item.subMenu != nullptr)
                text << indent << item.text << ":\n" << describe (*item.subMenu, indent + "  ");
            else
                text << indent << item.text << (item.isEnabled ? "" : " [off]") << (item.isTicked ? " [ticked]" : "") << "\n";
        }

        return text;
    }

    zek::Boolean target;
};

TEST_F (ObjectMenuBuilderTest, BuildsSubMenusInlineEntriesAndSeparatorsAndRevealsHiddenCommandsWithCtrlAlt)
{
    OuterMenu outer;
    outer.setTarget (&target, false);

    ObjectMenuBuilder plain;
    outer.addEntries (plain);
    EXPECT_EQ (describe (plain.createPopupMenu()),
               "Inner things:\n"
               "  Rename now\n"
               "  ---\n"
               "  Tick Command [ticked]\n"
               "  Locked Command [off]\n"
               "---\n"
               "Rename now\n"
               "---\n"
               "Tick Command [ticked]\n"
               "Locked Command [off]\n");
    EXPECT_EQ (plain.getNumCommands(), 6);

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    ObjectMenuBuilder revealed;
    InnerMenu inner;
    inner.setTarget (&target, false);
    inner.addEntries (revealed);
    EXPECT_EQ (describe (revealed.createPopupMenu()), "Rename now\n---\nTick Command [ticked]\nLocked Command [off]\nHidden Command\n");

    // Alt alone reveals nothing.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    EXPECT_FALSE (areSecretModifiersDown());
}

TEST_F (ObjectMenuBuilderTest, AChosenItemRunsItsCommandWhenItCan)
{
    OuterMenu outer;
    outer.setTarget (&target, false);
    ObjectMenuBuilder builder;
    outer.addEntries (builder);

    // Items 4 to 6 are the inline entries: Rename, Tick, Locked.
    EXPECT_TRUE (builder.runChosenItem (4));
    EXPECT_TRUE (builder.runChosenItem (5));
    EXPECT_FALSE (builder.runChosenItem (6));
    EXPECT_FALSE (builder.runChosenItem (0));
    EXPECT_FALSE (builder.runChosenItem (7));

    EXPECT_EQ (menuCommandRuns[0], 1);
    EXPECT_EQ (menuCommandRuns[1], 1);
    EXPECT_EQ (menuCommandRuns[2], 0);
}

TEST_F (ObjectMenuBuilderTest, AMenuOfOneCommandRunsItDirectlyAndAnEmptyOneShowsNothing)
{
    juce::Component anchor;
    SingleMenu single;
    single.setTarget (&target, false);

    EXPECT_TRUE (single.showAsPopup (anchor, true));
    EXPECT_EQ (menuCommandRuns[0], 1);

    struct EmptyMenu : ObjectMenu {} empty;
    EXPECT_FALSE (empty.showAsPopup (anchor, true));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    // Released at once when it offers nothing: no leak is left behind.
    auto* counted = new EmptyMenu();
    counted->addReference();
    showPopupMenu (counted, nullptr, -1, -1);
    showPopupMenu (nullptr, nullptr, -1, -1);
}

} // namespace
} // namespace flox::test
