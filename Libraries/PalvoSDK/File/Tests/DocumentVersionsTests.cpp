// The versions of a document: where they are written and how they are named, the list found on disk,
// loading one, the automatic versions and their pruning, the tracking of unsaved changes through the
// history, and discarding changes.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Network/DummyTransaction.h"

#include <regex>

namespace palvo
{
namespace
{

/** The content of the versions' documents. */
class DocVersionsCompoClass : public zek::CppClassOf<test::BlankTextureGenerator, DocVersionsCompoClass>
{ public: DocVersionsCompoClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

/** The State text of a document whose content is labelled label. */
juce::String docVersionsText (const juce::String& label)
{
    // For the label "v1" this gives {content = => 'DocVersionsCompo {label = "v1"}}. The label
    // goes in as it is, so it must not hold a double quote. The class name has to match the one
    // the fixture registers below.
    return "{content = => 'DocVersionsCompo {label = \"" + label + "\"}}";
}

// Runs the documents against a rendering and a user interface service on the test's one thread.
// Storage devices answer the writes with messages queued on the rendering service, and a test has
// to dispatch these itself, mostly through finishVersionWrites. That lets it look at a document
// before and after an outcome arrives.
class SdkDocumentVersionsTest : public filetest::EngineFileTreeTest
{
protected:
    SdkDocumentVersionsTest()
    {
        program.addService (rendering);
        program.addService (userInterface);
    }

    // The order matters: the current service scope ends first, the trees are cleared while both
    // services still belong to the program, and the services then leave in the reverse of the
    // order they were added. The userInterface member is destroyed after this body, so it must be
    // out of the program by then.
    ~SdkDocumentVersionsTest() override
    {
        current.reset();
        clearTrees();
        program.removeService (userInterface);
        program.removeService (rendering);
    }

    /** A document stored as a folder with its State in ".content", opened. */
    Document& openFolderDocument (const juce::String& fileName, const juce::String& label)
    {
        const auto folder = mediaFolder.getChildFile (fileName);
        folder.createDirectory();

        // The helpers that return a reference throw on failure, because GoogleTest's ASSERT macros
        // need a function that returns void.
        if (! folder.getChildFile (".content").replaceWithText (docVersionsText (label)))
            throw std::runtime_error ("cannot write");

        return open (folder);
    }

    /** A document stored as one file, opened. */
    Document& openSingleFileDocument (const juce::String& fileName, const juce::String& label)
    {
        const auto path = mediaFolder.getChildFile (fileName);

        if (! path.replaceWithText (docVersionsText (label)))
            throw std::runtime_error ("cannot write");

        return open (path);
    }

    // Looks the path up in the data root's tree, so the file must already be on disk. A path that
    // gives no Document and a document that fails to open both end in the exception, so a test can
    // use the returned reference without checking it.
    Document& open (const juce::File& path)
    {
        auto* document = dynamic_cast<Document*> (root->getFile (path, false));

        if (document == nullptr || ! document->open (status, {}))
            throw std::runtime_error ("cannot open " + path.getFullPathName().toStdString());

        return *document;
    }

    /** Waits until the storage devices have answered outcomes writes, then lets the documents hear them. */
    void finishVersionWrites (int outcomes)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        // Only counts the queued messages and dispatches none, so the documents hear all outcomes
        // together below. The deadline of 20 seconds turns a device that does not answer into a
        // failed test instead of a hang.
        while (rendering.getNumQueuedMessages() < outcomes && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::yield();

        // A fatal failure leaves only this helper: the dispatch is skipped, but the calling test
        // goes on with its own expectations.
        ASSERT_GE (rendering.getNumQueuedMessages(), outcomes) << "the device answers each write";
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    // The placeholder "<closed>" keeps a document without content apart from one whose label is
    // empty, and lets a test poll the label while a load is still pending.
    static juce::String labelOf (Document& document)
    {
        auto* element = dynamic_cast<Element*> (document.getContent());
        return element != nullptr ? element->label.get() : juce::String ("<closed>");
    }

    /** Writes count files named name(i) into folder, a minute apart from start on (an hour ago by default). */
    static void writeAgedFiles (const juce::File& folder, int count, const std::function<juce::String (int)>& name,
                                juce::Time start = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1))
    {
        folder.createDirectory();

        for (int i = 0; i < count; ++i)
        {
            const auto file = folder.getChildFile (name (i));
            // The time is set after the text, since writing the file would set it to now. With the
            // default start, file 0 is 60 minutes old and file 10 is 50 minutes old, so up to 60
            // files stay older than anything the test writes itself.
            file.replaceWithText ("{}");
            file.setLastModificationTime (start + juce::RelativeTime::minutes (i));
        }
    }

