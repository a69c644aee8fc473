/*
 * Checks how versions are ordered, written as text and read back from file names, and how lists of
 * them are gathered from folders and web pages. The tests follow the path of the data: a name is
 * parsed into fields, links are cut from a page and resolved, each link is reduced to a file name,
 * and the newest match is chosen. Pure parsing is tested with tables and literal text, while the
 * listing tests build a temporary folder and read it directly or through a local HTTP server.
 * Failure cases also check that results already held by the caller stay as they were.
 */
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Application/SoftwareVersionList.h"
#include "Zek/Application/Tests/LocalHttpServer.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

namespace zek
{
namespace
{

SoftwareVersion numbers (int major, int minor, int build)
{
    return SoftwareVersion ({}, {}, major, minor, build, {});
}

TEST (SoftwareVersion, OrderComparesTheNumbersNotTheirText)
{
    // In the fifth row 9.10.0 is newer than 9.9.99 because the minor numbers 10 and 9 decide
    // before the builds are looked at; as text, "9.10" would sort before "9.9". In the last row
    // program, branch and commit differ but the numbers are equal, so neither is older.
    const struct { SoftwareVersion a, b; bool older; } table[] =
    {
        { numbers (9, 1, 8), numbers (9, 2, 0), true },
        { numbers (9, 1, 8), numbers (10, 0, 0), true },
        { numbers (9, 1, 8), numbers (9, 1, 8), false },
        { numbers (9, 1, 8), numbers (9, 1, 9), true },
        { numbers (9, 10, 0), numbers (9, 9, 99), false },
        { numbers (9, 9, 99), numbers (9, 10, 0), true },
        { SoftwareVersion ("A", "beta", 1, 0, 0, "x"), SoftwareVersion ("B", "9.1", 1, 0, 0, "y"), false },
    };

    for (auto& row : table)
        EXPECT_EQ (row.a.isOlderThan (row.b), row.older) << row.a.getName() << " vs " << row.b.getName();
}

TEST (SoftwareVersion, FullTextLeavesOutEmptyPartsAndParsesBack)
{
    SoftwareVersion full ("P", "9.1", 9, 1, 8, "abc");
    full.targetPlatform.set ("win64");

    EXPECT_EQ (full.toString(), "P-9.1-9.1.8.abc-win64");
    EXPECT_EQ (full.getName(), "9.1.8");
    EXPECT_EQ (numbers (9, 1, 8).toString(), "9.1.8");
    // An empty part takes its separator with it: without a branch there is one hyphen, not two,
    // and without a commit no trailing dot.
    EXPECT_EQ (SoftwareVersion ("P", {}, 9, 1, 8, {}).toString(), "P-9.1.8");
    EXPECT_EQ (full.getNumbersText ("_"), "9_1_8");

    SoftwareVersion parsed;
    // The extension is not part of any field: the platform is read as "win64" from "win64.zip", so
    // the round trip still gives an equal version.
    EXPECT_TRUE (parsed.parseFileName (full.toString() + ".zip"));
    EXPECT_TRUE (parsed.equalsVersion (full)) << parsed.toString();
}

TEST (SoftwareVersion, FileNamesGiveTheirFields)
{
    // The flag says whether the name had enough parts, not whether they made sense: "--..-" has
    // all its separators and is accepted with empty fields, while "P-9.1-9.1" fails for want of a
    // build number but keeps the 9 and 1 it read. Without a commit, the extension lands in its
    // place, so "9.1.8.zip" gives the commit "zip". Digits end at the first other character, as in
    // "17x", and an overlong number stops at 2147483647.
    const struct { const char* name; bool ok; const char* program; const char* branch; int major, minor, build;
                   const char* commit; const char* platform; } table[] =
    {
        { "P-9.1-9.1.8.abc-win64.zip", true, "P", "9.1", 9, 1, 8, "abc", "win64" },
        { "P-9.1", false, "P", "9.1", 0, 0, 0, "", "" },
        { "P-9.1-9.1.8.zip", true, "P", "9.1", 9, 1, 8, "zip", "" },
        { "P-beta-2.0.17x.c0ffee-linux", true, "P", "beta", 2, 0, 17, "c0ffee", "linux" },
        { "P-9.1-9.1", false, "P", "9.1", 9, 1, 0, "", "" },
        { "", false, "", "", 0, 0, 0, "", "" },
        { "--..-", true, "", "", 0, 0, 0, "", "" },
        { "P-9.1-99999999999999999999.1.1.x-y-z", true, "P", "9.1", 2147483647, 1, 1, "x", "y" },
    };

    for (auto& row : table)
    {
        // Every field starts with an old value, so a row passes only if parsing overwrites or
        // clears it, even for names that are refused.
        SoftwareVersion v ("old", "old", 1, 2, 3, "old");
        v.targetPlatform.set ("old");
        EXPECT_EQ (v.parseFileName (row.name), row.ok) << row.name;
        EXPECT_EQ (v.programName.get(), row.program) << row.name;
        EXPECT_EQ (v.branchName.get(), row.branch) << row.name;
        EXPECT_EQ (v.majorVersion.getValue(), row.major) << row.name;
        EXPECT_EQ (v.minorVersion.getValue(), row.minor) << row.name;
        EXPECT_EQ (v.buildRevision.getValue(), row.build) << row.name;
        EXPECT_EQ (v.commitHash.get(), row.commit) << row.name;
        EXPECT_EQ (v.targetPlatform.get(), row.platform) << row.name;
    }
}

TEST (SoftwareVersion, BranchKindsAndNullVersions)
{
    EXPECT_TRUE (SoftwareVersion ("P", "", 0, 0, 0, "").isNumericBranch());
    EXPECT_TRUE (SoftwareVersion ("P", "9.1", 0, 0, 0, "").isNumericBranch());
    EXPECT_TRUE (SoftwareVersion ("P", "beta", 0, 0, 0, "").isNamedBranch());
    EXPECT_TRUE (numbers (0, 0, 0).isNull());
    EXPECT_FALSE (numbers (0, 0, 1).isNull());

    SoftwareVersion v ("P", "b", 1, 2, 3, "c");
    v.targetPlatform.set ("t");
    // set replaces the six values it is given and leaves targetPlatform alone, so the "t" survives
    // at the end of the text.
    v.set ("Q", "9.1", 4, 5, 6, "d");
    EXPECT_EQ (v.toString(), "Q-9.1-4.5.6.d-t");
}

using SoftwareVersionStateTest = standardtest::StandardModelTest;

TEST_F (SoftwareVersionStateTest, TheOlderNameOfTheCommitStillLoads)
{
    ExecutionContext context;
    // The text names the commit revisionString, while the object holds it as commitHash; loading
    // has to map one to the other.
    auto state = State::readFromText (context, "{programName = \"P\", majorVersion = 9, revisionString = \"abc\"}", "test");
    ASSERT_TRUE (state != nullptr);

    SoftwareVersion v;
    EXPECT_TRUE (loadObjectFromState (v, context, state, false));
    EXPECT_EQ (v.programName.get(), "P");
    EXPECT_EQ (v.majorVersion.getValue(), 9);
    EXPECT_EQ (v.commitHash.get(), "abc");
}

//==============================================================================
juce::StringArray urlTexts (const juce::Array<juce::URL>& urls)
{
    juce::StringArray texts;

    for (auto& url : urls)
        texts.add (url.toString (true));

    return texts;
}

TEST (SoftwareVersionList, PageLinksResolveAgainstThePage)
{
    const std::string page = "<a href=\"?C=N;O=D\">n</a><a href=\"/files/\">f</a>"
                             "<a href=\"P-9.1-9.1.8.abc.zip\">z</a><a href=\"sub%20dir/\">s</a>";
    const juce::URL pageUrl ("http://127.0.0.1:8000/dir/?x=1");

    // Four links give three results, since true drops the one with a query. "/files/" starts again
    // from the host, the others are appended to "/dir/", and the page's own "?x=1" is not
    // inherited. The "%20" stays encoded.
    EXPECT_EQ (urlTexts (parseLinksFromPage (page.data(), page.size(), pageUrl, true)),
               juce::StringArray ({ "http://127.0.0.1:8000/files/", "http://127.0.0.1:8000/dir/P-9.1-9.1.8.abc.zip",
                                    "http://127.0.0.1:8000/dir/sub%20dir/" }));

    // The page address lacks its final slash, yet links resolve inside "dir" as in a folder. With
    // false the query link is kept, and its one parameter name shows that the semicolon does not
    // separate parameters.
    const auto withQuery = parseLinksFromPage (page.data(), page.size(), juce::URL ("http://h/dir"), false);
    ASSERT_EQ (withQuery.size(), 4);
    EXPECT_EQ (withQuery[0].toString (false), "http://h/dir/");
    EXPECT_EQ (withQuery[0].getParameterNames(), juce::StringArray ({ "C" }));

    const std::string noLinks = "<html><body>nothing here</body></html>";
    EXPECT_TRUE (parseLinksFromPage (noLinks.data(), noLinks.size(), pageUrl, true).isEmpty());

    // An unterminated link runs to the end of the text.
    const std::string open = "href=\"x-1-2.3.4";
    EXPECT_EQ (urlTexts (parseLinksFromPage (open.data(), open.size(), pageUrl, true)),
               juce::StringArray ({ "http://127.0.0.1:8000/dir/x-1-2.3.4" }));
}

TEST (SoftwareVersionList, HostileLinksNeverNameAFileOutsideTheFolder)
{
    // The name is judged after percent decoding, so "%2F", "%5C" and "%2E%2E" are refused like the
    // characters they stand for. A leading tilde is refused because juce::File reads it as a home
    // folder, but one inside a name is harmless. A "+" becomes a space, the query is cut off
    // before the last slash is sought, and a malformed escape such as "%zz" stays as written.
    const struct { const char* link; const char* name; } table[] =
    {
        { "http://h/dir/P-9.1-9.1.8.zip", "P-9.1-9.1.8.zip" },
        { "http://h/dir/a+b%41.zip?x=y/z", "a bA.zip" },
        { "http://h/dir/..", "" },
        { "http://h/dir/.", "" },
        { "http://h/dir/..%2F..%2Fevil-9.1-9.9.9.zip", "" },
        { "http://h/dir/..%5Cevil.zip", "" },
        { "http://h/dir/%2E%2E", "" },
        { "http://h/dir/~a.zip", "" },
        { "http://h/dir/%7Eroot-9.1-9.1.8.zip", "" },
        { "http://h/dir/a~b.zip", "a~b.zip" },
        { "http://h/dir/a%00b.zip", "" },
        { "http://h/dir/a%FFb.zip", "" },
        { "http://h/dir/", "" },
        { "http://h/dir/bad%zz.zip", "bad%zz.zip" },
        { "http://h/dir/end%4", "end%4" },
    };

    for (auto& row : table)
        EXPECT_EQ (getLinkFileName (juce::URL (row.link)), row.name) << row.link;

    // Binary bytes, control characters and overlong links are left out; the reader stops at its
    // count of links.
    std::string page = "href=\"a\x01" "b\"href=\"\xff\xfe\"href=\"ok\"href=\"" + std::string (maxVersionListLinkLength + 1, 'x') + "\"";
    // Appended on its own because a zero inside a literal would end the string there. The link
    // after it is found only if the parser goes by the given size.
    page.push_back ('\0');
    page += "href=\"after-zero\"";
    EXPECT_EQ (urlTexts (parseLinksFromPage (page.data(), page.size(), juce::URL ("http://h/"), true)),
               juce::StringArray ({ "http://h/ok", "http://h/after-zero" }));

    std::string many;

    // Ten links more than the limit, all the same: repeated links are counted one by one, and the
    // result stops exactly at maxVersionListLinks.
    for (size_t i = 0; i < maxVersionListLinks + 10; ++i)
        many += "href=\"a\"";

    EXPECT_EQ ((size_t) parseLinksFromPage (many.data(), many.size(), juce::URL ("http://h/"), true).size(), maxVersionListLinks);
}

class SoftwareVersionListFolder : public ::testing::Test
{
protected:
    SoftwareVersionListFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("ZekVersionList_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        // getNonexistentChildFile just picks an unused name; the folder itself has to be created
        // before the tests fill it.
        folder.createDirectory();
    }

