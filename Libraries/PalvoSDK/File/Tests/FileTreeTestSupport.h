#pragma once

// What the tests of the data tree's files share: a private data folder with a program to own it, a
// rendering service current on the test's thread holding a data root with one media directory
// "Media" (a temporary folder), and the lines the contexts report.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <optional>
#include <stdexcept>

namespace palvo::filetest
{

/** Keeps what a context reports, one line each: "enter X", "leave", "info X", "warning X", "error X". */
class ReportedLines : public zek::ExecutionContextView
{
public:
    explicit ReportedLines (juce::StringArray& target) : lines (target) {}
    void enterSection (const juce::String& name) override   { lines.add ("enter " + name); }
    void leaveSection() override                            { lines.add ("leave"); }
    void information (const juce::String& text) override    { lines.add ("info " + text); }
    void warning (const juce::String& text) override        { lines.add ("warning " + text); }
    void error (const juce::String& text) override          { lines.add ("error " + text); }

private:
    juce::StringArray& lines;
};

/** The lines that contain text. */
inline juce::StringArray linesContaining (const juce::StringArray& lines, const juce::String& text)
{
    juce::StringArray found;

    for (const auto& line : lines)
        if (line.contains (text))
            found.add (line);

    return found;
}

/** A clock for File::ensureIsUpToDate that the test moves, put back when it goes. */
class ManualFileClock
{
public:
    ManualFileClock()       { now() = 5000; previous = File::millisecondClock; File::millisecondClock = &read; }
    ~ManualFileClock()      { File::millisecondClock = previous; }

    void advance (juce::uint32 milliseconds)    { now() += milliseconds; }

    ManualFileClock (const ManualFileClock&) = delete;
    ManualFileClock& operator= (const ManualFileClock&) = delete;

private:
    static juce::uint32& now()          { static juce::uint32 value = 0; return value; }
    static juce::uint32 read()          { return now(); }
    juce::uint32 (*previous)() = nullptr;
};

//==============================================================================
/** The object model, a data folder and program of the test's own, and a rendering service current on
    the test's thread whose data space holds a data root with the media directory "Media". */
class FileTreeTest : public test::SdkObjectModelTest
{
protected:
    FileTreeTest()
        : mediaFolder (dataFolder.getFolder().getChildFile ("Media"))
    {
        mediaFolder.createDirectory();
        rendering.getExecutionContext().addView (std::make_unique<ReportedLines> (lines));
        program.getExecutionContext().addView (std::make_unique<ReportedLines> (lines));
        current.emplace (&rendering);

        root = new DataRootDirectory();
        rendering.dataSpace.setRootObject (root, true);
        root->configuration.addMediaDirectory ("Media", mediaFolder, false);
        root->applyMediaDirectoriesConfiguration();
    }

    ~FileTreeTest() override
    {
        current.reset();
        rendering.dataSpace.clear();

        // The fonts of the files' information fill JUCE's typeface cache, which only its shutdown deletes.
        juce::DeletedAtShutdown::deleteAll();
    }

    /** The directory of the media folder in the tree. */
    Directory& media()
    {
        auto* directory = dynamic_cast<Directory*> (root->mediaDirectories.getSubFile (0));

        if (directory == nullptr)
            throw std::runtime_error ("no media directory");

        return *directory;
    }

    /** Writes text to a file of the media folder (its folders made) and answers its file object in the
        tree (the folders on the way listed). */
    File& addMediaFile (const juce::String& relativePath, const juce::String& text = "x")
    {
        const auto path = mediaFolder.getChildFile (relativePath);
        path.getParentDirectory().createDirectory();

        if (! path.replaceWithText (text))
            throw std::runtime_error ("cannot write " + relativePath.toStdString());

        if (auto* file = root->getFile (path, false))
            return *file;

        throw std::runtime_error ("not in the tree: " + relativePath.toStdString());
    }

    /** The document the tree makes for a file of the media folder written with text. */
    Document& addMediaDocument (const juce::String& relativePath, const juce::String& text)
    {
        if (auto* document = dynamic_cast<Document*> (&addMediaFile (relativePath, text)))
            return *document;

        throw std::runtime_error ("not a document: " + relativePath.toStdString());
    }

    juce::StringArray lines;        // outlives the contexts that report into it
    enginetest::ScopedDataFolder dataFolder;
    zek::Program program { "File Tree Tests" };
    RenderingService rendering { RenderingService::serviceName, {} };
    std::optional<zek::Service::ScopedCurrent> current;
    const juce::File mediaFolder;
    DataRootDirectory* root = nullptr;
};

//==============================================================================
/** A FileTreeTest whose rendering service holds an engine (its storage devices write the documents).
    A fixture that registers test classes clears the trees in its own destructor (clearTrees), before
    its classes go. */
class EngineFileTreeTest : public FileTreeTest
{
protected:
    EngineFileTreeTest()
    {
        engine = new Engine();
        rendering.engineSpace.setRootObject (engine, true);
    }

    /** Empties the data and engine spaces: the devices write what they were handed first. */
    void clearTrees()
    {
        rendering.dataSpace.clear();
        rendering.engineSpace.clear();
    }

    /** Waits until the storage devices have answered outcomes saves, then hands their outcomes to
        the documents (the test's thread is the rendering service's, which queues them). */
    void finishWrites (int outcomes)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        while (rendering.getNumQueuedMessages() < outcomes && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        EXPECT_GE (rendering.getNumQueuedMessages(), outcomes) << "the device answers each save";
        rendering.dispatchMessages (rendering.getExecutionContext());
    }

    /** Owned by the engine space. */
    Engine* engine = nullptr;
};

//==============================================================================
/** The content of the documents of the tests: a texture generator with a file reference (`file`) and
    elements below it (`children`). The tests that use it register it under its own name,
    "ContentTestGenerator": an object made by code finds its class by the name of its type. */
class ContentTestGenerator : public test::BlankTextureGenerator
{
public:
    ContentTestGenerator()
    {
        file.setParent (this);
        children.setParent (this);
    }

    FileReference file;
    zek::OwnedVector<Element> children;
};

/** The meta-class of ContentTestGenerator: base "TextureGenerator", `file` and `children`. */
class ContentTestGeneratorClass : public zek::CppClassOf<ContentTestGenerator, ContentTestGeneratorClass>
{
public:
    ContentTestGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {},
                        { ZEK_VARIABLE (ContentTestGenerator, file, "FileReference", false),
                          ZEK_VARIABLE (ContentTestGenerator, children, "OwnedVector(Element)", false) } }) {}
};

} // namespace palvo::filetest
