/*
 * Follows a bake from the reserved file name to its end, and the proxy that plays the baked
 * result. startBaking reserves a numbered path in bakingFile and asks the fake baker for a task;
 * the tests then cancel, stop or finish that task, and the baker settles at once whether the file
 * is deleted, kept or becomes bakeFile. Questions reach AnsweringContext through the current
 * service, so the fixture keeps its AskingService current. Further tests cover version numbers, a
 * folder that cannot be made, and saved state.
 */
#include "PalvoSDK/Element/ElementBaker.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Zek/Network/Task.h"

namespace palvo::elementtest
{
namespace
{

/** A task that never ends by itself: the test sets its status and state. */
class FakeBakeTask : public zek::Task
{
public:
    bool step (double&, juce::String&) override     { return true; }
};

/** A baker whose task and proxy the test controls; it keeps the tasks it made. */
class FakeBaker : public ElementBaker
{
public:
    bool makesTask = true;
    bool makesProxy = true;
    std::vector<std::unique_ptr<FakeBakeTask>> tasks;

    zek::Task* createBakingTask (juce::String& errorText) override
    {
        if (! makesTask)
        {
            // Null together with an error text is how a baker refuses; startBaking hands both on
            // to its caller.
            errorText = "no encoder";
            return nullptr;
        }

        // The list owns the task and the baker gets a plain pointer, so a test can still read the
        // state of a task the baker has dropped. Growing the list moves the owners, not the tasks.
        return tasks.emplace_back (std::make_unique<FakeBakeTask>()).get();
    }

    Element* createLocalElement() override
    {
        return makesProxy ? make<ElementTestLeaf> ("ElementTestLeaf", "Proxy") : nullptr;
    }

    // Both hooks write to the same log as the elements, so takeCalls shows their order relative to
    // the proxy's own calls.
    void localElementActivated() override   { hookCalls().add ("proxy on"); }
    void localElementDeactivated() override { hookCalls().add ("proxy off"); }

    template <class T>
    static T* make (const juce::String& className, const juce::String& name)
    {
        // className must be registered and its objects must be of type T, as the next line uses
        // the result directly.
        auto* made = dynamic_cast<T*> (zek::findClass (className)->createObject());
        made->label.set (name);
        return made;
    }
};

class FakeBakerClass : public zek::CppClassOf<FakeBaker, FakeBakerClass>
{ public: FakeBakerClass() : CppClassOf ({ "ElementBaker", false, {}, {} }) {} };

/** An element that can be baked: its baker in the owned pointer "baker". */
class BakableTestElement : public Element
{
public:
    // The parent link is what leads the baker up to its element, and from there to the document.
    BakableTestElement()    { baker.setParent (this); }
    zek::OwnedPointer<ElementBaker> baker;
};

class BakableTestElementClass : public zek::CppClassOf<BakableTestElement, BakableTestElementClass>
{
public:
    BakableTestElementClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (BakableTestElement, baker, "OwnedPointer(ElementBaker)", false) } }) {}
};

class BakeTestDocument : public Document {};

/** The user interface's context, whose boxes the test answers: 1 is the first button, 2 the second. */
class AnsweringContext : public flox::FloxExecutionContext
{
public:
    juce::StringArray asked;
    int answer = 1;

protected:
    int showQuestionBox (const juce::String& title, const juce::String& question,
                         const juce::String& first, const juce::String& second) override
    {
        // Title, text and both buttons go into one string, so a single comparison also covers the
        // order of the buttons.
        asked.add (title + ": " + question + " [" + first + "/" + second + "]");
        return answer;
    }

    // Left empty so that no box opens; tests read error messages through a view added to the
    // context.
    void showMessageBox (bool, const juce::String&, const juce::String&) override {}
};

/** A rendering service whose context is the user interface's, so that what the baker asks is answered. */
class AskingService : public RenderingService
{
public:
    AskingService() : RenderingService ("rendering", { true, {} }) {}
    zek::ExecutionContext& getExecutionContext() noexcept override  { return answers; }
    AnsweringContext answers;
};

/** A document "Scene 1" stored as the file "Scene 1.scene" of a temporary folder; its content a
    bakable element whose baker is a FakeBaker. The calling thread runs an asking rendering service. */
