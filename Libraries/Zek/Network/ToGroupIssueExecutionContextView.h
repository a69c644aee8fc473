#pragma once

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/GroupIssue.h"

namespace zek
{

//==============================================================================
/**
    A view that turns what its context reports into the issue list of a group issue: the group's
    status shows the latest line, and each distinct warning or error becomes one LeafIssue that
    counts how often it came and when it last came.

    - enterSection shows the section's name and, when the group issue lies in a mirrored object
      space, sends it at once to every mirror of that space; leaveSection shows name + ": ok".
    - information shows the text.
    - warning and error: a leaf with the same state and text counts one more occurrence and takes the
      current time; otherwise a new leaf is appended and the status shows "Warning: " or "Error: " +
      text. Once the list holds more than maxIssues entries nothing is added and the status shows
      "Too many issues..." (so the list can reach maxIssues + 1 entries).

    The group issue is not owned and must outlive the view; only LeafIssues may be put into its list.
    Changes are made with notification on the thread that reports (under the context's lock); the
    group issue is then used by that thread, like any object.
*/
class ToGroupIssueExecutionContextView : public ExecutionContextView
{
public:
    /** The number of issues past which new ones are dropped. */
    static constexpr int maxIssues = 100;

    explicit ToGroupIssueExecutionContextView (GroupIssue& target);

    void enterSection (const juce::String& name) override;
    void leaveSection() override;
    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;
    void information (const juce::String& text) override;

private:
    GroupIssue& target;
    juce::StringArray sectionNames;

    void addIssue (juce::int64 state, const juce::String& prefix, const juce::String& text);
};

} // namespace zek
