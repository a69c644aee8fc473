#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/DropHandler.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"

#include <functional>
#include <set>

namespace flox::test
{
namespace
{
//==============================================================================
// A rack of shelves, each shelf holding boxes. Rows let their children be dragged, except the
// targets a test marks fixed, and hide the targets a test marks hidden. Every row widget is painted
// in one solid colour and starts a drag of its row when the mouse drags over it, as a main-column
// cell does.
struct TableDndBox : zek::Object {};

struct TableDndShelf : zek::Object
{
    TableDndShelf()     { boxes.setParent (this); }
    zek::OwnedVector<TableDndBox> boxes;
};

struct TableDndRack : zek::Object
{
    TableDndRack()      { shelves.setParent (this); }
    zek::OwnedVector<TableDndShelf> shelves;
};

class TableDndBoxClass : public zek::CppClassOf<TableDndBox, TableDndBoxClass>
{
public:
    TableDndBoxClass() : CppClassOf ({ "Object", false }) {}
};

class TableDndShelfClass : public zek::CppClassOf<TableDndShelf, TableDndShelfClass>
{
public:
    TableDndShelfClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableDndShelf, boxes, "OwnedVector(TableDndBox)", false) } }) {}
};

class TableDndRackClass : public zek::CppClassOf<TableDndRack, TableDndRackClass>
{
public:
    TableDndRackClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TableDndRack, shelves, "OwnedVector(TableDndShelf)", false) } }) {}
};

std::set<const zek::Object*> tableDndFixedTargets, tableDndHiddenTargets;
bool tableDndDefaultRowWidgets = false;     // rows drawn by the table's own row widgets and main column
const juce::Colour tableDndRowColour (0xff2040c0);

struct TableDndRowWidget : TableRowWidget
{
    void paint (juce::Graphics& g) override     { g.fillAll (tableDndRowColour); }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (auto* row = getTypedTarget())
            DragDescription::tableRowDragStarter.callOr (false, *this, *row, event);
    }
};

std::vector<zek::Object*> tableDndChildren (TableDndRack& rack)     { return rack.shelves.getElements(); }
std::vector<zek::Object*> tableDndChildren (TableDndShelf& shelf)   { return shelf.boxes.getElements(); }
std::vector<zek::Object*> tableDndChildren (TableDndBox&)           { return {}; }

template <class T>
struct TableDndRow : TableRow<T>
{
    std::vector<zek::Object*> getChildObjects() override
    {
        auto* target = this->getTypedTarget();
        return target != nullptr ? tableDndChildren (*target) : std::vector<zek::Object*>();
    }

    void targetChanged() override                           { this->invalidateChildRows (nullptr); }
    TableRowWidget* createRowWidget() override
    {
        return tableDndDefaultRowWidgets ? TableRow<T>::createRowWidget() : new TableDndRowWidget();
    }

    bool areChildRowsDraggable() override                   { return true; }
    bool isChildRowVisible (zek::Object& object) override   { return tableDndHiddenTargets.count (&object) == 0; }

    bool isDraggable() override
    {
        return TableRow<T>::isDraggable() && tableDndFixedTargets.count (this->getTarget()) == 0;
    }
};

using TableDndRackTableRow = TableDndRow<TableDndRack>;
using TableDndShelfTableRow = TableDndRow<TableDndShelf>;
using TableDndBoxTableRow = TableDndRow<TableDndBox>;

class TableDndRackTableRowClass : public zek::CppClassOf<TableDndRackTableRow, TableDndRackTableRowClass>
{
public:
    TableDndRackTableRowClass() : CppClassOf ({ "TableRow(TableDndRack)" }) {}
};

class TableDndShelfTableRowClass : public zek::CppClassOf<TableDndShelfTableRow, TableDndShelfTableRowClass>
{
public:
    TableDndShelfTableRowClass() : CppClassOf ({ "TableRow(TableDndShelf)" }) {}
};

class TableDndBoxTableRowClass : public zek::CppClassOf<TableDndBoxTableRow, TableDndBoxTableRowClass>
{
public:
    TableDndBoxTableRowClass() : CppClassOf ({ "TableRow(TableDndBox)" }) {}
};

class TableDndTestLibrary : public zek::Library
{
public:
    TableDndTestLibrary()              { addRegistrations (classes); }
    ~TableDndTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "TableDndTest"; }

private:
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<TableDndBoxClass>            ("TableDndBox"),
        zek::registerClass<TableDndShelfClass>          ("TableDndShelf"),
        zek::registerClass<TableDndRackClass>           ("TableDndRack"),
        zek::registerClass<TableDndRackTableRowClass>   ("TableDndRackTableRow"),
        zek::registerClass<TableDndShelfTableRowClass>  ("TableDndShelfTableRow"),
        zek::registerClass<TableDndBoxTableRowClass>    ("TableDndBoxTableRow"),
    };
};

