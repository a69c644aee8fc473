// Document contents sent between the engines of a session: the sender lends a loaded document's
// content to the message and keeps it; the receiver writes it into its own media directories, into
// the document it has there or a new one, and refuses paths that would lead anywhere else.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/DocumentContentMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "Zek/Network/MessageProcessor.h"

namespace palvo
{
namespace
{

// Names TextureGenerator in its class description, and is registered by the fixture as
// "ContentTransferCompo". The tests make instances only by that registered name, from State text
// in compoText or through findClass in receivedMessage.
class ContentTransferCompoClass : public zek::CppClassOf<test::BlankTextureGenerator, ContentTransferCompoClass>
{ public: ContentTransferCompoClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

/** Keeps the message States sent to it. */
class ContentTransferCollector : public zek::MessageProcessor
{
public:
    void processMessages (const zek::MessageStates& states, zek::MessageOrigin*) override
    {
        // Appends rather than replaces, so States from several sends stay in sending order, which
        // the tests compare.
        received.insert (received.end(), states.begin(), states.end());
    }

    // Must stay usable after the sent message is gone: the tests turn these States back into
    // objects, or send them on, later.
    zek::MessageStates received;
};

/** Every file and folder below folder, as paths relative to it, sorted. */
juce::StringArray contentTransferListing (const juce::File& folder)
{
    juce::StringArray paths;

    // The search is recursive and takes files and folders, without the flag that skips hidden
    // ones. An empty folder or a dot file left behind therefore shows up in a before and after
    // comparison too.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        paths.add (entry.getFile().getRelativePathFrom (folder));

    // A directory iterator promises no order, so two listings can only be compared with == once
    // they are sorted.
    paths.sort (false);
    return paths;
}

// Most tests follow one order: build a message with receivedMessage, execute it, reset it, check
// the tree and the log lines, then call finishContentWrites before reading the disk with
// savedLabel. Resetting the message first proves that the document holds the content by itself.
// Reading the file before the save has been answered could find the old text.
class DocumentContentTransferTest : public filetest::EngineFileTreeTest
{
protected:
    // Members of this class, including classes, are destroyed before the base destructor runs.
    // Leaving the trees to the base would let documents outlive the registration of the class
    // their content belongs to.
    ~DocumentContentTransferTest() override
    {
        // Before the test classes go.
        clearTrees();
    }

    /** The State text of a document holding a composition labelled label. */
    static juce::String compoText (const juce::String& label)
    {
        // The label is pasted in without escaping, so it must not contain a double quote. For
        // "kept" the text is {content = => 'ContentTransferCompo {label = "kept"}}.
        return "{content = => 'ContentTransferCompo {label = \"" + label + "\"}}";
    }

    /** A document of the media folder, opened, its composition labelled label. */
    Document& openCompo (const juce::String& relativePath, const juce::String& label)
    {
        auto& document = addMediaDocument (relativePath, compoText (label));

        // Throws because an ASSERT macro returns without a value, which a function returning a
        // reference cannot do. The exception ends the test instead of handing on a document
        // without content.
        if (! document.open (status, {}))
            throw std::runtime_error ("cannot open " + relativePath.toStdString());

        return document;
    }

    /** A received message (no document) for path, holding a new element of className labelled label. */
    static std::unique_ptr<DocumentContentMessage> receivedMessage (const juce::String& path, const juce::String& className,
                                                                    const juce::String& label)
    {
        auto message = std::make_unique<DocumentContentMessage>();
        message->path.set (path, zek::Notify::no);
        // className must be a registered class, because the result of findClass is used unchecked.
        // A registered class whose objects are not Elements ends in the exception below.
        auto* element = dynamic_cast<Element*> (zek::findClass (className)->createObject());

        if (element == nullptr)
            throw std::runtime_error ("no element of " + className.toStdString());

        element->label.set (label);
        message->content.set (element, false);
        return message;
    }

