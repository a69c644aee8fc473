// The engine's long tasks on the data tree: the cache task brings every file below some directories up
// to date and waits for their previews; a media directory without a folder cache starts one for
// itself; the consolidation gathers what a document uses into one folder, rewriting its references.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/ConsolidateDocumentTask.h"
#include "PalvoSDK/File/ConsolidateElementVisitor.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{

/** The State text of a document whose content uses the files at paths, one child element each (the
    first inactive, which a consolidation gathers all the same). */
juce::String consolidationDocumentText (const juce::StringArray& paths)
{
    // With the one path "Media/a.png" the child reads => 'ContentTestGenerator {label = "user 0",
    // file = "Media/a.png", activation = inactive}. Paths are put between the quotes as they are,
    // so a path holding a double quote would end its text early and spoil the whole document.
    juce::StringArray children;

    for (int i = 0; i < paths.size(); ++i)
        children.add ("=> 'ContentTestGenerator {label = \"user " + juce::String (i) + "\", file = \"" + paths[i] + "\""
                      + (i == 0 ? ", activation = inactive" : "") + "}");

    // The three closing braces end the list of children, the generator "show" and the document, in
    // that order. Without paths the list is written as {}, which gives a document that uses no
    // file.
    return "{content = => 'ContentTestGenerator {label = \"show\", children = {" + children.joinIntoString (", ") + "}}}";
}

/** A list of texts as one text, which a failed comparison prints. */
juce::String consolidationJoined (const juce::StringArray& texts)
{
    // Two texts "a" and "b" give "[a] [b]". An empty list and a list of one empty text both give
    // "[]", so where that difference matters the number of texts has to be compared as well.
    return "[" + texts.joinIntoString ("] [") + "]";
}

/** The data tree of the file tests with an engine, whose task group receives the tasks. */
class SdkCacheAndConsolidationTest : public filetest::EngineFileTreeTest
{
protected:
    // A destructor's body runs before the members are destroyed, so the trees are emptied while
    // `classes` still exists. Left to the base class, the clearing would come after `classes` is
    // gone.
    ~SdkCacheAndConsolidationTest() override
    {
        // Before the test classes go.
        clearTrees();
    }

    /** A new task of the class, held by the engine's task group. */
    template <class T>
    T& addTask (T* task)
    {
        // The group keeps the task alive, and the reference handed back rests on that hold: it
        // must not be used after the group has been cleared, which some tests do halfway.
        engine->tasks.tasks.append (task, true);
        return *task;
    }

    /** The tasks of a class in the engine's group, in order. */
    template <class T>
    std::vector<T*> tasksOf()
    {
        // The answer is a snapshot. A consolidation that ends may append another task to the
        // group, so callers ask again after running one instead of keeping an earlier list.
        std::vector<T*> found;

        for (int i = 0; i < engine->tasks.tasks.getNumElements(); ++i)
            if (auto* task = dynamic_cast<T*> (engine->tasks.tasks.getElement (i)))
                found.push_back (task);

        return found;
    }

    /** The progression texts of updates of task until it ends (at most limit), without the remaining
        time the task group appends. */
    static juce::StringArray runTexts (zek::Task& task, int limit = 100)
    {
        // Each update adds one text, so the size of the list is also the number of updates the
        // task took: a single text means that it ended in its first update. A task that has
        // already ended gives an empty list, and one that does not end gives `limit` texts, the
        // last of which is no final one.
        juce::StringArray texts;

        for (int i = 0; i < limit && task.state.getValue() != zek::TaskState::terminated; ++i)
        {
            task.update();
            // When the remaining time is not there, the whole text is kept, since
            // upToFirstOccurrenceOf returns everything if it finds nothing to stop at.
            texts.add (task.progressionString.get().upToFirstOccurrenceOf ("    (Remaining", false, false));
        }

        return texts;
    }

    /** Writes a document of the media folder and answers its object in the tree. */
    Document& addConsolidationDocument (const juce::String& path, const juce::StringArray& usedPaths)
    {
        return addMediaDocument (path, consolidationDocumentText (usedPaths));
    }

    /** The paths of the file references of the children of a content. */
    static juce::StringArray childPaths (zek::Object* content)
    {
        // A null content, or one of another class, gives an empty list rather than a crash,
        // because dynamic_cast of either yields null. After a failed opening the comparison then
        // fails with readable texts.
        juce::StringArray paths;

        if (auto* generator = dynamic_cast<filetest::ContentTestGenerator*> (content))
            for (int i = 0; i < generator->children.getNumElements(); ++i)
                if (auto* child = dynamic_cast<filetest::ContentTestGenerator*> (generator->children.getElement (i)))
                    paths.add (child->file.getPath());

        return paths;
    }

