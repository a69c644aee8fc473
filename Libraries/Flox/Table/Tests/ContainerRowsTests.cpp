/*
 * Tests how a table picks, builds and drives the rows of containers: owned pointers, owned
 * vectors, selections and maps, seen both on their own and as variables of a record. A small
 * library registers item, record and menu classes, and a fixture shows one object at the root of a
 * table and expands it until no more rows appear. The tests then look rows up by target and check
 * their class, cells, menus, labels and deletion. Questions go to a context that gives a preset
 * answer and logs the text, while recorded steps show what became undoable. Rows follow their
 * containers lazily, so a test that changes a container expands again before it reads the new
 * rows.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Table/ObjectMapEntryTableRow.h"
#include "Flox/Table/ObjectMapTableRow.h"
#include "Flox/Table/ObjectOwnedPointerTableRow.h"
#include "Flox/Table/ObjectOwnedPointerVariableTableRow.h"
#include "Flox/Table/ObjectOwnedVectorTableRow.h"
#include "Flox/Table/ObjectSelectionTableRow.h"
#include "Flox/Table/ObjectSelectionVariableTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test
{
namespace
{
//==============================================================================
// Items (a special kind has a menu of its own, a tall kind a taller row) and a record holding them
// in every kind of container, a few declared apart.
struct CnrItem : zek::Object
{
    zek::StringObject name;
    zek::Integer count;
};

struct CnrSpecialItem : CnrItem {};
// Has no variables, so its row differs from others through the height set in its class alone.
struct CnrTall : zek::Object {};

/** An owned pointer whose class hides its type selector (and so its row in a vector). */
struct CnrQuietPointer : zek::ObjectOwnedPointer {};

struct CnrRecord : zek::Object
{
    // The four vectors share a C++ type; CnrRecordClass sets them apart by declaration: items is
    // editable, fixed has "editable" false, locked is read-only, and quiet holds owned pointers
    // instead of items.
    zek::ObjectOwnedVector items, fixed, locked, quiet;
    zek::ObjectOwnedPointer holder;
    zek::ObjectSelection picks, lockedPicks;
    zek::ObjectMap counts;
};

struct CnrSpecialItemMenu : Menu<CnrSpecialItem> {};

class CnrItemClass : public zek::CppClassOf<CnrItem, CnrItemClass>
{
public:
    // The order of the variables matters: tests expect the row of name directly before the row of
    // count.
    CnrItemClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (CnrItem, name, "String", false),
                                                          ZEK_VARIABLE (CnrItem, count, "Integer", false) } }) {}
};

class CnrSpecialItemClass : public zek::CppClassOf<CnrSpecialItem, CnrSpecialItemClass>
{
public:
    // Names CnrItem as its base and adds no variables, so an expanded special item still lists the
    // inherited name and count.
    CnrSpecialItemClass() : CppClassOf ({ "CnrItem" }) {}
};

class CnrTallClass : public zek::CppClassOf<CnrTall, CnrTallClass>
{
public:
    // The attribute is text here, yet a variable row must report it as the number 44 from
    // getDefaultRowHeight.
    CnrTallClass() : CppClassOf ({ "Object", false, { { "heightWhenUsedInParameterRow", "44" } } }) {}
};

class CnrRecordClass : public zek::CppClassOf<CnrRecord, CnrRecordClass>
{
public:
    // The boolean after the type marks a variable read-only, which is true for locked and
    // lockedPicks. The type strings also matter to rows: an empty holder still takes its icon from
    // CnrItem, and counts takes its icon class from Integer.
    CnrRecordClass() : CppClassOf ({ "Object", false, {},
                                     { ZEK_VARIABLE (CnrRecord, items, "OwnedVector(CnrItem)", false),
                                       ZEK_VARIABLE (CnrRecord, fixed, "OwnedVector(CnrItem)", false, { { "editable", "false" } }),
                                       ZEK_VARIABLE (CnrRecord, locked, "OwnedVector(CnrItem)", true),
                                       ZEK_VARIABLE (CnrRecord, holder, "OwnedPointer(CnrItem)", false),
                                       ZEK_VARIABLE (CnrRecord, picks, "Selection(CnrItem)", false),
                                       ZEK_VARIABLE (CnrRecord, lockedPicks, "Selection(CnrItem)", true),
                                       ZEK_VARIABLE (CnrRecord, counts, "Map({key = String, value = Integer})", false),
                                       ZEK_VARIABLE (CnrRecord, quiet, "OwnedVector(CnrQuietPointer)", false) } }) {}
};

