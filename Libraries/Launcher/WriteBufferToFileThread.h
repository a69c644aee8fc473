#pragma once

#include "Launcher/TaskThread.h"
#include "Zek/Core/StateBuffer.h"

namespace launcher
{

//==============================================================================
/**
    Writes a received file to disk by blocks of at most 10000000 bytes on its own thread. The bytes
    go to a hidden temporary file beside the target (its name starts with a dot, so that the
    install-folder scan never lists it), which replaces the target once complete: an existing file
    is replaced, never appended to, and an interrupted write leaves the old file as it was.
*/
class WriteBufferToFileThread : public TaskThread
{
public:
    /** Takes the bytes, leaving bytes empty; they are read on the thread: bytes of their own, or
        shared ones (which every holder only reads), such as those of a received call. */
    WriteBufferToFileThread (zek::StateBuffer& bytes, const juce::File& target);
    /** Asks the thread to stop and waits for it (at most one block). */
    ~WriteBufferToFileThread() override;

    void run() override;

    static constexpr size_t blockSize = 10000000;

private:
    zek::StateBuffer bytesToWrite;
    juce::File targetFile;
};

} // namespace launcher
