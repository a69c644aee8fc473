// A file of the data tree on the rendering service: its users open and close its content, it checks
// the disk at most once a second, its editability follows its folder's, and the file factory, the
// lookups and the paths name the right files.

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** A data file that counts its loads and unloads; its load reports a warning status. */
class FileTreeCountingFile : public DataFile
{
public:
    // Running totals that nothing resets, so a test reads them as sums: two loads and one unload
    // mean a first opening and one re-opening.
    int loads = 0, unloads = 0, contentUpdates = 0;
    // What isLoaded answers. load sets it before it returns and unload clears it, so the file
    // counts as open between the two.
    bool loaded = false;

    bool isLoaded() const override                              { return loaded; }
    // Returns true with a warning, so the content counts as opened while openingStatus still holds
    // something that a later unload can be seen to clear.
    bool load (zek::SuccessStatus& status) override             { ++loads; loaded = true; status.setWarning ("opened"); return true; }
    void unload() override                                      { ++unloads; loaded = false; }
    void updateContent (zek::ExecutionContext&) override        { ++contentUpdates; }
};

/** A directory that counts the updates of its content and its reloads. */
class FileTreeCountingDirectory : public Directory
{
public:
    using Directory::Directory;
    int contentUpdates = 0, reloads = 0;
    // Does not call the base class, so the folder's content is not read from the disk here. That
    // lets the tests append sub-files of their own choice, even several with the same path.
    void updateContent (zek::ExecutionContext&) override        { ++contentUpdates; }
    // Counts first and then runs the real reload, so that its effects on the sub-files and the
    // preview can be checked as well.
    void reload (bool recursively) override                     { ++reloads; Directory::reload (recursively); }
};

/** A document that tells when it goes. */
class FileTreeNoticedDocument : public Document
{
public:
    // Writes through gone while the object is being destroyed, so the flag it points to must
    // outlive the document. A null pointer means that nobody wants the notice.
    ~FileTreeNoticedDocument() override                         { if (gone != nullptr) *gone = true; }
    bool* gone = nullptr;
};

// Base "DataFile" and no variables of its own: the counters above are plain members that the
// object model does not know.
class FileTreeCountingFileClass : public zek::CppClassOf<FileTreeCountingFile, FileTreeCountingFileClass>
{ public: FileTreeCountingFileClass() : CppClassOf ({ "DataFile", false, {}, {} }) {} };
class FileTreeCountingDirectoryClass : public zek::CppClassOf<FileTreeCountingDirectory, FileTreeCountingDirectoryClass>
{ public: FileTreeCountingDirectoryClass() : CppClassOf ({ "Directory", false, {}, {} }) {} };
// The base is one instance of the document class, named with its argument, "Document(Object)".
class FileTreeNoticedDocumentClass : public zek::CppClassOf<FileTreeNoticedDocument, FileTreeNoticedDocumentClass>
{ public: FileTreeNoticedDocumentClass() : CppClassOf ({ "Document(Object)", false, {}, {} }) {} };

// The names given here are those of the C++ types. They have to match, because an object made with
// new finds its class by the name of its type, and one test also looks a class up by this name.
std::vector<zek::LibraryRegistration> makeFileTreeTestRows()
{
    return { zek::registerClass<FileTreeCountingFileClass> ("FileTreeCountingFile"),
             zek::registerClass<FileTreeCountingDirectoryClass> ("FileTreeCountingDirectory"),
             zek::registerClass<FileTreeNoticedDocumentClass> ("FileTreeNoticedDocument") };
}

// Adds the counting classes to the file tree fixture. Objects of these classes live in the
// fixture's data space, so the space has to be emptied while the classes are still registered.
class SdkFileTreeTest : public filetest::FileTreeTest
{
protected:
    // This body runs before the member classes is destroyed, while the base destructor, which
    // clears the same space, runs after it. Without this call the test objects would outlive their
    // registration.
    ~SdkFileTreeTest() override     { rendering.dataSpace.clear(); }   // before the test classes go

