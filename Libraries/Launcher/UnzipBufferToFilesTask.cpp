/*
 * Hands an archive held in memory to a worker thread and follows it from the task's steps. The
 * thread exists from a successful initialize until step sees it end, cancel is called or the task
 * is destroyed, and these three all stop it through finishThread.
 */
#include "Launcher/UnzipBufferToFilesTask.h"

#include "Launcher/ProgramLauncherSettings.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

UnzipBufferToFilesTask::UnzipBufferToFilesTask (juce::MemoryBlock&& block, const juce::File& destination, bool ignoreRoot)
    : Task ("Unzip to " + destination.getFileName()),
      memoryBlock (std::move (block)),
      destinationFolder (destination),
      ignoreRootFolder (ignoreRoot)
{
    relatedFile.setFile (destination, zek::Notify::no);
}

UnzipBufferToFilesTask::~UnzipBufferToFilesTask()
{
    finishThread();
}

void UnzipBufferToFilesTask::finishThread()
{
    // A false result means the thread did not stop within the timeout, which is reported as an
    // error.
    if (thread != nullptr && ! TaskThread::finish (std::move (thread), ExtractZipThread::stopTimeoutMilliseconds))
        zek::getCurrentExecutionContext().error ("ExtractZipThread killed by force");
}

bool UnzipBufferToFilesTask::initialize (juce::String& errorText)
{
    thread = std::make_unique<ExtractZipThread> (std::move (memoryBlock), destinationFolder);

    if (! thread->prepareInMemory (status, ignoreRootFolder, ProgramLauncherSettings::findMaxExtractedSize (*this)))
    {
        // Dropped at once, so that step, cancel and the destructor find nothing to finish.
        thread.reset();
        errorText = status.getMessage();
        return false;
    }

    return true;
}

bool UnzipBufferToFilesTask::step (double& progression, juce::String& text)
{
    if (thread == nullptr)
        return false;

    if (thread->pollProgress (status, progression, text))
        return true;

    finishThread();
    return false;
}

void UnzipBufferToFilesTask::cancel()
{
    if (thread == nullptr)
        return;

    // A thread that has already ended leaves status as it is.
    if (thread->isThreadRunning())
        status.setError ("Task canceled prematurely");

    finishThread();
}

UnzipBufferToFilesTaskClass::UnzipBufferToFilesTaskClass()
    : CppClassOf ({ "Task", false, {}, {} })
{
}

} // namespace launcher
