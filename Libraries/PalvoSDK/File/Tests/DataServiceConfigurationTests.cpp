// The data service's configuration "Data": its declarations and defaults, the names of new media
// directories, the forms older configurations stored, and the scan of the content packs.

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{

// Fixture of the configuration tests: it loads configurations from short State texts and builds
// folders of packs on disk, on top of the file tree's own root and media folder.
class SdkDataConfigurationTest : public filetest::FileTreeTest
{
protected:
    /** Loads State text into object as a configuration file is loaded; the reports in reported. */
    bool loadText (zek::Object& object, const juce::String& text)
    {
        // The reports go to the member reported, which is not cleared here. A test that expects
        // silence clears it before loading.
        zek::ToStringExecutionContext context (reported);
        const auto state = zek::StateTextParser (context, text, "Data").parseDocument();
        // A text that does not parse gives false without touching object. What was reported by
        // then is still there to explain the failure.
        return state && zek::loadObjectFromState (object, context, state, false);
    }

    /** A packs folder of the test's own with the given packs. */
    juce::File makePacks (const juce::StringArray& packs, const juce::String& folderName = "packs")
    {
        const auto folder = dataFolder.getFolder().getChildFile (folderName);

        // createDirectory makes missing parents as well, so the packs folder appears with its
        // first pack. With an empty list it does not exist.
        for (const auto& pack : packs)
            folder.getChildFile (pack).createDirectory();

        return folder;
    }

    juce::String reported;
};

TEST_F (SdkDataConfigurationTest, TheClassesDeclareTheirVariablesDefaultsAndUnits)
{
    using zek::declarationstest::ExpectedClass;
    // Each row gives a class, its base and its variables with their types. The order of the
    // variables matters to stored states: a text such as "{true, 0}" fills them by position,
    // enable first and then frequency.
    const ExpectedClass table[] =
    {
        { "MediaDirectoryConfiguration", "NameableObject", false,
          { { "name", "String" }, { "directory", "NativeDirectory" }, { "readOnly", "Boolean" } } },
        { "DataAutoSaveConfiguration", "Object", false,
          { { "enable", "Boolean" }, { "frequency", "StrictlyPositiveInteger" }, { "maxNumberOfVersions", "StrictlyPositiveInteger" } } },
        { "MediaDirectoriesConfiguration", "Object", false,
          { { "allowCustomStandardMediaDirectories", "Boolean" }, { "disableAutomaticCacheComputing", "Boolean" },
            { "allowDecentralizedCache", "Boolean" }, { "consolidateStandardPacks", "Boolean" },
            { "cacheMediaDirectoriesAtBoot", "Boolean" }, { "loadPreviews", "Boolean" }, { "maxSizeForLogFiles", "MemorySize" } } },
        { "DataServiceConfiguration", "Object", false,
          { { "mediaDirectories", "OwnedVector(MediaDirectoryConfiguration)" }, { "autoSave", "DataAutoSaveConfiguration" },
            { "mediaDirectoriesConfiguration", "MediaDirectoriesConfiguration" } } },
    };

    for (const auto& row : table)
        zek::declarationstest::expectDeclaration (row);

    // Made by their class, they start with the declared defaults.
    const auto made = create ("DataServiceConfiguration");
    auto& configuration = dynamic_cast<DataServiceConfiguration&> (*made);
    EXPECT_TRUE (configuration.autoSave.enable.getValue());
    EXPECT_EQ (configuration.autoSave.frequency.getValue(), 5);
    EXPECT_EQ (configuration.autoSave.maxNumberOfVersions.getValue(), 10);
    const auto& options = configuration.mediaDirectoriesConfiguration;
    EXPECT_TRUE (options.loadPreviews.getValue());
    EXPECT_FALSE (options.allowDecentralizedCache.getValue());
    EXPECT_FALSE (options.allowCustomStandardMediaDirectories.getValue());
    // 268435456 bytes are 256 x 1024 x 1024, which is why the text form below is "256.0". The
    // minimum, 1048576, is 1024 x 1024, and a value of 1000 is raised to it.
    EXPECT_EQ (options.maxSizeForLogFiles.getValue(), (juce::uint64) 268435456);
    EXPECT_EQ (options.maxSizeForLogFiles.getMinimum(), 1048576.0);
    EXPECT_EQ (options.maxSizeForLogFiles.constrain (1000.0), 1048576.0) << "never below 1 MiB";
    EXPECT_EQ (options.maxSizeForLogFiles.toString(), "256.0") << "in Mb";

    // Index 1 is frequency, the second variable after enable. Its unit is the minute, which the
    // conversion of older values in seconds depends on.
    auto* declaration = zek::findClass ("DataAutoSaveConfiguration")->getVariableDeclarationAt (1);
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getStringAttribute ("unit", {}), "min");

    // A change inside one media directory reaches the configuration's owner, however it was made.
    struct Owner : public zek::Object
    {
        DataServiceConfiguration configuration;
        int changes = 0;
        // The configuration becomes a child of owner, so a change in it travels up through the
        // parents and ends in variableChanged, which counts it.
        Owner()                                                         { configuration.setParent (this); }
        void variableChanged (zek::Object&, zek::Object&) override       { ++changes; }
    } owner;
    auto& media = owner.configuration.addMediaDirectory ("Media", mediaFolder, false);
    // Read after the media directory was added, since adding may count as changes too. The check
    // asks for more than before and leaves open how many notices one change gives.
    const auto before = owner.changes;
    media.readOnly.setValue (true);
    EXPECT_GT (owner.changes, before);
}

