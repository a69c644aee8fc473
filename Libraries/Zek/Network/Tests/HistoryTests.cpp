/*
 * Exercises the undo list by the traces its steps leave: which of them ran, in what order, and
 * what stays in the list. LoggedStep writes its name to a log shared with the fixture, and
 * HistoryTest connects the history to a processor that stores the states sent to it. A test adds
 * steps, moves the position with undo, redo or moveTo, then compares the log, the texts and the
 * position. Index 0 is the base, so the position is also the number of steps in effect above it.
 */
#include "Zek/Network/DummyTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <gtest/gtest.h>

namespace zek
{
namespace
{

/** A step that logs its undo and redo under its name and sends one message to the processor. */
class LoggedStep : public DummyTransaction
{
public:
    // Keeps a reference to the caller's log, not a copy, so what a step writes shows up in the
    // fixture. The log must therefore outlive the calls to the step.
    LoggedStep (const juce::String& stepName, std::vector<juce::String>& logToUse)
        : DummyTransaction (stepName), log (logToUse) {}

    void writeUndoMessages (MessageProcessor& processor) override
    {
        log.push_back ("undo " + name.get());
        // The step sends its own exported state, one per undo, so the number of states in the
        // processor tells how many undos reached it.
        processor.sendState (Object::exportState (*this, false, true));
    }

    void writeRedoMessages (MessageProcessor&) override    { log.push_back ("redo " + name.get()); }

private:
    std::vector<juce::String>& log;
};

class HistoryTest : public servicetest::ServiceModelTest
{
protected:
    History history;
    StoreMessageProcessor processor;
    std::vector<juce::String> log;

    HistoryTest()
    {
        history.messageProcessor.set (&processor, false);
    }

    // The tests hand the new step straight to history.add and do not delete it themselves.
    LoggedStep* step (const juce::String& stepName)     { return new LoggedStep (stepName, log); }

    std::vector<juce::String> texts() const
    {
        std::vector<juce::String> result;

        for (int i = 0; i < history.getNumTransactions(); ++i)
            result.push_back (history.getTransactionText (i));

        return result;
    }

    // Empties the log as it returns it, so each check sees just what ran since the previous one.
    std::vector<juce::String> takeLog()     { auto l = log; log.clear(); return l; }
};

using Texts = std::vector<juce::String>;

TEST_F (HistoryTest, ClearThreeAddsTwoUndosThenAnAddReplacesTheUndoneSteps)
{
    history.clear ("Open");
    history.add (step ("1"));
    history.add (step ("2"));
    history.add (step ("3"));
    EXPECT_EQ (history.getPosition(), 3);

    history.undo();
    history.undo();
    EXPECT_EQ (history.getPosition(), 1);
    EXPECT_EQ (takeLog(), Texts ({ "undo 3", "undo 2" }));
    EXPECT_EQ (processor.getNumStates(), 2) << "undo messages go to the history's processor";
    EXPECT_TRUE (history.canRedo());

    // At position 1 the entries "2" and "3" lie ahead and are undone. The new step takes their
    // place, so three entries remain and the position moves to 2, the last index.
    history.add (step ("4"));
    EXPECT_EQ (texts(), Texts ({ "Open", "1", "4" }));
    EXPECT_EQ (history.getNumTransactions(), 3);
    EXPECT_EQ (history.getPosition(), 2);
    EXPECT_FALSE (history.canRedo());
}

TEST_F (HistoryTest, MoveToUndoesLastFirstAndRedoesInOrder)
{
    history.clear ("Open");

    for (auto* n : { "1", "2", "3" })
        history.add (step (n));

    history.moveTo (0);
    EXPECT_EQ (takeLog(), Texts ({ "undo 3", "undo 2", "undo 1" }));
    EXPECT_EQ (history.getPosition(), 0);
    EXPECT_FALSE (history.canUndo()) << "the base entry is never undone";
    history.undo();
    EXPECT_TRUE (takeLog().empty());

    history.moveTo (3);
    EXPECT_EQ (takeLog(), Texts ({ "redo 1", "redo 2", "redo 3" }));
    history.redo();
    EXPECT_TRUE (takeLog().empty()) << "nothing left to redo";

    // With the base and three steps the valid indices are 0 to 3, so 7 and -1 are just outside on
    // either side.
    history.moveTo (7);
    history.moveTo (-1);
    EXPECT_EQ (history.getPosition(), 3) << "an index outside the list is ignored";

    // Index 2 holds step "2", because "Open" takes index 0. Moving there from position 3 undoes
    // "3" alone and leaves "2" in effect.
    auto* second = history.transactions.getTypedElement (2);
    history.moveToTransaction (*second);
    EXPECT_EQ (takeLog(), Texts ({ "undo 3" }));
    EXPECT_TRUE (history.isApplied (*second));
    EXPECT_FALSE (history.isApplied (*history.transactions.getTypedElement (3)));
}

TEST_F (HistoryTest, FirstTransactionOfANeverClearedHistoryIsItsBase)
{
    history.add (step ("first"));
    EXPECT_EQ (history.getPosition(), 0);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());

