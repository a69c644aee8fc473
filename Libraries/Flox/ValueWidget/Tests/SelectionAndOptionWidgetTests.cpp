/*
 * Tests the widget that shows a selection as a stack of pointer rows and takes dropped objects,
 * and the widget that shows an optional value as a toggle followed by an editor. The fixture fills
 * the record's selections and then clears the history, so the recorded steps are those of the test
 * itself. The drag tests call the drop handlers directly with details made by dragOf. The source
 * component in those details decides the outcome: when it lies inside another selection widget the
 * objects move, otherwise they are only connected. Rows stand for entries of the selection, so
 * they are rebuilt when entries change, not when a selected object does.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/ObjectOptionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectSelectionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"
#include "Flox/ValueWidget/Tests/DefaultWidgetTestSupport.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox::test::selectionoption
{
namespace
{

//==============================================================================
/** The element class of the selections, a subclass of it, and an unrelated class. */
class SelLamp : public zek::NameableObject {};
// A lamp by inheritance, so that selections of lamps have to accept it although its class is not
// the element class itself.
class SelSpot : public SelLamp {};
// Shares only the nameable base with the lamps, so a test for the element class that stopped at
// that base would wrongly accept it.
class SelCrate : public zek::NameableObject {};

/** Objects to select (one owned, so that it can be deleted), selections of lamps (fixed is
    read-only), a selection of anything and an optional integer. */
class SelOptRecord : public zek::Object
{
public:
    // These objects are members of the record and live as long as it does, so the selections can
    // point to them throughout a test.
    SelLamp lampA, lampB, lampC;
    SelSpot spot;
    SelCrate crate;
    zek::OwnedPointer<SelLamp> spare;
    zek::Selection<SelLamp> lamps, others, fixed;
    // Has no element class of its own and is left empty by the fixture, so it serves both as the
    // selection that accepts a crate and as the one without rows.
    zek::ObjectSelection anything;
    zek::Option<zek::Integer> level;
};

struct SelLampClass : zek::CppClassOf<SelLamp, SelLampClass>
{
    SelLampClass() : CppClassOf ({ "NameableObject", false }) {}
};

// The base is named by text here and has to agree with the C++ base of SelSpot; change the two
// together.
struct SelSpotClass : zek::CppClassOf<SelSpot, SelSpotClass>
{
    SelSpotClass() : CppClassOf ({ "SelLamp", false }) {}
};

struct SelCrateClass : zek::CppClassOf<SelCrate, SelCrateClass>
{
    SelCrateClass() : CppClassOf ({ "NameableObject", false }) {}
};

struct SelOptRecordClass : zek::CppClassOf<SelOptRecord, SelOptRecordClass>
{
    // The class in brackets is the parameter that getElementClass() is expected to report, SelLamp
    // for lamps. The flag is true for fixed alone and makes that selection refuse drops.
    SelOptRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (SelOptRecord, lampA, "SelLamp", false),
        ZEK_VARIABLE (SelOptRecord, lampB, "SelLamp", false),
        ZEK_VARIABLE (SelOptRecord, lampC, "SelLamp", false),
        ZEK_VARIABLE (SelOptRecord, spot, "SelSpot", false),
        ZEK_VARIABLE (SelOptRecord, crate, "SelCrate", false),
        ZEK_VARIABLE (SelOptRecord, spare, "OwnedPointer(SelLamp)", false),
        ZEK_VARIABLE (SelOptRecord, lamps, "Selection(SelLamp)", false),
        ZEK_VARIABLE (SelOptRecord, others, "Selection(SelLamp)", false),
        ZEK_VARIABLE (SelOptRecord, fixed, "Selection(SelLamp)", true),
        ZEK_VARIABLE (SelOptRecord, anything, "ObjectSelection", false),
        ZEK_VARIABLE (SelOptRecord, level, "Option(Integer)", false) } }) {}
};

