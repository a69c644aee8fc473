/*
 * Drives the selection history widget over a small record's selection and checks what it
 * remembers. When the selection changes, the widget moves its copy of the previous one to the back
 * list; previous and next shift copies between the back and forward lists and apply the stored
 * one, and the label follows. The fixture shows the widget before a test body runs, so picks are
 * recorded from the start. The record lives in a space whose service keeps undo steps, which show
 * that navigation changes the selection like any other undoable edit.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Editor/SelectionHistoryWidget.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox::test::selectionhistory
{
namespace
{

/** Four named values, a list of unnamed ones, and the selection the widget follows. */
class HistoryRecord : public zek::Object
{
public:
    HistoryRecord()
    {
        // Selecting the parent depends on these links: it goes from an element to items and from
        // there to the record.
        for (auto* variable : std::initializer_list<zek::Object*> { &alpha, &betaLevel, &gamma, &delta, &items, &selection })
            variable->setParent (this);
    }

    zek::Integer alpha, betaLevel, gamma, delta;
    // The elements have no variable name of their own, so the label shows their value instead,
    // such as "42".
    zek::OwnedVector<zek::Integer> items;
    zek::ObjectSelection selection;
};

// The label takes its names from these declarations; betaLevel is there to show that a name of two
// words is split into "beta level".
class HistoryRecordClass : public zek::CppClassOf<HistoryRecord, HistoryRecordClass>
{
public:
    HistoryRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (HistoryRecord, alpha, "Integer", false),
        ZEK_VARIABLE (HistoryRecord, betaLevel, "Integer", false),
        ZEK_VARIABLE (HistoryRecord, gamma, "Integer", false),
        ZEK_VARIABLE (HistoryRecord, delta, "Integer", false),
        ZEK_VARIABLE (HistoryRecord, items, "OwnedVector(Integer)", false),
        ZEK_VARIABLE (HistoryRecord, selection, "ObjectSelection", false) } }) {}
};

class SelectionHistoryService : public SpaceHistoryService
{
public:
    SelectionHistoryService() : SpaceHistoryService ("selectionHistory") {}
};

using SelectionHistoryServiceClass = SpaceHistoryServiceClassOf<SelectionHistoryService>;

class SelectionHistoryTestLibrary : public zek::Library
{
public:
    SelectionHistoryTestLibrary()               { addRegistrations (rows); }
    // Mirrors the constructor with the same rows, after the library has been undeclared.
    ~SelectionHistoryTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "SelectionHistoryTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<HistoryRecordClass>            ("HistoryRecord"),
        zek::registerClass<SelectionHistoryServiceClass>  ("SelectionHistoryService"),
    };
};

/** A record in a space that records steps, and a history widget over its selection, shown. */
class SelectionHistoryTest : public RecordWidgetTest<FloxModelTest, SelectionHistoryService, HistoryRecord>
{
protected:
    SelectionHistoryTest() : RecordWidgetTest (std::make_unique<SelectionHistoryTestLibrary>(), "HistoryRecord")
    {
        // Runs after the base constructor, which provides the record. The widget's target is the
        // selection itself, not the record.
        history = make<SelectionHistoryWidget> ("SelectionHistoryWidget", &record->selection, true, 300, 24);
    }

    zek::ObjectSelection& selection()   { return record->selection; }

    /** Selects the objects as a user's pick does: one change of the selection. */
    void pick (std::vector<zek::Object*> objects)   { selection().set (objects); }

    /** The button on the trigger (previous, next or selectParent) in the built tree. */
    TriggerDefaultWidget* buttonOn (zek::Trigger& trigger)
    {
        // Null if the content is no stack. Only the stack's direct children are searched, and a
        // button is recognised by the address of its trigger, so its position does not matter.
        auto* stack = dynamic_cast<StackLayout*> (history->getContent());

        if (stack == nullptr)
            return nullptr;

        for (int i = 0; i < stack->getNumWidgets(); ++i)
            if (auto* button = dynamic_cast<TriggerDefaultWidget*> (stack->getWidget (i)))
                if (button->getTarget() == &trigger)
                    return button;

        return nullptr;
    }