//==============================================================================
/** Takes every drop except into the refused targets, and keeps the drops it carried out. */
class TableDndDropHandler : public DropHandler
{
public:
    struct Drop
    {
        zek::Object* target;
        zek::Object* neighbour;
        std::vector<zek::Object*> objects;
        int flags;
        Widget* context;
    };

    bool canDrop (const DropRequest& request) override      { return refused.count (&request.target) == 0; }

    bool performDrop (const DropRequest& request) override
    {
        if (! canDrop (request))
            return false;

        drops.push_back ({ &request.target, request.neighbour, request.objects.getObjects(), request.kind, request.context });
        return true;
    }

    std::set<zek::Object*> refused;
    std::vector<Drop> drops;
};

/** A table widget whose choice among several drop places is answered by the test. */
struct TableDndWidget : TableWidget
{
    int showDropChoice (juce::PopupMenu& menu) override
    {
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (juce::String (it.getItem().itemID) + ":" + it.getItem().text);

        shownChoices.push_back (items);

        if (whileChoosing != nullptr)
            whileChoosing();

        return answer;
    }

    int answer = 0;
    std::vector<juce::StringArray> shownChoices;
    /** What happens while the menu is open (the model changing meanwhile). */
    std::function<void()> whileChoosing;
};

/** A desktop window that is a drag-and-drop container, driven by real mouse events through its peer. */
struct TableDndWindow : DesktopWindow, juce::DragAndDropContainer
{
    TableDndWindow() : DesktopWindow ({ 100, 100, 400, 300 }) {}

    void dragFrom (juce::Point<int> start)
    {
        mouse (start, true);
        mouse (start + juce::Point<int> (10, 5), true);
        mouse (start + juce::Point<int> (30, 20), true);
    }

    /** The height of the picture that follows the mouse during a drag (a desktop window of its
        own), or -1 without one. */
    int dragImageHeight() const
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c != this && c->getName() != "menu")
                return c->getHeight();

        return -1;
    }

    void release (juce::Point<int> at)
    {
        mouse (at, false);
        pumpMessagesUntil ([this] { return ! isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating(); });
    }
};

//==============================================================================
class TableDragAndDropTest : public FloxModelTest
{
protected:
    TableDragAndDropTest() : previousHandler (DropHandler::getInstance())
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TableDndTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        DropHandler::setInstance (&handler);
        tableDndFixedTargets.clear();
        tableDndHiddenTargets.clear();
        tableDndDefaultRowWidgets = false;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    ~TableDragAndDropTest() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        window.removeAllChildren();

        if (widget != nullptr)
            widget->releaseReference (true);

