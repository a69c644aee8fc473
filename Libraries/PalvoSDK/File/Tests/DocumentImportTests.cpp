// Import into the element tree: a document's content copied with fresh uids into an owned vector, its
// file paths and scene targets rewritten from their new place; an element made from any file of the
// tree; and the stored form of a path of the machine.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/DocumentImportOptions.h"
#include "PalvoSDK/File/Message/ImportDocumentMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Core/ObjectConverter.h"

#include <functional>

namespace palvo
{
namespace
{

/** A layer that the test converter makes out of a ".lyr" file. */
class DocImportLayer : public Layer
{
public:
    // Leaves both flags as the caller passed them, so this layer reports no kind of content of its
    // own.
    void collectContentKinds (bool&, bool&) override                { }
};

// The class description through which the registry knows DocImportLayer; docImportClassRows
// registers it under that name, next to the converter whose target is a Layer.
class DocImportLayerClass : public zek::CppClassOf<DocImportLayer, DocImportLayerClass>
{ public: DocImportLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** Turns a data file named "*.lyr" into a DocImportLayer. */
class DocImportLayerConverter : public zek::Converter<DataFile, zek::ObjectOwnedPointer>
{
public:
    // The extension alone decides and the file is never read, so a test needs no real layer data:
    // "Wave.lyr" is taken, while "notes.txt" is refused and therefore gives no element at all.
    bool canConvertTyped (DataFile& file) override
    {
        return file.nativeFile.getFile().hasFileExtension ("lyr");
    }

    bool convertTyped (zek::ExecutionContext&, DataFile&, zek::ObjectOwnedPointer& target) override
    {
        target.set (new DocImportLayer(), true);
        return true;
    }
};

// The C++ template only says that some owned object comes out. The string below is what declares
// that the result is a Layer, so it has to stay in step with what convertTyped creates.
class DocImportLayerConverterClass : public zek::CppClassOf<DocImportLayerConverter, DocImportLayerConverterClass>
{
public:
    DocImportLayerConverterClass()
        : CppClassOf ({ "Converter({source=DataFile,target=OwnedPointer(Layer)})", false }) {}
};

/** Stands for the 3D scene import's converter: makes a 3D group layer labelled "converted" of a
    ".layer" file. */
class DocImportSceneConverter : public zek::Converter<File, zek::ObjectOwnedPointer>
{
public:
    bool canConvertTyped (File& file) override
    {
        return file.nativeFile.getFile().hasFileExtension ("layer");
    }

    // The source file is ignored on purpose. The fixed label lets a test tell a layer made here
    // from one copied out of the document, whose label would be that of its State text.
    bool convertTyped (zek::ExecutionContext&, File&, zek::ObjectOwnedPointer& target) override
    {
        auto* layer = new Group3dLayer();
        layer->label.set ("converted");
        target.set (layer, true);
        return true;
    }
};

class DocImportSceneConverterClass : public zek::CppClassOf<DocImportSceneConverter, DocImportSceneConverterClass>
{
public:
    DocImportSceneConverterClass()
        : CppClassOf ({ "Converter({source=File,target=OwnedPointer(Group3dLayer)})", false }) {}
};

// The scene converter is registered under the program's own constant rather than a name of the
// tests, so that it takes the place of the converter known by that name. The fixture's
// ScopedTestClasses member receives all of these rows.
std::vector<zek::LibraryRegistration> docImportClassRows()
{
    return { zek::registerClass<filetest::ContentTestGeneratorClass> ("ContentTestGenerator"),
             zek::registerClass<DocImportLayerClass> ("DocImportLayer"),
             zek::registerClass<DocImportLayerConverterClass> ("DocImportLayerConverter"),
             zek::registerClass<DocImportSceneConverterClass> (pluginClassNames::scene3dFileGroup3dLayerConverter) };
}

/** The State text of a document whose content is a ContentTestGenerator with the entries given. */
juce::String docImportText (const juce::String& entries)
{
    // The entries are pasted straight after the closing quote of the label, so a text that is not
    // empty must begin with ", ". For example ", file = \"pic.png\"" gives {label = "source", file
    // = "pic.png"}. The label "source" also differs from each document name used here, which shows
    // whether a copy was relabelled.
    return "{content = => 'ContentTestGenerator {label = \"source\"" + entries + "}}";
}

class SdkDocumentImportTest : public filetest::FileTreeTest
{
protected:
    SdkDocumentImportTest()
    {
        // The vector that receives the imports lies in a space, which gives its elements their uids.
        rendering.engineSpace.setRootObject (holder, true);
    }

