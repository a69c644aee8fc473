/*
 * Tests the commands that act on a selection of objects: grouping, deleting, removing, adding and
 * selecting, along with the icons and class declarations that go with them. The fixture loads a
 * library of test classes, builds a record with item vectors and pointers, and swaps the two
 * selection hooks for functions that note what they were asked to select. A typical test fills the
 * record, runs a command through the thread's context, then compares item names, noted selections
 * and the history's step titles. The add command opens a modal box, so a timer started beforehand
 * answers it from inside the running command.
 */
#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Command/DestroyObjectSelectionCommand.h"
#include "Flox/Command/GroupCommand.h"
#include "Flox/Command/InsertInSelectionCommand.h"
#include "Flox/Command/ObjectInsertion.h"
#include "Flox/Command/RemoveSelectionCommand.h"
#include "Flox/Command/SelectObjectCommand.h"
#include "Flox/Command/Tests/CommandTestSupport.h"
#include "Flox/Core/Widget.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"

namespace flox::test
{
namespace
{

/** Groups items into a new item: the group's children receive the grouped items. A group of strings
    (which no item vector takes) or no group at all can be asked for. */
class CmdItemGroupCommand : public GroupCommand
{
public:
    using GroupCommand::GroupCommand;

    enum class Make { item, string, nothing };
    // Static, because the choice has to be made before a command exists; the fixture puts it back
    // to item for each test.
    static inline Make make = Make::item;

    // Returns the new group and, through groupVector, the vector that is to receive the grouped
    // items. The two other modes return before groupVector is set: one gives no object, the other
    // a String that a vector of items refuses.
    zek::Object* createGroup (zek::ObjectSelection&, zek::TransactionScope&, zek::Object& container,
                              const juce::String& proposedName, zek::ObjectOwnedVector*& groupVector) override
    {
        if (make == Make::nothing)
            return nullptr;

        if (make == Make::string)
            return zek::findClass ("String")->createObject();

        auto* group = dynamic_cast<CmdItem*> (zek::findClass ("CmdItem")->createObject (&container));
        // Named without notification, since the group has not been put in its place yet.
        group->name.setValue (proposedName, zek::Notify::no);
        groupVector = &group->children;
        return group;
    }
};

// Makes the grouping command known to the class system under the base GroupCommand, so it can be
// found and created by class and not just with new.
class CmdItemGroupCommandClass : public zek::CppClassOf<CmdItemGroupCommand, CmdItemGroupCommandClass>
{
public:
    CmdItemGroupCommandClass() : CppClassOf ({ "GroupCommand" }) {}
};

/** A record with a selection of items, next to the items of the command tests. */
class SelRecord : public CmdRecord
{
public:
    // Entries are reached as weak pointers: the items belong to the record's vectors, and removing
    // an entry leaves the item where it is.
    zek::Selection<CmdItem> picked;
};

class SelRecordClass : public zek::CppClassOf<SelRecord, SelRecordClass>
{
public:
    SelRecordClass() : CppClassOf ({ "CmdRecord", false, {}, { ZEK_VARIABLE (SelRecord, picked, "Selection(CmdItem)", false) } }) {}
};

/** An item made by a generator, which its variable "generator" holds. */
class CmdGeneratedItem : public CmdItem
{
public:
    // Empty until a test sets it, which lets the icon test compare the same item before and after
    // it has a generator.
    zek::OwnedPointer<CmdStranger> generator;
};

class CmdGeneratedItemClass : public zek::CppClassOf<CmdGeneratedItem, CmdGeneratedItemClass>
{
public:
    CmdGeneratedItemClass() : CppClassOf ({ "CmdItem", false, {}, { ZEK_VARIABLE (CmdGeneratedItem, generator, "OwnedPointer(CmdStranger)", false) } }) {}
};

class SelectionTestLibrary : public CommandTestLibrary
{
public:
    SelectionTestLibrary()
    {
        addClass<SelRecordClass> ("SelRecord");
        addClass<CmdGeneratedItemClass> ("CmdGeneratedItem");
        addClass<CmdItemGroupCommandClass> ("CmdItemGroupCommand");
    }

