#include "PalvoLauncherProgram.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace launcher
{
namespace
{

/** The program with its library steps within reach of the tests. */
class ProgramWithLibrarySteps : public PalvoLauncherProgram
{
public:
    using PalvoLauncherProgram::registerLibraries;
    using PalvoLauncherProgram::unregisterLibraries;
};

/** A sub-library that notes, as the library holding it goes, that library's name, and whether the
    top-level library still lived then (removed by the program, not swept away at shutdown). */
class RemovalSpy : public zek::Library
{
public:
    struct Removal { juce::String library; bool byTheProgram; };

    /** The list is shared: a spy that outlives the test (a library left behind) still has it. */
    RemovalSpy (std::shared_ptr<std::vector<Removal>> removalsToNote, const juce::String& holderName)
        : removals (std::move (removalsToNote)), holder (holderName) {}

    ~RemovalSpy() override
    {
        removals->push_back ({ holder, zek::TopLevelLibrary::getInstanceWithoutCreating() != nullptr });
    }

    juce::String getLibraryName() const override    { return "RemovalSpy"; }

private:
    std::shared_ptr<std::vector<Removal>> removals;
    juce::String holder;
};

/** The GUI (flox's libraries are loaded) and an object model, with the program made but not started. */
class PalvoLauncherProgramTest : public ::testing::Test
{
protected:
    PalvoLauncherProgramTest()
    {
        auto& topLevel = zek::initializeObjectModel();

        for (int i = 0; i < topLevel.getNumSubLibraries(); ++i)
            zekLibraryNames.add (topLevel.getSubLibrary (i)->getLibraryName());
    }

    ~PalvoLauncherProgramTest() override
    {
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        program.unregisterLibraries (*zek::TopLevelLibrary::getInstance());
        zek::shutdownObjectModel();
    }

    /** The names of the top-level library's sub-libraries that the program added, in order. */
    juce::StringArray programLibraryNames() const
    {
        juce::StringArray names;
        auto& topLevel = *zek::TopLevelLibrary::getInstance();

        for (int i = 0; i < topLevel.getNumSubLibraries(); ++i)
            if (! zekLibraryNames.contains (topLevel.getSubLibrary (i)->getLibraryName()))
                names.add (topLevel.getSubLibrary (i)->getLibraryName());

        return names;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ProgramWithLibrarySteps program;
    /** The object model's own libraries, there before the program adds any. */
    juce::StringArray zekLibraryNames;
};

TEST_F (PalvoLauncherProgramTest, AddsTheFiveLibrariesInLayerOrderWithTheirModuleLibraries)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    program.registerLibraries (topLevel);

    EXPECT_EQ (programLibraryNames().joinIntoString (","), "Flox,Launcher,Graphics,PalvoSDK,PalvoLauncher");

    // The libraries that hold others: the console's library handed to "Launcher", the SDK's modules.
    struct Holder { const char* library; const char* subLibraries; };
    const Holder holders[] =
    {
        { "Launcher", "UI" },
        { "PalvoSDK", "Engine,Tool" },
        { "Graphics", "" },
        { "PalvoLauncher", "" },
    };

    for (auto& holder : holders)
    {
        SCOPED_TRACE (holder.library);
        auto* library = topLevel.findLibrary (holder.library);
        ASSERT_NE (library, nullptr);
        EXPECT_TRUE (library->isDeclared());

        juce::StringArray names;
        for (int i = 0; i < library->getNumSubLibraries(); ++i)
            names.add (library->getSubLibrary (i)->getLibraryName());

        EXPECT_EQ (names.joinIntoString (","), holder.subLibraries);
    }

    // Every layer's classes are known: flox's and the launcher's.
    EXPECT_NE (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_NE (zek::findClass ("Toolbar"), nullptr);
}

TEST_F (PalvoLauncherProgramTest, RemovesTheLibrariesByNameInTheReverseOrder)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    program.registerLibraries (topLevel);

    auto removals = std::make_shared<std::vector<RemovalSpy::Removal>>();
    for (auto* name : { "Flox", "Launcher", "Graphics", "PalvoSDK", "PalvoLauncher" })
        topLevel.findLibrary (name)->addLibrary (std::make_unique<RemovalSpy> (removals, name));

    program.unregisterLibraries (topLevel);

    EXPECT_TRUE (programLibraryNames().isEmpty()) << programLibraryNames().joinIntoString (",");
    EXPECT_EQ (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_EQ (zek::findClass ("Toolbar"), nullptr);

    juce::StringArray order;
    for (auto& removal : *removals)
    {
        EXPECT_TRUE (removal.byTheProgram) << removal.library;
        order.add (removal.library);
    }

    EXPECT_EQ (order.joinIntoString (","), "PalvoLauncher,PalvoSDK,Graphics,Launcher,Flox");

    // Zek's own libraries stay: they are the object model's, not the program's.
    EXPECT_EQ (topLevel.getNumSubLibraries(), zekLibraryNames.size());
}

TEST_F (PalvoLauncherProgramTest, OptionsTakeTheirValuesAndFlagsTakeNone)
{
    struct Case { const char* commandLine; const char* option; bool present; const char* value; };
    const Case cases[] =
    {
        { "--headless --port 1911",                 "headless", true,  "" },
        { "--headless --port 1911",                 "port",     true,  "1911" },
        { "--port 1911 --headless",                 "headless", true,  "" },
        { "--address 127.0.0.1 --headless --port 7", "address", true,  "127.0.0.1" },
        { "--address 127.0.0.1 --headless --port 7", "port",    true,  "7" },
        { "--broadcast-host \"10.0.0.255\"",        "broadcast-host", true, "10.0.0.255" },
        { "--port --headless",                      "port",     true,  "" },
        { "--port 1911",                            "headless", false, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.commandLine) + " / " + c.option);
        const auto options = PalvoLauncherProgram::parseOptions (c.commandLine);
        EXPECT_EQ (options.containsKey (c.option), c.present);
        EXPECT_EQ (options[c.option], juce::String (c.value));
    }
}

} // namespace
} // namespace launcher
