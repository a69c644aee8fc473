/*
 * Checks the class table of Flox's "Menu" sub-library against a hand-written list.
 * menuLibraryEntries holds the expected classes in registration order, and the first test walks it
 * to compare names, accessors, bases, attributes and variables. Two more tests look at the menu
 * bases made by the "Menu" generator and at a CreateWidgetMenu written to state and read back. The
 * last one removes the whole Flox library from the global top-level library and adds a new one,
 * walking the same list to see the lookups fail and then succeed again.
 */
#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Flox/Menu/CreateFromVariableTemplatesObjectMenu.h"
#include "Flox/Menu/CreateObjectMenu.h"
#include "Flox/Menu/CreateValueWidgetMenu.h"
#include "Flox/Menu/CreateWidgetMenu.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/Menu/ObjectOwnedVectorMemberMenu.h"
#include "Flox/Menu/ObjectOwnedVectorMenu.h"
#include "Flox/Menu/ObjectSelectionMemberMenu.h"
#include "Flox/Menu/ObjectSelectionMenu.h"
#include "Flox/Menu/SetPresetsObjectMenu.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Menu/VectorLayoutMenu.h"
#include "Flox/Menu/WidgetMenu.h"
#include "Zek/Core/ClassGenerator.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{

using MenuLibraryTest = FloxModelTest;

// Gives the static getInstance of each meta-class type the same plain function signature, so that
// one table column can hold them all.
template <class MetaClass>
zek::Class* menuLibraryAccessorOf()     { return MetaClass::getInstance(); }

/** One entry of the library in registration order: a class with its meta-class accessor, base-class
    expression, abstractness, class attributes and own variables; or (no accessor) the class
    generator of that name. */
struct MenuLibraryEntry
{
    const char* name;
    // Null marks the generator's row: it has no meta-class instance, so the loops test this
    // pointer before they call it.
    LibraryClassAccessor accessor;
    // May be a class expression such as "Menu(Widget)" as well as a plain name, since some menus
    // derive from a generated class. It is null in the generator's row.
    const char* base;
    bool abstract;
    std::vector<std::pair<const char*, const char*>> attributes;
    std::vector<LibraryVariable> variables;
};

// The order of the rows is itself under test: their names are gathered in this order and compared
// with the registered names. A new menu class therefore needs its row at the place where the
// library registers it, not at the end.
const std::vector<MenuLibraryEntry>& menuLibraryEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every test.
    static const std::vector<MenuLibraryEntry> entries
    {
        { "ObjectMenu", menuLibraryAccessorOf<ObjectMenuClass>, "NameableObject", true,
          { { "nameForFriendlyNames", "\"Menu\"" } },
          { { "target", "ObjectWeakPointer" }, { "enabled", "Boolean", false, "true" } } },
        { "Menu", nullptr, nullptr, true, {}, {} },
        { "SetPresetsObjectMenu", menuLibraryAccessorOf<SetPresetsObjectMenuClass>, "ObjectMenu", false, {}, {} },
        { "MenuCustomWidget", menuLibraryAccessorOf<MenuCustomWidgetClass>, "Object", false, {},
          { { "showSubMenu", "Boolean", false, "true" }, { "content", "OwnedPointer(Widget)" } } },
        { "ObjectOwnedVectorMemberMenu", menuLibraryAccessorOf<ObjectOwnedVectorMemberMenuClass>, "ObjectMenu", false, {}, {} },
        { "CreateObjectMenu", menuLibraryAccessorOf<CreateObjectMenuClass>, "ObjectMenu", false, {}, {} },
        { "CreateFromPresetsObjectMenu", menuLibraryAccessorOf<CreateFromPresetsObjectMenuClass>, "ObjectMenu", false, {}, {} },
        { "CreateFromVariableTemplatesObjectMenu", menuLibraryAccessorOf<CreateFromVariableTemplatesObjectMenuClass>, "ObjectMenu", false, {}, {} },
        { "ObjectOwnedVectorMenu", menuLibraryAccessorOf<ObjectOwnedVectorMenuClass>, "Menu(ObjectOwnedVector)", false, {}, {} },
        { "ObjectSelectionMenu", menuLibraryAccessorOf<ObjectSelectionMenuClass>, "Menu(ObjectSelection)", false, {}, {} },
        { "ObjectSelectionMemberMenu", menuLibraryAccessorOf<ObjectSelectionMemberMenuClass>, "Menu(ObjectWeakPointer)", false, {}, {} },
        { "CreateValueWidgetMenu", menuLibraryAccessorOf<CreateValueWidgetMenuClass>, "ObjectMenu", false, {},
          { { "targetValue", "ObjectWeakPointer" }, { "includeSubTargets", "Boolean" } } },
        { "CreateWidgetMenu", menuLibraryAccessorOf<CreateWidgetMenuClass>, "ObjectMenu", false, {},
          { { "description", "String" }, { "disableIfAlreadyExists", "Boolean" } } },
        { "WidgetMenu", menuLibraryAccessorOf<WidgetMenuClass>, "Menu(Widget)", false, {}, {} },
        { "VectorLayoutMenu", menuLibraryAccessorOf<VectorLayoutMenuClass>, "Menu(VectorLayout)", false, {}, {} },
        // The toolbar is no menu: it stays registered here, after the menus.
        { "Toolbar", menuLibraryAccessorOf<ToolbarClass>, "LegacyWidget", false, {}, {} },
    };

    return entries;
}