    ~SdkDocumentImportTest() override
    {
        // A destructor's body runs before the members are destroyed, so the elements in both
        // spaces are released while the test classes are still registered. Leaving this to the
        // base class would be too late, since the classes member goes before it.
        rendering.dataSpace.clear();
        rendering.engineSpace.clear();
    }

    /** A folder document of the media folder: its ".content" written with text, then the files named
        in it (each holding "x"); answers the document in the tree. */
    Document& addFolderDocument (const juce::String& relativeFolder, const juce::String& text, juce::StringArray files = {})
    {
        const auto folder = mediaFolder.getChildFile (relativeFolder);
        folder.createDirectory();

        if (! folder.getChildFile (".content").replaceWithText (text))
            throw std::runtime_error ("cannot write " + relativeFolder.toStdString());

        for (const auto& name : files)
        {
            // A name may contain folders: for "sub/tex.png" this makes "sub" first, as writing the
            // file needs its folder. For a plain "tex.png" the parent is the document's folder,
            // which exists already.
            folder.getChildFile (name).getParentDirectory().createDirectory();
            folder.getChildFile (name).replaceWithText ("x");
        }

        // The lookup comes last, once ".content" and the files are on disk, because the tree has
        // to find a document folder there. A folder that the tree takes for anything else ends in
        // the exception below.
        if (auto* document = dynamic_cast<Document*> (root->getFile (folder, false)))
            return *document;

        throw std::runtime_error ("not a document: " + relativeFolder.toStdString());
    }

    /** Imports the media file at relativePath into target at position. */
    void import (const juce::String& relativePath, int position, const DocumentImportOptions& options = DocumentImportOptions())
    {
        // Goes through the same entry point as the program, which needs a current service to know
        // where the work belongs. With the fixture's rendering service current, the import is done
        // when the call returns, so the tests can look at the vector at once.
        root->importDocument (mediaFolder.getChildFile (relativePath), options, target, position);
    }

    filetest::ContentTestGenerator* importedAt (int index)
    {
        // Null stands for an element of another class, so callers assert on the pointer before
        // they use it.
        return dynamic_cast<filetest::ContentTestGenerator*> (target.getElement (index));
    }

    /** A composition of the vector filled with count generators labelled "0", "1"... */
    void fillTarget (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* generator = new filetest::ContentTestGenerator();
            generator->label.set (juce::String (i));
            target.append (generator, false);
        }
    }

    // The order of these three members matters. The classes are registered before the generator is
    // created, and target refers to a vector inside holder, so holder has to be initialised before
    // it. Members are destroyed in reverse, which keeps the registration alive longest.
    const enginetest::ScopedTestClasses classes { "DocumentImportTests", docImportClassRows() };
    filetest::ContentTestGenerator* holder = new filetest::ContentTestGenerator();
    zek::OwnedVector<Element>& target = holder->children;
};

//==============================================================================
TEST_F (SdkDocumentImportTest, ImportInsertsAtThePositionAndAppendsOutsideTheVector)
{
    addMediaDocument ("Shows/Intro.compo", docImportText ({}));

    struct Case { int position; int expectedIndex; };
    // The vector holds "0" and "1" before each import. Position 0 goes in front and 1 goes between
    // them. Position 2 is the size and so the end, and the positions outside, -1 and 7, end up at
    // index 2 as well.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { -1, 2 }, { 2, 2 }, { 7, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        target.clear (false);
        fillTarget (2);

        import ("Shows/Intro.compo", c.position);

        ASSERT_EQ (target.getNumElements(), 3);
        auto* imported = importedAt (c.expectedIndex);
        ASSERT_NE (imported, nullptr);
        EXPECT_EQ (imported->label.get(), "Intro") << "labelled after the document";
        EXPECT_EQ (imported->getParent(), &target);
    }

