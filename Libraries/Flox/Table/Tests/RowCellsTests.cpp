#include "Flox/Core/DropHandler.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableRowCollections.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <functional>

namespace flox::test
{
namespace
{
//==============================================================================
// A record shown by a table: its row declares cells over its values; its child rows are those of
// its variables, the last of which (leaf) has neither menu nor "name" of its own.
struct RowCellsLeaf : zek::Object
{
    zek::Integer size;
};

class RowCellsLeafClass : public zek::CppClassOf<RowCellsLeaf, RowCellsLeafClass>
{
public:
    RowCellsLeafClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RowCellsLeaf, size, "Integer", false) } }) {}
};

struct RowCellsRecord : zek::Object
{
    zek::StringObject name, label;
    zek::Boolean on;
    zek::Integer count;
    zek::ActivationState editable;
    RowCellsLeaf leaf;
};

class RowCellsRecordClass : public zek::CppClassOf<RowCellsRecord, RowCellsRecordClass>
{
public:
    RowCellsRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (RowCellsRecord, name, "String", false),
        ZEK_VARIABLE (RowCellsRecord, label, "String", false),
        ZEK_VARIABLE (RowCellsRecord, on, "Boolean", false),
        ZEK_VARIABLE (RowCellsRecord, count, "Integer", true),
        ZEK_VARIABLE (RowCellsRecord, editable, "ActivationState", false),
        ZEK_VARIABLE (RowCellsRecord, leaf, "RowCellsLeaf", false) } }) {}
};

/** A record with a "label" but no "name". */
struct RowCellsLabelled : zek::Object
{
    zek::StringObject label;
};

class RowCellsLabelledClass : public zek::CppClassOf<RowCellsLabelled, RowCellsLabelledClass>
{
public:
    RowCellsLabelledClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RowCellsLabelled, label, "String", false) } }) {}
};

/** The record's row: its cells, and what it answers for its child rows (recorded). */
struct RowCellsRecordTableRow : TableRow<RowCellsRecord>
{
    void declareCells() override
    {
        ++declarations;

        if (auto* record = getTypedTarget())
        {
            addCell (record->on);                                   // under its own declaration
            addCell ("amount", record->count, true);
            addCell (std::make_shared<zek::VariableDeclaration> (zek::findClass ("String"), "title", false,
                                                                 zek::AttributesHost()), &record->label);
            addEmptyCell ("menu", zek::findClass ("Void"));
            addCell ("editable", zek::findClass ("ActivationState"), &record->editable);
            addEmptyCell ("spare", zek::findClass ("Integer"), true);
            addCell ("gone", zek::findClass ("Integer"), gone.get());
            addCell ("void", zek::findClass ("Void"), &record->leaf);
        }
    }

    bool areChildRowsDraggable() override   { return childRowsDraggable; }
    bool rebuildsTableRowsOnRefresh() override  { return rebuildsRows; }

    bool deleteRows (zek::ObjectSelection& childRows) override
    {
        deletedRows = childRows.getObjects();
        return true;
    }

    ObjectMenu* createChildRowsMenu (zek::ObjectSelection& childRows) override
    {
        menuRows = childRows.getObjects();
        return nullptr;
    }

    int declarations = 0;
    bool childRowsDraggable = false, rebuildsRows = true;
    std::vector<zek::Object*> deletedRows, menuRows;
    std::unique_ptr<zek::Integer> gone = std::make_unique<zek::Integer>();
};

class RowCellsRecordTableRowClass : public zek::CppClassOf<RowCellsRecordTableRow, RowCellsRecordTableRowClass>
{
public:
    RowCellsRecordTableRowClass() : CppClassOf ({ "TableRow(RowCellsRecord)" }) {}
};

class RowCellsHistoryService : public SpaceHistoryService
{
public:
    RowCellsHistoryService() : SpaceHistoryService ("rowCells") {}
};

using RowCellsHistoryServiceClass = SpaceHistoryServiceClassOf<RowCellsHistoryService>;

