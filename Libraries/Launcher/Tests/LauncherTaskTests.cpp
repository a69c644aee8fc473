/*
 * Exercises the launcher's background work: extracting zip archives, writing received buffers to
 * disk, running command lines and winding down worker threads. Archives are built in memory with
 * JUCE or on disk with the zip command, some are then patched byte by byte, and they go to a task
 * that runTask steps until it has terminated. The checks then read the task's status and message
 * and what lies on disk. Two kinds of extraction are compared: an install is staged and replaces
 * its destination whole, while a pushed buffer is unpacked into a folder that keeps its other
 * files. Tests that need a size limit or a current version build a ProgramLauncher around the
 * task.
 */
#include "Launcher/ExtractZipAndStartApplicationTask.h"
#include "Launcher/ExtractZipTask.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/UnzipBufferToFilesTask.h"
#include "Launcher/WriteBufferToFileTask.h"
#include "Launcher/WriteBufferToFileThread.h"
#include "Launcher/native/EngineProcess.h"
#include "Launcher/ZipEntryChecksums.h"
#include "Launcher/ZipEntryExtraction.h"
#include "LauncherTestFolder.h"
#include "LauncherTestSupport.h"

#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher
{
namespace
{

using LauncherTaskTest = test::LauncherModelTest;

/** Updates the task until it has ended (at most about 20 s). */
void runTask (zek::Task& task)
{
    // Tasks advance only through these update calls, so the test thread plays the part of the
    // program's own loop. The 5 ms pause gives a worker thread time to progress, and 4000 rounds
    // of it make the 20 s bound.
    for (int i = 0; i < 4000 && task.state.getValue() != zek::TaskState::terminated; ++i)
    {
        task.update();

        // The state is read again after the update, so a task that has just ended is not followed
        // by a useless pause.
        if (task.state.getValue() != zek::TaskState::terminated)
            juce::Thread::sleep (5);
    }

    // A fatal assertion leaves this helper alone, so after a timeout the calling test still goes
    // on to its own expectations.
    ASSERT_EQ (task.state.getValue(), (juce::int64) zek::TaskState::terminated);
}

/** An archive made with JUCE's builder from (stored name, content) pairs. */
juce::MemoryBlock makeZip (std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // The builder takes ownership of the streams and reads them when the archive is written, so
    // each stream keeps its own copy of the text.
    juce::ZipFile::Builder builder;

    // Level 0 stores the bytes as they are. withFlippedByte relies on this, because it looks for
    // an entry's text in the raw archive.
    for (auto& [name, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (content, std::strlen (content), true), 0, name, juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::File writeZip (const juce::File& file, const juce::MemoryBlock& block)
{
    // JUCE does not create absent folders when it writes a file, so the parent has to exist first.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (block.getData(), block.getSize());
    return file;
}

bool isExecutable (const juce::File& file)
{
    // stat follows links, and the bit tested is the owner's. A path that cannot be examined counts
    // as not executable.
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

/** Entries of an archive made by the zip tool: a symbolic link when link is set, else a file. */
struct DiskEntry
{
    // Relative to the Root folder. For a plain file this text is also the content, so reading
    // through a link shows which file it reaches.
    const char* path;
    // The target exactly as it is stored in the link. It may name something that does not exist
    // yet, or that is created by a later entry.
    const char* link;
};

/** Writes the entries under folder/source/Root, in order, and zips them in that order (links stored
    as links) into folder/name; the archive. */
juce::File zipWithLinks (const juce::File& folder, const juce::String& name, std::initializer_list<DiskEntry> entries)
{
    const auto source = folder.getChildFile ("source");
    // Cleared before use, so that entries of an earlier table row cannot get in the way of the new
    // ones.
    source.deleteRecursively();
    juce::String paths;

    for (auto& entry : entries)
    {
        const auto file = source.getChildFile ("Root").getChildFile (entry.path);
        file.getParentDirectory().createDirectory();

        // The target is passed as text, not as a juce::File, which keeps relative targets and
        // their ".." steps as written.
        if (entry.link != nullptr)
            juce::File::createSymbolicLink (file, entry.link, true);
        else
            file.replaceWithText (entry.path);

        // The paths are listed one by one instead of letting zip walk the folder, since the order
        // of the entries is part of what the tests check.
        paths << " 'Root/" << entry.path << "'";
    }

    const auto zip = folder.getChildFile (name);
    // The zip command adds to an archive that already exists, so an old one would carry its
    // entries into the next row.
    zip.deleteFile();
    // Changing to the source folder first makes the stored names start with "Root/". The -y option
    // stores links as links, not as the files they lead to.
    const auto command = "cd '" + source.getFullPathName() + "' && zip -qy '" + zip.getFullPathName() + "'" + paths;
    // An EXPECT is used because the fatal ASSERT macros return without a value, which does not
    // compile in a function that returns a file.
    EXPECT_EQ (0, std::system (command.toRawUTF8()));
    source.deleteRecursively();
    return zip;
}

/** Every symbolic link below folder leads, as far as it resolves, inside folder. */
bool linksStayInside (const juce::File& folder)
{
    char rootPath[PATH_MAX];

    // A folder that is not there holds no links and passes. One that exists but cannot be resolved
    // fails.
    if (::realpath (folder.getFullPathName().toRawUTF8(), rootPath) == nullptr)
        return ! folder.exists();

    // The resolved path is the base of the comparison, because the temporary folder may itself be
    // reached through a link. The unresolved path would then match none of the resolved targets.
    const juce::String root (rootPath);

    for (auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, true))
    {
        if (! file.isSymbolicLink())
            continue;

        char resolved[PATH_MAX];

        // A link that resolves to nothing is passed over. The slash after the root matters:
        // without it a target in "current.partial" would pass for one inside "current".
        if (::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr
             && ! juce::String (resolved).startsWith (root + "/"))
            return false;
    }

    return true;
}

/** block with a 32-bit field of each entry set to value, in its central directory header (at
    centralOffset) and in its local header (at localOffset). */
juce::MemoryBlock withEntryField (juce::MemoryBlock block, size_t centralOffset, size_t localOffset, uint32_t value)
{
    // The block came in by value, so the caller's archive is not changed and can be patched again
    // with another value.
    auto* bytes = static_cast<uint8_t*> (block.getData());

    // Headers are found by scanning for their signatures, not by following the directory. 46 bytes
    // is the fixed part of a central header, and the highest field offset used here is 24, so the
    // four bytes written below stay inside the block.
    for (size_t i = 0; i + 46 <= block.getSize(); ++i)
    {
        const auto signature = juce::ByteOrder::littleEndianInt (bytes + i);
        // The two constants are the zip signatures of a central directory header and of a local
        // header. Zero stands for "no header here", which works because no field starts at offset
        // 0, where the signature is.
        const auto offset = signature == 0x02014b50 ? centralOffset : signature == 0x04034b50 ? localOffset : 0;

        // Zip fields are little endian: 0x12345678 is written as 78 56 34 12.
        if (offset != 0)
            for (int b = 0; b < 4; ++b)
                bytes[i + offset + (size_t) b] = (uint8_t) (value >> (8 * b));
    }

    return block;
}

/** block with the size that each entry declares set to declared. */
juce::MemoryBlock withDeclaredSize (juce::MemoryBlock block, uint32_t declared)
{
    // The uncompressed size is 24 bytes into a central header and 22 bytes into a local one. Both
    // copies are changed, so the archive agrees with itself and differs only from the data it
    // holds.
    return withEntryField (std::move (block), 24, 22, declared);
}

/** block with the CRC-32 that each entry records set to crc. */
juce::MemoryBlock withRecordedCrc (juce::MemoryBlock block, uint32_t crc)
{
    // The CRC-32 is 16 bytes into a central header and 14 bytes into a local one. The entry's data
    // is left alone.
    return withEntryField (std::move (block), 16, 14, crc);
}

/** block with one byte of the first occurrence of text flipped (the archive's stored bytes). */
juce::MemoryBlock withFlippedByte (juce::MemoryBlock block, const char* text)
{
    // The length is given explicitly because an archive contains zero bytes, at which a plain C
    // string would end.
    const std::string_view data (static_cast<const char*> (block.getData()), block.getSize());
    const auto at = data.find (text);

    // Flipping 0x20 changes the case of an ASCII letter, here the second one: "the engine itself"
    // becomes "tHe engine itself". The length stays the same, so the checksum alone gives the
    // change away. If the text is not found, the block comes back unchanged.
    if (at != std::string_view::npos)
        static_cast<char*> (block.getData())[at + 1] ^= 0x20;

    return block;
}

/** An archive of count entries "Root/fN", each of size zero bytes, deflated. */
juce::MemoryBlock makeZeroZip (int count, size_t size)
{
    juce::ZipFile::Builder builder;
    // Zeros deflate to almost nothing, so an archive that extracts to many megabytes stays small
    // in memory.
    juce::MemoryBlock content (size, true);

    for (int i = 0; i < count; ++i)
        builder.addEntry (new juce::MemoryInputStream (content, true), 9, "Root/f" + juce::String (i), juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

//==============================================================================
TEST (LauncherPaths, OnlyPlainNamesAndRelativePathsAreSafe)
{
    // The two predicates differ where a path has several parts or ends in a slash, as folder
    // entries such as "Root/" do. Drive letters, backslashes, control characters and the empty
    // text are refused by both, whatever the platform.
    const struct { const char* text; bool component, relative; } table[] =
    {
        { "Palvo",         true,  true  },
        { "a/b.txt",       false, true  },
        { "folder/",       false, true  },
        { "..",            false, false },
        { ".",             false, false },
        { "a/../b",        false, false },
        { "../evil",       false, false },
        { "/etc/passwd",   false, false },
        { "C:\\evil",      false, false },
        { "a\\..\\..\\b",  false, false },
        { "tab\there",     false, false },
        { "",              false, false },
    };

    for (auto& row : table)
    {
        EXPECT_EQ (isSafePathComponent (row.text), row.component) << row.text;
        EXPECT_EQ (isSafeRelativePath (row.text), row.relative) << row.text;
    }

    // Archive names may hold any bytes: what is not well-formed UTF-8 is never safe (and never split).
    for (const char* bytes : { "Palv\xc3/readme.txt", "\xff", "a/\xed\xa0\x80" })
    {
        // In the first text 0xC3 announces a two-byte character but a slash follows, and a decoder
        // that believed it would swallow the separator. 0xFF occurs nowhere in UTF-8, and ED A0 80
        // encodes a surrogate, which UTF-8 forbids.
        const juce::String text (juce::CharPointer_UTF8 { bytes });
        EXPECT_FALSE (isSafePathComponent (text)) << bytes;
        EXPECT_FALSE (isSafeRelativePath (text)) << bytes;
    }

    // One text field is spoilt at a time after this accepted version, so the three refusals show
    // that the name, the version text and the commit part are each looked at.
    EXPECT_TRUE (isSafeVersionForPaths (zek::SoftwareVersion ("Palvo", "1.0", 1, 0, 1, "abc")));
    EXPECT_FALSE (isSafeVersionForPaths (zek::SoftwareVersion ("../Palvo", "1.0", 1, 0, 1, "abc")));
    EXPECT_FALSE (isSafeVersionForPaths (zek::SoftwareVersion ("Palvo", "a/b", 1, 0, 1, "abc")));
    EXPECT_FALSE (isSafeVersionForPaths (zek::SoftwareVersion ("Palvo", "1.0", 1, 0, 1, "a\nb")));
}

TEST (LauncherPaths, HostileArchivesWriteNothingOutsideTheirDestination)
{
    // Archives the fuzzer made: an entry name that is not well-formed UTF-8, and a link entry that
    // announces a target of gigabytes; and two of its seeds: a chain of links, an entry that
    // inflates beyond the size it declares.
    const auto corpus = juce::File (ZEK_SOURCE_ROOT).getChildFile ("Fuzz/Corpus/InstallArchiveFuzzer");
    // The random suffix keeps test runs that share the temporary folder apart.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("HostileArchives_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

    for (auto* name : { "malformed-name.zip", "huge-link.zip", "seed-link-chain.zip", "seed-lying-size.zip" })
    {
        SCOPED_TRACE (name);
        root.deleteRecursively();
        // The destination lies one level below root, so that a file written just outside it lands
        // in root, where the count below finds it.
        const auto destination = root.getChildFile ("destination");
        ASSERT_TRUE (destination.createDirectory());

        juce::ZipFile zip (corpus.getChildFile (name));
        // Guards against an empty pass: if the corpus file could not be opened there would be no
        // entries, and the checks below would hold for nothing.
        ASSERT_GT (zip.getNumEntries(), 0);

        ZipEntryExtraction extraction (zip, destination, false);
        // The checksums are read from the archive's raw bytes, so the file is opened a second time
        // beside the parsed ZipFile.
        juce::FileInputStream bytes (corpus.getChildFile (name));

        // An archive whose central directory does not give its entries' checksums (one that the
        // fuzzer garbled) is never extracted.
        if (extraction.readChecksums (bytes).wasOk())
        {
            (void) extraction.extractAll ([&] (int, const juce::File& extracted)
            {
                // The callback can receive a default juce::File, which names no place on disk and
                // so has nothing to check.
                if (extracted != juce::File())
                {
                    EXPECT_TRUE (extracted.isAChildOf (destination)) << extracted.getFullPathName();
                }
            });
        }

        // The listing is not recursive. Its one element is the destination folder itself, and a
        // second one would be something written beside it.
        EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
        EXPECT_TRUE (linksStayInside (destination));

        // No more bytes than the entries declare.
        juce::int64 written = 0;

        // A link counts as zero, because its size would be that of the file it leads to, which is
        // already counted or not part of the extraction.
        for (auto& file : destination.findChildFiles (juce::File::findFiles, true))
            written += file.isSymbolicLink() ? 0 : file.getSize();

        EXPECT_LE (written, extraction.getDeclaredTotal());
    }

    root.deleteRecursively();
}

//==============================================================================
TEST_F (LauncherTaskTest, AnArchiveWithARootFolderIsExtractedWithoutIt)
{
    test::TemporaryFolder folder;
    const auto zip = writeZip (folder.get().getChildFile ("Palvo-1.0-1.0.1.zip"),
                               makeZip ({ { "Palvo-1.0-1.0.1/Palvo", "engine" }, { "Palvo-1.0-1.0.1/data/a.txt", "A" } }));
    // The destination already holds a file, so that the test can tell replacing the folder from
    // merging into it.
    const auto destination = folder.touch ("current/old.txt").getParentDirectory();

    // The third argument is a path the archive must contain. The last two ask for the zip to be
    // deleted afterwards and for the root folder to be dropped from the extracted paths.
    ExtractZipTask task (zip, destination, "Palvo-1.0-1.0.1/Palvo", false, true);
    // The name, the related file and the expected duration are checked before the first update, so
    // they have to be set by the constructor.
    EXPECT_EQ (task.getName(), "Extract Palvo-1.0-1.0.1.zip");
    EXPECT_EQ (task.relatedFile.getFile(), destination);
    EXPECT_EQ (task.getExpectedDuration(), 10.0);
    runTask (task);

    EXPECT_TRUE (task.status.isSuccess()) << task.status.getMessage();
    EXPECT_EQ (task.status.getMessage(), "Successfully extracted 2 files into " + destination.getFullPathName());
    EXPECT_EQ (destination.getChildFile ("Palvo").loadFileAsString(), "engine");
    EXPECT_EQ (destination.getChildFile ("data/a.txt").loadFileAsString(), "A");
    // An install replaces the folder, so a file of the previous version must not survive next to
    // the new ones.
    EXPECT_FALSE (destination.getChildFile ("old.txt").exists());
    // The staging folder is where the entries are written first. It has to be gone once its
    // content is in place.
    EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists());
    EXPECT_TRUE (zip.existsAsFile());
}

TEST_F (LauncherTaskTest, AnArchiveWithoutARootFolderIsFoundWithoutItAndTheZipCanBeDeleted)
{
    test::TemporaryFolder folder;
    const auto zip = writeZip (folder.get().getChildFile ("Palvo-1.0-1.0.1.zip"),
                               makeZip ({ { "Palvo", "engine" }, { "sub/b.txt", "B" } }));
    const auto destination = folder.get().getChildFile ("current");

    // The expected path still starts with the version folder, though the archive holds a bare
    // "Palvo": the content check also accepts the path without its first folder. Asking to drop
    // the root leaves "sub/b.txt" in its subfolder, as "sub" is not a root shared by all entries.
    ExtractZipTask task (zip, destination, "Palvo-1.0-1.0.1/Palvo", true, true);
    runTask (task);

    EXPECT_TRUE (task.status.isSuccess()) << task.status.getMessage();
    EXPECT_EQ (destination.getChildFile ("Palvo").loadFileAsString(), "engine");
    EXPECT_EQ (destination.getChildFile ("sub/b.txt").loadFileAsString(), "B");
    EXPECT_FALSE (zip.exists());
}

TEST_F (LauncherTaskTest, PreparationFailuresEndTheTaskInErrorWithTheirMessage)
{
    test::TemporaryFolder folder;
    const auto good = writeZip (folder.get().getChildFile ("good.zip"), makeZip ({ { "Root/other", "x" } }));
    const auto invalid = writeZip (folder.get().getChildFile ("invalid.zip"), juce::MemoryBlock ("not a zip", 9));
    const auto missing = folder.get().getChildFile ("missing.zip");

    // The rows fail one step later each time: no file, a file that is not an archive, and a
    // readable archive without the expected entry.
    const struct { juce::File zip; const char* expected; juce::String message; } table[] =
    {
        { missing, "",           missing.getFullPathName() + " doesn't exists !" },
        { invalid, "",           invalid.getFullPathName() + " is empty or invalid" },
        { good,    "Root/Palvo", "File" + good.getFullPathName() + " content is unexpected" },
    };

    for (auto& row : table)
    {
        // touch puts the old file back where needed, so each row starts from a destination with a
        // version in it.
        const auto destination = folder.touch ("current/old.txt").getParentDirectory();
        ExtractZipTask task (row.zip, destination, row.expected, false, true);
        runTask (task);

        EXPECT_TRUE (task.status.isError());
        EXPECT_EQ (task.status.getMessage(), row.message);
        EXPECT_EQ (task.progressionString.getValue(), "Error: " + row.message);
        // The archive is checked before the destination is emptied: the version there stays whole.
        EXPECT_TRUE (destination.getChildFile ("old.txt").exists());
        EXPECT_FALSE (destination.getChildFile ("other").exists());
    }
}

TEST_F (LauncherTaskTest, EntriesThatClimbOutOfTheDestinationWriteNothingOutsideIt)
{
    test::TemporaryFolder folder;
    // Two levels are used so that names climbing one or two folders still land inside the
    // temporary folder, where the checks on "dest/evil" and "evil" can see them.
    const auto destination = folder.get().getChildFile ("dest/current");

    for (auto* name : { "../evil", "Root/../../evil", "/tmp/evil_launcher_test", "..\\evil" })
    {
        // A harmless entry comes first, so the refused name is met in an archive that also has
        // something valid to extract.
        const auto archive = makeZip ({ { "Root/ok.txt", "ok" }, { name, "evil" } });
        const auto zip = writeZip (folder.get().getChildFile ("a.zip"), archive);

        ExtractZipTask extract (zip, destination, {}, false, false);
        runTask (extract);
        EXPECT_TRUE (extract.status.isError()) << name;
        EXPECT_FALSE (destination.exists()) << name;
        EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists()) << name;

        // The unzip task takes its block by move, so it gets a copy and the original stays
        // available.
        auto copy = archive;
        UnzipBufferToFilesTask unzip (std::move (copy), destination, false);
        runTask (unzip);
        EXPECT_TRUE (unzip.status.isError()) << name;

        EXPECT_FALSE (folder.get().getChildFile ("dest/evil").exists()) << name;
        EXPECT_FALSE (folder.get().getChildFile ("evil").exists()) << name;
        EXPECT_FALSE (juce::File ("/tmp/evil_launcher_test").exists()) << name;
        // The unzip task writes without staging and may leave "ok.txt" behind. The next round
        // expects no destination after its install, so the folder is removed here.
        destination.deleteRecursively();
    }
}

TEST_F (LauncherTaskTest, SymbolicLinksOutOfTheDestinationAreRefused)
{
    test::TemporaryFolder folder;
    const auto source = folder.get().getChildFile ("source");
    source.getChildFile ("Root").createDirectory();
    const auto outside = folder.touch ("outside.txt");
    // From "source/Root" two steps up reach the temporary folder, so the link leads to an existing
    // file there. Extracted into "current", where the root folder is dropped, the same text climbs
    // even further out.
    ASSERT_TRUE (juce::File::createSymbolicLink (source.getChildFile ("Root/link"), "../../outside.txt", true));
    ASSERT_EQ (0, std::system (("cd '" + source.getFullPathName() + "' && zip -qry ../link.zip Root").toRawUTF8()));

    const auto destination = folder.get().getChildFile ("current");
    ExtractZipTask task (folder.get().getChildFile ("link.zip"), destination, {}, false, true);
    runTask (task);

    EXPECT_TRUE (task.status.isError());
    EXPECT_TRUE (task.status.getMessage().contains ("links outside")) << task.status.getMessage();
    EXPECT_FALSE (destination.exists());
}

// In the chain row, x read as text ends below "a", but on disk l leads to a folder near the top,
// and the ".." steps start from there. In the second row "u/m/../../z" reads as "z". Once u/m
// exists and leads to k, the two steps up start at k and end above the destination. In the third
// row a path cannot go on through u/f, which is a file. The accepted row reaches "lib/tool.so"
// directly and through the link "current".
TEST_F (LauncherTaskTest, LinksAreResolvedAgainstWhatIsOnDisk)
{
    // Each archive's links read as staying inside when their text alone is looked at.
    const struct { const char* what; std::initializer_list<DiskEntry> entries; bool accepted; } table[] =
    {
        { "a chain through a link already written",
          { { "a/b/c/d/e/f/g/h/l", "../../../../../../.." },
            { "x", "a/b/c/d/e/f/g/h/l/../../../../../../../../outside" } }, false },
        { "a link under another one written after it",
          { { "u/keep.txt", nullptr }, { "x", "u/m/../../z" }, { "u/m", "../k" }, { "k/z", nullptr } }, false },
        { "a link that climbs back out of a file",
          { { "u/f", nullptr }, { "x", "u/f/../../z" } }, false },
        { "an absolute link", { { "l", "/etc" } }, false },
        { "links between folders of the archive",
          { { "lib/tool.so", nullptr }, { "bin/tool", "../lib/tool.so" }, { "current", "lib" }, { "again", "current/tool.so" } }, true },
    };

    test::TemporaryFolder folder;
    // This is never created here. If it exists after a row, an extraction has written through a
    // link.
    const auto outside = folder.get().getChildFile ("outside");

    for (auto& row : table)
    {
        SCOPED_TRACE (row.what);
        // The same archive is used for both kinds of extraction, since they have to agree on
        // whether it is accepted.
        const auto zip = zipWithLinks (folder.get(), "links.zip", row.entries);
        const auto destination = folder.get().getChildFile ("current");
        destination.deleteRecursively();

        // An install: refused whole, or extracted with its links working.
        ExtractZipTask install (zip, destination, {}, false, true);
        runTask (install);
        EXPECT_EQ (install.status.isSuccess(), row.accepted) << install.status.getMessage();

        if (row.accepted)
        {
            // Files hold their own path as content, so reading "lib/tool.so" through "bin/tool"
            // proves that the link works and where it leads.
            EXPECT_EQ (destination.getChildFile ("bin/tool").loadFileAsString(), "lib/tool.so");
            EXPECT_EQ (destination.getChildFile ("again").loadFileAsString(), "lib/tool.so");
            EXPECT_TRUE (linksStayInside (destination));
        }
        else
        {
            EXPECT_FALSE (destination.exists());
            EXPECT_TRUE (install.status.getMessage().contains ("links outside")) << install.status.getMessage();
        }

        // Pushed configurations: what was written before the refusal leads nowhere outside.
        juce::MemoryBlock block;
        // The install was told to keep the zip, so the archive can still be loaded for the second
        // extraction.
        ASSERT_TRUE (zip.loadFileAsData (block));
        const auto configs = folder.get().getChildFile ("configs");
        configs.deleteRecursively();
        UnzipBufferToFilesTask unzip (std::move (block), configs, true);
        runTask (unzip);
        EXPECT_EQ (unzip.status.isSuccess(), row.accepted) << unzip.status.getMessage();
        // A refused unzip may leave entries behind, unlike an install. The requirement is
        // therefore on where the remaining links lead, not on the folder being absent.
        EXPECT_TRUE (linksStayInside (configs));

        EXPECT_FALSE (outside.exists());
        EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists());
        configs.deleteRecursively();
        destination.deleteRecursively();
    }
}

TEST_F (LauncherTaskTest, AnEntryThatPassesThroughALinkOfTheArchiveIsRefused)
{
    test::TemporaryFolder folder;
    // The link "l" comes before anything stored below it. Writing "l/evil.txt" after it would
    // follow the link and put the file into "sub".
    const auto zip = zipWithLinks (folder.get(), "through.zip", { { "l", "sub" }, { "sub/keep.txt", nullptr } });

    // A second tree where "l" is a folder: its file is added to the same archive, after the link.
    folder.touch ("second/Root/l/evil.txt");
    // One tree cannot hold "l" both as a link and as a folder, so the second entry comes from
    // another tree. Running zip on an existing archive adds to it.
    ASSERT_EQ (0, std::system (("cd '" + folder.get().getChildFile ("second").getFullPathName() + "' && zip -q '"
                                + zip.getFullPathName() + "' Root/l/evil.txt").toRawUTF8()));

    const auto destination = folder.get().getChildFile ("current");
    ExtractZipTask task (zip, destination, {}, false, true);
    runTask (task);

    EXPECT_TRUE (task.status.isError());
    // The message gives the name as stored, with its root folder, although that folder is dropped
    // when extracting.
    EXPECT_EQ (task.status.getMessage(), "Entry Root/l/evil.txt passes through a symbolic link");
    EXPECT_FALSE (destination.exists());
}

//==============================================================================
TEST_F (LauncherTaskTest, AnEntryMayNotInflateBeyondTheSizeItDeclares)
{
    test::TemporaryFolder folder;
    // One entry of 1048576 zero bytes, whose declared size is truthful until it is patched below.
    const auto honest = makeZeroZip (1, 1 << 20);

    // The first row declares far less than the data gives, the second just one byte more than the
    // 1048576 that are there. A size has to match exactly, and either mismatch is an error.
    const struct { uint32_t declared; const char* reason; } table[] =
    {
        { 100,             "Entry Root/f0 holds more than the 100 bytes it declares" },
        { (1 << 20) + 1,   "Entry Root/f0 holds fewer than the 1048577 bytes it declares" },
    };

    for (auto& row : table)
    {
        const auto lying = withDeclaredSize (honest, row.declared);
        const auto destination = folder.get().getChildFile ("current");

        ExtractZipTask install (writeZip (folder.get().getChildFile ("Palvo-1.0-1.0.1.zip"), lying), destination, {}, false, true);
        runTask (install);
        EXPECT_TRUE (install.status.isError());
        EXPECT_EQ (install.status.getMessage(), row.reason);
        EXPECT_FALSE (destination.exists());

        auto copy = lying;
        const auto configs = folder.get().getChildFile ("configs");
        UnzipBufferToFilesTask unzip (std::move (copy), configs, true);
        runTask (unzip);
        EXPECT_EQ (unzip.status.getMessage(), row.reason);
        // The entry that fails its check must not remain as a partial file, even where earlier
        // entries are kept.
        EXPECT_FALSE (configs.getChildFile ("f0").exists());
        configs.deleteRecursively();
    }
}

TEST_F (LauncherTaskTest, ADamagedEntryFailsTheExtractionNamingItAndLeavesTheCurrentVersionAsItWas)
{
    // A stored entry with one byte flipped (what zipfile.testzip() names), and a deflated one that
    // inflates whole but whose recorded CRC-32 is another: both give their declared size.
    const auto stored = makeZip ({ { "Root/Palvo", "the engine itself" }, { "Root/data.txt", "data" } });
    const auto flipped = withFlippedByte (stored, "the engine itself");
    // withFlippedByte returns the block unchanged when it does not find the text. Without this
    // assertion the row would then test an undamaged archive.
    ASSERT_NE (flipped, stored);
    // Here the 1000 zero bytes are intact and the recorded value is wrong, the reverse of the
    // flipped archive. The size check passes in both cases, so the checksum has to catch them.
    const auto deflated = withRecordedCrc (makeZeroZip (1, 1000), 0x12345678);

    // The expected messages compute their checksums with ZipEntryChecksums::update, starting from
    // 0, over the 17 bytes of the text or the 1000 zeros. The last one shows that a checksum is
    // printed as plain hexadecimal digits.
    const struct { juce::MemoryBlock archive; const char* entry; juce::String reason; } table[] =
    {
        { flipped,  "Palvo", "Entry Root/Palvo is damaged: its bytes have the CRC-32 "
                             + ZipEntryChecksums::toText (ZipEntryChecksums::update (0, "tHe engine itself", 17))
                             + ", the archive records "
                             + ZipEntryChecksums::toText (ZipEntryChecksums::update (0, "the engine itself", 17)) },
        { deflated, "f0",    "Entry Root/f0 is damaged: its bytes have the CRC-32 "
                             + ZipEntryChecksums::toText (ZipEntryChecksums::update (0, juce::MemoryBlock (1000, true).getData(), 1000))
                             + ", the archive records 12345678" },
    };

    for (auto& row : table)
    {
        SCOPED_TRACE (row.entry);
        test::TemporaryFolder folder;
        ProgramLauncher launcher;
        launcher.settings.folder.setFile (folder.get());
        // The zip is an empty file. The scan lists a version from the file's name, which is enough
        // to have something to make current.
        folder.touch ("stable/Palvo-1.0-1.0.1.abc.zip");
        SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, folder.get().getChildFile ("stable"));
        auto* current = launcher.availableVersions.getFirstVersion();
        ASSERT_NE (current, nullptr);
        launcher.currentVersion.set (current, true);
        const auto destination = launcher.getCurrentVersionFolder();
        folder.touch ("current/Palvo").replaceWithText ("the version in place");

        // The archive is named after version 1.0.2 while 1.0.1 is current, so it stands for an
        // update to another version.
        const auto zip = writeZip (folder.get().getChildFile ("Palvo-1.0-1.0.2.abc.zip"), row.archive);
        ExtractZipAndStartApplicationTask install (&launcher, zip, destination, {}, false, true);
        runTask (install);

        EXPECT_TRUE (install.status.isError());
        EXPECT_EQ (install.status.getMessage(), row.reason);
        EXPECT_EQ (destination.getChildFile ("Palvo").loadFileAsString(), "the version in place");
        // The single element is the old "Palvo", so nothing from the archive has reached the
        // folder.
        EXPECT_EQ (destination.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1);
        EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists());
        // The same version object has to be current as before, because a failed install must not
        // switch the launcher over.
        EXPECT_EQ (launcher.currentVersion.get(), current);

        // Pushed configurations are held to their checksums too; the entries before stay written.
        auto copy = row.archive;
        const auto configs = folder.get().getChildFile ("configs");
        UnzipBufferToFilesTask unzip (std::move (copy), configs, true);
        runTask (unzip);
        EXPECT_EQ (unzip.status.getMessage(), row.reason);
        EXPECT_FALSE (configs.getChildFile (row.entry).exists());
    }
}

TEST (LauncherArchiveChecksums, ADirectoryThatDoesNotListTheEntriesCannotBeRead)
{
    const auto good = makeZip ({ { "Root/a", "A" }, { "Root/b", "B" } });

    // The first header's signature spoilt (juce::ZipFile does not look at it), and no end record.
    auto spoilt = good;
    const std::string_view data (static_cast<const char*> (good.getData()), good.getSize());
    // The offset is searched in the good archive and used in its copy, which has the same layout.
    // The first match is the header of entry "Root/a".
    static_cast<char*> (spoilt.getData())[data.find ("PK\x01\x02")] = 'X';
    // Without an archive comment the end record is 22 bytes long, so taking 10 away leaves it
    // incomplete.
    const juce::MemoryBlock cut (good.getData(), good.getSize() - 10);

    const struct { juce::MemoryBlock archive; const char* reason; } table[] =
    {
        { good,   "" },
        { spoilt, "The archive's central directory cannot be read: header 1 is missing" },
    };

    for (auto& row : table)
    {
        // ZipFile owns the stream, but the stream only refers to the row's bytes, so the row has
        // to outlive both.
        juce::ZipFile zip (new juce::MemoryInputStream (row.archive, false), true);
        ASSERT_EQ (zip.getNumEntries(), 2);
        juce::MemoryInputStream bytes (row.archive, false);
        ZipEntryChecksums checksums;
        // The directory is read independently and compared with the entries JUCE found, which ties
        // each checksum to its entry index.
        EXPECT_EQ (checksums.read (bytes, zip).getErrorMessage(), row.reason);
        EXPECT_EQ (checksums.has (1), juce::String (row.reason).isEmpty());
    }

    // Read against the entries of another archive.
    juce::ZipFile other (new juce::MemoryInputStream (makeZip ({ { "Root/a", "A" }, { "Root/c", "C" } }), true), true);
    juce::MemoryInputStream bytes (good, false);
    ZipEntryChecksums checksums;
    // Header 1 matches, since both archives start with "Root/a". The second names "Root/b" where
    // "Root/c" is expected, and the message counts headers from 1.
    EXPECT_EQ (checksums.read (bytes, other).getErrorMessage(),
               "The archive's central directory cannot be read: header 2 does not describe entry Root/c");

    juce::MemoryInputStream cutBytes (cut, false);
    EXPECT_EQ (checksums.read (cutBytes, other).getErrorMessage(), "The archive's central directory cannot be read: no end record");
    // After a failed read no checksum may be left, not even for the first entry, which had matched
    // in the read before.
    EXPECT_FALSE (checksums.has (0));

    // The extraction of an archive whose checksums were not read writes nothing.
    test::TemporaryFolder folder;
    juce::ZipFile zip (new juce::MemoryInputStream (good, false), true);
    ZipEntryExtraction extraction (zip, folder.get(), true);
    // readChecksums was deliberately not called on this extraction. The archive itself is good, so
    // the missing checksums are the one reason to fail.
    EXPECT_TRUE (extraction.extractAll().failed());
    EXPECT_FALSE (folder.get().getChildFile ("a").exists());
}

TEST_F (LauncherTaskTest, AnArchiveLargerThanTheSettingIsRefusedBeforeAnythingIsWritten)
{
    test::TemporaryFolder folder;
    ProgramLauncher launcher;
    launcher.settings.maxExtractedSize.setValue (2000000);
    // Three entries of 1000000 bytes make 3000000. None of them exceeds the limit of 2000000
    // alone, so it is the sum that is refused.
    const auto bomb = makeZeroZip (3, 1000000);
    const auto reason = juce::String ("The archive holds 3000000 bytes, more than the limit of 2000000 bytes (setting maxExtractedSize)");

    const auto destination = folder.get().getChildFile ("current");
    auto* install = new ExtractZipTask (writeZip (folder.get().getChildFile ("bomb.zip"), bomb), destination, {}, false, true);
    // The task finds the limit through the launcher that owns it, so it has to be appended before
    // it runs. It is allocated with new because the list takes ownership, and so it is not deleted
    // here.
    launcher.tasks.append (install, true);
    runTask (*install);
    EXPECT_TRUE (install->status.isError());
    EXPECT_EQ (install->status.getMessage(), reason);
    EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists());

    auto copy = bomb;
    const auto configs = folder.get().getChildFile ("configs");
    auto* unzip = new UnzipBufferToFilesTask (std::move (copy), configs, true);
    launcher.tasks.append (unzip, true);
    runTask (*unzip);
    EXPECT_EQ (unzip->status.getMessage(), reason);
    EXPECT_FALSE (configs.exists());

    // Within the setting it is extracted; a task that no launcher owns has the default bound.
    launcher.settings.maxExtractedSize.setValue (3000000);
    auto again = bomb;
    // The limit is now exactly the archive's 3000000 bytes, which shows that it is inclusive.
    auto* allowed = new UnzipBufferToFilesTask (std::move (again), configs, true);
    launcher.tasks.append (allowed, true);
    runTask (*allowed);
    EXPECT_TRUE (allowed->status.isSuccess()) << allowed->status.getMessage();
    EXPECT_EQ (configs.getChildFile ("f2").getSize(), 1000000);
    EXPECT_EQ (ProgramLauncherSettings::findMaxExtractedSize (ExtractZipTask()), (juce::int64) ProgramLauncherSettings::defaultMaxExtractedSize);
}

TEST (LauncherArchiveSize, TheTotalIsBoundByTheSettingAndTheFreeSpace)
{
    // This much disk space has to stay free after an extraction, on top of what the archive needs.
    constexpr juce::int64 reserve = ZipEntryExtraction::freeSpaceReserve;

    // The first two rows show the limit as inclusive, with a free space of 0 that does not cause a
    // refusal. The last two leave 5000 bytes above the reserve: 5000 fit and 5001 do not. The
    // message gives the whole free space, reserve included: 67108864 + 5000 = 67113864.
    const struct { juce::int64 total, limit, free; const char* reason; } table[] =
    {
        { 1000,  1000, 0,                    "" },
        { 1001,  1000, 0,                    "The archive holds 1001 bytes, more than the limit of 1000 bytes (setting maxExtractedSize)" },
        { 5000,  9000, reserve + 5000,       "" },
        { 5001,  9000, reserve + 5000,       "The archive holds 5001 bytes, more than the free space of the disk (67113864 bytes)" },
    };

    for (auto& row : table)
        EXPECT_EQ (ZipEntryExtraction::checkTotalSize (row.total, row.limit, row.free).getErrorMessage(), row.reason) << row.total;
}

TEST_F (LauncherTaskTest, ExtractedProgramsKeepTheirExecutePermission)
{
    test::TemporaryFolder folder;
    const auto source = folder.get().getChildFile ("source");
    const auto script = folder.touch ("source/Root/Palvo");
    folder.touch ("source/Root/readme.txt");
    script.setExecutePermission (true);
    // The zip command is used instead of the JUCE builder because it records the Unix permissions
    // of the files it packs.
    ASSERT_EQ (0, std::system (("cd '" + source.getFullPathName() + "' && zip -qr ../p.zip Root").toRawUTF8()));

    const auto destination = folder.get().getChildFile ("current");
    ExtractZipTask task (folder.get().getChildFile ("p.zip"), destination, "Root/Palvo", false, true);
    runTask (task);

    ASSERT_TRUE (task.status.isSuccess()) << task.status.getMessage();
    EXPECT_TRUE (isExecutable (destination.getChildFile ("Palvo")));
    // The text file had no execute permission, so this rules out an extraction that makes
    // everything executable.
    EXPECT_FALSE (isExecutable (destination.getChildFile ("readme.txt")));
}

TEST_F (LauncherTaskTest, ACancelledExtractionLeavesNoDestination)
{
    test::TemporaryFolder folder;
    juce::ZipFile::Builder builder;
    juce::MemoryBlock content (200000, true);

    // The 400 streams refer to the same content without copying it, so it has to live until the
    // archive is written. They extract to 80 MB, enough work for the cancel below to arrive while
    // the thread is busy.
    for (int i = 0; i < 400; ++i)
        builder.addEntry (new juce::MemoryInputStream (content, false), 9, "Root/f" + juce::String (i), juce::Time::getCurrentTime());

    juce::FileOutputStream out (folder.get().getChildFile ("big.zip"));
    builder.writeToStream (out, nullptr);
    // The output stream stays open until the test ends, so its buffer has to reach the disk before
    // the task reads the file.
    out.flush();

    const auto destination = folder.get().getChildFile ("current");
    ExtractZipTask task (folder.get().getChildFile ("big.zip"), destination, {}, false, true);
    task.update();      // initialise: the thread starts
    task.update();
    task.requestCancel();
    // A cancel is a request. The task still needs updates to stop its thread and reach its final
    // state.
    runTask (task);

    EXPECT_TRUE (task.isCanceled());
    EXPECT_FALSE (destination.exists());
    EXPECT_FALSE (ExtractZipThread::getStagingFolder (destination).exists());
}

TEST_F (LauncherTaskTest, AStoppedExtractionsCleanUpIsBoundedAndNeverFollowsLinks)
{
    test::TemporaryFolder folder;
    const auto staged = folder.get().getChildFile ("current.partial");
    const auto outside = folder.get().getChildFile ("outside");
    ASSERT_TRUE (outside.getChildFile ("keep.txt").create().wasOk());

    // 2000 files in 20 folders, so that deleting them takes real time and the time limit has
    // something to cut short.
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 100; ++f)
            ASSERT_TRUE (staged.getChildFile ("d" + juce::String (d)).getChildFile ("f" + juce::String (f)).create().wasOk());

    // The link sits inside the tree to be deleted and leads to a folder outside it. A deletion
    // that followed it would remove "keep.txt".
    ASSERT_TRUE (outside.createSymbolicLink (staged.getChildFile ("d0/link"), true));

    // Without time for it all, it stops early and leaves the rest.
    EXPECT_FALSE (ExtractZipThread::deleteRecursivelyWithin (staged, 0));
    // A limit of 0 ms has to return false with the tree still there, so a caller can tell an
    // unfinished deletion from a complete one.
    EXPECT_TRUE (staged.exists());

    EXPECT_TRUE (ExtractZipThread::deleteRecursivelyWithin (staged, 60000));
    EXPECT_FALSE (staged.exists());
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile()) << "a link is deleted, never followed";
}

