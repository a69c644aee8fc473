// The data root's lookups and the directories below it: media directories from the configuration,
// files met outside them, placeholders of unresolved paths, the places of new files, and the
// file references that resolve through it.

#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** A service other than the rendering one, as the user interface is. */
class DataRootTestUiService : public zek::Service
{
public:
    // The name given here differs from the rendering service's, so program can hold both at once
    // and a test can choose which of the two is current.
    DataRootTestUiService() : zek::Service ("userinterface") {}
};

/** A plain file that counts its reloads. */
class DataRootTestReloadingFile : public DataFile
{
public:
    using DataFile::DataFile;
    // The argument is ignored and DataFile's own reload is not called, so the counter tells how
    // often a reload arrived and nothing else happens to the file.
    void reload (bool) override     { ++reloads; }
    int reloads = 0;
};

/** A document that holds a file reference, as a content's element would. */
class DataRootTestDocument : public Document
{
public:
    // An empty path is allowed and makes an unsaved document. The reference gets the document as
    // its parent, because its stored paths resolve from the folder of the document that holds it.
    explicit DataRootTestDocument (const juce::File& path)
    {
        nativeFile.setFile (path);
        reference.setParent (this);
    }

    FileReference reference;
};

// Fixture of the data root tests. Both services belong to the program for the whole test, and a
// test changes sides by resetting current and emplacing the other service. The file tree is worked
// on with the rendering service current; the user interface's service serves to show what is sent
// as a message, what is refused and what can still be looked up.
class SdkDataRootTest : public filetest::FileTreeTest
{
protected:
    SdkDataRootTest()
    {
        program.addService (rendering);
        program.addService (userInterface);
    }

    // The data space is emptied while both services are still part of the program, then the
    // services leave in the reverse order of their arrival. The members, userInterface among them,
    // are destroyed after this body has run, so the program holds no service that is already gone.
    ~SdkDataRootTest() override
    {
        rendering.dataSpace.clear();
        program.removeService (userInterface);
        program.removeService (rendering);
    }

    /** Runs function with the user interface's service current, then the rendering service's
        messages. */
    template <class Function>
    void onDataRootTestUserInterface (Function&& function)
    {
        // The scope of one service ends before that of the next opens, so the two never nest. The
        // same pair of calls is written out in tests that need results from within the other
        // service.
        current.reset();
        current.emplace (&userInterface);
        function();
        current.reset();
        current.emplace (&rendering);
        // What function sent to the rendering service waits in its queue. It is dispatched here,
        // on the same thread, so its effects can be checked as soon as this helper returns.
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    /** The names of the sub-files of file, in order. */
    static juce::StringArray dataRootTestNamesOf (const File& file)
    {
        juce::StringArray names;

        for (int i = 0; i < file.getNumSubFiles(); ++i)
            names.add (file.getSubFile (i)->getName());

        return names;
    }

    /** A document of the class of the tests at a path of the media folder (its file written after
        its folder was listed), held by the directory of its folder, which keeps it by name. */
    DataRootTestDocument& addDataRootTestDocument (const juce::String& relativePath)
    {
        // The neighbour brings the folder into the tree and gives access to its directory. For
        // "Shows/Intro.compo" it is "Shows/Intro.compo.keep", and its parent file is the directory
        // of Shows, to which the document is then added.
        auto& neighbour = addMediaFile (relativePath + ".keep");
        auto* folder = dynamic_cast<CompositeFile*> (neighbour.getParentFile());
        const auto path = mediaFolder.getChildFile (relativePath);
        EXPECT_TRUE (path.replaceWithText ("{}"));
        auto* document = new DataRootTestDocument (path);
        // The folder's list takes the document over, so a test must not delete what it gets back.
        // Being in that list is also what gives the document a place in the tree, from which its
        // reference resolves.
        folder->files.append (document, true);
        return *document;
    }

    // Time that a test moves by hand, so that a refresh can be brought about without waiting for
    // it.
    filetest::ManualFileClock clock;
    DataRootTestUiService userInterface;
    // A path beside the media folder. Nothing is created here: a test that needs files in it makes
    // the folder first, and one that asks just where a new file would go leaves it absent.
    const juce::File outside { dataFolder.getFolder().getChildFile ("Outside") };
};

//==============================================================================
TEST_F (SdkDataRootTest, MediaDirectoriesFollowTheConfigurationOnePerNameAndAMissingFolderIsMarked)
{
    // The folder is deliberately not created, so that its configuration is applied while there is
    // nothing on disk.
    const auto missingFolder = dataFolder.getFolder().getChildFile ("Nowhere");
    lines.clear();
    root->configuration.addMediaDirectory ("Gone", missingFolder, false);

    // Applied by itself: the configuration changed on the rendering service, in the data space.
    EXPECT_EQ (dataRootTestNamesOf (root->mediaDirectories), (juce::StringArray { "Gone  <missing>", "Media" }));
    EXPECT_TRUE (lines.contains ("error Missing Media Directory \"Gone\": " + missingFolder.getFullPathName())) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("enter Loading Media Directory " + missingFolder.getFullPathName()));
    auto* gone = dynamic_cast<MediaDirectory*> (root->mediaDirectories.getSubFile (0));
    ASSERT_NE (gone, nullptr);
    // A missing folder still gets its directory in the list, marked by this flag and by the suffix
    // of its name. The entry is there to be seen; looking up "Gone" finds no file through it.
    EXPECT_TRUE (gone->missingDirectory.getValue());
    EXPECT_EQ (root->findFile ("Gone", nullptr, true, false), nullptr) << "a missing label is no path";