class CnrQuietPointerClass : public zek::CppClassOf<CnrQuietPointer, CnrQuietPointerClass>
{
public:
    // Turning "displayTypeSelector" off is what makes a vector row skip the pointer and list the
    // held object in its place.
    CnrQuietPointerClass() : CppClassOf ({ "ObjectOwnedPointer", false, { { "displayTypeSelector", "false" } } }) {}
};

class CnrSpecialItemMenuClass : public zek::CppClassOf<CnrSpecialItemMenu, CnrSpecialItemMenuClass>
{
public:
    // Rows find this menu for a CnrSpecialItem, while a plain CnrItem has no such class and falls
    // back to the member menu of its container.
    CnrSpecialItemMenuClass() : CppClassOf ({ "ObjectMenu" }) {}
};

/** Answers every question with answer, keeping the questions and the sections entered. */
class CnrAnsweringContext : public zek::ExecutionContext
{
public:
    bool askQuestion (const juce::String& question, const juce::String& first, const juce::String& other, bool) override
    {
        // Keeps the buttons with the text, for example "Are you sure you want to remove d?
        // [Yes/No]", so one comparison checks both. The last argument is ignored.
        questions.add (question + " [" + first + "/" + other + "]");
        return answer;
    }

    void enterSection (const juce::String& name) override
    {
        // Logs the name first, then lets the base class enter the section as usual, so logging
        // does not replace its work.
        sections.add (name);
        zek::ExecutionContext::enterSection (name);
    }

    // Starts as yes; a test that sets it to false must set it back before it expects a removal to
    // go through.
    bool answer = true;
    juce::StringArray questions, sections;
};

/** The test's service: its execution context answers the questions. */
class CnrService : public SpaceHistoryService
{
public:
    CnrService() : SpaceHistoryService ("containerRows") {}

    // Returns the member instead of the base's context, so code that asks through the service
    // reaches the preset answer and shows no dialog.
    zek::ExecutionContext& getExecutionContext() noexcept override     { return answering; }

    CnrAnsweringContext answering;
};

using CnrServiceClass = SpaceHistoryServiceClassOf<CnrService>;

class ContainerRowsTestLibrary : public zek::Library
{
public:
    ContainerRowsTestLibrary()              { addRegistrations (classes); }
    // Undeclares the classes while their registrations are still in place, then removes the
    // registrations; the constructor's work is undone in that order.
    ~ContainerRowsTestLibrary() override    { undeclare(); removeRegistrations (classes); }

    juce::String getLibraryName() const override    { return "ContainerRowsTest"; }

private:
    // The strings are the names that findClass and newItem look up, and "CnrRecord" is also passed
    // to the fixture's base, so renaming one means changing those uses as well.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<CnrItemClass>            ("CnrItem"),
        zek::registerClass<CnrSpecialItemClass>     ("CnrSpecialItem"),
        zek::registerClass<CnrTallClass>            ("CnrTall"),
        zek::registerClass<CnrQuietPointerClass>    ("CnrQuietPointer"),
        zek::registerClass<CnrRecordClass>          ("CnrRecord"),
        zek::registerClass<CnrSpecialItemMenuClass> ("CnrSpecialItemMenu"),
        zek::registerClass<CnrServiceClass>         ("CnrService"),
    };
};

// Gives back a reference instead of calling delete, since the object is reference counted. A
// unique_ptr does not call its deleter for null, so a HeldMenu may hold the null that createMenu
// returns when there is no menu.
struct ReleaseCnrObject
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

/** A menu made for the test, released at the end of its scope. */
using HeldMenu = std::unique_ptr<ObjectMenu, ReleaseCnrObject>;

//==============================================================================
class ContainerRowsTest : public RecordWidgetTest<SkinFolderTest, CnrService, CnrRecord>
{
protected:
    ContainerRowsTest() : RecordWidgetTest (std::make_unique<ContainerRowsTestLibrary>(), "CnrRecord") {}

