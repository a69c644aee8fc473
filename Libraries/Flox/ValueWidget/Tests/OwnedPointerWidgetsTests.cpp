/*
 * Registers a family of shape classes and checks the chooser that picks the class of the object
 * held by an owned pointer, and the combined editor that adds a field for that object's first
 * variable. The fixture holds one record; a test makes a chooser on one of its pointers and
 * selects an item by ID with a synchronous notification, which converts, creates or resets the
 * held object and is then compared with the history steps. Item IDs and offered classes go
 * together: ID 1 is the empty entry, and the class at index i has ID i + 2. The hook that refuses
 * replacements is shared state, so the fixture removes it at the end.
 */
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/ObjectOwnedPointerDefaultWidget.h"
#include "Flox/ValueWidget/TypeAndValueObjectOwnedPointerWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Container/SelectionAccessor.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** Shapes a record's pointers may hold: an abstract base, two plain shapes with a size, a square
    with rounded corners, a triangle users may not create, a star without variables that needs a
    plot record above it, a moon that needs a plot studio (there is none), and a twin registered
    after the circle under the circle's friendly name. */
class PlotShape : public zek::Object {};

class PlotCircle : public PlotShape
{
public:
    zek::Integer size;
};

class PlotSquare : public PlotShape
{
public:
    zek::Integer size;
};

// Deriving from the square gives it the square's size and also makes it fall under an exclusion of
// "PlotSquare". A cast to PlotSquare accepts it as well.
class PlotRoundedSquare : public PlotSquare {};
class PlotTriangle : public PlotShape {};
class PlotStar : public PlotShape {};
class PlotMoon : public PlotShape {};
class PlotTwin : public PlotShape {};
class PlotStudio : public zek::Object {};

// The second argument of CppClassOf is this template's own instance, not the small struct derived
// from it. Those structs only supply the constructor arguments.
template <class Type, int id>
struct PlotClass : zek::CppClassOf<Type, PlotClass<Type, id>>
{
    // The base class is given by its registered name. Attributes and variables default to none, so
    // a plain class needs only a base and the abstract flag.
    PlotClass (const char* base, bool abstract, std::vector<std::pair<juce::String, juce::String>> attributes = {},
               std::vector<zek::VariableSpec> variables = {})
        : zek::CppClassOf<Type, PlotClass<Type, id>> ({ base, abstract, std::move (attributes), std::move (variables) }) {}
};

// The abstract flag keeps the base out of the choosers: no expected list contains an item for
// PlotShape itself.
struct PlotShapeClass : PlotClass<PlotShape, 1>     { PlotShapeClass() : PlotClass ("Object", true) {} };
struct PlotCircleClass : PlotClass<PlotCircle, 2>
{
    // Attribute values are expression texts, so a string carries its own quotes inside the
    // literal, while "false" or a class name elsewhere does not. The annotation marks the circle:
    // where the twin takes over the item "Plot Circle", the annotation is expected to be empty.
    PlotCircleClass() : PlotClass ("PlotShape", false, { { "annotation", "\"round\"" } },
                                   { ZEK_VARIABLE (PlotCircle, size, "Integer", false) }) {}
};
struct PlotSquareClass : PlotClass<PlotSquare, 3>
{
    // No friendly name is given, yet the item reads "Plot Square", so the text is derived from the
    // class name.
    PlotSquareClass() : PlotClass ("PlotShape", false, {}, { ZEK_VARIABLE (PlotSquare, size, "Integer", false) }) {}
};
struct PlotRoundedSquareClass : PlotClass<PlotRoundedSquare, 4>    { PlotRoundedSquareClass() : PlotClass ("PlotSquare", false) {} };
/** Not offered, and shown under the square's text. */
struct PlotTriangleClass : PlotClass<PlotTriangle, 5>
{
    PlotTriangleClass() : PlotClass ("PlotShape", false, { { "creatableInteractively", "false" },
                                                           { "friendlyName", "\"Plot Square\"" } }) {}
};
struct PlotStarClass : PlotClass<PlotStar, 6>
{
    // The requirement is met in these tests because the pointers that offer the star lie inside a
    // PlotRecord.
    PlotStarClass() : PlotClass ("PlotShape", false, { { "requiresAncestorOfClass", "PlotRecord" } }) {}
};
struct PlotMoonClass : PlotClass<PlotMoon, 7>
{
    PlotMoonClass() : PlotClass ("PlotShape", false, { { "requiresAncestorOfClass", "PlotStudio" } }) {}
};
struct PlotTwinClass : PlotClass<PlotTwin, 8>
{
    // With the same text as the circle, the two classes compete for one item in a chooser that
    // lists friendly names.
    PlotTwinClass() : PlotClass ("PlotShape", false, { { "friendlyName", "\"Plot Circle\"" } }) {}
};
struct PlotStudioClass : PlotClass<PlotStudio, 9>   { PlotStudioClass() : PlotClass ("Object", false) {} };

