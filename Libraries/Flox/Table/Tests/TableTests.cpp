/*
 * Checks how a table turns a tree of objects into rows and columns: which row class a target gets,
 * which rows are shown and at what indentation, where the selection goes, and how columns, labels,
 * icons and heights come about. Small reflected classes and their row classes are registered
 * through a library that the fixture adds and takes away again, so lookups by class name find them
 * while a test runs. A test sets a root object or root row on the shared table, changes the
 * objects or rows, then reads the shown rows again. Tests that root the table in a local object
 * drop the root row before that object goes.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/Integer.h"

namespace flox::test
{
namespace
{
//==============================================================================
// A small tree of reflected objects: TableTestTop holds two Middles, each holding two Leaves, each holding
// two values. A TableTestShelf holds a list of Leaves that its row (TableTestShelfTableRow) shows as children.
struct TableTestLeaf : zek::Object
{
    TableTestLeaf()  { count.setParent (this); on.setParent (this); }
    zek::Integer count;
    zek::Boolean on;
};

struct TableTestMiddle : zek::Object
{
    TableTestMiddle()    { a.setParentAndVariables (this); b.setParentAndVariables (this); }
    TableTestLeaf a, b;
};

struct TableTestTop : zek::Object
{
    TableTestTop()   { m1.setParentAndVariables (this); m2.setParentAndVariables (this); }
    TableTestMiddle m1, m2;
};

struct TableTestShelf : zek::Object
{
    TableTestShelf()     { items.setParent (this); }
    zek::OwnedVector<TableTestLeaf> items;
};

/** A class whose rows never resize. */
struct TableTestStiff : zek::Object {};

// The variables are declared with their class names as text, so these strings have to match names
// under which classes are registered.
class TableTestLeafClass : public zek::CppClassOf<TableTestLeaf, TableTestLeafClass>
{
public:
    TableTestLeafClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableTestLeaf, count, "Integer", false),
                                                       ZEK_VARIABLE (TableTestLeaf, on, "Boolean", false) } }) {}
};

class TableTestMiddleClass : public zek::CppClassOf<TableTestMiddle, TableTestMiddleClass>
{
public:
    // The type "TableTestLeaf" is the name from the library's registration list. A variable row
    // over a Middle finds its two children through these declarations, which is why the Middle
    // needs no row class of its own.
    TableTestMiddleClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableTestMiddle, a, "TableTestLeaf", false),
                                                         ZEK_VARIABLE (TableTestMiddle, b, "TableTestLeaf", false) } }) {}
};

class TableTestTopClass : public zek::CppClassOf<TableTestTop, TableTestTopClass>
{
public:
    TableTestTopClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableTestTop, m1, "TableTestMiddle", false),
                                                      ZEK_VARIABLE (TableTestTop, m2, "TableTestMiddle", false) } }) {}
};

class TableTestShelfClass : public zek::CppClassOf<TableTestShelf, TableTestShelfClass>
{
public:
    TableTestShelfClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableTestShelf, items, "OwnedVector(TableTestLeaf)", false) } }) {}
};

class TableTestStiffClass : public zek::CppClassOf<TableTestStiff, TableTestStiffClass>
{
public:
    // This attribute is the sole difference from a plain object class. The height checks in
    // LabelsIconsAndHeights rely on it: a 40 high row over a TableTestStiff must not be resizable,
    // while the same row over a Leaf is.
    TableTestStiffClass() : CppClassOf ({ "Object", false, { { "resizableWhenUsedInParameterRow", "false" } } }) {}
};

/** The row of a shelf: its children are the shelf's items, rebuilt when the shelf changes. */
struct TableTestShelfTableRow : TableRow<TableTestShelf>
{
    // Gives the items in list order, which becomes the order of the shown rows. Without a target
    // the list is empty, so the row simply has no children.
    std::vector<zek::Object*> getChildObjects() override
    {
        std::vector<zek::Object*> items;

        if (auto* shelf = getTypedTarget())
            for (int i = 0; i < shelf->items.getNumElements(); ++i)
                items.push_back (shelf->items.getElement (i));

        return items;
    }

    // Without this the row would keep the children it built first, and the tests that append or
    // remove items under a shown shelf would still count the old rows.
    void targetChanged() override   { invalidateChildRows (nullptr); }
};

class TableTestShelfTableRowClass : public zek::CppClassOf<TableTestShelfTableRow, TableTestShelfTableRowClass>
{
public:
    TableTestShelfTableRowClass() : CppClassOf ({ "TableRow(TableTestShelf)" }) {}
};