    juce::String labelText()
    {
        auto* label = history->selectionLabel.get();
        // The substitute text differs from "<Empty selection>", so a missing label cannot pass for
        // an empty selection.
        return label != nullptr ? label->caption.getValue() : "<no label>";
    }

    SelectionHistoryWidget* history = nullptr;
};

TEST_F (SelectionHistoryTest, TheDescriptionBuildsTheButtonsAndTheLabelAndFillsTheReadOnlyPointers)
{
    ASSERT_NE (history, nullptr);
    auto* stack = dynamic_cast<StackLayout*> (history->getContent());
    ASSERT_NE (stack, nullptr);
    // Three buttons and the label, which sits at index 2.
    ASSERT_EQ (stack->getNumWidgets(), 4);
    EXPECT_FALSE (stack->isVertical());

    struct Case { zek::Trigger* trigger; const char* overlay; const char* tooltip; };
    const Case cases[] = { { &history->previous, "HistoryPrevious.png", "Previous" },
                           { &history->next, "HistoryNext.png", "Next" },
                           { &history->selectParent, "HistoryParent.png", "Parent" } };

    for (auto& c : cases)
    {
        auto* button = buttonOn (*c.trigger);
        ASSERT_NE (button, nullptr) << c.tooltip;
        auto* style = dynamic_cast<ImageButtonStyle*> (button->style.get());
        ASSERT_NE (style, nullptr) << c.tooltip;
        EXPECT_EQ (style->overlay.getValue(), c.overlay);
        EXPECT_EQ (style->customTooltip.getValue(), c.tooltip);
    }

    // The pointers have to refer to the very widgets in the built tree; the display options below
    // act on those.
    EXPECT_EQ (history->selectionLabel.get(), stack->getWidget (2));
    EXPECT_EQ (history->selectParentButton.get(), buttonOn (history->selectParent));
    EXPECT_TRUE (history->selectionLabel->isVisible());
    EXPECT_FALSE (history->selectParentButton->isVisible()) << "the parent button is hidden by default";

    // The options show and hide their widgets.
    history->displaySelectParent.setValue (true);
    EXPECT_TRUE (history->selectParentButton->isVisible());
    history->displaySelectionLabel.setValue (false);
    EXPECT_FALSE (history->selectionLabel->isVisible());

    auto* cls = zek::findClass ("SelectionHistoryWidget");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getStringAttribute ("floxSourceCodeOrigin", {}), "Libraries/Flox/Editor/SelectionHistoryWidget.flox");
}

