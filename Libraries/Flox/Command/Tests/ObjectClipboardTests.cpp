/*
 * Exercises the object clipboard and the commands that fill it and paste from it. It has two
 * independent sides: copyObject() stores one State per exact class for pasteInto() to apply, while
 * setSelection() records a list of live objects with a cut flag and moves nothing. The tests reach
 * the clipboard through its single instance and use objects of the fixture's record as sources and
 * targets. A paste command built for a target decides in its constructor whether it is enabled, so
 * copying has to come first.
 */
#include "Flox/Command/CopyObjectCommand.h"
#include "Flox/Command/CutOrCopySelectionCommand.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Command/PasteIntoObjectCommand.h"
#include "Flox/Command/Tests/ClipboardTestSupport.h"
#include "Zek/Core/ExecutionContext.h"

#include <thread>

namespace flox::test
{
namespace
{

/** A command made by the test, held by one reference and released at the end of the scope. */
template <class CommandType>
struct HeldCommand
{
    // Forwards its arguments to the command's constructor; without arguments it makes a command
    // that has no target, as copyNothing and detached do. The reference is taken at once, so the
    // command is held before a test uses it.
    template <class... Args>
    explicit HeldCommand (Args&&... args) : command (new CommandType (std::forward<Args> (args)...))    { command->addReference(); }
    // Gives back the reference taken in the constructor. Raw pointers copied from the holder, as
    // in the caption cases, must not be used after this.
    ~HeldCommand()                      { command->releaseReference(); }
    CommandType* operator->() const     { return command; }
    CommandType& operator*() const      { return *command; }

    // Public so that a table of cases can store commands of different types as ObjectCommand
    // pointers.
    CommandType* command;
};

/** Keeps the names of the sections entered, in order. */
class SectionRecordingContext : public zek::ToStringExecutionContext
{
public:
    // Notes the name and then calls the base, so that the context goes on working as a normal text
    // context. Names stay in the list when a section ends, and a test can read them once run() has
    // returned.
    void enterSection (const juce::String& name) override
    {
        sections.add (name);
        ToStringExecutionContext::enterSection (name);
    }

