#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/HyperlinkButton.h"

#include <cstdlib>

namespace flox::test
{
namespace
{

using HyperlinkOpenerTest = FloxModelTest;

TEST_F (HyperlinkOpenerTest, AClickHandsOnlyACheckedAddressToTheOpenerWhole)
{
    struct Row { const char* url; juce::StringArray opened; };
    const Row rows[] =
    {
        { "a@b",                        { "mailto:a@b" } },
        { "https://example.com/manual", { "https://example.com/manual" } },
        // Accepted by the check (no space, no quote): it must reach the opener as it stands.
        { "https://x$(touch${IFS}y)",   { "https://x$(touch${IFS}y)" } },
        { "file:///etc/passwd",         {} },
        { "",                           {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.url);
        juce::StringArray opened;
        const HyperlinkButton::ScopedOpener recording ([&] (const juce::String& address)
        {
            opened.add (address);
            return true;
        });

        HyperlinkButton link (row.url, "Link");
        link.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (opened, row.opened);
    }
}

/** A temporary folder holding a recording "xdg-open" in bin/ put first on PATH, and an empty work/
    folder made the working directory; all undone at its end. */
struct RecordingDesktopOpener
{
    RecordingDesktopOpener()
    {
        folder.createDirectory();
        bin.createDirectory();
        work.createDirectory();

        // The script writes how many arguments it got and the first one, then renames the record so
        // that it appears complete.
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n"
                                "printf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName() + ".part'\n"
                                "mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        ::setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        work.setAsCurrentWorkingDirectory();
    }

    ~RecordingDesktopOpener()
    {
        previousWorkingDirectory.setAsCurrentWorkingDirectory();
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The lines the script recorded, once it has run (empty after about ten seconds without). */
    juce::StringArray waitForRecord() const
    {
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (20);

        juce::StringArray lines;
        record.readLines (lines);
        lines.removeEmptyStrings (false);
        return lines;
    }

    const juce::String previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    const juce::File previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("hyperlink-opener", {}, false);
    const juce::File bin = folder.getChildFile ("bin");
    const juce::File work = folder.getChildFile ("work");
    const juce::File record = folder.getChildFile ("record");
};

TEST (HyperlinkDesktopOpener, StartsTheOpenerWithTheAddressAsItsOneArgumentAndNoShell)
{
    const RecordingDesktopOpener opener;
    const juce::String address ("https://x$(touch${IFS}y)");

    EXPECT_TRUE (HyperlinkButton::openWithDesktop (address));

    const auto lines = opener.waitForRecord();
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("|");
    EXPECT_EQ (lines[0], "1");
    EXPECT_EQ (lines[1], address);

    // A shell would have run the substitution, in the working folder, before the opener.
    EXPECT_FALSE (opener.work.getChildFile ("y").exists());
    EXPECT_EQ (opener.work.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

} // namespace
} // namespace flox::test
