/*
 * Checks the widget that shows which object a weak pointer points at and lets the user connect,
 * disconnect or drag that object. The fixture builds a holder with named objects and several
 * pointers as the root of a recording space, and the widgets under test are put on those pointers.
 * Changes reach the label when the widget paints, so the tests paint it through paintedText before
 * they compare its text. Drops and mouse presses are handed straight to the widget's handlers, and
 * the pointer, the history steps and the label are examined afterwards.
 */
#include "Flox/Core/DragDescription.h"
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** The pointers' target class, a subclass of it, and an unrelated class. */
class PointedLamp : public zek::NameableObject {};
class PointedSpot : public PointedLamp {};
// Shares just the nameable base with the lamps, so a typed lamp pointer must refuse it while an
// untyped pointer takes it.
class PointedCrate : public zek::NameableObject {};

/** Objects to point at (one owned, so that it can be deleted) and the pointers: lamp names an empty
    text, bare is untyped and names none, fixed is read-only. */
class PointerHolder : public zek::Object
{
public:
    PointedLamp lampA, lampB;
    PointedSpot spot;
    PointedCrate crate;
    // The weak pointers do not own what they point at, whereas this one does: setting it to null
    // deletes its lamp, which is how a test makes a pointed object vanish.
    zek::OwnedPointer<PointedLamp> spare;
    zek::WeakPointer<PointedLamp> lamp, fixed;
    zek::ObjectWeakPointer bare, blankText;
};

struct PointedLampClass : zek::CppClassOf<PointedLamp, PointedLampClass>
{
    PointedLampClass() : CppClassOf ({ "NameableObject", false }) {}
};

struct PointedSpotClass : zek::CppClassOf<PointedSpot, PointedSpotClass>
{
    // The base is given by its registered name and has to match the C++ inheritance, since a spot
    // is expected to be accepted wherever a lamp is.
    PointedSpotClass() : CppClassOf ({ "PointedLamp", false }) {}
};

struct PointedCrateClass : zek::CppClassOf<PointedCrate, PointedCrateClass>
{
    PointedCrateClass() : CppClassOf ({ "NameableObject", false }) {}
};

struct PointerHolderClass : zek::CppClassOf<PointerHolder, PointerHolderClass>
{
    // The inner quotes belong to the attribute's value, which is written as a string literal
    // inside the C++ string.
    PointerHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (PointerHolder, lampA, "PointedLamp", false),
        ZEK_VARIABLE (PointerHolder, lampB, "PointedLamp", false),
        ZEK_VARIABLE (PointerHolder, spot, "PointedSpot", false),
        ZEK_VARIABLE (PointerHolder, crate, "PointedCrate", false),
        ZEK_VARIABLE (PointerHolder, spare, "OwnedPointer(PointedLamp)", false),
        ZEK_VARIABLE (PointerHolder, lamp, "WeakPointer(PointedLamp)", false, { { "textWhenEmpty", "\"No lamp\"" } }),
        ZEK_VARIABLE (PointerHolder, fixed, "WeakPointer(PointedLamp)", true),
        ZEK_VARIABLE (PointerHolder, bare, "ObjectWeakPointer", false),
        ZEK_VARIABLE (PointerHolder, blankText, "ObjectWeakPointer", false, { { "textWhenEmpty", "\"\"" } }) } }) {}
};

class WeakPointerWidgetTestLibrary : public zek::Library
{
public:
    WeakPointerWidgetTestLibrary()              { addRegistrations (rows); }
    ~WeakPointerWidgetTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "WeakPointerWidgetTests"; }

private:
    // The constructor and the destructor both go through this table, so a class added here is also
    // removed again. PointedLamp stands before the classes that name it.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<PointedLampClass>    ("PointedLamp"),
        zek::registerClass<PointedSpotClass>    ("PointedSpot"),
        zek::registerClass<PointedCrateClass>   ("PointedCrate"),
        zek::registerClass<PointerHolderClass>  ("PointerHolder"),
    };
};

//==============================================================================
/** A pointer holder as the root of a space that records transactions: its lamps "Lamp A" and
    "Lamp B", "Spot" and "Crate" (named after their variables), an owned lamp "Spare", and lamp
    pointing at Lamp B. */