    // The scope of the former service ends before the next one begins. The thread stays the same,
    // and only the service that counts as current changes, which is what the documents go by when
    // they decide where an operation runs.
    void moveToUserInterface()
    {
        current.reset();
        current.emplace (&userInterface);
    }

    void backToRendering()
    {
        current.reset();
        current.emplace (&rendering);
    }

    zek::SuccessStatus status;
    zek::Service userInterface { "userinterface" };
    // Registered for the lifetime of the fixture, since the State texts and findClass both refer
    // to the class by this name. The destructor's body clears the trees before this member goes.
    const enginetest::ScopedTestClasses classes { "DocumentVersionsTests",
                                                  { zek::registerClass<DocVersionsCompoClass> ("DocVersionsCompo") } };
};

//==============================================================================
TEST_F (SdkDocumentVersionsTest, AFolderDocumentKeepsItsVersionsInsideAndListsThemOldestFirst)
{
    auto& document = openFolderDocument ("Show.compo", "v1");
    const auto folder = mediaFolder.getChildFile ("Show.compo");
    // A document that cannot be modified keeps its versions in another folder, so the paths below
    // hold only under this condition.
    ASSERT_TRUE (document.isModifiable());

    // Something that is not a folder at the place of ".versions" makes way for it.
    ASSERT_TRUE (folder.getChildFile (".versions").replaceWithText ("in the way"));
    // Asking for the path is enough to replace the file by a folder. No version has been saved yet
    // when the next line finds the directory.
    EXPECT_EQ (document.getVersionFile ("Before"), folder.getChildFile (".versions/Before"));
    EXPECT_TRUE (folder.getChildFile (".versions").isDirectory());
    // Joined to the folder, this name would lead to "Show.compo/Escape", outside ".versions". The
    // refusal is an empty File, which callers have to check for.
    EXPECT_EQ (document.getVersionFile ("../Escape"), juce::File()) << "a version is a name, not a path";
    // On POSIX systems JUCE takes a path with a leading "~" for a home folder, so a plain
    // getChildFile would leave ".versions".
    EXPECT_EQ (document.getVersionFile ("~root").getParentDirectory(), folder.getChildFile (".versions")) << "no home folder";
    EXPECT_EQ (Document::readDocumentState (folder, "~root"), nullptr);

    lines.clear();
    document.saveVersion ("Before");
    // The file is read back from disk below, so its write has to be finished first.
    finishVersionWrites (1);
    EXPECT_TRUE (lines.contains ("enter Saving Show.compo Before")) << lines.joinIntoString ("\n");
    EXPECT_EQ (document.versions.toStringArray(), juce::StringArray ("Before"));
    const auto written = Document::readDocumentState (folder, "Before");
    ASSERT_NE (written, nullptr);
    EXPECT_NE (written->findVariableValuePointer ("content"), nullptr);

    document.saveVersion ("Before");
    finishVersionWrites (1);
    EXPECT_EQ (document.versions.size(), 1) << "a name is listed once";

    // The list found on disk: every file but the ".bin" companions and what a cut save leaves
    // (its temporaries and backups), oldest first.
    writeAgedFiles (folder.getChildFile (".versions"), 5, [] (int i)
    {
        // From oldest to newest these are 60, 59, 58, 57 and 56 minutes old. Dropping the
        // companion and the two "_temp_" files leaves "Old" and "Newer", in that order.
        return juce::StringArray { "Old", "Old.bin", "_temp_old.Newer", "Newer", "_temp_1f.Newer" }[i];
    });
    // Puts the version saved above clearly after the aged files, whatever order the names have.
    folder.getChildFile (".versions/Before").setLastModificationTime (juce::Time::getCurrentTime());
    document.updateContent (rendering.getExecutionContext());
    EXPECT_EQ (document.versions.toStringArray(), (juce::StringArray { "Old", "Newer", "Before" }));

    // Loading a version of a closed document opens that version.
    ASSERT_TRUE (folder.getChildFile (".versions/Old").replaceWithText (docVersionsText ("old one")));
    // The version now has a label that differs from the "v1" in ".content", so the label tells
    // which of the two files the load has read.
    document.unload();
    document.loadVersion ("Old");
    EXPECT_EQ (labelOf (document), "old one");
}

TEST_F (SdkDocumentVersionsTest, AVersionOfAnOpenDocumentDoesNotReplaceIt)
{
    auto& document = openFolderDocument ("Open.compo", "current");
    // The pointer is compared after the load. An equal label alone would not show whether the
    // content was replaced by a copy of itself.
    auto* content = document.getContent();
    document.saveVersion ("Copy");
    finishVersionWrites (1);

    lines.clear();
    document.loadVersion ("Copy");
    EXPECT_EQ (document.getContent(), content) << "the version carries the open content's uids";
    EXPECT_EQ (labelOf (document), "current");
}

TEST_F (SdkDocumentVersionsTest, SingleFileDocumentsShareTheVersionsFolderButSeeOnlyTheirOwn)
{
    auto& intro = openSingleFileDocument ("Intro.compo", "intro");
    auto& outro = openSingleFileDocument ("Outro.compo", "outro");
    const auto versions = mediaFolder.getChildFile (".versions");

    // In the shared folder the document's whole file name and a dot come before the version's
    // name. That prefix is what separates the documents, and the lists below show the names
    // without it.
    EXPECT_EQ (intro.getVersionFile ("Take"), versions.getChildFile ("Intro.compo.Take"));
    intro.saveVersion ("Take");
    outro.saveVersion ("Take");
    outro.saveVersion ("Other");
    finishVersionWrites (3);
    EXPECT_TRUE (versions.getChildFile ("Outro.compo.Other").existsAsFile());

    intro.updateContent (rendering.getExecutionContext());
    outro.updateContent (rendering.getExecutionContext());
    EXPECT_EQ (intro.versions.toStringArray(), juce::StringArray ("Take"));
    // Only the number is checked here: the list is ordered by modification time, and both versions
    // were written moments apart.
    EXPECT_EQ (outro.versions.size(), 2);

    // Loading reads the version's file, not the document's own.
    ASSERT_TRUE (versions.getChildFile ("Intro.compo.Take").replaceWithText (docVersionsText ("taken")));
    intro.unload();
    intro.loadVersion ("Take");
    EXPECT_EQ (labelOf (intro), "taken");

    // Each prunes its own auto-saves only.
    writeAgedFiles (versions, 4, [] (int i) { return (i < 2 ? "Intro.compo.AutoSave1-1-1_0-0-" : "Outro.compo.AutoSave1-1-1_0-0-") + juce::String (i); });
    // Files 0 and 1 belong to Intro, 2 and 3 to Outro. With a maximum of 1 and Intro's prefix,
    // file 0 goes and file 1 stays. Without the prefix all four would count together and only file
    // 3 would be left.
    Document::pruneAutoSaves (versions, 1, "Intro.compo.");
    EXPECT_FALSE (versions.getChildFile ("Intro.compo.AutoSave1-1-1_0-0-0").exists());
    EXPECT_TRUE (versions.getChildFile ("Intro.compo.AutoSave1-1-1_0-0-1").exists());
    EXPECT_TRUE (versions.getChildFile ("Outro.compo.AutoSave1-1-1_0-0-2").exists());
    EXPECT_TRUE (versions.getChildFile ("Outro.compo.AutoSave1-1-1_0-0-3").exists());
}

//==============================================================================
TEST_F (SdkDocumentVersionsTest, AnEditedDocumentIsAutoSavedIntoItsVersionsWithTheTimeInItsName)
{
    auto& document = openFolderDocument ("Edited.compo", "edited");
    EXPECT_TRUE (rendering.documentsWithUnsavedChanges.isEmpty());

    document.markEdited();
    document.markEdited();
    EXPECT_TRUE (document.hasUnsavedChanges.getValue());
    EXPECT_EQ (rendering.documentsWithUnsavedChanges.getNumSelected(), 1) << "once, however often edited";

    document.autoSave();
    finishVersionWrites (1);
    ASSERT_EQ (document.versions.size(), 1);
    const auto name = document.versions.toStringArray()[0];
    // The parts are year-month-day_hour-minute-second without leading zeros, hence the one or two
    // digits. Month and day cannot begin with 0, while the parts of the time can be 0.
    EXPECT_TRUE (std::regex_match (name.toStdString(), std::regex ("AutoSave[0-9]{4}-[1-9][0-9]?-[1-9][0-9]?_[0-9]{1,2}-[0-9]{1,2}-[0-9]{1,2}")))
        << name;
    EXPECT_TRUE (mediaFolder.getChildFile ("Edited.compo/.versions").getChildFile (name).existsAsFile());

    // juce::Time counts months from 0, so 2 is March and becomes 3 in the name, and 11 below
    // becomes 12. As the numbers are not padded, sorting by name is not sorting by time:
    // "2026-12-31" comes before "2026-3-7".
    EXPECT_EQ (Document::getAutoSaveName (juce::Time (2026, 2, 7, 9, 5, 12)), "AutoSave2026-3-7_9-5-12");
    EXPECT_EQ (Document::getAutoSaveName (juce::Time (2026, 11, 31, 23, 59, 0)), "AutoSave2026-12-31_23-59-0");

    // A closed document has nothing to save.
    document.unload();
    document.autoSave();
    EXPECT_EQ (document.versions.size(), 1);
}

TEST_F (SdkDocumentVersionsTest, ThePruneKeepsTheNewestAutoSavesAndNeverTouchesOtherVersions)
{
    auto& document = openFolderDocument ("Pruned.compo", "pruned");
    const auto versions = mediaFolder.getChildFile ("Pruned.compo/.versions");
    // Minutes 0 to 10 make eleven auto-saves, one more than the prune below may keep, and "0-0-0"
    // is the oldest.
    writeAgedFiles (versions, 11, [] (int i) { return "AutoSave2020-1-1_0-" + juce::String (i) + "-0"; });
    // The companion is written now and is thus newer than every auto-save here. If it counted as
    // one of them, the prune would have two files too many instead of one.
    ASSERT_TRUE (versions.getChildFile ("AutoSave2020-1-1_0-0-0.bin").replaceWithText ("buffers"));
    ASSERT_TRUE (versions.getChildFile ("Plain").replaceWithText ("{}"));
    // January 2000, as months start at 0. Judged by age alone, this file would be the first to go.
    ASSERT_TRUE (versions.getChildFile ("Plain").setLastModificationTime (juce::Time (2000, 0, 1, 0, 0)));

    lines.clear();
    Document::pruneAutoSaves (versions, 10);
    EXPECT_FALSE (versions.getChildFile ("AutoSave2020-1-1_0-0-0").exists()) << "the oldest";
    EXPECT_FALSE (versions.getChildFile ("AutoSave2020-1-1_0-0-0.bin").exists()) << "with its companion";
    EXPECT_TRUE (versions.getChildFile ("AutoSave2020-1-1_0-1-0").exists());
    EXPECT_TRUE (versions.getChildFile ("Plain").exists()) << "older, but no auto-save";
    EXPECT_TRUE (lines.contains ("enter Delete file " + versions.getChildFile ("AutoSave2020-1-1_0-0-0").getFullPathName()))
        << lines.joinIntoString ("\n");

    // The auto-save prunes to the data root's maximum.
    root->configuration.autoSave.maxNumberOfVersions.setValue (3);
    // Ten old auto-saves are left at this point. The new one is written by a storage device, so
    // the prune may list the folder before or after it appears, which is why the count below has
    // an upper bound and no exact value.
    document.autoSave();
    finishVersionWrites (1);
    int autoSaves = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (versions, false, "AutoSave*"))
        autoSaves += entry.getFile().hasFileExtension (".bin") ? 0 : 1;