TEST_F (SdkDataConfigurationTest, ANewMediaDirectoryTakesTheFirstFreeNameAndComesFirst)
{
    DataServiceConfiguration configuration;
    configuration.addMediaDirectory ("Examples", mediaFolder.getChildFile ("a"), false);
    // "Examples" is taken, so the new entry becomes "Examples 2", and a third one "Examples 3".
    // Each is put at index 0, ahead of those already there.
    configuration.addMediaDirectory ("Examples", mediaFolder.getChildFile ("b"), true);
    EXPECT_EQ (configuration.mediaDirectories.getTypedElement (0)->name.get(), "Examples 2");
    EXPECT_TRUE (configuration.mediaDirectories.getTypedElement (0)->readOnly.getValue());

    auto& third = configuration.addMediaDirectory ("Examples", mediaFolder.getChildFile ("c"), false);
    EXPECT_EQ (third.name.get(), "Examples 3");
    EXPECT_EQ (configuration.mediaDirectories.getTypedElement (0), &third);
    EXPECT_EQ (configuration.mediaDirectories.getTypedElement (0)->getFolder(), mediaFolder.getChildFile ("c"));
    EXPECT_EQ (configuration.makeUniqueMediaDirectoryName ("Other"), "Other");
    EXPECT_EQ (configuration.findMediaDirectory ("examples"), nullptr) << "names match exactly";
    EXPECT_EQ (configuration.findMediaDirectory ("Examples 2")->getFolder(), mediaFolder.getChildFile ("b"));
}

