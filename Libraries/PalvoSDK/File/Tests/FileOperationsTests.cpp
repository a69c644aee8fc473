// The operations on the disk of the data tree's files: moving into another folder (asking the user
// on a clash through the user interface's context), renaming with the ".bin" companion, cloning under
// a free name, sending to the recycle bin, and the plain copy and delete of native paths.

#include "Flox/Core/FloxExecutionContext.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/native/RecycleBin.h"

#include <sys/vfs.h>

namespace palvo
{
namespace
{

/** The user interface's context, its question box answering as told: 1 for the first button, 2 for
    the second, 0 for the third. */
class FileOperationsAnsweringContext : public flox::FloxExecutionContext
{
public:
    // The default is the third button, so a test that sets nothing leaves every clash canceled.
    // The value stays until changed and answers each later question alike.
    int answer = 0;
    // Grows by one entry per question and is not emptied between moves, so its size tells how
    // often the user was asked, and an empty list proves that nobody was.
    juce::StringArray questions;

protected:
    int showYesNoCancelBox (const juce::String&, const juce::String& question, const juce::String& yes,
                            const juce::String& no, const juce::String& cancel) override
    {
        // The button texts are stored with the question because their order gives the answer its
        // meaning: for "[Keep both/Replace/Cancel]", 1 keeps both, 2 replaces and 0 cancels.
        questions.add (question + " [" + yes + "/" + no + "/" + cancel + "]");
        return answer;
    }

    // Message boxes leave no trace here, so a test must look for failures in the reported lines.
    void showMessageBox (bool, const juce::String&, const juce::String&) override {}
};

/** A service of the user interface, whose context asks a person. */
class FileOperationsUiService : public zek::Service
{
public:
    FileOperationsUiService() : zek::Service ("userinterface") {}
    // Hands out the answering context in place of the base's own. This is how a question raised
    // while the rendering service moves a file ends up in the questions list.
    zek::ExecutionContext& getExecutionContext() noexcept override     { return asking; }

    FileOperationsAnsweringContext asking;
};

/** A file of no kind: it neither moves nor copies its native data. */
class FileOperationsPlainFile : public File
{
public:
    using File::File;
};

class FileOperationsPlainFileClass : public zek::CppClassOf<FileOperationsPlainFile, FileOperationsPlainFileClass>
{ public: FileOperationsPlainFileClass() : CppClassOf ({ "File", false, {}, {} }) {} };

// Tests either call an operation directly, with the rendering service current, and it runs at
// once, or go through onUserInterface, where it is first queued as a message and then dispatched.
class SdkFileOperationsTest : public filetest::FileTreeTest
{
protected:
    // Both services have to be in the program: without the rendering service there, an operation
    // asked on the user interface would be dropped with an error and not queued.
    SdkFileOperationsTest()
    {
        program.addService (rendering);
        program.addService (userInterface);
    }

    // The body runs before the members are destroyed, so the tree's files are gone before the
    // classes member takes back the class of the plain file. The current service needs no reset
    // here because onUserInterface puts the rendering service back when it returns.
    ~SdkFileOperationsTest() override
    {
        rendering.dataSpace.clear();
        program.removeService (userInterface);
        program.removeService (rendering);
    }

