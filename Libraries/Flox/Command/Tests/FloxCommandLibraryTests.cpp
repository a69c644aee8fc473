/*
 * Checks the Command sub-library of Flox against a static table of the classes it registers. The
 * table-driven tests resolve a row by name through zek::findClass() and again through the row's
 * accessor, then compare order, base, abstractness, attributes and variables. Others cover classes
 * generated from expressions such as Command(Integer), commands read from State text, and the
 * registry of drag-and-drop commands. The last test removes the whole Flox library and adds it
 * again, so no class pointer may be kept across it.
 */
#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/CallMethodOnWidgetCommand.h"
#include "Flox/Command/ChangeCaptionWidgetCommand.h"
#include "Flox/Command/CheckForProgramUpdateCommand.h"
#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/CloseTabWidgetCommand.h"
#include "Flox/Command/CopyObjectCommand.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/CutOrCopySelectionCommand.h"
#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Command/DestroyObjectSelectionCommand.h"
#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/FitToDefaultSizeWidgetCommand.h"
#include "Flox/Command/GroupCommand.h"
#include "Flox/Command/InsertInSelectionCommand.h"
#include "Flox/Command/LoadFromStateObjectCommand.h"
#include "Flox/Command/MakeSplitLayoutFromVectorLayoutWidgetCommand.h"
#include "Flox/Command/MoveOrCloneObjectDndCommand.h"
#include "Flox/Command/OffsetIntegerCommand.h"
#include "Flox/Command/OpenDesignerWidgetCommand.h"
#include "Flox/Command/PasteIntoObjectCommand.h"
#include "Flox/Command/PopCopyOfWidgetCommand.h"
#include "Flox/Command/PopOutWidgetCommand.h"
#include "Flox/Command/RemoveSelectionCommand.h"
#include "Flox/Command/ResetWeakPointerCommand.h"
#include "Flox/Command/SaveToStateFileObjectCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Command/SelectObjectCommand.h"
#include "Flox/Command/SetColorLabelCommand.h"
#include "Flox/Command/SetDebugBackgroundWidgetCommand.h"
#include "Flox/Command/SetEnumerationCommand.h"
#include "Flox/Command/SetRationalCommand.h"
#include "Flox/Command/SetWeakPointerCommand.h"
#include "Flox/Command/ToggleBooleanCommand.h"
#include "Flox/Command/ToggleVisibilityWidgetCommand.h"
#include "Flox/Command/TrigCommand.h"
#include "Flox/Command/ValueWidgetCreateCommand.h"
#include "Flox/Command/WidgetCreateCommand.h"
#include "Flox/Core/DropHandler.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"

