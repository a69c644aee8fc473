#pragma once

#include <juce_core/juce_core.h>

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
*/
class LoggerThread : public juce::Thread
{
public:
    LoggerThread();
    /** Stops the thread (waiting up to a second) when it still runs. */
    ~LoggerThread() override;

    /** Queues the text (written as UTF-8, unchanged) for the end of file. Any thread; never waits
        for the disk. */
    void write (const juce::File& file, const juce::String& text);
    /** Queues a flush of file's stream. Any thread. */
    void flush (const juce::File& file);
    /** Queues the closing of file's stream; a later write opens it again, appending. Any thread. */
    void close (const juce::File& file);

    /** Deletes the oldest "*.txt" files of folder (not recursive) until their total size is at most
        byteLimit; a file the thread has open is never deleted, so the total may stay above the limit.
        Runs on the calling thread. */
    void pruneLogFiles (const juce::File& folder, juce::int64 byteLimit);

    /** Whether the thread holds a stream entry for file (opened, or failed to open, this run). */
    bool isOpen (const juce::File& file) const;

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

    void add (Record record);
    bool processQueue();
    void handle (const Record& record);
    juce::FileOutputStream* findStream (const juce::File& file);

    std::vector<Record> queue;
    mutable juce::CriticalSection queueLock;
    juce::int64 queuedBytes = 0;                        // under queueLock
    juce::int64 maxQueuedBytes = defaultMaxQueuedBytes; // under queueLock
    juce::int64 droppedWrites = 0;                      // under queueLock, for the whole run
    std::map<juce::File, juce::int64> droppedPerFile;   // under queueLock, not yet told

    // Owned and changed by the logger thread only; the set of open paths is mirrored under its lock
    // for pruneLogFiles on other threads.
    std::map<juce::File, std::unique_ptr<juce::FileOutputStream>> streams;
    juce::StringArray openPaths;
    juce::CriticalSection openPathsLock;

    JUCE_DECLARE_NON_COPYABLE (LoggerThread)
};

} // namespace zek