/** One shape of a list. */
class PlotItem : public zek::Object
{
public:
    zek::OwnedPointer<PlotShape> shape;
};

struct PlotItemClass : PlotClass<PlotItem, 10>
{
    PlotItemClass() : PlotClass ("Object", false, {}, { ZEK_VARIABLE (PlotItem, shape, "OwnedPointer(PlotShape)", false) }) {}
};

/** The pointers the widgets edit. */
class PlotRecord : public zek::Object
{
public:
    // These five have the same C++ type. What makes them behave differently is declared only in
    // the class object below.
    zek::OwnedPointer<PlotShape> shape, optionalShape, noSquares, unrelatedExclusion, lockedShape;
    zek::ObjectOwnedPointer anything;
    zek::OwnedVector<PlotItem> items;
};

struct PlotRecordClass : PlotClass<PlotRecord, 11>
{
    // The shape pointers differ by attribute: a text for the empty entry adds that entry, and an
    // excluded class removes itself and its subclasses from the list. The flag `true` of
    // lockedShape makes it read-only, which a chooser shows by a disabled box.
    PlotRecordClass() : PlotClass ("Object", false, {}, {
        ZEK_VARIABLE (PlotRecord, shape, "OwnedPointer(PlotShape)", false),
        ZEK_VARIABLE (PlotRecord, optionalShape, "OwnedPointer(PlotShape)", false, { { "textWhenEmpty", "\"No shape\"" } }),
        ZEK_VARIABLE (PlotRecord, noSquares, "OwnedPointer(PlotShape)", false, { { "excludeClass", "PlotSquare" } }),
        // A class outside the target class excludes nothing.
        ZEK_VARIABLE (PlotRecord, unrelatedExclusion, "OwnedPointer(PlotShape)", false, { { "excludeClass", "PlotStudio" } }),
        ZEK_VARIABLE (PlotRecord, lockedShape, "OwnedPointer(PlotShape)", true),
        ZEK_VARIABLE (PlotRecord, anything, "ObjectOwnedPointer", false),
        ZEK_VARIABLE (PlotRecord, items, "OwnedVector(PlotItem)", false) }) {}
};

class PlotHistoryService : public SpaceHistoryService
{
public:
    PlotHistoryService() : SpaceHistoryService ("plotWidgets") {}
};

using PlotHistoryServiceClass = SpaceHistoryServiceClassOf<PlotHistoryService>;

class PlotTestLibrary : public zek::Library
{
public:
    PlotTestLibrary()               { addRegistrations (rows); }
    ~PlotTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "OwnedPointerWidgetsTests"; }

