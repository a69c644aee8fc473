// A folder as a composite file: the order in which its entries are listed, the rebuilding of its
// children from that listing, and its folder cache: where it lies, what it keeps, when it is read and
// written, and what a cache file from elsewhere cannot make it do.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Core/View.h"

#include <filesystem>

namespace palvo
{
namespace
{

/** A document of no particular content. */
class CompositeFileTestDocument : public Document {};

/** An object of another kind than a file, which counts how many are made. */
class CompositeFileTestStranger : public zek::Object
{
public:
    // The count runs on for the whole program and is not reset, so a test compares it with the
    // value it read shortly before.
    CompositeFileTestStranger()     { ++made; }
    static inline int made = 0;
};

// Its base is "Object", so an entry in a cache can name a registered class that is no kind of
// file.
class CompositeFileTestStrangerClass : public zek::CppClassOf<CompositeFileTestStranger, CompositeFileTestStrangerClass>
{ public: CompositeFileTestStrangerClass() : CppClassOf ({ "Object", false, {}, {} }) {} };

/** Tells when the object it observes is destroyed. */
class CompositeFileGoneView : public zek::View
{
public:
    // The flag lives in the view and not in the observed object, so it can still be read once that
    // object is gone.
    void objectDeleted (zek::Object&) override      { gone = true; }
    bool gone = false;
};

// The tests open a Directory for a folder made on the disk, work on it through the tree and close
// it again. Closing counts as a step of its own, since a directory that is destroyed writes its
// pending cache; where that is not wanted, `cache.lastChangeTime` is set to 0 first.
class SdkCompositeFileTest : public filetest::FileTreeTest
{
protected:
    /** Creates the files and folders (a name ending with "/" is a folder) inside the media folder's
        folder relative, which is made too. */
    juce::File makeFolder (const juce::String& relative, const juce::StringArray& entries)
    {
        // Each file gets the text "x", as the tests look at names and times and not at what files
        // hold. With an empty list just the folder is made. Failures are reported with EXPECT,
        // since googletest's ASSERT cannot be used in a function returning a value.
        const auto folder = mediaFolder.getChildFile (relative);
        folder.createDirectory();

        for (const auto& entry : entries)
        {
            if (entry.endsWithChar ('/'))
                EXPECT_TRUE (folder.getChildFile (entry.dropLastCharacters (1)).createDirectory().wasOk()) << entry;
            else
                EXPECT_TRUE (folder.getChildFile (entry).replaceWithText ("x")) << entry;
        }

        return folder;
    }

    /** A new directory for folder, in the tree below the media directory. */
    Directory& open (const juce::File& folder)
    {
        // The list of the media directory owns the object, so the reference is good until close().
        // The directory starts without children: they come from a listing or from a cache,
        // whichever the test asks for.
        auto* directory = new Directory (folder);
        media().files.append (directory, true);
        return *directory;
    }

    /** Takes directory out of the tree, which destroys it. */
    void close (Directory& directory)
    {
        // The list holds the last reference, so the caller's `directory` is dangling from here on.
        media().files.remove (&directory, true);
    }

    static juce::StringArray namesOf (const CompositeFile& composite)
    {
        juce::StringArray names;

        for (int i = 0; i < composite.getNumSubFiles(); ++i)
            names.add (composite.getSubFile (i)->getName());

        return names;
    }

    // Works on the path alone, so it can be asked before the folder has any cache and after the
    // directory object is gone.
    juce::File perUserCacheOf (const juce::File& folder) const   { return File::getCacheFile (folder, true); }

    // Without this registration an entry naming the class would be an unknown name, and the test
    // about strangers would not check what it is meant to.
    const enginetest::ScopedTestClasses classes { "CompositeFileTests",
                                                  { zek::registerClass<CompositeFileTestStrangerClass> ("CompositeFileTestStranger") } };

    zek::ExecutionContext& context()    { return rendering.getExecutionContext(); }

