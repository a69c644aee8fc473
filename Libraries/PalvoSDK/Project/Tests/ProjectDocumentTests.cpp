// A ".project" file opens as a project document whose content is a project: an older file loads in
// the current form and saves back so; a damaged or hostile file gives an error naming it, no project,
// and stays as it was, while the engine runs on.

#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>
#include <cstring>

namespace palvo
{
namespace
{

// Writes project files into the media folder of a test engine and gets their documents through the
// file tree, so that the tests load them by the tree's own path rather than from documents made by
// hand.
class PalvoSDKProjectDocumentTest : public filetest::EngineFileTreeTest
{
protected:
    // The body runs before the members and the base fixture are destroyed, so the trees go while
    // both still exist.
    ~PalvoSDKProjectDocumentTest() override     { clearTrees(); }

    /** Writes bytes to a file of the media folder and answers the document the tree makes for it. */
    ProjectDocument& addProjectFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto path = mediaFolder.getChildFile (name);
        // An empty block would delete the file.
        EXPECT_TRUE (bytes.getSize() > 0 ? path.replaceWithData (bytes.getData(), bytes.getSize())
                                         : path.deleteFile() && path.create().wasOk());
        // The tree chooses the document class for the path; the cast gives null if it chose
        // another one.
        auto* document = dynamic_cast<ProjectDocument*> (root->getFile (path, false));

        // A reference must be returned, and the fatal ASSERT macros work only in functions
        // returning void, so a wrong document ends the test by an exception.
        if (document == nullptr)
            throw std::runtime_error ("not a project document: " + name.toStdString());

        return *document;
    }

    static juce::MemoryBlock textBytes (const juce::String& text)
    {
        // The byte count leaves out the terminating zero, so the file holds the text alone.
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    zek::SuccessStatus status;
};

// Carries the older names setup, contentProcessors, animation, renderingStack and currentSetup,
// which the saving test looks for afterwards. The hostile file test cuts this text after 120
// characters, so a change near its start moves that cut.
const char* const olderProjectText =
    "{softwareVersion = {programName = \"Palvo\"},"
    " content = => 'Project {label = \"Show\","
    "   setup = {parameters = {timeBase = {p = 25, q = 1}}, contentProcessors = {=> 'ContentMap {label = \"Front\"}}},"
    "   animation = => 'TimelineCue {},"
    "   renderingStack = {renderables = {=> 'SceneRenderingStackItem {file = \"Media/Intro.scene\"}}},"
    "   currentSetup = 2}}";

TEST_F (PalvoSDKProjectDocumentTest, AProjectFileOpensAsAProjectDocumentWhoseContentIsAProject)
{
    // Nothing has been written at this path yet: the class, the content class and the name come
    // from the document and its path alone, the name being the file name without its extension.
    const auto path = mediaFolder.getChildFile ("Show.project");
    ProjectDocument made (path);
    EXPECT_EQ (made.getClass(), ProjectDocument::getStaticClass());
    EXPECT_EQ (made.getFileContentClass(), Project::getStaticClass());
    EXPECT_EQ (made.name.get(), "Show");
    EXPECT_EQ (made.editedFiles.getParent(), &made);

    ProjectDocument blank;
    EXPECT_EQ (blank.getClass(), ProjectDocument::getStaticClass());
    EXPECT_EQ (blank.nativeFile.getFile(), juce::File());

    auto& document = addProjectFile ("Show.project", textBytes (olderProjectText));
    ASSERT_TRUE (document.open (status, {})) << status.getMessage() << "\n" << lines.joinIntoString ("\n");
    auto* project = dynamic_cast<Project*> (document.getContent());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->label.get(), "Show");
}

// Compares the project's State after the first load with its State after saving, unloading and
// loading again, and looks at the text on disk in between.
TEST_F (PalvoSDKProjectDocumentTest, AnOlderProjectFileLoadsAndSavesBackInTheCurrentForm)
{
    auto& document = addProjectFile ("Show.project", textBytes (olderProjectText));
    ASSERT_TRUE (document.load (status)) << status.getMessage() << "\n" << lines.joinIntoString ("\n");
    auto* project = dynamic_cast<Project*> (document.getContent());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->pipeline.parameters.timeBase.p.getValue(), 25);
    ASSERT_EQ (project->pipeline.contentMaps.getNumElements(), 1);
    ASSERT_EQ (project->masterScene.layers.getNumElements(), 1);
    // The stored stack item has turned into a layer that refers to the scene file.
    EXPECT_NE (dynamic_cast<ReferenceScene*> (project->masterScene.layers.getTypedElement (0)), nullptr);
    // Taken before saving, as the measure for the reopened project at the end.
    const auto loadedState = zek::Object::exportState (*project, true, true);

    // Nothing was edited since the load, so the flag is raised by hand before the document is
    // saved.
    document.hasUnsavedChanges.setValue (true);
    document.save ({});
    finishWrites (1);
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");

    // On disk: the current names only.
    const auto onDisk = mediaFolder.getChildFile ("Show.project").loadFileAsString();
    // The equals sign matters: a plain "animation" would also be found in the current name
    // "animations".
    for (auto* legacyName : { "setup =", "animation =", "renderingStack", "currentSetup", "contentProcessors" })
        EXPECT_FALSE (onDisk.contains (legacyName)) << legacyName << "\n" << onDisk;
    EXPECT_TRUE (onDisk.contains ("pipeline")) << onDisk;
    EXPECT_TRUE (onDisk.contains ("masterScene")) << onDisk;

