/*
 * Joins text fragments into whole debug-output lines, holding them in pendingText until writeLine
 * or the destructor sends them.
 */
#include "Zek/Core/DebugOutputExecutionContextView.h"

#include "Zek/Core/DebugOutput.h"

namespace zek
{

DebugOutputExecutionContextView::~DebugOutputExecutionContextView()
{
    if (pendingText.isNotEmpty())
        writeToDebugOutput (pendingText);
}

void DebugOutputExecutionContextView::writeLine (const juce::String& text)
{
    ++lineCounts.back();
    // The indent follows the pending text: at depth 2, "a" pending and text "b" give "a    b".
    writeToDebugOutput (pendingText + juce::String::repeatedString ("  ", (int) depth) + text);
    pendingText.clear();
}

void DebugOutputExecutionContextView::write (const juce::String& text)
{
    pendingText << text;
}

} // namespace zek