        table.rootRow.set (nullptr, false);
        rack.shelves.clear (false);
        DropHandler::setInstance (previousHandler);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("TableDndTest");
    }

    void addShelves (int numShelves, int numBoxes = 0)
    {
        for (int i = 0; i < numShelves; ++i)
        {
            auto* newShelf = new TableDndShelf();

            for (int j = 0; j < numBoxes; ++j)
                newShelf->boxes.append (new TableDndBox(), false);

            rack.shelves.append (newShelf, true);
        }
    }

    TableDndShelf* shelf (int index)              { return rack.shelves.getTypedElement (index); }
    TableDndBox* box (int shelfIndex, int index)  { return shelf (shelfIndex)->boxes.getTypedElement (index); }

    /** The table over the rack (root hidden) in a table widget of width x height at the window's
        top-left, its rows built. */
    TableDndWidget& showTable (int width = 300, int height = 250)
    {
        table.setRootObject (&rack, false);
        widget = showTableWidget<TableDndWidget> (table, { width, height }, [] (TableWidget& made)
        {
            made.multipleSelectionEnabled.setValue (true);
            made.drawLinkToParent.setValue (false);
        }, &window);
        return *widget;
    }

    void deliverTriggers()     { deliverTableWidgetTriggers (*widget); }

    void expand (zek::Object* target)
    {
        table.findRow (target)->setExpanded (true, false);
        deliverTriggers();
    }

    /** The accessible row index of target. */
    int indexOf (zek::Object* target)   { return table.getAccessibleRowIndexOfTarget (target); }

    /** A drag of objects (held in dragged) at (x, y) of the table widget. */
    juce::DragAndDropTarget::SourceDetails dragAt (std::vector<zek::Object*> objects, int x, int y)
    {
        zek::ObjectSelection selection;

        for (auto* object : objects)
            selection.add (object, false);

        dragged = new DragDescription (selection, 0);
        return { juce::var (dragged.get()), nullptr, { x, y } };
    }

    /** The vertical middle and the bottom of the row of target in the widget. */
    int middleOf (zek::Object* target)  { return widget->getRowRectangle (*table.findRow (target)).getCentreY(); }
    int bottomOf (zek::Object* target)  { return widget->getRowRectangle (*table.findRow (target)).getBottom(); }

    /** "inside <target>" or "between <parent> <index>" for the offered place. */
    juce::String describe (const TableDropAction& action)
    {
        const auto where = nameOf (action.getRow().getTarget());

        if (auto* between = dynamic_cast<const BetweenTableDropAction*> (&action))
            return "between " + where + " " + juce::String (between->getIndex());

        return "inside " + where;
    }

    juce::StringArray offered()
    {
        juce::StringArray result;

        for (auto& action : widget->getDropActions())
            result.add (describe (*action));

        return result;
    }

    juce::String nameOf (const zek::Object* object)
    {
        if (object == &rack)
            return "rack";

        for (int i = 0; i < rack.shelves.getNumElements(); ++i)
        {
            if (object == shelf (i))
                return "s" + juce::String (i);

            for (int j = 0; j < shelf (i)->boxes.getNumElements(); ++j)
                if (object == box (i, j))
                    return "s" + juce::String (i) + "b" + juce::String (j);
        }

        return object == nullptr ? "none" : "elsewhere";
    }

    /** The widget's drop marker painted over black. */
    juce::Image paintMarker()
    {
        juce::Image image (juce::Image::ARGB, widget->getWidth(), widget->getHeight(), true);
        image.clear (image.getBounds(), juce::Colours::black);
        juce::Graphics g (image);
        widget->paintOverChildren (g);
        return image;
    }

    juce::Colour indicator() const
    {
        return lookAndFeel.findColour (juce::TreeView::dragAndDropIndicatorColourId);
    }

    static bool close (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2 && std::abs (a.getAlpha() - b.getAlpha()) <= 2;
    }

    DropHandler* previousHandler;
    TableDndDropHandler handler;
    FloxLookAndFeel lookAndFeel;
    TableDndRack rack;
    Table table;
    TableDndWindow window;
    TableDndWidget* widget = nullptr;
    DragDescription::Ptr dragged;
};

//==============================================================================
TEST_F (TableDragAndDropTest, RowDragsCarryTheRowAloneOrEverySelectedDraggableRow)
{
    addShelves (5);
    auto& tableWidget = showTable();
    // The drags end over the table: it takes nothing here.
    tableWidget.acceptsDragSource.setValue (false);
    ASSERT_NE (DragDescription::tableRowDragStarter.get(), nullptr);

    struct Case
    {
        std::vector<int> selected;
        std::vector<int> fixed;
        int draggedRow;
        std::vector<int> expected;      // empty: no drag starts
        int pictureRows;                // the rows the drag's picture spans
    };

    const Case cases[] =
    {
        { { 1, 3 },    {},     0, { 0 },    1 },     // an unselected row drags alone, pictured alone
        { { 3, 1 },    {},     3, { 1, 3 }, 3 },     // a selected one drags the selection, in row order
        { { 1, 2, 3 }, { 2 },  1, { 1, 3 }, 3 },     // fixed rows are left out of the objects
        { { 1, 2, 3 }, { 2 },  2, { 1, 3 }, 3 },     // also when the drag starts on one
        { { 2 },       { 2 },  2, {},       0 },     // nothing draggable: no drag
        { {},          { 4 },  4, {},       0 },     // an unselected fixed row does not drag
    };

    for (auto& c : cases)
    {
        tableDndFixedTargets.clear();

        for (int i : c.fixed)
            tableDndFixedTargets.insert (shelf (i));

        table.selectedRowTargets.clear (true);

        for (int i : c.selected)
            table.selectTarget (shelf (i), true, false);

        const auto start = tableWidget.getRowWidgetRectangle (c.draggedRow).getCentre();
        window.dragFrom (start);

        auto* description = dynamic_cast<DragDescription*> (window.getCurrentDragDescription().getObject());
        std::vector<zek::Object*> expected;

        for (int i : c.expected)
            expected.push_back (shelf (i));

        if (expected.empty())
        {
            EXPECT_FALSE (window.isDragAndDropActive()) << c.draggedRow;
        }
        else
        {
            EXPECT_TRUE (window.isDragAndDropActive()) << c.draggedRow;
            ASSERT_NE (description, nullptr) << c.draggedRow;
            EXPECT_EQ (description->getObjects().getObjects(), expected) << c.draggedRow;
            EXPECT_EQ (window.dragImageHeight(), c.pictureRows * ObjectTableRow::defaultRowHeight) << c.draggedRow;
        }

        window.release (start + juce::Point<int> (30, 20));
        EXPECT_FALSE (window.isDragAndDropActive());
    }

    EXPECT_TRUE (handler.drops.empty());
}