    /** A new object of a class of this test, appended to folder. */
    template <class Type>
    Type& appendNew (CompositeFile& folder, const juce::File& path)
    {
        // Made with new and handed to the folder's list below; nothing here deletes it. The
        // reference returned is good for as long as the folder keeps the file.
        auto* file = new Type();
        // Set before the file joins the tree, and without notification, so that giving the object
        // its first path does not count as a change of path. The path need not exist on the disk.
        file->nativeFile.setFile (path, zek::Notify::no);
        folder.files.append (file, true);
        return *file;
    }

    // A member of the derived fixture, so it is built after the data root and the services and
    // destroyed before them.
    const enginetest::ScopedTestClasses classes { "FileTreeTests", makeFileTreeTestRows() };
};

//==============================================================================
TEST_F (SdkFileTreeTest, UsersOpenTheContentOnceAndTheLastOneToLeaveUnloadsIt)
{
    // No clip.dat is written to the disk: the counting file's load opens nothing, so the path only
    // serves for the reported line.
    auto& file = appendNew<FileTreeCountingFile> (media(), mediaFolder.getChildFile ("clip.dat"));
    FileReference first, second;

    // The count goes from 0 to 1, which opens the content. A null user has nothing to list, so
    // users stays empty.
    file.addUser (nullptr);
    EXPECT_EQ (file.getNumUsers(), 1);
    EXPECT_TRUE (file.users.isEmpty()) << "a user without reference is counted only";
    EXPECT_EQ (file.loads, 1);
    // Comparing with an array of one line also proves that there was just one opening so far.
    EXPECT_EQ (filetest::linesContaining (lines, "enter Open "),
               juce::StringArray ("enter Open " + mediaFolder.getChildFile ("clip.dat").getFullPathName()));
    EXPECT_TRUE (file.openingStatus.isWarning());

    // The count follows the calls and the list follows the references: 1 + 3 calls make 4 users,
    // but first is listed once, which leaves 2 entries.
    file.addUser (&first);
    file.addUser (&first);
    file.addUser (&second);
    EXPECT_EQ (file.getNumUsers(), 4);
    EXPECT_EQ (file.users.size(), 2u) << "a reference is listed once";
    EXPECT_EQ (file.loads, 1) << "opened once";

    // Three of the four users leave, 4 down to 1. The content has to stay loaded for the one that
    // is left.
    file.removeUser (&first);
    file.removeUser (&second);
    file.removeUser (nullptr);
    EXPECT_EQ (file.getNumUsers(), 1);
    EXPECT_EQ (file.unloads, 0);

    // From 1 to 0: this is the step that unloads.
    file.removeUser (nullptr);
    EXPECT_EQ (file.getNumUsers(), 0);
    EXPECT_EQ (file.unloads, 1);
    // load had left a warning here, so a success with an empty message shows that the status was
    // reset together with the content.
    EXPECT_TRUE (file.openingStatus.isSuccess()) << "the status of the last load is forgotten";
    EXPECT_TRUE (file.openingStatus.getMessage().isEmpty());

    // Taken back once more: only the reference leaves.
    file.users.add (&first, true, true);
    // The reference was put in the list directly, past addUser, so the count is still 0. It must
    // not fall below 0, and no second unload may follow.
    file.removeUser (&first);
    EXPECT_EQ (file.getNumUsers(), 0);
    EXPECT_TRUE (file.users.isEmpty());
    EXPECT_EQ (file.unloads, 1);

    // Elsewhere than on the rendering service nothing opens: a mirrored copy only counts.
    current.reset();
    // The fixture's own service was taken off the thread just before, so the mirror is the current
    // service until the test ends.
    zek::Service mirror ("mirror");
    const zek::Service::ScopedCurrent onMirror (&mirror);
    FileTreeCountingFile copy;
    // Sets the count directly, without addUser, and goes from 0 to 1. On the rendering service a
    // first user opens the content; here it must not.
    copy.numUsers.setValue (1);
    EXPECT_EQ (copy.loads, 0);
}