    juce::StringArray sections;
};

//==============================================================================
TEST_F (ClipboardTest, OneClipboardIsMadeOnFirstUseEvenWhenThreadsRaceForIt)
{
    // The race below tests the first creation, so no clipboard may exist yet.
    EXPECT_EQ (ObjectClipboard::getInstanceWithoutCreating(), nullptr);

    // Has its full size before a thread starts: each thread writes to its own element, and the
    // vector is not reallocated meanwhile, so no lock is needed.
    std::vector<ObjectClipboard*> seen (8, nullptr);
    std::vector<std::thread> threads;

    // The index is captured by value because the loop goes on changing it. The vector is captured
    // by reference and outlives the threads, which are joined below.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &ObjectClipboard::getInstance(); });

    // All the threads have to finish before the results are read; joining also makes their writes
    // visible here.
    for (auto& t : threads)
        t.join();

    // Does not create, so this is the instance the threads left behind and not a new one made by
    // the check.
    auto* first = ObjectClipboard::getInstanceWithoutCreating();
    ASSERT_NE (first, nullptr);

    // A second instance made in the race would show as a different address in one of the eight
    // slots.
    for (auto* clipboard : seen)
        EXPECT_EQ (clipboard, first);

    EXPECT_EQ (&ObjectClipboard::getInstance(), first);

    ObjectClipboard::deleteInstance();
    EXPECT_EQ (ObjectClipboard::getInstanceWithoutCreating(), nullptr);
    ObjectClipboard::deleteInstance(); // nothing to delete: no harm
    // Asking again after the deletion makes a new clipboard, which starts empty.
    EXPECT_TRUE (ObjectClipboard::getInstance().isEmpty());
}

// Copies a shape of size 5, a circle of size 9 and another shape of size 7, in that order. The
// last one takes the place of the first, as they share a class, and the circle's copy is left
// alone.
TEST_F (ClipboardTest, CopiesAreKeptPerExactClassAndALaterCopyOfAClassReplacesTheEarlierOne)
{
    auto& clipboard = ObjectClipboard::getInstance();
    auto* shapeClass = zek::findClass ("ClipShape");
    auto* circleClass = zek::findClass ("ClipCircle");

    record->first.size.setValue (5, zek::Notify::no);
    record->second.size.setValue (7, zek::Notify::no);
    record->circle.size.setValue (9, zek::Notify::no);

    clipboard.copyObject (record->first);
    EXPECT_TRUE (clipboard.canPasteInto (shapeClass));
    EXPECT_FALSE (clipboard.canPasteInto (circleClass)) << "a subclass matches nothing copied from its base";

    clipboard.copyObject (record->circle);
    EXPECT_TRUE (clipboard.canPasteInto (circleClass));
    EXPECT_TRUE (clipboard.canPasteInto (shapeClass)) << "copies of different classes coexist";

    clipboard.copyObject (record->second);

    // The States carry their class, so that they outlive the objects and name what they hold.
    const auto shapeState = clipboard.getCopiedState (shapeClass);
    ASSERT_NE (shapeState, nullptr);
    EXPECT_EQ (shapeState->getClass(), shapeClass);

    // Paste into a fresh object of each class: the shape takes the second copy, the circle its own.
    record->first.size.setValue (0, zek::Notify::no);
    record->circle.size.setValue (0, zek::Notify::no);
    auto& context = zek::getCurrentExecutionContext();
    EXPECT_TRUE (clipboard.pasteInto (context, record->first));
    EXPECT_TRUE (clipboard.pasteInto (context, record->circle));
    // The first shape was 5 when copied and 0 before the paste. It becomes 7, the size of the
    // second shape, whose copy replaced its own.
    EXPECT_EQ (record->first.size.getValue(), 7);
    EXPECT_EQ (record->circle.size.getValue(), 9);

    // A class with nothing stored: nothing changes, nothing is recorded.
    auto* panel = putPanel (record->panel, 12, true);
    EXPECT_FALSE (clipboard.canPasteInto (panel->getClass()));
    // Taken after putPanel(), so any step recorded by the setup is in both lists and the
    // comparison concerns the paste alone.
    const auto stepsWithPanel = steps();
    EXPECT_FALSE (clipboard.pasteInto (context, *panel));
    EXPECT_EQ (panel->width.getValue(), 12);
    EXPECT_EQ (steps(), stepsWithPanel);
    // A null class is a permitted question, and the answer is no.
    EXPECT_FALSE (clipboard.canPasteInto (nullptr));
}

// Copies a panel of width 40 onto one of width 10 by running the two commands. The target must
// take over the value but remain the same object, and one undo must bring back the 10.
TEST_F (ClipboardTest, APasteKeepsTheTargetsIdentityAndIsOneUndoableStepNamedAfterTheClass)
{
    auto* source = putPanel (record->panel, 40, true);
    auto* target = putPanel (record->otherPanel, 10, true);
    const auto targetUid = target->getUid();
    ASSERT_NE (targetUid, 0u);
    // The two identifiers have to differ at the start, or the check after the paste could not tell
    // a kept identifier from one taken over from the source.
    ASSERT_NE (source->getUid(), targetUid);

    HeldCommand<CopyObjectCommand> copy (source);
    EXPECT_TRUE (copy->executeIfPossible());

    // Built after the copy has run, because the constructor looks at the clipboard to set enabled.
    HeldCommand<PasteIntoObjectCommand> paste (target);
    ASSERT_TRUE (paste->enabled.getValue());
    // Counted after the setup and the copy, so that the difference of one below belongs to the
    // paste.
    const auto stepsBefore = steps().size();
    EXPECT_TRUE (paste->executeIfPossible());

    EXPECT_EQ (record->otherPanel.get(), target) << "the target object stays in place";
    EXPECT_EQ (target->getUid(), targetUid) << "the target keeps its identifier";
    EXPECT_EQ (target->width.getValue(), 40);
    EXPECT_EQ (source->width.getValue(), 40);

    const auto after = steps();
    ASSERT_EQ (after.size(), stepsBefore + 1) << after.joinIntoString (" | ");
    EXPECT_EQ (after[after.size() - 1], "Paste Panel");

    // A single undo is enough to restore the width, which shows that the whole paste lies in that
    // one step.
    service->history.undo();
    EXPECT_EQ (target->width.getValue(), 10);
}

TEST_F (ClipboardTest, ACopiedOwnedPointerLeavesOutThePointedObjectsEditableFlag)
{
    // The source panel is not editable and the target panel below is, so a flag carried over by
    // the paste would show.
    putPanel (record->panel, 40, false);
    auto& clipboard = ObjectClipboard::getInstance();
    clipboard.copyObject (record->panel);

    const auto stored = clipboard.getCopiedState (record->panel.getClass());
    ASSERT_NE (stored, nullptr);
    // The pointer itself was copied, so the stored State wraps the State of the panel, and the
    // variables have to be looked up one level down.
    ASSERT_EQ (stored->getType(), zek::State::Type::ownedPointer);
    auto* pointed = stored->getOwnedStatePointer();
    ASSERT_NE (pointed, nullptr);
    // The flag must be missing altogether, not stored as false, so that a paste has no value to
    // write over the target's. The width on the next line shows that other variables are kept.
    EXPECT_EQ (pointed->findVariableValue ("editable"), nullptr) << stored->toText();
    EXPECT_NE (pointed->findVariableValue ("width"), nullptr) << stored->toText();

    // The copy is a copy: the source keeps its flag.
    EXPECT_FALSE (record->panel->editable.getValue());

    // Pasting into the other pointer restores the other variables, and leaves the flag as it was there.
    putPanel (record->otherPanel, 10, true);
    // The target is the pointer and not the panel inside it, because the clipboard stored its
    // State under the pointer's class.
    HeldCommand<PasteIntoObjectCommand> paste (&record->otherPanel);
    ASSERT_TRUE (paste->enabled.getValue());
    paste->executeInDefaultContext();
    ASSERT_NE (record->otherPanel.get(), nullptr);
    ASSERT_NE (record->panel.get(), nullptr);
    EXPECT_NE (record->otherPanel.get(), record->panel.get()) << "the copy names no object: the source stays where it is";
    EXPECT_EQ (record->otherPanel->width.getValue(), 40);
    EXPECT_TRUE (record->otherPanel->editable.getValue());
}

TEST_F (ClipboardTest, APasteCommandIsEnabledOnceFromTheExactClassOfItsTarget)
{
    {
        // Built before anything was copied: disabled, and a later copy does not change that.
        HeldCommand<PasteIntoObjectCommand> early (&record->second);
        EXPECT_FALSE (early->enabled.getValue());
        ObjectClipboard::getInstance().copyObject (record->first);
        // The copied shape has the same class as this target, so a command built now would be
        // enabled; this one keeps the answer from its construction.
        EXPECT_FALSE (early->enabled.getValue());
    }

    // The shape copied in the block above is still on the clipboard and is what these cases are
    // measured against.
    const struct Case { zek::Object* target; bool enabled; const char* what; } cases[] =
    {
        { &record->second, true,  "same class as the copy" },
        { &record->circle, false, "subclass of the copied class" },
        { nullptr,         false, "no target" },
    };

    for (const auto& c : cases)
    {
        HeldCommand<PasteIntoObjectCommand> paste (c.target);
        EXPECT_EQ (paste->enabled.getValue(), c.enabled) << c.what;
    }

    // Made by class name (no target), it keeps the default until its creator decides.
    auto* byName = dynamic_cast<ObjectCommand*> (zek::findClass ("PasteIntoObjectCommand")->createObject());
    // Being made without arguments differs from being given a null target: the null case above is
    // disabled, while this command keeps the default true.
    ASSERT_NE (byName, nullptr);
    // Held by hand because HeldCommand makes its own object; the releaseReference() below balances
    // this call.
    byName->addReference();
    EXPECT_TRUE (byName->enabled.getValue());
    byName->releaseReference();

    // The subclass's paste, run anyway, changes nothing.
    record->circle.size.setValue (3, zek::Notify::no);
    record->first.size.setValue (8, zek::Notify::no);
    // The clipboard holds a copy of a shape and the target is a circle, so the lookup by exact
    // class finds nothing and the size stays 3.
    HeldCommand<PasteIntoObjectCommand> forced (&record->circle);
    forced->executeInDefaultContext();
    EXPECT_EQ (record->circle.size.getValue(), 3);
}

TEST_F (ClipboardTest, CaptionsNameThePointedClassOfAnOwnedPointerAndKeysAreControlCAndV)
{
    // The pointer has to be filled first, as the captions expected below name the class of the
    // object it points to.
    putPanel (record->panel, 1, true);

    HeldCommand<CopyObjectCommand> copyShape (&record->first);
    HeldCommand<CopyObjectCommand> copyCircle (&record->circle);
    HeldCommand<CopyObjectCommand> copyPointer (&record->panel);
    HeldCommand<PasteIntoObjectCommand> pastePointer (&record->panel);
    // Has no target from which to take a class name, so its caption falls back to "Object".
    HeldCommand<CopyObjectCommand> copyNothing;

    const struct Case { ObjectCommand* command; const char* caption; } cases[] =
    {
        { copyShape.command,    "Copy Shape" },
        { copyCircle.command,   "Copy Circle" },
        { copyPointer.command,  "Copy Panel" },
        { pastePointer.command, "Paste Panel" },
        { copyNothing.command,  "Copy Object" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.command->getCaption(), c.caption);

    // The last argument of juce::KeyPress is the text character; 0 means that none is given.
    EXPECT_EQ (copyShape->getDefaultKeyPress(), juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (pastePointer->getDefaultKeyPress(), juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));

    // A copy only reads: it is offered on an object that cannot be edited; a paste is not.
    EXPECT_TRUE (copyShape->worksOnReadOnlyTarget());
    EXPECT_FALSE (pastePointer->worksOnReadOnlyTarget());
}

TEST_F (ClipboardTest, CuttingOrCopyingASelectionRecordsItsObjectsAndTheCutFlag)
{
    auto& clipboard = ObjectClipboard::getInstance();
    zek::ObjectSelection picked;
    // Selected with the second object first, so that the comparison below also checks that the
    // clipboard keeps the order.
    picked.set ({ &record->second, &record->first });

    HeldCommand<CutOrCopySelectionCommand> cut (&picked, true);
    EXPECT_EQ (cut->getCaption(), "Cut");
    // Here enabled is worked out from the selection by updateState(), unlike the paste command,
    // which settles it when built.
    cut->updateState();
    EXPECT_TRUE (cut->enabled.getValue());

    SectionRecordingContext context;
    cut->run (context);
    EXPECT_TRUE (context.sections.contains ("Cut " + picked.getDescription())) << context.sections.joinIntoString (" | ");
    EXPECT_EQ (clipboard.selection.getObjects(), (std::vector<zek::Object*> { &record->second, &record->first }));
    EXPECT_TRUE (clipboard.cut.getValue());

    // Cutting moves nothing.
    EXPECT_EQ (record->second.getParent(), record);

    // An empty selection: disabled, and the clipboard keeps what it had.
    zek::ObjectSelection nothing;
    HeldCommand<CutOrCopySelectionCommand> copyNothing (&nothing, false);
    copyNothing->updateState();
    EXPECT_FALSE (copyNothing->enabled.getValue());
    SectionRecordingContext emptyContext;
    // run() goes ahead although the command is disabled: it enters its section, but leaves the
    // clipboard untouched.
    copyNothing->run (emptyContext);
    EXPECT_TRUE (emptyContext.sections.contains ("Copy <Empty selection>")) << emptyContext.sections.joinIntoString (" | ");
    // These are still the two objects of the cut above, and the flag stays true although the empty
    // command was a copy.
    EXPECT_EQ (clipboard.selection.getNumSelected(), 2);
    EXPECT_TRUE (clipboard.cut.getValue());

    // A copy of one object replaces the selection and clears the flag.
    zek::ObjectSelection one;
    one.set ({ &record->circle });
    HeldCommand<CutOrCopySelectionCommand> copy (&one, false);
    EXPECT_EQ (copy->getCaption(), "Copy");
    copy->executeInDefaultContext();
    // The list is replaced and not extended: two objects before, one now.
    EXPECT_EQ (clipboard.selection.getObjects(), (std::vector<zek::Object*> { &record->circle }));
    EXPECT_FALSE (clipboard.cut.getValue());

    // Without a target, the command is disabled too.
    HeldCommand<CutOrCopySelectionCommand> detached;
    detached->updateState();
    EXPECT_FALSE (detached->enabled.getValue());
}

TEST_F (ClipboardTest, TheClipboardsSelectionDropsDeletedObjects)
{
    auto* panel = putPanel (record->panel, 1, true);
    zek::ObjectSelection picked;
    picked.set ({ panel, &record->first });

    auto& clipboard = ObjectClipboard::getInstance();
    clipboard.setSelection (picked, false);
    ASSERT_EQ (clipboard.selection.getNumSelected(), 2);

    // The pointer owns the panel, so setting it to null deletes the object. The local variable
    // panel must not be used after this line.
    record->panel.set (nullptr, true);
    EXPECT_EQ (clipboard.selection.getObjects(), (std::vector<zek::Object*> { &record->first }));

    // Its own selection given back keeps the objects and only changes the flag.
    clipboard.setSelection (clipboard.selection, true);
    // The argument is the clipboard's own list. Clearing the list before reading the argument
    // would leave 0 objects here instead of 1.
    EXPECT_EQ (clipboard.selection.getNumSelected(), 1);
    EXPECT_TRUE (clipboard.cut.getValue());
}

} // namespace
} // namespace flox::test