    // A second configuration of a name shows no second directory: the first of the name applies
    // (added first in the list, it is the read-only one), whole.
    auto& again = root->configuration.addMediaDirectory ("Media 2", mediaFolder, true);
    again.name.set ("Media");
    EXPECT_EQ (dataRootTestNamesOf (root->mediaDirectories), (juce::StringArray { "Gone  <missing>", "Media" }));
    auto* shown = root->mediaDirectories.findSubFileByName ("Media");
    ASSERT_NE (shown, nullptr);
    // The writable configuration of the same folder comes second in the list, so it has no say:
    // nothing of it is mixed into the directory shown, which is read-only like the first.
    EXPECT_EQ (shown->editable.getValue(), zek::ActivationState::inactive);
    EXPECT_EQ (shown->getRelativePath(), "Media");

    // The folder appears: the next application finds it.
    ASSERT_TRUE (missingFolder.createDirectory().wasOk());
    // Creating a folder on disk changes no configuration, so nothing is applied by itself this
    // time and the call is made by hand.
    root->applyMediaDirectoriesConfiguration();
    EXPECT_EQ (dataRootTestNamesOf (root->mediaDirectories), (juce::StringArray { "Gone", "Media" }));
}

TEST_F (SdkDataRootTest, AMediaDirectoryWhereInstalledSoftwareLivesBecomesReadOnly)
{
    const juce::File installed ("/usr/share");
    ASSERT_TRUE (installed.isDirectory()) << "the test needs /usr/share";
    // The entry is asked for as writable, yet it comes back read-only: the correction is made in
    // the configuration itself, and the directory shown follows it.
    auto& configuration = root->configuration.addMediaDirectory ("Installed", installed, false);
    EXPECT_TRUE (configuration.readOnly.getValue());
    auto* shown = root->mediaDirectories.findSubFileByName ("Installed");
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->editable.getValue(), zek::ActivationState::inactive);
    EXPECT_FALSE (root->configuration.findMediaDirectory ("Media")->readOnly.getValue()) << "a folder of the user's stays writable";
}