//==============================================================================
TEST_F (MenuLibraryTest, RegistersEveryClassInOrderWithItsBaseVariablesAndDefaults)
{
    auto* library = findFloxSubLibrary ("Menu");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Menu");

    // Collects the names while the rows are checked, so that the order can be compared in one go
    // after the loop.
    juce::StringArray expected;

    for (auto& entry : menuLibraryEntries())
    {
        SCOPED_TRACE (entry.name);

        // The "Menu" row stands for a generator, so its name must not enter expected. The
        // generator is checked by count and name after the loop.
        if (entry.accessor == nullptr)
            continue;

        expected.add (entry.name);
        auto* cls = zek::findClass (entry.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (entry.accessor(), cls);
        EXPECT_EQ (cls->getLibrary(), library);

        // Name, accessor and owning library are compared before this point, so the toolbar still
        // counts in the order check. Only the detailed comparison is left out.
        if (juce::String (entry.name) == "Toolbar")
            continue;   // its own tests check its variables

        // Passed to expectLibraryClass and read again below. If it stays null, the dynamic_cast
        // gives null too and the target check is passed over.
        LibraryObjectPtr instance;
        expectLibraryClass (*cls, entry.base, entry.abstract, entry.attributes, entry.variables, instance);

        // Every declared variable can be edited.
        for (int i = 0; i < cls->getNumVariables(); ++i)
            EXPECT_FALSE (cls->getVariableDeclarationAt (i)->isReadOnly()) << i;

        // A menu made by name has no target.
        if (auto* menu = dynamic_cast<ObjectMenu*> (instance.get()))
            EXPECT_FALSE (menu->hasTarget());
    }

    // Arrays of strings are equal only with the same names in the same order, so a class that is
    // added, dropped or moved shows up here.
    EXPECT_EQ (registeredClassNames (*library), expected);

    // Stops the test on a wrong count, because the next line reads generator 0.
    ASSERT_EQ (library->getNumGenerators(), 1);
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "Menu");
}

