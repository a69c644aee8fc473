/*
 * Checks how reports made to an ExecutionContext become a group's status line and its list of
 * distinct issues. Each test builds an IssueContext, whose view writes into the group beside it,
 * then reports through the context and reads the group back. In these tests sections and
 * information change just the status, while a warning or error also adds a LeafIssue or counts up
 * the one already there. The last test fills the list to its limit.
 */
#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/ToGroupIssueExecutionContextView.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

namespace zek
{
namespace
{

using NetworkGroupIssueView = standardtest::StandardModelTest;

// The group is declared before the context so that it is destroyed after it: the view inside the
// context is built on a reference to the group.
struct IssueContext
{
    GroupIssue group;
    ExecutionContext context;

    IssueContext()  { context.addView (std::make_unique<ToGroupIssueExecutionContextView> (group)); }

    LeafIssue& leaf (int index)
    {
        auto* leaf = dynamic_cast<LeafIssue*> (group.issues.getElement (index));
        EXPECT_NE (leaf, nullptr) << index;
        return *leaf;
    }
};

TEST_F (NetworkGroupIssueView, StatusShowsTheLatestLine)
{
    IssueContext c;

    struct Step { std::function<void (ExecutionContext&)> report; const char* status; };
    const Step steps[] =
    {
        { [] (ExecutionContext& x) { x.enterSection ("Install"); },  "Install" },
        { [] (ExecutionContext& x) { x.information ("copying"); },   "copying" },
        { [] (ExecutionContext& x) { x.warning ("w"); },             "Warning: w" },
        { [] (ExecutionContext& x) { x.error ("e"); },               "Error: e" },
        { [] (ExecutionContext& x) { x.leaveSection(); },            "Install: ok" },
        { [] (ExecutionContext& x) { x.leaveSection(); },            "Install: ok" },   // no open section: nothing
    };

    for (auto& step : steps)
    {
        step.report (c.context);
        EXPECT_EQ (c.group.status.get(), juce::String (step.status));
    }

    // The warning "w" and the error "e" are the two issues; the section and the information left
    // no entry.
    EXPECT_EQ (c.group.issues.getNumElements(), 2);
}

TEST_F (NetworkGroupIssueView, SameReportCountsOnceMoreSameTextAsWarningIsAnotherIssue)
{
    IssueContext c;

    c.context.error ("disk full");
    ASSERT_EQ (c.group.issues.getNumElements(), 1);
    auto& first = c.leaf (0);
    EXPECT_TRUE (first.status.isError());
    EXPECT_EQ (first.status.getMessage(), "disk full");
    EXPECT_EQ (first.numOccurences.getValue(), 1);
    EXPECT_FALSE (first.time.isNull());

    first.time.setValue (juce::Time (1000), Notify::no);       // an older time, to see it replaced
    c.context.information ("later");
    c.context.error ("disk full");

    ASSERT_EQ (c.group.issues.getNumElements(), 1);
    EXPECT_EQ (first.numOccurences.getValue(), 2);
    EXPECT_GT (first.time.getMilliseconds(), 1000);
    EXPECT_EQ (c.group.status.get(), "later");                   // a repeated issue leaves the status

    // The kind is part of what identifies an issue, so the text already held as an error gets a
    // second entry here.
    c.context.warning ("disk full");
    ASSERT_EQ (c.group.issues.getNumElements(), 2);
    EXPECT_TRUE (c.leaf (1).status.isWarning());
    EXPECT_EQ (c.group.status.get(), "Warning: disk full");
}

TEST_F (NetworkGroupIssueView, The101stIssueIsStillAddedTheNextIsDropped)
{
    IssueContext c;

    // The index runs from 0 to 100, giving 101 different texts. The last one arrives when the list
    // holds 100 and still gets in.
    for (int i = 0; i < 101; ++i)
        c.context.error ("issue " + juce::String (i));

    EXPECT_EQ (c.group.issues.getNumElements(), 101);
    EXPECT_EQ (c.group.status.get(), "Error: issue 100");

    c.context.warning ("one more");
    EXPECT_EQ (c.group.issues.getNumElements(), 101);
    EXPECT_EQ (c.group.status.get(), "Too many issues...");

    // Issues stay in the order of their first report, so "issue 7" is at index 7. Its count goes
    // from 1 to 2 although the list is full.
    c.context.error ("issue 7");                                // known issues still count
    EXPECT_EQ (c.leaf (7).numOccurences.getValue(), 2);
}

} // namespace
} // namespace zek