class PalvoSDKElementBakerTest : public ElementTest
{
protected:
    // The member initialisers have run by now: the classes are registered, so make can find them
    // by name, and the asking service is current.
    PalvoSDKElementBakerTest()
    {
        folder.createDirectory();
        document->name.setValue ("Scene 1");
        document->nativeFile.setFile (folder.getChildFile ("Scene 1.scene"));
        element = FakeBaker::make<BakableTestElement> ("BakableTestElement", "Shot");
        document->content.set (element, true);
        baker = new FakeBaker();
        element->baker.set (baker, true);
    }

    ~PalvoSDKElementBakerTest() override
    {
        // The document, with the element and baker below it, goes before the folder its files are
        // in. After a test has released the document, the reset does nothing.
        document.reset();
        folder.deleteRecursively();
    }

    juce::File bakeFolder() const   { return folder.getChildFile ("Scene_1_bake_files"); }

    /** Starts a bake, writes a partial file into it and gives the task back. */
    FakeBakeTask* startWithPartialFile()
    {
        juce::String errorText;
        auto* task = dynamic_cast<FakeBakeTask*> (baker->startBaking (errorText));
        EXPECT_NE (task, nullptr);
        // startBaking only reserves the path, so the file has to be written here to leave
        // something to delete or keep.
        EXPECT_TRUE (baker->bakingFile.replaceWithText ("partial"));
        return task;
    }

    /** A file written at path and met by root's data tree (under its external files). */
    static File* addDataFile (DataRootDirectory& root, const juce::File& path)
    {
        EXPECT_TRUE (path.replaceWithText ("baked"));
        return root.getFile (path, true);
    }

    // Declared first among these members, so the classes are registered before the constructor
    // creates objects by name.
    const enginetest::ScopedTestClasses bakerClasses { "ElementBakerTests",
        { zek::registerClass<FakeBakerClass> ("FakeBaker"),
          zek::registerClass<BakableTestElementClass> ("BakableTestElement") } };

    const juce::File folder { juce::File::createTempFile ("ElementBaker") };
    AskingService asking;
    // Declared after asking and before document: the service is current while the document is made
    // and while the fixture destroys it, and stops being current before it is destroyed itself.
    const zek::Service::ScopedCurrent onAsking { &asking };
    std::unique_ptr<BakeTestDocument> document { std::make_unique<BakeTestDocument>() };
    BakableTestElement* element = nullptr;
    FakeBaker* baker = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKElementBakerTest, TheNextBakeFileFollowsTheHighestVersionInTheDocumentsBakeFolder)
{
    EXPECT_EQ (baker->getBakedElement(), element);
    EXPECT_EQ (ElementBaker::getElementBaker (*element), baker);
    EXPECT_EQ (element->getFileReference(), &baker->bakeFile) << "a baked element names its bake file";
    EXPECT_EQ (baker->makeBaseName(), "Scene_1") << "named after the document holding the element";

    EXPECT_EQ (baker->computeOutputFile(), bakeFolder().getChildFile ("Scene_1_V1.mov")) << "an empty folder";
    EXPECT_TRUE (bakeFolder().isDirectory());

    // Three names match. Other_V20 has another base name and V40 another extension, so 10 is the
    // highest version and 11 comes next.
    for (auto* name : { "Scene_1_V1.mov", "Scene_1_V3.mov", "Scene_1_V10.mov", "Other_V20.mov", "Scene_1_V40.txt" })
        ASSERT_TRUE (bakeFolder().getChildFile (name).replaceWithText ("x"));

    EXPECT_EQ (baker->computeOutputFile(), bakeFolder().getChildFile ("Scene_1_V11.mov"));

    struct Row { const char* name; int version; };
    // Digits are read from right after _V up to the first other character, so V12b counts as 12. A
    // number too large for int stops at the maximum minus one, which leaves room for the next
    // version.
    const Row rows[] = {
        { "Scene_1_V7", 7 },
        { "Scene_1_V", 0 },             // no digits: version 0
        { "Scene_1_Vfinal", 0 },
        { "Scene_1_V12b", 12 },
        { "Scene_1_V99999999999999999999", std::numeric_limits<int>::max() - 1 },   // never wraps round
    };

    for (auto& row : rows)
        EXPECT_EQ (ElementBaker::findHighestVersion ("Scene_1", { row.name }), row.version) << row.name;

    // The highest by number, in whatever order the folder lists its files (and not by text: V9
    // sorts after V10).
    const juce::StringArray listings[] = {
        { "Scene_1_V1", "Scene_1_V3", "Scene_1_V10" },
        { "Scene_1_V10", "Scene_1_V3", "Scene_1_V1" },
        { "Scene_1_V3", "Scene_1_V10", "Scene_1_V1" },
        { "Scene_1_V9", "Scene_1_V10", "Scene_1_V2" },
    };

    for (auto& listing : listings)
        EXPECT_EQ (ElementBaker::findHighestVersion ("Scene_1", listing), 10) << listing.joinIntoString (", ");

    // A document stored as a folder bakes into its own "bake_files", named after its new file.
    auto storedAsFolder = folder.getChildFile ("Scene 2.scene");
    // The directory must exist first: that is what makes this a document stored as a folder. Its
    // bake_files is new, so numbering starts at V1 again.
    ASSERT_TRUE (storedAsFolder.createDirectory().wasOk());
    document->nativeFile.setFile (storedAsFolder);
    EXPECT_EQ (baker->computeOutputFile(), storedAsFolder.getChildFile ("bake_files").getChildFile ("Scene_2_V1.mov"));
}