TEST_F (LauncherTaskTest, AnExtractionAskedToStopEndsWithinTheEntryItWrites)
{
    test::TemporaryFolder folder;
    // A single entry of 64 MiB: a stop that was looked at between entries alone would come too
    // late here.
    const auto block = makeZeroZip (1, 64 << 20);
    juce::ZipFile zip (new juce::MemoryInputStream (block, false), true);
    const auto destination = folder.get().getChildFile ("current");
    destination.createDirectory();

    ZipEntryExtraction extraction (zip, destination, true);
    juce::MemoryInputStream bytes (block, false);
    ASSERT_TRUE (extraction.readChecksums (bytes).wasOk());
    int asked = 0;
    // The first three questions are answered no and the fourth yes, so the stop falls inside the
    // entry without depending on timing.
    extraction.shouldStop = [&] { return ++asked > 3; };

    juce::File extracted;
    const auto result = extraction.extractEntry (0, extracted);
    EXPECT_EQ (result.getErrorMessage(), "Thread has been interrupted before end");
    // An interrupted entry is removed, since a cut-off file could be mistaken for a complete one.
    EXPECT_FALSE (destination.getChildFile ("f0").exists());
}

/** A worker that ignores a request to stop until it is let go. */
class StubbornThread : public TaskThread
{
public:
    // The event and the flag are held by reference and belong to the test, so they have to outlive
    // the thread, even after the test has given the thread away.
    StubbornThread (juce::WaitableEvent& g, std::atomic<bool>& e) : TaskThread ("Stubborn"), release (g), ended (e) {}
    // Waits without limit, because run uses members of this class. They must not be destroyed
    // while it is still working.
    ~StubbornThread() override      { waitForThreadToExit (-1); }

