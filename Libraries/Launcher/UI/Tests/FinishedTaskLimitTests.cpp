#include "Launcher/UI/FinishedTaskLimit.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

#include <memory>

namespace launcher
{
namespace
{

/** A task that only has a state: the limit reads nothing else. */
class FinishedLimitTestTask : public zek::Task
{
public:
    FinishedLimitTestTask() : Task ("limited") {}
    bool step (double&, juce::String&) override     { return false; }

    void finish()       { state.setValue (zek::TaskState::terminated, zek::Notify::no); }
};

/** Tasks of a list, made and kept by the test, and the limit over them. */
class FinishedTaskLimitTest : public test::ConsoleVersionsModel
{
protected:
    /** Appends count tasks, finished or not. */
    void append (int count, bool finished)
    {
        for (int i = 0; i < count; ++i)
        {
            owned.push_back (std::make_unique<FinishedLimitTestTask>());

            if (finished)
                owned.back()->finish();

            list.push_back (owned.back().get());
        }
    }

    /** The indices in list of the tasks that go at now. */
    std::vector<int> lettingGo (juce::int64 now)
    {
        const auto going = limit.findTasksToLetGo (list, now);
        std::vector<int> indices;

        for (int i = 0; i < (int) list.size(); ++i)
            if (going.count (list[(size_t) i]) != 0)
                indices.push_back (i);

        return indices;
    }

    FinishedTaskLimit limit { 3, 1000 };
    std::vector<std::unique_ptr<FinishedLimitTestTask>> owned;
    std::vector<zek::Task*> list;
};

TEST_F (FinishedTaskLimitTest, TheNewestFinishedStayAndRunningTasksAlways)
{
    // Two running, five finished at once: the first two of those go (the earlier in the list is the
    // older), the running ones never.
    append (1, false);
    append (5, true);
    append (1, false);
    EXPECT_EQ (lettingGo (0), (std::vector<int> { 1, 2 }));

    // A task finished later is newer than all five: one more of the old ones goes.
    owned[0]->finish();
    EXPECT_EQ (lettingGo (10), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (limit.getNumFinished(), 6u);

    // The caller let them go: the limit forgets what it is no longer shown.
    list.erase (list.begin() + 1, list.begin() + 4);
    EXPECT_TRUE (lettingGo (20).empty());
    EXPECT_EQ (limit.getNumFinished(), 3u);
}

TEST_F (FinishedTaskLimitTest, ATaskFinishedForItsLifetimeGoesFromTheFirstPassThatSawItFinished)
{
    append (2, true);
    append (1, false);
    list.push_back (nullptr);
    EXPECT_TRUE (lettingGo (5000).empty());

    owned[2]->finish();
    EXPECT_TRUE (lettingGo (5500).empty());

    // The first two were seen finished at 5000, the third at 5500.
    EXPECT_EQ (lettingGo (5999), (std::vector<int> {}));
    EXPECT_EQ (lettingGo (6000), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (lettingGo (6500), (std::vector<int> { 0, 1, 2 }));
}

} // namespace
} // namespace launcher
