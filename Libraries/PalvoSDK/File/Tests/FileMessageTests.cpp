// The routing rule of file operations: on the rendering service they run at once, from any other
// service they travel to it as file messages, and with nowhere to go they are dropped with an error;
// and what each file message does when the rendering service executes it.

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Core/Library.h"

namespace palvo
{
namespace
{

/** A directory that counts its reloads and how they were asked. */
class FileMessageReloadCounter : public Directory
{
public:
    using Directory::Directory;
    juce::StringArray reloads;
    void reload (bool recursively) override
    {
        if (isRunningInRenderingService())
            reloads.add (recursively ? "recursively" : "alone");

        Directory::reload (recursively);
    }
};

class FileMessageReloadCounterClass : public zek::CppClassOf<FileMessageReloadCounter, FileMessageReloadCounterClass>
{ public: FileMessageReloadCounterClass() : CppClassOf ({ "Directory", false, {}, {} }) {} };

class SdkFileMessageTest : public filetest::FileTreeTest
{
protected:
    SdkFileMessageTest()
    {
        program.addService (rendering);
        program.addService (userInterface);
    }

    ~SdkFileMessageTest() override
    {
        current.reset();                // the user interface goes before the base's current service
        rendering.dataSpace.clear();    // before the test classes go
        program.removeService (userInterface);
        program.removeService (rendering);
    }

    /** Makes the user interface the current service (the rendering service no longer is). */
    void moveToUserInterface()
    {
        current.reset();
        current.emplace (&userInterface);
    }

    /** Makes the rendering service current again and runs one pass over its queued messages. */
    void dispatchOnRendering()
    {
        current.reset();
        current.emplace (&rendering);
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    FileMessageReloadCounter& addCounter (const juce::String& name)
    {
        const auto path = mediaFolder.getChildFile (name);
        path.createDirectory();
        auto* file = new FileMessageReloadCounter (path);
        media().files.append (file, true);
        return *file;
    }

    zek::Service userInterface { "userinterface" };
    const enginetest::ScopedTestClasses classes { "FileMessageTests",
                                                  { zek::registerClass<FileMessageReloadCounterClass> ("FileMessageReloadCounter") } };
};

//==============================================================================
TEST_F (SdkFileMessageTest, AnOperationRunsOnTheRenderingServiceAndTravelsThereFromAnyOtherOne)
{
    auto& folder = addCounter ("Folder");

    folder.reload (false);
    EXPECT_EQ (folder.reloads, juce::StringArray ("alone")) << "on the rendering service: at once";
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);

    moveToUserInterface();
    folder.reload (true);
    folder.addUser (nullptr);
    EXPECT_EQ (folder.reloads.size(), 1) << "not performed where it was asked";
    EXPECT_EQ (folder.getNumUsers(), 0);
    EXPECT_EQ (rendering.getNumQueuedMessages(), 2);

    dispatchOnRendering();
    EXPECT_EQ (folder.reloads, (juce::StringArray { "alone", "recursively" }));
    EXPECT_EQ (folder.getNumUsers(), 1);
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (SdkFileMessageTest, ADocumentSavedOnAnotherServiceIsSavedOnTheRenderingService)
{
    const auto path = mediaFolder.getChildFile ("Closed.compo");
    ASSERT_TRUE (path.replaceWithText ("untouched"));
    auto* document = dynamic_cast<Document*> (root->getFile (path, false));
    ASSERT_NE (document, nullptr);
    const auto refused = "error Document Closed.compo (" + path.getFullPathName() + ") is not opened, cannot save";

    moveToUserInterface();
    lines.clear();
    document->save ({});
    EXPECT_FALSE (lines.contains (refused)) << "not performed where it was asked";
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1);