TEST_F (SdkFileTreeTest, AnUnsavedDocumentThatLosesItsLastUserLeavesTheDataRootAndGoes)
{
    // Declared before the document and written by its destructor.
    bool gone = false;
    // Made through the class registry instead of with new. The cast gives null if the registered
    // class makes objects of another type.
    auto* document = dynamic_cast<FileTreeNoticedDocument*> (zek::findClass ("FileTreeNoticedDocument")->createObject());
    ASSERT_NE (document, nullptr);
    document->gone = &gone;
    // The data root's list holds the document from here on, and removing its last user destroys
    // it.
    root->unsavedDocuments.append (document, true);
    EXPECT_EQ (document->getRelativePath(), "") << "an unsaved document has no path in the tree";

    document->addUser (nullptr);
    // Two users, so that the first departure (2 to 1) can be told from the last one (1 to 0).
    document->addUser (nullptr);
    document->removeUser (nullptr);
    EXPECT_FALSE (gone);
    EXPECT_EQ (root->unsavedDocuments.size(), 1u);

    // The document is destroyed inside this call. The pointer dangles afterwards, so the checks
    // below look at the flag and the list only.
    document->removeUser (nullptr);
    EXPECT_TRUE (gone);
    EXPECT_EQ (root->unsavedDocuments.size(), 0u);

    // A document elsewhere in the tree stays.
    auto& kept = appendNew<FileTreeNoticedDocument> (media(), mediaFolder.getChildFile ("kept.compo"));
    // The same path of the count, 0 to 1 to 0, but this document is in the media directory and not
    // among the unsaved ones, so it remains as the directory's single sub-file.
    kept.addUser (nullptr);
    kept.removeUser (nullptr);
    EXPECT_EQ (media().getNumSubFiles(), 1);
}

TEST_F (SdkFileTreeTest, TheDiskIsCheckedAtMostOnceASecondAndAChangeIsReportedWithBothTimes)
{
    // Stands at 5000 ms and moves only through advance, so the one-second limit can be tested to
    // the millisecond without waiting.
    filetest::ManualFileClock clock;
    auto& file = addMediaFile ("clip.txt");
    const auto path = mediaFolder.getChildFile ("clip.txt");
    // Fixed times that are set on the file by hand. They differ from the time of writing and from
    // each other, so a check is sure to see a change.
    const juce::Time first (2026, 2, 7, 9, 5, 12), second (2026, 2, 7, 9, 6, 0);
    ASSERT_TRUE (path.setLastModificationTime (first));
    // Drops what making the file reported, since the comparison below is with the complete list of
    // lines.
    lines.clear();

    file.ensureIsUpToDate();
    EXPECT_EQ (file.lastModificationTime.getValue(), first) << "the very first call checks";
    EXPECT_EQ (file.lastCachedTime.getValue(), first);
    // The previous time is a default juce::Time because the file had not been checked before.
    EXPECT_EQ (lines, (juce::StringArray { "enter Updating " + file.getClassFriendlyName() + " " + path.getFullPathName(),
                                           "info Previous time: " + juce::Time().toString (true, true, true, true)
                                               + ", new time: " + first.toString (true, true, true, true),
                                           "leave" })) << lines.joinIntoString ("\n");

    ASSERT_TRUE (path.setLastModificationTime (second));
    // The clock goes from 5000 to 5999, 999 ms after the last check, so the new time on the disk
    // is not noticed yet.
    clock.advance (999);
    file.ensureIsUpToDate();
    EXPECT_EQ (file.lastModificationTime.getValue(), first) << "within a second: nothing";

    // At 6000 a full 1000 ms have passed, and that is enough: the limit itself already allows a
    // check.
    clock.advance (1);
    file.ensureIsUpToDate();
    EXPECT_EQ (file.lastModificationTime.getValue(), second);
    EXPECT_TRUE (lines.contains ("info Previous time: " + first.toString (true, true, true, true) + ", new time: "
                                 + second.toString (true, true, true, true)));

    // A file in no object space never checks.
    DataFile loose (path);
    // Its path exists and it was never checked, so in a tree this call would have read the time.
    // The default time shows that it did not.
    loose.ensureIsUpToDate();
    EXPECT_EQ (loose.lastModificationTime.getValue(), juce::Time());
}