TEST_F (SdkDataConfigurationTest, OlderConfigurationsLoadInTheirNewForms)
{
    // An auto-save frequency in seconds becomes whole minutes, at least one.
    const struct { const char* text; int minutes; } frequencies[] =
    {
        { "30.", 1 }, { "90.", 2 }, { "600.", 10 }, { "0.", 1 }, { "7", 7 }, { "0", 1 },
    };

    for (const auto& c : frequencies)
    {
        // A new object for each row, so that a value left by the row before cannot pass for a
        // loaded one.
        DataAutoSaveConfiguration autoSave;
        EXPECT_TRUE (loadText (autoSave, juce::String ("{frequency=") + c.text + "}")) << reported;
        EXPECT_EQ (autoSave.frequency.getValue(), c.minutes) << c.text;
    }

    // Given by position too, a frequency of 0 would save at every frame.
    {
        DataAutoSaveConfiguration autoSave;
        // The second position is frequency, so the 0 does not pass through the named entry of the
        // rows above. The lower limit of 1 has to hold on this way in as well.
        loadText (autoSave, "{true, 0}");
        EXPECT_EQ (autoSave.frequency.getValue(), 1) << reported;
    }

    // Entries of older versions are taken without a word.
    reported.clear();
    DataServiceConfiguration configuration;
    // Old entries such as localServerPort and decentralizedCache stand beside current ones on
    // purpose: skipping the old must not lose loadPreviews or readOnly, which are checked below.
    EXPECT_TRUE (loadText (configuration, "{localServerPort=5186, projectFile=\"show.project\","
                                          " mediaDirectoriesConfiguration={experimentalSupportOfAudioVideoFormats=true,"
                                          " bakedFilesDirectory=\"C:/Baked\", loadPreviews=false},"
                                          " mediaDirectories={=> {name=\"Media\", decentralizedCache=true, readOnly=true}}}"))
        << reported;
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_FALSE (configuration.mediaDirectoriesConfiguration.loadPreviews.getValue());
    ASSERT_EQ (configuration.mediaDirectories.size(), 1u);
    EXPECT_TRUE (configuration.mediaDirectories.getTypedElement (0)->readOnly.getValue());

    // An unknown entry is still reported.
    EXPECT_TRUE (loadText (configuration, "{nonsense=1}"));
    EXPECT_TRUE (reported.contains ("nonsense")) << reported;
}

TEST_F (SdkDataConfigurationTest, AnOldListOfFoldersBecomesOneMediaDirectoryPerSubFolder)
{
    const auto library = dataFolder.getFolder().getChildFile ("Library");
    // Clips and Loops are the candidates. The folder with a dot in its name and the plain file
    // beside it must not become media directories.
    for (const auto* sub : { "Clips", "Loops", "skip.me" })
        ASSERT_TRUE (library.getChildFile (sub).createDirectory());
    ASSERT_TRUE (library.getChildFile ("file.txt").replaceWithText ("x"));

    // The name Loops is taken before the load, so the sub-folder Loops of the library meets an
    // entry that already exists, and that entry keeps its folder.
    root->configuration.addMediaDirectory ("Loops", mediaFolder, false);
    // The old list held folders as plain strings, here in two spellings, one with its type written
    // out. The second folder does not exist and adds nothing.
    const auto text = "{mediaDirectories={=> 'String \"" + library.getFullPathName() + "\", => \"/no/such/folder\"},"
                      " session= => {label=\"Old show\"}}";
    EXPECT_TRUE (loadText (root->configuration, text)) << reported;

    juce::StringArray names;
    for (int i = 0; i < root->configuration.mediaDirectories.getNumElements(); ++i)
        names.add (root->configuration.mediaDirectories.getTypedElement (i)->name.get());
    // Sorted because the test is about which names are there, not about their order in the list.
    names.sort (false);
    EXPECT_EQ (names, (juce::StringArray { "Clips", "Loops", "Media" }));
    EXPECT_EQ (root->configuration.findMediaDirectory ("Loops")->getFolder(), mediaFolder) << "a name taken stays";
    EXPECT_EQ (root->configuration.findMediaDirectory ("Clips")->getFolder(), library.getChildFile ("Clips"));

    // The session of an older configuration goes to the data root.
    ASSERT_NE (root->getSession(), nullptr);
    EXPECT_EQ (root->getSession()->label.get(), "Old show");
}

