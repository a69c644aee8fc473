#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace zek
{

//==============================================================================
/**
    The thread "Logger" that writes the program's log files, so that no service, connection or the
    message thread ever waits for a disk. Writers hand it records (write a text, flush, close a file)
    through one short critical section; the thread keeps one buffered stream per file and applies
    the records in the order they were queued. Records of one writer reach the disk in their order.

    The program creates it first at start-up and stops it last at shutdown; records queued before the
    thread is asked to exit are written before it ends; later ones are dropped. A file that cannot be
    opened swallows its records for the rest of the run, without a report (a report would log again).

    The disk is met in batches: the thread takes the whole queue at once, and the flushes of one
    batch are done once per file at its end (a flush reaches the disk itself, which costs far more
    than a line). The queue is bounded (setMaxQueuedBytes): a text that would pass the bound is
    dropped and counted, and the file it was meant for gets a line telling how many were dropped as
    soon as there is room again, so that no writer can make the process log without bound.

    Nor can a log fill the disk in a long run: a file that has reached its size cap
    (setMaxFileBytes) is closed and its records go on in a new one, its part file (getPartFile),
    and so on. A closed part is no longer open, so that pruning may delete it, and the folder given
    to the last pruneLogFiles is pruned again to its limit each time a file passes its cap.
*/
class LoggerThread : public juce::Thread
{
public:
    LoggerThread();
    /** How long a stop waits for the thread, which writes what is queued before it ends. On a
        loaded machine that can take more than a second; a thread still running when the wait ends
        is killed, and a killed logger takes the process with it. */
    static constexpr int stopTimeoutMs = 30000;

    /** Stops the thread (waiting up to stopTimeoutMs) when it still runs. */
    ~LoggerThread() override;

    /** Queues the text (written as UTF-8, unchanged) for the end of file. Any thread; never waits
        for the disk. */
    void write (const juce::File& file, const juce::String& text);
    /** Queues a flush of file's stream. Any thread. */
    void flush (const juce::File& file);
    /** Queues the closing of file's stream; a later write opens it again (the part it had reached),
        appending. Any thread. */
    void close (const juce::File& file);

    /** Deletes the oldest "*.txt" files of folder (not recursive) until their total size is at most
        byteLimit; a file the thread has open is never deleted, so the total may stay above the limit.
        Runs on the calling thread; the folder and limit are remembered for the pruning that follows
        each file passing its cap (on the logger thread). */
    void pruneLogFiles (const juce::File& folder, juce::int64 byteLimit);

    /** Whether the thread holds a stream entry for file, the part it writes (opened, or failed to
        open, this run). */
    bool isOpen (const juce::File& file) const;

    /** The bytes a log file may reach: the record that reaches it is the file's last, and the next
        goes to its next part. At least 1. Any thread. */
    static constexpr juce::int64 defaultMaxFileBytes = 16 * 1024 * 1024;
    void setMaxFileBytes (juce::int64 maxBytes);
    juce::int64 getMaxFileBytes() const noexcept        { return maxFileBytes.load(); }

    /** Part number part (from 1) of the log file: file itself for 1, else its name, "." + part and
        its extension beside it ("Program 2026-2-7_9-5-3.2.txt"). */
    static juce::File getPartFile (const juce::File& file, int part);

    /** The most bytes of text waiting in the queue; writes beyond it are dropped and counted. */
    static constexpr juce::int64 defaultMaxQueuedBytes = 16 * 1024 * 1024;
    void setMaxQueuedBytes (juce::int64 maxBytes);
    /** The texts dropped so far because the queue was full. */
    juce::int64 getNumDroppedWrites() const;

    void run() override;

private:
    enum class Kind { write, flush, close };

    struct Record
    {
        juce::File file;
        Kind kind;
        juce::String text;
    };

    /** The open part of a log file. */
    struct OpenFile
    {
        std::unique_ptr<juce::FileOutputStream> stream;    // none when it could not be opened
        juce::File path;
    };

    void add (Record record);
    bool processQueue();
    void handle (const Record& record);
    juce::FileOutputStream* findStream (const juce::File& file);
    /** Opens the part of file that records go to now, a full one passed over. */
    OpenFile openPart (const juce::File& file);
    void setOpen (const juce::File& path, bool isOpenNow);
    void pruneAfterCap();
    void pruneFolderTo (const juce::File& folder, juce::int64 byteLimit);

    std::vector<Record> queue;
    mutable juce::CriticalSection queueLock;
    juce::int64 queuedBytes = 0;                        // under queueLock
    juce::int64 maxQueuedBytes = defaultMaxQueuedBytes; // under queueLock
    juce::int64 droppedWrites = 0;                      // under queueLock, for the whole run
    std::map<juce::File, juce::int64> droppedPerFile;   // under queueLock, not yet told

    // Owned and changed by the logger thread only; the set of open paths is mirrored under its lock
    // for pruneLogFiles on other threads. Parts keeps, per log file, the part it has reached.
    std::map<juce::File, OpenFile> streams;
    std::map<juce::File, int> parts;
    juce::StringArray openPaths;
    juce::CriticalSection openPathsLock;

    std::atomic<juce::int64> maxFileBytes { defaultMaxFileBytes };
    juce::File pruneFolder;                             // under openPathsLock
    juce::int64 pruneLimit = -1;                        // under openPathsLock; -1: none given

    JUCE_DECLARE_NON_COPYABLE (LoggerThread)
};

} // namespace zek
