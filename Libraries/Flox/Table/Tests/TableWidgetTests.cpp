/*
 * Checks the table widget against a real table: which row widgets it makes and keeps, how it
 * scrolls, selects, deletes, colours and paints, and how its view is saved and restored. The
 * fixture registers a small library of object, row and menu classes, then holds one shelf, one
 * table and one widget that the tests share through it. A test fills a shelf, calls showTable and
 * changes the table or the widget. Row rebuilds and relayouts wait in asynchronous triggers, so
 * deliverTriggers has to run before a test looks at rows it has changed. The saved-view tests use
 * a shelf inside an object space instead, and release the table before that space goes.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <functional>

namespace flox::test
{
namespace
{
//==============================================================================
// A shelf of nodes, each node holding leaves. Each object is shown by a row of its own class that
// makes a minimal row widget (TableWidgetTestRowWidget), which counts how many were made.
struct TableWidgetTestLeaf : zek::Object {};

struct TableWidgetTestNode : zek::Object
{
    // A row targets the node and not its list. The parent link ties the two, so that a leaf added
    // or removed counts as a change of the node.
    TableWidgetTestNode()  { leaves.setParent (this); }
    zek::OwnedVector<TableWidgetTestLeaf> leaves;
};

struct TableWidgetTestShelf : zek::Object
{
    TableWidgetTestShelf()     { nodes.setParent (this); }
    zek::OwnedVector<TableWidgetTestNode> nodes;
};

class TableWidgetTestLeafClass : public zek::CppClassOf<TableWidgetTestLeaf, TableWidgetTestLeafClass>
{
public:
    TableWidgetTestLeafClass() : CppClassOf ({ "Object", false }) {}
};

class TableWidgetTestNodeClass : public zek::CppClassOf<TableWidgetTestNode, TableWidgetTestNodeClass>
{
public:
    // The type of the variable is given as text, and the name in brackets has to match the one
    // under which the leaf class is registered in TableWidgetTestLibrary.
    TableWidgetTestNodeClass() : CppClassOf ({ "Object", false, {},
                                               { ZEK_VARIABLE (TableWidgetTestNode, leaves, "OwnedVector(TableWidgetTestLeaf)", false) } }) {}
};

class TableWidgetTestShelfClass : public zek::CppClassOf<TableWidgetTestShelf, TableWidgetTestShelfClass>
{
public:
    TableWidgetTestShelfClass() : CppClassOf ({ "Object", false, {},
                                                { ZEK_VARIABLE (TableWidgetTestShelf, nodes, "OwnedVector(TableWidgetTestNode)", false) } }) {}
};

/** The least row widget: it only counts its instances. */
struct TableWidgetTestRowWidget : TableRowWidget
{
    // The count goes up with each construction and is not lowered when a widget goes, so it tells
    // new widgets from reused ones.
    TableWidgetTestRowWidget()      { ++made; }
    // Static, and so shared by the tests that run in one process; the fixture's constructor sets
    // it back to zero.
    static inline int made = 0;
};

// These three overloads let one row template serve the three types. The order of the list is the
// order of the rows, and a leaf ends the recursion with an empty list.
std::vector<zek::Object*> tableWidgetTestChildren (TableWidgetTestShelf& shelf)    { return shelf.nodes.getElements(); }
std::vector<zek::Object*> tableWidgetTestChildren (TableWidgetTestNode& node)      { return node.leaves.getElements(); }
std::vector<zek::Object*> tableWidgetTestChildren (TableWidgetTestLeaf&)           { return {}; }

/** The row of a T: its children are the elements of T's list, rebuilt when T changes; it deletes
    child rows by removing their objects from that list. */
template <class T>
struct TableWidgetTestRow : TableRow<T>
{
    std::vector<zek::Object*> getChildObjects() override
    {
        auto* target = this->getTypedTarget();
        // A row whose target is unset has no children; without the check the overload would be
        // called through a null pointer.
        return target != nullptr ? tableWidgetTestChildren (*target) : std::vector<zek::Object*>();
    }

    // Marks the child rows as out of date and builds nothing here. The widget catches up when its
    // rowsChangedTrigger is delivered.
    void targetChanged() override                   { this->invalidateChildRows (nullptr); }
    // The row widget has no registered class of its own and is made directly, so the counter moves
    // by exactly one for each call.
    TableRowWidget* createRowWidget() override      { return new TableWidgetTestRowWidget(); }

    // Called on the parent row with the child rows to delete, not with their targets. The shelf's
    // row does the work and answers true; the rows of nodes and leaves answer false and change
    // nothing.
    bool deleteRows (zek::ObjectSelection& childRows) override
    {
        auto* target = this->getTypedTarget();

        // This has to be decided at compile time: TableWidgetTestShelf alone has a nodes member,
        // so a plain if would not compile for nodes and leaves.
        if constexpr (std::is_same_v<T, TableWidgetTestShelf>)
        {
            // The selection holds rows, while the list holds their targets, so each row is turned
            // into its target first. An object that is no ObjectTableRow is passed over.
            for (auto* object : childRows.getObjects())
                if (auto* row = dynamic_cast<ObjectTableRow*> (object))
                    target->nodes.remove (row->getTarget(), true);

            return true;
        }

        // In the instantiations for nodes and leaves the block above is discarded and target is
        // otherwise unused, which would draw a compiler warning.
        juce::ignoreUnused (target);
        return false;
    }
};

using TableWidgetTestShelfTableRow = TableWidgetTestRow<TableWidgetTestShelf>;
using TableWidgetTestNodeTableRow = TableWidgetTestRow<TableWidgetTestNode>;
using TableWidgetTestLeafTableRow = TableWidgetTestRow<TableWidgetTestLeaf>;

class TableWidgetTestShelfTableRowClass : public zek::CppClassOf<TableWidgetTestShelfTableRow, TableWidgetTestShelfTableRowClass>
{
public:
    // The name in brackets ties this row class to the objects it shows; it is the name under which
    // the shelf class is registered below.
    TableWidgetTestShelfTableRowClass() : CppClassOf ({ "TableRow(TableWidgetTestShelf)" }) {}
};

class TableWidgetTestNodeTableRowClass : public zek::CppClassOf<TableWidgetTestNodeTableRow, TableWidgetTestNodeTableRowClass>
{
public:
    TableWidgetTestNodeTableRowClass() : CppClassOf ({ "TableRow(TableWidgetTestNode)" }) {}
};

class TableWidgetTestLeafTableRowClass : public zek::CppClassOf<TableWidgetTestLeafTableRow, TableWidgetTestLeafTableRowClass>
{
public:
    TableWidgetTestLeafTableRowClass() : CppClassOf ({ "TableRow(TableWidgetTestLeaf)" }) {}
};

/** The menu of a shelf, so that its row has one. */
struct TableWidgetTestShelfMenu : Menu<TableWidgetTestShelf> {};