TEST_F (TableDragAndDropTest, AMainColumnCellDragsTheSelectionWithItsPicture)
{
    tableDndDefaultRowWidgets = true;
    addShelves (5);
    auto& tableWidget = showTable();
    tableWidget.acceptsDragSource.setValue (false);
    table.selectTarget (shelf (1), false, false);
    table.selectTarget (shelf (3), true, false);

    // The middle of the main column of row 3, away from its expand button and icon.
    int mainX = 0, mainWidth = 0;
    ASSERT_TRUE (tableWidget.getMainColumnRange (mainX, mainWidth));
    const auto rowBounds = tableWidget.getRowWidgetRectangle (3);
    window.dragFrom ({ mainX + mainWidth - 20, rowBounds.getCentreY() });

    ASSERT_TRUE (window.isDragAndDropActive());
    auto* description = dynamic_cast<DragDescription*> (window.getCurrentDragDescription().getObject());
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->getObjects().getObjects(), (std::vector<zek::Object*> { shelf (1), shelf (3) }));
    // The picture spans the selected rows 1 to 3, not the cell alone.
    EXPECT_EQ (window.dragImageHeight(), tableWidget.getRowWidgetRectangle (1).getUnion (rowBounds).getHeight());

    window.release ({ mainX + mainWidth - 20, rowBounds.getCentreY() + 40 });
    EXPECT_FALSE (window.isDragAndDropActive());
}

TEST_F (TableDragAndDropTest, TheDragImagePaintsTheSelectedRowsTranslucently)
{
    addShelves (12);
    auto& tableWidget = showTable (300, 150);
    table.selectTarget (shelf (1), false, false);
    table.selectTarget (shelf (3), true, false);

    int x = -1, y = -1;
    auto image = tableWidget.createDragImage (x, y);
    const auto first = tableWidget.getRowWidgetRectangle (1);
    const auto last = tableWidget.getRowWidgetRectangle (3);
    ASSERT_TRUE (image.isValid());
    // The union of rows 1 to 3, row 2 (not selected) left clear.
    EXPECT_EQ (juce::Rectangle<int> (x, y, image.getWidth(), image.getHeight()), first.getUnion (last));
    const auto translucent = tableDndRowColour.withAlpha (0.6f);
    EXPECT_TRUE (close (image.getPixelAt (5, first.getHeight() / 2), translucent)) << image.getPixelAt (5, 11).toString();
    EXPECT_EQ (image.getPixelAt (5, first.getHeight() + 5).getAlpha(), 0);
    EXPECT_TRUE (close (image.getPixelAt (5, last.getY() - y + 5), translucent));

    // A selected row partly below the view is cut at the widget's edge (whichever row the header's
    // height leaves straddling it).
    int straddling = 0;
    while (straddling < 11 && tableWidget.getRowWidgetRectangle (straddling).getBottom() <= tableWidget.getHeight())
        ++straddling;

    table.selectTarget (shelf (straddling), false, false);
    const auto partly = tableWidget.getRowWidgetRectangle (straddling);
    ASSERT_GT (partly.getBottom(), tableWidget.getHeight());
    ASSERT_LT (partly.getY(), tableWidget.getHeight());
    image = tableWidget.createDragImage (x, y);
    EXPECT_EQ (y, partly.getY());
    EXPECT_EQ (y + image.getHeight(), tableWidget.getHeight());

    // Nothing selected: no image.
    table.selectedRowTargets.clear (true);
    EXPECT_FALSE (tableWidget.createDragImage (x, y).isValid());
}

//==============================================================================
TEST_F (TableDragAndDropTest, OnlyATableThatAcceptsDragsIsInterested)
{
    auto& tableWidget = showTable();
    EXPECT_TRUE (tableWidget.isInterestedInDragSource (dragAt ({}, 10, 10)));
    tableWidget.acceptsDragSource.setValue (false);
    EXPECT_FALSE (tableWidget.isInterestedInDragSource (dragAt ({}, 10, 10)));
}