    /** The native paths of the files the references of the children of a content point at. */
    static juce::StringArray childFiles (zek::Object* content)
    {
        // A reference without a file adds "none" instead of being left out, so that index i in the
        // list stays the i-th child of the test class and two lists can be compared place by
        // place.
        juce::StringArray paths;

        if (auto* generator = dynamic_cast<filetest::ContentTestGenerator*> (content))
            for (int i = 0; i < generator->children.getNumElements(); ++i)
                if (auto* child = dynamic_cast<filetest::ContentTestGenerator*> (generator->children.getElement (i)))
                    paths.add (child->file.getFile (false) != nullptr ? child->file.getFile (false)->nativeFile.getFile().getFullPathName() : "none");

        return paths;
    }

    /** The paths the document State at folder/.content stores for its children's files. */
    juce::StringArray writtenChildPaths (const juce::File& folder)
    {
        // A separate Document reads the folder from the disk, outside the tree, so the answer is
        // what was written and not what an object already open in the tree holds.
        Document reader (folder, zek::findClass ("ContentTestGenerator"));
        zek::SuccessStatus status;
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // cannot stand in a function that returns one. The paths are taken as strings before
        // unload(), after which the content may no longer be used.
        EXPECT_TRUE (reader.open (status, {})) << status.toString();
        const auto paths = childPaths (reader.getContent());
        reader.unload();
        return paths;
    }