    /** Runs function as the user interface would, then what it sent on the rendering service. */
    template <class Function>
    void onUserInterface (Function&& function)
    {
        current.reset();
        current.emplace (&userInterface);
        // With the user interface current this only queues messages; the disk is unchanged until
        // the dispatch below.
        function();
        current.reset();
        current.emplace (&rendering);
        // One pass over the queue. The rendering service must be current by now, or the messages
        // would not be executed where the files belong.
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    /** The folder of relative in the tree, listed. */
    CompositeFile& folderAt (const juce::String& relative)
    {
        // An empty relative path gives the media folder itself, which is how tests reach the top
        // level with folderAt ("").
        const auto path = mediaFolder.getChildFile (relative);
        path.createDirectory();
        // The cast gives null both for a path the tree cannot find and for a file that is no
        // composite, so the check below covers the two cases.
        auto* folder = dynamic_cast<CompositeFile*> (root->getFile (path, false));

        // An exception, because the function returns a reference: GoogleTest's ASSERT macros work
        // only in functions returning void. The test then fails with this text.
        if (folder == nullptr)
            throw std::runtime_error ("no folder " + relative.toStdString());

        return *folder;
    }

    // A missing file reads as an empty string, so expecting some content also proves that the file
    // exists; absence is checked with existsInMedia.
    juce::String contentOf (const juce::String& relative) const    { return mediaFolder.getChildFile (relative).loadFileAsString(); }
    // True for folders as well as files.
    bool existsInMedia (const juce::String& relative) const        { return mediaFolder.getChildFile (relative).exists(); }

    static juce::StringArray namesOf (const File& composite)
    {
        juce::StringArray names;

        for (int i = 0; i < composite.getNumSubFiles(); ++i)
            names.add (composite.getSubFile (i)->getName());

        return names;
    }

    // Time moves only when a test advances it. A freshness check repeated within the same second
    // is skipped, hence the steps of 1000 ms before checks that must really happen.
    filetest::ManualFileClock clock;
    FileOperationsUiService userInterface;
    // Registers the class for as long as the fixture lives. As the last member it is destroyed
    // first, which is why the destructor empties the data space in its body.
    const enginetest::ScopedTestClasses classes { "FileOperationsTests",
                                                  { zek::registerClass<FileOperationsPlainFileClass> ("FileOperationsPlainFile") } };
};

//==============================================================================
TEST_F (SdkFileOperationsTest, AMoveOntoAPlainFileAsksAndKeepingBothGivesAFreeNameWhileCancelStops)
{
    // Dest holds both "a.txt" and "a 2.txt", so keeping both has to count past the first numbered
    // name.
    auto& moving = addMediaFile ("Source/a.txt", "moving");
    addMediaFile ("Dest/a.txt", "staying");
    addMediaFile ("Dest/a 2.txt", "taken");
    auto& destination = folderAt ("Dest");
    const juce::String question ("The destination already has a file named a.txt [Keep both/Replace/Cancel]");

    // Canceled: nothing moves.
    userInterface.asking.answer = 0;
    // The move is executed by the rendering service, yet the question arrives in the user
    // interface's context, with the file's name in it.
    onUserInterface ([&] { moving.moveToLocation ("Media/Dest"); });
    EXPECT_EQ (userInterface.asking.questions, juce::StringArray (question));
    EXPECT_EQ (contentOf ("Source/a.txt"), "moving");
    EXPECT_EQ (contentOf ("Dest/a.txt"), "staying");

    // Keep both: the file arrives under a name no file of the destination bears.
    userInterface.asking.answer = 1;
    onUserInterface ([&] { moving.moveToLocation ("Media/Dest"); });
    // The list still holds the canceled question, so this move added exactly one.
    EXPECT_EQ (userInterface.asking.questions.size(), 2);
    EXPECT_FALSE (existsInMedia ("Source/a.txt"));
    // "a.txt" and "a 2.txt" are taken, so the number goes on to 3.
    EXPECT_EQ (contentOf ("Dest/a 3.txt"), "moving");
    EXPECT_EQ (contentOf ("Dest/a.txt"), "staying");
    // Checks the tree besides the disk: the destination must have an entry for the new name.
    EXPECT_NE (destination.findSubFileByName ("a 3.txt"), nullptr) << "the destination lists it";
    EXPECT_TRUE (lines.contains ("enter Moved a.txt")) << lines.joinIntoString ("\n");

    // Replace: the name stays and the file there gives way.
    auto& replacing = addMediaFile ("Source/a.txt", "replacing");
    // The first file now lives at "Dest/a 3.txt", so the "Source/a.txt" made above is a separate
    // file, and "Dest/a.txt" is again in its way.
    userInterface.asking.answer = 2;
    onUserInterface ([&] { replacing.moveToLocation ("Media/Dest"); });
    EXPECT_EQ (contentOf ("Dest/a.txt"), "replacing");
    EXPECT_FALSE (existsInMedia ("Source/a.txt"));
    // The lines were never cleared in this test, so this covers the canceled, the renamed and the
    // replacing move together.
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");
}

// Covers the moves that end without a question: same folder, folder onto folder, a context that
// cannot ask, an unknown location, a bad name and a free destination.
TEST_F (SdkFileOperationsTest, AMoveWithNothingToAskOrNowhereToGoAndTheBaseContextsCancel)
{
    auto& file = addMediaFile ("Source/b.txt", "b");
    addMediaFile ("Source/Intro/clip.txt", "inside");
    addMediaFile ("Dest/Intro/other.txt", "other");
    addMediaFile ("Dest/b.txt", "there");
    // Kept as a reference to the tree's own object, so that the move below is asked of the folder
    // and not of its file.
    auto& intro = *folderAt ("Source").findSubFileByName ("Intro");

    // Onto the composite that holds it: nothing.
    onUserInterface ([&] { file.moveToLocation ("Media/Source"); });
    EXPECT_EQ (contentOf ("Source/b.txt"), "b");
    EXPECT_TRUE (userInterface.asking.questions.isEmpty());

    // A folder of that name is no clash to ask about: it goes to the recycle bin, whole and
    // restorable, and the moved folder takes its place.
    lines.clear();
    onUserInterface ([&] { intro.moveToLocation ("Media/Dest"); });
    EXPECT_TRUE (userInterface.asking.questions.isEmpty());
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_EQ (contentOf ("Dest/Intro/clip.txt"), "inside");
    // The two folders are not merged: "other.txt" left with the folder that was replaced.
    EXPECT_FALSE (existsInMedia ("Dest/Intro/other.txt"));
    EXPECT_FALSE (existsInMedia ("Source/Intro"));

    // The bin has two folders: "files" with the trashed items and "info" with one ".trashinfo"
    // record per item, which holds the path it came from.
    const auto bin = native::getHomeRecycleBin();
    const auto replaced = mediaFolder.getChildFile ("Dest/Intro").getFullPathName();
    bool restorable = false;

    // The bin is shared with everything else the user has trashed, and an item may be stored under
    // a numbered name, so the records are searched by original path.
    for (const auto& entry : juce::RangedDirectoryIterator (bin.getChildFile ("info"), false, "*.trashinfo"))
    {
        const auto record = entry.getFile();

        // The path is stored percent-encoded, so it is decoded before comparing. The line break at
        // the end demands the whole path: a record for ".../Dest/Intro 2" does not match
        // ".../Dest/Intro".
        if (! juce::URL::removeEscapeChars (record.loadFileAsString()).contains ("Path=" + replaced + "\n"))
            continue;

        // The record's name without ".trashinfo" is the name of the item in "files".
        const auto trashed = bin.getChildFile ("files").getChildFile (record.getFileNameWithoutExtension());
        restorable = trashed.getChildFile ("other.txt").loadFileAsString() == "other";
        // Item and record go together, so the test leaves nothing of its own in the user's bin.
        trashed.deleteRecursively();
        record.deleteFile();
    }

    EXPECT_TRUE (restorable) << "the replaced folder is in the recycle bin with what it held";

    // The rendering service's own context cannot ask: its answer is cancel.
    file.moveToLocation ("Media/Dest");
    // The call above ran directly on the rendering service, where the clash on "b.txt" was
    // answered with cancel, so both files keep their contents.
    EXPECT_EQ (contentOf ("Source/b.txt"), "b");
    EXPECT_EQ (contentOf ("Dest/b.txt"), "there");

    lines.clear();
    file.moveToLocation ("Nowhere");
    EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray ("error Could not find location for Nowhere"));

