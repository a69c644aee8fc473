#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/FileReference.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Network/Service.h"

namespace palvo
{
namespace
{

using SdkFileCheckTest = test::SdkObjectModelTest;

/** Keeps what a context reports: "enter X", "leave", "info X". */
class FileLinesView : public zek::ExecutionContextView
{
public:
    explicit FileLinesView (juce::StringArray& target) : lines (target) {}
    void enterSection (const juce::String& name) override   { lines.add ("enter " + name); }
    void leaveSection() override                            { lines.add ("leave"); }
    void information (const juce::String& text) override    { lines.add ("info " + text); }
private:
    juce::StringArray& lines;
};

/** A directory that counts the updates of its content. */
class CountingDirectory : public Directory
{
public:
    using Directory::Directory;
    int updates = 0;
    void updateContent (zek::ExecutionContext&) override    { ++updates; }
};

/** A document of no particular kind. */
class PlainDocument : public Document {};

TEST_F (SdkFileCheckTest, AFileThatChangedOnTheDiskTakesTheNewTimeReportsItAndUpdatesItsContent)
{
    zek::Service service ("rendering");
    const zek::Service::ScopedCurrent current (&service);
    juce::StringArray lines;
    service.getExecutionContext().addView (std::make_unique<FileLinesView> (lines));

    const juce::TemporaryFile temporary (".txt");
    const auto& path = temporary.getFile();
    ASSERT_TRUE (path.replaceWithText ("one"));
    const juce::Time first (2026, 2, 7, 9, 5, 12);
    const juce::Time second (2026, 2, 7, 9, 6, 0);
    ASSERT_TRUE (path.setLastModificationTime (first));

    Directory plain (path);
    EXPECT_TRUE (plain.checkModificationTime()) << "no time recorded yet";
    EXPECT_EQ (plain.lastModificationTime.getValue(), first);
    EXPECT_EQ (lines, (juce::StringArray { "enter Updating Directory " + path.getFullPathName(),
                                           "info Previous time: " + juce::Time().toString (true, true, true, true)
                                               + ", new time: " + first.toString (true, true, true, true),
                                           "leave" }));
    lines.clear();

    CountingDirectory file (path);

    EXPECT_TRUE (file.checkModificationTime());
    EXPECT_EQ (file.updates, 1);
    EXPECT_EQ (lines.size(), 3);

    EXPECT_FALSE (file.checkModificationTime()) << "unchanged";
    EXPECT_EQ (file.updates, 1);
    EXPECT_EQ (lines.size(), 3);

    ASSERT_TRUE (path.setLastModificationTime (second));
    EXPECT_TRUE (file.checkModificationTime());
    EXPECT_EQ (file.lastModificationTime.getValue(), second);
    EXPECT_EQ (file.updates, 2);

    // The periodic check goes by autoReload.
    ASSERT_TRUE (path.setLastModificationTime (first));
    file.checkAutoReload (service.getExecutionContext());
    EXPECT_EQ (file.updates, 2);
    file.autoReload.setValue (true);
    file.checkAutoReload (service.getExecutionContext());
    EXPECT_EQ (file.updates, 3);
}

/** A document that counts the updates of its content. */
class CountingDocument : public Document
{
public:
    int updates = 0;
    void updateContent (zek::ExecutionContext&) override    { ++updates; }
};

TEST_F (SdkFileCheckTest, AReloadReadsAnUnchangedFileAgainAndItsSubFilesOnlyWhenRecursive)
{
    zek::Service service ("rendering");
    const zek::Service::ScopedCurrent current (&service);

    const juce::TemporaryFile temporary (".folder");
    const auto& path = temporary.getFile();
    ASSERT_TRUE (path.createDirectory());
    const juce::Time time (2026, 2, 7, 9, 5, 12);
    ASSERT_TRUE (path.setLastModificationTime (time));

    CountingDirectory folder (path);
    auto* child = new CountingDirectory (path);
    auto* grandChild = new CountingDirectory (path);
    auto* document = new CountingDocument();
    document->nativeFile.setFile (path);
    folder.files.append (child, false);
    folder.files.append (document, false);
    child->files.append (grandChild, false);
    ASSERT_TRUE (folder.checkModificationTime());
    ASSERT_TRUE (child->checkModificationTime());
    ASSERT_TRUE (grandChild->checkModificationTime());
    ASSERT_EQ (folder.updates, 1);

    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                      zek::BufferComponentType::uint8);
    const graphics::OwnedColor2dBuffer image (rgba, 2, 2);
    folder.setPreview (&image);
    ASSERT_FALSE (folder.preview.isEmpty());

    folder.reload (false);
    EXPECT_EQ (folder.updates, 2) << "unchanged on the disk, yet read again";
    EXPECT_EQ (folder.lastModificationTime.getValue(), time);
    EXPECT_TRUE (folder.preview.isEmpty());
    EXPECT_EQ (child->updates, 1);

    folder.reload (true);
    EXPECT_EQ (folder.updates, 3);
    EXPECT_EQ (child->updates, 2);
    EXPECT_EQ (grandChild->updates, 2) << "all the way down";
    EXPECT_EQ (document->updates, 0) << "a document's content is not read again by a reload";
}

TEST_F (SdkFileCheckTest, AReferenceStaysTheOneGraphicsUserOfTheDocumentItDesignates)
{
    Directory folder;
    auto* first = new PlainDocument();
    auto* second = new PlainDocument();
    folder.files.append (first, false);
    folder.files.append (second, false);

    {
        FileReference reference;
        reference.setFile (first);

        reference.updateGraphicsUser();
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 1) << "once, however often";

        reference.setFile (second);
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 0);
        EXPECT_EQ (second->numGraphicsUsers.getValue(), 1);

        reference.clear();
        reference.updateGraphicsUser();
        EXPECT_EQ (second->numGraphicsUsers.getValue(), 0) << "no file: no document";

        reference.setFile (first);
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 1);
    }

    EXPECT_EQ (first->numGraphicsUsers.getValue(), 0) << "a reference that goes leaves its document";
}

} // namespace
} // namespace palvo
