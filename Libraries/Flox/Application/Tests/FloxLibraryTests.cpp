#include "Flox/Application/Tests/FloxTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox::test
{

using FloxLibraryTest = FloxModelTest;

TEST_F (FloxLibraryTest, IsLoadedUnderItsNameAndRemovedCleanly)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    ASSERT_NE (topLevel->findLibrary ("Flox"), nullptr);
    EXPECT_EQ (topLevel->findLibrary ("Flox")->getLibraryName(), "Flox");

    topLevel->removeLibrary ("Flox");
    EXPECT_EQ (topLevel->findLibrary ("Flox"), nullptr);
}

TEST (FloxDisplay, TestsRunOnTheMessageThreadWithADisplay)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (primary, nullptr) << "no display: the tests must run under xvfb-run";
    EXPECT_GT (primary->totalArea.getWidth(), 0);

    juce::Component window;
    window.setBounds (10, 20, 200, 100);
    window.addToDesktop (0);
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_NE (window.getPeer(), nullptr);
    window.removeFromDesktop();
}

} // namespace flox::test