class TableWidgetTestShelfMenuClass : public zek::CppClassOf<TableWidgetTestShelfMenu, TableWidgetTestShelfMenuClass>
{
public:
    TableWidgetTestShelfMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

class TableWidgetTestLibrary : public zek::Library
{
public:
    TableWidgetTestLibrary()              { addRegistrations (classes); }
    // Undoes the constructor with the same array, so a class added to that array is both
    // registered and removed without further changes here.
    ~TableWidgetTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    // The fixture's destructor removes the library by this name, so the two strings have to stay
    // equal.
    juce::String getLibraryName() const override    { return "TableWidgetTest"; }

private:
    // The strings are the names that the type texts above refer to, such as
    // OwnedVector(TableWidgetTestNode). Renaming an entry means changing those texts too.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<TableWidgetTestLeafClass>            ("TableWidgetTestLeaf"),
        zek::registerClass<TableWidgetTestNodeClass>            ("TableWidgetTestNode"),
        zek::registerClass<TableWidgetTestShelfClass>           ("TableWidgetTestShelf"),
        zek::registerClass<TableWidgetTestShelfTableRowClass>   ("TableWidgetTestShelfTableRow"),
        zek::registerClass<TableWidgetTestNodeTableRowClass>    ("TableWidgetTestNodeTableRow"),
        zek::registerClass<TableWidgetTestLeafTableRowClass>    ("TableWidgetTestLeafTableRow"),
        zek::registerClass<TableWidgetTestShelfMenuClass>       ("TableWidgetTestShelfMenu"),
    };
};

/** A table that notes the selections it was asked to delete. */
struct TableWidgetTestTable : Table
{
    // Records how many were selected and deletes nothing, which is why the shelf keeps its nodes
    // after a deletion that went to the table.
    void deleteSelectedRows (zek::ObjectSelection& targets) override   { deletedSelections.push_back (targets.getNumSelected()); }
    std::vector<int> deletedSelections;
};

/** A table widget whose right-click menu is noted instead of shown. */
struct TableWidgetTestWidget : TableWidget
{
    // Takes over the caller's reference to the menu and gives it back here. A call without a menu
    // still adds an entry, a null one, so it can be told from no call at all.
    void showContextMenu (ObjectMenu* menu, int x, int y) override
    {
        juce::ignoreUnused (x, y);
        // The target is read before the reference is released, since the menu may be gone
        // afterwards.
        shownMenus.push_back (menu != nullptr ? menu->getTarget() : nullptr);

        if (menu != nullptr)
            menu->releaseReference();
    }

    std::vector<zek::Object*> shownMenus;
};

//==============================================================================
class TableWidgetTest : public SkinFolderTest
{
protected:
    // The members, the shelf and the table among them, are constructed before this body runs, so
    // their constructors must not depend on the classes registered here.
    TableWidgetTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TableWidgetTestLibrary>());
        // JUCE keeps a pointer to the look and feel without owning it, so the destructor has to
        // take it back before the member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        TableWidgetTestRowWidget::made = 0;
    }

    // The order matters: first the widget and the rows that point at the nodes, then the nodes,
    // and the library last, while no object of its classes is left in the fixture. The body runs
    // before the members are destroyed, so the shelf and the table are still usable here.
    ~TableWidgetTest() override
    {
        releaseTable();
        shelf.nodes.clear (false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // The default objects are reset while the library's classes are still registered, and the
        // library is removed after that.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("TableWidgetTest");
    }

    /** Appends numNodes nodes, each with numLeaves leaves. */
    void addNodes (int numNodes, int numLeaves = 0)
    {
        for (int i = 0; i < numNodes; ++i)
        {
            auto* node = new TableWidgetTestNode();

            // The leaves go in before the node joins the shelf, so the shelf receives a finished
            // node. Calling addNodes again adds to the nodes already there.
            for (int j = 0; j < numLeaves; ++j)
                node->leaves.append (new TableWidgetTestLeaf(), false);

            shelf.nodes.append (node, true);
        }
    }

    /** A table over the shelf (root hidden) shown by a table widget of width x height, initialised
        after prepare has set its variables. */
    template <class Prepare>
    TableWidgetTestWidget& showTable (int width, int height, Prepare&& prepare)
    {
        // With the shelf's own row hidden, accessible row 0 is node 0, and the indices in the
        // tests count from there.
        table.setRootObject (&shelf, false);
        // The widget comes back initialised, with its triggers delivered and one reference held
        // for the fixture. Call this once per test, or releaseTable in between, because the
        // pointer is simply overwritten.
        widget = showTableWidget<TableWidgetTestWidget> (table, { width, height }, prepare);
        return *widget;
    }

    TableWidgetTestWidget& showTable (int width = 300, int height = 200)
    {
        return showTable (width, height, [] (TableWidget&) {});
    }

    /** Lets go of the table widget and the table's rows: a test whose targets live in a space of
        its own calls it before that space goes. */
    void releaseTable()
    {
        if (widget != nullptr)
            widget->releaseReference (true);

        // Cleared so that a second call skips the widget: the destructor calls this again after a
        // test has done so itself.
        widget = nullptr;
        table.rootRow.set (nullptr, false);
    }

    TableWidgetTestNode* node (int index)       { return shelf.nodes.getTypedElement (index); }

    // Needs a widget, so showTable has to come first.
    void deliverTriggers()     { deliverTableWidgetTriggers (*widget); }

    /** The accessible indices of the selected targets, in selection order. */
    std::vector<int> selectedIndices()
    {
        std::vector<int> result;

        // A target without an accessible row, such as a leaf inside a collapsed node, gives -1
        // here and keeps its place in the result.
        for (auto* target : table.selectedRowTargets.getObjects())
            result.push_back (table.getAccessibleRowIndexOfTarget (target));

        return result;
    }

    juce::Colour backgroundOf (int index)
    {
        auto* rowWidget = widget->getRowWidget (index);
        auto* uniform = rowWidget != nullptr ? dynamic_cast<UniformWidgetBackground*> (rowWidget->background.get()) : nullptr;
        // A marker colour stands in when there is no row widget or its background is of another
        // class, so the comparison fails with a readable message instead of a null access.
        return uniform != nullptr ? uniform->color.getColour() : juce::Colour (0x12345678);
    }

    // Members are destroyed in reverse order: the table goes before the shelf it shows, and the
    // look and feel goes last.
    FloxLookAndFeel lookAndFeel;
    TableWidgetTestShelf shelf;
    TableWidgetTestTable table;
    TableWidgetTestWidget* widget = nullptr;
};