TEST_F (SdkDataConfigurationTest, ThePackScanAddsThePacksOnceAndLeavesCustomOnesAsTheyAre)
{
    // "Other" is a folder in the right place but not one of the names the scan looks for, while
    // "Features" below has a place in the folder but is a file. Neither may be added.
    const auto packs = makePacks ({ "Standard Pack", "Examples", "Other" });
    ASSERT_TRUE (packs.getChildFile ("Features").replaceWithText ("a file, not a pack"));
    DataServiceConfiguration configuration;
    lines.clear();

    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), DataServiceConfiguration::contentPackNames, packs);
    // The two are "Standard Pack" and "Examples".
    EXPECT_EQ (configuration.mediaDirectories.size(), 2u);
    EXPECT_EQ (configuration.findMediaDirectory ("Other"), nullptr);
    EXPECT_EQ (configuration.findMediaDirectory ("Features"), nullptr);
    ASSERT_NE (configuration.findMediaDirectory ("Examples"), nullptr);
    EXPECT_TRUE (configuration.findMediaDirectory ("Examples")->readOnly.getValue()) << "a pack ends read-only";
    EXPECT_EQ (lines[0], "enter Configure Builtin Media Directories");
    EXPECT_TRUE (lines.contains ("info Auto-adding standard media directory " + packs.getChildFile ("Examples").getFullPathName()));
    EXPECT_EQ (lines[lines.size() - 1], "leave");

    // The second scan finds everything in place.
    lines.clear();
    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), DataServiceConfiguration::contentPackNames, packs);
    // Nothing between "enter" and "leave" means that the scan changed nothing. Running it again at
    // each start therefore neither adds entries twice nor fills the log.
    EXPECT_EQ (lines, (juce::StringArray { "enter Configure Builtin Media Directories", "leave" }));
    EXPECT_EQ (configuration.mediaDirectories.size(), 2u);

    // A pack that moved is followed...
    const auto moved = makePacks ({ "Examples" }, "other packs");
    lines.clear();
    // The scan looks for "Examples" alone, in the new folder. The entry is found by its name and
    // its folder is replaced, so no second entry appears.
    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), { "Examples" }, moved);
    EXPECT_EQ (configuration.findMediaDirectory ("Examples")->getFolder(), moved.getChildFile ("Examples"));
    EXPECT_TRUE (lines.contains ("info Replacing standard media directory " + packs.getChildFile ("Examples").getFullPathName()
                                 + " by " + moved.getChildFile ("Examples").getFullPathName()));

    // ...unless custom ones are allowed: then it stays where the user put it, silently.
    configuration.mediaDirectoriesConfiguration.allowCustomStandardMediaDirectories.setValue (true);
    lines.clear();
    // The first packs folder is given again and still holds an "Examples". Without the option the
    // entry would go back there, as it was moved just before; with it, the folder stays as it is.
    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), { "Examples" }, packs);
    EXPECT_EQ (configuration.findMediaDirectory ("Examples")->getFolder(), moved.getChildFile ("Examples"));
    EXPECT_EQ (lines, (juce::StringArray { "enter Configure Builtin Media Directories", "leave" }));
}

TEST_F (SdkDataConfigurationTest, APackWhereInstalledSoftwareLivesIsMadeReadOnly)
{
    // A packs folder under /usr, where a program does not write (this test writes there as root).
    const auto installed = juce::File ("/usr/local/share").getNonexistentChildFile ("palvo-pack-test", {});
    ASSERT_TRUE (installed.getChildFile ("packs/Examples").createDirectory().wasOk())
        << "the test needs to write in /usr/local/share";
    const auto pack = installed.getChildFile ("packs/Examples");

    DataServiceConfiguration configuration;
    // No data root holds this configuration, so nobody corrects the new entry yet, and it can be
    // seen as the first scan leaves it.
    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), { "Examples" }, installed.getChildFile ("packs"));
    ASSERT_NE (configuration.findMediaDirectory ("Examples"), nullptr);
    EXPECT_FALSE (configuration.findMediaDirectory ("Examples")->readOnly.getValue()) << "starts as the data root will correct it";

    lines.clear();
    // The entry now exists and its folder has not moved. This time the scan sets it to read-only
    // and says so in the log.
    configuration.configureBuiltinMediaDirectories (rendering.getExecutionContext(), { "Examples" }, installed.getChildFile ("packs"));
    EXPECT_TRUE (configuration.findMediaDirectory ("Examples")->readOnly.getValue());
    EXPECT_TRUE (lines.contains ("info enforce standard media directory " + pack.getFullPathName() + "to be read only"))
        << lines.joinIntoString ("\n");

    installed.deleteRecursively();
}

