/*
 * Compares the network module's registered object classes with hand-written tables, then checks
 * what fresh instances hold, which variables are read-only, and whether filled issues and group
 * tasks survive being saved and loaded. Classes are looked up by name with findClass, so a renamed
 * class shows up here first. The declaration rows go through expectDeclaration and the saving and
 * loading through expectRoundTrips, both from the shared test support. The tests share only the
 * constant list of task variables and the function that extends it, and build their own objects
 * otherwise, so they can run in any order.
 */
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/GroupIssue.h"
#include "Zek/Network/GroupTask.h"
#include "Zek/Network/History.h"
#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/MirroredTransaction.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/MirroringRequestRemoteCall.h"
#include "Zek/Network/RemoteCallResultMessage.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/ToSuccessStatusExecutionContext.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using declarationstest::ExpectedClass;
using declarationstest::expectDeclaration;
using standardtest::expectRoundTrips;

using NetworkDeclarationsTest = standardtest::StandardModelTest;

// Serves the Task row directly and the GroupTask row through groupTaskVariables, so a variable
// added to Task is entered here once. The order counts as much as the names.
const std::vector<std::pair<const char*, const char*>> taskVariables
{
    { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" },
    { "progressionString", "String" }, { "status", "SuccessStatus" }, { "state", "TaskState" },
    { "relatedFile", "NativeFile" }
};

// Gives the seven variables of Task followed by the four that GroupTask adds, eleven in all,
// because inherited variables come first in a class's list.
std::vector<std::pair<const char*, const char*>> groupTaskVariables()
{
    // Works on a copy, since the shared list is constant and the Task row still needs it at seven
    // entries.
    auto v = taskVariables;
    v.insert (v.end(), { { "tasks", "OwnedVector(Task)" }, { "pausable", "Boolean" },
                         { "cancelable", "Boolean" }, { "sequential", "Boolean" } });
    return v;
}

// A row holds the class name, its base class, whether it is abstract, and its variables as name
// and type, inherited ones included. MirroringRequestRemoteCall, for example, lists callNumber
// from RemoteCall before its own remoteSpaceName. A variable added to a base class therefore
// changes the rows of its derived classes too.
TEST_F (NetworkDeclarationsTest, EveryClassHasItsBaseAbstractnessAndVariablesInOrder)
{
    // Six rows share this list because those classes declare nothing beyond Transaction's two
    // variables. CompositeTransaction adds a third, so its row is spelled out.
    const std::vector<std::pair<const char*, const char*>> transactionVariables { { "name", "String" }, { "performTime", "Time" } };

    // The same variable name can have different types in sibling classes: status is a
    // SuccessStatus in LeafIssue but a plain String in GroupIssue.
    const ExpectedClass table[] =
    {
        { "SuccessStatus", "Object", false, { { "state", "SuccessState" }, { "message", "String" } } },
        { "Issue", "Object", true, {} },
        { "LeafIssue", "Issue", false, { { "status", "SuccessStatus" }, { "time", "Time" },
                                         { "numOccurences", "StrictlyPositiveInteger" } } },
        { "GroupIssue", "Issue", false, { { "name", "String" }, { "status", "String" }, { "issues", "OwnedVector(Issue)" } } },
        { "ExecutionContext", "Object", true, {} },
        { "ToStringExecutionContext", "ExecutionContext", false, {} },
        { "ToSuccessStatusExecutionContext", "ExecutionContext", true, {} },
        { "Message", "Object", true, {} },
        { "MessageProcessor", "NameableObject", true, { { "name", "String" } } },
        { "StoreMessageProcessor", "MessageProcessor", false, { { "name", "String" } } },
        { "RemoteCallResultMessage", "Message", false, { { "callNumber", "PositiveInteger" },
                                                         { "resultValue", "ObjectOwnedPointer" } } },
        { "RemoteCall", "Message", true, { { "callNumber", "PositiveInteger" } } },
        { "MirroringRequestRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" },
                                                               { "remoteSpaceName", "String" } } },
        { "DiffObjectSpaceMessage", "Message", false, {} },
        { "MirroringMessage", "Message", false, { { "pointer", "ObjectWeakPointer" }, { "state", "State" } } },
        { "ClearObjectSpaceMessage", "Message", false, { { "objectSpaceName", "String" } } },
        { "Transaction", "NameableObject", true, transactionVariables },
        { "DummyTransaction", "Transaction", false, transactionVariables },
        { "CompositeTransaction", "Transaction", false, { { "name", "String" }, { "performTime", "Time" },
                                                          { "transactions", "OwnedVector(Transaction)" } } },
        { "MirroredTransaction", "Transaction", true, transactionVariables },
        { "CreateObjectMirroredTransaction", "MirroredTransaction", false, transactionVariables },
        { "UpdateObjectMirroredTransaction", "MirroredTransaction", false, transactionVariables },
        { "DestroyObjectMirroredTransaction", "MirroredTransaction", false, transactionVariables },
        { "History", "Object", false, { { "messageProcessor", "WeakPointer(MessageProcessor)" },
                                        { "transactions", "OwnedVector(Transaction)" },
                                        { "position", "PositiveInteger" } } },
        { "Service", "MessageProcessor", true, { { "name", "String" }, { "insideModalLoop", "Boolean" } } },
        { "Task", "NameableObject", true, taskVariables },
        { "GroupTask", "Task", false, groupTaskVariables() },
    };

    // The loop does not stop at a failed row, so one run shows the mismatches of the whole table.
    for (auto& row : table)
        expectDeclaration (row);
}