    // The lines are not cleared between the cases, so this looks at the message of the first
    // import, while the check for errors below covers all five.
    EXPECT_EQ (filetest::linesContaining (lines, "enter Import document ")[0],
               "enter Import document " + mediaFolder.getChildFile ("Shows/Intro.compo").getFullPathName());
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentImportTest, EachImportGivesTheCopyFreshUidsAndLeavesTheSourceAlone)
{
    auto& document = addMediaDocument ("Twice.compo", docImportText (", children = {=> 'ContentTestGenerator {label = \"inner\"}}"));

    // Once from the file, once from the loaded content.
    import ("Twice.compo", -1);
    zek::SuccessStatus status;
    ASSERT_TRUE (document.load (status)) << status.toString();
    import ("Twice.compo", -1);

    ASSERT_EQ (target.getNumElements(), 2);
    auto* first = importedAt (0);
    auto* second = importedAt (1);
    auto* source = dynamic_cast<filetest::ContentTestGenerator*> (document.getContent());
    ASSERT_TRUE (first != nullptr && second != nullptr && source != nullptr);

    // Two copies and their source, then the inner element of each copy: nested elements need fresh
    // uids just as much as the top one.
    const juce::uint64 uids[] = { first->getUid(), second->getUid(), source->getUid(),
                                  first->children.getElement (0)->getUid(), second->children.getElement (0)->getUid() };

    // Zero is checked on its own because a single zero among the five values would still pass the
    // comparison of pairs below.
    for (int i = 0; i < (int) std::size (uids); ++i)
        EXPECT_NE (uids[i], 0u) << i;

    for (int i = 0; i < (int) std::size (uids); ++i)
        for (int j = i + 1; j < (int) std::size (uids); ++j)
            EXPECT_NE (uids[i], uids[j]) << i << " and " << j;

    EXPECT_EQ (source->label.get(), "source") << "the source's content is not the copy";
    // The content still hangs in its document, so the import from the loaded document copied it
    // and did not move it out.
    EXPECT_EQ (source->getParent(), &document.content);
}

TEST_F (SdkDocumentImportTest, PathsAreRewrittenToTheFormTheTreeStoresOnceEach)
{
    addMediaFile ("Shows/pic.png");
    // This file really exists at the place where "../../secret.png" leads from the folder
    // Shows/Climb.compo. The last check of this test would prove little if the path named nothing
    // anyway.
    addMediaFile ("secret.png");
    addFolderDocument ("Shows/Deep.compo", docImportText (", file = \"tex.png\""), { "tex.png" });

    struct Case { const char* name; juce::String text; juce::String expected; int replacements; };
    // A plain document resolves paths from the folder it lies in: "pic.png" in Shows/beside.compo
    // is found as Shows/pic.png and stored as "Media/Shows/pic.png". A path already in that form,
    // or one that finds no file, is kept and logs no replacement.
    const Case cases[] =
    {
        { "beside.compo",    docImportText (", file = \"pic.png\""),                   "Media/Shows/pic.png", 1 },
        { "already.compo",   docImportText (", file = \"Media/Shows/pic.png\""),       "Media/Shows/pic.png", 0 },
        { "unknown.compo",   docImportText (", file = \"nothing.png\""),               "nothing.png", 0 },
        { "inactive.compo",  docImportText (", children = {=> 'ContentTestGenerator {activation = \"inactive\", file = \"pic.png\"}}"),
                             "Media/Shows/pic.png", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        addMediaDocument (juce::String ("Shows/") + c.name, c.text);
        // Cleared for each case, after the document is added, so that the replacements counted
        // below belong to this one import.
        lines.clear();
        target.clear (false);

        import (juce::String ("Shows/") + c.name, -1);

        auto* imported = importedAt (0);
        ASSERT_NE (imported, nullptr);
        // In the "inactive" case the path sits in a child, in the others in the imported element
        // itself. This local name hides the fixture's member holder until the end of the loop
        // body.
        auto* holder = imported->children.getNumElements() > 0 ? dynamic_cast<filetest::ContentTestGenerator*> (imported->children.getElement (0)) : imported;
        ASSERT_NE (holder, nullptr);
        EXPECT_EQ (holder->file.getPath(), c.expected);

        const auto replaced = filetest::linesContaining (lines, "Replacing path");
        // The exact count shows that a path is rewritten once and its result is not taken up
        // again. As an ASSERT it also guards the access to replaced[0] below.
        ASSERT_EQ (replaced.size(), c.replacements) << lines.joinIntoString ("\n");

        if (c.replacements > 0)
        {
            EXPECT_EQ (replaced[0], "info Replacing path \"pic.png\" by \"Media/Shows/pic.png\"");
        }

        if (holder != imported)
        {
            // The rewriting reaches elements that are switched off, and must not switch them on in
            // doing so.
            EXPECT_EQ (holder->activation.getValue(), zek::ActivationState::inactive);
        }
    }

    // In a folder document, a file of its own folder; a path that climbs out of it names nothing.
    target.clear (false);
    import ("Shows/Deep.compo", -1);
    ASSERT_NE (importedAt (0), nullptr);
    // For a folder document the starting point is its own folder, not the one around it, so
    // "tex.png" becomes "Media/Shows/Deep.compo/tex.png" and not "Media/Shows/tex.png".
    EXPECT_EQ (importedAt (0)->file.getPath(), "Media/Shows/Deep.compo/tex.png");

    addFolderDocument ("Shows/Climb.compo", docImportText (", file = \"../../secret.png\""));
    target.clear (false);
    import ("Shows/Climb.compo", -1);
    ASSERT_NE (importedAt (0), nullptr);
    EXPECT_EQ (importedAt (0)->file.getPath(), "../../secret.png");
}

TEST_F (SdkDocumentImportTest, MappedRendererTargetsFollowTheSceneMappings)
{
    auto& document = addMediaDocument ("Mapped.compo", docImportText (", children = {=> 'SingleTextureRenderer {}, => 'SingleTextureRenderer {}}"));
    zek::SuccessStatus status;
    ASSERT_TRUE (document.load (status)) << status.toString();

    auto* source = dynamic_cast<filetest::ContentTestGenerator*> (document.getContent());
    ASSERT_NE (source, nullptr);
    // The addresses are set in the loaded content and are not in the file, so the import can only
    // find them by copying what the document holds in memory. The document has to stay loaded
    // until then.
    dynamic_cast<SingleTextureRenderer&> (*source->children.getElement (0)).target.setAddress (zek::VariableAddress (0x77), false);
    dynamic_cast<SingleTextureRenderer&> (*source->children.getElement (1)).target.setAddress (zek::VariableAddress (0x78), false);

    auto* local = new filetest::ContentTestGenerator();
    local->label.set ("Local screen");
    // Takes index 0 of the vector, which is why the imported element is looked up at index 1
    // further down.
    target.append (local, false);

    SceneDocumentImportOptions options;
    auto* mapping = new SceneImportMapping();
    // Only 0x77 is mapped. The second renderer points to 0x78 and shows that a target is replaced
    // when its address matches a mapping, not merely because mappings were given.
    mapping->sourceTarget.setAddress (zek::VariableAddress (0x77), false);
    mapping->localTarget.set (local, false);
    options.mappings.append (mapping, false);

    lines.clear();
    import ("Mapped.compo", -1, options);

    auto* imported = importedAt (1);
    ASSERT_NE (imported, nullptr);
    auto& mapped = dynamic_cast<SingleTextureRenderer&> (*imported->children.getElement (0));
    auto& unmapped = dynamic_cast<SingleTextureRenderer&> (*imported->children.getElement (1));

    EXPECT_EQ (mapped.target.get(), local);
    // No object is expected behind this address, so the uid is compared instead of a pointer.
    EXPECT_EQ (unmapped.target.getAddress().uid, (juce::uint64) 0x78) << "a target no mapping names is kept";

    const auto replaced = filetest::linesContaining (lines, "Replacing target");
    ASSERT_EQ (replaced.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (replaced[0].endsWith (" by Local screen")) << replaced[0];
}

TEST_F (SdkDocumentImportTest, WhatCannotBeInsertedIsReportedAndLeavesTheVectorAlone)
{
    addMediaFile ("notes.txt");
    addMediaDocument ("Broken.compo", "{content = => 'ContentTestGenerator {");
    addMediaDocument ("Good.compo", docImportText ({}));
    fillTarget (1);

    // The unreadable document also has its parse error reported.
    struct Case { const char* path; const char* error; int errors; };
    // The last number counts all the lines with "error", while the text must occur in exactly one
    // line. "notes.txt" exists but is of another kind, "missing.compo" is not on disk at all, and
    // the braces of "Broken.compo" are never closed.
    const Case cases[] = { { "notes.txt", "is not a document", 1 },
                           { "missing.compo", "is not a document", 1 },
                           { "Broken.compo", "Could not find document content", 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        lines.clear();
        import (c.path, -1);

        EXPECT_EQ (target.getNumElements(), 1);
        EXPECT_EQ (filetest::linesContaining (lines, "error").size(), c.errors) << lines.joinIntoString ("\n");
        EXPECT_EQ (filetest::linesContaining (lines, c.error).size(), 1) << lines.joinIntoString ("\n");
    }

    // A composition's content is no layer, and nothing converts it into one.
    zek::OwnedVector<Layer> layers;
    layers.setParent (root);
    lines.clear();
    // Called directly because the import helper is bound to the fixture's vector, which takes any
    // Element. A vector of layers is needed to have the content refused for its type; the ".lyr"
    // converter does not help, since it declines a ".compo" file.
    root->importDocument (mediaFolder.getChildFile ("Good.compo"), DocumentImportOptions(), layers, -1);
    EXPECT_EQ (layers.getNumElements(), 0);
    EXPECT_EQ (filetest::linesContaining (lines, "error").size(), 1) << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentImportTest, TheMessageCarriesTheImportToTheRenderingService)
{
    addMediaDocument ("Sent.compo", docImportText ({}));
    ImportDocumentMessage message (*root, mediaFolder.getChildFile ("Sent.compo"), DocumentImportOptions(), target, -1);
    ASSERT_NE (message.importOptions.get(), nullptr);
    // The message refers to the caller's vector instead of holding one of its own, so what execute
    // inserts shows up in target.
    EXPECT_EQ (message.targetVector.get(), &target);

    message.execute (rendering.getExecutionContext());
    ASSERT_EQ (target.getNumElements(), 1);
    EXPECT_EQ (importedAt (0)->label.get(), "Sent");

    // Without its options or its vector it does nothing.
    message.importOptions.set (nullptr, false);
    // The vector is still set, so it is the missing options alone that stop the import. The count
    // stays at the one element of the first run.
    message.execute (rendering.getExecutionContext());
    EXPECT_EQ (target.getNumElements(), 1);

    // Without a current service it is reported and dropped.
    current.reset();
    lines.clear();
    root->importDocument (mediaFolder.getChildFile ("Sent.compo"), DocumentImportOptions(), target, -1);
    EXPECT_EQ (target.getNumElements(), 1);
    EXPECT_EQ (filetest::linesContaining (lines, "Don't know how to send to rendering service, skipping message: ").size(), 1)
        << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentImportTest, TheSessionsOtherMachinesTakeTheProjectAndWhatIsImportedIntoIt)
{
    test::SessionTestPeer stage;
    // The peer has to listen before the session is set up, because its port goes into the server
    // entry below.
    ASSERT_TRUE (stage.isListening());

    auto* session = new Session();
    auto* server = new SessionServer();
    server->hostName.setValue ("stage");
    server->address.host.setValue ("127.0.0.1");
    server->address.port.setValue (stage.getPort());
    session->servers.append (server, false);
    root->session.set (session, true);

    auto& project = addFolderDocument ("Show.project", "{content = => 'Project {}}");
    // Screen.compo lies inside the folder of Show.project and so belongs to the project, while
    // Intro.compo lies beside it. The two imports below differ in just this respect.
    auto& screen = addFolderDocument ("Show.project/Screen.compo", docImportText ({}));
    addMediaDocument ("Intro.compo", docImportText ({}));

    root->setSessionProjectFile (project);
    EXPECT_EQ (session->projectFile.getPath(), "Media/Show.project");
    // The envelope arrives over a connection, some time after the call, so the test waits for it
    // instead of reading the list at once.
    ASSERT_TRUE (test::SessionTestPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() >= 1; }));
    ASSERT_EQ (stage.getSessionEnvelopes()[0].messages.size(), (size_t) 1);
    EXPECT_TRUE (stage.getSessionEnvelopes()[0].messages[0]->toString().contains ("Media/Show.project"));

    // An import outside the project stays here; one into a document of the project is mirrored.
    zek::SuccessStatus status;
    // Loading gives the document a live children vector, which is needed as the target of the
    // import into the project.
    ASSERT_TRUE (screen.load (status)) << status.toString();
    auto* content = dynamic_cast<filetest::ContentTestGenerator*> (screen.getContent());
    ASSERT_NE (content, nullptr);

    import ("Intro.compo", -1);
    // The import that must not be sent is made first and this one second. Once the envelope of
    // this one is there, the count of two (the project and this import) also speaks for the
    // silence of the other.
    root->importDocument (mediaFolder.getChildFile ("Intro.compo"), DocumentImportOptions(), content->children, -1);
    ASSERT_EQ (content->children.getNumElements(), 1);

    ASSERT_TRUE (test::SessionTestPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() >= 2; }));
    const auto received = stage.getSessionEnvelopes();
    ASSERT_EQ (received.size(), (size_t) 2) << "the import outside the project is not sent";
    ASSERT_EQ (received[1].messages.size(), (size_t) 1);
    const auto text = received[1].messages[0]->toString();
    EXPECT_TRUE (text.contains ("\"children\"")) << text;
    // The message carries the uid that the element has on this machine, written in hexadecimal
    // after "@", so the same element can be named alike on both sides.
    EXPECT_TRUE (text.contains ("@" + juce::String::toHexString ((juce::int64) content->children.getElement (0)->getUid()))) << text;