    ~ContainerRowsTest() override
    {
        // Runs before the table member and the base fixture are destroyed, so the rows let go of
        // their targets while the record and the registered classes still exist.
        table.rootRow.set (nullptr, false);
    }

    // The class must be registered and derive from CnrItem, because the results of the lookup and
    // of the cast are used without a check. The name is set without notification, so setup leaves
    // no trace in the test.
    static CnrItem* newItem (const juce::String& text, const char* cls = "CnrItem")
    {
        auto* item = dynamic_cast<CnrItem*> (zek::findClass (cls)->createObject());
        item->name.setValue (text, zek::Notify::no);
        return item;
    }

    /** Appends items named after the texts, without recording. */
    static void fill (zek::ObjectOwnedVector& vector, std::initializer_list<const char*> texts)
    {
        for (auto* text : texts)
            vector.append (newItem (text), false);
    }

    /** The table shows object at its root, in the row the look-and-feel gives for it, expanded to
        the end; the root row is returned. */
    ObjectTableRow* showInTable (zek::Object& object, int maximumDepth = -1)
    {
        // A null parent asks for the row an object gets by itself, not the one it gets as a
        // variable. The depth is set before the table takes the row, so the first child rows are
        // already built within the limit; -1 means no limit. The table then owns the row, and
        // showing another object replaces it, so an earlier returned pointer must not be used
        // after that.
        auto* row = createDefaultTableRow (object, nullptr);
        EXPECT_NE (row, nullptr);
        row->maximumDepth.setValue (maximumDepth);
        table.setRootRow (&object, row, true);
        expandAll();
        return row;
    }

    void expandAll()
    {
        // Expanding can create rows that need expanding themselves, so passes repeat until the
        // count stands still. Starting at -1 forces at least one pass: an empty pointer's table
        // goes from -1 to 1, expands, still has 1 row and stops.
        for (int previous = -1; previous != table.getNumAccessibleRows();)
        {
            previous = table.getNumAccessibleRows();
            table.getRootRow()->setExpanded (true, true);
        }
    }

    /** The targets of the shown rows after the first. */
    std::vector<zek::Object*> shownBelowRoot()
    {
        // Starts at index 1 because row 0 is the root. The targets come in display order, with a
        // parent before its children.
        std::vector<zek::Object*> targets;

        for (int i = 1; i < table.getNumAccessibleRows(); ++i)
            targets.push_back (table.getAccessibleRow (i)->getTarget());

        return targets;
    }

    /** The rows of the targets, as a row selection. */
    void selectRows (TableRowSelection& rows, std::initializer_list<zek::Object*> targets)
    {
        // Finds rows in the table as it is now, so the targets must have been shown and expanded
        // first, and again after a change to their container.
        for (auto* target : targets)
        {
            auto* row = table.findRow (target);
            EXPECT_NE (row, nullptr);
            rows.add (row, false);
        }
    }

    CnrAnsweringContext& answering()    { return service->answering; }

    Table table;
};

