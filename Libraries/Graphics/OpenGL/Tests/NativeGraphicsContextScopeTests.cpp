/*
 * Checks how a context manager tracks which native graphics context each thread has current, and
 * how a scope object switches contexts and restores them. The fake contexts register with a
 * manager on construction, unregister on destruction and write their make and done calls to a
 * shared journal, so a test can compare the exact order of calls across several contexts. The
 * manager and the journal are held by reference and must outlive the contexts. The fake calls
 * never touch the manager's thread entry, so tests set the starting entry themselves and check it
 * separately from the journal.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace graphics
{
namespace
{

/** Records what is asked of it in one shared journal; registered with its manager for its life. */
class JournalContext : public NativeGraphicsContext
{
public:
    JournalContext (GLNativeGraphicsContextManager& m, juce::String contextName, juce::StringArray& j)
        : manager (m), name (std::move (contextName)), journal (j)
    {
        manager.registerContext (*this);
    }

    // Unregistering writes nothing to the journal, so destroying a context leaves no trace in the
    // expected call strings.
    ~JournalContext() override     { manager.unregisterContext (*this); }

    bool makeCurrent() override
    {
        // The attempt is recorded before the result is known, so a refused switch still shows up
        // as "target.make".
        journal.add (name + ".make");
        return canBeMadeCurrent;
    }

    void doneCurrent() override                     { journal.add (name + ".done"); }
    NativeHandle getHandle() override               { return this; }
    void swapBuffers() override {}
    bool setSwapInterval (int) override             { return false; }
    GLFunctionTable& getFunctionTable() override    { return table; }

    GLNativeGraphicsContextManager& manager;
    const juce::String name;
    juce::StringArray& journal;
    // Set to false to make the next makeCurrent() report failure.
    bool canBeMadeCurrent = true;
    GLFunctionTable table;
};

/** The platform-neutral manager alone: no context is made here. */
class TableOnlyManager : public GLNativeGraphicsContextManager
{
public:
    // These overrides hand out no contexts, so whatever the manager knows in a test comes from
    // registerContext() and setThreadCurrentContext().
    NativeHandle lockSharedContext() override                           { return nullptr; }
    bool unlockSharedContext (NativeHandle) override                    { return true; }
    NativeGraphicsContext* createReferenceContext() override            { return nullptr; }
    NativeGraphicsContext* getNextPooledContext() override              { return nullptr; }
    NativeGraphicsContext* createOffscreenContext() override            { return nullptr; }
    bool releaseOffscreenContext (NativeGraphicsContext*) override      { return false; }
    NativeGraphicsContext* createGPUAffinityContext (int) override      { return nullptr; }
    bool releaseContext (NativeGraphicsContext*) override               { return false; }
    void reset (zek::ExecutionContext&) override {}
};

TEST (GLNativeContextManager, EachThreadSeesItsOwnCurrentContextAndNoneRemovesTheEntry)
{
    TableOnlyManager manager;
    juce::StringArray journal;
    JournalContext a (manager, "a", journal), b (manager, "b", journal);

    manager.setThreadCurrentContext (nullptr);   // a thread without an entry
    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr);

    manager.setThreadCurrentContext (&a);
    // Starts as the value that would be wrong, so reading null afterwards proves that the other
    // thread really asked and found no entry.
    NativeGraphicsContext* seenByOther = &a;
    NativeGraphicsContext* seenByOtherAfterSetting = nullptr;

    std::thread other ([&]
    {
        seenByOther = manager.getThreadCurrentContext();
        manager.setThreadCurrentContext (&b);
        seenByOtherAfterSetting = manager.getThreadCurrentContext();
    });
    // The join comes before the checks because the lambda writes to these locals by reference;
    // once it returns, they can be read without a lock.
    other.join();

    EXPECT_EQ (seenByOther, nullptr);
    EXPECT_EQ (seenByOtherAfterSetting, &b);
    EXPECT_EQ (manager.getThreadCurrentContext(), &a) << "the other thread's entry is its own";

    manager.setThreadCurrentContext (&b);
    EXPECT_EQ (manager.getThreadCurrentContext(), &b) << "replaced";
    manager.setThreadCurrentContext (nullptr);
    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr) << "removed";
}

TEST (GLNativeContextManager, RegistryFollowsTheContextsLivesAndForgetsThreadsUsingADeadOne)
{
    TableOnlyManager manager;
    juce::StringArray journal;
    auto a = std::make_unique<JournalContext> (manager, "a", journal);
    JournalContext b (manager, "b", journal);
    // Kept because a.get() is null after the reset. From then on the test uses it only as an
    // address to look up and never dereferences it.
    auto* aPointer = a.get();

    EXPECT_TRUE (manager.isContextAlive (aPointer));
    // Vector comparison is order-sensitive, so this also fixes the order as that of registration:
    // a, then b.
    EXPECT_EQ (manager.getRegisteredContexts(), (std::vector<NativeGraphicsContext*> { aPointer, &b }));

    // The entry has to name the context before it is destroyed, otherwise the final null check
    // would pass without proving anything.
    manager.setThreadCurrentContext (aPointer);
    a.reset();

    EXPECT_FALSE (manager.isContextAlive (aPointer));
    EXPECT_TRUE (manager.isContextAlive (&b));
    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr) << "no table of a destroyed context is handed out";
}