class WeakPointerWidgetTest : public ChoiceWidgetTest
{
protected:
    WeakPointerWidgetTest()
    {
        // The library comes first, because the findClass calls below look its classes up by name.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WeakPointerWidgetTestLibrary>());
        holder = dynamic_cast<PointerHolder*> (zek::findClass ("PointerHolder")->createObject());
        holder->spare.set (dynamic_cast<PointedLamp*> (zek::findClass ("PointedLamp")->createObject()), false);
        service->space.setRootObject (holder, true);

        holder->spare->name.setValue ("Spare", zek::Notify::no);
        holder->lamp.set (&holder->lampB, false);
        // Clearing comes last, so that none of the set-up counts as a step and a test's first
        // change is the first entry that steps() returns.
        service->history.clear ("Open");
    }

    ~WeakPointerWidgetTest() override
    {
        // The widgets go first, as their targets are the holder's pointers. Transactions end
        // before the space is emptied, so the clearing is not recorded, and the library is removed
        // once the objects of its classes are gone.
        closeWidgets();
        service->space.disableTransactions();
        service->space.clear();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("WeakPointerWidgetTests");
    }

    ObjectWeakPointerDefaultWidget* makePointerWidget (zek::Object* target)
    {
        return make<ObjectWeakPointerDefaultWidget> ("ObjectWeakPointerDefaultWidget", target, true, 120, 20);
    }

    /** The label's text once the widget has painted. */
    static juce::String paintedText (ObjectWeakPointerDefaultWidget& widget)
    {
        // Taking a snapshot makes the widget paint without a window. The image is thrown away;
        // what counts is that painting brings the caption up to date.
        widget.createComponentSnapshot (widget.getLocalBounds());
        return widget.widget.caption.getValue();
    }

    /** What JUCE hands a drop target for a drag of objects. */
    static juce::DragAndDropTarget::SourceDetails dragOf (const std::vector<zek::Object*>& objects)
    {
        zek::ObjectSelection selection;

        for (auto* object : objects)
            selection.add (object, false);

        // The var takes its own reference to the description, so the description outlives this
        // function's pointer and stays valid in the returned details.
        DragDescription::Ptr description (new DragDescription (selection, 0));
        return { juce::var (description.get()), nullptr, { 5, 5 } };
    }

    /** Whether the painted pixel is the opaque colour expected, give or take rounding. */
    static bool nearColour (juce::Colour painted, juce::Colour expected)
    {
        // Each colour channel may differ by up to 3 levels, so 100 against 103 passes and 100
        // against 104 does not. Alpha is not compared.
        const auto e = expected.withAlpha (1.0f);
        return std::abs (painted.getRed() - e.getRed()) <= 3 && std::abs (painted.getGreen() - e.getGreen()) <= 3
                && std::abs (painted.getBlue() - e.getBlue()) <= 3;
    }

    PointerHolder* holder = nullptr;
};

//==============================================================================
TEST_F (WeakPointerWidgetTest, TheLabelShowsTheNameOrTheEmptyTextAndFollowsAtTheNextPaint)
{
    // The variable is read-only for the widget, yet code can still set it. This gives a lamp
    // pointer that holds a subclass object.
    holder->fixed.set (&holder->spot, false);
    zek::Object* notAPointer = &holder->lampA;

    const struct { const char* label; zek::Object* target; const char* text; } cases[] =
    {
        { "set",                          &holder->lamp,      "Lamp B" },
        { "subclass object",              &holder->fixed,     "Spot" },
        { "null, no declared text",       &holder->bare,      "<null>" },
        { "null, an empty declared text", &holder->blankText, "<null>" },
        { "no target",                    nullptr,            "<null>" },
        { "not a weak pointer",           notAPointer,        "<null>" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* widget = makePointerWidget (c.target);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getText(), c.text);
        EXPECT_EQ (paintedText (*widget), c.text);
    }

    // The declared text of an emptied pointer; the pointer's class is not asked.
    auto* widget = makePointerWidget (&holder->lamp);
    ASSERT_NE (widget, nullptr);
    // From here on a widget that already exists is reused, to show that it follows later changes
    // and not just the state it was made with.
    holder->lamp.set (nullptr, true);
    EXPECT_EQ (paintedText (*widget), "No lamp");

    // A rename and a deletion of the pointed object reach the label at the next paint.
    holder->lamp.set (holder->spare.get(), true);
    EXPECT_EQ (paintedText (*widget), "Spare");
    holder->spare->name.setValue ("Renamed");
    EXPECT_EQ (paintedText (*widget), "Renamed");
    // Deletes the lamp without touching the weak pointer, which has to empty itself. The label
    // then falls back to the declared text.
    holder->spare.set (nullptr, true);
    EXPECT_EQ (paintedText (*widget), "No lamp");
}