class RowCellsTestLibrary : public zek::Library
{
public:
    RowCellsTestLibrary()               { addRegistrations (classes); }
    ~RowCellsTestLibrary() override     { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "RowCellsTests"; }

private:
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<RowCellsLeafClass>           ("RowCellsLeaf"),
        zek::registerClass<RowCellsRecordClass>         ("RowCellsRecord"),
        zek::registerClass<RowCellsLabelledClass>       ("RowCellsLabelled"),
        zek::registerClass<RowCellsRecordTableRowClass> ("RowCellsRecordTableRow"),
        zek::registerClass<RowCellsHistoryServiceClass> ("RowCellsHistoryService"),
    };
};

/** An activation-state widget of a test's own, button-like (an image style in "style"). */
struct RowCellsActivationWidget : ObjectValueWidget
{
    RowCellsActivationWidget()
    {
        style.setParent (this);
        style.set (new ImageButtonStyle ("Variable/Other.png"), false);
    }

    zek::OwnedPointer<ButtonStyle> style;
};

class RowCellsActivationWidgetClass : public zek::CppClassOf<RowCellsActivationWidget, RowCellsActivationWidgetClass>
{
public:
    RowCellsActivationWidgetClass() : CppClassOf ({ "ObjectValueWidget", false, {}, {
        ZEK_VARIABLE (RowCellsActivationWidget, style, "OwnedPointer(ButtonStyle)", false) } }) {}
};

class RowCellsActivationLibrary : public zek::Library
{
public:
    RowCellsActivationLibrary()             { addRegistrations (classes); }
    ~RowCellsActivationLibrary() override   { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "RowCellsActivation"; }

private:
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<RowCellsActivationWidgetClass> ("ActivationStateDefaultWidget"),
    };
};

/** Answers every drop with a set answer and keeps the last request. */
class CellDropHandler : public DropHandler
{
public:
    struct Request { zek::ObjectSelection* objects; int kind; zek::Object* target; zek::Object* neighbour; Widget* context; };

    bool canDrop (const DropRequest& request) override      { return record (request); }
    bool performDrop (const DropRequest& request) override  { ++performed; return record (request); }

    bool answer = true;
    int asked = 0, performed = 0;
    Request last {};

private:
    bool record (const DropRequest& request)
    {
        ++asked;
        last = { &request.objects, request.kind, &request.target, request.neighbour, request.context };
        return answer;
    }
};

//==============================================================================
/** A record as the root of a recording space, shown by a table whose root row is visible. */
class RowCellsTest : public RecordWidgetTest<SkinFolderTest, RowCellsHistoryService, RowCellsRecord>
{
protected:
    RowCellsTest() : RecordWidgetTest (std::make_unique<RowCellsTestLibrary>(), "RowCellsRecord")
    {
        record->name.setValue ("alpha", zek::Notify::no);
        record->label.setValue ("Alpha", zek::Notify::no);
        table.setRootObject (record, true);
    }

    ~RowCellsTest() override
    {
        for (auto* widget : cellWidgets)
            widget->releaseReference (true);

        table.rootRow.set (nullptr, false);
    }

    RowCellsRecordTableRow& root()      { return *dynamic_cast<RowCellsRecordTableRow*> (table.getRootRow()); }

    /** The row of the record's variable named name. */
    ObjectTableRow* childRowOf (const char* name)
    {
        auto* variable = record->findVariable (name);

        for (int i = 0; i < root().getNumChildRows(); ++i)
            if (root().getChildRow (i)->getTarget() == variable)
                return root().getChildRow (i);

        return nullptr;
    }

    /** The widget of the root row's cell named name, held until the end of the test. */
    Widget* cellWidget (const char* name)
    {
        auto* widget = root().createCellWidget (root().getCellIndex (name));

        if (widget != nullptr)
        {
            widget->addReference();
            cellWidgets.push_back (widget);
        }

        return widget;
    }

    Table table;
    std::vector<Widget*> cellWidgets;
};

