#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/LoadFromStateObjectCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Flox/Menu/CreateFromVariableTemplatesObjectMenu.h"
#include "Flox/Menu/CreateObjectMenu.h"
#include "Flox/Menu/SetPresetsObjectMenu.h"
#include "Flox/Menu/Tests/HeldMenus.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** The objects the menus offer: one C++ type per class. */
class CrmThing : public zek::Object
{
public:
    zek::StringObject name;
};

template <int id>
class CrmThingOf : public CrmThing {};

/** What the menus are aimed at: lists of things and of knobs, and a plain string. */
class CrmHolder : public zek::Object
{
public:
    zek::ObjectOwnedVector things, knobs, moreKnobs;
    zek::StringObject title;
};

/** A layout noting the children it is asked to show, and a widget to make in it. */
class CrmShowingLayout : public VectorLayout
{
public:
    void showChild (Widget& child) override         { shown.push_back (&child); }

    std::vector<Widget*> shown;
};

class CrmPanel : public NewWidget
{
public:
    juce::Component* createJuceObject() override    { return new juce::Component(); }
};

template <class Type, int id>
struct CrmClass : zek::CppClassOf<Type, CrmClass<Type, id>>
{
    using Description = typename zek::CppClassOf<Type, CrmClass<Type, id>>::Description;
    CrmClass (Description d) : zek::CppClassOf<Type, CrmClass<Type, id>> (std::move (d)) {}
};

/** A thing class below "CrmThing" with the friendly name given and more attributes. */
template <int id>
struct CrmThingClass : CrmClass<CrmThingOf<id>, id>
{
    CrmThingClass (const char* friendlyName, std::vector<std::pair<juce::String, juce::String>> more = {},
                   const char* base = "CrmThing", bool abstract = false)
        : CrmClass<CrmThingOf<id>, id> ({ base, abstract, withFriendlyName (friendlyName, std::move (more)) }) {}

    static std::vector<std::pair<juce::String, juce::String>> withFriendlyName (const char* friendlyName,
                                                                             std::vector<std::pair<juce::String, juce::String>> more)
    {
        more.emplace_back ("friendlyName", juce::String (friendlyName).quoted());
        return more;
    }
};

struct CrmBaseClass : CrmClass<CrmThing, 100>
{
    CrmBaseClass() : CrmClass ({ "Object", true, {},
                                 { ZEK_VARIABLE (CrmThing, name, "String", false) } }) {}
};

// Plain things, in registration order that the menu must not keep.
struct CrmZedClass : CrmThingClass<1>       { CrmZedClass() : CrmThingClass ("zed") {} };
struct CrmBravoClass : CrmThingClass<2>     { CrmBravoClass() : CrmThingClass ("Bravo") {} };
struct CrmAlphaClass : CrmThingClass<3>     { CrmAlphaClass() : CrmThingClass ("alpha") {} };
struct CrmHeldClass : CrmThingClass<4>      { CrmHeldClass() : CrmThingClass ("Held", { { "requiresAncestorOfClass", "CrmHolder" } }) {} };
struct CrmSecretClass : CrmThingClass<5>    { CrmSecretClass() : CrmThingClass ("Hush", { { "secret", "true" } }) {} };
// In nested libraries.
struct CrmInnerClass : CrmThingClass<6>     { CrmInnerClass() : CrmThingClass ("Inner Thing") {} };
struct CrmMixedClass : CrmThingClass<7>     { CrmMixedClass() : CrmThingClass ("Mixed A") {} };
struct CrmDeepClass : CrmThingClass<8>      { CrmDeepClass() : CrmThingClass ("Deep Thing") {} };
// Never offered.
struct CrmAbstractClass : CrmThingClass<9>  { CrmAbstractClass() : CrmThingClass ("Abstract", {}, "CrmThing", true) {} };
struct CrmHiddenClass : CrmThingClass<10>   { CrmHiddenClass() : CrmThingClass ("Hidden", { { "creatableInteractively", "false" } }) {} };
struct CrmStrayClass : CrmThingClass<11>    { CrmStrayClass() : CrmThingClass ("Stray", {}, "Object") {} };
struct CrmOrphanClass : CrmThingClass<12>   { CrmOrphanClass() : CrmThingClass ("Orphan", { { "requiresAncestorOfClass", "CrmPanel" } }) {} };