TEST_F (WeakPointerWidgetTest, TheLabelHasItsMarginsAndTheWidgetTheValueWidgetSize)
{
    auto* widget = makePointerWidget (&holder->lamp);
    ASSERT_NE (widget, nullptr);

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    // The widget under test is 120 wide, so the answer of 80 shows that the default size does not
    // depend on the current bounds either.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (80, 20)) << "whatever the label measures";

    EXPECT_EQ (widget->widget.getParent(), widget);
    // The label keeps 6 pixels free on both sides: 120 - 2 * 6 = 108.
    EXPECT_EQ (widget->widget.getComponent()->getBounds(), juce::Rectangle<int> (6, 0, 108, 20));
    EXPECT_EQ ((int) widget->widget.fontSize.getValue(), 11);
    EXPECT_EQ (widget->widget.justification.getValue(), zek::Justification::middleLeft);
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());
}

TEST_F (WeakPointerWidgetTest, OnlyOneObjectOfTheTargetClassOnAnEditablePointerIsTaken)
{
    // Refused cases differ from an accepted one in a single respect. The read-only pointer is
    // offered a lamp that an editable one takes, and the two dragged objects would each be taken
    // alone.
    const struct { const char* label; zek::Object* target; std::vector<zek::Object*> dragged; bool taken; } cases[] =
    {
        { "one of the class",          &holder->lamp,  { &holder->lampA },                  true },
        { "one of a subclass",         &holder->lamp,  { &holder->spot },                   true },
        { "any object, untyped",       &holder->bare,  { &holder->crate },                  true },
        { "an unrelated class",        &holder->lamp,  { &holder->crate },                  false },
        { "two of the class",          &holder->lamp,  { &holder->lampA, &holder->spot },   false },
        { "nothing",                   &holder->lamp,  {},                                  false },
        { "a read-only pointer",       &holder->fixed, { &holder->lampA },                  false },
        { "no target",                 nullptr,        { &holder->lampA },                  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* widget = makePointerWidget (c.target);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->isInterestedInDragSource (dragOf (c.dragged)), c.taken);
    }

    // A drag of something else than objects.
    auto* widget = makePointerWidget (&holder->lamp);
    ASSERT_NE (widget, nullptr);
    // The description is a plain string here and not a DragDescription, so the widget has to check
    // its type before reading objects from it.
    EXPECT_FALSE (widget->isInterestedInDragSource ({ juce::var ("text"), nullptr, {} }));
}

TEST_F (WeakPointerWidgetTest, ADropConnectsThePointerInOneNamedStep)
{
    auto* widget = makePointerWidget (&holder->lamp);
    ASSERT_NE (widget, nullptr);

    const auto drag = dragOf ({ &holder->spot });
    // The drop follows without an itemDragExit, so itemDropped has to end the hovering itself, or
    // the outline would stay.
    widget->itemDragEnter (drag);
    EXPECT_TRUE (widget->isDragHovering());
    widget->itemDropped (drag);
    EXPECT_FALSE (widget->isDragHovering());

    EXPECT_EQ (holder->lamp.get(), &holder->spot);
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Pointer Holder Lamp to Spot");
    EXPECT_EQ (paintedText (*widget), "Spot");
}