    history.add (step ("second"));
    EXPECT_EQ (history.getPosition(), 1);
    EXPECT_TRUE (history.canUndo());
}

TEST_F (HistoryTest, IsClearedOnlyAtTheBaseOfAClearHistoryEntry)
{
    EXPECT_FALSE (history.isCleared()) << "an empty list";
    history.clear ("Open");
    EXPECT_FALSE (history.isCleared());
    // Being at the base is not enough: the same empty history counted as not cleared under the
    // text "Open". The entry's text makes the difference.
    history.clear ("Clear history");
    EXPECT_TRUE (history.isCleared());
    history.add (step ("1"));
    EXPECT_FALSE (history.isCleared());
    history.undo();
    EXPECT_TRUE (history.isCleared());
}

TEST_F (HistoryTest, WithoutProcessorUndoStillReplaysLocally)
{
    // The step's writeUndoMessages is still called, as its log line shows, but what it sends no
    // longer reaches the fixture's processor.
    history.messageProcessor.set (nullptr, false);
    history.clear ("Open");
    history.add (step ("1"));
    history.undo();
    EXPECT_EQ (takeLog(), Texts ({ "undo 1" }));
    EXPECT_EQ (processor.getNumStates(), 0);
}

TEST_F (HistoryTest, LengthIsBoundedByDroppingTheOldestSteps)
{
    EXPECT_EQ (history.getMaxSteps(), History::defaultMaxSteps);
    history.setMaxSteps (4);
    history.clear ("Open");

    for (auto* n : { "1", "2", "3", "4", "5" })
        history.add (step (n));

    // The bound of 4 includes the base. Six entries were added in all ("Open" and "1" to "5"), so
    // the two oldest went and the position is 3, the last index.
    EXPECT_EQ (texts(), Texts ({ "2", "3", "4", "5" }));
    EXPECT_EQ (history.getPosition(), 3);

    history.moveTo (0);
    EXPECT_EQ (takeLog(), Texts ({ "undo 5", "undo 4", "undo 3" })) << "the oldest kept step is the new base";

    // Undone steps are replaced, not kept, so a new step never pushes out one that is in effect.
    history.add (step ("6"));
    // The position was 0, so "3", "4" and "5" were all undone and make way for "6". The list
    // shrinks from four entries to two.
    EXPECT_EQ (texts(), Texts ({ "2", "6" }));
    EXPECT_EQ (history.getPosition(), 1);

    history.setMaxSteps (0);
    EXPECT_EQ (history.getMaxSteps(), 2) << "a base and one step at least";
}

TEST_F (HistoryTest, AThousandStepsShowKeepsTheDefaultBound)
{
    history.clear ("Open");

    for (int i = 0; i < History::defaultMaxSteps + 50; ++i)
        history.add (new DummyTransaction (juce::String (i)));

    EXPECT_EQ (history.getNumTransactions(), History::defaultMaxSteps);
    EXPECT_EQ (history.getPosition(), History::defaultMaxSteps - 1);
    // "Open" and steps numbered 0 to defaultMaxSteps + 49 make 51 entries too many. Those are
    // dropped from the front, so the newest step stays at the last index.
    EXPECT_EQ (history.getTransactionText (History::defaultMaxSteps - 1), juce::String (History::defaultMaxSteps + 49));
}

} // namespace
} // namespace zek
