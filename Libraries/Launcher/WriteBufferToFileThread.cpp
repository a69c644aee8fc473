/*
 * Writes the swapped-in bytes block by block to a temporary file, then puts that file in the
 * target's place. Each way out of run sets a final message, an error or the finished information,
 * and the destructor joins the thread.
 */
#include "Launcher/WriteBufferToFileThread.h"

namespace launcher
{

namespace
{
    // Whole megabytes, rounded down: 2500000 bytes give "2".
    juce::String megabytes (size_t bytes)   { return juce::String ((juce::uint64) (bytes / 1000000)); }
}

WriteBufferToFileThread::WriteBufferToFileThread (zek::StateBuffer& bytes, const juce::File& target)
    : TaskThread ("Writing " + target.getFileName() + " on disk"),
      targetFile (target)
{
    bytesToWrite.swapWith (bytes);
}

WriteBufferToFileThread::~WriteBufferToFileThread()
{
    signalThreadShouldExit();
    // No time limit: run uses the members, so it must have returned before they are destroyed.
    waitForThreadToExit (-1);
}

void WriteBufferToFileThread::run()
{
    const auto path = targetFile.getFullPathName();
    const auto folderMade = targetFile.getParentDirectory().createDirectory();
    // Declared before the stream, so that on an early return the stream closes first and the
    // temporary file is deleted after it.
    juce::TemporaryFile temporary (targetFile, juce::TemporaryFile::useHiddenFile);
    std::unique_ptr<juce::FileOutputStream> out;

    if (folderMade.wasOk() && ! targetFile.isDirectory())
        out = std::make_unique<juce::FileOutputStream> (temporary.getFile(), 16384);

    if (out == nullptr || out->failedToOpen())
    {
        setError ("Could not open " + path + " for writing.");
        return;
    }

    const auto size = (size_t) bytesToWrite.getSize();

    // The target has not been touched yet, so an existing file survives an empty block.
    if (size == 0)
    {
        setError ("Memory block received is empty");
        return;
    }

    const auto* data = static_cast<const char*> (bytesToWrite.getData());
    size_t written = 0;

    for (;;)
    {
        // Tested before the exit request, so a stop that arrives after the last block still
        // completes the file.
        if (written >= size)
        {
            // The stream buffers its output, so a failed write may only show after this flush.
            out->flush();
            const auto ok = out->getStatus().wasOk();
            // Closed before the replacement, since some systems refuse to move an open file.
            out.reset();

            if (! ok || ! temporary.overwriteTargetFileWithTemporary())
            {
                setError ("Error while writing " + path);
                return;
            }

            setInformation ("Written " + megabytes (written) + "/" + megabytes (size) + "MB to " + path, 1.0);
            return;
        }

        if (threadShouldExit())
        {
            setError ("Thread has been interrupted before end");
            return;
        }

        setInformation ("Writing " + megabytes (written) + "/" + megabytes (size) + "MB", (double) written / (double) size);

        // 25000000 bytes are written as 10000000, 10000000 and 5000000.
        const auto count = juce::jmin (blockSize, size - written);

        if (! out->write (data + written, count) || out->getStatus().failed())
        {
            setError ("Error while writing " + path);
            return;
        }

        written += count;
    }
}

} // namespace launcher
