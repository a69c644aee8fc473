#pragma once

#include "Zek/Core/ExecutionContext.h"

namespace zek
{

//==============================================================================
/**
    A view that turns what its context reports into indented text lines, each ended by CR LF:

        Load
          Warning: w
          Inner (0.5 ms)
        Done Load (3.25 ms)

    A section's own line is indented by its depth; its content two spaces deeper. A section in which
    nothing was written gets its time appended to its own line; otherwise a "Done " line closes it.
    "Error: ", "Warning: " and "Information: " prefix the reports; line feeds inside a text become
    CR LF and its continuation lines are not indented. A line's end is written only when the next
    line starts, so that a section's time can still be appended to it.

    Derived views say where the text goes (write) and when it is pushed out (flush). A view is told
    by its context under the context's lock, one call at a time.
*/
class TextExecutionContextView : public ExecutionContextView
{
public:
    TextExecutionContextView();

    void enterSection (const juce::String& name) override;
    void leaveSection() override;
    void asked (const juce::String& question, const juce::String& answer, bool canceled) override;
    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;
    void information (const juce::String& text) override;

    /** Ends the open line, then writes the text indented by the open sections. */
    virtual void writeLine (const juce::String& text);
    /** Appends raw text to the output. */
    virtual void write (const juce::String& text) = 0;
    /** Pushes what was written out. */
    virtual void flush() = 0;

    /** The number of open sections. */
    juce::int64 getDepth() const noexcept      { return depth; }

protected:
    /** Writes the pending line end, if a line is open. */
    void closeLine();

    /** The millisecond counter that times sections (the toolkit's high-resolution counter). */
    virtual double getMillisecondCounter() const;

    juce::int64 depth = 0;
    /** One counter per open section, plus one for the outermost level: the lines written at that level. */
    std::vector<juce::uint64> lineCounts;
    std::vector<double> startTimes;
    std::vector<juce::String> sectionNames;
    bool lineOpen = false;
};

} // namespace zek
