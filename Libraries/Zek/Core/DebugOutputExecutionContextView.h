#pragma once

#include "Zek/Core/TextExecutionContextView.h"

namespace zek
{

//==============================================================================
/**
    A text view that sends each line, whole and without a line end, to the debug output (see
    DebugOutput.h). It never leaves a line open: text written between lines (a section's time, when
    nothing was written inside the section) is sent at the start of the next line, or when the view
    is deleted.
*/
class DebugOutputExecutionContextView : public TextExecutionContextView
{
public:
    DebugOutputExecutionContextView() = default;
    ~DebugOutputExecutionContextView() override;

    /** Sends the pending text, two spaces per open section and the text as one debug-output line. */
    void writeLine (const juce::String& text) override;
    /** Appends to the pending text. */
    void write (const juce::String& text) override;
    /** Nothing: the pending text goes with the next line. */
    void flush() override {}

private:
    juce::String pendingText;
};

} // namespace zek