TEST_F (PalvoSDKElementBakerTest, AFolderThatCannotBeMadeIsReportedAndGivesNoFile)
{
    // A regular file where the document's folder should be: no folder can be made below it.
    const auto blocker = folder.getChildFile ("blocked");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    document->nativeFile.setFile (blocker.getChildFile ("Scene 1.scene"));

    // A default File tells the caller that there is no output path; the reason goes out as an
    // error message, not as a question.
    EXPECT_EQ (baker->computeOutputFile(), juce::File());
    const auto expected = "Could not create " + blocker.getChildFile ("Scene_1_bake_files").getFullPathName()
                          + " directory. Write access problems ?";
    EXPECT_EQ (asking.answers.asked, juce::StringArray());

    juce::StringArray errors;
    // The view is added after the first call, so it collects the message of the second call alone.
    asking.answers.addView (std::make_unique<CollectingView> (errors));
    baker->computeOutputFile();
    EXPECT_EQ (errors, juce::StringArray ({ "error: " + expected }));

    // Without a document above the baker nothing is made and nothing said.
    FakeBaker alone;
    errors.clear();
    EXPECT_EQ (alone.prepareBakeDirectory (asking.answers), juce::File());
    EXPECT_TRUE (errors.isEmpty());
}

TEST_F (PalvoSDKElementBakerTest, ACanceledBakeAsksWhetherToDeleteOrKeepItsPartialFile)
{
    struct Row { int answer; bool kept; };

    for (auto row : { Row { 1, false }, Row { 2, true } })
    {
        asking.answers.asked.clear();
        asking.answers.answer = row.answer;
        auto* task = startWithPartialFile();
        ASSERT_NE (task, nullptr);
        const auto partial = baker->bakingFile;
        EXPECT_EQ (task->name.get(), "Baking of Shot into FakeBaker");

        // The cancel is settled inside this call: question asked, file deleted or kept, bakingFile
        // and bakingTask cleared. So the checks can follow directly.
        task->requestCancel();

        EXPECT_EQ (asking.answers.asked, juce::StringArray ({ "File from task canceled: The task produced an incomplete file ("
                                                              + partial.getFullPathName() + ")\nDo you want to delete or keep it ? [Delete/Keep]" }));
        EXPECT_EQ (partial.existsAsFile(), row.kept);
        EXPECT_EQ (baker->bakingFile, juce::File());
        EXPECT_EQ (baker->bakingTask.get(), nullptr);
        EXPECT_TRUE (baker->bakeFile.getPath().isEmpty()) << "a canceled bake is not the bake file";
        // A kept file would push the next bake to the following version.
        partial.deleteFile();
    }

    // No partial file: nothing to ask.
    asking.answers.asked.clear();
    juce::String errorText;
    auto* task = baker->startBaking (errorText);
    ASSERT_NE (task, nullptr);
    task->requestCancel();
    EXPECT_TRUE (asking.answers.asked.isEmpty());
    EXPECT_EQ (baker->bakingTask.get(), nullptr);
}