TEST_F (SdkFileTreeTest, AutoReloadReadsAFileAgainWhenTheDiskChangedAndWhenSwitchedOn)
{
    filetest::ManualFileClock clock;
    const auto path = mediaFolder.getChildFile ("folder");
    ASSERT_TRUE (path.createDirectory());
    // A directory that counts, so a reload is seen in its counter and not by comparing listings.
    auto& folder = appendNew<FileTreeCountingDirectory> (media(), path);
    ASSERT_TRUE (path.setLastModificationTime (juce::Time (2026, 2, 7, 9, 5, 12)));

    folder.checkAutoReload (rendering.getExecutionContext());
    EXPECT_EQ (folder.reloads, 0) << "autoReload is off";

    lines.clear();
    // Reloads inside setValue, without a call of checkAutoReload and without the clock having
    // moved.
    folder.autoReload.setValue (true);
    EXPECT_EQ (folder.reloads, 1) << "switching it on reloads";

    // Lets the second pass, so that the unchanged time on the disk is the reason for no reload,
    // and not the limit on checks.
    clock.advance (1000);
    folder.checkAutoReload (rendering.getExecutionContext());
    EXPECT_EQ (folder.reloads, 1) << "unchanged";

    ASSERT_TRUE (path.setLastModificationTime (juce::Time (2026, 2, 7, 9, 7, 0)));
    // Needed again: without it the check would fall within a second of the last one and miss the
    // new time.
    clock.advance (1000);
    lines.clear();
    folder.checkAutoReload (rendering.getExecutionContext());
    EXPECT_EQ (folder.reloads, 2);
    // This section is named by the path in the data tree, unlike "Open" and "Re-open", which give
    // the full path on the disk.
    EXPECT_TRUE (lines.contains ("enter Auto-reload Media/folder")) << lines.joinIntoString ("\n");
}

TEST_F (SdkFileTreeTest, AReloadReadsAnUnchangedFileAgainAndItsSubFilesOnlyWhenRecursive)
{
    const auto path = mediaFolder.getChildFile ("folder");
    ASSERT_TRUE (path.createDirectory());
    const juce::Time time (2026, 2, 7, 9, 5, 12);
    ASSERT_TRUE (path.setLastModificationTime (time));

    auto& folder = appendNew<FileTreeCountingDirectory> (media(), path);
    // All four objects share one existing path. That works because the counting classes never read
    // the disk for their content, and it gives the directories the same known time.
    auto& child = appendNew<FileTreeCountingDirectory> (folder, path);
    auto& grandChild = appendNew<FileTreeCountingDirectory> (child, path);
    auto& loadedFile = appendNew<FileTreeCountingFile> (folder, path);
    // One user makes loads 1. A reload re-opens a file that is loaded, so without this there would
    // be nothing to open again.
    loadedFile.addUser (nullptr);

    // Makes the time on the disk known to the three directories, so the reloads below meet an
    // unchanged file. Each directory stands at one content update afterwards, the base of the
    // counts that follow.
    for (auto* file : std::initializer_list<File*> { &folder, &child, &grandChild })
        ASSERT_TRUE (file->checkModificationTime());

    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                      zek::BufferComponentType::uint8);
    // A small preview that is not empty, so that its removal by the reload can be seen.
    const graphics::OwnedColor2dBuffer image (rgba, 2, 2);
    folder.setPreview (&image);
    ASSERT_FALSE (folder.preview.isEmpty());

    // The folder's updates go from 1 to 2 although its time did not change, and the child stays at
    // 1 because the call is not recursive.
    folder.reload (false);
    EXPECT_EQ (folder.contentUpdates, 2) << "unchanged on the disk, yet read again";
    EXPECT_EQ (folder.lastModificationTime.getValue(), time);
    EXPECT_TRUE (folder.preview.isEmpty());
    EXPECT_EQ (child.contentUpdates, 1);

    lines.clear();
    // Goes down the whole tree: the folder from 2 to 3, the child and the grandchild from 1 to 2.
    // The loaded file is closed once and opened a second time.
    folder.reload (true);
    EXPECT_EQ (folder.contentUpdates, 3);
    EXPECT_EQ (child.contentUpdates, 2);
    EXPECT_EQ (grandChild.contentUpdates, 2) << "all the way down";
    EXPECT_EQ (loadedFile.loads, 2) << "a loaded file opens again";
    EXPECT_EQ (loadedFile.unloads, 1);
    EXPECT_TRUE (lines.contains ("enter Re-open " + path.getFullPathName()));
}