//==============================================================================
TEST_F (TableWidgetTest, WithoutATableOnlyTheInnerLayoutIsShown)
{
    // The widget is found and made through its registered name, as opposed to the other tests,
    // which construct it with new. This also shows that the class can be created by name.
    auto* cls = zek::findClass ("TableWidget");
    ASSERT_NE (cls, nullptr);
    EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("ValueWidget(Table)")));
    EXPECT_FALSE (cls->isAbstract());

    auto* made = dynamic_cast<TableWidget*> (cls->createObject());
    ASSERT_NE (made, nullptr);
    // The test holds this reference itself and gives it back on its last line; releaseTable does
    // not know about this widget.
    made->addReference();
    // The declared defaults.
    EXPECT_TRUE (made->acceptsDragSource.getValue());
    EXPECT_TRUE (made->selectionEnabled.getValue());
    EXPECT_TRUE (made->drawLinkToParent.getValue());
    EXPECT_TRUE (made->showHeader.getValue());
    EXPECT_FALSE (made->multipleSelectionEnabled.getValue());
    EXPECT_EQ (made->headerHeight.getValue(), 25);
    // This is the inner layout's own default. The outer headerHeight of 25 has not been passed on
    // yet; once a table is shown the value is 25, as the header test expects.
    EXPECT_EQ (made->widget.headerToolHeight.getValue(), 40);
    EXPECT_EQ (made->widget.footerToolHeight.getValue(), 22);
    // The inner layout is reached both as a member and as a variable by name, and the two have to
    // be the same object.
    EXPECT_EQ (made->findVariable ("widget"), &made->widget);

    made->setBounds (0, 0, 200, 100);
    made->initialize();
    ASSERT_TRUE (made->isInitialized());
    // Initialising without a table leaves the inner layout empty: the viewport, the rows layout
    // and the header are made for a table.
    EXPECT_EQ (made->widget.content.get(), nullptr);
    EXPECT_EQ (made->widget.headerTool.get(), nullptr);
    EXPECT_EQ (made->getRowsLayout(), nullptr);
    EXPECT_EQ (made->widget.getParentComponent(), made);
    // A target that is no table is no target.
    made->setTarget (&shelf, true);
    // The shelf is an object but no Table, so the widget drops it and goes on as if it had no
    // target.
    EXPECT_FALSE (made->hasTarget());
    // Without a table the key is left unconsumed, so it can travel on to other components.
    EXPECT_FALSE (made->keyPressed (juce::KeyPress (juce::KeyPress::downKey), nullptr));
    made->releaseReference (true);
}

