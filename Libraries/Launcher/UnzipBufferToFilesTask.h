#pragma once

#include "Launcher/ExtractZipThread.h"
#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    Unzips an archive received in memory (pushed configurations) into a folder, on a worker thread
    that its steps poll, as installs are extracted: the service thread never waits on the disk.
    Named "Unzip to " + the destination's file name; its related file is the destination. Declares
    no variables of its own. The archive may write no more than the setting maxExtractedSize of the
    launcher that owns the task (see ProgramLauncherSettings).
*/
class UnzipBufferToFilesTask : public zek::Task
{
public:
    UnzipBufferToFilesTask() = default;
    /** The block is moved in. With ignoreRootFolder, each entry's first folder is left out. */
    UnzipBufferToFilesTask (juce::MemoryBlock&& block, const juce::File& destination, bool ignoreRootFolder);
    ~UnzipBufferToFilesTask() override;

    /** Opens the archive and starts the thread; an archive without entries fails with "bad zip
        buffer or empty". */
    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;
    /** A running unzip ends with the error "Task canceled prematurely". */
    void cancel() override;

private:
    void finishThread();

    juce::MemoryBlock memoryBlock;
    std::unique_ptr<ExtractZipThread> thread;
    juce::File destinationFolder;
    bool ignoreRootFolder = false;
};

/** The meta-class "UnzipBufferToFilesTask". */
class UnzipBufferToFilesTaskClass : public zek::CppClassOf<UnzipBufferToFilesTask, UnzipBufferToFilesTaskClass>
{
public:
    UnzipBufferToFilesTaskClass();
};

} // namespace launcher
