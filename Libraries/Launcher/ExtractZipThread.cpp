#include "Launcher/ExtractZipThread.h"

#include "Launcher/ZipEntryExtraction.h"

namespace launcher
{

ExtractZipThread::ExtractZipThread (const juce::File& zipFile)
    : TaskThread ("Extract " + zipFile.getFileName())
{
}

ExtractZipThread::~ExtractZipThread()
{
    if (! stopThread (stopTimeoutMilliseconds))
        juce::Logger::writeToLog ("ExtractZipThread killed by force");

    if (destinationFolder != juce::File())
        getStagingFolder (destinationFolder).deleteRecursively();
}

juce::File ExtractZipThread::getStagingFolder (const juce::File& destination)
{
    return destination.getSiblingFile (destination.getFileName() + ".partial");
}

bool ExtractZipThread::prepare (zek::SuccessStatus& status, const juce::File& zipFile, const juce::File& destination,
                                const juce::String& expected, bool deleteZip, bool ignoreRoot)
{
    if (! zipFile.existsAsFile())
    {
        status.setError (zipFile.getFullPathName() + " doesn't exists !");
        return false;
    }

    zipPath = zipFile;
    deleteZipAfterExtraction = deleteZip;
    ignoreRootFolder = ignoreRoot;
    destinationFolder = destination;

    if (destination.exists() && ! destination.deleteRecursively())
    {
        status.setError (zipFile.getFileName() + " can't be installed, couldn't delete the destination folder "
                         + destination.getFullPathName());
        return false;
    }

    archive = std::make_unique<juce::ZipFile> (zipFile);

    if (archive->getNumEntries() == 0)
    {
        archive.reset();
        status.setError (zipFile.getFullPathName() + " is empty or invalid");
        return false;
    }

    expectedEntry = expected;

    if (expectedEntry.isNotEmpty())
    {
        if (ignoreRootFolder && archive->getEntry (expectedEntry) == nullptr)
        {
            // The archive has no root folder: look for the entry without one.
            expectedEntry = expectedEntry.fromLastOccurrenceOf ("/", false, false);
            ignoreRootFolder = false;
        }

        if (archive->getEntry (expectedEntry) == nullptr)
        {
            archive.reset();
            status.setError ("File" + zipFile.getFullPathName() + " content is unexpected");
            return false;
        }
    }

    startThread();
    return true;
}

void ExtractZipThread::fail (const juce::String& message)
{
    setError (message);
    archive.reset();
    getStagingFolder (destinationFolder).deleteRecursively();
}

void ExtractZipThread::run()
{
    if (archive == nullptr)
    {
        setError ("Task was not initialised properly");
        return;
    }

    const auto staging = getStagingFolder (destinationFolder);
    staging.deleteRecursively();

    if (! staging.createDirectory())
    {
        fail ("Could not create " + staging.getFullPathName());
        return;
    }

    const auto n = archive->getNumEntries();

    for (int i = 0; i < n; ++i)
    {
        if (threadShouldExit())
        {
            fail ("Thread has been interrupted before end");
            return;
        }

        juce::File extracted;
        const auto result = extractZipEntry (*archive, i, staging, ignoreRootFolder, extracted);

        if (result.failed())
        {
            fail (result.getErrorMessage());
            return;
        }

        // The path the entry has once the staging folder becomes the destination.
        const auto target = extracted == juce::File() ? destinationFolder
                                                      : destinationFolder.getChildFile (extracted.getRelativePathFrom (staging));

        setInformation ("Extracting (" + juce::String (i + 1) + "/" + juce::String (n) + "): " + target.getFileName(),
                        (double) i / (double) n);
    }

    archive.reset();

    if ((destinationFolder.exists() && ! destinationFolder.deleteRecursively()) || ! staging.moveFileTo (destinationFolder))
    {
        fail ("Could not move " + staging.getFullPathName() + " to " + destinationFolder.getFullPathName());
        return;
    }

    setInformation ("Successfully extracted " + juce::String (n) + " files into " + destinationFolder.getFullPathName(), 1.0);

    if (deleteZipAfterExtraction)
        zipPath.deleteFile();
}

} // namespace launcher