class SelOptHistoryService : public SpaceHistoryService
{
public:
    SelOptHistoryService() : SpaceHistoryService ("selectionOptionWidgets") {}
};

using SelOptHistoryServiceClass = SpaceHistoryServiceClassOf<SelOptHistoryService>;

class SelOptTestLibrary : public zek::Library
{
public:
    SelOptTestLibrary()             { addRegistrations (rows); }
    // Works backwards through the set-up: undeclare() comes first, while the rows are still
    // registered, then the same table is removed.
    ~SelOptTestLibrary() override   { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "SelectionOptionWidgetTests"; }

private:
    // The tests find classes by these names, "SelLamp" in the fixture's constructor among them, so
    // a renamed row has to be renamed there and in the variable types above as well.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<SelLampClass>                ("SelLamp"),
        zek::registerClass<SelSpotClass>                ("SelSpot"),
        zek::registerClass<SelCrateClass>               ("SelCrate"),
        zek::registerClass<SelOptRecordClass>           ("SelOptRecord"),
        zek::registerClass<SelOptHistoryServiceClass>   ("SelOptHistoryService"),
    };
};

//==============================================================================
/** A record as the root of a space that records transactions: lamps "Lamp A", "Lamp B", "Lamp C",
    "Spot", "Crate" and an owned lamp "Spare"; lamps selects Lamp A and Spot, others Lamp B, Lamp C
    and Spare, fixed Lamp A. */
class SelectionOptionWidgetTest : public RecordWidgetTest<FloxModelTest, SelOptHistoryService, SelOptRecord>
{
protected:
    SelectionOptionWidgetTest() : RecordWidgetTest (std::make_unique<SelOptTestLibrary>(), "SelOptRecord")
    {
        // The lamp is created through its registered class and handed to the owning pointer.
        // Setting that pointer to null later is what deletes the lamp while a selection still
        // refers to it.
        values->spare.set (dynamic_cast<SelLamp*> (zek::findClass ("SelLamp")->createObject()), false);
        values->spare->name.setValue ("Spare", zek::Notify::no);
        values->lamps.set ({ &values->lampA, &values->spot }, false);
        values->others.set ({ &values->lampB, &values->lampC, values->spare.get() }, false);
        values->fixed.set ({ &values->lampA }, false);
        // Must come last. The tests compare the whole list of steps, so the history has to start
        // after the set-up.
        service->history.clear ("Open");
    }

    ObjectSelectionDefaultWidget* makeSelectionWidget (zek::Object* target, int width = 150, int height = 80)
    {
        return make<ObjectSelectionDefaultWidget> ("ObjectSelectionDefaultWidget", target, true, width, height);
    }

    /** The objects the rows' pointers point to, by name, "|"-separated ("<no row>" for a row that is
        no weak-pointer widget). */
    static juce::String rowNames (ObjectSelectionDefaultWidget& widget)
    {
        // Read from the row widgets and not from the selection, so a row that is missing, out of
        // order or left over shows in the string.
        juce::StringArray names;

        for (int i = 0; i < widget.widget.getNumWidgets(); ++i)
        {
            auto* row = dynamic_cast<ObjectWeakPointerDefaultWidget*> (widget.widget.getWidget (i));
            names.add (row != nullptr ? row->getText() : "<no row>");
        }

        return names.joinIntoString ("|");
    }

    /** What JUCE hands a drop target for a drag of objects out of source (may be null). */
    static juce::DragAndDropTarget::SourceDetails dragOf (const std::vector<zek::Object*>& objects,
                                                          juce::Component* source = nullptr)
    {
        zek::ObjectSelection selection;

        for (auto* object : objects)
            selection.add (object, false);

        // The var takes its own reference to the description, which therefore outlives the local
        // pointer when the function returns.
        DragDescription::Ptr description (new DragDescription (selection, 0));
        return { juce::var (description.get()), source, { 5, 5 } };
    }