TEST_F (TableWidgetTest, AnEmptyTableHoldsTheSpacerAlone)
{
    auto& tableWidget = showTable();
    auto* rows = tableWidget.getRowsLayout();
    ASSERT_NE (rows, nullptr);
    ASSERT_NE (tableWidget.getViewportLayout(), nullptr);
    EXPECT_EQ (tableWidget.getViewportLayout()->content.get(), rows);
    EXPECT_EQ (tableWidget.widget.content.get(), tableWidget.getViewportLayout());
    // The spacer counts as a widget of the rows layout. Counts in the other tests are therefore
    // the number of rows plus one.
    ASSERT_EQ (rows->getNumWidgets(), 1);

    auto* spacer = dynamic_cast<SpacerWidget*> (rows->getWidget (0));
    ASSERT_NE (spacer, nullptr);
    auto& options = spacer->layoutOptions;
    EXPECT_EQ (options.marginsLink.getValue(), zek::FrameSidesLink::all);

    // The margins on the four sides are as large as a standard row is high, 22 pixels.
    for (auto* side : { &options.topMargin, &options.bottomMargin, &options.leftMargin, &options.rightMargin })
        EXPECT_EQ (side->getValue(), 22.0);

    // The rows stack vertically, without gaps, across the view; either bar shows when needed.
    auto* stack = dynamic_cast<StackLayout*> (rows);
    ASSERT_NE (stack, nullptr);
    EXPECT_TRUE (stack->isVertical());
    EXPECT_EQ (stack->margin.getValue(), 0);
    EXPECT_TRUE (stack->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_TRUE (tableWidget.getViewportLayout()->showVerticalScrollbarIfNeeded.getValue());
    EXPECT_TRUE (tableWidget.getViewportLayout()->showHorizontalScrollbarIfNeeded.getValue());
    // The table's main column was declared.
    EXPECT_TRUE (table.header.hasColumn (table.getMainColumnName()));
}

TEST_F (TableWidgetTest, TheHeaderToolTakesTheHeaderHeightOnlyWhileShown)
{
    auto& tableWidget = showTable();
    // The outer headerHeight has replaced the inner default of 40.
    EXPECT_EQ (tableWidget.widget.headerToolHeight.getValue(), 25);
    EXPECT_EQ (tableWidget.widget.headerSeparatorStyle.getValue(), SeparatorStyle::none);

    tableWidget.headerHeight.setValue (31);
    EXPECT_EQ (tableWidget.widget.headerToolHeight.getValue(), 31);
    tableWidget.showHeader.setValue (false);
    // Hiding sets the tool's height to 0 but leaves headerHeight at 31, which is how showing it
    // again can bring back 31.
    EXPECT_EQ (tableWidget.widget.headerToolHeight.getValue(), 0);
    tableWidget.showHeader.setValue (true);
    EXPECT_EQ (tableWidget.widget.headerToolHeight.getValue(), 31);

    // The selection switch reaches the table.
    tableWidget.selectionEnabled.setValue (false);
    EXPECT_FALSE (table.selectionEnabled.getValue());
}

TEST_F (TableWidgetTest, TheHeaderToolFollowsTheHorizontalViewAndTheColumns)
{
    auto& tableWidget = showTable (400, 200);
    // A stand-in header tool (the header widget is made by class name).
    auto* headerTool = new SpacerWidget();
    // Setting the slot and adding the child are two steps: the first makes it the header tool, the
    // second puts it among the layout's children.
    tableWidget.widget.headerTool.set (headerTool, true);
    tableWidget.widget.addChildWidget (*headerTool);
    auto* viewport = tableWidget.getViewportLayout();
    const int totalWidth = table.header.getTotalWidth();
    // An empty table still has its main column, so the total is above zero and the width checks
    // below mean something.
    ASSERT_GT (totalWidth, 0);

    // A new view size aligns the header with the view: as wide as the columns, limited to them.
    tableWidget.setBounds (0, 0, 500, 200);
    ASSERT_GT (viewport->getViewWidth(), 0);
    EXPECT_EQ (headerTool->getBoundsX(), 0);
    // No trigger is delivered after setBounds, so the alignment has to happen as part of the
    // resize.
    EXPECT_EQ (headerTool->getBoundsWidth(), totalWidth);
    EXPECT_TRUE (headerTool->layoutOptions.maxWidth.isEnabled());
    // The limit is held as a Real, a share of the view's width and not a number of pixels. With
    // columns of 250 pixels in a view of 500, for instance, it would be 0.5.
    auto* limit = dynamic_cast<zek::Real*> (headerTool->layoutOptions.maxWidth.getValue());
    ASSERT_NE (limit, nullptr);
    EXPECT_DOUBLE_EQ (limit->getValue(), (double) totalWidth / viewport->getViewWidth());
}

TEST_F (TableWidgetTest, ColumnsWiderThanTheViewScrollSidewaysUpToTheLastColumn)
{
    addNodes (3);
    auto& tableWidget = showTable (300, 200);
    deliverTriggers();
    auto* viewport = tableWidget.getViewportLayout();
    auto* rows = tableWidget.getRowsLayout();
    ASSERT_NE (viewport, nullptr);
    ASSERT_NE (rows, nullptr);
    ASSERT_NE (rows->getComponent(), nullptr);

    // Columns that fit: the rows span the view and nothing scrolls sideways.
    const int viewWidth = viewport->getViewWidth();
    ASSERT_GT (viewWidth, 0);
    // The first half of the test needs columns that fit; if the main column were wider than the
    // view, the checks on the hidden bar would fail for another reason.
    ASSERT_LT (table.header.getTotalWidth(), viewWidth);
    EXPECT_EQ (rows->getComponent()->getWidth(), viewWidth);
    ASSERT_NE (viewport->getViewport(), nullptr);
    auto& horizontalBar = viewport->getViewport()->getHorizontalScrollBar();
    EXPECT_FALSE (horizontalBar.isVisible());

    // Columns added past the view's right edge (as rows declare their cells): the rows are as wide
    // as the columns, and the view scrolls until the last column's right edge is in view.
    for (auto* name : { "commit hash", "target platform" })
        table.header.addColumn (name, -1, true)->width.setValue (200);

    deliverTriggers();
    const int totalWidth = table.header.getTotalWidth();
    // The two new columns alone take 2 x 200 = 400 pixels, more than the widget's 300, so the
    // total passes the view however wide the main column is.
    ASSERT_GT (totalWidth, viewport->getViewWidth());
    EXPECT_EQ (rows->getComponent()->getWidth(), totalWidth);
    EXPECT_TRUE (viewport->getViewport()->canScrollHorizontally());
    EXPECT_TRUE (horizontalBar.isVisible()) << "the operator has a bar to scroll with";

    // The farthest position puts the right edges together. With a total of 500 and a view of 300,
    // for instance, it is 200.
    const int farthest = totalWidth - viewport->getViewWidth();
    // Asks for more than is possible on purpose; the viewport has to bring it back to farthest.
    viewport->setViewPosition (totalWidth, 0);
    EXPECT_EQ (viewport->viewPosition.x.getValue(), farthest) << "the view stops at the last column";
    // Turns the rows' bounds into the viewport's coordinates, so the scroll position is included
    // and the right edge can be compared with the view's width.
    const auto rowsInView = viewport->getLocalArea (rows->getComponent(), rows->getComponent()->getLocalBounds());
    EXPECT_EQ (rowsInView.getRight(), viewport->getViewWidth()) << "the last column ends at the view's right edge";

    // A column made narrower: the rows follow the columns' new total.
    table.header.getColumn (table.header.getNumColumns() - 1)->width.setValue (120);
    deliverTriggers();
    EXPECT_EQ (rows->getComponent()->getWidth(), table.header.getTotalWidth());

    // Hidden again behind the view's width: the rows span the view once more.
    for (auto* name : { "commit hash", "target platform" })
        table.header.getColumn (table.header.getColumnIndex (name))->visible.setValue (false);

    deliverTriggers();
    EXPECT_EQ (rows->getComponent()->getWidth(), viewport->getViewWidth());
    // The view still stood at the far right. If it were not brought back, the rows would stay
    // shifted out of sight with no bar to return them.
    EXPECT_EQ (viewport->viewPosition.x.getValue(), 0);
    EXPECT_FALSE (horizontalBar.isVisible());
}

TEST_F (TableWidgetTest, RowWidgetsFollowTheAccessibleRowsOnceABurstIsDelivered)
{
    addNodes (3, 2);
    auto& tableWidget = showTable();
    auto* rows = tableWidget.getRowsLayout();
    // The nodes start collapsed, so their six leaves have no rows: three node rows and the spacer
    // make four.
    ASSERT_EQ (rows->getNumWidgets(), 4);
    EXPECT_EQ (TableWidgetTestRowWidget::made, 3);

    // Kept to compare by identity later: a rebuild has to reuse these very widgets and not make
    // equal ones.
    std::vector<TableRowWidget*> before;

    for (int i = 0; i < 3; ++i)
    {
        auto* rowWidget = tableWidget.getRowWidget (i);
        ASSERT_NE (rowWidget, nullptr);
        EXPECT_EQ (rowWidget->getTarget(), table.getAccessibleRow (i)) << i;
        // The rows share the table's header object itself, so one change of a column reaches them
        // without copying.
        EXPECT_EQ (rowWidget->header.get(), &table.header);
        EXPECT_EQ (rowWidget->rowHeight.getValue(), 22);
        before.push_back (rowWidget);
    }

    // A burst of changes: nothing is rebuilt before the trigger arrives, then once.
    addNodes (2);
    // The second change comes while the trigger is already pending, so both have to be covered by
    // one delivery.
    table.getAccessibleRow (1)->setExpanded (true, false);
    EXPECT_TRUE (tableWidget.areRowsDirty());
    EXPECT_TRUE (tableWidget.rowsChangedTrigger.isPending());
    // Until the trigger is delivered the layout still shows the old rows, while the table's own
    // data has moved on.
    EXPECT_EQ (rows->getNumWidgets(), 4);
    EXPECT_EQ (TableWidgetTestRowWidget::made, 3);

    deliverTriggers();
    EXPECT_FALSE (tableWidget.areRowsDirty());
    // Five nodes and the two leaves of the expanded second node.
    ASSERT_EQ (table.getNumAccessibleRows(), 7);
    // Seven rows and the spacer. Of the seven, three had widgets already, so the counter goes from
    // 3 to 7.
    ASSERT_EQ (rows->getNumWidgets(), 8);
    EXPECT_EQ (TableWidgetTestRowWidget::made, 3 + 4) << "the rows shown before keep their widgets";

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (tableWidget.getRowWidget (i)->getTarget(), table.getAccessibleRow (i)) << i;

    EXPECT_EQ (tableWidget.getRowWidget (0), before[0]);
    EXPECT_EQ (tableWidget.getRowWidget (1), before[1]);
    // Node 2 was row 2. The two leaves of node 1 now come before it, so its widget has to be found
    // at row 4.
    EXPECT_EQ (tableWidget.getRowWidget (4), before[2]);
    EXPECT_NE (dynamic_cast<SpacerWidget*> (rows->getWidget (7)), nullptr);

    // The rows are laid out one under the other.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (tableWidget.getRowWidget (i)->getBoundsY(), 22 * i) << i;
}

TEST_F (TableWidgetTest, StripesAndGroupsColourTheRowBackgrounds)
{
    addNodes (3, 1);
    // Gives node 1 a second leaf, so that its group has two rows and differs visibly from a
    // stripe.
    node (1)->leaves.append (new TableWidgetTestLeaf(), true);
    auto& tableWidget = showTable();
    table.getAccessibleRow (1)->setExpanded (true, false);
    deliverTriggers();
    // Rows: node 0, node 1, its two leaves, node 2.
    ASSERT_EQ (table.getNumAccessibleRows(), 5);

    const auto stripe = juce::Colour (0xff808080).withAlpha (0.08f);
    const auto clear = juce::Colour (0x00000000);
    const auto shaded = lookAndFeel.getShadedBackgroundColour (0);
    // If the theme's shade were equal to the stripe, the grouped cases could not tell their two
    // colours apart.
    ASSERT_NE (shaded, stripe);

    struct Case { bool striped, grouped; std::vector<juce::Colour> colours; };
    // Stripes colour the odd rows. Groups give the node rows one colour and node 1's leaves the
    // other, and they win when both are switched on, so the last two cases expect the same
    // colours.
    const Case cases[] =
    {
        { false, false, { clear, clear, clear, clear, clear } },
        { true,  false, { clear, stripe, clear, stripe, clear } },
        { false, true,  { shaded, shaded, stripe, stripe, shaded } },
        { true,  true,  { shaded, shaded, stripe, stripe, shaded } },
    };

    for (auto& c : cases)
    {
        // No trigger is delivered in this loop: the backgrounds of the existing row widgets have
        // to follow the two switches at once.
        tableWidget.displayGroupsByTarget.setValue (c.grouped);
        tableWidget.displayStripedBackground.setValue (c.striped);

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (backgroundOf (i), c.colours[(size_t) i]) << "striped " << c.striped << " grouped " << c.grouped << " row " << i;
    }
}

//==============================================================================
TEST_F (TableWidgetTest, KeysMoveAndExtendTheSelection)
{
    addNodes (12);
    // The header is hidden before the widget takes the table, so its 25 pixels do not shorten the
    // page.
    auto& tableWidget = showTable (300, 200, [] (TableWidget& w) { w.showHeader.setValue (false); });
    deliverTriggers();
    // With the header hidden the view is the whole height: 200 pixels, ten rows of 22 to a page.
    ASSERT_EQ (tableWidget.getViewportLayout()->getHeight(), 200);

    using K = juce::KeyPress;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;

    // One key press on a prepared selection. The index lists are in selection order, so they also
    // check which row was added when.
    struct Case
    {
        const char* what;
        bool multiple;
        std::vector<int> selectedBefore;    // the last is the last selected row
        K key;
        bool consumed;
        std::vector<int> selectedAfter;
    };

    // A page is 200 / 22 = 9.09 rows, rounded up to 10: from 0 it leads to 10, from 8 to 18,
    // limited to 11, and from 3 to -7, limited to 0. Shift extends from the last selected row and
    // acts like the plain key when multiple selection is off. Shift with Home keeps what was
    // selected, while shift with End starts again from the last selected row, so row 0 is dropped
    // from { 0, 9 }. A key that changes nothing at the edge is not consumed.
    const Case cases[] =
    {
        { "up on the first row",        false, { 0 },     K (K::upKey),                 false, { 0 } },
        { "down on the last row",       false, { 11 },    K (K::downKey),               false, { 11 } },
        { "up",                         false, { 5 },     K (K::upKey),                 true,  { 4 } },
        { "down",                       false, { 5 },     K (K::downKey),               true,  { 6 } },
        { "shift down, single",         false, { 5 },     K (K::downKey, shift, 0),     true,  { 6 } },
        { "shift down, multiple",       true,  { 5 },     K (K::downKey, shift, 0),     true,  { 5, 6 } },
        { "shift up, multiple",         true,  { 5 },     K (K::upKey, shift, 0),       true,  { 5, 4 } },
        { "page down",                  false, { 0 },     K (K::pageDownKey),           true,  { 10 } },
        { "page down near the end",     false, { 8 },     K (K::pageDownKey),           true,  { 11 } },
        { "page up",                    false, { 11 },    K (K::pageUpKey),             true,  { 1 } },
        { "page up near the top",       false, { 3 },     K (K::pageUpKey),             true,  { 0 } },
        { "shift page down, multiple",  true,  { 1 },     K (K::pageDownKey, shift, 0), true,  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "shift page up, multiple",    true,  { 11 },    K (K::pageUpKey, shift, 0),   true,  { 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "home",                       false, { 7 },     K (K::homeKey),               true,  { 0 } },
        { "shift home adds above",      true,  { 9, 3 },  K (K::homeKey, shift, 0),     true,  { 9, 3, 0, 1, 2 } },
        { "end",                        false, { 3 },     K (K::endKey),                true,  { 11 } },
        { "shift end replaces",         true,  { 0, 9 },  K (K::endKey, shift, 0),      true,  { 9, 10, 11 } },
        { "ctrl a, single",             false, { 3 },     K ('a', ctrl, 'a'),           false, { 3 } },
        { "ctrl a, multiple",           true,  { 3 },     K ('a', ctrl, 'a'),           true,  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "ctrl a, nothing selected",   true,  {},        K ('a', ctrl, 'a'),           true,  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "a letter",                   true,  { 3 },     K ('q', 0, 'q'),              false, { 3 } },
    };

    for (auto& c : cases)
    {
        tableWidget.multipleSelectionEnabled.setValue (c.multiple);
        // Both the selection and the last selected row are cleared, because the keys start from
        // the latter and would otherwise carry over from the case before.
        table.lastSelectedRowTarget.set (nullptr, true);
        table.selectedRowTargets.clear (true);

        // The first index replaces the selection and the later ones add to it, which makes the
        // last index the last selected row.
        for (size_t i = 0; i < c.selectedBefore.size(); ++i)
            table.selectAccessibleRow (c.selectedBefore[i], i > 0);

        ASSERT_EQ (selectedIndices(), c.selectedBefore) << c.what;
        EXPECT_EQ (tableWidget.keyPressed (c.key, tableWidget.getRowsLayout()), c.consumed) << c.what;
        EXPECT_EQ (selectedIndices(), c.selectedAfter) << c.what;
    }
}

TEST_F (TableWidgetTest, SelectingTheOnlySelectedTargetAgainShowsItsRow)
{
    // Forty rows of 22 pixels are 880 pixels high in a view of 200, so row 0 can be scrolled well
    // out of sight.
    addNodes (40);
    auto& tableWidget = showTable (300, 200, [] (TableWidget& w) { w.showHeader.setValue (false); });
    deliverTriggers();
    auto* viewport = tableWidget.getViewportLayout();

    // The changes of the selection the widget sees.
    struct SelectionSpy : zek::View
    {
        // The table reports changes of other objects as well; a call counts only when the changed
        // object is the watched one, compared by address.
        void objectChanged (zek::Object&, zek::Object& changed) override   { seen += &changed == watched ? 1 : 0; }
        zek::Object* watched = nullptr;
        int seen = 0;
    } spy;

    spy.watched = &table.selectedRowTargets;
    spy.attach (table);

    struct Case { const char* what; std::function<void()> select; int notified; int viewAfter; };
    // The selection stays the same in the three cases. Asking for the row to be shown has to
    // notify once all the same, because that is how the widget learns to scroll; without the
    // request there is neither a notification nor a move.
    const Case cases[] =
    {
        { "home on the first row",        [&] { tableWidget.keyPressed (juce::KeyPress (juce::KeyPress::homeKey), nullptr); }, 1, 0 },
        { "again, showing the row",       [&] { table.selectTarget (node (0), false, true); },                               1, 0 },
        { "again, not asked to show it",  [&] { table.selectTarget (node (0), false, false); },                              0, 400 },
    };

    for (auto& c : cases)
    {
        table.selectTarget (node (0), false, false);
        // Row 0 ends at 22, so at 400 it is out of view and a scroll back to 0 can be seen.
        viewport->setViewPosition (0, 400);
        ASSERT_EQ (viewport->viewPosition.y.getValue(), 400) << c.what;
        // Reset after the preparation, so that only the case's own step is counted.
        spy.seen = 0;

        c.select();
        EXPECT_EQ (spy.seen, c.notified) << c.what;
        EXPECT_EQ (viewport->viewPosition.y.getValue(), c.viewAfter) << c.what;
        EXPECT_EQ (selectedIndices(), std::vector<int> { 0 }) << c.what;
    }

    // The spy is a local and the table outlives it, so it has to be detached before the test
    // returns.
    spy.detach (table);
}

TEST_F (TableWidgetTest, DeleteGoesToTheRowOrToTheTableBySelectionSize)
{
    addNodes (4);
    auto& tableWidget = showTable();
    tableWidget.multipleSelectionEnabled.setValue (true);
    // Kept for its address alone: the node may be gone after the deletion, so the pointer is
    // compared and not followed.
    auto* second = node (1);

    // One selected row deletes itself through its parent row.
    table.selectAccessibleRow (1, false);
    ASSERT_TRUE (table.getAccessibleRow (1)->isSelected());
    // The key leads from the selected row to the deleteRows of its parent, here the hidden root
    // row, which removes the node from the shelf.
    EXPECT_TRUE (tableWidget.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), nullptr));
    EXPECT_EQ (shelf.nodes.getNumElements(), 3);
    EXPECT_FALSE (shelf.nodes.contains (second));
    EXPECT_TRUE (table.deletedSelections.empty());

    // Several go to the table, with Backspace as with Delete.
    deliverTriggers();
    // Rows 0 to 2 are the three nodes left. The triggers were delivered first so that the widget
    // shows these rows.
    table.selectAccessibleRow (0, false);
    table.selectAccessibleRow (2, true);
    EXPECT_TRUE (tableWidget.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), nullptr));
    EXPECT_EQ (table.deletedSelections, std::vector<int> { 2 });
    // The count stays at 3 because the test's table notes the request and does not carry it out.
    EXPECT_EQ (shelf.nodes.getNumElements(), 3);
}