// getStringAttribute hands back its second argument when the class lacks the attribute. The
// defaults used here, an empty string and "none", differ from the real text, so a fallback cannot
// pass for a declared value.
TEST_F (NetworkDeclarationsTest, OnlySuccessStatusDeclaresAClassAttribute)
{
    auto* status = findClass ("SuccessStatus");
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->getStringAttribute ("friendlyName", {}), "Object's errors and warnings");
    // With the attribute set, getName answers the friendly name and not "SuccessStatus", the
    // string that findClass took.
    EXPECT_EQ (status->getName(), "Object's errors and warnings");

    // The others fall back to their class names.
    EXPECT_EQ (findClass ("LeafIssue")->getStringAttribute ("friendlyName", "none"), "none");
    EXPECT_EQ (findClass ("GroupTask")->getStringAttribute ("friendlyName", "none"), "none");
}

// The instances made through findClass belong to the unique_ptr, and the pointer from dynamic_cast
// only borrows them. Asserting that the cast is not null guards the lines after it and also proves
// that the registered name builds the expected C++ type.
TEST_F (NetworkDeclarationsTest, NewInstancesStartFromTheirDocumentedValues)
{
    std::unique_ptr<Object> groupObject (findClass ("GroupTask")->createObject());
    auto* group = dynamic_cast<GroupTask*> (groupObject.get());
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->name.getValue(), "Tasks (group)");
    EXPECT_FALSE (group->pausable.getValue());
    EXPECT_FALSE (group->cancelable.getValue());
    EXPECT_FALSE (group->sequential.getValue());
    EXPECT_FALSE (group->paused.getValue());
    EXPECT_EQ (group->tasks.getNumElements(), 0);
    // Enumeration variables are compared as 64-bit numbers, hence the casts on the enumerators.
    EXPECT_EQ (group->state.getValue(), (juce::int64) TaskState::uninitialized);
    EXPECT_EQ (group->status.state.getValue(), (juce::int64) SuccessState::success);

    // The first argument is pausable and the second cancelable: the sub-task built with (false,
    // true) in the round trip test below comes back cancelable.
    GroupTask pausableGroup (true, true);
    EXPECT_TRUE (pausableGroup.pausable.getValue());
    EXPECT_TRUE (pausableGroup.cancelable.getValue());

    std::unique_ptr<Object> leafObject (findClass ("LeafIssue")->createObject());
    auto* leaf = dynamic_cast<LeafIssue*> (leafObject.get());
    ASSERT_NE (leaf, nullptr);
    EXPECT_EQ (leaf->status.state.getValue(), (juce::int64) SuccessState::success);
    EXPECT_TRUE (leaf->status.message.getValue().isEmpty());
    EXPECT_TRUE (leaf->time.isNull());
    // An issue counts as having occurred once from the start. The variable is declared
    // StrictlyPositiveInteger, so zero would lie outside its range.
    EXPECT_EQ (leaf->numOccurences.getValue(), 1);

    std::unique_ptr<Object> store (findClass ("StoreMessageProcessor")->createObject());
    ASSERT_NE (dynamic_cast<StoreMessageProcessor*> (store.get()), nullptr);
    EXPECT_EQ (store->toString(), "store");

    std::unique_ptr<Object> historyObject (findClass ("History")->createObject());
    auto* history = dynamic_cast<History*> (historyObject.get());
    ASSERT_NE (history, nullptr);
    EXPECT_EQ (history->messageProcessor.get(), nullptr);
    EXPECT_EQ (history->position.getValue(), 0);

    std::unique_ptr<Object> resultObject (findClass ("RemoteCallResultMessage")->createObject());
    auto* result = dynamic_cast<RemoteCallResultMessage*> (resultObject.get());
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (result->callNumber.getValue(), 0);
    EXPECT_EQ (result->resultValue.get(), nullptr);

    std::unique_ptr<Object> mirroringObject (findClass ("MirroringMessage")->createObject());
    auto* mirroring = dynamic_cast<MirroringMessage*> (mirroringObject.get());
    ASSERT_NE (mirroring, nullptr);
    // getState answers null until a state has been put in, so code handed a fresh message has to
    // test for that before using it.
    EXPECT_EQ (mirroring->state.getState(), nullptr);
}