    // Gives the entries in their order, so comparing with a vector tests the order as well as the
    // membership.
    static std::vector<zek::Object*> selected (zek::ObjectSelection& selection)    { return selection.getObjects(); }

    // A reference to the base's pointer and not a copy of it, so both names stand for the same
    // record even if the pointer is set again.
    SelOptRecord*& values = record;
};

//==============================================================================
TEST_F (SelectionOptionWidgetTest, TheLookAndFeelFindsBothWidgetsByTheValueClass)
{
    expectDefaultWidgetClasses (widgets, { { &values->lamps,    "ObjectSelectionDefaultWidget" },   // through Selection(SelLamp)'s base
                                           { &values->anything, "ObjectSelectionDefaultWidget" },
                                           { &values->level,    "ObjectOptionDefaultWidget" } });   // through Option(Integer)'s base
}

TEST_F (SelectionOptionWidgetTest, ASelectionShowsOneSmallPointerRowPerObjectAcrossTheWidget)
{
    auto* widget = makeSelectionWidget (&values->others, 150, 80);
    ASSERT_NE (widget, nullptr);

    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp C|Spare");
    EXPECT_FALSE (widget->widget.editable.getValue()) << "the stack takes no drops of its own";
    EXPECT_TRUE (widget->widget.isVertical());

    for (int i = 0; i < widget->widget.getNumWidgets(); ++i)
    {
        SCOPED_TRACE (i);
        auto* row = dynamic_cast<ObjectWeakPointerDefaultWidget*> (widget->widget.getWidget (i));
        ASSERT_NE (row, nullptr);
        // The row has to edit the selection's own weak pointer. With a copy, an edit in the row
        // would never reach the selection.
        EXPECT_EQ (row->getTarget(), values->others.getWeakPointer (i)) << "each row edits its own entry";
        EXPECT_EQ ((int) row->widget.fontSize.getValue(), 11);
        EXPECT_EQ (row->getWidth(), 150);
        EXPECT_GT (row->getHeight(), 0);
    }

    // The rows follow the widget's width.
    widget->setBounds (0, 0, 220, 80);
    // The rows were made at 150 pixels, so a width of 220 can only come from a new layout after
    // the resize.
    for (int i = 0; i < widget->widget.getNumWidgets(); ++i)
        EXPECT_EQ (widget->widget.getWidget (i)->getBoundsWidth(), 220) << i;

    // The default size does not grow with the rows.
    int width = 0, height = 0;
    // Measured with three rows here and with none below; both must give 100 by 22.
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (100, 22));
    auto* empty = makeSelectionWidget (&values->anything);
    ASSERT_NE (empty, nullptr);
    empty->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (100, 22));
    EXPECT_EQ (empty->widget.getNumWidgets(), 0);
}

TEST_F (SelectionOptionWidgetTest, TheRowsAreBuiltAgainWhenTheSelectionChangesOnly)
{
    auto* widget = makeSelectionWidget (&values->others);
    ASSERT_NE (widget, nullptr);

    // A change of a selected object leaves the rows as they are (the row shows it at its next paint).
    auto* lastRow = widget->widget.getWidget (2);
    ASSERT_NE (lastRow, nullptr);
    // The extra reference keeps the old row in memory. Without it a rebuilt row could be allocated
    // at the same address and pass for the old one in the comparison.
    lastRow->addReference();
    values->spare->name.setValue ("Renamed");
    EXPECT_EQ (widget->widget.getWidget (2), lastRow);
    lastRow->releaseReference (true);
    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp C|Renamed");

    values->others.add (&values->lampA);
    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp C|Renamed|Lamp A");
    ASSERT_EQ (widget->widget.getNumWidgets(), 4);
    // The new row comes after the widget got its size, so the rebuild has to lay out the stack
    // itself instead of waiting for a resize.
    EXPECT_EQ (widget->widget.getWidget (3)->getBoundsWidth(), widget->getWidth()) << "laid out again";

    // Takes an entry out of the middle, so the rows behind it have to move up.
    values->others.remove (&values->lampC);
    EXPECT_EQ (rowNames (*widget), "Lamp B|Renamed|Lamp A");

    // A deleted object loses its row with its entry.
    values->spare.set (nullptr, true);
    values->others.removeDeletedObjects();
    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp A");
    // Nothing has changed since the last build, so a rebuild must give the same rows. If it added
    // rows without removing the old ones, each name would appear twice.
    widget->rebuildRows();
    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp A");

    values->others.clear (true);
    EXPECT_EQ (widget->widget.getNumWidgets(), 0);
}

