// What a document adds to the operations on disk: a clone gets uids of its own and the layout its kind
// needs, a move takes the ".bin" companion along, a rename of an unsaved document stays in memory and
// the session's project stays the session's project, a reload leaves the content alone, and the list
// of the files a document uses follows its content and its folder.

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Project/Project.h"

namespace palvo
{
namespace
{

/** The State text of a document whose content is a ContentTestGenerator labelled label, with more
    entries of the content. */
juce::String docCopiesText (const juce::String& label, const juce::String& entries = {})
{
    return "{content = => 'ContentTestGenerator {label = \"" + label + "\"" + entries + "}}";
}

/** A service that is not the rendering service. */
class DocCopiesOtherService : public zek::Service
{
public:
    DocCopiesOtherService() : zek::Service ("userinterface") {}
};

class SdkDocumentCopiesTest : public filetest::EngineFileTreeTest
{
protected:
    ~SdkDocumentCopiesTest() override
    {
        // Before the test classes go.
        clearTrees();
    }

    /** A folder document of the media folder: its ".content" written with text, then the files named
        (each holding "x"); answers the document in the tree. */
    Document& addFolderDocument (const juce::String& relativeFolder, const juce::String& text, const juce::StringArray& files)
    {
        const auto folder = mediaFolder.getChildFile (relativeFolder);
        folder.createDirectory();

        if (! folder.getChildFile (".content").replaceWithText (text))
            throw std::runtime_error ("cannot write " + relativeFolder.toStdString());

        for (const auto& name : files)
        {
            folder.getChildFile (name).getParentDirectory().createDirectory();
            folder.getChildFile (name).replaceWithText ("x");
        }

        if (auto* document = dynamic_cast<Document*> (root->getFile (folder, false)))
            return *document;

        throw std::runtime_error ("not a document: " + relativeFolder.toStdString());
    }

    /** The folder of relative in the tree, made and listed. */
    CompositeFile& folderAt (const juce::String& relative)
    {
        const auto path = mediaFolder.getChildFile (relative);
        path.createDirectory();

        if (auto* folder = dynamic_cast<CompositeFile*> (root->getFile (path, false)))
            return *folder;

        throw std::runtime_error ("no folder " + relative.toStdString());
    }

    /** The document of the tree at relative (listed on the way), or null. */
    Document* documentAt (const juce::String& relative)
    {
        return dynamic_cast<Document*> (root->getFile (mediaFolder.getChildFile (relative), false));
    }

    static filetest::ContentTestGenerator* generatorOf (Document& document)
    {
        return dynamic_cast<filetest::ContentTestGenerator*> (document.getContent());
    }

    juce::StringArray errors() const    { return filetest::linesContaining (lines, "error "); }

    zek::SuccessStatus status;
    filetest::ManualFileClock clock;
    const enginetest::ScopedTestClasses classes { "DocumentCopiesTests",
                                                  { zek::registerClass<filetest::ContentTestGeneratorClass> ("ContentTestGenerator") } };
};

//==============================================================================
TEST_F (SdkDocumentCopiesTest, AClosedDocumentOpensForItsCloneWhoseUidsLetBothBeOpenAtOnce)
{
    // A source whose file holds its uids, as every document the program saved does; then closed.
    auto& source = addMediaDocument ("Intro.compo", docCopiesText ("intro", ", children = {=> 'ContentTestGenerator {label = \"inner\"}}"));
    ASSERT_TRUE (source.open (status, {}));
    source.save ({});
    finishWrites (1);
    source.unload();
    ASSERT_FALSE (source.isLoaded());

    constexpr juce::uint64 key = 0x5a5a0000a5a5ull;
    lines.clear();
    source.clone ({}, key, false);
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("enter Cloned Intro.compo")) << lines.joinIntoString ("\n");
    EXPECT_FALSE (source.isLoaded()) << "opened for the copy, closed again";
    EXPECT_EQ (source.getNumUsers(), 0);