// Knobs: a class with presets, one kept secret, and a class whose presets a knob takes itself.
struct CrmKnobClass : CrmThingClass<20>
{
    CrmKnobClass() : CrmThingClass ("Knob", { { "presets", "{bigKnob = 'CrmKnob {name = \"big\"}, gap = void, "
                                                            "smallKnob = {name = \"small\"}, ghost = 'CrmNowhere {name = \"g\"}, "
                                                            "hush = 'CrmSecretKnob {name = \"h\"}, "
                                                            "orphan = 'CrmOrphan {name = \"o\"}}" } }) {}
};
struct CrmSecretKnobClass : CrmThingClass<21>  { CrmSecretKnobClass() : CrmThingClass ("Secret Knob", { { "secret", "true" } }, "CrmKnob") {} };

// A dial has a create command of its own.
struct CrmDialClass : CrmThingClass<22>        { CrmDialClass() : CrmThingClass ("Dial", {}, "Object") {} };
class CrmDialCreateCommand : public DefaultCreateCommand {};
struct CrmDialCreateCommandClass : CrmClass<CrmDialCreateCommand, 203>  { CrmDialCreateCommandClass() : CrmClass ({ "DefaultCreateCommand" }) {} };

struct CrmHolderClass : CrmClass<CrmHolder, 200>
{
    CrmHolderClass() : CrmClass ({ "Object", false, {},
                                   { ZEK_VARIABLE (CrmHolder, things, "OwnedVector(CrmThing)", false),
                                     ZEK_VARIABLE (CrmHolder, knobs, "OwnedVector(CrmKnob)", false),
                                     ZEK_VARIABLE (CrmHolder, title, "String", false),
                                     ZEK_VARIABLE (CrmHolder, moreKnobs, "OwnedVector(CrmKnob)", false) } }) {}
};

struct CrmShowingLayoutClass : CrmClass<CrmShowingLayout, 201>  { CrmShowingLayoutClass() : CrmClass ({ "VectorLayout" }) {} };
struct CrmPanelClass : CrmClass<CrmPanel, 202>                  { CrmPanelClass() : CrmClass ({ "NewWidget" }) {} };

//==============================================================================
/** A library of the test tree with a name and the sub-libraries it is given. */
class CrmLibrary : public zek::Library
{
public:
    explicit CrmLibrary (juce::String libraryName) : libraryName (std::move (libraryName)) {}
    ~CrmLibrary() override                          { undeclare(); }

    juce::String getLibraryName() const override    { return libraryName; }

    template <class ClassType>
    CrmLibrary& with (const char* className)        { addClass<ClassType> (className); return *this; }
    CrmLibrary& with (std::unique_ptr<CrmLibrary> sub) { addLibrary (std::move (sub)); return *this; }

private:
    juce::String libraryName;
};

/*  CrmTest                 Zed, Bravo, Alpha, Held, Hush (secret) and the support classes
      Lone                  nothing of its own
        Inner               Inner Thing
      Mixed                 Mixed A
        Deep                Deep Thing
      Empty                 only classes never offered
*/
std::unique_ptr<CrmLibrary> makeCreateMenuTestLibrary()
{
    auto inner = std::make_unique<CrmLibrary> ("Inner");
    inner->with<CrmInnerClass> ("CrmInner");

    auto lone = std::make_unique<CrmLibrary> ("Lone");
    lone->with (std::move (inner));

    auto deep = std::make_unique<CrmLibrary> ("Deep");
    deep->with<CrmDeepClass> ("CrmDeep");

    auto mixed = std::make_unique<CrmLibrary> ("Mixed");
    mixed->with (std::move (deep)).with<CrmMixedClass> ("CrmMixed");

    auto empty = std::make_unique<CrmLibrary> ("Empty");
    empty->with<CrmAbstractClass> ("CrmAbstract").with<CrmHiddenClass> ("CrmHidden")
          .with<CrmStrayClass> ("CrmStray").with<CrmOrphanClass> ("CrmOrphan");

    auto root = std::make_unique<CrmLibrary> ("CrmTest");
    root->with<CrmBaseClass> ("CrmThing").with<CrmZedClass> ("CrmZed").with<CrmBravoClass> ("CrmBravo")
         .with<CrmAlphaClass> ("CrmAlpha").with<CrmHeldClass> ("CrmHeld").with<CrmSecretClass> ("CrmSecret")
         .with<CrmKnobClass> ("CrmKnob").with<CrmSecretKnobClass> ("CrmSecretKnob")
         .with<CrmHolderClass> ("CrmHolder").with<CrmShowingLayoutClass> ("CrmShowingLayout")
         .with<CrmPanelClass> ("CrmPanel").with<CrmDialClass> ("CrmDial")
         .with<CrmDialCreateCommandClass> ("CrmDialCreateCommand");
    root->with (std::move (lone)).with (std::move (mixed)).with (std::move (empty));
    return root;
}