TEST_F (SelectionHistoryTest, PreviousAndNextWalkTheHistoryAndANewPickDropsTheForwardList)
{
    auto* previousButton = buttonOn (history->previous);
    auto* nextButton = buttonOn (history->next);
    ASSERT_NE (previousButton, nullptr);
    ASSERT_NE (nextButton, nullptr);
    // The empty selection the widget starts with is not a state to go back to, so even the first
    // pick adds nothing to the back list.
    EXPECT_FALSE (previousButton->isEditable.getValue()) << "nothing to go back to yet";
    EXPECT_FALSE (nextButton->isEditable.getValue());

    pick ({ &record->alpha });
    pick ({ &record->betaLevel });
    pick ({ &record->gamma });
    EXPECT_TRUE (previousButton->isEditable.getValue());
    EXPECT_FALSE (nextButton->isEditable.getValue());
    // Drops the steps recorded by the three picks, so that steps() below holds only those made by
    // navigation.
    service->history.clear ("Open");

    // Before this the back list is alpha, betaLevel and the current selection gamma. The first
    // trigger applies betaLevel and moves gamma forward; the second applies alpha and moves
    // betaLevel forward, leaving gamma, betaLevel.
    history->previous.trig();
    history->previous.trig();
    EXPECT_EQ (selection().getObjects(), std::vector<zek::Object*> { &record->alpha });
    EXPECT_EQ (labelText(), "alpha");
    ASSERT_EQ (history->getForwardList().getNumElements(), 2);
    auto* forwardFirst = dynamic_cast<zek::ObjectSelection*> (history->getForwardList().getElement (0));
    auto* forwardLast = dynamic_cast<zek::ObjectSelection*> (history->getForwardList().getElement (1));
    ASSERT_TRUE (forwardFirst != nullptr && forwardLast != nullptr);
    EXPECT_EQ (forwardFirst->first(), &record->gamma);
    EXPECT_EQ (forwardLast->first(), &record->betaLevel) << "the most recent last";
    EXPECT_FALSE (previousButton->isEditable.getValue()) << "back at the start";
    EXPECT_TRUE (nextButton->isEditable.getValue());

    // Each step applied the stored selection as one undoable change of the selection.
    const auto applied = steps();
    ASSERT_EQ (applied.size(), 2) << applied.joinIntoString (" | ");
    EXPECT_TRUE (applied[0].startsWith ("Change ")) << applied[0];
    // Both steps change the same selection object, so they carry the same text.
    EXPECT_EQ (applied[0], applied[1]);

    // Takes the last entry of the forward list, betaLevel, and moves alpha back, so one entry
    // remains on each side.
    history->next.trig();
    EXPECT_EQ (selection().getObjects(), std::vector<zek::Object*> { &record->betaLevel });
    EXPECT_EQ (labelText(), "beta level");
    EXPECT_EQ (history->getBackList().getNumElements(), 1);
    EXPECT_EQ (history->getForwardList().getNumElements(), 1);

    // A pick of the user's own: the way forward is gone, the way back kept.
    pick ({ &record->delta });
    EXPECT_TRUE (history->getForwardList().isEmpty());
    EXPECT_FALSE (nextButton->isEditable.getValue());
    ASSERT_EQ (history->getBackList().getNumElements(), 2);
    // The selection left by the pick goes to the end: the back list is now alpha, betaLevel.
    EXPECT_EQ (dynamic_cast<zek::ObjectSelection*> (history->getBackList().getElement (1))->first(), &record->betaLevel);

    // Navigation with an empty list still moves the current state over, and applies nothing.
    history->next.trig();
    EXPECT_EQ (selection().getObjects(), std::vector<zek::Object*> { &record->delta });
    // The back list is alpha, betaLevel, delta: delta was moved over although there was nothing to
    // apply, and it is still selected.
    EXPECT_EQ (history->getBackList().getNumElements(), 3);
}

TEST_F (SelectionHistoryTest, TheLabelNamesTheSelection)
{
    EXPECT_EQ (labelText(), "<Empty selection>");

    pick ({ &record->alpha, &record->betaLevel });
    // Several objects are named in the order of the selection, separated by commas.
    EXPECT_EQ (labelText(), "alpha, beta level");

    auto* item = new zek::Integer();
    item->setValue (42, zek::Notify::no);
    // The vector takes over the new item; without a place in the record it would have neither
    // owner nor parent.
    record->items.append (item, true);
    pick ({ item });
    EXPECT_EQ (labelText(), "42") << "an object that is no declared variable reads as its text";

    auto* label = history->selectionLabel.get();
    ASSERT_NE (label, nullptr);
    auto* background = dynamic_cast<UniformWidgetBackground*> (label->background.get());
    ASSERT_NE (background, nullptr);
    EXPECT_EQ (background->color.getColour(), juce::Colours::transparentBlack) << "opaque black means no colour";
    EXPECT_EQ (label->justification.getValue(), (juce::int64) zek::Justification::middleLeft);

    pick ({});
    EXPECT_EQ (labelText(), "<Empty selection>");
}