    // Without a session nothing is set.
    root->session.set (nullptr, true);
    // Nothing is asserted after this call: the check is that it returns normally although there is
    // no session to hold the path.
    root->setSessionProjectFile (screen);
}

//==============================================================================
TEST_F (SdkDocumentImportTest, AnElementIsMadeForAFileByItsKind)
{
    auto& described = addMediaDocument ("Described.compo",
        docImportText (", tools = {=> 'DescriptionTool {image = {path = \"Media/pic.png\"}}}"));
    addMediaFile ("pic.png");
    auto& layerFile = addMediaFile ("Wave.lyr");
    auto& plain = addMediaFile ("notes.txt");
    // Declared before the owning pointers below and so destroyed after them. The elements made get
    // it as their parent but are not put into any of its vectors, hence the test deletes them
    // itself.
    Compo parent;

    std::unique_ptr<zek::Object> image (root->createElementFromFile (described, false, parent));
    auto* generator = dynamic_cast<ImageFileTextureGenerator*> (image.get());
    ASSERT_NE (generator, nullptr) << "a document with a preview image is shown as that image";
    EXPECT_EQ (generator->file.getPath(), "Media/pic.png");
    EXPECT_EQ (generator->getParent(), &parent);

    std::unique_ptr<zek::Object> made (root->createElementFromFile (layerFile, false, parent));
    // The converter delivers a bare layer, which cannot stand by itself here, so a composition of
    // 1600 by 900 is put around it with the layer as its only entry.
    auto* compo = dynamic_cast<Compo*> (made.get());
    ASSERT_NE (compo, nullptr) << "a layer file is shown in a composition";
    EXPECT_EQ (compo->rasterizer.getResolution(), glm::vec2 (1600.0f, 900.0f));
    ASSERT_EQ (compo->layers.getNumElements(), 1);
    EXPECT_NE (dynamic_cast<DocImportLayer*> (compo->layers.getElement (0)), nullptr);

    std::unique_ptr<zek::Object> none (root->createElementFromFile (plain, false, parent));
    EXPECT_EQ (none, nullptr);
}

