/*
 * Opens the hierarchical selection editor over a small tree of lamps and checks its rows,
 * statuses, clicks, keys and undo. The model classes are registered by a library, so the fixture
 * can ask for its record, editor and widgets by class name. A test must call openEditor before
 * table(), rowOf or the widget helpers, because they read the editor pointer it stores. From there
 * a test changes the selection directly, by key or by click, and reads the result back through the
 * status held in each row. The names of the history steps show which of those changes were
 * recorded.
 */
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Editor/HierarchicalSelectionDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionEditor.h"
#include "Flox/Editor/HierarchicalSelectionRootTableRow.h"
#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"
#include "Flox/Editor/HierarchicalSelectionStatusDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionTable.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace flox::test
{
namespace
{

//==============================================================================
// A rig of lamps in three groups (owned vectors), and a selection of lamps over it that gives every
// node a row and names lamps "Lamp <name>".

class HseLamp : public zek::Object
{
public:
    // The name is a plain member, so the lamp has to make itself its parent. The rename test
    // depends on a change to this value reaching the lamp's row.
    HseLamp()       { name.setParent (this); }

    zek::StringObject name;
};

// Describes the lamp to the class system: derived from "Object", with the one variable name of
// class "String".
class HseLampClass : public zek::CppClassOf<HseLamp, HseLampClass>
{
public:
    HseLampClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (HseLamp, name, "String", false) } }) {}
};

class HseRig : public zek::Object
{
public:
    // The vectors are members like the lamp's name, so the rig parents them by hand before lamps
    // are put in.
    HseRig()
    {
        front.setParent (this);
        back.setParent (this);
        side.setParent (this);
    }

    zek::ObjectOwnedVector front, back, side;
};

class HseRigClass : public zek::CppClassOf<HseRig, HseRigClass>
{
public:
    // The variables are listed as front, back, side, and the tests expect the top-level rows in
    // that same order.
    HseRigClass() : CppClassOf ({ "Object", false, {},
                                  { ZEK_VARIABLE (HseRig, front, "OwnedVector(HseLamp)", false),
                                    ZEK_VARIABLE (HseRig, back, "OwnedVector(HseLamp)", false),
                                    ZEK_VARIABLE (HseRig, side, "OwnedVector(HseLamp)", false) } }) {}
};

class HseLampSelection : public zek::TypedHierarchicalSelection<HseLamp>
{
public:
    // Returns null until a record has set root, so a selection made by itself has no tree to show.
    zek::Object* getRoot() override                         { return root; }
    bool isSelectableItem (zek::Object&) override           { return true; }

    juce::String getItemName (zek::Object& object) override
    {
        // The prefix goes to leaves alone: lamp a1 reads "Lamp a1", while its group keeps its own
        // name and reads "Front". A label with the prefix therefore shows that the row asked the
        // selection for the name and did not take it from the object.
        return isLeaf (object) ? "Lamp " + object.getName() : object.getName();
    }

    // Not owned. It points at the rig in the same record.
    zek::Object* root = nullptr;
};

class HseRecord : public zek::Object
{
public:
    // Ties the selection to the rig beside it, so a record made by class name is complete without
    // further setup.
    HseRecord()
    {
        rig.setParent (this);
        selection.setParent (this);
        selection.root = &rig;
    }

    // Declared before the selection, so it is constructed first and destroyed last. The raw root
    // pointer in the selection then refers to a live rig for the selection's whole life; swapping
    // the two members would break that.
    HseRig rig;
    HseLampSelection selection;
};

class HseRecordClass : public zek::CppClassOf<HseRecord, HseRecordClass>
{
public:
    // The type strings are class names: "HseRig" has to match the name under which the library
    // below registers the rig's class.
    HseRecordClass() : CppClassOf ({ "Object", false, {},
                                     { ZEK_VARIABLE (HseRecord, rig, "HseRig", false),
                                       ZEK_VARIABLE (HseRecord, selection, "HierarchicalSelection(HseLamp)", false) } }) {}
};

class HseHistoryService : public SpaceHistoryService
{
public:
    HseHistoryService() : SpaceHistoryService ("hierarchicalSelections") {}
};

using HseHistoryServiceClass = SpaceHistoryServiceClassOf<HseHistoryService>;

