/*
 * Writes what an operation reports into a GroupIssue: the group's status holds the line shown
 * last, its issue list the distinct warnings and errors. Section changes and plain information end
 * in information(), which just sets the status; warning and error share addIssue(), which counts a
 * repeat on the existing leaf or appends a new one. Entering a section also sends the group issue
 * to the mirrors at once; the other reports send nothing themselves.
 */
#include "Zek/Network/ToGroupIssueExecutionContextView.h"

#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <limits>

namespace zek
{

ToGroupIssueExecutionContextView::ToGroupIssueExecutionContextView (GroupIssue& t)
    : target (t)
{
}

void ToGroupIssueExecutionContextView::enterSection (const juce::String& name)
{
    sectionNames.add (name);
    information (name);

    // Remote copies show the new step now rather than at the next mirroring period.
    if (auto* space = dynamic_cast<ObjectSpace*> (target.getSpace()); space != nullptr && space->isMirroringEnabled())
    {
        // Built after information() has set the new status, so what is sent shows the section just
        // entered.
        const MirroringMessage message (target);
        space->sendToMirrors (message);
    }
}

void ToGroupIssueExecutionContextView::leaveSection()
{
    if (sectionNames.isEmpty())
        return;

    // Copied before the removal, because the array hands out a reference to its element. Sections
    // nest: entering A, then B, and leaving twice shows "B: ok", then "A: ok".
    const auto name = sectionNames[sectionNames.size() - 1];
    sectionNames.remove (sectionNames.size() - 1);
    information (name + ": ok");
}

void ToGroupIssueExecutionContextView::information (const juce::String& text)
{
    target.status.setValue (text, Notify::yes);
}

void ToGroupIssueExecutionContextView::warning (const juce::String& text)
{
    addIssue (SuccessState::warning, "Warning: ", text);
}

void ToGroupIssueExecutionContextView::error (const juce::String& text)
{
    addIssue (SuccessState::error, "Error: ", text);
}

void ToGroupIssueExecutionContextView::addIssue (juce::int64 state, const juce::String& prefix, const juce::String& text)
{
    auto& issues = target.issues;

    // The search comes before the limit check, so a repeat is still counted when the list is full.
    // It leaves the group's own status as it was.
    for (int i = 0; i < issues.getNumElements(); ++i)
    {
        // Only leaves are ever put into a list this view fills; anything else is passed over.
        auto* leaf = dynamic_cast<LeafIssue*> (issues.getElement (i));
        jassert (leaf != nullptr);

        if (leaf != nullptr && leaf->status.getState() == state && leaf->status.getMessage() == text)
        {
            const auto count = leaf->numOccurences.getValue();

            // The count is a 32-bit integer: it stays at its largest value rather than wrap.
            if (count < std::numeric_limits<juce::int32>::max())
                leaf->numOccurences.setValue (count + 1, Notify::yes);

            leaf->time.setValue (juce::Time::getCurrentTime(), Notify::yes);
            return;
        }
    }

    if (issues.getNumElements() > maxIssues)
    {
        target.status.setValue ("Too many issues...", Notify::yes);
        return;
    }

    auto* leaf = new LeafIssue();
    leaf->status.set (state, text);
    leaf->time.setValue (juce::Time::getCurrentTime(), Notify::no);
    leaf->numOccurences.setValue (1, Notify::no);
    issues.append (leaf, true);

    target.status.setValue (prefix + text, Notify::yes);
}

} // namespace zek