TEST_F (SdkDataRootTest, AMediaDirectoryRenamesItsConfigurationAndKeepsItsFolder)
{
    // The rename is asked for from the user interface's service and takes effect when the helper
    // dispatches the rendering service's messages, so the checks must come after it.
    onDataRootTestUserInterface ([&] { media().rename ("Shows"); });
    // The name travels back from the directory to its configuration. Otherwise the next
    // application of the configuration would bring the old name back.
    EXPECT_EQ (root->configuration.mediaDirectories.getTypedElement (0)->name.get(), "Shows");
    EXPECT_TRUE (mediaFolder.isDirectory()) << "the folder keeps its name on disk";
    EXPECT_EQ (dataRootTestNamesOf (root->mediaDirectories), juce::StringArray ("Shows"));
    EXPECT_EQ (media().nativeFile.getFile(), mediaFolder);
}

TEST_F (SdkDataRootTest, ADirectoryCreatesItsFolderOnTheRenderingServiceOnly)
{
    // Neither New nor Inner exists yet, so this also covers the creation of parents. The Directory
    // object is in the tree before its folder is on disk.
    const auto folder = mediaFolder.getChildFile ("New/Inner");
    auto* made = new Directory (folder);
    media().files.append (made, true);

    onDataRootTestUserInterface ([&] { made->createDirectory(); });
    EXPECT_TRUE (folder.isDirectory()) << "sent as a message, made there with its parents";

    lines.clear();
    // Now the rendering service is current and the call acts directly. The folder was made just
    // before, and a folder already there is reported as an error, not taken as success.
    made->createDirectory();
    EXPECT_EQ (filetest::linesContaining (lines, "error"),
               juce::StringArray ("error Cannot create directory: " + folder.getFullPathName() + " already exists"));

    lines.clear();
    // Without a path there is nothing to create: the call reports that and returns, so an unset
    // Directory may be asked.
    Directory nowhere;
    nowhere.createDirectory();
    EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray ("error Cannot create directory: no native file"));

    // A file where the folder would go is no folder to make.
    const auto blocked = mediaFolder.getChildFile ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    // The check is for anything at the path, not just for a folder, so the message is the same as
    // for an existing folder and the file is left as it was.
    Directory onAFile (blocked);
    lines.clear();
    onAFile.createDirectory();
    EXPECT_EQ (filetest::linesContaining (lines, "error"),
               juce::StringArray ("error Cannot create directory: " + blocked.getFullPathName() + " already exists"));
    EXPECT_TRUE (blocked.existsAsFile());
}

TEST_F (SdkDataRootTest, NativeFilesResolveInTheMediaDirectoriesOrAmongTheExternalFilesOnTheRenderingService)
{
    // Four cases follow: the media directory's own folder, a file in the tree below it, a path
    // below it that is not there, and files outside it. The second argument of getFile, create,
    // matters for the last case.
    auto& clip = addMediaFile ("Shows/Intro/clip.txt");
    EXPECT_EQ (root->getFile (mediaFolder, true), &media()) << "the media directory itself, not a child";
    EXPECT_EQ (root->getFile (mediaFolder.getChildFile ("Shows/Intro/clip.txt"), false), &clip);
    EXPECT_EQ (clip.getRelativePath(), "Media/Shows/Intro/clip.txt");
    // Even with create, a path below a media directory that is not found gives null. It must not
    // turn up among the external files, or one place on disk would be shown in two parts of the
    // tree.
    EXPECT_EQ (root->getFile (mediaFolder.getChildFile ("Shows/none.txt"), true), nullptr) << "inside a media directory, found or not";

    ASSERT_TRUE (outside.createDirectory().wasOk());
    // The names are crossed on purpose: a.txt lies in folder b and z.txt in folder a. Since a.txt
    // is met first, the order a, b checked below can come neither from the order of meeting nor
    // from the file names, just from the folder paths.
    const auto a = outside.getChildFile ("b/a.txt"), z = outside.getChildFile ("a/z.txt");
    ASSERT_TRUE (a.getParentDirectory().createDirectory().wasOk() && a.replaceWithText ("a"));
    ASSERT_TRUE (z.getParentDirectory().createDirectory().wasOk() && z.replaceWithText ("z"));

    // Elsewhere than on the rendering service, a file never met is not made.
    current.reset();
    // With the user interface's service current, create has no effect: an unknown file gives null,
    // and the external files stay as they were.
    current.emplace (&userInterface);
    EXPECT_EQ (root->getFile (a, true), nullptr);
    current.reset();
    current.emplace (&rendering);

    auto* externalA = root->getFile (a, true);
    auto* externalZ = root->getFile (z, true);
    ASSERT_NE (externalA, nullptr);
    ASSERT_NE (externalZ, nullptr);
    EXPECT_EQ (root->getFile (a, true), externalA) << "met once";
    EXPECT_EQ (root->getFile (a, false), nullptr) << "without create, outside the media directories: none";
    EXPECT_EQ (root->externalFiles.getName(), "External Files");
    EXPECT_EQ (dataRootTestNamesOf (root->externalFiles),
               (juce::StringArray { outside.getChildFile ("a").getFullPathName(), outside.getChildFile ("b").getFullPathName() }))
        << "one directory per folder, named by its path, sorted";
    // An external file has no media directory to be relative to, so its path in the tree is its
    // full path on disk. That is why the stored absolute path finds it again below.
    EXPECT_EQ (externalA->getRelativePath(), a.getFullPathName());

    // Met now, it is found off the rendering service too; an absolute stored path finds it as well.
    current.reset();
    current.emplace (&userInterface);
    EXPECT_EQ (root->getFile (a, true), externalA);
    EXPECT_EQ (root->findFile (a.getFullPathName(), nullptr, true, true), externalA);
    current.reset();
    current.emplace (&rendering);
}