//==============================================================================
TEST_F (ContainerRowsTest, ContainersAndVariablesGetTheirRowKinds)
{
    // The record is no container itself, so even at the root it gets the plain variable row.
    auto* rootRow = showInTable (*record);
    EXPECT_EQ (rootRow->getClass(), zek::findClass ("VariableTableRow"));

    // Below a variable row, children are chosen as variables; by themselves, as objects.
    struct Case { zek::Object* object; const char* asChild; const char* asObject; };
    // Vectors and maps use one kind of row in both places; pointers and selections have a separate
    // kind for use as a variable.
    const Case cases[] =
    {
        { &record->items,   "ObjectOwnedVectorTableRow",           "ObjectOwnedVectorTableRow" },
        { &record->holder,  "ObjectOwnedPointerVariableTableRow",  "ObjectOwnedPointerTableRow" },
        { &record->picks,   "ObjectSelectionVariableTableRow",     "ObjectSelectionTableRow" },
        { &record->counts,  "ObjectMapTableRow",                   "ObjectMapTableRow" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.asChild);
        auto* row = table.findRow (c.object);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getClass(), zek::findClass (c.asChild));

        auto* own = createDefaultTableRow (*c.object, nullptr);
        ASSERT_NE (own, nullptr);
        EXPECT_EQ (own->getClass(), zek::findClass (c.asObject));
        // This row was not handed to the table, so the test has to destroy it.
        own->destroy();
    }

    // Every kind is concrete and made by name; the two flags start true.
    for (auto* className : { "ObjectOwnedPointerTableRow", "ObjectOwnedPointerVariableTableRow", "ObjectOwnedVectorTableRow",
                             "ObjectSelectionTableRow", "ObjectSelectionVariableTableRow", "ObjectMapTableRow",
                             "ObjectMapEntryTableRow", "VariableTableRow" })
    {
        auto* cls = zek::findClass (className);
        ASSERT_NE (cls, nullptr) << className;
        EXPECT_FALSE (cls->isAbstract()) << className;
        // The row is made with no target, which shows that each kind can be created from its class
        // name alone.
        auto* made = cls->createObject();
        ASSERT_NE (dynamic_cast<ObjectTableRow*> (made), nullptr) << className;

        if (auto* pointerRow = dynamic_cast<ObjectOwnedPointerTableRow*> (made))
            EXPECT_TRUE (pointerRow->targetVisible.getValue());

        if (auto* vectorRow = dynamic_cast<ObjectOwnedVectorTableRow*> (made))
            EXPECT_TRUE (vectorRow->childRowsVisible.getValue());

        made->destroy();
    }
}

TEST_F (ContainerRowsTest, APointerRowFollowsWhatThePointerHolds)
{
    const juce::Image icon (juce::Image::ARGB, 16, 16, true);
    writeImage ("Class/Overlay/CnrItem.png", icon);
    writeImage ("Class/Overlay/CnrSpecialItem.png", icon);
    // Comes after the images are written, so that icon paths looked up before they existed are not
    // reused.
    clearIconPathCaches();

    auto* row = showInTable (record->holder);
    EXPECT_EQ (table.getNumAccessibleRows(), 1) << "an empty pointer has no child row";
    EXPECT_EQ (row->overlayIcon.getValue(), "Class/Overlay/CnrItem.png") << "the pointer's target class";

    auto* special = newItem ("s", "CnrSpecialItem");
    record->holder.set (special, true);
    // Setting the pointer only marks the child rows as out of date; they are rebuilt on the next
    // expansion, so expandAll must come before the rows are counted.
    EXPECT_FALSE (row->areChildRowsUpToDate());
    expandAll();
    ASSERT_EQ (row->getNumChildRows(), 1);
    EXPECT_EQ (row->getChildRow (0)->getTarget(), special);
    // Three rows: the held object one level down, then its two variables beneath it.
    EXPECT_EQ (shownBelowRoot(), (std::vector<zek::Object*> { special, &special->name, &special->count }));
    EXPECT_EQ (row->overlayIcon.getValue(), "Class/Overlay/CnrSpecialItem.png") << "the held object's class";

    // Hidden, the pointed object's row gives way to its variables.
    dynamic_cast<ObjectOwnedPointerTableRow*> (row)->targetVisible.setValue (false);
    expandAll();
    EXPECT_EQ (shownBelowRoot(), (std::vector<zek::Object*> { &special->name, &special->count }));

    // At depth 0 nothing is listed below the pointer.
    auto* shallow = showInTable (record->holder, 0);
    // The pointer still holds the special item here, so the lack of child rows comes from the
    // depth and not from an empty pointer.
    EXPECT_EQ (shallow->getNumChildRows(), 0);
}