/** The row of a leaf: it declares one cell per value of the leaf, and one named "value". */
struct TableTestLeafTableRow : TableRow<TableTestLeaf>
{
    // The cells also feed the header: a cell whose name has no column yet brings one. The order
    // here is therefore the order in which new columns appear, count before on.
    void declareCells() override
    {
        if (auto* leaf = getTypedTarget())
        {
            addCell ("count", leaf->count.getClass(), &leaf->count);
            addCell ("on", leaf->on.getClass(), &leaf->on);
            // This cell has a class but no object behind it. It shares its name with the cell a
            // variable row declares, so that
            // RowsAddTheColumnsOfTheirCellsOnceAndTheMainColumnGoesToItsPlace can show that two
            // kinds of row meet in one column.
            addCell ("value", zek::findClass ("String"), nullptr);
        }
    }
};

class TableTestLeafTableRowClass : public zek::CppClassOf<TableTestLeafTableRow, TableTestLeafTableRowClass>
{
public:
    TableTestLeafTableRowClass() : CppClassOf ({ "TableRow(TableTestLeaf)" }) {}
};

/** The leaf's row where a variable row lists it: the same cells. */
struct TableTestLeafVariableTableRow : TableTestLeafTableRow {};

class TableTestLeafVariableTableRowClass : public zek::CppClassOf<TableTestLeafVariableTableRow, TableTestLeafVariableTableRowClass>
{
public:
    // The base is the leaf's own row class and not "TableRow(TableTestLeaf)", so the class tree
    // matches the C++ inheritance. createDefaultTableRow on a Leaf must still choose
    // TableTestLeafTableRow, as the first test checks.
    TableTestLeafVariableTableRowClass() : CppClassOf ({ "TableTestLeafTableRow" }) {}
};

/** A table whose main column is "title", placed at a position past the columns it starts with. */
struct TableTestTitledTable : Table {};

class TableTestTitledTableClass : public zek::CppClassOf<TableTestTitledTable, TableTestTitledTableClass>
{
public:
    // Attribute values are expressions written as text: the inner quotes make title a string, and
    // getMainColumnName gives it back without them. The position 5 is deliberately larger than the
    // two columns the test adds.
    TableTestTitledTableClass() : CppClassOf ({ "Table", false, { { "mainColumnName", "\"title\"" },
                                                         { "mainColumnDefaultPosition", "5" } } }) {}
};

class TableTestLibrary : public zek::Library
{
public:
    TableTestLibrary()              { addRegistrations (classes); }
    // Undoes the constructor: the classes are undeclared first, while their registrations still
    // stand, and the registrations go last.
    ~TableTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "TableTest"; }

private:
    // The names here are the ones used by the variable declarations, the base class strings and
    // the findClass calls above and below. Renaming an entry means changing those strings too,
    // since the compiler does not connect them.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<TableTestLeafClass>        ("TableTestLeaf"),
        zek::registerClass<TableTestMiddleClass>      ("TableTestMiddle"),
        zek::registerClass<TableTestTopClass>         ("TableTestTop"),
        zek::registerClass<TableTestShelfClass>       ("TableTestShelf"),
        zek::registerClass<TableTestStiffClass>       ("TableTestStiff"),
        zek::registerClass<TableTestShelfTableRowClass>    ("TableTestShelfTableRow"),
        zek::registerClass<TableTestLeafTableRowClass>     ("TableTestLeafTableRow"),
        zek::registerClass<TableTestLeafVariableTableRowClass> ("TableTestLeafVariableTableRow"),
        zek::registerClass<TableTestTitledTableClass> ("TableTestTitledTable"),
    };
};

