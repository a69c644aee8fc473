// What a directory of the data tree lists of its folder, alone or all the way down, and how the data
// root turns its configured media directories into the directories it shows.

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

namespace palvo
{
namespace
{

/** A temporary folder, deleted afterwards. */
class ScopedFolder
{
public:
    ScopedFolder() : folder (juce::File::createTempFile ("DirectoryLoad")) { folder.createDirectory(); }
    ~ScopedFolder()                                 { folder.deleteRecursively(); }

    /** Creates the file (and its folders) at a relative path. */
    void addFile (const juce::String& relativePath) const
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("x")) << relativePath;
    }

    const juce::File folder;
};

/** Every path below directory that it holds, relative to root, sorted. */
juce::StringArray listTree (const CompositeFile& directory, const juce::File& root)
{
    juce::StringArray paths;

    for (int i = 0; i < directory.getNumSubFiles(); ++i)
        if (auto* child = directory.getSubFile (i))
        {
            paths.add (child->nativeFile.getFile().getRelativePathFrom (root));

            if (auto* composite = dynamic_cast<const CompositeFile*> (child))
                paths.addArray (listTree (*composite, root));
        }

    paths.sort (false);
    return paths;
}

using SdkDirectoryLoadTest = test::SdkObjectModelTest;

TEST_F (SdkDirectoryLoadTest, OwnEntriesListOneLevelByKindAndLoadingInFullGoesDown)
{
    ScopedFolder disk;
    disk.addFile ("b.txt");
    disk.addFile ("a/inner.txt");
    disk.addFile ("a/deeper/leaf.txt");
    disk.addFile (".hidden");
    disk.addFile ("Looks.presets/one.preset");

    Directory directory (disk.folder);
    EXPECT_EQ (directory.loadOwnEntries(), 3);
    EXPECT_EQ (listTree (directory, disk.folder), (juce::StringArray { "Looks.presets", "a", "b.txt" }));

    EXPECT_NE (dynamic_cast<Directory*> (directory.findSubFileByName ("a")), nullptr);
    EXPECT_NE (dynamic_cast<DataFile*> (directory.findSubFileByName ("b.txt")), nullptr);
    EXPECT_NE (dynamic_cast<ElementPresetLibraryFile*> (directory.findSubFileByName ("Looks.presets")), nullptr);

    // Listed again: nothing is added twice; a new file joins.
    disk.addFile ("c.txt");
    EXPECT_EQ (directory.loadOwnEntries(), 1);

    directory.loadInFull();
    EXPECT_EQ (listTree (directory, disk.folder),
               (juce::StringArray { "Looks.presets", "a", "a/deeper", "a/deeper/leaf.txt", "a/inner.txt", "b.txt", "c.txt" }));

    // A folder that is gone lists nothing.
    Directory gone (disk.folder.getChildFile ("missing"));
    EXPECT_EQ (gone.loadOwnEntries(), 0);
}

TEST_F (SdkDirectoryLoadTest, AFolderLinkedIntoItselfStopsAtTheDepthLimit)
{
    ScopedFolder disk;
    disk.addFile ("loop/file.txt");
    ASSERT_TRUE (disk.folder.getChildFile ("loop").createSymbolicLink (disk.folder.getChildFile ("loop/again"), true));
    ASSERT_TRUE (disk.folder.getChildFile ("loop/again").isDirectory());

    Directory directory (disk.folder);
    directory.loadInFull (5);

    int depth = 0;
    const File* deepest = &directory;

    while (auto* composite = dynamic_cast<const Directory*> (deepest))
    {
        auto* next = composite->findSubFileByName (depth == 0 ? "loop" : "again");

        if (next == nullptr)
            break;

        deepest = next;
        ++depth;
    }

    EXPECT_EQ (depth, 6) << "five levels below the top, then one listed level";
}

TEST_F (SdkDirectoryLoadTest, ConfiguredMediaDirectoriesShowOnePerNameInFolderOrderWithTheMissingOnesMarked)
{
    ScopedFolder disk;
    disk.addFile ("Examples/a.txt");
    disk.addFile ("Features/b.txt");

    DataRootDirectory root;
    root.configuration.addMediaDirectory ("Features", disk.folder.getChildFile ("Features"), false);
    root.configuration.addMediaDirectory ("Examples", disk.folder.getChildFile ("Examples"), false);
    root.configuration.addMediaDirectory ("Standard Pack", disk.folder.getChildFile ("Standard Pack"), false);
    root.configuration.addMediaDirectory ("Again", disk.folder.getChildFile ("Examples"), false);
    root.configuration.mediaDirectories.getTypedElement (0)->name.set ("Examples");    // a second "Examples": one directory

    root.applyMediaDirectoriesConfiguration();
    const auto names = [&root]
    {
        juce::StringArray shown;

        for (int i = 0; i < root.mediaDirectories.getNumSubFiles(); ++i)
            shown.add (root.mediaDirectories.getSubFile (i)->getName());

        return shown;
    };

    // Content packs first, a missing folder still shown under its label.
    EXPECT_EQ (names(), (juce::StringArray { "Standard Pack  <missing>", "Features", "Examples" }));
    auto* missing = dynamic_cast<MediaDirectory*> (root.mediaDirectories.getSubFile (0));
    ASSERT_NE (missing, nullptr);
    EXPECT_TRUE (missing->missingDirectory.getValue());
    EXPECT_EQ (root.mediaDirectories.findSubFileByName ("Standard Pack"), nullptr) << "a missing directory is no path component";

    // A new application keeps what a shown directory loaded and brings in a folder that appeared.
    auto* examples = dynamic_cast<Directory*> (root.mediaDirectories.findSubFileByName ("Examples"));
    ASSERT_NE (examples, nullptr);
    examples->loadOwnEntries();
    disk.addFile ("Standard Pack/c.txt");

    root.applyMediaDirectoriesConfiguration();
    EXPECT_EQ (names(), (juce::StringArray { "Standard Pack", "Features", "Examples" }));
    EXPECT_EQ (root.mediaDirectories.findSubFileByName ("Examples"), examples);
    EXPECT_EQ (examples->getNumSubFiles(), 1);
    EXPECT_EQ (root.mediaDirectories.getChildNativeFile ("Features"), disk.folder.getChildFile ("Features"));
}

} // namespace
} // namespace palvo
