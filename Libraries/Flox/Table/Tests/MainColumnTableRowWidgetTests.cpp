/*
 * Exercises the main column's cell of a table inside a real table widget, using a small tree of
 * named parts, a row class for them and a library that registers both. The tests call the cell's
 * key, mouse, button and drag entry points directly and then read the outcome from the table's
 * selection, the rows' expansion, the parts' names or the child widgets. What the rows answer
 * comes from static switches on the row class, which the fixture resets for each test. A test
 * calls showTable() before it asks for a cell, and the cell lookup first delivers pending triggers
 * so that the row widgets match the rows.
 */
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableMainColumnAccess.h"
#include "Flox/Table/TableRowResizerWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{
//==============================================================================
// A tree of named parts: each part holds parts. Its row is shown by default row widgets, so each
// row has a main-column cell; what the row answers (editable label, resizable, tooltip, double
// click) is set per test through the row class's switches.
struct MainColumnPart : zek::Object
{
    // Both members get the part as their parent, which links a nested part through the vector to
    // the part that holds it.
    MainColumnPart()    { name.setParent (this); parts.setParent (this); }
    zek::StringObject name;
    zek::OwnedVector<MainColumnPart> parts;
};

class MainColumnPartClass : public zek::CppClassOf<MainColumnPart, MainColumnPartClass>
{
public:
    // The class attribute is what turns the cell's dynamicLabelColour on for these parts; the
    // layout test compares it with a cell that has no target, where the value is false. The
    // variable parts names its own class in its type expression, which is what makes the tree
    // recursive.
    MainColumnPartClass() : CppClassOf ({ "Object", false, { { "dynamicLabelColourTableRow", "true" } }, {
        ZEK_VARIABLE (MainColumnPart, name, "String", false),
        ZEK_VARIABLE (MainColumnPart, parts, "OwnedVector(MainColumnPart)", false) } }) {}
};

struct MainColumnPartTableRow : TableRow<MainColumnPart>
{
    // The child rows come from the target's parts, in their order in the vector. A row without a
    // target answers with an empty list.
    std::vector<zek::Object*> getChildObjects() override
    {
        auto* target = getTypedTarget();
        return target != nullptr ? target->parts.getElements() : std::vector<zek::Object*>();
    }

    // The child rows belong to the parts of the former target, so they are invalidated when the
    // target changes.
    void targetChanged() override                   { invalidateChildRows (nullptr); }
    bool isLabelEditable (int) override             { return labelsEditable; }
    // Has three answers, tested in this order: the empty text if editableLabelEmpty is set, the
    // text in editableLabel if there is one, otherwise the computed label. With editableLabel
    // "desk-1" and the flag set, the answer is therefore still empty.
    juce::String getEditableLabel() override        { return editableLabelEmpty ? juce::String() : editableLabel.isNotEmpty() ? editableLabel : computeLabel(); }
    bool isResizable() override                     { return resizable; }
    bool areChildRowsDraggable() override           { return childrenDraggable; }
    juce::String getTooltip() override              { return "Tip of " + computeLabel(); }

    // Notes the part before answering, so a test sees the call whether or not the row claims it.
    // Returning true keeps the cell from going on to edit the label or toggle the row.
    bool handleDoubleClick (int part) override
    {
        doubleClickedParts.push_back (part);
        return handlesDoubleClicks;
    }

    // Static because the table creates the rows itself, so a test has no row object to configure
    // beforehand. One value holds for all rows of this class, and it survives from one test to the
    // next unless it is reset.
    static inline bool labelsEditable = false, resizable = false, childrenDraggable = true, handlesDoubleClicks = false,
                       editableLabelEmpty = false;
    static inline juce::String editableLabel;
    static inline std::vector<int> doubleClickedParts;
};

class MainColumnPartTableRowClass : public zek::CppClassOf<MainColumnPartTableRow, MainColumnPartTableRowClass>
{
public:
    // The base is generated from the argument MainColumnPart, which makes this a typed row whose
    // target is such a part.
    MainColumnPartTableRowClass() : CppClassOf ({ "TableRow(MainColumnPart)" }) {}
};

class MainColumnTestLibrary : public zek::Library
{
public:
    MainColumnTestLibrary()              { addRegistrations (classes); }
    // undeclare() runs while the registrations are still in place; they are removed after it,
    // undoing what the constructor added.
    ~MainColumnTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    // The fixture's destructor removes the library by this same text, so the two have to be
    // changed together.
    juce::String getLibraryName() const override    { return "MainColumnTest"; }

private:
    // The part class stands ahead of the row class, whose base expression names it.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<MainColumnPartClass>         ("MainColumnPart"),
        zek::registerClass<MainColumnPartTableRowClass> ("MainColumnPartTableRow"),
    };
};