//==============================================================================
class TableTest : public SkinFolderTest
{
protected:
    // The members are built before this body runs, so top and table already exist when the library
    // is added. Rows are made later, from the first root a test sets, and by then the row classes
    // can be found by name.
    TableTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TableTestLibrary>());
        // JUCE keeps just the pointer, so the destructor has to reset it before the lookAndFeel
        // member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~TableTest() override
    {
        // The root row goes first, so that the rows are let go while their classes are still
        // registered and while top, a member destroyed after this body, is still alive.
        table.rootRow.set (nullptr, false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Default objects are dropped before the library that registers their classes is removed;
        // the other order would leave objects whose classes are gone.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("TableTest");
    }

    /** Expands every row, level by level, until nothing more appears. */
    void expandAll()
    {
        // One pass can bring up rows that start collapsed, so the loop repeats until a pass leaves
        // the count as it was. Starting from -1, which no count equals, guarantees a first pass.
        // For a visible top the count begins at 3 and settles at 15.
        for (int previous = -1; previous != table.getNumAccessibleRows();)
        {
            previous = table.getNumAccessibleRows();
            table.getRootRow()->setExpanded (true, true);
        }
    }

    /** The accessible rows as (target, indentation) pairs. */
    std::vector<std::pair<zek::Object*, int>> shownRows()
    {
        std::vector<std::pair<zek::Object*, int>> result;

        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            result.emplace_back (table.getAccessibleRow (i)->getTarget(), table.getAccessibleRow (i)->getIndentation());

        return result;
    }

    // Gives the targets in the order of selection, not of the rows. The comparisons in the tests
    // depend on that order.
    std::vector<zek::Object*> selectedTargets()     { return table.selectedRowTargets.getObjects(); }

    FloxLookAndFeel lookAndFeel;
    TableTestTop top;
    Table table;
};

//==============================================================================
TEST_F (TableTest, RowsAreChosenByTheirTargetsClassThroughTheGeneratedRowBases)
{
    // This class is not in the library's list above: the name "TableRow(X)" is enough to get a
    // concrete row class whose target attribute is X.
    auto* generated = zek::findClass ("TableRow(TableTestLeaf)");
    ASSERT_NE (generated, nullptr);
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_TRUE (generated->inheritsFrom (ObjectTableRowClass::getInstance()));
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), zek::findClass ("TableTestLeaf"));

    auto* plain = generated->createObject();
    ASSERT_NE (plain, nullptr);
    EXPECT_NE (dynamic_cast<ObjectTableRow*> (plain), nullptr);
    // No reference was taken on the row, so it is ended directly and not through releaseReference.
    plain->destroy();

    // Named rows of the class, else the variable row; "TableRow(X)" limits a row class to X.
    TableTestShelf shelf;
    struct Case { zek::Object* object; const char* rowClass; };
    // The Leaf and the shelf have row classes of their own. The Middle and the Integer have none
    // and fall back to the variable row, whether or not they have children to show.
    const Case cases[] =
    {
        { &top.m1.a,         "TableTestLeafTableRow" },
        { &shelf,            "TableTestShelfTableRow" },
        { &top.m1,           "VariableTableRow" },
        { &top.m1.a.count,   "VariableTableRow" },
    };

    for (auto& c : cases)
    {
        // The row is made outside a table and must already carry its target when it is returned.
        auto* row = createDefaultTableRow (*c.object, nullptr);
        ASSERT_NE (row, nullptr) << c.rowClass;
        EXPECT_EQ (row->getClass(), zek::findClass (c.rowClass));
        EXPECT_EQ (row->getTarget(), c.object);
        row->destroy();
    }
}

TEST_F (TableTest, AHiddenRootDissolvesIntoItsChildrenAndAVisibleOneIndentsThem)
{
    table.setRootObject (&top, false);
    // Both Middles take indentation 0, the level the root would have had. They start collapsed, so
    // no Leaf is listed.
    EXPECT_EQ (shownRows(), (std::vector<std::pair<zek::Object*, int>> { { &top.m1, 0 }, { &top.m2, 0 } }));
    // The shown rows are named after their targets.
    EXPECT_EQ (table.accessibleRows.getDescription(), top.m1.getName() + " and " + top.m2.getName());

    // Here the root takes row 0 and pushes its children to indentation 1. That gives 1 + 2 = 3
    // rows, with m2 at index 2. The row of m1.a is not accessible under its collapsed parent, so
    // its index is -1.
    Table visibleRoot;
    visibleRoot.setRootObject (&top, true);
    ASSERT_EQ (visibleRoot.getNumAccessibleRows(), 3);
    EXPECT_EQ (visibleRoot.getAccessibleRow (0)->getTarget(), &top);
    EXPECT_EQ (visibleRoot.getAccessibleRow (0)->getIndentation(), 0);
    EXPECT_EQ (visibleRoot.getAccessibleRow (1)->getIndentation(), 1);
    EXPECT_EQ (visibleRoot.getAccessibleRow (2)->getIndentation(), 1);
    EXPECT_EQ (visibleRoot.getAccessibleRowIndexOfTarget (&top.m2), 2);
    EXPECT_EQ (visibleRoot.getAccessibleRowIndexOfTarget (&top.m1.a), -1) << "collapsed";
    // The fixture's destructor clears its own table; this local one has to let go of its root row
    // itself.
    visibleRoot.rootRow.set (nullptr, false);
}