    dispatchOnRendering();
    EXPECT_TRUE (lines.contains (refused)) << lines.joinIntoString ("\n");
    EXPECT_EQ (path.loadFileAsString(), "untouched");
}

TEST_F (SdkFileMessageTest, WithNowhereToGoAnOperationIsDroppedWithAnError)
{
    auto& folder = addCounter ("Folder");
    const juce::String dropped ("error Don't know how to send to rendering service, skipping message: ");

    // No service at all.
    current.reset();
    folder.reload (false);
    ASSERT_EQ (filetest::linesContaining (lines, dropped).size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (filetest::linesContaining (lines, dropped)[0].startsWith (dropped + "ReloadFileMessage"));

    // A service whose program knows no rendering service.
    program.removeService (rendering);
    lines.clear();
    moveToUserInterface();
    userInterface.getExecutionContext().addView (std::make_unique<filetest::ReportedLines> (lines));
    folder.clearCache();
    EXPECT_EQ (filetest::linesContaining (lines, dropped + "ClearCacheFileMessage").size(), 1) << lines.joinIntoString ("\n");
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);
    EXPECT_TRUE (folder.reloads.isEmpty());
    program.addService (rendering);
}

TEST_F (SdkFileMessageTest, FreshnessAskedTwiceInASecondSendsOneMessageAndQueuesTheFileOnce)
{
    filetest::ManualFileClock clock;
    auto& first = addMediaFile ("a.txt");
    auto& second = addMediaFile ("b.txt");

    moveToUserInterface();
    first.ensureIsUpToDate();
    first.ensureIsUpToDate();
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1);

    dispatchOnRendering();
    ASSERT_EQ (rendering.getFilesToUpdate().getNumSelected(), 1);
    EXPECT_EQ (rendering.getFilesToUpdate().last(), &first);

    // Asked again on the rendering service: the file moves to the end, once.
    EnsureIsUpToDateFileMessage forSecond (second), forFirst (first);
    forSecond.execute (rendering.getExecutionContext());
    forFirst.execute (rendering.getExecutionContext());
    forFirst.execute (rendering.getExecutionContext());
    ASSERT_EQ (rendering.getFilesToUpdate().getNumSelected(), 2);
    EXPECT_EQ (rendering.getFilesToUpdate().get (0), &second);
    EXPECT_EQ (rendering.getFilesToUpdate().last(), &first) << "the last asked is checked first";

    // Executed elsewhere it does nothing.
    moveToUserInterface();
    forSecond.execute (userInterface.getExecutionContext());
    EXPECT_EQ (rendering.getFilesToUpdate().last(), &first);
}

TEST_F (SdkFileMessageTest, AUserRegisteredAheadOfItsFileCountsOnceTheFileExists)
{
    auto& file = addMediaFile ("late.txt");
    const auto uid = file.getUid();
    ASSERT_NE (uid, 0u);
    const auto stored = zek::Object::exportState (file, false, true);

    moveToUserInterface();
    file.addUser (nullptr);
    ASSERT_EQ (rendering.getNumQueuedMessages(), 1);

    // The file is not there yet when the message arrives: the message waits behind the others.
    current.reset();
    current.emplace (&rendering);
    media().files.remove (&file, true);
    dispatchOnRendering();
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1) << "sent again";

    dispatchOnRendering();
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1);

    auto* again = dynamic_cast<File*> (zek::createObjectFromState (rendering.getExecutionContext(), stored, false, &media().files));
    ASSERT_NE (again, nullptr);
    media().files.append (again, true);
    ASSERT_EQ (again->getUid(), uid);

    dispatchOnRendering();
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);
    EXPECT_EQ (again->getNumUsers(), 1);
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (SdkFileMessageTest, AUserThatNeverFindsItsFileIsReportedOnceAfter3001Tries)
{
    auto& file = addMediaFile ("gone.txt");

    moveToUserInterface();
    file.addUser (nullptr);
    current.reset();
    current.emplace (&rendering);
    media().files.remove (&file, true);

    int passes = 0;

    while (rendering.getNumQueuedMessages() > 0 && passes < 4000)
    {
        dispatchOnRendering();
        ++passes;
    }

    EXPECT_EQ (passes, AddUserFileMessage::maxFailures + 2) << "3001 tries, then the report";
    EXPECT_EQ (filetest::linesContaining (lines, "error ").size(), 1);
    EXPECT_TRUE (lines.contains ("error Something went wrong while trying to synchronize number of users in data service"));
}