    /** Waits until the storage devices have answered outcomes saves, then hands their outcomes on. */
    void finishConsolidationWrites (int outcomes)
    {
        // The wait is bounded to 20000 ms, so a device that does not answer fails the expectation
        // below instead of hanging the test run.
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        while (rendering.getNumQueuedMessages() < outcomes && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        EXPECT_GE (rendering.getNumQueuedMessages(), outcomes) << "the device answers each save";
        // Dispatching comes after the wait, because an outcome that has not been queued yet would
        // not be handed on by this call. Tests that look at the results of a save on the disk or
        // in the task call this helper first.
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    // googletest builds a new fixture for each test, so the class is registered anew each time.
    // The document texts name 'ContentTestGenerator, and they can be read only while that name is
    // known.
    const enginetest::ScopedTestClasses classes { "CacheAndConsolidationTests",
                                                  { zek::registerClass<filetest::ContentTestGeneratorClass> ("ContentTestGenerator") } };
};

//==============================================================================
TEST (SdkMetadataFile, TheDataTreesOwnFilesAreMetadata)
{
    // The false cases mark the limits of the rule. Names match whole, so ".palvo2", "my.palvo" and
    // ".contents" are ordinary; ".bin" matches in lower case, so "a.BIN" is ordinary; and the
    // ending counts on the file itself, so a file inside "/m.bin" is ordinary. A ".palvo" folder
    // anywhere above makes a file metadata, with either kind of slash.
    struct Case { const char* path; bool metadata; };
    const Case cases[] =
    {
        { "/m/Show.compo/.content",         true },
        { "/m/.palvo",                      true },
        { "/m/.palvo/cache.dat",            true },
        { "C:\\m\\.palvo\\x.jpg",           true },
        { "/m/Intro.compo.bin",             true },
        { "/m/Looks.preset",                true },
        { "/m/state.zek",                   true },
        { "/m/a.png",                       false },
        { "/m/a.BIN",                       false },
        { "/m/.palvo2/a.png",               false },
        { "/m/my.palvo",                    false },
        { "/m/bin",                         false },
        { "/m/.contents",                   false },
        { "/m.bin/a.png",                   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isMetadataFile (c.path), c.metadata) << c.path;
}

TEST (SdkConsolidatedPaths, TheFoldersSharedByAllReferencesAreDroppedAndTheRestJoinedWithBackslashes)
{
    // In the first case both paths lie in Media and Images, so both folders go and "a.png" and
    // "b\c.png" remain. The file name does not count as a shared folder, which is why a single
    // path, or the same path twice, still keeps "a.png". One path without a folder, as in {
    // "a.png", "Media/b.png" }, means nothing is shared, and the others keep their folders.
    struct Case { juce::StringArray paths; juce::StringArray expected; };
    const Case cases[] =
    {
        { { "Media/Images/a.png", "Media/Images/b/c.png" },     { "a.png", "b\\c.png" } },
        { { "Media/Images/a.png" },                             { "a.png" } },
        { { "Media/Images/a.png", "Other/x.png" },              { "Media\\Images\\a.png", "Other\\x.png" } },
        { { "Media/a.png", "Media/a.png" },                     { "a.png", "a.png" } },
        { { "a.png", "Media/b.png" },                           { "a.png", "Media\\b.png" } },
        { { "Media\\Images\\a.png", "Media/Images//d/e.png" },  { "a.png", "d\\e.png" } },
        { { "Media/ /Images/a.png", "Media/Images/b.png" },     { "a.png", "b.png" } },
        // Nothing leads out of the folder the files are gathered into.
        { { "Media/../../etc/passwd" },                         { "passwd" } },
        { { "../x.png", "./Media/y.png" },                      { "x.png", "Media\\y.png" } },
        { {},                                                   {} },
    };

    for (const auto& c : cases)
    {
        // The trace names the input list in a failure, which would otherwise show the two result
        // lists alone.
        SCOPED_TRACE (c.paths.joinIntoString (" | "));
        EXPECT_EQ (ConsolidateElementVisitor::getConsolidatedPaths (c.paths), c.expected);
    }

    // The same rule seen from the target's side: a backslash separates folders on every platform,
    // giving folder/b/c.png, and the ".." parts are dropped instead of followed, so "..\..\x"
    // lands at folder/x.
    const juce::File folder ("/gathered");
    EXPECT_EQ (ConsolidateElementVisitor::getTargetInside (folder, "b\\c.png"), folder.getChildFile ("b").getChildFile ("c.png"));
    EXPECT_EQ (ConsolidateElementVisitor::getTargetInside (folder, "..\\..\\x"), folder.getChildFile ("x"));
}

//==============================================================================
TEST_F (SdkCacheAndConsolidationTest, BothTasksAreConcreteEngineTasksWithTheirVariablesAfterTheTasks)
{
    // These eight pairs are what both tasks have in common. Kept in one place, a variable added to
    // the common part needs one change here and none in the two expectations.
    const std::vector<std::pair<const char*, const char*>> taskVariables
        { { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" }, { "progressionString", "String" },
          { "status", "SuccessStatus" }, { "state", "TaskState" }, { "relatedFile", "NativeFile" },
          { "image", "OwnedColor2dBuffer" } };
    // The lambda copies the common list before appending, so the first call leaves it as it was
    // for the second. A cache task is thus expected with nine variables and a consolidation with
    // ten.
    auto withTaskVariables = [&] (std::vector<std::pair<const char*, const char*>> own)
    {
        auto all = taskVariables;
        all.insert (all.end(), own.begin(), own.end());
        return all;
    };

    zek::declarationstest::expectDeclaration ({ "ComputeCacheTask", "PalvoTask", false,
                                                withTaskVariables ({ { "directories", "StringVector" } }) });
    zek::declarationstest::expectDeclaration ({ "ConsolidateDocumentTask", "PalvoTask", false,
                                                withTaskVariables ({ { "document", "WeakPointer(Document)" },
                                                                     { "destination", "NativeFile" } }) });
}

TEST_F (SdkCacheAndConsolidationTest, ACacheTaskWithoutDirectoriesFails)
{
    // The task is made by name through its class, as a State text would make it, and not with new,
    // so the class's own way of creating objects is covered as well.
    auto& task = addTask (dynamic_cast<ComputeCacheTask*> (zek::findClass ("ComputeCacheTask")->createObject()));
    // One text and no more: the task ends in its first update instead of going round with nothing
    // to do.
    EXPECT_EQ (runTexts (task), juce::StringArray ("Error: No specified directory"));
    EXPECT_TRUE (task.status.isError());
}

TEST_F (SdkCacheAndConsolidationTest, ACacheTaskCountsTheOrdinaryFilesThenWaitsForThePreviews)
{
    // Three ordinary files and two below ".palvo". If the latter were counted, the total checked
    // further down would be larger than 3.
    for (auto* name : { "a.txt", "b.txt", "c.txt", ".palvo/cache.dat", ".palvo/a.txt.jpg" })
    {
        // The folder has to exist before the text is written, since replaceWithText does not make
        // missing parents. For a name without a folder this asks for the media folder itself,
        // which does no harm when it is already there.
        mediaFolder.getChildFile (name).getParentDirectory().createDirectory();
        ASSERT_TRUE (mediaFolder.getChildFile (name).replaceWithText ("x"));
    }

    // The test does not update this task itself. It is there for its queue, which the test fills
    // and empties by hand to decide how long the cache task has to wait.
    auto& previews = addTask (new ComputeFilePreviewsTask());
    auto& task = addTask (new ComputeCacheTask (dynamic_cast<MediaDirectory&> (media())));
    EXPECT_EQ (task.name.get(), "Cache Media");
    EXPECT_EQ (task.directories.toStringArray(), juce::StringArray ("Media"));

    task.update();      // initialises
    EXPECT_EQ (task.getNumListedFiles(), 3u) << "the folder \".palvo\" and what it holds are not counted";

    // One queued preview keeps the task going once every file is up to date.
    previews.filesToPreview.add (&media(), true, true);
    juce::StringArray texts;

    // A fixed number of updates instead of runTexts, because with a preview in the queue the task
    // would not end and runTexts would go on to its limit of 100. Three updates take one file
    // each, and the fourth finds no file left and waits.
    for (int i = 0; i < 4; ++i)
    {
        task.update();
        texts.add (task.progressionString.get().upToFirstOccurrenceOf ("    (Remaining", false, false));
    }

    EXPECT_EQ (consolidationJoined (texts), consolidationJoined (juce::StringArray ({ "1/3 Files", "2/3 Files", "3/3 Files", "Making previews..." })));
    // All three files are done and yet the value is 2/3: the last third belongs to the previews,
    // and the value reaches 1 when the task ends. The tolerance allows for rounding in the
    // division.
    EXPECT_NEAR (task.progression.getValue(), 2.0 / 3.0, 1e-9);

    for (auto* name : { "a.txt", "b.txt", "c.txt" })
    {
        auto* file = root->getFile (mediaFolder.getChildFile (name), false);
        ASSERT_NE (file, nullptr) << name;
        // A default juce::Time is the zero time, which here stands for a file that has not been
        // brought up to date.
        EXPECT_NE (file->lastCachedTime.getValue(), juce::Time()) << name << " was brought up to date";
    }

    // With the queue empty the next update is the last, so exactly one text is expected. This
    // shows that the waiting hung on the queue and on nothing else.
    previews.filesToPreview.clear (true);
    EXPECT_EQ (runTexts (task), juce::StringArray ("Done"));
    EXPECT_TRUE (task.status.isSuccess());
    EXPECT_EQ (task.progression.getValue(), 1.0);
}

TEST_F (SdkCacheAndConsolidationTest, ACacheTaskWalksEveryLevelSkipsWhatNamesNothingAndFailsOnAFolderGoneFromTheDisk)
{
    // Declared first so that it is in place before any file object is made. The test does not
    // advance it, so nothing in the walk depends on how long the test takes.
    const filetest::ManualFileClock clock;

    // Four of the six files are metadata: "y.zek", ".content", "z.preset" and "z.txt.bin". The
    // folder "Show.compo" holds ".content" and is still walked into, which "pic.txt" shows by
    // being counted.
    for (auto* name : { "Deep/Er/x.txt", "Deep/y.zek", "Show.compo/.content", "Show.compo/pic.txt", "z.preset", "z.txt.bin" })
    {
        mediaFolder.getChildFile (name).getParentDirectory().createDirectory();
        ASSERT_TRUE (mediaFolder.getChildFile (name).replaceWithText ("x"));
    }

    auto& task = addTask (new ComputeCacheTask());
    // The unknown name comes first on purpose: if it ended the task, "Media" would not be reached
    // and the number of texts below would be wrong.
    task.directories.setStrings (juce::StringArray ({ "Nowhere/At all", "Media" }), false);
    const auto texts = runTexts (task);

    // Deep, Deep/Er, Deep/Er/x.txt, Show.compo, Show.compo/pic.txt: the metadata is left out.
    ASSERT_EQ (texts.size(), 7) << texts.joinIntoString ("\n");
    // Seven texts are one for the initialising update, five for the files and one for the end, so
    // index 5 is the fifth file. The size is asserted before, because an index past the end would
    // read an empty text and hide the cause.
    EXPECT_EQ (texts[5], "5/5 Files");
    EXPECT_EQ (texts[6], "Done") << "no preview task: done at once";
    EXPECT_NE (root->getFile (mediaFolder.getChildFile ("Deep/Er/x.txt"), false), nullptr);

    // A folder that the tree still holds but the disk has lost.
    const auto gone = mediaFolder.getChildFile ("Deep");
    // The tree has to know the folder before it is deleted. Otherwise the name would lead nowhere,
    // as "Nowhere/At all" does, and would be skipped instead of failing.
    ASSERT_NE (root->findFile ("Media/Deep", nullptr, true, false), nullptr);
    ASSERT_TRUE (gone.deleteRecursively());
    auto& failing = addTask (new ComputeCacheTask());
    failing.directories.setStrings (juce::StringArray ("Media/Deep"), false);
    // `gone` is still good for building the message, as a juce::File is a path and does not depend
    // on anything being there.
    EXPECT_EQ (runTexts (failing), juce::StringArray ("Error: Directory " + gone.getFullPathName() + " does not exists"));
}

TEST_F (SdkCacheAndConsolidationTest, AMediaDirectoryWithoutAFolderCacheStartsACacheTaskAtEachRebuild)
{
    const auto other = dataFolder.getFolder().getChildFile ("Other");
    ASSERT_TRUE (other.createDirectory().wasOk());
    // Two steps: the first changes the configuration, the second brings the tree in line with it,
    // and it is the second that can start tasks.
    auto rebuildWith = [&] (const juce::String& label, const juce::File& folder)
    {
        root->configuration.addMediaDirectory (label, folder, false);
        root->applyMediaDirectoriesConfiguration();
    };

    // Each rebuild that changes the list may start one more task per folder: the names tell which.
    auto startedNames = [this]
    {
        // Each entry is the task's name followed by its directories, so "Cache Media Media" is the
        // task "Cache Media" for the directory "Media". Repeats are folded and the names sorted,
        // so neither the number of rebuilds nor the order of the tasks matters.
        juce::StringArray names;

        for (auto* task : tasksOf<ComputeCacheTask>())
            names.addIfNotAlreadyThere (task->name.get() + " " + task->directories.toStringArray().joinIntoString (","));

        names.sort (false);
        return names;
    };

    rebuildWith ("Other", other);
    // Just "Other" was added, yet "Media" gets a task too: a rebuild looks at the directories that
    // were there before as well.
    EXPECT_EQ (consolidationJoined (startedNames()), consolidationJoined (juce::StringArray ({ "Cache Media Media", "Cache Other Other" })))
        << "neither folder has a cache";

    // Once a cache file is there to read, its directory starts no task; a missing folder never does.
    auto& media = dynamic_cast<MediaDirectory&> (this->media());
    // With true the answer is the place a cache would have, even though no file is there yet. An
    // empty File would mean that there is no such place.
    const auto cacheFile = media.cache.locateCacheFile (true);
    ASSERT_NE (cacheFile, juce::File());
    cacheFile.getParentDirectory().createDirectory();
    // An empty {} is enough here: whether a task starts depends on the file being there, not on
    // what it holds.
    ASSERT_TRUE (cacheFile.replaceWithText ("{}"));
    // startedNames() reads the whole group, so tasks left from the rebuild above would be reported
    // again as if the next one had started them.
    engine->tasks.tasks.clear (true);

    rebuildWith ("Missing", dataFolder.getFolder().getChildFile ("Not there"));
    // Media now has its cache file and "Missing" has no folder on the disk, so of the three
    // directories "Other" alone is left.
    EXPECT_EQ (consolidationJoined (startedNames()), consolidationJoined (juce::StringArray ("Cache Other Other")));

    // Switched off in the configuration: none at all.
    engine->tasks.tasks.clear (true);
    // "Other" still has no cache and started a task in the previous rebuild, so an empty list
    // after this one is the work of the switch.
    root->configuration.mediaDirectoriesConfiguration.disableAutomaticCacheComputing.setValue (true);
    rebuildWith ("Third", other.getSiblingFile ("Third"));
    EXPECT_TRUE (tasksOf<ComputeCacheTask>().empty());
}

//==============================================================================
TEST_F (SdkCacheAndConsolidationTest, AConsolidationCopiesTheUsedFilesAndWritesACopyWhoseReferencesFollowThem)
{
    // The two files hold different texts, so that a copy under the wrong name would show in the
    // checks at the end.
    addMediaFile ("Images/a.png", "image a");
    addMediaFile ("Images/b/c.png", "image c");
    // "a.png" is used by the first and the third child. The task should copy it once and still
    // rewrite both references.
    auto& document = addConsolidationDocument ("Shows/Show.compo", { "Media/Images/a.png", "Media/Images/b/c.png", "Media/Images/a.png" });
    // This hold is the test's own, given back in the last line. While the task runs it adds to
    // whatever the task holds, so a count of 1 afterwards means the task has released its own.
    document.addUser (nullptr);     // an editor has it open
    ASSERT_TRUE (document.hasContent()) << document.openingStatus.toString();
    // Taken before the task runs, as the state to compare with when it has finished.
    const auto openFiles = childFiles (document.getContent());
    ASSERT_EQ (openFiles[1], mediaFolder.getChildFile ("Images/b/c.png").getFullPathName());

    const auto out = dataFolder.getFolder().getChildFile ("Out.compo");
    auto& task = addTask (new ConsolidateDocumentTask (document, out));
    EXPECT_EQ (task.name.get(), "Consolidate Media/Shows/Show.compo to " + out.getFullPathName());
    // Drops the log lines of the set-up, so the search further down sees what was logged from here
    // on.
    lines.clear();

    const auto texts = runTexts (task);
    // Four updates: one to initialise, one for each of the two different files, and one to finish.
    // A file copied twice would show up as a fifth text.
    juce::StringArray expected;
    expected.add ("Task initializing, please wait...");
    expected.add ("Copy " + mediaFolder.getChildFile ("Images/a.png").getFullPathName());
    expected.add ("Copy " + mediaFolder.getChildFile ("Images/b/c.png").getFullPathName());
    expected.add ("Done (2 data files copied)");
    EXPECT_EQ (consolidationJoined (texts), consolidationJoined (expected));
    EXPECT_TRUE (task.status.isSuccess()) << task.status.toString();
    EXPECT_TRUE (lines.contains ("info Consolidating " + out.getFullPathName())) << lines.joinIntoString ("\n");
    EXPECT_EQ (out.getChildFile ("a.png").loadFileAsString(), "image a");
    EXPECT_EQ (out.getChildFile ("b").getChildFile ("c.png").loadFileAsString(), "image c");
    EXPECT_EQ (task.destination.getFile(), out);

    // The copy names the files where they now are; the open document's references still name the
    // files they named.
    EXPECT_EQ (consolidationJoined (writtenChildPaths (out)), consolidationJoined (juce::StringArray ({ "a.png", "b\\c.png", "a.png" })));
    // The comparison is between files and not between stored paths, because what must not change
    // for the open document is where its references lead.
    EXPECT_EQ (consolidationJoined (childFiles (document.getContent())), consolidationJoined (openFiles));
    EXPECT_FALSE (document.hasUnsavedChanges.getValue());
    EXPECT_EQ (document.getNumUsers(), 1) << "the task's user was given back";
    document.removeUser (nullptr);
}

TEST_F (SdkCacheAndConsolidationTest, TheLastStepCountsTheCopiesAndThePacksStayUnlessAskedFor)
{
    root->configuration.addMediaDirectory ("Standard Pack", dataFolder.getFolder().getChildFile ("Pack"), false);
    // The pack's folder has to be on the disk before the configuration is applied in the next
    // line, which is when the tree takes it in.
    dataFolder.getFolder().getChildFile ("Pack").createDirectory();
    root->applyMediaDirectoriesConfiguration();
    addMediaFile ("one.png");
    ASSERT_TRUE (dataFolder.getFolder().getChildFile ("Pack/look.png").replaceWithText ("pack"));

    // `done` covers the three forms of the last text: no count for nothing copied, "file" for one
    // and "files" for two. The third case uses a pack while the switch is off, so it ends like the
    // second, which uses nothing.
    struct Case { juce::StringArray used; bool copyPacks; const char* done; juce::StringArray gathered; };
    const Case cases[] =
    {
        { { "Media/one.png" },                      false, "Done (1 data file copied)",  { "one.png" } },
        { {},                                       false, "Done",                       {} },
        { { "Standard Pack/look.png" },             false, "Done",                       {} },
        // The copy stores the file beside the document by its name: the paths then share no folder.
        { { "Media/one.png", "Standard Pack/look.png" }, true, "Done (2 data files copied)", { "one.png", "Standard Pack/look.png" } },
    };

    // The number goes into both names, "Case 1.compo" and "Out 1" for the first run, so no case
    // finds files gathered by another. It is raised in the document's line, before the output
    // folder is named.
    int run = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.used.joinIntoString (", "));
        root->configuration.mediaDirectoriesConfiguration.consolidateStandardPacks.setValue (c.copyPacks);
        auto& document = addConsolidationDocument ("Case " + juce::String (++run) + ".compo", c.used);
        const auto out = dataFolder.getFolder().getChildFile ("Out " + juce::String (run));
        auto& task = addTask (new ConsolidateDocumentTask (document, out));

        // The last text is what follows the final "|". If there is no "|", because the task ended
        // in its first update, fromLastOccurrenceOf returns the whole text, so the comparison
        // holds for that as well.
        EXPECT_EQ (runTexts (task).joinIntoString ("|").fromLastOccurrenceOf ("|", false, false), c.done);
        juce::StringArray gathered;

        // The second half of each pair is where the copy went. Taken relative to the output
        // folder, it can be compared without the path of the data folder.
        for (const auto& copy : task.getCopies())
            gathered.add (copy.second.getRelativePathFrom (out));

        EXPECT_EQ (consolidationJoined (gathered), consolidationJoined (c.gathered));

        for (const auto& relative : c.gathered)
            EXPECT_TRUE (out.getChildFile (relative).existsAsFile()) << relative;
    }
}

TEST_F (SdkCacheAndConsolidationTest, AConsolidationThatCannotStartSaysWhyAndGivesItsUserBack)
{
    // The text names a class that is not registered and does not close its braces, so the document
    // is in the tree while its content cannot be opened.
    auto& broken = addMediaFile ("Broken.compo", "{content = => 'NoSuchClass {");
    auto* document = dynamic_cast<Document*> (&broken);
    ASSERT_NE (document, nullptr);
    // Noted before the task is made, because the task takes a user for its document and has to
    // give it back on failure too.
    const auto usersBefore = document->getNumUsers();

    auto& closed = addTask (new ConsolidateDocumentTask (*document, dataFolder.getFolder().getChildFile ("Out")));
    EXPECT_EQ (runTexts (closed), juce::StringArray ("Error: Document Broken.compo is not opened, cannot consolidate"));
    EXPECT_EQ (document->getNumUsers(), usersBefore);
    EXPECT_FALSE (dataFolder.getFolder().getChildFile ("Out").exists()) << "nothing made for it";

    // A task made without arguments has no document, and it says so in its first update instead of
    // reaching for one.
    auto& none = addTask (new ConsolidateDocumentTask());
    EXPECT_EQ (runTexts (none), juce::StringArray ("Error: No document"));

    // This document lies among the unsaved ones and so has no file of its own.
    auto* unsaved = Document::createForElement (*dynamic_cast<Element*> (zek::findClass ("ContentTestGenerator")->createObject()),
                                                "Fresh", &root->unsavedDocuments);
    ASSERT_NE (unsaved, nullptr);
    root->unsavedDocuments.append (unsaved, true);
    // An empty destination means in place, that is, where the document already lies. For an
    // unsaved one there is no such place, so the task ends with an error.
    auto& inPlace = addTask (new ConsolidateDocumentTask (*unsaved, {}));
    EXPECT_EQ (runTexts (inPlace), juce::StringArray ("Error: Cannot consolidate an unsaved document"));
}

TEST_F (SdkCacheAndConsolidationTest, InPlaceASingleFileDocumentBecomesAFolderItsOldFileInTheRecycleBin)
{
    // A media directory beside the user's recycle bin, on its volume.
    const auto bin = native::getHomeRecycleBin();
    // The folder is made next to the user's real recycle bin and not in the test's data folder, so
    // a random 64-bit number in its name keeps runs from meeting each other's files.
    const auto unique = "Consolidation " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto near = bin.getSiblingFile (unique);
    ASSERT_TRUE (near.getChildFile ("Images").createDirectory().wasOk());
    ASSERT_TRUE (near.getChildFile ("Images/a.png").replaceWithText ("image a"));
    const auto showFile = near.getChildFile ("Show.compo");
    // Show uses the image and a second document, Inner, which uses the same image. That gives one
    // file to copy at once and one document to be gathered separately.
    ASSERT_TRUE (showFile.replaceWithText (consolidationDocumentText ({ "Near/Images/a.png", "Near/Inner.compo" })));
    ASSERT_TRUE (near.getChildFile ("Inner.compo").replaceWithText (consolidationDocumentText ({ "Near/Images/a.png" })));
    root->configuration.addMediaDirectory ("Near", near, false);
    root->applyMediaDirectoriesConfiguration();
    // Applying the configuration can start cache tasks for directories without a cache. They are
    // removed so that the group holds this test's consolidations alone.
    engine->tasks.tasks.clear (true);

    auto* document = dynamic_cast<Document*> (root->getFile (showFile, false));
    ASSERT_NE (document, nullptr);
    auto& task = addTask (new ConsolidateDocumentTask (*document, {}));
    EXPECT_EQ (task.name.get(), "Consolidate Near/Show.compo");
    lines.clear();
    const auto texts = runTexts (task);
    // One file and not two: "Inner.compo" is a document, which is left to a task of its own and
    // not counted among the data files.
    EXPECT_EQ (texts.joinIntoString ("|").fromLastOccurrenceOf ("|", false, false), "Done (1 data file copied)");
    EXPECT_TRUE (task.status.isSuccess()) << task.status.toString() << "\n" << lines.joinIntoString ("\n");
    // In place, the document is saved through the storage device, so the disk is looked at after
    // its answer has arrived.
    finishConsolidationWrites (1);

    // The folder holds the document, saved in the folder layout, and what it uses.
    EXPECT_TRUE (showFile.isDirectory());
    // The task was given no destination and filled in the document's own path, which now names a
    // folder where a file used to be.
    EXPECT_EQ (task.destination.getFile(), showFile);
    EXPECT_EQ (showFile.getChildFile ("Images/a.png").loadFileAsString(), "image a");
    // "Near" is the one folder both paths share, so "Images" stays. The stored path has a forward
    // slash here, whereas the copy in the earlier test stored "b\c.png" with a backslash.
    EXPECT_EQ (consolidationJoined (writtenChildPaths (showFile)), consolidationJoined (juce::StringArray ({ "Images/a.png", "Inner.compo" })));

    // Its single file is restorable from the recycle bin.
    const auto trashed = bin.getChildFile ("files").getChildFile ("Show.compo");
    EXPECT_TRUE (trashed.loadFileAsString().contains ("Near/Images/a.png")) << "restorable, not deleted";
    trashed.deleteFile();
    bin.getChildFile ("info").getChildFile ("Show.compo.trashinfo").deleteFile();

    // The referenced document is gathered by a task of its own, into its folder inside this one.
    const auto spawned = tasksOf<ConsolidateDocumentTask>();
    // Asserted before the index is used: entry 0 is the task made above and entry 1 the one it
    // started.
    ASSERT_EQ (spawned.size(), 2u);
    auto& inner = *spawned[1];
    EXPECT_EQ (inner.destination.getFile(), showFile.getChildFile ("Inner.compo"));
    EXPECT_EQ (runTexts (inner).joinIntoString ("|").fromLastOccurrenceOf ("|", false, false), "Done (1 data file copied)");
    // Inner uses one file, so both "Near" and "Images" are shared and fall away, and its copy lies
    // directly in its folder. The image is then there twice, once for each document.
    EXPECT_EQ (consolidationJoined (writtenChildPaths (showFile.getChildFile ("Inner.compo"))), consolidationJoined (juce::StringArray ("a.png")));
    EXPECT_EQ (showFile.getChildFile ("Inner.compo/a.png").loadFileAsString(), "image a");

    // The tree goes before the folder it stands for, so that no object is left pointing into it
    // when it is deleted.
    rendering.dataSpace.clear();
    near.deleteRecursively();
}

TEST_F (SdkCacheAndConsolidationTest, DocumentsThatUseEachOtherAreEachGatheredOnce)
{
    addConsolidationDocument ("Ping.compo", { "Media/Pong.compo" });
    auto& pong = addConsolidationDocument ("Pong.compo", { "Media/Ping.compo" });
    // Looked up by its file after both documents are on the disk, so the pointer is the object the
    // tree holds at this moment.
    auto* ping = dynamic_cast<Document*> (root->getFile (mediaFolder.getChildFile ("Ping.compo"), false));
    ASSERT_NE (ping, nullptr);
    ASSERT_NE (&pong, ping);

    addTask (new ConsolidateDocumentTask (*ping, dataFolder.getFolder().getChildFile ("Out")));

    // Each task that ends may have started another: a chain that never stops would use every update.
    int runs = 0;

    // The list is asked for again in every round because a finished task may have added to it.
    // Ping starts Pong, so the loop ends after two rounds; if each started the other anew, the
    // bound of 10 would stop it and the count below would fail.
    for (size_t next = 0; next < tasksOf<ConsolidateDocumentTask>().size() && runs < 10; ++next, ++runs)
        runTexts (*tasksOf<ConsolidateDocumentTask>()[next]);

    EXPECT_EQ (tasksOf<ConsolidateDocumentTask>().size(), 2u) << "Ping, then Pong inside it, which leaves Ping alone";
    EXPECT_TRUE (dataFolder.getFolder().getChildFile ("Out/Pong.compo/.content").existsAsFile());
}

} // namespace
} // namespace palvo