private:
    // Keep the twin's row below the circle's: of two classes with the same text the later one is
    // expected behind the item, so swapping the rows would break the tests that look for PlotTwin.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<PlotShapeClass>          ("PlotShape"),
        zek::registerClass<PlotCircleClass>         ("PlotCircle"),
        zek::registerClass<PlotSquareClass>         ("PlotSquare"),
        zek::registerClass<PlotRoundedSquareClass>  ("PlotRoundedSquare"),
        zek::registerClass<PlotTriangleClass>       ("PlotTriangle"),
        zek::registerClass<PlotStarClass>           ("PlotStar"),
        zek::registerClass<PlotMoonClass>           ("PlotMoon"),
        zek::registerClass<PlotTwinClass>           ("PlotTwin"),
        zek::registerClass<PlotStudioClass>         ("PlotStudio"),
        zek::registerClass<PlotItemClass>           ("PlotItem"),
        zek::registerClass<PlotRecordClass>         ("PlotRecord"),
        zek::registerClass<PlotHistoryServiceClass> ("PlotHistoryService"),
    };
};

/** Refuses every replacement while installed. */
bool refuseOwnedPointerReplacement (Widget*, zek::Object*, zek::Object*, zek::TransactionScope*)    { return false; }

//==============================================================================
class OwnedPointerWidgetsTest : public RecordWidgetTest<SkinFolderTest, PlotHistoryService, PlotRecord>
{
protected:
    OwnedPointerWidgetsTest() : RecordWidgetTest (std::make_unique<PlotTestLibrary>(), "PlotRecord") {}

    ~OwnedPointerWidgetsTest() override
    {
        // The removal is here as well as in the test that installs the hook, because a failed
        // ASSERT leaves that test early and the refusal would then stay on for later tests.
        canReplacePointedObjectHook.remove (&refuseOwnedPointerReplacement);
    }

    // Takes any object, not just a pointer, so that a test can also give the chooser a target it
    // cannot edit.
    ObjectOwnedPointerDefaultWidget* makeChooser (zek::Object* pointer)
    {
        return make<ObjectOwnedPointerDefaultWidget> ("ObjectOwnedPointerDefaultWidget", pointer, true, 160, 24);
    }

    /** A new shape of that class, counted at 0 (for a pointer to take). */
    static PlotShape* shapeOf (const char* className)
    {
        // The name must be a registered one, because the class found is used at once. A class that
        // is no PlotShape gives null.
        return dynamic_cast<PlotShape*> (zek::findClass (className)->createObject());
    }

    static juce::String name (const char* className)        { return zek::findClass (className)->getName(); }

    static juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    /** The id of the item of that text, or 0. */
    static int idOf (juce::ComboBox& box, const juce::String& text)
    {
        // The first match wins. The 0 for a missing text is the ID JUCE uses for "nothing
        // selected", so picking by a wrong text selects no item instead of some other one.
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.getItemId (i);

        return 0;
    }

    static const char* classNameOf (zek::ObjectOwnedPointer& pointer)
    {
        // The text is static so that the returned characters outlive the call. The next call
        // overwrites them, so use the result at once and do not keep two of them.
        static juce::String text;
        text = pointer.get() != nullptr ? pointer.get()->getClass()->getClassExpressionText() : juce::String ("<empty>");
        return text.toRawUTF8();
    }
};

