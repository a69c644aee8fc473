// The document messages and the graphics users of a document: counted on the rendering service,
// sent there from any other service and retried while the document has not arrived; the content
// runs in the engine while it has users; selections of documents keep their users in step; and a
// document's State is read for another machine.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"

namespace palvo
{
namespace
{

// A content class of its own for these documents, on top of the blank texture generator. It can be
// created by name once registerClass has tied it to "DocMessagesCompo".
class DocMessagesCompoClass : public zek::CppClassOf<test::BlankTextureGenerator, DocMessagesCompoClass>
{ public: DocMessagesCompoClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

// Plays two services on one thread. The scope held in current decides which service a call appears
// to come from, so a message sent as the user interface waits in the queue of rendering until a
// test dispatches it there.
class SdkDocumentMessageTest : public filetest::EngineFileTreeTest
{
protected:
    SdkDocumentMessageTest()
    {
        program.addService (rendering);
        program.addService (userInterface);
    }

    // The order matters: the current scope ends first, then the trees go while both services still
    // belong to the program, and the services leave it before the member userInterface is
    // destroyed.
    ~SdkDocumentMessageTest() override
    {
        current.reset();
        clearTrees();
        program.removeService (userInterface);
        program.removeService (rendering);
    }

    /** A document of the media folder, opened with a content labelled as its name. */
    Document& openDocument (const juce::String& fileName)
    {
        // The file name is pasted unescaped into the content text, so it must not hold a double
        // quote.
        auto& document = addMediaDocument (fileName, "{content = => 'DocMessagesCompo {label = \"" + fileName + "\"}}");

        // Throws instead of using ASSERT_TRUE, which returns without a value and so does not
        // compile in a function that returns a reference.
        if (! document.open (status, {}))
            throw std::runtime_error ("cannot open " + fileName.toStdString());

        return document;
    }

    void moveToUserInterface()
    {
        // The old scope is ended before the next one begins, so the two do not overlap.
        current.reset();
        current.emplace (&userInterface);
    }