// Makes the model classes and the history service findable by name for as long as an instance
// exists. The destructor takes back what the constructor added, and calls undeclare() first, while
// the rows are still registered.
class HierarchicalSelectionTestLibrary : public zek::Library
{
public:
    HierarchicalSelectionTestLibrary()              { addRegistrations (rows); }
    ~HierarchicalSelectionTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "HierarchicalSelectionEditorTests"; }

private:
    // Static, so adding and removing work on the very same rows whichever instance runs them. A
    // new model class needs a line here before it can be created by name.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<HseLampClass>           ("HseLamp"),
        zek::registerClass<HseRigClass>            ("HseRig"),
        zek::registerClass<HseRecordClass>         ("HseRecord"),
        zek::registerClass<HseHistoryServiceClass> ("HseHistoryService"),
    };
};

using Status = zek::HierarchicalSelectionStatus;

/** The rig front { a1, a2 }, back { b1 }, side { c1, c2 } in a recorded space, and the editor of its
    selection made by class name at 600 x 400. */
class HierarchicalSelectionEditorTest : public RecordWidgetTest<SkinFolderTest, HseHistoryService, HseRecord>
{
protected:
    // The base class is finished before this body runs, so record can already be filled. The lamps
    // go in before an editor is opened, which means the first rows are built from a complete tree.
    HierarchicalSelectionEditorTest() : RecordWidgetTest (std::make_unique<HierarchicalSelectionTestLibrary>(), "HseRecord")
    {
        a1 = addLamp (record->rig.front, "a1");
        a2 = addLamp (record->rig.front, "a2");
        b1 = addLamp (record->rig.back, "b1");
        c1 = addLamp (record->rig.side, "c1");
        c2 = addLamp (record->rig.side, "c2");
    }

    // Creates a lamp, names it and appends it to the group. The group owns the lamp; the returned
    // pointer is only for looking it up, and is not to be relied on once the lamp has been
    // removed. One test also calls this with the editor open and expects the new row at once.
    static HseLamp* addLamp (zek::ObjectOwnedVector& group, const char* text)
    {
        auto* lamp = new HseLamp();
        // Named silently and before the append, so the lamp already has its name when the group
        // takes it in.
        lamp->name.setValue (text, zek::Notify::no);
        group.append (lamp, true);
        return lamp;
    }

    // Creates the editor by class name on the record's selection and stores it for the other
    // helpers. The class name is a parameter so that the default widget, which is the same editor
    // under another class, can go through the same steps.
    HierarchicalSelectionEditor& openEditor (const char* className = "HierarchicalSelectionEditor")
    {
        editor = make<HierarchicalSelectionEditor> (className, &record->selection, true, 600, 400);
        // EXPECT_ and not ASSERT_, because ASSERT_ returns without a value and so cannot be used
        // in a function that returns a reference.
        EXPECT_NE (editor, nullptr);
        EXPECT_NE (editor->getTableWidget(), nullptr);
        deliver();
        return *editor;
    }

    Table& table()      { return *editor->getTable(); }
    // Runs the table widget's pending triggers now, as a test has no message loop turning between
    // its lines.
    void deliver()      { deliverTableWidgetTriggers (*editor->getTableWidget()); }

    // Reads the labels from top to bottom over the accessible rows. Hidden rows, such as the
    // rig's, are not among them, so the result is what a user would see.
    std::vector<juce::String> shownLabels()
    {
        std::vector<juce::String> labels;

        for (int i = 0; i < table().getNumAccessibleRows(); ++i)
            labels.push_back (table().getAccessibleRow (i)->label.getValue());

        return labels;
    }

    // Finds the row of a node, shown or hidden. A missing row is reported as a failure and
    // replaced by missingRow, so the test can go on reading a status without following a null
    // pointer.
    HierarchicalSelectionScopeTableRow& rowOf (zek::Object* node)
    {
        // A cast of null gives null, so a node without a row and a row of another class end in the
        // same failure.
        auto* row = dynamic_cast<HierarchicalSelectionScopeTableRow*> (table().findRow (node));
        EXPECT_NE (row, nullptr) << "no row of " << (node != nullptr ? node->getName() : "null");
        return row != nullptr ? *row : *missingRow;
    }

