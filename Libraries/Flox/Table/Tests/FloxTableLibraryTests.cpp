/*
 * Checks the table part of the Flox library through its meta-classes: which classes are
 * registered, in what order, on which base, and whether they can be instantiated. One static table
 * of entries drives both the registration test and the unload test, so a change to the
 * registrations has to be matched there. The remaining tests look at the variables of the main
 * column's cell and at row classes generated from an expression such as TableRow(Class). The
 * unload test takes the whole Flox library out of the top-level library and puts a new one back,
 * so it changes state outside its own fixture.
 */
#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Table/AdapterTableRowWidget.h"
#include "Flox/Table/ClassInheritanceTable.h"
#include "Flox/Table/ClassInheritanceTableRow.h"
#include "Flox/Table/ClassTableRow.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/GroupTableRowWidget.h"
#include "Flox/Table/LibraryTable.h"
#include "Flox/Table/LibraryTableRow.h"
#include "Flox/Table/NativeFileTableRow.h"
#include "Flox/Table/ObjectMapEntryTableRow.h"
#include "Flox/Table/ObjectMapTableRow.h"
#include "Flox/Table/ObjectOwnedPointerTableRow.h"
#include "Flox/Table/ObjectOwnedPointerVariableTableRow.h"
#include "Flox/Table/ObjectOwnedVectorTableRow.h"
#include "Flox/Table/ObjectSelectionTableRow.h"
#include "Flox/Table/ObjectSelectionVariableTableRow.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/SearchMatchTableRow.h"
#include "Flox/Table/SimplifiedLibraryTableRow.h"
#include "Flox/Table/StringTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableColumn.h"
#include "Flox/Table/TableHeader.h"
#include "Flox/Table/TableHeaderWidget.h"
#include "Flox/Table/TableRowCollections.h"
#include "Flox/Table/TableRowResizerWidget.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/TableWidgetState.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace flox::test
{
namespace
{

using TableLibraryTest = FloxModelTest;

// Gives each meta-class a plain function with the same signature, whatever pointer type its
// getInstance() returns, so that the functions fit the accessor column of the entries. A function
// is stored instead of a pointer because the instance has to be asked for anew after the library
// is unloaded and loaded again.
template <class MetaClass>
zek::Class* tableLibraryAccessorOf()     { return MetaClass::getInstance(); }

/** One entry of the library in registration order: a class with its meta-class accessor, base-class
    expression and abstractness, or (no accessor) the class generator of that name. */
struct TableLibraryEntry
{
    const char* name;
    // Null marks the generator; both tests that walk the entries check for it before they call
    // through this pointer.
    zek::Class* (*accessor)();
    // Compared as text with the base's class expression, so the spacing and the argument order
    // inside Map({...}) count. It is null for the generator and not read there, since the
    // registration test leaves that entry before it reaches the comparison.
    const char* base;
    // Also decides what createObject() must give: null when true, an instance when false.
    bool abstract;
};

// The order of the entries is part of the expectation, because the registration test joins the
// names into one text and compares it with the library's own list. The generator's place among the
// classes is not covered by that comparison, since its entry is skipped when the text is built.
const TableLibraryEntry tableLibraryEntries[] =
{
    { "TableColumn",                        tableLibraryAccessorOf<TableColumnClass>,                      "Object", false },
    { "TableHeader",                        tableLibraryAccessorOf<TableHeaderClass>,                      "Object", false },
    { "ObjectTableRow",                     tableLibraryAccessorOf<ObjectTableRowClass>,                   "Object", false },
    { "TableRow",                           nullptr,                                                       nullptr,  false },
    { "TableRowSelection",                  tableLibraryAccessorOf<TableRowSelectionClass>,                "Selection(ObjectTableRow)", false },
    { "TableRowByTargetMap",                tableLibraryAccessorOf<TableRowByTargetMapClass>,
      "Map({key = WeakPointer(Object), value = WeakPointer(ObjectTableRow)})", false },
    { "Table",                              tableLibraryAccessorOf<TableClass>,                            "Object", false },
    { "ClassTableRow",                      tableLibraryAccessorOf<ClassTableRowClass>,                    "TableRow(Class)", false },
    { "LibraryTableRow",                    tableLibraryAccessorOf<LibraryTableRowClass>,                  "TableRow(Library)", false },
    { "SimplifiedLibraryTableRow",          tableLibraryAccessorOf<SimplifiedLibraryTableRowClass>,        "LibraryTableRow", false },
    { "LibraryTable",                       tableLibraryAccessorOf<LibraryTableClass>,                     "Table", false },
    { "ClassInheritanceTableRow",           tableLibraryAccessorOf<ClassInheritanceTableRowClass>,         "TableRow(Class)", false },
    { "ClassInheritanceTable",              tableLibraryAccessorOf<ClassInheritanceTableClass>,            "Table", false },
    { "TableWidgetState",                   tableLibraryAccessorOf<TableWidgetStateClass>,                 "Object", false },
    { "TableHeaderWidget",                  tableLibraryAccessorOf<TableHeaderWidgetClass>,                "ValueWidget(TableHeader)", false },
    // The main column's cell is built below the tables, over any object.
    { "MainColumnTableRowWidget",           tableLibraryAccessorOf<MainColumnTableRowWidgetClass>,         "ObjectValueWidget", false },
    { "TableRowResizerWidget",              tableLibraryAccessorOf<TableRowResizerWidgetClass>,            "Widget", false },
    { "TableRowWidget",                     tableLibraryAccessorOf<TableRowWidgetClass>,                   "ValueWidget(ObjectTableRow)", true },
    { "DefaultTableRowWidget",              tableLibraryAccessorOf<DefaultTableRowWidgetClass>,            "TableRowWidget", false },
    { "AdapterTableRowWidget",              tableLibraryAccessorOf<AdapterTableRowWidgetClass>,            "TableRowWidget", false },
    { "GroupTableRowWidget",                tableLibraryAccessorOf<GroupTableRowWidgetClass>,              "TableRowWidget", false },
    { "TableWidget",                        tableLibraryAccessorOf<TableWidgetClass>,                      "ValueWidget(Table)", false },
    { "StringTableRow",                     tableLibraryAccessorOf<StringTableRowClass>,                   "TableRow(String)", false },
    { "NativeFileTableRow",                 tableLibraryAccessorOf<NativeFileTableRowClass>,               "TableRow(NativeFile)", false },
    { "SearchMatchTableRow",                tableLibraryAccessorOf<SearchMatchTableRowClass>,              "ObjectTableRow", false },
    { "VariableTableRow",                   tableLibraryAccessorOf<VariableTableRowClass>,                 "ObjectTableRow", false },
    { "ObjectOwnedPointerTableRow",         tableLibraryAccessorOf<ObjectOwnedPointerTableRowClass>,       "TableRow(ObjectOwnedPointer)", false },
    { "ObjectOwnedPointerVariableTableRow", tableLibraryAccessorOf<ObjectOwnedPointerVariableTableRowClass>, "ObjectOwnedPointerTableRow", false },
    { "ObjectOwnedVectorTableRow",          tableLibraryAccessorOf<ObjectOwnedVectorTableRowClass>,        "TableRow(ObjectOwnedVector)", false },
    { "ObjectSelectionTableRow",            tableLibraryAccessorOf<ObjectSelectionTableRowClass>,          "TableRow(ObjectSelection)", false },
    { "ObjectSelectionVariableTableRow",    tableLibraryAccessorOf<ObjectSelectionVariableTableRowClass>,  "ObjectSelectionTableRow", false },
    { "ObjectMapEntryTableRow",             tableLibraryAccessorOf<ObjectMapEntryTableRowClass>,           "ObjectTableRow", false },
    { "ObjectMapTableRow",                  tableLibraryAccessorOf<ObjectMapTableRowClass>,                "TableRow(ObjectMap)", false },
};

// Walks two lists side by side: the classes the library reports and the entries expected of it.
// Each entry is checked on its own inside the loop, while order, missing classes and surplus
// classes show up in the comparison of the joined names after it.
TEST_F (TableLibraryTest, RegistersEveryClassInOrderWithItsBaseAndAbstractness)
{
    auto* library = findFloxSubLibrary ("Table");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Table");

    juce::StringArray registered, expected;

    // Classes made by the generator, such as TableRow(Class), must not be counted here even though
    // several entries use them as a base. One of them in this list would make the joined texts
    // differ.
    for (int i = 0; i < library->getNumClasses(); ++i)
        registered.add (library->getClassAt (i)->getClassExpressionText());

    for (auto& entry : tableLibraryEntries)
    {
        SCOPED_TRACE (entry.name);

        // A generator has no meta-class instance, base or abstractness to compare; it is checked
        // by count and name at the end of the test.
        if (entry.accessor == nullptr)
            continue;

        expected.add (entry.name);
        auto* cls = zek::findClass (entry.name);
        ASSERT_NE (cls, nullptr);
        // The lookup by name and the static accessor must lead to the same object, not just to two
        // classes of the same name.
        EXPECT_EQ (entry.accessor(), cls);
        EXPECT_EQ (cls->getLibrary(), library);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        // Reading the base as an expression also proves that generated bases resolve:
        // TableRowSelection, for example, must report "Selection(ObjectTableRow)".
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), juce::String (entry.base));
        EXPECT_EQ (cls->isAbstract(), entry.abstract);

        // A concrete class makes an instance of itself by name; an abstract one makes none.
        std::unique_ptr<zek::Object> instance (cls->createObject());
        // The two sides are both true or both false: an abstract class with an instance fails
        // here, and so does a concrete class without one.
        EXPECT_EQ (instance == nullptr, entry.abstract);
        if (instance != nullptr)
            EXPECT_EQ (instance->getClass(), cls);
    }

    // Joining the names makes a failure print both complete lists, so a swapped pair or a class
    // added without an entry can be read off directly.
    EXPECT_EQ (registered.joinIntoString (" "), expected.joinIntoString (" "));

    ASSERT_EQ (library->getNumGenerators(), 1);
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "TableRow");
}