TEST_F (SdkDataRootTest, StoredPathsResolveFromTheirDocumentOutwardsAndUnresolvedOnesShareOnePlaceholder)
{
    auto& picture = addMediaFile ("Shows/picture.png");
    auto& shared = addMediaFile ("Common/shared.png");
    auto& document = addDataRootTestDocument ("Shows/Intro.compo");

    // Each path is looked for from the document's folder, then from the media directory that holds
    // it, then from the media directories. "Common/shared.png" is not in Shows, so it is found one
    // step out, in Media. A null expected means no file: "Media/Shows/../Common/shared.png" would
    // name the shared picture if ".." were followed, but such parts are refused.
    const struct { const char* path; File* expected; } rows[] =
    {
        { "picture.png", &picture },                     // beside the document
        { "Common/shared.png", &shared },                // from the media directory that holds it
        { "Media/Common/shared.png", &shared },          // a data-tree path from the media directories
        { "Media\\Common\\shared.png", &shared },        // either separator
        { "Media/Shows/../Common/shared.png", nullptr }, // a path never climbs
        { "Media/../../x", nullptr },
        { "Media/./Shows/picture.png", nullptr },
        { "nothing.png", nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        EXPECT_EQ (root->findFile (row.path, &document, true, false), row.expected);
    }

    // A single "." stands for the place the search starts from: the document itself when there is
    // one, the list of media directories when there is none.
    EXPECT_EQ (root->findFile (".", &document, true, false), &document);
    EXPECT_EQ (root->findFile (".", nullptr, true, false), &root->mediaDirectories);
    EXPECT_EQ (root->findFile ("picture.png", nullptr, true, false), nullptr) << "no document: from the media directories";

    // An unsaved document searches from the media directories.
    auto* unsaved = new DataRootTestDocument ({});
    root->unsavedDocuments.append (unsaved, true);
    EXPECT_EQ (root->findFile ("Media/Shows/picture.png", unsaved, true, false), &picture);
    EXPECT_EQ (root->findFile (".", unsaved, true, false), &root->mediaDirectories);

    // What nothing resolves gets one placeholder per path, on the rendering service only.
    lines.clear();
    // The last argument asks for a placeholder when nothing is found. The next lookup has no
    // document and still gets the same object, since placeholders are kept by path, not by who
    // asks. The log therefore has one line for two lookups.
    auto* missing = root->findFile ("Media/gone.png", &document, true, true);
    ASSERT_NE (dynamic_cast<MissingFile*> (missing), nullptr);
    EXPECT_EQ (root->findFile ("Media/gone.png", nullptr, true, true), missing);
    EXPECT_EQ (missing->getName(), "Media/gone.png");
    EXPECT_EQ (missing->getRelativePath(), "Media/gone.png");
    EXPECT_EQ (filetest::linesContaining (lines, "Missing file"), juce::StringArray ("info Missing file: Media/gone.png"));

    current.reset();
    current.emplace (&userInterface);
    // Nothing is made for "Media/other.png" here: the lookup gives null, and the count below is
    // still 1, the placeholder of "Media/gone.png".
    EXPECT_EQ (root->findFile ("Media/other.png", nullptr, true, true), nullptr);
    current.reset();
    current.emplace (&rendering);
    EXPECT_EQ (root->missingFiles.getNumSubFiles(), 1);
}

TEST_F (SdkDataRootTest, APlaceholderLeftByItsLastUserIsMissingAndDroppedAtTheNextRefresh)
{
    auto* missing = root->findFile ("Media/gone.png", nullptr, true, true);
    ASSERT_NE (missing, nullptr);
    // The count of users goes from 0 to 1 and back to 0. The last user leaving sets the error
    // status but does not destroy the placeholder, so the pointer may still be used until the next
    // refresh.
    missing->addUser (nullptr);
    missing->removeUser (nullptr);
    EXPECT_TRUE (missing->openingStatus.isError());
    EXPECT_EQ (missing->openingStatus.getMessage(), "Media/gone.png is Missing.");
    EXPECT_EQ (root->missingFiles.getNumSubFiles(), 1) << "until the next refresh";

    // A second placeholder that keeps its user, to show that the refresh drops those without users
    // and not the whole list.
    auto* used = root->findFile ("Media/used.png", nullptr, true, true);
    used->addUser (nullptr);

    // The clock moves on first, then the refresh is asked for. After it the pointer missing must
    // not be used any more, as its placeholder has left the list.
    clock.advance (1001);
    root->missingFiles.ensureIsUpToDate();
    EXPECT_EQ (dataRootTestNamesOf (root->missingFiles), juce::StringArray ("Media/used.png")) << "the one still used stays";
}

TEST_F (SdkDataRootTest, NewFilesAreWrittenInsideTheFolderTheirPathNamesAndHostilePathsAreRefused)
{
    addMediaFile ("Shows/clip.txt");
    CompositeFile* composite = nullptr;

    // The call tells where a new file would go and writes nothing. The extension is added to the
    // last part of the path, and composite receives the directory the file would belong to, here
    // Shows.
    EXPECT_EQ (root->getNativeFileForPath ("Media/Shows/Intro", "compo", composite), mediaFolder.getChildFile ("Shows/Intro.compo"));
    EXPECT_EQ (composite, media().findSubFileByName ("Shows"));
    EXPECT_EQ (root->getNativeFileForPath ("Media/Shows/Intro.compo", "compo", composite), mediaFolder.getChildFile ("Shows/Intro.compo"))
        << "the extension once";
    EXPECT_EQ (root->getNativeFileForPath ("Media/new.txt"), mediaFolder.getChildFile ("new.txt"));

    // A name is an entry of its folder, even one that JUCE would read as a home folder.
    EXPECT_EQ (root->getNativeFileForPath ("Media/~root").getFullPathName(), mediaFolder.getFullPathName() + "/~root");
    // JUCE's own getChildFile takes a leading ~ as the start of an absolute path and would leave
    // the media folder. Names are joined through getChildPath so that "~root" stays an entry
    // directly below it.
    EXPECT_EQ (NativeFileOperations::getChildPath (mediaFolder, "~root").getParentDirectory(), mediaFolder);
    EXPECT_FALSE (DataRootDirectory::isNativePath ("~/x"));
    EXPECT_FALSE (DataRootDirectory::isNativePath ("Media/x"));
    EXPECT_TRUE (DataRootDirectory::isNativePath (mediaFolder.getFullPathName()));
    EXPECT_EQ (root->findFile ("~root/x", nullptr, true, false), nullptr);

    // The error names the part where the walk stops, followed by the whole path. For
    // "Media/Shows/clip.txt/x" the walk passes Media and Shows, then meets clip.txt, a plain file
    // that can hold nothing, so the message names the path up to there.
    const struct { const char* path; juce::String error; } refused[] =
    {
        { "Media/../../x",          "error Could not find .. in Media/../../x" },
        { "Media/Shows/..",         "error Could not find .. in Media/Shows/.." },
        { "Media/Shows/.",          "error Could not find . in Media/Shows/." },
        { "Nowhere/file.txt",       "error Could not find Nowhere in Nowhere/file.txt" },
        { "Media/Shows/clip.txt/x", "error Media/Shows/clip.txt is not a composite file in Media/Shows/clip.txt/x" },
    };

    for (const auto& row : refused)
    {
        SCOPED_TRACE (row.path);
        // The log is emptied for each row, so that exactly one error per refused path can be
        // expected.
        lines.clear();
        EXPECT_EQ (root->getNativeFileForPath (row.path, {}, composite), juce::File());
        // composite still points to Shows from the calls above, so this shows that a refusal
        // resets it and a caller cannot go on with an old directory.
        EXPECT_EQ (composite, nullptr);
        EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray (row.error));
    }

    // An absolute path is written where it says; its folder becomes an external directory.
    const auto elsewhere = outside.getChildFile ("Show.compo");
    EXPECT_EQ (root->getNativeFileForPath (elsewhere.getFullPathName(), "compo", composite), elsewhere);
    // Called with false, getFolderDirectory finds a directory but makes none, so the one it gives
    // was made by the line above. The folder itself does not exist on disk in this test.
    EXPECT_EQ (composite, root->externalFiles.getFolderDirectory (outside, false));
    // Needed beside the comparison, which would also hold if both sides were null.
    EXPECT_NE (composite, nullptr);
}