//==============================================================================
TEST_F (RowCellsTest, CellsCarryTheirDeclarationsAndObjectsInOrder)
{
    struct Case { const char* name; const char* cls; bool readOnly; zek::Object* object; };
    const Case cases[] =
    {
        { "on",       "Boolean",         false, &record->on },          // the owner's declaration
        { "amount",   "Integer",         true,  &record->count },
        { "title",    "String",          false, &record->label },       // the caller's declaration
        { "menu",     "Void",            false, nullptr },
        { "editable", "ActivationState", false, &record->editable },
        { "spare",    "Integer",         true,  nullptr },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        ASSERT_EQ (root().getCellIndex (c.name), (int) i) << c.name;

        const auto& cell = root().getCells()[i];
        EXPECT_EQ (cell.declaration->getName(), c.name);
        EXPECT_EQ (cell.declaration->getDeclaredClass(), zek::findClass (c.cls)) << c.name;
        EXPECT_EQ (cell.declaration->isReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ (cell.object->get(), c.object) << c.name;
    }

    EXPECT_EQ (root().getCellIndex ("nothing"), -1);

    // The table made a column for each cell name.
    EXPECT_TRUE (table.header.hasColumn ("amount"));
    EXPECT_TRUE (table.header.hasColumn ("spare"));

    // An object outside any declared variable is shown under "value"; one inside under its own name.
    struct PlainRow : ObjectTableRow {} row;
    zek::Integer loose;
    row.addCell (loose);
    row.addCell (record->leaf.size);
    ASSERT_EQ (row.getCells().size(), 2u);
    EXPECT_EQ (row.getCells()[0].declaration->getName(), "value");
    EXPECT_EQ (row.getCells()[0].declaration->getDeclaredClass(), loose.getClass());
    EXPECT_FALSE (row.getCells()[0].declaration->isReadOnly());
    EXPECT_EQ (row.getCells()[1].declaration->getName(), "size");
    EXPECT_EQ (row.getCellIndex ("size"), 1);

    row.clearCells();
    EXPECT_TRUE (row.getCells().empty());
}

TEST_F (RowCellsTest, RefreshingCellsDeclaresThemAgainAndAlwaysSignalsBothTheColumnsAndTheRows)
{
    root().getCellIndex ("on");
    const int declaredBefore = root().declarations;
    const auto cellsBefore = root().getCells().size();
    const auto dirtyBefore = root().columnsDirty.getCount();

    struct SelfChanges : zek::View
    {
        void objectChanged (zek::Object& viewed, zek::Object& changed) override   { changes += &viewed == &changed ? 1 : 0; }
        int changes = 0;
    } rows;

    // The same cells come back: the columns are still marked dirty, the rows still signalled.
    rows.attach (table.accessibleRows);
    root().refreshCells();

    EXPECT_EQ (root().declarations, declaredBefore + 1);
    EXPECT_EQ (root().getCells().size(), cellsBefore);
    EXPECT_EQ (root().columnsDirty.getCount(), dirtyBefore + 1);
    EXPECT_GE (rows.changes, 1);
    EXPECT_TRUE (table.areAccessibleRowsUpToDate.getValue());
    // A row that keeps the table's rows as they are still marks its columns dirty.
    root().rebuildsRows = false;
    table.invalidateAccessibleRows();
    rows.changes = 0;
    root().refreshCells();
    EXPECT_EQ (root().columnsDirty.getCount(), dirtyBefore + 2);
    EXPECT_EQ (rows.changes, 0);
    EXPECT_FALSE (table.areAccessibleRowsUpToDate.getValue());
}

TEST_F (RowCellsTest, CellWidgetsFollowTheCellsClassAndName)
{
    // A menu cell: the object's menu when it has one, else the parent row's menu of this row.
    // The record has no menu class of its own and the root has no parent row: no widget.
    EXPECT_EQ (cellWidget ("menu"), nullptr);

    // A Void cell of another name shows no value.
    EXPECT_EQ (cellWidget ("void"), nullptr);

    // A button-like default widget gets small pixel margins, the sides linked.
    auto* onWidget = cellWidget ("on");
    ASSERT_NE (onWidget, nullptr);
    EXPECT_EQ (onWidget->getClass(), zek::findClass ("BooleanDefaultWidget"));
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (onWidget)->getTarget(), &record->on);
    const auto& margins = onWidget->layoutOptions;
    EXPECT_EQ (margins.marginsUnit.getValue(), (juce::int64) UICoordinatesUnit::pixels);
    EXPECT_EQ (margins.marginsLink.getValue(), (juce::int64) zek::FrameSidesLink::leftRightAndTopBottom);
    EXPECT_EQ (margins.topMargin.getValue(), 1.0);
    EXPECT_EQ (margins.bottomMargin.getValue(), 1.0);
    EXPECT_EQ (margins.leftMargin.getValue(), 2.0);

    // A widget without a style keeps its own layout options.
    auto* amountWidget = cellWidget ("amount");
    ASSERT_NE (amountWidget, nullptr);
    EXPECT_EQ (amountWidget->layoutOptions.marginsLink.getValue(), (juce::int64) zek::FrameSidesLink::none);
    EXPECT_EQ (amountWidget->layoutOptions.leftMargin.getValue(), 0.0);
    EXPECT_EQ (amountWidget->layoutOptions.topMargin.getValue(), 0.0);

    // "editable": no activation-state widget is registered, the enumeration's stands in, attached
    // and built.
    auto* editableWidget = cellWidget ("editable");
    ASSERT_NE (editableWidget, nullptr);
    EXPECT_EQ (editableWidget->getClass(), zek::findClass ("EnumerationDefaultWidget"));
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (editableWidget)->getTarget(), &record->editable);
    EXPECT_TRUE (editableWidget->isInitialized());
    EXPECT_EQ (editableWidget->getParent(), nullptr);

    // No object, a dead one, an index out of the cells: no widget.
    EXPECT_EQ (cellWidget ("spare"), nullptr);
    root().gone.reset();
    EXPECT_EQ (cellWidget ("gone"), nullptr);
    EXPECT_EQ (root().createCellWidget (-1), nullptr);
    EXPECT_EQ (root().createCellWidget ((int) root().getCells().size()), nullptr);
}