    // An int, so it compares directly with the enumerators of Status and with the numbers kept in
    // the case table.
    int statusOf (zek::Object* node)     { return (int) rowOf (node).status.getValue(); }

    // Goes from node to accessible row index to row widget, so the node's row must be accessible.
    // Pending triggers are delivered first, to bring the widgets up to date with the rows before
    // the lookup.
    DefaultTableRowWidget& rowWidgetOf (zek::Object* node)
    {
        deliver();
        auto* rowWidget = dynamic_cast<DefaultTableRowWidget*> (editor->getTableWidget()->getRowWidget (table().getAccessibleRowIndexOfTarget (node)));
        EXPECT_NE (rowWidget, nullptr);
        return *rowWidget;
    }

    HierarchicalSelectionStatusDefaultWidget& statusButtonOf (zek::Object* node)
    {
        auto* button = dynamic_cast<HierarchicalSelectionStatusDefaultWidget*> (rowWidgetOf (node).findCell ("status"));
        EXPECT_NE (button, nullptr);
        return *button;
    }

    MainColumnTableRowWidget& mainCellOf (zek::Object* node)
    {
        auto* cell = dynamic_cast<MainColumnTableRowWidget*> (rowWidgetOf (node).getMainCell());
        EXPECT_NE (cell, nullptr);
        return *cell;
    }

    // Replaces the table's row selection with the given nodes. This is the selection of rows, not
    // the lamp selection that the editor edits. An empty list leaves just the clearing, so no row
    // stays selected.
    void selectRows (std::vector<zek::Object*> nodes)
    {
        zek::ObjectSelection none;
        table().selectTargets (none);

        // The calls add up: after { a1, b1 } both rows are selected.
        for (auto* node : nodes)
            table().selectTarget (node, true, false);
    }

    // Calls the mouse handlers directly, so no window has to be on screen and the real mouse does
    // not matter.
    static void leftClick (juce::Component& component)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The position equals the mouse-down position, the click count is 1 and the dragged flag
        // is false, so the component sees a single click and no drag. The lambda builds a new
        // event for the press and for the release.
        auto at = [&] { return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, left, 1.0f, 0.0f,
                                                 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1, false); };
        component.mouseDown (at());
        component.mouseUp (at());
    }

    std::vector<zek::Object*> scopes()      { return record->selection.selectedScopes.getObjects(); }

    zek::Program program { "hierarchical selection editor tests" };    // saved selections resolve while a program runs
    HierarchicalSelectionEditor* editor = nullptr;
    // A member, so that the reference rowOf returns for a missing row stays valid to the end of
    // the test.
    std::unique_ptr<HierarchicalSelectionScopeTableRow> missingRow { std::make_unique<HierarchicalSelectionScopeTableRow>() };
    HseLamp* a1 = nullptr;
    HseLamp* a2 = nullptr;
    HseLamp* b1 = nullptr;
    HseLamp* c1 = nullptr;
    HseLamp* c2 = nullptr;
};

} // namespace

//==============================================================================
TEST_F (HierarchicalSelectionEditorTest, TheLookAndFeelFindsTheEditorsAndTheStatusButton)
{
    zek::HierarchicalSelectionStatus status;

    EXPECT_EQ (lookAndFeel.getDefaultEditorClass (record->selection), zek::findClass ("HierarchicalSelectionEditor"));
    EXPECT_EQ (lookAndFeel.getDefaultValueWidgetClass (record->selection), zek::findClass ("HierarchicalSelectionDefaultWidget"));
    EXPECT_EQ (lookAndFeel.getDefaultValueWidgetClass (status), zek::findClass ("HierarchicalSelectionStatusDefaultWidget"));

    // The default widget is the editor as it stands.
    auto& shown = openEditor ("HierarchicalSelectionDefaultWidget");
    EXPECT_NE (dynamic_cast<HierarchicalSelectionDefaultWidget*> (&shown), nullptr);
    // 3 groups and 5 lamps make 8 rows; the rig's own row is hidden and not counted.
    EXPECT_EQ (table().getNumAccessibleRows(), 8);
}