// The cell's variables are listed by name and type expression. Its parts appear as weak pointers,
// so the variables point at the child widgets without keeping them alive.
TEST_F (TableLibraryTest, TheMainColumnCellDeclaresItsParts)
{
    auto* cls = zek::findClass ("MainColumnTableRowWidget");
    ASSERT_NE (cls, nullptr);
    LibraryObjectPtr instance;
    expectLibraryClass (*cls, "ObjectValueWidget", false, { { "creatableInteractively", "false" } },
                        { { "labelColour", "Color" }, { "fullLabel", "String" }, { "dynamicLabelColour", "Boolean" },
                          { "targetClass", "ClassObject" }, { "expandButton", "WeakPointer(Button)" },
                          { "indenterWidget", "WeakPointer(SpacerWidget)" }, { "label", "WeakPointer(StringDefaultWidget)" },
                          { "icon", "WeakPointer(ClassIconValueWidget)" } },
                        instance);
}

// Looking up TableRow(Class) makes the generator produce a class for its argument. That class is
// concrete, derives directly from ObjectTableRow and adds no variables of its own, as the equal
// variable counts show; what sets it apart is the class attribute naming its target.
TEST_F (TableLibraryTest, TypedRowBasesArePlainRowsThatTellTheirTarget)
{
    auto* generated = zek::findClass ("TableRow(Class)");
    ASSERT_NE (generated, nullptr);
    EXPECT_FALSE (generated->isAbstract());
    ASSERT_NE (generated->getBaseClass(), nullptr);
    EXPECT_EQ (generated->getBaseClass(), ObjectTableRowClass::getInstance());
    EXPECT_EQ (generated->getNumVariables(), ObjectTableRowClass::getInstance()->getNumVariables());

    std::unique_ptr<zek::Object> row (generated->createObject());
    ASSERT_NE (row, nullptr);
    EXPECT_NE (dynamic_cast<ObjectTableRow*> (row.get()), nullptr);

    // The attribute "target" names the class, and the rows built on the base inherit it.
    for (auto* name : { "TableRow(Class)", "ClassTableRow", "ClassInheritanceTableRow" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        // The attribute is compared as a class, not as text. ClassTableRow and
        // ClassInheritanceTableRow have TableRow(Class) as their base, so the answer for them
        // comes through inheritance.
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), zek::findClass ("Class"));
    }

    // An argument that is not a class of objects is refused.
    EXPECT_EQ (zek::findClass ("TableRow(NoSuchClassAnywhere)"), nullptr);
}

