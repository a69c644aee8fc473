/*
 * Drives tasks and groups of tasks through their life by calling update() by hand, so that a test
 * decides how many updates happen and how much time lies between them. The first update of a task
 * only initialises it and binds it to the calling thread; later ones call step() until that
 * returns false. Time is read from one global that run() moves forward and the fixture sets back
 * to zero, which makes the running and remaining times exact numbers. The group tests put scripted
 * tasks into a GroupTask and update the group alone, then look at what reached the sub-tasks.
 */
#include "Zek/Network/GroupTask.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace zek
{
namespace
{

/** The clock of the test tasks, in milliseconds; tests move it by hand. */
double testNow = 0.0;

/** A task whose steps, initialisation and expected duration the test decides; it counts its steps
    and cancels. */
class ScriptedTask : public Task
{
public:
    // The default script succeeds at initialising and then steps without end, so a test sets just
    // the members that matter to it.
    ScriptedTask() : Task ("scripted") {}

    // Returning true asks for another step, false ends the task. The first argument is the
    // progression and the second the text, both of which the step may change or leave alone.
    std::function<bool (double&, juce::String&)> onStep = [] (double&, juce::String&) { return true; };
    bool initializes = true;
    juce::String initializationError;
    // In seconds, unlike the clock: the estimates below mix it with getRunningTime().
    double expectedDuration = 60.0;
    int numSteps = 0, numCancels = 0;

    double getExpectedDuration() const override     { return expectedDuration; }
    bool initialize (juce::String& errorText) override
    {
        // Copied on success too, where it is empty unless a test fills it.
        errorText = initializationError;
        return initializes;
    }
    // The count goes up before the callback runs, so a callback that reads numSteps sees its own
    // step included.
    bool step (double& p, juce::String& text) override  { ++numSteps; return onStep (p, text); }
    void cancel() override                               { ++numCancels; }

protected:
    // Replaces the real clock: 1000.0 added to testNow is one second of running time.
    double getMillisecondCounter() const override   { return testNow; }
};

/** A scripted task whose class says persistentTask. */
class PersistentScriptedTask : public ScriptedTask {};

class ScriptedTaskClass : public CppClassOf<ScriptedTask, ScriptedTaskClass>
{
public:
    ScriptedTaskClass() : CppClassOf ({ "Task", false }) {}
};

// The persistentTask attribute belongs to the class description, not to an object. Naming
// ScriptedTask as the base lets the C++ type inherit the whole script while isPersistent() still
// answers differently for the two.
class PersistentScriptedTaskClass : public CppClassOf<PersistentScriptedTask, PersistentScriptedTaskClass>
{
public:
    PersistentScriptedTaskClass() : CppClassOf ({ "ScriptedTask", false, { { "persistentTask", "true" } } }) {}
};

class TaskTestLibrary : public Library
{
public:
    TaskTestLibrary()
    {
        // The base is registered before the class that names it as its base.
        addClass<ScriptedTaskClass> ("ScriptedTask");
        addClass<PersistentScriptedTaskClass> ("PersistentScriptedTask");
    }

    juce::String getLibraryName() const override    { return "TaskTests"; }
};

class NetworkTask : public standardtest::StandardModelTest
{
protected:
    // The clock is a global that outlives each test, so it is set back here; otherwise a test
    // would start at the time where the one before it stopped.
    NetworkTask()
    {
        testNow = 0.0;
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TaskTestLibrary>());
    }

    ~NetworkTask() override
    {
        // Asks for the instance without creating one, so that tearing down does not bring a
        // library to life just to remove something from it.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects go first, while the library that describes their classes is still
            // registered. The name passed to removeLibrary() must stay equal to what
            // getLibraryName() returns.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("TaskTests");
        }
    }

    /** Updates the task count times, the clock moving by stepMs before each update. */
    static void run (Task& task, int count, double stepMs = 0.0)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the update, so the step already sees the new time. With the
            // default of 0.0 the updates all happen at one instant.
            testNow += stepMs;
            task.update();
        }
    }
};