    const auto clonePath = mediaFolder.getChildFile ("Intro 2.compo");
    EXPECT_TRUE (clonePath.existsAsFile()) << "a document without sub-files clones as one file";
    auto* clone = dynamic_cast<Document*> (media().findSubFileByName ("Intro 2.compo"));
    ASSERT_NE (clone, nullptr);
    EXPECT_EQ (clone->getClass(), source.getClass());
    finishWrites (1);
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");

    // Both open together: the clone read back from its file holds the source's uids combined with the key.
    clone->unload();
    ASSERT_TRUE (source.open (status, {}));
    ASSERT_TRUE (clone->open (status, {})) << status.getMessage();
    auto* original = generatorOf (source);
    auto* copy = generatorOf (*clone);
    ASSERT_NE (original, nullptr);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->label.get(), "intro");
    EXPECT_EQ (copy->getUid(), original->getUid() ^ key);
    ASSERT_EQ (copy->children.getNumElements(), 1);
    ASSERT_EQ (original->children.getNumElements(), 1);
    EXPECT_EQ (copy->children.getElement (0)->getUid(), original->children.getElement (0)->getUid() ^ key);
    EXPECT_NE (copy->children.getElement (0)->getUid(), original->children.getElement (0)->getUid());
}

TEST_F (SdkDocumentCopiesTest, AnOpenDocumentStaysOpenWithItsEditsWhenCloned)
{
    // Opened without a user (as an import or a test does): the copy must not close it.
    auto& source = addMediaDocument ("Edited.compo", docCopiesText ("edited"));
    ASSERT_TRUE (source.open (status, {}));
    generatorOf (source)->label.set ("changed in memory");
    source.hasUnsavedChanges.setValue (true);

    source.clone ("Media/Copy.compo", 0x77, false);
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");
    ASSERT_TRUE (source.isLoaded());
    EXPECT_EQ (generatorOf (source)->label.get(), "changed in memory");
    EXPECT_TRUE (source.hasUnsavedChanges.getValue());

    finishWrites (1);
    auto* clone = documentAt ("Copy.compo");
    ASSERT_NE (clone, nullptr);
    clone->unload();
    ASSERT_TRUE (clone->open (status, {})) << status.getMessage();
    EXPECT_EQ (generatorOf (*clone)->label.get(), "changed in memory") << "the clone is what the source holds";
}

TEST_F (SdkDocumentCopiesTest, AProjectAndADocumentWithSubFilesCloneAsFoldersWithTheirContent)
{
    auto& project = addMediaDocument ("Show.project", "{content = => 'Project {label = \"show\"}}");
    auto& deck = addFolderDocument ("Deck.compo", docCopiesText ("deck"), { "clip.txt" });
    ASSERT_NE (root->getFile (mediaFolder.getChildFile ("Deck.compo/clip.txt"), false), nullptr);
    ASSERT_GT (deck.getNumSubFiles(), 0);

    struct Case { Document* source; const char* cloneName; const char* contentClass; };
    const Case cases[] =
    {
        { &project, "Show 2.project", "Project" },      // a single file, cloned as a folder all the same
        { &deck,    "Deck 2.compo",   "ContentTestGenerator" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cloneName);
        lines.clear();
        c.source->clone ({}, 0x1234, true);
        finishWrites (1);
        EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");

        const auto folder = mediaFolder.getChildFile (c.cloneName);
        ASSERT_TRUE (folder.isDirectory());
        EXPECT_TRUE (folder.getChildFile (".content").existsAsFile());
        const auto state = Document::readDocumentState (folder, {});
        ASSERT_NE (state, nullptr);
        const auto contentValue = state->findVariableValue ("content");
        ASSERT_NE (contentValue, nullptr);
        ASSERT_NE (contentValue->getOwnedStatePointer(), nullptr);
        EXPECT_EQ (contentValue->getOwnedStatePointer()->getClass(), zek::findClass (c.contentClass));
        EXPECT_NE (dynamic_cast<Document*> (media().findSubFileByName (c.cloneName)), nullptr);
    }

    EXPECT_EQ (mediaFolder.getChildFile ("Deck 2.compo/clip.txt").loadFileAsString(), "x") << "recursively: the sub-files too";
}