namespace flox::test::commandlibrary
{
namespace
{

// Gives every metaclass a plain function of the same signature, so that its address fits the
// accessor field of a row. It asks getInstance() at each call and stores nothing, which lets the
// unloading test see null after the removal and a class again after the reload.
template <class MetaClass>
zek::Class* commandMetaClassOf()     { return MetaClass::getInstance(); }

/** One class of the library as the registration list gives it, in its order. */
struct CommandLibraryRow
{
    // Passed to zek::findClass(), and also collected to form the expected registration order.
    const char* name;
    // A function rather than a class pointer, since the class disappears and comes back while the
    // static table stays.
    LibraryClassAccessor accessor;
    // May be a generator expression such as Command(Boolean), which has no row of its own in the
    // table.
    const char* base;
    // Rows with true here are the classes for which createObject() must return null.
    bool abstract;
    // Values are State text, so a string keeps its inner quotes: "\"DndCommand\"" is a string,
    // while "true" is a bare value.
    std::vector<std::pair<const char*, const char*>> attributes;  ///< name, State text
    // Inherited variables are left out: IncrementIntegerCommand has an empty list although
    // ObjectCommand gives it target, enabled and ticked.
    std::vector<LibraryVariable> variables;                        ///< own ones, in order
};

/** The registration list (the generator "Command" comes right after ObjectCommand). */
const std::vector<CommandLibraryRow>& getCommandLibraryTable()
{
    // Built once, on the first call, from names and function addresses, so it stays valid while
    // the library is unloaded. The order of the rows is itself under test: a new class has to be
    // inserted at the position where it is registered, not just appended. A base that has a row
    // comes before the classes derived from it.
    static const std::vector<CommandLibraryRow> table =
    {
        { "ObjectCommand", commandMetaClassOf<ObjectCommandClass>, "NameableObject", true, {},
          { { "target", "ObjectWeakPointer" }, { "enabled", "Boolean", false, "true" }, { "ticked", "Boolean" } } },
        { "SecretCommand", commandMetaClassOf<SecretCommandClass>, "ObjectCommand", false, {},
          { { "command", "OwnedPointer(ObjectCommand)" } } },
        { "ToggleBooleanCommand", commandMetaClassOf<ToggleBooleanCommandClass>, "Command(Boolean)", false, {}, {} },
        { "TrigCommand", commandMetaClassOf<TrigCommandClass>, "Command(Trigger)", false, {}, {} },
        { "SetRationalCommand", commandMetaClassOf<SetRationalCommandClass>, "Command(Rational)", false, {},
          { { "value", "Rational" } } },
        { "SetEnumerationCommand", commandMetaClassOf<SetEnumerationCommandClass>, "Command(Enumeration)", false, {},
          { { "value", "Enumeration" } } },
        { "SetWeakPointerCommand", commandMetaClassOf<SetWeakPointerCommandClass>, "Command(ObjectWeakPointer)", false, {},
          { { "value", "ObjectWeakPointer" } } },
        { "ResetWeakPointerCommand", commandMetaClassOf<ResetWeakPointerCommandClass>, "Command(ObjectWeakPointer)", false, {}, {} },
        { "SetColorLabelCommand", commandMetaClassOf<SetColorLabelCommandClass>, "Command(Color)", false, {},
          { { "color", "Color" } } },
        { "OffsetIntegerCommand", commandMetaClassOf<OffsetIntegerCommandClass>, "Command(Integer)", true, {}, {} },
        { "IncrementIntegerCommand", commandMetaClassOf<IncrementIntegerCommandClass>, "OffsetIntegerCommand", false, {}, {} },
        { "DecrementIntegerCommand", commandMetaClassOf<DecrementIntegerCommandClass>, "OffsetIntegerCommand", false, {}, {} },
        { "ObjectCreationDecorator", commandMetaClassOf<ObjectCreationDecoratorClass>, "Object", true, {}, {} },
        { "ApplyPresetObjectCreationDecorator", commandMetaClassOf<ApplyPresetObjectCreationDecoratorClass>,
          "ObjectCreationDecorator", false, {}, { { "libraryName", "String" }, { "presetName", "String" } } },
        { "CreateCommand", commandMetaClassOf<CreateCommandClass>, "ObjectCommand", true, {},
          { { "creationDecorator", "OwnedPointer(ObjectCreationDecorator)" } } },
        { "DefaultCreateCommand", commandMetaClassOf<DefaultCreateCommandClass>, "CreateCommand", false, {}, {} },
        { "StateCreateCommand", commandMetaClassOf<StateCreateCommandClass>, "CreateCommand", false, {},
          { { "state", "State" } } },
        { "StringCreateCommand", commandMetaClassOf<StringCreateCommandClass>, "CreateCommand", false, {}, {} },
        { "NativeDirectoryCreateCommand", commandMetaClassOf<NativeDirectoryCreateCommandClass>, "CreateCommand", false, {}, {} },
        { "DestroyObjectCommand", commandMetaClassOf<DestroyObjectCommandClass>, "ObjectCommand", false, {}, {} },
        { "LoadFromStateObjectCommand", commandMetaClassOf<LoadFromStateObjectCommandClass>, "ObjectCommand", false, {},
          { { "state", "State" } } },
        { "SetDefaultValueObjectCommand", commandMetaClassOf<SetDefaultValueObjectCommandClass>,
          "LoadFromStateObjectCommand", false, {}, {} },
        { "SaveToStateFileObjectCommand", commandMetaClassOf<SaveToStateFileObjectCommandClass>, "ObjectCommand", false, {}, {} },
        { "ClearContainerCommand", commandMetaClassOf<ClearContainerCommandClass>, "Command(Container)", false, {}, {} },
        { "SelectObjectCommand", commandMetaClassOf<SelectObjectCommandClass>, "ObjectCommand", false, {}, {} },
        { "SelectObjectsCommand", commandMetaClassOf<SelectObjectsCommandClass>, "Command(ObjectSelection)", false, {}, {} },
        { "InsertInSelectionCommand", commandMetaClassOf<InsertInSelectionCommandClass>, "Command(ObjectSelection)", false, {}, {} },
        { "RemoveSelectionCommand", commandMetaClassOf<RemoveSelectionCommandClass>, "Command(ObjectWeakPointer)", false, {},
          { { "removeAllButThis", "Boolean" } } },
        { "GroupCommand", commandMetaClassOf<GroupCommandClass>, "Command(ObjectSelection)", true, {}, {} },
        { "DestroyObjectSelectionCommand", commandMetaClassOf<DestroyObjectSelectionCommandClass>,
          "Command(ObjectSelection)", false, {}, {} },
        { "ChangeCaptionWidgetCommand", commandMetaClassOf<ChangeCaptionWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "FitToDefaultSizeWidgetCommand", commandMetaClassOf<FitToDefaultSizeWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "OpenDesignerWidgetCommand", commandMetaClassOf<OpenDesignerWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "PopCopyOfWidgetCommand", commandMetaClassOf<PopCopyOfWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "CallMethodOnWidgetCommand", commandMetaClassOf<CallMethodOnWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "SetDebugBackgroundWidgetCommand", commandMetaClassOf<SetDebugBackgroundWidgetCommandClass>,
          "Command(Widget)", false, {}, {} },
        { "ToggleVisibilityWidgetCommand", commandMetaClassOf<ToggleVisibilityWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "WidgetCreateCommand", commandMetaClassOf<WidgetCreateCommandClass>, "CreateCommand", false, {}, {} },
        { "ValueWidgetCreateCommand", commandMetaClassOf<ValueWidgetCreateCommandClass>, "WidgetCreateCommand", false, {},
          { { "targetValue", "ObjectWeakPointer" } } },
        { "PopOutWidgetCommand", commandMetaClassOf<PopOutWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "MakeSplitLayoutFromVectorLayoutWidgetCommand", commandMetaClassOf<MakeSplitLayoutFromVectorLayoutWidgetCommandClass>,
          "Command(Widget)", false, {},
          { { "orientation", "Orientation" } } },
        { "CloseTabWidgetCommand", commandMetaClassOf<CloseTabWidgetCommandClass>, "Command(Widget)", false, {}, {} },
        { "CutOrCopySelectionCommand", commandMetaClassOf<CutOrCopySelectionCommandClass>, "Command(ObjectSelection)", false, {},
          { { "cut", "Boolean" } } },
        { "CopyObjectCommand", commandMetaClassOf<CopyObjectCommandClass>, "ObjectCommand", false, {}, {} },
        { "PasteIntoObjectCommand", commandMetaClassOf<PasteIntoObjectCommandClass>, "ObjectCommand", false, {}, {} },
        { "DragAndDropCommand", commandMetaClassOf<DragAndDropCommandClass>, "ObjectCommand", true,
          { { "nameForFriendlyNames", "\"DndCommand\"" } },
          { { "objects", "ObjectSelection" }, { "targetPrecedingObject", "ObjectWeakPointer" } } },
        { "MoveOrCloneObjectDndCommand", commandMetaClassOf<MoveOrCloneObjectDndCommandClass>, "DragAndDropCommand", false,
          { { "source", "Object" }, { "target", "ObjectOwnedVector" }, { "multiSelection", "true" } }, {} },
        { "CheckForProgramUpdateCommand", commandMetaClassOf<CheckForProgramUpdateCommandClass>, "Command(SoftwareVersion)", false, {},
          { { "urls", "StringVector" }, { "wildcard", "String", false, "\"*\"" } } },
    };

    return table;
}

using CommandLibraryTest = FloxModelTest;

//==============================================================================
TEST_F (CommandLibraryTest, RegistersItsClassesAndTheGeneratorInTheListOrder)
{
    // Kept for the loop, where the owner of each class is compared with this pointer.
    auto* library = findFloxSubLibrary ("Command");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Command");

    juce::StringArray expected;

    for (auto& row : getCommandLibraryTable())
    {
        // Adds the row's name to the failure messages of this iteration, as the assertions below
        // don't mention it.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        expected.add (row.name);
        // Fatal, because the next check dereferences the class; the first name that does not
        // resolve ends the test.
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getLibrary(), library);
        // The lookup by name and the metaclass's own instance must be one and the same object, not
        // two equal descriptions.
        EXPECT_EQ (row.accessor(), cls);
    }