//==============================================================================
TEST_F (NetworkTask, LifeCycleFromInitialisationToTermination)
{
    ScriptedTask task;
    int stepsLeft = 2;
    // With stepsLeft at 2, the first step leaves 1 and returns true, the second leaves 0 and
    // returns false, which ends the task.
    task.onStep = [&] (double& p, juce::String& text) { p += 0.25; text = "working"; return --stepsLeft > 0; };

    task.update();
    EXPECT_EQ (task.state.getValue(), TaskState::running);
    EXPECT_EQ (task.progressionString.get(), "Task initializing, please wait...");
    EXPECT_EQ (task.numSteps, 0);
    EXPECT_TRUE (task.isOnOwnerThread());

    task.update();
    EXPECT_EQ (task.numSteps, 1);
    EXPECT_DOUBLE_EQ (task.progression.getValue(), 0.25);
    // Only the start is compared, since the number of seconds comes from the estimate, which has
    // its own test.
    EXPECT_TRUE (task.progressionString.get().startsWith ("working    (Remaining time: ")) << task.progressionString.get();

    task.update();
    EXPECT_EQ (task.state.getValue(), TaskState::terminated);
    run (task, 3);
    EXPECT_EQ (task.numSteps, 2);                   // terminated: nothing more

    task.paused.setValue (true);
    ScriptedTask pausedTask;
    // Paused before its first update, the task is not even initialised: three updates leave its
    // state untouched.
    pausedTask.paused.setValue (true);
    run (pausedTask, 3);
    EXPECT_EQ (pausedTask.state.getValue(), TaskState::uninitialized);

    // Starts as true so that the check can pass only if the thread really ran and wrote false. The
    // join comes before the read, which keeps the two threads from touching the variable together.
    bool otherThreadOwns = true;
    std::thread ([&] { otherThreadOwns = pausedTask.isOnOwnerThread(); }).join();
    EXPECT_FALSE (otherThreadOwns);
}

// A failed initialisation needs a single update to reach terminated. The error text is found twice
// afterwards: plain in status, and with "Error: " in front in the progression string.
TEST_F (NetworkTask, FailingInitialisationEndsWithAnErrorAtOnce)
{
    ScriptedTask task;
    task.initializes = false;
    task.initializationError = "No such file";
    task.update();

    EXPECT_EQ (task.state.getValue(), TaskState::terminated);
    EXPECT_TRUE (task.status.isError());
    EXPECT_EQ (task.status.getMessage(), "No such file");
    EXPECT_EQ (task.progressionString.get(), "Error: No such file");
    run (task, 2);
    EXPECT_EQ (task.numSteps, 0);
}

TEST_F (NetworkTask, ProgressionIsClampedToZeroAndOne)
{
    // Pairs of the value a step writes and the value the task then shows. Not-a-number needs its
    // own case because it compares false with both bounds, so a plain comparison would let it
    // through; here it must become 0.
    const double cases[][2] = { { 1.7, 1.0 }, { -0.3, 0.0 }, { 0.4, 0.4 }, { std::nan (""), 0.0 } };

    for (auto& c : cases)
    {
        ScriptedTask task;
        task.onStep = [value = c[0]] (double& p, juce::String&) { p = value; return true; };
        // One update to initialise and one to step; a single update would never reach onStep.
        run (task, 2);
        EXPECT_DOUBLE_EQ (task.progression.getValue(), c[1]) << c[0];
    }

    ScriptedTask task;
    // The same limits hold for a direct call, without a step.
    task.setProgression (3.0);
    EXPECT_DOUBLE_EQ (task.progression.getValue(), 1.0);
    task.setProgression (-1.0);
    EXPECT_DOUBLE_EQ (task.progression.getValue(), 0.0);
}

