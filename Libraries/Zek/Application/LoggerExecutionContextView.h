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

    /** Ends the open line, then writes the time stamp, a tab and the indented text, cut to
        maxLineLength characters. */
    void writeLine (const juce::String& text) override;
    void write (const juce::String& text) override;
    void flush() override;

    /** A warning or error with the text of the one just before (nothing else written in between) is
        counted, not written: the count is written as "(repeated N more times)" before the next other
        line, after every maxRepeatsCounted repeats, and when the view goes. */
    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;

    /** The longest line written: a longer one (a peer's text in it) is cut and its length told. */
    static constexpr int maxLineLength = 4096;
    static constexpr int maxRepeatsCounted = 1000;

    const juce::File& getFile() const noexcept  { return file; }

    /** The time stamp of a line: "%d/%02d/%02d %02d:%02d:%02d" in local time. */
    static juce::String formatTimeStamp (juce::Time time);

private:
    juce::File file;
    juce::String lastReport;    // the last warning or error line, while nothing else followed it
    int repeats = 0;            // how many times it came again since it was written
    bool writingReport = false;

    void report (const juce::String& line);
    void writeRepeats();
};

} // namespace zek