    void run() override
    {
        // An endless wait that does not look at threadShouldExit, which is what makes the thread
        // outlast a request to stop.
        release.wait (-1);
        // Set as the last step, so the flag proves that run was allowed to reach its end.
        ended.store (true);
    }

    juce::WaitableEvent& release;
    std::atomic<bool>& ended;
};

TEST (LauncherTaskThread, AThreadThatOutlivesItsStopIsLeftToEndNotKilled)
{
    juce::WaitableEvent release;
    std::atomic<bool> ended { false };
    auto thread = std::make_unique<StubbornThread> (release, ended);
    ASSERT_TRUE (thread->startThread());

    // The thread is still waiting after 50 ms, so finish returns false. It has taken over the
    // object, which must stay alive while its thread runs.
    EXPECT_FALSE (TaskThread::finish (std::move (thread), 50));
    // The return value is the number of threads still running after this round of reaping.
    EXPECT_EQ (TaskThread::reapAbandonedThreads(), 1);

    // Let go, it runs to the end of its work, and the next reaping deletes it.
    release.signal();
    // The thread needs a moment to end after the signal, so the reaping is repeated until none is
    // left, for up to 10 s.
    EXPECT_TRUE (zek::servicetest::eventually ([&] { return TaskThread::reapAbandonedThreads() == 0; }, 10000));
    EXPECT_TRUE (ended.load());

    // A thread that stops in time is simply ended.
    juce::WaitableEvent released;
    // Signalled before the thread starts: the event keeps its signal until someone waits, so run
    // passes straight through.
    released.signal();
    std::atomic<bool> done { false };
    auto quick = std::make_unique<StubbornThread> (released, done);
    ASSERT_TRUE (quick->startThread());
    EXPECT_TRUE (TaskThread::finish (std::move (quick), 10000));
    EXPECT_TRUE (done.load());
}