    void decentralize (bool on)         { root->configuration.mediaDirectoriesConfiguration.allowDecentralizedCache.setValue (on); }
};

//==============================================================================
TEST_F (SdkCompositeFileTest, AFolderListsPacksThenFoldersThenNamesWithoutExtensionThenTheRestLeavingOutWhatIsNoEntry)
{
    // In "hidden", "a.bin" is left out because "a" lies beside it, while "b.bin" has no such
    // neighbour and stays. In "packs" the four pack names come first in an order that is not
    // alphabetical, then "Zeta" as a folder, then the file "alpha". In "extension" case is ignored
    // except between equals, where "B.png" comes before "b.png".
    const struct { const char* folder; juce::StringArray entries; juce::StringArray expected; } cases[] =
    {
        { "hidden",   { "a", "a.bin", "b.bin", ".hidden", "_temp_x", "c.zek", ".git/", "_temp_folder/" }, { "a", "b.bin" } },
        { "bins",     { "Media.bin/", "Media.BIN/", "x.BIN", "y.bin" },                                  { "Media.BIN", "x.BIN", "y.bin" } },
        { "packs",    { "Zeta/", "Examples/", "Standard Pack/", "alpha", "Features/", "Dev Pack/" },
                      { "Standard Pack", "Features", "Examples", "Dev Pack", "Zeta", "alpha" } },
        { "extension", { "a.png", "Readme", "b.png", "B.png", "notes/" },                                { "notes", "Readme", "a.png", "B.png", "b.png" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        const auto folder = makeFolder (c.folder, c.entries);
        EXPECT_EQ (CompositeFile::getEntryNames (CompositeFile::listFolderEntries (folder)), c.expected);
    }

    // A folder holding ".content" is a document stored as a folder: no plain folder, among the files.
    const auto documents = makeFolder ("documents", { "Zulu/", "Show.compo/", "b.txt", "Aa" });
    // This file alone changes how "Show.compo" is treated. Its siblings show the result: "Zulu"
    // stays in front as a plain folder, while "Show.compo" sorts after "b.txt" as if it were a
    // file.
    ASSERT_TRUE (documents.getChildFile ("Show.compo/.content").replaceWithText ("{}"));
    const auto entries = CompositeFile::listFolderEntries (documents);
    EXPECT_EQ (CompositeFile::getEntryNames (entries), (juce::StringArray { "Zulu", "Aa", "b.txt", "Show.compo" }));
    // Asserted, since the indices 0 and 3 below would otherwise read past the end of the vector.
    ASSERT_EQ (entries.size(), 4u);
    EXPECT_TRUE (entries[0].isPlainFolder);
    EXPECT_FALSE (entries[3].isPlainFolder);

    // The file "a" was made by the first case of the table above.
    EXPECT_TRUE (CompositeFile::listFolderEntries (mediaFolder.getChildFile ("hidden/a")).empty()) << "a file lists nothing";
    EXPECT_TRUE (CompositeFile::listFolderEntries ({}).empty());
}

TEST_F (SdkCompositeFileTest, ARebuildKeepsTheChildrenListedAgainMakesTheNewOnesAndDropsTheRestInOneChange)
{
    // The names are given out of order, so the sequence found after the update comes from the
    // listing and not from the order in which they were made.
    const auto path = makeFolder ("Shows", { "b.txt", "a.txt", "Intro/" });
    auto& folder = open (path);

    folder.updateContent (context());
    EXPECT_EQ (namesOf (folder), (juce::StringArray { "Intro", "a.txt", "b.txt" }));
    EXPECT_NE (dynamic_cast<Directory*> (folder.getSubFile (0)), nullptr);
    EXPECT_NE (dynamic_cast<DataFile*> (folder.getSubFile (1)), nullptr);
    // A `lastChangeTime` of 0 stands for nothing waiting to be written. Several tests below set it
    // to 0 to keep a directory from writing its cache.
    EXPECT_NE (folder.cache.lastChangeTime, 0u) << "a rebuild is a change of the cache";

    // Kept to compare addresses after the second update: a child made anew under the same name
    // would have the right name and still fail.
    auto* kept = folder.getSubFile (1);
    CompositeFileGoneView removed;
    // Index 2 is "b.txt", which is deleted next. The view tells about the destruction, because the
    // child itself may not be touched once it is gone.
    removed.attach (*folder.getSubFile (2));

    // One file goes and one comes between two updates, so a single rebuild has to deal with both,
    // and the number of changes may rise by one and not by two.
    ASSERT_TRUE (path.getChildFile ("b.txt").deleteFile());
    ASSERT_TRUE (path.getChildFile ("c.txt").replaceWithText ("c"));
    const auto changesBefore = folder.files.getNumChanges();
    folder.updateContent (context());

    EXPECT_EQ (namesOf (folder), (juce::StringArray { "Intro", "a.txt", "c.txt" }));
    EXPECT_EQ (folder.getSubFile (1), kept) << "the same object";
    EXPECT_TRUE (removed.gone) << "a child no longer listed is destroyed";
    EXPECT_EQ (folder.files.getNumChanges(), changesBefore + 1) << "one change";
    // A child made during a rebuild has the list as its parent, like those that were there from
    // the start.
    EXPECT_EQ (folder.getSubFile (2)->getParent(), &folder.files);

    // Nothing new on the disk: nothing changes.
    folder.updateContent (context());
    EXPECT_EQ (folder.files.getNumChanges(), changesBefore + 1);
}

TEST_F (SdkCompositeFileTest, AChildFromACacheEntryIsItsClassWithItsCachedVariablesAndTheFoldersEditability)
{
    const auto path = makeFolder ("Looks", { "a.txt", "b.txt" });
    auto& folder = open (path);
    // Set before the child is made, since the child takes its state from the folder at that
    // moment: it comes out as activationRequested and not as active.
    folder.editable.setValue (zek::ActivationState::inactive);

    zek::ExecutionContext parsing;
    // The entry calls "a.txt" a Directory although it is a file on the disk, to see which of the
    // two decides. `nativeFile`, `files` and `numUsers` are not among the variables a cache keeps,
    // and the checks below show that they are passed over.
    const auto entry = zek::StateTextParser (parsing, "{fileClass=Directory, fileName=\"a.txt\", autoReload=true, "
                                                      "colorLabel={red=1., green=0., blue=0.}, nativeFile=\"/etc/passwd\", "
                                                      "files={{}}, numUsers=7}", "test").parseDocument();
    ASSERT_TRUE (entry);

    auto* child = folder.createChildFileFromState (context(), "a.txt", entry.get());
    ASSERT_NE (child, nullptr);
    // The child's reference count is 0 and no list holds it, so nothing would destroy it. The
    // deleter calls destroy(), also when an ASSERT leaves the test early.
    std::unique_ptr<zek::Object, void (*) (zek::Object*)> owner (child, [] (zek::Object* o) { o->destroy(); });

    EXPECT_NE (dynamic_cast<Directory*> (child), nullptr) << "the class the entry names";
    EXPECT_EQ (child->nativeFile.getFile(), path.getChildFile ("a.txt")) << "never the path an entry holds";
    EXPECT_TRUE (child->autoReload.getValue());
    EXPECT_EQ (child->colorLabel.getColour(), juce::Colours::red);
    EXPECT_EQ (child->getNumUsers(), 0) << "only the cached variables are read";
    EXPECT_EQ (child->getNumSubFiles(), 0);
    EXPECT_EQ (child->editable.getValue(), zek::ActivationState::activationRequested) << "held back by its folder";
    EXPECT_EQ (child->getParent(), &folder.files);
    EXPECT_EQ (child->getReferenceCount(), 0) << "counted, held by nobody yet";

    // What the cache names is made only when it is a kind of File other than DataFile itself.
    const struct { const char* fileClass; const char* expected; } classes[] =
    {
        { "DataFile",     "DataFile" },
        { "NoSuchClass",  "DataFile" },
        { "Engine",       "DataFile" },
        { "CompositeFile", "DataFile" },     // abstract: the folder makes it
        { "ElementPresetLibraryFile", "ElementPresetLibraryFile" },
    };

    for (const auto& c : classes)
    {
        SCOPED_TRACE (c.fileClass);
        // The entry holds nothing but the class, since the name is handed to
        // createChildFileFromState separately.
        const auto classEntry = zek::StateTextParser (parsing, juce::String ("{fileClass=") + c.fileClass + "}", "test").parseDocument();
        ASSERT_TRUE (classEntry);
        auto* made = folder.createChildFileFromState (context(), "b.txt", classEntry.get());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass()->getClassExpressionText(), c.expected);
        // Destroyed in every round, for the same reason as the child above: nobody holds it.
        made->destroy();
    }

    // With neither an entry nor a file there is nothing to tell which class to make, so the answer
    // is null and callers have to expect it.
    EXPECT_EQ (folder.createChildFileFromState (context(), "missing.txt", nullptr), nullptr) << "nothing on the disk, no entry";

    // An object of another kind is not even made.
    zek::findClass ("CompositeFileTestStranger")->getDefaultObject();
    const auto madeBefore = CompositeFileTestStranger::made;
    const auto strangerEntry = zek::StateTextParser (parsing, "{fileClass=CompositeFileTestStranger}", "test").parseDocument();
    ASSERT_TRUE (strangerEntry);
    auto* notAStranger = folder.createChildFileFromState (context(), "b.txt", strangerEntry.get());
    ASSERT_NE (notAStranger, nullptr);
    EXPECT_EQ (CompositeFileTestStranger::made, madeBefore);
    notAStranger->destroy();
}

TEST_F (SdkCompositeFileTest, AFolderReopenedComesBackFromItsCacheWithoutProbingItsFiles)
{
    // Holds the file clock still, so no delayed write of the cache falls due in the middle of the
    // test.
    filetest::ManualFileClock clock;
    const auto path = makeFolder ("Shows", { "clip.txt", "notes.txt", "Intro/" });
    // A time in whole seconds, which the test can put back on the folder as it was.
    ASSERT_TRUE (path.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::seconds (60)));
    auto& first = open (path);
    // True means the folder was found changed and has been listed. A new directory has no time
    // yet, so its first check lists.
    ASSERT_TRUE (first.checkModificationTime());
    ASSERT_EQ (first.getNumSubFiles(), 3);
    // The order is Intro, clip.txt, notes.txt, so the colour goes to "clip.txt" and the reload
    // flag to "notes.txt", while Intro keeps its defaults. The three entries read back below
    // differ accordingly.
    first.getSubFile (1)->colorLabel.setColour (juce::Colours::red);
    first.getSubFile (2)->autoReload.setValue (true);
    // Kept for later, when the folder has to look untouched although something in it was deleted.
    const auto folderTime = first.lastModificationTime.getValue();

    close (first);      // writes its pending change at once
    const auto cacheFile = perUserCacheOf (path);
    ASSERT_TRUE (cacheFile.existsAsFile()) << "under the digest of the folder's path";
    EXPECT_EQ (cacheFile.getFileName(), File::hashPathForCache (path.getFullPathName()) + ".dat");

    // Only what differs from the defaults is kept, after the class and the name.
    zek::ExecutionContext reading;
    // Read as a plain State and not through a directory, so the checks see the layout of the file
    // itself: the program's version first, then the folder's time, then the entries.
    const auto stored = zek::State::readFromFile (reading, cacheFile);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getVariableName (0), "softwareVersion");
    EXPECT_EQ (stored->getVariableName (1), "lastModificationTime");
    EXPECT_EQ (stored->getVariableName (2), "files");
    auto* entries = stored->findVariableValuePointer ("files");
    ASSERT_NE (entries, nullptr);
    ASSERT_EQ (entries->getNumVariables(), 3);
    auto* intro = entries->getVariableValuePointer (0);
    // Intro has nothing but its class and its name, as all its other values are the defaults. A
    // third variable here would mean that defaults are being stored.
    EXPECT_EQ (intro->getNumVariables(), 2) << intro->toString();
    EXPECT_EQ (intro->getVariableName (0), "fileClass");
    EXPECT_EQ (intro->getVariableValuePointer (0)->getClassValue(), zek::findClass ("Directory"));
    EXPECT_EQ (intro->findVariableValuePointer ("fileName")->getString(), "Intro");
    EXPECT_NE (entries->getVariableValuePointer (1)->findVariableValuePointer ("colorLabel"), nullptr);
    EXPECT_EQ (entries->getVariableValuePointer (1)->findVariableValuePointer ("autoReload"), nullptr);
    EXPECT_NE (entries->getVariableValuePointer (2)->findVariableValuePointer ("lastModificationTime"), nullptr) << "checked once";

