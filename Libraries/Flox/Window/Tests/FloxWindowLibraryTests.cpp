/*
 * Checks that a look and feel can make popup windows only while the library is registered: the
 * maker is there at first, goes with the library and returns with it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Window/PopupWindow.h"

namespace flox::test
{
namespace
{

using FloxWindowLibraryTest = FloxModelTest;

TEST_F (FloxWindowLibraryTest, TheLookAndFeelMakesPopupWindowsWhileTheWindowLibraryLives)
{
    FloxLookAndFeel lookAndFeel;
    ASSERT_NE (FloxLookAndFeel::getPopupWindowMaker(), nullptr);

    auto* content = new StackLayout();
    auto* made = lookAndFeel.createPopupWindow (content);
    auto* popup = dynamic_cast<PopupWindow*> (made);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->content.get(), content);
    // Ended here, before the library that provides the window's class is removed.
    popup->destroy();

    // Without the window module there is no maker, and the content stays with the caller.
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");
    EXPECT_EQ (FloxLookAndFeel::getPopupWindowMaker(), nullptr);
    EXPECT_EQ (lookAndFeel.createPopupWindow (nullptr), nullptr);

    // The registry is shared by the whole process, so later tests need the library back. The
    // checks since its removal are EXPECTs, which do not return, so this line is reached even when
    // they fail.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());
    EXPECT_NE (FloxLookAndFeel::getPopupWindowMaker(), nullptr);
}

} // namespace
} // namespace flox::test