// A depth of -1 means no limit. Otherwise the number counts the levels allowed below the row:
// depth 1 gives 1 + 2 = 3 rows, depth 2 gives 1 + 2 + 4 = 7, and the full tree gives 1 + 2 + 4 + 8
// = 15.
TEST_F (TableTest, MaximumDepthLimitsTheLevelsBelowARow)
{
    struct Case { int depth; int rows; };
    // TableTestTop, 2 Middles, 4 Leaves, 8 values.
    const Case cases[] = { { -1, 15 }, { 0, 1 }, { 1, 3 }, { 2, 7 } };

    for (auto& c : cases)
    {
        auto* row = createDefaultTableRow (top, nullptr);
        ASSERT_NE (row, nullptr);
        // The limit is set before the row enters the table, so the child rows are built under it.
        // Each case replaces the root row of the case before.
        row->maximumDepth.setValue (c.depth);
        table.setRootRow (&top, row, true);
        expandAll();
        EXPECT_EQ (table.getNumAccessibleRows(), c.rows) << c.depth;

        // The limit is handed down less one per level: the root has 2, the Middle 1 and the Leaf
        // 0. At 0 the Leaf has no child rows at all, although it has two values.
        if (c.depth == 2)
        {
            auto* middle = table.findRow (&top.m1);
            auto* leaf = table.findRow (&top.m1.a);
            ASSERT_TRUE (middle != nullptr && leaf != nullptr);
            EXPECT_EQ (middle->maximumDepth.getValue(), 1);
            EXPECT_EQ (leaf->maximumDepth.getValue(), 0);
            EXPECT_EQ (leaf->getNumChildRows(), 0);
            EXPECT_EQ (leaf->getIndentation(), 2);
        }
    }
}

TEST_F (TableTest, CollapsedRowsHideTheirSubtreeAndHiddenRowsShowTheirChildren)
{
    table.setRootObject (&top, true);
    expandAll();
    ASSERT_EQ (table.getNumAccessibleRows(), 15);

    auto* m1 = table.findRow (&top.m1);
    ASSERT_NE (m1, nullptr);
    // The subtree of m1 is itself, two Leaves and four values, 7 rows. Collapsing hides the 6
    // below it, so 15 - 6 = 9 remain.
    m1->setExpanded (false, false);
    EXPECT_EQ (table.getNumAccessibleRows(), 9);
    EXPECT_EQ (table.getAccessibleRowIndexOfTarget (&top.m1.a), -1);

    // A hidden row is looked through whatever its expanded flag: its children take its place.
    m1->setVisible (false);
    EXPECT_FALSE (m1->isExpanded());
    EXPECT_EQ (table.getNumAccessibleRows(), 14);
    EXPECT_EQ (table.getAccessibleRowIndex (m1), -1);
    EXPECT_EQ (table.getAccessibleRow (1)->getTarget(), &top.m1.a);
    EXPECT_EQ (table.getAccessibleRow (1)->getIndentation(), 1);

    // A hidden row keeps its flag when asked to expand; its navigation looks inside it.
    m1->setExpanded (true, false);
    EXPECT_FALSE (m1->isExpanded());
    // The search steps into hidden rows and stops at the first visible one it meets. So the first
    // descendant is the Leaf inside m1, and the last is m2 itself, not one of the rows below it,
    // even though m2 is expanded.
    EXPECT_EQ (table.getRootRow()->getFirstVisibleDescendant(), table.findRow (&top.m1.a));
    EXPECT_EQ (table.getRootRow()->getLastVisibleDescendant(), table.findRow (&top.m2));
}

