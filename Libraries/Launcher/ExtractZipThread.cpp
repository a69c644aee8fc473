#include "Launcher/ExtractZipThread.h"

#include "Launcher/ZipEntryExtraction.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace launcher
{

ExtractZipThread::ExtractZipThread (const juce::File& zipFile)
    : TaskThread ("Extract " + zipFile.getFileName())
{
}

ExtractZipThread::ExtractZipThread (juce::MemoryBlock&& block, const juce::File& destination)
    : TaskThread ("Unzip to " + destination.getFileName()),
      memoryBlock (std::move (block)),
      destinationFolder (destination),
      useStaging (false)
{
}

ExtractZipThread::~ExtractZipThread()
{
    // Every way out of run() removes what it staged (when asked to stop, what it can at once).
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

juce::File ExtractZipThread::getStagingFolder (const juce::File& destination)
{
    return destination.getSiblingFile (destination.getFileName() + ".partial");
}

juce::Array<juce::File> ExtractZipThread::findStagingFolders (const juce::File& destination)
{
    juce::Array<juce::File> found;
    const auto name = destination.getFileName();
    const auto parent = destination.getParentDirectory();

    if (name.isEmpty() || ! parent.isDirectory())
        return found;

    for (const auto& entry : juce::RangedDirectoryIterator (parent, false, "*.partial", juce::File::findDirectories))
    {
        const auto candidate = entry.getFile().getFileName();

        if (! candidate.startsWith (name))
            continue;

        const auto middle = candidate.substring (name.length(), candidate.length() - (int) std::strlen (".partial"));

        if (middle.containsOnly ("0123456789"))
            found.add (entry.getFile());
    }

    return found;
}

bool ExtractZipThread::checkSize (zek::SuccessStatus& status, juce::int64 maxTotalBytes)
{
    const auto result = ZipEntryExtraction (*archive, destinationFolder, ignoreRootFolder).checkTotalSize (maxTotalBytes);

    if (result.wasOk())
        return true;

    archive.reset();
    status.setError (result.getErrorMessage());
    return false;
}

bool ExtractZipThread::prepare (zek::SuccessStatus& status, const juce::File& zipFile, const juce::File& destination,
                                const juce::String& expected, bool deleteZip, bool ignoreRoot, juce::int64 maxTotalBytes)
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

    // The archive is checked before the destination is emptied: a file that is no usable archive
    // leaves the version installed there whole.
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

    if (! checkSize (status, maxTotalBytes))
        return false;

    // The destination keeps what it holds until every entry is out and checked (see run).

    // A staging folder left by a crash is removed; one that a thread given up on may still use is
    // left to that thread, which removes it when it ends.
    stagingFolder = getStagingFolder (destination);

    if (stagingFolder.exists() && TaskThread::reapAbandonedThreads() == 0)
        stagingFolder.deleteRecursively();

    if (stagingFolder.exists())
        stagingFolder = stagingFolder.getNonexistentSibling (false);

    startThread();
    return true;
}

bool ExtractZipThread::prepareInMemory (zek::SuccessStatus& status, bool ignoreRoot, juce::int64 maxTotalBytes)
{
    ignoreRootFolder = ignoreRoot;
    archive = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (memoryBlock, false), true);

    if (archive->getNumEntries() == 0)
    {
        archive.reset();
        status.setError ("bad zip buffer or empty");
        return false;
    }

    if (! checkSize (status, maxTotalBytes))
        return false;

    startThread();
    return true;
}

juce::Result ExtractZipThread::readChecksums (ZipEntryExtraction& extraction)
{
    if (! useStaging)
    {
        juce::MemoryInputStream in (memoryBlock, false);
        return extraction.readChecksums (in);
    }

    juce::FileInputStream in (zipPath);

    if (in.failedToOpen())
        return juce::Result::fail ("Could not open " + zipPath.getFullPathName() + " for reading: " + in.getStatus().getErrorMessage());

    return extraction.readChecksums (in);
}

void ExtractZipThread::fail (const juce::String& message)
{
    setError (message);
    archive.reset();

    if (! useStaging)
        return;

    // Asked to stop (the program ends, the task is cancelled): only what can go at once goes.
    if (threadShouldExit())
        deleteRecursivelyWithin (stagingFolder, stopCleanupMilliseconds);
    else
        stagingFolder.deleteRecursively();
}

bool ExtractZipThread::deleteRecursivelyWithin (const juce::File& folder, int budgetMs)
{
    namespace fs = std::filesystem;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, budgetMs);
    const fs::path root (folder.getFullPathName().toStdString());
    std::error_code error;
    std::vector<fs::path> folders;
    int visited = 0;

    for (fs::recursive_directory_iterator it (root, fs::directory_options::none, error), last; ! error && it != last;
         it.increment (error))
    {
        if ((++visited & 63) == 0 && juce::Time::getMillisecondCounter() >= end)
            return false;

        std::error_code ignored;

        // Folders go once they are empty; everything else (links among it) at once.
        if (it->symlink_status (ignored).type() == fs::file_type::directory)
            folders.push_back (it->path());
        else
            fs::remove (it->path(), ignored);
    }

    for (auto f = folders.rbegin(); f != folders.rend(); ++f)
        fs::remove (*f, error);

    fs::remove (root, error);
    return ! fs::exists (fs::symlink_status (root, error));
}

void ExtractZipThread::run()
{
    if (archive == nullptr)
    {
        setError ("Task was not initialised properly");
        return;
    }

    const auto folder = useStaging ? stagingFolder : destinationFolder;
    ZipEntryExtraction extraction (*archive, folder, ignoreRootFolder);

    // Before anything is written: an archive whose checksums cannot be read is not extracted.
    if (const auto checksums = readChecksums (extraction); checksums.failed())
    {
        setError (checksums.getErrorMessage());
        archive.reset();
        return;
    }

    if (useStaging)
        folder.deleteRecursively();

    if (! folder.createDirectory())
    {
        fail ("Could not create " + folder.getFullPathName());
        return;
    }

    const auto n = archive->getNumEntries();
    extraction.shouldStop = [this] { return threadShouldExit(); };

    const auto result = extraction.extractAll ([&] (int i, const juce::File& extracted)
    {
        // The path the entry has once the staging folder becomes the destination.
        const auto target = extracted == juce::File() ? destinationFolder
                                                      : destinationFolder.getChildFile (extracted.getRelativePathFrom (folder));

        setInformation ("Extracting (" + juce::String (i + 1) + "/" + juce::String (n) + "): " + target.getFileName(),
                        (double) i / (double) n);
    });

    if (result.failed())
    {
        fail (result.getErrorMessage());
        return;
    }

    archive.reset();

    if (useStaging)
    {
        // From here on a failure may have taken the version there away.
        if (destinationFolder.exists())
        {
            destinationTouched.store (true);

            if (! destinationFolder.deleteRecursively())
            {
                fail (zipPath.getFileName() + " can't be installed, couldn't delete the destination folder "
                      + destinationFolder.getFullPathName());
                return;
            }
        }

        if (! folder.moveFileTo (destinationFolder))
        {
            fail ("Could not move " + folder.getFullPathName() + " to " + destinationFolder.getFullPathName());
            return;
        }
    }

    setInformation ("Successfully extracted " + juce::String (n) + " files into " + destinationFolder.getFullPathName(), 1.0);

    if (deleteZipAfterExtraction)
        zipPath.deleteFile();
}

} // namespace launcher
