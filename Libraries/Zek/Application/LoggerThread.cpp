/*
 * Writes log text to disk on a thread of its own. Callers on other threads queue records through
 * add; run takes the whole queue as a batch in processQueue, and handle applies writes and closes
 * to one stream per log file, opening it on demand. A file that reaches its cap is closed, later
 * records go to a numbered part, and old files are pruned. Two locks divide the shared state:
 * queueLock guards the queue and its drop counts, openPathsLock the open paths and the pruning
 * settings.
 */
#include "Zek/Application/LoggerThread.h"

#include <algorithm>

namespace zek
{

LoggerThread::LoggerThread()
    : juce::Thread ("Logger")
{
}

LoggerThread::~LoggerThread()
{
    // The thread has to end here, while the queue, streams and locks that run uses still exist.
    stopThread (stopTimeoutMs);
}

void LoggerThread::write (const juce::File& file, const juce::String& text)    { add ({ file, Kind::write, text }); }
void LoggerThread::flush (const juce::File& file)                              { add ({ file, Kind::flush, {} }); }
void LoggerThread::close (const juce::File& file)                              { add ({ file, Kind::close, {} }); }

void LoggerThread::add (Record record)
{
    {
        const juce::ScopedLock sl (queueLock);

        // Only writes count against the bound. Flush and close records carry no text and are
        // queued even when it is full, so a file can still be closed.
        if (record.kind == Kind::write)
        {
            const auto size = (juce::int64) record.text.getNumBytesAsUTF8();

            // A text that fills the queue exactly to the bound is accepted; one larger than the
            // bound by itself is dropped even when the queue is empty.
            if (queuedBytes + size > maxQueuedBytes)
            {
                ++droppedWrites;
                ++droppedPerFile[record.file];
                return;
            }

            // Room again: the file learns first what it missed.
            auto dropped = droppedPerFile.find (record.file);

            if (dropped != droppedPerFile.end())
            {
                // Queued ahead of the accepted text, so the notice stands where the gap is. Its
                // own bytes are not added to queuedBytes.
                queue.push_back ({ record.file, Kind::write,
                                   "[Logger] " + juce::String (dropped->second)
                                     + " log line(s) dropped: the log queue was full\n" });
                droppedPerFile.erase (dropped);
            }

            queuedBytes += size;
        }

        queue.push_back (std::move (record));
    }

    notify();
}

void LoggerThread::setMaxQueuedBytes (juce::int64 maxBytes)
{
    const juce::ScopedLock sl (queueLock);
    maxQueuedBytes = maxBytes;
}

juce::int64 LoggerThread::getNumDroppedWrites() const
{
    const juce::ScopedLock sl (queueLock);
    return droppedWrites;
}

bool LoggerThread::isOpen (const juce::File& file) const
{
    const juce::ScopedLock sl (openPathsLock);
    return openPaths.contains (file.getFullPathName());
}

void LoggerThread::setOpen (const juce::File& path, bool isOpenNow)
{
    const juce::ScopedLock sl (openPathsLock);

    if (isOpenNow)
        openPaths.addIfNotAlreadyThere (path.getFullPathName());
    else
        openPaths.removeString (path.getFullPathName());
}

void LoggerThread::setMaxFileBytes (juce::int64 maxBytes)
{
    // At least 1, because openPart looks for a size below the cap: with 0, no existing file would
    // qualify, not even an empty one.
    maxFileBytes.store (juce::jmax<juce::int64> (1, maxBytes));
}

juce::File LoggerThread::getPartFile (const juce::File& file, int part)
{
    if (part <= 1)
        return file;

    // Part 2 of "Program.txt" is "Program.2.txt", which keeps the extension that pruneFolderTo
    // searches for.
    return file.getSiblingFile (file.getFileNameWithoutExtension() + "." + juce::String (part) + file.getFileExtension());
}

void LoggerThread::run()
{
    // A notify that comes between an empty processQueue and the wait stays signalled, so the wait
    // returns at once and the record is not held up for a second.
    while (! threadShouldExit())
        if (! processQueue())
            wait (1000);

    // The records queued before the stop (a log's closing lines above all) are still written:
    // dropping them would cut every log short at shutdown.
    processQueue();

    for (auto& entry : streams)
        if (entry.second.stream != nullptr)
            entry.second.stream->flush();

    streams.clear();

    const juce::ScopedLock sl (openPathsLock);
    openPaths.clear();
}

bool LoggerThread::processQueue()
{
    std::vector<Record> taken;

    {
        const juce::ScopedLock sl (queueLock);
        // Swapping keeps the lock short: writers can queue again while this batch goes to disk.
        // The byte bound therefore covers waiting text only, not the batch in hand.
        taken.swap (queue);
        queuedBytes = 0;
    }

    // Flushes wait for the end of the batch, once per file: a file closed meanwhile was flushed
    // by its closing.
    std::vector<juce::File> toFlush;

    for (auto& record : taken)
    {
        if (record.kind == Kind::flush)
        {
            if (std::find (toFlush.begin(), toFlush.end(), record.file) == toFlush.end())
                toFlush.push_back (record.file);

            continue;
        }

        if (record.kind == Kind::close)
            toFlush.erase (std::remove (toFlush.begin(), toFlush.end(), record.file), toFlush.end());

        handle (record);
    }

    // Looked up with findStream, not handle, so that a flush does not open a file that has no
    // stream.
    for (auto& file : toFlush)
        if (auto* stream = findStream (file))
            stream->flush();

    return ! taken.empty();
}

juce::FileOutputStream* LoggerThread::findStream (const juce::File& file)
{
    auto entry = streams.find (file);
    return entry != streams.end() ? entry->second.stream.get() : nullptr;
}

LoggerThread::OpenFile LoggerThread::openPart (const juce::File& file)
{
    // A part left full (by a run that wrote it before, or before a close) is passed over; the
    // search is bounded, and what would go past it is swallowed as an unopenable file's records are.
    constexpr int maxParts = 100000;
    // A reference into the map, so the parts skipped below stay skipped at the next opening. With
    // part 1 at the cap and part 2 below it, part stays at 2 and new text is appended there.
    auto& part = parts.emplace (file, 1).first->second;
    const auto cap = maxFileBytes.load();

    for (; part < maxParts; ++part)
    {
        const auto path = getPartFile (file, part);

        if (! path.existsAsFile() || path.getSize() < cap)
        {
            OpenFile opened { std::make_unique<juce::FileOutputStream> (path, 32768), path };

            if (opened.stream->failedToOpen())
                opened.stream.reset();

            // Marked open even when opening failed. The entry with no stream stays in streams, so
            // handle discards later records without trying again.
            setOpen (path, true);
            return opened;
        }
    }

    return { nullptr, getPartFile (file, maxParts) };
}

void LoggerThread::handle (const Record& record)
{
    auto entry = streams.find (record.file);

    if (entry == streams.end())
        entry = streams.emplace (record.file, openPart (record.file)).first;

    auto& open = entry->second;

    if (open.stream == nullptr)
        return;

    switch (record.kind)
    {
        case Kind::write:
        {
            const auto utf8 = record.text.toRawUTF8();
            // A record is not split between parts. With a cap of 100 bytes, a file at 90 takes a
            // 30-byte record whole, reaches 120 and is closed. The position includes bytes the
            // file held before it was opened.
            open.stream->write (utf8, record.text.getNumBytesAsUTF8());

            // Past its cap the file is closed whole, and the next record opens the next part.
            if (open.stream->getPosition() >= maxFileBytes.load())
            {
                open.stream->flush();
                // Must come before the erase, which destroys the entry that open refers to, and
                // before the pruning, which skips paths still marked as open.
                setOpen (open.path, false);
                streams.erase (entry);
                ++parts[record.file];
                pruneAfterCap();
            }

            break;
        }

        case Kind::flush:
            open.stream->flush();
            break;

        case Kind::close:
            open.stream->flush();
            setOpen (open.path, false);
            streams.erase (entry);
            break;
    }
}

void LoggerThread::pruneAfterCap()
{
    juce::File folder;
    juce::int64 limit = -1;

    {
        // Copied under the lock so that the folder scan and the deletions run without holding it.
        const juce::ScopedLock sl (openPathsLock);
        folder = pruneFolder;
        limit = pruneLimit;
    }

    if (limit >= 0)
        pruneFolderTo (folder, limit);
}

void LoggerThread::pruneLogFiles (const juce::File& folder, juce::int64 byteLimit)
{
    {
        const juce::ScopedLock sl (openPathsLock);
        pruneFolder = folder;
        // Raised to 0 because a negative stored limit means that no pruning was asked for.
        pruneLimit = juce::jmax<juce::int64> (0, byteLimit);
    }

    pruneFolderTo (folder, byteLimit);
}

// Deletes from the oldest modification time on. With a limit of 10 and sizes 6, 5 and 4, oldest
// first, the total of 15 falls to 9 once the first is gone, and the rest stay.
void LoggerThread::pruneFolderTo (const juce::File& folder, juce::int64 byteLimit)
{
    struct LogFile { juce::File file; juce::int64 size; juce::Time modified; };

    std::vector<LogFile> files;
    juce::int64 total = 0;

    for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.txt"))
    {
        files.push_back ({ file, file.getSize(), file.getLastModificationTime() });
        total += files.back().size;
    }

    std::stable_sort (files.begin(), files.end(), [] (const LogFile& a, const LogFile& b) { return a.modified < b.modified; });

    for (auto& logFile : files)
    {
        if (total <= byteLimit)
            break;

        // An open file is kept but still counts in the total, so newer closed files may be deleted
        // in its place.
        if (isOpen (logFile.file))
            continue;

        logFile.file.deleteFile();
        total -= logFile.size;
    }
}

} // namespace zek