TEST_F (RowCellsTest, ARegisteredActivationStateWidgetShowsTheEditableImage)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->addLibrary (std::make_unique<RowCellsActivationLibrary>());

    {
        auto* widget = cellWidget ("editable");
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getClass(), zek::findClass ("ActivationStateDefaultWidget"));
        EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (widget)->getTarget(), &record->editable);

        auto* ownWidget = dynamic_cast<RowCellsActivationWidget*> (widget);
        ASSERT_NE (ownWidget, nullptr);
        auto* style = dynamic_cast<ImageButtonStyle*> (ownWidget->style.get());
        ASSERT_NE (style, nullptr);
        EXPECT_EQ (style->overlay.getValue(), "Variable/ActivationState-Editable-3.png");
    }

    for (auto* widget : cellWidgets)
        widget->releaseReference (true);

    cellWidgets.clear();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("RowCellsActivation");
}

TEST_F (RowCellsTest, AMenuCellOpensTheParentRowsMenuOfTheRowWhenTheObjectHasNone)
{
    auto* leafRow = childRowOf ("leaf");
    ASSERT_NE (leafRow, nullptr);

    EXPECT_EQ (leafRow->createMenu(), nullptr);
    EXPECT_EQ (root().menuRows, std::vector<zek::Object*> { leafRow });

    // Without a target there is no menu button at all, and the parent is not asked.
    struct Orphan : ObjectTableRow
    {
        void declareCells() override    { addEmptyCell ("menu", zek::findClass ("Void")); }
    } orphan;

    EXPECT_EQ (orphan.createCellWidget (0), nullptr);
    EXPECT_EQ (orphan.createMenu(), nullptr);
}

TEST_F (RowCellsTest, RenamingChangesTheNameElseTheLabelInOneNamedStep)
{
    root().rename ("beta");
    EXPECT_EQ (record->name.getValue(), "beta");
    EXPECT_EQ (record->label.getValue(), "Alpha");
    EXPECT_EQ (steps(), juce::StringArray ({ "Rename alpha into beta" }));

    // Only a label: it is renamed.
    RowCellsLabelled labelled;
    labelled.label.setValue ("gamma", zek::Notify::no);
    ObjectTableRow labelledRow (&labelled);
    labelledRow.rename ("delta");
    EXPECT_EQ (labelled.label.getValue(), "delta");

    // Neither: nothing changes, nothing is recorded; without target nothing either.
    auto* leafRow = childRowOf ("leaf");
    ASSERT_NE (leafRow, nullptr);
    leafRow->rename ("epsilon");
    ObjectTableRow().rename ("zeta");
    EXPECT_EQ (steps(), juce::StringArray ({ "Rename alpha into beta" }));
    EXPECT_EQ (record->leaf.size.getValue(), 0);
}

