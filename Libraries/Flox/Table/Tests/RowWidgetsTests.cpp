/*
 * Builds a small tree of objects, shows single rows of it through the three kinds of row widget,
 * and checks their bounds, painted pixels, cells and reactions to clicks and drops. Data runs from
 * the shelf through the row classes, which supply child rows and cells, into the table's list of
 * accessible rows, and from there into a row widget aimed at one row. The test classes have to be
 * registered before the table builds rows, and a row widget needs its header and target before it
 * is initialised. Teardown runs the other way: widgets, then rows, then objects, then the classes.
 * The last test puts the same tree into a whole table widget.
 */
#include "Flox/Core/DropHandler.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/AdapterTableRowWidget.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/GroupTableRowWidget.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Standard/NativeFile.h"

#include <set>

namespace flox::test
{
namespace
{
//==============================================================================
// A shelf of groups, each holding items. An item's row declares the cells "count", "hidden" and
// "last" (and "more" once asked); a group has a menu and lets its items be dragged.
struct RowWidgetsItem : zek::Object
{
    // The members are embedded rather than allocated, so their parent is set by hand. The casts
    // give the braced list one element type; a StringObject pointer and an Integer pointer side by
    // side would not compile in this loop.
    RowWidgetsItem()    { for (auto* v : { (zek::Object*) &name, (zek::Object*) &count, (zek::Object*) &last }) v->setParent (this); }
    zek::StringObject name;
    zek::Integer count, last;
};

struct RowWidgetsGroup : zek::Object
{
    RowWidgetsGroup()   { name.setParent (this); items.setParent (this); }
    zek::StringObject name;
    zek::OwnedVector<RowWidgetsItem> items;
};

struct RowWidgetsShelf : zek::Object
{
    RowWidgetsShelf()   { groups.setParent (this); }
    zek::OwnedVector<RowWidgetsGroup> groups;
};

// Describes the item to the class system: the name of its parent class, then each member with the
// name of its type.
class RowWidgetsItemClass : public zek::CppClassOf<RowWidgetsItem, RowWidgetsItemClass>
{
public:
    RowWidgetsItemClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (RowWidgetsItem, name, "String", false),
        ZEK_VARIABLE (RowWidgetsItem, count, "Integer", false),
        ZEK_VARIABLE (RowWidgetsItem, last, "Integer", false) } }) {}
};

class RowWidgetsGroupClass : public zek::CppClassOf<RowWidgetsGroup, RowWidgetsGroupClass>
{
public:
    // The type name in brackets is the one RowWidgetsItemClass is registered under in
    // RowWidgetsTestLibrary, so renaming the class there means changing this text too.
    RowWidgetsGroupClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (RowWidgetsGroup, name, "String", false),
        ZEK_VARIABLE (RowWidgetsGroup, items, "OwnedVector(RowWidgetsItem)", false) } }) {}
};

class RowWidgetsShelfClass : public zek::CppClassOf<RowWidgetsShelf, RowWidgetsShelfClass>
{
public:
    RowWidgetsShelfClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (RowWidgetsShelf, groups, "OwnedVector(RowWidgetsGroup)", false) } }) {}
};

// One overload per object type, picked at compile time from the row's T, so that RowWidgetsRow
// needs no case of its own for each level. The overload for items returns an empty list and so
// ends the tree.
std::vector<zek::Object*> rowWidgetsChildren (RowWidgetsShelf& shelf)   { return shelf.groups.getElements(); }
std::vector<zek::Object*> rowWidgetsChildren (RowWidgetsGroup& group)   { return group.items.getElements(); }
std::vector<zek::Object*> rowWidgetsChildren (RowWidgetsItem&)          { return {}; }

/** The rows: children from the lists; the cells of items; groups shown by group rows when asked. */
template <class T>
struct RowWidgetsRow : TableRow<T>
{
    // A row without a target has no children; the check comes before the dereference because a row
    // can be asked while it has none.
    std::vector<zek::Object*> getChildObjects() override
    {
        auto* target = this->getTypedTarget();
        return target != nullptr ? rowWidgetsChildren (*target) : std::vector<zek::Object*>();
    }

    // The child rows derive from the target, so those made for the previous target are stale once
    // it changes.
    void targetChanged() override               { this->invalidateChildRows (nullptr); }
    // The answer concerns the rows below this one: the items a1 to b1 can be dragged because their
    // parent row is a group's, while the groups cannot. The adapter test relies on this for its
    // grip.
    bool areChildRowsDraggable() override       { return std::is_same_v<T, RowWidgetsGroup>; }

    void declareCells() override
    {
        // Has to be "if constexpr": the shelf and the group have no member "count" or "last", so
        // an ordinary "if" would not compile for them.
        if constexpr (std::is_same_v<T, RowWidgetsItem>)
        {
            auto* item = this->getTypedTarget();
            this->addCell ("count", item->count);
            // Shares its object with the cell "count". The two cells differ by column name alone,
            // which is what the header's columns are matched with.
            this->addCell ("hidden", item->count);
            this->addCell ("last", item->last);

            // Read at each declaration. Changing the flag does nothing by itself; the row must
            // declare its cells again, which the tests start with refreshCells().
            if (declaresMore)
                this->addCell ("more", item->last);
        }
    }

    TableRowWidget* createRowWidget() override
    {
        // An ordinary "if" is enough here, as both branches compile for every T. Shelf and item
        // rows fall through to the base class whatever the flag says.
        if (std::is_same_v<T, RowWidgetsGroup> && groupsAsGroupRows)
            return new GroupTableRowWidget();

        return TableRow<T>::createRowWidget();
    }

    bool declaresMore = false;
    // Static, because the table makes the rows itself and a test has no chance to set a flag on
    // each. Every instantiation of the template has its own copy, so the one to set is that of
    // RowWidgetsGroupTableRow. It outlives a test, hence the reset in the fixture's constructor.
    static inline bool groupsAsGroupRows = false;
};

using RowWidgetsShelfTableRow = RowWidgetsRow<RowWidgetsShelf>;
using RowWidgetsGroupTableRow = RowWidgetsRow<RowWidgetsGroup>;
using RowWidgetsItemTableRow = RowWidgetsRow<RowWidgetsItem>;

// The parent class name carries the type of the target in brackets, which ties this row class to
// shelves; the two classes below do the same for groups and items.
class RowWidgetsShelfTableRowClass : public zek::CppClassOf<RowWidgetsShelfTableRow, RowWidgetsShelfTableRowClass>
{
public:
    RowWidgetsShelfTableRowClass() : CppClassOf ({ "TableRow(RowWidgetsShelf)" }) {}
};