    void execute (DocumentContentMessage& message)
    {
        // Runs the message at once on the test's thread, without the rendering queue. The way
        // through the queue is taken by AMessageReceivedAsStateIsCreatedByClassNameAndWritten.
        message.execute (rendering.getExecutionContext());
    }

    /** The label of the element a document holds, or "<none>". */
    static juce::String labelOf (Document& document)
    {
        auto* element = dynamic_cast<Element*> (document.getContent());
        return element != nullptr ? element->label.get() : juce::String ("<none>");
    }

    /** Waits until the storage devices have answered outcomes saves and hands the outcomes on (the
        test's thread is the rendering service's, which queues them). */
    void finishContentWrites (int outcomes)
    {
        // Twenty seconds at most, so that a save that is never answered fails the assertion below
        // instead of hanging the test run.
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        // Counts whatever is queued, not save outcomes in particular. An outcome left over from an
        // earlier step would end the wait too soon, so each step has to collect its own.
        while (rendering.getNumQueuedMessages() < outcomes && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        // A failed ASSERT leaves only this helper: nothing is dispatched, but the calling test
        // goes on and its later checks may fail as a consequence.
        ASSERT_GE (rendering.getNumQueuedMessages(), outcomes) << "the device answers each save";
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    /** The label of the composition in the document State written at path, or "<unreadable>". */
    static juce::String savedLabel (const juce::File& path)
    {
        // Reads from the disk and not from the open document, so this shows what was really saved,
        // while labelOf shows what is in memory.
        const auto state = Document::readDocumentState (path, {});
        // The content is expected as the second variable of the document State, index 1. The count
        // is checked first, so a State with one variable or none is reported as unreadable. The
        // pointer leads into state, which has to stay alive through the loop below.
        auto* content = state != nullptr && state->getNumVariables() > 1 ? state->getVariableValue (1)->getOwnedStatePointer() : nullptr;

        if (content == nullptr)
            return "<unreadable>";

        // Looked up by name, so the label may stand anywhere among the variables. A content
        // without one gives "<no label>", which keeps that case apart from a file that could not
        // be read.
        for (int i = 0; i < content->getNumVariables(); ++i)
            if (content->getVariableName (i) == "label")
                return content->getVariableValue (i)->getString();

        return "<no label>";
    }

    // Joined into one string so that comparing with "" means no errors, and a failed check prints
    // the lines themselves. It covers only what was logged since lines was last cleared.
    juce::String errors() const     { return filetest::linesContaining (lines, "error").joinIntoString ("\n"); }

    zek::SuccessStatus status;
    const enginetest::ScopedTestClasses classes { "DocumentContentMessageTests",
                                                  { zek::registerClass<ContentTransferCompoClass> ("ContentTransferCompo") } };
};

//==============================================================================
TEST_F (DocumentContentTransferTest, TheClassDeclaresThePathAndTheOwnedContent)
{
    auto* cls = zek::findClass ("DocumentContentMessage");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass ("Message"));
    // An ASSERT, since the checks below index variables 0 and 1. They fix the order as well as the
    // types: path first, then content.
    ASSERT_EQ (cls->getNumVariables(), 2);
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getName(), "path");
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getDeclaredClass(), zek::findClass ("String"));
    EXPECT_EQ (cls->getVariableDeclarationAt (1)->getName(), "content");
    EXPECT_EQ (cls->getVariableDeclarationAt (1)->getDeclaredClass(), zek::findClass ("OwnedPointer(Element)"));