// Covers the life of the meta-class instances across an unload: names stop resolving, accessors
// return null, and both work again once a new library object is added.
TEST_F (TableLibraryTest, AfterUnloadingNoEntryResolvesUntilItLoadsAgain)
{
    // Resolves a generated class before the unload, so that the generator has already been used
    // when the library goes away.
    ASSERT_NE (zek::findClass ("TableRow(String)"), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The default objects are reset while Flox is still registered; the removal by name follows.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    for (auto& entry : tableLibraryEntries)
    {
        EXPECT_EQ (zek::findClass (entry.name), nullptr) << entry.name;
        if (entry.accessor != nullptr)
            EXPECT_EQ (entry.accessor(), nullptr) << entry.name;
    }

    // Generated classes are not among the entries, so one is checked separately: it must not
    // outlive the library whose generator made it.
    EXPECT_EQ (zek::findClass ("TableRow(Class)"), nullptr);

    // The new library is handed over in a unique_ptr, so the top-level library owns it from here
    // on.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    // The accessors are called again instead of being compared with earlier pointers, because the
    // meta-class instances may sit at other addresses after the reload.
    for (auto& entry : tableLibraryEntries)
        if (entry.accessor != nullptr)
            EXPECT_EQ (entry.accessor(), zek::findClass (entry.name)) << entry.name;

    EXPECT_NE (zek::findClass ("TableRow(Class)"), nullptr);
}

} // namespace
} // namespace flox::test