    // Called here while this class's getLibraryName() is still in force; from a base class
    // destructor a virtual call would no longer reach it.
    ~SelectionTestLibrary() override    { undeclare(); }

    juce::String getLibraryName() const override    { return "SelectionCommandTest"; }
};

/** What the commands asked the service to select. */
std::vector<zek::Object*> selectedBySelectionCommand;
// Keeps descriptions instead of pointers, so the notes stay readable after a selection is gone.
// These lists are globals because the hooks take plain functions, which have no object to store
// into.
std::vector<juce::String> selectionsAskedFor;

// Stands in for the service's selection of a single object. Returning true reports the request as
// handled, though nothing is really selected.
bool noteSelectedObject (zek::Object*, zek::Object* object)
{
    selectedBySelectionCommand.push_back (object);
    return true;
}

bool noteSelectedObjects (zek::Object*, zek::ObjectSelection& selection)
{
    selectionsAskedFor.push_back (selection.getDescription());
    return true;
}

// Order matters here: the base is built first with the library, then the members save the hooks'
// current functions, and the constructor body installs the noting ones. Saving after installing
// would make the destructor restore the test functions.
class SelectionCommandTest : public RecordWidgetTest<FloxModelTest, CmdService, SelRecord>, public CmdItemVectors
{
protected:
    SelectionCommandTest()
        : RecordWidgetTest (std::make_unique<SelectionTestLibrary>(), "SelRecord"),
          serviceSelect (selectObjectHook.get()), serviceSelectMany (selectObjectsHook.get())
    {
        CmdItemGroupCommand::make = CmdItemGroupCommand::Make::item;
        selectedBySelectionCommand.clear();
        selectionsAskedFor.clear();
        selectObjectHook.install (&noteSelectedObject);
        selectObjectsHook.install (&noteSelectedObjects);
    }

    ~SelectionCommandTest() override
    {
        // Runs before the base and its library are torn down, so the noting functions do not stay
        // installed beyond this test.
        selectObjectHook.install (serviceSelect);
        selectObjectsHook.install (serviceSelectMany);
    }

    /** Runs a command once in the thread's context, then lets it go. */
    static void runOnce (ObjectCommand* command)
    {
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_NE (command, nullptr);
        // The reference holds the command during run(), and the release may delete it. A test that
        // reads the command afterwards must take a reference of its own and call run() directly.
        command->addReference();
        command->run (zek::getCurrentExecutionContext());
        command->releaseReference();
    }