    EXPECT_LE (autoSaves, 4) << "three kept, and the one being written when the folder was listed";
    // By name "0-10-0" would come right after "0-1-0", among the first to go. That it stays shows
    // the prune going by modification time.
    EXPECT_TRUE (versions.getChildFile ("AutoSave2020-1-1_0-10-0").exists()) << "the newest stays";
}

TEST_F (SdkDocumentVersionsTest, DocumentsThatCannotKeepVersionsBesideThemUseTheAutoSavesFolder)
{
    // A new document: "AutoSave" + time + "_" + its uid in hexadecimal + its extension.
    auto* element = dynamic_cast<Element*> (zek::findClass ("DocVersionsCompo")->createObject());
    auto* unsaved = Document::createForElement (*element, "Fresh", &root->unsavedDocuments);
    ASSERT_NE (unsaved, nullptr);
    root->unsavedDocuments.append (unsaved, true);

    const auto autoSaves = program.getDataDirectory().getChildFile ("autosaves");
    // The uid keeps documents with equal names apart in the folder they share. With a uid of 0x2a,
    // version "V" would be the file "V_2a.compo".
    const auto uid = juce::String::toHexString ((juce::int64) unsaved->getUid());
    EXPECT_EQ (unsaved->getVersionFile ("V"), autoSaves.getChildFile ("V_" + uid + ".compo"));

    unsaved->autoSave();
    finishVersionWrites (1);
    ASSERT_EQ (unsaved->versions.size(), 1);
    // The list holds the bare version name. The uid and the extension belong to the file name and
    // have to be added to find the file.
    EXPECT_TRUE (autoSaves.getChildFile (unsaved->versions.toStringArray()[0] + "_" + uid + ".compo").existsAsFile());

    // A read-only document: its file name leads, and its prune sees only its own.
    auto& locked = openSingleFileDocument ("Locked.compo", "locked");
    // Makes the document count as read-only although its file could be written. From here on its
    // versions go to the common folder and no longer to ".versions" beside it.
    locked.editable.setValue (zek::ActivationState::inactive);
    const auto lockedUid = juce::String::toHexString ((juce::int64) locked.getUid());
    EXPECT_EQ (locked.getVersionFile ("V"), autoSaves.getChildFile ("Locked_V_" + lockedUid + ".compo"));

    // These names end in "_1" whatever the document's uid is, so the prune has to recognise its
    // files by the leading "Locked_AutoSave". Of the twelve, number 0 is the oldest and number 11
    // the newest.
    writeAgedFiles (autoSaves, 12, [] (int i) { return "Locked_AutoSave2020-1-1_0-" + juce::String (i) + "-0_1.compo"; });
    locked.autoSave();
    finishVersionWrites (1);
    EXPECT_FALSE (autoSaves.getChildFile ("Locked_AutoSave2020-1-1_0-0-0_1.compo").exists());
    EXPECT_TRUE (autoSaves.getChildFile ("Locked_AutoSave2020-1-1_0-11-0_1.compo").exists());
    EXPECT_TRUE (autoSaves.getChildFile (unsaved->versions.toStringArray()[0] + "_" + uid + ".compo").existsAsFile())
        << "the new document's auto-save is not the locked one's";
}

TEST_F (SdkDocumentVersionsTest, ADocumentOutsideEveryDataRootKeepsTenAutoSaves)
{
    // Lies outside the media folder the data root covers, so the document is made directly and not
    // looked up through root.
    const auto folder = dataFolder.getFolder().getChildFile ("Loose.compo");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile (".content").replaceWithText (docVersionsText ("loose")));
    auto loose = Document::createForExtension (folder, ".compo");
    ASSERT_NE (loose, nullptr);
    ASSERT_TRUE (loose->open (status, {}));