//==============================================================================
TEST_F (OwnedPointerWidgetsTest, OffersTheCreatableClassesOfTheTargetSortedOnceByText)
{
    // Eight shape classes are registered. The abstract base, the triangle and the moon drop out,
    // and circle and twin share one item, which leaves four.
    const auto allShapes = juce::StringArray ("Plot Circle", "Plot Rounded Square", "Plot Square", "Plot Star");

    const struct Case { zek::ObjectOwnedPointer* pointer; juce::StringArray expected; } cases[] =
    {
        // No triangle (not creatable), no moon (no studio above), one "Plot Circle" item.
        { &record->shape,              allShapes },
        { &record->unrelatedExclusion, allShapes },
        // The square and its subclass are excluded.
        { &record->noSquares,          juce::StringArray ("Plot Circle", "Plot Star") },
        // The empty entry comes first.
        { &record->optionalShape,      juce::StringArray ("No shape", "Plot Circle", "Plot Rounded Square", "Plot Square", "Plot Star") },
    };

    for (auto& c : cases)
    {
        auto* widget = makeChooser (c.pointer);
        ASSERT_NE (widget, nullptr);
        auto* box = widget->getContentComponent();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (itemTexts (*box), c.expected) << itemTexts (*box).joinIntoString ("|");
    }

    // Of the two classes named "Plot Circle", the later one (the twin) stands behind the item, with
    // its own (empty) annotation; the square's item has ID 2 + its index.
    auto* widget = makeChooser (&record->shape);
    // The count is checked before the indexes below are used. This list holds classes only and has
    // no place for an empty entry.
    ASSERT_EQ (widget->getOfferedClasses().size(), (size_t) 4);
    EXPECT_EQ (widget->getOfferedClasses()[0], zek::findClass ("PlotTwin"));
    EXPECT_EQ (widget->getItemAnnotations()[0], "");
    auto* box = widget->getContentComponent();
    // ID 1 stays reserved for the empty entry even though this pointer has none, so the first
    // class has ID 2 and the square, at index 2, has ID 4.
    EXPECT_EQ (idOf (*box, "Plot Square"), 4);
    EXPECT_EQ (widget->getOfferedClasses()[2], zek::findClass ("PlotSquare"));

    // A pointer to any object lists class expressions, sorted.
    auto* any = makeChooser (&record->anything);
    // Class expressions differ even where friendly names are equal, so the circle and the twin
    // both appear here.
    const auto texts = itemTexts (*any->getContentComponent());
    EXPECT_TRUE (texts.contains ("PlotCircle"));
    EXPECT_TRUE (texts.contains ("PlotTwin"));
    EXPECT_FALSE (texts.contains ("Plot Circle"));
    // A sorted copy is compared with the original; `false` makes JUCE sort with regard to case, so
    // the box must use that order too.
    auto sorted = texts;
    sorted.sort (false);
    EXPECT_EQ (texts, sorted);
}

TEST_F (OwnedPointerWidgetsTest, ShowsTheHeldClassOrTheEmptyTextAndShowingChoosesNothing)
{
    // Both choosers are made once and stay open, so every change of a pointer below has to reach
    // them by notification.
    auto* plain = makeChooser (&record->shape);
    auto* optional = makeChooser (&record->optionalShape);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (optional, nullptr);
    auto* plainBox = plain->getContentComponent();
    auto* optionalBox = optional->getContentComponent();

    // "< None >" is only a text and no item: nothing is selected and ID 1 is not in the list. The
    // optional pointer has a real item with ID 1 instead.
    EXPECT_EQ (plainBox->getText(), "< None >");
    EXPECT_EQ (plainBox->getSelectedId(), 0);
    EXPECT_EQ (plainBox->indexOfItemId (1), -1);
    EXPECT_EQ (optionalBox->getText(), "No shape");
    EXPECT_EQ (optionalBox->getSelectedId(), 1);

    // The last column is the class behind the selected item, which may differ from the held one. A
    // held triangle shows "Plot Square", which selects ID 4, and index 4 - 2 = 2 is PlotSquare.
    const struct Case { const char* className; juce::String text; const char* selectedClass; } cases[] =
    {
        { "PlotSquare",        "Plot Square",         "PlotSquare" },
        { "PlotRoundedSquare", "Plot Rounded Square", "PlotRoundedSquare" },
        // Not offered: its text selects the square's item, which is not chosen.
        { "PlotTriangle",      "Plot Square",         "PlotSquare" },
        // Its text is the twin's item.
        { "PlotCircle",        "Plot Circle",         "PlotTwin" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);

        for (auto* pointer : { &record->shape, &record->optionalShape })
        {
            auto* shape = shapeOf (c.className);
            pointer->set (shape, true);
            auto* widget = pointer == &record->shape ? plain : optional;
            auto* box = widget->getContentComponent();
            EXPECT_EQ (box->getText(), c.text);
            // Must hold before the subtraction below: an ID of 0 or 1 less 2 would wrap around to
            // a huge index.
            ASSERT_GE (box->getSelectedId(), 2);
            EXPECT_EQ (widget->getOfferedClasses()[(size_t) box->getSelectedId() - 2], zek::findClass (c.selectedClass));
            // Selecting an item just to show it must not count as a pick, or the held triangle
            // would have been converted to a square here.
            EXPECT_EQ (pointer->get(), shape);
        }
    }

    // Neither the direct changes of the pointers nor the boxes that followed them may leave a
    // history step.
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("|");

    record->shape.set (nullptr, true);
    record->optionalShape.set (nullptr, true);
    EXPECT_EQ (plainBox->getText(), "< None >");
    EXPECT_EQ (plainBox->getSelectedId(), 0);
    EXPECT_EQ (optionalBox->getText(), "No shape");
    EXPECT_EQ (optionalBox->getSelectedId(), 1);
}

