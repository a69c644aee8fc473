#pragma once

#include "Launcher/ExtractZipTask.h"

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    Extracts an install archive into the launcher's "current" folder, then makes the archive's
    version the current version and starts the engine with the arguments it was given (those of
    the start call). An extraction that fails before it replaces what "current" holds (a damaged
    archive among others) leaves that folder and the current version as they were; one that fails
    while replacing it leaves no current version. Declares no variables of its own.
*/
class ExtractZipAndStartApplicationTask : public ExtractZipTask
{
public:
    ExtractZipAndStartApplicationTask() = default;
    ExtractZipAndStartApplicationTask (ProgramLauncher* launcher, const juce::File& zipFile, const juce::File& destination,
                                       const juce::String& expectedEntry, bool deleteZipAfterExtraction, bool ignoreZipRootFolder,
                                       const juce::String& arguments = {});

protected:
    void extractionFinished() override;

private:
    ProgramLauncher* programLauncher = nullptr;
    juce::String arguments;
};

/** The meta-class "ExtractZipAndStartApplicationTask". */
class ExtractZipAndStartApplicationTaskClass
    : public zek::CppClassOf<ExtractZipAndStartApplicationTask, ExtractZipAndStartApplicationTaskClass>
{
public:
    ExtractZipAndStartApplicationTaskClass();
};

} // namespace launcher