TEST_F (SdkFileTreeTest, AFileHeldBackByItsFolderWaitsForItToBecomeEditable)
{
    const auto path = mediaFolder.getChildFile ("folder");
    ASSERT_TRUE (path.createDirectory());
    auto& folder = appendNew<FileTreeCountingDirectory> (media(), path);
    // a.txt is written below because its writability is read from the disk later. b.txt is never
    // written: only its editable state is looked at.
    auto& sub = appendNew<FileTreeCountingFile> (folder, path.getChildFile ("a.txt"));
    auto& off = appendNew<FileTreeCountingFile> (folder, path.getChildFile ("b.txt"));
    ASSERT_TRUE (path.getChildFile ("a.txt").replaceWithText ("a"));

    // Switched off on its own account before the folder is, so that the two reasons for not being
    // editable can be told apart later.
    off.editable.setValue (zek::ActivationState::inactive);
    folder.editable.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (sub.editable.getValue(), zek::ActivationState::activationRequested) << "held back";

    // The value is corrected at once: under an inactive folder, active becomes
    // activationRequested, which keeps the wish without granting it.
    sub.editable.setValue (zek::ActivationState::active);
    EXPECT_EQ (sub.editable.getValue(), zek::ActivationState::activationRequested) << "set active, still held back";
    EXPECT_FALSE (sub.isModifiable());
    EXPECT_FALSE (sub.colorLabel.isEditable());
    EXPECT_TRUE (sub.editable.isEditable()) << "editable itself always is";

    // Activates the files that wait with activationRequested. A file set to inactive carries no
    // such request and is left alone, so the state itself remembers which files to bring back.
    folder.editable.setValue (zek::ActivationState::active);
    EXPECT_EQ (sub.editable.getValue(), zek::ActivationState::active);
    EXPECT_EQ (off.editable.getValue(), zek::ActivationState::inactive) << "an inactive file stays so";
    EXPECT_TRUE (sub.colorLabel.isEditable());

    // isModifiable relies on a stored answer about the disk, so that answer is refreshed first.
    sub.updateNativeFileWritable();
    EXPECT_TRUE (sub.isModifiable());
    EXPECT_TRUE (sub.getInformation().getText().contains ("Modifiable: Yes\n"));

    // Mirrored copies never spread it.
    current.reset();
    zek::Service mirror ("mirror");
    const zek::Service::ScopedCurrent onMirror (&mirror);
    // Done while the mirror is the current service. On the rendering service this same change had
    // turned the sub-file to activationRequested; here it stays active.
    folder.editable.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (sub.editable.getValue(), zek::ActivationState::active);
}