    ~SoftwareVersionListFolder() override
    {
        folder.deleteRecursively();
    }

    juce::File makeFile (const juce::String& path, const juce::String& content = "x")
    {
        auto file = folder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    juce::File folder;
};

TEST_F (SoftwareVersionListFolder, AFolderListsItsMatchingEntries)
{
    makeFile ("stable/P-9.1-9.1.5.zip");
    makeFile ("stable/P-9.1-9.1.8.zip");
    makeFile ("stable/notes.txt");
    // A directory whose name does not end in ".zip" either, so it must be left out along with
    // notes.txt.
    folder.getChildFile ("stable/P-9.1-9.2.0.zip.d").createDirectory();

    SoftwareVersionList list;
    EXPECT_TRUE (listSoftwareVersions (juce::URL (folder.getChildFile ("stable")), "*.zip", juce::File::findFiles, list));
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].version->toString(), "P-9.1-9.1.5.zip");
    EXPECT_EQ (list[1].location.getLocalFile(), folder.getChildFile ("stable/P-9.1-9.1.8.zip"));

    // A folder that does not exist and an unsupported scheme both return false, and the two
    // entries already in the list remain.
    EXPECT_FALSE (listSoftwareVersions (juce::URL (folder.getChildFile ("missing")), "*", juce::File::findFiles, list));
    EXPECT_FALSE (listSoftwareVersions (juce::URL ("ftp://127.0.0.1/x/"), "*", juce::File::findFiles, list));
    EXPECT_EQ (list.size(), 2u);

