#pragma once

#include "Zek/Core/TextExecutionContextView.h"

namespace zek
{

//==============================================================================
/**
    A text view that writes its lines unchanged (CR LF included) to the process's standard output,
    and each finished line, without its line end, to the debug output (see DebugOutput.h), except
    where that would show each line twice: writing to std::cout while the debug output is standard
    error and both are one file (a program run in a terminal).

    The debug output receives whole lines only: a section's time appended to its line after the
    line was written still lands on that line. What is left unfinished when the view is deleted is
    sent then.
*/
class StandardOutputExecutionContextView : public TextExecutionContextView
{
public:
    /** Writes to std::cout. */
    StandardOutputExecutionContextView();
    /** Writes to the given stream, which must outlive the view (for tests and tools). */
    explicit StandardOutputExecutionContextView (std::ostream& output);
    ~StandardOutputExecutionContextView() override;

    void write (const juce::String& text) override;
    void flush() override;

private:
    std::ostream& output;
    juce::String unfinishedDebugLine;
};

} // namespace zek
