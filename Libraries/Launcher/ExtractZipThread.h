#pragma once

#include "Launcher/TaskThread.h"

#include <atomic>
#include <memory>

namespace launcher
{

class ZipEntryExtraction;

//==============================================================================
/**
    Extracts an archive entry by entry on its own thread, for an ExtractZipTask (an archive file)
    or an UnzipBufferToFilesTask (an archive received in memory). An archive file is written into a
    staging folder beside the destination, which becomes the destination only once every entry is
    out: the destination never holds a half-extracted version. An archive in memory is written
    into its destination directly.

    Before anything is written, the sizes the entries declare are checked against a limit and the
    free space of the disk, and the CRC-32 of every entry is read from the archive; every entry is
    then held to its declared size and its CRC-32 (see ZipEntryExtraction). The destination keeps
    what it holds until the staging folder is complete: an archive that fails a check, one damaged
    anywhere, or an extraction stopped before the end leaves it as it was.
    An extraction asked to stop ends within the block it is writing, and removes what it staged
    for at most stopCleanupMilliseconds: a program that stops meanwhile is not held up by a staging
    folder of many files. What is left there is removed by the next preparation for that
    destination.
*/
class ExtractZipThread : public TaskThread
{
public:
    explicit ExtractZipThread (const juce::File& zipFile);
    /** For an archive in memory, named "Unzip to " + the destination's file name. */
    ExtractZipThread (juce::MemoryBlock&& archiveInMemory, const juce::File& destination);
    /** Asks the thread to stop and waits for it (finish() it first to bound the wait). */
    ~ExtractZipThread() override;

    /** Checks the archive and starts the thread. False with the message in status when it cannot
        start (missing, empty or invalid, without the expected entry, too large); the destination
        is left as it was. */
    bool prepare (zek::SuccessStatus& status, const juce::File& zipFile, const juce::File& destination,
                  const juce::String& expectedEntry, bool deleteZip, bool ignoreRoot, juce::int64 maxTotalBytes);

    /** For an archive in memory: checks it and starts the thread, which writes into the destination
        without emptying it. False with "bad zip buffer or empty" or the size's refusal in status. */
    bool prepareInMemory (zek::SuccessStatus& status, bool ignoreRoot, juce::int64 maxTotalBytes);

    void run() override;

    /** Beside the destination: its name + ".partial" (another name while a thread given up on may
        still use that one). */
    static juce::File getStagingFolder (const juce::File& destination);

    /** True once the thread has begun to replace the destination (deleting what it held): a
        failure from then on may have left it without a version. Any thread. */
    bool hasTouchedDestination() const noexcept     { return destinationTouched.load(); }
    /** The folders beside destination that extractions into it stage in: its name + ".partial",
        and the other names getStagingFolder gives (its name, a number, ".partial"). */
    static juce::Array<juce::File> findStagingFolders (const juce::File& destination);

    static constexpr int stopTimeoutMilliseconds = 10000;
    static constexpr int stopCleanupMilliseconds = 200;

    /** Deletes folder with everything in it (links are deleted, never followed), giving up once
        budgetMs have passed: true when it is gone. */
    static bool deleteRecursivelyWithin (const juce::File& folder, int budgetMs);

private:
    bool checkSize (zek::SuccessStatus& status, juce::int64 maxTotalBytes);
    juce::Result readChecksums (ZipEntryExtraction& extraction);
    void fail (const juce::String& message);

    juce::File zipPath;
    juce::MemoryBlock memoryBlock;
    std::unique_ptr<juce::ZipFile> archive;
    juce::File destinationFolder, stagingFolder;
    juce::String expectedEntry;
    bool deleteZipAfterExtraction = false;
    bool ignoreRootFolder = false;
    bool useStaging = true;
    std::atomic<bool> destinationTouched { false };
};

} // namespace launcher
