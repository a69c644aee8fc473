/*
 * Exercises the commands that create, insert, convert, delete, load and save objects, checking
 * both the containers they change and the names of the steps they record. Tests work on the
 * inherited record, whose vectors, owned pointer and map receive the objects. The fixture adds a
 * library of extra classes first, so that zek::findClass can find them by name, and removes it
 * after the items have been cleared. Commands are reference counted: runOnce holds a reference
 * across one run, while a test that reads a command afterwards takes and releases its own.
 */
#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Command/LoadFromStateObjectCommand.h"
#include "Flox/Command/ObjectInsertion.h"
#include "Flox/Command/SaveToStateFileObjectCommand.h"
#include "Flox/Command/Tests/CommandTestSupport.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/PresetSelector.h"

namespace flox::test
{
namespace
{

/** A context that answers a text question with answer (when it has one) and keeps what it is told. */
class TextAnsweringContext : public zek::ExecutionContext
{
public:
    bool askText (const juce::String& question, juce::String& text, const juce::StringArray&) override
    {
        // The question is kept before the answer is looked at, so a test can tell that a command
        // asked even when it got no answer.
        questions.add (question);

        // An empty answer counts as a refusal: text stays untouched and false is returned. This
        // context therefore cannot answer with an empty string.
        if (answer.isEmpty())
            return false;

        text = answer;
        return true;
    }

    // The message is kept and then passed to the base class, so whatever the base context does
    // with messages still happens.
    void information (const juce::String& text) override    { informations.add (text); zek::ExecutionContext::information (text); }
    void error (const juce::String& text) override          { errors.add (text); zek::ExecutionContext::error (text); }

    // Set before the command runs; left empty, the context declines every question.
    juce::String answer;
    juce::StringArray questions, informations, errors;
};

/** A create command of its own for special items, and a class only Ctrl+Alt may create. */
class CmdSpecialItemCreateCommand : public DefaultCreateCommand {};
class CmdSecretItem : public CmdItem {};
// Adds nothing to CmdItem in C++; what sets it apart are the attributes that CmdOldItemClass
// declares.
class CmdOldItem : public CmdItem {};

class CmdSpecialItemCreateCommandClass : public zek::CppClassOf<CmdSpecialItemCreateCommand, CmdSpecialItemCreateCommandClass>
{
public:
    CmdSpecialItemCreateCommandClass() : CppClassOf ({ "DefaultCreateCommand" }) {}
};

class CmdSecretItemClass : public zek::CppClassOf<CmdSecretItem, CmdSecretItemClass>
{
public:
    // The secret attribute is what the creation tests rely on: without Ctrl+Alt no create command
    // is made for this class, and with them the caption gains " (secret)".
    CmdSecretItemClass() : CppClassOf ({ "CmdItem", false, { { "secret", "true" } } }) {}
};

class CmdOldItemClass : public zek::CppClassOf<CmdOldItem, CmdOldItemClass>
{
public:
    // Two separate rules are declared here. The deprecated attribute governs whether a create
    // command is offered, while requiresAncestorOfClass governs which vectors accept the object:
    // one inside a CmdItem does, the record's top-level items vector does not.
    CmdOldItemClass() : CppClassOf ({ "CmdItem", false, { { "deprecated", "true" }, { "requiresAncestorOfClass", "CmdItem" } } }) {}
};

/** A preset selector that notes the preset it was asked to select. */
class CmdPresetSelector : public zek::PresetSelector
{
public:
    void getPresetNames (juce::StringArray&) override                       {}
    // Each call overwrites the last name, and the notification argument is ignored, so a test sees
    // the latest request only.
    void selectPreset (const juce::String& name, zek::Notify) override      { selected = name; }
    void saveAsNewPreset() override                                         {}
    void declareSelectionDependencies (zek::VariableDependenciesDeclarator&) override {}
    zek::Preset* getSelectedPreset() override                               { return nullptr; }
    // A selector held as a member works on the object that holds it, which is its parent.
    zek::Object* getTarget() override                                       { return getParent(); }
    void declareDependencies (zek::VariableDependenciesDeclarator&) override {}