TEST_F (SdkDocumentCopiesTest, ACloneThatCannotBeMadeSaysSoAndLeavesNothingBehind)
{
    auto& source = addMediaDocument ("Intro.compo", docCopiesText ("intro"));

    // The target cannot be made: below a plain file no file can be.
    const auto blocker = mediaFolder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    auto& context = rendering.getExecutionContext();
    lines.clear();
    EXPECT_FALSE (source.copyNativeFile (context, blocker.getChildFile ("Copy.compo"), 3, &media()));
    EXPECT_TRUE (lines.contains ("error Could not clone document Intro.compo")) << lines.joinIntoString ("\n");
    EXPECT_FALSE (source.isLoaded());
    EXPECT_EQ (source.getNumUsers(), 0);

    // A content that cannot be read: nothing to copy, which is said as well.
    auto& broken = addMediaDocument ("Broken.compo", "no State here");
    lines.clear();
    broken.clone ({}, 3, false);
    EXPECT_TRUE (lines.contains ("error Could not clone document Broken.compo")) << lines.joinIntoString ("\n");
    EXPECT_FALSE (mediaFolder.getChildFile ("Broken 2.compo").exists());
    EXPECT_EQ (broken.getNumUsers(), 0);
    EXPECT_EQ (media().findSubFileByName ("Broken 2.compo"), nullptr);

    // Only the rendering service clones.
    DocCopiesOtherService other;
    current.reset();
    current.emplace (&other);
    EXPECT_FALSE (source.copyNativeFile (context, mediaFolder.getChildFile ("Elsewhere.compo"), 3, &media()));
    current.reset();
    current.emplace (&rendering);
    EXPECT_FALSE (mediaFolder.getChildFile ("Elsewhere.compo").exists());
}