TEST_F (SelectionOptionWidgetTest, TheElementClassIsTheSelectionsParameterAndNothingWithoutASelection)
{
    // A plain selection reports Object, the root class, while null is kept for the two cases
    // without a selection: a target of another class and no target at all.
    const struct { const char* label; zek::Object* target; zek::Class* expected; } cases[] =
    {
        { "typed selection",   &values->lamps,    zek::findClass ("SelLamp") },
        { "plain selection",   &values->anything, zek::findClass ("Object") },
        { "not a selection",   &values->lampA,    nullptr },
        { "no target",         nullptr,           nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* widget = makeSelectionWidget (c.target);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getElementClass(), c.expected);

        // Without an element class there is nothing to compare a dragged object with, so even a
        // lamp has to be refused.
        if (c.expected == nullptr)
        {
            EXPECT_EQ (widget->widget.getNumWidgets(), 0) << "an empty stack";
            EXPECT_FALSE (widget->isInterestedInDragSource (dragOf ({ &values->lampA })));
        }
    }
}

TEST_F (SelectionOptionWidgetTest, ADragIsTakenWhenOneOfItsObjectsIsOfTheElementClass)
{
    // A single fitting object is enough for the drag to be accepted; sorting out the others is
    // left to the drop, as the crate dropped in the next test shows. An empty drag has no fitting
    // object and is refused, and a read-only selection refuses even a lamp.
    const struct { const char* label; zek::Object* target; std::vector<zek::Object*> dragged; bool taken; } cases[] =
    {
        { "one of the class",             &values->lamps,    { &values->lampB },                  true },
        { "one of a subclass",            &values->lamps,    { &values->spot },                   true },
        { "one fitting among others",     &values->lamps,    { &values->crate, &values->lampC },  true },
        { "several of the class",         &values->lamps,    { &values->lampB, &values->lampC },  true },
        { "none of the class",            &values->lamps,    { &values->crate },                  false },
        { "nothing",                      &values->lamps,    {},                                  false },
        { "anything, plain selection",    &values->anything, { &values->crate },                  true },
        { "a read-only selection",        &values->fixed,    { &values->lampB },                  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* widget = makeSelectionWidget (c.target);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->isInterestedInDragSource (dragOf (c.dragged)), c.taken);
    }

    auto* widget = makeSelectionWidget (&values->lamps);
    ASSERT_NE (widget, nullptr);
    // The description is a plain text here, so the widget has to find out what the var holds
    // before using it as a drag of objects.
    EXPECT_FALSE (widget->isInterestedInDragSource ({ juce::var ("text"), nullptr, {} })) << "not a drag of objects";
}

