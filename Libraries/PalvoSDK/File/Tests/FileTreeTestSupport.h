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

} // namespace palvo::filetest
