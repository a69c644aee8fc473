/*
 * Checks the editors of containers that own their objects: a vector shown as a table of its
 * elements, and a pointer shown as a chooser above the editor of the object it holds. The fixture
 * works on the items, others and holder members of a command test record and creates the editors
 * by class name. Small helper classes supply the surroundings: a vector declared not editable, an
 * editor that logs when its table is in place, a context that answers questions and a view that
 * logs sections. The tests fire triggers, retarget editors or change the containers, then compare
 * elements, selected rows and history steps.
 */
#include "Flox/Command/Tests/CommandTestSupport.h"
#include "Flox/Editor/ObjectOwnedPointerEditor.h"
#include "Flox/Editor/ObjectOwnedVectorEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/ValueWidget/ObjectOwnedPointerDefaultWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test
{
namespace
{

/** A holder whose vector is declared not editable. */
class OceFixedHolder : public zek::Object
{
public:
    OceFixedHolder()    { fixed.setParent (this); }

    zek::ObjectOwnedVector fixed;
};

class OceFixedHolderClass : public zek::CppClassOf<OceFixedHolder, OceFixedHolderClass>
{
public:
    // The "editable" tag sits on this variable and not on the vector class, so the record's
    // vectors, of the same class, are unaffected.
    OceFixedHolderClass() : CppClassOf ({ "Object", false, {},
        { ZEK_VARIABLE (OceFixedHolder, fixed, "OwnedVector(CmdItem)", false, { { "editable", "false" } }) } }) {}
};

/** A vector editor that notes, at each targetChanged, whether its table was shown by then: the
    table widget over the table, in the layout, the layout a child of the editor. */
class OceWatchingEditor : public ObjectOwnedVectorEditor
{
public:
    void targetChanged() override
    {
        // The base runs first, so the note describes the state once the editor's own handling of
        // the target is done.
        ObjectOwnedVectorEditor::targetChanged();
        auto* shown = getTableWidget();
        auto* layout = widget.getComponent();
        // The null checks come first in the chain, so a call made before the table or the layout
        // exists is noted as "not shown" and does no harm. The cast picks the juce::Component base
        // of the editor to compare with the parent.
        const bool ready = shown != nullptr && getTable() != nullptr && shown->getTarget() == getTable()
                            && layout != nullptr && layout->getParentComponent() == static_cast<juce::Component*> (this);
        notes.add (ready ? "shown" : "not shown");
    }

    // One entry per call, in order, so a test can look at the last one.
    juce::StringArray notes;
};

class OceWatchingEditorClass : public zek::CppClassOf<OceWatchingEditor, OceWatchingEditorClass>
{
public:
    // Names the vector editor's class as base and adds no variables, so the watching editor is
    // created and used like the real one.
    OceWatchingEditorClass() : CppClassOf ({ "ObjectOwnedVectorEditor" }) {}
};

/** The command test classes, a holder of a vector declared not editable and the watching editor. */
class OwnedEditorTestLibrary : public CommandTestLibrary
{
public:
    // Adds to what the base library already registers, so tests can create both the usual command
    // classes and these two by name.
    OwnedEditorTestLibrary()
    {
        addClass<OceFixedHolderClass> ("OceFixedHolder");
        addClass<OceWatchingEditorClass> ("OceWatchingEditor");
    }

    juce::String getLibraryName() const override    { return "OwnedEditorTest"; }
};

/** Answers every question with its first or second answer, and keeps what it was asked. */
class OceAnsweringContext : public zek::ExecutionContext
{
public:
    explicit OceAnsweringContext (bool yes) : answerYes (yes) {}

    // A true result means the first answer, here "Yes". Setting canceled to false makes a "No" a
    // real answer and not a cancelled question.
    bool ask (const juce::String& question, bool& canceled, const juce::String& first,
              const juce::String& second, const juce::String&) override
    {
        // Question and answers are joined into one string, so a single comparison covers the
        // wording and the order of the answers.
        asked.add (question + " | " + first + " | " + second);
        canceled = false;
        return answerYes;
    }

    bool answerYes;
    juce::StringArray asked;
};

/** Keeps the sections a context enters, and what it asks. */
class OceSectionLog : public zek::ExecutionContextView
{
public:
    // Writes into a list that belongs to the test, because the view itself is handed over to the
    // context as a unique_ptr.
    explicit OceSectionLog (juce::StringArray& target) : log (target) {}

    void enterSection (const juce::String& name) override   { log.add ("enter " + name); }
    void leaveSection() override                             { log.add ("leave"); }

    juce::StringArray& log;
};

class OwnedContainerEditorTest : public RecordWidgetTest<FloxModelTest, CmdService, CmdRecord>
{
protected:
    OwnedContainerEditorTest() : RecordWidgetTest (std::make_unique<OwnedEditorTestLibrary>(), "CmdRecord") {}

    // Creates the item through its registered class, so the library has to be in place first. The
    // name is set silently, before a container holds the item.
    static CmdItem* newItem (const juce::String& text)
    {
        auto* item = dynamic_cast<CmdItem*> (zek::findClass ("CmdItem")->createObject());
        item->name.setValue (text, zek::Notify::no);
        return item;
    }

    // The tests call this before they open an editor, so the elements are there when the table is
    // first built.
    static void fill (zek::ObjectOwnedVector& vector, std::initializer_list<const char*> texts)
    {
        for (auto* text : texts)
            vector.append (newItem (text), false);
    }

    // The true makes an editor that is already initialized, at 400 x 300. Tests that need one not
    // yet initialized call make with false themselves.
    ObjectOwnedVectorEditor* makeVectorEditor (zek::Object* target)
    {
        return make<ObjectOwnedVectorEditor> ("ObjectOwnedVectorEditor", target, true, 400, 300);
    }

    // The targets of the selected rows, that is, the vector's elements and not the row objects.
    static std::vector<zek::Object*> selected (Table& table)     { return table.selectedRowTargets.getObjects(); }
};

} // namespace

//==============================================================================
TEST_F (OwnedContainerEditorTest, AVectorEditorShowsItsElementsAndSelectsTheFirstOnly)
{
    fill (record->items, { "a", "b", "c" });
    auto* editor = makeVectorEditor (&record->items);
    ASSERT_NE (editor, nullptr);

    auto* table = editor->getTable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (editor->getTableWidget(), editor->widget.content.get());
    ASSERT_NE (editor->getTableWidget(), nullptr);
    EXPECT_EQ (editor->getTableWidget()->getTarget(), table);
    EXPECT_TRUE (editor->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_TRUE (editor->layoutOptions.stretchInParentVertical.getValue());

    // The vector's own row is the hidden root: one accessible row per element.
    EXPECT_EQ (table->getNumAccessibleRows(), 3);
    EXPECT_TRUE (table->header.stretchToFit.getValue());
    // Three elements, but just the first is selected as the editor opens.
    EXPECT_EQ (selected (*table), std::vector<zek::Object*> ({ record->items.getElement (0) }));

    // An empty vector selects nothing.
    auto* emptyEditor = makeVectorEditor (&record->others);
    // An empty vector still gets its table, with no rows in it, so callers need not treat it as a
    // missing editor.
    ASSERT_NE (emptyEditor->getTable(), nullptr);
    EXPECT_EQ (emptyEditor->getTable()->getNumAccessibleRows(), 0);
    EXPECT_TRUE (selected (*emptyEditor->getTable()).empty());
}

TEST_F (OwnedContainerEditorTest, ATableBasedWidgetTellsItsTargetChangedLastWhenItIsShown)
{
    fill (record->items, { "a" });
    // Made with false, so that initialize() can be called by hand below, after the bounds are set.
    auto* editor = make<OceWatchingEditor> ("OceWatchingEditor", &record->items, false);
    ASSERT_NE (editor, nullptr);
    // Drops the notes from creation, so that what remains comes from initialize().
    editor->notes.clear();

    // The qualified name calls juce's own setBounds and passes by functions of the same name in
    // derived classes.
    editor->juce::Component::setBounds (0, 0, 400, 300);
    editor->initialize();
    // Stops the test if there are no notes, as the next line reads the last one. Earlier notes may
    // say "not shown"; what counts is that the final call finds the table in place.
    ASSERT_FALSE (editor->notes.isEmpty());
    EXPECT_EQ (editor->notes[editor->notes.size() - 1], "shown") << editor->notes.joinIntoString (", ");
}

TEST_F (OwnedContainerEditorTest, RetargetingKeepsTheTableForTheSameClassAndDropsItForAnother)
{
    fill (record->items, { "a", "b" });
    fill (record->others, { "x" });
    auto* editor = makeVectorEditor (&record->items);
    auto* table = editor->getTable();
    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (table, nullptr);
    ASSERT_NE (tableWidget, nullptr);

    // Another vector: the same table and widget, configured for it.
    editor->setTarget (&record->others, true);
    // Comparing pointers shows that the table and its widget are reused and not rebuilt. Their
    // contents still change: one row for "x", which is selected as the first element.
    ASSERT_EQ (editor->getTable(), table);
    ASSERT_EQ (editor->getTableWidget(), tableWidget);
    EXPECT_EQ (table->getNumAccessibleRows(), 1);
    EXPECT_EQ (selected (*table), std::vector<zek::Object*> ({ record->others.getElement (0) }));

    // A target of another class leaves the editor empty; a vector again builds anew.
    editor->setTarget (&record->holder, true);
    // The holder is an owned pointer and not a vector, so the editor drops its table. The local
    // table and tableWidget are out of date from here on, and the checks below ask the editor
    // again.
    EXPECT_EQ (editor->getTable(), nullptr);
    EXPECT_EQ (editor->widget.content.get(), nullptr);
    editor->setTarget (&record->items, true);
    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_EQ (editor->getTable()->getNumAccessibleRows(), 2);
    EXPECT_NE (editor->getTableWidget(), nullptr);

    // Deinitialized, nothing is kept.
    editor->deinitialize();
    EXPECT_EQ (editor->getTable(), nullptr);
    EXPECT_EQ (editor->widget.content.get(), nullptr);
}

TEST_F (OwnedContainerEditorTest, ClearingAsksFirstAndClearsInOneNamedStep)
{
    fill (record->items, { "a", "b" });
    auto* editor = makeVectorEditor (&record->items);
    auto* table = editor->getTable();
    ASSERT_NE (table, nullptr);
    // Kept to show that answering "No" leaves the row selection alone as well as the elements.
    auto* first = record->items.getElement (0);
    // A copy of the step names so far, so the checks do not depend on what the setup may have
    // recorded.
    const auto stepsBefore = steps();

    // "No": nothing changes, the section is still entered and left.
    {
        OceAnsweringContext no (false);
        juce::StringArray sections;
        no.addView (std::make_unique<OceSectionLog> (sections));
        // The context is passed in, so the test decides the answer; the trigger further down uses
        // the service's context instead.
        editor->clearAfterAsking (no);
        EXPECT_EQ (no.asked.joinIntoString ("\n"), "Are you sure to clear Items? | Yes | No");
        // Entered and left once each: the section is closed on the refusing path too.
        EXPECT_EQ (sections.joinIntoString ("\n"), "enter Clear\nleave");
        EXPECT_EQ (record->items.getNumElements(), 2);
        EXPECT_EQ (selected (*table), std::vector<zek::Object*> ({ first }));
        EXPECT_EQ (steps().joinIntoString ("\n"), stepsBefore.joinIntoString ("\n"));
    }

    // The trigger asks the service's context, which cannot ask: nothing is cleared.
    editor->clear.trig();
    EXPECT_EQ (record->items.getNumElements(), 2);

    // "Yes": the selection emptied and the vector cleared in one undoable step.
    OceAnsweringContext yes (true);
    editor->clearAfterAsking (yes);
    EXPECT_EQ (yes.asked.size(), 1);
    EXPECT_EQ (record->items.getNumElements(), 0);
    EXPECT_TRUE (selected (*table).empty());
    auto expected = stepsBefore;
    // One new step in total. Emptying the row selection must not add a step of its own.
    expected.add ("Clear Items");
    EXPECT_EQ (steps().joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST_F (OwnedContainerEditorTest, AddRunsTheVectorsCreateCommandOnce)
{
    fill (record->items, { "a" });
    auto* editor = makeVectorEditor (&record->items);

    editor->add.trig();
    // An ASSERT, because the next line reads element 1. One element plus one trigger gives 2, so a
    // command that ran twice would show here as 3.
    ASSERT_EQ (record->items.getNumElements(), 2);
    EXPECT_NE (dynamic_cast<CmdItem*> (record->items.getElement (1)), nullptr);

    // Not initialized: the trigger does nothing.
    editor->deinitialize();
    editor->add.trig();
    EXPECT_EQ (record->items.getNumElements(), 2);
}

TEST_F (OwnedContainerEditorTest, TheToolbarGetsAddAndClearUnlessTheVectorIsDeclaredNotEditable)
{
    auto* holder = dynamic_cast<OceFixedHolder*> (zek::findClass ("OceFixedHolder")->createObject());
    // The holder is not part of the record, so the test keeps it alive with its own reference
    // until the end.
    holder->addReference();

    struct Case { zek::Object* target; int buttons; };

    // An editable vector gets 2 buttons, add and clear; a vector declared not editable and an
    // editor without a target get none.
    for (const auto& c : { Case { &record->items, 2 }, Case { &holder->fixed, 0 }, Case { nullptr, 0 } })
    {
        SCOPED_TRACE (c.buttons);
        // Not initialized: filling the toolbar must work from the target alone.
        auto* editor = make<ObjectOwnedVectorEditor> ("ObjectOwnedVectorEditor", c.target, false);
        ASSERT_NE (editor, nullptr);
        // A new toolbar for each case, so the button counts do not add up across the loop.
        Toolbar toolbar;
        zek::Object* owner = nullptr;
        editor->fillToolbar (toolbar, owner);
        ASSERT_NE (toolbar.stack.get(), nullptr);
        EXPECT_EQ (toolbar.stack->getNumWidgets(), c.buttons);
        EXPECT_EQ (owner, nullptr);
    }

    // A vector declared not editable still obeys its triggers fired from elsewhere.
    auto* fixedEditor = make<ObjectOwnedVectorEditor> ("ObjectOwnedVectorEditor", &holder->fixed, true, 400, 300);
    fixedEditor->add.trig();
    EXPECT_EQ (holder->fixed.getNumElements(), 1);

    // The editors on holder->fixed must be closed before the reference is given up, or they would
    // be left with a target that may be gone.
    closeWidgets();
    holder->releaseReference();
}

TEST_F (OwnedContainerEditorTest, AnOwnedPointerEditorShowsTheChooserOverTheHeldObjectsEditor)
{
    auto* editor = make<ObjectOwnedPointerEditor> ("ObjectOwnedPointerEditor", &record->holder, true, 400, 300);
    ASSERT_NE (editor, nullptr);

    // The layout has two places: the chooser as header tool and the contextual editor as content.
    auto* chooser = dynamic_cast<ObjectValueWidget*> (editor->widget.headerTool.get());
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getTarget(), &record->holder);
    EXPECT_EQ (chooser->getParentComponent(), editor->widget.getComponent());

    auto* contextual = dynamic_cast<WeakPointerContextualEditor*> (editor->widget.content.get());
    ASSERT_NE (contextual, nullptr);
    // The contextual editor does not look at the holder but at ownedObject in the editor. A change
    // thus travels from the holder to ownedObject and from there to the widget on show.
    EXPECT_EQ (contextual->getTarget(), &editor->ownedObject);

    // Empty: the placeholder of an untyped pointer.
    auto* panel = dynamic_cast<EmptyPanelWidget*> (contextual->getCurrentWidget());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->caption.getValue(), "No selected object");

    // An object in the pointer: its editor appears below the chooser.
    record->holder.set (newItem ("held"), true);
    EXPECT_EQ (editor->ownedObject.get(), record->holder.get());
    auto* shown = dynamic_cast<ObjectValueWidget*> (contextual->getCurrentWidget());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getTarget(), record->holder.get());
    // With whole numbers, bottom < y + 1 means bottom <= y: the chooser may touch the editor below
    // but not overlap it. A chooser ending at 24 passes with the editor at 24 and fails with it at
    // 23.
    EXPECT_LT (chooser->getBounds().getBottom(), contextual->getBounds().getY() + 1);

    // Emptied again: the same placeholder.
    record->holder.set (nullptr, true);
    EXPECT_EQ (editor->ownedObject.get(), nullptr);
    // The same pointer as before, so the placeholder is kept while an object is shown and comes
    // back without being rebuilt.
    EXPECT_EQ (contextual->getCurrentWidget(), panel);
}

} // namespace flox::test

namespace flox::test
{

TEST_F (OwnedContainerEditorTest, TheLookAndFeelFindsTheEditorsOfTheOwningContainers)
{
    struct Case { zek::Object* target; const char* editorClass; };

    for (const auto& c : { Case { &record->items, "ObjectOwnedVectorEditor" },
                           Case { &record->holder, "ObjectOwnedPointerEditor" } })
    {
        SCOPED_TRACE (c.editorClass);
        // No class name is given here: the editor class must be found from the target alone.
        auto* editor = createEditorWidget (c.target, nullptr);
        ASSERT_NE (editor, nullptr);
        // The test holds a reference of its own during the check and gives it back at the end of
        // the pass.
        editor->addReference();
        EXPECT_EQ (editor->getClass(), zek::findClass (c.editorClass));
        editor->releaseReference();
    }
}

} // namespace flox::test