/** A popup as one line: entries by text, "--" for a separator, "#" before a header, sub-menus in []. */
juce::String describePopup (const juce::PopupMenu& popup)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
    {
        auto& item = it.getItem();

        if (item.isSeparator)
            parts.add ("--");
        else if (item.isSectionHeader)
            parts.add ("#" + item.text);
        else if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describePopup (*item.subMenu) + "]");
        else
            parts.add (item.text);
    }

    return parts.joinIntoString (", ");
}

/** The first entry of popup (sub-menus searched) whose text is text, or null. */
const juce::PopupMenu::Item* findEntry (const juce::PopupMenu& popup, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}

class CreateObjectMenuTest : public SkinFolderTest, public HeldMenus
{
protected:
    CreateObjectMenuTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (makeCreateMenuTestLibrary());
        holder = dynamic_cast<CrmHolder*> (zek::findClass ("CrmHolder")->createObject());
        holder->addReference();
    }

    ~CreateObjectMenuTest() override
    {
        juce::ModifierKeys::currentModifiers = {};

        releaseMenus();
        holder->releaseReference();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("CrmTest");
    }

    /** The popup of menu as one line, filled through builder. */
    static juce::String describe (ObjectMenu& menu, ObjectMenuBuilder& builder)
    {
        return describePopup (menu.createPopupMenu (builder));
    }

    static juce::String describe (ObjectMenu& menu)
    {
        ObjectMenuBuilder builder;
        return describe (menu, builder);
    }

    /** A create menu over the holder's things with the given flags. */
    CreateObjectMenu* thingsMenu (bool subMenus = true, bool headers = false)
    {
        return hold (new CreateObjectMenu (&holder->things, nullptr, {}, nullptr, subMenus, nullptr, headers));
    }

    static void holdSecretModifiers()
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    }

    CrmHolder* holder = nullptr;
};

//==============================================================================
TEST_F (CreateObjectMenuTest, TheFourMenusAreConcreteMenusOfTheLibrary)
{
    for (auto* className : { "CreateObjectMenu", "CreateFromPresetsObjectMenu", "CreateFromVariableTemplatesObjectMenu",
                             "SetPresetsObjectMenu" })
    {
        SCOPED_TRACE (className);
        auto* cls = zek::findClass (className);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_TRUE (cls->inheritsFrom (ObjectMenuClass::getInstance()));
        auto* made = cls->createObject();
        ASSERT_NE (made, nullptr);
        made->addReference();
        EXPECT_EQ (made->getClass(), cls);
        made->releaseReference();
    }
}

TEST_F (CreateObjectMenuTest, ClassesAreGroupedByLibraryAsTheFlagsSay)
{
    // The top-level library holds only CrmTest's offered classes: it is hoisted, and so is Lone.
    // Names in code-point order: capitals first. The secret class is left out without Ctrl+Alt.
    struct Case { bool subMenus, headers; const char* expected; };
    const Case cases[] =
    {
        { true,  false, "Inner[Inner Thing], Mixed[Deep[Deep Thing], Mixed A], Bravo, Held, Knob, alpha, zed" },
        { false, true,  "#Inner, Inner Thing, #Mixed, Deep[Deep Thing], Mixed A, #Other, Bravo, Held, Knob, alpha, zed" },
        { false, false, "Inner Thing, --, Deep Thing, --, Mixed A, --, Bravo, Held, Knob, alpha, zed" },
        { true,  true,  "Inner[Inner Thing], Mixed[#Deep, Deep Thing, #Other, Mixed A], Bravo, Held, Knob, alpha, zed" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("sub-menus ") + (c.subMenus ? "on" : "off") + ", headers " + (c.headers ? "on" : "off"));
        EXPECT_EQ (describe (*thingsMenu (c.subMenus, c.headers)), c.expected);
    }

    // Ctrl+Alt brings the secret class in, marked as such.
    holdSecretModifiers();
    EXPECT_EQ (describe (*thingsMenu()), "Inner[Inner Thing], Mixed[Deep[Deep Thing], Mixed A], Bravo, Held, Hush (secret), Knob, Secret Knob (secret), alpha, zed");
}