TEST_F (SdkFileTreeTest, ModifiableNeedsAPathAWritableFileAndAnActiveFile)
{
    auto& file = addMediaFile ("a.txt");
    file.updateNativeFileWritable();
    EXPECT_TRUE (file.isModifiable());

    // A request is not enough: only the active state makes a file modifiable.
    file.editable.setValue (zek::ActivationState::activationRequested);
    EXPECT_FALSE (file.isModifiable());
    // Restored so that the missing file is the sole reason for the next refusal.
    file.editable.setValue (zek::ActivationState::active);

    ASSERT_TRUE (mediaFolder.getChildFile ("a.txt").deleteFile());
    // nativeFileWritable is a stored value. The deletion alone does not change it; this call looks
    // at the disk.
    file.updateNativeFileWritable();
    EXPECT_FALSE (file.nativeFileWritable.getValue());
    EXPECT_FALSE (file.isModifiable());

    // The qualified call runs the version of File itself, whatever a derived class would add, so
    // the whole text can be compared.
    const auto information = file.File::getInformation();
    EXPECT_EQ (information.getText(), "Last Modification Time: " + file.lastModificationTime.toString() + "\nModifiable: No\n");
    ASSERT_EQ (information.getNumAttributes(), 6);
    EXPECT_TRUE (information.getAttribute (0).font.isBold());
    EXPECT_FALSE (information.getAttribute (1).font.isBold());
    EXPECT_EQ (information.getAttribute (1).font.getHeight(), 12.0f);

    // A new path: the times are forgotten and the file counts as writable until checked.
    file.lastModificationTime.setValue (juce::Time (2026, 1, 1, 0, 0));
    file.nativeFile.setFile (mediaFolder.getChildFile ("b.txt"));
    EXPECT_EQ (file.lastModificationTime.getValue(), juce::Time());
    // b.txt does not exist, so this true is the assumption made for a new path and not an answer
    // from the disk.
    EXPECT_TRUE (file.nativeFileWritable.getValue());
}

TEST_F (SdkFileTreeTest, WritablePathsAreWritableFilesAndFoldersOutsideInstalledSoftware)
{
    const auto plain = mediaFolder.getChildFile ("plain.txt");
    ASSERT_TRUE (plain.replaceWithText ("x"));
    const auto document = mediaFolder.getChildFile ("Show.project");
    ASSERT_TRUE (document.createDirectory());

    EXPECT_TRUE (NativeFileOperations::isWritablePath (plain));
    EXPECT_FALSE (NativeFileOperations::isWritablePath (mediaFolder.getChildFile ("missing.txt")));
    EXPECT_TRUE (NativeFileOperations::isWritablePath (mediaFolder));
    // Absolute system paths, here and below: these checks expect the folder layout of Linux.
    EXPECT_FALSE (NativeFileOperations::isWritablePath (juce::File ("/usr/share")));
    EXPECT_TRUE (NativeFileOperations::isWritableLocation (mediaFolder));
    EXPECT_FALSE (NativeFileOperations::isWritableLocation (juce::File ("/usr/local/share/packs")));
    EXPECT_TRUE (NativeFileOperations::isOnLocalOrOpticalDrive (mediaFolder)) << "a folder of this machine's disk";
    EXPECT_TRUE (NativeFileOperations::isOnLocalOrOpticalDrive (juce::File ("/dev/shm"))) << "memory is no network share";

    // A document folder is as writable as its ".content".
    EXPECT_TRUE (NativeFileOperations::isWritablePath (document));
    ASSERT_TRUE (document.getChildFile (".content").createDirectory());
    EXPECT_TRUE (NativeFileOperations::isWritablePath (document)) << "a folder named .content is no content file";
    // The folder has to go before a file of the same name can take its place. The document folder
    // is tried with no ".content", with a folder of that name and with a file of that name, and is
    // writable in all three cases.
    ASSERT_TRUE (document.getChildFile (".content").deleteRecursively());
    ASSERT_TRUE (document.getChildFile (".content").replaceWithText ("{}"));
    EXPECT_TRUE (NativeFileOperations::isWritablePath (document));
}