TEST_F (SelectionOptionWidgetTest, ObjectsFromOutsideAreConnectedOnceEachInOneNamedStep)
{
    auto* widget = makeSelectionWidget (&values->lamps);
    ASSERT_NE (widget, nullptr);

    // One object: appended.
    auto drag = dragOf ({ &values->lampB });
    widget->itemDragEnter (drag);
    EXPECT_TRUE (widget->isDragHovering());
    // JUCE sends no itemDragExit after a drop, so the drop itself has to end the hovering;
    // otherwise the outline would stay.
    widget->itemDropped (drag);
    EXPECT_FALSE (widget->isDragHovering());
    EXPECT_EQ (selected (values->lamps), (std::vector<zek::Object*> { &values->lampA, &values->spot, &values->lampB }));
    EXPECT_EQ (steps(), juce::StringArray ({ "Create connection" }));
    EXPECT_EQ (rowNames (*widget), "Lamp A|Spot|Lamp B");

    // Several: the crate is skipped, the lamp already selected not added again, in one step.
    widget->itemDropped (dragOf ({ &values->crate, &values->lampA, &values->lampC }));
    EXPECT_EQ (selected (values->lamps),
               (std::vector<zek::Object*> { &values->lampA, &values->spot, &values->lampB, &values->lampC }));
    // Lamp C is the only new entry of the second drop, yet the step is named in the plural, so the
    // name does not go by the number of entries added.
    EXPECT_EQ (steps(), juce::StringArray ({ "Create connection", "Create connections" }));

    // A drag started from a widget that is no selection widget is from outside too.
    auto* pointerWidget = make<ObjectWeakPointerDefaultWidget> ("ObjectWeakPointerDefaultWidget",
                                                               values->others.getWeakPointer (1), true, 100, 20);
    ASSERT_NE (pointerWidget, nullptr);
    // The pointer widget edits an entry of others but stands on its own. No selection widget is
    // found around it, so Spare is connected and not moved, and it ends up in both selections.
    widget->itemDropped (dragOf ({ values->spare.get() }, pointerWidget));
    EXPECT_EQ (selected (values->lamps).back(), values->spare.get());
    EXPECT_EQ (selected (values->others).size(), 3u) << "nothing leaves a selection no selection widget shows";
    EXPECT_EQ (steps().joinIntoString ("|"), "Create connection|Create connections|Create connection");
}

TEST_F (SelectionOptionWidgetTest, ObjectsFromAnotherSelectionWidgetMoveInOneNamedStep)
{
    auto* target = makeSelectionWidget (&values->lamps);
    auto* source = makeSelectionWidget (&values->others);
    ASSERT_TRUE (target != nullptr && source != nullptr);

    // The drag starts from a plain component inside a row of the source widget.
    auto* row = source->widget.getWidget (0);
    ASSERT_NE (row, nullptr);
    // Belongs to the test and not to the row, since a JUCE parent does not own its children. It
    // therefore survives the row, and its missing parent afterwards shows that the row is gone.
    juce::Component inner;
    row->getComponent()->addAndMakeVisible (inner);
    const auto drag = dragOf ({ &values->lampB, &values->lampC, values->spare.get() }, &inner);
    // The search has to climb from the inner component through the row to the selection widget
    // around it.
    EXPECT_EQ (ObjectSelectionDefaultWidget::findSourceSelectionWidget (drag), source);

    // Removing the entries rebuilds the source's rows during the drop, which cuts the dragged
    // component off from its parents. The source widget therefore has to be looked up before the
    // selections change; afterwards the search would find nothing.
    target->itemDropped (drag);
    EXPECT_EQ (inner.getParentComponent(), nullptr) << "the source's rows were built again";

    EXPECT_EQ (selected (values->lamps), (std::vector<zek::Object*> { &values->lampA, &values->spot, &values->lampB,
                                                                      &values->lampC, values->spare.get() }));
    EXPECT_TRUE (values->others.isEmpty());
    // Two selections have changed, but one undo has to revert both, so they share a step.
    EXPECT_EQ (steps(), juce::StringArray ({ "Move connections" }));
    EXPECT_EQ (rowNames (*target), "Lamp A|Spot|Lamp B|Lamp C|Spare");
    EXPECT_EQ (source->widget.getNumWidgets(), 0);

    // One object, named in the singular; one already in the target only leaves the source.
    values->others.set ({ &values->lampA, &values->lampB }, true);
    ASSERT_EQ (source->widget.getNumWidgets(), 2);
    // Lamp A is already among the five lamps, so the target stays at five entries while the source
    // drops from two to one. That still counts as a move.
    target->itemDropped (dragOf ({ &values->lampA }, source->widget.getWidget (0)->getComponent()));
    EXPECT_EQ (selected (values->others), std::vector<zek::Object*> { &values->lampB });
    EXPECT_EQ (selected (values->lamps).size(), 5u);
    EXPECT_EQ (steps(), juce::StringArray ({ "Move connections", "Move connection" }));
}