TEST_F (SdkDataRootTest, AReferenceStoresPathsRelativeToItsDocumentAndResolvesOnlyWhenAttached)
{
    auto& beside = addMediaFile ("Shows/picture.png");
    auto& other = addMediaFile ("Common/shared.png");
    auto& document = addDataRootTestDocument ("Shows/Intro.compo");
    auto& reference = document.reference;

    // Resolved from the document's folder outwards; the stored path follows the file.
    reference.setPath ("picture.png");
    EXPECT_EQ (reference.getFile (true), &beside);
    reference.setFile (&other);
    EXPECT_EQ (reference.getPath(), "Common/shared.png") << "relative to the media directory holding both";
    EXPECT_EQ (reference.getFile (false), &other);
    reference.setFile (&beside);
    EXPECT_EQ (reference.getPath(), "picture.png") << "a file of the document's folder: its name";

    // Written as a document writes: the path, relative, without the pointer.
    reference.path.set ("Media/Shows/picture.png");
    EXPECT_EQ (reference.getFile (false), &beside);
    // With true as its second argument the export leaves out the pointer, which means nothing
    // outside the running program. With false, as further down, the pointer is there.
    const auto stored = zek::Object::exportState (reference, true, false);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->findVariableValuePointer ("path")->getString(), "picture.png");
    EXPECT_EQ (stored->findVariableValuePointer ("file"), nullptr);
    EXPECT_NE (zek::Object::exportState (reference, false, false)->findVariableValuePointer ("file"), nullptr);
    EXPECT_EQ (reference.toString(), "picture.png");
    EXPECT_EQ (reference.getNativeFile(), mediaFolder.getChildFile ("Shows/picture.png"));
    reference.setNativeFile (mediaFolder.getChildFile ("Common/shared.png"));
    EXPECT_EQ (reference.getPath(), "Common/shared.png");
    EXPECT_EQ (reference.getFile (true), &other);

    // A path that finds nothing yet still says where its file would be.
    FileReference planned;
    planned.setPath ("Media/Shows/new.png");
    EXPECT_EQ (planned.getNativeFile(), mediaFolder.getChildFile ("Shows/new.png"));
    EXPECT_EQ (planned.getFileName(), "new.png");

    // A plain string State is the path; loading it resolves nothing until the reference is attached.
    Session session;
    zek::StateTextParser parser (rendering.getExecutionContext(), "\"Media/Common/shared.png\"", "test");
    const auto text = parser.parseDocument();
    ASSERT_TRUE (text);
    EXPECT_TRUE (zek::loadObjectFromState (session.projectFile, rendering.getExecutionContext(), text, false));
    EXPECT_EQ (session.projectFile.getPath(), "Media/Common/shared.png");
    EXPECT_EQ (session.projectFile.getFile (false), nullptr);

    // First attached, then loaded: the path arrives but the pointer stays null, since loading does
    // not resolve.
    root->session.set (new Session(), true);
    auto& attached = root->getSession()->projectFile;
    EXPECT_TRUE (zek::loadObjectFromState (attached, rendering.getExecutionContext(), text, false));
    EXPECT_EQ (attached.getPath(), "Media/Common/shared.png");
    EXPECT_EQ (attached.getFile (false), nullptr) << "loading does not resolve, attached or not";
    // The order is reversed here: the path is loaded into a session that stands alone, and setting
    // it on the root is the step that resolves it.
    auto* moved = new Session();
    EXPECT_TRUE (zek::loadObjectFromState (moved->projectFile, rendering.getExecutionContext(), text, false));
    root->session.set (moved, true);
    EXPECT_EQ (moved->projectFile.getFile (false), &other) << "attaching resolves";
}