    // Newer than the auto-save being made, so that they alone count whether it is listed yet or not.
    writeAgedFiles (folder.getChildFile (".versions"), 12, [] (int i) { return "AutoSave2020-1-1_0-" + juce::String (i) + "-0"; },
                    juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    root->configuration.autoSave.maxNumberOfVersions.setValue (3);      // not its data root
    loose->autoSave();
    int kept = 0;

    // The pattern leaves out the auto-save just made, whose name has the current year, so its
    // unfinished write cannot change the count. Twelve files have to come down to ten, not to the
    // three set on root.
    for (const auto& entry : juce::RangedDirectoryIterator (folder.getChildFile (".versions"), false, "AutoSave2020*"))
        kept += entry.isDirectory() ? 0 : 1;

    EXPECT_EQ (kept, Document::defaultMaxAutoSaves);
}

//==============================================================================
TEST_F (SdkDocumentVersionsTest, TheHistoryTellsWhetherTheDocumentHasUnsavedChanges)
{
    auto& document = openFolderDocument ("Tracked.compo", "tracked");

    // Opened on the user interface, the history starts at the opening.
    auto* kept = document.content.release();
    // The fixture opened the document with the rendering service current. Taking the content out
    // and setting it again with the user interface current repeats the opening where the history
    // is kept.
    moveToUserInterface();
    document.content.set (kept, true);
    EXPECT_EQ (document.history.getNumTransactions(), 1);
    EXPECT_EQ (document.history.getTransactionText (0), "Open Tracked.compo");

    document.history.add (new zek::DummyTransaction ("edit"));
    EXPECT_TRUE (document.hasUnsavedChanges.getValue());
    // Position 0 is the opening and position 1 the edit. Moving between them switches the flag off
    // and on without any save, so the flag follows the position and not the number of edits.
    document.history.position.setValue (0);
    EXPECT_FALSE (document.hasUnsavedChanges.getValue()) << "undone back to the opening: clean";
    document.history.position.setValue (1);
    EXPECT_TRUE (document.hasUnsavedChanges.getValue()) << "redone";

    // Past a cleared history there is no opening to come back to.
    document.history.clear ("Clear history");
    // After the clearing, position 0 no longer stands for the state on disk, so going back to it
    // must leave the flag set.
    document.history.add (new zek::DummyTransaction ("edit"));
    document.history.position.setValue (0);
    EXPECT_TRUE (document.hasUnsavedChanges.getValue());

    // A new document's history starts with its kind.
    auto* element = dynamic_cast<Element*> (zek::findClass ("DocVersionsCompo")->createObject());
    backToRendering();
    auto* unsaved = Document::createForElement (*element, "Fresh", &root->unsavedDocuments);
    ASSERT_NE (unsaved, nullptr);
    root->unsavedDocuments.append (unsaved, true);
    auto* content = unsaved->content.release();
    moveToUserInterface();
    unsaved->content.set (content, true);
    EXPECT_EQ (unsaved->history.getTransactionText (0), "New " + zek::findClass ("DocVersionsCompo")->getName());
    backToRendering();
}

TEST_F (SdkDocumentVersionsTest, DiscardingChangesReadsTheFileAgainOrOnlyClearsTheFlag)
{
    auto& document = openFolderDocument ("Discarded.compo", "on disk");
    // Changes the label in memory only. The file still says "on disk", so the label after
    // discarding shows that it was read again.
    dynamic_cast<Element&> (*document.getContent()).label.set ("edited");
    document.markEdited();

    document.discardChanges();
    EXPECT_EQ (labelOf (document), "on disk");
    EXPECT_FALSE (document.hasUnsavedChanges.getValue());

    document.unload();
    // Set by hand, since a closed document has no content to edit. Discarding has to clear the
    // flag without loading the file.
    document.hasUnsavedChanges.setValue (true);
    document.discardChanges();
    EXPECT_FALSE (document.isLoaded()) << "a closed document stays closed";
    EXPECT_FALSE (document.hasUnsavedChanges.getValue());
}

TEST_F (SdkDocumentVersionsTest, VersionOperationsAskedElsewhereRunOnTheRenderingService)
{
    auto& document = openFolderDocument ("Routed.compo", "routed");
    ASSERT_TRUE (mediaFolder.getChildFile ("Routed.compo/.versions").createDirectory().wasOk());
    ASSERT_TRUE (mediaFolder.getChildFile ("Routed.compo/.versions/Kept").replaceWithText (docVersionsText ("kept")));
    document.hasUnsavedChanges.setValue (true);

    moveToUserInterface();
    document.saveVersion ("Asked");
    document.discardChanges();
    EXPECT_TRUE (document.versions.isEmpty()) << "not performed where asked";
    EXPECT_TRUE (document.hasUnsavedChanges.getValue());
    // One message for each operation: both wait on the rendering service, and neither has touched
    // the list or the flag yet.
    EXPECT_EQ (rendering.getNumQueuedMessages(), 2);

    backToRendering();
    rendering.dispatchMessages (rendering.getExecutionContext());
    // "Kept" lies in the folder but is not listed, because nothing has read the folder again. Only
    // the version saved through the document is known to it.
    EXPECT_EQ (document.versions.toStringArray(), juce::StringArray ("Asked"));
    EXPECT_FALSE (document.hasUnsavedChanges.getValue());

    document.unload();
    moveToUserInterface();
    document.loadVersion ("Kept");
    EXPECT_FALSE (document.isLoaded());
    backToRendering();

    // Behind the outcome of the version's write, which may come first.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    // A single dispatch might handle just the write's outcome and leave the load waiting, so the
    // loop dispatches until the label shows the loaded version or the time is up.
    while (labelOf (document) != "kept" && juce::Time::getMillisecondCounter() < deadline)
    {
        rendering.dispatchMessages (rendering.getExecutionContext());
        juce::Thread::yield();
    }

    EXPECT_EQ (labelOf (document), "kept");
}

//==============================================================================
TEST_F (SdkDocumentVersionsTest, AnOldPreviewBesideAFolderDocumentBecomesAPreviewFile)
{
    auto& document = openFolderDocument ("Aged.compo", "aged");
    const auto old = mediaFolder.getChildFile ("Aged.compo.bin");
    // 320 x 180 pixels of 4 bytes each are 230400 bytes, the size by which the file is recognised
    // as a preview.
    juce::MemoryBlock pixels (230400, true);
    static_cast<juce::uint8*> (pixels.getData())[0] = 200;
    ASSERT_TRUE (old.replaceWithData (pixels.getData(), pixels.getSize()));

    document.updateContent (rendering.getExecutionContext());
    EXPECT_EQ (document.preview.getWidth(), 320);
    EXPECT_EQ (document.preview.getHeight(), 180);
    EXPECT_FALSE (old.exists()) << "replaced by the preview file";
    EXPECT_TRUE (document.getPreviewFile (false).existsAsFile());

    // A companion of any other size is no preview.
    auto& other = openFolderDocument ("Other.compo", "other");
    const auto buffers = mediaFolder.getChildFile ("Other.compo.bin");
    // The name follows the same pattern as before, but 1000 bytes do not make a picture of that
    // size. The file has to stay, since it may hold a document's buffers.
    ASSERT_TRUE (buffers.replaceWithData (pixels.getData(), 1000));
    other.updateContent (rendering.getExecutionContext());
    EXPECT_TRUE (other.preview.isEmpty());
    EXPECT_TRUE (buffers.existsAsFile());
}

} // namespace
} // namespace palvo
