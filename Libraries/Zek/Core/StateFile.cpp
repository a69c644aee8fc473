// State files: the pretty text of a tree in the file itself, the bytes of its buffers in a sibling
// file named after it with ".bin" appended. Saving never puts the previous files at risk: the new ones
// are written in full and synced under temporary names beside the target, then renamed over the old
// ones, and every failure puts back what was there before.

#include "Zek/Core/State.h"

#include "Zek/Core/StateFileFaults.h"
#include "Zek/Core/native/FileSystem.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

namespace
{
    constexpr size_t streamBufferSize = 32768;

    juce::File siblingOf (const juce::File& file)
    {
        return file.getSiblingFile (file.getFileName() + ".bin");
    }

    /** Removes, when it goes, a temporary file that was not moved into place. */
    class TemporaryFileRemover
    {
    public:
        TemporaryFileRemover() = default;
        explicit TemporaryFileRemover (const juce::File& f) : file (f) {}
        ~TemporaryFileRemover()             { remove(); }

        void reset (const juce::File& f)    { remove(); file = f; }
        const juce::File& get() const       { return file; }

        void remove()
        {
            if (file.existsAsFile())
                file.deleteFile();
        }

    private:
        juce::File file;

        JUCE_DECLARE_NON_COPYABLE (TemporaryFileRemover)
    };

    /**
        Passes writes on to a file stream and remembers whether one of them failed. With a byte limit
        it stops passing them on there, as a full disk would: the bytes that fit are written, then
        every write fails.
    */
    class GuardedOutputStream : public juce::OutputStream
    {
    public:
        GuardedOutputStream (juce::OutputStream& targetStream, juce::int64 bytesBeforeFailure)
            : target (targetStream), limit (bytesBeforeFailure)
        {
        }

        void flush() override                           { target.flush(); }
        bool setPosition (juce::int64) override         { return false; }
        juce::int64 getPosition() override              { return target.getPosition(); }
        bool hasFailed() const noexcept                 { return failed; }

        bool write (const void* data, size_t numBytes) override
        {
            if (limit >= 0 && written + (juce::int64) numBytes > limit)
            {
                const auto fitting = (size_t) juce::jmax ((juce::int64) 0, limit - written);

                if (fitting > 0)
                    target.write (data, fitting);

                written += (juce::int64) fitting;
                failed = true;
                return false;
            }

            if (! target.write (data, numBytes))
            {
                failed = true;
                return false;
            }

            written += (juce::int64) numBytes;
            return true;
        }

        bool writeRepeatedByte (juce::uint8 byte, size_t numTimes) override
        {
            if (limit >= 0)
                return juce::OutputStream::writeRepeatedByte (byte, numTimes);

            if (! target.writeRepeatedByte (byte, numTimes))
            {
                failed = true;
                return false;
            }

            written += (juce::int64) numTimes;
            return true;
        }

    private:
        juce::OutputStream& target;
        juce::int64 limit, written = 0;
        bool failed = false;
    };

    /** Flushes and syncs a temporary file's stream; true when every byte written reached the file. */
    bool finish (juce::FileOutputStream& stream, const GuardedOutputStream& guard, const juce::File& file)
    {
        // JUCE's flush syncs the file to storage as well; a short write leaves no error status, so the
        // size on disk is compared with what was written.
        stream.flush();
        return ! guard.hasFailed() && stream.getStatus().wasOk() && file.getSize() == stream.getPosition();
    }

    /** The folder for the temporary files: the caller's, when the files can be renamed from there onto
        the target in one step; else the target's own folder. */
    juce::File chooseTemporaryFolder (const juce::File& targetFolder, const juce::File& requested)
    {
        if (requested.getFullPathName().isNotEmpty() && requested.isDirectory()
             && native::areOnSameFileSystem (requested, targetFolder))
            return requested;

        return targetFolder;
    }

    /** Keeps the previous sibling reachable under a temporary name, so that it can be put back when the
        text file cannot follow the new sibling into place. A hard link costs no copy. */
    bool keepBackup (const juce::File& sibling, const juce::File& backup)
    {
        return native::createHardLink (sibling, backup) || sibling.copyFileTo (backup);
    }
}

//==============================================================================
juce::File createTemporaryFileFor (const juce::String& targetFileName, const juce::File& folder)
{
    const bool useSystemFolder = folder.getFullPathName().isEmpty();
    const auto base = useSystemFolder ? juce::File::getSpecialLocation (juce::File::tempDirectory) : folder;
    const juce::String prefix (useSystemFolder ? "temp_" : "_temp_");

    for (;;)
    {
        const auto hex = juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
        const auto file = base.getChildFile (prefix + hex + "." + targetFileName);

        if (! file.exists())
            return file;
    }
}