TEST_F (NetworkTask, RemainingTimeFromTheMeasuredAndTheExpectedDuration)
{
    ScriptedTask task;
    task.onStep = [] (double& p, juce::String& text) { p = 0.5; text = "copying"; return true; };
    run (task, 2);                                  // initialise, then a first step that starts the clock
    run (task, 10, 1000.0);                         // ten steps one second apart

    // Ten seconds for half of the work give 10 / 0.5 = 20 in total, which leaves 20 - 10 = 10
    // seconds in the text.
    EXPECT_DOUBLE_EQ (task.getRunningTime(), 10.0);
    EXPECT_DOUBLE_EQ (task.estimateTotalDuration (0.5), 20.0);
    EXPECT_EQ (task.progressionString.get(), "copying    (Remaining time: 10 secs)");

    // A step that leaves its text alone gets it back without the remaining time: the text
    // shows one remaining time, not one more per step.
    task.onStep = [] (double& p, juce::String& text) { EXPECT_EQ (text, "copying"); p = 0.5; return true; };
    // Three more seconds at an unchanged 0.5: the total becomes 13 / 0.5 = 26, so 13 seconds
    // remain.
    run (task, 3, 1000.0);
    EXPECT_EQ (task.progressionString.get(), "copying    (Remaining time: 13 secs)");

    // A long pause between two steps counts for one second only.
    run (task, 1, 60000.0);
    // The 60 second gap adds 1 to the 13 seconds already counted.
    EXPECT_DOUBLE_EQ (task.getRunningTime(), 14.0);

    // After only 0.2 seconds the estimate blends from the expectation towards the measure.
    ScriptedTask young;
    // The default step never writes a progression, so the estimates below depend only on the
    // argument given to them and on the running time.
    run (young, 2);
    run (young, 1, 200.0);
    EXPECT_NEAR (young.getRunningTime(), 0.2, 1e-9);
    // The measure alone would say 0.2 / 0.5 = 0.4 seconds. The blend lasts 0.6 seconds, a
    // hundredth of the expected 60, so a third of the way in the result is 60 + (0.4 - 60) / 3,
    // about 40.13.
    EXPECT_NEAR (young.estimateTotalDuration (0.5), 60.0 + (0.2 / 0.6) * (0.4 - 60.0), 1e-9);
    // At progression 0 there is nothing to divide by, so the expectation stands alone.
    EXPECT_DOUBLE_EQ (young.estimateTotalDuration (0.0), 60.0);

    // With a long expectation the blend lasts one hundredth of it.
    young.expectedDuration = 100.0;
    // The blend now lasts 1 second, so 0.2 seconds weigh one fifth: 100 - 0.2 * 99.6 = 80.08.
    EXPECT_NEAR (young.estimateTotalDuration (0.5), 100.0 + (0.2 / 1.0) * (0.4 - 100.0), 1e-9);
}

TEST_F (NetworkTask, NoRemainingTimeAtTheEndsOrForAPersistentTask)
{
    struct Case { const char* name; bool persistent; double progression; };
    // At 0 no measure exists, at 1 nothing remains, and a persistent task has no end to count
    // towards; in all three the text must stay exactly as the step wrote it, though time passes.
    const Case cases[] = { { "persistent", true, 0.5 }, { "at 0", false, 0.0 }, { "at 1", false, 1.0 } };

    for (auto& c : cases)
    {
        std::unique_ptr<ScriptedTask> task (c.persistent ? new PersistentScriptedTask() : new ScriptedTask());
        task->onStep = [&] (double& p, juce::String& text) { p = c.progression; text = "busy"; return true; };
        run (*task, 2);
        run (*task, 3, 1000.0);
        EXPECT_EQ (task->isPersistent(), c.persistent) << c.name;
        EXPECT_EQ (task->progressionString.get(), "busy") << c.name;
    }
}

// Setting the state on the owner thread calls cancel() inside setValue(). The next update calls it
// a second time before it terminates the task, so an implementation of cancel() has to bear being
// called twice.
TEST_F (NetworkTask, CancelOnTheOwnerThreadRunsTheHookAtOnceAndAgainAtTheNextUpdate)
{
    ScriptedTask task;
    // This update binds the task to the test's thread, which is what makes the following
    // setValue() take effect at once.
    task.update();

    task.state.setValue (TaskState::canceled);
    EXPECT_EQ (task.numCancels, 1);
    EXPECT_TRUE (task.isCanceled());
    EXPECT_EQ (task.progressionString.get(), "Canceled");
    EXPECT_DOUBLE_EQ (task.progression.getValue(), 1.0);

    task.update();
    EXPECT_EQ (task.numCancels, 2);
    EXPECT_EQ (task.state.getValue(), TaskState::terminated);
    EXPECT_EQ (task.numSteps, 0);
}

// From a foreign thread the hook must not run there: the request is kept, isCanceled() stays
// false, and the owner's next update does the whole work, calling cancel() once rather than twice.
TEST_F (NetworkTask, CancelFromAnotherThreadWaitsForTheNextUpdate)
{
    ScriptedTask task;
    task.update();

    std::thread ([&] { task.state.setValue (TaskState::canceled); }).join();
    EXPECT_EQ (task.numCancels, 0);
    EXPECT_FALSE (task.isCanceled());

    task.update();
    EXPECT_EQ (task.numCancels, 1);
    EXPECT_TRUE (task.isCanceled());
    EXPECT_EQ (task.state.getValue(), TaskState::terminated);
}

