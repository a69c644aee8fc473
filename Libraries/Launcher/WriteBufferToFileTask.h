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
    /** Takes the bytes, leaving bytes empty (see WriteBufferToFileThread): shared bytes, such as
        those of a received call, are written without a copy. */
    WriteBufferToFileTask (zek::StateBuffer& bytes, const juce::File& target);
    ~WriteBufferToFileTask() override;

    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;

private:
    zek::StateBuffer bytesToWrite;
    std::unique_ptr<WriteBufferToFileThread> thread;
};

/** The meta-class "WriteBufferToFileTask". */
class WriteBufferToFileTaskClass : public zek::CppClassOf<WriteBufferToFileTask, WriteBufferToFileTaskClass>
{
public:
    WriteBufferToFileTaskClass();
};

} // namespace launcher