class RowWidgetsGroupTableRowClass : public zek::CppClassOf<RowWidgetsGroupTableRow, RowWidgetsGroupTableRowClass>
{
public:
    RowWidgetsGroupTableRowClass() : CppClassOf ({ "TableRow(RowWidgetsGroup)" }) {}
};

// The table picks this class for the rows of items: one test casts the row of "a1" to it in order
// to reach declaresMore.
class RowWidgetsItemTableRowClass : public zek::CppClassOf<RowWidgetsItemTableRow, RowWidgetsItemTableRowClass>
{
public:
    RowWidgetsItemTableRowClass() : CppClassOf ({ "TableRow(RowWidgetsItem)" }) {}
};

/** The menu of a group, so that group rows have one (items have none). */
struct RowWidgetsGroupMenu : Menu<RowWidgetsGroup> {};

class RowWidgetsGroupMenuClass : public zek::CppClassOf<RowWidgetsGroupMenu, RowWidgetsGroupMenuClass>
{
public:
    RowWidgetsGroupMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

// Brings the classes above into the class system for the length of one test. Registration happens
// in the constructor and is undone in the destructor, so the next test can add a fresh library
// with the same class names.
class RowWidgetsTestLibrary : public zek::Library
{
public:
    RowWidgetsTestLibrary()             { addRegistrations (classes); }
    ~RowWidgetsTestLibrary() override   { undeclare(); removeRegistrations (classes); }

    // The fixture removes the library by this name, so the two texts must stay equal.
    juce::String getLibraryName() const override    { return "RowWidgetsTest"; }

private:
    // Static and constexpr, so the entries exist independently of any library object and serve
    // both the constructor and the destructor. A class missing here cannot be found by name, even
    // if its description above is complete.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<RowWidgetsItemClass>             ("RowWidgetsItem"),
        zek::registerClass<RowWidgetsGroupClass>            ("RowWidgetsGroup"),
        zek::registerClass<RowWidgetsShelfClass>            ("RowWidgetsShelf"),
        zek::registerClass<RowWidgetsShelfTableRowClass>    ("RowWidgetsShelfTableRow"),
        zek::registerClass<RowWidgetsGroupTableRowClass>    ("RowWidgetsGroupTableRow"),
        zek::registerClass<RowWidgetsItemTableRowClass>     ("RowWidgetsItemTableRow"),
        zek::registerClass<RowWidgetsGroupMenuClass>        ("RowWidgetsGroupMenu"),
    };
};

/** A value widget of a fixed default size that counts the live ones. */
struct RowWidgetsValueWidget : ObjectValueWidget
{
    // The count lets a test see that a row widget destroyed its value widget, without touching the
    // pointer afterwards.
    RowWidgetsValueWidget()             { ++alive; }
    ~RowWidgetsValueWidget() override   { --alive; }
    // Both numbers differ from an adapter row's own defaults of 100 and 22, so a size taken from
    // the value widget can be told from a fallback.
    void computeDefaultSize (int& width, int& height) override     { width = 140; height = 31; }
    static inline int alive = 0;
};

/** A group row widget whose right-click menu is noted instead of shown. */
struct RowWidgetsGroupRowWidget : GroupTableRowWidget
{
    // Replaces the base method without calling it, so no menu opens and waits for input during the
    // test. The override therefore has to give up the menu's reference itself, and it reads the
    // target first, because the menu may be gone after the release.
    void showRowMenu (ObjectMenu* menu, int, int) override
    {
        // A missing menu is noted as a null entry, so the number of entries still equals the
        // number of requests.
        shownMenus.push_back (menu != nullptr ? menu->getTarget() : nullptr);

        if (menu != nullptr)
            menu->releaseReference();
    }

    // Plain pointers for comparison; they keep nothing alive.
    std::vector<zek::Object*> shownMenus;
};

/** A table widget that notes the main cells it made. */
struct RowWidgetsTableWidget : TableWidget
{
    Widget* createMainColumnWidget (ObjectTableRow& row, bool ignoreIndentation, bool expandButtonAtRight) override
    {
        // The base class does the work; the override just remembers the result. A test can then
        // prove that a row's main cell came from the table widget and was not made by the row
        // widget itself.
        auto* cell = TableWidget::createMainColumnWidget (row, ignoreIndentation, expandButtonAtRight);
        madeCells.insert (cell);
        return cell;
    }

    std::set<Widget*> madeCells;
};

/** Answers every drop with a set answer and keeps the last request's files. */
struct RowWidgetsDropHandler : DropHandler
{
    bool canDrop (const DropRequest& request) override      { return record (request); }
    // Counted apart from the questions, so that a test can show that hovering asks without
    // dropping. Both methods share record(), so "asked" goes up for drops as well.
    bool performDrop (const DropRequest& request) override  { ++performed; return record (request); }

    // Copies what the tests compare, so that they need not hold on to the request after the call.
    // The paths are kept as text, the target and the context as plain pointers.
    bool record (const DropRequest& request)
    {
        ++asked;
        files.clear();

        // Objects of another class are skipped, so a request with wrong objects shows up as a list
        // shorter than the one expected.
        for (auto* object : request.objects.getObjects())
            if (auto* file = dynamic_cast<zek::NativeFile*> (object))
                files.add (file->getFile().getFullPathName());

        kind = request.kind;
        target = &request.target;
        context = request.context;
        return answer;
    }

    bool answer = true;
    // "kind" starts at -1 so that the 0 a test expects cannot come from a handler that was not
    // asked.
    int asked = 0, performed = 0, kind = -1;
    juce::StringArray files;
    zek::Object* target = nullptr;
    Widget* context = nullptr;
};

//==============================================================================
/** A shelf of two groups (a: items a1, a2, a3; b: item b1) in a table with a hidden root, its rows
    built and all expanded. The header holds the main column "name" (100 wide) and the columns of
    the cells. Row widgets made by the test are held until its end. */
class RowWidgetsTest : public SkinFolderTest
{
protected:
    RowWidgetsTest()
    {
        // Comes first: the table needs the registered classes to make rows for the shelf, its
        // groups and its items.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<RowWidgetsTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        // The flag is static and may still be set from an earlier test.
        RowWidgetsGroupTableRow::groupsAsGroupRows = false;

        addGroup ("a", { "a1", "a2", "a3" });
        addGroup ("b", { "b1" });
        table.setRootObject (&shelf, false);
        // Makes the header's columns, among them "name". The next line uses the result of
        // findColumn() without a check, so the order matters.
        table.declareColumns();
        table.header.findColumn ("name")->width.setValue (100);
        expandAll();
    }