    // A folder gone since is still there when the folder comes back: its entry names its class, and
    // nothing was asked of the disk (a plain data file, whose kind nobody knew, is looked at again).
    ASSERT_TRUE (path.getChildFile ("Intro").deleteRecursively());
    ASSERT_TRUE (path.setLastModificationTime (folderTime));
    auto& again = open (path);
    lines.clear();
    // The check reads the cache first and so compares the disk with the time stored there. They
    // are equal, so it answers false and does not list.
    EXPECT_FALSE (again.checkModificationTime()) << "the folder's time came back with the cache";
    EXPECT_EQ (namesOf (again), (juce::StringArray { "Intro", "clip.txt", "notes.txt" }));
    EXPECT_EQ (again.getSubFile (1)->colorLabel.getColour(), juce::Colours::red);
    EXPECT_TRUE (again.getSubFile (2)->autoReload.getValue());
    EXPECT_NE (dynamic_cast<Directory*> (again.getSubFile (0)), nullptr);
    EXPECT_TRUE (lines.contains ("enter Load Media\\Shows")) << lines.joinIntoString ("\n");
    // If reading set a change time, every folder that is opened would write its cache again for
    // nothing.
    EXPECT_EQ (again.cache.lastChangeTime, 0u) << "reading is no change";

    // Once changed on the disk, the next check lists the folder.
    ASSERT_TRUE (path.setLastModificationTime (folderTime + juce::RelativeTime::seconds (10)));
    // Ten seconds more make the times differ, so the folder is listed and Intro, which was gone
    // all along, disappears.
    EXPECT_TRUE (again.checkModificationTime());
    EXPECT_EQ (namesOf (again), (juce::StringArray { "clip.txt", "notes.txt" }));
}

TEST_F (SdkCompositeFileTest, ACacheFileIsReadByItsShapeAndItsEntriesByTheirNames)
{
    // Four files lie on the disk and the texts below name fewer, so a directory that listed the
    // folder instead of reading the cache would be noticed.
    const auto path = makeFolder ("Read", { "a.txt", "b.txt", "c.txt", "d.txt" });
    const auto cacheFile = perUserCacheOf (path);
    ASSERT_TRUE (cacheFile.getParentDirectory().createDirectory());

    // `read` is true when "files" holds a list, even an empty one, and false when it is missing or
    // a number, or when the text is something else. Within a list bad entries are passed over one
    // by one: no name, an empty name, a number, ".", "..", or a name with a slash or backslash. An
    // unknown class does not cost an entry its place, and "c.txt" given twice makes one child.
    const struct { const char* text; bool read; const char* children; } cases[] =
    {
        { "{softwareVersion={programName=\"Other\", majorVersion=99}, files={{fileName=\"a.txt\"}}}", true, "a.txt" },
        { "{files={{fileClass=DataFile}, {fileName=\"\"}, {fileName=3}, {fileName=\"b.txt\", fileClass=NoSuchClass}}}", true, "b.txt" },
        { "{files={{fileName=\"../../etc/passwd\", fileClass=Directory}, {fileName=\"x/a.txt\", fileClass=DataFile}, "
          "{fileName=\"..\", fileClass=Directory}, {fileName=\".\", fileClass=Directory}, {fileName=\"a\\\\b\", fileClass=Directory}, "
          "{fileName=\"c.txt\", fileClass=Engine}, {fileName=\"c.txt\"}}}", true, "c.txt" },
        { "{files={}}",                          true,  "" },
        { "{lastModificationTime={}}",            false, "" },
        { "{files=3}",                           false, "" },
        { "[1, 2]",                              false, "" },
        { "this is not a cache",                 false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ASSERT_TRUE (cacheFile.replaceWithText (c.text));
        auto& folder = open (path);
        lines.clear();
        // readCache is called directly, so the answer is about this text alone and no check of the
        // folder's time comes in between.
        EXPECT_EQ (folder.cache.readCache (context(), cacheFile), c.read) << lines.joinIntoString ("\n");
        EXPECT_EQ (namesOf (folder).joinIntoString (","), c.children);

        for (int i = 0; i < folder.getNumSubFiles(); ++i)
        {
            EXPECT_EQ (folder.getSubFile (i)->nativeFile.getFile().getParentDirectory(), path) << "nothing outside the folder";
            EXPECT_NE (dynamic_cast<DataFile*> (folder.getSubFile (i)), nullptr);
        }

        // The children go before the directory is closed, and the next round opens a new one,
        // because a composite that has children reads no cache.
        folder.files.clear (false);
        close (folder);
    }

    // "files" void: no children, read. A composite that has children reads nothing.
    ASSERT_TRUE (cacheFile.replaceWithText ("{files=void, lastModificationTime=void}"));
    auto& folder = open (path);
    EXPECT_TRUE (folder.cache.readCache (context(), cacheFile));
    EXPECT_EQ (folder.getNumSubFiles(), 0);

    ASSERT_TRUE (cacheFile.replaceWithText ("{files={{fileName=\"a.txt\"}}}"));
    // Now the children come from the disk, all four of them. The cache names one, so if it were
    // read after all the number would change.
    folder.loadOwnEntries();
    ASSERT_EQ (folder.getNumSubFiles(), 4);
    EXPECT_FALSE (folder.cache.readCache (context(), cacheFile));
    EXPECT_EQ (folder.getNumSubFiles(), 4);
}

TEST_F (SdkCompositeFileTest, AnUnreadableCacheMakesTheFirstCheckListTheFolderAndAMissingOneChangesNothing)
{
    const auto path = makeFolder ("Check", { "a.txt" });

    // No cache at all: the time stays for the check, which then lists the folder.
    auto& plain = open (path);
    plain.lastModificationTime.setValue (juce::Time (2026, 1, 1, 0, 0));
    // `loaded` is set even though there was no file, so the search for a cache is over after one
    // attempt.
    plain.cache.loadOnce (context());
    EXPECT_TRUE (plain.cache.loaded);
    EXPECT_EQ (plain.lastModificationTime.getValue(), juce::Time (2026, 1, 1, 0, 0));
    // Emptying the list may count as a change, so the change time is reset after it and not
    // before. Otherwise closing would write a cache file, and the next part has to start from its
    // own.
    plain.files.clear (false);
    plain.cache.lastChangeTime = 0;
    close (plain);

    // A cache without "files": the time is forgotten, so that the folder is listed.
    const auto cacheFile = perUserCacheOf (path);
    ASSERT_TRUE (cacheFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (cacheFile.replaceWithText ("{lastModificationTime=}"));
    auto& broken = open (path);
    // The folder's real time is set, which would make the next check find nothing to do. Loading
    // the broken cache puts it back to the zero time, so that the check lists the folder after
    // all.
    broken.lastModificationTime.setValue (path.getLastModificationTime());
    broken.cache.loadOnce (context());
    EXPECT_EQ (broken.lastModificationTime.getValue(), juce::Time());
    broken.cache.loadOnce (context());
    broken.files.clear (false);
    broken.cache.lastChangeTime = 0;
    close (broken);

    // Too large, or at the bound of entries: read no further.
    std::filesystem::resize_file (cacheFile.getFullPathName().toStdString(), 50 * 1024 * 1024);
    auto& huge = open (path);
    lines.clear();
    EXPECT_FALSE (huge.cache.readCache (context(), cacheFile));
    EXPECT_EQ (filetest::linesContaining (lines, "warning Folder cache").size(), 1) << lines.joinIntoString ("\n");
    EXPECT_EQ (huge.getNumSubFiles(), 0);

    // The list is built in memory and handed over as a State, so the limit on entries is tested
    // apart from the limit on the size of the file.
    auto tooMany = zek::makeState(), list = zek::makeState();
    tooMany->setType (zek::State::Type::variables);
    list->setType (zek::State::Type::variables);
    list->reserveVariables (CompositeFileCache::maxCacheEntries + 1);

    // These entries have no name and make no children, but each one uses up a place. The named
    // entry that follows therefore has the index maxCacheEntries, the first one past the bound.
    for (int i = 0; i < CompositeFileCache::maxCacheEntries; ++i)
        list->addUnnamedVariable (zek::makeState());

    auto last = zek::makeState();
    last->setType (zek::State::Type::variables);
    last->addVariable ("fileName", zek::makeState ("a.txt"));
    list->addUnnamedVariable (last);
    tooMany->addVariable ("files", list);
    // Reading stops at the bound without counting as a failure. "a.txt" lies on the disk and its
    // entry is well formed, so it is missing for its position alone.
    EXPECT_TRUE (huge.cache.restoreFromState (context(), *tooMany));
    EXPECT_EQ (huge.getNumSubFiles(), 0) << "the entry after the bound is not read";
    huge.cache.lastChangeTime = 0;
    close (huge);
}

TEST_F (SdkCompositeFileTest, AChangeIsWrittenAtTheFirstCheckMoreThanFiveSecondsLaterAndAtDestruction)
{
    // The steps of 5000 and 1 ms below are made on this clock, so the limit can be hit exactly and
    // without waiting.
    filetest::ManualFileClock clock;
    const auto path = makeFolder ("Debounce", { "a.txt" });
    const auto cacheFile = perUserCacheOf (path);
    auto& folder = open (path);
    folder.updateContent (context());
    // Asserted not to be 0, since 0 means that nothing is pending and the two checks below would
    // then prove nothing.
    const auto changedAt = folder.cache.lastChangeTime;
    ASSERT_NE (changedAt, 0u);

    // The limit itself is still too early, because the write needs more than 5000 ms since the
    // change. The further step of 1 ms makes 5001 and brings it about.
    clock.advance (5000);
    folder.checkAutoReload (context());
    EXPECT_FALSE (cacheFile.exists()) << "5000 ms after the change";

    clock.advance (1);
    folder.checkAutoReload (context());
    EXPECT_TRUE (cacheFile.existsAsFile()) << "5001 ms after the change";
    // Writing clears the pending change, so later checks leave the file alone until something
    // changes again.
    EXPECT_EQ (folder.cache.lastChangeTime, 0u);

    // A burst of changes costs one write, and destruction writes what is pending at once.
    ASSERT_TRUE (cacheFile.deleteFile());
    // The clock stands still between the changes and the check, so nothing is due and the file
    // must not appear until close().
    folder.getSubFile (0)->colorLabel.setColour (juce::Colours::blue);
    folder.getSubFile (0)->colorLabel.setColour (juce::Colours::green);
    folder.checkAutoReload (context());
    EXPECT_FALSE (cacheFile.exists());
    close (folder);
    EXPECT_TRUE (cacheFile.existsAsFile());

    // A folder that is gone gets no cache back.
    auto& gone = open (path);
    // The update leaves a change pending, so close() has a reason to write. With the folder gone
    // it must not, neither the file nor the folders leading to it.
    gone.updateContent (context());
    ASSERT_TRUE (cacheFile.deleteFile());
    ASSERT_TRUE (path.deleteRecursively());
    close (gone);
    EXPECT_FALSE (cacheFile.exists());
    EXPECT_FALSE (path.exists());
}

TEST_F (SdkCompositeFileTest, ADecentralizedCacheIsWrittenInTheFolderWhileAnExistingPerUserOneIsStillReadFirst)
{
    const auto path = makeFolder ("Beside", { "a.txt", "b.txt" });
    const auto central = perUserCacheOf (path), beside = path.getChildFile (".palvo/cache.dat");
    decentralize (true);

    auto& folder = open (path);
    // The argument separates two questions: true asks where a cache is to be written, false where
    // there is one to read. Before the first write the second has no answer and gives an empty
    // File.
    EXPECT_EQ (folder.cache.locateCacheFile (true), beside);
    EXPECT_EQ (folder.cache.locateCacheFile (false), juce::File()) << "none there yet";
    folder.updateContent (context());
    close (folder);
    EXPECT_TRUE (beside.existsAsFile());
    EXPECT_FALSE (central.exists());
    EXPECT_EQ (CompositeFile::getEntryNames (CompositeFile::listFolderEntries (path)), (juce::StringArray { "a.txt", "b.txt" }))
        << "the cache's folder is no entry";

    ASSERT_TRUE (central.getParentDirectory().createDirectory());
    // The per-user file names "b.txt" alone while the one in the folder has both files, so the
    // list of children tells which of the two was read.
    ASSERT_TRUE (central.replaceWithText ("{files={{fileName=\"b.txt\"}}}"));
    auto& again = open (path);
    EXPECT_EQ (again.cache.locateCacheFile (false), central);
    again.cache.loadOnce (context());
    EXPECT_EQ (namesOf (again), juce::StringArray ("b.txt"));
    // Reset so that closing does not write over the cache in the folder, whatever loading may have
    // left pending.
    again.cache.lastChangeTime = 0;
    close (again);

    // Renamed or moved, a composite writes where its new folder says.
    auto& moving = open (path);
    // The per-user file is still there and would be read first, but writing goes into the folder
    // all the same.
    EXPECT_EQ (moving.cache.getWritableCacheFile(), beside);
    const auto other = makeFolder ("Elsewhere", {});
    // The place to write follows `nativeFile` each time it is asked for. If it were remembered
    // from the first call, a moved folder would go on writing into its old one.
    moving.nativeFile.setFile (other);
    EXPECT_EQ (moving.cache.getWritableCacheFile(), other.getChildFile (".palvo/cache.dat"));
    close (moving);
}

TEST_F (SdkCompositeFileTest, ClearingTheCacheDeletesItsCompanionFirstAndEveryDescendantsCache)
{
    const auto path = makeFolder ("Clear", { "Sub/", "a.txt" });
    auto& folder = open (path);
    // The check lists the folder, which gives it the child "Sub", at index 0 because folders come
    // first.
    ASSERT_TRUE (folder.checkModificationTime());
    auto* sub = dynamic_cast<Directory*> (folder.getSubFile (0));
    ASSERT_NE (sub, nullptr);

    // Both composites get a cache file and a companion, whose name is the cache's with ".bin"
    // added. They are written by hand, so the test does not depend on when a cache would be saved.
    for (auto* composite : std::initializer_list<CompositeFile*> { &folder, sub })
    {
        const auto file = composite->cache.getWritableCacheFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("{files=}"));
        ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".bin").replaceWithText ("bytes"));
    }