    // A name a message brings is an entry of the destination, never a path.
    for (const auto* name : { "../b.txt", "", "..", "sub/b.txt" })
    {
        // Cleared for each name, so that the count of one below belongs to that name alone.
        lines.clear();
        file.move ("Media/Dest", name);
        EXPECT_EQ (filetest::linesContaining (lines, "is not a file name").size(), 1) << name;
    }

    EXPECT_EQ (contentOf ("Source/b.txt"), "b");
    // "../b.txt" seen from Dest would have landed here, in the media folder.
    EXPECT_FALSE (mediaFolder.getChildFile ("b.txt").exists());

    // Into a folder where nothing is in the way: moved.
    clock.advance (1000);
    // Dest/Intro is by now the folder moved earlier, holding just "clip.txt". There is no clash
    // over "b.txt", so even a context that cannot ask lets the move through.
    file.move ("Media/Dest/Intro", "b.txt");
    EXPECT_EQ (contentOf ("Dest/Intro/b.txt"), "b");
}

//==============================================================================
TEST_F (SdkFileOperationsTest, ARenameTakesTheCompanionAlongAndWhenEitherCannotMoveNeitherIs)
{
    auto& clip = addMediaFile ("Clips/clip.dat", "data");
    // The companion's name is the full file name plus ".bin", extension included: "clip.dat" goes
    // with "clip.dat.bin".
    ASSERT_TRUE (mediaFolder.getChildFile ("Clips/clip.dat.bin").replaceWithText ("bytes"));

    clip.rename ("take.dat");
    EXPECT_EQ (contentOf ("Clips/take.dat"), "data");
    EXPECT_EQ (contentOf ("Clips/take.dat.bin"), "bytes");
    EXPECT_FALSE (existsInMedia ("Clips/clip.dat"));
    EXPECT_FALSE (existsInMedia ("Clips/clip.dat.bin"));
    // The file object in the tree stays the same one and takes on the new path.
    EXPECT_EQ (clip.nativeFile.getFile(), mediaFolder.getChildFile ("Clips/take.dat"));
    EXPECT_TRUE (lines.contains ("enter Renaming clip.dat into take.dat"));

    // The companion's place is taken by a folder with something in it: neither moves.
    ASSERT_TRUE (mediaFolder.getChildFile ("Clips/shot.dat.bin").createDirectory().wasOk());
    // The folder is given content because juce::File can delete an empty one to make room, and
    // then the place would not be taken.
    ASSERT_TRUE (mediaFolder.getChildFile ("Clips/shot.dat.bin/keep").replaceWithText ("k"));
    lines.clear();
    clip.rename ("shot.dat");
    // Comparing the whole list proves there is one error for the pair, naming the file's present
    // path and not the wanted one.
    EXPECT_EQ (filetest::linesContaining (lines, "error"),
               juce::StringArray ("error Could not rename file " + mediaFolder.getChildFile ("Clips/take.dat").getFullPathName()));
    EXPECT_EQ (contentOf ("Clips/take.dat"), "data");
    EXPECT_EQ (contentOf ("Clips/take.dat.bin"), "bytes");

    // The file's own place is taken: the companion, moved first, goes back.
    ASSERT_TRUE (mediaFolder.getChildFile ("Clips/final.dat").createDirectory().wasOk());
    ASSERT_TRUE (mediaFolder.getChildFile ("Clips/final.dat/keep").replaceWithText ("k"));
    lines.clear();
    // Here "final.dat.bin" is free but "final.dat" is not. The companion gets to its new place,
    // the file fails to follow, and the companion is moved back.
    clip.rename ("final.dat");
    EXPECT_EQ (filetest::linesContaining (lines, "error").size(), 1);
    EXPECT_EQ (contentOf ("Clips/take.dat"), "data");
    EXPECT_EQ (contentOf ("Clips/take.dat.bin"), "bytes");
    // A companion left here would be separated from "take.dat", which kept its name.
    EXPECT_FALSE (existsInMedia ("Clips/final.dat.bin"));
    // The path in memory must change only with a rename that succeeded, or the tree would point to
    // the folder in the way.
    EXPECT_EQ (clip.nativeFile.getFile(), mediaFolder.getChildFile ("Clips/take.dat"));

    // Its own name: nothing at all. Letter case alone: renamed, companion too.
    lines.clear();
    clip.rename ("take.dat");
    // Not even the "enter" line of a section is reported for an unchanged name.
    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
    clip.rename ("Take.dat");
    EXPECT_EQ (contentOf ("Clips/Take.dat"), "data");
    EXPECT_EQ (contentOf ("Clips/Take.dat.bin"), "bytes");
    EXPECT_FALSE (existsInMedia ("Clips/take.dat"));

    // A name that is a path elsewhere is refused.
    lines.clear();
    // From Clips this path would lead to "outside.dat" in the media folder, which is what the
    // check after the next one looks for.
    clip.rename ("../outside.dat");
    EXPECT_EQ (filetest::linesContaining (lines, "is not a file name").size(), 1);
    EXPECT_FALSE (existsInMedia ("outside.dat"));
    EXPECT_EQ (contentOf ("Clips/Take.dat"), "data");
}

// File objects hold full native paths, so renaming a folder has to rewrite the path of each object
// below it, at any depth.
TEST_F (SdkFileOperationsTest, ARenamedFolderTakesEveryPathBelowAlongAndAFileItsPreview)
{
    auto& deep = addMediaFile ("Show/Act 1/scene.txt");
    auto& show = *folderAt ("").findSubFileByName ("Show");
    auto* act = show.findSubFileByName ("Act 1");
    ASSERT_NE (act, nullptr);

    // Only the "Show" part changes: "Show/Act 1/scene.txt" becomes "Final Show/Act 1/scene.txt",
    // and the objects fetched before remain in use.
    show.rename ("Final Show");
    EXPECT_EQ (show.nativeFile.getFile(), mediaFolder.getChildFile ("Final Show"));
    EXPECT_EQ (act->nativeFile.getFile(), mediaFolder.getChildFile ("Final Show/Act 1"));
    EXPECT_EQ (deep.nativeFile.getFile(), mediaFolder.getChildFile ("Final Show/Act 1/scene.txt"));
    EXPECT_TRUE (deep.nativeFile.getFile().existsAsFile());

    // A path that was never in the folder stays where it is.
    FileOperationsPlainFile stray (juce::File ("/elsewhere/stray.txt"));
    // The arguments are the old folder and the new one. The stray path does not lie below the old
    // folder, so nothing is replaced.
    stray.rebaseNativePaths (mediaFolder.getChildFile ("Final Show"), mediaFolder.getChildFile ("Other"));
    EXPECT_EQ (stray.nativeFile.getFile(), juce::File ("/elsewhere/stray.txt"));

    // The preview kept in memory is written at the new place.
    auto& picture = addMediaFile ("picture.png");
    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                      zek::BufferComponentType::uint8);
    graphics::OwnedColor2dBuffer image (rgba, 4, 4);
    // The preview is set before the rename, so the rename has an image in memory to write out
    // under the new name.
    picture.setPreview (&image);
    picture.rename ("poster.png");
    EXPECT_FALSE (picture.preview.isEmpty());
    EXPECT_TRUE (picture.getPreviewFile (false).existsAsFile()) << "under the new name";
}

//==============================================================================
TEST_F (SdkFileOperationsTest, AClonePicksAFreeNameBesideOrGoesIntoAFolderAndAPlainFileClonesNothing)
{
    auto& clip = addMediaFile ("clip.dat", "data");
    addMediaFile ("Folder/other.txt");

    // With no location given the copy goes beside the original. "clip.dat" is taken, so it becomes
    // "clip 2.dat".
    clip.clone ({}, 0, true);
    EXPECT_EQ (contentOf ("clip 2.dat"), "data");
    EXPECT_NE (folderAt ("").findSubFileByName ("clip 2.dat"), nullptr) << "the folder lists the copy";
    EXPECT_TRUE (lines.contains ("enter Cloned clip.dat"));

    // The location is an existing folder, so the copy goes inside it; "clip.dat" is free there and
    // needs no number.
    clip.clone ("Media/Folder", 0, true);
    EXPECT_EQ (contentOf ("Folder/clip.dat"), "data");

    // The location does not exist but its parent does, so the last part is taken as the name of
    // the copy.
    clip.clone ("Media/Folder/renamed.dat", 0, true);
    EXPECT_EQ (contentOf ("Folder/renamed.dat"), "data");

    lines.clear();
    clip.clone ("Nowhere/x.dat", 0, true);
    EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray ("error Could not find location \"Nowhere/x.dat\""));