TEST_F (RowCellsTest, TheRootDeletesNothingAndAChildAsksItsParentForItselfAlone)
{
    EXPECT_FALSE (root().deleteRow());

    auto* onRow = childRowOf ("on");
    ASSERT_NE (onRow, nullptr);
    EXPECT_TRUE (onRow->deleteRow());
    EXPECT_EQ (root().deletedRows, std::vector<zek::Object*> { onRow });
}

TEST_F (RowCellsTest, ARowIsDraggableWhenItsTargetIsEditableAndItsParentAllowsIt)
{
    // Plain rows under the record's row follow the base rule.
    ObjectTableRow onRow (&record->on), countRow (&record->count);      // count: read-only
    onRow.setParent (&root().rows);
    countRow.setParent (&root().rows);

    EXPECT_FALSE (onRow.isDraggable());
    root().childRowsDraggable = true;
    EXPECT_TRUE (onRow.isDraggable());
    EXPECT_FALSE (countRow.isDraggable());
    EXPECT_FALSE (root().isDraggable());        // no parent row

    // The table's own rows of these variables are variable rows, always draggable.
    root().childRowsDraggable = false;
    ASSERT_NE (childRowOf ("count"), nullptr);
    EXPECT_TRUE (childRowOf ("count")->isDraggable());
}

TEST_F (RowCellsTest, DropsGoIntoTheTargetAfterTheRightPrecedingObject)
{
    CellDropHandler handler;

    struct Installed
    {
        explicit Installed (DropHandler& handler) : previous (DropHandler::getInstance())  { DropHandler::setInstance (&handler); }
        ~Installed()    { DropHandler::setInstance (previous); }
        DropHandler* previous;
    } installed (handler);

    zek::ObjectSelection dropped;
    Widget* widget = cellWidget ("on");

    // Inside: the child rows are built first, then the drop lands after the last one.
    ASSERT_FALSE (root().areChildRowsUpToDate());

    EXPECT_TRUE (root().canDropInside (dropped, 5, widget));
    EXPECT_TRUE (root().areChildRowsUpToDate());
    EXPECT_EQ (handler.last.neighbour, &record->leaf);
    EXPECT_EQ (handler.last.target, record);
    EXPECT_EQ (handler.last.objects, &dropped);
    EXPECT_EQ (handler.last.kind, 5);
    EXPECT_EQ (handler.last.context, widget);
    EXPECT_EQ (handler.performed, 0);

    auto* countRow = childRowOf ("count");
    ASSERT_NE (countRow, nullptr);

    struct Case { const char* what; std::function<bool()> drop; zek::Object* neighbour; bool performs; };
    const Case cases[] =
    {
        { "after a row",  [&] { return root().canDropAfter (dropped, 1, countRow, widget); }, &record->count, false },
        { "at the front", [&] { return root().canDropAfter (dropped, 1, nullptr, widget); },  nullptr,        false },
        { "drop inside",  [&] { return root().dropInside (dropped, 1, widget); },             &record->leaf,  true },
        { "drop after",   [&] { return root().dropAfter (dropped, 1, countRow, widget); },    &record->count, true },
        { "drop front",   [&] { return root().dropAfter (dropped, 1, nullptr, widget); },     nullptr,        true },
    };

    for (const auto& c : cases)
    {
        const int performedBefore = handler.performed;
        handler.last = {};
        EXPECT_TRUE (c.drop()) << c.what;
        EXPECT_EQ (handler.last.target, record) << c.what;
        EXPECT_EQ (handler.last.neighbour, c.neighbour) << c.what;
        EXPECT_EQ (handler.performed - performedBefore, c.performs ? 1 : 0) << c.what;
    }

    // The handler's refusal is the answer; a row without target asks nothing.
    handler.answer = false;
    EXPECT_FALSE (root().canDropAfter (dropped, 1, nullptr, widget));
    EXPECT_FALSE (root().dropInside (dropped, 1, widget));

    const int askedBefore = handler.asked;
    ObjectTableRow orphan;
    handler.answer = true;
    EXPECT_FALSE (orphan.canDropInside (dropped, 1, widget));
    EXPECT_FALSE (orphan.canDropAfter (dropped, 1, nullptr, widget));
    EXPECT_FALSE (orphan.dropInside (dropped, 1, widget));
    EXPECT_FALSE (orphan.dropAfter (dropped, 1, nullptr, widget));
    EXPECT_EQ (handler.asked, askedBefore);
}

} // namespace
} // namespace flox::test