//==============================================================================
TEST_F (LauncherTaskTest, ExtractingAndStartingMakesTheVersionCurrentAndStartsIt)
{
    // The version is read back from the install file's name as the listing reads it, also when its
    // commit part holds dots.
    for (const juce::String versionText : { "Palvo-1.0-1.0.1.abc", "Palvo-9.1-9.1.9.a.b" })
    {
        SCOPED_TRACE (versionText);
        test::TemporaryFolder folder;
        ProgramLauncher launcher;
        launcher.settings.folder.setFile (folder.get());
        launcher.settings.executableName.setValue ("Palvo");

        // The installed program is a shell script that creates this file, so its existence proves
        // that the extracted copy was really started.
        const auto marker = folder.get().getChildFile ("started");
        const auto source = folder.get().getChildFile ("source");
        const auto script = folder.touch ("source/" + versionText + "/Palvo");
        // The line ending is given as "\n" because JUCE writes "\r\n" by default, and a carriage
        // return after "#!/bin/sh" would become part of the interpreter's name.
        script.replaceWithText ("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);
        folder.get().getChildFile ("stable").createDirectory();
        // The folder in the archive has the same name as the zip file, so the expected path below
        // is the version text followed by "/Palvo".
        ASSERT_EQ (0, std::system (("cd '" + source.getFullPathName() + "' && zip -qr ../stable/" + versionText + ".zip " + versionText).toRawUTF8()));

        const auto zip = folder.get().getChildFile ("stable/" + versionText + ".zip");
        SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, zip.getParentDirectory());
        ASSERT_EQ (launcher.availableVersions.stableVersions.getNumElements(), 1);
        auto* expected = launcher.availableVersions.getFirstVersion();
        ASSERT_NE (expected, nullptr);
        // The text built from the parsed version has to equal the file name. In the second row
        // this means that the commit part "a.b" is not cut at its dot.
        EXPECT_EQ (getVersionText (*expected), versionText);

        ExtractZipAndStartApplicationTask task (&launcher, zip, launcher.getCurrentVersionFolder(), versionText + "/Palvo", false, true);
        runTask (task);

        EXPECT_FALSE (task.status.isError()) << task.status.getMessage();
        // The pointer is compared, so the current version has to be the very object in the list of
        // available versions, not an equal one.
        EXPECT_EQ (launcher.currentVersion.get(), expected);

        // The program runs as a separate process and may still be starting when the task has
        // ended, so the marker gets up to 4 s to appear.
        for (int i = 0; i < 400 && ! marker.exists(); ++i)
            juce::Thread::sleep (10);

        EXPECT_TRUE (marker.exists());
        // Collects the ended child process, so that the loop does not pile up finished processes.
        reapFinishedEngineProcesses();
    }
}