    ~RowWidgetsTest() override
    {
        // Releases the reference taken in show(), newest widget first. These widgets point at rows
        // and at the header of the table, so they go while both still exist.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            (*it)->releaseReference (true);

        // Set by tests that show a whole table widget, null in the others. It too has to go before
        // the rows it shows.
        if (tableWidget != nullptr)
            tableWidget->releaseReference (true);

        // The rows point at the objects of the shelf, so they are dropped before the shelf is
        // emptied.
        table.rootRow.set (nullptr, false);
        shelf.groups.clear (false);
        // Global state: a modifier left behind would change the clicks of later tests.
        juce::ModifierKeys::currentModifiers = {};
        // The default look and feel is a member of this fixture and dies with it, so the global
        // pointer to it is cleared first.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        // Last, since rows and objects of these classes had to be destroyed while the classes were
        // still registered.
        topLevel->removeLibrary ("RowWidgetsTest");
    }

    void addGroup (const char* name, std::initializer_list<const char*> itemNames)
    {
        // The group is filled before it joins the shelf, so it arrives there complete. From then
        // on the shelf's list owns it, as the group's list owns the items; the fixture deletes
        // neither by hand.
        auto* group = new RowWidgetsGroup();
        group->name.setValue (name, zek::Notify::no);

        for (auto* itemName : itemNames)
        {
            auto* item = new RowWidgetsItem();
            item->name.setValue (itemName, zek::Notify::no);
            group->items.append (item, false);
        }

        shelf.groups.append (group, true);
    }

    void expandAll()
    {
        // The first update builds the list that the loop walks, the second takes in the new
        // expansion states. For this shelf the result is six rows: two groups and four items.
        table.updateAccessibleRows();

        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            table.getAccessibleRow (i)->expanded.setValue (true);

        table.updateAccessibleRows();
    }

    /** The accessible row of the object named name. */
    ObjectTableRow& rowOf (const juce::String& name)
    {
        // Brings the list up to date first, so that a change made just before the call is taken
        // into account.
        table.updateAccessibleRows();

        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            if (auto* row = table.getAccessibleRow (i); row->getTarget() != nullptr && row->getTarget()->getName() == name)
                return *row;

        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // reference. The failure is recorded instead, and the first row is handed back so that the
        // test can run on to its end.
        ADD_FAILURE() << "no row " << name;
        return *table.getAccessibleRow (0);
    }

    /** Sets the header's columns after the main column: name, width, visible. */
    void setColumns (std::initializer_list<std::tuple<const char*, int, bool>> columns)
    {
        // Drops the columns that the table declared, so a test sees exactly the ones it lists
        // after "name". The main column is 100 wide each time, and the expected positions in the
        // tests start from that.
        table.header.clearColumns (false);
        table.header.addColumn ("name", -1, false)->width.setValue (100);

        for (auto& [name, width, visible] : columns)
        {
            auto* column = table.header.addColumn (name, -1, false);
            column->width.setValue (width);
            column->visible.setValue (visible);
        }

        // Signalled after widths and visibility are set, so that whoever follows the header finds
        // the finished set of columns.
        table.header.changed();
    }

    /** A row widget of type W (held until the end) on row, of the table's header unless told,
        width x rowHeight, initialised. */
    template <class W>
    W& show (ObjectTableRow* row, int width, bool withHeader = true, W* made = nullptr)
    {
        // A test passes "made" when the widget needs constructor arguments, as the adapter does
        // with its value widget. Either way the widget is allocated with new and the fixture takes
        // care of it.
        auto* rowWidget = made != nullptr ? made : new W();
        rowWidget->addReference();
        // The fixture's destructor gives back the reference taken above. A test must not release
        // the widget itself, and may show several in a row without any of them going early.
        held.push_back (rowWidget);

        // Set before initialize(), because the cells are made from the header's columns as well as
        // from the row.
        if (withHeader)
            rowWidget->header.set (&table.header, false);

        rowWidget->setTarget (row, true);
        rowWidget->setBounds (0, 0, width, (int) rowWidget->rowHeight.getValue());
        rowWidget->initialize();
        // Repeated because initialisation may change the row height. An adapter starts at 22 and
        // takes over the 31 of its value widget, so bounds set once beforehand would be too low.
        rowWidget->setBounds (0, 0, width, (int) rowWidget->rowHeight.getValue());
        return *rowWidget;
    }

    /** The row widget's own painting (its cells and buttons left out) in a transparent image of its size. */
    static juce::Image paintAlone (TableRowWidget& rowWidget)
    {
        // The last argument clears the image. An alpha of 0 therefore means that paint() left the
        // pixel alone, which many of the checks below build on.
        juce::Image image (juce::Image::ARGB, rowWidget.getWidth(), rowWidget.getHeight(), true);
        juce::Graphics g (image);
        // Calls paint() directly, which does not draw child components.
        rowWidget.paint (g);
        return image;
    }

    // Walks the size of the first image. The callers compare two pictures of the same row widget
    // at the same bounds, so the sizes agree.
    static bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // A missing widget gives an empty rectangle, so a comparison fails with readable bounds
    // instead of crashing.
    static juce::Rectangle<int> boundsOf (Widget* widget)
    {
        return widget != nullptr ? juce::Rectangle<int> (widget->getBoundsX(), widget->getBoundsY(),
                                                         widget->getBoundsWidth(), widget->getBoundsHeight())
                                 : juce::Rectangle<int>();
    }

    // Members are destroyed in reverse order of declaration: the table goes before the shelf it
    // shows, and the look and feel after both.
    FloxLookAndFeel lookAndFeel;
    RowWidgetsShelf shelf;
    Table table;
    RowWidgetsTableWidget* tableWidget = nullptr;
    std::vector<zek::Object*> held;
};