TEST_F (SdkDataConfigurationTest, ThePacksFolderIsBesideTheProgramOrInAFolderAboveIt)
{
    // The search starts in install/bin/engine, two levels below install, so that it has folders to
    // climb through.
    const auto top = dataFolder.getFolder().getChildFile ("install");
    const auto program = top.getChildFile ("bin/engine");
    ASSERT_TRUE (program.createDirectory());

    EXPECT_FALSE (DataServiceConfiguration::findPacksFolderFrom (program).isAChildOf (dataFolder.getFolder()))
        << "none below: the topmost folder's";

    ASSERT_TRUE (top.getChildFile ("packs").createDirectory());
    // There is none in engine or in bin, so the search climbs on to install and finds it there.
    EXPECT_EQ (DataServiceConfiguration::findPacksFolderFrom (program), top.getChildFile ("packs"));

    ASSERT_TRUE (program.getChildFile ("packs").createDirectory());
    // install/packs still exists, but the nearest folder wins: the search ends at the first level
    // that has one.
    EXPECT_EQ (DataServiceConfiguration::findPacksFolderFrom (program), program.getChildFile ("packs"));
}

} // namespace
} // namespace palvo

namespace palvo
{
namespace
{

/** A program started as the engine starts, with the libraries the configuration needs. */
class DataConfigurationLogsProgram : public zek::Program
{
public:
    // The second argument marks a test program; the first is its name, which has nothing to do
    // with the names of the log files made below.
    DataConfigurationLogsProgram() : zek::Program ("Data Configuration Logs", "test") {}

protected:
    void registerLibraries (zek::TopLevelLibrary& topLevel) override
    {
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
    }

    // The reverse order of registration: PalvoSDK goes while Graphics, registered before it, is
    // still there.
    void unregisterLibraries (zek::TopLevelLibrary& topLevel) override
    {
        topLevel.removeLibrary ("PalvoSDK");
        topLevel.removeLibrary ("Graphics");
    }
};

TEST (SdkDataConfigurationLogs, ALowerLimitForTheLogsTrimsThemAtOnceOnTheRenderingService)
{
    // Declared before the program, so that it is destroyed after it and the data folder outlives
    // the program that writes there.
    const enginetest::ScopedDataFolder dataFolder;
    DataConfigurationLogsProgram program;
    ASSERT_TRUE (program.startUp ({}));

    // Older logs of earlier runs, 600 KiB each, the oldest first.
    const auto logs = program.getLogsDirectory();
    juce::Array<juce::File> older;

    for (int i = 0; i < 4; ++i)
    {
        const auto file = logs.getChildFile ("Earlier run " + juce::String (i) + ".txt");
        // Four files of 600 KiB make 2400 KiB together, more than either limit used below. The
        // sizes are chosen so that the larger limit costs the oldest file and spares the newest.
        ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 600 * 1024)));
        // The files are written within moments of each other, so their times are set a day apart
        // to give them a clear order of age. juce::Time counts months from 0.
        ASSERT_TRUE (file.setLastModificationTime (juce::Time (2026, 0, 1 + i, 0, 0)));
        older.add (file);
    }

    {
        // The configuration and the rendering service live in this block, so both are gone before
        // the program shuts down.
        DataServiceConfiguration configuration;
        auto& limit = configuration.mediaDirectoriesConfiguration.maxSizeForLogFiles;

        // Elsewhere than on the rendering service, nothing is trimmed.
        limit.setValue ((juce::uint64) 1 << 20);
        EXPECT_TRUE (older[0].existsAsFile());

        RenderingService rendering (RenderingService::serviceName, {});
        const zek::Service::ScopedCurrent current (&rendering);
        // 2 << 20 is 2 MiB, or 2048 KiB. Of these four files, removing the oldest leaves 1800 KiB,
        // which fits, so the newest is kept. The trimming happens within setValue, with no message
        // to dispatch.
        limit.setValue ((juce::uint64) 2 << 20);
        EXPECT_FALSE (older[0].existsAsFile()) << "the oldest goes first";
        EXPECT_TRUE (older[3].existsAsFile());
    }

    // The program stops before its data directory is deleted, so that it no longer writes its log
    // there.
    program.shutDown();
    program.getDataDirectory().deleteRecursively();
}

} // namespace
} // namespace palvo