TEST_F (LauncherTaskTest, AFailedExtractionKeepsTheCurrentVersionWholeAndNoLauncherIsAnError)
{
    test::TemporaryFolder folder;
    ProgramLauncher launcher;
    launcher.settings.folder.setFile (folder.get());
    folder.touch ("stable/Palvo-1.0-1.0.1.abc.zip");
    folder.touch ("current/Palvo");
    SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, folder.get().getChildFile ("stable"));
    ASSERT_NE (launcher.availableVersions.getFirstVersion(), nullptr);
    // A version is made current first, so that the failing install has something it could wrongly
    // replace.
    launcher.currentVersion.set (launcher.availableVersions.getFirstVersion(), true);

    // The refusal comes after the first entry was staged: "current" was never touched.
    const auto zip = writeZip (folder.get().getChildFile ("Palvo-1.0-1.0.1.abc.zip"), makeZip ({ { "Root/ok", "x" }, { "../evil", "x" } }));
    ExtractZipAndStartApplicationTask failing (&launcher, zip, launcher.getCurrentVersionFolder(), {}, false, true);
    runTask (failing);
    EXPECT_TRUE (failing.status.isError());
    EXPECT_EQ (launcher.currentVersion.get(), launcher.availableVersions.getFirstVersion());
    EXPECT_TRUE (folder.get().getChildFile ("current/Palvo").existsAsFile());
    EXPECT_FALSE (folder.get().getChildFile ("current/ok").exists());

    const auto good = writeZip (folder.get().getChildFile ("good.zip"), makeZip ({ { "Root/ok", "x" } }));
    // The archive is good and the destination is free, so the null launcher is the single cause of
    // the error.
    ExtractZipAndStartApplicationTask orphan (nullptr, good, folder.get().getChildFile ("elsewhere"), {}, false, true);
    runTask (orphan);
    EXPECT_TRUE (orphan.status.isError());
    EXPECT_EQ (orphan.status.getMessage(), "internal error, missing program launcher");
}