//==============================================================================
/** A group of count scripted tasks, each ending after one step, built with the clock stopped. */
std::vector<ScriptedTask*> addTasks (GroupTask& group, int count)
{
    // Plain pointers for the test to look through; the tasks are handed to the group's list. Once
    // a task leaves that list, its pointer is not used again.
    std::vector<ScriptedTask*> added;

    for (int i = 0; i < count; ++i)
    {
        auto* task = new ScriptedTask();
        // The default script would never end, so each task gets one that finishes in its first
        // step. Tests replace it where they need another course.
        task->onStep = [] (double& p, juce::String&) { p = 1.0; return false; };
        group.tasks.append (task, false);
        added.push_back (task);
    }

    return added;
}

TEST_F (NetworkTask, GroupTextCountsFinishedTasks)
{
    struct Case { int numTasks; int numFinished; const char* text; };
    const Case cases[] = { { 3, 1, "1 / 3 tasks" }, { 1, 0, "0 / 1 task" }, { 2, 2, "2 / 2 tasks" } };

    for (auto& c : cases)
    {
        // The first argument decides isPausable().
        GroupTask group (false, false);
        auto tasks = addTasks (group, c.numTasks);

        for (int i = 0; i < c.numFinished; ++i)
            tasks[(size_t) i]->state.setValue (TaskState::terminated);

        double p = 0.0;
        juce::String text;
        // Called directly, without update(), so the group is not initialised first and the text
        // comes back without a remaining time. Finished tasks are counted by their terminated
        // state, and the noun follows the total: "0 / 1 task".
        group.step (p, text);
        EXPECT_EQ (text, juce::String (c.text));
    }
}

// An empty sequence has nothing left to do and ends at its first step. An empty task list goes on
// running, with progression 0 and no text, since tasks may still be appended to it.
TEST_F (NetworkTask, EmptyGroups)
{
    GroupTask sequence (false, false);
    sequence.sequential.setValue (true);
    run (sequence, 2);
    EXPECT_EQ (sequence.state.getValue(), TaskState::terminated);

    GroupTask list (false, false);
    run (list, 5);
    EXPECT_EQ (list.state.getValue(), TaskState::running);
    EXPECT_DOUBLE_EQ (list.progression.getValue(), 0.0);
    EXPECT_EQ (list.progressionString.get(), "");
}

TEST_F (NetworkTask, SequenceWhoseSecondOfFourTasksFailsTakesItsErrorAndCancelsTheRest)
{
    GroupTask group (false, true);
    group.sequential.setValue (true);
    auto tasks = addTasks (group, 4);
    tasks[1]->initializes = false;
    tasks[1]->initializationError = "Disk full";

    // More updates than the sequence needs; those after its end do nothing.
    run (group, 12);

    EXPECT_EQ (group.state.getValue(), TaskState::terminated);
    EXPECT_TRUE (group.status.isError());
    EXPECT_EQ (group.status.getMessage(), "Disk full");

    EXPECT_EQ (tasks[0]->numSteps, 1);
    EXPECT_EQ (tasks[0]->state.getValue(), TaskState::terminated);

    for (auto* later : { tasks[2], tasks[3] })
    {
        EXPECT_EQ (later->numSteps, 0);
        // They stay canceled instead of becoming terminated, because the ended group gives them no
        // further update. That is also why the hook ran once and not twice.
        EXPECT_EQ (later->state.getValue(), TaskState::canceled);
        EXPECT_EQ (later->numCancels, 1);           // canceled on the group's thread: at once
    }
}

TEST_F (NetworkTask, SequenceRunsItsTasksInOrderAndEndsWithTheLast)
{
    GroupTask group (false, false);
    group.sequential.setValue (true);
    auto tasks = addTasks (group, 2);
    juce::StringArray order;
    // Neither step touches its progression, yet the group must show 1.0 at the end.
    tasks[0]->onStep = [&] (double&, juce::String&) { order.add ("first"); return false; };
    tasks[1]->onStep = [&] (double&, juce::String&) { order.add ("second"); return false; };

    run (group, 20);
    EXPECT_EQ (order, juce::StringArray ({ "first", "second" }));
    EXPECT_EQ (group.state.getValue(), TaskState::terminated);
    EXPECT_TRUE (group.status.isSuccess());
    EXPECT_DOUBLE_EQ (group.progression.getValue(), 1.0);
}