    // Comparing the joined names checks the order and also catches a registered class that has no
    // row. If the rows of IncrementIntegerCommand and DecrementIntegerCommand were swapped, the
    // loop above would still pass and this line would fail.
    EXPECT_EQ (registeredClassNames (*library).joinIntoString (" "), expected.joinIntoString (" "));

    // The generator is counted apart from the classes, which is why the table has no row called
    // "Command". The count is fatal because index 0 is read next.
    ASSERT_EQ (library->getNumGenerators(), 1);
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "Command");
}

// Hands each row to expectLibraryClass(), which compares the class with the row and passes back an
// object in its last argument. That object is then checked for the defaults of a command that
// nobody has configured.
TEST_F (CommandLibraryTest, EachClassHasItsBaseAbstractnessAttributesAndVariables)
{
    for (auto& row : getCommandLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);

        // Declared inside the loop so that each row starts with a null pointer. If it is still
        // null after the call, as for an abstract class, neither branch below runs.
        LibraryObjectPtr instance;
        expectLibraryClass (*cls, row.base, row.abstract, row.attributes, row.variables, instance);
        // A fatal assertion inside a helper returns from the helper alone, so the test has to ask
        // for it and stop here before it uses the instance.
        if (HasFatalFailure())
            return;

        // A command made by name has no target, no name and the members' defaults.
        if (auto* command = dynamic_cast<ObjectCommand*> (instance.get()))
        {
            EXPECT_FALSE (command->hasTarget());
            EXPECT_EQ (command->name.getValue(), "");
            // Agrees with the ObjectCommand row of the table, where enabled has the default "true"
            // and ticked gives none.
            EXPECT_TRUE (command->enabled.getValue());
            EXPECT_FALSE (command->ticked.getValue());
        }
        else if (instance != nullptr)
        {
            // ApplyPresetObjectCreationDecorator is the one concrete class in the table that is
            // not a command. Another such class with a different base would fail here until this
            // condition allows it. The juce::String makes the comparison one of text, not of
            // addresses.
            EXPECT_EQ (juce::String (row.base), "ObjectCreationDecorator") << "not a command";
        }
    }
}