//==============================================================================
TEST_F (LauncherTaskTest, AReceivedFileReplacesTheOldOneWhole)
{
    test::TemporaryFolder folder;
    const auto target = folder.get().getChildFile ("stable/sub/Palvo-1.0-1.0.1.zip");
    target.getParentDirectory().createDirectory();
    // 30 MB of old text against 25 MB of new data. Overwriting in place would leave the old tail
    // behind and be noticed below.
    target.replaceWithText (juce::String::repeatedString ("old", 10000000));    // longer than the new file

    juce::MemoryBlock block (25000000);
    // The pattern repeats after 256 bytes. Ten million is not a multiple of 256 but leaves 128, so
    // data written one block off would not match.
    for (size_t i = 0; i < block.getSize(); ++i)
        block[i] = (char) (i * 7);

    zek::StateBuffer bytes (block.getSize(), block.getData(), true);
    // Kept from before the task is built, to show that the buffer did hold data and that the null
    // seen later comes from the task taking it.
    const auto* held = bytes.getData();
    WriteBufferToFileTask task (bytes, target);
    EXPECT_EQ (task.getName(), "Write received Palvo-1.0-1.0.1.zip");
    EXPECT_EQ (task.relatedFile.getFile(), target);
    EXPECT_EQ (bytes.getData(), nullptr);      // taken, not copied
    EXPECT_NE (held, nullptr);
    runTask (task);

    EXPECT_TRUE (task.status.isSuccess());
    EXPECT_EQ (task.status.getMessage(), "Written 25/25MB to " + target.getFullPathName());
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_TRUE (written == block);
    // A single file in the folder means that no temporary file used for writing was left beside
    // the target.
    EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST_F (LauncherTaskTest, AReceivedFileIsWrittenInBlocksOfTenMegabytes)
{
    test::TemporaryFolder folder;
    const auto target = folder.get().getChildFile ("stable/Palvo-1.0-1.0.1.zip");
    zek::StateBuffer zeros;
    ASSERT_NE (zeros.setSize (25000000, true), nullptr);
    WriteBufferToFileThread thread (zeros, target);
    EXPECT_EQ (thread.getThreadName(), "Writing Palvo-1.0-1.0.1.zip on disk");

    juce::StringArray steps;
    // Set before the thread starts, as the thread calls it while it writes. The list is read after
    // the thread has exited, so it needs no lock.
    thread.progressListener = [&] (juce::int64 state, const juce::String& message, double progression)
    {
        steps.add (juce::String (state) + " " + message + " " + juce::String (progression, 2));
    };

    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (60000));

    const auto success = juce::String (zek::SuccessState::success) + " ";
    juce::StringArray expected;
    // One note comes before each block and one at the end. The blocks are 10, 10 and 5 MB, which
    // gives 0/25 = 0.00, 10/25 = 0.40 and 20/25 = 0.80, and then 1.00.
    expected.add (success + "Writing 0/25MB 0.00");
    expected.add (success + "Writing 10/25MB 0.40");
    expected.add (success + "Writing 20/25MB 0.80");
    expected.add (success + "Written 25/25MB to " + target.getFullPathName() + " 1.00");
    EXPECT_EQ (steps, expected);
    EXPECT_EQ (target.getSize(), 25000000);
}

