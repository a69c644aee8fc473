#pragma once

#include "Launcher/WriteBufferToFileThread.h"
#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    Writes a received install file to disk on a worker thread, which its steps poll. Named
    "Write received " + the target's file name; its related file is the target. Declares no
    variables of its own.
*/
class WriteBufferToFileTask : public zek::Task
{
public:
    WriteBufferToFileTask() = default;
    /** The block is moved in. */
    WriteBufferToFileTask (juce::MemoryBlock&& block, const juce::File& target);
    ~WriteBufferToFileTask() override;

    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;

private:
    juce::MemoryBlock memoryBlock;
    std::unique_ptr<WriteBufferToFileThread> thread;
};

/** The meta-class "WriteBufferToFileTask". */
class WriteBufferToFileTaskClass : public zek::CppClassOf<WriteBufferToFileTask, WriteBufferToFileTaskClass>
{
public:
    WriteBufferToFileTaskClass();
};

} // namespace launcher