TEST_F (CreateObjectMenuTest, OnlyClassesCreatableUnderTheTargetAreCollected)
{
    // From one library, with an explicit base: the root's own classes, no sub-groups of nothing.
    auto* mixed = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("CrmTest/Mixed");
    ASSERT_NE (mixed, nullptr);
    CreatableClassGroup group;
    collectCreatableClasses (group, *mixed, &holder->things, zek::findClass ("CrmThing"), "Pre");
    EXPECT_EQ (group.name, "PreMixed");
    EXPECT_EQ (group.library, mixed);
    ASSERT_EQ (group.subGroups.size(), 1u);
    EXPECT_EQ (group.subGroups[0].name, "PreMixedDeep");
    ASSERT_EQ (group.classes.size(), 1u);
    EXPECT_EQ (group.classes[0], zek::findClass ("CrmMixed"));

    // The "Held" class needs a holder above the target; a target outside one does not get it.
    auto* outside = zek::findClass ("CrmHolder")->createObject();
    outside->addReference();
    auto* base = zek::findClass ("CrmThing");
    EXPECT_TRUE (isCreatableUnder (*zek::findClass ("CrmHeld"), &holder->things, base));
    EXPECT_FALSE (isCreatableUnder (*zek::findClass ("CrmHeld"), nullptr, base));
    EXPECT_TRUE (isCreatableUnder (*zek::findClass ("CrmHeld"), outside, base));     // the target itself counts
    EXPECT_FALSE (isCreatableUnder (*zek::findClass ("CrmOrphan"), &holder->things, base));
    EXPECT_FALSE (isCreatableUnder (*zek::findClass ("CrmStray"), &holder->things, base));
    EXPECT_TRUE (isCreatableUnder (*zek::findClass ("CrmStray"), &holder->things, nullptr));
    outside->releaseReference();

    // Empty answers: a base nothing concrete derives from, or a library with nothing to offer.
    EXPECT_FALSE (thingsMenu()->isEmpty());
    auto* abstractOnly = hold (new CreateObjectMenu (&holder->things, zek::findClass ("CrmAbstract"), {}));
    EXPECT_TRUE (abstractOnly->isEmpty());
    EXPECT_EQ (describe (*abstractOnly), "");
    auto* emptyLibrary = hold (new CreateObjectMenu (&holder->things, nullptr, {}, nullptr, true,
                                                     zek::TopLevelLibrary::getInstance()->findLibraryByPath ("CrmTest/Empty")));
    EXPECT_TRUE (emptyLibrary->isEmpty());
}

TEST_F (CreateObjectMenuTest, EntriesCreateTheirClassInTheTargetWithThePrefixGiven)
{
    auto* menu = thingsMenu();
    menu->entryPrefix = "Create";
    ObjectMenuBuilder builder;
    const auto popup = menu->createPopupMenu (builder);
    EXPECT_EQ (describePopup (popup), "Inner[Create Inner Thing], Mixed[Deep[Create Deep Thing], Create Mixed A], "
                                      "Create Bravo, Create Held, Create Knob, Create alpha, Create zed");

    auto* bravo = findEntry (popup, "Create Bravo");
    ASSERT_NE (bravo, nullptr);
    EXPECT_TRUE (builder.handleResult (bravo->itemID));
    ASSERT_EQ (holder->things.getNumElements(), 1);
    EXPECT_EQ (holder->things.getElement (0)->getClass(), zek::findClass ("CrmBravo"));

    // The menu's name is its target's, never a class's.
    EXPECT_EQ (menu->getName(), holder->things.getName());
    EXPECT_EQ (hold (new CreateObjectMenu())->getName(), "");
}