TEST_F (PalvoSDKElementBakerTest, StoppingOrRestartingABakeDeletesItsPartialFileWithoutAsking)
{
    auto* first = startWithPartialFile();
    const auto firstFile = baker->bakingFile;

    // A new bake stops the running one: its task is canceled and its file goes.
    juce::String errorText;
    // The running bake is stopped before the new path is chosen. Its V1 file is gone from the
    // folder by then, so the new bake gets V1 again, not V2.
    auto* second = baker->startBaking (errorText);
    EXPECT_NE (second, first);
    EXPECT_EQ (first->state.getValue(), zek::TaskState::canceled);
    EXPECT_FALSE (firstFile.exists());
    EXPECT_EQ (baker->bakingFile, firstFile) << "the freed version is reserved again";
    // The new bake has written nothing yet, so give stopBaking a file to delete.
    ASSERT_TRUE (baker->bakingFile.replaceWithText ("partial"));

    const auto secondFile = baker->bakingFile;
    baker->stopBaking();
    EXPECT_EQ (second->state.getValue(), zek::TaskState::canceled);
    EXPECT_FALSE (secondFile.exists());
    EXPECT_TRUE (asking.answers.asked.isEmpty());
    EXPECT_EQ (baker->bakingTask.get(), nullptr);

    // No task made: the reserved file is given up.
    baker->makesTask = false;
    EXPECT_EQ (baker->startBaking (errorText), nullptr);
    EXPECT_EQ (errorText, "no encoder");
    EXPECT_EQ (baker->bakingFile, juce::File());
}

TEST_F (PalvoSDKElementBakerTest, ASuccessfulBakeBecomesTheBakeFileAskingAboutThePreviousOneUnlessAProxyPlaysIt)
{
    const auto previous = folder.getChildFile ("old.mov");

    struct Row { bool useProxy; int answer; bool asked; bool previousKept; };
    const Row rows[] = {
        { false, 1, true, false },     // "Delete"
        { false, 2, true, true },      // "Keep"
        { true, 1, false, true },      // the proxy plays the bake files: no question
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("useProxy ") + (row.useProxy ? "on" : "off") + ", answer " + juce::String (row.answer));
        ASSERT_TRUE (previous.replaceWithText ("old"));
        baker->bakeFile.setPath (previous.getFullPathName());
        baker->useProxy.setValue (row.useProxy);
        asking.answers.asked.clear();
        asking.answers.answer = row.answer;

        auto* task = startWithPartialFile();
        const auto made = baker->bakingFile;
        // A warning is not a failure: the file still becomes the bake file. The status is set
        // before the state, since the change to terminated is what makes the baker read it.
        task->status.setWarning ("dropped frames");
        task->state.setValue (zek::TaskState::terminated);

        EXPECT_EQ (asking.answers.asked.size(), row.asked ? 1 : 0);

        if (row.asked)
        {
            // The first button is Delete although the text says keep first, so answer 1 removes
            // the old file.
            EXPECT_EQ (asking.answers.asked[0], "Previous baking file: Do you want to keep/delete the previous bake file ("
                                                  + previous.getFullPathName() + ") ? [Delete/Keep]");
        }

        EXPECT_EQ (previous.existsAsFile(), row.previousKept);
        EXPECT_EQ (baker->bakeFile.getPath(), made.getFullPathName());
        EXPECT_TRUE (made.existsAsFile());
        EXPECT_EQ (baker->status.toString(), task->status.toString()) << "the task's outcome is the baker's";
        EXPECT_EQ (baker->bakingTask.get(), nullptr);
        // Removed so that the next row starts from an empty bake folder.
        made.deleteFile();
    }
}

TEST_F (PalvoSDKElementBakerTest, AFailedBakeDeletesItsFileAndReportsTheTasksError)
{
    juce::StringArray errors;
    asking.answers.addView (std::make_unique<CollectingView> (errors));

    auto* task = startWithPartialFile();
    const auto made = baker->bakingFile;
    // An error, unlike a warning, makes the end a failure: the file goes without a question, the
    // message is passed on as an error and bakeFile stays empty.
    task->status.setError ("Encoder crashed");
    task->state.setValue (zek::TaskState::terminated);

    EXPECT_FALSE (made.exists());
    EXPECT_TRUE (baker->status.isError());
    EXPECT_EQ (baker->status.getMessage(), "Encoder crashed");
    EXPECT_EQ (errors, juce::StringArray ({ "error: Encoder crashed" }));
    EXPECT_TRUE (baker->bakeFile.getPath().isEmpty());
    EXPECT_TRUE (asking.answers.asked.isEmpty());
}

