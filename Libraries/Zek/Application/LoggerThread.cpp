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
    stopThread (1000);
}

void LoggerThread::write (const juce::File& file, const juce::String& text)    { add ({ file, Kind::write, text }); }
void LoggerThread::flush (const juce::File& file)                              { add ({ file, Kind::flush, {} }); }
void LoggerThread::close (const juce::File& file)                              { add ({ file, Kind::close, {} }); }

void LoggerThread::add (Record record)
{
    {
        const juce::ScopedLock sl (queueLock);

        if (record.kind == Kind::write)
        {
            const auto size = (juce::int64) record.text.getNumBytesAsUTF8();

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

void LoggerThread::run()
{
    while (! threadShouldExit())
        if (! processQueue())
            wait (1000);

    // The records queued before the stop (a log's closing lines above all) are still written:
    // dropping them would cut every log short at shutdown.
    processQueue();

    for (auto& entry : streams)
        if (entry.second != nullptr)
            entry.second->flush();

    streams.clear();

    const juce::ScopedLock sl (openPathsLock);
    openPaths.clear();
}

bool LoggerThread::processQueue()
{
    std::vector<Record> taken;

    {
        const juce::ScopedLock sl (queueLock);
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

    for (auto& file : toFlush)
        if (auto* stream = findStream (file))
            stream->flush();

    return ! taken.empty();
}

juce::FileOutputStream* LoggerThread::findStream (const juce::File& file)
{
    auto entry = streams.find (file);
    return entry != streams.end() ? entry->second.get() : nullptr;
}

void LoggerThread::handle (const Record& record)
{
    auto entry = streams.find (record.file);

    if (entry == streams.end())
    {
        auto stream = std::make_unique<juce::FileOutputStream> (record.file, 32768);

        if (stream->failedToOpen())
            stream.reset();

        entry = streams.emplace (record.file, std::move (stream)).first;

        const juce::ScopedLock sl (openPathsLock);
        openPaths.addIfNotAlreadyThere (record.file.getFullPathName());
    }

    auto* stream = entry->second.get();

    if (stream == nullptr)
        return;

    switch (record.kind)
    {
        case Kind::write:
        {
            const auto utf8 = record.text.toRawUTF8();
            stream->write (utf8, record.text.getNumBytesAsUTF8());
            break;
        }

        case Kind::flush:
            stream->flush();
            break;

        case Kind::close:
            stream->flush();
            streams.erase (entry);

            {
                const juce::ScopedLock sl (openPathsLock);
                openPaths.removeString (record.file.getFullPathName());
            }

            break;
    }
}

void LoggerThread::pruneLogFiles (const juce::File& folder, juce::int64 byteLimit)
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

        if (isOpen (logFile.file))
            continue;

        logFile.file.deleteFile();
        total -= logFile.size;
    }
}

} // namespace zek