//==============================================================================
std::unique_ptr<State> State::readFromFile (ExecutionContext& context, const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (file.isDirectory())
    {
        context.error ("File " + path + " is a directory");
        return {};
    }

    if (! file.existsAsFile())
    {
        context.error ("File " + path + " does not exist");
        return {};
    }

    const auto sibling = siblingOf (file);
    auto textStream = file.createInputStream();
    auto sideStream = sibling.createInputStream();

    if (textStream == nullptr)
    {
        context.error ("File " + file.getFileName() + " cannot be opened for reading");
        return {};
    }

    if (sideStream != nullptr)
        return readFromTextStreams (context, *textStream, sideStream.get(), path);

    if (sibling.exists())
    {
        context.error ("File " + sibling.getFileName() + " cannot be opened for reading");
        return {};
    }

    return readFromTextStream (context, *textStream, path);
}

bool State::writeToFile (ExecutionContext& context, const juce::File& file, const juce::File& temporaryFolder) const
{
    const auto name = file.getFileName();
    const auto* faults = ScopedStateFileFaults::getCurrent();
    const StateFileFaults noFaults;

    if (faults == nullptr)
        faults = &noFaults;

    if (file.isDirectory())
    {
        context.error (name + " is a directory.");
        return false;
    }

    // A folder that cannot be made shows as a temporary file that cannot be opened.
    const auto targetFolder = file.getParentDirectory();
    targetFolder.createDirectory();

    const auto folder = chooseTemporaryFolder (targetFolder, temporaryFolder);
    const auto sibling = siblingOf (file);
    TemporaryFileRemover newText (createTemporaryFileFor (name, folder));
    TemporaryFileRemover newSibling (createTemporaryFileFor (name + ".bin", folder));

    {
        auto textFile = std::make_unique<juce::FileOutputStream> (newText.get(), streamBufferSize);
        auto binaryFile = std::make_unique<juce::FileOutputStream> (newSibling.get(), streamBufferSize);
        const bool textOpened = textFile->openedOk() && ! faults->failTextStream;
        const bool binaryOpened = binaryFile->openedOk() && ! faults->failBinaryStream;

        if (! textOpened || ! binaryOpened)
        {
            context.error ("Could not create " + juce::String (binaryOpened ? "" : "binary ")
                           + " output stream for file " + name);
            return false;
        }

        GuardedOutputStream text (*textFile, faults->textBytesBeforeFailure);
        GuardedOutputStream binary (*binaryFile, faults->binaryBytesBeforeFailure);
        writeToTextStreams (text, binary);

        const bool textComplete = finish (*textFile, text, newText.get());
        const bool binaryComplete = finish (*binaryFile, binary, newSibling.get());

        if (! textComplete)
        {
            context.error ("Could not overwrite file " + name);
            return false;
        }

        if (! binaryComplete)
        {
            context.error ("Could not overwrite binary file " + name + ".bin");
            return false;
        }
    }

    // The new files replace the old ones with their access rights.
    if (file.existsAsFile())
        native::copyPermissions (file, newText.get());

    const bool hasBinary = newSibling.get().getSize() > 0;
    TemporaryFileRemover oldSibling;

    if (hasBinary)
    {
        if (sibling.existsAsFile())
        {
            oldSibling.reset (createTemporaryFileFor (sibling.getFileName(), targetFolder));

            if (! keepBackup (sibling, oldSibling.get()))
            {
                context.error ("Could not overwrite binary file " + name + ".bin");
                return false;
            }

            native::copyPermissions (sibling, newSibling.get());
        }

        if (faults->failBinaryReplacement || ! native::replaceFile (newSibling.get(), sibling))
        {
            context.error ("Could not overwrite binary file " + name + ".bin");
            return false;
        }
    }

    if (faults->failTextReplacement || ! native::replaceFile (newText.get(), file))
    {
        // The old text file is still in place: give it back the sibling that it refers to.
        if (hasBinary)
        {
            if (oldSibling.get().existsAsFile())
                native::replaceFile (oldSibling.get(), sibling);
            else
                sibling.deleteFile();
        }

        context.error ("Could not overwrite file " + name);
        return false;
    }

    native::syncFolder (targetFolder);

    // Only now that the new text is in place may an older sibling go: a text without buffers needs none.
    // (A sibling that cannot go does no harm to the new text, which refers to none of its bytes.)
    if (! hasBinary && sibling.exists() && ! sibling.deleteFile())
    {
        context.error ("Could not delete file " + sibling.getFullPathName());
        return false;
    }

    return true;
}

} // namespace zek