TEST_F (TableTest, SelectionFollowsTargetsAndDeletingTheOnlySelectedObjectSelectsItsPlace)
{
    TableTestShelf shelf;
    std::vector<TableTestLeaf*> leaves;

    // The shelf is filled before it becomes the root, so the first rows are built from the full
    // list of four. The pointers are kept to compare targets later; once an item is removed, its
    // pointer must not be followed.
    for (int i = 0; i < 4; ++i)
    {
        leaves.push_back (new TableTestLeaf());
        shelf.items.append (leaves.back(), false);
    }

    table.setRootObject (&shelf, false);
    ASSERT_EQ (table.getNumAccessibleRows(), 4);

    // With false as its second argument the call replaces the selection; with true it adds to it.
    // The last selected index is stored too, because that index decides who inherits the selection
    // when the target is deleted.
    table.selectTarget (leaves[1], false, true);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { leaves[1] });
    EXPECT_TRUE (table.findRow (leaves[1])->isSelected());
    EXPECT_EQ (table.lastSelectedRowIndex.getValue(), 1);

    // The row now at the old index takes the selection.
    shelf.items.removeAt (1, true);
    ASSERT_EQ (table.getNumAccessibleRows(), 3);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { leaves[2] });
    EXPECT_TRUE (table.findRow (leaves[2])->isSelected());

    // Past the end: the new last row.
    table.selectTarget (leaves[3], false, true);
    // Leaf 3 stood at index 2, and two rows remain. Index 2 no longer exists, so the selection
    // falls back to index 1, which is leaf 2.
    shelf.items.removeAt (2, true);
    ASSERT_EQ (table.getNumAccessibleRows(), 2);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { leaves[2] });

    // Adding, and ranges of accessible rows.
    table.selectAccessibleRow (0, true);
    EXPECT_EQ (selectedTargets(), (std::vector<zek::Object*> { leaves[2], leaves[0] }));
    // The range replaces the selection and follows row order, so leaf 0 now comes first. With two
    // rows left, the bounds 0 and 2 select rows 0 and 1.
    table.selectAccessibleRowRange (0, 2, false);
    EXPECT_EQ (selectedTargets(), (std::vector<zek::Object*> { leaves[0], leaves[2] }));
    EXPECT_TRUE (table.findRow (leaves[0])->isSelected() && table.findRow (leaves[2])->isSelected());

    // The dead rows left the map.
    std::vector<ObjectTableRow*> rows;
    // The hidden root is included here, which makes 3 with the two remaining leaves. The map from
    // targets to rows must agree with that number, or rows of deleted targets would still be
    // found.
    table.getAllRows (rows, true);
    EXPECT_EQ (rows.size(), 3u) << "the shelf and two leaves";
    EXPECT_EQ (table.rowsByTarget.getNumRows(), 3) << "the entries of the deleted leaves are gone";
    // The shelf is a local object and dies before the fixture's destructor runs, so the table must
    // let go of it here.
    table.rootRow.set (nullptr, false);
}

TEST_F (TableTest, NoRowIsSelectedByItselfAtStartNorAfterTheSelectionIsCleared)
{
    TableTestShelf shelf;
    std::vector<TableTestLeaf*> leaves;

    for (int i = 0; i < 3; ++i)
    {
        leaves.push_back (new TableTestLeaf());
        shelf.items.append (leaves.back(), true);
    }

    // Rows come and go before anything was selected: nothing gets selected.
    table.setRootObject (&shelf, false);
    ASSERT_EQ (table.getNumAccessibleRows(), 3);
    shelf.items.append (new TableTestLeaf(), true);
    ASSERT_EQ (table.getNumAccessibleRows(), 4);
    EXPECT_TRUE (selectedTargets().empty());
    // An empty last selected target is what the start and a cleared selection have in common, and
    // in both cases changes to the rows must not select anything. The same check follows
    // clearSelection below.
    EXPECT_EQ (table.lastSelectedRowTarget.get(), nullptr);

    // Cleared on purpose: it stays cleared while rows change, and the rows say so.
    table.selectTarget (leaves[1], false, true);
    ASSERT_TRUE (table.findRow (leaves[1])->isSelected());
    table.clearSelection();
    EXPECT_TRUE (selectedTargets().empty());
    EXPECT_EQ (table.lastSelectedRowTarget.get(), nullptr);
    EXPECT_FALSE (table.findRow (leaves[1])->isSelected());
    // This removes leaf 0, a row other than the one that had been selected. The shelf is left with
    // leaf 1, leaf 2 and the extra one.
    shelf.items.removeAt (0, true);
    EXPECT_TRUE (selectedTargets().empty());

    // A selection made again is again handed on when its row goes, to the row that takes its place
    // once the rows are read again (as the table widget does).
    table.selectTarget (leaves[1], false, true);
    shelf.items.removeAt (0, true);
    ASSERT_EQ (table.getNumAccessibleRows(), 2);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { leaves[2] });
    table.rootRow.set (nullptr, false);
}