TEST_F (TableDragAndDropTest, AnEmptyTableDropsInsideTheRootAndOutlinesItself)
{
    auto& tableWidget = showTable();
    ASSERT_GT (indicator().getAlpha(), 0);
    ASSERT_NE (indicator().withAlpha ((juce::uint8) 255), juce::Colour (juce::Colours::black));
    auto* moved = new TableDndBox();
    moved->addReference();

    tableWidget.itemDragEnter (dragAt ({ moved }, 100, 100));
    EXPECT_EQ (offered(), juce::StringArray ("inside rack"));
    EXPECT_TRUE (tableWidget.getViewportScroller().isTimerRunning());

    // A 2-pixel outline and a faint fill over the whole widget.
    const auto image = paintMarker();
    const auto fill = juce::Colours::black.overlaidWith (indicator().withMultipliedAlpha (0.2f));
    EXPECT_TRUE (close (image.getPixelAt (0, 50), juce::Colours::black.overlaidWith (indicator()).overlaidWith (indicator().withMultipliedAlpha (0.2f))));
    EXPECT_TRUE (close (image.getPixelAt (150, 125), fill)) << image.getPixelAt (150, 125).toString();

    tableWidget.itemDropped (dragAt ({ moved }, 100, 100));
    ASSERT_EQ (handler.drops.size(), 1u);
    EXPECT_EQ (handler.drops[0].target, &rack);
    EXPECT_EQ (handler.drops[0].neighbour, nullptr);
    EXPECT_EQ (handler.drops[0].objects, std::vector<zek::Object*> { moved });
    EXPECT_EQ (handler.drops[0].context, &tableWidget);
    EXPECT_FALSE (tableWidget.getViewportScroller().isTimerRunning());
    EXPECT_TRUE (tableWidget.getDropActions().empty());
    moved->releaseReference();
}

TEST_F (TableDragAndDropTest, ThePlaceNearestTheMouseWithinReachIsOffered)
{
    addShelves (3, 2);
    auto& tableWidget = showTable();
    expand (shelf (1));
    // Rows: s0, s1, s1b0, s1b1, s2. The insides reach 11 pixels from a row's middle, the gaps any
    // distance; the mouse is at the main column's left, where the outermost of several levels wins.
    ASSERT_EQ (table.getNumAccessibleRows(), 5);
    const int x = 5;

    struct Case { int y; const char* expected; };
    const Case cases[] =
    {
        { middleOf (shelf (0)),             "inside s0" },
        { middleOf (shelf (1)) - 4,         "inside s1" },
        { bottomOf (shelf (0)) + 1,         "between rack 1" },
        { bottomOf (shelf (0)) - 1,         "between rack 1" },
        { middleOf (box (1, 0)),            "inside s1b0" },
        { bottomOf (box (1, 0)),            "between s1 1" },
        { bottomOf (box (1, 1)) + 1,        "between s1 2" },
        // Far below the last row: the gap under it.
        { bottomOf (shelf (2)) + 30,        "between rack 3" },
    };

    for (auto& c : cases)
    {
        tableWidget.itemDragMove (dragAt ({ box (0, 0) }, x, c.y));
        EXPECT_EQ (offered().joinIntoString (", "), c.expected) << c.y;
    }

    // Without the rack's gaps, a mouse out of every row's reach gets the first place.
    handler.refused.insert (&rack);
    handler.refused.insert (shelf (1));
    tableWidget.itemDragMove (dragAt ({ box (0, 0) }, x, middleOf (shelf (2)) + 8));
    EXPECT_EQ (offered().joinIntoString (", "), "inside s2");
    tableWidget.itemDragMove (dragAt ({ box (0, 0) }, x, bottomOf (shelf (2)) + 30));
    EXPECT_EQ (offered().joinIntoString (", "), "inside s0");

    tableWidget.itemDragExit (dragAt ({}, 0, 0));
    EXPECT_TRUE (tableWidget.getDropActions().empty());
}

TEST_F (TableDragAndDropTest, TheMouseAcrossTheMainColumnPicksTheLevelBelowALastRow)
{
    addShelves (2, 2);
    auto& tableWidget = showTable();
    expand (shelf (1));
    int mx = 0, mw = 0;
    ASSERT_TRUE (tableWidget.getMainColumnRange (mx, mw));
    ASSERT_GT (mw, 20);
    const int y = bottomOf (box (1, 1)) + 2;

    struct Case { int x; const char* expected; };
    const Case cases[] =
    {
        { mx,               "between rack 2" },     // the outer level at the left
        { mx + mw / 2 - 1,  "between rack 2" },
        { mx + (mw + 1) / 2, "between s1 2" },
        { mx + mw - 1,      "between s1 2" },       // the inner level at the right end
        { mx + mw + 50,     "between s1 2" },
    };

    for (auto& c : cases)
    {
        tableWidget.itemDragMove (dragAt ({ box (0, 0) }, c.x, y));
        EXPECT_EQ (offered().joinIntoString (", "), c.expected) << c.x;
    }
}