TEST_F (OwnedPointerWidgetsTest, APickConvertsTheHeldObjectAndTheEmptyEntryResetsThePointer)
{
    auto* circle = dynamic_cast<PlotCircle*> (shapeOf ("PlotCircle"));
    // The 7 serves as a mark: after the undo it shows that the circle came back with its value and
    // not as a fresh object.
    circle->size.setValue (7, zek::Notify::no);
    record->optionalShape.set (circle, false);
    // Starts the history afresh, so that steps() lists just what the picks below add.
    service->history.clear ("Open");

    auto* widget = makeChooser (&record->optionalShape);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    const auto pointerName = record->optionalShape.getName();

    // The synchronous notification runs the chooser's handler before the call returns, so the
    // result can be read on the next line. In this list "No shape" has ID 1, and "Plot Square"
    // comes fourth with ID 4.
    box->setSelectedId (idOf (*box, "Plot Square"), juce::sendNotificationSync);
    auto* square = dynamic_cast<PlotSquare*> (record->optionalShape.get());
    ASSERT_NE (square, nullptr) << classNameOf (record->optionalShape);
    EXPECT_EQ (square->getParent(), &record->optionalShape);
    // The expected text has no "|", so this also checks that the conversion made a single step.
    EXPECT_EQ (steps().joinIntoString ("|"), "Convert " + pointerName + " to Plot Square");
    EXPECT_EQ (box->getText(), "Plot Square");

    // One undo step brings the circle back.
    service->history.undo();
    // The object is read from the pointer again because `circle` need not be valid after the
    // conversion and the undo.
    auto* restored = dynamic_cast<PlotCircle*> (record->optionalShape.get());
    ASSERT_NE (restored, nullptr) << classNameOf (record->optionalShape);
    EXPECT_EQ (restored->size.getValue(), 7);

    box->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (record->optionalShape.get(), nullptr);
    // The undone conversion is gone from the list: the reset has taken its place and is the only
    // step.
    EXPECT_EQ (steps().joinIntoString ("|"), "Reset " + pointerName);
    EXPECT_EQ (box->getText(), "No shape");

    // No pick (ID 0) changes nothing.
    box->setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (steps().size(), 1);
}