//==============================================================================
TEST_F (TableWidgetTest, ScrollToRowMovesOnlyWhenTheRowIsNearAnEdge)
{
    addNodes (40);
    auto& tableWidget = showTable (300, 200, [] (TableWidget& w) { w.showHeader.setValue (false); });
    deliverTriggers();
    auto* viewport = tableWidget.getViewportLayout();
    auto* rows = tableWidget.getRowsLayout();
    const int v = viewport->getBoundsHeight();
    ASSERT_EQ (v, 200);
    // The lowest possible view position: the height of the content less the height of the view.
    const int bottom = rows->getBoundsHeight() - v;
    // The rows alone are 40 x 22 = 880 pixels; the spacer below them adds more, so the bottom lies
    // beyond 680.
    ASSERT_GT (bottom, 40 * 22 - v);

    // The view starts at row 10 (220); 1.5 rows are 33 pixels.
    struct Case { int row; int viewAfter; };
    // A row scrolls when its top is closer than 33 pixels to either edge of the view, and its top
    // then goes to the middle. Row 11 has its top at 242, so the view moves to 242 - 100 = 142;
    // row 18 at 396 leaves 200 - 176 = 24 pixels and moves it to 296. Row 2 would give 44 - 100 =
    // -56, which becomes 0.
    const Case cases[] =
    {
        { 12, 220 },                    // 44 below the top: stays
        { 17, 220 },                    // 154 below the top, 46 above the bottom: stays
        { 11, 242 - v / 2 },            // 22 below the top: centred
        { 18, 396 - v / 2 },            // 176 below the top: centred
        { 2,  0 },                      // above the view: clamped at the top
        { 39, bottom },                 // the last row: clamped at the bottom
        { 40, bottom },                 // the spacer is a child too
        { 41, 220 },                    // past the children: nothing
    };

    for (auto& c : cases)
    {
        // Each case starts from the same position, since the outcome depends on where the view
        // stands.
        viewport->setViewPosition (0, 220);
        ASSERT_EQ (viewport->viewPosition.y.getValue(), 220);
        tableWidget.scrollToRow (c.row);
        EXPECT_EQ (viewport->viewPosition.y.getValue(), c.viewAfter) << c.row;
        EXPECT_EQ (viewport->viewPosition.x.getValue(), 0) << c.row;
    }
}