// Looks up expressions that have no row in the table, and expects for each an abstract class
// directly below ObjectCommand. It then checks that registered commands really derive from such
// generated classes.
TEST_F (CommandLibraryTest, TheGeneratorMakesTheAbstractTypedBases)
{
    auto* objectCommand = zek::findClass ("ObjectCommand");
    ASSERT_NE (objectCommand, nullptr);

    for (auto* expression : { "Command(Widget)", "Command(Integer)", "Command(ObjectSelection)" })
    {
        SCOPED_TRACE (expression);
        auto* generated = zek::findClass (expression);
        ASSERT_NE (generated, nullptr);
        EXPECT_TRUE (generated->isAbstract());
        EXPECT_EQ (generated->getBaseClass(), objectCommand);
        EXPECT_EQ (LibraryObjectPtr (generated->createObject()), nullptr);
        // The same expression gives the same class.
        EXPECT_EQ (zek::findClass (expression), generated);
    }

    // The value commands stand on the generated class of their value.
    auto* offset = zek::findClass ("OffsetIntegerCommand");
    // The class is dereferenced on the next line, so a failed lookup must end the test.
    ASSERT_NE (offset, nullptr);
    // Comparing pointers works because a repeated expression resolves to the same class, as the
    // loop above has checked.
    EXPECT_EQ (offset->getBaseClass(), zek::findClass ("Command(Integer)"));
    // Two levels apart: IncrementIntegerCommand derives from OffsetIntegerCommand, which derives
    // from Command(Integer). That is why this asks inheritsFrom() and not getBaseClass().
    EXPECT_TRUE (zek::findClass ("IncrementIntegerCommand")->inheritsFrom (zek::findClass ("Command(Integer)")));
    // ToggleBooleanCommand stands on Command(Boolean), so bases generated for different value
    // types must not be related to one another.
    EXPECT_FALSE (zek::findClass ("ToggleBooleanCommand")->inheritsFrom (zek::findClass ("Command(Integer)")));
}