TEST_F (SelectionHistoryTest, ASelectionWhoseObjectsWereDeletedDropsOutAtTheNextPick)
{
    auto* first = new zek::Integer();
    auto* second = new zek::Integer();
    record->items.append (first, true);
    record->items.append (second, true);

    pick ({ first });
    pick ({ &record->alpha });
    pick ({ second, &record->gamma });
    // Three picks give two entries, {first} and {alpha}; the third, {second, gamma}, is still the
    // current selection.
    ASSERT_EQ (history->getBackList().getNumElements(), 2);

    // The pointer first must not be used after this, as the vector owned the object.
    record->items.remove (first, true);
    // This pick adds {second, gamma} and drops the entry that has become empty, so the count stays
    // at 2 + 1 - 1 = 2.
    pick ({ &record->delta });

    // {first} is gone; {alpha} and {second, gamma} stay.
    ASSERT_EQ (history->getBackList().getNumElements(), 2);
    EXPECT_EQ (dynamic_cast<zek::ObjectSelection*> (history->getBackList().getElement (0))->first(), &record->alpha);

    // A selection that lost one of its objects keeps the others.
    record->items.remove (second, true);
    pick ({ &record->betaLevel });
    // The entries are now {alpha}, {gamma} and {delta}. The middle one was {second, gamma} and
    // stays because one of its objects is left.
    ASSERT_EQ (history->getBackList().getNumElements(), 3);
    auto* partly = dynamic_cast<zek::ObjectSelection*> (history->getBackList().getElement (1));
    EXPECT_EQ (partly->getObjects(), std::vector<zek::Object*> { &record->gamma });
}

TEST_F (SelectionHistoryTest, ParentSelectsTheCommonParentOfTheSelection)
{
    auto* first = new zek::Integer();
    auto* second = new zek::Integer();
    record->items.append (first, true);
    record->items.append (second, true);

    // isEditable() expects a declarator for the variables it depends on; the test wants just the
    // answer and passes one that ignores them.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    // An empty selection has no common parent, so there is nothing to select and the trigger is
    // not editable.
    EXPECT_EQ (history->getParentToSelect (selection()), nullptr);
    EXPECT_FALSE (history->selectParent.isEditable (ignored));

    pick ({ first, second });
    EXPECT_EQ (history->getParentToSelect (selection()), &record->items);
    history->selectParent.trig();
    EXPECT_EQ (selection().getObjects(), std::vector<zek::Object*> { &record->items });

    // The vector has a parent as well, the record, so another step up is possible.
    EXPECT_TRUE (history->selectParent.isEditable (ignored));

    // Again: one level further up, each step a change the history records.
    history->selectParent.trig();
    EXPECT_EQ (selection().getObjects(), std::vector<zek::Object*> { (zek::Object*) record });
    // The entries are {first, second} and {items}; the record is the current selection and not yet
    // in the list.
    EXPECT_EQ (history->getBackList().getNumElements(), 2);
    EXPECT_EQ (labelText(), record->getClassFriendlyName()) << "the selection's owner is named, not written out";

    // Objects of different parents: their nearest common ancestor.
    pick ({ first, &record->alpha });
    // first reaches the record through items, alpha reaches it directly, so the record is the
    // nearest object above both.
    EXPECT_EQ (history->getParentToSelect (selection()), (zek::Object*) record);
}

TEST_F (SelectionHistoryTest, ClosingTheWidgetForgetsTheHistory)
{
    pick ({ &record->alpha });
    pick ({ &record->betaLevel });
    ASSERT_FALSE (history->getBackList().isEmpty());

    history->deinitialize();
    EXPECT_TRUE (history->getBackList().isEmpty());
    // The copy of the current selection is dropped too, so nothing from before the closing can
    // enter the list later.
    EXPECT_EQ (history->getCurrentCopy(), nullptr);

    // Changes while closed are not recorded.
    pick ({ &record->gamma });
    EXPECT_TRUE (history->getBackList().isEmpty());

    showWidget (*history, 300, 24);
    // On opening again the widget reads the selection as it is now, including the change made
    // while it was closed.
    EXPECT_EQ (labelText(), "gamma");
    pick ({ &record->delta });
    // The one entry is gamma, the selection found on opening; alpha and betaLevel do not come
    // back.
    EXPECT_EQ (history->getBackList().getNumElements(), 1);
}

} // namespace
} // namespace flox::test::selectionhistory