TEST_F (TableWidgetTest, ShowingARowExpandsItsAncestorsAndScrollsToIt)
{
    addNodes (30, 2);
    auto& tableWidget = showTable();
    deliverTriggers();
    auto* viewport = tableWidget.getViewportLayout();
    auto* leaf = node (25)->leaves.getTypedElement (1);
    // A row inside a collapsed node is not accessible, and -1 says so.
    ASSERT_EQ (table.getAccessibleRowIndexOfTarget (leaf), -1);

    // Selecting one target shows its row.
    table.selectTarget (leaf, false, true);
    const int index = table.getAccessibleRowIndexOfTarget (leaf);
    // Nodes 0 to 25 take the rows 0 to 25, the first leaf of node 25 is row 26 and the second is
    // row 27.
    ASSERT_EQ (index, 27);
    EXPECT_TRUE (table.findRow (node (25))->isExpanded());
    EXPECT_FALSE (table.findRow (leaf)->isExpanded());
    EXPECT_TRUE (table.findRow (leaf)->isSelected());
    // The test delivers no trigger after the selection, so the rows have to be rebuilt and laid
    // out by the time the view has scrolled. The difference is the row's top as seen from the
    // view's upper edge.
    const int top = tableWidget.getRowWidget (index)->getBoundsY() - viewport->viewPosition.y.getValue();
    EXPECT_GE (top, 0);
    EXPECT_LE (top + 22, viewport->getBoundsHeight());

    // A selection that does not ask for it leaves the view.
    viewport->setViewPosition (0, 0);
    table.selectTarget (node (29), false, false);
    // Node 29 lies far below the view, so a scroll to it would show here.
    EXPECT_EQ (viewport->viewPosition.y.getValue(), 0);
}