//==============================================================================
class NativeContextScopeTest : public typetest::GraphicsTypeTest
{
protected:
    // Declaration order matters: members are destroyed in reverse, so both contexts unregister
    // while the manager still exists.
    TableOnlyManager manager;
    juce::StringArray journal;
    JournalContext previous { manager, "previous", journal };
    // Held by pointer so that a test can destroy it while a scope still refers to it.
    std::unique_ptr<JournalContext> target = std::make_unique<JournalContext> (manager, "target", journal);
};

TEST_F (NativeContextScopeTest, NullTargetAndAlreadyCurrentTargetDoNothing)
{
    manager.setThreadCurrentContext (&previous);

    {
        // With no target there is nothing to switch to, which counts as success and leaves the
        // current context in place.
        const NativeGraphicsContextScope scope (manager, nullptr);
        EXPECT_TRUE (scope.hasSucceeded());
        EXPECT_TRUE (scope.wasAlreadyCurrent());
    }

    {
        const NativeGraphicsContextScope scope (manager, &previous);
        EXPECT_TRUE (scope.hasSucceeded());
        EXPECT_TRUE (scope.wasAlreadyCurrent());
    }

    EXPECT_TRUE (journal.isEmpty()) << journal.joinIntoString (" ");
    EXPECT_EQ (manager.getThreadCurrentContext(), &previous);
}

TEST_F (NativeContextScopeTest, SwitchesToTheTargetAndBackToThePrevious)
{
    manager.setThreadCurrentContext (&previous);

    {
        const NativeGraphicsContextScope scope (manager, target.get());
        EXPECT_TRUE (scope.hasSucceeded());
        EXPECT_FALSE (scope.wasAlreadyCurrent());
        EXPECT_EQ (manager.getThreadCurrentContext(), target.get());
    }

    // The first two calls come from entering the scope, the last two from leaving it. Each context
    // is released before the other is made current.
    EXPECT_EQ (journal.joinIntoString (" "), "previous.done target.make target.done previous.make");
    EXPECT_EQ (manager.getThreadCurrentContext(), &previous);
}

TEST_F (NativeContextScopeTest, ATargetThatCannotBeMadeCurrentBringsThePreviousBackOnce)
{
    manager.setThreadCurrentContext (&previous);
    target->canBeMadeCurrent = false;

    {
        const NativeGraphicsContextScope scope (manager, target.get());
        EXPECT_FALSE (scope.hasSucceeded());
        // Checked inside the scope: the previous context is already back once construction has
        // failed, not just at the end.
        EXPECT_EQ (manager.getThreadCurrentContext(), &previous);
    }

    // A single "previous.make" shows that the destructor does not restore a second time, and there
    // is no "target.done" because the target never became current.
    EXPECT_EQ (journal.joinIntoString (" "), "previous.done target.make previous.make");
    EXPECT_EQ (manager.getThreadCurrentContext(), &previous);
}

TEST_F (NativeContextScopeTest, ATargetReleasedInTheScopeIsNotTouchedAndThePreviousComesBack)
{
    manager.setThreadCurrentContext (&previous);

    {
        const NativeGraphicsContextScope scope (manager, target.get());
        // The scope is now left with the address of a dead context. Its destructor must not call
        // doneCurrent() on it, hence no "target.done" below, yet it still has to restore the
        // previous one.
        target.reset();
    }

    EXPECT_EQ (journal.joinIntoString (" "), "previous.done target.make previous.make");
    EXPECT_EQ (manager.getThreadCurrentContext(), &previous);
}

TEST_F (NativeContextScopeTest, WithoutALivePreviousTheThreadEndsWithNoContext)
{
    {
        // No thread entry was set beforehand, so there is no previous context to release on entry
        // or to bring back on exit.
        const NativeGraphicsContextScope scope (manager, target.get());
        EXPECT_EQ (manager.getThreadCurrentContext(), target.get());
    }

    EXPECT_EQ (journal.joinIntoString (" "), "target.make target.done");
    EXPECT_EQ (manager.getThreadCurrentContext(), nullptr);
}

TEST_F (NativeContextScopeTest, CurrentFunctionTableIsTheTableOfTheThreadsCurrentContext)
{
    test::InertGraphicsContext withoutManager;
    test::InertGraphicsContext graphicsContext (&manager);

    EXPECT_EQ (currentFunctionTable (withoutManager), nullptr);
    EXPECT_EQ (currentFunctionTable (graphicsContext), nullptr) << "no context current";

    const NativeGraphicsContextScope scope (manager, target.get());
    // Compares addresses, so the result must be the target's own table and not an equal copy.
    EXPECT_EQ (currentFunctionTable (graphicsContext), &target->table);
}

} // namespace
} // namespace graphics