    // Leaves rendering as the current service, so a test has to call moveToUserInterface() again
    // before its next call from the user interface. One call is one pass: a message that sends
    // itself again waits for the next call.
    void dispatchOnRendering()
    {
        current.reset();
        current.emplace (&rendering);
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    // Needs an open document, as the content is dereferenced unchecked. A content that is no
    // Element throws std::bad_cast. Fetch it again after unload() and open(), which bring a new
    // content.
    static Element& contentOf (Document& document)     { return dynamic_cast<Element&> (*document.getContent()); }

    zek::SuccessStatus status;
    zek::Service userInterface { "userinterface" };
    // Members are destroyed after the destructor's body, so this registration is still in place
    // while clearTrees() runs there.
    const enginetest::ScopedTestClasses classes { "DocumentMessageTests",
                                                  { zek::registerClass<DocMessagesCompoClass> ("DocMessagesCompo") } };
};

//==============================================================================
TEST_F (SdkDocumentMessageTest, GraphicsUsersFromTheUserInterfaceAreCountedOnTheRenderingServiceAndAttachTheContentOnce)
{
    auto& document = openDocument ("Shown.compo");
    auto& content = contentOf (document);
    EXPECT_FALSE (content.isPreloaded());

    moveToUserInterface();
    document.addGraphicsUser();
    document.addGraphicsUser();
    // Both calls have only queued a message each, and the two are not merged: the queue holds 2
    // while the count is still 0.
    EXPECT_EQ (document.numGraphicsUsers.getValue(), 0) << "counted on the rendering service only";
    EXPECT_EQ (rendering.getNumQueuedMessages(), 2);

    lines.clear();
    dispatchOnRendering();
    EXPECT_EQ (document.numGraphicsUsers.getValue(), 2);
    // Two users arrive in this pass, but the content is preloaded once: the step from 0 to 1
    // attaches it, the step from 1 to 2 only counts.
    EXPECT_EQ (filetest::linesContaining (lines, "enter Preload Shown.compo").size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("enter Load User Interface"));
    EXPECT_TRUE (content.isPreloaded());
    EXPECT_EQ (content.getEngine(), engine);
    EXPECT_EQ (document.attachedContent.get(), &content);

    moveToUserInterface();
    document.removeGraphicsUser();
    dispatchOnRendering();
    EXPECT_TRUE (content.isPreloaded()) << "one user left";

    moveToUserInterface();
    document.removeGraphicsUser();
    dispatchOnRendering();
    EXPECT_EQ (document.numGraphicsUsers.getValue(), 0);
    EXPECT_FALSE (content.isPreloaded());
    EXPECT_EQ (document.attachedContent.get(), nullptr);
    EXPECT_TRUE (document.isLoaded()) << "detached, not closed";

    // One removal too many leaves the count at 0 and a line in the log.
    lines.clear();
    // The last dispatch left rendering as the current service, so this removal acts at once
    // instead of being queued, and its log lines can be compared straight away.
    document.removeGraphicsUser();
    EXPECT_EQ (document.numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (lines, (juce::StringArray { "enter removeGraphicsUser called when no Graphics User !!!Shown.compo 0", "leave" }));
}

TEST_F (SdkDocumentMessageTest, ANewContentOfADocumentInUseIsAttachedInPlaceOfTheOldOne)
{
    auto& document = openDocument ("Swapped.compo");
    auto& first = contentOf (document);
    document.addGraphicsUser();
    ASSERT_TRUE (first.isPreloaded());

    // Unloading lets go of the attached content but keeps the count at 1. That remaining user is
    // what makes the following open() attach the new content without another addGraphicsUser().
    // The reference first is not used from here on.
    document.unload();
    EXPECT_EQ (document.attachedContent.get(), nullptr);
    ASSERT_TRUE (document.open (status, {}));
    EXPECT_TRUE (contentOf (document).isPreloaded()) << "still in use: the new content runs";
    EXPECT_EQ (document.attachedContent.get(), &contentOf (document));
    document.removeGraphicsUser();
}

TEST_F (SdkDocumentMessageTest, WithoutARenderingServiceGraphicsUsersAreReportedAndNotCounted)
{
    auto& document = openDocument ("Alone.compo");
    zek::Service other ("other");

    const auto addError = "error Could not connect to rendering service, skipping addGraphicsUser() message";
    const auto removeError = "error Don't know how to connect to rendering service, skipping removeGraphicsUser() message";

    // No service at all.
    current.reset();
    lines.clear();
    document.addGraphicsUser();
    document.removeGraphicsUser();
    EXPECT_EQ (lines, (juce::StringArray { addError, removeError })) << lines.joinIntoString ("\n");

    // A service of a program that runs no rendering service.
    program.removeService (rendering);
    lines.clear();

    {
        const zek::Service::ScopedCurrent onOther (&other);
        // Errors are reported to the context of the service in charge, so this one needs its own
        // view to write into the same lines as before.
        other.getExecutionContext().addView (std::make_unique<filetest::ReportedLines> (lines));
        document.addGraphicsUser();
        document.removeGraphicsUser();
    }

    // Put back before the checks, as its queue is examined below and the fixture's destructor
    // removes it from the program again.
    program.addService (rendering);
    EXPECT_EQ (lines, (juce::StringArray { addError, removeError })) << lines.joinIntoString ("\n");
    EXPECT_EQ (document.numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);
}

TEST_F (SdkDocumentMessageTest, AGraphicsUserAheadOfItsDocumentCountsOnceItArrivesOrIsGivenUpAfter301Resends)
{
    auto& document = openDocument ("Late.compo");
    document.unload();
    const auto uid = document.getUid();
    // The uid and the state are taken now because the document is removed below and its reference
    // is not used after that. The state lets the test build a second object that stands for the
    // same document.
    const auto stored = zek::Object::exportState (document, false, true);

    moveToUserInterface();
    document.addGraphicsUser();
    current.reset();
    current.emplace (&rendering);
    media().files.remove (&document, true);

    dispatchOnRendering();
    dispatchOnRendering();
    // Two passes have failed, yet one message is queued, not two: each failed try puts back a
    // single message for the next pass.
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1) << "sent again while the document is missing";

    auto* again = dynamic_cast<Document*> (zek::createObjectFromState (rendering.getExecutionContext(), stored, false, &media().files));
    ASSERT_NE (again, nullptr);
    media().files.append (again, true);
    // The same uid on a different object: the waiting message counts on this one, so it is not
    // bound to the object it was sent from.
    ASSERT_EQ (again->getUid(), uid);
    dispatchOnRendering();
    EXPECT_EQ (again->numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);

    // A document that never arrives.
    moveToUserInterface();
    again->addGraphicsUser();
    current.reset();
    current.emplace (&rendering);
    media().files.remove (again, true);
    lines.clear();
    // The limit of 1000 passes ends the loop even if the message were sent again without end; the
    // check on passes then fails instead of the test hanging.
    int passes = 0;

    while (rendering.getNumQueuedMessages() > 0 && passes < 1000)
    {
        dispatchOnRendering();
        ++passes;
    }

    // The tries are counted per message, so the two failed passes of the earlier one do not
    // shorten this run. Pass 1 is the first try, passes 2 to 302 are the re-sends, and then the
    // queue is empty.
    EXPECT_EQ (passes, 302) << "the first try, 301 re-sends, the last of which fails for good";
    // The whole log is compared, so the failed passes before the last must stay silent.
    EXPECT_EQ (lines, juce::StringArray ("error Something went wrong while trying to synchronize number of graphics users in rendering service"));
}

//==============================================================================
TEST_F (SdkDocumentMessageTest, ASavedDocumentTravelsByItsPathAndANewOneByItsPointer)
{
    auto& saved = openDocument ("Saved.compo");
    // The path argument gives way to the document's own path, which starts at the name of the
    // media folder.
    SaveDocumentMessage bySaved (saved, "ignored");
    EXPECT_EQ (bySaved.document.get(), nullptr);
    EXPECT_EQ (bySaved.path.get(), "Media/Saved.compo");

    auto* element = dynamic_cast<Element*> (zek::findClass ("DocMessagesCompo")->createObject());
    auto* fresh = Document::createForElement (*element, "Fresh", &root->unsavedDocuments);
    ASSERT_NE (fresh, nullptr);
    root->unsavedDocuments.append (fresh, true);
    SaveDocumentMessage byFresh (*fresh, "Media/Fresh");
    EXPECT_EQ (byFresh.document.get(), fresh);
    EXPECT_EQ (byFresh.path.get(), "Media/Fresh");

    // Asked on the user interface, each is saved on the rendering service.
    moveToUserInterface();
    fresh->save ("Media/Fresh");
    saved.save ({});
    // Still unsaved, because save() on the user interface has only queued the message.
    EXPECT_TRUE (fresh->isUnsaved());
    dispatchOnRendering();
    // The path was given as "Media/Fresh"; the extension of the document is added on saving.
    EXPECT_EQ (fresh->nativeFile.getFile(), mediaFolder.getChildFile ("Fresh.compo"));
    EXPECT_TRUE (filetest::linesContaining (lines, "enter Save document Saved.compo").size() == 1) << lines.joinIntoString ("\n");

    // A path that finds no document does nothing.
    SaveDocumentMessage nowhere;
    nowhere.path.set ("Media/Nothing.compo");
    nowhere.execute (rendering.getExecutionContext());
    EXPECT_FALSE (mediaFolder.getChildFile ("Nothing.compo").exists());
}

TEST_F (SdkDocumentMessageTest, MovingASelectionOfDocumentsMovesTheirGraphicsUsers)
{
    auto& a = openDocument ("A.compo");
    auto& b = openDocument ("B.compo");
    auto& c = openDocument ("C.compo");
    // Made inactive beforehand so that the activation on joining the selection can be seen.
    contentOf (c).activation.setValue (zek::ActivationState::inactive);
    DocumentSelection shown;

    const auto moveTo = [&shown] (std::initializer_list<Document*> documents)
    {
        DocumentSelection wanted;

        for (auto* document : documents)
            wanted.add (document);

        // setDocuments() compares the wanted set with the present one. From {a, b} to {b, c}, a
        // drops to 0, c rises to 1, and b stays at 1 because it is in both.
        shown.setDocuments (wanted);
    };

    moveTo ({ &a, &b });
    moveTo ({ &b, &c });
    EXPECT_EQ (a.numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (b.numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (c.numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (shown.getObjects(), (std::vector<zek::Object*> { &b, &c }));
    EXPECT_EQ (contentOf (c).activation.getValue(), zek::ActivationState::active) << "a joining content is activated";

    // From the user interface the same set sends nothing.
    moveToUserInterface();
    moveTo ({ &b, &c });
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);
    moveTo ({ &c });
    // From {b, c} to {c} only b leaves, so one removal is sent and nothing for c.
    EXPECT_EQ (rendering.getNumQueuedMessages(), 1);
    dispatchOnRendering();
    EXPECT_EQ (b.numGraphicsUsers.getValue(), 0);

    // A document in no space stops the move before it: the leaving ones keep their users.
    auto loose = Document::createForExtension (mediaFolder.getChildFile ("Loose.compo"), ".compo");
    ASSERT_NE (loose, nullptr);
    // The loose document is listed first, so the move stops before a gets a user and before c,
    // which is leaving, loses its own.
    moveTo ({ loose.get(), &a });
    EXPECT_EQ (c.numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (a.numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (loose->numGraphicsUsers.getValue(), 0);
    // Locals are destroyed in reverse order, so loose goes before shown. The selection is emptied
    // here while all the documents still exist.
    shown.clear (false);
}

TEST_F (SdkDocumentMessageTest, TheContentStateIsReadForAnotherMachine)
{
    auto* cls = zek::findClass ("LoadDocumentContentStateRemoteCall");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("RemoteCall"));
    EXPECT_EQ (cls->getVariableDeclaration ("file")->getDeclaredClass(), zek::findClass ("NativeFile"));

    const auto path = mediaFolder.getChildFile ("Remote.compo");
    ASSERT_TRUE (path.replaceWithText ("{softwareVersion = {programName = \"Palvo\"}, content = => 'DocMessagesCompo {label = \"far\"}, uiState = {}}"));

    LoadDocumentContentStateRemoteCall call (path);
    // The call is performed directly, without a connection, and the caller owns the object it
    // returns.
    std::unique_ptr<zek::Object> answer (call.perform (rendering.getExecutionContext(), rendering));
    auto* state = dynamic_cast<zek::StateObject*> (answer.get());
    ASSERT_NE (state, nullptr);
    ASSERT_NE (state->getState(), nullptr);
    // The three top-level variables written above: softwareVersion, content and uiState.
    EXPECT_EQ (state->getState()->getNumVariables(), 3);
    EXPECT_NE (state->getState()->findVariableValuePointer ("content"), nullptr);

    LoadDocumentContentStateRemoteCall missing (mediaFolder.getChildFile ("Missing.compo"));
    std::unique_ptr<zek::Object> nothing (missing.perform (rendering.getExecutionContext(), rendering));
    // A missing file still gives an answer object, not a null pointer; the failure shows in its
    // null state, so a caller has to check getState().
    ASSERT_NE (dynamic_cast<zek::StateObject*> (nothing.get()), nullptr);
    EXPECT_EQ (dynamic_cast<zek::StateObject&> (*nothing).getState(), nullptr);
}

} // namespace
} // namespace palvo