//==============================================================================
TEST_F (SdkFileTreeTest, TheFileFactoryMakesTheKindThatFitsThePath)
{
    const auto folder = mediaFolder.getChildFile ("Folder");
    // The extension is in capitals, so the kind has to be found whatever the case. It is a folder
    // on the disk, yet it must not become a plain Directory.
    const auto presets = mediaFolder.getChildFile ("Looks.PRESETS");
    const auto plain = mediaFolder.getChildFile ("notes.txt");
    const auto compo = mediaFolder.getChildFile ("Intro.compo");
    // The paths have to exist, because the factory answers null for a missing one. Whether a path
    // is a folder or a file also takes part in the choice.
    for (const auto& made : { folder, presets })
        ASSERT_TRUE (made.createDirectory());
    for (const auto& made : { plain, compo })
        ASSERT_TRUE (made.replaceWithText ("x"));

    EXPECT_EQ (File::createForNativeFile ({}), nullptr);
    EXPECT_EQ (File::createForNativeFile (mediaFolder.getChildFile ("missing.txt")), nullptr);

    // className is the full class expression, so a document's argument is compared too, as in
    // "Document(TextureGenerator)".
    const struct { juce::File path; const char* className; } cases[] =
    {
        { folder,  "Directory" },
        { presets, "ElementPresetLibraryFile" },
        { plain,   "DataFile" },
        { compo,   "Document(TextureGenerator)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.getFileName());
        const auto file = File::createForNativeFile (c.path);
        ASSERT_NE (file, nullptr);
        ASSERT_NE (file->getClass(), nullptr);
        EXPECT_EQ (file->getClass()->getClassExpressionText(), c.className);
        EXPECT_EQ (file->nativeFile.getFile(), c.path);
    }

    // The name is that of the file without its extension. The cast to a reference throws
    // std::bad_cast if the factory made another kind.
    EXPECT_EQ (dynamic_cast<Document&> (*File::createForNativeFile (compo)).name.get(), "Intro");
}

TEST_F (SdkFileTreeTest, LookupsFindTheFilesBelowAFileAndNothingOutsideIt)
{
    // Looking the file up lists Shows and Intro on the way, which is why the next line finds Shows
    // by name.
    auto& clip = addMediaFile ("Shows/Intro/clip.txt");
    auto* shows = media().findSubFileByName ("Shows");
    ASSERT_NE (shows, nullptr);

    EXPECT_EQ (media().findFile (mediaFolder), &media());
    EXPECT_EQ (media().findFile (mediaFolder.getChildFile ("Shows/Intro/clip.txt")), &clip);
    EXPECT_EQ (shows->findFile (mediaFolder.getChildFile ("Shows/Intro/missing.txt")), nullptr);

    // A sub-file whose own path lies outside is not reached from a path outside its folder.
    const auto elsewhere = dataFolder.getFolder().getChildFile ("elsewhere.txt");
    ASSERT_TRUE (elsewhere.replaceWithText ("x"));
    // Placed under Shows in the tree while its path lies beside the media folder, so tree and disk
    // disagree on purpose.
    auto& stray = appendNew<FileTreeCountingFile> (*dynamic_cast<CompositeFile*> (shows), elsewhere);
    EXPECT_EQ (stray.findFile (elsewhere), &stray);
    EXPECT_EQ (shows->findFile (elsewhere), nullptr) << "outside the folder, even though a sub-file matches";

    // A file whose native file is missing only asks its sub-files, even for its own path.
    auto& missing = appendNew<FileTreeCountingFile> (*dynamic_cast<CompositeFile*> (shows), juce::File ("/elsewhere/stray.txt"));
    EXPECT_EQ (missing.findFile (juce::File ("/elsewhere/stray.txt")), nullptr);

    // A backslash and a doubled slash both count as one separator, so this walks Shows, Intro and
    // clip.txt.
    EXPECT_EQ (File::findFileByRelativePath (&media(), "Shows\\Intro//clip.txt", true), &clip);
    // Nothing is no sub-file of Shows, so the walk ends there with null. An empty path has no step
    // to take and answers the starting file.
    EXPECT_EQ (File::findFileByRelativePath (&media(), "Shows/Nothing/clip.txt", false), nullptr);
    EXPECT_EQ (File::findFileByRelativePath (&media(), "", false), &media());
    EXPECT_EQ (shows->findSubFileByName ("intro"), nullptr) << "names match exactly";
}

TEST_F (SdkFileTreeTest, NamesExtensionsAndDataTreePaths)
{
    auto& clip = addMediaFile ("Shows/clip.final.mov");
    EXPECT_EQ (clip.getName(), "clip.final.mov");
    // The last dot alone divides the name: "clip.final" and "mov", the extension without its dot.
    EXPECT_EQ (clip.getNameWithoutExtension(), "clip.final");
    EXPECT_EQ (clip.getExtension(), "mov");
    // The path begins with the name of the media directory; neither the data root nor the folder
    // on the disk appears in it.
    EXPECT_EQ (clip.getRelativePath(), "Media/Shows/clip.final.mov");
    EXPECT_EQ (clip.toString(), "Media/Shows/clip.final.mov");
    EXPECT_EQ (media().getRelativePath(), "Media");
    EXPECT_EQ (getDataTreePath (clip), "Media/Shows/clip.final.mov");

    // A dot in a folder's name does not count, so "/data/a.b/c" has no extension. A leading dot
    // does, so ".hidden" is all extension and has an empty name.
    const struct { const char* path; const char* extension; const char* withoutExtension; } cases[] =
    {
        { "/data/a.b/c",        "",     "c" },
        { "/data/archive.tar.gz", "gz", "archive.tar" },
        { "/data/.hidden",      "hidden", "" },
        { "/data/plain",        "",     "plain" },
    };

    for (const auto& c : cases)
    {
        DataFile file ((juce::File (c.path)));
        EXPECT_EQ (file.getExtension(), c.extension) << c.path;
        EXPECT_EQ (file.getNameWithoutExtension(), c.withoutExtension) << c.path;
        EXPECT_EQ (file.getRelativePath(), "") << "outside a data root";
        // Outside a data root there is no path in the tree, and getDataTreePath falls back on the
        // full path of the file.
        EXPECT_EQ (getDataTreePath (file), juce::String (c.path));
    }
}

TEST_F (SdkFileTreeTest, AStoredModifiedIsSkippedSilentlyAndAStoredPreviewIsNotSavedBack)
{
    auto& file = addMediaFile ("a.txt");
    lines.clear();
    juce::String reports;
    // Collects in reports whatever the parser and the loading have to say, so an empty string
    // proves that the stored "modified" was passed over without a word.
    zek::ToStringExecutionContext context (reports);
    const auto state = zek::StateTextParser (context, "{modified=true, autoReload=true, colorLabel={red=1., green=0., blue=0.}}",
                                             "test").parseDocument();
    ASSERT_TRUE (state);

    EXPECT_TRUE (zek::loadObjectFromState (file, context, state, false));
    EXPECT_TRUE (reports.isEmpty()) << reports;
    // The entry after "modified" was still read, so skipping one does not end the loading.
    EXPECT_TRUE (file.autoReload.getValue());
    EXPECT_FALSE (file.previewDirty.isPending());
}

TEST_F (SdkFileTreeTest, AChangeOfWhatAFolderCacheKeepsMarksTheFolder)
{
    auto& file = addMediaFile ("Shows/a.txt");
    auto* shows = dynamic_cast<CompositeFile*> (media().findSubFileByName ("Shows"));
    ASSERT_NE (shows, nullptr);
    // Set to zero so that any mark made from here on shows as another value.
    shows->cache.lastChangeTime = 0;

    FileReference reference;
    file.users.add (&reference, true, true);    // users are not cached
    EXPECT_EQ (shows->cache.lastChangeTime, 0u);

    // The label is among the values the folder's cache keeps, so changing it on the file marks the
    // folder above.
    file.colorLabel.setColour (juce::Colours::red);
    EXPECT_NE (shows->cache.lastChangeTime, 0u);

    // lastModificationTime counts only when it is known.
    IsInsideVariableDependenciesDeclarator unknownTime (file.lastModificationTime);
    // The time must be unknown before the variables are declared, because whether it is declared
    // depends on its value at that moment.
    file.lastModificationTime.setValue (juce::Time());
    file.declareCachedVariables (unknownTime);
    EXPECT_FALSE (unknownTime.isInside());
}

} // namespace
} // namespace palvo