TEST_F (SdkDataRootTest, AReferenceReloadsItsFileOnTheRenderingServiceAndCountsItselfWhereItsHolderSays)
{
    auto* counting = new DataRootTestReloadingFile (mediaFolder.getChildFile ("counted.txt"));
    // The file is written before the object joins the tree, so the entry has something on disk
    // behind it.
    ASSERT_TRUE (counting->nativeFile.getFile().replaceWithText ("x"));
    media().files.append (counting, true);
    auto& first = addDataRootTestDocument ("first.compo");
    auto& second = addDataRootTestDocument ("second.compo");

    {
        // The reference lives in its own block, so that its end can be checked afterwards: its
        // destructor has to give back the user and graphics user it counted.
        FileReference reference;
        reference.setFile (counting);
        // The helper dispatches the rendering service's messages afterwards, so a count of 0 means
        // that the trigger sent nothing, not that a message is still waiting.
        onDataRootTestUserInterface ([&] { reference.reload.trig(); });
        EXPECT_EQ (counting->reloads, 0) << "elsewhere the tree is a copy: nothing";
        reference.reload.trig();
        EXPECT_EQ (counting->reloads, 1);

        // One user and one graphics user, however often asked; they follow the reference.
        reference.setPath ("Media/first.compo");
        EXPECT_EQ (reference.getFile (true), &first);
        // The repeated calls must not add up: the reference remembers that it is counted already,
        // and both counts stay at 1.
        reference.updateUser();
        reference.updateUser();
        reference.updateGraphicsUser();
        reference.updateGraphicsUser();
        EXPECT_EQ (first.getNumUsers(), 1);
        EXPECT_EQ (first.numGraphicsUsers.getValue(), 1);

        reference.setPath ("Media/second.compo");
        EXPECT_EQ (reference.getFile (true), &second);
        // Resolving to another file is followed by the same two calls, which take the counts from
        // the first document and give them to the second. The totals stay at one user and one
        // graphics user.
        reference.updateUser();
        reference.updateGraphicsUser();
        EXPECT_EQ (first.getNumUsers(), 0);
        EXPECT_EQ (first.numGraphicsUsers.getValue(), 0);
        EXPECT_EQ (second.getNumUsers(), 1);
        EXPECT_EQ (second.numGraphicsUsers.getValue(), 1);
        EXPECT_EQ (reference.getDocumentContent(), nullptr) << "a document without content";
    }

    EXPECT_EQ (second.getNumUsers(), 0) << "a reference that goes leaves both";
    EXPECT_EQ (second.numGraphicsUsers.getValue(), 0);

    // Unresolved on the rendering service: a placeholder, which a later resolution replaces.
    FileReference late;
    late.setPath ("Media/later.txt");
    EXPECT_NE (dynamic_cast<MissingFile*> (late.getFile (true)), nullptr);
    auto& later = addMediaFile ("later.txt");
    // A placeholder is not a final answer. Asked to resolve again once the file is there, the
    // reference searches anew and gives the real file.
    EXPECT_EQ (late.getFile (true), &later);
}

