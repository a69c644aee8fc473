/*
 * Checks the tables that list classes and libraries against a small class tree whose names, order
 * and nesting are known. The fixture registers that tree in the top-level library before each test
 * and takes it out afterwards, so its classes and libraries can be looked up only in between. The
 * tests build tables, read their rows through the label helpers and compare them with fixed lists;
 * expanding a row changes which rows are shown, while its child rows can be read either way. Some
 * tests unload a library halfway and check that rows or class lookups go with it.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/ClassInheritanceTable.h"
#include "Flox/Table/ClassInheritanceTableRow.h"
#include "Flox/Table/ClassTableRow.h"
#include "Flox/Table/LibraryTable.h"
#include "Flox/Table/LibraryTableRow.h"
#include "Flox/Table/SimplifiedLibraryTableRow.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{
//==============================================================================
// A small class tree spread over a library tree:
//
//   ClassTablesTest            classes Base (of Object), Zed (of Base), alpha (of Base)
//     ClassTablesTestInner     classes AlphaX (of Base), Alpha (of Base), ZedChild (of Zed)
//     ClassTablesTestChain     no class
//       ClassTablesTestDeep    class DeepThing (of Object)
//         ClassTablesTestEmpty no class
//
// Every name starts with "ClassTablesTest"; below, names are written without it.
enum ClassTablesTestIndex { baseIndex, zedIndex, lowerAlphaIndex, alphaXIndex, alphaIndex, zedChildIndex, deepThingIndex };

// Indexed by ClassTablesTestIndex, as are the bases below: a new class needs its enumerator, its
// name and its base at the same position in all three.
constexpr const char* classTablesTestNames[] =
{
    "ClassTablesTestBase", "ClassTablesTestZed", "ClassTablesTestalpha", "ClassTablesTestAlphaX", "ClassTablesTestAlpha",
    "ClassTablesTestZedChild", "ClassTablesTestDeepThing",
};

// Bases are given by class name, so a class may derive from one in another library: entry 5,
// ZedChild, sits in the Inner library and names Zed from the library above it.
constexpr const char* classTablesTestBases[] =
{
    "Object", "ClassTablesTestBase", "ClassTablesTestBase", "ClassTablesTestBase", "ClassTablesTestBase",
    "ClassTablesTestZed", "Object",
};

// The index makes each instantiation a C++ type of its own, so the seven classes can share one
// empty body and still be registered separately.
template <int N>
struct ClassTablesTestObject : zek::Object {};

/** Zed has a version and a description that names the font it was asked with. */
template <int N>
class ClassTablesTestObjectClass : public zek::CppClassOf<ClassTablesTestObject<N>, ClassTablesTestObjectClass<N>>
{
public:
    ClassTablesTestObjectClass() : zek::CppClassOf<ClassTablesTestObject<N>, ClassTablesTestObjectClass<N>> ({ classTablesTestBases[N] }) {}

    // Only Zed answers with a version other than 0 and a description, which lets a test compare a
    // filled class row with a bare one.
    int getVersion() const override     { return N == zedIndex ? 3 : 0; }

    juce::String getDescription (const juce::String& fontName) const override
    {
        // The font name is put into the text so that a test can tell which font the row passed
        // when it asked for the description.
        return N == zedIndex ? "Sorts last, in " + fontName : juce::String();
    }
};

template <int N>
constexpr zek::LibraryRegistration classTablesTestRegistration()
{
    // N selects both the meta-class and the name it is registered under, so the two cannot get out
    // of step.
    return zek::registerClass<ClassTablesTestObjectClass<N>> (classTablesTestNames[N]);
}

/** A library of the tree: its classes (by index) and sub-libraries. */
class ClassTablesTestLibrary : public zek::Library
{
public:
    ClassTablesTestLibrary (const char* libraryName, std::vector<zek::LibraryRegistration> registrations,
                            std::vector<std::unique_ptr<zek::Library>> subLibraries = {})
        : name (libraryName), rows (std::move (registrations))
    {
        // Only a pointer and a count are handed over. The vector is a member that is not changed
        // afterwards, so the pointer stays valid as long as the library lives.
        addRegistrations (rows.data(), rows.size());

        for (auto& sub : subLibraries)
            addLibrary (std::move (sub));
    }

