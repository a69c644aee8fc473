#pragma once

#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    Unzips an archive received in memory (pushed configurations, which are small) into a folder,
    in a single step. Named "Unzip to " + the destination's file name; its related file is the
    destination. Declares no variables of its own.
*/
class UnzipBufferToFilesTask : public zek::Task
{
public:
    UnzipBufferToFilesTask() = default;
    /** The block is moved in. With ignoreRootFolder, each entry's first folder is left out. */
    UnzipBufferToFilesTask (juce::MemoryBlock&& block, const juce::File& destination, bool ignoreRootFolder);
    ~UnzipBufferToFilesTask() override;

    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;

private:
    juce::MemoryBlock memoryBlock;
    std::unique_ptr<juce::ZipFile> archive;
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