TEST_F (SdkDataRootTest, ASessionMadeFromThisMachinesRecordReplacesTheCurrentOne)
{
    root->session.set (new Session(), true);
    // The root holds this session, and createSession below replaces it, so previous is used before
    // that call and not after it.
    auto* previous = root->getSession();
    previous->projectFile.setPath ("Media/show.project");

    PalvoServerInformation record;
    record.hostName.set ("alpha");
    record.address.host.set ("10.0.0.5");
    record.address.port.setValue (5186);
    record.devices.append (new PalvoServerDeviceInformation(), false);

    // The new session is set on the root and returned by reference. It has one server, filled from
    // the record, and its label is the host name followed by " Session".
    auto& made = root->createSession (record);
    EXPECT_EQ (root->getSession(), &made);
    EXPECT_EQ (made.label.get(), "alpha Session");
    ASSERT_EQ (made.servers.getNumElements(), 1);
    auto* server = made.servers.getTypedElement (0);
    EXPECT_EQ (server->hostName.get(), "alpha");
    EXPECT_EQ (server->address.host.get(), "10.0.0.5");
    EXPECT_EQ (server->address.port.getValue(), 5186);
    EXPECT_EQ (server->devices.getNumElements(), 1);

    // The project path is set first so that there is something to clear. The call acts on the
    // root's current session, the new one.
    made.projectFile.setPath ("Media/show.project");
    root->clearSessionProjectFile();
    EXPECT_TRUE (made.projectFile.getPath().isEmpty());

    // Appended without a step of the history.
    auto* document = new DataRootTestDocument ({});
    // The list takes over the document, which is why it is created with new and not deleted here.
    DataRootDirectory::appendVolatile (root->unsavedDocuments, document);
    EXPECT_TRUE (root->unsavedDocuments.contains (document));
}

