/*
 * Saves State trees to a text file, with the bytes of their buffers in a sibling file beside it,
 * and checks what is on disk and what loads back. The first fixture gives a test an empty folder
 * and the two paths; its save and load helpers go through a context that records errors, so a test
 * can compare messages as well as files. The second fixture starts from a completed save, then
 * makes a later one fail or stop at a chosen step and checks which save can still be read. Faults
 * are set by a scoped object and must be in place before the save they are meant for.
 */
#include "Zek/Core/State.h"

#include "Zek/Core/StateFileFaults.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Tests/ScopedPermissionChecks.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <cstring>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <sys/stat.h>
#endif

namespace juce
{
// Readable failure messages for lists of names and errors.
static void PrintTo (const StringArray& strings, std::ostream* out)
{
    *out << "[" << strings.joinIntoString ("] [") << "]";
}
} // namespace juce

namespace zek
{
namespace
{

using test::ErrorRecorder;
using test::bufferState;

// Collects the errors reported to its context, so that a test can compare them as a list. The view
// is added in the constructor's body, when the list it refers to exists, as errors is declared
// after context. Errors add up over all calls made with one object: a test that expects an exact
// list after a failure needs an object with no earlier errors in it.
struct Reporting
{
    Reporting()     { context.addView (std::make_unique<ErrorRecorder> (errors)); }

    ExecutionContext context;
    juce::StringArray errors;
};

/** A tree with two buffers (of 3 and 5 bytes) and some text around them. */
StatePtr treeWithBuffers (const char* first = "abc", const char* second = "defgh")
{
    auto tree = makeState();
    tree->addVariable ("name", makeState ("scene"));
    // The order of the buffers matters: their bytes stand in the sibling file in the order in
    // which they were added, so with the default texts the first starts at offset 0 and the second
    // at 3.
    tree->addVariable ("first", bufferState (first));
    tree->addVariable ("second", bufferState (second));
    return tree;
}

// A tree that needs no sibling file. Its text is 10 characters repeated 50 times, so a fault set
// to strike after 100 bytes falls in the middle of the text file. Different values of n give trees
// that do not compare equal.
StatePtr treeWithoutBuffers (int n = 1)
{
    auto tree = makeState();
    tree->addVariable ("count", makeState (n));
    tree->addVariable ("text", makeState (juce::String::repeatedString ("long text ", 50)));
    return tree;
}

// Works in a folder of its own, so that a listing of the folder shows exactly what the saves left
// there. Neither target nor sibling exists when a test begins.
class CoreStateFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random part of the name keeps test processes that run at the same time, and folders
        // left by a run that was killed, out of each other's way.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("ZekStateFileTests_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        // If this fails, GoogleTest skips the test's body but still calls TearDown.
        ASSERT_TRUE (folder.createDirectory().wasOk());
        target = folder.getChildFile ("scene.doc");
        sibling = folder.getChildFile ("scene.doc.bin");
    }