// The six names are the rows marked abstract in the table; a class that becomes abstract or
// concrete has to be changed in both places.
TEST_F (CommandLibraryTest, AbstractClassesByNameGiveNothing)
{
    for (auto* name : { "ObjectCommand", "CreateCommand", "OffsetIntegerCommand", "GroupCommand", "DragAndDropCommand",
                        "ObjectCreationDecorator" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        // Without this, a misspelt name could not be told from an abstract class, as both would
        // end without an object.
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (LibraryObjectPtr (cls->createObject()), nullptr);
    }
}

// Goes from text to a State and from the State to an object, where the class named after the quote
// in the text decides which command is made. One context serves all the steps, and its text is
// added to the failure messages.
TEST_F (CommandLibraryTest, CommandsAreReadFromStateByClassName)
{
    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context,
        "'CheckForProgramUpdateCommand { name = \"check\", enabled = false, urls = { => \"http://127.0.0.1:8000/\", => \"/srv/builds\" },"
        " wildcard = \"Launcher-*.deb\" }", "test");
    ASSERT_NE (state, nullptr) << context.getText();

    LibraryObjectPtr loaded (zek::createObjectFromState (context, state, false, nullptr));
    // The cast gives null both when loading failed and when an object of another class was made,
    // so the assertion below covers the two cases.
    auto* check = dynamic_cast<CheckForProgramUpdateCommand*> (loaded.get());
    ASSERT_NE (check, nullptr) << context.getText();
    EXPECT_EQ (check->name.getValue(), "check");
    // The text sets values that differ from the defaults: enabled is false instead of true, and
    // wildcard is "Launcher-*.deb" instead of "*". A load that ignored the variables would
    // therefore be noticed.
    EXPECT_FALSE (check->enabled.getValue());
    // Joining the two entries checks their order as well as their number.
    EXPECT_EQ (check->urls.toStringArray().joinIntoString ("|"), "http://127.0.0.1:8000/|/srv/builds");
    EXPECT_EQ (check->wildcard.getValue(), "Launcher-*.deb");

    // A secret command holds the command it wraps.
    auto secretState = zek::State::readFromText (context, "'SecretCommand { command = => 'IncrementIntegerCommand { name = \"up\" } }", "test");
    LibraryObjectPtr secretLoaded (zek::createObjectFromState (context, secretState, false, nullptr));
    auto* secret = dynamic_cast<SecretCommand*> (secretLoaded.get());
    ASSERT_NE (secret, nullptr) << context.getText();
    // The variable is declared as a pointer to ObjectCommand; the cast shows that the inner object
    // has the class written in the text and not just the declared base.
    auto* wrapped = dynamic_cast<IncrementIntegerCommand*> (secret->command.get());
    ASSERT_NE (wrapped, nullptr);
    EXPECT_EQ (wrapped->name.getValue(), "up");

    // An abstract class in a State makes nothing.
    auto abstractState = zek::State::readFromText (context, "'GroupCommand { name = \"g\" }", "test");
    EXPECT_EQ (LibraryObjectPtr (zek::createObjectFromState (context, abstractState, false, nullptr)), nullptr);
}

