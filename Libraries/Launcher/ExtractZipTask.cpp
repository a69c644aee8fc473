/*
 * Runs an archive extraction as a task that polls a worker thread. initialize() creates and starts
 * the thread, each step() fetches its progress, and the step that finds it ended finishes it and
 * calls extractionFinished(). A null thread pointer means there is nothing to poll or cancel.
 */
#include "Launcher/ExtractZipTask.h"

#include "Launcher/ProgramLauncherSettings.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

ExtractZipTask::ExtractZipTask()
{
    setVariableParents();
}

ExtractZipTask::ExtractZipTask (const juce::File& zip, const juce::File& destination, const juce::String& expected,
                                bool deleteZip, bool ignoreRoot)
    : Task ("Extract " + zip.getFileName()),
      zipFile (zip),
      deleteZipAfterExtraction (deleteZip),
      ignoreZipRootFolder (ignoreRoot),
      expectedEntry (expected)
{
    setVariableParents();
    relatedFile.setFile (destination, zek::Notify::no);
}

ExtractZipTask::~ExtractZipTask()
{
    // Bounds the wait: the thread's own destructor would wait for its end without limit.
    finishThread();
}

void ExtractZipTask::finishThread()
{
    if (thread != nullptr && ! TaskThread::finish (std::move (thread), ExtractZipThread::stopTimeoutMilliseconds))
        zek::getCurrentExecutionContext().error ("ExtractZipThread killed by force");
}

void ExtractZipTask::setVariableParents()
{
    zipFile.setParent (this);
    deleteZipAfterExtraction.setParent (this);
    ignoreZipRootFolder.setParent (this);
}

bool ExtractZipTask::initialize (juce::String& errorText)
{
    thread = std::make_unique<ExtractZipThread> (zipFile.getFile());

    // On success prepare() has already started the thread. On failure the thread is dropped, so a
    // later cancel() returns early and leaves the destination alone.
    if (! thread->prepare (status, zipFile.getFile(), relatedFile.getFile(), expectedEntry,
                           deleteZipAfterExtraction.getValue(), ignoreZipRootFolder.getValue(),
                           ProgramLauncherSettings::findMaxExtractedSize (*this)))
    {
        thread.reset();
        errorText = status.getMessage();
        return false;
    }

    return true;
}

bool ExtractZipTask::step (double& progression, juce::String& text)
{
    if (thread == nullptr)
        return false;

    if (thread->pollProgress (status, progression, text))
        return true;

    // Read before finishThread() gives the thread away, and kept for extractionFinished().
    destinationTouched = thread->hasTouchedDestination();
    finishThread();
    extractionFinished();
    return false;
}

void ExtractZipTask::cancel()
{
    if (thread == nullptr)
        return;

    if (thread->isThreadRunning())
        status.setError ("Task canceled prematurely");

    // The thread is finished before the folder is deleted, since a running one could still move
    // its staging folder there afterwards.
    finishThread();
    relatedFile.getFile().deleteRecursively();
}

ExtractZipTaskClass::ExtractZipTaskClass()
    : CppClassOf ({ "Task", false, {},
                    { ZEK_VARIABLE (ExtractZipTask, zipFile, "NativeFile", false),
                      ZEK_VARIABLE (ExtractZipTask, deleteZipAfterExtraction, "Boolean", false),
                      ZEK_VARIABLE (ExtractZipTask, ignoreZipRootFolder, "Boolean", false) } })
{
}

} // namespace launcher