TEST_F (SdkDocumentImportTest, GeometryIsShownByTheVisualizerOfItsFolder)
{
    const auto pack = dataFolder.getFolder().getChildFile ("Pack");

    for (auto* name : { "ParticleGenerator", "SurfaceGenerator", "GeometryGenerator" })
    {
        // The visualizers are ordinary documents, found by name in the "Visualizer" folder of the
        // pack. They are written before the configuration is applied, so that the pack is complete
        // when it joins the tree.
        pack.getChildFile ("Visualizer").createDirectory();
        ASSERT_TRUE (pack.getChildFile ("Visualizer").getChildFile (juce::String (name) + ".compo").replaceWithText (docImportText ({})));
    }

    root->configuration.addMediaDirectory ("Standard Pack", pack, false);
    root->applyMediaDirectoriesConfiguration();

    struct Case { const char* path; const char* visualizer; };
    // The two Rock files show which folder counts: "objects" leads to SurfaceGenerator under
    // "scenery", but under "particles" to ParticleGenerator. Plain.3dg lies in neither kind of
    // folder and gets GeometryGenerator.
    const Case cases[] = { { "particles/emitters/Fountain.3dg", "ParticleGenerator" },
                           { "particles/objects/Rock.3dg", "ParticleGenerator" },
                           { "scenery/objects/Rock.3dg", "SurfaceGenerator" },
                           { "scenery/misc/Plain.3dg", "GeometryGenerator" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        auto* visualizer = root->findVisualizer (addMediaFile (c.path, "{}"));
        ASSERT_NE (visualizer, nullptr);
        EXPECT_EQ (visualizer->getRelativePath(), juce::String ("Standard Pack/Visualizer/") + c.visualizer + ".compo");
    }

    EXPECT_EQ (root->findVisualizer (addMediaFile ("notes.txt")), nullptr);
}

//==============================================================================
TEST_F (SdkDocumentImportTest, AReferenceIsInstantiatedAsACopyWithItsPathsRewritten)
{
    addMediaFile ("Shows/pic.png");
    auto& host = addMediaDocument ("Shows/Host.compo", docImportText (", file = \"pic.png\", children = {=> 'ContentTestGenerator {label = \"inner\", file = \"pic.png\"}}"));
    zek::SuccessStatus status;
    ASSERT_TRUE (host.load (status)) << status.toString();
    auto* content = dynamic_cast<filetest::ContentTestGenerator*> (host.getContent());
    ASSERT_NE (content, nullptr);
    auto* inner = dynamic_cast<AnnotatedElement*> (content->children.getElement (0));

    auto* showing = new ReferenceTextureGenerator();
    target.append (showing, false);
    auto& referencer = showing->referencer;
    filetest::ContentTestGenerator parent;

    struct Case { const char* name; std::function<void()> designate; const char* label; };
    // The reference names its target either by a pointer to the inner element or by a file, which
    // stands for the content of that document. The label "source" in the second case shows that a
    // copy made this way is not renamed after the document, as an import is.
    const Case cases[] =
    {
        { "internal", [&] { referencer.address.setDirectPointer (inner); }, "inner" },
        { "external", [&] { referencer.address.setFile (&host); }, "source" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.designate();
        // The address has to be resolved after each change, before the target is read; the case
        // has only said what to point to.
        referencer.address.resolveTarget();
        auto* original = referencer.address.getTarget();
        ASSERT_NE (original, nullptr);
        lines.clear();

        std::unique_ptr<zek::Object> made (root->instantiateReference (referencer, parent, nullptr));
        auto* copy = dynamic_cast<filetest::ContentTestGenerator*> (made.get());
        ASSERT_NE (copy, nullptr);
        EXPECT_NE (copy, original);
        EXPECT_EQ (copy->getParent(), &parent);
        EXPECT_EQ (copy->label.get(), c.label);
        // Both elements come from a document in Shows, so "pic.png" is resolved from there even
        // for the inner one, although the copy now has a parent outside the tree.
        EXPECT_EQ (copy->file.getPath(), "Media/Shows/pic.png") << lines.joinIntoString ("\n");
        EXPECT_EQ (dynamic_cast<filetest::ContentTestGenerator&> (*original).file.getPath(), "pic.png") << "the original is left alone";
    }

    referencer.address.setDirectPointer (nullptr);
    referencer.address.resolveTarget();
    // A reference that points to nothing gives no element, and the caller has to expect null.
    EXPECT_EQ (root->instantiateReference (referencer, parent, nullptr), nullptr);
}

TEST_F (SdkDocumentImportTest, AReferenced3dSceneFileIsConvertedAgain)
{
    auto& rig = addMediaDocument ("Rig.layer", "{content = => 'Group3dLayer {label = \"rig\"}}");
    zek::SuccessStatus status;
    ASSERT_TRUE (rig.load (status)) << status.toString();

    auto* showing = new ReferenceTextureGenerator();
    target.append (showing, false);
    showing->referencer.address.setFile (&rig);
    showing->referencer.address.resolveTarget();
    ASSERT_NE (dynamic_cast<Group3dLayer*> (showing->referencer.address.getTarget()), nullptr);
    filetest::ContentTestGenerator parent;

    std::unique_ptr<zek::Object> made (root->instantiateReference (showing->referencer, parent, nullptr));
    auto* layer = dynamic_cast<Group3dLayer*> (made.get());
    ASSERT_NE (layer, nullptr);
    // The loaded content is labelled "rig", so a plain copy would carry that label. "converted"
    // proves that the layer was made anew from the file by the registered converter.
    EXPECT_EQ (layer->label.get(), "converted");
    EXPECT_EQ (layer->getParent(), &parent);
}

TEST_F (SdkDocumentImportTest, ANativePathIsStoredRelativeToItsFolderOrAsItsTreePath)
{
    auto* deep = &addFolderDocument ("Shows/Deep.compo", docImportText ({}), { "sub/tex.png" });

    const auto outside = dataFolder.getFolder().getChildFile ("elsewhere.png");

    // The document given decides the form: inside its folder the path is relative to it, and
    // without a document it is the path in the tree. A file outside the media folders has neither,
    // so its full path is kept.
    EXPECT_EQ (root->getPathForNativeFile (mediaFolder.getChildFile ("Shows/Deep.compo/sub/tex.png"), deep), "sub/tex.png");
    EXPECT_EQ (root->getPathForNativeFile (mediaFolder.getChildFile ("Shows/Deep.compo/sub/tex.png"), nullptr), "Media/Shows/Deep.compo/sub/tex.png");
    EXPECT_EQ (root->getPathForNativeFile (outside, deep), outside.getFullPathName());
}

TEST_F (SdkDocumentImportTest, TheLastMediaFolderIsThatOfTheLastConfiguredDirectory)
{
    EXPECT_EQ (root->getLastMediaFolder(), mediaFolder);

    // A directory added through the configuration goes first; one appended is the last.
    root->configuration.addMediaDirectory ("Second", dataFolder.getFolder().getChildFile ("Second"), false);
    // "Second" was put in front of the media folder, so the last entry is unchanged.
    EXPECT_EQ (root->getLastMediaFolder(), mediaFolder);

    const auto third = dataFolder.getFolder().getChildFile ("Third");
    root->configuration.mediaDirectories.append (new MediaDirectoryConfiguration ("Third", third, false), true);
    // The answer follows the list of configured directories right after the append, with no call
    // to applyMediaDirectoriesConfiguration in between.
    EXPECT_EQ (root->getLastMediaFolder(), third);

    DataRootDirectory empty;
    // With no directory configured there is no last one, and the result is an empty File rather
    // than an error.
    EXPECT_EQ (empty.getLastMediaFolder(), juce::File());
    EXPECT_EQ (empty.getProjectContent(), nullptr);
}

} // namespace
} // namespace palvo