    // Made through the class, as happens when a message arrives as a State, and not with new. Such
    // an object has to start with an empty path, no content and no document.
    const std::unique_ptr<zek::Object> made (cls->createObject());
    auto* message = dynamic_cast<DocumentContentMessage*> (made.get());
    ASSERT_NE (message, nullptr);
    EXPECT_TRUE (message->path.get().isEmpty());
    EXPECT_EQ (message->content.get(), nullptr);
    EXPECT_EQ (message->getDocument(), nullptr);
}

TEST_F (DocumentContentTransferTest, TheSenderLendsItsContentAndKeepsIt)
{
    auto& document = openCompo ("Shows/Intro.compo", "kept");
    auto* element = document.getContent();
    // Taken before lending, so that the check after the scope shows that a reference added by the
    // message has been dropped again.
    const auto references = element->getReferenceCount();

    {
        // The inner scope matters: the element goes back to the document when the message is
        // destroyed, and the checks after the brace look at that state.
        const DocumentContentMessage message (document);
        EXPECT_EQ (message.path.get(), "Media/Shows/Intro.compo");
        EXPECT_EQ (message.content.get(), element);
        EXPECT_EQ (element->getParent(), &message.content) << "the message owns the element while it lives";
        EXPECT_EQ (document.getContent(), element) << "the document still points to it";
    }

    EXPECT_EQ (document.getContent(), element);
    EXPECT_EQ (element->getParent(), &document.content);
    EXPECT_EQ (element->getReferenceCount(), references);
    EXPECT_EQ (labelOf (document), "kept");

    // A document that took another content meanwhile leaves the lent element to the message.
    {
        // The content is replaced while the message still holds the old element, so the message
        // must not put that element back when it ends. The new object is created while the old one
        // still exists, so their addresses differ and comparing them below is meaningful. After
        // the scope, element serves only as an address and must not be dereferenced.
        DocumentContentMessage message (document);
        document.content.set (zek::findClass ("ContentTransferCompo")->createObject(), true);
    }

    EXPECT_NE (document.getContent(), element);
    EXPECT_EQ (document.getContent()->getParent(), &document.content);
}

TEST_F (DocumentContentTransferTest, SeparatorsOfEitherKindAndDoubledOnesNameTheSameDocument)
{
    auto& document = openCompo ("Shows/Intro.compo", "old");
    const auto file = mediaFolder.getChildFile ("Shows/Intro.compo");
    // Taken once the document exists, so the listing already holds Shows and Shows/Intro.compo.
    // Any addition means that a path spelling was taken for another document.
    const auto before = contentTransferListing (mediaFolder);

    // Each spelling comes down to the components Media, Shows and Intro.compo. The fourth is
    // \Media/ /Shows\/Intro.compo/ once the escapes are resolved: the leading and trailing
    // separators, the doubled one and the component of a single space all drop out.
    const char* const paths[] = { "Media/Shows/Intro.compo", "Media\\Shows\\Intro.compo", "Media//Shows///Intro.compo",
                                  "\\Media/ /Shows\\/Intro.compo/", "/Media/Shows/Intro.compo" };

    for (auto* path : paths)
    {
        SCOPED_TRACE (path);
        lines.clear();
        // A different label for each spelling. With a fixed one, a message that never reached the
        // document would go unnoticed, because the label of the round before would still be there.
        const auto label = juce::String ("sent as ") + path;
        auto message = receivedMessage (path, "ContentTransferCompo", label);
        execute (*message);
        message.reset();

        EXPECT_EQ (labelOf (document), label);
        // The outer log line repeats the path as it was received, while the Update file line below
        // shows the normalised one. lines was cleared for this round, so index 0 is the first line
        // of this message.
        EXPECT_EQ (lines[0], juce::String ("enter Download Document content ") + path);
        EXPECT_TRUE (lines.contains ("enter Update file Media/Shows/Intro.compo")) << lines.joinIntoString ("\n");
        EXPECT_EQ (errors(), "");
        // Collected in every round, so that the file can be read next and no outcome is left to be
        // counted in the following round.
        finishContentWrites (1);
        EXPECT_EQ (savedLabel (file), label) << "saved in place";
        EXPECT_EQ (contentTransferListing (mediaFolder), before) << "no other file made";
    }
}

TEST_F (DocumentContentTransferTest, AMissingFolderIsCreatedAndTheDocumentMadeInIt)
{
    // Makes Shows exist beforehand, which leaves New and Deeper as the folders the message has to
    // create.
    addMediaFile ("Shows/Other.txt");
    lines.clear();
    auto message = receivedMessage ("Media/Shows/New/Deeper/Fresh.compo", "ContentTransferCompo", "fresh");
    execute (*message);
    message.reset();

    const auto file = mediaFolder.getChildFile ("Shows/New/Deeper/Fresh.compo");
    // Holds right after execute, before any save has been answered. What the file contains is
    // checked only after finishContentWrites.
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (errors(), "");
    EXPECT_TRUE (lines.contains ("enter Create file " + file.getFullPathName())) << lines.joinIntoString ("\n");

    auto* made = dynamic_cast<Document*> (root->findFile ("Media/Shows/New/Deeper/Fresh.compo", nullptr, false, false));
    ASSERT_NE (made, nullptr) << "in the tree at once";
    // The document is of the class for TextureGenerator, although the content's own class is
    // ContentTransferCompo.
    EXPECT_EQ (made->getClass(), zek::findClass ("Document(TextureGenerator)"));
    EXPECT_EQ (labelOf (*made), "fresh");
    finishContentWrites (1);
    EXPECT_EQ (savedLabel (file), "fresh");
    EXPECT_EQ (errors(), "");
}

TEST_F (DocumentContentTransferTest, AReceivedProjectReplacesAnEmptyPlainFolderButNotOneThatHoldsAnything)
{
    const auto empty = mediaFolder.getChildFile ("Show.project");
    // A folder holding nothing but .palvo still counts as empty and may be replaced. The .notes
    // file in Kept.project is what makes that one count as occupied.
    ASSERT_TRUE (empty.getChildFile (".palvo").createDirectory().wasOk());
    const auto kept = mediaFolder.getChildFile ("Kept.project");
    ASSERT_TRUE (kept.createDirectory().wasOk() && kept.getChildFile (".notes").replaceWithText ("mine"));
    // Brings both folders into the tree as plain directories before a message arrives, so the
    // receiver meets existing entries and not unknown names.
    media().loadOwnEntries();
    ASSERT_NE (dynamic_cast<Directory*> (media().findSubFileByName ("Show.project")), nullptr);
    ASSERT_NE (dynamic_cast<Directory*> (media().findSubFileByName ("Kept.project")), nullptr);
    // Shows that the number of sub files cannot decide whether a folder is empty: it is 0 here
    // although .notes is on the disk.
    ASSERT_EQ (media().findSubFileByName ("Kept.project")->getNumSubFiles(), 0) << "the tree does not show hidden entries";

    auto message = receivedMessage ("Media/Show.project", "Project", "show");
    execute (*message);
    message.reset();

    EXPECT_EQ (errors(), "");
    auto* project = dynamic_cast<ProjectDocument*> (media().findSubFileByName ("Show.project"));
    ASSERT_NE (project, nullptr) << lines.joinIntoString ("\n");
    EXPECT_EQ (labelOf (*project), "show");
    EXPECT_TRUE (empty.isDirectory());
    EXPECT_FALSE (empty.getChildFile (".palvo").exists()) << "the folder was deleted first";
    finishContentWrites (1);
    EXPECT_EQ (savedLabel (empty), "show") << "a project is a folder with its State in .content";

    lines.clear();
    auto refused = receivedMessage ("Media/Kept.project", "Project", "refused");
    execute (*refused);
    refused.reset();

    // The refusal logs no error. It shows only in what stays as it was: the notes file and the
    // plain Directory in the tree.
    EXPECT_EQ (errors(), "");
    EXPECT_TRUE (lines.contains ("enter Update file Media/Kept.project")) << lines.joinIntoString ("\n");
    EXPECT_EQ (kept.getChildFile (".notes").loadFileAsString(), "mine");
    EXPECT_NE (dynamic_cast<Directory*> (media().findSubFileByName ("Kept.project")), nullptr);
}

TEST_F (DocumentContentTransferTest, AContentOfAnotherClassLeavesTheDocumentAsItWas)
{
    auto& document = openCompo ("Intro.compo", "mine");
    const auto file = mediaFolder.getChildFile ("Intro.compo");
    // Compared after the message to show that nothing was written. No save is expected, so there
    // is no call to finishContentWrites.
    const auto text = file.loadFileAsString();
    lines.clear();

    auto message = receivedMessage ("Media/Intro.compo", "Project", "theirs");
    execute (*message);
    message.reset();

    EXPECT_EQ (labelOf (document), "mine");
    EXPECT_EQ (file.loadFileAsString(), text);
    EXPECT_EQ (errors(), "");
    // Compares the whole log: two nested steps, each with its leave, and neither an error nor a
    // Create file line between them.
    EXPECT_EQ (lines, juce::StringArray ({ "enter Download Document content Media/Intro.compo",
                                           "enter Update file Media/Intro.compo", "leave", "leave" }));
}

TEST_F (DocumentContentTransferTest, HostilePathsAreRefusedAndWriteNothing)
{
    addMediaFile ("Intro.compo", compoText ("plain"));
    // Listed from the data folder and not from mediaFolder, so that an entry made elsewhere in the
    // data folder is noticed as well.
    const auto outside = dataFolder.getFolder();
    const auto before = contentTransferListing (outside);

    juce::String manyElements ("Media");

    // With "Media" in front and "/x.compo" behind, the path has 5 + 20000 + 8 = 20013 characters,
    // well past the 4096 named in the expected error.
    for (int i = 0; i < 10000; ++i)
        manyElements << "/a";

    manyElements << "/x.compo";

    struct Case { juce::String path; juce::String error; };
    // The expected text shows where each path stops. The first component has to name a media
    // directory, so "Other", ".." and "." fail there. Dot components further on are reported as
    // not found, even in Media/sub/.., which would lead back to Media itself. "Media" alone names
    // no document, and a file in the middle of a path cannot be entered. For the overlong path the
    // error quotes only the first 64 characters.
    const Case cases[] =
    {
        { "Other/x.compo",                 "error Missing media directory \"Other\"" },
        { "../Media/x.compo",              "error Missing media directory \"..\"" },
        { "./Media/x.compo",               "error Missing media directory \".\"" },
        { "Media/../x.compo",              "error Could not find .. in Media/../x.compo" },
        { "Media/../../escaped/x.compo",   "error Could not find .. in Media/../../escaped/x.compo" },
        { "Media/./x.compo",               "error Could not find . in Media/./x.compo" },
        { "Media/sub/..",                  "error Could not find .. in Media/sub/.." },
        { "Media",                         "error Could not find Media in Media" },
        { "Media/Intro.compo/x.compo",     "error " + mediaFolder.getChildFile ("Intro.compo").getFullPathName()
                                               + " is not a directory, but a file. Please clean your local media directory first" },
        { manyElements,                    "error Could not find " + manyElements.substring (0, 64)
                                               + "... in the media directories: the path is longer than 4096 characters" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.substring (0, 80));
        lines.clear();
        auto message = receivedMessage (c.path, "ContentTransferCompo", "hostile");
        execute (*message);
        message.reset();

        // Equality with a single-element array also demands that one refusal logs exactly one
        // error.
        EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray (c.error)) << lines.joinIntoString ("\n");
        EXPECT_TRUE (filetest::linesContaining (lines, "Create file").isEmpty());
        EXPECT_EQ (contentTransferListing (outside), before);
    }