TEST_F (TableTest, ADisabledSelectionUndoesEveryChangeFromOutside)
{
    table.setRootObject (&top, true);
    table.selectTarget (&top.m2, false, true);
    ASSERT_EQ (selectedTargets(), std::vector<zek::Object*> { &top.m2 });

    // Switching the selection off leaves the present one alone: m2 is still selected after the
    // refused call to selectTarget.
    table.selectionEnabled.setValue (false);
    table.selectTarget (&top.m1, false, true);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { &top.m2 }) << "selectTarget does nothing";

    // Writing to the list goes round selectTarget, so the table has to react to the change itself.
    // It does not return to m2 but empties the list, clears the last target and sets the last
    // index back to 0.
    table.selectedRowTargets.add (&top.m1);
    EXPECT_TRUE (selectedTargets().empty());
    EXPECT_EQ (table.lastSelectedRowTarget.get(), nullptr);
    EXPECT_EQ (table.lastSelectedRowIndex.getValue(), 0);
}

// A selected row must not stay out of sight under a collapsed parent. Who takes over depends on
// whether something outside the subtree is selected as well.
TEST_F (TableTest, CollapsingARowMovesTheSelectionOutOfItsSubtree)
{
    table.setRootObject (&top, true);
    expandAll();
    auto* m1 = table.findRow (&top.m1);
    ASSERT_NE (m1, nullptr);

    // The only selected row below: the collapsed row takes the selection.
    table.selectTarget (&top.m1.a, false, true);
    m1->setExpanded (false, false);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { &top.m1 });
    EXPECT_FALSE (table.findRow (&top.m1.a)->isSelected());

    // With another row selected outside it, only that one stays.
    m1->setExpanded (true, false);
    // Now m1.b and m2 are selected together. Collapsing m1 drops m1.b, and since m2 remains, m1
    // does not take the selection itself.
    table.selectTarget (&top.m1.b, false, true);
    table.selectTarget (&top.m2, true, true);
    m1->setExpanded (false, false);
    EXPECT_EQ (selectedTargets(), std::vector<zek::Object*> { &top.m2 });
}

// A table keeps one row per target. When a second parent lists the same object, the existing row
// is found and given to the new parent; no second row is made.
TEST_F (TableTest, TwoParentsListingOneObjectShareItsRow)
{
    TableTestShelf first, second;
    auto* leaf = new TableTestLeaf();
    first.items.append (leaf, false);

    table.setRootObject (&first, true);
    ASSERT_EQ (table.getNumAccessibleRows(), 2);
    auto* leafRow = table.findRow (leaf);
    ASSERT_NE (leafRow, nullptr);
    // The extra reference keeps the row alive while it passes from one parent to the other, so the
    // pointer comparisons below are about a living row. It is given back before the root row is
    // dropped.
    leafRow->addReference();

    // A second shelf row (built by hand under the table) lists the same leaf: the row moves.
    second.items.append (leaf, false);
    auto* secondRow = createDefaultTableRow (second, nullptr);
    ASSERT_NE (secondRow, nullptr);
    table.getRootRow()->rows.append (secondRow, false);
    // The children of the second row are built here, and this is the moment at which the leaf's
    // existing row is taken over.
    secondRow->ensureChildRows();

    EXPECT_EQ (secondRow->getChildRow (0), leafRow);
    EXPECT_EQ (leafRow->getParentRow(), secondRow);
    EXPECT_EQ (table.findRow (leaf), leafRow);
    leafRow->releaseReference();
    table.rootRow.set (nullptr, false);
}

TEST_F (TableTest, ColumnsAreSizedByTheNameAndClassOfTheirCells)
{
    struct Case { const char* name; const char* cls; int width; bool fixed; };
    // The name is judged before the class: "name" stays 150 wide although its class is Boolean,
    // and "value" although it is an Integer. Without a special name the class decides, so "flag"
    // gets 22 and a fixed width.
    const Case cases[] =
    {
        { "name",      "Boolean",          150, false },   // the main column, whatever its class
        { "value",     "Integer",          150, false },
        { "flag",      "Boolean",           22, true },
        { "fire",      "Trigger",           22, true },
        { "activity",  "ActivationState",   22, true },
        { "status",    "SuccessStatus",     22, true },
        { "count",     "PositiveInteger",   50, false },
        { "offset",    "Integer",           50, false },
        { "title",     "String",            75, false },
        { "notes",     "MultiLineString",  200, false },
        { "anything",  "Object",           155, false },
        { "level",     "Real",             100, false },
    };

    for (auto& c : cases)
    {
        ASSERT_NE (zek::findClass (c.cls), nullptr) << c.cls;
        // Position -1 appends, so the columns stand in the order of the cases and "flag" is at
        // index 2.
        auto* column = table.addColumn (zek::VariableDeclaration (zek::findClass (c.cls), c.name, false, {}), -1);
        ASSERT_NE (column, nullptr);
        EXPECT_EQ (column->width.getValue(), c.width) << c.name;
        EXPECT_EQ (column->resizable.getValue(), ! c.fixed) << c.name;
        EXPECT_FALSE (column->sortable.getValue());
    }

    EXPECT_EQ (table.header.getNumColumns(), (int) std::size (cases));

    // The header gives back a column it has, unchanged and in its place.
    table.header.getColumn (2)->width.setValue (30);
    EXPECT_EQ (table.header.addColumn ("flag", 0, true), table.header.getColumn (2));
    EXPECT_EQ (table.header.getColumn (2)->width.getValue(), 30);
    EXPECT_EQ (table.header.getNumColumns(), (int) std::size (cases));
    EXPECT_EQ (table.header.getColumn (2)->getCaption(), "Flag");
}