TEST_F (HierarchicalSelectionEditorTest, TheRootsChildrenMakeTheTopLevelExpandedInTwoFixedColumns)
{
    auto& shown = openEditor();

    ASSERT_NE (dynamic_cast<HierarchicalSelectionTable*> (shown.getTable()), nullptr);
    // Two levels stay hidden above the groups: this root row, whose target is the selection, and
    // the row of the rig. Indentation is therefore 0 for a group and 1 for a lamp.
    auto* root = dynamic_cast<HierarchicalSelectionRootTableRow*> (table().getRootRow());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTarget(), &record->selection);
    EXPECT_FALSE (root->isRowVisible());

    // No row for the rig (the root scope); its three groups at the top, each expanded one level.
    EXPECT_EQ (shownLabels(), (std::vector<juce::String> { "Front", "Lamp a1", "Lamp a2", "Back", "Lamp b1",
                                                           "Side", "Lamp c1", "Lamp c2" }));
    EXPECT_FALSE (rowOf (&record->rig).isRowVisible());

    for (auto* group : { &record->rig.front, &record->rig.back, &record->rig.side })
    {
        EXPECT_TRUE (rowOf (group).isExpanded()) << group->getName();
        EXPECT_EQ (rowOf (group).getIndentation(), 0) << group->getName();
    }

    EXPECT_EQ (rowOf (a1).getIndentation(), 1);

    // Exactly "status" (24 pixels, fixed) and the main column (500 pixels), stretched; no header;
    // several rows can be selected.
    auto& header = table().header;
    ASSERT_EQ (header.getNumColumns(), 2);
    EXPECT_EQ (header.getColumn (0)->name.getValue(), "status");
    EXPECT_EQ (header.getColumn (0)->width.getValue(), 24);
    EXPECT_FALSE (header.getColumn (0)->sortable.getValue());
    EXPECT_FALSE (header.getColumn (0)->resizable.getValue());
    EXPECT_EQ (header.getColumn (1)->name.getValue(), table().getMainColumnName());
    EXPECT_EQ (header.getColumn (1)->width.getValue(), 500);
    EXPECT_TRUE (header.stretchToFit.getValue());
    EXPECT_FALSE (shown.getTableWidget()->showHeader.getValue());
    EXPECT_TRUE (shown.getTableWidget()->multipleSelectionEnabled.getValue());

    // Each row shows its status button; scope rows offer no menu and take no drops.
    EXPECT_EQ (statusButtonOf (a1).getTarget(), &rowOf (a1).status);
    // b1 belongs to the back group, so dropping it on front would be a real move. The refusals
    // below are thus about the rows and not about a drop without effect.
    zek::ObjectSelection dropped;
    dropped.add (b1, false);
    EXPECT_EQ (rowOf (a1).createMenu(), nullptr);
    EXPECT_FALSE (rowOf (&record->rig.front).canDropInside (dropped, 0, nullptr));
    EXPECT_FALSE (rowOf (&record->rig.front).canDropAfter (dropped, 0, &rowOf (a1), nullptr));
}