//==============================================================================
TEST_F (TableWidgetTest, OnlyTheFirstSelectedNestedRowIsLinkedToItsParent)
{
    addNodes (4, 1);
    auto& tableWidget = showTable (300, 200, [] (TableWidget& w) { w.showHeader.setValue (false); });
    tableWidget.multipleSelectionEnabled.setValue (true);
    table.findRow (node (1))->setExpanded (true, false);
    table.findRow (node (3))->setExpanded (true, false);
    deliverTriggers();
    // Rows: node 0, node 1, its leaf, node 2, node 3, its leaf.
    ASSERT_EQ (table.getNumAccessibleRows(), 6);
    // The lower leaf is selected first on purpose. The link still belongs to the leaf of node 1,
    // which shows that the order of the rows counts and not the order of selection.
    table.selectTarget (node (3)->leaves.getElement (0), false, false);
    table.selectTarget (node (1)->leaves.getElement (0), true, false);

    // Paints just the layer above the children on a black image, so the rows themselves do not
    // cover the pixels that are compared.
    auto paintLinks = [&]
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        image.clear (image.getBounds(), juce::Colours::black);
        juce::Graphics g (image);
        tableWidget.paintOverChildren (g);
        return image;
    };

    // The expected pixel is the selection colour at 40 percent over the black ground.
    const auto linkColour = juce::Colours::black.overlaidWith (lookAndFeel.findColour (FloxLookAndFeel::selectionColourId).withAlpha (0.4f));
    // Blending may round differently by a step or two, so each channel may differ by 2. The
    // untouched pixels are compared exactly.
    const auto close = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    // The link runs 2 pixels wide, 7 pixels into the main column, from 6 pixels above the parent's
    // bottom to the row's top.
    const auto parent = tableWidget.getRowRectangle (*table.getAccessibleRow (1));
    const auto child = tableWidget.getRowRectangle (*table.getAccessibleRow (2));
    const auto laterChild = tableWidget.getRowRectangle (*table.getAccessibleRow (5));
    ASSERT_EQ (child.getY(), parent.getBottom());
    // Two rows of 22 pixels, with no header above them and the view not scrolled.
    ASSERT_EQ (parent.getBottom(), 44);

    auto image = paintLinks();
    // This is y = 41, inside the link, which runs from 38 to 44.
    const int mid = parent.getBottom() - 3;
    EXPECT_TRUE (close (image.getPixelAt (7, mid), linkColour)) << image.getPixelAt (7, mid).toString();
    EXPECT_TRUE (close (image.getPixelAt (8, mid), linkColour));
    EXPECT_EQ (image.getPixelAt (6, mid), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (9, mid), juce::Colour (juce::Colours::black));
    // At y = 37 the pixel is just above the link's start, and the next check at y = 45 is just
    // below its end; together they fix its length.
    EXPECT_EQ (image.getPixelAt (7, parent.getBottom() - 7), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (7, child.getY() + 1), juce::Colour (juce::Colours::black));
    // The second selected nested row gets none.
    EXPECT_EQ (image.getPixelAt (7, laterChild.getY() - 3), juce::Colour (juce::Colours::black));

    // Nothing with the link switched off.
    tableWidget.drawLinkToParent.setValue (false);
    image = paintLinks();
    EXPECT_EQ (image.getPixelAt (7, mid), juce::Colour (juce::Colours::black));
}

TEST_F (TableWidgetTest, ARightClickBesideTheRowsOpensTheRootRowsMenu)
{
    addNodes (2);
    auto& tableWidget = showTable();
    deliverTriggers();
    auto* viewportComponent = tableWidget.getViewportLayout()->getComponent();
    auto* rowComponent = tableWidget.getRowWidget (0)->getComponent();

    // Calls the widget's mouseUp directly with an event that names the clicked component, since
    // that component decides whether the click was beside the rows.
    auto click = [&] (juce::Component& on, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (5.0f, 5.0f);
        tableWidget.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                               juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                               &on, &on, now, at, now, 1, false));
    };

    click (*rowComponent, juce::ModifierKeys::rightButtonModifier);
    click (*viewportComponent, juce::ModifierKeys::leftButtonModifier);
    // Neither a right click on a row nor a left click beside the rows may reach showContextMenu;
    // had it been called without a menu, a null entry would be here.
    EXPECT_TRUE (tableWidget.shownMenus.empty());

    click (*viewportComponent, juce::ModifierKeys::rightButtonModifier);
    click (tableWidget, juce::ModifierKeys::rightButtonModifier);
    // The menu belongs to the shelf although its row is hidden, and the widget's own area counts
    // as beside the rows just as the viewport does.
    EXPECT_EQ (tableWidget.shownMenus, (std::vector<zek::Object*> { &shelf, &shelf }));
}


//==============================================================================
// The saved view

/** A shelf of nodes with leaves inside an object space, so that rows can be found again by address. */
struct TableWidgetStateSpace
{
    explicit TableWidgetStateSpace (int numNodes)
    {
        // Both members are initialised before this body runs, so the shelf exists when it becomes
        // the root of the space. The nodes are added after that, to a shelf already in the space.
        space.setRootObject (shelf, true);

        for (int i = 0; i < numNodes; ++i)
        {
            auto* node = new TableWidgetTestNode();
            node->leaves.append (new TableWidgetTestLeaf(), false);
            node->leaves.append (new TableWidgetTestLeaf(), false);
            shelf->nodes.append (node, true);
        }
    }

    zek::ObjectSpace space { "tablestate" };
    TableWidgetTestShelf* shelf = new TableWidgetTestShelf();
};