TEST_F (OwnedPointerWidgetsTest, ARefusedReplacementKeepsTheHeldObject)
{
    auto* circle = shapeOf ("PlotCircle");
    record->shape.set (circle, false);
    // The extra reference keeps the circle alive when the last pick replaces it, so `circle` stays
    // usable for the comparisons. releaseReference() at the end of the test balances it.
    circle->addReference();

    auto* widget = makeChooser (&record->shape);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();

    canReplacePointedObjectHook.install (&refuseOwnedPointerReplacement);
    box->setSelectedId (idOf (*box, "Plot Star"), juce::sendNotificationSync);
    EXPECT_EQ (record->shape.get(), circle);
    EXPECT_EQ (circle->getParent(), &record->shape);
    // The box had already switched to the star when the refusal came, so it has to be set back to
    // the text of the object that is still held.
    EXPECT_EQ (box->getText(), "Plot Circle");
    EXPECT_EQ (widget->getOfferedClasses()[(size_t) box->getSelectedId() - 2], zek::findClass ("PlotTwin"));

    // An empty pointer is not asked about.
    auto* empty = makeChooser (&record->noSquares);
    auto* emptyBox = empty->getContentComponent();
    // The hook is still installed and refuses everything, so a star in the pointer shows that
    // filling an empty one does not go through it.
    emptyBox->setSelectedId (idOf (*emptyBox, "Plot Star"), juce::sendNotificationSync);
    EXPECT_NE (dynamic_cast<PlotStar*> (record->noSquares.get()), nullptr) << classNameOf (record->noSquares);

    // With the hook gone, the same chooser must convert the same pointer, so the earlier refusal
    // has left nothing blocked.
    canReplacePointedObjectHook.remove (&refuseOwnedPointerReplacement);
    box->setSelectedId (idOf (*box, "Plot Square"), juce::sendNotificationSync);
    EXPECT_NE (dynamic_cast<PlotSquare*> (record->shape.get()), nullptr) << classNameOf (record->shape);
    circle->releaseReference (true);
}

TEST_F (OwnedPointerWidgetsTest, APickThroughASelectionConvertsEverySelectedPointerInOneStep)
{
    auto* first = dynamic_cast<PlotItem*> (zek::findClass ("PlotItem")->createObject());
    auto* second = dynamic_cast<PlotItem*> (zek::findClass ("PlotItem")->createObject());
    record->items.append (first, false);
    record->items.append (second, false);
    // Only the first item gets a shape. The one pick below therefore has to convert a held object
    // in one pointer and create an object in the other, which is empty.
    first->shape.set (shapeOf ("PlotCircle"), false);
    service->history.clear ("Open");

    zek::ObjectSelection selection;
    selection.add (first, false);
    selection.add (second, false);
    // The accessor works on the local selection, and the chooser will refer to the accessor, so
    // both must outlive the chooser's use of them.
    zek::SelectionAccessor accessor (&selection, &service->space);

    auto* widget = make<ObjectOwnedPointerDefaultWidget> ("ObjectOwnedPointerDefaultWidget", &first->shape, false);
    ASSERT_NE (widget, nullptr);
    // The accessor is set before the chooser is shown, which is why this test does not use
    // makeChooser().
    widget->setAccessor (&accessor);
    showWidget (*widget, 160, 24);
    auto* box = widget->getContentComponent();

    box->setSelectedId (idOf (*box, "Plot Square"), juce::sendNotificationSync);
    EXPECT_NE (dynamic_cast<PlotSquare*> (first->shape.get()), nullptr) << classNameOf (first->shape);
    EXPECT_NE (dynamic_cast<PlotSquare*> (second->shape.get()), nullptr) << classNameOf (second->shape);
    // One step covers both pointers. It is worded "Set", not "Convert", and takes its name from
    // the pointer the chooser was made on.
    EXPECT_EQ (steps().joinIntoString ("|"), "Set " + first->shape.getName() + " to Plot Square");

    // The editor must be gone before this body ends, because the accessor and the selection it
    // uses are locals destroyed there.
    closeWidgets();
    selection.clear (false);
}

TEST_F (OwnedPointerWidgetsTest, WithoutAPointerTargetTheChooserIsInert)
{
    // A list is an object but no owned pointer, so the chooser still has its box, with nothing in
    // it to pick.
    auto* widget = makeChooser (&record->items);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getNumItems(), 0);
    EXPECT_TRUE (widget->getOfferedClasses().empty());

    // A read-only pointer: the box takes no clicks.
    auto* locked = makeChooser (&record->lockedShape);
    EXPECT_FALSE (locked->getContentComponent()->isEnabled());
    // The counterpart on a writable pointer shows that the box is disabled by the read-only flag
    // and not in general.
    EXPECT_TRUE (makeChooser (&record->shape)->getContentComponent()->isEnabled());
}