    const auto cacheFile = folder.cache.getWritableCacheFile();
    // Drops what was logged before, so that the lines counted below are the deletions made by
    // clearCache().
    lines.clear();
    folder.clearCache();

    const auto deletions = filetest::linesContaining (lines, "enter Delete file ");
    // Two composites with two files each make four deletions. The folder's own are the last two,
    // after those of "Sub", and its companion goes before its cache file.
    ASSERT_EQ (deletions.size(), 4) << lines.joinIntoString ("\n");
    EXPECT_EQ (deletions[2], "enter Delete file " + cacheFile.getFullPathName() + ".bin");
    EXPECT_EQ (deletions[3], "enter Delete file " + cacheFile.getFullPathName());
    EXPECT_FALSE (cacheFile.exists());
    EXPECT_FALSE (sub->cache.getWritableCacheFile().exists()) << "every descendant's too";
    EXPECT_TRUE (folder.cache.loaded) << "what was read stays read";
    // Without this, closing could write the cache that the test has just seen deleted.
    folder.cache.lastChangeTime = 0;
    close (folder);
}

TEST_F (SdkCompositeFileTest, InsideAnEngineTheCacheReachesTheDiskThroughTheVolumesStorageDevice)
{
    // The root object of the engine space is what makes saving take the way through a device. In
    // the tests above there is no engine, and the file is there as soon as the save returns.
    auto* engine = new Engine();
    rendering.engineSpace.setRootObject (engine, true);

    const auto path = makeFolder ("Engine", { "a.txt" });
    auto& folder = open (path);
    folder.updateContent (context());
    // Asks for the write at once, without the wait of five seconds that checkAutoReload observes.
    folder.cache.saveIfChanged (context(), false);

    // No device was added by the test, so the one found here was made for the save.
    ASSERT_EQ (engine->devices.getNumElements(), 1);
    auto* device = dynamic_cast<StorageDevice*> (engine->devices.getTypedElement (0));
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isOpen());

    // Closing waits until what was handed over is written, so the file can be looked for in the
    // next lines without a delay or a poll.
    device->closeIfOpen();       // its service writes what it was handed first
    const auto cacheFile = perUserCacheOf (path);
    EXPECT_TRUE (cacheFile.existsAsFile());

    // A device that takes nothing more leaves the file to be written here.
    ASSERT_TRUE (cacheFile.deleteFile());
    // A new change is needed, because the save before has cleared the pending one and
    // saveIfChanged would have nothing to do.
    folder.getSubFile (0)->colorLabel.setColour (juce::Colours::red);
    folder.cache.saveIfChanged (context(), false);
    EXPECT_TRUE (cacheFile.existsAsFile());
    EXPECT_EQ (engine->devices.getNumElements(), 1);

    // The directory goes while the engine is still there, since its destruction may write a cache
    // and that asks for the engine's devices.
    close (folder);
    rendering.engineSpace.clear();
}