    juce::String selected;
};

/** An item with presets. */
class CmdPresetItem : public CmdItem
{
public:
    CmdPresetSelector presets;
};

class CmdPresetSelectorClass : public zek::CppClassOf<CmdPresetSelector, CmdPresetSelectorClass>
{
public:
    CmdPresetSelectorClass() : CppClassOf ({ "PresetSelector" }) {}
};

class CmdPresetItemClass : public zek::CppClassOf<CmdPresetItem, CmdPresetItemClass>
{
public:
    // The member is declared as a variable, with its type given by class name, so that it is known
    // to the class system and not just to C++. The empty braces before it mean that no attributes
    // are set.
    CmdPresetItemClass() : CppClassOf ({ "CmdItem", false, {}, { ZEK_VARIABLE (CmdPresetItem, presets, "CmdPresetSelector", false) } }) {}
};

class CreateExtrasLibrary : public zek::Library
{
public:
    CreateExtrasLibrary()
    {
        addClass<CmdSpecialItemCreateCommandClass> ("CmdSpecialItemCreateCommand");
        addClass<CmdSecretItemClass> ("CmdSecretItem");
        addClass<CmdOldItemClass> ("CmdOldItem");
        // CmdPresetItem refers to this class by the string "CmdPresetSelector", so the name
        // registered here and the one in its variable declaration have to stay the same.
        addClass<CmdPresetSelectorClass> ("CmdPresetSelector");
        addClass<CmdPresetItemClass> ("CmdPresetItem");
    }

    // Called from the most derived destructor, while the object is still a complete
    // CreateExtrasLibrary. In the base destructor the getLibraryName override would no longer be
    // reachable.
    ~CreateExtrasLibrary() override     { undeclare(); }

    // The fixture's destructor passes this same string to removeLibrary, so the two must change
    // together.
    juce::String getLibraryName() const override    { return "CreateExtrasTest"; }
};

/** Turns a pointer to a stranger into a pointer to an item named after it. */
class CmdStrangerToItem : public zek::ObjectConverter
{
public:
    // Source and target are the owned pointers, not the objects they point to. The stranger is
    // only read; a new item is built from its name and put into the target, so "s" becomes an item
    // called "s converted". On false the target has not been touched.
    bool convert (zek::ExecutionContext&, zek::Object& source, zek::Object& target) override
    {
        auto* from = dynamic_cast<zek::ObjectOwnedPointer*> (&source);
        auto* to = dynamic_cast<zek::ObjectOwnedPointer*> (&target);
        // An empty source pointer needs no check of its own: dynamic_cast of a null pointer gives
        // null, which the test below turns into a refusal.
        auto* stranger = from != nullptr ? dynamic_cast<CmdStranger*> (from->get()) : nullptr;

        if (stranger == nullptr || to == nullptr)
            return false;

        // The item is made through its registered class rather than with new, so it is created the
        // way the class system creates any other CmdItem.
        auto* converted = dynamic_cast<CmdItem*> (zek::findClass ("CmdItem")->createObject());
        converted->name.setValue (stranger->name.getValue() + " converted", zek::Notify::no);
        to->set (converted, true);
        return true;
    }
};

class CmdStrangerToItemClass : public zek::CppClassOf<CmdStrangerToItem, CmdStrangerToItemClass>
{
public:
    // The base class is written as an expression that carries both ends of the conversion,
    // CmdStranger as the source and CmdItem as the target, which ties this converter to that one
    // pair.
    CmdStrangerToItemClass() : CppClassOf ({ "OwnedPointerConverter({sourcePointed=CmdStranger, targetPointed=CmdItem})" }) {}
};

class ConverterLibrary : public zek::Library
{
public:
    // Kept apart from CreateExtrasLibrary because one test needs strangers to be refused and
    // another needs them converted; only the second adds this library.
    ConverterLibrary()                  { addClass<CmdStrangerToItemClass> ("CmdStrangerToItem"); }
    ~ConverterLibrary() override        { undeclare(); }

    juce::String getLibraryName() const override    { return "CreateConverterTest"; }
};

class CreateCommandTest : public CommandRecordTest
{
protected:
    CreateCommandTest()
    {
        // GoogleTest builds a new fixture for each test, so the library is added and removed once
        // per test. Ownership passes to the top-level library.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<CreateExtrasLibrary>());
    }

    ~CreateCommandTest() override
    {
        // The modifiers are a static of JUCE and outlive the test. Resetting them here also covers
        // a test that an ASSERT ended early with Ctrl or Alt still set.
        juce::ModifierKeys::currentModifiers = {};

        // Objects of the extra classes go before their classes do.
        record->items.clear (false);
        zek::TopLevelLibrary::getInstance()->removeLibrary ("CreateExtrasTest");
    }