    ~ClassTablesTestLibrary() override
    {
        // Done here and not left to the base destructor, which runs after name and rows are
        // destroyed and when getLibraryName no longer reaches this class.
        undeclare();
        removeEverything();
    }

    juce::String getLibraryName() const override    { return name; }

private:
    juce::String name;
    std::vector<zek::LibraryRegistration> rows;
};

std::unique_ptr<zek::Library> makeClassTablesTestLibrary()
{
    // The tree is built from the innermost library outwards, because each constructor takes over
    // sub-libraries that are already complete. The vectors are filled with push_back since an
    // initializer list cannot move unique pointers out.
    std::vector<std::unique_ptr<zek::Library>> deepSubs;
    deepSubs.push_back (std::make_unique<ClassTablesTestLibrary> ("ClassTablesTestEmpty", std::vector<zek::LibraryRegistration>()));

    std::vector<std::unique_ptr<zek::Library>> chainSubs;
    chainSubs.push_back (std::make_unique<ClassTablesTestLibrary> ("ClassTablesTestDeep",
                                                                   std::vector<zek::LibraryRegistration> { classTablesTestRegistration<deepThingIndex>() },
                                                                   std::move (deepSubs)));

    std::vector<std::unique_ptr<zek::Library>> topSubs;
    topSubs.push_back (std::make_unique<ClassTablesTestLibrary> ("ClassTablesTestInner",
                                                                 std::vector<zek::LibraryRegistration> { classTablesTestRegistration<alphaXIndex>(),
                                                                                                         classTablesTestRegistration<alphaIndex>(),
                                                                                                         classTablesTestRegistration<zedChildIndex>() }));
    topSubs.push_back (std::make_unique<ClassTablesTestLibrary> ("ClassTablesTestChain", std::vector<zek::LibraryRegistration>(),
                                                                 std::move (chainSubs)));

    // The order Base, Zed, alpha matters: library tables are expected to list classes as
    // registered, whereas the inheritance table is expected to sort them.
    return std::make_unique<ClassTablesTestLibrary> ("ClassTablesTest",
                                                     std::vector<zek::LibraryRegistration> { classTablesTestRegistration<baseIndex>(),
                                                                                             classTablesTestRegistration<zedIndex>(),
                                                                                             classTablesTestRegistration<lowerAlphaIndex>() },
                                                     std::move (topSubs));
}

/** Accepts the classes whose name contains a text. */
struct ClassTablesTestNameFilter : zek::ClassPredicate
{
    explicit ClassTablesTestNameFilter (const char* t) : text (t) {}
    // The comparison is case-sensitive: "Alpha" accepts AlphaX and Alpha but not alpha, and "Zed"
    // accepts both Zed and ZedChild.
    bool accepts (zek::Class& cls) const override   { return cls.getClassExpressionText().contains (text); }
    juce::String text;
};

/** A library table whose library rows are simplified rows over one filter. */
struct ClassTablesTestFilteredTable : LibraryTable
{
    // The filter is read whenever a row is made, so it has to be set before the table gets its
    // rows.
    LibraryTableRow* createLibraryRow (zek::Library&) override     { return new SimplifiedLibraryTableRow (filter); }
    std::shared_ptr<const zek::ClassPredicate> filter;
};

