#include "Flox/Application/Tests/XServerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    /** JUCE's GUI for the whole test program: the thread running the tests is the message thread.
        The tests run under a bare virtual X server (no window manager). */
    class FloxTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            atomsConnection = flox::test::createWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            gui.reset();
            flox::test::closeWindowManagerAtoms (atomsConnection);
        }

    private:
        void* atomsConnection = nullptr;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    [[maybe_unused]] auto* const floxTestEnvironment = ::testing::AddGlobalTestEnvironment (new FloxTestEnvironment);
}