TEST_F (ContainerRowsTest, APointerHeldAsAVariableShowsItsEditorAndThePointedVariablesBelowIt)
{
    auto* item = newItem ("held", "CnrSpecialItem");
    record->holder.set (item, false);
    // Lets the table choose the root row, so the pointer is reached as a variable of the record
    // and gets the variable kind of row.
    table.setRootObject (record, false);
    expandAll();

    auto* pointerRow = table.findRow (&record->holder);
    ASSERT_NE (pointerRow, nullptr);
    ASSERT_EQ (pointerRow->getCells().size(), 1u);
    EXPECT_EQ (pointerRow->getCells()[0].declaration->getName(), "value");
    // The cell edits the pointer itself, not the item it holds, so the choice of object can be
    // changed there.
    EXPECT_EQ (pointerRow->getCells()[0].object->get(), &record->holder);

    // No row of the item itself: its variables follow the pointer, one level in.
    const int at = table.getAccessibleRowIndex (pointerRow);
    EXPECT_EQ (table.getAccessibleRowIndexOfTarget (item), -1);
    // Guards the two reads below: with the pointer at index 5, rows 6 and 7 must exist, so the
    // count has to be at least 8.
    ASSERT_GT (table.getNumAccessibleRows(), at + 2);
    EXPECT_EQ (table.getAccessibleRow (at + 1)->getTarget(), &item->name);
    EXPECT_EQ (table.getAccessibleRow (at + 2)->getTarget(), &item->count);
    EXPECT_EQ (table.getAccessibleRow (at + 1)->getIndentation(), pointerRow->getIndentation() + 1);

    // Its menu is the pointed object's; an empty pointer has none of its own.
    {
        // The inner scope releases this menu, whose target is item, before the pointer is emptied
        // below and lets go of item.
        HeldMenu menu (pointerRow->createMenu());
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->getClass(), zek::findClass ("CnrSpecialItemMenu"));
        EXPECT_EQ (menu->getTarget(), item);
    }

    record->holder.set (nullptr, true);
    HeldMenu none (pointerRow->createMenu());
    EXPECT_EQ (none, nullptr);
}

TEST_F (ContainerRowsTest, AVectorRowListsItsMembersAtAnyDepthAndHidesThemOnRequest)
{
    fill (record->items, { "a", "b", "c" });
    auto* row = dynamic_cast<ObjectOwnedVectorTableRow*> (showInTable (record->items, 0));
    ASSERT_NE (row, nullptr);
    // Depth 0 works differently from a pointer row: the vector still lists a, b and c, and the
    // limit applies to what lies below them.
    EXPECT_EQ (shownBelowRoot(), record->items.getElements());
    EXPECT_EQ (table.findRow (record->items.getElement (0))->getNumChildRows(), 0) << "members' rows at depth 0";

    // A change of the vector itself rebuilds the child rows.
    record->items.append (newItem ("d"), true);
    expandAll();
    EXPECT_EQ (shownBelowRoot(), record->items.getElements());

    // No expandAll follows, because hiding must take effect at once on the rows already shown.
    row->childRowsVisible.setValue (false);
    EXPECT_TRUE (shownBelowRoot().empty());

    // An owned pointer whose type selector is hidden gives its place to what it holds.
    auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (zek::findClass ("CnrQuietPointer")->createObject());
    auto* held = newItem ("held");
    // The pointer is filled before it joins the vector, so the row finds a held object to show in
    // its place when it is first built.
    pointer->set (held, false);
    record->quiet.append (pointer, false);
    showInTable (record->quiet);
    EXPECT_EQ (table.getAccessibleRowIndexOfTarget (pointer), -1);
    // Index 1 is the place right under the vector's row at 0, where the pointer's own row would
    // have been.
    EXPECT_EQ (table.getAccessibleRowIndexOfTarget (held), 1);
}