    SoftwareVersion latest;
    juce::URL where;
    EXPECT_TRUE (findLatestSoftwareVersion ({ juce::URL (folder.getChildFile ("stable")) }, "*.zip", juce::File::findFiles, latest, where));
    EXPECT_EQ (latest.getName(), "9.1.8");
    EXPECT_EQ (where.getLocalFile().getFileName(), "P-9.1-9.1.8.zip");

    SoftwareVersion untouched ("U", "", 1, 1, 1, "");
    EXPECT_FALSE (findLatestSoftwareVersion ({ juce::URL (folder.getChildFile ("missing")) }, "*.zip", juce::File::findFiles, untouched, where));
    EXPECT_EQ (untouched.toString(), "U-1.1.1");
}

TEST_F (SoftwareVersionListFolder, AnHttpIndexPageGivesTheNewestVersionAndItsUrl)
{
    makeFile ("stable/P-9.1-9.1.5.abc.zip");
    makeFile ("stable/P-9.1-9.1.8.def.zip");
    makeFile ("beta/P-beta-9.1.7.fed.zip");
    // The first link would be the newest, 9.9.9, but decodes to a name with slashes and is
    // dropped. The second resolves to a plain file name one folder up and is listed, which leaves
    // 9.1.1.
    makeFile ("hostile/index.html", "<a href=\"..%2F..%2FP-9.9-9.9.9.zip\">x</a><a href=\"../P-9.1-9.1.1.zip\">y</a>");
    makeFile ("empty/index.html", "");
    // 26 characters repeated 200000 times make a page of 5.2 million, which readLinksFromPage has
    // to refuse as a whole.
    makeFile ("huge/index.html", juce::String::repeatedString ("<a href=\"P-9.1-9.9.9.zip\">", 200000));

    test::LocalHttpServer server (folder);
    ASSERT_TRUE (server.isRunning()) << "python3 -m http.server did not start on 127.0.0.1";

    SoftwareVersion latest;
    juce::URL where;
    // One unreachable folder does not spoil the search. Candidates of all folders are compared by
    // number, so 9.1.8 from stable beats 9.1.7 from beta.
    ASSERT_TRUE (findLatestSoftwareVersion ({ juce::URL (server.getUrl ("/stable/")), juce::URL (server.getUrl ("/beta/")),
                                              juce::URL (server.getUrl ("/missing-folder/")) },
                                            "*.zip", juce::File::findFiles, latest, where));
    EXPECT_EQ (latest.toString(), "P-9.1-9.1.8.def");
    EXPECT_EQ (where.toString (true), server.getUrl ("/stable/P-9.1-9.1.8.def.zip"));

    SoftwareVersionList list;
    EXPECT_TRUE (listSoftwareVersions (juce::URL (server.getUrl ("/hostile/")), "*.zip", juce::File::findFiles, list));
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].version->getName(), "9.1.1");

    juce::Array<juce::URL> links;
    EXPECT_FALSE (readLinksFromPage (juce::URL (server.getUrl ("/empty/")), true, links));
    EXPECT_FALSE (readLinksFromPage (juce::URL (server.getUrl ("/huge/")), true, links));
}

} // namespace
} // namespace zek