TEST_F (TableTest, ASavedHeaderRestoresVisibilityAndTheWidthsOfResizableColumns)
{
    auto& header = table.header;
    table.addColumn (zek::VariableDeclaration (zek::findClass ("String"), "title", false, {}), -1);
    table.addColumn (zek::VariableDeclaration (zek::findClass ("Boolean"), "flag", false, {}), -1);
    header.findColumn ("title")->width.setValue (120);
    // The state is taken with title at 120 and visible, and flag at its fixed 22.
    const auto saved = header.exportColumnState();

    header.findColumn ("title")->width.setValue (60);
    header.findColumn ("title")->visible.setValue (false);
    header.findColumn ("flag")->width.setValue (40);
    // Title returns to 120 and becomes visible again. Flag is not resizable, so the saved 22 is
    // ignored and the 40 set since then stays, which makes the total 120 + 40 = 160.
    header.applyColumnState (saved);

    EXPECT_EQ (header.findColumn ("title")->width.getValue(), 120);
    EXPECT_TRUE (header.findColumn ("title")->visible.getValue());
    EXPECT_EQ (header.findColumn ("flag")->width.getValue(), 40) << "a fixed column keeps its width";
    EXPECT_EQ (header.getTotalWidth(), 160);
}

TEST_F (TableTest, RowsAddTheColumnsOfTheirCellsOnceAndTheMainColumnGoesToItsPlace)
{
    table.setRootObject (&top, true);
    expandAll();

    // The root's variable row declares value, every leaf row count, on and value: one column each, in
    // order of first meeting.
    auto& header = table.header;
    // Three names occur in the whole tree. The root row comes first with value, then the first
    // Leaf row adds count and on; its own value cell finds the column already there. Column 2 is
    // therefore on, with the 22 of a Boolean.
    ASSERT_EQ (header.getNumColumns(), 3);
    EXPECT_EQ (header.getColumn (0)->name.getValue(), "value");
    EXPECT_EQ (header.getColumn (0)->width.getValue(), 150);
    EXPECT_EQ (header.getColumn (1)->name.getValue(), "count");
    EXPECT_EQ (header.getColumn (2)->width.getValue(), 22);

    // A column the header has keeps its width when another row declares the same cell.
    header.findColumn ("count")->width.setValue (77);
    // Announcing a Leaf row by hand repeats the declaration of its cells. The width 77 would fall
    // back to 50 if the column were made again.
    table.rowCreated (*table.findRow (&top.m2.b));
    EXPECT_EQ (header.findColumn ("count")->width.getValue(), 77);
    EXPECT_EQ (header.getNumColumns(), 3);

    // Row cells do not bring the main column; this call adds it, for a plain table under the name
    // "name" and in front of the others.
    table.declareColumns();
    EXPECT_EQ (header.getColumnIndex ("name"), 0);
    EXPECT_EQ (table.getMainColumnX(), 0);

    // A main column placed past the existing columns goes first.
    auto* titled = dynamic_cast<Table*> (zek::findClass ("TableTestTitledTable")->createObject());
    ASSERT_NE (titled, nullptr);
    titled->addReference();
    titled->header.addColumn ("a", -1, false);
    titled->header.addColumn ("b", -1, false)->visible.setValue (false);
    EXPECT_EQ (titled->getMainColumnName(), "title");
    EXPECT_EQ (titled->getMainColumnDefaultPosition(), 5);
    // The title column does not exist yet, so its place is worked out from position 5, past both
    // columns. The visible widths before it are summed: a counts 100 and the hidden b nothing.
    EXPECT_EQ (titled->getMainColumnX(), 100) << "only a is visible";
    titled->declareColumns();
    EXPECT_EQ (titled->header.getColumnIndex ("title"), 0);
    EXPECT_EQ (titled->header.getColumn (0)->width.getValue(), 150);
    EXPECT_EQ (titled->getMainColumnX(), 0);
    // The title's 150 and a's 100 make 250; the hidden b is left out of the total as well.
    EXPECT_EQ (titled->header.getTotalWidth(), 250);
    titled->releaseReference();
}