TEST_F (TableWidgetTest, OnlyRowHeightsOtherThanTheStandardOneOfAddressableTargetsAreSaved)
{
    // A local, so it is gone before the fixture's destructor runs; that is why the test ends with
    // releaseTable.
    TableWidgetStateSpace spaced (3);
    auto& tableWidget = showTable();
    // The widget first showed the fixture's empty shelf. Giving the table another root makes it
    // rebuild its rows for the nodes in the space.
    table.setRootObject (spaced.shelf, false);
    deliverTriggers();
    ASSERT_NE (tableWidget.getRowWidget (2), nullptr);

    tableWidget.getRowWidget (0)->rowHeight.setValue (40);
    // Set by hand to the standard height: what counts for saving is the value, not whether someone
    // set it.
    tableWidget.getRowWidget (1)->rowHeight.setValue (ObjectTableRow::defaultRowHeight);
    tableWidget.saveState();

    // A reference into the widget's state, so the later checks see what the next saves do to it.
    auto& heights = tableWidget.state.rowHeightByTarget;
    EXPECT_EQ (heights.size(), 1u) << "a row of 22 pixels is not stored";
    EXPECT_EQ (heights.getHeight (*spaced.shelf->nodes.getTypedElement (0)), 40);

    // The height comes back when the rows are rebuilt from scratch.
    tableWidget.deinitialize();
    tableWidget.initialize();
    deliverTriggers();
    ASSERT_NE (tableWidget.getRowWidget (0), nullptr);
    EXPECT_EQ (tableWidget.getRowWidget (0)->rowHeight.getValue(), 40);
    EXPECT_EQ (tableWidget.getRowWidget (1)->rowHeight.getValue(), ObjectTableRow::defaultRowHeight);

    // Back to exactly 22: no longer stored, and a rebuild gives the row's default.
    tableWidget.getRowWidget (0)->rowHeight.setValue (ObjectTableRow::defaultRowHeight);
    tableWidget.saveState();
    // Saving has to remove the entry stored before and not just skip the row, or the old 40 would
    // come back on the next rebuild.
    EXPECT_EQ (heights.size(), 0u);

    // Targets outside any space have no address: their heights are not recorded.
    table.setRootObject (&shelf, false);
    // These nodes go into the fixture's own shelf, which is in no object space.
    addNodes (1);
    deliverTriggers();
    ASSERT_NE (tableWidget.getRowWidget (0), nullptr);
    tableWidget.getRowWidget (0)->rowHeight.setValue (60);
    tableWidget.saveState();
    EXPECT_EQ (heights.size(), 0u);

    releaseTable();
}

TEST_F (TableWidgetTest, RestoringExpandsTheSavedRowsCollapsesTheOthersAndSelectsOnce)
{
    TableWidgetStateSpace spaced (2);
    auto& tableWidget = showTable();
    table.setRootObject (spaced.shelf, false);
    deliverTriggers();

    auto* first = spaced.shelf->nodes.getTypedElement (0);
    auto* second = spaced.shelf->nodes.getTypedElement (1);
    auto* leaf = first->leaves.getTypedElement (1);
    ASSERT_NE (table.findRow (first), nullptr);
    table.findRow (first)->expanded.setValue (true);
    table.findRow (second)->expanded.setValue (false);
    deliverTriggers();
    table.selectedRowTargets.select (leaf);
    // Set by hand along with the selection, because restoring depends on a last selected row being
    // saved.
    table.lastSelectedRowTarget.set (leaf, true);

    // Deinitialising saves; the user then changes the table elsewhere.
    tableWidget.deinitialize();
    EXPECT_TRUE (tableWidget.state.expandedRowTargets.contains (first));
    EXPECT_FALSE (tableWidget.state.expandedRowTargets.contains (second));
    EXPECT_EQ (tableWidget.state.lastSelectedRowTarget.get(), leaf);

    // Turns both rows to the opposite of what was saved, so the restore has to expand one and
    // collapse the other.
    table.findRow (first)->expanded.setValue (false);
    table.findRow (second)->expanded.setValue (true);
    table.selectedRowTargets.clear (true);
    table.lastSelectedRowTarget.set (nullptr, true);

    tableWidget.initialize();
    deliverTriggers();
    EXPECT_TRUE (table.findRow (first)->isExpanded());
    EXPECT_FALSE (table.findRow (second)->isExpanded()) << "a row not in the saved set is collapsed";
    // The list holds the leaf exactly once, although it was saved both as selected and as last
    // selected.
    EXPECT_EQ (table.selectedRowTargets.getObjects(), std::vector<zek::Object*> ({ leaf }));
    EXPECT_EQ (table.lastSelectedRowTarget.get(), leaf);
    EXPECT_EQ (tableWidget.state.lastSelectedRowTarget.get(), nullptr) << "consumed by the restore";
    EXPECT_EQ (tableWidget.getRowsLayout()->getNumWidgets(), 2 + 2 + 1) << "two nodes, the first one's leaves, the spacer";

    // Without a last selected row the next initialisation keeps the table as it is.
    tableWidget.deinitialize();
    // Deinitialising has just saved the last selected row again, so it is cleared by hand to make
    // the next initialisation skip the restore.
    tableWidget.state.lastSelectedRowTarget.set (nullptr, false);
    // The saved set does not contain this node, so a restore would collapse it. That it stays
    // expanded shows that none took place.
    table.findRow (second)->expanded.setValue (true);
    tableWidget.initialize();
    deliverTriggers();
    EXPECT_TRUE (table.findRow (second)->isExpanded());

    releaseTable();
}

TEST_F (TableWidgetTest, TheWrittenWidgetCarriesItsViewAndLoadingItRestoresIt)
{
    TableWidgetStateSpace spaced (2);
    auto& tableWidget = showTable();
    table.setRootObject (spaced.shelf, false);
    deliverTriggers();

    auto* first = spaced.shelf->nodes.getTypedElement (0);
    table.findRow (first)->expanded.setValue (true);
    deliverTriggers();
    table.selectedRowTargets.select (first);
    table.lastSelectedRowTarget.set (first, true);

    // There is no call of saveState before this, so the check that follows shows that exporting
    // does it.
    const auto written = exportWidgetState (tableWidget);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (tableWidget.state.lastSelectedRowTarget.get(), first) << "writing saves the view first";

    // Undoes the view in the table, so that what is found after loading can come only from the
    // written state.
    table.findRow (first)->expanded.setValue (false);
    table.selectedRowTargets.clear (true);
    deliverTriggers();

    // Collects the messages of the load, which are printed together with the written text when it
    // fails.
    zek::ToStringExecutionContext context;
    EXPECT_TRUE (loadWidgetStateFromState (tableWidget, context, written)) << context.getText() << written->toText();
    deliverTriggers();
    EXPECT_TRUE (table.findRow (first)->isExpanded());
    EXPECT_EQ (table.selectedRowTargets.getObjects(), std::vector<zek::Object*> ({ first }));

    releaseTable();
}

TEST_F (TableWidgetTest, TheViewPositionFlowsBothWaysAndIsRestored)
{
    addNodes (40);
    auto& tableWidget = showTable();
    deliverTriggers();
    auto* viewport = tableWidget.getViewportLayout();
    ASSERT_NE (viewport, nullptr);

    viewport->setViewPosition (0, 220);
    // The state follows without a call of saveState or a delivered trigger.
    EXPECT_EQ (tableWidget.state.viewPosition.y.getValue(), 220) << "the view is copied as it moves";

    tableWidget.state.viewPosition.y.setValue (110);
    EXPECT_EQ (viewport->viewPosition.y.getValue(), 110) << "a position given from outside moves the view";

    // Changed without a notification, so the view stays at 110 for now and it is restoreState that
    // has to move it.
    tableWidget.state.viewPosition.y.setValue (330, zek::Notify::no);
    tableWidget.restoreState();
    EXPECT_EQ (viewport->viewPosition.y.getValue(), 330);
}

} // namespace
} // namespace flox::test