    zek::Hook<bool (zek::Object*, zek::Object*)>::Function serviceSelect;
    zek::Hook<bool (zek::Object*, zek::ObjectSelection&)>::Function serviceSelectMany;
};

TEST_F (SelectionCommandTest, GroupingTakesThePlaceOfTheFirstGroupedElementAndKeepsTheVectorsOrder)
{
    // The first item is named "Group" on purpose: the new group must then be called "Group 2".
    fill (record->items, { "Group", "b", "c", "d", "e" });

    // Picked out of order: the group still holds them in the vector's order.
    zek::ObjectSelection selection;
    selection.add (record->items.getElement (3), false);
    selection.add (record->items.getElement (1), false);

    // The elements leave and the group arrives quietly: the vector's views still hear of it.
    struct SelfChanges : zek::View
    {
        // Counts changes of the viewed vector itself and ignores those reported for an object
        // inside it.
        void objectChanged (zek::Object& viewed, zek::Object& changed) override   { changes += &viewed == &changed ? 1 : 0; }
        int changes = 0;
    } vectorView;

    vectorView.attach (record->items);

    auto* command = new CmdItemGroupCommand();
    command->addReference();
    // Sets the target after construction, the way a command made without arguments gets one; the
    // next test passes it to the constructor.
    command->setTarget (&selection, true);
    EXPECT_EQ (command->getCaption(), "Group");
    command->run (zek::getCurrentExecutionContext());
    EXPECT_GE (vectorView.changes, 1);
    // The view is a local object, so it is detached before it goes out of scope.
    vectorView.detach (record->items);

    ASSERT_EQ (record->items.getNumElements(), 4);
    // Items b and d were at 1 and 3. The group takes position 1, the first of them, and c and e
    // close up behind it, so five elements become four.
    EXPECT_EQ (names (record->items), "Group Group 2 c e");
    auto* group = item (record->items, 1);
    EXPECT_EQ (names (group->children), "b d");
    EXPECT_EQ (command->getGroupVector(), &group->children);
    EXPECT_EQ (item (group->children, 0)->getParent(), &group->children);
    EXPECT_EQ (selectedBySelectionCommand, (std::vector<zek::Object*> { group }));
    // The step title follows the order of picking, d then b, while the group's children follow the
    // vector's order.
    EXPECT_EQ (steps(), juce::StringArray ({ "Group d and b" }));
    command->releaseReference();

    // One step: undone, the vector is as it was.
    service->history.undo();
    EXPECT_EQ (names (record->items), "Group b c d e");
}

TEST_F (SelectionCommandTest, GroupingTheObjectOfAPointerPutsTheGroupInItsPlace)
{
    auto* held = newItem ("held");
    record->holder.set (held, false);

    zek::ObjectSelection selection;
    selection.add (held, false);
    // The final check expects a single step, which also proves that this run recorded none.
    runOnce (new CmdItemGroupCommand());   // without target: nothing
    auto* command = new CmdItemGroupCommand (&selection);
    runOnce (command);

    auto* group = dynamic_cast<CmdItem*> (record->holder.get());
    // Fatal on purpose, since the lines below use the group.
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->getName(), "Group");
    ASSERT_EQ (group->children.getNumElements(), 1);
    EXPECT_EQ (group->children.getElement (0), held);
    EXPECT_EQ (selectedBySelectionCommand, (std::vector<zek::Object*> { group }));
    // "held" is the sole object in the pointer, so its name alone makes up the step title.
    EXPECT_EQ (steps(), juce::StringArray ({ "Group held" }));
}

TEST_F (SelectionCommandTest, AGroupWithoutAPlaceChangesNothingAndSelectsNothing)
{
    struct Case { CmdItemGroupCommand::Make make; const char* why; };
    const Case cases[] =
    {
        { CmdItemGroupCommand::Make::nothing, "no group made" },
        { CmdItemGroupCommand::Make::string,  "a group the vector's element class refuses" },
    };

    fill (record->items, { "a", "b", "c" });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        CmdItemGroupCommand::make = c.make;
        zek::ObjectSelection selection;
        selection.add (record->items.getElement (1), false);
        // Grouping needs both a group and a vector or pointer that accepts it. When either is
        // lacking, the picked item must still be in place: losing b would leave "a c".
        runOnce (new CmdItemGroupCommand (&selection));

        EXPECT_EQ (names (record->items), "a b c");
        EXPECT_TRUE (selectedBySelectionCommand.empty());
    }

    // An empty selection has no container: no step at all.
    const auto before = steps();
    zek::ObjectSelection empty;
    runOnce (new CmdItemGroupCommand (&empty));
    EXPECT_EQ (steps(), before);
}