// Both tables pair a label with the address of a member of one group. The label is streamed into
// the check, because a bare failure of isReadOnly would not tell which variable was meant.
TEST_F (NetworkDeclarationsTest, TaskReportsItsReadOnlyVariablesAndWhatTheyHold)
{
    GroupTask group (false, false);

    // Written by the task itself, never by an editor; read-only reaches inside the status too.
    const std::pair<const char*, const Object*> readOnly[] =
    {
        { "progression", &group.progression }, { "progressionString", &group.progressionString },
        { "status", &group.status }, { "status.state", &group.status.state },
        { "status.message", &group.status.message }, { "state", &group.state }
    };

    for (auto& [name, variable] : readOnly)
        EXPECT_TRUE (variable->isReadOnly()) << name;

    // These seven and the four top-level entries above (progression, progressionString, status,
    // state) make up the eleven variables of GroupTask, so a new variable belongs in one of the
    // two tables.
    const std::pair<const char*, const Object*> writable[] =
    {
        { "name", &group.name }, { "paused", &group.paused }, { "relatedFile", &group.relatedFile },
        { "tasks", &group.tasks }, { "pausable", &group.pausable }, { "cancelable", &group.cancelable },
        { "sequential", &group.sequential }
    };

    for (auto& [name, variable] : writable)
        EXPECT_FALSE (variable->isReadOnly()) << name;

    // A sub-task is held by a writable vector: its own flags are its own.
    auto* child = new GroupTask (false, false);
    // The vector owns the child from here on. The test keeps a borrowed pointer and must not
    // delete it.
    group.tasks.append (child, false);
    EXPECT_FALSE (child->paused.isReadOnly());
    EXPECT_TRUE (child->status.isReadOnly());

    // Asks the class rather than an instance. Task is abstract in the table above, so its
    // declaration is the direct way to learn what it says about status.
    const auto* declaration = findClass ("Task")->getVariableDeclaration ("status");
    ASSERT_NE (declaration, nullptr);
    EXPECT_TRUE (declaration->isReadOnly());
}