TEST_F (SdkDataRootTest, NamesInALargeFolderAreFoundAfterRenamesAndReorderings)
{
    // The numbers are padded to two digits, f00 to f11, so that the order by name is also the
    // order by number. The last check relies on f01 following f00.
    for (int i = 0; i < 12; ++i)
        addMediaFile ("Many/f" + juce::String (i).paddedLeft ('0', 2) + ".txt");

    auto* many = dynamic_cast<CompositeFile*> (media().findSubFileByName ("Many"));
    ASSERT_NE (many, nullptr);
    auto* fifth = many->findSubFileByName ("f05.txt");
    ASSERT_NE (fifth, nullptr);

    // A lookup by name must follow the rename in both directions: the new name finds the file, and
    // the old one must not give it any more.
    fifth->rename ("g05.txt");
    EXPECT_EQ (many->findSubFileByName ("g05.txt"), fifth);
    EXPECT_EQ (many->findSubFileByName ("f05.txt"), nullptr);

    auto* first = many->findSubFileByName ("f00.txt");
    // f00 goes from the first place to the last and the others move up by one, so f01 is now at
    // index 0. A lookup that trusted the positions from before the move would give the wrong file.
    many->files.move (many->files.indexOf (first), many->files.getNumElements() - 1, true);
    EXPECT_EQ (many->findSubFileByName ("f00.txt"), first);
    EXPECT_EQ (root->findFile ("Media/Many/f01.txt", nullptr, true, false), many->files.getTypedElement (0));
}

} // namespace
} // namespace palvo