    // Opened again: the same project.
    document.unload();
    ASSERT_TRUE (document.load (status)) << status.getMessage();
    auto* reopened = dynamic_cast<Project*> (document.getContent());
    ASSERT_NE (reopened, nullptr);
    const auto reopenedState = zek::Object::exportState (*reopened, true, true);
    EXPECT_TRUE (reopenedState->equals (*loadedState)) << reopenedState->toText() << "\n---\n" << loadedState->toText();
}

TEST_F (PalvoSDKProjectDocumentTest, AHostileProjectFileGivesAnErrorNamingItNoProjectAndStaysAsItWas)
{
    // One mebibyte of noise; the fixed seed gives the same bytes on each run, so a failure can be
    // repeated.
    juce::MemoryBlock random (1024 * 1024);
    juce::Random generator (146);

    for (size_t i = 0; i < random.getSize(); ++i)
        random[i] = (char) generator.nextInt (256);

    juce::String deep ("1");

    // Each turn wraps the text once more: two turns give {a = {a = 1}}. After 10,000 turns it is
    // 60,001 characters long, small as a file but very deep.
    for (int i = 0; i < 10000; ++i)
        deep = "{a = " + deep + "}";

    // Wraps the entries in an otherwise well-formed document, so that a case fails for the entry
    // it is about.
    const auto content = [] (const juce::String& projectEntries)
    {
        return textBytes ("{content = => 'Project {" + projectEntries + "}}");
    };

    struct Case { const char* label; juce::MemoryBlock bytes; };
    // The first four spoil the text itself or its depth; the other five are readable States that
    // name an unknown class or put a scene where it does not belong. The cut text ends right after
    // "timeBase = {", with five braces open.
    const Case cases[] =
    {
        { "an empty file",              {} },
        { "random bytes",               random },
        { "a State 10,000 deep",        content ("label = " + deep) },
        { "cut short",                  textBytes (juce::String (olderProjectText).substring (0, 120)) },
        { "an unknown class",           content ("pipeline = {contentMaps = {=> 'NoSuchContentMapClass {}}}") },
        { "an unknown content class",   textBytes ("{content = => 'NoSuchProject {}}") },
        { "a stage holding a scene",    content ("pipeline = {stage = 'Scene {}}") },
        { "a map list holding a scene", content ("pipeline = {contentMaps = {=> 'Scene {}}}") },
        { "a content that is a scene",  textBytes ("{content = => 'Scene {}}") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Gives each case a file of its own: "a State 10,000 deep" becomes
        // a_State_10_000_deep.project.
        const auto name = juce::String (c.label).replaceCharacters (" ,", "__") + ".project";
        auto& document = addProjectFile (name, c.bytes);
        const auto path = document.nativeFile.getFile();

        lines.clear();
        // The status is shared by all cases; without this reset the error of the case before would
        // satisfy the checks below.
        status.set (zek::SuccessState::success, {});
        EXPECT_FALSE (document.load (status)) << lines.joinIntoString ("\n");
        EXPECT_EQ (document.getContent(), nullptr) << "no project, not even in part";
        EXPECT_TRUE (status.isError()) << status.getMessage();
        EXPECT_TRUE (status.getMessage().contains (path.getFullPathName())) << status.getMessage();

        // Through the session, as the engine opens a show: an error, and the engine goes on.
        if (root->getSession() == nullptr)
            root->session.set (new Session(), true);

        // The direct load above may have reported errors too; cleared, the lines show what the
        // session reports.
        lines.clear();
        root->getSession()->projectFile.setFile (&document);
        EXPECT_FALSE (filetest::linesContaining (lines, "error Could not load current project").isEmpty()) << lines.joinIntoString ("\n");
        EXPECT_EQ (document.getContent(), nullptr);
        // Lets go of the failed document and runs the triggers still waiting, so that nothing of
        // this case reaches the next.
        root->getSession()->projectFile.setFile (nullptr);
        rendering.flushAsyncTriggers();

        juce::MemoryBlock after;
        ASSERT_TRUE (path.existsAsFile());
        path.loadFileAsData (after);
        // The sizes are compared first, which keeps memcmp within both blocks; two empty blocks
        // count as equal without calling it, as their data pointers may be null.
        EXPECT_TRUE (after.getSize() == c.bytes.getSize()
                      && (after.getSize() == 0 || std::memcmp (after.getData(), c.bytes.getData(), after.getSize()) == 0))
            << "the file is never written over";
    }

    // The engine opens a sound project after all that.
    auto& sound = addProjectFile ("Sound.project", textBytes (olderProjectText));
    // Uses the same root and session that have just been through the nine failures, so it would
    // show any state they left behind.
    root->getSession()->projectFile.setFile (&sound);
    EXPECT_NE (dynamic_cast<Project*> (sound.getContent()), nullptr) << lines.joinIntoString ("\n");
    root->getSession()->projectFile.setFile (nullptr);
    rendering.flushAsyncTriggers();
}

} // namespace
} // namespace palvo