    // An empty path or no content: nothing at all.
    for (auto* path : { "", "Media/y.compo" })
    {
        lines.clear();
        DocumentContentMessage message;
        message.path.set (path, zek::Notify::no);
        execute (message);
        // Unlike the refused paths above, these two end without an error: only the outer step is
        // logged.
        EXPECT_EQ (lines, juce::StringArray (juce::String ("enter Download Document content ") + path, juce::String ("leave")));
    }

    EXPECT_EQ (contentTransferListing (outside), before);
}

TEST_F (DocumentContentTransferTest, ANameTheTreeDoesNotShowIsNeverWrittenOver)
{
    // Written straight to the disk under a name the tree does not list. Looking in the tree finds
    // no document to update, so the message goes on to create one, and the existing file has to
    // stop it there.
    const auto hidden = mediaFolder.getChildFile (".hidden.compo");
    ASSERT_TRUE (hidden.replaceWithText ("mine"));

    auto message = receivedMessage ("Media/.hidden.compo", "ContentTransferCompo", "theirs");
    execute (*message);
    message.reset();

    EXPECT_EQ (filetest::linesContaining (lines, "error"), juce::StringArray ("error " + hidden.getFullPathName() + " already exists"));
    EXPECT_EQ (hidden.loadFileAsString(), "mine");
}

TEST_F (DocumentContentTransferTest, AContentAskingForTheRootUidJoinsTheTreeWithAnotherOne)
{
    auto message = receivedMessage ("Media/Rooted.compo", "ContentTransferCompo", "rooted");
    // Set before execution, so the element arrives already carrying uid 1. Joining the tree has to
    // give it another, or it would compete with the data root for that place in the data space.
    message->content.get()->setUid (1);
    execute (*message);
    message.reset();

    EXPECT_EQ (rendering.dataSpace.getRoot(), root) << "the data root stays the root of its space";
    auto* made = dynamic_cast<Document*> (media().findSubFileByName ("Rooted.compo"));
    ASSERT_NE (made, nullptr);
    EXPECT_NE (made->getContent()->getUid(), 1u);
    // The file is not examined here, but the save is still waited for, so its outcome is
    // dispatched before the fixture is torn down.
    finishContentWrites (1);
}

TEST_F (DocumentContentTransferTest, AMessageReceivedAsStateIsCreatedByClassNameAndWritten)
{
    auto& sent = openCompo ("Shows/Sent.compo", "travelled");
    ContentTransferCollector collector;

    {
        DocumentContentMessage message (sent);
        // Changed after the message has borrowed the content, so the State carries the sender's
        // element under another path and the receiver makes a second document instead of updating
        // the first.
        message.path.set ("Media/Copies/Sent.compo", zek::Notify::no);
        collector.sendMessage (message);
    }

    ASSERT_EQ (collector.received.size(), 1u);
    EXPECT_EQ (labelOf (sent), "travelled");

    // The other engine has no copy of the element; here the sender's document closes first.
    sent.unload();
    addMediaFile ("Copies/Other.txt");
    lines.clear();
    // Sending only queues the State. The message object is created and executed during
    // dispatchMessages, so nothing can be checked before that call.
    rendering.sendState (collector.received[0]);
    rendering.dispatchMessages (rendering.getExecutionContext());

    EXPECT_EQ (errors(), "");
    auto* copy = dynamic_cast<Document*> (root->findFile ("Media/Copies/Sent.compo", nullptr, false, false));
    ASSERT_NE (copy, nullptr) << lines.joinIntoString ("\n");
    EXPECT_EQ (labelOf (*copy), "travelled");
    EXPECT_EQ (copy->getContent()->getClass(), zek::findClass ("ContentTransferCompo"));
    finishContentWrites (1);
    EXPECT_EQ (savedLabel (mediaFolder.getChildFile ("Copies/Sent.compo")), "travelled");
}

TEST_F (DocumentContentTransferTest, OnlyLoadedDocumentsAreSentAndUnloadedOnesAreStillVisited)
{
    // A folder document, not loaded, holding a loaded document; a loaded and an unloaded one beside it.
    const auto folder = mediaFolder.getChildFile ("Show.compo");
    // The .content file makes the folder a document that holds other documents. Its State is only
    // written to the disk here, so Show.compo stays unloaded even when Inner.compo inside it is
    // opened.
    ASSERT_TRUE (folder.createDirectory().wasOk() && folder.getChildFile (".content").replaceWithText (compoText ("folder")));
    openCompo ("Show.compo/Inner.compo", "inner");
    openCompo ("Loose.compo", "loose");
    addMediaFile ("Closed.compo", compoText ("closed"));

    auto* show = dynamic_cast<Document*> (media().findSubFileByName ("Show.compo"));
    ASSERT_NE (show, nullptr);
    ASSERT_FALSE (show->isLoaded());

    const auto sentPaths = [] (const ContentTransferCollector& collector)
    {
        juce::StringArray paths;

        for (auto& state : collector.received)
        {
            const std::unique_ptr<zek::Object> made (zek::createObjectFromState (zek::getCurrentExecutionContext(), state, false, nullptr));
            auto* message = dynamic_cast<DocumentContentMessage*> (made.get());
            // A State that is no content message still adds an entry, so it breaks the comparison
            // instead of silently dropping out of the list.
            paths.add (message != nullptr && message->content.get() != nullptr ? message->path.get() : juce::String ("<not a content>"));
        }

        return paths;
    };

    Session session;
    ContentTransferCollector all;
    session.pushFileContents (root->mediaDirectories, &all);
    // Show.compo and Closed.compo are missing because neither is loaded, yet the search still goes
    // into Show.compo and finds Inner.compo.
    EXPECT_EQ (sentPaths (all).joinIntoString ("\n"), "Media/Show.compo/Inner.compo\nMedia/Loose.compo");

    // From the session's project file, which the session holds open as its project.
    root->session.set (new Session(), true);
    root->getSession()->projectFile.setPath ("Media/Show.compo");
    // Setting the project file's path has loaded the document, which is why Show.compo itself is
    // sent this time, ahead of the document it holds. Loose.compo lies outside the project and is
    // left out.
    ASSERT_TRUE (show->isLoaded());
    ContentTransferCollector project;
    root->getSession()->pushDocumentContents (&project);
    EXPECT_EQ (sentPaths (project).joinIntoString ("\n"), "Media/Show.compo\nMedia/Show.compo/Inner.compo");

    // With no project file there is nowhere to start from, so nothing is sent, although loaded
    // documents remain in the media directory.
    root->getSession()->projectFile.clear();
    ContentTransferCollector none;
    root->getSession()->pushDocumentContents (&none);
    EXPECT_TRUE (none.received.empty());
}

TEST_F (DocumentContentTransferTest, WithoutATargetTheContentsGoToTheOtherServersOfTheSession)
{
    test::SessionTestPeer stage ("127.0.0.1");
    ASSERT_TRUE (stage.isListening());
    openCompo ("Shows/Intro.compo", "intro");
    openCompo ("Loose.compo", "loose");

    Session session;
    // The entry with an empty host stands for this machine and has to be skipped. The other leads
    // to the listening peer, at the port it was given.
    const std::pair<const char*, int> servers[] = { { "", 1 }, { "127.0.0.1", stage.getPort() } };

    for (auto& [host, port] : servers)
    {
        auto* server = new SessionServer();
        server->hostName.setValue (juce::String (host).isEmpty() ? "here" : "stage");
        server->address.host.setValue (host);
        server->address.port.setValue (port);
        session.servers.append (server, false);
    }

    session.pushFileContents (root->mediaDirectories, nullptr);

    // The contents arrive over a connection, so the test has to wait for them. It waits for two
    // envelopes, one for each loaded document.
    ASSERT_TRUE (test::SessionTestPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() >= 2; }));
    juce::StringArray paths;

    for (auto& envelope : stage.getSessionEnvelopes())
    {
        for (auto& state : envelope.messages)
        {
            const std::unique_ptr<zek::Object> made (zek::createObjectFromState (rendering.getExecutionContext(), state, false, nullptr));
            auto* message = dynamic_cast<DocumentContentMessage*> (made.get());
            ASSERT_NE (message, nullptr);
            paths.add (message->path.get() + " " + (message->content.get() != nullptr ? message->content->label.get() : juce::String()));
        }
    }

    EXPECT_EQ (paths.joinIntoString ("\n"), "Media/Shows/Intro.compo intro\nMedia/Loose.compo loose") << "folders first, as listed";
    EXPECT_EQ (stage.getNumConnections(), 1) << "this machine is not sent to";
    // Ends the connections while stage still exists, before the local objects are destroyed in
    // reverse order.
    session.disconnectServers();
}

} // namespace
} // namespace palvo