TEST_F (TableDragAndDropTest, ADropSeesTheKeysHeldAtRelease)
{
    addShelves (2);
    auto& tableWidget = showTable();

    struct Case { int heldAtEnter; int heldAtRelease; };
    const Case cases[] =
    {
        { 0, 0 },
        { 0, juce::ModifierKeys::ctrlModifier },
        { juce::ModifierKeys::ctrlModifier, 0 },
    };

    for (auto& c : cases)
    {
        handler.drops.clear();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.heldAtEnter);
        tableWidget.itemDragEnter (dragAt ({ shelf (0) }, 5, bottomOf (shelf (1)) + 1));
        ASSERT_EQ (offered(), juce::StringArray ("between rack 2"));
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.heldAtRelease);
        tableWidget.itemDropped (dragAt ({ shelf (0) }, 5, bottomOf (shelf (1)) + 1));

        ASSERT_EQ (handler.drops.size(), 1u);
        EXPECT_EQ (handler.drops[0].flags, c.heldAtRelease);
        EXPECT_EQ (handler.drops[0].target, &rack);
        EXPECT_EQ (handler.drops[0].neighbour, shelf (1));
        EXPECT_EQ (dragged->isCopy(), c.heldAtRelease != 0);
    }
}

TEST_F (TableDragAndDropTest, SeveralPlacesAreChosenFromAMenuAndADismissedOneDropsNothing)
{
    addShelves (2, 2);
    auto& tableWidget = showTable();
    // The boxes of s1 are hidden: its inside offers its own and theirs.
    tableDndHiddenTargets.insert (box (1, 0));
    tableDndHiddenTargets.insert (box (1, 1));
    expand (shelf (1));
    ASSERT_EQ (table.getNumAccessibleRows(), 2);
    const int y = middleOf (shelf (1));

    tableWidget.itemDragEnter (dragAt ({ box (0, 0) }, 5, y));
    ASSERT_EQ (offered(), juce::StringArray ({ "inside s1", "inside s1b0", "inside s1b1" }));

    // Dismissed: nothing is dropped and the marker goes.
    tableWidget.itemDropped (dragAt ({ box (0, 0) }, 5, y));
    ASSERT_EQ (tableWidget.shownChoices.size(), 1u);
    EXPECT_EQ (tableWidget.shownChoices[0].size(), 3);
    EXPECT_TRUE (tableWidget.shownChoices[0][0].startsWith ("1:Inside "));
    EXPECT_TRUE (tableWidget.shownChoices[0][2].startsWith ("3:Inside "));
    EXPECT_TRUE (handler.drops.empty());
    EXPECT_TRUE (tableWidget.getDropActions().empty());
    EXPECT_EQ (paintMarker().getPixelAt (5, y), juce::Colour (juce::Colours::black));

    // The second entry drops inside the first hidden box.
    tableWidget.answer = 2;
    tableWidget.itemDragEnter (dragAt ({ box (0, 0) }, 5, y));
    tableWidget.itemDropped (dragAt ({ box (0, 0) }, 5, y));
    ASSERT_EQ (handler.drops.size(), 1u);
    EXPECT_EQ (handler.drops[0].target, box (1, 0));

    // A place nobody takes any more drops nothing.
    handler.drops.clear();
    tableWidget.answer = 0;
    tableWidget.itemDragEnter (dragAt ({ box (0, 0) }, 5, bottomOf (shelf (1)) + 1));
    ASSERT_EQ (offered().size(), 1);
    handler.refused.insert (&rack);
    handler.refused.insert (shelf (1));
    tableWidget.itemDropped (dragAt ({ box (0, 0) }, 5, bottomOf (shelf (1)) + 1));
    EXPECT_TRUE (handler.drops.empty());
}

TEST_F (TableDragAndDropTest, RowsRebuiltUnderAHoveringDragTakeTheirPlacesWithThem)
{
    addShelves (3, 3);
    auto& tableWidget = showTable();
    // The link to the parent row brings the shown rows up to date at every paint.
    tableWidget.drawLinkToParent.setValue (true);
    expand (shelf (1));
    // Rows: s0, s1, s1b0, s1b1, s1b2, s2.

    struct Case
    {
        const char* name;
        std::function<int()> y;                 // where the mouse hovers
        const char* offered;                    // the place there
        std::function<void()> change;           // the change of the model under the drag
        const char* offeredAfter;               // the place under the still mouse once the rows are rebuilt
    };

    const Case cases[] =
    {
        { "the row inside which it drops",
          [&] { return middleOf (box (1, 0)); }, "inside s1b0",
          [&] { shelf (1)->boxes.removeAt (0, true); }, "inside s1b0" },     // the box that moved up
        { "the parent of the gap",
          [&] { return bottomOf (box (1, 0)); }, "between s1 1",
          [&] { rack.shelves.removeAt (1, true); }, "between rack 2" },     // below the two rows left
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int y = c.y();
        tableWidget.itemDragEnter (dragAt ({ box (0, 0) }, 5, y));
        ASSERT_EQ (offered(), juce::StringArray (c.offered));

        // The row of the place is destroyed by the first paint; nothing reads it after.
        c.change();
        paintMarker();
        EXPECT_TRUE (tableWidget.getDropActions().empty());

        deliverTriggers();
        EXPECT_EQ (offered(), juce::StringArray (c.offeredAfter));
        tableWidget.itemDragExit (dragAt ({}, 0, 0));
    }

    // A drop before the rows were rebuilt drops nothing: no place was shown for the new rows.
    auto* moved = box (1, 0);   // not on the shelf that goes
    const int y = middleOf (shelf (1));
    tableWidget.itemDragEnter (dragAt ({ moved }, 5, y));
    ASSERT_EQ (offered(), juce::StringArray ("inside s1"));
    rack.shelves.removeAt (0, true);
    tableWidget.itemDropped (dragAt ({ moved }, 5, y));
    EXPECT_TRUE (handler.drops.empty());
    EXPECT_TRUE (tableWidget.getDropActions().empty());
}

