#include "Zek/Application/LoggerExecutionContextView.h"

#include "Zek/Application/Program.h"

namespace zek
{

LoggerExecutionContextView::LoggerExecutionContextView (const juce::String& name)
{
    auto* program = Program::getInstance();

    // The view names its file after the running program: make the program first.
    jassert (program != nullptr);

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
    writeLine ("------------------------- bye ---------------------------------");

    if (auto* program = Program::getInstance(); program != nullptr && file != juce::File())
        program->closeLog (file);
}

juce::String LoggerExecutionContextView::formatTimeStamp (juce::Time time)
{
    return juce::String::formatted ("%d/%02d/%02d %02d:%02d:%02d", time.getYear(), time.getMonth() + 1,
                                    time.getDayOfMonth(), time.getHours(), time.getMinutes(), time.getSeconds());
}

void LoggerExecutionContextView::writeLine (const juce::String& text)
{
    closeLine();
    write (formatTimeStamp (juce::Time::getCurrentTime()) + "\t");
    TextExecutionContextView::writeLine (text);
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