/** A table that counts the activations of its selection and notes its selection menus. */
struct MainColumnTestTable : Table
{
    // Each call adds one number, so the length of the list tells how often the selection was
    // activated and the values tell how many rows it held.
    void activateSelection (zek::ObjectSelection& targets) override  { activated.push_back (targets.getNumSelected()); }

    // Returns no menu, so whoever asks for one through this table has to accept null. An empty
    // list afterwards shows that a menu was made without going through the selection.
    ObjectMenu* createSelectionMenu (zek::ObjectSelection& targets) override
    {
        selectionMenus.push_back (targets.getNumSelected());
        return nullptr;
    }

    std::vector<int> activated, selectionMenus;
};

//==============================================================================
/**
    A root part (hidden) holding "Amp" (with "Left" and "Right" below it), "Desk" and "Rack", in a
    table widget of 400 x 300 with multiple selection; the rows are default row widgets.
*/
class MainColumnTest : public SkinFolderTest
{
protected:
    // The switches are static, so a value set by an earlier test would still be there; they are
    // reset before a table widget is shown. The parts are added in display order: with Amp
    // expanded the visible rows read Amp, Left, Right, Desk, Rack.
    MainColumnTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MainColumnTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        MainColumnPartTableRow::labelsEditable = false;
        MainColumnPartTableRow::resizable = false;
        MainColumnPartTableRow::childrenDraggable = true;
        MainColumnPartTableRow::handlesDoubleClicks = false;
        MainColumnPartTableRow::editableLabel.clear();
        MainColumnPartTableRow::editableLabelEmpty = false;
        MainColumnPartTableRow::doubleClickedParts.clear();

        amp = addPart (root, "Amp");
        left = addPart (*amp, "Left");
        right = addPart (*amp, "Right");
        desk = addPart (root, "Desk");
        rack = addPart (root, "Rack");
    }

    // Takes things down from the outside in: the widget that shows the table, then the rows, then
    // the parts they point at. The default look-and-feel is cleared while the member it refers to
    // still exists, and the test library goes last, after the rows and child parts of its classes.
    // The modifier keys are global and would otherwise stay held for the next test.
    ~MainColumnTest() override
    {
        juce::ModifierKeys::currentModifiers = {};

        // The widget stays null if a test ends before showTable() has run.
        if (widget != nullptr)
            widget->releaseReference (true);

        table.rootRow.set (nullptr, false);
        root.parts.clear (false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("MainColumnTest");
    }

    // The parent's vector takes the new part, so the returned pointer is a plain reference to it
    // and must not be deleted by the caller. Parts added before showTable() are there when the
    // rows are first built.
    static MainColumnPart* addPart (MainColumnPart& parent, const char* name)
    {
        auto* part = new MainColumnPart();
        part->name.setValue (name);
        parent.parts.append (part, true);
        return part;
    }

    // Must run before deliver() and cellOf(), which both use the widget it stores. Multiple
    // selection is turned on here because the tests of Shift and Ctrl clicks depend on it; one
    // test turns it off again.
    TableWidget& showTable()
    {
        table.setRootObject (&root, false);
        widget = showTableWidget (table, { 400, 300 }, [] (TableWidget& made) { made.multipleSelectionEnabled.setValue (true); });
        return *widget;
    }

    void deliver()     { deliverTableWidgetTriggers (*widget); }

    // Looks in the table's rows without delivering triggers, unlike cellOf().
    ObjectTableRow& rowOf (zek::Object* target)
    {
        auto* row = table.findRow (target);
        EXPECT_NE (row, nullptr);
        return *row;
    }

    /** The main cell of target's row widget (the rows are rebuilt first). */
    MainColumnTableRowWidget& cellOf (zek::Object* target)
    {
        deliver();
        // The index counts accessible rows, so it shifts when a row above is expanded or collapsed
        // and has to be worked out after the delivery. The target's ancestors must be expanded for
        // it to have a row here.
        const int index = table.getAccessibleRowIndexOfTarget (target);
        // Two casts have to succeed, the row widget's and that of its main cell. If either fails
        // the cell is null and the message tells which row index was tried.
        auto* rowWidget = dynamic_cast<DefaultTableRowWidget*> (widget->getRowWidget (index));
        auto* cell = rowWidget != nullptr ? dynamic_cast<MainColumnTableRowWidget*> (rowWidget->getMainCell()) : nullptr;
        EXPECT_NE (cell, nullptr) << "no main cell at row " << index;
        return *cell;
    }

    // Gives the names in the order in which the selection holds them, which can differ from the
    // order on screen. A null target appears as "?" so that it still counts in a comparison.
    std::vector<juce::String> selectedNames()
    {
        std::vector<juce::String> names;

        for (auto* target : table.selectedRowTargets.getObjects())
            names.push_back (target != nullptr ? target->getName() : "?");

        return names;
    }

    // Builds the event a component would get, with the positions in that component's own
    // coordinates. The drag offset is the difference between at and down, so a test moves the
    // mouse by changing at and keeping down. Press time and event time are the same moment, which
    // means that no delay can be read from the event.
    static juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at, juce::Point<float> down,
                                     juce::ModifierKeys mods, bool dragged, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, down, now, clicks, dragged);
    }

    // Sends just the release, without a press before it, because the cell changes the selection on
    // mouse-up. The left button is added to the modifiers given, so ctrlHeld becomes Ctrl plus
    // left button.
    static void click (juce::Component& component, juce::ModifierKeys mods = {})
    {
        const juce::Point<float> at (30.0f, 10.0f);
        component.mouseUp (mouseAt (component, at, at, mods.withFlags (juce::ModifierKeys::leftButtonModifier), false));
    }

    // Declared first and therefore destroyed last. The table comes after root for the same reason:
    // it is destroyed while the root object it was given still exists.
    FloxLookAndFeel lookAndFeel;
    MainColumnPart root;
    MainColumnPart *amp = nullptr, *left = nullptr, *right = nullptr, *desk = nullptr, *rack = nullptr;
    MainColumnTestTable table;
    // Null until showTable() sets it; the destructor releases the reference.
    TableWidget* widget = nullptr;
};

