#pragma once

#include "Launcher/ExtractZipThread.h"
#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    Extracts an install archive into a folder on a worker thread, which its steps poll. Its
    variables continue those of Task with: zipFile (NativeFile), deleteZipAfterExtraction
    (Boolean) and ignoreZipRootFolder (Boolean). Named "Extract " + the archive's file name; its
    related file is the destination folder. The archive may write no more than the setting
    maxExtractedSize of the launcher that owns the task (see ProgramLauncherSettings).
*/
class ExtractZipTask : public zek::Task
{
public:
    ExtractZipTask();
    /** expectedEntry, when not empty, is an entry the archive must hold (with its root folder). */
    ExtractZipTask (const juce::File& zipFile, const juce::File& destination, const juce::String& expectedEntry,
                    bool deleteZipAfterExtraction, bool ignoreZipRootFolder);
    ~ExtractZipTask() override;

    double getExpectedDuration() const override     { return 10.0; }
    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;
    /** A running extraction ends with the error "Task canceled prematurely"; the destination
        folder is deleted. The thread is asked to stop and waited for up to 10000 ms; one that has
        not stopped by then is left to end by itself (see TaskThread::finish), with the error
        "ExtractZipThread killed by force" in the current execution context. */
    void cancel() override;

    zek::NativeFile zipFile;
    zek::Boolean deleteZipAfterExtraction;
    zek::Boolean ignoreZipRootFolder;

protected:
    /** Run once the extraction has ended (in success or error); nothing here. */
    virtual void extractionFinished() {}

    /** Whether the ended extraction began to replace the destination: a failed one that did not
        has left the destination as it was. For extractionFinished. */
    bool hasTouchedDestination() const noexcept     { return destinationTouched; }

private:
    void setVariableParents();
    void finishThread();

    std::unique_ptr<ExtractZipThread> thread;
    juce::String expectedEntry;
    bool destinationTouched = false;
};

/** The meta-class "ExtractZipTask". */
class ExtractZipTaskClass : public zek::CppClassOf<ExtractZipTask, ExtractZipTaskClass>
{
public:
    ExtractZipTaskClass();
};

} // namespace launcher