// A paused first task is passed over by a task list, which runs the second one and stays open. A
// sequence does not go past it: it terminates with neither task stepped.
TEST_F (NetworkTask, TaskListSkipsPausedTasksAndASequenceEndsAtOne)
{
    for (const bool sequential : { false, true })
    {
        SCOPED_TRACE (sequential ? "sequence" : "task list");
        GroupTask group (true, true);
        group.sequential.setValue (sequential);
        auto tasks = addTasks (group, 2);
        tasks[0]->paused.setValue (true);

        run (group, 6);
        EXPECT_EQ (tasks[0]->numSteps, 0);
        EXPECT_EQ (tasks[1]->numSteps, sequential ? 0 : 1);
        EXPECT_EQ (group.state.getValue(), sequential ? TaskState::terminated : TaskState::running);
    }
}

// The flag is copied to the sub-tasks in both directions, so resuming the group resumes them too.
TEST_F (NetworkTask, PausingAGroupPausesEverySubTask)
{
    GroupTask group (true, true);
    auto tasks = addTasks (group, 3);

    group.paused.setValue (true);
    for (auto* task : tasks)
        EXPECT_TRUE (task->paused.getValue());

    group.paused.setValue (false);
    for (auto* task : tasks)
        EXPECT_FALSE (task->paused.getValue());

    EXPECT_TRUE (group.isPausable());
    EXPECT_FALSE (GroupTask (false, true).isPausable());
}

TEST_F (NetworkTask, CanceledSubTaskLeavesTheListAtItsNextStep)
{
    GroupTask group (false, true);
    auto tasks = addTasks (group, 2);
    tasks[0]->onStep = [] (double&, juce::String&) { return true; };
    run (group, 3);                                 // the first sub-task is running, bound to this thread

    // The request alone leaves the list as it is; the group takes the task out during its own next
    // update.
    tasks[0]->requestCancel();
    EXPECT_EQ (group.tasks.getNumElements(), 2);

    run (group, 1);
    ASSERT_EQ (group.tasks.getNumElements(), 1);
    EXPECT_EQ (group.tasks.getElement (0), tasks[1]);
}

// The sub-tasks end as canceled, not terminated, since the group stops updating them once it has
// ended itself.
TEST_F (NetworkTask, CancelingAGroupCancelsEverySubTask)
{
    GroupTask group (false, true);
    auto tasks = addTasks (group, 2);
    run (group, 2);

    group.requestCancel();
    run (group, 1);
    EXPECT_EQ (group.state.getValue(), TaskState::terminated);
    EXPECT_EQ (group.progressionString.get(), "Canceled");

    for (auto* task : tasks)
        EXPECT_EQ (task->state.getValue(), TaskState::canceled);
}

TEST_F (NetworkTask, RemoveTerminatedTasksAndRunningTasks)
{
    GroupTask group (false, false);
    auto tasks = addTasks (group, 3);
    EXPECT_FALSE (group.hasRunningTask());

    // One task of each sort: terminated, not yet initialised, and running. Only the first may be
    // removed. A running task that is paused no longer counts as running.
    tasks[0]->state.setValue (TaskState::terminated);
    tasks[2]->state.setValue (TaskState::running);
    EXPECT_TRUE (group.hasRunningTask());
    tasks[2]->paused.setValue (true);
    EXPECT_FALSE (group.hasRunningTask());

    // Compared as a difference, because appending and changing the tasks may already have moved
    // the counter.
    const auto changes = group.tasks.getNumChanges();
    group.removeTerminatedTasks (true);
    EXPECT_EQ (group.tasks.getNumElements(), 2);
    EXPECT_EQ (group.tasks.getNumChanges(), changes + 1);

    group.removeTerminatedTasks (true);             // nothing went: no change
    EXPECT_EQ (group.tasks.getNumChanges(), changes + 1);
}

TEST_F (NetworkTask, GroupNameIsEditableOnlyInsideAnotherTask)
{
    GroupTask top (false, false);
    EXPECT_FALSE (top.name.isEditable());
    EXPECT_TRUE (top.paused.isEditable());

    // The inner group is appended to the outer one first; its name becomes editable through that
    // place alone.
    auto* inner = new GroupTask (false, false);
    top.tasks.append (inner, false);
    EXPECT_TRUE (inner->name.isEditable());
    EXPECT_EQ (top.name.get(), "Tasks (group)");
}

} // namespace
} // namespace zek