//==============================================================================
TEST_F (RowWidgetsTest, TheRowWidgetClassesAreRegisteredAndRowsMakeDefaultRowWidgets)
{
    auto* base = zek::findClass ("TableRowWidget");
    ASSERT_NE (base, nullptr);
    EXPECT_TRUE (base->isAbstract());
    // An abstract class can be looked up but makes no object.
    EXPECT_EQ (base->createObject(), nullptr);
    EXPECT_TRUE (base->inheritsFrom (zek::findClass ("ValueWidget(ObjectTableRow)")));

    for (auto* name : { "DefaultTableRowWidget", "AdapterTableRowWidget", "GroupTableRowWidget" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_TRUE (cls->inheritsFrom (base));

        auto* made = dynamic_cast<TableRowWidget*> (cls->createObject());
        ASSERT_NE (made, nullptr);
        made->addReference();
        // Holds for the group row widget too when it is fresh; the 20 that a shown group row has
        // is not there yet.
        EXPECT_EQ (made->rowHeight.getValue(), 22);
        EXPECT_FALSE (made->ignoreIndentation.getValue());
        EXPECT_FALSE (made->expandButtonAtRight.getValue());
        EXPECT_EQ (made->findVariable ("rowHeight"), &made->rowHeight);
        EXPECT_TRUE (made->layoutOptions.stretchInParentHorizontal.getValue());
        made->releaseReference (true);
    }

    AdapterTableRowWidget adapter;
    EXPECT_EQ (adapter.findVariable ("widget"), &adapter.widget);

    // The fixture leaves groupsAsGroupRows off and "a1" is an item, so the request ends in the
    // base class of the rows.
    auto* rowWidget = rowOf ("a1").createRowWidget();
    ASSERT_NE (rowWidget, nullptr);
    rowWidget->addReference();
    EXPECT_NE (dynamic_cast<DefaultTableRowWidget*> (rowWidget), nullptr);
    rowWidget->releaseReference (true);
}

TEST_F (RowWidgetsTest, TheDefaultSizeIsTheHeadersWidthByTheRowHeight)
{
    setColumns ({ { "count", 40, true }, { "hidden", 70, false } });

    // Has neither header nor target, so this is the fallback width.
    DefaultTableRowWidget alone;
    int width = 0, height = 0;
    alone.computeDefaultSize (width, height);
    EXPECT_EQ (width, 400);
    EXPECT_EQ (height, 22);

    auto& rowWidget = show<DefaultTableRowWidget> (&rowOf ("a1"), 300);
    rowWidget.computeDefaultSize (width, height);
    EXPECT_EQ (width, 140);     // the hidden column takes no width
    EXPECT_EQ (height, 22);

    // Makes sure nothing is pending beforehand; otherwise the check after the change of height
    // would prove nothing.
    ASSERT_FALSE (rowWidget.defaultSizeChangedTrigger.isPending());
    rowWidget.rowHeight.setValue (30);
    EXPECT_TRUE (rowWidget.defaultSizeChangedTrigger.isPending());
    rowWidget.computeDefaultSize (width, height);
    EXPECT_EQ (height, 30);
}

TEST_F (RowWidgetsTest, CellsLieUnderTheirColumnsAndHiddenColumnsWait)
{
    // The bounds are left empty for a waiting cell, because they are not compared for it.
    struct Expected { const char* column; juce::Rectangle<int> bounds; bool waiting; };
    struct Case
    {
        const char* what;
        std::initializer_list<std::tuple<const char*, int, bool>> columns;
        int width;
        std::vector<Expected> cells;
    };

    // The first case in numbers: "name" is 100 plus 30 from "spare", so "count" starts at 130 and
    // "last" at 170, where 30 of its 60 pixels fit into the row of 200. In the third case "spare"
    // follows "count", so 140 to 170 stays empty and "last" begins at 170 in full width.
    const Case cases[] =
    {
        { "a column without cell after the main one widens it; the last cell is cut at the row's edge",
          { { "spare", 30, true }, { "count", 40, true }, { "hidden", 50, false }, { "last", 60, true } }, 200,
          { { "name", { 0, 0, 130, 22 }, false }, { "count", { 130, 0, 40, 22 }, false },
            { "hidden", {}, true }, { "last", { 170, 0, 30, 22 }, false } } },
        { "a hidden column without cell widens nothing",
          { { "spare", 30, false }, { "count", 40, true }, { "last", 60, true } }, 300,
          { { "name", { 0, 0, 100, 22 }, false }, { "count", { 100, 0, 40, 22 }, false },
            { "last", { 140, 0, 60, 22 }, false } } },
        { "a column without cell after another cell stays empty",
          { { "count", 40, true }, { "spare", 30, true }, { "last", 60, true } }, 300,
          { { "name", { 0, 0, 100, 22 }, false }, { "count", { 100, 0, 40, 22 }, false },
            { "last", { 170, 0, 60, 22 }, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setColumns (c.columns);
        // The row widgets of earlier cases stay alive on the same row and header until the end of
        // the test; each case looks at its own.
        auto& rowWidget = show<DefaultTableRowWidget> (&rowOf ("a2"), c.width);
        EXPECT_EQ (rowWidget.findCell ("spare"), nullptr);

        for (const auto& e : c.cells)
        {
            SCOPED_TRACE (e.column);
            auto* cell = rowWidget.findCell (e.column);
            ASSERT_NE (cell, nullptr);
            EXPECT_EQ (cell->findParentWidget(), &rowWidget);
            // A cell under a hidden column exists and has its parent, but its activation is merely
            // requested. It can be shown later without being made anew.
            EXPECT_EQ (cell->visibility.getValue(), e.waiting ? zek::ActivationState::activationRequested
                                                              : zek::ActivationState::active);

            if (! e.waiting)
                EXPECT_EQ (boundsOf (cell), e.bounds);
        }

        // Starts with impossible values, so a method that returns true without filling them in
        // fails the comparison.
        int x = -1, width = -1;
        EXPECT_TRUE (rowWidget.getMainColumnRange (x, width));
        // The range includes the widening, so it equals the bounds of the main cell: 0 to 130 in
        // the first case.
        EXPECT_EQ (juce::Rectangle<int> (x, 0, width, 22), c.cells.front().bounds);
    }
}

TEST_F (RowWidgetsTest, TheCellsFollowTheHeaderAndTheRowsColumns)
{
    setColumns ({ { "count", 40, true }, { "hidden", 50, false }, { "last", 60, true }, { "more", 30, true } });
    // The cast gives access to declaresMore. It throws if the table made a row of another class,
    // which ends the test here.
    auto& row = dynamic_cast<RowWidgetsItemTableRow&> (rowOf ("a1"));
    auto& rowWidget = show<DefaultTableRowWidget> (&row, 400);

    // The main cell: a main-column cell with the row widget's flags, aimed at the row.
    auto* mainCell = dynamic_cast<MainColumnTableRowWidget*> (rowWidget.findCell ("name"));
    ASSERT_NE (mainCell, nullptr);
    EXPECT_EQ (rowWidget.getMainCell(), mainCell);
    EXPECT_EQ (mainCell->getTarget(), &row);
    EXPECT_EQ (mainCell->getClass(), zek::findClass ("MainColumnTableRowWidget"));
    EXPECT_FALSE (mainCell->hasNoIndentation());
    EXPECT_EQ (rowWidget.getCells().getNumElements(), 4);      // name, count, hidden, last

    // Showing the hidden column brings its cell back in place and moves the others along.
    auto* hidden = rowWidget.findCell ("hidden");
    ASSERT_NE (hidden, nullptr);
    ASSERT_EQ (hidden->visibility.getValue(), zek::ActivationState::activationRequested);
    // No trigger is delivered between this change and the checks: the layout follows the header at
    // once. "hidden" lands at 100 + 40 = 140 and pushes "last" from 140 to 190.
    table.header.findColumn ("hidden")->visible.setValue (true);
    EXPECT_EQ (hidden->visibility.getValue(), zek::ActivationState::active);
    EXPECT_EQ (boundsOf (hidden), juce::Rectangle<int> (140, 0, 50, 22));
    EXPECT_EQ (boundsOf (rowWidget.findCell ("last")), juce::Rectangle<int> (190, 0, 60, 22));

    // A wider column moves the cells after it.
    table.header.findColumn ("count")->width.setValue (45);
    // 100 + 45 + 50 = 195.
    EXPECT_EQ (boundsOf (rowWidget.findCell ("last")), juce::Rectangle<int> (195, 0, 60, 22));

    // The row's new cells are made when it signals its columns.
    ASSERT_EQ (rowWidget.findCell ("more"), nullptr);
    row.declaresMore = true;
    // The column "more" was in the header from the start, but without a declared cell it stayed
    // empty. Its place is 195 + 60 = 255.
    row.refreshCells();
    ASSERT_NE (rowWidget.findCell ("more"), nullptr);
    EXPECT_EQ (boundsOf (rowWidget.findCell ("more")), juce::Rectangle<int> (255, 0, 30, 22));

    // Torn down, the row widget holds no cell.
    rowWidget.deinitialize();
    EXPECT_EQ (rowWidget.getCells().getNumElements(), 0);
    EXPECT_EQ (rowWidget.getMainCell(), nullptr);
}

TEST_F (RowWidgetsTest, AColumnWithoutNameIsTheMainColumn)
{
    table.header.clearColumns (false);
    table.header.addColumn ("", -1, false)->width.setValue (80);
    table.header.addColumn ("count", -1, false)->width.setValue (40);

    auto& rowWidget = show<DefaultTableRowWidget> (&rowOf ("b1"), 300);
    // Set after the main cell was made. The test looks at the flag on the cell made by the second
    // initialisation, not on the present one.
    rowWidget.ignoreIndentation.setValue (true);
    auto* mainCell = dynamic_cast<MainColumnTableRowWidget*> (rowWidget.findCell (""));
    ASSERT_NE (mainCell, nullptr);
    EXPECT_EQ (boundsOf (mainCell), juce::Rectangle<int> (0, 0, 80, 22));
    EXPECT_EQ (boundsOf (rowWidget.findCell ("count")), juce::Rectangle<int> (80, 0, 40, 22));

    // The flags reach a main cell made again.
    rowWidget.deinitialize();
    rowWidget.initialize();
    // Looked up again, because deinitialize() dropped the cell that the old pointer meant.
    mainCell = dynamic_cast<MainColumnTableRowWidget*> (rowWidget.findCell (""));
    ASSERT_NE (mainCell, nullptr);
    EXPECT_TRUE (mainCell->hasNoIndentation());
    EXPECT_FALSE (mainCell->isExpandButtonAfterLabel());
}

//==============================================================================
TEST_F (RowWidgetsTest, TheSelectionAndColourLabelArePaintedOverTheMainColumnUnlessOpaqueBlack)
{
    setColumns ({ { "count", 40, true } });
    auto& row = rowOf ("b");        // indentation 0: no guides; not selected
    auto& rowWidget = show<DefaultTableRowWidget> (&row, 200);
    // The reference picture, with no label and no selection. Everything below is judged by its
    // difference from this one.
    const auto blank = paintAlone (rowWidget);

    struct Case { juce::uint32 colour; bool drawn; };
    // The second colour differs from black by a single step of red, which shows that nothing but
    // exact black counts as "no label".
    const Case cases[] = { { 0xff000000, false }, { 0xff010000, true }, { 0xffc02020, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.colour).toStdString());
        row.colorLabel.setColour (juce::Colour (c.colour));
        const auto image = paintAlone (rowWidget);
        EXPECT_EQ (! sameImages (image, blank), c.drawn);

        if (c.drawn)
        {
            // Inside the main column (widened over "count", which a group has no cell for), 2 pixels
            // in from the top and bottom; not beyond it.
            EXPECT_GT (image.getPixelAt (50, 11).getAlpha(), 0);
            // The main column reaches to 100 + 40 = 140, so 130 still lies in the label and 150
            // lies beyond it.
            EXPECT_GT (image.getPixelAt (130, 11).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (50, 0).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (150, 11).getAlpha(), 0);
        }
    }

    // Back to the colour that draws nothing, so that the label does not mix with the selection
    // measured next.
    row.colorLabel.setColour (juce::Colour (0xff000000));

    // The selection: the skin's selection colour over the row, a bar at the right only with a
    // background opacity.
    const auto selection = lookAndFeel.findColour (FloxLookAndFeel::selectionColourId);
    row.selected.setValue (true);
    auto selected = paintAlone (rowWidget);
    const auto inside = selected.getPixelAt (100, 11);
    // 0.3 x 255 is 76.5. The tolerance is needed for the colours too: the image stores them
    // multiplied by alpha, so at an alpha of about 76 one stored step is worth more than three
    // steps of red.
    EXPECT_NEAR (inside.getAlpha(), 0.3f * 255, 2);
    EXPECT_NEAR (inside.getRed(), selection.getRed(), 2);
    EXPECT_NEAR (inside.getBlue(), selection.getBlue(), 2);
    EXPECT_EQ (selected.getPixelAt (197, 11), inside);
    EXPECT_NE (selected.getPixelAt (0, 11), inside);          // the outline

    row.backgroundOpacity.setValue (0.5);
    selected = paintAlone (rowWidget);
    // With an opacity set, the bar covers x = 197 but does not reach 194, which keeps the plain
    // selection colour.
    EXPECT_NE (selected.getPixelAt (197, 11), inside);
    EXPECT_EQ (selected.getPixelAt (194, 11), inside);

    row.selected.setValue (false);
    // The background opacity is still 0.5 here, so this also shows that the bar depends on the row
    // being selected.
    EXPECT_TRUE (sameImages (paintAlone (rowWidget), blank));
}

TEST_F (RowWidgetsTest, IndentationGuidesFollowTheRowsAboveAndBelow)
{
    // Leaves "name" as the single column, so the guides are measured from x = 0.
    setColumns ({});
    const int lineX = 22 + 8;           // the main column at 0, one step of 22 without a table widget

    struct Case { const char* item; bool bandAtTop; bool bandAtBottom; };
    const Case cases[] =
    {
        { "a1", false, true },          // first item: only the row below continues
        { "a2", true, true },           // between two items
        { "a3", true, false },          // last of its group
        { "b1", false, false },         // alone: lines only
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        auto& rowWidget = show<DefaultTableRowWidget> (&rowOf (c.item), 200);
        const auto image = paintAlone (rowWidget);

        // Halfway down the row, lines stand at x = 30 and x = 52 in every case, and x = 27 is
        // empty. The bands are probed at x = 40, between the lines, in the first and last pixel
        // rows (0 and 21), where the link to a neighbouring row would show.
        EXPECT_GT (image.getPixelAt (lineX, 11).getAlpha(), 20);
        EXPECT_GT (image.getPixelAt (lineX + 22, 11).getAlpha(), 20);
        EXPECT_EQ (image.getPixelAt (lineX - 3, 11).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (lineX + 10, 0).getAlpha() > 0, c.bandAtTop);
        EXPECT_EQ (image.getPixelAt (lineX + 10, 21).getAlpha() > 0, c.bandAtBottom);
    }

    // Rows at the first level draw none.
    auto& groupRow = show<DefaultTableRowWidget> (&rowOf ("b"), 200);
    EXPECT_EQ (paintAlone (groupRow).getPixelAt (lineX, 11).getAlpha(), 0);
}

TEST_F (RowWidgetsTest, TheKeyboardFocusGoesToTheMainCell)
{
    setColumns ({ { "count", 40, true } });
    auto& rowWidget = show<DefaultTableRowWidget> (&rowOf ("a1"), 300);
    auto* mainCell = rowWidget.getMainCell();
    ASSERT_NE (mainCell, nullptr);
    mainCell->getComponent()->setWantsKeyboardFocus (true);
    // The row widget could take the focus as well, which gives the last check its meaning: the
    // focus must be passed on to the cell and not kept.
    rowWidget.setWantsKeyboardFocus (true);

    // A desktop window, so that a component can take the focus.
    struct FocusWindow : juce::Component
    {
        FocusWindow()           { setBounds (50, 50, 400, 100); addToDesktop (0); setVisible (true); }
        // The row widget belongs to the fixture and outlives this window, so it is detached before
        // the window goes.
        ~FocusWindow() override { removeAllChildren(); removeFromDesktop(); }
    } window;

    window.addAndMakeVisible (rowWidget);

    // The window system hands out the focus in its own time, so the request is repeated while
    // messages run: at most 50 rounds of 10 milliseconds, fewer if the focus arrives sooner.
    for (int attempt = 0; attempt < 50 && ! mainCell->getComponent()->hasKeyboardFocus (false); ++attempt)
    {
        window.toFront (true);
        rowWidget.grabRowFocus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    EXPECT_TRUE (mainCell->getComponent()->hasKeyboardFocus (false));
    // The argument false leaves child components out, so the row widget may hold the focused cell
    // and still answer no.
    EXPECT_FALSE (rowWidget.hasKeyboardFocus (false));
}

//==============================================================================
TEST_F (RowWidgetsTest, AGroupRowHasItsButtonsHeightAndShade)
{
    struct Case { const char* row; bool menu; };
    // The item "a1" is put into a group row widget on purpose, as a row without a menu.
    const Case cases[] = { { "a", true }, { "a1", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        auto& rowWidget = show<GroupTableRowWidget> (&rowOf (c.row), 300);
        EXPECT_EQ (rowWidget.rowHeight.getValue(), 20);
        EXPECT_EQ (rowWidget.layoutOptions.topMargin.getValue(), 1.0);
        EXPECT_EQ (rowWidget.layoutOptions.bottomMargin.getValue(), 1.0);

        // The bounds take the margins too.
        rowWidget.setBounds (0, 0, 300, 22);
        // 22 less a margin of 1 at the top and at the bottom.
        ASSERT_EQ (rowWidget.getHeight(), 20);
        auto* expand = rowWidget.getExpandButton();
        ASSERT_NE (expand, nullptr);
        // The button ends at 298, 2 pixels short of the right edge, and is centred: (20 - 18) / 2
        // = 1. The menu widget checked below ends at 278, again 2 pixels before its neighbour.
        EXPECT_EQ (expand->getBounds(), juce::Rectangle<int> (280, 1, 18, 18));
        EXPECT_EQ (rowWidget.getMenuWidget() != nullptr, c.menu);

        if (auto* menuWidget = rowWidget.getMenuWidget())
        {
            EXPECT_EQ (boundsOf (menuWidget), juce::Rectangle<int> (260, 1, 18, 18));
            EXPECT_EQ (menuWidget->findParentWidget(), &rowWidget);
        }

        auto* uniform = dynamic_cast<UniformWidgetBackground*> (rowWidget.background.get());
        ASSERT_NE (uniform, nullptr);
        EXPECT_EQ (uniform->color.getColour(), lookAndFeel.getShadedBackgroundColour (1).withAlpha (0.8f));

        rowWidget.deinitialize();
        EXPECT_EQ (rowWidget.getExpandButton(), nullptr);
        EXPECT_EQ (rowWidget.getMenuWidget(), nullptr);
    }
}

TEST_F (RowWidgetsTest, AGroupRowExpandsOnAClickItsSubtreeWithCtrlAndShowsItsMenuOnARightClick)
{
    auto& group = rowOf ("a");
    auto& rowWidget = show<RowWidgetsGroupRowWidget> (&group, 300);
    auto* expand = rowWidget.getExpandButton();
    ASSERT_NE (expand, nullptr);
    // Fetched while the group is still expanded, because rowOf() searches the accessible rows.
    auto& item = rowOf ("a1");
    // An item has no children, but its row keeps the state all the same. It serves as a marker for
    // whether a click reached the rows below the group.
    item.expanded.setValue (true);

    // triggerClick() carries no modifiers, so they are set globally. It also delivers the click
    // through the message queue, so messages must run before the modifiers are cleared again;
    // otherwise a Ctrl+click would arrive as a plain one.
    auto click = [&] (juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        expand->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        juce::ModifierKeys::currentModifiers = {};
    };

    // A plain click collapses the group alone; Ctrl+click expands it with every row below.
    click ({});
    EXPECT_FALSE (group.isExpanded());
    EXPECT_TRUE (item.isExpanded());

    // Without this the item would already be expanded, and the Ctrl+click would have nothing to
    // show on it.
    item.expanded.setValue (false);
    click (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (group.isExpanded());
    EXPECT_TRUE (item.isExpanded());

    // The same click now collapses both, so the direction comes from the group's present state.
    click (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (group.isExpanded());
    EXPECT_FALSE (item.isExpanded());

    // On the row itself: the left button toggles, the right one shows the row's menu.
    auto mouseAt = [&] (juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        // Well to the left of the menu widget and the expand button, which start at 260 in a row
        // of 300, so the press lands on the row itself.
        const juce::Point<float> at (20.0f, 10.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &rowWidget, &rowWidget, now, at, now, 1, false);
    };

    rowWidget.mouseDown (mouseAt (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (group.isExpanded());
    rowWidget.mouseDown (mouseAt (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (group.isExpanded());
    EXPECT_TRUE (rowWidget.shownMenus.empty());

    rowWidget.mouseDown (mouseAt (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    // The right button leaves the expansion as it was, and the one noted menu comes from this
    // press: the list was still empty after the two left ones.
    EXPECT_FALSE (group.isExpanded());
    ASSERT_EQ (rowWidget.shownMenus.size(), 1u);
    EXPECT_EQ (rowWidget.shownMenus.front(), group.getTarget());
}

TEST_F (RowWidgetsTest, AGroupRowDrawsItsLabelOnItsShade)
{
    auto& group = rowOf ("b");
    ASSERT_FALSE (group.isSelected());
    auto& rowWidget = show<GroupTableRowWidget> (&group, 200);
    group.label.setValue ("Group a");
    // Without a background, the alpha values show what paint() draws by itself.
    rowWidget.background.set (nullptr, false);
    rowWidget.setBounds (0, 0, 200, 20);

    // At the first level the row shows its label alone; further down, on a deeper shade.
    auto image = paintAlone (rowWidget);
    // The same font height as the row widget's, so the measured width tells where the text, which
    // starts at x = 5, ends.
    const juce::Font font (GroupTableRowWidget::fontHeight);
    const int textEnd = 5 + font.getStringWidth ("Group a");
    int inked = 0;

    // Counts touched pixels inside the text's span instead of naming single ones, since the shapes
    // of letters depend on the font installed.
    for (int y = 0; y < 20; ++y)
        for (int x = 5; x < textEnd; ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_GT (inked, 10);
    EXPECT_EQ (image.getPixelAt (textEnd + 10, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 10).getAlpha(), 0);

    auto& item = rowOf ("a1");
    auto& deeper = show<GroupTableRowWidget> (&item, 200);
    // An empty label, so that no letter disturbs the colour read at x = 100.
    item.label.setValue ("");
    deeper.background.set (nullptr, false);
    deeper.setBounds (0, 0, 200, 20);
    image = paintAlone (deeper);
    const auto shade = lookAndFeel.getShadedBackgroundColour (0);
    // 0.86 is what an opacity of 0.8 laid over one of 0.3 comes to: 1 - 0.2 x 0.7.
    EXPECT_NEAR (image.getPixelAt (5, 10).getAlpha(), 0.86f * 255, 3);          // the indentation band over the shade
    EXPECT_NEAR (image.getPixelAt (100, 10).getAlpha(), 0.3f * 255, 3);         // the shade of one level
    EXPECT_NEAR (image.getPixelAt (100, 10).getRed(), shade.getRed(), 3);
}

//==============================================================================
TEST_F (RowWidgetsTest, AnAdapterRowIsItsValueWidgetAfterTheIndentationGripAndExpandButton)
{
    // Without a value widget: 100 x 22 plus the indentation and 17.
    AdapterTableRowWidget alone;
    int width = 0, height = 0;
    alone.computeDefaultSize (width, height);
    EXPECT_EQ (width, 117);
    EXPECT_EQ (height, 22);

    auto& item = rowOf ("a2");
    ASSERT_EQ (item.getIndentation(), 1);
    AdapterTableRowWidget onItem;
    onItem.setTarget (&item, true);
    onItem.computeDefaultSize (width, height);
    // The row lies one level deep, and a level takes 14 pixels here: 131 in all.
    EXPECT_EQ (width, 100 + 14 + 17);

    struct Case { const char* row; bool grip; bool expandButton; juce::Rectangle<int> widget; };
    // For "a2" the grip takes 16 to 31 and the widget starts at 14 + 2 + 17 = 33, which leaves 266
    // of the 300 pixels. For "a" there is no indentation; the expand button takes the first 20
    // pixels, and 279 are left.
    const Case cases[] =
    {
        { "a2", true, false, { 14 + 2 + 17, 0, 300 - 33 - 1, 31 } },     // draggable, no children
        { "a", false, true, { 2 + 18, 0, 300 - 20 - 1, 31 } },          // not draggable, with children
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        auto* valueWidget = new RowWidgetsValueWidget();
        // The adapter owns the value widget from here on; the test keeps a plain pointer for
        // comparison.
        auto& rowWidget = show<AdapterTableRowWidget> (&rowOf (c.row), 300, true, new AdapterTableRowWidget (valueWidget));
        EXPECT_EQ (rowWidget.widget.get(), valueWidget);
        EXPECT_EQ (rowWidget.rowHeight.getValue(), 31);         // the value widget's height
        EXPECT_EQ (valueWidget->findParentWidget(), &rowWidget);

        rowWidget.computeDefaultSize (width, height);
        // 140 + 14 + 17 = 171 for "a2", and 157 for "a" at the first level.
        EXPECT_EQ (width, 140 + 14 * rowOf (c.row).getIndentation() + 17);
        EXPECT_EQ (height, 31);

        rowWidget.setBounds (0, 0, 300, 31);
        EXPECT_EQ (boundsOf (valueWidget), c.widget);
        EXPECT_EQ (rowWidget.getGrip() != nullptr, c.grip);
        EXPECT_EQ (rowWidget.getExpandButton() != nullptr, c.expandButton);

        if (auto* grip = rowWidget.getGrip())
            EXPECT_EQ (boundsOf (grip), juce::Rectangle<int> (16, 1, 15, 29));

        if (auto* expand = rowWidget.getExpandButton())
            EXPECT_EQ (expand->getBounds(), juce::Rectangle<int> (0, 5, 20, 20));

        // The content goes with the deinitialisation, the given value widget too.
        const int aliveBefore = RowWidgetsValueWidget::alive;
        rowWidget.deinitialize();
        EXPECT_EQ (RowWidgetsValueWidget::alive, aliveBefore - 1);
        EXPECT_EQ (rowWidget.widget.get(), nullptr);
        EXPECT_EQ (rowWidget.getGrip(), nullptr);
        EXPECT_EQ (rowWidget.getExpandButton(), nullptr);
    }
}

TEST_F (RowWidgetsTest, AnAdapterRowMakesTheDefaultWidgetOfItsObjectAndOnlyOutlinesItsSelection)
{
    auto* item = shelf.groups.getTypedElement (0)->items.getTypedElement (0);
    // A row made by hand for a single number, outside the table, so show() is told to leave the
    // header out.
    ObjectTableRow countRow (&item->count);
    auto& rowWidget = show<AdapterTableRowWidget> (&countRow, 200, false);

    // Made through the general function for default widgets, so the test compares classes without
    // naming the one that a number gets.
    auto* expected = createDefaultValueWidget (&item->count, nullptr);
    ASSERT_NE (expected, nullptr);
    expected->addReference();
    ASSERT_NE (rowWidget.widget.get(), nullptr);
    EXPECT_EQ (rowWidget.widget->getClass(), expected->getClass());
    EXPECT_EQ (rowWidget.widget->getTarget(), &item->count);
    expected->releaseReference (true);

    int width = 0, height = 0;
    rowWidget.widget->computeDefaultSize (width, height);
    EXPECT_EQ (rowWidget.rowHeight.getValue(), height);

    // Selected: a 2-pixel outline and no fill; a colour label is not drawn.
    rowWidget.widget.set (nullptr, false);
    rowWidget.setBounds (0, 0, 200, 22);
    countRow.colorLabel.setColour (juce::Colours::red);
    // The red label leaves the middle transparent, where a default row would fill its main column.
    EXPECT_EQ (paintAlone (rowWidget).getPixelAt (50, 11).getAlpha(), 0);

    countRow.selected.setValue (true);
    const auto image = paintAlone (rowWidget);
    EXPECT_GT (image.getPixelAt (0, 11).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (1, 11).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (3, 11).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 11).getAlpha(), 0);
}

//==============================================================================
TEST_F (RowWidgetsTest, FilesDroppedOnARowAreOfferedToItAsFileObjectsWithoutFlags)
{
    RowWidgetsDropHandler handler;

    // Puts the former handler back when the test ends, also when an ASSERT leaves it early. It is
    // declared after "handler" and so destroyed before it, which keeps the global pointer from
    // outliving the object.
    struct Installed
    {
        explicit Installed (DropHandler& h) : previous (DropHandler::getInstance())  { DropHandler::setInstance (&h); }
        ~Installed()    { DropHandler::setInstance (previous); }
        DropHandler* previous;
    } installed (handler);

    auto& group = rowOf ("a");
    auto& rowWidget = show<DefaultTableRowWidget> (&group, 300);
    // Nothing creates these files; the test deals with their paths alone.
    const auto first = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("one.txt").getFullPathName();
    const auto second = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("two.wav").getFullPathName();
    const juce::StringArray files { first, second };

    // Both answers are tried, so the row widget must pass on the handler's answer and cannot
    // return a constant.
    for (bool answer : { true, false })
    {
        handler.answer = answer;
        EXPECT_EQ (rowWidget.isInterestedInFileDrag (files), answer);
        EXPECT_EQ (handler.files, files);
        EXPECT_EQ (handler.kind, 0);
        EXPECT_EQ (handler.target, group.getTarget());
        EXPECT_EQ (handler.context, &rowWidget);
        EXPECT_EQ (handler.performed, 0);
    }

    // The files are owned by the row widget's list, one object per name.
    ASSERT_EQ (rowWidget.getDroppedFiles().getNumElements(), 2);
    EXPECT_EQ (rowWidget.getDroppedFiles().getTypedElement (1)->getFile().getFullPathName(), second);

    handler.answer = true;
    rowWidget.filesDropped ({ second }, 5, 5);
    EXPECT_EQ (handler.performed, 1);
    EXPECT_EQ (handler.files, juce::StringArray { second });
    // The drop brought one file, so nothing of the earlier two-file drag remains.
    EXPECT_EQ (rowWidget.getDroppedFiles().getNumElements(), 1);
}

//==============================================================================
/** The same shelf in a table widget: rows made by the rows, cells by the table widget. */
class RowWidgetsInTableTest : public RowWidgetsTest
{
protected:
    RowWidgetsTableWidget& showTableWidget (bool striped)
    {
        // The qualified name is needed: inside this class the plain name finds the method itself
        // and hides the function of the same name. The result is stored in the fixture's member,
        // so the destructor releases it before the rows.
        tableWidget = flox::test::showTableWidget<RowWidgetsTableWidget> (table, { 400, 300 }, [striped] (TableWidget& made)
        {
            made.displayStripedBackground.setValue (striped);
        });
        return *tableWidget;
    }

    // Runs the pending updates by hand, so a test need not wait for the message loop.
    void deliverTriggers()     { deliverTableWidgetTriggers (*tableWidget); }
};

TEST_F (RowWidgetsInTableTest, RowsShowTheirCellsUnderTheTableWidgetsMainCellsAndGroupRowsKeepTheirShade)
{
    setColumns ({ { "count", 40, true } });
    // Has to be set before the table widget is shown, because that is when the rows are asked for
    // their widgets.
    RowWidgetsGroupTableRow::groupsAsGroupRows = true;
    // Striping is on, so the check of the group rows' background proves that they keep their own
    // shade and do not take the stripes.
    auto& shown = showTableWidget (true);
    ASSERT_EQ (table.getNumAccessibleRows(), 6);

    for (int i = 0; i < table.getNumAccessibleRows(); ++i)
    {
        SCOPED_TRACE (i);
        auto* rowWidget = shown.getRowWidget (i);
        ASSERT_NE (rowWidget, nullptr);
        auto* row = table.getAccessibleRow (i);
        EXPECT_EQ (rowWidget->getTypedTarget(), row);
        const bool isGroup = dynamic_cast<RowWidgetsGroup*> (row->getTarget()) != nullptr;

        if (isGroup)
        {
            ASSERT_NE (dynamic_cast<GroupTableRowWidget*> (rowWidget), nullptr);
            auto* uniform = dynamic_cast<UniformWidgetBackground*> (rowWidget->background.get());
            ASSERT_NE (uniform, nullptr);
            EXPECT_EQ (uniform->color.getColour(), lookAndFeel.getShadedBackgroundColour (1).withAlpha (0.8f));
            // A group declares no cells, so the checks below apply to item rows.
            continue;
        }

        auto* defaultRow = dynamic_cast<DefaultTableRowWidget*> (rowWidget);
        ASSERT_NE (defaultRow, nullptr);
        // The main cell is among those that the table widget noted, so the row widget asked it for
        // the cell.
        EXPECT_EQ (shown.madeCells.count (defaultRow->getMainCell()), 1u);
        EXPECT_NE (defaultRow->findCell ("count"), nullptr);
    }

    // A row height changed by hand lays the table widget out again.
    ASSERT_FALSE (shown.relayoutTrigger.isPending());
    shown.getRowWidget (1)->rowHeight.setValue (40);
    EXPECT_TRUE (shown.relayoutTrigger.isPending());
    deliverTriggers();
    // The height reaches the component when the trigger is delivered; setting the value just
    // requests the layout.
    EXPECT_EQ (shown.getRowWidget (1)->getHeight(), 40);
}

} // namespace
} // namespace flox::test