TEST_F (ContainerRowsTest, AVectorsEditabilityDecidesLabelDragsAndMemberMenus)
{
    fill (record->items, { "a", "b" });
    // The special item lands at index 2, after the two plain ones; the menu checks below rely on
    // that position.
    record->items.append (newItem ("s", "CnrSpecialItem"), false);
    fill (record->fixed, { "f" });

    struct Case { zek::ObjectOwnedVector* vector; bool editable; };
    // Covers both ways to make a vector uneditable: the "editable" attribute on fixed and the
    // read-only declaration on locked.
    const Case cases[] = { { &record->items, true }, { &record->fixed, false }, { &record->locked, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.vector->getName());
        auto* row = dynamic_cast<ObjectOwnedVectorTableRow*> (createDefaultTableRow (*c.vector, nullptr));
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->isVectorEditable(), c.editable);
        EXPECT_EQ (row->isLabelEditable (0), c.editable);
        EXPECT_EQ (row->areChildRowsDraggable(), c.editable);
        // Holds for the three vectors alike: editability limits dragging the members, not dragging
        // the vector's own row.
        EXPECT_TRUE (row->isDraggable());
        row->destroy();
    }

    // One member's menu: its own class's when it has one, else the one that deletes it.
    showInTable (*record);
    auto* itemsRow = table.findRow (&record->items);
    ASSERT_NE (itemsRow, nullptr);
    {
        TableRowSelection plain;
        selectRows (plain, { record->items.getElement (0) });
        HeldMenu menu (itemsRow->createChildRowsMenu (plain));
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->getClass(), zek::findClass ("ObjectOwnedVectorMemberMenu"));
        EXPECT_EQ (menu->getTarget(), record->items.getElement (0));

        // The member row's own menu comes the same way.
        HeldMenu fromRow (table.findRow (record->items.getElement (0))->createMenu());
        ASSERT_NE (fromRow, nullptr);
        EXPECT_EQ (fromRow->getClass(), zek::findClass ("ObjectOwnedVectorMemberMenu"));
    }
    {
        TableRowSelection special;
        // This member also sits in an editable vector, so the result shows that a menu of its own
        // class wins over the member menu.
        selectRows (special, { record->items.getElement (2) });
        HeldMenu menu (itemsRow->createChildRowsMenu (special));
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->getClass(), zek::findClass ("CnrSpecialItemMenu"));
    }

    TableRowSelection two;
    selectRows (two, { record->items.getElement (0), record->items.getElement (1) });
    // The vector is editable and both items are plain, so the null comes from selecting more than
    // one row.
    EXPECT_EQ (HeldMenu (itemsRow->createChildRowsMenu (two)), nullptr);

    TableRowSelection fixedMember;
    selectRows (fixedMember, { record->fixed.getElement (0) });
    // The item f has no menu class of its own and its vector is not editable, so neither source
    // yields a menu.
    EXPECT_EQ (HeldMenu (table.findRow (&record->fixed)->createChildRowsMenu (fixedMember)), nullptr);
}

TEST_F (ContainerRowsTest, DeletingVectorMembersDestroysThemUnlessTheVectorIsDeclaredApart)
{
    fill (record->items, { "a", "b", "c" });
    fill (record->fixed, { "x", "y" });
    showInTable (*record);

    // Declared "editable" false: nothing happens, nothing is recorded.
    TableRowSelection fixedRows;
    selectRows (fixedRows, { record->fixed.getElement (0), record->fixed.getElement (1) });
    // The result is true although nothing was deleted, so it cannot be read as a sign that members
    // went away.
    EXPECT_TRUE (table.findRow (&record->fixed)->deleteRows (fixedRows));
    EXPECT_EQ (record->fixed.getNumElements(), 2);
    EXPECT_TRUE (steps().isEmpty());

    TableRowSelection none;
    // An empty selection is accepted and records nothing: the single step counted after the next
    // deletion would otherwise be two.
    EXPECT_TRUE (table.findRow (&record->items)->deleteRows (none));

    // Taken before the deletion, since b moves from index 1 to index 0 once a is gone.
    auto* b = record->items.getElement (1);
    TableRowSelection rows;
    selectRows (rows, { record->items.getElement (0), record->items.getElement (2) });
    EXPECT_TRUE (table.findRow (&record->items)->deleteRows (rows));
    EXPECT_EQ (record->items.getElements(), std::vector<zek::Object*> { b });
    // Two members deleted together form one step, so one undo covers both.
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Delete"));

    // Through the member row itself.
    EXPECT_TRUE (table.findRow (b)->deleteRow());
    EXPECT_EQ (record->items.getNumElements(), 0);
}