//==============================================================================
class ClassTablesTest : public SkinFolderTest
{
protected:
    ClassTablesTest()
    {
        // Runs for each test, as the test framework makes a new fixture every time; a test may
        // therefore remove the library without affecting the next one.
        zek::TopLevelLibrary::getInstance()->addLibrary (makeClassTablesTestLibrary());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~ClassTablesTest() override
    {
        // The default look-and-feel must be let go before the member it points to is destroyed,
        // which happens right after this body.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        // Two of the tests have already removed the library themselves, so this call must also
        // cope with a name that is no longer there.
        topLevel->removeLibrary ("ClassTablesTest");
    }

    // Both helpers look the object up again on each call, so a pointer obtained before the library
    // is unloaded must not be kept for use after it.
    static zek::Class* testClass (int index)                { return zek::findClass (classTablesTestNames[index]); }
    static zek::Library* testLibrary (const char* path)    { return zek::TopLevelLibrary::getInstance()->findLibraryByPath (path); }

    /** The labels of the child rows of row. */
    static juce::StringArray childLabels (ObjectTableRow& row)
    {
        // Goes through the direct children in row order, whether or not the row is expanded, so
        // the result shows what a row holds and not what is on view.
        juce::StringArray labels;

        for (int i = 0; i < row.getNumChildRows(); ++i)
            labels.add (row.getChildRow (i)->label.getValue());

        return labels;
    }

    /** The child row of row whose target is object, or null. */
    static ObjectTableRow* childRowOf (ObjectTableRow& row, zek::Object* object)
    {
        // Looks at direct children only; a class deeper in the tree is reached by calling this
        // once per level, as with Base and then Zed.
        for (int i = 0; i < row.getNumChildRows(); ++i)
            if (row.getChildRow (i)->getTarget() == object)
                return row.getChildRow (i);

        return nullptr;
    }

    /** The labels of the rows the table shows. */
    static juce::StringArray shownLabels (Table& table)
    {
        juce::StringArray labels;

        // In contrast to childLabels, this follows the accessible rows: what lies below a
        // collapsed row is missing, and so is a hidden root.
        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            labels.add (table.getAccessibleRow (i)->label.getValue());

        return labels;
    }

    FloxLookAndFeel lookAndFeel;
};

//==============================================================================
TEST_F (ClassTablesTest, TheInheritanceTableShowsObjectAndEverySubclassInCodePointOrder)
{
    ClassInheritanceTable table;
    EXPECT_EQ (table.toString(), "Classes");
    EXPECT_EQ (table.getMainColumnName(), "class");
    EXPECT_TRUE (table.header.stretchToFit.getValue());

    auto* root = table.getRootRow();
    ASSERT_NE (dynamic_cast<ClassInheritanceTableRow*> (root), nullptr);
    // The table needs no setup: its root is the class Object from the start, and it is shown as
    // the first row.
    EXPECT_EQ (root->getTarget(), zek::findClass ("Object"));
    EXPECT_EQ (root->label.getValue(), "Object");
    EXPECT_TRUE (root->isRowVisible());
    EXPECT_EQ (table.getAccessibleRow (0), root);

    // The direct subclasses of Object, wherever registered, in code-point order.
    const auto topLabels = childLabels (*root);
    // Base and DeepThing are registered in different libraries, three levels apart, yet both must
    // appear directly under Object.
    EXPECT_TRUE (topLabels.contains ("ClassTablesTestBase"));
    EXPECT_TRUE (topLabels.contains ("ClassTablesTestDeepThing"));
    EXPECT_TRUE (topLabels.contains ("Table")) << "the module's own classes are there too";
    EXPECT_FALSE (topLabels.contains ("ClassTablesTestZed")) << "only direct subclasses";

    // Each label must be strictly smaller than the next, so a class listed twice fails here as
    // well as one out of order.
    for (int i = 1; i < topLabels.size(); ++i)
        EXPECT_LT (topLabels[i - 1].compare (topLabels[i]), 0) << topLabels[i - 1] << " before " << topLabels[i];

    // Capitals before lower case, a prefix first, registration order and libraries left aside.
    auto* base = childRowOf (*root, testClass (baseIndex));
    ASSERT_NE (base, nullptr);
    // The first letters after the common prefix decide: A is 65, Z is 90 and a is 97, which puts
    // alpha last, after Zed.
    EXPECT_EQ (childLabels (*base), juce::StringArray ("ClassTablesTestAlpha", "ClassTablesTestAlphaX",
                                                      "ClassTablesTestZed", "ClassTablesTestalpha"));

    auto* zed = childRowOf (*base, testClass (zedIndex));
    ASSERT_NE (dynamic_cast<ClassInheritanceTableRow*> (zed), nullptr);
    EXPECT_EQ (childLabels (*zed), juce::StringArray ("ClassTablesTestZedChild"));

    // A class without subclasses has nothing to expand into.
    auto* alpha = childRowOf (*base, testClass (alphaIndex));
    ASSERT_NE (alpha, nullptr);
    // Both are checked: the row offers no child objects, and no child rows were made.
    EXPECT_TRUE (alpha->getChildObjects().empty());
    EXPECT_EQ (alpha->getNumChildRows(), 0);

    // Expanded, the rows show one level further in.
    base->setExpanded (true, false);
    const auto shown = shownLabels (table);
    const auto at = shown.indexOf ("ClassTablesTestBase");
    // indexOf gives -1 for a missing label, so these two checks must stop the test before the next
    // row is read.
    ASSERT_GE (at, 0);
    ASSERT_LT (at + 1, shown.size());
    EXPECT_EQ (shown[at + 1], "ClassTablesTestAlpha");
    // The root is shown and counts as a level: Object is at 0, Base at 1 and Alpha at 2.
    EXPECT_EQ (table.getAccessibleRow (at + 1)->getIndentation(), 2);
}

TEST_F (ClassTablesTest, AClassRowCarriesItsClassLibraryVersionAndDescription)
{
    ClassInheritanceTable table;
    auto* base = childRowOf (*table.getRootRow(), testClass (baseIndex));
    ASSERT_NE (base, nullptr);

    // Both classes are children of Base but come from different libraries, so the expected library
    // name must follow the class and not the parent row.
    struct Case { int index; const char* library; int version; juce::String description; };
    const Case cases[] =
    {
        { zedIndex,      "ClassTablesTest",      3, "Sorts last, in " + lookAndFeel.getFontName() },
        { alphaIndex,    "ClassTablesTestInner", 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (classTablesTestNames[c.index]);
        auto* row = dynamic_cast<ClassInheritanceTableRow*> (childRowOf (*base, testClass (c.index)));
        ASSERT_NE (row, nullptr);

        EXPECT_EQ (row->library.getValue(), c.library);
        EXPECT_EQ (row->version.getValue(), c.version);
        EXPECT_EQ (row->description.getValue(), c.description);
        EXPECT_TRUE (row->getCells().empty()) << "the values reach no column";
        EXPECT_EQ (row->getOverlayIconClass(), testClass (c.index)) << "the class's own icon";
        EXPECT_TRUE (row->isDraggable());
    }

    // A class row of a library table shows the description in a cell of its own.
    ClassTableRow classRow;
    // This row stands on its own, outside a table, and the test has its cells declared before it
    // reads them.
    classRow.setTarget (testClass (zedIndex), true);
    classRow.ensureCellsDeclared();
    EXPECT_EQ (classRow.label.getValue(), "ClassTablesTestZed");
    ASSERT_EQ (classRow.getCells().size(), 1u);
    EXPECT_EQ (classRow.getCellIndex ("description"), 0);
    EXPECT_TRUE (classRow.getCells()[0].declaration->isReadOnly());
    // Compares addresses: the cell must refer to the row's own description variable and not to a
    // copy of its text.
    EXPECT_EQ (classRow.getCells()[0].object->get(), &classRow.description);
    EXPECT_EQ (classRow.description.getValue(), "Sorts last, in " + lookAndFeel.getFontName());
    EXPECT_EQ (classRow.getOverlayIconClass(), testClass (zedIndex));
    EXPECT_TRUE (classRow.getChildObjects().empty());
    EXPECT_TRUE (classRow.isDraggable());
}

TEST_F (ClassTablesTest, EachTableSizesOrHidesItsOwnColumns)
{
    ClassInheritanceTable classes;
    LibraryTable libraries;

    // The column named library is expected 200 wide in one table and 75 in the other, and
    // description is hidden in only one of them, so the settings depend on the table as well as
    // the name.
    struct Case { Table* table; const char* column; const char* valueClass; int width; bool visible; };
    const Case cases[] =
    {
        { &classes,   "library",     "String",          200, true },
        { &classes,   "version",     "PositiveInteger", 50,  true },
        { &classes,   "author",      "String",          50,  true },
        { &classes,   "description", "MultiLineString", 200, true },
        { &classes,   "notes",       "String",          75,  true },
        { &libraries, "description", "MultiLineString", 200, false },
        { &libraries, "library",     "String",          75,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.table->toString()) + " " + c.column);
        const zek::VariableDeclaration declaration (zek::findClass (c.valueClass), c.column, true, {});
        // The columns are added by hand from bare declarations, so their sizes can be checked
        // without a row that has such cells.
        auto* column = c.table->addColumn (declaration, -1);
        ASSERT_NE (column, nullptr);
        EXPECT_EQ (column->width.getValue(), c.width);
        EXPECT_EQ (column->visible.getValue(), c.visible);
    }
}

TEST_F (ClassTablesTest, ALibraryTableListsClassesThenSubLibrariesEachExpandable)
{
    LibraryTable table;
    EXPECT_EQ (table.toString(), "Libraries");
    EXPECT_EQ (table.getMainColumnName(), "Name");
    // A library table without a library has no root row at all, unlike one whose library was
    // unloaded, which keeps a root without a target.
    EXPECT_EQ (table.getRootRow(), nullptr);
    EXPECT_EQ (table.getNumAccessibleRows(), 0);

    table.setLibrary (testLibrary ("ClassTablesTest"));
    auto* root = dynamic_cast<LibraryTableRow*> (table.getRootRow());
    ASSERT_NE (root, nullptr);
    EXPECT_FALSE (root->isRowVisible());
    EXPECT_EQ (root->label.getValue(), "ClassTablesTest");
    EXPECT_EQ (root->getOverlayIconClass(), zek::findClass ("Library"));

    // The three classes come first in registration order, with alpha last only because it was
    // registered last, and then the two sub-libraries.
    ASSERT_EQ (shownLabels (table), juce::StringArray ("ClassTablesTestBase", "ClassTablesTestZed", "ClassTablesTestalpha",
                                                      "ClassTablesTestInner", "ClassTablesTestChain"));

    for (int i = 0; i < 3; ++i)
    {
        auto* row = table.getAccessibleRow (i);
        EXPECT_NE (dynamic_cast<ClassTableRow*> (row), nullptr) << i;
        EXPECT_EQ (row->getIndentation(), 0) << "the hidden root indents nothing";
    }

    // Both pointers are taken before anything is expanded, because expanding Inner adds three rows
    // and moves Chain from index 4 to 7.
    auto* inner = table.getAccessibleRow (3);
    auto* chain = table.getAccessibleRow (4);
    ASSERT_NE (dynamic_cast<LibraryTableRow*> (inner), nullptr);
    ASSERT_NE (dynamic_cast<LibraryTableRow*> (chain), nullptr);
    EXPECT_EQ (inner->getTarget(), testLibrary ("ClassTablesTest/ClassTablesTestInner"));

    // The class rows' description column is there, hidden.
    auto* descriptionColumn = table.header.findColumn ("description");
    // The column has to exist although it is not visible: the class rows declare the cell and the
    // table hides its column.
    ASSERT_NE (descriptionColumn, nullptr);
    EXPECT_FALSE (descriptionColumn->visible.getValue());

    // Each sub-library expands into its own classes, then its own sub-libraries.
    inner->setExpanded (true, false);
    chain->setExpanded (true, false);
    ASSERT_EQ (shownLabels (table), juce::StringArray ("ClassTablesTestBase", "ClassTablesTestZed", "ClassTablesTestalpha",
                                                      "ClassTablesTestInner", "ClassTablesTestAlphaX", "ClassTablesTestAlpha",
                                                      "ClassTablesTestZedChild", "ClassTablesTestChain", "ClassTablesTestDeep"));

    // Index 8 follows from the list above: three classes, Inner with its three classes, Chain,
    // then Deep. With the root hidden, Chain is at indentation 0 and Deep at 1.
    auto* deep = table.getAccessibleRow (8);
    EXPECT_EQ (deep->getIndentation(), 1);
    // Deep is still collapsed, so its children are missing from the shown labels, but its child
    // rows can already be read. The unfiltered table also lists the empty library.
    EXPECT_EQ (childLabels (*deep), juce::StringArray ("ClassTablesTestDeepThing", "ClassTablesTestEmpty"));
}

TEST_F (ClassTablesTest, ASimplifiedLibraryRowListsWhatItsFilterAcceptsAndCollapsesLoneSubLibraries)
{
    // The label tells which library the row ended up on. For "Alpha" the top library has no
    // accepted class and Chain leads to none, which leaves Inner alone and makes the row take its
    // place.
    struct Case { const char* name; const char* filter; const char* label; juce::StringArray children; };
    const Case cases[] =
    {
        // Classes at the top, and a sub-library holding one: no collapse.
        { "Zed",      "Zed",      "ClassTablesTest",      { "ClassTablesTestZed", "ClassTablesTestInner" } },
        // Only one sub-library holds accepted classes: the row becomes that library.
        { "Alpha",    "Alpha",    "ClassTablesTestInner", { "ClassTablesTestAlphaX", "ClassTablesTestAlpha" } },
        // Two levels down through single libraries; the empty library is left out.
        { "DeepThing", "DeepThing", "ClassTablesTestDeep", { "ClassTablesTestDeepThing" } },
        // Nothing accepted: an empty row over the library itself.
        { "nothing",  "NoSuchClass", "ClassTablesTest",   {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClassTablesTestFilteredTable table;
        // Set before the root row is made, so that the root and the rows created through the table
        // share one filter.
        table.filter = std::make_shared<ClassTablesTestNameFilter> (c.filter);

        auto* row = new SimplifiedLibraryTableRow (table.filter);
        table.setRootRow (testLibrary ("ClassTablesTest"), row, true);

        EXPECT_EQ (row->label.getValue(), c.label);
        EXPECT_EQ (childLabels (*row), c.children);
        EXPECT_EQ (table.getAccessibleRow (0), row);
        // The root is shown and its children start collapsed, so the count is one plus the direct
        // children: 3 for Zed, 3 for Alpha, 2 for DeepThing and 1 when nothing is accepted.
        EXPECT_EQ (table.getNumAccessibleRows(), 1 + row->getNumChildRows());
    }
}

TEST_F (ClassTablesTest, ASimplifiedLibraryRowMadeByClassNameListsEveryClass)
{
    // A row made through its class gets no filter from the caller, and is expected to accept every
    // class instead of none.
    auto* made = zek::findClass ("SimplifiedLibraryTableRow")->createObject();
    ASSERT_NE (dynamic_cast<SimplifiedLibraryTableRow*> (made), nullptr);

    LibraryTable table;
    auto* row = static_cast<SimplifiedLibraryTableRow*> (made);
    table.setRootRow (testLibrary ("ClassTablesTest/ClassTablesTestChain/ClassTablesTestDeep"), row, true);

    // Every class, and only the sub-libraries that hold a class.
    EXPECT_EQ (childLabels (*row), juce::StringArray ("ClassTablesTestDeepThing"));

    // The same row is given another library and its children are built again. Chain has no class
    // of its own but is listed, because Deep below it has one.
    row->setTarget (testLibrary ("ClassTablesTest"), true);
    row->rebuildChildList();
    EXPECT_EQ (row->label.getValue(), "ClassTablesTest");
    EXPECT_EQ (childLabels (*row), juce::StringArray ("ClassTablesTestBase", "ClassTablesTestZed", "ClassTablesTestalpha",
                                                     "ClassTablesTestInner", "ClassTablesTestChain"));
}

TEST_F (ClassTablesTest, AnUnloadedLibraryLeavesNoRowBehind)
{
    ClassInheritanceTable classes;
    auto* base = childRowOf (*classes.getRootRow(), testClass (baseIndex));
    ASSERT_NE (base, nullptr);
    // Base and Zed are both expanded so that ZedChild, two levels further down, is on view when
    // the library goes.
    base->setExpanded (true, false);
    auto* zed = childRowOf (*base, testClass (zedIndex));
    ASSERT_NE (zed, nullptr);
    zed->setExpanded (true, false);

    LibraryTable libraries;
    libraries.setLibrary (zek::TopLevelLibrary::getInstance());
    auto* testRow = childRowOf (*libraries.getRootRow(), testLibrary ("ClassTablesTest"));
    ASSERT_NE (testRow, nullptr);
    testRow->setExpanded (true, true);
    auto* inner = childRowOf (*testRow, testLibrary ("ClassTablesTest/ClassTablesTestInner"));
    ASSERT_NE (inner, nullptr);
    inner->setExpanded (true, false);

    // Without these two checks, the labels missing later would prove nothing: they might never
    // have been shown.
    ASSERT_TRUE (shownLabels (classes).contains ("ClassTablesTestZedChild"));
    ASSERT_TRUE (shownLabels (libraries).contains ("ClassTablesTestZedChild"));

    // The row pointers taken above are not used beyond this call, since the rows they point to are
    // expected to disappear with the library.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("ClassTablesTest");

    // The casts give both entries the type Table*, which the braced list needs to have a single
    // element type.
    for (auto* table : { static_cast<Table*> (&classes), static_cast<Table*> (&libraries) })
    {
        SCOPED_TRACE (table->toString());
        std::vector<ObjectTableRow*> rows;
        table->getAllRows (rows, true);

        for (auto* row : rows)
        {
            // A surviving row must still have its target. The label is tested too, which catches a
            // row that kept the text of a class or library now gone.
            EXPECT_NE (row->getTarget(), nullptr) << row->label.getValue();
            EXPECT_FALSE (row->label.getValue().startsWith ("ClassTablesTest")) << row->label.getValue();
        }

        for (auto& label : shownLabels (*table))
            EXPECT_FALSE (label.isEmpty() || label.startsWith ("ClassTablesTest")) << label;
    }

    // The rest of the registry is still listed.
    EXPECT_TRUE (childLabels (*classes.getRootRow()).contains ("Table"));
    // Only the test library was removed, so a table that simply emptied itself would fail here.
    EXPECT_NE (childRowOf (*libraries.getRootRow(), zek::TopLevelLibrary::getInstance()->findLibrary ("Flox")), nullptr);
}

TEST_F (ClassTablesTest, ALibraryShownAsRootThatIsUnloadedEmptiesTheTable)
{
    LibraryTable table;
    table.setLibrary (testLibrary ("ClassTablesTest"));
    // Three classes and two sub-libraries; the hidden root is not counted.
    ASSERT_EQ (table.getNumAccessibleRows(), 5);

    zek::TopLevelLibrary::getInstance()->removeLibrary ("ClassTablesTest");

    // The root row itself stays and loses only its target, so code that reads the root after an
    // unload has to check the target as well.
    EXPECT_EQ (table.getRootRow()->getTarget(), nullptr);
    EXPECT_EQ (table.getNumAccessibleRows(), 0);
}

//==============================================================================
TEST_F (ClassTablesTest, TheTablesAndRowsAreRegisteredAndMadeByName)
{
    struct Case
    {
        const char* name;
        const char* base;
        const char* mainColumnName;
        std::vector<std::pair<const char*, const char*>> ownVariables;     // all read-only
    };

    const Case cases[] =
    {
        { "ClassTableRow",             "TableRow(Class)",   nullptr, { { "description", "MultiLineString" } } },
        { "LibraryTableRow",           "TableRow(Library)", nullptr, { { "description", "MultiLineString" } } },
        { "SimplifiedLibraryTableRow", "LibraryTableRow",   nullptr, {} },
        { "LibraryTable",              "Table",             "Name",  {} },
        { "ClassInheritanceTableRow",  "TableRow(Class)",   nullptr, { { "library", "String" }, { "version", "PositiveInteger" },
                                                                       { "description", "MultiLineString" } } },
        { "ClassInheritanceTable",     "Table",             "class", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), c.base);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_EQ (cls->getLibrary(), testLibrary ("Flox/Table"));

        // Subtracting the inherited variables leaves those the class adds itself;
        // SimplifiedLibraryTableRow must come out at 0, since it takes its description from
        // LibraryTableRow.
        ASSERT_EQ (cls->getNumVariables() - cls->getNumInheritedVariables(), (int) c.ownVariables.size());

        for (size_t i = 0; i < c.ownVariables.size(); ++i)
        {
            // Inherited variables take the first indexes, so a class's own start right after them,
            // in the order in which they are declared.
            auto* declaration = cls->getVariableDeclarationAt (cls->getNumInheritedVariables() + (int) i);
            EXPECT_EQ (declaration->getName(), c.ownVariables[i].first);
            EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (c.ownVariables[i].second));
            EXPECT_TRUE (declaration->isReadOnly());
        }

        if (c.mainColumnName != nullptr)
            EXPECT_EQ (cls->getStringAttribute (nullptr, "mainColumnName", {}), c.mainColumnName);

        auto* object = cls->createObject();
        ASSERT_NE (object, nullptr);
        // The test holds a reference while it uses the object and gives it back at the end of the
        // case.
        object->addReference();

        if (auto* table = dynamic_cast<Table*> (object))
            EXPECT_EQ (table->getMainColumnName(), c.mainColumnName);

        object->releaseReference (true);
    }

    // Made by name, the inheritance table is whole: Object at its root, shown, with its subclasses.
    auto* made = zek::findClass ("ClassInheritanceTable")->createObject();
    ASSERT_NE (made, nullptr);
    made->addReference();
    // Casting to a reference throws when the type is wrong, so the lines below never work with a
    // null table.
    auto& classes = dynamic_cast<ClassInheritanceTable&> (*made);
    ASSERT_NE (classes.getRootRow(), nullptr);
    EXPECT_EQ (classes.getRootRow()->label.getValue(), "Object");
    EXPECT_TRUE (classes.getRootRow()->isRowVisible());
    EXPECT_NE (childRowOf (*classes.getRootRow(), testClass (baseIndex)), nullptr);
    made->releaseReference (true);

    // The look-and-feel gives classes and libraries these rows.
    struct RowCase { zek::Object* object; const char* rowClass; };
    const RowCase rowCases[] =
    {
        { testClass (zedIndex),             "ClassTableRow" },
        { testLibrary ("ClassTablesTest"),  "LibraryTableRow" },
    };

    for (const auto& c : rowCases)
    {
        SCOPED_TRACE (c.rowClass);
        EXPECT_EQ (lookAndFeel.getTableRowClass (*c.object), zek::findClass (c.rowClass));
    }
}

TEST_F (ClassTablesTest, AfterUnloadingNoTableClassResolves)
{
    // Shows that the class did resolve beforehand; otherwise the null results below could also
    // mean that the library was never loaded.
    ASSERT_NE (ClassInheritanceTableClass::getInstance(), nullptr);
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The default objects are dropped before the library, in the same order as in the fixture's
    // destructor.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    EXPECT_EQ (ClassTableRowClass::getInstance(), nullptr);
    EXPECT_EQ (LibraryTableRowClass::getInstance(), nullptr);
    EXPECT_EQ (SimplifiedLibraryTableRowClass::getInstance(), nullptr);
    EXPECT_EQ (LibraryTableClass::getInstance(), nullptr);
    EXPECT_EQ (ClassInheritanceTableRowClass::getInstance(), nullptr);
    EXPECT_EQ (ClassInheritanceTableClass::getInstance(), nullptr);

    // The meta-class accessors and the lookup by name are two separate ways to a class, and both
    // must come back empty.
    for (auto* name : { "ClassTableRow", "LibraryTableRow", "SimplifiedLibraryTableRow", "LibraryTable",
                        "ClassInheritanceTableRow", "ClassInheritanceTable" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;
}

} // namespace
} // namespace flox::test
