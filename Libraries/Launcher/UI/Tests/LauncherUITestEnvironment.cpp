#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    /** JUCE's GUI for the whole launcher test program, as the console has it: the thread running
        the tests is the message thread, so that the console's widgets, tables and menus can be
        made and shown (under the virtual X server the tests run in). */
    class LauncherUITestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override       { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override    { gui.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    [[maybe_unused]] auto* const launcherUITestEnvironment = ::testing::AddGlobalTestEnvironment (new LauncherUITestEnvironment);
}
