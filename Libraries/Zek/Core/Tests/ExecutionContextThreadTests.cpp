/*
 * Eight threads send errors, warnings and information into one context, which writes to its own
 * string and to two added views, one filling a second string and one going to the captured debug
 * output. After the threads are joined, each of the three results is split into lines and compared
 * with a computed set of expected lines. A last pass over the context's own string checks that
 * each thread's report numbers rise.
 */
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/DebugOutputExecutionContextView.h"
#include "Zek/Core/TextExecutionContextView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace zek::test
{
namespace
{

/** Collects what a text view writes; it relies on its context to be told one call at a time. */
class CollectingTextView : public TextExecutionContextView
{
public:
    explicit CollectingTextView (juce::String& out) : text (out) {}
    void write (const juce::String& t) override     { text << t; }
    void flush() override                           {}

private:
    juce::String& text;
};

// Connection threads report into the program's context while its own thread does: every report
// must reach every view whole, with no line cut into another.
TEST (CoreExecutionContextThreads, EightThreadsReportingIntoOneContextKeepEveryLineWhole)
{
    constexpr int numThreads = 8;
    constexpr int numReportsPerThread = 200;

    const ScopedDebugOutputCapture debugOutput;
    juce::String collected, written;

    {
        // The strings and the capture are declared outside this block, so they outlive the context
        // and the views that write to them.
        ToStringExecutionContext context (collected);
        context.addView (std::make_unique<CollectingTextView> (written));
        context.addView (std::make_unique<DebugOutputExecutionContextView>());

        std::atomic<int> ready { 0 };
        std::vector<std::thread> threads;

        for (int t = 0; t < numThreads; ++t)
        {
            // t is captured by value because the loop goes on changing it while the threads run.
            threads.emplace_back ([&, t]
            {
                ++ready;
                while (ready.load() < numThreads) {}     // start together

                for (int i = 0; i < numReportsPerThread; ++i)
                {
                    const auto text = "thread " + juce::String (t) + " report " + juce::String (i);

                    // Of the 200 reports of a thread, 67 are errors, 67 warnings and 66
                    // information.
                    switch (i % 3)
                    {
                        case 0:  context.error (text); break;
                        case 1:  context.warning (text); break;
                        default: context.information (text); break;
                    }
                }
            });
        }

        for (auto& thread : threads)
            thread.join();
    }

    // Only the information prefix depends on the destination: thread 2, report 5 gives ">thread 2
    // report 5" in the collected text and "Information: thread 2 report 5" in the views.
    auto expectedLine = [] (int t, int i, const char* informationPrefix)
    {
        const auto text = "thread " + juce::String (t) + " report " + juce::String (i);
        return (i % 3 == 0 ? "Error: " : (i % 3 == 1 ? "Warning: " : juce::String (informationPrefix))) + text;
    };

    std::set<juce::String> expectedCollected, expectedWritten;

    for (int t = 0; t < numThreads; ++t)
    {
        for (int i = 0; i < numReportsPerThread; ++i)
        {
            expectedCollected.insert (expectedLine (t, i, ">"));
            expectedWritten.insert (expectedLine (t, i, "Information: "));
        }
    }

    auto checkLines = [&] (const juce::StringArray& lines, const std::set<juce::String>& expected, const char* where)
    {
        SCOPED_TRACE (where);
        // The set below merges duplicates, so this count (8 * 200 = 1600) is what exposes a
        // repeated line.
        ASSERT_EQ (lines.size(), (int) expected.size());
        const std::set<juce::String> seen (lines.begin(), lines.end());
        EXPECT_EQ (seen, expected);     // every line whole, none lost, none repeated
    };

    juce::StringArray collectedLines;
    collectedLines.addTokens (collected, "\n", "");
    // With false, lines of nothing but whitespace stay and fail the count.
    collectedLines.removeEmptyStrings (false);
    checkLines (collectedLines, expectedCollected, "the collected text");

    juce::StringArray writtenLines;
    writtenLines.addTokens (written, "\r\n", "");
    writtenLines.removeEmptyStrings (false);
    checkLines (writtenLines, expectedWritten, "the text view");

    checkLines (debugOutput.getLines(), expectedWritten, "the debug output");

    // Each thread's own reports keep their order.
    for (int t = 0; t < numThreads; ++t)
    {
        // Starts below 0 so that report 0 passes the strict comparison.
        int last = -1;
        const auto marker = "thread " + juce::String (t) + " report ";

        for (auto& line : collectedLines)
        {
            if (line.contains (marker))
            {
                // The number follows the last space: "Error: thread 3 report 42" gives 42.
                const auto i = line.fromLastOccurrenceOf (" ", false, false).getIntValue();
                EXPECT_GT (i, last) << line;
                last = i;
            }
        }
    }
}

} // namespace
} // namespace zek::test