TEST_F (ContainerRowsTest, RemovingSelectionRowsAsksThenRecordsOneStep)
{
    // The vector owns the items and the selection merely refers to them, which is why removing
    // from picks must leave four items here.
    fill (record->items, { "a", "b", "c", "d" });

    for (int i = 0; i < 4; ++i)
        record->picks.add (record->items.getElement (i), false);

    auto* selectionRow = showInTable (record->picks);
    EXPECT_EQ (selectionRow->getClass(), zek::findClass ("ObjectSelectionTableRow"));
    // The rows stand for the selection's weak pointers, not for the items, so rows must be looked
    // up through these entries.
    const auto entries = shownBelowRoot();
    ASSERT_EQ (entries.size(), 4u);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (entries[(size_t) i], record->picks.getWeakPointer (i)) << "the selection's own entries";

    TableRowSelection three;
    selectRows (three, { entries[0], entries[1], entries[2] });

    // "No" changes nothing.
    answering().answer = false;
    // Refusing still returns true and still enters the section; what shows the refusal is that
    // four entries remain and no step is recorded.
    EXPECT_TRUE (selectionRow->deleteRows (three));
    EXPECT_EQ (answering().questions.joinIntoString (" | "), juce::String ("Are you sure you want to remove a, b and c? [Yes/No]"));
    EXPECT_TRUE (answering().sections.contains ("Remove objects"));
    EXPECT_EQ (record->picks.getNumSelected(), 4);
    EXPECT_TRUE (steps().isEmpty());

    answering().answer = true;
    // The same row selection serves again, because the refused attempt left the rows as they were.
    // Taking a, b and c out leaves d.
    EXPECT_TRUE (selectionRow->deleteRows (three));
    EXPECT_EQ (record->picks.getObjects(), std::vector<zek::Object*> { record->items.getElement (3) });
    // One step for three rows, and no trace of the refused attempt.
    EXPECT_EQ (steps(), juce::StringArray ("Remove objects"));
    EXPECT_EQ (record->items.getNumElements(), 4) << "the members themselves stay";

    // One row: the singular step; the table follows the selection.
    expandAll();
    ASSERT_EQ (shownBelowRoot().size(), 1u);
    TableRowSelection last;
    selectRows (last, { shownBelowRoot()[0] });
    EXPECT_TRUE (selectionRow->deleteRows (last));
    // The third question of the test: index 0 was refused, index 1 was accepted, and this one is
    // at index 2.
    EXPECT_EQ (answering().questions[answering().questions.size() - 1], juce::String ("Are you sure you want to remove d? [Yes/No]"));
    EXPECT_TRUE (record->picks.isEmpty());
    EXPECT_EQ (steps(), juce::StringArray ({ "Remove objects", "Remove object" }));

    // A selection declared read-only keeps its members and asks nothing.
    record->lockedPicks.add (record->items.getElement (0), false);
    auto* lockedRow = showInTable (record->lockedPicks);
    TableRowSelection lockedMember;
    selectRows (lockedMember, { record->lockedPicks.getWeakPointer (0) });
    // Compared with the count afterwards, because the log still holds the questions of the earlier
    // removals.
    const int questionsBefore = answering().questions.size();
    EXPECT_TRUE (lockedRow->deleteRows (lockedMember));
    EXPECT_EQ (record->lockedPicks.getNumSelected(), 1);
    EXPECT_EQ (answering().questions.size(), questionsBefore);
}

TEST_F (ContainerRowsTest, ASelectionMemberRowOffersTheMemberMenuAlone)
{
    fill (record->items, { "a", "b" });
    record->picks.add (record->items.getElement (0), false);
    record->picks.add (record->items.getElement (1), false);
    showInTable (*record);

    auto* selectionRow = table.findRow (&record->picks);
    ASSERT_NE (selectionRow, nullptr);
    EXPECT_EQ (selectionRow->getClass(), zek::findClass ("ObjectSelectionVariableTableRow"));
    ASSERT_EQ (selectionRow->getCells().size(), 1u);
    // As with a pointer, the single cell works on the selection itself and not on its members.
    EXPECT_EQ (selectionRow->getCells()[0].object->get(), &record->picks);

    auto* entry = record->picks.getWeakPointer (1);
    TableRowSelection one;
    selectRows (one, { entry });
    HeldMenu menu (selectionRow->createChildRowsMenu (one));
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getClass(), zek::findClass ("ObjectSelectionMemberMenu"));
    // The target is the entry in the selection, not the item it refers to, so the menu knows which
    // place in the selection it acts on.
    EXPECT_EQ (menu->getTarget(), entry);

    TableRowSelection two;
    selectRows (two, { record->picks.getWeakPointer (0), entry });
    // The member menu is for one row; with two selected there is none, as with vectors.
    EXPECT_EQ (HeldMenu (selectionRow->createChildRowsMenu (two)), nullptr);
}