TEST_F (SdkCompositeFileTest, DocumentsAndPresetLibrariesListTheirFoldersAndAnUnsavedDocumentNothing)
{
    // The listing leaves out ".content" and ".versions" for their leading dot, and "Textures"
    // comes before "Scene.scene" as a folder.
    const auto path = makeFolder ("Show.compo", { "Scene.scene", ".content", ".versions/", "Textures/" });
    auto* document = new CompositeFileTestDocument();
    document->nativeFile.setFile (path);
    media().files.append (document, true);

    juce::StringArray names;
    document->listChildNames (names);
    EXPECT_EQ (names, (juce::StringArray { "Textures", "Scene.scene" }));

    // The same document among the unsaved ones has no folder to list.
    document->addReference();
    media().files.remove (document, true);
    root->unsavedDocuments.append (document, true);
    document->releaseReference (false);
    // The array is used again and emptied each time, so that names from the call before cannot
    // pass for new ones.
    names.clear();
    document->listChildNames (names);
    EXPECT_TRUE (names.isEmpty());

    const auto presets = makeFolder ("Looks.presets", { "Layer.preset" });
    auto library = File::createForNativeFile (presets);
    names.clear();
    // The cast to a reference throws if the file made for "Looks.presets" is no composite, which
    // fails the test at this point instead of going on with a null pointer.
    dynamic_cast<CompositeFile&> (*library).listChildNames (names);
    EXPECT_EQ (names, juce::StringArray ("Layer.preset"));
}

} // namespace
} // namespace palvo
