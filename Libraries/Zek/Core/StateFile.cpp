// State files: the pretty text of a tree in the file itself, the bytes of its buffers in a sibling
// file named after it with ".bin" appended. Saving never puts the previous files at risk: the new ones
// are written in full and synced under temporary names beside the target, then renamed over the old
// ones, and every failure puts back what was there before. The two renames cannot be one step: until
// the new text is in place, the previous text and sibling are kept whole under backup names, from
// which a reader takes the previous save when one was cut between the renames, and which the next
// save of the file puts back or removes, with the temporary files a cut save left.

#include "Zek/Core/State.h"

#include "Zek/Core/StateFileFaults.h"
#include "Zek/Core/native/FileSystem.h"
#include "Zek/Core/ExecutionContext.h"

#include <map>
#include <mutex>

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
        /** Leaves the file where it is. */
        void keep()                         { file = juce::File(); }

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

    /** Keeps a previous file reachable under its backup name. A hard link costs no copy. */
    bool keepBackup (const juce::File& previous, const juce::File& backup)
    {
        return native::createHardLink (previous, backup) || previous.copyFileTo (backup);
    }

    /** The backup names of the previous text and sibling of a save in progress, beside the target.
        "old" is no hexadecimal number, so that no temporary file is ever named so, and the "_temp_"
        prefix keeps them out of folder listings. */
    juce::File textBackupOf (const juce::File& file)       { return file.getSiblingFile ("_temp_old." + file.getFileName()); }
    juce::File siblingBackupOf (const juce::File& file)    { return file.getSiblingFile ("_temp_old." + file.getFileName() + ".bin"); }

    /** True when a save of file stopped (or has not yet gone on) after keeping both previous files and
        before its new text took the place of the previous one: the sibling may already be the new one,
        and only the backups hold one whole save. A text the save did replace differs from its backup
        (or says the same, and then the backups are that same save whole). */
    bool isCutBeforeItsText (const juce::File& file)
    {
        const auto textBackup = textBackupOf (file);
        return textBackup.existsAsFile() && siblingBackupOf (file).existsAsFile() && file.existsAsFile()
            && file.hasIdenticalContentTo (textBackup);
    }

    /** Puts the previous sibling back when a save of file was cut before its text, and removes the
        backups a cut save left. False after an error reported to context. */
    bool recoverCutSave (ExecutionContext& context, const juce::File& file)
    {
        const auto sibling = siblingOf (file);
        const auto siblingBackup = siblingBackupOf (file);

        if (isCutBeforeItsText (file) && ! native::replaceFile (siblingBackup, sibling))
        {
            context.error ("Could not restore file " + sibling.getFullPathName() + " from " + siblingBackup.getFullPathName());
            return false;
        }

        // The sibling's backup goes first: a text backup left alone is never taken for a cut save.
        for (const auto& backup : { siblingBackup, textBackupOf (file) })
        {
            if (backup.existsAsFile() && ! backup.deleteFile())
            {
                context.error ("Could not delete file " + backup.getFullPathName());
                return false;
            }
        }

        return true;
    }

    /** "_temp_", one to eight lower-case hexadecimal digits, "." and the target's name, or its
        sibling's: the name of a temporary file made by a save of that target. */
    bool isTemporaryFileNameFor (const juce::String& name, const juce::String& targetName)
    {
        if (! name.startsWith ("_temp_"))
            return false;

        const auto rest = name.substring (6);
        const auto dot = rest.indexOfChar ('.');

        if (dot < 1 || dot > 8 || ! rest.substring (0, dot).containsOnly ("0123456789abcdef"))
            return false;

        const auto target = rest.substring (dot + 1);
        return target == targetName || target == targetName + ".bin";
    }

    /** Removes the temporary files that cut saves of file left in folder. One that cannot go does no
        harm to the next save. */
    void removeTemporaryFilesFor (const juce::File& file, const juce::File& folder)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "_temp_*", juce::File::findFiles))
            if (isTemporaryFileNameFor (entry.getFile().getFileName(), file.getFileName()))
                entry.getFile().deleteFile();
    }

    //==============================================================================
    /**
        The locks of one target path in this process: `save` lets one save of it run at a time, and
        `commit` keeps readers from opening its files while a save puts back, keeps, moves or removes
        them (the renames from the backups to their removal), so that a reader never meets a cut save
        that is in fact still running. Other processes are not coordinated.
    */
    struct TargetLocks
    {
        std::mutex save, commit;
        int users = 0;
    };

    /** The locks of a target path while the object lives; the entry goes with its last user. */
    class ScopedTargetLocks
    {
    public:
        explicit ScopedTargetLocks (const juce::File& file) : path (file.getFullPathName())
        {
            auto& registry = getRegistry();
            const std::lock_guard<std::mutex> guard (registry.lock);
            locks = &registry.targets[path];
            ++locks->users;
        }

        ~ScopedTargetLocks()
        {
            auto& registry = getRegistry();
            const std::lock_guard<std::mutex> guard (registry.lock);

            if (--locks->users == 0)
                registry.targets.erase (path);
        }

        TargetLocks* operator->() const noexcept    { return locks; }

    private:
        struct Registry
        {
            std::mutex lock;
            std::map<juce::String, TargetLocks> targets;
        };

        static Registry& getRegistry()
        {
            static Registry registry;
            return registry;
        }

        const juce::String path;
        TargetLocks* locks = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedTargetLocks)
    };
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

    // A save cut between its two renames left the previous text beside a sibling that may be the new
    // one: the previous save is read whole from its backups instead (the next save puts it back).
    auto textFile = file;
    auto sibling = siblingOf (file);
    std::unique_ptr<juce::FileInputStream> textStream, sideStream;

    {
        const ScopedTargetLocks locks (file);
        const std::lock_guard<std::mutex> commit (locks->commit);

        if (isCutBeforeItsText (file))
        {
            textFile = textBackupOf (file);
            sibling = siblingBackupOf (file);
        }

        textStream = textFile.createInputStream();
        sideStream = sibling.createInputStream();
    }

    if (textStream == nullptr)
    {
        context.error ("File " + textFile.getFileName() + " cannot be opened for reading");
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
    const ScopedTargetLocks locks (file);
    const std::lock_guard<std::mutex> oneSave (locks->save);

    // What an earlier save of this file that was cut short left behind goes first.
    {
        const std::lock_guard<std::mutex> commit (locks->commit);

        if (! recoverCutSave (context, file))
            return false;
    }

    removeTemporaryFilesFor (file, targetFolder);

    if (folder != targetFolder)
        removeTemporaryFilesFor (file, folder);

    TemporaryFileRemover newText (createTemporaryFileFor (name, folder));
    TemporaryFileRemover newSibling (createTemporaryFileFor (name + ".bin", folder));
    TemporaryFileRemover textBackup, siblingBackup;

    // A cut leaves every file as it is, as a process killed there would.
    const auto isCutAt = [&] (StateFileCut point)
    {
        if (faults->cut != point)
            return false;

        for (auto* f : { &newText, &newSibling, &textBackup, &siblingBackup })
            f->keep();

        return true;
    };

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

    if (isCutAt (StateFileCut::afterTemporaryFiles))
        return false;

    // The new files replace the old ones with their access rights.
    if (file.existsAsFile())
        native::copyPermissions (file, newText.get());

    const std::lock_guard<std::mutex> commit (locks->commit);
    const bool hasBinary = newSibling.get().getSize() > 0;

    if (hasBinary && sibling.existsAsFile())
    {
        // The previous text and sibling stay whole under their backup names until the new text is in
        // place: the previous sibling comes back when the text cannot follow the new one, and a save
        // cut in between is read, then put back, from them. (A previous text with no sibling refers
        // to no bytes: a new sibling beside it does no harm.)
        if (file.existsAsFile())
        {
            textBackup.reset (textBackupOf (file));

            if (! keepBackup (file, textBackup.get()))
            {
                context.error ("Could not overwrite file " + name);
                return false;
            }
        }

        siblingBackup.reset (siblingBackupOf (file));

        if (! keepBackup (sibling, siblingBackup.get()))
        {
            context.error ("Could not overwrite binary file " + name + ".bin");
            return false;
        }

        native::copyPermissions (sibling, newSibling.get());
    }

    if (isCutAt (StateFileCut::afterBackups))
        return false;

    if (hasBinary && (faults->failBinaryReplacement || ! native::replaceFile (newSibling.get(), sibling)))
    {
        context.error ("Could not overwrite binary file " + name + ".bin");
        return false;
    }

    if (isCutAt (StateFileCut::afterBinaryReplacement))
        return false;

    if (faults->failTextReplacement || ! native::replaceFile (newText.get(), file))
    {
        // The old text file is still in place: give it back the sibling that it refers to.
        if (hasBinary)
        {
            if (siblingBackup.get().existsAsFile())
                native::replaceFile (siblingBackup.get(), sibling);
            else
                sibling.deleteFile();
        }

        context.error ("Could not overwrite file " + name);
        return false;
    }

    if (isCutAt (StateFileCut::afterTextReplacement))
        return false;

    native::syncFolder (targetFolder);
    siblingBackup.remove();
    textBackup.remove();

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