TEST_F (SelectionOptionWidgetTest, ObjectsDroppedBackOnTheirOwnSelectionOrFromAReadOnlyOneStayWhereTheyAre)
{
    auto* widget = makeSelectionWidget (&values->others);
    ASSERT_NE (widget, nullptr);

    // The two lamps are dragged in reverse order on purpose. Removing and appending them again
    // would give Spare, Lamp C, Lamp B, so the unchanged order shows that the drop did nothing.
    widget->itemDropped (dragOf ({ &values->lampC, &values->lampB }, widget->widget.getWidget (1)->getComponent()));
    EXPECT_EQ (selected (values->others), (std::vector<zek::Object*> { &values->lampB, &values->lampC, values->spare.get() }));
    EXPECT_EQ (rowNames (*widget), "Lamp B|Lamp C|Spare");

    // A read-only source keeps its objects; the target still gets them.
    auto* fixed = makeSelectionWidget (&values->fixed);
    ASSERT_NE (fixed, nullptr);
    // The source is found but may not be changed, so the drop only adds Lamp A to others and
    // leaves it in fixed.
    widget->itemDropped (dragOf ({ &values->lampA }, fixed->widget.getWidget (0)->getComponent()));
    EXPECT_EQ (selected (values->fixed), std::vector<zek::Object*> { &values->lampA });
    EXPECT_EQ (selected (values->others).back(), &values->lampA);

    // A read-only target takes nothing, even when the drop is forced on it.
    fixed->itemDropped (dragOf ({ &values->lampB }));
    EXPECT_EQ (selected (values->fixed), std::vector<zek::Object*> { &values->lampA });
}

TEST_F (SelectionOptionWidgetTest, AHoveringDragIsOutlinedInTheBrightenedSelectionColour)
{
    auto* widget = makeSelectionWidget (&values->lamps, 150, 60);
    ASSERT_NE (widget, nullptr);
    // Derived from the look-and-feel's colour and not written as a number, so the test still holds
    // when the skin's selection colour changes.
    const auto outline = widget->findColour (FloxLookAndFeel::selectionColourId, true).brighter (0.5f);

    const auto near = [] (juce::Colour painted, juce::Colour expected)
    {
        return std::abs (painted.getRed() - expected.getRed()) <= 3 && std::abs (painted.getGreen() - expected.getGreen()) <= 3
                && std::abs (painted.getBlue() - expected.getBlue()) <= 3;
    };

    const auto drag = dragOf ({ &values->lampB });
    widget->itemDragEnter (drag);
    auto image = widget->createComponentSnapshot (widget->getLocalBounds());
    // The widget is 150 by 60, so 149 and 59 are its last column and row. The points touch all
    // four sides, and the two at the left, x = 0 and x = 1, require an outline at least 2 pixels
    // thick.
    for (auto point : { juce::Point<int> (0, 30), juce::Point<int> (1, 30), juce::Point<int> (75, 0),
                        juce::Point<int> (149, 30), juce::Point<int> (75, 59) })
        EXPECT_TRUE (near (image.getPixelAt (point.x, point.y), outline)) << point.toString();

    widget->itemDragExit (drag);
    EXPECT_FALSE (widget->isDragHovering());
    // A new snapshot is needed, as the first image still holds the outline. The same pixel at the
    // right edge is then compared again.
    image = widget->createComponentSnapshot (widget->getLocalBounds());
    EXPECT_FALSE (near (image.getPixelAt (149, 30), outline));
}