TEST_F (HierarchicalSelectionEditorTest, SpaceOnASelectedAndAnUnselectedRowSelectsBothThenDeselectsBoth)
{
    // Selected before the editor opens, so the status of a1 must be read from the selection while
    // the rows are built. This direct change does not appear in the steps checked below.
    record->selection.select (*a1);
    openEditor();
    ASSERT_EQ (statusOf (a1), Status::selectedItem);
    ASSERT_EQ (statusOf (b1), Status::unselectedItem);

    selectRows ({ a1, b1 });
    // The key goes to the cell of b1 but acts on both selected rows. As b1 is not yet selected,
    // the mixed pair is switched on as a whole; the next press finds both on and switches them
    // off.
    EXPECT_TRUE (mainCellOf (b1).keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (statusOf (a1), Status::selectedItem);
    EXPECT_EQ (statusOf (b1), Status::selectedItem);
    // b1 is the only lamp of back, so that group is now wholly selected. In front a2 is still out,
    // which leaves it partial.
    EXPECT_EQ (statusOf (&record->rig.back), Status::selectedGroup);
    EXPECT_EQ (statusOf (&record->rig.front), Status::partiallySelectedGroup);
    // One key press is one step, although two lamps were involved.
    EXPECT_EQ (steps(), juce::StringArray ({ "Change selection Selection" }));

    EXPECT_TRUE (mainCellOf (b1).keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (statusOf (a1), Status::unselectedItem);
    EXPECT_EQ (statusOf (b1), Status::unselectedItem);
    EXPECT_EQ (statusOf (&record->rig.front), Status::unselectedGroup);
    EXPECT_TRUE (scopes().empty());
    EXPECT_EQ (steps().size(), 2);

    // Undo brings the selection and every shown status back.
    service->history.undo();
    // A single undo brings back both lamps, because the second press was recorded as one step.
    EXPECT_EQ (statusOf (a1), Status::selectedItem);
    EXPECT_EQ (statusOf (b1), Status::selectedItem);
    EXPECT_EQ (statusOf (&record->rig.back), Status::selectedGroup);

    // With no row selected, space changes nothing.
    selectRows ({});
    table().activateSelection (table().selectedRowTargets);
    // Still 2: the undone step remains listed, and the activation without rows adds none.
    EXPECT_EQ (steps().size(), 2);
}

TEST_F (HierarchicalSelectionEditorTest, AStatusButtonTogglesItsRowAloneOrTheRowSelectionItBelongsTo)
{
    // The overlay images have to exist before the editor opens, so that the status buttons can
    // find them in the skin folder.
    for (auto* element : { "selectedItem", "unselectedItem" })
        writeStrip ("Enumeration/HierarchicalSelectionStatus-" + juce::String (element) + ".png", 1, 12, 12, false);

    openEditor();
    selectRows ({ a1, b1 });

    // A row outside the table's selection: that node alone, the row selection untouched.
    auto& c1Button = statusButtonOf (c1);
    // Fetched once and read again after the click, so the test expects the button to update this
    // style object in place.
    auto* c1Style = dynamic_cast<ImageButtonStyle*> (c1Button.style.get());
    ASSERT_NE (c1Style, nullptr);
    EXPECT_EQ (c1Style->overlay.getValue(), "Enumeration/HierarchicalSelectionStatus-unselectedItem.png");

    leftClick (c1Button);
    // c1 is not among the selected rows a1 and b1, so the click reaches c1 and leaves those two
    // alone.
    EXPECT_EQ (scopes(), std::vector<zek::Object*> { c1 });
    EXPECT_EQ (statusOf (c1), Status::selectedItem);
    EXPECT_EQ (statusOf (a1), Status::unselectedItem);
    EXPECT_EQ (table().selectedRowTargets.getObjects(), (std::vector<zek::Object*> { a1, b1 }));
    EXPECT_EQ (c1Style->overlay.getValue(), "Enumeration/HierarchicalSelectionStatus-selectedItem.png") << "the button follows";

    // A row of the selection: every selected row together.
    leftClick (statusButtonOf (b1));
    // a1 and b1 were both unselected and are switched on together, while c1 keeps the state from
    // the click before.
    EXPECT_EQ (statusOf (a1), Status::selectedItem);
    EXPECT_EQ (statusOf (b1), Status::selectedItem);
    EXPECT_EQ (statusOf (c1), Status::selectedItem);
    // Two clicks, two steps, the second covering two lamps.
    EXPECT_EQ (steps(), juce::StringArray ({ "Change selection Selection", "Change selection Selection" }));

    // Outside a table the button changes nothing, where a rotary button would step its value.
    zek::HierarchicalSelectionStatus loose;
    auto* alone = make<HierarchicalSelectionStatusDefaultWidget> ("HierarchicalSelectionStatusDefaultWidget", &loose, true, 24, 22);
    ASSERT_NE (alone, nullptr);
    leftClick (*alone);
    EXPECT_EQ (loose.getValue(), Status::unselectedItem);
}

TEST_F (HierarchicalSelectionEditorTest, GroupStatusesFollowTheSelectionsRules)
{
    openEditor();
    auto* side = &record->rig.side;
    auto* front = &record->rig.front;

    struct Case { const char* what; std::function<void()> act; zek::Object* group; int groupStatus; zek::Object* item; int itemStatus; };
    // The order matters, as each case starts from what the one before left. For side: c1 alone is
    // partial, c1 and c2 are the whole group, and c2 without c1 is partial again. The last two
    // cases do the same downwards, from the whole of front to a1 alone.
    const Case cases[] =
    {
        { "c1 alone",            [&] { record->selection.select (*c1); },    side,  Status::partiallySelectedGroup, c1, Status::selectedItem },
        { "the last child",      [&] { record->selection.select (*c2); },    side,  Status::selectedGroup,          c2, Status::selectedItem },
        { "one out of the group", [&] { record->selection.deselect (*c1); }, side,  Status::partiallySelectedGroup, c1, Status::unselectedItem },
        { "a whole group",       [&] { record->selection.select (*front); }, front, Status::selectedGroup,          a2, Status::selectedItem },
        { "one out of it",       [&] { record->selection.deselect (*a2); },  front, Status::partiallySelectedGroup, a2, Status::unselectedItem },
    };

    for (auto& step : cases)
    {
        step.act();
        EXPECT_EQ (statusOf (step.group), step.groupStatus) << step.what;
        EXPECT_EQ (statusOf (step.item), step.itemStatus) << step.what;
    }

    // a1 and c2 are left selected out of five lamps, so the rig is partial too.
    EXPECT_EQ (statusOf (&record->rig), Status::partiallySelectedGroup);
}

TEST_F (HierarchicalSelectionEditorTest, ARowRecomputesItsOwnStatusItsSubtreeOrItsAncestors)
{
    openEditor();
    auto* front = &record->rig.front;

    // Changes the rows do not hear of: each row keeps its status until asked.
    record->selection.select (*c1, zek::Notify::no);
    record->selection.select (*a1, zek::Notify::no);
    record->selection.select (*a2, zek::Notify::no);
    // Makes sure that the silent changes did not reach the rows; otherwise the checks below would
    // pass without either update method doing anything.
    ASSERT_EQ (statusOf (a1), Status::unselectedItem);

    // Upwards from a lamp: its group and the rig, not the lamp itself nor its neighbours.
    rowOf (a1).updateAncestorStatuses();
    // Both lamps of front are selected, so the group is whole. The rig is partial, because b1 and
    // c2 are not selected.
    EXPECT_EQ (statusOf (front), Status::selectedGroup);
    EXPECT_EQ (statusOf (&record->rig), Status::partiallySelectedGroup);
    // Out of date on purpose: the lamp is selected, but the upward update starts at its parent.
    EXPECT_EQ (statusOf (a1), Status::unselectedItem);
    EXPECT_EQ (statusOf (&record->rig.side), Status::unselectedGroup);

    // Downwards from the side group: the group and its lamps.
    rowOf (&record->rig.side).updateStatusRecursively();
    EXPECT_EQ (statusOf (&record->rig.side), Status::partiallySelectedGroup);
    EXPECT_EQ (statusOf (c1), Status::selectedItem);
    // a1 lies in another branch, so updating side does not touch it.
    EXPECT_EQ (statusOf (a1), Status::unselectedItem);
}

TEST_F (HierarchicalSelectionEditorTest, RowsFollowTheTreeItsNamesAndItsElements)
{
    openEditor();
    record->selection.select (*a1);
    ASSERT_EQ (statusOf (&record->rig.front), Status::partiallySelectedGroup);

    // A renamed lamp is shown under its new name, through the selection's naming.
    a2->name.setValue ("spot");
    EXPECT_EQ (rowOf (a2).label.getValue(), "Lamp spot");

    // A lamp added to a group gets its row.
    auto* a3 = addLamp (record->rig.front, "a3");
    // The new lamp is appended, so its row comes last within Front and ahead of Back.
    EXPECT_EQ (shownLabels(), (std::vector<juce::String> { "Front", "Lamp a1", "Lamp spot", "Lamp a3", "Back", "Lamp b1",
                                                           "Side", "Lamp c1", "Lamp c2" }));

    // Removing the unselected lamps leaves the group wholly selected, though the selection itself
    // did not change.
    record->rig.front.remove (a3, true);
    // With a3 and a2 gone, front holds just a1, which is selected. The status of the group must
    // therefore be worked out again when elements leave, not only when the selection changes.
    record->rig.front.remove (a2, true);
    EXPECT_EQ (statusOf (&record->rig.front), Status::selectedGroup);
    // 9 rows less the 2 removed lamps.
    EXPECT_EQ (shownLabels().size(), 7u);
}

} // namespace flox::test
