#pragma once

#include "Zek/Core/TextExecutionContextView.h"

namespace zek
{

//==============================================================================
/**
    The log-file view: every line its context produces goes, after a time stamp
    ("2026/03/07 09:05:00", local time) and a tab, into one file per run and view name, written by
    the program's logger thread so that reporting never waits for the disk. The file is the
    program's makeLogFile (name, ".txt", with its start time); a file already there is replaced.

    It opens the file with a banner naming the program and its version and ends it, when the view is
    deleted, with a closing banner that has no line end. Lines end with CR LF. The program must exist
    when the view is made; once it is gone, the view's writes are dropped.
*/
class LoggerExecutionContextView : public TextExecutionContextView
{
public:
    explicit LoggerExecutionContextView (const juce::String& name);
    ~LoggerExecutionContextView() override;

    /** Ends the open line, then writes the time stamp, a tab and the indented text. */
    void writeLine (const juce::String& text) override;
    void write (const juce::String& text) override;
    void flush() override;

    const juce::File& getFile() const noexcept  { return file; }

    /** The time stamp of a line: "%d/%02d/%02d %02d:%02d:%02d" in local time. */
    static juce::String formatTimeStamp (juce::Time time);

private:
    juce::File file;
};

} // namespace zek