TEST_F (LauncherTaskTest, AReceivedInstallFileIsListedOnlyOnceItIsWrittenWhole)
{
    // The launcher scans its install folders while a received file is being written: what it lists
    // then is offered to the consoles, which may start it at once.
    test::TemporaryFolder folder;
    const auto stable = folder.get().getChildFile ("stable");
    const auto target = stable.getChildFile ("Palvo-9.1-9.1.8.abc.zip");
    zek::StateBuffer zeros;
    ASSERT_NE (zeros.setSize (1000, true), nullptr);
    WriteBufferToFileThread thread (zeros, target);

    // The writer waits on its first progress note, its file open and not yet complete, until this
    // thread has scanned the folder.
    juce::WaitableEvent writing, scanned;
    thread.progressListener = [&] (juce::int64, const juce::String&, double progression)
    {
        // The final note, at 1.0, does not wait. The waits have a time limit, so a failure cannot
        // block the writer for good.
        if (progression < 1.0)
        {
            writing.signal();
            scanned.wait (20000);
        }
    };

    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (writing.wait (20000));

    zek::OwnedVector<zek::SoftwareVersion> list;
    SoftwareVersionDatabase::scanInstallFolder (list, stable);
    // The results are kept in variables and checked after the signal, so a failed check cannot
    // leave the writer waiting.
    const auto filesWhileWriting = stable.findChildFiles (juce::File::findFiles, false, "*").size();
    const auto listedWhileWriting = list.getNumElements();
    scanned.signal();
    ASSERT_TRUE (thread.waitForThreadToExit (20000));

    EXPECT_EQ (filesWhileWriting, 1);     // the file being written is on disk
    // The folder does contain a file at this point, but the scan does not take it for an install
    // file. It becomes one when it is complete.
    EXPECT_EQ (listedWhileWriting, 0);

    // The same list is scanned into again, and one element is expected now that the file has its
    // final name.
    SoftwareVersionDatabase::scanInstallFolder (list, stable);
    ASSERT_EQ (list.getNumElements(), 1);
    EXPECT_EQ (getVersionText (*list.getTypedElement (0)), "Palvo-9.1-9.1.8.abc");
}