    void TearDown() override
    {
        // A test that stops early can leave the folder read-only, and then its entries could not
        // be deleted; the flag is therefore cleared first, for everything inside as well.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // Lists files and folders of one level only, so what lies inside a subfolder needs a call of
    // its own. The names are sorted because the file system promises no order; the sort respects
    // case and puts an underscore before small letters, which the expected lists rely on.
    juce::StringArray namesIn (const juce::File& dir) const
    {
        juce::StringArray names;

        for (auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    // With no temporary folder given, an empty path is passed on, and the save falls back to the
    // target's own folder.
    bool save (const State& state, Reporting& reporting, const juce::File& temporaryFolder = {})
    {
        return state.writeToFile (reporting.context, target, temporaryFolder);
    }

    // Hands the result over from the owning pointer that reading returns to a StatePtr; a failed
    // load stays null, so callers check for that before they use the tree.
    StatePtr load (Reporting& reporting)
    {
        return StatePtr (State::readFromFile (reporting.context, target).release());
    }

    juce::File folder, target, sibling;
};

//==============================================================================
TEST_F (CoreStateFile, BuffersGoToTheSiblingFile)
{
    auto tree = treeWithBuffers();
    Reporting saving;
    ASSERT_TRUE (save (*tree, saving)) << saving.errors.joinIntoString ("\n");
    EXPECT_TRUE (saving.errors.isEmpty());

    // A buffer is written as its offset in the sibling file and its size: "abc" is [0 3], and
    // "defgh" follows it as [3 5], which makes 8 bytes in all.
    EXPECT_EQ (target.loadFileAsString(), "{name = \"scene\", first = [0 3], second = [3 5]}\n");
    EXPECT_EQ (sibling.getSize(), 8);
    EXPECT_EQ (sibling.loadFileAsString(), "abcdefgh");
    // Nothing is left of the temporary files.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin" }));

    Reporting loading;
    auto back = load (loading);
    ASSERT_NE (back, nullptr) << loading.errors.joinIntoString ("\n");
    EXPECT_TRUE (back->equals (*tree));
}

TEST_F (CoreStateFile, SavingWithoutBuffersRemovesAnOlderSibling)
{
    Reporting reporting;
    ASSERT_TRUE (save (*treeWithBuffers(), reporting));
    ASSERT_TRUE (sibling.existsAsFile());

    auto plain = treeWithoutBuffers();
    ASSERT_TRUE (save (*plain, reporting)) << reporting.errors.joinIntoString ("\n");
    EXPECT_FALSE (sibling.exists());
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc" }));
    // With no buffers to refer to, the file holds the same text that toText gives.
    EXPECT_EQ (target.loadFileAsString(), plain->toText());

    // Empty buffers have no bytes to keep either.
    auto emptyBuffer = makeState();
    emptyBuffer->addVariable ("b", bufferState (""));
    ASSERT_TRUE (save (*emptyBuffer, reporting));
    EXPECT_FALSE (sibling.exists());
    EXPECT_TRUE (reporting.errors.isEmpty()) << reporting.errors.joinIntoString ("\n");
}

TEST_F (CoreStateFile, SavingAgainReplacesBothFiles)
{
    Reporting reporting;
    ASSERT_TRUE (save (*treeWithBuffers ("abc", "defgh"), reporting));
    auto second = treeWithBuffers ("XY", "Z");
    ASSERT_TRUE (save (*second, reporting));

    // The second save has 3 bytes where the first had 8, so old bytes left at the end of the file
    // would show here.
    EXPECT_EQ (sibling.loadFileAsString(), "XYZ");
    auto back = load (reporting);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->equals (*second));
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin" }));
    EXPECT_TRUE (reporting.errors.isEmpty()) << reporting.errors.joinIntoString ("\n");
}

TEST_F (CoreStateFile, LoadingWithoutTheSiblingGivesEmptyBuffers)
{
    Reporting reporting;
    ASSERT_TRUE (save (*treeWithBuffers(), reporting));
    ASSERT_TRUE (sibling.deleteFile());

    auto back = load (reporting);
    ASSERT_NE (back, nullptr);
    // A missing sibling is not an error: the values keep their buffer type, with a size of 0, and
    // nothing is reported. A caller cannot tell from the result alone that bytes were lost.
    EXPECT_EQ (back->findVariableValue ("first")->getType(), State::Type::buffer);
    EXPECT_EQ (back->findVariableValue ("first")->getBuffer()->getSize(), 0u);
    EXPECT_EQ (back->findVariableValue ("second")->getBuffer()->getSize(), 0u);
    EXPECT_TRUE (reporting.errors.isEmpty());
}

TEST_F (CoreStateFile, LoadingErrors)
{
    {
        Reporting reporting;
        // Passes the folder itself, which the load helper cannot do as it always reads the target.
        EXPECT_EQ (State::readFromFile (reporting.context, folder), nullptr);
        EXPECT_EQ (reporting.errors, juce::StringArray ("File " + folder.getFullPathName() + " is a directory"));
    }

    {
        Reporting reporting;
        EXPECT_EQ (load (reporting), nullptr);
        EXPECT_EQ (reporting.errors, juce::StringArray ("File " + target.getFullPathName() + " does not exist"));
    }

    {
        // A text that does not parse: the parser's located error names the file.
        ASSERT_TRUE (target.replaceWithText ("{a = }"));
        Reporting reporting;
        EXPECT_EQ (load (reporting), nullptr);
        ASSERT_EQ (reporting.errors.size(), 1);
        // Line and column count from zero: in "{a = }" the closing brace, where a value should
        // stand, is the character at index 5.
        EXPECT_TRUE (reporting.errors[0].startsWith ("Stream: " + target.getFullPathName() + "\nLine: 0\nColumn: 5\n"));
        EXPECT_TRUE (reporting.errors[0].endsWith (" => Expected a value."));
    }
}

TEST_F (CoreStateFile, LoadingAUtf16File)
{
    // A file saved as UTF-16 by an editor, holding a character outside the Basic Multilingual Plane.
    const juce::uint8 bytes[] = { 0xff, 0xfe, '{', 0, 'a', 0, ' ', 0, '=', 0, ' ', 0, '"', 0,
                                  0x3d, 0xd8, 0x00, 0xde, '"', 0, '}', 0, '\n', 0 };
    // The first two bytes are the little-endian byte order mark. The character in the quotes takes
    // two UTF-16 units, a surrogate pair, and has to come out as one character of four UTF-8
    // bytes.
    ASSERT_TRUE (target.replaceWithData (bytes, sizeof (bytes)));

    Reporting reporting;
    auto back = load (reporting);
    ASSERT_NE (back, nullptr) << reporting.errors.joinIntoString ("\n");
    EXPECT_EQ (back->findVariableValue ("a")->getString(), juce::String::fromUTF8 ("\xf0\x9f\x98\x80"));
    EXPECT_TRUE (reporting.errors.isEmpty());
}

TEST_F (CoreStateFile, SavingOntoADirectory)
{
    ASSERT_TRUE (target.createDirectory().wasOk());
    // The file inside shows that the save neither empties nor replaces the directory. The save has
    // to give up before it leaves a sibling or a temporary file, as the listing below checks.
    ASSERT_TRUE (target.getChildFile ("inside").replaceWithText ("kept"));

    Reporting reporting;
    EXPECT_FALSE (save (*treeWithBuffers(), reporting));
    EXPECT_EQ (reporting.errors, juce::StringArray ("scene.doc is a directory."));
    EXPECT_EQ (target.getChildFile ("inside").loadFileAsString(), "kept");
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc" }));
}

TEST_F (CoreStateFile, MissingFoldersAreCreated)
{
    // Three levels of folders are missing here. The save goes through writeToFile directly because
    // the helper writes only to the target, whose folder exists.
    const auto deep = folder.getChildFile ("a/b/c/scene.doc");
    Reporting reporting;
    auto tree = treeWithBuffers();
    ASSERT_TRUE (tree->writeToFile (reporting.context, deep)) << reporting.errors.joinIntoString ("\n");

    auto back = State::readFromFile (reporting.context, deep);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->equals (*tree));
}

TEST_F (CoreStateFile, TemporaryFolders)
{
    const auto own = folder.getChildFile ("temporary");
    ASSERT_TRUE (own.createDirectory().wasOk());
    const auto missing = folder.getChildFile ("not there");

    // A folder on the target's file system is used; one that is missing, and an empty path, fall back
    // to the target's folder. Either way nothing is left behind.
    for (auto& temporaryFolder : { own, missing, juce::File() })
    {
        SCOPED_TRACE (temporaryFolder.getFullPathName());
        Reporting reporting;
        auto tree = treeWithBuffers ("1", juce::String (temporaryFolder.getFullPathName().length()).toRawUTF8());
        ASSERT_TRUE (save (*tree, reporting, temporaryFolder)) << reporting.errors.joinIntoString ("\n");

        auto back = load (reporting);
        ASSERT_NE (back, nullptr);
        EXPECT_TRUE (back->equals (*tree));
        EXPECT_EQ (namesIn (own), juce::StringArray());
        // The folder "temporary" is listed because the test made it; "not there" must not appear,
        // since a missing temporary folder is passed over and not created.
        EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin", "temporary" }));
    }
}

TEST_F (CoreStateFile, TemporaryFileNames)
{
    juce::StringArray seen;

    for (int i = 0; i < 20; ++i)
    {
        // Only a name is made, not a file, so the caller still has to create it.
        const auto file = createTemporaryFileFor ("scene.doc", folder);
        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_FALSE (file.exists());

        const auto name = file.getFileName();
        ASSERT_TRUE (name.startsWith ("_temp_") && name.endsWith (".scene.doc")) << name;
        // Takes the part between the prefix and the next dot: "_temp_1a2b.scene.doc" would give
        // "1a2b".
        const auto hex = name.fromFirstOccurrenceOf ("_temp_", false, false).upToFirstOccurrenceOf (".", false, false);
        EXPECT_TRUE (hex.isNotEmpty() && hex.length() <= 8 && hex.containsOnly ("0123456789abcdef")) << name;
        seen.addIfNotAlreadyThere (name);
    }

    // The names are random and no file is created to reserve one, so a repeat is possible; the
    // test asks only that they are not all the same.
    EXPECT_GT (seen.size(), 1);

    // Without a folder the file goes to the system's temporary directory, and its prefix is
    // "temp_", with no underscore in front.
    const auto system = createTemporaryFileFor ("scene.doc", {});
    EXPECT_EQ (system.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_TRUE (system.getFileName().startsWith ("temp_") && system.getFileName().endsWith (".scene.doc"));
    EXPECT_FALSE (system.exists());
}

//==============================================================================
// Failures. Each begins with a saved scene (text and sibling), then fails a save part-way: the
// previous files must still be there, byte for byte, and load; no temporary file may be left.
class CoreStateFileFailure : public CoreStateFile
{
protected:
    void SetUp() override
    {
        // The base class has to run first, as the save below needs the folder and the paths it
        // sets.
        CoreStateFile::SetUp();
        previous = treeWithBuffers ("old", "bytes");
        Reporting reporting;
        ASSERT_TRUE (save (*previous, reporting));
        previousText = target.loadFileAsString();
        previousSibling = sibling.loadFileAsString();
    }

    // Compares the files' contents, then the folder's listing, where a forgotten temporary file or
    // backup would show, and last the loaded tree. The ASSERT leaves only this function, so a
    // caller's loop goes on to its next case.
    void expectPreviousFilesWhole()
    {
        EXPECT_EQ (target.loadFileAsString(), previousText);
        EXPECT_EQ (sibling.loadFileAsString(), previousSibling);
        EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin" }));

        Reporting reporting;
        auto back = load (reporting);
        ASSERT_NE (back, nullptr) << reporting.errors.joinIntoString ("\n");
        EXPECT_TRUE (back->equals (*previous));
    }

    // The save made in SetUp, as a tree and as the contents of both files, against which the files
    // are compared after a failure.
    StatePtr previous;
    juce::String previousText, previousSibling;
};

TEST_F (CoreStateFileFailure, InjectedFaultsLeaveThePreviousFilesWhole)
{
    struct Case
    {
        const char* name;
        StateFileFaults faults;
        StatePtr tree;
        juce::String message;
    };

    // Starts from default faults and lets the given function change a few of them, so a row in the
    // table below names only what goes wrong in it.
    auto faults = [] (auto change)
    {
        StateFileFaults f;
        change (f);
        return f;
    };

    // Messages are compared whole, so their double spaces count. The row where both streams fail
    // has a tree without buffers and still expects the binary message: that stream comes first,
    // and is opened even when there are no bytes for it. The limits fall inside the data: 4 of the
    // 7 bytes of "newdata", and 100 of a text of more than 500.
    const Case cases[] = {
        { "text stream", faults ([] (auto& f) { f.failTextStream = true; }), treeWithBuffers ("new", "data"),
          "Could not create  output stream for file scene.doc" },
        { "binary stream", faults ([] (auto& f) { f.failBinaryStream = true; }), treeWithBuffers ("new", "data"),
          "Could not create binary  output stream for file scene.doc" },
        { "both streams", faults ([] (auto& f) { f.failTextStream = f.failBinaryStream = true; }), treeWithoutBuffers(),
          "Could not create binary  output stream for file scene.doc" },
        { "text full half-way", faults ([] (auto& f) { f.textBytesBeforeFailure = 100; }), treeWithoutBuffers(),
          "Could not overwrite file scene.doc" },
        { "binary full half-way", faults ([] (auto& f) { f.binaryBytesBeforeFailure = 4; }), treeWithBuffers ("new", "data"),
          "Could not overwrite binary file scene.doc.bin" },
        { "binary not moved", faults ([] (auto& f) { f.failBinaryReplacement = true; }), treeWithBuffers ("new", "data"),
          "Could not overwrite binary file scene.doc.bin" },
        // The new sibling is in place by then: the old one must come back.
        { "text not moved", faults ([] (auto& f) { f.failTextReplacement = true; }), treeWithBuffers ("new", "data"),
          "Could not overwrite file scene.doc" },
        // Without buffers, the old sibling stays until the new text is in place.
        { "text not moved, no buffers", faults ([] (auto& f) { f.failTextReplacement = true; }), treeWithoutBuffers(),
          "Could not overwrite file scene.doc" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Reporting reporting;
        {
            // The faults cover only the save; the checks after this block load the files with no
            // faults set.
            ScopedStateFileFaults scope (c.faults);
            EXPECT_FALSE (save (*c.tree, reporting));
        }

        // Exactly one error is expected, so a save that went on after its failure and reported a
        // second one would not pass.
        EXPECT_EQ (reporting.errors, juce::StringArray (c.message));
        expectPreviousFilesWhole();
    }

    // The faults end with their scope.
    Reporting reporting;
    // This save succeeds only if no fault outlives its scope, and it removes the sibling that
    // every failed save above had to keep.
    ASSERT_TRUE (save (*treeWithoutBuffers(), reporting));
    EXPECT_FALSE (sibling.exists());
}

TEST_F (CoreStateFileFailure, TextFailsAfterANewSiblingWhereThereWasNone)
{
    Reporting reporting;
    // SetUp left a sibling file, and a save without buffers removes it. That gives the starting
    // point needed here: a text file with nothing beside it, so there is no old sibling to put
    // back.
    ASSERT_TRUE (save (*treeWithoutBuffers (7), reporting));
    const auto text = target.loadFileAsString();
    ASSERT_FALSE (sibling.exists());

    StateFileFaults faults;
    faults.failTextReplacement = true;
    ScopedStateFileFaults scope (faults);
    EXPECT_FALSE (save (*treeWithBuffers(), reporting));

    // The new sibling that had gone into place is taken away again.
    EXPECT_FALSE (sibling.exists());
    EXPECT_EQ (target.loadFileAsString(), text);
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc" }));
}

TEST_F (CoreStateFileFailure, ASaveCutAnywhereReadsBackOneWholeSaveAndTheNextSaveClearsWhatItLeft)
{
    // Each cut leaves the files as a process killed there would. Before the new text is in place the
    // previous save reads back, after it the new one: never the previous text with the new bytes.
    const struct { const char* name; StateFileCut cut; bool newSaveReads; } cases[] = {
        { "after the temporary files", StateFileCut::afterTemporaryFiles, false },
        { "after the backups", StateFileCut::afterBackups, false },
        { "between the renames", StateFileCut::afterBinaryReplacement, false },
        { "after the renames", StateFileCut::afterTextReplacement, true },
    };

    const auto cutSave = treeWithBuffers ("new", "data");
    // Named like a temporary file, but for another document. The clean-up has to match the
    // document's name and not just the prefix, or it would delete files that belong to other
    // saves.
    const auto unrelated = folder.getChildFile ("_temp_1a2b.other.doc");
    ASSERT_TRUE (unrelated.replaceWithText ("another file's"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Reporting reporting;
        {
            StateFileFaults faults;
            faults.cut = c.cut;
            ScopedStateFileFaults scope (faults);
            // The document's own folder is given as the temporary folder, so whatever the cut save
            // leaves behind appears in the listing below.
            EXPECT_FALSE (save (*cutSave, reporting, folder));
        }

        // Three names are there without any leftovers: the text, its sibling and the unrelated
        // file.
        EXPECT_GT (namesIn (folder).size(), 3) << "the cut save left its files";

        if (c.cut == StateFileCut::afterBinaryReplacement)
        {
            // Here the two files on disk do not belong together. Loading must still give the
            // previous tree whole, so it cannot simply pair the text with the sibling beside it.
            EXPECT_EQ (target.loadFileAsString(), previousText) << "the previous text...";
            EXPECT_EQ (sibling.loadFileAsString(), "newdata") << "...beside the new bytes";
        }

        // Reads twice, because the first load must not use up or change what the second one needs
        // to find the right save.
        for (int read = 0; read < 2; ++read)
        {
            auto back = load (reporting);
            ASSERT_NE (back, nullptr) << reporting.errors.joinIntoString ("\n");
            EXPECT_TRUE (back->equals (c.newSaveReads ? *cutSave : *previous)) << back->toText();
        }

        // The next save clears what the cut one left, here a save that fails after its new sibling:
        // the save it gives back is the one that was read.
        {
            StateFileFaults faults;
            faults.failTextReplacement = true;
            ScopedStateFileFaults scope (faults);
            // This save fails too, so it has to return to the state that was read above and not to
            // the files as the cut left them. After the cut between the renames, for example, it
            // must bring back "oldbytes" and not "newdata".
            EXPECT_FALSE (save (*treeWithBuffers ("next", "bytes"), reporting, folder));
        }

        // Only the leftovers of this document are gone; the unrelated file stays, and its
        // underscore sorts it first.
        EXPECT_EQ (namesIn (folder), juce::StringArray (unrelated.getFileName(), "scene.doc", "scene.doc.bin"));
        auto back = load (reporting);
        ASSERT_NE (back, nullptr);
        EXPECT_TRUE (back->equals (c.newSaveReads ? *cutSave : *previous)) << back->toText();

        // Back to the previous save for the next case.
        ASSERT_TRUE (save (*previous, reporting));
    }

    EXPECT_EQ (unrelated.loadFileAsString(), "another file's");
}

TEST_F (CoreStateFileFailure, ASiblingThatIsADirectoryStopsTheSave)
{
    // A real failure, also for a process that may write anywhere: a file cannot be renamed over a
    // folder. The new sibling cannot go into place, so the new text must not either.
    ASSERT_TRUE (sibling.deleteFile());
    // Creating the file also creates the folder above it, so the sibling's path is now a folder.
    // As it is not empty, a plain delete cannot remove it either.
    ASSERT_TRUE (sibling.getChildFile ("inside").create().wasOk());

    Reporting reporting;
    EXPECT_FALSE (save (*treeWithBuffers ("new", "data"), reporting));
    EXPECT_EQ (reporting.errors, juce::StringArray ("Could not overwrite binary file scene.doc.bin"));
    // The old text has to stay because the new one would refer to bytes that never reached the
    // sibling file.
    EXPECT_EQ (target.loadFileAsString(), previousText);
    EXPECT_TRUE (sibling.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin" }));
}

TEST_F (CoreStateFileFailure, AnOldSiblingThatCannotBeDeleted)
{
    // The new text goes into place first; the sibling that it no longer needs then cannot be deleted.
    ASSERT_TRUE (sibling.deleteFile());
    ASSERT_TRUE (sibling.getChildFile ("inside").create().wasOk());

    auto plain = treeWithoutBuffers();
    Reporting reporting;
    // A false result does not always mean that the old text is still there: here the new text is
    // already in place, and only the removal of the old sibling failed. The checks below expect
    // the new text together with the error.
    EXPECT_FALSE (save (*plain, reporting));
    EXPECT_EQ (reporting.errors, juce::StringArray ("Could not delete file " + sibling.getFullPathName()));
    EXPECT_EQ (target.loadFileAsString(), plain->toText());
    EXPECT_TRUE (sibling.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "scene.doc", "scene.doc.bin" }));
}

TEST_F (CoreStateFileFailure, AParentThatIsAFileCannotHoldTheTemporaryFiles)
{
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));

    Reporting reporting;
    // No folder can be created below a file, so the save fails at the first stream it opens, the
    // binary one.
    EXPECT_FALSE (previous->writeToFile (reporting.context, blocker.getChildFile ("scene.doc")));
    EXPECT_EQ (reporting.errors, juce::StringArray ("Could not create binary  output stream for file scene.doc"));
    EXPECT_EQ (blocker.loadFileAsString(), "a file, not a folder");
    // The blocker has to go before the common check, which expects nothing but the two saved files
    // in the folder.
    ASSERT_TRUE (blocker.deleteFile());
    expectPreviousFilesWhole();
}

TEST_F (CoreStateFileFailure, AReadOnlyFolder)
{
    ASSERT_TRUE (folder.setReadOnly (true));

    {
        // Root writes into read-only folders unless this thread gives up that right.
        test::ScopedPermissionChecks permissions;
        ASSERT_TRUE (permissions.isEnforced()) << "this process runs as root and cannot drop its right to ignore file permissions";
        // Makes sure that the folder really refuses new files. Without this, a save that went
        // through would look like a fault in the saving code when the permissions simply had no
        // effect.
        ASSERT_FALSE (folder.getChildFile ("probe").create().wasOk()) << "a read-only folder took a new file";

        Reporting reporting;
        EXPECT_FALSE (save (*treeWithBuffers ("new", "data"), reporting));
        EXPECT_EQ (reporting.errors, juce::StringArray ("Could not create binary  output stream for file scene.doc"));
    }

    // Comes after the block, when the thread has its rights back. If an ASSERT above ends the test
    // early, this line is skipped and TearDown makes the folder writable instead.
    ASSERT_TRUE (folder.setReadOnly (false));
    expectPreviousFilesWhole();
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
TEST_F (CoreStateFile, TheReplacedFilesKeepTheirAccessRights)
{
    Reporting reporting;
    ASSERT_TRUE (save (*treeWithBuffers(), reporting));
    // The two files get different modes, so a save that gave both the same one, or mixed them up,
    // would be noticed. A new file that replaces an old one has a mode of its own, so the old mode
    // must be carried over on purpose.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::chmod (sibling.getFullPathName().toRawUTF8(), 0640), 0);

    ASSERT_TRUE (save (*treeWithBuffers ("x", "y"), reporting));

    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the nine permission bits; st_mode also holds the file's type.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    ASSERT_EQ (::stat (sibling.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0640u);
}
#endif

} // namespace
} // namespace zek