TEST_F (TableDragAndDropTest, ThePlaceChosenWhileTheRowsChangeIsFoundAgainByItsTarget)
{
    addShelves (3, 3);
    // The boxes of s1 are hidden: its inside offers its own and theirs.
    for (int i = 0; i < 3; ++i)
        tableDndHiddenTargets.insert (box (1, i));

    auto& tableWidget = showTable();
    tableWidget.drawLinkToParent.setValue (true);
    expand (shelf (1));
    auto* firstShelf = shelf (1);
    auto* keptBox = box (1, 2);
    auto* deletedBox = box (1, 0);
    auto* moved = box (0, 0);

    // While the menu is open a box goes, the rows are rebuilt and the widget painted.
    tableWidget.whileChoosing = [&]
    {
        if (shelf (1) == firstShelf && firstShelf->boxes.getNumElements() == 3)
            firstShelf->boxes.removeAt (0, true);

        table.updateAccessibleRows();
        paintMarker();
    };

    struct Case { int answer; zek::Object* target; };
    const Case cases[] =
    {
        { 4, keptBox },          // the last box, one place further up now
        { 1, firstShelf },
        { 2, nullptr },          // the deleted box: nowhere
        { 0, nullptr },          // dismissed
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        handler.drops.clear();

        if (firstShelf->boxes.getNumElements() < 3)
        {
            deletedBox = new TableDndBox();
            tableDndHiddenTargets.insert (deletedBox);
            firstShelf->boxes.insert (0, deletedBox, true);
            deliverTriggers();
        }

        const int y = middleOf (firstShelf);
        tableWidget.answer = c.answer;
        tableWidget.itemDragEnter (dragAt ({ moved }, 5, y));
        ASSERT_EQ (offered(), juce::StringArray ({ "inside s1", "inside s1b0", "inside s1b1", "inside s1b2" }));
        tableWidget.itemDropped (dragAt ({ moved }, 5, y));

        if (c.target == nullptr)
        {
            EXPECT_TRUE (handler.drops.empty());
        }
        else
        {
            ASSERT_EQ (handler.drops.size(), 1u);
            EXPECT_EQ (handler.drops[0].target, c.target);
        }

        EXPECT_TRUE (tableWidget.getDropActions().empty());
    }
}

TEST_F (TableDragAndDropTest, TheMarkerIsALineBetweenRowsOrTheRowInside)
{
    addShelves (3);
    auto& tableWidget = showTable();
    const auto row1 = tableWidget.getRowRectangle (*table.findRow (shelf (1)));

    // Between s0 and s1: a 2-pixel line across the widget at s1's top.
    tableWidget.itemDragEnter (dragAt ({ shelf (2) }, 5, row1.getY() + 1));
    ASSERT_EQ (offered(), juce::StringArray ("between rack 1"));
    auto image = paintMarker();
    const auto line = juce::Colours::black.overlaidWith (indicator());

    for (int x : { 10, 150, 280 })
    {
        EXPECT_TRUE (close (image.getPixelAt (x, row1.getY()), line)) << x;
        EXPECT_TRUE (close (image.getPixelAt (x, row1.getY() - 1), line)) << x;
    }

    EXPECT_EQ (image.getPixelAt (150, row1.getY() - 3), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (150, row1.getY() + 2), juce::Colour (juce::Colours::black));

    // Inside s1: the row filled at half alpha, within a 1-pixel outline.
    tableWidget.itemDragMove (dragAt ({ shelf (2) }, 5, row1.getCentreY()));
    ASSERT_EQ (offered(), juce::StringArray ("inside s1"));
    image = paintMarker();
    const auto half = juce::Colours::black.overlaidWith (indicator().withMultipliedAlpha (0.5f));
    EXPECT_TRUE (close (image.getPixelAt (150, row1.getCentreY()), half)) << image.getPixelAt (150, row1.getCentreY()).toString();
    EXPECT_EQ (image.getPixelAt (150, row1.getY() - 2), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (150, row1.getBottom() + 1), juce::Colour (juce::Colours::black));

    // Gone after the drag leaves.
    tableWidget.itemDragExit (dragAt ({}, 0, 0));
    EXPECT_EQ (paintMarker().getPixelAt (150, row1.getCentreY()), juce::Colour (juce::Colours::black));
}

