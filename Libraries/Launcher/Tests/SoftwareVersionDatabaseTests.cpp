/*
 * Checks how version texts and install file names are read, how the files of an install folder
 * become sorted version lists, and how those lists are then updated, joined and cut down. The text
 * tests call the parsing functions directly, while the folder tests create files in a temporary
 * folder and scan it. Lists are compared as joined texts, so that one check covers both content
 * and order. Where a version should survive a change, its pointer is compared as well, because the
 * launcher's current version points at the object itself and must not be left with an equal copy.
 */
#include "Launcher/ProgramLauncher.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"

namespace launcher
{
namespace
{
using SoftwareVersionDatabaseTest = test::LauncherModelTest;
using VersionList = zek::OwnedVector<zek::SoftwareVersion>;

juce::StringArray textsOf (const VersionList& list)
{
    juce::StringArray texts;

    for (int i = 0; i < list.getNumElements(); ++i)
        texts.add (getVersionText (*list.getTypedElement (i)));

    return texts;
}

// Hands over a raw pointer that the caller must pass on to an owner, here a VersionList or a
// unique_ptr. A text that cannot be read fails the test but still gives an object, so callers need
// no null check.
zek::SoftwareVersion* makeVersion (const juce::String& text)
{
    auto* version = new zek::SoftwareVersion();
    EXPECT_TRUE (parseVersionText (text, *version)) << text;
    return version;
}

// Appends in the order given and does not sort, so the lists below are written newest first, as a
// scan would leave them.
void fill (VersionList& list, std::initializer_list<const char*> texts)
{
    for (auto* text : texts)
        list.append (makeVersion (text), false);
}

TEST (SoftwareVersionText, ReadsAndWritesTheTextFormOfInstallFiles)
{
    // The defaults let a refused row give just its text and false.
    struct Row { const char* text; bool reads; const char* program = ""; const char* branch = "";
                 int major = 0, minor = 0, build = 0; const char* commit = ""; const char* platform = ""; };

    // After the first three numbers, the rest of that part is the commit with its dots kept:
    // "9.1.10.ab.cd" gives 9, 1, 10 and "ab.cd". The commit may be left out as a whole, but a
    // closing dot with nothing behind it is refused. 12345678901 does not fit a 32-bit int, so it
    // must be refused and not wrapped.
    const Row rows[] =
    {
        { "Palvo-9.1-9.1.8.abcdef", true, "Palvo", "9.1", 9, 1, 8, "abcdef", "" },
        { "Palvo-9.1-9.1.8", true, "Palvo", "9.1", 9, 1, 8, "", "" },
        { "Palvo-feature-9.2.0.0123abc-x64", true, "Palvo", "feature", 9, 2, 0, "0123abc", "x64" },
        { "Palvo-9.1-9.1.10.ab.cd", true, "Palvo", "9.1", 9, 1, 10, "ab.cd", "" },
        { "Palvo-9.1-9.1", false },
        { "Palvo-9.1-9.1.abc.def", false },
        { "Palvo-9.1", false },
        { "-9.1-9.1.8.abc", false },
        { "Palvo--9.1.8.abc", false },
        { "Palvo-9.1-9.1.8.", false },
        { "Palvo-9.1-9.1.8.abc-x64-more", false },
        { "Palvo-9.1-9.1.12345678901.abc", false },
        { "Palvo-9.1-9.-1.8.abc", false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        zek::SoftwareVersion version;
        ASSERT_EQ (parseVersionText (row.text, version), row.reads);

        if (! row.reads)
        {
            // A refused text must not leave a half-filled version behind; the program name stands
            // for the whole object here.
            EXPECT_TRUE (version.programName.get().isEmpty());
            continue;
        }

        EXPECT_EQ (version.programName.get(), row.program);
        EXPECT_EQ (version.branchName.get(), row.branch);
        EXPECT_EQ (version.majorVersion.getValue(), row.major);
        EXPECT_EQ (version.minorVersion.getValue(), row.minor);
        EXPECT_EQ (version.buildRevision.getValue(), row.build);
        EXPECT_EQ (version.commitHash.get(), row.commit);
        EXPECT_EQ (version.targetPlatform.get(), row.platform);
        // Writing must give back the exact input, so a missing commit or platform may not leave a
        // stray dot or dash.
        EXPECT_EQ (getVersionText (version), row.text);
    }

    // A hostile name is refused before it is split.
    zek::SoftwareVersion version;
    // The text is well formed apart from its length, 16 characters plus a commit of 5000, so only
    // the length can get it refused.
    EXPECT_FALSE (parseVersionText ("Palvo-9.1-9.1.8." + juce::String::repeatedString ("a", 5000), version));
}

TEST (SoftwareVersionText, InstallFileNamesAreReadOneWayAndOnlyListedNamesPass)
{
    // name, the version read ("" = not read), why the listing leaves it out (a start of the reason)
    struct Row { const char* name; const char* version; const char* unlisted; };
    // Reading accepts more than the listing does. "Palvo-9.1-9.1.8.zip" is read but not listed for
    // want of a commit, and the .EXE name is read although only .zip files are listed. A hidden
    // file is read with the leading dot as part of its program name, so the listing has to refuse
    // it by a rule of its own.
    const Row rows[] =
    {
        { "Palvo-9.1-9.1.8.abcdef.zip",   "Palvo-9.1-9.1.8.abcdef",  "" },
        { "Palvo-9.1-9.1.9.a.b.zip",      "Palvo-9.1-9.1.9.a.b",     "" },
        { "Palvo-dev-9.2.0.abc-x64.zip",  "Palvo-dev-9.2.0.abc-x64", "" },
        { "Palvo-9.1-9.1.8.zip",          "Palvo-9.1-9.1.8",         "an install file's name needs its commit part" },
        { "Palvo-dev-1.2.3.abc.EXE",      "Palvo-dev-1.2.3.abc",     "an install file's name ends with .zip" },
        { "Palvo-9.1-9.1.8.abcdef",       "",                        "an install file's name ends with .zip" },
        { "my install.zip",               "",                        "an install file is named program-branch" },
        { "Palvo-9.1-9.1.zip",            "",                        "an install file is named program-branch" },
        { ".Palvo-9.1-9.1.8.abc_temp1f.zip", ".Palvo-9.1-9.1.8.abc_temp1f", "a hidden file is never listed" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        zek::SoftwareVersion version;
        EXPECT_EQ (parseInstallFileName (row.name, version), juce::String (row.version).isNotEmpty());
        EXPECT_EQ (version.programName.get().isEmpty() ? juce::String() : getVersionText (version), row.version);
        // The prefix check alone would also pass if a name that should be listed were given a
        // reason, so the check after it compares whether there is a reason at all.
        EXPECT_TRUE (SoftwareVersionDatabase::getUnlistedReason (row.name).startsWith (row.unlisted))
            << SoftwareVersionDatabase::getUnlistedReason (row.name);
        EXPECT_EQ (SoftwareVersionDatabase::getUnlistedReason (row.name).isEmpty(), juce::String (row.unlisted).isEmpty());
    }
}

TEST (SoftwareVersionText, NumberedBranchesAreStableAndOthersBeta)
{
    // The branch decides, not the version numbers: "9.1" and "10" are stable, while "9.1rc" is
    // beta although its version is the same 9.1.8 as in the first row.
    const std::pair<const char*, const char*> rows[] =
    {
        { "Palvo-9.1-9.1.8.abc", "stable" }, { "Palvo-10-10.0.1.abc", "stable" },
        { "Palvo-beta-9.2.0.abc", "beta" },  { "Palvo-9.1rc-9.1.8.abc", "beta" },
    };

    for (auto& [text, folder] : rows)
    {
        zek::SoftwareVersion version;
        ASSERT_TRUE (parseVersionText (text, version));
        EXPECT_EQ (getBranchFolderName (version), folder) << text;
    }
}

TEST_F (SoftwareVersionDatabaseTest, InstallFoldersListTheirZipFilesNamedByAVersionNewestFirst)
{
    struct Row { const char* name; std::vector<const char*> files; std::vector<const char*> listed; };

    // Sorting by text would put 9.1.8 ahead of 9.1.10; by numbers 10 is newer than 8. The .ZIP row
    // shows that the listing minds the case of the extension.
    const Row rows[] =
    {
        { "one install file", { "Palvo-9.1-9.1.8.abcdef.zip" }, { "Palvo-9.1-9.1.8.abcdef" } },
        { "sorted by numbers, not by text",
          { "Palvo-9.1-9.1.8.a.zip", "Palvo-9.2-9.2.0.b.zip", "Palvo-9.1-9.1.10.c.zip" },
          { "Palvo-9.2-9.2.0.b", "Palvo-9.1-9.1.10.c", "Palvo-9.1-9.1.8.a" } },
        { "a name without a commit is not listed", { "Palvo-9.1-9.1.8.zip", "Palvo-9.1-9.1.9.abc.zip" }, { "Palvo-9.1-9.1.9.abc" } },
        { "self-extracting and other files are not listed",
          { "Palvo-9.1-9.1.8.abc.exe", "notes.txt", "Palvo-9.1-9.1.8.abc.zip.part", "Palvo-9.1-9.1.7.abc.ZIP" }, {} },
        { "fewer than three numbers is not listed", { "Palvo-9.1-9.1.abc.def.zip" }, {} },
        { "hidden files (a file being received) are not listed",
          { ".Palvo-9.1-9.1.9.abc_temp1f.zip", ".Palvo-9.1-9.1.9.abc.zip", "Palvo-9.1-9.1.8.abc.zip" }, { "Palvo-9.1-9.1.8.abc" } },
        { "files in sub-folders are not listed", { "old/Palvo-9.1-9.1.8.abc.zip" }, {} },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row gets a folder of its own, so files of an earlier row cannot show up in a later
        // one.
        test::TemporaryFolder folder;

        for (auto* file : row.files)
            folder.touch (juce::String ("stable/") + file);

        // A matching folder name is not a file.
        folder.get().getChildFile ("stable/Palvo-9.1-9.1.1.abc.zip").createDirectory();

        VersionList list;
        // No row expects version 9.1.1, so taking the folder of that name for a file would fail
        // every row.
        SoftwareVersionDatabase::scanInstallFolder (list, folder.get().getChildFile ("stable"));

        juce::StringArray expected;
        for (auto* text : row.listed)
            expected.add (text);

        EXPECT_EQ (textsOf (list).joinIntoString (", "), expected.joinIntoString (", "));
    }
}

TEST_F (SoftwareVersionDatabaseTest, AMissingFolderOrAFileInItsPlaceEmptiesTheList)
{
    test::TemporaryFolder folder;
    folder.touch ("stable");    // a file, not a folder

    for (auto* name : { "missing", "stable" })
    {
        VersionList list;
        // The list starts with an entry, so an empty list afterwards shows that the scan cleared
        // it and did not merely return early.
        fill (list, { "Palvo-9.1-9.1.8.abc" });
        SoftwareVersionDatabase::scanInstallFolder (list, folder.get().getChildFile (name));
        EXPECT_TRUE (list.isEmpty()) << name;
    }
}

TEST_F (SoftwareVersionDatabaseTest, TheLauncherListsStableAndBetaFoldersAndKeepsItsCurrentVersionAcrossScans)
{
    test::TemporaryFolder folder;
    folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");
    folder.touch ("beta/Palvo-9.1-9.1.8.abcdef.zip");
    folder.touch ("beta/Palvo-dev-9.3.0.fff.zip");

    // Declared after the folder, so the launcher is destroyed before the files it lists are.
    ProgramLauncher launcher;
    launcher.settings.executableName.set ("NoSuchEngine1");
    launcher.settings.folder.setFile (folder.get());
    zek::ExecutionContext context;
    launcher.update (context);

    auto& versions = launcher.availableVersions;
    EXPECT_EQ (textsOf (versions.stableVersions).joinIntoString (", "), "Palvo-9.1-9.1.8.abcdef");
    EXPECT_EQ (textsOf (versions.betaVersions).joinIntoString (", "), "Palvo-dev-9.3.0.fff, Palvo-9.1-9.1.8.abcdef");

    // The same file in both folders: found in "stable" first.
    auto* current = versions.betaVersions.getTypedElement (1);
    // The lookup goes by content, not by pointer: it is given the beta object and returns the
    // equal one from stable.
    EXPECT_EQ (versions.findVersion (*current), versions.stableVersions.getTypedElement (0));
    EXPECT_EQ (versions.getFirstVersion(), versions.stableVersions.getTypedElement (0));
    // Equal versions in the two folders are not merged here: one stable and two beta entries make
    // 3.
    EXPECT_EQ (versions.getAllVersions().size(), 3u);

    // A rescan keeps the very objects, so the current version stays pointed at, and signals nothing.
    auto* stable = versions.stableVersions.getTypedElement (0);
    launcher.currentVersion.set (stable, true);
    const auto stableChanges = versions.stableVersions.getNumChanges();
    launcher.update (context);
    EXPECT_EQ (versions.stableVersions.getTypedElement (0), stable);
    EXPECT_EQ (launcher.currentVersion.get(), stable);
    EXPECT_EQ (versions.stableVersions.getNumChanges(), stableChanges);

    // A new file adds its version and keeps the others' objects.
    folder.touch ("stable/Palvo-9.2-9.2.0.abc.zip");
    launcher.update (context);
    // 9.2.0 sorts ahead of 9.1.8, so the kept object moves from index 0 to 1 while its pointer
    // stays the same.
    EXPECT_EQ (versions.stableVersions.getNumElements(), 2);
    EXPECT_EQ (versions.stableVersions.getTypedElement (1), stable);
    EXPECT_EQ (launcher.currentVersion.get(), stable);

    // Deleting the current version's install file removes it, and the current version with it.
    ASSERT_TRUE (folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").deleteFile());
    launcher.update (context);
    EXPECT_EQ (textsOf (versions.stableVersions).joinIntoString (", "), "Palvo-9.2-9.2.0.abc");
    // The version object is gone with its file, so the pointer must have become null and not
    // dangle.
    EXPECT_EQ (launcher.currentVersion.get(), nullptr);
}

TEST_F (SoftwareVersionDatabaseTest, ReplacingVersionsCountsDuplicatesOnceAndSignalsOnlyRealChanges)
{
    VersionList list;
    fill (list, { "Palvo-9.1-9.1.8.abc", "Palvo-9.1-9.1.7.abc" });
    // This object stands for 9.1.8 before the replacement and must be the one found at index 1
    // after it.
    auto* kept = list.getTypedElement (0);

    // 9.1.9 comes twice and must be added once. 9.1.8 comes as a new object, yet the list must
    // keep the one it already holds.
    std::vector<std::unique_ptr<zek::SoftwareVersion>> fresh;
    for (auto* text : { "Palvo-9.1-9.1.9.abc", "Palvo-9.1-9.1.8.abc", "Palvo-9.1-9.1.9.abc" })
        fresh.emplace_back (makeVersion (text));

    const auto before = list.getNumChanges();
    // One entry goes (9.1.7) and one comes (9.1.9), but the whole replacement may count as a
    // single change. The vector comes back empty, which lets it be filled again below.
    SoftwareVersionDatabase::replaceVersions (list, fresh);
    EXPECT_TRUE (fresh.empty());
    EXPECT_EQ (textsOf (list).joinIntoString (", "), "Palvo-9.1-9.1.9.abc, Palvo-9.1-9.1.8.abc");
    EXPECT_EQ (list.getTypedElement (1), kept);
    EXPECT_EQ (list.getNumChanges(), before + 1);

    // The same set again: no change.
    for (auto* text : { "Palvo-9.1-9.1.8.abc", "Palvo-9.1-9.1.9.abc" })
        fresh.emplace_back (makeVersion (text));

    // The set is now given oldest first, so the order of the input alone must not count as a
    // change.
    SoftwareVersionDatabase::replaceVersions (list, fresh);
    EXPECT_EQ (list.getNumChanges(), before + 1);
    EXPECT_EQ (list.getTypedElement (1), kept);
}

TEST_F (SoftwareVersionDatabaseTest, UnionAndIntersectionKeepTheirObjectsAndOrder)
{
    SoftwareVersionDatabase first, second;
    fill (first.stableVersions, { "Palvo-9.2-9.2.0.abc", "Palvo-9.1-9.1.8.abc" });
    fill (first.betaVersions, { "Palvo-dev-9.3.0.abc" });
    fill (second.stableVersions, { "Palvo-9.2-9.2.0.abc" });
    fill (second.betaVersions, { "Palvo-dev-9.4.0.abc" });

    auto* shared = first.stableVersions.getTypedElement (0);

    SoftwareVersionDatabase common;
    // The copies let both operations start from the same content, while first keeps its own
    // objects for the check in place further down.
    first.copyTo (common);
    common.keepVersionsOf (second);
    EXPECT_EQ (textsOf (common.stableVersions).joinIntoString (", "), "Palvo-9.2-9.2.0.abc");
    EXPECT_TRUE (common.betaVersions.isEmpty());
    // The null check turns a missing version into a failed comparison instead of a crash.
    EXPECT_EQ (common.getFirstVersion() != nullptr ? getVersionText (*common.getFirstVersion()) : juce::String(), "Palvo-9.2-9.2.0.abc");

    SoftwareVersionDatabase any;
    first.copyTo (any);
    any.addVersionsOf (second);
    EXPECT_EQ (textsOf (any.stableVersions).joinIntoString (", "), "Palvo-9.2-9.2.0.abc, Palvo-9.1-9.1.8.abc");
    // 9.4.0 is added to a list that holds 9.3.0 and must end up ahead of it, so a union sorts and
    // does not just append.
    EXPECT_EQ (textsOf (any.betaVersions).joinIntoString (", "), "Palvo-dev-9.4.0.abc, Palvo-dev-9.3.0.abc");

    // The intersection in place keeps the object that stays; the other database is untouched.
    first.keepVersionsOf (second);
    EXPECT_EQ (first.stableVersions.getNumElements(), 1);
    EXPECT_EQ (first.stableVersions.getTypedElement (0), shared);
    EXPECT_EQ (second.betaVersions.getNumElements(), 1);

    // An empty database keeps nothing and adds everything.
    SoftwareVersionDatabase empty;
    any.keepVersionsOf (empty);
    EXPECT_TRUE (any.getAllVersions().empty());
    empty.addVersionsOf (second);
    EXPECT_EQ (empty.getAllVersions().size(), 2u);
    // The first version must be an object of this database's own list, not one that still belongs
    // to second.
    EXPECT_EQ (empty.getFirstVersion(), empty.stableVersions.getTypedElement (0));
}

} // namespace
} // namespace launcher
