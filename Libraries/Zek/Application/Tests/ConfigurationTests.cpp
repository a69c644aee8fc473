/*
 * Checks how a Program chooses, reads and writes its versioned configuration files, using real
 * files in a data folder of its own. The test program runs as 9.1.8, so its own file is
 * launcher_9_1_8.configuration; the tests put files with older, newer or odd names beside it. A
 * load is judged by the programName that ends up in the object and by the information lines the
 * context printed into a string stream. Taking those lines empties the stream, so each check sees
 * only what was printed since the one before.
 */
#include "Zek/Application/Program.h"
#include "Zek/Core/StandardOutputExecutionContextView.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zek
{
namespace
{

class ConfigurationTestProgram : public Program
{
public:
    // The data folder is named after the program, so the random number keeps separate runs out of
    // each other's files.
    ConfigurationTestProgram()
        : Program ("ZekConfigTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "9.1")
    {
        // Sets the full version 9.1.8, from which the configuration file names are made; the base
        // constructor was given just "9.1".
        softwareVersion.set (getProgramName(), "9.1", 9, 1, 8, "abc");
    }
};

/** A program named for the test (its data folder is removed afterwards), the object model, and a
    context whose lines are kept. */
class ProgramConfiguration : public standardtest::StandardModelTest
{
protected:
    ProgramConfiguration()
    {
        context.addView (std::make_unique<StandardOutputExecutionContextView> (output));
    }

    // This body runs before the members are destroyed, so the program can still say which folder
    // to delete.
    ~ProgramConfiguration() override
    {
        context.releaseViews();
        program.getDataDirectory().deleteRecursively();
    }

    // The programName acts as a marker: whichever file a load picks leaves its text in the object.
    // It is put between the quotes unescaped, so it must not contain a quote itself.
    void writeConfiguration (const juce::String& fileName, const juce::String& programName)
    {
        auto file = program.getDataDirectory ("configs").getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("{programName = \"" + programName + "\"}\n");
    }

    /** The information lines written so far, without their prefix, then forgets them. */
    juce::StringArray takeInformation()
    {
        // Splitting at either line-end character leaves empty pieces, which the prefix test below
        // drops. Error lines are dropped and forgotten too, so a test that expects an error must
        // read the stream directly.
        juce::StringArray lines, information;
        lines.addTokens (juce::String (output.str()), "\r\n", {});
        output.str ({});

        for (auto& line : lines)
            if (line.trim().startsWith ("Information: "))
                information.add (line.trim().fromFirstOccurrenceOf ("Information: ", false, false));

        return information;
    }

    ConfigurationTestProgram program;
    std::ostringstream output;
    ExecutionContext context;
};

// Of the files written here, 9.2.0 is above 9.1.8 and is discarded, and 9.1.5 beats 9.0.12 because
// the minor number counts before the patch. The two 9.1.7 files would beat 9.1.5 if they were
// candidates, so loading 9.1.5 also proves that the name and the extension must match exactly.
TEST_F (ProgramConfiguration, TheNewestOlderVersionIsReadWhenTheOwnIsMissing)
{
    EXPECT_EQ (program.getConfigurationFile ("launcher").getFileName(), "launcher_9_1_8.configuration");

    writeConfiguration ("launcher_9_1_5.configuration", "from 9.1.5");
    writeConfiguration ("launcher_9_0_12.configuration", "from 9.0.12");
    writeConfiguration ("launcher_9_2_0.configuration", "from 9.2.0");
    writeConfiguration ("launcher_extra_9_1_7.configuration", "another name");
    writeConfiguration ("launcher_9_1_7.oldconfiguration", "another kind");

    SoftwareVersion loaded;
    // A value that no file holds, so the check below shows that the load replaced it.
    loaded.programName.set ("before");
    EXPECT_TRUE (program.loadConfiguration (context, "launcher", loaded));
    EXPECT_EQ (loaded.programName.get(), "from 9.1.5");
    EXPECT_EQ (takeInformation(), juce::StringArray ({ "Could not find configuration with software version 9.1.8",
                                                       "A file higher than your version was discarded",
                                                       "Loading the 9.1.5 file version instead" }));

    // Saving writes the running version's own file, which a later load reads without a word.
    loaded.programName.set ("saved by 9.1.8");
    EXPECT_TRUE (program.saveConfiguration (context, "launcher", loaded));
    EXPECT_EQ (takeInformation(), juce::StringArray ({ "launcher configuration saved" }));
    EXPECT_TRUE (program.getDataDirectory ("configs").getChildFile ("launcher_9_1_8.configuration").existsAsFile());

    SoftwareVersion again;
    EXPECT_TRUE (program.loadConfiguration (context, "launcher", again));
    EXPECT_EQ (again.programName.get(), "saved by 9.1.8");
    EXPECT_TRUE (takeInformation().isEmpty());
}

// Finding no usable file is still a success, but the object does not keep what it held: "changed"
// is replaced by the default.
TEST_F (ProgramConfiguration, OnlyNewerFilesLeaveTheDefaults)
{
    writeConfiguration ("launcher_9_2_0.configuration", "from 9.2.0");

    SoftwareVersion loaded;
    loaded.programName.set ("changed");
    EXPECT_TRUE (program.loadConfiguration (context, "launcher", loaded));
    EXPECT_EQ (loaded.programName.get(), "");
    EXPECT_EQ (takeInformation(), juce::StringArray ({ "Could not find configuration with software version 9.1.8",
                                                       "A file higher than your version was discarded",
                                                       "No existing launcher_9_1_8.configuration file" }));

    // Nothing at all: the plain "No existing" line, and success.
    EXPECT_TRUE (program.loadConfiguration (context, "userinterface", loaded));
    EXPECT_EQ (takeInformation(), juce::StringArray ({ "No existing userinterface_9_1_8.configuration file" }));
}

// A file named 9_0 is taken as 9.0.0, which is older than 9.1.8 and so usable. Once the program's
// own file exists, even a broken one, it decides the result: the load fails and does not fall back
// to the 9.0 file still lying beside it.
TEST_F (ProgramConfiguration, TwoNumbersCountAsAThirdZeroAndBrokenFilesFail)
{
    writeConfiguration ("launcher_9_0.configuration", "from 9.0");

    SoftwareVersion loaded;
    EXPECT_TRUE (program.loadConfiguration (context, "launcher", loaded));
    EXPECT_EQ (loaded.programName.get(), "from 9.0");
    EXPECT_TRUE (takeInformation().contains ("Loading the 9.0.0 file version instead"));

    program.getDataDirectory ("configs").getChildFile ("launcher_9_1_8.configuration").replaceWithText ("{ unclosed");
    EXPECT_FALSE (program.loadConfiguration (context, "launcher", loaded));
    // Read from the stream itself, since takeInformation would drop the error line.
    EXPECT_TRUE (juce::String (output.str()).contains ("Error: "));
}

TEST_F (ProgramConfiguration, SavingRemakesAMissingConfigsFolder)
{
    // The first request creates the folder; the later one, after the deletion, does not.
    const auto configs = program.getDataDirectory ("configs");
    ASSERT_TRUE (configs.isDirectory());
    configs.deleteRecursively();

    // The folder cache does not make it again...
    EXPECT_FALSE (program.getDataDirectory ("configs").exists());

    // ...but a save does.
    SoftwareVersion version ("P", "b", 1, 2, 3, "c");
    // The 1.2.3 inside the object is mere content; the file is named after the running program's
    // version.
    EXPECT_TRUE (program.saveConfiguration (context, "launcher", version));

    SoftwareVersion loaded;
    EXPECT_TRUE (program.loadConfiguration (context, "launcher", loaded));
    EXPECT_EQ (loaded.toString(), "P-b-1.2.3.c");
}

// The argument true asks for the user's data root and false for the one shared by all users. For
// the shared root a relative ProgramData is ignored in favour of the system's folder, while an
// absolute one is taken as it is.
TEST_F (ProgramConfiguration, DataRoots)
{
    EXPECT_EQ (Program::getDataRoot (true), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    EXPECT_EQ (program.getDataDirectory(), Program::getDataRoot (true).getChildFile (program.getProgramName()));

    // The value alone cannot tell an unset variable from an empty one, so whether it was set is
    // kept separately.
    const auto previous = juce::SystemStats::getEnvironmentVariable ("ProgramData", {});
    const bool hadPrevious = std::getenv ("ProgramData") != nullptr;

    ::setenv ("ProgramData", "relative/path", 1);
    EXPECT_EQ (Program::getDataRoot (false), juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));
    ::setenv ("ProgramData", "/srv/programdata", 1);
    EXPECT_EQ (Program::getDataRoot (false), juce::File ("/srv/programdata"));

    // The environment belongs to the whole process, so later tests would otherwise see the changed
    // root.
    if (hadPrevious)
        ::setenv ("ProgramData", previous.toRawUTF8(), 1);
    else
        ::unsetenv ("ProgramData");
}

} // namespace
} // namespace zek