TEST_F (TableDragAndDropTest, WhileADragHoversNearAnEdgeTheViewScrollsEveryHundredMilliseconds)
{
    addShelves (40);
    auto& tableWidget = showTable (300, 250);
    auto* viewport = tableWidget.getViewportLayout()->getViewport();
    ASSERT_NE (viewport, nullptr);
    auto pointAt = [viewport] (int x, int y) { return viewport->localPointToGlobal (juce::Point<int> (x, y)); };

    // The real pointer, 10 pixels above the bottom of the view.
    juce::Desktop::setMousePosition (pointAt (50, viewport->getHeight() - 10));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return juce::Desktop::getMousePosition() == pointAt (50, viewport->getHeight() - 10); }));

    ASSERT_EQ (viewport->getViewPositionY(), 0);
    tableWidget.itemDragEnter (dragAt ({ shelf (0) }, 50, viewport->getHeight() - 10));
    const auto placeBefore = offered();
    // The times of the view's moves.
    std::vector<juce::uint32> moves;
    int lastSeen = 0;
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        if (viewport->getViewPositionY() != lastSeen)
        {
            moves.push_back (juce::Time::getMillisecondCounter());
            lastSeen = viewport->getViewPositionY();
        }

        return lastSeen >= 75;
    }, 5000));

    // Three steps of 25 pixels, a period apart: not all at once. The times are those at which the
    // loop saw each move, and on a loaded machine the first may be seen late: two periods seen
    // from the first to the third are never less than one.
    EXPECT_EQ (lastSeen, 75);
    ASSERT_EQ (moves.size(), 3u);
    EXPECT_GE (moves[2] - moves[0], 100u);

    // The places offered followed the rows under the still mouse.
    const auto placeAfter = offered();
    EXPECT_NE (placeAfter, placeBefore);
    tableWidget.itemDragMove (dragAt ({ shelf (0) }, 50, viewport->getHeight() - 10));
    EXPECT_EQ (offered(), placeAfter);

    // In the middle of the view it stays; near the top it goes back.
    juce::Desktop::setMousePosition (pointAt (50, viewport->getHeight() / 2));
    pumpMessagesUntil ([] { return false; }, 100);
    const int resting = viewport->getViewPositionY();
    pumpMessagesUntil ([] { return false; }, 350);
    EXPECT_EQ (viewport->getViewPositionY(), resting);

    juce::Desktop::setMousePosition (pointAt (50, 3));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return viewport->getViewPositionY() < resting; }, 5000));

    // Once the drag has left, nothing moves.
    tableWidget.itemDragExit (dragAt ({}, 0, 0));
    EXPECT_FALSE (tableWidget.getViewportScroller().isTimerRunning());
    juce::Desktop::setMousePosition (pointAt (50, viewport->getHeight() - 10));
    const int left = viewport->getViewPositionY();
    pumpMessagesUntil ([] { return false; }, 300);
    EXPECT_EQ (viewport->getViewPositionY(), left);
}

TEST_F (TableDragAndDropTest, ADropThatDestroysTheWidgetIsNotCleanedUpAfter)
{
    addShelves (2);
    auto& tableWidget = showTable();

    struct DestroyingHandler : DropHandler
    {
        bool canDrop (const DropRequest&) override  { return true; }
        bool performDrop (const DropRequest&) override
        {
            window->removeAllChildren();
            (*widget)->releaseReference (true);
            *widget = nullptr;
            return true;
        }

        TableDndWindow* window;
        TableDndWidget** widget;
    } destroying;

    destroying.window = &window;
    destroying.widget = &widget;
    DropHandler::setInstance (&destroying);
    tableWidget.itemDragEnter (dragAt ({ shelf (0) }, 5, bottomOf (shelf (1)) + 1));
    juce::Component::SafePointer<TableWidget> watched (&tableWidget);
    tableWidget.itemDropped (dragAt ({ shelf (0) }, 5, bottomOf (shelf (1)) + 1));
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (widget, nullptr);
    DropHandler::setInstance (&handler);
}

} // namespace
} // namespace flox::test