const auto ctrlHeld = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto shiftHeld = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto altHeld = juce::ModifierKeys (juce::ModifierKeys::altModifier);

} // namespace

//==============================================================================
TEST_F (MainColumnTest, TheCellLaysOutIndentationExpandButtonIconAndLabel)
{
    showTable();
    // Left has a row widget only while Amp is expanded, so this comes before the lookup of Left's
    // cell.
    rowOf (amp).setExpanded (true, false);
    auto& ampCell = cellOf (amp);
    auto& leftCell = cellOf (left);

    // The parts in their order, each pointed at by its variable.
    ASSERT_EQ (ampCell.widget.getNumWidgets(), 4);
    EXPECT_EQ (ampCell.widget.getWidget (0), ampCell.getIndenter());
    EXPECT_EQ (ampCell.widget.getWidget (1), ampCell.getExpandButton());
    EXPECT_EQ (ampCell.widget.getWidget (2), ampCell.getIcon());
    EXPECT_EQ (ampCell.widget.getWidget (3), ampCell.getLabelWidget());
    EXPECT_FALSE (ampCell.widget.isVertical());

    // The label shows the row's label; the icon the row's class; the tooltip is the row's.
    EXPECT_EQ (ampCell.fullLabel.getValue(), "Amp");
    EXPECT_EQ (ampCell.targetClass.getClass(), MainColumnPartClass::getInstance());
    EXPECT_EQ (ampCell.getTooltip(), "Tip of Amp");
    EXPECT_EQ (ampCell.getLabelWidget()->getTarget(), &ampCell.fullLabel);
    EXPECT_TRUE (ampCell.dynamicLabelColour.getValue()) << "the target class's attribute";
    // A cell without a target serves as the counterpart: its value is false, so the true above
    // comes from the target's class and not from a default.
    EXPECT_FALSE (MainColumnTableRowWidget().dynamicLabelColour.getValue());

    // One indentation step per level: the nested row's spacer is 22 pixels wider.
    const int ampIndent = ampCell.getIndenter()->getWidth();
    const int leftIndent = leftCell.getIndenter()->getWidth();
    // The first check compares the two rows and would hold even if both spacers had the same extra
    // width. The second one rules that out by tying the width to the row's own indentation: steps
    // times levels, with nothing added.
    EXPECT_EQ (leftIndent - ampIndent, widget->indentationStep * (rowOf (left).getIndentation() - rowOf (amp).getIndentation()));
    EXPECT_EQ (leftIndent, widget->indentationStep * rowOf (left).getIndentation());
    EXPECT_EQ (ampCell.getExpandButton()->getWidth(), MainColumnTableRowWidget::expandButtonWidth);

    // The expand button: open for an expanded row, closed for a collapsed one with children, none
    // without visible descendant.
    EXPECT_EQ (ampCell.getExpandButtonImage(), "expandButton-open-2.png");
    EXPECT_EQ (leftCell.getExpandButtonImage(), "");
    rowOf (amp).setExpanded (false, false);
    // The cell is looked up again after the collapse, since that lookup delivers the triggers the
    // collapse left pending.
    EXPECT_EQ (cellOf (amp).getExpandButtonImage(), "expandButton-closed-2.png");
}