TEST_F (CreateObjectMenuTest, IconsFallBackFromMenuItemsToOverlayToClassIcon)
{
    const juce::Image icon (juce::Image::ARGB, 16, 16, true);
    // Bravo has all three icons, alpha an overlay and a class icon, zed only a class icon.
    for (auto* path : { "MenuItems/CrmBravo.png", "Class/Overlay/CrmBravo.png", "Class/CrmBravo.png",
                        "Class/Overlay/CrmAlpha.png", "Class/CrmAlpha.png", "Class/CrmZed.png",
                        "Class/Overlay/CrmThing.png", "MenuItems/CrmTestMixedLibrary.png" })
        writeImage (path, icon);
    clearIconPathCaches();

    struct Case { const char* className; const char* expected; };
    const Case cases[] =
    {
        { "CrmBravo", "MenuItems/CrmBravo.png" },
        { "CrmAlpha", "Class/Overlay/CrmAlpha.png" },
        { "CrmZed",   "Class/Overlay/CrmThing.png" },     // a base's overlay comes before the class icon
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        DefaultCreateCommand command (&holder->things, zek::findClass (c.className));
        EXPECT_EQ (command.getIconPath(), c.expected);
    }

    // The menu shows its base class's icon by the same rule.
    EXPECT_EQ (thingsMenu()->getIconPath(), "Class/Overlay/CrmThing.png");

    folder.getChildFile ("Class/Overlay/CrmThing.png").deleteFile();
    clearIconPathCaches();
    SkinImageCache::clear();
    DefaultCreateCommand zed (&holder->things, zek::findClass ("CrmZed"));
    EXPECT_EQ (zed.getIconPath(), "Class/CrmZed.png");

    // A library's sub-menu shows its group's image when the skin has it.
    ObjectMenuBuilder builder;
    const auto popup = thingsMenu()->createPopupMenu (builder);
    auto* mixed = findEntry (popup, "Mixed");
    ASSERT_NE (mixed, nullptr);
    EXPECT_NE (mixed->image, nullptr);
    auto* inner = findEntry (popup, "Inner");
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->image, nullptr);
}

TEST_F (CreateObjectMenuTest, ANewWidgetInALayoutIsShownThere)
{
    auto* layout = dynamic_cast<CrmShowingLayout*> (zek::findClass ("CrmShowingLayout")->createObject());
    layout->addReference();
    auto* command = new DefaultCreateCommand (&layout->widgets, zek::findClass ("CrmPanel"));
    command->addReference();
    command->run (zek::getCurrentExecutionContext());

    ASSERT_EQ (layout->getNumWidgets(), 1);
    ASSERT_EQ (layout->shown.size(), 1u);
    EXPECT_EQ (layout->shown[0], layout->getWidget (0));

    command->releaseReference();
    layout->releaseReference();
}

//==============================================================================
TEST_F (CreateObjectMenuTest, PresetsAreOfferedInOrderWithSeparatorsForVoidEntries)
{
    auto* menu = hold (new CreateFromPresetsObjectMenu (&holder->knobs, nullptr, {}, {}, juce::String ("presets")));

    // The unknown class and the one needing a panel above are skipped; the secret one needs Ctrl+Alt.
    EXPECT_EQ (describe (*menu), "Big Knob, --, Small Knob");

    holdSecretModifiers();
    ObjectMenuBuilder builder;
    const auto popup = menu->createPopupMenu (builder);
    EXPECT_EQ (describePopup (popup), "Big Knob, --, Small Knob, Hush");

    auto* hush = findEntry (popup, "Hush");
    ASSERT_NE (hush, nullptr);
    EXPECT_EQ (hush->colour, secretCommandColour);
    EXPECT_EQ (findEntry (popup, "Big Knob")->colour, plainEntryColour);
    EXPECT_NE (dynamic_cast<SecretCommand*> (builder.getCommand (hush->itemID - 1)), nullptr);   // asks before it runs

    // A preset without class expression is made of the element class, from its State.
    auto* small = findEntry (popup, "Small Knob");
    ASSERT_NE (small, nullptr);
    EXPECT_TRUE (builder.handleResult (small->itemID));
    ASSERT_EQ (holder->knobs.getNumElements(), 1);
    auto* made = dynamic_cast<CrmThing*> (holder->knobs.getElement (0));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getClass(), zek::findClass ("CrmKnob"));
    EXPECT_EQ (made->name.getValue(), "small");

    // The class attribute itself was left as declared.
    auto declared = zek::findClass ("CrmKnob")->getAttribute ("presets");
    EXPECT_EQ (declared->findVariableValue ("smallKnob")->getClassExpression(), nullptr);
}

