/*
 * Turns an execution context's lines, warnings and errors into time-stamped text and passes it to
 * the Program for a log file. The constructor picks the file and writes a banner, writeLine stamps
 * and shortens lines, and report folds identical consecutive warnings or errors into a count.
 * Writing, flushing and closing need both a living Program and a file; otherwise they do nothing.
 */
#include "Zek/Application/LoggerExecutionContextView.h"

#include "Zek/Application/Program.h"

namespace zek
{

LoggerExecutionContextView::LoggerExecutionContextView (const juce::String& name)
{
    auto* program = Program::getInstance();

    // The view names its file after the running program: make the program first.
    jassert (program != nullptr);

    // Leaves file as the empty juce::File, which the destructor, write and flush test for.
    if (program == nullptr)
        return;

    file = program->makeLogFile (name, ".txt", true);

    // Each run and name starts a fresh file.
    file.deleteFile();

    const auto& version = program->softwareVersion;
    writeLine ("-------------------------- hello ------------------------------");
    writeLine ("Program: " + version.programName.get() + ", launched at " + formatTimeStamp (program->startTime.getValue()));
    writeLine ("Branch: " + version.branchName.get() + " version: " + version.getNumbersText (".") + "." + version.commitHash.get());
    writeLine ("---------------------------------------------------------------");
}

LoggerExecutionContextView::~LoggerExecutionContextView()
{
    writeRepeats();
    writeLine ("------------------------- bye ---------------------------------");

    if (auto* program = Program::getInstance(); program != nullptr && file != juce::File())
        program->closeLog (file);
}

juce::String LoggerExecutionContextView::formatTimeStamp (juce::Time time)
{
    // getMonth counts from 0, so March gives 2 and prints as 03.
    return juce::String::formatted ("%d/%02d/%02d %02d:%02d:%02d", time.getYear(), time.getMonth() + 1,
                                    time.getDayOfMonth(), time.getHours(), time.getMinutes(), time.getSeconds());
}

void LoggerExecutionContextView::writeLine (const juce::String& text)
{
    // A plain line ends a run of repeats: the pending count goes out first and lastReport is
    // forgotten, so the same warning afterwards is written in full again.
    if (! writingReport)
    {
        writeRepeats();
        lastReport.clear();
    }

    closeLine();
    write (formatTimeStamp (juce::Time::getCurrentTime()) + "\t");

    // A text of 5000 characters becomes its first 4096 and "... (5000 characters)"; one of exactly
    // 4096 stays whole.
    if (text.length() > maxLineLength)
        TextExecutionContextView::writeLine (text.substring (0, maxLineLength) + "... (" + juce::String (text.length())
                                             + " characters)");
    else
        TextExecutionContextView::writeLine (text);
}

void LoggerExecutionContextView::warning (const juce::String& text)     { report ("Warning: " + text); }
void LoggerExecutionContextView::error (const juce::String& text)       { report ("Error: " + text); }

// Of 2500 identical warnings in a row the first is written, two counts of 1000 follow, and 499
// stay pending.
void LoggerExecutionContextView::report (const juce::String& line)
{
    if (line == lastReport)
    {
        if (++repeats >= maxRepeatsCounted)
            writeRepeats();

        return;
    }

    writeRepeats();

    {
        const juce::ScopedValueSetter<bool> reporting (writingReport, true);
        writeLine (line);
    }

    lastReport = line;
}

void LoggerExecutionContextView::writeRepeats()
{
    if (repeats == 0)
        return;

    const auto count = repeats;
    repeats = 0;
    // The flag stops writeLine from clearing lastReport, so a report that goes on repeating after
    // its count is still counted.
    const juce::ScopedValueSetter<bool> reporting (writingReport, true);
    writeLine ("(repeated " + juce::String (count) + " more times)");
}

void LoggerExecutionContextView::write (const juce::String& text)
{
    if (auto* program = Program::getInstance(); program != nullptr && file != juce::File())
        program->writeToLog (file, text);
}

void LoggerExecutionContextView::flush()
{
    if (auto* program = Program::getInstance(); program != nullptr && file != juce::File())
        program->flushLog (file);
}

} // namespace zek