TEST_F (MainColumnTest, TheLayoutFlagsDropTheIndenterAndMoveTheExpandButton)
{
    showTable();
    auto& row = rowOf (amp);

    // The cell stands outside a table widget here, so the test does by hand what the table would
    // do: target first, then bounds, then initialize(), and deinitialize() before the cell goes
    // out of scope.
    MainColumnTableRowWidget cell (true, true);
    cell.setTarget (&row, true);
    cell.setBounds (0, 0, 300, 22);
    cell.initialize();

    EXPECT_EQ (cell.getIndenter(), nullptr);
    EXPECT_TRUE (cell.indenterWidget.isNull());
    // Four parts less the indenter leave icon, label and expand button, at positions 0, 1 and 2.
    ASSERT_EQ (cell.widget.getNumWidgets(), 3);
    EXPECT_EQ (cell.widget.getWidget (0), cell.getIcon());
    EXPECT_EQ (cell.widget.getWidget (2), cell.getExpandButton()) << "the expand button comes last";
    cell.deinitialize();
}

TEST_F (MainColumnTest, ResizableRowsEndWithAResizerThatKeepsTheRowAtLeastTheStandardHeight)
{
    MainColumnPartTableRow::resizable = true;
    showTable();
    auto& cell = cellOf (desk);
    // The resizer is appended after the usual parts, so it is found at the last position instead
    // of at a fixed index.
    auto* resizer = dynamic_cast<TableRowResizerWidget*> (cell.widget.getWidget (cell.widget.getNumWidgets() - 1));
    ASSERT_NE (resizer, nullptr);
    auto* rowWidget = resizer->findRowWidget();
    ASSERT_NE (rowWidget, nullptr);
    EXPECT_EQ (rowWidget, widget->getRowWidget (table.getAccessibleRowIndexOfTarget (desk)));
    EXPECT_EQ (resizer->getWidth(), TableRowResizerWidget::gripSize);

    // This is the mouse button; the name hides the fixture's part Left for the rest of the test.
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> start (5.0f, 5.0f);
    // The press fixes the height from which the following drags are measured, here 22.
    resizer->mouseDown (mouseAt (*resizer, start, start, left, false));

    // Down by 30 pixels, then far up: never below the standard height.
    resizer->mouseDrag (mouseAt (*resizer, start.translated (0.0f, 30.0f), start, left, true));
    EXPECT_EQ (rowWidget->rowHeight.getValue(), 52);
    resizer->mouseDrag (mouseAt (*resizer, start.translated (0.0f, -200.0f), start, left, true));
    EXPECT_EQ (rowWidget->rowHeight.getValue(), ObjectTableRow::defaultRowHeight);
    resizer->mouseDrag (mouseAt (*resizer, start.translated (0.0f, 18.0f), start, left, true));
    EXPECT_EQ (rowWidget->rowHeight.getValue(), 40);

    // The release saves the table widget's state (its selection shows it).
    table.selectTarget (desk, false, false);
    EXPECT_TRUE (widget->state.selectedRowTargets.isEmpty());
    resizer->mouseUp (mouseAt (*resizer, start.translated (0.0f, 18.0f), start, left, true));
    EXPECT_TRUE (widget->state.selectedRowTargets.contains (desk));

    // A double click swaps with the height before: 22 at first, then back.
    resizer->mouseDoubleClick (mouseAt (*resizer, start, start, left, false, 2));
    EXPECT_EQ (rowWidget->rowHeight.getValue(), ObjectTableRow::defaultRowHeight);
    // The swap keeps the replaced height: 40 and 22 change places, so the second double click
    // brings 40 back.
    EXPECT_EQ (resizer->getPreviousRowHeight(), 40);
    resizer->mouseDoubleClick (mouseAt (*resizer, start, start, left, false, 2));
    EXPECT_EQ (rowWidget->rowHeight.getValue(), 40);
}

TEST_F (MainColumnTest, ARowThatIsNotResizableHasNoResizerAndAResizerOutsideARowTakesNoRoom)
{
    showTable();
    auto& cell = cellOf (desk);
    // Indenter, expand button, icon and label, with no fifth part for the resizer.
    EXPECT_EQ (cell.widget.getNumWidgets(), 4);

    for (int i = 0; i < cell.widget.getNumWidgets(); ++i)
        EXPECT_EQ (dynamic_cast<TableRowResizerWidget*> (cell.widget.getWidget (i)), nullptr);

    TableRowResizerWidget loose;
    loose.initialize();
    EXPECT_EQ (loose.findRowWidget(), nullptr);
    // Starting from -1 shows that the zeros checked below were written by the call and were not
    // there before.
    int width = -1, height = -1;
    loose.layoutOptions.getDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    loose.deinitialize();
}