TEST_F (SelectionCommandTest, InsertingIntoAnOccupiedPointerGroupsTheHeldObjectWithTheNewOne)
{
    // Empty, the pointer takes the object as it is.
    auto* first = newItem ("first");
    // The call returns the object that was inserted, here the one the pointer now holds.
    EXPECT_EQ (insertObjectAfter (record->holder, nullptr, first, nullptr, nullptr, nullptr, true), first);
    EXPECT_EQ (record->holder.get(), first);

    auto* second = newItem ("second");
    // Still returns the inserted object and not the group built around it; the group has to be
    // read from the pointer. The test creates no group command itself, so the insertion has to
    // find one.
    EXPECT_EQ (insertObjectAfter (record->holder, nullptr, second, nullptr, nullptr, nullptr, true), second);

    auto* group = dynamic_cast<CmdItem*> (record->holder.get());
    ASSERT_NE (group, nullptr);
    // Rules out that the first item was kept as the group: it has to be a new item with first and
    // second as its children.
    ASSERT_NE (group, first);
    EXPECT_EQ (names (group->children), "first second");
    EXPECT_EQ (second->getParent(), &group->children);

    // Without a group command for its class, a pointer's object is replaced as before.
    auto* strings = zek::findClass ("OwnedPointer(String)")->createObject();
    // Nothing else holds this pointer object, so the test keeps it with a reference and releases
    // it at the end.
    strings->addReference();
    auto* stringPointer = dynamic_cast<zek::ObjectOwnedPointer*> (strings);
    stringPointer->set (zek::findClass ("String")->createObject(), false);
    auto* replacement = zek::findClass ("String")->createObject();
    EXPECT_EQ (insertObjectAfter (*stringPointer, nullptr, replacement, nullptr, nullptr, nullptr, true), replacement);
    EXPECT_EQ (stringPointer->get(), replacement);
    strings->releaseReference();
}

TEST_F (SelectionCommandTest, DeletingASelectionDeletesItsTopMostObjectsInOneStep)
{
    fill (record->items, { "a", "b", "c", "d" });
    // b1 lies inside b, and both are selected. Deleting b already takes b1 along, so b and d are
    // the top-most objects to delete.
    fill (item (record->items, 1)->children, { "b1" });

    zek::ObjectSelection selection;
    selection.add (record->items.getElement (1), false);
    selection.add (item (record->items, 1)->children.getElement (0), false);
    selection.add (record->items.getElement (3), false);

    auto* command = new DestroyObjectSelectionCommand (&selection);
    EXPECT_EQ (command->getCaption(), "Delete Selection");
    // A temporary command that is never run; it shows that a caption passed in replaces the
    // default one.
    EXPECT_EQ (DestroyObjectSelectionCommand (&selection, "Drop them").getCaption(), "Drop them");
    runOnce (command);

    EXPECT_EQ (names (record->items), "a c");
    // The title names the whole selection, including b1, although b1 goes as part of b.
    EXPECT_EQ (steps(), juce::StringArray ({ "Delete b, b1 and d" }));

    // Nothing to delete: an empty selection, the root alone.
    zek::ObjectSelection empty, roots;
    // The record is the root, so there is no container to delete it from.
    roots.add (record, false);
    runOnce (new DestroyObjectSelectionCommand (&empty));
    runOnce (new DestroyObjectSelectionCommand (&roots));
    EXPECT_EQ (steps().size(), 1);
}

TEST_F (SelectionCommandTest, RemovingFromASelectionKeepsOrDropsTheEntrysObject)
{
    fill (record->items, { "a", "b", "c" });
    auto* a = record->items.getElement (0);
    auto* b = record->items.getElement (1);
    record->picked.add (a, false);

    // Keeping one object alone needs a second one to drop.
    struct Case { bool allButThis; bool enabled; const char* caption; };
    // With a single entry, "all but this" would remove nothing and is disabled, while removing the
    // entry itself is possible.
    const Case withOne[] = { { true, false, "Remove all but this" }, { false, true, "Remove from selection" } };

    for (auto& c : withOne)
    {
        RemoveSelectionCommand command (record->picked.getWeakPointer (0), c.allButThis);
        EXPECT_EQ (command.enabled.getValue(), c.enabled) << c.caption;
        EXPECT_EQ (command.getCaption(), c.caption);
    }

    record->picked.add (b, false);
    record->picked.add (record->items.getElement (2), false);
    // Entries are now a, b, c, so index 1 is b, and the run leaves b alone in the selection.
    auto* keepB = new RemoveSelectionCommand (record->picked.getWeakPointer (1), true);
    EXPECT_TRUE (keepB->enabled.getValue());
    runOnce (keepB);
    EXPECT_EQ (record->picked.getObjects(), (std::vector<zek::Object*> { b }));

    record->picked.add (a, false);
    // Adding a after b gives b, a. Index 0 is therefore b, and a is what remains.
    runOnce (new RemoveSelectionCommand (record->picked.getWeakPointer (0), false));
    EXPECT_EQ (record->picked.getObjects(), (std::vector<zek::Object*> { a }));
    EXPECT_EQ (steps(), juce::StringArray ({ "Remove all but this", "Remove from selection" }));

    // The flag turned on later disables the command on a selection of one.
    RemoveSelectionCommand later (record->picked.getWeakPointer (0), false);
    EXPECT_TRUE (later.enabled.getValue());
    // Sent with notification, because the command has to hear of the change to recompute its
    // enabled state.
    later.removeAllButThis.setValue (true, zek::Notify::yes);
    EXPECT_FALSE (later.enabled.getValue());
}