TEST_F (CommandLibraryTest, TheDragAndDropRegistryCollectsTheDeclaredDropCommands)
{
    // Asks without creating, so a non-null result means that the registry already existed before
    // this test wanted it.
    auto* registry = DragAndDropCommands::getInstanceWithoutCreating();
    ASSERT_NE (registry, nullptr);
    // The registry is itself the installed drop handler, so both accessors must lead to the same
    // object.
    EXPECT_EQ (DropHandler::getInstance(), registry);

    // One instance of each concrete drag-and-drop class: the abstract base has none.
    ASSERT_EQ (registry->getNumInstances(), 1);
    // Index 0 exists because of the count asserted above. Another concrete class derived from
    // DragAndDropCommand would raise that count, and this test would have to follow.
    EXPECT_EQ (registry->getInstanceAt (0)->getClass(), zek::findClass ("MoveOrCloneObjectDndCommand"));
    // DragAndDropCommand is a registered class, yet the search by its name finds nothing, because
    // the registry holds instances and an abstract class has none.
    EXPECT_EQ (registry->findInstanceByClassName ("DragAndDropCommand"), nullptr);
}

// Works on the one shared top-level library. Between the removal and the reload it uses EXPECT
// checks alone, since a fatal assertion there would leave the test with Flox still unloaded.
TEST_F (CommandLibraryTest, AfterUnloadingNothingResolvesAndTheRegistryIsGoneUntilItLoadsAgain)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Comes before the removal, while the classes of Flox are still registered.
    topLevel->resetDefaultObjects();
    // Removing the top-level library by name takes its Command sub-library along, so from here on
    // no row may resolve.
    topLevel->removeLibrary ("Flox");

    for (auto& row : getCommandLibraryTable())
    {
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
        // The accessor has to turn null as well; otherwise it would still hand out a class whose
        // library is gone.
        EXPECT_EQ (row.accessor(), nullptr) << row.name;
    }

    // Generated classes have to disappear too, although they are not in the table.
    for (auto* expression : { "Command(Widget)", "Command(Integer)" })
        EXPECT_EQ (zek::findClass (expression), nullptr) << expression;

    // The registry left the auto-declared singletons, which deleted it, and the drop handler with it.
    EXPECT_EQ (DragAndDropCommands::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (DropHandler::getInstance(), nullptr);

    // This is a new library object, handed over by unique_ptr. Class pointers have to be looked up
    // again after this line.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    for (auto& row : getCommandLibraryTable())
    {
        // Needed beside the next check: if the accessor and findClass() both returned null, they
        // would compare equal and a failed reload would pass.
        EXPECT_NE (row.accessor(), nullptr) << row.name;
        EXPECT_EQ (row.accessor(), zek::findClass (row.name)) << row.name;
    }

    // Fetched again because the previous registry was deleted. As nothing is created by this call,
    // the reload must have rebuilt it.
    auto* registry = DragAndDropCommands::getInstanceWithoutCreating();
    ASSERT_NE (registry, nullptr);
    EXPECT_EQ (DropHandler::getInstance(), registry);
    // Still one and not two: loading again must not add the drop command a second time.
    ASSERT_EQ (registry->getNumInstances(), 1);
    EXPECT_EQ (registry->getInstanceAt (0)->getClass(), zek::findClass ("MoveOrCloneObjectDndCommand"));
}

} // namespace
} // namespace flox::test::commandlibrary