// expectRoundTrips gets the filled object and a function that makes an empty one to load into. The
// leaf's values all differ from the start values checked above (warning for success, 3 for 1),
// since a field lost on the way would otherwise load as its default and go unnoticed.
TEST_F (NetworkDeclarationsTest, IssuesOfBothKindsRoundTripThroughTextAndBinary)
{
    LeafIssue leaf;
    leaf.status.state.setValue (SuccessState::warning);
    leaf.status.message.setValue ("Disk almost full");
    leaf.time.setValue (juce::Time (2026, 2, 7, 9, 5, 0));
    leaf.numOccurences.setValue (3);
    expectRoundTrips (leaf, [] { return std::make_unique<LeafIssue>(); });

    GroupIssue group;
    group.name.setValue ("Load");
    group.status.setValue ("1 warning");
    auto* inner = new LeafIssue();
    inner->status.state.setValue (SuccessState::error);
    inner->status.message.setValue ("No such file");
    group.issues.append (inner, false);
    // An empty group beside a leaf puts two concrete classes in one vector. Issue itself is
    // abstract, so loading has to take the class from each element's state.
    group.issues.append (new GroupIssue(), false);
    expectRoundTrips (group, [] { return std::make_unique<GroupIssue>(); });
}

TEST_F (NetworkDeclarationsTest, GroupTaskWithASubTaskRoundTripsThroughTextAndBinary)
{
    // The group is pausable, but the objects it is loaded into are built with (false, false). The
    // flag can only match afterwards if it travelled in the state.
    GroupTask group (true, false);
    group.name.setValue ("Render all");
    group.sequential.setValue (true);
    group.relatedFile.setFile (juce::File ("/tmp/render.txt"));

    // The name, paused and cancelable set on this child are the three values looked for in the
    // loaded copy at the end.
    auto* child = new GroupTask (false, true);
    child->name.setValue ("First pass");
    child->paused.setValue (true);
    group.tasks.append (child, false);

    // The sub-task travels inside the group, under its own class.
    const auto text = StateObjectExporter::objectToState (group, 0, true)->toText();
    EXPECT_TRUE (text.contains ("First pass")) << text;

    expectRoundTrips (group, [] { return std::make_unique<GroupTask> (false, false); });

    // Loads once more by hand, because the checks below need to look inside the loaded sub-task.
    GroupTask loaded (false, false);
    juce::String reports;
    // The context writes into reports, which is declared first and so outlives it. A failed load
    // then prints its reasons with the assertion.
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (loaded, context, StateObjectExporter::objectToState (group, 0, true), false)) << reports;
    ASSERT_EQ (loaded.tasks.getNumElements(), 1);
    auto* loadedChild = dynamic_cast<GroupTask*> (loaded.tasks.getElement (0));
    ASSERT_NE (loadedChild, nullptr);
    EXPECT_EQ (loadedChild->name.getValue(), "First pass");
    EXPECT_TRUE (loadedChild->paused.getValue());
    EXPECT_TRUE (loadedChild->cancelable.getValue());
    // The parent is the vector that holds the child, not the group, so code walking up from a
    // sub-task meets the vector first.
    EXPECT_EQ (loadedChild->getParent(), &loaded.tasks);
}

// The class table marks Service as abstract, yet the C++ type can be constructed directly, as here
// with its name.
TEST_F (NetworkDeclarationsTest, ServiceIsAMessageProcessorNamedByItsVariable)
{
    Service service ("launcher");

    ASSERT_EQ (service.getClass(), findClass ("Service"));
    // Index 0 is the inherited name and index 1 the class's own flag, as in the table. Addresses
    // are compared, so getVariable must hand out the members themselves and not copies.
    EXPECT_EQ (service.getVariable (0), &service.name);
    EXPECT_EQ (service.getVariable (1), &service.insideModalLoop);
    EXPECT_EQ (service.toString(), "launcher");
    EXPECT_FALSE (service.isInsideModalLoop());

    // The flag and its accessor are one value.
    service.insideModalLoop.setValue (true, Notify::no);
    EXPECT_TRUE (service.isInsideModalLoop());
}

} // namespace
} // namespace zek