TEST_F (TableTest, LabelsIconsAndHeights)
{
    // The images must be in place before the root is set, since rows look up their icons when they
    // are made. The Leaf gets a class icon and an overlay, the Middle just a background, so the
    // two rows take different paths below.
    writeImage ("Class/TableTestLeaf.png", makeCanvas (16, 16));
    writeImage ("Class/Overlay/TableTestLeaf.png", makeCanvas (16, 16));
    writeImage ("Class/Background/TableTestMiddle.png", makeCanvas (16, 16));

    table.setRootObject (&top, true);
    expandAll();
    auto* middleRow = table.findRow (&top.m1);
    auto* leafRow = table.findRow (&top.m1.a);
    ASSERT_TRUE (middleRow != nullptr && leafRow != nullptr);

    EXPECT_EQ (leafRow->label.getValue(), top.m1.a.getName());
    EXPECT_TRUE (leafRow->label.getValue().isNotEmpty());
    // With an overlay present, the plain class icon moves into the background. The Middle has no
    // overlay and shows the image from the Background folder instead.
    EXPECT_EQ (leafRow->overlayIcon.getValue(), getClassOverlayIconPath (zek::findClass ("TableTestLeaf")));
    EXPECT_EQ (leafRow->backgroundIcon.getValue(), getClassIconPath (zek::findClass ("TableTestLeaf"), 0));
    EXPECT_TRUE (leafRow->overlayIcon.getValue().isNotEmpty() && leafRow->backgroundIcon.getValue().isNotEmpty());
    EXPECT_EQ (middleRow->backgroundIcon.getValue(), getClassBackgroundIconPath (zek::findClass ("TableTestMiddle")));
    EXPECT_TRUE (middleRow->backgroundIcon.getValue().isNotEmpty());
    EXPECT_TRUE (middleRow->overlayIcon.getValue().isEmpty());

    // A skin without icon backgrounds drops the class icon behind an overlay, and only there.
    {
        zek::Program program ("TableIconTest");
        FloxService service;
        program.addService (service);
        // The setting is read from the service of the running program, so both are set up first.
        // The icons are then updated by hand, on the same rows as before.
        service.skinConfiguration.noIconBackgrounds.setValue (true);
        leafRow->updateIcons();
        middleRow->updateIcons();
        EXPECT_TRUE (leafRow->backgroundIcon.getValue().isEmpty());
        EXPECT_FALSE (middleRow->backgroundIcon.getValue().isEmpty());
        // The service was declared after the program and is destroyed first, so it has to be taken
        // out before the scope ends.
        program.removeService (service);
    }

    // A hidden row's label refreshes its nearest visible ancestor's too.
    middleRow->setVisible (false);
    // With m1 hidden, the root is its nearest visible ancestor. The false label shows whether
    // updating m1 really reaches the root.
    table.getRootRow()->label.setValue ("stale");
    middleRow->updateLabel();
    EXPECT_EQ (table.getRootRow()->label.getValue(), top.getName());

    // A row without target has an empty label.
    ObjectTableRow detached;
    detached.label.setValue ("old");
    detached.updateLabel();
    EXPECT_TRUE (detached.label.getValue().isEmpty());

    // Heights: resizable only above the standard height, unless the target's class says no.
    struct TallRow : ObjectTableRow
    {
        // A height of 40 is above the standard one, which is the first condition for resizing. The
        // target's class then has the last word.
        int getDefaultRowHeight() override    { return 40; }
    };

    TableTestStiff stiff;
    TableTestLeaf leaf;
    // The targets are declared before the rows, so the rows are destroyed first and do not outlive
    // what they point to.
    TallRow tallOverStiff, tallOverLeaf;
    tallOverStiff.setTarget (&stiff, true);
    tallOverLeaf.setTarget (&leaf, true);
    // The Leaf's class allows resizing, as tallOverLeaf shows, so it is the standard height alone
    // that makes this row fixed.
    ObjectTableRow standard (&leaf);
    EXPECT_FALSE (standard.isResizable());
    EXPECT_TRUE (tallOverLeaf.isResizable());
    EXPECT_FALSE (tallOverStiff.isResizable());
}

} // namespace
} // namespace flox::test