//==============================================================================
TEST_F (MainColumnTest, ArrowsMoveThroughTheTreeExpandAndCollapse)
{
    showTable();
    auto& ampRow = rowOf (amp);
    auto& cell = cellOf (amp);
    // All four keys go to Amp's cell, yet they act on the row selected in the table. The third key
    // shows it: Left is selected then, so the selection moves up to Amp, whereas acting on the
    // cell's own row would have collapsed Amp.
    table.selectTarget (amp, false, false);

    // Right on a collapsed row expands it; Right on the expanded row selects its first descendant.
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (ampRow.isExpanded());
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Amp" });
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Left" });

    // Left on a collapsed row (Left has no children) selects its parent; Left on the expanded
    // parent collapses it.
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Amp" });
    EXPECT_TRUE (ampRow.isExpanded());
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (ampRow.isExpanded());
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Amp" });
}

TEST_F (MainColumnTest, SpaceF2AndF5AreTheCellsKeysAndOthersAreNot)
{
    showTable();
    auto& cell = cellOf (desk);
    table.selectTarget (desk, false, false);

    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    // One entry with the value 1: a single activation, with one row selected.
    EXPECT_EQ (table.activated, std::vector<int> { 1 });

    // F2 on a label that is not editable is left to others.
    EXPECT_FALSE (cell.keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
    EXPECT_FALSE (cell.getLabelWidget()->getContentComponent()->isBeingEdited());

    // The return value tells whether the cell used the key. F5 is taken, while a letter and Return
    // are passed on to whoever handles keys next.
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::F5Key)));
    EXPECT_FALSE (cell.keyPressed (juce::KeyPress ('x')));
    EXPECT_FALSE (cell.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

//==============================================================================
TEST_F (MainColumnTest, ClicksSelectToggleAndExtendTheSelection)
{
    // The clicks build on one another, so each expected list starts from the selection left by the
    // click before it.
    showTable();
    rowOf (amp).setExpanded (true, false);
    deliver();

    click (cellOf (amp));
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Amp" });

    // Shift+click selects the whole range, both ends included, and moves the anchor.
    click (cellOf (desk), shiftHeld);
    // Amp was selected by the plain click and stays at the front; the rest of the range follows in
    // table order.
    EXPECT_EQ (selectedNames(), (std::vector<juce::String> { "Amp", "Left", "Right", "Desk" }));
    EXPECT_EQ (table.lastSelectedRowTarget.get(), desk);

    // Ctrl+click toggles one row.
    click (cellOf (left), ctrlHeld);
    // Taking a row out leaves the order of the others alone, and a row added later, such as Rack,
    // goes to the end.
    EXPECT_EQ (selectedNames(), (std::vector<juce::String> { "Amp", "Right", "Desk" }));
    click (cellOf (rack), ctrlHeld);
    EXPECT_EQ (selectedNames(), (std::vector<juce::String> { "Amp", "Right", "Desk", "Rack" }));

    // A plain click selects one row; clicking the only selected row selects it again.
    click (cellOf (right));
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Right" });
    click (cellOf (right));
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Right" });

    // Without multiple selection Shift is a plain click.
    widget->multipleSelectionEnabled.setValue (false);
    // The same Shift+click that extended the selection before now replaces it: Right is dropped
    // and Rack alone remains.
    click (cellOf (rack), shiftHeld);
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Rack" });
}

TEST_F (MainColumnTest, ClickingTheOnlySelectedRowScrollsBackToIt)
{
    // Makes the table taller than the widget so that there is something to scroll: Amp, Desk,
    // Rack, 20 spares and Last are 24 rows, at 22 pixels each 528 against a height of 300.
    for (int i = 0; i < 20; ++i)
        addPart (root, "Spare");

    auto* last = addPart (root, "Last");
    showTable();
    auto& cell = cellOf (last);
    table.selectTarget (last, false, false);
    // Whatever the first selection set off is delivered before the view goes back to the top, so
    // the scrolling seen at the end comes from the click.
    deliver();
    auto* viewport = widget->getViewportLayout();
    viewport->setViewPosition (0, 0);
    ASSERT_EQ (viewport->viewPosition.y.getValue(), 0);

    click (cell);
    deliver();
    EXPECT_EQ (selectedNames(), std::vector<juce::String> { "Last" });
    EXPECT_GT (viewport->viewPosition.y.getValue(), 0) << "the row is shown again";
}

TEST_F (MainColumnTest, ShiftClickExtendsUpwardsAsWell)
{
    showTable();
    click (cellOf (rack));
    click (cellOf (amp), shiftHeld);
    // The selection keeps its starting row in front, so Rack precedes Amp although it is the
    // lowest on screen. Left and Right are missing because Amp is collapsed and they are not
    // accessible rows in the range.
    EXPECT_EQ (selectedNames(), (std::vector<juce::String> { "Rack", "Amp", "Desk" }));
    EXPECT_EQ (table.lastSelectedRowTarget.get(), amp);
}

TEST_F (MainColumnTest, TheExpandButtonTogglesTheRowItsSubtreeOrTheSelectedRows)
{
    // Left and Desk need children of their own, since a row without any has nothing to expand.
    // They are added before the table is shown.
    auto* deep = addPart (*left, "Deep");
    addPart (*desk, "Knob");
    showTable();
    auto& ampRow = rowOf (amp);

    // A plain click: the row alone.
    cellOf (amp).getExpandButton()->clicked();
    EXPECT_TRUE (ampRow.isExpanded());
    EXPECT_FALSE (rowOf (left).isExpanded());
    EXPECT_EQ (cellOf (amp).getExpandButtonImage(), "expandButton-open-2.png");
    cellOf (amp).getExpandButton()->clicked();
    EXPECT_FALSE (ampRow.isExpanded());

    // Ctrl: the whole subtree.
    juce::ModifierKeys::currentModifiers = ctrlHeld;
    cellOf (amp).getExpandButton()->clicked();
    EXPECT_TRUE (ampRow.isExpanded());
    EXPECT_TRUE (rowOf (left).isExpanded());
    // Deep is an accessible row only if both Amp and Left are expanded, so this one index confirms
    // the whole path.
    EXPECT_NE (table.getAccessibleRowIndexOfTarget (deep), -1);

    // Alt on a selected row: every selected row of the table.
    juce::ModifierKeys::currentModifiers = {};
    // Collapses Left again with no key held, so that the Alt click below has two closed rows to
    // open.
    cellOf (left).getExpandButton()->clicked();
    EXPECT_FALSE (rowOf (left).isExpanded());
    table.selectTarget (left, false, false);
    // With true as its second argument selectTarget() adds to the selection instead of replacing
    // it, so Left and Desk are selected together.
    table.selectTarget (desk, true, false);
    juce::ModifierKeys::currentModifiers = altHeld;
    cellOf (left).getExpandButton()->clicked();
    EXPECT_TRUE (rowOf (left).isExpanded());
    EXPECT_TRUE (rowOf (desk).isExpanded());
    EXPECT_FALSE (rowOf (rack).isExpanded());
}

//==============================================================================
TEST_F (MainColumnTest, EditingTheLabelRenamesTheTarget)
{
    MainColumnPartTableRow::labelsEditable = true;
    showTable();
    auto& cell = cellOf (desk);

    struct Case { const char* typed; const char* expectedName; };
    // The cases run in order on the same part and build on one another: the second counts as
    // unchanged only because the first has already set the name to Console.
    const Case cases[] =
    {
        { "Console", "Console" },   // a new text renames
        { "Console", "Console" },   // the same text renames nothing
        { "", "" },                 // an emptied label renames with the empty text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::F2Key)));
        auto* label = cell.getLabelWidget()->getContentComponent();
        ASSERT_TRUE (label->isBeingEdited());
        // The text is set without a change notification, so the rename has to come from closing
        // the editor.
        label->getCurrentTextEditor()->setText (c.typed, false);
        // False means that the typed text is kept and not discarded, which is how pressing Return
        // would end the edit.
        label->hideEditor (false);

        EXPECT_EQ (desk->name.getValue(), c.expectedName);
        EXPECT_EQ (cell.fullLabel.getValue(), rowOf (desk).computeLabel()) << "the label shows the row's label again";
    }
}

TEST_F (MainColumnTest, TheEditorStartsOnTheEditableLabelAndKeepingItRenamesNothing)
{
    MainColumnPartTableRow::labelsEditable = true;
    // Differs from the shown label on purpose. If the accepted text were compared with "Desk"
    // instead of with the text the editor opened on, leaving "desk-1" untouched would rename the
    // part.
    MainColumnPartTableRow::editableLabel = "desk-1";
    showTable();
    auto& cell = cellOf (desk);

    cell.startEditingLabel();
    auto* label = cell.getLabelWidget()->getContentComponent();
    ASSERT_TRUE (label->isBeingEdited());
    EXPECT_EQ (label->getCurrentTextEditor()->getText(), "desk-1");
    label->hideEditor (false);
    EXPECT_EQ (desk->name.getValue(), "Desk") << "the editable label kept: no rename";
    EXPECT_EQ (cell.fullLabel.getValue(), "Desk");

    // A row without editable label: the editor starts on the shown label, and emptying it renames
    // with the empty text.
    MainColumnPartTableRow::editableLabelEmpty = true;
    cell.startEditingLabel();
    ASSERT_TRUE (label->isBeingEdited());
    EXPECT_EQ (label->getCurrentTextEditor()->getText(), "Desk");
    label->getCurrentTextEditor()->setText ("", false);
    label->hideEditor (false);
    EXPECT_EQ (desk->name.getValue(), "");
}

TEST_F (MainColumnTest, DoubleClicksGoToTheRowThenEditOrToggle)
{
    showTable();
    auto& cell = cellOf (amp);
    auto* icon = cell.getIcon();
    // The icon's bounds are converted to the cell's coordinates, because the double clicks are
    // sent to the cell and their positions are read there.
    const auto iconBounds = cell.getLocalArea (icon, icon->getLocalBounds());
    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    auto doubleClickAt = [&] (float x)
    {
        const juce::Point<float> at (x, 10.0f);
        cell.mouseDoubleClick (mouseAt (cell, at, at, leftButton, false, 2));
    };

    // The part: left of the icon, on it, right of it; the row handles none here, so the row toggles.
    doubleClickAt ((float) iconBounds.getX() - 1.0f);
    doubleClickAt ((float) iconBounds.getCentreX());
    doubleClickAt ((float) iconBounds.getRight() + 40.0f);
    // One pixel left of the icon counts as part 0, its centre as 1, and 40 pixels beyond its right
    // edge as 2. Starting collapsed, the row opens, closes and opens again, which is why it ends
    // up expanded.
    EXPECT_EQ (MainColumnPartTableRow::doubleClickedParts, (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE (rowOf (amp).isExpanded()) << "three toggles";

    // A row that handles the double click keeps its expansion.
    MainColumnPartTableRow::handlesDoubleClicks = true;
    doubleClickAt ((float) iconBounds.getCentreX());
    EXPECT_TRUE (rowOf (amp).isExpanded());

    // On an editable label the double click edits.
    MainColumnPartTableRow::handlesDoubleClicks = false;
    MainColumnPartTableRow::labelsEditable = true;
    auto* labelWidget = cell.getLabelWidget();
    // The point is the middle of the label itself, converted to the cell's coordinates like the
    // icon's bounds.
    const auto labelCentre = cell.getLocalArea (labelWidget, labelWidget->getLocalBounds()).getCentre().toFloat();
    cell.mouseDoubleClick (mouseAt (cell, labelCentre, labelCentre, leftButton, false, 2));
    EXPECT_TRUE (labelWidget->getContentComponent()->isBeingEdited());
    EXPECT_TRUE (rowOf (amp).isExpanded());
    // True discards the editor's text, so no rename follows and no editor is left open when the
    // fixture takes the table down.
    labelWidget->getContentComponent()->hideEditor (true);
}

//==============================================================================
TEST_F (MainColumnTest, ADragCarriesTheRowsObjectOrTheSelectedDraggableRows)
{
    showTable();
    rowOf (amp).setExpanded (true, false);
    deliver();

    // Gives the names of the dragged objects in the order the description holds them. A null
    // description, or one of another type, gives an empty list.
    auto objectsOf = [] (const juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>& description)
    {
        std::vector<juce::String> names;

        if (auto* drag = dynamic_cast<DragDescription*> (description.get()))
            for (auto* object : drag->getObjects().getObjects())
                names.push_back (object->getName());

        return names;
    };

    // An unselected row: its own object only.
    table.selectTarget (desk, false, false);
    // Adds Rack to Desk, so two rows are selected while Amp, the one dragged first, is not among
    // them.
    table.selectTarget (rack, true, false);
    EXPECT_EQ (objectsOf (cellOf (amp).createDragDescription ({})), std::vector<juce::String> { "Amp" });

    // A selected row: every selected draggable row.
    table.selectTarget (left, true, false);
    // The order is that of selecting, Desk, Rack and then Left, although Left stands above both in
    // the table. Dragging any selected row would start from the same selection; here it is Desk.
    EXPECT_EQ (objectsOf (cellOf (desk).createDragDescription ({})), (std::vector<juce::String> { "Desk", "Rack", "Left" }));
    // The modifiers are passed in as an argument, and holding Ctrl makes the drag a copy.
    auto copy = cellOf (desk).createDragDescription (ctrlHeld);
    ASSERT_NE (dynamic_cast<DragDescription*> (copy.get()), nullptr);
    EXPECT_TRUE (dynamic_cast<DragDescription*> (copy.get())->isCopy());

    // Rows that are not draggable stay out; with none, no drag.
    MainColumnPartTableRow::childrenDraggable = false;
    EXPECT_EQ (cellOf (desk).createDragDescription ({}), nullptr);
    EXPECT_EQ (cellOf (amp).createDragDescription ({}), nullptr);
}

TEST_F (MainColumnTest, TheRowsMenuIsTheSelectionsMenuOnlyForASelectedRowAmongOthers)
{
    showTable();
    auto* access = getTableMainColumnAccess();
    // The caller holds a reference to the menu it gets and has to give it back. Null is let
    // through because the test table's selection menu is null.
    auto releaseMenu = [] (ObjectMenu* menu) { if (menu != nullptr) menu->releaseReference(); };

    table.selectTarget (desk, false, false);
    releaseMenu (access->createMenuForRow (rowOf (desk)));
    EXPECT_TRUE (table.selectionMenus.empty()) << "one selected row: its own menu";

    table.selectTarget (rack, true, false);
    releaseMenu (access->createMenuForRow (rowOf (amp)));
    EXPECT_TRUE (table.selectionMenus.empty()) << "an unselected row: its own menu";

    releaseMenu (access->createMenuForRow (rowOf (desk)));
    // One call with two targets. The two requests before it left the list empty, so this entry
    // stems from the last one.
    EXPECT_EQ (table.selectionMenus, std::vector<int> { 2 });
}

TEST_F (MainColumnTest, TheCellFollowsTheRowsLabelAndIndentation)
{
    showTable();
    auto& cell = cellOf (desk);
    auto& row = rowOf (desk);

    desk->name.setValue ("Console");
    // The name alone does not go through the row here; updateLabel() makes the row work out its
    // label again, and the cell takes it over from there without a delivery.
    row.updateLabel();
    EXPECT_EQ (cell.fullLabel.getValue(), "Console");

    // The label's colour dims with the row's label opacity; bold and italic follow the row's.
    row.labelOpacity.setValue (0.5);
    row.labelBold.setValue (true);
    // Taking a snapshot makes the cell and its children paint, and the label's colour and style
    // are read after that. The image itself is not used.
    cell.createComponentSnapshot (cell.getLocalBounds());
    auto* label = cell.getLabelWidget();
    const auto textColour = label->getContentComponent()->findColour (juce::Label::textColourId);
    // Brightness is scaled by the opacity: a label colour of brightness 0.8, for example, would
    // have to come out at 0.4, give or take 0.01.
    EXPECT_NEAR (textColour.getBrightness(), cell.labelColour.getColour().getBrightness() * 0.5f, 0.01f);
    EXPECT_TRUE (label->bold.getValue());
    EXPECT_FALSE (label->italic.getValue());

    // (The table sets indentations again when it rebuilds its rows: the spacer's size is read at once.)
    row.indentation.setValue (3);
    int width = 0, height = 0;
    cell.getIndenter()->layoutOptions.getDefaultSize (width, height);
    EXPECT_EQ (width, 3 * widget->indentationStep);
}

TEST_F (MainColumnTest, TheIconShowsTheRowsOwnIcons)
{
    showTable();
    auto& cell = cellOf (desk);
    auto& row = rowOf (desk);
    auto* icon = cell.getIcon();
    ASSERT_NE (icon, nullptr);

    // The skin path an image widget (a later module's class) shows, read through its variables.
    auto pathOf = [] (Widget* image)
    {
        auto* skin = image != nullptr ? dynamic_cast<SkinBitmap*> (image->findVariable ("skin")) : nullptr;
        return skin != nullptr ? skin->bitmapPath.getValue() : juce::String ("<no image widget>");
    };

    // The row works its icons out with the skin; the cell shows those, not the class's own.
    EXPECT_EQ (pathOf (icon->getBackgroundImage()), row.backgroundIcon.getValue());
    EXPECT_EQ (pathOf (icon->getOverlayImage()), row.overlayIcon.getValue());

    // The new paths are expected in the icon at once; no triggers are delivered between setting
    // and reading them.
    row.backgroundIcon.setValue ("Class/Background/Desk.png");
    row.overlayIcon.setValue ("Class/Overlay/Muted.png");
    EXPECT_EQ (pathOf (icon->getBackgroundImage()), "Class/Background/Desk.png");
    EXPECT_EQ (pathOf (icon->getOverlayImage()), "Class/Overlay/Muted.png");

    // An overlay alone: no background under it.
    row.backgroundIcon.setValue ({});
    EXPECT_EQ (pathOf (icon->getBackgroundImage()), "");
    EXPECT_EQ (pathOf (icon->getOverlayImage()), "Class/Overlay/Muted.png");
}

} // namespace flox::test