TEST_F (PalvoSDKElementBakerTest, TheProxyFollowsUseProxyWhileTheElementIsLoaded)
{
    zek::SuccessStatus proxyStatus;
    // With no proxy installed the check fails and writes its own error into the status passed in.
    EXPECT_FALSE (baker->checkLocalElementStatus (proxyStatus));
    EXPECT_EQ (proxyStatus.getMessage(), "Missing baker local element");
    EXPECT_TRUE (proxyStatus.isError());

    // The document waits among the data root's unsaved documents, where references find the tree.
    auto* owner = document.get();
    auto* dataRoot = new DataRootDirectory();
    // release leaves the fixture's pointer null, so owner, read beforehand, names the document
    // from here on.
    dataRoot->unsavedDocuments.append (document.release(), false);
    service.dataSpace.setRootObject (dataRoot, true);
    element->attachToEngine (engine, true);
    ASSERT_TRUE (element->isLoaded());

    // Without a bake file that resolves, turning the proxy on installs nothing.
    baker->useProxy.setValue (true);
    EXPECT_FALSE (baker->localSpace.hasRootElement());
    EXPECT_FALSE (baker->activateProxy()) << "no proxy to switch on";

    auto* file = addDataFile (*dataRoot, folder.getChildFile ("Scene_1_V1.mov"));
    // Off first, so that the switch-on below is a change again; by now the file exists and the
    // data tree knows its path.
    baker->useProxy.setValue (false);
    baker->bakeFile.setPath (file->nativeFile.getFile().getFullPathName());
    EXPECT_TRUE (baker->hasBakeFile());
    // Read with the path already set, so the later difference of one is the proxy's use of the
    // file alone.
    const auto usersBefore = file->getNumUsers();
    takeCalls();

    baker->useProxy.setValue (true);
    auto* proxy = baker->localSpace.getRootElement();
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->getName(), "Proxy");
    EXPECT_EQ (file->getNumUsers(), usersBefore + 1);
    // An installed proxy counts as a user of the file and as a graphics user of the document.
    EXPECT_EQ (owner->numGraphicsUsers.getValue(), 1);
    EXPECT_TRUE (takeCalls().contains ("proxy on"));
    EXPECT_TRUE (baker->checkLocalElementStatus (proxyStatus));

    // The bakable element switches the proxy off and on with itself.
    baker->deactivateProxy();
    // Deactivating only switches the proxy off; it stays in localSpace, so activateProxy can start
    // the same object again.
    EXPECT_EQ (proxy->activation.getValue(), zek::ActivationState::inactive);
    EXPECT_EQ (takeCalls(), "deactivate Proxy, proxy off");
    EXPECT_TRUE (baker->activateProxy());
    EXPECT_EQ (proxy->activation.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (takeCalls().contains ("proxy on"));

    proxy->status.setWarning ("codec missing");
    EXPECT_FALSE (baker->checkLocalElementStatus (proxyStatus));
    EXPECT_TRUE (proxyStatus.isWarning());
    EXPECT_EQ (proxyStatus.getMessage(), "codec missing");

    baker->useProxy.setValue (false);
    EXPECT_FALSE (baker->localSpace.hasRootElement());
    EXPECT_EQ (file->getNumUsers(), usersBefore);
    EXPECT_EQ (owner->numGraphicsUsers.getValue(), 0);
    EXPECT_TRUE (takeCalls().contains ("proxy off"));
    EXPECT_FALSE (element->isPreloaded()) << "the document's last graphics user gone, its content leaves the engine";

    // A new bake file drops the proxy of the old one.
    element->attachToEngine (engine, true);
    baker->useProxy.setValue (true);
    ASSERT_TRUE (baker->localSpace.hasRootElement());
    // V2 was never written or added to the data tree, so no new proxy takes the place of the old
    // one.
    baker->bakeFile.setPath (folder.getChildFile ("Scene_1_V2.mov").getFullPathName());
    EXPECT_FALSE (baker->localSpace.hasRootElement());

    element->detachFromEngine();
}

TEST_F (PalvoSDKElementBakerTest, ASavedLastBakedFileLoadsAsTheBakeFile)
{
    baker->bakeFile.setPath ("/shows/Scene_1_bake_files/Scene_1_V4.mov");
    // The exported state is edited so that the path stands under lastBakedFile and bakeFile is
    // missing; the load has to bring it back to bakeFile. The value is read before its variable is
    // removed, while the index still points to it.
    auto state = zek::Object::exportState (*baker, false, true);
    const auto index = state->indexOfVariable ("bakeFile");
    ASSERT_GE (index, 0);
    const auto saved = state->getVariableValue (index);
    state->removeVariable (index);
    state->addVariable ("lastBakedFile", saved);

    FakeBaker loaded;
    ASSERT_TRUE (zek::loadObjectFromState (loaded, asking.answers, state, false));
    EXPECT_EQ (loaded.bakeFile.getPath(), "/shows/Scene_1_bake_files/Scene_1_V4.mov");
}

} // namespace
} // namespace palvo::elementtest