TEST_F (OwnedPointerWidgetsTest, ARepointedChooserOffersTheClassesOfItsNewPointer)
{
    auto* widget = makeChooser (&record->optionalShape);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    ASSERT_EQ (box->getNumItems(), 5);

    // Unlike in the tests of the stacked editors, no updateTarget() follows: the list must be new
    // as soon as the target is set.
    widget->setTarget (&record->noSquares, true);
    EXPECT_EQ (itemTexts (*box), juce::StringArray ("Plot Circle", "Plot Star"));
    EXPECT_EQ (widget->getOfferedClasses().size(), (size_t) 2);
    EXPECT_EQ (box->getText(), "< None >");

    // A pick now is a pick among them: the square of the old list is not offered.
    box->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_NE (dynamic_cast<PlotStar*> (record->noSquares.get()), nullptr) << classNameOf (record->noSquares);
    // The pick must go to the new pointer only; the one shown before stays empty.
    EXPECT_EQ (record->optionalShape.get(), nullptr);
}

TEST_F (OwnedPointerWidgetsTest, TheChooserIsTheDefaultEditorOfOwnedPointers)
{
    // The casts give both entries one type, which the braced list needs, since the two members are
    // of different pointer classes.
    for (auto* pointer : { (zek::Object*) &record->shape, (zek::Object*) &record->anything })
    {
        auto* widget = createDefaultValueWidget (pointer, nullptr);
        ASSERT_NE (widget, nullptr);
        // This editor is not made through the fixture's make(), so the test takes a reference
        // itself and gives it back when done.
        widget->addReference();
        EXPECT_NE (dynamic_cast<ObjectOwnedPointerDefaultWidget*> (widget), nullptr) << widget->getClass()->getClassExpressionText();
        widget->releaseReference (true);
    }
}

//==============================================================================
TEST_F (OwnedPointerWidgetsTest, TypeAndValueShowsTheChooserAndTheEditorOfTheFirstVariable)
{
    auto* widget = make<TypeAndValueObjectOwnedPointerWidget> ("TypeAndValueObjectOwnedPointerWidget", &record->shape,
                                                                true, 240, 24);
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->widget.isVertical());
    ASSERT_EQ (widget->widget.getNumWidgets(), 2);
    auto* chooser = dynamic_cast<ObjectOwnedPointerDefaultWidget*> (widget->widget.getWidget (0));
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getTarget(), &record->shape);
    // The chooser takes 90 of the 240 pixels. The call names juce::Component explicitly so that it
    // is JUCE's own width that is read.
    EXPECT_EQ (chooser->juce::Component::getWidth(), 90);
    auto* slot = widget->getValueSlot();
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->content.get(), nullptr);

    auto* circle = dynamic_cast<PlotCircle*> (shapeOf ("PlotCircle"));
    record->shape.set (circle, true);
    // The slot's content is read again after each change of the shape, because an editor belongs
    // to one held object and does not survive its replacement.
    auto* editor = dynamic_cast<ObjectValueWidget*> (slot->content.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTarget(), &circle->size);

    // A shape without variables: nothing beside the chooser.
    record->shape.set (shapeOf ("PlotStar"), true);
    EXPECT_EQ (slot->content.get(), nullptr);

    // Picked in the chooser: the square's size is edited.
    auto* box = chooser->getContentComponent();
    // The pointer holds the star at this point and the slot is empty, so this pick must convert
    // the object and also fill the slot.
    box->setSelectedId (idOf (*box, "Plot Square"), juce::sendNotificationSync);
    auto* square = dynamic_cast<PlotSquare*> (record->shape.get());
    ASSERT_NE (square, nullptr);
    editor = dynamic_cast<ObjectValueWidget*> (slot->content.get());
    ASSERT_NE (editor, nullptr);
    // The target must be the size of the new square. Comparing addresses rules out an editor still
    // tied to the earlier circle.
    EXPECT_EQ (editor->getTarget(), &square->size);
}

} // namespace
} // namespace flox::test