TEST_F (LauncherTaskTest, AFailedWriteReportsItsErrorAndKeepsTheOldFile)
{
    test::TemporaryFolder folder;
    const auto target = folder.touch ("stable/Palvo-1.0-1.0.1.zip");
    target.replaceWithText ("old");
    const auto directory = folder.get().getChildFile ("stable/adirectory");
    directory.createDirectory();

    // The empty buffer must not truncate the old file, and a target that is an existing folder
    // cannot be opened as a file.
    const struct { juce::File file; size_t size; juce::String message; } table[] =
    {
        { target,    0,  "Memory block received is empty" },
        { directory, 10, "Could not open " + directory.getFullPathName() + " for writing." },
    };

    for (auto& row : table)
    {
        zek::StateBuffer zeros;
        zeros.setSize (row.size, true);
        WriteBufferToFileTask task (zeros, row.file);
        runTask (task);
        EXPECT_TRUE (task.status.isError());
        EXPECT_EQ (task.status.getMessage(), row.message);
    }

    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_TRUE (directory.isDirectory());
}

//==============================================================================
TEST_F (LauncherTaskTest, APushedArchiveIsUnzippedOnAWorkerThread)
{
    test::TemporaryFolder folder;
    const auto destination = folder.touch ("configs/keep.txt").getParentDirectory();
    folder.touch ("configs/a.txt").replaceWithText ("old");

    // The archive has its own entry for the folder "Root/", which comes to nothing once the root
    // is dropped.
    UnzipBufferToFilesTask task (makeZip ({ { "Root/", "" }, { "Root/a.txt", "A" }, { "Root/sub/b.txt", "B" } }), destination, true);
    EXPECT_EQ (task.getName(), "Unzip to configs");
    runTask (task);

    EXPECT_TRUE (task.status.isSuccess()) << task.status.getMessage();
    // The message counts three because the folder entry is included, although two files are
    // written.
    EXPECT_EQ (task.status.getMessage(), "Successfully extracted 3 files into " + destination.getFullPathName());
    EXPECT_EQ (destination.getChildFile ("a.txt").loadFileAsString(), "A");
    EXPECT_EQ (destination.getChildFile ("sub/b.txt").loadFileAsString(), "B");
    // Unlike an install, a pushed archive is merged: files it does not mention stay, and those it
    // does are replaced.
    EXPECT_TRUE (destination.getChildFile ("keep.txt").exists());
    EXPECT_FALSE (destination.getChildFile ("Root").exists());

    // A large archive: the step right after the start returns at once, the thread still at work.
    UnzipBufferToFilesTask large (makeZeroZip (1, 64 << 20), folder.get().getChildFile ("large"), true);
    large.update();     // initialise: the thread starts
    large.update();
    // Still running after the second update, which shows that the update did not wait for the 64
    // MiB to be inflated.
    EXPECT_EQ (large.state.getValue(), (juce::int64) zek::TaskState::running);
    runTask (large);
    EXPECT_TRUE (large.status.isSuccess()) << large.status.getMessage();
    EXPECT_EQ (folder.get().getChildFile ("large/f0").getSize(), 64 << 20);
}

TEST_F (LauncherTaskTest, AnEmptyOrBadPushedBufferFailsAtInitialise)
{
    test::TemporaryFolder folder;

    // The loop variable is a copy, so that it can be moved into the task. The empty block and the
    // seven bytes that are no archive give the same message.
    for (auto block : { juce::MemoryBlock(), juce::MemoryBlock ("garbage", 7) })
    {
        UnzipBufferToFilesTask task (std::move (block), folder.get().getChildFile ("configs"), false);
        runTask (task);
        EXPECT_TRUE (task.status.isError());
        EXPECT_EQ (task.status.getMessage(), "bad zip buffer or empty");
    }
}

//==============================================================================
TEST (StartCommandLineTaskArguments, EveryLineIsOneArgument)
{
    // A carriage return and a line feed are separate breaks, so "a\r\nb" has an empty argument in
    // the middle and "a\n" one at the end. Spaces do not split, and an empty text adds no argument
    // at all.
    const struct { const char* arguments; juce::StringArray expected; } table[] =
    {
        { "",          { "cmd" } },
        { "a\nb",      { "cmd", "a", "b" } },
        { "a\r\nb",    { "cmd", "a", "", "b" } },
        { "a b\rc",    { "cmd", "a b", "c" } },
        { "a\n",       { "cmd", "a", "" } },
    };

    for (auto& row : table)
        EXPECT_EQ (StartCommandLineTask::getArgumentList ("cmd", row.arguments), row.expected) << row.arguments;
}

TEST_F (LauncherTaskTest, ACommandEndsWithItsExitCode)
{
    test::TemporaryFolder folder;
    const auto out = folder.get().getChildFile ("out.txt");

    // A nonzero exit code is a warning, while a command that cannot be started is an error. In the
    // third row sh takes "x" as its $0, so "$@" holds a and b, and printf writes "a,b,".
    const struct { const char* command; juce::String arguments; juce::int64 state; juce::String message; } table[] =
    {
        { "sh",   "-c\nexit 3",  zek::SuccessState::warning, "\"sh\" exit with code: 3" },
        { "true", "",            zek::SuccessState::success, "\"true\" completed" },
        { "sh",   "-c\nprintf '%s,' \"$@\" > '" + out.getFullPathName() + "'\nx\na\nb",
                                 zek::SuccessState::success, "\"sh\" completed" },
        { "",     "",            zek::SuccessState::error,   "Cannot start empty command" },
        { "no-such-command-for-launcher-tests", "", zek::SuccessState::error,
                                 "Cannot start command: \"no-such-command-for-launcher-tests\"" },
    };

    for (auto& row : table)
    {
        StartCommandLineTask task (nullptr, row.command, row.arguments);
        EXPECT_EQ (task.getName(), "Launch command: " + juce::String (row.command));
        runTask (task);
        EXPECT_EQ (task.status.getState(), row.state) << row.command << " " << row.arguments;
        EXPECT_EQ (task.status.getMessage(), row.message);
    }

    // Checked after the loop, since the file is written by the third row. Two separate items show
    // that the arguments arrived as two and not as one joined text.
    EXPECT_EQ (out.loadFileAsString(), "a,b,");
}

TEST_F (LauncherTaskTest, AMissingCustomCommandRunsNothing)
{
    const auto placeholder = StartCommandLineTask::getMissingCommand ("cleanup");
    EXPECT_EQ (placeholder, "/!\\ Command \"cleanup\" not found on PalvoLauncher");

    // The placeholder stands where the command would be, so an unknown name ends as a failed start
    // that shows the reason in its message.
    StartCommandLineTask task (nullptr, placeholder, {});
    runTask (task);
    EXPECT_TRUE (task.status.isError());
    // The whole placeholder is quoted as one command name: it is not split at its spaces or given
    // to a shell.
    EXPECT_EQ (task.status.getMessage(), "Cannot start command: \"/!\\ Command \"cleanup\" not found on PalvoLauncher\"");
}

TEST_F (LauncherTaskTest, ACommandInheritsNoneOfTheLaunchersFiles)
{
    test::TemporaryFolder folder;
    const auto file = folder.touch ("open.txt");
    // Opened without O_CLOEXEC, so a child process would inherit it unless the launcher takes care
    // to close it.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);     // inheritable
    // 0 to 2 are the standard streams, which a child may well have open for itself. From 3 on, an
    // open descriptor points to inheritance.
    ASSERT_GE (descriptor, 3);

    // The shell looks up the descriptor's number in its own /proc entry, where $$ is its process
    // id. Exit code 7 would turn the status into a warning and fail the check below.
    StartCommandLineTask task (nullptr, "sh", "-c\n[ -e /proc/$$/fd/" + juce::String (descriptor) + " ] && exit 7; exit 0");
    runTask (task);
    ::close (descriptor);

    EXPECT_TRUE (task.status.isSuccess()) << task.status.getMessage();
}

} // namespace
} // namespace launcher