    // A file of no kind copies nothing and says nothing beyond its section.
    auto* plain = new FileOperationsPlainFile (mediaFolder.getChildFile ("clip.dat"));
    media().files.append (plain, true);
    lines.clear();
    plain->clone ({}, 0, true);
    // The whole report is compared: the section opens and closes with no error between.
    EXPECT_EQ (lines, (juce::StringArray { "enter Cloned clip.dat", "leave" }));
    // "clip 2.dat" exists since the first clone, so 3 is the number a copy would have received.
    EXPECT_FALSE (existsInMedia ("clip 3.dat"));

    // A folder is cloned with what it holds.
    addMediaFile ("Show/a.txt", "a");
    addMediaFile ("Show/Act/b.txt", "b");
    folderAt ("").findSubFileByName ("Show")->clone ({}, 0, true);
    EXPECT_EQ (contentOf ("Show 2/a.txt"), "a");
    EXPECT_EQ (contentOf ("Show 2/Act/b.txt"), "b");
}

// The free name is sought among the composite's listed files, and the way of counting depends on
// whether the name ends in digits.
TEST_F (SdkFileOperationsTest, AFreeSubFileNameIsFreeInTheTreeAndNumbersOn)
{
    for (const auto* name : { "Render.png", "Render 2.png", "shot001.png", "shot002.png" })
        addMediaFile (juce::String ("Names/") + name);

    auto& names = folderAt ("Names");
    // "Render.png" and "Render 2.png" are taken; a name without trailing digits gets a space and a
    // number, counted from 2.
    EXPECT_EQ (File::makeFreeSubFileName (names, "Render", "png"), "Render 3.png");
    // Trailing digits are counted on in place with their width kept: 001 and 002 are taken, so 003
    // follows, with no space added.
    EXPECT_EQ (File::makeFreeSubFileName (names, "shot001", "png"), "shot003.png");
    EXPECT_EQ (File::makeFreeSubFileName (names, "Free", "png"), "Free.png");

    // On the disk but not in the tree: free for the tree.
    ASSERT_TRUE (mediaFolder.getChildFile ("Names/Other.png").replaceWithText ("x"));
    // The folder was listed before this file was written, and asking for a name does not read the
    // disk again.
    EXPECT_EQ (File::makeFreeSubFileName (names, "Other", "png"), "Other.png");
}