TEST_F (SelectionCommandTest, SelectingAsksTheServiceAndWorksOnReadOnlyTargets)
{
    // The locked vector is read-only: deleting from it is refused, while selecting changes nothing
    // in it and stays allowed.
    fill (record->locked, { "a", "b" });
    auto* a = record->locked.getElement (0);

    auto* selectA = new SelectObjectCommand (a);
    // Kept by the test's own reference, since caption and canExecute() are read before the run.
    selectA->addReference();
    EXPECT_EQ (selectA->getCaption(), "Select a");
    EXPECT_TRUE (selectA->canExecute());
    EXPECT_FALSE (DestroyObjectCommand (a).canExecute()) << "the target is read-only";
    selectA->run (zek::getCurrentExecutionContext());
    selectA->releaseReference();
    EXPECT_EQ (selectedBySelectionCommand, (std::vector<zek::Object*> { a }));

    zek::ObjectSelection selection;
    selection.add (a, false);
    selection.add (record->locked.getElement (1), false);
    auto* selectBoth = new SelectObjectsCommand (&selection);
    selectBoth->addReference();
    EXPECT_EQ (selectBoth->getCaption(), "Select a and b");
    EXPECT_TRUE (selectBoth->canExecute());
    selectBoth->run (zek::getCurrentExecutionContext());
    selectBoth->releaseReference();
    EXPECT_EQ (selectionsAskedFor, (std::vector<juce::String> { "a and b" }));
    // Selecting goes through the hooks and leaves no step in the history.
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (SelectionCommandTest, TheSelectIconIsThatOfWhatMadeTheTargetElseOfTheTarget)
{
    // The random part of the name keeps parallel or repeated runs out of one another's folders.
    auto skins = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("SelectIcons-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

    for (auto* path : { "MenuItems/CmdItem.png", "MenuItems/CmdStranger.png", "Class/ObjectCommand.png" })
    {
        auto file = skins.getChildFile (path);
        file.getParentDirectory().createDirectory();
        // The stream's scope ends with this pass of the loop, so the file is closed before the
        // skin is read.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 8, 8, true), out);
    }

    setStandardSkinsFolder (skins);
    auto* generated = dynamic_cast<CmdGeneratedItem*> (zek::findClass ("CmdGeneratedItem")->createObject());
    // The generated item lands at index 0 and "plain" at index 1, which the table below relies on.
    record->items.append (generated, false);
    fill (record->items, { "plain" });

    struct Case { zek::Object* target; const char* icon; const char* why; };
    const Case cases[] =
    {
        { generated,                        "MenuItems/CmdItem.png",     "an empty generator: the target's class" },
        { record->items.getElement (1),     "MenuItems/CmdItem.png",     "no generator" },
    };

    for (auto& c : cases)
        EXPECT_EQ (SelectObjectCommand (c.target).getIconPath(), c.icon) << c.why;

    // Once the generator is filled, its class decides the icon: the same target moves from
    // CmdItem.png to CmdStranger.png.
    generated->generator.set (dynamic_cast<CmdStranger*> (zek::findClass ("CmdStranger")->createObject()), false);
    EXPECT_EQ (SelectObjectCommand (generated).getIconPath(), "MenuItems/CmdStranger.png");
    EXPECT_EQ (SelectObjectCommand().getIconPath(), "Class/ObjectCommand.png") << "no target: the command's own icon";

    // The skins folder setting is global, so it is cleared before the files are deleted. The
    // checks above are EXPECTs, so a failing one does not skip this clean-up.
    setStandardSkinsFolder ({});
    skins.deleteRecursively();
}

//==============================================================================
/** The weak pointer the add box edits: the target of a value widget inside the box. */
zek::ObjectWeakPointer* findEditedPointer (juce::Component& component)
{
    // Searches depth first, the component itself before its children, and stops at the first
    // match. A dynamic_cast of null gives null, so a component without a widget falls through to
    // its children.
    if (auto* attachable = dynamic_cast<zek::Attachable*> (Widget::findFromComponent (&component)))
        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (attachable->getTarget()))
            return pointer;

    for (auto* child : component.getChildren())
        if (auto* pointer = findEditedPointer (*child))
            return pointer;

    return nullptr;
}

/** The weak-pointer editor shown under component (itself included), or null. */
ObjectWeakPointerDefaultWidget* findPointerEditor (juce::Component& component)
{
    // The same search by editor type. It may find an editor of some other pointer, so the caller
    // compares targets.
    if (auto* editor = dynamic_cast<ObjectWeakPointerDefaultWidget*> (Widget::findFromComponent (&component)))
        return editor;

    for (auto* child : component.getChildren())
        if (auto* editor = findPointerEditor (*child))
            return editor;

    return nullptr;
}

/** Answers the add box once it is shown: notes its title and buttons, points its weak pointer at
    choice (when given), then presses key. A box still up after a few seconds is dismissed. */
class AddBoxAnswerer : private juce::Timer
{
public:
    AddBoxAnswerer (zek::Object* objectToChoose, juce::KeyPress keyToPress) : choice (objectToChoose), key (keyToPress)
    {
        // Polls every 10 ms, as the box does not exist yet when the answerer is made.
        startTimer (10);
    }

    ~AddBoxAnswerer() override  { stopTimer(); }

    juce::String title;
    juce::StringArray buttons;
    bool foundPointer = false;
    /** The pointer is shown by the weak-pointer editor, which names its object. */
    juce::String editorText;

private:
    zek::Object* choice;
    juce::KeyPress key;
    // Counts the callbacks that gave no answer, whether the box had not appeared or was still up
    // after the key press.
    int ticks = 0;

    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        juce::AlertWindow* alert = nullptr;

        // Takes the first alert window among the modal components and skips modal components of
        // other kinds.
        for (int i = 0; i < modal.getNumModalComponents() && alert == nullptr; ++i)
            alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i));

        // The title doubles as the "already answered" mark: once it is noted, later callbacks skip
        // this block, so the key is pressed once.
        if (alert != nullptr && title.isEmpty())
        {
            title = alert->getName();
            std::vector<juce::TextButton*> shown;

            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    shown.push_back (button);

            // Children are not listed in screen order, so the buttons are sorted by x to be noted
            // from left to right.
            std::sort (shown.begin(), shown.end(), [] (auto* l, auto* r) { return l->getX() < r->getX(); });

            for (auto* button : shown)
                buttons.add (button->getButtonText());

            if (auto* pointer = findEditedPointer (*alert))
            {
                foundPointer = true;
                // The choice is set before the editor's text is read, so the text shows whether
                // the editor follows its pointer.
                pointer->set (choice, true);

                if (auto* editor = findPointerEditor (*alert); editor != nullptr && editor->getTarget() == pointer)
                    editorText = editor->getText();
            }

            // Pressed last, as the key may close the box and everything read from it. The timer
            // keeps running to catch a box that ignores the key.
            static_cast<juce::Component*> (alert)->keyPressed (key);
            return;
        }

        // At 10 ms a tick, the 501st comes after about five seconds. Leaving the modal state then
        // ends the blocked run(), so the test fails on its checks instead of hanging.
        if (++ticks > 500)
        {
            stopTimer();

            if (alert != nullptr)
                alert->exitModalState (0);
        }
    }
};