//==============================================================================
TEST_F (SelectionOptionWidgetTest, AnOptionShowsItsToggleThenItsStretchedValueEditor)
{
    auto* widget = make<ObjectOptionDefaultWidget> ("ObjectOptionDefaultWidget", &values->level, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto& row = widget->widget;

    EXPECT_EQ (row.orientation.getValue(), StackLayout::horizontal);
    EXPECT_EQ (row.getMarginPixels(), 8);
    ASSERT_EQ (row.getNumWidgets(), 2);

    auto* toggle = dynamic_cast<BooleanDefaultWidget*> (row.getWidget (0));
    auto* editor = dynamic_cast<ObjectValueWidget*> (row.getWidget (1));
    ASSERT_TRUE (toggle != nullptr && editor != nullptr);
    // Each part edits one member of the option, the toggle its enabled flag and the editor the
    // value inside, so neither has the option itself as its target.
    EXPECT_EQ (toggle->getTarget(), &values->level.enabled);
    EXPECT_EQ (editor->getTarget(), values->level.getValue());
    // The editor is chosen by the class of the value and not by that of the option: an Integer
    // gets the number widget.
    EXPECT_EQ (editor->getClass(), zek::findClass ("NumberDefaultWidget"));

    // 30 pixels of toggle, 8 of margin, the rest for the value.
    EXPECT_EQ (toggle->getBoundsX(), 0);
    EXPECT_EQ (toggle->getBoundsWidth(), 30);
    EXPECT_EQ (editor->getBoundsX(), 38);
    EXPECT_EQ (editor->getBoundsWidth(), 200 - 38);

    // The toggle switches the option on, as one recorded change.
    EXPECT_FALSE (values->level.isEnabled());
    // Called directly, so the change has happened by the next line and no messages need to be
    // pumped.
    toggle->clicked();
    EXPECT_TRUE (values->level.isEnabled());
    EXPECT_EQ (steps().size(), 1);
}

TEST_F (SelectionOptionWidgetTest, AnOptionWidgetIsBuiltAgainForItsTargetAndEmptyWithoutAnOption)
{
    auto* widget = make<ObjectOptionDefaultWidget> ("ObjectOptionDefaultWidget", &values->level, true, 200, 20);
    ASSERT_NE (widget, nullptr);

    zek::Option<zek::Integer> other;
    widget->setTarget (&other, true);
    ASSERT_EQ (widget->widget.getNumWidgets(), 2);
    // Both parts have to point into the new option. One kept from the first build would still edit
    // the record's level.
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (widget->widget.getWidget (0))->getTarget(), &other.enabled);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (widget->widget.getWidget (1))->getTarget(), other.getValue());

    // Without an option: nothing, whatever was shown before.
    widget->setTarget (&values->lampA, true);
    EXPECT_EQ (widget->widget.getNumWidgets(), 0);

    // Made without a target from the start, so the empty row here does not depend on an earlier
    // one being cleared.
    auto* bare = make<ObjectOptionDefaultWidget> ("ObjectOptionDefaultWidget", nullptr, true, 200, 20);
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (bare->widget.getNumWidgets(), 0);
    EXPECT_TRUE (bare->handlesNullTarget());

    // An option without a value shows its toggle alone.
    zek::ObjectOption valueless;
    // Built by its constructor alone, without make() or setTarget(), so the constructor has to
    // fill the row itself. It is declared after its target and is therefore destroyed before it.
    ObjectOptionDefaultWidget built (&valueless);
    ASSERT_EQ (built.widget.getNumWidgets(), 1);
    EXPECT_NE (dynamic_cast<BooleanDefaultWidget*> (built.widget.getWidget (0)), nullptr);
}

} // namespace
} // namespace flox::test::selectionoption