//==============================================================================
TEST_F (SdkFileOperationsTest, ARemovedFileIsRestorableFromTheRecycleBinAndAVolumeWithoutOneKeepsIt)
{
    // A folder beside the user's recycle bin, on its volume.
    const auto bin = native::getHomeRecycleBin();
    // The random part keeps runs apart and makes it very unlikely that the bin already holds an
    // item of that name.
    const auto unique = "FileOperations " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto folder = bin.getSiblingFile (unique);
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The unique text is in the file's name too, since the checks below expect the bin to store it
    // under that very name.
    const auto path = folder.getChildFile ("gone " + unique + ".txt");
    ASSERT_TRUE (path.replaceWithText ("restore me"));

    Directory directory (folder);
    // This directory stands outside the data tree, so it is listed by hand; the file to remove
    // exists as an object only after that.
    directory.updateContent (rendering.getExecutionContext());
    ASSERT_EQ (directory.getNumSubFiles(), 1);

    // On the rendering service the answer is the outcome of the removal itself, whereas elsewhere
    // it tells whether the message was sent.
    EXPECT_TRUE (directory.getSubFile (0)->remove());
    EXPECT_EQ (directory.getNumSubFiles(), 0);
    EXPECT_FALSE (path.exists());
    const auto trashed = bin.getChildFile ("files").getChildFile (path.getFileName());
    const auto record = bin.getChildFile ("info").getChildFile (path.getFileName() + ".trashinfo");
    EXPECT_EQ (trashed.loadFileAsString(), "restore me");
    EXPECT_TRUE (record.loadFileAsString().contains ("Path=")) << record.loadFileAsString();
    trashed.deleteFile();
    record.deleteFile();
    folder.deleteRecursively();

    // A tmpfs has no recycle bin: the error, and nothing deleted.
    struct statfs volume {};
    ASSERT_EQ (::statfs ("/dev/shm", &volume), 0) << "the test needs /dev/shm";
    // A precondition, not a result: on another kind of file system the removal might find a bin,
    // and the checks below would mean nothing.
    ASSERT_EQ ((unsigned long) volume.f_type, 0x01021994ul) << "the test needs /dev/shm to be a tmpfs";
    const auto kept = juce::File ("/dev/shm").getChildFile (unique + ".txt");
    ASSERT_TRUE (kept.replaceWithText ("kept"));
    // The object hangs under Media although its path lies elsewhere, so that its place in the tree
    // can be checked after the failed removal.
    auto* onTmpfs = new DataFile (kept);
    media().files.append (onTmpfs, true);
    lines.clear();

    EXPECT_FALSE (onTmpfs->remove());
    EXPECT_TRUE (lines.contains ("error Could not move " + kept.getFullPathName() + " to thrash")) << lines.joinIntoString ("\n");
    EXPECT_EQ (kept.loadFileAsString(), "kept");
    // The tree entry goes only when the disk part succeeded, so a file that could not be trashed
    // remains reachable.
    EXPECT_TRUE (media().files.contains (onTmpfs)) << "still in the tree";
    kept.deleteFile();
}

