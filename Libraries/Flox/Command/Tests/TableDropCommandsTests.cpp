#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/PasteBehavior.h"
#include "Flox/Command/Tests/CommandTestSupport.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"

namespace flox::test
{
namespace
{

/** The row of a list of items: one child row per item, which may be dragged, rebuilt when the list
    changes. */
struct CmdItemsTableRow : ObjectTableRow
{
    std::vector<zek::Object*> getChildObjects() override
    {
        auto* items = dynamic_cast<zek::ObjectOwnedVector*> (getTarget());
        return items != nullptr ? items->getElements() : std::vector<zek::Object*>();
    }

    void targetChanged() override           { invalidateChildRows (nullptr); }
    bool areChildRowsDraggable() override   { return true; }
};

class CmdItemsTableRowClass : public zek::CppClassOf<CmdItemsTableRow, CmdItemsTableRowClass>
{
public:
    CmdItemsTableRowClass() : CppClassOf ({ "ObjectTableRow" }) {}
};

class TableDropCommandsLibrary : public zek::Library
{
public:
    TableDropCommandsLibrary()              { addClass<CmdItemsTableRowClass> ("CmdItemsTableRow"); }
    ~TableDropCommandsLibrary() override    { undeclare(); }

    juce::String getLibraryName() const override    { return "TableDropCommandsTest"; }
};

/** A table widget that takes moved and cloned objects with the default paste behaviour. */
struct CmdPasteTableWidget : TableWidget, PasteBehavior {};

/** The record's items in a table (root hidden) shown by a table widget that takes pastes; drops go
    through the registered drag-and-drop commands. */
class TableDropCommandsTest : public CommandRecordTest
{
protected:
    TableDropCommandsTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TableDropCommandsLibrary>());
        fill (record->items, { "a", "b", "c", "d", "e" });
        table.setRootRow (&record->items, dynamic_cast<ObjectTableRow*> (zek::findClass ("CmdItemsTableRow")->createObject()), false);
        window.setBounds (100, 100, 300, 200);
        window.addToDesktop (0);
        window.setVisible (true);
        widget = showTableWidget<CmdPasteTableWidget> (table, { 300, 200 }, [] (TableWidget&) {}, &window);
    }

    ~TableDropCommandsTest() override
    {
        // The widget and the rows go before the record's space.
        juce::ModifierKeys::currentModifiers = {};
        window.removeAllChildren();
        window.removeFromDesktop();
        widget->releaseReference (true);
        table.rootRow.set (nullptr, false);
        zek::TopLevelLibrary::getInstance()->removeLibrary ("TableDropCommandsTest");
    }

    void settle()     { deliverTableWidgetTriggers (*widget); }

    /** A drag of item index at the gap above row `row` (row 0 ... 4, 5 below the last). */
    juce::DragAndDropTarget::SourceDetails dragAbove (int index, int row)
    {
        const int y = row < 5 ? widget->getRowWidgetRectangle (row).getY() : widget->getRowWidgetRectangle (4).getBottom();
        zek::ObjectSelection selection;
        selection.add (record->items.getElement (index), false);
        dragged = new DragDescription (selection, 0);
        return { juce::var (dragged.get()), nullptr, { 5, y + 1 } };
    }

    Table table;
    juce::Component window;
    CmdPasteTableWidget* widget = nullptr;
    DragDescription::Ptr dragged;
};

TEST_F (TableDropCommandsTest, ARowDroppedBetweenRowsMovesItsObjectOrClonesItWithCtrlHeldAtRelease)
{
    ASSERT_EQ (table.getNumAccessibleRows(), 5);

    // e between b and c: moved.
    widget->itemDragEnter (dragAbove (4, 2));
    ASSERT_EQ (widget->getDropActions().size(), 1u);
    widget->itemDropped (dragAbove (4, 2));
    EXPECT_EQ (names (record->items), "a b e c d");
    EXPECT_EQ (steps(), juce::StringArray ({ "Move e" }));

    // a below the last row, Ctrl pressed only before release: a copy goes there.
    settle();
    widget->itemDragEnter (dragAbove (0, 5));
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    widget->itemDropped (dragAbove (0, 5));
    EXPECT_EQ (names (record->items), "a b e c d a");
    EXPECT_NE (record->items.getElement (5), record->items.getElement (0));
    EXPECT_EQ (steps(), juce::StringArray ({ "Move e", "Clone a" }));
}

} // namespace
} // namespace flox::test