TEST_F (SelectionCommandTest, AddingAsksForAnObjectOfTheElementClassAndAppendsItOnce)
{
    fill (record->items, { "a", "b" });
    auto* a = record->items.getElement (0);
    auto* b = record->items.getElement (1);
    record->picked.add (a, false);

    const juce::KeyPress ok (juce::KeyPress::returnKey), cancel (juce::KeyPress::escapeKey);
    struct Case { zek::Object* choice; juce::KeyPress key; std::vector<zek::Object*> after; const char* why; };
    // The cases share one selection and build on one another: it stays at a through the first two,
    // becomes a, b in the third, and the fourth must not add a again. Reordering them changes the
    // expected lists.
    const Case cases[] =
    {
        { b,       cancel, { a },    "cancelled" },
        { nullptr, ok,     { a },    "confirmed without an object" },
        { b,       ok,     { a, b }, "confirmed with an object" },
        { a,       ok,     { a, b }, "an object already selected" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        // A new answerer for each case, because one answers a single box.
        AddBoxAnswerer answerer (c.choice, c.key);
        auto* command = new InsertInSelectionCommand (&record->picked);
        EXPECT_EQ (command->getCaption(), "Add");
        runOnce (command);

        EXPECT_EQ (answerer.title, "Add a " + zek::findClass ("CmdItem")->getName());
        EXPECT_EQ (answerer.buttons, juce::StringArray ({ "Ok", "Cancel" }));
        EXPECT_TRUE (answerer.foundPointer);
        EXPECT_EQ (answerer.editorText, c.choice != nullptr ? c.choice->getName() : juce::String ("<null>"));
        EXPECT_EQ (record->picked.getObjects(), c.after);
    }

    // Adding an object already there changes nothing: no step of its own.
    EXPECT_EQ (steps().joinIntoString (" | "), "Add b in selection");
}

TEST_F (SelectionCommandTest, TheLibraryDeclaresEachSelectionCommandOverItsTarget)
{
    struct Case { const char* name; const char* base; bool abstract; };
    const Case cases[] =
    {
        { "DestroyObjectSelectionCommand", "Command(ObjectSelection)",   false },
        { "GroupCommand",                  "Command(ObjectSelection)",   true },
        { "InsertInSelectionCommand",      "Command(ObjectSelection)",   false },
        { "RemoveSelectionCommand",        "Command(ObjectWeakPointer)", false },
        { "SelectObjectCommand",           "ObjectCommand",              false },
        { "SelectObjectsCommand",          "Command(ObjectSelection)",   false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        ASSERT_NE (cls->getDeclaredBaseClass(), nullptr);
        // The expression text includes the target type in brackets, so a command declared over the
        // wrong target fails here even if its base template is right.
        EXPECT_EQ (cls->getDeclaredBaseClass()->getClassExpressionText(), c.base);
        EXPECT_EQ (cls->isAbstract(), c.abstract);
    }

    // Created by name, without a target or arguments; the caption must be the one for removing a
    // single entry.
    auto* remove = zek::findClass ("RemoveSelectionCommand")->createObject();
    remove->addReference();
    EXPECT_NE (dynamic_cast<zek::Boolean*> (remove->findVariable ("removeAllButThis")), nullptr);
    EXPECT_EQ (dynamic_cast<ObjectCommand*> (remove)->getCaption(), "Remove from selection");
    remove->releaseReference();
}

} // namespace
} // namespace flox::test