//==============================================================================
TEST_F (SdkDocumentCopiesTest, AMovedDocumentTakesItsBinCompanionAndReplacesOneInItsWay)
{
    addMediaDocument ("Source/Intro.compo", docCopiesText ("intro"));
    addMediaDocument ("Source/Other.compo", docCopiesText ("other"));
    ASSERT_TRUE (mediaFolder.getChildFile ("Source/Intro.compo.bin").replaceWithText ("intro buffers"));
    ASSERT_TRUE (mediaFolder.getChildFile ("Source/Other.compo.bin").replaceWithText ("other buffers"));
    folderAt ("Dest");
    ASSERT_TRUE (mediaFolder.getChildFile ("Dest/Other.compo.bin").replaceWithText ("stale buffers"));

    lines.clear();
    documentAt ("Source/Intro.compo")->move ("Media/Dest", "Intro.compo");
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_TRUE (filetest::linesContaining (lines, "warning").isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_EQ (mediaFolder.getChildFile ("Dest/Intro.compo").loadFileAsString(), docCopiesText ("intro"));
    EXPECT_EQ (mediaFolder.getChildFile ("Dest/Intro.compo.bin").loadFileAsString(), "intro buffers");
    EXPECT_FALSE (mediaFolder.getChildFile ("Source/Intro.compo.bin").exists());

    // The destination's companion of that name gives way, with a warning.
    lines.clear();
    documentAt ("Source/Other.compo")->move ("Media/Dest", "Other.compo");
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_EQ (filetest::linesContaining (lines, "warning"),
               juce::StringArray ("warning Bin file associated to document Other.compo already exists in the folder Dest"));
    EXPECT_EQ (mediaFolder.getChildFile ("Dest/Other.compo.bin").loadFileAsString(), "other buffers");
    EXPECT_FALSE (mediaFolder.getChildFile ("Source/Other.compo.bin").exists());
}

TEST_F (SdkDocumentCopiesTest, AMoveThatFailsSaysWhatStayedBehind)
{
    auto& third = addMediaDocument ("Source/Third.compo", docCopiesText ("third"));
    auto& fourth = addMediaDocument ("Source/Fourth.compo", docCopiesText ("fourth"));
    ASSERT_TRUE (mediaFolder.getChildFile ("Source/Third.compo.bin").replaceWithText ("third buffers"));
    auto& destination = folderAt ("Dest");

    // A folder that is not empty takes the companion's place: the document moves, its companion stays.
    ASSERT_TRUE (mediaFolder.getChildFile ("Dest/Third.compo.bin").createDirectory().wasOk());
    ASSERT_TRUE (mediaFolder.getChildFile ("Dest/Third.compo.bin/kept").replaceWithText ("kept"));
    auto& context = rendering.getExecutionContext();
    lines.clear();
    EXPECT_FALSE (third.moveNativeFile (mediaFolder.getChildFile ("Dest/Third.compo"), &destination, context));
    EXPECT_EQ (errors(), juce::StringArray ("error Could not move bin file associated to document Third.compo"));
    EXPECT_TRUE (mediaFolder.getChildFile ("Dest/Third.compo").existsAsFile());
    EXPECT_EQ (mediaFolder.getChildFile ("Source/Third.compo.bin").loadFileAsString(), "third buffers");

    // The same for the document itself: nothing moves.
    ASSERT_TRUE (mediaFolder.getChildFile ("Dest/Fourth.compo").createDirectory().wasOk());
    ASSERT_TRUE (mediaFolder.getChildFile ("Dest/Fourth.compo/kept").replaceWithText ("kept"));
    lines.clear();
    EXPECT_FALSE (fourth.moveNativeFile (mediaFolder.getChildFile ("Dest/Fourth.compo"), &destination, context));
    EXPECT_EQ (errors(), juce::StringArray ("error Could not move document Fourth.compo"));
    EXPECT_EQ (mediaFolder.getChildFile ("Source/Fourth.compo").loadFileAsString(), docCopiesText ("fourth"));
}

//==============================================================================
TEST_F (SdkDocumentCopiesTest, RenamingAnUnsavedDocumentChangesItsNameAndTheSessionsProjectStaysTheProject)
{
    auto* element = dynamic_cast<Element*> (zek::findClass ("ContentTestGenerator")->createObject());
    auto* unsaved = Document::createForElement (*element, "Draft", &root->unsavedDocuments);
    ASSERT_NE (unsaved, nullptr);
    root->unsavedDocuments.append (unsaved, true);
    const auto entriesBefore = mediaFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size();

    unsaved->rename ("Renamed");
    EXPECT_EQ (unsaved->name.get(), "Renamed");
    EXPECT_TRUE (unsaved->isUnsaved());
    EXPECT_EQ (unsaved->nativeFile.getFile(), juce::File());
    EXPECT_EQ (mediaFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), entriesBefore);
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");

    // Asked by another service, the rename travels to the rendering service, which performs it.
    DocCopiesOtherService userInterface;
    program.addService (rendering);
    program.addService (userInterface);
    current.reset();
    current.emplace (&userInterface);
    unsaved->rename ("Routed");
    current.reset();
    current.emplace (&rendering);
    EXPECT_EQ (unsaved->name.get(), "Renamed") << "the other service does not change the tree itself";
    rendering.dispatchMessages (rendering.getExecutionContext());
    EXPECT_EQ (unsaved->name.get(), "Routed");
    program.removeService (userInterface);
    program.removeService (rendering);

    // The session's project keeps the session on it under its new name; another document leaves it alone.
    auto& project = addMediaDocument ("Show.project", "{content = => 'Project {}}");
    auto& other = addMediaDocument ("Intro.compo", docCopiesText ("intro"));
    root->session.set (new Session(), true);
    auto& reference = root->getSession()->projectFile;
    reference.setPath ("Media/Show.project");
    ASSERT_EQ (root->getProjectDocument(), &project);

    project.rename ("Tour.project");
    EXPECT_EQ (project.nativeFile.getFile(), mediaFolder.getChildFile ("Tour.project"));
    EXPECT_EQ (reference.getPath(), "Media/Tour.project");
    EXPECT_EQ (reference.getFile (false), &project);
    EXPECT_EQ (root->getProjectDocument(), &project);

    other.rename ("Outro.compo");
    EXPECT_EQ (other.nativeFile.getFile(), mediaFolder.getChildFile ("Outro.compo"));
    EXPECT_EQ (reference.getPath(), "Media/Tour.project");
    EXPECT_TRUE (errors().isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentCopiesTest, AReloadLeavesTheContentAndReloadsTheSubFilesOnlyWhenAsked)
{
    auto& deck = addFolderDocument ("Deck.compo", docCopiesText ("first"), { "clip.txt" });
    ASSERT_TRUE (deck.open (status, {}));
    auto* content = deck.getContent();
    auto* clip = deck.findSubFileByName ("clip.txt");
    ASSERT_NE (clip, nullptr);

    juce::Image picture (juce::Image::ARGB, 8, 8, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    const graphics::JuceImageColor2dBuffer buffer (picture);
    clip->setPreview (&buffer);
    ASSERT_FALSE (clip->preview.isEmpty());
    ASSERT_TRUE (mediaFolder.getChildFile ("Deck.compo/.content").replaceWithText (docCopiesText ("second")));

    deck.reload (false);
    EXPECT_EQ (deck.getContent(), content);
    EXPECT_EQ (generatorOf (deck)->label.get(), "first");
    EXPECT_FALSE (clip->preview.isEmpty()) << "the sub-files are left alone";

    deck.reload (true);
    EXPECT_EQ (deck.getContent(), content) << "discarding the changes reads the content again, a reload does not";
    EXPECT_EQ (generatorOf (deck)->label.get(), "first");
    ASSERT_EQ (deck.findSubFileByName ("clip.txt"), clip);
    EXPECT_TRUE (clip->preview.isEmpty()) << "the sub-file was reloaded, which forgets its preview";
}

//==============================================================================
TEST_F (SdkDocumentCopiesTest, TheFileDependenciesFollowTheContentAndTheFolderAndDropUnusedFilesOutside)
{
    for (auto* name : { "used.txt", "inactive.txt", "stale.txt", "held.txt" })
        addMediaFile (name);

    auto& deck = addFolderDocument ("Deck.compo",
                                    docCopiesText ("deck", ", file = \"Media/used.txt\", children = {=> 'ContentTestGenerator "
                                                           "{activation = \"inactive\", file = \"Media/inactive.txt\"}}"),
                                    { "clip.txt", "Sub/inner.txt" });
    ASSERT_NE (root->getFile (mediaFolder.getChildFile ("Deck.compo/Sub/inner.txt"), false), nullptr);
    ASSERT_TRUE (deck.open (status, {})) << status.getMessage();

    auto fileAt = [this] (const char* relative) { return root->getFile (mediaFolder.getChildFile (relative), false); };
    auto* held = fileAt ("held.txt");
    held->addUser (nullptr);
    deck.fileDependencies.add (fileAt ("stale.txt"));
    deck.fileDependencies.add (held);
    deck.fileDependencies.add (fileAt ("Deck.compo/clip.txt"));

    const auto dependencyNames = [&deck]
    {
        juce::StringArray names;

        for (auto* file : deck.fileDependencies.getObjects())
            names.add (file != nullptr ? dynamic_cast<File&> (*file).getRelativePath() : "(none)");

        return names.joinIntoString (", ");
    };

    // The unused file outside the folder leaves; the used one and the one inside stay where they are;
    // the content's files (inactive elements' included) and the sub-files (through directories) follow.
    deck.refreshFileDependencies.trig();
    EXPECT_EQ (dependencyNames(), "Media/held.txt, Media/Deck.compo/clip.txt, Media/used.txt, Media/inactive.txt, Media/Deck.compo/Sub/inner.txt");

    // Once the content stops using a file that nobody else uses, it leaves as well; the files outside
    // that nobody uses leave and come back at the end when the content still uses them.
    generatorOf (deck)->file.setPath ({});
    deck.refreshFileDependencies.trig();
    EXPECT_EQ (dependencyNames(), "Media/held.txt, Media/Deck.compo/clip.txt, Media/Deck.compo/Sub/inner.txt, Media/inactive.txt");
    held->removeUser (nullptr);
}

} // namespace
} // namespace palvo