TEST_F (SdkFileMessageTest, EachMessageCarriesItsOperationToTheFileOfTheRenderingService)
{
    auto& folder = addCounter ("Folder");
    auto& file = addMediaFile ("Folder/a.txt");
    // A reference the rendering service finds at its address: the project reference of the session.
    root->session.set (new Session(), true);
    auto& reference = root->getSession()->projectFile;

    moveToUserInterface();
    file.addUser (&reference);
    file.removeUser (&reference);
    file.addUser (&reference);
    folder.reload (true);
    file.isModifiable();
    file.rename ("b.txt");
    EXPECT_EQ (rendering.getNumQueuedMessages(), 6);
    EXPECT_TRUE (mediaFolder.getChildFile ("Folder/a.txt").existsAsFile());

    lines.clear();
    dispatchOnRendering();
    EXPECT_TRUE (file.users.contains (&reference));
    EXPECT_EQ (file.getNumUsers(), 1);
    EXPECT_EQ (folder.reloads, juce::StringArray ("recursively"));
    EXPECT_TRUE (mediaFolder.getChildFile ("Folder/b.txt").existsAsFile());
    EXPECT_EQ (file.getName(), "b.txt");
    EXPECT_TRUE (lines.contains ("enter Renaming a.txt into b.txt"));

    // Clearing a cache is reported with the data-tree path.
    moveToUserInterface();
    file.clearCache();
    lines.clear();
    dispatchOnRendering();
    EXPECT_EQ (lines[0], "enter Clearing cache of Media/Folder/b.txt");
    EXPECT_EQ (file.lastModificationTime.getValue(), juce::Time());

    // A message whose file is gone does nothing.
    moveToUserInterface();
    folder.reload (false);
    current.reset();
    current.emplace (&rendering);
    auto* folderObject = &folder;
    media().files.remove (folderObject, true);
    lines.clear();
    dispatchOnRendering();
    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (SdkFileMessageTest, ARemovedFileLeavesTheDiskAndTheTree)
{
    auto& kept = addMediaFile ("kept.txt");
    auto& gone = addMediaFile ("gone.txt");
    const auto path = mediaFolder.getChildFile ("gone.txt");

    // Asked elsewhere: the answer is whether the message went.
    moveToUserInterface();
    EXPECT_TRUE (gone.remove());
    EXPECT_TRUE (path.existsAsFile());
    dispatchOnRendering();
    EXPECT_FALSE (path.exists()) << "in the recycle bin, or deleted where there is none";
    EXPECT_EQ (media().getNumSubFiles(), 1);
    EXPECT_EQ (media().getSubFile (0), &kept);

    // A file whose path went already still leaves the tree.
    ASSERT_TRUE (mediaFolder.getChildFile ("kept.txt").deleteFile());
    EXPECT_TRUE (kept.remove());
    EXPECT_EQ (media().getNumSubFiles(), 0);

    // Nobody to send it to: not sent.
    auto& last = addMediaFile ("last.txt");
    current.reset();
    current.emplace (&userInterface);
    program.removeService (rendering);
    EXPECT_FALSE (last.remove());
    program.addService (rendering);
}

TEST_F (SdkFileMessageTest, APathMessageBringsTheFoldersOnItsWayUpToDateInTheRenderingServicesTree)
{
    filetest::ManualFileClock clock;
    addMediaFile ("Shows/Intro/clip.txt");
    auto* message = dynamic_cast<zek::Message*> (zek::findClass ("EnsureIsUpToDatePathMessage")->createObject());
    ASSERT_NE (message, nullptr);
    std::unique_ptr<zek::Message> owner (message);
    dynamic_cast<EnsureIsUpToDatePathMessage&> (*message).path.set ("Media/Shows/Intro");

    // Checked as the file was met; forgotten, and a second later due again.
    media().lastCachedTime.setValue (juce::Time());
    media().findSubFileByName ("Shows")->lastCachedTime.setValue (juce::Time());
    clock.advance (1001);
    message->execute (rendering.getExecutionContext());
    EXPECT_NE (media().lastCachedTime.getValue(), juce::Time()) << "the executing service's data root was used";
    EXPECT_NE (media().findSubFileByName ("Shows")->lastCachedTime.getValue(), juce::Time());

    // Without a data root anywhere, nothing.
    zek::Service other ("other");
    current.reset();
    const zek::Service::ScopedCurrent onOther (&other);
    message->execute (other.getExecutionContext());
}

} // namespace
} // namespace palvo