TEST_F (SdkFileOperationsTest, ClearingAFolderForgetsTheTimesOfEveryFileBelow)
{
    auto& deep = addMediaFile ("Clear/Sub/deep.txt");
    auto& folder = folderAt ("Clear");
    clock.advance (1000);

    // On the rendering service the check is done at once, so the times can be read below without a
    // dispatch.
    for (auto* file : std::initializer_list<File*> { &folder, folder.findSubFileByName ("Sub"), &deep })
        file->ensureIsUpToDate();

    // Without times set beforehand, the expectations after clearing would hold even if nothing had
    // been cleared.
    ASSERT_NE (deep.lastModificationTime.getValue(), juce::Time());
    ASSERT_NE (folder.lastModificationTime.getValue(), juce::Time());

    folder.clearCache();
    EXPECT_EQ (folder.lastModificationTime.getValue(), juce::Time());
    EXPECT_EQ (folder.findSubFileByName ("Sub")->lastModificationTime.getValue(), juce::Time());
    EXPECT_EQ (deep.lastModificationTime.getValue(), juce::Time());
    // The time of the last check is forgotten along with the modification time.
    EXPECT_EQ (deep.lastCachedTime.getValue(), juce::Time());
}

//==============================================================================
TEST_F (SdkFileOperationsTest, NativePathsAreCopiedAndDeletedWithTheirReports)
{
    zek::ExecutionContext context;
    juce::StringArray reported;
    context.addView (std::make_unique<filetest::ReportedLines> (reported));

    const auto source = mediaFolder.getChildFile ("Tree");
    ASSERT_TRUE (source.getChildFile ("a/b.txt").getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (source.getChildFile ("a/b.txt").replaceWithText ("b"));
    ASSERT_TRUE (source.getChildFile (".hidden").replaceWithText ("h"));
    // Makes "a/loop" point back to "a", so a copy that followed links would descend through
    // a/loop/loop without end.
    ASSERT_TRUE (source.getChildFile ("a").createSymbolicLink (source.getChildFile ("a/loop"), true));

    // A folder whole, its links copied as links (one that loops is not followed).
    const auto copy = mediaFolder.getChildFile ("Copy/Tree");
    EXPECT_TRUE (NativeFileOperations::copyNativeFileOrDirectory (context, source, copy));
    // The folder "Copy" did not exist before, so the copy also had to make the missing parent.
    EXPECT_EQ (copy.getChildFile ("a/b.txt").loadFileAsString(), "b");
    EXPECT_EQ (copy.getChildFile (".hidden").loadFileAsString(), "h");
    EXPECT_TRUE (copy.getChildFile ("a/loop").isSymbolicLink());
    EXPECT_EQ (reported[0], "enter Copy " + source.getFullPathName() + " to " + copy.getFullPathName());

    // A file, its folder made, a file there replaced.
    const auto single = mediaFolder.getChildFile ("New/Folder/b.txt");
    EXPECT_TRUE (NativeFileOperations::copyNativeFileOrDirectory (context, source.getChildFile ("a/b.txt"), single));
    // The source gets new text, so that the second copy can be told from the first by content.
    ASSERT_TRUE (source.getChildFile ("a/b.txt").replaceWithText ("b2"));
    EXPECT_TRUE (NativeFileOperations::copyNativeFileOrDirectory (context, source.getChildFile ("a/b.txt"), single));
    EXPECT_EQ (single.loadFileAsString(), "b2");

    // The operations run in the loop below, not here. They need "single" and "copy" still in
    // place, so the successful deletions come after the loop.
    const struct { std::function<bool()> operation; const char* error; } failures[] =
    {
        { [&] { return NativeFileOperations::copyNativeFileOrDirectory (context, mediaFolder.getChildFile ("none"), copy); }, "Source file does not exists" },
        { [&] { return NativeFileOperations::deleteNativeDirectory (context, mediaFolder.getChildFile ("none")); },          "Directory does not exists" },
        { [&] { return NativeFileOperations::deleteNativeDirectory (context, single); },                                     "b.txt is not a directory" },
        { [&] { return NativeFileOperations::deleteNativeFile (context, mediaFolder.getChildFile ("none")); },               "Files does not exists" },
        { [&] { return NativeFileOperations::deleteNativeFile (context, source); },                                          "Tree is a directory" },
    };

    for (const auto& failure : failures)
    {
        reported.clear();
        EXPECT_FALSE (failure.operation());
        // The list must equal this one error, so the text is checked word for word and a second
        // error would fail too.
        EXPECT_EQ (filetest::linesContaining (reported, "error"), juce::StringArray (juce::String ("error ") + failure.error));
    }

    reported.clear();
    EXPECT_TRUE (NativeFileOperations::deleteNativeFile (context, single));
    EXPECT_EQ (reported, (juce::StringArray { "enter Delete file " + single.getFullPathName(), "leave" }));
    EXPECT_FALSE (single.exists());

    // The folder goes; what its link points to stays.
    EXPECT_TRUE (NativeFileOperations::deleteNativeDirectory (context, copy));
    EXPECT_FALSE (copy.exists());
    // The copied link led into the source's "a". A deletion that followed it would have taken this
    // file along; "b2" is the text written before the second copy.
    EXPECT_EQ (source.getChildFile ("a/b.txt").loadFileAsString(), "b2");
}

} // namespace
} // namespace palvo