TEST_F (ContainerRowsTest, AMapRowShowsOneEntryRowPerKeyLabelledWithTheKey)
{
    // Makes new key and value objects for each call and hands them to the map. Their texts and
    // numbers are set silently first, so the map's own change is what the row gets to notice.
    auto addEntry = [this] (const char* key, int value)
    {
        auto* text = new zek::StringObject();
        text->setValue (key, zek::Notify::no);
        auto* number = new zek::Integer();
        number->setValue (value, zek::Notify::no);
        record->counts.set (text, number, true);
    };

    addEntry ("x", 1);
    auto* mapRow = showInTable (record->counts);
    // Comes from the value type in the declaration of counts, not from the keys, which are
    // strings.
    EXPECT_EQ (mapRow->getOverlayIconClass(), zek::findClass ("Integer"));
    addEntry ("y", 2);
    expandAll();

    // The map's row and one row for each of the two keys; the second key was added after the map
    // was first shown.
    ASSERT_EQ (table.getNumAccessibleRows(), 3);
    juce::StringArray labels;

    for (int i = 1; i < 3; ++i)
    {
        auto* entryRow = table.getAccessibleRow (i);
        EXPECT_EQ (entryRow->getClass(), zek::findClass ("ObjectMapEntryTableRow"));
        labels.add (entryRow->label.getValue());

        // The value column shows the mapped value.
        ASSERT_EQ (entryRow->getCells().size(), 1u);
        EXPECT_EQ (entryRow->getCells()[0].declaration->getName(), "value");
        // The row's target is the key, so looking it up in the map must give the very object the
        // cell shows.
        EXPECT_EQ (entryRow->getCells()[0].object->get(), record->counts.find (*entryRow->getTarget()));
    }

    // Sorted so that the test does not depend on the order in which the map lists its keys.
    labels.sort (false);
    EXPECT_EQ (labels, juce::StringArray ({ "x", "y" }));

    // Renaming an entry changes nothing.
    auto* first = table.getAccessibleRow (1);
    const auto before = first->label.getValue();
    EXPECT_FALSE (first->isLabelEditable (0));
    first->rename ("z");
    // Derives the label afresh from the key, so a key changed by rename would show up here even if
    // the label had been left alone.
    first->updateLabel();
    EXPECT_EQ (first->label.getValue(), before);
    EXPECT_EQ (first->getTarget()->toString(), before);
}

TEST_F (ContainerRowsTest, AVariableRowShowsItsTargetInTheValueColumnAtTheClassHeight)
{
    CnrTall tall;
    auto* item = newItem ("i");
    // The test's own reference keeps item alive while rows for it come and go; the release at the
    // end matches it.
    item->addReference();

    struct Case { zek::Object* object; int height; };
    // 44 is the height set by the class of tall; 22 is the height expected for an Integer.
    const Case cases[] = { { &tall, 44 }, { &item->count, 22 } };

    for (auto& c : cases)
    {
        auto* row = dynamic_cast<VariableTableRow*> (createDefaultTableRow (*c.object, nullptr));
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getDefaultRowHeight(), c.height);
        EXPECT_TRUE (row->isDraggable());
        // These rows belong to no table, so the test has the cells declared itself before reading
        // them.
        row->ensureCellsDeclared();
        ASSERT_EQ (row->getCells().size(), 1u);
        EXPECT_EQ (row->getCells()[0].declaration->getName(), "value");
        EXPECT_EQ (row->getCells()[0].object->get(), c.object);
        row->destroy();
    }

    // Its child rows are chosen as variables', one level less deep.
    auto* itemRow = createDefaultTableRow (*item, nullptr);
    // Must be set before the child is made, since the child takes its depth from the parent at
    // creation: 3 here gives 2 below.
    itemRow->maximumDepth.setValue (3);
    auto* child = itemRow->createChildRow (0, item->count);
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->getClass(), zek::findClass ("VariableTableRow"));
    EXPECT_EQ (child->maximumDepth.getValue(), 2);
    // The child was made by a direct call, so the test destroys it itself, before the parent row.
    child->destroy();
    itemRow->destroy();
    item->releaseReference();
}

} // namespace
} // namespace flox::test