TEST_F (CreateObjectMenuTest, PresetCommandsAreOfTheGivenClassOrMadeFromTheState)
{
    auto preset = zek::findClass ("CrmKnob")->getAttribute ("presets")->findVariableValue ("bigKnob");

    auto* fromState = hold (new CreateFromPresetsObjectMenu (&holder->knobs, nullptr, "Knobs", {}, juce::String ("presets")));
    auto* stateCommand = fromState->createPresetCommand ("bigKnob", preset);
    ASSERT_NE (dynamic_cast<StateCreateCommand*> (stateCommand), nullptr);
    stateCommand->addReference();
    EXPECT_EQ (stateCommand->getCaption(), "Big Knob");
    EXPECT_EQ (stateCommand->getTarget(), &holder->knobs);
    EXPECT_EQ (dynamic_cast<StateCreateCommand*> (stateCommand)->state.getState(), preset);
    stateCommand->releaseReference();

    auto* byClass = hold (new CreateFromPresetsObjectMenu (&holder->knobs, zek::findClass ("DefaultCreateCommand"), {}, {},
                                                           juce::String ("presets")));
    auto* defaultCommand = dynamic_cast<DefaultCreateCommand*> (byClass->createPresetCommand ("bigKnob", preset));
    ASSERT_NE (defaultCommand, nullptr);
    defaultCommand->addReference();
    EXPECT_EQ (defaultCommand->getClassToCreate(), zek::findClass ("CrmKnob"));
    defaultCommand->releaseReference();

    // Without a command class, a class with a create command of its own gets that command.
    auto dialPreset = zek::State::readFromText (zek::getCurrentExecutionContext(), "'CrmDial {}", "test");
    ASSERT_NE (dialPreset, nullptr);
    auto* dialCommand = fromState->createPresetCommand ("bigDial", dialPreset);
    ASSERT_NE (dynamic_cast<CrmDialCreateCommand*> (dialCommand), nullptr);
    dialCommand->addReference();
    EXPECT_EQ (dynamic_cast<CrmDialCreateCommand*> (dialCommand)->getClassToCreate(), zek::findClass ("CrmDial"));
    dialCommand->releaseReference();

    // Presets given to the menu are used as they are; a list that is no list of entries offers nothing.
    auto given = zek::State::readFromText (zek::getCurrentExecutionContext(), "{firstOne = 'CrmKnob {name = \"f\"}}", "test");
    ASSERT_NE (given, nullptr);
    EXPECT_EQ (describe (*hold (new CreateFromPresetsObjectMenu (&holder->knobs, nullptr, {}, {}, given))), "First One");
    EXPECT_EQ (describe (*hold (new CreateFromPresetsObjectMenu (&holder->knobs, nullptr, {}, {}, zek::makeState (1)))), "");
    EXPECT_EQ (describe (*hold (new CreateFromPresetsObjectMenu (&holder->things, nullptr, {}, {}, juce::String ("presets")))), "");
}

TEST_F (CreateObjectMenuTest, VariableTemplatesGiveOneSubMenuPerVectorWithPresets)
{
    auto* menu = hold (new CreateFromVariableTemplatesObjectMenu (holder));
    EXPECT_EQ (describe (*menu), holder->knobs.getName() + "[Big Knob, --, Small Knob], "
                                  + holder->moreKnobs.getName() + "[Big Knob, --, Small Knob]");
}

TEST_F (CreateObjectMenuTest, SetPresetsLoadsAPresetIntoTheTarget)
{
    auto* knob = dynamic_cast<CrmThing*> (zek::findClass ("CrmKnob")->createObject());
    holder->knobs.append (knob, false);

    auto* menu = hold (new SetPresetsObjectMenu (knob));
    ObjectMenuBuilder builder;
    const auto popup = menu->createPopupMenu (builder);
    // Void entries are not set apart here: a separator would have to come from them.
    EXPECT_EQ (describePopup (popup), "Big Knob, Gap, Small Knob, Ghost, Hush, Orphan");

    auto* big = findEntry (popup, "Big Knob");
    ASSERT_NE (big, nullptr);
    EXPECT_NE (dynamic_cast<LoadFromStateObjectCommand*> (builder.getCommand (big->itemID - 1)), nullptr);
    EXPECT_TRUE (builder.handleResult (big->itemID));
    EXPECT_EQ (knob->name.getValue(), "big");

    // A class without presets offers nothing.
    EXPECT_EQ (describe (*hold (new SetPresetsObjectMenu (holder))), "");
}

} // namespace
} // namespace flox::test