TEST_F (WeakPointerWidgetTest, AHoveringDragIsOutlined)
{
    auto* widget = makePointerWidget (&holder->lamp);
    ASSERT_NE (widget, nullptr);
    // The colour is looked up with the widget's parents included and not written out here, so the
    // test holds under another colour scheme too.
    const auto indicator = widget->findColour (ObjectWeakPointerDefaultWidget::dragHoverColourId, true);

    const auto drag = dragOf ({ &holder->lampA });
    widget->itemDragEnter (drag);
    auto image = widget->createComponentSnapshot (widget->getLocalBounds());
    // One pixel on the left edge and one in the second row from the top, away from the corners.
    // The latter is checked again after the drag has left, when it must have lost the colour.
    EXPECT_TRUE (nearColour (image.getPixelAt (0, 10), indicator));
    EXPECT_TRUE (nearColour (image.getPixelAt (60, 1), indicator));

    widget->itemDragExit (drag);
    EXPECT_FALSE (widget->isDragHovering());
    image = widget->createComponentSnapshot (widget->getLocalBounds());
    EXPECT_FALSE (nearColour (image.getPixelAt (60, 1), indicator));
}

TEST_F (WeakPointerWidgetTest, ARightClickOffersToDisconnectASetPointerOnly)
{
    auto* widget = makePointerWidget (&holder->lamp);
    auto* empty = makePointerWidget (&holder->bare);
    ASSERT_TRUE (widget != nullptr && empty != nullptr);

    juce::StringArray shown;
    int answer = 0;
    // Stands in for showing the menu: it records the entries and returns the chosen id, where 0
    // means dismissed. Both variables are captured by reference, so changing answer later steers
    // both widgets' copies of the function.
    const auto seam = [&shown, &answer] (juce::PopupMenu& menu)
    {
        // An entry is written as its id, a colon and its text, with a suffix for a disabled or
        // ticked one. shown is not cleared between presses, so it is compared before the second
        // menu adds to it.
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            shown.add (juce::String (items.getItem().itemID) + ":" + items.getItem().text
                       + (items.getItem().isEnabled ? "" : " disabled") + (items.getItem().isTicked ? " ticked" : ""));
        return answer;
    };
    widget->showMenu = seam;
    empty->showMenu = seam;

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto press = [] (ObjectWeakPointerDefaultWidget& w, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        w.mouseDown (juce::MouseEvent (source, { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &w, &w,
                                       juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false));
    };

    // Two presses that must open nothing: the right button on a null pointer and the left button
    // on a set one. Only then does an empty list cover both conditions.
    press (*empty, right);
    press (*widget, left);
    EXPECT_TRUE (shown.isEmpty()) << "no menu for a null pointer, nor for the left button";

    // Dismissed: nothing changes.
    press (*widget, right);
    EXPECT_EQ (shown.joinIntoString ("|"), "1:Disconnect from Lamp B");
    EXPECT_EQ (holder->lamp.get(), &holder->lampB);
    EXPECT_TRUE (steps().isEmpty());

    // With this answer the same press picks the entry. The step takes the entry's own text, naming
    // the lamp that was connected before the pointer became null.
    answer = ObjectWeakPointerDefaultWidget::disconnectItemId;
    press (*widget, right);
    EXPECT_EQ (holder->lamp.get(), nullptr);
    EXPECT_EQ (steps().joinIntoString ("|"), "Disconnect from Lamp B");
    EXPECT_EQ (paintedText (*widget), "No lamp");
}

TEST_F (WeakPointerWidgetTest, ADragOutCarriesThePointedObject)
{
    auto* widget = makePointerWidget (&holder->lamp);
    auto* empty = makePointerWidget (&holder->bare);
    ASSERT_TRUE (widget != nullptr && empty != nullptr);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Ctrl is held together with the left button, so that isCopy below can show that the modifiers
    // come from this event.
    const juce::MouseEvent event (source, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                                | juce::ModifierKeys::ctrlModifier),
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, widget, widget, juce::Time::getCurrentTime(),
                                  { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);

    auto carried = widget->getDragDescription (event, widget->widget);
    auto* description = dynamic_cast<DragDescription*> (carried.get());
    ASSERT_NE (description, nullptr);
    // The drag carries the lamp itself and not the pointer or its holder, so it can be dropped on
    // another pointer of that class.
    EXPECT_EQ (description->getObjects().getObjects(), std::vector<zek::Object*> { &holder->lampB });
    EXPECT_TRUE (description->isCopy()) << "the event's modifier keys travel";

    // The same event is used for the empty widget, so the null pointer is what makes the result
    // null. Callers must expect that.
    EXPECT_EQ (empty->getDragDescription (event, empty->widget), nullptr) << "nothing to drag";
}

} // namespace
} // namespace flox::test
