/*
 * Passes the received bytes on by swapping, from the caller to the task and then to the writing
 * thread, which the steps poll until it ends.
 */
#include "Launcher/WriteBufferToFileTask.h"

namespace launcher
{

WriteBufferToFileTask::WriteBufferToFileTask (zek::StateBuffer& bytes, const juce::File& target)
    : Task ("Write received " + target.getFileName())
{
    bytesToWrite.swapWith (bytes);
    relatedFile.setFile (target, zek::Notify::no);
}

WriteBufferToFileTask::~WriteBufferToFileTask()
{
    // The thread's destructor stops and joins it, so this may wait for the block being written.
    thread.reset();
}

bool WriteBufferToFileTask::initialize (juce::String&)
{
    // Handed on: the thread keeps the bytes until it has written them, the task none.
    thread = std::make_unique<WriteBufferToFileThread> (bytesToWrite, relatedFile.getFile());
    thread->startThread();
    return true;
}

bool WriteBufferToFileTask::step (double& progression, juce::String& text)
{
    if (thread == nullptr)
        return false;

    if (thread->pollProgress (status, progression, text))
        return true;

    // Later steps then return false at once.
    thread.reset();
    return false;
}

WriteBufferToFileTaskClass::WriteBufferToFileTaskClass()
    : CppClassOf ({ "Task", false, {}, {} })
{
}

} // namespace launcher