// Looks up expressions of the form "Menu(X)" and checks that each gives an abstract class directly
// below ObjectMenu, with X recorded as its "target" attribute.
TEST_F (MenuLibraryTest, GeneratedMenuBasesAreAbstractAndNameTheirTarget)
{
    struct Case { const char* expression; const char* target; };
    const Case cases[] =
    {
        { "Menu(Widget)",        "Widget" },
        { "Menu(VectorLayout)",  "VectorLayout" },
        { "Menu(ObjectOwnedVector)", "ObjectOwnedVector" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        auto* generated = zek::findClass (c.expression);
        ASSERT_NE (generated, nullptr);
        EXPECT_TRUE (generated->isAbstract());
        EXPECT_EQ (generated->getBaseClass(), ObjectMenuClass::getInstance());
        // Equal counts mean that the generated base adds no variables of its own to those of
        // ObjectMenu.
        EXPECT_EQ (generated->getNumVariables(), ObjectMenuClass::getInstance()->getNumVariables());
        EXPECT_EQ (generated->getClassAttribute ("target", nullptr), zek::findClass (c.target));
        EXPECT_EQ (generated->createObject(), nullptr);
    }

    // The widget menus inherit their target from their bases: what the look-and-feel's rule reads.
    EXPECT_EQ (WidgetMenuClass::getInstance()->getClassAttribute ("target", nullptr), zek::findClass ("Widget"));
    // The rows of both classes list no attributes of their own, so the value has to come from
    // Menu(Widget) and Menu(VectorLayout).
    EXPECT_EQ (VectorLayoutMenuClass::getInstance()->getClassAttribute ("target", nullptr), zek::findClass ("VectorLayout"));

    // Abstract bases make nothing by name; a target that is no class of objects makes no base.
    EXPECT_EQ (zek::findClass ("ObjectMenu")->createObject(), nullptr);
    EXPECT_EQ (zek::findClass ("Menu(NoSuchClassAnywhere)"), nullptr);
}

// Takes one menu through exportState and createObjectFromState, then reads its variables both by
// index and by member.
TEST_F (MenuLibraryTest, ACreateWidgetMenuReadsItsDescriptionAndFlagFromState)
{
    auto* cls = CreateWidgetMenuClass::getInstance();
    ASSERT_NE (cls, nullptr);
    // Written out and read back by class name, the menu keeps what it was made with.
    CreateWidgetMenu original (nullptr, {}, "Make panels", true);
    auto state = zek::Object::exportState (original, false, true);
    ASSERT_NE (state, nullptr);
    zek::ToStringExecutionContext context;
    LibraryObjectPtr object (cls->createObjectFromState (context, state, nullptr));
    auto* menu = dynamic_cast<CreateWidgetMenu*> (object.get());
    ASSERT_NE (menu, nullptr);

    // The first own index is the description, the next one the flag.
    const auto first = cls->getNumInheritedVariables();
    EXPECT_EQ (menu->getVariable (first), &menu->description);
    EXPECT_EQ (menu->getVariable (first + 1), &menu->disableIfAlreadyExists);
    // The constructor was given this text as the description, and the restored menu reports it as
    // its name.
    EXPECT_EQ (menu->getName(), "Make panels");
    EXPECT_TRUE (menu->disableIfAlreadyExists.getValue());
    EXPECT_FALSE (menu->hasTarget());
}

TEST_F (MenuLibraryTest, AfterUnloadingNoMenuClassResolvesUntilTheLibraryLoadsAgain)
{
    // Makes sure the generated class exists before the unloading. The null result further down
    // then shows that it went with the library, not that it had yet to be made.
    ASSERT_NE (zek::findClass ("Menu(Widget)"), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Default objects are instances of registered classes, so they are dropped while those classes
    // still exist.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    for (auto& entry : menuLibraryEntries())
    {
        EXPECT_EQ (zek::findClass (entry.name), nullptr) << entry.name;
        // The accessor has to return null as well: a meta-class pointer that outlived its library
        // would point to a class that is gone.
        if (entry.accessor != nullptr)
            EXPECT_EQ (entry.accessor(), nullptr) << entry.name;
    }

    EXPECT_EQ (zek::findClass ("Menu(Widget)"), nullptr);

    // The new library registers its classes afresh, so accessors and name lookups must agree on
    // the new meta-class objects.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    for (auto& entry : menuLibraryEntries())
        if (entry.accessor != nullptr)
            EXPECT_EQ (entry.accessor(), zek::findClass (entry.name)) << entry.name;

    EXPECT_NE (zek::findClass ("Menu(Widget)"), nullptr);
}

} // namespace
} // namespace flox::test