    /** Runs a command once in context (the thread's context when null), then lets it go. */
    static void runOnce (ObjectCommand* command, zek::ExecutionContext* context = nullptr)
    {
        // A fatal assertion returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_NE (command, nullptr);
        // The reference keeps the command alive for the whole run, even if something inside run
        // takes and drops one. Callers should not touch the command after runOnce, so read
        // captions or results before calling it or manage the reference by hand.
        command->addReference();
        command->run (context != nullptr ? *context : zek::getCurrentExecutionContext());
        command->releaseReference();
    }

    /** The State of a new item named text (with its class expression). */
    static zek::StatePtr stateOfItem (const juce::String& text)
    {
        // The sample exists only to be exported. It is held during the export and released before
        // the return, so callers are left with the state alone.
        auto* sample = newItem (text);
        sample->addReference();
        auto state = zek::Object::exportState (*sample, false, true);
        sample->releaseReference();
        return state;
    }
};

// The vector grows from "a b" to "a b new" and then to "a b* b new", where b* stands for the
// renamed copy. The first command has no insertion point and appends at index 2; the second is
// told to follow "a" and lands at index 1.
TEST_F (CreateCommandTest, CreatingInAVectorAppendsOrLandsAfterTheInsertionPointWithAUniqueName)
{
    fill (record->items, { "a", "b" });
    auto* itemClass = zek::findClass ("CmdItem");

    runOnce (new DefaultCreateCommand (&record->items, itemClass));
    ASSERT_EQ (record->items.getNumElements(), 3);
    EXPECT_EQ (record->items.getElement (2)->getClass(), itemClass);

    // A "b" made after "a": it lands between them, under a name of its own.
    auto* fromState = new StateCreateCommand (&record->items, stateOfItem ("b"));
    fromState->setInsertionPoint (record->items.getElement (0));
    // The reference is managed here instead of by runOnce because getLastCreatedObject is read
    // after the run.
    fromState->addReference();
    fromState->run (zek::getCurrentExecutionContext());

    ASSERT_EQ (record->items.getNumElements(), 4);
    EXPECT_EQ (fromState->getLastCreatedObject(), record->items.getElement (1));
    fromState->releaseReference();
    EXPECT_EQ (item (record->items, 0)->name.getValue(), "a");
    EXPECT_TRUE (item (record->items, 1)->name.getValue().startsWith ("b")) << names (record->items);
    EXPECT_NE (item (record->items, 1)->name.getValue(), "b") << names (record->items);
    EXPECT_EQ (item (record->items, 2)->name.getValue(), "b");

    // Each run gives one step. The second is called "Create b" although the object ended up under
    // another name, so the step shows the name from the state and not the one made unique.
    const auto history = steps();
    ASSERT_EQ (history.size(), 2) << history.joinIntoString (" | ");
    EXPECT_TRUE (history[0].startsWith ("Create ")) << history[0];
    EXPECT_EQ (history[1], "Create b");
}

TEST_F (CreateCommandTest, ADecoratorAppliesItsPresetToTheNewObject)
{
    struct Case { const char* library; const char* preset; const char* selected; };
    // The expected selection joins library and preset with a slash, giving "Lib/Warm". With an
    // empty library the slash goes too, so the second case expects "Cold" and not "/Cold".
    const Case cases[] = { { "Lib", "Warm", "Lib/Warm" }, { "", "Cold", "Cold" } };

    for (auto& c : cases)
    {
        auto* command = new DefaultCreateCommand (&record->items, zek::findClass ("CmdPresetItem"));
        // The decorator is set before the caption is read, because the command is then expected to
        // take the preset's name as its caption instead of the class name.
        command->creationDecorator.set (new ApplyPresetObjectCreationDecorator (c.library, c.preset), false);
        EXPECT_EQ (command->getCaption(), c.preset);
        runOnce (command);
    }

    ASSERT_EQ (record->items.getNumElements(), 2);

    // The commands ran in the order of the cases and each appended its object, so element i
    // belongs to cases[i].
    for (int i = 0; i < 2; ++i)
    {
        auto* created = dynamic_cast<CmdPresetItem*> (record->items.getElement (i));
        ASSERT_NE (created, nullptr);
        EXPECT_EQ (created->presets.selected, cases[i].selected);
    }

    // An object without presets is left as it is.
    auto* plain = new DefaultCreateCommand (&record->items, zek::findClass ("CmdItem"));
    plain->creationDecorator.set (new ApplyPresetObjectCreationDecorator ("Lib", "Warm"), false);
    runOnce (plain);
    EXPECT_EQ (record->items.getNumElements(), 3);
}

TEST_F (CreateCommandTest, CaptionsNameWhatIsCreated)
{
    auto* itemClass = zek::findClass ("CmdItem");
    const auto friendly = itemClass->getName();

    // These commands are only asked for their captions, never run or reference counted, which is
    // why they can live on the stack.
    DefaultCreateCommand withClass (&record->items, itemClass), withoutClass (&record->items, nullptr),
                         named (&record->items, itemClass, "Add one");
    StateCreateCommand fromState (&record->items, stateOfItem ("x"));

    // An explicit caption wins, then the class name, then the fixed "Create Object" when there is
    // no class. A command made from a state puts "Create " before the class name; the item's own
    // name "x" does not appear.
    EXPECT_EQ (withClass.getCaption(), friendly);
    EXPECT_EQ (withoutClass.getCaption(), "Create Object");
    EXPECT_EQ (named.getCaption(), "Add one");
    EXPECT_EQ (fromState.getCaption(), "Create " + friendly);
}

TEST_F (CreateCommandTest, InsertingIntoAPointerReplacesItsObject)
{
    auto* first = newItem ("first");
    // The returned pointer is the object now held, which is the one passed in when no conversion
    // was needed. With no scope given, each insertion records a step of its own, named after the
    // object.
    EXPECT_EQ (insertObjectAfter (record->holder, nullptr, first, nullptr, nullptr, nullptr, true), first);
    EXPECT_EQ (record->holder.get(), first);

    auto* second = newItem ("second");
    EXPECT_EQ (insertObjectAfter (record->holder, nullptr, second, nullptr, nullptr, nullptr, true), second);
    EXPECT_EQ (record->holder.get(), second);
    EXPECT_EQ (steps(), juce::StringArray ({ "Create first", "Create second" }));

    // Inside a transaction of the caller's, the replacement is part of it.
    {
        zek::TransactionScope scope ("Replace", *record);
        auto* third = newItem ("third");
        // Passing the scope makes the insertion join the open transaction, so the history gains
        // "Replace" and no "Create third". The steps are read after the block, once the scope has
        // closed.
        EXPECT_EQ (insertObjectAfter (record->holder, nullptr, third, nullptr, nullptr, &scope, true), third);
    }

    EXPECT_EQ (record->holder.get()->getName(), "third");
    EXPECT_EQ (steps(), juce::StringArray ({ "Create first", "Create second", "Replace" }));

    // A container that is neither a vector nor a pointer takes nothing (and the object goes).
    EXPECT_EQ (insertObjectAfter (record->named, nullptr, newItem ("fourth"), nullptr, nullptr, nullptr, true), nullptr);
}

TEST_F (CreateCommandTest, OnlyObjectsTheVectorAcceptsAreInserted)
{
    auto* itemClass = zek::findClass ("CmdItem");
    auto* strangerClass = zek::findClass ("CmdStranger");
    auto* oldClass = zek::findClass ("CmdOldItem");

    // Each row gives a vector, a class and the expected verdict, with why printed on failure. The
    // old class is refused even though it derives from CmdItem, because its rule asks for a
    // CmdItem above the vector and the record's own items have none.
    struct Case { zek::ObjectOwnedVector& vector; zek::Class* cls; bool accepted; const char* why; };
    const Case cases[] =
    {
        { record->items, itemClass, true, "the element class" },
        { record->items, zek::findClass ("CmdSpecialItem"), true, "a subclass" },
        { record->items, strangerClass, false, "no converter from a foreign class" },
        { record->items, oldClass, false, "the vector has no required ancestor" },
    };

    for (auto& c : cases)
        EXPECT_EQ (canInsertIntoVector (c.vector, c.cls, nullptr), c.accepted) << c.why;

    // A nested vector has the ancestor the old class requires.
    fill (record->items, { "parent" });
    EXPECT_TRUE (canInsertIntoVector (item (record->items, 0)->children, oldClass, nullptr));

    // A stranger is neither converted nor inserted.
    auto* stranger = dynamic_cast<CmdStranger*> (strangerClass->createObject());
    // Index 0 would be a valid position, so the null result comes from the class and not from the
    // place. The unchanged names show that nothing was left behind in the vector.
    EXPECT_EQ (insertObjectIntoVector (record->items, 0, stranger, nullptr, nullptr, nullptr, true), nullptr);
    EXPECT_EQ (names (record->items), "parent");
}

/** The objects the last deletion asked the service about. */
std::vector<zek::Object*> objectsAskedToDelete;

// Takes the place of the service's hook for one deletion: it copies the list it is given and
// returns true so that the deletion goes ahead. The last parameter is left alone.
bool recordDeletionRequest (ObjectCommand*, const std::vector<zek::Object*>& objects, std::vector<zek::Object*>&)
{
    objectsAskedToDelete = objects;
    return true;
}

TEST_F (CreateCommandTest, AForeignObjectIsConvertedToTheElementClass)
{
    // The same question gets a no in the previous test; the converter in this library is the only
    // thing that turns it into a yes.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ConverterLibrary>());
    auto* strangerClass = zek::findClass ("CmdStranger");
    EXPECT_TRUE (canInsertIntoVector (record->items, strangerClass, nullptr));

    fill (record->items, { "a" });
    auto* stranger = dynamic_cast<CmdStranger*> (strangerClass->createObject());
    stranger->name.setValue ("s", zek::Notify::no);

    // The stranger "s" goes in at index 0, so its converted item comes before "a". The object
    // returned is the new CmdItem, not the stranger, and the step still bears the stranger's name.
    auto* inserted = insertObjectIntoVector (record->items, 0, stranger, nullptr, nullptr, nullptr, true);
    ASSERT_NE (dynamic_cast<CmdItem*> (inserted), nullptr);
    EXPECT_EQ (names (record->items), "s converted a");
    EXPECT_EQ (inserted->getParent(), &record->items);
    EXPECT_EQ (steps(), juce::StringArray ({ "Create s" }));

    // The converted object is a plain CmdItem, whose class belongs to another library, so it may
    // stay in the vector after this one has gone.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("CreateConverterTest");
}

TEST_F (CreateCommandTest, DeletingAnAncestorAndItsDescendantIsOneStep)
{
    fill (record->items, { "a", "b", "c" });
    fill (item (record->items, 0)->children, { "a1", "a2" });
    fill (item (record->items, 2)->children, { "c1" });
    auto* a = record->items.getElement (0);
    auto* c = record->items.getElement (2);

    // Descendants before and after their ancestors, and the root: only a and c are deleted.
    zek::ObjectSelection selection;
    // The order is deliberate: a2 comes before its ancestor a, c1 after its ancestor c, and the
    // record last. The first two must be folded into their ancestors whatever the order, and the
    // record, though an ancestor of them all, must be left out without taking a and c with it.
    selection.add (item (record->items, 0)->children.getElement (1), false);
    selection.add (a, false);
    selection.add (c, false);
    selection.add (item (record->items, 2)->children.getElement (0), false);
    selection.add (record, false);

    // The installed hook is remembered and put back straight after the call, so the later root
    // deletion goes through the usual one.
    auto* serviceHook = prepareObjectsDestructionHook.get();
    prepareObjectsDestructionHook.install (&recordDeletionRequest);
    const auto deleted = destroyObjects (selection, "Delete several", nullptr);
    prepareObjectsDestructionHook.install (serviceHook);

    EXPECT_TRUE (deleted);
    // The hook sees the reduced list, a and c in selection order, rather than the five objects
    // selected. One call to destroyObjects gives one step for both.
    EXPECT_EQ (objectsAskedToDelete, (std::vector<zek::Object*> { a, c }));
    EXPECT_EQ (names (record->items), "b");
    EXPECT_EQ (steps(), juce::StringArray ({ "Delete several" }));

    // Roots are never deleted: nothing happens and nothing is recorded.
    zek::ObjectSelection roots;
    roots.add (record, false);
    EXPECT_FALSE (destroyObjects (roots, "Delete root", nullptr));
    EXPECT_EQ (steps().size(), 1);
}

TEST_F (CreateCommandTest, ObjectsLeaveEveryKindOfContainer)
{
    fill (record->items, { "a" });
    // Filling the containers this way records no steps, which is why the history below holds the
    // deletion alone.
    record->holder.set (newItem ("held"), false);
    zek::StringObject key;
    key.setValue ("k", zek::Notify::no);
    auto* mapped = newItem ("mapped");
    // The map is given a clone of the key, so the local one stays free for the lookup after the
    // deletion.
    record->named.set (key.clone (nullptr), mapped, false);

    auto* deleteHeld = new DestroyObjectCommand (record->holder.get());
    EXPECT_EQ (deleteHeld->getCaption(), "Delete");
    runOnce (deleteHeld);
    EXPECT_EQ (record->holder.get(), nullptr);
    EXPECT_EQ (steps(), juce::StringArray ({ "Delete held" }));

    // This goes through the function directly, without a command, and shows that an object is also
    // taken out of a map, where its whole entry disappears.
    EXPECT_TRUE (destroyObject (*mapped, "Delete mapped", nullptr));
    EXPECT_EQ (record->named.find (key), nullptr);

    auto* element = record->items.getElement (0);
    // Naming a container that does not hold the object must fail and leave it where it is; the
    // second call depends on the element still being in items.
    EXPECT_FALSE (removeFromContainer (*element, record->others, true));
    EXPECT_TRUE (removeFromContainer (*element, record->items, true));
    EXPECT_TRUE (record->items.isEmpty());
}

TEST_F (CreateCommandTest, AStringIsCreatedOnlyWhenTheContextAnswers)
{
    TextAnsweringContext silent, answering;
    answering.answer = "hello";

    auto* unanswered = new StringCreateCommand();
    unanswered->setTarget (&record->strings, true);
    runOnce (unanswered, &silent);
    // A declined question still counts as asked, but it creates no string and records no empty
    // step.
    EXPECT_EQ (silent.questions, juce::StringArray ({ "Choose a value" }));
    EXPECT_TRUE (record->strings.isEmpty());
    EXPECT_TRUE (steps().isEmpty());

    auto* answered = new StringCreateCommand();
    answered->setTarget (&record->strings, true);
    runOnce (answered, &answering);
    ASSERT_EQ (record->strings.getNumElements(), 1);
    EXPECT_EQ (record->strings.getElement (0)->toString(), "hello");
}

TEST_F (CreateCommandTest, SecretAndDeprecatedClassesAreCreatedOnlyWithCtrlAndAlt)
{
    auto* secretClass = zek::findClass ("CmdSecretItem");
    auto* oldClass = zek::findClass ("CmdOldItem");
    auto* specialClass = zek::findClass ("CmdSpecialItem");

    EXPECT_EQ (createCreateCommand (secretClass, &record->items, nullptr), nullptr);
    EXPECT_EQ (createCreateCommand (oldClass, &record->items, nullptr), nullptr);

    // JUCE keeps the current modifiers in a static, so assigning it simulates held keys for
    // everything that reads them until it is assigned again.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);

    struct Case { zek::Class* cls; juce::String suffix; };
    for (auto& c : { Case { secretClass, " (secret)" }, Case { oldClass, " (deprecated)" } })
    {
        // The commands are made and inspected but not run. The old class gets one for
        // record->items even though canInsertIntoVector refuses it there, so the ancestor rule
        // does not decide whether a command is made.
        auto* command = createCreateCommand (c.cls, &record->items, nullptr);
        ASSERT_NE (command, nullptr);
        command->addReference();
        EXPECT_EQ (command->getCaption(), c.cls->getName() + c.suffix);
        command->releaseReference();
    }

    // A class with a create command of its own gets that one; others the default.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (getCreateCommandClass (specialClass), zek::findClass ("CmdSpecialItemCreateCommand"));
    EXPECT_EQ (getCreateCommandClass (zek::findClass ("CmdItem")), zek::findClass ("DefaultCreateCommand"));
    // Ctrl alone is not enough; both keys have to be down.
    EXPECT_EQ (createCreateCommand (secretClass, &record->items, nullptr), nullptr);

    auto* special = createCreateCommand (specialClass, &record->items, nullptr);
    ASSERT_NE (special, nullptr);
    special->addReference();
    EXPECT_NE (dynamic_cast<CmdSpecialItemCreateCommand*> (special), nullptr);
    EXPECT_EQ (special->getCaption(), specialClass->getName());
    special->releaseReference();
}

TEST_F (CreateCommandTest, MadeCommandsAimAtTheirTargetAndClass)
{
    auto* itemClass = zek::findClass ("CmdItem");
    auto* made = createCreateCommand (itemClass, &record->items, nullptr);
    ASSERT_NE (made, nullptr);
    made->addReference();
    EXPECT_EQ (made->getTarget(), &record->items);
    // The class to create belongs to DefaultCreateCommand, not to the general command type, so it
    // can only be read after this cast.
    auto* defaultMade = dynamic_cast<DefaultCreateCommand*> (made);
    ASSERT_NE (defaultMade, nullptr);
    EXPECT_EQ (defaultMade->getClassToCreate(), itemClass);
    made->releaseReference();

    // For a container: a command of its element class's choice, aimed at it, its class left unset.
    auto* forContainer = createDefaultCreateCommand (record->others);
    ASSERT_NE (forContainer, nullptr);
    forContainer->addReference();
    EXPECT_EQ (forContainer->getTarget(), &record->others);
    EXPECT_EQ (forContainer->getClass(), zek::findClass ("DefaultCreateCommand"));
    auto* defaultForContainer = dynamic_cast<DefaultCreateCommand*> (forContainer);
    ASSERT_NE (defaultForContainer, nullptr);
    EXPECT_EQ (defaultForContainer->getClassToCreate(), nullptr);
    forContainer->releaseReference();
}

TEST_F (CreateCommandTest, LoadingFromAStateSetsTheTargetAndTicksWhenEqual)
{
    fill (record->items, { "a" });
    auto* target = item (record->items, 0);

    // The tick compares the target with the stored state: "a" differs from "z", so it starts
    // unticked, and it turns on once the run has made them equal.
    auto* load = new LoadFromStateObjectCommand (target, stateOfItem ("z"), "Zed");
    load->addReference();
    EXPECT_TRUE (load->isTickable());
    EXPECT_FALSE (load->ticked.getValue());

    load->run (zek::getCurrentExecutionContext());
    EXPECT_EQ (target->name.getValue(), "z");
    EXPECT_TRUE (load->ticked.getValue());
    // The step reads "Set Zed to a", with the target's name from before the load, since by now the
    // target itself is called "z".
    EXPECT_EQ (steps(), juce::StringArray ({ "Set Zed to a" }));
    load->releaseReference();

    // Back to the declared default: an empty name; the tick is known but not shown.
    auto* reset = new SetDefaultValueObjectCommand (target, "Default");
    reset->addReference();
    EXPECT_FALSE (reset->ticked.getValue());
    reset->run (zek::getCurrentExecutionContext());
    EXPECT_EQ (target->name.getValue(), "");
    EXPECT_TRUE (reset->ticked.getValue());
    EXPECT_FALSE (reset->isTickable());
    reset->releaseReference();
}

TEST_F (CreateCommandTest, SavingWritesALegalFileNameAndReportsThePath)
{
    // Used for its unique path; a folder is created there in place of a file and deleted at the
    // end.
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // The folder is a static setting shared by all commands of this kind, so it is reset at the
    // end to keep later tests from saving into a deleted folder.
    SaveToStateFileObjectCommand::setFolder (folder);

    // The colon and the slash cannot be part of a file name, so they are dropped: "a:b/c" gives
    // "object_abc.flox".
    fill (record->items, { "a:b/c" });
    const auto file = folder.getChildFile ("object_abc.flox");
    // A file of that name already exists, so the save has to replace it. Any leftover "older" text
    // would show when the state is read back.
    ASSERT_TRUE (file.replaceWithText ("older"));

    TextAnsweringContext context;
    auto* save = new SaveToStateFileObjectCommand (record->items.getElement (0));
    runOnce (save, &context);

    EXPECT_TRUE (context.errors.isEmpty()) << context.errors.joinIntoString (" | ");
    EXPECT_TRUE (context.informations.contains ("Object state successfully saved to \"" + file.getFullPathName() + "\"."))
        << context.informations.joinIntoString (" | ");

    // The file holds the item again, class included.
    auto* copy = zek::createObjectFromState (context, zek::StatePtr (zek::State::readFromFile (context, file).release()), false, nullptr);
    ASSERT_NE (dynamic_cast<CmdItem*> (copy), nullptr);
    copy->addReference();
    // Only the file name was cleaned up; the name stored in the state keeps its colon and slash.
    EXPECT_EQ (dynamic_cast<CmdItem*> (copy)->name.getValue(), "a:b/c");
    copy->releaseReference();

    SaveToStateFileObjectCommand::setFolder ({});
    folder.deleteRecursively();
}

} // namespace
} // namespace flox::test
